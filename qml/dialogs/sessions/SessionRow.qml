import QtQuick 2.15
import QtQuick.Controls.Basic 2.15
import OKIRO 1.0
import "SessionsText.js" as SessionsText

// A session of the current track: its date and time, its number of laps,
// its best lap and its ideal lap, or the reason its log could not be read.
// The session that holds the track's personal best is green. A click, Space
// or Return opens its laps page.
Button {
    id: sessionRow

    // { logFile, dateText, lapCount, bestLapMs, idealLapMs, problem, present }
    property var session: ({})
    property bool holdsPersonalBest: false
    readonly property int lineSize: AppStyle.readableSize(AppStyle.basicFontSize * 0.8)
    readonly property bool unreadable: String(session.problem || "") !== ""

    padding: 0
    topInset: 0
    bottomInset: 0
    leftInset: 0
    rightInset: 0
    contentItem: Item {}

    background: Rectangle {
        objectName: "sessionBackground"
        border.width: 1
        border.color: "lightGray"
        color: sessionRow.pressed ? "white" : sessionRow.unreadable ? "#d7d8db"
                                            : sessionRow.holdsPersonalBest ? "#d1f0d1" : "#F4F5F7"

        Column {
            x: 0.03 * sessionRow.width
            width: 0.94 * sessionRow.width
            anchors.verticalCenter: parent.verticalCenter

            Item {
                width: parent.width
                height: sessionDate.height

                BasicLabel {
                    id: sessionDate
                    objectName: "sessionDate"
                    width: parent.width - lapCount.width - 0.03 * sessionRow.width
                    elide: Text.ElideRight
                    textFormat: Text.PlainText
                    color: "#1a1a1a"
                    font.pixelSize: AppStyle.readableSize(AppStyle.basicFontSize)
                    text: String(sessionRow.session.dateText)
                }
                BasicLabel {
                    id: lapCount
                    objectName: "lapCount"
                    anchors.right: parent.right
                    anchors.baseline: sessionDate.baseline
                    textFormat: Text.PlainText
                    color: "#555"
                    font.pixelSize: sessionRow.lineSize
                    visible: !sessionRow.unreadable
                    text: "Кругов: " + sessionRow.session.lapCount
                }
            }
            BasicLabel {
                objectName: "sessionLaps"
                width: parent.width
                elide: Text.ElideRight
                textFormat: Text.PlainText
                font.pixelSize: sessionRow.lineSize
                visible: !sessionRow.unreadable
                color: "#1a1a1a"
                text: "Лучший " + SessionsText.lapText(sessionRow.session.bestLapMs) + "   идеальный "
                      + SessionsText.lapText(sessionRow.session.idealLapMs)
            }
            // The reader's own words: as they are spelled.
            Text {
                objectName: "sessionProblem"
                width: parent.width
                elide: Text.ElideRight
                textFormat: Text.PlainText
                font.family: cFontLoaderMediumItalic.name
                font.pixelSize: sessionRow.lineSize
                visible: sessionRow.unreadable
                color: "#c60000"
                text: "Лог не прочитан: " + String(sessionRow.session.problem || "")
            }
        }
    }
}
