import QtQuick 2.15
import QtTest 1.2
import OKIRO 1.0

// The settings-file prompt: its two forms, the load of a real settings file
// through the kernel, the name check of the save form, what other file
// types and devices lead to, and its closing rules.
HarnessWindow {
    id: oKiro

    readonly property string promptUrl: "qrc:/OKIRO/qml/dialogs/MobileExportImportSettingsFileDialog.qml"

    SignalSpy { id: messageSpy; signalName: "showInfoMessage" }

    TestCase {
        id: testCase
        name: "SettingsFilePrompt"
        when: windowShown

        property var prompt: null

        function init() {
            messageSpy.target = oKiroKernel
            messageSpy.clear()
        }
        function cleanup() {
            if (prompt)
                prompt.destroy()
            prompt = null
            messageSpy.target = null
            DevSettings.dash.reloadFromStruct()
        }

        function open(props) {
            prompt = oKiro.openDialog(oKiro.promptUrl, props)
            verify(prompt !== null)
            tryCompare(prompt, "opacity", 1)
            return prompt
        }
        function messages() {
            var texts = []
            for (var i = 0; i < messageSpy.count; ++i)
                texts.push(messageSpy.signalArguments[i][0])
            return texts
        }
        // Clicks the frame's save button and waits for the prompt to go.
        function saveAndClose() {
            var closing = prompt
            var gone = false
            closing.Component.destruction.connect(function () { gone = true })
            mouseClick(closing.saveButton)
            tryVerify(function () { return gone })
            prompt = null
        }

        function test_load_text_data() {
            return [
                { tag: "dash", device: OkiroEnums.Device_oKiro7,
                  text: "Настройки oKiro будут загружены из файла\n my.okiro7" },
                { tag: "module", device: OkiroEnums.Device_oZor12,
                  text: "Настройки ZOR12 будут загружены из файла\n my.okiro7" },
                { tag: "other device", device: OkiroEnums.Device_oKiro7Boot,
                  text: "Настройки  будут загружены из файла\n my.okiro7" }
            ]
        }
        function test_load_text(data) {
            open({ isImport: true, fileName: "my.okiro7", deviceId: data.device })
            compare(prompt.dialogTitle.text, "Загрузить файл настроек?")
            compare(prompt.dialogText.text, data.text)
            compare(prompt.saveButton.text, "Загрузить")
            compare(prompt.saveButton.enabled, true)
            compare(prompt.cancelButton.visible, true)
            compare(findChild(prompt, "exportFileNameTxtField").visible, false)
        }

        function test_load_form_loads_a_settings_file() {
            var folder = harness.makeFolder("prompt files")
            var path = folder + "/saved.okiro7"
            DevSettings.dash.commonSettings.tripA = 777
            DevSettings.dash.commonSettingsHasChanges = true
            oKiroKernel.applyNewOkiroSettings(true)
            oKiroKernel.exportFile(path, OkiroEnums.Device_oKiro7, OkiroEnums.Settings_FileType)
            compare(messages(), ["Файл сохранен успешно"])
            DevSettings.dash.commonSettings.tripA = 1
            DevSettings.dash.commonSettingsHasChanges = true
            oKiroKernel.applyNewOkiroSettings(true)
            messageSpy.clear()

            open({ isImport: true, url: "file://" + path, fileName: "saved.okiro7",
                   deviceId: OkiroEnums.Device_oKiro7, fileType: OkiroEnums.Settings_FileType })
            saveAndClose()
            compare(messages(), ["Настройки oKiro 7 загружены"])
            compare(DevSettings.dash.commonSettings.tripA, 777)
        }

        function test_other_file_types_only_close() {
            var folder = harness.makeFolder("untouched")
            open({ isImport: true, url: "file://" + folder + "/missing.okiro7",
                   deviceId: OkiroEnums.Device_oKiro7 })
            saveAndClose()
            wait(50)
            compare(messages(), [])
        }

        function test_save_form_name_check() {
            open({ isImport: false, deviceId: OkiroEnums.Device_oKiro7, fileType: OkiroEnums.Settings_FileType })
            compare(prompt.dialogTitle.text, "Сохранение файла настроек")
            compare(prompt.dialogText.text, "укажите имя файла для сохранения")
            compare(prompt.saveButton.text, "Сохранить")
            var field = findChild(prompt, "exportFileNameTxtField")
            compare(field.visible, true)
            compare(field.placeholderText, "имя файла")
            compare(prompt.saveButton.enabled, false)
            field.forceActiveFocus()
            keyClick(Qt.Key_A)
            keyClick(Qt.Key_B)
            compare(field.text, "ab")
            compare(prompt.saveButton.enabled, false)
            keyClick(Qt.Key_C)
            compare(prompt.saveButton.enabled, true)
            for (var i = 0; i < 30; ++i)
                keyClick(Qt.Key_D)
            compare(field.text.length, 30)
            oKiro.saveGrab(testCase, "settings-file-prompt-save")
        }

        // The typed name goes to the kernel as it is: with a device that has
        // no settings file, the kernel says so and writes nothing.
        function test_save_form_hands_the_name_to_the_kernel() {
            open({ isImport: false, deviceId: OkiroEnums.Device_oKiro7Boot,
                   fileType: OkiroEnums.Settings_FileType })
            findChild(prompt, "exportFileNameTxtField").text = "nowhere"
            saveAndClose()
            compare(messages(), ["Упс, с настройками что-то не то"])
        }

        function test_closes_when_the_program_leaves_the_front_data() {
            return [{ tag: "suspended", signal: "applicationSuspended" },
                    { tag: "hidden", signal: "applicationHidden" }]
        }
        function test_closes_when_the_program_leaves_the_front(data) {
            var closing = open({ isImport: true })
            var gone = false
            closing.Component.destruction.connect(function () { gone = true })
            oKiro[data.signal]()
            tryVerify(function () { return gone })
            prompt = null
            compare(messages(), [])
        }
    }
}
