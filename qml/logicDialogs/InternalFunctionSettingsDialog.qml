import QtQuick 2.15
import OKIRO 1.0

// The editor of one logic condition of the module (placeholder). It takes
// what its openers give, refuses a new condition when no function slot is
// free (the window shows the limit, the editor closes at once), and closes
// by "Отмена" or when new settings arrive; it writes nothing and never
// emits onAccepted.
PagePlaceholder {
    id: internalFunctionSettingsDialog
    objectName: "internalFunctionSettingsDialog"

    // The function edited; a new condition's is the free slot found.
    property int thisFunctionId: 0
    property bool isAddNew: false
    property int functionParent: OkiroEnums.FunctionParent_PdmOutput
    property int parentOutput: 0
    property int parentFunctionsCount: 0
    property bool isPwmModeActive: false
    property int functionDutyIndex: 0
    property int parentGlobalFunction: 0
    property int parentKeypad: 0
    property int parentKeypadButtonIndex: 0
    property string parentKeypadButtonColor: ""

    isModal: true
    fullScreen: false
    showDialogButtons: true
    saveButton.visible: false
    destroyOnOverlayClick: false
    closesOnNewSettings: true
    backgroundItemWidth: 0.7 * oKiro.width
    backgroundItemHeight: 700 * AppStyle.pixelScale
    backgroundItem.radius: 10 * AppStyle.pixelScale

    Component.onCompleted: {
        if (!isAddNew)
            return
        thisFunctionId = createNewFuncId(DevSettings.pdm.functions)
        if (thisFunctionId < 0)
            destroyBasicDialog()
    }
}
