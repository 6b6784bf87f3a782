/*
 * Finds the laps of a log by replaying its GPS records through the lap timer, and works out what a
 * look at those laps needs. LapFinder::find() picks a start line, makes sure the timer could build
 * it, feeds the records and returns the laps or an error text in one map. FoundLaps works on the
 * tracks: the best drawable lap gives the sector boundaries, and every drawable lap is cut at
 * them. Its caches fill on first request and are not refreshed, so `tracks` must be complete
 * before the first query and stay unchanged after it.
 */
#include "LapFinder.h"

#include "GpsLapTimer.h"
#include "OkiroEnums.h"

#include <QVariantList>

#include <algorithm>

namespace {

// The kernel's distance operation turns degrees into radians with its own
// spelling of the factor.
constexpr double KernelDegToRad = 3.141592653589793 / 180;

const QString KeyFileError = QStringLiteral("fileError");
const QString KeyLapsError = QStringLiteral("lapsError");
const QString KeyVersion = QStringLiteral("version");
const QString KeyFileName = QStringLiteral("fileName");
const QString KeyLogRate = QStringLiteral("logRate");
const QString KeyStartLat = QStringLiteral("startPointLat");
const QString KeyStartLon = QStringLiteral("startPointLon");
const QString KeyStartCourse = QStringLiteral("startPointCourse");
const QString KeyLapsCount = QStringLiteral("lapsCount");
const QString KeyBestLapString = QStringLiteral("bestLapString");
const QString KeyBestLapMsec = QStringLiteral("bestLapMsec");
const QString KeyLapsList = QStringLiteral("lapsList");
// The lap timer writes the lap entries, so these two must match its keys: a mismatch raises no
// error, the best lap's milliseconds would just be absent.
const QString KeyLapTimeString = QStringLiteral("lapTimeString");
const QString KeyLapTimeMsecs = QStringLiteral("lapTimeMsecs");

// Zero means not set: one zero among the three makes the whole start point count as missing.
bool hasAll(float lat, float lon, float course)
{
    return lat != 0 && lon != 0 && course != 0;
}

} // namespace

lapanalysis::Problem FoundLaps::problem(int index) const
{
    // Judges all tracks at once; an index outside the list makes at() throw.
    if (m_problems.empty()) {
        m_problems.reserve(size_t(tracks.size()));
        for (const LapTrack &track : tracks)
            m_problems.push_back(lapanalysis::problemOf(track));
    }
    return m_problems.at(size_t(index));
}

const lapanalysis::Lap &FoundLaps::analysedLap(int index) const
{
    if (m_analysedDone.empty()) {
        // Sized once for all tracks, so references handed out stay valid while further laps are
        // analysed. sectorTimes() relies on this when it holds the best lap's address.
        m_analysed.resize(size_t(tracks.size()));
        m_analysedDone.assign(size_t(tracks.size()), 0);
    }
    // A flag of its own, because an empty Lap is also a finished result: lapOf() gives one for a
    // track that cannot be drawn.
    if (!m_analysedDone.at(size_t(index))) {
        m_analysed[size_t(index)] = lapanalysis::lapOf(tracks.at(index));
        m_analysedDone[size_t(index)] = 1;
    }
    return m_analysed[size_t(index)];
}

const std::vector<lapanalysis::Lap> &FoundLaps::analysedLaps() const
{
    for (int i = 0; i < tracks.size(); ++i)
        analysedLap(i);
    return m_analysed;
}

int FoundLaps::bestLap() const
{
    int best = -1;
    for (int i = 0; i < tracks.size(); ++i) {
        // The strict comparison keeps the earlier lap on a tie: of 61200, 60500 and 60500 ms,
        // index 1 is the best.
        if (problem(i) == lapanalysis::Problem::None && (best < 0 || tracks.at(i).lapMsecs < tracks.at(best).lapMsecs))
            best = i;
    }
    return best;
}

std::vector<lapanalysis::Boundary> FoundLaps::boundaries(int count) const
{
    const int best = bestLap();
    return best < 0 ? std::vector<lapanalysis::Boundary>() : lapanalysis::boundariesOf(analysedLap(best), count);
}

const std::vector<std::vector<double>> &FoundLaps::sectorTimes(int count) const
{
    // Kept per count. A std::map does not move its entries, so a returned reference outlives the
    // adding of other counts.
    auto at = m_sectorTimes.find(count);
    if (at == m_sectorTimes.end()) {
        const std::vector<lapanalysis::Boundary> lines = boundaries(count);
        const int best = bestLap();
        const lapanalysis::Lap *takenOn = best >= 0 ? &analysedLap(best) : nullptr;
        std::vector<std::vector<double>> times;
        times.reserve(size_t(tracks.size()));
        for (int i = 0; i < tracks.size(); ++i) {
            // An undrawable lap still takes its place with an empty list, so index i means the
            // same lap here and in `tracks`.
            times.push_back(problem(i) != lapanalysis::Problem::None ? std::vector<double>()
                                                                     : lapanalysis::sectorTimes(analysedLap(i), lines, takenOn));
        }
        at = m_sectorTimes.emplace(count, std::move(times)).first;
    }
    return at->second;
}

LapFinder::LapFinder(GPS &gps, Progress progress)
    : m_gps(gps), m_progress(std::move(progress))
{
}

QString LapFinder::textCannotOpen()
{
    return QStringLiteral("Не могу открыть файл, ошибка!");
}

QString LapFinder::textNoGpsData()
{
    return QStringLiteral("Данные GPS не найдены\nв данном лог файле!");
}

QString LapFinder::textNoLaps()
{
    return QStringLiteral("Круги не найдены");
}

QString LapFinder::textBadStartPoint()
{
    return QStringLiteral("Некорректные координаты\nстартовой линии!");
}

QString LapFinder::textLineNotBuilt()
{
    return QStringLiteral("Ошибка постройки\nстартовой линии!");
}

QVariantMap LapFinder::fileErrorResult()
{
    return {{KeyFileError, textCannotOpen()}};
}

double LapFinder::gpsDistance(double lat1, double lon1, double lat2, double lon2)
{
    return GPS::vincentyDistance(lat1, lon1, lat2, lon2, KernelDegToRad);
}

void LapFinder::report(int percent) const
{
    // Calling an empty std::function throws; this check is what makes the progress callback
    // optional.
    if (m_progress)
        m_progress(percent);
}

QVariantMap LapFinder::find(const OlogData &log, const StartPoint &dashStartPoint, QList<LapTrack> *tracks)
{
    // Cleared before any early return, so a failed search leaves no tracks of an earlier one.
    if (tracks)
        tracks->clear();
    QVariantMap result;
    result.insert(KeyVersion, int(log.version));
    result.insert(KeyFileName, log.fileName);
    result.insert(KeyLogRate, int(log.logRate));

    const int gpsIndex = int(log.channelIds.indexOf(uint8_t(oKiroEnums::Module_GPS)));
    if (gpsIndex < 0) {
        result.insert(KeyLapsError, textNoGpsData());
        return result;
    }

    // The log's own line goes first; a log of version 0 is never asked for one and falls to the
    // dash settings.
    if (log.version != 0 && hasAll(log.startPointLat, log.startPointLon, log.startPointCourse)) {
        m_gps.setStartLine(log.startPointLat, log.startPointLon, GPS::DefaultLineWidth,
                           log.startPointCourse);
        m_gps.clearTrack();
        result.insert(KeyStartLat, log.startPointLat);
        result.insert(KeyStartLon, log.startPointLon);
        result.insert(KeyStartCourse, log.startPointCourse);
    } else if (hasAll(dashStartPoint.lat, dashStartPoint.lon, dashStartPoint.course)) {
        m_gps.setStartLine(dashStartPoint.lat, dashStartPoint.lon, GPS::DefaultLineWidth,
                           dashStartPoint.course);
        m_gps.clearTrack();
        // Zeros although a line is set: these keys describe the log's start point, and this line
        // came from the settings.
        result.insert(KeyStartLat, 0);
        result.insert(KeyStartLon, 0);
        result.insert(KeyStartCourse, 0);
    } else {
        // The timer outlives the search, so the line of an earlier log is overwritten here too.
        m_gps.setStartLine(0, 0, GPS::DefaultLineWidth, 0);
        m_gps.clearTrack();
        result.insert(KeyLapsError, textBadStartPoint());
        return result;
    }

    if (!m_gps.isStartLineValid()) {
        result.insert(KeyLapsError, textLineNotBuilt());
        return result;
    }

    int64_t n = log.version != 0 && gpsIndex < log.sampleCounts.size()
            ? int64_t(log.sampleCounts.at(gpsIndex))
            : int64_t(log.recordCount);
    // Never read past the data, whatever the counts claim.
    const int64_t offset = log.channelOffsets.value(gpsIndex, log.logData.size());
    const int64_t available = std::max<int64_t>(0, int64_t(log.logData.size()) - offset);
    // Whole records alone: data for two and a half gives 2.
    n = std::min(n, available / OlogGpsRecord::Size);

    m_gps.setKeepLapTracks(tracks != nullptr);
    // Reports come once per changed percent, from 2 on: with 1000 records the first is at j = 20.
    // The loop ends at 99 at most; 100 follows once the laps are listed.
    int lastPercent = 1;
    const char *block = n > 0 ? log.channelData(gpsIndex) : nullptr;
    for (int64_t j = 0; j < n; ++j) {
        const int percent = int(j * 100 / n);
        if (percent != 0 && percent != lastPercent) {
            lastPercent = percent;
            report(percent);
        }
        m_gps.processRecord(OlogGpsRecord::fromBytes(block + j * OlogGpsRecord::Size));
    }

    m_gps.setKeepLapTracks(false);
    // Taken before the check for no laps, so the caller's list is set on that path too.
    if (tracks)
        *tracks = m_gps.takeLapTracks();
    const QVariantList laps = m_gps.lapsList();
    if (laps.isEmpty()) {
        result.insert(KeyLapsError, textNoLaps());
        // A search that got as far as the replay ends at 100 even without laps; the error returns
        // above report nothing.
        report(100);
        return result;
    }

    const QString bestText = m_gps.bestLapFullText();
    QVariantList list;
    list.reserve(laps.size());
    for (const QVariant &lap : laps) {
        // The best lap is recognised by its time text. If several laps share it, insert() replaces
        // the value and the last one's milliseconds stay.
        const QVariantMap entry = lap.toMap();
        // Broken laps have an empty time text: they never stand for the best.
        if (!bestText.isEmpty() && entry.value(KeyLapTimeString).toString() == bestText)
            result.insert(KeyBestLapMsec, entry.value(KeyLapTimeMsecs));
        list.append(entry);
    }
    result.insert(KeyLapsCount, qint64(list.size()));
    result.insert(KeyBestLapString, bestText);
    result.insert(KeyLapsList, list);
    report(100);
    return result;
}
