import QtQuick 2.15
import OKIRO 1.0

// The text of nearly every page: capitals in the application font at the
// standard size. It keeps Text's automatic format, so pages may use markup;
// a name from a device or a file goes through Markup.escape() first.
Text {
    color: "black"
    text: ""
    verticalAlignment: Text.AlignVCenter
    font.family: cFontLoaderMediumItalic.name
    font.capitalization: Font.AllUppercase
    font.pixelSize: AppStyle.basicFontSize
    font.italic: false
    smooth: true
    // The application font sits low on these two platforms.
    topPadding: Qt.platform.os === "android" || Qt.platform.os === "windows" ? contentHeight * -0.14 : 0
}
