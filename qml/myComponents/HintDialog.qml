import QtQuick 2.15
import QtQuick.Controls.Basic 2.15
import OKIRO 1.0

// A short series of explanatory pictures, one page at a time, with "Назад"
// and "Далее" ("Закрыть" on the last page). A page's picture is
// hintsPath + page number + hintsExt, so a hint set is only a numbered
// series of images. It opens itself once created; closing the last page
// emits onAccepted, Escape closes it without; either way it goes. It takes
// the keyboard as it opens: its forward button has it, so that Return and
// Space page on from the first hint, and keeps it from page to page.
Popup {
    id: popup
    objectName: "popup"

    property int currIndex: 1
    property int hintsCount: 0
    property string hintsPath: "qrc:/OKIRO/images/hints/gps_hints/gps_hint_"
    property string hintsExt: ".png"
    property string acceptBtnText: currIndex < hintsCount ? "Далее" : "Закрыть"
    property string acceptBtnColor: "#67AA43"

    // The names carry "on" at their front, as the program's other pop-ups:
    // callers connect to dialog.onAccepted. onCanceled is never emitted.
    signal onAccepted()
    signal onCanceled()

    anchors.centerIn: parent
    width: parent ? 0.9 * parent.width : 0
    height: isMobile ? (parent ? parent.height : 0) : mainScreenLoader.height
    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutsideParent

    function back() {
        if (currIndex > 1)
            currIndex = currIndex - 1
    }

    function forward() {
        if (currIndex < hintsCount) {
            currIndex = currIndex + 1
            return
        }
        popup.onAccepted()
        popup.close()
    }

    PopupFocusReturn { id: focusReturn; popup: popup }

    onOpened: okBtn.forceActiveFocus()

    onClosed: {
        focusReturn.handBack()
        popup.destroy()
    }
    Component.onCompleted: {
        focusReturn.note()
        open()
    }

    // The picture fits above the buttons, so that they cover nothing it
    // asks the user to look at.
    background: Item {
        Image {
            id: hintImage
            objectName: "hintImage"
            width: parent.width
            height: Math.max(0, popup.topPadding + okBtn.y - okBtn.height / 4)
            fillMode: Image.PreserveAspectFit
            source: popup.hintsCount !== 0 ? popup.hintsPath + popup.currIndex + popup.hintsExt : ""
        }
    }

    // Both buttons stand half their height above the content area's bottom,
    // a button's height either side of its centre ("Далее" alone: centred).
    MessageButton {
        id: backBtn
        objectName: "backBtn"
        text: "Назад"
        textHorizontalAlignment: Text.AlignHCenter
        color: popup.acceptBtnColor
        visible: popup.currIndex > 1
        anchors.right: parent.horizontalCenter
        anchors.rightMargin: height
        anchors.bottom: parent.bottom
        anchors.bottomMargin: height / 2
        // Back on the first page this button hides: the forward one takes
        // the keyboard it held.
        onClicked: {
            popup.back()
            if (!visible)
                okBtn.forceActiveFocus()
        }
    }

    MessageButton {
        id: okBtn
        objectName: "okBtn"
        text: popup.acceptBtnText
        textHorizontalAlignment: Text.AlignHCenter
        color: popup.acceptBtnColor
        x: popup.currIndex <= 1 ? popup.availableWidth / 2 - width / 2 : popup.availableWidth / 2 + height
        anchors.bottom: parent.bottom
        anchors.bottomMargin: height / 2
        onClicked: popup.forward()
    }
}
