// Times the start of the program's main window against a bare Qt Quick
// window: each is started in fresh processes, one after the other, and the
// process ends as soon as its window has drawn its first frame. Printed,
// for each (median of the runs): the time from the process's main to that
// frame, and the whole process as seen from outside (loading the libraries,
// the static set-up and ending included), with the main window's figures as
// a multiple of the bare window's. For the main window, also the time from
// main to the first frame that shows its start screen (the dash preview or
// the module's logo), which it builds once it is up, in processes of their
// own.
//
//   bench_startup [--runs N]           both, N processes each (9)
//   bench_startup --window main|bare   one start in this process
//   bench_startup --window screen      one start of the main window, timed
//                                      to its start screen
//
// It runs in a sandbox of its own (data folder, settings store), with every
// device address on a closed loopback port. Run it inside a private network
// namespace, for instance:
//
//   unshare -n env QT_QPA_PLATFORM=offscreen build/bench/bench_startup
#include "ProgramWindowBench.h"
#include "TestEnvironment.h"

#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>

#include <atomic>

namespace {

using namespace windowbench;

// Whether the main window shows its start screen: the screen's loader holds
// it, built.
bool startScreenUp(QQuickWindow *window)
{
    const QObject *loader = window->findChild<QObject *>(QStringLiteral("mainScreenLoader"));
    return loader && loader->property("status").toInt() == 1 // Loader.Ready
           && !loader->property("source").toUrl().toString().endsWith(QLatin1String("splashScreen.qml"));
}

// One start in this process: prints "RESULT <ms from main to first frame>"
// (`which` "screen": to the first frame with the start screen).
int startWindow(const QString &which, const QElapsedTimer &sinceMain)
{
    const bool bare = which == QLatin1String("bare");
    const bool toScreen = which == QLatin1String("screen");
    if (!bare)
        okiro::applyApplicationIdentity();
    QQmlApplicationEngine engine;
    QObject::connect(&engine, &QQmlApplicationEngine::objectCreated, &engine, [&](QObject *object, const QUrl &) {
        auto *window = qobject_cast<QQuickWindow *>(object);
        if (!window)
            return;
        // A frame shows the start screen when the screen was up as the
        // frame took the window's items (the user interface thread waits
        // meanwhile).
        static std::atomic<bool> screenSynced{false};
        if (toScreen) {
            QObject::connect(
                window, &QQuickWindow::beforeSynchronizing, window,
                [window] {
                    if (startScreenUp(window))
                        screenSynced = true;
                },
                Qt::DirectConnection);
        }
        QObject::connect(
            window, &QQuickWindow::frameSwapped, window,
            [&sinceMain, toScreen] {
                static bool done = false;
                if (done || (toScreen && !screenSynced))
                    return;
                done = true;
                std::printf("RESULT %.1f\n", double(sinceMain.nsecsElapsed()) / 1e6);
                std::fflush(stdout);
                QCoreApplication::exit(0);
            },
            Qt::QueuedConnection);
    });
    if (bare) {
        engine.load(QUrl(QStringLiteral("qrc:/bench/BareWindow.qml")));
    } else {
        {
            QSettings store;
            store.setValue(QStringLiteral("teach1"), 3);
            store.sync();
        }
        okiro::registerQmlTypes();
        engine.load(QUrl(okiro::kMainWindowUrl));
    }
    if (engine.rootObjects().isEmpty())
        return fail("the window did not load");
    return QCoreApplication::exec();
}

struct Figures {
    std::vector<double> inProcess, whole;
};

bool runChild(const QString &which, Figures &figures)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer whole;
    whole.start();
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--window"), which});
    if (!child.waitForFinished(60000))
        return false;
    const double wholeMs = double(whole.nsecsElapsed()) / 1e6;
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("RESULT ([0-9.]+)")).match(QString::fromLocal8Bit(child.readAllStandardOutput()));
    if (child.exitCode() != 0 || !match.hasMatch())
        return false;
    figures.inProcess.push_back(match.captured(1).toDouble());
    figures.whole.push_back(wholeMs);
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    QElapsedTimer sinceMain;
    sinceMain.start();
    BenchApplication app(argc, argv);

    QCommandLineParser parser;
    const QCommandLineOption windowOption(QStringLiteral("window"), QStringLiteral("main or bare: one start"),
                                          QStringLiteral("which"));
    const QCommandLineOption runsOption(QStringLiteral("runs"), QStringLiteral("processes of each"),
                                        QStringLiteral("n"), QStringLiteral("9"));
    parser.addOptions({windowOption, runsOption});
    parser.addHelpOption();
    parser.process(app);
    if (parser.isSet(windowOption))
        return startWindow(parser.value(windowOption), sinceMain);

    const int runs = std::max(1, parser.value(runsOption).toInt());
    Figures bare, main, screen;
    for (int i = 0; i < runs; ++i) {
        if (!runChild(QStringLiteral("bare"), bare) || !runChild(QStringLiteral("main"), main)
            || !runChild(QStringLiteral("screen"), screen))
            return fail("a start failed");
    }
    std::printf("Start to the first frame, window 1280 x 800, platform %s, median of %d processes each\n",
                qPrintable(QGuiApplication::platformName()), runs);
    std::printf("| | bare Qt Quick window | main window | main / bare |\n|---|---:|---:|---:|\n");
    std::printf("| from main, ms | %.1f | %.1f | %.2f |\n", median(bare.inProcess), median(main.inProcess),
                median(main.inProcess) / median(bare.inProcess));
    std::printf("| whole process, ms | %.1f | %.1f | %.2f |\n", median(bare.whole), median(main.whole),
                median(main.whole) / median(bare.whole));
    std::printf("| from main to the start screen, ms | | %.1f | %.2f |\n", median(screen.inProcess),
                median(screen.inProcess) / median(bare.inProcess));
    return 0;
}
