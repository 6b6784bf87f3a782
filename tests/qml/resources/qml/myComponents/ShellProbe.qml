import QtQuick 2.15

// A component document that exists only in the QML test runner: it shows
// that every capitalised document under qrc:/OKIRO/qml/ becomes a type.
Item {
    property string probeText: "probe"
}
