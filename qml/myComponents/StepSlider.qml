import QtQuick 2.15
import QtQuick.Controls.Basic 2.15
import OKIRO 1.0

// A slider over whole steps: a dark pill-shaped track and a white round
// handle with a grey rim. Pages write their setting from `moved`, which
// only the user's drag, click or key sends: a value set from the model,
// or the bound a value outside from/to is brought back to, writes nothing.
Slider {
    id: stepSlider

    from: 0
    to: 10
    stepSize: 1
    snapMode: Slider.SnapAlways
    width: 300 * AppStyle.pixelScale
    height: 40 * AppStyle.pixelScale

    background: Rectangle {
        objectName: "stepSliderTrack"
        x: stepSlider.leftPadding
        y: stepSlider.topPadding + (stepSlider.availableHeight - height) / 2
        width: stepSlider.availableWidth
        height: 0.5 * stepSlider.availableHeight
        radius: height / 2
        color: "#333"
    }

    handle: Rectangle {
        objectName: "stepSliderHandle"
        x: stepSlider.leftPadding + stepSlider.visualPosition * (stepSlider.availableWidth - width)
        y: stepSlider.topPadding + (stepSlider.availableHeight - height) / 2
        width: stepSlider.availableHeight
        height: width
        radius: width / 2
        color: stepSlider.pressed ? "#f0f0f0" : "white"
        border.color: "#777"
        border.width: 1
    }
}
