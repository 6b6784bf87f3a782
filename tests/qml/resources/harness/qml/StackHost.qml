import QtQuick 2.15
import QtQuick.Controls.Basic 2.15

// A settings page stack in miniature: pages pushed from here see
// `settingsStackView`, as the program's stack pages do.
StackView {
    id: settingsStackView
    objectName: "settingsStackView"
    anchors.fill: parent
    focus: true

    readonly property Component framePage: framePageComponent
    Component {
        id: framePageComponent
        FramePage {}
    }
    readonly property Component fieldsProbePage: fieldsProbePageComponent
    Component {
        id: fieldsProbePageComponent
        FieldsProbePage {}
    }
}
