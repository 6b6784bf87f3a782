import QtQuick 2.15
import OKIRO 1.0

// The strip across the top of the window, right of the main menu, with which
// the user chooses the dash or the module. It waits above the top edge with
// only its pull tab in the window; it comes down when the tab is pulled, on
// the program's first 50 starts, and when the link reports a device of the
// other kind, which it then chooses by itself. The choice is carried out by
// the window's changeCurrentDeviceInterface.
Item {
    id: deviceSelector
    objectName: "deviceSelector"

    // The strip is pulled down.
    property bool isActive: false
    // The strip stays in view and the tab is hidden (set by the window).
    property bool isAlwaysOnDisplay: false

    signal deviceSelectorChanged()

    x: mainMenuLeft.x + mainMenuLeft.width
    width: oKiro.width - mainMenuLeft.width - mainMenuLeft.x
    // Read by the window only; not scaled.
    height: 50
    y: isAlwaysOnDisplay || isActive ? 0 : -backgroundTopDeviceSelector.height

    Behavior on y {
        NumberAnimation { duration: 1000; easing.type: Easing.OutBounce; easing.amplitude: 1.0 }
    }

    onIsActiveChanged: deviceSelectorChanged()

    ListModel {
        id: devicesModel
        objectName: "devicesModel"
        ListElement { text: "oKiro"; deviceId: OkiroEnums.Device_oKiro7 }
        ListElement { text: "ZOR12"; deviceId: OkiroEnums.Device_oZor12 }
    }

    Timer {
        id: deviceSelectorHideTimer
        objectName: "deviceSelectorHideTimer"
        interval: 1200
        repeat: false
        onTriggered: deviceSelector.isActive = false
    }

    // The row of `deviceId` in the list, row 0 when there is none; the last
    // match wins.
    function rowOfDevice(deviceId) {
        var row = 0
        for (var i = 0; i < devicesModel.count; ++i) {
            if (devicesModel.get(i).deviceId === deviceId)
                row = i
        }
        return row
    }

    // The link reported a device: a device of the other kind than the one
    // chosen is chosen by itself, and the strip shows it for a moment.
    function connectToDevice() {
        var id = oKiroKernel.deviceId
        var device = id === OkiroEnums.Device_oZor12 || id === OkiroEnums.Device_oZorBoot
                     ? OkiroEnums.Device_oZor12 : OkiroEnums.Device_oKiro7
        if (device === AppSettings.lastDeviceIdSelected)
            return
        isActive = true
        // Moved while disabled, so that the combo does not switch a second time.
        deviceCombo.enabled = false
        deviceCombo.currentIndex = rowOfDevice(device)
        deviceCombo.enabled = true
        changeCurrentDeviceInterface(device)
        deviceSelectorHideTimer.restart()
    }

    Component.onCompleted: {
        if (AppSettings.deviceSelectorStartupShowCount < 50) {
            isActive = true
            AppSettings.deviceSelectorStartupShowCount = AppSettings.deviceSelectorStartupShowCount + 1
            deviceSelectorHideTimer.start()
        }
        oKiroKernel.deviceIdChanged.connect(connectToDevice)
    }
    Component.onDestruction: oKiroKernel.deviceIdChanged.disconnect(connectToDevice)

    Rectangle {
        id: backgroundTopDeviceSelector
        objectName: "backgroundTopDeviceSelector"
        color: "#222222"
        anchors.horizontalCenter: parent.horizontalCenter
        width: parent.width + 2.5
        y: -1
        height: deviceCombo.height + 2 * deviceCombo.anchors.topMargin + 1
    }

    BasicLabel {
        id: deviceLabel
        objectName: "deviceLabel"
        text: "Устройство:"
        color: "white"
        width: deviceCombo.width
        height: deviceCombo.height
        anchors.top: parent.top
        anchors.topMargin: height / 3
        anchors.right: deviceCombo.left
        anchors.rightMargin: height / 2
        horizontalAlignment: Text.AlignLeft
    }

    MyComboBox {
        id: deviceCombo
        objectName: "deviceCombo"
        model: devicesModel
        width: 160 * AppStyle.pixelScale
        height: 55 * AppStyle.pixelScale
        anchors.top: parent.top
        anchors.topMargin: height / 3
        anchors.horizontalCenter: parent.horizontalCenter
        // Index changes while disabled are the program's own, not a choice.
        enabled: false

        Component.onCompleted: {
            currentIndex = deviceSelector.rowOfDevice(AppSettings.lastDeviceIdSelected)
            enabled = true
        }

        onCurrentIndexChanged: {
            if (!enabled)
                return
            changeCurrentDeviceInterface(devicesModel.get(currentIndex).deviceId)
            deviceSelector.isActive = false
        }
    }

    Image {
        id: dropDownDevice
        objectName: "dropDownDevice"
        source: "qrc:/OKIRO/images/icons/dropPullIcon.svg"
        sourceSize.height: 35 * scaleX
        anchors.top: deviceCombo.bottom
        anchors.topMargin: deviceCombo.anchors.topMargin - 2.5 * scaleX
        anchors.horizontalCenter: parent.horizontalCenter
        visible: !deviceSelector.isAlwaysOnDisplay
        // Fades in when it comes back; goes at once.
        opacity: visible ? 1 : 0

        Behavior on opacity {
            NumberAnimation { duration: 2000 }
        }

        // A press that leaves the area toggles the strip at once, so that
        // pulling the tab works without letting go; the later release then
        // does nothing.
        MouseArea {
            id: dropDownArea
            objectName: "dropDownArea"
            x: 0
            y: 0
            width: parent.width
            height: 2 * parent.height

            property bool tracing: false

            onPressed: tracing = true
            onCanceled: tracing = false
            onReleased: {
                if (!tracing)
                    return
                tracing = false
                deviceSelector.isActive = !deviceSelector.isActive
            }
            onPositionChanged: function (mouse) {
                if (!tracing)
                    return
                if (mouse.x < 0 || mouse.y < 0 || mouse.x > width || mouse.y > height) {
                    tracing = false
                    deviceSelector.isActive = !deviceSelector.isActive
                }
            }

            // The keyboard pulls and pushes the tab too.
            activeFocusOnTab: true
            Keys.onPressed: function (event) {
                if (event.key !== Qt.Key_Space && event.key !== Qt.Key_Return && event.key !== Qt.Key_Enter)
                    return
                event.accepted = true
                if (!event.isAutoRepeat)
                    deviceSelector.isActive = !deviceSelector.isActive
            }
        }

        Image {
            id: triang
            objectName: "triang"
            source: "qrc:/OKIRO/images/icons/arrow_down.svg"
            sourceSize.height: 10 * scaleX
            anchors.centerIn: parent
            rotation: deviceSelector.isActive ? 180 : 0

            Behavior on rotation {
                NumberAnimation { duration: 500 }
            }
        }
    }
}
