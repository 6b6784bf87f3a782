import QtQuick 2.15
import OKIRO 1.0

// The dash's user gauges: the first twenty of the 32 custom sensors (ids
// 100 to 119), each with a short name and the kind of quantity it shows
// (its analog group); the other twelve are never shown nor written. A gauge
// without a name is blank: naming it sets up the defaults of its group,
// emptying the name resets it. Every stored change raises the custom
// sensors' flag and is announced with customHasChangesSignal; nothing
// reaches the dash before Apply.
BasicDialog {
    id: userCustomSensorDialog
    objectName: "userCustomSensorDialog"

    readonly property int maxCustomSensorsCount: 20
    // True while loadModel() empties and refills the lists: no row writes.
    property bool loading: false

    // A gauge's name or group was stored; `data` is its row.
    signal customHasChangesSignal(var data)

    fullScreen: true
    headerIcon: "qrc:/OKIRO/images/icons/settings/custom_white.svg"
    dialogTitle.text: "добавить свои показатели и настроить их"

    applyButtonRight.visible: DevSettings.dash.hasChanges
    applyButtonRight.onClicked: oKiroKernel.applyNewOkiroSettings()

    // The group names and every row anew, from the model as it stands.
    function loadModel() {
        loading = true
        customSensorsListModel.clear()
        sensorTypeModel.clear()
        var names = oKiroKernel.analogGroupsNames
        for (var n = 0; n < names.length; ++n)
            sensorTypeModel.append({ text: names[n] })
        for (var i = 0; i < maxCustomSensorsCount; ++i)
            customSensorsListModel.append({})
        loading = false
    }

    // A name of white space alone counts as none, as the dash's image keeps it.
    function isBlank(name) {
        return name.trim() === ""
    }

    Component.onCompleted: {
        oKiroKernel.newConfigDownloadedFromOkiro.connect(loadModel)
        loadModel()
    }
    Component.onDestruction: oKiroKernel.newConfigDownloadedFromOkiro.disconnect(loadModel)

    ListModel { id: customSensorsListModel; objectName: "customSensorsListModel" }
    ListModel { id: sensorTypeModel; objectName: "sensorTypeModel" }

    Rectangle {
        id: content
        objectName: "content"
        parent: userCustomSensorDialog.backgroundItem
        anchors.fill: parent
        color: "#F4F5F7"

        ListView {
            id: listOfCustomAnalogSensors
            objectName: "listOfCustomAnalogSensors"
            anchors.fill: parent
            clip: true
            // All twenty rows stay made while the list scrolls; those below
            // the first frame's share are made once it is drawn.
            cacheBuffer: userCustomSensorDialog.firstFrameCacheBuffer(20 * AppStyle.basicRowHeight)
            displayMarginEnd: userCustomSensorDialog.firstFrameMarginEnd(height)
            model: customSensorsListModel
            delegate: sensorRowComponent
        }
    }

    Component {
        id: sensorRowComponent

        Item {
            id: listBtn
            objectName: "listBtn" + index

            property bool inited: false
            property int curIndex: index
            // Read through the list each time: a reset of the dash's
            // settings may put other objects there.
            property var thisRowSensor: DevSettings.dash.customSensors[listBtn.curIndex]

            readonly property real restWidth: width - rowLabel.x - rowLabel.width

            width: listOfCustomAnalogSensors.width
            height: AppStyle.basicRowHeight

            // Fills the controls from the sensor; their reactions find the
            // row not loaded and write nothing.
            function load() {
                inited = false
                if (!thisRowSensor)
                    return
                sensorTypeCombo.currentIndex = thisRowSensor.analogGroup
                sensorNameField.text = thisRowSensor.customShortName
                sensorNameField.cursorPosition = 0
                sensorTypeCombo.enabled = !userCustomSensorDialog.isBlank(thisRowSensor.customShortName)
                inited = true
            }

            // The name field's text changed, or Enter was pressed in it.
            function changeName() {
                if (!inited || userCustomSensorDialog.loading)
                    return
                var sensor = thisRowSensor
                var wasBlank = userCustomSensorDialog.isBlank(sensor.customShortName)
                var name = sensorNameField.text.trim()
                if (name !== sensor.customShortName) {
                    sensor.customShortName = name
                    // A gauge named for the first time takes its group's scale.
                    if (wasBlank)
                        sensor.setupCustomSens()
                    DevSettings.dash.customSensorsHasChanges = true
                    userCustomSensorDialog.customHasChangesSignal(curIndex)
                }
                if (sensor.customShortName === "") {
                    sensorTypeCombo.enabled = false
                    sensorTypeCombo.currentIndex = 0
                    sensor.resetCustomSensor()
                } else {
                    sensorTypeCombo.enabled = true
                }
            }

            // The group the combo shows, stored when it is another one.
            function changeGroup() {
                if (!inited || userCustomSensorDialog.loading || !sensorTypeCombo.enabled
                        || sensorTypeCombo.currentIndex < 0)
                    return
                var sensor = thisRowSensor
                if (sensor.analogGroup === sensorTypeCombo.currentIndex)
                    return
                sensor.analogGroup = sensorTypeCombo.currentIndex
                sensor.setupCustomSens()
                userCustomSensorDialog.customHasChangesSignal(curIndex)
                DevSettings.dash.customSensorsHasChanges = true
            }

            Component.onCompleted: load()
            onThisRowSensorChanged: {
                if (inited)
                    load()
            }

            Rectangle {
                objectName: "rowBackground"
                anchors.fill: parent
                color: sensorTypeCombo.currentIndex > 0 || sensorNameField.text !== "" ? "#F4F5F7" : "#ebeced"
                border.width: 1
                border.color: "lightGray"
            }

            Text {
                id: rowLabel
                objectName: "rowLabel"
                height: AppStyle.basicRowHeight / 2
                width: 3 * height
                x: height / 2
                anchors.verticalCenter: parent.verticalCenter
                text: index + 1
                color: "gray"
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                font.family: cFontLoaderMediumItalic.name
                font.pixelSize: height / 2
            }

            Row {
                anchors.right: parent.right
                anchors.rightMargin: 30 * AppStyle.pixelScale
                anchors.verticalCenter: parent.verticalCenter
                spacing: 30 * AppStyle.pixelScale

                MyTextField {
                    id: sensorNameField
                    objectName: "sensorNameField"
                    anchors.verticalCenter: parent.verticalCenter
                    width: listBtn.restWidth / 4
                    height: sensorTypeCombo.height
                    placeholderText: "название"
                    maximumLength: 11
                    maximumBytes: TheSensorConfig.NameBytes

                    onTextChanged: listBtn.changeName()
                    onAccepted: listBtn.changeName()
                }

                BasicLabel {
                    objectName: "typeLabel"
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Тип: "
                }

                MyComboBox {
                    id: sensorTypeCombo
                    objectName: "sensorTypeCombo"
                    anchors.verticalCenter: parent.verticalCenter
                    width: listBtn.restWidth / 3
                    height: AppStyle.textInputHeight
                    model: sensorTypeModel
                    onCurrentIndexChanged: listBtn.changeGroup()
                }
            }
        }
    }
}
