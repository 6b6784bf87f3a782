import QtQuick 2.15
import OKIRO 1.0

// The drivetrain seen from above, drawn with plain rectangles: four wheels,
// the half shafts, the two propeller shafts and the three differentials.
// Driven parts are green, a locked differential orange; a differential is
// drawn larger, with a light border, while an input of the dash or a channel
// of the input module is assigned to its lock lamp. Those assignments are
// read again at every configuration change the kernel reports.
Item {
    id: awdIndicator

    width: parent ? 0.9 * parent.width : 0
    height: 1.2 * width

    property int wheelWidth: width / 5
    property int wheelHeight: height / 3
    property int driveWidth: wheelHeight / 5

    property bool fL_Wheel: false
    property bool fR_Wheel: false
    property bool rL_Wheel: true
    property bool rR_Wheel: true

    property bool fDiff: false
    property bool cDiff: false
    property bool rDiff: false
    property bool fDiff_active: false
    property bool cDiff_active: false
    property bool rDiff_active: false

    property string onColor: "#67B43F"
    property string offColor: "#3B3C41"
    property string activeColor: "#EF7F1A"

    readonly property bool frontDriven: fL_Wheel || fR_Wheel
    readonly property bool rearDriven: rL_Wheel || rR_Wheel

    function partColor(driven) {
        return driven ? onColor : offColor
    }

    // Which differentials have a lock lamp assigned to an input. Only a
    // shown indicator marks them.
    function updateConfig() {
        fDiff = false
        cDiff = false
        rDiff = false
        if (!visible)
            return
        var common = DevSettings.dash.commonSettings
        var codes = Array.from(common.inputPortAssigment).concat(Array.from(common.input16ChannelModuleSettings))
        for (var i = 0; i < codes.length; ++i) {
            if (codes[i] === OkiroEnums.Lamp_FrontDiffOn)
                fDiff = true
            else if (codes[i] === OkiroEnums.Lamp_MiddleDiffOn)
                cDiff = true
            else if (codes[i] === OkiroEnums.Lamp_RearDiffOn)
                rDiff = true
        }
    }

    component Wheel: Rectangle {
        width: awdIndicator.wheelWidth
        height: awdIndicator.wheelHeight
        radius: 0.2 * awdIndicator.wheelWidth
    }

    component HalfShaft: Rectangle {
        width: (awdIndicator.width - 2 * awdIndicator.wheelWidth) / 2
        height: awdIndicator.driveWidth
    }

    component PropellerShaft: Rectangle {
        x: awdIndicator.width / 2 - awdIndicator.driveWidth / 2
        width: awdIndicator.driveWidth
        height: (awdIndicator.height - awdIndicator.wheelHeight) / 2
    }

    // A differential: larger and bordered while in use, orange while locked.
    component Differential: Rectangle {
        property bool inUse: false
        property bool active: false
        property bool driven: false
        property real centreY: 0
        width: (inUse ? 1.3 : 1) * awdIndicator.wheelWidth
        height: width
        x: awdIndicator.width / 2 - width / 2
        y: centreY - height / 2
        color: active ? awdIndicator.activeColor : awdIndicator.partColor(driven)
        border.width: 3 * scaleX
        border.color: inUse || active ? "#c6c6c6" : "transparent"
    }

    Wheel {
        objectName: "frontLeftWheel"
        color: awdIndicator.partColor(awdIndicator.fL_Wheel)
    }
    Wheel {
        objectName: "frontRightWheel"
        x: awdIndicator.width - width
        color: awdIndicator.partColor(awdIndicator.fR_Wheel)
    }
    Wheel {
        objectName: "rearLeftWheel"
        y: awdIndicator.height - height
        color: awdIndicator.partColor(awdIndicator.rL_Wheel)
    }
    Wheel {
        objectName: "rearRightWheel"
        x: awdIndicator.width - width
        y: awdIndicator.height - height
        color: awdIndicator.partColor(awdIndicator.rR_Wheel)
    }

    HalfShaft {
        objectName: "frontLeftHalfShaft"
        x: awdIndicator.wheelWidth
        y: awdIndicator.wheelHeight / 2 - awdIndicator.driveWidth / 2
        color: awdIndicator.partColor(awdIndicator.fL_Wheel)
    }
    HalfShaft {
        objectName: "frontRightHalfShaft"
        x: awdIndicator.width / 2
        y: awdIndicator.wheelHeight / 2 - awdIndicator.driveWidth / 2
        color: awdIndicator.partColor(awdIndicator.fR_Wheel)
    }
    HalfShaft {
        objectName: "rearLeftHalfShaft"
        x: awdIndicator.wheelWidth
        y: awdIndicator.height - awdIndicator.wheelHeight / 2 - awdIndicator.driveWidth / 2
        color: awdIndicator.partColor(awdIndicator.rL_Wheel)
    }
    HalfShaft {
        objectName: "rearRightHalfShaft"
        x: awdIndicator.width / 2
        y: awdIndicator.height - awdIndicator.wheelHeight / 2 - awdIndicator.driveWidth / 2
        color: awdIndicator.partColor(awdIndicator.rR_Wheel)
    }

    PropellerShaft {
        objectName: "frontPropellerShaft"
        y: awdIndicator.wheelHeight / 2
        color: awdIndicator.partColor(awdIndicator.frontDriven)
    }
    PropellerShaft {
        objectName: "rearPropellerShaft"
        y: awdIndicator.height / 2
        color: awdIndicator.partColor(awdIndicator.rearDriven)
    }

    Differential {
        objectName: "frontDifferential"
        centreY: awdIndicator.wheelHeight / 2
        radius: width / 2
        inUse: awdIndicator.fDiff
        active: awdIndicator.fDiff_active
        driven: awdIndicator.frontDriven
    }
    Differential {
        objectName: "centreDifferential"
        centreY: awdIndicator.height / 2
        radius: 0.2 * width
        inUse: awdIndicator.cDiff
        active: awdIndicator.cDiff_active
        driven: awdIndicator.frontDriven && awdIndicator.rearDriven
    }
    Differential {
        objectName: "rearDifferential"
        centreY: awdIndicator.height - awdIndicator.wheelHeight / 2
        radius: width / 2
        inUse: awdIndicator.rDiff
        active: awdIndicator.rDiff_active
        driven: awdIndicator.rearDriven
    }

    Component.onCompleted: oKiroKernel.configChangedSignal.connect(updateConfig)
    Component.onDestruction: oKiroKernel.configChangedSignal.disconnect(updateConfig)
}
