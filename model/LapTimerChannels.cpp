/*
 * Builds the sensor descriptions of the lap timer's channels from a fixed table, and gives the
 * sample record size of each log module. Both lookups turn an id into a position by subtracting
 * the first id of its range, so table order and id order must agree. Ids outside a range give null
 * or 0.
 */
#include "LapTimerChannels.h"

#include "OkiroEnums.h"
#include "SensorConfig.h"

namespace {

struct Channel
{
    int id;
    const char *sensorNameRu;
    const char *shortSensorNameRu;
    const char *sensorNameEn;
    const char *shortSensorNameEn;
    bool isFloat; // times are shown with decimals; the lap count is a whole number
};

// Rows must stay in id order without gaps, because channelById finds a channel by position and
// never looks at the sensor's own id.
const Channel channelTable[lapTimer::ChannelCount] = {
    {oKiroEnums::LastLapSensor_index, "Последний круг", "Посл. круг", "Last lap", "Last lap", true},
    {oKiroEnums::BestLapSensor_index, "Лучший круг", "Лучш. круг", "Best lap", "Best lap", true},
    {oKiroEnums::CurrentLapSensor_index, "Текущий круг", "Тек. круг", "Current lap", "Current lap", true},
    {oKiroEnums::LapsCountSensor_index, "Номер круга", "№ Круга", "Laps count", "Lap", false},
    {oKiroEnums::GainLossSensor_index, "Дельта с лучшим кругом", "Дельта", "Gain/Loss", "Gain/Loss", true},
};

} // namespace

QList<TheSensorConfig *> lapTimer::createChannels(QObject *owner)
{
    QList<TheSensorConfig *> list;
    list.reserve(ChannelCount);
    for (const Channel &channel : channelTable) {
        // The owner deletes the sensors; the returned list only points to them.
        auto *sensor = new TheSensorConfig(owner);
        sensor->setSensorID(uint8_t(channel.id));
        sensor->setSensorNameRu(QString::fromUtf8(channel.sensorNameRu));
        sensor->setShortSensorNameRu(QString::fromUtf8(channel.shortSensorNameRu));
        sensor->setSensorNameEn(QString::fromUtf8(channel.sensorNameEn));
        sensor->setShortSensorNameEn(QString::fromUtf8(channel.shortSensorNameEn));
        sensor->setIsFloat(channel.isFloat);
        sensor->setIcon(QStringLiteral("qrc:/OKIRO/images/icons/timer.svg"));
        sensor->setIsWarningPermit(false);
        list.append(sensor);
    }
    return list;
}

TheSensorConfig *lapTimer::channelById(const QList<TheSensorConfig *> &channels, int id)
{
    // Id 164 gives position 0 and 168 gives 4. Id 163 gives -1 and 169 gives 5, and both return
    // null.
    const int position = id - FirstChannelId;
    return (position >= 0 && position < channels.size()) ? channels.at(position) : nullptr;
}

logModules::RecordWidths logModules::recordWidths()
{
    // The braces set all widths to 0, so modules not named below keep the value for an unknown
    // layout.
    RecordWidths widths{};
    widths[oKiroEnums::Module_Time - FirstModuleId] = 8;
    widths[oKiroEnums::Module_GPS - FirstModuleId] = 80;
    widths[oKiroEnums::Module_ZOR12 - FirstModuleId] = 336;
    widths[oKiroEnums::Module_GPS_GainLoss - FirstModuleId] = 2;
    return widths;
}

uint32_t logModules::recordWidth(int moduleId)
{
    const int position = moduleId - FirstModuleId;
    if (position < 0 || position >= ModuleCount)
        return 0;
    // The table is built anew on each call, so a loop over many records does better to fetch
    // recordWidths() once.
    return recordWidths()[size_t(position)];
}
