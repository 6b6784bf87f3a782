import QtQuick 2.15
import OKIRO 1.0

// The module's outputs: one row per output of the board. A name puts an
// output in use: only a named output can be set up (its own page) or
// cleared, and shows a summary of its protection. Names go into the model at
// every keystroke; the header's "Применить" hands the module settings to the
// kernel, which resets every unnamed output to its defaults when it writes
// the outputs.
BasicDialog {
    id: pdmOutputsListDialog
    objectName: "pdmOutputsListDialog"

    // False while the rows are rebuilt: texts stay empty and the name
    // fields write nothing.
    property bool inited: false

    property alias outputsListModel: outputsListModel

    fullScreen: true
    headerIcon: "qrc:/OKIRO/images/icons/settings/custom_white.svg"
    dialogTitle.text: "Список выходов PDM"
    applyButtonRight.visible: DevSettings.pdm.hasChanges
    applyButtonRight.onClicked: oKiroKernel.applyNewPdmSettings()

    // One row per output of the board, at the scroll position the list had.
    function reloadListViewModel() {
        var position = listOfOutputs.contentY
        inited = false
        listOfOutputs.model = null
        outputsListModel.clear()
        var count = oKiro.pdmDescription ? oKiro.pdmDescription.outputsCount || 0 : 0
        for (var i = 0; i < count; ++i)
            outputsListModel.append({ idd: i })
        listOfOutputs.model = outputsListModel
        listOfOutputs.forceLayout()
        listOfOutputs.contentY = position
        inited = true
    }

    // The summary of a named output's protection, as rich text.
    function summaryOf(output) {
        var value = function (text) { return "<font color='#000000'>" + text }
        var seconds = function (ms) { return (ms / 1000).toFixed(2) }
        var always = output.retryCount < 255 ? String(output.retryCount) : "Всегда"
        var withMaster = ((output.configBits >> OkiroEnums.OutputShutdownWithMasterShutdown) & 1) === 1
        return "Лимит: " + value(output.maxCurrent) + "A</font> "
               + "Пик: " + value(output.maxInrushCurrent + "A (" + seconds(output.inrushDelay)) + "сек)</font><br>"
               + "Макс Кол-во попыток: " + value(always) + "</font><br>"
               + "Задержка попыток: " + value(seconds(output.retryDelay)) + " сек</font><br>"
               + "Выкл с аварийным вык-ем: " + value(withMaster ? "Да" : "Нет") + "</font><br>"
    }

    // Takes output `index` out of use: its name goes, and so do its
    // conditions when next the settings are applied.
    function askClear(index, shownName) {
        createDialog({
            dialogTitle: "Внимание",
            dialogText: "Вы действительно хотите удалить настройки выхода " + (index + 1) + " " + shownName + " ?",
            isCancelBtnVisible: true
        }, function () {
            var pdm = DevSettings.pdm
            var output = pdm.outputs[index]
            if (output.functionsCount !== 0)
                pdm.functionsHasChanges = true
            output.outputName = ""
            pdm.outputsHasChanges = true
            pdmOutputsListDialog.reloadListViewModel()
        })
    }

    Component.onCompleted: {
        oKiroKernel.newConfigDownloadedFromOkiro.connect(reloadListViewModel)
        reloadListViewModel()
    }
    Component.onDestruction: oKiroKernel.newConfigDownloadedFromOkiro.disconnect(reloadListViewModel)

    ListModel {
        id: outputsListModel
        objectName: "outputsListModel"
    }

    ListView {
        id: listOfOutputs
        objectName: "listOfOutputs"
        parent: pdmOutputsListDialog.backgroundItem
        anchors.fill: parent
        clip: true

        delegate: Rectangle {
            id: outputRow
            objectName: "outputRow"

            readonly property int curIndex: index
            readonly property int outputIndex: idd
            readonly property QtObject output: DevSettings.pdm.outputs[outputIndex]
            readonly property bool inUse: nameField.text.trim() !== ""
            readonly property var description: oKiro.pdmDescription || {}

            width: ListView.view ? ListView.view.width : 0
            height: 1.5 * AppStyle.basicRowHeight
            color: "#F4F5F7"
            border.width: 1
            border.color: "lightGray"

            BasicLabel {
                id: numberLabel
                objectName: "numberLabel"
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                width: 4 * font.pixelSize
                text: "  #" + (outputRow.outputIndex + 1)
                textFormat: Text.PlainText
                color: "#1a1a1a"
                font.pixelSize: 1.5 * AppStyle.basicFontSize
            }

            BasicLabel {
                id: descriptionLabel
                objectName: "descriptionLabel"
                anchors.left: numberLabel.right
                anchors.verticalCenter: parent.verticalCenter
                width: 8 * AppStyle.basicFontSize
                textFormat: Text.PlainText
                lineHeight: 2
                color: "#505050"
                text: {
                    if (!pdmOutputsListDialog.inited)
                        return ""
                    var i = outputRow.outputIndex
                    var current = (outputRow.description.outputsRecommendedCurrent || [])[i]
                    var pwm = (outputRow.description.isOutputPwm || [])[i] === true
                    var pin = (outputRow.description.outputPins || [])[i]
                    return "Выход " + current + (pwm ? "A ШИМ" : "A") + "\nпин " + (pin !== undefined ? pin : "")
                }
            }

            MyTextField {
                id: nameField
                objectName: "nameField"
                anchors.left: descriptionLabel.right
                anchors.leftMargin: 20 * scaleX
                anchors.verticalCenter: parent.verticalCenter
                width: 275 * scaleX
                maximumLength: 30
                maximumBytes: PdmOutputSettings.NameBytes
                placeholderText: "название выхода"
                enabled: false
                // Every keystroke is an edit; blanks around the name are not
                // kept.
                onTextChanged: {
                    if (!enabled || !pdmOutputsListDialog.inited)
                        return
                    outputRow.output.outputName = text.trim()
                    DevSettings.pdm.outputsHasChanges = true
                }
            }

            Column {
                id: buttonsColumn
                objectName: "buttonsColumn"
                anchors.left: nameField.right
                anchors.leftMargin: 20 * scaleX
                anchors.verticalCenter: parent.verticalCenter
                spacing: 0.06 * outputRow.height

                BasicButton {
                    id: configureButton
                    objectName: "configureButton"
                    width: 220 * scaleX
                    height: 0.42 * outputRow.height
                    text: "Настроить"
                    icon.source: "qrc:/OKIRO/images/icons/settings/custom_white.svg"
                    fontSize: AppStyle.basicFontSize
                    enabled: outputRow.inUse
                    onClicked: settingsStackView.push(pdmOutputSettingsDialog, { currOutput: outputRow.outputIndex })
                }
                BasicButton {
                    objectName: "clearButton"
                    erases: true
                    width: configureButton.width
                    height: configureButton.height
                    text: "Удалить"
                    icon.source: "qrc:/OKIRO/images/icons/delete.svg"
                    color: "#E24147"
                    fontSize: AppStyle.basicFontSize
                    enabled: configureButton.enabled
                    onClicked: pdmOutputsListDialog.askClear(outputRow.outputIndex, nameField.text)
                }
            }

            BasicLabel {
                objectName: "summaryLabel"
                anchors.left: buttonsColumn.right
                anchors.leftMargin: 20 * scaleX
                anchors.right: parent.right
                // The four lines centred in the row (the text's closing
                // break adds an empty fifth below them).
                anchors.top: parent.top
                anchors.topMargin: (outputRow.height - 4 * lineHeight) / 2
                verticalAlignment: Text.AlignTop
                color: "#909090"
                font.pixelSize: outputRow.width / 62
                lineHeightMode: Text.FixedHeight
                lineHeight: 1.2 * font.pixelSize
                textFormat: Text.RichText
                visible: outputRow.inUse
                text: pdmOutputsListDialog.inited ? pdmOutputsListDialog.summaryOf(outputRow.output) : ""
            }

            // The stored name, set while the field is disabled, so that
            // setting it is no edit.
            Component.onCompleted: {
                nameField.text = output.outputName
                nameField.enabled = true
            }
        }
    }
}
