/*
 * Runs convertOlogToCsv on logs assembled in memory and checks the CSV or gzip bytes, the return
 * value (1 for done, 0 for failed), the messages to the user and the files left on disk. A log
 * goes from currentLog or olderLog through pack and writeFile into a temporary folder, and the
 * result is read back and compared with text written here or with mixed.csv. exportText wraps that
 * path for tests that look at the text alone. The folder is shared by the whole class, so tests
 * that inspect leftovers use file names of their own.
 */
#include "CsvExport.h"
#include "GzipFile.h"
#include "LogExportRecorder.h"
#include "OlogTestFiles.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtEndian>


using namespace ologtest;

// Lets gpsFields_data pass whole GPS records to gpsFields as a column.
Q_DECLARE_METATYPE(ologtest::Gps)

namespace {

// The index is the channel id. The last flag marks values stored in hundredths: with it a raw -250
// of sensor 1 is exported as -2.5, without it the same number of sensor 2 stays -250. PDM outputs
// count from 0, so 28 and 29 are the last two of the 30.
CsvExportSettings standardSettings()
{
    CsvExportSettings s;
    s.sensors[1] = {true, QStringLiteral("Oil press"), true};
    s.sensors[2] = {true, QStringLiteral("Oil temp"), false};
    s.sensors[16] = {true, QStringLiteral("RPM"), false};
    s.sensors[17] = {true, QStringLiteral("Speed"), false};
    s.pdmOutputPwm[28] = true;
    s.pdmOutputPwm[29] = true;
    return s;
}

// The log behind tests/data/logs/mixed.csv: sensors, a custom channel, GPS,
// module state, a channel without sensor object, gain/loss and time.
QByteArray mixedLog()
{
    // An ordinary fix, every scale set. Coordinates are degrees and minutes run together: 3712345
    // / 1000 is 3712.345, which means 37 degrees 12.345 minutes, or 37.205750 degrees.
    Gps g0;
    g0.hour = 12, g0.minute = 30, g0.second = 15, g0.microsecond = 250000;
    g0.latRaw = 55451234, g0.latScale = 10000, g0.lonRaw = 3712345, g0.lonScale = 1000;
    g0.speedRaw = 1234, g0.speedScale = 100, g0.courseRaw = 27050, g0.courseScale = 100;
    g0.day = 7, g0.month = 3, g0.year = 24, g0.satellites = 9, g0.altitude = 1234;
    Gps g1 = g0;
    g1.microsecond = 290000;
    // Raw values beside a scale of 0, so a plain division would be by zero. The longitude keeps
    // the good scale copied from g0, and the year is written with four digits where g0 has two.
    g1.latRaw = 5, g1.latScale = 0, g1.speedRaw = 77, g1.speedScale = 0, g1.courseRaw = 1, g1.courseScale = 0;
    g1.day = 29, g1.month = 2, g1.year = 2024, g1.satellites = 0, g1.altitude = -57;
    Gps g2;
    // Hour 25 and month 13 exist on no clock or calendar, while the negative coordinates and the
    // scales are usable, so one record mixes bad and good fields.
    g2.hour = 25, g2.minute = 0, g2.second = 0, g2.microsecond = 0;
    g2.latRaw = -3712345, g2.latScale = 1000, g2.lonRaw = -55451234, g2.lonScale = 10000;
    g2.speedRaw = 5, g2.speedScale = 10, g2.courseRaw = 3599, g2.courseScale = 10;
    g2.day = 1, g2.month = 13, g2.year = 24, g2.satellites = 12, g2.altitude = 5;

    Pdm p0;
    p0.temperature = 41, p0.totalCurrent = 1235, p0.batteryMillivolts = 13850;
    // Bit 0 stands for the first input or output: inputs 1 and 3 are on, outputs 1 and 30 are on,
    // output 2 has an overcurrent and output 29 a fault. The four masks differ, so reading one in
    // place of another shows.
    p0.inputs = 0b101, p0.outputs = 1u | 1u << 29, p0.overcurrent = 1u << 1, p0.fault = 1u << 28;
    for (int i = 0; i < 30; ++i) {
        // Each output gets a current and a PWM value no other output has (5 to 295 and 40 to 69),
        // so a column that is shifted or swapped cannot match.
        p0.currents[i] = quint16(10 * i + 5);
        p0.pwm[i] = quint8(i + 40);
    }
    Pdm p1;
    p1.temperature = -5;
    for (auto &pwm : p1.pwm)
        pwm = 100;
    Pdm p2;
    // The largest values of the 16-bit fields, which would turn into -1 if read as signed. 0xFFFFF
    // sets all 20 input bits and 0x3FFFFFFF all 30 output bits, with on and overcurrent set
    // together for each output.
    p2.totalCurrent = 65535, p2.batteryMillivolts = 65535, p2.inputs = 0xFFFFF;
    p2.outputs = 0x3FFFFFFF, p2.overcurrent = 0x3FFFFFFF;
    for (int i = 0; i < 30; ++i) {
        p2.currents[i] = 65535;
        p2.pwm[i] = 255;
    }

    Header h;
    h.logRate = 25;
    h.recordCount = 3;
    // Channels are not in order of their ids, since the columns have to follow the order in the
    // log. Each block must hold exactly three records: 6 bytes of samples, 240 of GPS, 1008 of PDM
    // and 24 of time. Changing recordCount means changing all of them, because a block of another
    // length is skipped.
    return currentLog(h, {
        {16, samples({850, 4200, -1})},
        {1, samples({350, -250, 7})},
        {101, samples({1234, 0, -32768}), "pump", 1},
        {202, gpsRecord(g0) + gpsRecord(g1) + gpsRecord(g2)},
        {203, pdmRecord(p0) + pdmRecord(p1) + pdmRecord(p2)},
        {45, samples({1, 2, 3})},
        {204, samples({100, -100, 0})},
        {200, QByteArray(24, '\x03')},
    });
}

// Adds names in Cyrillic and names with a comma, which would split a column if written as they
// are. The indices 0 and 19 are the first and the last of the 20 inputs.
CsvExportSettings mixedSettings()
{
    CsvExportSettings s = standardSettings();
    s.sensors[101] = {true, QStringLiteral("Ток, насос"), true};
    s.pdmInputNames[0] = QStringLiteral("Насос");
    s.pdmInputNames[19] = QStringLiteral("Старт");
    s.pdmOutputNames[0] = QStringLiteral("Fan, left");
    s.pdmOutputNames[28] = QStringLiteral("Щётка");
    return s;
}

} // namespace

// Qt Test calls the slots in the order they are declared, and a slot with a partner ending in
// _data once per row. Files in m_dir stay there from one slot to the next until the object is
// destroyed.
class TestLogsCsvExport : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

    QString path(const QString &name) const { return m_dir.filePath(name); }

    // Exports `log` with `settings` and returns the CSV text ("<failed>" on failure).
    QByteArray exportText(const QByteArray &log, const CsvExportSettings &settings)
    {
        // The two names are used again on every call, so the export normally finds the output of
        // an earlier call in its place and has to replace it.
        const QString in = writeFile(path(QStringLiteral("in.olog")), pack(log));
        const QString out = path(QStringLiteral("out.csv"));
        Recorder recorder;
        // Any return other than 1 becomes a text without a header or rows, so the caller's
        // comparison fails there and needs no check of its own.
        if (olog::convertOlogToCsv(in, out, false, settings, recorder.report()) != 1)
            return "<failed>";
        return readFile(out);
    }

private Q_SLOTS:
    void mixedLogMatchesGolden()
    {
        QFile golden(QStringLiteral(OKIRO_TEST_DATA_DIR "/logs/mixed.csv"));
        QVERIFY(golden.open(QIODevice::ReadOnly));
        const QByteArray expected = golden.readAll();
        const QByteArray actual = exportText(mixedLog(), mixedSettings());
        const QList<QByteArray> expectedLines = expected.split('\n');
        const QList<QByteArray> actualLines = actual.split('\n');
        // The number of lines is compared first, because a failure here leaves the function before
        // the loop can index past the shorter list.
        QCOMPARE(actualLines.size(), expectedLines.size());
        for (int i = 0; i < expectedLines.size(); ++i)
            QCOMPARE(actualLines.at(i), expectedLines.at(i));
    }

    void lines_data()
    {
        QTest::addColumn<QByteArray>("log");
        QTest::addColumn<QByteArray>("expected");

        // With no records an empty block has just the right length, so both channels count as
        // present. The header is still written in full, with eight columns for the one GPS
        // channel.
        Header h;
        h.logRate = 50;
        h.recordCount = 0;
        QTest::newRow("no records") << currentLog(h, {{16, {}}, {202, {}}}) << QByteArray(
            "Time,RPM,GpsLat,GpsLon,GpsSpeed(Knots),GpsCourse,GpsTime,GpsDate,GpsAltitude,GpsSatellites\n");

        h.recordCount = 3;
        // The times come from the log rate and not from the channel: its block is all zeros, yet
        // the rows step by 1000 / 50 = 20 ms.
        QTest::newRow("only the time channel, 50 per second")
            << currentLog(h, {{200, QByteArray(24, '\0')}}) << QByteArray("Time\n0\n20\n40\n");
        // The older layout has no start point and no list of block sizes, so the reader must work
        // out where each block begins from the record count and the ids.
        QTest::newRow("older layout")
            << olderLog(50, 3, {{16, samples({1, 2, 3})}, {200, QByteArray(24, '\0')}})
            << QByteArray("Time,RPM\n0,1\n20,2\n40,3\n");

        // The short channel leaves no trace, not even an empty field.
        QTest::newRow("mismatched channel skipped")
            << currentLog(h, {{16, samples({1, 2, 3})}, {2, samples({9, 9})}, {17, samples({7, 8, 9})}})
            << QByteArray("Time,RPM,Speed\n0,1,7\n20,2,8\n40,3,9\n");
        // Here the block is too long, 8 bytes where three records need 6, so the length has to
        // match exactly. Dropping the last channel must leave no comma at the end of a line.
        QTest::newRow("mismatched channel last")
            << currentLog(h, {{16, samples({1, 2, 3})}, {17, samples({7, 8, 9, 10})}})
            << QByteArray("Time,RPM\n0,1\n20,2\n40,3\n");

        // Trailing zeros are dropped from hundredths: 1250 gives 12.5 and 10000 gives 100, with no
        // decimal point.
        QTest::newRow("hundredths and integers")
            << currentLog(h, {{1, samples({-250, 1250, 10000})}, {2, samples({-250, 0, 7})}})
            << QByteArray("Time,Oil press,Oil temp\n0,-2.5,-250\n20,12.5,0\n40,100,7\n");

        // A 204 that is not last: one empty header field, "0" and an empty field in rows.
        QTest::newRow("gain/loss not last") << currentLog(h, {{204, samples({5, 6, 7})}, {16, samples({1, 2, 3})}})
                                            << QByteArray("Time,,RPM\n0,0,,1\n20,0,,2\n40,0,,3\n");
        // Three or more channels ending in 200: no separator before it.
        QTest::newRow("second-to-last before time")
            << currentLog(h, {{16, samples({1, 2, 3})}, {204, samples({5, 6, 7})}, {200, QByteArray(24, '\0')}})
            << QByteArray("Time,RPM\n0,1,0\n20,2,0\n40,3,0\n");

        h.logRate = 3;
        // The step is cut to whole milliseconds once, 1000 / 3 = 333, and then multiplied. The
        // third row is therefore at 666 and not at 667.
        QTest::newRow("time step 333 at 3 per second")
            << currentLog(h, {{16, samples({1, 2, 3})}}) << QByteArray("Time,RPM\n0,1\n333,2\n666,3\n");
        // All rows share h, and currentLog has already copied what it needs into the bytes of the
        // row, so a change here affects only the rows that follow.
        h.logRate = 50;

        // Names: custom sensors transliterated, "," made a space, unnamed
        // ones "Custom " and id - 100; an id without a sensor object keeps
        // an empty field in the header and in every row.
        QTest::newRow("sensor names")
            << currentLog(h, {{105, samples({1, 2, 3})}, {45, samples({7, 8, 9})}, {164, samples({4, 5, 6})},
                              {120, samples({150, 2, 3}), "x", 1}})
            << QByteArray("Time,Custom 5,,Posledniy kryg,Davl  L\n0,1,,4,1.5\n20,2,,5,0.02\n40,3,,6,0.03\n");
        // At the end of the log such a channel leaves nothing at all: neither the header nor the
        // rows get the empty field it keeps when another channel follows.
        QTest::newRow("no sensor object last")
            << currentLog(h, {{16, samples({1, 2, 3})}, {45, samples({7, 8, 9})}})
            << QByteArray("Time,RPM\n0,1\n20,2\n40,3\n");

        // Nothing in the log backs 4 billion records: no rows, not 40 GB of times.
        h.recordCount = 0xFFFFFFFFu;
        QTest::newRow("record count backed by no channel")
            << currentLog(h, {{16, samples({1})}}) << QByteArray("Time\n");
        // The huge record count is still set in h, so this also shows that a count alone, with no
        // channel behind it, produces no rows.
        QTest::newRow("no channels") << currentLog(h, {}) << QByteArray("Time\n");
    }
    void lines()
    {
        QFETCH(QByteArray, log);
        QFETCH(QByteArray, expected);
        // One set of settings serves all rows. The entries added here belong to ids that only the
        // rows about names use, so they leave the other expected texts alone.
        CsvExportSettings settings = standardSettings();
        // An enabled sensor with an empty name, which has to fall back to "Custom 5", from 105 -
        // 100.
        settings.sensors[105] = {true, QString(), false};
        settings.sensors[164] = {true, QStringLiteral("Последний круг"), false};
        settings.sensors[120] = {true, QStringLiteral("Давл, Л"), true};
        settings.sensors[45] = {true, QStringLiteral("Ghost"), true}; // 45 addresses no sensor whatever is filled in
        QCOMPARE(exportText(log, settings), expected);
    }

    void gpsFields_data()
    {
        QTest::addColumn<Gps>("gps");
        QTest::addColumn<QByteArray>("expected"); // the GPS piece of the first row
        Gps g;
        // The base record of the other rows. Speed is 1005 / 100 = 10.05 and course 1 / 3 = 0.33.
        // Altitude 1234 is in tenths and loses its last digit, giving 123.00. The 250000
        // microseconds become .25, without trailing zeros.
        g.latRaw = 55451234, g.latScale = 10000, g.lonRaw = -3712345, g.lonScale = 1000;
        g.speedRaw = 1005, g.speedScale = 100, g.courseRaw = 1, g.courseScale = 3;
        g.satellites = 9, g.altitude = 1234;
        QTest::newRow("full fix") << g << QByteArray("55.752056,-37.205750,10.05,0.33,12:30:15.25,07.03.24,123.00,9");
        Gps none = g;
        // Without a scale a coordinate becomes nan, so it cannot be mistaken for a place on the
        // equator, while speed and course become 0.00.
        none.latScale = 0, none.lonScale = 0, none.speedScale = 0, none.courseScale = 0;
        QTest::newRow("no scales") << none << QByteArray("nan,nan,0.00,0.00,12:30:15.25,07.03.24,123.00,9");

        auto timed = [g](int h, int m, int s, int us) {
            Gps t = g;
            t.hour = h, t.minute = m, t.second = s, t.microsecond = us;
            return t;
        };
        // A fraction of zero keeps one digit, ".0".
        QTest::newRow("whole second") << timed(0, 0, 0, 0) << QByteArray("55.752056,-37.205750,10.05,0.33,00:00:00.0,07.03.24,123.00,9");
        // Microseconds are cut to milliseconds, not rounded: 5999 gives 5 ms, written .005 with
        // its leading zeros.
        QTest::newRow("5 ms") << timed(9, 5, 1, 5999) << QByteArray("55.752056,-37.205750,10.05,0.33,09:05:01.005,07.03.24,123.00,9");
        QTest::newRow("999 ms") << timed(23, 59, 59, 999999) << QByteArray("55.752056,-37.205750,10.05,0.33,23:59:59.999,07.03.24,123.00,9");
        // A time out of range empties its own field only. The commas stay, so the date and the
        // fields after it keep their columns.
        QTest::newRow("hour 24") << timed(24, 0, 0, 0) << QByteArray("55.752056,-37.205750,10.05,0.33,,07.03.24,123.00,9");
        QTest::newRow("second 60") << timed(1, 1, 60, 0) << QByteArray("55.752056,-37.205750,10.05,0.33,,07.03.24,123.00,9");
        // A full million microseconds is not carried into the next second; the whole time counts
        // as invalid.
        QTest::newRow("microseconds past a second") << timed(1, 1, 1, 1000000) << QByteArray("55.752056,-37.205750,10.05,0.33,,07.03.24,123.00,9");

        auto dated = [g](int d, int m, int y) {
            Gps t = g;
            t.day = d, t.month = m, t.year = y;
            return t;
        };
        // A year of four digits is written with its last two, so 2024 and 24 look alike in the
        // CSV. The leap day is valid in 2024 and leaves the field empty in 2023.
        QTest::newRow("leap day") << dated(29, 2, 2024) << QByteArray("55.752056,-37.205750,10.05,0.33,12:30:15.25,29.02.24,123.00,9");
        QTest::newRow("no leap day") << dated(29, 2, 2023) << QByteArray("55.752056,-37.205750,10.05,0.33,12:30:15.25,,123.00,9");
        QTest::newRow("month 0") << dated(1, 0, 24) << QByteArray("55.752056,-37.205750,10.05,0.33,12:30:15.25,,123.00,9");

        Gps low = g;
        // The altitude is cut towards zero, so -1239 gives -123.00 and not -124.00. 255 is the
        // largest count the satellite byte can hold.
        low.altitude = -1239, low.satellites = 255;
        QTest::newRow("negative altitude") << low << QByteArray("55.752056,-37.205750,10.05,0.33,12:30:15.25,07.03.24,-123.00,255");
        Gps extreme = g;
        // The smallest 32-bit number divided by -1 does not fit in 32 bits, so the expected
        // 2147483648.00 needs a wider type. As a latitude the same quotient means 21474836 degrees
        // and 48 minutes, or 21474836.8, and the expected 21474836.000000 is what a
        // single-precision float keeps of that.
        extreme.speedRaw = std::numeric_limits<qint32>::min(), extreme.speedScale = -1;
        extreme.latRaw = std::numeric_limits<qint32>::min(), extreme.latScale = -1;
        QTest::newRow("extreme raw values")
            << extreme << QByteArray("21474836.000000,-37.205750,2147483648.00,0.33,12:30:15.25,07.03.24,123.00,9");
    }
    void gpsFields()
    {
        QFETCH(Gps, gps);
        QFETCH(QByteArray, expected);
        Header h;
        h.recordCount = 2;
        Gps second = gps;
        second.day = 8; // the date text must follow a change of date
        const QByteArray csv = exportText(currentLog(h, {{202, gpsRecord(gps) + gpsRecord(second)}}), standardSettings());
        const QList<QByteArray> lines = csv.split('\n');
        // Four pieces for two records: the header, two rows and the empty piece after the last
        // line break.
        QCOMPARE(lines.size(), 4);
        QCOMPARE(lines.at(1), QByteArray("0,") + expected);
        // Only a row that starts from 07.03.24 has a known date for its second record; with an
        // invalid or another date there is nothing to look for.
        if (expected.contains(",07.03.24,"))
            QVERIFY(lines.at(2).contains(",08.03.24,"));
    }

    void pdmNamesFromImage()
    {
        // Input names start at byte 2672 in fields of 32 bytes, output names at 4096 in steps of
        // 92. putName swaps bytes for the same number of bytes, so the image keeps its size and
        // the later offsets stay right.
        QByteArray image(40960, '\0');
        auto putName = [&image](int at, const QByteArray &utf8) { image.replace(at, utf8.size(), utf8); };
        putName(2672, QStringLiteral("Старт").toUtf8());
        putName(2672 + 32 * 19, "In20");
        putName(2672 + 32 * 20, "In21 not exported");
        putName(4096, "Fan");
        // The name takes up all 32 bytes, so its last letter must not be lost to a terminator that
        // is not there.
        putName(4096 + 92 * 29 , QByteArray(32, 'x')); // fills its field: no NUL inside
        CsvExportSettings settings;
        settings.setPdmNamesFromImage(image);
        QCOMPARE(settings.pdmInputNames[0], QStringLiteral("Старт"));
        QCOMPARE(settings.pdmInputNames[19], QStringLiteral("In20"));
        QCOMPARE(settings.pdmInputNames[1], QString());
        QCOMPARE(settings.pdmOutputNames[0], QStringLiteral("Fan"));
        QCOMPARE(settings.pdmOutputNames[29], QString(32, QLatin1Char('x')));

        // A short image gives empty names instead of reading past its end.
        settings.setPdmNamesFromImage(image.left(4096 + 10));
        QCOMPARE(settings.pdmInputNames[19], QStringLiteral("In20"));
        QCOMPARE(settings.pdmOutputNames[0], QString());
    }

    void compressed()
    {
        const QString in = writeFile(path(QStringLiteral("gz.olog")), pack(mixedLog()));
        const QString out = path(QStringLiteral("gz.csv"));
        Recorder recorder;
        QCOMPARE(olog::convertOlogToCsv(in, out, true, mixedSettings(), recorder.report()), 1);
        QVERIFY(!QFile::exists(out));
        const QByteArray packed = readFile(out + QStringLiteral(".gzip"));
        // 1f 8b marks a gzip file and 08 says that its data is deflated.
        QCOMPARE(packed.left(3).toHex(), QByteArray("1f8b08"));
        QFile golden(QStringLiteral(OKIRO_TEST_DATA_DIR "/logs/mixed.csv"));
        QVERIFY(golden.open(QIODevice::ReadOnly));
        QCOMPARE(gunzip(packed), golden.readAll());
        // Only the last three events are compared, because the number of progress events before
        // them is not the subject here. The message has to name the .gzip file that was really
        // written.
        QCOMPARE(recorder.events.mid(recorder.events.size() - 3),
                 (QStringList{QStringLiteral("hide"), QStringLiteral("progress 100"),
                              QStringLiteral("info Успешно экспортирован лог\n") + out + QStringLiteral(".gzip")}));
    }

    void compressedLargeExport()
    {
        // Many blocks compressed on several cores: the file is one gzip
        // member that inflates to the CSV, with the CSV's CRC-32 and length
        // in its trailer.
        Header h;
        h.recordCount = 200000;
        QByteArray rpm, oil;
        for (int i = 0; i < int(h.recordCount); ++i) {
            // The remainder stays below 30000 and so fits a signed 16-bit sample. As 7919 and
            // 30000 share no factor, the values repeat only after 30000 records, which keeps
            // neighbouring rows different.
            rpm += samples({(i * 7919) % 30000});
            oil += samples({i % 1000 - 500});
        }
        const QString in = writeFile(path(QStringLiteral("big.olog")), pack(currentLog(h, {{16, rpm}, {1, oil}})));
        Recorder recorder;
        QCOMPARE(olog::convertOlogToCsv(in, path(QStringLiteral("plain.csv")), false, standardSettings(), recorder.report()), 1);
        QCOMPARE(olog::convertOlogToCsv(in, path(QStringLiteral("packed.csv")), true, standardSettings(), recorder.report()), 1);
        const QByteArray plain = readFile(path(QStringLiteral("plain.csv")));
        // Makes sure the data really spans more than eight blocks; with fewer, the rest of the
        // test would say little about joining them.
        QVERIFY(plain.size() > 8 * olog::ParallelGzip::BlockSize);
        const QByteArray packed = readFile(path(QStringLiteral("packed.csv.gzip")));
        // gunzip stops at the end of the first gzip member, so a file made of one member per block
        // would give only the start of the CSV and fail here.
        QVERIFY(gunzip(packed) == plain);
        const quint32 crc = quint32(crc32(0, reinterpret_cast<const Bytef *>(plain.constData()), uInt(plain.size())));
        // The last eight bytes of a gzip file are the CRC-32 and the length of the unpacked data,
        // both little-endian. Reading them from the end of the file also shows that nothing
        // follows the trailer.
        QCOMPARE(qFromLittleEndian<quint32>(packed.constData() + packed.size() - 8), crc);
        QCOMPARE(qFromLittleEndian<quint32>(packed.constData() + packed.size() - 4), quint32(plain.size()));
        QVERIFY(!QFile::exists(path(QStringLiteral("packed.csv"))));
    }

    // The compressed export writes the one file it names, replacing an
    // older one only once whole; a table the user keeps under the plain
    // CSV's name is never written, replaced or removed, and a failure leaves
    // everything as it was.
    void compressedTouchesNoOtherFile()
    {
        const QString in = writeFile(path(QStringLiteral("own.olog")), pack(mixedLog()));
        const QString out = path(QStringLiteral("own.csv"));
        // Both names are taken before the export starts: the plain one has to survive, the one
        // with .gzip has to be replaced.
        writeFile(out, "the user's own table");
        writeFile(out + QStringLiteral(".gzip"), "older export");
        Recorder recorder;
        QCOMPARE(olog::convertOlogToCsv(in, out, true, mixedSettings(), recorder.report()), 1);
        QFile golden(QStringLiteral(OKIRO_TEST_DATA_DIR "/logs/mixed.csv"));
        QVERIFY(golden.open(QIODevice::ReadOnly));
        QCOMPARE(gunzip(readFile(out + QStringLiteral(".gzip"))), golden.readAll());
        QCOMPARE(readFile(out), QByteArray("the user's own table"));
        // The complete listing also catches a temporary file left beside the result. entryList
        // sorts by name, so the expected order is fixed.
        QCOMPARE(QDir(m_dir.path()).entryList({QStringLiteral("own*")}, QDir::Files),
                 (QStringList{QStringLiteral("own.csv"), QStringLiteral("own.csv.gzip"), QStringLiteral("own.olog")}));
    }

    void olderFilesStayWhenTheExportFails()
    {
        // These three bytes are far short of the 20-byte header, so reading the log fails. The
        // length is given because the text contains NUL bytes and would otherwise end after its
        // first byte.
        const QString in = writeFile(path(QStringLiteral("old.olog")), pack(QByteArray("\x01\x00\x00", 3)));
        const QString out = path(QStringLiteral("blocked.csv"));
        writeFile(out, "the user's own table");
        writeFile(out + QStringLiteral(".gzip"), "older export");
        Recorder recorder;
        QCOMPARE(olog::convertOlogToCsv(in, out, true, mixedSettings(), recorder.report()), 0);
        QCOMPARE(readFile(out + QStringLiteral(".gzip")), QByteArray("older export"));
        QCOMPARE(readFile(out), QByteArray("the user's own table"));
        // The input is called old.olog so that this pattern matches only the output's names, and a
        // partly written file beside them would show up.
        QCOMPARE(QDir(m_dir.path()).entryList({QStringLiteral("blocked.csv*")}, QDir::Files),
                 (QStringList{QStringLiteral("blocked.csv"), QStringLiteral("blocked.csv.gzip")}));
    }

    void progress()
    {
        Header h;
        // With 250 records several rows fall on the same percent, yet each number may be reported
        // only once. The expected list is 2 to 99 without gaps, then hide, 100 and the message.
        h.recordCount = 250;
        QByteArray rpm;
        for (int i = 0; i < 250; ++i)
            rpm += samples({i});
        const QString in = writeFile(path(QStringLiteral("p.olog")), pack(currentLog(h, {{16, rpm}})));
        const QString out = path(QStringLiteral("p.csv"));
        Recorder recorder;
        QCOMPARE(olog::convertOlogToCsv(in, out, false, standardSettings(), recorder.report()), 1);

        QStringList expected;
        for (int p = 2; p < 100; ++p)
            expected << QStringLiteral("progress %1").arg(p);
        expected << QStringLiteral("hide") << QStringLiteral("progress 100")
                 << QStringLiteral("info Успешно экспортирован лог\n") + out;
        QCOMPARE(recorder.events, expected);
    }

    void existingOutputReplaced()
    {
        const QString out = path(QStringLiteral("old.csv"));
        // The old file is much longer than the new text, so a file overwritten without being cut
        // would keep a tail of z.
        writeFile(out, QByteArray(5000, 'z'));
        Header h;
        h.recordCount = 1;
        const QString in = writeFile(path(QStringLiteral("one.olog")), pack(currentLog(h, {{16, samples({5})}})));
        Recorder recorder;
        QCOMPARE(olog::convertOlogToCsv(in, out, false, standardSettings(), recorder.report()), 1);
        QCOMPARE(readFile(out), QByteArray("Time,RPM\n0,5\n"));
    }

    void unreadableLog()
    {
        const QString out = path(QStringLiteral("stale.csv"));
        writeFile(out, "stale");
        Recorder recorder;
        QCOMPARE(olog::convertOlogToCsv(path(QStringLiteral("absent.olog")), out, false, standardSettings(),
                                        recorder.report()),
                 0);
        // The whole list is compared, so the order counts and no progress may be reported for a
        // log that was never opened.
        QCOMPARE(recorder.events, (QStringList{QStringLiteral("hide"), QStringLiteral("info Похоже файл не найден"),
                                               QStringLiteral("hide")}));
        QCOMPARE(readFile(out), QByteArray("stale")); // replaced only by a finished export

        const QString broken = writeFile(path(QStringLiteral("broken.olog")), pack(QByteArray("\x01\x00\x00", 3)));
        Recorder second;
        QCOMPARE(olog::convertOlogToCsv(broken, out, false, standardSettings(), second.report()), 0);
        // The event at index 0 is the hide that comes before the message, as in the list above.
        QCOMPARE(second.events.at(1), QStringLiteral("info Ошибка чтения структуры файла #1201"));
    }

    void outputCannotBeCreated()
    {
        const QString in = writeFile(path(QStringLiteral("ok.olog")), pack(mixedLog()));
        Recorder recorder;
        // The export does not create missing folders; it returns 0 and tells the user. As the full
        // list of events is compared, it must fail before any progress is reported.
        QCOMPARE(olog::convertOlogToCsv(in, path(QStringLiteral("no/such/dir/out.csv")), false, mixedSettings(),
                                        recorder.report()),
                 0);
        QCOMPARE(recorder.events, (QStringList{QStringLiteral("hide"), QStringLiteral("info Похоже нет прав для создания файлов")}));
    }

    void gzipCannotBeCreatedLeavesFilesAsTheyWere()
    {
        const QString in = writeFile(path(QStringLiteral("keep.olog")), pack(mixedLog()));
        const QString out = path(QStringLiteral("keep.csv"));
        writeFile(out, "the user's own table");
        QVERIFY(QDir(m_dir.path()).mkdir(QStringLiteral("keep.csv.gzip"))); // a folder stands in the way
        Recorder recorder;
        QCOMPARE(olog::convertOlogToCsv(in, out, true, mixedSettings(), recorder.report()), 0);
        // Progress is filtered out, so the test does not depend on how far the export got before
        // the blocked name stopped it.
        QCOMPARE(recorder.withoutProgress(),
                 (QStringList{QStringLiteral("hide"), QStringLiteral("info Похоже нет прав для создания файлов")}));
        QCOMPARE(readFile(out), QByteArray("the user's own table"));
        // The filter lists files only, so the folder in the way is not in the result, but a
        // temporary file left behind would be.
        QCOMPARE(QDir(m_dir.path()).entryList({QStringLiteral("keep.csv*")}, QDir::Files),
                 QStringList{QStringLiteral("keep.csv")});
    }

    void outputIsTheLogItself()
    {
        const QByteArray packed = pack(mixedLog());
        const QString in = writeFile(path(QStringLiteral("self.olog")), packed);
        Recorder recorder;
        // Input and output are the same path. The export must refuse before it writes, since
        // replacing the output would destroy the log; the bytes are compared with the packed
        // original to show that.
        QCOMPARE(olog::convertOlogToCsv(in, in, false, mixedSettings(), recorder.report()), 0);
        QCOMPARE(readFile(in), packed);
        QCOMPARE(recorder.events, (QStringList{QStringLiteral("hide"), QStringLiteral("info ") + olog::textTargetIsTheLog()}));
    }
};

OKIRO_TEST_MAIN(TestLogsCsvExport)
#include "tst_logs_csvexport.moc"
