import QtQuick 2.15
import OKIRO 1.0

// A text of the lap analysis page: one line at the page's size, cut with an
// ellipsis past its width, shown as plain text.
BasicLabel {
    readonly property int textSize: AppStyle.readableSize(AppStyle.basicFontSize * 0.75)
    readonly property real lineHeight: Math.ceil(textSize * 1.5)

    height: lineHeight
    elide: Text.ElideRight
    font.pixelSize: textSize
    color: "#1a1a1a"
    textFormat: Text.PlainText
}
