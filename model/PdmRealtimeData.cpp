/*
 * Unpacks the module's live block into members that the properties expose. Loading overwrites the
 * scalars and refills the lists in place, so the lengths given by the constructor or by a list
 * setter decide how many entries are read. Loading and resetting always emit one signal after the
 * last member is written; the setters emit only when model::assign returns true. A single
 * function's state is not stored separately but picked out of the bit words on request.
 */
#include "PdmRealtimeData.h"

#include "BinaryFields.h"
#include "ModelSupport.h"

#include <algorithm>

namespace {

// Offsets inside the live-data block.
constexpr int SerialOffset = 0;
constexpr int BoardTemperatureOffset = 4;
constexpr int StmTemperatureOffset = 6;
constexpr int TotalCurrentOffset = 8;
constexpr int BattVoltageOffset = 10;
constexpr int InputsStateOffset = 12;
// 24 values of 2 bytes fill 16 to 63, right up to the output state at 64.
constexpr int AdcValuesOffset = 16;
constexpr int OutputsStateOffset = 64;
constexpr int OvercurrentFlagsOffset = 68;
constexpr int FaultFlagsOffset = 72;
constexpr int RetriesOffset = 76;
constexpr int OutputsCurrentOffset = 108;
// 32 duties of one byte end at 203; bytes 204 to 207 are not read.
constexpr int PwmDutiesOffset = 172;
constexpr int FunctionsStateOffset = 208;
constexpr int CountersOffset = 240;
constexpr int PdmFlagsOffset = 272;
constexpr int CanDigitalOffset = 276;
// 16 values of 2 bytes end at 311; bytes 312 to 335 are not read.
constexpr int CanAnalogOffset = 280;
// 32 values of 2 bytes end exactly at 400, the block size, so one more sensor would read past the
// block.
constexpr int EcuSensorsOffset = 336;

// Fills entries 0..min(list length, count)-1 of `list` from consecutive
// values at `offset`; a shorter list is not grown, entries past `count`
// are left alone.
template<typename Field, typename Entry>
void fillInPlace(QList<Entry> &list, const char *block, int offset, int count)
{
    // The smaller of both limits protects both sides: the list from writes past its end and the
    // block from reads past the field. The cast is needed because std::min takes two arguments of
    // one type.
    const int n = std::min(int(list.size()), count);
    // The step is the size of the value in the block, not of the list entry. The CAN analog values
    // are 16 bits wide but kept as int, so entry 3 is read at 280 + 3 * 2 = 286; stepping by the
    // entry size would skip every other value.
    for (int i = 0; i < n; ++i)
        list[i] = Entry(bin::get<Field>(block, offset + i * int(sizeof(Field))));
}

// Keeps the length. Clearing the list instead would leave the next load no entries to fill.
template<typename Entry>
void zeroInPlace(QList<Entry> &list)
{
    std::fill(list.begin(), list.end(), Entry(0));
}

} // namespace

// Each list gets its full length here, since loading does not grow one: an empty list would stay
// empty however many blocks arrive.
PdmRealtimeData::PdmRealtimeData(QObject *parent)
    : QObject(parent),
      m_tic124AdcValues(InputsCount, 0),
      m_outputsRetriesDone(OutputsCount, 0),
      m_outputsCurrent(OutputsCount, 0),
      m_pwmDuties(OutputsCount, 0),
      m_functionsState(FunctionWordsCount, 0),
      m_countersValue(CountersCount, 0),
      m_pdmCAN_AI(CanAnalogInputsCount, 0),
      m_ecuSensors(EcuSensorsCount, 0)
{
}

void PdmRealtimeData::setPdmSerialNumber(uint value)
{
    if (model::assign(m_pdmSerialNumber, value))
        emit dataChanged();
}

void PdmRealtimeData::setBoardTemperature(int value)
{
    if (model::assign(m_boardTemperature, value))
        emit dataChanged();
}

void PdmRealtimeData::setStmTemperature(int value)
{
    if (model::assign(m_stmTemperature, value))
        emit dataChanged();
}

void PdmRealtimeData::setTotalCurrent(uint value)
{
    if (model::assign(m_totalCurrent, value))
        emit dataChanged();
}

void PdmRealtimeData::setBattVoltage(uint value)
{
    if (model::assign(m_battVoltage, value))
        emit dataChanged();
}

void PdmRealtimeData::setInputsState(uint value)
{
    if (model::assign(m_inputsState, value))
        emit dataChanged();
}

// As with the other list setters, the length given here limits later loads: after a list of 10
// entries only the first 10 of the 24 values are refreshed.
void PdmRealtimeData::setTic124AdcValues(const QList<uint16_t> &value)
{
    if (model::assign(m_tic124AdcValues, value))
        emit dataChanged();
}

void PdmRealtimeData::setOutputsState(uint value)
{
    if (model::assign(m_outputsState, value))
        emit dataChanged();
}

void PdmRealtimeData::setOutputsOvercurrentFlags(uint value)
{
    if (model::assign(m_outputsOvercurrentFlags, value))
        emit dataChanged();
}

void PdmRealtimeData::setOutputsFaultFlags(uint value)
{
    if (model::assign(m_outputsFaultFlags, value))
        emit dataChanged();
}

void PdmRealtimeData::setOutputsRetriesDone(const QList<uint8_t> &value)
{
    if (model::assign(m_outputsRetriesDone, value))
        emit dataChanged();
}

void PdmRealtimeData::setOutputsCurrent(const QList<uint16_t> &value)
{
    if (model::assign(m_outputsCurrent, value))
        emit dataChanged();
}

void PdmRealtimeData::setPwmDuties(const QList<uint8_t> &value)
{
    if (model::assign(m_pwmDuties, value))
        emit dataChanged();
}

void PdmRealtimeData::setFunctionsState(const QList<uint32_t> &value)
{
    if (model::assign(m_functionsState, value))
        emit dataChanged();
}

void PdmRealtimeData::setCountersValue(const QList<uint8_t> &value)
{
    if (model::assign(m_countersValue, value))
        emit dataChanged();
}

void PdmRealtimeData::setPdmFlags(uint value)
{
    if (model::assign(m_pdmFlags, value))
        emit dataChanged();
}

void PdmRealtimeData::setPdmCAN_DI(uint value)
{
    if (model::assign(m_pdmCAN_DI, value))
        emit dataChanged();
}

void PdmRealtimeData::setPdmCAN_AI(const QList<int> &value)
{
    if (model::assign(m_pdmCAN_AI, value))
        emit dataChanged();
}

void PdmRealtimeData::setEcuSensors(const QList<int16_t> &value)
{
    if (model::assign(m_ecuSensors, value))
        emit dataChanged();
}

// Expects a full block; the length is not checked here, and the ECU values are read up to its last
// byte.
void PdmRealtimeData::loadFromStruct(const char *block)
{
    m_pdmSerialNumber = bin::get<uint32_t>(block, SerialOffset);
    // Read as signed so that values below zero survive: 0xFFF6 gives -10, where an unsigned read
    // would give 65526.
    m_boardTemperature = bin::get<int16_t>(block, BoardTemperatureOffset);
    m_stmTemperature = bin::get<int16_t>(block, StmTemperatureOffset);
    m_totalCurrent = bin::get<uint16_t>(block, TotalCurrentOffset);
    m_battVoltage = bin::get<uint16_t>(block, BattVoltageOffset);
    m_inputsState = bin::get<uint32_t>(block, InputsStateOffset);
    fillInPlace<uint16_t>(m_tic124AdcValues, block, AdcValuesOffset, InputsCount);
    m_outputsState = bin::get<uint32_t>(block, OutputsStateOffset);
    m_outputsOvercurrentFlags = bin::get<uint32_t>(block, OvercurrentFlagsOffset);
    m_outputsFaultFlags = bin::get<uint32_t>(block, FaultFlagsOffset);
    fillInPlace<uint8_t>(m_outputsRetriesDone, block, RetriesOffset, OutputsCount);
    fillInPlace<uint16_t>(m_outputsCurrent, block, OutputsCurrentOffset, OutputsCount);
    fillInPlace<uint8_t>(m_pwmDuties, block, PwmDutiesOffset, OutputsCount);
    fillInPlace<uint32_t>(m_functionsState, block, FunctionsStateOffset, FunctionWordsCount);
    fillInPlace<uint8_t>(m_countersValue, block, CountersOffset, CountersCount);
    m_pdmFlags = bin::get<uint32_t>(block, PdmFlagsOffset);
    m_pdmCAN_DI = bin::get<uint32_t>(block, CanDigitalOffset);
    fillInPlace<int16_t>(m_pdmCAN_AI, block, CanAnalogOffset, CanAnalogInputsCount);
    fillInPlace<int16_t>(m_ecuSensors, block, EcuSensorsOffset, EcuSensorsCount);
    // Comes last so that a slot reading several properties sees them all from the same block. It
    // is emitted for an identical block too.
    emit dataChanged();
}

// Writes the members directly, since going through the setters could emit a signal for each field
// while the others still hold old values.
void PdmRealtimeData::reset()
{
    m_pdmSerialNumber = 0;
    m_boardTemperature = 0;
    m_stmTemperature = 0;
    m_totalCurrent = 0;
    m_battVoltage = 0;
    m_inputsState = 0;
    m_outputsState = 0;
    m_outputsOvercurrentFlags = 0;
    m_outputsFaultFlags = 0;
    m_pdmFlags = 0;
    m_pdmCAN_DI = 0;
    zeroInPlace(m_tic124AdcValues);
    zeroInPlace(m_outputsRetriesDone);
    zeroInPlace(m_outputsCurrent);
    zeroInPlace(m_pwmDuties);
    zeroInPlace(m_functionsState);
    zeroInPlace(m_countersValue);
    zeroInPlace(m_pdmCAN_AI);
    // The ECU values stay: the live page keeps showing the last ones.
    emit dataChanged();
}

// Function f is bit f % 32 of word f / 32: for f = 70 that is bit 6 of word 2.
bool PdmRealtimeData::getFuncState(uint8_t f)
{
    const int word = f / 32;
    // With the usual 8 words this never applies, as 255 / 32 is 7. It matters after a shorter list
    // was set through the property; functions beyond it then read as off.
    if (word >= m_functionsState.size())
        return false;
    return (m_functionsState.at(word) >> (f % 32)) & 1u;
}
