/*
 * Translates between the module's binary settings image and a tree of QObjects, and tracks which
 * sections hold edits. Loading goes from the raw image into the existing child objects, then
 * announces the new data, clears the flags and recounts the functions in use; saving runs one
 * section at a time, each writer filling only its own byte range. The fixed offsets are shared by
 * loader and writers, so both sides move together. A section flag that goes up also raises the
 * container's flag, and clearing the container's flag sweeps every section. The image pointer from
 * the last load is kept for discarding edits, so that buffer must stay valid as long as a reload
 * may be asked for.
 */
#include "PdmSettings.h"

#include "BinaryFields.h"
#include "ModelSupport.h"
#include "PdmBoards.h"

#include <algorithm>

namespace {

// General block offsets.
constexpr int CrcOffset = 0;
constexpr int SerialOffset = 4;
constexpr int EcuProtocolOffset = 8;
constexpr int CanbusBaudOffset = 9;
constexpr int PwmFreqOffset = 10;
constexpr int ConfigBitsOffset = 12;
constexpr int MasterShutdownOffset = 13;
constexpr int MasterRetryOffset = 14;
constexpr int SleepFunctionOffset = 15;
constexpr int FlagsOffset = 19;
// Bit numbers count from the lowest bit of the flags byte, so the masks are 0x40 here and 0x80 for
// the password bit.
constexpr int TestSettingsBit = 6;
constexpr int PasswordSetBit = 7;
constexpr int PasswordHashOffset = 20;
// Follows the 32-byte device name directly: 84 + 32 = 116.
constexpr int PdmsSerialOffset = 116;
constexpr int OkiroSerialOffset = 120;
// Two 16-bit entries per list take 4 bytes, so the lists fill 116-119 and 120-123 and end the
// 124-byte general block. A larger count would make the first list overlap the second.
constexpr int LinkedSerialsCount = 2;

// The board whose recommended currents give a cleared output its defaults,
// whatever variant the connected module has.
constexpr int DefaultsBoardVariant = 2;

// Works on its own copy, so the caller's list stays as it was. For example {5} becomes {5, 0} and
// {1, 2, 3} becomes {1, 2}.
QList<uint16_t> twoEntries(QList<uint16_t> list)
{
    list.resize(LinkedSerialsCount, 0);
    return list;
}

// Guards the tree setters: the loaders and writers index these lists up to their fixed count and
// dereference each entry without checking.
template<typename T>
bool isWholeList(const QList<T *> &list, int count)
{
    return list.size() == count && !list.contains(nullptr);
}

} // namespace

// ---------------------------------------------------------------------------
// PdmOtherSettings

PdmOtherSettings::PdmOtherSettings(QObject *parent)
    : QObject(parent),
      m_passwordHash(PasswordHashSize, '\0'),
      m_pdmsSerial(LinkedSerialsCount, 0),
      m_okiroSerial(LinkedSerialsCount, 0),
      m_reserved(ReservedSize, '\0')
{
}

// Like the other setters of this class, emits only when the helper returns true, so a binding that
// writes back the value it has just read does not start a signal loop.
void PdmOtherSettings::setSettingsCrc(uint32_t value)
{
    if (model::assign(m_settingsCrc, value))
        emit settingsChanged();
}

void PdmOtherSettings::setPdmSerialNumber(uint32_t value)
{
    if (model::assign(m_pdmSerialNumber, value))
        emit settingsChanged();
}

void PdmOtherSettings::setEcuProtocol(uint8_t value)
{
    if (model::assign(m_ecuProtocol, value))
        emit settingsChanged();
}

void PdmOtherSettings::setCanbusBaud(uint8_t value)
{
    if (model::assign(m_canbusBaud, value))
        emit settingsChanged();
}

void PdmOtherSettings::setPwmFreq(uint16_t value)
{
    if (model::assign(m_pwmFreq, value))
        emit settingsChanged();
}

void PdmOtherSettings::setPdmOtherSettingConfigBits(uint8_t value)
{
    if (model::assign(m_pdmOtherSettingConfigBits, value))
        emit settingsChanged();
}

void PdmOtherSettings::setMasterShutdownFunctionId(uint8_t value)
{
    if (model::assign(m_masterShutdownFunctionId, value))
        emit settingsChanged();
}

void PdmOtherSettings::setMasterRetryFunctionId(uint8_t value)
{
    if (model::assign(m_masterRetryFunctionId, value))
        emit settingsChanged();
}

void PdmOtherSettings::setPdmSleepFunctionId(uint8_t value)
{
    if (model::assign(m_pdmSleepFunctionId, value))
        emit settingsChanged();
}

void PdmOtherSettings::setIsThisTestSettings(bool value)
{
    if (model::assign(m_isThisTestSettings, value))
        emit settingsChanged();
}

// Changes this object only. saveOtherToStruct() leaves the flags byte alone, so the new value does
// not reach the image that way; the same goes for the test flag and the password hash.
void PdmOtherSettings::setIsPasswordProtectionSet(bool value)
{
    if (model::assign(m_isPasswordProtectionSet, value))
        emit settingsChanged();
}

void PdmOtherSettings::setPasswordHash(const QByteArray &value)
{
    if (model::assign(m_passwordHash, value))
        emit settingsChanged();
}

void PdmOtherSettings::setDeviceName(const QString &value)
{
    if (model::assignName(m_deviceName, value, DeviceNameSize))
        emit settingsChanged();
}

// Normalising first means that writing {5} over a stored {5, 0} counts as no change.
void PdmOtherSettings::setPdmsSerial(const QList<uint16_t> &value)
{
    if (model::assign(m_pdmsSerial, twoEntries(value)))
        emit settingsChanged();
}

void PdmOtherSettings::setOkiroSerial(const QList<uint16_t> &value)
{
    if (model::assign(m_okiroSerial, twoEntries(value)))
        emit settingsChanged();
}

void PdmOtherSettings::setReserved(const QByteArray &value)
{
    if (model::assign(m_reserved, value))
        emit settingsChanged();
}

void PdmOtherSettings::loadFromStruct(const char *image)
{
    // The fields are written directly rather than through the setters, so listeners get one signal
    // at the end and never see a half-loaded block.
    m_settingsCrc = bin::get<uint32_t>(image, CrcOffset);
    m_pdmSerialNumber = bin::get<uint32_t>(image, SerialOffset);
    m_ecuProtocol = bin::get<uint8_t>(image, EcuProtocolOffset);
    m_canbusBaud = bin::get<uint8_t>(image, CanbusBaudOffset);
    m_pwmFreq = bin::get<uint16_t>(image, PwmFreqOffset);
    m_pdmOtherSettingConfigBits = bin::get<uint8_t>(image, ConfigBitsOffset);
    m_masterShutdownFunctionId = bin::get<uint8_t>(image, MasterShutdownOffset);
    m_masterRetryFunctionId = bin::get<uint8_t>(image, MasterRetryOffset);
    m_pdmSleepFunctionId = bin::get<uint8_t>(image, SleepFunctionOffset);
    const uint8_t flags = bin::get<uint8_t>(image, FlagsOffset);
    // A flags byte of 0x40 gives test settings true and password set false; 0xC0 gives both true.
    m_isThisTestSettings = (flags >> TestSettingsBit) & 1u;
    m_isPasswordProtectionSet = (flags >> PasswordSetBit) & 1u;
    // The explicit length copies all 64 bytes; a hash may contain zero bytes, and a copy that
    // stopped at a NUL would cut it short.
    m_passwordHash = QByteArray(image + PasswordHashOffset, PasswordHashSize);
    m_deviceName = bin::readCharField(image + DeviceNameOffset, DeviceNameSize);
    m_pdmsSerial = {bin::get<uint16_t>(image, PdmsSerialOffset), bin::get<uint16_t>(image, PdmsSerialOffset + 2)};
    m_okiroSerial = {bin::get<uint16_t>(image, OkiroSerialOffset), bin::get<uint16_t>(image, OkiroSerialOffset + 2)};
    emit settingsChanged();
}

// ---------------------------------------------------------------------------
// PdmSettings: tree, flags, loader and section writers. The function list
// order, usage analysis and function writer are in PdmFunctionOrder.cpp.

PdmSettings::PdmSettings(QObject *parent)
    : QObject(parent), m_other(new PdmOtherSettings(this)), m_customCan(new PdmCustomCanSettings(this))
{
    // Only the custom-CAN block reports its edits by itself. For the other sections the
    // constructor makes no such link, so whoever edits them has to raise the section's flag.
    connect(m_customCan, &CustomCanSettingsBase::hasChangesUpdated, this, &PdmSettings::setCustomCanHasChanges);
    connect(m_customCan, &CustomCanSettingsBase::changeMarked, this, &PdmSettings::markChange);

    // Position in each list is the record number in the image. The lists get their full length
    // here, before any load, and the objects are children of this one, which deletes them.
    for (int i = 0; i < InputsCount; ++i)
        m_inputs.append(new PdmTicInput(this));
    for (int i = 0; i < OutputsCount; ++i)
        m_outputs.append(new PdmOutputSettings(this));
    for (int i = 0; i < FunctionsCount; ++i)
        m_functions.append(new PdmFunctionSettings(this));
    for (int i = 0; i < KeypadsCount; ++i)
        m_keypads.append(new PdmKeypadConfig(this));
}

void PdmSettings::setOther(PdmOtherSettings *value)
{
    // The replaced object is not deleted here, and the new one keeps the parent it came with.
    if (!value || value == m_other)
        return;
    m_other = value;
    emit dataChanged();
}

void PdmSettings::setInputs(const QList<PdmTicInput *> &value)
{
    // The lists compare by pointer, so only the same objects in the same order count as equal, not
    // objects with equal contents.
    if (!isWholeList(value, InputsCount) || value == m_inputs)
        return;
    m_inputs = value;
    emit dataChanged();
}

void PdmSettings::setOutputs(const QList<PdmOutputSettings *> &value)
{
    if (!isWholeList(value, OutputsCount) || value == m_outputs)
        return;
    m_outputs = value;
    emit dataChanged();
}

void PdmSettings::setFunctions(const QList<PdmFunctionSettings *> &value)
{
    if (!isWholeList(value, FunctionsCount) || value == m_functions)
        return;
    m_functions = value;
    emit dataChanged();
}

void PdmSettings::setKeypads(const QList<PdmKeypadConfig *> &value)
{
    if (!isWholeList(value, KeypadsCount) || value == m_keypads)
        return;
    m_keypads = value;
    emit dataChanged();
}

void PdmSettings::setCustomCan(PdmCustomCanSettings *value)
{
    if (!value || value == m_customCan)
        return;
    // The old block must be cut off first, or its later edits would still raise flags here for
    // data that is no longer part of the tree.
    disconnect(m_customCan, &CustomCanSettingsBase::hasChangesUpdated, this, &PdmSettings::setCustomCanHasChanges);
    disconnect(m_customCan, &CustomCanSettingsBase::changeMarked, this, &PdmSettings::markChange);
    m_customCan = value;
    connect(m_customCan, &CustomCanSettingsBase::hasChangesUpdated, this, &PdmSettings::setCustomCanHasChanges);
    connect(m_customCan, &CustomCanSettingsBase::changeMarked, this, &PdmSettings::markChange);
    emit dataChanged();
}

void PdmSettings::markChange()
{
    ++m_changesMarked;
    emit changesMarkedUpdated();
}

void PdmSettings::setHasChanges(bool value)
{
    // Marked before the comparison, so a raise counts even when the flag is already up.
    if (value)
        markChange();
    if (m_hasChanges == value)
        return;
    // Stored before the signal, so a slot that calls back with the same value finds it equal and
    // the recursion ends.
    m_hasChanges = value;
    emit hasChangesUpdated();
    // Raising stops here: the container's flag says that something changed, without naming a
    // section.
    if (value)
        return;

    // Clearing the container clears its whole tree, in a fixed order.
    if (m_otherHasChanges) {
        m_otherHasChanges = false;
        emit otherUpdated();
    }
    if (m_inputsHasChanges) {
        m_inputsHasChanges = false;
        emit inputsUpdated();
    }
    if (m_outputsHasChanges) {
        m_outputsHasChanges = false;
        emit outputsUpdated();
    }
    if (m_functionsHasChanges) {
        m_functionsHasChanges = false;
        emit functionsUpdated();
    }
    if (m_keypadsHasChanges) {
        m_keypadsHasChanges = false;
        emit keypadsUpdated();
    }
    // The block's own flag; its signal comes back through
    // setCustomCanHasChanges, which clears customCanHasChanges.
    if (m_customCan->hasChanges())
        m_customCan->setHasChanges(false);
    // Covers the case where the block's own flag was already down, so that no signal came back to
    // clear this one.
    if (m_customCanHasChanges) {
        m_customCanHasChanges = false;
        emit customCanUpdated();
    }
}

void PdmSettings::setInputsHasChanges(bool value)
{
    // Raising a flag that is down marks two changes, one here and one in setHasChanges(); raising
    // it again while it is up marks one, since the method then returns early. Lowering marks none
    // and leaves hasChanges as it is, even if this was the last section flag up. The other section
    // setters follow the same pattern.
    if (value)
        markChange();
    if (!model::assign(m_inputsHasChanges, value))
        return;
    emit inputsUpdated();
    if (value)
        setHasChanges(true);
}

void PdmSettings::setOtherHasChanges(bool value)
{
    if (value)
        markChange();
    if (!model::assign(m_otherHasChanges, value))
        return;
    emit otherUpdated();
    if (value)
        setHasChanges(true);
}

void PdmSettings::setOutputsHasChanges(bool value)
{
    if (value)
        markChange();
    if (!model::assign(m_outputsHasChanges, value))
        return;
    emit outputsUpdated();
    if (value)
        setHasChanges(true);
}

void PdmSettings::setFunctionsHasChanges(bool value)
{
    if (value)
        markChange();
    if (!model::assign(m_functionsHasChanges, value))
        return;
    emit functionsUpdated();
    if (value)
        setHasChanges(true);
}

void PdmSettings::setKeypadsHasChanges(bool value)
{
    if (value)
        markChange();
    if (!model::assign(m_keypadsHasChanges, value))
        return;
    emit keypadsUpdated();
    if (value)
        setHasChanges(true);
}

void PdmSettings::setCustomCanHasChanges(bool value)
{
    if (value)
        markChange();
    // Writing the block's flag calls back here; the nested call then finds
    // the block's flag equal and does the rest, so every signal goes once.
    if (m_customCan->hasChanges() != value)
        m_customCan->setHasChanges(value);
    if (!model::assign(m_customCanHasChanges, value))
        return;
    emit customCanUpdated();
    if (value)
        setHasChanges(true);
}

void PdmSettings::setActivePdmFunctions(uint value)
{
    if (model::assign(m_activePdmFunctions, value))
        emit pdmActiveFunctionsCountUpdated();
}

int PdmSettings::countActiveFunctions() const
{
    // A slot counts as used as soon as any of its configuration bits is set, so the result runs
    // from 0 to FunctionsCount.
    return int(std::count_if(m_functions.cbegin(), m_functions.cend(),
                             [](const PdmFunctionSettings *f) { return f->configBits() != 0; }));
}

void PdmSettings::loadFromStruct(const char *image)
{
    m_other->loadFromStruct(image);
    // Inputs get the whole image and an index because their configuration words and names lie in
    // two separate arrays; the other sections get a pointer to their own record.
    for (int i = 0; i < InputsCount; ++i)
        m_inputs.at(i)->loadFromStruct(image, i);
    // Record i starts at 4096 + 92 * i: the last one, 31, at 6948, ending at 7040 where the
    // functions begin.
    for (int i = 0; i < OutputsCount; ++i)
        m_outputs.at(i)->loadFromStruct(image + OutputsOffset + i * PdmOutputSettings::RecordSize);
    for (int i = 0; i < FunctionsCount; ++i)
        m_functions.at(i)->loadFromStruct(image + FunctionsOffset + i * PdmFunctionSettings::RecordSize);
    for (int k = 0; k < KeypadsCount; ++k)
        m_keypads.at(k)->loadFromStruct(image + KeypadsOffset + k * PdmKeypadConfig::RecordSize);
    m_customCan->loadFromStruct(image + CustomCanOffset);
    // Only the address is kept, not a copy of the bytes. A later reload therefore reads whatever
    // the buffer holds by then, including sections saved into it since.
    m_image = image;
    emit dataChanged();
    // Comes after dataChanged(), so flags raised by slots that react directly to the new data are
    // cleared as well.
    setHasChanges(false);
    // Needs the functions already loaded. The signal that follows goes out even if the count is
    // the same as before.
    m_activePdmFunctions = uint(countActiveFunctions());
    emit pdmActiveFunctionsCountUpdated();
}

void PdmSettings::reloadFromStruct()
{
    if (!m_image)
        return;
    // Lowers the flags while the tree still holds the edits; the clearing inside the loader then
    // only has to catch flags raised during the load.
    setHasChanges(false);
    loadFromStruct(m_image);
}

void PdmSettings::saveOtherToStruct(char *image) const
{
    // Bytes 0-7 (check word, serial) and 16-83 (flags, password hash)
    // belong to the kernel's own operations.
    bin::put<uint8_t>(image, EcuProtocolOffset, m_other->ecuProtocol());
    bin::put<uint8_t>(image, CanbusBaudOffset, m_other->canbusBaud());
    bin::put<uint16_t>(image, PwmFreqOffset, m_other->pwmFreq());
    bin::put<uint8_t>(image, ConfigBitsOffset, m_other->pdmOtherSettingConfigBits());
    bin::put<uint8_t>(image, MasterShutdownOffset, m_other->masterShutdownFunctionId());
    bin::put<uint8_t>(image, MasterRetryOffset, m_other->masterRetryFunctionId());
    bin::put<uint8_t>(image, SleepFunctionOffset, m_other->pdmSleepFunctionId());
    bin::copyToCharField(image + PdmOtherSettings::DeviceNameOffset, PdmOtherSettings::DeviceNameSize,
                         m_other->deviceName());
    // Guarantees two entries, so at(i) below stays in range.
    const QList<uint16_t> pdms = twoEntries(m_other->pdmsSerial());
    const QList<uint16_t> dashes = twoEntries(m_other->okiroSerial());
    for (int i = 0; i < LinkedSerialsCount; ++i) {
        // Each entry is 2 bytes wide, so entry 1 goes to 118 here and to 122 for the dashes.
        bin::put<uint16_t>(image, PdmsSerialOffset + 2 * i, pdms.at(i));
        bin::put<uint16_t>(image, OkiroSerialOffset + 2 * i, dashes.at(i));
    }
}

void PdmSettings::saveInputsToStruct(char *image) const
{
    for (int i = 0; i < InputsCount; ++i)
        m_inputs.at(i)->saveToStruct(image, i);
}

// Not const, because it may reset output objects on the way: saving can change the model as well
// as the image.
void PdmSettings::saveOutputsToStruct(char *image)
{
    const catalogues::PdmBoardTable &board = catalogues::pdmBoardTable(DefaultsBoardVariant);
    for (int i = 0; i < OutputsCount; ++i) {
        // The reset comes before the write, so object and image agree afterwards. An empty name is
        // the only test, so an output that was loaded without a name is reset too.
        PdmOutputSettings *output = m_outputs.at(i);
        // The outputs page empties the name of an output the user cleared.
        if (output->outputName().isEmpty())
            output->reset(uint8_t(board.recommendedCurrent(i)));
        output->saveToStruct(image + OutputsOffset + i * PdmOutputSettings::RecordSize);
    }
}

void PdmSettings::saveKeypadsToStruct(char *image) const
{
    for (int k = 0; k < KeypadsCount; ++k)
        m_keypads.at(k)->saveToStruct(image + KeypadsOffset + k * PdmKeypadConfig::RecordSize);
}

void PdmSettings::saveCustomCanToStruct(char *image)
{
    m_customCan->saveToStruct(image + CustomCanOffset);
}
