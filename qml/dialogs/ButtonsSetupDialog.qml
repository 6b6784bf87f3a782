import QtQuick 2.15
import QtQuick.Controls.Basic 2.15
import OKIRO 1.0
import "../myComponents/ListRows.js" as ListRows

// The 16 inputs of the dash's input expansion module: for each, the lamp or
// gear indication it lights (or none) and whether it works inverted. Each
// input is one byte of the common settings: the indication's value in bits
// 0 to 6, the inversion in bit 7. Every edit goes into the model at once and
// flags the common settings; the header's "Применить" applies them.
BasicDialog {
    id: moduleDigitalInputsDialog
    objectName: "moduleDigitalInputsDialog"

    property var inputModuleChannelAssigment: DevSettings.dash.commonSettings.input16ChannelModuleSettings
    // Edits are written only once the rows are built.
    property bool inited: false

    readonly property int invertBit: 0x80
    readonly property int functionBits: 0x7F

    fullScreen: true
    headerIcon: "qrc:/OKIRO/images/icons/settings/button_white.svg"
    dialogTitle.text: "Настройка кнопок и других логических входов"
    applyButtonRight.visible: DevSettings.dash.hasChanges
    applyButtonRight.onClicked: oKiroKernel.applyNewOkiroSettings()

    function updateAll() {
        inited = false
        inputsModel.clear()
        var codes = inputModuleChannelAssigment
        for (var i = 0; i < codes.length; ++i) {
            inputsModel.append({
                title: "       Логический вход #" + (i + 1),
                actionIndex: codes[i] & functionBits,
                isInverted: (codes[i] & invertBit) !== 0
            })
        }
        inited = true
    }

    // The function list's row of a value; -1 for a value it has no row for
    // (the user lamps and the values past the last gear).
    function rowOf(value) {
        for (var i = 0; i < actionsListModel.count; ++i) {
            if (actionsListModel.get(i).idd === value)
                return i
        }
        return -1
    }

    // A row's edit: the function it shows and its inversion make the input's
    // code. While the list shows no row, the stored function stays and only
    // the inversion changes.
    function storeInput(input, listRow, inverted) {
        var codes = Array.from(DevSettings.dash.commonSettings.input16ChannelModuleSettings)
        var value = listRow >= 0 ? actionsListModel.get(listRow).idd : codes[input] & functionBits
        codes[input] = inverted ? value | invertBit : value
        DevSettings.dash.commonSettings.input16ChannelModuleSettings = codes
        DevSettings.dash.commonSettingsHasChanges = true
    }

    Component.onCompleted: {
        oKiroKernel.newConfigDownloadedFromOkiro.connect(updateAll)
        updateAll()
    }
    Component.onDestruction: oKiroKernel.newConfigDownloadedFromOkiro.disconnect(updateAll)

    ListModel {
        id: inputsModel
        objectName: "inputsModel"
    }

    ListModel {
        id: actionsListModel
        objectName: "actionsListModel"
        ListElement { text: "----------------"; idd: 0 }
        ListElement { text: "Лампа неисправности ABS"; idd: 1 }
        ListElement { text: "Лампа левого поворотника"; idd: 2 }
        ListElement { text: "Лампа правого поворотника"; idd: 3 }
        ListElement { text: "Лампа парковочных огней/ближнего света"; idd: 4 }
        ListElement { text: "Лампа дальнего света"; idd: 5 }
        ListElement { text: "Лампа неисправности двигателя"; idd: 6 }
        ListElement { text: "Лампа индикатор передней блокировки дифф."; idd: 7 }
        ListElement { text: "Лампа индикатор меж-осевой блокировки дифф."; idd: 8 }
        ListElement { text: "Лампа индикатор задней блокировки дифф."; idd: 9 }
        ListElement { text: "Лампа индикатор полного привода"; idd: 10 }
        ListElement { text: "Лампа неисправности полного привода"; idd: 11 }
        ListElement { text: "Лампа OverDrive OFF"; idd: 12 }
        ListElement { text: "Лампа неисправности тормозной системы"; idd: 13 }
        ListElement { text: "Лампа открытых дверей"; idd: 14 }
        ListElement { text: "Лампа низкого давления масла"; idd: 15 }
        ListElement { text: "Лампа DCCD Auto"; idd: 16 }
        ListElement { text: "Лампа DCCD Lock"; idd: 17 }
        ListElement { text: "Лампа DCCD 85%"; idd: 18 }
        ListElement { text: "Лампа DCCD 65%"; idd: 19 }
        ListElement { text: "Лампа DCCD 35%"; idd: 20 }
        ListElement { text: "Лампа DCCD 15%"; idd: 21 }
        ListElement { text: "Лампа DCCD 0%"; idd: 22 }
        ListElement { text: "Лампа Launch"; idd: 23 }
        ListElement { text: "Лампа Nitro"; idd: 24 }
        ListElement { text: "Передача - N"; idd: 32 }
        ListElement { text: "Передача - R"; idd: 33 }
        ListElement { text: "Передача - P"; idd: 34 }
        ListElement { text: "Передача - D"; idd: 35 }
        ListElement { text: "Передача - M"; idd: 36 }
        ListElement { text: "Передача - 1"; idd: 37 }
        ListElement { text: "Передача - 2"; idd: 38 }
        ListElement { text: "Передача - 3"; idd: 39 }
        ListElement { text: "Передача - 4"; idd: 40 }
        ListElement { text: "Передача - 5"; idd: 41 }
        ListElement { text: "Передача - 6"; idd: 42 }
        ListElement { text: "Передача - 7"; idd: 43 }
        ListElement { text: "Передача - 8"; idd: 44 }
    }

    Rectangle {
        parent: moduleDigitalInputsDialog.backgroundItem
        anchors.fill: parent
        color: "#F4F5F7"

        ListView {
            id: inputsList
            objectName: "inputsList"
            anchors.fill: parent
            clip: true
            model: inputsModel
            cacheBuffer: moduleDigitalInputsDialog.firstFrameCacheBuffer(Math.floor(AppStyle.basicRowHeight * 10))
            displayMarginEnd: moduleDigitalInputsDialog.firstFrameMarginEnd(height)

            delegate: Button {
                id: inputRow
                objectName: "inputRow" + index

                readonly property int input: index

                width: inputsList.width
                height: AppStyle.basicRowHeight
                clip: true
                // The row itself only shows a press: the keyboard goes to its
                // box and its switch.
                focusPolicy: Qt.NoFocus
                onClicked: inputsList.currentIndex = index

                background: Rectangle {
                    color: inputRow.pressed ? "white" : "#F4F5F7"
                    border.color: "lightGray"
                    border.width: 1
                }
                contentItem: Item {}

                BasicLabel {
                    id: titleLabel
                    objectName: "titleLabel"
                    anchors.left: parent.left
                    anchors.leftMargin: inputRow.height / 2
                    anchors.verticalCenter: parent.verticalCenter
                    // The room of the last input's number: the controls after
                    // the title stand alike in every row.
                    width: ListRows.numberedTitleWidth(titleMetrics, title, inputsModel.count)
                    text: title
                    textFormat: Text.PlainText
                    color: "#1a1a1a"

                    FontMetrics {
                        id: titleMetrics
                        font: titleLabel.font
                    }
                }
                MyComboBox {
                    id: functionCombo
                    objectName: "functionCombo"
                    anchors.left: titleLabel.right
                    anchors.leftMargin: inputRow.height
                    anchors.verticalCenter: parent.verticalCenter
                    width: inputRow.width / 4
                    height: 0.55 * inputRow.height
                    model: actionsListModel
                    enabled: false
                    onCurrentIndexChanged: {
                        if (moduleDigitalInputsDialog.inited && enabled)
                            moduleDigitalInputsDialog.storeInput(inputRow.input, currentIndex, invertCheckBox.checked)
                    }
                }
                CheckBoxRimu {
                    id: invertCheckBox
                    objectName: "invertCheckBox"
                    anchors.left: functionCombo.right
                    anchors.leftMargin: inputRow.height / 2
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Инвертированный"
                    enabled: false
                    onCheckedChanged: {
                        if (moduleDigitalInputsDialog.inited && enabled)
                            moduleDigitalInputsDialog.storeInput(inputRow.input, functionCombo.currentIndex, checked)
                    }
                }

                // Set from the row while both are disabled, so that setting
                // them is not taken for an edit.
                Component.onCompleted: {
                    functionCombo.currentIndex = moduleDigitalInputsDialog.rowOf(actionIndex)
                    invertCheckBox.checked = isInverted
                    functionCombo.enabled = true
                    invertCheckBox.enabled = true
                }
            }
        }
    }
}
