/*
 * Moves the custom-CAN settings of two devices between a raw settings image and Qt objects. Each
 * settings object splits its block at fixed offsets: it handles the analog inputs here and leaves
 * messages, digital inputs and frame-id masks to functions of its base class. An analog record is
 * a device-specific head followed by 16 bytes in one layout, which AnalogValueFields reads and
 * writes for both devices. Setters signal only when the assign helper returns true, while loading
 * fills members directly and signals afterwards. Saving can change the model: received messages go
 * first, then inputs that cannot use theirs are cleared.
 */
#include "CustomCanBlocks.h"

#include "BinaryFields.h"
#include "ModelSupport.h"

using namespace customcan;

namespace {

// Dash block layout.
constexpr int DashInOffset = 0;
constexpr int DashOutOffset = 128;
constexpr int DashDigitalOffset = 1728;
constexpr int DashAnalogOffset = 2880;
// The 64 analog records of 20 bytes end exactly here: 2880 + 64 * 20 = 4160. A change of record
// size or count has to move this offset too.
constexpr int DashMaskOffset = 4160;

// Module block layout (analog and digital inputs in the other order).
constexpr int ModuleInOffset = 0;
constexpr int ModuleOutOffset = 64;
constexpr int ModuleAnalogOffset = 1664;
// Follows from the analog records before it: 1664 + 16 * 48 = 2432. The mask bytes after the
// digital inputs shift along with it.
constexpr int ModuleDigitalOffset = 2432;
constexpr int ModuleMaskOffset = 3584;

// Where the shared part starts inside each device's analog input record.
constexpr int DashAnalogFieldsOffset = 4;
// Equals ModuleAnalogNameSize, since the name fills the head of the record; 32 + 16 shared bytes
// make the 48 of ModuleAnalogRecordSize.
constexpr int ModuleAnalogFieldsOffset = 32;

// An analog input is written only when it is enabled and reads a received
// message that exists and is enabled; otherwise it is cleared first.
bool readsEnabledMessage(uint8_t index, const QList<UserInCanMessage *> &inMessages)
{
    // The size test has to come first, because QList::at() needs a valid index. A loaded index can
    // be anything from 0 to 15, and the setters accept a whole byte; with 8 messages in the list,
    // index 9 gives false without touching the list.
    return index < inMessages.size() && inMessages.at(index)->isMessageEnabled();
}

// The inputs become children of parent, which deletes them; the returned list holds plain pointers
// and owns nothing.
template<typename Input>
QList<Input *> makeAnalogInputs(int count, QObject *parent)
{
    QList<Input *> inputs;
    inputs.reserve(count);
    for (int k = 0; k < count; ++k)
        inputs.append(new Input(parent));
    return inputs;
}

// Stops at the shorter of the list and count, so neither the list nor the record array is overrun.
// Record k starts k * recordSize bytes after first: dash input 3 is read from block offset 2880 +
// 3 * 20 = 2940.
template<typename Input>
void loadAnalogInputs(const QList<Input *> &inputs, int count, const char *first, int recordSize)
{
    for (int k = 0; k < inputs.size() && k < count; ++k)
        inputs.at(k)->loadFromStruct(first + k * recordSize);
}

// Works on the model as well as the image: the list is const, but the inputs it points to are not,
// and a cleared input stays cleared after the save.
template<typename Input>
void saveAnalogInputs(const QList<Input *> &inputs, int count, char *first, int recordSize,
                      const QList<UserInCanMessage *> &inMessages)
{
    for (int k = 0; k < inputs.size() && k < count; ++k) {
        Input *input = inputs.at(k);
        // Either failed test discards the whole input, not just its message index. What reset()
        // leaves differs by device: a dash input goes out with multiplier and divider 0, a module
        // input with an empty name and both at 1.
        if (!input->isInputEnabled() || !readsEnabledMessage(input->canInMessageIndex(), inMessages))
            input->reset();
        // Written for cleared inputs too, so that the values of an earlier save do not stay behind
        // in the image.
        input->saveToStruct(first + k * recordSize);
    }
}

} // namespace

// ---------------------------------------------------------------------------
// customcan::AnalogValueFields

void customcan::AnalogValueFields::read(const char *at)
{
    dataByteIndex = bin::get<uint8_t>(at, 0);
    // The casts to uint8_t matter where char is signed. A second byte of 0x95 would otherwise be
    // negative, and the shift by 4 below would drag the sign along and not yield index 9.
    const uint8_t first = uint8_t(at[1]);
    const uint8_t second = uint8_t(at[2]);
    // For example, a first byte of 0xC5 gives frameId 5 with isInputEnabled and isSetupByMask both
    // true.
    frameId = first & 0x3F;
    isInputEnabled = first & 0x40;
    isSetupByMask = first & 0x80;
    isSetValueOnTimeout = second & 0x01;
    isSwapBytes = second & 0x02;
    isSignedValue = second & 0x04;
    isSize16Bit = second & 0x08;
    // The high four bits, so 0x9A gives index 9, with isSwapBytes and isSize16Bit set from the low
    // half.
    canInMessageIndex = second >> 4;
    // Offsets count from the start of the shared part, not of the record: 6 here is byte 10 of a
    // dash record and byte 38 of a module record.
    dataMask = bin::get<uint16_t>(at, 6);
    dataValueOnTimeout = bin::get<int16_t>(at, 8);
    dataValueOffset = bin::get<int16_t>(at, 10);
    dataValueMultiplier = bin::get<int16_t>(at, 12);
    dataValueDivider = bin::get<int16_t>(at, 14);
}

// Mirror of read(); a change to a bit or an offset has to be made in both.
void customcan::AnalogValueFields::write(char *at) const
{
    bin::put<uint8_t>(at, 0, dataByteIndex);
    // The setter takes any byte but the record has six bits for frameId. The mask keeps a larger
    // value from spilling into the two flags: 70 (0x46) is stored as 6 and reads back as 6.
    at[1] = char((frameId & 0x3F) | (isInputEnabled ? 0x40 : 0) | (isSetupByMask ? 0x80 : 0));
    // The index is cut to four bits before the shift, so it fills the high half and leaves the
    // four flags alone.
    at[2] = char((isSetValueOnTimeout ? 0x01 : 0) | (isSwapBytes ? 0x02 : 0) | (isSignedValue ? 0x04 : 0)
                 | (isSize16Bit ? 0x08 : 0) | ((canInMessageIndex & 0x0F) << 4));
    // Bytes 3..5 are reserved and keep what the image held.
    bin::put<uint16_t>(at, 6, dataMask);
    bin::put<int16_t>(at, 8, dataValueOnTimeout);
    bin::put<int16_t>(at, 10, dataValueOffset);
    bin::put<int16_t>(at, 12, dataValueMultiplier);
    bin::put<int16_t>(at, 14, dataValueDivider);
}

// ---------------------------------------------------------------------------
// OkiroUserCanAnalogInput

OkiroUserCanAnalogInput::OkiroUserCanAnalogInput(QObject *parent) : QObject(parent) {}

// This and the setters after it check no range; they store the value and emit dataChanged only if
// model::assign returns true.
void OkiroUserCanAnalogInput::setInChannelType(uint8_t value) { if (model::assign(m_inChannelType, value)) Q_EMIT dataChanged(); }
void OkiroUserCanAnalogInput::setInChannel(uint8_t value) { if (model::assign(m_inChannel, value)) Q_EMIT dataChanged(); }
void OkiroUserCanAnalogInput::setDestinationSensId(uint8_t value) { if (model::assign(m_destinationSensId, value)) Q_EMIT dataChanged(); }
void OkiroUserCanAnalogInput::setAnalogTableId(uint8_t value) { if (model::assign(m_analogTableId, value)) Q_EMIT dataChanged(); }
void OkiroUserCanAnalogInput::setDataByteIndex(uint8_t value) { if (model::assign(m_fields.dataByteIndex, value)) Q_EMIT dataChanged(); }
void OkiroUserCanAnalogInput::setFrameId(uint8_t value) { if (model::assign(m_fields.frameId, value)) Q_EMIT dataChanged(); }
void OkiroUserCanAnalogInput::setIsInputEnabled(bool value) { if (model::assign(m_fields.isInputEnabled, value)) Q_EMIT dataChanged(); }
void OkiroUserCanAnalogInput::setIsSetupByMask(bool value) { if (model::assign(m_fields.isSetupByMask, value)) Q_EMIT dataChanged(); }
void OkiroUserCanAnalogInput::setIsSetValueOnTimeout(bool value) { if (model::assign(m_fields.isSetValueOnTimeout, value)) Q_EMIT dataChanged(); }
void OkiroUserCanAnalogInput::setIsSwapBytes(bool value) { if (model::assign(m_fields.isSwapBytes, value)) Q_EMIT dataChanged(); }
void OkiroUserCanAnalogInput::setIsSignedValue(bool value) { if (model::assign(m_fields.isSignedValue, value)) Q_EMIT dataChanged(); }
void OkiroUserCanAnalogInput::setIsSize16Bit(bool value) { if (model::assign(m_fields.isSize16Bit, value)) Q_EMIT dataChanged(); }
void OkiroUserCanAnalogInput::setCanInMessageIndex(uint8_t value) { if (model::assign(m_fields.canInMessageIndex, value)) Q_EMIT dataChanged(); }
void OkiroUserCanAnalogInput::setDataMask(uint16_t value) { if (model::assign(m_fields.dataMask, value)) Q_EMIT dataChanged(); }
void OkiroUserCanAnalogInput::setDataValueOnTimeout(int16_t value) { if (model::assign(m_fields.dataValueOnTimeout, value)) Q_EMIT dataChanged(); }
void OkiroUserCanAnalogInput::setDataValueOffset(int16_t value) { if (model::assign(m_fields.dataValueOffset, value)) Q_EMIT dataChanged(); }
void OkiroUserCanAnalogInput::setDataValueMultiplier(int16_t value) { if (model::assign(m_fields.dataValueMultiplier, value)) Q_EMIT dataChanged(); }
void OkiroUserCanAnalogInput::setDataValueDivider(int16_t value) { if (model::assign(m_fields.dataValueDivider, value)) Q_EMIT dataChanged(); }

// The shared fields take the defaults declared in AnalogValueFields, so a field added there is
// covered here, while a new member of this class needs its own line.
void OkiroUserCanAnalogInput::reset()
{
    m_inChannelType = 0;
    m_inChannel = 0;
    m_destinationSensId = 0;
    m_analogTableId = 0;
    m_fields = customcan::AnalogValueFields();
}

// Fills the members directly, not through the setters, so listeners get one signal once the whole
// record is in place. It is emitted even if the record held the same values.
void OkiroUserCanAnalogInput::loadFromStruct(const char *record)
{
    m_inChannelType = bin::get<uint8_t>(record, 0);
    m_inChannel = bin::get<uint8_t>(record, 1);
    m_destinationSensId = bin::get<uint8_t>(record, 2);
    m_analogTableId = bin::get<uint8_t>(record, 3);
    m_fields.read(record + DashAnalogFieldsOffset);
    Q_EMIT dataChanged();
}

void OkiroUserCanAnalogInput::saveToStruct(char *record) const
{
    bin::put<uint8_t>(record, 0, m_inChannelType);
    bin::put<uint8_t>(record, 1, m_inChannel);
    bin::put<uint8_t>(record, 2, m_destinationSensId);
    bin::put<uint8_t>(record, 3, m_analogTableId);
    m_fields.write(record + DashAnalogFieldsOffset);
}

// ---------------------------------------------------------------------------
// PdmUserCanAnalogInput

PdmUserCanAnalogInput::PdmUserCanAnalogInput(QObject *parent) : QObject(parent) {}

// The size passed is that of the whole name field, the same constant that loading and saving use.
void PdmUserCanAnalogInput::setInputName(const QString &value) { if (model::assignName(m_inputName, value, customcan::ModuleAnalogNameSize)) Q_EMIT dataChanged(); }
void PdmUserCanAnalogInput::setDataByteIndex(uint8_t value) { if (model::assign(m_fields.dataByteIndex, value)) Q_EMIT dataChanged(); }
void PdmUserCanAnalogInput::setFrameId(uint8_t value) { if (model::assign(m_fields.frameId, value)) Q_EMIT dataChanged(); }
void PdmUserCanAnalogInput::setIsInputEnabled(bool value) { if (model::assign(m_fields.isInputEnabled, value)) Q_EMIT dataChanged(); }
void PdmUserCanAnalogInput::setIsSetupByMask(bool value) { if (model::assign(m_fields.isSetupByMask, value)) Q_EMIT dataChanged(); }
void PdmUserCanAnalogInput::setIsSetValueOnTimeout(bool value) { if (model::assign(m_fields.isSetValueOnTimeout, value)) Q_EMIT dataChanged(); }
void PdmUserCanAnalogInput::setIsSwapBytes(bool value) { if (model::assign(m_fields.isSwapBytes, value)) Q_EMIT dataChanged(); }
void PdmUserCanAnalogInput::setIsSignedValue(bool value) { if (model::assign(m_fields.isSignedValue, value)) Q_EMIT dataChanged(); }
void PdmUserCanAnalogInput::setIsSize16Bit(bool value) { if (model::assign(m_fields.isSize16Bit, value)) Q_EMIT dataChanged(); }
void PdmUserCanAnalogInput::setCanInMessageIndex(uint8_t value) { if (model::assign(m_fields.canInMessageIndex, value)) Q_EMIT dataChanged(); }
void PdmUserCanAnalogInput::setDataMask(uint16_t value) { if (model::assign(m_fields.dataMask, value)) Q_EMIT dataChanged(); }
void PdmUserCanAnalogInput::setDataValueOnTimeout(int16_t value) { if (model::assign(m_fields.dataValueOnTimeout, value)) Q_EMIT dataChanged(); }
void PdmUserCanAnalogInput::setDataValueOffset(int16_t value) { if (model::assign(m_fields.dataValueOffset, value)) Q_EMIT dataChanged(); }
void PdmUserCanAnalogInput::setDataValueMultiplier(int16_t value) { if (model::assign(m_fields.dataValueMultiplier, value)) Q_EMIT dataChanged(); }
void PdmUserCanAnalogInput::setDataValueDivider(int16_t value) { if (model::assign(m_fields.dataValueDivider, value)) Q_EMIT dataChanged(); }

void PdmUserCanAnalogInput::reset()
{
    m_inputName.clear();
    m_fields = customcan::AnalogValueFields();
    // These two lines must follow the assignment above, which sets both values to 0.
    m_fields.dataValueMultiplier = 1;
    m_fields.dataValueDivider = 1;
}

void PdmUserCanAnalogInput::loadFromStruct(const char *record)
{
    m_inputName = bin::readCharField(record, ModuleAnalogNameSize);
    m_fields.read(record + ModuleAnalogFieldsOffset);
    Q_EMIT dataChanged();
}

void PdmUserCanAnalogInput::saveToStruct(char *record) const
{
    bin::copyToCharField(record, ModuleAnalogNameSize, m_inputName);
    m_fields.write(record + ModuleAnalogFieldsOffset);
}

// ---------------------------------------------------------------------------
// OkiroCustomCanSettings

OkiroCustomCanSettings::OkiroCustomCanSettings(QObject *parent)
    : CustomCanSettingsBase(parent, DashDevice)
{
    // Fills the list to its full count at construction; loading only fills inputs that already
    // exist and creates none.
    m_canAnalogInputs = makeAnalogInputs<OkiroUserCanAnalogInput>(DashAnalogInputCount, this);
}

// A list of another length, 63 for example, is ignored without a signal. Nothing here reparents
// the new inputs or deletes the replaced ones, so whoever passes the list has to keep its inputs
// alive.
void OkiroCustomCanSettings::setCanAnalogInputs(const QList<OkiroUserCanAnalogInput *> &value)
{
    if (model::isFullList(value, DashAnalogInputCount) && model::assign(m_canAnalogInputs, value))
        Q_EMIT dataChanged();
}

// Inputs are not tested against the messages here: one that points to a disabled message is shown
// as loaded and is cleared only by a save.
void OkiroCustomCanSettings::loadFromStruct(const char *block)
{
    loadInMessages(block + DashInOffset);
    loadOutMessages(block + DashOutOffset);
    loadAnalogInputs(m_canAnalogInputs, DashAnalogInputCount, block + DashAnalogOffset, DashAnalogRecordSize);
    loadDigitalInputs(block + DashDigitalOffset);
    loadFrameIdMask(block + DashMaskOffset);
    Q_EMIT dataChanged();
}

void OkiroCustomCanSettings::saveToStruct(char *block)
{
    // Received messages first: the inputs are tested against them as written.
    saveInMessages(block + DashInOffset);
    saveOutMessages(block + DashOutOffset);
    // canInMessages() is asked for after saveInMessages() has run, so the test sees any message
    // which that step reset.
    saveAnalogInputs(m_canAnalogInputs, DashAnalogInputCount, block + DashAnalogOffset, DashAnalogRecordSize,
                     canInMessages());
    saveDigitalInputs(block + DashDigitalOffset);
    saveFrameIdMask(block + DashMaskOffset);
}

// ---------------------------------------------------------------------------
// PdmCustomCanSettings

PdmCustomCanSettings::PdmCustomCanSettings(QObject *parent)
    : CustomCanSettingsBase(parent, ModuleDevice)
{
    m_canAnalogInputs = makeAnalogInputs<PdmUserCanAnalogInput>(ModuleAnalogInputCount, this);
}

void PdmCustomCanSettings::setCanAnalogInputs(const QList<PdmUserCanAnalogInput *> &value)
{
    if (model::isFullList(value, ModuleAnalogInputCount) && model::assign(m_canAnalogInputs, value))
        Q_EMIT dataChanged();
}

void PdmCustomCanSettings::loadFromStruct(const char *block)
{
    loadInMessages(block + ModuleInOffset);
    loadOutMessages(block + ModuleOutOffset);
    // Input 5, for example, is read from block offset 1664 + 5 * 48 = 1904.
    loadAnalogInputs(m_canAnalogInputs, ModuleAnalogInputCount, block + ModuleAnalogOffset, ModuleAnalogRecordSize);
    loadDigitalInputs(block + ModuleDigitalOffset);
    loadFrameIdMask(block + ModuleMaskOffset);
    Q_EMIT dataChanged();
}

void PdmCustomCanSettings::saveToStruct(char *block)
{
    // Has to stay ahead of saveAnalogInputs(), for the same reason as in the dash's block.
    saveInMessages(block + ModuleInOffset);
    saveOutMessages(block + ModuleOutOffset);
    saveAnalogInputs(m_canAnalogInputs, ModuleAnalogInputCount, block + ModuleAnalogOffset, ModuleAnalogRecordSize,
                     canInMessages());
    saveDigitalInputs(block + ModuleDigitalOffset);
    saveFrameIdMask(block + ModuleMaskOffset);
}
