import QtQuick 2.15
import OKIRO 1.0
import "SensorSources.js" as SensorSources

// The common base of the pages that give the dash's inputs to lamps, gear
// lamps and button actions. One physical digital input of the dash feeds one
// owner only: a frequency sensor (the first four digital inputs are the
// frequency inputs), a lamp or an action. The base finds who holds an input,
// words it for the input lists, lets every row re-list its inputs after any
// row changed its choice, asks before the page is left with an unfinished
// row, and shows the apply button. It never writes the model.
//
// Derived pages replace updateAll(), checkProblems() and, where they name
// lamps themselves, getLampNameByIndex(); the base calls them through its id,
// so that the derived versions run.
BasicDialog {
    id: baseChannelConfigDialog
    objectName: "baseChannelConfigDialog"

    readonly property var lampsInfo: oKiroKernel.lampsInfo
    readonly property var lampsConfig: DevSettings.dash.extra.lamps
    readonly property var actionsConfig: DevSettings.dash.extra.actions
    readonly property var okiroDescription: oKiroKernel.oKiroDescription
    // Bound, never copied: a reset to the defaults may hand the model new
    // sensor objects.
    readonly property var oKiroStandartSensors: DevSettings.dash.sensors
    readonly property var oKiroCustomSensors: DevSettings.dash.customSensors

    // The height of a row of the derived pages.
    readonly property real rowHeight: AppStyle.basicRowHeight * 1.5 + (AppStyle.basicRowHeight - AppStyle.comboHeight) / 2

    // The owners of the digital inputs as collected for the announcement
    // under way; null outside one, when each search collects them anew.
    property var ownersDuringAnnouncement: null

    // A row took or released an input: every row re-lists its inputs. The
    // sensor page that pushed the gear page listens as well.
    signal digitalInputsBusyStateChanged()

    fullScreen: true
    customBackButtonFunction: true
    applyButtonRight.visible: DevSettings.dash.hasChanges
    // Only the changed sections; the page stays open.
    applyButtonRight.onClicked: oKiroKernel.applyNewOkiroSettings()

    // Returns once every row has refreshed. The owners are collected once
    // for all the rows' searches, the records standing still meanwhile.
    function notifyDigitalInputsBusyStateChanged() {
        var outer = ownersDuringAnnouncement
        ownersDuringAnnouncement = collectInputOwners()
        try {
            digitalInputsBusyStateChanged()
        } finally {
            ownersDuringAnnouncement = outer
        }
    }

    // Rebuilds the page's rows (derived pages).
    function updateAll() {
    }

    // True while a row has an unfinished choice (derived pages).
    function checkProblems() {
        return false
    }

    // Whether a made row of `listView` is unfinished; rows not made are
    // not asked.
    function hasUnfinishedRow(listView) {
        for (var i = 0; i < listView.count; ++i) {
            var row = listView.itemAtIndex(i)
            if (row && row.hasUnselectedCombo)
                return true
        }
        return false
    }

    function getLampNameByIndex(lampIndex) {
        return catalogueLampName(lampIndex)
    }

    // The catalogue's name of a lamp, or its number when it has none.
    function catalogueLampName(lampIndex) {
        var name = SensorSources.catalogueLampName(lampsInfo, lampIndex)
        return name !== null ? name : "лампа #" + (lampIndex + 1)
    }

    function getStandardActionName(actionIndex) {
        return SensorSources.actionName(actionIndex)
    }

    // The channel type of a type list's selection; "none" without one.
    function selectedChannelType(channelTypeCombo, channelTypeModel) {
        var value = selectedRole(channelTypeCombo, channelTypeModel, "channelTypeIndex")
        return value !== undefined ? value : OkiroEnums.ChannelType_DisabledFunction
    }

    // The input index of an input list's selection; 0 without one.
    function selectedChannelIndex(channelInCombo, channelInModel) {
        var value = selectedRole(channelInCombo, channelInModel, "channelIndex")
        return value !== undefined ? value : 0
    }

    function selectedRole(combo, model, role) {
        var index = combo.currentIndex
        if (index < 0 || index >= model.count)
            return undefined
        var entry = model.get(index)
        return entry ? entry[role] : undefined
    }

    // Every record that takes a digital input, in the order the search
    // asks them: frequency sensors (standard, then custom), lamps, actions.
    function collectInputOwners() {
        var owners = []
        var sensorLists = [oKiroStandartSensors, oKiroCustomSensors]
        for (var l = 0; l < sensorLists.length; ++l) {
            var sensors = sensorLists[l]
            for (var s = 0; s < sensors.length; ++s) {
                var sensor = sensors[s]
                if (sensor.inputDataSource === OkiroEnums.InputSourceFrequency)
                    owners.push({ input: sensor.inputSourceIndex, kind: "sensor", index: -1, name: sensor.sensorName })
            }
        }
        var records = [{ list: lampsConfig, kind: "lamp" }, { list: actionsConfig, kind: "action" }]
        for (var r = 0; r < records.length; ++r) {
            var list = records[r].list
            for (var i = 0; i < list.length; ++i) {
                if (list[i].inChannelType === OkiroEnums.ChannelType_oKiroInputsState)
                    owners.push({ input: list[i].inChannel, kind: records[r].kind, index: i })
            }
        }
        return owners
    }

    // Who holds digital input `inputIndex`, not counting the lamp and the
    // action the asking row edits (-1: none); the first owner found wins.
    function getOkiroInputBusyInfo(inputIndex, skipLampIndex, skipActionIndex) {
        var owners = ownersDuringAnnouncement !== null ? ownersDuringAnnouncement : collectInputOwners()
        for (var i = 0; i < owners.length; ++i) {
            var owner = owners[i]
            if (owner.input !== inputIndex)
                continue
            if (owner.kind === "sensor")
                return busy(owner.name, " — занят датчиком: ")
            if (owner.kind === "lamp" && owner.index !== skipLampIndex)
                return busy(baseChannelConfigDialog.getLampNameByIndex(owner.index), " — занят индикатором: ")
            if (owner.kind === "action" && owner.index !== skipActionIndex)
                return busy(getStandardActionName(owner.index), " — занят действием: ")
        }
        return { isBusy: false, ownerName: "", text: "" }
    }

    function busy(ownerName, suffix) {
        return { isBusy: true, ownerName: ownerName, text: suffix + ownerName }
    }

    // The dash's digital inputs a row may offer, with their busy marks: all
    // but the two that serve the inductive sensors.
    function okiroInputEntries(skipLampIndex, skipActionIndex) {
        var description = okiroDescription || {}
        var pins = description["DI"] || []
        var entries = []
        for (var i = 0; i < pins.length; ++i) {
            if (i === 1 || i === 2)
                continue
            var info = getOkiroInputBusyInfo(i, skipLampIndex, skipActionIndex)
            entries.push({ text: "Пин " + pins[i] + ", вход #" + (i + 1) + info.text, channelIndex: i,
                           disabled: info.isBusy })
        }
        return entries
    }

    // The dash's CAN digital inputs by number and name; 32 nameless ones
    // when the list cannot be read.
    function canDigitalInputEntries() {
        var can = DevSettings.dash.extra.customCan
        var inputs = can ? can.canDigitalInputs || [] : []
        var entries = []
        for (var i = 0; i < Math.min(32, inputs.length); ++i) {
            var name = inputs[i] ? inputs[i].inputName : ""
            entries.push({ text: "#" + (i + 1) + " " + (name ? name : "без имени"), channelIndex: i })
        }
        if (entries.length === 0) {
            for (var n = 0; n < 32; ++n)
                entries.push({ text: "#" + (n + 1) + " без имени", channelIndex: n })
        }
        return entries
    }

    // One row's refresh after an announcement: its inputs listed anew, its
    // stored input selected again, and the list marked when that input is
    // taken now. A mark the row had stays.
    function updateDigitalInputsBusyState(savedChannelIndex, channelInCombo, channelInModel, channelTypeChanged) {
        var highlight = channelInCombo.focusHighlight
        channelTypeChanged(true)
        for (var i = 0; i < channelInModel.count; ++i) {
            if (channelInModel.get(i).channelIndex === savedChannelIndex) {
                channelInCombo.currentIndex = i
                break
            }
        }
        var index = channelInCombo.currentIndex
        var taken = index >= 0 && index < channelInModel.count && channelInModel.get(index).disabled === true
        channelInCombo.focusHighlight = taken ? true : highlight
    }

    // Back, the Back key and Escape: a page with an unfinished row asks
    // first. What the rows wrote stays in the model either way.
    function customBackButtonAction() {
        if (!baseChannelConfigDialog.checkProblems()) {
            destroyBasicDialog()
            return
        }
        createDialog({
            dialogTitle: "Внимание",
            dialogText: "Некоторые изменения не будут применены\n\nВы не выбрали пункт списка\n(отмечено красным цветом)!\n\nВсе равно выйти?",
            isCancelBtnVisible: true
        }, function () { baseChannelConfigDialog.destroyBasicDialog() })
    }

    function reloadRows() {
        baseChannelConfigDialog.updateAll()
    }

    // Every row of `count` stays made once the first frame is out: the rows
    // hold unconfirmed choices, and only made rows are asked and refreshed.
    function rowsCacheBuffer(count) {
        return firstFrameCacheBuffer(rowHeight * Math.max(1, count))
    }

    Component.onCompleted: {
        oKiroKernel.newConfigDownloadedFromOkiro.connect(reloadRows)
        reloadRows()
    }
    Component.onDestruction: oKiroKernel.newConfigDownloadedFromOkiro.disconnect(reloadRows)
}
