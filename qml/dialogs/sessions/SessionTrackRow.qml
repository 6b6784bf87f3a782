import QtQuick 2.15
import QtQuick.Controls.Basic 2.15
import OKIRO 1.0
import "SessionsText.js" as SessionsText

// A track of the sessions page: its name, its number of sessions, its
// personal best (time and date) and its ideal lap over all its sessions.
// A click, Space or Return makes it the page's current track.
Button {
    id: trackRow

    // { name, sessionCount, bestLapMs, bestLapDateText, bestLapLog, idealLapMs }
    property var track: ({})
    property bool isCurrent: false
    readonly property int lineSize: AppStyle.readableSize(AppStyle.basicFontSize * 0.8)

    padding: 0
    topInset: 0
    bottomInset: 0
    leftInset: 0
    rightInset: 0
    contentItem: Item {}

    background: Rectangle {
        objectName: "trackBackground"
        border.width: 1
        border.color: "lightGray"
        color: trackRow.pressed ? "white" : trackRow.isCurrent ? "#d1ecff" : "#F4F5F7"

        Column {
            x: 0.04 * trackRow.width
            width: 0.92 * trackRow.width
            anchors.verticalCenter: parent.verticalCenter

            Item {
                width: parent.width
                height: trackName.height

                // The name the user gave, or the start line's: as it is spelled.
                Text {
                    id: trackName
                    objectName: "trackName"
                    width: parent.width - sessionCount.width - 0.04 * trackRow.width
                    elide: Text.ElideRight
                    textFormat: Text.PlainText
                    color: "#1a1a1a"
                    font.family: cFontLoaderMediumItalic.name
                    font.pixelSize: AppStyle.readableSize(AppStyle.basicFontSize)
                    text: String(trackRow.track.name)
                }
                BasicLabel {
                    id: sessionCount
                    objectName: "sessionCount"
                    anchors.right: parent.right
                    anchors.baseline: trackName.baseline
                    color: "#555"
                    textFormat: Text.PlainText
                    font.pixelSize: trackRow.lineSize
                    text: SessionsText.sessionsText(trackRow.track.sessionCount)
                }
            }
            BasicLabel {
                objectName: "trackBest"
                width: parent.width
                elide: Text.ElideRight
                textFormat: Text.PlainText
                font.pixelSize: trackRow.lineSize
                color: "#1a1a1a"
                text: "Лучший круг " + SessionsText.lapText(trackRow.track.bestLapMs)
                      + (trackRow.track.bestLapDateText ? "  " + trackRow.track.bestLapDateText : "")
            }
            BasicLabel {
                objectName: "trackIdeal"
                width: parent.width
                elide: Text.ElideRight
                textFormat: Text.PlainText
                font.pixelSize: trackRow.lineSize
                color: "#555"
                text: "Идеальный круг " + SessionsText.lapText(trackRow.track.idealLapMs)
            }
        }
    }
}
