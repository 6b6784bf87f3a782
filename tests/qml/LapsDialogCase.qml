import QtQuick 2.15
import QtTest 1.2
import OKIRO 1.0

// A test case of the laps page (README.md of this folder): everything of
// LogsDialogCase (the log files dialog beneath, the log folder, the fake
// dash), plus generated circuit logs, laps pages opened as the window opens
// them, their rows, and the answers to the page's message pop-ups. Its
// cleanup() also closes every laps page and pop-up and puts the dash
// settings' start line back to none.
LogsDialogCase {
    id: lapsCase

    readonly property string lapsUrl: "qrc:/OKIRO/qml/dialogs/LapsLogDialog.qml"
    // The laps pages openLaps() made, oldest first, as { page, gone }.
    property var lapsPages: []
    // Turns text into a URL and back, as a url property of a dialog does.
    property url urlProbe

    function cleanup() {
        cleanUpLaps()
    }

    function cleanUpLaps() {
        lapsPages.forEach(function (entry) {
            if (!entry.gone)
                entry.page.destroy()
        })
        lapsPages = []
        closePopups()
        setDashStartLine(0, 0, 0)
        cleanUpLogs()
    }

    // Message pop-ups left open would take the next test's clicks.
    function closePopups() {
        window.closePopups(lapsCase)
    }

    // ---- logs ----

    // A generated circuit log (harness.writeCircuitLog options) at `name`
    // in a folder of its own outside the log folder; gives { path, line }
    // (line: the track's start line as the newer header records it).
    function writeLog(name, options) {
        var folder = harness.makeFolder("written " + name)
        var path = folder + "/" + name
        var written = harness.writeCircuitLog(path, options || {})
        verify(written.written, path)
        return { path: path, line: written }
    }
    // The same log put into the program's log folder, as an import does;
    // `path` is the one the log files dialog opens it with.
    function storeLog(name, options) {
        var written = writeLog(name, options)
        compare(window.oKiroKernel.importOlog(written.path), "")
        verify(localFile(name) !== null)
        return { path: localFile(name).path, line: written.line }
    }

    // The dash settings' start line, applied (0, 0, 0: none).
    function setDashStartLine(lat, lon, course) {
        window.applyDashStartLine(lat, lon, course)
    }

    // `text` as a url property hands it back.
    function urlText(text) {
        urlProbe = text
        return String(urlProbe)
    }

    // ---- pages ----

    // A laps page on `path`, opened as the window's showLapsLogDialog does,
    // once its lap search has run and its loading view has gone.
    function openLaps(path, isExternalFile) {
        var page = window.openDialog(lapsUrl, { logFilePath: path, isExternalFile: isExternalFile === true })
        verify(page !== null)
        noteLapsPage(page)
        waitAnalysed(page)
        return page
    }
    // Keeps `page` for cleanup(); gives { page, gone }, gone once it was
    // destroyed.
    function noteLapsPage(page) {
        var entry = { page: page, gone: false }
        page.Component.destruction.connect(function () { entry.gone = true })
        lapsPages = lapsPages.concat([entry])
        return entry
    }
    function waitAnalysed(page) {
        tryVerify(function () { return page.logInfo !== undefined && !page.isLoading }, 10000)
        tryCompare(page, "opacity", 1)
    }
    function lapsPart(page, name) {
        return findChild(page, name)
    }
    // The row item of lap `index` (from 0), brought into view.
    function rowItem(page, index) {
        var list = lapsPart(page, "listOfLaps")
        list.positionViewAtIndex(index, ListView.Contain)
        tryVerify(function () { return list.itemAtIndex(index) !== null }, 5000)
        return list.itemAtIndex(index)
    }
    // The texts of the side bar's labels and whether its buttons are
    // enabled.
    function sideBarState(page) {
        var state = {}
        ;["startLineLbl", "bestLapLbl"].forEach(function (name) { state[name] = lapsPart(page, name).text })
        ;["convertLogBtn", "deleteBtn", "exportStartBtn", "applyStartBtn", "exportBestLaptBtn", "applyBestLapBtn"]
                .forEach(function (name) { state[name] = lapsPart(page, name).enabled })
        return state
    }
    function click(page, name) {
        var item = lapsPart(page, name)
        verify(item !== null, name)
        mouseClick(item)
    }

    // ---- the page's message pop-ups ----

    // The pop-up on top, once it has opened.
    function popup() {
        return window.shownPopup(lapsCase)
    }
    // Answers the pop-up on top with its button `name` ("okBtn",
    // "cancelBtn"), typing `text` first into its field when given; waits
    // until it has gone or another has taken its place.
    function answer(name, text) {
        window.answerPopup(lapsCase, name, text)
    }
}
