/*
 * Moves one output's settings between its packed record and Qt properties, and edits its table of
 * PWM steps. The setters pass the new value to the shared assign helpers and emit only when these
 * return true, while loading, resetting and the step edits write the members directly and emit
 * once at the end. The PWM table is kept in two parts that must change together: entry i of the
 * order list holds a function id, and bit i of the active mask tells whether that step is in use.
 * Saving reads the same members back into the record and emits nothing.
 */
#include "PdmOutputs.h"

#include "BinaryFields.h"
#include "ModelSupport.h"
#include "RecordHelpers.h"

#include <cstring>
#include <utility>

namespace {

// PdmOutputRecord offsets.
constexpr int NameOffset = 0;
constexpr int ConfigBitsOffset = 32;
constexpr int InrushDelayOffset = 36;
constexpr int MaxInrushCurrentOffset = 38;
constexpr int MaxCurrentOffset = 39;
constexpr int MinCurrentOffset = 40;
constexpr int RetryCountOffset = 41;
constexpr int RetryDelayOffset = 42;
// Bytes 44 and 45 lie between the retry delay, which ends at 43, and this field. No put writes
// them; they are zero after a save because the record is cleared first.
constexpr int MinDutyOffset = 46;
constexpr int FunctionsCountOffset = 47;
constexpr int OperatorsOffset = 48;
// The two lists lie back to back: 50 + 16 = 66 starts the PWM ids and 66 + 16 = 82 starts their
// mask. A longer list in either place would run over the next field.
constexpr int FunctionsOrderOffset = 50;
constexpr int PwmFunctionsOrderOffset = 66;
constexpr int PwmActiveBitsOffset = 82;

// Defaults of a reset output.
constexpr uint32_t DefaultConfigBits = 1; // switched off with the master shutdown
// Inclusive limit: a recommended current of 20 already takes the high inrush values, 19 still
// takes the low ones.
constexpr uint8_t HighCurrentFrom = 20;
constexpr uint16_t InrushDelayLow = 1000;
constexpr uint16_t InrushDelayHigh = 1500;
constexpr uint8_t MaxInrushLow = 40;
constexpr uint8_t MaxInrushHigh = 80;
constexpr uint8_t DefaultRetryCount = 3;
constexpr uint16_t DefaultRetryDelay = 2000;
constexpr uint8_t DefaultMinDuty = 60;

using model::bitOf;
using model::bytesAt;
using model::clearRecordAndPutName;
using model::putBytesOf;
using model::withBit;

} // namespace

// Only the PWM list gets its length here. The numbers declared in this class start at zero, so a
// new object does not hold the defaults that reset() sets.
PdmOutputSettings::PdmOutputSettings(QObject *parent)
    : ObjectWithChildFunctions(parent), m_pwmFunctionsOrder(PwmSteps, 0)
{
}

// The field size goes along with the value because the record has a fixed 32 bytes for the name.
void PdmOutputSettings::setOutputName(const QString &value)
{
    if (model::assignName(m_outputName, value, NameSize))
        emit settingsChanged();
}

void PdmOutputSettings::setConfigBits(uint32_t value)
{
    if (model::assign(m_configBits, value))
        emit settingsChanged();
}

void PdmOutputSettings::setInrushDelay(uint16_t value)
{
    if (model::assign(m_inrushDelay, value))
        emit settingsChanged();
}

void PdmOutputSettings::setMaxInrushCurrent(uint8_t value)
{
    if (model::assign(m_maxInrushCurrent, value))
        emit settingsChanged();
}

void PdmOutputSettings::setMaxCurrent(uint8_t value)
{
    if (model::assign(m_maxCurrent, value))
        emit settingsChanged();
}

void PdmOutputSettings::setMinCurrent(uint8_t value)
{
    if (model::assign(m_minCurrent, value))
        emit settingsChanged();
}

void PdmOutputSettings::setRetryCount(uint8_t value)
{
    if (model::assign(m_retryCount, value))
        emit settingsChanged();
}

void PdmOutputSettings::setRetryDelay(uint16_t value)
{
    if (model::assign(m_retryDelay, value))
        emit settingsChanged();
}

void PdmOutputSettings::setMinDuty(uint8_t value)
{
    if (model::assign(m_minDuty, value))
        emit settingsChanged();
}

// Stored on its own: the order list and the operator bits are not adjusted to a new count, so a
// caller that changes one has to set the others too.
void PdmOutputSettings::setFunctionsCount(uint8_t value)
{
    if (model::assign(m_functionsCount, value))
        emit settingsChanged();
}

void PdmOutputSettings::setOperatorsBetweenFunctions(uint16_t value)
{
    if (model::assign(m_operatorsBetweenFunctions, value))
        emit settingsChanged();
}

void PdmOutputSettings::setFunctionsOrder(const QList<uint8_t> &value)
{
    if (model::assign(m_functionsOrder, value))
        emit settingsChanged();
}

// The length is not checked here, which is why the step edits ask pwmStepsInUse() for their limit
// instead of relying on 16 entries.
void PdmOutputSettings::setPwmFunctionsOrder(const QList<uint8_t> &value)
{
    if (model::assign(m_pwmFunctionsOrder, value))
        emit settingsChanged();
}

void PdmOutputSettings::setPwmFunctionsActiveBits(uint16_t value)
{
    if (model::assign(m_pwmFunctionsActiveBits, value))
        emit settingsChanged();
}

// Counts list entries, not active bits: 16 entries with an empty mask still give 16. A list of 5
// gives 5, one of 20 gives 16.
int PdmOutputSettings::pwmStepsInUse() const
{
    return qMin(int(m_pwmFunctionsOrder.size()), PwmSteps);
}

// Empties the step where it stands; later steps do not move up, so each keeps its place in the
// table. With ids 5, 6, 7 and mask 0b111, removing index 2 leaves 5, 6, 0 and mask 0b011.
bool PdmOutputSettings::removePwmFunc(uint index)
{
    // The index is unsigned, so a negative number passed by a caller arrives as a huge one and
    // fails this same test.
    if (index >= uint(pwmStepsInUse()))
        return false;
    m_pwmFunctionsOrder[int(index)] = 0;
    // The id 0 written above does not mark the step as empty; the cleared bit does.
    m_pwmFunctionsActiveBits = withBit(m_pwmFunctionsActiveBits, index, false);
    emit settingsChanged();
    return true;
}

// Swaps the step with the one before it; step 0 has none and is refused. With ids 0, 9 and mask
// 0b10, moving index 1 gives 9, 0 and mask 0b01. With mask 0b11 only the ids change places.
bool PdmOutputSettings::moveUpPwmFunc(uint index)
{
    if (index == 0 || index >= uint(pwmStepsInUse()))
        return false;
    std::swap(m_pwmFunctionsOrder[int(index)], m_pwmFunctionsOrder[int(index) - 1]);
    // The moved condition stays active: into an empty neighbour its bit
    // travels along; two active neighbours just exchange their conditions.
    if (!bitOf(m_pwmFunctionsActiveBits, index - 1)) {
        m_pwmFunctionsActiveBits = withBit(m_pwmFunctionsActiveBits, index, false);
        m_pwmFunctionsActiveBits = withBit(m_pwmFunctionsActiveBits, index - 1, true);
    }
    emit settingsChanged();
    return true;
}

bool PdmOutputSettings::moveDownPwmFunc(uint index)
{
    const int steps = pwmStepsInUse();
    // Zero steps need their own test: steps - 1 would be -1, which as uint is the largest value
    // and would let nearly any index through to the swap. With 16 steps the last index accepted is
    // 14.
    if (steps == 0 || index >= uint(steps - 1))
        return false;
    std::swap(m_pwmFunctionsOrder[int(index)], m_pwmFunctionsOrder[int(index) + 1]);
    // Same rule as for moving up, mirrored: ids 9, 0 with mask 0b01 and index 0 become 0, 9 with
    // mask 0b10.
    if (!bitOf(m_pwmFunctionsActiveBits, index + 1)) {
        m_pwmFunctionsActiveBits = withBit(m_pwmFunctionsActiveBits, index, false);
        m_pwmFunctionsActiveBits = withBit(m_pwmFunctionsActiveBits, index + 1, true);
    }
    emit settingsChanged();
    return true;
}

// The recommended current does two jobs: it becomes the maximum current as it is, and it picks the
// inrush pair. A value of 25 gives limit 25 with inrush 80 and delay 1500; 10 gives limit 10 with
// inrush 40 and delay 1000.
void PdmOutputSettings::reset(uint8_t recommendedCurrent)
{
    const bool high = recommendedCurrent >= HighCurrentFrom;
    m_outputName.clear();
    m_configBits = DefaultConfigBits;
    m_inrushDelay = high ? InrushDelayHigh : InrushDelayLow;
    m_maxInrushCurrent = high ? MaxInrushHigh : MaxInrushLow;
    m_maxCurrent = recommendedCurrent;
    m_minCurrent = 0;
    m_retryCount = DefaultRetryCount;
    m_retryDelay = DefaultRetryDelay;
    m_minDuty = DefaultMinDuty;
    m_functionsCount = 0;
    m_operatorsBetweenFunctions = 0;
    // New lists instead of zeroed ones, so that a list of an odd length is back at its fixed
    // length after a reset.
    m_functionsOrder = QList<uint8_t>(ChildSlots, 0);
    m_pwmFunctionsOrder = QList<uint8_t>(PwmSteps, 0);
    m_pwmFunctionsActiveBits = 0;
    emit settingsChanged();
}

// The record must be readable up to byte 83, the end of the active mask. Values are taken as
// stored, without a range check, and the signal goes out even if nothing differs from before.
void PdmOutputSettings::loadFromStruct(const char *record)
{
    m_outputName = bin::readCharField(record + NameOffset, NameSize);
    m_configBits = bin::get<uint32_t>(record, ConfigBitsOffset);
    m_inrushDelay = bin::get<uint16_t>(record, InrushDelayOffset);
    m_maxInrushCurrent = bin::get<uint8_t>(record, MaxInrushCurrentOffset);
    m_maxCurrent = bin::get<uint8_t>(record, MaxCurrentOffset);
    m_minCurrent = bin::get<uint8_t>(record, MinCurrentOffset);
    m_retryCount = bin::get<uint8_t>(record, RetryCountOffset);
    m_retryDelay = bin::get<uint16_t>(record, RetryDelayOffset);
    m_minDuty = bin::get<uint8_t>(record, MinDutyOffset);
    m_functionsCount = bin::get<uint8_t>(record, FunctionsCountOffset);
    m_operatorsBetweenFunctions = bin::get<uint16_t>(record, OperatorsOffset);
    m_functionsOrder = bytesAt(record, FunctionsOrderOffset, ChildSlots);
    m_pwmFunctionsOrder = bytesAt(record, PwmFunctionsOrderOffset, PwmSteps);
    m_pwmFunctionsActiveBits = bin::get<uint16_t>(record, PwmActiveBitsOffset);
    emit settingsChanged();
}

void PdmOutputSettings::saveToStruct(char *record) const
{
    // Has to stay the first step: it clears the whole record, so a field written before it would
    // be lost.
    clearRecordAndPutName(record, RecordSize, NameOffset, NameSize, m_outputName);
    bin::put<uint32_t>(record, ConfigBitsOffset, m_configBits);
    bin::put<uint16_t>(record, InrushDelayOffset, m_inrushDelay);
    bin::put<uint8_t>(record, MaxInrushCurrentOffset, m_maxInrushCurrent);
    bin::put<uint8_t>(record, MaxCurrentOffset, m_maxCurrent);
    bin::put<uint8_t>(record, MinCurrentOffset, m_minCurrent);
    bin::put<uint8_t>(record, RetryCountOffset, m_retryCount);
    bin::put<uint16_t>(record, RetryDelayOffset, m_retryDelay);
    bin::put<uint8_t>(record, MinDutyOffset, m_minDuty);
    bin::put<uint8_t>(record, FunctionsCountOffset, m_functionsCount);
    bin::put<uint16_t>(record, OperatorsOffset, m_operatorsBetweenFunctions);
    putBytesOf(record, FunctionsOrderOffset, ChildSlots, m_functionsOrder);
    putBytesOf(record, PwmFunctionsOrderOffset, PwmSteps, m_pwmFunctionsOrder);
    bin::put<uint16_t>(record, PwmActiveBitsOffset, m_pwmFunctionsActiveBits);
}
