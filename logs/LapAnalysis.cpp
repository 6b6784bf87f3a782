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

// Metres per degree of latitude, and of longitude at the equator, on a
// sphere of the earth's mean radius: a local plane for distances of a few
// kilometres.
constexpr double MetresPerDegree = 6371008.8 * 3.14159265358979323846 / 180;

// A plane around a point: east and north metres of a position.
struct Plane
{
    double lat0 = 0;
    double lon0 = 0;
    double eastScale = MetresPerDegree;

    Plane(double lat, double lon)
        : lat0(lat), lon0(lon), eastScale(MetresPerDegree * std::cos(lat * 3.14159265358979323846 / 180))
    {
    }
    double east(double lon) const { return (lon - lon0) * eastScale; }
    double north(double lat) const { return (lat - lat0) * MetresPerDegree; }
};

// The fixes' positions a lap is placed on another's path by are averaged
// over this many ms on either side: a few fixes at the higher rates, so
// that their error does not decide a point's place.
constexpr double SmoothMs = 100.0;
// How far back from the place of the point before the search for a point's
// place begins, metres.
constexpr double PlaceBackMetres = 3.0;
// How far past the stretch a lap can have driven since its point before
// the search for its place on another lap's path looks, metres.
constexpr double PlaceSearchSlack = 30.0;
// The straight ahead a point's direction of travel is read over, metres.
constexpr double DirectionMetres = 10.0;
// A pass read over the stretch around it: the lap's points within this
// many metres either side, PassSpacing apart at least, each placed on the
// other lap's path within PassSearch metres of where its own distance puts
// it; fewer than PassLeastPoints tell nothing.
constexpr double PassWindow = 200.0;
constexpr double PassSpacing = 2.0;
constexpr double PassSearch = 8.0;
constexpr double PassLeastPoints = 8;
// How far from a boundary's point a lap's crossing of its line may lie,
// metres (more across a long step between two fixes).
constexpr double BoundaryReach = 25.0;

// A lap's points on a plane, each the mean of the points within SmoothMs of
// it (not across a gap in the fixes; the start and the finish as they are).
struct Path
{
    std::vector<double> x;
    std::vector<double> y;
};

Path smoothPath(const Lap &lap, const Plane &plane)
{
    const size_t n = size_t(lap.size());
    Path out;
    out.x.resize(n);
    out.y.resize(n);
    // Sums from the first point, for the means.
    std::vector<double> sumX(n + 1, 0.0), sumY(n + 1, 0.0);
    for (size_t i = 0; i < n; ++i) {
        out.x[i] = plane.east(lap.lon[i]);
        out.y[i] = plane.north(lap.lat[i]);
        sumX[i + 1] = sumX[i] + out.x[i];
        sumY[i + 1] = sumY[i] + out.y[i];
    }
    // Runs of fixes between gaps, each point the mean of as many points on
    // either side (fewer near a run's ends: a one-sided mean would move it).
    size_t runStart = 1;
    for (size_t i = 1; i + 1 < n; ++i) {
        if (i + 2 < n && !lap.gapAfter[i])
            continue;
        const size_t runEnd = i;
        const size_t points = runEnd - runStart;
        const double step = points > 0 ? (lap.time[runEnd] - lap.time[runStart]) / double(points) : 0;
        const size_t most = step > 0 ? size_t(SmoothMs / step) : 0;
        for (size_t k = runStart; k <= runEnd; ++k) {
            const size_t h = std::min({most, k - runStart, runEnd - k});
            out.x[k] = (sumX[k + h + 1] - sumX[k - h]) / double(2 * h + 1);
            out.y[k] = (sumY[k + h + 1] - sumY[k - h]) / double(2 * h + 1);
        }
        runStart = i + 1;
    }
    return out;
}

// The fixes of a track a lap keeps, in order, each with its distance: the
// fixes with a position timed after the start (and before the finish when
// `finish` is given), a fix only where it comes before the next one in
// time, and not the lap's first fix (see below).
// The distances are the speeds over the steps (see Lap).
struct Driven
{
    std::vector<qsizetype> fixes;
    std::vector<double> distance;
    double usualStep = 0;
};

Driven drivenOf(const LapTrack &track, double finish)
{
    Driven d;
    const qsizetype n = pointCount(track);
    double nextTime = finish;
    // The lap timer times the first point of a lap as if fixes came ten a
    // second: at another rate its time is off by up to most of a step (or
    // after the next point's), so the lap starts at the second.
    const qsizetype first = n > 2 ? 1 : 0;
    d.fixes.reserve(size_t(n));
    for (qsizetype i = n - 1; i >= first; --i) {
        const double t = double(track.times.at(i));
        if (hasPosition(track, i) && t > 0 && t < nextTime) {
            d.fixes.push_back(i);
            nextTime = t;
        }
    }
    std::reverse(d.fixes.begin(), d.fixes.end());
    if (d.fixes.empty())
        return d;
    std::vector<double> times;
    times.reserve(d.fixes.size() + 1);
    times.push_back(0);
    for (const qsizetype i : d.fixes)
        times.push_back(double(track.times.at(i)));
    d.usualStep = usualStep(times, 1, times.size() - 1);
    const auto speedOf = [&track](qsizetype i) { return std::max(0.0, track.speeds.at(i) / TenthsPerKmh) / 3.6; };
    double distance = 0;
    double before = speedOf(d.fixes.front());
    d.distance.reserve(d.fixes.size());
    for (size_t k = 0; k < d.fixes.size(); ++k) {
        const double v = speedOf(d.fixes[k]);
        const double seconds = (times[k + 1] - times[k]) / 1000;
        const bool gap = d.usualStep > 0 && times[k + 1] - times[k] > GapFactor * d.usualStep;
        distance += (gap ? (before + v) / 2 : v) * seconds;
        d.distance.push_back(distance);
        before = v;
    }
    return d;
}

// The position `metres` on from point `from` in the direction from point
// `back` to it (`back` may lie ahead of it: then the position lies behind).
void carryOn(const Lap &lap, int back, int from, double metres, double *lat, double *lon)
{
    *lat = lap.lat[size_t(from)];
    *lon = lap.lon[size_t(from)];
    const Plane plane(*lat, *lon);
    const double e = -plane.east(lap.lon[size_t(back)]);
    const double nth = -plane.north(lap.lat[size_t(back)]);
    const double run = std::hypot(e, nth);
    if (!(run > 0) || !std::isfinite(metres))
        return;
    *lat += nth / run * metres / MetresPerDegree;
    *lon += e / run * metres / plane.eastScale;
}

// The point `step` (1 or -1) points on from point `from`, or further in
// that direction until it lies DirectionMetres / 2 away along the lap.
int pointAhead(const Lap &lap, int from, int step)
{
    int i = from + step;
    while (i + step >= 0 && i + step < lap.size()
           && std::abs(lap.distance[size_t(i)] - lap.distance[size_t(from)]) < DirectionMetres / 2)
        i += step;
    return i;
}

// The sectors of the lap times at its cuts (`at`: the start's, each cut's,
// the finish's).
std::vector<double> sectorsBetween(const std::vector<double> &at)
{
    std::vector<double> sectors;
    for (size_t k = 1; k < at.size(); ++k)
        sectors.push_back(at[k] - at[k - 1]);
    return sectors;
}

Lap buildLap(const LapTrack &track, bool toFinish)
{
    Lap lap;
    const double finish = toFinish ? double(track.lapMsecs) : std::numeric_limits<double>::infinity();
    const Driven driven = drivenOf(track, finish);
    if (driven.fixes.size() < (toFinish ? 1u : 2u))
        return lap;

    const size_t kept = driven.fixes.size() + 2;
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
    const qsizetype first = driven.fixes.front();
    const qsizetype last = driven.fixes.back();
    const auto kmh = [&track](qsizetype i) { return std::max(0.0, track.speeds.at(i) / TenthsPerKmh); };
    add(0, 0, kmh(first), track.lats.at(first), track.lons.at(first), -1);
    const bool hasRecords = track.records.size() >= pointCount(track);
    for (size_t k = 0; k < driven.fixes.size(); ++k) {
        const qsizetype i = driven.fixes[k];
        if (!(driven.distance[k] > lap.distance.back()))
            continue; // standing: no metre further
        add(driven.distance[k], double(track.times.at(i)), kmh(i), track.lats.at(i), track.lons.at(i),
            hasRecords ? int64_t(track.records.at(i)) : -1);
    }
    if (toFinish) {
        const double lapMsecs = double(track.lapMsecs);
        const double lastTime = double(track.times.at(last));
        const double length = driven.distance.back() + kmh(last) / KmhPerMetrePerMs * (lapMsecs - lastTime);
        if (length > lap.distance.back())
            add(length, lapMsecs, kmh(last), track.lats.at(last), track.lons.at(last), -1);
        else // the last fix at the finish itself
            lap.time.back() = lapMsecs;
    } else if (lap.distance.size() < 2) {
        return {};
    }
    lap.length = lap.distance.back();
    lap.lapMsecs = lap.time.back();

    // The start carried back from the first fix, the finish on from the
    // last, along the path's direction there.
    const int n = lap.size();
    if (n >= 3) {
        carryOn(lap, pointAhead(lap, 1, 1), 1, lap.distance[1], &lap.lat[0], &lap.lon[0]);
        if (toFinish && lap.record.back() < 0 && lap.distance[size_t(n - 1)] > lap.distance[size_t(n - 2)])
            carryOn(lap, pointAhead(lap, n - 2, -1), n - 2, lap.length - lap.distance[size_t(n - 2)],
                    &lap.lat[size_t(n - 1)], &lap.lon[size_t(n - 1)]);
    }

    // The usual step is read between the fixes themselves; the start and
    // the finish lie within a step of their neighbours.
    const size_t count = lap.distance.size();
    const double step = driven.usualStep;
    lap.gapAfter.assign(count, 0);
    if (step > 0) {
        for (size_t i = 0; i + 1 < count; ++i)
            lap.gapAfter[i] = lap.time[i + 1] - lap.time[i] > GapFactor * step ? 1 : 0;
    }
    return lap;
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
    if (problemOf(track) != Problem::None)
        return {};
    return buildLap(track, true);
}

Lap drivenLapOf(const LapTrack &track)
{
    const Problem problem = problemOf(track);
    if (problem == Problem::None)
        return lapOf(track);
    LapTrack timeless = track;
    timeless.lapMsecs = 1; // for problemOf: whether it has positions and speeds
    if (problemOf(timeless) != Problem::None)
        return {};
    return buildLap(track, false);
}

Lap placeOn(const Lap &lap, const Lap &base)
{
    if (lap.isEmpty() || base.isEmpty())
        return {};
    const Plane plane(base.lat.front(), base.lon.front());
    const Path path = smoothPath(base, plane);
    const Path points = smoothPath(lap, plane);
    const int m = base.size();
    const int n = lap.size();

    // Each point of the lap at the nearest point of the base's path, the
    // search going on from the place of the point before (a little back
    // from it: a fix's error may put it behind the last).
    std::vector<double> placed(size_t(n), 0.0);
    int segment = 0;
    int lastPlaced = 0;
    for (int i = 1; i + 1 < n; ++i) {
        const double px = points.x[size_t(i)];
        const double py = points.y[size_t(i)];
        const double from = placed[size_t(i - 1)] - PlaceBackMetres;
        while (segment > 0 && base.distance[size_t(segment)] > from)
            --segment;
        const double reach = placed[size_t(lastPlaced)] + 2 * (lap.distance[size_t(i)] - lap.distance[size_t(lastPlaced)])
                + PlaceSearchSlack;
        double nearest = std::numeric_limits<double>::infinity();
        double at = placed[size_t(i - 1)];
        int atSegment = segment;
        for (int j = segment; j + 1 < m && base.distance[size_t(j)] <= reach; ++j) {
            const double d0 = base.distance[size_t(j)];
            const double d1 = base.distance[size_t(j + 1)];
            if (d1 < from)
                continue;
            const double ax = path.x[size_t(j)], ay = path.y[size_t(j)];
            const double dx = path.x[size_t(j + 1)] - ax, dy = path.y[size_t(j + 1)] - ay;
            const double run2 = dx * dx + dy * dy;
            const double share = run2 > 0 ? std::clamp(((px - ax) * dx + (py - ay) * dy) / run2, 0.0, 1.0) : 0.0;
            const double ex = ax + share * dx - px, ey = ay + share * dy - py;
            const double away = ex * ex + ey * ey;
            if (away < nearest) {
                nearest = away;
                at = d0 + share * (d1 - d0);
                atSegment = j;
            }
        }
        placed[size_t(i)] = at;
        if (at > placed[size_t(lastPlaced)])
            lastPlaced = i;
        segment = atSegment;
    }
    placed[size_t(n - 1)] = base.length;

    // The places in the lap's order without taking the greatest so far
    // (which would keep the errors ahead and leave those behind): runs out
    // of order are pooled into their mean, one point each.
    struct Pool
    {
        int first, last;
        double sum;
        double mean() const { return sum / (last - first + 1); }
    };
    std::vector<Pool> pools;
    pools.reserve(size_t(n));
    for (int i = 0; i < n; ++i) {
        pools.push_back({i, i, placed[size_t(i)]});
        while (pools.size() > 1 && pools[pools.size() - 2].mean() >= pools.back().mean()) {
            const Pool top = pools.back();
            pools.pop_back();
            pools.back().last = top.last;
            pools.back().sum += top.sum;
        }
    }

    Lap out;
    const size_t room = pools.size() + 2;
    out.distance.reserve(room);
    out.time.reserve(room);
    out.speed.reserve(room);
    out.lat.reserve(room);
    out.lon.reserve(room);
    out.record.reserve(room);
    out.gapAfter.reserve(room);
    const auto add = [&lap, &out](int i, double metres, double ms) {
        out.distance.push_back(metres);
        out.time.push_back(ms);
        out.speed.push_back(lap.speed[size_t(i)]);
        out.lat.push_back(lap.lat[size_t(i)]);
        out.lon.push_back(lap.lon[size_t(i)]);
        out.record.push_back(lap.record[size_t(i)]);
        out.gapAfter.push_back(0);
    };
    add(0, 0, 0);
    int previous = 0; // the last point of the lap behind the point added last
    for (const Pool &pool : pools) {
        if (pool.last == 0 || pool.last == n - 1)
            continue; // the start's and the finish's (with their pools)
        const double metres = pool.mean();
        if (!(metres > out.distance.back()) || !(metres < base.length))
            continue;
        double ms = 0;
        for (int i = pool.first; i <= pool.last; ++i)
            ms += lap.time[size_t(i)];
        ms /= pool.last - pool.first + 1;
        bool gap = false;
        for (int i = previous; i < pool.first; ++i)
            gap = gap || lap.gapAfter[size_t(i)];
        out.gapAfter.back() = gap ? 1 : 0;
        add((pool.first + pool.last) / 2, metres, ms);
        previous = pool.last;
    }
    bool gap = false;
    for (int i = previous; i < n - 1; ++i)
        gap = gap || lap.gapAfter[size_t(i)];
    out.gapAfter.back() = gap ? 1 : 0;
    add(n - 1, base.length, lap.lapMsecs);
    out.length = base.length;
    out.lapMsecs = lap.lapMsecs;
    return out;
}

double distanceAtTime(const Lap &lap, double ms)
{
    if (lap.isEmpty())
        return NaN;
    const auto upper = std::upper_bound(lap.time.begin(), lap.time.end(), ms);
    const int i = int(upper - lap.time.begin()) - 1;
    if (i < 0)
        return 0;
    if (i >= lap.size() - 1)
        return lap.length;
    const double share = (ms - lap.time[size_t(i)]) / (lap.time[size_t(i + 1)] - lap.time[size_t(i)]);
    return lap.distance[size_t(i)] + share * (lap.distance[size_t(i + 1)] - lap.distance[size_t(i)]);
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

std::vector<Boundary> boundariesOf(const Lap &lap, int count)
{
    std::vector<Boundary> boundaries;
    if (lap.isEmpty() || count < 2)
        return boundaries;
    for (int k = 1; k < count; ++k) {
        const double metres = lap.length * k / count;
        Boundary b;
        b.metres = metres;
        positionAt(lap, metres, &b.lat, &b.lon);
        double latBack = 0, lonBack = 0, latAhead = 0, lonAhead = 0;
        positionAt(lap, std::max(0.0, metres - DirectionMetres), &latBack, &lonBack);
        positionAt(lap, std::min(lap.length, metres + DirectionMetres), &latAhead, &lonAhead);
        const Plane plane(b.lat, b.lon);
        const double e = plane.east(lonAhead) - plane.east(lonBack);
        const double nth = plane.north(latAhead) - plane.north(latBack);
        const double run = std::hypot(e, nth);
        if (run > 0) {
            b.east = e / run;
            b.north = nth / run;
        }
        boundaries.push_back(b);
    }
    return boundaries;
}

namespace {

// The pass of the point `metres` of `base` by `lap`, read over the lap's
// points within PassWindow of its own distance at `roughMs` (see
// passTimes); `roughMs` where they are too few to tell.
double passOver(const Lap &lap, const Lap &base, double metres, double roughMs)
{
    const double own = distanceAtTime(lap, roughMs);
    const int m = base.size();
    const Plane plane(base.lat.front(), base.lon.front());
    const int first = std::max(1, segmentAt(lap, own - PassWindow) + 1);
    const int last = std::min(lap.size() - 2, segmentAt(lap, own + PassWindow));
    int segment = std::max(0, segmentAt(base, metres - PassWindow - PassSearch));
    // A weighted curve of the second degree through the places (the points
    // nearer the pass count more): the other lap's line may draw away
    // through a curve near the pass.
    double n = 0, s0 = 0, s1 = 0, s2 = 0, s3 = 0, s4 = 0, t0 = 0, t1 = 0, t2 = 0;
    double taken = -std::numeric_limits<double>::infinity();
    for (int i = first; i <= last; ++i) {
        const double x = lap.distance[size_t(i)] - own;
        if (x - taken < PassSpacing)
            continue;
        taken = x;
        const double expected = metres + x;
        while (segment + 1 < m && base.distance[size_t(segment + 1)] < expected - PassSearch)
            ++segment;
        const double px = plane.east(lap.lon[size_t(i)]);
        const double py = plane.north(lap.lat[size_t(i)]);
        double nearest = std::numeric_limits<double>::infinity();
        double at = NaN;
        for (int j = segment; j + 1 < m && base.distance[size_t(j)] <= expected + PassSearch; ++j) {
            const double ax = plane.east(base.lon[size_t(j)]), ay = plane.north(base.lat[size_t(j)]);
            const double dx = plane.east(base.lon[size_t(j + 1)]) - ax, dy = plane.north(base.lat[size_t(j + 1)]) - ay;
            const double run2 = dx * dx + dy * dy;
            const double share = run2 > 0 ? std::clamp(((px - ax) * dx + (py - ay) * dy) / run2, 0.0, 1.0) : 0.0;
            const double ex = ax + share * dx - px, ey = ay + share * dy - py;
            if (ex * ex + ey * ey < nearest) {
                nearest = ex * ex + ey * ey;
                at = base.distance[size_t(j)] + share * (base.distance[size_t(j + 1)] - base.distance[size_t(j)]);
            }
        }
        if (!std::isfinite(at))
            continue;
        const double w = 1 - std::abs(x) / PassWindow;
        const double u = x / PassWindow; // within ±1: sums of like sizes
        const double y = at - metres;
        n += 1;
        s0 += w;
        s1 += w * u;
        s2 += w * u * u;
        s3 += w * u * u * u;
        s4 += w * u * u * u * u;
        t0 += w * y;
        t1 += w * u * y;
        t2 += w * u * u * y;
    }
    if (n < PassLeastPoints)
        return roughMs;
    // y = c0 + c1 u + c2 u²: the normal equations by Cramer's rule.
    const auto det = [](double a, double b, double c, double d, double e, double f, double g, double h, double i) {
        return a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
    };
    const double whole = det(s0, s1, s2, s1, s2, s3, s2, s3, s4);
    if (!(std::abs(whole) > 1e-12))
        return roughMs;
    const double c0 = det(t0, s1, s2, t1, s2, s3, t2, s3, s4) / whole;
    const double c1 = det(s0, t0, s2, s1, t1, s3, s2, t2, s4) / whole / PassWindow;
    if (!(c1 > 0.5 && c1 < 2))
        return roughMs;
    // Near the pass the curve is its line: where it meets the boundary.
    return timeAt(lap, own - c0 / c1);
}

} // namespace

std::vector<double> passTimes(const Lap &lap, const std::vector<Boundary> &boundaries, const Lap *takenOn)
{
    std::vector<double> passes;
    if (lap.isEmpty())
        return passes;
    const int n = lap.size();
    int from = 0;
    double after = 0;
    for (const Boundary &b : boundaries) {
        const Plane plane(b.lat, b.lon);
        const auto along = [&](int i) {
            return plane.east(lap.lon[size_t(i)]) * b.east + plane.north(lap.lat[size_t(i)]) * b.north;
        };
        const auto across = [&](int i) {
            return plane.east(lap.lon[size_t(i)]) * b.north - plane.north(lap.lat[size_t(i)]) * b.east;
        };
        double pass = NaN;
        double a0 = along(from);
        for (int i = from; i + 1 < n; ++i) {
            const double a1 = along(i + 1);
            if (a0 < 0 && a1 >= 0) {
                const double share = -a0 / (a1 - a0);
                const double c0 = across(i), c1 = across(i + 1);
                const double reach = std::max(BoundaryReach, std::hypot(a1 - a0, c1 - c0));
                const double t = lap.time[size_t(i)] + share * (lap.time[size_t(i + 1)] - lap.time[size_t(i)]);
                if (std::abs(c0 + share * (c1 - c0)) <= reach && t >= after) {
                    pass = t;
                    from = i;
                    break;
                }
            }
            a0 = a1;
        }
        if (std::isnan(pass)) {
            // Not crossed near the point: the lap's nearest fix to it.
            double nearest = std::numeric_limits<double>::infinity();
            pass = after;
            for (int i = from; i < n; ++i) {
                const double e = plane.east(lap.lon[size_t(i)]), nth = plane.north(lap.lat[size_t(i)]);
                if (e * e + nth * nth < nearest && lap.time[size_t(i)] >= after) {
                    nearest = e * e + nth * nth;
                    pass = lap.time[size_t(i)];
                }
            }
        }
        passes.push_back(pass);
        after = pass;
    }
    if (takenOn && !takenOn->isEmpty()) {
        for (size_t k = 0; k < passes.size(); ++k)
            passes[k] = passOver(lap, *takenOn, boundaries[k].metres, passes[k]);
    }
    return passes;
}

std::vector<double> sectorTimes(const Lap &lap, const std::vector<Boundary> &boundaries, const Lap *takenOn)
{
    if (lap.isEmpty())
        return {};
    std::vector<double> at{0};
    const double finish = std::round(lap.lapMsecs);
    for (const double t : passTimes(lap, boundaries, takenOn))
        at.push_back(std::clamp(std::round(t), at.back(), finish));
    at.push_back(finish);
    return sectorsBetween(at);
}

std::vector<double> sectorTimes(const Lap &lap, int count)
{
    if (lap.isEmpty() || count < 1)
        return {};
    return sectorTimes(lap, boundariesOf(lap, count));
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

std::vector<double> deltaRates(const Lap &lap, const Lap &other, double window)
{
    std::vector<double> rates;
    if (lap.isEmpty() || other.isEmpty() || !(window > 0))
        return rates;
    rates.reserve(size_t(lap.size()));
    const auto delta = [&](double metres) { return timeAt(lap, metres) - timeAt(other, metres); };
    for (int i = 0; i < lap.size(); ++i) {
        const double x = lap.distance[size_t(i)];
        const double a = std::max(0.0, x - window / 2);
        const double b = std::min(lap.length, x + window / 2);
        const bool gap = (i + 1 < lap.size() && lap.gapAfter[size_t(i)]) || (i > 0 && lap.gapAfter[size_t(i - 1)])
                || isUnknownAt(other, x);
        rates.push_back(gap || !(b > a) ? NaN : (delta(b) - delta(a)) / 1000 / (b - a) * 100);
    }
    return rates;
}

double deltaRateScale(const std::vector<double> &rates)
{
    constexpr double Least = 0.01;
    std::vector<double> sizes;
    sizes.reserve(rates.size());
    for (const double r : rates) {
        if (std::isfinite(r))
            sizes.push_back(std::abs(r));
    }
    if (sizes.empty())
        return Least;
    const auto at = sizes.begin() + long(sizes.size() * 9 / 10);
    std::nth_element(sizes.begin(), at, sizes.end());
    const double raw = std::max(Least, *at);
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (const double factor : {1.0, 2.0, 5.0}) {
        if (factor * power >= raw * (1 - 1e-9))
            return factor * power;
    }
    return 10 * power;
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
    const auto ticksOf = [least, greatest](double step) {
        std::vector<double> t;
        const double first = std::ceil(least / step - 1e-9);
        for (double k = first; k * step <= greatest + step * 1e-9; k += 1)
            t.push_back(std::abs(k) < 0.5 ? 0.0 : k * step);
        return t;
    };
    const double raw = (greatest - least) / count;
    double power = std::pow(10.0, std::floor(std::log10(raw)));
    double step = power;
    for (const double factor : {1.0, 2.0, 5.0, 10.0}) {
        step = factor * power;
        if (step >= raw)
            break;
    }
    ticks = ticksOf(step);
    // Fewer than three figures tell no scale: smaller steps until three fit.
    const size_t least3 = count >= 3 ? 3 : 0;
    while (ticks.size() < least3) {
        const double mantissa = std::round(step / std::pow(10.0, std::floor(std::log10(step)) ) * 10) / 10;
        power = std::pow(10.0, std::floor(std::log10(step) + 1e-12));
        step = mantissa >= 5 ? 2.5 * power : mantissa >= 2.5 ? 2 * power : mantissa >= 2 ? power : 0.5 * power;
        ticks = ticksOf(step);
    }
    return ticks;
}

} // namespace lapanalysis
