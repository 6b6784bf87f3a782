/*
 * Holds what a lap analysis page shows: one lap, an optional comparison lap, a sensor channel,
 * sector times, the visible window and the cursor. A lap comes either from the kernel's last lap
 * search or from the reference lap in the kernel's store. Opening one clears the state, shows the
 * lap, derives comparison, channel series and sectors from it in that order, and only then emits
 * the signals. Later changes go through setters that recompute only what depends on them. Most
 * series are computed once and kept, while values at the cursor are worked out when asked for.
 */
#include "LapAnalysisModel.h"

#include "LapFinder.h"
#include "LogExportSnapshot.h"
#include "OkiroEnums.h"
#include "RefLapAndStartLine.h"
#include "SafeFiles.h"
#include "SensorConfig.h"
#include "SettingsFiles.h"
#include "oKiro.h"

#include <QBuffer>
#include <QDate>
#include <QDir>
#include <QStandardPaths>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Stands for a value that is not known. NaN is unequal even to itself, so a reader has to test for
// it with std::isnan and not with ==.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

const QString RefLapKey = QStringLiteral("refLapData");
// Two laps whose starts lie farther apart were driven on different tracks
// (or lines): a start line's calibration moves it by metres, not more.
constexpr double SameTrackMetres = 100;
const QString ImageExtension = QStringLiteral(".png");
constexpr uint8_t GpsChannelId = 202;
// Fixes looked at for the log's date before it is taken as unknown.
constexpr int DateSearchFixes = 500;
// The stretch the map's time won or lost per metre is read over, metres.
constexpr double DeltaRateWindow = 30;

const QString TextNoComparison = QStringLiteral("Без сравнения");
const QString TextReferenceLap = QStringLiteral("Лучший круг oKiro");
const QString TextBestMark = QStringLiteral(" (лучший)");
const QString TextNoData = QStringLiteral("Данные круга недоступны");
const QString TextBroken = QStringLiteral("Круг не полный:\nего время неизвестно");
const QString TextTooFewFixes = QStringLiteral("Недостаточно точек GPS\nдля анализа круга");
const QString TextNoSpeed = QStringLiteral("В данных круга\nнет скорости");
const QString TextImageFailed = QStringLiteral("Не удалось сохранить изображение");

// Laps are counted from 0 in the code and from 1 on the page: index 0 gives "Круг 1".
QString lapNumberName(int index)
{
    return QStringLiteral("Круг %1").arg(index + 1);
}

// The switch has no default, so a compiler can warn when a new Problem has no text here. None
// falls out of the switch and gives an empty string.
QString textOfProblem(lapanalysis::Problem problem)
{
    switch (problem) {
    case lapanalysis::Problem::Broken:
        return TextBroken;
    case lapanalysis::Problem::TooFewFixes:
        return TextTooFewFixes;
    case lapanalysis::Problem::NoSpeed:
        return TextNoSpeed;
    case lapanalysis::Problem::None:
        break;
    }
    return QString();
}

QString sensorUnit(TheSensorConfig *sensor)
{
    if (!sensor)
        return QString();
    // A custom sensor's unit for the exports is a placeholder, not a unit.
    const QString unit = sensor->units().trimmed();
    // The condition is the whole of "blank and not custom": a built-in sensor with a blank unit
    // falls back to ldUnits(), while a custom one with a blank unit gets an empty string.
    return unit.isEmpty() && !sensor->custom() ? sensor->ldUnits().trimmed() : unit;
}

// A sensor channel as its sensor page names it, in Russian like the page.
QString sensorPageName(TheSensorConfig *sensor)
{
    if (!sensor)
        return QString();
    return sensor->custom() ? sensor->customShortName() : sensor->sensorNameRu();
}

// The date of the first fix of `track` (or of the log's first) that has
// one, "dd.MM.yyyy"; empty when none has.
QString logDate(const OlogData &log, const LapTrack &track)
{
    // indexOf gives -1 when the log has no such channel; a mismatched channel is refused as well,
    // since its bytes could not be read as GPS records.
    const int gps = int(log.channelIds.indexOf(uint8_t(GpsChannelId)));
    if (gps < 0 || log.isMismatched(GpsChannelId))
        return QString();
    const auto dateOf = [&log, gps](int64_t record) {
        // Record numbers taken from a track are checked against the log before they become a byte
        // offset, so one that is negative or past the end counts as having no date instead of
        // being read outside the channel's data.
        if (record < 0 || record >= int64_t(log.recordCount))
            return QDate();
        const OlogGpsRecord fix = OlogGpsRecord::fromBytes(log.channelData(gps) + record * olog::GpsRecordWidth);
        // A fix may carry its year with two digits or in full: 24 becomes 2024, and 2024 stays as
        // it is.
        const int year = fix.year < 100 ? 2000 + fix.year : fix.year;
        return QDate::isValid(year, fix.month, fix.day) ? QDate(year, fix.month, fix.day) : QDate();
    };
    QDate date;
    // The lap's own fixes come first, so the date is the lap's where it has one. The limit is
    // applied to each loop separately, so up to 500 track entries and then up to 500 log records
    // are looked at.
    for (qsizetype i = 0; i < track.records.size() && !date.isValid() && i < DateSearchFixes; ++i)
        date = dateOf(int64_t(track.records.at(i)));
    for (int64_t r = 0; r < int64_t(log.recordCount) && !date.isValid() && r < DateSearchFixes; ++r)
        date = dateOf(r);
    return date.isValid() ? date.toString(QStringLiteral("dd.MM.yyyy")) : QString();
}

QVariantList numbers(const std::vector<double> &values)
{
    QVariantList list;
    for (const double v : values)
        list.append(v);
    return list;
}

} // namespace

LapAnalysisModel::LapAnalysisModel(QObject *parent)
    : QObject(parent)
{
    clear();
}

LapAnalysisModel::~LapAnalysisModel() = default;

QObject *LapAnalysisModel::kernelObject() const
{
    return m_kernel;
}

// An object of another type casts to null and so unsets the kernel. The lap on show is not
// reloaded; the new kernel is used from the next call that needs one.
void LapAnalysisModel::setKernelObject(QObject *object)
{
    oKiro *kernel = qobject_cast<oKiro *>(object);
    if (m_kernel == kernel)
        return;
    m_kernel = kernel;
    Q_EMIT kernelChanged();
}

// Emits nothing: the openers call it first and announce the finished state themselves. The sector
// count and the map colouring are left alone, so they carry over from one lap to the next.
void LapAnalysisModel::clear()
{
    m_found.reset();
    m_referenceLap = {};
    m_channels.clear();
    m_trackBest = {};
    m_sessionLap = {};
    m_comparisonReader = {};
    m_lapIndex = NoComparison;
    m_lap = {};
    m_lapName.clear();
    m_problemText = TextNoData;
    m_comparisonIndex = NoComparison;
    m_comparison = {};
    // The names and the choices are parallel lists: entry n of one belongs to entry n of the
    // other, so whatever is added to one must be added to the other. Entry 0 is always "no
    // comparison".
    m_comparisonNames = {TextNoComparison};
    m_comparisonChoices = {NoComparison};
    m_channelNames.clear();
    m_channelIndex = -1;
    m_isBroken = false;
    m_logName.clear();
    m_logDate.clear();
    m_deltaRates.clear();
    m_deltaRateScale = lapanalysis::deltaRateScale({});
    m_speedSeries = {};
    m_comparisonSpeedSeries = {};
    m_deltaSeries = {};
    m_channelSeries = {};
    m_comparisonChannelSeries = {};
}

// Returns false with nothing changed when the lap cannot be looked up. A lap that is found but has
// a problem still opens and returns true, with the problem's text in place of a drawing.
bool LapAnalysisModel::openLogLap(int searchNumber, int lapIndex)
{
    // The index means something only within the search it came from. If the kernel has searched
    // again since, the same index could be a different lap, so the call is refused.
    if (!m_kernel || m_kernel->lapSearchCount() != searchNumber)
        return false;
    const std::shared_ptr<const FoundLaps> found = m_kernel->foundLaps();
    if (!found || lapIndex < 0 || lapIndex >= found->tracks.size())
        return false;

    // Cleared only after the checks, so a refused call leaves the lap on show untouched. The
    // shared pointer then keeps this search's laps and log alive even if the kernel moves on to
    // another.
    clear();
    m_found = found;
    // The dash's reference lap is offered when it starts where this lap
    // does: one of another track compares with nothing here.
    const std::optional<reflap::Record> stored = reflap::parse(m_kernel->store().value(RefLapKey).toByteArray());
    const lapanalysis::Problem problem = found->problem(lapIndex);
    m_isBroken = problem == lapanalysis::Problem::Broken;
    // A lap broken off is shown as far as it was driven, compared with none.
    const lapanalysis::Lap driven = m_isBroken ? lapanalysis::drivenLapOf(found->tracks.at(lapIndex)) : lapanalysis::Lap();
    // No lap is copied here: the reference is bound either to the local above, which lives to the
    // end of the method, or to the lap held by the search result.
    const lapanalysis::Lap &chosen = m_isBroken ? driven : found->analysedLap(lapIndex);
    // A broken lap with nothing driven has nothing to draw. Dropping the flag makes showLap below
    // receive Problem::Broken and show its text, instead of None with an empty lap.
    if (chosen.isEmpty())
        m_isBroken = false;
    if (stored && !chosen.isEmpty() && !m_isBroken) {
        // The first fixes of both laps are compared, so the reference is kept only when the two
        // starts lie at most 100 metres apart. Otherwise m_referenceLap stays empty and is not
        // offered as a choice.
        lapanalysis::Lap reference = lapanalysis::lapOf(lapanalysis::trackOfRecord(*stored));
        if (!reference.isEmpty()
            && GPS::geodesicDistance(chosen.lat.front(), chosen.lon.front(), reference.lat.front(),
                                     reference.lon.front()) <= SameTrackMetres)
            m_referenceLap = std::move(reference);
    }

    m_channels = channelsOf(found->log);
    m_logName = found->log.fileName;
    m_logDate = logDate(found->log, found->tracks.at(lapIndex));
    for (const LapChannel &c : m_channels)
        m_channelNames.append(c.unit.isEmpty() ? c.name : c.name + QStringLiteral(", ") + c.unit);
    // With no channels the index stays at the -1 set by clear(), which the channel getters and
    // channelReader() take as "none". Without an engine speed channel the first one is chosen.
    if (!m_channels.empty()) {
        // Engine speed first, where the log has it.
        m_channelIndex = 0;
        for (size_t i = 0; i < m_channels.size(); ++i) {
            const LapChannel &c = m_channels[i];
            if (c.kind == LapChannel::Kind::Sensor
                && found->log.channelIds.at(c.channelIndex) == uint8_t(oKiroEnums::EngineRpm_index)) {
                m_channelIndex = int(i);
                break;
            }
        }
    }

    // The comparisons: none, the reference lap, every other lap that can
    // be drawn, the best marked. (Only the laps shown are worked out.)
    const int lapCount = int(found->tracks.size());
    // The strict comparison keeps the earliest of equal laps. The opened lap takes part too, so
    // when it is itself the best, no entry in the list gets the mark.
    int best = -1;
    for (int i = 0; i < lapCount; ++i) {
        if (isDrawable(i) && (best < 0 || logLapMsecs(i) < logLapMsecs(best)))
            best = i;
    }
    if (!m_referenceLap.isEmpty()) {
        m_comparisonNames.append(TextReferenceLap);
        m_comparisonChoices.append(ReferenceLap);
    }
    for (int i = 0; i < lapCount && !m_isBroken; ++i) {
        if (!isDrawable(i) || i == lapIndex)
            continue;
        QString name = lapNumberName(i) + QStringLiteral("  ") + GPS::lapTimeText(int64_t(logLapMsecs(i)));
        if (i == best)
            name += TextBestMark;
        m_comparisonNames.append(name);
        m_comparisonChoices.append(i);
    }
    if (!m_isBroken && !chosen.isEmpty())
        offerSessionLaps();

    // Must be set before workOutSectors(), which uses it to pick this lap's row out of the sector
    // times of the whole log.
    m_lapIndex = lapIndex;
    m_lapName = lapNumberName(lapIndex);
    // (A lap whose fixes all lie outside its time has none to draw.)
    showLap(chosen, m_isBroken ? lapanalysis::Problem::None
                    : chosen.isEmpty() && problem == lapanalysis::Problem::None ? lapanalysis::Problem::TooFewFixes
                                                                                : problem);
    // Worked out in silence: the page hears of everything at once.
    if (ready() && !m_isBroken)
        chooseDefaultComparison();
    else
        updateChannelSeries();
    workOutSectors();
    announceLap();
    return true;
}

// Shows the stored reference lap without any log, so there are no channels and no comparisons to
// choose from. When nothing usable is stored, the "no data" text set by clear() remains.
void LapAnalysisModel::openReferenceLap()
{
    clear();
    m_lapIndex = ReferenceLap;
    m_lapName = TextReferenceLap;
    const std::optional<reflap::Record> stored =
            m_kernel ? reflap::parse(m_kernel->store().value(RefLapKey).toByteArray()) : std::nullopt;
    if (stored && stored->header.pointCount > 0) {
        const LapTrack track = lapanalysis::trackOfRecord(*stored);
        showLap(lapanalysis::lapOf(track), lapanalysis::problemOf(track));
    }
    workOutSectors();
    announceLap();
}

// Sent only once all state is in place, because a listener to one signal may read properties that
// belong to another.
void LapAnalysisModel::announceLap()
{
    Q_EMIT lapChanged();
    Q_EMIT choicesChanged();
    Q_EMIT comparisonChanged();
    Q_EMIT channelChanged();
    Q_EMIT sectorsChanged();
    Q_EMIT windowChanged();
    Q_EMIT cursorChanged();
}

// Sets the lap with its speed series and puts the window over its whole length with the cursor at
// the start. It emits nothing; the caller announces.
void LapAnalysisModel::showLap(const lapanalysis::Lap &lap, lapanalysis::Problem problem)
{
    m_lap = lap;
    m_problemText = problem == lapanalysis::Problem::None ? QString() : textOfProblem(problem);
    m_speedSeries = lapanalysis::speedSeries(m_lap);
    m_windowStart = 0;
    m_windowEnd = m_lap.length;
    m_cursor = 0;
}

// Also false for the negative special choices and when no log is open, so callers can pass any
// comparison choice without sorting it first.
bool LapAnalysisModel::isDrawable(int index) const
{
    return m_found && index >= 0 && index < m_found->tracks.size()
            && m_found->problem(index) == lapanalysis::Problem::None;
}

// Does no checks of its own: m_found must be set and the index in range. The callers here ask
// isDrawable() first.
double LapAnalysisModel::logLapMsecs(int index) const
{
    return double(m_found->tracks.at(index).lapMsecs);
}

// The pointer leads into the laps held by m_found and must not be kept beyond it. Null means the
// index is not a drawable lap of this log.
const lapanalysis::Lap *LapAnalysisModel::logLap(int index) const
{
    return isDrawable(index) ? &m_found->analysedLap(index) : nullptr;
}

void LapAnalysisModel::chooseDefaultComparison()
{
    // The best lap of the log; the best of the others when this is it.
    int best = NoComparison;
    // The opened lap is not among the choices, so it never competes. With laps of 95, 93 and 94
    // seconds, opening the second picks the third. The reference lap is taken only when no other
    // lap of the log can be drawn.
    for (const QVariant &choice : std::as_const(m_comparisonChoices)) {
        const int index = choice.toInt();
        if (isDrawable(index) && (best < 0 || logLapMsecs(index) < logLapMsecs(best)))
            best = index;
    }
    if (best == NoComparison && !m_referenceLap.isEmpty())
        best = ReferenceLap;
    applyComparison(best);
}

void LapAnalysisModel::setComparisonIndex(int index)
{
    // (The entry that asks for a lap of another session is the page's.)
    if (index == m_comparisonIndex || !ready() || !m_comparisonChoices.contains(index) || index == PickSessionLap) {
        // A refused choice puts the choosers back on the one that stands.
        Q_EMIT comparisonChanged();
        return;
    }
    // This lap is loaded only when first asked for, and that can fail. The comparison that stood
    // before is then kept, the choosers are reset to it and the reason is passed on.
    if (index == TrackBestLap) {
        QString problem;
        if (!loadOtherLap(m_trackBest, &problem)) {
            Q_EMIT comparisonChanged();
            Q_EMIT comparisonFailed(problem);
            return;
        }
    }
    applyComparison(index);
    Q_EMIT comparisonChanged();
    Q_EMIT channelChanged();
    Q_EMIT cursorChanged();
}

// Copies the chosen lap and derives everything that depends on it. No signals are sent, since
// openLogLap() uses it before its state is complete. An index that matches no lap leaves an empty
// comparison.
void LapAnalysisModel::applyComparison(int index)
{
    m_comparisonIndex = index;
    if (index == ReferenceLap)
        m_comparison = m_referenceLap;
    else if (const lapanalysis::Lap *lap = logLap(index))
        m_comparison = *lap;
    else if (const OtherLap *other = otherLap(index))
        m_comparison = other->found->analysedLap(other->lapIndex);
    else
        m_comparison = {};
    // The comparison lap on this lap's distance: a metre is the same point
    // of the track on both.
    m_comparison = lapanalysis::placeOn(m_comparison, m_lap);
    // These have to follow placeOn(): they pair the two laps by distance, which matches only once
    // the comparison has been put on this lap's distance.
    m_comparisonSpeedSeries = lapanalysis::speedSeries(m_comparison);
    m_deltaSeries = lapanalysis::deltaSeries(m_lap, m_comparison);
    m_deltaRates = lapanalysis::deltaRates(m_lap, m_comparison, DeltaRateWindow);
    m_deltaRateScale = lapanalysis::deltaRateScale(m_deltaRates);
    updateChannelSeries();
}

// A broken lap ends before the line, so the time it holds is not a lap time and is given as
// unknown.
double LapAnalysisModel::lapTimeMs() const
{
    return m_isBroken ? NaN : m_lap.lapMsecs;
}

double LapAnalysisModel::comparisonLapTimeMs() const
{
    return hasComparison() ? m_comparison.lapMsecs : NaN;
}

QString LapAnalysisModel::comparisonShortName() const
{
    if (m_comparisonIndex == ReferenceLap)
        return TextReferenceLap;
    if (const OtherLap *other = otherLap(m_comparisonIndex))
        return m_comparisonIndex == TrackBestLap ? TrackBestName : lapNumberName(other->lapIndex);
    return m_comparisonIndex >= 0 ? lapNumberName(m_comparisonIndex) : QString();
}

// Entry 0 is "no comparison" and -1 means the choice is not listed; both give an empty name, hence
// the test for more than 0.
QString LapAnalysisModel::comparisonName() const
{
    const int at = int(m_comparisonChoices.indexOf(m_comparisonIndex));
    return at > 0 ? m_comparisonNames.value(at) : QString();
}

// A refused index, or one already chosen, still emits channelChanged, so that a chooser that has
// moved on by itself returns to the channel that stands.
void LapAnalysisModel::setChannelIndex(int index)
{
    if (index == m_channelIndex || index < 0 || size_t(index) >= m_channels.size()) {
        Q_EMIT channelChanged();
        return;
    }
    m_channelIndex = index;
    updateChannelSeries();
    Q_EMIT channelChanged();
    Q_EMIT cursorChanged();
}

QString LapAnalysisModel::channelName() const
{
    return m_channelIndex >= 0 ? m_channels[size_t(m_channelIndex)].name : QString();
}

QString LapAnalysisModel::channelUnit() const
{
    return m_channelIndex >= 0 ? m_channels[size_t(m_channelIndex)].unit : QString();
}

// Without a kernel there are no sensors to name the channels, so the list is empty. The kernel
// pointer is copied to a local so the lambdas capture it and not the model.
std::vector<LapChannel> LapAnalysisModel::channelsOf(const OlogData &log) const
{
    // The channels as the log names them (its custom channels) and as the
    // sensor pages do (the dash's own); the GPS's and the module's by the
    // names the channel list gives them (the module's inputs and outputs
    // with their stored names).
    oKiro *kernel = m_kernel;
    if (!kernel)
        return {};
    const CsvExportSettings names = logSnapshot::csvSettings([kernel](uint8_t id) { return kernel->getSensor(id); },
                                                             kernel->pdmImageBytes());
    return lapchannels::list(
            log, names, [kernel](uint8_t id) { return sensorUnit(kernel->getSensor(id)); },
            [kernel](uint8_t id) { return sensorPageName(kernel->getSensor(id)); });
}

// The reader returned holds a plain pointer to the log inside m_found, so it must not outlive that
// log; the channel is copied. An empty function means no channel is chosen or no log is open.
std::function<double(int64_t)> LapAnalysisModel::channelReader() const
{
    if (m_channelIndex < 0 || !m_found)
        return {};
    const OlogData *log = &m_found->log;
    const LapChannel channel = m_channels[size_t(m_channelIndex)];
    return [log, channel](int64_t record) { return lapchannels::value(*log, channel, record); };
}

// Depends on m_lap, m_comparison and the channel index, so it runs after any of them changes. The
// comparison has a reader of its own because its lap may come from another log, where record
// numbers mean other rows.
void LapAnalysisModel::updateChannelSeries()
{
    const auto reader = channelReader();
    m_channelSeries = reader ? lapanalysis::channelSeries(m_lap, reader) : lapanalysis::Series();
    m_comparisonReader = hasComparison() ? comparisonChannelReader() : std::function<double(int64_t)>();
    m_comparisonChannelSeries = m_comparisonReader ? lapanalysis::channelSeries(m_comparison, m_comparisonReader)
                                                   : lapanalysis::Series();
}

void LapAnalysisModel::setSectorCount(int count)
{
    count = std::clamp(count, MinSectors, MaxSectors);
    if (count == m_sectorCount) {
        Q_EMIT sectorsChanged();
        return;
    }
    m_sectorCount = count;
    workOutSectors();
    Q_EMIT sectorsChanged();
}

void LapAnalysisModel::setMapColouring(const QString &colouring)
{
    if (colouring == m_mapColouring || (colouring != SpeedColouring && colouring != DeltaColouring)) {
        Q_EMIT mapColouringChanged();
        return;
    }
    m_mapColouring = colouring;
    Q_EMIT mapColouringChanged();
}

// Runs in one or two passes. When the times of the whole log are not yet known, the first pass
// fills only this lap's sectors and schedules the rest; the second fills the table of laps, the
// bests and the ideal lap. A broken lap has no sectors, and the lists stay empty.
void LapAnalysisModel::workOutSectors()
{
    m_sectorTimes.clear();
    m_sectorBoundaries.clear();
    m_allSectorTimes.clear();
    m_sectorBestTimes.clear();
    m_sectorBestLaps.clear();
    m_idealLap = NaN;
    if (!ready() || m_isBroken)
        return;
    if (!m_found) {
        // The reference lap alone: its own equal shares.
        m_sectorTimes = numbers(lapanalysis::sectorTimes(m_lap, m_sectorCount));
        // Only the inner boundaries are listed, not the start or the end: a lap of 3000 metres in
        // 3 sectors gives 1000 and 2000.
        for (int k = 1; k < m_sectorCount; ++k)
            m_sectorBoundaries.append(m_lap.length * k / m_sectorCount);
        return;
    }
    // Points of the track taken on the log's best lap; each lap's sectors
    // between its own passes of them.
    const std::vector<lapanalysis::Boundary> boundaries = m_found->boundaries(m_sectorCount);
    // Negative when the log has no best lap; the null pointer below then tells the calls that
    // there is no lap the boundaries were taken on.
    const int best = m_found->bestLap();
    const lapanalysis::Lap *takenOn = best >= 0 ? &m_found->analysedLap(best) : nullptr;
    const std::vector<double> passes = lapanalysis::passTimes(m_lap, boundaries, takenOn);
    for (const double ms : passes)
        m_sectorBoundaries.append(lapanalysis::distanceAtTime(m_lap, ms));
    if (!m_found->hasSectorTimes(m_sectorCount)) {
        // Every lap's sectors the first time for this count (every lap of
        // the log worked out): after the page has shown the lap's own.
        m_sectorTimes = numbers(lapanalysis::sectorTimes(m_lap, boundaries, takenOn));
        const int count = m_sectorCount;
        const std::shared_ptr<const FoundLaps> found = m_found;
        // A zero timer fires once control is back in the event loop. Passing this as context drops
        // the call if the model is gone, and the captured pointer keeps the laps alive meanwhile.
        // The check discards the work if another log or sector count was chosen. sectorTimes()
        // must come before the repeated call, which relies on hasSectorTimes() being true by then.
        QTimer::singleShot(0, this, [this, count, found] {
            if (m_found == found && m_sectorCount == count && !m_isBroken && ready()) {
                found->sectorTimes(count);
                workOutSectors();
                Q_EMIT sectorsChanged();
            }
        });
        return;
    }
    const std::vector<std::vector<double>> &all = m_found->sectorTimes(m_sectorCount);
    // The QVariant wrapper keeps each lap as a nested list; appending a QVariantList directly
    // would join all the laps into one flat list.
    for (const std::vector<double> &lap : all)
        m_allSectorTimes.append(QVariant(numbers(lap)));
    m_sectorTimes = numbers(all.at(size_t(m_lapIndex)));
    const lapanalysis::SectorBests bests = lapanalysis::sectorBests(all);
    m_sectorBestTimes = numbers(bests.times);
    for (const int lap : bests.laps)
        m_sectorBestLaps.append(lap);
    if (!bests.times.empty())
        m_idealLap = bests.idealLap;
}

bool LapAnalysisModel::isZoomed() const
{
    return m_windowStart > 0 || m_windowEnd < m_lap.length;
}

// Keeps the width asked for and shifts the window back inside the lap. On a lap of 3000 metres,
// 2900 to 3200 becomes 2700 to 3000, provided 300 metres is not below MinWindow.
void LapAnalysisModel::setWindow(double start, double end)
{
    const double length = m_lap.length;
    // The lower bound is capped at the lap's length, since std::clamp needs its bounds in order
    // and a lap can be shorter than MinWindow.
    const double width = std::clamp(end - start, std::min(MinWindow, length), length);
    start = std::clamp(start, 0.0, length - width);
    // A start that is not finite is dropped, and an unchanged window sends no signal, which also
    // spares listeners that answer the signal by setting the same window.
    if (!std::isfinite(start) || (start == m_windowStart && start + width == m_windowEnd))
        return;
    m_windowStart = start;
    m_windowEnd = start + width;
    Q_EMIT windowChanged();
}

void LapAnalysisModel::zoom(double factor, double centre)
{
    // Written as !(factor > 0) so that NaN is refused together with zero and negative factors.
    if (!ready() || !(factor > 0) || !std::isfinite(centre))
        return;
    const double width = m_windowEnd - m_windowStart;
    // The share of the window left of the centre is kept, so that point stays put on the screen.
    // With a window of 1000 to 2000, centre 1250 and factor 2, the share is 0.25 and the new
    // window is 1125 to 1625.
    const double share = width > 0 ? (centre - m_windowStart) / width : 0.5;
    const double newWidth = width / factor;
    setWindow(centre - share * newWidth, centre - share * newWidth + newWidth);
}

void LapAnalysisModel::pan(double metres)
{
    if (ready() && std::isfinite(metres))
        setWindow(m_windowStart + metres, m_windowEnd + metres);
}

void LapAnalysisModel::resetZoom()
{
    if (ready())
        setWindow(0, m_lap.length);
}

void LapAnalysisModel::setCursorDistance(double metres)
{
    if (!ready() || !std::isfinite(metres))
        return;
    metres = std::clamp(metres, 0.0, m_lap.length);
    if (metres == m_cursor)
        return;
    // Stored before the window moves, so a listener to windowChanged already reads the new cursor.
    // The window moves just far enough to have the cursor on its edge: with 1000 to 1500 shown, a
    // cursor at 1600 gives 1100 to 1600.
    m_cursor = metres;
    // The section shown follows the cursor.
    if (m_cursor < m_windowStart)
        pan(m_cursor - m_windowStart);
    else if (m_cursor > m_windowEnd)
        pan(m_cursor - m_windowEnd);
    Q_EMIT cursorChanged();
}

void LapAnalysisModel::moveCursor(double metres)
{
    setCursorDistance(m_cursor + metres);
}

double LapAnalysisModel::cursorTimeMs() const
{
    return ready() ? lapanalysis::timeAt(m_lap, m_cursor) : NaN;
}

double LapAnalysisModel::comparisonTimeMs() const
{
    // The comparison can end sooner than this lap; beyond its end there is no time to give.
    if (!hasComparison() || m_cursor > m_comparison.length)
        return NaN;
    return lapanalysis::timeAt(m_comparison, m_cursor);
}

double LapAnalysisModel::deltaSeconds() const
{
    return hasComparison() ? lapanalysis::deltaAt(m_lap, m_comparison, m_cursor) : NaN;
}

double LapAnalysisModel::cursorSpeed() const
{
    return lapanalysis::isUnknownAt(m_lap, m_cursor) ? NaN : lapanalysis::speedAt(m_lap, m_cursor);
}

double LapAnalysisModel::comparisonSpeed() const
{
    return lapanalysis::isUnknownAt(m_comparison, m_cursor) ? NaN : lapanalysis::speedAt(m_comparison, m_cursor);
}

// The reader reads from the open log, so the lap passed must be one whose records belong to that
// log.
double LapAnalysisModel::channelValueAt(const lapanalysis::Lap &lap, double metres) const
{
    const auto reader = channelReader();
    return reader ? lapanalysis::channelAt(lap, metres, reader) : NaN;
}

double LapAnalysisModel::cursorChannelValue() const
{
    return channelValueAt(m_lap, m_cursor);
}

double LapAnalysisModel::comparisonChannelValue() const
{
    return m_comparisonReader ? lapanalysis::channelAt(m_comparison, m_cursor, m_comparisonReader) : NaN;
}

// An empty path, a folder and a name already ending in .png, in either case, come back unchanged.
// Any other ending is kept and added to: "lap.v2" becomes "lap.v2.png".
QString LapAnalysisModel::imagePath(const QString &chosen) const
{
    const QString path = safeFiles::localPath(chosen);
    if (path.isEmpty() || path.endsWith(QLatin1Char('/')) || safeFiles::isFolder(path)
        || path.endsWith(ImageExtension, Qt::CaseInsensitive))
        return path;
    return path + ImageExtension;
}

QString LapAnalysisModel::phoneImagePath(const QString &name) const
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QString file = name.trimmed();
    // A slash in the name would make it point to a subfolder, and a leading one would make
    // QDir::filePath ignore the documents folder altogether; "a/b" becomes "a_b".
    file.replace(QLatin1Char('/'), QLatin1Char('_'));
    return imagePath(QDir(folder).filePath(file));
}

// Each step runs only while no refusal has been recorded, so the message shown is that of the
// first failure. The map returned holds "saved" and "message" in both outcomes.
QVariantMap LapAnalysisModel::saveImage(const QImage &image, const QString &path) const
{
    QString refusal = safeFiles::saveRefusal(path);
    if (refusal.isEmpty() && image.isNull())
        refusal = TextImageFailed;
    QByteArray bytes;
    // The picture is encoded in memory first, so a failed encoding never reaches the file at the
    // path.
    if (refusal.isEmpty()) {
        QBuffer buffer(&bytes);
        if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG"))
            refusal = TextImageFailed;
    }
    if (refusal.isEmpty() && !safeFiles::writeWhole(path, bytes))
        refusal = settingsFiles::messages::WriteFailed;
    if (!refusal.isEmpty())
        return {{QStringLiteral("saved"), false}, {QStringLiteral("message"), refusal}};
    return {{QStringLiteral("saved"), true},
            {QStringLiteral("message"), settingsFiles::messages::Saved + QLatin1Char('\n') + path}};
}
