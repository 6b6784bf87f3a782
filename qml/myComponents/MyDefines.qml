pragma Singleton
import QtQuick 2.15

// Fixed pool sizes of the devices.
Item {
    visible: false

    // The module's logic functions (the length of DevSettings.pdm.functions).
    readonly property int max_PDM_FUNCTIONS_COUNT: 200
    // The dash's logic functions.
    readonly property int max_DASH_FUNCTIONS_COUNT: 60
}
