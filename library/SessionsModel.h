#pragma once

// The sessions page's model: the library's tracks and the current track's
// sessions, personal best and progress, as QML reads them, and the fill of
// the library in the background. It owns the window's connection to the
// library (reads, renames, forgetting a deleted log) and a worker thread with
// a connection of its own for the adding. A library on a server that cannot
// be reached is said so once; the model then works on the data folder's own
// library and tries the server again now and then, filling it with what was
// added meanwhile when it is back.
//
// Times are milliseconds; a lap time of 0 (NaN for personalBestMs) is none.
// A track: {name, sessionCount, bestLapMs, bestLapDateText, bestLapLog,
// idealLapMs}; the last, "Без трассы", holds the logs with no track and those
// that cannot be read. A session: {logFile, dateText, dateMs, lapCount,
// bestLapMs, bestLapNumber, idealLapMs, problem, present}. A point of the
// progress: {dateMs, bestLapMs, isPersonalBest}, oldest first.

#include "LibraryLocation.h"
#include "LogSummary.h"
#include "SessionStore.h"

#include <QObject>
#include <QSet>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <memory>

class LibraryWorker;
class QThread;
class QTimer;

class SessionsModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool building READ building NOTIFY changed)
    Q_PROPERTY(int buildDone READ buildDone NOTIFY changed)
    Q_PROPERTY(int buildTotal READ buildTotal NOTIFY changed)
    Q_PROPERTY(int trackCount READ trackCount NOTIFY changed)
    Q_PROPERTY(QStringList trackNames READ trackNames NOTIFY changed)
    Q_PROPERTY(QVariantList tracks READ tracks NOTIFY changed)
    Q_PROPERTY(int currentTrack READ currentTrack WRITE setCurrentTrack NOTIFY changed)
    Q_PROPERTY(int sessionCount READ sessionCount NOTIFY changed)
    Q_PROPERTY(QVariantList sessions READ sessions NOTIFY changed)
    Q_PROPERTY(double personalBestMs READ personalBestMs NOTIFY changed)
    Q_PROPERTY(QString personalBestLog READ personalBestLog NOTIFY changed)
    Q_PROPERTY(QVariantList progress READ progress NOTIFY changed)
    Q_PROPERTY(QString message READ message NOTIFY changed)

public:
    // Reads the dash's start line (and its name) for the logs that hold none.
    using DashLine = std::function<KnownLine()>;

    SessionsModel(QString dataFolder, LibraryLocation location, DashLine dashLine, QObject *parent = nullptr);
    ~SessionsModel() override;

    bool building() const { return m_building; }
    int buildDone() const { return m_buildDone; }
    int buildTotal() const { return m_buildTotal; }
    int trackCount() const { return int(m_tracks.size()); }
    QStringList trackNames() const;
    QVariantList tracks() const { return m_trackMaps; }
    int currentTrack() const { return m_currentTrack; }
    void setCurrentTrack(int index);
    int sessionCount() const { return int(m_sessions.size()); }
    QVariantList sessions() const { return m_sessionMaps; }
    double personalBestMs() const;
    QString personalBestLog() const;
    QVariantList progress() const;
    QString message() const { return m_message; }

    Q_INVOKABLE bool renameTrack(int index, const QString &name);
    // The absolute path of session `sessionIndex`'s log in the data folder,
    // written there from the server first when it is not; empty on failure.
    Q_INVOKABLE QString sessionLogPath(int sessionIndex);
    // Reads the library again (and tries a server that was away).
    Q_INVOKABLE void refresh();

    // For the comparison with other sessions: the personal best at the track
    // of log `logFile` ({logFile, lapNumber, lapMs, path}, empty when none),
    // the other sessions of that track (as `sessions`), and a session's laps
    // ({number, ms, valid, sectors}).
    Q_INVOKABLE QVariantMap personalBestOfTrackOf(const QString &logFile);
    Q_INVOKABLE QVariantList sessionsOfTrackOf(const QString &logFile);
    Q_INVOKABLE QVariantList sessionLaps(const QString &logFile);
    // The analysis page's lookups (SessionsModel_comparison.cpp): the
    // personal best at the track of `logFile` as personalBestOfTrackOf gives
    // it but without its file's path, read by the library's indexes alone
    // (the page asks it as it opens), and the path in the data folder of
    // the session a log file name belongs to (empty when none).
    Q_INVOKABLE QVariantMap trackBestOf(const QString &logFile);
    Q_INVOKABLE QString logPathOf(const QString &logFile);

    // The kernel's hooks: the background fill at start, a log that arrived
    // in the data folder (downloaded with the dash's serial, or imported),
    // and a log about to be deleted.
    // Whether the library in use is the server's (one wanted and answering)
    // rather than the data folder's.
    bool onServer() const { return m_location.server; }
    bool wantsServer() const { return m_wanted.server; }

    void startFill();
    void addLog(const QString &path, quint32 serial = 0);
    void forgetLog(const QString &path);

Q_SIGNALS:
    void changed();
    void libraryMessage(QString text);

private:
    // The library on the server (when one is wanted) or in the data folder;
    // the data folder's when the server fails to open.
    void openLibrary(bool onServer);
    void startWorker();
    void stopWorker();
    void tell(const QString &text);
    void reload();
    void reloadSessions();
    // Whether the server answers, asked on the thread pool; what to do when
    // it does not.
    enum class Probe { Quietly, TellIfAway };
    void probeServer(Probe what);
    void switchLibrary(bool onServer);
    void onWorkerFailed(const QString &text);
    QVariantList trackMaps() const;
    QString trackIdAt(int index) const;
    QVariantMap sessionMap(const library::SessionRow &row) const;
    QString localPath(const library::SessionRow &row);
    QString writeFromServer(const library::SessionRow &row);

    QString m_dataFolder;
    LibraryLocation m_wanted;   // as configured
    LibraryLocation m_location; // in use
    DashLine m_dashLine;
    std::unique_ptr<library::SessionStore> m_store;
    QThread *m_thread = nullptr;
    LibraryWorker *m_worker = nullptr;
    QTimer *m_retry = nullptr;
    QTimer *m_refreshSoon = nullptr;

    bool m_building = false;
    int m_buildDone = 0;
    int m_buildTotal = 0;
    QList<library::TrackRow> m_tracks;
    int m_currentTrack = -1;
    QVariantList m_trackMaps;
    QList<library::SessionRow> m_sessions;
    QVariantList m_sessionMaps;
    bool m_probing = false;
    bool m_probeAgain = false;
    // A worker's failure on the server, said once the probe finds the
    // server there.
    QString m_pendingFailure;
    std::optional<library::SessionRow> m_best;
    QString m_message;
    QSet<QString> m_told;
};
