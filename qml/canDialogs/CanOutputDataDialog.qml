import QtQuick 2.15
import OKIRO 1.0
import "CanOutputData.js" as CanOutputData
import "../myComponents/Markup.js" as Markup
import "../myComponents/RefusedFields.js" as RefusedFields

// The data items of one sent CAN message: a picture of the message's 8 data
// bytes that shows where every item lies, the items in use as rows (delete,
// configure) with a last row that adds one, and the item editor, which
// slides in over the rows and leaves the picture in view so that it follows
// every edit. Items on the same bits and items past the data length are
// allowed and only marked, in the picture and in their rows.
//
// Items are looked up by their index in the message whenever they are
// needed: deleting one replaces the item objects after it. Rows carry the
// index of their item (`itemIndex`); a stored message whose items in use do
// not lie together lists them in index order, and an addition takes the
// lowest unused index. Every change ends with customCanSettingsChanged(),
// on which the picture is drawn anew and the rows read their texts again.
CanPage {
    id: canOutputDataDialog
    objectName: "canOutputDataDialog"

    // The edited message: its place in the block's sent messages.
    property int parentMessage: 0
    property var okiroDescription: oKiroKernel.oKiroDescription
    property var pdmFunctions: DevSettings.pdm.functions
    property var pdmOutputs: DevSettings.pdm.outputs
    property var tic124Inputs: DevSettings.pdm.inputs
    property var pdmKeypadSettings: DevSettings.pdm.keypads
    property var pdmOtherSettings: DevSettings.pdm.other
    // 8 bytes of 8 cells { active, isInFrameSize, text, color, parent }.
    property var packetGraphBitsArray: []
    // Per item: it shares bits with an earlier item or lies past the data
    // length (or outside the picture).
    property var dataChannelsErrors: [false, false, false, false, false, false, false, false,
                                      false, false, false, false, false, false, false, false]
    // The bytes the picture draws: none before its first run.
    property int graphBytes: 0
    // The source type the editor shows.
    property int shownChannelType: -1

    property alias canOutputDataModel: canOutputDataModel
    property alias listOfData: listOfData
    property alias inChannelTypeModel: inChannelTypeModel
    property alias inChannelModel: inChannelModel
    property alias dataSizeModel: dataSizeModel
    // The editor's controls, once made (see `editor`).
    readonly property var inChannelTypeCombo: editor.item ? editor.item.inChannelTypeCombo : null
    readonly property var inChannelCombo: editor.item ? editor.item.inChannelCombo : null
    readonly property var constantValueField: editor.item ? editor.item.constantValueField : null
    readonly property var byteOffsetSpinBox: editor.item ? editor.item.byteOffsetSpinBox : null
    readonly property var bitOffsetSpinBox: editor.item ? editor.item.bitOffsetSpinBox : null
    readonly property var dataSizeCombo: editor.item ? editor.item.dataSizeCombo : null
    readonly property var swapBytesCombo: editor.item ? editor.item.swapBytesCombo : null
    readonly property var multiplierField: editor.item ? editor.item.multiplierField : null
    readonly property var dividerField: editor.item ? editor.item.dividerField : null
    readonly property var offsetField: editor.item ? editor.item.offsetField : null

    // The editor has closed; the row it edited flashes.
    signal popUpBackSignal()

    dialogTitle.text: "Настройка передачи данных по Can"
    content.color: "#F4F5F7"
    initialItemIndex: CanOutputData.noSelection
    settingsPopUp.width: content.width
    settingsPopUp.y: pictureArea.y + pictureArea.height
    settingsPopUp.height: content.height - settingsPopUp.y

    onCustomCanSettingsChanged: updatePacketGraph()

    function message() {
        return customCanSettings ? customCanSettings.canOutMessages[parentMessage] : undefined
    }

    function items() {
        var edited = message()
        return edited ? edited.userData : []
    }

    function editedItem() {
        return items()[settingsPopUp.currentItemIndex]
    }

    function announce() {
        customCanSettingsChanged()
    }

    function isInUse(item) {
        return CanOutputData.isInUse(OkiroEnums, item)
    }

    // ---- the picture and the rows ----

    function updatePacketGraph() {
        var edited = message()
        if (!edited)
            return
        var result = CanOutputData.picture(OkiroEnums, edited.userData, edited.frameSize,
                                           settingsPopUp.currentItemIndex, dataChannelsErrors,
                                           function (text, byteAt, column) { console.warn(text, byteAt, column) })
        dataChannelsErrors = result.errors
        packetGraphBitsArray = result.cells
        graphBytes = CanOutputData.byteCount
    }

    function getChannelTypeName(inChannelType) {
        return CanOutputData.typeName(OkiroEnums, inChannelType)
    }

    function makeDescriptionText(t) {
        var list = items()
        if (!(t >= 0 && t < list.length)) {
            console.log("makeDescriptionText ERROR", t)
            return ""
        }
        var item = list[t]
        // A name comes from a settings image or a file: markup in it is text.
        var source = item.inChannelType === OkiroEnums.ChannelType_Constant
                ? String(item.constantData) : Markup.escape(getChannelName(item.inChannelType, item.inChannel))
        return CanOutputData.description(getChannelTypeName(item.inChannelType), item,
                                         dataChannelsErrors[t] === true, source)
    }

    function updateAll() {
        inited = false
        updatePacketGraph()
        fillSourceTypes()
        var rows = []
        items().forEach(function (item, k) {
            if (isInUse(item))
                rows.push({ isAddNew: false, itemIndex: k })
        })
        rows.push({ isAddNew: true, itemIndex: -1 })
        rebuildRows(canOutputDataModel, rows.length, function (i) { return rows[i] })
    }

    // The rows of items, the add row left out.
    function itemRowCount() {
        return canOutputDataModel.count - 1
    }

    // Where the row of item k stands (or would stand) in the list.
    function rowPositionOf(k) {
        var position = 0
        while (position < itemRowCount() && canOutputDataModel.get(position).itemIndex < k)
            ++position
        return position
    }

    // Pressing a row's text shows its item's bits; releasing, the plain
    // picture again.
    function showSelection(k) {
        settingsPopUp.currentItemIndex = k
        updatePacketGraph()
    }

    function deleteItem(k) {
        markChanged()
        message().removeUserDataAt(k)
        var position = rowPositionOf(k)
        canOutputDataModel.remove(position)
        for (var p = position; p < itemRowCount(); ++p)
            canOutputDataModel.setProperty(p, "itemIndex", canOutputDataModel.get(p).itemIndex - 1)
        announce()
    }

    function addItem() {
        var list = items()
        if (itemRowCount() >= list.length)
            return
        var k = 0
        while (isInUse(list[k]))
            ++k
        markChanged()
        if (isModule) {
            list[k].inChannelType = OkiroEnums.ChannelType_Tic124LogicInput
            list[k].inChannel = 0
        } else {
            list[k].inChannelType = OkiroEnums.ChannelType_oKiroCanSensorsData
            list[k].inChannel = OkiroEnums.EngineRpm_index
        }
        var position = rowPositionOf(k)
        canOutputDataModel.insert(position, { isAddNew: false, itemIndex: k })
        listOfData.positionViewAtIndex(position, ListView.Center)
        prepareSettingsPopup(k)
        markChanged()
        announce()
    }

    // ---- the editor ----

    // The editor's handlers write only into the open editor's item, once it
    // is loaded, and never while the page rebuilds its lists.
    function canWrite() {
        return setupWindowInited && settingsPopUp.isActive && inited
    }

    function sources() {
        return {
            inputs: tic124Inputs, outputs: pdmOutputs, functions: pdmFunctions, keypads: pdmKeypadSettings,
            other: pdmOtherSettings, sensors: DevSettings.dash.sensors,
            customSensors: DevSettings.dash.customSensors, description: okiroDescription
        }
    }

    // The source types of the device; while the editor is open it goes on
    // showing its item's type (nothing is written: the page is rebuilding).
    function fillSourceTypes() {
        inChannelTypeModel.clear()
        CanOutputData.sourceTypes(OkiroEnums, isModule, pdmFunctions).forEach(function (row) {
            inChannelTypeModel.append(row)
        })
        if (settingsPopUp.isActive && editedItem())
            inChannelTypeCombo.currentIndex = sourceTypeRowOf(editedItem().inChannelType)
    }

    function sourceTypeRowOf(type) {
        for (var r = 0; r < inChannelTypeModel.count; ++r) {
            if (inChannelTypeModel.get(r).channelTypeIndex === type)
                return r
        }
        return -1
    }

    function inChannelTypeChanged(newChannelType) {
        inChannelModel.clear()
        CanOutputData.channels(OkiroEnums, newChannelType, sources()).forEach(function (row) {
            inChannelModel.append(row)
        })
    }

    // The channel list of a type on the row of `channel` (its first row when
    // it has none), written by nobody.
    function showChannels(type, channel) {
        inChannelCombo.enabled = false
        inChannelTypeChanged(type)
        var row = 0
        for (var r = 0; r < inChannelModel.count; ++r) {
            if (inChannelModel.get(r).channelIndex === channel) {
                row = r
                break
            }
        }
        inChannelCombo.currentIndex = inChannelModel.count > 0 ? row : -1
        inChannelCombo.enabled = inChannelModel.count > 0
        shownChannelType = type
    }

    function firstChannel() {
        return inChannelModel.count > 0 ? inChannelModel.get(0).channelIndex : 0
    }

    // The byte's range: a 16-bit item needs the byte of its other half.
    // The field pulls its value into the range (written by its handler
    // while the editor writes). The lower bound goes to 0 first, so that
    // the field never holds an empty range.
    function setByteRange(isWord, isSwapped) {
        byteOffsetSpinBox.minimumValue = 0
        byteOffsetSpinBox.maximumValue = isWord && !isSwapped ? 6 : 7
        byteOffsetSpinBox.minimumValue = isWord && isSwapped ? 1 : 0
    }

    function bitMaximumOf(size) {
        return size > 8 ? 7 : 8 - size
    }

    function prepareSettingsPopup(rowIndex) {
        editor.ensure()
        openSettingsPopUp(rowIndex, loadEditor)
    }

    // Fills the editor with item k. What the controls cannot show is
    // mended, and that counts as an edit; a byte outside the field's range
    // only shows at the nearest end.
    function loadEditor(k) {
        var item = items()[k]
        if (item.dataSize === 0) {
            markChanged()
            item.dataSize = 8
        }
        var sizeRow = CanOutputData.sizeRowOf(item.dataSize, item.isSignedValue)
        if (sizeRow < 0) {
            sizeRow = Math.max(0, dataSizeCombo.currentIndex)
            markChanged()
            item.dataSize = CanOutputData.sizes[sizeRow].sizeId
            item.isSignedValue = CanOutputData.sizes[sizeRow].signed
        }
        dataSizeCombo.currentIndex = sizeRow
        var isWord = item.dataSize > 8

        swapBytesCombo.enabled = false
        swapBytesCombo.currentIndex = isWord && item.isSwapBytes ? 1 : 0
        swapBytesCombo.enabled = isWord

        setByteRange(isWord, isWord && item.isSwapBytes)
        byteOffsetSpinBox.value = item.dataByteIndex

        if (item.dataValueMultiplier === 0) {
            markChanged()
            item.dataValueMultiplier = 1
        }
        if (item.dataValueDivider === 0) {
            markChanged()
            item.dataValueDivider = 1
        }
        multiplierField.intValue = item.dataValueMultiplier
        dividerField.intValue = item.dataValueDivider
        offsetField.intValue = item.dataValueOffset

        var bitMaximum = bitMaximumOf(item.dataSize)
        bitOffsetSpinBox.enabled = false
        bitOffsetSpinBox.maximumValue = bitMaximum
        if (item.dataBitIndex > bitMaximum) {
            markChanged()
            item.dataBitIndex = 0
        }
        bitOffsetSpinBox.value = item.dataBitIndex
        bitOffsetSpinBox.enabled = item.dataSize < 8

        var typeRow = sourceTypeRowOf(item.inChannelType)
        if (typeRow < 0) {
            // A type this device does not offer: the list's first type with
            // its first channel, as a user's choice of it would give.
            typeRow = 0
            markChanged()
            item.inChannelType = inChannelTypeModel.get(0).channelTypeIndex
            inChannelTypeChanged(item.inChannelType)
            item.inChannel = firstChannel()
        }
        inChannelTypeCombo.currentIndex = typeRow
        showChannels(item.inChannelType, item.inChannel)

        constantValueField.intValue = item.constantData
        announce()
    }

    function customBackButtonAction() {
        closeSettingsPopUp()
        settingsPopUp.currentItemIndex = CanOutputData.noSelection
        announce()
        popUpBackSignal()
    }

    function chooseSourceType(row) {
        var item = editedItem()
        var type = inChannelTypeModel.get(row).channelTypeIndex
        markChanged()
        item.inChannelType = type
        item.constantData = 0
        showChannels(type, -1)
        item.inChannel = firstChannel()
        constantValueField.intValue = 0
        announce()
    }

    function chooseSize(row) {
        var item = editedItem()
        var size = CanOutputData.sizes[row]
        var isWord = size.sizeId > 8
        markChanged()
        item.dataSize = size.sizeId
        item.isSignedValue = size.signed
        item.isSwapBytes = false
        swapBytesCombo.enabled = false
        swapBytesCombo.currentIndex = 0
        swapBytesCombo.enabled = isWord
        bitOffsetSpinBox.enabled = false
        bitOffsetSpinBox.value = 0
        bitOffsetSpinBox.maximumValue = bitMaximumOf(size.sizeId)
        item.dataBitIndex = 0
        bitOffsetSpinBox.enabled = size.sizeId < 8
        setByteRange(isWord, false)
        announce()
    }

    // The high byte first needs the byte before the low one: the item is
    // drawn once it lies where its new order can put it.
    function chooseByteOrder(isSwapped) {
        markChanged()
        editedItem().isSwapBytes = isSwapped
        setByteRange(true, isSwapped)
        announce()
    }

    // One field of the edited item, written as the user set it.
    function writeField(field, value) {
        markChanged()
        editedItem()[field] = value
        announce()
    }

    ListModel { id: canOutputDataModel; objectName: "canOutputDataModel" }
    ListModel { id: inChannelTypeModel; objectName: "inChannelTypeModel" }
    ListModel { id: inChannelModel; objectName: "inChannelModel" }
    ListModel {
        id: dataSizeModel
        objectName: "dataSizeModel"
        Component.onCompleted: CanOutputData.sizes.forEach(function (size) { append(size) })
    }
    ListModel {
        id: swapBytesModel
        objectName: "swapBytesModel"
        ListElement { text: "младший байт первый(LS first)" }
        ListElement { text: "поменять местами(MS first, старший байт первый)" }
    }

    // ---- the picture ----

    // The frame's bytes side by side, each with its bits' numbers in the
    // frame above its cells and its own number below; where one row of
    // eight bytes would draw the bits' figures smaller than the window's
    // smallest text, the bytes stand in two rows of four.
    Item {
        id: pictureArea
        objectName: "pictureArea"

        readonly property int bytesPerRow: width / 64 / 2 >= AppStyle.smallestTextSize ? 8 : 4
        readonly property real cell: width / (8 * bytesPerRow)
        // A byte's block: its bits' numbers, its cells and its number.
        readonly property real blockHeight: 3.15 * cell
        readonly property real rowGap: cell / 2

        anchors.horizontalCenter: parent.horizontalCenter
        y: cell / 2
        width: 0.98 * parent.width
        height: Math.ceil(8 / bytesPerRow) * (blockHeight + rowGap) - rowGap

        Repeater {
            objectName: "packetGraph"
            model: canOutputDataDialog.graphBytes

            Item {
                id: byteBlock
                objectName: "byteBlock"
                readonly property int byteIndex: index

                x: index % pictureArea.bytesPerRow * 8 * pictureArea.cell
                y: Math.floor(index / pictureArea.bytesPerRow) * (pictureArea.blockHeight + pictureArea.rowGap)
                width: 8 * pictureArea.cell
                height: pictureArea.blockHeight

                Row {
                    objectName: "columnNumbers"
                    Repeater {
                        model: 8
                        Text {
                            objectName: "columnNumber"
                            width: pictureArea.cell
                            height: pictureArea.cell
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                            font.pixelSize: pictureArea.cell / 1.75
                            color: "black"
                            text: byteBlock.byteIndex * 8 + index
                        }
                    }
                }

                Row {
                    id: byteCells
                    objectName: "byteCells"
                    readonly property int byteIndex: byteBlock.byteIndex
                    y: pictureArea.cell

                    Repeater {
                        model: 8

                        Rectangle {
                            readonly property var cellData: canOutputDataDialog.packetGraphBitsArray[byteCells.byteIndex][index]
                            readonly property bool isMarkColor: cellData.color === CanOutputData.colorSelected
                                                                || cellData.color === CanOutputData.colorClash
                                                                || cellData.color === CanOutputData.colorSelectedClash

                            objectName: "bitCell_" + byteCells.byteIndex + "_" + index
                            width: pictureArea.cell
                            height: pictureArea.cell
                            color: cellData.color
                            border.width: 1
                            border.color: "black"
                            opacity: cellData.isInFrameSize || isMarkColor ? 1 : 0.05

                            Text {
                                objectName: "bitText"
                                anchors.centerIn: parent
                                font.pixelSize: pictureArea.cell / 2
                                color: "black"
                                text: parent.cellData.text
                            }
                        }
                    }
                }

                Item {
                    objectName: "byteNumber"
                    y: 2 * pictureArea.cell
                    width: 8 * pictureArea.cell
                    height: 1.15 * pictureArea.cell

                    Text {
                        objectName: "byteNumberText"
                        anchors.centerIn: parent
                        font.pixelSize: parent.height / 2
                        color: "black"
                        text: byteBlock.byteIndex
                    }
                    // The border of two bytes in a row reaches down between
                    // their numbers.
                    Rectangle {
                        visible: byteBlock.byteIndex % pictureArea.bytesPerRow > 0
                        width: 1
                        height: pictureArea.cell / 2
                        color: "black"
                    }
                }
            }
        }
    }

    // ---- the rows ----

    ListView {
        id: listOfData
        objectName: "listOfData"
        anchors.top: pictureArea.bottom
        anchors.topMargin: pictureArea.cell / 2
        anchors.bottom: parent.bottom
        width: parent.width
        clip: true
        // Far beyond 17 rows: every row exists at once.
        cacheBuffer: 50 * AppStyle.basicRowHeight
        interactive: !canOutputDataDialog.settingsPopUp.isActive
        model: canOutputDataModel

        delegate: CanListRow {
            id: dataRow

            readonly property int itemIndex: model.itemIndex
            readonly property bool isAddNew: model.isAddNew
            property bool blinking: false
            property color blinkColor: "#F4F5F7"

            function blink() {
                blinkAnimation.toColor = canOutputDataDialog.dataChannelsErrors[itemIndex] === true ? "#FF0000" : "#d1ecff"
                blinkAnimation.restart()
            }

            rowIndex: index
            firstX: 70 * AppStyle.pixelScale
            // A long source name wraps its cell to more lines than the row
            // holds: the row grows with its text.
            height: Math.max(AppStyle.basicRowHeight, rowText.contentHeight + 10 * AppStyle.pixelScale)
            color: blinking ? blinkColor
                            : !isAddNew && canOutputDataDialog.settingsPopUp.currentItemIndex === itemIndex ? "white"
                                                                                                            : "#F4F5F7"
            configBtn.visible: !isAddNew
            onConfigClicked: canOutputDataDialog.prepareSettingsPopup(itemIndex)

            BasicLabel {
                id: rowText
                objectName: "rowText"
                visible: !dataRow.isAddNew
                width: Math.max(0, deleteBtn.x - 15 * AppStyle.pixelScale - dataRow.firstX)
                height: parent.height
                textFormat: Text.RichText
                // Its table spans the text's width: laid out again whenever
                // that width changes, not only when the text or the font
                // does.
                wrapMode: Text.Wrap
                color: "#909090"
                font.pixelSize: 22 * AppStyle.pixelScale
                text: {
                    canOutputDataDialog.customCanSettings
                    canOutputDataDialog.dataChannelsErrors
                    return dataRow.isAddNew ? "" : canOutputDataDialog.makeDescriptionText(dataRow.itemIndex)
                }

                MouseArea {
                    objectName: "rowTextArea"
                    anchors.fill: parent
                    enabled: !canOutputDataDialog.settingsPopUp.isActive
                    onPressed: canOutputDataDialog.showSelection(dataRow.itemIndex)
                    onReleased: canOutputDataDialog.showSelection(CanOutputData.noSelection)
                    onCanceled: canOutputDataDialog.showSelection(CanOutputData.noSelection)
                }
            }

            BasicButton {
                id: deleteBtn
                objectName: "deleteBtn"
                erases: true
                parent: dataRow
                visible: !dataRow.isAddNew
                x: dataRow.configBtn.x - dataRow.configBtn.height - width
                y: (dataRow.height - height) / 2
                height: dataRow.configBtn.height
                width: dataRow.configBtn.width
                color: "#E24147"
                icon.source: "qrc:/OKIRO/images/icons/delete.svg"
                onClicked: canOutputDataDialog.deleteItem(dataRow.itemIndex)
            }

            BasicButton {
                objectName: "addDataBtn"
                parent: dataRow
                visible: dataRow.isAddNew
                x: (dataRow.width - width) / 2
                y: (dataRow.height - height) / 2
                text: "Добавить данные"
                enabled: {
                    canOutputDataDialog.customCanSettings
                    return canOutputDataModel.count - 1 < canOutputDataDialog.items().length
                }
                onClicked: canOutputDataDialog.addItem()
            }

            SequentialAnimation {
                id: blinkAnimation
                property color toColor: "#d1ecff"
                PropertyAction { target: dataRow; property: "blinkColor"; value: dataRow.color }
                PropertyAction { target: dataRow; property: "blinking"; value: true }
                ColorAnimation { target: dataRow; property: "blinkColor"; to: blinkAnimation.toColor; duration: 600 }
                ColorAnimation { target: dataRow; property: "blinkColor"; to: "#F4F5F7"; duration: 600 }
                PropertyAction { target: dataRow; property: "blinking"; value: false }
            }

            Connections {
                target: canOutputDataDialog
                function onPopUpBackSignal() {
                    if (!dataRow.isAddNew && dataRow.itemIndex === canOutputDataDialog.lastRowFocusedIndex)
                        dataRow.blink()
                }
            }
        }
    }

    // The shade under the picture, over the rows and the editor.
    Image {
        objectName: "pictureShade"
        source: "qrc:/OKIRO/images/gradients/333333_transparent_h.svg"
        y: canOutputDataDialog.settingsPopUp.y
        z: canOutputDataDialog.settingsPopUp.z + 1
        width: parent.width
        height: 15 * AppStyle.pixelScale
        opacity: 0.2
    }

    // ---- the editor's controls ----

    // Hidden until a row's editor opens: built in the background once the
    // page's first frame is drawn, or at once when the editor first opens.
    DeferredLoader {
        id: editor
        objectName: "editor"
        parent: canOutputDataDialog.settingsPopUp
        anchors.fill: parent
        start: canOutputDataDialog.firstFrameShown
        sourceComponent: MyFlickable {
            id: editorFlickable
            objectName: "editorFlickable"

            property alias inChannelTypeCombo: inChannelTypeCombo
            property alias inChannelCombo: inChannelCombo
            property alias constantValueField: constantValueField
            property alias byteOffsetSpinBox: byteOffsetSpinBox
            property alias bitOffsetSpinBox: bitOffsetSpinBox
            property alias dataSizeCombo: dataSizeCombo
            property alias swapBytesCombo: swapBytesCombo
            property alias multiplierField: multiplierField
            property alias dividerField: dividerField
            property alias offsetField: offsetField

            contentWidth: width
            contentHeight: editorRow.height
            clip: true
            interactive: contentHeight > height
            scrollbar.visible: interactive

            Row {
                id: editorRow
                objectName: "editorRow"

                readonly property real slot: editorFlickable.width / 3
                readonly property real boxWidth: 0.8 * slot
                readonly property real controlHeight: 50 * AppStyle.pixelScale
                readonly property real fieldWidth: 5 * controlHeight
                readonly property real boxPadding: 12 * AppStyle.pixelScale
                // The lists fill their box inside its frame.
                readonly property real comboWidth: boxWidth - 2 * boxPadding

                x: (slot - boxWidth) / 2
                topPadding: 30 * AppStyle.pixelScale + AppStyle.basicFontSize
                bottomPadding: 20 * AppStyle.pixelScale
                spacing: slot - boxWidth

                MyGroup {
                    objectName: "sourceBox"
                    width: editorRow.boxWidth
                    padding: editorRow.boxPadding
                    title: "CAN передача"

                    Column {
                        spacing: 10 * AppStyle.pixelScale

                        EditorCaption { text: "Тип данных:" }

                        MyComboBox {
                            id: inChannelTypeCombo
                            objectName: "inChannelTypeCombo"
                            width: editorRow.comboWidth
                            height: editorRow.controlHeight
                            enabled: true
                            model: inChannelTypeModel
                            onCurrentIndexChanged: {
                                takeFocusOnChoice()
                                if (!canOutputDataDialog.canWrite() || currentIndex < 0)
                                    return
                                canOutputDataDialog.chooseSourceType(currentIndex)
                            }
                        }

                        EditorCaption { id: sourceCaption; text: "Источник данных:" }

                        MyComboBox {
                            id: inChannelCombo
                            objectName: "inChannelCombo"
                            width: editorRow.comboWidth
                            height: editorRow.controlHeight
                            visible: !constantValueField.visible
                            model: inChannelModel
                            onCurrentIndexChanged: {
                                takeFocusOnChoice()
                                if (!canOutputDataDialog.canWrite() || !enabled || currentIndex < 0)
                                    return
                                canOutputDataDialog.writeField("inChannel", inChannelModel.get(currentIndex).channelIndex)
                            }
                        }

                        IntTextField {
                            id: constantValueField
                            objectName: "constantValueField"
                            // Shown in the channel list's place, under its caption.
                            fieldLabel: sourceCaption.text
                            width: editorRow.fieldWidth
                            height: editorRow.controlHeight
                            enabled: true
                            intFrom: -32768
                            intTo: 0x7FFF
                            visible: canOutputDataDialog.shownChannelType === OkiroEnums.ChannelType_Constant
                            onIntValueChanged: {
                                if (canOutputDataDialog.canWrite())
                                    canOutputDataDialog.writeField("constantData", intValue)
                            }
                        }
                    }
                }

                MyGroup {
                    objectName: "positionBox"
                    width: editorRow.boxWidth
                    padding: editorRow.boxPadding
                    title: "CAN передача"

                    Column {
                        spacing: 10 * AppStyle.pixelScale

                        EditorCaption { text: dataSizeCombo.currentIndex >= 5 ? "Младший байт" : "Байт" }

                        MySpinBox {
                            id: byteOffsetSpinBox
                            objectName: "byteOffsetSpinBox"
                            height: editorRow.controlHeight
                            spinStepSize: 1
                            minimumValue: 0
                            maximumValue: 7
                            value: 0
                            units: " Байт"
                            onValueChanged: {
                                if (canOutputDataDialog.canWrite())
                                    canOutputDataDialog.writeField("dataByteIndex", value)
                            }
                        }

                        EditorCaption { text: "Начальный бит:" }

                        MySpinBox {
                            id: bitOffsetSpinBox
                            objectName: "bitOffsetSpinBox"
                            height: editorRow.controlHeight
                            spinStepSize: 1
                            minimumValue: 0
                            maximumValue: 7
                            value: 0
                            onValueChanged: {
                                if (canOutputDataDialog.canWrite() && enabled)
                                    canOutputDataDialog.writeField("dataBitIndex", value)
                            }
                        }

                        MyComboBox {
                            id: dataSizeCombo
                            objectName: "dataSizeCombo"
                            width: editorRow.comboWidth
                            height: editorRow.controlHeight
                            enabled: true
                            model: dataSizeModel
                            onCurrentIndexChanged: {
                                if (!canOutputDataDialog.canWrite() || currentIndex < 0)
                                    return
                                takeFocusOnChoice()
                                canOutputDataDialog.chooseSize(currentIndex)
                            }
                        }

                        MyComboBox {
                            id: swapBytesCombo
                            objectName: "swapBytesCombo"
                            width: editorRow.comboWidth
                            height: editorRow.controlHeight
                            model: swapBytesModel
                            onCurrentIndexChanged: {
                                if (!canOutputDataDialog.canWrite() || !enabled || currentIndex < 0)
                                    return
                                takeFocusOnChoice()
                                canOutputDataDialog.chooseByteOrder(currentIndex === 1)
                            }
                        }
                    }
                }

                MyGroup {
                    objectName: "conversionBox"
                    width: editorRow.boxWidth
                    padding: editorRow.boxPadding
                    title: "Конвертация данных"

                    Column {
                        spacing: 10 * AppStyle.pixelScale

                        EditorCaption { id: multiplierCaption; text: "1.Множитель" }

                        ConversionField {
                            id: multiplierField
                            objectName: "multiplierField"
                            fieldLabel: multiplierCaption.text
                            placeholderText: "множитель"
                            field: "dataValueMultiplier"
                            // Never 0: a typed 0 is refused and holds the
                            // page's apply back until mended or left.
                            refusalOf: RefusedFields.nonZero
                        }

                        EditorCaption { id: dividerCaption; text: "2.Делитель" }

                        ConversionField {
                            id: dividerField
                            objectName: "dividerField"
                            fieldLabel: dividerCaption.text
                            placeholderText: "делитель"
                            field: "dataValueDivider"
                            refusalOf: RefusedFields.nonZero
                        }

                        EditorCaption { id: offsetCaption; text: "3.Оффсет" }

                        ConversionField {
                            id: offsetField
                            objectName: "offsetField"
                            fieldLabel: offsetCaption.text
                            placeholderText: "смещение"
                            field: "dataValueOffset"
                        }
                    }
                }
            }
        }
    }

    component EditorCaption: BasicLabel {
        font.pixelSize: 22 * AppStyle.pixelScale
    }

    // A conversion value of the edited item.
    component ConversionField: IntTextField {
        property string field: ""

        width: editorRow.fieldWidth
        height: editorRow.controlHeight
        enabled: true
        intFrom: -32768
        intTo: 32767
        onIntValueChanged: {
            if (canOutputDataDialog.canWrite())
                canOutputDataDialog.writeField(field, intValue)
        }
    }
}
