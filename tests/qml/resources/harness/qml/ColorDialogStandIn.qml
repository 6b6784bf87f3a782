import QtQuick 2.15

// Takes the place of the program's colour chooser
// (qrc:/OKIRO/qml/myComponents/ColorPickerDialog.qml) in tests, which never
// open a window of the system: the same members, answered by the test.
// `pick(color)` chooses a colour and accepts, `reject()` cancels; `visible`
// tells whether it is open and `openCount` how often open() was called;
// `presetColor` is the colour it was opened with.
QtObject {
    id: colorPickerDialog
    objectName: "colorPickerDialog"

    property string title: ""
    property color selectedColor: "white"
    property color presetColor: "white"
    property bool visible: false
    property int openCount: 0

    signal accepted()
    signal rejected()

    function open() {
        openCount = openCount + 1
        presetColor = selectedColor
        visible = true
    }

    function pick(color) {
        selectedColor = color
        visible = false
        accepted()
    }

    function reject() {
        visible = false
        rejected()
    }
}
