import QtQuick 2.15
import QtTest 1.2
import OKIRO 1.0

// A log downloaded from the fake dash through the log files dialog: the
// name stored, the bytes on the disk, the loading view, the dialog staying
// open while the file comes, and the downloads that fail.
HarnessWindow {
    id: oKiro

    LogsDialogCase {
        id: testCase
        name: "LogsDialogDownload"
        window: oKiro

        // Holds the dash's transfer after its first packet: the kernel has
        // acknowledged that packet when it reports its share, so the dash
        // is told to keep quiet before the acknowledgement reaches it.
        function holdAfterFirstPacket() {
            var hold = function (progress) {
                if (progress > 1 && progress < 100) {
                    device.setAutoReply(false)
                    oKiroKernel.progressMoving.disconnect(hold)
                }
            }
            oKiroKernel.progressMoving.connect(hold)
        }

        // Typed with blanks around it, stored without; the file on the disk
        // is what the dash sent, packet by packet. While it comes, nothing
        // closes the dialog.
        function test_downloadStoresTheDashsBytes() {
            var log = harness.packContainer(noise(2000, 7))
            var second = listEntry(40, 1709647320, 1709649600)
            openOnDash(marchList.concat(second))
            device.setLogFile(log, 300)
            var progress = []
            var noteProgress = function (value) { progress.push(value) }
            dialog.progressMove.connect(noteProgress)
            var loading = []
            dialog.isLoadingChanged.connect(function () { loading.push(dialog.isLoading) })
            holdAfterFirstPacket()

            openPrompt(2)
            verify(harness.typeText(" lap day "))
            compare(part("saveLogButton").enabled, true)
            keyClick(Qt.Key_Return)
            compare(part("saveLogDialog").visible, false)
            compare(part("nameTextField").text, "")
            compare(oKiroKernel.logNameToSave, "lap day")
            tryVerify(function () { return dialog.loadingProgressValue > 1 }, 10000)
            compare(received(OkiroEnums.GetLogFile, 2), 1)

            // Held mid-transfer: the keys, a click beside the body and the
            // program going to the background leave it open.
            dialog.forceActiveFocus()
            keyClick(Qt.Key_Escape)
            mouseClick(oKiro, 5, 5)
            oKiro.applicationHidden()
            compare(dialog.isClosing, false)
            compare(dialog.enabled, true)
            verify(dialog.isLoading)
            compare(part("cornerCloseIcon").visible, false)

            // The kernel asks again after its silent period; the rest comes.
            device.setAutoReply(true)
            tryVerify(function () { return localFile("lap day.olog") !== null }, 15000)
            tryCompare(dialog, "isLoading", false, 5000)
            dialog.progressMove.disconnect(noteProgress)
            verify(sameBytes(harness.readFile(localFile("lap day.olog").apath), log))
            compare(localNames(), ["lap day.olog"])
            compare(findChild(tileOf("localListView", 1), "fileName").text, "lap day.olog")
            compare(loading, [true, false])
            compare(progress[0], 1)
            compare(progress[progress.length - 1], 100)
            compare(part("oKiroFileListModel").count, 3)
            compare(dialogGone, false)
            compare(infoMessages, [])
        }

        // A name typed with the extension (in any case) is stored with it
        // once; one with another extension gets it added.
        function test_downloadNameTypedWithTheExtension_data() {
            return [
                { tag: "extension", typed: "track day.olog", stored: "track day.olog" },
                { tag: "extension in capitals", typed: "Track.OLOG", stored: "Track.OLOG" },
                { tag: "another extension", typed: "track.csv", stored: "track.csv.olog" }
            ]
        }
        function test_downloadNameTypedWithTheExtension(data) {
            var log = harness.packContainer(noise(600, 9))
            openOnDash(marchList)
            device.setLogFile(log, 200)
            openPrompt(0)
            verify(harness.typeText(data.typed))
            keyClick(Qt.Key_Return)
            tryVerify(function () { return localNames().length === 1 }, 15000)
            tryCompare(dialog, "isLoading", false, 5000)
            compare(localNames(), [data.stored])
            verify(sameBytes(harness.readFile(localFile(data.stored).apath), log))
            compare(infoMessages, [])
        }

        // A name that starts with a dot would make a hidden file, which the
        // list of logs does not show: typed, it is refused with the exports'
        // message, and neither Return nor the save button asks the dash for
        // the file or writes anything.
        function test_downloadNameStartingWithADot_data() {
            return [
                { tag: "a dot name", typed: ".hidden" },
                { tag: "blanks, then a dot", typed: "  .hidden" },
                { tag: "the extension alone", typed: ".olog" }
            ]
        }
        function test_downloadNameStartingWithADot(data) {
            storeLocalLog("run1.olog", bytes([1]))
            var stored = localFile("run1.olog").apath
            var folder = stored.slice(0, stored.lastIndexOf("/"))
            openOnDash(marchList)
            device.setLogFile(harness.packContainer(noise(600, 9)), 200)
            var field = openPrompt(0)
            verify(harness.typeText(data.typed))
            compare(field.text, data.typed)
            compare(part("errorTextLabel").text, "Файл не сохранен: имя файла не может начинаться с точки")
            compare(part("saveLogButton").enabled, false)
            keyClick(Qt.Key_Return)
            mouseClick(part("saveLogButton"))
            verify(part("saveLogDialog").visible)
            compare(field.text, data.typed)
            compare(oKiroKernel.logNameToSave, "")
            verify(oKiro.settleLink(testCase, device))
            compare(received(OkiroEnums.GetLogFile), 0)
            // The library of sessions keeps its own files there too.
            compare(harness.fileNames(folder).filter(function(name) { return !name.startsWith("sessions.sqlite") }),
                    ["run1.olog"])
        }

        // A download that fails leaves the dialog open, ends its loading
        // view and stores nothing; a stored log keeps its bytes.
        function test_downloadFailures_data() {
            return [
                { tag: "not a log", fault: "notContainer",
                  message: "Ошибка передачи лога, пожалуйста попробуйте еще раз" },
                { tag: "above 512 MiB", fault: "tooLarge",
                  message: "Лог слишком большой для загрузки (больше 512 МБ), загрузка отменена" },
                { tag: "link drops", fault: "linkDrop", message: "Упс, что-то пошло не так" }
            ]
        }
        function test_downloadFailures(data) {
            var kept = harness.packContainer(noise(100, 3))
            storeLocalLog("kept.olog", kept)
            openOnDash(marchList)
            device.setLogFile(data.fault === "notContainer" ? noise(900, 5) : harness.packContainer(noise(900, 5)),
                              200)
            if (data.fault === "linkDrop")
                holdAfterFirstPacket()
            if (data.fault === "tooLarge")
                device.setAutoReply(false)

            var field = openPrompt(0)
            field.text = "failed"
            mouseClick(part("saveLogButton"))
            if (data.fault === "tooLarge") {
                tryVerify(function () { return received(OkiroEnums.GetLogFile, 0) === 1 }, 10000)
                device.sendCommand(OkiroEnums.GetLogFile, 512 * 1024 * 1024 + 1)
            }
            if (data.fault === "linkDrop") {
                tryVerify(function () { return dialog.loadingProgressValue > 1 }, 10000)
                goOffline()
                // The row empties at once; closing is refused during the
                // transfer, and the kernel gives up after its silent period.
                compare(part("oKiroFileListModel").count, 0)
                compare(part("lbl2").text, "не подключен")
                compare(dialog.isClosing, false)
            }
            tryVerify(function () { return infoMessages.indexOf(data.message) >= 0 }, 15000)
            tryCompare(dialog, "isLoading", false, 5000)
            compare(dialogGone, false)
            compare(dialog.isClosing, false)
            compare(localNames(), ["kept.olog"])
            verify(sameBytes(harness.readFile(localFile("kept.olog").apath), kept))
            compare(oKiroKernel.logNameToSave, "")
            // Nothing stands in the way of closing it.
            keyClick(Qt.Key_Escape)
            tryCompare(testCase, "dialogGone", true, 5000)
            dialog = null
        }

        // Whether the keyboard's focus lies on `item` or inside it.
        function focusWithin(item) {
            for (var f = oKiro.Window.activeFocusItem; f; f = f.parent) {
                if (f === item)
                    return true
            }
            return false
        }

        // A download the dash breaks off half way: it falls silent, the
        // kernel asks again while it may (its watchdog's periods, run here
        // at once) and then gives up. The loading view ends with the
        // kernel's message; the dialog then takes Escape and its "×", and
        // closing it releases the dash.
        function test_downloadBrokenOffLeavesTheDialogFree_data() {
            return [{ tag: "by keyboard", keys: true }, { tag: "by mouse", keys: false }]
        }
        function test_downloadBrokenOffLeavesTheDialogFree(data) {
            openOnDash(marchList)
            device.setLogFile(harness.packContainer(noise(3000, 11)), 300)
            holdAfterFirstPacket()
            var field = openPrompt(0)
            verify(harness.typeText("broken off"))
            if (data.keys)
                keyClick(Qt.Key_Return)
            else
                mouseClick(part("saveLogButton"))
            tryVerify(function () { return dialog.loadingProgressValue > 1 }, 10000)
            device.clearReceived()
            var asked = 0
            for (; asked < 10 && oKiroKernel.logNameToSave !== ""; ++asked)
                oKiroKernel.logDataTimeout()
            compare(infoMessages, ["Упс, что-то пошло не так"])
            // The dash answers again, as one that was only busy, once it has
            // read (and let pass) the kernel's requests.
            tryVerify(function () { return received(OkiroEnums.LogPacketCrcBAD) === asked - 1 }, 5000)
            device.setAutoReply(true)
            tryCompare(dialog, "isLoading", false, 5000)
            compare(dialog.loadingProgressValue, 0)
            compare(localNames(), [])
            verify(part("cornerCloseIcon").visible)
            device.clearReceived()
            if (data.keys) {
                tryVerify(function () { return focusWithin(dialog) }, 5000)
                keyClick(Qt.Key_Escape)
            } else {
                mouseClick(part("cornerCloseIcon"))
            }
            tryCompare(testCase, "dialogGone", true, 5000)
            dialog = null
            tryVerify(function () { return received(OkiroEnums.GetLogFilesList, 0) === 1 }, 10000)
        }
    }
}
