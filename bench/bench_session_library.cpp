// Times the library of sessions, on SQLite in a temporary data folder and on
// a PostgreSQL server of its own (initdb and pg_ctl of the system's
// PostgreSQL, over a Unix socket in a temporary folder):
//   - 10,000 sessions on 100 tracks, their summaries added by the bench
//     directly: the personal best at a track (goal 5 ms, read through an
//     index: the query plan is printed), a track's sessions (goal 50 ms),
//     and the model's whole reading of the tracks, with every track's
//     personal best (what the page shows first);
//   - a one-hour 50 Hz log added (its summary worked out and stored) against
//     the lap finder's own time on it (reading the file and the search, as
//     the laps page does): goal at most 1.10 times;
//   - a first start over 200 logs in the data folder: the fill's total time
//     in the background, and the longest the window's thread was held
//     meanwhile.
// Every time is the median of several runs, in milliseconds.
//
// Run: bench_session_library [--sqlite-only] [--logs N]

#include "CircuitLog.h"
#include "GpsLapTimer.h"
#include "LapFinder.h"
#include "LibraryLocation.h"
#include "LogSummary.h"
#include "OlogReader.h"
#include "PgServer.h"
#include "SessionStore.h"
#include "SessionsModel.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

using library::SessionStore;

namespace {

// A model's server answers off the window's thread; until then the data
// folder's library serves.
void waitForServer(const SessionsModel &model)
{
    QElapsedTimer waited;
    waited.start();
    while (model.wantsServer() && !model.onServer() && waited.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

constexpr int Sessions = 10000;
constexpr int Tracks = 100;
constexpr double PersonalBestGoalMs = 5;
constexpr double TrackSessionsGoalMs = 50;
constexpr double AddGoalRatio = 1.10;

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

template <typename F>
double timeMs(F &&f)
{
    QElapsedTimer t;
    t.start();
    f();
    return double(t.nsecsElapsed()) / 1e6;
}

template <typename F>
double medianMs(int runs, F &&f)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i)
        times.push_back(timeMs(f));
    return median(times);
}

void line(const char *what, double value, double goal = 0)
{
    if (goal > 0)
        std::printf("  %-58s %9.2f  (goal %.2f, ratio %.2f)\n", what, value, goal, value / goal);
    else
        std::printf("  %-58s %9.2f\n", what, value);
    std::fflush(stdout);
}

// A made-up session: its track's line, a date, ten laps with times.
LogSummary madeUpSession(int i)
{
    LogSummary s;
    const int track = i % Tracks;
    s.fileName = QStringLiteral("session-%1.olog").arg(i, 5, 10, QLatin1Char('0'));
    s.hash = library::contentHash(s.fileName.toUtf8());
    s.size = 1000000 + i;
    s.startMs = 1700000000000LL + qint64(i) * 3600000LL;
    s.durationMs = 1800000;
    s.rate = 25;
    s.channels = QStringLiteral("1,2,3,202");
    s.hasLine = true;
    s.lat = 45.0 + track * 0.02;
    s.lon = 10.0;
    s.course = 90;
    for (int n = 1; n <= 10; ++n) {
        LapSummary lap;
        lap.number = n;
        lap.ms = 60000 + (i * 7919 + n * 104729) % 9000;
        lap.valid = true;
        s.laps.append(lap);
    }
    return s;
}

QString explain(const LibraryLocation &location, const QString &sql)
{
    QString plan;
    {
        QSqlDatabase db = library::addConnection(location, QStringLiteral("explain"));
        if (db.open()) {
            QSqlQuery q(db);
            if (!location.server)
                q.exec(QStringLiteral("ANALYZE"));
            else
                q.exec(QStringLiteral("ANALYZE sessions"));
            q.exec((location.server ? QStringLiteral("EXPLAIN ") : QStringLiteral("EXPLAIN QUERY PLAN ")) + sql);
            while (q.next())
                plan += q.value(location.server ? 0 : 3).toString() + QStringLiteral(" | ");
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("explain"));
    return plan;
}

void manySessions(const LibraryLocation &location)
{
    std::printf("10,000 sessions on 100 tracks (%s)\n", location.server ? "PostgreSQL, Unix socket" : "SQLite");
    {
        SessionStore store(location, QStringLiteral("bench-fill"));
        store.open(nullptr);
        const double ms = timeMs([&] {
            for (int i = 0; i < Sessions; ++i)
                store.addLog(madeUpSession(i));
        });
        line("adding the 10,000 summaries, one transaction each (total)", ms);
    }
    SessionStore store(location, QStringLiteral("bench-read"));
    store.open(nullptr);
    const QList<library::TrackRow> tracks = store.tracks();
    if (tracks.size() != Tracks) {
        std::printf("  unexpected: %d tracks\n", int(tracks.size()));
        return;
    }
    std::vector<double> best, sessions;
    int count = 0;
    for (int i = 0; i < 300; ++i) {
        const QString id = tracks.at(i % Tracks).id;
        best.push_back(timeMs([&] { store.personalBest(id); }));
        sessions.push_back(timeMs([&] { count = int(store.sessions(id).size()); }));
    }
    line("personal best at a track (median)", median(best), PersonalBestGoalMs);
    line("personal best at a track (worst of 300)", *std::max_element(best.begin(), best.end()), PersonalBestGoalMs);
    line(qPrintable(QStringLiteral("a track's %1 sessions (median)").arg(count)), median(sessions), TrackSessionsGoalMs);
    line("a track's sessions (worst of 300)", *std::max_element(sessions.begin(), sessions.end()),
         TrackSessionsGoalMs);
    line("the tracks with their sums (median of 20)", medianMs(20, [&] { store.tracks(); }));
    std::printf("  plan of the personal best: %s\n",
                qPrintable(explain(location, QStringLiteral("SELECT hash FROM sessions WHERE track_id = '%1' AND"
                                                            " best_lap_ms IS NOT NULL ORDER BY best_lap_ms, start_ms LIMIT 1")
                                                 .arg(tracks.at(0).id))));

    QTemporaryDir folder;
    SessionsModel model(folder.path(), location, {});
    waitForServer(model);
    line("the model's tracks, each with its personal best (median of 10)", medianMs(10, [&] {
             model.refresh();
             model.tracks();
         }));
    line("the model: a track chosen, its sessions as the page reads them (median of 20)", medianMs(20, [&] {
             static int at = 0;
             model.setCurrentTrack(at++ % Tracks);
             model.sessions();
             model.progress();
         }));
    // What the lap analysis page asks as it opens: the personal best at the
    // track of the log shown.
    std::vector<double> analysis;
    for (int i = 0; i < 300; ++i) {
        const QString file = QStringLiteral("session-%1.olog").arg(i * 31 % Sessions, 5, 10, QLatin1Char('0'));
        analysis.push_back(timeMs([&] { model.trackBestOf(file); }));
    }
    line("the analysis page's best at the log's track (median)", median(analysis), PersonalBestGoalMs);
    line("the analysis page's best at the log's track (worst of 300)", *std::max_element(analysis.begin(), analysis.end()),
         PersonalBestGoalMs);
}

void oneHourLog(const QString &folder)
{
    std::printf("a one-hour 50 Hz log (40 sensor channels, module state, time)\n");
    circuitlog::Options o;
    o.logRate = 50;
    const QString path = folder + QStringLiteral("/hour.olog");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(qCompress(circuitlog::logData(o))) <= 0)
        return;
    file.close();
    line("file size, MB", double(QFileInfo(path).size()) / 1e6);
    const int runs = 5;
    const double finder = medianMs(runs, [&] {
        QByteArray data;
        OlogData log;
        olog::readOlogFile(path, data, log);
        GPS gps;
        LapFinder f(gps, {});
        QList<LapTrack> tracks;
        f.find(log, {}, &tracks);
    });
    line("the lap finder: reading and the search (median of 5)", finder);
    std::vector<double> adds;
    for (int i = 0; i < runs; ++i) {
        LibraryLocation location;
        location.sqlitePath = folder + QStringLiteral("/one-%1.sqlite").arg(i);
        SessionStore store(location, QStringLiteral("one"));
        store.open(nullptr);
        adds.push_back(timeMs([&] {
            QByteArray bytes;
            const LogSummary s = library::summarizeFile(path, {}, &bytes);
            store.addLog(s, bytes);
        }));
    }
    line("adding it to the library (median of 5)", median(adds));
    line("the adding over the lap finder", median(adds) / finder, AddGoalRatio);
}

void firstStart(const LibraryLocation &location, const QString &logs, int count)
{
    std::printf("a first start over %d logs (%s)\n", count, location.server ? "PostgreSQL" : "SQLite");
    SessionsModel *model = nullptr;
    QElapsedTimer clock;
    qint64 longest = 0;
    QTimer tick;
    tick.setInterval(5);
    qint64 last = 0;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        longest = std::max(longest, now - last);
        last = now;
    });
    clock.start();
    const double opening = timeMs([&] { model = new SessionsModel(logs, location, {}); });
    // A server is asked off the window's thread: the fill is timed on the
    // library it answers with.
    waitForServer(*model);
    tick.start();
    last = clock.elapsed();
    const qint64 fillStart = clock.elapsed();
    model->startFill();
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!model->building() && model->buildDone() == model->buildTotal() && model->buildTotal() > 0)
            loop.quit();
    });
    poll.start(10);
    QTimer::singleShot(600000, &loop, &QEventLoop::quit);
    loop.exec();
    const qint64 total = clock.elapsed() - fillStart;
    tick.stop();
    line("opening the library (the window's thread)", opening);
    line("the fill in the background, total", double(total));
    line("the fill per log", double(total) / std::max(1, model->buildTotal()));
    line("the longest the window's thread was held meanwhile", double(longest), 50);
    std::printf("  %d logs added, %d tracks\n", model->buildDone(), model->trackCount());
    delete model;
}

void makeLogs(const QString &folder, int count)
{
    for (int i = 0; i < count; ++i) {
        circuitlog::Options o;
        o.seconds = 900;
        o.logRate = 25;
        o.sensorChannels = 10;
        o.pitLap = -1;
        o.fixLossLap = i % 3 == 0 ? 5 : -1;
        o.seed = uint32_t(1000 + i);
        o.centreLat += (i % 4) * 0.05; // four tracks
        QFile file(folder + QStringLiteral("/log-%1.olog").arg(i, 3, 10, QLatin1Char('0')));
        if (file.open(QIODevice::WriteOnly))
            file.write(qCompress(circuitlog::logData(o)));
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const bool sqliteOnly = args.contains(QStringLiteral("--sqlite-only"));
    const int logIndex = int(args.indexOf(QStringLiteral("--logs")));
    const int logCount = logIndex > 0 && logIndex + 1 < args.size() ? args.at(logIndex + 1).toInt() : 200;

    QTemporaryDir data;
    LibraryLocation local;
    local.sqlitePath = data.filePath(QStringLiteral("sessions.sqlite"));
    manySessions(local);
    oneHourLog(data.path());

    QTemporaryDir logs;
    makeLogs(logs.path(), logCount);
    LibraryLocation fresh;
    fresh.sqlitePath = logs.filePath(QStringLiteral("sessions.sqlite"));
    firstStart(fresh, logs.path(), logCount);

    if (sqliteOnly)
        return 0;
    pgtest::Server server;
    if (!server.isRunning()) {
        std::printf("PostgreSQL: not measured: %s\n", qPrintable(server.whyNot()));
        return 0;
    }
    QTemporaryDir serverData;
    manySessions(library::locate(server.freshDatabaseUrl(QStringLiteral("bench")), serverData.path()));
    QTemporaryDir serverLogs;
    for (const QString &name : QDir(logs.path()).entryList({QStringLiteral("*.olog")}))
        QFile::copy(logs.filePath(name), serverLogs.filePath(name));
    firstStart(library::locate(server.freshDatabaseUrl(QStringLiteral("benchfill")), serverLogs.path()),
               serverLogs.path(), logCount);
    server.stop();
    return 0;
}
