import QtQuick 2.15
import OKIRO 1.0

// The dash settings menu, the first page of the settings stack while the
// dash is selected. Each of its 22 rows opens a dash settings page on the
// same stack, carries a setting of its own or starts an action. It is also
// where the edits made on every dash page are applied: the header's apply
// button shows while the dash model holds unapplied edits, and leaving the
// menu with edits asks whether to apply or to drop them.
BasicDialog {
    id: basicSettingsDialog
    objectName: "basicSettingsDialog"

    // The ECU row changed the ECU: the CAN 1 speed row plays its hint.
    signal ecuChanged()

    readonly property real rowHeight: 0.9 * AppStyle.basicRowHeight

    fullScreen: true
    customBackButtonFunction: true
    headerIcon: "qrc:/OKIRO/images/icons/settings/settings_white.svg"
    dialogTitle.text: "меню настроек"

    applyButtonRight.visible: DevSettings.dash.hasChanges
    applyButtonRight.onClicked: oKiroKernel.applyNewOkiroSettings()

    // Fills the rows anew; each row reads its state from the dash model as
    // it is made.
    function reloadAll() {
        var S = OkiroEnums
        var rows = [
            ["Язык", "settings/lang.svg", S.Settings_Language],
            ["Предупреждения", "settings/alert.svg", S.Settings_Warnings],
            ["Настройка данных всех показателей", "settings/custom.svg", S.Settings_SensorsInputConfig],
            ["Настройка значков индикаторов(лампы)", "settings/custom.svg", S.Settings_LampsConfig],
            ["Кейпад", "keypad.svg", S.Settings_Keypad],
            ["Связь с Ecu, CAN 1 или RS232", "settings/ecu.svg", S.Settings_Ecu],
            ["Can 1 Скорость", "canbus.svg", S.Settings_CanBus],
            ["Can 1 прием ->", "canbus.svg", S.Settings_CanInput],
            ["Can 1 передача", "canbus.svg", S.Settings_CanBus_Transmit],
            ["Встроенные функции и действия", "settings/button.svg", S.Settings_oKiroActions],
            ["Выходы для вентиляторов и прочего", "settings/fans.svg", S.Settings_Outputs],
            ["Пользовательские датчики", "settings/analog.svg", S.Settings_UserSensors],
            ["Пользовательские показатели", "settings/custom.svg", S.Settings_UserGauges],
            ["WIFI", "settings/wifi.svg", S.Settings_Wifi],
            ["Обновление прошивки oKiro", "settings/cloud.svg", S.Settings_Updates],
            ["Модуль расширения логических входов", "settings/button.svg", S.Settings_ModuleDigitalInputs],
            ["Модуль GPS, CAN 2", "settings/gps.svg", S.Settings_ModuleGPS],
            ["Модуль EGT -> CAN 1 или CAN 2", "EGT.svg", S.Settings_ModuleEGT],
            ["Сбросить настройки oKiro", "settings48.svg", S.Settings_RESET],
            ["Загрузить настройки oKiro из файла", "import.svg", S.Settings_ImportFile],
            ["Сохранить настройки oKiro в файл", "export.svg", S.Settings_ExportFile],
            ["Логотип, заставка", "settings48.svg", S.Settings_Logo]
        ]
        settingsModel.clear()
        for (var i = 0; i < rows.length; ++i)
            settingsModel.append({ title: rows[i][0], imgSrc: "qrc:/OKIRO/images/icons/" + rows[i][1], idd: rows[i][2] })
    }

    // The frame's back button and the Escape and Back keys.
    function customBackButtonAction() {
        if (!DevSettings.dash.hasChanges) {
            destroyBasicDialog()
            return
        }
        createDialog({
            dialogTitle: "Внимание",
            dialogText: "Применить изменения?",
            acceptBtnText: "Применить",
            cancelBtnText: "Нет, Удалить",
            cancelBtnColor: "#975a5a",
            isExitBtnVisible: true,
            isCancelBtnVisible: true
        }, {
            accepted: function () {
                oKiroKernel.applyNewOkiroSettings()
                basicSettingsDialog.destroyBasicDialog()
            },
            canceled: function () {
                DevSettings.dash.reloadFromStruct()
                basicSettingsDialog.destroyBasicDialog()
            }
        })
    }

    // The two rows with a badge count their visits; five visits retire it.
    function countVisit(iddd) {
        if (iddd === OkiroEnums.Settings_Keypad)
            AppSettings.okiro_keypad_new_cnt = AppSettings.okiro_keypad_new_cnt + 1
        else
            AppSettings.okiro_actions_new_cnt = AppSettings.okiro_actions_new_cnt + 1
        AppSettings.sync()
    }

    // Whether a click on the row opens something: rows that only hold a
    // box or buttons take none, nor the ECU row before an ECU is chosen or
    // the GPS row while the module is off.
    function rowActs(row) {
        var S = OkiroEnums
        switch (row.iddd) {
        case S.Settings_Ecu:
            return row.itemCombo.currentIndex > 0
        case S.Settings_ModuleGPS:
            return row.itemCheckBox.checked
        case S.Settings_Language:
        case S.Settings_CanBus:
        case S.Settings_CanInput:
        case S.Settings_ModuleEGT:
        case S.Settings_Logo:
            return false
        default:
            return true
        }
    }

    // What a click on the row does.
    function rowClicked(row) {
        var S = OkiroEnums
        var dash = { parentDev: S.Device_oKiro7 }
        switch (row.iddd) {
        case S.Settings_Warnings:
            settingsStackView.push(listOfSensorsByInputSource, { setWarnings: true })
            break
        case S.Settings_SensorsInputConfig:
            settingsStackView.push(allSensorsConfigDialog)
            break
        case S.Settings_LampsConfig:
            settingsStackView.push(lampsConfigDialog)
            break
        case S.Settings_Keypad:
            countVisit(row.iddd)
            settingsStackView.push(keypadSettinsDialog, dash)
            break
        case S.Settings_Ecu:
            if (row.itemCombo.currentIndex > 0)
                settingsStackView.push(listOfSensorsByInputSource, { setEcu: true })
            break
        case S.Settings_CanBus_Transmit:
            settingsStackView.push(canOutputMessagesDialog, dash)
            break
        case S.Settings_oKiroActions:
            countVisit(row.iddd)
            settingsStackView.push(actionsConfigDialog)
            break
        case S.Settings_Outputs:
            settingsStackView.push(outputPortConfig)
            break
        case S.Settings_UserSensors:
            settingsStackView.push(customAnalogSensors)
            break
        case S.Settings_UserGauges:
            settingsStackView.push(userCustomSensorDialog)
            break
        case S.Settings_Wifi:
            settingsStackView.push(wifiDialog)
            break
        case S.Settings_Updates:
            settingsStackView.push(updates, { parentDevice: S.Device_oKiro7 })
            break
        case S.Settings_ModuleDigitalInputs:
            settingsStackView.push(moduleDigitalInputsDialog)
            break
        case S.Settings_ModuleGPS:
            if (row.itemCheckBox.checked)
                row.openGpsModule()
            break
        case S.Settings_RESET:
            askReset()
            break
        case S.Settings_ImportFile:
            showFileDialog(S.Device_oKiro7, S.Settings_FileType, true, "")
            break
        case S.Settings_ExportFile:
            showFileDialog(S.Device_oKiro7, S.Settings_FileType, false, "")
            break
        }
    }

    function pushGpsModuleSettings() {
        settingsStackView.push(gpsModuleSettings)
    }

    // The pictures of what the GPS module adds; their last page leads on to
    // the module's settings.
    function showGpsHint() {
        var hint = openDialog("qrc:/OKIRO/qml/myComponents/HintDialog.qml", {
                                  hintsCount: 3,
                                  currIndex: 1,
                                  hintsExt: ".png",
                                  hintsPath: "qrc:/OKIRO/images/hints/gps_hints/gps_hint_"
                              })
        if (hint)
            hint.onAccepted.connect(pushGpsModuleSettings)
    }

    // Back to the default settings. The sections that held unapplied edits
    // are still flagged after the reset and go to the dash with their
    // default content; the dash is then told to show the default mode.
    function askReset() {
        createDialog({
            dialogTitle: "Внимание",
            dialogText: "Вы действительно хотите сбросить настройки oKiro?",
            isCancelBtnVisible: true
        }, function () {
            AppSettings.canInputMessagesIdFormatIsHexDash = []
            AppSettings.canOutputMessagesIdFormatIsHexDash = []
            oKiroKernel.resetOkiroSettings()
            reloadAll()
            oKiroKernel.applyNewOkiroSettings()
            if (oKiroKernel.oKiroStatus !== 0)
                oKiroKernel.sendToOkiroQueue(OkiroEnums.CommandMessage, OkiroEnums.ChangeScreen,
                                             oKiroKernel.curSkinMode)
        })
    }

    // The logo buttons act only while the dash is online (status 1).
    function dashOnline() {
        if (oKiroKernel.oKiroStatus === 1)
            return true
        createDialog({ dialogTitle: "Внимание", dialogText: "Нужно быть подключенным к oKiro" })
        return false
    }

    function loadLogo() {
        if (dashOnline())
            showFileDialog(OkiroEnums.Device_oKiro7, OkiroEnums.UserLogoSvg_FileType, true, "")
    }

    function removeLogo() {
        if (!dashOnline())
            return
        createDialog({
            dialogTitle: "Внимание",
            dialogText: "Вы действительно хотите удалить заставку?",
            isCancelBtnVisible: true
        }, function () {
            oKiroKernel.sendToOkiroQueue(OkiroEnums.CommandMessage, OkiroEnums.RemoveUserLogo, 0)
        })
    }

    function showLogoRules() {
        openDialog("qrc:/OKIRO/qml/dialogs/InfoDialog.qml", {
                       infoMessageText: "Допустимы файлы формата SVG,\nразмером не более 30 кБайт\n\n"
                                        + "изображение автоматически\n выставляется в центр экрана\n\n"
                                        + "размер экрана 1024 x 600 пикселей\n(в старых моделях 1280 x 800)",
                       busyTimeout: 20000,
                       ignoreHideBusy: true
                   })
    }

    Component.onCompleted: {
        var ecus = oKiroKernel.ecuList_oKiro
        for (var i = 0; i < ecus.length; ++i) {
            if (ecus[i])
                ecuModel.append({ text: ecus[i].name })
        }
        oKiroKernel.newConfigDownloadedFromOkiro.connect(reloadAll)
        reloadAll()
    }
    Component.onDestruction: oKiroKernel.newConfigDownloadedFromOkiro.disconnect(reloadAll)

    ListModel {
        id: settingsModel
        objectName: "settingsModel"
    }

    property alias settingsModel: settingsModel
    property alias languageModel: languageModel
    property alias ecuModel: ecuModel
    property alias canSpeedModel: canSpeedModel
    property alias egtModel: egtModel
    property alias emptyModel: emptyModel

    ListModel {
        id: languageModel
        objectName: "languageModel"
        ListElement { text: "Русский" }
        ListElement { text: "English" }
    }
    ListModel {
        id: ecuModel
        objectName: "ecuModel"
    }
    ListModel {
        id: canSpeedModel
        objectName: "canSpeedModel"
        ListElement { text: "CAN 1: Не используется"; baudId: -1 }
        ListElement { text: "CAN 1: 125 kbps"; baudId: 0 }
        ListElement { text: "CAN 1: 250 kbps"; baudId: 1 }
        ListElement { text: "CAN 1: 500 kbps"; baudId: 2 }
        ListElement { text: "CAN 1: 1 Mbit/s"; baudId: 3 }
    }
    ListModel {
        id: egtModel
        objectName: "egtModel"
        ListElement { text: "нет" }
        ListElement { text: "1 датчик" }
        ListElement { text: "2 датчика" }
        ListElement { text: "3 датчика" }
        ListElement { text: "4 датчика" }
        ListElement { text: "5 датчиков" }
        ListElement { text: "6 датчиков" }
        ListElement { text: "7 датчиков" }
        ListElement { text: "8 датчиков" }
    }
    ListModel {
        id: emptyModel
        objectName: "emptyModel"
    }

    ListView {
        id: mainSettingListView
        objectName: "mainSettingListView"
        parent: basicSettingsDialog.backgroundItem
        anchors.fill: parent
        clip: true
        model: settingsModel
        // The rows out of view are made once the first frame is drawn.
        cacheBuffer: basicSettingsDialog.firstFrameCacheBuffer(20 * basicSettingsDialog.rowHeight)
        displayMarginEnd: basicSettingsDialog.firstFrameMarginEnd(height)
        delegate: SettingsMenuRow {
            menu: basicSettingsDialog
            iddd: idd
            caption: title
            iconSource: imgSrc
        }
    }
}
