/*
 * Serves the session library to the interface: the tracks, the sessions of the current track,
 * personal bests and paths to log files. The model reads through its own store, m_store, while a
 * LibraryWorker on a second thread adds logs over a separate connection and reports by signals,
 * after which reload() reads everything again. When a server is wanted, the data folder's library
 * is used first, and probeServer finds out in the background whether to switch. switchLibrary
 * stops the worker, opens the other library, starts a new worker and fills it. m_store is null
 * when no library could be opened, so methods test for it.
 */
#include "SessionsModel.h"

#include "LibraryWorker.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QSaveFile>
#include <QThread>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#include <atomic>
#include <cmath>
#include <limits>

namespace {

const QString NoTrackName = QStringLiteral("Без трассы");
const QString DateFormat = QStringLiteral("dd.MM.yyyy HH:mm");
constexpr int ServerRetryMs = 30000;
// Pages follow the fill at this pace rather than after every log.
constexpr int RefreshAfterAddMs = 300;

// Connection names are the process's: two models (two windows' kernels, a
// test's) never share one.
QString connectionName(const char *what)
{
    // Atomic, so names stay unique whichever thread asks. Each reopening gets a fresh name as
    // well, and a new connection never meets one that is still closing.
    static std::atomic<int> made{0};
    return QStringLiteral("okiro-library-%1-%2").arg(QLatin1String(what)).arg(++made);
}

QString dateText(qint64 ms)
{
    return QDateTime::fromMSecsSinceEpoch(ms).toLocalTime().toString(DateFormat);
}

} // namespace

// Prepares the timers, opens a library and starts the worker, but starts no fill: that waits for
// startFill(). Without a wanted server, openLibrary(true) simply opens the wanted local file.
SessionsModel::SessionsModel(QString dataFolder, LibraryLocation location, DashLine dashLine, QObject *parent)
    : QObject(parent), m_dataFolder(std::move(dataFolder)), m_wanted(std::move(location)), m_dashLine(std::move(dashLine))
{
    m_refreshSoon = new QTimer(this);
    m_refreshSoon->setSingleShot(true);
    m_refreshSoon->setInterval(RefreshAfterAddMs);
    connect(m_refreshSoon, &QTimer::timeout, this, &SessionsModel::reload);
    m_retry = new QTimer(this);
    m_retry->setInterval(ServerRetryMs);
    connect(m_retry, &QTimer::timeout, this, &SessionsModel::refresh);
    // A server is asked off the window's thread: one far away, or not
    // there (a laptop at the track), may take seconds to say so. The data
    // folder's library serves meanwhile.
    openLibrary(!m_wanted.server);
    startWorker();
    reload();
    if (m_wanted.server)
        probeServer(Probe::TellIfAway);
}

SessionsModel::~SessionsModel()
{
    stopWorker();
}

// Each text is said once in the model's life. A server that stays away is tried again and again,
// and without this every try could repeat the same message.
void SessionsModel::tell(const QString &text)
{
    if (text.isEmpty() || m_told.contains(text))
        return;
    m_told.insert(text);
    m_message = text;
    Q_EMIT libraryMessage(text);
    Q_EMIT changed();
}

// Replaces m_store. The worker must be stopped by then, since it was started for the old
// m_location. m_location changes only after a successful open; when even the local library fails,
// m_store stays null.
void SessionsModel::openLibrary(bool onServer)
{
    m_store.reset();
    LibraryLocation where = m_wanted;
    if (!onServer && m_wanted.server) {
        where = LibraryLocation();
        where.sqlitePath = m_wanted.sqlitePath;
    }
    QString message;
    auto store = std::make_unique<library::SessionStore>(where, connectionName("page"));
    const auto opened = store->open(&message);
    tell(message);
    // The fallback goes at most one level deep, because the second call opens a local library and
    // cannot come back here.
    if (opened == library::SessionStore::Opened::Failed) {
        // The server, asked a moment ago, went away again: the data
        // folder's library meanwhile.
        if (where.server)
            openLibrary(false);
        return;
    }
    m_location = where;
    m_store = std::move(store);
    // The retry timer runs just while a server is wanted but the local library is in use.
    if (m_location.server)
        m_retry->stop();
    else if (m_wanted.server)
        m_retry->start();
}

// Tries the server on a pool thread and acts on the answer back in the model's thread. One probe
// runs at a time.
void SessionsModel::probeServer(Probe what)
{
    // A try asked for while one is under way follows it.
    if (m_probing) {
        m_probeAgain = true;
        return;
    }
    m_probing = true;
    m_probeAgain = false;
    auto *watcher = new QFutureWatcher<QString>(this);
    connect(watcher, &QFutureWatcher<QString>::finished, this, [this, watcher, what] {
        // Cleared before anything else, since the branches below may lead to another probe, which
        // would otherwise only be noted for later.
        m_probing = false;
        watcher->deleteLater();
        const QString away = watcher->result();
        // A worker's failure takes precedence over the probe's usual purpose, and it counts only
        // while the server is still in use.
        if (!m_pendingFailure.isEmpty() && m_location.server) {
            // The worker failed on the server: if it is gone, the data
            // folder's library until it is back; if not, the failure was
            // the log's, and is said.
            if (!away.isEmpty()) {
                tell(away);
                switchLibrary(false);
            } else {
                tell(m_pendingFailure);
            }
            m_pendingFailure.clear();
        } else if (away.isEmpty() && !m_location.server) {
            switchLibrary(true);
        } else if (!away.isEmpty() && what == Probe::TellIfAway) {
            tell(away);
        }
        // Once the server is in use there is nothing left to ask, so a repeat noted meanwhile is
        // dropped.
        if (m_probeAgain && !m_location.server)
            probeServer(Probe::Quietly);
    });
    // The task gets copies and does not capture `this`, so it can outlast the model without
    // touching it.
    const LibraryLocation wanted = m_wanted;
    const QString name = connectionName("probe");
    watcher->setFuture(QtConcurrent::run([wanted, name] {
        // Made, opened and destroyed within the task, which keeps the connection on a single
        // thread. Opening also brings the server's schema up to date.
        library::SessionStore probe(wanted, name);
        QString message;
        if (probe.open(&message) != library::SessionStore::Opened::Failed)
            return QString();
        // An empty answer means the server is there, so a failure without a text still needs some
        // text.
        return message.isEmpty() ? QStringLiteral("?") : message;
    }));
}

// The order is fixed: the old worker must be gone before the store changes, and the new one takes
// its place from the m_location that openLibrary has just set. openLibrary also starts the retry
// timer again if the local library ends up in use.
void SessionsModel::switchLibrary(bool onServer)
{
    m_retry->stop();
    stopWorker();
    openLibrary(onServer);
    startWorker();
    // What was added here meanwhile goes to the server now (or, the server
    // gone, the data folder's library gets what it lacks).
    startFill();
    reload();
}

// A local failure is told at once. On a server the text waits in m_pendingFailure until the probe
// shows whether the server or the log was at fault.
void SessionsModel::onWorkerFailed(const QString &text)
{
    if (!m_location.server) {
        tell(text);
        return;
    }
    // Asked off the window's thread whether the server went away while in
    // use.
    m_pendingFailure = text;
    probeServer(Probe::Quietly);
}

// Does nothing without an open library; startFill and addLog then find m_worker null and do
// nothing either.
void SessionsModel::startWorker()
{
    if (!m_store)
        return;
    m_thread = new QThread(this);
    m_worker = new LibraryWorker(m_location, connectionName("worker"));
    // From here the worker's slots run on its thread, and its signals reach the model through the
    // event queue, so the members they set are touched by the model's thread alone.
    m_worker->moveToThread(m_thread);
    // The worker lives in that thread, so it is deleted there as the thread ends; stopWorker
    // merely forgets the pointer.
    connect(m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    connect(m_worker, &LibraryWorker::fillStarted, this, [this](int total) {
        m_building = total > 0;
        m_buildDone = 0;
        m_buildTotal = total;
        Q_EMIT changed();
    });
    connect(m_worker, &LibraryWorker::progress, this, [this](int done, int total) {
        m_buildDone = done;
        m_buildTotal = total;
        Q_EMIT changed();
    });
    connect(m_worker, &LibraryWorker::fillFinished, this, [this] {
        m_building = false;
        Q_EMIT changed();
        reload();
    });
    connect(m_worker, &LibraryWorker::added, this, [this] {
        // The timer is not restarted while it runs. Logs arriving every 100 ms thus still refresh
        // the page about every 300 ms, where a restart each time would put it off until the fill
        // paused.
        if (!m_refreshSoon->isActive())
            m_refreshSoon->start();
    });
    connect(m_worker, &LibraryWorker::failed, this, &SessionsModel::onWorkerFailed);
    m_thread->start(QThread::LowPriority);
}

// Blocks until the worker's current call has returned: quit() ends only the event loop, and the
// interruption request is what a long call can look at to stop early.
void SessionsModel::stopWorker()
{
    if (!m_thread)
        return;
    m_thread->requestInterruption();
    m_thread->quit();
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
    m_worker = nullptr;
    // A stopped fill may never report its end, so the progress display is cleared here.
    if (m_building) {
        m_building = false;
        Q_EMIT changed();
    }
}

void SessionsModel::startFill()
{
    if (!m_worker)
        return;
    const KnownLine line = m_dashLine ? m_dashLine() : KnownLine();
    // Queued by name, so the call returns at once and the fill runs on the worker's thread. The
    // method name and argument types are matched at run time, not by the compiler. The line is
    // asked for beforehand, on this thread.
    QMetaObject::invokeMethod(m_worker, "fill", Qt::QueuedConnection, Q_ARG(QString, m_dataFolder),
                              Q_ARG(KnownLine, line));
}

void SessionsModel::addLog(const QString &path, quint32 serial)
{
    if (!m_worker)
        return;
    const KnownLine line = m_dashLine ? m_dashLine() : KnownLine();
    QMetaObject::invokeMethod(m_worker, "addFile", Qt::QueuedConnection, Q_ARG(QString, path),
                              Q_ARG(quint32, serial), Q_ARG(KnownLine, line));
}

void SessionsModel::forgetLog(const QString &path)
{
    // A server's library is the team's: it keeps the log's bytes for the
    // other computers, which a file deleted on this one must not take from
    // them. The session stays, not present here, and opening it fetches the
    // log again.
    if (!m_store || m_store->isServer()) {
        reload();
        return;
    }
    const QFileInfo info(path);
    QFile file(path);
    QString hash;
    // The content is needed to forget just this log, so the file should still be there when this
    // is called. If it cannot be read the hash stays empty, and the store forgets every content
    // under that name.
    if (file.open(QIODevice::ReadOnly))
        hash = QString::fromLatin1(library::contentHash(file.readAll()));
    m_store->forgetLog(info.fileName(), hash);
    reload();
}

// An empty result means either an index out of range or the row of sessions without a track;
// renameTrack refuses both by this one test.
QString SessionsModel::trackIdAt(int index) const
{
    return index >= 0 && index < m_tracks.size() ? m_tracks.at(index).id : QString();
}

// Also what the retry timer calls, so while the local library stands in for a server, each tick
// both asks for the server and reads the lists again.
void SessionsModel::refresh()
{
    if (m_wanted.server && !m_location.server)
        probeServer(Probe::Quietly);
    reload();
}

// Reads the tracks again and keeps the selection by id, not by index, because tracks are ordered
// by their newest session and one added log can move them. If the selected track is gone, the
// selection becomes -1.
void SessionsModel::reload()
{
    if (!m_store)
        return;
    // Kept apart from the id because the row without a track has an empty id too: selected, it
    // must be found again, while no selection must stay none.
    const bool hadCurrent = m_currentTrack >= 0 && m_currentTrack < m_tracks.size();
    const QString currentId = hadCurrent ? m_tracks.at(m_currentTrack).id : QString();
    m_tracks = m_store->tracks();
    m_trackMaps = trackMaps();
    m_currentTrack = -1;
    if (hadCurrent) {
        for (int i = 0; i < m_tracks.size(); ++i) {
            if (m_tracks.at(i).id == currentId)
                m_currentTrack = i;
        }
    }
    reloadSessions();
}

void SessionsModel::reloadSessions()
{
    m_sessions.clear();
    m_best.reset();
    if (m_store && m_currentTrack >= 0) {
        const QString id = trackIdAt(m_currentTrack);
        m_sessions = m_store->sessions(id);
        // Sessions without a track come from different places, so they have no personal best in
        // common.
        if (!id.isEmpty())
            m_best = m_store->personalBest(id);
    }
    m_sessionMaps.clear();
    m_sessionMaps.reserve(m_sessions.size());
    for (const library::SessionRow &row : std::as_const(m_sessions))
        m_sessionMaps.append(sessionMap(row));
    Q_EMIT changed();
}

// -1 is allowed and means no track. Choosing the current one again does nothing, which spares the
// queries and a needless changed().
void SessionsModel::setCurrentTrack(int index)
{
    if (index < -1 || index >= m_tracks.size() || index == m_currentTrack)
        return;
    m_currentTrack = index;
    reloadSessions();
}

QStringList SessionsModel::trackNames() const
{
    QStringList names;
    for (const library::TrackRow &row : m_tracks)
        names.append(row.id.isEmpty() ? NoTrackName : row.name);
    return names;
}

QVariantList SessionsModel::trackMaps() const
{
    QVariantList list;
    for (const library::TrackRow &row : m_tracks) {
        QVariantMap map{{QStringLiteral("name"), row.id.isEmpty() ? NoTrackName : row.name},
                        {QStringLiteral("sessionCount"), row.sessionCount},
                        {QStringLiteral("bestLapMs"), double(row.bestLapMs)},
                        {QStringLiteral("bestLapDateText"), QString()},
                        {QStringLiteral("bestLapLog"), QString()},
                        {QStringLiteral("idealLapMs"), double(row.idealLapMs)}};
        list.append(map);
    }
    // The personal best's date and log, one indexed look-up per track.
    if (m_store) {
        for (int i = 0; i < m_tracks.size(); ++i) {
            // Rows without a track or a timed lap keep the empty date and log set above.
            if (m_tracks.at(i).id.isEmpty() || m_tracks.at(i).bestLapMs <= 0)
                continue;
            const auto best = m_store->personalBest(m_tracks.at(i).id);
            if (!best)
                continue;
            QVariantMap map = list.at(i).toMap();
            map.insert(QStringLiteral("bestLapDateText"), dateText(best->startMs));
            map.insert(QStringLiteral("bestLapLog"), best->fileName);
            list[i] = map;
        }
    }
    return list;
}

QVariantMap SessionsModel::sessionMap(const library::SessionRow &row) const
{
    // Looked up on disk each time the map is built: a server's library may list logs whose files
    // are not on this computer.
    const bool present = QFileInfo::exists(QDir(m_dataFolder).filePath(row.fileName));
    return {{QStringLiteral("logFile"), row.fileName},
            {QStringLiteral("dateText"), dateText(row.startMs)},
            {QStringLiteral("dateMs"), double(row.startMs)},
            {QStringLiteral("lapCount"), row.lapCount},
            {QStringLiteral("bestLapMs"), double(row.bestLapMs)},
            {QStringLiteral("bestLapNumber"), row.bestLapNumber},
            {QStringLiteral("idealLapMs"), double(row.idealLapMs)},
            {QStringLiteral("problem"), row.problem},
            {QStringLiteral("present"), present}};
}


// NaN, not 0, stands for "no best", so that it cannot be mistaken for a lap time.
double SessionsModel::personalBestMs() const
{
    return m_best ? double(m_best->bestLapMs) : std::numeric_limits<double>::quiet_NaN();
}

QString SessionsModel::personalBestLog() const
{
    return m_best ? m_best->fileName : QString();
}

QVariantList SessionsModel::progress() const
{
    QVariantList list;
    // m_sessions is newest first, so walking it backwards gives the points in the order they were
    // driven. Sessions without a timed lap are left out.
    for (auto it = m_sessions.crbegin(); it != m_sessions.crend(); ++it) {
        if (it->bestLapMs <= 0)
            continue;
        list.append(QVariantMap{{QStringLiteral("dateMs"), double(it->startMs)},
                                {QStringLiteral("bestLapMs"), double(it->bestLapMs)},
                                {QStringLiteral("isPersonalBest"), m_best && m_best->hash == it->hash}});
    }
    return list;
}

bool SessionsModel::renameTrack(int index, const QString &name)
{
    const QString id = trackIdAt(index);
    const QString trimmed = name.trimmed();
    if (!m_store || id.isEmpty() || trimmed.isEmpty())
        return false;
    if (!m_store->renameTrack(id, trimmed))
        return false;
    reload();
    return true;
}

namespace {

// Whether the file at `path` holds the content of `hash`.
bool holds(const QString &path, const QString &hash)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && QString::fromLatin1(library::contentHash(file.readAll())) == hash;
}

// A name from the library is a name, never a path.
QString plainName(const QString &name)
{
    // Drops any folders: "../logs/a.olog" becomes "a.olog". What is left is empty for a name
    // ending in a slash, and names such as ".." or ".a" are refused, so callers must handle an
    // empty result.
    const QString base = QFileInfo(name).fileName();
    return base.isEmpty() || base.startsWith(QLatin1Char('.')) ? QString() : base;
}

} // namespace

// Looks for a file here with the same content first, under each name the library has for it, and
// asks the server only when none is found. An empty result means the log cannot be had.
QString SessionsModel::localPath(const library::SessionRow &row)
{
    const QDir folder(m_dataFolder);
    // Any of its names here will do, when it holds this very log (another
    // computer's log may bear the name of one of ours).
    QStringList names{row.fileName};
    if (m_store)
        names += m_store->fileNames(row.hash);
    for (const QString &name : std::as_const(names)) {
        const QString safe = plainName(name);
        if (!safe.isEmpty() && QFileInfo::exists(folder.filePath(safe)) && holds(folder.filePath(safe), row.hash))
            return folder.absoluteFilePath(safe);
    }
    return m_store && m_store->isServer() ? writeFromServer(row) : QString();
}

// Called only with an open server library, so m_store is used without a test.
QString SessionsModel::writeFromServer(const library::SessionRow &row)
{
    // A session another computer added: its bytes come from the server and
    // stay a file here, beside (never over) a log of that name.
    QString safe = plainName(row.fileName);
    if (safe.isEmpty())
        return {};
    const QDir folder(m_dataFolder);
    // The start of the hash sets the two apart: with "run.olog" taken, content whose hash begins
    // with a1b2c3d4 becomes "run-a1b2c3d4.olog".
    if (QFileInfo::exists(folder.filePath(safe)))
        safe = QFileInfo(safe).completeBaseName() + QLatin1Char('-') + row.hash.left(8) + QStringLiteral(".olog");
    const QByteArray bytes = m_store->logBytes(row.hash);
    // The bytes must give the session's own hash before anything is written. No bytes at all,
    // whether missing or not read, ends here as well.
    if (bytes.isEmpty() || QString::fromLatin1(library::contentHash(bytes)) != row.hash)
        return {};
    // QSaveFile writes to a temporary file and puts it in place on commit, so a failed write
    // leaves no half log under this name.
    QSaveFile file(folder.filePath(safe));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return {};
    // Known by this name too, so that the next start does not add it again.
    LogSummary named;
    // Name and hash are enough: the session is already in the library, so addLog takes its short
    // way and stores just the name.
    named.fileName = safe;
    named.hash = row.hash.toLatin1();
    m_store->addLog(named);
    return folder.absoluteFilePath(safe);
}

QString SessionsModel::sessionLogPath(int sessionIndex)
{
    if (sessionIndex < 0 || sessionIndex >= m_sessions.size())
        return {};
    const QString path = localPath(m_sessions.at(sessionIndex));
    // Fetching the log may have created the file, so the `present` marks are built again. This
    // must come after localPath, which works on a row inside m_sessions that the reload clears.
    if (!path.isEmpty())
        reloadSessions();
    return path;
}

QVariantMap SessionsModel::personalBestOfTrackOf(const QString &logFile)
{
    QVariantMap best = trackBestOf(logFile);
    if (!best.isEmpty())
        best.insert(QStringLiteral("path"), logPathOf(best.value(QStringLiteral("logFile")).toString()));
    return best;
}

QVariantList SessionsModel::sessionsOfTrackOf(const QString &logFile)
{
    QVariantList list;
    if (!m_store)
        return list;
    const auto session = m_store->sessionOfFile(QFileInfo(logFile).fileName());
    // A session without a track must stop here, because an empty id would make sessions() return
    // every trackless session as if they belonged together.
    if (!session || session->trackId.isEmpty())
        return list;
    for (const library::SessionRow &row : m_store->sessions(session->trackId))
        list.append(sessionMap(row));
    return list;
}

QVariantList SessionsModel::sessionLaps(const QString &logFile)
{
    QVariantList list;
    if (!m_store)
        return list;
    const auto session = m_store->sessionOfFile(QFileInfo(logFile).fileName());
    if (!session)
        return list;
    // Laps come by number, those not valid included and marked so. The sector list is empty for a
    // lap that has none.
    for (const library::LapRow &lap : m_store->laps(session->hash)) {
        QVariantList sectors;
        for (qint64 t : lap.sectors)
            sectors.append(double(t));
        list.append(QVariantMap{{QStringLiteral("number"), lap.number},
                                {QStringLiteral("ms"), double(lap.ms)},
                                {QStringLiteral("valid"), lap.valid},
                                {QStringLiteral("sectors"), sectors}});
    }
    return list;
}
