// Times the opening of every page and dialog of the program as a user opens
// it: from the main window, through its menus, with real clicks. For one
// page the bench clicks its way to the control that opens it, then measures
// from the click on that control to the first frame the window draws once
// the page exists (the pause the user sees), closes the page with Escape and
// clicks that control again. The first opening in a fresh process is the one
// where the page's documents are met for the first time; the later ones find
// them loaded.
//
//   bench_page_openings --list                   the pages it knows
//   bench_page_openings --page NAME [--runs N]   one page, in this process
//   bench_page_openings [--processes N] [--runs N] [--only A,B]
//                                                every page, each in N fresh
//                                                processes (3), and a table
//
// It runs in a sandbox of its own (data folder, settings store), with the
// default settings and every device address on a closed loopback port, so
// that nothing is dialled. Run it like the program, inside a private network
// namespace, for instance:
//
//   unshare -n env QT_QPA_PLATFORM=offscreen build/bench/bench_page_openings
#include "ProgramWindowBench.h"
#include "TestEnvironment.h"

#include <QCommandLineParser>
#include <QPointer>
#include <QProcess>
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

constexpr double FirstFrameGoalMs = 100;

// One page: the device selected when the program starts, what the model
// holds before the first click (a JavaScript statement, for a page that only
// opens for some settings), and the controls clicked one after the other,
// each a JavaScript expression that gives the item to click; the last click
// opens the page.
struct PageCase {
    const char *name;
    int device;
    const char *prepare;
    std::vector<const char *> clicks;
};

const int Dash = oKiroEnums::Device_oKiro7;
const int Pdm = oKiroEnums::Device_oZor12;

#define MENU "d.mainButton('settingsButton')"
#define ROW(idd) "d.menuRow(OkiroEnums." idd ")"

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
        {"logging settings", Dash, "", {"d.mainButton('logsButton')", "b.find(b.top(oKiro), 'settingsButton')"}},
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

// Whether `object` is a page or dialog frame of the program: its type
// derives from one of the two frame documents.
bool isFrame(const QObject *object)
{
    for (const QMetaObject *meta = object->metaObject(); meta; meta = meta->superClass()) {
        const QByteArray name(meta->className());
        if (name.startsWith("BasicDialog_QMLTYPE") || name.startsWith("BasicSimpleDialog_QMLTYPE"))
            return true;
    }
    return false;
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

QList<QQuickItem *> framesUnder(QQuickItem *root)
{
    QList<QQuickItem *> frames;
    collectFrames(root, frames);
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

void click(QQuickWindow *window, QQuickItem *item)
{
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(window, Qt::LeftButton, {}, centre.toPoint());
}

struct Opening {
    double firstFrameMs = 0;
    bool ok = false;
};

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
        for (size_t step = again ? last : 0; step <= last; ++step) {
            settleAll();
            bool failed = false;
            auto *item = evaluate(QString::fromLatin1(page.clicks[step]), &failed).value<QQuickItem *>();
            if (!item) {
                std::fprintf(stderr, "bench: %s: step %zu found nothing to click\n", page.name, step + 1);
                return result;
            }
            settle(m_window, 300);
            if (step < last) {
                click(m_window, item);
                continue;
            }
            QSet<QQuickItem *> before;
            for (QQuickItem *frame : framesUnder(m_window->contentItem()))
                before.insert(frame);
            FrameRecorder recorder(m_window);
            recorder.start();
            click(m_window, item);
            // A page made by the click itself is in the first frame drawn
            // after it; one made later (a deferred call, a loader) in the
            // first frame drawn once it is there.
            auto openedFrame = [&]() -> QQuickItem * {
                for (QQuickItem *frame : framesUnder(m_window->contentItem())) {
                    if (!before.contains(frame) && frame->isVisible())
                        return frame;
                }
                return nullptr;
            };
            m_opened = openedFrame();
            qint64 existsNs = m_opened ? 0 : -1;
            if (existsNs < 0) {
                if (!waitFor([&] { return (m_opened = openedFrame()) != nullptr; }, 10000)) {
                    std::fprintf(stderr, "bench: %s: the last click opened no page\n", page.name);
                    return result;
                }
                existsNs = recorder.sinceStartNs();
            }
            qint64 frameNs = -1;
            if (!waitFor([&] {
                    for (qint64 at : recorder.frames()) {
                        if (at >= existsNs) {
                            frameNs = at;
                            return true;
                        }
                    }
                    return false;
                })) {
                std::fprintf(stderr, "bench: %s: no frame was drawn\n", page.name);
                return result;
            }
            result.firstFrameMs = double(frameNs) / 1e6;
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

// One page in this process: prints "RESULT <first> <later>..." in ms.
int runPage(const PageCase &page, int runs, const QString &extra)
{
    QQmlApplicationEngine engine;
    QQuickWindow *window = openProgramWindow(engine, page.device);
    if (!window)
        return fail("no window");
    PageRunner runner(engine, window);
    if (!runner.ready())
        return 1;
    if (!runner.prepare(page))
        return fail("the model could not be prepared");
    if (!extra.isEmpty()) {
        bool failed = false;
        runner.evaluate(extra, &failed);
        if (failed)
            return fail("--eval failed");
    }
    std::printf("RESULT");
    for (int i = 0; i < runs; ++i) {
        const Opening opening = runner.open(page, i > 0);
        if (!opening.ok) {
            // The openings timed so far still count.
            std::printf("\n");
            return i > 0 ? 0 : 1;
        }
        std::printf(" %.1f", opening.firstFrameMs);
        std::fflush(stdout);
        runner.closeOpened();
    }
    std::printf("\n");
    return 0;
}

// Every page, each in `processes` fresh processes of this program.
int runAll(const QStringList &only, int processes, int runs)
{
    struct Row {
        QString name;
        std::vector<double> first, later;
        bool failed = false;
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
            const QRegularExpressionMatch match =
                QRegularExpression(QStringLiteral("^RESULT ([0-9. ]+)$"), QRegularExpression::MultilineOption)
                    .match(out);
            if (child.exitCode() != 0 || !match.hasMatch()) {
                row.failed = true;
                break;
            }
            const QStringList values = match.captured(1).split(QLatin1Char(' '), Qt::SkipEmptyParts);
            for (int i = 0; i < values.size(); ++i)
                (i == 0 ? row.first : row.later).push_back(values[i].toDouble());
        }
        std::fprintf(stderr, "%s: %s\n", qPrintable(row.name),
                     row.failed ? "failed" : qPrintable(QString::number(median(row.first), 'f', 1)));
        rows.push_back(row);
    }
    std::printf("Page openings, window 1280 x 800, platform %s: from the click to the first frame with the page,\n"
                "first opening in a fresh process (median of %d processes) and later openings (median), ms;\n"
                "goal %.0f ms.\n\n",
                qPrintable(QGuiApplication::platformName()), processes, FirstFrameGoalMs);
    std::printf("| page | first opening | worst first | later openings |\n|---|---:|---:|---:|\n");
    int over = 0;
    for (const Row &row : rows) {
        if (row.failed) {
            std::printf("| %s | failed | | |\n", qPrintable(row.name));
            ++over;
            continue;
        }
        const double first = median(row.first);
        const double worst = *std::max_element(row.first.begin(), row.first.end());
        if (first > FirstFrameGoalMs)
            ++over;
        std::printf("| %s | %.0f%s | %.0f | %.0f |\n", qPrintable(row.name), first,
                    first > FirstFrameGoalMs ? " (over)" : "", worst, median(row.later));
    }
    std::printf("\n%d of %zu pages over the goal or failed\n", over, rows.size());
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    okiro::test::prepareEnvironment();
    okiro::prepareQuickEnvironment();
    MyMacApplication app(argc, argv);
    okiro::test::prepareApplication();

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
    parser.addOptions({pageOption, runsOption, processesOption, onlyOption, listOption, evalOption});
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
        return runPage(*page, runs, parser.value(evalOption));
    }
    const QStringList only = parser.isSet(onlyOption)
        ? parser.value(onlyOption).split(QLatin1Char(','), Qt::SkipEmptyParts)
        : QStringList();
    return runAll(only, std::max(1, parser.value(processesOption).toInt()), runs);
}

#include "bench_page_openings.moc"
