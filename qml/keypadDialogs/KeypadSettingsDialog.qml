import QtQuick 2.15
import OKIRO 1.0

// The CAN keypads of one device: the module's four slots or the dash's two.
// For the selected slot: the keypad model, its CAN id and keypad id, whether
// this device uses it and, on the module, whether it also configures it
// (backlight and indicator brightness, backlight colour). Every edit goes
// into the keypad object at once and flags the device's keypads; the
// header's "Применить" hands the device's settings to the kernel.
BasicDialog {
    id: keypadSettingsDialog
    objectName: "keypadSettingsDialog"

    // The device whose keypads are edited.
    property int parentDev: OkiroEnums.Device_oZor12
    readonly property bool isDash: parentDev === OkiroEnums.Device_oKiro7
    readonly property var keypads: isDash ? DevSettings.dash.extra.keypads : DevSettings.pdm.keypads
    readonly property int maxKeypads: isDash ? 2 : 4
    property int selectedKeypadIndex: 0
    property var selectedKeypad: null
    // Edits are written only once a slot is loaded into the controls.
    property bool inited: false
    // The dash never configures a keypad.
    readonly property bool isFullConfigAllowed: !isDash

    // The configuration bits of a slot.
    readonly property int configureBit: 0x01
    readonly property int useBit: 0x04

    // What the selected keypad's model allows.
    readonly property int keypadType: selectedKeypad ? selectedKeypad.keypadType : 0
    readonly property bool isOkiroKeypads: isOneOf(keypadType, [OkiroEnums.Device_Keypad7, OkiroEnums.Device_Keypad8])
    readonly property bool isSlaveAvailable: isOneOf(keypadType, [OkiroEnums.Device_Keypad7, OkiroEnums.Device_Keypad8,
                                                                  OkiroEnums.Device_GrayHill_J1939_Keypad])
    readonly property bool isBackBrighnessAvailable: keypadType !== OkiroEnums.Device_BMW_IDrive_Joystic
    readonly property bool isLedsBrighnessAvailable: !isOneOf(keypadType, [OkiroEnums.Device_BMW_IDrive_Joystic,
                                                                          OkiroEnums.Device_oTap_I_Keypad,
                                                                          OkiroEnums.Device_oTap_RGB_Keypad])
    readonly property bool isEcumasterKeypad: isOneOf(keypadType, [OkiroEnums.Device_EcumasterKeypad12,
                                                                   OkiroEnums.Device_EcumasterKeypad10,
                                                                   OkiroEnums.Device_EcumasterKeypadUpTo8])
    readonly property bool isSerialChangeable: keypadType !== OkiroEnums.Device_BMW_IDrive_Joystic
    readonly property bool isCanIdChangeable: isOneOf(keypadType, [OkiroEnums.Device_oTap_I_Keypad,
                                                                   OkiroEnums.Device_oTap_RGB_Keypad])
    readonly property bool isColorChangeable: isOkiroKeypads || isEcumasterKeypad

    // The colour chooser, once it has been opened.
    readonly property var colorDialog: colorDialogLoader.item

    readonly property string serialHelpText: "\n" + [
        "Для кейпадов oKiro:",
        "0xFFFF если кейпад один.",
        "Eсли кейпадов несколько,",
        "нужно указать серийник кейпада",
        "",
        "В случае использования пары Blink Marine или Grayhill,",
        "для второго кейпад нужно изменить Keypad ID",
        "",
        "Стандартный Keypad ID Ecumaster: 0x15",
        "",
        "Для кейпадов GrayGill CANOpen Keypad ID:",
        "Default 0xA",
        "Motec 0xA",
        "Haltech 0xC"
    ].join("\n")
    readonly property string useKeypadHelpText: "\n" + [
        "НАСТРОЙКА ЛЮБОГО КЕЙПАДА ДОЛЖНА ПРОИСХОДИТЬ ТОЛЬКО В ОДНОМ УСТРОЙСТВЕ, например в oKiro, ZOR12, ECU...",
        "",
        "Но некоторые модели кейпадов позволяют после настройки использовать его с разных устройст, т.е. "
        + "считывать кнопки и зажигать лампы над этими кнопками.",
        "Например, первую кнопку можно настроить в ZOR12, вторую кнопку настроить в oKiro, третью кнопку "
        + "настроить во втором ZOR12, а также лампочки кнопок тоже можно выборочно влючать с разных устройств, "
        + "без конфликтов между собой.",
        "",
        "Кейпады которые МОГУТ работать одновременно с несколькими устройствами:",
        "oKiro 1x7",
        "oKiro 1x8",
        "GrayHill-J1939",
        "",
        "ПРОЧИЕ КЕЙПАДЫ, могут работать только с одним устройством, если настроить такой кейпад одновременно "
        + "например в двух ZOR12, то будет конфликт, т.е первый ZOR12 будет тушить лампы, которые зажег второй "
        + "ZOR12 и наоборот.",
        "В таком случае, необходимо настроить кейпад только в одном устройстве и самостоятельно принимать и "
        + "передавать данные через шину CAN в другое устройство"
    ].join("\n") + "\n"

    fullScreen: true
    headerIcon: "qrc:/OKIRO/images/icons/keypad_white.svg"
    dialogTitle.text: "Настройки клавиатур и кейпадов"
    applyButtonRight.visible: isDash ? DevSettings.dash.hasChanges : DevSettings.pdm.hasChanges
    applyButtonRight.onClicked: {
        if (parentDev === OkiroEnums.Device_oZor12)
            oKiroKernel.applyNewPdmSettings()
        else
            oKiroKernel.applyNewOkiroSettings()
    }

    Component.onCompleted: {
        oKiroKernel.newConfigDownloadedFromOkiro.connect(refreshDialog)
        refreshDialog()
    }
    Component.onDestruction: oKiroKernel.newConfigDownloadedFromOkiro.disconnect(refreshDialog)

    function isOneOf(value, list) {
        return list.indexOf(value) >= 0
    }

    function markHasChanges() {
        if (isDash)
            DevSettings.dash.extra.keypadsHasChanges = true
        else
            DevSettings.pdm.keypadsHasChanges = true
    }

    function hex(value) {
        return value.toString(16).toUpperCase()
    }

    // Loads the selected slot into the controls; writes nothing but the
    // address of a Blink Marine keypad still at the old defaults.
    function refreshDialog() {
        inited = false
        selectedKeypad = keypads[selectedKeypadIndex] || null
        var keypad = selectedKeypad
        if (!keypad)
            return
        if (isEcumasterKeypad && keypad.keypadSerial === 0xFFFF && keypad.canId === 0x195) {
            keypad.keypadSerial = 0x15
            keypad.canId = 0x180
            markHasChanges()
        }
        showNumber(canIdField, keypad.canId, "0x" + (keypad.canId < 0x10 ? "0" : "") + hex(keypad.canId))
        showNumber(keyPadSerial, keypad.keypadSerial, "0x" + ("000" + hex(keypad.keypadSerial)).slice(-4))
        backlightBrigthnessSlider.value = keypad.ledsAndWs2812bBrightness & 0x0F
        ledsBrigthnessSlider.value = keypad.ledsAndWs2812bBrightness >> 4
        var row = modelRowOf(keypad.keypadType)
        if (row >= 0)
            keypadTypeCombo.currentIndex = row
        canIdField.enabled = isCanIdChangeable
        keyPadSerial.enabled = isSerialChangeable
        keypadTypeCombo.enabled = true
        ecumasterColorCombo.currentIndex = keypad.blueColor >= 1 && keypad.blueColor <= 9 ? keypad.blueColor - 1 : 6
        ecumasterColorCombo.enabled = true
        keypadEnableCheckbox.checked = (keypad.keypadConfigBits & configureBit) !== 0
        keypadSlaveEnableCheckbox.checked = (keypad.keypadConfigBits & (configureBit | useBit)) !== 0
        inited = true
    }

    // A field shows `text` for `value` without taking it for an edit.
    function showNumber(field, value, text) {
        var editable = field.enabled
        field.enabled = false
        field.intValue = value
        field.text = text
        field.enabled = editable
    }

    function modelRowOf(type) {
        for (var i = 0; i < keypadTypeModel.count; ++i) {
            if (keypadTypeModel.get(i).idd === type)
                return i
        }
        return -1
    }

    function selectKeypad(index) {
        if (index === selectedKeypadIndex)
            return
        selectedKeypadIndex = index
        refreshDialog()
    }

    // A new model: neither used nor configured until the user ticks the use
    // box again, at the model's own address, in its default colour; the
    // sleep bit and the brightness stay.
    function chooseModel(row) {
        var keypad = selectedKeypad
        var model = keypadTypeModel.get(row)
        if (!keypad || !model)
            return
        keypad.keypadConfigBits = keypad.keypadConfigBits & ~(configureBit | useBit)
        keypadEnableCheckbox.checked = false
        keypadSlaveEnableCheckbox.checked = false
        keypad.keypadType = model.idd
        canIdField.enabled = isCanIdChangeable
        keyPadSerial.enabled = isSerialChangeable
        canIdField.intValue = model.defaultCanId
        canIdField.text = "0x" + hex(model.defaultCanId)
        keyPadSerial.intValue = model.defaultSerial
        keyPadSerial.text = "0x" + hex(model.defaultSerial)
        keypad.canId = model.defaultCanId
        keypad.keypadSerial = model.defaultSerial
        if (isEcumasterKeypad) {
            ecumasterColorCombo.currentIndex = 6
            keypad.blueColor = 7
        } else {
            keypad.redColor = 3
            keypad.greenColor = 253
            keypad.blueColor = 181
        }
        markHasChanges()
    }

    function setConfigBit(bit, on) {
        var bits = selectedKeypad.keypadConfigBits
        selectedKeypad.keypadConfigBits = on ? bits | bit : bits & ~bit
    }

    function useChanged(checked) {
        setConfigBit(useBit, checked)
        if (!checked && isSlaveAvailable)
            keypadEnableCheckbox.checked = false
        if (isDash)
            keypadEnableCheckbox.checked = false
        else if (!isSlaveAvailable)
            keypadEnableCheckbox.checked = checked
        markHasChanges()
    }

    function backlightMoved(value) {
        var old = selectedKeypad.ledsAndWs2812bBrightness
        selectedKeypad.ledsAndWs2812bBrightness = (old & 0xF0) | value
        markHasChanges()
    }

    function ledsMoved(value) {
        var old = selectedKeypad.ledsAndWs2812bBrightness
        selectedKeypad.ledsAndWs2812bBrightness = (old & 0x0F) | ((value * 16) & 0xF0)
        markHasChanges()
    }

    function openColorDialog() {
        colorDialogLoader.active = true
        var dialog = colorDialogLoader.item
        var keypad = selectedKeypad
        dialog.selectedColor = Qt.rgba(keypad.redColor / 255, keypad.greenColor / 255, keypad.blueColor / 255, 1)
        dialog.open()
    }

    function colorChosen() {
        var chosen = colorDialogLoader.item.selectedColor
        var keypad = selectedKeypad
        if (!keypad)
            return
        keypad.redColor = Math.round(chosen.r * 255)
        keypad.greenColor = Math.round(chosen.g * 255)
        keypad.blueColor = Math.round(chosen.b * 255)
        markHasChanges()
    }

    function openButtonsPage() {
        var keypad = selectedKeypad
        settingsStackView.push(keypadButtonsSettingsDialog, {
                                   keypads: keypads,
                                   keypadIndex: selectedKeypadIndex,
                                   isDash: isDash,
                                   isCanControlLeds: (keypad.keypadConfigBits & configureBit) !== 0 || isSlaveAvailable
                               })
    }

    function showHelp(text, timeout) {
        openDialog("qrc:/OKIRO/qml/dialogs/InfoDialog.qml", {
                       infoMessageText: text,
                       busyTimeout: timeout,
                       ignoreHideBusy: true,
                       isAllUppercase: false
                   })
    }

    Loader {
        id: colorDialogLoader
        active: false
        sourceComponent: Component {
            ColorPickerDialog {
                onAccepted: keypadSettingsDialog.colorChosen()
            }
        }
    }

    ListModel {
        id: ecumasterColors
        ListElement { text: "Красный" }
        ListElement { text: "Зеленый" }
        ListElement { text: "Синий" }
        ListElement { text: "Желтый" }
        ListElement { text: "Голубой" }
        ListElement { text: "Фиолетовый" }
        ListElement { text: "Белый" }
        ListElement { text: "Янтарь" }
        ListElement { text: "Желтый / Зеленый" }
    }

    // Both help buttons pulse once whenever the model list shows another row.
    SequentialAnimation {
        id: helpPulse
        ParallelAnimation {
            NumberAnimation { target: serialHelpBtn; property: "scale"; to: 1.4; duration: 600; easing.type: Easing.InExpo }
            NumberAnimation { target: useKeypadHelpBtn; property: "scale"; to: 1.4; duration: 600; easing.type: Easing.InExpo }
        }
        ParallelAnimation {
            NumberAnimation { target: serialHelpBtn; property: "scale"; to: 1; duration: 700; easing.type: Easing.OutBounce }
            NumberAnimation { target: useKeypadHelpBtn; property: "scale"; to: 1; duration: 700; easing.type: Easing.OutBounce }
        }
    }

    // ---- the screen ----

    Row {
        id: tabs
        objectName: "keypadTabs"
        parent: keypadSettingsDialog.backgroundItem
        width: parent.width
        height: Math.round(0.07 * parent.width)

        Repeater {
            model: keypadSettingsDialog.maxKeypads
            delegate: Rectangle {
                id: tab
                readonly property var keypad: keypadSettingsDialog.keypads[index]
                readonly property int bits: keypad ? keypad.keypadConfigBits : 0
                readonly property bool selected: index === keypadSettingsDialog.selectedKeypadIndex
                objectName: "keypadTab" + index
                width: tabs.width / keypadSettingsDialog.maxKeypads
                height: tabs.height
                color: selected ? "#F4F5F7" : "#ebebeb"
                border.width: selected ? 0 : 1
                border.color: "#dcdcdc"

                BasicLabel {
                    objectName: "tabTitle"
                    anchors.horizontalCenter: parent.horizontalCenter
                    y: 0.15 * parent.height
                    text: "Кейпад " + (index + 1)
                    color: "#333"
                }
                BasicLabel {
                    objectName: "tabStatus"
                    anchors.horizontalCenter: parent.horizontalCenter
                    anchors.bottom: parent.bottom
                    anchors.bottomMargin: 0.1 * parent.height
                    text: (tab.bits & keypadSettingsDialog.configureBit) ? "Используется"
                          : (tab.bits & keypadSettingsDialog.useBit) ? "Используется, без настройки" : ""
                    color: "#67AA43"
                    font.pixelSize: AppStyle.readableSize(0.7 * AppStyle.basicFontSize)
                }
                ClickArea {
                    objectName: "tabArea"
                    anchors.fill: parent
                    onClicked: keypadSettingsDialog.selectKeypad(index)
                }
            }
        }
    }

    MyFlickable {
        id: settingsArea
        objectName: "settingsArea"
        parent: keypadSettingsDialog.backgroundItem
        anchors.top: tabs.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        clip: true
        contentWidth: width
        contentHeight: grid.height + 2 * grid.y
        boundsBehavior: Flickable.StopAtBounds
        // Nothing to scroll while the grid fits.
        scrollbar.visible: contentHeight > height

        Column {
            id: grid
            objectName: "settingsGrid"
            y: 30 * AppStyle.pixelScale
            width: settingsArea.width

            readonly property real rowHeight: Math.round(1.2 * AppStyle.basicRowHeight)
            readonly property real leftWidth: 0.3 * width
            readonly property real middleWidth: 0.33 * width
            readonly property real gap: 30 * AppStyle.pixelScale
            readonly property real middleX: leftWidth + gap
            readonly property real rightX: middleX + middleWidth + gap
            readonly property real rightWidth: width - rightX - gap

            // 1: the model and the way to its buttons.
            Item {
                width: grid.width
                height: grid.rowHeight
                BasicLabel {
                    width: grid.leftWidth
                    height: parent.height
                    horizontalAlignment: Text.AlignRight
                    text: "Модель кейпада"
                }
                MyComboBox {
                    id: keypadTypeCombo
                    objectName: "keypadTypeCombo"
                    x: grid.middleX
                    anchors.verticalCenter: parent.verticalCenter
                    width: grid.middleWidth
                    model: keypadTypeModel
                    onCurrentIndexChanged: {
                        helpPulse.restart()
                        if (keypadSettingsDialog.inited && enabled)
                            keypadSettingsDialog.chooseModel(currentIndex)
                    }
                }
                BasicButton {
                    id: buttonsSetBtn
                    objectName: "buttonsSetBtn"
                    x: grid.rightX
                    anchors.verticalCenter: parent.verticalCenter
                    height: AppStyle.comboHeight
                    color: "#2385b2"
                    icon.source: "qrc:/OKIRO/images/icons/keypad_white.svg"
                    text: "кнопки"
                    enabled: keypadSlaveEnableCheckbox.checked
                    onClicked: keypadSettingsDialog.openButtonsPage()
                }
            }

            // 2: the CAN id and the use box.
            Item {
                width: grid.width
                height: grid.rowHeight
                BasicLabel {
                    id: canIdLabel
                    objectName: "canIdLabel"
                    width: grid.leftWidth
                    height: parent.height
                    horizontalAlignment: Text.AlignRight
                    text: "CAN ID (hex)"
                    opacity: keypadSettingsDialog.isCanIdChangeable ? 1 : 0.5
                }
                HexTextField {
                    id: canIdField
                    objectName: "canIdField"
                    fieldLabel: canIdLabel.text
                    x: grid.middleX
                    anchors.verticalCenter: parent.verticalCenter
                    width: grid.middleWidth
                    placeholderText: "HEX"
                    intTo: 0x7FF
                    onIntValueChanged: {
                        if (keypadSettingsDialog.inited && enabled && keypadSettingsDialog.selectedKeypad) {
                            keypadSettingsDialog.selectedKeypad.canId = intValue
                            keypadSettingsDialog.markHasChanges()
                        }
                    }
                }
                CheckBoxRimu {
                    id: keypadSlaveEnableCheckbox
                    objectName: "keypadSlaveEnableCheckbox"
                    x: grid.rightX
                    anchors.verticalCenter: parent.verticalCenter
                    width: grid.rightWidth - useKeypadHelpBtn.width - 20 * AppStyle.pixelScale
                    text: keypadSettingsDialog.isDash || (keypadSettingsDialog.isSlaveAvailable && !keypadEnableCheckbox.checked)
                          ? "Использовать\nно без настройки" : "Использовать"
                    onCheckedChanged: {
                        if (keypadSettingsDialog.inited)
                            keypadSettingsDialog.useChanged(checked)
                    }
                }
                BasicButton {
                    id: useKeypadHelpBtn
                    objectName: "useKeypadHelpBtn"
                    x: keypadSlaveEnableCheckbox.x + keypadSlaveEnableCheckbox.width + 10 * AppStyle.pixelScale
                    anchors.verticalCenter: parent.verticalCenter
                    height: AppStyle.checkboxHeight
                    color: "#333"
                    icon.source: "qrc:/OKIRO/images/icons/information.svg"
                    onClicked: keypadSettingsDialog.showHelp(keypadSettingsDialog.useKeypadHelpText, 120000)
                }
            }

            // 3: the keypad id and the configure box.
            Item {
                width: grid.width
                height: grid.rowHeight
                BasicLabel {
                    id: serialLabel
                    objectName: "serialLabel"
                    width: grid.leftWidth
                    height: parent.height
                    horizontalAlignment: Text.AlignRight
                    text: "Кейпад ID (HEX)"
                    opacity: keypadSettingsDialog.isSerialChangeable ? 1 : 0.5
                }
                BasicButton {
                    id: serialHelpBtn
                    objectName: "serialHelpBtn"
                    x: serialLabel.width - serialLabel.contentWidth - width - 15 * AppStyle.pixelScale
                    anchors.verticalCenter: parent.verticalCenter
                    height: AppStyle.checkboxHeight
                    color: "#333"
                    icon.source: "qrc:/OKIRO/images/icons/information.svg"
                    onClicked: keypadSettingsDialog.showHelp(keypadSettingsDialog.serialHelpText, 60000)
                }
                HexTextField {
                    id: keyPadSerial
                    objectName: "keyPadSerial"
                    fieldLabel: serialLabel.text
                    x: grid.middleX
                    anchors.verticalCenter: parent.verticalCenter
                    width: grid.middleWidth
                    placeholderText: "HEX"
                    intTo: 0xFFFF
                    onIntValueChanged: {
                        if (keypadSettingsDialog.inited && enabled && keypadSettingsDialog.selectedKeypad) {
                            keypadSettingsDialog.selectedKeypad.keypadSerial = intValue
                            keypadSettingsDialog.markHasChanges()
                        }
                    }
                }
                CheckBoxRimu {
                    id: keypadEnableCheckbox
                    objectName: "keypadEnableCheckbox"
                    x: grid.rightX
                    anchors.verticalCenter: parent.verticalCenter
                    width: grid.rightWidth
                    text: "Настроить этот кейпад"
                    enabled: keypadSlaveEnableCheckbox.checked
                    visible: keypadSettingsDialog.isFullConfigAllowed && keypadSettingsDialog.isSlaveAvailable && enabled
                    onCheckedChanged: {
                        if (!keypadSettingsDialog.inited)
                            return
                        keypadSettingsDialog.setConfigBit(keypadSettingsDialog.configureBit, checked)
                        keypadSettingsDialog.markHasChanges()
                    }
                }
            }

            // 4: the backlight and its colour, while this device configures
            // the keypad.
            Item {
                objectName: "backlightRow"
                width: grid.width
                height: grid.rowHeight
                visible: keypadEnableCheckbox.checked && keypadSettingsDialog.isFullConfigAllowed

                BasicLabel {
                    objectName: "backlightLabel"
                    width: grid.leftWidth
                    height: parent.height
                    horizontalAlignment: Text.AlignRight
                    text: "Яркость подсветки"
                    visible: keypadSettingsDialog.isBackBrighnessAvailable
                }
                StepSlider {
                    id: backlightBrigthnessSlider
                    objectName: "backlightBrigthnessSlider"
                    x: grid.middleX
                    anchors.verticalCenter: parent.verticalCenter
                    width: grid.middleWidth
                    from: 0
                    to: keypadSettingsDialog.isOkiroKeypads ? 10 : 15
                    visible: keypadSettingsDialog.isBackBrighnessAvailable
                    onMoved: {
                        if (keypadSettingsDialog.inited)
                            keypadSettingsDialog.backlightMoved(value)
                    }
                }
                Item {
                    id: colorCell
                    objectName: "colorCell"
                    x: grid.rightX
                    width: grid.rightWidth
                    height: parent.height
                    visible: keypadSettingsDialog.isBackBrighnessAvailable
                    enabled: keypadSettingsDialog.isColorChangeable

                    BasicLabel {
                        id: colorLabel
                        objectName: "colorLabel"
                        y: keypadSettingsDialog.isEcumasterKeypad ? 0 : (parent.height - height) / 2
                        text: "цвет подсветки"
                        opacity: colorCell.enabled ? 1 : 0.5
                    }
                    MyComboBox {
                        id: ecumasterColorCombo
                        objectName: "ecumasterColorCombo"
                        anchors.top: colorLabel.bottom
                        anchors.topMargin: 5 * AppStyle.pixelScale
                        width: Math.min(parent.width, grid.middleWidth)
                        model: ecumasterColors
                        visible: keypadSettingsDialog.isEcumasterKeypad
                        onCurrentIndexChanged: {
                            if (keypadSettingsDialog.inited && enabled && visible && keypadSettingsDialog.selectedKeypad) {
                                keypadSettingsDialog.selectedKeypad.blueColor = currentIndex + 1
                                keypadSettingsDialog.markHasChanges()
                            }
                        }
                    }
                    Rectangle {
                        id: colorSwatch
                        objectName: "colorSwatch"
                        readonly property var keypad: keypadSettingsDialog.selectedKeypad
                        x: colorLabel.contentWidth + 20 * AppStyle.pixelScale
                        anchors.verticalCenter: parent.verticalCenter
                        width: AppStyle.comboHeight
                        height: width
                        visible: !keypadSettingsDialog.isEcumasterKeypad
                        opacity: colorCell.enabled ? 1 : 0.5
                        border.color: "darkgray"
                        border.width: 2
                        color: keypad ? Qt.rgba(keypad.redColor / 255, keypad.greenColor / 255, keypad.blueColor / 255, 1)
                                      : "transparent"
                    }
                    BasicButton {
                        id: colorSettingsButton
                        objectName: "colorSettingsButton"
                        x: colorSwatch.x + colorSwatch.width + 15 * AppStyle.pixelScale
                        anchors.verticalCenter: parent.verticalCenter
                        height: AppStyle.comboHeight
                        visible: !keypadSettingsDialog.isEcumasterKeypad
                        color: "#2385b2"
                        icon.source: "qrc:/OKIRO/images/icons/settings/settings_white.svg"
                        onClicked: keypadSettingsDialog.openColorDialog()
                    }
                }
            }

            // 5: the indicators' brightness.
            Item {
                objectName: "ledsRow"
                width: grid.width
                height: grid.rowHeight
                visible: keypadEnableCheckbox.checked && keypadSettingsDialog.isFullConfigAllowed
                         && keypadSettingsDialog.isLedsBrighnessAvailable

                BasicLabel {
                    width: grid.leftWidth
                    height: parent.height
                    horizontalAlignment: Text.AlignRight
                    text: "Яркость индикации"
                }
                StepSlider {
                    id: ledsBrigthnessSlider
                    objectName: "ledsBrigthnessSlider"
                    x: grid.middleX
                    anchors.verticalCenter: parent.verticalCenter
                    width: grid.middleWidth
                    from: 1
                    to: 13
                    onMoved: {
                        if (keypadSettingsDialog.inited)
                            keypadSettingsDialog.ledsMoved(value)
                    }
                }
            }
        }
    }
}
