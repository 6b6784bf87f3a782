// Times the log tools on a generated one-hour circuit log (40 sensor
// channels, GPS driving laps of a 2 km circuit with a pit stop, module state,
// the time channel): reading the log, the CSV export, the gzip CSV export,
// the LD export and the lap search, and, as the baseline of the gzip export,
// zlib level 9 on one core over the same CSV. Every figure is the median of
// several runs and is printed with its ratio to the goal (at most 1.00 meets
// it) and the SHA-256 of what it produced, so that two builds can be checked
// to give the same bytes.
//
// Run: bench_log_exports [--minutes M] [--runs N] [rate ...]   (rates default to 25 50)
#include "CircuitLog.h"
#include "CompressedContainer.h"
#include "CsvExport.h"
#include "GpsLapTimer.h"
#include "LapFinder.h"
#include "LdExport.h"
#include "OlogReader.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <thread>
#include <vector>

namespace {

// Goals, for a log at 25 records per second; the LD export and the lap
// search scale with the rate.
constexpr double CsvGoalBytesPerSecond = 100e6;
// Multiplied by the CSV time measured in the same call, so this goal moves with the machine: a CSV
// export of 1.5 s gives the gzip export 3.0 s.
constexpr double GzipGoalTimesCsv = 2.0;
constexpr double LdGoalSecondsAt25 = 0.5;
constexpr double LapFinderGoalSecondsAt25 = 0.2;
// Printed beside the measured size ratio for the reader to compare; no code tests it.
constexpr double GzipSizeGoal = 1.01; // times single-stream level 9

QByteArray sha256(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

// A file that cannot be opened gives the same empty array as an empty file, so a missing export
// shows up as 0 MB in its row.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Takes a copy, so sorting leaves the caller's order alone. For an even count it gives the upper
// of the two middle values: of 4 runs, the third fastest.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// Runs `work` `runs` times and returns the median wall time in seconds.
double timed(int runs, const std::function<void()> &work)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        times.push_back(double(timer.nsecsElapsed()) / 1e9);
    }
    return median(times);
}

// Single-stream gzip at level 9, in memory, on the calling thread.
QByteArray gzipOneCore(const QByteArray &plain)
{
    // The zeroed allocator fields make zlib use its own allocation functions, so they have to be
    // clear before the init call.
    z_stream stream{};
    // 31 is the largest window, 15 bits, plus 16 to ask for a gzip header and trailer instead of
    // zlib's.
    if (deflateInit2(&stream, 9, Z_DEFLATED, 31, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return {};
    // The bound depends on the parameters set by the init call, so it is asked for afterwards.
    // With that much room a single Z_FINISH call can complete the stream.
    QByteArray out(qsizetype(deflateBound(&stream, uLong(plain.size()))), '\0');
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(plain.constData()));
    stream.avail_in = uInt(plain.size());
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = uInt(out.size());
    const int rc = deflate(&stream, Z_FINISH);
    out.resize(qsizetype(stream.total_out));
    deflateEnd(&stream);
    return rc == Z_STREAM_END ? out : QByteArray();
}

QByteArray gunzip(const QByteArray &packed, qsizetype expectedSize)
{
    z_stream stream{};
    if (inflateInit2(&stream, 31) != Z_OK)
        return {};
    // The spare byte exposes output that is too long. With 100 bytes expected, a stream of 101
    // comes back as 101 bytes and fails the caller's comparison, and one of 102 runs out of room
    // and counts as broken.
    QByteArray out(expectedSize + 1, '\0');
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(packed.constData()));
    stream.avail_in = uInt(packed.size());
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = uInt(out.size());
    const int rc = inflate(&stream, Z_FINISH);
    // Inflating stops at the end of the first gzip member, so input left over means trailing bytes
    // or a second member, and both are refused.
    const bool whole = rc == Z_STREAM_END && stream.avail_in == 0;
    out.resize(qsizetype(stream.total_out));
    inflateEnd(&stream);
    return whole ? out : QByteArray("<broken gzip>");
}

// Flattens the result for hashing. A QVariantMap is ordered by key, so equal results give equal
// bytes whatever order the entries were inserted in.
QByteArray lapResultBytes(const QVariantMap &result, const QByteArray &bestLapRecord)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream << result << bestLapRecord;
    return bytes;
}

// A goal of 0: the figure has none.
void row(const char *what, double seconds, const QString &figure, double goalSeconds, const QByteArray &hash)
{
    if (goalSeconds > 0) {
        std::printf("  %-22s %8.3f s  %-30s goal %7.3f s  ratio %5.2f  %s\n", what, seconds, qPrintable(figure),
                    goalSeconds, seconds / goalSeconds, hash.constData());
    } else {
        // The blanks are as wide as the goal and ratio texts of the other branch (14 and 11
        // characters), which keeps the hashes in one column.
        std::printf("  %-22s %8.3f s  %-30s %14s  %11s  %s\n", what, seconds, qPrintable(figure), "", "",
                    hash.constData());
    }
}

// Returns false only when the log cannot be written or reads back without records; missed goals
// and differing bytes are just printed. The steps depend on each other: the CSV text is the input
// of the one-core baseline and the reference for the unpacked gzip export, and the parsed log
// feeds the lap search.
bool benchRate(int rate, double minutes, int runs, const QTemporaryDir &dir)
{
    circuitlog::Options options;
    options.logRate = uint8_t(rate);
    options.seconds = minutes * 60;
    QElapsedTimer timer;
    timer.start();
    const QByteArray plain = circuitlog::logData(options);
    const QString logPath = dir.filePath(QStringLiteral("bench-%1.olog").arg(rate));
    {
        // The inner scope closes the file, which flushes it before its size is taken and the timed
        // reads open it.
        QFile file(logPath);
        if (!file.open(QIODevice::WriteOnly) || file.write(container::pack(plain)) < 0)
            return false;
    }
    std::printf("\n%d records/s, %.0f min: %.1f MB of log data, %.1f MB file, log sha256 %s (generated in %.1f s)\n",
                rate, minutes, double(plain.size()) / 1e6, double(QFileInfo(logPath).size()) / 1e6,
                sha256(plain).constData(), double(timer.elapsed()) / 1000);
    const double rateScale = rate / 25.0;
    const LogExportReport silent;

    QByteArray logData;
    OlogData log;
    const double read = timed(runs, [&] {
        // Each run starts from empty containers; what the last run leaves is used for the record
        // check, the hash and the lap search.
        logData.clear();
        log = OlogData();
        olog::readOlogFile(logPath, logData, log);
    });
    if (log.recordCount == 0)
        return false;

    const QString csvPath = dir.filePath(QStringLiteral("bench.csv"));
    const CsvExportSettings csvSettings = circuitlog::csvSettings(options);
    const double csv = timed(runs, [&] { olog::convertOlogToCsv(logPath, csvPath, false, csvSettings, silent); });
    const QByteArray csvText = fileBytes(csvPath);
    // The folder is shared by all rates, so a CSV left here could be taken for the next rate's
    // output if that export wrote nothing.
    QFile::remove(csvPath);

    const QString gzipPath = dir.filePath(QStringLiteral("packed.csv"));
    const double gzip = timed(runs, [&] { olog::convertOlogToCsv(logPath, gzipPath, true, csvSettings, silent); });
    // The export appends this suffix to the path it is given, so reading and removing both have to
    // add it.
    const QByteArray packed = fileBytes(gzipPath + QStringLiteral(".gzip"));
    QFile::remove(gzipPath + QStringLiteral(".gzip"));
    const QByteArray unpacked = gunzip(packed, csvText.size());

    QByteArray baseline;
    const double oneCore = timed(runs, [&] { baseline = gzipOneCore(csvText); });

    const QString ldPath = dir.filePath(QStringLiteral("bench.ld"));
    const LdExportSettings ldSettings = circuitlog::ldSettings(options);
    // A fixed time instead of the clock's, so that the hash of the LD file can be compared between
    // runs.
    const QDateTime exportTime(QDate(2026, 6, 15), QTime(18, 30, 5));
    const double ld = timed(runs, [&] { ld::convertOlogToLd(logPath, ldPath, ldSettings, silent, exportTime); });
    const QByteArray ldBytes = fileBytes(ldPath);

    QByteArray laps;
    const double finder = timed(runs, [&] {
        // A new GPS and finder for every run, so no search starts from the state an earlier one
        // left. Serializing the result is part of the measured time.
        GPS gps;
        LapFinder lapFinder(gps, {});
        const QVariantMap result = lapFinder.find(log, StartPoint{});
        laps = lapResultBytes(result, gps.bestLapRecord());
    });
    // The timed lambda keeps its result map to itself, so the lap count comes from one more search
    // outside the timing.
    const int lapCount = [&] {
        GPS gps;
        return LapFinder(gps, {}).find(log, StartPoint{}).value(QStringLiteral("lapsCount")).toInt();
    }();

    const double csvMb = double(csvText.size()) / 1e6;
    row("read", read, QStringLiteral("%1 MB inflated").arg(double(plain.size()) / 1e6, 0, 'f', 1), 0,
        sha256(logData));
    // The goal follows from the size of the output: 250 MB of CSV at 100 MB/s allows 2.5 s.
    row("CSV export", csv, QStringLiteral("%1 MB CSV, %2 MB/s").arg(csvMb, 0, 'f', 1).arg(csvMb / csv, 0, 'f', 0),
        double(csvText.size()) / CsvGoalBytesPerSecond, sha256(csvText));
    row("gzip CSV export", gzip,
        QStringLiteral("%1 MB, %2 x CSV time").arg(double(packed.size()) / 1e6, 0, 'f', 2).arg(gzip / csv, 0, 'f', 2),
        GzipGoalTimesCsv * csv, sha256(packed));
    std::printf("  %-22s %s  gunzipped sha256 %s\n", "", unpacked == csvText ? "inflates to the CSV" : "DIFFERS FROM THE CSV",
                sha256(unpacked).constData());
    row("zlib 9, one core", oneCore, QStringLiteral("%1 MB, %2 MB/s").arg(double(baseline.size()) / 1e6, 0, 'f', 2)
                                         .arg(csvMb / oneCore, 0, 'f', 0),
        0, sha256(baseline));
    std::printf("  %-22s gzip export size / one-core size = %.4f (goal at most %.2f); export time / one-core time = %.2f\n",
                "", double(packed.size()) / double(baseline.size()), GzipSizeGoal, gzip / oneCore);
    row("LD export", ld, QStringLiteral("%1 MB").arg(double(ldBytes.size()) / 1e6, 0, 'f', 2),
        LdGoalSecondsAt25 * rateScale, sha256(ldBytes));
    row("lap finder", finder, QStringLiteral("%1 laps").arg(lapCount), LapFinderGoalSecondsAt25 * rateScale,
        sha256(laps));
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    double minutes = 60;
    int runs = 3;
    std::vector<int> rates;
    // An option without its value, or an unknown word, falls through to the rates, where atoi
    // makes it 0 and the range check below answers with the usage text.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--minutes") == 0 && i + 1 < argc)
            minutes = std::atof(argv[++i]);
        else if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc)
            runs = std::atoi(argv[++i]);
        else
            rates.push_back(std::atoi(argv[i]));
    }
    if (rates.empty())
        rates = {25, 50};
    // 255 is the most that the log options' 8-bit rate can hold, so the cast in benchRate loses
    // nothing.
    if (minutes <= 0 || runs <= 0
        || std::any_of(rates.begin(), rates.end(), [](int r) { return r <= 0 || r > 255; })) {
        std::fprintf(stderr, "usage: bench_log_exports [--minutes M] [--runs N] [records per second, 1-255 ...]\n");
        return 2;
    }

    // Deletes the folder with the generated logs and exports when main returns, so it has to
    // outlive every benchRate call.
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    std::printf("cores: %u hardware threads, %d usable by this process; medians of %d runs\n",
                std::thread::hardware_concurrency(), QThread::idealThreadCount(), runs);
    std::printf("  %-22s %10s  %-30s %14s  %11s  %s\n", "operation", "time", "figure", "goal", "ratio", "sha256");
    for (int rate : rates) {
        if (!benchRate(rate, minutes, runs, dir)) {
            std::fprintf(stderr, "the log at %d records/s could not be generated or read\n", rate);
            return 1;
        }
    }
    // Success means only that every log was generated and read; the goals and the gzip comparison
    // do not affect the exit code.
    return 0;
}
