import QtQuick 2.15
import OKIRO 1.0
import "../myComponents/Markup.js" as Markup

// One row of the module's settings menu: icon, caption and, by its kind, the
// master switch's condition, the CAN speed and ECU protocol boxes, the CAN
// reception buttons or the PWM frequency, then the arrow. Its controls are
// made with the row and set from the model while disabled (the boxes) or
// before anything listens (the PWM frequency), so that making the row writes
// nothing, except a PWM frequency the module cannot run, which is corrected
// in the model at once. A click acts through the menu.
Rectangle {
    id: menuRow
    objectName: "menuRow"

    // The menu that holds the row.
    property Item menu: null
    property int iddd: -1
    property string caption: ""
    property string iconSource: ""

    // "basic", "masterSwitch", "canEcu", "canInput" or "pwm".
    readonly property string kind: {
        switch (iddd) {
        case OkiroEnums.PdmSettings_CanInput: return "canInput"
        case OkiroEnums.PdmSettings_MasterSwitch: return "masterSwitch"
        case OkiroEnums.PdmSettings_Pwm: return "pwm"
        case OkiroEnums.PdmSettings_Ecu: return "canEcu"
        default: return "basic"
        }
    }
    readonly property bool takesClicks: kind === "basic" || kind === "masterSwitch"
    // White under the pointer and while pressed.
    property bool lit: false

    property alias rowMouseArea: rowMouseArea
    property alias itemTitle: itemTitle
    property alias listIcon: listIcon
    property alias extraContent: extraContent
    readonly property string captionColor: "#1a1a1a"

    width: ListView.view ? ListView.view.width : 0
    height: menu.rowHeight
    color: lit ? "white" : "#F4F5F7"
    border.width: 1
    border.color: "lightGray"

    ClickArea {
        id: rowMouseArea
        objectName: "rowMouseArea"
        anchors.fill: parent
        enabled: menuRow.takesClicks
        erases: menuRow.iddd === OkiroEnums.PdmSettings_ResetSettings
        hoverEnabled: !isMobile
        onEntered: menuRow.lit = true
        onExited: menuRow.lit = false
        onPressed: menuRow.lit = true
        onReleased: menuRow.lit = false
        onCanceled: menuRow.lit = false
        onClicked: menuRow.menu.rowClicked(menuRow.iddd)
    }

    ListIconWrapper {
        id: rowIcon
        objectName: "rowIcon"
        icon_src: menuRow.iconSource
    }

    BasicLabel {
        id: itemTitle
        objectName: "itemTitle"
        anchors.left: rowIcon.right
        anchors.verticalCenter: parent.verticalCenter
        width: 0.72 * menuRow.width - x
        text: menuRow.caption
        textFormat: Text.PlainText
        color: menuRow.captionColor
        wrapMode: Text.WordWrap
    }

    // The row's own content, from the end of the caption's text.
    Loader {
        id: extraContent
        objectName: "extraContent"
        x: itemTitle.x + itemTitle.contentWidth + 0.5 * itemTitle.font.pixelSize
        width: (listIcon.visible ? listIcon.x - 0.3 * menuRow.height : menuRow.width) - x
        height: menuRow.height
        sourceComponent: {
            switch (menuRow.kind) {
            case "masterSwitch": return masterSwitchContent
            case "canEcu": return canEcuContent
            case "canInput": return canInputContent
            case "pwm": return pwmContent
            default: return null
            }
        }
    }

    Image {
        id: listIcon
        objectName: "listIcon"
        anchors.right: parent.right
        anchors.rightMargin: 0.6 * menuRow.height
        anchors.verticalCenter: parent.verticalCenter
        source: "qrc:/OKIRO/images/icons/settings/listItemRight.svg"
        sourceSize.height: Math.floor(0.3 * menuRow.height)
        visible: menuRow.kind !== "canEcu" && menuRow.kind !== "pwm"
    }

    Component {
        id: masterSwitchContent

        BasicLabel {
            objectName: "masterSwitchDescription"
            height: menuRow.height
            color: "#909090"
            font.pixelSize: itemTitle.font.pixelSize / 1.1
            lineHeight: 1.2
            wrapMode: Text.WordWrap
            clip: true
            textFormat: Text.RichText
            // The wording comes from names the user gave: escaped, so that it
            // shows as written.
            text: menuRow.menu.masterSwitchAssigned()
                  ? "Все выходы, будут выключены при условии:<br><font color='#000000'>"
                    + Markup.escape(getPdmFunctionDescription(DevSettings.pdm.other.masterShutdownFunctionId)) + "</font>"
                  : " условие не назначено"
        }
    }

    Component {
        id: canEcuContent

        Row {
            objectName: "canEcuBoxes"
            height: menuRow.height

            MyComboBox {
                id: canSpeedCombo
                objectName: "canSpeedCombo"
                anchors.verticalCenter: parent.verticalCenter
                width: 2 / 3 * ecuCombo.width
                onCurrentIndexChanged: {
                    if (!enabled || currentIndex < 0)
                        return
                    DevSettings.pdm.other.canbusBaud = model.get(currentIndex).value
                    DevSettings.pdm.otherHasChanges = true
                }
                Component.onCompleted: menuRow.selectStored(canSpeedCombo, menuRow.menu.canBusModel, "value",
                                                    DevSettings.pdm.other.canbusBaud)
            }

            BasicLabel {
                objectName: "ecuLabel"
                anchors.verticalCenter: parent.verticalCenter
                text: " Ecu   ->  "
                textFormat: Text.PlainText
                color: menuRow.captionColor
                font.pixelSize: itemTitle.font.pixelSize
            }

            MyComboBox {
                id: ecuCombo
                objectName: "ecuCombo"
                anchors.verticalCenter: parent.verticalCenter
                width: 5 * AppStyle.spinboxHeight
                onCurrentIndexChanged: {
                    if (!enabled || currentIndex < 0)
                        return
                    DevSettings.pdm.other.ecuProtocol = model.get(currentIndex).idd
                    DevSettings.pdm.otherHasChanges = true
                }
                Component.onCompleted: menuRow.selectStored(ecuCombo, menuRow.menu.ecuModel, "idd",
                                                    DevSettings.pdm.other.ecuProtocol)
            }
        }
    }

    Component {
        id: canInputContent

        Row {
            id: canButtons
            objectName: "canInputButtons"
            height: menuRow.height

            Repeater {
                model: [
                    { text: "CAN Фильтры", arrow: true },
                    { text: "CAN Цифровые\nвходы(биты)", arrow: true },
                    { text: "Прием\nданных", arrow: false }
                ]

                BasicButton {
                    objectName: "canInputButton" + index
                    width: canButtons.parent.width / 3.2
                    height: menuRow.height - 2
                    anchors.verticalCenter: parent.verticalCenter
                    text: modelData.text
                    listRightIcon: modelData.arrow ? "qrc:/OKIRO/images/icons/settings/listItemRight.svg" : ""
                    fontColor: menuRow.captionColor
                    fontSize: itemTitle.font.pixelSize
                    textHorizontalAlignment: Text.AlignLeft
                    radius: 0
                    hoverEnabled: !isMobile
                    color: hovered && !isMobile ? "white" : "transparent"
                    onClicked: menuRow.menu.pushCanInputPage(index)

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
    }

    Component {
        id: pwmContent

        Item {
            height: menuRow.height

            MySpinBox {
                id: pwmSpinBox
                objectName: "pwmSpinBox"
                anchors.verticalCenter: parent.verticalCenter
                height: AppStyle.spinboxHeight
                width: 5 * height
                fontSize: height / 2.2
                units: "Гц"
                minimumValue: 2
                maximumValue: 25000
                // Fine steps in the low range, where one hertz matters.
                spinStepSize: value < 100 ? 1 : 100
                // 0 is no frequency the module can run: it starts at 17000.
                Component.onCompleted: {
                    var stored = DevSettings.pdm.other.pwmFreq
                    value = stored === 0 ? 17000 : stored
                }
                // The value the box settles on goes into the model at once,
                // a correction of the stored one included.
                onValueChanged: {
                    var other = DevSettings.pdm.other
                    if (value === other.pwmFreq)
                        return
                    other.pwmFreq = value
                    DevSettings.pdm.otherHasChanges = true
                }
            }
        }
    }

    // Selects in `box` the row of `list` whose `role` holds `stored`, while
    // the box is disabled, and enables the box; a value of none of the rows
    // leaves it disabled on the first row, so it cannot be changed here.
    function selectStored(box, list, role, stored) {
        box.enabled = false
        box.model = list
        for (var i = 0; i < list.count; ++i) {
            if (list.get(i)[role] === stored) {
                box.currentIndex = i
                box.enabled = true
                return
            }
        }
        box.currentIndex = 0
    }
}
