#include "CommonSettings.h"
#include "FakeDevice.h"
#include "MyMacApplication.h"
#include "OkiroSettings.h"
#include "PdmSettings.h"
#include "Protocol.h"
#include "QmlRegistration.h"
#include "RunGuard.h"
#include "TestEnvironment.h"
#include "oKiro.h"

#include <QDir>
#include <QFileDialog>
#include <QFileOpenEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMetaType>
#include <QProcess>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QStandardPaths>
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

    // The main window loaded as the program loads it; its quit request is
    // only recorded (the engine's quit is not passed to the application).
    struct LoadedWindow
    {
        std::unique_ptr<QQmlApplicationEngine> engine;
        QQuickWindow *window = nullptr;
        oKiro *kernel = nullptr;
    };
    static LoadedWindow loadMainWindow()
    {
        okiro::registerQmlTypes();
        LoadedWindow loaded;
        loaded.engine = std::make_unique<QQmlApplicationEngine>();
        QObject::disconnect(loaded.engine.get(), &QQmlEngine::quit, QCoreApplication::instance(), nullptr);
        QObject::disconnect(loaded.engine.get(), &QQmlEngine::exit, QCoreApplication::instance(), nullptr);
        loaded.engine->load(QUrl(okiro::kMainWindowUrl));
        if (loaded.engine->rootObjects().size() == 1) {
            loaded.window = qobject_cast<QQuickWindow *>(loaded.engine->rootObjects().constFirst());
            if (loaded.window)
                loaded.kernel = loaded.window->findChild<oKiro *>(QStringLiteral("oKiroKernel"));
        }
        return loaded;
    }

    // The one file dialog open, or null.
    static QFileDialog *openFileDialog()
    {
        QList<QFileDialog *> open;
        const QList<QWidget *> windows = QApplication::topLevelWidgets();
        for (QWidget *window : windows) {
            auto *dialog = qobject_cast<QFileDialog *>(window);
            if (dialog && dialog->isVisible())
                open << dialog;
        }
        return open.size() == 1 ? open.first() : nullptr;
    }

    // A user's click in the middle of `item`.
    static void click(QQuickWindow *window, QQuickItem *item)
    {
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(window, Qt::LeftButton, {}, centre.toPoint());
    }

    // The question the window asks on closing, once it is open.
    static QObject *closingQuestion(QQuickWindow *window)
    {
        QObject *popup = nullptr;
        QTest::qWaitFor([&] {
            popup = window->findChild<QObject *>(QStringLiteral("popup"));
            return popup && popup->property("opened").toBool();
        }, 5000);
        return popup && popup->property("opened").toBool() ? popup : nullptr;
    }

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
        // Built in the background once the window is up.
        QTRY_VERIFY(window->findChild<QObject *>(QStringLiteral("dashRimuSkinStack")));

        QTRY_COMPARE_WITH_TIMEOUT(window->title(), QStringLiteral("Подключен "), kLinkUpMs);
        QVERIFY(dash.hasClient());
        auto *kernel = window->findChild<oKiro *>(QStringLiteral("oKiroKernel"));
        QVERIFY(kernel);
        QCOMPARE(kernel->deviceId(), 0);
    }

    // Closing with unapplied edits: the window stays and asks. "Нет, Удалить"
    // ends the program with nothing applied; "Применить" applies, and ends
    // it only offline, so that the upload to a connected dash goes out and
    // the next close ends the program without a question; the exit icon
    // leaves everything as it was.
    void closingWithUnappliedEdits_data()
    {
        QTest::addColumn<bool>("dashEdited"); // else the module's settings
        QTest::addColumn<bool>("online");
        QTest::addColumn<QString>("answer"); // the pop-up's item clicked
        QTest::addColumn<bool>("quits");
        QTest::addColumn<bool>("applied");
        QTest::newRow("dash, Нет, Удалить") << true << false << "cancelBtn" << true << false;
        QTest::newRow("dash, Применить offline") << true << false << "okBtn" << true << true;
        QTest::newRow("dash, Применить online") << true << true << "okBtn" << false << true;
        QTest::newRow("module, Применить offline") << false << false << "okBtn" << true << true;
        QTest::newRow("dash, exit icon") << true << false << "cornerCloseIcon" << false << false;
    }
    void closingWithUnappliedEdits()
    {
        QFETCH(bool, dashEdited);
        QFETCH(bool, online);
        QFETCH(QString, answer);
        QFETCH(bool, quits);
        QFETCH(bool, applied);

        FakeDevice dash(FakeDevice::Role::Dash);
        if (online) {
            QVERIFY(dash.listen());
            qputenv("OKIRO_DEVICE_PORT", QByteArray::number(dash.port()));
        }
        LoadedWindow loaded = loadMainWindow();
        QVERIFY(loaded.window && loaded.kernel);
        QQuickWindow *window = loaded.window;
        oKiro *kernel = loaded.kernel;
        QVERIFY(QTest::qWaitForWindowExposed(window));
        if (online) {
            // The dash holds what the program holds, so the link settles
            // without a sync question.
            dash.setImage(kernel->dashImageBytes());
            QTRY_COMPARE_WITH_TIMEOUT(kernel->oKiroStatus(), 1, kLinkUpMs);
            QTRY_VERIFY_WITH_TIMEOUT(kernel->isLinkSynced(), kLinkUpMs);
        }

        const char *storeKey = dashEdited ? "allSettingsData" : "pdmCommonSettings";
        const QVariant storedBefore = kernel->store().value(QLatin1String(storeKey));
        if (dashEdited) {
            ThePreferenceTransport *common = kernel->currentOkiroSettings()->commonSettings();
            common->setEwp_TargetTemp(uint8_t(common->ewp_TargetTemp() + 7));
            kernel->currentOkiroSettings()->setCommonSettingsHasChanges(true);
        } else {
            PdmOtherSettings *other = kernel->currentPdmSettings()->other();
            other->setPwmFreq(uint16_t(other->pwmFreq() + 100));
            kernel->currentPdmSettings()->setOtherHasChanges(true);
        }
        dash.clearReceived();
        QSignalSpy quitRequests(loaded.engine.get(), &QQmlEngine::quit);

        QVERIFY(!window->close());
        QVERIFY(window->isVisible());
        QObject *question = closingQuestion(window);
        QVERIFY(question);
        QCOMPARE(question->property("dialogTitle").toString(), QStringLiteral("Внимание"));
        QCOMPARE(question->property("dialogText").toString(),
                 QStringLiteral("У вас есть не сохраненные изменения\nПрименить?"));
        QCOMPARE(question->property("acceptBtnText").toString(), QStringLiteral("Применить"));
        QCOMPARE(question->property("cancelBtnText").toString(), QStringLiteral("Нет, Удалить"));
        QCOMPARE(question->property("cancelBtnColor").toString(), QStringLiteral("#975a5a"));

        auto *answerItem = question->findChild<QQuickItem *>(answer);
        QVERIFY(answerItem);
        click(window, answerItem);
        QTRY_VERIFY(!window->findChild<QObject *>(QStringLiteral("popup")));

        if (quits)
            QTRY_COMPARE(quitRequests.count(), 1);
        else
            QTest::qWait(300);
        QCOMPARE(quitRequests.count(), quits ? 1 : 0);
        QVERIFY(window->isVisible());
        const bool storeChanged = kernel->store().value(QLatin1String(storeKey)) != storedBefore;
        QCOMPARE(storeChanged, applied);
        const bool stillEdited = dashEdited ? kernel->currentOkiroSettings()->hasChanges()
                                            : kernel->currentPdmSettings()->hasChanges();
        QCOMPARE(stillEdited, !applied);

        if (online) {
            // The dash received the edited section, and the window closes
            // at the next request without asking.
            QTRY_COMPARE_WITH_TIMEOUT(
                dash.receivedOf(proto::ActionData, proto::data::CommonSettingsData).size(), 1, 5000);
            QVERIFY(dash.receivedOf(proto::ActionData, proto::data::AllData).isEmpty());
            QVERIFY(window->close());
            QVERIFY(!window->isVisible());
            QVERIFY(!window->findChild<QObject *>(QStringLiteral("popup")));
            QCOMPARE(quitRequests.count(), 0);
        }
    }

    // An export proposes its file name in the name field of the system's
    // file dialog (here the widget dialog that stands in where the platform
    // has none), where an empty field leaves the dialog's save button
    // disabled.
    void exportProposesItsName_data()
    {
        QTest::addColumn<int>("deviceId");
        QTest::addColumn<int>("fileType");
        QTest::addColumn<QString>("deviceName");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("shown");
        QTest::newRow("dash settings") << 0 << 1 << "My Dash" << "" << "My_Dash_";
        QTest::newRow("module settings") << 4 << 1 << "ZOR 12" << "" << "ZOR_12_";
        QTest::newRow("start line") << 0 << 3 << "My Dash" << "Трасса #2 50%" << "Трасса #2 50%";
    }
    void exportProposesItsName()
    {
        QFETCH(int, deviceId);
        QFETCH(int, fileType);
        QFETCH(QString, deviceName);
        QFETCH(QString, fileName);
        QFETCH(QString, shown);

        // The dialog opens at the desktop, which exists on a user's computer.
        QVERIFY(QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation)));
        LoadedWindow loaded = loadMainWindow();
        QVERIFY(loaded.window);
        loaded.window->setProperty("wifi_device_name", deviceName);
        QVERIFY(QMetaObject::invokeMethod(loaded.window, "showFileDialog", Q_ARG(QVariant, deviceId),
                                          Q_ARG(QVariant, fileType), Q_ARG(QVariant, false),
                                          Q_ARG(QVariant, fileName)));
        QFileDialog *dialog = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((dialog = openFileDialog()) != nullptr, 5000);
        auto *field = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        QVERIFY(field);
        QCOMPARE(field->text(), shown);
        dialog->reject();
        QTRY_VERIFY_WITH_TIMEOUT(openFileDialog() == nullptr, 5000);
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

    // The engine reads the threshold when it is made, and the painting
    // reads the glyph size once: each must be in the environment before,
    // and a value the run was given stays.
    void quickEnvironmentSetUnlessGiven_data()
    {
        QTest::addColumn<QByteArray>("variable");
        QTest::addColumn<QByteArray>("given");
        QTest::addColumn<QByteArray>("expected");
        const QByteArray jit(okiro::kJitCallThresholdVariable);
        const QByteArray glyphs(okiro::kCachedGlyphSizeVariable);
        QTest::newRow("unset") << jit << QByteArray() << QByteArray::number(okiro::kJitCallThreshold);
        QTest::newRow("given") << jit << QByteArray("7") << QByteArray("7");
        QTest::newRow("glyph size unset") << glyphs << QByteArray() << QByteArray::number(okiro::kCachedGlyphSize);
        QTest::newRow("glyph size given") << glyphs << QByteArray("64") << QByteArray("64");
    }
    void quickEnvironmentSetUnlessGiven()
    {
        QFETCH(QByteArray, variable);
        QFETCH(QByteArray, given);
        QFETCH(QByteArray, expected);
        okiro::test::EnvGuard guard(variable.constData());
        guard.set(given);

        okiro::prepareQuickEnvironment();
        QCOMPARE(qgetenv(variable.constData()), expected);
        QCOMPARE(qgetenv("QT_QUICK_CONTROLS_STYLE"), QByteArray("Basic"));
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
