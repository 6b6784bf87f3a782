import QtQuick 2.15
import QtQuick.Controls.Basic 2.15
import OKIRO 1.0

// A group box whose title stands above its frame instead of inside it.
GroupBox {
    id: control

    // How far the title starts right of its box.
    property real titleIndent: 0

    label: Item {
        objectName: "titleBox"
        anchors.horizontalCenter: control.horizontalCenter
        anchors.bottom: control.top
        anchors.bottomMargin: 2 * AppStyle.pixelScale
        width: control.width * 0.95
        height: AppStyle.basicFontSize

        BasicLabel {
            objectName: "titleLabel"
            anchors.fill: parent
            leftPadding: control.titleIndent
            text: control.title
            color: "#1a1a1a"
            horizontalAlignment: Text.AlignLeft
        }
    }
}
