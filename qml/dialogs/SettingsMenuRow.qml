import QtQuick 2.15
import OKIRO 1.0

// One row of the dash settings menu: icon, caption and, by its kind, an
// arrow, a badge, a combo, a switch or a row of buttons. It sets its look
// and its control once, when it is made, from the dash model; a click acts
// through the menu. A row makes only the combo or the switch of its kind
// (`itemCombo` and `itemCheckBox` are null in the others), and the badge's
// picture only while it shows. A control is given its model and value while
// disabled and enabled afterwards, and writes only while enabled: building a
// row writes nothing, a change by the user edits the dash model at once.
Rectangle {
    id: listBtn
    objectName: "listBtn"

    // The menu that holds the row.
    property Item menu: null
    property int iddd: -1
    property string caption: ""
    property string iconSource: ""
    property bool showAsNew: false

    property alias rowMouseArea: rowMouseArea
    property alias comboGuard: comboGuard
    property alias itemTitle: itemTitle
    property alias newIcon: newIcon
    property alias extraButtonsRow: extraButtonsRow
    property alias listIcon: listIcon
    readonly property Item itemCheckBox: switchLoader.item
    readonly property Item itemCombo: comboLoader.item ? comboLoader.item.combo : null
    property alias scaleAnimationOnShow: scaleAnimationOnShow
    property alias scaleAnimationOnHide: scaleAnimationOnHide

    readonly property bool hasCombo: iddd === OkiroEnums.Settings_Language || iddd === OkiroEnums.Settings_Ecu
                                     || iddd === OkiroEnums.Settings_CanBus || iddd === OkiroEnums.Settings_ModuleEGT
    readonly property bool hasSwitch: iddd === OkiroEnums.Settings_ModuleGPS
    // The room right of the combo, in rows, so that it follows the window's
    // size: wider when an ECU was chosen as the row was made, for the ECU
    // row's arrow beside its combo.
    property real comboRightRoom: 1.18
    // The row caption's colour and size, which the page buttons share.
    readonly property string captionColor: "#1a1a1a"

    width: ListView.view ? ListView.view.width : 0
    height: menu.rowHeight
    color: rowMouseArea.pressed && iddd !== OkiroEnums.Settings_CanInput ? "white" : "#F4F5F7"
    border.width: 1
    border.color: "#e0e0e0"

    // The CAN 1 speed row asks to be looked at after an ECU change.
    function hintCanBaud() {
        if (iddd === OkiroEnums.Settings_CanBus)
            itemCombo.playHint()
    }

    function ecuIsChosen() {
        return DevSettings.dash.commonSettings.currEcuProtocol !== 0
    }

    // The GPS module is on while its three sensors can all deliver.
    function gpsModuleIsOn() {
        var sensors = DevSettings.dash.sensors
        return sensors[OkiroEnums.GPS_Speed_index].enable && sensors[OkiroEnums.GSensorX_index].enable
               && sensors[OkiroEnums.GSensorY_index].enable
    }

    // The row's combo with its model and the index the dash model gives,
    // set while it is disabled, so that it writes nothing; then enabled. A
    // CAN 1 speed that is none of the list's stays disabled.
    function presetCombo() {
        var common = DevSettings.dash.commonSettings
        var found = true
        switch (iddd) {
        case OkiroEnums.Settings_Language:
            itemCombo.model = menu.languageModel
            itemCombo.currentIndex = common.isRu !== 0 ? 0 : 1
            break
        case OkiroEnums.Settings_Ecu:
            itemCombo.model = menu.ecuModel
            itemCombo.currentIndex = common.currEcuProtocol
            break
        case OkiroEnums.Settings_CanBus:
            itemCombo.model = menu.canSpeedModel
            found = false
            for (var i = 0; i < menu.canSpeedModel.count; ++i) {
                if (menu.canSpeedModel.get(i).baudId === common.can1BaudId) {
                    itemCombo.currentIndex = i
                    found = true
                }
            }
            break
        case OkiroEnums.Settings_ModuleEGT:
            itemCombo.model = menu.egtModel
            itemCombo.currentIndex = common.egt2canSensorsCount
            break
        default:
            return
        }
        itemCombo.enabled = found
    }

    // The arrow grows in or shrinks away; starting one stops the other.
    function showArrow(show) {
        if (show) {
            scaleAnimationOnHide.stop()
            scaleAnimationOnShow.start()
        } else {
            scaleAnimationOnShow.stop()
            scaleAnimationOnHide.start()
        }
    }

    // The user chose row `index` of the combo.
    function comboChosen(index) {
        var dash = DevSettings.dash
        switch (iddd) {
        case OkiroEnums.Settings_Language:
            dash.setIsRu(index === 0 ? 1 : 0)
            break
        case OkiroEnums.Settings_Ecu:
            showArrow(index > 0)
            dash.setCurrEcu(index)
            menu.ecuChanged()
            break
        case OkiroEnums.Settings_CanBus:
            dash.commonSettings.can1BaudId = menu.canSpeedModel.get(index).baudId
            dash.commonSettingsHasChanges = true
            break
        case OkiroEnums.Settings_ModuleEGT:
            setEgtSensorsCount(index)
            break
        }
    }

    // The EGT module feeds the first exhaust sensor from one sensor on and
    // the second from two on; a sensor it no longer feeds loses the module as
    // its source, any other source stays.
    function setEgtSensorsCount(count) {
        var dash = DevSettings.dash
        var ids = [OkiroEnums.ExhaustTemp_index, OkiroEnums.ExhaustTemp2_index]
        var changed = false
        for (var k = 0; k < ids.length; ++k) {
            var sensor = dash.sensors[ids[k]]
            var source = sensor.inputDataSource
            if (count > k)
                source = OkiroEnums.InputSourceEgtModule
            else if (source === OkiroEnums.InputSourceEgtModule)
                source = OkiroEnums.InputSourceNo
            if (source !== sensor.inputDataSource) {
                sensor.inputDataSource = source
                changed = true
            }
        }
        if (changed)
            dash.sensorsHasChanges = true
        dash.commonSettings.egt2canSensorsCount = count
        dash.commonSettingsHasChanges = true
    }

    // The user switched the GPS module: its three sensors take it as their
    // source, or lose any source they had.
    function gpsSwitched(on) {
        var dash = DevSettings.dash
        var source = on ? OkiroEnums.InputSourceGpsModule : OkiroEnums.InputSourceNo
        var ids = [OkiroEnums.GPS_Speed_index, OkiroEnums.GSensorX_index, OkiroEnums.GSensorY_index]
        for (var k = 0; k < ids.length; ++k)
            dash.sensors[ids[k]].inputDataSource = source
        dash.sensorsHasChanges = true
        showArrow(on)
    }

    // A click on the GPS row while the module is on: the hint pictures at
    // once while the arrow still grows, else the module's page.
    function openGpsModule() {
        if (scaleAnimationOnShow.running)
            scaleAnimationOnShow.stop()
        else
            menu.pushGpsModuleSettings()
    }

    Component.onCompleted: {
        menu.ecuChanged.connect(hintCanBaud)
        switch (iddd) {
        case OkiroEnums.Settings_Language:
        case OkiroEnums.Settings_CanBus:
        case OkiroEnums.Settings_ModuleEGT:
        case OkiroEnums.Settings_RESET:
        case OkiroEnums.Settings_Logo:
            listIcon.visible = false
            break
        case OkiroEnums.Settings_Ecu:
            listIcon.scale = ecuIsChosen() ? 1 : 0
            break
        case OkiroEnums.Settings_ModuleGPS:
            itemCheckBox.visible = true
            itemCheckBox.checked = gpsModuleIsOn()
            listIcon.scale = itemCheckBox.checked ? 1 : 0
            itemCheckBox.enabled = true
            break
        case OkiroEnums.Settings_Keypad:
            showAsNew = AppSettings.okiro_keypad_new_cnt < 5
            break
        case OkiroEnums.Settings_oKiroActions:
            showAsNew = AppSettings.okiro_actions_new_cnt < 5
            break
        }
        comboRightRoom = ecuIsChosen() ? 1.7 : 1.18
        presetCombo()
    }
    Component.onDestruction: menu.ecuChanged.disconnect(hintCanBaud)

    ClickArea {
        id: rowMouseArea
        objectName: "rowMouseArea"
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        width: listBtn.itemCombo ? listBtn.itemCombo.x - 20 * scaleX : parent.width
        // A row that opens nothing is no stop of the keyboard's.
        activeFocusOnTab: enabled && listBtn.menu.rowActs(listBtn)
        erases: listBtn.iddd === OkiroEnums.Settings_RESET
        onClicked: listBtn.menu.rowClicked(listBtn)
    }

    // Beside a combo a press changes nothing.
    MouseArea {
        id: comboGuard
        objectName: "comboGuard"
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        x: listBtn.itemCombo ? listBtn.itemCombo.x - 20 * scaleX : 0
        width: listBtn.itemCombo ? listBtn.itemCombo.width + 40 * scaleX : 0
        enabled: listBtn.hasCombo
    }

    // The arrow of a row with a combo box (the ECU row, once an ECU is
    // chosen) opens the row's page, as the row's caption does: the combo's
    // guard ends short of it.
    ClickArea {
        id: arrowArea
        objectName: "arrowArea"
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.left: comboGuard.right
        anchors.right: parent.right
        enabled: listBtn.hasCombo && listIcon.visible && listIcon.scale > 0
        onClicked: listBtn.menu.rowClicked(listBtn)
    }

    ListIconWrapper {
        id: rowIcon
        objectName: "rowIcon"
        icon_src: listBtn.iconSource
    }

    BasicLabel {
        id: itemTitle
        objectName: "itemTitle"
        anchors.left: rowIcon.right
        anchors.verticalCenter: parent.verticalCenter
        text: listBtn.caption
        color: listBtn.captionColor
    }

    Image {
        id: newIcon
        objectName: "newIcon"
        anchors.left: itemTitle.left
        anchors.leftMargin: itemTitle.contentWidth + 40 * scaleX
        anchors.verticalCenter: parent.verticalCenter
        source: listBtn.showAsNew ? "qrc:/OKIRO/images/icons/new_red.svg" : ""
        sourceSize.height: 45 * scaleX
        opacity: 0.9
        visible: listBtn.showAsNew
    }

    Row {
        id: extraButtonsRow
        objectName: "extraButtonsRow"
        anchors.left: itemTitle.left
        anchors.leftMargin: itemTitle.contentWidth + itemTitle.contentHeight / 2 + 10 * scaleX
        anchors.right: parent.right
        anchors.rightMargin: 10 * scaleX
        anchors.verticalCenter: parent.verticalCenter
        spacing: 10 * scaleX
        visible: listBtn.iddd === OkiroEnums.Settings_CanInput || listBtn.iddd === OkiroEnums.Settings_Logo

        Repeater {
            model: listBtn.iddd === OkiroEnums.Settings_CanInput ? canPages : null

            BasicButton {
                objectName: "canPageButton" + index
                width: extraButtonsRow.width / 2.2 - 2 * extraButtonsRow.spacing
                height: listBtn.height - 2
                text: modelData.text
                listRightIcon: modelData.arrow ? "qrc:/OKIRO/images/icons/settings/listItemRight.svg" : ""
                fontColor: listBtn.captionColor
                fontSize: itemTitle.font.pixelSize
                textHorizontalAlignment: Text.AlignLeft
                radius: 0
                hoverEnabled: !isMobile
                color: hovered && !isMobile ? "white" : "transparent"
                onClicked: settingsStackView.push(modelData.arrow ? canInputMessagesDialog : canDigitalInputsDialog,
                                                  { parentDev: OkiroEnums.Device_oKiro7 })

                Image {
                    anchors.left: parent.left
                    anchors.top: parent.top
                    anchors.bottom: parent.bottom
                    width: 20 * scaleX
                    source: "qrc:/OKIRO/images/shadows_gradients/d5d5d5.jpg"
                    opacity: 0.1
                    rotation: 180
                    visible: !parent.pressed
                }
            }
        }

        Repeater {
            model: listBtn.iddd === OkiroEnums.Settings_Logo ? logoButtons : null

            BasicButton {
                objectName: modelData.name
                anchors.verticalCenter: parent.verticalCenter
                text: modelData.text
                color: modelData.color
                erases: modelData.erases === true
                icon.source: modelData.icon
                buttonIcon.rotation: modelData.rotation
                onClicked: {
                    if (index === 0)
                        listBtn.menu.loadLogo()
                    else if (index === 1)
                        listBtn.menu.removeLogo()
                    else
                        listBtn.menu.showLogoRules()
                }
            }
        }
    }

    // The logo row's buttons: send a logo, remove it, its rules.
    readonly property var logoButtons: [
        { name: "logoLoadButton", text: "Загрузить", color: "#2385b2",
          icon: "qrc:/OKIRO/images/icons/export_white.svg", rotation: 180 },
        { name: "logoRemoveButton", text: "Удалить", color: "#E24147",
          icon: "qrc:/OKIRO/images/icons/delete.svg", rotation: 0, erases: true },
        { name: "logoInfoButton", text: "", color: "#333",
          icon: "qrc:/OKIRO/images/icons/information.svg", rotation: 0 }
    ]

    // The two page buttons of the CAN 1 receive row.
    readonly property var canPages: [
        { text: "  Фильтры", arrow: true },
        { text: "  Цифровые\n  входы(биты)", arrow: false }
    ]

    Image {
        id: listIcon
        objectName: "listIcon"
        anchors.right: parent.right
        anchors.rightMargin: 0.6 * listBtn.height
        anchors.verticalCenter: parent.verticalCenter
        source: "qrc:/OKIRO/images/icons/settings/listItemRight.svg"
        sourceSize.height: Math.floor(0.3 * listBtn.height)

        NumberAnimation {
            id: scaleAnimationOnShow
            objectName: "scaleAnimationOnShow"
            target: listIcon
            property: "scale"
            from: 0
            to: 1
            duration: 1000
            easing.type: Easing.OutCubic
            // However it ends, the GPS module just switched on shows its
            // hint pictures.
            onStopped: {
                if (listBtn.iddd === OkiroEnums.Settings_ModuleGPS && listBtn.itemCheckBox.checked)
                    listBtn.menu.showGpsHint()
            }
        }
        NumberAnimation {
            id: scaleAnimationOnHide
            objectName: "scaleAnimationOnHide"
            target: listIcon
            property: "scale"
            from: 1
            to: 0
            duration: 1500
            easing.type: Easing.InElastic
            easing.amplitude: 2
        }
    }

    Loader {
        id: switchLoader
        anchors.right: listIcon.left
        anchors.rightMargin: 3 * height
        anchors.verticalCenter: parent.verticalCenter
        active: listBtn.hasSwitch
        sourceComponent: CheckBoxRimu {
            objectName: "itemCheckBox"
            width: 2 * height
            visible: false
            enabled: false
            onCheckedChanged: {
                if (enabled)
                    listBtn.gpsSwitched(checked)
            }
        }
    }

    // Over the whole row, so that the combo stands where the row places it.
    Loader {
        id: comboLoader
        anchors.fill: parent
        active: listBtn.hasCombo
        sourceComponent: Item {
            property alias combo: itemCombo

            MyComboBox {
                id: itemCombo
                objectName: "itemCombo"
                anchors.right: parent.right
                anchors.rightMargin: listBtn.comboRightRoom * AppStyle.basicRowHeight
                anchors.verticalCenter: parent.verticalCenter
                width: listBtn.width / 4
                model: listBtn.menu.emptyModel
                onCurrentIndexChanged: {
                    if (enabled && currentIndex >= 0)
                        listBtn.comboChosen(currentIndex)
                }

                // The box grows and settles back, to be looked at.
                function playHint() {
                    scaleAnimationOnHint1.start()
                }

                NumberAnimation {
                    id: scaleAnimationOnHint1
                    objectName: "scaleAnimationOnHint1"
                    target: itemCombo
                    property: "scale"
                    from: 1
                    to: 1.4
                    duration: 600
                    easing.type: Easing.InExpo
                    onStopped: scaleAnimationOnHint2.start()
                }
                NumberAnimation {
                    id: scaleAnimationOnHint2
                    objectName: "scaleAnimationOnHint2"
                    target: itemCombo
                    property: "scale"
                    from: 1.4
                    to: 1
                    duration: 700
                    easing.type: Easing.OutBounce
                }
            }
        }
    }
}
