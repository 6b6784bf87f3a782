import QtQuick 2.15
import QtQuick.Controls.Basic 2.15
import Qt.labs.platform 1.1 as Platform
import OKIRO 1.0
import "../utils/FileKinds.js" as FileKinds
import "lapAnalysis/LapTexts.js" as LapTexts

// One lap as pictures: its track on a map coloured by speed or by the time
// won or lost (MapLegend), its speed, the time it won or lost against
// another lap and one channel of the log over the distance, and the sectors
// of every lap of the log (SectorTable), under a title line that the page's
// picture carries too. Opened from the laps page on a lap of its search
// (`searchNumber` the kernel's count of that search, `openedLap` the lap's
// row), or from the GPS module page on the dash's reference lap alone
// (`referenceLapOnly`). A lap broken off shows its track and speed as
// driven, marked as not full, with no comparison and no sectors. A log the
// library of sessions knows is also compared with the personal best at its
// track and with a lap of another session there (SessionLapPicker). The model
// (LapAnalysisModel) computes; the page lays its panels out (files of their
// own in lapAnalysis/) and binds them to it.
//
// The cursor (the mouse over a plot, a click, Left and Right with a plot
// focused, Shift for bigger steps) moves over every plot at once and is
// marked on the map; the wheel, + and - zoom the distance of every plot,
// a drag moves the section shown, Home shows the whole lap. On phones a
// finger moves the cursor and two zoom; the plots lie one under another
// and the page scrolls.
BasicDialog {
    id: lapAnalysisDialog
    objectName: "lapAnalysisDialog"

    property int searchNumber: -1
    property int openedLap: -1
    property bool referenceLapOnly: false

    // What the read-out shows, for whoever looks at the page from outside.
    readonly property int lapIndex: analysisModel.lapIndex
    property alias comparisonIndex: analysisModel.comparisonIndex
    property alias channelIndex: analysisModel.channelIndex
    property alias sectorCount: analysisModel.sectorCount
    property alias cursorDistance: analysisModel.cursorDistance
    readonly property real cursorTimeMs: analysisModel.cursorTimeMs
    readonly property real comparisonTimeMs: analysisModel.comparisonTimeMs
    readonly property real deltaSeconds: analysisModel.deltaSeconds
    readonly property var sectorTimesMs: analysisModel.sectorTimesMs
    readonly property real idealLapMs: analysisModel.idealLapMs

    readonly property real scaled: AppStyle.pixelScale
    readonly property int textSize: AppStyle.readableSize(AppStyle.basicFontSize * 0.75)
    readonly property real gap: Math.round(12 * scaled)
    readonly property real lineHeight: Math.ceil(textSize * 1.5)
    readonly property string lapColor: "#2385b2"
    readonly property string comparisonColor: "#7a7a7a"
    readonly property string lossColor: "#E24147"
    readonly property string gainColor: "#3fbf5f"
    readonly property string textColor: "#1a1a1a"
    // The chooser's entries from the library: the personal best at the
    // track (and below it a lap of another session, then the entry that
    // asks for one).
    readonly property int trackBestLap: -3
    readonly property int pickSessionLap: -5

    isModal: true
    fullScreen: true
    dialogTitle.text: analysisModel.lapName === "" ? "Анализ круга" : "Анализ круга: " + analysisModel.lapName
    headerIcon: "qrc:/OKIRO/images/icons/lap_white.svg"

    // ---- texts ----

    function channelText(value) {
        if (!LapTexts.known(value))
            return "—"
        var text = Math.abs(value) >= 100 || value === Math.round(value) ? value.toFixed(0)
                                                                         : String(Number(value.toFixed(2)))
        return analysisModel.channelUnit === "" ? text : text + " " + analysisModel.channelUnit
    }
    function deltaColor(seconds) {
        return !LapTexts.known(seconds) || Math.abs(seconds) < 0.0005 ? textColor : seconds > 0 ? lossColor : gainColor
    }

    // ---- the cursor and the section ----

    // A step of the cursor: a hundredth of the section shown, a tenth with
    // Shift.
    function stepCursor(direction, big) {
        var section = analysisModel.windowEnd - analysisModel.windowStart
        analysisModel.moveCursor(direction * section / (big ? 10 : 100))
    }

    function plotKey(event) {
        switch (event.key) {
        case Qt.Key_Left:
            stepCursor(-1, (event.modifiers & Qt.ShiftModifier) !== 0)
            break
        case Qt.Key_Right:
            stepCursor(1, (event.modifiers & Qt.ShiftModifier) !== 0)
            break
        case Qt.Key_Plus:
        case Qt.Key_Equal:
            analysisModel.zoom(2, analysisModel.cursorDistance)
            break
        case Qt.Key_Minus:
        case Qt.Key_Underscore:
            analysisModel.zoom(0.5, analysisModel.cursorDistance)
            break
        case Qt.Key_Home:
            analysisModel.resetZoom()
            break
        default:
            return
        }
        event.accepted = true
    }

    // A chooser's rows, to fill its list at once: a row at a time tells its
    // box of every row.
    function comboRows(names) {
        return Array.from(names, function (name) { return { text: name } })
    }

    // ---- laps of other sessions ----

    // Once the chooser's list has gone: its closing hands the focus back to
    // the chooser, which would take it from the picker opened meanwhile.
    function openSessionLapPicker() {
        var list = comparisonCombo.popup
        if (list.visible) {
            var afterList = function () {
                list.closed.disconnect(afterList)
                Qt.callLater(openSessionLapPicker)
            }
            list.closed.connect(afterList)
            return
        }
        openDialog("qrc:/OKIRO/qml/dialogs/lapAnalysis/SessionLapPicker.qml", { analysis: analysisModel })
    }

    // ---- the picture ----

    function saveImage() {
        if (isMobile) {
            createDialog({
                dialogTitle: "Введите имя файла",
                dialogText: proposedName(),
                isCancelBtnVisible: true,
                isTextInput: true
            }, function (dialog) {
                var written = analysisModel.phoneImagePath(dialog.dialogText)
                replaceAfterQuestion(written, function () { writeImage(written) })
            })
            return
        }
        var proposed = FileKinds.proposedFile(imageDialog.folder, proposedName() + ".png")
        imageDialog.currentFile = proposed
        imageDialog.open()
        // Once more on the open dialog: the widget dialog that stands in
        // where the system has none empties its name field when it opens.
        imageDialog.currentFile = proposed
    }

    function proposedName() {
        return "Анализ " + analysisModel.lapName
    }

    function imageChosen() {
        var written = analysisModel.imagePath(String(imageDialog.files[0]))
        replaceAfterQuestion(written, function () { writeImage(written) })
    }

    // Draws the map and the plots and writes them at `path`; the message
    // shows the path as it is written.
    function writeImage(path) {
        var started = pictureArea.grabToImage(function (result) {
            var outcome = analysisModel.saveImage(result.image, path)
            infoDialog(outcome.message, [path])
        })
        if (!started)
            infoDialog("Не удалось сохранить изображение")
    }

    Component.onCompleted: {
        if (referenceLapOnly)
            analysisModel.openReferenceLap()
        else
            analysisModel.openLogLap(searchNumber, openedLap)
    }

    LapAnalysisModel {
        id: analysisModel
        objectName: "analysisModel"
        kernel: oKiroKernel
    }

    DesktopFileDialog {
        id: imageDialog
        objectName: "imageDialog"
        title: "Укажите куда сохранить файл"
        fileMode: Platform.FileDialog.SaveFile
        nameFilters: ["изображения PNG (*.png)"]
        defaultSuffix: "png"
        onChosen: lapAnalysisDialog.imageChosen()
    }

    // ---- parts ----

    // A plot with its title and legend (the lap, and the comparison lap
    // where it is drawn) above it and the cursor over it.
    component PlotBox: Item {
        id: box
        property alias plot: plot
        property alias kind: plot.kind
        property alias leftRoom: plot.leftRoom
        property string title: ""

        BasicLabel {
            id: boxTitle
            objectName: "plotTitle"
            width: Math.min(implicitWidth, box.width - legend.width - lapAnalysisDialog.gap)
            height: lapAnalysisDialog.lineHeight
            elide: Text.ElideRight
            font.pixelSize: lapAnalysisDialog.textSize
            color: lapAnalysisDialog.textColor
            textFormat: Text.PlainText
            text: box.title
        }
        Row {
            id: legend
            objectName: "plotLegend"
            anchors.right: parent.right
            height: lapAnalysisDialog.lineHeight
            spacing: lapAnalysisDialog.gap / 2
            readonly property real share: Math.max(0, (box.width - boxTitle.implicitWidth - lapAnalysisDialog.gap) / 2)

            LegendEntry {
                swatch: plot.kind === LapPlot.Delta ? lapAnalysisDialog.lossColor : lapAnalysisDialog.lapColor
                text: plot.kind === LapPlot.Delta ? "потеря" : analysisModel.lapName
                maxWidth: legend.share
            }
            LegendEntry {
                visible: plot.kind === LapPlot.Delta || analysisModel.hasComparison
                swatch: plot.kind === LapPlot.Delta ? lapAnalysisDialog.gainColor : lapAnalysisDialog.comparisonColor
                text: plot.kind === LapPlot.Delta ? "выигрыш" : analysisModel.comparisonName
                maxWidth: legend.share
            }
        }

        LapPlot {
            id: plot
            objectName: "plot"
            y: lapAnalysisDialog.lineHeight
            width: box.width
            height: box.height - y
            analysis: analysisModel
            fontFamily: cFontLoaderMediumItalic.name
            fontPixelSize: lapAnalysisDialog.textSize
            lapColor: lapAnalysisDialog.lapColor
            comparisonColor: lapAnalysisDialog.comparisonColor
            lossColor: lapAnalysisDialog.lossColor
            gainColor: lapAnalysisDialog.gainColor
            textColor: lapAnalysisDialog.textColor
            lineWidth: Math.max(1.5, 2.5 * lapAnalysisDialog.scaled)
            Keys.onPressed: function (event) { lapAnalysisDialog.plotKey(event) }

            Rectangle {
                objectName: "cursorLine"
                x: plot.cursorX - width / 2
                y: plot.plotTop
                width: Math.max(1, 2 * lapAnalysisDialog.scaled)
                height: plot.plotBottom - plot.plotTop
                color: lapAnalysisDialog.textColor
                visible: isFinite(plot.cursorX)
            }

            // The mouse: over the plot it moves the cursor, pressed it drags
            // the section, the wheel zooms. A finger moves the cursor; two
            // zoom and move the section.
            MouseArea {
                id: pointer
                objectName: "plotArea"
                anchors.fill: parent
                hoverEnabled: !isMobile
                property real pressX: 0
                property bool dragged: false
                // The mouse comes over the plot: the cursor is where it is.
                onEntered: {
                    if (!isMobile)
                        analysisModel.cursorDistance = plot.distanceAt(mouseX)
                }
                onPressed: function (mouse) {
                    plot.forceActiveFocus()
                    pressX = mouse.x
                    dragged = false
                    if (isMobile)
                        analysisModel.cursorDistance = plot.distanceAt(mouse.x)
                }
                onPositionChanged: function (mouse) {
                    if (isMobile || !pressed) {
                        if (!pinch.active)
                            analysisModel.cursorDistance = plot.distanceAt(mouse.x)
                        return
                    }
                    // A drag moves the section shown under the mouse.
                    if (Math.abs(mouse.x - pressX) > 3 * lapAnalysisDialog.scaled || dragged) {
                        dragged = true
                        analysisModel.pan(plot.distanceAt(pressX) - plot.distanceAt(mouse.x))
                        pressX = mouse.x
                    }
                }
                onClicked: function (mouse) {
                    if (!dragged)
                        analysisModel.cursorDistance = plot.distanceAt(mouse.x)
                }
                onWheel: function (wheel) {
                    if (wheel.angleDelta.y !== 0)
                        analysisModel.zoom(wheel.angleDelta.y > 0 ? 1.25 : 0.8, plot.distanceAt(wheel.x))
                }
            }
            PinchHandler {
                id: pinch
                objectName: "plotPinch"
                target: null
                enabled: isMobile
                property real lastScale: 1
                property real lastX: 0
                onActiveChanged: {
                    lastScale = 1
                    lastX = centroid.position.x
                }
                onActiveScaleChanged: {
                    if (!active)
                        return
                    var x = centroid.position.x
                    analysisModel.zoom(activeScale / lastScale, plot.distanceAt(x))
                    analysisModel.pan(plot.distanceAt(lastX) - plot.distanceAt(x))
                    lastScale = activeScale
                    lastX = x
                }
            }
        }
    }

    // A text of the read-out.
    component Cell: PageText {}

    // A label above a control of the controls' row.
    component Caption: PageText {
        color: "#555"
    }

    Rectangle {
        id: content
        objectName: "content"
        parent: lapAnalysisDialog.backgroundItem
        anchors.fill: parent
        color: "#F4F5F7"

        BasicLabel {
            id: problemLbl
            objectName: "problemLbl"
            anchors.centerIn: parent
            width: 0.8 * parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            color: lapAnalysisDialog.textColor
            textFormat: Text.PlainText
            visible: !analysisModel.ready
            text: analysisModel.problemText
        }

        Flickable {
            id: pageArea
            objectName: "pageArea"
            anchors.fill: parent
            visible: analysisModel.ready
            clip: true
            contentWidth: width
            contentHeight: pictureArea.y + pictureArea.height + lapAnalysisDialog.gap
            interactive: contentHeight > height + 1
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {
                objectName: "pageScrollBar"
                policy: pageArea.interactive ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
            }

            // ---- the controls ----

            Flow {
                id: controls
                objectName: "controls"
                x: lapAnalysisDialog.gap
                y: lapAnalysisDialog.gap / 2
                width: pageArea.width - 2 * lapAnalysisDialog.gap
                spacing: lapAnalysisDialog.gap * 1.5

                // A lap broken off has no time to compare or to share out.
                Column {
                    visible: analysisModel.isBrokenLap
                    Caption { text: " "; width: brokenLapLbl.width }
                    PageText {
                        id: brokenLapLbl
                        objectName: "brokenLapLbl"
                        height: AppStyle.comboHeight
                        color: lapAnalysisDialog.lossColor
                        text: "Круг не завершён"
                    }
                }
                Column {
                    visible: !analysisModel.isReferenceLap && !analysisModel.isBrokenLap
                    Caption { text: "Сравнить с"; width: comparisonCombo.width }
                    MyComboBox {
                        id: comparisonCombo
                        objectName: "comparisonCombo"
                        width: 300 * lapAnalysisDialog.scaled
                        model: ListModel { id: comparisonModel }
                        onActivated: function (index) {
                            var choice = analysisModel.comparisonChoices[index]
                            if (choice === lapAnalysisDialog.pickSessionLap) {
                                show()
                                lapAnalysisDialog.openSessionLapPicker()
                                return
                            }
                            analysisModel.comparisonIndex = choice
                        }
                        function show() {
                            currentIndex = analysisModel.comparisonChoices.indexOf(analysisModel.comparisonIndex)
                        }
                    }
                }
                Column {
                    visible: analysisModel.channelNames.length > 0
                    Caption { text: "Канал"; width: channelCombo.width }
                    MyComboBox {
                        id: channelCombo
                        objectName: "channelCombo"
                        width: 330 * lapAnalysisDialog.scaled
                        model: ListModel { id: channelModel }
                        onActivated: function (index) { analysisModel.channelIndex = index }
                    }
                }
                Column {
                    visible: !analysisModel.isBrokenLap
                    Caption { text: "Секторы"; width: sectorSpin.width }
                    MySpinBox {
                        id: sectorSpin
                        objectName: "sectorSpin"
                        height: AppStyle.comboHeight
                        width: 3.8 * height
                        minimumValue: 2
                        maximumValue: 10
                        spinStepSize: 1
                        value: 3
                        onValueChanged: analysisModel.sectorCount = value
                    }
                }
                Column {
                    Caption { text: " "; width: saveImageBtn.width }
                    BasicButton {
                        id: saveImageBtn
                        objectName: "saveImageBtn"
                        height: AppStyle.comboHeight
                        fontSize: AppStyle.basicFontSize
                        text: "Сохранить изображение"
                        color: "#2385b2"
                        onClicked: lapAnalysisDialog.saveImage()
                    }
                }
            }

            // ---- the map, the read-out, the plots and the sectors: what
            // the picture holds ----

            Rectangle {
                id: pictureArea
                objectName: "pictureArea"
                x: lapAnalysisDialog.gap
                y: controls.y + controls.height + lapAnalysisDialog.gap
                width: pageArea.width - 2 * lapAnalysisDialog.gap
                color: content.color
                // On the desktop the page's height, unless that is too low
                // for the plots or the map to be read: then the page
                // scrolls. On a phone one part under another. The title
                // above them all.
                readonly property real leftWidth: isMobile ? width : Math.round(0.34 * width)
                readonly property real rightX: isMobile ? 0 : leftWidth + lapAnalysisDialog.gap
                readonly property real rightWidth: isMobile ? width : width - rightX
                readonly property real bodyTop: pictureTitle.height + lapAnalysisDialog.gap / 2
                readonly property real smallestPlot: 5 * lapAnalysisDialog.lineHeight
                readonly property real smallestMap: 6 * lapAnalysisDialog.lineHeight
                readonly property bool hasDelta: analysisModel.hasComparison
                readonly property bool hasChannel: analysisModel.channelIndex >= 0
                readonly property bool hasSectors: sectorTable.hasRows
                readonly property real tableHeight: hasSectors ? sectorTable.height : 0
                readonly property real plotCount: 1 + (hasDelta ? 1 : 0) + (hasChannel ? 1 : 0)
                // The plots' figures take the room of the widest: their
                // distances line up.
                readonly property real labelRoom: Math.max(speedBox.plot.labelRoom,
                                                           hasDelta ? deltaBox.plot.labelRoom : 0,
                                                           hasChannel ? channelBox.plot.labelRoom : 0)
                readonly property real desktopHeight: Math.max(pageArea.height - y - lapAnalysisDialog.gap,
                                                               bodyTop + plotCount * (smallestPlot + lapAnalysisDialog.gap) + tableHeight,
                                                               bodyTop + smallestMap + mapLegend.height + readout.height
                                                               + 2 * lapAnalysisDialog.gap)
                readonly property real plotHeight: isMobile
                                                   ? Math.round(0.45 * pageArea.height)
                                                   : (desktopHeight - bodyTop - tableHeight - plotCount * lapAnalysisDialog.gap) / plotCount
                // The bottom of the last plot.
                readonly property real plotsEnd: hasChannel ? channelBox.y + channelBox.height
                                                            : hasDelta ? deltaBox.y + deltaBox.height : speedBox.y + speedBox.height
                height: !isMobile ? desktopHeight : hasSectors ? sectorTable.y + sectorTable.height : plotsEnd

                // The picture's title: the log, the lap, the lap it is
                // compared with and their times, the log's date. Names as
                // the log and the files spell them.
                PageText {
                    id: pictureTitle
                    objectName: "pictureTitle"
                    width: pictureArea.width
                    height: Math.max(lineHeight, contentHeight)
                    wrapMode: Text.WordWrap
                    elide: Text.ElideNone
                    font.capitalization: Font.MixedCase
                    text: LapTexts.pictureTitle({
                        logName: analysisModel.logName,
                        lapName: analysisModel.lapName,
                        lapMs: analysisModel.lapTimeMs,
                        broken: analysisModel.isBrokenLap,
                        comparisonName: analysisModel.hasComparison ? analysisModel.comparisonShortName : "",
                        comparisonLog: analysisModel.hasComparison ? analysisModel.comparisonLogName : "",
                        comparisonMs: analysisModel.comparisonLapTimeMs,
                        date: analysisModel.logDateText
                    })
                }

                LapMap {
                    id: map
                    objectName: "map"
                    y: pictureArea.bodyTop
                    width: pictureArea.leftWidth
                    // As high as the path needs, within the room the
                    // legend and the read-out leave.
                    readonly property real room: isMobile ? 0.6 * pageArea.height
                                                          : pictureArea.desktopHeight - y - mapLegend.height
                                                            - readout.height - 2 * lapAnalysisDialog.gap
                    height: Math.max(pictureArea.smallestMap, Math.min(room, width * pathAspect + 2 * margin))
                    analysis: analysisModel
                    comparisonColor: lapAnalysisDialog.comparisonColor
                    markColor: lapAnalysisDialog.textColor
                    lineWidth: Math.max(2, 4 * lapAnalysisDialog.scaled)

                    Rectangle {
                        objectName: "mapCursor"
                        width: Math.max(6, 16 * lapAnalysisDialog.scaled)
                        height: width
                        radius: width / 2
                        x: map.cursorPoint.x - width / 2
                        y: map.cursorPoint.y - height / 2
                        color: "white"
                        border.color: lapAnalysisDialog.textColor
                        border.width: Math.max(1.5, width / 5)
                        visible: map.hasPath
                    }
                }

                MapLegend {
                    id: mapLegend
                    y: map.y + map.height
                    width: pictureArea.leftWidth
                    analysis: analysisModel
                    map: map
                    comparisonColor: lapAnalysisDialog.comparisonColor
                }

                // The read-out at the cursor: the lap and the comparison lap.
                Grid {
                    id: readout
                    objectName: "readout"
                    y: mapLegend.y + mapLegend.height + lapAnalysisDialog.gap
                    width: pictureArea.leftWidth
                    columns: 3
                    readonly property real nameWidth: Math.round(0.4 * width)
                    readonly property real valueWidth: Math.floor((width - nameWidth) / 2)

                    Cell { width: readout.nameWidth; text: "" }
                    Cell { objectName: "readoutLapName"; width: readout.valueWidth; text: analysisModel.lapName; color: lapAnalysisDialog.lapColor }
                    Cell {
                        objectName: "readoutComparisonName"
                        width: readout.valueWidth
                        text: analysisModel.hasComparison ? analysisModel.comparisonShortName : ""
                        color: lapAnalysisDialog.comparisonColor
                    }

                    Cell { width: readout.nameWidth; text: "Время круга" }
                    Cell { objectName: "readoutLapTime"; width: readout.valueWidth; text: LapTexts.lapTime(analysisModel.lapTimeMs) }
                    Cell {
                        objectName: "readoutComparisonLapTime"
                        width: readout.valueWidth
                        text: analysisModel.hasComparison ? LapTexts.lapTime(analysisModel.comparisonLapTimeMs) : ""
                    }

                    Cell { width: readout.nameWidth; text: "Идеальный круг"; visible: sectorTable.hasBests }
                    Cell {
                        objectName: "readoutIdealLap"
                        width: readout.valueWidth
                        visible: sectorTable.hasBests
                        text: LapTexts.lapTime(analysisModel.idealLapMs)
                    }
                    Cell { width: readout.valueWidth; text: ""; visible: sectorTable.hasBests }

                    Cell { width: readout.nameWidth; text: "Дистанция" }
                    Cell { objectName: "readoutDistance"; width: readout.valueWidth; text: Math.round(analysisModel.cursorDistance) + " м" }
                    Cell { width: readout.valueWidth; text: "" }

                    Cell { width: readout.nameWidth; text: "Время" }
                    Cell { objectName: "readoutTime"; width: readout.valueWidth; text: LapTexts.lapTime(analysisModel.cursorTimeMs) }
                    Cell {
                        objectName: "readoutComparisonTime"
                        width: readout.valueWidth
                        text: analysisModel.hasComparison ? LapTexts.lapTime(analysisModel.comparisonTimeMs) : ""
                    }

                    Cell { width: readout.nameWidth; text: "Скорость" }
                    Cell { objectName: "readoutSpeed"; width: readout.valueWidth; text: LapTexts.speedText(analysisModel.cursorSpeed) }
                    Cell {
                        objectName: "readoutComparisonSpeed"
                        width: readout.valueWidth
                        text: analysisModel.hasComparison ? LapTexts.speedText(analysisModel.comparisonSpeed) : ""
                    }

                    Cell { width: readout.nameWidth; text: analysisModel.hasComparison ? "Разница" : ""; visible: analysisModel.hasComparison }
                    Cell {
                        objectName: "readoutDelta"
                        width: readout.valueWidth
                        visible: analysisModel.hasComparison
                        text: LapTexts.signedSeconds(analysisModel.deltaSeconds)
                        color: lapAnalysisDialog.deltaColor(analysisModel.deltaSeconds)
                    }
                    Cell { width: readout.valueWidth; text: ""; visible: analysisModel.hasComparison }

                    Cell { width: readout.nameWidth; text: analysisModel.channelName; visible: analysisModel.channelIndex >= 0 }
                    Cell {
                        objectName: "readoutChannel"
                        width: readout.valueWidth
                        visible: analysisModel.channelIndex >= 0
                        text: lapAnalysisDialog.channelText(analysisModel.cursorChannelValue)
                    }
                    Cell {
                        objectName: "readoutComparisonChannel"
                        width: readout.valueWidth
                        visible: analysisModel.channelIndex >= 0
                        text: analysisModel.comparisonHasChannel ? lapAnalysisDialog.channelText(analysisModel.comparisonChannelValue) : ""
                    }
                }

                PlotBox {
                    id: speedBox
                    objectName: "speedBox"
                    leftRoom: pictureArea.labelRoom
                    x: pictureArea.rightX
                    y: isMobile ? readout.y + readout.height + lapAnalysisDialog.gap : pictureArea.bodyTop
                    width: pictureArea.rightWidth
                    height: pictureArea.plotHeight
                    kind: LapPlot.Speed
                    title: "Скорость, км/ч"
                }
                PlotBox {
                    id: deltaBox
                    objectName: "deltaBox"
                    leftRoom: pictureArea.labelRoom
                    x: pictureArea.rightX
                    y: speedBox.y + speedBox.height + lapAnalysisDialog.gap
                    width: pictureArea.rightWidth
                    height: pictureArea.hasDelta ? pictureArea.plotHeight : 0
                    visible: pictureArea.hasDelta
                    kind: LapPlot.Delta
                    title: "Разница времени, с"
                }
                PlotBox {
                    id: channelBox
                    objectName: "channelBox"
                    leftRoom: pictureArea.labelRoom
                    x: pictureArea.rightX
                    y: (pictureArea.hasDelta ? deltaBox.y + deltaBox.height : speedBox.y + speedBox.height)
                       + lapAnalysisDialog.gap
                    width: pictureArea.rightWidth
                    height: pictureArea.hasChannel ? pictureArea.plotHeight : 0
                    visible: pictureArea.hasChannel
                    kind: LapPlot.Channel
                    title: analysisModel.channelUnit === "" ? analysisModel.channelName
                                                       : analysisModel.channelName + ", " + analysisModel.channelUnit
                }

                SectorTable {
                    id: sectorTable
                    x: pictureArea.rightX
                    y: isMobile ? pictureArea.plotsEnd + lapAnalysisDialog.gap : pictureArea.desktopHeight - height
                    width: pictureArea.rightWidth
                    visible: hasRows
                    analysis: analysisModel
                    shownRows: isMobile ? 8 : 4
                    cacheBuffer: lapAnalysisDialog.firstFrameCacheBuffer(4 * lapAnalysisDialog.lineHeight)
                    lapColor: lapAnalysisDialog.lapColor
                    comparisonColor: lapAnalysisDialog.comparisonColor
                }
            }
        }
    }

    // The lists of the two choosers, filled when the lap is opened; each
    // box shows the model's choice, also one written from outside.
    Connections {
        target: analysisModel
        function onLapChanged() {
            channelModel.clear()
            channelModel.append(lapAnalysisDialog.comboRows(analysisModel.channelNames))
            channelCombo.enabled = channelModel.count > 0
            sectorSpin.enabled = analysisModel.ready && !analysisModel.isBrokenLap
            channelCombo.currentIndex = analysisModel.channelIndex
        }
        // The comparisons offered: with the lap, and a lap of another
        // session once one is picked.
        function onChoicesChanged() {
            comparisonModel.clear()
            comparisonModel.append(lapAnalysisDialog.comboRows(analysisModel.comparisonNames))
            comparisonCombo.enabled = comparisonModel.count > 1
            comparisonCombo.show()
        }
        function onComparisonFailed(text) { infoDialog(text) }
        function onComparisonChanged() { comparisonCombo.show() }
        function onChannelChanged() { channelCombo.currentIndex = analysisModel.channelIndex }
        function onSectorsChanged() { sectorSpin.value = analysisModel.sectorCount }
    }
}
