import QtQuick 2.15
import QtTest 1.2
import OKIRO 1.0

// The access-point page on a settings stack, against the loopback HTTP
// server standing in for the device's web page: what a read of the page
// fills in and stores, which stored pair shows as placeholders, what a
// post puts on the wire and what its answer shows and stores, the checks
// before a post, and leaving with requests under way.
HarnessWindow {
    id: oKiro

    readonly property string pageUrl: "qrc:/OKIRO/qml/dialogs/Wifi.qml"
    readonly property string savedText: "Новые параметры сохранены\nТеперь вы можете подключиться\n используя новое имя и пароль"
    readonly property string ruleText: "Пароль должен быть 8-10 знаков\nПароль не должен содержать пробелы"

    TestCase {
        id: testCase
        name: "WifiPage"
        when: windowShown

        property var stack: null
        property var page: null
        property var http: null

        function init() {
            http = harness.startHttp()
            verify(http !== null)
            verify(http.pointAt("deviceWeb"))
            http.setResponse("/timeout.htm", 200, "ok")
            oKiro.openerCalls = []
        }

        function cleanup() {
            for (var info of infoDialogs())
                info.destroy()
            if (stack)
                stack.destroy()
            stack = null
            page = null
            http.stop()
            http = null
            for (var device of [OkiroEnums.Device_oKiro7, OkiroEnums.Device_oZor12])
                oKiroKernel.saveNewWifiData("", "", device)
            oKiroKernel.oKiroStatus = 0
            oKiro.setUp(1280, 800, false)
            tryCompare(oKiro, "sizeApplied", true)
        }

        // Pushes the page on a stack as the settings menus do, over a first
        // page so that leaving it pops it.
        function openPage(props) {
            stack = Qt.createComponent("qrc:/harness/qml/StackHost.qml").createObject(oKiro)
            verify(stack !== null)
            stack.push(stack.framePage)
            page = stack.push(oKiro.pageUrl, props || {})
            verify(page !== null)
            tryCompare(page, "opacity", 1)
            tryCompare(stack, "busy", false)
            return page
        }
        function part(name) {
            return findChild(page, name)
        }
        function form() {
            return [part("ssidField").text, part("passField").text]
        }
        function placeholders() {
            return [part("ssidField").placeholderText, part("passField").placeholderText]
        }
        // The page's own button (the frame has a hidden one of that name).
        function saveButton() {
            return findChild(part("wifiForm"), "saveButton")
        }
        function formEnabled() {
            return [part("ssidField").enabled, part("passField").enabled, saveButton().enabled]
        }
        function storedPair(device) {
            if (device === OkiroEnums.Device_oZor12)
                return [oKiroKernel.pdmSsidWifi, oKiroKernel.pdmPassWifi,
                        harness.storedValue("pdmSsidWifi"), harness.storedValue("pdmPassWifi")]
            return [oKiroKernel.ssidWifi, oKiroKernel.passWifi,
                    harness.storedValue("ssidWifi"), harness.storedValue("passWifi")]
        }
        function infoDialogs() {
            var found = []
            var items = oKiro.openedItems()
            for (var i = 0; i < items.length; ++i) {
                if (items[i].objectName === "infoDialog")
                    found.push(items[i])
            }
            return found
        }
        // The messages the page opened, as [text, time-out].
        function messages() {
            return oKiro.callsOf("openDialog").map(function (args) {
                return [args[1].infoMessageText, args[1].busyTimeout]
            })
        }
        // Waits until the page's read has been answered and taken.
        function waitForRead(count) {
            tryVerify(function () { return http.requestCount("/getData.htm") >= count }, 5000)
            wait(100)
        }
        // Opens the page with an editable form filled by the device.
        function openEditable(props) {
            http.setResponse("/getData.htm", 200, "Dash:12345678")
            openPage(props)
            tryCompare(part("ssidField"), "enabled", true, 5000)
        }

        // ---- reading the device's pair ----

        function test_read_data() {
            return [
                { tag: "name, password and more", status: 200, body: "a:b:c", form: ["a", "b"], enabled: true,
                  stored: ["a", "b"] },
                { tag: "a single colon", status: 200, body: ":", form: ["", ""], enabled: true, stored: ["", ""] },
                { tag: "error status with a colon", status: 500, body: "x y:z ", form: ["x y", "z "],
                  enabled: true, stored: ["x y", "z "] },
                { tag: "markup shown as it is", status: 200, body: "<b>A</b>:p&amp;", form: ["<b>A</b>", "p&amp;"],
                  enabled: true, stored: ["<b>A</b>", "p&amp;"] },
                { tag: "no colon", status: 200, body: "nothing here", form: ["", ""], enabled: false,
                  stored: ["Old", "oldpass1"] }
            ]
        }
        function test_read(data) {
            oKiroKernel.saveNewWifiData("Old", "oldpass1", OkiroEnums.Device_oKiro7)
            http.setResponse("/getData.htm", data.status, data.body)
            openPage()
            waitForRead(1)
            if (data.enabled)
                tryCompare(part("ssidField"), "enabled", true)
            compare(form(), data.form)
            compare(formEnabled(), [data.enabled, data.enabled, data.enabled])
            var stored = storedPair(OkiroEnums.Device_oKiro7)
            compare(stored.slice(0, 2), data.stored)
            compare(stored.slice(2), data.stored)
            compare(messages(), [])
            // A plain GET that names its encoding.
            var read = http.requests.filter(function (r) { return r.path === "/getData.htm" })[0]
            compare(read.method, "GET")
            compare(read.headers["content-encoding"], "UTF-8")
        }

        function test_device_out_of_reach_keeps_the_form_closed_data() {
            return [{ tag: "closed without a reply", stall: false },
                    { tag: "no answer yet", stall: true }]
        }
        function test_device_out_of_reach_keeps_the_form_closed(data) {
            if (data.stall)
                http.stall("/getData.htm")
            else
                http.closeWithoutReply("/getData.htm")
            openPage()
            waitForRead(1)
            wait(200)
            compare(formEnabled(), [false, false, false])
            compare(form(), ["", ""])
            compare(messages(), [])
        }

        function test_placeholders_data() {
            return [
                { tag: "dash", device: OkiroEnums.Device_oKiro7, shown: ["DashAp", "dashpass"] },
                { tag: "module", device: OkiroEnums.Device_oZor12, shown: ["PdmAp", "pdmpass1"] },
                { tag: "neither", device: OkiroEnums.Device_oKiro7Boot, shown: ["default", "4071592683"] }
            ]
        }
        function test_placeholders(data) {
            http.setResponse("/getData.htm", 404, "")
            openPage({ parentDevice: data.device })
            compare(placeholders(), ["default", "4071592683"])
            stack.destroy()

            oKiroKernel.saveNewWifiData("DashAp", "dashpass", OkiroEnums.Device_oKiro7)
            oKiroKernel.saveNewWifiData("PdmAp", "pdmpass1", OkiroEnums.Device_oZor12)
            openPage({ parentDevice: data.device })
            compare(placeholders(), data.shown)
        }

        // An empty pair read from the device is stored, and keeps the
        // placeholders at their defaults next time.
        function test_empty_pair_keeps_default_placeholders() {
            http.setResponse("/getData.htm", 200, ":")
            openPage()
            tryCompare(part("ssidField"), "enabled", true, 5000)
            compare(storedPair(OkiroEnums.Device_oKiro7), ["", "", "", ""])
            stack.destroy()
            openPage()
            compare(placeholders(), ["default", "4071592683"])
        }

        function test_module_pair_is_stored_for_the_module() {
            oKiroKernel.saveNewWifiData("DashAp", "dashpass", OkiroEnums.Device_oKiro7)
            openEditable({ parentDevice: OkiroEnums.Device_oZor12 })
            compare(storedPair(OkiroEnums.Device_oZor12), ["Dash", "12345678", "Dash", "12345678"])
            part("ssidField").text = "Module"
            part("passField").text = "modpass12"
            mouseClick(saveButton())
            tryCompare(oKiroKernel, "pdmSsidWifi", "Module", 7000)
            compare(storedPair(OkiroEnums.Device_oZor12), ["Module", "modpass12", "Module", "modpass12"])
            compare(storedPair(OkiroEnums.Device_oKiro7), ["DashAp", "dashpass", "DashAp", "dashpass"])
        }

        function test_link_changes_read_again() {
            openEditable()
            http.setResponse("/getData.htm", 200, "Online:onlinepass")
            var device = harness.startDevice("dash")
            verify(device !== null)
            device.takeImageOf(oKiroKernel)
            harness.redial(oKiroKernel)
            tryCompare(oKiroKernel, "oKiroStatus", 1, 10000)
            tryCompare(part("ssidField"), "text", "Online", 5000)
            compare(formEnabled(), [true, true, true])
            var reads = http.requestCount("/getData.htm")

            device.stop()
            tryCompare(oKiroKernel, "oKiroStatus", 0, 10000)
            compare(formEnabled(), [false, false, false])
            wait(300)
            compare(http.requestCount("/getData.htm"), reads)
            compare(formEnabled(), [false, false, false])
        }

        // ---- posting a new pair ----

        function test_post_data() {
            return [
                { tag: "outer spaces trimmed", ssid: "  My Dash ", pass: "abcdefgh", status: 200,
                  shownName: "My Dash",
                  body: "wifi_ap_psw=abcdefgh&wifi_ap_ssid=My%20Dash&wifi_newcfg=0x2ffff",
                  message: oKiro.savedText, stored: ["My Dash", "abcdefgh"] },
                { tag: "escaped characters", ssid: "Ä&=#+", pass: "p+a&s=s#1", status: 200, shownName: "Ä&=#+",
                  body: "wifi_ap_psw=p+a%26s%3Ds%231&wifi_ap_ssid=%C3%84%26%3D%23+&wifi_newcfg=0x2ffff",
                  message: oKiro.savedText, stored: ["Ä&=#+", "p+a&s=s#1"] },
                { tag: "a tab passes", ssid: "Tab", pass: "abc\tdefg", status: 200, shownName: "Tab",
                  body: "wifi_ap_psw=abc%09defg&wifi_ap_ssid=Tab&wifi_newcfg=0x2ffff",
                  message: oKiro.savedText, stored: ["Tab", "abc\tdefg"] },
                { tag: "refused", ssid: "Name", pass: "12345678", status: 500, shownName: "Name",
                  body: "wifi_ap_psw=12345678&wifi_ap_ssid=Name&wifi_newcfg=0x2ffff",
                  message: "Ошибка (500)", stored: ["Dash", "12345678"] },
                { tag: "no answer", ssid: "Name", pass: "12345678", status: -1, shownName: "Name",
                  body: "wifi_ap_psw=12345678&wifi_ap_ssid=Name&wifi_newcfg=0x2ffff",
                  message: "Ошибка (-1)", stored: ["Dash", "12345678"] }
            ]
        }
        function test_post(data) {
            if (data.status === -1)
                http.closeWithoutReply("/timeout.htm")
            else
                http.setResponse("/timeout.htm", data.status, "done")
            openEditable()
            part("ssidField").text = data.ssid
            part("passField").text = data.pass
            mouseClick(saveButton())
            compare(part("ssidField").text, data.shownName)
            tryVerify(function () { return messages().length === 1 }, 7000)
            compare(messages(), [[data.message, 0]])
            compare(http.requestCount("/timeout.htm"), 1)
            var post = http.requests.filter(function (r) { return r.path === "/timeout.htm" })[0]
            compare(post.method, "POST")
            compare(post.body, data.body)
            compare(storedPair(OkiroEnums.Device_oKiro7).slice(0, 2), data.stored)
            // Closed until the next read.
            compare(formEnabled(), [false, false, false])
        }

        function test_checks_before_posting_data() {
            return [
                { tag: "password of 7", ssid: "Name", pass: "1234567" },
                { tag: "password of 11", ssid: "Name", pass: "12345678901" },
                { tag: "password with a space", ssid: "Name", pass: "1234 5678" },
                { tag: "empty name", ssid: "   ", pass: "12345678" }
            ]
        }
        function test_checks_before_posting(data) {
            openEditable()
            part("ssidField").text = data.ssid
            part("passField").text = data.pass
            mouseClick(saveButton())
            compare(messages(), [[oKiro.ruleText, 1500]])
            compare(formEnabled(), [true, true, true])
            wait(200)
            compare(http.requestCount("/timeout.htm"), 0)
            compare(storedPair(OkiroEnums.Device_oKiro7).slice(0, 2), ["Dash", "12345678"])
        }

        function test_name_takes_14_characters() {
            openEditable()
            var field = part("ssidField")
            compare(field.maximumLength, 14)
            field.text = ""
            field.forceActiveFocus()
            for (var i = 0; i < 16; ++i)
                keyClick(Qt.Key_A)
            compare(field.text.length, 14)
        }

        // ---- leaving ----

        function test_leaving_with_requests_under_way() {
            openEditable()
            http.stall("/timeout.htm")
            part("ssidField").text = "Other"
            part("passField").text = "otherpass"
            mouseClick(saveButton())
            tryVerify(function () { return http.requestCount("/timeout.htm") === 1 }, 5000)
            // A read under way as well, answered after the page has gone.
            http.setDelayedResponse("/getData.htm", "Late:latepass", 600)
            oKiroKernel.oKiroStatus = 1
            tryVerify(function () { return http.requestCount("/getData.htm") === 2 }, 5000)

            var leaving = page
            var gone = false
            leaving.Component.destruction.connect(function () { gone = true })
            mouseClick(findChild(leaving, "backButton"))
            tryVerify(function () { return gone })
            page = null
            compare(stack.depth, 1)
            // The post's connection went with the page; the read's answer
            // has come and gone.
            wait(700)
            tryVerify(function () { return http.openConnections() === 0 }, 5000)
            compare(messages(), [])
            compare(infoDialogs(), [])
            compare(storedPair(OkiroEnums.Device_oKiro7).slice(0, 2), ["Dash", "12345678"])
        }

        // ---- its look ----

        function test_look_data() {
            return [
                { tag: "desktop", width: 1280, height: 800, mobile: false },
                { tag: "phone", width: 2340, height: 1080, mobile: true }
            ]
        }
        function test_look(data) {
            oKiro.setUp(data.width, data.height, data.mobile)
            tryCompare(oKiro, "sizeApplied", true)
            openEditable()
            compare(page.dialogTitle.text, "Здесь можно изменить настройки Wifi")
            compare(String(page.headerIcon), "qrc:/OKIRO/images/icons/settings/wifi_white.svg")
            compare(findChild(page, "header").visible, true)
            compare(part("ssidTitle").text, "Имя точки доступа")
            compare(part("passTitle").text, "Пароль")
            var field = part("ssidField")
            compare(field.height, AppStyle.textInputHeight)
            compare(field.width, 10 * AppStyle.textInputHeight)
            compare(part("ssidTitle").font.pixelSize, Math.floor(AppStyle.textInputHeight / 2))
            var button = saveButton()
            compare(button.text, "Сохранить")
            var bottom = button.mapToItem(page.backgroundItem, 0, button.height).y
            verify(bottom <= page.backgroundItem.height)
            // The button's colour fades in once enabled.
            wait(700)
            oKiro.saveGrab(testCase, "wifi-" + data.tag)
        }
    }
}
