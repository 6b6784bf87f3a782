/*
 * Holds the settings of one keypad and moves them between its members and a fixed-layout record.
 * Loading and saving share one set of byte offsets, so the layout is changed in one place.
 * Per-button lists are brought to ButtonCount entries in the constructor and the setters. Loading
 * bypasses the setters, fills in a default identity where the record has none, and then signals
 * once; those defaults reach the image with the next save.
 */
#include "DashKeypads.h"

#include "BinaryFields.h"
#include "ModelSupport.h"
#include "RecordHelpers.h"

namespace {

constexpr int BrightnessOffset = 0;
constexpr int RedColorOffset = 1;
constexpr int GreenColorOffset = 2;
constexpr int BlueColorOffset = 3;
constexpr int ConfigBitsOffset = 4;
constexpr int TypeOffset = 5;
constexpr int SerialOffset = 6;
constexpr int NamesOffset = 8;
// The names have the 512 bytes from 8 to 519, so ButtonCount * ButtonNameSize must not exceed 512,
// or the last names would run into the CAN id.
constexpr int CanIdOffset = 520;
constexpr int RedActiveOffset = 522;
constexpr int GreenActiveOffset = 524;
constexpr int BlueActiveOffset = 526;
// The three function tables lie 16 bytes apart, one byte per button, which leaves room for at most
// 16 buttons.
constexpr int RedFunctionOffset = 528;
constexpr int GreenFunctionOffset = 544;
constexpr int BlueFunctionOffset = 560;

using model::bytesAt;
using model::namesAt;
using model::putBytesOf;
using model::putNames;

// Cuts a longer list and pads a shorter one with empty names or zeros. The list is taken by value,
// so the caller's own stays as it was.
template<typename List>
List fixedLength(List list)
{
    list.resize(OkiroKeypad::ButtonCount);
    return list;
}

} // namespace

// The parentheses matter for the byte lists: (ButtonCount, 0) makes ButtonCount zeros, while
// braces would make a list of just those two values.
OkiroKeypad::OkiroKeypad(QObject *parent)
    : QObject(parent),
      m_buttonsNames(ButtonCount),
      m_ledRedFunction(ButtonCount, 0),
      m_ledGreenFunction(ButtonCount, 0),
      m_ledBlueFunction(ButtonCount, 0)
{
}

void OkiroKeypad::setLedsAndWs2812bBrightness(uint8_t value) { if (model::assign(m_ledsAndWs2812bBrightness, value)) Q_EMIT settingsChanged(); }
void OkiroKeypad::setRedColor(uint8_t value) { if (model::assign(m_redColor, value)) Q_EMIT settingsChanged(); }
void OkiroKeypad::setGreenColor(uint8_t value) { if (model::assign(m_greenColor, value)) Q_EMIT settingsChanged(); }
void OkiroKeypad::setBlueColor(uint8_t value) { if (model::assign(m_blueColor, value)) Q_EMIT settingsChanged(); }
void OkiroKeypad::setKeypadConfigBits(uint8_t value) { if (model::assign(m_keypadConfigBits, value)) Q_EMIT settingsChanged(); }
void OkiroKeypad::setKeypadType(uint8_t value) { if (model::assign(m_keypadType, value)) Q_EMIT settingsChanged(); }
void OkiroKeypad::setKeypadSerial(uint16_t value) { if (model::assign(m_keypadSerial, value)) Q_EMIT settingsChanged(); }
// The length is fixed before the names are compared or stored, so a short list also clears the
// names of the buttons it leaves out.
void OkiroKeypad::setButtonsNames(const QStringList &value) { if (model::assignNames(m_buttonsNames, fixedLength(value), ButtonNameSize)) Q_EMIT settingsChanged(); }
void OkiroKeypad::setCanId(uint16_t value) { if (model::assign(m_canId, value)) Q_EMIT settingsChanged(); }
void OkiroKeypad::setRedFunctionsActiveBits(uint16_t value) { if (model::assign(m_redFunctionsActiveBits, value)) Q_EMIT settingsChanged(); }
void OkiroKeypad::setGreenFunctionsActiveBits(uint16_t value) { if (model::assign(m_greenFunctionsActiveBits, value)) Q_EMIT settingsChanged(); }
void OkiroKeypad::setBlueFunctionsActiveBits(uint16_t value) { if (model::assign(m_blueFunctionsActiveBits, value)) Q_EMIT settingsChanged(); }
void OkiroKeypad::setLedRedFunction(const QList<uint8_t> &value) { if (model::assign(m_ledRedFunction, fixedLength(value))) Q_EMIT settingsChanged(); }
void OkiroKeypad::setLedGreenFunction(const QList<uint8_t> &value) { if (model::assign(m_ledGreenFunction, fixedLength(value))) Q_EMIT settingsChanged(); }
void OkiroKeypad::setLedBlueFunction(const QList<uint8_t> &value) { if (model::assign(m_ledBlueFunction, fixedLength(value))) Q_EMIT settingsChanged(); }

// Takes every field as stored first, and only then decides whether the identity has to be
// replaced.
void OkiroKeypad::loadFromStruct(const char *record)
{
    m_ledsAndWs2812bBrightness = bin::get<uint8_t>(record, BrightnessOffset);
    m_redColor = bin::get<uint8_t>(record, RedColorOffset);
    m_greenColor = bin::get<uint8_t>(record, GreenColorOffset);
    m_blueColor = bin::get<uint8_t>(record, BlueColorOffset);
    m_keypadConfigBits = bin::get<uint8_t>(record, ConfigBitsOffset);
    m_keypadType = bin::get<uint8_t>(record, TypeOffset);
    m_keypadSerial = bin::get<uint16_t>(record, SerialOffset);
    m_buttonsNames = namesAt(record, NamesOffset, ButtonCount, ButtonNameSize);
    m_canId = bin::get<uint16_t>(record, CanIdOffset);
    m_redFunctionsActiveBits = bin::get<uint16_t>(record, RedActiveOffset);
    m_greenFunctionsActiveBits = bin::get<uint16_t>(record, GreenActiveOffset);
    m_blueFunctionsActiveBits = bin::get<uint16_t>(record, BlueActiveOffset);
    m_ledRedFunction = bytesAt(record, RedFunctionOffset, ButtonCount);
    m_ledGreenFunction = bytesAt(record, GreenFunctionOffset, ButtonCount);
    m_ledBlueFunction = bytesAt(record, BlueFunctionOffset, ButtonCount);

    // A record that names no keypad gets the identity of the default block,
    // so that the pages always show a usable keypad.
    if (m_canId == 0 || m_keypadType == 0) {
        // One zero is enough to replace the whole identity: a record with a valid type but CAN id
        // 0 loses its type, serial, brightness and colours as well. Button names, active bits and
        // function tables stay as read.
        m_keypadSerial = DefaultSerial;
        m_keypadType = DefaultType;
        m_canId = DefaultCanId;
        m_ledsAndWs2812bBrightness = DefaultBrightness;
        m_redColor = DefaultColor;
        m_greenColor = DefaultColor;
        m_blueColor = DefaultColor;
        // Added with OR, so the other configuration bits of the record survive.
        m_keypadConfigBits |= SleepConfigBit;
    }
    // Comes after the defaults, so listeners never see the incomplete identity.
    Q_EMIT settingsChanged();
}

// Writes the members unchecked. A CAN id or type set to 0 is stored as 0, and the next load then
// puts the default identity in its place.
void OkiroKeypad::saveToStruct(char *record) const
{
    bin::put<uint8_t>(record, BrightnessOffset, m_ledsAndWs2812bBrightness);
    bin::put<uint8_t>(record, RedColorOffset, m_redColor);
    bin::put<uint8_t>(record, GreenColorOffset, m_greenColor);
    bin::put<uint8_t>(record, BlueColorOffset, m_blueColor);
    bin::put<uint8_t>(record, ConfigBitsOffset, m_keypadConfigBits);
    bin::put<uint8_t>(record, TypeOffset, m_keypadType);
    bin::put<uint16_t>(record, SerialOffset, m_keypadSerial);
    putNames(record, NamesOffset, ButtonCount, ButtonNameSize, m_buttonsNames);
    bin::put<uint16_t>(record, CanIdOffset, m_canId);
    bin::put<uint16_t>(record, RedActiveOffset, m_redFunctionsActiveBits);
    bin::put<uint16_t>(record, GreenActiveOffset, m_greenFunctionsActiveBits);
    bin::put<uint16_t>(record, BlueActiveOffset, m_blueFunctionsActiveBits);
    // Each list is expected to hold ButtonCount entries, which the constructor and fixedLength()
    // provide.
    putBytesOf(record, RedFunctionOffset, ButtonCount, m_ledRedFunction);
    putBytesOf(record, GreenFunctionOffset, ButtonCount, m_ledGreenFunction);
    putBytesOf(record, BlueFunctionOffset, ButtonCount, m_ledBlueFunction);
}
