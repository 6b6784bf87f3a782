#include "FakeDevice.h"
#include "MyMacApplication.h"
#include "QmlRegistration.h"
#include "RunGuard.h"
#include "TestEnvironment.h"
#include "oKiro.h"

#include <QFileOpenEvent>
#include <QLocale>
#include <QMetaType>
#include <QProcess>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUuid>

// The application shell: the application object's file-open forwarding, the
// identity and locale set-up, the list types of the registration, and the
// program itself started as a second instance.
class TestAppShell : public QObject
{
    Q_OBJECT

    // A later start that waits out a silent running instance and shows its
    // notice ends within this time.
    static constexpr int kProgramExitMs = 40000;
    static constexpr int kLinkUpMs = 15000;
    static constexpr int kPollMs = 20;

    struct ProgramRun
    {
        int exitCode = -1; // -1 when it did not end in time
        QStringList taken; // what this process, as the running instance, took meanwhile
        QString errorOutput;
    };

    // Runs the program as a later start while this process holds `primary`:
    // when `answer` is set, this process takes what arrives, as the running
    // program does.
    static ProgramRun runProgram(const QStringList &arguments, RunGuard &primary, bool answer = true)
    {
        ProgramRun run;
        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        program.setProcessEnvironment(env);
        program.start(QStringLiteral(OKIRO_PROGRAM_PATH), arguments);
        const bool ended = QTest::qWaitFor(
            [&] {
                if (answer) {
                    const QString path = primary.takeIncomingPath();
                    if (!path.isEmpty())
                        run.taken << path;
                }
                return program.state() == QProcess::NotRunning;
            },
            kProgramExitMs);
        if (!ended) {
            program.kill();
            program.waitForFinished();
        } else if (program.exitStatus() == QProcess::NormalExit) {
            run.exitCode = program.exitCode();
        }
        run.errorOutput = QString::fromUtf8(program.readAllStandardError());
        return run;
    }

private Q_SLOTS:
    void cleanup()
    {
        okiro::connectIncomingFiles(nullptr);
        qputenv("OKIRO_DEVICE_PORT", "1");
    }

    // The whole chain a user sees first: registration, main window, kernel,
    // link, the window's title and the dash's start screen, against a dash on
    // loopback.
    void mainWindowShowsLinkToDash()
    {
        FakeDevice dash(FakeDevice::Role::Dash);
        QVERIFY(dash.listen());
        qputenv("OKIRO_DEVICE_PORT", QByteArray::number(dash.port()));

        okiro::registerQmlTypes();
        QQmlApplicationEngine engine;
        engine.load(QUrl(okiro::kMainWindowUrl));
        QCOMPARE(engine.rootObjects().size(), 1);
        auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
        QVERIFY(window);
        QCOMPARE(window->objectName(), QStringLiteral("oKiro"));
        QCOMPARE(window->title(), QStringLiteral("Оффлайн "));
        QObject *screen = window->findChild<QObject *>(QStringLiteral("mainScreenLoader"));
        QVERIFY(screen);
        QCOMPARE(screen->property("source").toUrl(), QUrl(QStringLiteral("qrc:/OKIRO/qml/DashRimuSkin.qml")));
        QVERIFY(window->findChild<QObject *>(QStringLiteral("dashRimuSkinStack")));

        QTRY_COMPARE_WITH_TIMEOUT(window->title(), QStringLiteral("Подключен "), kLinkUpMs);
        QVERIFY(dash.hasClient());
        auto *kernel = window->findChild<oKiro *>(QStringLiteral("oKiroKernel"));
        QVERIFY(kernel);
        QCOMPARE(kernel->deviceId(), 0);
    }

    void fileOpenEventReachesGuard_data()
    {
        QTest::addColumn<QString>("pending");
        QTest::addColumn<QUrl>("opened");
        QTest::addColumn<QString>("taken");
        QTest::newRow("file while idle") << QString() << QUrl::fromLocalFile(QStringLiteral("/tmp/a.okiro7"))
                                         << QStringLiteral("/tmp/a.okiro7");
        QTest::newRow("cyrillic file name") << QString() << QUrl::fromLocalFile(QStringLiteral("/tmp/заезд.olog"))
                                            << QStringLiteral("/tmp/заезд.olog");
        QTest::newRow("later file replaces pending one")
            << QStringLiteral("/tmp/first.osl") << QUrl::fromLocalFile(QStringLiteral("/tmp/second.orl"))
            << QStringLiteral("/tmp/second.orl");
        QTest::newRow("url without file keeps pending path")
            << QStringLiteral("/tmp/first.osl") << QUrl(QStringLiteral("https://example.invalid/x"))
            << QStringLiteral("/tmp/first.osl");
    }
    void fileOpenEventReachesGuard()
    {
        QFETCH(QString, pending);
        QFETCH(QUrl, opened);
        QFETCH(QString, taken);

        RunGuard guard(QUuid::createUuid().toString(QUuid::WithoutBraces));
        QCOMPARE(guard.claimPrimary(), RunGuard::Claim::Primary);
        RunGuard::setGlobal(&guard);
        if (!pending.isEmpty())
            guard.setIncomingFilePath(pending);

        QFileOpenEvent event(opened);
        QCoreApplication::sendEvent(qApp, &event);

        QCOMPARE(guard.takeIncomingPath(), taken);
        QCOMPARE(guard.takeIncomingPath(), QString());
    }

    // What the guard collects reaches the kernel's poll: a file is announced,
    // the focus-only marker of a later start without a path only raises the
    // window.
    void guardFeedsTheKernel()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("a.okiro7"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();

        RunGuard guard(QUuid::createUuid().toString(QUuid::WithoutBraces));
        QCOMPARE(guard.claimPrimary(), RunGuard::Claim::Primary);
        okiro::connectIncomingFiles(&guard);
        oKiro kernel;
        QSignalSpy files(&kernel, &oKiro::incomingFileSignal);
        QSignalSpy focus(&kernel, &oKiro::incomingEvent_focusWindow_signal);

        guard.setIncomingFilePath(path);
        kernel.desktop_incomingFileRoutine();
        QCOMPARE(files.count(), 1);
        QCOMPARE(files.first().at(0).toMap().value(QStringLiteral("url")).toString(), path);
        QCOMPARE(focus.count(), 1);

        guard.setIncomingFilePath(RunGuard::kJustFocus);
        kernel.desktop_incomingFileRoutine();
        QCOMPARE(files.count(), 1);
        QCOMPARE(focus.count(), 2);
    }

    void identityAndNumbersAreSystemIndependent()
    {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        QCOMPARE(QLocale().toString(1.5), QStringLiteral("1,5"));

        okiro::applyApplicationIdentity();

        QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("oKiro"));
        QCOMPARE(QCoreApplication::organizationName(), QStringLiteral("oKiro"));
        QCOMPARE(QLocale().toString(1.5), QStringLiteral("1.5"));
        bool ok = false;
        QCOMPARE(QLocale().toDouble(QStringLiteral("2.25"), &ok), 2.25);
        QVERIFY(ok);
        QLocale().toDouble(QStringLiteral("2,25"), &ok);
        QVERIFY(!ok);
    }

    void listTypesKnownByName_data()
    {
        QTest::addColumn<QByteArray>("name");
        for (const char *name : {"QList<PdmTicInput*>", "QList<PdmOutputSettings*>", "QList<PdmFunctionSettings*>",
                                 "QList<PdmKeypadConfig*>", "QList<OkiroLamp*>", "QList<OkiroAction*>",
                                 "QList<TheCustomAnalogSensor*>", "QList<TheSensorConfig*>"})
            QTest::newRow(name) << QByteArray(name);
    }
    void listTypesKnownByName()
    {
        QFETCH(QByteArray, name);
        okiro::registerQmlTypes();
        const QMetaType type = QMetaType::fromName(name);
        QVERIFY2(type.isValid(), name.constData());
        QCOMPARE(QByteArray(type.name()), name);
    }

    void secondStartHandsOverAndEnds_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("received");
        QTest::newRow("file path") << QStringList{QStringLiteral("/tmp/старт.okiro7")}
                                   << QStringLiteral("/tmp/старт.okiro7");
        QTest::newRow("only the first argument counts")
            << QStringList{QStringLiteral("/tmp/one.osl"), QStringLiteral("/tmp/two.osl")}
            << QStringLiteral("/tmp/one.osl");
        QTest::newRow("no argument") << QStringList() << QStringLiteral("just_focus");
    }
    void secondStartHandsOverAndEnds()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, received);

        // This process plays the running program, on the program's own key.
        RunGuard primary;
        if (primary.claimPrimary() != RunGuard::Claim::Primary)
            QSKIP("the program itself is running on this computer");

        const ProgramRun run = runProgram(arguments, primary);
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.taken, QStringList{received});
        QCOMPARE(primary.takeIncomingPath(), QString());
    }

    // A running instance that takes nothing: the later start says so and
    // ends with an error, and what it was given is not left behind.
    void secondStartReportsSilentInstance()
    {
        RunGuard primary;
        if (primary.claimPrimary() != RunGuard::Claim::Primary)
            QSKIP("the program itself is running on this computer");

        const ProgramRun run = runProgram({QStringLiteral("/tmp/a.okiro7")}, primary, false);
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.errorOutput.contains(okiro::kSilentInstanceText), qPrintable(run.errorOutput));
        QCOMPARE(primary.takeIncomingPath(), QString());
    }
};

OKIRO_TEST_MAIN_WITH(MyMacApplication, TestAppShell)

#include "tst_app_shell.moc"
