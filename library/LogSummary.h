#pragma once

// What the library keeps of one log, worked out of its bytes: its identity
// (content hash, size), its start, length, rate and channels, its start line
// and its laps (each with the track the lap timer kept, for the sectors the
// library measures against its track's points). A log that cannot be read
// keeps its reason; one without GPS or without a start line has no line.
// Plain code with no shared state: it runs on any thread.

#include "GpsLapTimer.h"
#include "LapFinder.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

struct LapSummary
{
    int number = 0;      // from 1, in the log's order
    qint64 ms = 0;       // 0 for a broken lap
    bool valid = false;  // timed between two crossings
    LapTrack track;      // what the lap timer kept (empty for a broken lap)
};

// A start line known outside the log (the dash's), with its name.
struct KnownLine
{
    StartPoint point;
    QString name;
};

struct LogSummary
{
    QString fileName;
    QByteArray hash;     // hex BLAKE2b-256 of the file's bytes
    qint64 size = 0;
    quint32 serial = 0;  // the dash's, when known
    qint64 startMs = 0;  // ms since the epoch
    bool dateFromFile = false; // the log held no date, or one in the future
    qint64 durationMs = 0;
    int rate = 0;
    QString channels;    // the channel ids, comma-separated, in the log's order
    QString problem;     // why it cannot be read; empty when it can
    bool hasLine = false;
    double lat = 0;
    double lon = 0;
    double course = 0;
    QString lineName;    // the start line's name, when the dash gave one
    QList<LapSummary> laps;

    // The fastest valid lap, or null.
    const LapSummary *bestLap() const;
};

namespace library {

QByteArray contentHash(const QByteArray &fileBytes);

// Works out the summary of a log file's bytes. `fileTime` stands in for a
// missing or future date (judged against `now`); `dashLine` serves a log
// that holds no start line of its own, and names a line that is the dash's.
LogSummary summarizeLog(const QByteArray &fileBytes, const QString &fileName, const QDateTime &fileTime,
                        const KnownLine &dashLine, const QDateTime &now);

// The same for a file on disk; a file that cannot be read gets its reason.
LogSummary summarizeFile(const QString &path, const KnownLine &dashLine, QByteArray *fileBytes = nullptr);

// Whether two start lines are the same track's: within 100 m and 30°.
constexpr double SameLineMetres = 100.0;
constexpr double SameLineDegrees = 30.0;
bool sameLine(double lat1, double lon1, double course1, double lat2, double lon2, double course2);

} // namespace library
