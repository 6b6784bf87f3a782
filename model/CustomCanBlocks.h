#pragma once

// The custom-CAN blocks of the dash and of the module, each with its CAN
// analog inputs.
//
// Blocks and records are passed as a pointer to their first byte inside the
// settings image (const char * to read, char * to write); the caller makes
// sure the whole block lies inside the image.
//
// OkiroCustomCanStruct, 4168 bytes:
//   0 16 received-message slots (only 0..7 used; bytes 64..127 untouched)
//   128 8 sent messages   1728 32 digital inputs   2880 64 analog inputs of 20 bytes
//   4160 8 frame-id mask bytes
// PdmCustomCanStruct, 3592 bytes:
//   0 8 received messages   64 8 sent messages   1664 16 analog inputs of 48 bytes
//   2432 32 digital inputs   3584 8 frame-id mask bytes
//
// The analog input's two bytes of bit fields: first byte bits 0-5 frameId,
// 6 isInputEnabled, 7 isSetupByMask; second byte bit 0 isSetValueOnTimeout,
// 1 isSwapBytes, 2 isSignedValue, 3 isSize16Bit, 4-7 canInMessageIndex.

#include "CustomCan.h"

#include <QList>
#include <QObject>
#include <QString>

#include <cstdint>

namespace customcan {
constexpr int DashBlockSize = 4168;
constexpr int ModuleBlockSize = 3592;
constexpr int DashAnalogInputCount = 64;
constexpr int ModuleAnalogInputCount = 16;
constexpr int DashAnalogRecordSize = 20;
constexpr int ModuleAnalogRecordSize = 48;
constexpr int ModuleAnalogNameSize = 32;

// What the analog inputs of both devices hold alike: the 16 bytes from
// dataByteIndex on, laid out the same in both records:
//   0 dataByteIndex  1 two bytes of bit fields  3 three reserved bytes
//   6 dataMask u16  8 dataValueOnTimeout  10 dataValueOffset
//   12 dataValueMultiplier  14 dataValueDivider (i16 each)
struct AnalogValueFields
{
    uint8_t dataByteIndex = 0;
    uint8_t frameId = 0;
    bool isInputEnabled = false;
    bool isSetupByMask = false;
    bool isSetValueOnTimeout = false;
    bool isSwapBytes = false;
    bool isSignedValue = false;
    bool isSize16Bit = false;
    uint8_t canInMessageIndex = 0;
    uint16_t dataMask = 0;
    int16_t dataValueOnTimeout = 0;
    int16_t dataValueOffset = 0;
    int16_t dataValueMultiplier = 0;
    int16_t dataValueDivider = 0;

    void read(const char *at);
    // Keeps the three reserved bytes as the image held them.
    void write(char *at) const;
};
} // namespace customcan

// One CAN analog input of the dash. OkiroUserCanAnalogInputRecord, 20 bytes:
//   0 inChannelType  1 inChannel  2 destinationSensId  3 analogTableId
//   4 dataByteIndex  5 two bytes of bit fields  7 three reserved bytes
//   10 dataMask u16  12 dataValueOnTimeout  14 dataValueOffset
//   16 dataValueMultiplier  18 dataValueDivider (i16 each)
class OkiroUserCanAnalogInput : public QObject
{
    Q_OBJECT
    Q_PROPERTY(uint8_t inChannelType READ inChannelType WRITE setInChannelType NOTIFY dataChanged)
    Q_PROPERTY(uint8_t inChannel READ inChannel WRITE setInChannel NOTIFY dataChanged)
    Q_PROPERTY(uint8_t destinationSensId READ destinationSensId WRITE setDestinationSensId NOTIFY dataChanged)
    Q_PROPERTY(uint8_t analogTableId READ analogTableId WRITE setAnalogTableId NOTIFY dataChanged)
    Q_PROPERTY(uint8_t dataByteIndex READ dataByteIndex WRITE setDataByteIndex NOTIFY dataChanged)
    Q_PROPERTY(uint8_t frameId READ frameId WRITE setFrameId NOTIFY dataChanged)
    Q_PROPERTY(bool isInputEnabled READ isInputEnabled WRITE setIsInputEnabled NOTIFY dataChanged)
    Q_PROPERTY(bool isSetupByMask READ isSetupByMask WRITE setIsSetupByMask NOTIFY dataChanged)
    Q_PROPERTY(bool isSetValueOnTimeout READ isSetValueOnTimeout WRITE setIsSetValueOnTimeout NOTIFY dataChanged)
    Q_PROPERTY(bool isSwapBytes READ isSwapBytes WRITE setIsSwapBytes NOTIFY dataChanged)
    Q_PROPERTY(bool isSignedValue READ isSignedValue WRITE setIsSignedValue NOTIFY dataChanged)
    Q_PROPERTY(bool isSize16Bit READ isSize16Bit WRITE setIsSize16Bit NOTIFY dataChanged)
    Q_PROPERTY(uint8_t canInMessageIndex READ canInMessageIndex WRITE setCanInMessageIndex NOTIFY dataChanged)
    Q_PROPERTY(uint16_t dataMask READ dataMask WRITE setDataMask NOTIFY dataChanged)
    Q_PROPERTY(int16_t dataValueOnTimeout READ dataValueOnTimeout WRITE setDataValueOnTimeout NOTIFY dataChanged)
    Q_PROPERTY(int16_t dataValueOffset READ dataValueOffset WRITE setDataValueOffset NOTIFY dataChanged)
    Q_PROPERTY(int16_t dataValueMultiplier READ dataValueMultiplier WRITE setDataValueMultiplier NOTIFY dataChanged)
    Q_PROPERTY(int16_t dataValueDivider READ dataValueDivider WRITE setDataValueDivider NOTIFY dataChanged)
public:
    explicit OkiroUserCanAnalogInput(QObject *parent = nullptr);

    uint8_t inChannelType() const { return m_inChannelType; }
    uint8_t inChannel() const { return m_inChannel; }
    uint8_t destinationSensId() const { return m_destinationSensId; }
    uint8_t analogTableId() const { return m_analogTableId; }
    uint8_t dataByteIndex() const { return m_fields.dataByteIndex; }
    uint8_t frameId() const { return m_fields.frameId; }
    bool isInputEnabled() const { return m_fields.isInputEnabled; }
    bool isSetupByMask() const { return m_fields.isSetupByMask; }
    bool isSetValueOnTimeout() const { return m_fields.isSetValueOnTimeout; }
    bool isSwapBytes() const { return m_fields.isSwapBytes; }
    bool isSignedValue() const { return m_fields.isSignedValue; }
    bool isSize16Bit() const { return m_fields.isSize16Bit; }
    uint8_t canInMessageIndex() const { return m_fields.canInMessageIndex; }
    uint16_t dataMask() const { return m_fields.dataMask; }
    int16_t dataValueOnTimeout() const { return m_fields.dataValueOnTimeout; }
    int16_t dataValueOffset() const { return m_fields.dataValueOffset; }
    int16_t dataValueMultiplier() const { return m_fields.dataValueMultiplier; }
    int16_t dataValueDivider() const { return m_fields.dataValueDivider; }

    void setInChannelType(uint8_t value);
    void setInChannel(uint8_t value);
    void setDestinationSensId(uint8_t value);
    void setAnalogTableId(uint8_t value);
    void setDataByteIndex(uint8_t value);
    void setFrameId(uint8_t value);
    void setIsInputEnabled(bool value);
    void setIsSetupByMask(bool value);
    void setIsSetValueOnTimeout(bool value);
    void setIsSwapBytes(bool value);
    void setIsSignedValue(bool value);
    void setIsSize16Bit(bool value);
    void setCanInMessageIndex(uint8_t value);
    void setDataMask(uint16_t value);
    void setDataValueOnTimeout(int16_t value);
    void setDataValueOffset(int16_t value);
    void setDataValueMultiplier(int16_t value);
    void setDataValueDivider(int16_t value);

    // One 20-byte record; the loader emits dataChanged, the writer keeps
    // bytes 7..9.
    void loadFromStruct(const char *record);
    void saveToStruct(char *record) const;

Q_SIGNALS:
    void dataChanged();

public Q_SLOTS:
    // All members 0, multiplier and divider included; emits nothing.
    void reset();

private:
    uint8_t m_inChannelType = 0;
    uint8_t m_inChannel = 0;
    uint8_t m_destinationSensId = 0;
    uint8_t m_analogTableId = 0;
    customcan::AnalogValueFields m_fields;
};

// One named CAN analog input of the module. PdmUserCanAnalogInputRecord,
// 48 bytes:
//   0 inputName[32]  32 dataByteIndex  33 two bytes of bit fields
//   35 three reserved bytes  38 dataMask u16  40 dataValueOnTimeout
//   42 dataValueOffset  44 dataValueMultiplier  46 dataValueDivider (i16 each)
class PdmUserCanAnalogInput : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString inputName READ inputName WRITE setInputName NOTIFY dataChanged)
    Q_PROPERTY(uint8_t dataByteIndex READ dataByteIndex WRITE setDataByteIndex NOTIFY dataChanged)
    Q_PROPERTY(uint8_t frameId READ frameId WRITE setFrameId NOTIFY dataChanged)
    Q_PROPERTY(bool isInputEnabled READ isInputEnabled WRITE setIsInputEnabled NOTIFY dataChanged)
    Q_PROPERTY(bool isSetupByMask READ isSetupByMask WRITE setIsSetupByMask NOTIFY dataChanged)
    Q_PROPERTY(bool isSetValueOnTimeout READ isSetValueOnTimeout WRITE setIsSetValueOnTimeout NOTIFY dataChanged)
    Q_PROPERTY(bool isSwapBytes READ isSwapBytes WRITE setIsSwapBytes NOTIFY dataChanged)
    Q_PROPERTY(bool isSignedValue READ isSignedValue WRITE setIsSignedValue NOTIFY dataChanged)
    Q_PROPERTY(bool isSize16Bit READ isSize16Bit WRITE setIsSize16Bit NOTIFY dataChanged)
    Q_PROPERTY(uint8_t canInMessageIndex READ canInMessageIndex WRITE setCanInMessageIndex NOTIFY dataChanged)
    Q_PROPERTY(uint16_t dataMask READ dataMask WRITE setDataMask NOTIFY dataChanged)
    Q_PROPERTY(int16_t dataValueOnTimeout READ dataValueOnTimeout WRITE setDataValueOnTimeout NOTIFY dataChanged)
    Q_PROPERTY(int16_t dataValueOffset READ dataValueOffset WRITE setDataValueOffset NOTIFY dataChanged)
    Q_PROPERTY(int16_t dataValueMultiplier READ dataValueMultiplier WRITE setDataValueMultiplier NOTIFY dataChanged)
    Q_PROPERTY(int16_t dataValueDivider READ dataValueDivider WRITE setDataValueDivider NOTIFY dataChanged)
public:
    // The bytes of UTF-8 the record keeps of a name: its field but the NUL
    // that ends it. The pages' name fields take no more.
    enum Limits { NameBytes = customcan::ModuleAnalogNameSize - 1 };
    Q_ENUM(Limits)

    explicit PdmUserCanAnalogInput(QObject *parent = nullptr);

    QString inputName() const { return m_inputName; }
    uint8_t dataByteIndex() const { return m_fields.dataByteIndex; }
    uint8_t frameId() const { return m_fields.frameId; }
    bool isInputEnabled() const { return m_fields.isInputEnabled; }
    bool isSetupByMask() const { return m_fields.isSetupByMask; }
    bool isSetValueOnTimeout() const { return m_fields.isSetValueOnTimeout; }
    bool isSwapBytes() const { return m_fields.isSwapBytes; }
    bool isSignedValue() const { return m_fields.isSignedValue; }
    bool isSize16Bit() const { return m_fields.isSize16Bit; }
    uint8_t canInMessageIndex() const { return m_fields.canInMessageIndex; }
    uint16_t dataMask() const { return m_fields.dataMask; }
    int16_t dataValueOnTimeout() const { return m_fields.dataValueOnTimeout; }
    int16_t dataValueOffset() const { return m_fields.dataValueOffset; }
    int16_t dataValueMultiplier() const { return m_fields.dataValueMultiplier; }
    int16_t dataValueDivider() const { return m_fields.dataValueDivider; }

    void setInputName(const QString &value);
    void setDataByteIndex(uint8_t value);
    void setFrameId(uint8_t value);
    void setIsInputEnabled(bool value);
    void setIsSetupByMask(bool value);
    void setIsSetValueOnTimeout(bool value);
    void setIsSwapBytes(bool value);
    void setIsSignedValue(bool value);
    void setIsSize16Bit(bool value);
    void setCanInMessageIndex(uint8_t value);
    void setDataMask(uint16_t value);
    void setDataValueOnTimeout(int16_t value);
    void setDataValueOffset(int16_t value);
    void setDataValueMultiplier(int16_t value);
    void setDataValueDivider(int16_t value);

    // One 48-byte record; the loader emits dataChanged, the writer keeps
    // bytes 35..37.
    void loadFromStruct(const char *record);
    void saveToStruct(char *record) const;

Q_SIGNALS:
    void dataChanged();

public Q_SLOTS:
    // Empty name, all members 0 except multiplier and divider 1; emits nothing.
    void reset();

private:
    QString m_inputName;
    customcan::AnalogValueFields m_fields;
};

// The dash's custom-CAN block (device type 0) with 64 analog inputs.
class OkiroCustomCanSettings : public CustomCanSettingsBase
{
    Q_OBJECT
    Q_PROPERTY(QList<OkiroUserCanAnalogInput *> canAnalogInputs READ canAnalogInputs WRITE setCanAnalogInputs NOTIFY dataChanged)
public:
    explicit OkiroCustomCanSettings(QObject *parent = nullptr);

    QList<OkiroUserCanAnalogInput *> canAnalogInputs() const { return m_canAnalogInputs; }
    // Takes only a list of exactly 64 inputs.
    void setCanAnalogInputs(const QList<OkiroUserCanAnalogInput *> &value);

    // `block` is the 4168-byte OkiroCustomCanStruct. Loading emits the
    // dataChanged of every object and last the block's; hasChanges stays.
    // Writing resets disabled messages and clears unusable inputs in place.
    void loadFromStruct(const char *block);
    void saveToStruct(char *block);

private:
    QList<OkiroUserCanAnalogInput *> m_canAnalogInputs;
};

// The module's custom-CAN block (device type 1) with 16 named analog inputs.
class PdmCustomCanSettings : public CustomCanSettingsBase
{
    Q_OBJECT
    Q_PROPERTY(QList<PdmUserCanAnalogInput *> canAnalogInputs READ canAnalogInputs WRITE setCanAnalogInputs NOTIFY dataChanged)
public:
    explicit PdmCustomCanSettings(QObject *parent = nullptr);

    QList<PdmUserCanAnalogInput *> canAnalogInputs() const { return m_canAnalogInputs; }
    // Takes only a list of exactly 16 inputs.
    void setCanAnalogInputs(const QList<PdmUserCanAnalogInput *> &value);

    // `block` is the 3592-byte PdmCustomCanStruct; as for the dash's block.
    void loadFromStruct(const char *block);
    void saveToStruct(char *block);

private:
    QList<PdmUserCanAnalogInput *> m_canAnalogInputs;
};
