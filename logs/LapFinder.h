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
#include <map>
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

    // What a look at the laps of the search reads of them, each part worked
    // out when first asked for and kept with the rest (by the user
    // interface's thread alone). A look at a lap needs that lap and the one
    // it is compared with whole, and of every lap only whether it can be
    // drawn and its sectors.

    // Whether track `index` makes a lap that can be drawn
    // (lapanalysis::problemOf).
    lapanalysis::Problem problem(int index) const;
    // Track `index` as a lap's analysis reads it (lapanalysis::lapOf).
    const lapanalysis::Lap &analysedLap(int index) const;
    // Every track so, one per track.
    const std::vector<lapanalysis::Lap> &analysedLaps() const;
    // The lap with the shortest time that can be drawn; -1 for none.
    int bestLap() const;
    // The inner boundaries of `count` sectors: points of the track, at
    // equal shares of the best lap's distance.
    std::vector<lapanalysis::Boundary> boundaries(int count) const;
    // Every track's sector times for `count` sectors, between its passes of
    // those boundaries (read over the stretch around each, on the best
    // lap's path), one list per track (empty for a lap that cannot be
    // drawn).
    const std::vector<std::vector<double>> &sectorTimes(int count) const;
    // Whether those of `count` sectors are worked out already.
    bool hasSectorTimes(int count) const { return m_sectorTimes.count(count) > 0; }

private:
    mutable std::vector<lapanalysis::Problem> m_problems;
    mutable std::vector<lapanalysis::Lap> m_analysed;
    mutable std::vector<uint8_t> m_analysedDone;
    mutable std::map<int, std::vector<std::vector<double>>> m_sectorTimes;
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
