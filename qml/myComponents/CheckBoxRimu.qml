import QtQuick 2.15
import QtQuick.Controls.Basic 2.15
import OKIRO 1.0

// The on/off switch of every yes/no setting: a rounded track whose knob
// slides right when on, and a caption after it. Only the drawing is new; the
// check box's own clicks, keys and signals are kept.
CheckBox {
    id: control

    property string uncheckedColor: "white"
    property string checkedColor: "#66aa42"
    property string uncheckedTextColor: "gray"
    property string checkedTextColor: "black"
    property real textPixelSize: 0.4 * height

    // The knob's diameter.
    readonly property real knobSize: 0.86 * height

    text: ""
    height: AppStyle.checkboxHeight
    width: 7 * height
    opacity: enabled ? 1 : 0.5

    Behavior on opacity { NumberAnimation { duration: 500 } }

    contentItem: Item {}

    background: Item {
        objectName: "background"

        Rectangle {
            id: track
            objectName: "track"
            x: control.height / 20
            width: 2 * control.height
            height: control.height
            anchors.verticalCenter: parent.verticalCenter
            radius: width / 2
            border.width: 1
            border.color: control.enabled && control.checked ? control.checkedColor : "gray"
            color: !control.enabled ? "transparent" : control.checked ? control.checkedColor : control.uncheckedColor

            Behavior on color { ColorAnimation { duration: 500 } }
        }

        Text {
            id: caption
            objectName: "caption"
            x: track.x + track.width + control.height / 2
            width: control.width - 2.5 * control.height
            height: control.height
            anchors.verticalCenter: parent.verticalCenter
            text: control.text
            horizontalAlignment: Text.AlignLeft
            verticalAlignment: Text.AlignVCenter
            wrapMode: Text.WordWrap
            clip: true
            font.family: cFontLoaderMediumItalic.name
            font.pixelSize: Math.floor(control.textPixelSize)
            font.capitalization: Font.AllUppercase
            color: control.checked ? control.checkedTextColor : control.uncheckedTextColor

            Behavior on color { ColorAnimation { duration: 500 } }
        }
    }

    indicator: Item {
        objectName: "indicator"
        x: 0
        y: -0.5
        width: control.height
        height: control.height

        Rectangle {
            id: knob
            objectName: "knob"
            width: control.knobSize
            height: width
            radius: width / 2
            anchors.verticalCenter: parent.verticalCenter
            x: control.checked ? 1.22 * width : 0.15 * width
            border.width: 1
            border.color: control.enabled && control.checked ? "white" : "gray"
            color: !control.enabled ? "transparent" : control.checked ? "white" : control.uncheckedColor

            Behavior on x { NumberAnimation { duration: 150 } }
            Behavior on color { ColorAnimation { duration: 500 } }
        }
    }
}
