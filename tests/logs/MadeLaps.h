#pragma once

// Made-up laps of the generated circuit (CircuitLog's track) in the form the
// lap timer keeps a lap's track (LapTrack), each with the truth beside it:
// the time at which the car passed each point of the track. A lap is driven
// at a pace of its own, may be slower over one stretch, may take a line
// wider than the track's middle over another, and may lose its fixes for a
// while; its fixes come at a given rate with an error of a given spread in
// each position (and a small one in each speed), from a random generator of
// its own, so the same plan gives the same lap on every run.

#include "CircuitLog.h"
#include "GpsLapTimer.h"

#include <cmath>
#include <vector>

namespace madelaps {

struct Plan
{
    int rate = 25;             // fixes a second
    double pace = 1.0;         // the speeds divided by this
    double noiseMetres = 0.15; // spread of each fix's error, north and east
    // An error that drifts over seconds as a receiver's does, on top: its
    // spread, north and east.
    double driftMetres = 0;
    // A stretch of the track (metres from the line) driven at speeds
    // divided by `slowPace` more.
    double slowFrom = -1;
    double slowTo = -1;
    double slowPace = 1;
    // A stretch driven on a line `wideMetres` right of the track's middle.
    double wideFrom = -1;
    double wideTo = -1;
    double wideMetres = 0;
    // No fix for `gapSeconds` from the point `gapFrom` metres on.
    double gapFrom = -1;
    double gapSeconds = 0;
    int firstFixMs = 7; // after the start
    uint64_t seed = 1;
};

// The track: two straights of 686 m and two half circles of 100 m, 2,000 m
// from the line back to it; 45 m/s on the straights, 20 m/s in the curves.
inline circuitlog::Options trackOptions()
{
    return circuitlog::Options();
}

class Lap
{
public:
    explicit Lap(const Plan &plan)
        : m_plan(plan), m_options(trackOptions()), m_track(m_options)
    {
        // The time at every tenth of a metre of the track.
        const double length = m_track.length();
        const int steps = int(std::lround(length / Step));
        m_times.reserve(size_t(steps) + 1);
        double t = 0;
        m_times.push_back(0);
        for (int i = 0; i < steps; ++i) {
            const double s = (i + 0.5) * Step;
            t += Step / speedAt(s) * 1000;
            m_times.push_back(t);
        }
        lapMsecs = uint32_t(std::lround(m_times.back()));
        track.lapMsecs = lapMsecs;
        drive();
    }

    double length() const { return m_track.length(); }
    // The time (ms from the start) the car passed the point `metres` of the
    // track.
    double timeAt(double metres) const
    {
        const double at = std::clamp(metres / Step, 0.0, double(m_times.size() - 1));
        const size_t i = std::min(size_t(at), m_times.size() - 2);
        return m_times[i] + (at - double(i)) * (m_times[i + 1] - m_times[i]);
    }
    // The point of the track the car was at `ms` after the start.
    double metresAt(double ms) const
    {
        const auto upper = std::upper_bound(m_times.begin(), m_times.end(), ms);
        const size_t i = size_t(std::clamp<long>(long(upper - m_times.begin()) - 1, 0, long(m_times.size()) - 2));
        return (double(i) + (ms - m_times[i]) / (m_times[i + 1] - m_times[i])) * Step;
    }
    // The first fix after the gap, ms from the start; 0 without a gap.
    double gapEndMs() const { return m_gapEnd; }

    LapTrack track;
    uint32_t lapMsecs = 0;

private:
    static constexpr double Step = 0.1;
    static constexpr double Ramp = 30; // metres over which a stretch sets in

    // 0 outside [from, to], 1 inside but for a smooth ramp at either end.
    static double within(double s, double from, double to)
    {
        if (!(to > from) || s <= from || s >= to)
            return 0;
        const double edge = std::min({s - from, to - s, Ramp}) / Ramp;
        const double sine = std::sin(edge * gpstest::Pi / 2);
        return sine * sine;
    }

    double speedAt(double s) const
    {
        const double v = m_options.curveSpeed
                + (m_options.straightSpeed - m_options.curveSpeed) * m_track.straightness(s);
        return v / m_plan.pace / (1 + (m_plan.slowPace - 1) * within(s, m_plan.slowFrom, m_plan.slowTo));
    }

    // The car's place at `s` on its own line, metres east and north.
    void placeAt(double s, double *east, double *north) const
    {
        const circuitlog::TrackPoint p = m_track.at(s);
        const double wide = m_plan.wideMetres * within(s, m_plan.wideFrom, m_plan.wideTo);
        const double course = p.course * gpstest::Pi / 180;
        // Right of the way: the course turned a quarter clockwise.
        *east = p.east + wide * std::cos(course);
        *north = p.north - wide * std::sin(course);
    }

    void drive()
    {
        circuitlog::Random random(m_plan.seed);
        const auto gauss = [&random]() {
            const double u = std::max(1e-12, random.uniform());
            return std::sqrt(-2 * std::log(u)) * std::cos(2 * gpstest::Pi * random.uniform());
        };
        const int stepMs = 1000 / m_plan.rate;
        const double gapStart = m_plan.gapFrom >= 0 ? timeAt(m_plan.gapFrom) : -1;
        const double gapEnd = gapStart + m_plan.gapSeconds * 1000;
        double lastEast = 0, lastNorth = 0, distance = 0;
        // The drift: each step keeps most of the last, over three seconds.
        const double keep = std::exp(-stepMs / 3000.0);
        const double push = m_plan.driftMetres * std::sqrt(1 - keep * keep);
        double driftEast = m_plan.driftMetres * gauss(), driftNorth = m_plan.driftMetres * gauss();
        bool first = true;
        for (int ms = m_plan.firstFixMs; ms < m_times.back(); ms += stepMs) {
            if (gapStart >= 0 && ms >= gapStart && ms < gapEnd)
                continue;
            if (gapStart >= 0 && ms >= gapEnd && m_gapEnd == 0)
                m_gapEnd = ms;
            const double s = metresAt(ms);
            double east = 0, north = 0;
            placeAt(s, &east, &north);
            // The speed along the car's own line.
            double e0 = 0, n0 = 0, e1 = 0, n1 = 0;
            placeAt(s - 0.5, &e0, &n0);
            placeAt(s + 0.5, &e1, &n1);
            const double speed = speedAt(s) * std::hypot(e1 - e0, n1 - n0) + 0.05 * gauss();
            driftEast = keep * driftEast + push * gauss();
            driftNorth = keep * driftNorth + push * gauss();
            east += driftEast + m_plan.noiseMetres * gauss();
            north += driftNorth + m_plan.noiseMetres * gauss();
            distance += first ? speed * ms / 1000 : std::hypot(east - lastEast, north - lastNorth);
            first = false;
            lastEast = east;
            lastNorth = north;
            const gpstest::Fix f = gpstest::offsetFix(m_options.centreLat, m_options.centreLon, north, east);
            track.distances.append(distance);
            track.times.append(ms);
            track.lats.append(f.lat);
            track.lons.append(f.lon);
            track.speeds.append(int16_t(std::lround(std::max(0.0, speed) * 3.6 * 10)));
            track.records.append(uint32_t(track.times.size() - 1));
        }
    }

    Plan m_plan;
    circuitlog::Options m_options;
    circuitlog::Track m_track;
    std::vector<double> m_times;
    double m_gapEnd = 0;
};

} // namespace madelaps
