import QtQuick 2.15
import QtPositioning 6.0
import OKIRO 1.0

// The position source of the computer or phone, reduced to what the speed
// calibration reads: the methods it supports, its error state and the ground
// speed of each position. The location service behind it belongs to the
// platform; this is the one place that reaches it.
Item {
    id: devicePositionSource

    readonly property int supportedPositioningMethods: source.supportedPositioningMethods
    readonly property int sourceError: source.sourceError
    property alias updateInterval: source.updateInterval
    property alias active: source.active
    property alias preferredPositioningMethods: source.preferredPositioningMethods

    // The source is set up: its supported methods are known.
    signal setUp()
    // A new position's ground speed in m/s; NaN when it carries none.
    signal groundSpeed(real metresPerSecond)

    visible: false

    PositionSource {
        id: source
        onPositionChanged: devicePositionSource.groundSpeed(position.speedValid ? position.speed : NaN)
        Component.onCompleted: devicePositionSource.setUp()
    }
}
