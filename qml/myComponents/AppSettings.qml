pragma Singleton
import Qt.labs.settings 1.0

// The user interface's own preferences. No category: each key sits at the
// top level of the program's settings store, beside the kernel's keys.
// Stored values replace the defaults when the singleton is created; writers
// that need the value on disk at once call sync().
Settings {
    property int deviceSelectorStartupShowCount: 0
    property int lastDeviceIdSelected: 0
    property string lastSettingsFolder: ""
    property string lastLogsFolder: ""
    property string lastStartPointFolder: ""
    property string lastRefLapFolder: ""
    property string lastUserLogoFolder: ""
    property int lastLogExportFileFormat: 0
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
}
