/*
 * Drives the lap timer with synthetic fixes and checks lap times, the lap list, the stored best
 * lap, the comparison with it and the texts for the display. A test usually sets a start line,
 * feeds fixes in time order through processRecord() and then reads the getters. Results depend on
 * the fixes fed earlier, so each test starts with a fresh timer. Circuit::drive() supplies laps
 * whose true times are known, while straightRun() gives single crossings. Time comes from the
 * stamps in the fixes, so minutes of driving pass at once.
 */
#include "GpsLapTimer.h"
#include "GpsTestTrack.h"
#include "RefLapAndStartLine.h"
#include "TestEnvironment.h"

#include <QSignalSpy>

using namespace gpstest;

namespace {

void feed(GPS &gps, const QList<Fix> &fixes)
{
    for (const Fix &f : fixes)
        gps.processRecord(record(f));
}

// The width stands between the longitude and the course, unlike the order lat, lon, course used
// for start points elsewhere.
void setCircuitLine(GPS &gps, const Circuit &c)
{
    gps.setStartLine(c.startLat(), c.startLon(), GPS::DefaultLineWidth, c.startCourse());
}

// Delays the fixes from the given index on by the same amount. Spacing stays as it was on both
// sides, so a single gap appears in front of that index.
void shiftFrom(QList<Fix> &fixes, qsizetype from, int64_t ms)
{
    for (qsizetype i = from; i < fixes.size(); ++i)
        fixes[i].msOfDay += ms;
}

// A broken lap appears here as 0, since its entry holds 0 milliseconds.
QList<uint> lapTimes(const GPS &gps)
{
    QList<uint> times;
    for (const QVariant &lap : gps.lapsList())
        times.append(lap.toMap().value(QStringLiteral("lapTimeMsecs")).toUInt());
    return times;
}

// A straight run northwards across a line that runs east-west through
// (lat, lon): fixes at the given distances (metres, negative before the
// line), 100 ms apart.
QList<Fix> straightRun(double lat, double lon, const QList<double> &northMetres, double knots,
                       double course)
{
    QList<Fix> fixes;
    int64_t ms = 12 * 3600000LL;
    for (double north : northMetres) {
        Fix f = offsetFix(lat, lon, north, 0);
        f.knots = knots;
        f.course = course;
        f.msOfDay = ms;
        ms += 100;
        fixes.append(f);
    }
    return fixes;
}

// Neither coordinate may be 0, because setStartLine() accepts no line there; see
// lineAtZeroOrBrokenCoordinatesIsIgnored().
constexpr double LineLat = 1.30;
constexpr double LineLon = 1.70;

} // namespace

class TestGpsLaps : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void lapTimesFollowTheCrossings_data()
    {
        QTest::addColumn<double>("centreLat");
        QTest::addColumn<double>("centreLon");
        QTest::addColumn<bool>("undated"); // only every tenth fix carries day and month
        QTest::newRow("north-east") << 1.30 << 1.70 << false;
        QTest::newRow("south-west") << -1.30 << -1.70 << false;
        QTest::newRow("date on every tenth fix") << 1.30 << 1.70 << true;
    }
    void lapTimesFollowTheCrossings()
    {
        QFETCH(double, centreLat);
        QFETCH(double, centreLon);
        QFETCH(bool, undated);
        Circuit c;
        c.centreLat = centreLat;
        c.centreLon = centreLon;
        // The outer segments are driven only in part (40 and 20 fixes), so five segments make
        // three laps of about 42, 38 and 40 s. The second number shifts the fixes against the
        // line: timing by whole fixes could be off by nearly 100 ms, against the 3 ms allowed
        // below.
        const QList<Circuit::Segment> segments = {{400, 0.3}, {420, 0.3}, {380, 0.7}, {400, 0.1}, {400, 0.3}};
        QList<Fix> fixes = c.drive(segments, 40, 20);
        if (undated) {
            // Fix 0 keeps its date, so day and month are known before the first crossing at fix
            // 40. The undated fixes must go on with that date: taken as month 0 and day 0 they
            // would throw the time back by months.
            for (qsizetype i = 0; i < fixes.size(); ++i) {
                if (i % 10 != 0)
                    fixes[i].day = fixes[i].month = 0;
            }
        }
        GPS gps;
        setCircuitLine(gps, c);
        feed(gps, fixes);

        const QList<double> expected = Circuit::expectedLapTimes(segments);
        const QList<uint> measured = lapTimes(gps);
        QCOMPARE(measured.size(), expected.size());
        for (int i = 0; i < expected.size(); ++i)
            QVERIFY2(std::fabs(double(measured.at(i)) - expected.at(i)) <= 3.0,
                     qPrintable(QStringLiteral("lap %1: %2 ms, expected %3").arg(i).arg(measured.at(i)).arg(expected.at(i))));

        // The second lap is the fastest.
        const QVariantMap best = gps.lapsList().at(1).toMap();
        QCOMPARE(gps.bestLapFullText(), best.value(QStringLiteral("lapTimeString")).toString());
        QCOMPARE(gps.bestLapFullText(), GPS::lapTimeText(measured.at(1)));
        // The short text is the full one without its last digit, cut and not rounded.
        QCOMPARE(gps.bestLapText(), gps.bestLapFullText().chopped(1));
        QCOMPARE(gps.lastLapText(), GPS::lapTimeText(measured.at(2)).chopped(1));
        QVERIFY(best.value(QStringLiteral("isLapValid")).toBool());
        QCOMPARE(gps.lapNumberText(), QStringLiteral("4"));
        QCOMPARE(gps.lapNumber(), 4);
    }

    void finishedLapEntryCarriesLocalFinishMoment()
    {
        const Circuit c;
        const QList<Circuit::Segment> segments = {{400, 0.3}, {400, 0.3}, {400, 0.3}};
        const QList<Fix> fixes = c.drive(segments, 40, 5);
        GPS gps;
        gps.setUtcOffset(3 * 3600);
        setCircuitLine(gps, c);
        feed(gps, fixes);

        QCOMPARE(gps.lapsList().size(), 1);
        const QVariantMap lap = gps.lapsList().first().toMap();
        // The lap ends on the first fix past the line: fix 40 + 400.
        const Fix finishing = fixes.at(440);
        const QTime finishTime = QTime::fromMSecsSinceStartOfDay(int(finishing.msOfDay)).addSecs(3 * 3600);
        QCOMPARE(lap.value(QStringLiteral("finishTime")).toString(), finishTime.toString(QStringLiteral("HH:mm:ss")));
        QCOMPARE(lap.value(QStringLiteral("finishDate")).toString(), QStringLiteral("15 Jun 26"));
        QCOMPARE(lap.value(QStringLiteral("lapTimeMsecs")).typeId(), QMetaType::UInt);
        QCOMPARE(lap.keys(), (QStringList{"finishDate", "finishTime", "isLapValid", "lapTimeMsecs", "lapTimeString"}));
    }

    void equalLapKeepsTheEarlierAsReference()
    {
        // Identical laps through identical positions: equal to the millisecond.
        const Circuit c;
        const QList<Circuit::Segment> segments = {{400, 0.3}, {400, 0.3}, {400, 0.3}, {400, 0.3}};
        const QList<Fix> fixes = c.drive(segments, 40, 20);
        GPS gps;
        setCircuitLine(gps, c);
        feed(gps, fixes);

        const QList<uint> measured = lapTimes(gps);
        // 400 fixes of 100 ms at unchanged fractions give exactly 40000, so no tolerance is
        // needed.
        QCOMPARE(measured, (QList<uint>{40000, 40000}));

        // The record is kept compressed and has to go through qUncompress() before parse() can
        // read it.
        const auto ref = reflap::parse(qUncompress(gps.bestLapRecord()));
        QVERIFY(ref.has_value());
        QCOMPARE(ref->header.lapTimeMsecs, 40000u);
        // The reference is the first lap, which ended on fix 40 + 400.
        const double finishEngineTime = 6 * 2629746000.0 + 15 * 86400000.0 + double(fixes.at(440).msOfDay);
        QCOMPARE(ref->header.finishTime, uint32_t(finishEngineTime / 1000));
    }

    void bestLapRecordHoldsTheReferenceTrack()
    {
        const Circuit c;
        const QList<Circuit::Segment> segments = {{400, 0.3}, {420, 0.3}, {380, 0.3}, {400, 0.3}};
        GPS gps;
        setCircuitLine(gps, c);
        feed(gps, c.drive(segments, 40, 20));

        const auto ref = reflap::parse(qUncompress(gps.bestLapRecord()));
        QVERIFY(ref.has_value());
        const reflap::Record &r = *ref;
        QCOMPARE(r.header.startLat, c.startLat());
        QCOMPARE(r.header.startLon, c.startLon());
        QCOMPARE(r.header.startCourse, 90.0);
        QCOMPARE(r.header.lapTimeMsecs, lapTimes(gps).at(1));
        // One point at the start plus one per fix of the lap.
        QCOMPARE(int(r.header.pointCount), 380);
        QCOMPARE(r.times.size(), 380);
        // For 380 points this is 48 + 30 × 380 = 11448 bytes; nothing follows the last point.
        QCOMPARE(qUncompress(gps.bestLapRecord()).size(),
                 qsizetype(reflap::HeaderSize + reflap::BytesPerPoint * 380));
        for (int i = 1; i < r.times.size(); ++i) {
            QVERIFY(r.times.at(i) > r.times.at(i - 1));
            QVERIFY(r.distances.at(i) > r.distances.at(i - 1));
        }
        QVERIFY(std::fabs(r.distances.last() - c.circumference()) < 3.0);
        // The lap of 38 s gives the mean speed, here turned into knots. Times 18.52 this is tenths
        // of km/h, the unit of the stored speeds, with one unit of difference allowed.
        const double knots = c.circumference() / 38.0 / MetresPerSecondPerKnot;
        QVERIFY(std::abs(int(r.speeds.at(100)) - int(knots * 18.52)) <= 1);
        // Point 190 of 380 is half a turn past the line, and 1e-5 degrees of latitude is about 1.1
        // m.
        QVERIFY(std::fabs(r.lats.at(190) - c.at(1.5).lat) < 1e-5);
    }

    void shortLoopNeedsTwentySeconds()
    {
        // A loop of 15 s: the crossing after one loop is too early, the one
        // after two loops ends the lap.
        Circuit c;
        c.radius = 30;
        // Two full loops of 150 fixes, 15 s each, lie between the partial ones. Timing goes on
        // through the crossing at 15 s, so the one lap found takes 30 s.
        const QList<Circuit::Segment> segments = {{150, 0.3}, {150, 0.3}, {150, 0.3}, {150, 0.3}};
        GPS gps;
        setCircuitLine(gps, c);
        feed(gps, c.drive(segments, 20, 10));
        const QList<uint> measured = lapTimes(gps);
        QCOMPARE(measured.size(), 1);
        QVERIFY(std::fabs(double(measured.first()) - 30000.0) <= 3.0);
    }

    void standingStill_data()
    {
        QTest::addColumn<int>("slowFixes"); // 1 s apart
        QTest::addColumn<bool>("stops");
        // 60 slow fixes at 1 s span 59 s from first to last, 62 of them span 61 s; the limit for a
        // stop lies between.
        QTest::newRow("59 s") << 60 << false;
        QTest::newRow("61 s") << 62 << true;
    }
    void standingStill()
    {
        QFETCH(int, slowFixes);
        QFETCH(bool, stops);
        const Circuit c;
        const QList<Circuit::Segment> segments = {{400, 0.3}, {400, 0.3}, {400, 0.3}};
        QList<Fix> fixes = c.drive(segments, 40, 20);
        const qsizetype at = 40 + 200; // half way round the first lap
        QList<Fix> still;
        for (int j = 1; j <= slowFixes; ++j) {
            Fix f = fixes.at(at - 1);
            f.knots = 0;
            f.msOfDay += 1000 * j;
            still.append(f);
        }
        // One second more than the last still fix, so times keep rising after the insertion and no
        // gap is long enough to end the lap by itself. With 60 slow fixes the lap grows by 61 s,
        // to 101 s.
        const int64_t pause = 1000LL * (slowFixes + 1);
        shiftFrom(fixes, at, pause);
        for (qsizetype j = 0; j < still.size(); ++j)
            fixes.insert(at + j, still.at(j));

        GPS gps;
        setCircuitLine(gps, c);
        feed(gps, fixes);
        const QList<uint> measured = lapTimes(gps);
        if (stops) {
            // Stopped: the next crossing starts timing again and records
            // the interrupted lap as broken.
            QCOMPARE(measured, (QList<uint>{0}));
            QVERIFY(!gps.lapsList().first().toMap().value(QStringLiteral("isLapValid")).toBool());
            QVERIFY(gps.isLapRunning());
        } else {
            QCOMPARE(measured.size(), 1);
            QVERIFY(std::fabs(double(measured.first()) - (40000.0 + double(pause))) <= 3.0);
        }
    }

    void gapEndsLapAndNextStartAddsBrokenEntry()
    {
        const Circuit c;
        const QList<Circuit::Segment> segments = {{400, 0.3}, {400, 0.3}, {400, 0.3}, {400, 0.3}};
        QList<Fix> fixes = c.drive(segments, 40, 20);
        // Fix 240 now comes 61.1 s after fix 239. The crossing at fix 440 restarts the timing and
        // the one at fix 840 finishes the valid lap.
        shiftFrom(fixes, 40 + 200, 61000); // no fix for 61 s in the first lap
        GPS gps;
        setCircuitLine(gps, c);
        QSignalSpy running(&gps, &GPS::lapRunningStateChanged);
        feed(gps, fixes);

        const QVariantList laps = gps.lapsList();
        QCOMPARE(laps.size(), 2);
        const QVariantMap broken = laps.first().toMap();
        // The type check matters: a missing key would also read as 0 through toInt(). A finished
        // lap holds its time as uint instead.
        QCOMPARE(broken.value(QStringLiteral("lapTimeMsecs")).typeId(), QMetaType::Int);
        QCOMPARE(broken.value(QStringLiteral("lapTimeMsecs")).toInt(), 0);
        QCOMPARE(broken.value(QStringLiteral("finishTime")).toString(), QString());
        QCOMPARE(broken.value(QStringLiteral("finishDate")).toString(), QString());
        QCOMPARE(broken.value(QStringLiteral("lapTimeString")).toString(), QString());
        QCOMPARE(broken.value(QStringLiteral("isLapValid")).toBool(), false);
        QVERIFY(laps.at(1).toMap().value(QStringLiteral("isLapValid")).toBool());
        QVERIFY(std::fabs(laps.at(1).toMap().value(QStringLiteral("lapTimeMsecs")).toDouble() - 40000.0) <= 3.0);

        // false (first fix after engine time 0), true (start), false (gap),
        // true (restart), true (finish)
        QList<bool> states;
        for (const auto &args : running)
            states.append(args.at(0).toBool());
        // The finish emits true without a false before it, as the crossing that ends a lap also
        // begins the next.
        QCOMPARE(states, (QList<bool>{false, true, false, true, true}));
    }

    void sameTimeRecordChangesNothing()
    {
        GPS gps;
        gps.setStartLine(LineLat, LineLon, GPS::DefaultLineWidth, 0);
        QList<Fix> fixes = straightRun(LineLat, LineLon, {-100}, 30, 0);
        feed(gps, fixes);
        const double lat = gps.currentLat();
        Fix again = offsetFix(LineLat, LineLon, -50, 0);
        // Moved by 50 m but with the same time stamp: the record must be dropped whole, so the
        // latitude stays that of the first fix.
        again.msOfDay = fixes.first().msOfDay;
        again.knots = 30;
        gps.processRecord(record(again));
        QCOMPARE(gps.currentLat(), lat);
    }

    void firstDatedRecordStopsTheIdleLap()
    {
        GPS gps;
        gps.setStartLine(LineLat, LineLon, GPS::DefaultLineWidth, 0);
        QSignalSpy running(&gps, &GPS::lapRunningStateChanged);
        feed(gps, straightRun(LineLat, LineLon, {-100}, 30, 0));
        // One false arrives although no lap was running, so listeners must be ready for a stop
        // that follows no start.
        QCOMPARE(running.size(), 1);
        QCOMPARE(running.first().at(0).toBool(), false);
    }

    void startNeedsCourseAndPosition_data()
    {
        QTest::addColumn<double>("startCourse");
        QTest::addColumn<double>("recordCourse");
        QTest::addColumn<bool>("hasPosition");
        QTest::addColumn<bool>("starts");
        QTest::newRow("same course") << 10.0 << 10.0 << true << true;
        QTest::newRow("99 degrees off") << 10.0 << 109.0 << true << true;
        // The courses are compared as plain numbers: 350 − 10 = 340, not 20, so the crossing does
        // not start a lap, while the 99 degrees of the row above do.
        QTest::newRow("no wrap at 360") << 10.0 << 350.0 << true << false;
        QTest::newRow("no position") << 10.0 << 10.0 << false << false;
    }
    void startNeedsCourseAndPosition()
    {
        QFETCH(double, startCourse);
        QFETCH(double, recordCourse);
        QFETCH(bool, hasPosition);
        QFETCH(bool, starts);
        GPS gps;
        gps.setStartLine(LineLat, LineLon, GPS::DefaultLineWidth, startCourse);
        QList<Fix> fixes;
        const double courseRad = startCourse * Pi / 180;
        for (int i = 0; i < 6; ++i) {
            // Six fixes at −7.5, −4.5, −1.5, 1.5, 4.5 and 7.5 m, so the line is crossed between
            // the third and the fourth. The positions follow startCourse even when the reported
            // course differs, so a missing start is not due to the path.
            const double along = -7.5 + 3.0 * i;
            Fix f = offsetFix(LineLat, LineLon, along * std::cos(courseRad), along * std::sin(courseRad));
            f.knots = 30;
            f.course = recordCourse;
            f.msOfDay = 12 * 3600000LL + 100 * i;
            f.hasPosition = hasPosition;
            fixes.append(f);
        }
        feed(gps, fixes);
        QCOMPARE(gps.isLapRunning(), starts);
    }

    void crossingOffsetIsTakenOnce_data()
    {
        QTest::addColumn<double>("nominalMs");
        QTest::addColumn<int>("expected");
        QTest::newRow("40 ms") << 40.5 << 40;
        // A take returns 2 when there is nothing to report, so 2.7 ms cut to 2 would look like no
        // crossing; this row expects 3, while 40.5 is cut to 40.
        QTest::newRow("2.7 ms reads as 3") << 2.7 << 3;
    }
    void crossingOffsetIsTakenOnce()
    {
        QFETCH(double, nominalMs);
        QFETCH(int, expected);
        const double knots = 100;
        // Distance covered in nominalMs at 100 knots, or 51.444 m/s: 2.083 m for 40.5 ms, 0.139 m
        // for 2.7 ms. The fix placed this far before the line is thus nominalMs away from it.
        const double before = nominalMs / 1000.0 * 0.51444 * knots;
        GPS gps;
        gps.setStartLine(LineLat, LineLon, GPS::DefaultLineWidth, 0);
        const QList<Fix> fixes = straightRun(LineLat, LineLon, {-12, -before, 4, 9, 14}, knots, 0);
        QList<int> taken;
        for (const Fix &f : fixes) {
            gps.processRecord(record(f));
            taken.append(gps.takeCrossingOffset());
        }
        // The offset shows up on the fix at 4 m, the first past the line. Asking for it clears it,
        // so the next fix reads 2 again.
        QCOMPARE(taken, (QList<int>{2, 2, expected, 2, 2}));
        QVERIFY(gps.isLapRunning());
    }

    void gainLoss_data()
    {
        QTest::addColumn<int>("referenceSamples");
        QTest::addColumn<int>("lapSamples");
        QTest::addColumn<QString>("text"); // empty: a number near the expected value
        // Half a lap takes 300 fixes against 200 in the reference. Those 100 fixes are 10 s,
        // beyond the limit of 9 s, so the text is capped.
        QTest::newRow("far behind") << 400 << 600 << "9.0+";
        QTest::newRow("far ahead") << 600 << 400 << "-9.0+";
        QTest::newRow("half a second ahead") << 400 << 390 << "";
        QTest::newRow("half a second behind") << 400 << 410 << "";
    }
    void gainLoss()
    {
        QFETCH(int, referenceSamples);
        QFETCH(int, lapSamples);
        QFETCH(QString, text);
        const Circuit c;
        const QList<Circuit::Segment> segments = {{referenceSamples, 0.5}, {referenceSamples, 0.5}, {lapSamples, 0.5}};
        const QList<Fix> fixes = c.drive(segments, 40, lapSamples / 2);
        GPS gps;
        setCircuitLine(gps, c);
        // Stops at the last fix before the first lap is complete.
        feed(gps, fixes.mid(0, 40 + referenceSamples));
        QCOMPARE(gps.gainLossText(), QStringLiteral("-?")); // no reference before the first lap ends
        // Like the dash, ask after every fix: the nearest-point search
        // resumes where it stopped on the previous one.
        for (const Fix &f : fixes.mid(40 + referenceSamples)) {
            gps.processRecord(record(f));
            gps.gainLossMsecs();
        }

        // Half way round: the same place was passed (lapSamples − referenceSamples) * 50 ms
        // earlier in the reference lap.
        const double expected = (lapSamples - referenceSamples) * 50.0;
        const QString shown = gps.gainLossText();
        if (!text.isEmpty()) {
            QCOMPARE(shown, text);
            QCOMPARE(double(gps.lastGainLossMsecs()), expected > 0 ? 9000.0 : -9000.0);
        } else {
            QVERIFY2(std::fabs(gps.lastGainLossMsecs() - expected) <= 20, qPrintable(shown));
            // For 390 samples against 400 the expected difference is −10 × 50 = −500 ms, shown
            // near -0.50: negative means ahead of the reference.
            QCOMPARE(shown, QString::number(gps.lastGainLossMsecs() / 1000.0, 'f', 2));
            QCOMPARE(shown.startsWith(QLatin1Char('-')), expected < 0);
        }
    }

    void preparedRecordsRunTheSame_data()
    {
        QTest::addColumn<int>("kept"); // what the prepared records hold as the step before them
        QTest::newRow("nothing") << 0;
        QTest::newRow("the distance from the fix before") << 1;
        QTest::newRow("a wrong distance from another point") << 2;
    }
    void preparedRecordsRunTheSame()
    {
        QFETCH(int, kept);
        const Circuit c;
        const QList<Fix> fixes = c.drive({{400, 0.3}, {420, 0.3}, {380, 0.3}, {400, 0.3}}, 40, 200);
        QList<PreparedGpsRecord> prepared;
        for (int i = 0; i < fixes.size(); ++i) {
            PreparedGpsRecord p = GPS::prepare(record(fixes.at(i)));
            if (kept == 1 && i > 0)
                GPS::prepareStep(p, GPS::geoPoint(fixes.at(i - 1).lat, fixes.at(i - 1).lon, 0.017453292519943295));
            if (kept == 2) {
                // This step belongs to the circuit's centre, where no fix lies, so the timer must
                // measure the distance itself. Were the 1e6 m used, the lap distances compared
                // below would differ.
                GPS::prepareStep(p, GPS::geoPoint(c.centreLat, c.centreLon, 0.017453292519943295));
                p.stepMetres = 1e6; // only ever taken for a start point it was not made from
            }
            prepared.append(p);
        }

        GPS plain, fast;
        setCircuitLine(plain, c);
        setCircuitLine(fast, c);
        // Twice over, as the LD export drives its timer: the second run
        // takes the steps the first one kept.
        for (int run = 0; run < 2; ++run) {
            // The second run repeats the same fixes, so its times jump back to the beginning; the
            // reset has to come before them.
            plain.resetLap();
            fast.resetLap();
            for (int i = 0; i < fixes.size(); ++i) {
                plain.processRecord(record(fixes.at(i)));
                fast.processRecord(prepared[i]);
                // To the last bit, not within the test library's tolerance.
                QCOMPARE(QString::number(fast.lapDistance(), 'g', 17), QString::number(plain.lapDistance(), 'g', 17));
                QCOMPARE(fast.gainLossMsecs(), plain.gainLossMsecs()); // whole milliseconds
                // Both timers are asked after each fix because the questions change state:
                // takeCrossingOffset() clears what it returns, and the gain search moves on.
                QCOMPARE(fast.takeCrossingOffset(), plain.takeCrossingOffset());
            }
            QCOMPARE(fast.lapsList(), plain.lapsList());
            QCOMPARE(fast.bestLapRecord(), plain.bestLapRecord());
        }
        // The drive holds two full laps, and the list still has two after both runs, so laps do
        // not add up across a reset.
        QCOMPARE(lapTimes(plain).size(), 2);
    }

    void gainLossTextWithoutRunningLap()
    {
        const Circuit c;
        QList<Fix> fixes = c.drive({{400, 0.3}, {400, 0.3}, {400, 0.3}}, 40, 20);
        Fix late = fixes.last();
        // The gap of 61 s ends the running second lap, while the finished first one stays as the
        // reference.
        late.msOfDay += 61000;
        fixes.append(late);
        GPS gps;
        setCircuitLine(gps, c);
        feed(gps, fixes);
        QCOMPARE(gps.gainLossText(), QStringLiteral("--"));
        QCOMPARE(gps.lapNumberText(), QStringLiteral("2"));
        // A missing reference takes precedence over the missing lap, so the text changes although
        // still no lap is running.
        gps.eraseRefLap();
        QCOMPARE(gps.gainLossText(), QStringLiteral("-?"));
    }

    void freshTimerTexts()
    {
        GPS gps;
        QCOMPARE(gps.bestLapText(), QStringLiteral("0:0.00"));
        QCOMPARE(gps.lastLapText(), QStringLiteral("0:0.00"));
        QCOMPARE(gps.bestLapFullText(), QString());
        QCOMPARE(gps.currentLapTimeText(), QStringLiteral("0:0.0"));
        QCOMPARE(gps.lapNumberText(), QStringLiteral("--"));
        QCOMPARE(gps.lapNumber(), -1);
        QCOMPARE(gps.takeCrossingOffset(), int16_t(2));
        QVERIFY(gps.bestLapRecord().isEmpty());
    }

    void currentLapTimeShowsTenths()
    {
        const Circuit c;
        // The last segment stops after 124 of its 400 fixes: 123 intervals plus 30 ms are 12.33 s,
        // cut to tenths.
        const QList<Fix> fixes = c.drive({{400, 0.3}, {400, 0.3}}, 40, 124);
        GPS gps;
        setCircuitLine(gps, c);
        feed(gps, fixes);
        // The line lies 30 ms before fix 40; fix 163 comes 12.3 s after it.
        QCOMPARE(gps.currentLapTimeText(), QStringLiteral("0:12.3"));
        QCOMPARE(gps.lapNumberText(), QStringLiteral("1"));
    }

    void newStartLineForgetsThePreviousRun()
    {
        const Circuit c;
        GPS gps;
        setCircuitLine(gps, c);
        feed(gps, c.drive({{400, 0.3}, {400, 0.3}, {400, 0.3}}, 40, 20));
        QVERIFY(!gps.bestLapRecord().isEmpty());
        QVERIFY(!gps.bestLapFullText().isEmpty());

        // The very same line again: setting a line clears the lap list and the best lap even when
        // its values do not change.
        setCircuitLine(gps, c);
        QVERIFY(gps.lapsList().isEmpty());
        QVERIFY(gps.bestLapRecord().isEmpty());
        QCOMPARE(gps.bestLapFullText(), QString());
        QCOMPARE(gps.bestLapText(), QStringLiteral("0:0.00"));
    }

    void lineAtZeroOrBrokenCoordinatesIsIgnored_data()
    {
        QTest::addColumn<double>("lat");
        QTest::addColumn<double>("lon");
        QTest::addColumn<double>("course");
        // A zero in either coordinate counts as no position, even though the other is usable. The
        // rows after these add values that are not finite.
        QTest::newRow("latitude 0") << 0.0 << LineLon << 90.0;
        QTest::newRow("longitude 0") << LineLat << 0.0 << 90.0;
        QTest::newRow("NaN latitude") << qQNaN() << LineLon << 90.0;
        QTest::newRow("infinite course") << LineLat << LineLon << qInf();
    }
    void lineAtZeroOrBrokenCoordinatesIsIgnored()
    {
        QFETCH(double, lat);
        QFETCH(double, lon);
        QFETCH(double, course);
        GPS gps;
        gps.setStartLine(lat, lon, GPS::DefaultLineWidth, course);
        QVERIFY(!gps.isStartLineValid());
        feed(gps, straightRun(LineLat, LineLon, {-10, -5, 5}, 30, 0));
        QCOMPARE(gps.currentLat(), 0.0); // records are not even looked at
    }
};

OKIRO_TEST_MAIN(TestGpsLaps)
#include "tst_logs_gps_laps.moc"
