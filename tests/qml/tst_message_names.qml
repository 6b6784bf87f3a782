import QtQuick 2.15
import QtTest 1.2
import OKIRO 1.0

// A message in capitals that names a file shows the name as it is spelled:
// the kernel's messages with a path or a name, and the window's question
// before a file is replaced, with names in mixed case. The rest of the
// message stays in capitals.
HarnessWindow {
    id: oKiro

    TestCase {
        id: testCase
        name: "MessageNames"
        when: windowShown

        function initTestCase() {
            oKiro.answersKernel = true
        }

        function init() {
            failOnWarning(harness.anyWarning)
        }

        function cleanup() {
            oKiro.closePopups(testCase)
            oKiro.openedItems().forEach(function (item) {
                if (item.objectName === "infoDialog")
                    item.destroy()
            })
            wait(0)
        }

        // The text of the message opened last, once it shows.
        function infoText() {
            var text = null
            tryVerify(function () {
                var open = oKiro.openedItems().filter(function (item) { return item.objectName === "infoDialog" })
                text = open.length > 0 ? findChild(open[open.length - 1], "titleText") : null
                return text !== null
            }, 5000, "the message shows")
            return text
        }
        function questionText() {
            return findChild(oKiro.shownPopup(testCase).contentItem.parent, "dialogTextLbl")
        }

        function test_nameAsSpelled_data() {
            var folder = harness.makeFolder("Мои Файлы")
            return [
                { tag: "exported log", open: function () {
                    oKiroKernel.showInfoMessage("Успешно экспортирован лог\n/home/Маша/Track Day/Run.2024.Ld")
                    return infoText()
                }, shown: "УСПЕШНО ЭКСПОРТИРОВАН ЛОГ\n/home/Маша/Track Day/Run.2024.Ld" },
                { tag: "installer not started", open: function () {
                    oKiroKernel.showInfoMessage("Не удалось открыть установщик обновления\n\nоткройте файл вручную:\n"
                                                + "/home/Маша/Downloads/oKiro_Setup.dmg")
                    return infoText()
                }, shown: "НЕ УДАЛОСЬ ОТКРЫТЬ УСТАНОВЩИК ОБНОВЛЕНИЯ\n\nОТКРОЙТЕ ФАЙЛ ВРУЧНУЮ:\n"
                          + "/home/Маша/Downloads/oKiro_Setup.dmg" },
                // The kernel's own text, for a log without its extension.
                { tag: "phone export refused", open: function () {
                    oKiroKernel.exportLog_mobile(folder + "/Run.2024", 0)
                    return infoText()
                }, shown: "УПС, ЧТОТО ПОШЛО НЕ ТАК. НЕ ДОПУСТИМОЕ ИМЯ ФАЙЛА Run.2024" },
                { tag: "replace question", open: function () {
                    verify(harness.writeFile(folder + "/S.2024.okiro7", new Uint8Array([1]).buffer))
                    oKiro.replaceAfterQuestion(folder + "/S.2024.okiro7", function () {})
                    return questionText()
                }, shown: "ФАЙЛ С ТАКИМ ИМЕНЕМ УЖЕ СУЩЕСТВУЕТ:\nS.2024.okiro7\nЗАМЕНИТЬ ЕГО?" },
                { tag: "replace question, name with the message's words", open: function () {
                    verify(harness.writeFile(folder + "/Заменить его.ld", new Uint8Array([1]).buffer))
                    oKiro.replaceAfterQuestion(folder + "/Заменить его.ld", function () {})
                    return questionText()
                }, shown: "ФАЙЛ С ТАКИМ ИМЕНЕМ УЖЕ СУЩЕСТВУЕТ:\nЗаменить его.ld\nЗАМЕНИТЬ ЕГО?" },
                { tag: "window's message with names", open: function () {
                    oKiro.infoDialog("Файлы\nRun1.olog\nrun2.OLOG\nуже присутсвуют, их импорт отменен",
                                     ["Run1.olog", "run2.OLOG"])
                    return infoText()
                }, shown: "ФАЙЛЫ\nRun1.olog\nrun2.OLOG\nУЖЕ ПРИСУТСВУЮТ, ИХ ИМПОРТ ОТМЕНЕН" },
                // Without a name, a message is as it was: the font's capitals.
                { tag: "kernel message without a name", open: function () {
                    oKiroKernel.showInfoMessage("Файл сохранен успешно")
                    return infoText()
                }, shown: "Файл сохранен успешно", capitals: true },
                { tag: "question without a name", open: function () {
                    oKiro.createDialog({ dialogText: "Применить изменения?" })
                    return questionText()
                }, shown: "Применить изменения?", capitals: true }
            ]
        }
        function test_nameAsSpelled(data) {
            var text = data.open()
            compare(text.text, data.shown)
            compare(text.font.capitalization, data.capitals ? Font.AllUppercase : Font.MixedCase)
            compare(text.textFormat, Text.PlainText)
        }
    }
}
