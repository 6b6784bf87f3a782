import QtQuick 2.15
import OKIRO 1.0

// The view of mode 0 (main) of the dash preview. Until the mode's
// own layout is drawn it shows the bare skin: the black ground and the
// header.
Rectangle {
    id: dashRimuMain
    objectName: "dashRimuMain"

    readonly property int thisModeNum: 0

    width: parent ? parent.width : 1280
    height: parent ? parent.height : width / 1.6
    color: "black"

    DashRimuCommonHeader {
        id: dashRimuHeader
        objectName: "dashRimuHeader"
    }
}
