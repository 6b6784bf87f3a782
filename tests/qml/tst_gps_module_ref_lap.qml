import QtQuick 2.15
import QtTest 1.2
import OKIRO 1.0

// The reference-lap half of the GPS module settings page: the summary of
// the kernel's copy against the applied start line, taking the lap's start
// point over, refreshing, deleting, importing and exporting the lap with
// the fake dash, and pictures of both tabs.
HarnessWindow {
    id: oKiro

    GpsModuleCase {
        id: testCase
        name: "GpsModuleRefLap"
        window: oKiro

        readonly property string needDashText: "Нужно быть подключенным к oKiro"
        readonly property string warningLine: "<br><font color='#bd0000'>Точка старта не соответсвует!</font>"
        // A lap of 1:23.456 finished on 5 March 2024 at 14:40 by the dash's
        // clock.
        readonly property var marchLap: ({ lapTime: 83456, lat: 55.7558, lon: 37.6173, course: 123.4,
                                           finish: 1709649600 })
        readonly property string marchText: "Время круга<br><font color='#000000'>1:23.456</font><br>"
                                            + "<br>Дата финиша<br><font color='#000000'>14:40 05.03.24</font><br>"
                                            + "<br>Координаты<br>старта<br><font color='#000000'>55.755798<br>"
                                            + "37.617298<br>123.4</font><br>"

        function bytesOf(buffer) {
            return Array.from(new Uint8Array(buffer)).join(",")
        }

        function buttons() {
            return { applyShown: part("applyStartLineFromBestLampBtn").visible,
                     applyEnabled: part("applyStartLineFromBestLampBtn").enabled,
                     exportEnabled: part("shareRefLapBtn").enabled }
        }

        // ---- the summary ----

        // The summary against the applied start line: the warning and the
        // take-over button only while the lap's start point differs in any
        // of its three single-precision values.
        function test_summary_data() {
            return [
                { tag: "no lap", lap: null, line: [0, 0, 0], text: "<font color='#000000'>нет данных</font>",
                  buttons: { applyShown: true, applyEnabled: false, exportEnabled: false } },
                { tag: "on the applied start line", lap: marchLap,
                  line: [Math.fround(55.7558), Math.fround(37.6173), Math.fround(123.4)], text: marchText,
                  buttons: { applyShown: true, applyEnabled: false, exportEnabled: true } },
                { tag: "another course", lap: marchLap,
                  line: [Math.fround(55.7558), Math.fround(37.6173), 123.5], text: marchText + warningLine,
                  buttons: { applyShown: true, applyEnabled: true, exportEnabled: true } },
                { tag: "whole degrees, no finish", lap: { lapTime: 59999, lat: 55, lon: -37, course: 90, finish: 0 },
                  line: [55, -37, 90],
                  text: "Время круга<br><font color='#000000'>0:59.999</font><br>"
                        + "<br>Дата финиша<br><font color='#000000'> </font><br>"
                        + "<br>Координаты<br>старта<br><font color='#000000'>55.000000<br>-37.000000<br>90.0</font><br>",
                  buttons: { applyShown: true, applyEnabled: false, exportEnabled: true } },
                { tag: "finish by the lap timer's engine time", lap: { lapTime: 61000, lat: 1, lon: 2, course: 3,
                                                                   finish: 3 * 2629746 + 5 * 86400 + 14 * 3600 + 40 * 60 },
                  line: [0, 0, 0], contains: "14:40 05.03</font>",
                  buttons: { applyShown: true, applyEnabled: true, exportEnabled: true } }
            ]
        }
        function test_summary(data) {
            if (data.lap !== null)
                storeLap(lapRecord(data.lap))
            oKiro.applyDashStartLine(data.line[0], data.line[1], data.line[2])
            openPage()
            verify(summary().shown)
            if (data.text !== undefined)
                compare(summary().text, data.text)
            else
                verify(summary().text.indexOf(data.contains) >= 0, summary().text)
            compare(buttons(), data.buttons)
            var label = part("refLapInfoLbl")
            verify(label.contentHeight > 0)
            compare(label.width, part("bestLapGroup").availableWidth / 2)
        }

        // Start-line values typed on the page count only once applied.
        function test_typedStartLineCountsOnceApplied() {
            storeLap(lapRecord({ lapTime: 61000, lat: 55.5, lon: 37.25, course: 90.5 }))
            openPage()
            verify(summary().text.indexOf(warningLine) > 0)
            retype(part("latFloatField"), "55.5")
            retype(part("lonFloatField"), "37.25")
            retype(part("courseFloatField"), "90.5")
            verify(summary().text.indexOf(warningLine) > 0)
            compare(buttons().applyEnabled, true)
            mouseClick(page.applyButtonRight)
            compare(summary().text.indexOf(warningLine), -1)
            compare(buttons().applyEnabled, false)
        }

        // Taking the lap's start point over: asked first; accepted, the
        // start line becomes the lap's with an empty name, and the warning
        // goes; cancelled, nothing changes.
        function test_takeTheLapsStartLine_data() {
            return [{ tag: "accepted", button: "okBtn" }, { tag: "cancelled", button: "cancelBtn" }]
        }
        function test_takeTheLapsStartLine(data) {
            storeLap(lapRecord(marchLap))
            openPage()
            retype(part("startPointNameField"), "Старая")
            mouseClick(page.applyButtonRight)
            infoMessages = []
            click("applyStartLineFromBestLampBtn")
            var question = oKiro.shownPopup(testCase)
            compare([question.dialogTitle, question.dialogText, question.isCancelBtnVisible],
                    ["Внимание", "Применить линию старта из лучшего круга?", true])
            oKiro.answerPopup(testCase, data.button)
            if (data.button === "cancelBtn") {
                compare(storedStartLine(), [0, 0, 0])
                compare(harness.storedValue("startPointName"), "Старая")
                compare(infoMessages, [])
                compare(buttons().applyEnabled, true)
                return
            }
            compare(infoMessages, ["Настройки стартовой линии применены"])
            compare(storedStartLine(), [Math.fround(55.7558), Math.fround(37.6173), Math.fround(123.4)])
            compare(part("latFloatField").text, Math.fround(55.7558).toFixed(7))
            compare(part("courseFloatField").text, "123.40")
            compare(part("startPointNameField").text, "")
            compare(summary(), { shown: true, text: marchText })
            compare(buttons().applyEnabled, false)
        }

        // ---- the dash's lap ----

        // "Обновить" hides the summary until the dash's answer; without the
        // link it is disabled, and at another status it says why.
        function test_refresh() {
            connect("dash")
            device.setRefLap(lapRecord({ lapTime: 61000 }))
            openPage()
            tryVerify(function () { return summary().text.indexOf("1:01.000") >= 0 }, 10000)
            verify(oKiro.settleLink(testCase, device))
            device.clearReceived()
            device.setRefLap(lapRecord({ lapTime: 62000 }))
            click("getRefLapBtn")
            compare(summary().shown, false)
            compare(part("applyStartLineFromBestLampBtn").visible, false)
            tryVerify(function () { return summary().shown && summary().text.indexOf("1:02.000") >= 0 }, 10000)
            compare(commandsSent(OkiroEnums.GetRefLap), 1)

            kernel.oKiroStatus = 4
            click("getRefLapBtn")
            kernel.oKiroStatus = 1
            compare(messages(), [["Внимание", needDashText]])
            verify(summary().shown)
        }

        // "Удалить": asked first; accepted, the dash erases its lap and is
        // asked for it again, in that order; cancelled, nothing is sent;
        // offline, it only says why.
        function test_delete_data() {
            return [
                { tag: "accepted", online: true, button: "okBtn" },
                { tag: "cancelled", online: true, button: "cancelBtn" },
                { tag: "offline", online: false }
            ]
        }
        function test_delete(data) {
            storeLap(lapRecord(marchLap))
            if (data.online) {
                connect("dash")
                device.setRefLap(lapRecord(marchLap))
            }
            openPage()
            if (!data.online) {
                click("deleteRefLapBtn")
                compare(messages(), [["Внимание", needDashText]])
                return
            }
            verify(oKiro.settleLink(testCase, device))
            device.clearReceived()
            click("deleteRefLapBtn")
            var question = oKiro.shownPopup(testCase)
            compare([question.dialogTitle, question.dialogText, question.isCancelBtnVisible],
                    ["Внимание", "Вы действительно хотите удалить лучший круг?", true])
            oKiro.answerPopup(testCase, data.button)
            if (data.button === "cancelBtn") {
                verify(oKiro.settleLink(testCase, device))
                compare(commandsSent(OkiroEnums.EraseRefLap) + commandsSent(OkiroEnums.GetRefLap), 0)
                compare(summary().text, marchText + warningLine)
                return
            }
            verify(summary().shown)
            tryVerify(function () { return summary().text === "<font color='#000000'>нет данных</font>" }, 10000)
            var commands = device.received.filter(function (m) {
                return m.action === OkiroEnums.CommandMessage && m.type !== OkiroEnums.KeepOnline
            }).map(function (m) { return m.type })
            compare(commands, [OkiroEnums.EraseRefLap, OkiroEnums.GetRefLap])
            compare(device.refLap().byteLength, 0)
            compare(harness.storedValue("refLapData"), undefined)
        }

        // ---- files ----

        // "Импорт" needs the dash online; "Экспорт" needs a lap only.
        function test_importAndExport_data() {
            return [
                { tag: "offline", role: "", imports: false },
                { tag: "the module online", role: "pdm", imports: false },
                { tag: "the dash online", role: "dash", imports: true }
            ]
        }
        function test_importAndExport(data) {
            storeLap(lapRecord(marchLap))
            if (data.role !== "")
                connect(data.role).setRefLap(lapRecord(marchLap))
            openPage()
            click("importRefLapBtn")
            compare(oKiro.callsOf("showFileDialog"), data.imports
                    ? [[OkiroEnums.Device_oKiro7, OkiroEnums.RefLap_FileType, true, ""]] : [])
            compare(messages(), data.imports ? [] : [["Внимание", needDashText]])
            oKiro.closePopups(testCase)
            oKiro.openerCalls = []
            click("shareRefLapBtn")
            compare(oKiro.callsOf("showFileDialog"), [[OkiroEnums.Device_oKiro7, OkiroEnums.RefLap_FileType, false, ""]])
        }

        // A chosen file is taken only when it holds a lap: a record of 20
        // bytes is refused, the stored lap kept and nothing sent; a lap is
        // stored, shown and sent to the dash.
        function test_importedFile_data() {
            return [
                { tag: "a record of 20 bytes", bytes: 20, taken: false },
                { tag: "the header alone", bytes: 48, taken: false },
                { tag: "a lap", bytes: -1, taken: true }
            ]
        }
        function test_importedFile(data) {
            storeLap(lapRecord(marchLap))
            connect("dash").setRefLap(lapRecord(marchLap))
            openPage()
            verify(oKiro.settleLink(testCase, device))
            device.clearReceived()
            var kept = harness.storedValue("refLapData")
            var other = lapRecord({ lapTime: 72000, lat: 1, lon: 2, course: 3 })
            var record = data.bytes < 0 ? other : other.slice(0, data.bytes)
            infoMessages = []
            kernel.loadDataFromFile(lapFile("chosen.orl", record), OkiroEnums.Device_oKiro7, OkiroEnums.RefLap_FileType)
            if (!data.taken) {
                compare(infoMessages, ["Упс, с файлом что-то не то"])
                compare(harness.storedValue("refLapData"), kept)
                compare(summary().text, marchText + warningLine)
                verify(oKiro.settleLink(testCase, device))
                compare(device.receivedCount(OkiroEnums.FlashData, OkiroEnums.RefLapData), 0)
                return
            }
            compare(infoMessages, [lapLoadedText])
            verify(summary().text.indexOf("1:12.000") >= 0)
            tryVerify(function () { return bytesOf(device.refLap()) === bytesOf(record) }, 10000)
            compare(device.receivedCount(OkiroEnums.FlashData, OkiroEnums.RefLapData), 1)
        }

        // ---- pictures ----

        function test_pictures_data() {
            return [
                { tag: "desktop", width: 1280, height: 800, mobile: false },
                { tag: "small", width: 672, height: 420, mobile: false },
                { tag: "phone", width: 2340, height: 1080, mobile: true },
                { tag: "800x600-screen", width: 560, height: 303, mobile: false },
                { tag: "960x600-screen", width: 672, height: 373, mobile: false },
                { tag: "1280x800-screen", width: 900, height: 515, mobile: false }
            ]
        }
        function test_pictures(data) {
            oKiro.setUp(data.width, data.height, data.mobile)
            tryCompare(oKiro, "sizeApplied", true)
            storeLap(lapRecord(marchLap))
            gps().startPointLat = 55.7558
            gps().startPointLon = 37.6173
            gps().startPointCourse = 123.5
            gps().configBits = 36
            gps().accZCalibrationValue = 12
            DevSettings.dash.commonSettingsHasChanges = true
            kernel.applyNewOkiroSettings()
            harness.removeStoredValue("startPointName")
            openPage()
            tryVerify(function () { return Qt.colorEqual(part("deleteRefLapBtn").background.color, "#E24147") })
            oKiro.saveGrab(testCase, "gps-module-lap-timer-" + data.tag)
            // Everything of the lap-timer tab inside the page's body, the
            // reference lap's parts inside their group.
            var body = page.backgroundItem
            ;["startLineGroup", "bestLapGroup", "calibrateStartLineBtn", "deleteRefLapBtn", "showOnMapBtn"]
                    .forEach(function (name) {
                var item = part(name)
                var corner = item.mapToItem(body, item.width, item.height)
                verify(corner.x <= body.width + 0.5 && corner.y <= body.height + 0.5, name + " " + corner)
            })
            // The take-over button below the summary, scrolled into view
            // where the two do not fit.
            var group = part("bestLapGroup")
            var area = part("refLapSummaryArea")
            var button = part("applyStartLineFromBestLampBtn")
            compare(area.contentHeight, button.y + button.height)
            compare(area.interactive, area.contentHeight > area.height)
            if (area.interactive) {
                area.contentY = area.contentHeight - area.height
                oKiro.saveGrab(testCase, "gps-module-lap-timer-" + data.tag + "-scrolled")
            }
            ;[button, part("deleteRefLapBtn")].forEach(function (item) {
                var corner = item.mapToItem(group, item.width, item.height)
                verify(corner.x <= group.width + 0.5 && corner.y <= group.height + 0.5, item.objectName + " " + corner)
            })
            showTab(1)
            var note = part("accelerometerNoteLbl")
            verify(note.contentWidth <= part("accelerometerNote").width, note.contentWidth)
            // The tab's texts, the note too, keep the window's smallest
            // size, and the note stands whole above the axes' switches.
            compare(oKiro.smallTexts(part("gSensorColumn")), [], "under " + AppStyle.smallestTextSize + " px")
            compare(oKiro.cutTexts(part("accelerometerNote")), [])
            verify(note.mapToItem(part("gSensorColumn"), 0, 0).y >= 0)
            verify(note.mapToItem(part("axesRow"), 0, note.height).y <= 0.5, "the note runs into the switches")
            tryVerify(function () { return Qt.colorEqual(part("resetCalibrationBtn").background.color, "#E24147") })
            tryCompare(part("invertXCheckBox"), "opacity", 1)
            oKiro.saveGrab(testCase, "gps-module-g-sensor-" + data.tag)
        }
    }
}
