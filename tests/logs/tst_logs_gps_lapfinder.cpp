/*
 * Turns simulated circuit drives into .olog byte streams, parses them and runs the lap search over
 * the result, checking the returned map, the progress calls and the state left in the lap timer.
 * Fixes go through encode() into currentLog() or olderLog(), then through parsed() into find(),
 * which returns the map together with the reported percentages. Each search test creates its own
 * timer and passes it in, so it can be inspected afterwards. The main thing varied is whether the
 * start line comes from the log header or from the settings.
 */
#include "GpsLapTimer.h"
#include "GpsTestTrack.h"
#include "LapFinder.h"
#include "OlogReader.h"
#include "TestEnvironment.h"

#include <QtEndian>

#include <cstring>
#include <limits>

using namespace gpstest;

namespace {

template<typename T>
void append(QByteArray &bytes, T value)
{
    value = qToLittleEndian(value);
    bytes.append(reinterpret_cast<const char *>(&value), sizeof value);
}

// Moves the bits into an integer first, so that the byte swap in append() never produces a float
// with scrambled bits.
void appendFloat(QByteArray &bytes, float value)
{
    quint32 raw;
    std::memcpy(&raw, &value, 4);
    append<quint32>(bytes, raw);
}

QByteArray gpsBlock(const QList<Fix> &fixes)
{
    QByteArray block;
    for (const Fix &f : fixes)
        block += encode(f);
    return block;
}

// Log data of the current layout with a sensor channel (id 3) before the GPS
// channel, or only the sensor channel when `withGps` is false.
QByteArray currentLog(const QList<Fix> &fixes, float lat, float lon, float course, bool withGps = true)
{
    const quint32 records = quint32(fixes.size());
    QByteArray log;
    log.append(char(3));  // version
    log.append(char(10)); // records per second
    log.append(char(withGps ? 2 : 1));
    log.append(char(0));
    appendFloat(log, lat);
    appendFloat(log, lon);
    appendFloat(log, course);
    append<quint32>(log, records);
    log.append(char(3));
    if (withGps)
        log.append(char(202));
    // Block sizes in bytes, in the same order as the channel ids: 2 per sensor record, 80 per GPS
    // record. For 860 fixes that is 1720 and 68800, and the data below has to follow in that order
    // and length.
    append<quint32>(log, records * 2);
    if (withGps)
        append<quint32>(log, records * 80);
    log.append(QByteArray(int(records) * 2, '\x01'));
    if (withGps)
        log.append(gpsBlock(fixes));
    return log;
}

// Unlike currentLog(), this layout carries neither a start line nor block sizes, so a search in it
// depends on the line from the settings.
QByteArray olderLog(const QList<Fix> &fixes)
{
    QByteArray log;
    log.append(char(0));
    log.append(char(5));
    log.append(char(1));
    append<quint32>(log, quint32(fixes.size()));
    log.append(char(202));
    log.append(gpsBlock(fixes));
    return log;
}

OlogData parsed(const QByteArray &log)
{
    OlogData data;
    data.fileName = QStringLiteral("track.olog");
    QString error;
    // QVERIFY() would not work here, since it leaves the function with a plain return and this one
    // returns a value.
    if (!olog::parseOlogData(log, data, &error))
        qFatal("test log not readable: %s", qPrintable(error));
    return data;
}

struct Run
{
    QVariantMap result;
    QList<int> progress;
};

Run find(GPS &gps, const OlogData &data, const StartPoint &dash)
{
    Run run;
    // The callback fills run by reference, so the finder must not be kept beyond this function.
    LapFinder finder(gps, [&run](int percent) { run.progress.append(percent); });
    run.result = finder.find(data, dash);
    return run;
}

// First and last segments are driven only in part: 40 fixes before the first crossing, 20 after
// the last. At 100 ms per fix this leaves two full laps, of 420 fixes (about 42 s) and 380 fixes
// (about 38 s).
QList<Fix> threeLaps(const Circuit &c)
{
    return c.drive({{400, 0.3}, {420, 0.3}, {380, 0.3}, {400, 0.3}}, 40, 20);
}

} // namespace

class TestLapFinder : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void logWithoutGps()
    {
        const Circuit c;
        GPS gps;
        const Run run = find(gps, parsed(currentLog(threeLaps(c), 1, 2, 3, false)), StartPoint{1, 2, 3});
        QCOMPARE(run.result, (QVariantMap{{QStringLiteral("version"), 3},
                                          {QStringLiteral("fileName"), QStringLiteral("track.olog")},
                                          {QStringLiteral("logRate"), 10},
                                          {QStringLiteral("lapsError"), QStringLiteral("Данные GPS не найдены\nв данном лог файле!")}}));
        QVERIFY(run.progress.isEmpty());
    }

    void lapsFound()
    {
        const Circuit c;
        const float lat = float(c.startLat()), lon = float(c.startLon()), course = float(c.startCourse());
        GPS gps;
        const Run run = find(gps, parsed(currentLog(threeLaps(c), lat, lon, course)), StartPoint{});
        const QVariantMap &r = run.result;
        // Keys of a QVariantMap are sorted, so the list is alphabetical; it also shows that
        // lapsError is absent.
        QCOMPARE(r.keys(), (QStringList{"bestLapMsec", "bestLapString", "fileName", "lapsCount", "lapsList",
                                        "logRate", "startPointCourse", "startPointLat", "startPointLon", "version"}));
        QCOMPARE(r.value("startPointLat").typeId(), QMetaType::Float);
        QCOMPARE(r.value("startPointLat").toFloat(), lat);
        QCOMPARE(r.value("startPointLon").toFloat(), lon);
        QCOMPARE(r.value("startPointCourse").toFloat(), course);
        QCOMPARE(r.value("lapsCount").typeId(), QMetaType::LongLong);
        QCOMPARE(r.value("lapsCount").toLongLong(), 2);
        const QVariantList laps = r.value("lapsList").toList();
        QCOMPARE(laps, gps.lapsList());
        // The second lap (380 fixes) is the faster one.
        const QVariantMap best = laps.at(1).toMap();
        QCOMPARE(r.value("bestLapString").toString(), best.value("lapTimeString").toString());
        QCOMPARE(r.value("bestLapMsec").typeId(), QMetaType::UInt);
        QCOMPARE(r.value("bestLapMsec"), best.value("lapTimeMsecs"));
        QCOMPARE(run.progress.last(), 100);
        // The timer keeps the log's best lap for the reference-lap operations.
        QVERIFY(!gps.bestLapRecord().isEmpty());
    }

    void startLineChoice_data()
    {
        // A course of 0 means that there is no line, in the header as in the settings. The
        // header's line comes first, the settings' line is taken when the header has none, and
        // with neither the search ends in an error.
        QTest::addColumn<bool>("olderLayout");
        QTest::addColumn<float>("headerCourse");
        QTest::addColumn<bool>("dashHasLine");
        QTest::addColumn<bool>("fromHeader");
        QTest::addColumn<QString>("lapsError");
        QTest::newRow("header line") << false << 90.0f << true << true << "";
        QTest::newRow("header course 0: the settings' line") << false << 0.0f << true << false << "";
        QTest::newRow("older layout: the settings' line") << true << 90.0f << true << false << "";
        QTest::newRow("no line anywhere") << false << 0.0f << false << false
                                          << "Некорректные координаты\nстартовой линии!";
        QTest::newRow("older layout, settings without course") << true << 90.0f << false << false
                                                               << "Некорректные координаты\nстартовой линии!";
    }
    void startLineChoice()
    {
        QFETCH(bool, olderLayout);
        QFETCH(float, headerCourse);
        QFETCH(bool, dashHasLine);
        QFETCH(bool, fromHeader);
        QFETCH(QString, lapsError);
        const Circuit c;
        const float lat = float(c.startLat()), lon = float(c.startLon());
        const QList<Fix> fixes = threeLaps(c);
        const OlogData data = parsed(olderLayout ? olderLog(fixes) : currentLog(fixes, lat, lon, headerCourse));
        // Without a line the settings still hold a position, but course 0.
        const StartPoint dash{lat, lon, dashHasLine ? 90.0f : 0.0f};
        GPS gps;
        const Run run = find(gps, data, dash);
        const QVariantMap &r = run.result;
        if (!lapsError.isEmpty()) {
            QCOMPARE(r.value("lapsError").toString(), lapsError);
            QVERIFY(!r.contains("startPointLat") && !r.contains("startPointLon") && !r.contains("startPointCourse"));
            QVERIFY(!gps.isStartLineValid());
            QVERIFY(run.progress.isEmpty());
            return;
        }
        QVERIFY(!r.contains("lapsError"));
        QCOMPARE(r.value("lapsCount").toLongLong(), 2);
        if (fromHeader) {
            QCOMPARE(r.value("startPointCourse").toFloat(), 90.0f);
        } else {
            // With the settings' line the keys are present but hold an int 0 in place of the
            // position; the type tells it from a float taken from the header.
            for (const char *key : {"startPointLat", "startPointLon", "startPointCourse"}) {
                QCOMPARE(r.value(key).typeId(), QMetaType::Int);
                QCOMPARE(r.value(key).toInt(), 0);
            }
        }
    }

    void damagedHeaderLineCannotBeBuilt()
    {
        const Circuit c;
        GPS gps;
        // The header's course of 90 is enough to choose its line, NaN latitude or not. The usable
        // line in the settings is not a fallback.
        const Run run = find(gps, parsed(currentLog(threeLaps(c), std::numeric_limits<float>::quiet_NaN(), float(c.startLon()), 90)),
                             StartPoint{float(c.startLat()), float(c.startLon()), 90});
        QCOMPARE(run.result.value("lapsError").toString(), QStringLiteral("Ошибка постройки\nстартовой линии!"));
        QVERIFY(run.progress.isEmpty());
    }

    void noCrossingStillEndsAtHundred()
    {
        // 1000 fixes parked far from the line.
        const Circuit c;
        QList<Fix> fixes;
        for (int i = 0; i < 1000; ++i) {
            Fix f = c.at(0.5);
            f.knots = 20;
            f.msOfDay = 12 * 3600000LL + 100 * i;
            fixes.append(f);
        }
        GPS gps;
        const Run run = find(gps, parsed(currentLog(fixes, float(c.startLat()), float(c.startLon()), 90)), StartPoint{});
        QCOMPARE(run.result.value("lapsError").toString(), QStringLiteral("Круги не найдены"));
        QVERIFY(!run.result.contains("lapsCount"));
        // 1000 records give 99 calls: each percentage from 2 to 100 once, in order.
        QList<int> expected;
        for (int p = 2; p <= 100; ++p)
            expected.append(p);
        QCOMPARE(run.progress, expected);
    }

    void brokenLapIsNeverTheBest()
    {
        // A lap interrupted by a 61 s gap, then a new start: one broken entry.
        const Circuit c;
        QList<Fix> fixes = c.drive({{400, 0.3}, {400, 0.3}, {400, 0.3}}, 40, 20);
        // Fix 240 is halfway round the only full lap: 40 lead-in fixes plus 200 of 400. The
        // crossing at fix 440 then restarts the timing.
        for (qsizetype i = 240; i < fixes.size(); ++i)
            fixes[i].msOfDay += 61000;
        GPS gps;
        const Run run = find(gps, parsed(currentLog(fixes, float(c.startLat()), float(c.startLon()), 90)), StartPoint{});
        QCOMPARE(run.result.value("lapsCount").toLongLong(), 1);
        QCOMPARE(run.result.value("bestLapString").toString(), QString());
        QVERIFY(!run.result.contains("bestLapMsec"));
    }

    void countsBeyondTheDataAreNotRead()
    {
        // A description that promises more GPS records than the data holds.
        const Circuit c;
        // 40 fixes before the line and 60 after it start a lap but do not end it. The count is
        // raised after parsing, so the search itself has to stop at the data present.
        OlogData data = parsed(olderLog(threeLaps(c).mid(0, 100)));
        data.recordCount = 0x7FFFFFFF;
        GPS gps;
        const Run run = find(gps, data, StartPoint{float(c.startLat()), float(c.startLon()), 90});
        QCOMPARE(run.result.value("lapsError").toString(), QStringLiteral("Круги не найдены"));
        QCOMPARE(run.progress.last(), 100);
    }

    void distanceOfEqualPositionsIsZero()
    {
        // The tolerance of QCOMPARE() for doubles is relative and vanishes at 0.0, so the result
        // must be exactly zero.
        QCOMPARE(LapFinder::gpsDistance(55.75, 37.62, 55.75, 37.62), 0.0);
    }
};

OKIRO_TEST_MAIN(TestLapFinder)
#include "tst_logs_gps_lapfinder.moc"
