import QtQuick 2.15
import OKIRO 1.0
import "CanPages.js" as CanPages

// The eight CAN messages a device sends: whether each is sent, its
// identifier, its data length and its rate, and the way to its data items.
// The page has no settings panel: Back always leaves it.
CanMessagesPage {
    id: canOutputMessagesDialog
    objectName: "canOutputMessagesDialog"

    isSentMessages: true
    testsIdsOnLoad: true
    property alias ratesModel: ratesModel

    dialogTitle.text: "Настройка передачи Can пакетов"

    function updateAll() {
        rebuildMessages()
    }

    // The user's choice of identifier type on a row. Not sending puts back
    // the message's defaults, which announce nothing: the row shows them
    // itself.
    function chooseIdType(messageRow, typeIndex) {
        var row = messageRow.rowIndex
        var message = messages[row]
        markChanged()
        CanPages.setIdType(message, typeIndex, row)
        messageRow.idControls.showId(message.canId)
        if (typeIndex === CanPages.typeUnused)
            messageRow.loadFrame()
        else if (CanPages.repairFrameSize(message) && messageRow.frameSizeCombo)
            setGuarded(messageRow.frameSizeCombo, "currentIndex", 7)
        testSimilarIds()
    }

    ListModel {
        id: ratesModel
        objectName: "ratesModel"
        ListElement { text: "1 гц"; timeMs: 1000 }
        ListElement { text: "2 гц"; timeMs: 500 }
        ListElement { text: "5 гц"; timeMs: 200 }
        ListElement { text: "10 гц"; timeMs: 100 }
        ListElement { text: "20 гц"; timeMs: 50 }
        ListElement { text: "50 гц"; timeMs: 20 }
    }

    listOfMessages.delegate: CanListRow {
        id: messageRow

        property alias idControls: idControls
        // The size and rate boxes, made with the identifier's fields when
        // the message is first used (null until then).
        readonly property Item frameSizeCombo: frameBoxes.item ? frameBoxes.item.sizeBox : null
        readonly property Item frameRateCombo: frameBoxes.item ? frameBoxes.item.rateBox : null

        // The size and the rate as stored: a size outside 1..8 shows no
        // entry, a rate of no entry leaves the box on its first one; neither
        // writes. Boxes not made yet take them when they are made.
        function loadFrame() {
            var boxes = frameBoxes.item
            if (!boxes)
                return
            var message = canOutputMessagesDialog.messages[rowIndex]
            var size = message.frameSize
            canOutputMessagesDialog.setGuarded(boxes.sizeBox, "currentIndex", size >= 1 && size <= 8 ? size - 1 : -1)
            for (var r = 0; r < ratesModel.count; ++r) {
                if (ratesModel.get(r).timeMs === message.rateMillis) {
                    canOutputMessagesDialog.setGuarded(boxes.rateBox, "currentIndex", r)
                    return
                }
            }
            boxes.rateBox.enabled = true
        }

        rowIndex: index
        title: model.title
        firstX: 60 * AppStyle.pixelScale
        spacing: 20 * AppStyle.pixelScale
        configBtn.visible: idControls.isUsed
        onConfigClicked: settingsStackView.push(canOutputDataDialog, {
                                                    parentMessage: index,
                                                    customCanSettings: canOutputMessagesDialog.customCanSettings,
                                                    parentDev: canOutputMessagesDialog.parentDev
                                                })

        CanIdControls {
            id: idControls
            page: canOutputMessagesDialog
            rowIndex: index
            isHex: model.isHex
            typeWidth: 240 * AppStyle.pixelScale
            onTypeChosen: function (typeIndex) { canOutputMessagesDialog.chooseIdType(messageRow, typeIndex) }
        }

        Loader {
            id: frameBoxes
            objectName: "frameBoxes"
            active: idControls.controlsMade
            onLoaded: messageRow.loadFrame()
            sourceComponent: Row {
                property alias sizeBox: frameSizeCombo
                property alias rateBox: frameRateCombo

                height: messageRow.height
                spacing: messageRow.spacing

                MyComboBox {
                    id: frameSizeCombo
                    objectName: "frameSizeCombo"
                    anchors.verticalCenter: parent.verticalCenter
                    width: 145 * AppStyle.pixelScale
                    visible: idControls.isUsed
                    model: canOutputMessagesDialog.frameSizesModel
                    onCurrentIndexChanged: {
                        takeFocusOnChoice()
                        if (!canOutputMessagesDialog.inited || !enabled)
                            return
                        canOutputMessagesDialog.markChanged()
                        canOutputMessagesDialog.messages[messageRow.rowIndex].frameSize = currentIndex + 1
                    }
                }

                MyComboBox {
                    id: frameRateCombo
                    objectName: "frameRateCombo"
                    anchors.verticalCenter: parent.verticalCenter
                    width: 115 * AppStyle.pixelScale
                    visible: idControls.isUsed
                    model: ratesModel
                    onCurrentIndexChanged: {
                        takeFocusOnChoice()
                        if (!canOutputMessagesDialog.inited || !enabled)
                            return
                        canOutputMessagesDialog.markChanged()
                        canOutputMessagesDialog.messages[messageRow.rowIndex].rateMillis = ratesModel.get(currentIndex).timeMs
                    }
                }
            }
        }

        // The boxes, when made, take their values as they are made.
        Component.onCompleted: idControls.load()
    }
}
