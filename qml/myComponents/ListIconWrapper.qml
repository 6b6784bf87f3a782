import QtQuick 2.15
import OKIRO 1.0

// The box at the left end of a settings-list row that shows the row's icon.
// A wide picture (more than 1.8 times as wide as high) is drawn larger; the
// choice is made once, when the box is complete.
Item {
    id: control

    property string icon_src: ""

    anchors.left: parent.left
    anchors.leftMargin: 0.85 * height
    anchors.verticalCenter: parent.verticalCenter
    height: AppStyle.basicRowHeight
    width: 1.4 * AppStyle.basicRowHeight

    Image {
        id: iconImage
        objectName: "iconImage"
        anchors.centerIn: parent
        source: control.icon_src
        height: 0.6 * control.height
        width: height
        sourceSize.width: Math.floor(width)
        fillMode: Image.PreserveAspectFit
    }

    Component.onCompleted: {
        if (iconImage.implicitHeight > 0 && iconImage.implicitWidth / iconImage.implicitHeight > 1.8)
            iconImage.height = Qt.binding(function () { return 0.8 * control.height })
    }
}
