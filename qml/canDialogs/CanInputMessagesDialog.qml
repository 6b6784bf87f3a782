import QtQuick 2.15
import OKIRO 1.0
import "CanPages.js" as CanPages

// The eight CAN messages a device listens for: whether each is used, its
// identifier, and in the settings panel its time-out, data length and
// whether it is one frame or a chain of frames told apart by an index held
// in one data byte under a mask. The CAN inputs and the dash's CAN sensors
// read these messages by their place in the list. A row's description is
// written when the row is made and again when the panel closes or a type
// changes, so that the row keeps showing what it showed while the panel is
// open.
CanMessagesPage {
    id: canInputMessagesDialog
    objectName: "canInputMessagesDialog"

    // The position list is being refilled: the position box writes nothing.
    property bool framePosLoading: false
    property alias framePosModel: framePosModel

    // Every row writes its description anew.
    signal refreshSignal()

    dialogTitle.text: "Настройка входных Can пакетов"
    // As wide as the panel's boxes, which are sized as a spin box is.
    settingsPopUp.width: 1.4 * 5 * AppStyle.spinboxHeight

    // A stored time-out the panel cannot show becomes 2 s; it is no edit.
    function updateAll() {
        rebuildMessages(function (i) {
            var message = messages[i]
            if (message.timeoutMillis < 100 || message.timeoutMillis > 60000)
                message.timeoutMillis = 2000
        })
    }

    function makeDescriptionText(t) {
        var message = messages[t]
        var text = ""
        if (message.frameSize >= 1 && message.frameSize <= 8)
            text += CanPages.described("РАЗМЕР", bt[message.frameSize - 1].toUpperCase()) + "<br>"
        text += CanPages.described("ТАЙМАУТ", (message.timeoutMillis / 1000).toFixed(1) + " СЕК") + "<br>"
        text += CanPages.described("ТИП", message.isFrameSet ? "ЦЕПОЧКА КАДРОВ" : "ОДИНОЧНЫЙ КАДР")
        return text
    }

    function customBackButtonAction() {
        refreshSignal()
        closeSettingsPopUp()
    }

    // The user's choice of identifier type on a row.
    function chooseIdType(idControls, typeIndex) {
        var row = idControls.rowIndex
        var message = messages[row]
        CanPages.setIdType(message, typeIndex, row)
        idControls.showId(message.canId)
        CanPages.repairFrameSize(message)
        refreshSignal()
        testSimilarIds()
        markChanged()
        console.log("onCurrentIndexChanged", typeIndex, message.isMessageEnabled, message.isIdExtended,
                    message.canId)
    }

    // The panel for message `row`; what it cannot show is mended and
    // counts as an edit.
    function openMessageSettings(row) {
        var controls = popUpContent.ensure()
        openSettingsPopUp(row, function () {
            var message = messages[row]
            controls.timeoutSpinBox.value = message.timeoutMillis
            var mask = customCanSettings.canInMessagesFrameIdMask[row]
            if (mask < 1 || mask > 0xFF) {
                storeMask(row, 0xFF)
                mask = 0xFF
                markChanged()
            }
            controls.hexMaskField.intValue = mask
            if (CanPages.repairFrameSize(message))
                markChanged()
            controls.frameSizeCombo.currentIndex = message.frameSize - 1
            refillFramePositions(controls.frameSizeCombo.currentIndex + 1)
            controls.frameTypeCombo.currentIndex = message.isFrameSet ? 1 : 0
        })
    }

    function storeMask(row, mask) {
        var masks = Array.from(customCanSettings.canInMessagesFrameIdMask)
        masks[row] = mask
        customCanSettings.canInMessagesFrameIdMask = masks
    }

    // One entry per data byte of the frame; the box shows the stored
    // position while it lies in the frame, else the first byte, and writes
    // neither.
    function refillFramePositions(count) {
        framePosLoading = true
        framePosModel.clear()
        for (var b = 0; b < count; ++b)
            framePosModel.append({ text: "байт #" + b })
        var stored = messages[settingsPopUp.currentItemIndex].frameIdPosition
        framePosLoading = false
        showFramePosition(stored < count ? stored : 0)
    }

    function showFramePosition(position) {
        framePosLoading = true
        popUpContent.ensure().frameIdPosCombo.currentIndex = position
        framePosLoading = false
    }

    // The panel's edits, each only once the panel holds the row's values.
    function currentMessage() {
        return messages[settingsPopUp.currentItemIndex]
    }

    ListModel { id: framePosModel; objectName: "framePosModel" }

    listOfMessages.delegate: CanListRow {
        id: messageRow

        rowIndex: index
        title: model.title
        firstX: 80 * AppStyle.pixelScale
        spacing: 25 * AppStyle.pixelScale
        dimmed: canInputMessagesDialog.isRowDimmed(index)
        configBtn.visible: idControls.isUsed
        descriptionShown: idControls.isUsed
        descriptionPixelSize: AppStyle.readableSize(AppStyle.basicFontSize * 0.8)
        onConfigClicked: canInputMessagesDialog.openMessageSettings(index)

        CanIdControls {
            id: idControls
            page: canInputMessagesDialog
            rowIndex: index
            isHex: model.isHex
            typeWidth: 260 * AppStyle.pixelScale
            onTypeChosen: function (typeIndex) { canInputMessagesDialog.chooseIdType(idControls, typeIndex) }
        }

        Connections {
            target: canInputMessagesDialog
            function onRefreshSignal() {
                messageRow.descriptionText = canInputMessagesDialog.makeDescriptionText(messageRow.rowIndex)
            }
        }

        Component.onCompleted: {
            idControls.load()
            messageRow.descriptionText = canInputMessagesDialog.makeDescriptionText(index)
        }
    }

    // The panel's controls: built in the background once the page's first
    // frame is drawn, or when the panel first opens.
    DeferredLoader {
        id: popUpContent
        objectName: "popUpContent"
        parent: canInputMessagesDialog.settingsPopUp
        anchors.fill: parent
        start: canInputMessagesDialog.firstFrameShown
        sourceComponent: MyFlickable {
            id: popUpFlickable
            objectName: "popUpFlickable"

            property alias timeoutSpinBox: timeoutSpinBox
            property alias frameSizeCombo: frameSizeCombo
            property alias frameTypeCombo: frameTypeCombo
            property alias frameIdPosCombo: frameIdPosCombo
            property alias hexMaskField: hexMaskField

            contentWidth: width
            contentHeight: popUpColumn.height
            clip: true

            Column {
                id: popUpColumn
                objectName: "popUpColumn"
                width: 0.8 * popUpFlickable.width
                anchors.horizontalCenter: parent.horizontalCenter
                topPadding: 30 * AppStyle.pixelScale
                bottomPadding: 30 * AppStyle.pixelScale
                spacing: 15 * AppStyle.pixelScale

                PopUpCaption { text: "Таймаут:" }

                MySpinBox {
                    id: timeoutSpinBox
                    objectName: "timeoutSpinBox"
                    minimumValue: 100
                    maximumValue: 60000
                    spinStepSize: 100
                    pseudoFloat: true
                    units: " сек"
                    onValueChanged: {
                        if (!canInputMessagesDialog.setupWindowInited)
                            return
                        canInputMessagesDialog.markChanged()
                        canInputMessagesDialog.currentMessage().timeoutMillis = value
                    }
                }

                PopUpCaption { text: "Размер кадра" }

                MyComboBox {
                    id: frameSizeCombo
                    objectName: "frameSizeCombo"
                    width: popUpColumn.width
                    enabled: true
                    model: canInputMessagesDialog.frameSizesModel
                    onCurrentIndexChanged: {
                        takeFocusOnChoice()
                        if (!canInputMessagesDialog.setupWindowInited)
                            return
                        canInputMessagesDialog.markChanged()
                        var message = canInputMessagesDialog.currentMessage()
                        message.frameSize = currentIndex + 1
                        canInputMessagesDialog.refillFramePositions(currentIndex + 1)
                        if (message.frameIdPosition > message.frameSize - 1) {
                            canInputMessagesDialog.showFramePosition(0)
                            message.frameIdPosition = 0
                        }
                    }
                }

                PopUpCaption { text: "Тип кадра" }

                MyComboBox {
                    id: frameTypeCombo
                    objectName: "frameTypeCombo"
                    width: popUpColumn.width
                    enabled: true
                    model: ListModel {
                        ListElement { text: "Одиночный кадр" }
                        ListElement { text: "Цепочка кадров" }
                    }
                    onCurrentIndexChanged: {
                        takeFocusOnChoice()
                        if (!canInputMessagesDialog.setupWindowInited)
                            return
                        canInputMessagesDialog.markChanged()
                        var message = canInputMessagesDialog.currentMessage()
                        message.isFrameSet = currentIndex === 1
                        if (currentIndex === 0) {
                            message.frameIdPosition = 0
                            canInputMessagesDialog.showFramePosition(0)
                        }
                    }
                }

                PopUpCaption { text: "Позиция индекса кадра" }

                MyComboBox {
                    id: frameIdPosCombo
                    objectName: "frameIdPosCombo"
                    width: popUpColumn.width
                    enabled: frameTypeCombo.currentIndex === 1
                    model: framePosModel
                    onCurrentIndexChanged: {
                        takeFocusOnChoice()
                        if (!canInputMessagesDialog.setupWindowInited || canInputMessagesDialog.framePosLoading
                                || !enabled)
                            return
                        canInputMessagesDialog.markChanged()
                        canInputMessagesDialog.currentMessage().frameIdPosition = currentIndex
                    }
                }

                PopUpCaption { id: frameMaskCaption; text: "Маска индекса кадра" }

                HexTextField {
                    id: hexMaskField
                    objectName: "hexMaskField"
                    fieldLabel: frameMaskCaption.text
                    width: popUpColumn.width
                    intFrom: 1
                    intTo: 0xFF
                    placeholderText: "HEX"
                    enabled: canInputMessagesDialog.setupWindowInited && frameIdPosCombo.enabled
                    onIntValueChanged: {
                        if (!enabled || intValue > 0xFF)
                            return
                        canInputMessagesDialog.markChanged()
                        canInputMessagesDialog.storeMask(canInputMessagesDialog.settingsPopUp.currentItemIndex, intValue)
                    }
                }
            }
        }
    }

    // A caption as wide as the panel's column, which keeps clear of the
    // scroll bar: a long one ("Позиция индекса кадра" on a small window)
    // goes on to a second line rather than under the bar.
    component PopUpCaption: BasicLabel {
        width: parent.width
        font.pixelSize: 22 * AppStyle.pixelScale
        wrapMode: Text.Wrap
    }
}
