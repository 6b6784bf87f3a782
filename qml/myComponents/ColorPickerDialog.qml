import QtQuick 2.15
import QtQuick.Dialogs

// The platform's colour chooser. The opener sets `selectedColor` to the
// colour shown now, calls open() and takes `selectedColor` on `accepted`;
// a cancel sends `rejected` and leaves everything as it was.
ColorDialog {
    id: colorPickerDialog
    objectName: "colorPickerDialog"
    title: "Please choose a color"
}
