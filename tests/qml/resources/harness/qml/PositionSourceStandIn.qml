import QtQuick 2.15
import "qrc:/harness/qml/PositionSourceStart.js" as PositionSourceStart

// Stands in for the program's DevicePositionSource in tests: no location
// service is asked. Redirect qrc:/OKIRO/qml/myComponents/DevicePositionSource.qml
// here in initTestCase(), before anything creates one. It starts with the
// methods and error state of PositionSourceStart.begin() (satellite, no
// error, when not set), reports itself set up when it is complete, and
// delivers the speeds a test gives deliver(); a test changes
// `supportedPositioningMethods` and `sourceError` as the platform would.
Item {
    id: positionSourceStandIn

    property int supportedPositioningMethods: PositionSourceStart.methods
    property int sourceError: PositionSourceStart.error
    // What the source was asked for, as set by its user.
    property int updateInterval: 0
    property bool active: false
    property int preferredPositioningMethods: 0
    // The speeds delivered so far.
    property int deliveries: 0

    signal setUp()
    signal groundSpeed(real metresPerSecond)

    // A new position with ground speed `metresPerSecond` (NaN: none known).
    function deliver(metresPerSecond) {
        ++deliveries
        groundSpeed(metresPerSecond)
    }

    visible: false

    Component.onCompleted: setUp()
}
