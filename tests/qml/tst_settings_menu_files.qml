import QtQuick 2.15
import QtTest 1.2
import OKIRO 1.0
import "qrc:/harness/qml"

// The dash menu's settings-file rows in the program's own window, its own
// kernel and its file dialog (the stand-in the test answers): a settings
// file exported there and imported while the menu is open rebuilds every
// row with the file's language and ECU; a file of the module's kind is
// refused and changes nothing.
RealWindowCase {
    id: testCase
    name: "SettingsMenuFiles"

    readonly property string fileDialogUrl: "qrc:/OKIRO/qml/myComponents/DesktopFileDialog.qml"

    property var stack: null
    property var settingsMenu: null

    function initTestCase() {
        harness.redirect(fileDialogUrl, "qrc:/harness/qml/FileDialogStandIn.qml")
        AppSettings.deviceSelectorStartupShowCount = 50
    }

    function init() {
        AppSettings.lastDeviceIdSelected = OkiroEnums.Device_oKiro7
        AppSettings.lastSettingsFolder = ""
    }

    function cleanup() {
        stack = null
        settingsMenu = null
        closeWindow()
    }

    function fileUrl(path) {
        return Qt.resolvedUrl("file://" + path.split("/").map(encodeURIComponent).join("/"))
    }

    function messages() {
        return openedNamed("infoDialog").filter(function (dialog) { return dialog.infoMessageText !== "" })
                                        .map(function (dialog) { return dialog.infoMessageText })
    }

    // The settings stack from the main menu, opening on the dash menu.
    function openSettings() {
        clickItem(menu.settingsButton)
        stack = openedOne("settingsStackView")
        tryCompare(stack, "busy", false)
        settingsMenu = stack.currentItem
        compare(settingsMenu.objectName, "basicSettingsDialog")
        // The rows are all made in the frames after the menu's first.
        var view = findChild(settingsMenu, "mainSettingListView")
        tryVerify(function () { return view.itemAtIndex(view.count - 1) !== null })
    }

    function rowOf(idd) {
        var view = findChild(settingsMenu, "mainSettingListView")
        var model = settingsMenu.settingsModel
        for (var i = 0; i < model.count; ++i) {
            if (model.get(i).idd === idd) {
                view.positionViewAtIndex(i, ListView.Contain)
                return view.itemAtIndex(i)
            }
        }
        return null
    }

    function clickRow(idd) {
        var row = rowOf(idd)
        verify(row !== null)
        mouseClick(row.rowMouseArea, 10 * AppStyle.pixelScale, row.height / 2)
    }

    function fileDialog() {
        var dialog = findChild(win, "importExportFileDialog")
        verify(dialog !== null)
        compare(dialog.visible, true)
        return dialog
    }

    // Language and ECU as the rows show them.
    function shown() {
        return [rowOf(OkiroEnums.Settings_Language).itemCombo.currentText,
                rowOf(OkiroEnums.Settings_Ecu).itemCombo.currentIndex,
                rowOf(OkiroEnums.Settings_Ecu).listIcon.scale]
    }

    function test_importRebuildsTheRows() {
        openWindow()
        var dash = DevSettings.dash
        var folder = harness.makeFolder("настройки дэша")
        // English and ECU 5, exported through the menu's own row.
        dash.setIsRu(0)
        dash.setCurrEcu(5)
        kernel.applyNewOkiroSettings()
        openSettings()
        clickRow(OkiroEnums.Settings_ExportFile)
        var save = fileDialog()
        compare(save.title, "Укажите куда сохранить файл")
        save.accept(fileUrl(folder + "/english.okiro7"))
        compare(messages(), ["Файл сохранен успешно"])
        closeOpened("infoDialog")
        compare(harness.fileNames(folder), ["english.okiro7"])

        // Back to Russian without an ECU, applied.
        choose(rowOf(OkiroEnums.Settings_Language).itemCombo, 0)
        choose(rowOf(OkiroEnums.Settings_Ecu).itemCombo, 0)
        mouseClick(settingsMenu.applyButtonRight)
        compare(dash.hasChanges, false)
        compare(shown()[0], "Русский")

        clickRow(OkiroEnums.Settings_ImportFile)
        var load = fileDialog()
        compare(load.title, "Выберите файл")
        load.accept(fileUrl(folder + "/english.okiro7"))
        compare(messages(), ["Настройки oKiro 7 загружены"])
        compare(stack.currentItem, settingsMenu)
        compare(shown(), ["English", 5, 1])
        compare([dash.commonSettings.isRu, dash.commonSettings.currEcuProtocol], [0, 5])
        // Taking the file over leaves nothing to apply.
        compare(dash.hasChanges, false)
    }

    function test_moduleFileRefused() {
        AppSettings.lastDeviceIdSelected = OkiroEnums.Device_oZor12
        openWindow()
        var folder = harness.makeFolder("module")
        kernel.exportFile(folder + "/module.zor12", OkiroEnums.Device_oZor12, OkiroEnums.Settings_FileType)
        closeWindow()

        AppSettings.lastDeviceIdSelected = OkiroEnums.Device_oKiro7
        openWindow()
        openSettings()
        var before = shown()
        clickRow(OkiroEnums.Settings_ImportFile)
        fileDialog().accept(fileUrl(folder + "/module.zor12"))
        compare(messages(), ["Упс, с файлом что-то не то"])
        compare(shown(), before)
        compare(DevSettings.dash.hasChanges, false)
    }

    // Picks row `index` of a combo as a user does.
    function choose(combo, index) {
        mouseClick(combo)
        tryCompare(combo.popup, "opened", true)
        var list = combo.popup.contentItem
        list.positionViewAtIndex(index, ListView.Contain)
        tryVerify(function () { return list.itemAtIndex(index) !== null })
        mouseClick(list.itemAtIndex(index))
        tryCompare(combo.popup, "visible", false)
        compare(combo.currentIndex, index)
    }
}
