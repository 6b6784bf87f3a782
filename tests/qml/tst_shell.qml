import QtQuick 2.15
import QtTest 1.2
import OKIRO 1.0
import NetHelpers 1.0

// The program's QML face as a page sees it: the kernel element, the shared
// enumerations, the read-only model types, the form-post helper, the four
// singletons.
TestCase {
    id: shellTest
    name: "Shell"

    Component {
        id: kernelComponent
        OkiroKernel {}
    }
    Component {
        id: rawPostComponent
        HttpRawPost {}
    }
    Component {
        id: logicComponent
        Logic {}
    }

    // The kernel below writes into the preference store; the harness gives
    // every file an empty one but for its mark of the offline hint as seen.
    function initTestCase() {
        compare(harness.storedKeys(), ["teach1"])
    }

    function test_kernelElement() {
        var kernel = createTemporaryObject(kernelComponent, shellTest)
        verify(kernel !== null)
        compare(kernel.oKiroClientVersion, "1.86")
        // From the configured program site (loopback in the tests).
        compare(kernel.privacyPageUrl, "https://127.0.0.1/privacy/")
        compare(kernel.programDownloadsUrl, "https://127.0.0.1/downloads/")
        // The device's web page at the configured address (a closed port
        // in the tests).
        compare(kernel.deviceWebUrl, "http://127.0.0.1:1")
        // Nothing listens on the test's device port.
        compare(kernel.oKiroStatus, 0)
        verify(kernel.currentOkiroSettings !== null)
        verify(kernel.currentPdmSettings !== null)
        verify(kernel.logic !== null)
    }

    function test_enumerations_data() {
        return [
            { tag: "CommandMessage", value: OkiroEnums.CommandMessage, expected: 1 },
            { tag: "Settings_FileType", value: OkiroEnums.Settings_FileType, expected: 1 },
            { tag: "Device_oZor12", value: OkiroEnums.Device_oZor12, expected: 4 },
            { tag: "UserLogoSvg_FileType", value: OkiroEnums.UserLogoSvg_FileType, expected: 7 }
        ]
    }
    function test_enumerations(data) {
        verify(data.value === data.expected, data.tag + " is " + data.value)
    }

    function test_modelTypesAreReadOnly_data() {
        return [
            "ObjectWithChildFunctions", "PdmCustomCanSettings", "PdmFunctionSettings", "PdmKeypadConfig",
            "PdmOtherSettings", "PdmOutputSettings", "PdmTicInput", "PdmUserCanAnalogInput",
            "UserCanDigitalInput", "UserInCanMessage", "UserOutCanMessage", "UserOutCanMessageData",
            "PdmSettings", "PdmRealtimeData", "OkiroLamp", "OkiroAction", "OkiroKeypad", "OkiroExtraSettings",
            "TheCustomAnalogSensor", "GpsAccelerationMeasureSettings", "LogsSettings",
            "ThePreferenceTransport", "TheSensorConfig", "OkiroSettings", "OkiroCustomCanSettings"
        ].map(function (name) { return { tag: name, type: name } })
    }
    function test_modelTypesAreReadOnly(data) {
        var created = null
        var message = ""
        try {
            created = Qt.createQmlObject("import OKIRO 1.0\n" + data.type + " {}\n", shellTest, data.type)
        } catch (error) {
            message = error.qmlErrors ? error.qmlErrors.map(function (e) { return e.message }).join(" ")
                                      : String(error)
        }
        verify(created === null, data.type + " was created")
        verify(message.indexOf("Read-only type") >= 0, message)
    }

    function test_creatableHelpers() {
        var post = createTemporaryObject(rawPostComponent, shellTest)
        verify(post !== null)
        var logic = createTemporaryObject(logicComponent, shellTest)
        verify(logic !== null)
        // A refused post (port 0) still answers once, with -1.
        var reply = post.postUrlEncoded("127.0.0.1", 0, "/timeout.htm", { wifi_newcfg: 1 }, 1000)
        var status = null
        reply.finished.connect(function (code, body) { status = code })
        tryVerify(function () { return status !== null }, 5000)
        compare(status, -1)
    }

    function test_styleSizes_data() {
        return [
            { tag: "design width", width: 1280, scale: 1, sizes: [45, 50, 45, 50, 76, 20, 25] },
            { tag: "desktop window", width: 900, scale: 0.703125, sizes: [31, 35, 31, 35, 53, 14, 17] },
            { tag: "no width yet", width: 0, scale: 0, sizes: [0, 0, 0, 0, 0, 0, 0] }
        ]
    }
    function test_styleSizes(data) {
        var saved = AppStyle.appWindowWidth
        AppStyle.appWindowWidth = data.width
        compare(AppStyle.pixelScale, data.scale)
        compare([AppStyle.comboHeight, AppStyle.textInputHeight, AppStyle.checkboxHeight,
                 AppStyle.spinboxHeight, AppStyle.basicRowHeight, AppStyle.basicFontSize,
                 AppStyle.basicTitleSize], data.sizes)
        AppStyle.appWindowWidth = saved
    }

    function test_singletonDefaults() {
        compare(MyDefines.max_PDM_FUNCTIONS_COUNT, 200)
        compare(MyDefines.max_DASH_FUNCTIONS_COUNT, 60)
        compare(AppSettings.lastDeviceIdSelected, OkiroEnums.Device_oKiro7)
        compare(AppSettings.app_x, -1)
        compare(AppSettings.gear_settings_isUseDiff, true)
        compare(AppStyle.borderColor, "#b6b6b6")
    }

    function test_componentDocumentsAreTypes() {
        var probe = Qt.createQmlObject("import OKIRO 1.0\nShellProbe {}\n", shellTest, "probe")
        compare(probe.probeText, "probe")
        probe.destroy()

        var failed = false
        try {
            Qt.createQmlObject("import OKIRO 1.0\nshellProbePage {}\n", shellTest, "page")
        } catch (error) {
            failed = true
        }
        verify(failed, "a lower-case document is no type")
        var page = Qt.createComponent("qrc:/OKIRO/qml/dialogs/shellProbePage.qml")
        compare(page.status, Component.Ready, page.errorString())
    }
}
