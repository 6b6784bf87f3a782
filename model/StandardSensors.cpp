/*
 * Supplies the factory state of the dash's sensors from one constant table indexed by sensor id,
 * and fills the lists of standard slots and custom sensors from it. A fill first adds missing
 * objects, then clears each entry and applies its table row or the custom defaults. Existing
 * objects are reused, so pointers to them stay valid. Signals are blocked meanwhile, which leaves
 * it to the caller to tell listeners. Since loading a record neither sets the id nor restores
 * names, units or protocol lists, a list has to be filled before records are loaded into it.
 */
#include "StandardSensors.h"

#include "SensorConfig.h"
#include "UnitsAndProtocols.h"

#include <QSignalBlocker>

#include <initializer_list>

namespace standardSensors {

namespace {

// ECU protocols as one bit per protocol value; the list is rebuilt in
// ascending order, the order every row gives them in.
constexpr uint32_t protocols(std::initializer_list<int> values)
{
    // Values must lie between 0 and 31 to fit the mask. For {5, 15} the result is 0x8020; repeated
    // values collapse into one bit, and an empty list gives 0, which applyRow() turns back into an
    // empty protocol list.
    uint32_t mask = 0;
    for (int value : values)
        mask |= 1u << value;
    return mask;
}

// Columns: id, names (ru, en, short ru, short en), icon, analog group,
// config, source, index, pre-warning, warning max, warning min, scale max,
// scale min, unit position, frequency input, warnings permitted, LD units,
// LD channel code, LD channel name, LD short name, ECU protocols.
const Row table[StandardCount] = {
    // NoSensor_index
    {0, "-----", "-----", "-----", "-----", "", 1, 0, 0, 0, 0, 0, 0, 250, 0, -1, false, false, "", 0, "", "", protocols({})},
    // OilPressure_index
    {1, "Давление масла", "Oil pressure", "Давл. масла", "Oil press", "oilPressure.svg", 1, 12, 1, 0, 0, 0, 120, 1200, 0, 3, false, true, "kPa", 14, "Eng Oil Pres", "OP", protocols({3, 4, 5, 6, 7, 9, 12, 14, 15, 18, 19, 20})},
    // OilTemp_index
    {2, "Температура масла", "Oil temperature", "Темп. масла", "Oil temp", "oilTemp.svg", 4, 24, 1, 0, 0, 120, 0, 250, -40, 1, false, true, "C", 20101, "Eng Oil Temp", "OT", protocols({1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 14, 15, 18, 19, 20})},
    // WaterTemp_index
    {3, "Температура ОЖ", "Water Temp", "Темп. ОЖ", "Water", "waterTemp.svg", 4, 24, 1, 0, 0, 100, 0, 250, -40, 1, false, true, "C", 5, "Engine Temp", "ET", protocols({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20})},
    // FuelPress_index
    {4, "Давление топлива", "Fuel pressure", "Давл. топл.", "Fuel press", "fuelPressure.svg", 1, 12, 1, 0, 0, 285, 220, 1200, 0, 3, false, true, "kPa", 12, "Fuel Pres", "Fuel Pr", protocols({1, 3, 4, 5, 6, 7, 8, 9, 12, 14, 15, 18, 19, 20})},
    // FuelTemp_index
    {5, "Температура топлива", "Fuel temperature", "Темп. топл.", "Fuel temp", "fuelTemp.svg", 4, 24, 0, 0, 0, 50, 0, 250, -40, 1, false, true, "C", 5, "Fuel Temp", "Fuel Te", protocols({5, 6, 7, 11, 12, 13, 14, 15, 18, 19, 20})},
    // ExhaustTemp_index
    {6, "Температура выхлопных газов", "EGT", "Т. выхлоп", "EGT", "EGT.svg", 6, 24, 1, 0, 0, 950, 0, 1250, 0, 1, false, true, "C", 5, "EGT", "EGT", protocols({5, 6, 7, 11, 12, 14, 15, 18, 19, 20})},
    // Afr_index
    {7, "Топл.воздушная смесь", "AFR", "Т/В смесь", "AFR", "afRatio.svg", 5, 20, 1, 0, 0, 1370, 0, 2400, 0, -1, false, false, "LA", 6, "Lambda 1", "Lambda", protocols({3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 14, 15, 18, 19, 20})},
    // Afr2_index
    {8, "Топл.воздушная смесь 2", "AFR 2", "Т/В смесь 2", "AFR 2", "afRatio.svg", 5, 20, 0, 0, 0, 1370, 0, 2400, 0, -1, false, false, "LA", 7, "Lambda 2", "Lambda", protocols({3, 4, 5, 6, 9, 15, 18})},
    // FuelLevel_index
    {9, "Уровень топлива", "Fuel Level", "Ур. топл.", "Fuel lvl", "fuelLevel.svg", 10, 8, 5, 6, 0, 0, 30, 100, 0, 4, false, true, "%", 6063, "Fuel Level", "Fuel Le", protocols({1, 2, 15, 18})},
    // RearDiffOil_index
    {10, "Температура масла редуктора", "Diff oil temp", "Темп. дифф", "Diff oil", "rearDiffOilTemp.svg", 4, 24, 0, 0, 0, 100, 0, 250, -40, 1, false, true, "C", 3080, "Diff Oil Temp", "Diff Oi", protocols({5, 15})},
    // TransOilTemp_index
    {11, "Температура масла трансмиссии", "Transmission oil temperature", "Темп. транс.", "Тrans oil", "transmissionOilTemp.svg", 4, 24, 0, 0, 0, 100, 0, 250, -40, 1, false, true, "C", 3100, "Gbox Oil Temp", "Gbox Oi", protocols({1, 5, 9, 10, 14, 15})},
    // BatteryVolts_index
    {12, "Напряжение борт сети", "Battery voltage", "Напр. сети", "Battery", "batteryVoltage.svg", 0, 12, 0, 0, 0, 0, 1100, 1800, 0, 5, false, true, "V", 7012, "Bat Volts ADL", "ADL BV", protocols({})},
    // BoostPressure_index
    {13, "Давление во впускном коллекторе", "Intake manifold air pressure", "Давл. впуск", "Boost", "boost.svg", 2, 28, 1, 0, 0, 110, 0, 500, -100, 3, false, true, "kPa", 3, "Manifold Pres", "Manifol", protocols({1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20})},
    // BoostPressure_index2
    {14, "Давление во впускном коллекторе 2", "Intake manifold air pressure 2", "Давл. впуск 2", "Boost 2", "boost.svg", 2, 28, 0, 0, 0, 110, 0, 500, -100, 3, false, true, "kPa", 3, "Manifold Pres 2", "Manifol", protocols({5})},
    // IntakeAirTemp_index
    {15, "Температура воздуха на впуске", "Intake air temperature", "Темп. впуск", "Intake air", "intakeAirTemp.svg", 8, 16, 1, 0, 0, 50, 0, 150, -40, 1, false, true, "C", 4, "Air Temp Inlet", "Air Tem", protocols({1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20})},
    // EngineRpm_index
    {16, "Обороты двигателя", "Engine RPM", "Обороты", "RPM", "speed_rpm.svg", 0, 24, 1, 0, 6000, 6800, 6500, 7000, 0, 6, true, true, "rpm", 1, "Engine RPM", "Engine", protocols({1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20})},
    // Speed_index
    {17, "Скорость", "Speed", "Скорость", "Speed", "speed_rpm.svg", 0, 16, 1, 1, 0, 200, 0, 500, 0, 7, true, true, "km/h", 121, "Ground Speed", "Ground", protocols({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20})},
    // ThrottleLevel_index
    {18, "Дроссель", "Throttle", "Дроссель", "Throttle", "throttlePedal.svg", 10, 0, 1, 0, 0, 0, 0, 100, 0, 4, false, true, "%", 2, "Throttle Pos", "TP", protocols({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20})},
    // Gear_index
    {19, "Передача", "Gear", "Передача", "Gear", "gearbox.svg", 10, 0, 7, 17, 0, 0, 0, 24, -1, 0, false, false, "", 124, "Gear", "Gear", protocols({1, 3, 4, 5, 6, 7, 9, 10, 12, 13, 14, 15, 17, 18, 19, 20})},
    // GPS_Speed_index
    {20, "Скорость GPS", "Speed GPS", "Скорость GPS", "Speed GPS", "settings/gps.svg", 0, 16, 0, 0, 0, 200, 0, 500, 0, 0, false, true, "km/h", 121, "Speed GPS", "Speed GPS", protocols({})},
    // AWD_Indicator_index
    {21, "4WD индикатор", "4WD indication", "4WD", "4WD", "awd_black.svg", 0, 16, 0, 0, 0, 0, 0, 65535, 0, 0, false, false, "", 0, "", "", protocols({})},
    // ExhaustTemp2_index
    {22, "Температура выхлопных газов 2", "EGT 2", "Т. выхлоп 2", "EGT 2", "EGT.svg", 6, 24, 1, 0, 0, 950, 0, 1250, 0, 1, false, true, "C", 5, "EGT2", "EGT2", protocols({5, 6, 18})},
    // GSensorX_index
    {23, "Акселерометр ускорение", "G Sensor X", "Ускорение", "G Sensor X", "axis.svg", 0, 20, 0, 0, 0, 0, 0, 800, -800, 8, false, false, "G", 15, "G Force Lat", "G Lat", protocols({})},
    // GSensorY_index
    {24, "Акселерометр боковая перегрузка", "G Sensor Y", "Б. перегрузка", "G Sensor Y", "axis.svg", 0, 20, 0, 0, 0, 0, 0, 800, -800, 8, false, false, "G", 16, "G Force Lon", "G Lon", protocols({})},
    // GSensorZ_index
    {25, "G Sensor Z", "G Sensor Z", "G Sensor Z", "G Sensor Z", "axis.svg", 0, 20, 0, 0, 0, 0, 0, 800, -800, 8, false, false, "G", 28, "G Force Vert", "G Vert", protocols({})},

};

// The trailing slash matters because file names are simply appended. A row may name a subfolder:
// "settings/gps.svg" gives "qrc:/OKIRO/images/icons/settings/gps.svg".
const QString iconFolder = QStringLiteral("qrc:/OKIRO/images/icons/");

} // namespace

// A complete path, because resetCustomSensor() assigns it directly and does not go through the
// folder prefixing in applyRow().
QString customIcon()
{
    return QStringLiteral("qrc:/OKIRO/images/icons/settings/custom.svg");
}

// Together with customLdChannelCode this is all the export data a reset custom sensor gets; its LD
// channel name and short name stay empty.
QString customLdUnits()
{
    return QStringLiteral("Unit");
}

const Row &row(int id)
{
    // An id outside the table yields the "-----" row, so the reference is valid for negative or
    // too large ids as well. A caller that asks for a scale then gets 250 and 0. The table is
    // static, so the reference may be kept.
    return (id >= 0 && id < StandardCount) ? table[id] : table[0];
}

// Does not touch the custom name, table id, unit index, the two warning times or the minValue and
// maxValue pair. A reused sensor therefore needs clearValues() first, or old values of these would
// remain. Most setters used here emit dataChanged on their own, so callers block signals to avoid
// a burst.
void applyRow(TheSensorConfig *sensor, int id, int isRu)
{
    const Row &r = row(id);
    // Takes the id from the row and not from the argument, so an id outside the table ends up as 0
    // along with the rest of the placeholder row.
    sensor->setSensorID(uint8_t(r.id));
    sensor->setSensorNameRu(QString::fromUtf8(r.sensorNameRu));
    sensor->setSensorNameEn(QString::fromUtf8(r.sensorNameEn));
    sensor->setShortSensorNameRu(QString::fromUtf8(r.shortSensorNameRu));
    sensor->setShortSensorNameEn(QString::fromUtf8(r.shortSensorNameEn));
    // A row without an icon gets an empty string; prefixing it would produce the path of the bare
    // folder.
    sensor->setIcon(*r.iconFile ? iconFolder + QString::fromUtf8(r.iconFile) : QString());
    sensor->setAnalogGroup(r.analogGroup);
    // The table's words contain neither the active nor the custom bit. Oil pressure's 12, for
    // example, is 0x000C: isFloat and isWarningEnable. The active bit is added on saving.
    sensor->setConfig(r.config);
    sensor->setInputDataSource(r.inputDataSource);
    sensor->setInputSourceIndex(r.inputSourceIndex);
    sensor->setPreWarningValue(r.preWarningValue);
    sensor->setWarningValueMax(r.warningValueMax);
    sensor->setWarningValueMin(r.warningValueMin);
    sensor->setMaxPossibleValue(r.maxPossibleValue);
    sensor->setMinPossibleValue(r.minPossibleValue);
    // Position 0 is a real entry, so -1 marks a row without a unit. The text is picked here for
    // the given language and stored, unlike the sensor names, which are chosen at each read; after
    // a language change the units have to be set again.
    sensor->setUnits(r.unitPosition >= 0 ? catalogues::unitName(isRu, r.unitPosition) : QString());
    sensor->setFrequencyCaptureSupport(r.frequencyCaptureSupport);
    sensor->setIsWarningPermit(r.isWarningPermit);
    QList<int> ecu;
    // Goes through all 32 bits from the lowest up, so the list is ascending and free of
    // duplicates: mask 0x8020 gives 5, 15. enable() later searches this list for the current
    // protocol.
    for (int protocol = 0; protocol < 32; ++protocol) {
        if (r.ecuProtocols & (1u << protocol))
            ecu.append(protocol);
    }
    sensor->setEcuProtocolsSupport(ecu);
    sensor->setLdUnits(QString::fromUtf8(r.ldUnits));
    sensor->setLdChannelCode(r.ldChannelCode);
    sensor->setLdChannelName(QString::fromUtf8(r.ldChannelName));
    sensor->setLdShortName(QString::fromUtf8(r.ldShortName));
}

// The list holds plain pointers. With a non-null owner the sensors are its QObject children and
// are deleted with it; without one, the caller has to delete them.
QList<TheSensorConfig *> buildSensorSlots(QObject *owner, int isRu)
{
    QList<TheSensorConfig *> sensors;
    fillSensorSlots(sensors, owner, isRu);
    return sensors;
}

// Ownership is the same as for buildSensorSlots(): the owner deletes the sensors, not the list.
QList<TheSensorConfig *> buildCustomSensors(QObject *owner)
{
    QList<TheSensorConfig *> sensors;
    fillCustomSensors(sensors, owner);
    return sensors;
}

void fillSensorSlots(QList<TheSensorConfig *> &sensors, QObject *owner, int isRu)
{
    // Only missing entries are created, so an empty list is filled completely and a full one gets
    // no new objects. The owner argument matters only for new sensors; existing ones keep theirs.
    while (sensors.size() < SlotCount)
        sensors.append(new TheSensorConfig(owner));
    // Entries past SlotCount in a longer list are left alone. Those within it must not be null, as
    // they are used without a check.
    for (int i = 0; i < SlotCount; ++i) {
        TheSensorConfig *sensor = sensors.at(i);
        // Holds back dataChanged for this sensor until the end of the loop pass, when the earlier
        // blocking state returns. Signals emitted in between are dropped, not delivered later.
        const QSignalBlocker quiet(sensor);
        // Needed for slots that were in use before: it removes the fields applyRow() does not set.
        sensor->clearValues();
        // Slots beyond the table stay cleared, with id 0, no names and no protocols.
        if (i < StandardCount)
            applyRow(sensor, i, isRu);
    }
}

void fillCustomSensors(QList<TheSensorConfig *> &sensors, QObject *owner)
{
    // Grows the list in the same way as fillSensorSlots(), keeping objects that already exist.
    while (sensors.size() < CustomCount)
        sensors.append(new TheSensorConfig(owner));
    for (int k = 0; k < CustomCount; ++k) {
        TheSensorConfig *sensor = sensors.at(k);
        // setSensorID() would emit when the id changes, although the reset itself is silent.
        const QSignalBlocker quiet(sensor);
        // The id has to be set before the reset, which carries it over while clearing the rest.
        // Ids follow the list position, so entry 3 gets FirstCustomId + 3, and the result must fit
        // in 8 bits.
        sensor->setSensorID(uint8_t(FirstCustomId + k));
        sensor->resetCustomSensor();
    }
}

} // namespace standardSensors
