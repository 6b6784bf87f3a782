import QtQuick 2.15
import QtQuick.Controls.Basic 2.15
import OKIRO 1.0

// The one modal pop-up of the program: a message (OK), a question (OK and
// Cancel, optionally a close icon outside the top-right corner that leaves
// it unanswered) or a single input (a line of text, a whole or a decimal
// number within a range). Created under the main window with all its
// settings; it opens itself at once, reads what goes into its fields only
// then, and destroys itself when it is dismissed. Callers connect functions
// to onAccepted and onCanceled and read the result from the pop-up inside
// them.
Popup {
    id: popup
    objectName: "popup"

    property string dialogTitle: "Внимание!"
    property string dialogText: ""
    // The names and paths inside the text that show as written, while the
    // rest is in capitals.
    property var keepCaseOf: []
    property string acceptBtnText: "Ок"
    property string acceptBtnColor: "#67AA43"
    property string cancelBtnText: "Отмена"
    property string cancelBtnColor: "#67AA43"
    property int acceptBtnDelay: 0
    property bool isCancelBtnVisible: false
    property bool isExitBtnVisible: false
    property bool isTextInput: false
    // The longest text the text input takes (a track name's limit), and the
    // bytes of UTF-8 it is stored in (-1: none; MyTextField.maximumBytes).
    property int textMaxLength: 32767
    property int textMaxBytes: -1
    property bool isIntInput: false
    property bool isFloatInput: false
    property int intValue: 0
    property int intFrom: 0
    property int intTo: 10000
    property real floatValue: 0
    property real floatFrom: 0
    property real floatTo: 10000
    property int floatDec: 2
    // An item the pop-up leaves in sight (the field a message is about):
    // the pop-up stands above or below it, on the side with room for it,
    // else beside it, within the window; centred while there is none.
    property Item leavesInSight: null
    property real minWidth: (isIntInput || isFloatInput ? 500 : 400) * AppStyle.pixelScale
    property real calcWidth: cancelBtn.width + okBtn.width + 5 * 25 * AppStyle.pixelScale

    // The names carry "on" at their front: callers connect to
    // dialog.onAccepted and dialog.onCanceled.
    signal onAccepted()
    signal onCanceled()

    readonly property bool isInputMode: isTextInput || isIntInput || isFloatInput
    // OK and Enter take nothing while the entry is empty or refused: the
    // field would otherwise hand over the value it held before the edit,
    // which is not what the user sees.
    readonly property bool entryAccepted: isTextInput ? textInput.text.trim() !== ""
                                        : isIntInput ? intInput.acceptableInput
                                        : isFloatInput ? floatInput.acceptableInput
                                        : true
    // True from an opening with a delay until the delay has run out.
    property bool isWaiting: false

    x: placement().x
    y: placement().y
    modal: true
    focus: true
    // A press outside the parent cannot happen: the parent is the whole
    // window, so presses on the dimmed area leave the pop-up open.
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutsideParent

    width: isCancelBtnVisible ? Math.max(minWidth, calcWidth) : minWidth
    // The text shows whole above the buttons and inside the window (with
    // the corner icon above the pop-up): in a smaller type, then scrolled.
    readonly property bool showsText: !isTextInput && dialogText !== ""
    readonly property real edgeRoom: (isExitBtnVisible ? 60 : 10) * AppStyle.pixelScale
    readonly property real heightLimit: parent ? parent.height - 2 * edgeRoom : 0
    readonly property real belowText: (isIntInput || isFloatInput ? 75 * AppStyle.pixelScale + AppStyle.textInputHeight
                                                                   : 20 * AppStyle.pixelScale)
    readonly property real aroundText: buttonsRow.height + dialogTitleLbl.height + 35 * AppStyle.pixelScale + belowText
    height: showsText ? aroundText + messageBody.height
                      : buttonsRow.height + dialogTitleLbl.height
                        + (isInputMode ? 2 * AppStyle.textInputHeight : 0) + 45 * AppStyle.pixelScale

    // Where the pop-up stands in its parent (the window): in the middle, or
    // clear of `leavesInSight`, in the middle of the room on the side of it
    // that has more room and holds the pop-up (above or below first, then
    // left or right). Where no side holds it, it stands on the roomier
    // side above or below, against the window's edge, covering as little
    // of the item as the window lets it.
    function placement() {
        var area = parent
        if (area === null)
            return { x: 0, y: 0 }
        var fit = function (value, room) { return Math.max(0, Math.min(value, room)) }
        var middle = { x: (area.width - width) / 2, y: (area.height - height) / 2 }
        var item = leavesInSight
        if (item === null || !item.visible)
            return middle
        var box = item.mapToItem(area, 0, 0, item.width, item.height)
        var gap = 10 * AppStyle.pixelScale
        var above = box.y - gap
        var below = area.height - box.y - box.height - gap
        var left = box.x - gap
        var right = area.width - box.x - box.width - gap
        var abovePlace = { x: middle.x, y: (above - height) / 2 }
        var belowPlace = { x: middle.x, y: area.height - (below + height) / 2 }
        var leftPlace = { x: (left - width) / 2, y: middle.y }
        var rightPlace = { x: area.width - (right + width) / 2, y: middle.y }
        var sides = (above >= below ? [[above, height, abovePlace], [below, height, belowPlace]]
                                    : [[below, height, belowPlace], [above, height, abovePlace]])
                .concat(left >= right ? [[left, width, leftPlace], [right, width, rightPlace]]
                                      : [[right, width, rightPlace], [left, width, leftPlace]])
        for (var i = 0; i < sides.length; ++i) {
            if (sides[i][0] >= sides[i][1])
                return sides[i][2]
        }
        return above >= below ? { x: middle.x, y: fit(above - height, area.height - height) }
                              : { x: middle.x, y: fit(area.height - below, area.height - height) }
    }

    function canAcceptByEnter() {
        return popup.visible && okBtn.enabled && (isInputMode || !isCancelBtnVisible)
    }

    // A message with its one button takes Space as it takes Return, on the
    // press, wherever the keyboard is in it (in a field Space is a letter,
    // and a question waits for a button chosen).
    function isSpaceKey(event) {
        return event.key === Qt.Key_Space && event.modifiers === Qt.NoModifier
    }

    function tryAcceptBySpace(event) {
        if (isInputMode || isCancelBtnVisible)
            return
        event.accepted = true
        if (!event.isAutoRepeat && canAcceptByEnter())
            acceptClicked()
    }

    function tryAcceptByEnter(event) {
        if (!canAcceptByEnter())
            return
        event.accepted = true
        acceptClicked()
    }

    function acceptClicked() {
        if (isTextInput)
            dialogText = textInput.text.trim()
        intValue = intInput.intValue
        floatValue = floatInput.floatValue
        console.log("OK clicked")
        popup.onAccepted()
        popup.close()
    }

    function isEnterKey(event) {
        return event.key === Qt.Key_Return || event.key === Qt.Key_Enter
    }

    // A field never acts on Return by itself: the one rule decides, and a
    // refused key leaves the field and its focus as they were.
    function takeEnterFromField(event) {
        if (!isEnterKey(event))
            return
        tryAcceptByEnter(event)
        event.accepted = true
    }

    // Plain decimal notation of a range bound, without trailing zeros.
    function boundText(value) {
        var text = String(value)
        if (text.indexOf("e") < 0)
            return text
        return value.toFixed(20).replace(/\.?0+$/, "")
    }

    PopupFocusReturn { id: focusReturn; popup: popup }

    onClosed: {
        focusReturn.handBack()
        popup.destroy()
    }

    Component.onCompleted: {
        textInput.text = dialogText
        focusReturn.note()
        popup.open()
        if (acceptBtnDelay > 0) {
            isWaiting = true
            acceptBtnTimer.interval = acceptBtnDelay
            acceptBtnTimer.start()
        }
        intInput.intFrom = intFrom
        intInput.intTo = intTo
        intInput.intValue = intValue
        floatInput.floatFrom = floatFrom
        floatInput.floatTo = floatTo
        floatInput.floatValue = floatValue
        floatInput.floatDec = floatDec
        // The field shows its value with floatDec decimals and takes that
        // text over as its value, but only once it is complete, which the
        // fields on the background are not yet: an untouched value comes
        // back as shown.
        if (floatInput.acceptableInput)
            floatInput.floatValue = Number(floatInput.text)
        var field = isTextInput ? textInput : isIntInput ? intInput : isFloatInput ? floatInput : null
        if (field) {
            field.forceActiveFocus()
            field.selectAll()
        } else {
            dialogBackground.forceActiveFocus()
        }
    }

    Timer {
        id: acceptBtnTimer
        objectName: "acceptBtnTimer"
        repeat: false
        onTriggered: popup.isWaiting = false
    }

    background: Rectangle {
        id: dialogBackground
        objectName: "dialogBackground"
        color: "#222"
        radius: 30 * AppStyle.pixelScale
        border.width: 1
        border.color: "#555"

        Keys.onPressed: function (event) {
            if (popup.isEnterKey(event))
                popup.tryAcceptByEnter(event)
            else if (popup.isSpaceKey(event))
                popup.tryAcceptBySpace(event)
            else
                messageBody.scrollKey(event)
        }

        Item {
            id: cornerCloseIcon
            objectName: "cornerCloseIcon"
            z: 10
            x: parent.width
            y: -height
            width: 60 * AppStyle.pixelScale
            height: width
            visible: popup.isExitBtnVisible

            Rectangle {
                id: cornerClosePlate
                objectName: "cornerClosePlate"
                anchors.centerIn: parent
                width: 0.7 * parent.width
                height: width
                color: "#efefef"
                border.width: 1
                border.color: "darkGray"
                radius: 0.05 * width

                Image {
                    objectName: "cornerCloseImage"
                    anchors.centerIn: parent
                    source: "qrc:/OKIRO/images/icons/close.svg"
                    sourceSize.width: Math.floor(cornerClosePlate.width / 2.5)
                    sourceSize.height: Math.floor(cornerClosePlate.width / 2.5)
                }
            }

            // Leaves without an answer: no signal, no value.
            ClickArea {
                objectName: "cornerCloseArea"
                anchors.fill: parent
                onClicked: {
                    focusReturn.handBack()
                    popup.destroy()
                }
            }
        }

        BasicLabel {
            id: dialogTitleLbl
            objectName: "dialogTitleLbl"
            width: 0.9 * parent.width
            anchors.horizontalCenter: parent.horizontalCenter
            y: 30 * AppStyle.pixelScale
            text: popup.dialogTitle
            textFormat: Text.PlainText
            color: "white"
            font.pixelSize: AppStyle.basicTitleSize
            wrapMode: Text.WrapAtWordBoundaryOrAnywhere
            horizontalAlignment: Text.AlignHCenter
            leftPadding: 30 * AppStyle.pixelScale
            rightPadding: 30 * AppStyle.pixelScale
            bottomPadding: 30 * AppStyle.pixelScale
        }

        MyTextField {
            id: textInput
            objectName: "textInput"
            // Wide enough for a long name at the smallest readable size.
            width: 0.9 * parent.width
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.top: dialogTitleLbl.bottom
            anchors.topMargin: 20 * AppStyle.pixelScale
            visible: popup.isTextInput
            maximumLength: popup.textMaxLength
            maximumBytes: popup.textMaxBytes
            // A long name shows whole, smaller, rather than without its
            // first letters.
            fitsText: true
            Keys.onPressed: function (event) { popup.takeEnterFromField(event) }
        }

        Label {
            objectName: "lowerBoundLbl"
            height: AppStyle.textInputHeight
            anchors.top: intInput.top
            anchors.right: intInput.left
            anchors.rightMargin: 20 * AppStyle.pixelScale
            text: "от " + popup.boundText(popup.isIntInput ? popup.intFrom : popup.floatFrom)
            color: "white"
            opacity: 0.7
            font.pixelSize: height / 2
            verticalAlignment: Text.AlignVCenter
            visible: popup.isIntInput || popup.isFloatInput
        }

        Label {
            objectName: "upperBoundLbl"
            height: AppStyle.textInputHeight
            anchors.top: intInput.top
            anchors.left: intInput.right
            anchors.leftMargin: 20 * AppStyle.pixelScale
            text: "до " + popup.boundText(popup.isIntInput ? popup.intTo : popup.floatTo)
            color: "white"
            opacity: 0.7
            font.pixelSize: height / 2
            verticalAlignment: Text.AlignVCenter
            visible: popup.isIntInput || popup.isFloatInput
        }

        IntTextField {
            id: intInput
            objectName: "intInput"
            width: 200 * AppStyle.pixelScale
            height: AppStyle.textInputHeight
            anchors.horizontalCenter: parent.horizontalCenter
            // Under the text, which lies on the content.
            y: popup.dialogText === ""
               ? dialogTitleLbl.y + dialogTitleLbl.height + 10 * AppStyle.pixelScale
               : popup.topPadding + messageBody.y + messageBody.height + 50 * AppStyle.pixelScale
            enabled: true
            keepsRefusedText: true
            visible: popup.isIntInput
            Keys.onPressed: function (event) { popup.takeEnterFromField(event) }
        }

        FloatTextField {
            id: floatInput
            objectName: "floatInput"
            width: 200 * AppStyle.pixelScale
            height: AppStyle.textInputHeight
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.top: intInput.top
            floatDec: 2
            enabled: true
            keepsRefusedText: true
            visible: popup.isFloatInput
            Keys.onPressed: function (event) { popup.takeEnterFromField(event) }
        }
    }

    contentItem: Item {
        // Return and Enter press the button the keyboard is on, as Space
        // does: the user sees which one. Elsewhere they follow the rule
        // above.
        Keys.onPressed: function (event) {
            if (!popup.isEnterKey(event)) {
                messageBody.scrollKey(event)
                return
            }
            if (okBtn.activeFocus || cancelBtn.activeFocus) {
                event.accepted = true
                if (okBtn.activeFocus && okBtn.enabled)
                    popup.acceptClicked()
                else if (cancelBtn.activeFocus)
                    cancelBtn.clicked()
                return
            }
            popup.tryAcceptByEnter(event)
        }

        // On the content (above the pop-up's own item, which takes the
        // wheel's turns before its background does), where the background
        // shows it: under the title.
        MessageText {
            id: messageBody
            x: 20 * AppStyle.pixelScale - popup.leftPadding
            width: Math.max(0, popup.width - 40 * AppStyle.pixelScale)
            y: dialogTitleLbl.y + dialogTitleLbl.height - 10 * AppStyle.pixelScale - popup.topPadding
            maxHeight: popup.heightLimit - popup.aroundText
            textName: "dialogTextLbl"
            text: popup.dialogText
            keepCaseOf: popup.keepCaseOf
            visible: popup.showsText
        }

        Item {
            id: buttonsRow
            objectName: "buttonsRow"
            width: parent.width
            height: okBtn.height + 15 * AppStyle.pixelScale
            anchors.bottom: parent.bottom

            MessageButton {
                id: okBtn
                objectName: "okBtn"
                anchors.right: parent.right
                anchors.rightMargin: 25 * AppStyle.pixelScale
                anchors.verticalCenter: parent.verticalCenter
                text: popup.acceptBtnText
                color: popup.acceptBtnColor
                enabled: !popup.isWaiting && popup.entryAccepted
                scrolledText: messageBody
                onClicked: popup.acceptClicked()
            }

            MessageButton {
                id: cancelBtn
                objectName: "cancelBtn"
                anchors.left: parent.left
                anchors.leftMargin: 25 * AppStyle.pixelScale
                anchors.verticalCenter: parent.verticalCenter
                text: popup.cancelBtnText
                color: popup.cancelBtnColor
                visible: popup.isCancelBtnVisible
                scrolledText: messageBody
                onClicked: {
                    popup.onCanceled()
                    popup.close()
                }
            }
        }
    }
}
