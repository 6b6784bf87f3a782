import QtQuick 2.15
import OKIRO 1.0

// The module's settings password (placeholder): setting a new one, or
// entering the one that unlocks the settings.
PagePlaceholder {
    id: pdmPasswordSettingsDialog
    objectName: "pdmPasswordSettingsDialog"

    // True: a new password is set; false: the password is asked for.
    property bool isSetPassword: false

    dialogTitle.text: isSetPassword ? "Установить парольную защиту на доступ к настройкам?"
                                    : "Введите пароль, чтобы получить доступ к настройкам"
}
