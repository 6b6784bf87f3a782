pragma Singleton
import QtQuick 2.15

// Sizes of the 1280-unit design space scaled to the window, and the shared
// colours. The main window writes appWindowWidth on every width change;
// until then every size is 0. Whole-number sizes drop their fraction.
Item {
    id: appStyle
    visible: false

    property real appWindowWidth: 0
    readonly property real pixelScale: appWindowWidth / 1280

    readonly property int comboHeight: 45 * pixelScale
    readonly property int textInputHeight: 50 * pixelScale
    readonly property int checkboxHeight: 45 * pixelScale
    readonly property int spinboxHeight: 50 * pixelScale
    readonly property int basicRowHeight: 90 * pixelScale * 0.85
    readonly property int basicFontSize: 24 * pixelScale * 0.85
    readonly property int basicTitleSize: 30 * pixelScale * 0.85
    // The smallest text that stays readable: the size of the window's
    // smallest caption (the log files dialog's status line). A text that
    // fits itself to its room goes no smaller: it moves, wraps or ends in
    // an ellipsis instead.
    readonly property int smallestTextSize: 18 * pixelScale

    // A text size `size` of a page's layout, cut to a whole pixel, but no
    // smaller than the smallest readable text.
    function readableSize(size) {
        return Math.max(smallestTextSize, Math.floor(size))
    }

    readonly property string borderColor: "#b6b6b6"
    readonly property string windowColor: "black"
    readonly property string menuColor: "#222222"
    readonly property string panelColor: "#333333"
    readonly property string textColor: "white"
    readonly property string dimTextColor: "#b6b6b6"
    readonly property string accentColor: "#2385b2"
    readonly property string onlineColor: "#3fbf5f"
    readonly property string offlineColor: "#d04040"
    // The frame around the control the keyboard is on: seen on the dark
    // menus and on the light pages alike.
    readonly property string keyboardFocusColor: "#ff9800"
}
