/*
 * Runs a Downloader against a scripted HTTP peer on the loopback interface and checks what its
 * caller can observe: return values, signals, the busy state and the file left on disk. A typical
 * test scripts the peer's answer, attaches signal spies, starts the download and then waits on a
 * spy, which runs the event loop that moves both the peer and the downloader. Success is reported
 * through done, failure through dl_error with a reason, and dl_progress goes back to 0 at the end
 * of either. The tests share two target names in the sandbox folder, so init() deletes both files
 * before a test can mistake an old one for its own result.
 */
#include "Downloader.h"
#include "FileSizeLimit.h"
#include "HttpPeer.h"
#include "TestEnvironment.h"

#include <QFile>
#include <QTcpServer>

using okiro::test::HttpPeer;
using okiro::test::HttpResponse;

namespace {

constexpr int kWaitMs = 5000;       // upper bound for anything the loopback peer does
// Other delays are derived from this value to keep their relation to the timeout: 2 * 250 = 500 ms
// lies well past it, 250 / 3 = 83 ms well inside it.
constexpr int kInactivityMs = 250;  // stands in for the real 7000 ms

// Gives an empty array both for an empty file and for one that cannot be opened, so tests that
// expect no file ask QFile::exists() instead.
QByteArray fileContent(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The same size always gives the same bytes: 7, 138, then 269 & 0xFF = 13, and so on. Because 131
// is odd, 256 bytes in a row hold every byte value once, zero and line ends included, so a body
// treated as text or cut at a zero byte would not compare equal.
QByteArray patternBody(int size)
{
    // Leaving the memory uninitialized is fine because the loop writes each of the bytes.
    QByteArray body(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        body[i] = char((i * 131 + 7) & 0xFF);
    return body;
}

// Takes the first argument of each recorded signal, in the order of emission, which is what the
// checks for rising values and for a final 0 depend on.
QList<uint> progressValues(const QSignalSpy &spy)
{
    QList<uint> values;
    for (const auto &args : spy)
        values.append(args.at(0).toUInt());
    return values;
}

} // namespace

class TestNetDownloader : public QObject
{
    Q_OBJECT
private:
    // Only builds the path; nothing is created on disk.
    QString target(const QString &name) const { return okiro::test::sandboxPath() + QLatin1Char('/') + name; }

    // Points the downloader at `remote` on the peer and `local` in the
    // sandbox, and starts it.
    bool startDownload(Downloader &downloader, const HttpPeer &peer, const QString &remote,
                       const QString &local = QStringLiteral("app.dmg")) const
    {
        // The remote name is appended without a separator, so baseUrl() has to end in a slash. The
        // peer's answers are registered with the leading slash: "app.dmg" here is "/app.dmg"
        // there.
        downloader.setUrl(peer.baseUrl() + remote);
        downloader.setFilePath(target(local));
        return downloader.download();
    }

private Q_SLOTS:
    // Qt Test calls this before each test function and again before each data row. remove()
    // returning false for a file that does not exist is the normal case and is ignored.
    void init()
    {
        QFile::remove(target(QStringLiteral("app.dmg")));
        QFile::remove(target(QStringLiteral("second.dmg")));
    }

    void completeDownloadReplacesTheFile()
    {
        HttpPeer peer;
        QVERIFY(peer.listen());
        const QByteArray body = patternBody(64 * 1024);
        // 64 KiB in pieces of 16 KiB makes four pieces, so progress can be seen in steps. The last
        // argument is true where the size is announced; the test for an unknown size passes false.
        peer.setResponse("/app.dmg", HttpResponse::slow(body, 16 * 1024, 20, true));
        {
            // The target already holds other content, so equality with the new body below shows
            // replacement, not appending. The block closes the file, and so flushes it, before the
            // download starts.
            QFile old(target(QStringLiteral("app.dmg")));
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("an older installer that is longer than nothing");
        }

        Downloader downloader;
        QSignalSpy done(&downloader, &Downloader::done);
        QSignalSpy errors(&downloader, &Downloader::dl_error);
        QSignalSpy progress(&downloader, &Downloader::dl_progress);
        QVERIFY(startDownload(downloader, peer, QStringLiteral("app.dmg")));
        // No event loop has run since the start, so the busy state must be set inside download()
        // itself.
        QVERIFY(downloader.isBusy());

        QVERIFY(done.wait(kWaitMs));
        QCOMPARE(done.count(), 1);
        QCOMPARE(errors.count(), 0);
        QCOMPARE(fileContent(target(QStringLiteral("app.dmg"))), body);
        QVERIFY(!downloader.isBusy());
        // A finished download clears its address and path, so both have to be set again before the
        // next one, as startDownload() does.
        QVERIFY(downloader.url().isEmpty());
        QVERIFY(downloader.filePath().isEmpty());

        const QList<uint> values = progressValues(progress);
        // At least two values must exist: the 100 of the complete body and the 0 that follows it.
        QVERIFY(values.size() >= 2);
        QCOMPARE(values.last(), 0u); // the end of a download resets the bar
        QVERIFY(values.contains(100u));
        // The last value is left out because the reset to 0 would break the rising order. With 25,
        // 50, 75, 100, 0 the index runs from 1 to 3 and the pair 100, 0 is never compared.
        for (int i = 1; i + 1 < values.size(); ++i)
            QVERIFY2(values.at(i) >= values.at(i - 1) && values.at(i) <= 100, "progress runs 0..100 upwards");
    }

    void secondDownloadWhileBusyIsRefused()
    {
        HttpPeer peer;
        QVERIFY(peer.listen());
        const QByteArray body = patternBody(2048);
        peer.setResponse("/app.dmg", HttpResponse::slow(body, 512, 30, true));

        Downloader downloader;
        QSignalSpy done(&downloader, &Downloader::done);
        QVERIFY(startDownload(downloader, peer, QStringLiteral("app.dmg")));
        // No event loop runs between the two calls, so the first download cannot have ended yet
        // and the refusal does not depend on timing.
        QVERIFY(!downloader.download());
        QVERIFY(done.wait(kWaitMs));
        // The refused call must not disturb the running download, which still delivers its whole
        // body.
        QCOMPARE(fileContent(target(QStringLiteral("app.dmg"))), body);
    }

    void unusableSetupDoesNotStart_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("path");
        QTest::newRow("empty url") << QString() << "app.dmg";
        QTest::newRow("no scheme") << "just words" << "app.dmg";
        // The address is well formed here, so the empty path alone has to cause the refusal.
        QTest::newRow("empty path") << "http://127.0.0.1:1/app.dmg" << QString();
    }
    void unusableSetupDoesNotStart()
    {
        QFETCH(QString, url);
        QFETCH(QString, path);
        Downloader downloader;
        downloader.setUrl(url);
        // target() of an empty name would give the sandbox path with a slash, which is not empty,
        // so the empty path is passed on as it is.
        downloader.setFilePath(path.isEmpty() ? QString() : target(path));
        QVERIFY(!downloader.download());
        QVERIFY(!downloader.isBusy());
    }

    void stalledServerTimesOutAndIsAborted()
    {
        HttpPeer peer;
        QVERIFY(peer.listen());
        peer.setResponse("/app.dmg", HttpResponse::stall());

        Downloader downloader;
        downloader.setInactivityInterval(kInactivityMs);
        QSignalSpy errors(&downloader, &Downloader::dl_error);
        QSignalSpy progress(&downloader, &Downloader::dl_progress);
        QSignalSpy done(&downloader, &Downloader::done);
        QVERIFY(startDownload(downloader, peer, QStringLiteral("app.dmg")));

        QVERIFY(errors.wait(kWaitMs));
        QCOMPARE(errors.count(), 1);
        QCOMPARE(errors.at(0).at(0).value<Downloader::DL_Errors>(), Downloader::TimeOut);
        // The single 0 is the reset that goes with the error; no percentage was reported before
        // it.
        QCOMPARE(progressValues(progress), QList<uint>{0u});
        QVERIFY(!downloader.isBusy());
        // The request is abandoned for real: the connection goes away.
        QTRY_COMPARE_WITH_TIMEOUT(peer.openConnections(), 0, kWaitMs);
        // Keeps the event loop running for another 500 ms, so a timer left armed after the abort
        // would show up as a second error.
        QTest::qWait(2 * kInactivityMs);
        QCOMPARE(errors.count(), 1);
        QCOMPARE(done.count(), 0);
        QVERIFY(!QFile::exists(target(QStringLiteral("app.dmg"))));
    }

    // A request that timed out must not answer for the next one: its late
    // body would otherwise land in the next download's file.
    void lateAnswerOfAbandonedRequestIsNotTaken()
    {
        HttpPeer peer;
        QVERIFY(peer.listen());
        const QByteArray lateBody("stale installer");
        const QByteArray freshBody = patternBody(4096);
        // A complete, well-formed answer with the matching length of 15 bytes, so nothing in the
        // answer itself would make a client reject it.
        const QByteArray lateAnswer = "HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(lateBody.size())
                                      + "\r\nConnection: close\r\n\r\n" + lateBody;
        // Nothing for 2 inactivity intervals, then a complete answer.
        peer.setResponse("/late.dmg", HttpResponse::raw({QByteArray(), lateAnswer}, 2 * kInactivityMs));
        // The next download runs longer than the late answer takes to come.
        peer.setResponse("/fresh.dmg", HttpResponse::slow(freshBody, 1024, kInactivityMs / 3, true));

        Downloader downloader;
        downloader.setInactivityInterval(kInactivityMs);
        QSignalSpy errors(&downloader, &Downloader::dl_error);
        QSignalSpy done(&downloader, &Downloader::done);
        QVERIFY(startDownload(downloader, peer, QStringLiteral("late.dmg")));
        QVERIFY(errors.wait(kWaitMs));
        QCOMPARE(errors.at(0).at(0).value<Downloader::DL_Errors>(), Downloader::TimeOut);

        // Started at once on the same object, with another local name. A late body would therefore
        // show either in second.dmg or in app.dmg, and both are checked below.
        QVERIFY(startDownload(downloader, peer, QStringLiteral("fresh.dmg"), QStringLiteral("second.dmg")));
        QVERIFY(done.wait(kWaitMs));
        QTest::qWait(kInactivityMs);

        QCOMPARE(done.count(), 1);
        QCOMPARE(errors.count(), 1);
        QCOMPARE(fileContent(target(QStringLiteral("second.dmg"))), freshBody);
        QVERIFY(!QFile::exists(target(QStringLiteral("app.dmg"))));
    }

    // Data that keeps flowing is progress even when the server announced no
    // size: such a download completes, and no percentage is made up for it.
    void unknownSizeKeepsGoingWithoutPercentages()
    {
        HttpPeer peer;
        QVERIFY(peer.listen());
        const QByteArray body = patternBody(6 * 512);
        // Six pieces, each well inside the inactivity interval, together
        // far longer than it.
        peer.setResponse("/app.dmg", HttpResponse::slow(body, 512, kInactivityMs / 3, false));

        Downloader downloader;
        downloader.setInactivityInterval(kInactivityMs);
        QSignalSpy done(&downloader, &Downloader::done);
        QSignalSpy errors(&downloader, &Downloader::dl_error);
        QSignalSpy progress(&downloader, &Downloader::dl_progress);
        QVERIFY(startDownload(downloader, peer, QStringLiteral("app.dmg")));
        QVERIFY(done.wait(kWaitMs));
        QCOMPARE(errors.count(), 0);
        QCOMPARE(fileContent(target(QStringLiteral("app.dmg"))), body);
        // Only at the very end, when the size is finally known, may 100 show.
        const QList<uint> values = progressValues(progress);
        QCOMPARE(values.last(), 0u);
        for (uint value : values)
            QVERIFY2(value == 0u || value == 100u, "no percentage without a known size");
    }

    // The first two rows expect silence because no percentage can be formed. The other three, in
    // spite of the name, expect exactly one value.
    void progressWithoutUsableTotalEmitsNothing_data()
    {
        QTest::addColumn<qlonglong>("received");
        QTest::addColumn<qlonglong>("total");
        QTest::addColumn<QList<uint>>("expected");
        QTest::newRow("unknown total") << 100LL << -1LL << QList<uint>{};
        QTest::newRow("zero total") << 100LL << 0LL << QList<uint>{};
        QTest::newRow("half") << 50LL << 100LL << QList<uint>{50u};
        // 300 of 100 would be 300 percent; the value is capped at 100.
        QTest::newRow("more than announced") << 300LL << 100LL << QList<uint>{100u};
        // Neither size fits a signed 32-bit integer, and 3000000000 * 100 does not fit an unsigned
        // one either, so 75 comes out only with wider arithmetic.
        QTest::newRow("large sizes") << 3000000000LL << 4000000000LL << QList<uint>{75u};
    }
    void progressWithoutUsableTotalEmitsNothing()
    {
        QFETCH(qlonglong, received);
        QFETCH(qlonglong, total);
        QFETCH(QList<uint>, expected);
        HttpPeer peer;
        QVERIFY(peer.listen());
        peer.setResponse("/app.dmg", HttpResponse::stall());
        Downloader downloader;
        QVERIFY(startDownload(downloader, peer, QStringLiteral("app.dmg")));
        // Attached after the start so that it records just the direct call below. The peer stalls
        // and no event loop runs in between, so nothing else can add a value.
        QSignalSpy progress(&downloader, &Downloader::dl_progress);
        downloader.downloadProgress(received, total);
        QCOMPARE(progressValues(progress), expected);
    }

    void unwritableTargetReportsError1()
    {
        HttpPeer peer;
        QVERIFY(peer.listen());
        peer.setResponse("/app.dmg", HttpResponse::ok("installer"));
        // A regular file where the folder should be: no file can go there.
        const QString notAFolder = target(QStringLiteral("plain-file"));
        {
            QFile f(notAFolder);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }

        Downloader downloader;
        QSignalSpy errors(&downloader, &Downloader::dl_error);
        QSignalSpy done(&downloader, &Downloader::done);
        downloader.setUrl(peer.baseUrl() + QStringLiteral("app.dmg"));
        downloader.setFilePath(notAFolder + QStringLiteral("/app.dmg"));
        // The start still succeeds: a target that cannot be written is not a refusal but is
        // reported later through dl_error.
        QVERIFY(downloader.download());
        QVERIFY(errors.wait(kWaitMs));
        QCOMPARE(errors.count(), 1);
        QCOMPARE(errors.at(0).at(0).value<Downloader::DL_Errors>(), Downloader::FileWriteError);
        QCOMPARE(done.count(), 0);
        QVERIFY(!downloader.isBusy());
    }

    // A file small enough to sit whole in the write buffer fails only when
    // that is flushed: still an error, and the old file stays.
    void fullDiskReportsError1AndKeepsTheOldFile()
    {
        HttpPeer peer;
        QVERIFY(peer.listen());
        const QByteArray body = patternBody(2000);
        peer.setResponse("/app.dmg", HttpResponse::ok(body));
        const QByteArray old("the installer downloaded before");
        {
            QFile f(target(QStringLiteral("app.dmg")));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(old);
        }

        Downloader downloader;
        QSignalSpy errors(&downloader, &Downloader::dl_error);
        QSignalSpy done(&downloader, &Downloader::done);
        {
            // The body of 2000 bytes is larger than the 1000 given here. The old file is written
            // before this block and read back after it, so just the transfer runs under the limit.
            OKIRO_FULL_DISK(fullDisk, 1000);
            QVERIFY(startDownload(downloader, peer, QStringLiteral("app.dmg")));
            QVERIFY(errors.wait(kWaitMs));
        }
        QCOMPARE(errors.at(0).at(0).value<Downloader::DL_Errors>(), Downloader::FileWriteError);
        QCOMPARE(done.count(), 0);
        // A downloader that emptied the target before the new data was safely written would fail
        // here.
        QCOMPARE(fileContent(target(QStringLiteral("app.dmg"))), old);
    }

    void networkFailureReportsError2_data()
    {
        QTest::addColumn<bool>("refused");
        QTest::newRow("connection refused") << true;
        // No answer is registered for missing.dmg, so this row uses whatever failure the peer
        // gives for an unknown path.
        QTest::newRow("file missing on the server") << false;
    }
    void networkFailureReportsError2()
    {
        QFETCH(bool, refused);
        HttpPeer peer;
        QVERIFY(peer.listen());
        QString url = peer.baseUrl() + QStringLiteral("missing.dmg");
        if (refused) {
            // Port 0 lets the system pick a free port. The number is read before close(), since a
            // server that no longer listens reports 0, and after close() a connection to that port
            // is refused.
            QTcpServer closed;
            QVERIFY(closed.listen(QHostAddress::LocalHost, 0));
            url = QStringLiteral("http://127.0.0.1:%1/app.dmg").arg(closed.serverPort());
            closed.close();
        }

        Downloader downloader;
        QSignalSpy errors(&downloader, &Downloader::dl_error);
        QSignalSpy progress(&downloader, &Downloader::dl_progress);
        QSignalSpy done(&downloader, &Downloader::done);
        downloader.setUrl(url);
        downloader.setFilePath(target(QStringLiteral("app.dmg")));
        QVERIFY(downloader.download());
        QVERIFY(errors.wait(kWaitMs));
        QTest::qWait(50); // the reply's own finished() follows its error
        QCOMPARE(errors.count(), 1);
        QCOMPARE(errors.at(0).at(0).value<Downloader::DL_Errors>(), Downloader::NetworkError);
        // value() gives 0 for an index outside the list, so a download that failed without any
        // progress signal is accepted too; last() must not be called on an empty list.
        QCOMPARE(progressValues(progress).value(progress.count() - 1), 0u);
        QCOMPARE(done.count(), 0);
        QVERIFY(!downloader.isBusy());
        // An error answer from the server must not be stored as if it were the installer.
        QVERIFY(!QFile::exists(target(QStringLiteral("app.dmg"))));
    }
};

// The .moc include that follows is needed because the Q_OBJECT class is defined in a .cpp file;
// without it the meta-object code would be missing at link time.
OKIRO_TEST_MAIN(TestNetDownloader)
#include "tst_net_downloader.moc"
