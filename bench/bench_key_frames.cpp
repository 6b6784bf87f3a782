// Times how soon a key shows its effect in the program's own window: from a
// press of Tab (or Shift+Tab) to the first frame drawn with the keyboard's
// mark on the control the key moved the focus to (the pause the user sees
// between the key and the mark moving). Three places, each walked by 20 keys
// each way (--keys): the main window with nothing open, the sensor
// data-source page, and the longest list of the program (the lamps page,
// from its top down through rows that are scrolled in and made as Tab
// reaches them). Printed: the median and the worst of each, against the
// goal of 50 ms median and 100 ms worst.
//
// The window has the size the program makes on a 1280 x 800 screen, 900 x
// 562 (--size W H for another). It runs in a sandbox of its own (data folder,
// settings store), with the default dash settings and every device address
// on a closed loopback port. Run it like the program, inside a private
// network namespace, offscreen or on an X screen with OpenGL:
//
//   unshare -n bash -c 'ip link set lo up; QT_QPA_PLATFORM=offscreen build/bench/bench_key_frames'
//   unshare -n bash -c 'ip link set lo up; tests/qml/on-virtual-x build/bench/bench_key_frames'
#include "KeyboardFence.h"
#include "ProgramWindowBench.h"
#include "TestEnvironment.h"

#include <QCommandLineParser>
#include <QJSValue>
#include <QQuickItem>
#include <QTest>

#include <atomic>

namespace {

using namespace windowbench;

constexpr double MedianGoalMs = 50;
constexpr double WorstGoalMs = 100;

// Opens the dash settings menu and, with `idd` >= 0, its page `idd`; gives
// the page on top once it stands still.
QQuickItem *openSettings(QQuickWindow *window, int idd)
{
    auto *settingsButton = findItem(window, QStringLiteral("settingsButton"));
    if (!settingsButton)
        return nullptr;
    click(window, settingsButton);
    QQuickItem *stack = nullptr;
    if (!waitFor([&] {
            stack = settingsStack(window);
            return stack && !stack->property("busy").toBool() && currentPage(stack);
        }))
        return nullptr;
    settle(window);
    QQuickItem *menu = currentPage(stack);
    if (idd < 0)
        return menu;
    QQuickItem *row = menuRow(menu, idd);
    if (!row)
        return nullptr;
    settle(window);
    click(window, row);
    if (!waitFor([&] { return currentPage(stack) != menu && !stack->property("busy").toBool(); }))
        return nullptr;
    // What the page builds after its first frame.
    settle(window, 1000, 8000);
    return currentPage(stack);
}

// Closes whatever the settings show.
void closeSettings(QQuickWindow *window)
{
    for (int i = 0; i < 3 && settingsStack(window); ++i) {
        QTest::keyClick(window, Qt::Key_Escape);
        waitFor([&] { QQuickItem *stack = settingsStack(window); return !stack || !stack->property("busy").toBool(); },
                3000);
        settle(window, 300);
    }
}

// Presses `key` `count` times, each once the window has drawn what the one
// before showed; gives the time from each press to the first frame with the
// mark moved, in ms. Empty, after saying why, when a key moved no mark.
std::vector<double> keyFrames(QQuickWindow *window, KeyboardFence *fence, Qt::Key key, Qt::KeyboardModifiers mods,
                              int count)
{
    std::vector<double> times;
    for (int i = 0; i < count; ++i) {
        settle(window, 150, 2000);
        // The mark moved: the fence marked the control the key went to (in a
        // list that scrolled, it may stand where the last one stood).
        std::atomic<bool> moved{false};
        QQuickItem *before = window->activeFocusItem();
        const auto connection = QObject::connect(fence, &KeyboardFence::markChanged, [&] {
            if (window->activeFocusItem() != before)
                moved = true;
        });
        FrameRecorder recorder(window);
        recorder.setProbe([fence, &moved] { return moved && fence->marking(); });
        recorder.start();
        QTest::keyClick(window, key, mods);
        if (!waitFor([&] { return recorder.firstProbedNs() >= 0; }, 5000)) {
            QObject::disconnect(connection);
            QQuickItem *focus = window->activeFocusItem();
            std::fprintf(stderr, "bench: key %d moved no mark (focus on %s \"%s\", marking %d, rect %g,%g %gx%g)\n",
                         i + 1, focus ? focus->metaObject()->className() : "nothing",
                         focus ? qPrintable(focus->objectName()) : "", fence->marking(), fence->focusRect().x(),
                         fence->focusRect().y(), fence->focusRect().width(), fence->focusRect().height());
            return {};
        }
        QObject::disconnect(connection);
        times.push_back(double(recorder.firstProbedNs()) / 1e6);
    }
    return times;
}

struct Row {
    QString place;
    QString key;
    std::vector<double> times;
};

} // namespace

int main(int argc, char *argv[])
{
    BenchApplication app(argc, argv);

    QCommandLineParser parser;
    const QCommandLineOption keysOption(QStringLiteral("keys"), QStringLiteral("keys timed each way in each place"),
                                        QStringLiteral("n"), QStringLiteral("20"));
    const QCommandLineOption sizeOption(QStringLiteral("size"), QStringLiteral("the window's size"),
                                        QStringLiteral("WxH"), QStringLiteral("900x562"));
    parser.addOptions({keysOption, sizeOption});
    parser.addHelpOption();
    parser.process(app);
    const int keys = std::max(1, parser.value(keysOption).toInt());
    const QStringList size = parser.value(sizeOption).split(QLatin1Char('x'));
    if (size.size() != 2)
        return fail("--size takes WxH");

    QQmlApplicationEngine engine;
    QQuickWindow *window = openProgramWindow(engine);
    if (!window)
        return 1;
    window->resize(size.at(0).toInt(), size.at(1).toInt());
    settle(window);
    auto *fence = window->findChild<KeyboardFence *>();
    if (!fence)
        return fail("the window has no keyboard fence");

    std::vector<Row> rows;
    const auto walk = [&](const QString &place) {
        for (const bool forward : {true, false}) {
            std::vector<double> times = keyFrames(window, fence, forward ? Qt::Key_Tab : Qt::Key_Backtab,
                                                  forward ? Qt::NoModifier : Qt::ShiftModifier, keys);
            if (times.empty())
                return false;
            rows.push_back({place, forward ? QStringLiteral("Tab") : QStringLiteral("Shift+Tab"), times});
        }
        return true;
    };

    if (!walk(QStringLiteral("main window")))
        return 1;
    if (!openSettings(window, oKiroEnums::Settings_SensorsInputConfig))
        return fail("the sensor data-source page did not open");
    if (!walk(QStringLiteral("sensor data sources")))
        return 1;
    closeSettings(window);
    // The longest list: Tab from the page's top down through its rows, and
    // Shift+Tab back up.
    if (!openSettings(window, oKiroEnums::Settings_LampsConfig))
        return fail("the lamps page did not open");
    if (!walk(QStringLiteral("lamps list")))
        return 1;
    closeSettings(window);

    std::printf("key to frame, window %d x %d, platform %s, %d keys each (goal: %.0f ms median, %.0f ms worst)\n",
                window->width(), window->height(), qPrintable(QGuiApplication::platformName()), keys, MedianGoalMs,
                WorstGoalMs);
    int over = 0;
    for (const Row &row : rows) {
        const double middle = median(row.times);
        const double worst = *std::max_element(row.times.begin(), row.times.end());
        const bool isOver = middle > MedianGoalMs || worst > WorstGoalMs;
        over += isOver ? 1 : 0;
        std::printf("  %-22s %-10s median %6.1f ms   worst %6.1f ms%s\n", qPrintable(row.place), qPrintable(row.key),
                    middle, worst, isOver ? "   over the goal" : "");
    }
    std::printf("%d of %zu over the goal\n", over, rows.size());
    return 0;
}
