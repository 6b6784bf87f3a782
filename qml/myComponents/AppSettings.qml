pragma Singleton
import Qt.labs.settings 1.0

// The user interface's own preferences. No category: each key sits at the
// top level of the program's settings store, beside the kernel's keys.
// Stored values replace the defaults when the singleton is created; writers
// that need the value on disk at once call sync().
Settings {
    id: appSettings

    property int deviceSelectorStartupShowCount: 0
    property int lastDeviceIdSelected: 0
    property string lastSettingsFolder: ""
    property string lastLogsFolder: ""
    property string lastStartPointFolder: ""
    property string lastRefLapFolder: ""
    property string lastUserLogoFolder: ""
    property int lastLogExportFileFormat: 0
    // One entry per CAN message, 1 when its identifier is shown in
    // hexadecimal. Writers assign a whole new list.
    property var canInputMessagesIdFormatIsHex: []
    property var canOutputMessagesIdFormatIsHex: []
    property var canInputMessagesIdFormatIsHexDash: []
    property var canOutputMessagesIdFormatIsHexDash: []
    property int app_x: -1
    property int app_y: -1
    property int app_height: -1
    property int variableHeightDemoCnt: 0
    property string lastLogImportFolder: ""
    property string lastLogExportFolder: ""
    property bool gear_settings_isUseDiff: true
    property bool gear_settings_isGearsKnown: true
    property int okiro_keypad_new_cnt: 0
    property int okiro_actions_new_cnt: 0
    property int android_privacy_cnt: 0

    // The store's file keeps the entries of a list as text, so that a list
    // read at start-up would hold "1" and "0", which the pages' comparisons
    // with numbers never match. Every list is made of numbers again as it
    // arrives; an entry that is no number becomes 0.
    function numberList(value) {
        if (value === undefined || value === null || value === "")
            return []
        var items = typeof value === "object" && value.length !== undefined ? Array.from(value) : [value]
        return items.map(function (item) {
            var number = Number(item)
            return isNaN(number) ? 0 : number
        })
    }
    function keepNumbers(name) {
        var value = appSettings[name]
        var isNumberList = Array.isArray(value) && value.every(function (item) { return typeof item === "number" })
        if (!isNumberList)
            appSettings[name] = numberList(value)
    }

    onCanInputMessagesIdFormatIsHexChanged: keepNumbers("canInputMessagesIdFormatIsHex")
    onCanOutputMessagesIdFormatIsHexChanged: keepNumbers("canOutputMessagesIdFormatIsHex")
    onCanInputMessagesIdFormatIsHexDashChanged: keepNumbers("canInputMessagesIdFormatIsHexDash")
    onCanOutputMessagesIdFormatIsHexDashChanged: keepNumbers("canOutputMessagesIdFormatIsHexDash")
}
