import QtQuick 2.15
import QtTest 1.2
import OKIRO 1.0

// Every message shows its whole text above its buttons and inside the
// window, with the longest texts the program shows, at the three window
// sizes and on phones: in a smaller type where that is enough, never
// smaller than the window's smallest text, and beyond that scrolled by the
// wheel and by the keys while the message's button keeps the keyboard, the
// last line brought into view. The gear settings' help is opened from its
// page, the GPS page's hints as the page opens them.
HarnessWindow {
    id: oKiro

    readonly property string gearUrl: "qrc:/OKIRO/qml/dialogs/GearSettingsDialog.qml"
    readonly property string hintsUrl: "qrc:/OKIRO/qml/myComponents/HintDialog.qml"
    // The GPS page's question when its start-line calibration begins.
    readonly property string calibrationText: "\nДля выполнения калибровки, не отключаясь от oKiro, двигайтесь по "
        + "прямой со скоростью 15 - 30 км/ч.\n\nПри прохождении стартовой линии, нажмите физическую кнопку oKiro. "
        + "\n\nНовые координаты будут записаны."
    readonly property string longFolder: "/home/Пользователь/Документы/Логи с трека/"
                                         + new Array(7).join("Очень_длинное_имя_папки_") + "/"
    // Within a file system's 255 bytes.
    readonly property string longName: new Array(4).join("Zaezd_na_trasse_Smolenskoe_Koltso_") + "2024.CSV"

    TestCase {
        id: testCase
        name: "MessageFit"
        when: windowShown

        property string gearHelp: ""
        property var gearPage: null

        readonly property var sizes: [
            { tag: "900x562", width: 900, height: 562, mobile: false },
            { tag: "672x420", width: 672, height: 420, mobile: false },
            { tag: "560x350", width: 560, height: 350, mobile: false },
            { tag: "phone 780x360", width: 780, height: 360, mobile: true },
            { tag: "phone 2340x1080", width: 2340, height: 1080, mobile: true }
        ]

        function initTestCase() {
            oKiro.answersKernel = true
            var page = oKiro.openDialog(oKiro.gearUrl, {})
            verify(page !== null)
            gearHelp = page.helpText
            page.destroy()
            verify(gearHelp.indexOf("Внимание, расчет работает") === 0)
        }

        function init() {
            failOnWarning(harness.anyWarning)
        }

        function cleanup() {
            if (gearPage)
                gearPage.destroy()
            gearPage = null
            oKiro.closePopups(testCase)
            oKiro.openedItems().forEach(function (item) {
                if (item.objectName === "infoDialog" || item.objectName === "popup")
                    item.destroy()
            })
            oKiro.setUp(1280, 800, false)
            tryCompare(oKiro, "sizeApplied", true)
        }

        // ---- the messages ----

        function infoMessage() {
            var found = null
            tryVerify(function () {
                var open = oKiro.openedItems().filter(function (item) { return item.objectName === "infoDialog" })
                found = open.length > 0 ? open[open.length - 1] : null
                return found !== null && found.opacity === 1
            }, 5000, "the message shows")
            return { item: found, text: findChild(found, "titleText"), buttons: [findChild(found, "okButton")] }
        }
        function popUp() {
            var popup = oKiro.shownPopup(testCase)
            return { item: popup.contentItem.parent, text: findChild(popup.contentItem.parent, "dialogTextLbl"),
                     buttons: [findChild(popup.contentItem, "okBtn"), findChild(popup.contentItem, "cancelBtn")]
                              .filter(function (button) { return button.visible }) }
        }

        readonly property var messages: [
            { tag: "gear help", open: function () {
                gearPage = oKiro.openDialog(oKiro.gearUrl, {})
                var help = findChild(gearPage, "helpButton")
                tryCompare(gearPage, "opacity", 1)
                mouseClick(help)
                return infoMessage()
            } },
            { tag: "exported log's long path", open: function () {
                oKiroKernel.showInfoMessage("Успешно экспортирован лог\n" + oKiro.longFolder + oKiro.longName)
                return infoMessage()
            } },
            { tag: "three helps", open: function () {
                oKiro.infoDialog([gearHelp, gearHelp, gearHelp].join("\n"))
                return infoMessage()
            } },
            { tag: "GPS calibration question", open: function () {
                oKiro.createDialog({ dialogTitle: "Калибровка активирована!", dialogText: oKiro.calibrationText })
                return popUp()
            } },
            { tag: "replace question, long name", open: function () {
                var folder = harness.makeFolder("замена")
                verify(harness.writeFile(folder + "/" + oKiro.longName, new Uint8Array([1]).buffer))
                oKiro.replaceAfterQuestion(folder + "/" + oKiro.longName, function () {})
                return popUp()
            } },
            { tag: "help in a question", open: function () {
                oKiro.createDialog({ dialogTitle: "Помощь", dialogText: gearHelp, isCancelBtnVisible: true,
                                     isExitBtnVisible: true })
                return popUp()
            } }
        ]

        function test_wholeText_data() {
            var rows = []
            messages.forEach(function (message) {
                sizes.forEach(function (size) {
                    rows.push({ tag: message.tag + ", " + size.tag, message: message, size: size })
                })
            })
            return rows
        }

        // Where the letters of `text` lie in the window, and the part of the
        // window that shows them: the scrolled area around it, if any, else
        // the letters themselves.
        function lettersBox(text) {
            var top = text.verticalAlignment === Text.AlignVCenter ? (text.height - text.contentHeight) / 2
                    : text.verticalAlignment === Text.AlignBottom ? text.height - text.contentHeight : 0
            return text.mapToItem(null, 0, top + text.topPadding, text.width, text.contentHeight)
        }
        function scrolledArea(text, message) {
            for (var it = text.parent; it && it !== message; it = it.parent) {
                if (it.contentY !== undefined && it.flickableDirection !== undefined)
                    return it
            }
            return null
        }

        function test_wholeText(data) {
            oKiro.setUp(data.size.width, data.size.height, data.size.mobile)
            tryCompare(oKiro, "sizeApplied", true)
            var message = data.message.open()
            var text = message.text
            verify(text !== null && text.visible)
            var area = scrolledArea(text, message.item)
            var letters = lettersBox(text)
            var shown = area !== null ? area.mapToItem(null, 0, 0, area.width, area.height) : letters
            oKiro.saveGrab(testCase, "message-fit-" + data.tag.replace(/[ ,']+/g, "-"))

            // Inside the window, above every button.
            verify(shown.y >= 0 && shown.x >= 0, "the text starts inside the window: " + JSON.stringify(shown))
            verify(shown.y + shown.height <= oKiro.height && shown.x + shown.width <= oKiro.width,
                   "the text ends inside the window: " + JSON.stringify(shown))
            message.buttons.forEach(function (button) {
                var box = button.mapToItem(null, 0, 0, button.width, button.height)
                verify(box.y >= 0 && box.y + box.height <= oKiro.height, button.objectName + " inside the window")
                verify(shown.y + shown.height <= box.y + 0.5,
                       "the text ends above " + button.objectName + ": " + (shown.y + shown.height) + " > " + box.y)
            })
            // Nor under the close icon in the message's corner.
            var corner = findChild(message.item, "cornerClosePlate")
            if (corner !== null && corner.visible) {
                var plate = corner.mapToItem(null, 0, 0, corner.width, corner.height)
                verify(plate.x >= shown.x + shown.width || plate.x + plate.width <= shown.x
                       || plate.y >= shown.y + shown.height || plate.y + plate.height <= shown.y,
                       "the text stays clear of the close icon: " + JSON.stringify(plate))
            }
            compare(oKiro.smallTexts(message.item), [])
            compare(oKiro.cutTexts(message.item), [])
            verify(text.contentWidth <= text.width + 0.5, "no line runs past the text's width")

            // The whole text shows, or the area scrolls over all of it, by
            // the keys while the button keeps the keyboard, and by the wheel.
            if (area === null || !area.scrolls) {
                verify(letters.y >= shown.y - 0.5 && letters.y + letters.height <= shown.y + shown.height + 0.5,
                       "every line shows: " + JSON.stringify(letters) + " in " + JSON.stringify(shown))
                return
            }
            compare(text.font.pixelSize, AppStyle.smallestTextSize, "scrolled only at the smallest size")
            var button = message.buttons[message.buttons.length - 1]
            button.forceActiveFocus()
            compare(area.contentY, 0)
            keyClick(Qt.Key_Down)
            verify(area.contentY > 0, "Down scrolls")
            keyClick(Qt.Key_Up)
            compare(area.contentY, 0, "Up scrolls back")
            for (var i = 0; i < 200 && area.contentY + area.height < area.contentHeight - 0.5; ++i)
                keyClick(Qt.Key_PageDown)
            fuzzyCompare(area.contentY + area.height, area.contentHeight, 0.5, "Page Down reaches the last line")
            verify(area.contentHeight >= text.contentHeight, "the area holds every line")
            verify(button.activeFocus, "the button kept the keyboard")
            keyClick(Qt.Key_PageUp)
            verify(area.contentY + area.height < area.contentHeight, "Page Up scrolls back")
            area.contentY = 0
            var centre = area.mapToItem(null, area.width / 2, area.height / 2)
            mouseWheel(oKiro, centre.x, centre.y, 0, -120)
            tryVerify(function () { return area.contentY > 0 }, 5000, "the wheel scrolls")
        }

        // The GPS page's hints, opened as the page opens them: each picture
        // lies above the buttons, inside the window.
        function test_gpsHints_data() {
            return sizes
        }
        function test_gpsHints(data) {
            oKiro.setUp(data.width, data.height, data.mobile)
            tryCompare(oKiro, "sizeApplied", true)
            var hints = oKiro.openDialog(oKiro.hintsUrl, { hintsCount: 3, currIndex: 1, hintsExt: ".png",
                                                           hintsPath: "qrc:/OKIRO/images/hints/gps_hints/gps_hint_" })
            verify(hints !== null)
            tryCompare(hints, "opened", true)
            var picture = findChild(hints.background, "hintImage")
            for (var page = 1; page <= 3; ++page) {
                tryCompare(hints, "currIndex", page)
                tryCompare(picture, "status", Image.Ready)
                var drawn = picture.mapToItem(null, (picture.width - picture.paintedWidth) / 2,
                                              (picture.height - picture.paintedHeight) / 2,
                                              picture.paintedWidth, picture.paintedHeight)
                verify(drawn.y >= 0 && drawn.x >= 0 && drawn.x + drawn.width <= oKiro.width + 0.5,
                       "picture " + page + " inside the window")
                var ok = findChild(hints.contentItem, "okBtn")
                var buttons = [ok, findChild(hints.contentItem, "backBtn")].filter(function (b) { return b.visible })
                buttons.forEach(function (button) {
                    var box = button.mapToItem(null, 0, 0, button.width, button.height)
                    verify(box.y + box.height <= oKiro.height, button.objectName + " inside the window")
                    verify(drawn.y + drawn.height <= box.y + 0.5, "picture " + page + " above " + button.objectName)
                })
                compare(oKiro.smallTexts(hints.contentItem), [])
                oKiro.saveGrab(testCase, "message-fit-gps-hint-" + page + "-" + data.tag.replace(/ /g, "-"))
                if (page < 3)
                    mouseClick(ok)
            }
            hints.close()
        }
    }
}
