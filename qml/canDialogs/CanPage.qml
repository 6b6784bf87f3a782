import QtQuick 2.15
import OKIRO 1.0
import "CanPages.js" as CanPages

// The frame of every CAN settings page: the full-screen page with the CAN
// icon, the edited custom-CAN block, the apply button, the rebuild on new
// settings, the write guards and the settings panel that slides in for one
// row. A page derives from it and adds its rows and its panel's controls.
//
// What a page gets:
// - `parentDev` (creation property): OkiroEnums.Device_oZor12, also when it
//   is not given, edits the module; Device_oKiro7 the dash. `isModule`
//   tells which (a page that serves the module alone sets it true).
// - `customCanSettings`: the edited block, bound to the device (a page
//   pushed with its own block passes it as a creation property). Read every
//   value through it by index when it is needed and keep no object: a
//   download, a settings file or a reset refills the same objects in place.
// - The header: `dialogTitle.text` is the page's; the apply button shows
//   while the device's settings have changes and applies them (the page
//   stays open). `markChanged()` raises the block's change flag: call it for
//   every edit the user makes, never while loading.
// - `updateAll()`: the page's rebuild of its rows, called once the page is
//   complete and on every new settings image; it raises no change flag.
//   Override it, usually with `rebuildRows(model, count, rowOf)`.
// - Guards: `inited` is false while the rows are rebuilt; row handlers that
//   write test it. A control that writes from its change handler takes its
//   value through `setGuarded(control, property, value)` (disabled meanwhile)
//   and its handler writes only while `enabled`. `setupWindowInited` is
//   false while the panel's controls are loaded.
// - Children declared in a page are laid into `content`, the body that
//   fills the page (colour "#F4F5F7", "#333" while the panel is open).
// - `settingsPopUp`: the panel (a SidePanel: `isActive`, `currentItemIndex`,
//   its width is the page's to set; give it controls with
//   `parent: settingsPopUp`). `openSettingsPopUp(row, load)` loads and opens
//   it for a row: `load(row)` fills the controls with the guard closed.
//   `customBackButtonAction()` closes it (Back, Escape and a click beside
//   it call it); override it to do more and call `closeSettingsPopUp()`.
//   `lastRowFocusedIndex` is the row it was opened for, and
//   `settingsPopUp.currentItemIndex` the row it edits (`initialItemIndex`
//   until it first opens: 0 unless the page says); `isRowDimmed(row)`
//   tells a row to fade out while the panel covers the others.
BasicDialog {
    id: canPage

    property int parentDev: OkiroEnums.Device_oZor12
    property bool isModule: CanPages.isModule(OkiroEnums, parentDev)
    property var customCanSettings: CanPages.blockOf(OkiroEnums, DevSettings, parentDev)
    property bool inited: false
    property int lastRowFocusedIndex: 0
    property bool setupWindowInited: false
    // The panel's row until it first opens (a page may name no row).
    property int initialItemIndex: 0

    default property alias contentData: content.data
    property alias content: content
    property alias settingsPopUp: settingsPopUp

    fullScreen: true
    headerIcon: "qrc:/OKIRO/images/icons/settings/ecu_white.svg"

    applyButtonRight.visible: isModule ? DevSettings.pdm.hasChanges : DevSettings.dash.hasChanges
    applyButtonRight.onClicked: {
        if (isModule)
            oKiroKernel.applyNewPdmSettings()
        else
            oKiroKernel.applyNewOkiroSettings()
    }

    function updateAll() {}

    function markChanged() {
        customCanSettings.hasChanges = true
    }

    // Empties `model` and appends rowOf(i) for every i below count, with the
    // rows' writes shut; fillMore(), when given, fills further lists before
    // they open again.
    function rebuildRows(model, count, rowOf, fillMore) {
        inited = false
        model.clear()
        for (var i = 0; i < count; ++i)
            model.append(rowOf(i))
        if (fillMore)
            fillMore()
        inited = true
    }

    function setGuarded(control, property, value) {
        control.enabled = false
        control[property] = value
        control.enabled = true
    }

    function openSettingsPopUp(row, load) {
        setupWindowInited = false
        lastRowFocusedIndex = row
        settingsPopUp.currentItemIndex = row
        customBackButtonFunction = true
        load(row)
        setupWindowInited = true
        settingsPopUp.isActive = true
    }

    function closeSettingsPopUp() {
        settingsPopUp.isActive = false
        customBackButtonFunction = false
    }

    function customBackButtonAction() {
        closeSettingsPopUp()
    }

    function isRowDimmed(row) {
        return settingsPopUp.isActive && row !== lastRowFocusedIndex
    }

    Component.onCompleted: {
        oKiroKernel.newConfigDownloadedFromOkiro.connect(updateAll)
        updateAll()
    }
    Component.onDestruction: oKiroKernel.newConfigDownloadedFromOkiro.disconnect(updateAll)

    Rectangle {
        id: content
        objectName: "content"
        parent: canPage.backgroundItem
        anchors.fill: parent
        clip: true
        color: settingsPopUp.isActive ? "#333" : "#F4F5F7"

        SidePanel {
            id: settingsPopUp
            objectName: "settingsPopUp"

            property int currentItemIndex: canPage.initialItemIndex

            areaWidth: content.width
            onOutsideClicked: canPage.customBackButtonAction()
        }
    }
}
