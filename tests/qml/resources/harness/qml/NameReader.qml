import QtQuick 2.15

// Reads the main window's names the way a page created by URL does.
Item {
    property bool mobile: isMobile
    property real scale: scaleX
    property string family: cFontLoaderMediumItalic.name
    property var window: oKiro
}
