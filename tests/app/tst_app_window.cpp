#include "FakeDevice.h"
#include "TestEnvironment.h"
#include "oKiro.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

// The main window on screens of real sizes: the program's window is started
// (by the window tool, exactly as the program starts it) on a virtual X
// screen of the size wanted, against a fake device on loopback, and reports
// what it became; its picture is kept in the build folder for a look.
class TestAppWindow : public QObject
{
    Q_OBJECT

    static constexpr int kServerStartMs = 10000;
    static constexpr int kWindowRunMs = 90000;

    // A virtual X screen of its own for as long as the object lives.
    class VirtualScreen
    {
    public:
        ~VirtualScreen()
        {
            if (m_server.state() != QProcess::NotRunning) {
                m_server.terminate();
                if (!m_server.waitForFinished(5000)) {
                    m_server.kill();
                    m_server.waitForFinished();
                }
            }
        }

        // The display name (":N"), empty when no server could start. The
        // server picks a free display itself and writes its number on its
        // standard output once clients may connect.
        QString start(int width, int height)
        {
            m_server.start(QStringLiteral("Xvfb"),
                           {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                            QStringLiteral("0"), QStringLiteral("%1x%2x24").arg(width).arg(height),
                            QStringLiteral("-dpi"), QStringLiteral("96"), QStringLiteral("-nolisten"),
                            QStringLiteral("tcp")});
            if (!m_server.waitForStarted(kServerStartMs))
                return {};
            QByteArray number;
            QDeadlineTimer deadline(kServerStartMs);
            while (!number.contains('\n') && !deadline.hasExpired() && m_server.state() == QProcess::Running) {
                m_server.waitForReadyRead(100);
                number += m_server.readAllStandardOutput();
            }
            number = number.trimmed();
            return number.isEmpty() ? QString() : QStringLiteral(":") + QString::fromLatin1(number);
        }

    private:
        QProcess m_server;
    };

    // The settings images a first start of the program holds, which the fake
    // devices hold too, so that the link settles without a sync question.
    QByteArray m_dashImage;
    QByteArray m_pdmImage;

private Q_SLOTS:
    void initTestCase()
    {
        oKiro firstStart;
        m_dashImage = firstStart.dashImageBytes();
        m_pdmImage = firstStart.pdmImageBytes();
    }

    void windowOnScreen_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<bool>("phone");
        QTest::addColumn<int>("device");
        QTest::addColumn<QSize>("width");       // width, and the minimum height
        QTest::addColumn<int>("maximumHeight");
        QTest::addColumn<double>("menuWidth");
        QTest::addColumn<QRect>("mainScreen");  // the start screen's area
        QTest::addColumn<QSize>("dialogs");     // dialogsWidth, dialogsHeight

        // Desktop: 900 wide whenever the screen leaves room for it beside
        // the menu; the height between the 16:10 height right of the menu
        // and the screen's.
        QTest::newRow("desktop-1920x1080-dash") << QSize(1920, 1080) << false << 0 << QSize(900, 515) << 1080
                                                << 75.0 << QRect(75, 23, 825, 515) << QSize(900, 515);
        QTest::newRow("desktop-1920x1080-module") << QSize(1920, 1080) << false << 4 << QSize(900, 515) << 1080
                                                  << 75.0 << QRect(75, 23, 825, 515) << QSize(900, 515);
        QTest::newRow("desktop-960x600-dash") << QSize(960, 600) << false << 0 << QSize(672, 373) << 600
                                              << 75.0 << QRect(75, 23, 597, 373) << QSize(672, 373);
        // Phone flags: the whole screen; a screen wider than 2:1 gives the
        // menu 10 % of the width, a squarer one 8 %.
        QTest::newRow("phone-2340x1080-dash") << QSize(2340, 1080) << true << 0 << QSize(2340, 1080) << 1080
                                              << 234.0 << QRect(423, 0, 1728, 1080) << QSize(1728, 1080);
        QTest::newRow("phone-2340x1080-module") << QSize(2340, 1080) << true << 4 << QSize(2340, 1080) << 1080
                                                << 234.0 << QRect(423, 0, 1728, 1080) << QSize(1728, 1080);
        QTest::newRow("tablet-2048x1536-dash") << QSize(2048, 1536) << true << 0 << QSize(2048, 1536) << 1536
                                               << 163.84 << QRect(163, 179, 1884, 1177) << QSize(2048, 1177);
    }
    void windowOnScreen()
    {
        QFETCH(QSize, screen);
        QFETCH(bool, phone);
        QFETCH(int, device);
        QFETCH(QSize, width);
        QFETCH(int, maximumHeight);
        QFETCH(double, menuWidth);
        QFETCH(QRect, mainScreen);
        QFETCH(QSize, dialogs);

        VirtualScreen virtualScreen;
        const QString display = virtualScreen.start(screen.width(), screen.height());
        if (display.isEmpty())
            QSKIP("no virtual X screen (Xvfb) here");

        FakeDevice fake(device == 4 ? FakeDevice::Role::Pdm : FakeDevice::Role::Dash);
        fake.setImage(device == 4 ? m_pdmImage : m_dashImage);
        QVERIFY(fake.listen());

        QTemporaryDir work;
        const QString reportPath = work.filePath(QStringLiteral("report.json"));
        QDir().mkpath(QStringLiteral(OKIRO_WINDOW_SHOT_DIR));
        const QString picturePath =
            QStringLiteral(OKIRO_WINDOW_SHOT_DIR "/%1.png").arg(QString::fromLatin1(QTest::currentDataTag()));
        QFile::remove(picturePath);

        QProcess window;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), display);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("OKIRO_DEVICE_PORT"), QString::number(fake.port()));
        // A store of its own: every row is a first start.
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), work.filePath(QStringLiteral("config")));
        window.setProcessEnvironment(env);
        // The fake device answers from this process, in the wait below.
        QStringList arguments{QStringLiteral("--report"), reportPath, QStringLiteral("--picture"), picturePath,
                              QStringLiteral("--device"), QString::number(device),
                              QStringLiteral("--title"), QStringLiteral("Подключен ")};
        if (phone)
            arguments << QStringLiteral("--properties") << QStringLiteral("{\"isMobile\": true}");
        window.start(QStringLiteral(OKIRO_WINDOW_SHOT_PATH), arguments);
        // The device strip of the first starts has gone up again by the
        // time the picture is taken.
        const bool ended = QTest::qWaitFor([&] { return window.state() == QProcess::NotRunning; }, kWindowRunMs);
        if (!ended)
            window.kill();
        QVERIFY2(ended && window.exitCode() == 0, window.readAllStandardError().right(2000).constData());

        QFile reportFile(reportPath);
        QVERIFY(reportFile.open(QIODevice::ReadOnly));
        const QJsonObject report = QJsonDocument::fromJson(reportFile.readAll()).object();
        QCOMPARE(report.value(QStringLiteral("screenWidth")).toInt(), screen.width());
        QCOMPARE(report.value(QStringLiteral("width")).toInt(), width.width());
        QCOMPARE(report.value(QStringLiteral("minimumWidth")).toInt(), width.width());
        QCOMPARE(report.value(QStringLiteral("maximumWidth")).toInt(), width.width());
        QCOMPARE(report.value(QStringLiteral("minimumHeight")).toInt(), width.height());
        QCOMPARE(report.value(QStringLiteral("maximumHeight")).toInt(), maximumHeight);
        QCOMPARE(report.value(QStringLiteral("fullScreen")).toBool(), phone);
        QCOMPARE(report.value(QStringLiteral("isMobile")).toBool(), phone);
        QCOMPARE(report.value(QStringLiteral("menuWidth")).toDouble(), menuWidth);
        QCOMPARE(report.value(QStringLiteral("menu")).toObject().value(QStringLiteral("width")).toDouble(), menuWidth);
        QCOMPARE(report.value(QStringLiteral("dialogsWidth")).toInt(), dialogs.width());
        QCOMPARE(report.value(QStringLiteral("dialogsHeight")).toInt(), dialogs.height());
        // The window's height on the desktop is the restored one; the start
        // screen is centred in it.
        const QJsonObject area = report.value(QStringLiteral("mainScreen")).toObject();
        const QRect shown(int(area.value(QStringLiteral("x")).toDouble()), int(area.value(QStringLiteral("y")).toDouble()),
                          int(area.value(QStringLiteral("width")).toDouble()),
                          int(area.value(QStringLiteral("height")).toDouble()));
        QCOMPARE(shown, mainScreen);
        QCOMPARE(area.value(QStringLiteral("source")).toString(),
                 device == 4 ? QStringLiteral("qrc:/OKIRO/qml/zor12_logo.qml")
                             : QStringLiteral("qrc:/OKIRO/qml/DashRimuSkin.qml"));
        // The fake device answered.
        QCOMPARE(report.value(QStringLiteral("title")).toString(), QStringLiteral("Подключен "));
        QVERIFY(QFile::exists(picturePath));
    }
};

OKIRO_TEST_MAIN(TestAppWindow)

#include "tst_app_window.moc"
