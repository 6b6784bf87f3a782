import QtQuick 2.15
import OKIRO 1.0

// What a test of the dash preview's views changes in the window's settings
// model, put back: fields of sensors (changed through editSensor), the cell
// positions and skin settings of every skin (through the kernel, as the
// sensor picker and the count buttons write them), the language flag and
// the kernel's current skin and mode. Call save() in initTestCase() and
// restore() in cleanup().
QtObject {
    id: skinSettingsGuard

    property var sensorEdits: []
    property var savedPositions: []
    property var savedSkinSettings: []
    property int savedIsRu: 0

    function save() {
        savedPositions = JSON.parse(JSON.stringify(DevSettings.dash.skinsPos))
        savedSkinSettings = JSON.parse(JSON.stringify(DevSettings.dash.commonSettings.skinsSettings))
        savedIsRu = DevSettings.dash.commonSettings.isRu
    }

    // Changes fields of a sensor of the model; restore() puts them back.
    function editSensor(id, values) {
        var sensor = oKiroKernel.getSensor(id)
        var old = {}
        for (var key in values)
            old[key] = sensor[key]
        var edits = Array.from(sensorEdits)
        edits.push({ sensor: sensor, values: old })
        sensorEdits = edits
        for (key in values)
            sensor[key] = values[key]
        return sensor
    }

    function restore() {
        for (var i = sensorEdits.length - 1; i >= 0; --i) {
            var edit = sensorEdits[i]
            for (var key in edit.values)
                edit.sensor[key] = edit.values[key]
        }
        sensorEdits = []
        restoreSkins()
        DevSettings.dash.setIsRu(savedIsRu)
        oKiroKernel.curSkinNum = 0
        oKiroKernel.curSkinMode = 0
    }

    // Skin by skin and mode by mode, only where something changed.
    function restoreSkins() {
        for (var skin = 0; skin < savedPositions.length; ++skin) {
            var current = DevSettings.dash.skinsPos[skin]
            for (var mode = 0; mode < savedPositions[skin].length; ++mode) {
                var ids = Array.from(current[mode])
                for (var pos = 0; pos < ids.length; ++pos) {
                    if (ids[pos] === savedPositions[skin][mode][pos])
                        continue
                    oKiroKernel.curSkinNum = skin
                    oKiroKernel.curSkinMode = mode
                    oKiroKernel.saveNewSkinPos(savedPositions[skin][mode][pos], pos)
                }
            }
            var bytes = Array.from(DevSettings.dash.commonSettings.skinsSettings[skin])
            for (var index = 0; index < bytes.length; ++index) {
                if (bytes[index] === savedSkinSettings[skin][index])
                    continue
                oKiroKernel.curSkinNum = skin
                oKiroKernel.saveNewSkinSettings(index, savedSkinSettings[skin][index])
            }
        }
    }
}
