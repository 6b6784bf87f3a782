#pragma once

// One value the dash can show, warn about or log: its data source, warning
// thresholds, scale, display texts and the attributes of the LD log export.
//
// Record (60 bytes, little-endian):
//    0 id              1 analog group       2 configuration word (uint16)
//    4 custom name (24 bytes, UTF-8)        28 analog table id
//   29 data source    30 input index        31 unit index
//   32 pre-warning    34 upper warning      36 lower warning   38 scale max
//   40 warning suppression time             41 warning switch-off delay
//   42 scale min (int16)                    44..59 reserved, never touched
//
// Loader and writers take a pointer to the first byte of one record; in the
// dash image slot i starts at sensorRecord::SlotsOffsetInImage + i * Size and
// custom sensor i at sensorRecord::CustomOffsetInImage + i * Size.
//
// A sensor reads three things from the settings it belongs to: the dash's
// ECU protocol and language flag and the scale of a few standard slots. It
// finds them through SensorOwner, which the dash settings container
// implements; a sensor whose parent is no SensorOwner reads protocol "none",
// Latin texts and the scales of the standard sensor table.

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <cstdint>

class ThePreferenceTransport;
class TheSensorConfig;

namespace sensorRecord {
constexpr int Size = 60;
constexpr int Count = 32;                 // records in each list of the dash image
constexpr int SlotsOffsetInImage = 2040;  // the 32 sensor slots
constexpr int CustomOffsetInImage = 3960; // the 32 custom sensors
constexpr int NameSize = 24;
constexpr uint16_t ActiveBit = 0x0001;
constexpr uint16_t CustomBit = 0x0002;
constexpr uint16_t WrittenBits = 0x007E; // bits 1..6 survive a write; 7..15 are written as 0

// Writes up to Count entries of `sensors` to consecutive records from
// `firstRecord` (each through TheSensorConfig::saveToStruct).
void saveSensors(const QList<TheSensorConfig *> &sensors, char *firstRecord);
// The same for custom sensors; a custom sensor whose name is blank (empty or
// white space only) is reset first, so it is written as a free slot.
void saveCustomSensors(const QList<TheSensorConfig *> &customSensors, char *firstRecord);
} // namespace sensorRecord

// What a sensor reads from the settings container it belongs to.
class SensorOwner
{
public:
    // The container's common settings (ECU protocol and language flag);
    // null when there are none.
    virtual const ThePreferenceTransport *sensorCommonSettings() const = 0;
    // Entry `index` of the container's 32 sensor slots, or null.
    virtual const TheSensorConfig *sensorSlot(int index) const = 0;

protected:
    ~SensorOwner() = default;
};

class TheSensorConfig : public QObject
{
    Q_OBJECT
    Q_PROPERTY(uint8_t sensorID READ sensorID WRITE setSensorID NOTIFY dataChanged)
    Q_PROPERTY(uint8_t analogGroup READ analogGroup WRITE setAnalogGroup NOTIFY dataChanged)
    Q_PROPERTY(uint16_t config READ config WRITE setConfig NOTIFY dataChanged)
    Q_PROPERTY(QString customShortName READ customShortName WRITE setCustomShortName NOTIFY dataChanged)
    Q_PROPERTY(uint8_t analogTableID READ analogTableID WRITE setAnalogTableID NOTIFY dataChanged)
    Q_PROPERTY(uint8_t inputDataSource READ inputDataSource WRITE setInputDataSource NOTIFY dataChanged)
    Q_PROPERTY(uint8_t inputSourceIndex READ inputSourceIndex WRITE setInputSourceIndex NOTIFY dataChanged)
    Q_PROPERTY(uint8_t unitsID READ unitsID WRITE setUnitsID NOTIFY dataChanged)
    Q_PROPERTY(uint16_t preWarningValue READ preWarningValue WRITE setPreWarningValue NOTIFY dataChanged)
    Q_PROPERTY(uint16_t warningValueMax READ warningValueMax WRITE setWarningValueMax NOTIFY dataChanged)
    Q_PROPERTY(uint16_t warningValueMin READ warningValueMin WRITE setWarningValueMin NOTIFY dataChanged)
    Q_PROPERTY(uint16_t maxPossibleValue READ maxPossibleValue WRITE setMaxPossibleValue NOTIFY dataChanged)
    Q_PROPERTY(uint8_t sensorNoWarningTime READ sensorNoWarningTime WRITE setSensorNoWarningTime NOTIFY dataChanged)
    Q_PROPERTY(uint8_t sensorAutoWarningOffDelay READ sensorAutoWarningOffDelay WRITE setSensorAutoWarningOffDelay NOTIFY dataChanged)
    Q_PROPERTY(int16_t minPossibleValue READ minPossibleValue WRITE setMinPossibleValue NOTIFY dataChanged)
    Q_PROPERTY(bool enable READ enable NOTIFY dataChanged)
    Q_PROPERTY(bool custom READ custom NOTIFY dataChanged)
    Q_PROPERTY(bool isFloat READ isFloat WRITE setIsFloat NOTIFY dataChanged)
    Q_PROPERTY(bool isWarningEnable READ isWarningEnable WRITE setIsWarningEnable NOTIFY dataChanged)
    Q_PROPERTY(bool isWarningIfMore READ isWarningIfMore WRITE setIsWarningIfMore NOTIFY dataChanged)
    Q_PROPERTY(bool isUseShiftLight READ isUseShiftLight WRITE setIsUseShiftLight NOTIFY dataChanged)
    Q_PROPERTY(bool isFullscreenWarningEnabled READ isFullscreenWarningEnabled WRITE setIsFullscreenWarningEnabled NOTIFY dataChanged)
    Q_PROPERTY(bool frequencyCaptureSupport READ frequencyCaptureSupport WRITE setFrequencyCaptureSupport NOTIFY dataChanged)
    Q_PROPERTY(QList<int> ecuProtocolsSupport READ ecuProtocolsSupport WRITE setEcuProtocolsSupport NOTIFY dataChanged)
    Q_PROPERTY(bool isWarningPermit READ isWarningPermit WRITE setIsWarningPermit NOTIFY dataChanged)
    Q_PROPERTY(int minValue READ minValue WRITE setMinValue)
    Q_PROPERTY(int maxValue READ maxValue WRITE setMaxValue)
    Q_PROPERTY(QString units READ units WRITE setUnits NOTIFY dataChanged)
    Q_PROPERTY(QString icon READ icon CONSTANT)
    Q_PROPERTY(QString sensorName READ sensorName NOTIFY dataChanged)
    Q_PROPERTY(QString shortSensorName READ shortSensorName NOTIFY dataChanged)
    Q_PROPERTY(QString dataSourceName READ dataSourceName NOTIFY dataChanged)
    Q_PROPERTY(QStringList analogGroupListNames READ analogGroupListNames CONSTANT)

public:
    // The bytes of UTF-8 the record keeps of a custom name: its field but the NUL
    // that ends it. The pages' name fields take no more.
    enum Limits { NameBytes = sensorRecord::NameSize - 1 };
    Q_ENUM(Limits)

    // `parent` is the settings container; it is also `ownerSettings`, and
    // when it implements SensorOwner the sensor reads its settings there.
    explicit TheSensorConfig(QObject *parent = nullptr);

    // Loads one record (see the layout above). The id is fixed by the slot
    // and never read; group, name and scale are read only from records with
    // the custom bit (the engine speed's scale maximum always). One
    // dataChanged.
    void loadFromStruct(const char *record);
    // Puts the computed active bit into `config` (bits 7..15 cleared,
    // silently) and writes every field into `record` in place; bytes 44..59
    // keep what the image held.
    void saveToStruct(char *record);

    uint8_t sensorID() const { return m_sensorID; }
    void setSensorID(uint8_t value);
    uint8_t analogGroup() const { return m_analogGroup; }
    void setAnalogGroup(uint8_t value);
    uint16_t config() const { return m_config; }
    void setConfig(uint16_t value);
    QString customShortName() const { return m_customShortName; }
    void setCustomShortName(const QString &value);
    uint8_t analogTableID() const { return m_analogTableID; }
    void setAnalogTableID(uint8_t value);
    uint8_t inputDataSource() const { return m_inputDataSource; }
    void setInputDataSource(uint8_t value);
    uint8_t inputSourceIndex() const { return m_inputSourceIndex; }
    void setInputSourceIndex(uint8_t value);
    uint8_t unitsID() const { return m_unitsID; }
    void setUnitsID(uint8_t value);
    uint16_t preWarningValue() const { return m_preWarningValue; }
    void setPreWarningValue(uint16_t value);
    uint16_t warningValueMax() const { return m_warningValueMax; }
    void setWarningValueMax(uint16_t value);
    uint16_t warningValueMin() const { return m_warningValueMin; }
    void setWarningValueMin(uint16_t value);
    uint16_t maxPossibleValue() const { return m_maxPossibleValue; }
    void setMaxPossibleValue(uint16_t value);
    uint8_t sensorNoWarningTime() const { return m_sensorNoWarningTime; }
    void setSensorNoWarningTime(uint8_t value);
    uint8_t sensorAutoWarningOffDelay() const { return m_sensorAutoWarningOffDelay; }
    void setSensorAutoWarningOffDelay(uint8_t value);
    int16_t minPossibleValue() const { return m_minPossibleValue; }
    void setMinPossibleValue(int16_t value);

    bool enable() const;
    bool custom() const { return m_config & sensorRecord::CustomBit; }
    bool isFloat() const { return configBit(2); }
    void setIsFloat(bool value) { setConfigBit(2, value); }
    bool isWarningEnable() const { return configBit(3); }
    void setIsWarningEnable(bool value) { setConfigBit(3, value); }
    bool isWarningIfMore() const { return configBit(4); }
    void setIsWarningIfMore(bool value) { setConfigBit(4, value); }
    bool isUseShiftLight() const { return configBit(5); }
    void setIsUseShiftLight(bool value) { setConfigBit(5, value); }
    bool isFullscreenWarningEnabled() const { return configBit(6); }
    void setIsFullscreenWarningEnabled(bool value) { setConfigBit(6, value); }

    bool frequencyCaptureSupport() const { return m_frequencyCaptureSupport; }
    void setFrequencyCaptureSupport(bool value);
    QList<int> ecuProtocolsSupport() const { return m_ecuProtocolsSupport; }
    void setEcuProtocolsSupport(const QList<int> &value);
    bool isWarningPermit() const { return m_isWarningPermit; }
    void setIsWarningPermit(bool value);
    // Held in 16 bits: a write keeps the low 16 bits and notifies nobody.
    int minValue() const { return m_minValue; }
    void setMinValue(int value) { m_minValue = int16_t(value); }
    int maxValue() const { return m_maxValue; }
    void setMaxValue(int value) { m_maxValue = int16_t(value); }
    QString units() const { return m_units; }
    void setUnits(const QString &value);
    QString icon() const { return m_icon; }

    // The custom name for a custom sensor, else the name of the dash's
    // language.
    QString sensorName() const;
    QString shortSensorName() const;
    // Display name of the data source; empty for a source without a name
    // (the I/O expander, 11, or anything larger).
    QString dataSourceName() const;
    // Preset names of the sensor's analog group. A group without presets in
    // the catalogue is first set to 0 (silently) and group 0's list returned.
    QStringList analogGroupListNames();

    // Members without a property; written by the builders of the sensor
    // lists and read by the log export. They notify nobody.
    QString sensorNameRu() const { return m_sensorNameRu; }
    void setSensorNameRu(const QString &value) { m_sensorNameRu = value; }
    QString sensorNameEn() const { return m_sensorNameEn; }
    void setSensorNameEn(const QString &value) { m_sensorNameEn = value; }
    QString shortSensorNameRu() const { return m_shortSensorNameRu; }
    void setShortSensorNameRu(const QString &value) { m_shortSensorNameRu = value; }
    QString shortSensorNameEn() const { return m_shortSensorNameEn; }
    void setShortSensorNameEn(const QString &value) { m_shortSensorNameEn = value; }
    void setIcon(const QString &value) { m_icon = value; }
    QString ldUnits() const { return m_ldUnits; }
    void setLdUnits(const QString &value) { m_ldUnits = value; }
    int32_t ldChannelCode() const { return m_ldChannelCode; }
    void setLdChannelCode(int32_t value) { m_ldChannelCode = value; }
    QString ldChannelName() const { return m_ldChannelName; }
    void setLdChannelName(const QString &value) { m_ldChannelName = value; }
    QString ldShortName() const { return m_ldShortName; }
    void setLdShortName(const QString &value) { m_ldShortName = value; }
    // The container given to the constructor (not owned).
    QObject *ownerSettings() const { return m_ownerSettings; }

signals:
    void dataChanged();

public slots:
    // Gives a custom sensor the scale of its analog group; nothing for a
    // standard entry. Emits nothing.
    void setupCustomSens();
    // Makes the sensor a free custom slot again; keeps the id. Emits nothing.
    void resetCustomSensor();

public:
    // Every value back to what the constructor gives, the id included; the
    // owner stays. Emits nothing. The builders of the sensor lists refill
    // an entry this way, so that the object itself stays in its place.
    void clearValues();

private:
    bool configBit(int bit) const { return m_config & (1u << bit); }
    void setConfigBit(int bit, bool value);
    const SensorOwner *owner() const;
    int currentEcuProtocol() const;
    bool textsInRussian() const;
    // (scale maximum, scale minimum) of standard slot `row` of the owner.
    QPair<uint16_t, int16_t> slotScale(int row) const;

    uint8_t m_sensorID = 0;
    uint8_t m_analogGroup = 0;
    uint16_t m_config = 0;
    QString m_customShortName;
    uint8_t m_analogTableID = 0;
    uint8_t m_inputDataSource = 0;
    uint8_t m_inputSourceIndex = 0;
    uint8_t m_unitsID = 0;
    uint16_t m_preWarningValue = 0;
    uint16_t m_warningValueMax = 0;
    uint16_t m_warningValueMin = 0;
    uint16_t m_maxPossibleValue = 0;
    uint8_t m_sensorNoWarningTime = 0;
    uint8_t m_sensorAutoWarningOffDelay = 0;
    int16_t m_minPossibleValue = 0;
    QString m_sensorNameRu;
    QString m_sensorNameEn;
    QString m_shortSensorNameRu;
    QString m_shortSensorNameEn;
    QString m_icon;
    QString m_units;
    QList<int> m_ecuProtocolsSupport;
    bool m_frequencyCaptureSupport = false;
    bool m_isWarningPermit = true;
    int16_t m_minValue = 0;
    int16_t m_maxValue = 0;
    QString m_ldUnits;
    int32_t m_ldChannelCode = 0;
    QString m_ldChannelName;
    QString m_ldShortName;
    QObject *m_ownerSettings = nullptr;
};
