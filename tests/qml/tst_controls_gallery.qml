import QtQuick 2.15
import QtTest 1.2
import OKIRO 1.0

// Every control in its states on two pages, grabbed at desktop sizes and at
// a phone's landscape size, to be looked at (the grab folder of README.md).
HarnessWindow {
    id: oKiro

    ListModel {
        id: comboModel
        ListElement { text: "Аналоговый вход 1"; disabled: false }
        ListElement { text: "Аналоговый вход 2 (занят: Датчик масла)"; disabled: true }
        ListElement { text: "Аналоговый вход 3"; disabled: false }
        ListElement { text: "<b>not bold</b>"; disabled: false }
    }
    ListModel {
        id: rowModel
        ListElement { title: "Функция 1" }
        ListElement { title: "Функция 2" }
        ListElement { title: "Функция 3" }
    }

    Rectangle {
        anchors.fill: parent
        color: "#e8e8e8"

        // Buttons, labels, fields and toggles.
        Column {
            id: firstPage
            x: 20 * scaleX
            y: 20 * scaleX
            spacing: 16 * scaleX

            Row {
                spacing: 16 * scaleX
                BasicButton { text: "Сохранить" }
                BasicButton { text: "Удалить"; color: "#E24147"; icon.source: "qrc:/harness/images/wide.svg" }
                BasicButton { icon.source: "qrc:/harness/images/square.svg"; color: "#333" }
                BasicButton { text: "Отмена"; enabled: false }
                // Takes no focus, so that the focused field keeps its look.
                BasicButton { id: pressedButton; text: "Нажата"; focusPolicy: Qt.NoFocus }
                BasicButton { text: "Две\nстроки"; color: "#2385b2" }
            }

            Row {
                spacing: 16 * scaleX
                BasicButton {
                    text: "Строка списка"; width: 360 * scaleX; height: AppStyle.basicRowHeight; radius: 0
                    textHorizontalAlignment: Text.AlignLeft
                    listRightIcon: "qrc:/OKIRO/images/icons/arrow_down_black.svg"
                    color: "white"; fontColor: "#1a1a1a"
                }
                Rectangle {
                    width: 260 * scaleX; height: AppStyle.basicRowHeight; color: "white"
                    ListIconWrapper { id: wideIcon; icon_src: "qrc:/harness/images/wide.svg" }
                    BasicLabel { anchors.left: wideIcon.right; anchors.verticalCenter: parent.verticalCenter; text: "Широкая" }
                }
                Rectangle {
                    width: 260 * scaleX; height: AppStyle.basicRowHeight; color: "white"
                    ListIconWrapper { id: squareIcon; icon_src: "qrc:/harness/images/square.svg" }
                    BasicLabel { anchors.left: squareIcon.right; anchors.verticalCenter: parent.verticalCenter; text: "Квадрат" }
                }
                Column {
                    BasicLabel { text: "Метка <b>жирная</b>"; color: "#1a1a1a" }
                    BasicLabel { text: "Mixed case"; font.capitalization: Font.MixedCase; color: "gray" }
                }
            }

            Row {
                spacing: 16 * scaleX
                MyTextField { placeholderText: "имя" }
                MyTextField { text: "Текст поля" }
                MyTextField { text: "Выключено"; enabled: false }
                IntTextField { id: focusedInt; intValue: 120; enabled: true }
                IntTextField { id: badInt; intFrom: -32768; intTo: 32767; enabled: true }
            }

            Row {
                spacing: 16 * scaleX
                FloatTextField { floatFrom: 0; floatTo: 50; floatDec: 2; floatValue: 14.7; enabled: true }
                FloatTextField { enabled: true }
                HexTextField { intTo: 0x7FF; intValue: 0x1A }
                HexTextField { intTo: 0x7FF; isBad: true; enabled: true }
                IntTextField { text: ""; enabled: true }
            }

            Row {
                spacing: 16 * scaleX
                CheckBoxRimu { text: "Включено"; checked: true; enabled: true }
                CheckBoxRimu { text: "Предупреждать\nсообщением на экране"; enabled: true }
                CheckBoxRimu { text: "Выкл., недоступно"; enabled: false }
            }

            Row {
                spacing: 16 * scaleX
                CheckBoxRimu { text: "Вкл., недоступно"; checked: true; enabled: false }
                CheckBoxRimu { width: 2 * height; checked: true; enabled: true }
                CheckBoxRimu { width: 2 * height; enabled: true }
            }

            Row {
                spacing: 8 * scaleX
                MyRadioButton { width: 160 * scaleX; text: "DEC"; font.pixelSize: AppStyle.basicFontSize }
                MyRadioButton { width: 160 * scaleX; text: "HEX"; checked: true; font.pixelSize: AppStyle.basicFontSize }
                MyRadioButton { width: 450 * scaleX; text: "Последнее состояние" }
                MyRadioButton { width: 200 * scaleX; text: "Сбросить"; enabled: false; font.pixelSize: AppStyle.basicFontSize }
            }
        }

        // Combo boxes, sliders and layout containers.
        Column {
            id: secondPage
            visible: !firstPage.visible
            x: 20 * scaleX
            y: 20 * scaleX
            spacing: 16 * scaleX

            Row {
                spacing: 16 * scaleX
                MyComboBox { model: comboModel; enabled: true }
                MyComboBox { model: comboModel; currentIndex: 2; comboColor: "#333"; enabled: true; focusHighlight: true }
                MyComboBox { model: comboModel; comboColor: "white"; textColor: "#353637"; borderColor: "gray"; uppercase: false; enabled: true }
                MyComboBox { model: comboModel; enabled: false }
            }

            Row {
                spacing: 16 * scaleX
                MyComboBox { id: openCombo; model: comboModel; currentIndex: 3; enabled: true; width: 250 * scaleX }
                MyComboBox2 { model: comboModel; enabled: true }
                MyComboBox2 { model: comboModel; focusHighlight: true; comboColor: "#333"; enabled: true }
            }

            Row {
                spacing: 60 * scaleX
                MySlider { text: "Ток, А"; minimumValue: 1; maximumValue: 30; stepSize: 1; value: 12; units: " А"; enabled: true }
                MySlider { text: "Время"; pseudoFloat: true; minimumValue: 100; maximumValue: 12000; stepSize: 100; value: 1500; units: " с" }
                MySliderWithButtons { width: 300 * scaleX; height: 120 * scaleX; title: "Яркость"; from: 0; to: 100; stepSize: 5; value: 40; units: "%" }
                MySliderWithButtons { width: 300 * scaleX; height: 60 * scaleX; from: 0; to: 1; stepSize: 0.05; value: 0.35; isFloat: true }
            }

            Row {
                spacing: 40 * scaleX
                MyGroup {
                    width: 260 * scaleX; height: 120 * scaleX; title: "Лучший круг(в логе)"
                    BasicLabel { text: "1:23.456"; color: "#1a1a1a" }
                }
                MyFlickable {
                    width: 160 * scaleX; height: 140 * scaleX; contentHeight: 400 * scaleX; clip: true
                    Rectangle { width: 140 * scaleX; height: 400 * scaleX; color: "#cfd8dc" }
                }
                ListView {
                    width: 340 * scaleX; height: 3 * AppStyle.basicRowHeight; model: rowModel; interactive: false
                    delegate: MyListViewRow {
                        width: 340 * scaleX; height: AppStyle.basicRowHeight
                        BasicLabel { x: 20 * scaleX; anchors.verticalCenter: parent.verticalCenter; text: model.title; color: "#1a1a1a" }
                    }
                }
                MyColumn {
                    width: 120 * scaleX; height: 140 * scaleX
                    Rectangle { width: 120 * scaleX; height: 20 * scaleX; color: "#2385b2" }
                    Rectangle { width: 120 * scaleX; height: 20 * scaleX; color: "#67AA43" }
                    Rectangle { width: 120 * scaleX; height: 20 * scaleX; color: "#E24147" }
                }
                MyRow {
                    width: 220 * scaleX; height: 40 * scaleX
                    Rectangle { width: 40 * scaleX; height: 40 * scaleX; color: "#2385b2" }
                    Rectangle { width: 40 * scaleX; height: 40 * scaleX; color: "#67AA43" }
                    Rectangle { width: 40 * scaleX; height: 40 * scaleX; color: "#E24147" }
                }
            }
        }
    }

    TestCase {
        name: "Gallery"
        when: windowShown

        function test_grab_data() {
            return [
                { tag: "desktop 900", width: 900, height: 600, mobile: false },
                { tag: "desktop 1280", width: 1280, height: 800, mobile: false },
                { tag: "phone 2340", width: 2340, height: 1080, mobile: true }
            ]
        }
        function test_grab(data) {
            oKiro.setUp(data.width, data.height, data.mobile)
            tryCompare(oKiro, "sizeApplied", true)
            var name = "gallery-" + data.width + "x" + data.height

            firstPage.visible = true
            badInt.text = "-"
            focusedInt.forceActiveFocus()
            mousePress(pressedButton)
            wait(700)   // the pressed colour fades in over 600 ms
            waitForRendering(oKiro)
            oKiro.saveGrab(this, name + "-1")
            mouseRelease(pressedButton)

            firstPage.visible = false
            openCombo.popup.open()
            tryCompare(openCombo.popup, "opened", true)
            // Placed below the box once the rows exist.
            tryCompare(openCombo.popup, "y", openCombo.height + 5 * AppStyle.pixelScale)
            waitForRendering(oKiro)
            oKiro.saveGrab(this, name + "-2")
            openCombo.popup.close()
            tryCompare(openCombo.popup, "visible", false)
        }
    }
}
