import QtQuick 2.15
import QtQuick.Controls.Basic 2.15
import OKIRO 1.0

// The frame of the settings pages and of most dialogs. As a full page it has
// a dark header bar (back button, icon, title, apply and extra buttons) over
// a light body; as an overlay a near-black backdrop with a centred body of
// limited size and a close icon in the corner. Both share the title and text,
// the cancel and save buttons, the busy and progress display, the Back and
// Escape keys and the fades.
//
// A frame created over the main window is modal and destroys itself when it
// closes; one created by the settings page stack (where `settingsStackView`
// resolves) pops the stack instead. Pages parent their content to
// `backgroundItem` and attach their handlers to the exposed buttons; a handler
// of the page runs after the frame's own.
Item {
    id: basicDialog
    objectName: "basicDialog"

    property bool showDialogButtons: false
    property bool fullScreen: false
    // Settled at completion unless the page set it.
    property bool isModal: false
    property int workingWidth: isMobile ? 0.99 * oKiro.dialogsWidth : 0.9 * width
    property int workingHeight: isMobile ? 0.99 * oKiro.dialogsHeight : 0.9 * height
    property bool showWithAnimation: false
    property bool destroyOnCancel: true
    property bool centerButtons: true
    // "" none, "refresh" the cloud icon, anything else the URL of the icon.
    property string extraButton: ""
    property bool destroyOnOverlayClick: true
    property bool isLoading: false
    property string messageText: ""
    // 0 the spinner, above 0 the progress bar.
    property int loadingProgressValue: 0
    property int backgroundItemWidth: 0
    property int backgroundItemHeight: 0
    property bool confirmBeforeDestroy: false
    property bool customBackButtonFunction: false
    property string headerIcon: ""
    // An item of the page's own that it places at the header bar's right
    // (a child of `header`, such as the laps page's figures about its log):
    // the title ends short of it, as of the bar's own buttons.
    property Item headerRightItem: null
    // The header's title is a name that keeps its spelling (a file's name),
    // not drawn in capitals.
    property bool titleKeepsCase: false
    // Raised as the frame's first frame is drawn. A page builds what that
    // frame does not show (rows out of view, a panel that slides in later)
    // from here on, in the background, so that it opens at once.
    property bool firstFrameShown: false
    // The share of a list's height that its rows are made for in the
    // frame's first frame; the rest are made in the frames after, so that
    // the page shows at once. A list of the page follows it with
    // `displayMarginEnd: page.firstFrameMarginEnd(height)`.
    property real listRowsShare: 0.25
    function firstFrameMarginEnd(listHeight) {
        return firstFrameShown ? 0 : (listRowsShare - 1) * listHeight
    }
    // A list's cache buffer, held at 0 until the first frame: a list given
    // one from the start makes every row in it before that frame, whatever
    // its display margins say. `cacheBuffer: page.firstFrameCacheBuffer(extent)`.
    function firstFrameCacheBuffer(extent) {
        return firstFrameShown ? extent : 0
    }
    // While shown the frame holds the keyboard: Tab stays among its own
    // controls and no key reaches what lies beneath (KeyboardFence).
    readonly property bool holdsKeyboard: true
    // A message of the program's (the information dialog): it lies above
    // everything opened before it, the pop-ups too. The pop-ups lie on the
    // window's pop-up layer, over all of the window's items, so such a frame
    // goes there as well when it opens (PopupLayerHost), in turn with them.
    property bool onPopupLayer: false
    // The item the frame was opened over (its parent when it was made): the
    // frame covers it wherever it lies, and hands the focus back within it.
    property Item openedOver: null
    // The pop-up that holds the frame on that layer; null elsewhere.
    property var layerHost: null

    property alias header: header
    property alias extraButtonRight: extraButtonRight
    property alias applyButtonRight: applyButtonRight
    property alias backgroundItem: backgroundItem
    property alias dialogTitle: dialogTitle
    property alias dialogText: dialogText
    property alias cancelButton: cancelButton
    property alias saveButton: saveButton
    property alias scaleAnimationOnShow: scaleAnimationOnShow
    property alias cornerCloseIcon: cornerCloseIcon

    signal progressMove(int progress)

    // The kernel's pieces of work this page started and shows
    // (OkiroEnums.ProgressWork values): the page calls followWork() as it
    // starts one, and the kernel's progress of it (workProgress) drives the
    // busy display until its 100, which every piece reports however it
    // ends. Progress of any other work never reaches the page: a page is
    // busy only for work of its own.
    property var followedWork: []
    function followWork(work) {
        if (followedWork.indexOf(work) < 0)
            followedWork = followedWork.concat([work])
    }
    // Emitted by calling them on the frame: the page's result is ready, or
    // the user cancelled. Openers connect to dlg.onAccepted / dlg.onCanceled.
    signal onAccepted()
    signal onCanceled()

    width: parent ? parent.width : 0
    height: parent ? parent.height : 0
    x: 0
    y: 0
    opacity: 0
    focus: true
    Keys.enabled: true
    Keys.priority: Keys.BeforeItem

    readonly property bool isClosing: opacityAndDestroy.running || opacityAndStackBack.running

    function destroyBasicDialog() {
        // A transfer in progress cannot be walked away from.
        if (isLoading && loadingProgressValue > 0)
            return
        if (isClosing)
            return
        enabled = false
        if (isModal) {
            // Back to where the focus was before, or to the overlay beneath:
            // the window would leave Escape to nobody.
            frameFocus.handBack()
            opacityAndDestroy.start()
        } else {
            opacityAndStackBack.start()
        }
    }

    // The body's size in overlay mode: the wanted size, but no larger than
    // the working size. Bound, not taken once: the window may change its
    // size while the frame is open (moved to another screen, or its height
    // dragged), and the body, with the buttons along its bottom, must stay
    // inside it.
    readonly property int overlayBodyWidth: backgroundItemWidth !== 0 && backgroundItemWidth < workingWidth
                                            ? backgroundItemWidth : workingWidth
    readonly property int overlayBodyHeight: backgroundItemHeight !== 0 && backgroundItemHeight < workingHeight
                                             ? backgroundItemHeight : workingHeight

    // Pages call it after changing the wanted or working sizes; the body
    // follows them by itself, and this puts its size back under the frame's
    // bindings should anything have set it.
    function updateBackgroundItemSize() {
        if (fullScreen)
            return
        backgroundItem.width = Qt.binding(function () { return basicDialog.overlayBodyWidth })
        backgroundItem.height = Qt.binding(function () { return basicDialog.overlayBodyHeight })
    }

    function backAction() {
        if (confirmBeforeDestroy)
            basicDialog.confirmFunction()
        else if (customBackButtonFunction)
            basicDialog.customBackButtonAction()
        else
            destroyBasicDialog()
    }

    // Save, the keys and the backdrop hide the frame instead of closing it
    // when the page keeps it.
    function closeOrHide() {
        if (destroyOnCancel)
            destroyBasicDialog()
        else
            visible = false
    }

    onProgressMove: function (progress) {
        if (progress === 100) {
            isLoading = false
            loadingProgressValue = 0
            return
        }
        if (progress !== 0 && progress < 100 && !isLoading)
            isLoading = true
        if (progress > loadingProgressValue || progress === 0)
            loadingProgressValue = progress
    }

    Keys.onPressed: function (event) { frameFocus.notePress(event) }
    Keys.onReleased: function (event) {
        // While busy the key travels on (inside the stack to its own Back).
        if (isLoading) {
            event.accepted = false
            return
        }
        if (!frameFocus.isBackKey(event))
            return
        event.accepted = true
        if (!frameFocus.isOwnRelease(event))
            return
        if (destroyOnCancel)
            backAction()
        else
            visible = false
    }

    // Onto the pop-up layer, covering the item it was opened over; where no
    // host can be made the frame stays where it was opened.
    function liftOntoPopupLayer() {
        var host = layerHostComponent.createObject(openedOver, { held: basicDialog })
        if (host === null)
            return
        layerHost = host
        host.open()
        width = Qt.binding(function () { return basicDialog.openedOver ? basicDialog.openedOver.width : 0 })
        height = Qt.binding(function () { return basicDialog.openedOver ? basicDialog.openedOver.height : 0 })
        parent = host.contentItem
    }

    Component.onCompleted: {
        if (!isModal)
            isModal = typeof settingsStackView === "undefined"
        openedOver = parent
        // (The host takes no focus: the frame notes where it was.)
        if (onPopupLayer && openedOver !== null)
            liftOntoPopupLayer()
        frameFocus.takeFocus()
        header.visible = fullScreen
    }
    Component.onDestruction: {
        if (layerHost) {
            layerHost.close()
            layerHost.destroy()
        }
    }

    Component {
        id: layerHostComponent
        PopupLayerHost {}
    }

    FrameFocus {
        id: frameFocus
        frame: basicDialog
    }

    Connections {
        target: basicDialog.followedWork.length > 0 ? oKiroKernel : null
        function onWorkProgress(work, progress) {
            if (basicDialog.followedWork.indexOf(work) < 0)
                return
            if (progress === 100)
                basicDialog.followedWork = basicDialog.followedWork.filter(function (w) { return w !== work })
            basicDialog.progressMove(progress)
        }
    }

    // Emitted on the user interface thread before each frame is drawn: the
    // first one after the frame's creation draws it.
    Connections {
        target: basicDialog.Window.window
        enabled: !basicDialog.firstFrameShown
        function onAfterAnimating() { basicDialog.firstFrameShown = true }
    }

    // The fade starts where a frame's time into it would stand: the frame's
    // first frame already shows it, instead of a frame at opacity 0 that
    // shows nothing and holds the page back by a frame.
    NumberAnimation {
        id: opacityAndShow
        objectName: "opacityAndShow"
        target: basicDialog
        property: "opacity"
        from: 0.15
        to: 1
        duration: 200
        easing.type: basicDialog.isLoading ? Easing.InQuart : Easing.OutQuad
        running: true
    }

    NumberAnimation {
        id: scaleAnimationOnShow
        objectName: "scaleAnimationOnShow"
        target: backgroundItem
        property: "scale"
        from: 0
        to: 1.0
        duration: 800
        easing.type: Easing.OutElastic
        running: basicDialog.showWithAnimation
    }

    SequentialAnimation {
        id: opacityAndDestroy
        objectName: "opacityAndDestroy"
        NumberAnimation { target: basicDialog; property: "opacity"; to: 0; duration: 200 }
        ScriptAction { script: basicDialog.destroy() }
    }

    SequentialAnimation {
        id: opacityAndStackBack
        objectName: "opacityAndStackBack"
        NumberAnimation { target: basicDialog; property: "opacity"; to: 0; duration: 200 }
        ScriptAction {
            script: {
                if (!basicDialog.fullScreen)
                    return
                if (settingsStackView.depth > 1) {
                    settingsStackView.pop()
                    settingsStackView.forceActiveFocus()
                } else {
                    settingsStackView.destroy()
                }
            }
        }
    }

    // The backdrop; while busy it rises above the header and the body, and
    // its busy display takes every click.
    Rectangle {
        id: overlay
        objectName: "overlay"
        anchors.fill: parent
        color: "#000000"
        opacity: 0.95
        z: basicDialog.isLoading ? 2 : 0

        MouseArea {
            objectName: "overlayArea"
            anchors.fill: parent
            onClicked: {
                if (basicDialog.destroyOnOverlayClick && !basicDialog.isLoading)
                    basicDialog.closeOrHide()
            }
        }

        Item {
            id: loadingView
            objectName: "loadingView"
            anchors.fill: parent
            z: 0
            visible: basicDialog.isLoading

            BusyIndicator {
                id: loadingIndicatorElement
                objectName: "loadingIndicatorElement"
                anchors.centerIn: parent
                visible: basicDialog.isLoading
                running: basicDialog.loadingProgressValue === 0
            }

            ProgressBar {
                id: loadingProgress
                objectName: "loadingProgress"
                anchors.centerIn: parent
                visible: basicDialog.isLoading && basicDialog.loadingProgressValue > 0
                width: basicDialog.width / 3
                height: width / 15
                from: 0
                to: 100
                value: basicDialog.loadingProgressValue
            }

            MouseArea {
                objectName: "loadingViewArea"
                anchors.fill: parent
            }
        }
    }

    Rectangle {
        id: header
        objectName: "header"
        property alias backButton: backButton
        color: "#1A1A1A"
        opacity: 1
        width: basicDialog.width
        height: 70 * AppStyle.pixelScale
        anchors.top: basicDialog.top
        anchors.horizontalCenter: basicDialog.horizontalCenter
        visible: false

        // The title, which ends short of the toast while the toast lies in
        // the bar.
        readonly property Item titleItem: headerTitleText

        // Where the items at the bar's right begin: the apply and extra
        // buttons, or the module's operation count, whichever the bar
        // shows, and the page's own item there. Taken from their sizes,
        // which the bar's right edge places.
        function buttonsStart() {
            var end = width
            if (extraButtonRight.visible)
                end -= extraButtonRight.width + 2
            if (applyButtonRight.visible)
                end -= applyButtonRight.width
            else if (activePdmFunctionsLbl.visible)
                end -= activePdmFunctionsLbl.anchors.rightMargin + activePdmFunctionsLbl.width
            var own = basicDialog.headerRightItem
            if (own !== null && own.visible)
                end = Math.min(end, own.x)
            return end
        }
        // The gap between the title and what lies right of it.
        readonly property real titleGap: 0.25 * height
        // Whether the title shows whole short of the toast docked in the
        // bar (else the toast looks for a place elsewhere first).
        readonly property bool titleFitsBesideToast: !titleBesideToast.truncated

        // Where the title ends: short of the bar's items at its right, and of
        // the toast while it lies in the bar, so that none of them covers it.
        function titleEnd() {
            var end = buttonsStart()
            if (typeof popUpMessage !== "undefined" && popUpMessage.bar === header && popUpMessage.inSight)
                end = Math.min(end, popUpMessage.barX)
            return end - titleGap
        }

        MouseArea {
            objectName: "headerArea"
            anchors.fill: parent
        }

        Button {
            id: backButton
            objectName: "backButton"
            x: 0
            y: 0
            width: header.height
            height: header.height
            background: Rectangle {
                border.width: 0
                color: "#2385b2"
                opacity: backButton.pressed ? 0.8 : 1
                Image {
                    anchors.centerIn: parent
                    source: "qrc:/OKIRO/images/icons/list_left.svg"
                    sourceSize.height: 0.6 * backButton.height
                }
            }
            contentItem: Item {}
            onClicked: basicDialog.backAction()
        }

        Image {
            id: headerIconImage
            objectName: "headerIconImage"
            source: basicDialog.headerIcon
            sourceSize.height: 0.55 * header.height
            anchors.left: backButton.right
            anchors.leftMargin: 0.25 * header.height
            anchors.verticalCenter: header.verticalCenter
        }

        Text {
            id: headerTitleText
            objectName: "headerTitleText"
            x: 2.4 * backButton.width
            width: Math.max(0, header.titleEnd() - x)
            height: header.height
            text: dialogTitle.text
            textFormat: dialogTitle.textFormat
            horizontalAlignment: Text.AlignLeft
            verticalAlignment: Text.AlignVCenter
            wrapMode: Text.Wrap
            // Two lines to the bar, closer than the font's own spacing, which
            // leaves room for one only; what they do not hold ends in an
            // ellipsis.
            lineHeight: 0.8
            maximumLineCount: 2
            elide: Text.ElideRight
            font.family: cFontLoaderMediumItalic.name
            font.capitalization: basicDialog.titleKeepsCase ? Font.MixedCase : Font.AllUppercase
            font.pixelSize: Math.floor(header.width / 15 / 3)
            color: "white"
        }
        // The title as it would lie short of the toast docked in the bar,
        // never shown: whether it would be cut there.
        Text {
            id: titleBesideToast
            objectName: "titleBesideToast"
            visible: false
            readonly property real toastWidth: typeof popUpMessage !== "undefined" ? popUpMessage.width : 0
            width: Math.max(0, header.buttonsStart() - 2 * header.titleGap - toastWidth - headerTitleText.x)
            height: headerTitleText.height
            text: headerTitleText.text
            textFormat: headerTitleText.textFormat
            wrapMode: headerTitleText.wrapMode
            lineHeight: headerTitleText.lineHeight
            maximumLineCount: headerTitleText.maximumLineCount
            elide: headerTitleText.elide
            font: headerTitleText.font
        }

        Text {
            id: activePdmFunctionsLbl
            objectName: "activePdmFunctionsLbl"
            text: "использовано операций " + (DevSettings.pdm ? DevSettings.pdm.activePdmFunctions : 0) + " / 200"
            anchors.right: header.right
            anchors.rightMargin: 20 * AppStyle.pixelScale
            anchors.bottom: header.bottom
            anchors.bottomMargin: 10 * AppStyle.pixelScale
            horizontalAlignment: Text.AlignRight
            font.family: cFontLoaderMediumItalic.name
            font.capitalization: Font.AllUppercase
            font.pixelSize: 20 * AppStyle.pixelScale
            color: "white"
            opacity: 0.7
            visible: isPdmSettingsOnScreen && !applyButtonRight.visible && !extraButtonRight.visible
        }

        Button {
            id: extraButtonRight
            objectName: "extraButtonRight"
            width: header.height
            height: header.height
            anchors.top: header.top
            anchors.right: header.right
            visible: basicDialog.extraButton !== ""
            background: Rectangle {
                anchors.fill: parent
                border.width: 0
                color: "#2385b2"
                opacity: extraButtonRight.pressed ? 0.8 : 1
                Image {
                    id: extraButtonImage
                    objectName: "extraButtonImage"
                    anchors.centerIn: parent
                    sourceSize.height: 0.7 * extraButtonRight.height
                }
            }
            contentItem: Item {}
            // Set once: a later change of extraButton keeps the picture.
            Component.onCompleted: extraButtonImage.source = basicDialog.extraButton === "refresh"
                                   ? "qrc:/OKIRO/images/icons/settings/cloud_white.svg" : basicDialog.extraButton
        }

        Button {
            id: applyButtonRight
            objectName: "applyButtonRight"
            height: header.height
            width: 3 * height
            anchors.top: header.top
            anchors.right: header.right
            anchors.rightMargin: extraButtonRight.visible ? extraButtonRight.width + 2 : 0
            visible: false
            background: Rectangle {
                anchors.fill: parent
                border.width: 0
                color: applyButtonRight.enabled ? "#2385b2" : "gray"
                opacity: applyButtonRight.pressed ? 0.8 : 1
                BasicLabel {
                    objectName: "applyButtonLbl"
                    anchors.centerIn: parent
                    text: "Применить"
                    color: "white"
                }
            }
            contentItem: Item {}
            // Held back while a number field of the page is refused.
            SaveGate { id: applyGate; page: basicDialog }
            Keys.onPressed: function (event) { applyGate.keyPressed(event) }
        }
    }

    Rectangle {
        id: backgroundItem
        objectName: "backgroundItem"
        color: basicDialog.isLoading ? "transparent" : "#F4F5F7"
        opacity: 1
        width: basicDialog.fullScreen ? basicDialog.width : basicDialog.overlayBodyWidth
        height: basicDialog.fullScreen ? basicDialog.height - header.height : basicDialog.overlayBodyHeight
        anchors.top: basicDialog.top
        anchors.topMargin: header.visible ? header.height : (mainMenuLeft.height - height) / 2
        anchors.horizontalCenter: basicDialog.horizontalCenter

        // A click on the body never reaches the backdrop.
        MouseArea {
            objectName: "backgroundItemArea"
            anchors.fill: parent
        }

        // The title and the text under it, as wide as the body and its
        // nine tenths, follow the body's size.
        Text {
            id: dialogTitle
            objectName: "dialogTitle"
            width: backgroundItem.width
            anchors.horizontalCenter: backgroundItem.horizontalCenter
            anchors.top: backgroundItem.top
            anchors.topMargin: 25 * AppStyle.pixelScale
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            wrapMode: Text.Wrap
            font.family: cFontLoaderMediumItalic.name
            font.capitalization: Font.AllUppercase
            font.pixelSize: AppStyle.basicTitleSize
            visible: !basicDialog.fullScreen
        }

        Text {
            id: dialogText
            objectName: "dialogText"
            width: 0.9 * backgroundItem.width
            anchors.horizontalCenter: backgroundItem.horizontalCenter
            anchors.top: dialogTitle.bottom
            anchors.topMargin: 25 * AppStyle.pixelScale
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            wrapMode: Text.Wrap
            font.family: cFontLoaderMediumItalic.name
            font.capitalization: Font.AllUppercase
            font.pixelSize: AppStyle.basicFontSize
        }

        // Save and cancel half a button's height above the body's bottom:
        // either side of its centre, a button's height apart (save on the
        // left), or at its right edge.
        Button {
            id: cancelButton
            objectName: "cancelButton"
            visible: basicDialog.showDialogButtons
            width: basicDialog.width / 5
            height: basicDialog.width / 22
            anchors.left: basicDialog.centerButtons ? backgroundItem.horizontalCenter : undefined
            anchors.leftMargin: height / 2
            anchors.right: basicDialog.centerButtons ? undefined : backgroundItem.right
            anchors.rightMargin: height / 2
            anchors.bottom: backgroundItem.bottom
            anchors.bottomMargin: height / 2
            background: Rectangle {
                border.width: 0
                radius: 0.2 * height
                color: "#999"
            }
            contentItem: Text {
                text: "Отмена"
                color: cancelButton.pressed ? "black" : "white"
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                font.family: cFontLoaderMediumItalic.name
                font.capitalization: Font.AllUppercase
                font.pixelSize: cancelButton.height / 2.5
            }
            onClicked: {
                basicDialog.onCanceled()
                if (basicDialog.destroyOnCancel)
                    basicDialog.destroyBasicDialog()
            }
        }

        Button {
            id: saveButton
            objectName: "saveButton"
            visible: basicDialog.showDialogButtons
            width: cancelButton.width
            height: cancelButton.height
            anchors.right: basicDialog.centerButtons ? backgroundItem.horizontalCenter : cancelButton.left
            anchors.rightMargin: height / 2
            anchors.bottom: backgroundItem.bottom
            anchors.bottomMargin: height / 2
            text: "Сохранить"
            opacity: enabled ? 1 : 0.5
            background: Rectangle {
                border.width: 0
                radius: 0.2 * height
                color: "#2385b2"
            }
            contentItem: Text {
                text: saveButton.text
                color: saveButton.pressed ? "black" : "white"
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                font.family: cFontLoaderMediumItalic.name
                font.capitalization: Font.AllUppercase
                font.pixelSize: saveButton.height / 2.5
            }
            onClicked: basicDialog.closeOrHide()
            // Held back while a number field of the page is refused.
            SaveGate { id: saveGate; page: basicDialog }
            Keys.onPressed: function (event) { saveGate.keyPressed(event) }
        }
    }

    Item {
        id: cornerCloseIcon
        objectName: "cornerCloseIcon"
        width: 90 * AppStyle.pixelScale
        height: width
        y: width / 2
        x: basicDialog.width - 1.5 * width
        z: 10
        visible: !cancelButton.visible && !basicDialog.fullScreen && !basicDialog.isLoading && !oKiro.isSyncDialogOn

        Rectangle {
            objectName: "cornerClosePlate"
            anchors.centerIn: parent
            width: 0.7 * cornerCloseIcon.width
            height: width
            color: "#efefef"
            border.width: 1
            border.color: "darkGray"
            radius: 0.05 * width
            Image {
                anchors.centerIn: parent
                source: "qrc:/OKIRO/images/icons/close.svg"
                sourceSize.width: parent.width / 2.5
                sourceSize.height: parent.height / 2.5
            }
        }

        ClickArea {
            objectName: "cornerCloseArea"
            anchors.fill: parent
            onClicked: basicDialog.destroyBasicDialog()
        }
    }
}
