import QtQuick 2.15
import QtQuick.Controls.Basic 2.15
import OKIRO 1.0
import "../myComponents/Markup.js" as Markup

// The dash's GPS module for lap timing, in two tabs. "Кольцевые гонки": the
// lap timer's start line (coordinates and course in the common settings,
// the track's name stored at once) and the reference lap the dash keeps,
// with a summary of the program's copy. "G сенсор": how the module's
// accelerometer is mounted, and its calibration. Edits stay in the model
// until the header's apply; file imports and calibrations are applied by
// the kernel itself.
//
// The page follows the kernel from its completion to its destruction: a
// download or an apply reloads the controls (the kernel refills the same
// settings objects), the link's return asks the dash for its lap again, and
// every emission of refLapDataRecieved shows the summary.
BasicDialog {
    id: gpsModuleSettingsDialog
    objectName: "gpsModuleSettingsDialog"

    property var gpsModuleSettings: DevSettings.dash.commonSettings.gpsAccelerationMeasureSettings
    // Read anew on every refLapDataRecieved.
    property var refLapData: oKiroKernel.refLapData
    // False while the controls are loaded from the model: their change
    // handlers write nothing back then.
    property bool inited: false
    // 0 the lap-timer tab, 1 the G sensor tab.
    property int selectedTab: 0
    // The page's view of the link: true once it saw the link online, false
    // once it saw it offline.
    property bool isOnline: false
    // A typed track name is at most MyDefines.trackNameLength characters
    // long; a longer one from a start-line file is shown and kept as it is.
    property int loadedNameLength: 0

    readonly property string needDashText: "Нужно быть подключенным к oKiro"
    readonly property string cloudText: "Облачный функционал в разработке"
    readonly property string noCalibrationAnswerText: "oKiro не ответил на калибровку акселерометра"

    fullScreen: true
    dialogTitle.text: "Настройки GPS модуля"
    headerIcon: "qrc:/OKIRO/images/icons/settings/gps_white.svg"
    extraButton: "qrc:/OKIRO/images/icons/information.svg"
    extraButtonRight.onClicked: openDialog("qrc:/OKIRO/qml/myComponents/HintDialog.qml", {
                                               hintsCount: 3,
                                               currIndex: 1,
                                               hintsExt: ".png",
                                               hintsPath: "qrc:/OKIRO/images/hints/gps_hints/gps_hint_"
                                           })
    applyButtonRight.visible: DevSettings.dash.hasChanges
    // The summary is read again against the start line just applied.
    applyButtonRight.onClicked: {
        oKiroKernel.applyNewOkiroSettings()
        oKiroKernel.refLapDataRecieved()
    }

    function reloadData() {
        inited = false
        var bits = gpsModuleSettings.configBits
        invertXCheckBox.checked = (bits & (1 << OkiroEnums.GpsModule_IsAccXInverted)) !== 0
        invertYCheckBox.checked = (bits & (1 << OkiroEnums.GpsModule_IsAccYInverted)) !== 0
        swapXYCheckBox.checked = (bits & (1 << OkiroEnums.GpsModule_IsAccXYSwaped)) !== 0
        latFloatField.floatValue = Number(gpsModuleSettings.startPointLat.toFixed(7))
        lonFloatField.floatValue = Number(gpsModuleSettings.startPointLon.toFixed(7))
        courseFloatField.floatValue = Number(gpsModuleSettings.startPointCourse.toFixed(2))
        var name = gpsModuleSettings.startPointName
        loadedNameLength = name.length
        startPointNameField.text = name
        inited = true
        oKiroKernel.refLapDataRecieved()
    }

    function statusChanged() {
        if (!isOnline && oKiroKernel.oKiroStatus === 1) {
            isOnline = true
            refLapInfoLbl.visible = false
            askForRefLap()
        } else if (oKiroKernel.oKiroStatus === 0) {
            isOnline = false
        }
    }

    function refLapInfoUpdate() {
        refLapInfoLbl.visible = true
    }

    function calibrateDone() {
        accCalibrationTimer.stop()
        reloadData()
        openDialog("qrc:/OKIRO/qml/dialogs/InfoDialog.qml", {
                       infoMessageText: "Калибровка выполнена",
                       busyTimeout: 10000,
                       ignoreHideBusy: true
                   })
    }

    function askForRefLap() {
        oKiroKernel.sendToOkiroQueue(OkiroEnums.CommandMessage, OkiroEnums.GetRefLap, 0)
    }

    function warn(text) {
        createDialog({ dialogTitle: "Внимание", dialogText: text })
    }

    // ---- the start line ----

    function coordinateEntered(field, name) {
        if (!inited)
            return
        DevSettings.dash.commonSettingsHasChanges = true
        gpsModuleSettings[name] = field.floatValue
    }

    function nameEdited() {
        if (!inited)
            return
        DevSettings.dash.commonSettingsHasChanges = true
        gpsModuleSettings.startPointName = startPointNameField.text
    }

    // The place as the fields show it now, checked or not.
    function showOnMap() {
        Qt.openUrlExternally(MyDefines.mapPlaceUrlPrefix + latFloatField.text + "," + lonFloatField.text)
    }

    // The file is written from the stored image: the edits go there first.
    function exportStartLine() {
        oKiroKernel.applyNewOkiroSettings()
        showFileDialog(OkiroEnums.Device_oKiro7, OkiroEnums.StartLine_FileType, false, startPointNameField.text)
    }

    // The kernel drops a command while the link is not up with the dash
    // itself: only then is the calibration under way.
    function calibrateStartLine() {
        if (oKiroKernel.oKiroStatus !== 1 || oKiroKernel.deviceId !== OkiroEnums.Device_oKiro7) {
            warn("Для выполнения калибровки, нужно быть подключенным к устройству")
            return
        }
        oKiroKernel.sendToOkiroQueue(OkiroEnums.CommandMessage, OkiroEnums.StartLineCalibration, 0)
        createDialog({
            dialogTitle: "Калибровка активирована!",
            dialogText: "\nДля выполнения калибровки, не отключаясь от oKiro, двигайтесь по прямой со скоростью 15 - 30 км/ч.\n\nПри прохождении стартовой линии, нажмите физическую кнопку oKiro. \n\nНовые координаты будут записаны."
        })
    }

    // ---- the reference lap ----

    function refLapSummary(info) {
        if (!info || info.isLapExist !== true)
            return "<font color='#000000'>нет данных</font>"
        var text = "Время круга<br><font color='#000000'>" + Markup.escape(info.lapTimeString) + "</font><br>"
                + "<br>Дата финиша<br><font color='#000000'>" + Markup.escape(info.finishTime) + " "
                + Markup.escape(info.finishDate) + "</font><br>"
                + "<br>Координаты<br>старта<br><font color='#000000'>" + Number(info.startPointLat).toFixed(6)
                + "<br>" + Number(info.startPointLon).toFixed(6) + "<br>" + Number(info.startPointCourse).toFixed(1)
                + "</font><br>"
        if (info.isStartPointValid !== true)
            text += "<br><font color='#bd0000'>Точка старта не соответсвует!</font>"
        return text
    }

    function applyStartLineFromRefLap() {
        createDialog({
            dialogTitle: "Внимание",
            dialogText: "Применить линию старта из лучшего круга?",
            isCancelBtnVisible: true
        }, function () { oKiroKernel.applyStartLineFromRefLap() })
    }

    function importRefLap() {
        if (oKiroKernel.oKiroStatus !== 1 || oKiroKernel.deviceId !== OkiroEnums.Device_oKiro7) {
            warn(needDashText)
            return
        }
        showFileDialog(OkiroEnums.Device_oKiro7, OkiroEnums.RefLap_FileType, true, "")
    }

    function refreshRefLap() {
        if (oKiroKernel.oKiroStatus !== 1) {
            warn(needDashText)
            return
        }
        refLapInfoLbl.visible = false
        askForRefLap()
    }

    // The dash answers the erase only to end the wait: the lap asked for
    // behind it shows what is left.
    function deleteRefLap() {
        if (oKiroKernel.oKiroStatus !== 1) {
            warn(needDashText)
            return
        }
        createDialog({
            dialogTitle: "Внимание",
            dialogText: "Вы действительно хотите удалить лучший круг?",
            isCancelBtnVisible: true
        }, function () {
            oKiroKernel.sendToOkiroQueue(OkiroEnums.CommandMessage, OkiroEnums.EraseRefLap, 0)
            askForRefLap()
        })
    }

    // ---- the accelerometer ----

    function writeConfigBit(box, bit) {
        if (!box.enabled)
            return
        var bits = gpsModuleSettings.configBits
        gpsModuleSettings.configBits = box.checked ? bits | (1 << bit) : bits & ~(1 << bit)
        DevSettings.dash.commonSettingsHasChanges = true
    }

    // The kernel drops the command while the dash itself is not on the link:
    // then nothing happens at all. Sent, the calibration is waited for, so
    // that one the dash never answers does not end without a word.
    function calibrateAccelerometer() {
        oKiroKernel.sendToOkiroQueue(OkiroEnums.CommandMessage, OkiroEnums.AccelerometerCalibration, 0)
        if (oKiroKernel.oKiroStatus === 1 && oKiroKernel.deviceId === OkiroEnums.Device_oKiro7)
            accCalibrationTimer.restart()
    }

    function resetAccelerometerCalibration() {
        var gps = DevSettings.dash.commonSettings.gpsAccelerationMeasureSettings
        gps.accXCalibrationValue = 0
        gps.accYCalibrationValue = 0
        gps.accZCalibrationValue = 0
        DevSettings.dash.commonSettingsHasChanges = true
    }

    Component.onCompleted: {
        isOnline = oKiroKernel.oKiroStatus === 1
        oKiroKernel.configChangedSignal.connect(reloadData)
        oKiroKernel.refLapDataRecieved.connect(refLapInfoUpdate)
        oKiroKernel.newConfigDownloadedFromOkiro.connect(reloadData)
        oKiroKernel.accelerometerCalibrationDataRecieved.connect(calibrateDone)
        oKiroKernel.oKiroStatusChangedSignal.connect(statusChanged)
        reloadData()
        if (oKiroKernel.oKiroStatus === 1)
            askForRefLap()
        else
            refLapInfoUpdate()
    }
    Component.onDestruction: {
        oKiroKernel.configChangedSignal.disconnect(reloadData)
        oKiroKernel.refLapDataRecieved.disconnect(refLapInfoUpdate)
        oKiroKernel.newConfigDownloadedFromOkiro.disconnect(reloadData)
        oKiroKernel.accelerometerCalibrationDataRecieved.disconnect(calibrateDone)
        oKiroKernel.oKiroStatusChangedSignal.disconnect(statusChanged)
    }

    // The wait for the dash's answer to an accelerometer calibration.
    Timer {
        id: accCalibrationTimer
        objectName: "accCalibrationTimer"
        interval: 10000
        onTriggered: gpsModuleSettingsDialog.warn(gpsModuleSettingsDialog.noCalibrationAnswerText)
    }

    Rectangle {
        id: content
        objectName: "content"
        parent: gpsModuleSettingsDialog.backgroundItem
        anchors.fill: parent
        color: "#F4F5F7"

        Row {
            id: tabsRow
            objectName: "tabsRow"
            width: content.width
            height: 0.7 * AppStyle.basicRowHeight
            z: 9

            Repeater {
                id: tabsRepeater
                objectName: "tabsRepeater"
                model: 2

                Rectangle {
                    objectName: "tab" + index
                    width: content.width / Math.max(1, tabsRepeater.count)
                    height: tabsRow.height
                    color: index === gpsModuleSettingsDialog.selectedTab ? "#F4F5F7" : "#ebebeb"

                    BasicLabel {
                        objectName: "tabLabel"
                        anchors.fill: parent
                        horizontalAlignment: Text.AlignHCenter
                        color: "#333"
                        text: index === 0 ? "Кольцевые гонки" : "G сенсор"
                    }
                    Image {
                        objectName: "leftShadow"
                        anchors.left: parent.left
                        width: 15 * AppStyle.pixelScale
                        height: parent.height
                        source: "qrc:/OKIRO/images/shadows_gradients/d5d5d5.jpg"
                        opacity: 0.1
                        rotation: 180
                        visible: index !== 0 && index !== gpsModuleSettingsDialog.selectedTab
                    }
                    Image {
                        objectName: "rightShadow"
                        anchors.right: parent.right
                        width: 15 * AppStyle.pixelScale
                        height: parent.height
                        source: "qrc:/OKIRO/images/shadows_gradients/d5d5d5.jpg"
                        opacity: 0.1
                        visible: index === gpsModuleSettingsDialog.selectedTab - 1
                    }
                    ClickArea {
                        objectName: "tabArea"
                        anchors.fill: parent
                        onClicked: gpsModuleSettingsDialog.selectedTab = index
                    }
                }
            }
        }

        // ---- the lap-timer tab: the start line ----

        Item {
            id: lapTimerColumn
            objectName: "lapTimerColumn"
            x: 40 * AppStyle.pixelScale
            y: tabsRow.height
            width: 575 * AppStyle.pixelScale
            height: content.height - tabsRow.height
            visible: gpsModuleSettingsDialog.selectedTab === 0

            // Its frame ends where the reference lap's does.
            MyGroup {
                id: startLineGroup
                objectName: "startLineGroup"
                anchors.horizontalCenter: parent.horizontalCenter
                y: AppStyle.basicRowHeight / 4
                width: 0.95 * lapTimerColumn.width
                height: lapTimerColumn.height - AppStyle.basicRowHeight / 4 * 2
                title: "Линия старта"

                // Its title stands above its frame: the frame starts below
                // the room the title takes.
                // The track's name across the group, above the coordinates
                // and the actions: room for the longest name at a readable
                // size.
                Column {
                    id: trackNameBlock
                    objectName: "trackNameBlock"
                    width: startLineGroup.availableWidth
                    spacing: 4 * AppStyle.pixelScale

                    BasicLabel {
                        width: contentWidth
                        height: contentHeight
                        text: "название трека"
                    }
                    MyTextField {
                        id: startPointNameField
                        objectName: "startPointNameField"
                        width: parent.width
                        height: AppStyle.textInputHeight
                        maximumLength: Math.max(MyDefines.trackNameLength, gpsModuleSettingsDialog.loadedNameLength)
                        maximumBytes: OkiroKernel.StartLineNameBytes
                        fitsText: true
                        onTextChanged: gpsModuleSettingsDialog.nameEdited()
                    }
                }

                MyGroup {
                    id: coordGroup
                    objectName: "coordGroup"
                    y: trackNameRoom + coordTitleRoom
                    width: showOnMapBtn.width + 2 * coordGroup.leftPadding
                    height: startLineGroup.availableHeight - trackNameRoom - coordTitleRoom
                    title: "Координаты"

                    readonly property real coordTitleRoom: AppStyle.basicFontSize + 2 * AppStyle.pixelScale
                    readonly property real trackNameRoom: trackNameBlock.height + 10 * AppStyle.pixelScale

                    MyColumn {
                        objectName: "coordColumn"
                        anchors.fill: parent
                        maxSpacing: 20 * AppStyle.pixelScale
                        dynamicHeight: true

                        BasicLabel {
                            id: latLabel
                            width: contentWidth
                            height: contentHeight
                            text: "Lat(Широта)"
                        }
                        FloatTextField {
                            id: latFloatField
                            objectName: "latFloatField"
                            fieldLabel: latLabel.text
                            width: showOnMapBtn.width
                            height: AppStyle.textInputHeight
                            enabled: true
                            floatFrom: -90
                            floatTo: 90
                            floatDec: 7
                            onValidFloatEntered: gpsModuleSettingsDialog.coordinateEntered(latFloatField, "startPointLat")
                        }
                        BasicLabel {
                            id: lonLabel
                            width: contentWidth
                            height: contentHeight
                            text: "Lon(Долгота)"
                        }
                        FloatTextField {
                            id: lonFloatField
                            objectName: "lonFloatField"
                            fieldLabel: lonLabel.text
                            width: showOnMapBtn.width
                            height: AppStyle.textInputHeight
                            enabled: true
                            floatFrom: -180
                            floatTo: 180
                            floatDec: 7
                            onValidFloatEntered: gpsModuleSettingsDialog.coordinateEntered(lonFloatField, "startPointLon")
                        }
                        BasicLabel {
                            id: courseLabel
                            width: contentWidth
                            height: contentHeight
                            text: "Course(Курс)"
                        }
                        FloatTextField {
                            id: courseFloatField
                            objectName: "courseFloatField"
                            fieldLabel: courseLabel.text
                            width: showOnMapBtn.width
                            height: AppStyle.textInputHeight
                            enabled: true
                            floatFrom: 0
                            floatTo: 360
                            floatDec: 2
                            onValidFloatEntered: gpsModuleSettingsDialog.coordinateEntered(courseFloatField, "startPointCourse")
                        }
                        BasicButton {
                            id: showOnMapBtn
                            objectName: "showOnMapBtn"
                            text: "На карте"
                            color: "#2385b2"
                            // A click leaves the focus in the field being
                            // typed in, and with it the text the map is
                            // opened at; Tab still reaches the button.
                            focusPolicy: Qt.TabFocus
                            onClicked: gpsModuleSettingsDialog.showOnMap()
                        }
                    }
                }

                MyColumn {
                    objectName: "startLineActions"
                    x: coordGroup.width + startLineGroup.leftPadding
                    y: coordGroup.trackNameRoom
                    width: startLineGroup.availableWidth - coordGroup.width - startLineGroup.leftPadding
                    height: startLineGroup.availableHeight - coordGroup.trackNameRoom
                    maxSpacing: 20 * AppStyle.pixelScale
                    dynamicHeight: true

                    BasicButton {
                        id: uploadStartBtn
                        objectName: "uploadStartBtn"
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: "Загрузить"
                        color: "#2385b2"
                        icon.source: "qrc:/OKIRO/images/icons/cloud_upload_white.svg"
                        onClicked: gpsModuleSettingsDialog.warn(gpsModuleSettingsDialog.cloudText)
                    }
                    BasicButton {
                        objectName: "downloadStartBtn"
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: uploadStartBtn.width
                        text: "Скачать"
                        color: "#2385b2"
                        icon.source: "qrc:/OKIRO/images/icons/settings/cloud_white.svg"
                        onClicked: gpsModuleSettingsDialog.warn(gpsModuleSettingsDialog.cloudText)
                    }
                    BasicButton {
                        objectName: "shareStartBtn"
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: uploadStartBtn.width
                        text: "Экспорт"
                        color: "#2385b2"
                        icon.source: "qrc:/OKIRO/images/icons/export_white.svg"
                        onClicked: gpsModuleSettingsDialog.exportStartLine()
                    }
                    BasicButton {
                        objectName: "importStartBtn"
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: uploadStartBtn.width
                        text: "Импорт"
                        color: "#2385b2"
                        icon.source: "qrc:/OKIRO/images/icons/export_white.svg"
                        buttonIcon.rotation: 180
                        onClicked: showFileDialog(OkiroEnums.Device_oKiro7, OkiroEnums.StartLine_FileType, true, "")
                    }
                    BasicButton {
                        id: calibrateStartLineBtn
                        objectName: "calibrateStartLineBtn"
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: "Калибровать"
                        icon.source: "qrc:/OKIRO/images/icons/settings/gps_white.svg"
                        onClicked: gpsModuleSettingsDialog.calibrateStartLine()
                    }
                }
            }
        }

        // ---- the lap-timer tab: the reference lap ----

        Item {
            id: bestLapColumn
            objectName: "bestLapColumn"
            x: lapTimerColumn.x + lapTimerColumn.width
            y: tabsRow.height + AppStyle.basicRowHeight / 4
            width: content.width - x - 20 * AppStyle.pixelScale
            height: content.height - tabsRow.height
            visible: gpsModuleSettingsDialog.selectedTab === 0

            MyGroup {
                id: bestLapGroup
                objectName: "bestLapGroup"
                anchors.horizontalCenter: parent.horizontalCenter
                width: 0.95 * bestLapColumn.width
                height: bestLapColumn.height - AppStyle.basicRowHeight / 4 * 2
                title: "Лучший круг(хранится в oKiro)"

                // The summary and the take-over button below it; on a
                // screen too low for both (a phone held across) they scroll.
                // The button may reach past the summary's half, as far as
                // the buttons' column leaves room.
                Flickable {
                    id: refLapSummaryArea
                    objectName: "refLapSummaryArea"
                    width: Math.max(refLapInfoLbl.width, applyStartLineFromBestLampBtn.width)
                    height: bestLapGroup.availableHeight
                    contentWidth: width
                    contentHeight: applyStartLineFromBestLampBtn.visible
                                   ? applyStartLineFromBestLampBtn.y + applyStartLineFromBestLampBtn.height
                                   : refLapInfoLbl.height
                    interactive: contentHeight > height
                    boundsBehavior: Flickable.StopAtBounds
                    clip: true

                    // Shown by the page's functions only.
                    BasicLabel {
                        id: refLapInfoLbl
                        objectName: "refLapInfoLbl"
                        width: bestLapGroup.availableWidth / 2
                        height: contentHeight
                        visible: false
                        wrapMode: Text.WordWrap
                        lineHeightMode: Text.ProportionalHeight
                        lineHeight: 1.1
                        color: "#808080"
                        textFormat: Text.RichText
                        text: gpsModuleSettingsDialog.refLapSummary(gpsModuleSettingsDialog.refLapData)
                    }
                    BasicButton {
                        id: applyStartLineFromBestLampBtn
                        objectName: "applyStartLineFromBestLampBtn"
                        y: refLapInfoLbl.y + refLapInfoLbl.height + 5 * AppStyle.pixelScale
                        height: 1.3 * buttonLabel.contentHeight
                        text: "Применить\nлинию старта"
                        color: "#E24147"
                        visible: refLapInfoLbl.visible
                        enabled: gpsModuleSettingsDialog.refLapData["isStartPointValid"] !== true
                                 && gpsModuleSettingsDialog.refLapData["isLapExist"] === true
                        onClicked: gpsModuleSettingsDialog.applyStartLineFromRefLap()
                    }
                }

                MyColumn {
                    objectName: "refLapActions"
                    x: refLapInfoLbl.width
                    width: bestLapGroup.availableWidth - refLapInfoLbl.width
                    height: bestLapGroup.availableHeight
                    topPadding: 0
                    maxSpacing: 20 * AppStyle.pixelScale
                    dynamicHeight: true

                    BasicButton {
                        id: showRefLapBtn
                        objectName: "showRefLapBtn"
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: Math.max(uploadStartBtn.width, implicitWidth)
                        text: "Показать круг"
                        color: "#2385b2"
                        enabled: gpsModuleSettingsDialog.refLapData["isLapExist"] === true
                        onClicked: openDialog("qrc:/OKIRO/qml/dialogs/LapAnalysisDialog.qml", { referenceLapOnly: true })
                    }
                    BasicButton {
                        objectName: "uploaRefLapBtn"
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: "Загрузить"
                        color: "#2385b2"
                        icon.source: "qrc:/OKIRO/images/icons/cloud_upload_white.svg"
                        onClicked: gpsModuleSettingsDialog.warn(gpsModuleSettingsDialog.cloudText)
                    }
                    BasicButton {
                        objectName: "downloadRefLapBtn"
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: uploadStartBtn.width
                        text: "Скачать"
                        color: "#2385b2"
                        icon.source: "qrc:/OKIRO/images/icons/settings/cloud_white.svg"
                        onClicked: gpsModuleSettingsDialog.warn(gpsModuleSettingsDialog.cloudText)
                    }
                    BasicButton {
                        objectName: "shareRefLapBtn"
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: uploadStartBtn.width
                        text: "Экспорт"
                        color: "#2385b2"
                        icon.source: "qrc:/OKIRO/images/icons/export_white.svg"
                        enabled: gpsModuleSettingsDialog.refLapData["isLapExist"] === true
                        onClicked: showFileDialog(OkiroEnums.Device_oKiro7, OkiroEnums.RefLap_FileType, false, "")
                    }
                    BasicButton {
                        objectName: "importRefLapBtn"
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: uploadStartBtn.width
                        text: "Импорт"
                        color: "#2385b2"
                        icon.source: "qrc:/OKIRO/images/icons/export_white.svg"
                        buttonIcon.rotation: 180
                        onClicked: gpsModuleSettingsDialog.importRefLap()
                    }
                    BasicButton {
                        objectName: "getRefLapBtn"
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: uploadStartBtn.width
                        text: "Обновить"
                        color: "#2385b2"
                        enabled: gpsModuleSettingsDialog.isOnline
                        onClicked: gpsModuleSettingsDialog.refreshRefLap()
                    }
                    BasicButton {
                        objectName: "deleteRefLapBtn"
                        erases: true
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: "Удалить"
                        color: "#E24147"
                        icon.source: "qrc:/OKIRO/images/icons/delete.svg"
                        onClicked: gpsModuleSettingsDialog.deleteRefLap()
                    }
                }
            }
        }

        // ---- the G sensor tab ----

        Column {
            id: gSensorColumn
            objectName: "gSensorColumn"
            y: tabsRow.height
            width: content.width
            height: content.height - tabsRow.height
            topPadding: 10 * AppStyle.pixelScale
            spacing: 30 * AppStyle.pixelScale
            visible: gpsModuleSettingsDialog.selectedTab === 1

            Item {
                objectName: "accelerometerNote"
                anchors.horizontalCenter: parent.horizontalCenter
                width: 0.9 * gSensorColumn.width
                height: Math.max(35 * AppStyle.pixelScale, accelerometerNoteLbl.height)

                // One line, smaller where the row is too narrow for it, but
                // no smaller than the smallest readable text: past that it
                // wraps, and the switches move down.
                BasicLabel {
                    id: accelerometerNoteLbl
                    objectName: "accelerometerNoteLbl"
                    anchors.left: parent.left
                    anchors.bottom: parent.bottom
                    width: parent.width
                    height: contentHeight
                    font.pixelSize: 22 * AppStyle.pixelScale
                    fontSizeMode: Text.HorizontalFit
                    minimumPixelSize: AppStyle.smallestTextSize
                    wrapMode: Text.WordWrap
                    text: "Настройки акселерометра, Применяются в зависимости от расположения модуля на кузове авто"
                }
            }

            Row {
                id: axesRow
                objectName: "axesRow"
                anchors.horizontalCenter: parent.horizontalCenter
                width: 0.9 * gSensorColumn.width
                height: 50 * AppStyle.pixelScale
                spacing: (width - 3 * 350 * AppStyle.pixelScale) / 2

                CheckBoxRimu {
                    id: invertXCheckBox
                    objectName: "invertXCheckBox"
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Инвертировать ось X (Ускорение)"
                    enabled: gpsModuleSettingsDialog.inited
                    onCheckedChanged: gpsModuleSettingsDialog.writeConfigBit(invertXCheckBox, OkiroEnums.GpsModule_IsAccXInverted)
                }
                CheckBoxRimu {
                    id: invertYCheckBox
                    objectName: "invertYCheckBox"
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Инвертировать ось Y (Б. Перегрузка)"
                    enabled: gpsModuleSettingsDialog.inited
                    onCheckedChanged: gpsModuleSettingsDialog.writeConfigBit(invertYCheckBox, OkiroEnums.GpsModule_IsAccYInverted)
                }
                CheckBoxRimu {
                    id: swapXYCheckBox
                    objectName: "swapXYCheckBox"
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Сменить оси Y и X "
                    enabled: gpsModuleSettingsDialog.inited
                    onCheckedChanged: gpsModuleSettingsDialog.writeConfigBit(swapXYCheckBox, OkiroEnums.GpsModule_IsAccXYSwaped)
                }
            }

            Row {
                objectName: "calibrationRow"
                anchors.horizontalCenter: parent.horizontalCenter
                width: 0.9 * gSensorColumn.width
                height: 50 * AppStyle.pixelScale
                spacing: 50 * AppStyle.pixelScale
                leftPadding: (width - resetCalibrationBtn.width - calibrateBtn.width - spacing) / 2

                BasicButton {
                    id: calibrateBtn
                    objectName: "calibrateBtn"
                    text: "Калибровать акселерометр"
                    onClicked: gpsModuleSettingsDialog.calibrateAccelerometer()
                }
                BasicButton {
                    id: resetCalibrationBtn
                    objectName: "resetCalibrationBtn"
                    erases: true
                    readonly property var gps: DevSettings.dash.commonSettings.gpsAccelerationMeasureSettings
                    property bool isCalibrated: gps.accXCalibrationValue !== 0 || gps.accYCalibrationValue !== 0
                                                || gps.accZCalibrationValue !== 0
                    text: "Сбросить калибровку акселерометра"
                    color: "#E24147"
                    enabled: isCalibrated
                    onClicked: gpsModuleSettingsDialog.resetAccelerometerCalibration()
                }
            }
        }
    }
}
