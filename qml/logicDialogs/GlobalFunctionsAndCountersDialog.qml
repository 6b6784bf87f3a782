import QtQuick 2.15
import OKIRO 1.0

// The module's global functions and counters in one list, in the order the
// user gives them: add, rename (global functions), move, read where an entry
// is used, delete, and open the entry's editor. Every edit goes into the
// module's model at once and flags its functions; the header's "Применить"
// hands the module settings to the kernel.
//
// A row composes its description and usage text only when it is made and
// when it is refreshed (needUpdateSignal, a move, a removal), and sets its
// height then: these texts are costly, and a list may hold 200 entries.
BasicDialog {
    id: globalFunctionsAndCountersDialog
    objectName: "globalFunctionsAndCountersDialog"

    // The entries as the model orders them ({ funcId, listIndex }); row i of
    // the view stands for entry i.
    property var listViewOrder: []
    // A row is going away: until its model row is removed, the rows'
    // indexes are not yet the entries' places, so nothing else may change.
    property bool removalPending: false
    // The counter editor open now and the slot a new counter takes.
    property QtObject openCounterEditor: null
    property int newCounterSlot: -1
    // The global function page pushed from here, while it is open.
    property QtObject openFunctionPage: null

    readonly property int maxCounters: 32
    readonly property string newFunctionName: "Новая функция"
    readonly property string counterEditorUrl: "qrc:/OKIRO/qml/logicDialogs/CounterFunctionDialog.qml"

    fullScreen: true
    headerIcon: "qrc:/OKIRO/images/icons/settings/settings_white.svg"
    dialogTitle.text: "Настройка счетчиков и глобальных функций"
    applyButtonRight.visible: DevSettings.pdm.hasChanges
    applyButtonRight.onClicked: oKiroKernel.applyNewPdmSettings()
    backgroundItem.color: "#eaeaeb"

    Component.onCompleted: {
        oKiroKernel.newConfigDownloadedFromOkiro.connect(updateView)
        updateView()
    }
    Component.onDestruction: {
        oKiroKernel.newConfigDownloadedFromOkiro.disconnect(updateView)
        if (openCounterEditor)
            openCounterEditor.onAccepted.disconnect(counterAdded)
        if (openFunctionPage)
            openFunctionPage.onAccepted.disconnect(functionPageLeft)
    }

    function hasBit(value, bit) {
        return ((value >>> bit) & 1) === 1
    }

    function updateListViewOrder() {
        listViewOrder = DevSettings.pdm.getGlobalFuncListOrder()
    }

    // The rows, built while the model is detached so that the view makes
    // them once.
    function updateView() {
        updateListViewOrder()
        functionsList.model = null
        functionsModel.clear()
        for (var i = 0; i < listViewOrder.length; ++i) {
            if (listViewOrder[i].funcId < MyDefines.max_PDM_FUNCTIONS_COUNT)
                functionsModel.append({ thisFunctionID: listViewOrder[i].funcId })
        }
        functionsList.model = functionsModel
    }

    function raiseChanges() {
        DevSettings.pdm.functionsHasChanges = true
    }

    // The row of slot `funcId` now, or -1.
    function rowOfSlot(funcId) {
        for (var i = 0; i < functionsModel.count; ++i) {
            if (functionsModel.get(i).thisFunctionID === funcId)
                return i
        }
        return -1
    }

    // A new entry's row at the end, scrolled to the bottom of the view.
    function appendRow(funcId) {
        functionsModel.append({ thisFunctionID: funcId })
        Qt.callLater(scrollToEnd)
    }

    function scrollToEnd() {
        var from = functionsList.contentY
        functionsList.positionViewAtEnd()
        var to = functionsList.contentY
        if (to === from)
            return
        functionsList.contentY = from
        scrollAnimation.to = to
        scrollAnimation.restart()
    }

    // ---- adding ----

    function addFunction() {
        if (removalPending)
            return
        var slot = createNewFuncId(DevSettings.pdm.functions)
        if (slot < 0)
            return
        var func = DevSettings.pdm.functions[slot]
        // A free slot of an image or a file may still hold conditions and
        // fields of an old function: the new one starts empty.
        func.reset()
        func.configBits = 1 << OkiroEnums.FunctionIsGlobal
        func.functionName = newFunctionName
        func.listIndex = listViewOrder.length
        raiseChanges()
        appendRow(slot)
        updateListViewOrder()
    }

    // The counters are numbered afresh on every press, also when the limit
    // is then met; the counter editor writes the new counter when saved.
    function addCounter() {
        if (removalPending || openCounterEditor)
            return
        var count = DevSettings.pdm.reindexCounters()
        if (count >= maxCounters) {
            infoDialog("Лимит доступного количества счетчиков исчерпан, " + maxCounters)
            return
        }
        var slot = createNewFuncId(DevSettings.pdm.functions)
        if (slot < 0)
            return
        var editor = openCounterDialog({ thisFunctionId: slot, isAddNew: true,
                                         listIndex: listViewOrder.length, countersCount: count })
        if (editor === null)
            return
        newCounterSlot = slot
        openCounterEditor = editor
        editor.onAccepted.connect(counterAdded)
    }

    function openCounterDialog(props) {
        var component = Qt.createComponent(counterEditorUrl)
        if (component.status !== Component.Ready) {
            console.warn("cannot open the counter editor: " + component.errorString())
            return null
        }
        return component.createObject(oKiro, props)
    }

    function counterAdded() {
        openCounterEditor = null
        raiseChanges()
        appendRow(newCounterSlot)
        updateListViewOrder()
    }

    // ---- opening an entry ----

    function openEntry(row) {
        if (removalPending)
            return
        var func = DevSettings.pdm.functions[row.thisFuncId]
        if (hasBit(func.configBits, OkiroEnums.FunctionIsCounter)) {
            var editor = openCounterDialog({ thisFunctionId: row.thisFuncId, isAddNew: false })
            if (editor !== null)
                editor.onAccepted.connect(functionsList.needUpdateSignal)
        } else if (row.isThisFuncGlobal) {
            var page = settingsStackView.push(globalFunctionDialog, { parentFuncId: row.thisFuncId })
            if (page) {
                openFunctionPage = page
                page.onAccepted.connect(functionPageLeft)
            }
        }
    }

    // The global function page emits onAccepted once, when it goes.
    function functionPageLeft() {
        openFunctionPage = null
        functionsList.needUpdateSignal()
    }

    // ---- moving ----

    // Rows `upper` and `upper` + 1 change places: the two list indexes
    // swap, since they are 0 to n − 1 in list order.
    function swapWithNext(row, upper, movedFrom, movedTo) {
        if (removalPending || upper < 0 || upper + 1 >= listViewOrder.length)
            return
        var a = DevSettings.pdm.functions[listViewOrder[upper].funcId]
        var b = DevSettings.pdm.functions[listViewOrder[upper + 1].funcId]
        a.listIndex = a.listIndex + 1
        if (b.listIndex > 0)
            b.listIndex = b.listIndex - 1
        row.moveInListView(functionsList, movedFrom, movedTo)
        raiseChanges()
        updateListViewOrder()
    }

    function moveUp(row) {
        var i = row.listBtnIndex
        if (i > 0)
            swapWithNext(row, i - 1, i, i - 1)
    }

    function moveDown(row) {
        var i = row.listBtnIndex
        swapWithNext(row, i, i, i + 1)
    }

    // ---- deleting ----

    function deleteEntry(row) {
        if (removalPending)
            return
        var slot = row.thisFuncId
        var func = DevSettings.pdm.functions[slot]
        // Asked anew: what uses the entry may have changed since the row
        // was last refreshed.
        var usage = DevSettings.pdm.getFuncUsageInfo(slot)
        if (usage !== "") {
            infoDialog(usage + "\n\nлогика включения и выключения может поменяться!\n"
                       + "Измените настройки перед удалением\n\nУдаление отменено!")
            return
        }
        if (row.isEmpty) {
            removeSlot(slot)
            return
        }
        var isCounter = hasBit(func.configBits, OkiroEnums.FunctionIsCounter)
        createDialog({
                         dialogTitle: "Внимание",
                         dialogText: "Вы действительно хотите удалить " + (isCounter ? "Счетчик '" : "Функцию '")
                                     + func.functionName + "' ?",
                         isCancelBtnVisible: true,
                         acceptBtnText: "Удалить",
                         acceptBtnColor: "#975a5a"
                     }, function () {
                         if (removeSlot(slot))
                             functionsList.needUpdateSignal()
                     })
    }

    // Frees the slot of an entry still listed and lets its row go; false
    // when the slot is no entry of the list any more (new settings came
    // while the question was open).
    function removeSlot(slot) {
        var index = rowOfSlot(slot)
        var func = DevSettings.pdm.functions[slot]
        if (removalPending || index < 0
                || !(hasBit(func.configBits, OkiroEnums.FunctionIsGlobal)
                     || hasBit(func.configBits, OkiroEnums.FunctionIsCounter)))
            return false
        DevSettings.pdm.deleteGlobFunction(slot)
        updateListViewOrder()
        var row = functionsList.itemAtIndex(index)
        if (row) {
            removalPending = true
            row.removeInListView(functionsList, index)
        } else {
            functionsModel.remove(index)
        }
        return true
    }

    ListModel {
        id: functionsModel
        onCountChanged: globalFunctionsAndCountersDialog.removalPending = false
    }

    // ---- the screen ----

    Rectangle {
        id: addBar
        objectName: "addBar"
        parent: globalFunctionsAndCountersDialog.backgroundItem
        width: parent.width
        height: AppStyle.basicRowHeight
        color: "#F4F5F7"

        Item {
            width: parent.width / 2
            height: parent.height
            BasicButton {
                id: addFunctionButton
                objectName: "addFunctionButton"
                anchors.centerIn: parent
                text: "Добавить функцию"
                onClicked: globalFunctionsAndCountersDialog.addFunction()
            }
        }
        Item {
            x: parent.width / 2
            width: parent.width / 2
            height: parent.height
            BasicButton {
                id: addCounterButton
                objectName: "addCounterButton"
                anchors.centerIn: parent
                text: "Добавить счетчик"
                onClicked: globalFunctionsAndCountersDialog.addCounter()
            }
        }
    }

    ListView {
        id: functionsList
        objectName: "functionsList"
        parent: globalFunctionsAndCountersDialog.backgroundItem
        anchors.top: addBar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        // Rows near the visible area stay made: scrolling back composes no
        // text again.
        cacheBuffer: globalFunctionsAndCountersDialog.firstFrameCacheBuffer(40 * AppStyle.basicRowHeight)
        displayMarginEnd: globalFunctionsAndCountersDialog.firstFrameMarginEnd(height)

        // Every row refreshes its texts and height.
        signal needUpdateSignal()

        NumberAnimation {
            id: scrollAnimation
            objectName: "scrollAnimation"
            target: functionsList
            property: "contentY"
            duration: 300
            easing.type: Easing.InOutQuad
        }

        add: Transition {
            NumberAnimation { property: "x"; from: -20 * AppStyle.pixelScale; to: 0; duration: 300 }
            NumberAnimation { property: "opacity"; from: 0.5; to: 1; duration: 200 }
            NumberAnimation { property: "scale"; from: 0.8; to: 1; duration: 300 }
        }
        move: Transition {
            NumberAnimation { property: "x"; from: -20 * AppStyle.pixelScale; to: 0; duration: 300 }
            NumberAnimation { property: "y"; duration: 300; easing.type: Easing.OutQuad }
            NumberAnimation { property: "scale"; from: 0.8; to: 1; duration: 300 }
            NumberAnimation { property: "opacity"; from: 0.5; to: 1; duration: 200 }
        }
        displaced: Transition {
            NumberAnimation { properties: "x,y"; duration: 300; easing.type: Easing.OutQuad }
        }

        delegate: EntryRow {}
    }

    Image {
        objectName: "listShadow"
        parent: globalFunctionsAndCountersDialog.backgroundItem
        anchors.top: addBar.bottom
        width: parent.width
        height: 15 * AppStyle.pixelScale
        source: "qrc:/OKIRO/images/shadows_gradients/d5d5d5.jpg"
        opacity: 0.1
    }

    // One global function or counter.
    component EntryRow: MyListViewRow {
        id: row

        readonly property int listBtnIndex: index
        readonly property int thisFuncId: model.thisFunctionID
        readonly property var func: DevSettings.pdm.functions[thisFuncId]
        readonly property bool isThisFuncGlobal: func ? hasBit(func.configBits, OkiroEnums.FunctionIsGlobal) : false
        readonly property bool isEmpty: isThisFuncGlobal && func.functionsCount === 0
        // A counter's title follows its name at once.
        readonly property string thisFunctionTitle: isThisFuncGlobal ? "Функция: " : getPdmFunctionDescription(thisFuncId)
        property string globalFunctionDescription: ""
        property string thisFunctionUsage: ""

        readonly property real buttonHeight: Math.round(0.6 * AppStyle.basicRowHeight)
        readonly property bool isFirst: listBtnIndex === 0
        readonly property bool isLast: listBtnIndex === functionsList.count - 1

        objectName: "entryRow" + listBtnIndex
        width: functionsList.width
        height: AppStyle.basicRowHeight

        function updateRowContent() {
            if (!func)
                return
            nameField.enabled = false
            nameField.text = func.functionName
            nameField.enabled = true
            var description = isThisFuncGlobal
                    ? getGlobalFuncDescription(DevSettings.pdm.functions, thisFuncId)
                    : getCounterDescription(DevSettings.pdm.functions, thisFuncId)
            thisFunctionUsage = DevSettings.pdm.getFuncUsageInfo(thisFuncId)
            if (thisFunctionUsage === "")
                description += "<br><br><font color='#f54e42'>нигде не используется</font>"
            globalFunctionDescription = description
            fitHeight()
        }
        function fitHeight() {
            height = AppStyle.basicRowHeight + descriptionLabel.contentHeight
                    + (AppStyle.basicRowHeight - buttonHeight) / 2
        }

        Component.onCompleted: {
            functionsList.needUpdateSignal.connect(updateRowContent)
            updateRowContent()
        }
        Component.onDestruction: functionsList.needUpdateSignal.disconnect(updateRowContent)

        // A tap on the row opens the entry; the bands around the controls
        // below take taps and do nothing.
        ClickArea {
            objectName: "rowArea"
            anchors.fill: parent
            onPressedChanged: row.color = pressed ? "white" : "#F4F5F7"
            onClicked: globalFunctionsAndCountersDialog.openEntry(row)
        }

        BasicLabel {
            id: titleLabel
            objectName: "titleLabel"
            x: AppStyle.basicRowHeight
            height: AppStyle.basicRowHeight
            text: row.thisFunctionTitle
            textFormat: Text.PlainText
            color: "#1a1a1a"
        }

        MouseArea {
            objectName: "nameFieldGuard"
            visible: nameField.visible
            x: nameField.x - 25 * AppStyle.pixelScale
            y: nameField.y - 25 * AppStyle.pixelScale
            width: nameField.width + 50 * AppStyle.pixelScale
            height: nameField.height + 50 * AppStyle.pixelScale
        }

        MyTextField {
            id: nameField
            objectName: "nameField"
            visible: row.isThisFuncGlobal
            enabled: false
            x: titleLabel.x + titleLabel.width + height / 2
            y: (AppStyle.basicRowHeight - height) / 2
            height: row.buttonHeight
            width: 30 * font.pixelSize / 2
            placeholderText: "название функции"
            maximumLength: 30
            maximumBytes: PdmFunctionSettings.NameBytes
            borderColor: activeFocus ? "lightGreen" : AppStyle.borderColor

            onActiveFocusChanged: {
                if (activeFocus && text === globalFunctionsAndCountersDialog.newFunctionName)
                    text = ""
                else if (!activeFocus && text === "")
                    text = globalFunctionsAndCountersDialog.newFunctionName
            }
            onTextChanged: {
                if (!enabled || !row.func)
                    return
                globalFunctionsAndCountersDialog.raiseChanges()
                row.func.functionName = text.trim()
            }
            onAccepted: {
                if (row.func && text !== row.func.functionName) {
                    globalFunctionsAndCountersDialog.raiseChanges()
                    row.func.functionName = text.trim()
                }
            }
        }

        MouseArea {
            objectName: "buttonsGuard"
            x: buttons.x + buttons.firstShownX - 25 * AppStyle.pixelScale
            y: buttons.y - 25 * AppStyle.pixelScale
            width: buttons.width - buttons.firstShownX + 50 * AppStyle.pixelScale
            height: buttons.height + 50 * AppStyle.pixelScale
        }

        Row {
            id: buttons
            objectName: "rowButtons"
            anchors.right: parent.right
            anchors.rightMargin: 2 * row.buttonHeight
            y: (AppStyle.basicRowHeight - height) / 2
            spacing: row.buttonHeight / 2

            // Where the group begins: the usage button, else the first arrow
            // still shown.
            readonly property real firstShownX: usageButton.visible ? 0
                                                : upButton.opacity > 0 ? upButton.x
                                                : downButton.opacity > 0 ? downButton.x : deleteButton.x

            BasicButton {
                id: usageButton
                objectName: "usageButton"
                height: row.buttonHeight
                color: "#333"
                icon.source: "qrc:/OKIRO/images/icons/information.svg"
                visible: row.thisFunctionUsage !== ""
                onClicked: infoDialog(row.thisFunctionUsage)
            }
            BasicButton {
                id: upButton
                objectName: "upButton"
                height: row.buttonHeight
                color: "#2385b2"
                icon.source: "qrc:/OKIRO/images/icons/caret-arrow-up_white.svg"
                opacity: row.isFirst ? 0 : 1
                enabled: !row.isFirst
                onClicked: globalFunctionsAndCountersDialog.moveUp(row)
            }
            BasicButton {
                id: downButton
                objectName: "downButton"
                height: row.buttonHeight
                color: "#2385b2"
                icon.source: "qrc:/OKIRO/images/icons/caret-down_white.svg"
                opacity: row.isLast ? 0 : 1
                enabled: !row.isLast
                onClicked: globalFunctionsAndCountersDialog.moveDown(row)
            }
            BasicButton {
                id: deleteButton
                objectName: "deleteButton"
                erases: true
                height: row.buttonHeight
                color: "#E24147"
                icon.source: "qrc:/OKIRO/images/icons/delete.svg"
                text: "Удалить"
                onClicked: globalFunctionsAndCountersDialog.deleteEntry(row)
            }
        }

        BasicLabel {
            id: descriptionLabel
            objectName: "descriptionLabel"
            x: titleLabel.x
            y: AppStyle.basicRowHeight
            width: row.width - 2 * titleLabel.x
            text: row.globalFunctionDescription
            color: "#1a1a1a"
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignLeft
            // A new width wraps the text anew.
            onContentHeightChanged: row.fitHeight()
        }

        Image {
            objectName: "rowChevron"
            anchors.right: parent.right
            anchors.rightMargin: 50 * AppStyle.pixelScale
            anchors.verticalCenter: parent.verticalCenter
            source: "qrc:/OKIRO/images/icons/settings/listItemRight.svg"
            sourceSize.width: 20 * AppStyle.pixelScale
        }
    }
}
