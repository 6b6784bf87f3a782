import QtQuick 2.15
import OKIRO 1.0

// The first 20 extra inputs of one of the module's keypads: each input's
// mode (not used, pull-up to supply, and on some inputs pull-down to 0 V or
// analog) and its name. Every edit stores the keypad's whole list at once
// and flags the module's keypads; the header's "Применить" hands the module
// settings to the kernel, and leaving applies nothing. New settings from the
// device or a file close the page.
BasicDialog {
    id: keypadTicInputsDialog
    objectName: "keypadTicInputsDialog"

    // The keypad, 0 to 3, among the module's four.
    property int keypadIndex: 0
    readonly property var keypadSettings: DevSettings.pdm.keypads[keypadIndex]
    // Edits are written only once the rows are built.
    property bool inited: false

    readonly property int inputsCount: 20
    // The combo's colour for the position of the shown choice.
    readonly property var choiceColors: ["#717171", "#83221d", "#2385b2"]

    fullScreen: true
    headerIcon: "qrc:/OKIRO/images/icons/settings/button_white.svg"
    dialogTitle.text: "Настройка дополнительных входов кейпад"
    applyButtonRight.visible: DevSettings.pdm.hasChanges
    applyButtonRight.onClicked: oKiroKernel.applyNewPdmSettings()

    Component.onCompleted: {
        oKiroKernel.newConfigDownloadedFromOkiro.connect(newConfigDownloadedFromDevice)
        updateAll()
    }
    Component.onDestruction: oKiroKernel.newConfigDownloadedFromOkiro.disconnect(newConfigDownloadedFromDevice)

    function updateAll() {
        inited = false
        inputsModel.clear()
        if (keypadSettings) {
            for (var i = 0; i < inputsCount; ++i)
                inputsModel.append({ title: "       Вход #" + (i + 1) })
        }
        inited = true
    }

    function newConfigDownloadedFromDevice() {
        destroyBasicDialog()
    }

    // The choices of input `index`: inputs 1 to 10 may pull down, 17 to 20
    // may be analog.
    function choicesOf(index) {
        return index < 10 ? pullDownModes : index < 16 ? pullUpModes : analogModes
    }

    // A copy of list property `field` of the keypad with entry `index` set,
    // stored whole.
    function storeEntry(field, index, value) {
        var list = Array.from(keypadSettings[field])
        list[index] = value
        keypadSettings[field] = list
        DevSettings.pdm.keypadsHasChanges = true
    }

    ListModel {
        id: pullDownModes
        ListElement { text: "не используется"; mode: 0 }
        ListElement { text: "Подтяжка к питанию"; mode: 4 }
        ListElement { text: "Подтяжка к 0 В"; mode: 1 }
    }
    ListModel {
        id: pullUpModes
        ListElement { text: "не используется"; mode: 0 }
        ListElement { text: "Подтяжка к питанию"; mode: 4 }
    }
    ListModel {
        id: analogModes
        ListElement { text: "не используется"; mode: 0 }
        ListElement { text: "Подтяжка к питанию"; mode: 4 }
        ListElement { text: "Аналоговый вход"; mode: 2 }
    }
    ListModel {
        id: inputsModel
    }

    ListView {
        id: listOfInputs
        objectName: "listOfInputs"
        parent: keypadTicInputsDialog.backgroundItem
        anchors.fill: parent
        clip: true
        model: inputsModel
        boundsBehavior: Flickable.StopAtBounds
        // All 20 rows stay made while the list scrolls; those below the
        // first frame's share are made once it is drawn.
        cacheBuffer: keypadTicInputsDialog.firstFrameCacheBuffer(50 * AppStyle.basicRowHeight)
        displayMarginEnd: keypadTicInputsDialog.firstFrameMarginEnd(height)

        delegate: Rectangle {
            id: inputRow

            readonly property int inputIndex: index

            objectName: "inputRow" + index
            width: listOfInputs.width
            height: AppStyle.basicRowHeight
            color: "#F4F5F7"
            border.color: "lightGray"
            border.width: 1
            clip: true

            BasicLabel {
                id: titleLabel
                objectName: "titleLabel"
                anchors.left: parent.left
                anchors.leftMargin: inputRow.height / 2
                anchors.verticalCenter: parent.verticalCenter
                text: title
                color: "#1a1a1a"
            }

            MyComboBox {
                id: modeCombo
                objectName: "modeCombo"
                anchors.left: titleLabel.right
                anchors.leftMargin: inputRow.height
                anchors.verticalCenter: parent.verticalCenter
                width: inputRow.width / 4
                enabled: false
                comboColor: keypadTicInputsDialog.choiceColors[Math.max(0, currentIndex)]
                onCurrentIndexChanged: {
                    if (keypadTicInputsDialog.inited && enabled && currentIndex >= 0)
                        keypadTicInputsDialog.storeEntry("tic124InputsConfig", inputRow.inputIndex,
                                                         model.get(currentIndex).mode)
                }
            }

            MyTextField {
                id: nameField
                objectName: "nameField"
                anchors.left: modeCombo.right
                anchors.leftMargin: inputRow.height
                anchors.verticalCenter: parent.verticalCenter
                width: inputRow.width / 4
                placeholderText: "название входа"
                maximumLength: 30
                maximumBytes: PdmKeypadConfig.NameBytes
                enabled: false
                onTextChanged: {
                    if (keypadTicInputsDialog.inited && enabled)
                        keypadTicInputsDialog.storeEntry("tic124InputsNames", inputRow.inputIndex, text)
                }
                onAccepted: {
                    var settings = keypadTicInputsDialog.keypadSettings
                    if (keypadTicInputsDialog.inited && enabled && text !== settings.tic124InputsNames[inputRow.inputIndex])
                        keypadTicInputsDialog.storeEntry("tic124InputsNames", inputRow.inputIndex, text)
                }
            }

            // Set from the model while both are disabled, so that setting
            // them is not taken for an edit. A stored mode that no choice
            // matches shows the first choice and stays stored until the
            // user picks one.
            Component.onCompleted: {
                var settings = keypadTicInputsDialog.keypadSettings
                var choices = keypadTicInputsDialog.choicesOf(inputIndex)
                modeCombo.model = choices
                var stored = settings.tic124InputsConfig[inputIndex]
                var shown = 0
                for (var i = 0; i < choices.count; ++i) {
                    if (choices.get(i).mode === stored) {
                        shown = i
                        break
                    }
                }
                modeCombo.currentIndex = shown
                nameField.text = settings.tic124InputsNames[inputIndex]
                modeCombo.enabled = true
                nameField.enabled = true
            }
        }
    }
}
