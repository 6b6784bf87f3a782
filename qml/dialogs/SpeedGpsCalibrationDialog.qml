import QtQuick 2.15
import OKIRO 1.0

// The speed input's calibration against a known speed (placeholder).
PagePlaceholder {
    id: speedGpsCalibrationDialog
    objectName: "speedGpsCalibrationDialog"

    // The pulse input (0 to 3) that carries the speed sensor.
    property int portN: 0

    closesOnNewSettings: true
    dialogTitle.text: "калибровка датчика скорости"
}
