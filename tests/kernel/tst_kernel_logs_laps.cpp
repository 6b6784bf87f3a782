// The kernel's lap search, reference lap and start line: which start line a
// search takes, what the best lap becomes, and what taking a start line into
// the dash settings changes (and what it leaves alone).

#include "oKiro.h"

#include "../logs/CircuitLog.h"
#include "../logs/GpsTestTrack.h"
#include "../logs/OlogTestFiles.h"
#include "BinaryFields.h"
#include "CommonSettings.h"
#include "CompressedContainer.h"
#include "FakeDevice.h"
#include "LapAnalysisModel.h"
#include "LapFinder.h"
#include "LogExportSnapshot.h"
#include "OkiroSettings.h"
#include "RefLapAndStartLine.h"
#include "SendQueue.h"
#include "TestEnvironment.h"

#include <QDateTime>
#include <QLocale>
#include <QFile>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <ctime>
#include <optional>

namespace {

// Byte offsets into the dash image. The three start line values are floats lying side by side, 4
// bytes apart (6568, 6572 and 6576), and must match the layout the kernel uses, since the tests
// read and write the image through them directly.
constexpr int kStartLat = 5880 + 688;
constexpr int kStartLon = 5880 + 692;
constexpr int kStartCourse = 5880 + 696;
// Read as an unsigned 16-bit value, so an offset in seconds such as 43200 fits, while a negative
// one appears wrapped.
constexpr int kUtcOffsetField = 5880 + 276;
constexpr int64_t kMsPerDay = 86400000;
// Compared character for character with the kernel's message in both tests that apply a start
// line, so a change of wording there has to be repeated here.
const QString kApplied = QStringLiteral("Настройки стартовой линии применены");

// Stores a dash image whose start point is (lat, lon, course), for the
// kernel constructed next.
void storeDashStartPoint(float lat, float lon, float course)
{
    // The rest of the image stays blank, so the start point is the one thing a test sets up in it.
    QByteArray image = FakeDevice::blankDashImage();
    bin::put<float>(image.data(), kStartLat, lat);
    bin::put<float>(image.data(), kStartLon, lon);
    bin::put<float>(image.data(), kStartCourse, course);
    // The kernel picks the image up from this key as it is constructed, so a call made after that
    // would not reach it.
    QSettings().setValue(QStringLiteral("allSettingsData"), image);
    QSettings().sync();
}

// A log of the older layout (no start line of its own) holding three laps
// of the test circuit, its first fix at `startMs` into 15 June (UTC); a log
// that runs past midnight goes on into 16 June. The first lap ends on fix
// 460, 46 s after the first fix; `fixLimit` keeps only that many fixes.
QByteArray olderCircuitLog(int64_t startMs = 12 * 3600000LL, int fixLimit = -1)
{
    // The search tests rest on this drive: it gives two finished laps, the first ending on fix
    // 460, and the expected counts and finish times below change with its figures.
    gpstest::Circuit c;
    c.startMs = startMs;
    QList<gpstest::Fix> fixes = c.drive({{400, 0.3}, {420, 0.3}, {380, 0.3}, {400, 0.3}}, 40, 20);
    // Zero is a real limit and gives a log without a fix; a negative value, the default, keeps the
    // whole drive.
    if (fixLimit >= 0)
        fixes = fixes.mid(0, fixLimit);
    QByteArray block;
    // Taken by non-const reference because the wrap past midnight is written back before the fix
    // is encoded.
    for (gpstest::Fix &f : fixes) {
        // A time of day must stay below one day. With a start at 23:59:30 (86370000 ms), the fix
        // 46 s later is at 86416000 ms, which becomes 16000 ms, or 00:00:16, of the next day. One
        // subtraction is enough for a log that crosses a single midnight.
        if (f.msOfDay >= kMsPerDay) {
            f.msOfDay -= kMsPerDay;
            ++f.day;
        }
        block += gpstest::encode(f);
    }
    // The count and both blocks come from the list after the cut, so they agree for any limit: two
    // zero bytes per fix in the first block, one encoded fix each in the second.
    return ologtest::olderLog(10, quint32(fixes.size()), {{16, QByteArray(fixes.size() * 2, '\0')}, {202, block}});
}

// The process runs in another time zone (a POSIX TZ text) while the object
// lives; the zone before it comes back afterwards.
class ZoneScope
{
public:
    explicit ZoneScope(const QByteArray &zone)
        : m_saved(qgetenv("TZ"))
    {
        // By now the old value is already in m_saved, since the initialiser list runs before this
        // body; the other order would save the new zone.
        use(zone);
    }
    ~ZoneScope() { use(m_saved); }
    // A copy would put the zone back a second time, at the end of its own life, so copying is
    // ruled out.
    ZoneScope(const ZoneScope &) = delete;
    ZoneScope &operator=(const ZoneScope &) = delete;

private:
    static void use(const QByteArray &zone)
    {
        qputenv("TZ", zone);
        // The C library keeps the zone it has worked out from TZ; this makes it read the changed
        // variable again.
        tzset();
    }
    QByteArray m_saved;
};

// The object belongs to the kernel's current settings, so use the pointer while that kernel lives.
// The tests watch its dataChanged signal to see that a start line was taken.
GpsAccelerationMeasureSettings *gpsSettings(oKiro &kernel)
{
    return kernel.currentOkiroSettings()->commonSettings()->gpsAccelerationMeasureSettings();
}

// Reads the image rather than the settings object, which lets a test tell a value merely set from
// one written through to the dash data.
float imageFloat(const oKiro &kernel, int at)
{
    return bin::get<float>(kernel.dashImage(), at);
}

} // namespace

// The slots run one after another on the same object and share m_dir, so a file name used twice is
// written over. Settings are shared too, which is why init() empties them.
class TestKernelLogsLaps : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

private Q_SLOTS:
    // Qt Test calls this before each test function and again before each data row, so neither a
    // reference lap nor a dash image stored by one row is seen by the next. It has to come before
    // the kernel is constructed, as the kernel loads stored settings then.
    void init()
    {
        QSettings().clear();
        qputenv("OKIRO_DEVICE_PORT", "1");
    }

    // The optional keeps two cases apart that a plain byte array would merge: no file at all, and
    // a file of zero length. They lead to different messages.
    void readerFailureGivesOnlyFileError_data()
    {
        // File contents (none: no file at all) and what the reader says.
        QTest::addColumn<std::optional<QByteArray>>("contents");
        QTest::addColumn<QString>("message");
        const QString corrupt = QStringLiteral("Похоже файл поврежден");
        QTest::newRow("no file") << std::optional<QByteArray>() << QStringLiteral("Похоже файл не найден");
        QTest::newRow("empty file") << std::optional<QByteArray>(QByteArray()) << corrupt;
        QTest::newRow("not a container") << std::optional<QByteArray>("not a log at all") << corrupt;
        // The cut is made before packing, so the container itself is whole and the failure comes
        // later, from the 40 bytes of log inside it. That is why the message differs from the
        // other corrupt rows.
        QTest::newRow("a log cut short") << std::optional<QByteArray>(ologtest::pack(olderCircuitLog().left(40)))
                                         << QStringLiteral("Похоже файл поврежден, либо имеет другую версию #1204");
    }
    void readerFailureGivesOnlyFileError()
    {
        QFETCH(std::optional<QByteArray>, contents);
        QFETCH(QString, message);
        const QString path = m_dir.filePath(QStringLiteral("broken.olog"));
        // The rows share one path, so the file left by an earlier row must go, or the row without
        // a file would find it.
        QFile::remove(path);
        if (contents)
            ologtest::writeFile(path, *contents);
        oKiro kernel;
        // The spies start after construction and before the search, so they count the signals of
        // the search alone.
        QSignalSpy hide(&kernel, &oKiro::hideBusy);
        QSignalSpy info(&kernel, &oKiro::showInfoMessage);
        QSignalSpy progress(&kernel, &oKiro::progressMoving);
        const QVariantMap result = kernel.findLapsInLog(path);
        // The whole map is compared, so a failed search that returned even one further key beside
        // the error would fail here.
        QCOMPARE(result, (QVariantMap{{QStringLiteral("fileError"), QStringLiteral("Не могу открыть файл, ошибка!")}}));
        QCOMPARE(hide.count(), 1);
        QCOMPARE(info.count(), 1);
        QCOMPARE(info.first().first().toString(), message);
        // A file that cannot be read must fail before the first progress step is reported.
        QCOMPARE(progress.count(), 0);
    }

    void searchWithTheDashStartLineThenTakeTheBestLap()
    {
        const gpstest::Circuit c;
        // Narrowed to float because the image holds floats; the search therefore works with the
        // rounded start line, not with the circuit's exact one.
        storeDashStartPoint(float(c.startLat()), float(c.startLon()), float(c.startCourse()));
        oKiro kernel;
        const QString log = ologtest::writeFile(m_dir.filePath(QStringLiteral("laps.olog")),
                                                ologtest::pack(olderCircuitLog()));
        QSignalSpy progress(&kernel, &oKiro::progressMoving);
        const QVariantMap result = kernel.findLapsInLog(log);
        QVERIFY2(!result.contains(QStringLiteral("lapsError")),
                 qPrintable(result.value(QStringLiteral("lapsError")).toString()));
        QCOMPARE(result.value(QStringLiteral("version")).toInt(), 0);
        QCOMPARE(result.value(QStringLiteral("fileName")).toString(), QStringLiteral("laps.olog"));
        // A missing key would give an invalid QVariant, which does not equal 0, so this also
        // proves that the key is there. The log has no start line of its own, and the result says
        // so with a zero.
        QCOMPARE(result.value(QStringLiteral("startPointLat")), QVariant(0));
        QCOMPARE(result.value(QStringLiteral("lapsCount")).toLongLong(), 2);
        QCOMPARE(progress.last().first().toUInt(), 100u);

        QSignalSpy refLap(&kernel, &oKiro::refLapDataRecieved);
        QSignalSpy info(&kernel, &oKiro::showInfoMessage);
        // Takes no argument: it works on the best lap the kernel kept from its latest search, so
        // findLapsInLog() has to run first.
        kernel.setRefLapLogFileData();
        QCOMPARE(refLap.count(), 1);
        QCOMPARE(info.count(), 1);
        QCOMPARE(info.first().first().toString(), QStringLiteral("Настройки лучшего круга загружены"));
        // Offline: stored, but nothing goes to the dash.
        QVERIFY(kernel.sendQueue()->entries().isEmpty());

        const QByteArray stored = QSettings().value(QStringLiteral("refLapData")).toByteArray();
        // parse() gives an empty optional for a record it cannot read, so this is checked before
        // the header is used.
        const auto record = reflap::parse(stored);
        QVERIFY(record.has_value());
        QVERIFY(record->header.pointCount > 0);
        const QVariantMap info2 = kernel.getRefLapInfo();
        QCOMPARE(info2.value(QStringLiteral("isLapExist")).toBool(), true);
        // The summary is built from the stored record and the other text from the search, so equal
        // texts show that the lap time came through storing unchanged.
        QCOMPARE(info2.value(QStringLiteral("lapTimeString")).toString(),
                 result.value(QStringLiteral("bestLapString")).toString());
        // The lap was found with the dash's own start line, so the two agree. In
        // startLineFromTheReferenceLap() the flag is false until the lap's line has been applied.
        QCOMPARE(info2.value(QStringLiteral("isStartPointValid")).toBool(), true);
        QCOMPARE(kernel.property("refLapData").toMap(), info2);
    }

    // What a search read stays for a look at its laps (the log and every
    // lap's track) until its laps page lets it go or another search comes;
    // a search without a lap list keeps nothing.
    void searchKeepsWhatItReadUntilLetGo()
    {
        const gpstest::Circuit c;
        storeDashStartPoint(float(c.startLat()), float(c.startLon()), float(c.startCourse()));
        oKiro kernel;
        const QString log = ologtest::writeFile(m_dir.filePath(QStringLiteral("laps.olog")),
                                                ologtest::pack(olderCircuitLog()));
        const QVariantMap result = kernel.findLapsInLog(log);
        // The count doubles as the number of the search: a page remembers it and hands it back to
        // open a lap or to let the search go.
        const int first = kernel.lapSearchCount();
        // This copy of the shared pointer is a second owner, which is what keeps the laps readable
        // after the kernel drops its own.
        std::shared_ptr<const FoundLaps> found = kernel.foundLaps();
        QVERIFY(found);
        // Tracks and lap list run in parallel, so an index into one is valid in the other.
        QCOMPARE(found->tracks.size(), result.value(QStringLiteral("lapsList")).toList().size());
        QCOMPARE(found->log.fileName, QStringLiteral("laps.olog"));
        QVERIFY(!found->log.logData.isEmpty());
        QCOMPARE(found->analysedLaps().size(), size_t(found->tracks.size()));

        // A page that closes late gives the number of its own search. As that is no longer the
        // current one, the call must not take away the laps a newer page is showing.
        kernel.forgetLapSearch(first - 1); // an older page's
        QCOMPARE(kernel.foundLaps(), found);
        kernel.forgetLapSearch(first);
        QVERIFY(!kernel.foundLaps());
        // One holding it still reads it whole.
        QCOMPARE(found->tracks.size(), 2);

        // Searches again so that the kernel holds laps once more; otherwise the check after the
        // failing search would pass without proving anything.
        kernel.findLapsInLog(log);
        QVERIFY(kernel.foundLaps());
        // Thirty fixes are about 3 s of driving, far short of the 46 s the first lap takes, so the
        // search ends in lapsError.
        const QString noLine = ologtest::writeFile(m_dir.filePath(QStringLiteral("short.olog")),
                                                   ologtest::pack(olderCircuitLog(12 * 3600000LL, 30)));
        QVERIFY(kernel.findLapsInLog(noLine).contains(QStringLiteral("lapsError")));
        QVERIFY(!kernel.foundLaps());
    }

    // A search that finished no lap leaves nothing to take: the reference
    // lap stored before stays, and nothing is announced or sent.
    void bestLapOfASearchWithoutFinishedLap_data()
    {
        // Fixes of the circuit log in the second search: the first lap
        // ends on fix 460, so 300 finish none.
        QTest::addColumn<bool>("searchedBefore");
        QTest::addColumn<int>("fixes");
        QTest::newRow("fresh program, no lap finished") << false << 300;
        QTest::newRow("after a search with laps, no lap finished") << true << 300;
        QTest::newRow("after a search with laps, no GPS fix at all") << true << 0;
    }
    void bestLapOfASearchWithoutFinishedLap()
    {
        QFETCH(bool, searchedBefore);
        QFETCH(int, fixes);
        const gpstest::Circuit c;
        storeDashStartPoint(float(c.startLat()), float(c.startLon()), float(c.startCourse()));
        oKiro kernel;
        QCOMPARE(kernel.lapSearchCount(), 0);
        // Stays empty when nothing was searched before. A missing setting also reads as an empty
        // array, so the last comparison holds for every row.
        QByteArray kept;
        if (searchedBefore) {
            const QString full = ologtest::writeFile(m_dir.filePath(QStringLiteral("full.olog")),
                                                     ologtest::pack(olderCircuitLog()));
            QVERIFY(kernel.findLapsInLog(full).contains(QStringLiteral("bestLapMsec")));
            kernel.setRefLapLogFileData();
            kept = QSettings().value(QStringLiteral("refLapData")).toByteArray();
            // A record longer than its header carries lap data. Without this check the test could
            // pass by keeping a record that holds no lap.
            QVERIFY(kept.size() > reflap::HeaderSize);
        }
        const int before = kernel.lapSearchCount();

        const QString shortLog = ologtest::writeFile(m_dir.filePath(QStringLiteral("short.olog")),
                                                     ologtest::pack(olderCircuitLog(12 * 3600000LL, fixes)));
        const QVariantMap result = kernel.findLapsInLog(shortLog);
        // A search counts even when it finishes no lap, so pages holding the number of the earlier
        // search become outdated.
        QCOMPARE(kernel.lapSearchCount(), before + 1);
        // The missing key is how a caller learns that there is no best lap to take.
        QVERIFY(!result.contains(QStringLiteral("bestLapMsec")));

        // Created after the first lap was taken, so its signals and message are not counted
        // against the second call.
        QSignalSpy refLap(&kernel, &oKiro::refLapDataRecieved);
        QSignalSpy info(&kernel, &oKiro::showInfoMessage);
        // Must do nothing here, rather than fall back on the best lap of the earlier search.
        kernel.setRefLapLogFileData();
        QCOMPARE(refLap.count(), 0);
        QCOMPARE(info.count(), 0);
        QVERIFY(kernel.sendQueue()->entries().isEmpty());
        QCOMPARE(QSettings().contains(QStringLiteral("refLapData")), searchedBefore);
        QCOMPARE(QSettings().value(QStringLiteral("refLapData")).toByteArray(), kept);
    }

    // The first lap ends 46 s after the start, and the expected texts are that moment moved by the
    // offset. From noon at UTC+14 it is 12:00:46 plus 14 h, so 02:00:46 on 16 June.
    void finishMomentInTheComputersZone_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<int>("offset");
        QTest::addColumn<qint64>("startMs");
        QTest::addColumn<QString>("finishTime");
        QTest::addColumn<QString>("finishDate");
        constexpr qint64 noon = 12 * 3600000LL;
        // The lap ends at 00:00:16 UTC on 16 June. At UTC+10 that reads 10:00:16 on the same date,
        // at UTC-10 14:00:16 on 15 June, so the date has to follow the shifted time and not the
        // day the log began.
        constexpr qint64 beforeMidnight = kMsPerDay - 30000; // 23:59:30
        QTest::newRow("UTC") << QByteArray("UTC0") << 0 << noon << QStringLiteral("12:00:46") << QStringLiteral("15 Jun 26");
        // POSIX writes the sign the other way round: the number is what must be added to local
        // time to get UTC, so UTC-5 is "5" and UTC+3 is "-3". The text in angle brackets is just
        // the zone's name.
        QTest::newRow("UTC-5") << QByteArray("<-05>5") << -5 * 3600 << noon << QStringLiteral("07:00:46") << QStringLiteral("15 Jun 26");
        QTest::newRow("UTC-10") << QByteArray("<-10>10") << -10 * 3600 << noon << QStringLiteral("02:00:46") << QStringLiteral("15 Jun 26");
        QTest::newRow("UTC-12") << QByteArray("<-12>12") << -12 * 3600 << noon << QStringLiteral("00:00:46") << QStringLiteral("15 Jun 26");
        QTest::newRow("UTC+3") << QByteArray("<+03>-3") << 3 * 3600 << noon << QStringLiteral("15:00:46") << QStringLiteral("15 Jun 26");
        // 5 h 45 min is 18000 + 2700 = 20700 s; the row covers an offset that is not a whole
        // number of hours.
        QTest::newRow("UTC+5:45") << QByteArray("<+0545>-5:45") << 20700 << noon << QStringLiteral("17:45:46") << QStringLiteral("15 Jun 26");
        QTest::newRow("UTC+10") << QByteArray("<+10>-10") << 10 * 3600 << noon << QStringLiteral("22:00:46") << QStringLiteral("15 Jun 26");
        QTest::newRow("UTC+12") << QByteArray("<+12>-12") << 12 * 3600 << noon << QStringLiteral("00:00:46") << QStringLiteral("16 Jun 26");
        QTest::newRow("UTC+13") << QByteArray("<+13>-13") << 13 * 3600 << noon << QStringLiteral("01:00:46") << QStringLiteral("16 Jun 26");
        QTest::newRow("UTC+14") << QByteArray("<+14>-14") << 14 * 3600 << noon << QStringLiteral("02:00:46") << QStringLiteral("16 Jun 26");
        QTest::newRow("across midnight, UTC+10")
            << QByteArray("<+10>-10") << 10 * 3600 << beforeMidnight << QStringLiteral("10:00:16") << QStringLiteral("16 Jun 26");
        QTest::newRow("across midnight, UTC-10")
            << QByteArray("<-10>10") << -10 * 3600 << beforeMidnight << QStringLiteral("14:00:16") << QStringLiteral("15 Jun 26");
    }
    void finishMomentInTheComputersZone()
    {
        QFETCH(QByteArray, zone);
        QFETCH(int, offset);
        QFETCH(qint64, startMs);
        QFETCH(QString, finishTime);
        QFETCH(QString, finishDate);
        // Must come before the kernel, which puts the computer's offset into the image as it is
        // constructed. Being declared first, it is also destroyed last, so the zone holds for the
        // kernel's whole life.
        const ZoneScope inZone(zone);
        // Makes sure that Qt has followed the change of zone; if not, the later checks would fail
        // for a reason that has nothing to do with the kernel.
        QCOMPARE(QDateTime::currentDateTime().offsetFromUtc(), offset);

        const gpstest::Circuit c;
        storeDashStartPoint(float(c.startLat()), float(c.startLon()), float(c.startCourse()));
        oKiro kernel;
        // The field keeps its 16 bits as the dash reads them.
        QCOMPARE(bin::get<uint16_t>(kernel.dashImage(), kUtcOffsetField), uint16_t(offset));

        const QString log = ologtest::writeFile(m_dir.filePath(QStringLiteral("zone.olog")),
                                                ologtest::pack(olderCircuitLog(startMs)));
        const QVariantMap result = kernel.findLapsInLog(log);
        const QVariantList laps = result.value(QStringLiteral("lapsList")).toList();
        QVERIFY2(!laps.isEmpty(), qPrintable(result.value(QStringLiteral("lapsError")).toString()));
        const QVariantMap first = laps.first().toMap();
        QCOMPARE(first.value(QStringLiteral("finishTime")).toString(), finishTime);
        QCOMPARE(first.value(QStringLiteral("finishDate")).toString(), finishDate);
        // The LD export takes the same offset as the kernel's own lap timer.
        QCOMPARE(logSnapshot::dashUtcOffset(kernel.dashImage()), offset);
    }

    // The best lap taken from a log shows the finish its row of the lap list
    // shows (the date without its year), whatever the computer's zone.
    void bestLapFinishReadsAsTheLapList_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::newRow("UTC") << QByteArray("UTC0");
        QTest::newRow("UTC+14, the next day") << QByteArray("<+14>-14");
        QTest::newRow("UTC-12") << QByteArray("<-12>12");
        QTest::newRow("UTC+5:45") << QByteArray("<+0545>-5:45");
    }
    void bestLapFinishReadsAsTheLapList()
    {
        QFETCH(QByteArray, zone);
        const ZoneScope inZone(zone);
        // No dash start point is stored in this test, so the search has to use the line that the
        // log itself carries.
        oKiro kernel;
        circuitlog::Options o;
        o.seconds = 600;
        o.logRate = 10;
        o.sensorChannels = 1;
        o.moduleState = false;
        const QString log = ologtest::writeFile(m_dir.filePath(QStringLiteral("circuit.olog")),
                                                qCompress(circuitlog::logData(o)));
        const QVariantMap result = kernel.findLapsInLog(log);
        QVERIFY2(result.contains(QStringLiteral("bestLapMsec")), qPrintable(result.value(QStringLiteral("lapsError")).toString()));
        QVariantMap best;
        for (const QVariant &lap : result.value(QStringLiteral("lapsList")).toList()) {
            // Finds the best lap's row by its time, as the result gives the time and not the
            // index. Of laps with equal times the first is taken.
            if (lap.toMap().value(QStringLiteral("lapTimeMsecs")) == result.value(QStringLiteral("bestLapMsec"))) {
                best = lap.toMap();
                break;
            }
        }
        QVERIFY(!best.isEmpty());

        kernel.setRefLapLogFileData();
        const QVariantMap info = kernel.getRefLapInfo();
        QCOMPARE(info.value(QStringLiteral("lapTimeString")).toString(), best.value(QStringLiteral("lapTimeString")).toString());
        // The summary leaves out the seconds: a row showing 07:00:46 is expected as 07:00.
        QCOMPARE(info.value(QStringLiteral("finishTime")).toString(), best.value(QStringLiteral("finishTime")).toString().left(5));
        // The C locale is used because the list writes English month names whatever the computer's
        // language. The century guessed from the two-digit year does not matter, since just day
        // and month are compared.
        const QDate listed = QLocale::c().toDate(best.value(QStringLiteral("finishDate")).toString(), QStringLiteral("dd MMM yy"));
        // An invalid date would turn into an empty text below, and two empty texts would compare
        // equal.
        QVERIFY(listed.isValid());
        QCOMPARE(info.value(QStringLiteral("finishDate")).toString(), listed.toString(QStringLiteral("dd.MM")));
    }

    // The analysis of a log's laps: every lap's sectors between its passes
    // of the same points of the track, the compared lap on the lap's
    // distance to the finish (where the difference is that of the lap times,
    // both ways), the map's colouring, the log's own channel names, its name
    // and date, and a lap broken off shown as far as it was driven.
    void analysisOfALogsLaps()
    {
        oKiro kernel;
        circuitlog::Options o;
        o.seconds = 900;
        o.logRate = 10;
        o.pitLap = 3;
        o.fixLossLap = -1;
        o.sensorChannels = 34; // three custom channels
        o.moduleState = false;
        const QString log = ologtest::writeFile(m_dir.filePath(QStringLiteral("Трасса 1.olog")),
                                                qCompress(circuitlog::logData(o)));
        const QVariantList laps = kernel.findLapsInLog(log).value(QStringLiteral("lapsList")).toList();
        // Leaves room for the two laps chosen below, whose indexes go up to 3.
        QVERIFY(laps.size() > 6);
        int broken = -1;
        for (int i = 0; i < laps.size(); ++i) {
            // Keeps the last lap marked invalid; the loops below skip this one index, so they rely
            // on the log having a single broken lap.
            if (!laps.at(i).toMap().value(QStringLiteral("isLapValid")).toBool())
                broken = i;
        }
        QVERIFY(broken > 0);
        // Picks two whole laps around the broken one: with lap 1 broken they are 2 and 3, with lap
        // 2 broken 1 and 3, otherwise 1 and 2.
        const int lap = broken == 1 ? 2 : 1;
        const int other = lap + 1 == broken ? lap + 2 : lap + 1;

        LapAnalysisModel model;
        model.setKernelObject(&kernel);
        // Opens a lap by search number and list index, so the model needs its kernel object first
        // and the search must still be held by the kernel.
        QVERIFY(model.openLogLap(kernel.lapSearchCount(), lap));
        QVERIFY(model.ready());
        QVERIFY(!model.isBrokenLap());
        QCOMPARE(model.logName(), QStringLiteral("Трасса 1.olog"));
        QCOMPARE(model.logDateText(), QStringLiteral("15.06.2026"));
        for (const char *name : {"Датчик 1", "Датчик 2", "Датчик 3"})
            QVERIFY2(model.channelNames().contains(QString::fromUtf8(name)), name);
        // Custom channels must show the names given in the log, without the raw "Custom" start or
        // the ", Unit" ending.
        for (const QString &name : model.channelNames())
            QVERIFY2(!name.startsWith(QStringLiteral("Custom")) && !name.endsWith(QStringLiteral(", Unit")), qPrintable(name));

        // Sectors: a row per lap of the list, none for the broken one (the
        // lap's own at once, every lap's once the page has shown it).
        model.setSectorCount(4);
        QCOMPARE(model.sectorTimesMs().size(), 4);
        // The list for every lap is filled in later, while the event loop runs, so this waits for
        // it; a plain comparison could look too early.
        QTRY_COMPARE(model.allSectorTimesMs().size(), laps.size());
        QVERIFY(std::isfinite(model.idealLapMs()));
        const QVariantList all = model.allSectorTimesMs();
        // The broken lap keeps an empty row instead of being left out, so row numbers still match
        // the lap list.
        QVERIFY(all.at(broken).toList().isEmpty());
        QCOMPARE(all.at(lap).toList(), model.sectorTimesMs());
        for (int i = 0; i < laps.size(); ++i) {
            if (i == broken)
                continue;
            double sum = 0;
            for (const QVariant &t : all.at(i).toList())
                sum += t.toDouble();
            // The sectors have to cover the lap without gap or overlap. QCOMPARE allows doubles a
            // tiny relative difference, so rounding in the sum does no harm.
            QCOMPARE(sum, laps.at(i).toMap().value(QStringLiteral("lapTimeMsecs")).toDouble());
        }
        const QVariantList boundaries = model.sectorBoundaries();
        // Four sectors need three inner boundaries; the start and the finish are not in the list.
        QCOMPARE(boundaries.size(), 3);
        for (int k = 0; k < 3; ++k) {
            QVERIFY(boundaries.at(k).toDouble() > (k ? boundaries.at(k - 1).toDouble() : 0.0));
            // Boundaries lie near 0.25, 0.5 and 0.75 of the lap, within 2% of its length. They
            // need not be exact, but the check before this one makes them strictly increasing.
            QVERIFY(qAbs(boundaries.at(k).toDouble() / model.lapLength() - (k + 1) / 4.0) < 0.02);
        }

        // The finish, both ways: the difference of the lap times.
        QVERIFY(model.comparisonChoices().contains(other));
        model.setComparisonIndex(other);
        model.setCursorDistance(model.lapLength());
        // Opened lap minus compared lap, from milliseconds to seconds, so a positive value means
        // that the opened lap was slower.
        const double times = (model.lapTimeMs() - model.comparisonLapTimeMs()) / 1000;
        QCOMPARE(model.deltaSeconds(), times);
        QCOMPARE(model.comparisonTimeMs(), model.comparisonLapTimeMs());
        QVERIFY(std::isfinite(model.comparisonSpeed()));
        // The same two laps with their roles swapped. Each is now measured along the other's
        // distance, and the difference at the finish must still be the same with its sign turned.
        QVERIFY(model.openLogLap(kernel.lapSearchCount(), other));
        model.setComparisonIndex(lap);
        model.setCursorDistance(model.lapLength());
        QCOMPARE(model.deltaSeconds(), -times);

        // The map's colouring: speed or time, nothing else.
        QSignalSpy colouring(&model, &LapAnalysisModel::mapColouringChanged);
        model.setMapColouring(QStringLiteral("delta"));
        QCOMPARE(model.mapColouring(), QStringLiteral("delta"));
        QVERIFY(model.mapShowsDelta());
        model.setMapColouring(QStringLiteral("time"));
        // An unknown colouring is refused and the one in force stays.
        QCOMPARE(model.mapColouring(), QStringLiteral("delta"));
        // The count is exact over both calls, although the refused one leaves the value as it was.
        QCOMPARE(colouring.size(), 2);
        QVERIFY(model.deltaRateScale() > 0);
        // One rate for each point of the lap, so the map can colour a point by its index.
        QCOMPARE(model.deltaRates().size(), size_t(model.lap().size()));
        // Without a compared lap there is no time difference to draw, whatever colouring was
        // chosen.
        model.setComparisonIndex(LapAnalysisModel::NoComparison);
        QVERIFY(!model.mapShowsDelta());

        // The lap broken off: as driven, with no time, comparison or sectors.
        QVERIFY(model.openLogLap(kernel.lapSearchCount(), broken));
        QVERIFY(model.ready());
        QVERIFY(model.isBrokenLap());
        // A broken lap is a valid thing to show, so it must not be reported as a problem.
        QVERIFY(model.problemText().isEmpty());
        QVERIFY(model.lapLength() > 100);
        // The missing time is NaN, not zero, and NaN equals nothing, itself included, so it has to
        // be tested with isnan().
        QVERIFY(std::isnan(model.lapTimeMs()));
        QVERIFY(!model.hasComparison());
        QCOMPARE(model.comparisonChoices(), QVariantList{LapAnalysisModel::NoComparison});
        QVERIFY(model.sectorTimesMs().isEmpty());
        QVERIFY(model.allSectorTimesMs().isEmpty());
        QVERIFY(model.sectorBoundaries().isEmpty());
        QVERIFY(!model.speedSeries().x.empty());
    }

    void searchWithoutAnyStartLine()
    {
        // Neither source has a line: init() cleared the stored image and the older log layout has
        // none of its own.
        oKiro kernel;
        const QString log = ologtest::writeFile(m_dir.filePath(QStringLiteral("laps.olog")),
                                                ologtest::pack(olderCircuitLog()));
        const QVariantMap result = kernel.findLapsInLog(log);
        QCOMPARE(result.value(QStringLiteral("lapsError")).toString(),
                 QStringLiteral("Некорректные координаты\nстартовой линии!"));
        // Differs from a successful search of the same log, where the key is present with a zero.
        QVERIFY(!result.contains(QStringLiteral("startPointLat")));
    }

    // The limit lies at 48 bytes: a record of that size is all header and holds no lap, and one
    // further byte counts as lap data.
    void referenceLapSummary_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("exists");
        QTest::newRow("nothing stored") << 0 << false;
        QTest::newRow("header only") << 48 << false;
        QTest::newRow("one byte more") << 49 << true;
    }
    void referenceLapSummary()
    {
        QFETCH(int, size);
        QFETCH(bool, exists);
        reflap::Header h;
        // 83456 ms is 1 min (60000), 23 s (23000) and 456 ms, shown as 1:23.456.
        h.lapTimeMsecs = 83456;
        QByteArray record = reflap::headerBytes(h);
        record.resize(size, '\0');
        // For size 0 the key is left out altogether, so that row tests a missing setting and not
        // an empty one.
        if (size > 0)
            QSettings().setValue(QStringLiteral("refLapData"), record);
        oKiro kernel;
        const QVariantMap info = kernel.getRefLapInfo();
        QCOMPARE(info.value(QStringLiteral("isLapExist")).toBool(), exists);
        if (exists)
            QCOMPARE(info.value(QStringLiteral("lapTimeString")).toString(), QStringLiteral("1:23.456"));
        else
            QCOMPARE(info.size(), 1);
    }

    void startLineFromTheReferenceLap()
    {
        reflap::Header h;
        h.lapTimeMsecs = 61000;
        // Has more digits than a float can hold, so the settings and the image can only match it
        // after the same narrowing, as the comparisons below do.
        h.startLat = 55.123456789;
        h.startLon = 37.987654321;
        h.startCourse = 271.25;
        // One value per array is enough to make the record longer than its header, so it counts as
        // a lap.
        QSettings().setValue(QStringLiteral("refLapData"), reflap::build(reflap::headerBytes(h), {1}, {2}, {3}, {4}, {5}));
        // Must be gone afterwards: the applied line comes without a name, and the old one would
        // label the wrong place.
        QSettings().setValue(QStringLiteral("startPointName"), QStringLiteral("old name"));
        oKiro kernel;
        QVERIFY(!kernel.getRefLapInfo().value(QStringLiteral("isStartPointValid")).toBool());
        QSignalSpy changed(gpsSettings(kernel), &GpsAccelerationMeasureSettings::dataChanged);
        QSignalSpy info(&kernel, &oKiro::showInfoMessage);

        kernel.applyStartLineFromRefLap();
        // Latitude, longitude, course and name change together, yet a single signal is expected,
        // so listeners never see a half-changed start line.
        QCOMPARE(changed.count(), 1);
        QCOMPARE(gpsSettings(kernel)->startPointLat(), float(h.startLat));
        QCOMPARE(gpsSettings(kernel)->startPointCourse(), float(h.startCourse));
        QCOMPARE(gpsSettings(kernel)->startPointName(), QString());
        // Applied: written into the image and stored.
        QCOMPARE(imageFloat(kernel, kStartLon), float(h.startLon));
        QCOMPARE(info.count(), 1);
        QCOMPARE(info.first().first().toString(), kApplied);
        QVERIFY(kernel.getRefLapInfo().value(QStringLiteral("isStartPointValid")).toBool());
    }

    void startLineFromTheReferenceLapWithoutLap()
    {
        oKiro kernel;
        QSignalSpy info(&kernel, &oKiro::showInfoMessage);
        kernel.applyStartLineFromRefLap();
        QCOMPARE(info.count(), 0);
        QVERIFY(!QSettings().contains(QStringLiteral("startPointName")));
        // Without a lap the call must not even mark the settings as changed, or the user would be
        // offered changes never made.
        QVERIFY(!kernel.currentOkiroSettings()->hasChanges());
    }

    void startLineFromALog_data()
    {
        QTest::addColumn<bool>("isApply");
        QTest::newRow("for export only") << false;
        QTest::newRow("applied") << true;
    }
    void startLineFromALog()
    {
        QFETCH(bool, isApply);
        oKiro kernel;
        QSignalSpy info(&kernel, &oKiro::showInfoMessage);
        QSignalSpy changed(gpsSettings(kernel), &GpsAccelerationMeasureSettings::dataChanged);
        // The three numbers are exact in binary, so they can be compared after passing through the
        // image without a tolerance.
        kernel.setStartLineLogFileData(QStringLiteral("Трасса"), 55.5f, 37.25f, 90.5f, isApply);
        // A line meant for export must leave the dash alone: no message or signal, no stored name,
        // a zero latitude in the image and no pending change.
        if (!isApply) {
            QCOMPARE(info.count(), 0);
            QCOMPARE(changed.count(), 0);
            QVERIFY(!QSettings().contains(QStringLiteral("startPointName")));
            QCOMPARE(imageFloat(kernel, kStartLat), 0.0f);
            QVERIFY(!kernel.currentOkiroSettings()->hasChanges());
            return;
        }
        QCOMPARE(info.count(), 1);
        QCOMPARE(info.first().first().toString(), kApplied);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(QSettings().value(QStringLiteral("startPointName")).toString(), QStringLiteral("Трасса"));
        QCOMPARE(imageFloat(kernel, kStartLat), 55.5f);
        QCOMPARE(imageFloat(kernel, kStartLon), 37.25f);
        QCOMPARE(imageFloat(kernel, kStartCourse), 90.5f);
        const QByteArray stored = QSettings().value(QStringLiteral("allSettingsData")).toByteArray();
        // Checks the stored copy as well as the live image, because the stored one is what the
        // next kernel starts from.
        QCOMPARE(bin::get<float>(stored.constData(), kStartLat), 55.5f);
    }

    void distance_data()
    {
        QTest::addColumn<double>("lat1");
        QTest::addColumn<double>("lon1");
        QTest::addColumn<double>("lat2");
        QTest::addColumn<double>("lon2");
        QTest::addColumn<double>("metres");
        QTest::newRow("same point") << 55.75 << 37.61 << 55.75 << 37.61 << 0.0;
        QTest::newRow("one degree on the equator") << 0.0 << 0.0 << 0.0 << 1.0 << 111319.491;
        // Shorter than the degree on the equator by about 745 m because the Earth is flattened. A
        // formula for a sphere gives both the same length, so the two rows together demand an
        // ellipsoid.
        QTest::newRow("one degree along a meridian") << 0.0 << 0.0 << 1.0 << 0.0 << 110574.389;
    }
    void distance()
    {
        QFETCH(double, lat1);
        QFETCH(double, lon1);
        QFETCH(double, lat2);
        QFETCH(double, lon2);
        QFETCH(double, metres);
        oKiro kernel;
        // The tolerance is 1 cm, well below the difference between the two models of the Earth.
        QVERIFY(qAbs(kernel.getGpsDistance(lat1, lon1, lat2, lon2) - metres) < 0.01);
    }
};

// The generated moc code is included after this because the class with Q_OBJECT is defined in a
// source file, not in a header.
OKIRO_TEST_MAIN(TestKernelLogsLaps)
#include "tst_kernel_logs_laps.moc"
