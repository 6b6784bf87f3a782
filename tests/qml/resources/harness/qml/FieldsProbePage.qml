import QtQuick 2.15
import OKIRO 1.0

// A settings page with one number field of each kind, written into the
// dash's common settings the way the program's pages write theirs: each
// change within the bounds goes into the model and raises the section's
// change flag; the header's apply button and the frame's save apply.
BasicDialog {
    id: fieldsProbePage
    objectName: "fieldsProbePage"
    fullScreen: true
    showDialogButtons: true
    dialogTitle.text: "Проба полей"

    property bool ready: false
    readonly property QtObject common: DevSettings.dash.commonSettings

    function changed() { DevSettings.dash.commonSettingsHasChanges = true }

    Component.onCompleted: {
        intField.intValue = common.ewp_TargetTemp
        floatField.floatValue = common.fuelType_stoichiometry / 100
        hexField.intValue = common.fuelPressDiffBoost
        intField.enabled = true
        floatField.enabled = true
        hexField.enabled = true
        applyButtonRight.visible = true
        ready = true
    }
    applyButtonRight.onClicked: oKiroKernel.applyNewOkiroSettings()
    saveButton.onClicked: oKiroKernel.applyNewOkiroSettings()

    Column {
        parent: fieldsProbePage.backgroundItem
        anchors.centerIn: parent
        spacing: 20 * AppStyle.pixelScale

        IntTextField {
            id: intField
            objectName: "intField"
            fieldLabel: "Температура"
            intFrom: 0
            intTo: 250
            onIntValueChanged: {
                if (fieldsProbePage.ready && intFrom <= intValue && intValue <= intTo) {
                    fieldsProbePage.common.ewp_TargetTemp = intValue
                    fieldsProbePage.changed()
                }
            }
        }
        FloatTextField {
            id: floatField
            objectName: "floatField"
            fieldLabel: "Стехиометрия"
            floatFrom: 0
            floatTo: 50
            floatDec: 2
            onValidFloatEntered: {
                if (fieldsProbePage.ready) {
                    fieldsProbePage.common.fuelType_stoichiometry = Number((floatValue * 100).toFixed(0))
                    fieldsProbePage.changed()
                }
            }
        }
        HexTextField {
            id: hexField
            objectName: "hexField"
            fieldLabel: "Давление"
            intFrom: 0
            intTo: 0x7FF
            onIntValueChanged: {
                if (fieldsProbePage.ready && intValue <= intTo) {
                    fieldsProbePage.common.fuelPressDiffBoost = intValue
                    fieldsProbePage.changed()
                }
            }
        }
        MyTextField {
            objectName: "otherField"
        }
    }
}
