.pragma library
.import OKIRO 1.0 as Okiro
.import Qt.labs.platform 1.1 as Platform

// What the program attaches to each kind of file the user imports or
// exports (an OkiroFileTypes value): the file dialog's filter, the preference
// that remembers its folder, the extension of its files and the prompt for a
// file handed to the program from outside.

function types() {
    return Okiro.OkiroEnums
}

// The folder a file dialog starts in when none is remembered: the desktop,
// or the home folder where there is no desktop folder. A dialog told to
// start in a folder that does not exist starts elsewhere and offers the
// missing folder's path, without its leading slash, as part of the name.
function defaultFolder() {
    var paths = Platform.StandardPaths
    var desktop = paths.locate(paths.DesktopLocation, "", paths.LocateDirectory)
    if (String(desktop) !== "")
        return String(paths.writableLocation(paths.DesktopLocation))
    return String(paths.writableLocation(paths.HomeLocation))
}

// The preference (an AppSettings key) that remembers the folder of a kind;
// "" for a kind whose folder is not remembered.
function folderKey(fileType) {
    var t = types()
    switch (fileType) {
    case t.Settings_FileType: return "lastSettingsFolder"
    case t.Olog_FileType: return "lastLogsFolder"
    case t.StartLine_FileType:
    case t.StartLineInLog_FileType: return "lastStartPointFolder"
    case t.RefLap_FileType:
    case t.RefLapInLog_FileType: return "lastRefLapFolder"
    case t.UserLogoSvg_FileType: return "lastUserLogoFolder"
    }
    return ""
}

// Writes `folder` (text) as the remembered folder of the kind, if it has one.
function rememberFolder(settings, fileType, folder) {
    var key = folderKey(fileType)
    if (key !== "")
        settings[key] = String(folder)
}

// The folder to remember once a dialog was accepted: the folder of the (first)
// file chosen, as URL text, which is where an export was written even when
// the dialog last browsed elsewhere; `folder`, the one it showed, when it
// gives no file.
function acceptedFolder(files, folder) {
    var list = files ? Array.from(files) : []
    if (list.length === 0)
        return String(folder)
    // As a URL property gives it, whatever encoding the file came in.
    var file = String(Qt.resolvedUrl(list[0]))
    var cut = file.lastIndexOf("/")
    if (cut < 0)
        return String(folder)
    var withSlash = file.slice(0, cut + 1)
    // A file at the root keeps the root's own slash ("file:///").
    return withSlash.endsWith(":///") ? withSlash : file.slice(0, cut)
}

// The file dialog's name filters: one text, or none.
function nameFilters(deviceId, fileType) {
    var t = types()
    switch (fileType) {
    case t.Settings_FileType:
        return [deviceId === t.Device_oKiro7 ? "файлы настроек oKiro 7 (*.okiro7)" : "файлы настроек ZOR12 (*.zor12)"]
    case t.Olog_FileType: return ["файлы логов oKiro (*.olog)"]
    case t.StartLine_FileType:
    case t.StartLineInLog_FileType: return ["файлы настроек oKiro (*.osl)"]
    case t.RefLap_FileType:
    case t.RefLapInLog_FileType: return ["файлы настроек oKiro (*.orl)"]
    case t.UserLogoSvg_FileType: return ["файлы SVG (*.svg)"]
    }
    return []
}

// The extension (with its dot) that files of the kind carry; "" for none.
function extension(deviceId, fileType) {
    var filters = nameFilters(deviceId, fileType)
    if (filters.length === 0)
        return ""
    var match = /\(\*(\.[^)]+)\)$/.exec(filters[0])
    return match ? match[1] : ""
}

// `name` ending in `ext` (any case), as it is or with `ext` added; works on
// paths and on file URLs alike.
function withExtension(name, ext) {
    var text = String(name)
    if (ext === "" || text === "")
        return text
    if (text.toLowerCase().slice(-ext.length) === ext.toLowerCase())
        return text
    return text + ext
}

// The path an export writes for the file the user chose in a save dialog
// (or typed on a phone): with the kind's extension. A folder, named with its
// "/" or an existing one (`chosenIsFolder`), is given back as it is: an
// extension would make it a hidden file inside it ("sub/.okiro7") or a file
// beside it, and the kernel refuses it and says why.
function savePath(chosen, ext, chosenIsFolder) {
    var text = String(chosen)
    return text.endsWith("/") || chosenIsFolder ? text : withExtension(text, ext)
}

// A name that stays one file name in the chosen folder: path separators,
// characters no file system takes and control characters become "_", and
// leading dots go (no hidden file, never "." or "..").
function safeFileName(name) {
    return String(name).replace(/[\/\\:*?"<>|\u0000-\u001f\u007f]/g, "_").replace(/^\.+/, "")
}

// The name an export proposes: settings files start with the connected
// device's access-point name, its blanks as underscores, and one more
// underscore. Whatever comes from the device or a file cannot steer the file
// out of the folder the user picks.
function proposedName(deviceName, fileType, isImport, fileName) {
    var name = String(fileName)
    if (deviceName !== "" && !isImport && fileType === types().Settings_FileType)
        name = String(deviceName).replace(/ /g, "_") + "_" + name
    return safeFileName(name)
}

// The file a save dialog in `folder` (URL text) proposes for `name`: the
// name as a URL part, so that "#", "%" or "?" in it stay part of the name;
// "" for no name, when the dialog is to propose none (a file URL ending in
// "/" would have the dialog offer the folder's own name).
function proposedFile(folder, name) {
    var text = String(name)
    return text === "" ? "" : String(folder) + "/" + encodeURIComponent(text)
}

// The question asked before a file handed to the program is imported.
function incomingPrompt(fileInfo) {
    var t = types()
    var name = fileInfo["fileName"]
    switch (fileInfo["fileType"]) {
    case t.Settings_FileType:
        var device = fileInfo["deviceId"] === t.Device_oKiro7 ? "oKiro"
                                                              : fileInfo["deviceId"] === t.Device_oZor12 ? "ZOR12" : ""
        return "Настройки " + device + " будут загружены из файла\n " + name
    case t.Olog_FileType: return "Лог будет загружен из файла\n " + name
    case t.StartLine_FileType: return "Координаты стартовой линии будут загружены из файла\n " + name
    case t.RefLap_FileType: return "Лучший круг будет загружен из файла\n " + name
    case t.UserLogoSvg_FileType: return "Изображение будет загружено из файла\n " + name
    }
    return "Загрузить файл " + name + "?"
}
