// The LD export and the lap search of generated circuit logs (laps, a pit
// stop, a GPS fix loss, position noise) against outputs recorded from a
// known good build: a changed byte of the LD file, lap time, lap distance or
// gain/loss text shows here. The golden files hold the SHA-256 of the LD file
// and of the packed best lap, the lap search's whole result, and the lap
// timer's distance and texts after every record (hashed, and written out
// every two seconds so that a difference can be read).

#include "CircuitLog.h"
#include "GpsLapTimer.h"
#include "LapFinder.h"
#include "LdExport.h"
#include "LogExportRecorder.h"
#include "OlogReader.h"
#include "OlogTestFiles.h"
#include "TestEnvironment.h"

#include <QCryptographicHash>
#include <QDir>
#include <QTemporaryDir>

// addColumn and QFETCH carry a row's values inside a QVariant, and this declares the options
// struct for that use.
Q_DECLARE_METATYPE(circuitlog::Options)

namespace {

QByteArray sha256(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

// Seventeen significant digits are enough to tell any two doubles apart, so a change in the last
// bit of a distance still changes the text and the hash made from it.
QString exact(double value)
{
    return QString::number(value, 'g', 17);
}

// QVariantMap iterates in key order, so the lines come out in the same order on every run. The
// list of laps is left out of that loop and written lap by lap behind the other values.
QStringList describeLaps(const QVariantMap &result)
{
    QStringList lines;
    for (auto it = result.cbegin(); it != result.cend(); ++it) {
        if (it.key() == QLatin1String("lapsList"))
            continue;
        const QVariant &v = it.value();
        // Widening a float to double is exact, so its full value is printed. The type name goes
        // into the line as well, so a value that changes type but not text also differs from the
        // golden file.
        const QString value = v.typeId() == QMetaType::Float ? exact(double(v.toFloat())) : v.toString();
        lines << QStringLiteral("finder %1 = %2 (%3)").arg(it.key(), value, QString::fromLatin1(v.typeName()));
    }
    const QVariantList laps = result.value(QStringLiteral("lapsList")).toList();
    for (int i = 0; i < laps.size(); ++i) {
        const QVariantMap lap = laps.at(i).toMap();
        // The single arg fills %1. The call with five strings then fills %2 to %6 in one pass, so
        // a percent sign inside one of the texts is not taken for a place marker.
        lines << QStringLiteral("lap %1: %2 ms, %3, finished %4 %5, %6")
                     .arg(i)
                     .arg(lap.value(QStringLiteral("lapTimeMsecs")).toString(),
                          lap.value(QStringLiteral("lapTimeString")).toString(),
                          lap.value(QStringLiteral("finishTime")).toString(),
                          lap.value(QStringLiteral("finishDate")).toString(),
                          lap.value(QStringLiteral("isLapValid")).toBool() ? QStringLiteral("valid")
                                                                          : QStringLiteral("broken"));
    }
    return lines;
}

// The lap timer driven over every GPS record as the live display reads it.
QStringList traceTimer(const OlogData &log, int every)
{
    // This timer is the function's own, so nothing a lap search left in another GPS object reaches
    // the trace. The start line comes from the log's start point and is set before the first
    // record is processed.
    GPS gps;
    gps.setStartLine(log.startPointLat, log.startPointLon, GPS::DefaultLineWidth, log.startPointCourse);
    gps.clearTrack();
    const int gpsIndex = int(log.channelIds.indexOf(uint8_t(202)));
    QCryptographicHash all(QCryptographicHash::Sha256);
    QStringList shown;
    for (quint32 r = 0; r < log.recordCount; ++r) {
        // Channel 202 holds one 80-byte GPS record per log record, so record r starts r * 80 bytes
        // into the block. The index is widened before the multiplication.
        gps.processRecord(OlogGpsRecord::fromBytes(log.channelData(gpsIndex) + qsizetype(r) * 80));
        const QString line = QStringLiteral("%1: distance %2, gain/loss %3 (%4), lap %5 %6, last %7, best %8")
                                 .arg(r)
                                 .arg(exact(gps.lapDistance()), gps.gainLossText())
                                 .arg(gps.lastGainLossMsecs())
                                 .arg(gps.lapNumberText(), gps.currentLapTimeText(), gps.lastLapText(),
                                      gps.bestLapText());
        // Each line enters the hash, the ones not written out too, and the line break keeps the
        // boundary between two records part of the hashed text.
        all.addData(line.toUtf8());
        all.addData("\n");
        if (r % quint32(every) == 0)
            shown << QStringLiteral("timer ") + line;
    }
    // Both hashes are put in front after the loop, when they are final. The later prepend ends up
    // on top, so the order is the hash of every record, the best lap's hash, then the readable
    // lines.
    shown.prepend(QStringLiteral("timer best lap record sha256 %1").arg(QString::fromLatin1(sha256(gps.bestLapRecord()))));
    shown.prepend(QStringLiteral("timer every record sha256 %1").arg(QString::fromLatin1(all.result().toHex())));
    return shown;
}

} // namespace

// Qt Test calls goldenOutputs once for each row of goldenOutputs_data. The rows share m_dir and
// write the same two file names, so a row replaces the files of the one before it.
class TestCircuitGolden : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

private Q_SLOTS:
    void goldenOutputs_data()
    {
        QTest::addColumn<circuitlog::Options>("options");
        QTest::addColumn<QString>("golden");

        circuitlog::Options every;
        every.logRate = 20;
        every.seconds = 480;
        every.straight = 200;
        every.radius = 50;
        every.straightSpeed = 30;
        every.curveSpeed = 15;
        every.sensorChannels = 33; // two custom channels
        every.moduleState = false;
        every.pitLap = 3;
        every.fixLossLap = 5;
        every.seed = 7;
        QTest::newRow("a new fix every record, GPS clock slower") << every << QStringLiteral("circuit-every-record.txt");

        // Starts as a copy of the first row, so the track's shape, the speeds, the duration and
        // the channels stay equal. Changing a shared value above therefore changes the output of
        // both rows, and both golden files.
        circuitlog::Options repeated = every;
        repeated.logRate = 25;
        repeated.recordsPerFix = 3;
        repeated.gpsClock = 1.0;
        repeated.noiseMetres = 2.5;
        repeated.pitLap = 2;
        repeated.fixLossLap = 6;
        repeated.seed = 99;
        QTest::newRow("a fix every third record") << repeated << QStringLiteral("circuit-repeated-fixes.txt");
    }
    void goldenOutputs()
    {
        QFETCH(circuitlog::Options, options);
        QFETCH(QString, golden);
        const QByteArray data = circuitlog::logData(options);
        // The converter reads the packed file, while the lap search and the timer below work on
        // the same bytes parsed straight from memory.
        const QString in = ologtest::writeFile(m_dir.filePath(QStringLiteral("circuit.olog")), ologtest::pack(data));
        const QString out = m_dir.filePath(QStringLiteral("circuit.ld"));

        QStringList lines;
        ologtest::Recorder recorder;
        // The export time is passed in, so a fixed one keeps the clock of the test run out of the
        // hashed file.
        const QDateTime exportTime(QDate(2026, 6, 15), QTime(18, 30, 5));
        QCOMPARE(ld::convertOlogToLd(in, out, circuitlog::ldSettings(options), recorder.report(), exportTime), 1);
        const QByteArray ld = ologtest::readFile(out);
        lines << QStringLiteral("ld %1 bytes, sha256 %2").arg(ld.size()).arg(QString::fromLatin1(sha256(ld)));

        OlogData log;
        log.fileName = QStringLiteral("circuit.olog");
        QVERIFY(olog::parseOlogData(data, log));
        GPS gps;
        LapFinder finder(gps, {});
        // The search has to run before the next line, which reads the best lap it left in gps.
        lines << describeLaps(finder.find(log, StartPoint{}));
        lines << QStringLiteral("finder best lap record sha256 %1").arg(QString::fromLatin1(sha256(gps.bestLapRecord())));
        // Twice the log rate is the number of records in two seconds: 40 at 20 records a second,
        // 50 at 25.
        lines << traceTimer(log, 2 * options.logRate);

        // A golden file that cannot be read gives an empty text and so an empty list. The loop
        // below then compares nothing, and the check of the sizes fails the test.
        const QString goldenText = QString::fromUtf8(
                ologtest::readFile(QStringLiteral(OKIRO_TEST_DATA_DIR "/logs/") + golden));
        const QStringList expected = goldenText.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // This has to come before the comparisons, because a failing QCOMPARE leaves the function
        // at once.
        if (lines != expected) {
            // The whole output, for reading the difference or renewing the file.
            QFile actual(QDir::current().filePath(golden + QStringLiteral(".actual")));
            if (actual.open(QIODevice::WriteOnly | QIODevice::Truncate))
                actual.write(lines.join(QLatin1Char('\n')).toUtf8() + '\n');
            qWarning("whole output written to %s", qPrintable(actual.fileName()));
        }
        // Going line by line makes the failure name the first line that differs. The shorter list
        // bounds the index, and lines missing or added at the end are caught by the sizes
        // afterwards.
        for (int i = 0; i < std::min(lines.size(), expected.size()); ++i)
            QCOMPARE(lines.at(i), expected.at(i));
        QCOMPARE(lines.size(), expected.size());
    }
};

OKIRO_TEST_MAIN(TestCircuitGolden)
#include "tst_logs_circuit_golden.moc"
