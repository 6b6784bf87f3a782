// Times the opening of every page and dialog of the program as a user opens
// it: from the main window, through its menus, with real clicks. For one
// page the bench clicks its way to the control that opens it, then measures
// from the click on that control to the first frame that shows the page
// (the pause the user sees): drawn with the page visible and, its ancestors'
// opacity applied, above opacity 0 (a frame fades in from 0, so the first
// frame with the page in it shows nothing of it). It then closes the page
// with Escape and clicks that control again. The first opening in a fresh process is the one
// where the page's documents are met for the first time; the later ones find
// them loaded. A dialog that no click opens (the kernel's messages, the sync
// dialog, a file handed to the program) is opened by the statement the
// program runs for it, and timed from that statement. Beside the first frame
// it notes the longest time the user interface thread was held in the
// second after that frame (what a page builds after it shows, it builds
// there).
//
//   bench_page_openings --list                   the pages it knows
//   bench_page_openings --page NAME [--runs N]   one page, in this process
//                       [--eval STATEMENT] [--qml-profile]
//   bench_page_openings [--processes N] [--runs N] [--only A,B]
//                                                every page, each in N fresh
//                                                processes (3), and a table
//
// It runs in a sandbox of its own (data folder, settings store), with the
// default settings and every device address on a closed loopback port, so
// that nothing is dialled; a page that needs a connected dash gets the fake
// dash of the tests (okiro-fake-device, on 127.0.0.1, a free port). Run it
// like the program, inside a private network namespace, for instance:
//
//   unshare -n env QT_QPA_PLATFORM=offscreen build/bench/bench_page_openings
#include "CircuitLog.h"
#include "CompressedContainer.h"
#include "ProgramWindowBench.h"
#include "TestEnvironment.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QPointer>
#include <QProcess>
#include <QtQml/qqmldebug.h>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlExpression>
#include <QQuickItem>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

#include <map>

namespace {

using namespace windowbench;

// The goal: the median first opening shows the page within 70 ms offscreen
// (Qt Quick's software renderer), and the worst within 100 ms on a screen
// drawn with OpenGL.
constexpr double OffscreenGoalMs = 70;
constexpr double ScreenGoalMs = 100;

// What a page needs besides the program's window.
enum Needs : unsigned {
    NeedsNothing = 0,
    // A dash on line (the fake dash, holding the program's factory settings).
    NeedsDash = 1,
    // A short log of laps in the sandbox, its path in `benchLogPath`.
    NeedsLog = 2,
    // The control that opens the page goes with it (a dialog that closes
    // itself as it opens another): each opening takes every step.
    AgainFromStart = 4,
};

// One page: the device selected when the program starts, what the model
// holds before the first click (a JavaScript statement, for a page that only
// opens for some settings), and the controls clicked one after the other,
// each a JavaScript expression that gives the item to click; the last click
// opens the page. A step that starts with "=" is a statement run instead of
// a click (the way the program opens a dialog no click opens); as the last
// step it is timed from its start.
struct PageCase {
    const char *name;
    int device;
    const char *prepare;
    std::vector<const char *> clicks;
    unsigned needs = NeedsNothing;
};

const int Dash = oKiroEnums::Device_oKiro7;
const int Pdm = oKiroEnums::Device_oZor12;

#define MENU "d.mainButton('settingsButton')"
#define ROW(idd) "d.menuRow(OkiroEnums." idd ")"
// Output message 0 of a CAN block in use, so that its data items can be
// opened.
#define CAN_OUT_MESSAGE(block) \
    "var m = " block ".canOutMessages[0]; m.isMessageEnabled = true; m.frameSize = 8"

const std::vector<PageCase> &pageCases()
{
    static const std::vector<PageCase> cases = {
        // The dash's settings menu and its pages.
        {"dash settings menu", Dash, "", {MENU}},
        {"warnings list", Dash, "", {MENU, ROW("Settings_Warnings")}},
        {"sensor warning", Dash, "",
         {MENU, ROW("Settings_Warnings"),
          "b.find(d.sensorRow('listOfSensors', OkiroEnums.WaterTemp_index), 'rowButton')"}},
        {"oil-pressure warning", Dash, "",
         {MENU, ROW("Settings_Warnings"),
          "b.find(d.sensorRow('listOfSensors', OkiroEnums.OilPressure_index), 'rowButton')"}},
        {"shift light", Dash, "",
         {MENU, ROW("Settings_Warnings"),
          "b.find(d.sensorRow('listOfSensors', OkiroEnums.EngineRpm_index), 'rowButton')"}},
        {"ECU data", Dash, "DevSettings.dash.setCurrEcu(1)", {MENU, ROW("Settings_Ecu")}},
        {"sensor data sources", Dash, "", {MENU, ROW("Settings_SensorsInputConfig")}},
        {"gear dialog", Dash,
         "DevSettings.dash.sensors[OkiroEnums.Gear_index].inputDataSource = OkiroEnums.InputSourceCalculated",
         {MENU, ROW("Settings_SensorsInputConfig"),
          "b.find(d.sensorRow('sensorsList', OkiroEnums.Gear_index), 'configBtn')"}},
        {"gear lamp inputs", Dash,
         "DevSettings.dash.sensors[OkiroEnums.Gear_index].inputDataSource = OkiroEnums.InputSourceDigital_IO",
         {MENU, ROW("Settings_SensorsInputConfig"),
          "b.find(d.sensorRow('sensorsList', OkiroEnums.Gear_index), 'configBtn')"}},
        {"lamp inputs", Dash, "", {MENU, ROW("Settings_LampsConfig")}},
        {"keypad settings (dash)", Dash, "", {MENU, ROW("Settings_Keypad")}},
        {"keypad buttons (dash)", Dash, "", {MENU, ROW("Settings_Keypad"), "b.find(d.top(), 'keypadSlaveEnableCheckbox')", "b.find(d.top(), 'buttonsSetBtn')"}},
        {"CAN input messages (dash)", Dash, "",
         {MENU, "b.find(d.top(), 'canPageButton0')"}},
        {"CAN digital inputs (dash)", Dash, "",
         {MENU, "b.find(d.top(), 'canPageButton1')"}},
        {"CAN transmitted (dash)", Dash, "", {MENU, ROW("Settings_CanBus_Transmit")}},
        {"button actions", Dash, "", {MENU, ROW("Settings_oKiroActions")}},
        {"switched outputs", Dash, "", {MENU, ROW("Settings_Outputs")}},
        {"user analog sensors", Dash, "", {MENU, ROW("Settings_UserSensors")}},
        {"user gauges", Dash, "", {MENU, ROW("Settings_UserGauges")}},
        {"WiFi (dash)", Dash, "", {MENU, ROW("Settings_Wifi")}},
        {"firmware update (dash)", Dash, "", {MENU, ROW("Settings_Updates")}},
        {"expansion module", Dash, "", {MENU, ROW("Settings_ModuleDigitalInputs")}},
        {"GPS module", Dash,
         "[OkiroEnums.GPS_Speed_index, OkiroEnums.GSensorX_index, OkiroEnums.GSensorY_index].forEach("
         "function (i) { DevSettings.dash.sensors[i].inputDataSource = OkiroEnums.InputSourceGpsModule })",
         {MENU, ROW("Settings_ModuleGPS")}},
        // The dash's dialogs of the main window.
        {"logs", Dash, "", {"d.mainButton('logsButton')"}},
        {"logging settings", Dash, "", {"d.mainButton('logsButton')", "b.find(b.top(oKiro), 'settingsButton')"},
         AgainFromStart},
        {"brightness", Dash, "", {"d.mainButton('brightButton')"}},
        {"screen mode", Dash, "", {"b.find(oKiro, 'settingsMouseArea')"}},
        {"sensor picker", Dash, "", {"b.find(oKiro, 'cellMouseArea')"}},
        {"trip meters", Dash, "", {"b.find(oKiro, 'tripsMouseArea')"}},
        // The module's settings menu and its pages.
        {"module settings menu", Pdm, "", {MENU}},
        {"module live data", Pdm, "", {MENU, ROW("PdmSettings_CurrentState")}},
        {"module live data (main menu)", Pdm, "", {"d.mainButton('currentState')"}},
        {"module inputs", Pdm, "", {MENU, ROW("PdmSettings_Inputs")}},
        {"module outputs list", Pdm, "", {MENU, ROW("PdmSettings_Outputs")}},
        {"master switch condition", Pdm, "", {MENU, ROW("PdmSettings_MasterSwitch")}},
        {"keypad settings (module)", Pdm, "", {MENU, ROW("PdmSettings_Keypad")}},
        {"keypad buttons (module)", Pdm, "", {MENU, ROW("PdmSettings_Keypad"), "b.find(d.top(), 'keypadSlaveEnableCheckbox')", "b.find(d.top(), 'buttonsSetBtn')"}},
        {"global functions and counters", Pdm, "", {MENU, ROW("PdmSettings_GlobalFunctions")}},
        {"global function", Pdm, "",
         {MENU, ROW("PdmSettings_GlobalFunctions"), "b.find(d.top(), 'addFunctionButton')",
          "b.find(d.lastRow(b.find(d.top(), 'functionsList')), 'rowArea')"}},
        {"counter editor", Pdm, "", {MENU, ROW("PdmSettings_GlobalFunctions"), "b.find(d.top(), 'addCounterButton')"}},
        {"CAN input messages (module)", Pdm, "",
         {MENU, "b.find(d.top(), 'canInputButton0')"}},
        {"CAN digital inputs (module)", Pdm, "",
         {MENU, "b.find(d.top(), 'canInputButton1')"}},
        {"CAN analog inputs (module)", Pdm, "",
         {MENU, "b.find(d.top(), 'canInputButton2')"}},
        {"CAN transmitted (module)", Pdm, "", {MENU, ROW("PdmSettings_CanOutput")}},
        {"WiFi (module)", Pdm, "", {MENU, ROW("PdmSettings_Wifi")}},
        {"firmware update (module)", Pdm, "", {MENU, ROW("PdmSettings_Update")}},
        {"settings password", Pdm, "", {MENU, ROW("PdmSettings_Password")}},
        // The pages that open only for settings in use.
        {"module output page", Pdm, "DevSettings.pdm.outputs[0].outputName = 'bench'",
         {MENU, ROW("PdmSettings_Outputs"),
          "b.find(d.row(b.find(d.top(), 'listOfOutputs'), 0), 'configureButton')"}},
        {"condition editor", Pdm, "DevSettings.pdm.outputs[0].outputName = 'bench'",
         {MENU, ROW("PdmSettings_Outputs"),
          "b.find(d.row(b.find(d.top(), 'listOfOutputs'), 0), 'configureButton')",
          "b.find(d.top(), 'addConditionButton')"}},
        {"CAN data items (dash)", Dash, CAN_OUT_MESSAGE("DevSettings.dash.extra.customCan"),
         {MENU, ROW("Settings_CanBus_Transmit"),
          "b.find(d.row(b.find(d.top(), 'listOfMessages'), 0), 'configBtn')"}},
        {"CAN data items (module)", Pdm, CAN_OUT_MESSAGE("DevSettings.pdm.customCan"),
         {MENU, ROW("PdmSettings_CanOutput"),
          "b.find(d.row(b.find(d.top(), 'listOfMessages'), 0), 'configBtn')"}},
        // The page no menu offers, pushed as its stack names it.
        {"keypad extra inputs", Pdm, "", {MENU, "=d.stack().push(d.stack().keypadTicInputsDialog)"}},
        // Dialogs of the menus' actions.
        {"reset prompt", Dash, "", {MENU, ROW("Settings_RESET")}},
        {"GPS module hints", Dash, "", {MENU, "=d.top().showGpsHint()"}},
        // Dialogs the window opens for the kernel or for a file.
        {"information dialog", Dash, "", {"=oKiroKernel.showInfoMessage('bench')"}},
        {"busy display", Dash, "", {"=oKiroKernel.showBusyWithTimeout(10000)"}},
        {"sync dialog", Dash, "", {"=oKiroKernel.showSyncDiaglog(false)"}},
        {"settings password form of the sync dialog", Pdm, "", {"=oKiroKernel.showSyncDiaglog(true)"}},
        {"incoming settings file prompt", Dash, "",
         {"=oKiro.takeIncomingFile({ url: 'file:///bench.okiro', fileName: 'bench.okiro', "
          "deviceId: OkiroEnums.Device_oKiro7, fileType: OkiroEnums.Settings_FileType })"}},
        {"settings-file prompt", Dash, "",
         {"=oKiro.openDialog('qrc:/OKIRO/qml/dialogs/MobileExportImportSettingsFileDialog.qml', "
          "{ isImport: true, fileName: 'bench.okiro', deviceId: OkiroEnums.Device_oKiro7, "
          "fileType: OkiroEnums.Settings_FileType })"}},
        {"laps of a log", Dash, "", {"=oKiro.showLapsLogDialog(benchLogPath, true)"}, NeedsLog},
        // Needs the dash on line.
        {"speed calibration", Dash,
         "DevSettings.dash.sensors[OkiroEnums.Speed_index].inputDataSource = OkiroEnums.InputSourceFrequency;"
         "DevSettings.dash.sensors[OkiroEnums.Speed_index].inputSourceIndex = 3",
         {MENU, ROW("Settings_SensorsInputConfig"),
          "b.find(d.sensorRow('sensorsList', OkiroEnums.Speed_index), 'configBtn')",
          "b.find(d.top(), 'calibrateSpeedBtn')"},
         NeedsDash},
    };
    return cases;
}

const PageCase *findCase(const QString &name)
{
    for (const PageCase &c : pageCases()) {
        if (name == QLatin1String(c.name))
            return &c;
    }
    return nullptr;
}

bool derivesFrom(const QObject *object, std::initializer_list<const char *> documents)
{
    for (const QMetaObject *meta = object->metaObject(); meta; meta = meta->superClass()) {
        const QByteArray name(meta->className());
        for (const char *document : documents) {
            if (name.startsWith(QByteArray(document) + "_QMLTYPE"))
                return true;
        }
    }
    return false;
}

// Whether `object` is a page or dialog frame of the program: its type
// derives from one of the two frame documents. Asked of every item of the
// window as each frame is drawn until the page is found, so the answer is
// kept per type.
bool isFrame(const QObject *object)
{
    static std::mutex lock;
    static QHash<const QMetaObject *, bool> known;
    const std::lock_guard<std::mutex> guard(lock);
    const QMetaObject *type = object->metaObject();
    auto it = known.constFind(type);
    if (it == known.constEnd())
        it = known.insert(type, derivesFrom(object, {"BasicDialog", "BasicSimpleDialog"}));
    return *it;
}

// Whether `item` is drawn so that it shows: visible, with an opacity above
// 0 once its ancestors' are applied (a frame fades in from 0), and some of
// it inside the window (a page the settings stack pushes slides in from the
// window's right edge, where its first frame draws it; a frame that grows
// in starts at scale 0).
bool drawnVisibly(const QQuickItem *item)
{
    if (!item->isVisible() || !item->window())
        return false;
    qreal opacity = 1;
    for (const QQuickItem *at = item; at; at = at->parentItem())
        opacity *= at->opacity();
    const QRectF inScene = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    const QRectF window(0, 0, item->window()->width(), item->window()->height());
    return opacity > 0 && inScene.intersects(window);
}

// The frames in the window's item tree under `root`, in drawing order.
void collectFrames(QQuickItem *root, QList<QQuickItem *> &frames)
{
    for (QQuickItem *child : root->childItems()) {
        if (isFrame(child))
            frames << child;
        collectFrames(child, frames);
    }
}

// The frames under `root` and, after them, the pop-up dialogs of the
// program (message, hints) made on the window, each by its background, which
// shows while the pop-up is open.
QList<QQuickItem *> framesUnder(QQuickItem *root)
{
    QList<QQuickItem *> frames;
    collectFrames(root, frames);
    if (QQuickWindow *window = root->window()) {
        for (QObject *object : window->children()) {
            if (derivesFrom(object, {"MessageDialog", "HintDialog"})) {
                if (auto *background = object->property("background").value<QQuickItem *>())
                    frames << background;
            }
        }
    }
    return frames;
}

// What the driver document and the click expressions ask of the native side.
class BenchHelper : public QObject
{
    Q_OBJECT
public:
    // The first visible item named `name` under `root` (breadth first), or
    // null.
    Q_INVOKABLE QQuickItem *find(QObject *root, const QString &name) const
    {
        if (!root)
            return nullptr;
        QList<QObject *> level{root};
        QSet<QObject *> seen{root};
        while (!level.isEmpty()) {
            QList<QObject *> next;
            for (QObject *object : std::as_const(level)) {
                auto *item = qobject_cast<QQuickItem *>(object);
                if (object != root && item && object->objectName() == name && item->isVisible())
                    return item;
                // The QObject children and the visual ones (a repeater's
                // rows, a page on a stack) are not always the same.
                for (QObject *child : object->children()) {
                    if (!seen.contains(child)) {
                        seen.insert(child);
                        next << child;
                    }
                }
                if (item) {
                    for (QQuickItem *child : item->childItems()) {
                        if (!seen.contains(child)) {
                            seen.insert(child);
                            next << child;
                        }
                    }
                }
            }
            level = next;
        }
        return nullptr;
    }

    // The frame opened last under the window (a dialog over a page is made
    // after it), or null.
    Q_INVOKABLE QQuickItem *top(QObject *window) const
    {
        auto *quickWindow = qobject_cast<QQuickWindow *>(window);
        if (!quickWindow)
            return nullptr;
        const QList<QQuickItem *> frames = framesUnder(quickWindow->contentItem());
        for (auto it = frames.crbegin(); it != frames.crend(); ++it) {
            if ((*it)->isVisible())
                return *it;
        }
        return nullptr;
    }
};

struct Opening {
    double firstFrameMs = 0;
    // The longest the user interface thread was held within the second
    // after the first frame.
    double stallAfterMs = 0;
    bool ok = false;
};

// How long the user interface thread is held: a timer that fires every
// millisecond while the event loop runs notes the gaps between its turns.
class StallWatch
{
public:
    StallWatch()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(1);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { m_turns.push_back(m_clock.nsecsElapsed()); });
        m_clock.start();
        m_timer.start();
    }
    qint64 nowNs() const { return m_clock.nsecsElapsed(); }
    // The longest gap between two turns from `fromNs` on.
    qint64 longestFrom(qint64 fromNs) const
    {
        qint64 longest = 0;
        for (size_t i = 1; i < m_turns.size(); ++i) {
            if (m_turns[i] > fromNs)
                longest = std::max(longest, m_turns[i] - std::max(m_turns[i - 1], fromNs));
        }
        return longest;
    }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    std::vector<qint64> m_turns;
};

constexpr int StallWindowMs = 1000;

class PageRunner
{
public:
    PageRunner(QQmlApplicationEngine &engine, QQuickWindow *window)
        : m_engine(engine), m_window(window)
    {
        engine.rootContext()->setContextProperty(QStringLiteral("bench"), &m_helper);
        QQmlComponent driver(&engine, QUrl(QStringLiteral("qrc:/bench/PageBenchDriver.qml")));
        m_driver = driver.create(qmlContext(window));
        if (!m_driver)
            std::fprintf(stderr, "bench: %s\n", qPrintable(driver.errorString()));
    }

    bool ready() const { return m_driver != nullptr; }

    QVariant evaluate(const QString &expression, bool *failed)
    {
        QVariant value;
        QString error;
        QMetaObject::invokeMethod(m_driver, "evaluate", Q_RETURN_ARG(QVariant, value), Q_ARG(QVariant, expression));
        const QVariantMap answer = value.toMap();
        if (answer.contains(QStringLiteral("error"))) {
            std::fprintf(stderr, "bench: %s: %s\n", qPrintable(expression),
                         qPrintable(answer.value(QStringLiteral("error")).toString()));
            *failed = true;
        }
        return answer.value(QStringLiteral("value"));
    }

    // The stack, when one exists, is no longer moving pages.
    bool stackIdle()
    {
        bool failed = false;
        auto *stack = evaluate(QStringLiteral("d.stack()"), &failed).value<QQuickItem *>();
        return !stack || !stack->property("busy").toBool();
    }

    void settleAll()
    {
        waitFor([&] { return stackIdle(); }, 5000);
        settle(m_window, 300);
    }

    // Clicks its way to the page (or, `again`, only the last click, from
    // where the page was closed) and times the last click.
    Opening open(const PageCase &page, bool again)
    {
        Opening result;
        const size_t last = page.clicks.size() - 1;
        const bool fromStart = !again || (page.needs & AgainFromStart);
        for (size_t step = fromStart ? 0 : last; step <= last; ++step) {
            settleAll();
            bool failed = false;
            const QString code = QString::fromLatin1(page.clicks[step]);
            const bool statement = code.startsWith(QLatin1Char('='));
            QQuickItem *item = nullptr;
            if (!statement) {
                item = evaluate(code, &failed).value<QQuickItem *>();
                if (!item) {
                    std::fprintf(stderr, "bench: %s: step %zu found nothing to click\n", page.name, step + 1);
                    return result;
                }
                settle(m_window, 300);
            }
            // A click or the statement.
            auto act = [&] {
                if (statement)
                    evaluate(code.mid(1), &failed);
                else
                    click(m_window, item);
            };
            if (step < last) {
                act();
                if (failed)
                    return result;
                continue;
            }
            QSet<QQuickItem *> before;
            for (QQuickItem *frame : framesUnder(m_window->contentItem()))
                before.insert(frame);
            StallWatch stalls;
            FrameRecorder recorder(m_window);
            // The clock stops at the first frame that shows the page: drawn
            // from a scene in which the page (a frame that was not there
            // before the click) is visible, above opacity 0 and inside the
            // window. The frame fades in from 0, a pushed page slides in
            // from the right edge, and a page that builds more after its
            // first frame shows only in the frame after that work.
            QPointer<QQuickItem> opened;
            bool shown = false;
            recorder.setProbe([&] {
                if (shown)
                    return true;
                if (!opened) {
                    for (QQuickItem *frame : framesUnder(m_window->contentItem())) {
                        if (!before.contains(frame) && frame->isVisible()) {
                            opened = frame;
                            break;
                        }
                    }
                }
                shown = opened && drawnVisibly(opened);
                return shown;
            });
            recorder.start();
            const qint64 actedNs = stalls.nowNs();
            act();
            if (failed)
                return result;
            if (!waitFor([&] { return recorder.firstProbedNs() >= 0; }, 10000)) {
                std::fprintf(stderr, "bench: %s: %s\n", page.name,
                             recorder.frames().empty() ? "no frame was drawn" : "no frame showed a page");
                return result;
            }
            const qint64 frameNs = recorder.firstProbedNs();
            m_opened = opened.data();
            result.firstFrameMs = double(frameNs) / 1e6;
            const qint64 firstFrameAtNs = actedNs + frameNs;
            waitFor([&] { return stalls.nowNs() - firstFrameAtNs > qint64(StallWindowMs) * 1000000; });
            result.stallAfterMs = double(stalls.longestFrom(firstFrameAtNs)) / 1e6;
            result.ok = true;
        }
        return result;
    }

    // Escape until the page opened last is gone; one that stays is taken
    // away as its menu would (popped from the stack, or destroyed).
    void closeOpened()
    {
        for (int i = 0; i < 4 && m_opened && m_opened->isVisible(); ++i) {
            settleAll();
            if (m_opened && m_opened->isVisible())
                QTest::keyClick(m_window, Qt::Key_Escape);
            waitFor([&] { return !m_opened || !m_opened->isVisible(); }, 1000);
        }
        if (m_opened) {
            bool failed = false;
            auto *stack = evaluate(QStringLiteral("d.stack()"), &failed).value<QQuickItem *>();
            if (stack && stack->property("currentItem").value<QQuickItem *>() == m_opened)
                evaluate(QStringLiteral("d.stack().pop()"), &failed);
            else if (m_opened)
                m_opened->deleteLater();
        }
        settleAll();
    }

    bool prepare(const PageCase &page)
    {
        if (!*page.prepare)
            return true;
        bool failed = false;
        evaluate(QString::fromLatin1(page.prepare), &failed);
        return !failed;
    }

private:
    QQmlApplicationEngine &m_engine;
    QQuickWindow *m_window;
    BenchHelper m_helper;
    QObject *m_driver = nullptr;
    QPointer<QQuickItem> m_opened;
};

// What a page needs, made before the window loads: the fake dash (its
// process, killed when this ends) and the log.
class PageNeeds
{
public:
    ~PageNeeds()
    {
        if (m_dash.state() != QProcess::NotRunning) {
            m_dash.kill();
            m_dash.waitForFinished(5000);
        }
    }

    bool make(const PageCase &page, QQmlApplicationEngine &engine)
    {
        if (page.needs & NeedsLog) {
            circuitlog::Options options;
            options.seconds = 5 * 60;
            const QString path = QDir(okiro::test::sandboxPath()).filePath(QStringLiteral("bench-laps.olog"));
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly) || file.write(container::pack(circuitlog::logData(options))) < 0)
                return fail("the log could not be written") == 0;
            engine.rootContext()->setContextProperty(QStringLiteral("benchLogPath"), path);
        }
        if (page.needs & NeedsDash) {
            // The port it listens on comes on its first line.
            m_dash.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            m_dash.start(QStringLiteral(OKIRO_FAKE_DEVICE), {QStringLiteral("0")});
            if (!m_dash.waitForStarted(5000) || !waitFor([&] { return m_dash.canReadLine(); }, 10000))
                return fail("the fake dash did not start") == 0;
            const QRegularExpressionMatch port =
                QRegularExpression(QStringLiteral(":([0-9]+)\\s*$")).match(QString::fromLocal8Bit(m_dash.readLine()));
            if (!port.hasMatch())
                return fail("the fake dash named no port") == 0;
            qputenv("OKIRO_DEVICE_HOST", "127.0.0.1");
            qputenv("OKIRO_DEVICE_PORT", port.captured(1).toLatin1());
        }
        return true;
    }

private:
    QProcess m_dash;
};

// One page in this process: prints "RESULT <first> <later>..." and
// "STALLS <first> <later>..." in ms, and "AGAIN FAILED" when an opening after
// the first failed.
int runPage(const PageCase &page, int runs, const QString &extra)
{
    QQmlApplicationEngine engine;
    PageNeeds needs;
    if (!needs.make(page, engine))
        return 1;
    QQuickWindow *window = openProgramWindow(engine, page.device);
    if (!window)
        return fail("no window");
    PageRunner runner(engine, window);
    if (!runner.ready())
        return 1;
    if ((page.needs & NeedsDash) && !waitFor([&] {
            bool failed = false;
            return runner.evaluate(QStringLiteral("oKiroKernel.oKiroStatus === 1 && !oKiro.isSyncDialogOn"), &failed)
                .toBool();
        }, 20000))
        return fail("the dash did not come on line in step with the program");
    if (!runner.prepare(page))
        return fail("the model could not be prepared");
    if (!extra.isEmpty()) {
        bool failed = false;
        runner.evaluate(extra, &failed);
        if (failed)
            return fail("--eval failed");
    }
    QString times = QStringLiteral("RESULT");
    QString stalls = QStringLiteral("STALLS");
    bool againFailed = false;
    for (int i = 0; i < runs; ++i) {
        const Opening opening = runner.open(page, i > 0);
        if (!opening.ok) {
            if (i == 0)
                return 1;
            againFailed = true;
            break;
        }
        times += QStringLiteral(" %1").arg(opening.firstFrameMs, 0, 'f', 1);
        stalls += QStringLiteral(" %1").arg(opening.stallAfterMs, 0, 'f', 1);
        runner.closeOpened();
    }
    std::printf("%s\n%s\n%s", qPrintable(times), qPrintable(stalls), againFailed ? "AGAIN FAILED\n" : "");
    return 0;
}

// Every page, each in `processes` fresh processes of this program.
int runAll(const QStringList &only, int processes, int runs)
{
    struct Row {
        QString name;
        std::vector<double> first, later, firstStall, laterStall;
        bool failed = false;
        bool againFailed = false;
    };
    auto valuesOf = [](const QString &out, const QString &label) {
        const QRegularExpressionMatch match =
            QRegularExpression(QStringLiteral("^%1 ([0-9. ]+)$").arg(label), QRegularExpression::MultilineOption)
                .match(out);
        return match.hasMatch() ? match.captured(1).split(QLatin1Char(' '), Qt::SkipEmptyParts) : QStringList();
    };
    std::vector<Row> rows;
    for (const PageCase &page : pageCases()) {
        if (!only.isEmpty() && !only.contains(QLatin1String(page.name)))
            continue;
        Row row;
        row.name = QString::fromLatin1(page.name);
        for (int p = 0; p < processes && !row.failed; ++p) {
            QProcess child;
            child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            child.start(QCoreApplication::applicationFilePath(),
                        {QStringLiteral("--page"), row.name, QStringLiteral("--runs"), QString::number(runs)});
            child.waitForFinished(120000);
            const QString out = QString::fromLocal8Bit(child.readAllStandardOutput());
            const QStringList times = valuesOf(out, QStringLiteral("RESULT"));
            const QStringList stalls = valuesOf(out, QStringLiteral("STALLS"));
            if (child.exitCode() != 0 || times.isEmpty() || stalls.size() != times.size()) {
                row.failed = true;
                break;
            }
            row.againFailed |= out.contains(QLatin1String("AGAIN FAILED"));
            for (int i = 0; i < times.size(); ++i) {
                (i == 0 ? row.first : row.later).push_back(times[i].toDouble());
                (i == 0 ? row.firstStall : row.laterStall).push_back(stalls[i].toDouble());
            }
        }
        std::fprintf(stderr, "%s: %s\n", qPrintable(row.name),
                     row.failed ? "failed" : qPrintable(QString::number(median(row.first), 'f', 1)));
        rows.push_back(row);
    }
    const bool offscreen = QGuiApplication::platformName() == QLatin1String("offscreen");
    std::printf("Page openings, window 1280 x 800, platform %s: from the click to the first frame that shows\n"
                "the page (visible, above opacity 0, inside the window), first opening in a fresh process\n"
                "(median and worst of %d processes) and later openings (median), ms; goal: the %s first\n"
                "opening within %.0f ms. Stall: the longest the user interface thread was held in the second\n"
                "after that frame (median, and the worst after a first opening).\n\n",
                qPrintable(QGuiApplication::platformName()), processes, offscreen ? "median" : "worst",
                offscreen ? OffscreenGoalMs : ScreenGoalMs);
    std::printf("| page | first opening | worst first | later openings | stall after first | worst stall after first "
                "| stall after later |\n"
                "|---|---:|---:|---:|---:|---:|---:|\n");
    int over = 0;
    for (const Row &row : rows) {
        if (row.failed) {
            std::printf("| %s | failed | | | | | |\n", qPrintable(row.name));
            ++over;
            continue;
        }
        const double first = median(row.first);
        const double worst = *std::max_element(row.first.begin(), row.first.end());
        const bool isOver = offscreen ? first > OffscreenGoalMs : worst > ScreenGoalMs;
        if (isOver || row.againFailed)
            ++over;
        const QString later = row.againFailed ? QStringLiteral("failed")
            : row.later.empty()                ? QString()
                                               : QString::number(median(row.later), 'f', 0);
        const QString laterStall = row.laterStall.empty() ? QString() : QString::number(median(row.laterStall), 'f', 0);
        std::printf("| %s | %.0f%s | %.0f%s | %s | %.0f | %.0f | %s |\n", qPrintable(row.name), first,
                    offscreen && isOver ? " (over)" : "", worst, !offscreen && isOver ? " (over)" : "",
                    qPrintable(later), median(row.firstStall),
                    *std::max_element(row.firstStall.begin(), row.firstStall.end()), qPrintable(laterStall));
    }
    std::printf("\n%d of %zu pages over the goal or failed\n", over, rows.size());
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    BenchApplication app(argc, argv);

    QCommandLineParser parser;
    const QCommandLineOption pageOption(QStringLiteral("page"), QStringLiteral("the one page to open"),
                                        QStringLiteral("name"));
    const QCommandLineOption runsOption(QStringLiteral("runs"), QStringLiteral("openings per process"),
                                        QStringLiteral("n"), QStringLiteral("4"));
    const QCommandLineOption processesOption(QStringLiteral("processes"),
                                             QStringLiteral("fresh processes per page"), QStringLiteral("n"),
                                             QStringLiteral("3"));
    const QCommandLineOption onlyOption(QStringLiteral("only"), QStringLiteral("pages to time, by name, comma-separated"),
                                        QStringLiteral("names"));
    const QCommandLineOption listOption(QStringLiteral("list"), QStringLiteral("lists the pages"));
    const QCommandLineOption evalOption(QStringLiteral("eval"),
                                        QStringLiteral("with --page: a statement run in the window before the "
                                                       "first click (to find where the time goes)"),
                                        QStringLiteral("statement"));
    const QCommandLineOption profileOption(QStringLiteral("qml-profile"),
                                           QStringLiteral("with --page: lets the QML profiler attach (qmlprofiler "
                                                          "-o trace.qtd bench_page_openings --qml-profile --page NAME)"));
    parser.addOptions({pageOption, runsOption, processesOption, onlyOption, listOption, evalOption, profileOption});
    parser.addHelpOption();
    parser.process(app);
    const int runs = std::max(2, parser.value(runsOption).toInt());

    if (parser.isSet(listOption)) {
        for (const PageCase &page : pageCases())
            std::printf("%s\n", page.name);
        return 0;
    }
    if (parser.isSet(pageOption)) {
        const PageCase *page = findCase(parser.value(pageOption));
        if (!page)
            return fail("no such page (see --list)");
        if (parser.isSet(profileOption))
            QQmlDebuggingEnabler::enableDebugging(true);
        return runPage(*page, runs, parser.value(evalOption));
    }
    const QStringList only = parser.isSet(onlyOption)
        ? parser.value(onlyOption).split(QLatin1Char(','), Qt::SkipEmptyParts)
        : QStringList();
    return runAll(only, std::max(1, parser.value(processesOption).toInt()), runs);
}

#include "bench_page_openings.moc"
