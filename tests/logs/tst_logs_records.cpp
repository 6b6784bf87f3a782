/*
 * Checks how raw GPS and module records are decoded and how their integers become physical values.
 * Gps and Pdm structures are turned into bytes by gpsRecord and pdmRecord, and fromBytes must give
 * the same fields back. The remaining tests run the conversion helpers with ordinary values and
 * with zero scales, negative scales and integer limits, since the bytes of a log can hold any bit
 * pattern.
 */
#include "OlogFormat.h"
#include "OlogTestFiles.h"
#include "TestEnvironment.h"

#include <cmath>
#include <limits>

using namespace ologtest;

class TestLogsRecords : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Neighbouring fields get different values, so that swapped or shifted ones show as a
    // mismatch. The negative longitude and altitude check that signs survive.
    void gpsRecordFields()
    {
        Gps g;
        g.hour = 23;
        g.minute = 59;
        g.second = 58;
        g.microsecond = 123456;
        g.latRaw = 55451234;
        g.latScale = 10000;
        g.lonRaw = -3712345;
        g.lonScale = 1000;
        g.speedRaw = 12345;
        g.speedScale = 100;
        g.courseRaw = 27050;
        g.courseScale = 100;
        g.day = 31;
        g.month = 12;
        g.year = 2025;
        g.satellites = 11;
        g.altitude = -35;
        const QByteArray bytes = gpsRecord(g);
        QCOMPARE(bytes.size(), OlogGpsRecord::Size);
        const OlogGpsRecord r = OlogGpsRecord::fromBytes(bytes.constData());
        QCOMPARE(r.hour, 23);
        QCOMPARE(r.minute, 59);
        QCOMPARE(r.second, 58);
        QCOMPARE(r.microsecond, 123456);
        QCOMPARE(r.latitudeRaw, 55451234);
        QCOMPARE(r.latitudeScale, 10000);
        QCOMPARE(r.longitudeRaw, -3712345);
        QCOMPARE(r.longitudeScale, 1000);
        QCOMPARE(r.speedRaw, 12345);
        QCOMPARE(r.speedScale, 100);
        QCOMPARE(r.courseRaw, 27050);
        QCOMPARE(r.courseScale, 100);
        QCOMPARE(r.day, 31);
        QCOMPARE(r.month, 12);
        QCOMPARE(r.year, 2025);
        // QCOMPARE needs the same type on both sides, hence the casts for the narrower fields.
        QCOMPARE(r.satellites, uint8_t(11));
        QCOMPARE(r.altitude, int16_t(-35));
        QCOMPARE(r.speedKnots(), 123.45f);
        QCOMPARE(r.courseDegrees(), 270.5f);
    }

    void pdmRecordFields()
    {
        Pdm p;
        p.temperature = -12;
        p.totalCurrent = 5432;
        p.batteryMillivolts = 13800;
        p.inputs = 0x000F0001;
        // Sets bits 0 and 29, so a mask read with the wrong byte order or cut to 16 bits would
        // differ.
        p.outputs = 0x20000001;
        p.overcurrent = 0x00000002;
        p.fault = 0x10000000;
        for (int i = 0; i < 30; ++i) {
            // The + 1 keeps element 0 from being zero. Element 29 is 2901, which needs both bytes,
            // and its duty is 3 x 29 = 87.
            p.currents[i] = quint16(100 * i + 1);
            p.pwm[i] = quint8(3 * i);
        }
        const QByteArray bytes = pdmRecord(p);
        const OlogPdmRecord r = OlogPdmRecord::fromBytes(bytes.constData());
        QCOMPARE(r.boardTemperature, int16_t(-12));
        QCOMPARE(r.totalCurrent, uint16_t(5432));
        QCOMPARE(r.batteryVoltage, uint16_t(13800));
        QCOMPARE(r.inputStates, 0x000F0001u);
        QCOMPARE(r.outputStates, 0x20000001u);
        QCOMPARE(r.outputOvercurrent, 0x00000002u);
        QCOMPARE(r.outputFault, 0x10000000u);
        QCOMPARE(r.outputCurrents[0], uint16_t(1));
        QCOMPARE(r.outputCurrents[29], uint16_t(2901));
        QCOMPARE(r.outputPwmDuty[0], uint8_t(0));
        QCOMPARE(r.outputPwmDuty[29], uint8_t(87));
    }

    // Degrees are raw / (scale x 100), cut toward zero, and the remainder / (scale x 60) is the
    // fraction. For 55451234 with scale 10000 that is 55 + 451234 / 600000, about 55.752 degrees.
    void coordinate_data()
    {
        QTest::addColumn<int>("raw");
        QTest::addColumn<int>("scale");
        QTest::addColumn<float>("expected");
        // 55 degrees 45.1234 minutes.
        QTest::newRow("north") << 55451234 << 10000 << 55.0f + 451234.0f / 600000.0f;
        // Quotient and remainder both carry the sign, so the minutes add to the negative degrees:
        // -37 - 0.20575 = -37.20575.
        QTest::newRow("south, west") << -3712345 << 1000 << -37.0f + -12345.0f / 60000.0f;
        QTest::newRow("zero") << 0 << 7 << 0.0f;
        // scale x 100 does not fit 32 bits; in 64 bits it is plain.
        QTest::newRow("scale beyond 32-bit degrees") << 2000000000 << 50000000 << 2000000000.0f / 3000000000.0f;
        // INT_MIN / -100 would trap in 32 bits.
        QTest::newRow("minimum raw, negative scale") << std::numeric_limits<int>::min() << -1
                                                     << float(21474836) + float(-48) / float(-60);
        // Scale x 60 must not overflow either: the degrees are 0 and the fraction is 1 / 60.
        QTest::newRow("maximum scale") << std::numeric_limits<int>::max() << std::numeric_limits<int>::max()
                                       << float(std::numeric_limits<int>::max()) / float(60.0 * std::numeric_limits<int>::max());
    }
    void coordinate()
    {
        QFETCH(int, raw);
        QFETCH(int, scale);
        QFETCH(float, expected);
        QCOMPARE(olog::decodeCoordinate(raw, scale), expected);
    }

    // Without a scale a position becomes NaN, which cannot be mistaken for the real coordinate 0,
    // while speed and course become 0. The test uses isnan because NaN does not equal itself, and
    // relies on the untouched scales of g being 0.
    void coordinateWithoutScaleIsNaN()
    {
        QVERIFY(std::isnan(olog::decodeCoordinate(55451234, 0)));
        Gps g;
        g.latRaw = 5;
        g.lonRaw = 5;
        const OlogGpsRecord r = OlogGpsRecord::fromBytes(gpsRecord(g).constData());
        QVERIFY(std::isnan(r.latitude()));
        QVERIFY(std::isnan(r.longitude()));
        QCOMPARE(r.speedKnots(), 0.0f);
        QCOMPARE(r.courseDegrees(), 0.0f);
    }

    void scaled_data()
    {
        QTest::addColumn<int>("raw");
        QTest::addColumn<int>("scale");
        QTest::addColumn<float>("expected");
        QTest::newRow("plain") << 505 << 10 << 50.5f;
        QTest::newRow("no scale") << 505 << 0 << 0.0f;
        QTest::newRow("negative scale") << 505 << -10 << -50.5f;
        // The result is one above the largest int, so this division cannot be done in 32-bit
        // integers.
        QTest::newRow("minimum over minus one") << std::numeric_limits<int>::min() << -1 << 2147483648.0f;
    }
    void scaled()
    {
        QFETCH(int, raw);
        QFETCH(int, scale);
        QFETCH(float, expected);
        QCOMPARE(olog::decodeScaled(raw, scale), expected);
    }

    // Converting a NaN or out-of-range double to an integer is undefined in C++, so both cases
    // must be handled before the cast. 32767.99 still fits because the fraction is dropped.
    void saturateToInt16_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("expected");
        QTest::newRow("truncates up") << 123.9 << 123;
        QTest::newRow("truncates toward zero") << -123.9 << -123;
        QTest::newRow("largest") << 32767.99 << 32767;
        QTest::newRow("above range") << 40000.0 << 32767;
        QTest::newRow("below range") << -40000.0 << -32768;
        QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << 32767;
        QTest::newRow("nan") << std::numeric_limits<double>::quiet_NaN() << 0;
    }
    void saturateToInt16()
    {
        QFETCH(double, value);
        QFETCH(int, expected);
        QCOMPARE(int(olog::saturateToInt16(value)), expected);
    }

    void speedInTenthsOfKmh_data()
    {
        QTest::addColumn<int>("speedRaw");
        QTest::addColumn<int>("speedScale");
        QTest::addColumn<int>("expected");
        // 10 knots are 18.52 km/h, or 185.2 tenths, and the fraction is dropped.
        QTest::newRow("10 knots") << 1000 << 100 << 185;
        QTest::newRow("no scale") << 1000 << 0 << 0;
        // A crafted speed of 2^31 knots must not wrap into a negative speed.
        QTest::newRow("beyond 16 bits") << std::numeric_limits<int>::min() << -1 << 32767;
    }
    void speedInTenthsOfKmh()
    {
        QFETCH(int, speedRaw);
        QFETCH(int, speedScale);
        QFETCH(int, expected);
        Gps g;
        g.speedRaw = speedRaw;
        g.speedScale = speedScale;
        QCOMPARE(int(OlogGpsRecord::fromBytes(gpsRecord(g).constData()).speedTenthsKmh()), expected);
    }
};

OKIRO_TEST_MAIN(TestLogsRecords)
#include "tst_logs_records.moc"
