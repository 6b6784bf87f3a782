#pragma once

// Logs for the library's tests, made by the tests' circuit log generator:
// a circuit at a place, on a day, at a pace, packed as the dash writes them;
// and a few short logs of GPS records alone for the dates.

#include "CircuitLog.h"
#include "OkiroEnums.h"
#include "OlogReader.h"
#include "OlogTestFiles.h"

#include <QByteArray>
#include <QFile>

namespace libtest {

struct Circuit
{
    double north = 0;      // metres from the tests' usual place
    int day = 15;          // of June 2026
    double pace = 1;       // speeds times this
    float turnDegrees = 0; // the start line's course turned by this
    uint32_t seed = 12345;
};

inline QByteArray circuitLog(const Circuit &c)
{
    circuitlog::Options o;
    o.seconds = 420;
    o.logRate = 10;
    o.sensorChannels = 1;
    o.moduleState = false;
    o.timeChannel = false;
    o.pitLap = -1;
    o.fixLossLap = -1;
    o.seed = c.seed;
    o.centreLat += c.north / 111200.0;
    o.straightSpeed *= c.pace;
    o.curveSpeed *= c.pace;
    QByteArray data = circuitlog::logData(o);
    OlogData log;
    if (!olog::parseOlogData(data, log))
        return {};
    // The day of every GPS record, and the header's course.
    const int gps = int(log.channelIds.indexOf(uint8_t(oKiroEnums::Module_GPS)));
    for (quint32 r = 0; r < log.sampleCounts.at(gps); ++r) {
        const qsizetype at = log.channelOffsets.at(gps) + qsizetype(r) * OlogGpsRecord::Size + 52;
        const qint32 day = c.day;
        std::memcpy(data.data() + at, &day, 4);
    }
    float course = 0;
    std::memcpy(&course, data.constData() + 12, 4);
    course = std::fmod(course + c.turnDegrees + 360.0f, 360.0f);
    std::memcpy(data.data() + 12, &course, 4);
    return ologtest::pack(data);
}

// A log of GPS records alone with one date (year 0: none), at the usual place.
inline QByteArray datedLog(int year, int month, int day)
{
    QByteArray block;
    for (int i = 0; i < 20; ++i) {
        ologtest::Gps g;
        g.year = year;
        g.month = month;
        g.day = day;
        g.second = i;
        g.latRaw = 554200000;
        g.latScale = 100000;
        g.lonRaw = 373600000;
        g.lonScale = 100000;
        block += ologtest::gpsRecord(g);
    }
    ologtest::Header h;
    h.logRate = 1;
    h.recordCount = 20;
    return ologtest::pack(ologtest::currentLog(h, {ologtest::Channel(uint8_t(oKiroEnums::Module_GPS), block)}));
}

// A log with an engine channel only.
inline QByteArray noGpsLog()
{
    ologtest::Header h;
    h.logRate = 1;
    h.recordCount = 4;
    return ologtest::pack(ologtest::currentLog(h, {ologtest::Channel(1, ologtest::samples({1, 2, 3, 4}))}));
}

inline QByteArray garbage()
{
    return QByteArray("this is no log at all, only text").repeated(20);
}

inline bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

} // namespace libtest
