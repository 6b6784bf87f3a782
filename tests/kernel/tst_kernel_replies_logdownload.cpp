// Downloading a log file from a fake dash: per-packet acknowledgement, a
// damaged packet asked for again, a silent period re-requested by the
// watchdog, giving up, and where the finished file is written.

#include "RepliesLink.h"

#include "CompressedContainer.h"
#include "FileSizeLimit.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSettings>

using namespace replies_test;

namespace {

// Packet ends fall on multiples of this: the first packet covers bytes 0 to 1023 and ends at 1024,
// the second ends at 2048. The expected acknowledgement and re-request offsets below are worked
// out from it.
constexpr int kPacketSize = 1024;
constexpr uint32_t kMiB = 1024 * 1024;
const QString kTooLargeText = QStringLiteral("Лог слишком большой для загрузки (больше 512 МБ), загрузка отменена");

// The contents matter as well as the length: a plain run of equal bytes is turned down once
// received, as unreadableFileIsNotKept() shows, so tests that expect a saved file take their log
// from here.
QByteArray logFile()
{
    return packedNoise(6000, 7);
}

// A file that cannot be opened gives the same empty array as an empty file, so compare the result
// only with contents that are not empty.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Each test builds its own LinkedKernel, sets up the fake dash before startAndSettle(), names the
// log and then queues GetLogFile. The name has to be set first because the finished file is saved
// under it. A responder sees the messages the dash receives: returning true means the test has
// dealt with the message and the fake's own answer is left out, returning false lets the fake
// answer as usual. Success shows as localLogsFileListUpdateSignal, failure as a text in
// showInfoMessage.
class TestKernelRepliesLogDownload : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls init() before each test function and again before each data row, so the rows
    // of one test get the same preparation as separate tests.
    void init()
    {
        ktest::cleanStoreClosedPort();
    }

    // Both firmware texts lead to the same expected acknowledgements and the same file, so the
    // rows differ only in what the dash reports about itself and how it numbers its packets.
    void downloadWithADamagedPacket_data()
    {
        QTest::addColumn<QByteArray>("firmware");
        QTest::newRow("packets carry their end offset") << QByteArray("0120");
        QTest::newRow("older firmware") << QByteArray("0110");
    }
    void downloadWithADamagedPacket()
    {
        QFETCH(QByteArray, firmware);
        const QByteArray file = logFile();
        LinkedKernel link(FakeDevice::Role::Dash);
        link.device.setFirmwareText(firmware);
        link.device.setLogFile(file, kPacketSize);
        // The second packet arrives damaged once.
        bool spoiled = false;
        // The acknowledgement carrying 1024 is what makes the dash send its second packet, so this
        // is the moment to replace that packet. Returning true keeps the fake from sending a good
        // copy as well; once the flag is set, later messages get the fake's normal answers.
        link.device.setResponder([&](const FakeDevice::Received &m) {
            if (spoiled || !m.isCommand() || m.type != oKiroEnums::LogPacketVerify || m.parameter != kPacketSize)
                return false;
            spoiled = true;
            // The fault is switched on around a single send. Left on, it would also damage the
            // repeat that the kernel asks for, and the download could not finish.
            link.device.setFault(FakeDevice::Fault::BadPayloadCrc);
            // The parameter is the end offset of the packet while the data starts one packet
            // earlier: bytes 1024 to 2047 go out with 2048.
            link.device.sendData(oKiroEnums::LogFileData, 2 * kPacketSize, file.mid(kPacketSize, kPacketSize));
            link.device.setFault(FakeDevice::Fault::None);
            return true;
        });
        QVERIFY(link.startAndSettle(true));
        oKiro &kernel = *link.kernel;
        const QString folder = kernel.dataFolder();
        // Removing a file left by an earlier run makes sure that the one opened below was written
        // by this download.
        QFile::remove(QDir(folder).filePath(QStringLiteral("run 1.olog")));

        // A spy records only what is emitted after its creation, so all of them exist before the
        // request is queued.
        QSignalSpy stored(&kernel, &oKiro::localLogsFileListUpdateSignal);
        QSignalSpy progress(&kernel, &oKiro::progressMoving);
        QSignalSpy infos(&kernel, &oKiro::showInfoMessage);
        kernel.setLogNameToSave(QStringLiteral("run 1"));
        kernel.sendToOkiroQueue(kCommand, oKiroEnums::GetLogFile, 2);
        QVERIFY(stored.wait(kLinkWaitMs));

        QFile saved(QDir(folder).filePath(QStringLiteral("run 1.olog")));
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QCOMPARE(saved.readAll(), file);
        QCOMPARE(infos.count(), 0);
        // The name is cleared once the log is stored, so the next download has to set its own.
        QCOMPARE(kernel.logNameToSave(), QString());
        QCOMPARE(progress.last().at(0).toUInt(), 100u);

        // Every packet acknowledged with the count held; the damaged one
        // answered with the offset to continue from.
        QList<uint32_t> verified;
        // The loop stops short of the file size and the size is added once afterwards. A file of
        // 2500 bytes would give 1024, 2048, 2500; one of exactly 2048 would give 1024, 2048
        // without a duplicate.
        for (uint32_t at = kPacketSize; at < uint32_t(file.size()); at += kPacketSize)
            verified << at;
        verified << uint32_t(file.size());
        // The file can be stored before the last acknowledgement has reached the dash, hence the
        // wait. It accepts a larger count too, and the comparison of the whole list that follows
        // then fails on any extra one.
        QVERIFY(link.waitUntil([&] {
            return link.receivedCount(kCommand, oKiroEnums::LogPacketVerify) >= verified.size();
        }));
        QCOMPARE(parametersOf(link.device.receivedOf(kCommand, oKiroEnums::LogPacketVerify)), verified);
        // When the packet ending at 2048 was rejected the kernel held 1024 bytes, so it asks to
        // continue from 1024 and not from the end of the bad packet.
        QCOMPARE(parametersOf(link.device.receivedOf(kCommand, oKiroEnums::LogPacketCrcBAD)),
                 QList<uint32_t>{kPacketSize});
        // The parameter given to sendToOkiroQueue() has to reach the dash unchanged.
        QCOMPARE(link.device.receivedOf(kCommand, oKiroEnums::GetLogFile).first().parameter, 2u);
    }

    // With the first acknowledgement unanswered, both sides would wait for each other. The
    // watchdog handler is called directly, so the test does not depend on the length of the real
    // period.
    void silentPeriodIsRequestedAgain()
    {
        const QByteArray file = logFile();
        LinkedKernel link(FakeDevice::Role::Dash);
        link.device.setFirmwareText("0120");
        link.device.setLogFile(file, kPacketSize);
        // The answer to the first acknowledgement is lost.
        bool swallowed = false;
        link.device.setResponder([&](const FakeDevice::Received &m) {
            if (swallowed || !m.isCommand() || m.type != oKiroEnums::LogPacketVerify)
                return false;
            swallowed = true;
            return true;
        });
        QVERIFY(link.startAndSettle(true));
        oKiro &kernel = *link.kernel;
        QSignalSpy stored(&kernel, &oKiro::localLogsFileListUpdateSignal);
        kernel.setLogNameToSave(QStringLiteral("silent"));
        kernel.sendToOkiroQueue(kCommand, oKiroEnums::GetLogFile, 0);
        // Once the acknowledgement has been swallowed, the first packet is known to be held.
        // Expiring the watchdog earlier could ask for offset 0 instead of 1024.
        QVERIFY(link.waitUntil([&] { return swallowed; }, kLinkWaitMs));

        kernel.logDataTimeout(); // the watchdog's period ran out
        QVERIFY(stored.wait(kLinkWaitMs));
        // Silence is answered with the same command as a damaged packet, carrying the count of
        // bytes held.
        QCOMPARE(parametersOf(link.device.receivedOf(kCommand, oKiroEnums::LogPacketCrcBAD)),
                 QList<uint32_t>{kPacketSize});
        QFile saved(QDir(kernel.dataFolder()).filePath(QStringLiteral("silent.olog")));
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QCOMPARE(saved.readAll(), file);
    }

    // The requests column is the number of expiries that still ask for data; the one after them
    // gives up. Online that is the sixth expiry, offline the first.
    void watchdogGivesUp_data()
    {
        QTest::addColumn<bool>("online");
        QTest::addColumn<int>("requests");
        QTest::newRow("online: five requests, then giving up") << true << 5;
        QTest::newRow("offline: giving up at once") << false << 0;
    }
    void watchdogGivesUp()
    {
        QFETCH(bool, online);
        QFETCH(int, requests);
        LinkedKernel link(FakeDevice::Role::Dash);
        link.device.setLogFile(logFile(), kPacketSize);
        // The dash announces the file but never sends a packet.
        link.device.setResponder([&](const FakeDevice::Received &m) {
            // The announced 5000 bytes start a transfer that gets no data. The re-requests are
            // swallowed below, since the fake's own answer to them would be packets.
            if (m.isCommand() && m.type == oKiroEnums::GetLogFile) {
                link.device.sendCommand(oKiroEnums::GetLogFile, 5000);
                return true;
            }
            return m.isCommand() && m.type == oKiroEnums::LogPacketCrcBAD;
        });
        QVERIFY(link.startAndSettle(true));
        oKiro &kernel = *link.kernel;
        QSignalSpy infos(&kernel, &oKiro::showInfoMessage);
        kernel.setLogNameToSave(QStringLiteral("never"));
        kernel.sendToOkiroQueue(kCommand, oKiroEnums::GetLogFile, 0);
        // The request has to reach the dash before the status changes, so that the offline row
        // breaks off a download already asked for.
        QVERIFY(link.waitUntil([&] { return link.receivedCount(kCommand, oKiroEnums::GetLogFile) == 1; }));
        if (!online)
            kernel.setOkiroStatus(oKiroEnums::oKiroOffline);

        // These expiries may only ask again. The message must still be absent after the last of
        // them and appear with the single call that follows.
        for (int expiry = 0; expiry < requests; ++expiry)
            kernel.logDataTimeout();
        QCOMPARE(infos.count(), 0);
        kernel.logDataTimeout();
        QCOMPARE(texts(infos), QStringList{QStringLiteral("Упс, что-то пошло не так")});
        QCOMPARE(kernel.logNameToSave(), QString());
        // The re-requests travel over the link, so they are counted after a wait. With 0 expected
        // the condition holds at once, and the quiet period that follows is what would reveal a
        // request too many.
        QVERIFY(link.waitUntil([&] { return link.receivedCount(kCommand, oKiroEnums::LogPacketCrcBAD) == requests; }));
        QTest::qWait(kQuietMs);
        QCOMPARE(link.receivedCount(kCommand, oKiroEnums::LogPacketCrcBAD), requests);
        QVERIFY(!QFile::exists(QDir(kernel.dataFolder()).filePath(QStringLiteral("never.olog"))));
    }

    // Slashes and backslashes both become underscores and dots are kept, then the suffix is added:
    // "../../escaped" turns into ".._.._escaped.olog", and ".." plus ".olog" gives "...olog".
    void fileNameStaysInTheDataFolder_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("fileName");
        QTest::newRow("plain") << QStringLiteral("лог 7") << QStringLiteral("лог 7.olog");
        QTest::newRow("parent folders") << QStringLiteral("../../escaped") << QStringLiteral(".._.._escaped.olog");
        QTest::newRow("absolute path") << QStringLiteral("/tmp/escaped") << QStringLiteral("_tmp_escaped.olog");
        QTest::newRow("backslashes") << QStringLiteral("..\\..\\escaped") << QStringLiteral(".._.._escaped.olog");
        QTest::newRow("just dots") << QStringLiteral("..") << QStringLiteral("...olog");
    }
    void fileNameStaysInTheDataFolder()
    {
        QFETCH(QString, name);
        QFETCH(QString, fileName);
        const QByteArray file = logFile();
        LinkedKernel link(FakeDevice::Role::Dash);
        link.device.setFirmwareText("0120");
        link.device.setLogFile(file, 4096);
        QVERIFY(link.startAndSettle(true));
        oKiro &kernel = *link.kernel;
        const QDir folder(kernel.dataFolder());
        // Some expected names begin with a dot and count as hidden on Unix, so a listing without
        // QDir::Hidden would miss them.
        const QStringList before = folder.entryList(QDir::Files | QDir::Hidden);

        QSignalSpy stored(&kernel, &oKiro::localLogsFileListUpdateSignal);
        kernel.setLogNameToSave(name);
        kernel.sendToOkiroQueue(kCommand, oKiroEnums::GetLogFile, 0);
        QVERIFY(stored.wait(kLinkWaitMs));
        QFile saved(folder.filePath(fileName));
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QCOMPARE(saved.readAll(), file);
        QStringList after = folder.entryList(QDir::Files | QDir::Hidden);
        // With the expected file taken out, the listing must equal the earlier one, which also
        // rules out a second copy under another name or a leftover temporary file.
        after.removeOne(fileName);
        QCOMPARE(after, before);
        // Two rows expect the name ".._.._escaped.olog". A file left by one would be in the next
        // row's first listing but taken out of its second, and the comparison would fail.
        saved.remove();
        // These are the places where the names would lead if they were used as paths unchanged.
        QVERIFY(!QFile::exists(folder.absoluteFilePath(QStringLiteral("../../escaped.olog"))));
        QVERIFY(!QFile::exists(QStringLiteral("/tmp/escaped.olog")));
    }

    void existingFileIsReplaced()
    {
        const QByteArray file = logFile();
        LinkedKernel link(FakeDevice::Role::Dash);
        link.device.setLogFile(file, 4096);
        QVERIFY(link.startAndSettle(true));
        oKiro &kernel = *link.kernel;
        const QString path = QDir(kernel.dataFolder()).filePath(QStringLiteral("again.olog"));
        {
            // The inner scope closes the file, which writes it out before the download starts.
            // Saving over longer contents without cutting them off would leave a tail of x bytes,
            // and the comparison at the end would catch it.
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write(QByteArray(20000, 'x'));
        }
        QSignalSpy stored(&kernel, &oKiro::localLogsFileListUpdateSignal);
        kernel.setLogNameToSave(QStringLiteral("again"));
        kernel.sendToOkiroQueue(kCommand, oKiroEnums::GetLogFile, 0);
        QVERIFY(stored.wait(kLinkWaitMs));
        QFile saved(path);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QCOMPARE(saved.readAll(), file);
    }

    // A log that does not fit on the disk: the user is told, and an older log
    // of that name stays whole.
    void fullDiskKeepsTheOldLog()
    {
        const QByteArray file = logFile();
        LinkedKernel link(FakeDevice::Role::Dash);
        link.device.setLogFile(file, kPacketSize);
        QVERIFY(link.startAndSettle(true));
        oKiro &kernel = *link.kernel;
        const QDir folder(kernel.dataFolder());
        const QString path = folder.filePath(QStringLiteral("full.olog"));
        const QByteArray old = packedNoise(500, 3);
        {
            QFile oldFile(path);
            QVERIFY(oldFile.open(QIODevice::WriteOnly));
            oldFile.write(old);
        }
        // Taken after the old log is written, so the listing at the end must show that log and no
        // partial or temporary file beside it.
        const QStringList filesBefore = folder.entryList(QDir::Files | QDir::Hidden);

        QSignalSpy infos(&kernel, &oKiro::showInfoMessage);
        QSignalSpy stored(&kernel, &oKiro::localLogsFileListUpdateSignal);
        {
            // Half the log's size is too little for the whole file. The braces hold the limit
            // until the message has arrived and end it before the old file is read back.
            OKIRO_FULL_DISK(fullDisk, file.size() / 2);
            kernel.setLogNameToSave(QStringLiteral("full"));
            kernel.sendToOkiroQueue(kCommand, oKiroEnums::GetLogFile, 0);
            QVERIFY(infos.wait(kLinkWaitMs));
        }
        QCOMPARE(texts(infos),
                 QStringList{QStringLiteral("Ошибка сохранения лога в память, пожалуйста проверьте привелегии приложения")});
        QCOMPARE(stored.count(), 0);
        // A failed save clears the name too, just as a successful one does.
        QCOMPARE(kernel.logNameToSave(), QString());
        QFile kept(path);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), old);
        QCOMPARE(folder.entryList(QDir::Files | QDir::Hidden), filesBefore);
    }

    // A size no log can have ends the transfer before anything is buffered,
    // with one message however many packets follow.
    void oversizedLogIsRefused_data()
    {
        QTest::addColumn<QByteArray>("firmware");
        QTest::addColumn<uint32_t>("announced"); // by the answer to GetLogFile; 0: by the first packet
        QTest::addColumn<uint32_t>("packetEnd"); // the packets' parameter; 0: their end offset
        // 512 * 1048576 + 1 is 536870913, the smallest size that must be refused, and it still
        // fits in 32 bits. The arithmetic binds tighter than the stream operator, so no brackets
        // are needed.
        QTest::newRow("one byte past 512 MiB") << QByteArray("0120") << 512 * kMiB + 1 << 0u;
        QTest::newRow("4 GiB") << QByteArray("0120") << 0xFFFFFFFFu << 0u;
        // With 0 announced the dash sends no answer to GetLogFile, so the size can only come from
        // the packets' own parameter.
        QTest::newRow("older firmware, 4 GiB in the first packet") << QByteArray("0110") << 0u << 0xFFFFFFFFu;
    }
    void oversizedLogIsRefused()
    {
        QFETCH(QByteArray, firmware);
        QFETCH(uint32_t, announced);
        QFETCH(uint32_t, packetEnd);
        LinkedKernel link(FakeDevice::Role::Dash);
        link.device.setFirmwareText(firmware);
        link.device.setResponder([&](const FakeDevice::Received &m) {
            if (!m.isCommand() || m.type != oKiroEnums::GetLogFile)
                return false;
            if (announced != 0)
                link.device.sendCommand(oKiroEnums::GetLogFile, announced);
            // Three packets follow without waiting for acknowledgements. In the rows with
            // packetEnd 0 they carry 1024, 2048 and 3072, which are ordinary offsets, so there
            // only the announced size can cause the refusal.
            for (uint32_t i = 1; i <= 3; ++i)
                link.device.sendData(oKiroEnums::LogFileData, packetEnd != 0 ? packetEnd : i * kPacketSize,
                                     QByteArray(kPacketSize, char(i)));
            return true;
        });
        QVERIFY(link.startAndSettle(true));
        oKiro &kernel = *link.kernel;
        QSignalSpy infos(&kernel, &oKiro::showInfoMessage);
        QSignalSpy progress(&kernel, &oKiro::progressMoving);
        kernel.setLogNameToSave(QStringLiteral("huge"));
        kernel.sendToOkiroQueue(kCommand, oKiroEnums::GetLogFile, 0);
        QVERIFY(infos.wait(kLinkWaitMs));
        QTest::qWait(kQuietMs); // the other packets arrive meanwhile
        // One text for three packets: those arriving after the refusal must not report it again,
        // nor be acknowledged.
        QCOMPARE(texts(infos), QStringList{kTooLargeText});
        QCOMPARE(link.receivedCount(kCommand, oKiroEnums::LogPacketVerify), 0);
        QCOMPARE(kernel.logNameToSave(), QString());
        QCOMPARE(progress.last().at(0).toUInt(), 100u);
        QVERIFY(!QFile::exists(QDir(kernel.dataFolder()).filePath(QStringLiteral("huge.olog"))));
    }

    // Bytes past the announced size are not part of the file.
    void nothingIsBufferedPastTheAnnouncedSize()
    {
        const QByteArray file = logFile();
        LinkedKernel link(FakeDevice::Role::Dash);
        link.device.setFirmwareText("0120");
        link.device.setResponder([&](const FakeDevice::Received &m) {
            if (!m.isCommand() || m.type != oKiroEnums::GetLogFile)
                return false;
            link.device.sendCommand(oKiroEnums::GetLogFile, uint32_t(file.size()));
            // The whole log and 500 foreign bytes come in one packet whose parameter is also 500
            // too high, so the announced size is the only thing that tells where the file ends.
            const QByteArray overlong = file + QByteArray(500, '\x7E');
            link.device.sendData(oKiroEnums::LogFileData, uint32_t(overlong.size()), overlong);
            return true;
        });
        QVERIFY(link.startAndSettle(true));
        oKiro &kernel = *link.kernel;
        QSignalSpy stored(&kernel, &oKiro::localLogsFileListUpdateSignal);
        kernel.setLogNameToSave(QStringLiteral("cut"));
        kernel.sendToOkiroQueue(kCommand, oKiroEnums::GetLogFile, 0);
        QVERIFY(stored.wait(kLinkWaitMs));
        QCOMPARE(readAll(QDir(kernel.dataFolder()).filePath(QStringLiteral("cut.olog"))), file);
        QVERIFY(link.waitUntil([&] { return link.receivedCount(kCommand, oKiroEnums::LogPacketVerify) == 1; }));
        // The acknowledgement carries the bytes kept, which is the file size, and not the end
        // offset the packet claimed.
        QCOMPARE(parametersOf(link.device.receivedOf(kCommand, oKiroEnums::LogPacketVerify)),
                 QList<uint32_t>{uint32_t(file.size())});
    }

    // The 3000 bytes arrive undamaged in packets ending at 1024, 2048 and 3000. What fails is the
    // content, which is no valid log, so the user gets the transfer error and no file appears.
    void unreadableFileIsNotKept()
    {
        LinkedKernel link(FakeDevice::Role::Dash);
        link.device.setLogFile(QByteArray(3000, '\x42'), kPacketSize);
        QVERIFY(link.startAndSettle(true));
        oKiro &kernel = *link.kernel;
        QSignalSpy infos(&kernel, &oKiro::showInfoMessage);
        QSignalSpy stored(&kernel, &oKiro::localLogsFileListUpdateSignal);
        kernel.setLogNameToSave(QStringLiteral("broken"));
        kernel.sendToOkiroQueue(kCommand, oKiroEnums::GetLogFile, 0);
        QVERIFY(infos.wait(kLinkWaitMs));
        QCOMPARE(texts(infos), QStringList{QStringLiteral("Ошибка передачи лога, пожалуйста попробуйте еще раз")});
        QCOMPARE(stored.count(), 0);
        QVERIFY(!QFile::exists(QDir(kernel.dataFolder()).filePath(QStringLiteral("broken.olog"))));
    }
};

// The class has Q_OBJECT inside a .cpp file, so the output of moc has to be included after the
// class definition for the test to link.
OKIRO_TEST_MAIN(TestKernelRepliesLogDownload)
#include "tst_kernel_replies_logdownload.moc"
