// The kernel as a client of the update service: the availability ping, the
// firmware list and the change histories from the service, the list built
// from local files alone, and the deletion of a local firmware file.

#include "KernelUpdateFixture.h"
#include "LibraryLocation.h"

#include "TestEnvironment.h"

using namespace kupdate;

namespace {

// Placeholder for the checksum part of the firmware names built by firmwareName(); the tests here
// compare names, not file contents.
const QString kMd5 = QStringLiteral("0123456789ABCDEF0123456789ABCDEF");
// Must equal, character for character, the text the kernel puts into updatesHistory when it finds
// no local files. Two tests compare against it, so a change of wording in the kernel has to be
// repeated here.
const QString kNoLocalFiles = QStringLiteral("<h2>Нет локальных файлов</h2><br><h3>для того чтобы загрузить "
                                             "обновления, возможно требуется подключиться к сети интернет</h3>");

// Builds a list reply: the marker word, a space, then the names separated by single spaces. With
// no names the marker and its space remain.
QByteArray listBody(const QStringList &names)
{
    return (QStringLiteral("firmwareFileList ") + names.join(QLatin1Char(' '))).toUtf8();
}

// Builds the row the kernel should publish for one file: the pieces of the name between
// underscores, then the whole name, then the two flags as text. For example "a_b" with "true" and
// "false" gives a, b, a_b, true, false. The flags are strings because the local list leaves the
// second one empty where the service's list says "false".
QStringList entry(const QString &name, const QString &downloaded, const QString &current)
{
    QStringList e = name.split(QLatin1Char('_'));
    e << name << downloaded << current;
    return e;
}

} // namespace

// Makes a list of expected rows usable as a QTest data column. The macro specialises a Qt
// template, so it has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(QList<QStringList>)

class TestKernelUpdateService : public QObject
{
    Q_OBJECT
private:
    // The HTTP server the kernel talks to, made anew for each data row. The kernels are locals of
    // the test functions, so they are gone before cleanup() destroys the peer they were given.
    std::unique_ptr<HttpPeer> m_peer;

private Q_SLOTS:
    void init()
    {
        m_peer = freshStateAndPeer(false);
        // A failed check in init() makes Qt Test skip the test function, so the tests can
        // dereference m_peer without checking it again.
        QVERIFY(m_peer);
    }
    void cleanup() { m_peer.reset(); }

    // "pong" brings the service online once; another text changes nothing;
    // a ping left unanswered for 900 ms takes it offline.
    void pingFollowsTheService()
    {
        // Set before the kernel exists, because the test does not trigger the first ping itself:
        // it just waits for the signal.
        m_peer->setResponse("/app.php", HttpResponse::ok("pong"));
        auto kernel = makeKernel(*m_peer);
        ReplyLog log(*kernel);
        QSignalSpy online(kernel.get(), &oKiro::isServerOnline_Changed);

        QVERIFY(online.wait(kWaitMs));
        QCOMPARE(online.count(), 1);
        QCOMPARE(online.at(0).at(0).toBool(), true);
        QVERIFY(kernel->isServerOnline());

        // More answers: first further "pong"s, then some other text.
        int pings = log.count(QStringLiteral("app.php?ping"));
        // The count is taken before the ping and the wait asks for one more, so replies already in
        // the log cannot satisfy it.
        kernel->ping_remote_timeout();
        QVERIFY(log.waitFor(QStringLiteral("app.php?ping"), pings + 1));
        m_peer->setResponse("/app.php", HttpResponse::ok("busy"));
        pings = log.count(QStringLiteral("app.php?ping"));
        kernel->ping_remote_timeout();
        QVERIFY(log.waitFor(QStringLiteral("app.php?ping"), pings + 1));
        // Still the one signal from the start: neither the repeated "pong" nor "busy" may emit
        // another, and "busy" must not take the service offline.
        QCOMPARE(online.count(), 1);
        QVERIFY(kernel->isServerOnline());

        // From here the peer accepts the ping but leaves it unanswered, so the offline signal has
        // to come from the kernel's own time-out.
        m_peer->setResponse("/app.php", HttpResponse::stall());
        QElapsedTimer clock;
        clock.start();
        kernel->ping_remote_timeout();
        QVERIFY(online.wait(kWaitMs));
        QCOMPARE(online.count(), 2);
        QCOMPARE(online.at(1).at(0).toBool(), false);
        QVERIFY(!kernel->isServerOnline());
        // The bound lies well above the 900 ms time-out to allow for a slow machine, yet low
        // enough to notice a ping that hangs on.
        QVERIFY2(clock.elapsed() < 2500, "an unanswered ping must fail within its transfer time-out");
    }

    // Joined to a device's access point with the service offline, only the
    // local files are listed; otherwise the service is asked for the list
    // and both histories, with the query values.
    void listRequestGoesToServiceOrLocalFiles_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("serverOnline");
        QTest::addColumn<bool>("asksService");
        // Without a device the service is asked even though it counts as offline; the last row
        // shows that a joined device does not prevent asking once the service is online. Only the
        // two conditions together select the local list.
        QTest::newRow("no device, service offline") << 0 << false << true;
        QTest::newRow("dash online, service offline") << 1 << false << false;
        QTest::newRow("boot loader, service offline") << 2 << false << false;
        QTest::newRow("flashing, service offline") << 4 << false << false;
        QTest::newRow("dash online, service online") << 1 << true << true;
    }
    void listRequestGoesToServiceOrLocalFiles()
    {
        QFETCH(int, status);
        QFETCH(bool, serverOnline);
        QFETCH(bool, asksService);

        // Stored before the kernel is made, and expected back as serialNum=4321 in the query
        // strings below.
        QSettings().setValue(QStringLiteral("serialNum"), 4321);
        // This text is no "pong", so a ping answered with it leaves the online state set by hand
        // below as it is. It carries no list or history marker either, so the replies change no
        // history.
        m_peer->setResponse("/app.php", HttpResponse::ok("nothing"));
        auto kernel = makeKernel(*m_peer);
        ReplyLog log(*kernel);
        kernel->setOkiroStatus(uint8_t(status));
        kernel->setIsServerOnline(serverOnline);
        QSignalSpy changed(kernel.get(), &oKiro::availableFirmwaresChanged);

        kernel->webServerFileListRequest();

        if (!asksService) {
            // No event loop has run since the call, so the local list must be built and announced
            // inside webServerFileListRequest() itself.
            QCOMPARE(changed.count(), 1);
            QCOMPARE(kernel->updatesHistory(), kNoLocalFiles);
            // Gives a request sent by mistake time to reach the peer; counting at once would find
            // zero even if one were on its way.
            QTest::qWait(300);
            QCOMPARE(requestsWithQuery(*m_peer, "listFirmwares"), 0);
            QCOMPARE(requestsWithQuery(*m_peer, "updatesHistory"), 0);
            return;
        }
        QVERIFY(log.waitFor(QStringLiteral("pdmUpdatesHistory")));
        QVERIFY(log.waitFor(QStringLiteral("listFirmwares")));
        QVERIFY(log.waitFor(QStringLiteral("?updatesHistory")));
        // The query part shared by the three requests. currVer is the value of a kernel that has
        // been told no version, and the serial number is the one stored above. The client value is
        // written out here, so it has to follow the kernel when that changes what it sends.
        const QByteArray tail = "&currVer=S0.00&client=1.86&serialNum=4321&pdmSerialNum=0&pdmCurrFirmwareVer=";
        QCOMPARE(requestsWithQuery(*m_peer, "listFirmwares=ALL" + tail), 1);
        QCOMPARE(requestsWithQuery(*m_peer, "updatesHistory" + tail), 1);
        QCOMPARE(requestsWithQuery(*m_peer, "pdmUpdatesHistory" + tail), 1);
        // Empty rather than the text about missing local files, which shows that the local branch
        // was not taken as well.
        QCOMPARE(kernel->updatesHistory(), QString());
    }

    void firmwareListIsBuilt_data()
    {
        const QString dashA = firmwareName(QStringLiteral("firmware"), QStringLiteral("S1.10"), kMd5);
        const QString dashB = firmwareName(QStringLiteral("firmware"), QStringLiteral("B1.25"), kMd5);
        const QString pdm = firmwareName(QStringLiteral("pdmFirmware"), QStringLiteral("S2.00"), kMd5);
        const QString testBuild = firmwareName(QStringLiteral("firmware"), QStringLiteral("T9.99"), kMd5);
        const QString oldA = firmwareName(QStringLiteral("firmware"), QStringLiteral("S0.90"), kMd5);
        const QString oldB = firmwareName(QStringLiteral("firmware"), QStringLiteral("S0.95"), kMd5);

        QTest::addColumn<QString>("body");
        QTest::addColumn<QStringList>("localFiles");
        QTest::addColumn<QString>("dashVersion");
        QTest::addColumn<QString>("pdmVersion");
        QTest::addColumn<QList<QStringList>>("expected");
        QTest::addColumn<QStringList>("localAfter");

        // The columns after the reply are the files on disk beforehand, the dash's and the
        // module's versions, the expected rows in order, and the files left afterwards.
        QTest::newRow("listed, not downloaded")
            << QString::fromUtf8(listBody({dashA})) << QStringList() << "S0.00" << "S0.00"
            << QList<QStringList>{entry(dashA, "false", "false")} << QStringList();
        QTest::newRow("listed and downloaded")
            << QString::fromUtf8(listBody({dashA})) << QStringList{dashA} << "S0.00" << "S0.00"
            << QList<QStringList>{entry(dashA, "true", "false")} << QStringList{dashA};
        // Differs from the row above in the dash version alone: S1.10 now equals the version in
        // the name, which turns the last flag to "true".
        QTest::newRow("listed, downloaded, installed")
            << QString::fromUtf8(listBody({dashA})) << QStringList{dashA} << "S1.10" << "S0.00"
            << QList<QStringList>{entry(dashA, "true", "true")} << QStringList{dashA};
        QTest::newRow("module file current by the module's version")
            << QString::fromUtf8(listBody({dashA, pdm})) << QStringList() << "S2.00" << "S2.00"
            << QList<QStringList>{entry(dashA, "false", "false"), entry(pdm, "false", "true")} << QStringList();
        // The two old files are missing from the reply and go. The T9.99 build is missing too, but
        // stays and is appended after the listed file as downloaded. notes.txt is neither deleted
        // nor listed.
        QTest::newRow("unlisted local files deleted, test builds kept")
            << QString::fromUtf8(listBody({dashB})) << QStringList{oldA, oldB, testBuild, QStringLiteral("notes.txt")}
            << "S0.00" << "S0.00"
            << QList<QStringList>{entry(dashB, "false", "false"), entry(testBuild, "true", "false")}
            << QStringList{testBuild, QStringLiteral("notes.txt")};
        // Written out instead of using listBody() because the double space is needed to produce an
        // empty piece. The other names split into five and seven fields, and the good name between
        // them must still be taken.
        QTest::newRow("wrong field counts and empty pieces ignored")
            << (QStringLiteral("firmwareFileList  a_b_c_d_e.bin ") + dashA + QStringLiteral(" a_b_c_d_e_f_g.bin"))
            << QStringList() << "S0.00" << "S0.00"
            << QList<QStringList>{entry(dashA, "false", "false")} << QStringList();
        // A folder prefix adds no underscore, so these names have the same number of fields as
        // good ones and a check of the count alone would let them through.
        QTest::newRow("names reaching outside the folder ignored")
            << QString::fromUtf8(listBody({QStringLiteral("../") + dashA, QStringLiteral("x/") + dashB, pdm}))
            << QStringList() << "S0.00" << "S0.00"
            << QList<QStringList>{entry(pdm, "false", "false")} << QStringList();
        // Dropping the first 8 characters removes "firmware" and leaves "FileList ...". The old
        // local file must survive: a reply that is not a list must not be read as a list that
        // names nothing, which would delete it.
        QTest::newRow("reply without the marker ignored")
            << QString::fromUtf8(listBody({dashA})).mid(8) << QStringList{oldA} << "S0.00" << "S0.00"
            << QList<QStringList>{} << QStringList{oldA};
    }
    void firmwareListIsBuilt()
    {
        QFETCH(QString, body);
        QFETCH(QStringList, localFiles);
        QFETCH(QString, dashVersion);
        QFETCH(QString, pdmVersion);
        QFETCH(QList<QStringList>, expected);
        QFETCH(QStringList, localAfter);

        for (const QString &name : std::as_const(localFiles))
            QVERIFY(writeFile(dataFolder() + name));
        // A file beside the data folder under a name the list reaches for.
        const QString outside = QDir(dataFolder() + QStringLiteral("..")).absolutePath() + QLatin1Char('/')
                                + firmwareName(QStringLiteral("firmware"), QStringLiteral("S1.10"), kMd5);
        // This is the very file that "../" plus the S1.10 dash name resolves to from the data
        // folder. It is created for every row and must still exist at the end.
        QVERIFY(writeFile(outside));

        m_peer->setResponse("/app.php", HttpResponse::ok(body.toUtf8()));
        auto kernel = makeKernel(*m_peer);
        ReplyLog log(*kernel);
        // Both versions are set before the request, since they decide which entries are marked as
        // installed.
        kernel->setCurrFirmwareVersion(dashVersion);
        kernel->setPdmCurrFirmwareVersion(pdmVersion);
        QSignalSpy changed(kernel.get(), &oKiro::availableFirmwaresChanged);

        kernel->webServerFileListRequest();
        QVERIFY(log.waitFor(QStringLiteral("listFirmwares")));

        QList<QStringList> entries;
        for (const QVariant &v : kernel->availableFirmwares())
            entries << v.toStringList();
        // Compares the order too: files named by the service come first, in the order of the
        // reply.
        QCOMPARE(entries, expected);
        QStringList local = QDir(dataFolder()).entryList(QDir::Files, QDir::Name);
        // The library of sessions keeps its file there too.
        local.removeIf(library::isLibraryFile);
        // The rows give their files in whatever order reads best, while the folder listing is
        // sorted by name.
        std::sort(localAfter.begin(), localAfter.end());
        QCOMPARE(local, localAfter);
        QVERIFY(QFileInfo::exists(outside));
        // The spy was created after the versions were set, so the signal comes from the request.
        // It is expected even for the reply without a marker; the exact number is left open.
        QVERIFY(changed.count() >= 1);
        QFile::remove(outside);
    }

    // The highest offered versions are stored per device; a device the list
    // does not name keeps its earlier value.
    void firmwareListStoresHighestVersions()
    {
        // A value for a device that the reply below does not mention; it must come through
        // unchanged.
        QSettings().setValue(QStringLiteral("max_ZOR12_firmwareVer_available"), 3.5);
        m_peer->setResponse("/app.php",
                            HttpResponse::ok(listBody({firmwareName("firmware", "S1.10", kMd5),
                                                       firmwareName("firmware", "B1.25", kMd5),
                                                       firmwareName("firmware", "S1.20", kMd5)})));
        auto kernel = makeKernel(*m_peer);
        ReplyLog log(*kernel);
        kernel->webServerFileListRequest();
        QVERIFY(log.waitFor(QStringLiteral("listFirmwares")));

        // The numbers are compared without their letter: of S1.10, B1.25 and S1.20 the highest is
        // 1.25, although it belongs to a B version and stands in the middle of the reply.
        QCOMPARE(kernel->store().value(QStringLiteral("max_oKiro_firmwareVer_available")).toDouble(), 1.25);
        QCOMPARE(kernel->store().value(QStringLiteral("max_ZOR12_firmwareVer_available")).toDouble(), 3.5);
    }

    // A history reply is taken only with its marker, and only while it
    // answers the request that the current values would make.
    void historiesAreTaken_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("versionChangesMeanwhile");
        QTest::addColumn<bool>("taken");
        const QByteArray history = QStringLiteral("<h3>История изменений</h3><p>S1.20: fixes</p>").toUtf8();
        QTest::newRow("history") << history << false << true;
        // This body has an h3 heading like the accepted one, so the tag by itself must not count
        // as the marker.
        QTest::newRow("no marker") << QByteArray("<h3>changes</h3>") << false << false;
        // The same body as in the accepted row; only the version change makes the kernel refuse
        // it.
        QTest::newRow("asked with an older version") << history << true << false;
    }
    void historiesAreTaken()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, versionChangesMeanwhile);
        QFETCH(bool, taken);

        // Earlier texts, stored before the kernel is made so that it loads them. A refused reply
        // must leave both in place.
        QSettings().setValue(QStringLiteral("updatesHistory"), QStringLiteral("old dash"));
        QSettings().setValue(QStringLiteral("pdmUpdatesHistory"), QStringLiteral("old module"));
        // Slow enough that the version can change before the answer is in.
        m_peer->setResponse("/app.php", HttpResponse::slow(body, 8, 50, true));
        auto kernel = makeKernel(*m_peer);
        ReplyLog log(*kernel);
        QCOMPARE(kernel->updatesHistory(), QStringLiteral("old dash"));

        // The requests go out with the version known at this moment. The change follows directly,
        // before the test waits for the replies, so they answer a question the kernel would no
        // longer ask.
        kernel->webServerFileListRequest();
        if (versionChangesMeanwhile)
            kernel->setCurrFirmwareVersion(QStringLiteral("S1.20"));
        // Waits for both replies even where they are to be refused; otherwise the old texts would
        // be found simply because nothing had arrived yet.
        QVERIFY(log.waitFor(QStringLiteral("pdmUpdatesHistory")));
        QVERIFY(log.waitFor(QStringLiteral("?updatesHistory")));

        const QString text = QString::fromUtf8(body);
        QCOMPARE(kernel->updatesHistory(), taken ? text : QStringLiteral("old dash"));
        // The dash's version is part of the module's request as well, so changing it makes both
        // replies out of date.
        QCOMPARE(kernel->pdmUpdatesHistory(), taken ? text : QStringLiteral("old module"));
        // An accepted history is also written to the settings, and a refused one must not
        // overwrite what is stored there.
        QCOMPARE(kernel->store().value(QStringLiteral("updatesHistory")).toString(),
                 taken ? text : QStringLiteral("old dash"));
        QCOMPARE(kernel->store().value(QStringLiteral("pdmUpdatesHistory")).toString(),
                 taken ? text : QStringLiteral("old module"));
    }

    void localListFromFilesAlone_data()
    {
        const QString a = firmwareName(QStringLiteral("firmware"), QStringLiteral("S1.10"), kMd5);
        const QString b = firmwareName(QStringLiteral("firmware"), QStringLiteral("S1.20"), kMd5);
        const QString c = firmwareName(QStringLiteral("pdmFirmware"), QStringLiteral("S1.20"), kMd5);
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QList<QStringList>>("expected");
        QTest::addColumn<bool>("noFilesText");

        QTest::newRow("empty folder") << QStringList() << QList<QStringList>() << true;
        // The files are created out of order and expected as a, b, c. With S1.20 installed on the
        // dash, the module's file c is marked too, because this list compares the version and not
        // the kind. File a gets an empty flag, not "false".
        QTest::newRow("ascending names, installed version marked whatever the kind")
            << QStringList{c, QStringLiteral("notes.txt"), b, a}
            << QList<QStringList>{entry(a, "true", ""), entry(b, "true", "true"), entry(c, "true", "true")} << false;
        // The list is empty here as well, yet the text must not appear: it depends on the folder
        // having no files, not on the list having no entries.
        QTest::newRow("only files that are not firmware") << QStringList{QStringLiteral("log.olog")}
                                                          << QList<QStringList>() << false;
    }
    void localListFromFilesAlone()
    {
        QFETCH(QStringList, files);
        QFETCH(QList<QStringList>, expected);
        QFETCH(bool, noFilesText);

        QSettings().setValue(QStringLiteral("currFirmwareVersion"), QStringLiteral("S1.20"));
        QSettings().setValue(QStringLiteral("updatesHistory"), QStringLiteral("stored"));
        for (const QString &name : std::as_const(files))
            QVERIFY(writeFile(dataFolder() + name));
        auto kernel = makeKernel(*m_peer);
        // A leftover name of a download, which building the local list has to clear.
        kernel->setDownloadingFileName(dataFolder() + QStringLiteral("pending.bin"));
        QSignalSpy changed(kernel.get(), &oKiro::availableFirmwaresChanged);

        kernel->getLocalFirmwaresList();

        // Checked without waiting: the list is built within the call and announced once.
        QCOMPARE(changed.count(), 1);
        QList<QStringList> entries;
        for (const QVariant &v : kernel->availableFirmwares())
            entries << v.toStringList();
        QCOMPARE(entries, expected);
        QCOMPARE(kernel->downloadingFileName(), QString());
        QCOMPARE(kernel->updatesHistory(), noFilesText ? kNoLocalFiles : QStringLiteral("stored"));
        // The text is for this run only.
        QCOMPARE(kernel->store().value(QStringLiteral("updatesHistory")).toString(), QStringLiteral("stored"));
    }

    // Only a file of the data folder is deleted; the list is refreshed even
    // when nothing was there.
    void deleteLocalFileStaysInTheDataFolder_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("createdAt");
        QTest::addColumn<bool>("deleted");
        const QString name = firmwareName(QStringLiteral("firmware"), QStringLiteral("S1.10"), kMd5);
        QTest::newRow("file of the data folder") << name << dataFolder() + name << true;
        QTest::newRow("parent folder") << QStringLiteral("../outside.bin")
                                       << QDir(dataFolder() + QStringLiteral("..")).absolutePath()
                                              + QStringLiteral("/outside.bin")
                                       << false;
        QTest::newRow("absolute path") << okiro::test::sandboxPath() + QStringLiteral("/abs.bin")
                                       << okiro::test::sandboxPath() + QStringLiteral("/abs.bin") << false;
        // An empty createdAt means that no file is made and no existence is checked; what remains
        // to be tested is that the list is requested again.
        QTest::newRow("missing file") << name << QString() << false;
    }
    void deleteLocalFileStaysInTheDataFolder()
    {
        QFETCH(QString, fileName);
        QFETCH(QString, createdAt);
        QFETCH(bool, deleted);

        if (!createdAt.isEmpty())
            QVERIFY(writeFile(createdAt));
        auto kernel = makeKernel(*m_peer);
        ReplyLog log(*kernel);

        kernel->deleteLocalFile(fileName);

        // Checked before the event loop runs again, so the deletion must happen inside the call
        // and cannot be the work of the list reply, which may remove files too.
        if (!createdAt.isEmpty())
            QCOMPARE(QFileInfo::exists(createdAt), !deleted);
        // Expected in every row, also where the name was refused or the file was missing.
        QVERIFY(log.waitFor(QStringLiteral("listFirmwares")));
        if (!createdAt.isEmpty())
            QFile::remove(createdAt);
    }
};

OKIRO_TEST_MAIN(TestKernelUpdateService)
#include "tst_kernel_update_service.moc"
