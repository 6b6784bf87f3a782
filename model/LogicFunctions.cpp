/*
 * Holds the logic functions of the dash: an ordered list of child functions with the operator bits
 * that join them, and the settings around it, loaded from and saved to a fixed-size record. The
 * base class edits the children and must move list entries and operator bits together, or the
 * children would be joined by the wrong operators. The derived class adds the remaining fields,
 * their setters and the record conversion. Both work on the same order list, bits, count and
 * config bits, and report through settingsChanged.
 */
#include "LogicFunctions.h"

#include "BinaryFields.h"
#include "ModelSupport.h"
#include "RecordHelpers.h"

#include <utility>

namespace {

// FunctionRecord offsets.
constexpr int NameOffset = 0;
// The loader and the writer share these offsets, so a field that changes place or width must
// change in both. The last field is the byte at 85; the 88-byte record has two more bytes after
// it.
constexpr int ConfigBitsOffset = 40;
constexpr int InChannelTypeOffset = 44;
constexpr int InChannelOffset = 45;
constexpr int AdditionalInChannelTypeOffset = 46;
constexpr int AdditionalInChannelOffset = 47;
constexpr int TrueDelayOffset = 48;
constexpr int FalseDelayOffset = 50;
constexpr int ConstValueOffset = 52;
constexpr int AdditionalConstValueOffset = 54;
constexpr int ConstMaxValueOffset = 56;
constexpr int ConstMinValueOffset = 58;
constexpr int FunctionsCountOffset = 60;
constexpr int ConditionOperatorOffset = 61;
constexpr int OperatorsOffset = 62;
constexpr int FunctionsOrderOffset = 64;
constexpr int OverrideTypesOffset = 80;
constexpr int ListIndexOffset = 84;
constexpr int SrcDevOffset = 85;

// Compares the whole value a caller passed with the zero-extended field, and
// stores only the low bits that fit: writing 256 into a byte holding 0 thus
// stores 0 and still reports a change.
template<typename Field>
bool storeLowBits(Field &field, uint value)
{
    if (value == uint(field))
        return false;
    field = Field(value);
    return true;
}

// Stores a list of any length as it is. The child edits therefore call normaliseFunctionsOrder
// before they index the order list.
template<typename Field>
bool storeList(QList<Field> &field, const QList<Field> &value)
{
    if (field == value)
        return false;
    field = value;
    return true;
}

using model::bitOf;
using model::bytesAt;
using model::clearRecordAndPutName;
using model::putBytesOf;
using model::withBit;

// Both bits are read before either is written, since writing the first would otherwise lose the
// value the second needs. Swapping bits 0 and 1 of binary 01 gives 10.
uint16_t swapBits(uint16_t word, int a, int b)
{
    const bool bitA = bitOf(word, a);
    const bool bitB = bitOf(word, b);
    return withBit(withBit(word, a, bitB), b, bitA);
}

} // namespace

ObjectWithChildFunctions::ObjectWithChildFunctions(QObject *parent)
    : QObject(parent), m_functionsOrder(ChildSlots, 0)
{
}

// Cuts or pads the order list to its fixed number of slots. Without this, a short list given to
// setFunctionsOrder would let the edits below index past its end.
void ObjectWithChildFunctions::normaliseFunctionsOrder()
{
    m_functionsOrder.resize(ChildSlots, 0);
}

// Closes the gap in the order list and in the operator bits. Returns false, without a signal, for
// an index outside the slots.
bool ObjectWithChildFunctions::removeChildFunc(int index)
{
    if (index < 0 || index >= ChildSlots)
        return false;
    normaliseFunctionsOrder();
    m_functionsOrder.removeAt(index);
    // The added zero restores the fixed length after the removal, so the last slot becomes empty.
    m_functionsOrder.append(0);

    // Child k (k >= 1) carries the bit that joins it to child k - 1; the
    // first child takes the bit towards the second one with it.
    const int bit = index == 0 ? 0 : index - 1;
    const uint32_t bits = m_operatorsBetweenFunctions;
    // Bits under the removed one stay, and those over it move down by one. Removing child 2 from
    // bits 1001 drops bit 1: below is 001, above is 100, and the result is 101. For bit 0 the mask
    // is 0, so nothing stays below.
    const uint32_t below = bits & ((1u << bit) - 1u);
    const uint32_t above = (bits >> (bit + 1)) << bit;
    m_operatorsBetweenFunctions = uint16_t(below | above);

    // The test keeps an unsigned count of 0 from wrapping round to its largest value.
    if (m_functionsCount > 0)
        --m_functionsCount;
    Q_EMIT settingsChanged();
    return true;
}

bool ObjectWithChildFunctions::moveUpChildFunc(int index)
{
    // Index 16 names no child but still swaps the operator bits 14 and 15;
    // anything further up has nothing to move.
    if (index <= 0 || index > ChildSlots)
        return false;
    normaliseFunctionsOrder();
    if (index < ChildSlots)
        std::swap(m_functionsOrder[index - 1], m_functionsOrder[index]);
    // Each child takes its joining bit along: moving child 3 up swaps slots 2 and 3 and bits 1 and
    // 2. With index 1 no bits are swapped, because child 0 has no joining bit and bit 0 goes on
    // joining the same pair.
    if (index >= 2)
        m_operatorsBetweenFunctions = swapBits(m_operatorsBetweenFunctions, index - 2, index - 1);
    Q_EMIT settingsChanged();
    return true;
}

// Mirrors moveUpChildFunc: moving child n down has the same effect as moving child n + 1 up.
bool ObjectWithChildFunctions::moveDownChildFunc(int index)
{
    // Index 15 has no successor but still swaps the operator bits 14 and 15.
    if (index < 0 || index >= ChildSlots)
        return false;
    normaliseFunctionsOrder();
    if (index + 1 < ChildSlots)
        std::swap(m_functionsOrder[index], m_functionsOrder[index + 1]);
    if (index >= 1)
        m_operatorsBetweenFunctions = swapBits(m_operatorsBetweenFunctions, index - 1, index);
    Q_EMIT settingsChanged();
    return true;
}

void ObjectWithChildFunctions::changeConfigBit(uint8_t bitNum, bool newState)
{
    // Shifting a 32-bit value by 32 or more is undefined in C++, so such bit numbers are ignored.
    if (bitNum >= 32)
        return;
    const uint32_t mask = 1u << bitNum;
    const uint32_t value = newState ? (m_configBits | mask) : (m_configBits & ~mask);
    // Setting a bit that is already set, or clearing one that is already clear, sends no signal.
    if (value == m_configBits)
        return;
    m_configBits = value;
    Q_EMIT settingsChanged();
}

PdmFunctionSettings::PdmFunctionSettings(QObject *parent)
    : ObjectWithChildFunctions(parent), m_currentStateOveride_InChannelType(OverrideSlots, 0)
{
}

void PdmFunctionSettings::setFunctionName(const QString &value)
{
    if (model::assignName(m_functionName, value, NameSize))
        Q_EMIT settingsChanged();
}

// Generates one setter per numeric field. The parameter is a full uint whatever the width of the
// field, so that storeLowBits sees the caller's value before it is narrowed.
#define OKIRO_FUNCTION_SETTER(Name, member)                                                      \
    void PdmFunctionSettings::Name(uint value)                                                   \
    {                                                                                            \
        if (storeLowBits(member, value))                                                         \
            Q_EMIT settingsChanged();                                                            \
    }

// The config bits, the child count and the operator bits belong to the base class, so these
// setters change the same values as the child edits. Setting the count alone leaves the order list
// and the operator bits as they are.
OKIRO_FUNCTION_SETTER(setConfigBits, m_configBits)
OKIRO_FUNCTION_SETTER(setInChannelType, m_inChannelType)
OKIRO_FUNCTION_SETTER(setInChannel, m_inChannel)
OKIRO_FUNCTION_SETTER(setAdditionalInChannelType, m_additionalInChannelType)
OKIRO_FUNCTION_SETTER(setAdditionalInChannel, m_additionalInChannel)
OKIRO_FUNCTION_SETTER(setTrueDelayHystOrFlash, m_trueDelayHystOrFlash)
OKIRO_FUNCTION_SETTER(setFalseDelayHystOrFlash, m_falseDelayHystOrFlash)
OKIRO_FUNCTION_SETTER(setConstValueToCompareWith, m_constValueToCompareWith)
OKIRO_FUNCTION_SETTER(setAdditionalConstValueToCompareWith, m_additionalConstValueToCompareWith)
OKIRO_FUNCTION_SETTER(setConstMaxValueToCompareWith, m_constMaxValueToCompareWith)
OKIRO_FUNCTION_SETTER(setConstMinValueToCompareWith, m_constMinValueToCompareWith)
OKIRO_FUNCTION_SETTER(setFunctionsCount, m_functionsCount)
OKIRO_FUNCTION_SETTER(setConditionOperator, m_conditionOperator)
OKIRO_FUNCTION_SETTER(setOperatorsBetweenFunctions, m_operatorsBetweenFunctions)
OKIRO_FUNCTION_SETTER(setListIndex, m_listIndex)
OKIRO_FUNCTION_SETTER(setSrc_dev, m_src_dev)

#undef OKIRO_FUNCTION_SETTER

void PdmFunctionSettings::setFunctionsOrder(const QList<uint8_t> &value)
{
    if (storeList(m_functionsOrder, value))
        Q_EMIT settingsChanged();
}

void PdmFunctionSettings::setCurrentStateOveride_InChannelType(const QList<uint8_t> &value)
{
    if (storeList(m_currentStateOveride_InChannelType, value))
        Q_EMIT settingsChanged();
}

// Writes the fields directly, so listeners get one signal instead of one per field, even if
// everything was already cleared.
void PdmFunctionSettings::reset()
{
    m_configBits = 0;
    // fill(0) without a size zeroes the entries but keeps the length of the list.
    m_functionsOrder.fill(0);
    m_operatorsBetweenFunctions = 0;
    m_functionsCount = 0;
    m_functionName.clear();
    m_inChannelType = 0;
    m_inChannel = 0;
    m_additionalInChannelType = 0;
    m_additionalInChannel = 0;
    m_trueDelayHystOrFlash = 0;
    m_falseDelayHystOrFlash = 0;
    m_constValueToCompareWith = 0;
    m_additionalConstValueToCompareWith = 0;
    m_constMaxValueToCompareWith = 0;
    m_constMinValueToCompareWith = 0;
    m_conditionOperator = 0;
    m_currentStateOveride_InChannelType.fill(0);
    m_listIndex = 0;
    m_src_dev = 0;
    Q_EMIT settingsChanged();
}

// Replaces all fields and then signals once, so a listener never sees a mix of the old and the new
// record.
void PdmFunctionSettings::loadFromStruct(const char *record)
{
    m_functionName = bin::readCharField(record + NameOffset, NameSize);
    m_configBits = bin::get<uint32_t>(record, ConfigBitsOffset);
    m_inChannelType = bin::get<uint8_t>(record, InChannelTypeOffset);
    m_inChannel = bin::get<uint8_t>(record, InChannelOffset);
    m_additionalInChannelType = bin::get<uint8_t>(record, AdditionalInChannelTypeOffset);
    m_additionalInChannel = bin::get<uint8_t>(record, AdditionalInChannelOffset);
    m_trueDelayHystOrFlash = bin::get<uint16_t>(record, TrueDelayOffset);
    m_falseDelayHystOrFlash = bin::get<uint16_t>(record, FalseDelayOffset);
    m_constValueToCompareWith = bin::get<uint16_t>(record, ConstValueOffset);
    m_additionalConstValueToCompareWith = bin::get<uint16_t>(record, AdditionalConstValueOffset);
    m_constMaxValueToCompareWith = bin::get<uint16_t>(record, ConstMaxValueOffset);
    m_constMinValueToCompareWith = bin::get<uint16_t>(record, ConstMinValueOffset);
    m_functionsCount = bin::get<uint8_t>(record, FunctionsCountOffset);
    m_conditionOperator = bin::get<uint8_t>(record, ConditionOperatorOffset);
    m_operatorsBetweenFunctions = bin::get<uint16_t>(record, OperatorsOffset);
    // Reads exactly ChildSlots bytes, so a load also restores the fixed length if a setter had
    // stored a list of another size.
    m_functionsOrder = bytesAt(record, FunctionsOrderOffset, ChildSlots);
    m_currentStateOveride_InChannelType = bytesAt(record, OverrideTypesOffset, OverrideSlots);
    m_listIndex = bin::get<uint8_t>(record, ListIndexOffset);
    m_src_dev = bin::get<uint8_t>(record, SrcDevOffset);
    Q_EMIT settingsChanged();
}

void PdmFunctionSettings::saveToStruct(char *record) const
{
    // Must come first: it works on the whole record, and run later it would wipe the fields
    // written below.
    clearRecordAndPutName(record, RecordSize, NameOffset, NameSize, m_functionName);
    bin::put<uint32_t>(record, ConfigBitsOffset, m_configBits);
    bin::put<uint8_t>(record, InChannelTypeOffset, m_inChannelType);
    bin::put<uint8_t>(record, InChannelOffset, m_inChannel);
    bin::put<uint8_t>(record, AdditionalInChannelTypeOffset, m_additionalInChannelType);
    bin::put<uint8_t>(record, AdditionalInChannelOffset, m_additionalInChannel);
    bin::put<uint16_t>(record, TrueDelayOffset, m_trueDelayHystOrFlash);
    bin::put<uint16_t>(record, FalseDelayOffset, m_falseDelayHystOrFlash);
    bin::put<uint16_t>(record, ConstValueOffset, m_constValueToCompareWith);
    bin::put<uint16_t>(record, AdditionalConstValueOffset, m_additionalConstValueToCompareWith);
    bin::put<uint16_t>(record, ConstMaxValueOffset, m_constMaxValueToCompareWith);
    bin::put<uint16_t>(record, ConstMinValueOffset, m_constMinValueToCompareWith);
    bin::put<uint8_t>(record, FunctionsCountOffset, m_functionsCount);
    bin::put<uint8_t>(record, ConditionOperatorOffset, m_conditionOperator);
    bin::put<uint16_t>(record, OperatorsOffset, m_operatorsBetweenFunctions);
    // The slot count goes along with the list because setFunctionsOrder may have stored a list of
    // another length.
    putBytesOf(record, FunctionsOrderOffset, ChildSlots, m_functionsOrder);
    putBytesOf(record, OverrideTypesOffset, OverrideSlots, m_currentStateOveride_InChannelType);
    bin::put<uint8_t>(record, ListIndexOffset, m_listIndex);
    bin::put<uint8_t>(record, SrcDevOffset, m_src_dev);
}
