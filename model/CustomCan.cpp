/*
 * Converts custom CAN settings between Qt objects with change signals and the packed records of a
 * settings image. On load, the block's helpers step through an area record by record, and each
 * object unpacks its own record and then signals. On save the same walk runs the other way, but
 * entries that are not in use are first put back to their defaults, so saving can change the
 * objects as well as the image. Digital inputs depend on the received messages: saving one looks
 * up its message's enabled flag. The setters do no range checks, and values wider than their bit
 * field are cut when packed.
 */
#include "CustomCan.h"

#include "BinaryFields.h"
#include "ModelSupport.h"

using namespace customcan;

namespace {

// Default identifiers of message i: received and sent, per device.
constexpr uint32_t DashInBaseId = 0x600;
// With eight messages per direction the four default ranges stay apart: 0x600-0x607, 0x650-0x657,
// 0x500-0x507 and 0x550-0x557.
constexpr uint32_t DashOutBaseId = 0x650;
constexpr uint32_t ModuleInBaseId = 0x500;
constexpr uint32_t ModuleOutBaseId = 0x550;
constexpr uint8_t DefaultFrameSize = 8;
constexpr uint16_t DefaultTimeoutMillis = 2000;
constexpr uint16_t DefaultRateMillis = 100;

constexpr uint16_t InReservedBits = 0x0200;       // bit 9 of a received message's bit fields
constexpr uint16_t DigitalReservedBits = 0x0300;  // bits 8-9 of a digital input's bit fields

// Masks before shifting so that a value too large for its field cannot spill into the neighbouring
// bits. For example, field(70, 6, 10) keeps 70 & 63 = 6 and gives 6 << 10 = 0x1800. A bool counts
// as 0 or 1.
uint16_t field(uint value, int width, int shift)
{
    return uint16_t((value & ((1u << width) - 1u)) << shift);
}

// The reverse of field(). The result is a single byte, so width must not exceed 8.
uint8_t fieldOf(uint16_t word, int width, int shift)
{
    return uint8_t((word >> shift) & ((1u << width) - 1u));
}

} // namespace

// ---------------------------------------------------------------------------
// UserInCanMessage

UserInCanMessage::UserInCanMessage(uint8_t deviceType, QObject *parent)
    : QObject(parent), m_deviceType(deviceType)
{
}

// These setters store the value as given. frameIdPosition and frameSize have six bits in the
// record, so only 0-63 survives a save and reload; 64 would come back as 0.
void UserInCanMessage::setCanId(uint32_t value) { if (model::assign(m_canId, value)) Q_EMIT dataChanged(); }
void UserInCanMessage::setFrameIdPosition(uint8_t value) { if (model::assign(m_frameIdPosition, value)) Q_EMIT dataChanged(); }
void UserInCanMessage::setIsMessageEnabled(bool value) { if (model::assign(m_isMessageEnabled, value)) Q_EMIT dataChanged(); }
void UserInCanMessage::setIsIdExtended(bool value) { if (model::assign(m_isIdExtended, value)) Q_EMIT dataChanged(); }
void UserInCanMessage::setIsFrameSet(bool value) { if (model::assign(m_isFrameSet, value)) Q_EMIT dataChanged(); }
void UserInCanMessage::setFrameSize(uint8_t value) { if (model::assign(m_frameSize, value)) Q_EMIT dataChanged(); }
void UserInCanMessage::setTimeoutMillis(uint16_t value) { if (model::assign(m_timeoutMillis, value)) Q_EMIT dataChanged(); }

void UserInCanMessage::reset(uint8_t i)
{
    // A device type other than DashDevice takes the module base. Message 3 of the dash gets 0x603,
    // of the module 0x503.
    m_canId = (m_deviceType == DashDevice ? DashInBaseId : ModuleInBaseId) + i;
    m_frameIdPosition = 0;
    m_isMessageEnabled = false;
    m_isIdExtended = false;
    m_isFrameSet = false;
    m_frameSize = DefaultFrameSize;
    m_timeoutMillis = DefaultTimeoutMillis;
}

QString UserInCanMessage::getCanIdStr()
{
    // Upper case is applied to the digits alone, so the 0x prefix stays lower case. The second
    // arg() fills %2 because the hex digits put in first cannot contain a place marker.
    return QStringLiteral("0x%1(%2)").arg(QString::number(m_canId, 16).toUpper()).arg(m_canId);
}

// Writes the members directly instead of through the setters, so listeners get one signal, after
// the whole record is in place.
void UserInCanMessage::loadFromStruct(const char *record)
{
    m_canId = bin::get<uint32_t>(record, 0);
    // For example, 0x2041 gives frameIdPosition 1 (bits 0-5), enabled (bit 6) and frameSize 8
    // (0x2041 >> 10). Bit 9 has no member here, which is why saving has to fetch it from the
    // image.
    const uint16_t bits = bin::get<uint16_t>(record, 4);
    m_frameIdPosition = fieldOf(bits, 6, 0);
    m_isMessageEnabled = fieldOf(bits, 1, 6);
    m_isIdExtended = fieldOf(bits, 1, 7);
    m_isFrameSet = fieldOf(bits, 1, 8);
    m_frameSize = fieldOf(bits, 6, 10);
    m_timeoutMillis = bin::get<uint16_t>(record, 6);
    Q_EMIT dataChanged();
}

void UserInCanMessage::saveToStruct(char *record, uint8_t index)
{
    // Must come before the first put, so that the record and the object end up with the same
    // defaults. The index is needed because the default identifier depends on the message's place
    // in the list.
    if (!m_isMessageEnabled)
        reset(index);
    bin::put<uint32_t>(record, 0, m_canId);
    // Read before the put below, which overwrites all 16 bits. A disabled message over an image
    // word with bit 9 set is written as 0x2000 | 0x0200 = 0x2200, the 0x2000 being the default
    // frameSize of 8.
    const uint16_t kept = bin::get<uint16_t>(record, 4) & InReservedBits;
    bin::put<uint16_t>(record, 4,
                       uint16_t(kept | field(m_frameIdPosition, 6, 0) | field(m_isMessageEnabled, 1, 6)
                                | field(m_isIdExtended, 1, 7) | field(m_isFrameSet, 1, 8)
                                | field(m_frameSize, 6, 10)));
    bin::put<uint16_t>(record, 6, m_timeoutMillis);
}

// ---------------------------------------------------------------------------
// UserOutCanMessageData

UserOutCanMessageData::UserOutCanMessageData(QObject *parent) : QObject(parent) {}

// In the record dataSize, dataByteIndex and dataBitIndex have four bits each (0-15) and configBits
// has two (0-3); higher bits given to these setters are lost on save.
void UserOutCanMessageData::setInChannelType(uint8_t value) { if (model::assign(m_inChannelType, value)) Q_EMIT dataChanged(); }
void UserOutCanMessageData::setInChannel(uint8_t value) { if (model::assign(m_inChannel, value)) Q_EMIT dataChanged(); }
void UserOutCanMessageData::setDataSize(uint8_t value) { if (model::assign(m_dataSize, value)) Q_EMIT dataChanged(); }
void UserOutCanMessageData::setDataByteIndex(uint8_t value) { if (model::assign(m_dataByteIndex, value)) Q_EMIT dataChanged(); }
void UserOutCanMessageData::setDataBitIndex(uint8_t value) { if (model::assign(m_dataBitIndex, value)) Q_EMIT dataChanged(); }
void UserOutCanMessageData::setConfigBits(uint8_t value) { if (model::assign(m_configBits, value)) Q_EMIT dataChanged(); }
void UserOutCanMessageData::setIsSignedValue(bool value) { if (model::assign(m_isSignedValue, value)) Q_EMIT dataChanged(); }
void UserOutCanMessageData::setIsSwapBytes(bool value) { if (model::assign(m_isSwapBytes, value)) Q_EMIT dataChanged(); }
void UserOutCanMessageData::setDataValueOffset(int16_t value) { if (model::assign(m_dataValueOffset, value)) Q_EMIT dataChanged(); }
void UserOutCanMessageData::setDataValueMultiplier(int16_t value) { if (model::assign(m_dataValueMultiplier, value)) Q_EMIT dataChanged(); }
void UserOutCanMessageData::setDataValueDivider(int16_t value) { if (model::assign(m_dataValueDivider, value)) Q_EMIT dataChanged(); }
void UserOutCanMessageData::setConstantData(int16_t value) { if (model::assign(m_constantData, value)) Q_EMIT dataChanged(); }

// Gives the same state as a newly constructed item. removeUserDataAt() and the padding in
// UserOutCanMessage::saveToStruct() use new items as empty ones, so keep these values and the
// member initialisers alike.
void UserOutCanMessageData::reset()
{
    m_inChannelType = 0;
    m_inChannel = 0;
    m_dataSize = 0;
    m_dataByteIndex = 0;
    m_dataBitIndex = 0;
    m_configBits = 0;
    m_isSignedValue = false;
    m_isSwapBytes = false;
    m_dataValueOffset = 0;
    m_dataValueMultiplier = 0;
    m_dataValueDivider = 0;
    m_constantData = 0;
}

void UserOutCanMessageData::loadFromStruct(const char *record)
{
    m_inChannelType = bin::get<uint8_t>(record, 0);
    m_inChannel = bin::get<uint8_t>(record, 1);
    // For example, 0x4012 gives dataSize 2, dataByteIndex 1, dataBitIndex 0, configBits 0, signed
    // and not swapped.
    const uint16_t bits = bin::get<uint16_t>(record, 2);
    m_dataSize = fieldOf(bits, 4, 0);
    m_dataByteIndex = fieldOf(bits, 4, 4);
    m_dataBitIndex = fieldOf(bits, 4, 8);
    m_configBits = fieldOf(bits, 2, 12);
    m_isSignedValue = fieldOf(bits, 1, 14);
    m_isSwapBytes = fieldOf(bits, 1, 15);
    m_dataValueOffset = bin::get<int16_t>(record, 4);
    m_dataValueMultiplier = bin::get<int16_t>(record, 6);
    m_dataValueDivider = bin::get<int16_t>(record, 8);
    m_constantData = bin::get<int16_t>(record, 10);
    Q_EMIT dataChanged();
}

void UserOutCanMessageData::saveToStruct(char *record) const
{
    bin::put<uint8_t>(record, 0, m_inChannelType);
    bin::put<uint8_t>(record, 1, m_inChannel);
    // The six fields fill all 16 bits (4 + 4 + 4 + 2 + 1 + 1), so there is nothing to preserve and
    // the old word is not read.
    bin::put<uint16_t>(record, 2,
                       uint16_t(field(m_dataSize, 4, 0) | field(m_dataByteIndex, 4, 4)
                                | field(m_dataBitIndex, 4, 8) | field(m_configBits, 2, 12)
                                | field(m_isSignedValue, 1, 14) | field(m_isSwapBytes, 1, 15)));
    bin::put<int16_t>(record, 4, m_dataValueOffset);
    bin::put<int16_t>(record, 6, m_dataValueMultiplier);
    bin::put<int16_t>(record, 8, m_dataValueDivider);
    bin::put<int16_t>(record, 10, m_constantData);
}

// ---------------------------------------------------------------------------
// UserOutCanMessage

UserOutCanMessage::UserOutCanMessage(uint8_t deviceType, QObject *parent)
    : QObject(parent), m_deviceType(deviceType)
{
    m_userData.reserve(OutDataCount);
    // The items get this message as parent and are destroyed with it. A new message holds zeros,
    // not the defaults; those come only from reset().
    for (int k = 0; k < OutDataCount; ++k)
        m_userData.append(new UserOutCanMessageData(this));
}

void UserOutCanMessage::setCanId(uint32_t value) { if (model::assign(m_canId, value)) Q_EMIT dataChanged(); }
void UserOutCanMessage::setIsMessageEnabled(bool value) { if (model::assign(m_isMessageEnabled, value)) Q_EMIT dataChanged(); }
void UserOutCanMessage::setIsIdExtended(bool value) { if (model::assign(m_isIdExtended, value)) Q_EMIT dataChanged(); }
void UserOutCanMessage::setFrameSize(uint8_t value) { if (model::assign(m_frameSize, value)) Q_EMIT dataChanged(); }
void UserOutCanMessage::setRateMillis(uint16_t value) { if (model::assign(m_rateMillis, value)) Q_EMIT dataChanged(); }

void UserOutCanMessage::setUserData(const QList<UserOutCanMessageData *> &value)
{
    // The fixed length matters beyond this setter: the item's position in the list is its slot in
    // the record.
    if (!model::isFullList(value, OutDataCount))
        return;
    if (model::assign(m_userData, value))
        Q_EMIT dataChanged();
}

// Removing item 3, for example, moves items 4-15 to places 3-14 and puts a new empty item at 15.
// The removed object is destroyed at once, so pointers to it obtained earlier through userData()
// become invalid.
void UserOutCanMessage::removeUserDataAt(int index)
{
    if (index < 0 || index >= m_userData.size())
        return;
    // Taken out of the list before deletion so that the list holds no dangling pointer. The append
    // then restores the full length before anyone is told of the change.
    delete m_userData.takeAt(index);
    m_userData.append(new UserOutCanMessageData(this));
    Q_EMIT dataChanged();
}

void UserOutCanMessage::reset(uint8_t i)
{
    m_canId = (m_deviceType == DashDevice ? DashOutBaseId : ModuleOutBaseId) + i;
    m_isMessageEnabled = false;
    m_isIdExtended = false;
    m_frameSize = DefaultFrameSize;
    m_rateMillis = DefaultRateMillis;
    // as_const keeps the loop from detaching the list, which would copy it whenever a caller still
    // shares it through userData().
    for (UserOutCanMessageData *item : std::as_const(m_userData))
        item->reset();
}

void UserOutCanMessage::loadFromStruct(const char *record)
{
    m_canId = bin::get<uint32_t>(record, 0);
    // For example, 0x21 means enabled, not extended, and frameSize 0x21 >> 2 = 8.
    const uint8_t flags = bin::get<uint8_t>(record, 4);
    m_isMessageEnabled = flags & 0x01;
    m_isIdExtended = flags & 0x02;
    m_frameSize = uint8_t(flags >> 2);
    m_rateMillis = bin::get<uint16_t>(record, 6);
    // Item 15 starts at 8 + 15 * 12 = 188 and ends at 200, the full record size. The second
    // condition guards at() against a shorter list.
    for (int k = 0; k < OutDataCount && k < m_userData.size(); ++k)
        m_userData.at(k)->loadFromStruct(record + 8 + k * OutDataRecordSize);
    Q_EMIT dataChanged();
}

void UserOutCanMessage::saveToStruct(char *record) const
{
    bin::put<uint32_t>(record, 0, m_canId);
    bin::put<uint8_t>(record, 4,
                      uint8_t(field(m_isMessageEnabled, 1, 0) | field(m_isIdExtended, 1, 1)
                              | field(m_frameSize, 6, 2)));
    // Byte 5 is reserved and keeps what the image held.
    bin::put<uint16_t>(record, 6, m_rateMillis);
    // Goes through all 16 slots whatever the list holds. A slot without an item is written from a
    // temporary empty one, so no old item data stays in the image.
    for (int k = 0; k < OutDataCount; ++k) {
        char *item = record + 8 + k * OutDataRecordSize;
        if (k < m_userData.size())
            m_userData.at(k)->saveToStruct(item);
        else
            UserOutCanMessageData().saveToStruct(item);
    }
}

// ---------------------------------------------------------------------------
// UserCanDigitalInput

UserCanDigitalInput::UserCanDigitalInput(QObject *parent) : QObject(parent) {}

void UserCanDigitalInput::setInputName(const QString &value) { if (model::assignName(m_inputName, value, customcan::DigitalInputNameSize)) Q_EMIT dataChanged(); }
// Four bits can hold 0-15 but there are eight received messages; an index of 8 or more names none
// of them, and the input is cleared on save.
void UserCanDigitalInput::setCanInMessageIndex(uint8_t value) { if (model::assign(m_canInMessageIndex, value)) Q_EMIT dataChanged(); }
void UserCanDigitalInput::setIsInputEnabled(bool value) { if (model::assign(m_isInputEnabled, value)) Q_EMIT dataChanged(); }
void UserCanDigitalInput::setIsSetupByMask(bool value) { if (model::assign(m_isSetupByMask, value)) Q_EMIT dataChanged(); }
void UserCanDigitalInput::setIsResetOnTimeout(bool value) { if (model::assign(m_isResetOnTimeout, value)) Q_EMIT dataChanged(); }
void UserCanDigitalInput::setIsSetOnTimeout(bool value) { if (model::assign(m_isSetOnTimeout, value)) Q_EMIT dataChanged(); }
void UserCanDigitalInput::setFrameId(uint8_t value) { if (model::assign(m_frameId, value)) Q_EMIT dataChanged(); }
void UserCanDigitalInput::setDataMask(uint8_t value) { if (model::assign(m_dataMask, value)) Q_EMIT dataChanged(); }
void UserCanDigitalInput::setDataByteIndex(uint8_t value) { if (model::assign(m_dataByteIndex, value)) Q_EMIT dataChanged(); }

void UserCanDigitalInput::reset()
{
    m_inputName.clear();
    m_canInMessageIndex = 0;
    m_isInputEnabled = false;
    m_isSetupByMask = false;
    m_isResetOnTimeout = false;
    m_isSetOnTimeout = false;
    m_frameId = 0;
    m_dataMask = 0;
    m_dataByteIndex = 0;
}

void UserCanDigitalInput::loadFromStruct(const char *record)
{
    m_inputName = bin::readCharField(record, DigitalInputNameSize);
    // For example, 0x0C12 gives canInMessageIndex 2, enabled (bit 4) and frameId 3 (0x0C12 >> 10).
    // Bits 8-9 are not stored in the object.
    const uint16_t bits = bin::get<uint16_t>(record, 32);
    m_canInMessageIndex = fieldOf(bits, 4, 0);
    m_isInputEnabled = fieldOf(bits, 1, 4);
    m_isSetupByMask = fieldOf(bits, 1, 5);
    m_isResetOnTimeout = fieldOf(bits, 1, 6);
    m_isSetOnTimeout = fieldOf(bits, 1, 7);
    m_frameId = fieldOf(bits, 6, 10);
    m_dataMask = bin::get<uint8_t>(record, 34);
    m_dataByteIndex = bin::get<uint8_t>(record, 35);
    Q_EMIT dataChanged();
}

void UserCanDigitalInput::saveToStruct(char *record, const QList<UserInCanMessage *> &inMessages)
{
    // The size test must come first, because at() needs a valid index.
    const bool readsEnabledMessage = m_canInMessageIndex < inMessages.size()
                                     && inMessages.at(m_canInMessageIndex)->isMessageEnabled();
    // The clearing covers the name and the message index too. Disabling a message and saving
    // therefore wipes the inputs that read it, and enabling the message again does not bring them
    // back.
    if (!readsEnabledMessage || !m_isInputEnabled)
        reset();
    bin::copyToCharField(record, DigitalInputNameSize, m_inputName);
    // Fetched before the word is overwritten. For a cleared input these two bits are all that can
    // remain set in it.
    const uint16_t kept = bin::get<uint16_t>(record, 32) & DigitalReservedBits;
    bin::put<uint16_t>(record, 32,
                       uint16_t(kept | field(m_canInMessageIndex, 4, 0) | field(m_isInputEnabled, 1, 4)
                                | field(m_isSetupByMask, 1, 5) | field(m_isResetOnTimeout, 1, 6)
                                | field(m_isSetOnTimeout, 1, 7) | field(m_frameId, 6, 10)));
    bin::put<uint8_t>(record, 34, m_dataMask);
    bin::put<uint8_t>(record, 35, m_dataByteIndex);
}

// ---------------------------------------------------------------------------
// CustomCanSettingsBase

CustomCanSettingsBase::CustomCanSettingsBase(QObject *parent, uint8_t deviceType)
    : QObject(parent), m_deviceType(deviceType), m_canInMessagesFrameIdMask(InMessageCount, 0)
{
    // Each list is filled to its fixed length here, because the load helpers fill existing objects
    // and never create any. The device type is handed on so that each message can pick its own
    // default identifiers.
    for (int i = 0; i < InMessageCount; ++i)
        m_canInMessages.append(new UserInCanMessage(deviceType, this));
    for (int i = 0; i < OutMessageCount; ++i)
        m_canOutMessages.append(new UserOutCanMessage(deviceType, this));
    for (int j = 0; j < DigitalInputCount; ++j)
        m_canDigitalInputs.append(new UserCanDigitalInput(this));
}

// The objects are children of the block and go with it.
CustomCanSettingsBase::~CustomCanSettingsBase() = default;

void CustomCanSettingsBase::setCanInMessages(const QList<UserInCanMessage *> &value)
{
    // The load and save helpers step by the list's size. A longer list would run past its area in
    // the image, and a shorter one would leave old records behind.
    if (model::isFullList(value, InMessageCount) && model::assign(m_canInMessages, value))
        Q_EMIT dataChanged();
}

void CustomCanSettingsBase::setCanOutMessages(const QList<UserOutCanMessage *> &value)
{
    if (model::isFullList(value, OutMessageCount) && model::assign(m_canOutMessages, value))
        Q_EMIT dataChanged();
}

void CustomCanSettingsBase::setCanDigitalInputs(const QList<UserCanDigitalInput *> &value)
{
    if (model::isFullList(value, DigitalInputCount) && model::assign(m_canDigitalInputs, value))
        Q_EMIT dataChanged();
}

void CustomCanSettingsBase::setCanInMessagesFrameIdMask(const QList<uint8_t> &value)
{
    QList<uint8_t> fixed = value;
    // Done before the comparison, so the stored mask is compared with a list of the same length.
    // For example, {1, 2} becomes {1, 2, 0, 0, 0, 0, 0, 0}.
    fixed.resize(InMessageCount, 0);
    if (model::assign(m_canInMessagesFrameIdMask, fixed))
        Q_EMIT dataChanged();
}

void CustomCanSettingsBase::setHasChanges(bool value)
{
    // Sent before the flag is stored, so a directly connected slot that calls hasChanges() still
    // sees the previous value. hasChangesUpdated follows after the store.
    if (value)
        Q_EMIT changeMarked();
    if (model::assign(m_hasChanges, value))
        Q_EMIT hasChangesUpdated(value);
}

void CustomCanSettingsBase::loadInMessages(const char *area)
{
    // Record i starts at i * 8, so message 3 is read from byte 24. Each message signals for
    // itself; the block's own dataChanged is not emitted by this helper or the two after it.
    for (int i = 0; i < m_canInMessages.size(); ++i)
        m_canInMessages.at(i)->loadFromStruct(area + i * InMessageRecordSize);
}

void CustomCanSettingsBase::loadOutMessages(const char *area)
{
    for (int i = 0; i < m_canOutMessages.size(); ++i)
        m_canOutMessages.at(i)->loadFromStruct(area + i * OutMessageRecordSize);
}

void CustomCanSettingsBase::loadDigitalInputs(const char *area)
{
    for (int j = 0; j < m_canDigitalInputs.size(); ++j)
        m_canDigitalInputs.at(j)->loadFromStruct(area + j * DigitalInputRecordSize);
}

void CustomCanSettingsBase::loadFrameIdMask(const char *area)
{
    // Sized first so that the indexed writes below stay in range. Nothing is emitted for the mask,
    // neither here nor by an element, so the signal is left to the caller.
    m_canInMessagesFrameIdMask.resize(InMessageCount);
    for (int i = 0; i < InMessageCount; ++i)
        m_canInMessagesFrameIdMask[i] = uint8_t(area[i]);
}

void CustomCanSettingsBase::saveInMessages(char *area)
{
    for (int i = 0; i < m_canInMessages.size(); ++i)
        m_canInMessages.at(i)->saveToStruct(area + i * InMessageRecordSize, uint8_t(i));
}

void CustomCanSettingsBase::saveOutMessages(char *area)
{
    for (int i = 0; i < m_canOutMessages.size(); ++i) {
        UserOutCanMessage *message = m_canOutMessages.at(i);
        // Done here because the message's saveToStruct() is const and cannot reset it. A disabled
        // module message 2 is written at byte 400 with identifier 0x552, a rate of 100 and sixteen
        // zeroed items.
        if (!message->isMessageEnabled())
            message->reset(uint8_t(i));
        message->saveToStruct(area + i * OutMessageRecordSize);
    }
}

void CustomCanSettingsBase::saveDigitalInputs(char *area)
{
    // Uses the current enabled flags of the received messages. It may run before or after
    // saveInMessages(), since the reset there touches only messages that are already disabled and
    // leaves them so.
    for (int j = 0; j < m_canDigitalInputs.size(); ++j)
        m_canDigitalInputs.at(j)->saveToStruct(area + j * DigitalInputRecordSize, m_canInMessages);
}

void CustomCanSettingsBase::saveFrameIdMask(char *area) const
{
    // Always writes eight bytes, with zeros for entries the list lacks.
    for (int i = 0; i < InMessageCount; ++i)
        area[i] = char(i < m_canInMessagesFrameIdMask.size() ? m_canInMessagesFrameIdMask.at(i) : 0);
}
