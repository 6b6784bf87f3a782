import QtQuick 2.15
import QtQuick.Controls.Basic 2.15
import OKIRO 1.0

// The earlier combo box: only the closed box is restyled; the list and its
// rows are the Basic style's, and every row can be chosen.
ComboBox {
    id: control

    property string comboColor: "#2385b2"
    property string textColor: "#fff"
    property string borderColor: "transparent"
    property bool uppercase: true
    property bool focusHighlight: false
    property int currentIndexCache: 0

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

    onPressedChanged: {
        if (pressed)
            currentIndexCache = currentIndex
    }
    onActivated: focusHighlight = false

    background: Rectangle {
        objectName: "comboBackground"
        anchors.fill: parent
        radius: 0.05 * control.height
        color: control.pressed ? "#FF512F" : control.comboColor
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
            font.pixelSize: Math.floor(control.height / 2.2)
            font.family: cFontLoaderMediumItalic.name
            font.capitalization: control.uppercase ? Font.AllUppercase : Font.MixedCase
        }
    }
}
