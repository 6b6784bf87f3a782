import QtQuick 2.15
import OKIRO 1.0

// The signal that lights each indicator lamp of the dash, the gear lamps
// included: one row per lamp of the catalogue, in its order. The ZOR12's
// outputs are offered once some lamp uses one.
BaseChannelConfigDialog {
    id: lampsConfigDialog
    objectName: "lampsConfigDialog"

    headerIcon: "qrc:/OKIRO/images/icons/settings/button_white.svg"
    dialogTitle.text: "Настройка лампочек"

    // The kinds of source, one list for all the rows.
    readonly property alias channelTypes: channelTypeModel

    // Every row is made anew, so each reads its record again; what was not
    // confirmed is dropped. The ZOR12 entry, once added, stays.
    function updateAll() {
        lampsListModel.clear()
        if (!hasChannelType(OkiroEnums.ChannelType_PdmOutputState) && someLampUses(OkiroEnums.ChannelType_PdmOutputState))
            channelTypeModel.append({ text: "Состояние выходов ZOR12", channelTypeIndex: OkiroEnums.ChannelType_PdmOutputState })
        for (var i = 0; i < lampsInfo.length; ++i) {
            var info = lampsInfo[i]
            lampsListModel.append({ lampName: info.lampName, lampIndex: info.lampIndex, lampsIcon: info.icon })
        }
    }

    function checkProblems() {
        return hasUnfinishedRow(lampsList)
    }

    function showBusyInputMessage(ownerName) {
        createDialog({
            dialogTitle: "Внимание",
            dialogText: "Данный вход занят: " + ownerName + "\n\nизменения не будут сохранены",
            acceptBtnText: "Ок"
        })
    }

    function hasChannelType(type) {
        for (var i = 0; i < channelTypeModel.count; ++i) {
            if (channelTypeModel.get(i).channelTypeIndex === type)
                return true
        }
        return false
    }

    function someLampUses(type) {
        for (var i = 0; i < lampsConfig.length; ++i) {
            if (lampsConfig[i].inChannelType === type)
                return true
        }
        return false
    }

    ListModel { id: lampsListModel; objectName: "lampsListModel" }

    ListModel {
        id: channelTypeModel
        objectName: "channelTypeModel"
        ListElement { text: "Нет"; channelTypeIndex: OkiroEnums.ChannelType_DisabledFunction }
        ListElement { text: "Цифровые входы oKiro"; channelTypeIndex: OkiroEnums.ChannelType_oKiroInputsState }
        ListElement { text: "CAN цифровые входы oKiro"; channelTypeIndex: OkiroEnums.ChannelType_oKiroCanbusDigitalInput }
    }

    Rectangle {
        parent: lampsConfigDialog.backgroundItem
        anchors.fill: parent
        color: "#1a1a1a"

        ListView {
            id: lampsList
            objectName: "lampsList"
            anchors.fill: parent
            clip: true
            model: lampsListModel
            cacheBuffer: rowsCacheBuffer(lampsListModel.count)
            displayMarginEnd: lampsConfigDialog.firstFrameMarginEnd(height)

            delegate: LampInputRow {
                page: lampsConfigDialog
                width: lampsList.width
                currentLampIndex: lampIndex
                lampName: model.lampName
                channelTypeModel: lampsConfigDialog.channelTypes

                ListIconWrapper {
                    anchors.leftMargin: 30 * AppStyle.pixelScale
                    icon_src: lampsIcon
                }
            }
        }

        // The seam between the icon column and the rows.
        Image {
            x: 150 * AppStyle.pixelScale
            width: 15 * scaleX
            height: parent.height
            opacity: 0.4
            source: "qrc:/OKIRO/images/gradients/333333_transparent.svg"
        }
    }
}
