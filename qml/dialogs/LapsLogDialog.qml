import QtQuick 2.15
import QtQuick.Controls.Basic 2.15
import QtQuick.Window 2.15
import Qt.labs.platform 1.1 as Platform
import OKIRO 1.0
import "../utils/FileKinds.js" as FileKinds

// The laps of one log file: the kernel's lap search over the log's GPS
// records, listed in the left half (the best lap green, the others with
// their difference to it); the right half exports the log, deletes it, and
// takes the log's own start line and its best lap into a file, the dash
// settings or the dash.
//
// The search blocks the user interface thread for as long as it reads the
// log (a quarter of a second for an hour at 50 Hz), so the page first shows
// the frame's loading view and starts it once a frame with the view is on
// screen. The kernel's lap engine keeps the best lap of its latest search
// only: when another log has been searched since (a second laps page), the
// page searches its own log again before it hands the best lap on.
BasicDialog {
    id: lapsLogDialog
    objectName: "lapsLogDialog"

    property string logFilePath: ""
    // True: the file came from outside the program's log folder.
    property bool isExternalFile: false

    // The kernel's answer for the log; undefined until the search ran.
    property var logInfo
    property string logFileName: ""
    // Set: the log has no lap list, only this reason.
    property string lapsErrorString: ""
    property int lapsCount: 0
    property string bestLapTimeString: ""
    property var lapsList: []
    // The row the list centres on and whose finish the best-lap text shows.
    property int bestLapNum: 0
    property string startLineString: ""
    property string bestLapString: ""
    readonly property string logInfoString: logInfo !== undefined && ("logRate" in logInfo)
                                            ? "Частота: " + logInfo.logRate + "Гц" + "\nВерсия: " + logInfo.version
                                              + "\nКол-во кругов: " + lapsCount
                                            : ""

    // The kernel's count of lap searches after this page's own: another
    // search since replaced the engine's best lap.
    property int ownLapSearch: -1
    // The log records a start line of its own (a log without one was timed
    // on the settings' line, and the map then holds zeros).
    readonly property bool hasOwnStartLine: logInfo !== undefined && lapsErrorString === ""
                                            && ("startPointLat" in logInfo) && logInfo.startPointLat !== 0
                                            && logInfo.startPointLon !== 0 && logInfo.startPointCourse !== 0
    // A finished lap to take (a log whose laps were all broken off has none).
    readonly property bool hasBestLap: logInfo !== undefined && lapsErrorString === "" && ("bestLapMsec" in logInfo)

    // The export formats, by the kernel's format number, and the extension
    // each one's file gets.
    readonly property var exportFilters: ["Comma separated (*.csv)", "Comma separated (*.csv)",
                                          "oKiro log file (*.olog)", "LD log file (*.ld)"]
    readonly property var exportSuffixes: ["csv", "csv.gzip", "olog", "ld"]

    // The lap "Анализ круга" opens: the row made current, else the best.
    readonly property int analysisLap: listOfLaps.currentIndex >= 0 && listOfLaps.currentIndex < lapsList.length
                                       ? listOfLaps.currentIndex : bestLapNum
    readonly property bool hasAnalysisLap: logInfo !== undefined && lapsErrorString === "" && lapsList.length > 0

    // Work waiting for a frame that shows the loading view.
    property var pendingWork: null

    isModal: true
    fullScreen: true
    dialogTitle.text: logFileName
    // A file's name, shown as it is spelled.
    titleKeepsCase: true
    headerIcon: "qrc:/OKIRO/images/icons/lap_white.svg"
    // The log's name ends short of its figures, an ellipsis where it is cut.
    headerRightItem: fileDataHeader

    // Shows the loading view and runs `work` once a frame of it has been
    // drawn; the view ends whatever the work does.
    function runAfterLoadingFrame(work) {
        pendingWork = work
        isLoading = true
        loadingFallback.restart()
    }

    function runPendingWork() {
        var work = pendingWork
        pendingWork = null
        loadingFallback.stop()
        if (work === null)
            return
        try {
            work()
        } finally {
            progressMove(100)
        }
    }

    function analyse() {
        var info = oKiroKernel.findLapsInLog(logFilePath)
        ownLapSearch = oKiroKernel.lapSearchCount()
        return info
    }

    // Shows the kernel's answer for the log.
    function showAnalysis(info) {
        logInfo = info
        logFileName = ("fileName" in info) ? info.fileName : ""
        lapsErrorString = ""
        lapsCount = 0
        bestLapTimeString = ""
        lapsList = []
        bestLapNum = 0
        startLineString = ""
        bestLapString = ""
        workingModel.clear()
        if ("fileError" in info) {
            createDialog({ dialogTitle: "Ошибка", dialogText: info.fileError })
            return
        }
        if ("lapsError" in info) {
            lapsErrorString = info.lapsError
            return
        }
        lapsCount = info.lapsCount
        bestLapTimeString = info.bestLapString
        lapsList = info.lapsList
        loadModel()
        startLineString = "Lat: " + Number(info.startPointLat).toFixed(7) + "\nLon: "
                + Number(info.startPointLon).toFixed(7) + "\nCourse: " + Number(info.startPointCourse).toFixed(2)
        if (lapsCount > 0) {
            var best = lapsList[bestLapNum]
            bestLapString = bestLapTimeString + "\n\nВремя финиша" + "\n" + best.finishTime + "\n" + best.finishDate
        }
    }

    function loadModel() {
        workingModel.clear()
        var best = logInfo !== undefined ? logInfo.bestLapMsec : undefined
        var hasBest = typeof best === "number"
        var list = lapsList
        for (var l = 0; l < list.length; ++l) {
            var lap = list[l]
            var isBest = hasBest && lap.lapTimeMsecs === best
            if (isBest)
                bestLapNum = l
            workingModel.append({
                lapId: l + 1,
                isLapValid: lap.isLapValid,
                lapTimeMsecs: lap.lapTimeMsecs,
                finishTime: lap.finishTime,
                finishDate: lap.finishDate,
                lapTimeString: lap.lapTimeString,
                // Without a best lap there is nothing to differ from.
                diffString: hasBest ? "+" + ((lap.lapTimeMsecs - best) / 1000).toFixed(3) : "",
                isBestLap: isBest
            })
        }
        listOfLaps.forceLayout()
        listOfLaps.positionViewAtIndex(bestLapNum, ListView.Center)
    }

    // Runs `action` once the lap engine holds this log's best lap again.
    function withOwnBestLap(action) {
        if (oKiroKernel.lapSearchCount() === ownLapSearch) {
            action()
            return
        }
        runAfterLoadingFrame(function () {
            var info = analyse()
            // The log or the settings' start line may have changed since:
            // the page shows what it hands on.
            if (JSON.stringify(info) !== JSON.stringify(logInfo))
                showAnalysis(info)
            if ("bestLapMsec" in info)
                action()
        })
    }

    // Runs `action` once the kernel keeps this log's lap search again (a
    // search of another log since replaced it).
    function withOwnSearch(action) {
        if (oKiroKernel.lapSearchCount() === ownLapSearch) {
            action()
            return
        }
        runAfterLoadingFrame(function () {
            var info = analyse()
            if (JSON.stringify(info) !== JSON.stringify(logInfo))
                showAnalysis(info)
            if ("lapsList" in info)
                action()
        })
    }

    // The analysis of the lap chosen, above this page.
    function openLapAnalysis() {
        var lap = analysisLap
        withOwnSearch(function () {
            if (lap < lapsList.length)
                openDialog("qrc:/OKIRO/qml/dialogs/LapAnalysisDialog.qml", { searchNumber: ownLapSearch, openedLap: lap })
        })
    }

    // ---- the log itself ----

    // The log's name without its extension ("" for a name without ".").
    function proposedName() {
        var dot = logFileName.lastIndexOf(".")
        return dot < 0 ? "" : logFileName.slice(0, dot)
    }

    function exportLog() {
        if (isMobile) {
            oKiroKernel.exportLog_mobile(logFilePath, formatCombo.currentIndex)
            return
        }
        fileDialog.nameFilters = [exportFilters[formatCombo.currentIndex]]
        fileDialog.defaultSuffix = exportSuffixes[formatCombo.currentIndex]
        fileDialog.title = "Укажите куда сохранить файл"
        fileDialog.fileMode = Platform.FileDialog.SaveFile
        fileDialog.folder = AppSettings.lastLogExportFolder !== ""
                ? AppSettings.lastLogExportFolder
                : FileKinds.defaultFolder()
        // A log without a name of its own proposes none; the page's name
        // never changes, so no earlier export's name is left behind either.
        var proposed = FileKinds.proposedFile(fileDialog.folder, proposedName())
        if (proposed !== "")
            fileDialog.currentFile = proposed
        fileDialog.open()
        // Once more on the open dialog: the widget dialog that stands in
        // where the system has none empties its name field when it opens.
        if (proposed !== "")
            fileDialog.currentFile = proposed
    }

    function exportAccepted() {
        var chosen = String(fileDialog.files[0])
        var folder = FileKinds.acceptedFolder(fileDialog.files, fileDialog.folder)
        var format = formatCombo.currentIndex
        var log = logFilePath
        replaceAfterQuestion(oKiroKernel.logExportPath(chosen, format), function () {
            // Set first: copying the log itself reports before the call returns.
            lapsLogDialog.exportFolderPending = folder
            oKiroKernel.exportLog_x64(log, chosen, format)
        })
    }

    // The folder of the export under way. It is remembered once the export
    // says it wrote its file there; a folder the file could not be written
    // to is not proposed again.
    property string exportFolderPending: ""
    Connections {
        target: oKiroKernel
        enabled: lapsLogDialog.exportFolderPending !== ""
        function onShowInfoMessage(infoMessageText) {
            if (String(infoMessageText).indexOf("Успешно экспортирован лог\n") === 0)
                lapsLogDialog.rememberExportFolder(lapsLogDialog.exportFolderPending)
            lapsLogDialog.exportFolderPending = ""
        }
    }

    function rememberExportFolder(folder) {
        AppSettings.lastLogExportFolder = folder
        AppSettings.sync()
    }

    function deleteLog() {
        createDialog({
            dialogTitle: "Внимание",
            dialogText: "Вы действительно хотите удалить файл лога?",
            isCancelBtnVisible: true
        }, function () {
            oKiroKernel.deleteFileWithAbsolutePath(logFilePath)
            destroyBasicDialog()
        })
    }

    // ---- the start line and the best lap ----

    // Asks for the start line's name; `action` gets it trimmed.
    function askStartLineName(action) {
        createDialog({
            dialogTitle: "Введите название точки старта",
            dialogText: "",
            isCancelBtnVisible: true,
            isTextInput: true,
            textMaxLength: MyDefines.trackNameLength,
            textMaxBytes: OkiroKernel.StartLineNameBytes
        }, function (dialog) { action(dialog.dialogText) })
    }

    function takeStartLine(name, isApply) {
        oKiroKernel.setStartLineLogFileData(name, logInfo.startPointLat, logInfo.startPointLon,
                                            logInfo.startPointCourse, isApply)
    }

    function exportStartLine() {
        askStartLineName(function (name) {
            takeStartLine(name, false)
            showFileDialog(OkiroEnums.Device_oKiro7, OkiroEnums.StartLineInLog_FileType, false, name)
        })
    }

    function applyStartLine() {
        createDialog({
            dialogTitle: "Внимание",
            dialogText: "Перезаписать линию старта в настройках на взятую из лога?",
            isCancelBtnVisible: true
        }, function () {
            askStartLineName(function (name) { takeStartLine(name, true) })
        })
    }

    function exportBestLap() {
        withOwnBestLap(function () {
            showFileDialog(OkiroEnums.Device_oKiro7, OkiroEnums.RefLapInLog_FileType, false, "")
        })
    }

    function applyBestLap() {
        if (oKiroKernel.oKiroStatus !== 1 || oKiroKernel.deviceId !== OkiroEnums.Device_oKiro7) {
            createDialog({ dialogTitle: "Внимание", dialogText: "Нужно быть подключенным к oKiro" })
            return
        }
        createDialog({
            dialogTitle: "Внимание",
            dialogText: "Перезаписать лучший круг в oKiro на взятый из лога?",
            isCancelBtnVisible: true
        }, function () {
            withOwnBestLap(function () { oKiroKernel.setRefLapLogFileData() })
        })
    }

    Component.onCompleted: runAfterLoadingFrame(function () { showAnalysis(analyse()) })
    Component.onDestruction: {
        // What the search read is kept for the lap analysis while the page is open.
        oKiroKernel.forgetLapSearch(ownLapSearch)
        if (isExternalFile)
            oKiroKernel.ios_stop_securityScope(logFilePath)
    }

    // A frame with the loading view fully shown has been drawn: the work
    // starts after it, not within the frame's own notice.
    Connections {
        target: lapsLogDialog.Window.window
        enabled: lapsLogDialog.pendingWork !== null && lapsLogDialog.opacity === 1
        function onFrameSwapped() { workTimer.start() }
    }
    Timer {
        id: workTimer
        interval: 0
        onTriggered: lapsLogDialog.runPendingWork()
    }
    // A window that draws nothing (hidden) still gets its laps.
    Timer {
        id: loadingFallback
        interval: 1000
        onTriggered: lapsLogDialog.runPendingWork()
    }

    ListModel { id: workingModel; objectName: "workingModel" }

    // The lap analysis's document, loaded in the background once the laps
    // show, so that its first opening does not wait for it.
    DocumentWarmUp {
        objectName: "analysisDocumentWarmUp"
        urls: ["qrc:/OKIRO/qml/dialogs/LapAnalysisDialog.qml"]
        start: lapsLogDialog.hasAnalysisLap && lapsLogDialog.firstFrameShown
    }

    DesktopFileDialog {
        id: fileDialog
        objectName: "fileDialog"
        title: "Укажите куда сохранить файл"
        fileMode: Platform.FileDialog.SaveFile
        nameFilters: ["Comma separated (*.csv)"]
        onChosen: lapsLogDialog.exportAccepted()
        onCancelled: lapsLogDialog.rememberExportFolder(String(fileDialog.folder))
    }

    Item {
        id: fileDataHeader
        objectName: "fileDataHeader"
        parent: lapsLogDialog.header
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        width: parent.width / 4
        height: 0.95 * parent.height

        BasicLabel {
            objectName: "fileDataLbl"
            anchors.fill: parent
            color: "white"
            font.pixelSize: AppStyle.readableSize(AppStyle.basicFontSize * 0.9)
            // Three lines of capitals in the header's height: closer than
            // the font's line spacing, which leaves room for descenders.
            lineHeight: 0.85
            verticalAlignment: Text.AlignVCenter
            text: lapsLogDialog.logInfoString
        }
    }

    Rectangle {
        id: content
        objectName: "content"
        parent: lapsLogDialog.backgroundItem
        anchors.fill: parent
        color: "#F4F5F7"

        ListView {
            id: listOfLaps
            objectName: "listOfLaps"
            x: 0
            width: content.width / 2
            height: content.height
            clip: true
            model: workingModel
            cacheBuffer: Math.trunc(AppStyle.basicRowHeight * 20)

            delegate: Button {
                id: lBtn
                objectName: "lBtn"
                width: ListView.view.width
                height: model.isLapValid ? AppStyle.basicRowHeight * 0.75 : AppStyle.basicRowHeight / 2
                padding: 0
                topInset: 0
                bottomInset: 0
                leftInset: 0
                rightInset: 0
                contentItem: Item {}
                // A lap row only shows a press and opens nothing: no stop of
                // the keyboard's.
                focusPolicy: Qt.NoFocus
                onClicked: listOfLaps.currentIndex = index

                background: Rectangle {
                    objectName: "lapBackground"
                    width: lBtn.width
                    height: lBtn.height
                    clip: true
                    border.width: 1
                    border.color: "lightGray"
                    color: lBtn.pressed ? "white"
                                        : !model.isLapValid ? "#d7d8db" : model.isBestLap ? "#d1f0d1" : "#F4F5F7"

                    BasicLabel {
                        id: lapNum
                        objectName: "lapNum"
                        x: AppStyle.basicRowHeight
                        anchors.verticalCenter: parent.verticalCenter
                        width: 20 * AppStyle.pixelScale
                        height: parent.height
                        color: "#1a1a1a"
                        font.pixelSize: Math.trunc(AppStyle.basicFontSize * 1.25)
                        text: model.lapId
                    }
                    BasicLabel {
                        id: lapResult
                        objectName: "lapResult"
                        x: lapNum.x + lapNum.width + AppStyle.basicRowHeight / 2
                        y: 0
                        height: model.isLapValid ? parent.height * 2 / 3 : parent.height
                        color: "#1a1a1a"
                        text: model.isLapValid ? model.lapTimeString : "Не полный круг"
                    }
                    BasicLabel {
                        objectName: "lapDateTime"
                        x: lapResult.x
                        y: parent.height - height
                        height: parent.height / 2
                        visible: model.isLapValid
                        color: "gray"
                        font.pixelSize: AppStyle.readableSize(AppStyle.basicFontSize * 0.8)
                        text: "финиш: " + model.finishTime + " (" + model.finishDate + ")"
                    }
                    BasicLabel {
                        objectName: "bestlap"
                        anchors.right: parent.right
                        anchors.rightMargin: AppStyle.basicRowHeight / 2
                        y: 0
                        height: parent.height
                        visible: model.isLapValid
                        color: "#1a1a1a"
                        text: model.isBestLap ? "Лучший круг" : model.diffString
                    }
                }
            }
        }

        BasicLabel {
            id: lapsErrorLbl
            objectName: "lapsErrorLbl"
            anchors.centerIn: listOfLaps
            color: "#1a1a1a"
            horizontalAlignment: Text.AlignHCenter
            visible: lapsLogDialog.lapsErrorString !== ""
            text: lapsLogDialog.lapsErrorString + "\n\nСписок кругов не доступен"
        }

        Flickable {
            id: sideBarArea
            objectName: "sideBarArea"
            x: width
            width: content.width / 2
            height: content.height
            clip: true
            flickableDirection: Flickable.VerticalFlick
            contentWidth: width
            contentHeight: exportGroup.height + startLineGroup.height + bestLapGroup.height + lapAnalysisGroup.height
                           + 2 * sideBar.topPadding + 3 * sideBar.spacing

            ScrollBar.vertical: ScrollBar {
                objectName: "sideBarScrollBar"
                active: true
                // Stays shown the whole time.
                onActiveChanged: {
                    if (!active)
                        active = true
                }
            }

            Column {
                id: sideBar
                objectName: "sideBar"
                width: sideBarArea.width
                topPadding: AppStyle.basicRowHeight / 2
                spacing: topPadding

                MyGroup {
                    id: exportGroup
                    objectName: "exportGroup"
                    width: 0.9 * sideBar.width
                    height: 160 * AppStyle.pixelScale
                    anchors.horizontalCenter: parent.horizontalCenter
                    title: "Конвертация, экспорт, удаление файла olog"

                    MyColumn {
                        id: fileExportGroupClmn
                        objectName: "fileExportGroupClmn"
                        width: convertLogBtn.width
                        height: exportGroup.availableHeight

                        MyComboBox {
                            id: formatCombo
                            objectName: "formatCombo"
                            anchors.horizontalCenter: parent.horizontalCenter
                            width: convertLogBtn.width
                            height: 60 * AppStyle.pixelScale
                            model: ListModel {
                                ListElement { text: "формат CSV (Epifan, EcuEdit, ...)" }
                                ListElement { text: "формат CSV + сжатие gzip" }
                                ListElement { text: "формат olog(oKiro)" }
                            }
                            // The stored choice is set while the box is
                            // still disabled, so that it is not stored again;
                            // one the list lacks (LD on a phone) shows the
                            // first.
                            Component.onCompleted: {
                                if (!isMobile)
                                    model.append({ text: "формат LD(I2)" })
                                var stored = AppSettings.lastLogExportFileFormat
                                currentIndex = stored >= 0 && stored < model.count ? stored : 0
                                enabled = true
                            }
                            onCurrentIndexChanged: {
                                if (enabled)
                                    AppSettings.lastLogExportFileFormat = currentIndex
                            }
                        }
                        BasicButton {
                            id: convertLogBtn
                            objectName: "convertLogBtn"
                            anchors.horizontalCenter: parent.horizontalCenter
                            text: "Экспорт в файл"
                            icon.source: "qrc:/OKIRO/images/icons/export_white.svg"
                            onClicked: lapsLogDialog.exportLog()
                        }
                    }

                    Rectangle {
                        objectName: "exportSeparator"
                        x: fileExportGroupClmn.width + exportGroup.padding
                        width: 2
                        height: exportGroup.availableHeight
                        color: "white"
                        border.width: 0.5
                        border.color: "#999"
                    }

                    Item {
                        objectName: "deleteArea"
                        anchors.right: parent.right
                        height: exportGroup.availableHeight
                        width: exportGroup.availableWidth - fileExportGroupClmn.width
                               - (fileExportGroupClmn.width - convertLogBtn.width) / 2 - 2 - 2 * exportGroup.padding

                        BasicButton {
                            objectName: "deleteBtn"
                            erases: true
                            anchors.centerIn: parent
                            text: "Удалить"
                            color: "#E24147"
                            enabled: !lapsLogDialog.isExternalFile
                            onClicked: lapsLogDialog.deleteLog()
                        }
                    }
                }

                MyGroup {
                    id: startLineGroup
                    objectName: "startLineGroup"
                    width: 0.9 * sideBar.width
                    height: 160 * AppStyle.pixelScale
                    anchors.horizontalCenter: parent.horizontalCenter
                    title: "Линия старта(в логе)"

                    BasicLabel {
                        objectName: "startLineLbl"
                        height: startLineGroup.availableHeight
                        verticalAlignment: Text.AlignVCenter
                        text: lapsLogDialog.startLineString
                    }
                    MyColumn {
                        objectName: "startLineClmn"
                        anchors.right: parent.right
                        width: 0.6 * startLineGroup.availableWidth
                        height: startLineGroup.availableHeight

                        BasicButton {
                            id: exportStartBtn
                            objectName: "exportStartBtn"
                            anchors.horizontalCenter: parent.horizontalCenter
                            text: "Экспорт в файл"
                            icon.source: "qrc:/OKIRO/images/icons/export_white.svg"
                            enabled: lapsLogDialog.hasOwnStartLine
                            onClicked: lapsLogDialog.exportStartLine()
                        }
                        BasicButton {
                            objectName: "applyStartBtn"
                            anchors.horizontalCenter: parent.horizontalCenter
                            width: exportStartBtn.width
                            text: "Применить"
                            enabled: lapsLogDialog.hasOwnStartLine
                            onClicked: lapsLogDialog.applyStartLine()
                        }
                    }
                }

                MyGroup {
                    id: bestLapGroup
                    objectName: "bestLapGroup"
                    width: 0.9 * sideBar.width
                    height: 160 * AppStyle.pixelScale
                    anchors.horizontalCenter: parent.horizontalCenter
                    title: "Лучший круг(в логе)"

                    BasicLabel {
                        objectName: "bestLapLbl"
                        height: bestLapGroup.availableHeight
                        verticalAlignment: Text.AlignVCenter
                        text: lapsLogDialog.bestLapString
                    }
                    MyColumn {
                        objectName: "bestLapClmn"
                        anchors.right: parent.right
                        width: 0.6 * bestLapGroup.availableWidth
                        height: bestLapGroup.availableHeight

                        BasicButton {
                            id: exportBestLaptBtn
                            objectName: "exportBestLaptBtn"
                            anchors.horizontalCenter: parent.horizontalCenter
                            text: "Экспорт в файл"
                            icon.source: "qrc:/OKIRO/images/icons/export_white.svg"
                            enabled: lapsLogDialog.hasBestLap
                            onClicked: lapsLogDialog.exportBestLap()
                        }
                        BasicButton {
                            objectName: "applyBestLapBtn"
                            anchors.horizontalCenter: parent.horizontalCenter
                            width: exportBestLaptBtn.width
                            text: "Применить"
                            enabled: lapsLogDialog.hasBestLap
                            onClicked: lapsLogDialog.applyBestLap()
                        }
                    }
                }

                MyGroup {
                    id: lapAnalysisGroup
                    objectName: "lapAnalysisGroup"
                    width: 0.9 * sideBar.width
                    height: 120 * AppStyle.pixelScale
                    anchors.horizontalCenter: parent.horizontalCenter
                    title: "Выбранный круг"

                    BasicLabel {
                        objectName: "analysisLapLbl"
                        width: lapAnalysisGroup.availableWidth - lapAnalysisButton.width
                        height: lapAnalysisGroup.availableHeight
                        elide: Text.ElideRight
                        text: {
                            if (!lapsLogDialog.hasAnalysisLap)
                                return ""
                            var lap = lapsLogDialog.lapsList[lapsLogDialog.analysisLap]
                            return "Круг " + (lapsLogDialog.analysisLap + 1) + "\n"
                                    + (lap.isLapValid ? lap.lapTimeString : "Не полный круг")
                        }
                    }
                    BasicButton {
                        id: lapAnalysisButton
                        objectName: "lapAnalysisButton"
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        text: "Анализ круга"
                        icon.source: "qrc:/OKIRO/images/icons/lap_white.svg"
                        enabled: lapsLogDialog.hasAnalysisLap
                        onClicked: lapsLogDialog.openLapAnalysis()
                    }
                }
            }
        }
    }
}
