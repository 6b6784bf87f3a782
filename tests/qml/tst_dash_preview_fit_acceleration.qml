import QtQuick 2.15
import QtTest 1.2
import OKIRO 1.0

// The dash preview's fit (DashPreviewFitCase) in the acceleration mode,
// which has no cells to count but the switcher's status labels along its
// bottom edge.
HarnessWindow {
    id: oKiro

    DashPreviewFitCase {
        name: "DashPreviewFitAcceleration"
        window: oKiro
        modes: [4]
    }
}
