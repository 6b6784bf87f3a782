// The library's plain parts: a log's summary for every kind of bad input,
// a lap's pass of a sector point, and where a library URL points.

#include "LibraryFixtures.h"
#include "LibraryLocation.h"
#include "LogSummary.h"
#include "SectorPoints.h"
#include "TestEnvironment.h"

#include <QtTest>

#include <cmath>

namespace {

// The day a log without a usable date of its own gets. It differs from the dates written in the
// rows below (2 May, 15 June), so the date of a summary tells which source it came from.
const QDateTime FileTime(QDate(2026, 7, 1), QTime(9, 30), QTimeZone::utc());
// Handed in instead of the clock, so the row dated in the future stays in the future whenever the
// test runs.
const QDateTime Now(QDate(2026, 12, 1), QTime(12, 0), QTimeZone::utc());

// A lap driven east along a parallel at 10 m/s: a point every second.
LapTrack straightLap(int seconds)
{
    LapTrack lap;
    // A degree of longitude shrinks with the cosine of the latitude: at 55° it is about 63 850 m,
    // so the 10 m of one second are about 0.000157°.
    const double metresPerDegree = 111320.0 * std::cos(55.0 * 3.14159265358979323846 / 180.0);
    // Both ends are included: a lap of 20 seconds has 21 points, from 0 m at 0 ms to 200 m at
    // 20000 ms.
    for (int i = 0; i <= seconds; ++i) {
        lap.distances.append(10.0 * i);
        lap.times.append(1000 * i);
        lap.lats.append(55.0);
        lap.lons.append(37.0 + 10.0 * i / metresPerDegree);
    }
    lap.lapMsecs = uint32_t(1000 * seconds);
    return lap;
}

// A point `metres` east of the lap's start and `north` metres off its line. It uses the same scale
// as straightLap, so along(50) falls on the lap's sixth point. Nothing holds it to the lap's
// length.
sectors::Point along(double metres, double north = 0)
{
    const double metresPerDegree = 111320.0 * std::cos(55.0 * 3.14159265358979323846 / 180.0);
    return {55.0 + north / 111320.0, 37.0 + metres / metresPerDegree};
}

} // namespace

// The tests call the library's free functions directly, with no database, and keep nothing in
// members, so a row can be added or run alone.
class TestLibraryParts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A log can be readable and still have no line, and have a line only with fixes to find it by.
    // The date is the log's own where that can be believed, else the file's; `dateFromFile` says
    // which.
    void summaryOfBadInput_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<bool>("hasLine");
        QTest::addColumn<bool>("dateFromFile");
        QTest::addColumn<QDate>("date");
        QTest::newRow("a dated log") << libtest::datedLog(26, 5, 2) << true << false << false << QDate(2026, 5, 2);
        QTest::newRow("a four-digit year") << libtest::datedLog(2025, 5, 2) << true << false << false << QDate(2025, 5, 2);
        QTest::newRow("no date") << libtest::datedLog(0, 0, 0) << true << false << true << FileTime.date();
        QTest::newRow("a date in the future") << libtest::datedLog(99, 1, 1) << true << false << true << FileTime.date();
        QTest::newRow("no GPS") << libtest::noGpsLog() << true << false << true << FileTime.date();
        QTest::newRow("not a log") << libtest::garbage() << false << false << true << FileTime.date();
        QTest::newRow("empty") << QByteArray() << false << false << true << FileTime.date();
        QTest::newRow("a circuit") << libtest::circuitLog({}) << true << true << false << QDate(2026, 6, 15);
    }
    void summaryOfBadInput()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, readable);
        QFETCH(bool, hasLine);
        QFETCH(bool, dateFromFile);
        QFETCH(QDate, date);
        // The empty known line matters: with no dash line to fall back on, `hasLine` can be true
        // only through the log itself.
        const LogSummary s = library::summarizeLog(bytes, QStringLiteral("x.olog"), FileTime, {}, Now);
        QCOMPARE(s.problem.isEmpty(), readable);
        QCOMPARE(s.hasLine, hasLine);
        QCOMPARE(s.dateFromFile, dateFromFile);
        // Read back in UTC, the zone FileTime is given in; a local zone could move a time near
        // midnight to the next day.
        QCOMPARE(QDateTime::fromMSecsSinceEpoch(s.startMs, QTimeZone::utc()).date(), date);
        // Size and hash are expected for garbage and empty input too, so an unreadable log can
        // still be recognised when it is met again.
        QCOMPARE(s.size, bytes.size());
        QCOMPARE(s.hash, library::contentHash(bytes));
        QCOMPARE(s.laps.isEmpty(), !hasLine);
    }

    void dashLineServesALogWithoutItsOwn()
    {
        // The older layout holds no start line: the dash's, named, serves.
        circuitlog::Options o;
        o.seconds = 300;
        o.logRate = 10;
        o.sensorChannels = 1;
        o.moduleState = false;
        o.olderHeader = true;
        const QByteArray bytes = ologtest::pack(circuitlog::logData(o));
        // The line comes from the same options as the log, so the laps driven really cross it; a
        // line elsewhere would give a name but no laps.
        const ologtest::Header line = circuitlog::startLine(o);
        KnownLine dash{StartPoint{line.lat, line.lon, line.course}, QStringLiteral("Домашняя")};
        const LogSummary s = library::summarizeLog(bytes, QStringLiteral("old.olog"), FileTime, dash, Now);
        QVERIFY(s.hasLine);
        QCOMPARE(s.lineName, QStringLiteral("Домашняя"));
        QVERIFY(!s.laps.isEmpty());
        // The same bytes without the dash's line have none, which proves that the line above was
        // not read from the log.
        QVERIFY(!library::summarizeLog(bytes, QStringLiteral("old.olog"), FileTime, {}, Now).hasLine);
    }

    // At 10 m/s the expected time is the distance times 100 ms: 72.5 m gives 7250. The lap is 200
    // m long, so 500 m lies past its end. Standing 15 m aside still counts as a pass, 60 m aside
    // does not.
    void passOfAPoint_data()
    {
        QTest::addColumn<double>("metres");
        QTest::addColumn<double>("north");
        QTest::addColumn<double>("expectedMs"); // NaN: no pass
        QTest::newRow("on a track point") << 50.0 << 0.0 << 5000.0;
        QTest::newRow("between two points") << 55.0 << 0.0 << 5500.0;
        QTest::newRow("beside the track") << 72.5 << 15.0 << 7250.0;
        QTest::newRow("too far beside it") << 72.5 << 60.0 << qQNaN();
        QTest::newRow("the first point") << 0.0 << 0.0 << 0.0;
        QTest::newRow("beyond the end") << 500.0 << 0.0 << qQNaN();
    }
    void passOfAPoint()
    {
        QFETCH(double, metres);
        QFETCH(double, north);
        QFETCH(double, expectedMs);
        const double t = sectors::passTime(straightLap(20), along(metres, north));
        // NaN compares unequal even to itself, so a missed pass needs a check of its own. The 5 ms
        // allowed elsewhere are 5 cm at this speed.
        if (std::isnan(expectedMs))
            QVERIFY2(std::isnan(t), qPrintable(QString::number(t)));
        else
            QVERIFY2(std::fabs(t - expectedMs) < 5, qPrintable(QString::number(t)));
    }

    void sectorsOfALap()
    {
        // A lap of 300 m at even speed: the two boundaries cut it at 100 m and 200 m, passed at
        // 10000 and 20000 ms, which leaves three sectors of 10 s.
        const LapTrack lap = straightLap(30);
        const std::vector<sectors::Point> points = sectors::boundaries(lap);
        QCOMPARE(points.size(), size_t(2));
        QVERIFY(std::fabs(sectors::passTime(lap, points[0]) - 10000) < 5);
        QVERIFY(std::fabs(sectors::passTime(lap, points[1]) - 20000) < 5);
        const std::vector<double> times = sectors::sectorTimes(lap, points);
        QCOMPARE(times.size(), size_t(3));
        for (double t : times)
            QVERIFY(std::fabs(t - 10000) < 5);
        // Points passed in the other order, or one missed: no sectors.
        QVERIFY(sectors::sectorTimes(lap, {points[1], points[0]}).empty());
        // The second point is 200 m off the line, so the lap has no pass of it. One missing pass
        // empties the whole result instead of leaving a partial list.
        QVERIFY(sectors::sectorTimes(lap, {points[0], along(150, 200)}).empty());
        QVERIFY(sectors::boundaries(LapTrack()).empty());
    }

    // The rows stand close on both sides of the two limits, so that a change of either shows: a
    // shift between 95 and 105 m, a turn between 29° and 31°.
    void sameLine_data()
    {
        QTest::addColumn<double>("northMetres");
        QTest::addColumn<double>("turn");
        QTest::addColumn<bool>("same");
        QTest::newRow("the same") << 0.0 << 0.0 << true;
        QTest::newRow("95 m on") << 95.0 << 0.0 << true;
        QTest::newRow("105 m on") << 105.0 << 0.0 << false;
        QTest::newRow("29° turned") << 0.0 << 29.0 << true;
        QTest::newRow("31° turned") << 0.0 << 31.0 << false;
        QTest::newRow("across north, 20°") << 0.0 << 340.0 << true;
    }
    void sameLine()
    {
        QFETCH(double, northMetres);
        QFETCH(double, turn);
        QFETCH(bool, same);
        const double course = 10;
        // The second course is wrapped into one circle: 10° turned by 340° is 350°. The plain
        // difference is 340°, yet the lines are 20° apart across north and must count as the same.
        QCOMPARE(library::sameLine(55.0, 37.0, course, 55.0 + northMetres / 111300.0, 37.0,
                                   std::fmod(course + turn, 360.0)),
                 same);
    }

    void locate_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("server");
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("database");
        QTest::addColumn<bool>("refused");
        // No URL is a valid choice of the local library, not an error; the port still holds its
        // default.
        QTest::newRow("none") << QString() << false << QString() << 5432 << QString() << QString() << false;
        QTest::newRow("a host") << QStringLiteral("postgresql://team@db.local:5433/okiro") << true
                                << QStringLiteral("db.local") << 5433 << QStringLiteral("team")
                                << QStringLiteral("okiro") << false;
        QTest::newRow("default port") << QStringLiteral("postgres://team@db/okiro") << true << QStringLiteral("db")
                                      << 5432 << QStringLiteral("team") << QStringLiteral("okiro") << false;
        QTest::newRow("a socket folder") << QStringLiteral("postgresql://me@/laps?host=/tmp/sock%20dir") << true
                                         << QStringLiteral("/tmp/sock dir") << 5432 << QStringLiteral("me")
                                         << QStringLiteral("laps") << false;
        QTest::newRow("no database: the user's") << QStringLiteral("postgresql://me@db") << true
                                                 << QStringLiteral("db") << 5432 << QStringLiteral("me")
                                                 << QStringLiteral("me") << false;
        QTest::newRow("another scheme") << QStringLiteral("mysql://me@db/x") << false << QString() << 5432
                                        << QString() << QString() << true;
    }
    void locate()
    {
        QFETCH(QString, url);
        QFETCH(bool, server);
        QFETCH(QString, host);
        QFETCH(int, port);
        QFETCH(QString, user);
        QFETCH(QString, database);
        QFETCH(bool, refused);
        QString error;
        // The message starts empty, and a text in it is what tells a refused URL from an absent
        // one: both give a location that is not a server.
        const LibraryLocation at = library::locate(url, QStringLiteral("/data/oKiro"), &error);
        QCOMPARE(at.server, server);
        // The local path is expected for server URLs as well, since the data folder's library
        // serves while a server is awaited.
        QCOMPARE(at.sqlitePath, QStringLiteral("/data/oKiro/sessions.sqlite"));
        QCOMPARE(at.host, host);
        QCOMPARE(at.port, port);
        QCOMPARE(at.user, user);
        QCOMPARE(at.database, database);
        QCOMPARE(!error.isEmpty(), refused);
    }
};

OKIRO_TEST_MAIN(TestLibraryParts)
#include "tst_library_parts.moc"
