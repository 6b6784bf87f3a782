import QtQuick 2.15
import QtQuick.Controls.Basic 2.15
import Qt.labs.platform 1.1 as Platform
import OKIRO 1.0
import "../utils/FileKinds.js" as FileKinds
import "../myComponents/NameCase.js" as NameCase

// The log files: the dash's in the upper row, this computer's (or phone's)
// in the lower one. A dash file is downloaded under a name the user types;
// the dash's files can all be deleted; a local file opens its laps; on the
// desktop a first tile imports log files picked in the file dialog.
//
// While it is open the dash is told so (it pauses logging and sends its
// list): the list is asked for when the dialog opens on a live link or the
// link comes up, and the dash is released when the dialog goes. The dialog
// closes when the link drops or the program goes to the background, except
// during a transfer (the frame refuses) and while the file dialog is open.
// Its loading view shows its own downloads only, never another work's
// progress (an export of the laps page opened from here).
BasicDialog {
    id: logsBasicDialog
    objectName: "logsBasicDialog"

    // The kernel's lists. Reading the local one lists the folder anew, so
    // everything here reads this copy, taken once per change notice.
    property var logsFilesList: oKiroKernel.logsFilesList
    property var localLogsFilesList: oKiroKernel.localLogsFilesList
    // The dialog has seen the link online.
    property bool isOnline: false
    // The window's suspend and hide signals close the dialog (not while
    // the file dialog is open).
    property bool closesWithApplication: false

    readonly property string deviceFileSuffix: ".olog"
    // What the kernel cannot store in one file of the log folder: a name
    // with these would land under another name, over another log.
    readonly property var refusedNameCharacters: /[\/\\:\u0000-\u001f\u007f]/

    isModal: true
    // The name prompt, while open, is what Back and Escape close.
    customBackButtonFunction: saveLogDialog.visible
    fullScreen: false
    showDialogButtons: false
    backgroundItemWidth: Math.floor(0.75 * oKiro.width)
    backgroundItemHeight: 0.92 * oKiro.dialogsHeight

    function askForList(on) {
        oKiroKernel.sendToOkiroQueue(OkiroEnums.CommandMessage, OkiroEnums.GetLogFilesList, on ? 1 : 0)
    }

    function setClosesWithApplication(on) {
        if (on === closesWithApplication)
            return
        closesWithApplication = on
        if (on) {
            oKiro.applicationSuspended.connect(destroyBasicDialog)
            oKiro.applicationHidden.connect(destroyBasicDialog)
        } else {
            oKiro.applicationSuspended.disconnect(destroyBasicDialog)
            oKiro.applicationHidden.disconnect(destroyBasicDialog)
        }
    }

    function statusChanged() {
        if (!isOnline && oKiroKernel.oKiroStatus === 1) {
            isOnline = true
            // A program in the background asks nothing of the dash.
            if (oKiro.isApplicationActive)
                timerGetLogFilesList.start()
        } else if (oKiroKernel.oKiroStatus === 0) {
            isOnline = false
            remoteListReceived = false
            oKiroFileListModel.clear()
            destroyBasicDialog()
        }
    }

    // Whether the dash has answered this opening with its list: an empty
    // answer then reads as no files, not as a list still on its way.
    property bool remoteListReceived: false

    function reloadRemoteFileList() {
        remoteListReceived = true
        oKiroFileListModel.clear()
        var list = logsFilesList
        for (var i = 0; i < list.length; ++i) {
            var file = list[i]
            oKiroFileListModel.append({
                title: String(i + 1),
                idd: i,
                startDate: file.startDate,
                endDate: file.endDate,
                startTime: file.startTime,
                endTime: file.endTime,
                percent: file.percent
            })
        }
    }

    function reloadLocalFileList() {
        localFileListModel.clear()
        if (!isMobile)
            localFileListModel.append({ title: "", idd: 0, isAddNew: true, date: "", name: "", path: "",
                                        apath: "", size: 0 })
        var list = localLogsFilesList
        for (var f = 0; f < list.length; ++f) {
            var file = list[f]
            localFileListModel.append({ title: String(f + 1), idd: f, isAddNew: false, date: file.date,
                                        name: file.name, path: file.path, apath: file.apath, size: file.size })
        }
    }

    // ---- the dash's files ----

    // A file of one day shows the day, then the two times; one that spans
    // midnight shows day and time on each line.
    function startLine(file) {
        return file.startDate === file.endDate ? file.startDate : file.startDate + " " + file.startTime
    }
    function endLine(file) {
        return file.startDate === file.endDate ? file.startTime + " - " + file.endTime
                                               : file.endDate + " " + file.endTime
    }

    function remoteTileClicked(idd, percent) {
        if (percent > 0) {
            saveLogDialog.fileIdd = idd
            saveLogDialog.visible = true
            nameTextField.text = ""
            nameTextField.forceActiveFocus()
        } else {
            popUpMessage.popUp("Файл пуст")
        }
    }

    // The name as it will be stored: without blanks around it.
    function typedName() {
        return nameTextField.text.trim()
    }

    // The kernel replaces a stored log of the same name, so a name that a
    // local file has (in any case: a file system may ignore it) or that
    // the kernel would change is refused. The kernel adds ".olog" only to a
    // name that does not end with it. A name that starts with a dot would
    // make a hidden file, which the list of logs never shows: refused as
    // the exports refuse it.
    function checkName() {
        var name = typedName()
        var refusal = { text: "", names: [], count: 0 }
        if (name !== "" && refusedNameCharacters.test(name)) {
            refusal.text = "Имя файла не может содержать символы / \\ : и управляющие символы"
        } else if (name.startsWith(".")) {
            refusal.text = "Файл не сохранен: имя файла не может начинаться с точки"
        } else if (name !== "") {
            var wanted = FileKinds.withExtension(name, deviceFileSuffix).toLowerCase()
            var list = localLogsFilesList
            var names = []
            var taken = false
            for (var i = 0; i < list.length; ++i) {
                names.push(String(list[i].name))
                if (String(list[i].name).toLowerCase() === wanted)
                    taken = true
            }
            if (taken)
                refusal = { text: "", names: names, count: list.length }
        }
        var accepted = name !== "" && refusal.text === "" && refusal.names.length === 0
        nameTextField.color = accepted ? "black" : "red"
        saveLogButton.enabled = accepted
        shownRefusal = refusal
        fitRefusal()
    }

    // What the prompt's red label says: a refused name's reason, or the
    // names taken ({ text, names, count }).
    property var shownRefusal: ({ text: "", names: [], count: 0 })

    // The names taken, each followed by ", ", between the label's first
    // line and the count; `shown` of them, then "…" when that is not all.
    function takenNamesText(shown) {
        var names = shownRefusal.names
        var listed = ""
        for (var i = 0; i < shown; ++i)
            listed += names[i] + ", "
        if (shown < names.length)
            listed += "…"
        return listed
    }
    function takenText(shown) {
        return "Файл с таким именем уже существует \r\n" + takenNamesText(shown) + "\r\nвсего файлов: "
                + shownRefusal.count
    }
    function showTaken(shown) {
        var listed = takenNamesText(shown)
        errorTextLabel.text = NameCase.shownText(takenText(shown), true, -1, [listed])
    }

    // The label holds the whole list where it has room for it; else as many
    // of the names from the first on as leave room for the first line and
    // the count, so that the count is always read.
    function fitRefusal() {
        var refusal = shownRefusal
        if (refusal.names.length === 0) {
            errorTextLabel.keepsCase = false
            errorTextLabel.text = refusal.text
            return
        }
        // The names listed keep their spelling in the capitals.
        errorTextLabel.keepsCase = true
        var all = refusal.names.length
        showTaken(all)
        if (!errorTextLabel.truncated)
            return
        var fits = 0
        var tooMany = all
        while (tooMany - fits > 1) {
            var middle = Math.floor((fits + tooMany) / 2)
            showTaken(middle)
            if (errorTextLabel.truncated)
                tooMany = middle
            else
                fits = middle
        }
        showTaken(fits)
    }

    function downloadLog() {
        oKiroKernel.logNameToSave = typedName()
        closePrompt()
        // The download's progress is the one the dialog shows.
        followWork(OkiroEnums.LogDownloadWork)
        oKiroKernel.sendToOkiroQueue(OkiroEnums.CommandMessage, OkiroEnums.GetLogFile, saveLogDialog.fileIdd)
    }

    function customBackButtonAction() {
        closePrompt()
    }

    // The keys go back to the dialog.
    function closePrompt() {
        nameTextField.text = ""
        saveLogDialog.visible = false
        forceActiveFocus()
    }

    // Neither asked nor followed by a new list: the row waits for the next
    // opening.
    function deleteAllRemote() {
        oKiroKernel.sendToOkiroQueue(OkiroEnums.CommandMessage, OkiroEnums.ClearLogs, 0)
        remoteListReceived = false
        oKiroFileListModel.clear()
    }

    function openSettings() {
        showLogsSettingsDialog()
        destroyBasicDialog()
    }

    // The sessions of the library, above this dialog, which stays.
    function openSessions() {
        openDialog("qrc:/OKIRO/qml/dialogs/SessionsDialog.qml")
    }

    // The number's gap above it, in its own heights: small on a wide phone.
    readonly property real numberMarginFactor: isMobile && isNarrowScreen ? 0.25 : 0.7

    // The height of a line of the tiles' font at `pixelSize`.
    function fontLineHeight(pixelSize) {
        return tileFontMetrics.height / tileFontMetrics.font.pixelSize * pixelSize
    }

    // The texts of a dash file's tile on its card (`faceHeight` high): at
    // `squeeze` 1 as laid out; towards 0 the lines close up (line height 1.3
    // to 1), the gaps and the number's margin go and the number shrinks to
    // the size of the lines under it. Those lines keep their sizes, as large
    // as the dialog's status line, so that they stay readable on a small
    // screen; a card too narrow for one of them at that size (a phone's is
    // narrow for its scale) is widened (remoteTileWidth):
    // { numberSize, lineHeight, numberMargin, gap }.
    function remoteTextLayout(squeeze) {
        var sp = AppStyle.pixelScale
        return {
            numberSize: (18 + 20 * squeeze) * sp,
            lineHeight: 1 + 0.3 * squeeze,
            numberMargin: numberMarginFactor * squeeze,
            gap: 5 * sp * squeeze
        }
    }

    // Fonts take whole pixel sizes, and lines whole pixels.
    function remoteLineHeight(pixelSize, lineHeight) {
        return Math.ceil(lineHeight * fontLineHeight(Math.round(pixelSize)))
    }

    function remoteTextHeight(layout) {
        var sp = AppStyle.pixelScale
        return remoteLineHeight(layout.numberSize, layout.lineHeight) * (1 + layout.numberMargin)
               + remoteLineHeight(20 * sp, layout.lineHeight) + 2 * remoteLineHeight(18 * sp, layout.lineHeight)
               + 2 * layout.gap
    }

    // The width of `text` on one line of the tiles' font at `pixelSize`.
    function tileLineWidth(text, pixelSize) {
        return tileFontMetrics.advanceWidth(String(text).toUpperCase()) * Math.round(pixelSize)
               / tileFontMetrics.font.pixelSize
    }

    // A dash file's tile: `height / 1.65` wide, or wider where that card is
    // too narrow for its percentage or dates on one line each, with a
    // twentieth of the card to spare on either side.
    function remoteTileWidth(file, height) {
        var sp = AppStyle.pixelScale
        var lines = Math.max(tileLineWidth(file.percent + "%", 20 * sp) / 0.85,
                             tileLineWidth(startLine(file), 18 * sp), tileLineWidth(endLine(file), 18 * sp))
        return Math.max(height / 1.65, 1.1 * lines)
    }

    // A file of the program's: likewise, for its size (or the import
    // tile's two lines) and its date.
    function localTileWidth(file, height) {
        var size = 18 * AppStyle.pixelScale
        var sizeLines = file.isAddNew ? ["Импорт", "(*.olog)"] : [sizeText(file.size)]
        var lines = tileLineWidth(file.date, size)
        for (var line of sizeLines)
            lines = Math.max(lines, tileLineWidth(line, size) / 0.95)
        return Math.max(height / 1.65, 1.1 * lines)
    }

    // The least squeezed layout whose texts fit the card; the most squeezed
    // one where none does (the list clips it).
    function remoteLayoutFor(faceHeight) {
        var room = 0.95 * faceHeight
        if (remoteTextHeight(remoteTextLayout(1)) <= room)
            return remoteTextLayout(1)
        var low = 0
        var high = 1
        for (var i = 0; i < 20; ++i) {
            var middle = (low + high) / 2
            if (remoteTextHeight(remoteTextLayout(middle)) <= room)
                low = middle
            else
                high = middle
        }
        return remoteTextLayout(low)
    }

    FontMetrics {
        id: tileFontMetrics
        font.family: cFontLoaderMediumItalic.name
        font.italic: true
        font.pixelSize: 100
    }

    // ---- the local files ----

    function sizeText(bytes) {
        var mb = 1024 * 1024
        return bytes > mb ? (bytes / mb).toFixed(1) + " Mb" : (bytes / 1024).toFixed(1) + " Kb"
    }

    function localTileClicked(isAddNew, path) {
        if (isAddNew)
            openImport()
        else
            showLapsLogDialog(path, false)
    }

    function openImport() {
        fileDialog.nameFilters = ["oKiro log file (*.olog)"]
        fileDialog.title = "Импорт olog файла"
        fileDialog.fileMode = Platform.FileDialog.OpenFiles
        fileDialog.folder = AppSettings.lastLogImportFolder !== ""
                ? AppSettings.lastLogImportFolder
                : FileKinds.defaultFolder()
        // The system's dialog makes the program inactive: that must not
        // close this one.
        setClosesWithApplication(false)
        fileDialog.open()
    }

    function rememberImportFolder() {
        AppSettings.lastLogImportFolder = String(fileDialog.folder)
        AppSettings.sync()
    }

    function importFiles() {
        setClosesWithApplication(true)
        var refused = ""
        var files = Array.from(fileDialog.files)
        for (var i = 0; i < files.length; ++i)
            refused += oKiroKernel.importOlog(String(files[i]))
        reloadLocalFileList()
        if (refused !== "")
            infoDialog("Файлы\n" + refused + "уже присутсвуют, их импорт отменен",
                       refused.split("\n").filter(function (name) { return name !== "" }))
        rememberImportFolder()
    }

    function importCancelled() {
        setClosesWithApplication(true)
        rememberImportFolder()
    }

    Component.onCompleted: {
        oKiro.isLogDialogOn = true
        if (oKiroKernel.oKiroStatus === 1) {
            isOnline = true
            askForList(true)
        }
        setClosesWithApplication(true)
        oKiroKernel.logsFileListUpdateSignal.connect(reloadRemoteFileList)
        oKiroKernel.localLogsFileListUpdateSignal.connect(reloadLocalFileList)
        oKiroKernel.oKiroStatusChangedSignal.connect(statusChanged)
        reloadLocalFileList()
    }
    Component.onDestruction: {
        oKiro.isLogDialogOn = false
        askForList(false)
        setClosesWithApplication(false)
        oKiroKernel.logsFileListUpdateSignal.disconnect(reloadRemoteFileList)
        oKiroKernel.localLogsFileListUpdateSignal.disconnect(reloadLocalFileList)
        oKiroKernel.oKiroStatusChangedSignal.disconnect(statusChanged)
    }

    ListModel { id: oKiroFileListModel; objectName: "oKiroFileListModel" }
    ListModel { id: localFileListModel; objectName: "localFileListModel" }

    DesktopFileDialog {
        id: fileDialog
        objectName: "fileDialog"
        onChosen: logsBasicDialog.importFiles()
        onCancelled: logsBasicDialog.importCancelled()
    }

    // A tile of either row: a white card, yellow while pressed; it sits one
    // list spacing below the tile's top and is as large as its card, which
    // is where it takes clicks and where the keyboard's mark frames it.
    component TileButton: Button {
        id: tileButton
        property alias face: tileFace
        width: parent.width
        height: 0.8 * parent.height
        padding: 0
        topInset: 0
        bottomInset: 0
        leftInset: 0
        rightInset: 0
        background: Rectangle {
            id: tileFace
            width: tileButton.width
            height: tileButton.height
            radius: 5 * AppStyle.pixelScale
            color: tileButton.pressed ? "#F0D438" : "#ffffff"
        }
        contentItem: Item {}
    }

    // The texts of the tiles: names and dates come from the dash or a file.
    component TileText: Text {
        anchors.horizontalCenter: parent.horizontalCenter
        height: contentHeight
        color: "black"
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignTop
        wrapMode: Text.WordWrap
        lineHeight: 1.3
        font.family: cFontLoaderMediumItalic.name
        font.capitalization: Font.AllUppercase
        font.pixelSize: 18 * AppStyle.pixelScale
    }

    Rectangle {
        id: logsDialog
        objectName: "logsDialog"
        parent: logsBasicDialog.backgroundItem
        anchors.fill: parent
        color: "#D9D8DE"

        MouseArea {
            anchors.fill: parent
        }

        Column {
            id: logsColumn
            objectName: "logsColumn"
            anchors.fill: parent

            readonly property int rowUnit: Math.floor(height / 12)

            Row {
                id: topRow
                objectName: "topRow"
                width: logsColumn.width
                height: 2 * logsColumn.rowUnit
                leftPadding: 0.05 * width
                spacing: 0.05 * width

                BasicLabel {
                    id: titleLabel
                    objectName: "titleLabel"
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Логирование "
                    font.pixelSize: Math.floor(0.6 * settingsButton.height)
                }
                BasicButton {
                    id: settingsButton
                    objectName: "settingsButton"
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Настройки"
                    icon.source: "qrc:/OKIRO/images/icons/settings/settings_white.svg"
                    fontSize: 26 * AppStyle.pixelScale
                    onClicked: logsBasicDialog.openSettings()
                }
                BasicLabel {
                    id: lbl2
                    objectName: "lbl2"
                    // At the smallest readable size, its lines broken again
                    // rather than past the body's edge; lines past the row's
                    // height end in an ellipsis. The room is what the row's
                    // other items leave, not what its own x leaves: the row
                    // places no item of no width, so a width taken from an
                    // x that a shrinking window left too far right would
                    // stay 0 there.
                    width: Math.max(0, topRow.width - topRow.leftPadding - titleLabel.width - settingsButton.width
                                       - 2 * topRow.spacing - 0.02 * topRow.width)
                    wrapMode: Text.WordWrap
                    elide: Text.ElideRight
                    height: topRow.height
                    horizontalAlignment: Text.AlignLeft
                    verticalAlignment: Text.AlignVCenter
                    font.pixelSize: AppStyle.smallestTextSize
                    text: oKiroKernel.oKiroStatus === 1 ? "логирование приостановлено,\nпока открыто это окно"
                                                        : "не подключен"
                    color: oKiroKernel.oKiroStatus === 1 ? "#c60000" : "blue"
                }
            }

            Row {
                id: labelRow1
                objectName: "labelRow1"
                width: logsColumn.width
                height: logsColumn.rowUnit
                leftPadding: 0.05 * width
                spacing: 50 * AppStyle.pixelScale

                BasicLabel {
                    id: lbl1
                    objectName: "lbl1"
                    width: labelRow1.width - 2 * labelRow1.leftPadding - labelRow1.spacing - removeButton.width
                    height: labelRow1.height
                    horizontalAlignment: Text.AlignLeft
                    verticalAlignment: Text.AlignVCenter
                    text: "Файлы в памяти oKiro"
                    color: "#666"
                    font.pixelSize: 20 * AppStyle.pixelScale
                }
                BasicButton {
                    id: removeButton
                    objectName: "removeButton"
                    erases: true
                    anchors.verticalCenter: parent.verticalCenter
                    text: "удалить все файлы на oKiro"
                    color: "#E24147"
                    icon.source: "qrc:/OKIRO/images/icons/delete.svg"
                    fontSize: 26 * AppStyle.pixelScale
                    enabled: oKiroFileListModel.count > 0
                    onClicked: logsBasicDialog.deleteAllRemote()
                }
            }

            Row {
                id: centerRow1
                objectName: "centerRow1"
                width: 0.95 * logsColumn.width
                height: 4 * logsColumn.rowUnit
                leftPadding: 0.05 * width

                ListView {
                    id: remoteListView
                    objectName: "remoteListView"
                    width: centerRow1.width - centerRow1.leftPadding
                    height: centerRow1.height
                    orientation: ListView.Horizontal
                    clip: true
                    spacing: 0.03 * width
                    model: oKiroFileListModel
                    delegate: Item {
                        id: remoteTile
                        height: ListView.view.height
                        width: logsBasicDialog.remoteTileWidth(model, height)
                        readonly property var texts: logsBasicDialog.remoteLayoutFor(0.8 * height)

                        TileButton {
                            id: remoteTileButton
                            objectName: "remoteTileButton"
                            y: remoteListView.spacing
                            onClicked: logsBasicDialog.remoteTileClicked(model.idd, model.percent)

                            TileText {
                                id: fileNum
                                objectName: "fileNum"
                                width: 0.85 * remoteTileButton.face.width
                                y: remoteTile.texts.numberMargin * height
                                lineHeight: remoteTile.texts.lineHeight
                                text: model.title
                                font.pixelSize: remoteTile.texts.numberSize
                            }
                            TileText {
                                id: filePercent
                                objectName: "filePercent"
                                elide: Text.ElideRight
                                width: 0.85 * remoteTileButton.face.width
                                anchors.top: fileNum.bottom
                                lineHeight: remoteTile.texts.lineHeight
                                text: model.percent + "%"
                                color: "#666"
                                font.pixelSize: 20 * AppStyle.pixelScale
                            }
                            TileText {
                                id: fileStartDate
                                objectName: "fileStartDate"
                                elide: Text.ElideRight
                                width: remoteTileButton.face.width
                                anchors.top: filePercent.bottom
                                anchors.topMargin: remoteTile.texts.gap
                                lineHeight: remoteTile.texts.lineHeight
                                text: logsBasicDialog.startLine(model)
                                font.pixelSize: 18 * AppStyle.pixelScale
                            }
                            TileText {
                                id: fileEndDate
                                objectName: "fileEndDate"
                                elide: Text.ElideRight
                                width: remoteTileButton.face.width
                                anchors.top: fileStartDate.bottom
                                anchors.topMargin: remoteTile.texts.gap
                                lineHeight: remoteTile.texts.lineHeight
                                text: logsBasicDialog.endLine(model)
                                font.pixelSize: 18 * AppStyle.pixelScale
                            }
                        }
                    }
                }
            }

            Row {
                id: labelRow2
                objectName: "labelRow2"
                width: logsColumn.width
                height: logsColumn.rowUnit
                leftPadding: 0.05 * width
                spacing: 50 * AppStyle.pixelScale

                BasicLabel {
                    id: localFilesLabel
                    objectName: "localFilesLabel"
                    width: labelRow2.width - 2 * labelRow2.leftPadding - labelRow2.spacing - sessionsButton.width
                    elide: Text.ElideRight
                    height: labelRow2.height
                    horizontalAlignment: Text.AlignLeft
                    verticalAlignment: Text.AlignVCenter
                    text: "Файлы в памяти " + (isMobile ? "мобильного устройства" : "компьютера")
                    color: "#666"
                    font.pixelSize: 20 * AppStyle.pixelScale
                }
                // The library of the sessions these files hold.
                BasicButton {
                    id: sessionsButton
                    objectName: "sessionsButton"
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Заезды"
                    icon.source: "qrc:/OKIRO/images/icons/lap_white.svg"
                    fontSize: 26 * AppStyle.pixelScale
                    onClicked: logsBasicDialog.openSessions()
                }
            }

            Row {
                id: centerRow2
                objectName: "centerRow2"
                width: 0.95 * logsColumn.width
                height: 4 * logsColumn.rowUnit
                leftPadding: 0.05 * width

                ListView {
                    id: localListView
                    objectName: "localListView"
                    width: centerRow2.width - centerRow2.leftPadding
                    height: centerRow2.height
                    orientation: ListView.Horizontal
                    clip: true
                    spacing: 0.03 * width
                    model: localFileListModel
                    delegate: Item {
                        id: localTile
                        height: remoteListView.height
                        width: logsBasicDialog.localTileWidth(model, height)

                        TileButton {
                            id: localTileButton
                            objectName: "localTileButton"
                            y: localListView.spacing
                            onClicked: logsBasicDialog.localTileClicked(model.isAddNew, model.path)

                            TileText {
                                id: fileName
                                objectName: "fileName"
                                visible: !model.isAddNew
                                width: 0.95 * localTile.width
                                anchors.top: parent.top
                                anchors.topMargin: 10 * AppStyle.pixelScale
                                anchors.bottom: fileSize.top
                                anchors.bottomMargin: 10 * AppStyle.pixelScale
                                verticalAlignment: Text.AlignVCenter
                                wrapMode: Text.WrapAtWordBoundaryOrAnywhere
                                lineHeight: 1.1
                                clip: true
                                // A name too long for its band ends in whole
                                // lines and an ellipsis.
                                maximumLineCount: Math.max(1, Math.floor(height / (lineHeight * logsBasicDialog.fontLineHeight(font.pixelSize))))
                                elide: Text.ElideRight
                                // A file's name, shown as it is spelled.
                                font.capitalization: Font.MixedCase
                                text: model.name
                            }
                            TileText {
                                id: fileSize
                                objectName: "fileSize"
                                width: 0.95 * localTile.width
                                anchors.bottom: fileDate.top
                                text: model.isAddNew ? "Импорт\n(*.olog)" : logsBasicDialog.sizeText(model.size)
                            }
                            TileText {
                                id: fileDate
                                objectName: "fileDate"
                                width: localTile.width
                                anchors.bottom: localTileButton.face.bottom
                                text: model.date
                            }
                            Image {
                                id: plusIcon
                                objectName: "plusIcon"
                                visible: model.isAddNew
                                source: "qrc:/OKIRO/images/icons/plusIcon.svg"
                                sourceSize.width: Math.floor(localTile.width / 3)
                                fillMode: Image.PreserveAspectFit
                                opacity: 0.85
                                anchors.horizontalCenter: parent.horizontalCenter
                                y: fileName.y + (fileName.height - height) / 2
                            }
                        }
                    }
                }
            }
        }

        BusyIndicator {
            id: remoteBusy
            objectName: "remoteBusy"
            x: centerRow1.x + (centerRow1.width - width) / 2
            y: centerRow1.y + (centerRow1.height - height) / 2
            visible: oKiroFileListModel.count === 0 && !logsBasicDialog.remoteListReceived
            running: visible
        }

        BasicLabel {
            id: remoteEmptyNote
            objectName: "remoteEmptyNote"
            x: centerRow1.x + (centerRow1.width - width) / 2
            y: centerRow1.y + (centerRow1.height - height) / 2
            text: "на oKiro нет логов"
            color: "#666"
            visible: oKiroFileListModel.count === 0 && logsBasicDialog.remoteListReceived
        }
    }

    // Centred in the band from the local row's top to the body's bottom,
    // over the rows.
    BasicLabel {
        id: emptyNote
        objectName: "emptyNote"
        parent: logsBasicDialog.backgroundItem
        z: 1
        anchors.horizontalCenter: parent.horizontalCenter
        y: centerRow2.y + (logsDialog.height - height - centerRow2.y) / 2
        text: "пусто, скачайте файлы с oKiro"
        color: "#666"
        visible: logsBasicDialog.localLogsFilesList.length === 0
    }

    // The name prompt, over the whole dialog: a dark layer over the frame,
    // and over the body a black card that hides the dialog under it, on
    // which the prompt's texts and controls lie, each in a band of its own.
    Item {
        id: saveLogDialog
        objectName: "saveLogDialog"

        // The dash file the prompt downloads.
        property int fileIdd: 0

        anchors.fill: parent
        z: 100
        visible: false

        MouseArea {
            anchors.fill: parent
        }

        Rectangle {
            objectName: "promptShade"
            anchors.fill: parent
            color: "black"
            opacity: 0.8
        }

        Rectangle {
            id: promptCard
            objectName: "promptCard"
            x: logsBasicDialog.backgroundItem.x
            y: logsBasicDialog.backgroundItem.y
            width: logsBasicDialog.backgroundItem.width
            height: logsBasicDialog.backgroundItem.height
            color: "black"
        }

        // Drawn at the layer's opacity, as the prompt has always been.
        Item {
            id: promptContent
            objectName: "promptContent"
            anchors.fill: promptCard
            opacity: 0.8

            // Between the card's top and the prompt's label: as many lines
            // as the band holds, growing upwards from the label.
            BasicLabel {
                id: errorTextLabel
                objectName: "errorTextLabel"
                // Written out in capitals around the files' names it lists.
                property bool keepsCase: false
                readonly property real gap: promptLabel.height
                font.capitalization: keepsCase ? Font.MixedCase : Font.AllUppercase
                anchors.horizontalCenter: parent.horizontalCenter
                y: gap
                width: 0.95 * promptContent.width
                height: Math.max(0, promptLabel.y - 2 * gap)
                color: "red"
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                elide: Text.ElideRight
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignBottom
                onWidthChanged: logsBasicDialog.fitRefusal()
                onHeightChanged: logsBasicDialog.fitRefusal()
            }
            BasicLabel {
                id: promptLabel
                objectName: "promptLabel"
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.bottom: nameTextField.top
                anchors.bottomMargin: height / 2
                text: "Введите имя файла для сохранения"
                color: "white"
            }
            MyTextField {
                id: nameTextField
                objectName: "nameTextField"
                anchors.centerIn: parent
                width: saveLogDialog.width / 1.5
                height: 80 * AppStyle.pixelScale
                onTextChanged: logsBasicDialog.checkName()
                // Enter on a refused name does nothing: the field keeps the focus
                // and the keys typed next.
                Keys.onReturnPressed: function (event) { event.accepted = !saveLogButton.enabled }
                Keys.onEnterPressed: function (event) { event.accepted = !saveLogButton.enabled }
                onAccepted: {
                    if (saveLogButton.enabled)
                        logsBasicDialog.downloadLog()
                }
            }
            Row {
                objectName: "promptButtons"
                anchors.horizontalCenter: nameTextField.horizontalCenter
                anchors.top: nameTextField.bottom
                anchors.topMargin: saveLogButton.height / 2
                spacing: 60 * AppStyle.pixelScale

                BasicButton {
                    id: saveLogButton
                    objectName: "saveLogButton"
                    text: "Сохранить"
                    enabled: false
                    onClicked: logsBasicDialog.downloadLog()
                }
                BasicButton {
                    id: cancelLogButton
                    objectName: "cancelLogButton"
                    text: "Отмена"
                    color: "gray"
                    onClicked: logsBasicDialog.closePrompt()
                }
            }
        }
    }
}
