import QtQuick 2.15
import OKIRO 1.0
import "../utils/ConditionList.js" as ConditionList

// One global function of the module: its conditions in order, each joined to
// the one before by OR ("Или") or AND ("И"). Conditions are added and edited
// in the condition editor; here they are ordered, joined and deleted, each
// change written into the function at once. The list that pushed the page
// refreshes its rows on `onAccepted`, which the page emits once, when it
// goes, whatever closes it.
BasicDialog {
    id: globalFunctionDialog
    objectName: "globalFunctionDialog"

    // The global function edited.
    property int parentFuncId: 0
    readonly property var thisGlobalFunc: DevSettings.pdm ? DevSettings.pdm.functions[parentFuncId] : undefined
    // The function's condition count (0 without a function).
    readonly property int conditionsCount: thisGlobalFunc ? thisGlobalFunc.functionsCount : 0
    property bool inited: false

    readonly property string editorUrl: "qrc:/OKIRO/qml/logicDialogs/InternalFunctionSettingsDialog.qml"

    // The condition editor open now, and what its save is for.
    property QtObject openEditor: null
    property int editedRowIndex: -1
    property int countBeforeEdit: 0
    // A row is being removed: its model row goes when its animation ends,
    // so until then the rows' indexes are not yet the conditions' places.
    property bool removalPending: false

    fullScreen: true
    headerIcon: "qrc:/OKIRO/images/icons/file_binary_white.svg"
    // The name comes from the settings image: text, never markup.
    dialogTitle.textFormat: Text.PlainText
    dialogTitle.text: "Настройка функции '" + (thisGlobalFunc ? thisGlobalFunc.functionName : "") + "'"
    applyButtonRight.visible: DevSettings.pdm.hasChanges
    applyButtonRight.onClicked: oKiroKernel.applyNewPdmSettings()
    backgroundItem.color: "#eaeaeb"

    Component.onCompleted: {
        oKiroKernel.newConfigDownloadedFromOkiro.connect(destroyBasicDialog)
        updateAll()
    }
    Component.onDestruction: {
        oKiroKernel.newConfigDownloadedFromOkiro.disconnect(destroyBasicDialog)
        if (openEditor)
            openEditor.onAccepted.disconnect(conditionSaved)
        onAccepted()
    }

    // The rows, built once: one per condition, then the add row. A stored
    // count above 16 lists none.
    function updateAll() {
        inited = false
        functionsList.model = null
        functionsModel.clear()
        if (thisGlobalFunc && conditionsCount <= ConditionList.maxConditions) {
            var order = thisGlobalFunc.functionsOrder
            for (var i = 0; i < conditionsCount; ++i)
                functionsModel.append({ isAddNewButton: false, thisFunctionID: order[i] })
        }
        functionsModel.append({ isAddNewButton: true, thisFunctionID: 0 })
        functionsList.model = functionsModel
        inited = true
    }

    function raiseChanges() {
        DevSettings.pdm.functionsHasChanges = true
    }

    function operatorChanged(k, isAnd) {
        if (ConditionList.setOperator(thisGlobalFunc, k, isAnd))
            raiseChanges()
    }

    function conditionPlace(row) {
        return thisGlobalFunc ? ConditionList.place(row, conditionsCount, removalPending) : -1
    }

    function deleteCondition(row) {
        var place = conditionPlace(row)
        if (place < 0 || !thisGlobalFunc.removeChildFunc(place))
            return
        raiseChanges()
        removalPending = true
        row.removeInListView(functionsList, place)
    }

    function moveConditionUp(row) {
        var place = conditionPlace(row)
        if (place < 1 || !thisGlobalFunc.moveUpChildFunc(place))
            return
        raiseChanges()
        row.moveInListView(functionsList, place, place - 1)
    }

    function moveConditionDown(row) {
        var place = conditionPlace(row)
        // The last condition has nothing below it to change places with.
        if (place < 0 || place + 1 >= conditionsCount || !thisGlobalFunc.moveDownChildFunc(place))
            return
        raiseChanges()
        row.moveInListView(functionsList, place, place + 1)
    }

    // Opens the condition editor for a row: a new condition on the add row
    // (refused at 16), the row's own otherwise (none for an id outside the
    // module's functions).
    function showInternalFuncDialog(row) {
        if (!thisGlobalFunc || removalPending || openEditor)
            return
        if (row.isAddNewButton && conditionsCount >= ConditionList.maxConditions) {
            infoDialog("Лимит 16 строчек!\nНо вы можете вложить одну глобальную функцию в другую...")
            return
        }
        if (!row.isAddNewButton && !ConditionList.isFunctionId(row.thisFuncId))
            return
        editedRowIndex = row.listBtnIndex
        countBeforeEdit = conditionsCount
        var editor = ConditionList.openEditor(editorUrl, oKiro, {
                                                  thisFunctionId: row.isAddNewButton ? 0 : row.thisFuncId,
                                                  isAddNew: row.isAddNewButton,
                                                  functionParent: OkiroEnums.FunctionParent_PdmGlobalFunction,
                                                  parentGlobalFunction: parentFuncId,
                                                  parentFunctionsCount: conditionsCount
                                              })
        if (editor === null)
            return
        openEditor = editor
        editor.onAccepted.connect(conditionSaved)
    }

    function conditionSaved() {
        ConditionList.saved(thisGlobalFunc, functionsList, functionsModel, editedRowIndex, countBeforeEdit,
                            scrollAnimation)
    }

    ListModel {
        id: functionsModel
        onCountChanged: globalFunctionDialog.removalPending = false
    }

    ListModel {
        id: operatorModel
        ListElement { text: "Или" }
        ListElement { text: "И" }
    }

    Rectangle {
        id: conditionsHeader
        objectName: "conditionsHeader"
        parent: globalFunctionDialog.backgroundItem
        width: parent.width
        height: AppStyle.basicRowHeight / 2
        color: "gray"

        BasicLabel {
            objectName: "conditionsHeaderLabel"
            anchors.fill: parent
            leftPadding: 20 * AppStyle.pixelScale
            text: "Вложенные условия глобальной функции"
            color: "white"
        }
    }

    ListView {
        id: functionsList
        objectName: "functionsList"
        parent: globalFunctionDialog.backgroundItem
        anchors.top: conditionsHeader.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        clip: true
        // Every row stays made: the handlers reach rows by their index.
        cacheBuffer: 170 * AppStyle.basicRowHeight
        boundsBehavior: Flickable.StopAtBounds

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
            NumberAnimation { properties: "x,y"; duration: 300; easing.type: Easing.OutQuad }
        }
        displaced: Transition {
            NumberAnimation { properties: "x,y"; duration: 300; easing.type: Easing.OutQuad }
        }

        delegate: ConditionRow {}
    }

    // A condition row, or the add row at the end.
    component ConditionRow: MyListViewRow {
        id: row

        readonly property bool isAddNewButton: model.isAddNewButton
        readonly property int thisFuncId: model.thisFunctionID
        readonly property int listBtnIndex: index
        property string thisFunctionTitle: ""

        readonly property bool isFirst: listBtnIndex === 0
        readonly property bool isLastCondition: listBtnIndex === functionsModel.count - 2
        readonly property bool isAnd: !isFirst && operatorCombo.currentIndex === 1
        readonly property real step: 20 * AppStyle.pixelScale
        readonly property real comboWidth: 90 * AppStyle.pixelScale
        readonly property real startX: step + (isAnd ? step : 0)

        objectName: isAddNewButton ? "addConditionRow" : "conditionRow" + listBtnIndex
        width: functionsList.width
        height: AppStyle.basicRowHeight

        // The operator from the model while the combo cannot write, the
        // text from the wording.
        function updateRowContent() {
            operatorCombo.enabled = false
            if (!isAddNewButton && listBtnIndex >= 1 && listBtnIndex < globalFunctionDialog.conditionsCount) {
                var operators = globalFunctionDialog.thisGlobalFunc.operatorsBetweenFunctions
                operatorCombo.currentIndex = (operators >> (listBtnIndex - 1)) & 1
                operatorCombo.enabled = true
            }
            thisFunctionTitle = isAddNewButton ? "" : getPdmFunctionDescription(thisFuncId)
        }
        Component.onCompleted: updateRowContent()

        MyComboBox {
            id: operatorCombo
            objectName: "operatorCombo"
            x: row.startX
            anchors.verticalCenter: parent.verticalCenter
            width: row.comboWidth
            model: operatorModel
            visible: !row.isAddNewButton && !row.isFirst
            onCurrentIndexChanged: {
                if (enabled && globalFunctionDialog.inited)
                    globalFunctionDialog.operatorChanged(row.listBtnIndex, currentIndex === 1)
            }
        }

        // The condition's text; a click on it opens the condition.
        Item {
            id: textArea
            objectName: "conditionTextArea"
            visible: !row.isAddNewButton
            x: row.isFirst ? row.startX : row.startX + row.comboWidth + row.step
            width: 0.6 * row.width - (row.isAnd ? row.step : 0) + (row.isFirst ? row.comboWidth + row.step : 0)
            height: row.height

            BasicLabel {
                objectName: "conditionTitle"
                anchors.fill: parent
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
            ClickArea {
                objectName: "conditionTextMouseArea"
                anchors.fill: parent
                onClicked: globalFunctionDialog.showInternalFuncDialog(row)
            }
        }

        Row {
            objectName: "conditionButtons"
            visible: !row.isAddNewButton
            x: textArea.x + textArea.width + row.step
            anchors.verticalCenter: parent.verticalCenter
            spacing: row.step

            BasicButton {
                id: deleteButton
                objectName: "deleteButton"
                erases: true
                color: "#E24147"
                icon.source: "qrc:/OKIRO/images/icons/delete.svg"
                onClicked: globalFunctionDialog.deleteCondition(row)
            }
            // The arrows keep their places when one is hidden.
            Item {
                width: upButton.implicitWidth
                height: upButton.implicitHeight
                BasicButton {
                    id: upButton
                    objectName: "upButton"
                    color: "#2385b2"
                    icon.source: "qrc:/OKIRO/images/icons/caret-arrow-up_white.svg"
                    visible: !row.isFirst
                    enabled: !row.isFirst && globalFunctionDialog.inited
                    onClicked: globalFunctionDialog.moveConditionUp(row)
                }
            }
            Item {
                width: downButton.implicitWidth
                height: downButton.implicitHeight
                BasicButton {
                    id: downButton
                    objectName: "downButton"
                    color: "#2385b2"
                    icon.source: "qrc:/OKIRO/images/icons/caret-down_white.svg"
                    visible: !row.isLastCondition
                    enabled: !row.isLastCondition
                    onClicked: globalFunctionDialog.moveConditionDown(row)
                }
            }
        }

        // The add row opens a new condition wherever it is pressed.
        ClickArea {
            objectName: "addRowMouseArea"
            anchors.fill: parent
            visible: row.isAddNewButton
            onClicked: globalFunctionDialog.showInternalFuncDialog(row)
        }
        BasicButton {
            objectName: "addConditionButton"
            visible: row.isAddNewButton
            x: row.step
            anchors.verticalCenter: parent.verticalCenter
            text: "+  Добавить условие"
            onClicked: globalFunctionDialog.showInternalFuncDialog(row)
        }
        Image {
            objectName: "addRowArrow"
            visible: row.isAddNewButton
            anchors.right: parent.right
            anchors.rightMargin: 0.6 * row.height
            anchors.verticalCenter: parent.verticalCenter
            source: "qrc:/OKIRO/images/icons/settings/listItemRight.svg"
            sourceSize.height: Math.floor(0.3 * row.height)
        }
    }
}
