import QtQuick 2.15
import QtTest 1.2
import OKIRO 1.0
import "qrc:/OKIRO/qml/dialogs/sessions/SessionsText.js" as SessionsText

// The sessions page: opened from the log files dialog by the mouse and by
// the keyboard, its lists walked by Tab, a track chosen, a session's laps
// page opened, a track renamed, the progress plot's points, and the page at
// the window's sizes and on a phone; against the program's library on the
// demo dash's logs, and against a stand-in library for what that one cannot
// show at will.
HarnessWindow {
    id: oKiro

    // A library as the kernel's model gives it, for the states a test
    // cannot bring about in the program's own library at will (a fill in
    // the background, many tracks and sessions, long names).
    QtObject {
        id: standIn
        property bool building: false
        property int buildDone: 0
        property int buildTotal: 0
        property var allTracks: []
        property var allSessions: []
        property var renamed: []
        property int currentTrack: 0
        // What the model derives, set before it tells of a change, as the
        // program's does.
        property int trackCount: 0
        property var trackNames: []
        property var tracks: []
        property var sessions: []
        property int sessionCount: 0
        property real personalBestMs: 0
        property string personalBestLog: ""
        property var progress: []
        signal changed()
        function update() {
            trackCount = allTracks.length
            trackNames = allTracks.map(function (t) { return t.name })
            tracks = allTracks
            var shown = currentTrack >= 0 && currentTrack < allTracks.length
            sessions = shown ? allSessions[currentTrack] : []
            sessionCount = sessions.length
            personalBestMs = shown ? allTracks[currentTrack].bestLapMs : 0
            personalBestLog = shown ? allTracks[currentTrack].bestLapLog : ""
            progress = sessions.slice().reverse().map(function (s) {
                return { dateMs: s.dateMs, bestLapMs: s.bestLapMs, isPersonalBest: s.logFile === personalBestLog }
            })
            changed()
        }
        onCurrentTrackChanged: update()
        function renameTrack(index, name) {
            if (index < 0 || index >= allTracks.length)
                return false
            var tracks = Array.from(allTracks)
            tracks[index] = Object.assign({}, tracks[index], { name: name })
            allTracks = tracks
            renamed = renamed.concat([[index, name]])
            update()
            return true
        }
        // Empty for a session whose log is gone.
        function sessionLogPath(index) {
            return index >= 0 && index < sessions.length && sessions[index].present
                    ? "/logs/" + sessions[index].logFile : ""
        }
        function refresh() { update() }
    }

    LapsDialogCase {
        id: testCase
        name: "SessionsDialog"
        window: oKiro

        readonly property string pageUrl: "qrc:/OKIRO/qml/dialogs/SessionsDialog.qml"
        property var page: null

        function init() {
            standIn.building = false
            standIn.renamed = []
            fillStandIn(3, [4, 2, 1])
            standIn.currentTrack = 0
        }
        function cleanup() {
            if (page)
                page.destroy()
            page = null
            window.opensLapsPages = false
            window.lapsPage = null
            cleanUpLaps()
        }

        // `tracks` tracks, track t with sessions[t] sessions, newest first,
        // a day apart; session s of a track's best lap 80 s + s seconds
        // (its newest the fastest), the last one unreadable on track 1.
        function fillStandIn(tracks, sessions) {
            var all = []
            var rows = []
            for (var t = 0; t < tracks; ++t) {
                var list = []
                for (var s = 0; s < sessions[t]; ++s) {
                    var unreadable = t === 1 && s === sessions[t] - 1
                    list.push({ logFile: "t" + t + "s" + s + ".olog", dateText: (30 - s) + ".03.2026 14:0" + (s % 10),
                                dateMs: Date.UTC(2026, 2, 30 - s, 14), lapCount: unreadable ? 0 : 5 + s,
                                bestLapMs: unreadable ? 0 : 80000 + 1000 * s,
                                idealLapMs: unreadable ? 0 : 79000 + 1000 * s,
                                problem: unreadable ? "файл обрезан" : "", present: true })
                }
                rows.push(list)
                all.push({ name: "Трасса " + (t + 1), sessionCount: sessions[t], bestLapMs: 80000,
                           bestLapDateText: "30.03.2026", bestLapLog: "t" + t + "s0.olog", idealLapMs: 79000 })
            }
            standIn.allSessions = rows
            standIn.allTracks = all
            standIn.update()
        }

        function openPage(props) {
            page = window.openDialog(pageUrl, props || { library: standIn })
            verify(page !== null)
            tryCompare(page, "opacity", 1)
            return page
        }
        function pagePart(name) {
            return findChild(page, name)
        }
        function rowOf(listName, index) {
            var list = pagePart(listName)
            list.positionViewAtIndex(index, 2 /* ListView.Contain */)
            tryVerify(function () { return list.itemAtIndex(index) !== null }, 5000)
            return list.itemAtIndex(index)
        }
        function setSize(width, height, mobile) {
            window.setUp(width, height, mobile === true)
            tryCompare(window, "sizeApplied", true)
        }

        // ---- the program's library, on the demo dash's logs ----

        readonly property var library: window.oKiroKernel.sessions
        readonly property var demoNames: ["утро.olog", "полдень.olog", "вечер.olog"]

        // The demo dash's three logs of one day on its circuit, stored as an
        // import stores them; `others` adds a log without a start line of
        // its own (no track) and one that cannot be read. Waits until the
        // library holds them all.
        function storeDemoLogs(others) {
            var folder = harness.makeFolder("demo")
            demoNames.forEach(function (name, session) {
                verify(harness.writeDemoLog(folder + "/" + name, session))
                compare(window.oKiroKernel.importOlog(folder + "/" + name), "")
            })
            var sessions = 3
            if (others) {
                storeLog("без линии.olog", { seconds: 120, rate: 10, olderHeader: true })
                storeLocalLog("битый.olog", harness.packContainer(noise(500, 7)))
                sessions += 2
            }
            tryVerify(function () {
                var held = library.tracks.reduce(function (sum, t) { return sum + t.sessionCount }, 0)
                return held === sessions && !library.building
            }, 20000, "the library holds the logs: " + JSON.stringify(library.tracks) + " " + library.message)
        }
        function openFromLogFiles() {
            open()
            mouseClick(part("sessionsButton"))
            tryVerify(function () { return findChild(window, "SessionsDialog") !== null })
            page = findChild(window, "SessionsDialog")
            tryCompare(page, "opacity", 1)
            return page
        }
        function trackIndex(name) {
            return page.trackNames.indexOf(name)
        }

        // The demo's day on its circuit: one track of three sessions, the
        // newest first, the personal best the fastest session's, its
        // progress a point a session; the log with no start line and the
        // one that cannot be read listed under "Без трассы", the latter
        // with its reason, and no name to change there.
        function test_demoLogs() {
            storeDemoLogs(true)
            setSize(900, 562)
            openFromLogFiles()
            compare(page.trackCount, 2)
            compare(page.trackNames, ["Трасса 1", "Без трассы"])
            compare(page.currentTrack, 0)
            compare(page.sessionCount, 3)
            var sessions = library.sessions
            compare(sessions.map(function (s) { return s.logFile }), ["вечер.olog", "полдень.olog", "утро.olog"])
            var fastest = sessions.reduce(function (a, b) { return b.bestLapMs < a.bestLapMs ? b : a })
            compare(page.personalBestLog, fastest.logFile)
            compare(page.personalBestMs, fastest.bestLapMs)
            var track = rowOf("tracksList", 0)
            compare(findChild(track, "sessionCount").text, "3 заезда")
            compare(findChild(track, "trackBest").text, "Лучший круг " + SessionsText.lapText(fastest.bestLapMs) + "  "
                    + library.tracks[0].bestLapDateText)
            verify(library.tracks[0].idealLapMs > 0 && library.tracks[0].idealLapMs <= fastest.bestLapMs)
            var plot = pagePart("progressPlot")
            compare(plot.drawn.points.length, 3)
            oKiro.popUpMessage.visible = false
            oKiro.saveGrab(testCase, "sessions-dialog-demo")
            oKiro.popUpMessage.visible = true
            compare(plot.drawn.points.filter(function (p) { return p.isPersonalBest }).length, 1)
            // The personal best's row is green; each row says its figures.
            for (var i = 0; i < 3; ++i) {
                var row = rowOf("sessionsList", i)
                compare(row.holdsPersonalBest, sessions[i].logFile === fastest.logFile)
                compare(findChild(row, "sessionDate").text, sessions[i].dateText)
                verify(sessions[i].lapCount > 0)
                compare(findChild(row, "lapCount").text, "Кругов: " + sessions[i].lapCount)
            }
            // The logs with no track: the unreadable one says why.
            mouseClick(rowOf("tracksList", 1))
            compare(page.currentTrack, 1)
            compare(page.sessionCount, 2)
            var reasons = library.sessions.map(function (s) { return s.problem })
            var unreadable = reasons.findIndex(function (r) { return r !== "" })
            verify(unreadable >= 0, JSON.stringify(reasons))
            var problem = findChild(rowOf("sessionsList", unreadable), "sessionProblem")
            verify(problem.visible)
            compare(problem.text, "Лог не прочитан: " + reasons[unreadable])
            verify(!pagePart("trackNameField").enabled)
            verify(!pagePart("renameButton").enabled)
            compare(pagePart("trackNameField").text, "Без трассы")
        }

        // A session opens its log's laps page, above the sessions page;
        // closing it gives the keyboard back to the session's row.
        function test_demoSessionOpensItsLaps() {
            storeDemoLogs(false)
            setSize(900, 562)
            openFromLogFiles()
            window.opensLapsPages = true
            var row = rowOf("sessionsList", 1)
            verify(window.tabTo(testCase, row))
            keyClick(Qt.Key_Return)
            var lapsPage = window.lapsPage
            verify(lapsPage !== null)
            noteLapsPage(lapsPage)
            compare(lapsPage.logFilePath, localFile(library.sessions[1].logFile).apath)
            waitAnalysed(lapsPage)
            compare(lapsPage.logFileName, library.sessions[1].logFile)
            verify(lapsPage.lapsCount > 0)
            keyClick(Qt.Key_Escape)
            tryVerify(function () { return lapsPages[0].gone }, 5000)
            tryVerify(function () { return rowOf("sessionsList", 1).activeFocus }, 5000)
            verify(page.opacity === 1, "the sessions page stays")
        }

        // A track renamed keeps its new name in the library: the page opened
        // again shows it.
        function test_demoRenameTrack() {
            storeDemoLogs(false)
            setSize(900, 562)
            openFromLogFiles()
            var field = pagePart("trackNameField")
            verify(window.tabTo(testCase, field))
            verify(harness.typeText("Кольцо <i>у леса</i>"))
            keyClick(Qt.Key_Return)
            tryCompare(page, "trackNames", ["Кольцо <i>у леса</i>"])
            var gone = false
            page.Component.destruction.connect(function () { gone = true })
            keyClick(Qt.Key_Escape)
            tryVerify(function () { return gone })
            mouseClick(part("sessionsButton"))
            tryVerify(function () { return findChild(window, "SessionsDialog") !== null })
            page = findChild(window, "SessionsDialog")
            compare(page.trackNames, ["Кольцо <i>у леса</i>"])
            compare(findChild(rowOf("tracksList", 0), "trackName").text, "Кольцо <i>у леса</i>")
        }

        // ---- the page's properties ----

        function test_propertiesFollowTheLibrary() {
            openPage()
            compare(page.trackCount, 3)
            compare(page.trackNames, ["Трасса 1", "Трасса 2", "Трасса 3"])
            compare(page.currentTrack, 0)
            compare(page.sessionCount, 4)
            compare(page.personalBestMs, 80000)
            compare(page.personalBestLog, "t0s0.olog")
            compare(page.building, false)
            // Written on the page, the current track becomes the library's.
            page.currentTrack = 1
            compare(standIn.currentTrack, 1)
            compare(page.sessionCount, 2)
            compare(pagePart("sessionsList").count, 2)
            // And the library's the page's.
            standIn.currentTrack = 2
            compare(page.currentTrack, 2)
            compare(pagePart("sessionsList").count, 1)
        }

        // The rows say what the library holds: a track's count, best lap
        // with its date and ideal lap; a session's date, laps, best and
        // ideal lap, or the reason its log was not read.
        function test_rowsShowTheSummaries() {
            page = openPage()
            var track = rowOf("tracksList", 0)
            compare(findChild(track, "trackName").text, "Трасса 1")
            compare(findChild(track, "sessionCount").text, "4 заезда")
            compare(findChild(track, "trackBest").text, "Лучший круг 1:20.000  30.03.2026")
            compare(findChild(track, "trackIdeal").text, "Идеальный круг 1:19.000")
            var session = rowOf("sessionsList", 1)
            compare(findChild(session, "sessionDate").text, "29.03.2026 14:01")
            compare(findChild(session, "lapCount").text, "Кругов: 6")
            compare(findChild(session, "sessionLaps").text, "Лучший 1:21.000   идеальный 1:20.000")
            verify(!findChild(session, "sessionProblem").visible)
            page.currentTrack = 1
            var unreadable = rowOf("sessionsList", 1)
            verify(findChild(unreadable, "sessionProblem").visible)
            compare(findChild(unreadable, "sessionProblem").text, "Лог не прочитан: файл обрезан")
            verify(!findChild(unreadable, "sessionLaps").visible)
        }

        // ---- the way in and out ----

        // "Заезды" on the log files dialog opens the page above it, by the
        // mouse and by the keyboard (Space, Return); Escape or Back closes
        // it, and the focus goes back to the button, marked after keys.
        function test_opensFromTheLogFiles_data() {
            return [
                { tag: "mouse, Escape", key: 0, close: "escape" },
                { tag: "Space, Escape", key: Qt.Key_Space, close: "escape" },
                { tag: "Return, Back", key: Qt.Key_Return, close: "back" }
            ]
        }
        function test_opensFromTheLogFiles(data) {
            setSize(900, 562)
            open()
            var button = part("sessionsButton")
            compare(findChild(button, "buttonLabel").text, "Заезды")
            if (data.key === 0) {
                mouseClick(button)
            } else {
                verify(window.tabTo(testCase, button))
                keyClick(data.key)
            }
            tryVerify(function () { return findChild(window, "SessionsDialog") !== null })
            page = findChild(window, "SessionsDialog")
            tryCompare(page, "opacity", 1)
            // The page holds the keyboard.
            verify(window.keyboardFence.keyboardOwner() === page)
            var gone = false
            page.Component.destruction.connect(function () { gone = true })
            if (data.close === "escape")
                keyClick(Qt.Key_Escape)
            else
                mouseClick(findChild(page.header, "backButton"))
            tryVerify(function () { return gone }, 5000)
            page = null
            verify(!dialogGone, "the log files dialog stays")
            tryVerify(function () { return button.activeFocus }, 5000)
            if (data.close === "escape" && data.key !== 0)
                tryVerify(function () { return window.marks(button) }, 5000)
        }

        // ---- the lists by the keyboard and the mouse ----

        // Tab walks every track, then the name's field and button, then
        // every session, in the order they are seen, each marked and shown
        // (the lists scroll to it); Down and Up go from row to row and
        // choose nothing. At the window's sizes and on a phone.
        function test_tabWalksBothLists_data() {
            return [
                { tag: "900x562", size: [900, 562] },
                { tag: "560x350", size: [560, 350] },
                { tag: "phone", size: [2340, 1080], mobile: true }
            ]
        }
        function test_tabWalksBothLists(data) {
            fillStandIn(12, [3, 25, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1])
            standIn.currentTrack = 1
            setSize(data.size[0], data.size[1], data.mobile)
            openPage()
            var seen = []
            var first = null
            for (var n = 0; n < 100; ++n) {
                keyClick(Qt.Key_Tab)
                var focus = window.Window.activeFocusItem
                if (focus === first)
                    break
                if (first === null)
                    first = focus
                verify(window.marks(focus), "marked: " + focus.objectName)
                if (focus.objectName === "trackRow" || focus.objectName === "sessionRow")
                    seen.push(focus.objectName + " " + focus.index)
                else
                    seen.push(focus.objectName)
            }
            var expected = ["backButton"]
            for (var t = 0; t < 12; ++t)
                expected.push("trackRow " + t)
            expected.push("trackNameField", "renameButton")
            for (var s = 0; s < 25; ++s)
                expected.push("sessionRow " + s)
            compare(seen, expected)
            // Arrows and Tab choose no track.
            compare(page.currentTrack, 1)
            verify(window.tabTo(testCase, rowOf("tracksList", 4)))
            keyClick(Qt.Key_Down)
            verify(rowOf("tracksList", 5).activeFocus)
            keyClick(Qt.Key_Up)
            keyClick(Qt.Key_Up)
            verify(rowOf("tracksList", 3).activeFocus)
            tryVerify(function () { return window.marks(rowOf("tracksList", 3)) })
            compare(page.currentTrack, 1)
        }

        // A track is chosen by a click, or by Space or Return on its row:
        // its sessions, newest first, and its progress show.
        function test_chooseTrack_data() {
            return [
                { tag: "mouse", key: 0 },
                { tag: "Space", key: Qt.Key_Space },
                { tag: "Return", key: Qt.Key_Return }
            ]
        }
        function test_chooseTrack(data) {
            setSize(900, 562)
            openPage()
            var row = rowOf("tracksList", 2)
            if (data.key === 0) {
                mouseClick(row)
            } else {
                verify(window.tabTo(testCase, row))
                keyClick(data.key)
            }
            compare(page.currentTrack, 2)
            compare(standIn.currentTrack, 2)
            compare(page.sessionCount, 1)
            compare(pagePart("sessionsList").count, 1)
            compare(findChild(rowOf("sessionsList", 0), "sessionDate").text, "30.03.2026 14:00")
            verify(findChild(row, "trackBackground").color === Qt.color("#d1ecff"))
            compare(pagePart("trackNameField").text, "Трасса 3")
            if (data.key !== 0) {
                verify(row.activeFocus, "the row keeps the keyboard")
                verify(window.marks(row))
            }
        }

        // A session opens its log's laps page through the window, as a log
        // of the log files dialog does.
        function test_sessionOpensItsLaps_data() {
            return [
                { tag: "mouse", key: 0 },
                { tag: "Return", key: Qt.Key_Return }
            ]
        }
        function test_sessionOpensItsLaps(data) {
            setSize(900, 562)
            openPage()
            window.openerCalls = []
            var row = rowOf("sessionsList", 2)
            if (data.key === 0) {
                mouseClick(row)
            } else {
                verify(window.tabTo(testCase, row))
                keyClick(data.key)
            }
            compare(window.callsOf("showLapsLogDialog"), [["/logs/t0s2.olog", false]])
        }

        // A session whose log the library cannot give opens nothing, and
        // says so.
        function test_sessionWithoutItsLog() {
            var rows = Array.from(standIn.allSessions)
            rows[0] = Array.from(rows[0])
            rows[0][1] = Object.assign({}, rows[0][1], { present: false })
            standIn.allSessions = rows
            standIn.update()
            openPage()
            window.openerCalls = []
            var toasts = []
            var note = function (text) { toasts.push(text) }
            oKiro.popUpMessage.popUp.connect(note)
            mouseClick(rowOf("sessionsList", 1))
            oKiro.popUpMessage.popUp.disconnect(note)
            compare(window.callsOf("showLapsLogDialog"), [])
            verify(toasts.indexOf("Лог заезда не найден") >= 0, JSON.stringify(toasts))
        }

        // A track's new name, typed and confirmed by Return or the button,
        // goes to the library as typed, without the blanks around it, and
        // shows as plain text; an empty name is not taken.
        function test_renameTrack_data() {
            return [
                { tag: "Return", name: "  Смоленское кольцо ", kept: "Смоленское кольцо", confirm: "return" },
                { tag: "button", name: "<b>Мячково</b> & co", kept: "<b>Мячково</b> & co", confirm: "button" },
                { tag: "empty", name: "   ", kept: "", confirm: "return" }
            ]
        }
        function test_renameTrack(data) {
            setSize(900, 562)
            openPage()
            page.currentTrack = 1
            var field = pagePart("trackNameField")
            mouseClick(field)
            field.selectAll()
            verify(harness.typeText(data.name))
            if (data.confirm === "return")
                keyClick(Qt.Key_Return)
            else
                mouseClick(pagePart("renameButton"))
            if (data.kept === "") {
                compare(standIn.renamed, [])
                verify(!pagePart("renameButton").enabled)
                return
            }
            compare(standIn.renamed, [[1, data.kept]])
            compare(page.trackNames[1], data.kept)
            var name = findChild(rowOf("tracksList", 1), "trackName")
            compare(name.text, data.kept)
            compare(name.textFormat, Text.PlainText)
            compare(field.text, data.kept)
        }

        // ---- what the library tells ----

        // While the library takes in logs in the background, a bar shows
        // how far it got; the lists stay usable.
        function test_buildingShowsProgress() {
            standIn.building = true
            standIn.buildTotal = 200
            standIn.buildDone = 50
            setSize(900, 562)
            openPage()
            compare(page.building, true)
            var bar = pagePart("buildProgress")
            verify(bar.visible)
            compare(bar.position, 0.25)
            compare(pagePart("buildLabel").text, "Логи добавляются в библиотеку: 50 из 200")
            mouseClick(rowOf("tracksList", 1))
            compare(page.currentTrack, 1)
            compare(oKiro.overlaps(pagePart("buildStrip")), [])
            standIn.building = false
            verify(!bar.visible)
        }

        // ---- the sizes ----

        // Nothing cut, too small, or over another text or button, at the
        // window's sizes, after a resize and on a phone; a picture of each.
        function test_sizes_data() {
            return [
                { tag: "900x562", size: [900, 562] },
                { tag: "672x420", size: [672, 420] },
                { tag: "560x350", size: [560, 350] },
                { tag: "resized to 560x350", size: [560, 350], from: [900, 562] },
                { tag: "phone", size: [2340, 1080], mobile: true }
            ]
        }
        function test_sizes(data) {
            fillStandIn(6, [14, 3, 1, 1, 1, 1])
            var tracks = Array.from(standIn.allTracks)
            tracks[0] = Object.assign({}, tracks[0], { name: "Очень длинное название трассы у самого моря и гор" })
            standIn.allTracks = tracks
            standIn.update()
            standIn.building = true
            standIn.buildTotal = 10
            standIn.buildDone = 3
            setSize((data.from || data.size)[0], (data.from || data.size)[1], data.mobile)
            openPage()
            if (data.from)
                setSize(data.size[0], data.size[1], data.mobile)
            // The offline link's toast would lie over the header.
            oKiro.popUpMessage.visible = false
            page.currentTrack = 1
            rowOf("sessionsList", 2)
            compare(oKiro.cutTexts(page), [])
            compare(oKiro.smallTexts(page), [])
            ;["buildStrip", "tracksLabel", "tracksList", "nameRow", "progressLabel", "progressPlot", "sessionsLabel",
              "sessionsList", "trackNameField", "renameButton"].forEach(function (name) {
                compare(oKiro.overlaps(pagePart(name)), [], name)
            })
            // Within the rows, no text over another.
            ;[rowOf("tracksList", 0), rowOf("sessionsList", 1), rowOf("sessionsList", 2)].forEach(function (row) {
                oKiro.shownTexts(row).forEach(function (text) {
                    var clash = oKiro.overlaps(text).filter(function (found) {
                        return found.indexOf("button " + row.objectName) !== 0
                    })
                    compare(clash, [], text.objectName)
                })
            })
            // Every part inside the body.
            var body = page.backgroundItem
            ;["tracksList", "trackPanel", "sessionsList", "progressPlot"].forEach(function (name) {
                verify(oKiro.boxWithin(oKiro.sceneBox(pagePart(name)), oKiro.sceneBox(body)), name)
            })
            oKiro.saveGrab(testCase, "sessions-dialog-" + data.tag.replace(/ /g, "-"))
            oKiro.popUpMessage.visible = true
        }

        // "Заезды" on the log files dialog: whole, clear of the row's other
        // texts and buttons, at every size.
        function test_sessionsButtonFits_data() {
            return test_sizes_data()
        }
        function test_sessionsButtonFits(data) {
            setSize(data.size[0], data.size[1], data.mobile)
            open()
            oKiro.popUpMessage.visible = false
            var button = part("sessionsButton")
            verify(button.visible)
            compare(oKiro.overlaps(button), [])
            compare(oKiro.cutTexts(part("labelRow2")), [])
            compare(oKiro.cutTexts(part("topRow")), [])
            verify(oKiro.boxWithin(oKiro.sceneBox(button), oKiro.sceneBox(dialog.backgroundItem)))
            oKiro.saveGrab(testCase, "logs-dialog-sessions-button-" + data.tag.replace(/ /g, "-"))
            oKiro.popUpMessage.visible = true
        }

        // ---- the words and the plot's points ----

        function test_words_data() {
            return [
                { tag: "no lap", ms: 0, lap: "—" },
                { tag: "under a minute", ms: 59999, lap: "0:59.999" },
                { tag: "minutes", ms: 83456, lap: "1:23.456" },
                { tag: "rounded", ms: 83456.6, lap: "1:23.457" },
                { tag: "one session", count: 1, sessions: "1 заезд" },
                { tag: "three sessions", count: 3, sessions: "3 заезда" },
                { tag: "eleven sessions", count: 11, sessions: "11 заездов" },
                { tag: "twenty-one sessions", count: 21, sessions: "21 заезд" },
                { tag: "no session", count: 0, sessions: "0 заездов" }
            ]
        }
        function test_words(data) {
            if (data.lap !== undefined)
                compare(SessionsText.lapText(data.ms), data.lap)
            if (data.sessions !== undefined)
                compare(SessionsText.sessionsText(data.count), data.sessions)
        }

        // However many sessions, at most two points a pixel column, the
        // fastest and the slowest of it, the personal best among them; no
        // point for a session without a lap.
        function test_plotPoints_data() {
            return [
                { tag: "fewer sessions than columns", sessions: 10, width: 100 },
                { tag: "many sessions a column", sessions: 5000, width: 100 },
                { tag: "one column", sessions: 50, width: 1 },
                { tag: "one day", sessions: 20, width: 100, sameDay: true }
            ]
        }
        function test_plotPoints(data) {
            var progress = []
            var best = Math.floor(data.sessions / 3)
            for (var i = 0; i < data.sessions; ++i) {
                var lap = i === best ? 70000 : 80000 + (i * 7919) % 5000
                progress.push({ dateMs: data.sameDay ? 1000 : 1000 + i * 3600000, bestLapMs: i % 9 === 4 ? 0 : lap,
                                isPersonalBest: i === best })
            }
            var drawn = SessionsText.plotPoints(progress, data.width)
            var perColumn = {}
            drawn.points.forEach(function (p) {
                verify(p.x >= 0 && p.x < data.width, "column " + p.x)
                verify(p.bestLapMs > 0)
                perColumn[p.x] = (perColumn[p.x] || 0) + 1
            })
            Object.keys(perColumn).forEach(function (x) { verify(perColumn[x] <= 2, perColumn[x] + " in " + x) })
            compare(drawn.points.filter(function (p) { return p.isPersonalBest }).length, 1)
            compare(drawn.fastestMs, 70000)
            if (data.sessions <= data.width && !data.sameDay)
                compare(drawn.points.length, progress.filter(function (p) { return p.bestLapMs > 0 }).length)
            // In the order of the dates.
            for (var k = 1; k < drawn.points.length; ++k)
                verify(drawn.points[k].dateMs >= drawn.points[k - 1].dateMs)
        }
    }
}
