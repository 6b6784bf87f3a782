#include "LogSummary.h"

#include "OkiroEnums.h"
#include "OlogReader.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QTimeZone>

#include <cmath>
#include <future>

const LapSummary *LogSummary::bestLap() const
{
    const LapSummary *best = nullptr;
    for (const LapSummary &lap : laps) {
        if (lap.valid && lap.ms > 0 && (!best || lap.ms < best->ms))
            best = &lap;
    }
    return best;
}

namespace library {

namespace {

// A date a log claims beyond this is not believed: a clock set wrong.
constexpr qint64 FutureSlackMs = 24LL * 3600 * 1000;

bool hasAll(float lat, float lon, float course)
{
    return lat != 0 && lon != 0 && course != 0;
}

// The first GPS record with a whole date and time, as UTC.
QDateTime firstFixTime(const OlogData &log, int gpsIndex)
{
    const qint64 offset = log.channelOffsets.value(gpsIndex, log.logData.size());
    const qint64 available = std::max<qint64>(0, log.logData.size() - offset) / OlogGpsRecord::Size;
    const qint64 n = std::min<qint64>(available, gpsIndex < log.sampleCounts.size()
                                                     ? qint64(log.sampleCounts.at(gpsIndex))
                                                     : qint64(log.recordCount));
    const char *block = n > 0 ? log.channelData(gpsIndex) : nullptr;
    for (qint64 j = 0; j < n; ++j) {
        const OlogGpsRecord r = OlogGpsRecord::fromBytes(block + j * OlogGpsRecord::Size);
        const int year = r.year < 100 ? 2000 + r.year : r.year;
        const QDate date(year, r.month, r.day);
        const QTime time(r.hour, r.minute, r.second, r.microsecond / 1000);
        if (r.year > 0 && date.isValid() && time.isValid())
            return QDateTime(date, time, QTimeZone::utc());
    }
    return {};
}

} // namespace

QByteArray contentHash(const QByteArray &fileBytes)
{
    return QCryptographicHash::hash(fileBytes, QCryptographicHash::Blake2b_256).toHex();
}

bool sameLine(double lat1, double lon1, double course1, double lat2, double lon2, double course2)
{
    double turn = std::fmod(std::fabs(course1 - course2), 360.0);
    if (turn > 180)
        turn = 360 - turn;
    return turn <= SameLineDegrees && LapFinder::gpsDistance(lat1, lon1, lat2, lon2) <= SameLineMetres;
}

LogSummary summarizeLog(const QByteArray &fileBytes, const QString &fileName, const QDateTime &fileTime,
                        const KnownLine &dashLine, const QDateTime &now)
{
    LogSummary s;
    s.fileName = fileName;
    // The hash of a long log takes a while of its own: beside the search.
    auto hashing = std::async(std::launch::async, [&fileBytes] { return contentHash(fileBytes); });
    auto withHash = [&hashing](LogSummary &summary) {
        summary.hash = hashing.get();
        return std::move(summary);
    };
    s.size = fileBytes.size();
    s.startMs = fileTime.toMSecsSinceEpoch();
    s.dateFromFile = true;

    QByteArray logData;
    OlogData log;
    QString error;
    if (!olog::readOlogContainer(fileBytes, logData, log, &error)) {
        s.problem = error.isEmpty() ? LapFinder::textCannotOpen() : error;
        return withHash(s);
    }
    log.fileName = fileName;
    s.rate = log.logRate;
    s.durationMs = log.logRate > 0 ? qint64(log.recordCount) * 1000 / log.logRate : 0;
    QStringList ids;
    for (uint8_t id : std::as_const(log.channelIds))
        ids.append(QString::number(id));
    s.channels = ids.join(QLatin1Char(','));

    const int gpsIndex = int(log.channelIds.indexOf(uint8_t(oKiroEnums::Module_GPS)));
    if (gpsIndex < 0)
        return withHash(s);
    const QDateTime start = firstFixTime(log, gpsIndex);
    if (start.isValid() && start.toMSecsSinceEpoch() <= now.toMSecsSinceEpoch() + FutureSlackMs) {
        s.startMs = start.toMSecsSinceEpoch();
        s.dateFromFile = false;
    }

    if (log.version != 0 && hasAll(log.startPointLat, log.startPointLon, log.startPointCourse)) {
        s.hasLine = true;
        s.lat = log.startPointLat;
        s.lon = log.startPointLon;
        s.course = log.startPointCourse;
    } else if (hasAll(dashLine.point.lat, dashLine.point.lon, dashLine.point.course)) {
        s.hasLine = true;
        s.lat = dashLine.point.lat;
        s.lon = dashLine.point.lon;
        s.course = dashLine.point.course;
    }
    if (!s.hasLine)
        return withHash(s);
    if (!dashLine.name.isEmpty()
        && sameLine(s.lat, s.lon, s.course, dashLine.point.lat, dashLine.point.lon, dashLine.point.course))
        s.lineName = dashLine.name;

    GPS timer;
    LapFinder finder(timer, {});
    QList<LapTrack> tracks;
    const QVariantMap found = finder.find(log, dashLine.point, &tracks);
    const QVariantList laps = found.value(QStringLiteral("lapsList")).toList();
    for (int i = 0; i < laps.size(); ++i) {
        const QVariantMap entry = laps.at(i).toMap();
        LapSummary lap;
        lap.number = i + 1;
        lap.valid = entry.value(QStringLiteral("isLapValid")).toBool();
        lap.ms = entry.value(QStringLiteral("lapTimeMsecs")).toLongLong();
        if (i < tracks.size())
            lap.track = tracks.at(i);
        s.laps.append(std::move(lap));
    }
    return withHash(s);
}

LogSummary summarizeFile(const QString &path, const KnownLine &dashLine, QByteArray *fileBytes)
{
    const QFileInfo info(path);
    QFile file(path);
    QByteArray bytes;
    const bool read = file.open(QIODevice::ReadOnly) && file.size() <= 4 * qint64(olog::MaxOlogDataSize);
    if (read)
        bytes = file.readAll();
    const QDateTime fileTime = info.lastModified();
    if (!read || file.error() != QFileDevice::NoError) {
        LogSummary s;
        s.fileName = info.fileName();
        // Its bytes are unknown: it is told apart by its name alone.
        s.hash = contentHash("unreadable\n" + info.fileName().toUtf8());
        s.size = info.size();
        s.startMs = fileTime.toMSecsSinceEpoch();
        s.dateFromFile = true;
        s.problem = olog::textFileNotFound();
        return s;
    }
    if (fileBytes)
        *fileBytes = bytes;
    return summarizeLog(bytes, info.fileName(), fileTime, dashLine, QDateTime::currentDateTimeUtc());
}

} // namespace library
