#pragma once

// The arithmetic behind the picture of a lap: a lap's track as the lap timer
// kept it (LapTrack, or the stored reference lap, which is a copy of one)
// turned into points along the distance, the time at a distance, the time
// won or lost against another lap, sectors and the ideal lap, a log
// channel placed on the distance, and the reduction of a series to what a
// plot of a given width can show. Plain functions over plain arrays: the
// page only binds and draws what comes out.
//
// Distances are metres from the start line, times milliseconds from the
// lap's start, speeds km/h. Inside a series NaN marks where nothing is
// known (a gap in the GPS fixes, a distance the other lap does not reach):
// the line breaks there. Nothing that leaves the reduction, the read-outs
// or the sectors is NaN or infinite.

#include "GpsLapTimer.h"
#include "RefLapAndStartLine.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace lapanalysis {

// A step between two fixes longer than this many times the lap's usual
// step is a gap in the fixes: the receiver lost them.
constexpr double GapFactor = 3.0;

// Why a lap cannot be drawn.
enum class Problem {
    None,
    Broken,       // broken off: no finish, no time
    TooFewFixes,  // fewer than two fixes with a position
    NoSpeed,      // no fix tells a speed
};

Problem problemOf(const LapTrack &track);

// The stored reference lap as a track (its points carry no records).
LapTrack trackOfRecord(const reflap::Record &record);

// A lap along its distance. The first point is the start line (0 m, 0 ms)
// and the last the finish line (`length`, `lapMsecs`); between them the
// lap timer's points in order, with distances and times both strictly
// increasing: a point that would break that order is left out (the first
// point of a lap is timed by the lap timer's own rule and may lie after
// the next one; a point at the distance of the one before adds nothing).
// The finish lies beyond the last point by that point's speed over the
// time left to the lap's time.
struct Lap
{
    std::vector<double> distance;
    std::vector<double> time;
    std::vector<double> speed;
    std::vector<double> lat;
    std::vector<double> lon;
    std::vector<int64_t> record; // -1 for the start and finish lines
    std::vector<uint8_t> gapAfter; // no fix between point i and i + 1 for too long
    double length = 0;
    double lapMsecs = 0;

    int size() const { return int(distance.size()); }
    bool isEmpty() const { return distance.size() < 2; }
};

// Empty when problemOf(track) is not Problem::None.
Lap lapOf(const LapTrack &track);

// The lap's time at `metres`, interpolated between its points; the start's
// and the finish's times outside the lap.
double timeAt(const Lap &lap, double metres);
// The lap's speed at `metres`, interpolated likewise.
double speedAt(const Lap &lap, double metres);
// The position at `metres` (degrees), interpolated likewise.
void positionAt(const Lap &lap, double metres, double *lat, double *lon);
// Whether `metres` lies inside a gap of the lap's fixes, or off the lap.
bool isUnknownAt(const Lap &lap, double metres);

// A line over the distance: y[i] at x[i], x non-decreasing; NaN in y
// breaks the line.
struct Series
{
    std::vector<double> x;
    std::vector<double> y;
};

Series speedSeries(const Lap &lap);
// The lap's time minus `other`'s at each of the lap's points, in seconds;
// NaN where either lap's fixes have a gap or `other` does not reach.
Series deltaSeries(const Lap &lap, const Lap &other);
// The difference at `metres` as deltaSeries gives it; NaN as there.
double deltaAt(const Lap &lap, const Lap &other, double metres);

// A channel recorded at the log's rate, placed on the lap's distance by its
// record's place between the two fixes around it (records come at even
// times, so that is its time). `value(record)` reads a record; records in a
// gap of the fixes are left out, and the line breaks there.
Series channelSeries(const Lap &lap, const std::function<double(int64_t record)> &value);
// The channel's value at `metres`: of the record nearest that place; NaN
// where the lap has no record there.
double channelAt(const Lap &lap, double metres, const std::function<double(int64_t record)> &value);

// The lap cut into `count` parts of equal distance; each part's time in
// whole ms. The times at the cuts are rounded, not the parts, so that the
// parts add up to the lap's time. Empty for an empty lap.
std::vector<double> sectorTimes(const Lap &lap, int count);
// The same of the lap `track` makes (sectorTimes(lapOf(track), count)),
// without working out the rest of the lap.
std::vector<double> sectorTimes(const LapTrack &track, int count);

// The best of each sector among several laps' sector times (all of one
// count), and the index of the lap that holds it (the first on a tie).
struct SectorBests
{
    std::vector<double> times;
    std::vector<int> laps;
    double idealLap = 0; // the sum of the bests
};
SectorBests sectorBests(const std::vector<std::vector<double>> &lapsSectors);

// What a plot draws of a series between `from` and `to` (metres) on
// `width` pixel columns: in each column, of each unbroken run of points,
// the least and the greatest value in the order they come, at their own
// place (in pixels from the left edge, as a fraction); one point on either
// side of the window keeps the line running to the edge. A point that
// starts a run after a break has `startsRun` set.
struct PlotPoint
{
    double x = 0;
    double y = 0;
    bool startsRun = false;
};
std::vector<PlotPoint> reduceToColumns(const Series &series, double from, double to, int width);

// The least and greatest y of the points inside `width` columns (of all
// of them when none lies inside); false when there are none.
bool valueRange(const std::vector<PlotPoint> &points, int width, double *least, double *greatest);

// Round values for an axis from `least` to `greatest`: at most `count`
// steps of 1, 2 or 5 times a power of ten; none for an empty range.
std::vector<double> axisTicks(double least, double greatest, int count);

} // namespace lapanalysis
