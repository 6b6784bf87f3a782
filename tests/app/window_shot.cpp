// Starts the program's main window the way the program does, optionally
// created with other values for its properties (the phone flags, say), lets
// it settle, then writes what it became (its geometry, sizes and start
// screen) as JSON and a picture of it, and ends. A test tool: the window
// tests run it on a virtual screen of a chosen size.
//
//   okiro-window-shot --report FILE [--picture FILE] [--properties JSON]
//                     [--device N] [--settle MS] [--title TEXT]
//
// --device stores the selected device (0 the dash, 4 the module) before the
// window starts, as an earlier run of the program would have. --title waits
// on after the settling time, up to 30 s, until the window's title is TEXT
// (a busy machine may take longer to reach the device); the report is
// written either way.

#include "MyMacApplication.h"
#include "QmlRegistration.h"

#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>
#include <QSettings>
#include <QTimer>

namespace {

constexpr qint64 kTitleWaitMs = 30000;

QJsonObject itemGeometry(const QQuickItem *item)
{
    return {{QStringLiteral("x"), item->x()},
            {QStringLiteral("y"), item->y()},
            {QStringLiteral("width"), item->width()},
            {QStringLiteral("height"), item->height()}};
}

QJsonObject describe(QQuickWindow *window)
{
    QJsonObject report;
    report[QStringLiteral("screenWidth")] = window->screen()->size().width();
    report[QStringLiteral("screenHeight")] = window->screen()->size().height();
    report[QStringLiteral("width")] = window->width();
    report[QStringLiteral("height")] = window->height();
    report[QStringLiteral("minimumWidth")] = window->minimumWidth();
    report[QStringLiteral("maximumWidth")] = window->maximumWidth();
    report[QStringLiteral("minimumHeight")] = window->minimumHeight();
    report[QStringLiteral("maximumHeight")] = window->maximumHeight();
    report[QStringLiteral("fullScreen")] = window->visibility() == QWindow::FullScreen;
    report[QStringLiteral("title")] = window->title();
    for (const char *name : {"isMobile", "isTablet", "isNarrowScreen", "menuWidth", "dialogsWidth",
                             "dialogsHeight", "skinScale"})
        report[QLatin1String(name)] = QJsonValue::fromVariant(window->property(name));
    if (auto *loader = window->findChild<QQuickItem *>(QStringLiteral("mainScreenLoader"))) {
        QJsonObject screen = itemGeometry(loader);
        screen[QStringLiteral("source")] = loader->property("source").toUrl().toString();
        report[QStringLiteral("mainScreen")] = screen;
    }
    if (auto *menu = window->findChild<QQuickItem *>(QStringLiteral("mainMenu")))
        report[QStringLiteral("menu")] = itemGeometry(menu);
    return report;
}

} // namespace

int main(int argc, char *argv[])
{
    okiro::prepareQuickEnvironment();
    MyMacApplication app(argc, argv);
    okiro::applyApplicationIdentity();

    QCommandLineParser parser;
    const QCommandLineOption reportOption(QStringLiteral("report"), QStringLiteral("JSON report file"),
                                          QStringLiteral("file"));
    const QCommandLineOption pictureOption(QStringLiteral("picture"), QStringLiteral("PNG of the window"),
                                           QStringLiteral("file"));
    const QCommandLineOption propertiesOption(QStringLiteral("properties"),
                                              QStringLiteral("initial window properties as JSON"),
                                              QStringLiteral("json"));
    const QCommandLineOption deviceOption(QStringLiteral("device"), QStringLiteral("selected device"),
                                          QStringLiteral("id"));
    const QCommandLineOption settleOption(QStringLiteral("settle"), QStringLiteral("milliseconds to wait"),
                                          QStringLiteral("ms"), QStringLiteral("3000"));
    const QCommandLineOption titleOption(QStringLiteral("title"), QStringLiteral("title to wait for"),
                                         QStringLiteral("text"));
    parser.addOptions({reportOption, pictureOption, propertiesOption, deviceOption, settleOption, titleOption});
    parser.process(app);
    if (!parser.isSet(reportOption))
        parser.showHelp(2);

    if (parser.isSet(deviceOption)) {
        QSettings store;
        store.setValue(QStringLiteral("lastDeviceIdSelected"), parser.value(deviceOption).toInt());
        store.sync();
    }

    okiro::registerQmlTypes();
    QQmlApplicationEngine engine;
    if (parser.isSet(propertiesOption))
        engine.setInitialProperties(
            QJsonDocument::fromJson(parser.value(propertiesOption).toUtf8()).object().toVariantMap());
    engine.load(QUrl(okiro::kMainWindowUrl));
    if (engine.rootObjects().size() != 1)
        return 1;
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
    if (!window)
        return 1;

    int result = 1;
    const auto finish = [&] {
        QFile report(parser.value(reportOption));
        if (report.open(QIODevice::WriteOnly)) {
            report.write(QJsonDocument(describe(window)).toJson());
            result = 0;
        }
        if (parser.isSet(pictureOption) && !window->grabWindow().save(parser.value(pictureOption)))
            result = 1;
        app.exit(result);
    };
    QElapsedTimer sinceSettled;
    QTimer poll;
    poll.setInterval(100);
    QObject::connect(&poll, &QTimer::timeout, &app, [&] {
        if (window->title() == parser.value(titleOption) || sinceSettled.elapsed() > kTitleWaitMs) {
            poll.stop();
            finish();
        }
    });
    QTimer::singleShot(parser.value(settleOption).toInt(), &app, [&] {
        if (!parser.isSet(titleOption)) {
            finish();
            return;
        }
        sinceSettled.start();
        poll.start();
    });
    app.exec();
    return result;
}
