import QtQuick 2.15
import QtQuick.Window 2.15
import OKIRO 1.0
import "utils/WindowFunctions.js" as WindowFunctions
import "utils/FileKinds.js" as FileKinds
import "utils/LogicWording.js" as LogicWording

// The main window. It creates the one kernel, hands its settings trees to
// DevSettings, sizes itself for a desktop or a phone, shows the selected
// device's start screen in the largest 16:10 area right of the main menu and
// lays the device selector, the mode mask and the toast over it. Every page
// and dialog is created under it, so its names below reach them all: the
// scale, the platform flags, the shared flags, the timers, the dialog
// openers and the device switch. It also answers the kernel's program-wide
// signals.
Window {
    id: oKiro
    objectName: "oKiro"

    // Platform. Computed, unless the window is created with other values
    // (which is how a phone layout can be looked at on a desktop).
    property bool isMobile: Qt.platform.os === "android" || Qt.platform.os === "ios"
    property bool isTablet: width / height < 1.4
    property bool isNarrowScreen: Screen.width / Screen.height > 2
    property bool isIPhoneX: isNarrowScreen && Qt.platform.os === "ios"

    // On the desktop the width follows the screen only; the user may change
    // the height between the 16:10 height right of the menu and the screen's.
    property real menuWidth: !isMobile ? 75
                                       : Screen.width * (isNarrowScreen ? 0.10 : isTablet ? 0.08 : 0.11)
    width: isMobile ? Screen.width : (Screen.width - menuWidth > 900 ? 900 : Screen.width * 0.7)
    height: isMobile ? Screen.height : (width - menuWidth) / 1.6
    minimumWidth: width
    maximumWidth: width
    minimumHeight: isMobile ? height : (width - menuWidth) / 1.6
    maximumHeight: isMobile ? height : Screen.height
    visibility: isMobile ? Window.FullScreen : Window.AutomaticVisibility

    // The 16:10 box in which dialogs lay themselves out on phones.
    property int dialogsWidth: isNarrowScreen ? (height * 1.6 > width ? width : height * 1.6) : width
    property int dialogsHeight: (width - menuWidth) / 1.6 > height ? height : (width - menuWidth) / 1.6
    readonly property real scaleX: AppStyle.pixelScale
    readonly property real skinScale: mainScreenLoader.width / 1280

    // Access-point name of the connected device, read from its web page after
    // every change of the link status.
    property string wifi_device_name: ""
    // Raised by the window when it opens the sync dialog, lowered by that
    // dialog when it goes.
    property bool isSyncDialogOn: false
    // Raised and lowered by the log dialog itself.
    property bool isLogDialogOn: false
    // Raised by the window when it shows a busy indicator, lowered by that
    // indicator when it goes.
    property bool isBusyOnScreen: false
    // The settings stack shows the module's pages.
    property bool isPdmSettingsOnScreen: false
    // An incoming file waits for the link before its prompt.
    property bool isBlockImportDialog: false
    // The last file description received from the kernel.
    property var incomingFileInfo
    property var pdmDescription: oKiroKernel.pdmDescription
    property alias disabledModeMask: disabledModeMask

    // Whether the program is the application in front; pages ask this
    // rather than the application's state.
    readonly property bool isApplicationActive: Qt.application.state === Qt.ApplicationActive

    signal disableAllWarnings()
    signal applicationSuspended()
    signal applicationHidden()
    signal applicationActive()

    // The control that had the keyboard last while the window was active.
    // While another window has the keyboard (the system's file dialog),
    // the window reports none; a message opened meanwhile gives the focus
    // back here when it closes (FocusHandover).
    property Item lastFocusedItem: null
    onActiveFocusItemChanged: {
        if (active && activeFocusItem !== null && activeFocusItem.parent !== null)
            lastFocusedItem = activeFocusItem
    }

    visible: true
    color: "black"
    title: oKiroKernel.oKiroStatus === 1 ? "Подключен " + wifi_device_name : "Оффлайн "

    readonly property string logsDialogUrl: "qrc:/OKIRO/qml/dialogs/LogsDialog.qml"
    // The access-point name request gives up after this long.
    readonly property int wifiNameTimeoutMs: 5000

    onWidthChanged: {
        console.log("window width " + width)
        AppStyle.appWindowWidth = width
    }
    onHeightChanged: windowUtils.saveWindowLater()
    onXChanged: windowUtils.saveWindowLater()
    onYChanged: windowUtils.saveWindowLater()

    Component.onCompleted: {
        console.log("platform " + Qt.platform.os + (isMobile ? ", phone layout" : ", desktop layout"))
        AppStyle.appWindowWidth = width
        DevSettings.pdm = oKiroKernel.currentPdmSettings
        DevSettings.dash = oKiroKernel.currentOkiroSettings
        windowUtils.restoreWindow()
        if (oKiroKernel.IsDEBUG) {
            if (Qt.platform.os !== "windows")
                flags = Qt.WindowStaysOnTopHint
            debugWarningLabel.visible = true
        }
        if (!isMobile && height === minimumHeight && AppSettings.variableHeightDemoCnt < 3)
            variableHeightDemoAnim.start()
        // What the kernel element and the mask do once complete, here so
        // that both find DevSettings set.
        startDevice()
        startMask()
    }

    // The selected device's start screen, the kernel's model and platform,
    // and the log-rate check. A stored choice that names neither device
    // counts as the dash, for the menu and the selector too.
    function startDevice() {
        var device = AppSettings.lastDeviceIdSelected === OkiroEnums.Device_oZor12
                     ? OkiroEnums.Device_oZor12 : OkiroEnums.Device_oKiro7
        AppSettings.lastDeviceIdSelected = device
        mainScreenLoader.source = WindowFunctions.startScreenUrl(device)
        oKiroKernel.setDeviceId(device)
        oKiroKernel.IsMobile = isMobile
        showLogWarningMessage()
    }

    function startMask() {
        oKiroKernel.skinModeChanged.connect(disabledModeMask.updateMask)
        oKiroKernel.deviceIdChanged.connect(disabledModeMask.updateMask)
        oKiroKernel.configChangedSignal.connect(disabledModeMask.updateMask)
        deviceSelector.deviceSelectorChanged.connect(disabledModeMask.updateMask)
        disabledModeMask.updateMask()
    }
    Component.onDestruction: windowUtils.saveWindow()

    // With unapplied edits the window stays and asks first: "Применить"
    // applies them (and ends the program only offline, so that an upload
    // can still go out), "Нет, Удалить" ends it without applying.
    onClosing: function (close) {
        if (!DevSettings.dash.hasChanges && !DevSettings.pdm.hasChanges)
            return
        close.accepted = false
        createDialog({
            dialogTitle: "Внимание",
            dialogText: "У вас есть не сохраненные изменения\nПрименить?",
            acceptBtnText: "Применить",
            cancelBtnText: "Нет, Удалить",
            cancelBtnColor: "#975a5a",
            isExitBtnVisible: true,
            isCancelBtnVisible: true
        }, {
            accepted: function () {
                if (DevSettings.dash.hasChanges)
                    oKiroKernel.applyNewOkiroSettings()
                if (DevSettings.pdm.hasChanges)
                    oKiroKernel.applyNewPdmSettings()
                if (oKiroKernel.oKiroStatus === 0)
                    Qt.quit()
            },
            canceled: function () { Qt.quit() }
        })
    }

    // ---- application state ----

    // Acts on a new application state: hidden or suspended drops the link
    // (ending the log list mode first); inactive only tells the pages that
    // close then.
    function handleApplicationState(state) {
        console.log("application state " + state)
        switch (state) {
        case Qt.ApplicationSuspended:
            endLogListMode()
            applicationSuspended()
            oKiroKernel.goWifiOffline()
            break
        case Qt.ApplicationHidden:
            endLogListMode()
            applicationHidden()
            oKiroKernel.goWifiOffline()
            break
        case Qt.ApplicationInactive:
            applicationHidden()
            break
        case Qt.ApplicationActive:
            applicationActive()
            break
        }
    }

    function endLogListMode() {
        if (isLogDialogOn)
            oKiroKernel.sendToOkiroQueue(OkiroEnums.CommandMessage, OkiroEnums.GetLogFilesList, 0)
    }

    // ---- device switch ----

    function changeCurrentDeviceInterface(deviceId) {
        if (WindowFunctions.switchDevice(AppSettings, oKiroKernel, mainScreenLoader, deviceId))
            console.log("start screen " + mainScreenLoader.source)
    }

    // ---- dialog openers ----

    function createDialog(props, handlers) {
        return WindowFunctions.createDialog(oKiro, props, handlers)
    }
    function openDialog(url, props) {
        return WindowFunctions.openDialog(oKiro, url, props)
    }
    function infoDialog(infoText, names) {
        WindowFunctions.infoDialog(oKiro, infoText, names)
    }
    function modeMenuShow() {
        openDialog("qrc:/OKIRO/qml/dialogs/SkinModeSettingsDialog.qml")
    }
    function sensorMenuShow(parent_id, availableStdSensors, availableCustomSensors, isCircuitSensorsAvailable) {
        openDialog("qrc:/OKIRO/qml/dialogs/SensorMenu.qml", {
                       parent_id: parent_id,
                       availableStdSensors: availableStdSensors,
                       availableCustomSensors: availableCustomSensors,
                       isCircuitSensorsAvailable: isCircuitSensorsAvailable
                   })
    }
    function warningDialogShow(currIndex) {
        openDialog("qrc:/OKIRO/qml/dialogs/WarningDialog.qml", { currIndex: currIndex })
    }
    function showRpmWarningDialog() {
        openDialog("qrc:/OKIRO/qml/dialogs/RpmWarningDialog.qml")
    }
    function gearSettingsDialogShow() {
        openDialog("qrc:/OKIRO/qml/dialogs/GearSettingsDialog.qml")
    }
    function showLogsSettingsDialog() {
        openDialog("qrc:/OKIRO/qml/dialogs/LogsSettingsDialog.qml")
    }
    function showTripConfigDialog() {
        openDialog("qrc:/OKIRO/qml/dialogs/TripConfigDialog.qml")
    }
    function oilPressureWarningDialogShow() {
        openDialog("qrc:/OKIRO/qml/dialogs/OilPressureWarningDialog.qml")
    }
    function showLapsLogDialog(logPath, isExternalFile) {
        openDialog("qrc:/OKIRO/qml/dialogs/LapsLogDialog.qml",
                   { logFilePath: logPath, isExternalFile: isExternalFile })
    }
    // A warning dialog went: every cell stops its warning blink 1500 ms
    // after the first of a series.
    function warningDialogClosed() {
        if (!timerDisableAllWarnings.running)
            timerDisableAllWarnings.start()
    }

    // ---- words of the module's logic (one copy in utils/LogicWording.js) ----

    readonly property ListModel keypadTypeModel: ListModel {
        id: keypadTypes
        Component.onCompleted: LogicWording.fillKeypadTypeModel(keypadTypes)
    }
    function getPdmFunctionDescription(thisFunctionID) { return LogicWording.getPdmFunctionDescription(thisFunctionID) }
    function getGlobalFuncDescription(f_list, f_id) { return LogicWording.getGlobalFuncDescription(f_list, f_id) }
    function createNewFuncId(funcList) { return LogicWording.createNewFuncId(funcList) }
    function getChannelName(inChannelType, inChannel) { return LogicWording.getChannelName(inChannelType, inChannel) }
    function getCounterDescription(f_list, f_id) { return LogicWording.getCounterDescription(f_list, f_id) }
    function getKeypadName(k, settings) { return LogicWording.getKeypadName(k, settings) }

    // ---- files ----

    readonly property string fileDialogUrl: "qrc:/OKIRO/qml/myComponents/DesktopFileDialog.qml"

    // The one way to import or export a file of the user's: `devId` and
    // `fileType` go to the kernel as they are, `fileName` is the name an
    // export proposes. The desktop asks the platform's file dialog, in the
    // kind's remembered folder; a phone hands the import to the kernel's own
    // picker and asks for an export's name. An export always gets its kind's
    // extension, so that the file can be imported again.
    function showFileDialog(devId, fileType, isImport, fileName) {
        var name = FileKinds.proposedName(wifi_device_name, fileType, isImport, fileName)
        var extension = FileKinds.extension(devId, fileType)
        if (isMobile) {
            if (isImport) {
                oKiroKernel.loadDataFromFile("openDialog", devId, fileType)
                return
            }
            createDialog({
                dialogTitle: "Введите имя файла",
                dialogText: name,
                isCancelBtnVisible: true,
                isTextInput: true
            }, function (dialog) {
                var written = exportPath(dialog.dialogText, devId, fileType)
                replaceAfterQuestion(written, function () { oKiroKernel.exportFile(written, devId, fileType) })
            })
            return
        }

        var dialog = WindowFunctions.openDialog(oKiro, fileDialogUrl, {
                                                    fileType: fileType,
                                                    currentDevice: devId,
                                                    nameFilters: FileKinds.nameFilters(devId, fileType)
                                                })
        if (dialog === null)
            return
        // The platform dialog's modes FileDialog.OpenFile and
        // FileDialog.SaveFile, by value: the window does not load the
        // platform's module before a file dialog is wanted.
        var openFileMode = 0
        var saveFileMode = 2
        var key = FileKinds.folderKey(fileType)
        if (key !== "" && AppSettings[key] !== "")
            dialog.folder = AppSettings[key]
        if (isImport) {
            dialog.title = "Выберите файл"
            dialog.fileMode = openFileMode
            dialog.chosen.connect(function () {
                oKiroKernel.loadDataFromFile(String(dialog.files[0]), devId, fileType)
                dialog.destroy()
            })
        } else {
            dialog.fileMode = saveFileMode
            dialog.defaultSuffix = extension.slice(1)
            var proposed = FileKinds.proposedFile(dialog.folder, name)
            if (proposed !== "")
                dialog.currentFile = proposed
            dialog.title = "Укажите куда сохранить файл"
            dialog.chosen.connect(function () {
                // A folder typed in the dialog may not exist: it becomes
                // the kind's folder only once the file was written there.
                var folder = FileKinds.acceptedFolder(dialog.files, dialog.folder)
                var written = exportPath(String(dialog.files[0]), devId, fileType)
                dialog.destroy()
                replaceAfterQuestion(written, function () {
                    if (oKiroKernel.exportFile(written, devId, fileType))
                        FileKinds.rememberFolder(AppSettings, fileType, folder)
                })
            })
        }
        dialog.cancelled.connect(function () { dialog.destroy() })
        dialog.open()
        // Once more on the open dialog: the widget dialog that stands in
        // where the system has none empties its name field when it opens
        // (and a save with an empty name cannot be confirmed).
        if (!isImport && proposed !== "")
            dialog.currentFile = proposed
    }

    // The file an export writes for the one the user chose: with its kind's
    // extension; a folder chosen stays a folder, which the kernel refuses.
    function exportPath(chosen, devId, fileType) {
        var path = String(chosen)
        return FileKinds.savePath(path, FileKinds.extension(devId, fileType), oKiroKernel.isFolder(path))
    }
    function replaceAfterQuestion(written, write) {
        WindowFunctions.replaceAfterQuestion(oKiro, oKiroKernel, written, write)
    }

    // A file handed to the program from outside. A phone whose link is not
    // up yet waits up to 2 s for it (the prompt comes as soon as the
    // settings are in sync); a second file during the wait replaces the
    // first without extending it.
    function takeIncomingFile(fileInfo) {
        incomingFileInfo = fileInfo
        if (isMobile && oKiroKernel.oKiroStatus === 0) {
            isBlockImportDialog = true
            if (!blockImportDialogTimer.running)
                blockImportDialogTimer.start()
            oKiroKernel.showBusyWithTimeout(2000)
            return
        }
        openIncomingFileDialog(fileInfo)
    }

    // Asks before the file is imported; a refusal gives the file back.
    function openIncomingFileDialog(fileInfo) {
        isBlockImportDialog = false
        blockImportDialogTimer.stop()
        createDialog({
            dialogTitle: "Внимание",
            dialogText: FileKinds.incomingPrompt(fileInfo),
            keepCaseOf: [String(fileInfo["fileName"])],
            isCancelBtnVisible: true
        }, {
            accepted: function () {
                oKiroKernel.loadDataFromFile(fileInfo["url"], fileInfo["deviceId"], fileInfo["fileType"])
            },
            canceled: function () { oKiroKernel.ios_stop_securityScope(fileInfo["url"]) }
        })
    }

    Timer {
        id: blockImportDialogTimer
        objectName: "blockImportDialogTimer"
        interval: 2000
        onTriggered: {
            oKiroKernel.hideBusy()
            oKiro.openIncomingFileDialog(oKiro.incomingFileInfo)
        }
    }

    // ---- reactions to the kernel ----

    // The installer of a newer program version: on the program's download
    // site for the platforms that have one, none elsewhere (the notice then
    // only informs).
    function installerUrl(verNum, platform) {
        var os = platform === undefined ? Qt.platform.os : platform
        if (os === "windows")
            return oKiroKernel.programDownloadsUrl + "win/oKiro_v" + verNum + ".exe"
        if (os === "osx" || os === "macos")
            return oKiroKernel.programDownloadsUrl + "macos/oKiro_v" + verNum + ".dmg"
        return ""
    }

    function showLogWarningMessage() {
        if (!oKiroKernel.IsLogsSettingsMustBeChanged)
            return
        createDialog({
            dialogTitle: "Внимание",
            dialogText: "В текущей версии доступные частоты логирования\n изменены на 10, 25 или 50гц\nВам нужно изменить настройки логирования",
            isCancelBtnVisible: false
        }, function () { openDialog(logsDialogUrl) })
    }

    // The request for the access point's name under way; a later status
    // change replaces it, and an answer to a replaced one is ignored.
    property var wifiNameRequest: null

    // Reads the access point's name ("name:password") from the device's web
    // page; anything else (an error, an HTML page) leaves it empty.
    function readWifiDeviceName() {
        wifi_device_name = ""
        if (wifiNameRequest !== null) {
            var replaced = wifiNameRequest
            wifiNameRequest = null
            replaced.abort()
        }
        wifiNameTimer.stop()
        if (oKiroKernel.dev_conn_type !== OkiroEnums.Connection_Wifi)
            return
        var request = new XMLHttpRequest()
        request.onreadystatechange = function () {
            if (request.readyState !== XMLHttpRequest.DONE || request !== wifiNameRequest)
                return
            wifiNameRequest = null
            wifiNameTimer.stop()
            var answer = String(request.responseText)
            var parts = answer.split(":")
            if (parts.length >= 2 && answer.indexOf("div") < 0)
                wifi_device_name = parts[0]
        }
        wifiNameRequest = request
        request.open("GET", oKiroKernel.deviceWebUrl + "/getData.htm")
        request.setRequestHeader("Content-Encoding", "UTF-8")
        request.send()
        wifiNameTimer.start()
    }

    Timer {
        id: wifiNameTimer
        objectName: "wifiNameTimer"
        interval: oKiro.wifiNameTimeoutMs
        onTriggered: {
            var late = oKiro.wifiNameRequest
            oKiro.wifiNameRequest = null
            if (late !== null)
                late.abort()
        }
    }

    // ---- children ----

    BasicLabel {
        id: debugWarningLabel
        objectName: "debugWarningLabel"
        anchors.fill: parent
        text: "DEBUG"
        rotation: 25
        font.pixelSize: 300 * AppStyle.pixelScale
        color: "red"
        opacity: 0.05
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        z: 9999999
        visible: false
    }

    WindowLayoutUtils {
        id: windowUtils
        win: oKiro
        settings: AppSettings
        isMobile: oKiro.isMobile
    }

    // Shows on the first desktop starts that the height can be changed.
    SequentialAnimation {
        id: variableHeightDemoAnim
        objectName: "variableHeightDemoAnim"
        loops: 2
        NumberAnimation {
            target: oKiro
            property: "height"
            from: oKiro.minimumHeight
            to: oKiro.minimumHeight + 30
            duration: 300
        }
        NumberAnimation {
            target: oKiro
            property: "height"
            from: oKiro.minimumHeight + 30
            to: oKiro.minimumHeight
            duration: 300
        }
        onStopped: AppSettings.variableHeightDemoCnt = AppSettings.variableHeightDemoCnt + 1
    }

    FontLoader {
        id: cFontLoaderMediumItalic
        objectName: "cFontLoaderMediumItalic"
        source: "qrc:/OKIRO/fonts/PF_DinDisplay_Pro_Medium_Italic.ttf"
    }

    Connections {
        target: Qt.application
        function onStateChanged() { oKiro.handleApplicationState(Qt.application.state) }
    }

    OkiroKernel {
        id: oKiroKernel
        objectName: "oKiroKernel"

        onShowInfoMessage: function (infoMessageText) {
            WindowFunctions.showInfoMessage(oKiro, infoMessageText)
        }
        onNewClientVersionFound: function (verNum) {
            oKiro.openDialog(WindowFunctions.infoDialogUrl, {
                                 infoMessageText: "Доступна новая версия данного приложения!\nv" + verNum,
                                 busyTimeout: 20000,
                                 ignoreHideBusy: true,
                                 url: oKiro.installerUrl(verNum)
                             })
        }
        onShowBusy: WindowFunctions.showBusy(oKiro, 3000)
        onShowBusyWithTimeout: function (timeoutValue) { WindowFunctions.showBusy(oKiro, timeoutValue) }
        onShowSyncDiaglog: function (extra) { WindowFunctions.showSyncDialog(oKiro, extra) }
        onSyncCompletedSignal: {
            if (oKiroKernel.oKiroStatus === 1 && oKiro.isBlockImportDialog)
                oKiro.openIncomingFileDialog(oKiro.incomingFileInfo)
        }
        onIncomingFileSignal: function (fileInfo) { oKiro.takeIncomingFile(fileInfo) }
        onShowPdmSettingsPasswordDialog: function (isSetPassword) {
            oKiro.openDialog("qrc:/OKIRO/qml/pdmDialogs/PdmPasswordSettingsDialog.qml",
                             { isSetPassword: isSetPassword })
        }
        onOKiroStatusChangedSignal: oKiro.readWifiDeviceName()
        onIncomingOlog_signal: function (olog_path) { oKiro.showLapsLogDialog(olog_path, true) }
        onIncomingEvent_focusWindow_signal: {
            console.log("asked to come to the front")
            windowUtils.raiseWindow()
        }
        onNewConfigDownloadedFromOkiro: oKiro.showLogWarningMessage()

    }

    PopUpMessage {
        id: popUpMessage
    }

    KeyboardFocusMark {
        window: oKiro
    }

    Timer {
        id: timerDisableAllWarnings
        objectName: "timerDisableAllWarnings"
        interval: 1500
        onTriggered: oKiro.disableAllWarnings()
    }

    // Ask the dash for its trip meters and its log list (started by the
    // trip and log dialogs).
    RequestTimer {
        id: timerGetTrips
        objectName: "timerGetTrips"
        kernel: oKiroKernel
        command: OkiroEnums.GetTrip
    }
    RequestTimer {
        id: timerGetLogFilesList
        objectName: "timerGetLogFilesList"
        kernel: oKiroKernel
        command: OkiroEnums.GetLogFilesList
        parameter: 1
    }

    LiveDataWatchdog {
        id: pdmStartRealtimeTimer
        objectName: "pdmStartRealtimeTimer"
        kernel: oKiroKernel
    }

    // The largest 16:10 rectangle right of the menu, centred in the free
    // width and in the height.
    Loader {
        id: mainScreenLoader
        objectName: "mainScreenLoader"
        readonly property real freeWidth: oKiro.width - oKiro.menuWidth - mainMenuLeft.x
        width: oKiro.width - oKiro.height * 1.6 > oKiro.menuWidth - 1 ? oKiro.height * 1.6
                                                                      : oKiro.width - oKiro.menuWidth
        height: width / 1.6
        x: freeWidth > width ? (freeWidth - width) / 2 + oKiro.menuWidth + mainMenuLeft.x : oKiro.width - width
        y: (oKiro.height - height) / 2
        source: "qrc:/OKIRO/qml/splashScreen.qml"
        // The first start screen is built in the background once the window
        // is up (its first frame shows the menu at once); the screen of a
        // device chosen later is made at once.
        asynchronous: true
        onLoaded: asynchronous = false
    }

    // Fills the strip left of the menu when the menu stands off the edge.
    Rectangle {
        objectName: "menuFiller"
        color: "#222222"
        height: oKiro.height
        width: mainMenuLeft.x
        visible: width > 0
    }

    // Under the menu, which hides it.
    ShaderWarmUp {
        id: shaderWarmUp
        faces: [{ family: "" }, { family: "", bold: true }, { family: "", italic: true }, { family: "Helvetica" },
                { family: "Helvetica", bold: true }, { family: cFontLoaderMediumItalic.name },
                { family: cFontLoaderMediumItalic.name, italic: true }]
        x: mainMenuLeft.x + 5
        y: oKiro.height - height - 5
    }

    // The documents of the pages the main menu opens, loaded in the
    // background once the start screen is up.
    DocumentWarmUp {
        objectName: "menuDocumentWarmUp"
        urls: ["qrc:/OKIRO/qml/Settings.qml", "qrc:/OKIRO/qml/dialogs/BasicSettingsDialog.qml",
               "qrc:/OKIRO/qml/pdmDialogs/PdmSettingsDialog.qml", oKiro.logsDialogUrl,
               "qrc:/OKIRO/qml/dialogs/LapsLogDialog.qml"]
        start: shaderWarmUp.done && mainScreenLoader.status === Loader.Ready && !mainScreenLoader.asynchronous
    }

    MainMenu {
        id: mainMenuLeft
        x: oKiro.isIPhoneX ? 30 : 0
        width: oKiro.menuWidth
        height: oKiro.height
        listButton.visible: AppSettings.lastDeviceIdSelected === OkiroEnums.Device_oKiro7
        logsButton.visible: AppSettings.lastDeviceIdSelected === OkiroEnums.Device_oKiro7
        brightnessButton.visible: AppSettings.lastDeviceIdSelected === OkiroEnums.Device_oKiro7
        currentState.visible: !listButton.visible
        importButton.visible: !logsButton.visible
        exportButton.visible: !brightnessButton.visible
    }

    // Darkens the skin area while the dash's current mode is switched off
    // (with a cog that opens the mode's settings) or the device selector is
    // open, and takes the clicks meant for the skin below.
    Item {
        id: disabledModeMask
        objectName: "disabledModeMask"
        x: mainMenuLeft.x + mainMenuLeft.width
        y: mainScreenLoader.y
        width: oKiro.width - mainMenuLeft.width - mainMenuLeft.x
        height: mainScreenLoader.height

        property bool isThisModeActive: false
        property Image settings_button: Image {
            objectName: "maskSettingsButton"
            parent: disabledModeMask
            source: "qrc:/OKIRO/images/icons/settings_yellow.svg"
            sourceSize.width: 59 * oKiro.scaleX
            visible: AppSettings.lastDeviceIdSelected === OkiroEnums.Device_oKiro7
            z: 2

            ClickArea {
                objectName: "maskSettingsArea"
                anchors.fill: parent
                onPressed: parent.opacity = 0.5
                onReleased: parent.opacity = 1
                onClicked: oKiro.modeMenuShow()
            }
        }

        opacity: isThisModeActive ? 0 : 1
        visible: opacity !== 0
        Behavior on opacity {
            NumberAnimation { duration: 600 }
        }

        function updateMask() {
            if (AppSettings.lastDeviceIdSelected === OkiroEnums.Device_oKiro7) {
                if (deviceSelector.isActive) {
                    isThisModeActive = false
                } else {
                    var skins = DevSettings.dash.commonSettings.skinsSettings
                    var skin = skins[oKiroKernel.curSkinNum]
                    var enabledModes = skin !== undefined ? skin[OkiroEnums.ModesEnabled] : 0
                    isThisModeActive = ((enabledModes >> oKiroKernel.curSkinMode) & 1) === 1
                }
            } else {
                isThisModeActive = !deviceSelector.isActive
            }
            console.log("mode mask " + (isThisModeActive ? "hidden" : "shown"))
        }


        MouseArea {
            objectName: "maskArea"
            anchors.fill: parent
            onClicked: {
                if (deviceSelector.isActive)
                    deviceSelector.isActive = false
            }
        }
        Rectangle {
            objectName: "maskShade"
            anchors.fill: parent
            color: "#333"
            opacity: 0.8
        }
    }

    DeviceSelector {
        id: deviceSelector
        isAlwaysOnDisplay: !oKiro.isMobile && (oKiro.height - oKiro.minimumHeight) / 2 > deviceSelector.height
    }
}
