import QtQuick 2.15
import QtQuick.Window 2.15
import OKIRO 1.0

// What the CAN digital and analog inputs pages share on top of the CAN page:
// one row per input (`inputsModel`, role `title`, shown by `listOfMessages`,
// whose delegate, a CanInputRow, the page gives), the choice of the enabled
// received messages (`canInputMessagesModel`, roles `text` and `idd`, built
// only by a rebuild), what naming an input and choosing its message write,
// and the panel, which opens only while there is a message to read.
//
// What a page gives:
// - `inputAt(i)`: input i of the block, read through `customCanSettings`
//   each time; `inputCount`: how many there are; `nameBytes`: the bytes of
//   UTF-8 an input's record keeps of its name.
// - `enablingDefaults(input)`: what an input gets besides the first
//   message when a name turns it on.
// - `popUpContent`: the panel's contents, a DeferredLoader whose item has
//   `load(input)`, which fills the controls from the input with their
//   guards closed (writes go to `inputAt(settingsPopUp.currentItemIndex)`). It is built in the background once the page's first frame is
//   drawn (`firstFrameShown`), or when the panel first opens.
CanPage {
    id: canInputsPage

    property int inputCount: 0
    property int nameBytes: -1
    property var popUpContent: null

    property alias inputsModel: inputsModel
    property alias canInputMessagesModel: canInputMessagesModel
    property alias listOfMessages: listOfMessages

    readonly property string noMessageText: "Нужен хотя бы один настроенный CAN входящий пакет"

    function inputAt(i) {
        return null
    }

    function enablingDefaults(input) {}

    function updateAll() {
        rebuildRows(inputsModel, inputCount, function (i) { return { title: "#" + (i + 1) } }, function () {
            canInputMessagesModel.clear()
            var messages = customCanSettings.canInMessages
            for (var m = 0; m < messages.length; ++m) {
                if (messages[m].isMessageEnabled)
                    canInputMessagesModel.append({ text: messages[m].getCanIdStr(), idd: m })
            }
        })
    }

    // The entry of the choice list that offers received message
    // `messageIndex`, or -1.
    function choiceOf(messageIndex) {
        for (var c = 0; c < canInputMessagesModel.count; ++c) {
            if (canInputMessagesModel.get(c).idd === messageIndex)
                return c
        }
        return -1
    }

    // The received message input `input` reads, or null when its index
    // names none (the stored field holds up to 15).
    function messageOf(input) {
        var messages = customCanSettings.canInMessages
        return input.canInMessageIndex < messages.length ? messages[input.canInMessageIndex] : null
    }

    function readsFrameChain(input) {
        var message = messageOf(input)
        return message !== null && message.isFrameSet
    }

    // The user's text in the name field of row `row`: the trimmed name is
    // stored and the input is in use exactly while it is not empty. A name
    // that turns the input on also gives it the first message of the choice
    // (0 without one) and the page's defaults; true then.
    function nameEdited(row, text) {
        markChanged()
        var input = inputAt(row)
        var name = text.trim()
        var wasEnabled = input.isInputEnabled
        input.inputName = name
        input.isInputEnabled = name !== ""
        if (wasEnabled || !input.isInputEnabled)
            return false
        input.canInMessageIndex = canInputMessagesModel.count > 0 ? canInputMessagesModel.get(0).idd : 0
        enablingDefaults(input)
        return true
    }

    // The user's choice `choice` of a message for row `row`.
    function messageChosen(row, choice) {
        markChanged()
        var idd = canInputMessagesModel.get(choice).idd
        inputAt(row).canInMessageIndex = idd < customCanSettings.canInMessages.length ? idd : 0
    }

    // The panel for row `row`, or, while no received message is in use, the
    // message that says so (which the kernel's hideBusy leaves open).
    function openInputSettings(row) {
        if (canInputMessagesModel.count === 0) {
            openDialog("qrc:/OKIRO/qml/dialogs/InfoDialog.qml",
                       { infoMessageText: noMessageText, busyTimeout: 20000, ignoreHideBusy: true })
            return
        }
        var controls = popUpContent.ensure()
        openSettingsPopUp(row, function (r) { controls.load(inputAt(r)) })
    }

    ListModel { id: inputsModel; objectName: "inputsModel" }
    ListModel { id: canInputMessagesModel; objectName: "canInputMessagesModel" }

    ListView {
        id: listOfMessages
        objectName: "listOfMessages"
        anchors.fill: parent
        clip: true
        // Far beyond the rows of a page: every row exists once the page's
        // first frame is drawn (those out of view are built after it).
        cacheBuffer: canInputsPage.firstFrameCacheBuffer(50 * AppStyle.basicRowHeight)
        displayMarginEnd: canInputsPage.firstFrameMarginEnd(height)
        // While the panel is open the list stands still; clicks beside the
        // panel go to the panel's own area, and the keys to the panel.
        interactive: !canInputsPage.settingsPopUp.isActive
        model: inputsModel
    }
}
