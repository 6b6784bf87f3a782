import QtQuick 2.15
import QtQuick.Controls.Basic 2.15

// A whole number between two bounds: a title above, a minus button, a track
// whose pill-shaped handle carries the value and its unit, and a plus
// button. With pseudoFloat the value is shown in thousandths (milliseconds
// as seconds). Showing a hidden slider fades its title, buttons and track in
// over a second; the handle appears at once.
Item {
    id: control

    property string text: ""
    property bool pseudoFloat: false
    property int value: 0
    property int stepSize: 10
    property int maximumValue: 1500
    property int minimumValue: 10
    property string units: ""

    width: 200 * scaleX
    height: width / 2.5

    // A button step may overshoot a bound; the track then takes the bound and
    // hands it back. The track follows `value` through a connection made at
    // completion, after the page's own onValueChanged, so that listeners see
    // the stepped value first and the bound after it.
    Component.onCompleted: valueChanged.connect(controlSlider.takeValue)

    onMinimumValueChanged: {
        if (value < minimumValue)
            value = minimumValue
    }
    onMaximumValueChanged: {
        if (value > maximumValue)
            value = maximumValue
    }

    BasicLabel {
        id: topLabel
        objectName: "topLabel"
        text: control.text
        horizontalAlignment: Text.AlignLeft
        font.pixelSize: Math.floor(22 * scaleX)
        opacity: visible ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: 1000 } }
    }

    RoundStepButton {
        id: minBtn
        objectName: "minBtn"
        width: control.height / 2
        height: width
        x: -width / 6
        y: topLabel.y + topLabel.height + height / 4
        opacity: visible ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: 1000 } }
        onClicked: {
            if (control.value > control.minimumValue)
                control.value -= control.stepSize
        }
    }

    Slider {
        id: controlSlider
        objectName: "controlSlider"
        width: control.width - control.height
        height: control.height / 2
        anchors.horizontalCenter: parent.horizontalCenter
        y: topLabel.y + topLabel.height + height / 4
        from: control.minimumValue
        to: control.maximumValue
        stepSize: control.stepSize
        snapMode: Slider.SnapAlways

        // A value beyond a bound comes back as the bound, also when the
        // track already stood there and so did not move.
        function takeValue() {
            value = control.value
            if (value !== control.value)
                control.value = value
        }
        function updateValue() {
            control.value = value
        }
        onVisualPositionChanged: updateValue()
        Component.onCompleted: takeValue()

        background: Rectangle {
            objectName: "trackBackground"
            width: controlSlider.width
            height: controlSlider.height
            radius: height / 2
            color: "#333"
            opacity: visible ? 1 : 0
            Behavior on opacity { NumberAnimation { duration: 1000 } }
        }

        handle: Rectangle {
            id: handleItem
            objectName: "handleItem"
            property real handleHeight: 0.8 * controlSlider.height
            x: controlSlider.leftPadding + controlSlider.visualPosition * (controlSlider.availableWidth - width)
            y: controlSlider.topPadding + controlSlider.availableHeight / 2 - height / 2
            width: 2.2 * handleHeight
            height: handleHeight
            radius: handleHeight / 2
            color: controlSlider.pressed ? "#f0f0f0" : "#f6f6f6"

            BasicLabel {
                id: valueLabel
                objectName: "valueLabel"
                anchors.centerIn: parent
                font.pixelSize: Math.floor(28 * scaleX)
                text: (control.pseudoFloat ? (control.value / 1000).toFixed(2) : String(control.value)) + control.units
            }
        }
    }

    RoundStepButton {
        id: plBtn
        objectName: "plBtn"
        plus: true
        width: control.height / 2
        height: width
        x: control.width - width + width / 6
        y: topLabel.y + topLabel.height + height / 4
        opacity: visible ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: 1000 } }
        onClicked: {
            if (control.value < control.maximumValue)
                control.value += control.stepSize
        }
    }
}
