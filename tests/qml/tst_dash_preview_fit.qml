import QtQuick 2.15
import QtTest 1.2
import OKIRO 1.0

// The dash preview's fit (DashPreviewFitCase) in the main mode, whose
// bottom row stands under the switcher's count buttons and status labels.
HarnessWindow {
    id: oKiro

    DashPreviewFitCase {
        name: "DashPreviewFit"
        window: oKiro
        modes: [0]
    }
}
