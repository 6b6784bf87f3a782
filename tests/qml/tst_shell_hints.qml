import QtQuick 2.15
import QtTest 1.2
import OKIRO 1.0

// The paged hints as the settings menu opens them: one picture per page by
// its number, the buttons and where they stand, the last page's accept,
// Escape, and the size on a desktop and on a phone.
HarnessWindow {
    id: oKiro

    readonly property string hintsUrl: "qrc:/OKIRO/qml/myComponents/HintDialog.qml"
    property int accepted: 0

    TestCase {
        id: testCase
        name: "HintDialog"
        when: windowShown

        function init() {
            oKiro.accepted = 0
        }

        function cleanup() {
            var popup = findChild(oKiro, "popup")
            if (popup)
                popup.destroy()
            wait(0)
            oKiro.setUp(1280, 800, false)
            tryVerify(function () { return oKiro.sizeApplied })
        }

        // The hints as the menu opens them, with onAccepted counted.
        function openHints(props) {
            var all = Object.assign({ hintsCount: 3, currIndex: 1, hintsExt: ".png",
                                      hintsPath: "qrc:/OKIRO/images/hints/gps_hints/gps_hint_" }, props || {})
            var hints = Qt.createComponent(oKiro.hintsUrl).createObject(oKiro, all)
            verify(hints !== null)
            hints.onAccepted.connect(function () { oKiro.accepted = oKiro.accepted + 1 })
            tryCompare(hints, "opened", true)
            return hints
        }

        function button(hints, name) {
            return findChild(hints.contentItem, name)
        }

        function centreOf(item) {
            return item.x + item.width / 2
        }

        function test_pagesAndButtons() {
            var hints = openHints()
            var image = findChild(hints, "hintImage")
            var back = button(hints, "backBtn")
            var ok = button(hints, "okBtn")
            compare(String(image.source), "qrc:/OKIRO/images/hints/gps_hints/gps_hint_1.png")
            compare(image.status, Image.Ready)
            compare([image.sourceSize.width, image.sourceSize.height], [902, 542])
            compare(back.visible, false)
            compare(ok.text, "Далее")
            compare(centreOf(ok), hints.contentItem.width / 2)

            mouseClick(ok)
            compare(hints.currIndex, 2)
            compare(String(image.source), "qrc:/OKIRO/images/hints/gps_hints/gps_hint_2.png")
            tryCompare(image, "status", Image.Ready)
            compare([image.sourceSize.width, image.sourceSize.height], [906, 546])
            verify(back.visible)
            compare(back.text, "Назад")
            // Either side of the centre, a button's height away.
            compare(back.x + back.width, hints.contentItem.width / 2 - back.height)
            compare(ok.x, hints.contentItem.width / 2 + ok.height)
            compare(back.y + back.height, hints.contentItem.height - back.height / 2)
            compare(ok.y, back.y)
            compare(back.color, "#67AA43")
            compare(ok.color, "#67AA43")

            mouseClick(ok)
            compare(hints.currIndex, 3)
            compare(ok.text, "Закрыть")
            tryCompare(image, "status", Image.Ready)
            compare([image.sourceSize.width, image.sourceSize.height], [902, 542])

            // From page 3 of 3, back twice: page 1, "Далее" in the centre.
            mouseClick(back)
            mouseClick(back)
            compare(hints.currIndex, 1)
            compare(back.visible, false)
            compare(ok.text, "Далее")
            compare(centreOf(ok), hints.contentItem.width / 2)
            compare(oKiro.accepted, 0)
            hints.close()
        }

        // "Закрыть" on the last page accepts, then the hints go.
        function test_lastPageAccepts_data() {
            return [
                { tag: "three pages, from the last", props: { currIndex: 3 }, picture: true },
                { tag: "one page", props: { hintsCount: 1 }, picture: true },
                { tag: "no pages", props: { hintsCount: 0 }, picture: false }
            ]
        }
        function test_lastPageAccepts(data) {
            var hints = openHints(data.props)
            var ok = button(hints, "okBtn")
            compare(ok.text, "Закрыть")
            compare(button(hints, "backBtn").visible, data.props.currIndex === 3)
            compare(String(findChild(hints, "hintImage").source) !== "", data.picture)
            if (data.props.currIndex !== 3)
                compare(centreOf(ok), hints.contentItem.width / 2)
            mouseClick(ok)
            compare(oKiro.accepted, 1)
            tryVerify(function () { return findChild(oKiro, "popup") === null })
        }

        function test_escapeClosesWithoutAccepting() {
            var hints = openHints({ currIndex: 2 })
            keyClick(Qt.Key_Escape)
            tryVerify(function () { return findChild(oKiro, "popup") === null })
            compare(oKiro.accepted, 0)
        }

        // A phone gives the hints the whole height; a desktop the main
        // screen's; the width is 0.9 of the window's either way.
        function test_size_data() {
            return [
                { tag: "desktop", width: 1280, height: 800, mobile: false },
                { tag: "phone", width: 2340, height: 1080, mobile: true }
            ]
        }
        function test_size(data) {
            oKiro.setUp(data.width, data.height, data.mobile)
            tryCompare(oKiro, "sizeApplied", true)
            var hints = openHints({ currIndex: 2 })
            compare(hints.width, 0.9 * data.width)
            compare(hints.height, data.mobile ? data.height : oKiro.mainScreenLoader.height)
            compare(hints.modal, true)
            var image = findChild(hints, "hintImage")
            tryCompare(image, "status", Image.Ready)
            compare(image.fillMode, Image.PreserveAspectFit)
            wait(300)
            oKiro.saveGrab(testCase, "hints-page2-" + data.tag)
            hints.close()
        }

        // Every page's picture stands whole above the buttons, which cover
        // nothing of it (the captions and the satellite count the pages
        // point at lie near its bottom), on a phone and on the desktop.
        function test_pictureAboveButtons_data() {
            return [
                { tag: "phone", width: 2340, height: 1080, mobile: true },
                { tag: "phone 16:9", width: 1920, height: 1080, mobile: true },
                { tag: "desktop", width: 1280, height: 800, mobile: false },
                { tag: "960 x 600", width: 960, height: 600, mobile: false },
                { tag: "800 x 600", width: 800, height: 600, mobile: false },
                { tag: "800 x 600 screen", width: 560, height: 303, mobile: false }
            ]
        }
        function test_pictureAboveButtons(data) {
            oKiro.setUp(data.width, data.height, data.mobile)
            tryCompare(oKiro, "sizeApplied", true)
            var hints = openHints()
            var image = findChild(hints, "hintImage")
            for (var page = 1; page <= 3; ++page) {
                hints.currIndex = page
                tryCompare(image, "status", Image.Ready)
                // The picture as drawn, fitted and centred in its item.
                var corner = image.mapToItem(oKiro, (image.width - image.paintedWidth) / 2,
                                             (image.height - image.paintedHeight) / 2)
                var picture = Qt.rect(corner.x, corner.y, image.paintedWidth, image.paintedHeight)
                verify(picture.height > 0.6 * hints.height, "page " + page + ": a picture " + picture.height + " high")
                for (var name of ["backBtn", "okBtn"]) {
                    var btn = button(hints, name)
                    if (!btn.visible)
                        continue
                    var top = btn.mapToItem(oKiro, 0, 0).y
                    verify(top >= picture.y + picture.height, "page " + page + ": " + name + " at " + top
                           + ", the picture down to " + (picture.y + picture.height))
                }
                wait(300)
                oKiro.saveGrab(testCase, "hints-page" + page + "-" + data.tag.replace(/ /g, "-"))
            }
            hints.close()
        }
    }
}
