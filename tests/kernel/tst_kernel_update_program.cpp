// The program's own update and the new-firmware notice: the version reply
// at start, the firmware check it leads to, the installer download's
// failures, and the opening of a downloaded installer.

#include "KernelUpdateFixture.h"
#include "KernelUpdateClient.h"

#include "OkiroEnums.h"
#include "TestEnvironment.h"

#include <algorithm>

using namespace kupdate;

namespace {

// The checksum part of the two firmware names in the served list. No test in this class downloads
// a firmware file, so it need not match any body.
const QString kMd5 = QStringLiteral("0123456789ABCDEF0123456789ABCDEF");
// The expected notice is this start, one line for each device with newer firmware, then
// kNoticeEnd. Each device line brings its own line break and kNoticeEnd begins with another, so an
// empty line separates the devices from the closing words.
const QString kNoticeStart = QStringLiteral("Доступны обновления прошивки для:\n");
const QString kNoticeEnd = QStringLiteral("\n рекомендуется выполнить обновление устройст");

} // namespace

// Each test sets the peer's answers first, then makes a kernel that talks to that peer, and reads
// the outcome from signal spies, the kernel's store and the requests the peer recorded. Some tests
// wait for real replies; others call the kernel's check or failure handler directly and compare at
// once. The last test uses a KernelUpdateClient without a kernel.
class TestKernelUpdateProgram : public QObject
{
    Q_OBJECT
private:
    // Replaced for every data row, so answers and recorded requests do not carry over. Kernels are
    // locals of the test functions and are therefore gone before cleanup() destroys the peer they
    // talk to.
    std::unique_ptr<HttpPeer> m_peer;

private Q_SLOTS:
    void init()
    {
        // Qt Test calls init() before each row; if the check below fails, the row's test function
        // is not run, so the tests can dereference m_peer without checking it.
        m_peer = freshStateAndPeer(true);
        QVERIFY(m_peer);
    }
    void cleanup() { m_peer.reset(); }

    // A newer program is announced; the same or an older one leads to one
    // firmware-list request; anything that is not a four-character version
    // (or is "0.00") is ignored.
    void programVersionReply_data()
    {
        // The two flags are not opposites: a reply that is ignored has both false, because it
        // neither announces a program nor leads on to the firmware list.
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("newer");
        QTest::addColumn<bool>("listRequested");
        // The rows treat 1.86 as the running program's version, so a change of that version means
        // changing the rows for newer and same as well.
        QTest::newRow("newer") << QByteArray("1.87") << true << false;
        QTest::newRow("same") << QByteArray("1.86") << false << true;
        QTest::newRow("older") << QByteArray("1.50") << false << true;
        // Four characters long and lower than 1.86, so without its special treatment it would lead
        // to the list request just as 1.50 does.
        QTest::newRow("none offered") << QByteArray("0.00") << false << false;
        // As a number 1.9 would be newer than 1.86; it is the length that rules it out. The same
        // goes for 1.870 in the next row.
        QTest::newRow("three characters") << QByteArray("1.9") << false << false;
        QTest::newRow("five characters") << QByteArray("1.870") << false << false;
        QTest::newRow("empty") << QByteArray() << false << false;
    }
    void programVersionReply()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, newer);
        QFETCH(bool, listRequested);

        // Must be set before the kernel exists: the test never asks for the version itself, the
        // kernel does so at start.
        m_peer->setResponse("/downloads/getUpdate.php", HttpResponse::ok(body));
        auto kernel = makeKernel(*m_peer);
        ReplyLog log(*kernel);
        QSignalSpy found(kernel.get(), &oKiro::newClientVersionFound);
        QVERIFY(log.waitFor(QStringLiteral("getUpdate.php")));

        QCOMPARE(found.count(), newer ? 1 : 0);
        if (newer)
            QCOMPARE(found.at(0).at(0).toString(), QString::fromLatin1(body));
        if (listRequested)
            QVERIFY(log.waitFor(QStringLiteral("listFirmwares")));
        else
            QTest::qWait(300); // time for a request that must not come
        // An exact count, so a repeated list request fails the test too. The two history queries
        // below must not be sent in any of the cases.
        QCOMPARE(requestsWithQuery(*m_peer, "listFirmwares"), listRequested ? 1 : 0);
        QCOMPARE(requestsWithQuery(*m_peer, "updatesHistory"), 0);
        QCOMPARE(requestsWithQuery(*m_peer, "pdmUpdatesHistory"), 0);
        // The version check has to be the very first request, also in the rows where a list
        // request follows it.
        QCOMPARE(m_peer->requests().first().path, QByteArray("/downloads/getUpdate.php"));
        QCOMPARE(m_peer->requests().first().query, QByteArray("macos"));
    }

    // No newer program: the list that follows feeds the notice, which tells
    // the user once for the installed version.
    void firmwareNoticeFollowsTheVersionCheck()
    {
        // Written before the kernel is made, since the test sets no version on the kernel itself;
        // the notice below must show this value as the current one.
        QSettings().setValue(QStringLiteral("currFirmwareVersion"), QStringLiteral("S1.20"));
        // The same version as the running program, which is the case that leads on to the firmware
        // list.
        m_peer->setResponse("/downloads/getUpdate.php", HttpResponse::ok("1.86"));
        // One entry equals the installed S1.20 and the other is newer, so the highest version is
        // 1.25 and the notice must name B1.25.
        m_peer->setResponse("/app.php",
                            HttpResponse::ok(("firmwareFileList " + firmwareName("firmware", "S1.20", kMd5) + " "
                                              + firmwareName("firmware", "B1.25", kMd5))
                                                 .toUtf8()));
        auto kernel = makeKernel(*m_peer);
        ReplyLog log(*kernel);
        QSignalSpy messages(kernel.get(), &oKiro::showInfoMessage);
        QVERIFY(log.waitFor(QStringLiteral("listFirmwares")));

        QCOMPARE(texts(messages),
                 QStringList{kNoticeStart + QStringLiteral("oKiro новая версия - B1.25, текущая - S1.20\n") + kNoticeEnd});
        // The store remembers the installed version for which the user was told, not the version
        // offered. The maximum is kept as a plain number without the channel letter.
        QCOMPARE(kernel->store().value(QStringLiteral("oKiroFirmaweUpdate")).toString(), QStringLiteral("S1.20"));
        QCOMPARE(kernel->store().value(QStringLiteral("max_oKiro_firmwareVer_available")).toDouble(), 1.25);

        // A later list does not check again.
        kernel->webServerFileListRequest();
        QVERIFY(log.waitFor(QStringLiteral("listFirmwares"), 2));
        QCOMPARE(messages.count(), 1);
    }

    void firmwareNotice_data()
    {
        // dashTold is the version stored as already announced. The maxima are bare numbers, while
        // the expected text shows them with a letter: 1.25 becomes B1.25 and 0.75 becomes B0.75.
        QTest::addColumn<QString>("dashVersion");
        QTest::addColumn<double>("dashMax");
        QTest::addColumn<QString>("dashTold");
        QTest::addColumn<QString>("pdmVersion");
        QTest::addColumn<double>("pdmMax");
        QTest::addColumn<QString>("message");

        const QString dashLine = QStringLiteral("oKiro новая версия - B1.25, текущая - S1.20\n");
        const QString pdmLine = QStringLiteral("ZOR12 новая версия - B0.75, текущая - S0.50\n");
        // "123" equals no installed version, so it does not hold the notice back. S0.00 with a
        // maximum of 0.0 leaves the second device out of the text.
        QTest::newRow("newer dash firmware") << "S1.20" << 1.25 << "123" << "S0.00" << 0.0
                                             << kNoticeStart + dashLine + kNoticeEnd;
        // Both devices share a single message, the oKiro line before the ZOR12 line.
        QTest::newRow("both devices") << "S1.20" << 1.25 << "123" << "S0.50" << 0.75
                                      << kNoticeStart + dashLine + pdmLine + kNoticeEnd;
        // 1.25 is still higher than 1.20 here; only the stored S1.20 keeps the notice from
        // appearing.
        QTest::newRow("already told for this version") << "S1.20" << 1.25 << "S1.20" << "S0.00" << 0.0 << QString();
        // 1.25 is higher than 1.2 as well, but the installed version must be a letter and four
        // characters, as in S1.20.
        QTest::newRow("version text of four characters") << "S1.2" << 1.25 << "123" << "S0.00" << 0.0 << QString();
        // The offered version must be strictly higher than the installed one; 1.20 against S1.20
        // gives no notice.
        QTest::newRow("maximum equals the current version") << "S1.20" << 1.20 << "123" << "S0.00" << 0.0 << QString();
        QTest::newRow("nothing offered") << "S1.20" << 0.0 << "123" << "S0.00" << 0.0 << QString();
    }
    void firmwareNotice()
    {
        QFETCH(QString, dashVersion);
        QFETCH(double, dashMax);
        QFETCH(QString, dashTold);
        QFETCH(QString, pdmVersion);
        QFETCH(double, pdmMax);
        QFETCH(QString, message);

        auto kernel = makeKernel(*m_peer);
        // Maxima, marker and versions are placed by hand after the kernel is made, so the check
        // can be called directly without serving a list.
        kernel->store().setValue(QStringLiteral("max_oKiro_firmwareVer_available"), dashMax);
        kernel->store().setValue(QStringLiteral("max_ZOR12_firmwareVer_available"), pdmMax);
        kernel->store().setValue(QStringLiteral("oKiroFirmaweUpdate"), dashTold);
        kernel->setCurrFirmwareVersion(dashVersion);
        kernel->setPdmCurrFirmwareVersion(pdmVersion);
        QSignalSpy messages(kernel.get(), &oKiro::showInfoMessage);

        kernel->checkFirmwareVersion();
        QCOMPARE(texts(messages), message.isEmpty() ? QStringList() : QStringList{message});
        // The marker becomes the oKiro version even when the notice names both devices. The second
        // check then finds it equal to the installed version and stays silent.
        if (!message.isEmpty())
            QCOMPARE(kernel->store().value(QStringLiteral("oKiroFirmaweUpdate")).toString(), dashVersion);

        // Told once per installed version.
        kernel->checkFirmwareVersion();
        QCOMPARE(messages.count(), message.isEmpty() ? 0 : 1);
    }

    // The installer download cannot start without a usable address or while
    // another one runs; the user is sent to the download site instead.
    void installerDownloadThatCannotStart_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("firstRunning");
        QTest::newRow("empty address") << QString() << false;
        QTest::newRow("not an address") << QStringLiteral("no scheme here") << false;
        // Only the path; the test puts the peer's base address in front of it when firstRunning is
        // set.
        QTest::newRow("another download running") << QStringLiteral("installer") << true;
    }
    void installerDownloadThatCannotStart()
    {
        QFETCH(QString, address);
        QFETCH(bool, firstRunning);
        // Never completes, so the first download is still running when the second is asked for.
        m_peer->setResponse("/installer", HttpResponse::stall());
        auto kernel = makeKernel(*m_peer);
        QSignalSpy messages(kernel.get(), &oKiro::showInfoMessage);
        QSignalSpy closed(kernel.get(), &oKiro::killAllInfoMessageDialogs);

        const QString url = firstRunning ? m_peer->baseUrl() + address : address;
        if (firstRunning) {
            kernel->downloadClientUpdate(url);
            // Waiting for the request to arrive proves that the first download has really started;
            // it must not have produced a message.
            QVERIFY(QTest::qWaitFor([&] { return requestsWithPath(*m_peer, "/installer") == 1; }, kWaitMs));
            QCOMPARE(messages.count(), 0);
        }
        kernel->downloadClientUpdate(url);

        // Compared without a wait: the refusal has to be reported within the call itself.
        QCOMPARE(texts(messages),
                 QStringList{QStringLiteral("Упс, что то пошло не так!\nПопробуйте загрузить обновление вручную с сайта "
                                            "127.0.0.1")});
        // Unlike a download that fails after starting, a refused one leaves the information
        // dialogs open, and it sends no request of its own.
        QCOMPARE(closed.count(), 0);
        QCOMPARE(requestsWithPath(*m_peer, "/installer"), firstRunning ? 1 : 0);
    }

    // A failed installer download closes the information dialogs and says
    // why; nothing is opened.
    void installerDownloadFailureIsReported()
    {
        auto kernel = makeKernel(*m_peer);
        QSignalSpy messages(kernel.get(), &oKiro::showInfoMessage);
        QSignalSpy closed(kernel.get(), &oKiro::killAllInfoMessageDialogs);

        // No answer is set for this path, so the download starts normally and fails only when the
        // peer's reply arrives; hence the wait for the message.
        kernel->downloadClientUpdate(m_peer->baseUrl() + QStringLiteral("missing.dmg"));
        QVERIFY(messages.wait(kWaitMs));

        QCOMPARE(closed.count(), 1);
        QCOMPARE(texts(messages),
                 QStringList{QStringLiteral("Ошибка загрузки обновления\n\nпроверьте подключение к сети интернет!")});
    }

    // However the installer download ends without an installer (it cannot
    // start, the service has no such file, the file breaks off half way),
    // its progress ends with 100 as the program download's own work: the
    // offer that shows it is never left busy.
    void installerProgressEnds_data()
    {
        QTest::addColumn<QString>("file"); // "": no address at all
        QTest::newRow("cannot start") << QString();
        QTest::newRow("not on the service") << QStringLiteral("missing.dmg");
        QTest::newRow("broken off half way") << QStringLiteral("half.dmg");
    }
    void installerProgressEnds()
    {
        QFETCH(QString, file);
        // The header announces 40000 bytes but only 20000 are sent, so the closing connection
        // leaves the file incomplete.
        const QByteArray installer(40000, 'i');
        // Half of it a moment later (progress is reported at most every
        // 100 ms), then the connection closes.
        m_peer->setResponse("/half.dmg", HttpResponse::raw({"HTTP/1.1 200 OK\r\nContent-Length: "
                                                                + QByteArray::number(installer.size()) + "\r\n\r\n",
                                                            installer.left(installer.size() / 2)},
                                                           300));
        auto kernel = makeKernel(*m_peer);
        QSignalSpy messages(kernel.get(), &oKiro::showInfoMessage);
        QList<uint> own;
        // Progress reported as any other kind of work fails the test, and QCOMPARE then leaves the
        // lambda before the value is recorded.
        connect(kernel.get(), &oKiro::workProgress, this, [&](int work, uint progress) {
            QCOMPARE(work, int(oKiroEnums::ProgramDownloadWork));
            own << progress;
        });

        kernel->downloadClientUpdate(file.isEmpty() ? QString() : m_peer->baseUrl() + file);
        // With an empty address the message is emitted inside the call above. The count is tested
        // first because wait() would look for a further signal and run out of time.
        QVERIFY(messages.count() == 1 || messages.wait(kWaitMs));
        QVERIFY(!own.isEmpty());
        QCOMPARE(own.last(), 100u);
        // The half that came was shown.
        if (file == QLatin1String("half.dmg"))
            QVERIFY(std::any_of(own.cbegin(), own.cend(), [](uint p) { return p > 0 && p < 100; }));
    }

    void downloadFailureTexts_data()
    {
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("text");
        // Errors 0 and 2 share the advice to check the connection, 1 speaks of write permission,
        // and 3 gets the general text with its number appended.
        QTest::newRow("time-out") << 0 << QStringLiteral("Ошибка загрузки обновления\n\nпроверьте подключение к сети интернет!");
        QTest::newRow("not writable") << 1 << QStringLiteral("Ошибка загрузки обновления\n\nкажется нет прав на запись");
        QTest::newRow("network") << 2 << QStringLiteral("Ошибка загрузки обновления\n\nпроверьте подключение к сети интернет!");
        QTest::newRow("other") << 3 << QStringLiteral("Ошибка загрузки обновления #3");
    }
    void downloadFailureTexts()
    {
        QFETCH(int, error);
        QFETCH(QString, text);
        auto kernel = makeKernel(*m_peer);
        QSignalSpy messages(kernel.get(), &oKiro::showInfoMessage);
        QSignalSpy closed(kernel.get(), &oKiro::killAllInfoMessageDialogs);

        // The handler is called directly, so no real download has to fail in each of these ways.
        kernel->downloading_failed(Downloader::DL_Errors(error));

        QCOMPARE(closed.count(), 1);
        QCOMPARE(texts(messages), QStringList{text});
    }

    // The downloaded installer is opened with the system's "open"; the
    // program ends only when that started, and otherwise tells the user.
    void installerIsOpened_data()
    {
        QTest::addColumn<bool>("starts");
        QTest::newRow("opener starts") << true;
        QTest::newRow("opener missing") << false;
    }
    void installerIsOpened()
    {
        QFETCH(bool, starts);
        QNetworkAccessManager network;
        QString program;
        QStringList arguments;
        int quits = 0;
        // Both actions are replaced, so the test opens nothing and does not end its own process.
        // The value returned by start decides whether quit may be called.
        KernelUpdateClient::InstallerLauncher launcher;
        launcher.start = [&](const QString &p, const QStringList &a) {
            program = p;
            arguments = a;
            return starts;
        };
        launcher.quit = [&] { ++quits; };
        KernelUpdateClient client(&network, dataFolder(), launcher);

        // The result is the text for the user, and it is empty when the opener started.
        const QString failure = client.openInstaller();

        // The installer is expected in the system's temporary folder, not in the data folder given
        // to the client. Its path must be passed as one single argument, and the failure text
        // repeats it so that the user can open the file by hand.
        const QString installer = QDir::tempPath() + QStringLiteral("/oKiro_latest.dmg");
        QCOMPARE(program, QStringLiteral("open"));
        QCOMPARE(arguments, QStringList{installer});
        QCOMPARE(quits, starts ? 1 : 0);
        QCOMPARE(failure, starts ? QString()
                                 : QStringLiteral("Не удалось открыть установщик обновления\n\nоткройте файл вручную:\n")
                                       + installer);
    }
};

// The class is declared in a .cpp file, so the moc output has to be included after it to supply
// the code that Q_OBJECT needs.
OKIRO_TEST_MAIN(TestKernelUpdateProgram)
#include "tst_kernel_update_program.moc"
