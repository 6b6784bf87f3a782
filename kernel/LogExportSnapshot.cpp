#include "LogExportSnapshot.h"

#include "BinaryFields.h"
#include "OkiroSettings.h"
#include "PdmBoards.h"
#include "SensorConfig.h"

namespace {

// Offsets in the common settings record of the dash image.
constexpr int UtcOffsetField = 276;
constexpr int StartLatField = 688;
constexpr int StartLonField = 692;
constexpr int StartCourseField = 696;

const char *dashCommonRecord(const char *dashImage)
{
    return dashImage + okiroImage::CommonSettingsOffset;
}

} // namespace

namespace logSnapshot {

CsvExportSettings csvSettings(const SensorLookup &sensor, const QByteArray &pdmImage)
{
    CsvExportSettings s;
    for (int id = 0; id < CsvExportSettings::SensorIdCount; ++id) {
        const TheSensorConfig *config = sensor(uint8_t(id));
        if (!config)
            continue;
        CsvSensorEntry &e = s.sensors.at(size_t(id));
        e.exists = true;
        // Slots are named by the standard table's English short name
        // whatever the language or a custom name; the others as shown.
        e.name = id < okiroImage::SensorSlotCount ? config->shortSensorNameEn() : config->shortSensorName();
        e.isFloat = config->isFloat();
    }
    s.setPdmNamesFromImage(pdmImage);
    const catalogues::PdmBoardTable &board = catalogues::pdmBoardTable(1);
    for (int i = 0; i < CsvExportSettings::PdmOutputCount; ++i)
        s.pdmOutputPwm.at(size_t(i)) = board.isPwm(i);
    return s;
}

LdExportSettings ldSettings(const SensorLookup &sensor, uint32_t serialNumber, const char *dashImage)
{
    LdExportSettings s;
    for (int id = 0; id < LdExportSettings::SensorIdCount; ++id) {
        const TheSensorConfig *config = sensor(uint8_t(id));
        if (!config)
            continue;
        LdSensorEntry &e = s.sensors.at(size_t(id));
        e.exists = true;
        e.custom = config->custom();
        e.isFloat = config->isFloat();
        e.code = config->ldChannelCode();
        e.longName = config->ldChannelName();
        e.shortName = config->ldShortName();
        e.unit = config->ldUnits();
        e.ownName = config->shortSensorName();
        if (e.ownName.isEmpty())
            e.ownName = QStringLiteral("Custom %1").arg(id);
    }
    s.serialNumber = serialNumber;
    const StartPoint start = dashStartPoint(dashImage);
    s.startLat = start.lat;
    s.startLon = start.lon;
    s.startCourse = start.course;
    s.utcOffsetSecs = dashUtcOffset(dashImage);
    return s;
}

StartPoint dashStartPoint(const char *dashImage)
{
    const char *common = dashCommonRecord(dashImage);
    StartPoint p;
    p.lat = bin::get<float>(common, StartLatField);
    p.lon = bin::get<float>(common, StartLonField);
    p.course = bin::get<float>(common, StartCourseField);
    return p;
}

int32_t dashUtcOffset(const char *dashImage)
{
    // Kept as the kernel hands it to its own lap timer on every load.
    return int16_t(bin::get<uint16_t>(dashCommonRecord(dashImage), UtcOffsetField));
}

} // namespace logSnapshot
