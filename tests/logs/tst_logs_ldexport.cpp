/*
 * Exports logs built in memory with ld::convertOlogToLd and reads the written .ld file back with a
 * small parser of its own, so the exporter is measured against byte offsets. exportLog is the
 * common path: pack, write, convert, parse. The refusal tests call the converter directly and
 * check the reported events and what is left on disk. For the beacon and lap tests the expected
 * values come from a separate lap timer, run over the same fixes by crossings(), and from channel
 * 16, which counts the records and so shows which of them survived.
 */
#include "FileSizeLimit.h"
#include "GpsLapTimer.h"
#include "GpsTestTrack.h"
#include "LdExport.h"
#include "LogExportRecorder.h"
#include "OlogTestFiles.h"
#include "TestEnvironment.h"

#include <QTemporaryDir>
#include <QtEndian>

#include <limits>

using namespace ologtest;

// QTest::addColumn<Gps>() compiles only for types declared to the meta-type system, and the macro
// has to stand at global scope, outside ologtest.
Q_DECLARE_METATYPE(ologtest::Gps)

namespace {

// A reader of the written file of its own, from the format's byte tables.
struct LdDescriptor
{
    // Not stored in the file: parse() fills it with the offset the previous link led to, so tests
    // can check that descriptors lie 124 bytes apart.
    quint32 at = 0;
    quint32 prev = 0, next = 0, dataOffset = 0, sampleCount = 0;
    quint16 code = 0, dataType = 0, sampleSize = 0, rate = 0;
    qint16 shift = 0, multiply = 0, scale = 0, decimals = 0;
    // tail is the last 40 bytes of the descriptor, from 84 to 123. It is kept raw so that a test
    // can require them to be zero.
    QByteArray name, shortName, unit, tail;
};

// Holds a copy of the file's bytes next to the parsed descriptors, because samples() and the
// header checks read from the bytes later on.
struct LdFile
{
    QByteArray bytes;
    QList<LdDescriptor> channels;
    QString error;

    // A read outside the file yields zero, so a truncated export shows up as a wrong value in a
    // comparison and not as a read past the buffer. Fields need not be aligned (a quint32 lies at
    // 70); qFromLittleEndian copes with that when given a raw pointer.
    template<typename T>
    T get(qint64 at) const
    {
        if (at < 0 || at + qint64(sizeof(T)) > bytes.size())
            return T{};
        return qFromLittleEndian<T>(bytes.constData() + at);
    }
    // Cuts a fixed-width field at its first NUL. A field without one comes back at full width,
    // which makes a missing terminator visible: eight letters in a short name would not equal the
    // expected seven.
    QByteArray text(qint64 at, int size) const
    {
        const QByteArray field = bytes.mid(at, size);
        const int nul = field.indexOf('\0');
        return nul < 0 ? field : field.left(nul);
    }

    // Follows the linked list of descriptors from the offset stored at 8 until a next link of 0.
    // On a fault it sets error and returns at once, keeping the channels read so far, so a caller
    // has to look at error before it relies on channels.
    static LdFile parse(const QByteArray &bytes)
    {
        LdFile f;
        f.bytes = bytes;
        if (bytes.size() < 13384) {
            f.error = QStringLiteral("short header");
            return f;
        }
        quint32 at = f.get<quint32>(8);
        quint32 prev = 0;
        // The bound ends the walk even if the links never reach 0.
        for (int guard = 0; at != 0 && guard < 1000; ++guard) {
            // Widened to 64 bits before adding: an offset near the top of quint32 would otherwise
            // wrap to a small number and pass this check. Once it holds, the 32-bit additions
            // below cannot overflow.
            if (qint64(at) + 124 > bytes.size()) {
                f.error = QStringLiteral("descriptor past the end");
                return f;
            }
            LdDescriptor d;
            d.at = at;
            d.prev = f.get<quint32>(at);
            d.next = f.get<quint32>(at + 4);
            d.dataOffset = f.get<quint32>(at + 8);
            d.sampleCount = f.get<quint32>(at + 12);
            d.code = f.get<quint16>(at + 16);
            d.dataType = f.get<quint16>(at + 18);
            d.sampleSize = f.get<quint16>(at + 20);
            d.rate = f.get<quint16>(at + 22);
            d.shift = f.get<qint16>(at + 24);
            d.multiply = f.get<qint16>(at + 26);
            d.scale = f.get<qint16>(at + 28);
            d.decimals = f.get<qint16>(at + 30);
            d.name = f.text(at + 32, 32);
            d.shortName = f.text(at + 64, 8);
            d.unit = f.text(at + 72, 12);
            d.tail = bytes.mid(at + 84, 40);
            // Each descriptor must point back to the one just visited, and the first must hold 0.
            // With descriptors at 13384 and 13508, the second has to carry prev 13384.
            if (d.prev != prev) {
                f.error = QStringLiteral("broken chain at %1").arg(at);
                return f;
            }
            f.channels.append(d);
            prev = at;
            at = d.next;
        }
        return f;
    }

    // Exact match on the full name; the first hit wins. The pointer leads into channels, so it is
    // valid as long as this LdFile lives and its list is not changed.
    const LdDescriptor *channel(const QByteArray &name) const
    {
        for (const LdDescriptor &d : channels) {
            if (d.name == name)
                return &d;
        }
        return nullptr;
    }

    // Widens signed samples to qint64 so that channels of both sizes compare against the same list
    // type. A sample size of 4 is read as 32 bits, any other as 16. The position is computed in 64
    // bits, and samples past the end of the file read as zero through get().
    QList<qint64> samples(const LdDescriptor &d) const
    {
        QList<qint64> out;
        for (quint32 i = 0; i < d.sampleCount; ++i) {
            const qint64 at = qint64(d.dataOffset) + qint64(i) * d.sampleSize;
            out.append(d.sampleSize == 4 ? qint64(get<qint32>(at)) : qint64(get<qint16>(at)));
        }
        return out;
    }
    // An unknown name gives an empty list, the same as a channel without samples; comparing with a
    // non-empty expectation therefore also proves that the channel exists.
    QList<qint64> samples(const QByteArray &name) const
    {
        const LdDescriptor *d = channel(name);
        return d ? samples(*d) : QList<qint64>{};
    }
};

// Sample i holds first + i as 16 bits, so after an export the value alone tells which record it
// came from. The numbers stay distinct up to 65536 records and match the index up to 32767.
QByteArray counting(int count, int first = 0)
{
    QByteArray b;
    for (int i = 0; i < count; ++i)
        putLe(b, quint16(int16_t(first + i)), 2);
    return b;
}

// The sensor table the exports run with, indexed by channel id. Ids without an entry here, such as
// 45, keep exists unset, which the header test uses to see them skipped. The values reappear as
// literals in the expected lists, so a change here has to be made there as well.
LdExportSettings testSettings()
{
    LdExportSettings s;
    s.serialNumber = 4321;
    LdSensorEntry oil;
    oil.exists = true;
    oil.isFloat = true;
    oil.code = 5;
    oil.longName = QStringLiteral("Oil Pressure");
    oil.shortName = QStringLiteral("OilP");
    oil.unit = QStringLiteral("bar");
    s.sensors[1] = oil;
    LdSensorEntry rpm;
    rpm.exists = true;
    rpm.code = 70000; // beyond 16 bits: clamped, not wrapped
    rpm.longName = QStringLiteral("Engine RPM");
    rpm.shortName = QStringLiteral("RPM");
    rpm.unit = QStringLiteral("rpm");
    s.sensors[16] = rpm;
    // Ids 100 to 131 get no name and no isFloat here. Their names and decimals are expected to
    // come from the log: 101 is written with a name and a 1 and must show 2 decimals, 102 without
    // a name must become "Custom 102" with 0.
    for (int id = 100; id < 132; ++id) {
        LdSensorEntry c;
        c.exists = true;
        c.custom = true;
        c.code = 9999;
        c.unit = QStringLiteral("Unit");
        s.sensors[size_t(id)] = c;
    }
    // A sensor slot made custom: the log carries no name for it.
    LdSensorEntry own;
    own.exists = true;
    own.custom = true;
    own.isFloat = true;
    own.code = 9999;
    own.unit = QStringLiteral("Unit");
    // Cyrillic on purpose: the file is expected to hold the Latin spelling "Moy".
    own.ownName = QStringLiteral("Мой");
    s.sensors[5] = own;
    return s;
}

// One encoded fix per record and in list order, so a position in fixes is also the record index in
// the exported channels.
QByteArray gpsBlock(const QList<gpstest::Fix> &fixes)
{
    QByteArray block;
    for (const gpstest::Fix &f : fixes)
        block += gpstest::encode(f);
    return block;
}

// The record indices (and crossing offsets) at which a lap timer set up as
// the export does reports a crossing.
struct Crossing
{
    quint32 index;
    // The timer's value at the crossing; the beacon test subtracts it from a time in milliseconds.
    int offset;
};

// Feeds the fixes one by one to a lap timer and collects the records where it reports something.
// The start line is set and the track cleared before the first record, as the timer carries its
// state from one record to the next. Line and course come from the same float header fields the
// log is written with, so both sides see the same rounding.
QList<Crossing> crossings(const QList<gpstest::Fix> &fixes, const Header &h)
{
    GPS gps;
    gps.setStartLine(h.lat, h.lon, 20, h.course);
    gps.clearTrack();
    QList<Crossing> out;
    for (int i = 0; i < fixes.size(); ++i) {
        gps.processRecord(gpstest::record(fixes.at(i)));
        const int16_t offset = gps.takeCrossingOffset();
        // 2 is the timer's answer for a record without a crossing; any other value, zero included,
        // counts as one.
        if (offset != 2)
            out.append({quint32(i), offset});
    }
    return out;
}

} // namespace

// One object runs all the tests, so m_dir is shared and its files outlive a single test. Tests
// that need a file to be absent use a name of their own.
class TestLdExport : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Fixed, so that the date and time texts in the header are known: "05/03/2026" and "14:07:09".
    const QDateTime m_time{QDate(2026, 3, 5), QTime(14, 7, 9)};

    QString path(const QString &name) const { return m_dir.filePath(name); }

    // Runs one log through the converter and parses the result. If the converter does not return
    // 1, the answer is a default LdFile whose error is empty too; a caller therefore has to check
    // channels or samples as well, not just error. Repeated calls reuse in.olog and, by default,
    // run.ld.
    LdFile exportLog(const QByteArray &log, Recorder *recorder = nullptr,
                     const LdExportSettings &settings = testSettings(), const QString &name = QStringLiteral("run.ld"))
    {
        const QString in = writeFile(path(QStringLiteral("in.olog")), pack(log));
        const QString out = path(name);
        Recorder own;
        Recorder &r = recorder ? *recorder : own;
        if (ld::convertOlogToLd(in, out, settings, r.report(), m_time) != 1)
            return {};
        return LdFile::parse(readFile(out));
    }

    // A circuit log: channel 16 counts the records, then the GPS channel.
    QByteArray circuitLog(const QList<gpstest::Fix> &fixes, const Header &h)
    {
        // The header is copied so that recordCount can follow the fixes; both channels must hold
        // exactly that many records, as a channel short of records is left out of the export.
        Header header = h;
        header.recordCount = quint32(fixes.size());
        return currentLog(header, {{16, counting(int(fixes.size()))}, {202, gpsBlock(fixes)}});
    }

    // Puts the circuit's start line into the log header. The same header goes to crossings(),
    // which keeps the expected crossings tied to the line the export sees.
    static Header circuitHeader(const gpstest::Circuit &c, uint8_t rate)
    {
        Header h;
        h.logRate = rate;
        h.lat = float(c.startLat());
        h.lon = float(c.startLon());
        h.course = float(c.startCourse());
        return h;
    }

private Q_SLOTS:
    // Ten channels go in and five come out, in the order of the log and not of their ids: 1, 101,
    // 16, 102, 5. There is no GPS channel, so none of the GPS or lap channels is added.
    void headerAndSensorChannels()
    {
        Header h;
        h.logRate = 25;
        h.recordCount = 3;
        // 45 has no sensor object; 2 is short of records; 200 and 203 are
        // never exported; 101's name in the log is at the second custom
        // position although 100 before it is short.
        const QByteArray log = currentLog(h, {{1, samples({-250, 0, 7})},
                                              {45, samples({1, 2, 3})},
                                              {2, samples({1, 2})},
                                              {100, samples({4}), "Короткий"},
                                              {101, samples({5, 6, 7}), "Давление", 1},
                                              {200, QByteArray(24, '\0')},
                                              {203, QByteArray(3 * 336, '\0')},
                                              {16, samples({3000, 3100, 3200})},
                                              {102, samples({8, 9, 10}), QByteArray(), 0},
                                              {5, samples({-1, -2, -3})}});
        Recorder recorder;
        const LdFile f = exportLog(log, &recorder);
        QVERIFY2(f.error.isEmpty(), qPrintable(f.error));
        QCOMPARE(recorder.events, (QStringList{QStringLiteral("progress 1"), QStringLiteral("hide"),
                                               QStringLiteral("progress 100"),
                                               QStringLiteral("info Успешно экспортирован лог\n") + path(QStringLiteral("run.ld"))}));

        QCOMPARE(f.get<quint32>(0), 64u);
        QCOMPARE(f.get<quint32>(8), 13384u);
        // The samples start right behind the descriptors: 13384 + 5 * 124 = 14004.
        QCOMPARE(f.get<quint32>(12), 13384u + 124u * 5u);
        QCOMPARE(f.get<quint32>(36), 1762u);
        QCOMPARE(f.get<quint16>(66), quint16(16960));
        QCOMPARE(f.get<quint16>(68), quint16(15));
        QCOMPARE(f.get<quint32>(70), 12007u);
        QCOMPARE(f.text(74, 8), QByteArray("ADL"));
        QCOMPARE(f.get<quint16>(84), quint16(128));
        QCOMPARE(f.get<quint32>(86), 5u);
        QCOMPARE(f.get<quint16>(90), quint16(100));
        QCOMPARE(f.get<quint16>(92), quint16(1));
        QCOMPARE(f.text(94, 16), QByteArray("05/03/2026"));
        QCOMPARE(f.text(126, 16), QByteArray("14:07:09"));
        QCOMPARE(f.text(158, 64), QByteArray("Driver"));
        // The number is serialNumber from testSettings().
        QCOMPARE(f.text(222, 64), QByteArray("oKiro 4321"));
        QCOMPARE(f.text(350, 64), QByteArray("Place"));
        QCOMPARE(f.get<quint32>(1502), 13764642u);
        QCOMPARE(f.get<quint8>(1508), quint8(50));
        QCOMPARE(f.text(1572, 64), QByteArray("shortComment"));
        QCOMPARE(f.text(1762, 64), QByteArray("event"));
        // The name of the output file without its folder.
        QCOMPARE(f.text(1826, 64), QByteArray("run.ld"));
        QCOMPARE(f.text(1890, 1024), QByteArray("Comment"));
        QCOMPARE(f.text(4918, 3102), QByteArray("venue2"));
        QCOMPARE(f.text(8020, 64), QByteArray("car2"));
        QCOMPARE(f.text(8084, 132), QByteArray("carDesc"));
        QCOMPARE(f.text(8216, 64), QByteArray("car3"));
        // Everything else of the header block is zero.
        QCOMPARE(f.bytes.mid(1900, 3000), QByteArray(3000, '\0'));
        // The last text field checked above starts at 8216 and is 64 bytes wide, so it ends at
        // 8280; from 8300 up to the first descriptor nothing may be written.
        QCOMPARE(f.bytes.mid(8300, 13384 - 8300), QByteArray(13384 - 8300, '\0'));

        QCOMPARE(f.channels.size(), 5);
        QCOMPARE(f.channels.first().prev, 0u);
        QCOMPARE(f.channels.last().next, 0u);
        struct Expect { const char *name, *shortName, *unit; quint16 code; qint16 decimals; QList<qint64> values; };
        const QList<Expect> expected = {
            {"Oil Pressure", "OilP", "bar", 5, 2, {-250, 0, 7}},
            {"Davlenie", "Davlenie", "Unit", 9999, 2, {5, 6, 7}},
            {"Engine RPM", "RPM", "rpm", 65535, 0, {3000, 3100, 3200}},
            {"Custom 102", "Custom 102", "Unit", 9999, 0, {8, 9, 10}},
            {"Moy", "Moy", "Unit", 9999, 2, {-1, -2, -3}},
        };
        // Channel data lies back to back in descriptor order. Three samples of 2 bytes move the
        // offset by 6, so the five channels start at 14004, 14010 and so on, and the file ends at
        // 14034.
        quint32 dataOffset = 13384 + 124 * 5;
        for (int i = 0; i < expected.size(); ++i) {
            const LdDescriptor &d = f.channels.at(i);
            const Expect &e = expected.at(i);
            QCOMPARE(d.at, quint32(13384 + 124 * i));
            QCOMPARE(d.name, QByteArray(e.name));
            // The field has 8 bytes and the last stays NUL, so "Davlenie" is stored as "Davleni"
            // and "Custom 102" as "Custom " with its blank.
            QCOMPARE(d.shortName, QByteArray(e.shortName).left(7));
            QCOMPARE(d.unit, QByteArray(e.unit));
            QCOMPARE(d.code, e.code);
            QCOMPARE(d.decimals, e.decimals);
            QCOMPARE(d.dataType, quint16(3));
            QCOMPARE(d.sampleSize, quint16(2));
            QCOMPARE(d.rate, quint16(25));
            QCOMPARE(d.shift, qint16(0));
            QCOMPARE(d.multiply, qint16(1));
            QCOMPARE(d.scale, qint16(1));
            QCOMPARE(d.sampleCount, 3u);
            QCOMPARE(d.dataOffset, dataOffset);
            QCOMPARE(d.tail, QByteArray(40, '\0'));
            QCOMPARE(f.samples(d), e.values);
            dataOffset += 6;
        }
        // Equality, not a lower bound: no byte may follow the last channel's samples.
        QCOMPARE(quint32(f.bytes.size()), dataOffset);
    }

    void refusals_data()
    {
        QTest::addColumn<QByteArray>("container");
        QTest::addColumn<QStringList>("expected");
        Header h;
        h.recordCount = 2;
        // Channel 200 is readable but is not exported, so nothing is left to write. This is
        // reported as an empty log, without the error code that damaged files get.
        QTest::newRow("only the time channel")
            << pack(currentLog(h, {{200, QByteArray(16, '\0')}}))
            << QStringList{QStringLiteral("hide"), QStringLiteral("info пустой лог")};
        QTest::newRow("not a container")
            << QByteArray("garbage")
            << QStringList{QStringLiteral("hide"), QStringLiteral("info Похоже файл поврежден"),
                           QStringLiteral("info Ошибка #OL101")};
        // A block size that would end past the data is refused by the reader.
        QTest::newRow("block past the end")
            << pack(currentLog(h, {{1, samples({1, 2}), {}, 0, 0xFFFFFFF0u}, {16, samples({1, 2})}}))
            << QStringList{QStringLiteral("hide"), QStringLiteral("info Ошибка чтения структуры файла #1201"),
                           QStringLiteral("info Ошибка #OL101")};
    }
    void refusals()
    {
        QFETCH(QByteArray, container);
        QFETCH(QStringList, expected);
        const QString in = writeFile(path(QStringLiteral("bad.olog")), container);
        const QString out = path(QStringLiteral("bad.ld"));
        // Stands in the place of the output beforehand. Had the converter opened the target before
        // it knew the log was good, this text would be gone.
        writeFile(out, "an older export");
        Recorder recorder;
        QCOMPARE(ld::convertOlogToLd(in, out, testSettings(), recorder.report(), m_time), 0);
        QCOMPARE(recorder.events, expected);
        QCOMPARE(readFile(out), QByteArray("an older export")); // replaced only by a finished export
    }

    // The two channels carry 2000 samples of 2 bytes each, 8000 bytes, against a limit of 1000
    // passed as the last argument. The other tests leave that argument at its default.
    void oversizedContainerRefusedBeforeInflating()
    {
        Header h;
        h.recordCount = 2000;
        const QByteArray log = currentLog(h, {{1, counting(2000)}, {16, counting(2000)}});
        const QString in = writeFile(path(QStringLiteral("big.olog")), pack(log));
        Recorder recorder;
        QCOMPARE(ld::convertOlogToLd(in, path(QStringLiteral("big.ld")), testSettings(), recorder.report(),
                                     m_time, 1000),
                 0);
        // Looks for the error code alone; any further messages may change without breaking this
        // test.
        QVERIFY(recorder.events.contains(QStringLiteral("info Ошибка #OL101")));
        QVERIFY(!QFile::exists(path(QStringLiteral("big.ld"))));
    }

    // The missing folders must not be created along the way. The exact event list also says that
    // no progress is reported before the output could be opened.
    void outputCannotBeCreated()
    {
        Header h;
        h.recordCount = 2;
        const QString in = writeFile(path(QStringLiteral("ok.olog")),
                                     pack(currentLog(h, {{1, samples({1, 2})}, {16, samples({3, 4})}})));
        const QString out = path(QStringLiteral("no/such/folder/x.ld"));
        Recorder recorder;
        QCOMPARE(ld::convertOlogToLd(in, out, testSettings(), recorder.report(), m_time), 0);
        QCOMPARE(recorder.events, (QStringList{QStringLiteral("hide"),
                                               QStringLiteral("info Похоже нет прав для создания файлов")}));
        QVERIFY(!QFile::exists(out));
    }

    // A file small enough to sit whole in the write buffer fails only when
    // that is flushed; it is still no finished export.
    void fullDiskIsReported()
    {
        Header h;
        h.recordCount = 2;
        const QString in = writeFile(path(QStringLiteral("small.olog")),
                                     pack(currentLog(h, {{1, samples({1, 2})}, {16, samples({3, 4})}})));
        const QString out = path(QStringLiteral("full.ld"));
        Recorder recorder;
        // Neither 0 nor 1, so the comparison below cannot pass on a value the converter did not
        // return.
        int result = -1;
        {
            // The inner block limits how long fullDisk exists: it is gone before the checks run.
            OKIRO_FULL_DISK(fullDisk, 4096);
            result = ld::convertOlogToLd(in, out, testSettings(), recorder.report(), m_time);
        }
        QCOMPARE(result, 0);
        // Progress may already have been reported by the time the flush fails, so it is left out
        // here; the hide and the message must still come in this order.
        QCOMPARE(recorder.withoutProgress(), (QStringList{QStringLiteral("hide"),
                                                          QStringLiteral("info Похоже нет прав для создания файлов")}));
        QVERIFY(!QFile::exists(out));
    }

    // Input and output are the same path. Writing would destroy the user's only copy, so the
    // converter has to refuse and the container must stay equal byte for byte.
    void outputNamingTheLogLeavesTheLog()
    {
        Header h;
        h.recordCount = 2;
        const QByteArray container = pack(currentLog(h, {{1, samples({1, 2})}, {16, samples({3, 4})}}));
        const QString in = writeFile(path(QStringLiteral("same.olog")), container);
        Recorder recorder;
        QCOMPARE(ld::convertOlogToLd(in, in, testSettings(), recorder.report(), m_time), 0);
        QCOMPARE(readFile(in), container);
        QCOMPARE(recorder.events, (QStringList{QStringLiteral("hide"), QStringLiteral("info ") + olog::textTargetIsTheLog()}));
    }

    // The scaled integers follow from the decimals of each channel. Latitude: 55301234 / 10000 is
    // 5530.1234, that is 55 + 30.1234 / 60 = 55.5020567 degrees, stored times 1e7 as 555020567.
    // Speed: 100 knots are 185.2 km/h, stored with one decimal as 1852. Heading: 90.5 degrees with
    // two decimals is 9050.
    void gpsValues_data()
    {
        QTest::addColumn<Gps>("gps");
        QTest::addColumn<QList<qint64>>("expected"); // sats, alt, lat, lon, heading, time, date, speed
        Gps g;
        g.latRaw = 55301234; // 55 deg 30.1234 min
        g.latScale = 10000;
        g.lonRaw = -3712345; // -37 deg 12.345 min
        g.lonScale = 1000;
        g.speedRaw = 10000; // 100 knots
        g.speedScale = 100;
        g.courseRaw = 9050;
        g.courseScale = 100;
        g.satellites = 9;
        g.altitude = 1234;
        QTest::newRow("typical") << g
                                 << QList<qint64>{9, 1234, 555020567, -372057500, 9050, 123015250, 70324, 1852};
        // A scale of zero must give 0 for that value instead of a division by zero, and the fields
        // without a scale must come through unchanged.
        Gps none = g;
        none.latScale = 0;
        none.lonScale = 0;
        none.speedScale = 0;
        none.courseScale = 0;
        QTest::newRow("no scales") << none << QList<qint64>{9, 1234, 0, 0, 0, 123015250, 70324, 0};
        // Values a damaged record may hold end at the 32-bit limits, not wrapped.
        Gps wild = g;
        // The hour is worth 10000000 in the packed time, so 1000 hours make 10000000000, far above
        // the 32-bit maximum of 2147483647.
        wild.hour = 1000;
        wild.day = std::numeric_limits<qint32>::max();
        wild.latRaw = std::numeric_limits<qint32>::max();
        wild.latScale = 1;
        wild.lonRaw = std::numeric_limits<qint32>::min();
        wild.lonScale = 1;
        wild.speedRaw = std::numeric_limits<qint32>::max();
        wild.speedScale = 1;
        wild.courseRaw = std::numeric_limits<qint32>::min();
        wild.courseScale = 1;
        const qint64 max = std::numeric_limits<qint32>::max();
        const qint64 min = std::numeric_limits<qint32>::min();
        QTest::newRow("out of range") << wild << QList<qint64>{9, 1234, max, min, min, max, max, max};
    }
    void gpsValues()
    {
        QFETCH(Gps, gps);
        QFETCH(QList<qint64>, expected);
        Header h;
        h.logRate = 10;
        h.recordCount = 1;
        const LdFile f = exportLog(currentLog(h, {{16, samples({7})}, {202, gpsRecord(gps)}}));
        QVERIFY2(f.error.isEmpty(), qPrintable(f.error));
        // Channel 16, the eight GPS channels, Beacon, GainLoss_Log and Lap Distance. GainLoss_Dash
        // is not among them because this log has no channel 204.
        QCOMPARE(f.channels.size(), 12);
        const QList<QByteArray> names = {"GPS Sats Used", "GPS Altitude", "GPS Latitude", "GPS Longitude",
                                         "GPS Heading", "GPS Time", "GPS Date", "GPS Speed"};
        for (int i = 0; i < names.size(); ++i) {
            const QList<qint64> values = f.samples(names.at(i));
            QCOMPARE(values.size(), 1);
            // Single precision at 1e7 degrees leaves a few units of slack.
            const qint64 slack = i == 2 || i == 3 ? 64 : 0;
            QVERIFY2(qAbs(values.first() - expected.at(i)) <= slack,
                     qPrintable(QStringLiteral("%1: %2 != %3").arg(QString::fromLatin1(names.at(i)))
                                    .arg(values.first()).arg(expected.at(i))));
        }
    }

    // Fixes the order of the channels: sensors first, then the values decoded from channel 202,
    // then the lap channels, with channel 204 last as GainLoss_Dash.
    void gpsChannelDescriptors()
    {
        Header h;
        h.logRate = 10;
        h.recordCount = 1;
        const QByteArray log = currentLog(h, {{16, samples({7})}, {202, gpsRecord(Gps())}, {204, samples({-12})}});
        const LdFile f = exportLog(log);
        QVERIFY2(f.error.isEmpty(), qPrintable(f.error));
        struct Expect { const char *name, *shortName, *unit; quint16 code, type, size; qint16 decimals; };
        const QList<Expect> expected = {
            {"Engine RPM", "RPM", "rpm", 65535, 3, 2, 0},
            {"GPS Sats Used", "GPSSats", "", 8067, 5, 4, 0},
            {"GPS Altitude", "GPS Alt", "m", 8099, 5, 4, 1},
            {"GPS Latitude", "GPSLat", "deg", 8112, 5, 4, 7},
            {"GPS Longitude", "GPSLong", "deg", 8113, 5, 4, 7},
            {"GPS Heading", "GPSHead", "deg", 8115, 5, 4, 2},
            {"GPS Time", "GPSTime", "", 8116, 5, 4, 3},
            {"GPS Date", "GPSDate", "", 8117, 5, 4, 0},
            {"GPS Speed", "GPS Spd", "km/h", 8162, 5, 4, 1},
            {"Beacon", "Beacon", "", 110, 0, 2, 0},
            {"GainLoss_Log", "GL_Log", "", 10000, 3, 2, 3},
            {"Lap Distance", "Lap Dis", "m", 125, 3, 2, 0},
            {"GainLoss_Dash", "GL_Dash", "", 10001, 3, 2, 3},
        };
        QCOMPARE(f.channels.size(), expected.size());
        quint32 dataOffset = 13384 + 124 * quint32(expected.size());
        for (int i = 0; i < expected.size(); ++i) {
            const LdDescriptor &d = f.channels.at(i);
            QCOMPARE(d.name, QByteArray(expected.at(i).name));
            QCOMPARE(d.shortName, QByteArray(expected.at(i).shortName));
            QCOMPARE(d.unit, QByteArray(expected.at(i).unit));
            QCOMPARE(d.code, expected.at(i).code);
            QCOMPARE(d.dataType, expected.at(i).type);
            QCOMPARE(d.sampleSize, expected.at(i).size);
            QCOMPARE(d.decimals, expected.at(i).decimals);
            QCOMPARE(d.dataOffset, dataOffset);
            // With a single record each channel takes one sample, so its sample size is its whole
            // length: 4 bytes for the GPS values, 2 for the others.
            dataOffset += d.sampleSize;
        }
        QCOMPARE(f.samples("GainLoss_Dash"), QList<qint64>{-12});
        QCOMPARE(quint32(f.bytes.size()), dataOffset);
    }

    // Without a finished lap there is no measured lap time to correct against, so all records must
    // stay: channel 16 still counts 0, 1, 2 and on. The beacon marks the one crossing.
    void noFinishedLapMarksOnlyTheCrossing()
    {
        const gpstest::Circuit c;
        // The line is crossed once: a lap starts but never ends.
        const QList<gpstest::Fix> fixes = c.drive({{400, 0.3}, {400, 0.3}}, 40, 60);
        const Header h = circuitHeader(c, 10);
        const LdFile f = exportLog(circuitLog(fixes, h));
        QVERIFY2(f.error.isEmpty(), qPrintable(f.error));
        const QList<qint64> counts = f.samples("Engine RPM");
        QCOMPARE(counts.size(), fixes.size());
        for (int i = 0; i < counts.size(); ++i)
            QCOMPARE(counts.at(i), qint64(i));

        const QList<Crossing> found = crossings(fixes, h);
        QCOMPARE(found.size(), 1);
        const quint32 index = found.first().index;
        // The marker goes to the start of the second, not to the crossing itself. With a crossing
        // at record 437, r is 430 and t is 7 * 100 = 700 ms; an offset of 40 makes it 660, and the
        // third marker value becomes 16384 + 1660 = 18044. At record 430 it would be plain 16384.
        const quint32 r = index / 10 * 10; // first record of that whole second at 10 per second
        qint64 t = qint64(index - r) * 100;
        if (t > found.first().offset)
            t -= found.first().offset;
        // 2 is the beacon's value on records without a marker. A marker takes three records in a
        // row: the lap number, the constant -32767 and the coded time.
        QList<qint64> expected(fixes.size(), 2);
        expected[r] = -10000;
        expected[r + 1] = -32767;
        expected[r + 2] = 16384 + (r < index ? t + 1000 : 0);
        QCOMPARE(f.samples("Beacon"), expected);
        // The lap distance grows once the lap runs.
        const QList<qint64> distance = f.samples("Lap Distance");
        QCOMPARE(distance.first(), 0);
        QVERIFY(distance.last() > 50);
    }

    void lapCompensation_data()
    {
        QTest::addColumn<int>("sampleMs");
        QTest::addColumn<int>("step"); // records removed per lap, 0: none
        // GPS time of a lap equals its record count at the nominal rate.
        QTest::newRow("lap time matches the record count") << 100 << 0;
        // 400 records say 40 s, the GPS measured 38 s: 20 records go per lap.
        QTest::newRow("records overstate the lap") << 95 << 20;
    }
    // Three crossings enclose two finished laps, and within those the export drops records until
    // their count fits the GPS time. The test repeats that choice with its own arithmetic and
    // compares the survivors.
    void lapCompensation()
    {
        QFETCH(int, sampleMs);
        QFETCH(int, step);
        gpstest::Circuit c;
        c.sampleMs = sampleMs;
        const QList<gpstest::Fix> fixes = c.drive({{400, 0.3}, {400, 0.3}, {400, 0.3}, {400, 0.3}}, 40, 30);
        const Header h = circuitHeader(c, 10);
        const LdFile f = exportLog(circuitLog(fixes, h));
        QVERIFY2(f.error.isEmpty(), qPrintable(f.error));

        const QList<Crossing> found = crossings(fixes, h);
        QCOMPARE(found.size(), 3);
        QList<qint64> kept;
        for (int i = 0; i < fixes.size(); ++i) {
            bool dropped = false;
            // Covers the two finished laps. Records before the first crossing and from the last
            // one on belong to no finished lap and are kept.
            for (int g = 0; step > 0 && g < 2; ++g) {
                const quint32 first = found.at(g).index, end = found.at(g + 1).index;
                // For a lap of 400 records and a step of 20 the divisor is 400 / 20 - 1 = 19. The
                // test is on the record's index in the log, not in the lap, so 21 or 22 records
                // go, depending on where the lap starts.
                const int divisor = int(end - first) / step - 1;
                dropped = dropped || (quint32(i) >= first && quint32(i) < end && i % divisor == 0);
            }
            if (!dropped)
                kept.append(i);
        }
        if (step > 0)
            QVERIFY(kept.size() < fixes.size());
        // The sensor channel counts its records: what is left shows which went.
        QCOMPARE(f.samples("Engine RPM"), kept);
        // Removal has to hit all channels alike; otherwise samples of the same index would no
        // longer belong to the same moment.
        for (const LdDescriptor &d : f.channels)
            QCOMPARE(d.sampleCount, quint32(kept.size()));

        // Every GPS channel carries the same records.
        QList<qint64> times;
        for (qint64 i : kept) {
            const qint64 ms = fixes.at(int(i)).msOfDay;
            // Packs the time as decimal digits, hours first and milliseconds last: 45015250 ms is
            // 12:30:15.250 and becomes 123015250.
            times.append(ms / 3600000 * 10000000 + ms / 60000 % 60 * 100000 + ms / 1000 % 60 * 1000 + ms % 1000);
        }
        QCOMPARE(f.samples("GPS Time"), times);

        // Both finished laps are valid: the beacon counts them up from -10000.
        const QList<qint64> beacon = f.samples("Beacon");
        QList<qint64> markers;
        for (int i = 0; i + 1 < beacon.size(); ++i) {
            // The lap number is the record just before the constant -32767, so finding the
            // constant finds the number.
            if (beacon.at(i + 1) == -32767)
                markers.append(beacon.at(i));
        }
        QCOMPARE(markers, (QList<qint64>{-10000, -9999, -9998}));
    }
};

// The moc output is included below because the Q_OBJECT class is defined in this source file and
// not in a header.
OKIRO_TEST_MAIN(TestLdExport)
#include "tst_logs_ldexport.moc"
