// A whole module update through the kernel against the fake module boot
// loader on a loopback port: the file goes out packet by packet, the boot
// loader's complaints are answered, and every ending shows its text.
#include "FakeDevice.h"
#include "OkiroEnums.h"
#include "TestEnvironment.h"
#include "oKiro.h"

#include <QDir>
#include <QFile>
#include <QSettings>

namespace {

constexpr int BootOnlineTimeoutMs = 8000;
constexpr int FlashTimeoutMs = 20000;
// Upper bound for things that should follow within one exchange, such as a queued slot, a single
// request or a reconnection. The waits poll, so a passing test does not spend the whole time.
constexpr int ReplyTimeoutMs = 5000;
// Long enough for a PrepareToFlash to have gone through the 400 ms pump.
constexpr int QuietPeriodMs = 1000;

// Sizes the expected packets are worked out from. The first Header bytes of a file travel only in
// packet 0, and the rest is cut into pieces of Chunk bytes, the last one shorter if need be.
constexpr int Header = 112;
constexpr int Chunk = 22528;
constexpr uint8_t CmdPrepareToFlash = 13;

// Written out as plain text, so a change to what the user sees fails these tests.
const QString Done = QStringLiteral("Обновление успешно установлено!");
// Expected for two different endings: the fifth packet timeout in a row and a watchdog that runs
// out during flashing.
const QString Lost = QStringLiteral(
    "ОШИБКА, что-то пошло не так. Попробуйте отключить питание, закрыть приложение и попробовать все сначала. "
    "При использовании WiFi рабочая дистанция ограничена");

// Without the i / 509 term the pattern would repeat every 256 bytes. Chunk is 88 * 256, so all
// full chunks would then be equal, and a chunk sent twice or out of order would still give the
// right image.
QByteArray firmware(int size)
{
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = char((i * 37 + i / 509 + 1) & 0xFF);
    return bytes;
}

// The kernel connected to a fake module boot loader, with every signal the
// flashing ends with recorded.
struct Bench
{
    // Declared before kernel, so it is destroyed after it and the listening side outlives the
    // client.
    FakeDevice device{FakeDevice::Role::PdmBootLoader};
    std::unique_ptr<oKiro> kernel;
    QStringList infos;
    QList<uint> progress;
    // Status read while showInfoMessage is being delivered, one entry per message. It shows that
    // the status had already changed when the text appeared, which a check after the wait could
    // not prove.
    QList<int> statusAtInfo;
    QStringList versionAtInfo;

    // The port is put into the environment before the kernel is constructed, and the signals are
    // connected before the event loop runs, so no early message or progress value is lost. Returns
    // false if the fake cannot listen or the boot loader is not seen online in time; a test must
    // not go on after that.
    bool start()
    {
        if (!device.listen())
            return false;
        qputenv("OKIRO_DEVICE_PORT", QByteArray::number(device.port()));
        kernel = std::make_unique<oKiro>();
        QObject::connect(kernel.get(), &oKiro::showInfoMessage, kernel.get(), [this](const QString &text) {
            infos.append(text);
            statusAtInfo.append(kernel->oKiroStatus());
            // The version is cleared as the last steps of the ending run.
            QMetaObject::invokeMethod(
                kernel.get(), [this] { versionAtInfo.append(kernel->currFirmwareVersion()); }, Qt::QueuedConnection);
        });
        QObject::connect(kernel.get(), &oKiro::progressMoving, kernel.get(),
                         [this](uint value) { progress.append(value); });
        return QTest::qWaitFor([this] { return kernel->oKiroStatus() == oKiroEnums::oKiroBootOnline; },
                               BootOnlineTimeoutMs);
    }

    // Needs start() first, because the folder comes from the kernel. Opening with WriteOnly
    // truncates a file left by an earlier row, and QFile closes at the end of the scope, so the
    // bytes are on disk before flashFirmware() is called. A failing QVERIFY leaves this helper,
    // not the test that called it.
    void writeFile(const QString &name, const QByteArray &bytes) const
    {
        QDir().mkpath(kernel->dataFolder());
        QFile file(QDir(kernel->dataFolder()).filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    int prepareRequests() const { return int(device.receivedOf(1, CmdPrepareToFlash).size()); }
};

} // namespace

// Each test builds its own Bench, so the fake's recorded packets and its set answers do not pass
// from one data row to the next.
class TestKernelFlashModule : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this before each data row as well as before each plain test, so settings
    // stored by one run do not reach the next.
    void init() { QSettings().clear(); }

    void wholeUpdate()
    {
        Bench b;
        QVERIFY(b.start());
        // 112 + 3 * 22528 + 100 = 67796 bytes: three full chunks and a short one, so four packets.
        const QByteArray file = firmware(Header + 3 * Chunk + 100);
        b.writeFile(QStringLiteral("zor12_v2.bin"), file);
        b.kernel->flashFirmware(QStringLiteral("zor12_v2.bin"));

        QTRY_VERIFY_WITH_TIMEOUT(!b.infos.isEmpty(), FlashTimeoutMs);
        QCOMPARE(b.infos, QStringList{Done});
        QCOMPARE(b.statusAtInfo, QList<int>{oKiroEnums::oKiroOffline});
        // Needs a wait of its own: the entry is added by a queued call, which may still be pending
        // when the message has already been seen.
        QTRY_COMPARE_WITH_TIMEOUT(b.versionAtInfo, QStringList{QString()}, ReplyTimeoutMs);

        QCOMPARE(b.device.flashedImage(), file);
        const QList<FakeDevice::FlashPacket> packets = b.device.flashPackets();
        QCOMPARE(packets.size(), 4);
        // Every packet has 16 bytes in front of its chunk, and the first also carries the image
        // header: 22656, 22544, 22544 and 116 bytes.
        const QList<int> sizes = {Header + 16 + Chunk, 16 + Chunk, 16 + Chunk, 16 + 100};
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(packets.at(i).number, uint32_t(i));
            QCOMPARE(packets.at(i).totalBytes, sizes.at(i));
            QVERIFY(packets.at(i).crcOk);
        }
        const QList<FakeDevice::Received> prepares = b.device.receivedOf(1, CmdPrepareToFlash);
        QVERIFY(!prepares.isEmpty());
        // The announced size is that of the whole file, image header included, here 67796. Only
        // the first request is checked, and the number of requests is left open.
        QCOMPARE(prepares.first().parameter, uint32_t(file.size()));

        QVERIFY(!b.progress.isEmpty());
        QCOMPARE(b.progress.first(), 1u);
        QCOMPARE(b.progress.last(), 100u);
        // Equal neighbours are allowed, a smaller value is not.
        for (int i = 1; i < b.progress.size(); ++i)
            QVERIFY2(b.progress.at(i) >= b.progress.at(i - 1), "progress went back");
    }

    void bootLoaderComplaints_data()
    {
        QTest::addColumn<FakeDevice::FlashAnswer>("answer");
        QTest::addColumn<int>("times");
        QTest::addColumn<QList<uint>>("numbers");
        QTest::addColumn<QString>("text");
        // The complaint concerns packet 1, and numbers lists what the fake receives in order:
        // packet 1 comes twice, then the run goes on with 2.
        QTest::newRow("bad crc once") << FakeDevice::FlashAnswer::BadCrc << 1 << QList<uint>{0, 1, 1, 2} << Done;
        // Packet 1 goes out once and then again after each of the four timeouts, five times in
        // all, before it is accepted.
        QTest::newRow("four timeouts") << FakeDevice::FlashAnswer::PacketTimeout << 4
                                       << QList<uint>{0, 1, 1, 1, 1, 1, 2} << Done;
        // The fifth timeout is not answered with a sixth copy of packet 1, so packet 2 is missing
        // from the list.
        QTest::newRow("fifth timeout gives up") << FakeDevice::FlashAnswer::PacketTimeout << 5
                                                << QList<uint>{0, 1, 1, 1, 1, 1} << Lost;
    }

    void bootLoaderComplaints()
    {
        QFETCH(FakeDevice::FlashAnswer, answer);
        QFETCH(int, times);
        QFETCH(QList<uint>, numbers);
        QFETCH(QString, text);
        Bench b;
        QVERIFY(b.start());
        // 112 + 2 * 22528 + 5 bytes make three packets, so the complaints about packet 1 fall in
        // the middle of the run.
        const QByteArray file = firmware(Header + 2 * Chunk + 5);
        b.writeFile(QStringLiteral("fw.bin"), file);
        b.device.setFlashAnswer(1, answer, times);
        // Created after start(), so the first connection is not counted and any count means a new
        // one.
        QSignalSpy reconnected(&b.device, &FakeDevice::clientConnected);
        b.kernel->flashFirmware(QStringLiteral("fw.bin"));

        QTRY_VERIFY_WITH_TIMEOUT(!b.infos.isEmpty(), FlashTimeoutMs);
        QCOMPARE(b.infos, QStringList{text});
        QCOMPARE(b.statusAtInfo, QList<int>{oKiroEnums::oKiroOffline});
        QList<uint> seen;
        for (const FakeDevice::FlashPacket &p : b.device.flashPackets())
            seen.append(p.number);
        QCOMPARE(seen, numbers);
        if (text == Done) {
            QCOMPARE(b.device.flashedImage(), file);
        } else {
            // Given up: the link is dropped and opened again.
            QTRY_VERIFY_WITH_TIMEOUT(reconnected.count() >= 1, ReplyTimeoutMs);
            QCOMPARE(b.progress.last(), 100u);
        }
    }

    void bootLoaderErrors_data()
    {
        QTest::addColumn<FakeDevice::FlashAnswer>("answer");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        // The codes 0, 3 and 4 have texts of their own. Code 9 has none and gets the general text
        // about range and a damaged file.
        QTest::newRow("bad firmware") << FakeDevice::FlashAnswer::Error << 0
                                      << "ОШИБКА, что-то пошло не так. Возможно файл поврежден!";
        QTest::newRow("timeout") << FakeDevice::FlashAnswer::Error << 3
                                 << "ОШИБКА, что-то пошло не так. Попробуйте отключить питание, закрыть приложение и "
                                    "попробовать все сначала!";
        QTest::newRow("settings size")
            << FakeDevice::FlashAnswer::Error << 4
            << "ОШИБКА, размер настроек не соответствует версии, обновите прошивку и клиентское приложение!";
        QTest::newRow("other code") << FakeDevice::FlashAnswer::Error << 9
                                    << "ОШИБКА, при использовании WiFi рабочая дистанция ограничена, а также возможно "
                                       "файл поврежден!";
        QTest::newRow("abort") << FakeDevice::FlashAnswer::Abort << 0
                               << "ОШИБКА, что-то пошло не так. Попробуйте отключить питание, закрыть приложение и "
                                  "попробовать все сначала. При использовании WiFi рабочая дистанция ограничена!";
    }

    void bootLoaderErrors()
    {
        QFETCH(FakeDevice::FlashAnswer, answer);
        QFETCH(int, code);
        QFETCH(QString, text);
        Bench b;
        QVERIFY(b.start());
        // Exactly two packets, the second of which draws the error.
        b.writeFile(QStringLiteral("fw.bin"), firmware(Header + 2 * Chunk));
        b.device.setFlashAnswer(1, answer, 1, uint8_t(code));
        b.kernel->flashFirmware(QStringLiteral("fw.bin"));

        QTRY_VERIFY_WITH_TIMEOUT(!b.infos.isEmpty(), FlashTimeoutMs);
        QCOMPARE(b.infos, QStringList{text});
        QCOMPARE(b.statusAtInfo, QList<int>{oKiroEnums::oKiroOffline});
        QCOMPARE(b.progress.last(), 100u);
        // An error ends the run at once. Packet 1 is not repeated, unlike after a bad CRC or a
        // timeout.
        QCOMPARE(b.device.flashPackets().size(), 2);
    }

    void watchdog_data()
    {
        QTest::addColumn<int>("unconfirmed");
        QTest::addColumn<bool>("grace");
        // The limit is inclusive: 22528 bytes left still earn another period, 22529 do not.
        QTest::newRow("last chunk waits one more period") << Chunk << true;
        QTest::newRow("more than a chunk fails at once") << Chunk + 1 << false;
    }

    void watchdog()
    {
        QFETCH(int, unconfirmed);
        QFETCH(bool, grace);
        Bench b;
        QVERIFY(b.start());
        // Packet 0 confirms 112 + 22528 bytes, which leaves exactly the unconfirmed bytes of the
        // row.
        b.writeFile(QStringLiteral("fw.bin"), firmware(Header + Chunk + unconfirmed));
        // The count of 100 is far more than the run needs, so packet 1 stays unanswered
        // throughout.
        b.device.setFlashAnswer(1, FakeDevice::FlashAnswer::Silence, 100);
        b.kernel->flashFirmware(QStringLiteral("fw.bin"));
        // The arrival of packet 1 shows that packet 0 has been confirmed; without this wait the
        // bytes left would be too many for the grace row.
        QTRY_COMPARE_WITH_TIMEOUT(b.device.flashPackets().size(), 2, FlashTimeoutMs);
        QCOMPARE(b.kernel->oKiroStatus(), int(oKiroEnums::oKiroReflash));

        // Called directly, so the test does not have to sit through the real watchdog period.
        b.kernel->wifi_flashingTimeout();
        QCOMPARE(b.infos.isEmpty(), grace);
        if (grace) {
            QCOMPARE(b.kernel->oKiroStatus(), int(oKiroEnums::oKiroReflash));
            b.kernel->wifi_flashingTimeout();
        }
        QCOMPARE(b.infos, QStringList{Lost});
        QCOMPARE(b.statusAtInfo, QList<int>{oKiroEnums::oKiroOffline});
    }

    // The boot loader never reports ready: the watchdog gives up without a
    // message, and the file stays for a boot loader that shows up later.
    void watchdogBeforeTheBootLoaderIsReady()
    {
        Bench b;
        QVERIFY(b.start());
        // Returning true for PrepareToFlash keeps the fake from answering it, so the kernel stays
        // before the start of flashing.
        b.device.setResponder([](const FakeDevice::Received &m) { return m.type == CmdPrepareToFlash; });
        b.writeFile(QStringLiteral("fw.bin"), firmware(Header + 10));
        b.kernel->flashFirmware(QStringLiteral("fw.bin"));
        QTRY_COMPARE_WITH_TIMEOUT(b.prepareRequests(), 1, ReplyTimeoutMs);
        QSignalSpy busyHidden(b.kernel.get(), &oKiro::hideBusy);

        b.kernel->wifi_flashingTimeout();
        QCOMPARE(b.kernel->oKiroStatus(), int(oKiroEnums::oKiroOffline));
        QVERIFY(busyHidden.count() >= 1);
        QCOMPARE(b.progress.last(), 100u);
        QVERIFY(b.infos.isEmpty());

        // The boot loader comes back (keep-online, serial number): it is
        // asked to flash the file still held.
        b.device.setResponder({});
        // The second request proves that the file was kept: flashFirmware() is not called again.
        QTRY_VERIFY_WITH_TIMEOUT(b.prepareRequests() >= 2, BootOnlineTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(!b.infos.isEmpty(), FlashTimeoutMs);
        QCOMPARE(b.infos, QStringList{Done});
    }

    void refusedFiles_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("size");
        QTest::addColumn<QStringList>("infos");
        const QStringList badFile{QStringLiteral("ОШИБКА, что-то пошло не так. Возможно файл поврежден!")};
        // Files without a body are reported to the user, while names that are missing or lead out
        // of the folder are refused without a message.
        QTest::newRow("header only") << "short.bin" << Header << badFile;
        QTest::newRow("empty file") << "empty.bin" << 0 << badFile;
        QTest::newRow("missing") << "missing.bin" << -1 << QStringList{};
        // This file is really written and has a valid size, so its name is the only reason left to
        // refuse it. A size of -1 in the other rows means that no file is written.
        QTest::newRow("parent folder") << "../outside.bin" << Header + 100 << QStringList{};
        QTest::newRow("sub folder") << "sub/inner.bin" << Header + 100 << QStringList{};
        QTest::newRow("absolute") << "/tmp/okiro-absolute.bin" << -1 << QStringList{};
        QTest::newRow("backslash") << "..\\outside.bin" << -1 << QStringList{};
        QTest::newRow("no name") << "" << -1 << QStringList{};
        QTest::newRow("dot dot") << ".." << -1 << QStringList{};
    }

    void refusedFiles()
    {
        QFETCH(QString, name);
        QFETCH(int, size);
        QFETCH(QStringList, infos);
        Bench b;
        QVERIFY(b.start());
        if (size >= 0) {
            // Lets the sub folder row create its file; QFile does not make folders.
            QDir().mkpath(QDir(b.kernel->dataFolder()).filePath(QStringLiteral("sub")));
            QFile file(QDir(b.kernel->dataFolder()).filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(firmware(size));
        }
        b.kernel->flashFirmware(name);
        // Nothing is expected to happen, so there is no condition to wait for and a fixed time has
        // to pass.
        QTest::qWait(QuietPeriodMs);
        QCOMPARE(b.prepareRequests(), 0);
        QCOMPARE(b.infos, infos);
        QCOMPARE(b.kernel->oKiroStatus(), int(oKiroEnums::oKiroBootOnline));
    }

    // Replies of the flashing dialogue from any sender but the module's boot
    // loader change nothing.
    void repliesFromOtherSendersAreIgnored()
    {
        Bench b;
        QVERIFY(b.start());
        b.writeFile(QStringLiteral("fw.bin"), firmware(Header + 10));
        // The fake's own ready reply is held back, so the replies built below are the only ones
        // that can start the flashing.
        b.device.setResponder([](const FakeDevice::Received &m) { return m.type == CmdPrepareToFlash; });
        b.kernel->flashFirmware(QStringLiteral("fw.bin"));
        QTRY_COMPARE_WITH_TIMEOUT(b.prepareRequests(), 1, ReplyTimeoutMs);

        PacketHeader ready;
        ready.action = proto::ActionCommand;
        ready.type = oKiroEnums::ReadyToFlash;
        // Equal to the size of the file, so the sender is the one thing wrong with the first
        // reply.
        ready.parameter = Header + 10;
        ready.sender = proto::SenderPdm;
        QVERIFY(!b.kernel->handleFlashingReply(ready));
        QCOMPARE(b.kernel->oKiroStatus(), int(oKiroEnums::oKiroBootOnline));
        // Nothing but the sender changes, and now the same reply is taken and flashing starts.
        ready.sender = proto::SenderPdmBootLoader;
        QVERIFY(b.kernel->handleFlashingReply(ready));
        QCOMPARE(b.kernel->oKiroStatus(), int(oKiroEnums::oKiroReflash));
        // The ten bytes after the image header. They form the end of packet 0, so they must be the
        // last bytes received.
        const QByteArray body = firmware(Header + 10).mid(Header);
        QTRY_VERIFY_WITH_TIMEOUT(b.device.rawReceived().endsWith(body), ReplyTimeoutMs);
    }
};

OKIRO_TEST_MAIN(TestKernelFlashModule)
#include "tst_kernel_flash_module.moc"
