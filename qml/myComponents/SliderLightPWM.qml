import QtQuick 2.15
import QtQuick.Controls.Basic 2.15

// The brightness slider: 0 to 100 in steps of ten on a dark pill-shaped
// track with a round light handle. Its size follows its parent's width.
Slider {
    id: sliderLightPWM
    objectName: "sliderLightPWM"

    from: 0
    to: 100
    stepSize: 10
    width: parent ? 0.7 * parent.width : 0
    height: width / 7

    // The whole control; no part of it marks the value.
    background: Rectangle {
        objectName: "sliderTrack"
        color: "#333"
        radius: height / 2
    }

    handle: Rectangle {
        objectName: "sliderHandle"
        x: sliderLightPWM.leftPadding + sliderLightPWM.visualPosition * (sliderLightPWM.availableWidth - width)
        y: sliderLightPWM.topPadding + sliderLightPWM.availableHeight / 2 - height / 2
        implicitWidth: 0.8 * sliderLightPWM.height
        implicitHeight: implicitWidth
        radius: width / 2
        color: sliderLightPWM.pressed ? "#f0f0f0" : "#f6f6f6"
        border.color: "#bdbebf"
        border.width: 1
    }
}
