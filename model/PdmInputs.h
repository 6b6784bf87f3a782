#pragma once

// The module's own switch inputs and its CAN keypads.
//
// Inputs in the module image: the configuration word of input i
// (Tic124ModesBits) at 2048 + 2i, its 32-byte name at 2672 + 32i.
//
// PdmKeypadRecord, 1456 bytes, little-endian:
//   0 brightness  1 red  2 green  3 blue  4 configBits  5 keypad model
//   6 serial u16  8 button names 16 x 32  520 extra-input modes 24 x 1
//   544 extra-input names 24 x 32  1312 canId u16
//   1314/1316/1318 red/green/blue indicator active bits u16
//   1320/1336/1352 red/green/blue indicator function ids 16 x 1
//   1368 88 bytes never read nor written

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <cstdint>

class PdmTicInput : public QObject
{
    Q_OBJECT
    Q_PROPERTY(uint16_t config READ config WRITE setConfig NOTIFY settingsChanged)
    Q_PROPERTY(QString inputName READ inputName WRITE setInputName NOTIFY settingsChanged)

public:
    static constexpr int Count = 24;
    static constexpr int ConfigOffset = 2048;
    static constexpr int NamesOffset = 2672;
    static constexpr int NameSize = 32;
    // The bytes of UTF-8 the record keeps of a name: its field but the NUL
    // that ends it. The pages' name fields take no more.
    enum Limits { NameBytes = NameSize - 1 };
    Q_ENUM(Limits)

    explicit PdmTicInput(QObject *parent = nullptr);

    uint16_t config() const { return m_config; }
    QString inputName() const { return m_inputName; }

    void setConfig(uint16_t value);
    void setInputName(const QString &value);

    // Input `index` (0..Count-1) from / into the whole module image: its
    // configuration word and its name field, nothing else. Loading emits
    // settingsChanged() once.
    void loadFromStruct(const char *image, int index);
    void saveToStruct(char *image, int index) const;

signals:
    void settingsChanged();

private:
    uint16_t m_config = 0;
    QString m_inputName;
};

class PdmKeypadConfig : public QObject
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
    Q_PROPERTY(QList<uint8_t> tic124InputsConfig READ tic124InputsConfig WRITE setTic124InputsConfig NOTIFY settingsChanged)
    Q_PROPERTY(QStringList tic124InputsNames READ tic124InputsNames WRITE setTic124InputsNames NOTIFY settingsChanged)
    Q_PROPERTY(uint16_t canId READ canId WRITE setCanId NOTIFY settingsChanged)
    Q_PROPERTY(uint16_t redFunctionsActiveBits READ redFunctionsActiveBits WRITE setRedFunctionsActiveBits NOTIFY settingsChanged)
    Q_PROPERTY(uint16_t greenFunctionsActiveBits READ greenFunctionsActiveBits WRITE setGreenFunctionsActiveBits NOTIFY settingsChanged)
    Q_PROPERTY(uint16_t blueFunctionsActiveBits READ blueFunctionsActiveBits WRITE setBlueFunctionsActiveBits NOTIFY settingsChanged)
    Q_PROPERTY(QList<uint8_t> ledRedFunction READ ledRedFunction WRITE setLedRedFunction NOTIFY settingsChanged)
    Q_PROPERTY(QList<uint8_t> ledGreenFunction READ ledGreenFunction WRITE setLedGreenFunction NOTIFY settingsChanged)
    Q_PROPERTY(QList<uint8_t> ledBlueFunction READ ledBlueFunction WRITE setLedBlueFunction NOTIFY settingsChanged)

public:
    static constexpr int Count = 4;
    static constexpr int FirstRecordOffset = 24640;
    static constexpr int RecordSize = 1456;
    static constexpr int ButtonsCount = 16;
    static constexpr int ExtraInputsCount = 24;
    static constexpr int NameSize = 32;
    // The bytes of UTF-8 the record keeps of each name: its field but the
    // NUL that ends it. The pages' name fields take no more.
    enum Limits { NameBytes = NameSize - 1 };
    Q_ENUM(Limits)

    explicit PdmKeypadConfig(QObject *parent = nullptr);

    uint8_t ledsAndWs2812bBrightness() const { return m_ledsAndWs2812bBrightness; }
    uint8_t redColor() const { return m_redColor; }
    uint8_t greenColor() const { return m_greenColor; }
    uint8_t blueColor() const { return m_blueColor; }
    uint8_t keypadConfigBits() const { return m_keypadConfigBits; }
    uint8_t keypadType() const { return m_keypadType; }
    uint16_t keypadSerial() const { return m_keypadSerial; }
    QStringList buttonsNames() const { return m_buttonsNames; }
    QList<uint8_t> tic124InputsConfig() const { return m_tic124InputsConfig; }
    QStringList tic124InputsNames() const { return m_tic124InputsNames; }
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
    void setButtonsNames(const QStringList &value);
    void setTic124InputsConfig(const QList<uint8_t> &value);
    void setTic124InputsNames(const QStringList &value);
    void setCanId(uint16_t value);
    void setRedFunctionsActiveBits(uint16_t value);
    void setGreenFunctionsActiveBits(uint16_t value);
    void setBlueFunctionsActiveBits(uint16_t value);
    void setLedRedFunction(const QList<uint8_t> &value);
    void setLedGreenFunction(const QList<uint8_t> &value);
    void setLedBlueFunction(const QList<uint8_t> &value);

    // Fills every field from one PdmKeypadRecord; the lists get back their
    // fixed lengths. Emits settingsChanged() once.
    void loadFromStruct(const char *record);
    // Writes every field the model knows into the record. The record is not
    // cleared first: bytes 1368-1455 and the bytes behind each name's NUL
    // keep what the image held. A list of another length is cut, a missing
    // entry written as zero or an empty name.
    void saveToStruct(char *record) const;

signals:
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
    QList<uint8_t> m_tic124InputsConfig;
    QStringList m_tic124InputsNames;
    uint16_t m_canId = 0;
    uint16_t m_redFunctionsActiveBits = 0;
    uint16_t m_greenFunctionsActiveBits = 0;
    uint16_t m_blueFunctionsActiveBits = 0;
    QList<uint8_t> m_ledRedFunction;
    QList<uint8_t> m_ledGreenFunction;
    QList<uint8_t> m_ledBlueFunction;
};
