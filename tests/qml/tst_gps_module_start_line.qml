import QtQuick 2.15
import QtTest 1.2
import OKIRO 1.0

// The GPS module settings page on the program's settings stack, with the
// real kernel and model: its opening and the link's comings and goings (the
// dash's lap asked for), the start line typed, applied, reloaded, exported,
// calibrated on the dash (the fake one) and shown on a map, and the track
// name stored at once.
HarnessWindow {
    id: oKiro

    TextMetrics { id: widthMetrics }
    MyTextField { id: clipboardSource; visible: false }

    GpsModuleCase {
        id: testCase
        name: "GpsModuleStartLine"
        window: oKiro

        readonly property string hintUrl: "qrc:/OKIRO/qml/myComponents/HintDialog.qml"
        readonly property string noLinkText: "Для выполнения калибровки, нужно быть подключенным к устройству"

        // ---- opening ----

        // Offline nothing is asked for; the summary of the stored copy shows
        // at once; the header's information button opens the three hints.
        function test_openingOffline() {
            openPage()
            compare(summary(), { shown: true, text: "<font color='#000000'>нет данных</font>" })
            compare(page.isOnline, false)
            compare(part("getRefLapBtn").enabled, false)
            compare(page.applyButtonRight.visible, false)
            compare(page.selectedTab, 0)
            verify(part("lapTimerColumn").visible && !part("gSensorColumn").visible)
            showTab(1)
            verify(!part("lapTimerColumn").visible && part("gSensorColumn").visible)

            mouseClick(page.extraButtonRight)
            compare(opened(hintUrl), [[hintUrl, { hintsCount: 3, currIndex: 1, hintsExt: ".png",
                                                  hintsPath: "qrc:/OKIRO/images/hints/gps_hints/gps_hint_" }]])
            var hint = findChild(oKiro, "hintImage")
            verify(hint !== null)
            compare(String(hint.source), "qrc:/OKIRO/images/hints/gps_hints/gps_hint_1.png")
            keyClick(Qt.Key_Escape)
            tryVerify(function () { return findChild(oKiro, "hintImage") === null }, 5000)
        }

        // The hints by keys alone: the information button pressed by Return
        // or Space opens them with the keyboard on their forward button, the
        // same key pages through them, and the last one closed gives the
        // keyboard back to the information button.
        function test_hintsByKeys_data() {
            return [{ tag: "Return", key: Qt.Key_Return }, { tag: "Space", key: Qt.Key_Space }]
        }
        function test_hintsByKeys(data) {
            openPage()
            verify(oKiro.tabTo(testCase, page.extraButtonRight))
            keyClick(data.key)
            var hint = findChild(oKiro, "popup")
            verify(hint !== null)
            tryCompare(hint, "opened", true)
            var ok = findChild(hint.contentItem, "okBtn")
            var image = findChild(hint, "hintImage")
            for (var shown = 1; shown <= 3; ++shown) {
                compare(String(image.source), "qrc:/OKIRO/images/hints/gps_hints/gps_hint_" + shown + ".png")
                tryVerify(function () { return oKiro.marks(ok) }, 5000, "the forward button of hint " + shown)
                keyClick(data.key)
            }
            tryVerify(function () { return findChild(oKiro, "popup") === null }, 5000)
            tryVerify(function () { return oKiro.marks(page.extraButtonRight) }, 5000)
            // Back a page by its own button: where it hides, on the first
            // page, the forward button has the keyboard again.
            keyClick(data.key)
            hint = findChild(oKiro, "popup")
            tryCompare(hint, "opened", true)
            keyClick(data.key)
            var back = findChild(hint.contentItem, "backBtn")
            verify(oKiro.tabTo(testCase, back))
            keyClick(data.key)
            compare(hint.currIndex, 1)
            var forward = findChild(hint.contentItem, "okBtn")
            tryVerify(function () { return oKiro.marks(forward) }, 5000)
            keyClick(Qt.Key_Escape)
            tryVerify(function () { return findChild(oKiro, "popup") === null }, 5000)
            tryVerify(function () { return oKiro.marks(page.extraButtonRight) }, 5000)
        }

        // The track name's bytes through a start-line file, the field and
        // the next file: a name of 30 Cyrillic letters filling the file's
        // 60 bytes without a NUL, a 59-byte name pasted over it, a Latin
        // one. The field shows the whole name, over nothing, at every size;
        // the store keeps it and the next file gets the same bytes.
        function test_trackNameBytesFromFileToFile_data() {
            // Thirty letters of a real track's name, as wide as such names are.
            var cyrillic30 = "НижегородскоеКольцоБольшаяТрассаКруг".slice(0, 30)
            var rows = []
            for (var size of [[900, 562], [672, 420], [560, 350]]) {
                var at = " at " + size[0] + " x " + size[1]
                rows.push({ tag: "30 Cyrillic letters from a file" + at, size: size, file: cyrillic30,
                            name: cyrillic30, bytes: 60 })
                rows.push({ tag: "59 bytes pasted" + at, size: size, file: cyrillic30,
                            pasted: cyrillic30.slice(0, 29) + "W", name: cyrillic30.slice(0, 29) + "W", bytes: 59 })
                rows.push({ tag: "Latin from a file" + at, size: size, file: "Nordschleife GP", name: "Nordschleife GP",
                            bytes: 15 })
            }
            return rows
        }
        function test_trackNameBytesFromFileToFile(data) {
            window.setUp(data.size[0], data.size[1], false)
            tryCompare(window, "sizeApplied", true)
            var utf8 = function (text) { return unescape(encodeURIComponent(text)).length }
            // The file: its name field holds the name's bytes, no NUL when
            // they fill it.
            var record = new Uint8Array(76)
            var encoded = unescape(encodeURIComponent(data.file))
            for (var i = 0; i < encoded.length; ++i)
                record[i] = encoded.charCodeAt(i)
            var path = harness.makeFolder("line " + data.tag) + "/in.osl"
            new DataView(record.buffer).setUint32(72, harness.deviceCrc32(record.buffer.slice(0, 72)), true)
            verify(harness.writeFile(path, harness.packContainer(record.buffer)))
            // Imported as the page's own button does, with the page open.
            openPage()
            var field = part("startPointNameField")
            kernel.loadDataFromFile("file://" + path, OkiroEnums.Device_oKiro7, OkiroEnums.StartLine_FileType)
            tryCompare(field, "text", data.file)
            if (data.pasted) {
                mouseClick(field)
                tryVerify(function () { return field.activeFocus })
                clipboardSource.text = data.pasted
                clipboardSource.selectAll()
                clipboardSource.copy()
                field.forceActiveFocus()
                field.selectAll()
                keySequence(StandardKey.Paste)
                compare(field.text, data.name)
            }
            compare(utf8(field.text), data.bytes)
            compare(gps().startPointName, data.name)
            // Whole, with the keyboard in it and without: its first and last
            // letters inside the field's box.
            var shownWhole = function () {
                var first = field.positionToRectangle(0)
                var last = field.positionToRectangle(field.length)
                return first.x >= -0.5 && last.x <= field.width - field.leftPadding - field.rightPadding + 0.5
            }
            verify(shownWhole(), "the name whole in its field with the keyboard in it")
            field.focus = false
            mouseClick(part("trackNameBlock"), 1, 1)
            verify(shownWhole(), "the name whole in its field")
            verify(field.font.pixelSize >= AppStyle.smallestTextSize, field.font.pixelSize)
            compare(window.overlaps(field), [])
            window.saveGrab(testCase, "start-line-name-" + data.size[0] + "-" + data.bytes)
            var out = harness.makeFolder("line out " + data.tag) + "/out.osl"
            kernel.exportFile(out, OkiroEnums.Device_oKiro7, OkiroEnums.StartLine_FileType)
            var written = new Uint8Array(harness.unpackContainer(harness.readFile(out)))
            compare(written.length, 76)
            var nameBytes = Array.from(written.slice(0, 60))
            var end = nameBytes.indexOf(0)
            compare(end < 0 ? 60 : end, data.bytes)
            compare(decodeURIComponent(escape(String.fromCharCode.apply(null, nameBytes.slice(0, data.bytes)))),
                    data.name)
        }

        // Online the dash's lap is asked for once; 1 → 4 → 1 asks nothing
        // more; the link's return (0 → 1) hides the summary and asks once
        // more, and the answer shows it again, with the dash's new lap.
        function test_openingOnlineAndTheLinksReturn() {
            connect("dash")
            device.setRefLap(lapRecord({ lapTime: 61000 }))
            openPage()
            compare(page.isOnline, true)
            tryVerify(function () { return summary().text.indexOf("1:01.000") >= 0 }, 10000)
            verify(oKiro.settleLink(testCase, device))
            compare(commandsSent(OkiroEnums.GetRefLap), 1)
            verify(summary().shown)

            kernel.oKiroStatus = 4
            kernel.oKiroStatus = 1
            verify(oKiro.settleLink(testCase, device))
            compare(commandsSent(OkiroEnums.GetRefLap), 1)
            compare(page.isOnline, true)

            // What the page shows as each status arrives (its own handler
            // runs first).
            var seen = []
            var note = function () {
                seen.push({ status: kernel.oKiroStatus, online: page.isOnline, shown: summary().shown })
            }
            kernel.oKiroStatusChangedSignal.connect(note)
            device.setRefLap(lapRecord({ lapTime: 62000 }))
            device.closeConnection()
            tryCompare(kernel, "oKiroStatus", 0, 10000)
            tryCompare(kernel, "oKiroStatus", 1, 10000)
            kernel.oKiroStatusChangedSignal.disconnect(note)
            compare(seen, [{ status: 0, online: false, shown: true }, { status: 1, online: true, shown: false }])
            tryVerify(function () { return commandsSent(OkiroEnums.GetRefLap) === 2 }, 10000)
            tryVerify(function () { return summary().shown && summary().text.indexOf("1:02.000") >= 0 }, 10000)
        }

        // ---- the coordinates ----

        // Each acceptable keystroke is written (the flag first); a text out
        // of range stays red and leaves the value from before the edit,
        // though the numbers the keys passed on the way raised the flag.
        function test_coordinateTyped_data() {
            return [
                { tag: "southern latitude", field: "latFloatField", typed: "-33.8688", shown: "-33.8688",
                  value: Math.fround(-33.8688) },
                { tag: "eastern longitude", field: "lonFloatField", typed: "151.2093", shown: "151.2093",
                  value: Math.fround(151.2093) },
                { tag: "longitude of three digits", field: "lonFloatField", typed: "123.5", shown: "123.5", value: 123.5 },
                { tag: "western longitude", field: "lonFloatField", typed: "-70.66", shown: "-70.66",
                  value: Math.fround(-70.66) },
                { tag: "latitude past the pole", field: "latFloatField", typed: "95", shown: "95", value: 0, red: true,
                  changed: true },
                { tag: "longitude past the date line", field: "lonFloatField", typed: "-180.5", shown: "-180.5",
                  value: 0, red: true, changed: true },
                { tag: "a minus alone", field: "latFloatField", typed: "-", shown: "-", value: 0, red: true },
                { tag: "no negative course", field: "courseFloatField", typed: "-5", shown: "5", value: 5 },
                { tag: "course past a full turn", field: "courseFloatField", typed: "360.01", shown: "360.01",
                  value: 0, red: true, changed: true },
                { tag: "seven decimals at most", field: "latFloatField", typed: "1.123456789", shown: "1.1234567",
                  value: Math.fround(1.1234567) },
                { tag: "cleared", field: "courseFloatField", typed: "", shown: "", value: 0, red: true }
            ]
        }
        function test_coordinateTyped(data) {
            openPage()
            var field = part(data.field)
            retype(field, data.typed)
            compare(field.text, data.shown)
            compare(field.acceptableInput, data.red !== true)
            var model = { latFloatField: "startPointLat", lonFloatField: "startPointLon",
                          courseFloatField: "startPointCourse" }[data.field]
            compare(gps()[model], data.value)
            var changed = data.changed !== undefined ? data.changed : data.value !== 0
            compare(DevSettings.dash.commonSettingsHasChanges, changed)
            compare(page.applyButtonRight.visible, changed)
            compare(harness.storedValue("allSettingsData") === undefined ? [0, 0, 0] : storedStartLine(), [0, 0, 0])
        }

        // Applied, the typed start line is in the stored image; a later
        // configChangedSignal reloads the controls and writes nothing.
        function test_appliedAndReloaded() {
            openPage()
            retype(part("latFloatField"), "-33.8688")
            retype(part("lonFloatField"), "151.2093")
            retype(part("courseFloatField"), "45.5")
            mouseClick(page.applyButtonRight)
            compare(DevSettings.dash.hasChanges, false)
            compare(page.applyButtonRight.visible, false)
            compare(storedStartLine(), [Math.fround(-33.8688), Math.fround(151.2093), 45.5])
            var image = new Uint8Array(harness.storedValue("allSettingsData"))
            var bytes = new DataView(new ArrayBuffer(12))
            ;[-33.8688, 151.2093, 45.5].forEach(function (value, i) { bytes.setFloat32(4 * i, value, true) })
            compare(Array.from(image.slice(6568, 6580)), Array.from(new Uint8Array(bytes.buffer)))

            page.forceActiveFocus()
            gps().startPointCourse = 12.5
            gps().configBits = 36
            kernel.configChangedSignal()
            compare(part("courseFloatField").text, "12.50")
            compare(part("latFloatField").text, Math.fround(-33.8688).toFixed(7))
            compare([part("invertXCheckBox").checked, part("invertYCheckBox").checked, part("swapXYCheckBox").checked],
                    [true, false, true])
            compare(DevSettings.dash.hasChanges, false)
            compare(harness.storedValue("startPointName"), undefined)
            compare(storedStartLine(), [Math.fround(-33.8688), Math.fround(151.2093), 45.5])
        }

        // A course past a full turn passes 40 on the way to 400: once it is
        // refused nothing is left to apply, the dash keeps the course from
        // before the edit, and Return shows it again.
        function test_refusedCourseNotSent() {
            gps().startPointCourse = 120
            DevSettings.dash.commonSettingsHasChanges = true
            kernel.applyNewOkiroSettings()
            connect("dash")
            openPage()
            var field = part("courseFloatField")
            retype(field, "400")
            compare(field.text, "400")
            compare(field.acceptableInput, false)
            tryVerify(function () { return !page.applyButtonRight.visible }, 5000, "nothing to apply")
            keyClick(Qt.Key_Return)
            compare(field.text, "120.00")
            verify(oKiro.settleLink(testCase, device))
            compare(device.receivedCount(OkiroEnums.FlashData, OkiroEnums.CommonSettingsData), 0)
            compare(new DataView(device.image()).getFloat32(startLatAt + 8, true), 120)
            compare(storedStartLine()[2], 120)
            compare(gps().startPointCourse, 120)
        }

        // ---- the track name ----

        function test_trackNameStoredAtOnce() {
            openPage()
            var field = part("startPointNameField")
            compare(field.text, "без имени")
            retype(field, "Трасса №1")
            compare(harness.storedValue("startPointName"), "Трасса №1")
            compare(gps().startPointName, "Трасса №1")
            verify(page.applyButtonRight.visible)
            retype(field, "")
            compare(harness.storedValue("startPointName"), "")
        }

        // The track-name field shows the whole of every name it takes, on
        // every window: a typed name of up to 16 characters, the widest
        // letters too, and a longer one from a start-line file, which it
        // keeps as it is.
        function test_trackNameFits_data() {
            var sizes = [
                { tag: "800 x 600 screen", size: [560, 303], mobile: false },
                { tag: "960 x 600 screen", size: [672, 373], mobile: false },
                { tag: "1280 x 800 screen", size: [900, 515], mobile: false },
                { tag: "large screen", size: [1280, 800], mobile: false },
                { tag: "960 x 600", size: [960, 600], mobile: false },
                { tag: "800 x 600", size: [800, 600], mobile: false },
                { tag: "phone", size: [2340, 1080], mobile: true }
            ]
            var names = [
                { tag: "track", typed: "Нюрбургринг Норд", shown: "Нюрбургринг Норд" },
                { tag: "widest letters", widest: 16 },
                { tag: "one letter too many", typed: "Хоккенхаймринг 12", shown: "Хоккенхаймринг 1" },
                { tag: "from a file", stored: "Автодром Москоу Рейсвей, большое кольцо 2", shown: "Автодром Москоу Рейсвей, большое кольцо 2" }
            ]
            var rows = []
            for (var size of sizes) {
                for (var name of names) {
                    var row = Object.assign({}, size, name)
                    row.tag = size.tag + ", " + name.tag
                    rows.push(row)
                }
            }
            return rows
        }
        function test_trackNameFits(data) {
            oKiro.setUp(data.size[0], data.size[1], data.mobile)
            tryCompare(oKiro, "sizeApplied", true)
            if (data.stored !== undefined)
                gps().startPointName = data.stored
            openPage()
            var field = part("startPointNameField")
            var typed = data.typed
            if (data.widest) {
                // The widest of the wide letters in the field's font.
                widthMetrics.font = field.font
                var widest = ""
                var widestWidth = 0
                for (var letter of ["Ш", "Щ", "Ж", "Ю", "М", "Ф", "W", "M", "@", "ш", "ж", "ю", "m", "w"]) {
                    widthMetrics.text = letter
                    if (widthMetrics.advanceWidth > widestWidth) {
                        widest = letter
                        widestWidth = widthMetrics.advanceWidth
                    }
                }
                typed = widest.repeat(data.widest)
                data.shown = typed
            }
            if (typed !== undefined)
                retype(field, typed)
            compare(field.text, data.shown)
            compare(gps().startPointName, data.shown)
            var fits = function (when) {
                // In the text's coordinates, which the field scrolls.
                var first = field.positionToRectangle(0)
                var end = field.positionToRectangle(field.text.length)
                var room = field.width - field.leftPadding - field.rightPadding
                verify(first.x >= 0, when + ": the first letter at " + first.x)
                verify(end.x + end.width <= room + 0.5, when + ": the end at " + (end.x + end.width) + " of " + room)
            }
            if (field.activeFocus)
                fits("typing")
            field.focus = false
            fits("typed")
            // Drawn no smaller than the window's smallest text.
            verify(field.font.pixelSize >= AppStyle.smallestTextSize, field.font.pixelSize + " px")
        }

        // ---- export and import ----

        // The export applies first, so that the file holds the start line
        // on screen, and proposes the track name; the import's file reaches
        // the open page through the kernel's apply.
        function test_exportAndImport() {
            openPage()
            retype(part("startPointNameField"), "Круг")
            retype(part("courseFloatField"), "77.5")
            click("shareStartBtn")
            compare(DevSettings.dash.hasChanges, false)
            compare(storedStartLine(), [0, 0, 77.5])
            compare(oKiro.callsOf("showFileDialog"), [[OkiroEnums.Device_oKiro7, OkiroEnums.StartLine_FileType, false, "Круг"]])
            var path = harness.makeFolder("start lines") + "/Круг.osl"
            kernel.exportFile(path, OkiroEnums.Device_oKiro7, OkiroEnums.StartLine_FileType)

            retype(part("courseFloatField"), "10")
            retype(part("startPointNameField"), "Другой")
            oKiro.openerCalls = []
            click("importStartBtn")
            compare(oKiro.callsOf("showFileDialog"), [[OkiroEnums.Device_oKiro7, OkiroEnums.StartLine_FileType, true, ""]])
            kernel.loadDataFromFile("file://" + path, OkiroEnums.Device_oKiro7, OkiroEnums.StartLine_FileType)
            compare(infoMessages.slice(-1), ["Настройки стартовой линии загружены"])
            compare(part("courseFloatField").text, "77.50")
            compare(part("startPointNameField").text, "Круг")
            compare(DevSettings.dash.hasChanges, false)
        }

        // The cloud buttons of both halves only say that they are not there.
        function test_cloudButtons_data() {
            return [{ tag: "uploadStartBtn" }, { tag: "downloadStartBtn" }, { tag: "uploaRefLapBtn" },
                    { tag: "downloadRefLapBtn" }]
        }
        function test_cloudButtons(data) {
            openPage()
            click(data.tag)
            compare(messages(), [["Внимание", "Облачный функционал в разработке"]])
            oKiro.answerPopup(testCase, "okBtn")
            compare(oKiro.callsOf("showFileDialog"), [])
            compare(DevSettings.dash.hasChanges, false)
        }

        // ---- the map ----

        // The map gets both texts as the fields show them, red or not (a
        // refused text stays on screen while its field keeps the focus).
        function test_showOnMap_data() {
            return [
                { tag: "as loaded", lat: null, lon: null, place: "0.00,0.00" },
                { tag: "a red latitude", lat: "95.5", lon: "12.3456", place: "95.5,12.3456" },
                { tag: "half typed", lat: "-", lon: "151.2093", place: "-,151.2093" }
            ]
        }
        function test_showOnMap(data) {
            openPage()
            if (data.lon !== null)
                retype(part("lonFloatField"), data.lon)
            if (data.lat !== null)
                retype(part("latFloatField"), data.lat)
            var before = harness.openedUrls.length
            click("showOnMapBtn")
            compare(harness.openedUrls.slice(before), [MyDefines.mapPlaceUrlPrefix + data.place])
        }

        // ---- calibration of the start line ----

        // Only the dash online (status 1) takes the calibration: any other
        // status or device gets the message and nothing is sent.
        function test_calibrate_data() {
            return [
                { tag: "offline, dash", status: 0, role: "", device: OkiroEnums.Device_oKiro7, sent: false },
                { tag: "offline, module", status: 0, role: "", device: OkiroEnums.Device_oZor12, sent: false },
                { tag: "online, dash", status: 1, role: "dash", sent: true },
                { tag: "online, module", status: 1, role: "pdm", sent: false },
                { tag: "boot loader status, dash", status: 2, role: "dash", sent: false },
                { tag: "boot loader status, module", status: 2, role: "pdm", sent: false },
                { tag: "flashing status, dash", status: 4, role: "dash", sent: false },
                { tag: "flashing status, module", status: 4, role: "pdm", sent: false }
            ]
        }
        function test_calibrate(data) {
            if (data.role !== "")
                connect(data.role)
            else
                kernel.setDeviceId(data.device)
            openPage()
            if (device)
                verify(oKiro.settleLink(testCase, device))
            kernel.oKiroStatus = data.status
            click("calibrateStartLineBtn")
            if (device)
                kernel.oKiroStatus = 1
            compare(messages(), data.sent
                    ? [["Калибровка активирована!", "\nДля выполнения калибровки, не отключаясь от oKiro, двигайтесь по прямой со скоростью 15 - 30 км/ч.\n\nПри прохождении стартовой линии, нажмите физическую кнопку oKiro. \n\nНовые координаты будут записаны."]]
                    : [["Внимание", noLinkText]])
            if (!device)
                return
            if (data.sent)
                tryVerify(function () { return commandsSent(OkiroEnums.StartLineCalibration) === 1 }, 10000)
            verify(oKiro.settleLink(testCase, device))
            compare(commandsSent(OkiroEnums.StartLineCalibration), data.sent ? 1 : 0)
        }

        // The fake dash answers by itself once told where its button is
        // pressed (south and west too); the open page shows that line.
        function test_fakeDashAnswersTheCalibration_data() {
            return [
                { tag: "south, east", lat: -33.8688, lon: 151.2093, course: 123.45, shown: "123.45" },
                { tag: "north, west", lat: 55.9533, lon: -3.1883, course: 271.5, shown: "271.50" }
            ]
        }
        function test_fakeDashAnswersTheCalibration(data) {
            connect("dash")
            openPage()
            verify(oKiro.settleLink(testCase, device))
            device.setStartLineFix(data.lat, data.lon, data.course, 300)
            click("calibrateStartLineBtn")
            oKiro.answerPopup(testCase, "okBtn")
            tryVerify(function () { return infoMessages.indexOf("Настройки стартовой линии применены") >= 0 }, 10000)
            verify(Math.abs(gps().startPointLat - data.lat) < 1e-5, gps().startPointLat)
            verify(Math.abs(gps().startPointLon - data.lon) < 1e-5, gps().startPointLon)
            tryCompare(part("courseFloatField"), "text", data.shown)
            compare(part("latFloatField").text, gps().startPointLat.toFixed(7))
            compare(storedStartLine(), [gps().startPointLat, gps().startPointLon, gps().startPointCourse])
            compare(infoMessages, ["Настройки стартовой линии применены"])
        }

        // The dash's answer (degrees and minutes, course in hundredths) is
        // applied by the kernel and shown by the open page; the name stays.
        function test_calibrationAnswerFillsTheFields() {
            connect("dash")
            openPage()
            retype(part("startPointNameField"), "Трасса")
            verify(oKiro.settleLink(testCase, device))
            click("calibrateStartLineBtn")
            tryVerify(function () { return commandsSent(OkiroEnums.StartLineCalibration) === 1 }, 10000)
            oKiro.answerPopup(testCase, "okBtn")
            page.forceActiveFocus()
            var area = new DataView(new ArrayBuffer(12))
            area.setInt32(0, -335212800, true)  // 33° 52.128' S
            area.setInt32(4, 1511255800, true)  // 151° 12.558' E
            area.setInt32(8, 12345, true)       // 123.45°
            device.sendCommand(OkiroEnums.StartLineCalibration, 0, 0, area.buffer)
            tryVerify(function () { return infoMessages.indexOf("Настройки стартовой линии применены") >= 0 }, 10000)
            verify(Math.abs(gps().startPointLat + 33.8688) < 1e-5, gps().startPointLat)
            verify(Math.abs(gps().startPointLon - 151.2093) < 1e-5, gps().startPointLon)
            compare(part("latFloatField").text, gps().startPointLat.toFixed(7))
            compare(part("lonFloatField").text, gps().startPointLon.toFixed(7))
            compare(part("courseFloatField").text, "123.45")
            compare(part("startPointNameField").text, "Трасса")
            compare(storedStartLine(), [gps().startPointLat, gps().startPointLon, gps().startPointCourse])
            compare(DevSettings.dash.hasChanges, false)
            tryVerify(function () {
                return device.receivedCount(OkiroEnums.FlashData, OkiroEnums.CommonSettingsData) === 1
            }, 10000)
        }
    }
}
