import QtQuick 2.15
import OKIRO 1.0
import "../myComponents/ListRows.js" as ListRows

// One row of a CAN settings list: a light bar as wide as the list, its
// controls side by side after the row's title, its description after them
// and the configure button at the right edge. Controls declared in a row
// follow the title, `spacing` apart, the title `firstX` from the left edge.
// The description (`descriptionText`, a grey styled text that wraps, shown
// while it has a text and `descriptionShown` holds) takes the room left
// between the controls and the button, whatever the window's size. It is
// made the first time it shows, and kept: a page that gives its rows no
// description, or rows that never show theirs, make none. A dimmed row
// fades out while the settings panel covers the others: to `dimmedOpacity`
// (0) over `dimDuration` ms (250; 0 at once).
Rectangle {
    id: canListRow
    objectName: "canListRow"

    property int rowIndex: 0
    property string title: ""
    property real firstX: 0
    property real spacing: 0
    property bool dimmed: false
    property real dimmedOpacity: 0
    property int dimDuration: 250

    property string descriptionText: ""
    property bool descriptionShown: true
    property real descriptionPixelSize: AppStyle.basicFontSize
    readonly property bool descriptionWanted: descriptionShown && descriptionText !== ""

    default property alias controls: controlsRow.data
    property alias controlsRow: controlsRow
    property alias configBtn: configBtn

    signal configClicked()

    onDescriptionWantedChanged: {
        if (descriptionWanted)
            descriptionLoader.active = true
    }
    Component.onCompleted: {
        if (descriptionWanted)
            descriptionLoader.active = true
    }

    width: ListView.view ? ListView.view.width : 0
    height: AppStyle.basicRowHeight
    color: "#F4F5F7"
    border.width: 1
    border.color: "lightGray"
    opacity: dimmed ? dimmedOpacity : 1
    Behavior on opacity {
        enabled: canListRow.dimDuration > 0
        NumberAnimation { duration: canListRow.dimDuration }
    }

    Row {
        id: controlsRow
        objectName: "controlsRow"
        x: canListRow.firstX
        height: canListRow.height
        spacing: canListRow.spacing

        BasicLabel {
            id: titleLabel
            objectName: "title"
            // The room of the list's longest number: the controls after
            // the title stand alike in every row.
            width: ListRows.numberedTitleWidth(titleMetrics, canListRow.title,
                                               canListRow.ListView.view ? canListRow.ListView.view.count : 0)
            height: parent.height
            textFormat: Text.PlainText
            color: "#1a1a1a"
            text: canListRow.title

            FontMetrics {
                id: titleMetrics
                font: titleLabel.font
            }
        }
    }

    // Beside the controls rather than among them: its width is taken from
    // where they end, which a width of its own would move (a row of
    // controls skips an item of no width, and the description would keep
    // the place it had before the window shrank).
    Loader {
        id: descriptionLoader
        anchors.left: controlsRow.right
        anchors.leftMargin: canListRow.spacing
        width: Math.max(0, configBtn.x - canListRow.spacing - x)
        height: canListRow.height
        visible: canListRow.descriptionWanted
        active: false
        sourceComponent: BasicLabel {
            objectName: "descriptionLabel"
            text: canListRow.descriptionText
            textFormat: Text.StyledText
            wrapMode: Text.Wrap
            color: "#909090"
            font.capitalization: Font.MixedCase
            font.pixelSize: canListRow.descriptionPixelSize
        }
    }

    BasicButton {
        id: configBtn
        objectName: "configBtn"
        anchors.right: parent.right
        anchors.rightMargin: height
        anchors.verticalCenter: parent.verticalCenter
        height: AppStyle.comboHeight
        width: 1.4 * height
        color: "#2385b2"
        icon.source: "qrc:/OKIRO/images/icons/settings/custom_white.svg"
        onClicked: canListRow.configClicked()
    }
}
