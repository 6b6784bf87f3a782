#pragma once

// One switched output of the module: name, current limits, retry policy,
// the logic functions that switch it (inherited child list) and a table of
// 16 PWM duty steps, each selected by a logic function.
//
// PdmOutputRecord, 92 bytes, little-endian:
//   0 name[32]  32 configBits u32  36 inrushDelay u16  38 maxInrushCurrent
//   39 maxCurrent  40 minCurrent  41 retryCount  42 retryDelay u16
//   44 two bytes written as 0  46 minDuty  47 functionsCount
//   48 operatorsBetweenFunctions u16  50 functionsOrder[16]
//   66 pwmFunctionsOrder[16]  82 pwmFunctionsActiveBits u16
//   84 eight bytes written as 0

#include "LogicFunctions.h"

#include <QList>
#include <QString>

#include <cstdint>

class PdmOutputSettings : public ObjectWithChildFunctions
{
    Q_OBJECT
    Q_PROPERTY(QString outputName READ outputName WRITE setOutputName NOTIFY settingsChanged)
    Q_PROPERTY(uint32_t configBits READ configBits WRITE setConfigBits NOTIFY settingsChanged)
    Q_PROPERTY(uint16_t inrushDelay READ inrushDelay WRITE setInrushDelay NOTIFY settingsChanged)
    Q_PROPERTY(uint8_t maxInrushCurrent READ maxInrushCurrent WRITE setMaxInrushCurrent NOTIFY settingsChanged)
    Q_PROPERTY(uint8_t maxCurrent READ maxCurrent WRITE setMaxCurrent NOTIFY settingsChanged)
    Q_PROPERTY(uint8_t minCurrent READ minCurrent WRITE setMinCurrent NOTIFY settingsChanged)
    Q_PROPERTY(uint8_t retryCount READ retryCount WRITE setRetryCount NOTIFY settingsChanged)
    Q_PROPERTY(uint16_t retryDelay READ retryDelay WRITE setRetryDelay NOTIFY settingsChanged)
    Q_PROPERTY(uint8_t minDuty READ minDuty WRITE setMinDuty NOTIFY settingsChanged)
    Q_PROPERTY(uint8_t functionsCount READ functionsCount WRITE setFunctionsCount NOTIFY settingsChanged)
    Q_PROPERTY(uint16_t operatorsBetweenFunctions READ operatorsBetweenFunctions WRITE setOperatorsBetweenFunctions NOTIFY settingsChanged)
    Q_PROPERTY(QList<uint8_t> functionsOrder READ functionsOrder WRITE setFunctionsOrder NOTIFY settingsChanged)
    Q_PROPERTY(QList<uint8_t> pwmFunctionsOrder READ pwmFunctionsOrder WRITE setPwmFunctionsOrder NOTIFY settingsChanged)
    Q_PROPERTY(uint16_t pwmFunctionsActiveBits READ pwmFunctionsActiveBits WRITE setPwmFunctionsActiveBits NOTIFY settingsChanged)

public:
    static constexpr int RecordSize = 92;
    static constexpr int NameSize = 32;
    // The bytes of UTF-8 the record keeps of a name: its field but the NUL
    // that ends it. The pages' name fields take no more.
    enum Limits { NameBytes = NameSize - 1 };
    Q_ENUM(Limits)
    static constexpr int PwmSteps = 16;

    explicit PdmOutputSettings(QObject *parent = nullptr);

    QString outputName() const { return m_outputName; }
    uint16_t inrushDelay() const { return m_inrushDelay; }
    uint8_t maxInrushCurrent() const { return m_maxInrushCurrent; }
    uint8_t maxCurrent() const { return m_maxCurrent; }
    uint8_t minCurrent() const { return m_minCurrent; }
    uint8_t retryCount() const { return m_retryCount; }
    uint16_t retryDelay() const { return m_retryDelay; }
    uint8_t minDuty() const { return m_minDuty; }
    QList<uint8_t> pwmFunctionsOrder() const { return m_pwmFunctionsOrder; }
    uint16_t pwmFunctionsActiveBits() const { return m_pwmFunctionsActiveBits; }

    void setOutputName(const QString &value);
    void setConfigBits(uint32_t value);
    void setInrushDelay(uint16_t value);
    void setMaxInrushCurrent(uint8_t value);
    void setMaxCurrent(uint8_t value);
    void setMinCurrent(uint8_t value);
    void setRetryCount(uint8_t value);
    void setRetryDelay(uint16_t value);
    void setMinDuty(uint8_t value);
    void setFunctionsCount(uint8_t value);
    void setOperatorsBetweenFunctions(uint16_t value);
    void setFunctionsOrder(const QList<uint8_t> &value);
    void setPwmFunctionsOrder(const QList<uint8_t> &value);
    void setPwmFunctionsActiveBits(uint16_t value);

    // Fills every field from one PdmOutputRecord, the two lists with their
    // 16 entries, and emits settingsChanged() once.
    void loadFromStruct(const char *record);
    // Clears all 92 bytes of the record, then writes every field; lists of
    // another length than 16 are cut or padded with zeros.
    void saveToStruct(char *record) const;

public Q_SLOTS:
    // Each returns false, changing nothing and emitting nothing, for a step
    // it cannot use.
    bool removePwmFunc(uint index);
    bool moveUpPwmFunc(uint index);
    bool moveDownPwmFunc(uint index);
    // The defaults of an output with that recommended current; emits
    // settingsChanged() once.
    void reset(uint8_t recommendedCurrent);

private:
    // Number of PWM steps the operations may touch: the list as it stands,
    // but never more than the 16 bits of the active mask.
    int pwmStepsInUse() const;

    QString m_outputName;
    uint16_t m_inrushDelay = 0;
    uint8_t m_maxInrushCurrent = 0;
    uint8_t m_maxCurrent = 0;
    uint8_t m_minCurrent = 0;
    uint8_t m_retryCount = 0;
    uint16_t m_retryDelay = 0;
    uint8_t m_minDuty = 0;
    QList<uint8_t> m_pwmFunctionsOrder;
    uint16_t m_pwmFunctionsActiveBits = 0;
};
