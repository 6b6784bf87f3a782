import QtQuick 2.15
import QtQuick.Controls.Basic 2.15
import OKIRO 1.0

// The dash's active sensors in one of two lists. With `setEcu` the sensors
// the chosen ECU protocol delivers, each with a switch that takes its value
// from the ECU (or from nowhere); with `setWarnings` the sensors that may
// warn, each with a switch for its warning, a summary of the threshold and,
// once the warning is on, a click that opens the warning's own dialog.
// The rows are taken when the list is built: switched-on rows first, and a
// switch that follows the user alone; the texts under the name follow the
// sensor. Edits go into the sensors and their change flags; "Применить"
// sends them.
BasicDialog {
    id: setWarningsListDialog
    objectName: "setWarningsListDialog"

    property bool setEcu: false
    property bool setWarnings: false
    property var okiroDescription: oKiroKernel.oKiroDescription

    readonly property string warningDialogUrl: "qrc:/OKIRO/qml/dialogs/WarningDialog.qml"
    readonly property string rpmWarningDialogUrl: "qrc:/OKIRO/qml/dialogs/RpmWarningDialog.qml"
    readonly property string oilPressureWarningDialogUrl: "qrc:/OKIRO/qml/dialogs/OilPressureWarningDialog.qml"

    fullScreen: true
    headerIcon: setWarnings ? "qrc:/OKIRO/images/icons/settings/alert_white.svg"
                            : "qrc:/OKIRO/images/icons/settings/ecu_white.svg"
    dialogTitle.text: setWarnings ? "Активируйте и настройте предупреждения по желаемым показателям"
                                  : "Выберите какие данные получать с ECU"

    applyButtonRight.visible: DevSettings.dash.hasChanges
    applyButtonRight.onClicked: oKiroKernel.applyNewOkiroSettings()

    // The sensor of an id as the model holds it now (a reset may put new
    // objects in the lists); null for an id that names none.
    function sensorOf(sensors, customSensors, id) {
        var sensor = id >= 100 ? customSensors[id - 100] : sensors[id]
        return sensor === undefined ? null : sensor
    }

    // The name of a sensor's source; a source the name list lacks is told
    // by its number.
    function sourceName(sensor) {
        return sensor.dataSourceName !== "" ? sensor.dataSourceName : "Источник #" + sensor.inputDataSource
    }

    // One entry of a board input list, or "" past its end.
    function boardText(inputs, key, index) {
        var list = inputs ? inputs[key] : undefined
        return list && index < list.length ? String(list[index]) : ""
    }

    // Where the sensor's value comes from, in words.
    function subtitle(sensor, description) {
        if (!sensor)
            return ""
        var E = OkiroEnums
        if (sensor.sensorID === E.BatteryVolts_index)
            return "Встроенный"
        var i = sensor.inputSourceIndex
        var analog = description ? description.analogInputs : undefined
        var freq = description ? description.freqInputs : undefined
        switch (sensor.inputDataSource) {
        case E.InputSourceAnalog:
        case E.InputSourceCustomAnalog:
            if (boardText(analog, "description", i) === "")
                return "Аналоговый вход #" + (i + 1)
            return "Аналоговый " + boardText(analog, "description", i) + ", пин " + boardText(analog, "pin", i)
        case E.InputSourceFrequency:
            if (boardText(freq, "description", i) === "")
                return sourceName(sensor) + " #" + (i + 1)
            return boardText(freq, "description", i) + ", пин " + boardText(freq, "pin", i)
        case E.InputSourceDigital_IO:
            return sourceName(sensor) + " #" + (i + 1)
        default:
            return sourceName(sensor)
        }
    }

    // The threshold the sensor warns at, with its unit right after it.
    function warningSummary(sensor) {
        if (!sensor)
            return ""
        if (sensor.sensorID === OkiroEnums.OilPressure_index)
            return "По таблице"
        var value = sensor.isWarningIfMore ? sensor.warningValueMax : sensor.warningValueMin
        var shown = sensor.isFloat ? (value / 100).toFixed(2) : String(value)
        return (sensor.isWarningIfMore ? "> " : "< ") + shown + sensor.units
    }

    function loadModel() {
        workingModel.clear()
        var E = OkiroEnums
        var ids = DevSettings.dash.getActiveSensorsList()
        var protocol = DevSettings.dash.commonSettings.currEcuProtocol
        var rows = []
        for (var n = 0; n < ids.length; ++n) {
            var sensor = oKiroKernel.getSensor(ids[n])
            if (!sensor)
                continue
            var isOn
            if (setWarnings && sensor.isWarningPermit)
                isOn = sensor.isWarningEnable
            else if (setEcu && sensor.ecuProtocolsSupport.indexOf(protocol) >= 0)
                isOn = sensor.inputDataSource === E.InputSourceEcu
            else
                continue
            rows.push({ title: sensor.sensorName, idd: sensor.sensorID, imgSrc: sensor.icon,
                        isEnabled: isOn, switchOn: isOn })
        }
        // Switched on first; within each group the order of the active list.
        var on = rows.filter(function (row) { return row.isEnabled })
        var off = rows.filter(function (row) { return !row.isEnabled })
        on.concat(off).forEach(function (row) { workingModel.append(row) })
    }

    // ---- the switch ----

    // Row `row` while it still shows sensor `id` (new settings rebuild the
    // list under an open question).
    function setSwitch(row, id, on) {
        if (row >= 0 && row < workingModel.count && workingModel.get(row).idd === id)
            workingModel.setProperty(row, "switchOn", on)
    }

    function setSource(sensor, source) {
        sensor.inputDataSource = source
        DevSettings.dash.setSensorHasChanges(sensor.sensorID)
    }

    // The user turned the switch of row `row` (showing sensor `id`) to `on`.
    function switchClicked(row, id, on) {
        var sensor = sensorOf(DevSettings.dash.sensors, DevSettings.dash.customSensors, id)
        setSwitch(row, id, on)
        if (!sensor)
            return
        var E = OkiroEnums
        if (setWarnings) {
            sensor.isWarningEnable = on
            DevSettings.dash.setSensorHasChanges(sensor.sensorID)
        } else if (!on) {
            setSource(sensor, E.InputSourceNo)
        } else if (sensor.inputDataSource === E.InputSourceNo) {
            setSource(sensor, E.InputSourceEcu)
        } else {
            askToReassign(row, id, sensor)
        }
    }

    // The sensor reads another source: the user decides. Dismissing the
    // question counts as "Отмена".
    function askToReassign(row, id, sensor) {
        var E = OkiroEnums
        var suffix = sensor.inputDataSource === E.InputSourceAnalog ? " #" + (sensor.inputSourceIndex + 1) : ""
        var answered = false
        var question = createDialog({
            dialogTitle: sensor.sensorName,
            dialogText: "Данный показатель уже подключен используя\n" + sourceName(sensor) + suffix
                        + "\n\nХотите переназначить?",
            isCancelBtnVisible: true
        }, {
            accepted: function () {
                answered = true
                var current = setWarningsListDialog.sensorOf(DevSettings.dash.sensors,
                                                             DevSettings.dash.customSensors, id)
                if (current)
                    setWarningsListDialog.setSource(current, OkiroEnums.InputSourceEcu)
            },
            canceled: function () {
                answered = true
                setWarningsListDialog.setSwitch(row, id, false)
            }
        })
        if (question === null) {
            setSwitch(row, id, false)
            return
        }
        question.closed.connect(function () {
            if (!answered)
                setWarningsListDialog.setSwitch(row, id, false)
        })
    }

    // ---- the warning dialogs ----

    // Made by this page, over it: the dialog sees the settings stack, so its
    // save waits for this page's "Применить".
    function openWarningDialog(id) {
        var E = OkiroEnums
        var url = id === E.EngineRpm_index ? rpmWarningDialogUrl
                : id === E.OilPressure_index ? oilPressureWarningDialogUrl : warningDialogUrl
        var props = url === warningDialogUrl ? { currIndex: id } : {}
        var component = Qt.createComponent(url)
        if (component.status !== Component.Ready) {
            console.warn("cannot open " + url + ": " + component.errorString())
            return null
        }
        return component.createObject(setWarningsListDialog, props)
    }

    Component.onCompleted: {
        oKiroKernel.newConfigDownloadedFromOkiro.connect(loadModel)
        loadModel()
    }
    Component.onDestruction: oKiroKernel.newConfigDownloadedFromOkiro.disconnect(loadModel)

    ListModel { id: workingModel; objectName: "workingModel" }

    Rectangle {
        id: content
        objectName: "content"
        parent: setWarningsListDialog.backgroundItem
        anchors.fill: parent
        color: "#F4F5F7"

        ListView {
            id: listOfSensors
            objectName: "listOfSensors"
            anchors.fill: parent
            clip: true
            cacheBuffer: setWarningsListDialog.firstFrameCacheBuffer(AppStyle.basicRowHeight * 20)
            displayMarginEnd: setWarningsListDialog.firstFrameMarginEnd(height)
            model: workingModel
            delegate: sensorRow
        }
    }

    Component {
        id: sensorRow

        Item {
            id: thisRow
            objectName: "thisRow" + index

            readonly property int rowIndex: index
            readonly property int sensorId: idd
            readonly property var sensor: setWarningsListDialog.sensorOf(DevSettings.dash.sensors,
                                                                         DevSettings.dash.customSensors, idd)
            readonly property string subTitleText: setWarningsListDialog.subtitle(sensor,
                                                                                  setWarningsListDialog.okiroDescription)
            readonly property bool isSensorEnabled: sensor !== null && sensor.enable
            readonly property real rowHeight: AppStyle.basicRowHeight
            // False until the row is made, so that a row made switched on
            // shows its summary sliding in.
            property bool made: false
            readonly property bool summaryShown: made && switchOn

            width: listOfSensors.width
            height: rowHeight
            clip: true

            Component.onCompleted: made = true

            Button {
                id: rowButton
                objectName: "rowButton"
                anchors.fill: parent
                background: Rectangle {
                    color: rowButton.pressed ? "white" : "#F4F5F7"
                    border.width: 1
                    border.color: "lightGray"
                }
                contentItem: Item {}
                // Only a warning row of a sensor switched on opens anything;
                // any other row is no stop of the keyboard's.
                focusPolicy: setWarningsListDialog.setWarnings && switchOn ? Qt.StrongFocus : Qt.NoFocus
                onClicked: {
                    if (setWarningsListDialog.setWarnings && switchOn)
                        setWarningsListDialog.openWarningDialog(idd)
                }
            }

            ListIconWrapper {
                id: rowIcon
                icon_src: imgSrc
            }

            // Room for the name: up to the summary (warnings) or the switch.
            readonly property real textLeft: rowIcon.x + rowIcon.width
            readonly property real textRight: (setWarningsListDialog.setWarnings ? quickWarning.x : enablChkBox.x)
                                              - 10 * AppStyle.pixelScale

            BasicLabel {
                id: titleLabel
                objectName: "titleLabel"
                x: thisRow.textLeft
                y: thisRow.isSensorEnabled ? 0 : (thisRow.height - height) / 2
                width: Math.max(0, Math.min(0.72 * thisRow.width, thisRow.textRight - x))
                height: thisRow.isSensorEnabled ? thisRow.height / 2 : thisRow.height
                verticalAlignment: thisRow.isSensorEnabled ? Text.AlignBottom : Text.AlignVCenter
                textFormat: Text.PlainText
                text: title
                color: "#1a1a1a"
                wrapMode: Text.Wrap
                fontSizeMode: Text.VerticalFit
                minimumPixelSize: AppStyle.readableSize(AppStyle.basicFontSize / 2)
            }

            BasicLabel {
                id: subTitleLabel
                objectName: "subTitleLabel"
                x: thisRow.textLeft
                y: thisRow.height / 2
                width: titleLabel.width
                height: thisRow.height / 2
                verticalAlignment: Text.AlignTop
                visible: thisRow.isSensorEnabled
                textFormat: Text.PlainText
                text: thisRow.subTitleText
                color: "gray"
                elide: Text.ElideRight
                font.pixelSize: AppStyle.readableSize(0.8 * AppStyle.basicFontSize)
            }

            // The threshold summary; it slides into the row while the
            // warning is on.
            Item {
                id: quickWarning
                objectName: "quickWarning"
                visible: setWarningsListDialog.setWarnings
                x: 0.57 * setWarningsListDialog.width
                y: thisRow.summaryShown ? 0 : -thisRow.rowHeight
                width: Math.max(0, enablChkBox.x - x)
                height: thisRow.rowHeight

                Behavior on y {
                    NumberAnimation {
                        duration: 800
                        easing.type: thisRow.summaryShown ? Easing.OutElastic : Easing.InElastic
                    }
                }

                BasicLabel {
                    id: summaryLabel
                    objectName: "summaryLabel"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    width: quickWarning.width / 2.3
                    horizontalAlignment: Text.AlignLeft
                    textFormat: Text.PlainText
                    text: setWarningsListDialog.setWarnings ? setWarningsListDialog.warningSummary(thisRow.sensor) : ""
                    elide: Text.ElideRight
                }

                Rectangle {
                    id: shiftLightDot
                    objectName: "shiftLightDot"
                    readonly property real diameter: 0.3 * thisRow.rowHeight
                    anchors.right: summaryLabel.left
                    anchors.rightMargin: diameter / 2
                    anchors.verticalCenter: parent.verticalCenter
                    width: diameter
                    height: diameter
                    radius: diameter / 2
                    color: "red"
                    opacity: 0.5
                    visible: thisRow.sensor !== null && thisRow.sensor.isUseShiftLight
                }
            }

            CheckBoxRimu {
                id: enablChkBox
                objectName: "enablChkBox"
                x: thisRow.width - thisRow.rowHeight - width
                anchors.verticalCenter: parent.verticalCenter
                width: 2 * height
                // Follows the row's switch, which only the user and a
                // cancelled question change.
                checked: switchOn
                onClicked: {
                    var on = checked
                    checked = Qt.binding(function () { return switchOn })
                    setWarningsListDialog.switchClicked(thisRow.rowIndex, thisRow.sensorId, on)
                }
            }

            Image {
                id: listArrow
                objectName: "listArrow"
                visible: setWarningsListDialog.setWarnings
                source: "qrc:/OKIRO/images/icons/settings/listItemRight.svg"
                sourceSize.height: Math.floor(0.3 * thisRow.rowHeight)
                anchors.right: parent.right
                anchors.rightMargin: 0.3 * thisRow.rowHeight
                anchors.verticalCenter: parent.verticalCenter
                scale: thisRow.summaryShown ? 1 : 0

                Behavior on scale {
                    NumberAnimation {
                        duration: 800
                        easing.type: thisRow.summaryShown ? Easing.OutElastic : Easing.InElastic
                    }
                }
            }
        }
    }
}
