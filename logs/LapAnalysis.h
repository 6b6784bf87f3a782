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
// increasing: a point that would break that order is left out (a point at
// the distance of the one before adds nothing), and so is the first point
// of a lap, which the lap timer times by a rule of its own (right only at
// ten fixes a second).
//
// The distance is the one the receiver measures well: each step between
// two fixes at the speed the later fix reports (the receiver's speed over
// the step that led to it), a gap in the fixes at the mean of the speeds
// on either side. The steps between the positions themselves would add
// the noise of every fix: a few per cent at 50 fixes a second, more where
// the car is slow. The start lies before the first point, and the finish
// beyond the last, by that point's speed over the time between them; their
// positions are carried on along the path's direction there.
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
// A lap broken off as far as it was driven: its last point is the last
// fix, `lapMsecs` that fix's time. Empty when it has fewer than two fixes
// with a position or none with a speed; a lap with a time is lapOf's.
Lap drivenLapOf(const LapTrack &track);

// `lap` placed on `base`'s distance: each point of `lap` at the distance of
// the nearest point of `base`'s path (both laps' positions averaged over a
// few tenths of a second first), the search going on along the path from
// the point before (within the stretch `lap` can have driven since), so
// that a metre is the same point of the track on both laps whatever line
// each took through it. Places out of order are pooled into their mean,
// one point for them all, so that the distances only grow. The start and
// the finish are `base`'s, at `lap`'s times: at the finish the difference
// is that of the lap times. Across a gap in `lap`'s fixes its distance is
// `base`'s path; across one in `base`'s, the nearest point of `base`'s
// straight line across the gap. Empty when either lap is.
Lap placeOn(const Lap &lap, const Lap &base);

// The distance where the lap was at `ms` (from its start), interpolated.
double distanceAtTime(const Lap &lap, double ms);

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

// A sector boundary: a point of the track and the direction of travel
// there (east and north parts of a unit vector). A lap passes it where it
// crosses the line through the point across that direction.
struct Boundary
{
    double lat = 0;
    double lon = 0;
    double east = 0;
    double north = 1;
    double metres = 0; // on the lap it was taken on
};

// The inner boundaries of `count` sectors, at equal shares of the lap's
// distance (count - 1 of them). Empty for an empty lap.
std::vector<Boundary> boundariesOf(const Lap &lap, int count);

// The times (ms from the lap's start) at which the lap passes each
// boundary, in order: the first crossing of its line, after the pass of
// the boundary before, within reach of the point. A boundary the lap does
// not cross there is passed at its nearest fix after the one before.
//
// With `takenOn`, the lap the boundaries were taken on, each pass is read
// over the stretch of the track around it rather than at one crossing:
// the lap's points there placed on that lap's path, a curve through their
// places over their own distances, and the pass where it meets the
// boundary. A receiver's error drifts for seconds, the same way for all
// fixes of a stretch: one crossing takes it whole (a metre and a half is a
// tenth of a second in a slow curve), a curve through a stretch's points
// but a part of it.
std::vector<double> passTimes(const Lap &lap, const std::vector<Boundary> &boundaries,
                              const Lap *takenOn = nullptr);

// The lap's sector times between its passes of the boundaries, in whole
// ms. The times at the cuts are rounded, not the sectors, so that the
// sectors add up to the lap's time. Empty for an empty lap.
std::vector<double> sectorTimes(const Lap &lap, const std::vector<Boundary> &boundaries,
                                const Lap *takenOn = nullptr);
// The lap cut into `count` sectors of equal distance of its own
// (sectorTimes(lap, boundariesOf(lap, count))).
std::vector<double> sectorTimes(const Lap &lap, int count);

// The best of each sector among several laps' sector times (all of one
// count), and the index of the lap that holds it (the first on a tie).
struct SectorBests
{
    std::vector<double> times;
    std::vector<int> laps;
    double idealLap = 0; // the sum of the bests
};
SectorBests sectorBests(const std::vector<std::vector<double>> &lapsSectors);

// How fast the lap wins or loses time on `other` (placed on its distance)
// at each of its points: the difference's change over the stretch of
// `window` metres around the point, in seconds per 100 m (more than 0
// where it loses). NaN where either lap's fixes have a gap.
std::vector<double> deltaRates(const Lap &lap, const Lap &other, double window);
// A round scale for such rates (1, 2 or 5 times a power of ten, at least
// 0.01 s per 100 m) that most of them lie within.
double deltaRateScale(const std::vector<double> &rates);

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
// steps of 1, 2 or 5 times a power of ten, but with `count` of 3 or more
// never fewer than three values (a step of 2.5 times a power of ten where
// that keeps them fewer); none for an empty range.
std::vector<double> axisTicks(double least, double greatest, int count);

} // namespace lapanalysis
