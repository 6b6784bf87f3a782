#include "DemoDash.h"

#include "CircuitLog.h"
#include "DefaultImages.h"
#include "FakeDevice.h"
#include "OkiroSettings.h"

#include <QDate>
#include <QDateTime>
#include <QTimeZone>

#include <algorithm>
#include <array>
#include <cmath>

namespace demodash {

namespace {

// The dash's default log rate, with a 10 Hz GPS receiver under it.
constexpr uint8_t LogRate = 30;
constexpr int RecordsPerFix = 3;
// The calibrations: the accelerometer's offsets, measured for a moment;
// the start line, reached a few seconds after the page asked (within the
// program's wait for an answer).
constexpr int16_t AccelerometerX = 37;
constexpr int16_t AccelerometerY = -12;
constexpr int AccelerometerAnswerMs = 1500;
constexpr int StartLineAnswerMs = 4000;
// The packets a log download comes in.
constexpr int LogPacketBytes = 4096;
// The dash's default log file size, which the list's percent refers to.
constexpr int LogFileLimitBytes = 2 * 1024 * 1024;

// One session on the circuit: when it started (UTC), how long it was
// logged, how fast it was driven and how warm the engine was.
struct Session
{
    int startSecondOfDay;
    double seconds;
    double pace; // share of full pace
    double waterStart, oilStart, fuelStart;
    uint32_t seed;
};

const QDate SessionDate(2025, 5, 17);
constexpr std::array<Session, 3> Sessions = {{
    {10 * 3600 + 12 * 60, 180, 0.90, 78, 82, 72, 11},      // warm-up
    {11 * 3600 + 5 * 60 + 30, 300, 1.00, 86, 95, 66, 12},  // full pace
    {14 * 3600 + 40 * 60 + 10, 240, 0.97, 85, 93, 55, 13}, // afternoon
}};

// A short circuit: two 400 m straights and two half circles of 60 m,
// driven counter-clockwise; the start line in the middle of the southern
// straight, heading east. A lap takes about 45 s.
circuitlog::Options circuit()
{
    circuitlog::Options o;
    o.logRate = LogRate;
    o.straight = 400;
    o.radius = 60;
    o.straightSpeed = 42;
    o.curveSpeed = 19;
    o.recordsPerFix = RecordsPerFix;
    o.noiseMetres = 1.0;
    return o;
}

// The car: the dash's default gearbox with a final drive and tyre that give
// racing revs, shifted up and down at these revs.
constexpr std::array<double, 5> GearRatios = {3.251, 1.955, 1.310, 1.000, 0.753};
constexpr double FinalDrive = 4.3;
constexpr double WheelCircumference = 1.95; // metres
constexpr double UpshiftRpm = 6600;
constexpr double DownshiftRpm = 3400;
constexpr double IdleRpm = 950;
constexpr double Gravity = 9.81;
constexpr double ApproachMetres = 120; // the log starts this far before the line
constexpr double InLapSeconds = 12;    // slowing down towards the pits at the end
constexpr double InLapSpeed = 8;

double rpmIn(int gear, double metresPerSecond)
{
    return metresPerSecond / WheelCircumference * 60 * FinalDrive * GearRatios[size_t(gear - 1)];
}

// Sensor channels by their sensor ids, in the order the log holds them.
enum Sensor {
    OilPressure, OilTemp, WaterTemp, FuelPressure, Afr, FuelLevel, Battery, Boost, IntakeAir,
    Rpm, Speed, Throttle, Gear, GForceLong, GForceLat, SensorCount
};
constexpr std::array<uint8_t, SensorCount> SensorIds = {1, 2, 3, 4, 7, 9, 12, 13, 15, 16, 17, 18, 19, 23, 24};

void putSample(QByteArray &block, double value)
{
    const long rounded = std::clamp(std::lround(value), -32768L, 32767L);
    ologtest::putLe(block, quint16(int16_t(rounded)), 2);
}

// The uncompressed log data of one session.
QByteArray sessionData(const Session &session)
{
    const circuitlog::Options o = circuit();
    const circuitlog::Track track(o);
    circuitlog::Random random(session.seed);
    const auto records = quint32(std::lround(session.seconds * o.logRate));
    const double dt = 1.0 / o.logRate;

    std::array<QByteArray, SensorCount> blocks;
    for (QByteArray &block : blocks)
        block.reserve(qsizetype(records) * 2);
    QByteArray gps;
    gps.reserve(qsizetype(records) * 80);

    double s = -ApproachMetres; // metres driven from the line
    int lap = -1000;
    double lapFactor = 1;
    int gear = 3;
    double previousSpeed = -1;
    double driftEast = 0, driftNorth = 0;
    QByteArray fix;
    for (quint32 r = 0; r < records; ++r) {
        const double t = r * dt;
        const int lapNow = int(std::floor(s / track.length()));
        if (lapNow != lap) {
            lap = lapNow;
            lapFactor = 1 + random.symmetric(0.02);
        }
        double v = (o.curveSpeed + (o.straightSpeed - o.curveSpeed) * track.straightness(s)) * session.pace
                   * lapFactor;
        const double left = session.seconds - t;
        if (left < InLapSeconds)
            v = InLapSpeed + (v - InLapSpeed) * left / InLapSeconds;
        const double along = previousSpeed < 0 ? 0 : (v - previousSpeed) / dt;
        previousSpeed = v;

        // Turning: the change of the course over the next metre.
        const double courseNow = track.at(s).course;
        double turn = track.at(s + 1).course - courseNow;
        turn = std::remainder(turn, 360.0);
        const double yawRate = turn * gpstest::Pi / 180 * v; // radians per second
        const double across = v * yawRate;

        while (gear < int(GearRatios.size()) && rpmIn(gear, v) > UpshiftRpm)
            ++gear;
        while (gear > 1 && rpmIn(gear, v) < DownshiftRpm)
            --gear;
        const double rpm = std::max(IdleRpm, rpmIn(gear, v)) + random.symmetric(25);
        const double throttle = along < -0.5 ? 0 : std::clamp(45 + along * 12, 8.0, 100.0);
        const double boost = -0.65 + 1.75 * throttle / 100 * std::min(1.0, rpm / 4500) + random.symmetric(0.02);
        const double afr = throttle == 0 ? 17.0 : 14.7 - 2.4 * std::max(0.0, (throttle - 50) / 50);
        const double progress = t / session.seconds;

        putSample(blocks[OilPressure], 100 * (1.1 + rpm / 1600 + random.symmetric(0.03)));
        putSample(blocks[OilTemp], session.oilStart + 12 * progress + 1.5 * std::sin(t / 35));
        putSample(blocks[WaterTemp], session.waterStart + 6 * progress + std::sin(t / 50));
        putSample(blocks[FuelPressure], 100 * (3.0 + std::max(0.0, boost) + random.symmetric(0.02)));
        putSample(blocks[Afr], 100 * (afr + random.symmetric(0.1)));
        putSample(blocks[FuelLevel], session.fuelStart - 5 * t / 300);
        putSample(blocks[Battery], 100 * (14.1 + random.symmetric(0.05)));
        putSample(blocks[Boost], 100 * boost);
        putSample(blocks[IntakeAir], 28 + 10 * (1 - v / 45) + random.symmetric(0.4));
        putSample(blocks[Rpm], rpm);
        putSample(blocks[Speed], v * 3.6 * 1.01);
        putSample(blocks[Throttle], throttle);
        putSample(blocks[Gear], gear);
        putSample(blocks[GForceLong], 100 * (along / Gravity + random.symmetric(0.02)));
        putSample(blocks[GForceLat], 100 * (across / Gravity + random.symmetric(0.02)));

        if (r % RecordsPerFix == 0) {
            // A position error that drifts over seconds, with a little
            // jitter on top, as a receiver's does.
            driftEast = 0.97 * driftEast + random.symmetric(0.15);
            driftNorth = 0.97 * driftNorth + random.symmetric(0.15);
            const circuitlog::TrackPoint p = track.at(s);
            gpstest::Fix f = gpstest::offsetFix(o.centreLat, o.centreLon, p.north + driftNorth + random.symmetric(0.1),
                                                p.east + driftEast + random.symmetric(0.1));
            f.knots = v / gpstest::MetresPerSecondPerKnot;
            f.course = std::fmod(p.course + random.symmetric(0.5) + 360, 360);
            f.msOfDay = int64_t(session.startSecondOfDay) * 1000 + int64_t(std::llround(t * 1000));
            f.day = SessionDate.day();
            f.month = SessionDate.month();
            f.year = SessionDate.year();
            fix = gpstest::encode(f);
            fix[73] = char(11 + r / 900 % 3); // satellites
            const auto altitude = int16_t(1520 + std::lround(15 * std::sin(track.intoLap(s) / 200)));
            fix[76] = char(altitude & 0xFF);
            fix[77] = char((altitude >> 8) & 0xFF);
        }
        gps += fix;
        s += v * dt;
    }

    QVector<ologtest::Channel> channels;
    for (int i = 0; i < SensorCount; ++i)
        channels.append(ologtest::Channel(SensorIds[size_t(i)], blocks[size_t(i)]));
    channels.append(ologtest::Channel(202, gps));
    ologtest::Header h = circuitlog::startLine(o);
    h.logRate = o.logRate;
    h.recordCount = records;
    return ologtest::currentLog(h, channels);
}

} // namespace

QByteArray defaultImage(int utcOffsetSeconds)
{
    QByteArray image(defaults::DashImageSize, '\0');
    OkiroSettings settings;
    defaults::writeDashImage(image.data(), settings, utcOffsetSeconds);
    return image;
}

QList<Log> logs(int utcOffsetSeconds)
{
    const qint64 day = QDateTime(SessionDate, QTime(0, 0), QTimeZone::utc()).toSecsSinceEpoch();
    QList<Log> list;
    for (const Session &session : Sessions) {
        Log log;
        log.file = qCompress(sessionData(session), 6);
        log.startTime = uint32_t(day + session.startSecondOfDay + utcOffsetSeconds);
        log.endTime = log.startTime + uint32_t(std::lround(session.seconds));
        log.percent = uint8_t(std::clamp<qint64>((qint64(log.file.size()) * 100 + LogFileLimitBytes - 1)
                                                     / LogFileLimitBytes, 1, 100));
        list.append(log);
    }
    return list;
}

QByteArray logList(const QList<Log> &logs)
{
    QByteArray list;
    for (const Log &log : logs) {
        list.append(char(log.percent));
        ologtest::putLe(list, log.startTime, 4);
        ologtest::putLe(list, log.endTime, 4);
    }
    return list;
}

void fill(FakeDevice &device)
{
    const int utcOffset = QDateTime::currentDateTime().offsetFromUtc();
    device.setImage(defaultImage(utcOffset));
    const QList<Log> all = logs(utcOffset);
    device.setLogList(logList(all));
    QList<QByteArray> files;
    for (const Log &log : all)
        files.append(log.file);
    device.setLogFiles(files, LogPacketBytes);

    device.setAccelerometerCalibration(AccelerometerX, AccelerometerY, AccelerometerAnswerMs);
    const ologtest::Header line = circuitlog::startLine(circuit());
    device.setStartLineFix(line.lat, line.lon, line.course, StartLineAnswerMs);
}

} // namespace demodash
