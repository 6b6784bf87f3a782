import QtQuick 2.15
import OKIRO 1.0
import "CanPages.js" as CanPages

// The identifier of one CAN message row: its type (not used, standard or
// extended), the identifier in decimal or in hexadecimal, and the choice
// between the two, which is the row's display preference. The controls
// after the type show only while the message is used, and of the two
// fields only the chosen one. They are made when the message is first used
// (as the row is made, or at the user's choice of a type) and kept from
// then on: the rows of unused messages, most rows of a page, stay light.
// Until then the aliases below are null. A typed identifier is written at
// once (the hidden twin only follows and writes nothing); a user's choice
// of type is handed to the page (`typeChosen`), which applies it in its own
// order and shows the result with `showId`. `load()` fills the controls
// from the message when the row is made.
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
    readonly property Item intCanIdField: idFields.item ? idFields.item.intField : null
    readonly property Item hexCanIdField: idFields.item ? idFields.item.hexField : null
    readonly property Item decRadioBtn: idFields.item ? idFields.item.decButton : null
    readonly property Item hexRadioBtn: idFields.item ? idFields.item.hexButton : null
    readonly property bool isUsed: canMessageIdTypeCombo.currentIndex > CanPages.typeUnused
    // The controls after the type exist: the message has been used since
    // the row was made. A row's own controls for a used message follow it.
    readonly property bool controlsMade: idFields.active

    signal typeChosen(int typeIndex)

    function message() {
        return page.messages[rowIndex]
    }

    // Both fields show `id`; neither writes it back. The fields of a message
    // that has never been used are made now when it is used (whichever of
    // the type's change and this call comes first); otherwise there is
    // nothing to show.
    function showId(id) {
        if (canMessageIdTypeCombo.currentIndex > CanPages.typeUnused)
            idFields.active = true
        var fields = idFields.item
        if (!fields)
            return
        page.setGuarded(fields.intField, "intValue", id)
        page.setGuarded(fields.hexField, "intValue", id)
    }

    // An identifier outside the range of its type shows as 0 and stays
    // stored as it is.
    function load() {
        var stored = message()
        var type = CanPages.typeIndexOf(stored)
        page.setGuarded(canMessageIdTypeCombo, "currentIndex", type)
        var fits = stored.canId <= CanPages.idMaxOf(type)
        showId(fits ? stored.canId : 0)
        if (fits && page.testsIdsOnLoad)
            page.testSimilarIds()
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

    onIsUsedChanged: {
        if (isUsed)
            idFields.active = true
    }

    // The identifier's fields and the DEC/HEX choice, laid out with the
    // row's spacing as if they stood in it.
    Loader {
        id: idFields
        objectName: "idFields"
        active: false
        sourceComponent: Row {
            property alias intField: intCanIdField
            property alias hexField: hexCanIdField
            property alias decButton: decRadioBtn
            property alias hexButton: hexRadioBtn

            height: idControls.height
            spacing: idControls.spacing

            // The row's stored display preference, set while the buttons
            // are disabled: made, they write nothing.
            Component.onCompleted: {
                decRadioBtn.checked = !idControls.isHex
                hexRadioBtn.checked = idControls.isHex
                decRadioBtn.enabled = true
                hexRadioBtn.enabled = true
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
    }
}
