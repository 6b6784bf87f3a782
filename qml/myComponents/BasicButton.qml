import QtQuick 2.15
import QtQuick.Controls.Basic 2.15
import OKIRO 1.0

// The push button of the pages and dialogs: a coloured rounded rectangle
// with an upper-case italic caption, an optional icon before it and an
// optional picture at the right edge. Without a size of its own it fits its
// content: 1.8 caption heights high, and as wide as the caption (and icon)
// plus a margin on each side that grows with the height.
Button {
    id: thisButton

    property string color: "#67AA43"
    property string borderColor: "#000000"
    property int fontSize: AppStyle.basicFontSize * 1.2
    property string fontColor: "#fff"
    property int textHorizontalAlignment: Text.AlignHCenter
    property real radius: height * 0.1
    property real borderWidth: 0
    property string listRightIcon: ""
    property alias buttonIcon: buttonIcon
    property alias buttonLabel: buttonLabel
    property bool isIcon: String(icon.source) !== ""
    // The button deletes or resets something (a row's delete, a reset of
    // settings or a counter): the focus never falls on it by itself, as the
    // window's keyboard fence hands the focus on when a control goes.
    property bool erases: false

    // The gap left of the icon (three halves of the gap above it), also the
    // side margin of the default width.
    readonly property real sideMargin: 1.5 * buttonIcon.y

    implicitHeight: 1.8 * buttonLabel.contentHeight
    implicitWidth: 2 * sideMargin
                   + (isIcon ? buttonIcon.implicitWidth + (text !== "" ? 20 * AppStyle.pixelScale : 0) : 0)
                   + (text !== "" ? buttonLabel.contentWidth : 0)

    // The content fills the whole button.
    leftPadding: 0
    rightPadding: 0
    topPadding: 0
    bottomPadding: 0
    leftInset: 0
    rightInset: 0
    topInset: 0
    bottomInset: 0

    background: Rectangle {
        objectName: "buttonBackground"
        anchors.fill: parent
        radius: thisButton.radius
        border.width: thisButton.borderWidth
        border.color: thisButton.borderColor
        color: !thisButton.enabled ? "#444" : thisButton.pressed ? "#F0D438" : thisButton.color

        Behavior on color { ColorAnimation { duration: 600 } }
    }

    contentItem: Item {
        objectName: "buttonContent"

        Image {
            id: buttonIcon
            objectName: "buttonIcon"
            source: thisButton.icon.source
            sourceSize.height: thisButton.isIcon ? 1.2 * buttonLabel.contentHeight : 0
            fillMode: Image.PreserveAspectFit
            // Centred exactly (no whole-pixel rounding): the side margin is
            // taken from this gap.
            y: (parent.height - height) / 2
            anchors.left: parent.left
            anchors.leftMargin: thisButton.sideMargin
        }

        Text {
            id: buttonLabel
            objectName: "buttonLabel"
            text: thisButton.text
            font.pixelSize: thisButton.fontSize
            font.family: cFontLoaderMediumItalic.name
            font.italic: true
            font.capitalization: Font.AllUppercase
            horizontalAlignment: thisButton.textHorizontalAlignment
            smooth: true
            color: !thisButton.enabled ? "gray" : thisButton.pressed ? "#333" : thisButton.fontColor
            anchors.left: thisButton.isIcon ? buttonIcon.right : parent.left
            anchors.leftMargin: thisButton.isIcon ? thisButton.sideMargin : 25 * AppStyle.pixelScale
            anchors.right: parent.right
            // After an icon the default width leaves the caption 20 units
            // on its right (25 cut its letters by 5 on a button of that
            // width: "Настройки" and "Заезды" of the log files dialog).
            anchors.rightMargin: (thisButton.isIcon ? 20 : 25) * AppStyle.pixelScale
            height: contentHeight
            y: (thisButton.height - contentHeight) / 2 * 1.1
        }

        Image {
            id: rightIcon
            objectName: "rightIcon"
            source: thisButton.listRightIcon
            visible: thisButton.listRightIcon !== ""
            anchors.right: parent.right
            anchors.rightMargin: 0.3 * thisButton.height
            anchors.verticalCenter: parent.verticalCenter
            sourceSize.height: Math.floor(0.3 * thisButton.height)
        }
    }
}
