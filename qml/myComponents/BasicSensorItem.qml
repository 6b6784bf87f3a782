import QtQuick 2.15
import OKIRO 1.0

// The base of every cell of the dash-screen preview: the position and the
// sensor it shows, the values the mode views write into it, the masks of the
// sensors the user may put there, and the click that opens the sensor picker
// for the position, or the warning settings of a fixed sensor. While a
// dialog opened here is on screen `warningActive` holds (derived cells blink
// on it); the window's disableAllWarnings lowers it in every cell.
Item {
    id: basicSensorItem

    property int sensID: 0
    property int skinPos: 0
    // The sensor's short name; it follows the id and the sensor's own
    // renames. An id that names no sensor keeps the name shown before.
    property string sensorName: ""
    // False in a cell that shows a caption of its own instead of a sensor:
    // its name then stays what the cell was given.
    property bool sensorNameFollowsSensor: true
    property string sensorUnits: ""
    property bool isFloat: false
    property int sensorValue: 0
    property real sensorValueFloat: 0
    property int sensorWarningValue: 0
    property int sensorMaxValue: 0
    property int sensorMinValue: 0
    property real sensorMaxValueFloat: 0
    property real sensorMinValueFloat: 0
    property int valueLevel: 0
    property bool showMinMax: false
    property bool isValueLevelVisible: false
    property bool isShowMaxPeak: false
    property bool warningActive: false
    property bool preWarningActive: false
    property bool isCanChangeSensID: true
    // Bit n offers the standard sensor n in the picker: all but the AWD
    // indicator (bit 21).
    property var availableStdSensors: 0xFFDFFFFF
    // Bit (custom id % 32) offers that custom sensor.
    property var availableCustomSensors: 0xFFFFFFFF
    property bool isCircuitSensorsAvailable: true
    property var gearValues: ["N", "1", "2", "3", "4", "5", "6", "7", "8", "9", "P", "R", "D"]

    // A layout may make a cell take its values or its place at once.
    property int valueAnimationDuration: 2000
    property int placeAnimationDuration: 300

    readonly property QtObject shownSensor: oKiroKernel.getSensor(sensID)
    // The preview draws the dash's modes 0 to 4. While the dash is in a mode
    // beyond them the main view stands in, and its positions are not the
    // ones the picker would write: no position can be assigned then.
    readonly property bool positionAssignable: oKiroKernel.curSkinMode < 5

    transformOrigin: Item.Left

    Binding on sensorName {
        when: basicSensorItem.sensorNameFollowsSensor && basicSensorItem.shownSensor !== null
        value: basicSensorItem.shownSensor ? basicSensorItem.shownSensor.shortSensorName : ""
        restoreMode: Binding.RestoreNone
    }

    Behavior on sensorValue { NumberAnimation { duration: basicSensorItem.valueAnimationDuration } }
    Behavior on sensorValueFloat { NumberAnimation { duration: basicSensorItem.valueAnimationDuration } }
    Behavior on x { NumberAnimation { duration: basicSensorItem.placeAnimationDuration } }
    Behavior on scale { NumberAnimation { duration: basicSensorItem.placeAnimationDuration } }
    Behavior on opacity { NumberAnimation { duration: basicSensorItem.placeAnimationDuration } }

    function disableWarning() {
        warningActive = false
    }

    function openSensorDialog() {
        if (isCanChangeSensID) {
            if (!positionAssignable)
                return
            sensorMenuShow(skinPos, availableStdSensors, availableCustomSensors, isCircuitSensorsAvailable)
        } else if (sensID === 0) {
            return
        } else if (sensID === OkiroEnums.EngineRpm_index) {
            showRpmWarningDialog()
        } else if (sensID === OkiroEnums.Gear_index) {
            gearSettingsDialogShow()
        } else {
            warningDialogShow(sensID)
        }
        warningActive = true
    }

    // Under everything a derived cell draws, whose own mouse areas take the
    // clicks in their parts.
    ClickArea {
        id: cellMouseArea
        objectName: "cellMouseArea"
        anchors.fill: parent
        onClicked: basicSensorItem.openSensorDialog()
    }

    Component.onCompleted: oKiro.disableAllWarnings.connect(disableWarning)
    Component.onDestruction: oKiro.disableAllWarnings.disconnect(disableWarning)
}
