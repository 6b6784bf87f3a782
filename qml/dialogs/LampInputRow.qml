import QtQuick 2.15
import OKIRO 1.0

// One lamp of the lamp and gear-lamp pages: where its signal comes from (no
// input, a digital input of the dash, a CAN digital input, a ZOR12 output)
// and which input of that kind, with its inversion and pull-up. A choice is
// written into the lamp's record at once; a new kind is written only with
// its input, and until then the input list is marked as unfinished. The
// page supplies the kinds (`channelTypeModel`), the busy search and how a
// taken input is refused (`showBusyInputMessage(ownerName)`). Children
// declared on a row go into its icon column.
Rectangle {
    id: lampRow
    objectName: "lampRow"

    // The page of the row (a BaseChannelConfigDialog).
    property Item page: null
    property int currentLampIndex: 0
    property string lampName: ""
    property var channelTypeModel: null
    readonly property var lamp: page ? page.lampsConfig[currentLampIndex] : null
    readonly property bool hasUnselectedCombo: channelInCombo.focusHighlight && channelInCombo.visible
    default property alias iconContent: iconColumn.data

    height: page ? page.rowHeight : 0
    color: "#1a1a1a"
    clip: true

    function selectedChannelType() {
        return page.selectedChannelType(channelTypeCombo, channelTypeModel)
    }

    function selectedChannelIndex() {
        return page.selectedChannelIndex(channelInCombo, channelInModel)
    }

    function getOkiroInputBusyInfo(inputIndex) {
        return page.getOkiroInputBusyInfo(inputIndex, currentLampIndex, -1)
    }

    // Only a row on the dash's inputs lists busy marks.
    function updateDigitalInputsBusyState() {
        if (selectedChannelType() !== OkiroEnums.ChannelType_oKiroInputsState)
            return
        page.updateDigitalInputsBusyState(lamp.inChannel, channelInCombo, channelInModel, channelTypeChanged)
    }

    // A dash input held by another owner is refused with the page's message.
    function checkIfConflicts() {
        if (selectedChannelType() !== OkiroEnums.ChannelType_oKiroInputsState)
            return false
        var index = channelInCombo.currentIndex
        if (index < 0 || index >= channelInModel.count)
            return false
        var info = getOkiroInputBusyInfo(channelInModel.get(index).channelIndex)
        if (!info.isBusy)
            return false
        page.showBusyInputMessage(info.ownerName)
        return true
    }

    // Lists the inputs of the selected kind. Set-up (isInit) selects the
    // stored input and writes nothing; "Нет" chosen by the user clears the
    // record, even one that was clear already.
    function channelTypeChanged(isInit) {
        var type = selectedChannelType()
        channelInModel.clear()
        channelInCombo.visible = false
        channelInCombo.currentIndex = 0
        var entries = []
        switch (type) {
        case OkiroEnums.ChannelType_DisabledFunction:
            if (!isInit) {
                lamp.inChannelType = OkiroEnums.ChannelType_DisabledFunction
                lamp.inChannel = 0
                lamp.isInverse = false
                lamp.isPullUp = false
                invertCheckbox.checked = false
                pullUpCheckbox.checked = false
                DevSettings.dash.extraSettingsHasChanges = true
                page.notifyDigitalInputsBusyStateChanged()
            }
            return
        case OkiroEnums.ChannelType_oKiroInputsState:
            entries = page.okiroInputEntries(currentLampIndex, -1)
            break
        case OkiroEnums.ChannelType_oKiroCanbusDigitalInput:
            entries = page.canDigitalInputEntries()
            break
        case OkiroEnums.ChannelType_PdmOutputState:
            entries = zor12OutputEntries()
            break
        }
        entries.forEach(function (entry) { channelInModel.append(entry) })
        channelInCombo.currentIndex = 0
        channelInCombo.visible = true
        if (!isInit)
            return
        for (var i = 0; i < channelInModel.count; ++i) {
            if (channelInModel.get(i).channelIndex === lamp.inChannel) {
                channelInCombo.currentIndex = i
                break
            }
        }
    }

    // Always the module's 30 outputs, whatever it reports; a name as stored.
    function zor12OutputEntries() {
        var outputs = DevSettings.pdm.outputs
        var entries = []
        for (var n = 1; n <= 30; ++n) {
            var output = n - 1 < outputs.length ? outputs[n - 1] : null
            entries.push({ text: "Выход #" + n + " " + (output ? output.outputName : ""), channelIndex: n - 1 })
        }
        return entries
    }

    // The stored choice, shown without writing.
    function setUp() {
        var shown = 0
        for (var i = 0; i < channelTypeModel.count; ++i) {
            if (channelTypeModel.get(i).channelTypeIndex === lamp.inChannelType) {
                shown = i
                break
            }
        }
        channelTypeCombo.currentIndex = shown
        channelTypeChanged(true)
        pullUpCheckbox.checked = lamp.isPullUp
        invertCheckbox.checked = lamp.isInverse
    }

    Component.onCompleted: {
        page.digitalInputsBusyStateChanged.connect(updateDigitalInputsBusyState)
        setUp()
    }
    Component.onDestruction: page.digitalInputsBusyStateChanged.disconnect(updateDigitalInputsBusyState)

    ListModel { id: channelInModel }

    Rectangle {
        id: iconColumn
        objectName: "iconColumn"
        width: 150 * AppStyle.pixelScale
        height: parent.height
        color: "#1a1a1a"
    }

    Rectangle {
        id: panel
        objectName: "panel"
        anchors.left: iconColumn.right
        anchors.right: parent.right
        height: parent.height
        color: "#F4F5F7"
        border.width: 1
        border.color: "lightGray"

        Row {
            x: 50 * AppStyle.pixelScale
            height: parent.height
            spacing: 30 * AppStyle.pixelScale

            BasicLabel {
                id: nameLabel
                objectName: "nameLabel"
                width: 250 * AppStyle.pixelScale
                height: parent.height
                color: "#1a1a1a"
                wrapMode: Text.WordWrap
                textFormat: Text.PlainText
                text: lampRow.lampName
            }

            Item {
                width: 300 * AppStyle.pixelScale
                height: parent.height

                MyComboBox {
                    id: channelTypeCombo
                    objectName: "channelTypeCombo"
                    y: (AppStyle.basicRowHeight - height) / 2
                    width: parent.width
                    enabled: true
                    model: lampRow.channelTypeModel
                    onActivated: {
                        if (currentIndex !== currentIndexCache)
                            channelInCombo.focusHighlight = true
                        lampRow.channelTypeChanged(false)
                    }
                }

                MyComboBox {
                    id: channelInCombo
                    objectName: "channelInCombo"
                    anchors.bottom: parent.bottom
                    anchors.bottomMargin: (AppStyle.basicRowHeight - height) / 2
                    width: parent.width
                    enabled: true
                    visible: false
                    model: channelInModel
                    // The control has already undone a choice of a taken entry.
                    onActivated: {
                        if (lampRow.checkIfConflicts()) {
                            focusHighlight = true
                            return
                        }
                        var type = lampRow.selectedChannelType()
                        lampRow.lamp.inChannelType = type
                        lampRow.lamp.inChannel = lampRow.selectedChannelIndex()
                        if (type !== OkiroEnums.ChannelType_oKiroInputsState) {
                            lampRow.lamp.isPullUp = false
                            pullUpCheckbox.checked = false
                        }
                        DevSettings.dash.extraSettingsHasChanges = true
                        lampRow.page.notifyDigitalInputsBusyStateChanged()
                    }
                }
            }

            Item {
                width: invertCheckbox.width
                height: parent.height

                CheckBoxRimu {
                    id: invertCheckbox
                    objectName: "invertCheckbox"
                    y: (AppStyle.basicRowHeight - height) / 2
                    text: "Инвертированный"
                    enabled: lampRow.selectedChannelType() !== OkiroEnums.ChannelType_DisabledFunction
                             && !channelInCombo.focusHighlight
                    onToggled: {
                        lampRow.lamp.isInverse = checked
                        DevSettings.dash.extraSettingsHasChanges = true
                    }
                }

                CheckBoxRimu {
                    id: pullUpCheckbox
                    objectName: "pullUpCheckbox"
                    anchors.bottom: parent.bottom
                    anchors.bottomMargin: (AppStyle.basicRowHeight - height) / 2
                    text: "Подтяжка"
                    enabled: lampRow.selectedChannelType() === OkiroEnums.ChannelType_oKiroInputsState
                             && !channelInCombo.focusHighlight
                    onToggled: {
                        lampRow.lamp.isPullUp = checked
                        DevSettings.dash.extraSettingsHasChanges = true
                    }
                }
            }
        }
    }
}
