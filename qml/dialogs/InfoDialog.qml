import QtQuick 2.15
import OKIRO 1.0

// The program's message dialog in its three forms: a message (text and
// "Ok"), the busy display (no text, only the frame's spinner) and the offer
// of a newer program version (text and "Скачать", which downloads the
// installer and shows its progress). Created on demand over the whole
// window, it lies on the window's pop-up layer above every page, pop-up and
// message opened before it, and holds the keyboard; several may be open at
// once. It closes by its time-out, by the kernel's hideBusy unless told to
// ignore it, by killAllInfoMessageDialogs, and, the kernel's message that
// the link is not up, as the link comes up (a question of the device it
// connected to may open next, which it must not lie over); a busy one lowers
// the window's isBusyOnScreen when it goes, so that the next busy request
// opens a new one.
BasicDialog {
    id: infoDialog
    objectName: "infoDialog"

    // Empty: the busy display.
    property string infoMessageText: ""
    // Above 0: closes itself that many milliseconds after it opened.
    property int busyTimeout: 0
    property bool ignoreHideBusy: false
    // Set: the program-version offer, whose "Скачать" downloads from here.
    property string url: ""
    property bool isAllUppercase: true
    // From this character of the text on (a file's path) it is shown as
    // written, also when the rest is in capitals; -1: nowhere.
    property int keepCaseFrom: -1
    // The names and paths inside the text that are shown as written.
    property var keepCaseOf: []

    readonly property bool isBusy: infoMessageText === ""
    // A long text starts from a smaller font.
    readonly property int longTextLength: 500

    // The kernel's hideBusy, passed on by a connection.
    signal hide()

    Connections {
        target: infoDialog.infoMessageText === oKiroKernel.offlineHint ? oKiroKernel : null
        function onOKiroStatusChangedSignal() {
            if (oKiroKernel.oKiroStatus === 1)
                infoDialog.destroyBasicDialog()
        }
    }

    z: 999
    fullScreen: false
    showDialogButtons: false
    showWithAnimation: false
    isModal: true
    onPopupLayer: true
    isLoading: isBusy
    backgroundItem.color: "transparent"

    // Follows the download before it is asked for: a download that cannot
    // start ends at once.
    function startDownload() {
        isLoading = true
        ignoreHideBusy = true
        followWork(OkiroEnums.ProgramDownloadWork)
        oKiroKernel.downloadClientUpdate(url)
    }

    onHide: {
        if (!ignoreHideBusy)
            destroyBasicDialog()
    }

    // Runs after the frame's own handler: near the end of a download the
    // kernel's hideBusy may close the dialog again.
    onProgressMove: function (progress) {
        if (progress > 90 && isLoading)
            ignoreHideBusy = false
    }

    // Where no button has the keyboard (the offer), the frame's keys scroll.
    Keys.onPressed: function (event) { messageBody.scrollKey(event) }

    Component.onCompleted: {
        oKiroKernel.hideBusy.connect(hide)
        oKiroKernel.killAllInfoMessageDialogs.connect(destroyBasicDialog)
        if (!isBusy && url === "")
            okButton.forceActiveFocus()
        if (busyTimeout > 0)
            hideTimer.start()
    }
    Component.onDestruction: {
        oKiroKernel.hideBusy.disconnect(hide)
        oKiroKernel.killAllInfoMessageDialogs.disconnect(destroyBasicDialog)
        if (isBusy)
            oKiro.isBusyOnScreen = false
    }

    Timer {
        id: hideTimer
        objectName: "hideTimer"
        interval: infoDialog.busyTimeout
        onTriggered: infoDialog.destroyBasicDialog()
    }

    // Between the body's top and the button, centred, the whole text: in
    // a smaller type, and scrolled where even the smallest does not hold it.
    // Its sides keep clear of the close icon in the frame's corner, where
    // the icon reaches over the body beside the text.
    MessageText {
        id: messageBody
        readonly property real margin: 50 * scaleX
        readonly property Item corner: infoDialog.cornerCloseIcon
        readonly property Item body: infoDialog.backgroundItem
        readonly property bool cornerBeside: corner.visible && corner.y + corner.height > body.y + margin
        readonly property real sideMargin: Math.max(margin, cornerBeside ? body.x + body.width - corner.x + 10 * scaleX
                                                                         : 0)
        parent: infoDialog.backgroundItem
        x: sideMargin
        width: Math.max(0, parent.width - 2 * sideMargin)
        maxHeight: okButton.y - 2 * margin
        y: margin + (maxHeight - height) / 2
        visible: !infoDialog.isBusy
        textName: "titleText"
        text: infoDialog.infoMessageText
        capitals: infoDialog.isAllUppercase
        keepCaseFrom: infoDialog.keepCaseFrom
        keepCaseOf: infoDialog.keepCaseOf
        preferredSize: Math.floor(parent.width / 15
                                  / (infoDialog.infoMessageText.length > infoDialog.longTextLength ? 3.3 : 2.5))
    }

    MessageButton {
        id: okButton
        objectName: "okButton"
        parent: infoDialog.backgroundItem
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: height / 3
        visible: !infoDialog.isBusy && infoDialog.url === ""
        text: "Ok"
        color: "#999"
        scrolledText: messageBody
        onClicked: infoDialog.destroyBasicDialog()
        Keys.onReturnPressed: function (event) {
            event.accepted = true
            infoDialog.destroyBasicDialog()
        }
        Keys.onEnterPressed: function (event) {
            event.accepted = true
            infoDialog.destroyBasicDialog()
        }
    }

    MessageButton {
        id: downloadButtons
        objectName: "downloadButtons"
        parent: infoDialog.backgroundItem
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: height / 3
        visible: !infoDialog.isBusy && infoDialog.url !== ""
        text: "Скачать"
        color: "#67AA43"
        scrolledText: messageBody
        onClicked: infoDialog.startDownload()
    }
}
