/*
 * Keeps the editable values of the tic inputs and keypads and moves them to and from their binary
 * form. Edits come in through setters that emit settingsChanged() only when the assigning helper
 * returns true. Loading bypasses the setters, fills the members directly and emits the signal once
 * at the end, while saving is const and emits nothing. Load and save share the same offsets, so a
 * field added or moved in one must change in the other too.
 */
#include "PdmInputs.h"

#include "BinaryFields.h"
#include "ModelSupport.h"
#include "RecordHelpers.h"

namespace {

// PdmKeypadRecord offsets.
constexpr int BrightnessOffset = 0;
constexpr int RedColorOffset = 1;
constexpr int GreenColorOffset = 2;
constexpr int BlueColorOffset = 3;
constexpr int ConfigBitsOffset = 4;
constexpr int KeypadTypeOffset = 5;
constexpr int SerialOffset = 6;
// The 512 bytes up to the next field fit 16 names of 32 bytes. ButtonsCount times NameSize must
// stay within that, or the names would run into the extra modes.
constexpr int ButtonNamesOffset = 8;
// There is one mode byte per extra input, 24 in all, and the 768 bytes of names that follow fit 24
// names of 32 bytes.
constexpr int ExtraModesOffset = 520;
constexpr int ExtraNamesOffset = 544;
constexpr int CanIdOffset = 1312;
// Each colour has a 16-bit mask here and a 16-byte function list further on. Bit k of the mask
// belongs to byte k of the list of the same colour.
constexpr int RedActiveOffset = 1314;
constexpr int GreenActiveOffset = 1316;
constexpr int BlueActiveOffset = 1318;
// The three lists lie 16 bytes apart, one byte per button, so the last one ends at byte 1368.
constexpr int RedFunctionsOffset = 1320;
constexpr int GreenFunctionsOffset = 1336;
constexpr int BlueFunctionsOffset = 1352;

using model::bytesAt;
using model::namesAt;
using model::putBytesOf;
using model::putNames;

} // namespace

PdmTicInput::PdmTicInput(QObject *parent) : QObject(parent) {}

void PdmTicInput::setConfig(uint16_t value)
{
    if (model::assign(m_config, value))
        emit settingsChanged();
}

// The name is passed on with NameSize, the width of its field in the image.
void PdmTicInput::setInputName(const QString &value)
{
    if (model::assignName(m_inputName, value, NameSize))
        emit settingsChanged();
}

// One input is spread over two arrays, a run of 16-bit configs and a run of names. Index 3 reads
// its config 6 bytes after ConfigOffset and its name three NameSize steps after NamesOffset. The
// index is not checked here, so the caller must keep it within the arrays.
void PdmTicInput::loadFromStruct(const char *image, int index)
{
    m_config = bin::get<uint16_t>(image, ConfigOffset + 2 * index);
    m_inputName = bin::readCharField(image + NamesOffset + NameSize * index, NameSize);
    // Sent on each load, even when the image held the same values.
    emit settingsChanged();
}

// Writes just this input's two places, so the inputs sharing the image can be saved one by one in
// whatever order.
void PdmTicInput::saveToStruct(char *image, int index) const
{
    bin::put<uint16_t>(image, ConfigOffset + 2 * index, m_config);
    bin::copyToCharField(image + NamesOffset + NameSize * index, NameSize, m_inputName);
}

// The lists get their full length at once, so a keypad that was never loaded can already be read
// by button number and saved with the fixed counts.
PdmKeypadConfig::PdmKeypadConfig(QObject *parent)
    : QObject(parent),
      m_buttonsNames(ButtonsCount),
      m_tic124InputsConfig(ExtraInputsCount, 0),
      m_tic124InputsNames(ExtraInputsCount),
      m_ledRedFunction(ButtonsCount, 0),
      m_ledGreenFunction(ButtonsCount, 0),
      m_ledBlueFunction(ButtonsCount, 0)
{
}

void PdmKeypadConfig::setLedsAndWs2812bBrightness(uint8_t value)
{
    if (model::assign(m_ledsAndWs2812bBrightness, value))
        emit settingsChanged();
}

void PdmKeypadConfig::setRedColor(uint8_t value)
{
    if (model::assign(m_redColor, value))
        emit settingsChanged();
}

void PdmKeypadConfig::setGreenColor(uint8_t value)
{
    if (model::assign(m_greenColor, value))
        emit settingsChanged();
}

void PdmKeypadConfig::setBlueColor(uint8_t value)
{
    if (model::assign(m_blueColor, value))
        emit settingsChanged();
}

void PdmKeypadConfig::setKeypadConfigBits(uint8_t value)
{
    if (model::assign(m_keypadConfigBits, value))
        emit settingsChanged();
}

void PdmKeypadConfig::setKeypadType(uint8_t value)
{
    if (model::assign(m_keypadType, value))
        emit settingsChanged();
}

void PdmKeypadConfig::setKeypadSerial(uint16_t value)
{
    if (model::assign(m_keypadSerial, value))
        emit settingsChanged();
}

// Replaces the whole list of names; to rename one button, a caller passes the full list with that
// entry changed.
void PdmKeypadConfig::setButtonsNames(const QStringList &value)
{
    if (model::assignNames(m_buttonsNames, value, NameSize))
        emit settingsChanged();
}

void PdmKeypadConfig::setTic124InputsConfig(const QList<uint8_t> &value)
{
    if (model::assign(m_tic124InputsConfig, value))
        emit settingsChanged();
}

void PdmKeypadConfig::setTic124InputsNames(const QStringList &value)
{
    if (model::assignNames(m_tic124InputsNames, value, NameSize))
        emit settingsChanged();
}

void PdmKeypadConfig::setCanId(uint16_t value)
{
    if (model::assign(m_canId, value))
        emit settingsChanged();
}

// Bit k decides whether entry k of the red function list counts. Clearing a bit leaves the
// function id in the list, so setting it again brings the old assignment back.
void PdmKeypadConfig::setRedFunctionsActiveBits(uint16_t value)
{
    if (model::assign(m_redFunctionsActiveBits, value))
        emit settingsChanged();
}

void PdmKeypadConfig::setGreenFunctionsActiveBits(uint16_t value)
{
    if (model::assign(m_greenFunctionsActiveBits, value))
        emit settingsChanged();
}

void PdmKeypadConfig::setBlueFunctionsActiveBits(uint16_t value)
{
    if (model::assign(m_blueFunctionsActiveBits, value))
        emit settingsChanged();
}

// The position is the button and the value is a function id. The list alone lights nothing in the
// usage analysis, so a new assignment also needs its bit in redFunctionsActiveBits.
void PdmKeypadConfig::setLedRedFunction(const QList<uint8_t> &value)
{
    if (model::assign(m_ledRedFunction, value))
        emit settingsChanged();
}

void PdmKeypadConfig::setLedGreenFunction(const QList<uint8_t> &value)
{
    if (model::assign(m_ledGreenFunction, value))
        emit settingsChanged();
}

void PdmKeypadConfig::setLedBlueFunction(const QList<uint8_t> &value)
{
    if (model::assign(m_ledBlueFunction, value))
        emit settingsChanged();
}

// Takes a pointer to the start of this keypad's own record, unlike PdmTicInput, which gets a
// shared image and an index.
void PdmKeypadConfig::loadFromStruct(const char *record)
{
    m_ledsAndWs2812bBrightness = bin::get<uint8_t>(record, BrightnessOffset);
    m_redColor = bin::get<uint8_t>(record, RedColorOffset);
    m_greenColor = bin::get<uint8_t>(record, GreenColorOffset);
    m_blueColor = bin::get<uint8_t>(record, BlueColorOffset);
    m_keypadConfigBits = bin::get<uint8_t>(record, ConfigBitsOffset);
    m_keypadType = bin::get<uint8_t>(record, KeypadTypeOffset);
    m_keypadSerial = bin::get<uint16_t>(record, SerialOffset);
    // Names and byte lists are read with the fixed counts, so after a load they have the same
    // lengths as the constructor gave them.
    m_buttonsNames = namesAt(record, ButtonNamesOffset, ButtonsCount, NameSize);
    m_tic124InputsConfig = bytesAt(record, ExtraModesOffset, ExtraInputsCount);
    m_tic124InputsNames = namesAt(record, ExtraNamesOffset, ExtraInputsCount, NameSize);
    m_canId = bin::get<uint16_t>(record, CanIdOffset);
    m_redFunctionsActiveBits = bin::get<uint16_t>(record, RedActiveOffset);
    m_greenFunctionsActiveBits = bin::get<uint16_t>(record, GreenActiveOffset);
    m_blueFunctionsActiveBits = bin::get<uint16_t>(record, BlueActiveOffset);
    m_ledRedFunction = bytesAt(record, RedFunctionsOffset, ButtonsCount);
    m_ledGreenFunction = bytesAt(record, GreenFunctionsOffset, ButtonsCount);
    m_ledBlueFunction = bytesAt(record, BlueFunctionsOffset, ButtonsCount);
    // Emitted after the last field, so a listener sees the complete new record and not a mix of
    // old and new values.
    emit settingsChanged();
}

// Mirrors loadFromStruct() field by field with the same widths and offsets. A width changed on one
// side alone would overwrite or misread the neighbouring field.
void PdmKeypadConfig::saveToStruct(char *record) const
{
    bin::put<uint8_t>(record, BrightnessOffset, m_ledsAndWs2812bBrightness);
    bin::put<uint8_t>(record, RedColorOffset, m_redColor);
    bin::put<uint8_t>(record, GreenColorOffset, m_greenColor);
    bin::put<uint8_t>(record, BlueColorOffset, m_blueColor);
    bin::put<uint8_t>(record, ConfigBitsOffset, m_keypadConfigBits);
    bin::put<uint8_t>(record, KeypadTypeOffset, m_keypadType);
    bin::put<uint16_t>(record, SerialOffset, m_keypadSerial);
    putNames(record, ButtonNamesOffset, ButtonsCount, NameSize, m_buttonsNames);
    putBytesOf(record, ExtraModesOffset, ExtraInputsCount, m_tic124InputsConfig);
    putNames(record, ExtraNamesOffset, ExtraInputsCount, NameSize, m_tic124InputsNames);
    bin::put<uint16_t>(record, CanIdOffset, m_canId);
    bin::put<uint16_t>(record, RedActiveOffset, m_redFunctionsActiveBits);
    bin::put<uint16_t>(record, GreenActiveOffset, m_greenFunctionsActiveBits);
    bin::put<uint16_t>(record, BlueActiveOffset, m_blueFunctionsActiveBits);
    // The function lists are written whole, entries of inactive buttons included, so switched-off
    // assignments survive a save and reload.
    putBytesOf(record, RedFunctionsOffset, ButtonsCount, m_ledRedFunction);
    putBytesOf(record, GreenFunctionsOffset, ButtonsCount, m_ledGreenFunction);
    putBytesOf(record, BlueFunctionsOffset, ButtonsCount, m_ledBlueFunction);
}
