import QtQuick 2.15
import QtQuick.Templates 2.15 as T
import OKIRO 1.0

// The toast: a small dark box that slides down into the top of the window,
// shows one short text beside a WiFi icon for two seconds and slides up out
// of sight. A new text that arrives meanwhile replaces the shown one at once;
// the timing follows the show animation, the wait and the hide animation,
// none of which is restarted while it runs. The text it shows already, come
// again while it shows (the kernel calls the lost link out every second), is
// not shown anew: the toast stays where it is, above what it was above and
// under what opened since, and stays two seconds from then on. Every size
// follows the width of the item it was declared in. Each new text brings it
// to the top of the window's pop-up layer, above every pop-up, page and
// message opened before it (one opened later covers it); out of sight, it
// goes back to that item.
//
// It lies where it covers no text or control the window shows (FreePlace):
// in the header bar of the page on top, left of the bar's buttons, where
// the bar's title still shows whole short of it, or else along the window's
// top, from its right corner leftwards; where every place there covers
// something, in the bar all the same, its title then ending short of it in
// an ellipsis. Such a place it takes once for a text: it leaves after its
// stay, and the same text come again and again meanwhile (the lost link,
// called out every second) keeps it out of sight, so that the title is cut
// for a moment and not for as long as the text keeps coming; it shows again
// once a place leaves every title whole, or once the text has stopped
// coming for a while. The place is chosen with each text, when the window
// changes its size, and as a page opened while it shows comes up. It never
// dips below its place as it comes and goes.
Rectangle {
    id: popUpMessage
    objectName: "popUpMessage"

    // Shows `popUpText`. Pages emit it; the kernel's popUpSignal is joined
    // to it when the toast is complete.
    signal popUp(string popUpText)

    // Where the toast stands in heights of the toast, from its place: -2
    // hidden (its bottom edge one and a half heights above its place's
    // top, above the window for a place along its top), 0.5 shown. Kept
    // in heights so that the toast keeps its place when the window
    // changes width.
    property real slide: -2

    // The item the toast was declared in; null until it is complete.
    property Item home: null
    readonly property Item sizedBy: home !== null ? home : parent

    // The header bar the toast lies in, and its left edge in the bar's
    // coordinates (right of the bar's title, left of its buttons); null
    // while it lies elsewhere or is out of sight.
    property Item bar: null
    readonly property real barX: bar !== null ? dockLeft(bar) : 0
    function dockLeft(inBar) {
        return inBar.buttonsStart() - inBar.titleGap - width
    }
    // Its place elsewhere (its top-left corner shown, in the window's
    // coordinates), and where the bar lies in the window.
    property point freeAt: Qt.point(0, 0)
    property point barOrigin: Qt.point(0, 0)
    readonly property real placeX: bar !== null ? barOrigin.x + barX : freeAt.x
    readonly property real placeY: bar !== null ? barOrigin.y + (bar.height - height) / 2 : freeAt.y

    // Pop-ups lie on the window's pop-up layer, over all of the window's
    // items, in the order they opened: the toast goes there, after them.
    function bringToTop() {
        var layer = T.Overlay.overlay
        if (layer === null)
            return
        var children = layer.children
        if (children.length > 0 && children[children.length - 1] === popUpMessage)
            return
        parent = null
        parent = layer
    }

    // The places the toast may take, in the order it prefers them: in the
    // bar of the page on top, where the bar's title shows whole left of
    // it; then along the window's top at the toast's usual height, from the
    // right corner leftwards a quarter of the toast at a time, and then the
    // same nearer the top edge; last in that bar where it leaves the title
    // at least half the toast's width, the title cut short (`cutsTitle`).
    function places() {
        var found = []
        var area = sizedBy
        // (Nothing to place before the window has a size.)
        if (area === null || width <= 0)
            return found
        var inBar = null
        var top = freePlaces.topBar(popUpMessage)
        if (top !== null && typeof top.buttonsStart === "function") {
            var left = dockLeft(top)
            if (left - top.titleGap >= top.titleItem.x + width / 2) {
                var origin = top.mapToItem(null, 0, 0)
                inBar = { x: origin.x + left, y: origin.y + (top.height - height) / 2, width: width,
                          height: height, yields: top.titleItem, bar: top, origin: origin,
                          cutsTitle: top.titleFitsBesideToast === false }
            }
        }
        if (inBar !== null && !inBar.cutsTitle)
            found.push(inBar)
        for (var y of [height / 2, height / 8]) {
            for (var x = area.width - height / 2 - width; x >= height / 2 - 0.5; x -= width / 4)
                found.push({ x: x, y: y, width: width, height: height, cutsTitle: false })
        }
        if (inBar !== null && inBar.cutsTitle)
            found.push(inBar)
        return found
    }

    // The place the toast covers nothing in; outside a window, the window's
    // top right corner; null when there is none.
    function choice() {
        var offered = places()
        var chosen = freePlaces.firstFree(popUpMessage, offered)
        if (chosen < 0)
            chosen = offered.findIndex(function (at) { return at.bar === undefined })
        return chosen < 0 ? null : offered[chosen]
    }

    // Whether the place it lies in cuts the title of the bar it lies in.
    property bool cutsTitle: false

    // Takes the place of choice().
    function place() {
        var at = choice()
        if (at === null)
            return
        cutsTitle = at.cutsTitle
        if (at.bar !== undefined) {
            barOrigin = at.origin
            bar = at.bar
        } else {
            bar = null
            freeAt = Qt.point(at.x, at.y)
        }
    }

    // The hide animation started after the show animation: the toast is
    // going, or out of sight.
    property bool leaving: true
    // Whether the toast is coming or shown (not going, not out of sight).
    readonly property bool isShown: !leaving && (popUpAnimationOnShow.running || popUpDelay.running)
    // Whether any of it may show: coming, shown or going. A bar's title
    // ends short of the toast only meanwhile.
    readonly property bool inSight: !leaving || popUpAnimationOnHide.running

    width: sizedBy ? 0.3 * sizedBy.width : 0
    height: width / 6
    color: "black"
    opacity: 0.7
    border.width: 1
    border.color: "white"
    radius: 0.05 * width
    smooth: true
    antialiasing: true
    // On the pop-up layer in turn with the pop-ups, which stand at 0.
    z: parent !== null && parent === home ? 1 : 0
    x: placeX
    // The elastic swings of its coming and going reach above its place
    // only: below it lies what the place was chosen clear of.
    y: placeY + (Math.min(slide, 0.5) - 0.5) * height

    FreePlace {
        id: freePlaces
    }

    // A window of another size lays everything out anew; a bar the toast
    // lay in that went (its page closed) or hid (another page over it)
    // leaves it to find its place again.
    Connections {
        target: popUpMessage.sizedBy
        function onWidthChanged() { Qt.callLater(popUpMessage.place) }
        function onHeightChanged() { Qt.callLater(popUpMessage.place) }
    }
    Connections {
        target: popUpMessage.bar
        function onVisibleChanged() { Qt.callLater(popUpMessage.place) }
    }
    onBarChanged: {
        if (bar === null && isShown)
            Qt.callLater(place)
    }
    // A page opened over the window while the toast shows takes the focus
    // as it opens, then fades in and makes its rows after its first frame:
    // the toast finds its place again a few times meanwhile, so that it
    // covers none of the page for longer than a moment.
    Timer {
        id: placeCheck
        objectName: "placeCheck"
        property int checksLeft: 0
        interval: 150
        repeat: true
        onTriggered: {
            popUpMessage.place()
            if (--checksLeft <= 0)
                stop()
        }
    }
    Connections {
        target: popUpMessage.Window.window
        function onActiveFocusItemChanged() {
            if (!popUpMessage.isShown)
                return
            placeCheck.checksLeft = 5
            placeCheck.restart()
        }
    }

    Item {
        id: iconWrapper
        objectName: "iconWrapper"
        x: popUpMessage.height / 5
        anchors.verticalCenter: parent.verticalCenter
        height: popUpMessage.height
        width: 1.4 * popUpMessage.height

        Image {
            objectName: "popUpIcon"
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            source: "qrc:/OKIRO/images/icons/settings/wifi_white.svg"
            sourceSize.width: Math.floor(0.9 * popUpMessage.height)
            smooth: true
        }
    }

    Text {
        id: popUpLabel
        objectName: "popUpLabel"
        anchors.left: iconWrapper.right
        anchors.verticalCenter: parent.verticalCenter
        width: popUpMessage.width - iconWrapper.width - iconWrapper.x
        horizontalAlignment: Text.AlignLeft
        verticalAlignment: Text.AlignVCenter
        textFormat: Text.PlainText
        font.pixelSize: Math.floor(popUpMessage.height / 2.5)
        font.family: cFontLoaderMediumItalic.name
        font.capitalization: Font.AllUppercase
        color: "white"
        wrapMode: Text.WrapAtWordBoundaryOrAnywhere
        // Two lines inside the box, closer than the font's own spacing,
        // which would run them over its edges; what they do not hold ends
        // in an ellipsis.
        lineHeight: 0.8
        maximumLineCount: 2
        elide: Text.ElideRight
        smooth: true
    }

    NumberAnimation {
        id: popUpAnimationOnShow
        objectName: "popUpAnimationOnShow"
        target: popUpMessage
        property: "slide"
        to: 0.5
        duration: 800
        easing.type: Easing.OutElastic
        onStarted: popUpMessage.leaving = false
        onStopped: {
            if (!popUpDelay.running)
                popUpDelay.start()
        }
    }

    Timer {
        id: popUpDelay
        objectName: "popUpDelay"
        interval: 2000
        repeat: false
        onTriggered: {
            if (!popUpAnimationOnHide.running)
                popUpAnimationOnHide.start()
        }
    }

    NumberAnimation {
        id: popUpAnimationOnHide
        objectName: "popUpAnimationOnHide"
        target: popUpMessage
        property: "slide"
        to: -2
        duration: 800
        easing.type: Easing.InElastic
        onStarted: popUpMessage.leaving = true
        // Out of sight, unless a text brought it back meanwhile.
        onStopped: {
            if (!popUpMessage.leaving)
                return
            popUpMessage.bar = null
            if (popUpMessage.home !== null)
                popUpMessage.parent = popUpMessage.home
        }
    }

    // The text shown once where it cut a title, held back while it keeps
    // coming; "" when none is.
    property string heldText: ""
    Timer {
        id: heldTextEnd
        objectName: "heldTextEnd"
        // The lost link is called out every second: three seconds without
        // the text mean it stopped coming.
        interval: 3000
        onTriggered: popUpMessage.heldText = ""
    }

    onPopUp: function (popUpText) {
        var again = popUpText === popUpLabel.text
        if (again && popUpText === heldText) {
            heldTextEnd.restart()
            // Coming, shown or going, it goes after its stay; out of sight,
            // it stays so unless it now has a place that cuts no title.
            if (inSight)
                return
            var at = choice()
            if (at === null || at.cutsTitle)
                return
            heldText = ""
        } else if (again && isShown) {
            place()
            if (cutsTitle) {
                heldText = popUpText
                heldTextEnd.restart()
                return
            }
            if (popUpDelay.running)
                popUpDelay.restart()
            return
        }
        if (!again)
            heldText = ""
        popUpLabel.text = popUpText
        // Going, it comes back where it is among what is open.
        if (!again || !popUpAnimationOnHide.running)
            bringToTop()
        place()
        if (!popUpAnimationOnShow.running)
            popUpAnimationOnShow.start()
    }

    // Never undone: the toast lives as long as the window.
    Component.onCompleted: {
        home = parent
        place()
        oKiroKernel.popUpSignal.connect(popUp)
    }
}
