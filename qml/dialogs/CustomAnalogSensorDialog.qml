import QtQuick 2.15
import QtQuick.Controls.Basic 2.15
import OKIRO 1.0
import "UserAnalogSensors.js" as UserAnalogSensors

// The dash's user analog sensors: twenty conversions of the user's own from
// the voltage or resistance of an analog input (or from a CAN value) to a
// sensor value, one row each over the first twenty of the model's 32
// records; the other twelve are never shown nor written. A row has a name,
// a type and, by the type, the line's coefficients, a calibration table
// that unfolds under the row, or a note on the manual calibration. Every
// accepted entry goes into the record at once and raises the section's
// change flag; nothing reaches the dash before Apply. A row that a sensor
// reads on an analog input keeps to the types that input can feed. While
// the dash is online the header's extra button slides in the raw readings
// of its analog inputs, asked from the dash on demand.
BasicDialog {
    id: customAnalogSensorsDialog
    objectName: "customAnalogSensorsDialog"

    // Rows on the page, of the model's 32 records.
    readonly property int maxCustomSensorsCount: 20
    // The record holds this many points, whatever its size says.
    readonly property int maxTableSize: 32
    readonly property int tableRowHeight: Math.trunc(AppStyle.basicRowHeight * 0.75)
    property var okiroDescription: oKiroKernel.oKiroDescription

    readonly property string infoDialogUrl: "qrc:/OKIRO/qml/dialogs/InfoDialog.qml"

    fullScreen: true
    headerIcon: "qrc:/OKIRO/images/icons/settings/analog_white.svg"
    dialogTitle.text: "Здесь можно добавить свои датчики"

    applyButtonRight.visible: DevSettings.dash.hasChanges
    applyButtonRight.onClicked: oKiroKernel.applyNewOkiroSettings()

    // The frame takes the button's picture once: the picture stays, and the
    // button shows while the dash is online, the only state in which the
    // kernel sends the request.
    extraButton: "qrc:/OKIRO/images/icons/multimeter_white.svg"
    extraButtonRight.visible: oKiroKernel.oKiroStatus === 1
    extraButtonRight.onClicked: {
        customBackButtonFunction = true
        settingsPopUp.isActive = true
        requestRawData()
    }

    // Back closes the raw readings first.
    function customBackButtonAction() {
        settingsPopUp.isActive = false
        customBackButtonFunction = false
    }

    // Waits for the raw readings and asks the dash for them. The page keeps
    // the keys: a button that the waiting disables (or the link hides) would
    // leave them to the stack, whose Escape would close the whole page.
    function requestRawData() {
        forceActiveFocus()
        settingsPopUp.isWaiting = true
        oKiroKernel.sendToOkiroQueue(OkiroEnums.CommandMessage, OkiroEnums.GetOkiroADCRawData, 0)
    }

    // A reading list from the dash, whether the view is open or not: the
    // waiting ends; a list that matches the board's inputs replaces the
    // rows. The board's texts are read now, as its version may have been
    // reported since the page opened.
    function rawDataRecieved(rawAdcData) {
        settingsPopUp.isWaiting = false
        var description = oKiroKernel.oKiroDescription
        var analogInputs = description ? description["analogInputs"] : undefined
        if (!analogInputs || !analogInputs.pin || rawAdcData.length !== analogInputs.pin.length)
            return
        rawListModel.clear()
        for (var i = 0; i < rawAdcData.length; ++i) {
            rawListModel.append({ pinText: String(analogInputs.pin[i]),
                                  inputDesc: String(analogInputs.description[i]),
                                  dataValue: UserAnalogSensors.rawReadingText(i, rawAdcData[i]) })
        }
    }

    // Every row is made anew, folded, from the model as it stands.
    function reloadAll() {
        sensorsModel.clear()
        for (var i = 0; i < maxCustomSensorsCount; ++i)
            sensorsModel.append({})
    }

    // Scrolls the list until row `idx` starts at its top.
    function gotoIndex(idx) {
        scrollAnimation.stop()
        var from = listOfCustomAnalogSensors.contentY
        listOfCustomAnalogSensors.positionViewAtIndex(idx, ListView.Beginning)
        var to = listOfCustomAnalogSensors.contentY
        scrollAnimation.from = from
        scrollAnimation.to = to
        scrollAnimation.start()
    }

    // The first sensor, in the order of the active list, that reads row
    // `row` as its user table; null when none does.
    function activeUserOf(row) {
        var ids = DevSettings.dash.getActiveSensorsList()
        for (var i = 0; i < ids.length; ++i) {
            var sensor = oKiroKernel.getSensor(ids[i])
            if (sensor && sensor.inputDataSource === OkiroEnums.InputSourceCustomAnalog
                    && sensor.analogTableID === row)
                return sensor
        }
        return null
    }

    Component.onCompleted: {
        for (var size = 2; size <= maxTableSize; ++size)
            tableSizesModel.append({ text: String(size) })
        oKiroKernel.newConfigDownloadedFromOkiro.connect(reloadAll)
        oKiroKernel.newRawAdcDataRecievedFromOkiro.connect(rawDataRecieved)
        reloadAll()
    }
    Component.onDestruction: {
        oKiroKernel.newConfigDownloadedFromOkiro.disconnect(reloadAll)
        oKiroKernel.newRawAdcDataRecievedFromOkiro.disconnect(rawDataRecieved)
    }

    ListModel { id: sensorsModel; objectName: "sensorsModel" }

    // One entry per analog input of the last matching reading list.
    ListModel { id: rawListModel; objectName: "rawListModel" }

    // Entry index = table size - 2.
    ListModel { id: tableSizesModel; objectName: "tableSizesModel" }

    // Entry index = the type stored in the record.
    ListModel {
        id: sensorTypesModel
        objectName: "sensorTypesModel"
        ListElement { text: "-----" }
        ListElement { text: "Функция, линейная, 0-5 вольт" }
        ListElement { text: "Таблица, 0-5 вольт" }
        ListElement { text: "Таблица, Омы(Термистор, Варистор)" }
        ListElement { text: "Ручная калибровка 0-100%" }
        ListElement { text: "Данные CAN Bus" }
        ListElement { text: "Датчик положения(КПП, Триммер, CAN Bus и т.д.)" }
    }

    NumberAnimation {
        id: scrollAnimation
        objectName: "scrollAnimation"
        target: listOfCustomAnalogSensors
        property: "contentY"
        duration: 400
        easing.type: Easing.Linear
    }

    Rectangle {
        id: content
        objectName: "content"
        parent: customAnalogSensorsDialog.backgroundItem
        anchors.fill: parent
        color: settingsPopUp.isActive ? "#333" : "#F4F5F7"

        ListView {
            id: listOfCustomAnalogSensors
            objectName: "listOfCustomAnalogSensors"
            anchors.fill: parent
            clip: true
            // Behind the raw readings the rows take no input.
            enabled: !settingsPopUp.isActive
            // All twenty rows stay made while the list scrolls, and keep
            // their unfolded tables; those out of view are built once the
            // first frame is on screen.
            cacheBuffer: customAnalogSensorsDialog.firstFrameCacheBuffer(50 * AppStyle.basicRowHeight)
            displayMarginEnd: customAnalogSensorsDialog.firstFrameMarginEnd(height)
            model: sensorsModel
            delegate: sensorRowComponent
        }
    }

    Component {
        id: sensorRowComponent

        Item {
            id: listBtn
            objectName: "listBtn" + index

            readonly property int rowIndex: index
            property bool tableHidden: true
            property bool inited: false
            property string tableUnits: ""
            property var thisSensor: DevSettings.dash.customAnalogSensors[index]

            readonly property real basicHeight: AppStyle.basicRowHeight
            // The table's size as the size selector shows it.
            property int shownTableSize: 2
            readonly property real tableStateHeight: 1.5 * basicHeight
                                                     + customAnalogSensorsDialog.tableRowHeight * shownTableSize
                                                     + basicHeight / 8
            readonly property real toleranceBlockHeight: unfoldedLoader.item ? unfoldedLoader.item.toleranceBlockHeight : 0
            readonly property bool isTableState: state === "showVoltTableState" || state === "showOhmTableState"
                                                 || state === "showCanTable" || state === "showRangeTable"

            // One line, or the line with the unfolded table (and the
            // tolerance above a range table).
            readonly property real fullHeight: tableHidden || !isTableState ? basicHeight
                                               : state === "showRangeTable" ? tableStateHeight + toleranceBlockHeight
                                               : tableStateHeight

            width: listOfCustomAnalogSensors.width
            height: fullHeight
            clip: true
            Behavior on height {
                enabled: listBtn.inited
                NumberAnimation { duration: 400; easing.type: Easing.OutCubic }
            }
            // Faded out behind the raw readings.
            opacity: settingsPopUp.isActive ? 0 : 1
            Behavior on opacity { NumberAnimation { duration: 250 } }

            // The record's size, at most the points it holds.
            function storedTableSize() {
                return Math.min(thisSensor.tableSize, customAnalogSensorsDialog.maxTableSize)
            }

            // A snapshot of the points in use; edits go to the record alone.
            function reloadAnalogTableModel(inIndex) {
                sensorTableListModel.clear()
                var table = thisSensor.analogTable
                var size = Math.min(storedTableSize(), table.length)
                for (var ia = 0; ia < size; ++ia)
                    sensorTableListModel.append({ value: table[ia][0], voltsOrOhms: table[ia][1] })
            }

            // Writes one number of point `point` (column 0 the result, 1
            // the input): the whole table, copied, with that one changed.
            function writePoint(point, column, number) {
                var table = Array.from(thisSensor.analogTable, function (pair) { return [pair[0], pair[1]] })
                while (table.length < customAnalogSensorsDialog.maxTableSize)
                    table.push([0, 0])
                table[point][column] = number
                thisSensor.analogTable = table
                DevSettings.dash.customAnalogSensorsHasChanges = true
            }

            // Applies the type the combo shows. While the row is loaded, a
            // type that a sensor reading the row on its analog input cannot
            // use is refused with a message, and the combo goes back.
            function changeSensorType() {
                var newType = sensorTypeCombo.currentIndex
                if (inited) {
                    var user = customAnalogSensorsDialog.activeUserOf(index)
                    if (user !== null) {
                        var oldType = thisSensor.sensorType
                        var refusal = UserAnalogSensors.typeChangeRefusal(oldType, newType, user.inputSourceIndex)
                        if (refusal !== "") {
                            openDialog(customAnalogSensorsDialog.infoDialogUrl, { infoMessageText: refusal })
                            inited = false
                            sensorTypeCombo.currentIndex = oldType
                            inited = true
                            return
                        }
                    }
                }
                var states = ["disabledState", "linearState", "showVoltTableState", "showOhmTableState",
                              "calibrateState", "showCanTable", "showRangeTable"]
                var newState = newType >= 0 && newType < states.length ? states[newType] : "disabledState"
                // A row makes the controls of a type once it first shows
                // them, and keeps them, with what they hold, from then on.
                if (newState === "linearState")
                    linearLoader.active = true
                else if (newState !== "disabledState" && newState !== "calibrateState")
                    showTableLoader.active = tableSizeLoader.active = true
                state = newState
            }

            Component.onCompleted: {
                inited = false
                if (thisSensor.tableSize < 2) {
                    thisSensor.tableSize = 2
                    DevSettings.dash.customAnalogSensorsHasChanges = true
                }
                sensorTypeCombo.currentIndex = thisSensor.sensorType
                shownTableSize = storedTableSize()
                sensorNameField.text = thisSensor.name
                // The start of a long name in view.
                sensorNameField.cursorPosition = 0
                changeSensorType()
                inited = true
            }

            readonly property string sizeCaption: "Размер\nтаблицы:"

            states: [
                State { name: "disabledState" },
                State {
                    name: "linearState"
                    PropertyChanges { target: linearLoader; visible: true }
                },
                State {
                    name: "showVoltTableState"
                    PropertyChanges { target: listBtn; tableUnits: "милливольты" }
                    PropertyChanges {
                        target: infoLabel
                        opacity: listBtn.tableHidden ? 0 : 1
                        text: listBtn.sizeCaption
                        anchors.leftMargin: rowLabel.anchors.leftMargin + showTableLoader.width
                    }
                },
                State {
                    name: "showOhmTableState"
                    extend: "showVoltTableState"
                    PropertyChanges { target: listBtn; tableUnits: "омы" }
                },
                State {
                    name: "calibrateState"
                    PropertyChanges {
                        target: infoLabel
                        opacity: 1
                        text: "Калибровку можно провести после назначения\nна физический вход, в окне настройки "
                              + "показателей.\nВнимание! 5В входы не имеют внутренней подтяжки"
                        anchors.leftMargin: rowLabel.anchors.leftMargin / 2
                    }
                },
                State {
                    name: "showCanTable"
                    extend: "showVoltTableState"
                    PropertyChanges { target: listBtn; tableUnits: "Входное значение" }
                },
                State {
                    name: "showRangeTable"
                    extend: "showVoltTableState"
                    PropertyChanges { target: listBtn; tableUnits: "омы, милливольты, другое.." }
                }
            ]

            ListModel { id: sensorTableListModel; objectName: "sensorTableListModel" }

            Rectangle {
                objectName: "rowBackground"
                anchors.fill: parent
                // Grey for a row without a type (a stored type the page does
                // not know included).
                color: listBtn.state === "disabledState" ? "#dedede" : "#F4F5F7"
                border.width: 1
                border.color: "lightGray"
            }

            // ---- the header line ----

            Text {
                id: rowLabel
                objectName: "rowLabel"
                height: listBtn.basicHeight / 2
                width: height
                anchors.left: parent.left
                anchors.leftMargin: 4 / 3 * height
                y: (listBtn.basicHeight - height) / 2
                text: index + 1
                color: "gray"
                verticalAlignment: Text.AlignVCenter
                font.family: cFontLoaderMediumItalic.name
                font.pixelSize: height / 2
            }

            MyTextField {
                id: sensorNameField
                objectName: "sensorNameField"
                anchors.left: rowLabel.right
                anchors.leftMargin: rowLabel.anchors.leftMargin / 2
                y: (listBtn.basicHeight - height) / 2
                width: listBtn.width / 6
                height: sensorTypeCombo.height
                placeholderText: "без имени"
                maximumLength: 30
                maximumBytes: TheCustomAnalogSensor.NameBytes

                onTextChanged: {
                    if (!listBtn.inited)
                        return
                    listBtn.thisSensor.name = text
                    DevSettings.dash.customAnalogSensorsHasChanges = true
                }
            }

            MyComboBox {
                id: sensorTypeCombo
                objectName: "sensorTypeCombo"
                anchors.left: sensorNameField.right
                anchors.leftMargin: rowLabel.anchors.leftMargin / 2
                y: (listBtn.basicHeight - height) / 2
                width: listBtn.width / 4
                height: width / 6
                model: sensorTypesModel

                Component.onCompleted: enabled = true
                onCurrentIndexChanged: {
                    if (!listBtn.inited)
                        return
                    listBtn.changeSensorType()
                    if (listBtn.thisSensor.sensorType !== currentIndex) {
                        listBtn.thisSensor.sensorType = currentIndex
                        DevSettings.dash.customAnalogSensorsHasChanges = true
                    }
                }
                // The list stands still while the box is held or its list is open
                // (`down`, which does not make the list, as `popup` would).
                onDownChanged: listOfCustomAnalogSensors.interactive = !down
            }

            // y = a * x + b
            Loader {
                id: linearLoader
                objectName: "linearLoader"
                anchors.left: sensorTypeCombo.right
                anchors.leftMargin: rowLabel.anchors.leftMargin / 2
                anchors.verticalCenter: sensorTypeCombo.verticalCenter
                visible: false
                active: false

                sourceComponent: Row {
                    id: linear
                    objectName: "linear"

                    readonly property real fieldWidth: (listBtn.width - sensorTypeCombo.x - sensorTypeCombo.width) / 5

                    spacing: rowLabel.anchors.leftMargin / 4

                    Component.onCompleted: {
                        linearAField.floatValue = listBtn.thisSensor.linearA
                        linearBField.floatValue = listBtn.thisSensor.linearB
                    }

                    BasicLabel {
                        id: formulaLabel
                        objectName: "formulaLabel"
                        anchors.verticalCenter: parent.verticalCenter
                        text: "y = a * x + b"
                        color: "gray"
                    }
                    BasicLabel {
                        id: aLabel
                        objectName: "aLabel"
                        anchors.verticalCenter: parent.verticalCenter
                        text: "a = "
                        color: "gray"
                    }
                    FloatTextField {
                        id: linearAField
                        objectName: "linearAField"
                        fieldLabel: aLabel.text
                        width: linear.fieldWidth
                        height: sensorNameField.height
                        placeholderText: "A"
                        floatFrom: -999999
                        floatTo: 999999
                        enabled: listBtn.inited
                        onValidFloatEntered: {
                            if (!listBtn.inited)
                                return
                            listBtn.thisSensor.linearA = floatValue
                            DevSettings.dash.customAnalogSensorsHasChanges = true
                        }
                    }
                    BasicLabel {
                        id: bLabel
                        objectName: "bLabel"
                        anchors.verticalCenter: parent.verticalCenter
                        text: "b = "
                        color: "gray"
                    }
                    FloatTextField {
                        id: linearBField
                        objectName: "linearBField"
                        fieldLabel: bLabel.text
                        width: linear.fieldWidth
                        height: sensorNameField.height
                        placeholderText: "B"
                        floatFrom: -999999
                        floatTo: 999999
                        enabled: listBtn.inited
                        onValidFloatEntered: {
                            if (!listBtn.inited)
                                return
                            listBtn.thisSensor.linearB = floatValue
                            DevSettings.dash.customAnalogSensorsHasChanges = true
                        }
                    }
                }
            }

            Loader {
                id: showTableLoader
                objectName: "showTableLoader"
                anchors.left: sensorTypeCombo.right
                anchors.leftMargin: rowLabel.anchors.leftMargin / 2
                anchors.verticalCenter: sensorTypeCombo.verticalCenter
                active: false

                sourceComponent: BasicButton {
                    id: showTable
                    objectName: "showTable"
                    color: "#2385b2"
                    fontSize: 27 * scaleX
                    text: "таблица"
                    // Follows the row's type; made at 0, so that its first
                    // showing fades in as later ones do.
                    opacity: 0
                    visible: opacity > 0
                    Component.onCompleted: opacity = Qt.binding(function () { return listBtn.isTableState ? 1 : 0 })
                    Behavior on opacity {
                        enabled: listBtn.inited
                        NumberAnimation { duration: 500 }
                    }
                    onClicked: {
                        unfoldedLoader.active = true
                        listBtn.tableHidden = !listBtn.tableHidden
                        if (listBtn.tableHidden)
                            return
                        listBtn.reloadAnalogTableModel(listBtn.rowIndex)
                        customAnalogSensorsDialog.gotoIndex(listBtn.rowIndex)
                    }
                }
            }

            BasicLabel {
                id: infoLabel
                objectName: "infoLabel"
                anchors.left: sensorTypeCombo.right
                anchors.right: parent.right
                anchors.leftMargin: 0
                y: (listBtn.basicHeight - height) / 2
                height: content.height * 0.06
                horizontalAlignment: Text.AlignLeft
                verticalAlignment: Text.AlignVCenter
                color: "gray"
                font.pixelSize: 18 * AppStyle.pixelScale
                opacity: 0
                visible: opacity > 0
                Behavior on opacity {
                    enabled: listBtn.inited
                    NumberAnimation { duration: 500 }
                }
            }

            Loader {
                id: tableSizeLoader
                objectName: "tableSizeLoader"
                x: sensorTypeCombo.x + sensorTypeCombo.width + rowLabel.anchors.leftMargin + showTableLoader.width
                   + infoLabel.contentWidth + rowLabel.anchors.leftMargin / 2
                anchors.verticalCenter: sensorTypeCombo.verticalCenter
                active: false

                sourceComponent: MyComboBox {
                    id: sensorTableSizeCombo
                    objectName: "sensorTableSizeCombo"
                    width: listBtn.width / 12
                    height: width / 2
                    comboColor: "gray"
                    model: tableSizesModel
                    opacity: 0
                    visible: opacity > 0
                    // Set once made: the stored size is no edit.
                    property bool ready: false
                    Behavior on opacity {
                        enabled: listBtn.inited
                        NumberAnimation { duration: 500 }
                    }

                    Component.onCompleted: {
                        enabled = true
                        currentIndex = listBtn.shownTableSize - 2
                        opacity = Qt.binding(function () { return listBtn.isTableState && !listBtn.tableHidden ? 1 : 0 })
                        ready = true
                    }
                    onCurrentIndexChanged: {
                        if (!ready || !listBtn.inited || count === 0 || currentIndex < 0)
                            return
                        listBtn.shownTableSize = currentIndex + 2
                        listBtn.thisSensor.tableSize = currentIndex + 2
                        DevSettings.dash.customAnalogSensorsHasChanges = true
                        listBtn.reloadAnalogTableModel(listBtn.rowIndex)
                    }
                    // The list stands still while the box is held or its list is open
                    // (`down`, which does not make the list, as `popup` would).
                    onDownChanged: listOfCustomAnalogSensors.interactive = !down
                }
            }

            // ---- below the header line, while the table is unfolded ----

            // Made the first time the table unfolds, and kept.
            Loader {
                id: unfoldedLoader
                objectName: "unfoldedLoader"
                anchors.fill: parent
                active: false

                sourceComponent: Item {
                    id: unfolded
                    objectName: "unfolded"

                    // Set once made: the stored tolerance is no edit.
                    property bool ready: false
                    readonly property real toleranceBlockHeight: 2 * toleranceLbl.contentHeight + toleranceField.height
                                                                 + 3 * toleranceField.anchors.topMargin

                    Component.onCompleted: {
                        toleranceField.intValue = listBtn.thisSensor.rangeTolerance
                        ready = true
                    }

                Image {
                    id: gradientImage
                    objectName: "gradientImage"
                    y: listBtn.basicHeight
                    width: listBtn.width
                    height: listBtn.basicHeight / 8
                    sourceSize.width: width
                    sourceSize.height: height
                    source: "qrc:/OKIRO/images/gradients/333333_transparent_h.svg"
                    fillMode: Image.Stretch
                    opacity: 0.1
                    visible: !listBtn.tableHidden && listBtn.isTableState
                }

                BasicLabel {
                    id: toleranceLbl
                    objectName: "toleranceLbl"
                    anchors.top: gradientImage.bottom
                    anchors.topMargin: contentHeight / 4
                    anchors.horizontalCenter: parent.horizontalCenter
                    horizontalAlignment: Text.AlignHCenter
                    text: "Допустимое отклонение"
                    color: "gray"
                    visible: listBtn.state === "showRangeTable" && !listBtn.tableHidden
                }

                IntTextField {
                    id: toleranceField
                    objectName: "toleranceField"
                    fieldLabel: toleranceLbl.text
                    anchors.top: toleranceLbl.bottom
                    anchors.topMargin: toleranceLbl.contentHeight / 4
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: listBtn.width / 6
                    height: customAnalogSensorsDialog.tableRowHeight
                    intFrom: 0
                    intTo: 65534
                    enabled: listBtn.inited
                    visible: toleranceLbl.visible
                    onIntValueChanged: {
                        if (!unfolded.ready || !listBtn.inited || intValue < 0 || intValue > 65534)
                            return
                        listBtn.thisSensor.rangeTolerance = intValue
                        DevSettings.dash.customAnalogSensorsHasChanges = true
                    }
                }

                BasicButton {
                    id: gearHelpButton
                    objectName: "gearHelpButton"
                    anchors.left: toleranceField.right
                    anchors.leftMargin: toleranceField.height / 2
                    anchors.verticalCenter: toleranceField.verticalCenter
                    height: toleranceField.height
                    color: "#333"
                    icon.source: "qrc:/OKIRO/images/icons/information.svg"
                    text: "справка по кпп"
                    visible: toleranceLbl.visible
                    onClicked: openDialog(customAnalogSensorsDialog.infoDialogUrl, {
                        infoMessageText: "В случае настройки отображения передач кпп\nвзамен буквенных символов в колонке "
                                         + "результат нужно использовать данные цифры\nR = -1 или 11\nN = 0\nP = 10\nD = 12\n"
                                         + "M = 13\n\nЕсли данные приходят по CAN и диапозоны не нужны, достаточно "
                                         + "выставить отклонение равное нулю и прописать входные и выходные значения "
                                         + "соответственно",
                        busyTimeout: 60000,
                        ignoreHideBusy: true
                    })
                }

                // The two column captions: each a field wide at least, half a
                // table line from the centre.
                BasicLabel {
                    id: resultHeader
                    objectName: "resultHeader"
                    anchors.bottom: sensorAnalogTable.top
                    anchors.right: parent.horizontalCenter
                    anchors.rightMargin: customAnalogSensorsDialog.tableRowHeight / 2
                    width: Math.max(sensorAnalogTable.width / 6, implicitWidth)
                    horizontalAlignment: Text.AlignHCenter
                    text: "Результат"
                    color: "gray"
                    visible: sensorAnalogTable.visible
                }

                BasicLabel {
                    id: unitsHeader
                    objectName: "unitsHeader"
                    anchors.bottom: sensorAnalogTable.top
                    anchors.left: parent.horizontalCenter
                    anchors.leftMargin: customAnalogSensorsDialog.tableRowHeight / 2
                    width: Math.max(sensorAnalogTable.width / 6, implicitWidth)
                    horizontalAlignment: Text.AlignHCenter
                    text: listBtn.tableUnits
                    color: "gray"
                    visible: sensorAnalogTable.visible
                }

                ListView {
                    id: sensorAnalogTable
                    objectName: "sensorAnalogTable"
                    anchors.horizontalCenter: parent.horizontalCenter
                    anchors.bottom: parent.bottom
                    anchors.bottomMargin: customAnalogSensorsDialog.tableRowHeight / 4
                    width: content.width * 0.8
                    height: count * customAnalogSensorsDialog.tableRowHeight
                    interactive: false
                    visible: !listBtn.tableHidden && listBtn.isTableState
                    model: sensorTableListModel

                    delegate: Item {
                        id: tableRow
                        objectName: "tableRow" + index

                        property bool inited: false

                        x: (sensorAnalogTable.width - width) / 2
                        width: sensorAnalogTable.width / 2
                        height: customAnalogSensorsDialog.tableRowHeight

                        FloatTextField {
                            id: valueField
                            objectName: "valueField"
                            // The column's header and the point's number beside it.
                            fieldLabel: resultHeader.text + " " + (index + 1)
                            anchors.right: parent.horizontalCenter
                            anchors.rightMargin: height / 2
                            anchors.verticalCenter: parent.verticalCenter
                            width: tableRow.width / 3
                            height: Math.floor(0.85 * tableRow.height)
                            placeholderText: "значение"
                            floatFrom: -9999
                            floatTo: 9999
                            enabled: tableRow.inited
                            onValidFloatEntered: {
                                if (listBtn.inited)
                                    listBtn.writePoint(index, 0, floatValue)
                            }
                        }

                        Text {
                            objectName: "pointNumber"
                            anchors.centerIn: parent
                            text: index + 1
                            color: "gray"
                            font.family: cFontLoaderMediumItalic.name
                            font.pixelSize: AppStyle.readableSize(valueField.height / 3)
                        }

                        // A whole number; a stored input that is not one is shown
                        // as it is (in red), which is why this is no IntTextField.
                        MyTextField {
                            id: voltsOrOhmsField
                            objectName: "voltsOrOhmsField"

                            // The point's input as stored.
                            property real inputValue: 0
                            anchors.left: parent.horizontalCenter
                            anchors.leftMargin: height / 2
                            anchors.verticalCenter: parent.verticalCenter
                            width: tableRow.width / 3
                            height: valueField.height
                            placeholderText: listBtn.tableUnits
                            validator: IntValidator {
                                bottom: 0
                                top: listBtn.state === "showVoltTableState" ? 5000 : 999999
                            }
                            inputMethodHints: Qt.platform.os === "ios" ? Qt.ImhPreferNumbers : Qt.ImhFormattedNumbersOnly
                            color: acceptableInput ? "#1a1a1a" : "red"
                            backColor: text.length > 0 ? "white" : "#ff7f7f"
                            borderColor: activeFocus ? (acceptableInput ? "lightGreen" : "red") : AppStyle.borderColor
                            // A refused text holds the input the point had before
                            // the edit, and gives way to it on a commit.
                            StoredValueGuard {
                                id: inputGuard
                                field: voltsOrOhmsField
                                showsValue: function () {
                                    return voltsOrOhmsField.acceptableInput
                                            && parseInt(voltsOrOhmsField.text, 10) === voltsOrOhmsField.inputValue
                                }
                                valueText: function () { return String(voltsOrOhmsField.inputValue) }
                                readValue: function () { return voltsOrOhmsField.inputValue }
                                writeValue: function (value) {
                                    voltsOrOhmsField.inputValue = value
                                    listBtn.writePoint(index, 1, value)
                                }
                            }
                            Keys.onPressed: function (event) { inputGuard.keyPressed(event) }

                            onTextChanged: {
                                if (inputGuard.writing || !tableRow.inited || !listBtn.inited)
                                    return
                                if (acceptableInput) {
                                    var typed = parseInt(text, 10)
                                    inputGuard.take(function () { inputGuard.writeValue(typed) })
                                } else {
                                    inputGuard.refuse()
                                }
                            }
                        }

                        // The inputs this point stands for, as typed.
                        BasicLabel {
                            id: rangeLabel
                            objectName: "rangeLabel"

                            readonly property real input: voltsOrOhmsField.acceptableInput
                                                          ? parseInt(voltsOrOhmsField.text, 10) : NaN
                            readonly property int tolerance: toleranceField.intValue

                            anchors.left: voltsOrOhmsField.right
                            anchors.leftMargin: 20 * AppStyle.pixelScale
                            anchors.verticalCenter: voltsOrOhmsField.verticalCenter
                            height: 0.03 * content.width
                            font.pixelSize: height / 2
                            color: "gray"
                            visible: toleranceField.visible && tolerance > 0 && !isNaN(input)
                            text: "Диапазон от " + (input - tolerance) + " до " + (input + tolerance)
                        }

                        Component.onCompleted: {
                            valueField.floatValue = model.value
                            voltsOrOhmsField.inputValue = model.voltsOrOhms
                            voltsOrOhmsField.text = String(model.voltsOrOhms)
                            inited = true
                        }
                    }
                }
                }
            }
        }
    }

    // The raw readings of the dash's analog inputs: as high as the whole
    // page, header included, sliding in from the right over the list.
    SidePanel {
        id: settingsPopUp
        objectName: "settingsPopUp"

        // Asked and not answered yet: the rows dimmed, no refresh.
        property bool isWaiting: false

        width: 650 * AppStyle.pixelScale
        areaWidth: customAnalogSensorsDialog.width
        onOutsideClicked: customAnalogSensorsDialog.customBackButtonAction()

        Column {
            id: rawColumn
            objectName: "rawColumn"
            anchors.fill: parent
            topPadding: 15 * AppStyle.pixelScale
            spacing: topPadding
            bottomPadding: topPadding

            BasicLabel {
                id: rawTitle
                objectName: "rawTitle"
                anchors.horizontalCenter: parent.horizontalCenter
                text: "Состояние аналоговых входов"
            }

            ListView {
                id: rawDataList
                objectName: "rawDataList"

                readonly property real rowHeight: AppStyle.basicRowHeight / 2
                readonly property real listItemFontSize: AppStyle.readableSize(0.4 * rowHeight)
                readonly property real headerItemFontSize: AppStyle.readableSize(0.36 * rowHeight)

                width: parent.width
                // Four fifths of the view, less where the title and the
                // button would not fit beside it (a wide phone).
                height: Math.min(0.8 * rawColumn.height,
                                 rawColumn.height - rawTitle.height - refreshRawBtn.height
                                 - 2 * rawColumn.spacing - rawColumn.topPadding - rawColumn.bottomPadding)
                clip: true
                opacity: settingsPopUp.isWaiting ? 0.2 : 1
                model: rawListModel
                headerPositioning: ListView.OverlayHeader

                header: Rectangle {
                    objectName: "rawHeader"
                    width: rawDataList.width
                    height: 0.8 * rawDataList.rowHeight
                    color: "#d5d5d5"
                    z: 2

                    MyRow {
                        anchors.fill: parent
                        RawCell { width: 1.5 / 4 * rawDataList.width; text: "Вход"; font.pixelSize: rawDataList.headerItemFontSize }
                        RawCell { width: rawDataList.width / 4; text: "Пин"; font.pixelSize: rawDataList.headerItemFontSize }
                        RawCell { width: rawDataList.width / 4; text: "Состояние"; font.pixelSize: rawDataList.headerItemFontSize }
                    }
                }

                delegate: Rectangle {
                    objectName: "rawRow" + index
                    width: rawDataList.width
                    height: rawDataList.rowHeight
                    color: "#F4F5F7"
                    border.width: 1
                    border.color: "#ecedef"

                    Image {
                        objectName: "rawRowShade"
                        anchors.right: parent.right
                        width: parent.height / 4
                        height: parent.height
                        source: "qrc:/OKIRO/images/gradients/333333_transparent.svg"
                        rotation: 180
                        opacity: 0.1
                    }

                    MyRow {
                        anchors.fill: parent
                        RawCell { objectName: "inputDesc"; width: 1.5 / 4 * rawDataList.width; text: model.inputDesc }
                        RawCell { objectName: "pinText"; width: rawDataList.width / 4; text: model.pinText }
                        // The units keep their case: "В", "кОм", "МОм".
                        RawCell {
                            objectName: "dataValue"
                            width: rawDataList.width / 4
                            text: model.dataValue
                            font.capitalization: Font.MixedCase
                        }
                    }
                }
            }

            BasicButton {
                id: refreshRawBtn
                objectName: "refreshRawBtn"
                anchors.horizontalCenter: parent.horizontalCenter
                text: "Обновить"
                // A request is sent only while the dash is online.
                enabled: !settingsPopUp.isWaiting && oKiroKernel.oKiroStatus === 1
                onClicked: customAnalogSensorsDialog.requestRawData()
            }
        }

        Image {
            objectName: "rawListShade"
            x: rawDataList.x
            y: rawColumn.y + rawDataList.y + rawDataList.height
            width: rawDataList.width
            height: 15 * AppStyle.pixelScale
            source: "qrc:/OKIRO/images/gradients/333333_transparent_h.svg"
            fillMode: Image.Stretch
            opacity: 0.25
            visible: settingsPopUp.isActive
        }

        BusyIndicator {
            id: loadingIndicatorElement
            objectName: "loadingIndicatorElement"
            anchors.centerIn: parent
            visible: settingsPopUp.isWaiting
            running: visible
        }
    }

    // A cell of the raw readings: one line, cut at its end.
    component RawCell: BasicLabel {
        height: parent.height
        font.pixelSize: rawDataList.listItemFontSize
        textFormat: Text.PlainText
        elide: Text.ElideRight
    }
}
