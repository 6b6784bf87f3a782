import QtQuick 2.15
import QtTest 1.2
import OKIRO 1.0

// Pictures of the dash preview's parts at skin widths 1280 and 640: the
// switcher as the window shows it, and every kind of cell with the header,
// once in the main mode and once in the round mode, where the standard
// cells at places 6 to 8 take their round-mode forms.
HarnessWindow {
    id: oKiro

    // The mode the switcher shows, read by name as under the real switcher.
    QtObject {
        id: dashRimuSkinStack
        property int currMode: 0
    }

    Component {
        id: skinAreaComponent
        Item {
            x: 75
            width: 1280
            height: 800
            Loader {
                anchors.fill: parent
                source: "qrc:/OKIRO/qml/DashRimuSkin.qml"
            }
        }
    }

    // The cells of the main and round modes with the header; the standard
    // cells stand at places 2, 6, 7 and 8.
    Component {
        id: cellsPage
        Rectangle {
            color: "black"
            width: 1280
            height: width / 1.6
            property real scaleX: width / 1280

            DashRimuCommonHeader {}
            RimuCircleGauge {
                objectName: "needleGauge"
                x: (parent.width - width) / 2
                y: 200 * scaleX
                skinPos: 8
                valueAnimationDuration: 0
            }
            DCCD {
                x: 1150 * scaleX
                y: 140 * scaleX
                width: (dashRimuSkinStack.currMode === 0 ? 85 : 105) * scaleX
            }
            TripsItem {
                x: 784 * scaleX
                y: 470 * scaleX
                width: 442 * scaleX
                height: 38 * scaleX
                showBoth: true
            }
            EcuMap {
                x: 30 * scaleX
                y: 500 * scaleX
                scale: scaleX
            }
            Repeater {
                objectName: "lowRow"
                model: 4
                WarningButtonRedRect {
                    x: (86 + 280 * index) * scaleX
                    y: 593 * scaleX
                    width: 238 * scaleX
                    height: 179 * scaleX
                    skinPos: [2, 6, 7, 8][index]
                    valueAnimationDuration: 0
                }
            }
        }
    }

    // The round gauge's other faces, at its size in the main mode.
    Component {
        id: gaugesPage
        Rectangle {
            color: "black"
            width: 1280
            height: width / 1.6
            property real scaleX: width / 1280

            DashRimuCommonHeader {}
            RimuCircleGauge {
                objectName: "gearGauge"
                x: 40 * scaleX
                y: 235 * scaleX
                valueAnimationDuration: 0
            }
            RimuCircleGauge {
                objectName: "awdGauge"
                x: 460 * scaleX
                y: 235 * scaleX
                valueAnimationDuration: 0
            }
            RimuCircleGauge {
                objectName: "arcGauge"
                x: 880 * scaleX
                y: 235 * scaleX
                needleOn: false
                valueAnimationDuration: 0
            }
        }
    }

    TestCase {
        name: "SkinGallery"
        when: windowShown

        function cleanup() {
            oKiroKernel.curSkinMode = 0
            dashRimuSkinStack.currMode = 0
            oKiro.wifi_device_name = ""
            oKiro.setUp(1280, 800, false)
        }

        function set(layout, name, values) {
            var target = findChild(layout, name)
            for (var key in values)
                target[key] = values[key]
        }

        function fillCells(layout) {
            set(layout, "needleGauge", { sensID: OkiroEnums.BoostPressure_index, isFloat: true, sensorMaxValue: 360,
                                         sensorWarningValue: 280, sensorValueFloat: 1.5 })
            var row = findChild(layout, "lowRow")
            var sensors = [OkiroEnums.OilTemp_index, OkiroEnums.AWD_Indicator_index, OkiroEnums.Gear_index,
                           OkiroEnums.FuelLevel_index]
            var values = [110, 0, 0, 15]
            for (var i = 0; i < 4; ++i) {
                row.itemAt(i).sensID = sensors[i]
                row.itemAt(i).sensorValue = values[i]
            }
        }

        function fillGauges(layout) {
            set(layout, "gearGauge", { sensID: OkiroEnums.Gear_index, sensorValue: 0 })
            set(layout, "awdGauge", { sensID: OkiroEnums.AWD_Indicator_index })
            set(layout, "arcGauge", { sensID: OkiroEnums.OilTemp_index, sensorMaxValue: 150, sensorWarningValue: 130,
                                      sensorValue: 110 })
        }

        function grabPage(page, fill, name, width) {
            var layout = createTemporaryObject(page, oKiro, { width: width })
            fill(layout)
            // The lamps fade to their places in the round mode.
            wait(400)
            oKiro.saveGrab(this, name + "-" + width, layout)
            layout.destroy()
        }

        function test_grabs_data() {
            return [
                { tag: "1280 wide", width: 1280 },
                { tag: "640 wide", width: 640 }
            ]
        }
        // The window is as wide as the skin area and the main menu beside
        // it, so that the window's own scale matches.
        function test_grabs(data) {
            var height = data.width / 1.6
            oKiro.setUp(data.width + 75, height, data.width < 1280)
            tryCompare(oKiro, "sizeApplied", true)
            oKiro.wifi_device_name = "oKiro_7"
            var area = createTemporaryObject(skinAreaComponent, oKiro, { width: data.width, height: height })
            var stack = findChild(area, "dashRimuSkinStack")
            tryCompare(stack, "busy", false)
            oKiro.saveGrab(this, "dash-switcher-" + data.width)
            area.destroy()

            grabPage(cellsPage, fillCells, "dash-cells-main", data.width)
            grabPage(gaugesPage, fillGauges, "dash-gauges", data.width)
            oKiroKernel.curSkinMode = 1
            dashRimuSkinStack.currMode = 1
            grabPage(cellsPage, fillCells, "dash-cells-round", data.width)
        }
    }
}
