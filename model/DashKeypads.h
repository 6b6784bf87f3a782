#pragma once

// One of the dash's two CAN keypads.
//
// Records are passed as a pointer to the first byte of the record inside the
// settings image (const char * to read, char * to write); the caller makes
// sure the whole record lies inside the image.
//
// OkiroKeypadRecord, 576 bytes, little-endian:
//   0 ledsAndWs2812bBrightness  1 redColor  2 greenColor  3 blueColor
//   4 keypadConfigBits  5 keypadType  6 keypadSerial u16
//   8 buttonsNames: 16 fields of 32 bytes   520 canId u16
//   522 redFunctionsActiveBits u16  524 greenFunctionsActiveBits u16
//   526 blueFunctionsActiveBits u16  528 ledRedFunction[16]
//   544 ledGreenFunction[16]  560 ledBlueFunction[16]

#include <QList>
#include <QObject>
#include <QStringList>

#include <cstdint>

class OkiroKeypad : public QObject
{
    Q_OBJECT
    Q_PROPERTY(uint8_t ledsAndWs2812bBrightness READ ledsAndWs2812bBrightness WRITE setLedsAndWs2812bBrightness NOTIFY settingsChanged)
    Q_PROPERTY(uint8_t redColor READ redColor WRITE setRedColor NOTIFY settingsChanged)
    Q_PROPERTY(uint8_t greenColor READ greenColor WRITE setGreenColor NOTIFY settingsChanged)
    Q_PROPERTY(uint8_t blueColor READ blueColor WRITE setBlueColor NOTIFY settingsChanged)
    Q_PROPERTY(uint8_t keypadConfigBits READ keypadConfigBits WRITE setKeypadConfigBits NOTIFY settingsChanged)
    Q_PROPERTY(uint8_t keypadType READ keypadType WRITE setKeypadType NOTIFY settingsChanged)
    Q_PROPERTY(uint16_t keypadSerial READ keypadSerial WRITE setKeypadSerial NOTIFY settingsChanged)
    Q_PROPERTY(QStringList buttonsNames READ buttonsNames WRITE setButtonsNames NOTIFY settingsChanged)
    Q_PROPERTY(uint16_t canId READ canId WRITE setCanId NOTIFY settingsChanged)
    Q_PROPERTY(uint16_t redFunctionsActiveBits READ redFunctionsActiveBits WRITE setRedFunctionsActiveBits NOTIFY settingsChanged)
    Q_PROPERTY(uint16_t greenFunctionsActiveBits READ greenFunctionsActiveBits WRITE setGreenFunctionsActiveBits NOTIFY settingsChanged)
    Q_PROPERTY(uint16_t blueFunctionsActiveBits READ blueFunctionsActiveBits WRITE setBlueFunctionsActiveBits NOTIFY settingsChanged)
    Q_PROPERTY(QList<uint8_t> ledRedFunction READ ledRedFunction WRITE setLedRedFunction NOTIFY settingsChanged)
    Q_PROPERTY(QList<uint8_t> ledGreenFunction READ ledGreenFunction WRITE setLedGreenFunction NOTIFY settingsChanged)
    Q_PROPERTY(QList<uint8_t> ledBlueFunction READ ledBlueFunction WRITE setLedBlueFunction NOTIFY settingsChanged)
public:
    static constexpr int RecordSize = 576;
    static constexpr int ButtonCount = 16;
    static constexpr int ButtonNameSize = 32;
    // The bytes of UTF-8 the record keeps of each name: its field but the
    // NUL that ends it. The pages' name fields take no more.
    enum Limits { NameBytes = ButtonNameSize - 1 };
    Q_ENUM(Limits)

    // The values a keypad record without a usable identity is given.
    static constexpr uint16_t DefaultSerial = 0xFFFF;
    static constexpr uint8_t DefaultType = 8; // Device_Keypad7
    static constexpr uint16_t DefaultCanId = 280;
    static constexpr uint8_t DefaultBrightness = 0xF6;
    static constexpr uint8_t DefaultColor = 255;
    static constexpr uint8_t SleepConfigBit = 0x02;

    explicit OkiroKeypad(QObject *parent = nullptr);

    uint8_t ledsAndWs2812bBrightness() const { return m_ledsAndWs2812bBrightness; }
    uint8_t redColor() const { return m_redColor; }
    uint8_t greenColor() const { return m_greenColor; }
    uint8_t blueColor() const { return m_blueColor; }
    uint8_t keypadConfigBits() const { return m_keypadConfigBits; }
    uint8_t keypadType() const { return m_keypadType; }
    uint16_t keypadSerial() const { return m_keypadSerial; }
    QStringList buttonsNames() const { return m_buttonsNames; }
    uint16_t canId() const { return m_canId; }
    uint16_t redFunctionsActiveBits() const { return m_redFunctionsActiveBits; }
    uint16_t greenFunctionsActiveBits() const { return m_greenFunctionsActiveBits; }
    uint16_t blueFunctionsActiveBits() const { return m_blueFunctionsActiveBits; }
    QList<uint8_t> ledRedFunction() const { return m_ledRedFunction; }
    QList<uint8_t> ledGreenFunction() const { return m_ledGreenFunction; }
    QList<uint8_t> ledBlueFunction() const { return m_ledBlueFunction; }

    void setLedsAndWs2812bBrightness(uint8_t value);
    void setRedColor(uint8_t value);
    void setGreenColor(uint8_t value);
    void setBlueColor(uint8_t value);
    void setKeypadConfigBits(uint8_t value);
    void setKeypadType(uint8_t value);
    void setKeypadSerial(uint16_t value);
    // The four lists always hold 16 entries: a longer list is cut, a
    // shorter one padded with empty names or zeros.
    void setButtonsNames(const QStringList &value);
    void setCanId(uint16_t value);
    void setRedFunctionsActiveBits(uint16_t value);
    void setGreenFunctionsActiveBits(uint16_t value);
    void setBlueFunctionsActiveBits(uint16_t value);
    void setLedRedFunction(const QList<uint8_t> &value);
    void setLedGreenFunction(const QList<uint8_t> &value);
    void setLedBlueFunction(const QList<uint8_t> &value);

    // Fills the keypad from one record. A record with canId 0 or keypadType
    // 0 describes no keypad: it gets the default identity, brightness and
    // colours and the sleep bit (names, active bits and function lists stay
    // as loaded). Emits settingsChanged() once.
    void loadFromStruct(const char *record);
    // Writes all 576 bytes of one record.
    void saveToStruct(char *record) const;

Q_SIGNALS:
    void settingsChanged();

private:
    uint8_t m_ledsAndWs2812bBrightness = 0;
    uint8_t m_redColor = 0;
    uint8_t m_greenColor = 0;
    uint8_t m_blueColor = 0;
    uint8_t m_keypadConfigBits = 0;
    uint8_t m_keypadType = 0;
    uint16_t m_keypadSerial = 0;
    QStringList m_buttonsNames;
    uint16_t m_canId = 0;
    uint16_t m_redFunctionsActiveBits = 0;
    uint16_t m_greenFunctionsActiveBits = 0;
    uint16_t m_blueFunctionsActiveBits = 0;
    QList<uint8_t> m_ledRedFunction;
    QList<uint8_t> m_ledGreenFunction;
    QList<uint8_t> m_ledBlueFunction;
};
