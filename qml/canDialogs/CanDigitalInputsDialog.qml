import QtQuick 2.15
import OKIRO 1.0
import "CanPages.js" as CanPages

// The 32 CAN digital inputs of a device: each named input reads one bit, or
// the bits of a mask, of one data byte of a received message (of one frame
// of a chain of frames), and takes a state of its own when the message
// times out. The panel shows three bytes of the message around the input's
// byte. Its controls are loaded disabled, one by one, so that loading
// writes nothing but its two repairs (a mask of 0 becomes 1, a frame index
// past 60 becomes 0); each writes only while enabled, the bit and the mask
// only while their mode is chosen.
CanInputsPage {
    id: canDigitalInputsDialog
    objectName: "canDigitalInputsDialog"

    readonly property var canDiModel: inputsModel

    dialogTitle.text: "Настройка цифровых Can входов"
    settingsPopUp.width: 0.65 * content.width
    inputCount: customCanSettings.canDigitalInputs.length
    nameBytes: UserCanDigitalInput.NameBytes
    popUpContent: popUpContent

    function inputAt(i) {
        return customCanSettings.canDigitalInputs[i]
    }

    function enablingDefaults(input) {
        input.dataMask = 1
    }

    // The input edited in the panel, read anew at every write.
    function editedInput() {
        return inputAt(settingsPopUp.currentItemIndex)
    }

    // The number of the lowest of bits 0 to 7 set in `mask`, 0 for none.
    function lowestBit(mask) {
        for (var bit = 0; bit < 8; ++bit) {
            if (mask & (1 << bit))
                return bit
        }
        return 0
    }

    function makeDescriptionText(t) {
        var input = inputAt(t)
        var text = CanPages.described("БАЙТ", "#" + input.dataByteIndex)
        if (input.isSetupByMask)
            text += " " + CanPages.described("ПО МАСКЕ", "0x" + input.dataMask.toString(16).toUpperCase())
        else
            text += " " + CanPages.described("БИТ", "#" + lowestBit(input.dataMask))
        var state = input.isResetOnTimeout ? "СБРОС" : input.isSetOnTimeout ? "АКТИВНЫЙ" : "ПОСЛЕДНЕЕ СОСТ."
        text += "<br>" + CanPages.described("ПРИ ТАЙМАУТЕ", state)
        if (readsFrameChain(input))
            text += "<br>" + CanPages.described("ИНДЕКС В ЦЕПОЧКЕ КАДРОВ", input.frameId)
        return text
    }

    listOfMessages.delegate: CanInputRow {
        page: canDigitalInputsDialog
        rowIndex: index
        title: model.title
    }

    DeferredLoader {
        id: popUpContent
        objectName: "popUpContent"
        parent: canDigitalInputsDialog.settingsPopUp
        anchors.fill: parent
        start: canDigitalInputsDialog.firstFrameShown
        sourceComponent: Item {
            id: popUpItem

            readonly property real controlHeight: 50 * scaleX
            readonly property real controlWidth: 5 * controlHeight
            readonly property real groupWidth: 0.4 * width
            readonly property bool isBitMode: setupModeCombo.currentIndex === 0

            // The controls take `input`, each disabled while it is set.
            function load(input) {
                var page = canDigitalInputsDialog
                byteOffsetSpinBox.enabled = false
                hexMaskField.enabled = false
                bitOffsetSpinBox.enabled = false
                setupModeCombo.enabled = false
                // A byte past the frame shows as the first; it stays stored
                // until the user picks a byte.
                byteOffsetSpinBox.value = input.dataByteIndex <= 7 ? input.dataByteIndex : 0
                if (input.dataMask === 0) {
                    page.markChanged()
                    input.dataMask = 1
                }
                hexMaskField.intValue = input.dataMask
                bitOffsetSpinBox.value = page.lowestBit(input.dataMask)
                setupModeCombo.currentIndex = input.isSetupByMask ? 1 : 0
                byteOffsetSpinBox.enabled = true
                hexMaskField.enabled = true
                bitOffsetSpinBox.enabled = true
                setupModeCombo.enabled = true

                lastStateRadioBtn.enabled = false
                resetRadioBtn.enabled = false
                activeRadioBtn.enabled = false
                if (input.isResetOnTimeout)
                    resetRadioBtn.checked = true
                else if (input.isSetOnTimeout)
                    activeRadioBtn.checked = true
                else
                    lastStateRadioBtn.checked = true
                lastStateRadioBtn.enabled = true
                resetRadioBtn.enabled = true
                activeRadioBtn.enabled = true

                // The record keeps six bits of the index; past 60 it is none
                // the device reads.
                frameIdSpinBox.enabled = false
                if (input.frameId > 60) {
                    input.frameId = 0
                    page.markChanged()
                }
                frameIdSpinBox.value = input.frameId
                frameIdSpinBox.enabled = page.readsFrameChain(input)
            }

            // The user's choice of a state on time-out.
            function timeoutChosen(radio, isReset, isSet) {
                if (!radio.enabled || !radio.checked)
                    return
                var page = canDigitalInputsDialog
                page.markChanged()
                var input = page.editedInput()
                input.isResetOnTimeout = isReset
                input.isSetOnTimeout = isSet
            }

            MyFlickable {
                id: popUpFlickable
                objectName: "popUpFlickable"
                anchors.fill: parent
                contentWidth: width
                contentHeight: popUpColumn.height
                interactive: contentHeight > height
                clip: true
                scrollbar.visible: interactive

                Column {
                    id: popUpColumn
                    width: popUpFlickable.width
                    topPadding: 10 * scaleX
                    bottomPadding: 20 * scaleX
                    spacing: AppStyle.basicFontSize + 20 * scaleX

                    CanBytePicture {
                        id: linkg4Hint
                        objectName: "linkg4Hint"
                        width: 0.7 * popUpColumn.width
                        anchors.horizontalCenter: parent.horizontalCenter
                        bytesShown: 3
                        byteRowScale: 1.25
                        byteOffset: byteOffsetSpinBox.value
                        is16Bit: false
                        mask: hexMaskField.intValue
                    }

                    Item {
                        width: popUpColumn.width
                        height: Math.max(sourceGroup.height, timeoutGroup.height)

                        MyGroup {
                            id: sourceGroup
                            objectName: "sourceGroup"
                            x: (parent.width / 2 - width) / 2
                            width: popUpItem.groupWidth
                            title: "CAN источник"

                            Column {
                                anchors.horizontalCenter: parent.horizontalCenter
                                spacing: 30 * scaleX

                                MySpinBox {
                                    id: byteOffsetSpinBox
                                    objectName: "byteOffsetSpinBox"
                                    height: popUpItem.controlHeight
                                    width: popUpItem.controlWidth
                                    enabled: false
                                    minimumValue: 0
                                    maximumValue: 7
                                    value: 0
                                    spinStepSize: 1
                                    units: "Байт"
                                    uppercase: false
                                    onValueChanged: {
                                        if (!enabled)
                                            return
                                        canDigitalInputsDialog.markChanged()
                                        canDigitalInputsDialog.editedInput().dataByteIndex = value
                                    }
                                }

                                MyComboBox {
                                    id: setupModeCombo
                                    objectName: "setupModeCombo"
                                    width: popUpItem.controlWidth
                                    height: popUpItem.controlHeight
                                    model: ListModel {
                                        ListElement { text: "по номеру бита" }
                                        ListElement { text: "по маске" }
                                    }
                                    onCurrentIndexChanged: {
                                        if (!enabled)
                                            return
                                        var page = canDigitalInputsDialog
                                        page.markChanged()
                                        var input = page.editedInput()
                                        input.isSetupByMask = currentIndex === 1
                                        input.dataMask = 1
                                        page.setGuarded(bitOffsetSpinBox, "value", 0)
                                        page.setGuarded(hexMaskField, "intValue", 1)
                                    }
                                }

                                MySpinBox {
                                    id: bitOffsetSpinBox
                                    objectName: "bitOffsetSpinBox"
                                    height: popUpItem.controlHeight
                                    width: popUpItem.controlWidth
                                    visible: popUpItem.isBitMode
                                    enabled: false
                                    minimumValue: 0
                                    maximumValue: 7
                                    value: 0
                                    spinStepSize: 1
                                    units: "Бит"
                                    uppercase: false
                                    onValueChanged: {
                                        if (!enabled || !popUpItem.isBitMode)
                                            return
                                        var page = canDigitalInputsDialog
                                        page.markChanged()
                                        page.editedInput().dataMask = 1 << value
                                        page.setGuarded(hexMaskField, "intValue", 1 << value)
                                    }
                                }

                                HexTextField {
                                    id: hexMaskField
                                    objectName: "hexMaskField"
                                    // Shown under the mode box's "по маске".
                                    fieldLabel: setupModeCombo.currentText
                                    height: popUpItem.controlHeight
                                    width: popUpItem.controlWidth
                                    visible: !popUpItem.isBitMode
                                    intFrom: 0
                                    intTo: 0xFF
                                    placeholderText: "HEX"
                                    onIntValueChanged: {
                                        if (!enabled || popUpItem.isBitMode || intValue > 0xFF)
                                            return
                                        var page = canDigitalInputsDialog
                                        page.markChanged()
                                        page.editedInput().dataMask = intValue
                                        if ((intValue & 0xFF) !== 0)
                                            page.setGuarded(bitOffsetSpinBox, "value", page.lowestBit(intValue))
                                    }
                                }

                                BasicLabel {
                                    objectName: "frameIdLabel"
                                    width: popUpItem.controlWidth
                                    horizontalAlignment: Text.AlignHCenter
                                    text: "Индекс в цепочке:"
                                }

                                MySpinBox {
                                    id: frameIdSpinBox
                                    objectName: "frameIdSpinBox"
                                    height: popUpItem.controlHeight
                                    width: popUpItem.controlWidth
                                    enabled: false
                                    minimumValue: 0
                                    maximumValue: 63
                                    value: 0
                                    spinStepSize: 1
                                    uppercase: false
                                    onValueChanged: {
                                        if (!enabled)
                                            return
                                        canDigitalInputsDialog.markChanged()
                                        canDigitalInputsDialog.editedInput().frameId = value
                                    }
                                }
                            }
                        }

                        MyGroup {
                            id: timeoutGroup
                            objectName: "timeoutGroup"
                            x: parent.width / 2 + (parent.width / 2 - width) / 2
                            width: popUpItem.groupWidth
                            title: "при таймауте пакета"

                            // One parent: the three exclude each other.
                            Column {
                                width: parent.width

                                TimeoutRadio {
                                    id: lastStateRadioBtn
                                    objectName: "lastStateRadioBtn"
                                    text: "Последнее состояние"
                                    onCheckedChanged: popUpItem.timeoutChosen(lastStateRadioBtn, false, false)
                                }
                                TimeoutRadio {
                                    id: resetRadioBtn
                                    objectName: "resetRadioBtn"
                                    text: "Сбросить"
                                    onCheckedChanged: popUpItem.timeoutChosen(resetRadioBtn, true, false)
                                }
                                TimeoutRadio {
                                    id: activeRadioBtn
                                    objectName: "activeRadioBtn"
                                    text: "Активный"
                                    onCheckedChanged: popUpItem.timeoutChosen(activeRadioBtn, false, true)
                                }
                            }
                        }
                    }
                }
            }
        }
    }

    component TimeoutRadio: MyRadioButton {
        width: parent.width
        height: 50 * scaleX
        enabled: false
        font.pixelSize: 20 * scaleX
    }
}
