import QtQuick 2.15
import QtQuick.Controls.Basic 2.15
import QtQuick.Window 2.15
import OKIRO 1.0

// The drop-down chooser of the pages. Rows whose model item has the role
// named by disabledRole set to true cannot be chosen; the list is placed
// where the window has room for it and dims the window beneath it; the index
// current at the last press is kept in currentIndexCache, so that a refused
// choice is undone and pages can tell whether the user changed the choice.
// Model texts are always shown as plain text.
ComboBox {
    id: control

    property string comboColor: "#2385b2"
    property string textColor: "#fff"
    property string borderColor: "transparent"
    property bool uppercase: true
    property bool focusHighlight: false
    property int currentIndexCache: 0
    property string disabledRole: "disabled"
    property real listFontPixelSize: isMobile ? height / 2.4 : 18 * AppStyle.pixelScale
    property string listFontFamily: "Helvetica"
    property int listFontCapitalization: Font.MixedCase
    property real listRowHeight: isMobile ? height : 40 * AppStyle.pixelScale
    property real popupCalculatedWidth: width * 1.1
    property Item backdropInstance: null
    // Whether the list is open, kept by the list itself: asking the list
    // (`popup`) makes it, and a page that sets its boxes as it loads would
    // make the list of every box it holds.
    property bool listShown: false

    // The dimming layer lives in the window, not in the box: a box that goes
    // while its list is open (a page closed under it) takes the layer along,
    // or the window would stay blocked.
    Component.onDestruction: {
        if (backdropInstance) {
            backdropInstance.visible = false
            backdropInstance.destroy()
            backdropInstance = null
        }
    }

    // Turns the placement pass waits for the list's rows before it gives up
    // (an empty model never makes any).
    readonly property int placementTurnLimit: 10
    property int placementTurns: 0

    enabled: false
    opacity: enabled ? 1 : 0.5
    width: 300 * AppStyle.pixelScale
    height: AppStyle.comboHeight
    textRole: "text"
    indicator: Item {}
    leftPadding: 0
    rightPadding: 0
    topPadding: 0
    bottomPadding: 0

    // Takes the keyboard focus when the user has just chosen in the box (its
    // list is open as the choice is made), so that a field being typed into
    // gives the focus up and shows what the choice puts into it. A box that
    // the page sets (as it loads, or refills the list) leaves the focus
    // where it is: a user typing elsewhere goes on typing there.
    function takeFocusOnChoice() {
        if (down || listShown)
            forceActiveFocus()
    }

    function getModelItem(idx) {
        if (idx < 0 || model === undefined || model === null || model.count === undefined || idx >= model.count)
            return null
        return model.get(idx)
    }

    function getModelText(idx) {
        var item = getModelItem(idx)
        if (item === null || item === undefined)
            return ""
        if (item[textRole] !== undefined)
            return item[textRole]
        if (item.text !== undefined)
            return item.text
        return ""
    }

    function isIndexDisabled(idx) {
        var item = getModelItem(idx)
        return item !== null && item !== undefined && item[disabledRole] === true
    }

    function estimatePopupWidthFromModel() {
        if (model === undefined || model === null || model.count === undefined)
            return width
        var widest = width
        for (var i = 0; i < model.count; ++i) {
            listTextMetrics.text = String(getModelText(i))
            widest = Math.max(widest, listTextMetrics.advanceWidth)
        }
        return widest + 30 * AppStyle.pixelScale
    }

    // Never wider than the window: a longer text ends in an ellipsis there.
    function updatePopupWidth() {
        var wanted = Math.max(1.1 * width, estimatePopupWidthFromModel())
        var window = control.Window.contentItem
        popupCalculatedWidth = window ? Math.min(wanted, window.width - 2 * 5 * AppStyle.pixelScale) : wanted
    }

    // Places the list below or above the box where it fits (below on a tie),
    // else beside it and centred in the window's height.
    function updatePopupHeight() {
        var list = popup
        if (!list.visible)
            return
        // The view makes its rows when it is next laid out; ask for that now.
        var rows = list.contentItem
        rows.forceLayout()
        if (rows.contentItem.children.length === 0) {
            if (++placementTurns < placementTurnLimit)
                Qt.callLater(updatePopupHeight)
            return
        }
        var window = control.Window.contentItem
        if (!window)
            return
        var corner = control.mapToItem(null, 0, 0)
        var boxWidth = width
        var boxHeight = height
        var rowHeight = listRowHeight
        var contentHeight = rows.contentHeight
        var listWidth = list.width
        var margin = 5 * AppStyle.pixelScale
        var above = corner.y
        var below = window.height - (corner.y + boxHeight)
        var left = corner.x
        var right = window.width - (corner.x + boxWidth)
        // The 20 is not scaled.
        var rowsFit = Math.floor((Math.max(above, below) - 20) / rowHeight)
        var contentRows = Math.ceil(contentHeight / rowHeight)
        var listHeight, x, y
        if (contentHeight <= below - margin || contentHeight <= above - margin) {
            listHeight = Math.min(contentRows, rowsFit) * rowHeight
            y = below >= above ? boxHeight + margin : -(listHeight + margin)
            x = -0.05 * boxWidth
        } else {
            listHeight = Math.min(contentRows, Math.floor((window.height - 2 * margin) / rowHeight)) * rowHeight
            if (right >= listWidth + margin)
                x = boxWidth + margin
            else if (left >= listWidth + margin)
                x = -listWidth - margin
            else
                x = -0.05 * boxWidth
            y = -corner.y + (window.height - listHeight) / 2
        }
        // A list over or under a box near the window's edge keeps inside it.
        x = Math.max(margin - corner.x, Math.min(x, window.width - margin - corner.x - listWidth))
        list.x = x
        list.y = y
        list.height = listHeight + 3 * AppStyle.pixelScale
    }

    onPressedChanged: {
        if (pressed)
            currentIndexCache = currentIndex
    }

    // Runs before a page's onActivated: the page sees the restored index, and
    // a focusHighlight it sets stays on.
    onActivated: function (index) {
        if (isIndexDisabled(index)) {
            currentIndex = currentIndexCache
            return
        }
        focusHighlight = false
    }

    TextMetrics {
        id: listTextMetrics
        font.pixelSize: Math.floor(control.listFontPixelSize)
        font.family: control.listFontFamily
        font.capitalization: control.listFontCapitalization
        font.bold: true
    }

    Component {
        id: backdropComponent

        Rectangle {
            objectName: "comboBackdrop"
            anchors.fill: parent
            // Over the page, under the list (which lies on the window's overlay).
            z: 1000000
            color: "black"
            opacity: 0.7

            MouseArea {
                anchors.fill: parent
                onClicked: control.popup.close()
            }
        }
    }

    background: Rectangle {
        objectName: "comboBackground"
        anchors.fill: parent
        radius: 0.07 * control.height
        color: control.pressed || control.down ? "#FF512F" : control.comboColor
        border.width: (control.focusHighlight ? 6 : 2) * AppStyle.pixelScale
        border.color: control.focusHighlight ? "#FF512F" : control.borderColor

        ComboArrow {
            boxHeight: control.height
            white: control.pressed || control.comboColor === "#333"
        }
    }

    contentItem: Item {
        Text {
            objectName: "comboText"
            x: control.height / 3
            width: control.width - control.height
            height: control.height
            text: control.currentText
            textFormat: Text.PlainText
            // Ends in an ellipsis short of the arrow. Not clipped: a clipped
            // text given its letters while its box lay outside a scrolling
            // area's view stayed blank once scrolled into view.
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignLeft
            verticalAlignment: Text.AlignVCenter
            color: control.pressed ? "white" : control.textColor
            font.pixelSize: AppStyle.basicFontSize
            font.family: cFontLoaderMediumItalic.name
            font.capitalization: control.uppercase ? Font.AllUppercase : Font.MixedCase
        }
    }

    delegate: ItemDelegate {
        id: row

        readonly property bool itemDisabled: control.isIndexDisabled(index)
        readonly property bool isCurrent: control.currentIndex === index

        objectName: "comboRow" + index
        width: control.popup.width - control.popup.leftPadding - control.popup.rightPadding
        height: control.listRowHeight
        // The style's fixed paddings would leave a row of a small window no
        // height for its line (the text then vanishes) and eat the room the
        // width pass gives the text: the text takes the row's whole height,
        // and the side paddings follow the window's scale.
        topPadding: 0
        bottomPadding: 0
        leftPadding: 12 * AppStyle.pixelScale
        rightPadding: 12 * AppStyle.pixelScale
        enabled: !itemDisabled
        opacity: itemDisabled ? 0.6 : 1
        highlighted: !itemDisabled && control.highlightedIndex === index

        contentItem: Text {
            text: control.getModelText(index)
            textFormat: Text.PlainText
            color: row.itemDisabled ? "#999999" : "white"
            elide: Text.ElideRight
            verticalAlignment: Text.AlignVCenter
            font.bold: row.isCurrent
            font.pixelSize: Math.floor(control.listFontPixelSize)
            font.family: control.listFontFamily
            font.capitalization: control.listFontCapitalization
        }

        background: Rectangle {
            color: row.itemDisabled ? "#222222" : row.isCurrent ? "#FF512F" : "transparent"
            opacity: row.isCurrent ? 0.8 : 1
            border.width: 1 * AppStyle.pixelScale
            border.color: row.highlighted && !row.isCurrent ? "#aaa" : "transparent"
            radius: width * 0.02
        }
    }

    // The list, made when it first opens: nothing in it has an id, so that
    // the box defers it (a page holds many boxes whose lists are never
    // opened); the box's functions reach it as `popup`.
    popup: Popup {
        objectName: "comboPopup"
        padding: 1
        modal: false
        width: control.popupCalculatedWidth
        x: -0.05 * control.width
        // The 1 is not scaled.
        y: control.height - 1

        contentItem: ListView {
            objectName: "popupList"
            clip: true
            implicitHeight: contentHeight
            // Rows exist only while the list is open (shown).
            model: visible ? control.delegateModel : null
            currentIndex: control.highlightedIndex

            ScrollIndicator.vertical: ScrollIndicator {
                active: true
                // Stays shown the whole time.
                onActiveChanged: {
                    if (!active)
                        active = true
                }
            }
        }

        background: Item {
            // The face and, beside it, its shadow, which draws the face
            // itself.
            readonly property Item face: children[0]
            readonly property Loader shadow: children[1]

            opacity: 0.85

            Rectangle {
                objectName: "popupFace"
                anchors.fill: parent
                visible: !(parent.shadow.item && parent.shadow.item.available)
                radius: 7 * AppStyle.pixelScale
                color: "#333333"
            }
            // The shadow, made in the background when the list first opens
            // where effects can be drawn: the effects' module and a shadow
            // cost more than a page of boxes whose lists are never opened.
            // Loaded by its URL, so that no document that uses a box loads
            // the effects' module with it (the program's start among them).
            Loader {
                objectName: "popupShadow"
                anchors.fill: parent.face
                asynchronous: true

                function make() {
                    var face = parent.face
                    if (status === Loader.Null && face.GraphicsInfo.api !== GraphicsInfo.Software)
                        setSource("qrc:/OKIRO/qml/myComponents/SoftShadow.qml", { source: face, blur: 0.5 })
                }

                onLoaded: item.color = Qt.binding(function () { return control.visualFocus ? "#330066ff" : "#aaaaaa" })
            }
        }

        onVisibleChanged: {
            control.listShown = visible
            if (visible) {
                background.shadow.make()
                control.updatePopupWidth()
                control.placementTurns = 0
                Qt.callLater(control.updatePopupHeight)
                if (!control.backdropInstance && control.Window.contentItem)
                    control.backdropInstance = backdropComponent.createObject(control.Window.contentItem)
            } else if (control.backdropInstance) {
                // Gone at once: the object itself goes only when the event
                // loop next deletes objects, and would take clicks till then.
                control.backdropInstance.visible = false
                control.backdropInstance.destroy()
                control.backdropInstance = null
            }
        }
    }
}
