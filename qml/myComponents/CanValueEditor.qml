import QtQuick 2.15
import OKIRO 1.0
import "RefusedFields.js" as RefusedFields

// The editor of one CAN analog input: where its value lies in a received
// message (byte, size and signedness, byte order, frame index), how it is
// converted (mask, multiplier, divider, offset) and what it takes when its
// message times out, under a picture of the message's bytes. Every control
// writes its field into the input at once and raises the block's change
// flag; `load` fills the controls first, while `isInited` is false, so that
// loading writes nothing but the repairs it names.
//
// Set by the page:
// - `block` (a custom-CAN block) and `inputIndex`: the input edited is
//   `block.canAnalogInputs[inputIndex]`, read anew at every write (a reload
//   of the settings refills the same objects in place).
// - `isInited`: false while the page loads the editor (`load(input)`), true
//   once it may write.
// - `frameIdMax`: the largest frame index the box offers; a stored index
//   above 60 becomes 0 on loading either way, with the flag.
// - `storesByteRepair`: a stored byte offset outside the range of its size
//   and byte order is written as the range's lowest byte with the flag
//   (true), or only shown as it (false).
// Items declared inside the editor go into `groups`, the area of the three
// groups (`third`, `groupWidth`, `titleGap`, `controlHeight` size them;
// `timeoutGroup` and `conversionGroup` place them).
Item {
    id: canEditor

    property var block: null
    property int inputIndex: 0
    property bool isInited: false
    property int frameIdMax: 60
    property bool storesByteRepair: true

    default property alias extraGroups: groups.data
    property alias groups: groups
    property alias timeoutGroup: lastStateGroup
    property alias conversionGroup: conversionGroup
    // The size list: rows of `text`, `isSize16Bit` and `signed`.
    property alias dataSizeModel: dataSizeModel

    // The byte offsets the value may start at: both bytes of a 16-bit value
    // lie inside the frame, one byte less at the end (low byte first) or at
    // the start (high byte first).
    readonly property var offsetRange: !swapBytesCombo.enabled ? { from: 0, to: 7 }
                                       : swapBytesCombo.currentIndex === 1 ? { from: 1, to: 7 } : { from: 0, to: 6 }

    function editedInput() {
        return block.canAnalogInputs[inputIndex]
    }

    function markChanged() {
        block.hasChanges = true
    }

    // The value on time-out is entered and shown unsigned (0 to 65534) and
    // held in the input's signed 16 bits: 40000 is kept as its bits, which
    // read back as 40000.
    function timeoutValueShown(stored) {
        return stored & 0xFFFF
    }
    function timeoutValueStored(typed) {
        return typed > 0x7FFF ? typed - 0x10000 : typed
    }

    // The controls take `input`, in this order; the repairs of the mask
    // raise no change flag, the others do. The frame index box is enabled
    // only for an input of an existing chain of frames.
    function load(input) {
        var fullMask = input.isSize16Bit ? 0xFFFF : 0xFF
        if (input.dataMask === 0)
            input.dataMask = fullMask
        console.log("dataMask", input.dataMask)

        hexMaskField.intTo = fullMask
        hexMaskField.intValue = input.dataMask
        hexMaskField.enabled = !input.isSignedValue
        // A signed value is always taken whole.
        if (input.isSignedValue) {
            hexMaskField.intValue = fullMask
            input.dataMask = fullMask
        }

        forceValueIntField.intValue = timeoutValueShown(input.dataValueOnTimeout)

        for (var size = 0; size < dataSizeModel.count; ++size) {
            var row = dataSizeModel.get(size)
            if (row.isSize16Bit === input.isSize16Bit && row.signed === input.isSignedValue)
                dataSizeCombo.currentIndex = size
        }

        swapBytesCombo.enabled = input.isSize16Bit
        swapBytesCombo.currentIndex = input.isSize16Bit && input.isSwapBytes ? 1 : 0
        console.log("swapBytesCombo.currentIndex", swapBytesCombo.currentIndex)

        // The range follows the byte order just set.
        var byteIndex = input.dataByteIndex
        if (byteIndex >= byteOffsetSpinBox.minimumValue && byteIndex <= byteOffsetSpinBox.maximumValue) {
            byteOffsetSpinBox.value = byteIndex
        } else if (storesByteRepair) {
            byteOffsetSpinBox.value = byteOffsetSpinBox.minimumValue
            input.dataByteIndex = byteOffsetSpinBox.minimumValue
            markChanged()
        } else {
            // Pulled up to the range's lowest by the box itself.
            byteOffsetSpinBox.value = byteIndex <= byteOffsetSpinBox.maximumValue ? byteIndex : 0
        }
        console.log("byteOffsetSpinBox.value", byteOffsetSpinBox.value)

        forceStateRadioBtn.checked = input.isSetValueOnTimeout
        lastStateRadioBtn.checked = !input.isSetValueOnTimeout

        if (input.dataValueMultiplier === 0) {
            input.dataValueMultiplier = 1
            markChanged()
        }
        if (input.dataValueDivider === 0) {
            input.dataValueDivider = 1
            markChanged()
        }
        multiplierField.intValue = input.dataValueMultiplier
        dividerField.intValue = input.dataValueDivider
        offsetField.intValue = input.dataValueOffset
        multiplierField.enabled = true
        dividerField.enabled = true
        offsetField.enabled = true

        // An index above 60 is none the device reads (the record keeps six
        // bits of it).
        frameIdSpinBox.enabled = false
        if (input.frameId > 60) {
            input.frameId = 0
            markChanged()
        }
        frameIdSpinBox.value = input.frameId
        var messages = block.canInMessages
        var message = input.canInMessageIndex < messages.length ? messages[input.canInMessageIndex] : null
        frameIdSpinBox.enabled = message !== null && message.isFrameSet
    }

    // A size chosen by the user: the full mask of the size, low byte first;
    // the offset range follows, and an offset it moves is written.
    function sizeChosen() {
        if (!isInited || dataSizeCombo.currentIndex < 0)
            return
        var row = dataSizeModel.get(dataSizeCombo.currentIndex)
        dataSizeCombo.takeFocusOnChoice()
        markChanged()
        var input = editedInput()
        input.isSize16Bit = row.isSize16Bit
        input.isSignedValue = row.signed
        var fullMask = row.isSize16Bit ? 0xFFFF : 0xFF
        // Disabled, the field writes nothing itself.
        hexMaskField.enabled = false
        hexMaskField.intTo = fullMask
        hexMaskField.intValue = fullMask
        input.dataMask = fullMask
        hexMaskField.enabled = !row.signed
        input.isSetupByMask = false
        input.isSwapBytes = false
        // The order goes back to low byte first before the range widens to
        // the whole frame.
        swapBytesCombo.currentIndex = 0
        swapBytesCombo.enabled = row.isSize16Bit
    }

    ListModel {
        id: dataSizeModel
        objectName: "dataSizeModel"
        ListElement { text: "8bit(unsigned)"; isSize16Bit: false; signed: false }
        ListElement { text: "8bit(signed)"; isSize16Bit: false; signed: true }
        ListElement { text: "16bit(unsigned)"; isSize16Bit: true; signed: false }
        ListElement { text: "16bit(signed)"; isSize16Bit: true; signed: true }
    }
    ListModel {
        id: byteOrderModel
        ListElement { text: "младший байт первый(LS first)" }
        ListElement { text: "поменять местами(MS first, старший байт первый)" }
    }

    Column {
        anchors.fill: parent
        topPadding: 10 * AppStyle.pixelScale
        spacing: 5 * AppStyle.pixelScale

        CanBytePicture {
            id: linkg4Hint
            objectName: "linkg4Hint"
            width: parent.width * 0.8
            anchors.horizontalCenter: parent.horizontalCenter
            byteOffset: byteOffsetSpinBox.value
            is16Bit: hexMaskField.intTo === 0xFFFF
            isSwapped: swapBytesCombo.currentIndex === 1
            mask: hexMaskField.intValue
        }

        // Scrolls where a phone's screen is too low for the groups.
        MyFlickable {
            id: lowerArea
            objectName: "lowerArea"
            width: parent.width
            height: canEditor.height - y
            contentWidth: width
            contentHeight: Math.max(height, groups.height)
            interactive: groups.height > height
            clip: true
            scrollbar.visible: interactive

            Item {
                id: groups

                readonly property real third: width / 3
                readonly property real groupWidth: 0.8 * third
                readonly property real titleGap: AppStyle.basicFontSize + 12 * AppStyle.pixelScale
                readonly property real controlHeight: 50 * AppStyle.pixelScale
                readonly property real controlWidth: 250 * AppStyle.pixelScale

                width: lowerArea.width
                height: conversionGroup.y + conversionGroup.height + 10 * AppStyle.pixelScale

                // ---- where the value lies ----

                BasicLabel {
                    id: tpLbl1
                    objectName: "tpLbl1"
                    x: sourceGroup.x
                    anchors.bottom: sourceGroup.top
                    anchors.bottomMargin: 4 * AppStyle.pixelScale
                    color: "#1a1a1a"
                    text: "CAN источник"
                }
                MyGroup {
                    id: sourceGroup
                    objectName: "sourceGroup"
                    x: 0.16 * groups.third
                    y: conversionGroup.y
                    width: groups.groupWidth
                    height: conversionGroup.height

                    Column {
                        id: sourceColumn
                        anchors.centerIn: parent
                        spacing: 20 * AppStyle.pixelScale

                        BasicLabel {
                            objectName: "byteLabel"
                            width: groups.controlWidth
                            height: groups.controlHeight
                            horizontalAlignment: Text.AlignHCenter
                            font.pixelSize: 22 * AppStyle.pixelScale
                            text: dataSizeCombo.currentIndex < 2 ? "Байт" : "Младший байт"
                        }
                        MySpinBox {
                            id: byteOffsetSpinBox
                            objectName: "byteOffsetSpinBox"
                            height: groups.controlHeight
                            width: groups.controlWidth
                            uppercase: false
                            units: "Байт"
                            spinStepSize: 1
                            minimumValue: canEditor.offsetRange.from
                            maximumValue: canEditor.offsetRange.to
                            value: 0
                            // A move that a new range forces is written too.
                            onValueChanged: {
                                if (!canEditor.isInited)
                                    return
                                canEditor.markChanged()
                                canEditor.editedInput().dataByteIndex = value
                                console.log("changed")
                            }
                        }
                        MyComboBox {
                            id: dataSizeCombo
                            objectName: "dataSizeCombo"
                            width: groups.controlWidth
                            height: groups.controlHeight
                            enabled: true
                            model: dataSizeModel
                            onCurrentIndexChanged: canEditor.sizeChosen()
                        }
                        MyComboBox {
                            id: swapBytesCombo
                            objectName: "swapBytesCombo"
                            width: groups.controlWidth
                            height: groups.controlHeight
                            model: byteOrderModel
                            onCurrentIndexChanged: {
                                if (!canEditor.isInited || currentIndex < 0)
                                    return
                                takeFocusOnChoice()
                                canEditor.markChanged()
                                canEditor.editedInput().isSwapBytes = currentIndex === 1
                            }
                        }
                        BasicLabel {
                            objectName: "frameIdLabel"
                            width: groups.controlWidth
                            height: groups.controlHeight
                            horizontalAlignment: Text.AlignHCenter
                            font.pixelSize: 22 * AppStyle.pixelScale
                            text: "Индекс в цепочке:"
                        }
                        MySpinBox {
                            id: frameIdSpinBox
                            objectName: "frameIdSpinBox"
                            height: groups.controlHeight
                            width: groups.controlWidth
                            enabled: false
                            uppercase: false
                            spinStepSize: 1
                            minimumValue: 0
                            maximumValue: canEditor.frameIdMax
                            value: 0
                            // Loaded while disabled; enabled only on a chain of frames.
                            onValueChanged: {
                                if (!enabled)
                                    return
                                canEditor.markChanged()
                                canEditor.editedInput().frameId = value
                            }
                        }
                    }
                }

                // ---- how it is converted ----

                BasicLabel {
                    id: tpLbl2
                    objectName: "tpLbl2"
                    x: conversionGroup.x
                    anchors.bottom: conversionGroup.top
                    anchors.bottomMargin: 4 * AppStyle.pixelScale
                    color: "#1a1a1a"
                    text: "Конвертация данных"
                }
                MyGroup {
                    id: conversionGroup
                    objectName: "conversionGroup"
                    x: groups.third + 0.1 * groups.third
                    y: groups.titleGap + 10 * AppStyle.pixelScale
                    width: groups.groupWidth
                    height: Math.max(conversionColumn.implicitHeight, sourceColumn.implicitHeight)
                            + topPadding + bottomPadding

                    Column {
                        id: conversionColumn
                        anchors.centerIn: parent
                        spacing: 12 * AppStyle.pixelScale

                        BasicLabel {
                            id: maskLabel
                            width: groups.controlWidth
                            text: "1.Маска"
                        }
                        HexTextField {
                            id: hexMaskField
                            objectName: "hexMaskField"
                            fieldLabel: maskLabel.text
                            width: groups.controlWidth
                            height: groups.controlHeight
                            placeholderText: "HEX"
                            intFrom: 1
                            intTo: 0xFF
                            // Follows each keystroke; a mask of 0 is
                            // taken although the border is red.
                            onIntValueChanged: {
                                if (!canEditor.isInited || intValue > intTo || !enabled)
                                    return
                                canEditor.markChanged()
                                var input = canEditor.editedInput()
                                input.dataMask = intValue
                                input.isSetupByMask = intValue !== intTo
                            }
                        }
                        BasicLabel {
                            id: multiplierLabel
                            width: groups.controlWidth
                            text: "2.Множитель"
                        }
                        IntTextField {
                            id: multiplierField
                            objectName: "multiplierField"
                            fieldLabel: multiplierLabel.text
                            width: groups.controlWidth
                            height: groups.controlHeight
                            placeholderText: "множитель"
                            intFrom: -32768
                            intTo: 0x7FFF
                            // Never 0: a typed 0 is refused and holds the
                            // page's save and apply back until mended or left.
                            refusalOf: RefusedFields.nonZero
                            onIntValueChanged: {
                                if (!canEditor.isInited)
                                    return
                                canEditor.markChanged()
                                canEditor.editedInput().dataValueMultiplier = intValue
                            }
                        }
                        BasicLabel {
                            id: dividerLabel
                            width: groups.controlWidth
                            text: "3.Делитель"
                        }
                        IntTextField {
                            id: dividerField
                            objectName: "dividerField"
                            fieldLabel: dividerLabel.text
                            width: groups.controlWidth
                            height: groups.controlHeight
                            placeholderText: "делитель"
                            intFrom: -32768
                            intTo: 0x7FFF
                            refusalOf: RefusedFields.nonZero
                            onIntValueChanged: {
                                if (!canEditor.isInited)
                                    return
                                canEditor.markChanged()
                                canEditor.editedInput().dataValueDivider = intValue
                            }
                        }
                        BasicLabel {
                            id: offsetLabel
                            width: groups.controlWidth
                            text: "4.Оффсет"
                        }
                        IntTextField {
                            id: offsetField
                            objectName: "offsetField"
                            fieldLabel: offsetLabel.text
                            width: groups.controlWidth
                            height: groups.controlHeight
                            placeholderText: "смещение"
                            intFrom: -32768
                            intTo: 0x7FFF
                            onIntValueChanged: {
                                if (!canEditor.isInited)
                                    return
                                canEditor.markChanged()
                                canEditor.editedInput().dataValueOffset = intValue
                            }
                        }
                    }
                }

                // ---- when the message stops ----

                BasicLabel {
                    id: tpLbl3
                    objectName: "tpLbl3"
                    x: lastStateGroup.x
                    anchors.bottom: lastStateGroup.top
                    anchors.bottomMargin: 4 * AppStyle.pixelScale
                    color: "#1a1a1a"
                    text: "при таймауте пакета"
                }
                MyGroup {
                    id: lastStateGroup
                    objectName: "lastStateGroup"
                    x: 2 * groups.third + 0.04 * groups.third
                    y: conversionGroup.y
                    width: groups.groupWidth
                    height: timeoutColumn.implicitHeight + topPadding + bottomPadding

                    Column {
                        id: timeoutColumn
                        width: parent.width
                        spacing: 10 * AppStyle.pixelScale

                        // Each writes its own choice whenever its
                        // check changes: on a switch the one left
                        // writes first, the one chosen last.
                        MyRadioButton {
                            id: lastStateRadioBtn
                            objectName: "lastStateRadioBtn"
                            width: parent.width
                            height: groups.controlHeight
                            // The size of the page's labels: the default
                            // runs past the group with this font.
                            font.pixelSize: AppStyle.basicFontSize
                            text: "Последнее состояние"
                            onCheckedChanged: {
                                if (!canEditor.isInited)
                                    return
                                canEditor.markChanged()
                                canEditor.editedInput().isSetValueOnTimeout = false
                            }
                        }
                        MyRadioButton {
                            id: forceStateRadioBtn
                            objectName: "forceStateRadioBtn"
                            width: parent.width
                            height: groups.controlHeight
                            // The size of the page's labels: the default
                            // runs past the group with this font.
                            font.pixelSize: AppStyle.basicFontSize
                            text: "установить значение:"
                            onCheckedChanged: {
                                if (!canEditor.isInited)
                                    return
                                canEditor.markChanged()
                                canEditor.editedInput().isSetValueOnTimeout = true
                            }
                        }
                        IntTextField {
                            id: forceValueIntField
                            objectName: "forceValueIntField"
                            fieldLabel: forceStateRadioBtn.text
                            width: parent.width
                            height: groups.controlHeight
                            intFrom: 0
                            // 65535 is not a value the devices can be given.
                            intTo: 0xFFFE
                            enabled: forceStateRadioBtn.checked
                            onIntValueChanged: {
                                if (!canEditor.isInited || intValue >= 0xFFFF)
                                    return
                                canEditor.markChanged()
                                canEditor.editedInput().dataValueOnTimeout = canEditor.timeoutValueStored(intValue)
                            }
                        }
                    }
                }
            }
        }
    }
}
