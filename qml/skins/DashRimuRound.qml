import QtQuick 2.15
import OKIRO 1.0

// The view of mode 1 (round) of the dash preview. Until the mode's
// own layout is drawn it shows the bare skin: the black ground and the
// header.
Rectangle {
    id: dashRimuRound
    objectName: "dashRimuRound"

    readonly property int thisModeNum: 1

    width: parent ? parent.width : 1280
    height: parent ? parent.height : width / 1.6
    color: "black"

    DashRimuCommonHeader {
        id: dashRimuHeader
        objectName: "dashRimuHeader"
    }
}
