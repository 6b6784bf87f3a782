import QtQuick 2.15
import QtQuick.Controls.Basic 2.15

// The round minus or plus button beside the track of the sliders: a light
// circle with a blue bar, crossed by a second bar for plus.
Button {
    id: button

    property bool plus: false

    padding: 0
    contentItem: Item {}

    background: Rectangle {
        radius: width / 2
        color: button.pressed ? "white" : "#f6f6f6"
        border.width: 1
        border.color: "gray"

        Rectangle {
            anchors.centerIn: parent
            width: parent.width / 3
            height: parent.width / 15
            color: "#2584b4"
        }
        Rectangle {
            anchors.centerIn: parent
            visible: button.plus
            width: parent.width / 15
            height: parent.width / 3
            color: "#2584b4"
        }
    }
}
