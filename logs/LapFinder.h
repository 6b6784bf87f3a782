#pragma once

// The lap search over one device log: sets the lap timer up with the log's
// start line (or the dash settings' one when the log has none), feeds it the
// log's GPS records in order and describes the log and its laps in one map
// for the laps dialog. The caller reads the file (and tells the user of a
// reader failure); this component never sees the kernel.

#include "GpsLapTimer.h"
#include "LapAnalysis.h"
#include "OlogReader.h"

#include <QString>
#include <QVariantMap>

#include <functional>
#include <vector>


// A start point as the dash settings hold it.
struct StartPoint
{
    float lat = 0;
    float lon = 0;
    float course = 0;
};

// What one lap search read and found, kept for a look at its laps: the log
// as read (its data shared, not copied) and the track of every lap of its
// list, in order.
struct FoundLaps
{
    OlogData log;
    QList<LapTrack> tracks;

    // The tracks as a lap's analysis reads them (lapanalysis::lapOf), one
    // per track, worked out when first asked for and kept with the rest:
    // every look at a lap of the search needs them all (its sectors are
    // compared with the log's).
    const std::vector<lapanalysis::Lap> &analysedLaps() const;

private:
    mutable std::vector<lapanalysis::Lap> m_analysed;
    mutable bool m_analysedReady = false;
};

class LapFinder
{
public:
    using Progress = std::function<void(int percent)>;

    // `gps` is the lap timer to drive; it keeps the log's line, laps and
    // best lap afterwards. `progress` may be empty.
    LapFinder(GPS &gps, Progress progress);

    // The result for a log the reader could not read.
    static QVariantMap fileErrorResult();

    // With `tracks`, it also receives the track of every lap of the list,
    // in the same order (LapTrack: empty for a broken lap), as the lap timer
    // kept them while timing the laps.
    QVariantMap find(const OlogData &log, const StartPoint &dashStartPoint, QList<LapTrack> *tracks = nullptr);

    // Geodesic distance in metres, as the lap timer measures it.
    static double gpsDistance(double lat1, double lon1, double lat2, double lon2);

    static QString textCannotOpen();      // the reader failed
    static QString textNoGpsData();       // the log has no GPS channel
    static QString textNoLaps();          // no lap was found
    static QString textBadStartPoint();   // neither the log nor the settings hold a start line
    static QString textLineNotBuilt();    // the lap timer could not build the line

private:
    void report(int percent) const;

    GPS &m_gps;
    Progress m_progress;
};
