import QtQuick 2.15

// What the main screen area shows until the start screen of the selected
// device replaces it.
Rectangle {
    id: splashScreen
    objectName: "splashScreen"
    anchors.fill: parent
    color: "black"

    Image {
        id: splashImage
        objectName: "splashImage"
        anchors.centerIn: parent
        source: "qrc:/OKIRO/images/splash.svg"
        sourceSize.width: Math.floor(splashScreen.width / 4)
        smooth: true
        antialiasing: true
    }
}
