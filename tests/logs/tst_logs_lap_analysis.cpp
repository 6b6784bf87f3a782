#include "CircuitLog.h"
#include "CsvExport.h"
#include "GpsLapTimer.h"
#include "GpsTestTrack.h"
#include "LapAnalysis.h"
#include "LapChannels.h"
#include "LapFinder.h"
#include "MadeLaps.h"
#include "OlogReader.h"
#include "RefLapAndStartLine.h"
#include "TestEnvironment.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>

using namespace lapanalysis;

Q_DECLARE_METATYPE(LapTrack)
Q_DECLARE_METATYPE(std::vector<double>)

namespace {

constexpr double StartLat = 55.70;
constexpr double StartLon = 37.60;
constexpr int RecordsPerFix = 3;

struct MadePoint
{
    double metres;
    double ms;
    double kmh;
};

// A made-up lap on a road heading north: its points as given, each fix
// `RecordsPerFix` records after the one before.
LapTrack madeLap(const std::vector<MadePoint> &points, uint32_t lapMs)
{
    LapTrack t;
    for (size_t i = 0; i < points.size(); ++i) {
        const MadePoint &p = points[i];
        t.distances.append(p.metres);
        t.times.append(int32_t(std::lround(p.ms)));
        t.lats.append(StartLat + p.metres / gpstest::metresPerDegreeLat(StartLat));
        t.lons.append(StartLon);
        t.speeds.append(int16_t(std::lround(p.kmh * 10)));
        t.records.append(uint32_t(i * RecordsPerFix));
    }
    t.lapMsecs = lapMs;
    return t;
}

// 20 m/s (72 km/h) for 10 s: a fix every 100 ms, 2 m apart, the last 2 m
// before the finish line.
std::vector<MadePoint> steadyPoints()
{
    std::vector<MadePoint> points;
    for (int k = 1; k < 100; ++k)
        points.push_back({2.0 * k, 100.0 * k, 72});
    return points;
}

LapTrack steadyLap()
{
    return madeLap(steadyPoints(), 10000);
}

// The steady lap, but 1 s slower between 80 and 120 m (48 km/h there).
double slowStretchExtraMs(double metres)
{
    if (metres <= 80)
        return 0;
    if (metres >= 120)
        return 1000;
    return (metres - 80) / 40 * 1000;
}

LapTrack slowStretchLap()
{
    std::vector<MadePoint> points = steadyPoints();
    for (MadePoint &p : points) {
        p.ms += slowStretchExtraMs(p.metres);
        if (p.metres > 80 && p.metres <= 120)
            p.kmh = 48;
    }
    return madeLap(points, 11000);
}

// The steady lap without fixes between 100 and 140 m: 2 s without one.
LapTrack gapLap()
{
    std::vector<MadePoint> points;
    for (const MadePoint &p : steadyPoints()) {
        if (!(p.metres > 100 && p.metres < 140))
            points.push_back(p);
    }
    return madeLap(points, 10000);
}

// Faster than steady before `metres` and slower after, by `share`.
LapTrack unevenLap(double metres, double share)
{
    std::vector<MadePoint> points;
    double t = 0;
    double d = 0;
    while (true) {
        const double kmh = 72 * (d < metres ? 1 + share : 1 - share);
        const double next = d + kmh / 3.6 * 0.1;
        if (next >= 200)
            break;
        d = next;
        t += 100;
        points.push_back({d, t, kmh});
    }
    const double rest = (200 - d) / (points.back().kmh / 3.6) * 1000;
    return madeLap(points, uint32_t(std::lround(t + rest)));
}

LapTrack trackNamed(const QString &name)
{
    if (name == QLatin1String("steady"))
        return steadyLap();
    if (name == QLatin1String("slow stretch"))
        return slowStretchLap();
    if (name == QLatin1String("gap"))
        return gapLap();
    return unevenLap(70, 0.3);
}

bool allFinite(const std::vector<PlotPoint> &points)
{
    for (const PlotPoint &p : points) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
            return false;
    }
    return true;
}

// Whether the series has a known value strictly between `from` and `to`.
bool drawnBetween(const Series &s, double from, double to)
{
    for (size_t i = 0; i < s.x.size(); ++i) {
        if (s.x[i] > from && s.x[i] < to && std::isfinite(s.y[i]))
            return true;
    }
    return false;
}

// A circuit driven by the lap timer, keeping every lap's track.
struct DrivenCircuit
{
    GPS gps;
    QList<LapTrack> tracks;

    explicit DrivenCircuit(const QList<gpstest::Circuit::Segment> &segments, int sampleMs = 100)
    {
        gpstest::Circuit c;
        c.sampleMs = sampleMs;
        gps.setStartLine(c.startLat(), c.startLon(), GPS::DefaultLineWidth, c.startCourse());
        gps.setKeepLapTracks(true);
        for (const gpstest::Fix &f : c.drive(segments, 40, 20))
            gps.processRecord(gpstest::record(f));
        tracks = gps.takeLapTracks();
    }
};

// The difference `lap` minus `other` at the point `metres` of the track, as
// the analysis reads it on `lap`'s distance (`other` placed on it), and as
// it truly is; in seconds.
struct Difference
{
    double read = 0;
    double truth = 0;
};

Difference differenceAt(const madelaps::Lap &lap, const madelaps::Lap &other, double metres)
{
    const Lap a = lapOf(lap.track);
    const Lap b = placeOn(lapOf(other.track), a);
    const double x = distanceAtTime(a, lap.timeAt(metres));
    return {deltaAt(a, b, x), (lap.timeAt(metres) - other.timeAt(metres)) / 1000};
}

// The largest error of the difference at every twentieth of the track, and
// where it lies.
QString twentiethsOff(const madelaps::Lap &lap, const madelaps::Lap &other, double limit)
{
    const Lap a = lapOf(lap.track);
    const Lap b = placeOn(lapOf(other.track), a);
    for (int k = 1; k < 20; ++k) {
        const double metres = lap.length() * k / 20;
        const double x = distanceAtTime(a, lap.timeAt(metres));
        const double read = deltaAt(a, b, x);
        const double truth = (lap.timeAt(metres) - other.timeAt(metres)) / 1000;
        if (!(qAbs(read - truth) <= limit))
            return QStringLiteral("at %1 m: %2 s, truly %3 s").arg(metres).arg(read).arg(truth);
    }
    return QString();
}

// The difference at the finish line, read on `lap`'s distance.
double differenceAtFinish(const madelaps::Lap &lap, const madelaps::Lap &other)
{
    const Lap a = lapOf(lap.track);
    const Lap b = placeOn(lapOf(other.track), a);
    return deltaSeries(a, b).y.back();
}

OlogData parsedLog(const QByteArray &data)
{
    OlogData log;
    QString error;
    if (!olog::parseOlogData(data, log, &error))
        qFatal("test log not readable: %s", qPrintable(error));
    return log;
}

} // namespace

class TestLapAnalysis : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void steadyLapGivesStraightDistanceOverTime_data()
    {
        QTest::addColumn<double>("metres");
        QTest::addRow("start line") << 0.0;
        QTest::addRow("first metre") << 1.0;
        QTest::addRow("at a fix") << 50.0;
        QTest::addRow("between fixes") << 100.5;
        QTest::addRow("after the last fix") << 199.0;
        QTest::addRow("finish line") << 200.0;
    }
    void steadyLapGivesStraightDistanceOverTime()
    {
        QFETCH(double, metres);
        const Lap lap = lapOf(steadyLap());
        QCOMPARE(lap.length, 200.0);
        QCOMPARE(lap.lapMsecs, 10000.0);
        QVERIFY(qAbs(timeAt(lap, metres) - metres / 20 * 1000) < 1e-9);
        QVERIFY(qAbs(speedAt(lap, metres) - 72) < 1e-9);
    }

    // The lap timer times the first point of a lap by a rule of its own,
    // which can put it after the next one: the lap keeps strict order.
    void firstPointOutOfOrderIsLeftOut()
    {
        std::vector<MadePoint> points = steadyPoints();
        points.front().ms = 250; // after the second fix (200 ms)
        const Lap lap = lapOf(madeLap(points, 10000));
        QCOMPARE(lap.size(), int(points.size()) + 1); // the start and finish lines, less that point
        for (int i = 1; i < lap.size(); ++i) {
            QVERIFY(lap.time[size_t(i)] > lap.time[size_t(i - 1)]);
            QVERIFY(lap.distance[size_t(i)] > lap.distance[size_t(i - 1)]);
        }
    }

    void lapsThatCannotBeDrawn_data()
    {
        QTest::addColumn<LapTrack>("track");
        QTest::addColumn<int>("problem");
        LapTrack broken = steadyLap();
        broken.lapMsecs = 0;
        QTest::addRow("broken off") << broken << int(Problem::Broken);
        QTest::addRow("no point") << LapTrack{{}, {}, {}, {}, {}, {}, 5000} << int(Problem::TooFewFixes);
        QTest::addRow("one fix") << madeLap({{2, 100, 72}}, 5000) << int(Problem::TooFewFixes);
        LapTrack unplaced = steadyLap();
        for (qsizetype i = 1; i < unplaced.lats.size(); ++i)
            unplaced.lats[i] = std::numeric_limits<double>::quiet_NaN();
        QTest::addRow("one fix with a position") << unplaced << int(Problem::TooFewFixes);
        LapTrack still = steadyLap();
        still.speeds.fill(0);
        QTest::addRow("no speed") << still << int(Problem::NoSpeed);
        QTest::addRow("a lap") << steadyLap() << int(Problem::None);
    }
    void lapsThatCannotBeDrawn()
    {
        QFETCH(LapTrack, track);
        QFETCH(int, problem);
        QCOMPARE(int(problemOf(track)), problem);
        QCOMPARE(lapOf(track).isEmpty(), problem != int(Problem::None));
        // Nothing of an empty lap reaches a plot.
        const Lap lap = lapOf(track);
        QVERIFY(allFinite(reduceToColumns(speedSeries(lap), 0, 200, 50)));
        QVERIFY(allFinite(reduceToColumns(deltaSeries(lap, lapOf(steadyLap())), 0, 200, 50)));
    }

    void identicalLapsDifferByZero()
    {
        const Lap lap = lapOf(slowStretchLap());
        const Lap copy = lapOf(slowStretchLap());
        const Series delta = deltaSeries(lap, copy);
        QCOMPARE(delta.x.size(), size_t(lap.size()));
        for (const double y : delta.y)
            QCOMPARE(y, 0.0);
        for (double m = 0; m <= 200; m += 0.37)
            QCOMPARE(deltaAt(lap, copy, m), 0.0);
    }

    // A lap of the lap timer and its copy as the reference lap (its best
    // lap packed into a record and read back) are one lap, bit for bit.
    void lapAndItsReferenceCopyDifferByZero()
    {
        DrivenCircuit run({{400, 0.3}, {420, 0.3}, {380, 0.6}, {400, 0.3}});
        const auto record = reflap::parse(qUncompress(run.gps.bestLapRecord()));
        QVERIFY(record);
        const LapTrack &best = run.tracks.at(1); // 380 fixes: the fastest
        QCOMPARE(best.lapMsecs, record->header.lapTimeMsecs);
        QCOMPARE(best.distances, record->distances);
        QCOMPARE(best.times, record->times);
        QCOMPARE(best.speeds, record->speeds);

        const Lap lap = lapOf(best);
        const Lap reference = lapOf(trackOfRecord(*record));
        QVERIFY(!lap.isEmpty());
        for (const double y : deltaSeries(lap, reference).y)
            QCOMPARE(y, 0.0);
        for (double m = 0; m <= lap.length; m += 1.3)
            QCOMPARE(deltaAt(lap, reference, m), 0.0);
        QCOMPARE(sectorTimes(lap, 7), sectorTimes(reference, 7));
    }

    void slowStretchIsAStepOfOneSecond_data()
    {
        QTest::addColumn<double>("metres");
        QTest::addColumn<double>("seconds");
        QTest::addRow("start") << 0.0 << 0.0;
        QTest::addRow("before the stretch") << 40.0 << 0.0;
        QTest::addRow("its start") << 80.0 << 0.0;
        QTest::addRow("its middle") << 100.0 << 0.5;
        QTest::addRow("its end") << 120.0 << 1.0;
        QTest::addRow("after it") << 160.3 << 1.0;
        QTest::addRow("finish") << 200.0 << 1.0;
    }
    void slowStretchIsAStepOfOneSecond()
    {
        QFETCH(double, metres);
        QFETCH(double, seconds);
        const Lap slow = lapOf(slowStretchLap());
        const Lap steady = lapOf(steadyLap());
        QVERIFY(qAbs(deltaAt(slow, steady, metres) - seconds) < 1e-9);
        QVERIFY(qAbs(deltaAt(steady, slow, metres) + seconds) < 1e-9);
        // The line the plot draws says the same at the lap's own points.
        const Series delta = deltaSeries(slow, steady);
        for (size_t i = 0; i < delta.x.size(); ++i)
            QVERIFY(qAbs(delta.y[i] - slowStretchExtraMs(delta.x[i]) / 1000) < 1e-9);
    }

    void gapIsABreak()
    {
        const Lap gap = lapOf(gapLap());
        const Lap steady = lapOf(steadyLap());
        QVERIFY(isUnknownAt(gap, 120));
        QVERIFY(!isUnknownAt(gap, 100));
        QVERIFY(!isUnknownAt(gap, 140));
        QVERIFY(std::isnan(deltaAt(gap, steady, 120)));
        QVERIFY(std::isnan(deltaAt(steady, gap, 120)));
        QCOMPARE(deltaAt(gap, steady, 150), 0.0);

        // The plot's line keeps its distances in order, whichever lap has
        // the gap.
        for (const Series &s : {deltaSeries(gap, steady), deltaSeries(steady, gap), deltaSeries(gap, gap)})
            QVERIFY(std::is_sorted(s.x.begin(), s.x.end()));

        // No line across the gap, whichever lap has it.
        for (const Series &s : {speedSeries(gap), deltaSeries(gap, steady), deltaSeries(steady, gap)})
            QVERIFY(!drawnBetween(s, 100, 140));
        const auto value = [](int64_t record) { return double(record); };
        QVERIFY(!drawnBetween(channelSeries(gap, value), 100, 140));

        // Reduced for a plot: two runs, the second starting after the gap.
        const std::vector<PlotPoint> points = reduceToColumns(speedSeries(gap), 0, 200, 100);
        QVERIFY(allFinite(points));
        int runs = 0;
        for (const PlotPoint &p : points) {
            if (p.startsRun) {
                ++runs;
                QVERIFY(p.x <= 0 || p.x >= 70);
            }
            QVERIFY(!(p.x > 50 && p.x < 70));
        }
        QCOMPARE(runs, 2);
    }

    void channelIsPlacedBetweenFixesByItsRecord_data()
    {
        QTest::addColumn<int>("record");
        QTest::addColumn<double>("metres");
        QTest::addRow("at a fix") << 30 << 22.0;   // fix 10 at 22 m
        QTest::addRow("a third on") << 31 << 22.0 + 2.0 / 3;
        QTest::addRow("two thirds on") << 32 << 22.0 + 4.0 / 3;
        QTest::addRow("last fix") << 98 * RecordsPerFix << 198.0;
    }
    void channelIsPlacedBetweenFixesByItsRecord()
    {
        QFETCH(int, record);
        QFETCH(double, metres);
        const Lap lap = lapOf(steadyLap());
        const Series s = channelSeries(lap, [](int64_t r) { return double(r); });
        bool found = false;
        for (size_t i = 0; i < s.x.size(); ++i) {
            if (s.y[i] == record) {
                QVERIFY(qAbs(s.x[i] - metres) < 1e-9);
                found = true;
            }
        }
        QVERIFY(found);
        QCOMPARE(channelAt(lap, metres, [](int64_t r) { return double(r); }), double(record));
    }

    void sectorsAddUpToTheLap_data()
    {
        QTest::addColumn<QString>("lap");
        QTest::addColumn<int>("count");
        for (const char *lap : {"steady", "slow stretch", "gap", "uneven"}) {
            for (int count = 2; count <= 10; ++count)
                QTest::addRow("%s, %d sectors", lap, count) << QString::fromLatin1(lap) << count;
        }
    }
    void sectorsAddUpToTheLap()
    {
        QFETCH(QString, lap);
        QFETCH(int, count);
        const LapTrack track = trackNamed(lap);
        const std::vector<double> sectors = sectorTimes(lapOf(track), count);
        QCOMPARE(int(sectors.size()), count);
        double sum = 0;
        for (const double t : sectors) {
            QVERIFY(t > 0);
            QCOMPARE(t, std::round(t));
            sum += t;
        }
        QCOMPARE(sum, double(track.lapMsecs));
    }

    void steadySectorsAreEqual()
    {
        QCOMPARE(sectorTimes(lapOf(steadyLap()), 4), (std::vector<double>{2500, 2500, 2500, 2500}));
        // Cut at 50, 100 and 150 m: the second sector holds half the slow
        // stretch (0.5 s), the third the other half.
        QCOMPARE(sectorTimes(lapOf(slowStretchLap()), 4), (std::vector<double>{2500, 3000, 3000, 2500}));
    }

    // A lap passes the boundaries taken on itself where it was at their
    // share of its distance: its own sectors are the equal shares.
    void ownBoundariesArePassedAtTheirShares_data()
    {
        QTest::addColumn<LapTrack>("track");
        for (const char *lap : {"steady", "slow stretch", "gap", "uneven"})
            QTest::addRow("%s", lap) << trackNamed(QString::fromLatin1(lap));
        std::vector<MadePoint> points = steadyPoints();
        points.front().ms = 250;
        QTest::addRow("first point out of order") << madeLap(points, 10000);
        LapTrack unplaced = unevenLap(120, 0.25);
        for (const qsizetype i : {qsizetype(0), qsizetype(1), qsizetype(40), qsizetype(41), unplaced.lons.size() - 1})
            unplaced.lons[i] = std::numeric_limits<double>::quiet_NaN();
        QTest::addRow("fixes without a position") << unplaced;
        std::vector<MadePoint> late;
        for (const MadePoint &p : steadyPoints()) {
            if (p.metres > 110)
                late.push_back(p);
        }
        QTest::addRow("no fix in the first half") << madeLap(late, 10000);
        const DrivenCircuit run({{400, 0.3}, {420, 0.3}, {380, 0.6}});
        for (qsizetype i = 0; i < run.tracks.size(); ++i)
            QTest::addRow("circuit lap %d", int(i)) << run.tracks.at(i);
    }
    void ownBoundariesArePassedAtTheirShares()
    {
        QFETCH(LapTrack, track);
        const Lap lap = lapOf(track);
        for (int count = 2; count <= 10; ++count) {
            const std::vector<double> passes = passTimes(lap, boundariesOf(lap, count));
            QCOMPARE(int(passes.size()), count - 1);
            for (int k = 1; k < count; ++k)
                QVERIFY2(qAbs(passes[size_t(k - 1)] - timeAt(lap, lap.length * k / count)) < 1,
                         qPrintable(QStringLiteral("%1 of %2").arg(k).arg(count)));
        }
    }

    // Laps of one circuit at different paces, at the rates receivers give
    // fixes, with their positions' error: each lap as long as the circuit,
    // the difference true at every twentieth of it, and at the finish the
    // difference of the lap times, both ways.
    void lapsOfACircuitLieOnOneDistance_data()
    {
        QTest::addColumn<int>("rate");
        QTest::addColumn<double>("pace");
        QTest::addColumn<double>("slowPace");
        for (const int rate : {10, 25, 50}) {
            QTest::addRow("%d Hz, 2 %% slower", rate) << rate << 1.02 << 1.0;
            QTest::addRow("%d Hz, 1.5 %% faster, slow in the second curve", rate) << rate << 0.985 << 1.08;
        }
    }
    void lapsOfACircuitLieOnOneDistance()
    {
        QFETCH(int, rate);
        QFETCH(double, pace);
        QFETCH(double, slowPace);
        madelaps::Plan plan;
        plan.rate = rate;
        const madelaps::Lap best(plan);
        plan.pace = pace;
        plan.slowFrom = 1300;
        plan.slowTo = 1700;
        plan.slowPace = slowPace;
        plan.seed = 2;
        plan.firstFixMs = 3;
        const madelaps::Lap other(plan);

        for (const madelaps::Lap *lap : {&best, &other}) {
            const double length = lapOf(lap->track).length;
            QVERIFY2(qAbs(length / lap->length() - 1) < 0.01, qPrintable(QString::number(length)));
        }
        const QString off = twentiethsOff(other, best, 0.04);
        QVERIFY2(off.isEmpty(), qPrintable(off));
        const QString back = twentiethsOff(best, other, 0.04);
        QVERIFY2(back.isEmpty(), qPrintable(back));

        // At the finish, to the millisecond of the lap times shown.
        const double lapTimes = (double(other.lapMsecs) - double(best.lapMsecs)) / 1000;
        QCOMPARE(differenceAtFinish(other, best), lapTimes);
        QCOMPARE(differenceAtFinish(best, other), -lapTimes);
        // Both laps reach the finish: the compared one is known to its end.
        const Lap a = lapOf(best.track);
        const Lap b = placeOn(lapOf(other.track), a);
        QCOMPARE(b.length, a.length);
        for (double m = a.length - 20; m <= a.length; m += 0.5) {
            QVERIFY(!isUnknownAt(b, m));
            QVERIFY(std::isfinite(deltaAt(a, b, m)));
        }
        QCOMPARE(timeAt(b, a.length), double(other.lapMsecs));
    }

    // The lap timer times a lap's first fix as if fixes came ten a second
    // (100 ms less the crossing's offset after the line): at other rates
    // that time is off, and the analysis leaves the fix out; the
    // difference near the start stays true.
    void firstFixTimedByTheLapTimerIsLeftOut_data()
    {
        QTest::addColumn<int>("rate");
        QTest::addRow("25 Hz") << 25;
        QTest::addRow("50 Hz") << 50;
    }
    void firstFixTimedByTheLapTimerIsLeftOut()
    {
        QFETCH(int, rate);
        madelaps::Plan plan;
        plan.rate = rate;
        plan.firstFixMs = 5;
        const madelaps::Lap lap(plan);
        plan.pace = 1.01;
        plan.seed = 7;
        plan.firstFixMs = 15;
        const madelaps::Lap other(plan);
        LapTrack timed = other.track;
        timed.times[0] = 100 - (1000 / rate - 15); // as the lap timer times it
        QCOMPARE(lapOf(timed).time, lapOf(other.track).time);
        const Lap a = lapOf(lap.track);
        const Lap b = placeOn(lapOf(timed), a);
        for (const double metres : {0.5, 1.0, 2.0, 4.0, 8.0, 30.0}) {
            const double x = distanceAtTime(a, lap.timeAt(metres));
            const double truth = (lap.timeAt(metres) - other.timeAt(metres)) / 1000;
            QVERIFY2(qAbs(deltaAt(a, b, x) - truth) < 0.01,
                     qPrintable(QStringLiteral("%1 m: %2 s, truly %3 s").arg(metres).arg(deltaAt(a, b, x)).arg(truth)));
        }
    }

    // Two laps of the same times on lines 2 m apart through a curve: the
    // difference follows the time, not the line.
    void differenceFollowsTheTimeNotTheLine_data()
    {
        QTest::addColumn<int>("rate");
        QTest::addColumn<double>("pace");
        for (const int rate : {10, 50}) {
            QTest::addRow("%d Hz, the same times", rate) << rate << 1.0;
            QTest::addRow("%d Hz, 1 %% slower", rate) << rate << 1.01;
        }
    }
    void differenceFollowsTheTimeNotTheLine()
    {
        QFETCH(int, rate);
        QFETCH(double, pace);
        madelaps::Plan plan;
        plan.rate = rate;
        const madelaps::Lap middle(plan);
        plan.pace = pace;
        plan.wideFrom = 300;  // the first curve (343 to 657 m) and its ends
        plan.wideTo = 700;
        plan.wideMetres = 2;
        plan.seed = 3;
        const madelaps::Lap wide(plan);
        const QString off = twentiethsOff(wide, middle, 0.04);
        QVERIFY2(off.isEmpty(), qPrintable(off));
        const QString back = twentiethsOff(middle, wide, 0.04);
        QVERIFY2(back.isEmpty(), qPrintable(back));
        // Along the curve itself, metre by metre.
        for (double m = 300; m <= 700; m += 10) {
            const Difference d = differenceAt(wide, middle, m);
            QVERIFY2(qAbs(d.read - d.truth) < 0.04, qPrintable(QString::number(m)));
        }
    }

    // Eight seconds without a fix in a curve: the lap's distance is not
    // the chord across it, and right after it the difference is true
    // again, whichever lap has the gap; at the finish it is the difference
    // of the lap times.
    void gapInACurve_data()
    {
        QTest::addColumn<int>("rate");
        QTest::addColumn<bool>("gapInTheShownLap");
        for (const int rate : {10, 50}) {
            QTest::addRow("%d Hz, in the lap compared", rate) << rate << false;
            QTest::addRow("%d Hz, in the lap shown", rate) << rate << true;
        }
    }
    void gapInACurve()
    {
        QFETCH(int, rate);
        QFETCH(bool, gapInTheShownLap);
        madelaps::Plan plan;
        plan.rate = rate;
        const madelaps::Lap whole(plan);
        plan.pace = 1.015;
        plan.gapFrom = 1350; // into the second curve (1343 to 1657 m)
        plan.gapSeconds = 8;
        plan.seed = 4;
        const madelaps::Lap gap(plan);
        QVERIFY(gap.gapEndMs() > 0);
        QVERIFY(qAbs(lapOf(gap.track).length / gap.length() - 1) < 0.01);

        const madelaps::Lap &shown = gapInTheShownLap ? gap : whole;
        const madelaps::Lap &compared = gapInTheShownLap ? whole : gap;
        const double after = gap.metresAt(gap.gapEndMs()) + 5;
        const Difference d = differenceAt(shown, compared, after);
        QVERIFY2(qAbs(d.read - d.truth) < 0.04, qPrintable(QStringLiteral("%1 s, truly %2 s").arg(d.read).arg(d.truth)));
        const QString off = twentiethsOff(shown, compared, 0.04);
        // (A twentieth inside the gap reads nothing, which is right.)
        QVERIFY2(off.isEmpty() || off.contains(QStringLiteral("nan")), qPrintable(off));
        QCOMPARE(differenceAtFinish(shown, compared), (double(shown.lapMsecs) - double(compared.lapMsecs)) / 1000);
        // Inside the gap the line breaks.
        const Lap a = lapOf(shown.track);
        const Lap b = placeOn(lapOf(compared.track), a);
        QVERIFY(std::isnan(deltaAt(a, b, distanceAtTime(a, shown.timeAt(1450)))));
    }

    // Sectors at points of the track taken on the best lap: a lap slower
    // over one stretch alone loses in that sector alone, one on another
    // line through a curve loses nothing for it, and where the best lap is
    // the fastest everywhere the ideal lap is the best lap.
    void sectorsAreTheSameStretchOnEveryLap_data()
    {
        QTest::addColumn<int>("rate");
        for (const int rate : {10, 25, 50})
            QTest::addRow("%d Hz", rate) << rate;
    }
    void sectorsAreTheSameStretchOnEveryLap()
    {
        QFETCH(int, rate);
        madelaps::Plan plan;
        plan.rate = rate;
        FoundLaps found;
        std::vector<const madelaps::Lap *> laps;
        const auto add = [&](const madelaps::Plan &p) {
            laps.push_back(new madelaps::Lap(p));
            found.tracks.append(laps.back()->track);
        };
        plan.pace = 1.02;
        plan.seed = 11;
        add(plan); // 0: slower everywhere
        plan.pace = 1.0;
        plan.seed = 12;
        add(plan); // 1: the best
        plan.slowFrom = 800; // the second of three sectors (667 to 1333 m)
        plan.slowTo = 1200;
        plan.slowPace = 1.1;
        plan.seed = 13;
        add(plan); // 2: as the best but slower over a stretch
        plan.slowFrom = plan.slowTo = -1;
        plan.wideFrom = 300;
        plan.wideTo = 700;
        plan.wideMetres = 2;
        plan.pace = 1.03;
        plan.seed = 14;
        add(plan); // 3: slower everywhere, wide through the first curve
        LapTrack broken = laps[0]->track;
        broken.lapMsecs = 0;
        found.tracks.insert(2, broken); // a lap broken off has none

        QCOMPARE(found.bestLap(), 1);
        const std::vector<std::vector<double>> &sectors = found.sectorTimes(3);
        QCOMPARE(sectors.size(), size_t(5));
        QVERIFY(sectors[2].empty());
        const std::vector<double> &best = sectors[1];
        const std::vector<double> &slow = sectors[3];
        // Each sector is the stretch of the track it is on every lap: from
        // the start to where the best lap passed the first boundary, and so
        // on.
        std::vector<double> cuts{0};
        for (const double ms : passTimes(found.analysedLap(1), found.boundaries(3)))
            cuts.push_back(laps[1]->metresAt(ms));
        cuts.push_back(laps[1]->length());
        const int lapOfTrack[] = {0, 1, -1, 2, 3};
        for (int i = 0; i < 5; ++i) {
            if (lapOfTrack[i] < 0)
                continue;
            const madelaps::Lap &truth = *laps[size_t(lapOfTrack[i])];
            double sum = 0;
            for (int k = 0; k < 3; ++k) {
                const double expected = truth.timeAt(cuts[size_t(k + 1)]) - truth.timeAt(cuts[size_t(k)]);
                QVERIFY2(qAbs(sectors[size_t(i)][size_t(k)] - expected) < 25,
                         qPrintable(QStringLiteral("lap %1, sector %2: %3 ms, truly %4").arg(i).arg(k + 1)
                                            .arg(sectors[size_t(i)][size_t(k)]).arg(expected)));
                sum += sectors[size_t(i)][size_t(k)];
            }
            QCOMPARE(sum, double(truth.lapMsecs));
        }
        // Slower over the stretch alone: in the second sector alone.
        QVERIFY(qAbs(slow[0] - best[0]) < 25);
        QVERIFY(qAbs(slow[2] - best[2]) < 25);
        QVERIFY(slow[1] - best[1] > 500);
        // The best lap the fastest everywhere (the lap as fast but for its
        // stretch left out): the ideal lap is the best.
        std::vector<std::vector<double>> others = sectors;
        others[3].clear();
        const SectorBests bests = sectorBests(others);
        QCOMPARE(bests.laps, (std::vector<int>{1, 1, 1}));
        QCOMPARE(bests.idealLap, double(laps[1]->lapMsecs));
        qDeleteAll(laps);
    }

    // A receiver's error drifts over seconds: a pass read at one crossing
    // takes the whole drift, one read over the stretch around it a part.
    // Laps a per cent apart keep their order in every sector, and the ideal
    // lap is the best lap.
    void sectorsUnderADriftingError_data()
    {
        QTest::addColumn<int>("rate");
        for (const int rate : {10, 25, 50})
            QTest::addRow("%d Hz", rate) << rate;
    }
    void sectorsUnderADriftingError()
    {
        QFETCH(int, rate);
        FoundLaps found;
        std::vector<std::unique_ptr<madelaps::Lap>> laps;
        for (int i = 0; i < 8; ++i) {
            madelaps::Plan plan;
            plan.rate = rate;
            plan.pace = 1 + 0.01 * ((i * 5) % 8); // the best is lap 0
            plan.driftMetres = 0.75;
            plan.seed = uint64_t(100 + i);
            laps.push_back(std::make_unique<madelaps::Lap>(plan));
            found.tracks.append(laps.back()->track);
        }
        QCOMPARE(found.bestLap(), 0);
        const int count = 5;
        const std::vector<Boundary> boundaries = found.boundaries(count);
        // The points of the track the best lap passed (its own passes are
        // its shares, whatever its error).
        std::vector<double> cuts{0};
        for (const double ms : passTimes(found.analysedLap(0), boundaries, &found.analysedLap(0)))
            cuts.push_back(laps[0]->metresAt(ms));
        cuts.push_back(laps[0]->length());
        // The mean and the worst error of the sectors of all laps, ms.
        const auto errors = [&](const std::vector<std::vector<double>> &sectors) {
            double sum = 0, worst = 0;
            for (size_t i = 0; i < laps.size(); ++i) {
                for (int k = 0; k < count; ++k) {
                    const double truth = laps[i]->timeAt(cuts[size_t(k + 1)]) - laps[i]->timeAt(cuts[size_t(k)]);
                    sum += qAbs(sectors[i][size_t(k)] - truth);
                    worst = std::max(worst, qAbs(sectors[i][size_t(k)] - truth));
                }
            }
            return std::make_pair(sum / double(laps.size() * count), worst);
        };
        std::vector<std::vector<double>> atOneCrossing;
        for (int i = 0; i < found.tracks.size(); ++i)
            atOneCrossing.push_back(sectorTimes(found.analysedLap(i), boundaries));
        const std::vector<std::vector<double>> &sectors = found.sectorTimes(count);
        const auto [mean, worst] = errors(sectors);
        const auto [meanAtOne, worstAtOne] = errors(atOneCrossing);
        QVERIFY2(mean < meanAtOne && worst < 100,
                 qPrintable(QStringLiteral("%1 ms off (%2 at worst), at one crossing %3 (%4)")
                                    .arg(mean).arg(worst).arg(meanAtOne).arg(worstAtOne)));
        const SectorBests bests = sectorBests(sectors);
        QCOMPARE(bests.laps, std::vector<int>(size_t(count), 0));
        QCOMPARE(bests.idealLap, double(laps[0]->lapMsecs));
    }

    // A search's laps read one at a time, in any order, are those read all
    // at once; its sectors those of its laps, a lap that cannot be drawn
    // without any.
    void searchReadsEachLapWhenAskedFor()
    {
        const DrivenCircuit run({{400, 0.3}, {420, 0.3}, {380, 0.6}, {400, 0.3}, {410, 0.2}, {390, 0.4}});
        FoundLaps whole;
        whole.tracks = run.tracks;
        LapTrack still = run.tracks.at(1);
        still.speeds.fill(0);
        whole.tracks.insert(1, still);
        FoundLaps oneByOne;
        oneByOne.tracks = whole.tracks;
        QVERIFY(whole.tracks.size() >= 4);

        const std::vector<std::vector<double>> threeFirst = oneByOne.sectorTimes(3);
        const int last = int(whole.tracks.size()) - 1;
        QCOMPARE(oneByOne.analysedLap(last).distance, lapOf(whole.tracks.at(last)).distance);
        QCOMPARE(int(oneByOne.problem(1)), int(Problem::NoSpeed));
        const std::vector<Lap> &all = whole.analysedLaps();
        QCOMPARE(all.size(), size_t(whole.tracks.size()));
        for (int i = last; i >= 0; --i) {
            QCOMPARE(int(oneByOne.problem(i)), int(problemOf(whole.tracks.at(i))));
            QCOMPARE(oneByOne.analysedLap(i).time, all[size_t(i)].time);
            QCOMPARE(oneByOne.analysedLap(i).gapAfter, all[size_t(i)].gapAfter);
        }
        QCOMPARE(&oneByOne.analysedLaps()[2], &oneByOne.analysedLap(2));
        for (int count = 2; count <= 4; ++count) {
            const std::vector<std::vector<double>> &sectors = (count == 3 ? whole : oneByOne).sectorTimes(count);
            QCOMPARE(sectors.size(), size_t(whole.tracks.size()));
            for (int i = 0; i <= last; ++i) {
                if (i != 1)
                    QCOMPARE(sectors[size_t(i)], sectorTimes(all[size_t(i)], whole.boundaries(count),
                                                             &all[size_t(whole.bestLap())]));
            }
        }
        QVERIFY(threeFirst[1].empty());
        QCOMPARE(threeFirst, whole.sectorTimes(3));
    }

    void idealLapIsNeverSlowerThanTheBest_data()
    {
        QTest::addColumn<int>("seed");
        QTest::addColumn<int>("count");
        for (int seed = 1; seed <= 6; ++seed)
            QTest::addRow("laps %d, %d sectors", seed, seed + 1) << seed << seed + 1;
    }
    void idealLapIsNeverSlowerThanTheBest()
    {
        QFETCH(int, seed);
        QFETCH(int, count);
        circuitlog::Random random{uint64_t(seed)};
        std::vector<std::vector<double>> all;
        double best = 1e18;
        for (int i = 0; i < 8; ++i) {
            const LapTrack track = unevenLap(20 + random.uniform() * 160, random.symmetric(0.4));
            best = std::min(best, double(track.lapMsecs));
            all.push_back(sectorTimes(lapOf(track), count));
        }
        all.insert(all.begin() + 3, std::vector<double>()); // a lap that cannot be drawn
        const SectorBests bests = sectorBests(all);
        QCOMPARE(int(bests.times.size()), count);
        QVERIFY(bests.idealLap <= best);
        for (int i = 0; i < count; ++i) {
            QVERIFY(bests.laps[size_t(i)] != 3);
            QCOMPARE(bests.times[size_t(i)], all[size_t(bests.laps[size_t(i)])][size_t(i)]);
        }
    }

    void idealLapJoinsTheBestSectorsOfDifferentLaps()
    {
        // Fast early and slow late, or the other way round: the best of
        // each half is another lap's.
        const std::vector<std::vector<double>> all = {sectorTimes(lapOf(unevenLap(100, 0.2)), 2),
                                                      sectorTimes(lapOf(unevenLap(100, -0.2)), 2)};
        const SectorBests bests = sectorBests(all);
        QCOMPARE(bests.laps, (std::vector<int>{0, 1}));
        QVERIFY(bests.idealLap < all[0][0] + all[0][1]);
        QVERIFY(bests.idealLap < all[1][0] + all[1][1]);
    }

    void reductionKeepsTwoPointsPerColumnAndEveryPeak_data()
    {
        QTest::addColumn<int>("width");
        QTest::addRow("one column") << 1;
        QTest::addRow("seven") << 7;
        QTest::addRow("a plot") << 640;
        QTest::addRow("more columns than points in the window") << 30000;
    }
    void reductionKeepsTwoPointsPerColumnAndEveryPeak()
    {
        QFETCH(int, width);
        Series s;
        for (int i = 0; i < 20000; ++i) {
            s.x.push_back(i * 0.1);
            s.y.push_back(std::sin(i * 0.01) + (i == 12345 ? 50 : 0) - (i == 777 ? 40 : 0));
        }
        s.y[5000] = std::numeric_limits<double>::infinity();
        s.y[5001] = std::numeric_limits<double>::quiet_NaN();
        const std::vector<PlotPoint> points = reduceToColumns(s, 50, 1900, width);
        QVERIFY(allFinite(points));
        std::vector<int> perColumn(size_t(width), 0);
        int outside = 0;
        double greatest = -1e9, least = 1e9;
        for (const PlotPoint &p : points) {
            if (p.x < 0 || p.x > width + 1e-6) {
                ++outside;
                continue;
            }
            ++perColumn[size_t(std::min(width - 1, int(p.x)))];
            greatest = std::max(greatest, p.y);
            least = std::min(least, p.y);
        }
        QVERIFY(outside <= 2);
        for (const int n : perColumn)
            QVERIFY(n <= 4); // two, and two more where the line breaks
        QVERIFY(int(points.size()) <= 2 * width + 4);
        QCOMPARE(greatest, s.y[12345]);
        QCOMPARE(least, s.y[777]);
        double lo = 0, hi = 0;
        QVERIFY(valueRange(points, width, &lo, &hi));
        QCOMPARE(hi, s.y[12345]);
    }

    void reductionOfNothingDrawsNothing_data()
    {
        QTest::addColumn<double>("from");
        QTest::addColumn<double>("to");
        QTest::addColumn<int>("width");
        QTest::addRow("no width") << 0.0 << 10.0 << 0;
        QTest::addRow("empty window") << 5.0 << 5.0 << 100;
        QTest::addRow("window backwards") << 9.0 << 1.0 << 100;
        QTest::addRow("window not a number") << std::numeric_limits<double>::quiet_NaN() << 1.0 << 100;
    }
    void reductionOfNothingDrawsNothing()
    {
        QFETCH(double, from);
        QFETCH(double, to);
        QFETCH(int, width);
        QVERIFY(reduceToColumns(speedSeries(lapOf(steadyLap())), from, to, width).empty());
    }

    void axisTicksAreRound_data()
    {
        QTest::addColumn<double>("least");
        QTest::addColumn<double>("greatest");
        QTest::addColumn<int>("count");
        QTest::addColumn<std::vector<double>>("ticks");
        QTest::addRow("speeds") << 63.0 << 187.0 << 4 << std::vector<double>{75, 100, 125, 150, 175};
        QTest::addRow("seconds") << -0.7 << 1.3 << 5 << std::vector<double>{-0.5, 0, 0.5, 1};
        QTest::addRow("metres") << 0.0 << 2190.0 << 5 << std::vector<double>{0, 500, 1000, 1500, 2000};
        QTest::addRow("nothing") << 1.0 << 1.0 << 5 << std::vector<double>{};
        // Never fewer than three figures where three are asked for.
        QTest::addRow("inside one step") << 0.1 << 0.9 << 3 << std::vector<double>{0.25, 0.5, 0.75};
        QTest::addRow("a thousand") << -50.0 << 1050.0 << 3 << std::vector<double>{0, 500, 1000};
        QTest::addRow("just over a thousand") << 960.0 << 1040.0 << 3 << std::vector<double>{975, 1000, 1025};
    }

    // Whatever the range and the zoom, a value axis shows three figures or
    // more, evenly spaced, round, within the range.
    void axisShowsThreeFiguresAtLeast_data()
    {
        QTest::addColumn<double>("least");
        QTest::addColumn<double>("greatest");
        QTest::addColumn<int>("count");
        QTest::addRow("a speed zoomed in") << 141.3 << 142.1 << 3;
        QTest::addRow("a step around zero") << -0.004 << 0.003 << 3;
        QTest::addRow("engine speed") << 0.0 << 1100.0 << 3;
        QTest::addRow("just past a round step") << 99.0 << 201.0 << 3;
        QTest::addRow("a flat channel") << 12.5 << 13.5 << 4;
        QTest::addRow("a tall plot") << -3.0 << 250.0 << 12;
        QTest::addRow("a state") << -0.1 << 1.1 << 3;
        QTest::addRow("negative only") << -1734.0 << -1701.0 << 5;
    }
    void axisShowsThreeFiguresAtLeast()
    {
        QFETCH(double, least);
        QFETCH(double, greatest);
        QFETCH(int, count);
        const std::vector<double> ticks = axisTicks(least, greatest, count);
        QVERIFY(ticks.size() >= 3);
        const double step = ticks[1] - ticks[0];
        const double power = std::pow(10.0, std::floor(std::log10(step) + 1e-9));
        const double mantissa = step / power;
        QVERIFY2(qAbs(mantissa - 1) < 1e-6 || qAbs(mantissa - 2) < 1e-6 || qAbs(mantissa - 2.5) < 1e-6
                         || qAbs(mantissa - 5) < 1e-6,
                 qPrintable(QString::number(step)));
        for (size_t i = 0; i < ticks.size(); ++i) {
            QVERIFY(ticks[i] >= least - 1e-9 && ticks[i] <= greatest + 1e-9);
            QVERIFY(qAbs(ticks[i] - ticks[0] - double(i) * step) < step * 1e-6);
            QVERIFY(qAbs(std::round(ticks[i] / step) - ticks[i] / step) < 1e-6);
        }
    }
    void axisTicksAreRound()
    {
        QFETCH(double, least);
        QFETCH(double, greatest);
        QFETCH(int, count);
        QFETCH(std::vector<double>, ticks);
        const std::vector<double> got = axisTicks(least, greatest, count);
        QCOMPARE(got.size(), ticks.size());
        for (size_t i = 0; i < got.size(); ++i)
            QVERIFY(qAbs(got[i] - ticks[i]) < 1e-9);
    }

    // The lap search hands every lap's track over as the lap timer timed
    // it: one per entry of the list, the broken one without a time, each point
    // naming the record it came from.
    void lapSearchGivesEveryLapsTrack()
    {
        circuitlog::Options o;
        o.seconds = 900;
        o.logRate = 10;
        o.pitLap = 3;
        o.sensorChannels = 2;
        const OlogData log = parsedLog(circuitlog::logData(o));
        GPS gps;
        LapFinder finder(gps, {});
        QList<LapTrack> tracks;
        const QVariantMap result = finder.find(log, StartPoint{}, &tracks);
        const QVariantList laps = result.value(QStringLiteral("lapsList")).toList();
        QVERIFY(laps.size() > 5);
        QCOMPARE(tracks.size(), laps.size());
        const int gpsIndex = int(log.channelIds.indexOf(uint8_t(202)));
        int broken = 0;
        for (qsizetype i = 0; i < laps.size(); ++i) {
            const QVariantMap entry = laps.at(i).toMap();
            const LapTrack &t = tracks.at(i);
            QCOMPARE(t.lapMsecs, entry.value(QStringLiteral("lapTimeMsecs")).toUInt());
            if (!entry.value(QStringLiteral("isLapValid")).toBool()) {
                // As far as the lap timer followed it, with no time.
                ++broken;
                QVERIFY(t.distances.size() > 100);
                QCOMPARE(t.records.size(), t.distances.size());
                QVERIFY(!drivenLapOf(t).isEmpty());
                continue;
            }
            QVERIFY(t.distances.size() > 100);
            QCOMPARE(t.records.size(), t.distances.size());
            for (qsizetype p = 0; p < t.records.size(); p += 17) {
                const OlogGpsRecord fix = OlogGpsRecord::fromBytes(log.channelData(gpsIndex) + t.records.at(p) * 80);
                QCOMPARE(double(fix.latitude()), t.lats.at(p));
                QCOMPARE(double(fix.longitude()), t.lons.at(p));
            }
        }
        QCOMPARE(broken, 1);

        // Without asking, nothing is kept.
        finder.find(log, StartPoint{});
        QVERIFY(gps.takeLapTracks().isEmpty());
    }

    // Every channel reads the value the CSV export writes in its column: a
    // sensor's column has the channel's name, the GPS's and the module's
    // come in the CSV's order of theirs (the page names them in Russian).
    void channelsReadAsTheCsvWritesThem()
    {
        circuitlog::Options o;
        o.seconds = 20;
        o.sensorChannels = 36; // slots and custom channels
        const OlogData log = parsedLog(circuitlog::logData(o));
        const CsvExportSettings names = circuitlog::csvSettings(o);
        const std::vector<LapChannel> channels =
                lapchannels::list(log, names, [](uint8_t id) { return QStringLiteral("u%1").arg(id); });
        CsvLogWriter writer(log, names);
        const QStringList header = QString::fromStdString(writer.headerLine()).trimmed().split(QLatin1Char(','));
        QCOMPARE(int(channels.size()), 36 + 3 + 3 + 20 + 4 * 30 + 2);
        for (const uint32_t record : {0u, 17u, 333u}) {
            std::string line;
            writer.buildRow(record, line);
            const QStringList row = QString::fromStdString(line).trimmed().split(QLatin1Char(','));
            const QStringList gpsColumns = olog::csvGpsColumns();
            QStringList pdmColumns = olog::csvPdmColumns(names);
            const int pwmFrom = pdmColumns.size() - CsvExportSettings::PdmOutputCount;
            for (int i = CsvExportSettings::PdmOutputCount - 1; i >= 0; --i) {
                if (!names.pdmOutputPwm[size_t(i)])
                    pdmColumns.removeAt(pwmFrom + i);
            }
            int pdmChannel = 0;
            for (const LapChannel &c : channels) {
                using Kind = LapChannel::Kind;
                const QString csvName = c.kind == Kind::Sensor          ? c.name
                        : c.kind == Kind::GpsCourse                     ? gpsColumns.value(3)
                        : c.kind == Kind::GpsAltitude                   ? gpsColumns.value(6)
                        : c.kind == Kind::GpsSatellites                 ? gpsColumns.value(7)
                                                                        : pdmColumns.value(pdmChannel++);
                const int column = int(header.indexOf(csvName));
                QVERIFY2(column >= 0, qPrintable(c.name));
                const double written = row.at(column).toDouble();
                QVERIFY2(qAbs(lapchannels::value(log, c, record) - written) <= 0.05 + 1e-9, qPrintable(c.name));
            }
        }
        QCOMPARE(channels.front().unit, QStringLiteral("u1"));
        QVERIFY(std::isnan(lapchannels::value(log, channels.front(), log.recordCount)));
        QVERIFY(std::isnan(lapchannels::value(log, channels.front(), -1)));
    }

    // Named for the user: a custom channel by the name the log carries,
    // whatever the program's settings call it now; the dash's own by the
    // name its sensor page gives it; the module's as the CSV does.
    void channelsAreNamedAsTheLogNamesThem_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("name");
        QTest::addRow("a slot") << 1 << QStringLiteral("Страница 1");
        QTest::addRow("another slot") << 31 << QStringLiteral("Страница 31");
        QTest::addRow("the first custom channel") << 100 << QStringLiteral("Давл. тормоз");
        QTest::addRow("another custom channel") << 102 << QStringLiteral("Счётчик");
        QTest::addRow("a custom channel the log names") << 104 << circuitlog::customName(104);
    }
    void channelsAreNamedAsTheLogNamesThem()
    {
        QFETCH(int, id);
        QFETCH(QString, name);
        circuitlog::Options o;
        o.seconds = 5;
        o.sensorChannels = 36;
        OlogData log = parsedLog(circuitlog::logData(o));
        QCOMPARE(log.customChannelNames.size(), 5);
        log.customChannelNames[0] = QStringLiteral("Давл. тормоз");
        log.customChannelNames[2] = QStringLiteral(" Счётчик ");
        const auto pageName = [](uint8_t slot) {
            return slot < 100 ? QStringLiteral("Страница %1").arg(slot) : QStringLiteral("Custom %1, Unit").arg(slot);
        };
        const std::vector<LapChannel> channels =
                lapchannels::list(log, circuitlog::csvSettings(o), {}, pageName);
        QCOMPARE(int(channels.size()), 36 + 3 + 3 + 20 + 4 * 30 + 2);
        const int index = int(log.channelIds.indexOf(uint8_t(id)));
        const auto named = std::find_if(channels.begin(), channels.end(), [index](const LapChannel &c) {
            return c.kind == LapChannel::Kind::Sensor && c.channelIndex == index;
        });
        QVERIFY(named != channels.end());
        QCOMPARE(named->name, name);
        // The GPS's and the module's channels speak the page's language, not
        // the CSV's column names.
        for (const LapChannel &channel : channels) {
            QVERIFY2(!channel.name.contains(QLatin1String("Gps")) && !channel.name.contains(QLatin1String("PDM_")),
                     qPrintable(channel.name));
        }
        const auto course = std::find_if(channels.begin(), channels.end(),
                                         [](const LapChannel &c) { return c.kind == LapChannel::Kind::GpsCourse; });
        QVERIFY(course != channels.end());
        QCOMPARE(course->name, QStringLiteral("Курс GPS"));
        QVERIFY2(channels.back().name.startsWith(QStringLiteral("PDM: ШИМ выхода #")), qPrintable(channels.back().name));
    }
};

OKIRO_TEST_MAIN(TestLapAnalysis)
#include "tst_logs_lap_analysis.moc"
