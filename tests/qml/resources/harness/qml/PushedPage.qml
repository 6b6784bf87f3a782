import QtQuick 2.15
import OKIRO 1.0

// Stands in for a settings page that a menu pushes: a full page on the
// dialog frame that keeps its component's name and the properties it was
// pushed with (undefined: not passed).
BasicDialog {
    id: pushedPage
    objectName: "pushedPage"

    property string pageName: ""
    property var setWarnings
    property var setEcu
    property var parentDev
    property var parentDevice
    property var currOutput

    fullScreen: true
    dialogTitle.text: pageName
}
