import QtQuick 2.15
import OKIRO 1.0

// Asks before a device's settings are loaded from a file (`isImport`), or
// for the name under which they are saved. Only settings files lead to an
// action; the prompt closes when the program goes to the background.
BasicDialog {
    id: mobileExportImportSettingsFileDialog
    objectName: "mobileExportImportSettingsFileDialog"

    property bool isImport: true
    property string url: ""
    property string fileName: ""
    property int deviceId: OkiroEnums.Device_oZor12
    property int fileType: 0

    readonly property string deviceName: deviceId === OkiroEnums.Device_oKiro7 ? "oKiro"
                                         : deviceId === OkiroEnums.Device_oZor12 ? "ZOR12" : ""

    isModal: true
    showDialogButtons: true
    workingWidth: 0.7 * width
    workingHeight: (isImport ? 0.45 : 0.6) * height
    backgroundItem.radius: 10 * scaleX

    dialogTitle.text: isImport ? "Загрузить файл настроек?" : "Сохранение файла настроек"
    dialogText.textFormat: Text.PlainText
    dialogText.text: isImport ? "Настройки " + deviceName + " будут загружены из файла\n " + fileName
                              : "укажите имя файла для сохранения"
    saveButton.text: isImport ? "Загрузить" : "Сохранить"
    saveButton.enabled: isImport || exportFileNameTxtField.text.length > 2

    // Runs after the frame's own handling of the click has closed it.
    function accept() {
        if (fileType !== OkiroEnums.Settings_FileType)
            return
        if (isImport)
            oKiroKernel.loadDataFromFile(url, deviceId, OkiroEnums.Settings_FileType)
        else
            oKiroKernel.exportFile(exportFileNameTxtField.text, deviceId, OkiroEnums.Settings_FileType)
    }

    Connections {
        target: mobileExportImportSettingsFileDialog.saveButton
        function onClicked() { mobileExportImportSettingsFileDialog.accept() }
    }

    Component.onCompleted: {
        oKiro.applicationSuspended.connect(destroyBasicDialog)
        oKiro.applicationHidden.connect(destroyBasicDialog)
    }
    Component.onDestruction: {
        oKiro.applicationSuspended.disconnect(destroyBasicDialog)
        oKiro.applicationHidden.disconnect(destroyBasicDialog)
    }

    MyTextField {
        id: exportFileNameTxtField
        objectName: "exportFileNameTxtField"
        parent: mobileExportImportSettingsFileDialog.backgroundItem
        anchors.centerIn: parent
        visible: !mobileExportImportSettingsFileDialog.isImport
        height: 60 * scaleX
        width: 10 * height
        maximumLength: 30
        placeholderText: "имя файла"
    }
}
