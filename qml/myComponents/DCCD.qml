import QtQuick 2.15
import OKIRO 1.0

// The lock level of the DCCD centre differential: a curved bar of six
// segments lit from its low end up to the level, the caption "DCCD" and an
// "A" lit in the automatic mode. One artwork for the main mode, one for the
// round mode, following the mode the switcher shows; hidden in the others.
// Placed with a position and a width; the height follows.
Item {
    id: dccd

    z: 1
    height: curSkinMode === 0 ? width / mainRatio + 1.10 * dccdLabel.contentHeight
                              : width / roundRatio + 1.35 * dccdLabel.contentHeight
    visible: shownMode

    property int colorVersion: 0
    property int curSkinMode: dashRimuSkinStack.currMode
    property int curPossition: 6
    property bool isAutoMode: false

    // Width to height of the two artworks (250 x 529 and 318 x 755).
    readonly property real mainRatio: 0.47258
    readonly property real roundRatio: 0.42119
    readonly property bool shownMode: curSkinMode === 0 || curSkinMode === 1

    Repeater {
        id: levelImages
        model: dccd.shownMode ? 7 : 0

        Image {
            objectName: "dccdLevel" + index
            visible: index === dccd.curPossition
            width: dccd.width
            height: dccd.width / (dccd.curSkinMode === 0 ? dccd.mainRatio : dccd.roundRatio)
            y: dccd.curSkinMode === 0 ? dccd.height - height : 0
            rotation: dccd.curSkinMode === 0 ? 0 : 2
            source: "qrc:/OKIRO/images/skins/dash_rimu/DCCD/DCCD_V" + dccd.colorVersion + "_MODE"
                    + dccd.curSkinMode + "_" + index + ".svg"
            sourceSize.width: width
            sourceSize.height: height
            smooth: true
        }
    }

    BasicLabel {
        id: dccdLabel
        objectName: "dccdLabel"
        x: dccd.curSkinMode === 0 ? -23 * scaleX : 0
        y: dccd.curSkinMode === 0 ? 0 : dccd.height - contentHeight
        text: "DCCD"
        color: "#84868F"
    }

    BasicLabel {
        id: dccdAutoLabel
        objectName: "dccdAutoLabel"
        x: dccd.curSkinMode === 0 ? 0 : (dccd.width - width) / 2
        y: dccd.curSkinMode === 0 ? dccd.height - height : dccd.height - 2 * contentHeight
        text: "A"
        font.family: "Helvetica"
        font.bold: true
        font.pixelSize: Math.trunc(35 * scaleX)
        color: dccd.isAutoMode ? "#FFEE01" : "#3C3B40"
    }
}
