// The dash's older boot loader through the kernel: text lines from the fake
// device on a loopback port, and what the kernel writes back (lines and bare
// packets) read off the wire.
#include "FakeDevice.h"
#include "OkiroEnums.h"
#include "SendQueue.h"
#include "TestEnvironment.h"
#include "oKiro.h"

#include "DeviceCrc.h"

#include <QDir>
#include <QFile>
#include <QSettings>

namespace {

constexpr int ConnectTimeoutMs = 5000;
constexpr int ReplyTimeoutMs = 5000;
// Long enough for the kernel to have answered a line if it were going to.
constexpr int QuietPeriodMs = 300;

constexpr int Header = 164;
constexpr int Chunk = 40960;
constexpr uint32_t Partial = 20480;
constexpr int Body = 300;

const QString Done = QStringLiteral("Обновление успешно установлено!");
const QString BootPopUp = QStringLiteral("устройство в\nрежиме обновления");

QByteArray firmware(int size)
{
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = char((i * 29 + i / 307 + 3) & 0xFF);
    return bytes;
}

void putLe32(QByteArray &bytes, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes.append(char((value >> (8 * i)) & 0xFF));
}

// Packet n of a dash firmware file, built here from the packet table.
QByteArray dashPacket(const QByteArray &file, uint32_t n)
{
    const QByteArray chunk = file.mid(Header + int(n) * Chunk, Chunk);
    QByteArray packet = n == 0 ? file.left(Header) : QByteArray();
    putLe32(packet, n);
    putLe32(packet, uint32_t(chunk.size()));
    putLe32(packet, uint32_t(chunk.size()) > Partial ? deviceCrc32(chunk.constData(), Partial) : 0u);
    putLe32(packet, deviceCrc32(chunk));
    return packet + chunk;
}

struct Bench
{
    FakeDevice device{FakeDevice::Role::Dash};
    std::unique_ptr<oKiro> kernel;
    QByteArray file = firmware(Header + Chunk + Body);
    QStringList infos;
    QStringList popUps;
    qsizetype pos = 0; // how far the wire has been read

    bool start(bool answering = false)
    {
        device.setAutoReply(answering);
        if (!device.listen())
            return false;
        qputenv("OKIRO_DEVICE_PORT", QByteArray::number(device.port()));
        kernel = std::make_unique<oKiro>();
        QObject::connect(kernel.get(), &oKiro::showInfoMessage, kernel.get(),
                         [this](const QString &text) { infos.append(text); });
        QObject::connect(kernel.get(), &oKiro::popUpSignal, kernel.get(),
                         [this](const QString &text) { popUps.append(text); });
        return QTest::qWaitFor([this] { return device.hasClient(); }, ConnectTimeoutMs);
    }

    bool load()
    {
        QDir().mkpath(kernel->dataFolder());
        QFile out(QDir(kernel->dataFolder()).filePath(QStringLiteral("dash.bin")));
        if (!out.open(QIODevice::WriteOnly))
            return false;
        out.write(file);
        out.close();
        kernel->flashFirmware(QStringLiteral("dash.bin"));
        return true;
    }

    // Keep-alive headers the kernel wrote before the boot loader spoke are
    // not part of the dialogue.
    void skipHeaders()
    {
        const QByteArray raw = device.rawReceived();
        while (raw.size() - pos >= FakeDevice::HeaderBytes && uint8_t(raw.at(pos)) == 0x68
               && raw.at(pos + 82) == '\r' && raw.at(pos + 83) == '\n')
            pos += FakeDevice::HeaderBytes;
    }

    // The next thing on the wire is `expected` (waits for it).
    bool next(const QByteArray &expected)
    {
        const bool arrived = QTest::qWaitFor(
            [&] {
                skipHeaders();
                return device.rawReceived().size() - pos >= expected.size();
            },
            ReplyTimeoutMs);
        if (!arrived || device.rawReceived().mid(pos, expected.size()) != expected)
            return false;
        pos += expected.size();
        return true;
    }

    bool quiet()
    {
        QTest::qWait(QuietPeriodMs);
        skipHeaders();
        return device.rawReceived().size() == pos;
    }

    void line(const QByteArray &text)
    {
        device.sendRaw(text);
    }

    // Greeting and version: the boot loader is online and has been told
    // the size of the loaded file.
    bool greet()
    {
        line("bootloader:");
        if (!next(QByteArray("CONNECT\x07\r\n")))
            return false;
        line("BOOT:B1.00");
        return next(QByteArray::number(file.size()) + "FLASH" + char(10) + "\r\n");
    }
};

} // namespace

class TestKernelFlashTextBoot : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { QSettings().clear(); }

    void wholeDialogue()
    {
        Bench b;
        QVERIFY(b.start());
        QVERIFY(b.load());
        QVERIFY(b.quiet()); // not online: no PrepareToFlash, the file waits

        b.line("bootloader:");
        QVERIFY(b.next(QByteArray("CONNECT\x07\r\n")));
        QCOMPARE(b.kernel->deviceId(), int(oKiroEnums::Device_oKiro7Boot));
        QCOMPARE(b.kernel->currFirmwareVersion(), QString());

        b.line("BOOT:B1.00");
        QVERIFY(b.next("41424FLASH\x0a\r\n"));
        QCOMPARE(b.kernel->oKiroStatus(), int(oKiroEnums::oKiroBootOnline));
        QCOMPARE(b.kernel->currFirmwareVersion(), QStringLiteral("B1.00"));
        QCOMPARE(b.popUps, QStringList{BootPopUp});

        QSignalSpy progress(b.kernel.get(), &oKiro::progressMoving);
        b.line("FLASHREADY:");
        QVERIFY(b.next(dashPacket(b.file, 0)));
        QCOMPARE(b.kernel->oKiroStatus(), int(oKiroEnums::oKiroReflash));
        QCOMPARE(progress.first().first().toUInt(), 1u);

        b.line("W:12");
        QVERIFY(b.quiet());

        b.line("TIMEOUT:0");
        QVERIFY(b.next(dashPacket(b.file, 0)));

        b.line("BADCRC:0");
        QVERIFY(b.next(dashPacket(b.file, 0)));

        b.line("DONE:");
        QVERIFY(b.next(dashPacket(b.file, 1)));
        QVERIFY(b.infos.isEmpty());

        b.line("DONE:");
        QTRY_COMPARE_WITH_TIMEOUT(b.infos, QStringList{Done}, ReplyTimeoutMs);
        QCOMPARE(b.kernel->oKiroStatus(), int(oKiroEnums::oKiroOffline));
        QCOMPARE(b.kernel->currFirmwareVersion(), QString());
        QCOMPARE(progress.last().first().toUInt(), 100u);
        QVERIFY(b.quiet());
    }

    // A boot loader that never says FLASHREADY: flashing starts 4 s after
    // the size line without a packet; the next TIMEOUT for packet 0 gets it.
    void fallbackWithoutReady()
    {
        Bench b;
        QVERIFY(b.start());
        QVERIFY(b.load());
        QVERIFY(b.greet());
        b.kernel->wifi_kostilStariyBootTimeout();
        QCOMPARE(b.kernel->oKiroStatus(), int(oKiroEnums::oKiroReflash));
        QVERIFY(b.quiet());
        b.line("TIMEOUT:0");
        QVERIFY(b.next(dashPacket(b.file, 0)));
    }

    void errorEndsTheUpdate_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("text");
        QTest::newRow("timeout") << QByteArray("ERROR:TIMEOUT")
                                 << "ОШИБКА, что-то пошло не так. Попробуйте отключить питание, закрыть приложение и "
                                    "попробовать все сначала";
        QTest::newRow("other") << QByteArray("ERROR:CRC")
                               << "ОШИБКА, при использовании WiFi рабочая дистанция ограничена, а также возможно файл "
                                  "поврежден";
    }

    void errorEndsTheUpdate()
    {
        QFETCH(QByteArray, line);
        QFETCH(QString, text);
        Bench b;
        QVERIFY(b.start());
        QVERIFY(b.load());
        QVERIFY(b.greet());
        b.line("FLASHREADY:");
        QVERIFY(b.next(dashPacket(b.file, 0)));

        b.line(line);
        QTRY_COMPARE_WITH_TIMEOUT(b.infos, QStringList{text}, ReplyTimeoutMs);
        QCOMPARE(b.kernel->oKiroStatus(), int(oKiroEnums::oKiroOffline));

        // The file is gone: nothing more goes out, and a boot loader that
        // greets again is not told a size.
        b.line("TIMEOUT:0");
        QVERIFY(b.quiet());
        b.line("BOOT:B1.00");
        QTRY_COMPARE_WITH_TIMEOUT(b.kernel->oKiroStatus(), int(oKiroEnums::oKiroBootOnline), ReplyTimeoutMs);
        QVERIFY(b.quiet());
        b.line("FLASHREADY:");
        QTRY_COMPARE_WITH_TIMEOUT(b.kernel->oKiroStatus(), int(oKiroEnums::oKiroReflash), ReplyTimeoutMs);
        QVERIFY(b.quiet());
    }

    void bootWithoutVersionAsksAgain()
    {
        Bench b;
        QVERIFY(b.start());
        const int status = b.kernel->oKiroStatus();
        b.line("BOOT:");
        QVERIFY(b.next(QByteArray("CONNECT\x07\r\n")));
        QCOMPARE(b.kernel->oKiroStatus(), status);
        QCOMPARE(b.kernel->currFirmwareVersion(), QString());
        QVERIFY(b.popUps.isEmpty() || !b.popUps.contains(BootPopUp));
    }

    // Chunks that are no line change nothing, not even the queue's wait for
    // an answer; a line ends it.
    void notALine_data()
    {
        QTest::addColumn<QByteArray>("chunk");
        QTest::addColumn<bool>("isLine");
        QTest::newRow("single field") << QByteArray("DONE") << false;
        QTest::newRow("bytes without colon") << QByteArray("\x01\x02\xfe\x0d\x0a", 5) << false;
        QTest::newRow("keep-alive line") << QByteArray("W:1") << true;
        QTest::newRow("unknown keyword") << QByteArray("HELLO:1") << true;
    }

    void notALine()
    {
        QFETCH(QByteArray, chunk);
        QFETCH(bool, isLine);
        Bench b;
        QVERIFY(b.start(true));
        QTRY_COMPARE_WITH_TIMEOUT(b.kernel->oKiroStatus(), int(oKiroEnums::oKiroOnline), ConnectTimeoutMs);
        b.device.setAutoReply(false);
        QTest::qWait(QuietPeriodMs);
        // A request the dash leaves unanswered.
        b.kernel->sendToOkiroQueue(oKiroEnums::CommandMessage, oKiroEnums::GetLogFilesList, 1);
        QTRY_VERIFY_WITH_TIMEOUT(b.kernel->sendQueue()->isAwaitingReply(), ReplyTimeoutMs);

        b.line(chunk);
        if (isLine) {
            QTRY_VERIFY_WITH_TIMEOUT(!b.kernel->sendQueue()->isAwaitingReply(), ReplyTimeoutMs);
        } else {
            QTest::qWait(QuietPeriodMs);
            QVERIFY(b.kernel->sendQueue()->isAwaitingReply());
        }
        QCOMPARE(b.kernel->oKiroStatus(), int(oKiroEnums::oKiroOnline));
        QVERIFY(b.infos.isEmpty());
    }
};

OKIRO_TEST_MAIN(TestKernelFlashTextBoot)
#include "tst_kernel_flash_textboot.moc"
