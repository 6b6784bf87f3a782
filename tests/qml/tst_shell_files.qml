import QtQuick 2.15
import QtTest 1.2
import OKIRO 1.0
import "qrc:/harness/qml"

// Importing and exporting the user's files through the program's own window
// and kernel: the file dialog of each kind (a stand-in the test answers, in
// place of the system's), the remembered folders, the proposed names, the
// round trip of module settings through a folder with an awkward name to a
// fake module, the phone's ways, and a file handed to the program from
// outside with its wait for the link.
RealWindowCase {
    id: testCase
    name: "Files"

    readonly property string fileDialogUrl: "qrc:/OKIRO/qml/myComponents/DesktopFileDialog.qml"

    property var device: null

    SignalSpy { id: hideBusySpy; signalName: "hideBusy" }
    ReferenceTimer { id: referenceWait; interval: 2000 }

    function initTestCase() {
        harness.redirect(fileDialogUrl, "qrc:/harness/qml/FileDialogStandIn.qml")
        AppSettings.deviceSelectorStartupShowCount = 50
    }

    function init() {
        AppSettings.lastDeviceIdSelected = OkiroEnums.Device_oKiro7
        for (var key of ["lastSettingsFolder", "lastLogsFolder", "lastStartPointFolder", "lastRefLapFolder",
                         "lastUserLogoFolder"])
            AppSettings[key] = ""
    }

    function cleanup() {
        hideBusySpy.target = null
        if (device) {
            device.stop()
            device = null
        }
        closeWindow()
    }

    // The file URL of a local path, as a file dialog hands it over.
    function fileUrl(path) {
        return Qt.resolvedUrl("file://" + path.split("/").map(encodeURIComponent).join("/"))
    }

    function fileDialog() {
        return findChild(win, "importExportFileDialog")
    }

    // The dialog opened by showFileDialog, once the test has it.
    function openFileDialog(devId, fileType, isImport, fileName) {
        win.showFileDialog(devId, fileType, isImport, fileName)
        var dialog = fileDialog()
        verify(dialog !== null)
        compare(dialog.visible, true)
        compare(dialog.openCount, 1)
        return dialog
    }

    // Answers the dialog and lets it go.
    function reject(dialog, folderUrl) {
        dialog.reject(folderUrl)
        wait(0)
        compare(fileDialog(), null)
    }

    // The texts of the messages the window shows.
    function messages() {
        return openedNamed("infoDialog").filter(function (dialog) { return dialog.infoMessageText !== "" })
                                        .map(function (dialog) { return dialog.infoMessageText })
    }

    function closeMessages() {
        closeOpened("infoDialog")
    }

    // An edit of the module's name, applied as a page applies it.
    function renameModule(name) {
        DevSettings.pdm.other.deviceName = name
        DevSettings.pdm.otherHasChanges = true
        kernel.applyNewPdmSettings()
        compare(DevSettings.pdm.hasChanges, false)
    }

    function lastSegment(url) {
        var text = decodeURIComponent(String(url))
        return text.slice(text.lastIndexOf("/") + 1)
    }

    // ---- the desktop's file dialog ----

    function test_dialogOfEachKind_data() {
        var settingsDash = ["файлы настроек oKiro 7 (*.okiro7)"]
        var settingsModule = ["файлы настроек ZOR12 (*.zor12)"]
        return [
            { tag: "dash settings, import", devId: 0, type: 1, isImport: true, wifi: "My Dash",
              filters: settingsDash },
            { tag: "dash settings, export", devId: 0, type: 1, isImport: false, wifi: "My Dash",
              filters: settingsDash, name: "My_Dash_", suffix: "okiro7" },
            { tag: "module settings, export, no device name", devId: 4, type: 1, isImport: false, wifi: "",
              filters: settingsModule, name: "", suffix: "zor12" },
            { tag: "dash settings, export, no device name", devId: 0, type: 1, isImport: false, wifi: "",
              filters: settingsDash, name: "", suffix: "okiro7" },
            { tag: "module settings, export, a device name with folders", devId: 4, type: 1, isImport: false,
              wifi: "../../My Dash", filters: settingsModule, name: "_.._My_Dash_", suffix: "zor12" },
            { tag: "device name with reserved characters", devId: 4, type: 1, isImport: false,
              wifi: "a\\b:c*d?e\"f<g>h|i\u0007", filters: settingsModule, name: "a_b_c_d_e_f_g_h_i__", suffix: "zor12" },
            { tag: "log import", devId: 0, type: 2, isImport: true, wifi: "My Dash",
              filters: ["файлы логов oKiro (*.olog)"] },
            { tag: "start line export keeps its name", devId: 0, type: 3, isImport: false, wifi: "My Dash",
              fileName: "Track 1", filters: ["файлы настроек oKiro (*.osl)"], name: "Track 1", suffix: "osl" },
            { tag: "start line export without a name", devId: 0, type: 3, isImport: false, wifi: "My Dash",
              fileName: "", filters: ["файлы настроек oKiro (*.osl)"], name: "", suffix: "osl" },
            { tag: "start line named with dots only", devId: 0, type: 3, isImport: false, wifi: "",
              fileName: "..", filters: ["файлы настроек oKiro (*.osl)"], name: "", suffix: "osl" },
            { tag: "start line of a log", devId: 0, type: 4, isImport: false, wifi: "",
              fileName: "Трасса #2 50%", filters: ["файлы настроек oKiro (*.osl)"], name: "Трасса #2 50%",
              suffix: "osl" },
            { tag: "reference lap import", devId: 0, type: 5, isImport: true, wifi: "My Dash",
              filters: ["файлы настроек oKiro (*.orl)"] },
            { tag: "reference lap export", devId: 0, type: 5, isImport: false, wifi: "My Dash",
              filters: ["файлы настроек oKiro (*.orl)"], name: "", suffix: "orl" },
            { tag: "best lap of a log", devId: 0, type: 6, isImport: false, wifi: "My Dash",
              filters: ["файлы настроек oKiro (*.orl)"], name: "", suffix: "orl" },
            { tag: "logo", devId: 0, type: 7, isImport: true, wifi: "My Dash", filters: ["файлы SVG (*.svg)"] },
            { tag: "unknown kind", devId: 0, type: 0, isImport: true, wifi: "My Dash", filters: [] }
        ]
    }
    function test_dialogOfEachKind(data) {
        openWindow()
        win.wifi_device_name = data.wifi
        var dialog = openFileDialog(data.devId, data.type, data.isImport, data.fileName || "")
        compare(dialog.fileType, data.type)
        compare(dialog.currentDevice, data.devId)
        compare(Array.from(dialog.nameFilters), data.filters)
        // Nothing remembered yet: the desktop.
        verify(String(dialog.folder).startsWith("file:///"), String(dialog.folder))
        verify(String(dialog.folder).endsWith("/Desktop"), String(dialog.folder))
        if (data.isImport) {
            compare(dialog.title, "Выберите файл")
            compare(dialog.fileMode, 0)
        } else {
            compare(dialog.title, "Укажите куда сохранить файл")
            compare(dialog.fileMode, 2)
            compare(dialog.defaultSuffix, data.suffix)
            // The folder, then the proposed name as one file name; no name
            // proposed when there is none (never the folder's own).
            var proposed = String(dialog.currentFile)
            if (data.name !== "")
                compare(proposed.slice(0, proposed.lastIndexOf("/")), String(dialog.folder))
            compare(dialog.proposedName, data.name)
        }
        reject(dialog)
    }

    // The laps page's best lap goes out through the window's file dialog,
    // which proposes no name (never the folder's own); the record is written
    // under the name the user gives, with the extension of its kind.
    function test_bestLapOfALogProposesNoName() {
        openWindow()
        var folder = harness.makeFolder("круги")
        verify(harness.writeCircuitLog(folder + "/заезд.olog", { seconds: 300, rate: 10 }).written)
        win.showLapsLogDialog(folder + "/заезд.olog", true)
        var page = openedOne("lapsLogDialog")
        tryVerify(function () { return page.logInfo !== undefined && !page.isLoading }, 10000)
        tryCompare(page, "opacity", 1)
        clickItem(findChild(page, "exportBestLaptBtn"))
        tryVerify(function () { return fileDialog() !== null }, 10000)
        var dialog = fileDialog()
        compare(dialog.fileType, OkiroEnums.RefLapInLog_FileType)
        compare(String(dialog.currentFile), "")
        compare(dialog.proposedName, "")
        dialog.accept(fileUrl(folder + "/лучший"))
        tryVerify(function () { return messages().indexOf("Файл сохранен успешно") >= 0 }, 10000)
        compare(harness.fileNames(folder), ["заезд.olog", "лучший.orl"])
        closeMessages()
        closeOpened("lapsLogDialog")
    }

    // Cancelling remembers the folder the user browsed to under the kind's
    // key; kinds that share a key share the folder; a kind without a key
    // remembers nothing.
    function test_cancelRemembersTheFolder() {
        openWindow()
        var folder = fileUrl(harness.makeFolder("laps"))
        reject(openFileDialog(0, OkiroEnums.RefLapInLog_FileType, false, ""), folder)
        compare(AppSettings.lastRefLapFolder, String(folder))
        compare(AppSettings.lastStartPointFolder, "")
        compare(AppSettings.lastSettingsFolder, "")

        var next = openFileDialog(0, OkiroEnums.RefLap_FileType, true, "")
        compare(String(next.folder), String(folder))
        reject(next)

        var lines = fileUrl(harness.makeFolder("lines"))
        reject(openFileDialog(0, OkiroEnums.StartLine_FileType, true, ""), lines)
        compare(String(openFileDialog(0, OkiroEnums.StartLineInLog_FileType, false, "x").folder), String(lines))
        reject(fileDialog())

        reject(openFileDialog(0, OkiroEnums.Unknown_FileType, true, ""), fileUrl(harness.makeFolder("other")))
        compare(AppSettings.lastRefLapFolder, String(folder))
        compare(AppSettings.lastStartPointFolder, String(lines))
        compare(AppSettings.lastSettingsFolder, "")
        compare(AppSettings.lastLogsFolder, "")
        compare(AppSettings.lastUserLogoFolder, "")
    }

    // Module settings go out into a folder whose name needs escaping, under
    // a name typed without its extension, and come back in; the fake module
    // online receives the imported image; the next settings dialog opens in
    // that folder.
    function test_moduleSettingsRoundTrip() {
        AppSettings.lastDeviceIdSelected = OkiroEnums.Device_oZor12
        openWindow()
        var folder = harness.makeFolder("проба #1 50%")
        verify(folder !== "")
        renameModule("Exported")

        win.wifi_device_name = "../../My Dash"
        var save = openFileDialog(OkiroEnums.Device_oZor12, OkiroEnums.Settings_FileType, false, "")
        compare(lastSegment(save.currentFile), "_.._My_Dash_")
        save.accept(fileUrl(folder + "/мои настройки"))
        compare(messages(), ["Файл сохранен успешно"])
        compare(harness.fileNames(folder), ["мои настройки.zor12"])
        compare(AppSettings.lastSettingsFolder, String(fileUrl(folder)))
        closeMessages()

        renameModule("Changed")
        device = startDevice("pdm")
        device.takeImageOf(kernel)
        tryCompare(kernel, "oKiroStatus", 1, 10000)
        device.clearReceived()

        var load = openFileDialog(OkiroEnums.Device_oZor12, OkiroEnums.Settings_FileType, true, "")
        compare(String(load.folder), String(fileUrl(folder)))
        load.accept(fileUrl(folder + "/мои настройки.zor12"))
        compare(messages(), ["Настройки ZOR12 загружены"])
        compare(DevSettings.pdm.other.deviceName, "Exported")
        tryVerify(function () {
            return device.receivedCount(OkiroEnums.FlashData, OkiroEnums.PdmCommonSettings) === 1
        }, 5000)
        // The module's name field in the image the module now holds.
        var name = Array.from(new Uint8Array(device.image()).slice(84, 84 + 9))
        compare(name.map(function (code) { return String.fromCharCode(code) }).join(""), "Exported\u0000")
    }

    // A save name that names no file: a folder (typed with or without its
    // "/", there or not yet) or the extension alone, chosen in the dialog or
    // typed on a phone. Nothing is written, inside the folder or beside it,
    // and the message says why instead of announcing a success.
    function test_saveNameThatNamesNoFile_data() {
        var folderText = "Файл не сохранен: выбрана папка, а не файл. Укажите имя файла"
        var noName = "Файл не сохранен: не указано имя файла"
        var hidden = "Файл не сохранен: имя файла не может начинаться с точки"
        return [
            { tag: "dash settings, a folder with its slash", devId: 0, type: 1, chosen: "sub/", message: folderText },
            { tag: "dash settings, a folder without its slash", devId: 0, type: 1, chosen: "sub",
              message: folderText },
            { tag: "dash settings, the extension alone", devId: 0, type: 1, chosen: ".okiro7", message: hidden },
            { tag: "module settings, a folder not there yet", devId: 4, type: 1, chosen: "new/", message: noName },
            { tag: "start line, a folder without its slash", devId: 0, type: 3, fileName: "Track 1", chosen: "sub",
              message: folderText },
            { tag: "reference lap, the extension alone", devId: 0, type: 5, chosen: ".orl", message: hidden },
            { tag: "phone, module settings, a folder with its slash", phone: true, devId: 4, type: 1, chosen: "sub/",
              message: folderText },
            { tag: "phone, dash settings, the extension alone", phone: true, devId: 0, type: 1, chosen: ".okiro7",
              message: hidden }
        ]
    }
    function test_saveNameThatNamesNoFile(data) {
        openWindow(data.phone ? { isMobile: true } : {})
        var folder = harness.makeFolder("сохранить сюда")
        harness.makeFolder("сохранить сюда/sub")
        if (data.phone) {
            win.showFileDialog(data.devId, data.type, false, "")
            var popup = popupOf(win)
            tryCompare(popup, "opened", true)
            var input = findChild(popup, "textInput")
            clickItem(input)
            verify(harness.typeText(folder + "/" + data.chosen))
            compare(input.text, folder + "/" + data.chosen)
            clickItem(findChild(popup, "okBtn"))
        } else {
            openFileDialog(data.devId, data.type, false, data.fileName || "").accept(fileUrl(folder + "/" + data.chosen))
        }
        compare(messages(), [data.message])
        compare(harness.fileNames(folder), [])
        compare(harness.fileNames(folder + "/sub"), [])
        compare(harness.fileNames(folder + "/new"), [])
    }

    // A save's folder becomes its kind's folder only once the file was
    // written there: a folder typed in the dialog that does not exist, a
    // name refused or a kind with nothing to save leave the folder
    // remembered before, where the next dialog of the kind opens again.
    function test_saveRemembersItsFolderOnceWritten_data() {
        var saved = "Файл сохранен успешно"
        var failed = "Ошибка сохранения файла, пожалуйста проверьте привелегии приложения"
        var settings = "lastSettingsFolder", lines = "lastStartPointFolder", laps = "lastRefLapFolder"
        return [
            { tag: "dash settings, written", devId: 0, type: 1, key: settings, into: "exports", message: saved },
            { tag: "dash settings, a folder not there", devId: 0, type: 1, key: settings, into: "exports/ns",
              message: failed },
            { tag: "module settings, written", devId: 4, type: 1, key: settings, into: "exports", message: saved },
            { tag: "module settings, a folder not there", devId: 4, type: 1, key: settings, into: "exports/ns",
              message: failed },
            { tag: "dash settings, a hidden name", devId: 0, type: 1, key: settings, into: "exports", name: ".x",
              message: "Файл не сохранен: имя файла не может начинаться с точки" },
            { tag: "start line, written", devId: 0, type: 3, key: lines, into: "exports", message: saved },
            { tag: "start line, a folder not there", devId: 0, type: 3, key: lines, into: "exports/ns",
              message: failed },
            { tag: "reference lap, a folder not there", devId: 0, type: 5, key: laps, into: "exports/ns",
              message: failed },
            { tag: "best lap of a log, none found", devId: 0, type: 6, key: laps, into: "exports",
              message: "Упс, с настройками что-то не то" }
        ]
    }
    function test_saveRemembersItsFolderOnceWritten(data) {
        openWindow()
        var before = String(fileUrl(harness.makeFolder("before")))
        AppSettings[data.key] = before
        var folder = harness.makeFolder("exports") + data.into.slice("exports".length)
        var dialog = openFileDialog(data.devId, data.type, false, "")
        compare(String(dialog.folder), before)
        dialog.accept(fileUrl(folder + "/" + (data.name || "saved")))
        compare(messages(), [data.message])
        var written = data.message === "Файл сохранен успешно"
        compare(harness.fileNames(folder).length, written ? 1 : 0)
        var remembered = written ? String(fileUrl(folder)) : before
        compare(AppSettings[data.key], remembered)
        closeMessages()
        var next = openFileDialog(data.devId, data.type, false, "")
        compare(String(next.folder), remembered)
        reject(next)
    }

    // ---- one answer per opening ----

    // A file of the kind, as a save writes it.
    function exported(path, devId, type) {
        verify(kernel.exportFile(path, devId, type), path)
        closeMessages()
    }
    // A reference lap's record: its time, its start line and one point.
    function lapRecord() {
        var buffer = new ArrayBuffer(48 + 30)
        var view = new DataView(buffer)
        view.setUint32(0, 83456, true)
        view.setFloat64(8, 55.5, true)
        view.setFloat64(16, 37.5, true)
        view.setFloat64(24, 90, true)
        view.setUint32(36, 1, true)
        return buffer
    }
    function lapFile(path) {
        verify(harness.writeFile(path, harness.packContainer(lapRecord())))
    }
    function storeLap() {
        var path = harness.makeFolder("stored lap") + "/stored.orl"
        lapFile(path)
        kernel.loadDataFromFile(fileUrl(path), OkiroEnums.Device_oKiro7, OkiroEnums.RefLap_FileType)
        compare(messages(), ["Настройки лучшего круга загружены"])
        closeMessages()
    }
    // The laps page of a generated log, which finds the log's best lap.
    function openLapsOfALog() {
        var log = harness.makeFolder("log of laps") + "/laps.olog"
        verify(harness.writeCircuitLog(log, { seconds: 300, rate: 10 }).written)
        win.showLapsLogDialog(log, true)
        var page = openedOne("lapsLogDialog")
        tryVerify(function () { return page.logInfo !== undefined && !page.isLoading }, 10000)
        tryCompare(page, "opacity", 1)
        return page
    }

    // The questions the window shows now (its message pop-ups with
    // buttons).
    function questions() {
        var root = win.contentItem
        while (root.parent)
            root = root.parent
        var shown = []
        for (var i = 0; i < root.children.length; ++i) {
            var layer = root.children[i]
            if (String(layer).indexOf("QQuickOverlay") !== 0)
                continue
            for (var j = 0; j < layer.children.length; ++j) {
                var host = layer.children[j]
                if (host.visible && findChild(host, "dialogBackground"))
                    shown.push(host)
            }
        }
        return shown
    }

    // Each opener of the window's file dialog acts on the dialog's first
    // answer alone: a second one for the same opening (the platform's
    // dialog confirmed again once closed, by a key that reached it) imports,
    // exports, asks and remembers nothing. The files are real; a file in
    // place is asked about once.
    function test_oneAnswerPerOpening_data() {
        var t = OkiroEnums
        var dash = t.Device_oKiro7, module = t.Device_oZor12
        var saved = "Файл сохранен успешно"
        var twice = ["accept", "accept"]
        return [
            { tag: "dash settings, save", devId: dash, type: t.Settings_FileType, answers: twice, chosen: "s",
              files: ["s.okiro7"], messages: [saved] },
            { tag: "dash settings, save over a file in place", devId: dash, type: t.Settings_FileType,
              answers: twice, chosen: "s", inPlace: "s.okiro7", files: ["s.okiro7"], messages: [saved] },
            { tag: "module settings, save", devId: module, type: t.Settings_FileType, answers: twice, chosen: "m",
              files: ["m.zor12"], messages: [saved] },
            { tag: "dash settings, load", devId: dash, type: t.Settings_FileType, isImport: true, answers: twice,
              chosen: "s.okiro7", prepare: function (folder) { exported(folder + "/s.okiro7", dash, t.Settings_FileType) },
              files: ["s.okiro7"], messages: ["Настройки oKiro 7 загружены"] },
            { tag: "module settings, load", devId: module, type: t.Settings_FileType, isImport: true,
              answers: twice, chosen: "m.zor12",
              prepare: function (folder) { exported(folder + "/m.zor12", module, t.Settings_FileType) },
              files: ["m.zor12"], messages: ["Настройки ZOR12 загружены"] },
            { tag: "start line, save", devId: dash, type: t.StartLine_FileType, answers: twice, chosen: "line",
              files: ["line.osl"], messages: [saved] },
            { tag: "start line, save over a file in place", devId: dash, type: t.StartLine_FileType,
              answers: twice, chosen: "line", inPlace: "line.osl", files: ["line.osl"], messages: [saved] },
            { tag: "start line, load", devId: dash, type: t.StartLine_FileType, isImport: true, answers: twice,
              chosen: "line.osl",
              prepare: function (folder) { exported(folder + "/line.osl", dash, t.StartLine_FileType) },
              files: ["line.osl"], messages: ["Настройки стартовой линии загружены"] },
            { tag: "reference lap, save", devId: dash, type: t.RefLap_FileType, answers: twice, chosen: "lap",
              prepare: function () { storeLap() }, files: ["lap.orl"], messages: [saved] },
            { tag: "reference lap, load", devId: dash, type: t.RefLap_FileType, isImport: true, answers: twice,
              chosen: "lap.orl", prepare: function (folder) { lapFile(folder + "/lap.orl") },
              files: ["lap.orl"], messages: ["Настройки лучшего круга загружены"] },
            { tag: "start line of a log, save", devId: dash, type: t.StartLineInLog_FileType, answers: twice,
              chosen: "log line",
              prepare: function () { kernel.setStartLineLogFileData("Трасса", 55.5, 37.5, 90, false) },
              files: ["log line.osl"], messages: [saved] },
            { tag: "best lap of a log, save", devId: dash, answers: twice, chosen: "best",
              open: function () { clickItem(findChild(openLapsOfALog(), "exportBestLaptBtn")) },
              files: ["best.orl"], messages: [saved] },
            // A late cancel remembers no folder either.
            { tag: "dash settings, save, then cancelled", devId: dash, type: t.Settings_FileType,
              answers: ["accept", "reject"], chosen: "s", files: ["s.okiro7"], messages: [saved] },
            { tag: "dash settings, load, cancelled, then chosen", devId: dash, type: t.Settings_FileType,
              isImport: true, answers: ["reject", "accept"], chosen: "s.okiro7",
              prepare: function (folder) { exported(folder + "/s.okiro7", dash, t.Settings_FileType) },
              files: ["s.okiro7"], messages: [] },
            { tag: "start line, save, cancelled, then chosen", devId: dash, type: t.StartLine_FileType,
              answers: ["reject", "accept"], chosen: "line", files: [], messages: [] }
        ]
    }
    function test_oneAnswerPerOpening(data) {
        openWindow()
        var folder = harness.makeFolder("answered " + data.tag)
        var elsewhere = fileUrl(harness.makeFolder("browsed " + data.tag))
        if (data.prepare)
            data.prepare(folder)
        var before = data.inPlace ? new Uint8Array([1, 2, 3]).buffer : null
        if (data.inPlace)
            verify(harness.writeFile(folder + "/" + data.inPlace, before))
        var folderKeys = ["lastSettingsFolder", "lastStartPointFolder", "lastRefLapFolder"]
        if (data.open) {
            data.open()
            tryVerify(function () { return fileDialog() !== null }, 10000)
        } else {
            win.showFileDialog(data.devId, data.type, !!data.isImport, "")
        }
        var dialog = fileDialog()
        compare(dialog.openCount, 1)
        var chosen = fileUrl(folder + "/" + data.chosen)
        data.answers.forEach(function (answer) {
            if (answer === "accept")
                dialog.accept(chosen)
            else
                dialog.reject(elsewhere)
        })
        wait(0)
        compare(fileDialog(), null)
        if (data.inPlace) {
            tryVerify(function () { return questions().length === 1 }, 5000)
            wait(300)
            compare(questions().length, 1)
            compare(messages(), [])
            compare(popupOf(win).dialogText, "Файл с таким именем уже существует:\n" + data.inPlace
                    + "\nЗаменить его?")
            clickItem(findChild(popupOf(win), "okBtn"))
            tryVerify(function () { return questions().length === 0 }, 5000)
        }
        compare(questions().length, 0)
        tryVerify(function () { return messages().length >= data.messages.length }, 10000)
        wait(300)
        compare(messages(), data.messages)
        compare(harness.fileNames(folder), data.files)
        if (data.inPlace)
            verify(harness.readFile(folder + "/" + data.inPlace).byteLength > 3)
        // The folder remembered is the chosen one, or none after a cancel
        // that came first; a late cancel's folder is not.
        var remembered = folderKeys.map(function (key) { return AppSettings[key] })
                                   .filter(function (value) { return value !== "" })
        compare(remembered, data.answers[0] === "accept" && data.files.length > 0 ? [String(fileUrl(folder))]
                                                                                  : data.answers[0] === "reject"
                                                                                    ? [String(elsewhere)] : [])
    }
    // ---- the phone's ways ----

    // The phone imports through the kernel's own picker (which the desktop
    // kernel does not have: it finds no file of that name) and asks an
    // export's name, trimmed and given its extension.
    function test_phone() {
        openWindow({ isMobile: true })
        win.wifi_device_name = "My Dash"
        win.showFileDialog(OkiroEnums.Device_oZor12, OkiroEnums.Settings_FileType, true, "")
        compare(fileDialog(), null)
        compare(messages(), [
            "Упс, файл не найден!\n\nПроверьте разрешения доступа или недопустимые символы в имени файла"])
        closeMessages()

        var folder = harness.makeFolder("phone")
        win.showFileDialog(OkiroEnums.Device_oZor12, OkiroEnums.Settings_FileType, false, "")
        compare(fileDialog(), null)
        var popup = popupOf(win)
        verify(popup !== null)
        compare(popup.dialogTitle, "Введите имя файла")
        compare(popup.dialogText, "My_Dash_")
        compare(popup.isTextInput, true)
        compare(popup.isCancelBtnVisible, true)
        tryCompare(popup, "opened", true)
        findChild(popup, "textInput").text = "  " + folder + "/track  "
        clickItem(findChild(popup, "okBtn"))
        compare(messages(), ["Файл сохранен успешно"])
        compare(harness.fileNames(folder), ["track.zor12"])
    }

    // ---- a file handed over from outside ----

    // A module settings file the kernel wrote, and its description as the
    // kernel hands it over.
    function incomingModuleFile(folderName, name) {
        var path = harness.makeFolder(folderName) + "/" + name
        kernel.exportFile(path, OkiroEnums.Device_oZor12, OkiroEnums.Settings_FileType)
        closeMessages()
        return { url: path, fileName: name, isImport: true, deviceId: 4, fileType: 1 }
    }

    // An offline phone: busy for up to 2 s, then the prompt; a second file
    // during the wait replaces the first without extending it; Cancel
    // imports nothing.
    function test_incomingOnAnOfflinePhone() {
        openWindow({ isMobile: true })
        var first = incomingModuleFile("in1", "first.zor12")
        var second = incomingModuleFile("in2", "second.zor12")
        renameModule("Kept")
        var timer = findChild(win, "blockImportDialogTimer")

        hideBusySpy.target = kernel
        hideBusySpy.clear()
        var endedAt = 0
        win.isBlockImportDialogChanged.connect(function () {
            if (!win.isBlockImportDialog && !endedAt)
                endedAt = Date.now()
        })
        var start = Date.now()
        referenceWait.begin()
        kernel.incomingFileSignal(first)
        compare(win.isBlockImportDialog, true)
        compare(timer.running, true)
        compare(win.isBusyOnScreen, true)
        compare(openedNamed("infoDialog").length, 1)
        compare(popupOf(win), null)

        wait(1000)
        if (!timer.running)
            skip("the machine stalled past the 2 s wait before the second file came")
        var secondAt = Date.now() - start
        kernel.incomingFileSignal(second)
        compare(openedNamed("infoDialog").length, 1)
        compare(popupOf(win), null)
        tryVerify(function () { return popupOf(win) !== null }, 5000)
        tryVerify(function () { return referenceWait.firedAt > 0 }, 5000)
        var waited = endedAt - start
        verify(waited >= 1900, "waited " + waited + " ms")
        // Extended, the wait would end 2 s after the second file, about
        // secondAt later than a 2 s timer started with the first.
        var beyond = endedAt - referenceWait.firedAt
        verify(beyond < Math.min(500, secondAt - 200),
               "waited " + waited + " ms, " + beyond + " ms beyond a 2 s timer; the second came at " + secondAt + " ms")
        compare(win.isBlockImportDialog, false)
        compare(hideBusySpy.count, 1)
        tryCompare(win, "isBusyOnScreen", false, 5000)

        var popup = popupOf(win)
        compare(popup.dialogTitle, "Внимание")
        compare(popup.dialogText, "Настройки ZOR12 будут загружены из файла\n second.zor12")
        tryCompare(popup, "opened", true)
        clickItem(findChild(popup, "cancelBtn"))
        tryCompare(popup, "visible", false)
        wait(300)
        compare(messages(), [])
        compare(DevSettings.pdm.other.deviceName, "Kept")
    }

    // The settings sync of a link that comes up during the wait shows the
    // prompt at once; a sync while still offline does not.
    function test_incomingWhenTheLinkComesUp() {
        AppSettings.lastDeviceIdSelected = OkiroEnums.Device_oZor12
        openWindow({ isMobile: true })
        var file = incomingModuleFile("in3", "module.zor12")
        var timer = findChild(win, "blockImportDialogTimer")
        kernel.incomingFileSignal(file)
        compare(win.isBlockImportDialog, true)
        // The rest of the wait is the link's.
        timer.stop()

        kernel.syncCompletedSignal()
        compare(popupOf(win), null)

        device = startDevice("pdm")
        device.takeImageOf(kernel)
        tryCompare(kernel, "oKiroStatus", 1, 10000)
        tryVerify(function () { return popupOf(win) !== null }, 5000)
        compare(win.isBlockImportDialog, false)
        var popup = popupOf(win)
        compare(popup.dialogText, "Настройки ZOR12 будут загружены из файла\n module.zor12")
        tryCompare(popup, "opened", true)
        clickItem(findChild(popup, "okBtn"))
        compare(messages(), ["Настройки ZOR12 загружены"])
    }

    // On the desktop the prompt comes at once, whatever the link; its text
    // follows the kind; OK imports with what the kernel reported.
    function test_incomingOnTheDesktop_data() {
        return [
            { tag: "module settings", name: "m.zor12", deviceId: 4, fileType: 1,
              text: "Настройки ZOR12 будут загружены из файла\n m.zor12", message: "Настройки ZOR12 загружены" },
            { tag: "module settings, name in mixed case", name: "Mod.2024.Zor12", deviceId: 4, fileType: 1,
              text: "Настройки ZOR12 будут загружены из файла\n Mod.2024.Zor12" },
            { tag: "dash settings", name: "d.okiro7", deviceId: 0, fileType: 1,
              text: "Настройки oKiro будут загружены из файла\n d.okiro7" },
            { tag: "settings of another device", name: "x.set", deviceId: 7, fileType: 1,
              text: "Настройки  будут загружены из файла\n x.set" },
            { tag: "log", name: "l.olog", deviceId: 0, fileType: 2, text: "Лог будет загружен из файла\n l.olog" },
            { tag: "start line", name: "s.osl", deviceId: 0, fileType: 3,
              text: "Координаты стартовой линии будут загружены из файла\n s.osl" },
            { tag: "start line of a log", name: "s.osl", deviceId: 0, fileType: 4, text: "Загрузить файл s.osl?" },
            { tag: "reference lap", name: "r.orl", deviceId: 0, fileType: 5,
              text: "Лучший круг будет загружен из файла\n r.orl" },
            { tag: "logo", name: "<b>logo</b>.svg", deviceId: 0, fileType: 7,
              text: "Изображение будет загружено из файла\n <b>logo</b>.svg" },
            // A file of no known kind is judged by what it holds.
            { tag: "unknown kind", name: "notes.txt", deviceId: 7, fileType: 0, text: "Загрузить файл notes.txt?",
              message: "Настройки ZOR12 загружены" }
        ]
    }
    function test_incomingOnTheDesktop(data) {
        openWindow()
        var info = incomingModuleFile("desk", data.name)
        info.deviceId = data.deviceId
        info.fileType = data.fileType
        kernel.incomingFileSignal(info)
        compare(win.isBlockImportDialog, false)
        compare(win.isBusyOnScreen, false)
        var popup = popupOf(win)
        verify(popup !== null)
        compare(popup.dialogText, data.text)
        compare(findChild(popup, "dialogTextLbl").textFormat, Text.PlainText)
        // In capitals, but the file's name as it is spelled.
        compare(findChild(popup, "dialogTextLbl").text,
                data.text.split(data.name).map(function (part) { return part.toUpperCase() }).join(data.name))
        if (!data.message) {
            popup.close()
            return
        }
        tryCompare(popup, "opened", true)
        clickItem(findChild(popup, "okBtn"))
        compare(messages(), [data.message])
    }

    // A long file name without a blank breaks into lines inside the prompt,
    // on the desktop's narrowest window and on a phone.
    function test_longIncomingNameStaysInThePrompt_data() {
        return [
            { tag: "desktop", props: {} },
            { tag: "phone", props: { isMobile: true } }
        ]
    }
    function test_longIncomingNameStaysInThePrompt(data) {
        openWindow(data.props)
        var name = new Array(7).join("настройки_моей_машины_для_трека_") + ".zor12"
        win.openIncomingFileDialog({ url: "/nowhere/" + name, fileName: name, isImport: true, deviceId: 4,
                                     fileType: 1 })
        var popup = popupOf(win)
        verify(popup !== null)
        tryCompare(popup, "opened", true)
        var text = findChild(popup, "dialogTextLbl")
        verify(text.lineCount > 2)
        verify(text.contentWidth <= text.width - text.leftPadding - text.rightPadding + 1,
               "text " + text.contentWidth + " wide in " + text.width)
        verify(popup.y >= 0 && popup.y + popup.height <= win.height, "prompt within the window's height")
        var shot = grabImage(win.contentItem)
        shot.save(harness.grabPath("incoming-long-name-" + data.tag))
        popup.close()
    }
}
