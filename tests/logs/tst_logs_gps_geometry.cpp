#include "GpsLapTimer.h"
#include "LapFinder.h"
#include "TestEnvironment.h"

#include <QElapsedTimer>

#include <cmath>

namespace {

double dms(int degrees, int minutes, double seconds)
{
    const double value = std::abs(degrees) + minutes / 60.0 + seconds / 3600.0;
    return degrees < 0 ? -value : value;
}

} // namespace

class TestGpsGeometry : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void geodesicDistance_data()
    {
        QTest::addColumn<double>("lat1");
        QTest::addColumn<double>("lon1");
        QTest::addColumn<double>("lat2");
        QTest::addColumn<double>("lon2");
        QTest::addColumn<double>("metres");
        // Geodesic lengths on WGS-84.
        QTest::newRow("Flinders Peak - Buninyong")
            << dms(-37, 57, 3.72030) << dms(144, 25, 29.52440)
            << dms(-37, 39, 10.15610) << dms(143, 55, 35.38390) << 54972.271;
        QTest::newRow("one degree of meridian at the equator") << 0.0 << 10.0 << 1.0 << 10.0 << 110574.389;
        QTest::newRow("equator to pole") << 0.0 << 0.0 << 90.0 << 0.0 << 10001965.729;
        QTest::newRow("one degree along the equator") << 0.0 << 0.0 << 0.0 << 1.0 << 111319.491;
        QTest::newRow("quarter of the equator") << 0.0 << 0.0 << 0.0 << 90.0 << 10018754.171;
        QTest::newRow("same point") << 55.75 << 37.62 << 55.75 << 37.62 << 0.0;
    }
    void geodesicDistance()
    {
        QFETCH(double, lat1);
        QFETCH(double, lon1);
        QFETCH(double, lat2);
        QFETCH(double, lon2);
        QFETCH(double, metres);
        const double d = GPS::geodesicDistance(lat1, lon1, lat2, lon2);
        QVERIFY2(std::fabs(d - metres) < 0.002, qPrintable(QString::number(d, 'f', 4)));
        QVERIFY(std::fabs(GPS::geodesicDistance(lat2, lon2, lat1, lon1) - metres) < 0.002);
        QVERIFY(std::fabs(LapFinder::gpsDistance(lat1, lon1, lat2, lon2) - metres) < 0.002);
    }

    void nearlyAntipodalGivesZeroPromptly()
    {
        // The iteration does not settle for such points; it must stop.
        QElapsedTimer timer;
        timer.start();
        QCOMPARE(GPS::geodesicDistance(0.0, 0.0, 0.5, 179.7), 0.0);
        QVERIFY(timer.elapsed() < 1000);
    }

    void missingCoordinateGivesNaN()
    {
        QVERIFY(std::isnan(GPS::geodesicDistance(qQNaN(), 1.0, 1.0, 1.0)));
        QVERIFY(std::isnan(GPS::geodesicDistance(1.0, 1.0, 1.0, qQNaN())));
        QVERIFY(!(GPS::geodesicDistance(qQNaN(), 1.0, 1.0, 1.0) <= 20.0));
    }

    void utmOnCentralMeridian_data()
    {
        QTest::addColumn<double>("lat");
        QTest::addColumn<double>("lon");
        QTest::addColumn<double>("northing");
        // k0 times the meridian arc from the equator to 45 degrees
        // (4984944.378 m); south of the equator 10000 km are added.
        QTest::newRow("45 N") << 45.0 << 3.0 << 0.9996 * 4984944.378;
        QTest::newRow("45 S") << -45.0 << 9.0 << 10000000.0 - 0.9996 * 4984944.378;
        QTest::newRow("equator") << 0.0 << 15.0 << 0.0;
    }
    void utmOnCentralMeridian()
    {
        QFETCH(double, lat);
        QFETCH(double, lon);
        QFETCH(double, northing);
        const UtmPoint p = GPS::toUtm(lat, lon);
        QVERIFY(std::fabs(p.easting - 500000.0) < 1e-6);
        QVERIFY2(std::fabs(p.northing - northing) < 0.01, qPrintable(QString::number(p.northing, 'f', 3)));
    }

    void utmZoneExceptions_data()
    {
        QTest::addColumn<double>("lat");
        QTest::addColumn<double>("lon");
        QTest::addColumn<double>("minEasting");
        QTest::addColumn<double>("maxEasting");
        // lon 3 lies on zone 31's central meridian, except in south-west
        // Norway (zone 32, 6 degrees west of its meridian 9).
        QTest::newRow("lon 3, lat 55: zone 31") << 55.0 << 3.0 << 499999.999 << 500000.001;
        QTest::newRow("lon 3, lat 60: zone 32") << 60.0 << 3.0 << 100000.0 << 200000.0;
        // Svalbard: lon 9 belongs to zone 33 (meridian 15), lon 21 to 35 (27).
        QTest::newRow("lon 9, lat 78: zone 33") << 78.0 << 9.0 << 350000.0 << 400000.0;
        QTest::newRow("lon 21, lat 78: zone 35") << 78.0 << 21.0 << 350000.0 << 400000.0;
        QTest::newRow("lon 21, lat 70: zone 34") << 70.0 << 21.0 << 499999.999 << 500000.001;
    }
    void utmZoneExceptions()
    {
        QFETCH(double, lat);
        QFETCH(double, lon);
        QFETCH(double, minEasting);
        QFETCH(double, maxEasting);
        const double e = GPS::toUtm(lat, lon).easting;
        QVERIFY2(e > minEasting && e < maxEasting, qPrintable(QString::number(e, 'f', 3)));
    }

    void distanceToStartLineIsSignedAlongTheCourse_data()
    {
        QTest::addColumn<double>("course");
        QTest::newRow("north") << 0.0;
        QTest::newRow("east") << 90.0;
        QTest::newRow("south-west") << 225.0;
    }
    void distanceToStartLineIsSignedAlongTheCourse()
    {
        QFETCH(double, course);
        const double lat = 0.8, lon = 0.9; // small degrees: fine float resolution
        GPS gps;
        gps.setStartLine(lat, lon, 20, course);
        const double rad = course * M_PI / 180;
        const double perLat = 110574.0 + 1.2; // metres per degree near lat 0.8
        const double perLon = 111319.5 * std::cos(lat * M_PI / 180);
        for (double along : {-15.0, -3.0, 4.0, 12.0}) {
            // A point `along` metres along the course and 6 m to its side.
            const double north = along * std::cos(rad) - 6 * std::sin(rad);
            const double east = along * std::sin(rad) + 6 * std::cos(rad);
            const double d = gps.distanceToStartLine(lat + north / perLat, lon + east / perLon);
            QVERIFY2(std::fabs(d - along) < 0.05, qPrintable(QStringLiteral("%1 for %2").arg(d).arg(along)));
        }
        // Beyond the ends of the 20 m segment the straight line still counts.
        const double far = gps.distanceToStartLine(lat + (-2 * std::cos(rad) - 40 * std::sin(rad)) / perLat,
                                                   lon + (-2 * std::sin(rad) + 40 * std::cos(rad)) / perLon);
        QVERIFY2(std::fabs(far + 2) < 0.05, qPrintable(QString::number(far)));
    }

    void pointOnTheLineIsNotNaN()
    {
        // Rounding may make Heron's product slightly negative on the line.
        GPS gps;
        gps.setStartLine(0.8, 0.9, 20, 0);
        for (int i = -30; i <= 30; ++i) {
            const double d = gps.distanceToStartLine(0.8, 0.9 + i * 1e-6);
            QVERIFY2(!std::isnan(d) && std::fabs(d) < 0.01, qPrintable(QString::number(i)));
        }
    }
};

OKIRO_TEST_MAIN(TestGpsGeometry)
#include "tst_logs_gps_geometry.moc"
