import QtQuick 2.15
import OKIRO 1.0
import "CanPages.js" as CanPages

// What the received-messages and the sent-messages pages share on top of
// the CAN page: the eight messages as rows (`messagesModel`, roles `title`
// and `isHex`, shown by `listOfMessages`, whose delegate the page gives),
// the identifier types, the frame-size texts, the duplicate-identifier
// marks and the per-row identifier display preference of the device.
CanPage {
    id: canMessagesPage

    // The sent messages instead of the received ones.
    property bool isSentMessages: false
    // The sent-messages page also tests the identifiers as each row's
    // fields first take them.
    property bool testsIdsOnLoad: false
    readonly property var messages: isSentMessages ? customCanSettings.canOutMessages
                                                   : customCanSettings.canInMessages
    readonly property string idFormatKey: CanPages.idFormatKey(OkiroEnums, parentDev, isSentMessages)
    property var bt: ["1 байт", "2 байта", "3 байта", "4 байта", "5 байт", "6 байт", "7 байт", "8 байт"]
    // Per message: used, and its identifier is another used message's too.
    property var similarIds: [false, false, false, false, false, false, false, false]

    property alias messagesModel: messagesModel
    property alias canIdModesModel: canIdModesModel
    // The texts of `bt` for the frame-size combo boxes.
    property alias frameSizesModel: frameSizesModel
    property alias listOfMessages: listOfMessages

    function testSimilarIds() {
        similarIds = CanPages.similarIds(messages)
        if (!isSentMessages)
            console.log("similarIds", JSON.stringify(similarIds))
    }

    // The page's rebuild: the preference list repaired, the marks tested,
    // then one row per message; beforeRow(i), when given, runs for message
    // i before its row is appended.
    function rebuildMessages(beforeRow) {
        if (frameSizesModel.count === 0)
            bt.forEach(function (text) { frameSizesModel.append({ text: text }) })
        CanPages.repairedIdFormats(AppSettings, idFormatKey)
        testSimilarIds()
        rebuildRows(messagesModel, messages.length, function (i) {
            if (beforeRow)
                beforeRow(i)
            return { title: "#" + (i + 1), isHex: CanPages.isHexAt(AppSettings, idFormatKey, i) }
        })
    }

    ListModel { id: messagesModel; objectName: "messagesModel" }
    ListModel { id: frameSizesModel; objectName: "frameSizesModel" }

    ListModel {
        id: canIdModesModel
        objectName: "canIdModesModel"
        ListElement { text: "не используется" }
        ListElement { text: "Standart ID ->" }
        ListElement { text: "Extended ID ->" }
    }

    ListView {
        id: listOfMessages
        objectName: "listOfMessages"
        anchors.fill: parent
        clip: true
        // Far beyond eight rows: every row exists once the page's first
        // frame is drawn (those out of view are built after it).
        cacheBuffer: canMessagesPage.firstFrameCacheBuffer(50 * AppStyle.basicRowHeight)
        displayMarginEnd: canMessagesPage.firstFrameMarginEnd(height)
        interactive: !canMessagesPage.settingsPopUp.isActive
        model: messagesModel
    }
}
