// Times the analysis of a lap in the program's own window on the laps page
// of a generated one-hour circuit log at 50 records per second (40 sensor
// channels, GPS, module state, the time channel; the log bench_laps_page
// opens), against a bare Qt Quick window in the same run:
//
// - opening: from the laps page's "Анализ круга" (a click) to the first
//   frame drawn with the analysis page built (its map and plots painted);
// - the cursor: from a key (Right on the focused speed plot) to the first
//   frame drawn after it, with the read-out and the map's mark moved;
// - a change of the comparison lap, of the channel, of the sector count, of
//   the map's colouring, and a zoom (+): from the change to the first frame
//   drawn after it;
// - memory: the process's resident size with the laps page open, and with
//   the analysis open above it;
// - points drawn: of each plot, per pixel column of its area.
//
// The yardstick: a bare Qt Quick window of the same size with one rectangle
// in it, from a key that moves the rectangle to the first frame after it. Printed: the first opening, the median and worst of the later
// ones, and for each figure its goal.
//
// It runs in a sandbox of its own (data folder, settings store), with the
// default dash settings and every device address on a closed loopback port,
// so that nothing is dialled. Run it like the program, inside a private
// network namespace, on a quiet machine (or pinned to quiet cores):
//
//   unshare -n bash -c 'ip link set lo up; QT_QPA_PLATFORM=offscreen build/bench/bench_lap_analysis'
//   bench_lap_analysis [--runs N] [--keys N] [--minutes M] [--rate HZ] [--size WxH]
#include "CircuitLog.h"
#include "CompressedContainer.h"
#include "ProgramWindowBench.h"
#include "TestEnvironment.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QQmlComponent>
#include <QQuickItem>

namespace {

using namespace windowbench;

constexpr double OpeningGoalMs = 100;
constexpr double CursorGoalMs = 16;
constexpr double ChangeGoalMs = 50;
constexpr double MemoryGoalMiB = 64;
constexpr double PointsPerColumnGoal = 2;

// The process's resident memory, MiB.
double residentMiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
    }
    return 0;
}

// Runs `act` and gives the ms from it to the first frame drawn since it
// began that shows `shown()` (when given) holding; -1 when none came in 5 s.
// A frame drawn while `act` runs counts: a key sent through QTest runs the
// event loop after its press and after its release, and on a loaded machine
// the frame that shows the key is drawn there, before the call returns (the
// window, quiet since, draws no other).
double toNextFrame(QQuickWindow *window, const std::function<void()> &act,
                   const std::function<bool()> &shown = {})
{
    settle(window, 150, 2000);
    FrameRecorder recorder(window);
    recorder.setProbe([&shown] { return !shown || shown(); });
    recorder.start();
    act();
    if (!waitFor([&] { return recorder.firstProbedNs() >= 0; }, 5000))
        return -1;
    return double(recorder.firstProbedNs()) / 1e6;
}

struct Figure {
    QString name;
    std::vector<double> times;
    double goal;
};

void print(const Figure &f, double bare)
{
    const double middle = median(f.times);
    const double worst = *std::max_element(f.times.begin(), f.times.end());
    std::printf("  %-34s median %7.1f ms (%5.1f x bare)  worst %7.1f ms   goal %3.0f ms%s\n", qPrintable(f.name),
                middle, bare > 0 ? middle / bare : 0, worst, f.goal, middle > f.goal ? "   over the goal" : "");
}

// The bare window's figure: a key moves its rectangle; ms to the frame.
std::vector<double> bareKeyFrames(QQmlEngine &engine, const QSize &size, int keys)
{
    QQmlComponent component(&engine);
    component.setData("import QtQuick 2.15\nimport QtQuick.Window 2.15\n"
                      "Window { color: \"#222222\"; visible: true\n"
                      "  Rectangle { id: mark; objectName: \"mark\"; width: 20; height: 20; color: \"white\";"
                      "    focus: true; Keys.onRightPressed: x = (x + 5) % 400 } }",
                      QUrl(QStringLiteral("qrc:/bench/BareKeyWindow.qml")));
    std::unique_ptr<QObject> object(component.create());
    auto *window = qobject_cast<QQuickWindow *>(object.get());
    if (!window)
        return {};
    window->resize(size);
    window->requestActivate();
    if (!waitFor([&] { return window->isExposed(); }))
        return {};
    settle(window);
    auto *mark = window->findChild<QQuickItem *>(QStringLiteral("mark"));
    mark->forceActiveFocus();
    std::vector<double> times;
    for (int i = 0; i < keys; ++i)
        times.push_back(toNextFrame(window, [window] { QTest::keyClick(window, Qt::Key_Right); }));
    return times;
}

} // namespace

int main(int argc, char *argv[])
{
    BenchApplication app(argc, argv);

    QCommandLineParser parser;
    const QCommandLineOption runsOption(QStringLiteral("runs"), QStringLiteral("openings to time"),
                                        QStringLiteral("n"), QStringLiteral("7"));
    const QCommandLineOption keysOption(QStringLiteral("keys"), QStringLiteral("cursor keys to time"),
                                        QStringLiteral("n"), QStringLiteral("40"));
    const QCommandLineOption minutesOption(QStringLiteral("minutes"), QStringLiteral("length of the log"),
                                           QStringLiteral("m"), QStringLiteral("60"));
    const QCommandLineOption rateOption(QStringLiteral("rate"), QStringLiteral("records per second"),
                                        QStringLiteral("hz"), QStringLiteral("50"));
    const QCommandLineOption sizeOption(QStringLiteral("size"), QStringLiteral("the window's size"),
                                        QStringLiteral("WxH"), QStringLiteral("1280x800"));
    parser.addOptions({runsOption, keysOption, minutesOption, rateOption, sizeOption});
    parser.addHelpOption();
    parser.process(app);
    const int runs = std::max(2, parser.value(runsOption).toInt());
    const int keys = std::max(3, parser.value(keysOption).toInt());
    const QStringList sizeText = parser.value(sizeOption).split(QLatin1Char('x'));
    if (sizeText.size() != 2)
        return fail("--size takes WxH");
    const QSize size(sizeText.at(0).toInt(), sizeText.at(1).toInt());

    circuitlog::Options options;
    options.logRate = uint8_t(parser.value(rateOption).toInt());
    options.seconds = parser.value(minutesOption).toDouble() * 60;
    const QString logPath = QDir(okiro::test::sandboxPath()).filePath(QStringLiteral("bench-analysis.olog"));
    {
        QFile file(logPath);
        if (!file.open(QIODevice::WriteOnly) || file.write(container::pack(circuitlog::logData(options))) < 0)
            return fail("the log could not be written");
    }

    QQmlApplicationEngine engine;
    QQuickWindow *window = openProgramWindow(engine);
    if (!window)
        return 1;
    window->resize(size);
    settle(window);
    const double withoutLaps = residentMiB();

    // The laps page, as the log files dialog opens it.
    QMetaObject::invokeMethod(window, "showLapsLogDialog", Q_ARG(QVariant, logPath), Q_ARG(QVariant, false));
    QPointer<QQuickItem> laps = window->findChild<QQuickItem *>(QStringLiteral("lapsLogDialog"));
    if (!laps || !waitFor([&] { return laps->property("logInfo").isValid() && !laps->property("isLoading").toBool(); }))
        return fail("the laps page never showed its laps");
    settle(window, 1000, 8000);
    const double withLaps = residentMiB();
    const int lapCount = laps->property("lapsCount").toInt();
    QQuickItem *button = findItem(laps, QStringLiteral("lapAnalysisButton"));
    if (!button || !button->isEnabled())
        return fail("no lap analysis action");

    // The lap opened: the best one's neighbour, a full lap.
    QMetaObject::invokeMethod(laps->findChild<QObject *>(QStringLiteral("listOfLaps")), "positionViewAtIndex",
                              Q_ARG(int, 0), Q_ARG(int, 1));
    laps->findChild<QObject *>(QStringLiteral("listOfLaps"))->setProperty("currentIndex", 2);

    std::vector<double> openings;
    QPointer<QQuickItem> page;
    double withAnalysis = 0;
    for (int run = 0; run < runs; ++run) {
        settle(window, 400, 3000);
        FrameRecorder recorder(window);
        recorder.setProbe([&] {
            QQuickItem *p = window->findChild<QQuickItem *>(QStringLiteral("lapAnalysisDialog"));
            return p && p->opacity() > 0 && p->isVisible();
        });
        recorder.start();
        // The action, as a click on it (the side bar brings it into view).
        const QPointF at = button->mapToScene(QPointF(button->width() / 2, button->height() / 2));
        if (at.y() < window->height() && at.y() > 0)
            click(window, button);
        else
            QMetaObject::invokeMethod(laps, "openLapAnalysis");
        if (!waitFor([&] { return recorder.firstProbedNs() >= 0; }))
            return fail("the analysis never showed");
        openings.push_back(double(recorder.firstProbedNs()) / 1e6);
        page = window->findChild<QQuickItem *>(QStringLiteral("lapAnalysisDialog"));
        if (run + 1 == runs)
            break;
        settle(window, 400, 3000);
        if (run == 0)
            withAnalysis = residentMiB();
        QMetaObject::invokeMethod(page, "destroyBasicDialog");
        if (!waitFor([&] { return page.isNull(); }))
            return fail("the analysis did not close");
    }
    settle(window, 400, 3000);
    withAnalysis = std::max(withAnalysis, residentMiB());
    // The cursor, by keys on the speed plot.
    auto *speedPlot = findItem(findItem(page, QStringLiteral("speedBox")), QStringLiteral("plot"));
    speedPlot->forceActiveFocus();
    page->setProperty("cursorDistance", 0.0);
    std::vector<double> cursor;
    for (int i = 0; i < keys; ++i) {
        const double before = page->property("cursorDistance").toDouble();
        const double ms = toNextFrame(window, [window] { QTest::keyClick(window, Qt::Key_Right); },
                                      [&] { return page->property("cursorDistance").toDouble() > before; });
        if (ms < 0)
            return fail("a cursor key moved no cursor");
        cursor.push_back(ms);
    }

    // The comparison lap, the channel, the zoom.
    auto *model = page->findChild<QObject *>(QStringLiteral("analysisModel"));
    const QVariantList choices = model->property("comparisonChoices").toList();
    const int channels = model->property("channelNames").toStringList().size();
    std::vector<double> comparisons, channelChanges, zooms, sectorChanges, colourings;
    for (int i = 0; i < 8; ++i) {
        sectorChanges.push_back(toNextFrame(window, [&] { model->setProperty("sectorCount", 2 + (i * 3 + 2) % 9); }));
        colourings.push_back(toNextFrame(window, [&] {
            model->setProperty("mapColouring", i % 2 ? QStringLiteral("speed") : QStringLiteral("delta"));
        }));
        const int choice = choices.value(2 + i % std::max(1, int(choices.size()) - 2)).toInt();
        comparisons.push_back(toNextFrame(window, [&] { page->setProperty("comparisonIndex", choice); }));
        channelChanges.push_back(toNextFrame(window, [&] { page->setProperty("channelIndex", (i * 37 + 5) % channels); }));
        zooms.push_back(toNextFrame(window, [&] {
            QTest::keyClick(window, i % 2 ? Qt::Key_Home : Qt::Key_Plus);
        }));
    }

    // Points drawn per pixel column, the whole lap shown.
    QTest::keyClick(window, Qt::Key_Home);
    settle(window, 300, 3000);
    double mostPerColumn = 0;
    QStringList perPlot;
    for (const char *box : {"speedBox", "deltaBox", "channelBox"}) {
        auto *plot = findItem(findItem(page, QString::fromLatin1(box)), QStringLiteral("plot"));
        const double columns = plot->property("plotRight").toDouble() - plot->property("plotLeft").toDouble();
        const int lines = QString::fromLatin1(box) == QLatin1String("deltaBox") ? 1 : 2;
        const double perColumn = plot->property("pointsDrawn").toDouble() / lines / std::max(1.0, columns);
        mostPerColumn = std::max(mostPerColumn, perColumn);
        perPlot << QStringLiteral("%1 %2 points on %3 columns (%4 a line a column)")
                           .arg(QString::fromLatin1(box).chopped(3))
                           .arg(plot->property("pointsDrawn").toInt())
                           .arg(int(columns))
                           .arg(perColumn, 0, 'f', 2);
    }
    const std::vector<double> bare = bareKeyFrames(engine, size, keys);
    const double bareMedian = median(bare);

    std::printf("lap analysis on a %.0f min log at %d Hz (%d laps), window %d x %d, platform %s\n",
                options.seconds / 60, int(options.logRate), lapCount, window->width(), window->height(),
                qPrintable(QGuiApplication::platformName()));
    std::printf("  bare window, key to frame:         median %7.1f ms\n", bareMedian);
    std::printf("  first opening:                     %7.1f ms   goal %3.0f ms%s\n", openings.front(), OpeningGoalMs,
                openings.front() > OpeningGoalMs ? "   over the goal" : "");
    print({QStringLiteral("later openings"), std::vector<double>(openings.begin() + 1, openings.end()), OpeningGoalMs},
          bareMedian);
    print({QStringLiteral("cursor key (Right)"), cursor, CursorGoalMs}, bareMedian);
    print({QStringLiteral("comparison lap changed"), comparisons, ChangeGoalMs}, bareMedian);
    print({QStringLiteral("channel changed"), channelChanges, ChangeGoalMs}, bareMedian);
    print({QStringLiteral("zoom (+ and Home)"), zooms, ChangeGoalMs}, bareMedian);
    print({QStringLiteral("sector count changed"), sectorChanges, ChangeGoalMs}, bareMedian);
    print({QStringLiteral("map colouring changed"), colourings, ChangeGoalMs}, bareMedian);
    const double added = withAnalysis - withLaps;
    std::printf("  memory: window %.1f MiB, laps page open %.1f MiB (its own %.1f MiB), analysis open %.1f MiB"
                " (%+.1f MiB)   goal +%.0f MiB%s\n",
                withoutLaps, withLaps, withLaps - withoutLaps, withAnalysis, added, MemoryGoalMiB,
                added > MemoryGoalMiB ? "   over the goal" : "");
    for (const QString &line : std::as_const(perPlot))
        std::printf("  points drawn: %s\n", qPrintable(line));
    std::printf("  most points a line draws per column: %.2f   goal %.0f%s\n", mostPerColumn, PointsPerColumnGoal,
                mostPerColumn > PointsPerColumnGoal + 0.05 ? "   over the goal" : "");
    return 0;
}
