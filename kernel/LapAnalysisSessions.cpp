// The lap analysis compared with laps of the library's other sessions at the
// same track: the personal best there, and a lap of a session the user
// picks. Their logs are read only when such a lap is chosen: the page opens
// with the library's answer alone (read by its indexes).

#include "LapAnalysisModel.h"

#include "LapFinder.h"
#include "LogExportSnapshot.h"
#include "SessionsModel.h"
#include "oKiro.h"

#include <QFileInfo>

namespace {

const QString TextPickSessionLap = QStringLiteral("Круг другого заезда…");
const QString TextLogMissing = QStringLiteral("Лог заезда «%1» не найден в папке данных");
const QString TextLapMissing = QStringLiteral("Круг %1 заезда «%2» нельзя показать");

// Null when there is no kernel or when its sessions object is not a SessionsModel, so callers test
// the result before asking the library anything.
SessionsModel *libraryOf(oKiro *kernel)
{
    return kernel ? qobject_cast<SessionsModel *>(kernel->sessions()) : nullptr;
}

// Lap indexes count from 0 and the text from 1, so index 4 reads "Круг 5"; a fraction of a
// millisecond is cut off.
QString lapEntryName(int lapIndex, double lapMs)
{
    return QStringLiteral("Круг %1  %2").arg(lapIndex + 1).arg(GPS::lapTimeText(int64_t(lapMs)));
}

} // namespace

// The two entries go in together, and only when the library knows a best lap for this log. Names
// and choices are parallel lists, so each append to one needs its partner in the other. The best
// lap's `found` is not filled here: loadOtherLap does that once the lap is chosen.
void LapAnalysisModel::offerSessionLaps()
{
    SessionsModel *library = libraryOf(m_kernel);
    if (!library || m_logName.isEmpty())
        return;
    const QVariantMap best = library->trackBestOf(m_logName);
    if (best.isEmpty())
        return;
    m_trackBest.logFile = best.value(QStringLiteral("logFile")).toString();
    // The library counts laps from 1. A missing number converts to 0 and so becomes -1, which
    // loadOtherLap refuses.
    m_trackBest.lapIndex = best.value(QStringLiteral("lapNumber")).toInt() - 1;
    m_trackBest.lapMs = best.value(QStringLiteral("lapMs")).toDouble();
    m_comparisonNames.append(TrackBestName + QStringLiteral("  ") + GPS::lapTimeText(int64_t(m_trackBest.lapMs)));
    m_comparisonChoices.append(TrackBestLap);
    m_comparisonNames.append(TextPickSessionLap);
    m_comparisonChoices.append(PickSessionLap);
}

// Null for an index of any other kind, and also for a lap whose log has not been read yet.
const LapAnalysisModel::OtherLap *LapAnalysisModel::otherLap(int index) const
{
    const OtherLap *other = index == TrackBestLap ? &m_trackBest : index == SessionLap ? &m_sessionLap : nullptr;
    return other && other->found ? other : nullptr;
}

// The search and channels are gathered in locals and stored in `other` only after the lap has
// passed its check, so a failure leaves `other` unread and a later call tries again.
bool LapAnalysisModel::loadOtherLap(OtherLap &other, QString *problem)
{
    if (other.found)
        return true;
    std::shared_ptr<const FoundLaps> found;
    std::vector<LapChannel> channels;
    // Sharing the page's own search avoids a second read and keeps the pointers equal;
    // comparisonLogName and comparisonChannelReader tell this log from another by that equality.
    if (other.logFile == m_logName && m_found) {
        // A lap of this very log.
        found = m_found;
        channels = m_channels;
    } else {
        SessionsModel *library = libraryOf(m_kernel);
        const QString path = library ? library->logPathOf(other.logFile) : QString();
        if (path.isEmpty()) {
            *problem = TextLogMissing.arg(other.logFile);
            return false;
        }
        QByteArray bytes;
        OlogData log;
        if (!olog::readOlogFile(path, bytes, log, problem))
            return false;
        // Its laps as the laps page finds them, with the same start line.
        GPS timer;
        LapFinder finder(timer, {});
        auto search = std::make_shared<FoundLaps>();
        // The kernel cannot be null here: a path was found, so libraryOf had a kernel to ask.
        finder.find(log, logSnapshot::dashStartPoint(m_kernel->dashImage()), &search->tracks);
        search->log = log;
        channels = channelsOf(search->log);
        found = std::move(search);
    }
    // The bounds are tested first because problem() and at() are then called with this index.
    if (other.lapIndex < 0 || other.lapIndex >= found->tracks.size()
        || found->problem(other.lapIndex) != lapanalysis::Problem::None) {
        *problem = TextLapMissing.arg(other.lapIndex + 1).arg(other.logFile);
        return false;
    }
    // The time found in the log replaces the one the library gave, or the 0 of a lap the user
    // picked.
    other.lapMs = double(found->tracks.at(other.lapIndex).lapMsecs);
    other.found = std::move(found);
    other.channels = std::move(channels);
    return true;
}

bool LapAnalysisModel::compareWithSessionLap(const QString &logFile, int lapNumber)
{
    if (!ready() || !m_comparisonChoices.contains(PickSessionLap))
        return false;
    OtherLap other;
    // Only the file name is kept, since loadOtherLap compares it with m_logName and hands it to
    // the library to get the path.
    other.logFile = QFileInfo(logFile).fileName();
    other.lapIndex = lapNumber - 1;
    QString problem;
    if (!loadOtherLap(other, &problem)) {
        // The comparison is the same as before; the signal makes the page's bindings read
        // comparisonIndex again.
        Q_EMIT comparisonChanged();
        Q_EMIT comparisonFailed(problem);
        return false;
    }
    // m_sessionLap is set first because the entry's name is made from it, and the signals wait
    // until the lists and the comparison agree.
    m_sessionLap = std::move(other);
    setSessionLapChoice();
    applyComparison(SessionLap);
    Q_EMIT choicesChanged();
    Q_EMIT comparisonChanged();
    Q_EMIT channelChanged();
    Q_EMIT cursorChanged();
    return true;
}

// The chooser holds one picked lap at most: a second pick renames the entry. PickSessionLap must
// already be in the list, which compareWithSessionLap checks.
void LapAnalysisModel::setSessionLapChoice()
{
    const QString name = m_sessionLap.logFile + QStringLiteral(": ") + lapEntryName(m_sessionLap.lapIndex, m_sessionLap.lapMs);
    const int at = int(m_comparisonChoices.indexOf(SessionLap));
    if (at >= 0) {
        m_comparisonNames[at] = name;
        return;
    }
    // Just above the entry that picks another.
    const int pick = int(m_comparisonChoices.indexOf(PickSessionLap));
    // Both inserts use the same position: choices -2, 0, -3, -5 give pick = 3 and become -2, 0,
    // -3, -4, -5.
    m_comparisonNames.insert(pick, name);
    m_comparisonChoices.insert(pick, SessionLap);
}

QString LapAnalysisModel::comparisonLogName() const
{
    const OtherLap *other = otherLap(m_comparisonIndex);
    return other && other->found != m_found ? other->logFile : QString();
}

// A lap of this log uses the page's own reader; no comparison and the reference lap find no
// OtherLap and get an empty reader.
std::function<double(int64_t)> LapAnalysisModel::comparisonChannelReader() const
{
    if (m_channelIndex < 0)
        return {};
    if (m_comparisonIndex >= 0)
        return channelReader();
    const OtherLap *other = otherLap(m_comparisonIndex);
    if (!other)
        return {};
    if (other->found == m_found)
        return channelReader();
    // Another log: the same channel, as both logs name it.
    const LapChannel &mine = m_channels[size_t(m_channelIndex)];
    // Positions in the channel list may differ between logs, so the match is made on the channel's
    // description and its id in the log, not on its index.
    const uint8_t id = m_found->log.channelIds.at(mine.channelIndex);
    for (const LapChannel &c : other->channels) {
        if (c.kind == mine.kind && c.item == mine.item && c.name == mine.name && c.unit == mine.unit
            && other->found->log.channelIds.at(c.channelIndex) == id) {
            // The reader holds its own share of the search, so the log stays alive even if another
            // session lap replaces m_sessionLap.
            return [found = other->found, c](int64_t record) { return lapchannels::value(found->log, c, record); };
        }
    }
    return {};
}
