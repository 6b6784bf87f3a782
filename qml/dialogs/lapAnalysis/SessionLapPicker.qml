import QtQuick 2.15
import OKIRO 1.0
import "LapTexts.js" as LapTexts

// The pick of a lap of another session at the lap's track, for the lap
// analysis to compare with: the track's other sessions from the library
// (newest first), then the chosen session's laps with a time. A row is
// chosen by a click, Space or Return; Tab walks the rows, Escape closes the
// picker and the focus goes back to the chooser that opened it. A lap that
// cannot be read leaves the picker open under the model's message.
BasicSimpleDialog {
    id: picker
    objectName: "sessionLapPicker"

    // The page's LapAnalysisModel.
    property var analysis: null

    // The sessions offered, and the one whose laps are listed ("" for none).
    property var sessions: []
    property string chosenLog: ""
    property var laps: []
    readonly property bool listsLaps: chosenLog !== ""
    readonly property var rows: listsLaps ? laps : sessions

    readonly property real scaled: AppStyle.pixelScale
    readonly property int textSize: AppStyle.readableSize(AppStyle.basicFontSize * 0.75)
    readonly property real rowHeight: Math.ceil(textSize * 2.2)
    readonly property real gap: Math.round(12 * scaled)

    function library() {
        return oKiroKernel.sessions
    }

    function sessionText(session) {
        return session.dateText + "   " + session.logFile + "   " + LapTexts.lapTime(session.bestLapMs)
    }
    function lapText(lap) {
        return "Круг " + lap.number + "   " + LapTexts.lapTime(lap.ms)
    }

    function choose(row) {
        if (!listsLaps) {
            showLapsOf(row.logFile)
            return
        }
        if (analysis.compareWithSessionLap(chosenLog, row.number))
            hideThisDialog()
    }

    function showLapsOf(logFile) {
        laps = library().sessionLaps(logFile).filter(function (lap) { return lap.valid && lap.ms > 0 })
        chosenLog = logFile
        focusFirstRow()
    }

    function showSessions() {
        var shown = chosenLog
        chosenLog = ""
        laps = []
        Qt.callLater(function () {
            for (var i = 0; i < rowRepeater.count; ++i) {
                if (sessions[i].logFile === shown)
                    rowRepeater.itemAt(i).forceActiveFocus(Qt.TabFocusReason)
            }
        })
    }

    function focusFirstRow() {
        Qt.callLater(function () {
            if (rowRepeater.count > 0)
                rowRepeater.itemAt(0).forceActiveFocus(Qt.TabFocusReason)
            else if (backButton.visible)
                backButton.forceActiveFocus(Qt.TabFocusReason)
        })
    }

    Component.onCompleted: {
        var own = analysis ? analysis.logName : ""
        sessions = library().sessionsOfTrackOf(own).filter(function (session) {
            return session.logFile !== own && session.bestLapMs > 0
        })
        // The keyboard starts on the first row.
        focusFirstRow()
    }

    Rectangle {
        id: panel
        objectName: "sessionLapPanel"
        width: Math.min(picker.width - 2 * picker.gap, 720 * picker.scaled)
        height: Math.min(picker.height - 2 * picker.gap,
                         header.height + Math.max(1, picker.rows.length) * picker.rowHeight + 3 * picker.gap)
        anchors.centerIn: parent
        color: "white"
        radius: picker.gap / 2

        // Its clicks are its own: only the backdrop closes the picker.
        MouseArea { anchors.fill: parent }

        Item {
            id: header
            x: picker.gap
            y: picker.gap
            width: panel.width - 2 * picker.gap
            height: Math.max(title.height, backButton.height)

            BasicButton {
                id: backButton
                objectName: "sessionLapBack"
                visible: picker.listsLaps
                height: Math.ceil(picker.textSize * 2)
                fontSize: picker.textSize
                text: "Заезды"
                activeFocusOnTab: true
                onClicked: picker.showSessions()
                Keys.onReturnPressed: picker.showSessions()
                Keys.onEnterPressed: picker.showSessions()
            }
            PageText {
                id: title
                objectName: "sessionLapTitle"
                x: backButton.visible ? backButton.width + picker.gap : 0
                width: header.width - x - 100 * scaleX
                anchors.verticalCenter: parent.verticalCenter
                font.bold: true
                // Log names as spelled.
                font.capitalization: Font.MixedCase
                text: picker.listsLaps ? "Круги заезда " + picker.chosenLog
                                       : picker.sessions.length > 0 ? "Заезды на этой трассе"
                                                                    : "Других заездов на этой трассе нет"
            }
        }

        MyFlickable {
            id: rowArea
            objectName: "sessionLapRows"
            x: picker.gap
            y: header.y + header.height + picker.gap
            width: header.width
            height: panel.height - y - picker.gap
            clip: true
            contentHeight: rowColumn.height
            boundsBehavior: Flickable.StopAtBounds
            scrollbar.visible: contentHeight > height

            Column {
                id: rowColumn
                width: rowArea.width

                Repeater {
                    id: rowRepeater
                    model: picker.rows

                    Item {
                        id: row
                        objectName: "sessionLapRow"
                        readonly property var entry: modelData
                        width: rowColumn.width
                        height: picker.rowHeight
                        activeFocusOnTab: true
                        onActiveFocusChanged: {
                            if (activeFocus)
                                rowArea.scroll_to_item_vert(row, 0)
                        }
                        Keys.onSpacePressed: picker.choose(entry)
                        Keys.onReturnPressed: picker.choose(entry)
                        Keys.onEnterPressed: picker.choose(entry)

                        Rectangle {
                            anchors.fill: parent
                            anchors.bottomMargin: 1
                            color: rowMouse.pressed ? "#dde9f0" : index % 2 ? "#f4f4f4" : "white"
                        }
                        MouseArea {
                            id: rowMouse
                            anchors.fill: parent
                            onClicked: picker.choose(row.entry)
                        }
                        PageText {
                            objectName: "sessionLapRowText"
                            x: picker.gap / 2
                            width: row.width - picker.gap
                            anchors.verticalCenter: parent.verticalCenter
                            font.capitalization: Font.MixedCase
                            text: picker.listsLaps ? picker.lapText(row.entry) : picker.sessionText(row.entry)
                        }
                    }
                }
            }
        }
    }
}
