import QtQuick 2.15
import OKIRO 1.0
import "qrc:/OKIRO/qml/skins/dashRimu/" as DashRimuSkinPack
import "SkinFill.js" as SkinFill

// The view of mode 4 (acceleration) of the dash preview: the acceleration
// page in its design size, scaled by the window's skin scale, its three
// cells filled from the positions of the kernel's current skin with their
// sensors' thresholds, and a demonstration run: every new view counts the
// speed, time and distance up from 0 over four seconds. The cells again at
// every configuration change the kernel reports.
DashRimuSkinPack.DashRimuRazgonSkin {
    id: dashRimuRazgon
    objectName: "dashRimuRazgon"

    readonly property int thisModeNum: 4

    scale: skinScale

    Behavior on currentSpeed { NumberAnimation { duration: 4000 } }
    Behavior on currentTime { NumberAnimation { duration: 4000 } }
    Behavior on distanceDone { NumberAnimation { duration: 4000 } }

    function updateAll() {
        var ids = SkinFill.positions(DevSettings.dash, thisSkinNum, thisModeNum)
        for (var i = 0; i < topLineRepeater.model; ++i)
            SkinFill.fillCell(oKiroKernel, topLineRepeater.itemAt(i), ids, i)
        isRunning = true
        currentSpeed = 170
        currentTime = 1000
        distanceDone = 200
    }

    Component.onCompleted: {
        updateAll()
        oKiroKernel.configChangedSignal.connect(updateAll)
    }
    Component.onDestruction: oKiroKernel.configChangedSignal.disconnect(updateAll)
}
