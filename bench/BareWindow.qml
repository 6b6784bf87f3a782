import QtQuick 2.15
import QtQuick.Window 2.15

// The yardstick of the start-up benchmark: a Qt Quick window with nothing
// in it, the size of the program's.
Window {
    width: 1280
    height: 800
    visible: true
    color: "#222222"
}
