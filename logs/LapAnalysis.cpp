#include "LapAnalysis.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace lapanalysis {

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double KmhPerMetrePerMs = 3600.0; // km/h over m/ms
constexpr double TenthsPerKmh = 10.0;

qsizetype pointCount(const LapTrack &t)
{
    return std::min({t.distances.size(), t.times.size(), t.lats.size(), t.lons.size(), t.speeds.size()});
}

bool hasPosition(const LapTrack &t, qsizetype i)
{
    return std::isfinite(t.distances.at(i)) && std::isfinite(t.lats.at(i)) && std::isfinite(t.lons.at(i));
}

// The segment of `lap` that `metres` lies in: the index of its first point,
// or -1 before the lap and the last index at or past its end.
int segmentAt(const Lap &lap, double metres)
{
    const auto upper = std::upper_bound(lap.distance.begin(), lap.distance.end(), metres);
    return int(upper - lap.distance.begin()) - 1;
}

double interpolate(const Lap &lap, const std::vector<double> &values, double metres)
{
    const int n = lap.size();
    if (n == 0)
        return NaN;
    const int i = segmentAt(lap, metres);
    if (i < 0)
        return values.front();
    if (i >= n - 1)
        return values.back();
    // At a point itself its own value, exactly: a lap compared with its
    // copy differs by nothing there.
    if (lap.distance[size_t(i)] == metres)
        return values[size_t(i)];
    const double share = (metres - lap.distance[size_t(i)]) / (lap.distance[size_t(i + 1)] - lap.distance[size_t(i)]);
    return values[size_t(i)] + share * (values[size_t(i + 1)] - values[size_t(i)]);
}

void appendBreak(Series &s, double x)
{
    s.x.push_back(x);
    s.y.push_back(NaN);
}

// The usual step between the lap's fixes: the median of its steps.
double usualStep(const std::vector<double> &time, size_t first, size_t last)
{
    std::vector<double> steps;
    for (size_t i = first; i < last; ++i)
        steps.push_back(time[i + 1] - time[i]);
    if (steps.empty())
        return 0;
    std::nth_element(steps.begin(), steps.begin() + long(steps.size() / 2), steps.end());
    return steps[steps.size() / 2];
}

// Where a drawable track's lap runs: its first and last fixes with a
// position, and its length (the finish lies beyond the last fix by that
// fix's speed over the time left to the lap's time).
struct Course
{
    qsizetype first = 0;
    qsizetype last = 0;
    double lastSpeed = 0;
    double length = 0;
};

Course courseOf(const LapTrack &track)
{
    Course c;
    c.last = pointCount(track) - 1;
    while (!hasPosition(track, c.last))
        --c.last;
    while (!hasPosition(track, c.first))
        ++c.first;
    c.lastSpeed = std::max(0.0, track.speeds.at(c.last) / TenthsPerKmh);
    const double lapMsecs = double(track.lapMsecs);
    c.length = track.distances.at(c.last)
            + c.lastSpeed / KmhPerMetrePerMs * std::max(0.0, lapMsecs - double(track.times.at(c.last)));
    return c;
}

// The fixes between the start and the finish that the lap keeps, from the
// finish back to the start: a fix stays only before the one after it, in
// distance and in time. `kept(i, metres, ms)` is called for each.
template <typename Kept>
void walkBack(const LapTrack &track, const Course &c, Kept &&kept)
{
    double nextDistance = c.length;
    double nextTime = double(track.lapMsecs);
    for (qsizetype i = c.last; i >= c.first; --i) {
        const double d = track.distances.at(i);
        const double t = double(track.times.at(i));
        if (hasPosition(track, i) && d < nextDistance && t < nextTime && d > 0 && t > 0) {
            kept(i, d, t);
            nextDistance = d;
            nextTime = t;
        }
    }
}

// The sectors of the lap times at its cuts (`at`: the start's, each cut's,
// the finish's), rounded as sectorTimes rounds them.
std::vector<double> sectorsBetween(const std::vector<double> &at)
{
    std::vector<double> sectors;
    for (size_t k = 1; k < at.size(); ++k)
        sectors.push_back(at[k] - at[k - 1]);
    return sectors;
}

} // namespace

Problem problemOf(const LapTrack &track)
{
    if (track.lapMsecs == 0)
        return Problem::Broken;
    const qsizetype n = pointCount(track);
    int placed = 0;
    bool moving = false;
    for (qsizetype i = 0; i < n; ++i) {
        if (!hasPosition(track, i))
            continue;
        ++placed;
        moving = moving || track.speeds.at(i) > 0;
        if (placed >= 2 && moving)
            return Problem::None;
    }
    if (placed < 2)
        return Problem::TooFewFixes;
    return moving ? Problem::None : Problem::NoSpeed;
}

LapTrack trackOfRecord(const reflap::Record &record)
{
    LapTrack track;
    track.distances = record.distances;
    track.times = record.times;
    track.lats = record.lats;
    track.lons = record.lons;
    track.speeds = record.speeds;
    track.lapMsecs = record.header.lapTimeMsecs;
    return track;
}

Lap lapOf(const LapTrack &track)
{
    Lap lap;
    if (problemOf(track) != Problem::None)
        return lap;

    const qsizetype n = pointCount(track);
    const Course course = courseOf(track);
    const qsizetype first = course.first;
    const qsizetype last = course.last;
    const double lastSpeed = course.lastSpeed;
    const double length = course.length;
    const double lapMsecs = double(track.lapMsecs);
    std::vector<uint8_t> keep(size_t(n), 0);
    size_t kept = 2; // the start and the finish with them
    walkBack(track, course, [&keep, &kept](qsizetype i, double, double) {
        keep[size_t(i)] = 1;
        ++kept;
    });

    lap.distance.reserve(kept);
    lap.time.reserve(kept);
    lap.speed.reserve(kept);
    lap.lat.reserve(kept);
    lap.lon.reserve(kept);
    lap.record.reserve(kept);
    const auto add = [&lap](double d, double t, double v, double lat, double lon, int64_t record) {
        lap.distance.push_back(d);
        lap.time.push_back(t);
        lap.speed.push_back(v);
        lap.lat.push_back(lat);
        lap.lon.push_back(lon);
        lap.record.push_back(record);
    };
    add(0, 0, std::max(0.0, track.speeds.at(first) / TenthsPerKmh), track.lats.at(first), track.lons.at(first), -1);
    const bool hasRecords = track.records.size() >= n;
    for (qsizetype i = first; i <= last; ++i) {
        if (keep[size_t(i)]) {
            add(track.distances.at(i), double(track.times.at(i)), std::max(0.0, track.speeds.at(i) / TenthsPerKmh),
                track.lats.at(i), track.lons.at(i), hasRecords ? int64_t(track.records.at(i)) : -1);
        }
    }
    add(length, lapMsecs, lastSpeed, track.lats.at(last), track.lons.at(last), -1);
    lap.length = length;
    lap.lapMsecs = lapMsecs;

    // The usual step is read between the fixes themselves; the start and
    // the finish lie within a step of their neighbours.
    const size_t count = lap.distance.size();
    const double step = count > 3 ? usualStep(lap.time, 1, count - 2) : 0;
    lap.gapAfter.assign(count, 0);
    if (step > 0) {
        for (size_t i = 0; i + 1 < count; ++i)
            lap.gapAfter[i] = lap.time[i + 1] - lap.time[i] > GapFactor * step ? 1 : 0;
    }
    return lap;
}

double timeAt(const Lap &lap, double metres)
{
    return interpolate(lap, lap.time, metres);
}

double speedAt(const Lap &lap, double metres)
{
    return interpolate(lap, lap.speed, metres);
}

void positionAt(const Lap &lap, double metres, double *lat, double *lon)
{
    *lat = interpolate(lap, lap.lat, metres);
    *lon = interpolate(lap, lap.lon, metres);
}

bool isUnknownAt(const Lap &lap, double metres)
{
    if (lap.isEmpty() || !(metres >= 0) || !(metres <= lap.length))
        return true;
    const int i = segmentAt(lap, metres);
    if (i >= lap.size() - 1 || lap.distance[size_t(i)] == metres)
        return false;
    return lap.gapAfter[size_t(i)] != 0;
}

Series speedSeries(const Lap &lap)
{
    Series s;
    for (int i = 0; i < lap.size(); ++i) {
        s.x.push_back(lap.distance[size_t(i)]);
        s.y.push_back(lap.speed[size_t(i)]);
        if (i + 1 < lap.size() && lap.gapAfter[size_t(i)])
            appendBreak(s, (lap.distance[size_t(i)] + lap.distance[size_t(i + 1)]) / 2);
    }
    return s;
}

Series deltaSeries(const Lap &lap, const Lap &other)
{
    Series s;
    if (lap.isEmpty() || other.isEmpty())
        return s;
    s.x.reserve(size_t(lap.size()) + 8);
    s.y.reserve(size_t(lap.size()) + 8);
    // Both laps walked once, in order of distance: `k` is the segment of the
    // other lap that holds this lap's point (its gaps each break the line,
    // even where no point of this lap falls inside one).
    int k = 0;
    for (int i = 0; i < lap.size(); ++i) {
        const double x = lap.distance[size_t(i)];
        while (k + 1 < other.size() && other.distance[size_t(k + 1)] <= x) {
            // (A point of this lap past the gap's middle broke the line
            // already, being unknown, and the line's distances keep their
            // order.)
            const double middle = (other.distance[size_t(k)] + other.distance[size_t(k + 1)]) / 2;
            if (other.gapAfter[size_t(k)] && (s.x.empty() || s.x.back() <= middle))
                appendBreak(s, middle);
            ++k;
        }
        double y = NaN;
        if (x <= other.length) {
            if (other.distance[size_t(k)] == x) {
                y = (lap.time[size_t(i)] - other.time[size_t(k)]) / 1000.0;
            } else if (k + 1 < other.size() && !other.gapAfter[size_t(k)]) {
                const double share = (x - other.distance[size_t(k)])
                        / (other.distance[size_t(k + 1)] - other.distance[size_t(k)]);
                const double t = other.time[size_t(k)] + share * (other.time[size_t(k + 1)] - other.time[size_t(k)]);
                y = (lap.time[size_t(i)] - t) / 1000.0;
            }
        }
        s.x.push_back(x);
        s.y.push_back(y);
        if (i + 1 < lap.size() && lap.gapAfter[size_t(i)])
            appendBreak(s, (x + lap.distance[size_t(i + 1)]) / 2);
    }
    return s;
}

double deltaAt(const Lap &lap, const Lap &other, double metres)
{
    if (isUnknownAt(lap, metres) || isUnknownAt(other, metres))
        return NaN;
    return (timeAt(lap, metres) - timeAt(other, metres)) / 1000.0;
}

Series channelSeries(const Lap &lap, const std::function<double(int64_t)> &value)
{
    Series s;
    bool broken = false;
    for (int k = 0; k + 1 < lap.size(); ++k) {
        const int64_t from = lap.record[size_t(k)];
        const int64_t to = lap.record[size_t(k + 1)];
        if (from < 0 || to <= from)
            continue;
        const double d0 = lap.distance[size_t(k)];
        const double d1 = lap.distance[size_t(k + 1)];
        if (lap.gapAfter[size_t(k)]) {
            if (!broken)
                appendBreak(s, (d0 + d1) / 2);
            broken = true;
            continue;
        }
        broken = false;
        for (int64_t r = from; r < to; ++r) {
            const double v = value(r);
            s.x.push_back(d0 + double(r - from) / double(to - from) * (d1 - d0));
            s.y.push_back(std::isfinite(v) ? v : NaN);
        }
    }
    // The last fix's own record closes the line.
    for (int k = lap.size() - 1; k >= 0; --k) {
        if (lap.record[size_t(k)] >= 0) {
            const double v = value(lap.record[size_t(k)]);
            s.x.push_back(lap.distance[size_t(k)]);
            s.y.push_back(std::isfinite(v) ? v : NaN);
            break;
        }
    }
    return s;
}

double channelAt(const Lap &lap, double metres, const std::function<double(int64_t)> &value)
{
    if (isUnknownAt(lap, metres))
        return NaN;
    // The fixes that carry records: before the first, its record; after
    // the last, the last's.
    int firstFix = -1, lastFix = -1;
    for (int k = 0; k < lap.size(); ++k) {
        if (lap.record[size_t(k)] >= 0) {
            if (firstFix < 0)
                firstFix = k;
            lastFix = k;
        }
    }
    if (firstFix < 0)
        return NaN;
    int64_t record = -1;
    if (metres <= lap.distance[size_t(firstFix)]) {
        record = lap.record[size_t(firstFix)];
    } else if (metres >= lap.distance[size_t(lastFix)]) {
        record = lap.record[size_t(lastFix)];
    } else {
        const int k = segmentAt(lap, metres);
        const int64_t from = lap.record[size_t(k)];
        const int64_t to = lap.record[size_t(k + 1)];
        if (from < 0 || to < from)
            return NaN;
        const double share = (metres - lap.distance[size_t(k)]) / (lap.distance[size_t(k + 1)] - lap.distance[size_t(k)]);
        record = from + int64_t(std::lround(share * double(to - from)));
    }
    const double v = value(record);
    return std::isfinite(v) ? v : NaN;
}

std::vector<double> sectorTimes(const Lap &lap, int count)
{
    if (lap.isEmpty() || count < 1)
        return {};
    std::vector<double> at{std::round(lap.time.front())};
    for (int k = 1; k < count; ++k)
        at.push_back(std::round(timeAt(lap, lap.length * k / count)));
    at.push_back(std::round(lap.lapMsecs));
    return sectorsBetween(at);
}

std::vector<double> sectorTimes(const LapTrack &track, int count)
{
    if (count < 1 || problemOf(track) != Problem::None)
        return {};
    // The times at the cuts as timeAt finds them on the lap (between the
    // last point at or before the cut and the next), the last cut first,
    // as the walk back from the finish passes them.
    const Course course = courseOf(track);
    const double lapMsecs = double(track.lapMsecs);
    const auto cut = [&course, count](int k) { return course.length * k / count; };
    const auto between = [](double metres, double d0, double t0, double d1, double t1) {
        if (d0 == metres)
            return t0;
        const double share = (metres - d0) / (d1 - d0);
        return t0 + share * (t1 - t0);
    };
    std::vector<double> at(size_t(count) + 1);
    at[0] = 0; // the start
    at[size_t(count)] = std::round(lapMsecs);
    int k = count - 1;
    for (; k >= 1 && !(cut(k) < course.length); --k)
        at[size_t(k)] = std::round(lapMsecs);
    double nextDistance = course.length;
    double nextTime = lapMsecs;
    walkBack(track, course, [&](qsizetype, double d, double t) {
        for (; k >= 1 && cut(k) >= d; --k)
            at[size_t(k)] = std::round(between(cut(k), d, t, nextDistance, nextTime));
        nextDistance = d;
        nextTime = t;
    });
    for (; k >= 1; --k)
        at[size_t(k)] = cut(k) >= 0 ? std::round(between(cut(k), 0, 0, nextDistance, nextTime)) : 0;
    return sectorsBetween(at);
}

SectorBests sectorBests(const std::vector<std::vector<double>> &lapsSectors)
{
    SectorBests bests;
    for (size_t lap = 0; lap < lapsSectors.size(); ++lap) {
        const std::vector<double> &sectors = lapsSectors[lap];
        if (sectors.empty())
            continue;
        if (bests.times.empty()) {
            bests.times = sectors;
            bests.laps.assign(sectors.size(), int(lap));
            continue;
        }
        for (size_t i = 0; i < std::min(sectors.size(), bests.times.size()); ++i) {
            if (sectors[i] < bests.times[i]) {
                bests.times[i] = sectors[i];
                bests.laps[i] = int(lap);
            }
        }
    }
    for (const double t : bests.times)
        bests.idealLap += t;
    return bests;
}

std::vector<PlotPoint> reduceToColumns(const Series &series, double from, double to, int width)
{
    std::vector<PlotPoint> out;
    const size_t n = std::min(series.x.size(), series.y.size());
    if (!(to > from) || width <= 0 || n == 0 || !std::isfinite(from) || !std::isfinite(to))
        return out;
    const double scale = width / (to - from);

    // One point before the window and one after it.
    const auto begin = std::lower_bound(series.x.begin(), series.x.begin() + long(n), from);
    const auto end = std::upper_bound(begin, series.x.begin() + long(n), to);
    const size_t first = size_t(std::max<long>(0, long(begin - series.x.begin()) - 1));
    const size_t last = std::min(n - 1, size_t(end - series.x.begin()));

    struct Group
    {
        long column = 0;
        size_t lowAt = 0, highAt = 0;
        bool open = false;
    } group;
    bool runStarts = true;
    auto put = [&](size_t i) {
        out.push_back({(series.x[i] - from) * scale, series.y[i], runStarts});
        runStarts = false;
    };
    auto flush = [&]() {
        if (!group.open)
            return;
        const size_t a = std::min(group.lowAt, group.highAt);
        const size_t b = std::max(group.lowAt, group.highAt);
        put(a);
        if (b != a)
            put(b);
        group.open = false;
    };

    for (size_t i = first; i <= last; ++i) {
        const double x = series.x[i];
        const double y = series.y[i];
        if (!std::isfinite(x) || !std::isfinite(y)) {
            flush();
            runStarts = true;
            continue;
        }
        long column;
        if (x < from)
            column = -1;
        else if (x > to)
            column = width;
        else
            column = std::min<long>(width - 1, long(std::floor((x - from) * scale)));
        if (!group.open || column != group.column) {
            flush();
            group = {column, i, i, true};
            continue;
        }
        if (y < series.y[group.lowAt])
            group.lowAt = i;
        if (y > series.y[group.highAt])
            group.highAt = i;
    }
    flush();
    return out;
}

bool valueRange(const std::vector<PlotPoint> &points, int width, double *least, double *greatest)
{
    for (const bool insideOnly : {true, false}) {
        bool any = false;
        for (const PlotPoint &p : points) {
            if (insideOnly && !(p.x >= 0 && p.x <= width))
                continue;
            if (!any || p.y < *least)
                *least = p.y;
            if (!any || p.y > *greatest)
                *greatest = p.y;
            any = true;
        }
        if (any)
            return true;
    }
    return false;
}

std::vector<double> axisTicks(double least, double greatest, int count)
{
    std::vector<double> ticks;
    if (!std::isfinite(least) || !std::isfinite(greatest) || !(greatest > least) || count < 1)
        return ticks;
    const double raw = (greatest - least) / count;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    double step = power;
    for (const double factor : {1.0, 2.0, 5.0, 10.0}) {
        step = factor * power;
        if (step >= raw)
            break;
    }
    const double start = std::ceil(least / step) * step;
    for (double t = start; t <= greatest + step * 1e-9; t += step)
        ticks.push_back(std::abs(t) < step * 1e-9 ? 0.0 : t);
    return ticks;
}

} // namespace lapanalysis
