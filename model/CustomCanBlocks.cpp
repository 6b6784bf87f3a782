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
constexpr int DashMaskOffset = 4160;

// Module block layout (analog and digital inputs in the other order).
constexpr int ModuleInOffset = 0;
constexpr int ModuleOutOffset = 64;
constexpr int ModuleAnalogOffset = 1664;
constexpr int ModuleDigitalOffset = 2432;
constexpr int ModuleMaskOffset = 3584;

// The bit fields of an analog input, as two bytes.
struct AnalogBits
{
    uint8_t frameId = 0;
    bool isInputEnabled = false;
    bool isSetupByMask = false;
    bool isSetValueOnTimeout = false;
    bool isSwapBytes = false;
    bool isSignedValue = false;
    bool isSize16Bit = false;
    uint8_t canInMessageIndex = 0;
};

AnalogBits readAnalogBits(const char *at)
{
    const uint8_t first = uint8_t(at[0]);
    const uint8_t second = uint8_t(at[1]);
    AnalogBits bits;
    bits.frameId = first & 0x3F;
    bits.isInputEnabled = first & 0x40;
    bits.isSetupByMask = first & 0x80;
    bits.isSetValueOnTimeout = second & 0x01;
    bits.isSwapBytes = second & 0x02;
    bits.isSignedValue = second & 0x04;
    bits.isSize16Bit = second & 0x08;
    bits.canInMessageIndex = second >> 4;
    return bits;
}

void writeAnalogBits(char *at, const AnalogBits &bits)
{
    at[0] = char((bits.frameId & 0x3F) | (bits.isInputEnabled ? 0x40 : 0) | (bits.isSetupByMask ? 0x80 : 0));
    at[1] = char((bits.isSetValueOnTimeout ? 0x01 : 0) | (bits.isSwapBytes ? 0x02 : 0)
                 | (bits.isSignedValue ? 0x04 : 0) | (bits.isSize16Bit ? 0x08 : 0)
                 | ((bits.canInMessageIndex & 0x0F) << 4));
}

// An analog input is written only when it is enabled and reads a received
// message that exists and is enabled; otherwise it is cleared first.
bool readsEnabledMessage(uint8_t index, const QList<UserInCanMessage *> &inMessages)
{
    return index < inMessages.size() && inMessages.at(index)->isMessageEnabled();
}

} // namespace

// ---------------------------------------------------------------------------
// OkiroUserCanAnalogInput

OkiroUserCanAnalogInput::OkiroUserCanAnalogInput(QObject *parent) : QObject(parent) {}

void OkiroUserCanAnalogInput::setInChannelType(uint8_t value) { if (model::assign(m_inChannelType, value)) Q_EMIT dataChanged(); }
void OkiroUserCanAnalogInput::setInChannel(uint8_t value) { if (model::assign(m_inChannel, value)) Q_EMIT dataChanged(); }
void OkiroUserCanAnalogInput::setDestinationSensId(uint8_t value) { if (model::assign(m_destinationSensId, value)) Q_EMIT dataChanged(); }
void OkiroUserCanAnalogInput::setAnalogTableId(uint8_t value) { if (model::assign(m_analogTableId, value)) Q_EMIT dataChanged(); }
void OkiroUserCanAnalogInput::setDataByteIndex(uint8_t value) { if (model::assign(m_dataByteIndex, value)) Q_EMIT dataChanged(); }
void OkiroUserCanAnalogInput::setFrameId(uint8_t value) { if (model::assign(m_frameId, value)) Q_EMIT dataChanged(); }
void OkiroUserCanAnalogInput::setIsInputEnabled(bool value) { if (model::assign(m_isInputEnabled, value)) Q_EMIT dataChanged(); }
void OkiroUserCanAnalogInput::setIsSetupByMask(bool value) { if (model::assign(m_isSetupByMask, value)) Q_EMIT dataChanged(); }
void OkiroUserCanAnalogInput::setIsSetValueOnTimeout(bool value) { if (model::assign(m_isSetValueOnTimeout, value)) Q_EMIT dataChanged(); }
void OkiroUserCanAnalogInput::setIsSwapBytes(bool value) { if (model::assign(m_isSwapBytes, value)) Q_EMIT dataChanged(); }
void OkiroUserCanAnalogInput::setIsSignedValue(bool value) { if (model::assign(m_isSignedValue, value)) Q_EMIT dataChanged(); }
void OkiroUserCanAnalogInput::setIsSize16Bit(bool value) { if (model::assign(m_isSize16Bit, value)) Q_EMIT dataChanged(); }
void OkiroUserCanAnalogInput::setCanInMessageIndex(uint8_t value) { if (model::assign(m_canInMessageIndex, value)) Q_EMIT dataChanged(); }
void OkiroUserCanAnalogInput::setDataMask(uint16_t value) { if (model::assign(m_dataMask, value)) Q_EMIT dataChanged(); }
void OkiroUserCanAnalogInput::setDataValueOnTimeout(int16_t value) { if (model::assign(m_dataValueOnTimeout, value)) Q_EMIT dataChanged(); }
void OkiroUserCanAnalogInput::setDataValueOffset(int16_t value) { if (model::assign(m_dataValueOffset, value)) Q_EMIT dataChanged(); }
void OkiroUserCanAnalogInput::setDataValueMultiplier(int16_t value) { if (model::assign(m_dataValueMultiplier, value)) Q_EMIT dataChanged(); }
void OkiroUserCanAnalogInput::setDataValueDivider(int16_t value) { if (model::assign(m_dataValueDivider, value)) Q_EMIT dataChanged(); }

void OkiroUserCanAnalogInput::reset()
{
    m_inChannelType = 0;
    m_inChannel = 0;
    m_destinationSensId = 0;
    m_analogTableId = 0;
    m_dataByteIndex = 0;
    m_frameId = 0;
    m_isInputEnabled = false;
    m_isSetupByMask = false;
    m_isSetValueOnTimeout = false;
    m_isSwapBytes = false;
    m_isSignedValue = false;
    m_isSize16Bit = false;
    m_canInMessageIndex = 0;
    m_dataMask = 0;
    m_dataValueOnTimeout = 0;
    m_dataValueOffset = 0;
    m_dataValueMultiplier = 0;
    m_dataValueDivider = 0;
}

void OkiroUserCanAnalogInput::loadFromStruct(const char *record)
{
    m_inChannelType = bin::get<uint8_t>(record, 0);
    m_inChannel = bin::get<uint8_t>(record, 1);
    m_destinationSensId = bin::get<uint8_t>(record, 2);
    m_analogTableId = bin::get<uint8_t>(record, 3);
    m_dataByteIndex = bin::get<uint8_t>(record, 4);
    const AnalogBits bits = readAnalogBits(record + 5);
    m_frameId = bits.frameId;
    m_isInputEnabled = bits.isInputEnabled;
    m_isSetupByMask = bits.isSetupByMask;
    m_isSetValueOnTimeout = bits.isSetValueOnTimeout;
    m_isSwapBytes = bits.isSwapBytes;
    m_isSignedValue = bits.isSignedValue;
    m_isSize16Bit = bits.isSize16Bit;
    m_canInMessageIndex = bits.canInMessageIndex;
    m_dataMask = bin::get<uint16_t>(record, 10);
    m_dataValueOnTimeout = bin::get<int16_t>(record, 12);
    m_dataValueOffset = bin::get<int16_t>(record, 14);
    m_dataValueMultiplier = bin::get<int16_t>(record, 16);
    m_dataValueDivider = bin::get<int16_t>(record, 18);
    Q_EMIT dataChanged();
}

void OkiroUserCanAnalogInput::saveToStruct(char *record) const
{
    bin::put<uint8_t>(record, 0, m_inChannelType);
    bin::put<uint8_t>(record, 1, m_inChannel);
    bin::put<uint8_t>(record, 2, m_destinationSensId);
    bin::put<uint8_t>(record, 3, m_analogTableId);
    bin::put<uint8_t>(record, 4, m_dataByteIndex);
    AnalogBits bits;
    bits.frameId = m_frameId;
    bits.isInputEnabled = m_isInputEnabled;
    bits.isSetupByMask = m_isSetupByMask;
    bits.isSetValueOnTimeout = m_isSetValueOnTimeout;
    bits.isSwapBytes = m_isSwapBytes;
    bits.isSignedValue = m_isSignedValue;
    bits.isSize16Bit = m_isSize16Bit;
    bits.canInMessageIndex = m_canInMessageIndex;
    writeAnalogBits(record + 5, bits);
    // Bytes 7..9 are reserved and keep what the image held.
    bin::put<uint16_t>(record, 10, m_dataMask);
    bin::put<int16_t>(record, 12, m_dataValueOnTimeout);
    bin::put<int16_t>(record, 14, m_dataValueOffset);
    bin::put<int16_t>(record, 16, m_dataValueMultiplier);
    bin::put<int16_t>(record, 18, m_dataValueDivider);
}

// ---------------------------------------------------------------------------
// PdmUserCanAnalogInput

PdmUserCanAnalogInput::PdmUserCanAnalogInput(QObject *parent) : QObject(parent) {}

void PdmUserCanAnalogInput::setInputName(const QString &value) { if (model::assign(m_inputName, value)) Q_EMIT dataChanged(); }
void PdmUserCanAnalogInput::setDataByteIndex(uint8_t value) { if (model::assign(m_dataByteIndex, value)) Q_EMIT dataChanged(); }
void PdmUserCanAnalogInput::setFrameId(uint8_t value) { if (model::assign(m_frameId, value)) Q_EMIT dataChanged(); }
void PdmUserCanAnalogInput::setIsInputEnabled(bool value) { if (model::assign(m_isInputEnabled, value)) Q_EMIT dataChanged(); }
void PdmUserCanAnalogInput::setIsSetupByMask(bool value) { if (model::assign(m_isSetupByMask, value)) Q_EMIT dataChanged(); }
void PdmUserCanAnalogInput::setIsSetValueOnTimeout(bool value) { if (model::assign(m_isSetValueOnTimeout, value)) Q_EMIT dataChanged(); }
void PdmUserCanAnalogInput::setIsSwapBytes(bool value) { if (model::assign(m_isSwapBytes, value)) Q_EMIT dataChanged(); }
void PdmUserCanAnalogInput::setIsSignedValue(bool value) { if (model::assign(m_isSignedValue, value)) Q_EMIT dataChanged(); }
void PdmUserCanAnalogInput::setIsSize16Bit(bool value) { if (model::assign(m_isSize16Bit, value)) Q_EMIT dataChanged(); }
void PdmUserCanAnalogInput::setCanInMessageIndex(uint8_t value) { if (model::assign(m_canInMessageIndex, value)) Q_EMIT dataChanged(); }
void PdmUserCanAnalogInput::setDataMask(uint16_t value) { if (model::assign(m_dataMask, value)) Q_EMIT dataChanged(); }
void PdmUserCanAnalogInput::setDataValueOnTimeout(int16_t value) { if (model::assign(m_dataValueOnTimeout, value)) Q_EMIT dataChanged(); }
void PdmUserCanAnalogInput::setDataValueOffset(int16_t value) { if (model::assign(m_dataValueOffset, value)) Q_EMIT dataChanged(); }
void PdmUserCanAnalogInput::setDataValueMultiplier(int16_t value) { if (model::assign(m_dataValueMultiplier, value)) Q_EMIT dataChanged(); }
void PdmUserCanAnalogInput::setDataValueDivider(int16_t value) { if (model::assign(m_dataValueDivider, value)) Q_EMIT dataChanged(); }

void PdmUserCanAnalogInput::reset()
{
    m_inputName.clear();
    m_dataByteIndex = 0;
    m_frameId = 0;
    m_isInputEnabled = false;
    m_isSetupByMask = false;
    m_isSetValueOnTimeout = false;
    m_isSwapBytes = false;
    m_isSignedValue = false;
    m_isSize16Bit = false;
    m_canInMessageIndex = 0;
    m_dataMask = 0;
    m_dataValueOnTimeout = 0;
    m_dataValueOffset = 0;
    m_dataValueMultiplier = 1;
    m_dataValueDivider = 1;
}

void PdmUserCanAnalogInput::loadFromStruct(const char *record)
{
    m_inputName = bin::readCharField(record, ModuleAnalogNameSize);
    m_dataByteIndex = bin::get<uint8_t>(record, 32);
    const AnalogBits bits = readAnalogBits(record + 33);
    m_frameId = bits.frameId;
    m_isInputEnabled = bits.isInputEnabled;
    m_isSetupByMask = bits.isSetupByMask;
    m_isSetValueOnTimeout = bits.isSetValueOnTimeout;
    m_isSwapBytes = bits.isSwapBytes;
    m_isSignedValue = bits.isSignedValue;
    m_isSize16Bit = bits.isSize16Bit;
    m_canInMessageIndex = bits.canInMessageIndex;
    m_dataMask = bin::get<uint16_t>(record, 38);
    m_dataValueOnTimeout = bin::get<int16_t>(record, 40);
    m_dataValueOffset = bin::get<int16_t>(record, 42);
    m_dataValueMultiplier = bin::get<int16_t>(record, 44);
    m_dataValueDivider = bin::get<int16_t>(record, 46);
    Q_EMIT dataChanged();
}

void PdmUserCanAnalogInput::saveToStruct(char *record) const
{
    bin::copyToCharField(record, ModuleAnalogNameSize, m_inputName);
    bin::put<uint8_t>(record, 32, m_dataByteIndex);
    AnalogBits bits;
    bits.frameId = m_frameId;
    bits.isInputEnabled = m_isInputEnabled;
    bits.isSetupByMask = m_isSetupByMask;
    bits.isSetValueOnTimeout = m_isSetValueOnTimeout;
    bits.isSwapBytes = m_isSwapBytes;
    bits.isSignedValue = m_isSignedValue;
    bits.isSize16Bit = m_isSize16Bit;
    bits.canInMessageIndex = m_canInMessageIndex;
    writeAnalogBits(record + 33, bits);
    // Bytes 35..37 are reserved and keep what the image held.
    bin::put<uint16_t>(record, 38, m_dataMask);
    bin::put<int16_t>(record, 40, m_dataValueOnTimeout);
    bin::put<int16_t>(record, 42, m_dataValueOffset);
    bin::put<int16_t>(record, 44, m_dataValueMultiplier);
    bin::put<int16_t>(record, 46, m_dataValueDivider);
}

// ---------------------------------------------------------------------------
// OkiroCustomCanSettings

OkiroCustomCanSettings::OkiroCustomCanSettings(QObject *parent)
    : CustomCanSettingsBase(parent, DashDevice)
{
    m_canAnalogInputs.reserve(DashAnalogInputCount);
    for (int k = 0; k < DashAnalogInputCount; ++k)
        m_canAnalogInputs.append(new OkiroUserCanAnalogInput(this));
}

void OkiroCustomCanSettings::setCanAnalogInputs(const QList<OkiroUserCanAnalogInput *> &value)
{
    if (model::isFullList(value, DashAnalogInputCount) && model::assign(m_canAnalogInputs, value))
        Q_EMIT dataChanged();
}

void OkiroCustomCanSettings::loadFromStruct(const char *block)
{
    loadInMessages(block + DashInOffset);
    loadOutMessages(block + DashOutOffset);
    for (int k = 0; k < m_canAnalogInputs.size() && k < DashAnalogInputCount; ++k)
        m_canAnalogInputs.at(k)->loadFromStruct(block + DashAnalogOffset + k * DashAnalogRecordSize);
    loadDigitalInputs(block + DashDigitalOffset);
    loadFrameIdMask(block + DashMaskOffset);
    Q_EMIT dataChanged();
}

void OkiroCustomCanSettings::saveToStruct(char *block)
{
    // Received messages first: the inputs are tested against them as written.
    saveInMessages(block + DashInOffset);
    saveOutMessages(block + DashOutOffset);
    const QList<UserInCanMessage *> inMessages = canInMessages();
    for (int k = 0; k < m_canAnalogInputs.size() && k < DashAnalogInputCount; ++k) {
        OkiroUserCanAnalogInput *input = m_canAnalogInputs.at(k);
        if (!input->isInputEnabled() || !readsEnabledMessage(input->canInMessageIndex(), inMessages))
            input->reset();
        input->saveToStruct(block + DashAnalogOffset + k * DashAnalogRecordSize);
    }
    saveDigitalInputs(block + DashDigitalOffset);
    saveFrameIdMask(block + DashMaskOffset);
}

// ---------------------------------------------------------------------------
// PdmCustomCanSettings

PdmCustomCanSettings::PdmCustomCanSettings(QObject *parent)
    : CustomCanSettingsBase(parent, ModuleDevice)
{
    m_canAnalogInputs.reserve(ModuleAnalogInputCount);
    for (int k = 0; k < ModuleAnalogInputCount; ++k)
        m_canAnalogInputs.append(new PdmUserCanAnalogInput(this));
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
    for (int k = 0; k < m_canAnalogInputs.size() && k < ModuleAnalogInputCount; ++k)
        m_canAnalogInputs.at(k)->loadFromStruct(block + ModuleAnalogOffset + k * ModuleAnalogRecordSize);
    loadDigitalInputs(block + ModuleDigitalOffset);
    loadFrameIdMask(block + ModuleMaskOffset);
    Q_EMIT dataChanged();
}

void PdmCustomCanSettings::saveToStruct(char *block)
{
    saveInMessages(block + ModuleInOffset);
    saveOutMessages(block + ModuleOutOffset);
    const QList<UserInCanMessage *> inMessages = canInMessages();
    for (int k = 0; k < m_canAnalogInputs.size() && k < ModuleAnalogInputCount; ++k) {
        PdmUserCanAnalogInput *input = m_canAnalogInputs.at(k);
        if (!input->isInputEnabled() || !readsEnabledMessage(input->canInMessageIndex(), inMessages))
            input->reset();
        input->saveToStruct(block + ModuleAnalogOffset + k * ModuleAnalogRecordSize);
    }
    saveDigitalInputs(block + ModuleDigitalOffset);
    saveFrameIdMask(block + ModuleMaskOffset);
}
