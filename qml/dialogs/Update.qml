import QtQuick 2.15
import OKIRO 1.0

// Firmware of both devices: the images the update service offers and those
// kept in the data folder, the current version and change history of the
// chosen device, and per image its download, deletion and installation into
// the connected device. The kernel does the work; the page chooses, asks and
// shows, with the frame's busy view while a request runs.
BasicDialog {
    id: updatesDialog
    objectName: "updatesDialog"

    // The device the page was opened for; it is the one shown while no
    // device is connected.
    property int parentDevice: OkiroEnums.Device_oKiro7

    readonly property bool isDashSelected: deviceSelectComboBox.currentIndex === 0
    // The link's states, as the kernel numbers them.
    readonly property int statusOffline: 0
    readonly property int statusOnline: 1
    readonly property int statusBootOnline: 2
    readonly property int linkStatus: oKiroKernel.oKiroStatus
    readonly property bool isDeviceLinked: linkStatus === statusOnline
                                           || linkStatus === statusBootOnline
    // Sent with the installation: the kernel starts no flashing for an image
    // that is missing or unreadable, and then reports nothing at all.
    readonly property int flashStartTimeoutMs: 12000
    // A row's buttons are their caption plus this, so that three of them
    // leave room for the title and the size on the row.
    readonly property real buttonMargin: 40 * scaleX

    // A download this page started that ended without the kernel's word
    // (refused, failed, stalled, or its file not the one named).
    readonly property string downloadFailedText: "Ошибка загрузки обновления\n\nпроверьте подключение к сети интернет!"

    readonly property string offlineNotice: "<p><br/>Пока вы подключены к okiro или к PDM по wifi <br/>"
        + "доступны только уже загруженные файлы обновлений </p><p> Для того чтобы получить новые обновления,"
        + "<br/> отключитесь от oKiro и загрузите обновления с сети интернет.</p><p> После этого вы можете "
        + "подключится по WiFi к oKiro снова и установить обновления.</p>"

    fullScreen: true
    extraButton: "refresh"

    // The name shown for a channel letter; none for an unknown letter.
    function channelName(letter) {
        switch (letter) {
        case "S": return "Стабильная"
        case "B": return "Бета"
        case "P": return "Персональная"
        case "T": return "Тестовая"
        }
        return ""
    }

    // A size in kilobytes as the rows show it.
    function sizeText(kilobytes) {
        var size = Number(kilobytes)
        return size > 1024 ? (size / 1024).toFixed(2) + "Мб" : kilobytes + "Кб"
    }

    function refreshModel() {
        if (!workingModel)
            return
        var downloading = oKiroKernel.downloadingFileName
        var firmwares = oKiroKernel.availableFirmwares
        if (downloadWatch.path !== "" && downloading !== downloadWatch.path)
            downloadWatch.ended()
        if (downloading === "" || firmwares.length === 0)
            isLoading = false
        // Read here: the selector's change may reach this before the
        // page's bindings on it.
        var dashSelected = deviceSelectComboBox.currentIndex === 0

        if (isDeviceLinked && !oKiroKernel.isServerOnline)
            updateDescriptionLabel.text = offlineNotice
        else
            updateDescriptionLabel.text = dashSelected ? oKiroKernel.updatesHistory : oKiroKernel.pdmUpdatesHistory

        var kind = dashSelected ? "firmware" : "pdmFirmware"
        workingModel.clear()
        for (var i = firmwares.length - 1; i >= 0; --i) {
            var entry = firmwares[i]
            if (entry[0] !== kind)
                continue
            workingModel.append({
                title: "Версия " + entry[1] + " от " + entry[3],
                idd: i,
                subTitle: sizeText(entry[2]),
                downloaded: entry[7] === "true",
                flashed: entry[8] === "true",
                fileName: entry[6],
                version: String(entry[1]).charAt(0)
            })
        }

        if (linkStatus <= statusBootOnline && workingModel.count > 0 && downloading === "") {
            isLoading = false
            loadingProgressValue = 0
        }
    }

    function downloadClicked(fileName, version) {
        isLoading = true
        oKiroKernel.webServerDownloadFile(fileName, version)
        // A name the kernel refuses starts no download and is never answered.
        if (oKiroKernel.downloadingFileName === "") {
            isLoading = false
            infoDialog(downloadFailedText)
            return
        }
        followWork(OkiroEnums.FirmwareDownloadWork)
        downloadWatch.path = oKiroKernel.downloadingFileName
        downloadWatch.reported = false
    }

    function deleteClicked(fileName) {
        isLoading = true
        oKiroKernel.deleteLocalFile(fileName)
    }

    function flashClicked(fileName, downloaded) {
        if (isDeviceLinked) {
            createDialog({
                dialogTitle: "Внимание",
                dialogText: "На установку обновления может понадобится несколько минут.\n\n"
                            + "Во время установки не отключайте питание.\n\nВы уверены что хотите продолжить?",
                isCancelBtnVisible: true
            }, function () { updatesDialog.flashConfirmed(fileName, downloaded) })
        } else if (linkStatus === statusOffline) {
            createDialog({
                dialogTitle: "Внимание",
                dialogText: "Для установки обновления, подключитесь к устройству\nиспользуя WiFi"
            })
        }
    }

    function flashConfirmed(fileName, downloaded) {
        followWork(OkiroEnums.FlashingWork)
        oKiroKernel.flashFirmware(fileName)
        messageText = ""
        // Only an image in the data folder can be installed; for any other
        // the kernel does nothing, and nothing would end the busy view.
        if (!downloaded)
            return
        isLoading = true
        loadingProgressValue = 0
        flashStartTimer.restart()
    }

    function refreshOnLinkChange() {
        flashStartTimer.stop()
        refreshModel()
    }

    // The progress of the page's own downloads and installations.
    onProgressMove: flashStartTimer.stop()

    Component.onCompleted: {
        dialogTitle.text = "Загружайте и устанавливайте обновления"
        headerIcon = "qrc:/OKIRO/images/icons/settings/cloud_white.svg"
        // Joined to a device while the service is unreachable, the kernel
        // lists the local images at once: no busy view then.
        if (!(isDeviceLinked && oKiroKernel.downloadingFileName === "" && !oKiroKernel.isServerOnline))
            isLoading = true
        oKiroKernel.availableFirmwaresChanged.connect(refreshModel)
        oKiroKernel.deviceIdChanged.connect(refreshModel)
        oKiroKernel.oKiroStatusChangedSignal.connect(refreshOnLinkChange)
        oKiroKernel.webServerFileListRequest()
    }
    Component.onDestruction: {
        oKiroKernel.availableFirmwaresChanged.disconnect(refreshModel)
        oKiroKernel.deviceIdChanged.disconnect(refreshModel)
        oKiroKernel.oKiroStatusChangedSignal.disconnect(refreshOnLinkChange)
    }

    extraButtonRight.onClicked: oKiroKernel.webServerFileListRequest()

    // The download the page started, until the kernel lets go of it. The
    // kernel announces a saved file with a message just before; any other
    // end it leaves unsaid, and the page says it.
    QtObject {
        id: downloadWatch
        property string path: ""
        property bool reported: false

        function ended() {
            if (!reported)
                infoDialog(updatesDialog.downloadFailedText)
            path = ""
        }
    }
    Connections {
        target: oKiroKernel
        function onShowInfoMessage() {
            if (downloadWatch.path !== "")
                downloadWatch.reported = true
        }
    }

    // Ends the busy view of an installation that never began: no progress
    // and no change of the link since the confirmation. Longer than the
    // kernel's own watchdog, which ends a begun one.
    Timer {
        id: flashStartTimer
        objectName: "flashStartTimer"
        interval: updatesDialog.flashStartTimeoutMs
        onTriggered: {
            updatesDialog.isLoading = false
            updatesDialog.loadingProgressValue = 0
        }
    }

    ListModel {
        id: workingModel
        objectName: "workingModel"
        Component.onCompleted: clear()
    }

    ListModel {
        id: devicesModel
        ListElement { text: "oKiro"; idd: 0 }
        ListElement { text: "PDM"; idd: 1 }
    }

    Rectangle {
        id: topBand
        objectName: "topBand"
        parent: updatesDialog.backgroundItem
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        height: isMobile ? 0.45 * parent.height : 210
        color: "#d3d2d7"

        BasicLabel {
            id: versionCaption
            objectName: "versionCaption"
            anchors.left: parent.left
            anchors.leftMargin: 30 * scaleX
            anchors.top: parent.top
            anchors.topMargin: 0.08 * parent.height
            text: "Текущая версия"
        }

        BasicLabel {
            id: versionLabel
            objectName: "versionLabel"
            anchors.left: versionCaption.left
            anchors.top: versionCaption.bottom
            anchors.topMargin: 0.04 * parent.height
            text: updatesDialog.isDashSelected ? oKiroKernel.currFirmwareVersion : oKiroKernel.pdmCurrFirmwareVersion
            textFormat: Text.PlainText
            font.pixelSize: 1.6 * AppStyle.basicFontSize
        }

        MyComboBox {
            id: deviceSelectComboBox
            objectName: "deviceSelectComboBox"
            anchors.left: versionCaption.left
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 0.1 * parent.height
            uppercase: false
            model: devicesModel
            enabled: updatesDialog.linkStatus === updatesDialog.statusOffline
            currentIndex: updatesDialog.linkStatus === updatesDialog.statusOffline
                          ? (updatesDialog.parentDevice === OkiroEnums.Device_oKiro7 ? 0 : 1)
                          : (oKiroKernel.deviceId === OkiroEnums.Device_oKiro7
                             || oKiroKernel.deviceId === OkiroEnums.Device_oKiro7Boot ? 0 : 1)
            onCurrentIndexChanged: updatesDialog.refreshModel()
        }

        Rectangle {
            id: descriptionBox
            objectName: "descriptionBox"
            anchors.right: parent.right
            anchors.rightMargin: 30 * scaleX
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - deviceSelectComboBox.width - 90 * scaleX
            height: 0.8 * parent.height
            color: "transparent"
            border.width: 1
            border.color: AppStyle.borderColor

            Image {
                objectName: "descriptionUpMark"
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.top: parent.top
                anchors.topMargin: 2 * scaleX
                source: "qrc:/OKIRO/images/icons/arrow_down_black.svg"
                sourceSize.height: 0.06 * descriptionBox.height
                rotation: 180
                opacity: descriptionView.atYBeginning ? 0.2 : 0.7
            }

            Image {
                objectName: "descriptionDownMark"
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.bottom: parent.bottom
                anchors.bottomMargin: 2 * scaleX
                source: "qrc:/OKIRO/images/icons/arrow_down_black.svg"
                sourceSize.height: 0.06 * descriptionBox.height
                opacity: descriptionView.atYEnd ? 0.2 : 0.7
            }

            MyFlickable {
                id: descriptionView
                objectName: "descriptionView"
                anchors.fill: parent
                anchors.topMargin: 0.08 * descriptionBox.height
                anchors.bottomMargin: 0.08 * descriptionBox.height
                anchors.leftMargin: 10 * scaleX
                anchors.rightMargin: 10 * scaleX
                clip: true
                flickableDirection: Flickable.VerticalFlick
                contentWidth: width
                contentHeight: updateDescriptionLabel.contentHeight

                TextEdit {
                    id: updateDescriptionLabel
                    objectName: "updateDescriptionLabel"
                    width: descriptionView.width - 20 * scaleX
                    readOnly: true
                    selectByMouse: false
                    activeFocusOnPress: false
                    textFormat: TextEdit.RichText
                    wrapMode: TextEdit.WordWrap
                    font.family: cFontLoaderMediumItalic.name
                    font.capitalization: Font.AllUppercase
                    font.pixelSize: AppStyle.readableSize(0.8 * AppStyle.basicFontSize)
                    color: "#1a1a1a"
                }
            }
        }
    }

    ListView {
        id: listOfUpdates
        objectName: "listOfUpdates"
        parent: updatesDialog.backgroundItem
        anchors.top: topBand.bottom
        anchors.bottom: parent.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        clip: true
        model: workingModel
        cacheBuffer: updatesDialog.firstFrameCacheBuffer(20 * AppStyle.basicRowHeight)
        delegate: updateRow
    }

    Component {
        id: updateRow

        Rectangle {
            id: rowItem
            objectName: "updateRow" + index
            width: listOfUpdates.width
            height: AppStyle.basicRowHeight
            color: "#F4F5F7"
            border.width: 1
            border.color: "#e0e0e0"

            // Set once, when the row is made.
            property string channel: ""
            Component.onCompleted: channel = updatesDialog.channelName(version)

            BasicLabel {
                objectName: "channelLabel"
                anchors.left: parent.left
                anchors.leftMargin: 30 * scaleX
                anchors.verticalCenter: parent.verticalCenter
                width: 0.14 * parent.width
                text: rowItem.channel
                color: "#2385b2"
            }

            BasicLabel {
                objectName: "titleLabel"
                anchors.left: parent.left
                anchors.leftMargin: 30 * scaleX + 0.15 * parent.width
                anchors.verticalCenter: parent.verticalCenter
                // Never under the size text or the buttons.
                width: Math.max(0, sizeLabel.x - x - 20 * scaleX)
                elide: Text.ElideRight
                text: title
                textFormat: Text.PlainText
                color: "#1a1a1a"
            }

            BasicLabel {
                id: sizeLabel
                objectName: "sizeLabel"
                anchors.right: buttonsRow.left
                anchors.rightMargin: 30 * scaleX
                anchors.verticalCenter: parent.verticalCenter
                text: subTitle
                textFormat: Text.PlainText
                color: "#555"
            }

            Row {
                id: buttonsRow
                objectName: "buttonsRow"
                anchors.right: parent.right
                anchors.rightMargin: 20 * scaleX
                anchors.verticalCenter: parent.verticalCenter
                spacing: 15 * scaleX
                layoutDirection: Qt.RightToLeft

                BasicButton {
                    id: deleteButton
                    objectName: "deleteButton"
                    erases: true
                    visible: downloaded
                    text: "Удалить"
                    color: "#fc5a5a"
                    fontSize: 28 * scaleX
                    width: buttonLabel.contentWidth + updatesDialog.buttonMargin
                    onClicked: updatesDialog.deleteClicked(fileName)
                }

                BasicButton {
                    id: flashButton
                    objectName: "flashButton"
                    visible: downloaded || flashed
                    text: flashed ? "Установлено" : "Установить"
                    color: flashed ? "#67AA43" : "#454545"
                    fontSize: 28 * scaleX
                    width: buttonLabel.contentWidth + updatesDialog.buttonMargin
                    onClicked: updatesDialog.flashClicked(fileName, downloaded)
                }

                BasicButton {
                    id: downloadButton
                    objectName: "downloadButton"
                    enabled: !downloaded
                    text: downloaded ? "Загружено" : "Загрузить"
                    color: enabled ? "#2385b2" : "gray"
                    fontSize: 28 * scaleX
                    width: buttonLabel.contentWidth + updatesDialog.buttonMargin
                    onClicked: updatesDialog.downloadClicked(fileName, version)
                }
            }
        }
    }
}
