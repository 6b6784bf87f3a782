// One firmware file from the update service into the data folder: the
// channel folder and the encoded name in the request, the checksum check,
// the saving and its message, progress, the time-out, and replies of
// abandoned downloads.

#include "KernelUpdateFixture.h"

#include "OkiroEnums.h"
#include "TestEnvironment.h"

#include <QTcpSocket>

using namespace kupdate;

namespace {

const QByteArray kBody = QByteArray("firmware image \x01\x02\x03", 18).repeated(50);
const QString kSavedOffline =
    QStringLiteral("Файл успешно сохранен, подключитесь к устройству с помощью WiFi, чтобы установить обновление");
const QString kSavedOnline = QStringLiteral("Файл успешно сохранен и готов к установке");

QString nameFor(const QByteArray &body, const QString &rest = QStringLiteral("a.bin"))
{
    return firmwareName(QStringLiteral("firmware"), QStringLiteral("S1.20"), md5(body), rest);
}

} // namespace

class TestKernelUpdateDownload : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<HttpPeer> m_peer;

private Q_SLOTS:
    void init()
    {
        m_peer = freshStateAndPeer(true);
        QVERIFY(m_peer);
    }
    void cleanup() { m_peer.reset(); }

    // The file is asked for in its channel's folder, its name
    // percent-encoded; a failed request ends the download without a file.
    void requestGoesToTheChannelFolder_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QByteArray>("path");
        const QString plain = nameFor(kBody);
        QTest::newRow("stable") << plain << "S" << "/stable/" + plain.toUtf8();
        QTest::newRow("beta") << plain << "B" << "/beta/" + plain.toUtf8();
        QTest::newRow("personal") << plain << "P" << "/personal/" + plain.toUtf8();
        QTest::newRow("other letter: the base itself") << plain << "s" << "/" + plain.toUtf8();
        const QString odd = nameFor(kBody, QStringLiteral("a b#c?d.bin"));
        QTest::newRow("space, # and ? encoded")
            << odd << "S" << "/stable/" + QUrl::toPercentEncoding(odd);
    }
    void requestGoesToTheChannelFolder()
    {
        QFETCH(QString, fileName);
        QFETCH(QString, type);
        QFETCH(QByteArray, path);

        auto kernel = makeKernel(*m_peer);
        ReplyLog log(*kernel);
        QSignalSpy changed(kernel.get(), &oKiro::availableFirmwaresChanged);

        kernel->webServerDownloadFile(fileName, type);
        QCOMPARE(kernel->downloadingFileName(), dataFolder() + fileName);
        QVERIFY(QTest::qWaitFor([&] { return requestsWithPath(*m_peer, path) == 1; }, kWaitMs));

        // Nothing answers there (404): the download ends without a file.
        QVERIFY(QTest::qWaitFor([&] { return kernel->downloadingFileName().isEmpty(); }, kWaitMs));
        QVERIFY(changed.count() >= 1);
        QVERIFY(!QFileInfo::exists(dataFolder() + fileName));
    }

    // A name from outside that is not a plain base name is never asked for
    // and never written; a download asked for afterwards is the only one.
    void unsafeNamesAreRefused_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::newRow("parent") << QStringLiteral("../") + nameFor(kBody);
        QTest::newRow("sub-folder") << QStringLiteral("x/") + nameFor(kBody);
        QTest::newRow("backslash") << QStringLiteral("..\\") + nameFor(kBody);
        QTest::newRow("empty") << QString();
    }
    void unsafeNamesAreRefused()
    {
        QFETCH(QString, fileName);
        const QString good = nameFor(kBody);
        m_peer->setResponse("/stable/" + good.toUtf8(), HttpResponse::ok(kBody));
        auto kernel = makeKernel(*m_peer);
        ReplyLog log(*kernel);

        kernel->webServerDownloadFile(fileName, QStringLiteral("S"));
        QCOMPARE(kernel->downloadingFileName(), QString());
        kernel->webServerDownloadFile(good, QStringLiteral("S"));
        QVERIFY(log.waitFor(QStringLiteral("stable/")));

        int fileRequests = 0;
        for (const HttpRequest &r : m_peer->requests())
            fileRequests += r.path.startsWith("/stable/") ? 1 : 0;
        QCOMPARE(fileRequests, 1);
        QVERIFY(QFileInfo::exists(dataFolder() + good));
        QVERIFY(!QFileInfo::exists(QDir(dataFolder() + QStringLiteral("..")).absolutePath() + QLatin1Char('/') + good));
    }

    // Saved and announced only when the body is the named file and the write
    // succeeded; then the list is asked for again.
    void downloadedFileIsChecked_data()
    {
        QTest::addColumn<QByteArray>("served");
        QTest::addColumn<bool>("olderCopy");
        QTest::addColumn<bool>("blocked"); // a folder stands where the file would go
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("saved");

        QTest::newRow("matching, no device") << kBody << false << false << 0 << kSavedOffline << true;
        QTest::newRow("matching, device connected") << kBody << true << false << 4 << kSavedOnline << true;
        QTest::newRow("checksum differs, older copy removed")
            << kBody + "!" << true << false << 0 << QString() << false;
        QTest::newRow("matching but not writable") << kBody << false << true << 0 << QString() << false;
    }
    void downloadedFileIsChecked()
    {
        QFETCH(QByteArray, served);
        QFETCH(bool, olderCopy);
        QFETCH(bool, blocked);
        QFETCH(int, status);
        QFETCH(QString, message);
        QFETCH(bool, saved);

        const QString name = nameFor(kBody);
        const QString local = dataFolder() + name;
        if (olderCopy)
            QVERIFY(writeFile(local, "older"));
        if (blocked)
            QVERIFY(QDir().mkpath(local));
        m_peer->setResponse("/stable/" + name.toUtf8(), HttpResponse::ok(served));
        auto kernel = makeKernel(*m_peer);
        ReplyLog log(*kernel);
        if (status != 0) {
            // The link's first attempt (to a closed port) must have failed
            // before a status is set: its failure resets the status.
            QTcpSocket *link = kernel->linkSocket();
            QVERIFY(QTest::qWaitFor([link] {
                return link->error() != QAbstractSocket::UnknownSocketError
                       && link->state() == QAbstractSocket::UnconnectedState;
            }, kWaitMs));
            kernel->setOkiroStatus(uint8_t(status)); // flashing: the link leaves it alone
        }
        kernel->setIsServerOnline(true);
        QSignalSpy messages(kernel.get(), &oKiro::showInfoMessage);

        kernel->webServerDownloadFile(name, QStringLiteral("S"));
        QVERIFY(log.waitFor(QStringLiteral("stable/")));

        QCOMPARE(kernel->downloadingFileName(), QString());
        QStringList texts;
        for (const QList<QVariant> &args : std::as_const(messages))
            texts << args.at(0).toString();
        QCOMPARE(texts, message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(QFileInfo(local).isFile(), saved);
        if (saved)
            QCOMPARE(readFile(local), kBody);
        QVERIFY(log.waitFor(QStringLiteral("listFirmwares")));
    }

    void progressNeedsAKnownTotal_data()
    {
        QTest::addColumn<qlonglong>("received");
        QTest::addColumn<qlonglong>("total");
        QTest::addColumn<int>("percent"); // -1: nothing emitted
        QTest::newRow("size not announced") << 50LL << -1LL << -1;
        QTest::newRow("zero total") << 50LL << 0LL << -1;
        QTest::newRow("quarter") << 50LL << 200LL << 25;
        QTest::newRow("rounded down") << 199LL << 200LL << 99;
        QTest::newRow("complete") << 200LL << 200LL << 100;
        QTest::newRow("more than announced") << 300LL << 200LL << 100;
        QTest::newRow("negative received") << -5LL << 200LL << 0;
        QTest::newRow("huge sizes") << (1LL << 61) << (1LL << 62) << 50;
    }
    void progressNeedsAKnownTotal()
    {
        QFETCH(qlonglong, received);
        QFETCH(qlonglong, total);
        QFETCH(int, percent);
        auto kernel = makeKernel(*m_peer);
        QSignalSpy progress(kernel.get(), &oKiro::progressMoving);

        kernel->webServerUpdateDownloadProgress(received, total);

        if (percent < 0) {
            QCOMPARE(progress.count(), 0);
        } else {
            QCOMPARE(progress.count(), 1);
            QCOMPARE(progress.at(0).at(0).toUInt(), uint(percent));
        }
    }

    // A download without progress is aborted at its time-out; its reply
    // then ends as a failure and is never saved.
    void timeoutAbortsTheDownload()
    {
        const QString name = nameFor(kBody);
        m_peer->setResponse("/stable/" + name.toUtf8(), HttpResponse::stall());
        auto kernel = makeKernel(*m_peer);
        ReplyLog log(*kernel);
        QSignalSpy changed(kernel.get(), &oKiro::availableFirmwaresChanged);
        QSignalSpy messages(kernel.get(), &oKiro::showInfoMessage);

        kernel->webServerDownloadFile(name, QStringLiteral("S"));
        QVERIFY(QTest::qWaitFor([&] { return requestsWithPath(*m_peer, "/stable/" + name.toUtf8()) == 1; }, kWaitMs));
        changed.clear();

        kernel->downloadTimeout();
        QCOMPARE(kernel->downloadingFileName(), QString());
        QVERIFY(log.waitFor(QStringLiteral("stable/")));
        QVERIFY(changed.count() >= 1);
        QCOMPARE(messages.count(), 0);
        QVERIFY(!QFileInfo::exists(dataFolder() + name));

        // A later time-out finds nothing to do.
        changed.clear();
        kernel->downloadTimeout();
        QCOMPARE(changed.count(), 0);
    }

    // A new download replaces the pending one: the earlier answer, even a
    // correct one, is not saved, and the new one still waits for its own.
    void replacedDownloadIsNotTakenForTheNext()
    {
        const QByteArray otherBody = "another image";
        const QString first = nameFor(kBody);
        const QString second = nameFor(otherBody, QStringLiteral("b.bin"));
        m_peer->setResponse("/stable/" + first.toUtf8(), HttpResponse::slow(kBody, 100, 50, true));
        m_peer->setResponse("/stable/" + second.toUtf8(), HttpResponse::stall());
        auto kernel = makeKernel(*m_peer);
        ReplyLog log(*kernel);
        QSignalSpy messages(kernel.get(), &oKiro::showInfoMessage);

        kernel->webServerDownloadFile(first, QStringLiteral("S"));
        QVERIFY(QTest::qWaitFor([&] { return requestsWithPath(*m_peer, "/stable/" + first.toUtf8()) == 1; }, kWaitMs));
        kernel->webServerDownloadFile(second, QStringLiteral("S"));
        QVERIFY(log.waitFor(first));

        QCOMPARE(kernel->downloadingFileName(), dataFolder() + second);
        QCOMPARE(messages.count(), 0);
        QVERIFY(!QFileInfo::exists(dataFolder() + first));
        QVERIFY(!QFileInfo::exists(dataFolder() + second));

        kernel->downloadTimeout();
        QCOMPARE(kernel->downloadingFileName(), QString());
    }

    // However a download ends (saved, refused by the service, timed out, or
    // forgotten for the local list), its progress ends with 100: on the
    // shared signal and as the firmware download's own work, which the
    // update page follows.
    void downloadProgressEnds_data()
    {
        QTest::addColumn<QString>("end");
        QTest::newRow("saved") << QStringLiteral("saved");
        QTest::newRow("not on the service") << QStringLiteral("not found");
        QTest::newRow("timed out half way") << QStringLiteral("timed out");
        QTest::newRow("forgotten for the local list") << QStringLiteral("local list");
    }
    void downloadProgressEnds()
    {
        QFETCH(QString, end);
        const QString name = nameFor(kBody);
        const QByteArray path = "/stable/" + name.toUtf8();
        if (end == QLatin1String("saved"))
            m_peer->setResponse(path, HttpResponse::ok(kBody));
        else if (end == QLatin1String("not found"))
            m_peer->setResponse(path, HttpResponse::withStatus(404, "Not Found", QByteArray(300, 'x')));
        else // half the file, a moment later (progress is reported at most every 100 ms), then nothing
            m_peer->setResponse(path, HttpResponse::raw({"HTTP/1.1 200 OK\r\nContent-Length: "
                                                             + QByteArray::number(kBody.size()) + "\r\n\r\n",
                                                         kBody.left(kBody.size() / 2)},
                                                        300, false));
        auto kernel = makeKernel(*m_peer);
        ReplyLog log(*kernel);
        QSignalSpy shared(kernel.get(), &oKiro::progressMoving);
        QList<uint> own;
        connect(kernel.get(), &oKiro::workProgress, this, [&](int work, uint progress) {
            QCOMPARE(work, int(oKiroEnums::FirmwareDownloadWork));
            own << progress;
        });

        kernel->webServerDownloadFile(name, QStringLiteral("S"));
        if (end == QLatin1String("timed out") || end == QLatin1String("local list")) {
            QVERIFY(QTest::qWaitFor([&] { return !own.isEmpty(); }, kWaitMs));
            QVERIFY2(own.last() < 100, qPrintable(QString::number(own.last())));
            if (end == QLatin1String("timed out"))
                kernel->downloadTimeout();
            else
                kernel->getLocalFirmwaresList();
        }
        // (A forgotten download's reply is left to run out unseen.)
        if (end != QLatin1String("local list"))
            QVERIFY(log.waitFor(QStringLiteral("stable/")));
        QCOMPARE(kernel->downloadingFileName(), QString());
        QVERIFY(!own.isEmpty());
        QCOMPARE(own.last(), 100u);
        QCOMPARE(shared.last().at(0).toUInt(), 100u);
        QCOMPARE(QFileInfo::exists(dataFolder() + name), end == QLatin1String("saved"));
    }

    // The local list ends a pending download: its answer is dropped.
    void localListForgetsThePendingDownload()
    {
        const QString name = nameFor(kBody);
        m_peer->setResponse("/stable/" + name.toUtf8(), HttpResponse::slow(kBody, 100, 50, true));
        auto kernel = makeKernel(*m_peer);
        ReplyLog log(*kernel);
        QSignalSpy messages(kernel.get(), &oKiro::showInfoMessage);

        kernel->webServerDownloadFile(name, QStringLiteral("S"));
        kernel->getLocalFirmwaresList();
        QCOMPARE(kernel->downloadingFileName(), QString());
        QVERIFY(log.waitFor(QStringLiteral("stable/")));

        QCOMPARE(messages.count(), 0);
        QVERIFY(!QFileInfo::exists(dataFolder() + name));
    }
};

OKIRO_TEST_MAIN(TestKernelUpdateDownload)
#include "tst_kernel_update_download.moc"
