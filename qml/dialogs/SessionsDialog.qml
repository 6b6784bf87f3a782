import QtQuick 2.15
import QtQuick.Controls.Basic 2.15
import OKIRO 1.0
import "sessions/SessionsText.js" as SessionsText

// The sessions of the library, by track: on the left the tracks, each with
// its number of sessions, its personal best and its ideal lap; on the right
// the current track's name (which the user may change), its progress (each
// session's best lap over the dates, the personal best marked) and its
// sessions, newest first. A session opens its log's laps page, as the log
// files dialog opens a log. While the library takes in the logs of the data
// folder in the background a bar shows how far it has got; the page stays
// usable meanwhile. (What the library has to say, a damaged library rebuilt
// or a server away, the kernel tells as its message, once.)
BasicDialog {
    id: sessionsDialog
    objectName: "SessionsDialog"

    // The kernel's sessions library.
    property var library: oKiroKernel.sessions !== undefined ? oKiroKernel.sessions : null

    readonly property int trackCount: library ? library.trackCount : 0
    readonly property var trackNames: library ? library.trackNames : []
    // An index into trackNames; written here, it becomes the library's.
    property int currentTrack: -1
    readonly property int sessionCount: library ? library.sessionCount : 0
    readonly property real personalBestMs: library ? library.personalBestMs : 0
    readonly property string personalBestLog: library ? library.personalBestLog : ""
    readonly property bool building: library ? library.building : false

    // The lists the rows and the plot are made from: plain copies, replaced
    // only when what they hold changed, so that a notice that changed
    // nothing of a list leaves its rows (and the keyboard's place on one) as
    // they are.
    property var trackRows: []
    property var sessionRows: []
    property var progressRows: []
    readonly property var trackKeys: ["name", "sessionCount", "bestLapMs", "bestLapDateText", "bestLapLog",
                                      "idealLapMs"]
    readonly property var sessionKeys: ["logFile", "dateText", "lapCount", "bestLapMs", "idealLapMs", "problem",
                                        "present"]
    readonly property var progressKeys: ["dateMs", "bestLapMs", "isPersonalBest"]
    readonly property var currentTrackRow: currentTrack >= 0 && currentTrack < trackRows.length
                                           ? trackRows[currentTrack] : null
    readonly property string currentTrackName: currentTrackRow ? String(currentTrackRow.name) : ""
    // The logs with no track, last in the list: nothing to rename.
    readonly property bool currentIsNoTrack: currentTrackRow !== null && currentTrack === trackRows.length - 1
                                             && currentTrackName === SessionsText.noTrackName

    isModal: true
    fullScreen: true
    dialogTitle.text: "Заезды"
    headerIcon: "qrc:/OKIRO/images/icons/lap_white.svg"

    // The rows' sizes: a finger's on a phone.
    readonly property int trackRowHeight: Math.round(AppStyle.basicRowHeight * (isMobile ? 1.5 : 1.3))
    readonly property int sessionRowHeight: Math.round(AppStyle.basicRowHeight * (isMobile ? 1.2 : 1))
    readonly property real gap: Math.round(12 * AppStyle.pixelScale)

    // `list` as plain objects of `keys`.
    function plainCopy(list, keys) {
        var copy = []
        for (var i = 0; i < list.length; ++i) {
            var element = list[i]
            var plain = {}
            for (var k = 0; k < keys.length; ++k)
                plain[keys[k]] = element[keys[k]]
            copy.push(plain)
        }
        return copy
    }
    // `list` copied into the page's property `name` unless it holds the same.
    function take(name, list, keys) {
        listHolder.model = list
        var copy = plainCopy(listHolder.model, keys)
        listHolder.model = null
        if (JSON.stringify(copy) !== JSON.stringify(sessionsDialog[name]))
            sessionsDialog[name] = copy
    }

    // Takes what the library holds now.
    function readLibrary() {
        if (!library) {
            trackRows = []
            sessionRows = []
            progressRows = []
            return
        }
        // The first track (the one driven last) until the user chose one.
        if (library.currentTrack < 0 && library.trackCount > 0)
            library.currentTrack = 0
        take("trackRows", library.tracks, trackKeys)
        take("sessionRows", library.sessions, sessionKeys)
        take("progressRows", library.progress, progressKeys)
        if (currentTrack !== library.currentTrack)
            currentTrack = library.currentTrack
    }

    onCurrentTrackChanged: {
        if (!library || library.currentTrack === currentTrack)
            return
        library.currentTrack = currentTrack
        // A track the library refused: the page shows the one it holds.
        if (library.currentTrack !== currentTrack)
            readLibrary()
    }

    onCurrentTrackNameChanged: trackNameField.text = currentTrackName

    function openSession(index) {
        var path = library ? library.sessionLogPath(index) : ""
        if (path === "") {
            popUpMessage.popUp("Лог заезда не найден")
            return
        }
        showLapsLogDialog(path, false)
    }

    function typedTrackName() {
        return trackNameField.text.trim()
    }

    function renameTrack() {
        var name = typedTrackName()
        if (!library || currentTrack < 0 || currentIsNoTrack || name === "" || name === currentTrackName)
            return
        if (!library.renameTrack(currentTrack, name))
            popUpMessage.popUp("Не удалось переименовать трассу")
        readLibrary()
    }

    Component.onCompleted: {
        readLibrary()
        trackNameField.text = currentTrackName
    }

    // Holds a list of the library's, read once, while it is copied. Each
    // look into an element of a list property of the library (or of a var
    // property given it) gets the whole list from the library again, and a
    // hundred looks took most of the page's opening; a model property keeps
    // the list itself.
    Repeater {
        id: listHolder
        visible: false
    }

    Connections {
        target: sessionsDialog.library
        function onChanged() { sessionsDialog.readLibrary() }
    }

    Rectangle {
        id: content
        objectName: "content"
        parent: sessionsDialog.backgroundItem
        anchors.fill: parent
        color: "#F4F5F7"

        // The background fill's progress, along the top while it runs.
        Item {
            id: buildStrip
            objectName: "buildStrip"
            x: sessionsDialog.gap
            y: sessionsDialog.building ? sessionsDialog.gap / 2 : 0
            width: content.width - 2 * sessionsDialog.gap
            height: sessionsDialog.building ? buildLabel.height + buildProgress.height + sessionsDialog.gap / 2 : 0
            visible: sessionsDialog.building

            BasicLabel {
                id: buildLabel
                objectName: "buildLabel"
                width: parent.width
                elide: Text.ElideRight
                color: "#555"
                font.pixelSize: AppStyle.readableSize(AppStyle.basicFontSize * 0.8)
                text: "Логи добавляются в библиотеку: " + (library ? library.buildDone : 0) + " из "
                      + (library ? library.buildTotal : 0)
            }
            ProgressBar {
                id: buildProgress
                objectName: "buildProgress"
                anchors.top: buildLabel.bottom
                anchors.topMargin: sessionsDialog.gap / 4
                width: parent.width
                height: Math.max(4, Math.round(8 * AppStyle.pixelScale))
                from: 0
                to: Math.max(1, library ? library.buildTotal : 1)
                value: library ? library.buildDone : 0
            }
        }

        // ---- the tracks ----

        BasicLabel {
            id: tracksLabel
            objectName: "tracksLabel"
            x: sessionsDialog.gap
            y: buildStrip.y + buildStrip.height + sessionsDialog.gap / 2
            width: tracksList.width
            height: Math.ceil(contentHeight * 1.4)
            elide: Text.ElideRight
            color: "#666"
            text: "Трассы: " + sessionsDialog.trackCount
        }

        ListView {
            id: tracksList
            objectName: "tracksList"
            x: sessionsDialog.gap
            anchors.top: tracksLabel.bottom
            anchors.bottom: parent.bottom
            anchors.bottomMargin: sessionsDialog.gap
            width: Math.round(0.4 * content.width) - 2 * sessionsDialog.gap
            clip: true
            model: sessionsDialog.trackRows
            displayMarginEnd: sessionsDialog.firstFrameMarginEnd(height)
            cacheBuffer: sessionsDialog.firstFrameCacheBuffer(sessionsDialog.trackRowHeight * 4)
            delegate: SessionTrackRow {
                objectName: "trackRow"
                required property var modelData
                required property int index
                width: ListView.view.width
                height: sessionsDialog.trackRowHeight
                track: modelData
                isCurrent: index === sessionsDialog.currentTrack
                onClicked: sessionsDialog.currentTrack = index
            }
        }

        BasicLabel {
            objectName: "noTracksText"
            anchors.centerIn: parent
            width: 0.8 * content.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            color: "#666"
            visible: sessionsDialog.trackCount === 0 && !sessionsDialog.building
            text: "В библиотеке нет заездов: скачайте логи с oKiro или импортируйте их"
        }

        // ---- the current track ----

        Item {
            id: trackPanel
            objectName: "trackPanel"
            x: tracksList.x + tracksList.width + 2 * sessionsDialog.gap
            y: tracksList.y
            width: content.width - x - sessionsDialog.gap
            height: tracksList.y + tracksList.height - y
            visible: sessionsDialog.currentTrackRow !== null

            Row {
                id: nameRow
                objectName: "nameRow"
                width: parent.width
                height: Math.round(AppStyle.textInputHeight * (isMobile ? 1.2 : 1))
                spacing: sessionsDialog.gap

                MyTextField {
                    id: trackNameField
                    objectName: "trackNameField"
                    width: nameRow.width - renameButton.width - nameRow.spacing
                    height: nameRow.height
                    maximumLength: 60
                    enabled: !sessionsDialog.currentIsNoTrack
                    placeholderText: "Название трассы"
                    onAccepted: sessionsDialog.renameTrack()
                }
                BasicButton {
                    id: renameButton
                    objectName: "renameButton"
                    height: nameRow.height
                    fontSize: AppStyle.readableSize(AppStyle.basicFontSize)
                    text: "Переименовать"
                    enabled: !sessionsDialog.currentIsNoTrack && sessionsDialog.typedTrackName() !== ""
                    onClicked: sessionsDialog.renameTrack()
                }
            }

            BasicLabel {
                id: progressLabel
                objectName: "progressLabel"
                anchors.top: nameRow.bottom
                anchors.topMargin: sessionsDialog.gap / 2
                width: parent.width
                height: Math.ceil(contentHeight * 1.3)
                elide: Text.ElideRight
                color: "#666"
                font.pixelSize: AppStyle.readableSize(AppStyle.basicFontSize * 0.9)
                text: "Лучший круг заезда по датам"
            }

            SessionsProgressPlot {
                id: progressPlot
                objectName: "progressPlot"
                anchors.top: progressLabel.bottom
                width: parent.width
                height: Math.round(0.3 * trackPanel.height)
                progress: sessionsDialog.progressRows
            }

            BasicLabel {
                id: sessionsLabel
                objectName: "sessionsLabel"
                anchors.top: progressPlot.bottom
                anchors.topMargin: sessionsDialog.gap / 2
                width: parent.width
                height: Math.ceil(contentHeight * 1.3)
                elide: Text.ElideRight
                color: "#666"
                font.pixelSize: AppStyle.readableSize(AppStyle.basicFontSize * 0.9)
                text: "Заезды: " + sessionsDialog.sessionCount
            }

            ListView {
                id: sessionsList
                objectName: "sessionsList"
                anchors.top: sessionsLabel.bottom
                anchors.bottom: parent.bottom
                width: parent.width
                clip: true
                model: sessionsDialog.sessionRows
                displayMarginEnd: sessionsDialog.firstFrameMarginEnd(height)
                cacheBuffer: sessionsDialog.firstFrameCacheBuffer(sessionsDialog.sessionRowHeight * 4)
                delegate: SessionRow {
                    objectName: "sessionRow"
                    required property var modelData
                    required property int index
                    width: ListView.view.width
                    height: sessionsDialog.sessionRowHeight
                    session: modelData
                    holdsPersonalBest: sessionsDialog.personalBestLog !== ""
                                       && modelData.logFile === sessionsDialog.personalBestLog
                    onClicked: sessionsDialog.openSession(index)
                }
            }
        }
    }
}
