import QtQuick 2.15

// A stand-in that the harness test puts in place of a page document.
Item {
    objectName: "standInPage"
    property string probeText: "stand-in"
}
