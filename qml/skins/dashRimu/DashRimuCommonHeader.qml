import QtQuick 2.15
import OKIRO 1.0

// The strip across the top of every screen mode of the dash preview: the
// dash's indicator lamps, all lit, on both sides of the logo, and the cog
// that opens the settings of the current mode. In the round mode three lamps
// of the left row move to a column at the left edge. Every length is a
// design length times `scaleX`, the header's width over the design width.
//
// When the cog is complete, its place (times the scale of the layout that
// holds the header) goes to the cog of the window's mask, which shows in its
// stead while the current mode is disabled.
Item {
    id: dashRimuHeader

    property real scaleX: width / 1280

    width: parent ? parent.width : 1280
    height: 40 * scaleX * 3

    readonly property bool roundMode: dashRimuSkinStack.currMode === 1

    component Lamp: Image {
        smooth: true
        Behavior on opacity { NumberAnimation { duration: 300 } }
    }

    Row {
        id: leftLamps
        height: dashRimuHeader.height
        width: dashRimuHeader.width / 2
        spacing: 20 * dashRimuHeader.scaleX
        leftPadding: 52 * dashRimuHeader.scaleX

        Lamp {
            id: povorotniki_l
            objectName: "povorotniki_l"
            anchors.verticalCenter: parent.verticalCenter
            source: "qrc:/OKIRO/images/skins/dash_rimu/main/povorotnik_l.svg"
            sourceSize.width: 56 * dashRimuHeader.scaleX
            sourceSize.height: 42 * dashRimuHeader.scaleX
        }
        Lamp {
            id: abs
            objectName: "abs"
            anchors.verticalCenter: parent.verticalCenter
            source: "qrc:/OKIRO/images/icons/abs.svg"
            sourceSize.width: 56 * dashRimuHeader.scaleX
        }
        Lamp {
            id: awderror
            objectName: "awderror"
            anchors.verticalCenter: parent.verticalCenter
            source: "qrc:/OKIRO/images/icons/4WD_error.svg"
            sourceSize.width: 65 * dashRimuHeader.scaleX
            opacity: dashRimuHeader.roundMode ? 0 : 1
        }
        Lamp {
            id: launch
            objectName: "launch"
            anchors.verticalCenter: parent.verticalCenter
            source: "qrc:/OKIRO/images/icons/rocket.svg"
            sourceSize.width: 40 * dashRimuHeader.scaleX
            opacity: dashRimuHeader.roundMode ? 0 : 1
        }
        Lamp {
            id: doors
            objectName: "doors"
            anchors.verticalCenter: parent.verticalCenter
            source: "qrc:/OKIRO/images/icons/doors.svg"
            sourceSize.width: 50 * dashRimuHeader.scaleX
            opacity: dashRimuHeader.roundMode ? 0 : 1
        }
        Lamp {
            id: brakes
            objectName: "brakes"
            anchors.verticalCenter: parent.verticalCenter
            source: "qrc:/OKIRO/images/icons/brakes.svg"
            sourceSize.width: 50 * dashRimuHeader.scaleX
        }
    }

    Lamp {
        id: settings_button
        objectName: "settings_button"
        source: "qrc:/OKIRO/images/icons/settings_yellow.svg"
        sourceSize.width: 59 * dashRimuHeader.scaleX
        x: okiroLogo.x - height / 2 - width
        y: (dashRimuHeader.height - height) / 2
        visible: !disabledModeMask.visible
        opacity: settingsMouseArea.pressed ? 0.5 : 1

        ClickArea {
            id: settingsMouseArea
            objectName: "settingsMouseArea"
            anchors.fill: parent
            onClicked: modeMenuShow()
        }

        Component.onCompleted: {
            var layout = dashRimuHeader.parent
            var scale = layout ? layout.scale : 1
            oKiro.disabledModeMask.settings_button.x = x * scale
            oKiro.disabledModeMask.settings_button.y = y * scale
        }
    }

    Text {
        id: okiroLogo
        objectName: "okiroLogo"
        anchors.centerIn: parent
        width: 0.8 * implicitWidth
        horizontalAlignment: Text.AlignHCenter
        text: "OKIRO"
        color: "#ffffff"
        font.family: cFontLoaderMediumItalic.name
        font.italic: true
        font.pixelSize: Math.trunc(11 * 3.3 * dashRimuHeader.scaleX)
        smooth: true
        Behavior on opacity { NumberAnimation { duration: 300 } }
    }

    Row {
        id: rightLamps
        x: width
        height: dashRimuHeader.height
        width: dashRimuHeader.width / 2
        spacing: 13 * dashRimuHeader.scaleX
        rightPadding: 52 * dashRimuHeader.scaleX
        layoutDirection: Qt.RightToLeft

        Lamp {
            id: povorotniki_p
            objectName: "povorotniki_p"
            anchors.verticalCenter: parent.verticalCenter
            source: "qrc:/OKIRO/images/skins/dash_rimu/main/povorotnik_p.svg"
            sourceSize.width: 56 * dashRimuHeader.scaleX
            sourceSize.height: 42 * dashRimuHeader.scaleX
        }
        Lamp {
            id: check
            objectName: "check"
            anchors.verticalCenter: parent.verticalCenter
            source: "qrc:/OKIRO/images/skins/dash_rimu/main/check_engine.svg"
            sourceSize.width: 119 * dashRimuHeader.scaleX
            sourceSize.height: 47 * dashRimuHeader.scaleX
        }
        Lamp {
            id: oilpress
            objectName: "oilpress"
            anchors.verticalCenter: parent.verticalCenter
            source: "qrc:/OKIRO/images/icons/oilPressure_red.svg"
            sourceSize.width: 75 * dashRimuHeader.scaleX
        }
        Lamp {
            id: fari_blizhniy
            objectName: "fari_blizhniy"
            anchors.verticalCenter: parent.verticalCenter
            source: "qrc:/OKIRO/images/skins/dash_rimu/main/fari_b.svg"
            sourceSize.width: 59 * dashRimuHeader.scaleX
            sourceSize.height: 41 * dashRimuHeader.scaleX
        }
        Lamp {
            id: fari_dalniy
            objectName: "fari_dalniy"
            anchors.verticalCenter: parent.verticalCenter
            source: "qrc:/OKIRO/images/skins/dash_rimu/main/fari_d.svg"
            sourceSize.width: 59 * dashRimuHeader.scaleX
            sourceSize.height: 41 * dashRimuHeader.scaleX
        }
        Lamp {
            id: nos
            objectName: "nos"
            anchors.verticalCenter: parent.verticalCenter
            source: "qrc:/OKIRO/images/icons/NOS.svg"
            sourceSize.height: 41 * dashRimuHeader.scaleX
        }
    }

    Lamp {
        id: awderrorRound
        objectName: "awderrorRound"
        x: 52 * dashRimuHeader.scaleX
        y: 115 * dashRimuHeader.scaleX
        source: "qrc:/OKIRO/images/icons/4WD_error.svg"
        sourceSize.width: 65 * dashRimuHeader.scaleX
        opacity: dashRimuHeader.roundMode ? 1 : 0
    }
    Lamp {
        id: launchRound
        objectName: "launchRound"
        x: 58 * dashRimuHeader.scaleX
        y: 170 * dashRimuHeader.scaleX
        source: "qrc:/OKIRO/images/icons/rocket.svg"
        sourceSize.width: 50 * dashRimuHeader.scaleX
        opacity: dashRimuHeader.roundMode ? 1 : 0
    }
    Lamp {
        id: doorsRound
        objectName: "doorsRound"
        x: 58 * dashRimuHeader.scaleX
        y: 250 * dashRimuHeader.scaleX
        source: "qrc:/OKIRO/images/icons/doors.svg"
        sourceSize.width: 50 * dashRimuHeader.scaleX
        opacity: dashRimuHeader.roundMode ? 1 : 0
    }
}
