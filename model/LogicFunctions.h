#pragma once

// Logic functions of both devices: the child-function list shared by
// functions and module outputs, and the model of one function slot with its
// 88-byte record.
//
// Records are passed as a pointer to the first byte of the record inside the
// settings image (const char * to read, char * to write); the caller makes
// sure the whole record lies inside the image.

#include <QList>
#include <QObject>
#include <QString>

#include <cstdint>

// Base of every object that combines up to 16 logic functions: an ordered
// list of child function ids and one operator bit per gap between two
// children (bit k joins child k and child k + 1: 1 AND, 0 OR). The derived
// classes declare the properties over these fields.
class ObjectWithChildFunctions : public QObject
{
    Q_OBJECT
public:
    static constexpr int ChildSlots = 16;

    explicit ObjectWithChildFunctions(QObject *parent = nullptr);

    uint32_t configBits() const { return m_configBits; }
    QList<uint8_t> functionsOrder() const { return m_functionsOrder; }
    uint16_t operatorsBetweenFunctions() const { return m_operatorsBetweenFunctions; }
    uint8_t functionsCount() const { return m_functionsCount; }

Q_SIGNALS:
    // Any field of the object or of the derived object changed.
    void settingsChanged();

public Q_SLOTS:
    // Each returns false, changing nothing and emitting nothing, for an
    // index it cannot use.
    bool removeChildFunc(int index);
    bool moveUpChildFunc(int index);
    bool moveDownChildFunc(int index);
    // A bit number of 32 or more does nothing.
    void changeConfigBit(uint8_t bitNum, bool newState);

protected:
    // The child list with exactly ChildSlots entries (a caller may have
    // written a list of another length through a property).
    void normaliseFunctionsOrder();

    uint32_t m_configBits = 0;
    QList<uint8_t> m_functionsOrder;
    uint16_t m_operatorsBetweenFunctions = 0;
    uint8_t m_functionsCount = 0;
};

// One logic-function slot: free (configBits 0), an internal function, a
// global function or a counter.
//
// FunctionRecord, 88 bytes, little-endian:
//   0 name[40]  40 configBits u32  44 inChannelType  45 inChannel
//   46 additionalInChannelType  47 additionalInChannel
//   48 trueDelayHystOrFlash u16  50 falseDelayHystOrFlash u16
//   52 constValueToCompareWith u16  54 additionalConstValueToCompareWith u16
//   56 constMaxValueToCompareWith u16  58 constMinValueToCompareWith u16
//   60 functionsCount  61 conditionOperator  62 operatorsBetweenFunctions u16
//   64 functionsOrder[16]  80 currentStateOveride_InChannelType[4]
//   84 listIndex  85 src_dev  86 two bytes written as 0
class PdmFunctionSettings : public ObjectWithChildFunctions
{
    Q_OBJECT
    Q_PROPERTY(QString functionName READ functionName WRITE setFunctionName NOTIFY settingsChanged)
    Q_PROPERTY(uint configBits READ configBits WRITE setConfigBits NOTIFY settingsChanged)
    Q_PROPERTY(uint inChannelType READ inChannelType WRITE setInChannelType NOTIFY settingsChanged)
    Q_PROPERTY(uint inChannel READ inChannel WRITE setInChannel NOTIFY settingsChanged)
    Q_PROPERTY(uint additionalInChannelType READ additionalInChannelType WRITE setAdditionalInChannelType NOTIFY settingsChanged)
    Q_PROPERTY(uint additionalInChannel READ additionalInChannel WRITE setAdditionalInChannel NOTIFY settingsChanged)
    Q_PROPERTY(uint trueDelayHystOrFlash READ trueDelayHystOrFlash WRITE setTrueDelayHystOrFlash NOTIFY settingsChanged)
    Q_PROPERTY(uint falseDelayHystOrFlash READ falseDelayHystOrFlash WRITE setFalseDelayHystOrFlash NOTIFY settingsChanged)
    Q_PROPERTY(uint constValueToCompareWith READ constValueToCompareWith WRITE setConstValueToCompareWith NOTIFY settingsChanged)
    Q_PROPERTY(uint additionalConstValueToCompareWith READ additionalConstValueToCompareWith WRITE setAdditionalConstValueToCompareWith NOTIFY settingsChanged)
    Q_PROPERTY(uint constMaxValueToCompareWith READ constMaxValueToCompareWith WRITE setConstMaxValueToCompareWith NOTIFY settingsChanged)
    Q_PROPERTY(uint constMinValueToCompareWith READ constMinValueToCompareWith WRITE setConstMinValueToCompareWith NOTIFY settingsChanged)
    Q_PROPERTY(uint functionsCount READ functionsCount WRITE setFunctionsCount NOTIFY settingsChanged)
    Q_PROPERTY(uint conditionOperator READ conditionOperator WRITE setConditionOperator NOTIFY settingsChanged)
    Q_PROPERTY(uint operatorsBetweenFunctions READ operatorsBetweenFunctions WRITE setOperatorsBetweenFunctions NOTIFY settingsChanged)
    Q_PROPERTY(QList<uint8_t> functionsOrder READ functionsOrder WRITE setFunctionsOrder NOTIFY settingsChanged)
    Q_PROPERTY(QList<uint8_t> currentStateOveride_InChannelType READ currentStateOveride_InChannelType WRITE setCurrentStateOveride_InChannelType NOTIFY settingsChanged)
    Q_PROPERTY(uint listIndex READ listIndex WRITE setListIndex NOTIFY settingsChanged)
    Q_PROPERTY(uint src_dev READ src_dev WRITE setSrc_dev NOTIFY settingsChanged)

public:
    static constexpr int RecordSize = 88;
    static constexpr int NameSize = 40;
    static constexpr int OverrideSlots = 4;
    // The bytes of UTF-8 the record keeps of a name: its field but the NUL
    // that ends it. The pages' name fields take no more.
    enum Limits { NameBytes = NameSize - 1 };
    Q_ENUM(Limits)

    explicit PdmFunctionSettings(QObject *parent = nullptr);

    QString functionName() const { return m_functionName; }
    uint inChannelType() const { return m_inChannelType; }
    uint inChannel() const { return m_inChannel; }
    uint additionalInChannelType() const { return m_additionalInChannelType; }
    uint additionalInChannel() const { return m_additionalInChannel; }
    uint trueDelayHystOrFlash() const { return m_trueDelayHystOrFlash; }
    uint falseDelayHystOrFlash() const { return m_falseDelayHystOrFlash; }
    uint constValueToCompareWith() const { return m_constValueToCompareWith; }
    uint additionalConstValueToCompareWith() const { return m_additionalConstValueToCompareWith; }
    uint constMaxValueToCompareWith() const { return m_constMaxValueToCompareWith; }
    uint constMinValueToCompareWith() const { return m_constMinValueToCompareWith; }
    uint conditionOperator() const { return m_conditionOperator; }
    QList<uint8_t> currentStateOveride_InChannelType() const { return m_currentStateOveride_InChannelType; }
    uint listIndex() const { return m_listIndex; }
    uint src_dev() const { return m_src_dev; }

    // The numeric setters compare the whole value with the stored field and,
    // when they differ, keep the low bits that fit the field. The two list
    // setters store the list as given; the writer cuts or pads it.
    void setFunctionName(const QString &value);
    void setConfigBits(uint value);
    void setInChannelType(uint value);
    void setInChannel(uint value);
    void setAdditionalInChannelType(uint value);
    void setAdditionalInChannel(uint value);
    void setTrueDelayHystOrFlash(uint value);
    void setFalseDelayHystOrFlash(uint value);
    void setConstValueToCompareWith(uint value);
    void setAdditionalConstValueToCompareWith(uint value);
    void setConstMaxValueToCompareWith(uint value);
    void setConstMinValueToCompareWith(uint value);
    void setFunctionsCount(uint value);
    void setConditionOperator(uint value);
    void setOperatorsBetweenFunctions(uint value);
    void setFunctionsOrder(const QList<uint8_t> &value);
    void setCurrentStateOveride_InChannelType(const QList<uint8_t> &value);
    void setListIndex(uint value);
    void setSrc_dev(uint value);

    // Fills every field from one FunctionRecord and emits settingsChanged()
    // once, whatever changed.
    void loadFromStruct(const char *record);
    // Writes all 88 bytes of one FunctionRecord (the two last bytes 0).
    void saveToStruct(char *record) const;

public Q_SLOTS:
    // Back to the free state of a new slot; emits settingsChanged() once.
    void reset();

private:
    QString m_functionName;
    uint8_t m_inChannelType = 0;
    uint8_t m_inChannel = 0;
    uint8_t m_additionalInChannelType = 0;
    uint8_t m_additionalInChannel = 0;
    uint16_t m_trueDelayHystOrFlash = 0;
    uint16_t m_falseDelayHystOrFlash = 0;
    uint16_t m_constValueToCompareWith = 0;
    uint16_t m_additionalConstValueToCompareWith = 0;
    uint16_t m_constMaxValueToCompareWith = 0;
    uint16_t m_constMinValueToCompareWith = 0;
    uint8_t m_conditionOperator = 0;
    QList<uint8_t> m_currentStateOveride_InChannelType;
    uint8_t m_listIndex = 0;
    uint8_t m_src_dev = 0;
};
