#pragma once

// The user-defined CAN traffic shared by the dash and the module: received
// messages, sent messages with their data items, and digital inputs read
// from received messages, with the base of the two device blocks.
//
// Records are passed as a pointer to the first byte of the record inside the
// settings image (const char * to read, char * to write); the caller makes
// sure the whole record lies inside the image. Bit fields are written from
// the low bits of their members; reserved bits keep what the image held.
//
// UserInCanMessageRecord, 8 bytes:
//   0 canId u32; 4 u16: bits 0-5 frameIdPosition, 6 isMessageEnabled,
//   7 isIdExtended, 8 isFrameSet, 9 reserved, 10-15 frameSize; 6 timeoutMillis u16
// UserOutCanMessageRecord, 200 bytes:
//   0 canId u32; 4 bit 0 isMessageEnabled, bit 1 isIdExtended, bits 2-7 frameSize;
//   5 reserved; 6 rateMillis u16; 8 + 12k data item k (k = 0..15)
// UserOutCanMessageDataRecord, 12 bytes:
//   0 inChannelType; 1 inChannel; 2 u16: bits 0-3 dataSize, 4-7 dataByteIndex,
//   8-11 dataBitIndex, 12-13 configBits, 14 isSignedValue, 15 isSwapBytes;
//   4 dataValueOffset, 6 dataValueMultiplier, 8 dataValueDivider, 10 constantData (i16 each)
// UserCanDigitalInputRecord, 36 bytes:
//   0 inputName[32]; 32 u16: bits 0-3 canInMessageIndex, 4 isInputEnabled,
//   5 isSetupByMask, 6 isResetOnTimeout, 7 isSetOnTimeout, 8-9 reserved,
//   10-15 frameId; 34 dataMask; 35 dataByteIndex

#include <QList>
#include <QObject>
#include <QString>

#include <cstdint>

namespace customcan {
constexpr int InMessageRecordSize = 8;
constexpr int OutMessageRecordSize = 200;
constexpr int OutDataRecordSize = 12;
constexpr int DigitalInputRecordSize = 36;
constexpr int InMessageCount = 8;
constexpr int OutMessageCount = 8;
constexpr int OutDataCount = 16;
constexpr int DigitalInputCount = 32;
constexpr int DigitalInputNameSize = 32;
constexpr uint8_t DashDevice = 0;
constexpr uint8_t ModuleDevice = 1;
} // namespace customcan

// One received message.
class UserInCanMessage : public QObject
{
    Q_OBJECT
    Q_PROPERTY(uint32_t canId READ canId WRITE setCanId NOTIFY dataChanged)
    Q_PROPERTY(uint8_t frameIdPosition READ frameIdPosition WRITE setFrameIdPosition NOTIFY dataChanged)
    Q_PROPERTY(bool isMessageEnabled READ isMessageEnabled WRITE setIsMessageEnabled NOTIFY dataChanged)
    Q_PROPERTY(bool isIdExtended READ isIdExtended WRITE setIsIdExtended NOTIFY dataChanged)
    Q_PROPERTY(bool isFrameSet READ isFrameSet WRITE setIsFrameSet NOTIFY dataChanged)
    Q_PROPERTY(uint8_t frameSize READ frameSize WRITE setFrameSize NOTIFY dataChanged)
    Q_PROPERTY(uint16_t timeoutMillis READ timeoutMillis WRITE setTimeoutMillis NOTIFY dataChanged)
public:
    UserInCanMessage(uint8_t deviceType, QObject *parent = nullptr);

    uint8_t deviceType() const { return m_deviceType; }
    uint32_t canId() const { return m_canId; }
    uint8_t frameIdPosition() const { return m_frameIdPosition; }
    bool isMessageEnabled() const { return m_isMessageEnabled; }
    bool isIdExtended() const { return m_isIdExtended; }
    bool isFrameSet() const { return m_isFrameSet; }
    uint8_t frameSize() const { return m_frameSize; }
    uint16_t timeoutMillis() const { return m_timeoutMillis; }

    void setCanId(uint32_t value);
    void setFrameIdPosition(uint8_t value);
    void setIsMessageEnabled(bool value);
    void setIsIdExtended(bool value);
    void setIsFrameSet(bool value);
    void setFrameSize(uint8_t value);
    void setTimeoutMillis(uint16_t value);

    // Fills the message from one UserInCanMessageRecord and emits dataChanged.
    void loadFromStruct(const char *record);
    // Writes one UserInCanMessageRecord for message `index`; a disabled
    // message is first given its defaults in place, without a signal.
    void saveToStruct(char *record, uint8_t index);

Q_SIGNALS:
    void dataChanged();

public Q_SLOTS:
    // Defaults of received message i of this device; emits nothing.
    void reset(uint8_t i);
    // "0x<hex>(<decimal>)", e.g. 0x1F0(496).
    QString getCanIdStr();

private:
    uint8_t m_deviceType = 0;
    uint32_t m_canId = 0;
    uint8_t m_frameIdPosition = 0;
    bool m_isMessageEnabled = false;
    bool m_isIdExtended = false;
    bool m_isFrameSet = false;
    uint8_t m_frameSize = 0;
    uint16_t m_timeoutMillis = 0;
};

// One data item of a sent message.
class UserOutCanMessageData : public QObject
{
    Q_OBJECT
    Q_PROPERTY(uint8_t inChannelType READ inChannelType WRITE setInChannelType NOTIFY dataChanged)
    Q_PROPERTY(uint8_t inChannel READ inChannel WRITE setInChannel NOTIFY dataChanged)
    Q_PROPERTY(uint8_t dataSize READ dataSize WRITE setDataSize NOTIFY dataChanged)
    Q_PROPERTY(uint8_t dataByteIndex READ dataByteIndex WRITE setDataByteIndex NOTIFY dataChanged)
    Q_PROPERTY(uint8_t dataBitIndex READ dataBitIndex WRITE setDataBitIndex NOTIFY dataChanged)
    Q_PROPERTY(uint8_t configBits READ configBits WRITE setConfigBits NOTIFY dataChanged)
    Q_PROPERTY(bool isSignedValue READ isSignedValue WRITE setIsSignedValue NOTIFY dataChanged)
    Q_PROPERTY(bool isSwapBytes READ isSwapBytes WRITE setIsSwapBytes NOTIFY dataChanged)
    Q_PROPERTY(int16_t dataValueOffset READ dataValueOffset WRITE setDataValueOffset NOTIFY dataChanged)
    Q_PROPERTY(int16_t dataValueMultiplier READ dataValueMultiplier WRITE setDataValueMultiplier NOTIFY dataChanged)
    Q_PROPERTY(int16_t dataValueDivider READ dataValueDivider WRITE setDataValueDivider NOTIFY dataChanged)
    Q_PROPERTY(int16_t constantData READ constantData WRITE setConstantData NOTIFY dataChanged)
public:
    explicit UserOutCanMessageData(QObject *parent = nullptr);

    uint8_t inChannelType() const { return m_inChannelType; }
    uint8_t inChannel() const { return m_inChannel; }
    uint8_t dataSize() const { return m_dataSize; }
    uint8_t dataByteIndex() const { return m_dataByteIndex; }
    uint8_t dataBitIndex() const { return m_dataBitIndex; }
    uint8_t configBits() const { return m_configBits; }
    bool isSignedValue() const { return m_isSignedValue; }
    bool isSwapBytes() const { return m_isSwapBytes; }
    int16_t dataValueOffset() const { return m_dataValueOffset; }
    int16_t dataValueMultiplier() const { return m_dataValueMultiplier; }
    int16_t dataValueDivider() const { return m_dataValueDivider; }
    int16_t constantData() const { return m_constantData; }

    void setInChannelType(uint8_t value);
    void setInChannel(uint8_t value);
    void setDataSize(uint8_t value);
    void setDataByteIndex(uint8_t value);
    void setDataBitIndex(uint8_t value);
    void setConfigBits(uint8_t value);
    void setIsSignedValue(bool value);
    void setIsSwapBytes(bool value);
    void setDataValueOffset(int16_t value);
    void setDataValueMultiplier(int16_t value);
    void setDataValueDivider(int16_t value);
    void setConstantData(int16_t value);

    // One UserOutCanMessageDataRecord; the loader emits dataChanged.
    void loadFromStruct(const char *record);
    void saveToStruct(char *record) const;

Q_SIGNALS:
    void dataChanged();

public Q_SLOTS:
    // All members 0; emits nothing.
    void reset();

private:
    uint8_t m_inChannelType = 0;
    uint8_t m_inChannel = 0;
    uint8_t m_dataSize = 0;
    uint8_t m_dataByteIndex = 0;
    uint8_t m_dataBitIndex = 0;
    uint8_t m_configBits = 0;
    bool m_isSignedValue = false;
    bool m_isSwapBytes = false;
    int16_t m_dataValueOffset = 0;
    int16_t m_dataValueMultiplier = 0;
    int16_t m_dataValueDivider = 0;
    int16_t m_constantData = 0;
};

// One sent message with its 16 data items (children of the message).
class UserOutCanMessage : public QObject
{
    Q_OBJECT
    Q_PROPERTY(uint32_t canId READ canId WRITE setCanId NOTIFY dataChanged)
    Q_PROPERTY(bool isMessageEnabled READ isMessageEnabled WRITE setIsMessageEnabled NOTIFY dataChanged)
    Q_PROPERTY(bool isIdExtended READ isIdExtended WRITE setIsIdExtended NOTIFY dataChanged)
    Q_PROPERTY(uint8_t frameSize READ frameSize WRITE setFrameSize NOTIFY dataChanged)
    Q_PROPERTY(uint16_t rateMillis READ rateMillis WRITE setRateMillis NOTIFY dataChanged)
    Q_PROPERTY(QList<UserOutCanMessageData *> userData READ userData WRITE setUserData NOTIFY dataChanged)
public:
    UserOutCanMessage(uint8_t deviceType, QObject *parent = nullptr);

    uint8_t deviceType() const { return m_deviceType; }
    uint32_t canId() const { return m_canId; }
    bool isMessageEnabled() const { return m_isMessageEnabled; }
    bool isIdExtended() const { return m_isIdExtended; }
    uint8_t frameSize() const { return m_frameSize; }
    uint16_t rateMillis() const { return m_rateMillis; }
    QList<UserOutCanMessageData *> userData() const { return m_userData; }

    void setCanId(uint32_t value);
    void setIsMessageEnabled(bool value);
    void setIsIdExtended(bool value);
    void setFrameSize(uint8_t value);
    void setRateMillis(uint16_t value);
    // Only a list of exactly 16 items is taken; any other length is refused
    // (the record has room for 16, and each item must be an object).
    void setUserData(const QList<UserOutCanMessageData *> &value);

    // One UserOutCanMessageRecord. The loader emits dataChanged of every
    // item and then of the message. The writer keeps byte 5; the block
    // writer resets a disabled message before calling it.
    void loadFromStruct(const char *record);
    void saveToStruct(char *record) const;

Q_SIGNALS:
    void dataChanged();

public Q_SLOTS:
    // Deletes item `index`, moves the later items up and appends a zeroed
    // item; an index outside 0..15 does nothing.
    void removeUserDataAt(int index);
    // Defaults of sent message i of this device, items zeroed; emits nothing.
    void reset(uint8_t i);

private:
    uint8_t m_deviceType = 0;
    uint32_t m_canId = 0;
    bool m_isMessageEnabled = false;
    bool m_isIdExtended = false;
    uint8_t m_frameSize = 0;
    uint16_t m_rateMillis = 0;
    QList<UserOutCanMessageData *> m_userData;
};

// One digital input read from bits of a received message.
class UserCanDigitalInput : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString inputName READ inputName WRITE setInputName NOTIFY dataChanged)
    Q_PROPERTY(uint8_t canInMessageIndex READ canInMessageIndex WRITE setCanInMessageIndex NOTIFY dataChanged)
    Q_PROPERTY(bool isInputEnabled READ isInputEnabled WRITE setIsInputEnabled NOTIFY dataChanged)
    Q_PROPERTY(bool isSetupByMask READ isSetupByMask WRITE setIsSetupByMask NOTIFY dataChanged)
    Q_PROPERTY(bool isResetOnTimeout READ isResetOnTimeout WRITE setIsResetOnTimeout NOTIFY dataChanged)
    Q_PROPERTY(bool isSetOnTimeout READ isSetOnTimeout WRITE setIsSetOnTimeout NOTIFY dataChanged)
    Q_PROPERTY(uint8_t frameId READ frameId WRITE setFrameId NOTIFY dataChanged)
    Q_PROPERTY(uint8_t dataMask READ dataMask WRITE setDataMask NOTIFY dataChanged)
    Q_PROPERTY(uint8_t dataByteIndex READ dataByteIndex WRITE setDataByteIndex NOTIFY dataChanged)
public:
    // The bytes of UTF-8 the record keeps of a name: its field but the NUL
    // that ends it. The pages' name fields take no more.
    enum Limits { NameBytes = customcan::DigitalInputNameSize - 1 };
    Q_ENUM(Limits)

    explicit UserCanDigitalInput(QObject *parent = nullptr);

    QString inputName() const { return m_inputName; }
    uint8_t canInMessageIndex() const { return m_canInMessageIndex; }
    bool isInputEnabled() const { return m_isInputEnabled; }
    bool isSetupByMask() const { return m_isSetupByMask; }
    bool isResetOnTimeout() const { return m_isResetOnTimeout; }
    bool isSetOnTimeout() const { return m_isSetOnTimeout; }
    uint8_t frameId() const { return m_frameId; }
    uint8_t dataMask() const { return m_dataMask; }
    uint8_t dataByteIndex() const { return m_dataByteIndex; }

    void setInputName(const QString &value);
    void setCanInMessageIndex(uint8_t value);
    void setIsInputEnabled(bool value);
    void setIsSetupByMask(bool value);
    void setIsResetOnTimeout(bool value);
    void setIsSetOnTimeout(bool value);
    void setFrameId(uint8_t value);
    void setDataMask(uint8_t value);
    void setDataByteIndex(uint8_t value);

    // One UserCanDigitalInputRecord; the loader emits dataChanged.
    void loadFromStruct(const char *record);
    // An input that is disabled, or reads a message that does not exist or
    // is disabled in `inMessages`, is first cleared in place (no signal).
    void saveToStruct(char *record, const QList<UserInCanMessage *> &inMessages);

Q_SIGNALS:
    void dataChanged();

public Q_SLOTS:
    // Empty name, all members 0; emits nothing.
    void reset();

private:
    QString m_inputName;
    uint8_t m_canInMessageIndex = 0;
    bool m_isInputEnabled = false;
    bool m_isSetupByMask = false;
    bool m_isResetOnTimeout = false;
    bool m_isSetOnTimeout = false;
    uint8_t m_frameId = 0;
    uint8_t m_dataMask = 0;
    uint8_t m_dataByteIndex = 0;
};

// The common part of the dash's and the module's custom-CAN blocks. The
// device blocks derive from it, add their analog inputs and read and write
// their own layout with the helpers below.
class CustomCanSettingsBase : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QList<UserInCanMessage *> canInMessages READ canInMessages WRITE setCanInMessages NOTIFY dataChanged)
    Q_PROPERTY(QList<UserOutCanMessage *> canOutMessages READ canOutMessages WRITE setCanOutMessages NOTIFY dataChanged)
    Q_PROPERTY(QList<UserCanDigitalInput *> canDigitalInputs READ canDigitalInputs WRITE setCanDigitalInputs NOTIFY dataChanged)
    Q_PROPERTY(QList<uint8_t> canInMessagesFrameIdMask READ canInMessagesFrameIdMask WRITE setCanInMessagesFrameIdMask NOTIFY dataChanged)
    Q_PROPERTY(bool hasChanges READ hasChanges WRITE setHasChanges NOTIFY hasChangesUpdated)
public:
    // deviceType: customcan::DashDevice (0) or customcan::ModuleDevice (1).
    CustomCanSettingsBase(QObject *parent, uint8_t deviceType);
    ~CustomCanSettingsBase() override;

    uint8_t deviceType() const { return m_deviceType; }
    QList<UserInCanMessage *> canInMessages() const { return m_canInMessages; }
    QList<UserOutCanMessage *> canOutMessages() const { return m_canOutMessages; }
    QList<UserCanDigitalInput *> canDigitalInputs() const { return m_canDigitalInputs; }
    QList<uint8_t> canInMessagesFrameIdMask() const { return m_canInMessagesFrameIdMask; }
    bool hasChanges() const { return m_hasChanges; }

    // The object lists take only a list of their fixed length (8, 8, 32);
    // the mask is cut or padded with zeros to 8 bytes.
    void setCanInMessages(const QList<UserInCanMessage *> &value);
    void setCanOutMessages(const QList<UserOutCanMessage *> &value);
    void setCanDigitalInputs(const QList<UserCanDigitalInput *> &value);
    void setCanInMessagesFrameIdMask(const QList<uint8_t> &value);
    void setHasChanges(bool value);

Q_SIGNALS:
    void dataChanged();
    void hasChangesUpdated(bool newValue);
    // Every raise of the flag, one already up included.
    void changeMarked();

protected:
    // Each walks its whole list; `area` is the first record of the list in
    // the image and the records follow each other without gaps.
    void loadInMessages(const char *area);
    void loadOutMessages(const char *area);
    void loadDigitalInputs(const char *area);
    void loadFrameIdMask(const char *area);
    void saveInMessages(char *area);
    void saveOutMessages(char *area);
    void saveDigitalInputs(char *area);
    void saveFrameIdMask(char *area) const;

private:
    uint8_t m_deviceType = 0;
    QList<UserInCanMessage *> m_canInMessages;
    QList<UserOutCanMessage *> m_canOutMessages;
    QList<UserCanDigitalInput *> m_canDigitalInputs;
    QList<uint8_t> m_canInMessagesFrameIdMask;
    bool m_hasChanges = false;
};
