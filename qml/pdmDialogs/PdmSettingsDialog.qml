import QtQuick 2.15
import QtQuick.Controls.Basic 2.15
import OKIRO 1.0

// The module's settings menu, the first page of the settings stack while the
// module is selected. Its sixteen rows open the module's other pages, open
// the master switch's condition, hold the CAN speed, the ECU protocol and the
// outputs' PWM frequency, set the settings password, and reset, import and
// export the module's settings. Every module page edits the same model, and
// this is where those edits are applied: the header's apply button shows
// while the model holds unapplied edits, and leaving the menu with edits asks
// whether to apply or to drop them.
BasicDialog {
    id: pdmSettingsDialog
    objectName: "pdmSettingsDialog"

    readonly property real rowHeight: 0.9 * AppStyle.basicRowHeight
    readonly property string conditionEditorUrl: "qrc:/OKIRO/qml/logicDialogs/InternalFunctionSettingsDialog.qml"

    // The password row's title. The kernel sets the password flag without
    // telling the model's listeners, so it is read again on the kernel's own
    // word as well as on every change of the general settings.
    property string passwordTitle: ""

    property alias pdmSettingsModel: pdmSettingsModel
    property alias canBusModel: canBusModel
    property alias ecuModel: ecuModel

    fullScreen: true
    customBackButtonFunction: true
    headerIcon: "qrc:/OKIRO/images/icons/settings/settings_white.svg"
    dialogTitle.text: "Настройки PDM"

    applyButtonRight.visible: DevSettings.pdm.hasChanges
    applyButtonRight.onClicked: oKiroKernel.applyNewPdmSettings()

    // Back on top of the stack: the frame counts the module's operations.
    StackView.onActivated: isPdmSettingsOnScreen = true

    function readPasswordTitle() {
        passwordTitle = DevSettings.pdm.other.isPasswordProtectionSet ? "Парольная защита настроек уже установлена"
                                                                      : "Установить парольную защиту настроек"
    }

    // Fills the rows anew; each row reads the model as it is made.
    function newConfigDownloadedFromDevice() {
        var S = OkiroEnums
        var rows = [
            ["Текущее состояние", "settings/speed.svg", S.PdmSettings_CurrentState],
            ["Входы", "inputs.svg", S.PdmSettings_Inputs],
            ["Выходы", "outputs.svg", S.PdmSettings_Outputs],
            ["Кейпад", "keypad.svg", S.PdmSettings_Keypad],
            ["Размыкатель   ->", "settings48.svg", S.PdmSettings_MasterSwitch],
            ["Глобальные функции и счетчики", "file_binary.svg", S.PdmSettings_GlobalFunctions],
            ["Can связь, скорость   ->", "settings/ecu.svg", S.PdmSettings_Ecu],
            ["Can прием  ->", "settings48.svg", S.PdmSettings_CanInput],
            ["Can передача", "settings48.svg", S.PdmSettings_CanOutput],
            ["Частота PWM выходов", "settings/meandr.svg", S.PdmSettings_Pwm],
            ["WIFI", "settings/wifi.svg", S.PdmSettings_Wifi],
            ["Обновление прошивки PDM", "settings/cloud.svg", S.PdmSettings_Update],
            ["", "file_binary.svg", S.PdmSettings_Password],
            ["Сбросить настройки PDM", "settings48.svg", S.PdmSettings_ResetSettings],
            ["Загрузить настройки PDM из файла", "import.svg", S.PdmSettings_LoadSettingsFromFile],
            ["Сохранить настройки PDM в файл", "export.svg", S.PdmSettings_SaveSettingToFile]
        ]
        pdmSettingsModel.clear()
        for (var i = 0; i < rows.length; ++i)
            pdmSettingsModel.append({ title: rows[i][0], imgSrc: "qrc:/OKIRO/images/icons/" + rows[i][1], idd: rows[i][2] })
    }

    // The frame's back button and the Escape and Back keys.
    function customBackButtonAction() {
        if (!DevSettings.pdm.hasChanges) {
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
                oKiroKernel.applyNewPdmSettings()
                pdmSettingsDialog.destroyBasicDialog()
            },
            canceled: function () {
                DevSettings.pdm.reloadFromStruct()
                pdmSettingsDialog.destroyBasicDialog()
            }
        })
    }

    // The master switch counts as assigned only with its bit set and an id
    // of the module's pool: an id past the pool names no condition.
    function masterSwitchAssigned() {
        var other = DevSettings.pdm.other
        return ((other.pdmOtherSettingConfigBits >> OkiroEnums.PdmOtherSettingsConfigBits_isMasterShutdownFunctionEnabled) & 1) === 1
               && other.masterShutdownFunctionId < MyDefines.max_PDM_FUNCTIONS_COUNT
    }

    function openMasterSwitchEditor() {
        var assigned = masterSwitchAssigned()
        openDialog(conditionEditorUrl, {
                       thisFunctionId: assigned ? DevSettings.pdm.other.masterShutdownFunctionId : 0,
                       functionParent: OkiroEnums.FunctionParent_PdmMasterShutdown,
                       isAddNew: !assigned
                   })
    }

    // Back to the module's defaults, sent to a connected module as such;
    // every open page then reloads, this one too.
    function askReset() {
        createDialog({
            dialogTitle: "Внимание",
            dialogText: "Вы действительно хотите сбросить настройки PDM?",
            isCancelBtnVisible: true
        }, function () {
            AppSettings.canInputMessagesIdFormatIsHex = []
            AppSettings.canOutputMessagesIdFormatIsHex = []
            oKiroKernel.loadDefaultPdmSettings(true)
            oKiroKernel.newConfigDownloadedFromOkiro()
        })
    }

    // What a click on the row of `iddd` does.
    function rowClicked(iddd) {
        var S = OkiroEnums
        var pdm = { parentDev: S.Device_oZor12 }
        switch (iddd) {
        case S.PdmSettings_CurrentState:
            if (oKiroKernel.oKiroStatus === 1)
                oKiroKernel.sendToOkiroQueue(S.CommandMessage, S.PdmStartRealTimeDataLoop, 1)
            // The live page shows no count of operations.
            isPdmSettingsOnScreen = false
            settingsStackView.push(pdmRealtimeView)
            break
        case S.PdmSettings_Inputs:
            settingsStackView.push(pdmInputsSettings)
            break
        case S.PdmSettings_Outputs:
            settingsStackView.push(pdmOutputsList)
            break
        case S.PdmSettings_Keypad:
            settingsStackView.push(keypadSettinsDialog)
            break
        case S.PdmSettings_MasterSwitch:
            openMasterSwitchEditor()
            break
        case S.PdmSettings_GlobalFunctions:
            settingsStackView.push(globalFunctionsAndCountersDialog)
            break
        case S.PdmSettings_CanOutput:
            settingsStackView.push(canOutputMessagesDialog, pdm)
            break
        case S.PdmSettings_Wifi:
            settingsStackView.push(wifiDialog, { parentDevice: S.Device_oZor12 })
            break
        case S.PdmSettings_Update:
            settingsStackView.push(updates, { parentDevice: S.Device_oZor12 })
            break
        case S.PdmSettings_Password:
            if (DevSettings.pdm.other.isPasswordProtectionSet)
                oKiroKernel.showSyncDiaglog(true)
            else
                oKiroKernel.showPdmSettingsPasswordDialog(true)
            break
        case S.PdmSettings_ResetSettings:
            askReset()
            break
        case S.PdmSettings_LoadSettingsFromFile:
            showFileDialog(S.Device_oZor12, S.Settings_FileType, true, "")
            break
        case S.PdmSettings_SaveSettingToFile:
            showFileDialog(S.Device_oZor12, S.Settings_FileType, false, "")
            break
        }
    }

    // A button of the CAN reception row.
    function pushCanInputPage(index) {
        var pages = [canInputMessagesDialog, canDigitalInputsDialog, canAnalogInputsDialog]
        settingsStackView.push(pages[index], { parentDev: OkiroEnums.Device_oZor12 })
    }

    Connections {
        target: oKiroKernel
        function onNewPdmSettingsPasswordSignal() { pdmSettingsDialog.readPasswordTitle() }
    }
    Connections {
        target: DevSettings.pdm.other
        function onSettingsChanged() { pdmSettingsDialog.readPasswordTitle() }
    }

    // The ECU list first: the ECU box reads it when its row is made.
    Component.onCompleted: {
        var ecus = oKiroKernel.ecuList_PDM
        for (var i = 0; i < ecus.length; ++i) {
            if (ecus[i])
                ecuModel.append({ text: ecus[i].name, idd: ecus[i].idd })
        }
        oKiroKernel.newConfigDownloadedFromOkiro.connect(newConfigDownloadedFromDevice)
        readPasswordTitle()
        newConfigDownloadedFromDevice()
    }
    Component.onDestruction: {
        oKiroKernel.newConfigDownloadedFromOkiro.disconnect(newConfigDownloadedFromDevice)
        isPdmSettingsOnScreen = false
    }

    ListModel {
        id: pdmSettingsModel
        objectName: "pdmSettingsModel"
    }
    ListModel {
        id: canBusModel
        objectName: "canBusModel"
        ListElement { text: "125 kbps"; value: 0 }
        ListElement { text: "250 kbps"; value: 1 }
        ListElement { text: "500 kbps"; value: 2 }
        ListElement { text: "1 Mbit"; value: 3 }
    }
    ListModel {
        id: ecuModel
        objectName: "ecuModel"
    }

    ListView {
        id: pdmSettingsListView
        objectName: "pdmSettingsListView"
        parent: pdmSettingsDialog.backgroundItem
        anchors.fill: parent
        clip: true
        model: pdmSettingsModel
        // Every row stays made, with its controls' state, while it scrolls,
        // those out of view made once the first frame is drawn.
        cacheBuffer: pdmSettingsDialog.firstFrameCacheBuffer(50 * pdmSettingsDialog.rowHeight)
        // The first frame shows the top rows; the rest follow in the frames
        // after it.
        displayMarginEnd: pdmSettingsDialog.firstFrameMarginEnd(height)
        delegate: PdmSettingsMenuRow {
            menu: pdmSettingsDialog
            iddd: idd
            caption: idd === OkiroEnums.PdmSettings_Password ? pdmSettingsDialog.passwordTitle : title
            iconSource: imgSrc
        }
    }
}
