// Times the sessions page in the program's own window over a large library:
// 10,000 sessions on 100 tracks, their summaries put into the library by the
// bench itself (a stand-in file behind each, no log) before the window starts. Each run
// clicks "Заезды" on the log files dialog and measures from the click to the
// first frame that shows the page (drawn visible, above opacity 0 with its
// ancestors' applied: the frame fades in); then a click on another track
// to the first frame that shows that track's sessions; then the page is
// closed with Escape. Printed: the first run, then the median and the worst
// of the others, against the goals (the page within 100 ms, a track's
// sessions within 50 ms; on a PostgreSQL server the page within 150 ms).
//
// By default the library is the data folder's SQLite file. With --server it
// is a PostgreSQL server the bench starts for itself (initdb and pg_ctl in a
// temporary folder, on a Unix socket only), reached through the library's
// address variable as a team's server is.
//
// It runs in a sandbox of its own (data folder, settings store), with every
// device address on a closed loopback port, so that nothing is dialled. Run
// it like the program, inside a private network namespace, for instance:
//
//   unshare -n env QT_QPA_PLATFORM=offscreen build/bench/bench_sessions_page [--runs N] [--server]
#include "LibraryLocation.h"
#include "LogSummary.h"
#include "PgServer.h"
#include "ProgramWindowBench.h"
#include "SessionStore.h"

#include <QCommandLineParser>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QStandardPaths>

namespace {

using namespace windowbench;

constexpr int TrackCount = 100;
constexpr int SessionsPerTrack = 100;
constexpr int LapsPerSession = 8;
constexpr double PageGoalMs = 100;
constexpr double ServerPageGoalMs = 150;
constexpr double TrackGoalMs = 50;

// Session `s` of track `t`: a log of its own (its hash from its numbers), a
// day after the one before, on the track's start line (tracks a kilometre
// and more apart), eight laps of which one is the session's best.
LogSummary summary(int t, int s)
{
    LogSummary log;
    const QByteArray id = QByteArray::number(t) + '-' + QByteArray::number(s);
    log.fileName = QStringLiteral("bench-%1-%2.olog").arg(t).arg(s);
    log.hash = QCryptographicHash::hash(id, QCryptographicHash::Sha256).toHex();
    log.size = 64 + s % 64;
    log.startMs = QDateTime(QDate(2020, 1, 1), QTime(10, 0), Qt::UTC).toMSecsSinceEpoch()
                  + qint64(s) * 24 * 3600 * 1000 + qint64(t) * 60 * 1000;
    log.durationMs = 20 * 60 * 1000;
    log.rate = 25;
    log.channels = QStringLiteral("0,1,2");
    log.problem = QStringLiteral("");
    log.hasLine = true;
    log.lat = 50.0 + 0.02 * t;
    log.lon = 30.0;
    log.course = 90;
    for (int l = 1; l <= LapsPerSession; ++l) {
        LapSummary lap;
        lap.number = l;
        lap.valid = true;
        lap.ms = 80000 + ((t * 7919 + s * 104729 + l * 1299709) % 6000) - (l == 4 ? s * 10 : 0);
        log.laps.append(lap);
    }
    return log;
}

// The data folder's library holds the logs of the data folder, no more: a
// session whose file is not there leaves it as the program starts. Each
// session gets a file of its name and size (what the library knows a log of
// the data folder by), its bytes no log's.
bool writeStandInFiles(const QString &dataFolder)
{
    for (int t = 0; t < TrackCount; ++t) {
        for (int s = 0; s < SessionsPerTrack; ++s) {
            const LogSummary log = summary(t, s);
            QFile file(QDir(dataFolder).filePath(log.fileName));
            if (!file.open(QIODevice::WriteOnly) || file.write(QByteArray(int(log.size), '\0')) != log.size)
                return false;
        }
    }
    return true;
}

bool fillLibrary(const LibraryLocation &location)
{
    library::SessionStore store(location, QStringLiteral("bench-fill"));
    QString message;
    if (store.open(&message) == library::SessionStore::Opened::Failed) {
        std::fprintf(stderr, "bench: the library did not open: %s\n", qPrintable(message));
        return false;
    }
    for (int t = 0; t < TrackCount; ++t) {
        for (int s = 0; s < SessionsPerTrack; ++s) {
            if (store.addLog(summary(t, s)) == library::SessionStore::Added::Failed) {
                std::fprintf(stderr, "bench: a session was refused: %s\n", qPrintable(store.lastError()));
                return false;
            }
        }
    }
    return true;
}

// Whether `item` is drawn so that it shows: visible, above opacity 0 with
// its ancestors' applied, some of it inside the window.
bool drawnVisibly(const QQuickItem *item)
{
    if (!item || !item->isVisible() || !item->window())
        return false;
    qreal opacity = 1;
    for (const QQuickItem *at = item; at; at = at->parentItem())
        opacity *= at->opacity();
    const QRectF inScene = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    return opacity > 0 && inScene.intersects(QRectF(0, 0, item->window()->width(), item->window()->height()));
}

// The row `index` of the list `name` under `root`, made and in view.
QQuickItem *listRow(QQuickItem *root, const char *name, int index)
{
    auto *list = root->findChild<QQuickItem *>(QLatin1String(name));
    if (!list)
        return nullptr;
    QMetaObject::invokeMethod(list, "positionViewAtIndex", Q_ARG(int, index), Q_ARG(int, 2 /* Contain */));
    QQuickItem *row = nullptr;
    QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, row), Q_ARG(int, index));
    return row;
}

struct Run {
    double pageMs = 0;
    double trackMs = 0;
};

double worst(const std::vector<double> &values)
{
    return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
}

} // namespace

int main(int argc, char *argv[])
{
    BenchApplication app(argc, argv);

    QCommandLineParser parser;
    const QCommandLineOption runsOption(QStringLiteral("runs"), QStringLiteral("openings to time"),
                                        QStringLiteral("n"), QStringLiteral("7"));
    const QCommandLineOption serverOption(QStringLiteral("server"),
                                          QStringLiteral("the library on a PostgreSQL server of the bench's own"));
    parser.addOptions({runsOption, serverOption});
    parser.addHelpOption();
    parser.process(app);
    const int runs = std::max(2, parser.value(runsOption).toInt());
    const bool onServer = parser.isSet(serverOption);

    const QString dataFolder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
                               + QStringLiteral("/oKiro/");
    if (!QDir().mkpath(dataFolder))
        return fail("the data folder could not be made");

    std::unique_ptr<pgtest::Server> server;
    LibraryLocation location;
    if (onServer) {
        server = std::make_unique<pgtest::Server>();
        if (!server->isRunning()) {
            std::fprintf(stderr, "bench: the PostgreSQL server did not start: %s\n", qPrintable(server->whyNot()));
            return 1;
        }
        const QString url = server->freshDatabaseUrl(QStringLiteral("bench_sessions"));
        QString problem;
        location = library::locate(url, dataFolder, &problem);
        if (url.isEmpty() || !problem.isEmpty() || !location.server)
            return fail("the server gave no library's address");
        qputenv("OKIRO_LIBRARY_URL", url.toUtf8());
    } else {
        location.sqlitePath = QDir(dataFolder).filePath(QLatin1String(library::FileName));
        if (!writeStandInFiles(dataFolder))
            return fail("the sessions' files could not be written");
    }
    QElapsedTimer filling;
    filling.start();
    if (!fillLibrary(location))
        return 1;
    const double fillSeconds = double(filling.elapsed()) / 1000;

    QQmlApplicationEngine engine;
    QQuickWindow *window = openProgramWindow(engine);
    if (!window)
        return 1;
    auto *kernel = window->findChild<QObject *>(QStringLiteral("oKiroKernel"));
    auto *sessions = kernel ? kernel->property("sessions").value<QObject *>() : nullptr;
    if (!sessions)
        return fail("the kernel has no library");
    // Once the start's look at the data folder has ended.
    settle(window);
    if (!waitFor([&] {
            return sessions->property("trackCount").toInt() == TrackCount && !sessions->property("building").toBool();
        }))
        return fail("the library does not hold the bench's tracks");

    // The log files dialog, as the main menu opens it.
    QVariant opened;
    QMetaObject::invokeMethod(window, "openDialog", Q_RETURN_ARG(QVariant, opened),
                              Q_ARG(QVariant, window->property("logsDialogUrl")), Q_ARG(QVariant, QVariant()));
    QQuickItem *sessionsButton = nullptr;
    if (!waitFor([&] {
            sessionsButton = findItem(window, QStringLiteral("sessionsButton"));
            return sessionsButton && drawnVisibly(sessionsButton);
        }))
        return fail("the log files dialog did not open");
    settle(window);

    std::vector<Run> measured;
    for (int i = 0; i < runs; ++i) {
        settle(window);
        FrameRecorder recorder(window);
        QPointer<QQuickItem> page;
        recorder.setProbe([&] {
            if (!page)
                page = findItem(window, QStringLiteral("SessionsDialog"));
            return drawnVisibly(page);
        });
        recorder.start();
        click(window, sessionsButton);
        if (!waitFor([&] { return recorder.firstProbedNs() >= 0; }))
            return fail("the sessions page never showed");
        Run run;
        run.pageMs = double(recorder.firstProbedNs()) / 1e6;
        if (page->property("trackCount").toInt() != TrackCount
            || page->property("sessionCount").toInt() != SessionsPerTrack) {
            std::fprintf(stderr, "bench: the page shows %d tracks, %d sessions\n",
                         page->property("trackCount").toInt(), page->property("sessionCount").toInt());
            return 1;
        }
        settle(window);

        // Another track: from the click on its row to the frame that shows
        // its sessions.
        const int track = 1 + i % (TrackCount - 1);
        QQuickItem *row = listRow(page, "tracksList", track);
        if (!row)
            return fail("no track row");
        settle(window, 200);
        FrameRecorder trackFrames(window);
        trackFrames.setProbe([&] { return page && page->property("currentTrack").toInt() == track; });
        trackFrames.start();
        click(window, row);
        if (!waitFor([&] { return trackFrames.firstProbedNs() >= 0; }))
            return fail("the track's sessions never showed");
        run.trackMs = double(trackFrames.firstProbedNs()) / 1e6;
        measured.push_back(run);

        QTest::keyClick(window, Qt::Key_Escape);
        if (!waitFor([&] { return page.isNull(); }))
            return fail("the page did not close");
    }

    std::vector<double> pages, tracks;
    for (size_t i = 1; i < measured.size(); ++i) {
        pages.push_back(measured[i].pageMs);
        tracks.push_back(measured[i].trackMs);
    }
    const double pageGoal = onServer ? ServerPageGoalMs : PageGoalMs;
    std::printf("sessions page, %d sessions on %d tracks in %s (filled in %.1f s), %d runs, window 1280 x 800, "
                "platform %s\n",
                TrackCount * SessionsPerTrack, TrackCount,
                onServer ? "PostgreSQL over its Unix socket" : "SQLite", fillSeconds, runs,
                qPrintable(QGuiApplication::platformName()));
    std::printf("  the page:           first %7.1f ms; later %7.1f ms median, %7.1f ms worst (goal %.0f ms)%s\n",
                measured[0].pageMs, median(pages), worst(pages), pageGoal,
                worst(pages) > pageGoal || measured[0].pageMs > pageGoal ? "  OVER" : "");
    std::printf("  a track's sessions: first %7.1f ms; later %7.1f ms median, %7.1f ms worst (goal %.0f ms)%s\n",
                measured[0].trackMs, median(tracks), worst(tracks), TrackGoalMs,
                worst(tracks) > TrackGoalMs || measured[0].trackMs > TrackGoalMs ? "  OVER" : "");
    std::fflush(stdout);
    return 0;
}
