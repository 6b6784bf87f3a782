#include "LogExportSnapshot.h"

#include "BinaryFields.h"
#include "OkiroSettings.h"
#include "PdmBoards.h"
#include "SensorConfig.h"

#include <QDateTime>

#include <cstdlib>

namespace {

// Offsets in the common settings record of the dash image.
constexpr int UtcOffsetField = 276;
constexpr int StartLatField = 688;
constexpr int StartLonField = 692;
constexpr int StartCourseField = 696;

// The time zones in use lie between UTC-12 and UTC+14.
constexpr int32_t WestmostOffset = -12 * 3600;
constexpr int32_t EastmostOffset = 14 * 3600;
constexpr int32_t FieldSpan = 1 << 16;

const char *dashCommonRecord(const char *dashImage)
{
    return dashImage + okiroImage::CommonSettingsOffset;
}

int32_t utcOffsetFromField(uint16_t field, int32_t localOffset)
{
    // 16 bits hold both signs only up to +-9.1 h: beyond that a field means
    // one zone east of UTC and one west of it (UTC+10 and UTC-8:12 share a
    // field). Of the readings inside the zones in use, the one nearest the
    // computer's own offset is taken, which is exact whenever the image was
    // written here, as every load rewrites the field with the present offset.
    const int32_t east = field;
    const int32_t west = east - FieldSpan;
    if (east > EastmostOffset)
        return west;
    if (west < WestmostOffset)
        return east;
    return std::abs(west - localOffset) < std::abs(east - localOffset) ? west : east;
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
    // Read as the kernel hands it to its own lap timer on every load.
    return utcOffsetFromField(bin::get<uint16_t>(dashCommonRecord(dashImage), UtcOffsetField),
                              QDateTime::currentDateTime().offsetFromUtc());
}

} // namespace logSnapshot
