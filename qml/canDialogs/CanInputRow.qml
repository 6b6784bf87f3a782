import QtQuick 2.15
import OKIRO 1.0

// One row of a CAN inputs page: the input's name, which turns it on or off,
// and, while it is on, the received message it reads, its description and
// the configure button, which opens the page's panel for it. The controls
// take the input's values when the row is made, with their guards closed;
// the description and what shows while the input is on follow the model.
CanListRow {
    id: inputRow

    // The inputs page (CanInputsPage) the row belongs to.
    property var page: null
    // A row the list is taking away has no input any more.
    readonly property bool hasInput: rowIndex >= 0 && rowIndex < page.inputCount
    readonly property bool isInputEnabled: hasInput && page.inputAt(rowIndex).isInputEnabled

    property alias nameField: nameField
    property alias canMessageIdCombo: canMessageIdCombo

    firstX: 80 * AppStyle.pixelScale
    spacing: 25 * scaleX
    dimmed: page.isRowDimmed(rowIndex)
    configBtn.visible: isInputEnabled
    configBtn.enabled: nameField.text.trim() !== ""
    descriptionShown: isInputEnabled
    descriptionText: hasInput ? page.makeDescriptionText(rowIndex) : ""
    onConfigClicked: page.openInputSettings(rowIndex)

    // The message choice shows entry `choice` (the first while the input's
    // message is not offered), writing nothing.
    function showChoice(choice) {
        canMessageIdCombo.enabled = false
        canMessageIdCombo.currentIndex = Math.max(0, choice)
        canMessageIdCombo.enabled = page.canInputMessagesModel.count > 0
    }

    MyTextField {
        id: nameField
        objectName: "nameField"
        anchors.verticalCenter: parent.verticalCenter
        width: 250 * scaleX
        height: 0.58 * inputRow.height
        placeholderText: "имя входа"
        maximumLength: 30
        maximumBytes: page.nameBytes
        enabled: false
        onTextChanged: {
            if (!enabled)
                return
            // The row moves its own choice: it does not take the focus
            // from the name being typed.
            if (inputRow.page.nameEdited(inputRow.rowIndex, text))
                inputRow.showChoice(0)
        }
    }

    BasicLabel {
        objectName: "canLabel"
        height: parent.height
        visible: inputRow.isInputEnabled
        text: "CAN\nпакет: "
    }

    MyComboBox {
        id: canMessageIdCombo
        objectName: "canMessageIdCombo"
        anchors.verticalCenter: parent.verticalCenter
        width: 200 * scaleX
        height: 0.58 * inputRow.height
        uppercase: false
        visible: inputRow.isInputEnabled
        model: inputRow.page.canInputMessagesModel
        onCurrentIndexChanged: {
            if (!enabled || currentIndex < 0)
                return
            takeFocusOnChoice()
            if (!inputRow.page.inited)
                return
            inputRow.page.messageChosen(inputRow.rowIndex, currentIndex)
        }
    }

    Component.onCompleted: {
        var input = page.inputAt(rowIndex)
        nameField.text = input.inputName
        nameField.enabled = true
        showChoice(page.choiceOf(input.canInMessageIndex))
    }
}
