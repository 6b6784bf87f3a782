import QtQuick 2.15
import QtQuick.Controls.Basic 2.15
import OKIRO 1.0

// The sensor picker of one cell of the dash-screen preview: every sensor
// that can deliver data now and that the cell's place allows, two to a
// column in a horizontally scrolled list, the one in the cell highlighted.
// A tile puts its sensor into the cell, "удалить" empties it; both store and
// apply at once. The other buttons lead to the warning or gear settings of
// the cell's sensor. However it closes, the cells' highlight then ends.
BasicSimpleDialog {
    id: sensorMenu
    objectName: "sensorMenu"

    // The cell's position within the current mode.
    property int parent_id: 0
    // Bit n allows the standard sensor n; the custom sensors are tested at
    // bit (id % 32). Both are taken as 32-bit integers.
    property var availableStdSensors: 0xFFFFFFFF
    property var availableCustomSensors: 0xFFFFFFFF
    // The lap-timer channels may be chosen.
    property bool isCircuitSensorsAvailable: true
    // The sensor id in the cell; the chosen one just before it is stored.
    property int currIndex: 0

    // The cell's sensor, or null for an empty cell and an id that names no
    // sensor (a byte from a file or the dash may hold anything).
    readonly property QtObject currSensor: currIndex !== 0 ? oKiroKernel.getSensor(currIndex) : null
    // Decided once, when the list is built.
    property bool isGearCell: false

    readonly property real spacing: 0.01 * setPosDialog.width
    readonly property real tileHeight: (centerRow.height - spacing) / 2

    // The cell's place in the kernel's current skin and mode; null when the
    // skin or mode stands outside the stored blocks.
    function cellPlace() {
        var skin = DevSettings.dash.skinsPos[oKiroKernel.curSkinNum]
        var mode = skin !== undefined ? skin[oKiroKernel.curSkinMode] : undefined
        if (mode === undefined || parent_id < 0 || parent_id >= mode.length)
            return null
        return { id: mode[parent_id] }
    }

    function gotoIndex(ind) {
        sensorsListView.currentIndex = ind % 2 === 0 ? ind : ind - 1
    }

    function saveCurSkinPositionsAndDestroy() {
        if (cellPlace() !== null)
            oKiroKernel.saveNewSkinPos(currIndex, parent_id)
        hideThisDialog()
    }

    function allows(mask, sensorId) {
        return ((Number(mask) >>> (sensorId % 32)) & 1) === 1
    }

    function spacerRow() {
        return { title: "", imgSrc: "", idd: 0, title2: "", imgSrc2: "", idd2: 0 }
    }

    // Appends the sensors two to a column, from a fresh column; returns the
    // column (counted from `firstColumn`) whose tile holds the cell's sensor
    // as the list's scroll target, or -1.
    function appendColumns(sensors, firstColumn) {
        var target = -1
        for (var i = 0; i < sensors.length; i += 2) {
            var top = sensors[i]
            var bottom = i + 1 < sensors.length ? sensors[i + 1] : null
            sensorsModel.append({
                title: top.sensorName, imgSrc: top.icon, idd: top.sensorID,
                title2: bottom ? bottom.sensorName : "nil", imgSrc2: bottom ? bottom.icon : "",
                idd2: bottom ? bottom.sensorID : 0
            })
            var column = firstColumn + i / 2
            if (top.sensorID === currIndex)
                target = column
            else if (bottom && bottom.sensorID === currIndex)
                target = column + 1
        }
        return target
    }

    function buildList() {
        var place = cellPlace()
        currIndex = place !== null ? place.id : 0
        isGearCell = currIndex === OkiroEnums.Gear_index

        var sensors = []
        var active = DevSettings.dash.getActiveSensorsList()
        for (var i = 0; i < active.length; ++i) {
            var sensor = oKiroKernel.getSensor(active[i])
            if (sensor === null || !sensor.enable)
                continue
            if (allows(sensor.custom ? availableCustomSensors : availableStdSensors, sensor.sensorID))
                sensors.push(sensor)
        }
        var channels = []
        if (isCircuitSensorsAvailable) {
            var circuit = oKiroKernel.circuit_sensors
            for (i = 0; i < circuit.length; ++i) {
                if (circuit[i].enable)
                    channels.push(circuit[i])
            }
        }

        sensorsModel.append(spacerRow())
        var selected = appendColumns(sensors, 0)
        var channelTarget = appendColumns(channels, Math.ceil(sensors.length / 2))
        if (selected < 0)
            selected = channelTarget
        sensorsModel.append(spacerRow())
        gotoIndex(selected > 0 ? selected - 1 : 0)
    }

    function openWarnings() {
        if (currIndex === OkiroEnums.EngineRpm_index)
            showRpmWarningDialog()
        else if (currIndex === OkiroEnums.OilPressure_index)
            oilPressureWarningDialogShow()
        else
            warningDialogShow(currIndex)
        hideThisDialog()
    }

    function stepScroll(wheel) {
        if (wheel.angleDelta.y > 0)
            scroll.decrease()
        else
            scroll.increase()
    }

    Component.onDestruction: warningDialogClosed()

    Rectangle {
        id: setPosDialog
        objectName: "setPosDialog"
        anchors.centerIn: parent
        width: 0.85 * sensorMenu.width
        height: 0.92 * dialogsHeight
        color: "#D9D8DE"

        // Clicks between the controls do nothing; the wheel scrolls.
        MouseArea {
            objectName: "panelArea"
            anchors.fill: parent
            onWheel: function (wheel) { sensorMenu.stepScroll(wheel) }
        }

        Row {
            id: topRow
            objectName: "topRow"
            width: parent.width
            height: parent.height / 4.8
            leftPadding: 0.05 * width
            spacing: 0.025 * width

            BasicButton {
                id: warningsButton
                objectName: "warningsButton"
                anchors.verticalCenter: parent.verticalCenter
                text: "предупреждения"
                icon.source: "qrc:/OKIRO/images/icons/settings/alert_white.svg"
                visible: sensorMenu.currSensor !== null
                enabled: sensorMenu.currIndex < 164 && sensorMenu.currSensor !== null
                         && sensorMenu.currSensor.isWarningPermit
                onClicked: sensorMenu.openWarnings()
            }

            BasicButton {
                id: extraButton
                objectName: "extraButton"
                anchors.verticalCenter: parent.verticalCenter
                text: "Настройка передач"
                icon.source: "qrc:/OKIRO/images/icons/settings/settings_white.svg"
                visible: sensorMenu.isGearCell
                onClicked: {
                    gearSettingsDialogShow()
                    sensorMenu.hideThisDialog()
                }
            }
        }

        Item {
            id: centerRow
            objectName: "centerRow"
            anchors.top: topRow.bottom
            width: parent.width
            height: parent.height - 2 * topRow.height

            ListView {
                id: sensorsListView
                objectName: "sensorsListView"
                width: parent.width
                // The scroll bar lies in the extra tenth.
                height: 1.1 * parent.height
                orientation: ListView.Horizontal
                spacing: sensorMenu.spacing
                clip: true
                highlight: Item {}
                highlightFollowsCurrentItem: true
                highlightMoveDuration: 500
                highlightRangeMode: ListView.ApplyRange
                preferredHighlightBegin: 0
                preferredHighlightEnd: sensorMenu.tileHeight

                model: ListModel {
                    id: sensorsModel
                    objectName: "sensorsModel"
                    Component.onCompleted: sensorMenu.buildList()
                }

                delegate: Item {
                    id: column
                    objectName: "sensorColumn"
                    readonly property bool isSpacer: index === 0 || index === sensorsListView.count - 1
                    property alias topTile: topTile
                    property alias bottomTile: bottomTile
                    width: isSpacer ? sensorMenu.tileHeight / 2.5 : sensorMenu.tileHeight
                    height: centerRow.height
                    visible: !isSpacer

                    SensorMenuTile {
                        id: topTile
                        objectName: "topTile"
                        width: parent.width
                        height: sensorMenu.tileHeight
                        sensorId: idd
                        title: model.title
                        iconSource: imgSrc
                        currentId: sensorMenu.currIndex
                        visible: idd !== 0 || title2 !== "nil"
                        enabled: idd > 0
                        onClicked: {
                            sensorMenu.currIndex = idd
                            sensorMenu.saveCurSkinPositionsAndDestroy()
                        }
                    }

                    SensorMenuTile {
                        id: bottomTile
                        objectName: "bottomTile"
                        y: sensorMenu.tileHeight + sensorMenu.spacing
                        width: parent.width
                        height: sensorMenu.tileHeight
                        sensorId: idd2
                        title: title2
                        iconSource: imgSrc2
                        currentId: sensorMenu.currIndex
                        visible: title2 !== "nil"
                        enabled: idd > 0
                        onClicked: {
                            sensorMenu.currIndex = idd2
                            sensorMenu.saveCurSkinPositionsAndDestroy()
                        }
                    }
                }

                ScrollBar.horizontal: ScrollBar {
                    id: scroll
                    objectName: "scroll"
                    policy: ScrollBar.AlwaysOn
                    contentItem: Rectangle {
                        implicitWidth: 200 * AppStyle.pixelScale
                        implicitHeight: 12 * AppStyle.pixelScale
                        radius: height / 2
                        color: "#333"
                        opacity: scroll.hovered || scroll.pressed || scroll.active ? 0.65 : 0.35
                        Behavior on opacity { NumberAnimation { duration: 500 } }
                    }
                }

                // The wheel over the list steps the scroll bar too.
                MouseArea {
                    objectName: "listWheelArea"
                    anchors.fill: parent
                    acceptedButtons: Qt.NoButton
                    onWheel: function (wheel) { sensorMenu.stepScroll(wheel) }
                }
            }
        }

        Row {
            id: bottomRow
            objectName: "bottomRow"
            anchors.bottom: parent.bottom
            width: parent.width
            height: topRow.height
            layoutDirection: Qt.RightToLeft
            rightPadding: 0.05 * width

            BasicButton {
                id: removeButton
                objectName: "removeButton"
                erases: true
                anchors.verticalCenter: parent.verticalCenter
                text: "удалить"
                color: "#E24147"
                icon.source: "qrc:/OKIRO/images/icons/delete.svg"
                visible: sensorMenu.currIndex !== 0
                onClicked: {
                    sensorMenu.currIndex = 0
                    sensorMenu.saveCurSkinPositionsAndDestroy()
                }
            }
        }
    }
}
