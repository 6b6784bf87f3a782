// The main window's ways of opening dialogs and of switching the device,
// shared with the stand-in window of the QML tests. Imported without
// ".pragma library" on purpose: a component made here belongs to the context
// of the window that imports the file, so that every dialog it creates finds
// the window's names (and not those of a settings page stack).

// The start screen of a selected device: the module's logo for the module,
// the dash's screen copy for the dash and for any other value.
function startScreenUrl(deviceId) {
    return deviceId === 4 ? "qrc:/OKIRO/qml/zor12_logo.qml" : "qrc:/OKIRO/qml/DashRimuSkin.qml"
}

// The device a model belongs to: a boot loader belongs to its device
// (0 and 1 the dash, 4 and 5 the module); other values stand for themselves.
function deviceKind(model) {
    if (model === 0 || model === 1)
        return 0
    if (model === 4 || model === 5)
        return 4
    return model
}

// Switches the window to `deviceId`: stores the choice first, tells the
// kernel only when the model it holds belongs to another device (a boot
// loader the link reported keeps its model, so its requests still go out),
// and loads the device's start screen. Nothing when it is already chosen.
function switchDevice(settings, kernel, loader, deviceId) {
    if (deviceId === settings.lastDeviceIdSelected)
        return false
    settings.lastDeviceIdSelected = deviceId
    if (deviceKind(kernel.deviceId) !== deviceKind(deviceId))
        kernel.setDeviceId(deviceId)
    loader.source = startScreenUrl(deviceId)
    return true
}

// Creates the document at `url` under `parentWindow` with `props`; null,
// with a console line, when it cannot be made.
function openDialog(parentWindow, url, props) {
    var component = Qt.createComponent(url)
    if (component.status !== Component.Ready) {
        console.warn("cannot open " + url + ": " + component.errorString())
        return null
    }
    var dialog = component.createObject(parentWindow, props || {})
    if (dialog === null)
        console.warn("cannot create " + url)
    return dialog
}

// A file URL as a plain path; a path as it is.
function localPath(pathOrUrl) {
    var text = String(pathOrUrl)
    return text.indexOf("file://") === 0 ? decodeURIComponent(text.slice(7)) : text
}

// Runs `write` at once, or once the user agreed to replace what stands at
// `written` (a path or file URL), the file an export or save writes. The one
// question about replacing a file: the save dialogs ask none, since the
// program adds a kind's extension to a name that the dialog would take as it
// was ("d.2024" is written as "d.2024.okiro7"), and a question about the name
// typed would name a file that is not written. No file is replaced without a
// question that names it. A folder is no file to replace: the write refuses
// it and says why.
function replaceAfterQuestion(parentWindow, kernel, written, write) {
    if (!kernel.fileExists(written) || kernel.isFolder(written)) {
        write()
        return
    }
    var path = localPath(written)
    var name = path.slice(path.lastIndexOf("/") + 1)
    parentWindow.createDialog({
        dialogTitle: "Внимание",
        dialogText: "Файл с таким именем уже существует:\n" + name + "\nЗаменить его?",
        keepCaseOf: [name],
        isCancelBtnVisible: true
    }, function () { write() })
}

// Opens the message pop-up with `props` and wires `handlers`: a function is
// called with the pop-up on OK; a map may hold `accepted` and `canceled`.
// The pop-up, or null when it cannot be made.
function createDialog(parentWindow, props, handlers) {
    var component = Qt.createComponent("qrc:/OKIRO/qml/myComponents/MessageDialog.qml")
    if (component.status !== Component.Ready) {
        if (component.status === Component.Error)
            console.warn("MessageDialog component error: " + component.errorString())
        return null
    }
    var dialog = component.createObject(parentWindow, props || {})
    if (dialog === null) {
        console.warn("MessageDialog createObject failed")
        return null
    }
    if (typeof handlers === "function") {
        dialog.onAccepted.connect(function () { handlers(dialog) })
        return dialog
    }
    var map = handlers || {}
    if (typeof map.accepted === "function")
        dialog.onAccepted.connect(function () { map.accepted(dialog) })
    if (typeof map.canceled === "function")
        dialog.onCanceled.connect(function () { map.canceled(dialog) })
    return dialog
}

// ---- the window's answers to the kernel's messages ----

var infoDialogUrl = "qrc:/OKIRO/qml/dialogs/InfoDialog.qml"
var syncDialogUrl = "qrc:/OKIRO/qml/dialogs/SyncDialog.qml"

// The beginnings of the kernel's messages that go on with a file's path or
// name: a log exported, an installer that did not start, a log's name that
// a phone's export refused.
var pathMessageHeads = ["Успешно экспортирован лог\n",
                        "Не удалось открыть установщик обновления\n\nоткройте файл вручную:\n",
                        "Упс, чтото пошло не так. Не допустимое имя файла "]

// Where the path of a kernel message starts (-1: it names none): a path is
// shown as written, since the user looks for that very file.
function pathStart(text) {
    for (var i = 0; i < pathMessageHeads.length; ++i) {
        if (text.startsWith(pathMessageHeads[i]))
            return pathMessageHeads[i].length
    }
    return -1
}

// A message of the kernel: it stays until the user, its time-out or the end
// of a program download closes it.
function showInfoMessage(parentWindow, text) {
    return openDialog(parentWindow, infoDialogUrl, { infoMessageText: text, busyTimeout: 30000, ignoreHideBusy: true,
                                                     keepCaseFrom: pathStart(String(text)) })
}

// A message of the window or a page: the kernel's next hideBusy closes it.
// `names`: the file names and paths in the text, shown as written.
function infoDialog(parentWindow, text, names) {
    return openDialog(parentWindow, infoDialogUrl, { infoMessageText: text, busyTimeout: 30000,
                                                     keepCaseOf: names || [] })
}

// The busy display, one at a time: it lowers isBusyOnScreen when it goes,
// so that a request meanwhile, even while it fades out, opens nothing.
function showBusy(parentWindow, timeoutMs) {
    if (parentWindow.isBusyOnScreen) {
        console.log("isBusyOnScreen = true")
        return null
    }
    parentWindow.isBusyOnScreen = true
    return openDialog(parentWindow, infoDialogUrl, { infoMessageText: "", busyTimeout: timeoutMs })
}

// The sync dialog, unless one is open (it listens to later requests
// itself); it lowers isSyncDialogOn when it goes.
function showSyncDialog(parentWindow, extra) {
    if (parentWindow.isSyncDialogOn)
        return null
    parentWindow.isSyncDialogOn = true
    return openDialog(parentWindow, syncDialogUrl, { extra: extra })
}
