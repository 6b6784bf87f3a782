import QtQuick 2.15
import OKIRO 1.0
import "../utils/ConditionList.js" as ConditionList

// One output of the module. On the left its electrical settings: PWM and
// wipers modes with the minimum duty, the permitted and peak currents with
// the peak's time, the restarts after a fault and the master switch. On the
// right what switches it: its conditions in order, each joined to the one
// before by OR ("Или") or AND ("И"), and in PWM mode one condition per duty
// step. Every edit goes into the output at once and flags the module's
// outputs (and functions where conditions may be freed); the header's
// "Применить" hands the module settings to the kernel.
BasicDialog {
    id: pdmOutputSettingsDialog
    objectName: "pdmOutputSettingsDialog"

    // The output edited, from 0.
    property int currOutput: 0
    readonly property var thisOutput: DevSettings.pdm ? DevSettings.pdm.outputs[currOutput] : null
    // What the board allows on this output.
    readonly property bool isOutputPWM: boardValue("isOutputPwm", false) === true
    readonly property int recommendedCurrent: boardValue("outputsRecommendedCurrent", 0)
    readonly property int boardMaxCurrent: boardValue("outputsMaxCurrent", 0)
    // PWM mode on an output that can do it: the duty list and its tabs.
    property bool isPwmMode: false
    // False while updateAll loads the controls: nothing is written then.
    property bool inited: false
    // Which list shows: the switching conditions, or (false) the duty steps.
    property bool normalFuncTab: true
    readonly property bool pwmFuncTab: !normalFuncTab

    readonly property int conditionsCount: thisOutput ? thisOutput.functionsCount : 0
    readonly property string editorUrl: "qrc:/OKIRO/qml/logicDialogs/InternalFunctionSettingsDialog.qml"
    readonly property string limitText: "Лимит 16 строчек!\nНо вы можете вложить логику в глобальные функции\nпосле чего применить здесь"
    // The condition editor open now, and the row it was opened from.
    property QtObject openEditor: null
    property int editedRowIndex: -1
    property int countBeforeEdit: 0
    // A condition row is going: until its model row is removed the rows'
    // indexes are not the conditions' places.
    property bool removalPending: false

    fullScreen: true
    headerIcon: "qrc:/OKIRO/images/icons/outputs_white.svg"
    // The name comes from the settings image: text, never markup.
    dialogTitle.textFormat: Text.PlainText
    dialogTitle.text: "Настройка выхода #" + (currOutput + 1) + " " + (thisOutput ? thisOutput.outputName : "")
    applyButtonRight.visible: DevSettings.pdm.hasChanges
    applyButtonRight.onClicked: oKiroKernel.applyNewPdmSettings()

    function boardValue(key, fallback) {
        var list = oKiro.pdmDescription ? oKiro.pdmDescription[key] : undefined
        return list && currOutput >= 0 && currOutput < list.length ? list[currOutput] : fallback
    }

    function hasBit(bits, bit) {
        return ((bits >>> bit) & 1) === 1
    }

    // The first duty slot offered above a minimum duty: slot d stands for
    // 15 + 5 d %, so the list starts 5 % above the minimum (a minimum off
    // the 5 % grid starts at the next step above it).
    function firstDutySlot(minimum) {
        return Math.max(0, Math.floor((minimum - 10) / 5))
    }

    // ---- loading ----

    function updateAll() {
        inited = false
        listOfFunctions.model = emptyModel
        listOfPwmFunctions.model = emptyModel
        workingsModel.clear()
        workingsPwmModel.clear()
        var output = thisOutput
        var bits = output.configBits
        var E = OkiroEnums
        pwmModeCheckBox.checked = hasBit(bits, E.OutputPwmModeActive)
        pwmModeCheckBox.enabled = true
        isPwmMode = isOutputPWM && pwmModeCheckBox.checked
        wipersCheckBox.checked = hasBit(bits, E.OutputWipersMode)
        wipersCheckBox.enabled = true
        // Substitutes for values never set are only shown.
        minDutySpinBox.value = output.minDuty === 0 ? 10 : output.minDuty
        minDutySpinBox.enabled = true
        maxCurrentSlider.value = output.maxCurrent === 0 ? 5 : output.maxCurrent
        maxCurrentSlider.enabled = true
        maxInrushCurrentSlider.value = output.maxInrushCurrent === 0 ? 40 : output.maxInrushCurrent
        maxInrushCurrentSlider.enabled = true
        inrushDelaySlider.value = output.inrushDelay < 100 ? 1000 : output.inrushDelay
        inrushDelaySlider.enabled = true
        retryDelaySlider.value = output.retryDelay < 100 ? 1000 : output.retryDelay
        retryDelaySlider.enabled = true
        retryCountSlider.value = output.retryCount === 255 ? 0 : output.retryCount
        retryCountSlider.enabled = output.retryCount !== 255
        masterShutdownCheckBox.checked = hasBit(bits, E.OutputShutdownWithMasterShutdown)
        masterShutdownCheckBox.enabled = true
        standbyCheckBox.checked = hasBit(bits, E.OutputStayAliveDuringStandby)
        standbyCheckBox.enabled = true
        alwaysRetryCheckBox.checked = output.retryCount === 255
        alwaysRetryCheckBox.enabled = true
        reloadPwmList()
        reloadFuncList()
        inited = true
    }

    // ---- the electrical settings ----

    function flagOutputs() {
        DevSettings.pdm.outputsHasChanges = true
    }

    // A slider's or the spin box's value into a field, once loaded and only
    // when it differs.
    function writeField(control, field, value) {
        if (!inited || !control.enabled || thisOutput[field] === value)
            return false
        thisOutput[field] = value
        flagOutputs()
        return true
    }

    function writeBit(control, bit, state) {
        if (!inited || !control.enabled)
            return
        thisOutput.changeConfigBit(bit, state)
        flagOutputs()
    }

    // PWM off empties every duty slot at once; on, it shows them.
    function pwmModeToggled(checked) {
        if (!inited || !pwmModeCheckBox.enabled)
            return
        if (!checked) {
            thisOutput.pwmFunctionsActiveBits = 0
            thisOutput.pwmFunctionsOrder = Array.from(thisOutput.pwmFunctionsOrder).map(function () { return 0 })
            DevSettings.pdm.functionsHasChanges = true
        }
        isPwmMode = isOutputPWM && checked
        normalFuncTab = !checked
        thisOutput.changeConfigBit(OkiroEnums.OutputPwmModeActive, checked)
        flagOutputs()
        if (checked)
            reloadPwmList()
    }

    // A higher minimum drops the conditions of the steps now below it.
    function minDutyChanged(value) {
        if (!writeField(minDutySpinBox, "minDuty", value))
            return
        var first = firstDutySlot(value)
        var order = Array.from(thisOutput.pwmFunctionsOrder)
        var bits = thisOutput.pwmFunctionsActiveBits
        for (var i = 0; i < first && i < order.length; ++i) {
            order[i] = 0
            bits &= ~(1 << i)
        }
        thisOutput.pwmFunctionsOrder = order
        thisOutput.pwmFunctionsActiveBits = bits
        DevSettings.pdm.functionsHasChanges = true
        reloadPwmList()
    }

    function alwaysRetryToggled(checked) {
        if (!inited || !alwaysRetryCheckBox.enabled)
            return
        if (checked) {
            thisOutput.retryCount = 255
        } else {
            thisOutput.retryCount = 3
            retryCountSlider.value = 3
        }
        retryCountSlider.enabled = !checked
        flagOutputs()
    }

    // ---- the lists ----

    function reloadFuncList() {
        listOfFunctions.model = emptyModel
        workingsModel.clear()
        var count = conditionsCount
        if (count >= 0 && count <= ConditionList.maxConditions) {
            var order = thisOutput.functionsOrder
            for (var i = 0; i < count; ++i)
                workingsModel.append({ isAddNewButton: false, thisFunctionID: order[i] })
            workingsModel.append({ isAddNewButton: true, thisFunctionID: 0 })
        }
        listOfFunctions.model = workingsModel
    }

    function reloadPwmList() {
        listOfPwmFunctions.model = emptyModel
        workingsPwmModel.clear()
        if (isPwmMode) {
            for (var d = firstDutySlot(minDutySpinBox.value); d <= 14; ++d)
                workingsPwmModel.append({ idd: d, duty: (5 * d + 15) + "%" })
            workingsPwmModel.append({ idd: 15, duty: "100%" })
        }
        listOfPwmFunctions.model = workingsPwmModel
    }

    function conditionPlace(row) {
        return ConditionList.place(row, conditionsCount, removalPending)
    }

    function operatorChanged(row, isAnd) {
        if (ConditionList.setOperator(thisOutput, row.listBtnIndex, isAnd))
            flagOutputs()
    }

    // The pressed row goes, whatever else stands at other places.
    function deleteCondition(row) {
        var place = conditionPlace(row)
        if (place < 0)
            return
        DevSettings.pdm.functionsHasChanges = true
        if (!thisOutput.removeChildFunc(place)) {
            console.error("some error with func")
            return
        }
        flagOutputs()
        removalPending = true
        row.removeInListView(listOfFunctions, place)
    }

    function moveCondition(row, down) {
        var place = conditionPlace(row)
        if (place < 0 || (!down && place < 1) || (down && place + 1 >= conditionsCount))
            return
        if (!(down ? thisOutput.moveDownChildFunc(place) : thisOutput.moveUpChildFunc(place))) {
            console.error("some error with func")
            return
        }
        flagOutputs()
        row.moveInListView(listOfFunctions, place, down ? place + 1 : place - 1)
    }

    // The editor of a condition row: a new condition on the add row
    // (refused at 16), the row's own otherwise (none for an id outside the
    // module's functions).
    function showInternalFuncDialog(row) {
        if (!thisOutput || removalPending || openEditor)
            return
        if (row.isAddNewButton && conditionsCount >= ConditionList.maxConditions) {
            infoDialog(limitText)
            return
        }
        if (!row.isAddNewButton && !ConditionList.isFunctionId(row.thisFuncId))
            return
        var editor = ConditionList.openEditor(editorUrl, oKiro, {
                                                  thisFunctionId: row.isAddNewButton ? 0 : row.thisFuncId,
                                                  isAddNew: row.isAddNewButton,
                                                  parentOutput: currOutput,
                                                  parentFunctionsCount: conditionsCount
                                              })
        if (!editor)
            return
        editedRowIndex = row.listBtnIndex
        countBeforeEdit = conditionsCount
        openEditor = editor
        editor.onAccepted.connect(conditionSaved)
    }

    function conditionSaved() {
        ConditionList.saved(thisOutput, listOfFunctions, workingsModel, editedRowIndex, countBeforeEdit,
                            scrollAnimation)
    }

    // A duty step's editor; the editor itself fills a new step's slot.
    function showDutyEditor(dutyRow, isAddNew) {
        if (!thisOutput || openEditor)
            return
        if (!isAddNew && !ConditionList.isFunctionId(dutyRow.thisFunctionID))
            return
        openEditor = ConditionList.openEditor(editorUrl, oKiro, {
                                                  thisFunctionId: dutyRow.thisFunctionID,
                                                  isAddNew: isAddNew,
                                                  parentOutput: currOutput,
                                                  isPwmModeActive: isPwmMode,
                                                  functionDutyIndex: dutyRow.idd
                                              })
    }

    function deleteDuty(dutyRow) {
        if (!thisOutput.removePwmFunc(dutyRow.idd))
            return
        flagOutputs()
        DevSettings.pdm.functionsHasChanges = true
        dutyRow.blinkColor()
    }

    // The condition trades steps with the next one up or down: with an
    // empty one it moves there.
    function moveDuty(dutyRow, down) {
        if (!(down ? thisOutput.moveDownPwmFunc(dutyRow.idd) : thisOutput.moveUpPwmFunc(dutyRow.idd)))
            return
        flagOutputs()
        var other = dutyRow.listPwmBtnIndex + (down ? 1 : -1)
        if (other < 0 || other >= workingsPwmModel.count)
            return
        var neighbour = listOfPwmFunctions.itemAtIndex(other)
        if (neighbour)
            neighbour.blinkColor()
        dutyRow.smoothScrollToIndex(listOfPwmFunctions, other)
    }

    function newConfigDownloadedFromDevice() {
        destroyBasicDialog()
    }

    Component.onCompleted: {
        oKiroKernel.newConfigDownloadedFromOkiro.connect(newConfigDownloadedFromDevice)
        updateAll()
    }
    Component.onDestruction: {
        oKiroKernel.newConfigDownloadedFromOkiro.disconnect(newConfigDownloadedFromDevice)
        if (openEditor)
            openEditor.onAccepted.disconnect(conditionSaved)
    }

    ListModel {
        id: workingsModel
        objectName: "workingsModel"
        onCountChanged: pdmOutputSettingsDialog.removalPending = false
    }
    ListModel {
        id: workingsPwmModel
        objectName: "workingsPwmModel"
    }
    ListModel {
        id: emptyModel
        objectName: "emptyModel"
    }
    ListModel {
        id: ifOrModel
        objectName: "ifOrModel"
        ListElement { text: "Или" }
        ListElement { text: "И" }
    }

    Rectangle {
        id: body
        objectName: "outputBody"
        parent: pdmOutputSettingsDialog.backgroundItem
        anchors.fill: parent
        color: "#eaeaeb"

        // The right part starts here, beside the framed left column.
        readonly property real rightX: leftFrame.width

        // ---- the left column ----

        MyFlickable {
            id: settingsArea
            objectName: "settingsArea"
            x: 30 * AppStyle.pixelScale
            width: settingsColumn.width + 30 * AppStyle.pixelScale
            height: parent.height
            contentWidth: settingsColumn.width
            contentHeight: settingsColumn.height
            clip: true

            Column {
                id: settingsColumn
                objectName: "settingsColumn"
                width: 0.3 * body.width
                height: 3.6 * width
                spacing: 20 * AppStyle.pixelScale
                topPadding: 2 * spacing

                readonly property real controlX: 0.075 * width
                readonly property real controlWidth: 0.85 * width

                CheckBoxRimu {
                    id: pwmModeCheckBox
                    objectName: "pwmModeCheckBox"
                    x: settingsColumn.controlX
                    width: settingsColumn.width
                    text: "PWM режим"
                    visible: pdmOutputSettingsDialog.isOutputPWM
                    enabled: false
                    onCheckedChanged: pdmOutputSettingsDialog.pwmModeToggled(checked)
                }
                CheckBoxRimu {
                    id: wipersCheckBox
                    objectName: "wipersCheckBox"
                    x: settingsColumn.controlX
                    width: settingsColumn.width
                    text: "Стеклоочиститель\n(удержание)"
                    visible: pdmOutputSettingsDialog.isPwmMode
                    enabled: false
                    onCheckedChanged: pdmOutputSettingsDialog.writeBit(wipersCheckBox, OkiroEnums.OutputWipersMode, checked)
                }
                BasicLabel {
                    objectName: "minDutyLabel"
                    x: settingsColumn.controlX
                    text: "Минимальная скважность"
                    font.pixelSize: Math.floor(22 * scaleX)
                    horizontalAlignment: Text.AlignLeft
                    visible: pwmModeCheckBox.checked
                }
                MySpinBox {
                    id: minDutySpinBox
                    objectName: "minDutySpinBox"
                    x: settingsColumn.controlX
                    width: settingsColumn.controlWidth
                    height: width / 5
                    fontSize: height / 2.2
                    minimumValue: 10
                    maximumValue: 85
                    spinStepSize: 5
                    value: 10
                    units: "%"
                    isTextInputAvailable: false
                    visible: pwmModeCheckBox.checked
                    enabled: false
                    onValueChanged: pdmOutputSettingsDialog.minDutyChanged(value)
                }
                MySlider {
                    id: maxCurrentSlider
                    objectName: "maxCurrentSlider"
                    x: settingsColumn.controlX
                    width: settingsColumn.controlWidth
                    text: "Допустимый ток"
                    minimumValue: pdmOutputSettingsDialog.recommendedCurrent > 15 ? 5 : 1
                    maximumValue: pdmOutputSettingsDialog.boardMaxCurrent
                    stepSize: 1
                    units: "A"
                    enabled: false
                    onValueChanged: pdmOutputSettingsDialog.writeField(maxCurrentSlider, "maxCurrent", value)
                }
                // Its lower bound follows the permitted current: raising that
                // to the peak pushes the peak up, and the push is stored.
                MySlider {
                    id: maxInrushCurrentSlider
                    objectName: "maxInrushCurrentSlider"
                    x: settingsColumn.controlX
                    width: settingsColumn.controlWidth
                    text: "Допустимый пиковый ток"
                    minimumValue: maxCurrentSlider.value + 1
                    maximumValue: pdmOutputSettingsDialog.recommendedCurrent < 20 ? 100 : 150
                    stepSize: 1
                    units: "A"
                    enabled: false
                    onValueChanged: pdmOutputSettingsDialog.writeField(maxInrushCurrentSlider, "maxInrushCurrent", value)
                }
                MySlider {
                    id: inrushDelaySlider
                    objectName: "inrushDelaySlider"
                    x: settingsColumn.controlX
                    width: settingsColumn.controlWidth
                    text: "Время допустимого \nпикового тока (секунды)"
                    pseudoFloat: true
                    minimumValue: 100
                    maximumValue: 12000
                    stepSize: 100
                    units: " с"
                    enabled: false
                    onValueChanged: pdmOutputSettingsDialog.writeField(inrushDelaySlider, "inrushDelay", value)
                }
                SeparatorBar {}
                CheckBoxRimu {
                    id: alwaysRetryCheckBox
                    objectName: "alwaysRetryCheckBox"
                    x: settingsColumn.controlX
                    width: settingsColumn.width
                    text: "Всегда\nперезапускать"
                    enabled: false
                    onCheckedChanged: pdmOutputSettingsDialog.alwaysRetryToggled(checked)
                }
                MySlider {
                    id: retryDelaySlider
                    objectName: "retryDelaySlider"
                    x: settingsColumn.controlX
                    width: settingsColumn.controlWidth
                    text: "Пауза между попытками\nперезапуска (секунды)"
                    pseudoFloat: true
                    minimumValue: 100
                    maximumValue: 20000
                    stepSize: 100
                    units: " с"
                    enabled: false
                    onValueChanged: pdmOutputSettingsDialog.writeField(retryDelaySlider, "retryDelay", value)
                }
                MySlider {
                    id: retryCountSlider
                    objectName: "retryCountSlider"
                    x: settingsColumn.controlX
                    width: settingsColumn.controlWidth
                    text: "Кол-во попыток перезапуска"
                    minimumValue: 0
                    maximumValue: 25
                    stepSize: 1
                    visible: !alwaysRetryCheckBox.checked
                    enabled: false
                    onValueChanged: pdmOutputSettingsDialog.writeField(retryCountSlider, "retryCount", value)
                }
                SeparatorBar {}
                CheckBoxRimu {
                    id: masterShutdownCheckBox
                    objectName: "masterShutdownCheckBox"
                    x: settingsColumn.controlX
                    width: settingsColumn.width
                    text: "Выкл. вместе с\nразмыкателем"
                    enabled: false
                    onCheckedChanged: pdmOutputSettingsDialog.writeBit(masterShutdownCheckBox,
                                                                        OkiroEnums.OutputShutdownWithMasterShutdown, checked)
                }
                // Never shown: the bit stays as stored.
                CheckBoxRimu {
                    id: standbyCheckBox
                    objectName: "standbyCheckBox"
                    x: settingsColumn.controlX
                    width: settingsColumn.width
                    text: "Запитан в режиме\nожидания"
                    visible: false
                    enabled: false
                    onCheckedChanged: pdmOutputSettingsDialog.writeBit(standbyCheckBox,
                                                                        OkiroEnums.OutputStayAliveDuringStandby, checked)
                }
            }
        }

        Rectangle {
            id: leftFrame
            objectName: "leftFrame"
            width: 2 * settingsColumn.controlX + settingsColumn.controlWidth + 2 * settingsArea.x
            height: parent.height
            color: "transparent"
            border.width: 1
            border.color: "#999"
        }

        // ---- the tabs, the header and the lists ----

        Item {
            id: tabsBar
            objectName: "tabsBar"
            x: body.rightX
            width: body.width - x
            height: 70 * AppStyle.pixelScale
            visible: pdmOutputSettingsDialog.isPwmMode

            TabHalf {
                objectName: "normalTab"
                x: 0
                text: "Вкл/выкл"
                selected: pdmOutputSettingsDialog.normalFuncTab
                shadowOnRight: true
                onPicked: pdmOutputSettingsDialog.normalFuncTab = true
            }
            TabHalf {
                objectName: "pwmTab"
                x: tabsBar.width / 2
                text: "Скважность"
                selected: pdmOutputSettingsDialog.pwmFuncTab
                shadowOnRight: false
                onPicked: pdmOutputSettingsDialog.normalFuncTab = false
            }
        }

        Rectangle {
            id: listHeader
            objectName: "listHeader"
            x: body.rightX
            y: pdmOutputSettingsDialog.isPwmMode ? tabsBar.height : 0
            width: body.width - x
            height: AppStyle.basicRowHeight / 2
            color: "gray"
            z: 999

            BasicLabel {
                objectName: "listHeaderLabel"
                x: listHeader.height
                width: listHeader.width / 2
                height: listHeader.height
                font.pixelSize: Math.floor(listHeader.height / 2)
                color: "white"
                horizontalAlignment: Text.AlignLeft
                text: pdmOutputSettingsDialog.isPwmMode ? "Условия назначения скважности выхода PDM"
                                                        : "Условия включения выхода PDM"
            }
        }

        ListView {
            id: listOfFunctions
            objectName: "listOfFunctions"

            property real rowHeight: AppStyle.basicRowHeight * 1.2

            x: body.rightX
            y: listHeader.y + listHeader.height
            width: body.width - x
            height: body.height - y
            visible: pdmOutputSettingsDialog.normalFuncTab
            clip: true
            // Every row stays made: the row operations reach rows by index.
            cacheBuffer: 100 * rowHeight
            boundsBehavior: Flickable.StopAtBounds

            NumberAnimation {
                id: scrollAnimation
                objectName: "scrollAnimation"
                target: listOfFunctions
                property: "contentY"
                duration: 300
                easing.type: Easing.InOutQuad
            }

            move: RowMoveTransition {}
            displaced: RowMoveTransition {}

            delegate: ConditionRow {}
        }

        ListView {
            id: listOfPwmFunctions
            objectName: "listOfPwmFunctions"
            x: body.rightX
            y: listOfFunctions.y
            width: listOfFunctions.width
            height: listOfFunctions.height
            visible: pdmOutputSettingsDialog.pwmFuncTab && pdmOutputSettingsDialog.isPwmMode
            clip: true
            cacheBuffer: count > 0 ? 100 * listOfFunctions.rowHeight : 0
            boundsBehavior: Flickable.StopAtBounds

            Behavior on contentY {
                enabled: !listOfPwmFunctions.moving
                NumberAnimation { duration: 300; easing.type: Easing.InOutQuad }
            }

            delegate: DutyRow {}
        }
    }

    // A bar between groups of the left column.
    component SeparatorBar: Item {
        width: settingsColumn.width
        height: 20 * AppStyle.pixelScale
        Rectangle {
            width: parent.width
            height: 5 * AppStyle.pixelScale
            radius: height / 2
            color: "#333"
            anchors.verticalCenter: parent.verticalCenter
        }
    }

    // One half of the tabs; the unselected one is shaded along the edge it
    // shares with the other.
    component TabHalf: Rectangle {
        id: tab
        property string text: ""
        property bool selected: false
        property bool shadowOnRight: true
        signal picked()

        width: tabsBar.width / 2
        height: tabsBar.height
        color: selected ? "#F4F5F7" : "#ebebeb"

        BasicLabel {
            anchors.centerIn: parent
            text: tab.text
            color: "#333"
        }
        Image {
            objectName: "tabShadow"
            visible: !tab.selected
            source: "qrc:/OKIRO/images/shadows_gradients/d5d5d5.jpg"
            opacity: 0.1
            width: 15 * AppStyle.pixelScale
            height: tab.height
            x: tab.shadowOnRight ? tab.width - width : 0
            rotation: tab.shadowOnRight ? 0 : 180
        }
        ClickArea {
            objectName: "tabArea"
            anchors.fill: parent
            onClicked: tab.picked()
        }
    }

    component RowMoveTransition: Transition {
        ParallelAnimation {
            NumberAnimation { property: "y"; duration: 300; easing.type: Easing.OutQuad }
            NumberAnimation { property: "x"; from: -20 * AppStyle.pixelScale; to: 0; duration: 300 }
            NumberAnimation { property: "opacity"; from: 0.5; to: 1; duration: 200 }
            NumberAnimation { property: "scale"; from: 0.8; to: 1; duration: 300 }
        }
    }

    // A switching condition, or the add row at the end.
    component ConditionRow: MyListViewRow {
        id: row

        readonly property bool isAddNewButton: model.isAddNewButton
        readonly property int thisFuncId: model.thisFunctionID
        readonly property int listBtnIndex: index
        property string thisFunctionTitle: ""

        readonly property bool isFirst: listBtnIndex === 0
        readonly property bool isLastCondition: listBtnIndex >= pdmOutputSettingsDialog.conditionsCount - 1
        readonly property bool comboShown: !isAddNewButton && !isFirst
        readonly property bool isAnd: comboShown && operatorCombo.currentIndex === 1
        // Room for three lines of a long condition (a flash of an input
        // with a 30-letter name, its times and the inversion) at the
        // smallest readable size.
        readonly property real titleWidth: 0.55 * listOfFunctions.width
        readonly property real gap: (width - 3 * deleteButton.width - operatorCombo.width - titleWidth) / 6

        objectName: isAddNewButton ? "addConditionRow" : "conditionRow" + listBtnIndex
        width: listOfFunctions.width
        height: listOfFunctions.rowHeight

        // The operator from the model while the combo cannot write, the
        // wording of the condition.
        function updateRowContent() {
            operatorCombo.enabled = false
            if (!isAddNewButton && listBtnIndex > 0 && listBtnIndex < pdmOutputSettingsDialog.conditionsCount) {
                var operators = pdmOutputSettingsDialog.thisOutput.operatorsBetweenFunctions
                operatorCombo.currentIndex = (operators >> (listBtnIndex - 1)) & 1
                operatorCombo.enabled = true
            }
            thisFunctionTitle = isAddNewButton ? "" : getPdmFunctionDescription(thisFuncId)
        }
        function showInternalFuncDialog() {
            pdmOutputSettingsDialog.showInternalFuncDialog(row)
        }
        Component.onCompleted: updateRowContent()

        Row {
            id: rowContent
            objectName: "rowContent"
            height: 0.97 * row.height
            anchors.verticalCenter: parent.verticalCenter
            spacing: row.gap
            leftPadding: row.isAnd ? 2 * row.gap : row.gap
            visible: !row.isAddNewButton

            MyComboBox {
                id: operatorCombo
                objectName: "operatorCombo"
                width: 90 * AppStyle.pixelScale
                height: 0.55 * rowContent.height
                anchors.verticalCenter: parent.verticalCenter
                model: ifOrModel
                visible: row.comboShown
                onCurrentIndexChanged: {
                    if (enabled && pdmOutputSettingsDialog.inited && row.listBtnIndex > 0)
                        pdmOutputSettingsDialog.operatorChanged(row, currentIndex === 1)
                }
            }
            BasicLabel {
                id: conditionTitle
                objectName: "conditionTitle"
                width: row.titleWidth - (row.isAnd ? row.gap : 0)
                       + (row.comboShown ? 0 : operatorCombo.width + row.gap)
                height: rowContent.height
                text: row.thisFunctionTitle
                textFormat: Text.PlainText
                color: "#1a1a1a"
                horizontalAlignment: Text.AlignLeft
                wrapMode: Text.Wrap
                // Smaller for a long condition, but not past reading: one
                // longer still ends in an ellipsis.
                fontSizeMode: Text.Fit
                minimumPixelSize: AppStyle.smallestTextSize
                elide: Text.ElideRight
            }
            BasicButton {
                id: deleteButton
                objectName: "deleteButton"
                erases: true
                anchors.verticalCenter: parent.verticalCenter
                color: "#E24147"
                icon.source: "qrc:/OKIRO/images/icons/delete.svg"
                onClicked: pdmOutputSettingsDialog.deleteCondition(row)
            }
            BasicButton {
                objectName: "upButton"
                anchors.verticalCenter: parent.verticalCenter
                color: "#2385b2"
                icon.source: "qrc:/OKIRO/images/icons/caret-arrow-up_white.svg"
                opacity: row.isFirst ? 0 : 1
                enabled: !row.isFirst && pdmOutputSettingsDialog.inited
                onClicked: pdmOutputSettingsDialog.moveCondition(row, false)
            }
            BasicButton {
                objectName: "downButton"
                anchors.verticalCenter: parent.verticalCenter
                color: "#2385b2"
                icon.source: "qrc:/OKIRO/images/icons/caret-down_white.svg"
                opacity: row.isLastCondition ? 0 : 1
                enabled: !row.isLastCondition
                onClicked: pdmOutputSettingsDialog.moveCondition(row, true)
            }
        }

        // The title opens the condition; on the add row the whole row from
        // there opens a new one.
        ClickArea {
            objectName: "conditionTextArea"
            x: rowContent.leftPadding + (row.comboShown ? operatorCombo.width + 10 : 0)
            width: (row.isAddNewButton ? row.width : rowContent.x + deleteButton.x - 10) - x
            height: row.height
            onClicked: row.showInternalFuncDialog()
        }
        BasicButton {
            objectName: "addConditionButton"
            visible: row.isAddNewButton
            x: row.gap
            anchors.verticalCenter: parent.verticalCenter
            text: "+  Добавить условие"
            onClicked: row.showInternalFuncDialog()
        }
        Image {
            objectName: "addRowArrow"
            visible: row.isAddNewButton
            anchors.right: parent.right
            anchors.rightMargin: 1.18 * row.height
            anchors.verticalCenter: parent.verticalCenter
            source: "qrc:/OKIRO/images/icons/settings/listItemRight.svg"
            sourceSize.height: Math.floor(0.3 * row.height)
        }
    }

    // One duty step: its duty, and its condition or the add button. Its
    // content follows the output's duty lists by binding.
    component DutyRow: MyListViewRow {
        id: dutyRow

        readonly property int listPwmBtnIndex: index
        readonly property int idd: model.idd
        readonly property var output: pdmOutputSettingsDialog.thisOutput
        readonly property int thisFunctionID: output ? output.pwmFunctionsOrder[idd] : 0
        readonly property bool isFunctionActive: output ? ((output.pwmFunctionsActiveBits >> idd) & 1) === 1 : false
        readonly property string thisFunctionTitle: isFunctionActive ? oKiro.getPdmFunctionDescription(thisFunctionID) : ""
        readonly property real gap: (width - dutyLabel.width - 3 * dutyDeleteButton.width - width / 2) / 6

        objectName: "dutyRow" + idd
        width: listOfPwmFunctions.width
        height: listOfFunctions.rowHeight

        function showInternalFuncDialog(isAddNew) {
            pdmOutputSettingsDialog.showDutyEditor(dutyRow, isAddNew)
        }

        Row {
            id: dutyContent
            objectName: "dutyContent"
            height: 0.97 * dutyRow.height
            anchors.verticalCenter: parent.verticalCenter
            spacing: dutyRow.gap
            leftPadding: dutyRow.gap
            rightPadding: 2 * dutyRow.gap

            BasicLabel {
                id: dutyLabel
                objectName: "dutyLabel"
                text: model.duty
                color: "#1a1a1a"
                font.pixelSize: Math.floor(dutyContent.height / 4.5)
                width: font.pixelSize * 4 / 1.5
                height: dutyContent.height
                horizontalAlignment: Text.AlignLeft
                wrapMode: Text.Wrap
            }
            BasicLabel {
                objectName: "dutyTitle"
                visible: dutyRow.isFunctionActive
                text: dutyRow.thisFunctionTitle
                textFormat: Text.PlainText
                color: "#1a1a1a"
                font.pixelSize: dutyLabel.font.pixelSize
                width: 0.4 * dutyRow.width + dutyRow.gap
                height: dutyContent.height
                horizontalAlignment: Text.AlignLeft
                wrapMode: Text.Wrap
            }
            BasicButton {
                objectName: "addDutyButton"
                visible: !dutyRow.isFunctionActive
                anchors.verticalCenter: parent.verticalCenter
                text: "+  Добавить условие"
                onClicked: dutyRow.showInternalFuncDialog(true)
            }
            BasicButton {
                id: dutyDeleteButton
                objectName: "deleteButton"
                erases: true
                visible: dutyRow.isFunctionActive
                anchors.verticalCenter: parent.verticalCenter
                color: "#E24147"
                icon.source: "qrc:/OKIRO/images/icons/delete.svg"
                onClicked: pdmOutputSettingsDialog.deleteDuty(dutyRow)
            }
            BasicButton {
                objectName: "upButton"
                visible: dutyRow.isFunctionActive
                anchors.verticalCenter: parent.verticalCenter
                color: "#2385b2"
                icon.source: "qrc:/OKIRO/images/icons/caret-arrow-up_white.svg"
                opacity: dutyRow.listPwmBtnIndex === 0 ? 0 : 1
                enabled: dutyRow.listPwmBtnIndex !== 0
                onClicked: pdmOutputSettingsDialog.moveDuty(dutyRow, false)
            }
            BasicButton {
                objectName: "downButton"
                visible: dutyRow.isFunctionActive
                anchors.verticalCenter: parent.verticalCenter
                color: "#2385b2"
                icon.source: "qrc:/OKIRO/images/icons/caret-down_white.svg"
                opacity: dutyRow.idd === 15 ? 0 : 1
                enabled: dutyRow.idd !== 15
                onClicked: pdmOutputSettingsDialog.moveDuty(dutyRow, true)
            }
        }

        Image {
            objectName: "dutyRowArrow"
            visible: dutyRow.isFunctionActive
            anchors.right: parent.right
            anchors.rightMargin: dutyContent.leftPadding
            anchors.verticalCenter: parent.verticalCenter
            source: "qrc:/OKIRO/images/icons/settings/listItemRight.svg"
            sourceSize.height: Math.floor(0.3 * dutyRow.height)
        }
        // Opens an active step's condition; an empty step has its button.
        ClickArea {
            objectName: "dutyTextArea"
            width: dutyDeleteButton.x - 10
            height: dutyRow.height
            enabled: dutyRow.isFunctionActive
            onClicked: dutyRow.showInternalFuncDialog(false)
        }
    }
}
