/*
 * Checks the byte layouts of the start line record and of the stored reference lap, and the
 * summary made of such a lap. Expected bytes are written by hand with poke() and storedRecord()
 * and the checksum by plainDeviceCrc(), so build() and parse() are measured against a separate
 * description of the format and not only against each other. The later tests feed such records to
 * summary(), which turns them into texts and compares their start point with the one passed in.
 */
#include "RefLapAndStartLine.h"
#include "TestEnvironment.h"

#include <QtEndian>

#include <cstring>

namespace {

// The device checksum written out plainly: CRC-32, polynomial 0x04C11DB7,
// MSB first, start 0xFFFFFFFF, no final XOR, over whole little-endian words.
uint32_t plainDeviceCrc(const QByteArray &bytes)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (int i = 0; i + 4 <= bytes.size(); i += 4) {
        uint32_t word;
        std::memcpy(&word, bytes.constData() + i, 4);
        // A whole word is mixed in at once and shifted out from the top, which handles its last
        // byte in memory first. A CRC taken byte by byte in memory order gives another result.
        crc ^= qFromLittleEndian(word);
        for (int bit = 0; bit < 32; ++bit)
            crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
    }
    return crc;
}

// Overwrites bytes in place without a bounds check, so offset plus the size of T must lie within
// the array.
template<typename T>
void poke(QByteArray &bytes, int offset, T value)
{
    value = qToLittleEndian(value);
    std::memcpy(bytes.data() + offset, &value, sizeof value);
}

// Goes through the integer of the same size, so that the byte swap works on raw bits; the float
// version does the same.
template<>
void poke<double>(QByteArray &bytes, int offset, double value)
{
    quint64 raw;
    std::memcpy(&raw, &value, 8);
    poke<quint64>(bytes, offset, raw);
}

template<>
void poke<float>(QByteArray &bytes, int offset, float value)
{
    quint32 raw;
    std::memcpy(&raw, &value, 4);
    poke<quint32>(bytes, offset, raw);
}

// A stored record written by hand from the byte table.
QByteArray storedRecord(quint32 lapTime, double lat, double lon, double course, quint32 finish,
                        quint32 points, int extraBytes = 0)
{
    // Each point takes 30 bytes: time 4, speed 2, distance, latitude and longitude 8 each.
    // Starting from zeros also settles bytes 4 to 7 and 40 to 47, which no field below covers, and
    // leaves the points themselves zero.
    QByteArray bytes(48 + 30 * int(points) + extraBytes, '\0');
    poke<quint32>(bytes, 0, lapTime);
    poke<double>(bytes, 8, lat);
    poke<double>(bytes, 16, lon);
    poke<double>(bytes, 24, course);
    poke<quint32>(bytes, 32, finish);
    poke<quint32>(bytes, 36, points);
    return bytes;
}

} // namespace

class TestGpsRefLap : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void startLineRecordBytes()
    {
        const QByteArray record = startline::build(QStringLiteral("Круг"), 55.5f, 37.25f, 181.5f);
        QCOMPARE(record.size(), 76);
        const QByteArray name = QStringLiteral("Круг").toUtf8();
        QCOMPARE(record.left(name.size()), name);
        QCOMPARE(record.mid(name.size(), 60 - name.size()), QByteArray(60 - name.size(), '\0'));
        // The name part was checked just above and is reused. resize() leaves the new bytes
        // undefined, but the four fields below fill bytes 60 to 75 completely.
        QByteArray expected = record.left(60);
        expected.resize(76);
        poke<float>(expected, 60, 55.5f);
        poke<float>(expected, 64, 37.25f);
        poke<float>(expected, 68, 181.5f);
        // Written last, because the checksum covers the name and the three floats before it.
        poke<quint32>(expected, 72, plainDeviceCrc(expected.left(72)));
        QCOMPARE(record.toHex(), expected.toHex());
    }

    void startLineNameIsCutToWholeLetters()
    {
        // A cut after 59 bytes would leave half a letter at the end, so the name stops at 58 and
        // the two bytes after it are zero.
        const QString name(40, QChar(0x0416)); // 80 bytes of UTF-8
        const QByteArray record = startline::build(name, 1, 2, 3);
        // 59 usable bytes hold 29 two-byte letters.
        QCOMPARE(record.left(58), QString(29, QChar(0x0416)).toUtf8());
        QCOMPARE(record.mid(58, 2), QByteArray(2, '\0'));
        QCOMPARE(qFromLittleEndian<quint32>(record.constData() + 72), plainDeviceCrc(record.left(72)));
    }

    void refLapRecordLayout()
    {
        // Several values would fail in a wrong type: the latitude is not exact as a float, the
        // finish time exceeds the signed 32-bit range, and the points include a negative time and
        // speed.
        reflap::Header header;
        header.lapTimeMsecs = 83456;
        header.startLat = 55.123456789;
        header.startLon = 37.5;
        header.startCourse = 271.25;
        header.finishTime = 0xA0B0C0D0u;
        header.pointCount = 2;
        const QByteArray bytes = reflap::build(reflap::headerBytes(header), {10, -20}, {300, -1},
                                               {0.5, 12.25}, {55.1, 55.2}, {37.1, 37.2});

        QByteArray expected = storedRecord(83456, 55.123456789, 37.5, 271.25, 0xA0B0C0D0u, 2);
        // Points are stored column by column: for two points the times start at 48, the speeds at
        // 48 + 8 = 56, the distances at 60, the latitudes at 76 and the longitudes at 92, ending
        // at 108. The place of a column therefore depends on the point count.
        poke<qint32>(expected, 48, 10);
        poke<qint32>(expected, 52, -20);
        poke<qint16>(expected, 56, 300);
        poke<qint16>(expected, 58, -1);
        poke<double>(expected, 60, 0.5);
        poke<double>(expected, 68, 12.25);
        poke<double>(expected, 76, 55.1);
        poke<double>(expected, 84, 55.2);
        poke<double>(expected, 92, 37.1);
        poke<double>(expected, 100, 37.2);
        QCOMPARE(bytes.toHex(), expected.toHex());

        const auto parsed = reflap::parse(bytes);
        QVERIFY(parsed.has_value());
        QCOMPARE(parsed->header.lapTimeMsecs, 83456u);
        QCOMPARE(parsed->header.startCourse, 271.25);
        QCOMPARE(parsed->times, (QList<int32_t>{10, -20}));
        QCOMPARE(parsed->speeds, (QList<int16_t>{300, -1}));
        QCOMPARE(parsed->distances, (QList<double>{0.5, 12.25}));
        QCOMPARE(parsed->lats, (QList<double>{55.1, 55.2}));
        QCOMPARE(parsed->lons, (QList<double>{37.1, 37.2}));
    }

    void parseRefusesWhatDoesNotFit_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<int>("points");
        QTest::newRow("empty") << QByteArray() << false << 0;
        QTest::newRow("47 bytes") << QByteArray(47, '\0') << false << 0;
        QTest::newRow("header only") << storedRecord(1, 1, 1, 1, 1, 0) << true << 0;
        QTest::newRow("three points, exact") << storedRecord(1, 1, 1, 1, 1, 3) << true << 3;
        // Three points need 48 + 90 = 138 bytes. Extra bytes after them are accepted, one byte
        // less is refused.
        QTest::newRow("three points, trailing bytes") << storedRecord(1, 1, 1, 1, 1, 3, 5) << true << 3;
        QTest::newRow("three points, one byte short") << storedRecord(1, 1, 1, 1, 1, 3).chopped(1) << false << 0;
        QByteArray huge = storedRecord(1, 1, 1, 1, 1, 1);
        poke<quint32>(huge, 36, 0xFFFFFFFFu); // 30 * n wraps in 32 bits
        QTest::newRow("count near 2^32") << huge << false << 0;
        QByteArray wraps = storedRecord(1, 1, 1, 1, 1, 0);
        // With 14 bytes appended the record is 62 bytes long, just what a 32-bit calculation would
        // ask for, so the size has to be worked out in a wider type.
        poke<quint32>(wraps, 36, 143165577u); // 30 * n = 2^32 + 14 wraps to 14 in 32 bits
        wraps.append(QByteArray(14, '\0'));
        QTest::newRow("count whose size wraps to 14") << wraps << false << 0;
    }
    void parseRefusesWhatDoesNotFit()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, accepted);
        QFETCH(int, points);
        const auto parsed = reflap::parse(bytes);
        QCOMPARE(parsed.has_value(), accepted);
        if (accepted) {
            QCOMPARE(parsed->times.size(), qsizetype(points));
            QCOMPARE(parsed->lons.size(), qsizetype(points));
        }
    }

    void summaryWithoutLap_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::newRow("nothing stored") << QByteArray();
        QTest::newRow("one byte") << QByteArray(1, '\x81');
        // A bare header counts as no lap here, although parse() accepts it with zero points.
        QTest::newRow("header of 48 bytes") << storedRecord(83456, 1, 2, 3, 4, 0);
    }
    void summaryWithoutLap()
    {
        QFETCH(QByteArray, stored);
        const QVariantMap info = reflap::summary(stored, 1, 2, 3, 0);
        QCOMPARE(info, (QVariantMap{{QStringLiteral("isLapExist"), false}}));
    }

    void summaryOfStoredLap_data()
    {
        QTest::addColumn<quint32>("lapTime");
        QTest::addColumn<quint32>("finish");
        QTest::addColumn<QString>("lapText");
        QTest::addColumn<QString>("finishTime");
        QTest::addColumn<QString>("finishDate");
        const quint32 march5 = 1709649600u; // 2024-03-05 14:40:00 UTC
        QTest::newRow("1:23.456") << 83456u << march5 << "1:23.456" << "14:40" << "05.03.24";
        QTest::newRow("under a minute") << 59999u << march5 << "0:59.999" << "14:40" << "05.03.24";
        // 3665000 ms are 1 h 1 min 5 s, and the hour is dropped from the text.
        QTest::newRow("over an hour shows minutes within it") << quint32(3600000 + 65000) << march5 << "1:05.000" << "14:40" << "05.03.24";
        QTest::newRow("a day or more has no text") << 86400000u << march5 << "" << "14:40" << "05.03.24";
    }
    void summaryOfStoredLap()
    {
        QFETCH(quint32, lapTime);
        QFETCH(quint32, finish);
        QFETCH(QString, lapText);
        QFETCH(QString, finishTime);
        QFETCH(QString, finishDate);
        const QByteArray stored = storedRecord(lapTime, 55.123456789, 37.5, 90.25, finish, 1);
        const QVariantMap info = reflap::summary(stored, 0, 0, 0, 0);
        QCOMPARE(info.value(QStringLiteral("isLapExist")), QVariant(true));
        QCOMPARE(info.value(QStringLiteral("lapTimeString")).toString(), lapText);
        QCOMPARE(info.value(QStringLiteral("finishTime")).toString(), finishTime);
        QCOMPARE(info.value(QStringLiteral("finishDate")).toString(), finishDate);
        QCOMPARE(info.size(), 8);
    }

    // The finish field: seconds since 1970 on the dash's clock, shown as
    // they stand; or the lap timer's engine time (month × 2629746 + day ×
    // 86400 + second of the day), shown with the offset the lap timer adds
    // to a finish, without a year; or neither.
    void finishOfEitherClock_data()
    {
        QTest::addColumn<quint32>("finish");
        QTest::addColumn<int>("offset");
        QTest::addColumn<QString>("finishTime");
        QTest::addColumn<QString>("finishDate");
        // Returns quint32 because a row value must have exactly the type of its column. Each month
        // counts as the same 2629746 s, about 30.44 days, so some values can be read as two dates
        // and others as none.
        const auto engine = [](int month, int day, int hour, int minute, int second) {
            return quint32(month * 2629746 + day * 86400 + hour * 3600 + minute * 60 + second);
        };
        QTest::newRow("dash clock") << 1709649600u << 3 * 3600 << "14:40" << "05.03.24";
        QTest::newRow("dash clock, first second") << 1498851808u << 0 << "19:43" << "30.06.17";
        QTest::newRow("dash clock, last second") << 0xFFFFFFFFu << 0 << "06:28" << "07.02.06";
        QTest::newRow("engine time") << engine(3, 5, 14, 40, 59) << 0 << "14:40" << "05.03";
        QTest::newRow("engine time, zone east") << engine(3, 5, 14, 40, 0) << 3 * 3600 << "17:40" << "05.03";
        QTest::newRow("engine time, past midnight") << engine(6, 15, 23, 59, 30) << 10 * 3600 << "09:59" << "16.06";
        // Five hours back from 02:00 on 1 January is 21:00 on 31 December, so the offset may carry
        // the date across the year's end.
        QTest::newRow("engine time, back a year") << engine(1, 1, 2, 0, 0) << -5 * 3600 << "21:00" << "31.12";
        QTest::newRow("engine time, 29 February") << engine(2, 29, 12, 0, 0) << 0 << "12:00" << "29.02";
        QTest::newRow("engine time, 31 December") << engine(12, 31, 23, 59, 59) << 0 << "23:59" << "31.12";
        QTest::newRow("engine time, 1 January") << engine(1, 1, 0, 0, 0) << 0 << "00:00" << "01.01";
        // Read as April this value would be day 31 at 18:29, which does not exist, so only May
        // remains.
        QTest::newRow("engine time, 1 May after 30 April") << engine(5, 1, 8, 0, 0) << 0 << "08:00" << "01.05";
        // Read as February the same value is day 1 at 09:30:54, also a real date. This row settles
        // that the earlier month is shown.
        QTest::newRow("engine time, 31 January late reads so") << engine(1, 31, 20, 0, 0) << 0 << "20:00" << "31.01";
        QTest::newRow("nothing written") << 0u << 0 << "" << "";
        // The subtraction binds tighter than the stream operator, so the finish is one second
        // before 1 January 00:00 and the offset is 0.
        QTest::newRow("before the first day") << engine(1, 1, 0, 0, 0) - 1 << 0 << "" << "";
        QTest::newRow("past the last day") << engine(12, 31, 23, 59, 59) + 1 << 0 << "" << "";
        // One below the first value taken as the dash's clock. The row above marks the other end
        // of this range without a date, at 34321752.
        QTest::newRow("last value of neither") << 1498851807u << 0 << "" << "";
        // June has no day 31, and read as July the value is day 0 at 22:30:54, so neither gives a
        // date.
        QTest::newRow("the 31st of a short month") << engine(6, 31, 9, 0, 0) << 0 << "" << "";
    }
    void finishOfEitherClock()
    {
        QFETCH(quint32, finish);
        QFETCH(int, offset);
        QFETCH(QString, finishTime);
        QFETCH(QString, finishDate);
        // The single point makes the record longer than its header; without it the summary would
        // report no lap.
        const QByteArray stored = storedRecord(61000, 1, 2, 3, finish, 1);
        const QVariantMap info = reflap::summary(stored, 0, 0, 0, offset);
        QCOMPARE(info.value(QStringLiteral("finishTime")).toString(), finishTime);
        QCOMPARE(info.value(QStringLiteral("finishDate")).toString(), finishDate);
    }

    void startPointIsNarrowedAndCompared_data()
    {
        QTest::addColumn<float>("dashLat");
        QTest::addColumn<float>("dashCourse");
        QTest::addColumn<bool>("valid");
        QTest::newRow("same narrowed values") << float(55.123456789) << 90.25f << true;
        // One step of a float near 55 is about 0.000004 degrees, so the comparison leaves no
        // tolerance.
        QTest::newRow("latitude off by one step") << std::nextafter(float(55.123456789), 60.0f) << 90.25f << false;
        QTest::newRow("other course") << float(55.123456789) << 90.0f << false;
    }
    void startPointIsNarrowedAndCompared()
    {
        QFETCH(float, dashLat);
        QFETCH(float, dashCourse);
        QFETCH(bool, valid);
        // The double 55.123456789 has no exact float, so the first row can match only if the
        // stored value is narrowed before it is compared.
        const QByteArray stored = storedRecord(60000, 55.123456789, 37.5, 90.25, 0, 1);
        const QVariantMap info = reflap::summary(stored, dashLat, 37.5f, dashCourse, 0);
        QCOMPARE(info.value(QStringLiteral("startPointLat")).typeId(), QMetaType::Float);
        QCOMPARE(info.value(QStringLiteral("startPointLat")).toFloat(), float(55.123456789));
        QCOMPARE(info.value(QStringLiteral("startPointLon")).toFloat(), 37.5f);
        QCOMPARE(info.value(QStringLiteral("startPointCourse")).toFloat(), 90.25f);
        QCOMPARE(info.value(QStringLiteral("isStartPointValid")).toBool(), valid);
    }

    void summaryReadsOnlyTheHeaderOfAShortRecord()
    {
        // A record that announces more points than it holds still shows its
        // header, and nothing behind the bytes is read.
        QByteArray stored = storedRecord(61000, 1.5, 2.5, 3.5, 0, 0);
        // A million points would need 30000048 bytes, while the record ends up with 49. The byte
        // appended below lifts it above a bare header, which would count as no lap.
        poke<quint32>(stored, 36, 1000000u);
        stored.append('\0');
        const QVariantMap info = reflap::summary(stored, 1.5f, 2.5f, 3.5f, 0);
        QCOMPARE(info.value(QStringLiteral("lapTimeString")).toString(), QStringLiteral("1:01.000"));
        QCOMPARE(info.value(QStringLiteral("isStartPointValid")).toBool(), true);
        QVERIFY(!reflap::parse(stored).has_value());
    }
};

OKIRO_TEST_MAIN(TestGpsRefLap)
#include "tst_logs_gps_reflap.moc"
