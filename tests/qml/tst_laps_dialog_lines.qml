import QtQuick 2.15
import QtTest 1.2
import OKIRO 1.0

// The laps page's start line and best lap: into files, into the dash
// settings and into the dash (the fake one), and which log's best lap goes
// when two pages are open.
HarnessWindow {
    id: oKiro

    TextMetrics { id: widthMetrics }

    LapsDialogCase {
        id: testCase
        name: "LapsDialogLines"
        window: oKiro

        readonly property string lapLoadedText: "Настройки лучшего круга загружены"
        readonly property string lineAppliedText: "Настройки стартовой линии применены"
        // The start line's place in the settings image.
        readonly property int startLatAt: 5880 + 688

        function cleanup() {
            cleanUpLaps()
            goOffline()
            harness.removeStoredValue("refLapData")
            harness.removeStoredValue("startPointName")
        }

        function view(buffer) {
            return new DataView(buffer)
        }
        // The reference-lap records the dash read, unpacked, oldest first.
        function sentLaps() {
            var laps = []
            for (var i = 0; i < device.received.length; ++i) {
                var message = device.received[i]
                if (message.action === OkiroEnums.FlashData && message.type === OkiroEnums.RefLapData)
                    laps.push(harness.unpackContainer(device.receivedPayload(i)))
            }
            return laps
        }
        function storedLapTime() {
            var stored = harness.storedValue("refLapData")
            return stored === undefined ? -1 : view(stored).getUint32(0, true)
        }
        // What the kernel writes for a file kind, unpacked.
        function exported(fileType, name) {
            var path = harness.makeFolder("exported") + "/" + name
            oKiroKernel.exportFile(path, OkiroEnums.Device_oKiro7, fileType)
            return harness.unpackContainer(harness.readFile(path))
        }
        function utf8(buffer, from, length) {
            var bytes = new Uint8Array(buffer, from, length)
            var end = bytes.indexOf(0)
            var text = ""
            for (var i = 0; i < (end < 0 ? length : end); ++i)
                text += "%" + (bytes[i] < 16 ? "0" : "") + bytes[i].toString(16)
            return decodeURIComponent(text)
        }

        // The start line's name takes as many letters as the track-name
        // field of the GPS page and shows all of them, on every window.
        function test_startLineNameFits_data() {
            return [
                { tag: "800 x 600 screen", size: [560, 303], mobile: false },
                { tag: "1280 x 800 screen", size: [900, 515], mobile: false },
                { tag: "phone", size: [2340, 1080], mobile: true }
            ]
        }
        function test_startLineNameFits(data) {
            oKiro.setUp(data.size[0], data.size[1], data.mobile)
            tryCompare(oKiro, "sizeApplied", true)
            var page = openLaps(storeLog("line.olog", { seconds: 300, rate: 10 }).path)
            click(page, "exportStartBtn")
            var field = findChild(popup(), "textInput")
            mouseClick(field)
            tryVerify(function () { return field.activeFocus })
            // The widest letter of the field's font, one too many times.
            widthMetrics.font = field.font
            var widest = ""
            var widestWidth = 0
            for (var letter of ["Ш", "Щ", "Ж", "Ю", "М", "W", "M", "@", "ш", "ж", "m", "w"]) {
                widthMetrics.text = letter
                if (widthMetrics.advanceWidth > widestWidth) {
                    widest = letter
                    widestWidth = widthMetrics.advanceWidth
                }
            }
            verify(harness.typeText(widest.repeat(MyDefines.trackNameLength + 1)))
            compare(field.text, widest.repeat(MyDefines.trackNameLength))
            var first = field.positionToRectangle(0)
            var end = field.positionToRectangle(field.text.length)
            verify(first.x >= 0, "the first letter at " + first.x)
            verify(end.x + end.width <= field.width - field.leftPadding - field.rightPadding + 0.5,
                   "the end at " + (end.x + end.width) + " of " + field.width)
            // No smaller than the window's smallest text.
            verify(field.font.pixelSize >= AppStyle.smallestTextSize, field.font.pixelSize + " px")
            oKiro.saveGrab(testCase, "start-line-name-" + data.tag.replace(/ /g, "-"))
            answer("okBtn")
            compare(oKiro.callsOf("showFileDialog"),
                    [[OkiroEnums.Device_oKiro7, OkiroEnums.StartLineInLog_FileType, false,
                      widest.repeat(MyDefines.trackNameLength)]])
        }

        // Into a start-line file: the trimmed name, the log's own line; the
        // settings stay as they were.
        function test_startLineIntoAFile() {
            var log = storeLog("line.olog", { seconds: 300, rate: 10 })
            var page = openLaps(log.path)
            click(page, "exportStartBtn")
            var prompt = popup()
            compare([prompt.dialogTitle, prompt.dialogText, prompt.isCancelBtnVisible, prompt.isTextInput],
                    ["Введите название точки старта", "", true, true])
            answer("okBtn", "  Трасса №1  ")
            compare(oKiro.callsOf("showFileDialog"),
                    [[OkiroEnums.Device_oKiro7, OkiroEnums.StartLineInLog_FileType, false, "Трасса №1"]])
            compare(DevSettings.dash.commonSettings.gpsAccelerationMeasureSettings.startPointLat, 0)
            compare(harness.storedValue("startPointName"), undefined)
            compare(infoMessages, [])
            var record = exported(OkiroEnums.StartLineInLog_FileType, "line.osl")
            compare(record.byteLength, 76)
            compare(utf8(record, 0, 60), "Трасса №1")
            compare([view(record).getFloat32(60, true), view(record).getFloat32(64, true), view(record).getFloat32(68, true)],
                    [log.line.startPointLat, log.line.startPointLon, log.line.startPointCourse])
        }

        // Into the settings: asked first, then named; the dash online gets
        // the common settings. Cancelling either question changes nothing.
        function test_startLineIntoTheSettings_data() {
            return [
                { tag: "applied", answers: [["okBtn"], ["okBtn", " Круг "]], applied: true },
                { tag: "not confirmed", answers: [["cancelBtn"]], applied: false },
                { tag: "not named", answers: [["okBtn"], ["cancelBtn"]], applied: false }
            ]
        }
        function test_startLineIntoTheSettings(data) {
            var log = storeLog("line.olog", { seconds: 300, rate: 10 })
            connectDash([])
            var page = openLaps(log.path)
            click(page, "applyStartBtn")
            var question = popup()
            compare([question.dialogTitle, question.dialogText, question.isCancelBtnVisible],
                    ["Внимание", "Перезаписать линию старта в настройках на взятую из лога?", true])
            data.answers.forEach(function (reply) { answer(reply[0], reply[1]) })
            var gps = DevSettings.dash.commonSettings.gpsAccelerationMeasureSettings
            var image = harness.storedValue("allSettingsData")
            if (!data.applied) {
                compare(gps.startPointLat, 0)
                compare(image === undefined ? 0 : view(image).getFloat32(startLatAt, true), 0)
                compare(infoMessages, [])
                verify(settleLink(testCase, device))
                compare(device.receivedCount(OkiroEnums.FlashData, OkiroEnums.CommonSettingsData), 0)
                return
            }
            compare([gps.startPointLat, gps.startPointLon, gps.startPointCourse],
                    [log.line.startPointLat, log.line.startPointLon, log.line.startPointCourse])
            compare([view(image).getFloat32(startLatAt, true), view(image).getFloat32(startLatAt + 4, true),
                     view(image).getFloat32(startLatAt + 8, true)],
                    [log.line.startPointLat, log.line.startPointLon, log.line.startPointCourse])
            compare(gps.startPointName, "Круг")
            compare(infoMessages, [lineAppliedText])
            tryVerify(function () { return device.receivedCount(OkiroEnums.FlashData, OkiroEnums.CommonSettingsData) === 1 }, 10000)
        }

        // Into a reference-lap file: the kernel writes the page's best lap.
        function test_bestLapIntoAFile() {
            var log = storeLog("best.olog", { seconds: 600, rate: 10 })
            var page = openLaps(log.path)
            click(page, "exportBestLaptBtn")
            compare(oKiro.callsOf("showFileDialog"), [[OkiroEnums.Device_oKiro7, OkiroEnums.RefLapInLog_FileType, false, ""]])
            var record = exported(OkiroEnums.RefLapInLog_FileType, "best.orl")
            verify(record.byteLength > 48)
            compare(view(record).getUint32(0, true), page.logInfo.bestLapMsec)
        }

        // Into the dash: only to a dash that is online; asked first; the dash
        // gets the log's best lap, which is stored too.
        function test_bestLapIntoTheDash_data() {
            return [
                { tag: "dash online", link: "dash", answer: "okBtn", sent: true },
                { tag: "dash online, not confirmed", link: "dash", answer: "cancelBtn", sent: false },
                { tag: "offline", link: "", sent: false },
                { tag: "the module online", link: "pdm", sent: false }
            ]
        }
        function test_bestLapIntoTheDash(data) {
            var log = storeLog("best.olog", { seconds: 600, rate: 10 })
            if (data.link === "dash")
                connectDash([])
            else if (data.link === "pdm")
                device = oKiro.connectDevice(testCase, "pdm")
            var page = openLaps(log.path)
            // The module's link is up: the device it leads to is what refuses.
            compare(oKiroKernel.oKiroStatus, data.link === "" ? 0 : 1)
            click(page, "applyBestLapBtn")
            var question = popup()
            if (data.link !== "dash") {
                compare([question.dialogTitle, question.dialogText, question.isCancelBtnVisible],
                        ["Внимание", "Нужно быть подключенным к oKiro", false])
                answer("okBtn")
            } else {
                compare([question.dialogTitle, question.dialogText, question.isCancelBtnVisible],
                        ["Внимание", "Перезаписать лучший круг в oKiro на взятый из лога?", true])
                answer(data.answer)
            }
            if (!data.sent) {
                compare(storedLapTime(), -1)
                compare(infoMessages, [])
                if (device !== null) {
                    verify(settleLink(testCase, device))
                    compare(sentLaps(), [])
                }
                return
            }
            compare(infoMessages, [lapLoadedText])
            compare(storedLapTime(), page.logInfo.bestLapMsec)
            tryVerify(function () { return sentLaps().length === 1 }, 10000)
            verify(sameBytes(sentLaps()[0], harness.storedValue("refLapData")))
        }

        // A second page on another log searches the kernel's lap engine
        // anew; back on the first page, both best-lap actions hand on the
        // first log's lap, and the page shows what it showed.
        function test_backFromASecondPage() {
            var first = storeLog("first.olog", { seconds: 600, rate: 10 })
            var second = storeLog("second.olog", { seconds: 600, rate: 10, seed: 777 })
            connectDash([])
            var one = openLaps(first.path)
            var rows = lapsPart(one, "workingModel").count
            var own = one.logInfo.bestLapMsec
            var other = function () {
                var two = openLaps(second.path)
                verify(two.logInfo.bestLapMsec !== own)
                click(two, "backButton")
                tryVerify(function () { return lapsPages[lapsPages.length - 1].gone }, 5000)
            }

            other()
            click(one, "exportBestLaptBtn")
            tryVerify(function () { return oKiro.callsOf("showFileDialog").length === 1 }, 5000)
            compare(view(exported(OkiroEnums.RefLapInLog_FileType, "first.orl")).getUint32(0, true), own)

            other()
            click(one, "applyBestLapBtn")
            answer("okBtn")
            tryVerify(function () { return sentLaps().length === 1 }, 10000)
            compare(view(sentLaps()[0]).getUint32(0, true), own)
            compare(storedLapTime(), own)
            compare(lapsPart(one, "workingModel").count, rows)
            compare(one.isLoading, false)
        }

        // A log whose laps were all broken off has no best lap: its actions
        // are off, and the kernel asked all the same keeps the stored lap
        // and sends nothing.
        function test_allLapsBrokenOff() {
            var good = storeLog("good.olog", { seconds: 600, rate: 10 })
            var broken = storeLog("broken.olog", { seconds: 160, rate: 10, pitLap: 0 })
            connectDash([])
            var first = openLaps(good.path)
            click(first, "applyBestLapBtn")
            answer("okBtn")
            tryVerify(function () { return sentLaps().length === 1 }, 10000)
            var kept = harness.storedValue("refLapData")
            infoMessages = []

            var page = openLaps(broken.path)
            var model = lapsPart(page, "workingModel")
            verify(model.count > 0)
            for (var i = 0; i < model.count; ++i)
                compare(model.get(i).isLapValid, false)
            compare(sideBarState(page), {
                startLineLbl: "Lat: 55.6991005\nLon: 37.5999985\nCourse: 90.00",
                bestLapLbl: "\n\nВремя финиша\n\n", convertLogBtn: true, deleteBtn: true,
                exportStartBtn: true, applyStartBtn: true, exportBestLaptBtn: false, applyBestLapBtn: false
            })
            oKiroKernel.setRefLapLogFileData()
            verify(sameBytes(harness.storedValue("refLapData"), kept))
            verify(settleLink(testCase, device))
            compare(sentLaps().length, 1)
            compare(infoMessages, [])
        }
    }
}
