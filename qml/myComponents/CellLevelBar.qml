import QtQuick 2.15

// The level bar of a table cell of the dash preview: a coloured bar of which
// a dark cover hides all but `level` percent, from the right end of a
// horizontal bar or from the top of a vertical one. Level 0 shows the bar
// all dark, 100 or more all in colour. The colour turns red while the cell
// warns.
Rectangle {
    id: cellLevelBar

    property int level: 0
    property bool vertical: false
    property bool alarm: false

    color: alarm ? "#e9454a" : "#ffe943"

    Rectangle {
        id: levelCover
        objectName: "levelCover"
        readonly property real hidden: 1 - cellLevelBar.level / 100
        anchors.right: parent.right
        width: cellLevelBar.vertical ? cellLevelBar.width : cellLevelBar.width * hidden
        height: cellLevelBar.vertical ? cellLevelBar.height * hidden : cellLevelBar.height
        visible: hidden > 0
        color: "#2a2f37"
    }
}
