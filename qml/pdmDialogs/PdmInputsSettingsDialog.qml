import QtQuick 2.15
import OKIRO 1.0

// The module's physical inputs: one row per input of the board, with the
// input's mode (not used, pull-up to supply, analog, pull-down to 0 V), as
// far as the board allows it on that input, and its name. Every edit goes
// into the module's model at once and flags its inputs; the header's
// "Применить" hands the module settings to the kernel.
BasicDialog {
    id: pdmInputsSettingsDialog
    objectName: "pdmInputsSettingsDialog"

    // Edits are written only once the rows are built.
    property bool inited: false

    // The combo's colour for each option row: not used and analog grey,
    // pull-up dark red, pull-down blue.
    readonly property var modeColors: ["#717171", "#83221d", "#717171", "#2385b2"]

    fullScreen: true
    headerIcon: "qrc:/OKIRO/images/icons/inputs_white.svg"
    dialogTitle.text: "Настройка физических входов PDM"
    applyButtonRight.visible: DevSettings.pdm.hasChanges
    applyButtonRight.onClicked: oKiroKernel.applyNewPdmSettings()

    function updateAll() {
        inited = false
        inputsModel.clear()
        var description = oKiro.pdmDescription
        var count = description.inputsCount || 0
        var pins = description.inputsPins || []
        for (var i = 0; i < count; ++i)
            inputsModel.append({ title: "       Вход #" + (i + 1) + " пин " + (pins[i] !== undefined ? pins[i] : "") })
        inited = true
    }

    // The option list an input's mode mask allows.
    function optionsFor(mask) {
        var pullDown = 1 << OkiroEnums.Tic124PullDownModeBit
        var analog = 1 << OkiroEnums.Tic124AnalogModeBit
        var pullUp = 1 << OkiroEnums.Tic124PullUpModeBit
        if ((mask & (pullDown | analog | pullUp)) === (pullDown | analog | pullUp))
            return inputsFullModes
        if ((mask & (analog | pullUp)) === (analog | pullUp))
            return inputsHalfModes
        return inputsBootMode
    }

    Component.onCompleted: {
        oKiroKernel.newConfigDownloadedFromOkiro.connect(updateAll)
        updateAll()
    }
    Component.onDestruction: oKiroKernel.newConfigDownloadedFromOkiro.disconnect(updateAll)

    ListModel {
        id: inputsModel
        objectName: "inputsModel"
    }
    ListModel {
        id: inputsFullModes
        objectName: "inputsFullModes"
        ListElement { text: "не используется"; newConfig: 0 }
        ListElement { text: "Подтяжка к питанию"; newConfig: 4 }
        ListElement { text: "Аналоговый вход(пока не работает)"; newConfig: 2; disabled: true }
        ListElement { text: "Подтяжка к 0 В"; newConfig: 1 }
    }
    ListModel {
        id: inputsHalfModes
        objectName: "inputsHalfModes"
        ListElement { text: "не используется"; newConfig: 0 }
        ListElement { text: "Подтяжка к питанию"; newConfig: 4 }
        ListElement { text: "Аналоговый вход(пока не работает)"; newConfig: 2 }
    }
    ListModel {
        id: inputsBootMode
        objectName: "inputsBootMode"
        ListElement { text: "не используется"; newConfig: 0 }
        ListElement { text: "Подтяжка к питанию"; newConfig: 4 }
    }

    Rectangle {
        parent: pdmInputsSettingsDialog.backgroundItem
        anchors.fill: parent
        color: "#F4F5F7"

        ListView {
            id: listOfInputs
            objectName: "listOfInputs"
            anchors.fill: parent
            clip: true
            model: inputsModel
            // Every row of the board stays made while the list scrolls, those
            // out of view made once the first frame is drawn.
            cacheBuffer: pdmInputsSettingsDialog.firstFrameCacheBuffer(AppStyle.basicRowHeight * 50)
            displayMarginEnd: pdmInputsSettingsDialog.firstFrameMarginEnd(height)

            delegate: Rectangle {
                id: inputBtn
                objectName: "inputBtn"

                property int curIndex: index
                readonly property var input: DevSettings.pdm.inputs[curIndex]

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
                    anchors.leftMargin: inputBtn.height / 2
                    anchors.verticalCenter: parent.verticalCenter
                    text: title
                    textFormat: Text.PlainText
                    color: "#1a1a1a"
                }

                MyComboBox {
                    id: inputConfigCombo
                    objectName: "inputConfigCombo"
                    anchors.left: titleLabel.right
                    anchors.leftMargin: inputBtn.height
                    anchors.verticalCenter: parent.verticalCenter
                    width: inputBtn.width / 4
                    enabled: false
                    onCurrentIndexChanged: {
                        if (pdmInputsSettingsDialog.inited && enabled && currentIndex >= 0) {
                            DevSettings.pdm.inputsHasChanges = true
                            inputBtn.input.config = model.get(currentIndex).newConfig
                        }
                        comboColor = pdmInputsSettingsDialog.modeColors[Math.max(0, currentIndex)]
                    }
                }

                MyTextField {
                    id: inputNameField
                    objectName: "inputNameField"
                    anchors.left: inputConfigCombo.right
                    anchors.leftMargin: inputBtn.height
                    anchors.verticalCenter: parent.verticalCenter
                    width: inputBtn.width / 4
                    placeholderText: "название входа"
                    maximumLength: 30
                    maximumBytes: PdmTicInput.NameBytes
                    enabled: false
                    // Every change is an edit, even one that comes back to
                    // the stored name.
                    onTextChanged: {
                        if (!pdmInputsSettingsDialog.inited || !enabled)
                            return
                        DevSettings.pdm.inputsHasChanges = true
                        inputBtn.input.inputName = text
                        console.log("onTextChanged " + inputBtn.input.inputName)
                    }
                    onAccepted: {
                        if (pdmInputsSettingsDialog.inited && enabled && text !== inputBtn.input.inputName) {
                            DevSettings.pdm.inputsHasChanges = true
                            inputBtn.input.inputName = text
                        }
                    }
                }

                // Set from the model while both are disabled, so that
                // setting them is not taken for an edit. A stored mode that
                // no option matches shows the first option and stays stored
                // until the user picks one.
                Component.onCompleted: {
                    var description = oKiro.pdmDescription
                    var masks = description.inputsAvailableModes || []
                    var options = pdmInputsSettingsDialog.optionsFor(masks[curIndex] || 0)
                    inputConfigCombo.model = options
                    var shown = 0
                    for (var i = 0; i < options.count; ++i) {
                        if (options.get(i).newConfig === input.config) {
                            shown = i
                            break
                        }
                    }
                    inputConfigCombo.currentIndex = shown
                    inputConfigCombo.comboColor = pdmInputsSettingsDialog.modeColors[shown]
                    inputNameField.text = input.inputName
                    inputNameField.enabled = curIndex !== description.bootInputIndex
                    inputConfigCombo.enabled = true
                }
            }
        }
    }
}
