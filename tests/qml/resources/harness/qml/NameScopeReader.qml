import QtQuick 2.15

// Tells whether the settings stack's names reach the context it was made in.
Item {
    objectName: "nameScopeReader"
    readonly property bool seesStack: typeof settingsStackView !== "undefined"
    readonly property bool seesPages: typeof pdmSettings !== "undefined" && typeof keypadSettinsDialog !== "undefined"
}
