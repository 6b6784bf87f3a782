import QtQuick 2.15
import OKIRO 1.0

// The dash's brightness (placeholder): as wide as the window, at most 700
// design pixels high.
PagePlaceholder {
    id: lightPwmDialog
    objectName: "lightPwmDialog"
    workingWidth: width
    backgroundItemHeight: 700 * AppStyle.pixelScale
    dialogTitle.text: "Яркость"
}
