import QtQuick 2.15
import QtQuick.Controls.Basic 2.15
import OKIRO 1.0

// The menu column along the window's left edge: four square buttons, whose
// choice follows the selected device (the window binds their visibility),
// and on Android a "Privacy" button at the foot during the first 99 starts.
// Every page it opens is a new object under the window, which the page
// destroys itself when it closes.
Rectangle {
    id: mainMenu
    objectName: "mainMenu"
    color: "#222222"

    readonly property bool isDashSelected: AppSettings.lastDeviceIdSelected === OkiroEnums.Device_oKiro7

    // Typed properties, so that the window can bind the buttons' visibility
    // and the dash's screen copy can retitle the mode button.
    property MainMenuButton listButton: MainMenuButton {
        objectName: "listButton"
        title: "Режим "
        iconPath: "qrc:/OKIRO/images/icons/list_right.svg"
        onClicked: oKiroKernel.changeSkinMode()
    }
    property MainMenuButton currentState: MainMenuButton {
        objectName: "currentState"
        title: "Текущее\nсостояние "
        iconPath: "qrc:/OKIRO/images/icons/settings/speed_white.svg"
        iconScale: 0.8
        onClicked: {
            // The request goes first; the live page does not ask by itself.
            if (oKiroKernel.oKiroStatus === 1)
                oKiroKernel.sendToOkiroQueue(OkiroEnums.CommandMessage, OkiroEnums.PdmStartRealTimeDataLoop, 1)
            mainMenu.openPage("qrc:/OKIRO/qml/pdmDialogs/PdmRealtimeDataDialog.qml")
        }
    }
    property MainMenuButton logsButton: MainMenuButton {
        objectName: "logsButton"
        title: "Логи"
        iconPath: "qrc:/OKIRO/images/icons/settings/graph_white.svg"
        iconScale: 0.85
        onClicked: mainMenu.openPage("qrc:/OKIRO/qml/dialogs/LogsDialog.qml")
    }
    property MainMenuButton importButton: MainMenuButton {
        objectName: "importButton"
        title: "Загрузить\nнастройки"
        iconPath: "qrc:/OKIRO/images/icons/import_white.svg"
        iconScale: 0.85
        onClicked: showFileDialog(OkiroEnums.Device_oZor12, OkiroEnums.Settings_FileType, true, "")
    }
    property MainMenuButton brightnessButton: MainMenuButton {
        objectName: "brightButton"
        title: "Яркость"
        iconPath: "qrc:/OKIRO/images/icons/brightness_white.svg"
        onClicked: mainMenu.openPage("qrc:/OKIRO/qml/dialogs/lightPwmDialog.qml")
    }
    property MainMenuButton exportButton: MainMenuButton {
        objectName: "exportButton"
        title: "Сохранить\nнастройки"
        iconPath: "qrc:/OKIRO/images/icons/export_white.svg"
        iconScale: 0.85
        onClicked: showFileDialog(OkiroEnums.Device_oZor12, OkiroEnums.Settings_FileType, false, "")
    }
    property MainMenuButton settingsButton: MainMenuButton {
        objectName: "settingsButton"
        title: "Настройки\n" + (mainMenu.isDashSelected ? "oKiro" : "PDM")
        iconPath: "qrc:/OKIRO/images/icons/settings/settings_white.svg"
        iconScale: 0.9
        onClicked: mainMenu.openPage("qrc:/OKIRO/qml/Settings.qml")
    }

    // Creates a page from its document under the window; null, with a
    // console line, when the document cannot be loaded.
    function openPage(url) {
        var component = Qt.createComponent(url)
        if (component.status !== Component.Ready) {
            console.warn("main menu: cannot open " + url + ": " + component.errorString())
            return null
        }
        return component.createObject(oKiro)
    }

    Column {
        id: menuColumn
        objectName: "menuColumn"
        width: parent.width
        anchors.verticalCenter: parent.verticalCenter
        clip: true
        topPadding: 20 * scaleX
        bottomPadding: 20 * scaleX
        // On the desktop the spacing suits the smallest window height: a
        // taller window keeps the buttons together, centred. The height
        // otherwise left free above and below the column goes between the
        // buttons where they would come closer than a tenth of a button (a
        // caption would touch the next icon), and the spacing is never
        // negative (the buttons would overlap on a small screen).
        readonly property real menuHeight: isMobile ? mainMenu.height : minimumHeight
        spacing: Math.max((menuHeight - 4 * width - width / 4 - 2 * topPadding) / 3,
                          Math.min(width / 10, Math.max(0, (menuHeight - 4 * width - 2 * topPadding) / 3)))

        Item {
            objectName: "menuRow1"
            width: menuColumn.width
            height: width
            children: [mainMenu.listButton, mainMenu.currentState]
        }
        Item {
            objectName: "menuRow2"
            width: menuColumn.width
            height: width
            children: [mainMenu.logsButton, mainMenu.importButton]
        }
        Item {
            objectName: "menuRow3"
            width: menuColumn.width
            height: width
            children: [mainMenu.brightnessButton, mainMenu.exportButton]
        }
        Item {
            objectName: "menuRow4"
            width: menuColumn.width
            height: width
            children: [mainMenu.settingsButton]
        }
    }

    Item {
        id: privacy
        objectName: "privacy"
        width: parent.width
        height: 25 * scaleX
        anchors.bottom: parent.bottom
        visible: Qt.platform.os === "android" && AppSettings.android_privacy_cnt < 100

        Button {
            objectName: "privacyButton"
            anchors.fill: parent
            text: "Privacy"
            onClicked: Qt.openUrlExternally(oKiroKernel.privacyPageUrl)
        }
    }

    // Counted on every platform, once per menu, that is once per start.
    Component.onCompleted: AppSettings.android_privacy_cnt = AppSettings.android_privacy_cnt + 1
}
