import QtQuick 2.15
import OKIRO 1.0

// The sensors read from the ECU, or the sensors' warnings (placeholder).
PagePlaceholder {
    id: sensorsByInputType
    objectName: "sensorsByInputType"

    // Lists the sensors read from the ECU.
    property bool setEcu: false
    // Lists the sensors' warnings.
    property bool setWarnings: false

    fullScreen: true
    dialogTitle.text: setWarnings ? "Активируйте и настройте предупреждения по желаемым показателям"
                                  : "Выберите какие данные получать с ECU"
}
