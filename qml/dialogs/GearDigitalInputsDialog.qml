import QtQuick 2.15
import OKIRO 1.0

// The signals that light the 13 gear lamps, which the gear sensor reads when
// its source is the digital inputs. They are lamp records like any other
// (the lamp page shows them too) and their rows are lamp rows; the gears
// are named by their own full names here. The sensor page that pushed this
// page follows its announcements.
BaseChannelConfigDialog {
    id: gearDigitalInputsDialog
    objectName: "gearDigitalInputsDialog"

    readonly property var gearShortName: ["N", "R", "P", "D", "M", "1", "2", "3", "4", "5", "6", "7", "8"]
    readonly property var gearFullName: ["Нейтраль", "Задний ход", "Парковка", "Drive", "Ручной режим",
        "Первая передача", "Вторая передача", "Третья передача", "Четвертая передача", "Пятая передача",
        "Шестая передача", "Седьмая передача", "Восьмая передача"]
    // The ZOR12 entry is decided by the first updateAll alone.
    property bool isTested: false

    // The kinds of source, one list for all the rows.
    readonly property alias channelTypes: channelTypeModel

    headerIcon: "qrc:/OKIRO/images/icons/settings/button_white.svg"
    dialogTitle.text: "Настройка передач"

    function updateAll() {
        gearsListModel.clear()
        if (!isTested) {
            for (var i = 0; i < lampsConfig.length; ++i) {
                if (lampsConfig[i].inChannelType === OkiroEnums.ChannelType_PdmOutputState) {
                    channelTypeModel.append({ text: "Состояние выходов ZOR12",
                                              channelTypeIndex: OkiroEnums.ChannelType_PdmOutputState })
                    break
                }
            }
            isTested = true
        }
        for (var gear = OkiroEnums.Lamp_Gear_Neutral; gear <= OkiroEnums.Lamp_Gear_8; ++gear)
            gearsListModel.append({ gear_index: gear })
    }

    function checkProblems() {
        return hasUnfinishedRow(gearsList)
    }

    function getLampNameByIndex(lampIndex) {
        if (lampIndex >= OkiroEnums.Lamp_Gear_Neutral && lampIndex <= OkiroEnums.Lamp_Gear_8)
            return gearFullName[lampIndex - OkiroEnums.Lamp_Gear_Neutral]
        return catalogueLampName(lampIndex)
    }

    function showBusyInputMessage(ownerName) {
        infoDialog("данный вход занят, " + ownerName + "\n\nизменения не будут сохранены")
    }

    ListModel { id: gearsListModel; objectName: "gearsListModel" }

    ListModel {
        id: channelTypeModel
        objectName: "channelTypeModel"
        ListElement { text: "Нет"; channelTypeIndex: OkiroEnums.ChannelType_DisabledFunction }
        ListElement { text: "Цифровые входы oKiro"; channelTypeIndex: OkiroEnums.ChannelType_oKiroInputsState }
        ListElement { text: "CAN цифровые входы oKiro"; channelTypeIndex: OkiroEnums.ChannelType_oKiroCanbusDigitalInput }
    }

    Rectangle {
        parent: gearDigitalInputsDialog.backgroundItem
        anchors.fill: parent
        color: "#1a1a1a"

        ListView {
            id: gearsList
            objectName: "gearsList"
            anchors.fill: parent
            clip: true
            model: gearsListModel
            cacheBuffer: rowsCacheBuffer(gearsListModel.count)
            displayMarginEnd: gearDigitalInputsDialog.firstFrameMarginEnd(height)

            delegate: LampInputRow {
                id: gearRow
                readonly property int currentGearIndex: gear_index
                readonly property int gearOffset: currentGearIndex - OkiroEnums.Lamp_Gear_Neutral

                page: gearDigitalInputsDialog
                width: gearsList.width
                currentLampIndex: currentGearIndex
                lampName: gearDigitalInputsDialog.gearFullName[gearOffset]
                channelTypeModel: gearDigitalInputsDialog.channelTypes

                Item {
                    objectName: "gearShortBox"
                    x: 30 * AppStyle.pixelScale
                    width: 1.5 * AppStyle.basicRowHeight
                    height: AppStyle.basicRowHeight
                    anchors.verticalCenter: parent.verticalCenter

                    BasicLabel {
                        objectName: "gearShortLabel"
                        anchors.centerIn: parent
                        height: 0.6 * parent.height
                        width: height
                        horizontalAlignment: Text.AlignHCenter
                        font.pixelSize: 0.9 * height
                        color: "white"
                        text: gearDigitalInputsDialog.gearShortName[gearRow.gearOffset]
                    }
                }
            }
        }

        // The seam between the short names and the rows.
        Image {
            x: 150 * AppStyle.pixelScale
            width: 15 * scaleX
            height: parent.height
            opacity: 0.4
            source: "qrc:/OKIRO/images/gradients/333333_transparent.svg"
        }
    }
}
