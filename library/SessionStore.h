#pragma once

// The library's database: one connection (SQLite or PostgreSQL, the same
// schema and the same SQL on both) used by the thread that made it. It
// creates or upgrades the schema, sets a damaged SQLite file aside, adds a
// log in one transaction (a log whose content is already there only gains a
// name), forgets a deleted log, and answers the pages' questions. On a
// server it also keeps each log's bytes as stored, for the team's other
// computers.

#include "LibraryLocation.h"
#include "LogSummary.h"
#include "SectorPoints.h"

#include <QList>
#include <QSet>
#include <QSqlDatabase>
#include <QString>

#include <optional>
#include <vector>

namespace library {

constexpr int SchemaVersion = 2;

struct TrackRow
{
    QString id;          // empty: the sessions with no track
    QString name;
    int sessionCount = 0;
    qint64 bestLapMs = 0;  // 0: none
    qint64 idealLapMs = 0; // the best of each sector over all its sessions; 0: none
    qint64 lastMs = 0;     // its newest session's start
};

struct SessionRow
{
    QString hash;
    QString fileName;
    qint64 startMs = 0;
    bool dateFromFile = false;
    int lapCount = 0;
    qint64 bestLapMs = 0;
    int bestLapNumber = 0;
    qint64 idealLapMs = 0;
    QString problem;
    QString trackId;
};

struct LapRow
{
    int number = 0;
    qint64 ms = 0;
    bool valid = false;
    std::vector<qint64> sectors; // empty when the lap has none
};

class SessionStore
{
public:
    enum class Opened { Fine, Rebuilt, Failed };
    enum class Added { Added, AlreadyThere, Failed };

    SessionStore(LibraryLocation location, QString connectionName);
    ~SessionStore();
    SessionStore(const SessionStore &) = delete;
    SessionStore &operator=(const SessionStore &) = delete;

    // Opens (and creates, upgrades or rebuilds) the library. Rebuilt: the
    // SQLite file could not be opened or failed its check, was set aside as
    // `<file>.damaged` and a new one was made; `message` says so.
    Opened open(QString *message);
    bool isOpen() const;
    bool isServer() const { return m_location.server; }
    const LibraryLocation &location() const { return m_location; }
    QString lastError() const { return m_error; }

    // One transaction. `fileBytes` are kept on a server.
    Added addLog(const LogSummary &log, const QByteArray &fileBytes = {});
    // The file's name leaves the library; a content with no name left goes
    // with its laps. An empty hash forgets every content of that name.
    bool forgetLog(const QString &fileName, const QString &hash = {});

    // "name\nsize" of every file name the library holds.
    QSet<QString> knownFiles();
    QList<TrackRow> tracks();
    // The sessions of a track (an empty id: those with no track), newest first.
    QList<SessionRow> sessions(const QString &trackId);
    // The fastest lap's session at a track.
    std::optional<SessionRow> personalBest(const QString &trackId);
    std::optional<SessionRow> sessionOfFile(const QString &fileName);
    QList<LapRow> laps(const QString &hash);
    QStringList fileNames(const QString &hash);
    bool renameTrack(const QString &trackId, const QString &name);
    // The log's bytes as stored on the server; empty when not there.
    QByteArray logBytes(const QString &hash);

    // The track's sector points (empty when it has none).
    std::vector<sectors::Point> sectorPoints(const QString &trackId);

private:
    bool exec(const QString &sql);
    // Ends a transaction: committed when every step was `done`, otherwise
    // (or when the commit fails) rolled back, the reason kept.
    bool finish(QSqlDatabase &db, bool done);
    bool ensureSchema();
    bool upgrade(int from);
    bool sqliteIsSound();
    // The track whose start line is the log's (`found` empty: none); false
    // on a failure.
    bool matchTrack(const LogSummary &log, QString *found, std::vector<sectors::Point> *points);
    QString createTrack(const LogSummary &log, std::vector<sectors::Point> *points);
    bool fail(const QString &text);

    LibraryLocation m_location;
    QString m_name;
    QString m_error;
};

} // namespace library
