import QtQuick 2.15
import QtTest 1.2
import OKIRO 1.0
import "qrc:/harness/qml"

// The dash's name fields take no more of a name than its settings image
// keeps in the name's record: typed key by key and pasted against the fake
// dash, each name reaches the dash as the field showed it when "Применить"
// was pressed, and shows the same after the next download. The track name
// of the start line takes no more than a start-line file keeps of it.
HarnessWindow {
    id: oKiro

    MyTextField { id: clipboardSource; visible: false }

    NameBytesCase {
        id: testCase
        name: "NameBytesDash"
        when: windowShown

        // Where the dash's image keeps its records.
        readonly property int gauges: 3960           // 60 bytes each, the name at 4
        readonly property int analogTables: 6860     // 304 bytes each, the name first
        readonly property int extra: 16588
        readonly property int canDigitalInputs: extra + 428 + 1728 // 36 bytes each, the name first
        readonly property int keypad0: extra + 9884  // button names at 8

        function openByName(name, props) {
            page = oKiro.openStackPage(testCase, name, props || {})
        }

        function rows() {
            var E = OkiroEnums
            return [
                { tag: "CAN digital input name", device: "dash", size: 32, chars: 30,
                  prepare: function () {
                      var message = DevSettings.dash.extra.customCan.canInMessages[0]
                      message.isMessageEnabled = true
                      message.canId = 0x300
                  },
                  open: function () { openByName("canDigitalInputsDialog", { parentDev: E.Device_oKiro7 }) },
                  list: "listOfMessages", field: "nameField",
                  offset: function (k) { return canDigitalInputs + 36 * k } },
                { tag: "keypad button name", device: "dash", size: 32, chars: 30,
                  prepare: function () { DevSettings.dash.extra.keypads[0].keypadType = E.Device_Keypad8 },
                  open: function () {
                      openByName("keypadButtonsSettingsDialog", { keypads: DevSettings.dash.extra.keypads,
                                                                   keypadIndex: 0, isDash: true,
                                                                   isCanControlLeds: true })
                  },
                  list: "listOfButtons", field: "buttonNameField",
                  offset: function (k) { return keypad0 + 8 + 32 * k } },
                { tag: "user analog sensor name", device: "dash", size: 32, chars: 30,
                  open: function () { openByName("customAnalogSensors") },
                  list: "listOfCustomAnalogSensors", field: "sensorNameField",
                  offset: function (k) { return analogTables + 304 * k } },
                // Eleven letters of two bytes fit its 23: the limit falls
                // inside a wider letter only after three-byte signs.
                { tag: "user gauge name", device: "dash", size: 24, chars: 11, mixed: "a€€€€€€€ЖЖ",
                  open: function () { openByName("userCustomSensorDialog") },
                  list: "listOfCustomAnalogSensors", field: "sensorNameField",
                  offset: function (k) { return gauges + 60 * k + 4 } }
            ]
        }

        function test_names_data() {
            return rows()
        }
        function test_names(data) {
            checkRow(data)
        }

        function test_refusedKey_data() {
            return listRows()
        }
        function test_refusedKey(data) {
            checkRefusedKey(data)
        }

        // A track name longer than a start-line file keeps of it (one taken
        // from elsewhere: a typed one is at most 16 letters) shows whole;
        // once edited, the field shows what the file then keeps, and the
        // next export writes exactly that.
        function test_startLineName() {
            var longName = "Автодром Москоу Рейсвей, большое кольцо 2"
            verify(utf8Size(longName) > 59)
            DevSettings.dash.commonSettings.gpsAccelerationMeasureSettings.startPointName = longName
            oKiro.changeCurrentDeviceInterface(OkiroEnums.Device_oKiro7)
            openByName("gpsModuleSettings")
            var field = findChild(page, "startPointNameField")
            tryCompare(field, "text", longName)

            mouseClick(field)
            tryVerify(function () { return field.activeFocus })
            field.cursorPosition = field.length
            keyClick(Qt.Key_Backspace)
            var shown = fitted(longName.substring(0, longName.length - 1), 59, longName.length)
            compare(field.text, shown)
            compare(DevSettings.dash.commonSettings.gpsAccelerationMeasureSettings.startPointName, shown)
            // A letter past the file's bytes is refused.
            verify(harness.typeText("ЯЯ"))
            compare(field.text, fitted(shown + "ЯЯ", 59, longName.length))

            var path = harness.makeFolder("start line names") + "/line.osl"
            kernel.exportFile(path, OkiroEnums.Device_oKiro7, OkiroEnums.StartLine_FileType)
            var record = harness.unpackContainer(harness.readFile(path))
            compare(record.byteLength, 76)
            compare(nameIn(record, 0, 60), field.text)
        }
    }
}
