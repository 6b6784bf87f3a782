// Times the opening of the laps page in the program's own window on a
// generated one-hour circuit log at 50 records per second (40 sensor
// channels, GPS driving laps of a 2 km circuit with a pit stop, module
// state, the time channel), as the log files dialog opens it: each run calls
// the window's showLapsLogDialog and measures, from the call, the first
// frame (the page with its loading view), the end of the lap search (the
// lap list filled and the loading view gone), the frame that shows the list,
// and the longest pause between two frames until then (the search holds the
// user interface thread); then the page is closed. Printed: the first run,
// then the median and the worst of the others, with the lap search alone
// (the kernel's findLapsInLog, called directly) for comparison.
//
// It runs in a sandbox of its own (data folder, settings store), with the
// default dash settings and every device address on a closed loopback port,
// so that nothing is dialled. Run it like the program, inside a private
// network namespace, for instance:
//
//   unshare -n env QT_QPA_PLATFORM=offscreen build/bench/bench_laps_page [--runs N] [--minutes M] [--rate HZ]
#include "CircuitLog.h"
#include "CompressedContainer.h"
#include "ProgramWindowBench.h"
#include "TestEnvironment.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QQuickItem>

namespace {

using namespace windowbench;

// The page's search has run and its loading view has gone.
bool analysed(QQuickItem *page)
{
    return page->property("logInfo").isValid() && !page->property("isLoading").toBool();
}

struct Run {
    double firstFrameMs = 0;
    double searchedMs = 0;
    double shownMs = 0;
    double longestPauseMs = 0;
};

} // namespace

int main(int argc, char *argv[])
{
    BenchApplication app(argc, argv);

    QCommandLineParser parser;
    const QCommandLineOption runsOption(QStringLiteral("runs"), QStringLiteral("openings to time"),
                                        QStringLiteral("n"), QStringLiteral("7"));
    const QCommandLineOption minutesOption(QStringLiteral("minutes"), QStringLiteral("length of the log"),
                                           QStringLiteral("m"), QStringLiteral("60"));
    const QCommandLineOption rateOption(QStringLiteral("rate"), QStringLiteral("records per second"),
                                        QStringLiteral("hz"), QStringLiteral("50"));
    parser.addOptions({runsOption, minutesOption, rateOption});
    parser.addHelpOption();
    parser.process(app);
    const int runs = std::max(2, parser.value(runsOption).toInt());

    circuitlog::Options options;
    options.logRate = uint8_t(parser.value(rateOption).toInt());
    options.seconds = parser.value(minutesOption).toDouble() * 60;
    const QString logPath = QDir(okiro::test::sandboxPath()).filePath(QStringLiteral("bench-laps.olog"));
    {
        QFile file(logPath);
        if (!file.open(QIODevice::WriteOnly) || file.write(container::pack(circuitlog::logData(options))) < 0)
            return fail("the log could not be written");
    }

    QQmlApplicationEngine engine;
    QQuickWindow *window = openProgramWindow(engine);
    if (!window)
        return 1;

    // The lap search alone, as the page calls it.
    auto *kernel = window->findChild<QObject *>(QStringLiteral("oKiroKernel"));
    if (!kernel)
        return fail("no kernel");
    std::vector<double> searches;
    int laps = 0;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        QVariantMap result;
        QMetaObject::invokeMethod(kernel, "findLapsInLog", Q_RETURN_ARG(QVariantMap, result), Q_ARG(QString, logPath));
        searches.push_back(double(timer.nsecsElapsed()) / 1e6);
        laps = result.value(QStringLiteral("lapsCount")).toInt();
    }
    if (laps == 0)
        return fail("the log has no laps");

    std::vector<Run> measured;
    for (int i = 0; i < runs; ++i) {
        settle(window);
        FrameRecorder recorder(window);
        recorder.start();
        QMetaObject::invokeMethod(window, "showLapsLogDialog", Q_ARG(QVariant, logPath), Q_ARG(QVariant, false));
        QPointer<QQuickItem> page = window->findChild<QQuickItem *>(QStringLiteral("lapsLogDialog"));
        if (!page)
            return fail("the window opened no laps page");
        Run run;
        if (!waitFor([&] { return !recorder.frames().empty(); }))
            return fail("no frame was drawn");
        if (!waitFor([&] { return analysed(page); }))
            return fail("the page never showed its laps");
        const qint64 searchedNs = recorder.sinceStartNs();
        if (page->findChild<QObject *>(QStringLiteral("workingModel"))->property("count").toInt() != laps)
            return fail("the page shows another number of laps");
        // The frame that shows the list.
        if (!waitFor([&] { return recorder.frames().back() > searchedNs; }))
            return fail("no frame after the search");
        const std::vector<qint64> drawn = recorder.frames();
        run.firstFrameMs = double(drawn.front()) / 1e6;
        run.searchedMs = double(searchedNs) / 1e6;
        run.shownMs = double(*std::find_if(drawn.begin(), drawn.end(), [&](qint64 f) { return f > searchedNs; })) / 1e6;
        run.longestPauseMs = double(recorder.longestPause(searchedNs)) / 1e6;
        measured.push_back(run);

        QMetaObject::invokeMethod(page, "destroyBasicDialog");
        if (!waitFor([&] { return page.isNull(); }))
            return fail("the page did not close");
    }

    std::vector<double> first, searched, shown, pauses;
    for (size_t i = 1; i < measured.size(); ++i) {
        first.push_back(measured[i].firstFrameMs);
        searched.push_back(measured[i].searchedMs);
        shown.push_back(measured[i].shownMs);
        pauses.push_back(measured[i].longestPauseMs);
    }
    std::printf("laps page on a %.0f min log at %d Hz (%d laps), %d runs, window 1280 x 800, platform %s\n",
                options.seconds / 60, int(options.logRate), laps, runs, qPrintable(QGuiApplication::platformName()));
    std::printf("  lap search alone:   %7.1f ms median\n", median(searches));
    std::printf("  first opening:      loading view %7.1f ms, list shown %7.1f ms\n", measured[0].firstFrameMs,
                measured[0].shownMs);
    std::printf("  later openings:     loading view %7.1f ms median, %7.1f ms worst\n", median(first),
                *std::max_element(first.begin(), first.end()));
    std::printf("                      search done  %7.1f ms median; list shown %7.1f ms median, %7.1f ms worst\n",
                median(searched), median(shown), *std::max_element(shown.begin(), shown.end()));
    std::printf("                      longest pause between frames %7.1f ms median\n", median(pauses));
    return 0;
}
