import QtQuick 2.15
import OKIRO 1.0
import "CanPages.js" as CanPages

// The module's 16 CAN analog inputs: each named input takes a number out of
// a received message, and the editor, which covers the whole page, says
// where it lies, how it is converted and what it takes when the message
// times out. The page serves the module alone, whatever device it is
// pushed for: it edits and applies the module's settings.
CanInputsPage {
    id: canAnalogInputsDialog
    objectName: "canAnalogInputsDialog"

    property var customCan: DevSettings.pdm.customCan
    readonly property var canAiModel: inputsModel
    readonly property var dataSizeModel: popUpContent.item ? popUpContent.item.dataSizeModel : null

    isModule: true
    customCanSettings: customCan
    dialogTitle.text: "Настройка приема данных кан"
    settingsPopUp.width: content.width
    inputCount: customCan.canAnalogInputs.length
    nameBytes: PdmUserCanAnalogInput.NameBytes
    popUpContent: popUpContent

    function inputAt(i) {
        return customCan.canAnalogInputs[i]
    }

    function enablingDefaults(input) {
        input.dataValueMultiplier = 1
        input.dataValueDivider = 1
    }

    function makeDescriptionText(t) {
        var input = inputAt(t)
        var text = CanPages.described("БАЙТ", "#" + input.dataByteIndex)
        text += " " + CanPages.described("ТИП", (input.isSignedValue ? "SIGNED" : "UNSIGNED") + "_"
                                         + (input.isSize16Bit ? "16bit" : "8bit"))
        // Entered and shown unsigned, held in 16 bits.
        if (input.isSetValueOnTimeout)
            text += "<br>" + CanPages.described("ЗНАЧЕНИЕ ПРИ ТАЙМАУТЕ", input.dataValueOnTimeout & 0xFFFF)
        else
            text += "<br>" + CanPages.described("ПРИ ТАЙМАУТЕ", "ПОСЛЕДНЕЕ ЗНАЧ.")
        if (readsFrameChain(input))
            text += "<br>" + CanPages.described("ИНДЕКС В ЦЕПОЧКЕ КАДРОВ", input.frameId)
        return text
    }

    listOfMessages.delegate: CanInputRow {
        page: canAnalogInputsDialog
        rowIndex: index
        title: model.title
        dimmedOpacity: 0.01
        dimDuration: 0
    }

    DeferredLoader {
        id: popUpContent
        objectName: "popUpContent"
        parent: canAnalogInputsDialog.settingsPopUp
        anchors.fill: parent
        start: canAnalogInputsDialog.firstFrameShown
        sourceComponent: CanValueEditor {
            block: canAnalogInputsDialog.customCan
            inputIndex: canAnalogInputsDialog.settingsPopUp.currentItemIndex
            isInited: canAnalogInputsDialog.setupWindowInited
            frameIdMax: 63
            storesByteRepair: false
        }
    }
}
