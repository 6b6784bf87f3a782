import QtQuick 2.15
import QtQuick.Controls.Basic 2.15

// A slider between a minus and a plus button under an optional title, its
// handle showing the value and units. The slider writes its value back into
// `value`, which replaces any binding a page put on it.
Item {
    id: controlSlider

    property string valueText: ""
    property string units: ""
    property string title: ""
    property real to: 0
    property real from: 0
    property real value: 0
    property real stepSize: 0
    property real titleFontSize: 22 * scaleX
    property bool isFloat: false
    property alias sliderY: sliderCenter.y
    property alias sliderHeight: sliderCenter.height

    function updateText(curValue) {
        var number = isFloat ? Number(curValue).toFixed(2) : String(Math.round(curValue))
        valueText = number + units
    }

    // The slider follows `value` through a connection rather than a binding:
    // its write-back into `value` would otherwise run inside the binding.
    Component.onCompleted: valueChanged.connect(sliderCenter.takeValue)

    onIsFloatChanged: updateText(sliderCenter.value)
    onUnitsChanged: updateText(sliderCenter.value)

    BasicLabel {
        id: sliderTitle
        objectName: "sliderTitle"
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.leftMargin: controlSlider.width * 0.1
        text: controlSlider.title
        horizontalAlignment: Text.AlignLeft
        font.pixelSize: Math.floor(controlSlider.titleFontSize)
    }

    RoundStepButton {
        id: minusBtn
        objectName: "minusBtn"
        width: controlSlider.height / 2
        height: width
        anchors.left: parent.left
        anchors.leftMargin: -width / 6
        anchors.top: controlSlider.title === "" ? parent.top : sliderTitle.bottom
        anchors.topMargin: height / 4
        onClicked: sliderCenter.decrease()
    }

    Slider {
        id: sliderCenter
        objectName: "sliderCenter"
        width: controlSlider.width - controlSlider.height
        height: controlSlider.height / 2
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: controlSlider.title === "" ? parent.top : sliderTitle.bottom
        anchors.topMargin: height / 4
        from: controlSlider.from
        to: controlSlider.to
        stepSize: controlSlider.stepSize
        snapMode: Slider.SnapAlways

        function takeValue() {
            value = controlSlider.value
        }
        function updateValue() {
            controlSlider.updateText(value)
            controlSlider.value = value
        }
        onValueChanged: updateValue()
        onVisualPositionChanged: updateValue()
        Component.onCompleted: {
            takeValue()
            updateValue()
        }

        background: Rectangle {
            width: sliderCenter.width
            height: sliderCenter.height
            radius: height * 0.5
            color: "#333"
        }

        handle: Rectangle {
            objectName: "sliderHandle"
            readonly property real handleHeight: sliderCenter.height * 0.8
            x: sliderCenter.leftPadding + sliderCenter.visualPosition * (sliderCenter.availableWidth - width)
            y: sliderCenter.topPadding + sliderCenter.availableHeight / 2 - height / 2
            implicitWidth: handleHeight * 2.5
            implicitHeight: handleHeight
            radius: handleHeight / 2
            color: sliderCenter.pressed ? "#f0f0f0" : "#f6f6f6"

            BasicLabel {
                objectName: "valueLabel"
                anchors.centerIn: parent
                text: controlSlider.valueText
                font.pixelSize: Math.floor(28 * scaleX)
            }
        }
    }

    RoundStepButton {
        id: plBtn1
        objectName: "plBtn1"
        plus: true
        width: controlSlider.height / 2
        height: width
        anchors.right: parent.right
        anchors.rightMargin: -width / 6
        anchors.top: controlSlider.title === "" ? parent.top : sliderTitle.bottom
        anchors.topMargin: height / 4
        onClicked: sliderCenter.increase()
    }
}
