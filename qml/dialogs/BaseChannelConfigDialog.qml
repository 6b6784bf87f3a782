import QtQuick 2.15
import OKIRO 1.0

// The common base of the pages that give the dash's inputs to lamps,
// gears and actions (placeholder).
PagePlaceholder {
    id: baseChannelConfigDialog
    objectName: "baseChannelConfigDialog"

    // A row took or released an input.
    signal digitalInputsBusyStateChanged()

    fullScreen: true
}
