import QtQuick 2.15
import QtQuick.Controls.Basic 2.15
import OKIRO 1.0
import "NameCase.js" as NameCase

// The text of a message, shown whole within the room the message gives it
// (`maxHeight`, above its buttons): at `preferredSize` where it fits, else
// in a smaller type down to the window's smallest text size, and beyond
// that in a scrolled area that the wheel scrolls, and the keys Up, Down,
// Page Up and Page Down, which the message passes on through scrollKey()
// while its button keeps the keyboard for Return, Space and Escape. As tall
// as the text, at most maxHeight; plain text, broken at words and inside a
// word longer than a line (a file's path). In capitals, the names and paths
// it holds keep their spelling (NameCase).
Flickable {
    id: area
    objectName: "messageArea"

    property string text: ""
    property real preferredSize: AppStyle.basicFontSize
    property real maxHeight: 0
    property bool capitals: true
    property int keepCaseFrom: -1
    property var keepCaseOf: []
    // The name of the shown Text, as the message names it.
    property string textName: "messageText"

    readonly property bool keepsCase: capitals && NameCase.keepsAny(text, keepCaseFrom, keepCaseOf)
    // Blank lines at its end would only take room, or ask to be scrolled to.
    readonly property string shownText: NameCase.shownText(text, capitals, keepCaseFrom, keepCaseOf)
                                                .replace(/\s+$/, "")
    readonly property int smallestSize: Math.min(AppStyle.smallestTextSize, Math.floor(preferredSize))
    // The size the text takes: the largest up to preferredSize at which it
    // fits in maxHeight, and no smaller than the smallest readable text.
    readonly property int fittedSize: fitting.fontInfo.pixelSize > 0
                                      ? Math.max(smallestSize, Math.min(Math.floor(preferredSize),
                                                                        fitting.fontInfo.pixelSize))
                                      : Math.floor(preferredSize)
    // Even the smallest type does not fit: the text scrolls.
    readonly property bool scrolls: contentHeight > height + 0.5

    // Up and Down by a line, Page Up and Page Down by the area less a line;
    // true when the key scrolled (or would, at an end), and then taken.
    function scrollKey(event) {
        if (!scrolls || event.modifiers & (Qt.ControlModifier | Qt.AltModifier | Qt.ShiftModifier))
            return false
        var line = shown.contentHeight / Math.max(1, shown.lineCount)
        var page = Math.max(line, height - line)
        var steps = {}
        steps[Qt.Key_Up] = -line
        steps[Qt.Key_Down] = line
        steps[Qt.Key_PageUp] = -page
        steps[Qt.Key_PageDown] = page
        var step = steps[event.key]
        if (step === undefined)
            return false
        event.accepted = true
        contentY = Math.max(0, Math.min(contentHeight - height, contentY + step))
        return true
    }

    height: Math.min(Math.max(0, maxHeight), shown.height)
    contentWidth: width
    contentHeight: shown.height
    clip: scrolls
    interactive: scrolls
    flickableDirection: Flickable.VerticalFlick
    boundsBehavior: Flickable.StopAtBounds

    ScrollIndicator.vertical: ScrollIndicator {
        objectName: "messageScrollIndicator"
        active: area.scrolls
    }

    // Measures only: the size Qt's fitting finds for the text in the whole
    // room.
    Text {
        id: fitting
        objectName: "messageFitting"
        visible: false
        width: area.width
        height: Math.max(0, area.maxHeight)
        text: area.shownText
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font.family: shown.font.family
        font.capitalization: shown.font.capitalization
        font.pixelSize: Math.max(1, Math.floor(area.preferredSize))
        fontSizeMode: Text.Fit
        minimumPixelSize: Math.max(1, area.smallestSize)
    }

    Text {
        id: shown
        objectName: area.textName
        width: area.width
        height: implicitHeight
        text: area.shownText
        // Kernel and page texts, among them names from a device or a file.
        textFormat: Text.PlainText
        color: "white"
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        font.family: cFontLoaderMediumItalic.name
        font.capitalization: area.capitals && !area.keepsCase ? Font.AllUppercase : Font.MixedCase
        font.pixelSize: Math.max(1, area.fittedSize)
    }
}
