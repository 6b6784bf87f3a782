#pragma once

// What the benchmarks of pages in the program's own window share: waiting
// on the event loop, letting the window settle, noting the frames it draws,
// and opening the window itself in the run's sandbox with the dash selected.

#include "MyMacApplication.h"
#include "OkiroEnums.h"
#include "QmlRegistration.h"
#include "TestEnvironment.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QJSValue>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSettings>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <mutex>
#include <vector>

namespace windowbench {

constexpr int WaitLimitMs = 30000;

// Readies the run's sandbox and Qt Quick's environment, which must come
// before the application exists.
struct PreparedEnvironment
{
    PreparedEnvironment()
    {
        okiro::test::prepareEnvironment();
        okiro::prepareQuickEnvironment();
    }
};

// A bench's application, as the program makes its own, in the run's sandbox
// with its settings store.
class BenchApplication : private PreparedEnvironment, public MyMacApplication
{
public:
    BenchApplication(int &argc, char **argv) : PreparedEnvironment(), MyMacApplication(argc, argv)
    {
        okiro::test::prepareApplication();
    }
};

// Runs the event loop until `done` holds (checked after every event batch
// and at least every 5 ms) or the limit passes; returns whether it held.
inline bool waitFor(const std::function<bool()> &done, int limitMs = WaitLimitMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > limitMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// Lets the window draw until nothing has changed on it for `quietMs`, or for
// `limitMs` at most (a busy indicator keeps a window drawing).
inline void settle(QQuickWindow *window, int quietMs = 400, int limitMs = 3000)
{
    QElapsedTimer quiet;
    quiet.start();
    const auto connection = QObject::connect(window, &QQuickWindow::frameSwapped, [&] { quiet.restart(); });
    waitFor([&] { return quiet.elapsed() >= quietMs; }, limitMs);
    QObject::disconnect(connection);
}

inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

inline int fail(const char *what)
{
    std::fprintf(stderr, "bench: %s\n", what);
    return 1;
}

// Notes the frames the window draws from start() on, where they are drawn
// (the render thread of a threaded render loop), in ns since start(). A
// probe, when set, is asked as each frame's scene is taken from the items
// (before the synchronisation: on the render thread while the user interface
// thread waits for it, or on the user interface thread), and its answer is
// noted with the frame drawn from that scene.
class FrameRecorder
{
public:
    explicit FrameRecorder(QQuickWindow *window)
    {
        m_timer.start();
        m_connections << QObject::connect(
            window, &QQuickWindow::beforeSynchronizing, window,
            [this] {
                const std::lock_guard<std::mutex> lock(m_lock);
                if (m_startNs >= 0 && m_probe)
                    m_probed = m_probe();
            },
            Qt::DirectConnection);
        m_connections << QObject::connect(
            window, &QQuickWindow::frameSwapped, window,
            [this] {
                const std::lock_guard<std::mutex> lock(m_lock);
                if (m_startNs < 0)
                    return;
                const qint64 at = m_timer.nsecsElapsed() - m_startNs;
                m_frames.push_back(at);
                if (m_probed && m_firstProbedNs < 0)
                    m_firstProbedNs = at;
            },
            Qt::DirectConnection);
    }
    ~FrameRecorder()
    {
        for (const QMetaObject::Connection &connection : std::as_const(m_connections))
            QObject::disconnect(connection);
    }
    FrameRecorder(const FrameRecorder &) = delete;
    FrameRecorder &operator=(const FrameRecorder &) = delete;

    void start()
    {
        const std::lock_guard<std::mutex> lock(m_lock);
        m_startNs = m_timer.nsecsElapsed();
    }
    qint64 sinceStartNs() const
    {
        const std::lock_guard<std::mutex> lock(m_lock);
        return m_timer.nsecsElapsed() - m_startNs;
    }
    std::vector<qint64> frames() const
    {
        const std::lock_guard<std::mutex> lock(m_lock);
        return m_frames;
    }
    void setProbe(std::function<bool()> probe)
    {
        const std::lock_guard<std::mutex> lock(m_lock);
        m_probe = std::move(probe);
    }
    // The first frame drawn from a scene for which the probe held, in ns
    // since start(), or -1.
    qint64 firstProbedNs() const
    {
        const std::lock_guard<std::mutex> lock(m_lock);
        return m_firstProbedNs;
    }
    // The longest time from the start to the first frame or between two
    // frames, up to the first frame after `untilNs`.
    qint64 longestPause(qint64 untilNs) const
    {
        const std::vector<qint64> drawn = frames();
        qint64 longest = drawn.empty() ? 0 : drawn.front();
        for (size_t f = 1; f < drawn.size(); ++f) {
            longest = std::max(longest, drawn[f] - drawn[f - 1]);
            if (drawn[f] > untilNs)
                break;
        }
        return longest;
    }

private:
    QElapsedTimer m_timer;
    mutable std::mutex m_lock;
    std::vector<qint64> m_frames;
    qint64 m_startNs = -1;
    std::function<bool()> m_probe;
    bool m_probed = false;
    qint64 m_firstProbedNs = -1;
    QList<QMetaObject::Connection> m_connections;
};

inline QQuickItem *findItem(QObject *root, const QString &name)
{
    return root->findChild<QQuickItem *>(name);
}

// A click at the item's centre, as a user's.
inline void click(QQuickWindow *window, QQuickItem *item)
{
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(window, Qt::LeftButton, {}, centre.toPoint());
}

// The settings stack the window holds while the settings are open, and the
// page on top of it.
inline QQuickItem *settingsStack(QQuickWindow *window)
{
    return window->findChild<QQuickItem *>(QStringLiteral("settingsStackView"));
}

inline QQuickItem *currentPage(QQuickItem *stack)
{
    return stack ? stack->property("currentItem").value<QQuickItem *>() : nullptr;
}

// The dash settings menu's row that opens `idd` (an OkiroEnums settings
// entry), brought into view: the part of it a click opens the page with.
inline QQuickItem *menuRow(QQuickItem *menu, int idd)
{
    auto *view = findItem(menu, QStringLiteral("mainSettingListView"));
    auto *model = menu->property("settingsModel").value<QObject *>();
    if (!view || !model)
        return nullptr;
    const int count = model->property("count").toInt();
    for (int i = 0; i < count; ++i) {
        QJSValue element;
        QMetaObject::invokeMethod(model, "get", Q_RETURN_ARG(QJSValue, element), Q_ARG(int, i));
        if (element.property(QStringLiteral("idd")).toInt() != idd)
            continue;
        QMetaObject::invokeMethod(view, "positionViewAtIndex", Q_ARG(int, i), Q_ARG(int, 2 /* ListView.Contain */));
        QQuickItem *row = nullptr;
        QMetaObject::invokeMethod(view, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, row), Q_ARG(int, i));
        return row ? findItem(row, QStringLiteral("rowMouseArea")) : nullptr;
    }
    return nullptr;
}

// Selects the device (the dash unless told) for the program's next start
// (without the kernel's offline hint, which would cover the window), loads
// the main window into `engine`, shows it at 1280 x 800 and lets it settle.
// Null, after saying why, when it cannot.
inline QQuickWindow *openProgramWindow(QQmlApplicationEngine &engine, int device = oKiroEnums::Device_oKiro7)
{
    {
        QSettings store;
        store.setValue(QStringLiteral("lastDeviceIdSelected"), device);
        store.setValue(QStringLiteral("teach1"), 3);
        store.sync();
    }
    okiro::registerQmlTypes();
    engine.load(QUrl(okiro::kMainWindowUrl));
    if (engine.rootObjects().size() != 1) {
        fail("the main window did not load");
        return nullptr;
    }
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
    if (!window) {
        fail("the main window is no window");
        return nullptr;
    }
    window->resize(1280, 800);
    window->show();
    if (!waitFor([&] { return window->isExposed(); })) {
        fail("the window was never shown");
        return nullptr;
    }
    settle(window);
    return window;
}

} // namespace windowbench
