import QtQuick 2.15
import QtQuick.Controls.Basic 2.15
import OKIRO 1.0
import "ByteLimit.js" as ByteLimit

// The single-line text field. It writes in the platform's font (not the
// application font), keeps the focus when its input is accepted (closing
// only the on-screen keyboard), and selects its whole text when Tab or
// Shift+Tab brings the focus to it, so that what is typed next replaces it,
// as in desktop toolkits; a click places the cursor where it lands. On
// phones and tablets it may select its whole text on every focus gain
// (`autoSelectAll`). With `fitsText` the whole text shows, its
// first letters too: a text too long for the field is drawn smaller instead
// of scrolled. Otherwise such a text shows its beginning and ends in an
// ellipsis while the field is not being edited. A fitted text goes no
// smaller than the window's smallest text: a field that must show a long
// text whole is made wide enough for it. With `maximumBytes` the field
// takes no more than a stored text field of that many bytes keeps.
TextField {
    id: textField

    property string backColor: "white"
    property string borderColor: AppStyle.borderColor
    property bool autoSelectAll: false
    property bool fitsText: false
    // The bytes of UTF-8 the text is stored in (a settings record's name
    // field, without the NUL that ends it); -1: none. What the user types,
    // pastes or composes is kept only as far as those bytes hold it, in
    // whole characters, so that the field, and every title, list and
    // question that shows the stored name, shows what is stored. A text the
    // program sets is shown as it is. `maximumLength` still counts.
    property int maximumBytes: -1

    height: AppStyle.textInputHeight
    width: 200 * AppStyle.pixelScale
    // Letters half the field's height. The field clips them to the room
    // inside its padding above and below, so on a low field (a list row's
    // name on a small window) that padding gives way to the line they need,
    // counted in whole pixels as the line is drawn.
    readonly property int heightFontSize: Math.max(1, Math.floor(height / 2))
    readonly property int lineHeight: Math.ceil(lineMetrics.height * font.pixelSize / lineMetrics.font.pixelSize)
    topPadding: Math.max(0, Math.min(padding, Math.floor((height - lineHeight) / 2)))
    bottomPadding: topPadding
    // The cursor after the last letter takes two pixels.
    font.pixelSize: fitsText ? Math.max(Math.min(AppStyle.smallestTextSize, heightFontSize),
                                        Math.min(heightFontSize,
                                                 Math.floor(fitMetrics.font.pixelSize
                                                            * (width - leftPadding - rightPadding - 3)
                                                            / Math.max(1, fitMetrics.advanceWidth))), 1)
                             : heightFontSize
    selectByMouse: true
    color: "#1a1a1a"
    opacity: enabled ? 1 : 0.7

    background: Rectangle {
        anchors.fill: parent
        color: textField.backColor
        radius: height * 0.03
        // Never under a pixel: a thinner frame loses sides on a small screen.
        border.width: Math.max(1, AppStyle.pixelScale)
        border.color: textField.borderColor
    }

    // Return commits the text (the page's onAccepted runs after this) and
    // closes the on-screen keyboard, but the field keeps the focus: the
    // keyboard's walk goes on from here, and its mark stays on the field.
    onAccepted: Qt.inputMethod.hide()

    // The text before the edit that textEdited (sent before textChanged)
    // announces.
    QtObject {
        id: byteLimit
        property string before: ""
    }
    onTextChanged: byteLimit.before = text

    // What an edit of the user's adding `added` in place of the selection
    // leaves: the text as the bytes keep it.
    function textAfterAdding(added) {
        var start = Math.min(selectionStart, selectionEnd)
        var end = Math.max(selectionStart, selectionEnd)
        var edited = text.substring(0, start) + added + text.substring(end)
        var fitted = ByteLimit.fitEdit(text, edited, start + added.length, maximumBytes)
        return fitted === null ? edited : fitted.text
    }

    // The clipboard's text, as a paste into a field would take it.
    function clipboardText() {
        var reader = clipboardReader.createObject(textField)
        reader.paste()
        var clipped = reader.text
        reader.destroy()
        return clipped
    }

    Component {
        id: clipboardReader
        TextInput { visible: false }
    }

    // A key, or a paste, of which the bytes keep nothing is refused before
    // it reaches the text: the text does not change, not even for the
    // moment an edit takes to be undone, which a page would take for the
    // user's change.
    Keys.onPressed: function (event) {
        if (maximumBytes < 0 || readOnly)
            return
        var added = ""
        if (event.matches(StandardKey.Paste))
            added = clipboardText()
        else if (event.text.length > 0 && event.text.charCodeAt(0) >= 0x20 && event.text.charCodeAt(0) !== 0x7F)
            added = event.text
        if (added !== "" && textAfterAdding(added) === text)
            event.accepted = true
    }

    onTextEdited: {
        if (maximumBytes < 0)
            return
        var fitted = ByteLimit.fitEdit(byteLimit.before, text, cursorPosition, maximumBytes)
        if (fitted === null)
            return
        text = fitted.text
        cursorPosition = fitted.cursor
    }

    FontMetrics {
        id: lineMetrics
        font.family: textField.font.family
        font.pixelSize: 100
    }

    TextMetrics {
        id: fitMetrics
        font.family: textField.font.family
        font.pixelSize: 100
        text: textField.fitsText ? textField.text : ""
    }

    // Over the field's own letters while it is left with a text too long
    // for it: the same text, in the same place, cut with an ellipsis. It
    // covers the right padding too, up to the frame, where the field's own
    // letters run on past the ellipsis.
    Rectangle {
        objectName: "elidedView"
        readonly property real frameWidth: textField.background ? textField.background.border.width : 0
        readonly property real textWidth: Math.max(0, textField.width - textField.leftPadding - textField.rightPadding)
        x: textField.leftPadding
        y: textField.topPadding
        width: Math.max(textWidth, textField.width - x - frameWidth)
        height: Math.max(0, textField.height - textField.topPadding - textField.bottomPadding)
        color: textField.backColor
        visible: !textField.activeFocus && !textField.fitsText && textField.echoMode === TextInput.Normal
                 && textField.contentWidth > textWidth

        Text {
            objectName: "elidedText"
            width: parent.textWidth
            height: parent.height
            text: textField.text
            textFormat: Text.PlainText
            font: textField.font
            color: textField.color
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignLeft
            verticalAlignment: textField.verticalAlignment === TextInput.AlignTop ? Text.AlignTop
                             : textField.verticalAlignment === TextInput.AlignBottom ? Text.AlignBottom
                             : Text.AlignVCenter
        }
    }

    onActiveFocusChanged: {
        // The keyboard's walk gives the focus with the reason Tab or
        // Shift+Tab (the window's keyboard fence as Qt's own focus chain),
        // which the field has noted by the time its active focus changes; a
        // click gives it with the mouse's, and places the cursor itself.
        var byTab = focusReason === Qt.TabFocusReason || focusReason === Qt.BacktabFocusReason
        if (activeFocus && (byTab || (autoSelectAll && isMobile)))
            selectAll()
        // Left, a name longer than the field shows its beginning, not the
        // end where the typing stopped.
        if (!activeFocus)
            ensureVisible(0)
    }
}
