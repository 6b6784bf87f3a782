/*
 * Keeps the latest live values as Qt properties that share one change signal, so a change to one
 * of them makes bindings on the others evaluate again as well. A block enters through the load
 * call, the getters hand out the values, and the reset slot zeroes them except for the ECU
 * sensors. The setters allow single values to be put in from outside, which last until the next
 * load or reset replaces them. The counts below set both the initial list lengths and the most
 * entries a load reads.
 */
#pragma once

// The module's live state as it last arrived: one 400-byte block that the
// module sends while the live page is open.

#include <QList>
#include <QObject>

#include <cstdint>

// Several members are narrower than their properties: they have the width of the value in the
// block, and the getters widen them to int or uint.
class PdmRealtimeData : public QObject
{
    Q_OBJECT
    Q_PROPERTY(uint pdmSerialNumber READ pdmSerialNumber WRITE setPdmSerialNumber NOTIFY dataChanged)
    Q_PROPERTY(int boardTemperature READ boardTemperature WRITE setBoardTemperature NOTIFY dataChanged)
    Q_PROPERTY(int stmTemperature READ stmTemperature WRITE setStmTemperature NOTIFY dataChanged)
    Q_PROPERTY(uint totalCurrent READ totalCurrent WRITE setTotalCurrent NOTIFY dataChanged)
    Q_PROPERTY(uint battVoltage READ battVoltage WRITE setBattVoltage NOTIFY dataChanged)
    Q_PROPERTY(uint inputsState READ inputsState WRITE setInputsState NOTIFY dataChanged)
    Q_PROPERTY(QList<uint16_t> tic124AdcValues READ tic124AdcValues WRITE setTic124AdcValues NOTIFY dataChanged)
    Q_PROPERTY(uint outputsState READ outputsState WRITE setOutputsState NOTIFY dataChanged)
    Q_PROPERTY(uint outputsOvercurrentFlags READ outputsOvercurrentFlags WRITE setOutputsOvercurrentFlags NOTIFY dataChanged)
    Q_PROPERTY(uint outputsFaultFlags READ outputsFaultFlags WRITE setOutputsFaultFlags NOTIFY dataChanged)
    Q_PROPERTY(QList<uint8_t> outputsRetriesDone READ outputsRetriesDone WRITE setOutputsRetriesDone NOTIFY dataChanged)
    Q_PROPERTY(QList<uint16_t> outputsCurrent READ outputsCurrent WRITE setOutputsCurrent NOTIFY dataChanged)
    Q_PROPERTY(QList<uint8_t> pwmDuties READ pwmDuties WRITE setPwmDuties NOTIFY dataChanged)
    Q_PROPERTY(QList<uint32_t> functionsState READ functionsState WRITE setFunctionsState NOTIFY dataChanged)
    Q_PROPERTY(QList<uint8_t> countersValue READ countersValue WRITE setCountersValue NOTIFY dataChanged)
    Q_PROPERTY(uint pdmFlags READ pdmFlags WRITE setPdmFlags NOTIFY dataChanged)
    Q_PROPERTY(uint pdmCAN_DI READ pdmCAN_DI WRITE setPdmCAN_DI NOTIFY dataChanged)
    Q_PROPERTY(QList<int> pdmCAN_AI READ pdmCAN_AI WRITE setPdmCAN_AI NOTIFY dataChanged)
    Q_PROPERTY(QList<int16_t> ecuSensors READ ecuSensors WRITE setEcuSensors NOTIFY dataChanged)

public:
    // Layout of the block the module sends.
    static constexpr int BlockSize = 400;
    // Tied to the block layout: the values start at byte 16, so a 25th would be read from byte 64,
    // where the output state begins.
    static constexpr int InputsCount = 24;
    static constexpr int OutputsCount = 32;
    // 8 words of 32 bits give 256 states, one for each value a uint8_t function number can take.
    static constexpr int FunctionWordsCount = 8;
    static constexpr int CountersCount = 32;
    static constexpr int CanAnalogInputsCount = 16;
    // Reaches the end of the block: 336 + 32 * 2 = 400. Raising it needs a larger BlockSize too.
    static constexpr int EcuSensorsCount = 32;

    // The lists have their full lengths and hold zeros from the start, so entries can be read by
    // index before the first block arrives.
    explicit PdmRealtimeData(QObject *parent = nullptr);

    // The getters return the numbers as they came in the block; no scaling or unit conversion is
    // applied.
    uint pdmSerialNumber() const { return m_pdmSerialNumber; }
    int boardTemperature() const { return m_boardTemperature; }
    int stmTemperature() const { return m_stmTemperature; }
    uint totalCurrent() const { return m_totalCurrent; }
    uint battVoltage() const { return m_battVoltage; }
    uint inputsState() const { return m_inputsState; }
    // Lists are returned by value, but Qt shares the data until one side writes. A caller's copy
    // therefore keeps its entries when the next block is loaded.
    QList<uint16_t> tic124AdcValues() const { return m_tic124AdcValues; }
    uint outputsState() const { return m_outputsState; }
    uint outputsOvercurrentFlags() const { return m_outputsOvercurrentFlags; }
    uint outputsFaultFlags() const { return m_outputsFaultFlags; }
    QList<uint8_t> outputsRetriesDone() const { return m_outputsRetriesDone; }
    QList<uint16_t> outputsCurrent() const { return m_outputsCurrent; }
    QList<uint8_t> pwmDuties() const { return m_pwmDuties; }
    // The raw bit words; getFuncState() finds the bit of one function in them.
    QList<uint32_t> functionsState() const { return m_functionsState; }
    QList<uint8_t> countersValue() const { return m_countersValue; }
    uint pdmFlags() const { return m_pdmFlags; }
    uint pdmCAN_DI() const { return m_pdmCAN_DI; }
    QList<int> pdmCAN_AI() const { return m_pdmCAN_AI; }
    QList<int16_t> ecuSensors() const { return m_ecuSensors; }

    // Each setter can emit on its own, so filling many fields this way may notify many times. A
    // complete block is better taken in by one load.
    void setPdmSerialNumber(uint value);
    void setBoardTemperature(int value);
    void setStmTemperature(int value);
    void setTotalCurrent(uint value);
    void setBattVoltage(uint value);
    void setInputsState(uint value);
    void setTic124AdcValues(const QList<uint16_t> &value);
    void setOutputsState(uint value);
    void setOutputsOvercurrentFlags(uint value);
    void setOutputsFaultFlags(uint value);
    void setOutputsRetriesDone(const QList<uint8_t> &value);
    void setOutputsCurrent(const QList<uint16_t> &value);
    void setPwmDuties(const QList<uint8_t> &value);
    void setFunctionsState(const QList<uint32_t> &value);
    void setCountersValue(const QList<uint8_t> &value);
    void setPdmFlags(uint value);
    void setPdmCAN_DI(uint value);
    void setPdmCAN_AI(const QList<int> &value);
    // Apart from a load, this is the way to change the ECU values, because reset() leaves them
    // alone.
    void setEcuSensors(const QList<int16_t> &value);

    // Copies one block of BlockSize bytes. List entries are written in place
    // and the lists keep their lengths; only offsets inside the block are read,
    // whatever length a list was given through its property. Emits
    // dataChanged() once.
    void loadFromStruct(const char *block);

signals:
    // Carries no argument, so a receiver cannot tell which value changed and has to read again
    // what it needs.
    void dataChanged();

public slots:
    // Emits once even if everything was zero already, and keeps the list lengths so that later
    // loads still fill them.
    void reset();
    // False means either a cleared bit or a number beyond the stored words. Being a plain call and
    // not a property, it does not make a QML binding follow dataChanged(); the binding must also
    // read a property such as functionsState.
    bool getFuncState(uint8_t f);

private:
    uint32_t m_pdmSerialNumber = 0;
    int16_t m_boardTemperature = 0;
    int16_t m_stmTemperature = 0;
    uint16_t m_totalCurrent = 0;
    uint16_t m_battVoltage = 0;
    uint32_t m_inputsState = 0;
    // The lists have no initial length here; the constructor supplies it, and a new list member
    // needs an entry there too.
    QList<uint16_t> m_tic124AdcValues;
    uint32_t m_outputsState = 0;
    uint32_t m_outputsOvercurrentFlags = 0;
    uint32_t m_outputsFaultFlags = 0;
    QList<uint8_t> m_outputsRetriesDone;
    QList<uint16_t> m_outputsCurrent;
    QList<uint8_t> m_pwmDuties;
    QList<uint32_t> m_functionsState;
    QList<uint8_t> m_countersValue;
    uint32_t m_pdmFlags = 0;
    uint32_t m_pdmCAN_DI = 0;
    // Wider than the signed 16-bit values in the block; the sign is kept when they are stored.
    QList<int> m_pdmCAN_AI;
    QList<int16_t> m_ecuSensors;
};
