import QtQuick 2.15
import OKIRO 1.0

// What triggers each of the dash's five built-in actions: nothing, a digital
// input of the dash (inverted or not, with or without its pull-up), a CAN
// digital input or a button of keypad 1 or 2. A new kind is written only
// with its input; leaving the dash inputs clears the two switches at once.
// Each field is written, and flagged, only when it changes.
BaseChannelConfigDialog {
    id: actionsConfigDialog
    objectName: "actionsConfigDialog"

    dialogTitle.text: "Настройка действий"

    // The kinds of trigger, one list for all the rows.
    readonly property alias channelTypes: channelTypeModel

    function updateAll() {
        rebuildChannelTypeModel()
        actionsListModel.clear()
        for (var i = OkiroEnums.DefBtn_Action; i <= OkiroEnums.ChangeScreenB_Action; ++i)
            actionsListModel.append({ actionName: getStandardActionName(i), actionIndex: i })
    }

    // The keypads' captions follow their current settings.
    function rebuildChannelTypeModel() {
        var keypads = DevSettings.dash.extra.keypads
        channelTypeModel.clear()
        channelTypeModel.append({ text: "Нет", channelTypeIndex: OkiroEnums.ChannelType_DisabledFunction })
        channelTypeModel.append({ text: "Цифровые входы oKiro", channelTypeIndex: OkiroEnums.ChannelType_oKiroInputsState })
        channelTypeModel.append({ text: "CAN цифровые входы oKiro",
                                  channelTypeIndex: OkiroEnums.ChannelType_oKiroCanbusDigitalInput })
        channelTypeModel.append({ text: "Кейпад 1" + getKeypadName(0, keypads), channelTypeIndex: OkiroEnums.ChannelType_Keypad1 })
        channelTypeModel.append({ text: "Кейпад 2" + getKeypadName(1, keypads), channelTypeIndex: OkiroEnums.ChannelType_Keypad2 })
    }

    function checkProblems() {
        return hasUnfinishedRow(actionsList)
    }

    // The buttons a keypad model has; 16 for any model not listed.
    function getKeypadButtonsCount(keypadIndex) {
        var keypad = DevSettings.dash.extra.keypads[keypadIndex]
        switch (keypad ? keypad.keypadType : -1) {
        case OkiroEnums.Device_Keypad7:
            return 7
        case OkiroEnums.Device_Keypad8:
        case OkiroEnums.Device_EcumasterKeypadUpTo8:
            return 8
        case OkiroEnums.Device_EcumasterKeypad10:
            return 10
        case OkiroEnums.Device_EcumasterKeypad12:
            return 12
        default:
            return 16
        }
    }

    ListModel { id: actionsListModel; objectName: "actionsListModel" }
    ListModel { id: channelTypeModel; objectName: "channelTypeModel" }

    Rectangle {
        parent: actionsConfigDialog.backgroundItem
        anchors.fill: parent
        color: "#1a1a1a"

        ListView {
            id: actionsList
            objectName: "actionsList"
            anchors.fill: parent
            clip: true
            model: actionsListModel
            cacheBuffer: rowsCacheBuffer(actionsListModel.count)
            displayMarginEnd: actionsConfigDialog.firstFrameMarginEnd(height)

            delegate: Rectangle {
                id: actionRow
                objectName: "actionRow"

                readonly property int currentActionIndex: actionIndex
                readonly property int rowIndex: index
                readonly property var action: actionsConfigDialog.actionsConfig[currentActionIndex]
                readonly property bool hasUnselectedCombo: channelInCombo.focusHighlight && channelInCombo.visible
                readonly property bool showsOkiroInputs: selectedChannelType() === OkiroEnums.ChannelType_oKiroInputsState

                width: actionsList.width
                height: actionsConfigDialog.rowHeight
                color: "#1a1a1a"
                clip: true

                function selectedChannelType() {
                    return actionsConfigDialog.selectedChannelType(channelTypeCombo, channelTypeModel)
                }

                function selectedChannelIndex() {
                    return actionsConfigDialog.selectedChannelIndex(channelInCombo, channelInModel)
                }

                function getOkiroInputBusyInfo(inputIndex) {
                    return actionsConfigDialog.getOkiroInputBusyInfo(inputIndex, -1, currentActionIndex)
                }

                function updateDigitalInputsBusyState() {
                    if (selectedChannelType() !== OkiroEnums.ChannelType_oKiroInputsState)
                        return
                    actionsConfigDialog.updateDigitalInputsBusyState(action.inChannel, channelInCombo, channelInModel,
                                                                     channelTypeChanged)
                }

                // The stored choice, shown without writing.
                function initRowFromAction() {
                    channelTypeCombo.currentIndex = 0
                    for (var i = 0; i < channelTypeModel.count; ++i) {
                        if (channelTypeModel.get(i).channelTypeIndex === action.inChannelType) {
                            channelTypeCombo.currentIndex = i
                            break
                        }
                    }
                    channelTypeChanged(true)
                    invertCheckbox.checked = action.isInverse
                    pullUpCheckbox.checked = action.isPullUp
                }

                function channelTypeChanged(isInit) {
                    var type = selectedChannelType()
                    channelInModel.clear()
                    channelInCombo.visible = false
                    channelInCombo.currentIndex = 0
                    if (!isInit && type !== OkiroEnums.ChannelType_oKiroInputsState)
                        resetActionFlags()
                    switch (type) {
                    case OkiroEnums.ChannelType_DisabledFunction:
                        if (!isInit) {
                            setActionInChannelType(OkiroEnums.ChannelType_DisabledFunction)
                            setActionInChannel(0)
                            resetActionFlags()
                            channelInCombo.focusHighlight = false
                            actionsConfigDialog.notifyDigitalInputsBusyStateChanged()
                        }
                        break
                    case OkiroEnums.ChannelType_Keypad1:
                        fillKeypadButtonsModel(0)
                        channelInCombo.visible = true
                        break
                    case OkiroEnums.ChannelType_Keypad2:
                        fillKeypadButtonsModel(1)
                        channelInCombo.visible = true
                        break
                    case OkiroEnums.ChannelType_oKiroCanbusDigitalInput:
                        fillCanDigitalInputsModel()
                        channelInCombo.visible = true
                        break
                    case OkiroEnums.ChannelType_oKiroInputsState:
                        fillOkiroInputsModel()
                        channelInCombo.visible = true
                        break
                    }
                    if (!isInit)
                        return
                    for (var i = 0; i < channelInModel.count; ++i) {
                        if (channelInModel.get(i).channelIndex === action.inChannel) {
                            channelInCombo.currentIndex = i
                            break
                        }
                    }
                    channelInCombo.focusHighlight = false
                }

                function fillKeypadButtonsModel(keypadIndex) {
                    var keypad = DevSettings.dash.extra.keypads[keypadIndex]
                    var names = keypad ? keypad.buttonsNames : []
                    var count = actionsConfigDialog.getKeypadButtonsCount(keypadIndex)
                    for (var i = 0; i < count; ++i) {
                        var name = names[i]
                        channelInModel.append({ text: "Кнопка #" + (i + 1) + " " + (name ? name : ""), channelIndex: i })
                    }
                }

                function fillCanDigitalInputsModel() {
                    actionsConfigDialog.canDigitalInputEntries().forEach(function (entry) { channelInModel.append(entry) })
                }

                function fillOkiroInputsModel() {
                    actionsConfigDialog.okiroInputEntries(-1, currentActionIndex)
                                       .forEach(function (entry) { channelInModel.append(entry) })
                }

                function checkIfConflicts() {
                    if (selectedChannelType() !== OkiroEnums.ChannelType_oKiroInputsState)
                        return false
                    var index = channelInCombo.currentIndex
                    if (index < 0 || index >= channelInModel.count)
                        return false
                    var info = getOkiroInputBusyInfo(channelInModel.get(index).channelIndex)
                    if (!info.isBusy)
                        return false
                    createDialog({
                        dialogTitle: "Внимание",
                        dialogText: "Данный вход занят: " + info.ownerName + "\n\nИзменения не будут сохранены",
                        acceptBtnText: "Ок"
                    })
                    return true
                }

                function saveSelectedAction() {
                    var type = selectedChannelType()
                    setActionInChannelType(type)
                    if (type === OkiroEnums.ChannelType_DisabledFunction) {
                        setActionInChannel(0)
                        resetActionFlags()
                        channelInCombo.focusHighlight = false
                        actionsConfigDialog.notifyDigitalInputsBusyStateChanged()
                        return
                    }
                    var index = channelInCombo.currentIndex
                    if (index < 0 || index >= channelInModel.count) {
                        channelInCombo.focusHighlight = true
                        return
                    }
                    setActionInChannel(selectedChannelIndex())
                    if (type !== OkiroEnums.ChannelType_oKiroInputsState)
                        resetActionFlags()
                    channelInCombo.focusHighlight = false
                    actionsConfigDialog.notifyDigitalInputsBusyStateChanged()
                }

                function resetActionFlags() {
                    setActionIsInverse(false)
                    setActionIsPullUp(false)
                    invertCheckbox.checked = false
                    pullUpCheckbox.checked = false
                }

                // Each writer stores and flags only a changed value.
                function setField(field, value) {
                    if (action[field] === value)
                        return
                    action[field] = value
                    DevSettings.dash.extraSettingsHasChanges = true
                }
                function setActionInChannelType(value) { setField("inChannelType", value) }
                function setActionInChannel(value) { setField("inChannel", value) }
                function setActionIsInverse(value) { setField("isInverse", value) }
                function setActionIsPullUp(value) { setField("isPullUp", value) }

                Component.onCompleted: actionsConfigDialog.digitalInputsBusyStateChanged.connect(updateDigitalInputsBusyState)
                Component.onDestruction: actionsConfigDialog.digitalInputsBusyStateChanged.disconnect(updateDigitalInputsBusyState)

                ListModel { id: channelInModel }

                Rectangle {
                    id: numberCell
                    objectName: "numberCell"
                    width: 80 * AppStyle.pixelScale
                    height: parent.height
                    color: "#1a1a1a"

                    BasicLabel {
                        objectName: "numberLabel"
                        anchors.centerIn: parent
                        color: "#F4F5F7"
                        text: actionRow.currentActionIndex + 1
                    }
                }

                Rectangle {
                    objectName: "panel"
                    anchors.left: numberCell.right
                    anchors.right: parent.right
                    height: parent.height
                    color: "#F4F5F7"
                    border.width: 1
                    border.color: "lightGray"

                    Row {
                        x: 50 * AppStyle.pixelScale
                        width: parent.width - x - 30 * AppStyle.pixelScale
                        height: parent.height
                        spacing: 30 * AppStyle.pixelScale

                        BasicLabel {
                            objectName: "nameLabel"
                            width: 300 * AppStyle.pixelScale
                            height: parent.height
                            color: "#1a1a1a"
                            wrapMode: Text.WordWrap
                            textFormat: Text.PlainText
                            text: actionName
                        }

                        Item {
                            width: 340 * AppStyle.pixelScale
                            height: parent.height

                            MyComboBox {
                                id: channelTypeCombo
                                objectName: "channelTypeCombo"
                                y: (AppStyle.basicRowHeight - height) / 2
                                width: parent.width
                                enabled: true
                                model: actionsConfigDialog.channelTypes
                                onActivated: {
                                    if (currentIndex !== currentIndexCache)
                                        channelInCombo.focusHighlight = true
                                    actionRow.channelTypeChanged(false)
                                }
                                // Set up after the event that made the row; a row
                                // already replaced by then (its index -1, or gone)
                                // is left alone.
                                Component.onCompleted: {
                                    var row = actionRow
                                    Qt.callLater(function () {
                                        if (row.rowIndex >= 0)
                                            row.initRowFromAction()
                                    })
                                }
                            }

                            MyComboBox {
                                id: channelInCombo
                                objectName: "channelInCombo"
                                anchors.bottom: parent.bottom
                                anchors.bottomMargin: (AppStyle.basicRowHeight - height) / 2
                                width: parent.width
                                enabled: actionRow.selectedChannelType() !== OkiroEnums.ChannelType_DisabledFunction
                                visible: false
                                model: channelInModel
                                // The control has already undone a choice of a taken entry.
                                onActivated: {
                                    if (actionRow.checkIfConflicts()) {
                                        focusHighlight = true
                                        return
                                    }
                                    actionRow.saveSelectedAction()
                                }
                            }
                        }

                        Item {
                            objectName: "switchColumn"
                            width: invertCheckbox.width
                            height: parent.height
                            visible: actionRow.showsOkiroInputs

                            CheckBoxRimu {
                                id: invertCheckbox
                                objectName: "invertCheckbox"
                                y: (AppStyle.basicRowHeight - height) / 2
                                text: "Инвертированный"
                                enabled: parent.visible && !channelInCombo.focusHighlight
                                onToggled: {
                                    if (parent.visible)
                                        actionRow.setActionIsInverse(checked)
                                }
                            }

                            CheckBoxRimu {
                                id: pullUpCheckbox
                                objectName: "pullUpCheckbox"
                                anchors.bottom: parent.bottom
                                anchors.bottomMargin: (AppStyle.basicRowHeight - height) / 2
                                text: "Подтяжка"
                                enabled: parent.visible && !channelInCombo.focusHighlight
                                onToggled: {
                                    if (parent.visible)
                                        actionRow.setActionIsPullUp(checked)
                                }
                            }
                        }
                    }
                }
            }
        }

        // The seam between the numbers and the rows.
        Image {
            x: 80 * AppStyle.pixelScale
            width: 15 * AppStyle.pixelScale
            height: parent.height
            opacity: 0.4
            source: "qrc:/OKIRO/images/gradients/333333_transparent.svg"
        }
    }
}
