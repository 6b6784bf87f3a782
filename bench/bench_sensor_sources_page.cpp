// Times the opening of the sensor data-source page in the program's own
// window: the main menu's settings button opens the dash settings menu, then
// each run clicks the menu's row "Настройка данных всех показателей" and
// measures, from the click, the time until the window has drawn its first
// frame with the page (the pause the user sees), the time until the page has
// built what it leaves for later (every row in the list's cache, the
// panels) and the longest pause between two frames until then, and leaves
// the page with Escape. Printed: the first run
// (the page's documents are met for the first time), then the median and
// the worst of the others, with the goal of the first frame.
//
// It runs in a sandbox of its own (data folder, settings store), with the
// default dash settings and every device address on a closed loopback port,
// so that nothing is dialled. Run it like the program, inside a private
// network namespace, for instance:
//
//   unshare -n env QT_QPA_PLATFORM=offscreen build/bench/bench_sensor_sources_page [--runs N] [--users N]
//
// --users N names the first N user sensors (as a user with many of them),
// so that more rows lie below the fold.
#include "ProgramWindowBench.h"
#include "TestEnvironment.h"

#include <QCommandLineParser>
#include <QJSValue>
#include <QQmlListReference>
#include <QQuickItem>
#include <QTest>

#include <time.h>

namespace {

using namespace windowbench;

constexpr double FirstFrameGoalMs = 100;

// The processor time of the calling thread, in ms: what the opening costs
// the user interface thread, whatever else the machine runs meanwhile.
double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// Every row the page's list keeps (on screen and in its cache) is built,
// and every loader of the page that is active has its content.
bool pageComplete(QQuickItem *page)
{
    for (QObject *object : page->findChildren<QObject *>()) {
        if (object->inherits("QQuickLoader") && object->property("active").toBool()
            && object->property("status").toInt() != 1 /* Loader.Ready */)
            return false;
    }
    auto *list = findItem(page, QStringLiteral("sensorsList"));
    if (!list)
        return false;
    const int count = list->property("count").toInt();
    const qreal wanted = list->height() + list->property("cacheBuffer").toReal();
    int built = 0;
    qreal extent = 0;
    for (QQuickItem *child : list->property("contentItem").value<QQuickItem *>()->childItems()) {
        if (child->objectName() == QLatin1String("sensorItem")) {
            ++built;
            extent = std::max(extent, child->y() + child->height());
        }
    }
    return built == count || extent >= wanted;
}

struct Run {
    double firstFrameMs = 0;
    double firstFrameCpuMs = 0;
    double completeMs = 0;
    double longestPauseMs = 0;
};

} // namespace

int main(int argc, char *argv[])
{
    BenchApplication app(argc, argv);

    QCommandLineParser parser;
    const QCommandLineOption runsOption(QStringLiteral("runs"), QStringLiteral("openings to time"),
                                        QStringLiteral("n"), QStringLiteral("9"));
    const QCommandLineOption usersOption(QStringLiteral("users"), QStringLiteral("user sensors to name"),
                                         QStringLiteral("n"), QStringLiteral("0"));
    parser.addOptions({runsOption, usersOption});
    parser.addHelpOption();
    parser.process(app);
    const int runs = std::max(2, parser.value(runsOption).toInt());

    QQmlApplicationEngine engine;
    QQuickWindow *window = openProgramWindow(engine);
    if (!window)
        return 1;

    const int users = parser.value(usersOption).toInt();
    if (users > 0) {
        auto *kernel = window->findChild<QObject *>(QStringLiteral("oKiroKernel"));
        QObject *dash = kernel ? kernel->property("currentOkiroSettings").value<QObject *>() : nullptr;
        if (!dash)
            return fail("no dash settings to name user sensors in");
        QQmlListReference custom(dash, "customSensors");
        for (int i = 0; i < std::min<int>(users, int(custom.count())); ++i)
            custom.at(i)->setProperty("customShortName", QStringLiteral("Датчик %1").arg(i + 1));
    }

    auto *settingsButton = findItem(window, QStringLiteral("settingsButton"));
    if (!settingsButton)
        return fail("no settings button");
    click(window, settingsButton);
    QQuickItem *stack = nullptr;
    if (!waitFor([&] {
            stack = settingsStack(window);
            return stack && !stack->property("busy").toBool() && currentPage(stack);
        }))
        return fail("the settings did not open");
    settle(window);
    QQuickItem *menu = currentPage(stack);

    std::vector<Run> measured;
    for (int i = 0; i < runs; ++i) {
        QQuickItem *row = menuRow(menu, oKiroEnums::Settings_SensorsInputConfig);
        if (!row)
            return fail("the menu has no row for the page");
        settle(window);
        // Frames from the click on.
        FrameRecorder recorder(window);
        const double cpuStart = threadCpuMs();
        recorder.start();
        click(window, row);
        QQuickItem *page = currentPage(stack);
        if (page == menu)
            return fail("the row opened no page");
        Run run;
        if (!waitFor([&] { return !recorder.frames().empty(); }))
            return fail("no frame was drawn");
        run.firstFrameCpuMs = threadCpuMs() - cpuStart;
        if (!waitFor([&] { return pageComplete(page); }))
            return fail("the page was not built");
        const qint64 completeNs = recorder.sinceStartNs();
        // The frame that shows it.
        if (!waitFor([&] { return recorder.frames().back() > completeNs; }))
            return fail("no frame after the list was built");
        run.firstFrameMs = double(recorder.frames().front()) / 1e6;
        run.longestPauseMs = double(recorder.longestPause(completeNs)) / 1e6;
        run.completeMs = double(completeNs) / 1e6;
        measured.push_back(run);

        settle(window);
        QTest::keyClick(window, Qt::Key_Escape);
        if (!waitFor([&] { return currentPage(stack) == menu && !stack->property("busy").toBool(); }))
            return fail("Escape did not leave the page");
    }

    std::vector<double> frames, cpu, complete, pauses;
    for (size_t i = 1; i < measured.size(); ++i) {
        frames.push_back(measured[i].firstFrameMs);
        pauses.push_back(measured[i].longestPauseMs);
        cpu.push_back(measured[i].firstFrameCpuMs);
        complete.push_back(measured[i].completeMs);
    }
    const double worst = *std::max_element(frames.begin(), frames.end());
    std::printf("sensor data-source page, %d runs, window 1280 x 800, platform %s\n", runs,
                qPrintable(QGuiApplication::platformName()));
    std::printf("  first opening:  first frame %7.1f ms (%.1f ms of processor), all built %7.1f ms\n",
                measured[0].firstFrameMs, measured[0].firstFrameCpuMs, measured[0].completeMs);
    std::printf("  later openings: first frame %7.1f ms median, %7.1f ms worst (goal %.0f ms: %.2f)\n",
                median(frames), worst, FirstFrameGoalMs, median(frames) / FirstFrameGoalMs);
    std::printf("                  processor   %7.1f ms median (user interface thread)\n", median(cpu));
    std::printf("                  all built   %7.1f ms median, longest pause until then %.1f ms median\n",
                median(complete), median(pauses));
    return 0;
}
