import QtQuick 2.15
import OKIRO 1.0

// The dash's switched outputs: each either does nothing or switches a fan
// with hysteresis by the value of one sensor, on at one value and off at
// another. Each output is five bytes of the common settings (action, source
// sensor, switch-on and switch-off values, and a fifth this page keeps as
// it is). Every edit goes into the model at once and flags the common
// settings; the header's "Применить" applies them. Each output is loaded
// once, when the page opens.
BasicDialog {
    id: outputConfigDialog
    objectName: "outputConfigDialog"

    // The outputs shown: as many as the settings hold when the page opens.
    property int outputsCount: 0
    // The sensors a fan can follow, before the named user sensors.
    readonly property var fanSensors: [OkiroEnums.WaterTemp_index, OkiroEnums.OilTemp_index,
        OkiroEnums.FuelTemp_index, OkiroEnums.RearDiffOil_index, OkiroEnums.TransOilTemp_index,
        OkiroEnums.IntakeAirTemp_index, OkiroEnums.Speed_index, OkiroEnums.GPS_Speed_index]

    fullScreen: true
    headerIcon: "qrc:/OKIRO/images/icons/settings/fans_white.svg"
    dialogTitle.text: "Здесь можно управлять настройками выходов"
    applyButtonRight.visible: DevSettings.dash.hasChanges
    applyButtonRight.onClicked: oKiroKernel.applyNewOkiroSettings()

    function storedByte(port, index) {
        return DevSettings.dash.commonSettings.fansSettings[port][index]
    }

    // One byte of one output, written back with the whole list.
    function storeByte(port, index, value) {
        var outputs = Array.from(DevSettings.dash.commonSettings.fansSettings)
        var output = Array.from(outputs[port])
        output[index] = value
        outputs[port] = output
        DevSettings.dash.commonSettings.fansSettings = outputs
        DevSettings.dash.commonSettingsHasChanges = true
    }

    // The source rows for an action: none for "--------", the fan sensors
    // and every user sensor with a short name for a fan.
    function sourceRows(config) {
        if (config === OkiroEnums.Output_No)
            return [{ text: "-------", idd: OkiroEnums.NoSensor_index }]
        var rows = []
        var sensors = DevSettings.dash.sensors
        for (var i = 0; i < fanSensors.length; ++i)
            rows.push({ text: sensors[fanSensors[i]].sensorName, idd: fanSensors[i] })
        var custom = DevSettings.dash.customSensors
        for (var c = 0; c < custom.length; ++c) {
            var name = custom[c].shortSensorName
            if (name.trim() !== "")
                rows.push({ text: name, idd: custom[c].sensorID })
        }
        return rows
    }

    Component.onCompleted: outputsCount = DevSettings.dash.commonSettings.fansSettings.length

    ListModel {
        id: actionsModel
        objectName: "actionsModel"
        ListElement { text: "--------"; idd: 0 }
        ListElement { text: "Вентилятор(Гистерезис)"; idd: 1 }
    }

    Rectangle {
        id: body
        parent: outputConfigDialog.backgroundItem
        anchors.fill: parent
        color: "#F4F5F7"

        Row {
            id: panels
            objectName: "panels"
            width: 0.95 * body.width
            height: 0.9 * body.height
            anchors.centerIn: parent

            Repeater {
                id: outputsRepeater
                objectName: "outputsRepeater"
                model: outputConfigDialog.outputsCount

                OutputPanel {
                    portN: index
                    width: panels.width / 3
                    height: panels.height
                    hasDivider: index < 2
                }
            }
        }
    }

    // One output's column.
    component OutputPanel: Item {
        id: panel
        objectName: "output" + portN

        property int portN: 0
        // Edits are written only once the column is loaded.
        property bool inited: false
        property bool hasDivider: false

        property alias actionCombo: actionCombo
        property alias sourceCombo: sourceCombo
        property alias onField: onField
        property alias offField: offField

        function reloadData() {
            inited = false
            actionCombo.enabled = false
            var config = outputConfigDialog.storedByte(portN, OkiroEnums.Output_Config)
            actionCombo.currentIndex = config < actionsModel.count ? config : -1
            actionCombo.enabled = true
            sourceCombo.currentIndex = 0
            loadSourceModel(actionCombo.currentIndex)
            onField.intValue = outputConfigDialog.storedByte(portN, OkiroEnums.Output_OnValue)
            offField.intValue = outputConfigDialog.storedByte(portN, OkiroEnums.Output_OffValue_Interval)
            inited = true
        }

        // Rebuilds the source list for an action and shows the stored
        // source; returns whether the list has a row for it (else it shows
        // its first row and the byte stays as it is).
        function loadSourceModel(config) {
            sourceCombo.enabled = false
            var listed = false
            if (config === OkiroEnums.Output_No || config === OkiroEnums.Output_Fan) {
                sourceModel.clear()
                var rows = outputConfigDialog.sourceRows(config)
                for (var i = 0; i < rows.length; ++i)
                    sourceModel.append(rows[i])
                var stored = outputConfigDialog.storedByte(portN, OkiroEnums.Output_SourceIndex)
                var shown = 0
                for (var r = 0; r < sourceModel.count; ++r) {
                    if (sourceModel.get(r).idd === stored) {
                        shown = r
                        listed = true
                        break
                    }
                }
                sourceCombo.currentIndex = sourceModel.count > 0 ? shown : -1
            }
            if (actionCombo.currentIndex > 0)
                sourceCombo.enabled = true
            return listed
        }

        // A fan switched on from a source the list does not offer starts
        // from the first listed one; "--------" keeps the source byte for
        // when the fan comes back.
        function actionChosen(row) {
            if (outputConfigDialog.storedByte(portN, OkiroEnums.Output_Config) !== row)
                outputConfigDialog.storeByte(portN, OkiroEnums.Output_Config, row)
            var listed = loadSourceModel(row)
            if (row === OkiroEnums.Output_Fan && !listed && sourceModel.count > 0)
                outputConfigDialog.storeByte(portN, OkiroEnums.Output_SourceIndex, sourceModel.get(0).idd)
        }

        function sourceChosen(row) {
            var idd = sourceModel.get(row).idd
            if (outputConfigDialog.storedByte(portN, OkiroEnums.Output_SourceIndex) !== idd)
                outputConfigDialog.storeByte(portN, OkiroEnums.Output_SourceIndex, idd)
        }

        function thresholdTyped(index, value) {
            if (outputConfigDialog.storedByte(portN, index) !== value)
                outputConfigDialog.storeByte(portN, index, value)
        }

        Component.onCompleted: reloadData()

        ListModel {
            id: sourceModel
            objectName: "sourceModel"
        }

        Item {
            id: content
            anchors.fill: parent
            clip: true

            Column {
                width: parent.width
                spacing: 30 * scaleX

                BasicLabel {
                    objectName: "outputCaption"
                    width: content.width / 3.5
                    anchors.horizontalCenter: parent.horizontalCenter
                    horizontalAlignment: Text.AlignHCenter
                    font.pixelSize: width / 4
                    text: "Выход #" + (panel.portN + 1)
                }
                // Wide enough for "Вентилятор(Гистерезис)"; as high as a
                // list of 0.7 of the panel.
                MyComboBox {
                    id: actionCombo
                    objectName: "actionCombo"
                    width: 0.9 * content.width
                    height: 0.2 * 0.7 * content.width
                    anchors.horizontalCenter: parent.horizontalCenter
                    model: actionsModel
                    enabled: false
                    onCurrentIndexChanged: {
                        if (panel.inited && enabled && currentIndex >= 0)
                            panel.actionChosen(currentIndex)
                    }
                }
                BasicLabel {
                    objectName: "sourceCaption"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: "Работает по показаниям: "
                }
                MyComboBox {
                    id: sourceCombo
                    objectName: "sourceCombo"
                    width: actionCombo.width
                    height: actionCombo.height
                    anchors.horizontalCenter: parent.horizontalCenter
                    model: sourceModel
                    enabled: false
                    onCurrentIndexChanged: {
                        console.log("combo2.currentIndex", currentIndex)
                        if (panel.inited && enabled && currentIndex >= 0)
                            panel.sourceChosen(currentIndex)
                    }
                }
                Grid {
                    id: thresholds
                    objectName: "thresholds"
                    readonly property real cellWidth: (width - columnSpacing) / 2
                    width: 0.85 * content.width
                    height: 2.5 * sourceCombo.height
                    anchors.horizontalCenter: parent.horizontalCenter
                    columns: 2
                    columnSpacing: 20 * scaleX

                    BasicLabel {
                        id: onTempCaption
                        objectName: "onCaption"
                        width: thresholds.cellWidth
                        height: thresholds.height / 2
                        horizontalAlignment: Text.AlignHCenter
                        text: "Температура\nвключения"
                    }
                    BasicLabel {
                        id: offTempCaption
                        objectName: "offCaption"
                        width: thresholds.cellWidth
                        height: thresholds.height / 2
                        horizontalAlignment: Text.AlignHCenter
                        text: "Температура\nвыключения"
                    }
                    IntTextField {
                        id: onField
                        objectName: "onField"
                        fieldLabel: onTempCaption.text
                        width: thresholds.cellWidth
                        height: thresholds.height / 2
                        enabled: panel.inited
                        onIntValueChanged: {
                            if (enabled && panel.inited)
                                panel.thresholdTyped(OkiroEnums.Output_OnValue, intValue)
                        }
                    }
                    IntTextField {
                        id: offField
                        objectName: "offField"
                        fieldLabel: offTempCaption.text
                        width: thresholds.cellWidth
                        height: thresholds.height / 2
                        enabled: panel.inited
                        onIntValueChanged: {
                            if (enabled && panel.inited)
                                panel.thresholdTyped(OkiroEnums.Output_OffValue_Interval, intValue)
                        }
                    }
                }
            }
        }

        Rectangle {
            objectName: "divider"
            visible: panel.hasDivider
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            width: 2 * scaleX
            height: 0.85 * parent.height
            color: "#9e9fa1"
            opacity: 0.3
        }
    }
}
