import QtQuick 2.15
import QtTest 1.2
import OKIRO 1.0

// The settings the dash menu carries on its own rows, with the window's real
// kernel and model: language, ECU, CAN 1 speed, EGT module and GPS module,
// what each choice writes and which change flags rise, the hints they play,
// and that building or rebuilding the rows writes nothing. Then the rows
// that act on the settings as a whole: the reset (offline and with the fake
// dash), the settings files and the logo buttons.
HarnessWindow {
    id: oKiro

    readonly property string stackUrl: "qrc:/harness/qml/MenuStackHost.qml"

    // Holds the stack the way its opener would: null once it went.
    QtObject {
        id: keeper
        property QtObject stack: null
    }

    TestCase {
        id: testCase
        name: "SettingsMenuInline"
        when: windowShown

        property var menu: null
        property var view: null
        // The fake dash of a test that takes the kernel online.
        property QtObject dash: null
        // The dash model as a fresh installation has it.
        property var defaults: ({})

        function initTestCase() {
            var common = DevSettings.dash.commonSettings
            defaults = { isRu: common.isRu, ecu: common.currEcuProtocol, baud: common.can1BaudId,
                         egt: common.egt2canSensorsCount, mode: oKiroKernel.curSkinMode }
        }

        function init() {
            oKiro.setUp(1280, 800, false)
            tryCompare(oKiro, "sizeApplied", true)
            oKiro.openerCalls = []
            openMenu()
        }

        function cleanup() {
            if (oKiro.lastDialog)
                oKiro.lastDialog.destroy()
            if (keeper.stack)
                keeper.stack.destroy()
            if (dash) {
                dash.stop()
                dash = null
                tryCompare(oKiroKernel, "oKiroStatus", 0, 10000)
            }
            // Back to the defaults, stored, with no edit pending.
            oKiroKernel.resetOkiroSettings()
            DevSettings.dash.reloadFromStruct()
            wait(0)
        }

        function openMenu() {
            var component = Qt.createComponent(oKiro.stackUrl)
            compare(component.status, Component.Ready, component.errorString())
            keeper.stack = component.createObject(oKiro)
            verify(keeper.stack !== null)
            tryCompare(keeper.stack, "busy", false)
            menu = keeper.stack.currentItem
            view = findChild(menu, "mainSettingListView")
            verify(view !== null)
            // The rows are all made in the frames after the menu's first.
            tryVerify(function () { return view.itemAtIndex(view.count - 1) !== null })
        }

        // The row of `idd`, scrolled into view.
        function rowOf(idd) {
            var model = menu.settingsModel
            for (var i = 0; i < model.count; ++i) {
                if (model.get(i).idd === idd) {
                    view.positionViewAtIndex(i, ListView.Contain)
                    var row = view.itemAtIndex(i)
                    verify(row !== null)
                    return row
                }
            }
            fail("no row " + idd)
        }

        function clickRow(idd) {
            var row = rowOf(idd)
            mouseClick(row.rowMouseArea, 10 * AppStyle.pixelScale, row.height / 2)
            tryCompare(keeper.stack, "busy", false)
            return row
        }

        // Picks row `index` of the row's combo as a user does.
        function choose(row, index) {
            var combo = row.itemCombo
            verify(combo.enabled)
            mouseClick(combo)
            tryCompare(combo.popup, "opened", true)
            var list = combo.popup.contentItem
            list.positionViewAtIndex(index, ListView.Contain)
            tryVerify(function () { return list.itemAtIndex(index) !== null })
            mouseClick(list.itemAtIndex(index))
            tryCompare(combo.popup, "visible", false)
            compare(combo.currentIndex, index)
        }

        function flags() {
            var dash = DevSettings.dash
            return { common: dash.commonSettingsHasChanges, sensors: dash.sensorsHasChanges,
                     any: dash.hasChanges }
        }

        // A settings-image record byte as stored (and exported).
        function storedImage() {
            var image = new Uint8Array(harness.storedValue("allSettingsData"))
            compare(image.length, 28876)
            return image
        }

        function sensorOf(id) {
            return DevSettings.dash.sensors[id]
        }

        // ---- building ---------------------------------------------------

        function test_rebuildWritesNothing_data() {
            return [
                { tag: "defaults", isRu: 1, ecu: 0, baud: 2, egt: 0, gps: false, canEnabled: true },
                { tag: "english, an ecu, two egt sensors, gps on", isRu: 0, ecu: 5, baud: -1, egt: 2, gps: true,
                  canEnabled: true },
                { tag: "a CAN 1 speed of no row", isRu: 1, ecu: 3, baud: 7, egt: 8, gps: false, canEnabled: false }
            ]
        }
        function test_rebuildWritesNothing(data) {
            var S = OkiroEnums
            var common = DevSettings.dash.commonSettings
            // The model takes these values as when an image arrived.
            common.isRu = data.isRu
            common.currEcuProtocol = data.ecu
            common.can1BaudId = data.baud
            common.egt2canSensorsCount = data.egt
            var source = data.gps ? S.InputSourceGpsModule : S.InputSourceNo
            for (var id of [S.GPS_Speed_index, S.GSensorX_index, S.GSensorY_index])
                sensorOf(id).inputDataSource = source
            DevSettings.dash.hasChanges = false
            oKiroKernel.newConfigDownloadedFromOkiro()

            compare(flags(), { common: false, sensors: false, any: false })
            var language = rowOf(S.Settings_Language).itemCombo
            compare([language.currentIndex, language.enabled], [data.isRu !== 0 ? 0 : 1, true])
            var ecuRow = rowOf(S.Settings_Ecu)
            compare([ecuRow.itemCombo.currentIndex, ecuRow.itemCombo.enabled], [data.ecu, true])
            compare(ecuRow.itemCombo.count, 22)
            compare(ecuRow.listIcon.scale, data.ecu !== 0 ? 1 : 0)
            var can = rowOf(S.Settings_CanBus).itemCombo
            compare(can.enabled, data.canEnabled)
            if (data.canEnabled)
                compare(menu.canSpeedModel.get(can.currentIndex).baudId, data.baud)
            var egt = rowOf(S.Settings_ModuleEGT).itemCombo
            compare([egt.currentIndex, egt.enabled], [data.egt, true])
            var gpsRow = rowOf(S.Settings_ModuleGPS)
            compare([gpsRow.itemCheckBox.checked, gpsRow.itemCheckBox.enabled], [data.gps, true])
            compare(gpsRow.listIcon.scale, data.gps ? 1 : 0)
            // The combos keep their margin by whether an ECU is chosen.
            compare(language.anchors.rightMargin, (data.ecu !== 0 ? 1.7 : 1.18) * AppStyle.basicRowHeight)
            compare(flags(), { common: false, sensors: false, any: false })
            compare(oKiro.callsOf("openDialog").length, 0)
        }

        function test_ecuListFromTheKernel() {
            var ecus = oKiroKernel.ecuList_oKiro
            compare(menu.ecuModel.count, 22)
            for (var i = 0; i < ecus.length; ++i)
                compare(menu.ecuModel.get(ecus[i].idd).text, ecus[i].name)
            compare(menu.ecuModel.get(0).text, "Не выбрано")
            compare(menu.ecuModel.get(21).text, "GEMS CAN")
        }

        // The lists the combos show, found by the menu's names for them, as
        // the user reads them; a row without a setting of its own has no
        // combo.
        function test_comboLists_data() {
            var S = OkiroEnums
            return [
                { tag: "language", name: "languageModel", idd: S.Settings_Language, texts: ["Русский", "English"] },
                { tag: "ECU", name: "ecuModel", idd: S.Settings_Ecu, texts: null },
                { tag: "CAN 1 speed", name: "canSpeedModel", idd: S.Settings_CanBus,
                  texts: ["CAN 1: Не используется", "CAN 1: 125 kbps", "CAN 1: 250 kbps", "CAN 1: 500 kbps",
                          "CAN 1: 1 Mbit/s"] },
                { tag: "EGT module", name: "egtModel", idd: S.Settings_ModuleEGT,
                  texts: ["нет", "1 датчик", "2 датчика", "3 датчика", "4 датчика", "5 датчиков", "6 датчиков",
                          "7 датчиков", "8 датчиков"] },
                { tag: "a row without a combo", name: "", idd: S.Settings_Warnings, texts: [] }
            ]
        }
        function test_comboLists(data) {
            var combo = rowOf(data.idd).itemCombo
            if (data.name === "") {
                compare(combo, null)
                return
            }
            var model = findChild(menu, data.name)
            verify(model !== null, data.name)
            verify(combo.model === model, data.name + " is the row's list")
            var texts = []
            for (var i = 0; i < combo.count; ++i)
                texts.push(combo.textAt(i))
            compare(texts, data.texts !== null ? data.texts
                                               : oKiroKernel.ecuList_oKiro.map(function (ecu) { return ecu.name }))
        }

        // ---- language ---------------------------------------------------

        function test_language() {
            var S = OkiroEnums
            var row = rowOf(S.Settings_Language)
            compare(row.itemCombo.currentIndex, 0)
            var battery = sensorOf(S.BatteryVolts_index)
            var russian = battery.sensorName
            choose(row, 1)
            compare(DevSettings.dash.commonSettings.isRu, 0)
            compare(flags(), { common: true, sensors: false, any: true })
            verify(battery.sensorName !== russian)
            choose(row, 0)
            compare(DevSettings.dash.commonSettings.isRu, 1)
            compare(battery.sensorName, russian)
        }

        // ---- ECU --------------------------------------------------------

        // Oil temperature from the ECU under protocols 5 and 7, water
        // temperature under 5 only, fuel level from an analog input.
        function feedFromEcu() {
            var S = OkiroEnums
            DevSettings.dash.setCurrEcu(5)
            var oil = sensorOf(S.OilTemp_index)
            oil.ecuProtocolsSupport = [5, 7]
            oil.inputDataSource = S.InputSourceEcu
            oil.config = oil.config | 1
            var water = sensorOf(S.WaterTemp_index)
            water.ecuProtocolsSupport = [5]
            water.inputDataSource = S.InputSourceEcu
            water.inputSourceIndex = 3
            water.config = water.config | 1
            var fuel = sensorOf(S.FuelLevel_index)
            fuel.inputDataSource = S.InputSourceAnalog
            fuel.config = fuel.config | 1
            oKiroKernel.applyNewOkiroSettings()
            compare(flags().any, false)
            oKiroKernel.newConfigDownloadedFromOkiro()
        }

        function test_ecuChangeDropsUndeliveredSources() {
            var S = OkiroEnums
            feedFromEcu()
            var row = rowOf(S.Settings_Ecu)
            compare(row.itemCombo.currentIndex, 5)
            var hint = findChild(rowOf(S.Settings_CanBus), "scaleAnimationOnHint1")
            choose(rowOf(S.Settings_Ecu), 7)
            compare(DevSettings.dash.commonSettings.currEcuProtocol, 7)
            compare(flags(), { common: true, sensors: true, any: true })
            // The CAN 1 speed row asks to be looked at.
            verify(hint.running)
            var water = sensorOf(S.WaterTemp_index)
            compare([water.inputDataSource, water.inputSourceIndex, water.config & 1], [S.InputSourceNo, 0, 0])
            compare(sensorOf(S.OilTemp_index).inputDataSource, S.InputSourceEcu)
            compare(sensorOf(S.FuelLevel_index).inputDataSource, S.InputSourceAnalog)

            mouseClick(menu.applyButtonRight)
            compare(flags().any, false)
            // The image as stored and exported: each sensor record is 60
            // bytes from 2040, its configuration word at 2, its source at 29.
            var image = storedImage()
            var record = function (id) { return 2040 + 60 * id }
            compare(image[record(S.WaterTemp_index) + 29], 0)
            compare(image[record(S.WaterTemp_index) + 2] & 1, 0)
            compare(image[record(S.OilTemp_index) + 29], S.InputSourceEcu)
            compare(image[record(S.OilTemp_index) + 2] & 1, 1)
            compare(image[record(S.FuelLevel_index) + 29], S.InputSourceAnalog)
            var folder = harness.makeFolder("ecu export")
            oKiroKernel.exportFile(folder + "/dash.okiro7", S.Device_oKiro7, S.Settings_FileType)
            compare(harness.fileNames(folder), ["dash.okiro7"])
        }

        function test_ecuArrowAndRowClick_data() {
            return [
                { tag: "an ecu chosen", from: 0, to: 9, shows: true, page: "listOfSensorsByInputSource" },
                { tag: "none chosen", from: 9, to: 0, shows: false, page: "" }
            ]
        }
        function test_ecuArrowAndRowClick(data) {
            var S = OkiroEnums
            DevSettings.dash.setCurrEcu(data.from)
            DevSettings.dash.hasChanges = false
            oKiroKernel.newConfigDownloadedFromOkiro()
            var row = rowOf(S.Settings_Ecu)
            var hint = findChild(rowOf(S.Settings_CanBus), "scaleAnimationOnHint1")
            choose(row, data.to)
            verify(hint.running)
            var grow = row.scaleAnimationOnShow
            var shrink = row.scaleAnimationOnHide
            compare([grow.running, shrink.running], [data.shows, !data.shows])
            compare([grow.duration, grow.easing.type], [1000, Easing.OutCubic])
            compare([shrink.duration, shrink.easing.type, shrink.easing.amplitude], [1500, Easing.InElastic, 2])
            var running = data.shows ? grow : shrink
            running.complete()
            compare(row.listIcon.scale, data.shows ? 1 : 0)
            clickRow(S.Settings_Ecu)
            compare(keeper.stack.depth, data.page ? 2 : 1)
            if (data.page) {
                compare(keeper.stack.currentItem.pageName, data.page)
                compare(keeper.stack.currentItem.setEcu, true)
            }
        }

        // ---- CAN 1 speed ------------------------------------------------

        function test_canSpeed_data() {
            return [
                { tag: "not used", index: 0, baud: -1 },
                { tag: "125 kbps", index: 1, baud: 0 },
                { tag: "250 kbps", index: 2, baud: 1 },
                { tag: "1 Mbit/s", index: 4, baud: 3 }
            ]
        }
        function test_canSpeed(data) {
            var row = rowOf(OkiroEnums.Settings_CanBus)
            compare(menu.canSpeedModel.get(data.index).text.indexOf("CAN 1: "), 0)
            if (row.itemCombo.currentIndex === data.index)
                choose(row, (data.index + 1) % 5)
            choose(row, data.index)
            compare(DevSettings.dash.commonSettings.can1BaudId, data.baud)
            compare(flags(), { common: true, sensors: false, any: true })
        }

        // ---- EGT module -------------------------------------------------

        function test_egt_data() {
            var S = OkiroEnums
            var egt = S.InputSourceEgtModule
            var analog = S.InputSourceAnalog
            var no = S.InputSourceNo
            return [
                { tag: "0 after the module", n: 0, prior: egt, first: no, second: no, sensors: true },
                { tag: "1 after the module", n: 1, prior: egt, first: egt, second: no, sensors: true },
                { tag: "2 after the module", n: 2, prior: egt, first: egt, second: egt, sensors: false },
                { tag: "0 after analog", n: 0, prior: analog, first: analog, second: analog, sensors: false },
                { tag: "1 after analog", n: 1, prior: analog, first: egt, second: analog, sensors: true },
                { tag: "2 after analog", n: 2, prior: analog, first: egt, second: egt, sensors: true }
            ]
        }
        function test_egt(data) {
            var S = OkiroEnums
            var first = sensorOf(S.ExhaustTemp_index)
            var second = sensorOf(S.ExhaustTemp2_index)
            first.inputDataSource = data.prior
            second.inputDataSource = data.prior
            first.inputSourceIndex = 4
            second.inputSourceIndex = 5
            // A count other than the one chosen, so that the choice is a change.
            DevSettings.dash.commonSettings.egt2canSensorsCount = data.n === 5 ? 6 : 5
            DevSettings.dash.hasChanges = false
            oKiroKernel.newConfigDownloadedFromOkiro()
            compare(flags().any, false)

            choose(rowOf(S.Settings_ModuleEGT), data.n)
            compare([first.inputDataSource, second.inputDataSource], [data.first, data.second])
            compare([first.inputSourceIndex, second.inputSourceIndex], [4, 5])
            compare(DevSettings.dash.commonSettings.egt2canSensorsCount, data.n)
            compare(flags(), { common: true, sensors: data.sensors, any: true })
        }

        // ---- GPS module -------------------------------------------------

        function setGpsSources(sources) {
            var S = OkiroEnums
            var ids = [S.GPS_Speed_index, S.GSensorX_index, S.GSensorY_index]
            for (var i = 0; i < ids.length; ++i)
                sensorOf(ids[i]).inputDataSource = sources[i]
            DevSettings.dash.hasChanges = false
            oKiroKernel.newConfigDownloadedFromOkiro()
        }

        function gpsSources() {
            var S = OkiroEnums
            return [sensorOf(S.GPS_Speed_index).inputDataSource, sensorOf(S.GSensorX_index).inputDataSource,
                    sensorOf(S.GSensorY_index).inputDataSource]
        }

        function hintCalls() {
            return oKiro.callsOf("openDialog").filter(function (args) {
                return args[0] === "qrc:/OKIRO/qml/myComponents/HintDialog.qml"
            })
        }

        function test_gpsSwitchShownOnlyWhenAllThreeDeliver_data() {
            var S = OkiroEnums
            var gps = S.InputSourceGpsModule
            return [
                { tag: "all three", sources: [gps, gps, gps], on: true },
                { tag: "other sources", sources: [S.InputSourceCustomCan, S.InputSourceCustomCan, gps], on: true },
                { tag: "one without", sources: [gps, S.InputSourceNo, gps], on: false }
            ]
        }
        function test_gpsSwitchShownOnlyWhenAllThreeDeliver(data) {
            setGpsSources(data.sources)
            var row = rowOf(OkiroEnums.Settings_ModuleGPS)
            compare(row.itemCheckBox.checked, data.on)
            compare(flags().any, false)
        }

        function test_gpsOnOpensTheHintThenThePage() {
            var S = OkiroEnums
            setGpsSources([S.InputSourceNo, S.InputSourceAnalog, S.InputSourceNo])
            var row = rowOf(S.Settings_ModuleGPS)
            mouseClick(row.itemCheckBox)
            compare(row.itemCheckBox.checked, true)
            compare(gpsSources(), [S.InputSourceGpsModule, S.InputSourceGpsModule, S.InputSourceGpsModule])
            compare(flags(), { common: false, sensors: true, any: true })
            verify(row.scaleAnimationOnShow.running)
            compare(hintCalls().length, 0)

            // The arrow has grown: the pictures open.
            row.scaleAnimationOnShow.complete()
            compare(hintCalls(), [["qrc:/OKIRO/qml/myComponents/HintDialog.qml",
                                   { hintsCount: 3, currIndex: 1, hintsExt: ".png",
                                     hintsPath: "qrc:/OKIRO/images/hints/gps_hints/gps_hint_" }]])
            var hint = findChild(oKiro, "popup")
            verify(hint !== null)
            tryCompare(hint, "opened", true)
            var image = findChild(hint, "hintImage")
            compare(image.status, Image.Ready)
            var ok = findChild(hint.contentItem, "okBtn")
            mouseClick(ok)
            compare(String(image.source), "qrc:/OKIRO/images/hints/gps_hints/gps_hint_2.png")
            compare(image.status, Image.Ready)
            mouseClick(ok)
            compare(image.status, Image.Ready)
            compare(keeper.stack.depth, 1)
            mouseClick(ok)
            tryCompare(keeper.stack, "depth", 2)
            compare(keeper.stack.currentItem.pageName, "gpsModuleSettings")
        }

        // By keys alone: the switch turned on by Space, its hints open
        // with the keyboard on their forward button, Return pages through
        // them, and the last leads on to the page, which takes the keyboard;
        // Escape there comes back to the switch.
        function test_gpsOnByKeys() {
            var S = OkiroEnums
            setGpsSources([S.InputSourceNo, S.InputSourceAnalog, S.InputSourceNo])
            var row = rowOf(S.Settings_ModuleGPS)
            verify(oKiro.tabTo(testCase, row.itemCheckBox))
            keyClick(Qt.Key_Space)
            compare(row.itemCheckBox.checked, true)
            row.scaleAnimationOnShow.complete()
            var hint = findChild(oKiro, "popup")
            verify(hint !== null)
            tryCompare(hint, "opened", true)
            var ok = findChild(hint.contentItem, "okBtn")
            for (var shown = 1; shown <= 3; ++shown) {
                tryVerify(function () { return oKiro.marks(ok) }, 5000, "the forward button of hint " + shown)
                keyClick(Qt.Key_Return)
            }
            tryCompare(keeper.stack, "depth", 2)
            var page = keeper.stack.currentItem
            compare(page.pageName, "gpsModuleSettings")
            tryCompare(page, "opacity", 1)
            verify(page.activeFocus, "the page has the keyboard")
            keyClick(Qt.Key_Escape)
            tryCompare(keeper.stack, "depth", 1)
            tryVerify(function () { return oKiro.marks(row.itemCheckBox) }, 5000)
        }

        function test_gpsRowClickWhileTheArrowGrows() {
            var S = OkiroEnums
            setGpsSources([S.InputSourceNo, S.InputSourceNo, S.InputSourceNo])
            var row = rowOf(S.Settings_ModuleGPS)
            mouseClick(row.itemCheckBox)
            verify(row.scaleAnimationOnShow.running)
            clickRow(S.Settings_ModuleGPS)
            compare(row.scaleAnimationOnShow.running, false)
            compare(hintCalls().length, 1)
            compare(keeper.stack.depth, 1)
            // Closing the pictures otherwise opens nothing.
            var hint = findChild(oKiro, "popup")
            tryCompare(hint, "opened", true)
            keyClick(Qt.Key_Escape)
            tryVerify(function () { return findChild(oKiro, "popup") === null })
            compare(keeper.stack.depth, 1)
            // Once grown, a click opens the page at once.
            clickRow(S.Settings_ModuleGPS)
            compare(hintCalls().length, 1)
            compare(keeper.stack.depth, 2)
        }

        function test_gpsOnAndOffAgainOpensNoHint() {
            var S = OkiroEnums
            setGpsSources([S.InputSourceGpsModule, S.InputSourceCustomCan, S.InputSourceGpsModule])
            var row = rowOf(S.Settings_ModuleGPS)
            compare(row.itemCheckBox.checked, true)
            mouseClick(row.itemCheckBox)
            // Off clears all three, whatever fed them.
            compare(gpsSources(), [S.InputSourceNo, S.InputSourceNo, S.InputSourceNo])
            compare(flags(), { common: false, sensors: true, any: true })
            verify(row.scaleAnimationOnHide.running)
            mouseClick(row.itemCheckBox)
            verify(row.scaleAnimationOnShow.running)
            compare(row.scaleAnimationOnHide.running, false)
            mouseClick(row.itemCheckBox)
            compare(row.scaleAnimationOnShow.running, false)
            row.scaleAnimationOnHide.complete()
            compare(hintCalls().length, 0)
            // Off: a click on the row opens nothing.
            clickRow(S.Settings_ModuleGPS)
            compare(keeper.stack.depth, 1)
        }

        // ---- reset ------------------------------------------------------

        function resetQuestion() {
            clickRow(OkiroEnums.Settings_RESET)
            var question = oKiro.lastDialog
            verify(question !== null)
            compare(question.dialogTitle, "Внимание")
            compare(question.dialogText, "Вы действительно хотите сбросить настройки oKiro?")
            compare(question.isCancelBtnVisible, true)
            compare(question.acceptBtnText, "Ок")
            return question
        }

        // Answers a message pop-up with its button `name` ("okBtn",
        // "cancelBtn") as a user does.
        function answer(popup, name) {
            tryCompare(popup, "opened", true)
            var button = findChild(popup.background, name) || findChild(popup.contentItem, name)
            verify(button !== null, name)
            mouseClick(button)
            tryVerify(function () { return oKiro.lastDialog === null }, 5000)
        }

        function test_resetCancelled() {
            DevSettings.dash.setIsRu(0)
            oKiroKernel.applyNewOkiroSettings()
            AppSettings.canInputMessagesIdFormatIsHexDash = [1, 0]
            answer(resetQuestion(), "cancelBtn")
            compare(DevSettings.dash.commonSettings.isRu, 0)
            compare(AppSettings.canInputMessagesIdFormatIsHexDash, [1, 0])
        }

        function test_resetOffline() {
            var S = OkiroEnums
            var common = DevSettings.dash.commonSettings
            DevSettings.dash.setIsRu(0)
            DevSettings.dash.setCurrEcu(4)
            common.egt2canSensorsCount = 3
            oKiroKernel.applyNewOkiroSettings()
            oKiroKernel.newConfigDownloadedFromOkiro()
            compare(rowOf(S.Settings_Language).itemCombo.currentIndex, 1)
            AppSettings.canInputMessagesIdFormatIsHexDash = [1, 1, 0]
            AppSettings.canOutputMessagesIdFormatIsHexDash = [0, 1]
            // The lists are emptied before the kernel resets.
            var listsAtReset = null
            var note = function () {
                if (listsAtReset === null)
                    listsAtReset = [AppSettings.canInputMessagesIdFormatIsHexDash.length,
                                    AppSettings.canOutputMessagesIdFormatIsHexDash.length]
            }
            oKiroKernel.configChangedSignal.connect(note)
            answer(resetQuestion(), "okBtn")
            oKiroKernel.configChangedSignal.disconnect(note)
            compare(listsAtReset, [0, 0])
            compare([common.isRu, common.currEcuProtocol, common.egt2canSensorsCount],
                    [defaults.isRu, defaults.ecu, defaults.egt])
            compare(oKiroKernel.curSkinMode, defaults.mode)
            // The rows show the defaults, and nothing is pending.
            compare(rowOf(S.Settings_Language).itemCombo.currentIndex, defaults.isRu !== 0 ? 0 : 1)
            compare(rowOf(S.Settings_Ecu).itemCombo.currentIndex, defaults.ecu)
            compare(rowOf(S.Settings_ModuleEGT).itemCombo.currentIndex, defaults.egt)
            compare(flags().any, false)
        }

        function connectDash() {
            dash = harness.startDevice("dash")
            verify(dash !== null)
            verify(dash.takeImageOf(oKiroKernel))
            verify(harness.redial(oKiroKernel))
            tryCompare(oKiroKernel, "oKiroStatus", 1, 10000)
            tryVerify(function () {
                return dash.receivedCount(OkiroEnums.CommandMessage, OkiroEnums.CheckSettingsSync) > 0
            }, 10000, "the sync check of the connection")
            verify(oKiro.settleLink(testCase, dash), "the connection's exchanges went on")
            dash.clearReceived()
        }

        function indexOfReceived(action, type) {
            var received = dash.received
            for (var i = 0; i < received.length; ++i) {
                if (received[i].action === action && received[i].type === type)
                    return i
            }
            return -1
        }

        function test_resetOnlineSendsTheEditedSectionThenTheMode_data() {
            return [
                { tag: "a pending common-settings edit", edit: true },
                { tag: "no pending edit", edit: false }
            ]
        }
        function test_resetOnlineSendsTheEditedSectionThenTheMode(data) {
            var S = OkiroEnums
            // The dash shows another mode than the default one.
            oKiroKernel.curSkinMode = (defaults.mode + 1) % 3
            connectDash()
            if (data.edit) {
                DevSettings.dash.commonSettings.egt2canSensorsCount = 4
                DevSettings.dash.commonSettingsHasChanges = true
            }
            answer(resetQuestion(), "okBtn")
            compare(oKiroKernel.curSkinMode, defaults.mode)
            tryVerify(function () {
                return dash.receivedCount(S.CommandMessage, S.ChangeScreen, defaults.mode) === 1
            }, 10000, "the screen mode")
            var common = indexOfReceived(S.FlashData, S.CommonSettingsData)
            var screen = indexOfReceived(S.CommandMessage, S.ChangeScreen)
            if (data.edit) {
                verify(common >= 0 && common < screen, "common settings at " + common + ", mode at " + screen)
                // Sent with the default content.
                compare(DevSettings.dash.commonSettings.egt2canSensorsCount, defaults.egt)
            } else {
                compare(common, -1)
            }
            compare(indexOfReceived(S.FlashData, S.AllData), -1)
            compare(flags().any, false)
        }

        // ---- settings files ---------------------------------------------

        function test_fileRows_data() {
            return [
                { tag: "import", idd: OkiroEnums.Settings_ImportFile, isImport: true },
                { tag: "export", idd: OkiroEnums.Settings_ExportFile, isImport: false }
            ]
        }
        function test_fileRows(data) {
            clickRow(data.idd)
            compare(oKiro.callsOf("showFileDialog"),
                    [[OkiroEnums.Device_oKiro7, OkiroEnums.Settings_FileType, data.isImport, ""]])
            compare(oKiro.lastDialog, null)
        }

        // ---- logo -------------------------------------------------------

        function logoButton(name) {
            var button = findChild(rowOf(OkiroEnums.Settings_Logo), name)
            verify(button !== null, name)
            return button
        }

        function test_logoButtons() {
            var row = rowOf(OkiroEnums.Settings_Logo)
            var load = logoButton("logoLoadButton")
            var remove = logoButton("logoRemoveButton")
            var info = logoButton("logoInfoButton")
            compare([load.text, load.color, String(load.icon.source), load.buttonIcon.rotation],
                    ["Загрузить", "#2385b2", "qrc:/OKIRO/images/icons/export_white.svg", 180])
            compare([remove.text, remove.color, String(remove.icon.source)],
                    ["Удалить", "#E24147", "qrc:/OKIRO/images/icons/delete.svg"])
            compare([info.text, info.color, String(info.icon.source)],
                    ["", "#333", "qrc:/OKIRO/images/icons/information.svg"])
            compare(remove.x - (load.x + load.width), 10 * AppStyle.pixelScale)
            for (var button of [load, remove, info])
                compare(button.y + button.height / 2, row.extraButtonsRow.height / 2)
            // Inside the row, after the caption.
            verify(load.mapToItem(row, 0, 0).x > row.itemTitle.x + row.itemTitle.contentWidth)
            verify(info.mapToItem(row, 0, 0).x + info.width <= row.width)
        }

        function test_logoRefusedUnlessOnline_data() {
            return [
                { tag: "load", name: "logoLoadButton" },
                { tag: "remove", name: "logoRemoveButton" }
            ]
        }
        function test_logoRefusedUnlessOnline(data) {
            compare(oKiroKernel.oKiroStatus, 0)
            mouseClick(logoButton(data.name))
            var notice = oKiro.lastDialog
            verify(notice !== null)
            compare([notice.dialogTitle, notice.dialogText, notice.isCancelBtnVisible],
                    ["Внимание", "Нужно быть подключенным к oKiro", false])
            compare(oKiro.callsOf("showFileDialog").length, 0)
        }

        // Offline, by the keyboard at each window size: the logo buttons'
        // messages, each with one button, close on the press of Space, and
        // the button that opened one has the focus and the mark back.
        function test_logoMessagesByKeys_data() {
            var rows = []
            ;[[900, 562], [672, 420], [560, 350]].forEach(function (size) {
                ;[["load", "logoLoadButton"], ["remove", "logoRemoveButton"],
                  ["rules", "logoInfoButton"]].forEach(function (button) {
                    rows.push({ tag: button[0] + ", " + size[0] + "x" + size[1], name: button[1],
                                width: size[0], height: size[1] })
                })
            })
            return rows
        }
        function test_logoMessagesByKeys(data) {
            oKiro.setUp(data.width, data.height, false)
            tryCompare(oKiro, "sizeApplied", true)
            // (The list may make its rows anew as Tab scrolls it.)
            for (var n = 0; n < 100 && oKiro.Window.activeFocusItem.objectName !== data.name; ++n)
                keyClick(Qt.Key_Tab)
            var button = oKiro.Window.activeFocusItem
            compare(button.objectName, data.name, "Tab reaches " + data.name)
            // A message pop-up, or the rules in a message frame (disabled as
            // it fades out).
            var shown = function () {
                var rules = findChild(oKiro, "infoDialog")
                return (oKiro.lastDialog !== null && oKiro.lastDialog.visible) || (rules !== null && rules.enabled)
            }
            keyClick(Qt.Key_Space)
            tryVerify(shown, 5000, "the message opens")
            harness.sendKey({ type: "press", key: Qt.Key_Space, text: " " })
            verify(!shown(), "Space closes the message on its press")
            harness.sendKey({ type: "release", key: Qt.Key_Space, text: " " })
            tryVerify(function () { return oKiro.marks(button) }, 5000, data.name + " is marked")
            compare(oKiro.callsOf("showFileDialog").length, 0)
        }

        function test_logoOnline() {
            var S = OkiroEnums
            connectDash()
            mouseClick(logoButton("logoLoadButton"))
            compare(oKiro.callsOf("showFileDialog"), [[S.Device_oKiro7, S.UserLogoSvg_FileType, true, ""]])
            compare(oKiro.lastDialog, null)

            // Removal asks first; "Отмена" sends nothing.
            mouseClick(logoButton("logoRemoveButton"))
            var question = oKiro.lastDialog
            compare([question.dialogTitle, question.dialogText, question.isCancelBtnVisible],
                    ["Внимание", "Вы действительно хотите удалить заставку?", true])
            answer(question, "cancelBtn")
            wait(500)
            compare(dash.receivedCount(S.CommandMessage, S.RemoveUserLogo), 0)
            mouseClick(logoButton("logoRemoveButton"))
            answer(oKiro.lastDialog, "okBtn")
            tryVerify(function () { return dash.receivedCount(S.CommandMessage, S.RemoveUserLogo, 0) === 1 }, 10000)
        }

        function test_logoRules() {
            mouseClick(logoButton("logoInfoButton"))
            var calls = oKiro.callsOf("openDialog")
            compare(calls.length, 1)
            compare(calls[0][0], "qrc:/OKIRO/qml/dialogs/InfoDialog.qml")
            compare(calls[0][1], {
                infoMessageText: "Допустимы файлы формата SVG,\nразмером не более 30 кБайт\n\n"
                                 + "изображение автоматически\n выставляется в центр экрана\n\n"
                                 + "размер экрана 1024 x 600 пикселей\n(в старых моделях 1280 x 800)",
                busyTimeout: 20000,
                ignoreHideBusy: true
            })
            var info = findChild(oKiro, "infoDialog")
            verify(info !== null)
            // The end of a busy state does not close it.
            oKiroKernel.hideBusy()
            wait(300)
            verify(findChild(oKiro, "infoDialog") !== null)
            info.destroy()
        }

        // ---- pictures ---------------------------------------------------

        function test_pictures_data() {
            return [
                { tag: "desktop", width: 1280, height: 800, mobile: false, name: "settings-menu-inline-desktop" },
                { tag: "phone", width: 2340, height: 1080, mobile: true, name: "settings-menu-inline-phone" }
            ]
        }
        function test_pictures(data) {
            var S = OkiroEnums
            keeper.stack.destroy()
            wait(0)
            oKiro.setUp(data.width, data.height, data.mobile)
            tryCompare(oKiro, "sizeApplied", true)
            DevSettings.dash.setCurrEcu(3)
            DevSettings.dash.commonSettings.egt2canSensorsCount = 2
            setGpsSources([S.InputSourceGpsModule, S.InputSourceGpsModule, S.InputSourceGpsModule])
            openMenu()
            wait(700)
            view.positionViewAtIndex(4, ListView.Beginning)
            oKiro.saveGrab(testCase, data.name)
            view.positionViewAtEnd()
            wait(100)
            oKiro.saveGrab(testCase, data.name + "-end")
        }
    }
}
