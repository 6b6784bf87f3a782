import QtQuick 2.15
import QtTest 1.2
import OKIRO 1.0

// The dash's common settings as a page reads them: every number property of
// the record and of its logging and GPS objects is a plain JavaScript number
// that compares with what was written, and the lists hold numbers too.
TestCase {
    id: commonSettingsTest
    name: "CommonSettings"

    Component {
        id: kernelComponent
        OkiroKernel {}
    }

    function settingsObject(kernel, part) {
        var common = kernel.currentOkiroSettings.commonSettings
        if (part === "logs")
            return common.logsSettings
        if (part === "gps")
            return common.gpsAccelerationMeasureSettings
        return common
    }

    function test_numbers_data() {
        var rows = [
            ["common", "currSkin", 9], ["common", "can1BaudId", -1], ["common", "can1BaudId", 2],
            ["common", "currEcuProtocol", 20], ["common", "isRu", 1], ["common", "ewp_minDuty", 200],
            ["common", "ewp_TargetTemp", 95], ["common", "ewp_PID_Kp", 60000], ["common", "ewp_PID_Ki", 1234],
            ["common", "ewp_PID_Kd", 65535], ["common", "lcdPwmDuty", 255], ["common", "shiftLightPwmDuty", 128],
            ["common", "autoBrightness", 3], ["common", "lightSensorSensivity", 7],
            ["common", "animationsOnOff", 4000000000], ["common", "tripA", 123456789], ["common", "tripB", 1],
            ["common", "settingsVer", 1], ["common", "okiroSerialNum", 54321],
            ["common", "secondOkiroSerialNum", 65535], ["common", "offsetFromUtc_seconds", 36000],
            ["common", "gearsCount", 6], ["common", "diffRatio", 4100], ["common", "wheelCircleLenght", 1987000],
            ["common", "fuelLevelApproxTime", 12], ["common", "fuelPressDiffBoost", 1],
            ["common", "fuelType_stoichiometry", 1470], ["common", "egt2canSensorsCount", 4],
            ["logs", "config", 31], ["logs", "rateHz", 50], ["logs", "maxFilesCount", 200],
            ["logs", "logFileSizeMB", 16], ["logs", "logPauseDelay", 30], ["logs", "logTrigger1SourceId", 164],
            ["logs", "logTrigger2SourceId", 131], ["logs", "modules", 65535], ["logs", "trigger1Value", 40000],
            ["logs", "trigger2Value", 2], ["logs", "stdSensors", 4294967295], ["logs", "customSensors", 2147483648],
            ["gps", "userBreakingSpeed", 100], ["gps", "configBits", 63], ["gps", "accXCalibrationValue", -32768],
            ["gps", "accYCalibrationValue", 32767], ["gps", "accZCalibrationValue", -1],
            ["gps", "startPointLat", 55.5], ["gps", "startPointLon", -37.25], ["gps", "startPointCourse", 271.75]
        ]
        return rows.map(function (row) {
            return { tag: row[0] + "." + row[1] + " = " + row[2], part: row[0], property: row[1], value: row[2] }
        })
    }
    function test_numbers(data) {
        var kernel = createTemporaryObject(kernelComponent, commonSettingsTest)
        var target = settingsObject(kernel, data.part)
        verify(typeof target[data.property] === "number",
               data.property + " reads as " + typeof target[data.property] + " before the write")
        target[data.property] = data.value
        var read = target[data.property]
        verify(typeof read === "number", data.property + " reads as " + typeof read)
        verify(read == data.value, data.property + " reads " + read)
        compare(Number(read), data.value)
    }

    function test_listsHoldNumbers_data() {
        return [
            "skinsSettings", "inputExtraPortAssigment", "inputCaptureCorrection", "gearRatios",
            "inputPortAssigment", "fansSettings", "input16ChannelModuleSettings", "oilPressWarningLevels",
            "output3ChannelModuleSettings", "pdmsSerial"
        ].map(function (name) { return { tag: name, part: "common", property: name } }).concat([
            { tag: "userSpeedRanges", part: "gps", property: "userSpeedRanges" },
            { tag: "userDistanceRanges", part: "gps", property: "userDistanceRanges" }
        ])
    }
    function test_listsHoldNumbers(data) {
        var kernel = createTemporaryObject(kernelComponent, commonSettingsTest)
        var list = settingsObject(kernel, data.part)[data.property]
        verify(list.length > 0, data.property + " is empty")
        var flat = []
        for (var i = 0; i < list.length; ++i)
            flat = flat.concat(Array.isArray(list[i]) ? list[i] : [list[i]])
        for (var k = 0; k < flat.length; ++k)
            verify(typeof flat[k] === "number", data.property + " holds a " + typeof flat[k])
    }
}
