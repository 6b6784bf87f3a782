/*
 * Holds one dash sensor and moves it between the object and its 60-byte record, working out on
 * demand whether it is active and which name it shows. Loading relies on earlier setup: the id
 * must already be set, and without the custom bit the group and scale minimum stay as they were.
 * Saving recomputes the active bit from the source, name and protocol instead of trusting the
 * stored one. Protocol, language and slot scales are asked of the owner at each use, with
 * fallbacks when it supplies none. Property setters signal changes, while resets and group setup
 * stay silent.
 */
#include "SensorConfig.h"

#include "AnalogPresets.h"
#include "BinaryFields.h"
#include "CommonSettings.h"
#include "ModelSupport.h"
#include "OkiroEnums.h"
#include "StandardSensors.h"

namespace {

// Both ends belong to the range, so it covers 16 ids (179 - 164 + 1). enable() reports them as
// active before it looks at the source or the custom bit.
constexpr uint8_t firstLapTimerId = 164;
constexpr uint8_t lastLapTimerId = 179;

} // namespace

// ---------------------------------------------------------------------------

void sensorRecord::saveSensors(const QList<TheSensorConfig *> &sensors, char *firstRecord)
{
    // With 40 sensors only the first 32 are written; with 10, the records from index 10 on keep
    // their old bytes.
    const int count = qMin(int(sensors.size()), Count);
    for (int i = 0; i < count; ++i) {
        // A null entry still takes up its position: its record is left as it was and later sensors
        // do not move up. Entry 3 goes to byte 180 whether or not entry 2 exists.
        if (sensors.at(i))
            sensors.at(i)->saveToStruct(firstRecord + i * Size);
    }
}

void sensorRecord::saveCustomSensors(const QList<TheSensorConfig *> &customSensors, char *firstRecord)
{
    const int count = qMin(int(customSensors.size()), Count);
    for (int i = 0; i < count; ++i) {
        TheSensorConfig *sensor = customSensors.at(i);
        if (!sensor)
            continue;
        // This resets the live object too, without a signal. It must come before the write,
        // because enable() only tests for an empty name and a name of three spaces would mark the
        // record active.
        if (sensor->customShortName().trimmed().isEmpty())
            sensor->resetCustomSensor();
        sensor->saveToStruct(firstRecord + i * Size);
    }
}

// ---------------------------------------------------------------------------

TheSensorConfig::TheSensorConfig(QObject *parent)
    : QObject(parent)
    , m_ownerSettings(parent)
{
}

void TheSensorConfig::loadFromStruct(const char *record)
{
    // Read first, since its custom bit decides which other fields are taken from the record. The
    // word is kept whole here; saveToStruct() does the masking.
    m_config = bin::get<uint16_t>(record, 2);
    if (m_config & sensorRecord::CustomBit) {
        m_analogGroup = bin::get<uint8_t>(record, 1);
        m_maxPossibleValue = bin::get<uint16_t>(record, 38);
        m_minPossibleValue = bin::get<int16_t>(record, 42);
        m_customShortName = bin::readCharField(record + 4, sensorRecord::NameSize);
    }
    // Needs m_sensorID set before loading. Other standard entries keep the scale maximum they
    // already had.
    if (m_sensorID == oKiroEnums::EngineRpm_index)
        m_maxPossibleValue = bin::get<uint16_t>(record, 38);
    m_preWarningValue = bin::get<uint16_t>(record, 32);
    m_warningValueMax = bin::get<uint16_t>(record, 34);
    m_warningValueMin = bin::get<uint16_t>(record, 36);
    m_sensorNoWarningTime = bin::get<uint8_t>(record, 40);
    m_sensorAutoWarningOffDelay = bin::get<uint8_t>(record, 41);
    m_analogTableID = bin::get<uint8_t>(record, 28);
    m_inputDataSource = bin::get<uint8_t>(record, 29);
    m_inputSourceIndex = bin::get<uint8_t>(record, 30);
    m_unitsID = bin::get<uint8_t>(record, 31);
    // Sent after the last field so that listeners see a complete sensor, and sent even if the
    // record changed nothing.
    emit dataChanged();
}

void TheSensorConfig::saveToStruct(char *record)
{
    // The old active bit is masked out and computed again: a word of 0x0018 becomes 0x0019 when
    // enable() is true, and 0x8003 keeps only the custom bit before the result is added. The
    // custom bit survives the mask, so custom() answers the same before and after.
    m_config = uint16_t((m_config & sensorRecord::WrittenBits) | (enable() ? sensorRecord::ActiveBit : 0));
    // The id, group, name and scale are written for standard sensors too, although loading skips
    // them there. What the object holds replaces the bytes in the record.
    bin::put<uint8_t>(record, 0, m_sensorID);
    bin::put<uint8_t>(record, 1, m_analogGroup);
    bin::put<uint16_t>(record, 2, m_config);
    bin::copyToCharField(record + 4, sensorRecord::NameSize, m_customShortName);
    bin::put<uint8_t>(record, 28, m_analogTableID);
    bin::put<uint8_t>(record, 29, m_inputDataSource);
    bin::put<uint8_t>(record, 30, m_inputSourceIndex);
    bin::put<uint8_t>(record, 31, m_unitsID);
    bin::put<uint16_t>(record, 32, m_preWarningValue);
    bin::put<uint16_t>(record, 34, m_warningValueMax);
    bin::put<uint16_t>(record, 36, m_warningValueMin);
    bin::put<uint16_t>(record, 38, m_maxPossibleValue);
    bin::put<uint8_t>(record, 40, m_sensorNoWarningTime);
    bin::put<uint8_t>(record, 41, m_sensorAutoWarningOffDelay);
    bin::put<int16_t>(record, 42, m_minPossibleValue);
}

// --- computed properties ---------------------------------------------------

bool TheSensorConfig::enable() const
{
    if (m_sensorID >= firstLapTimerId && m_sensorID <= lastLapTimerId)
        return true;
    // A custom sensor counts as active with either a source or a name, and its ECU protocol list
    // is not consulted.
    if (custom())
        return m_inputDataSource != oKiroEnums::InputSourceNo || !m_customShortName.isEmpty();
    // For a standard sensor that does not read from the ECU, the protocol plays no part. Gear and
    // the AWD indicator are active even with no source chosen, and so is the battery voltage; the
    // others need a source.
    if (m_inputDataSource != oKiroEnums::InputSourceEcu) {
        if (m_sensorID == oKiroEnums::Gear_index || m_sensorID == oKiroEnums::AWD_Indicator_index)
            return true;
        return m_inputDataSource != oKiroEnums::InputSourceNo || m_sensorID == oKiroEnums::BatteryVolts_index;
    }
    // An ECU sensor is active only if the dash's current protocol is in its list, so changing the
    // protocol can change the result without any change to this object.
    return m_ecuProtocolsSupport.contains(currentEcuProtocol());
}

QString TheSensorConfig::sensorName() const
{
    if (custom())
        return m_customShortName;
    return textsInRussian() ? m_sensorNameRu : m_sensorNameEn;
}

QString TheSensorConfig::shortSensorName() const
{
    if (custom())
        return m_customShortName;
    return textsInRussian() ? m_shortSensorNameRu : m_shortSensorNameEn;
}

QString TheSensorConfig::dataSourceName() const
{
    // The name list has no entry for the I/O expander (11) or beyond.
    return catalogues::inputSourceName(m_inputDataSource);
}

QStringList TheSensorConfig::analogGroupListNames()
{
    const QList<QStringList> presets = catalogues::analogPresetNames();
    // Valid groups run from 0 to size - 1, so a group equal to the size is replaced as well. The
    // correction stays in the object and reaches the record at the next save.
    if (m_analogGroup >= presets.size())
        m_analogGroup = 0;
    // value() returns an empty list instead of failing if the catalogue has no groups at all.
    return presets.value(m_analogGroup);
}

// --- slots -----------------------------------------------------------------

void TheSensorConfig::setupCustomSens()
{
    if (!custom())
        return;
    // An unnamed sensor is detached from its input here, but the group and scale below are still
    // worked out for it.
    if (m_customShortName.isEmpty()) {
        m_analogTableID = 0;
        m_inputDataSource = 0;
        m_inputSourceIndex = 0;
        m_config &= uint16_t(~sensorRecord::ActiveBit);
    }

    // Widest scale, kept by groups that have no case of their own and by the high pressure group,
    // which only turns on the decimals.
    QPair<uint16_t, int16_t> scale(32000, -32000);
    bool twoDecimals = false;
    switch (m_analogGroup) {
    case oKiroEnums::Liquid_pressure_analog:
        // Copies the slot's scale as it is now, so a later change to that slot has no effect here
        // until this method runs again. With the standard table's values the pair is 1200 and 0.
        scale = slotScale(oKiroEnums::OilPressure_index);
        twoDecimals = true;
        break;
    case oKiroEnums::Map_analog:
        scale = slotScale(oKiroEnums::BoostPressure_index);
        twoDecimals = true;
        break;
    case oKiroEnums::Liquid_temperature_5V_analog:
    case oKiroEnums::Liquid_temperature_thermistor_analog:
        scale = slotScale(oKiroEnums::WaterTemp_index);
        break;
    case oKiroEnums::Wideband_analog:
        scale = slotScale(oKiroEnums::Afr_index);
        twoDecimals = true;
        break;
    case oKiroEnums::Egt_analog:
        scale = slotScale(oKiroEnums::ExhaustTemp_index);
        break;
    case oKiroEnums::Air_temperature_5V_analog:
    case oKiroEnums::Air_temperature_thermistor_analog:
        scale = slotScale(oKiroEnums::IntakeAirTemp_index);
        break;
    case oKiroEnums::Level_5V_analog:
    case oKiroEnums::Level_varistor_analog:
        scale = {100, -100};
        break;
    case oKiroEnums::HighPressureSensors_5V:
        twoDecimals = true;
        break;
    default:
        break;
    }
    // Mask 0x0004 is the bit behind isFloat(). It is written directly because setIsFloat() would
    // emit dataChanged.
    if (twoDecimals)
        m_config |= 0x0004;
    else
        m_config &= uint16_t(~0x0004);

    m_maxPossibleValue = scale.first;
    m_minPossibleValue = scale.second;
    // The upper threshold is only ever lowered: with a scale maximum of 1200, a threshold of 1500
    // becomes 1200 and one of 900 stays.
    m_warningValueMax = qMin(m_warningValueMax, scale.first);
    // Compared as a signed minimum: a negative minimum leaves the lower
    // threshold where it is.
    if (int(scale.second) > int(m_warningValueMin))
        m_warningValueMin = uint16_t(scale.second);
}

void TheSensorConfig::resetCustomSensor()
{
    // clearValues() also zeroes the id, so it is saved here and put back afterwards.
    const uint8_t id = m_sensorID;
    clearValues();
    m_sensorID = id;
    // Restores the custom bit that clearValues() removed; without it the sensor would be treated
    // as a standard one. All other configuration bits stay off.
    m_config = sensorRecord::CustomBit;
    m_icon = standardSensors::customIcon();
    m_ldUnits = standardSensors::customLdUnits();
    m_ldChannelCode = standardSensors::customLdChannelCode;
}

// Repeats the member initialisers of the class, so a new member needs a line here as well or it
// would survive a refill.
void TheSensorConfig::clearValues()
{
    m_sensorID = 0;
    m_analogGroup = 0;
    m_config = 0;
    m_customShortName.clear();
    m_analogTableID = 0;
    m_inputDataSource = 0;
    m_inputSourceIndex = 0;
    m_unitsID = 0;
    m_preWarningValue = 0;
    m_warningValueMax = 0;
    m_warningValueMin = 0;
    m_maxPossibleValue = 0;
    m_sensorNoWarningTime = 0;
    m_sensorAutoWarningOffDelay = 0;
    m_minPossibleValue = 0;
    m_sensorNameRu.clear();
    m_sensorNameEn.clear();
    m_shortSensorNameRu.clear();
    m_shortSensorNameEn.clear();
    m_icon.clear();
    m_units.clear();
    m_ecuProtocolsSupport.clear();
    m_frequencyCaptureSupport = false;
    // The one default that is not zero, false or empty.
    m_isWarningPermit = true;
    m_minValue = 0;
    m_maxValue = 0;
    m_ldUnits.clear();
    m_ldChannelCode = 0;
    m_ldChannelName.clear();
    m_ldShortName.clear();
}

// --- owner -----------------------------------------------------------------

const SensorOwner *TheSensorConfig::owner() const
{
    // SensorOwner is not a QObject, so the cast goes across to another base of the container and
    // needs run-time type information. It gives null for a null parent or one without that
    // interface, and callers handle both.
    return dynamic_cast<const SensorOwner *>(m_ownerSettings);
}

int TheSensorConfig::currentEcuProtocol() const
{
    const SensorOwner *settings = owner();
    const ThePreferenceTransport *common = settings ? settings->sensorCommonSettings() : nullptr;
    // A missing owner and missing common settings end in the same fallback, so enable() can ask
    // without checks of its own.
    return common ? int(common->currEcuProtocol()) : int(oKiroEnums::EcuNone);
}

bool TheSensorConfig::textsInRussian() const
{
    const SensorOwner *settings = owner();
    const ThePreferenceTransport *common = settings ? settings->sensorCommonSettings() : nullptr;
    return common && common->isRu() != 0;
}

QPair<uint16_t, int16_t> TheSensorConfig::slotScale(int row) const
{
    const SensorOwner *settings = owner();
    // The owner's slot comes first because its scale may differ from the table's, for instance
    // after a record was loaded. The pair is ordered maximum, then minimum.
    if (const TheSensorConfig *slot = settings ? settings->sensorSlot(row) : nullptr)
        return {slot->maxPossibleValue(), slot->minPossibleValue()};
    const standardSensors::Row &defaults = standardSensors::row(row);
    return {defaults.maxPossibleValue, defaults.minPossibleValue};
}

// --- setters ---------------------------------------------------------------

void TheSensorConfig::setConfigBit(int bit, bool value)
{
    if (configBit(bit) == value)
        return;
    // The early return proved that the bit differs, so toggling it gives the wanted value: setting
    // bit 3 in 0x0010 yields 0x0018.
    m_config ^= uint16_t(1u << bit);
    emit dataChanged();
}

void TheSensorConfig::setCustomShortName(const QString &value)
{
    if (model::assignName(m_customShortName, value, sensorRecord::NameSize))
        emit dataChanged();
}

// Emits only when model::assign returns true, so the signal depends on that result and not on the
// call itself. The Type must match the declaration in the class.
#define OKIRO_SENSOR_SETTER(Setter, member, Type)                                                  \
    void TheSensorConfig::Setter(Type value)                                                       \
    {                                                                                              \
        if (model::assign(member, value))                                                          \
            emit dataChanged();                                                                    \
    }

// These store the value as given, with no range check and no adjustment of related fields;
// setConfig, for example, can switch the custom bit without touching name or scale.
OKIRO_SENSOR_SETTER(setSensorID, m_sensorID, uint8_t)
OKIRO_SENSOR_SETTER(setAnalogGroup, m_analogGroup, uint8_t)
OKIRO_SENSOR_SETTER(setConfig, m_config, uint16_t)
OKIRO_SENSOR_SETTER(setAnalogTableID, m_analogTableID, uint8_t)
OKIRO_SENSOR_SETTER(setInputDataSource, m_inputDataSource, uint8_t)
OKIRO_SENSOR_SETTER(setInputSourceIndex, m_inputSourceIndex, uint8_t)
OKIRO_SENSOR_SETTER(setUnitsID, m_unitsID, uint8_t)
OKIRO_SENSOR_SETTER(setPreWarningValue, m_preWarningValue, uint16_t)
OKIRO_SENSOR_SETTER(setWarningValueMax, m_warningValueMax, uint16_t)
OKIRO_SENSOR_SETTER(setWarningValueMin, m_warningValueMin, uint16_t)
OKIRO_SENSOR_SETTER(setMaxPossibleValue, m_maxPossibleValue, uint16_t)
OKIRO_SENSOR_SETTER(setSensorNoWarningTime, m_sensorNoWarningTime, uint8_t)
OKIRO_SENSOR_SETTER(setSensorAutoWarningOffDelay, m_sensorAutoWarningOffDelay, uint8_t)
OKIRO_SENSOR_SETTER(setMinPossibleValue, m_minPossibleValue, int16_t)
OKIRO_SENSOR_SETTER(setFrequencyCaptureSupport, m_frequencyCaptureSupport, bool)
OKIRO_SENSOR_SETTER(setEcuProtocolsSupport, m_ecuProtocolsSupport, const QList<int> &)
OKIRO_SENSOR_SETTER(setIsWarningPermit, m_isWarningPermit, bool)
OKIRO_SENSOR_SETTER(setUnits, m_units, const QString &)

#undef OKIRO_SENSOR_SETTER
