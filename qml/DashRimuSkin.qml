import QtQuick 2.15
import QtQuick.Controls.Basic 2.15
import OKIRO 1.0

// The dash-screen preview: one view of the dash's current screen mode,
// replaced by a new one at every mode change the kernel reports (also for
// the mode already shown, so that it fills itself again), with the buttons
// that add or remove cells of the mode and the status labels along the
// bottom edge. The views and every part of them reach `currMode`,
// `thisSkinNum` and the window's names by name through this item.
//
// The buttons and labels follow the window's scale; the views scale
// themselves to this item's width.
StackView {
    id: dashRimuSkinStack
    objectName: "dashRimuSkinStack"

    anchors.fill: parent

    // Mode of the view shown: 0 main, 1 round, 2 table, 3 peaks,
    // 4 acceleration; any other index the dash reports is kept as it is.
    property int currMode: 0
    property int currModeCellsCountIndex: currMode + OkiroEnums.Mode_0_CellsCount
    // Skin whose cell positions the views read: the kernel's current skin,
    // the one whose positions the sensor picker writes.
    readonly property int thisSkinNum: oKiroKernel.curSkinNum

    // The screen modes' documents, loaded when a mode is first shown rather
    // than all five before the first one can show.
    readonly property var modeViews: [
        "qrc:/OKIRO/qml/skins/DashRimuMain.qml",
        "qrc:/OKIRO/qml/skins/DashRimuRound.qml",
        "qrc:/OKIRO/qml/skins/DashRimuTable.qml",
        "qrc:/OKIRO/qml/skins/DashRimuPeaks.qml",
        "qrc:/OKIRO/qml/skins/DashRimuRazgon.qml"
    ]

    // What the names and values of the bottom row's cells keep clear of, in
    // this item's coordinates (a mode view fills it): the discs of the count
    // buttons shown, with a fifth of a disc to spare, so that a figure beside
    // the minus disc does not read as negative; and the status labels shown.
    // The buttons and labels follow the window's scale, the cells the skin's,
    // and the figures of the program's font are wider than the dash's.
    readonly property var figureKeepOut: {
        var sides = countButtons.filter(function (button) {
            return button.visible
        }).map(function (button) {
            var disc = button.discArea
            var spare = disc.width / 5
            return Qt.rect(disc.x - spare, disc.y, disc.width + 2 * spare, disc.height)
        })
        var floors = [clientVerLabel, serialNumLbl, wifiNameLabel].filter(function (label) {
            return label.visible
        }).map(function (label) {
            var spare = label.height / 4
            return Qt.rect(label.x - spare, label.y - spare, label.width + 2 * spare, label.height + spare)
        })
        return { sides: sides, floors: floors }
    }
    readonly property var gridCounts: [6, 8, 12, 15]

    // Whether the plus or the minus shows with `count` cells in `mode`:
    // plus while a cell can be added, minus while one can be taken away.
    function countButtonShown(isPlus, mode, count) {
        if (count < 0)
            return false
        var list = isListMode(mode)
        return isPlus ? count < (list ? 6 : 15) : count > (list ? 2 : 6)
    }

    // How far the discs of the count buttons that show with `count` cells of
    // the list mode `mode` reach into the bottom row from its left and right
    // ends, with the spare the figures keep (see figureKeepOut), in this
    // item's coordinates: { left, right }. The row stands between them, so
    // that its names and values need not shrink past reading beside a disc.
    function lowRowInsets(mode, count) {
        var insets = { left: 0, right: 0 }
        for (var button of countButtons) {
            if (!countButtonShown(button.isPlus, mode, count))
                continue
            var disc = button.discArea
            var spare = disc.width / 5
            if (button.isPlus)
                insets.right = Math.max(insets.right, width - (disc.x - spare))
            else
                insets.left = Math.max(insets.left, disc.x + disc.width + spare)
        }
        return insets
    }


    function isListMode(mode) {
        return mode === 0 || mode === 1
    }

    // The cell count of `mode` in the kernel's current skin, or -1 where
    // there is none to change: only the main, round, table and peaks modes
    // have a count (the bytes after theirs belong to modes without cells and
    // to the mode configurations), and a skin number beyond the stored skins
    // has no entry.
    function cellsCountOf(skin, mode) {
        if (mode < 0 || mode > 3 || !DevSettings.dash)
            return -1
        var entry = DevSettings.dash.commonSettings.skinsSettings[skin]
        if (entry === undefined)
            return -1
        var count = entry[mode + OkiroEnums.Mode_0_CellsCount]
        return count === undefined ? -1 : count
    }

    function currentCellsCount() {
        return cellsCountOf(oKiroKernel.curSkinNum, currMode)
    }

    function storeCellsCount(count) {
        oKiroKernel.saveNewSkinSettings(currModeCellsCountIndex, count)
    }

    function list_right_clicked() {
        var count = currentCellsCount()
        if (count >= 0 && isListMode(currMode))
            storeCellsCount(count + 1)
    }

    function list_left_clicked() {
        var count = currentCellsCount()
        if (count >= 0 && isListMode(currMode))
            storeCellsCount(count - 1)
    }

    // The grid sizes step through 6, 8, 12 and 15; any other count becomes 12.
    function table_plus_clicked() {
        var count = currentCellsCount()
        if (count < 0 || isListMode(currMode))
            return
        var at = gridCounts.indexOf(count)
        storeCellsCount(at < 0 ? 12 : gridCounts[Math.min(at + 1, gridCounts.length - 1)])
    }

    function table_minus_clicked() {
        var count = currentCellsCount()
        if (count < 0 || isListMode(currMode))
            return
        var at = gridCounts.indexOf(count)
        storeCellsCount(at < 0 ? 12 : gridCounts[Math.max(at - 1, 0)])
    }

    function currSkinModeChanged(modeIndex) {
        var view = modeViews[modeIndex >= 0 && modeIndex < modeViews.length ? modeIndex : 0]
        replace(view)
        currMode = modeIndex
        mainMenuLeft.listButton.title = "Режим " + (modeIndex + 1)
    }

    // The count buttons: the plus at the right edge, the minus at the left.
    // Declared, not repeated: a repeater builds its items after the view
    // when the window builds its first start screen in the background, and
    // what reads them then (the cells' keep-out, the low row's insets)
    // would find none.
    readonly property var countButtons: [plusButton, minusButton]

    component CountButton: Item {
        id: countButton

        property bool isPlus: true
        property int cellsCount: dashRimuSkinStack.cellsCountOf(oKiroKernel.curSkinNum, dashRimuSkinStack.currMode)
        readonly property bool listMode: dashRimuSkinStack.isListMode(dashRimuSkinStack.currMode)

        width: 100 * scaleX
        height: 179 * scaleX
        x: isPlus ? dashRimuSkinStack.width - width : 0
        y: dashRimuSkinStack.height - 0.8 * height
        z: 10
        visible: dashRimuSkinStack.countButtonShown(isPlus, dashRimuSkinStack.currMode, cellsCount)
        // The disc, in the switcher's coordinates.
        readonly property rect discArea: Qt.rect(x + disc.x, y + disc.y, disc.width, disc.height)

        Rectangle {
            id: disc
            objectName: countButton.objectName + "Disc"
            width: countButton.width
            height: width
            radius: width / 2
            x: countIcon.x + countIcon.width / 2 - width / 2
            y: countIcon.y + countIcon.height / 2 - height / 2
            color: "black"
            border.color: "white"
            border.width: 5 * scaleX
            opacity: 0.5
        }
        Image {
            id: countIcon
            x: 25 * scaleX
            y: (countButton.height - height) / 3
            source: countButton.isPlus ? "qrc:/OKIRO/images/icons/plus.svg" : "qrc:/OKIRO/images/icons/minus.svg"
            sourceSize.width: 50 * scaleX
            sourceSize.height: (countButton.isPlus ? 50 : 14.72) * scaleX
        }
        // The box reaches below the skin area, past the mode mask, which
        // covers the skin area only: the part outside takes no click (nor,
        // under the mask, the keyboard's Tab).
        ClickArea {
            objectName: countButton.objectName + "Area"
            width: parent.width
            height: Math.max(0, Math.min(parent.height, dashRimuSkinStack.height - countButton.y))
            onClicked: {
                if (countButton.listMode)
                    countButton.isPlus ? dashRimuSkinStack.list_right_clicked() : dashRimuSkinStack.list_left_clicked()
                else
                    countButton.isPlus ? dashRimuSkinStack.table_plus_clicked() : dashRimuSkinStack.table_minus_clicked()
            }
        }
    }

    CountButton {
        id: plusButton
        objectName: "plusButton"
        isPlus: true
    }
    CountButton {
        id: minusButton
        objectName: "minusButton"
        isPlus: false
    }

    EdgeLabel {
        id: clientVerLabel
        objectName: "clientVerLabel"
        z: 999
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        width: implicitWidth
        textFormat: Text.PlainText
        text: "версия клиента: v" + oKiroKernel.oKiroClientVersion
        color: "white"
        font.pixelSize: Math.trunc(17 * scaleX)
    }
    BasicLabel {
        id: serialNumLbl
        objectName: "serialNumLbl"
        z: 999
        anchors.right: clientVerLabel.left
        anchors.rightMargin: 17 * scaleX
        anchors.bottom: parent.bottom
        textFormat: Text.PlainText
        text: "серийный номер oKiro: " + oKiroKernel.oKiroSerialNum
        visible: text !== "серийный номер oKiro: 0"
        color: "white"
        font.pixelSize: Math.trunc(17 * scaleX)
    }
    BasicLabel {
        id: wifiNameLabel
        objectName: "wifiNameLabel"
        z: 999
        anchors.right: serialNumLbl.left
        anchors.rightMargin: 17 * scaleX
        anchors.bottom: parent.bottom
        textFormat: Text.PlainText
        text: "WIFI SSID: " + wifi_device_name
        visible: wifi_device_name !== ""
        color: "white"
        font.pixelSize: Math.trunc(17 * scaleX)
    }

    Component.onCompleted: {
        oKiroKernel.skinModeChanged.connect(currSkinModeChanged)
        currSkinModeChanged(oKiroKernel.curSkinMode)
    }
    Component.onDestruction: oKiroKernel.skinModeChanged.disconnect(currSkinModeChanged)
}
