#pragma once

// Synthetic GPS fixes for the lap timer tests: 80-byte records written from
// the record's byte table by this file's own code, a straight run across a
// start line and a circular circuit driven lap after lap.

#include "OlogFormat.h"

#include <QByteArray>
#include <QList>
#include <QtEndian>

#include <cmath>
#include <cstdint>
#include <cstring>

namespace gpstest {

constexpr double Pi = 3.14159265358979323846;
constexpr double MetresPerSecondPerKnot = 0.514444;

struct Fix
{
    double lat = 0;
    double lon = 0;
    double knots = 0;
    double course = 0;
    int64_t msOfDay = 12 * 3600000LL; // time of day in ms
    int day = 15;
    int month = 6;
    int year = 2026;
    bool hasPosition = true;
};

inline void putInt(QByteArray &record, int offset, int32_t value)
{
    const uint32_t le = qToLittleEndian(uint32_t(value));
    std::memcpy(record.data() + offset, &le, 4);
}

// ddmm.mmmm times `scale`, the way the GPS module writes a coordinate.
inline int32_t encodeCoordinate(double degrees, int32_t scale)
{
    const double magnitude = std::fabs(degrees);
    int64_t whole = int64_t(std::floor(magnitude));
    int64_t minutes = std::llround((magnitude - double(whole)) * 60.0 * scale);
    if (minutes >= 60LL * scale) {
        ++whole;
        minutes -= 60LL * scale;
    }
    const int64_t raw = whole * 100 * scale + minutes;
    return int32_t(degrees < 0 ? -raw : raw);
}

constexpr int32_t CoordinateScale = 100000;
constexpr int32_t SpeedScale = 1000;
constexpr int32_t CourseScale = 100;

inline QByteArray encode(const Fix &fix)
{
    QByteArray r(80, '\0');
    const int64_t ms = fix.msOfDay;
    putInt(r, 0, int32_t(ms / 3600000));
    putInt(r, 4, int32_t(ms / 60000 % 60));
    putInt(r, 8, int32_t(ms / 1000 % 60));
    putInt(r, 12, int32_t(ms % 1000 * 1000));
    if (fix.hasPosition) {
        putInt(r, 20, encodeCoordinate(fix.lat, CoordinateScale));
        putInt(r, 24, CoordinateScale);
        putInt(r, 28, encodeCoordinate(fix.lon, CoordinateScale));
        putInt(r, 32, CoordinateScale);
    }
    putInt(r, 36, int32_t(std::llround(fix.knots * SpeedScale)));
    putInt(r, 40, SpeedScale);
    putInt(r, 44, int32_t(std::llround(fix.course * CourseScale)));
    putInt(r, 48, CourseScale);
    putInt(r, 52, fix.day);
    putInt(r, 56, fix.month);
    putInt(r, 60, fix.year);
    r[73] = 9; // satellites
    return r;
}

inline OlogGpsRecord record(const Fix &fix)
{
    return OlogGpsRecord::fromBytes(encode(fix).constData());
}

// Metres per degree on WGS-84 at latitude `lat`.
inline double metresPerDegreeLat(double lat)
{
    const double p = lat * Pi / 180;
    return 111132.954 - 559.822 * std::cos(2 * p) + 1.175 * std::cos(4 * p);
}

inline double metresPerDegreeLon(double lat)
{
    const double p = lat * Pi / 180;
    return 111412.84 * std::cos(p) - 93.5 * std::cos(3 * p) + 0.118 * std::cos(5 * p);
}

// A point `north` and `east` metres from (lat, lon).
inline Fix offsetFix(double lat, double lon, double north, double east)
{
    Fix f;
    f.lat = lat + north / metresPerDegreeLat(lat);
    f.lon = lon + east / metresPerDegreeLon(lat);
    return f;
}

// A circle of radius R around a centre, driven clockwise. The start point is
// its northern point, where the car heads east (course 90); revolution r = 0
// is the start line.
struct Circuit
{
    double centreLat = 1.30;
    double centreLon = 1.70;
    double radius = 100.0;
    int64_t startMs = 12 * 3600000LL;
    int sampleMs = 100;

    double circumference() const { return 2 * Pi * radius; }
    double startLat() const { return centreLat + radius / metresPerDegreeLat(centreLat); }
    double startLon() const { return centreLon; }
    double startCourse() const { return 90.0; }

    // Only the fraction of the revolution counts, so that every lap passes
    // through bit-identical positions.
    Fix at(double revolution) const
    {
        const double theta = 2 * Pi * (revolution - std::floor(revolution));
        Fix f = offsetFix(centreLat, centreLon, radius * std::cos(theta), radius * std::sin(theta));
        double course = std::fmod(90.0 + 360.0 * revolution, 360.0);
        if (course < 0)
            course += 360.0;
        f.course = course;
        return f;
    }

    // One revolution in `samples` fixes, the first `phase` of a sample step
    // past the line.
    struct Segment
    {
        int samples;
        double phase;
    };

    // segments[0] is the approach (only its last `approachSamples` fixes are
    // driven), then one full revolution per further segment; the last
    // segment is driven for `exitSamples` fixes.
    QList<Fix> drive(const QList<Segment> &segments, int approachSamples, int exitSamples) const
    {
        QList<Fix> fixes;
        int64_t ms = startMs;
        for (int s = 0; s < segments.size(); ++s) {
            const Segment seg = segments.at(s);
            const double knots = circumference() / (seg.samples * sampleMs / 1000.0) / MetresPerSecondPerKnot;
            const int first = s == 0 ? seg.samples - approachSamples : 0;
            const int last = s == segments.size() - 1 ? exitSamples : seg.samples;
            for (int i = first; i < last; ++i) {
                Fix f = at((i + seg.phase) / seg.samples);
                f.knots = knots;
                f.msOfDay = ms;
                ms += sampleMs;
                fixes.append(f);
            }
        }
        return fixes;
    }

    // Lap times the interpolated crossings give: a crossing lies at the fix
    // before the line plus the distance left to the line at the speed of the
    // fix after it.
    static QList<double> expectedLapTimes(const QList<Segment> &segments, int sampleMs = 100)
    {
        QList<double> crossings; // relative to the first fix of segment 1
        double t = 0;
        for (int s = 1; s < segments.size(); ++s) {
            const Segment before = segments.at(s - 1);
            const Segment after = segments.at(s);
            const double left = (1.0 - before.phase) / before.samples; // revolutions
            const double offset = left * after.samples * sampleMs;
            crossings.append(t - sampleMs + offset);
            t += after.samples * sampleMs;
        }
        QList<double> laps;
        for (int i = 1; i < crossings.size(); ++i)
            laps.append(crossings.at(i) - crossings.at(i - 1));
        return laps;
    }
};

} // namespace gpstest
