import QtQuick 2.15
import OKIRO 1.0

// The module's live state, read only: temperature, total current and supply
// voltage in the header; below, every output (current, state, load), every
// input, the global functions and counters, and the CAN links with what the
// module's logic reads from them. The page keeps the module's live-data loop
// going through the window's watchdog while it is open and veils itself
// whenever no block has come for half a second. Values bound to the data
// follow every block; the lamps of the functions and the CAN texts and lamps
// are set by each row when a block arrives; the rows themselves are made
// again only when new settings arrive.
BasicDialog {
    id: pdmRealtimeDataDialog
    objectName: "pdmRealtimeDataDialog"

    property QtObject pdmRealtimeData: oKiroKernel.pdmRealtimeData
    property var pdmDescription: oKiro.pdmDescription
    // A block came less than 500 ms ago and the link has not dropped since.
    property bool isOnline: false
    property real listItemFontSize: 20 * AppStyle.pixelScale
    property real headerItemFontSize: 0.9 * listItemFontSize
    property real rowHeight: 45 * AppStyle.pixelScale
    // Cell widths are counted in letters of the rows' font.
    readonly property real unit: listItemFontSize / 1.5

    property alias pdmDataModel: pdmDataModel
    property alias outputsModel: outputsModel
    property alias inputsModel: inputsModel
    property alias globalFunctionsModel: globalFunctionsModel
    property alias canDataModel: canDataModel

    fullScreen: true
    headerIcon: "qrc:/OKIRO/images/icons/settings/speed_white.svg"
    dialogTitle.text: "Текущее состояние PDM"

    function hasBit(value, bit) {
        return ((Number(value) >>> bit) & 1) === 1
    }

    // The CAN links: the dash, the ECU with the ECU sensors the module's
    // conditions read (each once, where first read; an id that names no
    // sensor of the 32 the dash and the live data hold gets no row), and the
    // enabled CAN inputs.
    function fillCanData() {
        var E = OkiroEnums
        var pdm = DevSettings.pdm
        canDataModel.append({ canDataType: E.ChannelType_oKiroCanSensorsData, canDataName: "oKiro", idd: 0 })
        if (pdm.other.ecuProtocol > 0) {
            canDataModel.append({ canDataType: E.ChannelType_ECU_CanData, canDataName: "ECU", idd: 0 })
            var sensors = DevSettings.dash.sensors
            var seen = []
            var functions = pdm.functions
            for (var f = 0; f < functions.length; ++f) {
                var func = functions[f]
                if (!hasBit(func.configBits, E.FunctionIsInternal) || func.inChannelType !== E.ChannelType_ECU_CanData)
                    continue
                var id = func.inChannel
                if (id < 1 || id >= sensors.length || seen.indexOf(id) >= 0)
                    continue
                seen.push(id)
                canDataModel.append({ canDataType: E.ChannelType_ECU_CanData,
                                      canDataName: sensors[id].shortSensorName, idd: id })
            }
        }
        var digital = pdm.customCan.canDigitalInputs
        for (var d = 0; d < digital.length; ++d) {
            if (digital[d].isInputEnabled)
                canDataModel.append({ canDataType: E.ChannelType_CanbusDigitalInput,
                                      canDataName: digital[d].inputName, idd: d })
        }
        var analog = pdm.customCan.canAnalogInputs
        for (var a = 0; a < analog.length; ++a) {
            if (analog[a].isInputEnabled)
                canDataModel.append({ canDataType: E.ChannelType_CanbusInData,
                                      canDataName: analog[a].inputName, idd: a })
        }
    }

    function fillGlobalFunctions() {
        var E = OkiroEnums
        var functions = DevSettings.pdm.functions
        for (var i = 0; i < MyDefines.max_PDM_FUNCTIONS_COUNT && i < functions.length; ++i) {
            var func = functions[i]
            var isCounter = hasBit(func.configBits, E.FunctionIsCounter)
            if (!isCounter && !hasBit(func.configBits, E.FunctionIsGlobal))
                continue
            var number = func.additionalConstValueToCompareWith
            globalFunctionsModel.append({ idd: i, functionName: func.functionName, isCounter: isCounter,
                                          counterValueIndex: number < 32 ? number : 0 })
        }
    }

    // Named ones first, each group in index order.
    function fillNamedFirst(target, list, count, nameKey) {
        var unnamed = []
        for (var i = 0; i < count && i < list.length; ++i) {
            if (list[i][nameKey] !== "")
                target.append({ idd: i })
            else
                unnamed.push(i)
        }
        for (var k = 0; k < unnamed.length; ++k)
            target.append({ idd: unnamed[k] })
    }

    // Every row made anew from the settings; each view is rebuilt once.
    function updateAll() {
        outputsList.model = null
        inputsList.model = null
        functionsList.model = null
        canList.model = null
        pdmDataModel.clear()
        outputsModel.clear()
        inputsModel.clear()
        globalFunctionsModel.clear()
        canDataModel.clear()

        fillCanData()
        canList.model = canDataModel
        fillGlobalFunctions()
        var E = OkiroEnums
        pdmDataModel.append({ pdmDataName: "Температура", idd: E.PdmData_InternalTemp,
                              pdmDataValue: "boardTemperature", units: "С" })
        pdmDataModel.append({ pdmDataName: "Общий ток", idd: E.PdmData_TotalCurrent,
                              pdmDataValue: "totalCurrent", units: "А" })
        pdmDataModel.append({ pdmDataName: "Напряжение", idd: E.PdmData_BattVoltage,
                              pdmDataValue: "battVoltage", units: "В" })
        var description = pdmDescription || {}
        fillNamedFirst(inputsModel, DevSettings.pdm.inputs, description.inputsCount || 0, "inputName")
        fillNamedFirst(outputsModel, DevSettings.pdm.outputs, description.outputsCount || 0, "outputName")

        outputsList.model = outputsModel
        inputsList.model = inputsModel
        functionsList.model = globalFunctionsModel
    }

    // A block of live data.
    function restartTimer() {
        isOnline = true
        onlineTimer.restart()
        pdmStartRealtimeTimer.restart()
        pdmStartRealtimeTimer.errors = 0
    }

    // The link changed, or the program came to the front again.
    function statusChanged() {
        var status = oKiroKernel.oKiroStatus
        if (!isOnline && status === 1) {
            oKiroKernel.sendToOkiroQueue(OkiroEnums.CommandMessage, OkiroEnums.PdmStartRealTimeDataLoop, 1)
            pdmStartRealtimeTimer.start()
        } else if (isOnline && status === 0) {
            isOnline = false
            pdmStartRealtimeTimer.stop()
        }
    }

    // The text of a header value.
    function headerValue(idd, units) {
        var data = pdmRealtimeData
        var E = OkiroEnums
        if (idd === E.PdmData_InternalTemp)
            return String(data.boardTemperature) + units
        if (idd === E.PdmData_TotalCurrent)
            return (data.totalCurrent / 100).toFixed(1) + units
        return (data.battVoltage / 1000).toFixed(1) + units
    }

    Component.onCompleted: {
        oKiroKernel.isPdmRealtimeModeOn = true
        oKiroKernel.newConfigDownloadedFromOkiro.connect(updateAll)
        oKiroKernel.oKiroStatusChangedSignal.connect(statusChanged)
        oKiroKernel.newPdmRealtimeDataRecieved.connect(restartTimer)
        oKiro.applicationActive.connect(statusChanged)
        updateAll()
    }
    Component.onDestruction: {
        oKiroKernel.isPdmRealtimeModeOn = false
        pdmStartRealtimeTimer.stop()
        oKiroKernel.newConfigDownloadedFromOkiro.disconnect(updateAll)
        oKiroKernel.oKiroStatusChangedSignal.disconnect(statusChanged)
        oKiroKernel.newPdmRealtimeDataRecieved.disconnect(restartTimer)
        oKiro.applicationActive.disconnect(statusChanged)
        if (oKiroKernel.oKiroStatus === 1)
            oKiroKernel.sendToOkiroQueue(OkiroEnums.CommandMessage, OkiroEnums.PdmStartRealTimeDataLoop, 0)
    }

    Timer {
        id: onlineTimer
        objectName: "onlineTimer"
        interval: 500
        repeat: true
        running: true
        onTriggered: pdmRealtimeDataDialog.isOnline = false
    }

    ListModel { id: pdmDataModel; objectName: "pdmDataModel" }
    ListModel { id: outputsModel; objectName: "outputsModel" }
    ListModel { id: inputsModel; objectName: "inputsModel" }
    ListModel { id: globalFunctionsModel; objectName: "globalFunctionsModel" }
    ListModel { id: canDataModel; objectName: "canDataModel" }

    // ---- parts of the rows ----

    // A text cell: capitals, plain text, cut when too long.
    component Cell: BasicLabel {
        height: pdmRealtimeDataDialog.rowHeight
        textFormat: Text.PlainText
        font.pixelSize: pdmRealtimeDataDialog.listItemFontSize
        color: "#1a1a1a"
        elide: Text.ElideRight
        maximumLineCount: 1
    }

    // A state lamp centred in its cell.
    component Lamp: Item {
        property string lampColor: "gray"
        height: pdmRealtimeDataDialog.rowHeight
        width: 5 * pdmRealtimeDataDialog.unit
        Rectangle {
            objectName: "lampCircle"
            anchors.centerIn: parent
            width: pdmRealtimeDataDialog.rowHeight / 3
            height: width
            radius: width / 2
            color: parent.lampColor
            opacity: 0.5
        }
    }

    component ListRow: Rectangle {
        width: ListView.view ? ListView.view.width : 0
        height: pdmRealtimeDataDialog.rowHeight
        color: "#F4F5F7"
        border.width: 1
        border.color: "#ecedef"
    }

    component HeaderRow: Rectangle {
        default property alias cells: headerCells.data
        width: ListView.view ? ListView.view.width : 0
        height: 0.85 * pdmRealtimeDataDialog.rowHeight
        z: 2
        color: "#d5d5d5"
        MyRow {
            id: headerCells
            anchors.fill: parent
            leftPadding: 10 * scaleX
        }
    }

    // A header text may run past its cell into the gap after it.
    component HeaderCell: BasicLabel {
        height: 0.85 * pdmRealtimeDataDialog.rowHeight
        textFormat: Text.PlainText
        font.pixelSize: pdmRealtimeDataDialog.headerItemFontSize
        color: "#1a1a1a"
    }

    // ---- the header values ----

    Grid {
        id: pdmDataGrid
        objectName: "pdmDataGrid"
        parent: pdmRealtimeDataDialog.header
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        width: parent.width / 2
        height: 0.95 * parent.height
        columns: 2

        Repeater {
            model: pdmDataModel

            Row {
                objectName: "pdmDataCell" + index
                width: 0.4 * pdmDataGrid.width
                height: 0.475 * pdmDataGrid.height

                BasicLabel {
                    objectName: "pdmDataLabel"
                    width: 11 * pdmRealtimeDataDialog.unit
                    height: parent.height
                    text: pdmDataName
                    textFormat: Text.PlainText
                    font.pixelSize: pdmRealtimeDataDialog.listItemFontSize
                    color: "white"
                }
                BasicLabel {
                    objectName: "pdmDataValue"
                    width: 4 * pdmRealtimeDataDialog.unit
                    height: parent.height
                    text: pdmRealtimeDataDialog.headerValue(idd, units)
                    textFormat: Text.PlainText
                    font.pixelSize: pdmRealtimeDataDialog.listItemFontSize
                    color: "white"
                }
            }
        }
    }

    // ---- the body ----

    Rectangle {
        id: body
        objectName: "liveBody"
        parent: pdmRealtimeDataDialog.backgroundItem
        anchors.fill: parent
        color: "#F4F5F7"

        ListView {
            id: outputsList
            objectName: "outputsList"
            x: 0
            width: 0.48 * body.width
            height: body.height
            clip: true
            cacheBuffer: pdmRealtimeDataDialog.firstFrameCacheBuffer(50 * pdmRealtimeDataDialog.rowHeight)
            displayMarginEnd: pdmRealtimeDataDialog.firstFrameMarginEnd(height)
            headerPositioning: ListView.OverlayHeader
            header: HeaderRow {
                HeaderCell { width: 15 * pdmRealtimeDataDialog.unit; text: "Выход PDM" }
                HeaderCell { width: 9 * pdmRealtimeDataDialog.unit; text: "Пин" }
                HeaderCell { width: 5 * pdmRealtimeDataDialog.unit; text: "Ток" }
                HeaderCell { width: 5 * pdmRealtimeDataDialog.unit; text: "Сост." }
                HeaderCell { width: 0.4 * 15 * pdmRealtimeDataDialog.unit; text: "Загрузка" }
            }

            delegate: ListRow {
                id: outputRow
                objectName: "outputRow"

                readonly property int outputIndex: idd
                readonly property QtObject output: DevSettings.pdm.outputs[outputIndex]
                readonly property QtObject live: pdmRealtimeDataDialog.pdmRealtimeData
                readonly property int current: live.outputsCurrent[outputIndex]
                readonly property bool isPwm: pdmRealtimeDataDialog.hasBit(output.configBits, OkiroEnums.OutputPwmModeActive)
                readonly property int recommended: (pdmRealtimeDataDialog.pdmDescription.outputsRecommendedCurrent || [])[outputIndex] || 0
                // The share of the track the bar fills: the duty in PWM mode,
                // else the current against the recommended one, full from it on.
                readonly property real load: isPwm ? Math.min(1, live.pwmDuties[outputIndex] / 100)
                                                   : current >= recommended * 100 ? 1 : current / (recommended * 100)
                readonly property string loadColor: load < 0.6 ? "#60d451"
                                                               : isPwm || load < 0.85 ? "#d2d451" : "#d45151"
                readonly property string lampColor: {
                    var bit = function (mask) { return pdmRealtimeDataDialog.hasBit(mask, outputRow.outputIndex) }
                    if (bit(live.outputsFaultFlags))
                        return "red"
                    if (bit(live.outputsOvercurrentFlags))
                        return "orange"
                    if (bit(live.outputsState))
                        return "green"
                    return "gray"
                }

                MyRow {
                    anchors.fill: parent
                    leftPadding: 10 * scaleX

                    Cell {
                        id: outputName
                        objectName: "outputName"
                        width: 15 * pdmRealtimeDataDialog.unit
                        text: outputRow.output.outputName
                    }
                    Cell {
                        objectName: "outputPin"
                        width: 9 * pdmRealtimeDataDialog.unit
                        text: (pdmRealtimeDataDialog.pdmDescription.outputPins || [])[outputRow.outputIndex] || ""
                    }
                    Cell {
                        objectName: "outputCurrent"
                        width: 4 * pdmRealtimeDataDialog.unit
                        elide: Text.ElideNone
                        text: (outputRow.current / 100).toFixed(1) + "A"
                    }
                    Lamp {
                        objectName: "outputLamp"
                        lampColor: outputRow.lampColor
                    }
                    Item {
                        objectName: "loadBar"
                        width: 0.4 * outputName.width
                        height: outputRow.height

                        Rectangle {
                            id: loadTrack
                            objectName: "loadTrack"
                            anchors.verticalCenter: parent.verticalCenter
                            width: parent.width
                            // Tall enough for its "%" at the smallest
                            // readable size.
                            height: Math.min(outputRow.height,
                                             Math.max(outputRow.height / 3, AppStyle.smallestTextSize / 0.8))
                            color: "gray"

                            Rectangle {
                                objectName: "loadFill"
                                width: Math.max(0, outputRow.load) * loadTrack.width
                                height: parent.height
                                color: outputRow.loadColor
                            }
                            BasicLabel {
                                objectName: "loadPercent"
                                anchors.centerIn: parent
                                text: "%"
                                textFormat: Text.PlainText
                                font.pixelSize: 0.8 * parent.height
                                visible: outputRow.isPwm
                            }
                        }
                    }
                }
            }
        }

        ListView {
            id: inputsList
            objectName: "inputsList"
            x: outputsList.width
            width: 0.27 * body.width
            height: body.height
            clip: true
            cacheBuffer: pdmRealtimeDataDialog.firstFrameCacheBuffer(50 * pdmRealtimeDataDialog.rowHeight)
            displayMarginEnd: pdmRealtimeDataDialog.firstFrameMarginEnd(height)
            headerPositioning: ListView.OverlayHeader
            header: HeaderRow {
                HeaderCell { width: 15 * pdmRealtimeDataDialog.unit; text: "Вход PDM" }
                HeaderCell { width: 3 * pdmRealtimeDataDialog.unit; text: "Пин" }
                HeaderCell { width: 7 * pdmRealtimeDataDialog.unit; text: "Сост." }
            }

            delegate: ListRow {
                id: inputRow
                objectName: "inputRow"

                readonly property int inputIndex: idd
                readonly property string inputName: DevSettings.pdm.inputs[inputIndex].inputName

                MyRow {
                    anchors.fill: parent
                    leftPadding: 10 * scaleX

                    Cell {
                        objectName: "inputName"
                        width: 15 * pdmRealtimeDataDialog.unit
                        text: inputRow.inputName !== "" ? inputRow.inputName : "------"
                    }
                    // A pin name may run past its narrow cell into the
                    // gap before the lamp.
                    Cell {
                        objectName: "inputPin"
                        width: 3 * pdmRealtimeDataDialog.unit
                        elide: Text.ElideNone
                        text: (pdmRealtimeDataDialog.pdmDescription.inputsPins || [])[inputRow.inputIndex] || ""
                    }
                    Lamp {
                        objectName: "inputLamp"
                        lampColor: pdmRealtimeDataDialog.hasBit(pdmRealtimeDataDialog.pdmRealtimeData.inputsState,
                                                                 inputRow.inputIndex) ? "green" : "gray"
                    }
                }
            }
        }

        ListView {
            id: functionsList
            objectName: "functionsList"
            x: outputsList.width + inputsList.width
            width: body.width - x
            height: body.height / 2
            clip: true
            cacheBuffer: pdmRealtimeDataDialog.firstFrameCacheBuffer(50 * pdmRealtimeDataDialog.rowHeight)
            displayMarginEnd: pdmRealtimeDataDialog.firstFrameMarginEnd(height)
            headerPositioning: ListView.OverlayHeader
            header: HeaderRow {
                HeaderCell { width: 16 * pdmRealtimeDataDialog.unit; text: "Условия/Счетчики" }
                HeaderCell { width: 5 * pdmRealtimeDataDialog.unit; text: "Сост." }
            }

            delegate: ListRow {
                id: functionRow
                objectName: "functionRow"

                readonly property int slot: idd
                readonly property bool counter: isCounter
                readonly property int counterNumber: counterValueIndex
                readonly property string name: functionName
                // Gray until the first block after the row was made.
                property bool lampOn: false

                Connections {
                    target: oKiroKernel
                    enabled: !functionRow.counter
                    function onNewPdmRealtimeDataRecieved() {
                        functionRow.lampOn = pdmRealtimeDataDialog.pdmRealtimeData.getFuncState(functionRow.slot)
                    }
                }

                MyRow {
                    anchors.fill: parent
                    leftPadding: 10 * scaleX

                    Cell {
                        objectName: "functionText"
                        width: (functionRow.counter ? 20 : 16) * pdmRealtimeDataDialog.unit
                        elide: Text.ElideMiddle
                        text: functionRow.counter
                              ? functionRow.name + "   "
                                + pdmRealtimeDataDialog.pdmRealtimeData.countersValue[functionRow.counterNumber]
                              : functionRow.name
                    }
                    Lamp {
                        objectName: "functionLamp"
                        visible: !functionRow.counter
                        lampColor: functionRow.lampOn ? "green" : "gray"
                    }
                }
            }
        }

        ListView {
            id: canList
            objectName: "canList"
            x: functionsList.x
            y: functionsList.height
            width: functionsList.width
            height: body.height - y
            clip: true
            cacheBuffer: pdmRealtimeDataDialog.firstFrameCacheBuffer(50 * pdmRealtimeDataDialog.rowHeight)
            displayMarginEnd: pdmRealtimeDataDialog.firstFrameMarginEnd(height)
            headerPositioning: ListView.OverlayHeader
            header: HeaderRow {
                HeaderCell { width: 16 * pdmRealtimeDataDialog.unit; text: "Can Bus" }
                HeaderCell { width: 5 * pdmRealtimeDataDialog.unit; text: "Сост." }
            }

            delegate: ListRow {
                id: canRow
                objectName: "canRow"

                readonly property int type: canDataType
                readonly property string name: canDataName
                readonly property int canIndex: idd
                readonly property bool isEcuSensor: type === OkiroEnums.ChannelType_ECU_CanData && canIndex > 0
                readonly property bool hasLamp: type === OkiroEnums.ChannelType_oKiroCanSensorsData
                                                || type === OkiroEnums.ChannelType_CanbusDigitalInput
                                                || (type === OkiroEnums.ChannelType_ECU_CanData && canIndex === 0)
                property string shownText: ""
                // Gray until the first block after the row was made.
                property bool lampOn: false

                // Text and lamp as the last block has them.
                function refresh() {
                    var E = OkiroEnums
                    var data = pdmRealtimeDataDialog.pdmRealtimeData
                    var bit = pdmRealtimeDataDialog.hasBit
                    if (isEcuSensor)
                        shownText = name + "   " + data.ecuSensors[canIndex]
                    else if (type === E.ChannelType_CanbusInData)
                        shownText = name + "   " + data.pdmCAN_AI[canIndex]
                    else
                        shownText = name
                    if (type === E.ChannelType_oKiroCanSensorsData)
                        lampOn = bit(data.pdmFlags, E.IsOkiroOnline_PdmFlag)
                    else if (type === E.ChannelType_ECU_CanData && canIndex === 0)
                        lampOn = bit(data.pdmFlags, E.IsEcuOnline_PdmFlag)
                    else if (type === E.ChannelType_CanbusDigitalInput)
                        lampOn = bit(data.pdmCAN_DI, canIndex)
                }

                Connections {
                    target: oKiroKernel
                    function onNewPdmRealtimeDataRecieved() { canRow.refresh() }
                }

                // Until the first block: a CAN data input with the value it
                // holds now, every other row its name alone.
                Component.onCompleted: {
                    shownText = type === OkiroEnums.ChannelType_CanbusInData
                                ? name + "   " + pdmRealtimeDataDialog.pdmRealtimeData.pdmCAN_AI[canIndex] : name
                }

                MyRow {
                    anchors.fill: parent
                    leftPadding: 10 * scaleX

                    Cell {
                        objectName: "canText"
                        width: (canRow.hasLamp ? 16 : 20) * pdmRealtimeDataDialog.unit
                        elide: Text.ElideMiddle
                        text: canRow.shownText
                    }
                    Lamp {
                        objectName: "canLamp"
                        visible: canRow.hasLamp
                        lampColor: canRow.lampOn ? "green" : "gray"
                    }
                }
            }
        }

        // Over the lists while no live data comes; it takes no input, the
        // lists stay scrollable under it.
        Rectangle {
            id: offlineVeil
            objectName: "offlineVeil"
            anchors.fill: parent
            z: 10
            color: "#d2d2d2"
            opacity: 0.5
            visible: !pdmRealtimeDataDialog.isOnline
        }
        BasicLabel {
            objectName: "offlineText"
            anchors.centerIn: parent
            z: 11
            text: "нет подключения"
            textFormat: Text.PlainText
            color: "#333"
            font.pixelSize: 2 * pdmRealtimeDataDialog.listItemFontSize
            visible: offlineVeil.visible
        }
    }
}
