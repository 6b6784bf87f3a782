/*
 * Checks GPS distance, projection and start-line calculations against known lengths and
 * constructed points. Geodesic distances are compared with reference values to 2 mm, and that
 * formula then judges a cheaper bound, which may stay undecided but must not claim too great a
 * distance. The UTM tests pin down zone choice through the easting. The start-line tests place
 * points at known offsets from a line and expect the signed distance back.
 */
#include "GpsLapTimer.h"
#include "LapFinder.h"
#include "TestEnvironment.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

double dms(int degrees, int minutes, double seconds)
{
    const double value = std::abs(degrees) + minutes / 60.0 + seconds / 3600.0;
    return degrees < 0 ? -value : value;
}

} // namespace

// Qt Test runs the private slots as tests. A slot ending in _data runs before its namesake and
// fills a table; the namesake then runs once per row and reads the columns by name with QFETCH.
// Values in a row must follow the order and types of the addColumn calls.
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
        // Swapping the end points must not change the length, and LapFinder must agree with GPS to
        // the same tolerance.
        QVERIFY(std::fabs(GPS::geodesicDistance(lat2, lon2, lat1, lon1) - metres) < 0.002);
        QVERIFY(std::fabs(LapFinder::gpsDistance(lat1, lon1, lat2, lon2) - metres) < 0.002);
    }

    void nearlyAntipodalGivesZeroPromptly()
    {
        // The iteration does not settle for such points; it must stop.
        QElapsedTimer timer;
        timer.start();
        // Zero is the expected answer for a pair that did not converge, not a real distance: these
        // points are almost half the globe apart.
        QCOMPARE(GPS::geodesicDistance(0.0, 0.0, 0.5, 179.7), 0.0);
        QVERIFY(timer.elapsed() < 1000);
    }

    void missingCoordinateGivesNaN()
    {
        QVERIFY(std::isnan(GPS::geodesicDistance(qQNaN(), 1.0, 1.0, 1.0)));
        QVERIFY(std::isnan(GPS::geodesicDistance(1.0, 1.0, 1.0, qQNaN())));
        // Comparisons with NaN are false, so a "within 20 m" check written this way rejects a
        // missing position by itself.
        QVERIFY(!(GPS::geodesicDistance(qQNaN(), 1.0, 1.0, 1.0) <= 20.0));
    }

    void boundNeverOverstates_data()
    {
        QTest::addColumn<double>("lat1");
        QTest::addColumn<double>("lon1");
        QTest::addColumn<double>("lat2");
        QTest::addColumn<double>("lon2");
        QTest::addColumn<double>("limit");
        // The verdict must match exactly, so false is also required for points that are farther
        // but too close to call.
        QTest::addColumn<bool>("decides"); // the bound alone may say "farther"
        // Just beyond and just within the start radius, north and east.
        const double north = 20.0 / 111319.0;
        // A degree of longitude shrinks with the cosine of the latitude: at 55.7 it is about 62700
        // m, so 20 m east is about 0.00032 degrees, against 0.00018 north.
        const double east = 20.0 / (111319.0 * std::cos(55.7 * 3.141592653589793 / 180));
        QTest::newRow("20 m north, limit 20") << 55.7 << 37.6 << 55.7 + north << 37.6 << 20.0 << false;
        QTest::newRow("20.2 m north") << 55.7 << 37.6 << 55.7 + north * 1.01 << 37.6 << 20.0 << true;
        QTest::newRow("20 m east") << 55.7 << 37.6 << 55.7 << 37.6 + east << 20.0 << false;
        QTest::newRow("21 m east") << 55.7 << 37.6 << 55.7 << 37.6 + east * 1.05 << 20.0 << true;
        QTest::newRow("a kilometre south-west") << -33.9 << 151.2 << -33.91 << 151.19 << 20.0 << true;
        QTest::newRow("same point") << 10.0 << 10.0 << 10.0 << 10.0 << 0.0 << false;
        // These points are about 9.7 m apart, well over the 1 m limit, yet the bound is expected
        // to leave the decision to the full formula here.
        QTest::newRow("near the pole") << 89.5 << 10.0 << 89.5 << 10.01 << 1.0 << false;
        // The formula reads a latitude past the pole through its tangent:
        // 225.0001 lies next to 45.0001 for it, so nothing may be claimed.
        QTest::newRow("latitude past the pole") << 45.0001 << 10.0 << 225.0001 << 10.0 << 20.0 << false;
        // Longitudes a whole turn apart are the same meridian to the formula.
        QTest::newRow("a turn of longitude") << 45.0 << 10.0 << 45.0 << 370.0 << 20.0 << false;
        // The real gap is about 22 m, but the raw longitudes differ by 359.9998 degrees, so no
        // claim is expected.
        QTest::newRow("across the date line") << 10.0 << 179.9999 << 10.0 << -179.9999 << 20.0 << false;
        // The full formula returns 0 for this pair, so a claim of "farther" would contradict it.
        QTest::newRow("nearly antipodal") << 0.0 << 0.0 << 0.5 << 179.7 << 20.0 << false;
        QTest::newRow("no position") << qQNaN() << 10.0 << 10.0 << 10.0 << 20.0 << false;
        QTest::newRow("limit not a number") << 10.0 << 10.0 << 11.0 << 10.0 << qQNaN() << false;
    }
    void boundNeverOverstates()
    {
        QFETCH(double, lat1);
        QFETCH(double, lon1);
        QFETCH(double, lat2);
        QFETCH(double, lon2);
        QFETCH(double, limit);
        QFETCH(bool, decides);
        const GeoPoint a = GPS::geoPoint(lat1, lon1, 0.017453292519943295);
        const GeoPoint b = GPS::geoPoint(lat2, lon2, 0.017453292519943295);
        const bool farther = GPS::certainlyFartherThan(a, b, limit);
        QCOMPARE(farther, decides);
        // Only a true answer is a claim to verify; false merely means undecided.
        if (farther)
            QVERIFY(GPS::geodesicDistance(lat1, lon1, lat2, lon2) > limit);
        // The prepared points give the formula's result bit for bit.
        const double fromPoints = GPS::vincentyDistance(a, b, 0.017453292519943295);
        const double plain = GPS::geodesicDistance(lat1, lon1, lat2, lon2);
        // Bytes are compared instead of values because NaN never equals itself, and the row
        // without a position would fail an ordinary comparison.
        QVERIFY(std::memcmp(&fromPoints, &plain, sizeof plain) == 0);
    }

    void boundNeverOverstatesOverManyPairs()
    {
        // Pairs a few metres to a few hundred metres apart around the globe,
        // each tested at limits just around its own distance.
        quint64 x = 0x2545F4914F6CDD1DULL;
        // A xorshift generator with a fixed nonzero seed, so every run sees the same pairs; a zero
        // state would stay zero forever. The top 53 bits divided by 2^53 give a value from 0 up to
        // but not including 1.
        auto uniform = [&x] {
            x ^= x << 13;
            x ^= x >> 7;
            x ^= x << 17;
            return double(x >> 11) / 9007199254740992.0;
        };
        int decided = 0;
        for (int i = 0; i < 20000; ++i) {
            const double lat = -88.9 + 177.8 * uniform();
            const double lon = -180 + 360 * uniform();
            // Drawing the exponent evenly gives small and large separations equal weight: 0.5
            // yields 10^-3.5 = 0.000316 degrees, about 35 m of latitude.
            const double spread = std::pow(10.0, -5 + 3 * uniform()); // degrees
            const double lat2 = std::clamp(lat + spread * (2 * uniform() - 1), -88.99, 88.99);
            // This may run slightly past 180 and is not wrapped, which keeps the raw longitude
            // difference small.
            const double lon2 = lon + spread * (2 * uniform() - 1);
            const double d = GPS::geodesicDistance(lat, lon, lat2, lon2);
            const GeoPoint a = GPS::geoPoint(lat, lon, 0.017453292519943295);
            const GeoPoint b = GPS::geoPoint(lat2, lon2, 0.017453292519943295);
            // For d = 100 the limits are 50, 99.9, 100, 100.1 and 20; a claim is allowed at 50,
            // 99.9 and 20 but fails the test at 100 and 100.1.
            for (double limit : {d * 0.5, d * 0.999, d, d * 1.001, 20.0}) {
                if (GPS::certainlyFartherThan(a, b, limit)) {
                    ++decided;
                    // Seventeen significant digits restore a double exactly, so a failing pair can
                    // be replayed from the message.
                    QVERIFY2(d > limit, qPrintable(QStringLiteral("%1 %2 %3 %4: %5 m, limit %6")
                                                       .arg(lat, 0, 'g', 17).arg(lon, 0, 'g', 17)
                                                       .arg(lat2, 0, 'g', 17).arg(lon2, 0, 'g', 17)
                                                       .arg(d, 0, 'g', 17).arg(limit, 0, 'g', 17)));
                }
            }
        }
        // Out of 100000 checks more than a fifth must be decided; without this, a bound that
        // always answers false would pass.
        QVERIFY(decided > 20000); // it decides most clear cases
    }

    void utmOnCentralMeridian_data()
    {
        QTest::addColumn<double>("lat");
        QTest::addColumn<double>("lon");
        QTest::addColumn<double>("northing");
        // k0 times the meridian arc from the equator to 45 degrees
        // (4984944.378 m); south of the equator 10000 km are added.
        QTest::newRow("45 N") << 45.0 << 3.0 << 0.9996 * 4984944.378;
        // The arc scales to 4982950.400 m, so the expected northing is 5017049.600.
        QTest::newRow("45 S") << -45.0 << 9.0 << 10000000.0 - 0.9996 * 4984944.378;
        QTest::newRow("equator") << 0.0 << 15.0 << 0.0;
    }
    void utmOnCentralMeridian()
    {
        QFETCH(double, lat);
        QFETCH(double, lon);
        QFETCH(double, northing);
        const UtmPoint p = GPS::toUtm(lat, lon);
        // On the central meridian the easting is exactly the 500000 m offset, so a wrong zone
        // would show here at once.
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
        // Six degrees at latitude 60 is about 6 * 111.3 km * 0.5 = 334 km, putting the easting
        // near 166000; zone 31 would give 500000.
        QTest::newRow("lon 3, lat 60: zone 32") << 60.0 << 3.0 << 100000.0 << 200000.0;
        // Svalbard: lon 9 belongs to zone 33 (meridian 15), lon 21 to 35 (27).
        QTest::newRow("lon 9, lat 78: zone 33") << 78.0 << 9.0 << 350000.0 << 400000.0;
        // At latitude 78 six degrees shrink to about 139 km, hence an easting near 361000.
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
        // Floats between 0.5 and 1 are about 6e-8 degrees apart, under 1 cm on the ground. Near 55
        // degrees the step would be about 0.4 m, far beyond the 0.05 m tolerance.
        const double lat = 0.8, lon = 0.9; // small degrees: fine float resolution
        GPS gps;
        gps.setStartLine(lat, lon, 20, course);
        const double rad = course * M_PI / 180;
        const double perLat = 110574.0 + 1.2; // metres per degree near lat 0.8
        const double perLon = 111319.5 * std::cos(lat * M_PI / 180);
        for (double along : {-15.0, -3.0, 4.0, 12.0}) {
            // A point `along` metres along the course and 6 m to its side.
            const double north = along * std::cos(rad) - 6 * std::sin(rad);
            // The offset is turned from course axes to north and east, with the 6 m to the right
            // of travel: course 90 and along 4 give north -6, east 4.
            const double east = along * std::sin(rad) + 6 * std::cos(rad);
            const double d = gps.distanceToStartLine(lat + north / perLat, lon + east / perLon);
            // The sideways 6 m must not show in the result; points before the line come out
            // negative, points past it positive.
            QVERIFY2(std::fabs(d - along) < 0.05, qPrintable(QStringLiteral("%1 for %2").arg(d).arg(along)));
        }
        // Beyond the ends of the 20 m segment the straight line still counts.
        const double far = gps.distanceToStartLine(lat + (-2 * std::cos(rad) - 40 * std::sin(rad)) / perLat,
                                                   lon + (-2 * std::sin(rad) + 40 * std::cos(rad)) / perLon);
        // The point is 2 m before the line but 40 m to the side, so a distance to the 20 m segment
        // itself would be far larger than 2.
        QVERIFY2(std::fabs(far + 2) < 0.05, qPrintable(QString::number(far)));
    }

    void pointOnTheLineIsNotNaN()
    {
        // Rounding may make Heron's product slightly negative on the line.
        GPS gps;
        gps.setStartLine(0.8, 0.9, 20, 0);
        for (int i = -30; i <= 30; ++i) {
            // With course 0 the line runs east-west, so changing only the longitude stays on it;
            // each step is about 0.11 m.
            const double d = gps.distanceToStartLine(0.8, 0.9 + i * 1e-6);
            QVERIFY2(!std::isnan(d) && std::fabs(d) < 0.01, qPrintable(QString::number(i)));
        }
    }
};

// The .moc include has to follow the class: Q_OBJECT in a .cpp file gets its generated meta-object
// code there, through which Qt Test finds the slots.
OKIRO_TEST_MAIN(TestGpsGeometry)
#include "tst_logs_gps_geometry.moc"
