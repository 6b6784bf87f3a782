import QtQuick 2.15
import OKIRO 1.0

// A message with "Ok" (or "Скачать" for a program installer), or, with an
// empty text, a busy indicator. Placeholder until the full dialog is built:
// it already closes as the window relies on (the kernel's hideBusy unless
// ignoreHideBusy, killAllInfoMessageDialogs, its time-out) and a busy one
// lowers the window's isBusyOnScreen when it goes.
BasicDialog {
    id: infoDialog
    objectName: "infoDialog"

    // Empty: a busy indicator instead of a message.
    property string infoMessageText: ""
    // Above 0: closes itself after that many milliseconds.
    property int busyTimeout: 0
    property bool ignoreHideBusy: false
    // Set: "Скачать" downloads the program installer from here.
    property string url: ""
    property bool isAllUppercase: true

    readonly property bool isBusy: infoMessageText === ""

    z: 999
    isModal: true
    isLoading: isBusy
    destroyOnOverlayClick: false
    backgroundItemWidth: 800 * AppStyle.pixelScale
    backgroundItemHeight: 450 * AppStyle.pixelScale

    function hide() {
        if (!ignoreHideBusy)
            destroyBasicDialog()
    }

    function startDownload() {
        oKiroKernel.progressMoving.connect(progressMove)
        oKiroKernel.downloadClientUpdate(url)
    }

    // A download near its end may close with the kernel's hideBusy again.
    onProgressMove: function (progress) {
        if (progress > 90)
            ignoreHideBusy = false
    }

    Component.onCompleted: {
        dialogText.textFormat = Text.PlainText
        dialogText.font.capitalization = isAllUppercase ? Font.AllUppercase : Font.MixedCase
        dialogText.text = infoMessageText
        oKiroKernel.hideBusy.connect(hide)
        oKiroKernel.killAllInfoMessageDialogs.connect(destroyBasicDialog)
        if (busyTimeout > 0)
            closeTimer.start()
    }
    Component.onDestruction: {
        oKiroKernel.hideBusy.disconnect(hide)
        oKiroKernel.killAllInfoMessageDialogs.disconnect(destroyBasicDialog)
        oKiroKernel.progressMoving.disconnect(progressMove)
        if (isBusy)
            oKiro.isBusyOnScreen = false
    }

    Timer {
        id: closeTimer
        objectName: "closeTimer"
        interval: infoDialog.busyTimeout
        onTriggered: infoDialog.destroyBasicDialog()
    }

    BasicButton {
        id: okButton
        objectName: "okButton"
        parent: infoDialog.backgroundItem
        visible: !infoDialog.isBusy
        text: infoDialog.url === "" ? "Ok" : "Скачать"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: height / 2
        onClicked: {
            if (infoDialog.url === "")
                infoDialog.destroyBasicDialog()
            else
                infoDialog.startDownload()
        }
    }
}
