#pragma once

// A generated circuit log: a car driving laps of a closed track (two
// straights joined by two half circles, counter-clockwise, the start line in
// the middle of the southern straight heading east) with GPS noise, a speed
// that changes along the track and from lap to lap, a pit stop long enough to
// stop the lap timer, a short loss of the GPS fix, sensor channels, module
// state and the time channel. It has its own random generator, so the same
// options give the same bytes on every run. The golden-output tests and the
// export benchmark both use it.

#include "CsvExport.h"
#include "GpsTestTrack.h"
#include "LdExport.h"
#include "OlogTestFiles.h"

#include <QString>
#include <QVector>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace circuitlog {

struct Options
{
    uint8_t logRate = 25;
    double seconds = 3600;      // length of the log
    double straight = 686.0;    // metres, each of the two straights
    double radius = 100.0;      // metres, each of the two half circles
    double straightSpeed = 45;  // m/s at the middle of a straight
    double curveSpeed = 20;     // m/s in the half circles
    int sensorChannels = 40;    // sensor slots 1..31 first, then custom ids from 100
    bool moduleState = true;    // channel 203
    bool timeChannel = true;    // channel 200
    double noiseMetres = 1.5;   // typical position error (twice the spread of its drift)
    int pitLap = 20;            // lap (counted from the first crossing) with the pit stop; -1: none
    double pitSeconds = 75;     // standing still, longer than the lap timer's 60 s
    int fixLossLap = 30;        // lap with a GPS fix loss; -1: none
    double fixLossSeconds = 2;
    int recordsPerFix = 1;      // a new GPS fix every n records; the records between repeat it
    double gpsClock = 0.99;     // GPS milliseconds per nominal record millisecond
    uint32_t seed = 12345;
    double centreLat = 55.70;
    double centreLon = 37.60;
    bool olderHeader = false;   // the older layout (version 0): no start line of its own
};

// 64-bit linear congruential generator; uniform() in [0, 1).
class Random
{
public:
    explicit Random(uint64_t seed) : m_state(seed * 2654435761u + 1) {}
    double uniform()
    {
        m_state = m_state * 6364136223846793005ULL + 1442695040888963407ULL;
        return double(m_state >> 11) * (1.0 / 9007199254740992.0);
    }
    double symmetric(double amplitude) { return (2 * uniform() - 1) * amplitude; }

private:
    uint64_t m_state;
};

struct TrackPoint
{
    double east = 0;
    double north = 0;
    double course = 0; // degrees clockwise from north
};

class Track
{
public:
    explicit Track(const Options &o) : m_s(o.straight), m_r(o.radius) {}

    double length() const { return 2 * m_s + 2 * gpstest::Pi * m_r; }

    // Metres from the line within the lap, for `s` metres driven.
    double intoLap(double s) const
    {
        s = std::fmod(s, length());
        return s < 0 ? s + length() : s;
    }

    // The point `s` metres after the start line.
    TrackPoint at(double s) const
    {
        s = intoLap(s);
        const double half = m_s / 2;
        const double arc = gpstest::Pi * m_r;
        TrackPoint p;
        if (s < half) { // southern straight, east
            p = {s, -m_r, 90};
        } else if (s < half + arc) { // eastern half circle, northwards
            const double t = (s - half) / m_r;
            p = {half + m_r * std::sin(t), -m_r * std::cos(t), 90 - t * 180 / gpstest::Pi};
        } else if (s < half + arc + m_s) { // northern straight, west
            p = {half - (s - half - arc), m_r, 270};
        } else if (s < half + 2 * arc + m_s) { // western half circle, southwards
            const double t = (s - half - arc - m_s) / m_r;
            p = {-half - m_r * std::sin(t), m_r * std::cos(t), 270 - t * 180 / gpstest::Pi};
        } else { // southern straight again, up to the line
            p = {-half + (s - half - 2 * arc - m_s), -m_r, 90};
        }
        if (p.course < 0)
            p.course += 360;
        return p;
    }

    // 0 in the half circles, rising to 1 in the middle of a straight.
    double straightness(double s) const
    {
        s = intoLap(s);
        const double half = m_s / 2;
        const double arc = gpstest::Pi * m_r;
        double along = -1; // metres into a straight
        if (s < half)
            along = s + half;
        else if (s >= half + arc && s < half + arc + m_s)
            along = s - half - arc;
        else if (s >= half + 2 * arc + m_s)
            along = s - half - 2 * arc - m_s;
        return along < 0 ? 0 : std::sin(gpstest::Pi * along / m_s);
    }

    // Metres from the line of the middle of the northern straight.
    double pitPoint() const { return m_s / 2 + gpstest::Pi * m_r + m_s / 2; }
    // Metres from the line of the middle of the eastern half circle.
    double fixLossPoint() const { return m_s / 2 + gpstest::Pi * m_r / 2; }

private:
    double m_s;
    double m_r;
};

// The GPS records of the log, one 80-byte record per log record.
inline QByteArray gpsBlock(const Options &o, quint32 records)
{
    const Track track(o);
    Random random(o.seed);
    const double recordMs = 1000.0 / o.logRate;
    const double approach = 150; // metres before the line at the start

    QByteArray block;
    block.reserve(qsizetype(records) * 80);
    double s = -approach;        // metres driven, from the line
    double gpsMs = 10 * 3600000.0; // GPS time of day
    double lapFactor = 1;
    int lap = -1;
    double standingLeft = 0; // seconds of the pit stop still to come
    bool pitDone = false;
    double lossUntil = -1;   // GPS time up to which there is no fix
    QByteArray fix;
    const double keep = std::exp(-recordMs * o.recordsPerFix / 3000.0);
    const double push = o.noiseMetres / 2 * std::sqrt(3 * (1 - keep * keep)); // drift spread noiseMetres / 2
    double driftEast = 0, driftNorth = 0;
    for (quint32 r = 0; r < records; ++r) {
        const double dt = recordMs * o.gpsClock / 1000.0;
        const int lapNow = int(std::floor(s / track.length()));
        if (lapNow != lap) {
            lap = lapNow;
            lapFactor = 1 + random.symmetric(0.03);
        }
        const double intoLap = s - std::floor(s / track.length()) * track.length();
        double v = (o.curveSpeed + (o.straightSpeed - o.curveSpeed) * track.straightness(s)) * lapFactor;
        v *= 1 + random.symmetric(0.01);
        if (lap == o.pitLap && !pitDone) {
            const double toPit = track.pitPoint() - intoLap;
            if (toPit <= 0 && standingLeft == 0) {
                standingLeft = o.pitSeconds;
            }
            if (standingLeft > 0) {
                v = 0;
                standingLeft -= dt;
                if (standingLeft <= 0) {
                    pitDone = true;
                    s += 0.01; // moves off at once
                }
            } else if (toPit < 80) {
                v = std::max(2.0, v * toPit / 80);
            }
        }
        if (lap == o.fixLossLap && lossUntil < 0 && intoLap >= track.fixLossPoint())
            lossUntil = gpsMs + o.fixLossSeconds * 1000;

        if (r % quint32(o.recordsPerFix) == 0) {
            // GPS error drifts slowly (a few seconds) with a little jitter
            // on top, as a receiver's does.
            driftEast = keep * driftEast + random.symmetric(push);
            driftNorth = keep * driftNorth + random.symmetric(push);
            const TrackPoint p = track.at(s);
            const double east = p.east + driftEast + random.symmetric(0.1);
            const double north = p.north + driftNorth + random.symmetric(0.1);
            gpstest::Fix f = gpstest::offsetFix(o.centreLat, o.centreLon, north, east);
            f.knots = std::max(0.0, v / gpstest::MetresPerSecondPerKnot + random.symmetric(0.2));
            f.course = std::fmod(p.course + random.symmetric(1.0) + 360, 360);
            f.msOfDay = int64_t(std::llround(gpsMs));
            f.hasPosition = !(lossUntil >= 0 && gpsMs < lossUntil);
            fix = gpstest::encode(f);
            fix[73] = char(9 + r / 1000 % 4);                     // satellites
            const int16_t altitude = int16_t(1500 + std::lround(20 * std::sin(intoLap / 300)));
            fix[76] = char(altitude & 0xFF);
            fix[77] = char((altitude >> 8) & 0xFF);
        }
        block += fix;
        s += v * dt;
        gpsMs += dt * 1000;
    }
    return block;
}

inline QVector<uint8_t> sensorIds(const Options &o)
{
    QVector<uint8_t> ids;
    for (int i = 0; i < o.sensorChannels; ++i)
        ids.append(uint8_t(i < 31 ? 1 + i : 100 + (i - 31)));
    return ids;
}

inline QString customName(uint8_t id)
{
    return QStringLiteral("Датчик %1").arg(id - 99);
}

// The track's start line (the middle of the southern straight, heading
// east) in a header's fields, as the newer layout records it.
inline ologtest::Header startLine(const Options &o)
{
    const Track track(o);
    const gpstest::Fix line = gpstest::offsetFix(o.centreLat, o.centreLon, -o.radius, 0);
    ologtest::Header h;
    h.lat = float(line.lat);
    h.lon = float(line.lon);
    h.course = float(track.at(0).course);
    return h;
}

// The uncompressed log data.
inline QByteArray logData(const Options &o)
{
    const quint32 records = quint32(std::llround(o.seconds * o.logRate));
    Random random(o.seed ^ 0x5A5A5A5Au);
    QVector<ologtest::Channel> channels;
    for (uint8_t id : sensorIds(o)) {
        QByteArray block;
        block.reserve(qsizetype(records) * 2);
        const double period = 2.0 + id % 17;     // seconds
        const double amplitude = 200.0 + 37 * (id % 23);
        for (quint32 r = 0; r < records; ++r) {
            const double t = double(r) / o.logRate;
            const double value = amplitude * std::sin(2 * gpstest::Pi * t / period + id) + 10 * id
                    + random.symmetric(3);
            ologtest::putLe(block, quint16(int16_t(std::lround(value))), 2);
        }
        ologtest::Channel c(id, block);
        if (ologtest::isCustom(id)) {
            c.name = customName(id).toUtf8();
            c.isFloat = id % 2;
        }
        channels.append(c);
    }
    channels.append(ologtest::Channel(202, gpsBlock(o, records)));
    if (o.moduleState) {
        QByteArray block;
        block.reserve(qsizetype(records) * 336);
        ologtest::Pdm p;
        for (quint32 r = 0; r < records; ++r) {
            p.temperature = qint16(40 + r / 2000 % 20);
            p.totalCurrent = quint16(2000 + r % 1500);
            p.batteryMillivolts = quint16(13800 - r % 400);
            p.inputs = (r / 100) & 0xFFFFF;
            p.outputs = (r / 250 * 2654435761u) & 0x3FFFFFFF;
            p.overcurrent = r % 5000 == 0 ? 1u : 0u;
            p.fault = 0;
            for (int i = 0; i < 30; ++i) {
                p.currents[i] = quint16((r / 10 + quint32(i) * 37) % 3000);
                p.pwm[i] = quint8((r / 25 + quint32(i)) % 101);
            }
            block += ologtest::pdmRecord(p);
        }
        channels.append(ologtest::Channel(203, block));
    }
    if (o.timeChannel)
        channels.append(ologtest::Channel(200, QByteArray(qsizetype(records) * 8, '\0')));

    if (o.olderHeader)
        return ologtest::olderLog(o.logRate, records, channels);
    ologtest::Header h = startLine(o);
    h.logRate = o.logRate;
    h.recordCount = records;
    return ologtest::currentLog(h, channels);
}

// What the exports know of the sensors of the log's channels.
inline CsvExportSettings csvSettings(const Options &o)
{
    CsvExportSettings s;
    for (uint8_t id : sensorIds(o)) {
        const QString name = ologtest::isCustom(id) ? QStringLiteral("Свой %1").arg(id)
                                                    : QStringLiteral("Sensor %1").arg(id);
        s.sensors[id] = {true, name, id % 3 == 0};
    }
    for (int i = 0; i < CsvExportSettings::PdmInputCount; ++i)
        s.pdmInputNames[size_t(i)] = QStringLiteral("Вход %1").arg(i + 1);
    for (int i = 0; i < CsvExportSettings::PdmOutputCount; ++i)
        s.pdmOutputNames[size_t(i)] = QStringLiteral("Выход %1").arg(i + 1);
    s.pdmOutputPwm[28] = true;
    s.pdmOutputPwm[29] = true;
    return s;
}

inline LdExportSettings ldSettings(const Options &o)
{
    LdExportSettings s;
    s.serialNumber = 70123;
    for (uint8_t id : sensorIds(o)) {
        LdSensorEntry &e = s.sensors[id];
        e.exists = true;
        e.custom = ologtest::isCustom(id);
        e.isFloat = id % 3 == 0;
        e.code = 1000 + id;
        e.longName = QStringLiteral("Channel %1").arg(id);
        e.shortName = QStringLiteral("Ch%1").arg(id);
        e.unit = QStringLiteral("V");
        e.ownName = QStringLiteral("Свой %1").arg(id);
    }
    return s;
}

} // namespace circuitlog
