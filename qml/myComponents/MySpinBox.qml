import QtQuick 2.15
import QtQuick.Controls.Basic 2.15
import OKIRO 1.0

// A bounded whole number: the value with its units in a white box between a
// minus and a plus button. A click steps once; holding a button repeats the
// step ever faster; a click on the value asks for a typed number. In its
// decimal mode (`pseudoFloat`) it keeps an integer and shows and takes that
// integer divided by `precision` (milliseconds shown as seconds, hundredths
// as units). Every part is sized from the height.
Item {
    id: mySpinBox
    objectName: "mySpinBox"

    property int value: 1000
    property int minimumValue: 1000
    property int maximumValue: 15000
    property int spinStepSize: 50
    property string units: ""
    property real fontSize: AppStyle.basicFontSize
    property bool pseudoFloat: false
    property int precision: 1000
    // True: the buttons and the repeat leave `value` alone; the page steps
    // it in its own handlers on plusButton and minusButton.
    property bool customBtnFunctions: false
    property bool uppercase: true
    property bool isTextInputAvailable: true

    property alias centerSpinBox: centerSpinBox
    property alias minusButton: minusButton
    property alias plusButton: plusButton

    // A typed value was written to `value` (never after a button step).
    signal newInputValueAccepted()

    height: AppStyle.spinboxHeight
    width: 5 * height
    opacity: enabled ? 1 : 0.5
    Behavior on opacity {
        NumberAnimation { duration: 500; easing.type: Easing.Linear }
    }

    // A bound that moves pulls the value with it; a new value is kept in
    // range only while the range is one. The rules start once the control
    // is complete: a page's declaration sets value and bounds in no fixed
    // order, and a value set before its bounds must not be pulled to the
    // default ones.
    QtObject {
        id: d
        property bool complete: false
    }

    function keepInRange() {
        if (maximumValue <= minimumValue)
            return
        if (value < minimumValue)
            value = minimumValue
        else if (value > maximumValue)
            value = maximumValue
    }

    onMinimumValueChanged: {
        if (d.complete && value < minimumValue)
            value = minimumValue
    }
    onMaximumValueChanged: {
        if (d.complete && value > maximumValue)
            value = maximumValue
    }
    onValueChanged: {
        if (d.complete)
            keepInRange()
    }
    Component.onCompleted: {
        d.complete = true
        keepInRange()
    }

    // A step that would reach or pass a bound lands on it.
    function stepDown() {
        if (customBtnFunctions)
            return
        value = value - spinStepSize > minimumValue ? value - spinStepSize : minimumValue
    }
    function stepUp() {
        if (customBtnFunctions)
            return
        value = value + spinStepSize < maximumValue ? value + spinStepSize : maximumValue
    }

    function displayText() {
        var number = pseudoFloat ? (value / precision).toFixed(2) : String(value)
        return number + " " + units
    }

    // The entry pop-up on the window; its number passes the range rules like
    // any other value.
    function openEntry() {
        if (!isTextInputAvailable || !enabled)
            return
        var props = { dialogTitle: "Ввод значения", dialogText: "", isCancelBtnVisible: true }
        if (pseudoFloat) {
            props.isFloatInput = true
            props.floatValue = value / precision
            props.floatFrom = minimumValue / precision
            props.floatTo = maximumValue / precision
            props.floatDec = spinStepSize === 100 ? 1 : 2
        } else {
            props.isIntInput = true
            props.intValue = value
            props.intFrom = minimumValue
            props.intTo = maximumValue
        }
        createDialog(props, function (dialog) {
            if (mySpinBox.pseudoFloat) {
                // 0.29 * 100 is 28.999...: rounded, halves away from zero.
                var scaled = dialog.floatValue * mySpinBox.precision
                mySpinBox.value = (scaled < 0 ? -1 : 1) * Math.round(Math.abs(scaled))
            } else {
                mySpinBox.value = dialog.intValue
            }
            mySpinBox.newInputValueAccepted()
        })
    }

    // The repeat of a held button: each tick first shortens the next gap by
    // 20 ms down to about 70, then steps the button still held.
    Timer {
        id: thisTimer
        objectName: "thisTimer"
        repeat: true
        interval: 200
        onTriggered: {
            if (interval > 75)
                interval = interval - 20
            if (plusButton.pressed)
                mySpinBox.stepUp()
            else if (minusButton.pressed)
                mySpinBox.stepDown()
        }
    }

    Rectangle {
        id: centerSpinBox
        objectName: "centerSpinBox"
        width: 3 * mySpinBox.height
        height: mySpinBox.height
        anchors.horizontalCenter: parent.horizontalCenter
        color: "white"
        border.width: 1
        border.color: "gray"

        Text {
            id: valueText
            objectName: "valueText"
            anchors.centerIn: parent
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            textFormat: Text.PlainText
            text: mySpinBox.displayText()
            color: "black"
            font.pixelSize: mySpinBox.fontSize
            font.family: cFontLoaderMediumItalic.name
            font.capitalization: mySpinBox.uppercase ? Font.AllUppercase : Font.MixedCase
        }

        ClickArea {
            id: tapArea
            objectName: "tapArea"
            anchors.centerIn: parent
            width: 2 * mySpinBox.height
            height: parent.height
            // Without a typed entry the value takes no click.
            enabled: mySpinBox.isTextInputAvailable
            onClicked: mySpinBox.openEntry()
        }
    }

    component StepButton: Button {
        id: stepButton
        property alias bars: bars
        width: mySpinBox.height
        height: mySpinBox.height
        padding: 0
        visible: mySpinBox.enabled
        background: Rectangle {
            color: stepButton.pressed ? "lightGray" : "white"
            border.width: 1
            border.color: "gray"
            radius: 0.08 * mySpinBox.height
        }
        contentItem: Item {
            id: bars
            Rectangle {
                anchors.centerIn: parent
                width: mySpinBox.height / 3
                height: mySpinBox.height / 15
                color: "#2584b4"
            }
        }
    }

    StepButton {
        id: minusButton
        objectName: "minusButton"
        x: 0.06 * mySpinBox.height
        onClicked: mySpinBox.stepDown()
        // A hold steps by the timer alone, from the gap the last minus hold
        // reached (a release of plus sets it back to 250 ms).
        onPressAndHold: thisTimer.start()
        onReleased: thisTimer.stop()
    }

    StepButton {
        id: plusButton
        objectName: "plusButton"
        x: mySpinBox.width - 0.06 * mySpinBox.height - width
        onClicked: mySpinBox.stepUp()
        onPressAndHold: {
            thisTimer.interval = 250
            thisTimer.start()
        }
        onReleased: {
            thisTimer.interval = 250
            thisTimer.stop()
        }

        Rectangle {
            parent: plusButton.bars
            anchors.centerIn: parent
            width: mySpinBox.height / 15
            height: mySpinBox.height / 3
            color: "#2584b4"
        }
    }
}
