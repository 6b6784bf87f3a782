import QtQuick 2.15
import QtTest 1.2
import OKIRO 1.0

// The dash preview's fit (DashPreviewFitCase) in the table mode, whose
// grid's bottom row stands under the switcher's count buttons and status
// labels.
HarnessWindow {
    id: oKiro

    DashPreviewFitCase {
        name: "DashPreviewFitGrids"
        window: oKiro
        modes: [2]
    }
}
