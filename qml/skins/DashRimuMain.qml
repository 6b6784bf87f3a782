import QtQuick 2.15
import OKIRO 1.0
import "qrc:/OKIRO/qml/skins/dashRimu/" as DashRimuSkinPack
import "SkinFill.js" as SkinFill

// The view of mode 0 (main) of the dash preview: the main layout filled from
// the positions of the kernel's current skin, each cell with its sensor's
// warning threshold, the bottom row arranged for the mode's cell count; both
// again at every configuration change the kernel reports.
DashRimuSkinPack.DashRimuMainSkin {
    id: dashRimuMain
    objectName: "dashRimuMain"

    readonly property int thisModeNum: 0
    // The round dial.
    readonly property int gaugePosition: 8
    property bool completed: false

    width: parent ? parent.width : 1280
    height: parent ? parent.height : width / 1.6

    Behavior on tachoValue { NumberAnimation { duration: 1000 } }
    Behavior on throttleValue { NumberAnimation { duration: 1000 } }

    function updateAll() {
        SkinFill.fillListView(dashRimuMain, oKiroKernel, DevSettings.dash, OkiroEnums, thisSkinNum, gaugePosition)
    }

    function moveLowRowToMountCount() {
        var count = SkinFill.cellsCount(DevSettings.dash, oKiroKernel.curSkinNum,
                                        OkiroEnums.Mode_0_CellsCount + thisModeNum)
        // The switcher's count buttons lie over the row's ends.
        var insets = typeof dashRimuSkinStack !== "undefined" && dashRimuSkinStack.lowRowInsets !== undefined
                ? dashRimuSkinStack.lowRowInsets(thisModeNum, count) : null
        SkinFill.placeLowRow(sensorsList, width, scaleX, count, insets)
    }

    onWidthChanged: {
        if (completed)
            moveLowRowToMountCount()
    }

    Connections {
        target: tacho_mouseArea
        function onClicked() { showRpmWarningDialog() }
    }

    Component.onCompleted: {
        updateAll()
        moveLowRowToMountCount()
        oKiroKernel.configChangedSignal.connect(updateAll)
        oKiroKernel.configChangedSignal.connect(moveLowRowToMountCount)
        completed = true
    }
    Component.onDestruction: {
        oKiroKernel.configChangedSignal.disconnect(updateAll)
        oKiroKernel.configChangedSignal.disconnect(moveLowRowToMountCount)
    }
}
