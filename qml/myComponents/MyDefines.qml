pragma Singleton
import QtQuick 2.15

// Fixed pool sizes of the devices, and fixed addresses of the pages.
Item {
    visible: false

    // A web map's page of one place, to be followed by "latitude,longitude"
    // in degrees.
    readonly property string mapPlaceUrlPrefix: "https://www.openstreetmap.org/search?query="

    // The module's logic functions (the length of DevSettings.pdm.functions).
    readonly property int max_PDM_FUNCTIONS_COUNT: 200
    // The dash's logic functions.
    readonly property int max_DASH_FUNCTIONS_COUNT: 60

    // The longest track name the user types: its field shows so many of
    // any letters whole at a readable size, and a start-line file keeps any
    // of them whole.
    readonly property int trackNameLength: 16
}
