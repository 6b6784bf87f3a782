import QtQuick 2.15
import OKIRO 1.0

// One row of the dash settings menu: icon, caption and, by its kind, an
// arrow, a badge, a combo, a switch or a row of page buttons. It sets its
// look once, when it is made, from the dash model; a click acts through the
// menu. Its controls show the values the dash model holds.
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
    property alias itemCheckBox: itemCheckBox
    property alias itemCombo: itemCombo

    readonly property bool hasCombo: itemCombo.model !== menu.emptyModel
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
            scaleAnimationOnHint1.start()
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

    // The row's combo with its model and the index the dash model gives;
    // it stays disabled, so that it writes nothing.
    function presetCombo() {
        var common = DevSettings.dash.commonSettings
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
            for (var i = 0; i < menu.canSpeedModel.count; ++i) {
                if (menu.canSpeedModel.get(i).baudId === common.can1BaudId)
                    itemCombo.currentIndex = i
            }
            break
        case OkiroEnums.Settings_ModuleEGT:
            itemCombo.model = menu.egtModel
            itemCombo.currentIndex = common.egt2canSensorsCount
            break
        }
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
            break
        case OkiroEnums.Settings_Keypad:
            showAsNew = AppSettings.okiro_keypad_new_cnt < 5
            break
        case OkiroEnums.Settings_oKiroActions:
            showAsNew = AppSettings.okiro_actions_new_cnt < 5
            break
        }
        itemCombo.anchors.rightMargin = (ecuIsChosen() ? 1.7 : 1.18) * AppStyle.basicRowHeight
        presetCombo()
    }
    Component.onDestruction: menu.ecuChanged.disconnect(hintCanBaud)

    MouseArea {
        id: rowMouseArea
        objectName: "rowMouseArea"
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        width: listBtn.hasCombo ? itemCombo.x - 20 * scaleX : parent.width
        onClicked: listBtn.menu.rowClicked(listBtn)
    }

    // Beside a combo a press changes nothing.
    MouseArea {
        id: comboGuard
        objectName: "comboGuard"
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        x: itemCombo.x - 20 * scaleX
        width: itemCombo.width + 40 * scaleX
        enabled: itemCombo.visible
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
        source: "qrc:/OKIRO/images/icons/new_red.svg"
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
    }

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
    }

    CheckBoxRimu {
        id: itemCheckBox
        objectName: "itemCheckBox"
        anchors.right: listIcon.left
        anchors.rightMargin: 3 * height
        anchors.verticalCenter: parent.verticalCenter
        width: 2 * height
        visible: false
        enabled: false
    }

    MyComboBox {
        id: itemCombo
        objectName: "itemCombo"
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        width: listBtn.width / 4
        model: listBtn.menu.emptyModel
        visible: listBtn.hasCombo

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
            target: itemCombo
            property: "scale"
            from: 1.4
            to: 1
            duration: 700
            easing.type: Easing.OutBounce
        }
    }
}
