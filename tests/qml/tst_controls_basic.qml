import QtQuick 2.15
import QtTest 1.2
import OKIRO 1.0
import "qrc:/OKIRO/qml/myComponents/Markup.js" as Markup

// Buttons, labels, list icons and the text field: sizes that follow the
// caption and the window, state colours, markup in labels, and the two ways
// pages import the controls.
HarnessWindow {
    id: oKiro

    Component { id: buttonComponent; BasicButton {} }
    Component { id: labelComponent; BasicLabel {} }
    Component { id: fieldComponent; MyTextField {} }
    Component { id: warmUpComponent; ShaderWarmUp {} }
    Component {
        id: acceptingField
        MyTextField {
            property var seen: []
            onAccepted: seen.push(focus)
        }
    }
    Component {
        id: iconRowComponent
        Item {
            width: 400
            height: AppStyle.basicRowHeight
            property alias wrapper: wrapper
            property string source: ""
            ListIconWrapper { id: wrapper; icon_src: parent.source }
        }
    }

    TextMetrics { id: metrics }

    TestCase {
        name: "BasicControls"
        when: windowShown

        function init() {
            oKiro.setUp(1280, 800, false)
        }

        // The advance of `text` in the caption font of `button`.
        function captionWidth(button, text) {
            metrics.font = button.buttonLabel.font
            metrics.text = text
            return metrics.advanceWidth
        }

        function test_buttonDefaultSize_data() {
            return [
                { tag: "caption", text: "Сохранить", icon: "" },
                { tag: "caption and icon", text: "Удалить", icon: "qrc:/harness/images/wide.svg" },
                { tag: "icon only", text: "", icon: "qrc:/harness/images/square.svg" },
                { tag: "two lines", text: "Две\nстроки", icon: "" }
            ]
        }
        function test_buttonDefaultSize(data) {
            oKiro.setUp(900, 600, false)
            var button = createTemporaryObject(buttonComponent, oKiro, { text: data.text })
            button.icon.source = data.icon
            var label = button.buttonLabel
            compare(label.font.family, oKiro.cFontLoaderMediumItalic.name)
            compare(label.font.pixelSize, Math.floor(AppStyle.basicFontSize * 1.2))
            compare(label.font.capitalization, Font.AllUppercase)
            verify(label.font.italic)

            var lines = data.text.split("\n")
            fuzzyCompare(button.height, 1.8 * label.contentHeight, 0.001)
            if (lines.length > 1)
                verify(label.contentHeight > 1.9 * label.font.pixelSize)

            var icon = button.buttonIcon
            var margin = 1.5 * (button.height - icon.height) / 2
            var expected = 2 * margin
            if (data.icon !== "") {
                fuzzyCompare(icon.height, 1.2 * label.contentHeight, 1)
                expected += icon.width + (data.text !== "" ? 20 * AppStyle.pixelScale : 0)
                fuzzyCompare(margin, 0.45 * label.contentHeight, 1)
            } else {
                compare(icon.height, 0)
                fuzzyCompare(margin, 0.75 * button.height, 0.001)
            }
            var widest = 0
            for (var i = 0; i < lines.length; ++i)
                widest = Math.max(widest, captionWidth(button, lines[i]))
            expected += widest
            fuzzyCompare(button.width, expected, 1)
        }

        function test_buttonTallerByPageIsWider() {
            var button = createTemporaryObject(buttonComponent, oKiro, { text: "Сохранить" })
            var width = button.width
            button.height = button.height * 2
            fuzzyCompare(button.width - width, 1.5 * button.height / 2, 0.001)
        }

        function test_buttonCaptionPlacement() {
            var button = createTemporaryObject(buttonComponent, oKiro, { text: "Ок", width: 400 })
            var label = button.buttonLabel
            var side = 25 * AppStyle.pixelScale
            compare(label.x, side)
            compare(label.width, 400 - 2 * side)
            fuzzyCompare(label.y, (button.height - label.contentHeight) / 2 * 1.1, 0.001)

            button.textHorizontalAlignment = Text.AlignLeft
            button.icon.source = "qrc:/harness/images/square.svg"
            var icon = button.buttonIcon
            compare(icon.x, 1.5 * icon.y)
            compare(label.x, icon.x + icon.width + icon.x)

            // Clearing the icon brings the caption back to the side margin.
            button.icon.source = ""
            verify(!button.isIcon)
            compare(icon.sourceSize.height, 0)
            compare(label.x, side)
        }

        function test_buttonStateColours() {
            var button = createTemporaryObject(buttonComponent, oKiro, { text: "Ок", color: "#2385b2" })
            var face = findChild(button, "buttonBackground")
            var label = button.buttonLabel
            compare(face.color, Qt.color("#2385b2"))
            compare(label.color, Qt.color("#fff"))

            // The caption switches at once; the background fades over 600 ms.
            button.enabled = false
            compare(label.color, Qt.color("gray"))
            compare(face.color, Qt.color("#2385b2"))
            tryCompare(face, "color", Qt.color("#444"), 5000)

            button.enabled = true
            mousePress(button)
            compare(label.color, Qt.color("#333"))
            verify(face.color !== Qt.color("#F0D438"))
            tryCompare(face, "color", Qt.color("#F0D438"), 5000)
            mouseRelease(button)
            compare(label.color, Qt.color("#fff"))
            tryCompare(face, "color", Qt.color("#2385b2"), 5000)
        }

        function test_buttonRightPicture() {
            var button = createTemporaryObject(buttonComponent, oKiro, {
                text: "Строка", width: 400, listRightIcon: "qrc:/OKIRO/images/icons/arrow_down.svg" })
            var picture = findChild(button, "rightIcon")
            verify(picture.visible)
            compare(picture.sourceSize.height, Math.floor(0.3 * button.height))
            fuzzyCompare(picture.x + picture.width, 400 - 0.3 * button.height, 0.001)
            button.listRightIcon = ""
            verify(!picture.visible)
        }

        function test_labelLook() {
            oKiro.setUp(900, 600, false)
            var label = createTemporaryObject(labelComponent, oKiro, { text: "Метка" })
            compare(label.font.family, oKiro.cFontLoaderMediumItalic.name)
            compare(label.font.capitalization, Font.AllUppercase)
            compare(label.font.pixelSize, AppStyle.basicFontSize)
            compare(label.font.pixelSize, 14)
            verify(!label.font.italic)
            compare(label.color, Qt.color("black"))
            compare(label.verticalAlignment, Text.AlignVCenter)
            // This runner's platform raises no text.
            compare(label.topPadding, 0)
        }

        function test_escape_data() {
            return [
                { tag: "markup", value: "<b>a</b>", expected: "&lt;b&gt;a&lt;/b&gt;" },
                { tag: "entities", value: "a & b &amp;", expected: "a &amp; b &amp;amp;" },
                { tag: "quotes", value: "\"x\" 'y'", expected: "&quot;x&quot; &#39;y&#39;" },
                { tag: "plain", value: "Датчик 1", expected: "Датчик 1" },
                { tag: "number", value: 12, expected: "12" },
                { tag: "null", value: null, expected: "" },
                { tag: "undefined", value: undefined, expected: "" }
            ]
        }
        function test_escape(data) {
            compare(Markup.escape(data.value), data.expected)
        }

        // A device may call itself anything; in rich text its name must show
        // as written and load nothing.
        function test_deviceNameInRichText() {
            var name = "<img src=\"http://127.0.0.1:1/p.png\">"
            var escaped = createTemporaryObject(labelComponent, oKiro,
                                                { text: "<b>" + Markup.escape(name) + "</b>" })
            waitForRendering(oKiro)
            metrics.font = escaped.font
            metrics.font.bold = true
            metrics.text = name
            fuzzyCompare(escaped.contentWidth, metrics.advanceWidth, 1)
            compare(harness.requestCount("127.0.0.1:1/p.png"), 0)

            createTemporaryObject(labelComponent, oKiro, { text: "<b>" + name + "</b>" })
            tryCompare(harness, "requests", [{ operation: "GET", url: "http://127.0.0.1:1/p.png" }])
        }

        function test_iconSize_data() {
            return [
                { tag: "wide", source: "qrc:/harness/images/wide.svg", share: 0.8 },
                { tag: "ratio 1.8", source: "qrc:/harness/images/ratio18.svg", share: 0.6 },
                { tag: "square", source: "qrc:/harness/images/square.svg", share: 0.6 },
                { tag: "none", source: "", share: 0.6 }
            ]
        }
        function test_iconSize(data) {
            var row = createTemporaryObject(iconRowComponent, oKiro, { source: data.source })
            var wrapper = row.wrapper
            var image = findChild(wrapper, "iconImage")
            compare(wrapper.height, AppStyle.basicRowHeight)
            compare(wrapper.width, 1.4 * AppStyle.basicRowHeight)
            compare(wrapper.x, 0.85 * wrapper.height)
            fuzzyCompare(image.height, data.share * AppStyle.basicRowHeight, 0.001)
            compare(image.width, image.height)
            compare(image.sourceSize.width, Math.floor(image.width))
        }

        function test_iconSizeChosenOnce() {
            var row = createTemporaryObject(iconRowComponent, oKiro, { source: "qrc:/harness/images/square.svg" })
            row.source = "qrc:/harness/images/wide.svg"
            fuzzyCompare(findChild(row.wrapper, "iconImage").height, 0.6 * AppStyle.basicRowHeight, 0.001)
        }

        function test_fieldFontFollowsHeight_data() {
            return [
                { tag: "default at 900", width: 900, height: undefined, expected: 17 },
                { tag: "80 units at 1280", width: 1280, height: 80, expected: 40 },
                { tag: "odd height", width: 1280, height: 45, expected: 22 }
            ]
        }
        function test_fieldFontFollowsHeight(data) {
            oKiro.setUp(data.width, 600, false)
            var field = createTemporaryObject(fieldComponent, oKiro)
            if (data.height !== undefined)
                field.height = data.height * AppStyle.pixelScale
            compare(field.font.pixelSize, data.expected)
            compare(field.width, 200 * AppStyle.pixelScale)
            verify(field.font.family !== oKiro.cFontLoaderMediumItalic.name)
        }

        // Return accepts the text and the field keeps the focus, so that
        // the keyboard's walk goes on from it.
        function test_fieldKeepsFocusOnAccept() {
            var field = createTemporaryObject(acceptingField, oKiro)
            field.forceActiveFocus()
            keyClick(Qt.Key_Return)
            verify(field.activeFocus)
            compare(field.seen, [true])

            // A text its validator refuses is not accepted: the focus stays.
            field.validator = Qt.createQmlObject("import QtQuick 2.15\nIntValidator { bottom: 5; top: 9 }", field)
            field.forceActiveFocus()
            keyClick(Qt.Key_1)
            keyClick(Qt.Key_Enter)
            verify(field.activeFocus)
            compare(field.seen, [true])
        }

        function test_fieldSelectsAllOnFocus_data() {
            return [
                { tag: "phone", mobile: true, selected: "12345" },
                { tag: "desktop", mobile: false, selected: "" }
            ]
        }
        function test_fieldSelectsAllOnFocus(data) {
            oKiro.setUp(1280, 800, data.mobile)
            var field = createTemporaryObject(fieldComponent, oKiro, { text: "12345", autoSelectAll: true })
            var other = createTemporaryObject(fieldComponent, oKiro)
            for (var round = 0; round < 2; ++round) {
                field.forceActiveFocus()
                compare(field.selectedText, data.selected)
                field.deselect()
                other.forceActiveFocus()
            }
        }

        // A name longer than the field: typed at its end, then left, the
        // field shows its first letter again and ends in an ellipsis; being
        // edited, it shows the letters as they are.
        function test_longTextShowsItsStartWhenLeft() {
            var field = createTemporaryObject(fieldComponent, oKiro, { text: "Температура масла двигателя" })
            // Below it: drawn over it, the other field would take its keys.
            var other = createTemporaryObject(fieldComponent, oKiro, { y: 100 })
            field.width = 120
            verify(field.contentWidth > field.width)
            var elided = findChild(field, "elidedView")
            verify(elided.visible)
            field.forceActiveFocus()
            verify(!elided.visible)
            field.cursorPosition = field.text.length
            keyClick(Qt.Key_A)
            verify(field.positionToRectangle(0).x < 0, "the start scrolled away while typing")
            other.forceActiveFocus()
            compare(field.text, "Температура масла двигателяa")
            verify(field.positionToRectangle(0).x >= 0, "first letter at " + field.positionToRectangle(0).x)
            verify(elided.visible)
            var text = findChild(field, "elidedText")
            verify(text.truncated)
            compare(text.text, field.text)
            compare(text.font.pixelSize, field.font.pixelSize)
            // Short again, the field's own letters show.
            field.text = "Масло"
            verify(!elided.visible)
        }

        // A password's dots are never written out in letters.
        function test_hiddenTextIsNotElidedInLetters() {
            var field = createTemporaryObject(fieldComponent, oKiro, { text: "a very long secret word here",
                                                                       echoMode: TextInput.Password })
            field.width = 60
            verify(!findChild(field, "elidedView").visible)
        }

        // The samples that make the renderer build its programs early: made
        // once the window has drawn, for every face asked, merged and alone,
        // then gone; never made by a renderer that builds no programs (the
        // software one, which these tests run on).
        function test_shaderWarmUp_data() {
            return [
                { tag: "software renderer", force: false, made: false },
                { tag: "renderer that builds programs", force: true, made: true }
            ]
        }
        function test_shaderWarmUp(data) {
            var faces = [{ family: "", bold: false }, { family: "Helvetica", bold: true }]
            var properties = { faces: faces }
            if (data.force)
                properties.buildsPrograms = true
            var warmUp = createTemporaryObject(warmUpComponent, oKiro, properties)
            var samples = findChild(warmUp, "shaderWarmUpSamples")
            var seen = []
            var framesWithSamples = 0
            samples.loaded.connect(function () {
                var walk = function (node) {
                    for (var i = 0; i < node.children.length; ++i) {
                        var child = node.children[i]
                        if (child.font !== undefined && child.text !== undefined)
                            seen.push((child.parent.parent.clip ? "clipped " : "") + child.font.family
                                      + (child.font.bold ? " bold" : "") + (child.scale === 1 ? "" : " alone"))
                        walk(child)
                    }
                }
                walk(samples.item)
            })
            var countFrame = function () {
                if (samples.item)
                    ++framesWithSamples
            }
            warmUp.Window.window.frameSwapped.connect(countFrame)
            tryVerify(function () { return warmUp.done }, 5000)
            warmUp.Window.window.frameSwapped.disconnect(countFrame)
            compare(samples.item, null)
            compare(warmUp.opacity <= 0.01, true)
            if (!data.made) {
                compare(seen, [])
                return
            }
            verify(framesWithSamples >= 2, framesWithSamples)
            var app = Qt.application.font.family
            var expected = []
            ;["", "clipped "].forEach(function (clip) {
                ;[app, "Helvetica bold"].forEach(function (face) {
                    expected.push(clip + face, clip + face + " alone")
                })
            })
            compare(seen.sort(), expected.sort())
        }

        function test_disabledField() {
            var field = createTemporaryObject(fieldComponent, oKiro, { text: "abc", enabled: false })
            compare(field.opacity, 0.7)
            mouseClick(field)
            keyClick(Qt.Key_X)
            compare(field.text, "abc")
            field.enabled = true
            compare(field.opacity, 1)
        }

        // Pages import the controls through the module or through their
        // folder; the style singleton is the same one either way.
        function test_importForms_data() {
            return [
                { tag: "module", imports: "import OKIRO 1.0\n" },
                { tag: "folder", imports: "import \"qrc:/OKIRO/qml/myComponents\"\n" },
                { tag: "both", imports: "import OKIRO 1.0\nimport \"qrc:/OKIRO/qml/myComponents\"\n" }
            ]
        }
        function test_importForms(data) {
            oKiro.setUp(900, 600, false)
            var page = createTemporaryQmlObject("import QtQuick 2.15\n" + data.imports
                                                + "Item {\n property var style: AppStyle\n"
                                                + " property alias field: field\n property alias label: label\n"
                                                + " property alias slider: slider\n"
                                                + " MyTextField { id: field }\n BasicLabel { id: label }\n"
                                                + " MySlider { id: slider }\n"
                                                + " BasicButton { text: \"ok\" }\n}\n", oKiro)
            verify(page !== null)
            verify(page.style === AppStyle)
            compare(page.field.height, AppStyle.textInputHeight)
            compare(page.field.height, 35)
            compare(page.label.font.pixelSize, AppStyle.basicFontSize)
            compare(page.slider.width, 200 * oKiro.scaleX)
        }
    }
}
