import QtQuick 2.15
import OKIRO 1.0

// The buttons of one keypad of the module or of the dash: each button's name
// and the conditions that light its green, blue and red indicators. On the
// module a condition is one of its logic functions, added or changed in the
// condition editor and removed here with one press; the dash's conditions
// can only be removed. Names and removals go into the keypad record at once
// and flag the device's keypads; the header's "Применить" hands the device's
// settings to the kernel.
BasicDialog {
    id: keypadButtonsSettingsDialog
    objectName: "keypadButtonsSettingsDialog"

    property var keypads: DevSettings.pdm ? DevSettings.pdm.keypads : []
    property int keypadIndex: 0
    property bool isDash: false
    property bool isCanControlLeds: true

    // The record shown; undefined for an index outside the list.
    readonly property var keypadSettings: keypads ? keypads[keypadIndex] : undefined
    // Names are written only once the rows are built.
    property bool inited: false

    readonly property string editorUrl: "qrc:/OKIRO/qml/logicDialogs/InternalFunctionSettingsDialog.qml"

    fullScreen: true
    headerIcon: "qrc:/OKIRO/images/icons/settings/button_white.svg"
    dialogTitle.text: "Кнопки, здесь можно здать условия работы ламп"
    applyButtonRight.visible: isDash ? DevSettings.dash.hasChanges : DevSettings.pdm.hasChanges
    applyButtonRight.onClicked: {
        if (isDash)
            oKiroKernel.applyNewOkiroSettings()
        else
            oKiroKernel.applyNewPdmSettings()
    }

    Component.onCompleted: {
        oKiroKernel.newConfigDownloadedFromOkiro.connect(updateAll)
        updateAll()
    }
    Component.onDestruction: oKiroKernel.newConfigDownloadedFromOkiro.disconnect(updateAll)

    // The number of buttons of a keypad model.
    function buttonsCount(type) {
        var E = OkiroEnums
        switch (type) {
        case E.Device_Keypad7: return 7
        case E.Device_Keypad8: return 8
        case E.Device_EcumasterKeypadUpTo8: return 8
        case E.Device_EcumasterKeypad10: return 10
        case E.Device_EcumasterKeypad12: return 12
        default: return 16
        }
    }

    function updateAll() {
        inited = false
        buttonsModel.clear()
        if (keypadSettings) {
            var count = buttonsCount(keypadSettings.keypadType)
            for (var i = 0; i < count; ++i)
                buttonsModel.append({ btnBitMask: 1 << i })
        }
        inited = true
    }

    function markHasChanges() {
        if (isDash)
            DevSettings.dash.extra.keypadsHasChanges = true
        else
            DevSettings.pdm.keypadsHasChanges = true
    }

    function markFunctionsHasChanges() {
        if (isDash)
            DevSettings.dash.extra.functionsHasChanges = true
        else
            DevSettings.pdm.functionsHasChanges = true
    }

    function capitalised(color) {
        return color.charAt(0).toUpperCase() + color.slice(1)
    }

    // The function that drives the `color` indicator of button `btnIndex`,
    // or -1 while none does: its bit is clear, or it names no function of
    // the module's pool (an image or a file may hold anything there).
    function indicatorFunction(color, btnIndex) {
        var keypad = keypadSettings
        if (!keypad || ((keypad[color + "FunctionsActiveBits"] >> btnIndex) & 1) === 0)
            return -1
        var id = keypad["led" + capitalised(color) + "Function"][btnIndex]
        return id !== undefined && id < MyDefines.max_PDM_FUNCTIONS_COUNT ? id : -1
    }

    function setName(btnIndex, text) {
        var names = Array.from(keypadSettings.buttonsNames)
        names[btnIndex] = text
        keypadSettings.buttonsNames = names
        markHasChanges()
    }

    function showCannotControlLedsMessage() {
        createDialog({
                         dialogTitle: "Внимание",
                         dialogText: "Только кейпады oKiro и Grayhill_J1939 поддерживают управление индикаторами "
                                     + "с разных устройств.\n\nТекущим кейпадом нужно управлять из мастер пдм, "
                                     + "где стоит галочка 'Настроить этот кейпад'"
                                     + (isDash ? "\n\nПриборная панель не может быть мастер устройством, только PDM" : "")
                     })
    }

    function showInternalFunctionDialog(color, btnIndex) {
        if (!isCanControlLeds) {
            showCannotControlLedsMessage()
            return
        }
        if (isDash) {
            createDialog({ dialogTitle: "Внимание", dialogText: "В разработке" })
            return
        }
        if (!keypadSettings)
            return
        var component = Qt.createComponent(editorUrl)
        if (component.status !== Component.Ready) {
            console.warn("cannot open the condition editor: " + component.errorString())
            return
        }
        var existing = indicatorFunction(color, btnIndex)
        component.createObject(oKiro, {
                                   thisFunctionId: existing < 0 ? 0 : existing,
                                   isAddNew: existing < 0,
                                   parentKeypad: keypadIndex,
                                   parentKeypadButtonIndex: btnIndex,
                                   parentKeypadButtonColor: color,
                                   functionParent: OkiroEnums.FunctionParent_PdmKeypad
                               })
    }

    // Unlinks the condition: the function stays as it is until the next
    // module apply frees what nothing references.
    function removeCondition(color, btnIndex) {
        var keypad = keypadSettings
        if (!keypad)
            return
        var mask = color + "FunctionsActiveBits"
        keypad[mask] = keypad[mask] & ~(1 << btnIndex)
        markHasChanges()
        markFunctionsHasChanges()
    }

    ListModel {
        id: buttonsModel
    }

    ListView {
        id: listOfButtons
        objectName: "listOfButtons"
        parent: keypadButtonsSettingsDialog.backgroundItem
        anchors.fill: parent
        clip: true
        model: buttonsModel
        boundsBehavior: Flickable.StopAtBounds
        // All rows (at most 16) stay made while the list scrolls; those
        // below the first frame's share are made once it is drawn.
        cacheBuffer: keypadButtonsSettingsDialog.firstFrameCacheBuffer(50 * 3 * AppStyle.basicRowHeight)
        displayMarginEnd: keypadButtonsSettingsDialog.firstFrameMarginEnd(height)

        delegate: Rectangle {
            id: buttonRow

            readonly property int btnIndex: index
            readonly property int bitMask: btnBitMask

            objectName: "buttonRow" + index
            width: listOfButtons.width
            height: 3 * AppStyle.basicRowHeight
            color: "#F4F5F7"
            border.color: "lightGray"
            border.width: 1

            Column {
                id: nameColumn
                width: 0.3 * buttonRow.width
                anchors.verticalCenter: parent.verticalCenter
                spacing: 15 * AppStyle.pixelScale

                BasicLabel {
                    objectName: "buttonTitle"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: "Кнопка #" + (buttonRow.btnIndex + 1)
                    color: "#1a1a1a"
                }
                MyTextField {
                    id: nameField
                    objectName: "buttonNameField"
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 0.8 * nameColumn.width
                    placeholderText: "название кнопки"
                    maximumLength: 30
                    maximumBytes: keypadButtonsSettingsDialog.isDash ? OkiroKeypad.NameBytes : PdmKeypadConfig.NameBytes
                    enabled: false
                    onTextChanged: {
                        if (keypadButtonsSettingsDialog.inited && enabled)
                            keypadButtonsSettingsDialog.setName(buttonRow.btnIndex, text)
                    }
                    onAccepted: {
                        var settings = keypadButtonsSettingsDialog.keypadSettings
                        if (keypadButtonsSettingsDialog.inited && enabled && settings
                                && text !== settings.buttonsNames[buttonRow.btnIndex])
                            keypadButtonsSettingsDialog.setName(buttonRow.btnIndex, text)
                    }
                    Component.onCompleted: {
                        var settings = keypadButtonsSettingsDialog.keypadSettings
                        text = settings ? settings.buttonsNames[buttonRow.btnIndex] : ""
                        enabled = true
                    }
                }
            }

            Column {
                x: nameColumn.width
                width: buttonRow.width - x
                height: buttonRow.height

                IndicatorLine { row: buttonRow; color: "green"; label: "Зеленая лампа" }
                IndicatorLine { row: buttonRow; color: "blue"; label: "Синяя лампа" }
                IndicatorLine { row: buttonRow; color: "red"; label: "Красная лампа" }
            }
        }
    }

    // One indicator of the button: its colour, its change and
    // delete buttons and the wording of its condition.
    component IndicatorLine: Item {
        id: line

        // The button row the line belongs to.
        property Item row: null
        property string color: ""
        property string label: ""
        readonly property var keypad: keypadButtonsSettingsDialog.keypadSettings
        readonly property bool isSet: keypad ? (keypad[color + "FunctionsActiveBits"] & line.row.bitMask) !== 0 : false
        readonly property int functionId: isSet ? keypadButtonsSettingsDialog.indicatorFunction(color, line.row.btnIndex) : -1
        readonly property real buttonHeight: Math.round(0.55 * AppStyle.basicRowHeight)

        objectName: color + "Line"
        width: parent.width
        height: AppStyle.basicRowHeight

        BasicLabel {
            id: lineLabel
            objectName: "lineLabel"
            width: 0.22 * line.width
            height: line.height
            horizontalAlignment: Text.AlignRight
            text: line.label
            color: "#1a1a1a"
            font.pixelSize: AppStyle.readableSize(0.85 * AppStyle.basicFontSize)
        }
        Rectangle {
            id: dot
            objectName: "indicatorDot"
            x: lineLabel.width + 15 * AppStyle.pixelScale
            anchors.verticalCenter: parent.verticalCenter
            width: 0.5 * line.buttonHeight
            height: width
            radius: width / 2
            color: line.color
            opacity: 0.5
        }
        BasicButton {
            id: changeButton
            objectName: "changeButton"
            x: dot.x + dot.width + 15 * AppStyle.pixelScale
            anchors.verticalCenter: parent.verticalCenter
            height: line.buttonHeight
            color: keypadButtonsSettingsDialog.isCanControlLeds ? "#2385b2" : "#999"
            icon.source: "qrc:/OKIRO/images/icons/settings/settings_white.svg"
            onClicked: keypadButtonsSettingsDialog.showInternalFunctionDialog(line.color, line.row.btnIndex)
        }
        BasicButton {
            id: deleteButton
            objectName: "deleteButton"
            erases: true
            x: changeButton.x + changeButton.width + 10 * AppStyle.pixelScale
            anchors.verticalCenter: parent.verticalCenter
            height: line.buttonHeight
            color: "#E24147"
            icon.source: "qrc:/OKIRO/images/icons/delete.svg"
            enabled: line.isSet
            onClicked: keypadButtonsSettingsDialog.removeCondition(line.color, line.row.btnIndex)
        }
        BasicLabel {
            objectName: "conditionText"
            x: deleteButton.x + deleteButton.width + 20 * AppStyle.pixelScale
            width: line.width - x - 20 * AppStyle.pixelScale
            height: line.height
            text: line.functionId < 0 ? "Не назначено" : getPdmFunctionDescription(line.functionId)
            textFormat: Text.PlainText
            color: "#1a1a1a"
            horizontalAlignment: Text.AlignLeft
            wrapMode: Text.WrapAtWordBoundaryOrAnywhere
            // Smaller for a long condition, but not past reading: one
            // longer still ends in an ellipsis.
            fontSizeMode: Text.Fit
            minimumPixelSize: AppStyle.smallestTextSize
            elide: Text.ElideRight
            font.pixelSize: AppStyle.readableSize(0.85 * AppStyle.basicFontSize)
        }
    }
}
