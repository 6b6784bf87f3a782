import QtQuick 2.15
import OKIRO 1.0
import "CanPages.js" as CanPages

// The identifier of one CAN message row: its type (not used, standard or
// extended), the identifier in decimal or in hexadecimal, and the choice
// between the two, which is the row's display preference. The controls
// after the type show only while the message is used, and of the two
// fields only the chosen one. A typed identifier is written at once (the
// hidden twin only follows and writes nothing); a user's choice of type is
// handed to the page (`typeChosen`), which applies it in its own order and
// shows the result with `showId`. `load()` fills the controls from the
// message when the row is made.
Row {
    id: idControls
    objectName: "idControls"

    // The message page (CanMessagesPage) the row belongs to.
    property var page: null
    property int rowIndex: 0
    // The row's stored display preference.
    property bool isHex: false
    property real typeWidth: 260 * AppStyle.pixelScale

    property alias canMessageIdTypeCombo: canMessageIdTypeCombo
    property alias intCanIdField: intCanIdField
    property alias hexCanIdField: hexCanIdField
    property alias decRadioBtn: decRadioBtn
    property alias hexRadioBtn: hexRadioBtn
    readonly property bool isUsed: canMessageIdTypeCombo.currentIndex > CanPages.typeUnused

    signal typeChosen(int typeIndex)

    function message() {
        return page.messages[rowIndex]
    }

    // Both fields show `id`; neither writes it back.
    function showId(id) {
        page.setGuarded(intCanIdField, "intValue", id)
        page.setGuarded(hexCanIdField, "intValue", id)
    }

    // An identifier outside the range of its type shows as 0 and stays
    // stored as it is.
    function load() {
        var stored = message()
        page.setGuarded(canMessageIdTypeCombo, "currentIndex", CanPages.typeIndexOf(stored))
        var fits = stored.canId <= intCanIdField.intTo
        showId(fits ? stored.canId : 0)
        if (fits && page.testsIdsOnLoad)
            page.testSimilarIds()
        decRadioBtn.checked = !isHex
        hexRadioBtn.checked = isHex
        decRadioBtn.enabled = true
        hexRadioBtn.enabled = true
    }

    function takeTypedId(field, twin) {
        if (!field.enabled || !field.visible)
            return
        page.markChanged()
        message().canId = field.intValue
        page.setGuarded(twin, "intValue", field.intValue)
        page.testSimilarIds()
    }

    height: parent ? parent.height : 0
    spacing: parent ? parent.spacing : 0

    MyComboBox {
        id: canMessageIdTypeCombo
        objectName: "canMessageIdTypeCombo"
        anchors.verticalCenter: parent.verticalCenter
        width: idControls.typeWidth
        model: idControls.page.canIdModesModel
        onCurrentIndexChanged: {
            takeFocusOnChoice()
            if (!idControls.page.inited || !enabled)
                return
            idControls.typeChosen(currentIndex)
        }
    }

    IntTextField {
        id: intCanIdField
        objectName: "intCanIdField"
        // The type box before it points at it ("Standart ID ->").
        fieldLabel: canMessageIdTypeCombo.currentText
        anchors.verticalCenter: parent.verticalCenter
        width: 180 * AppStyle.pixelScale
        placeholderText: "CAN ID"
        intTo: CanPages.idMaxOf(canMessageIdTypeCombo.currentIndex)
        isBad: idControls.page.similarIds[idControls.rowIndex] === true
        visible: idControls.isUsed && decRadioBtn.checked
        onIntValueChanged: idControls.takeTypedId(intCanIdField, hexCanIdField)
    }

    HexTextField {
        id: hexCanIdField
        objectName: "hexCanIdField"
        fieldLabel: canMessageIdTypeCombo.currentText
        anchors.verticalCenter: parent.verticalCenter
        width: 180 * AppStyle.pixelScale
        placeholderText: "CAN ID"
        intTo: CanPages.idMaxOf(canMessageIdTypeCombo.currentIndex)
        isBad: idControls.page.similarIds[idControls.rowIndex] === true
        visible: idControls.isUsed && hexRadioBtn.checked
        onIntValueChanged: idControls.takeTypedId(hexCanIdField, intCanIdField)
    }

    // One parent: the two buttons exclude each other.
    Item {
        objectName: "idFormatChoice"
        anchors.verticalCenter: parent.verticalCenter
        width: 260 * AppStyle.pixelScale
        height: AppStyle.comboHeight
        visible: idControls.isUsed

        MyRadioButton {
            id: decRadioBtn
            objectName: "decRadioBtn"
            width: parent.width / 2
            height: parent.height
            enabled: false
            font.pixelSize: AppStyle.basicFontSize
            text: "DEC"
        }

        MyRadioButton {
            id: hexRadioBtn
            objectName: "hexRadioBtn"
            x: parent.width / 2
            width: parent.width / 2
            height: parent.height
            enabled: false
            font.pixelSize: AppStyle.basicFontSize
            text: "HEX"
            onCheckedChanged: {
                if (!idControls.page.inited || !enabled)
                    return
                CanPages.storeIdFormat(AppSettings, idControls.page.idFormatKey, idControls.rowIndex, checked)
            }
        }
    }
}
