import QtQuick 2.15

// A page document of the test runner: lower-case, so it is loaded by URL only.
Item {
    property string probeText: "page"
}
