#pragma once

// The sectors a track keeps for all its sessions: points on the track at
// equal shares of one lap's distance, and the moment a lap passes each of
// them. A lap's sector times are then the times between its own passes, so
// that the sectors of two sessions are the same stretches of road whatever
// the distance each lap's GPS summed.

#include "GpsLapTimer.h"

#include <cmath>
#include <vector>

namespace sectors {

struct Point
{
    double lat = 0;
    double lon = 0;
};

constexpr int Count = 3;
// A lap that passes no nearer than this to a boundary has no sector times.
constexpr double PassWithinMetres = 40.0;

// The `count - 1` points inside `lap` at equal shares of its distance
// (interpolated between its track points); empty when the lap has fewer than
// two points or no distance.
std::vector<Point> boundaries(const LapTrack &lap, int count = Count);

// Milliseconds from the lap's start to its pass of `point`: its nearest
// approach, on the segment between two track points that comes nearest,
// interpolated along that segment. NaN when it never comes within
// `withinMetres`, or has fewer than two points.
double passTime(const LapTrack &lap, const Point &point, double withinMetres = PassWithinMetres);

// The lap's sector times between its passes of `points` (the start and the
// finish being its own ends): `points.size() + 1` times, or empty when it
// misses a point or passes them out of order.
std::vector<double> sectorTimes(const LapTrack &lap, const std::vector<Point> &points,
                                double withinMetres = PassWithinMetres);

} // namespace sectors
