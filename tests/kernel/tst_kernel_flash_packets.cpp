// The flashing dialogue without a socket: packet layout, the accounting of
// confirmed bytes, the counters and endings of both boot-loader dialects,
// and the text lines of the older dash boot loader.
#include "BootloaderText.h"
#include "Flasher.h"
#include "OkiroEnums.h"
#include "TestEnvironment.h"

#include "DeviceCrc.h"

namespace {

// The boot loader ids are the ones the dialogue runs under, while Module and Dash are mostly used
// when a file is loaded.
constexpr int ModuleBoot = oKiroEnums::Device_oZorBoot;
constexpr int Module = oKiroEnums::Device_oZor12;
constexpr int DashBoot = oKiroEnums::Device_oKiro7Boot;
constexpr int Dash = oKiroEnums::Device_oKiro7;
constexpr int Offline = oKiroEnums::oKiroOffline;
constexpr int BootOnline = oKiroEnums::oKiroBootOnline;
constexpr int Reflash = oKiroEnums::oKiroReflash;

// The two layouts differ only in these sizes. In both, the partial size is half the chunk: 22528 /
// 2 = 11264 and 40960 / 2 = 20480.
constexpr int ModuleHeader = 112;
constexpr int ModuleChunk = 22528;
constexpr int ModulePartial = 11264;
constexpr int DashHeader = 164;
constexpr int DashChunk = 40960;
constexpr int DashPartial = 20480;

// The i / 251 term breaks the 256 byte period that i * 131 alone would have. Both chunk sizes are
// multiples of 256, so without it all full chunks would be equal and a wrong chunk could pass the
// comparisons.
QByteArray firmware(int size)
{
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = char((i * 131 + i / 251) & 0xFF);
    return bytes;
}

// Lowest byte first: 00 58 00 00 gives 0x5800, which is 22528. The cast to uint8_t comes before
// the widening, since a negative char would otherwise fill the upper bits with ones. Four bytes
// must be there from offset on.
uint32_t le32(const QByteArray &bytes, int offset)
{
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i)
        value |= uint32_t(uint8_t(bytes.at(offset + i))) << (8 * i);
    return value;
}

// One packet as the boot loader reads it.
struct Packet
{
    // Empty for every packet but number 0.
    QByteArray imageHeader;
    uint32_t number = 0;
    uint32_t length = 0;
    // Covers the first half chunk only, and is 0 when the chunk is not longer than that.
    uint32_t partialCrc = 0;
    uint32_t crc = 0;
    QByteArray chunk;
};

// headerSize is the length of the image header in this very packet, so callers pass 0 for all but
// packet 0. With 112 the four fields lie at 112, 116, 120 and 124, and the chunk starts at 128.
Packet readPacket(const QByteArray &bytes, int headerSize)
{
    Packet p;
    p.imageHeader = bytes.left(headerSize);
    p.number = le32(bytes, headerSize);
    p.length = le32(bytes, headerSize + 4);
    p.partialCrc = le32(bytes, headerSize + 8);
    p.crc = le32(bytes, headerSize + 12);
    p.chunk = bytes.mid(headerSize + 16);
    return p;
}

// Drives a Flasher the way the kernel does: carries out the send step and
// records every packet written.
struct Dialogue
{
    Flasher flasher;
    // Fed into each event as the link status and replaced by the outcome, so it carries over
    // between events. Tests also set it by hand to put the dialogue into a certain state.
    int status = Offline;
    int deviceId = ModuleBoot;
    QList<QByteArray> written;
    QStringList infos;
    // Outcome of the latest event only; infos and written keep growing over the whole run.
    FlashOutcome last;

    // Runs one event through the flasher and applies the outcome in a fixed order: status,
    // message, then the send step. A negative status means no change, so the old one stays. The
    // default parameter 0 is what the tests use where the number does not matter.
    FlashOutcome event(Flasher::Event e, uint32_t parameter = 0, const QString &word = {}, uint8_t code = 0)
    {
        Flasher::Input in;
        in.event = e;
        in.linkStatus = status;
        in.deviceId = deviceId;
        in.parameter = parameter;
        in.word = word;
        in.code = code;
        last = flasher.handle(in);
        if (last.status >= 0)
            status = last.status;
        if (!last.info.isEmpty())
            infos.append(last.info);
        // The flasher only asks for a write; the packet is built and handed over inside
        // sendStep(). The callback returns the full size, so every write here counts as complete.
        if (last.sendStep)
            flasher.sendStep(deviceId, [this](const QByteArray &packet) {
                written.append(packet);
                return qint64(packet.size());
            });
        return last;
    }

    // Loads under the id of the running module, although the dialogue itself uses the boot
    // loader's id. The parameter must be the size of the file, or the flashing does not start. On
    // return packet 0 is already in written.
    void startModule(const QByteArray &file)
    {
        QVERIFY(flasher.load(file, Module));
        status = BootOnline;
        event(Flasher::Event::ModuleReady, uint32_t(file.size()));
        QCOMPARE(status, Reflash);
    }
};

} // namespace

// No kernel, socket or real timer takes part: timeouts and the watchdog are plain events, so these
// tests run without waiting.
class TestKernelFlashPackets : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // asked is the number requested and number the one expected in the packet; they differ in the
    // rows that ask past the end.
    void packetLayout_data()
    {
        QTest::addColumn<int>("deviceId");
        QTest::addColumn<int>("fileSize");
        QTest::addColumn<uint>("asked");
        QTest::addColumn<uint>("number");
        QTest::addColumn<uint>("length");

        // 112 + 3 * 22528 + 100 = 67796 bytes, so the valid numbers are 0 to 3.
        const int fourPackets = ModuleHeader + 3 * ModuleChunk + 100;
        QTest::newRow("module first") << ModuleBoot << fourPackets << 0u << 0u << uint(ModuleChunk);
        QTest::newRow("module middle") << ModuleBoot << fourPackets << 2u << 2u << uint(ModuleChunk);
        QTest::newRow("module last") << ModuleBoot << fourPackets << 3u << 3u << 100u;
        // A number past the end is brought down to the last packet, here 3 with its 100 bytes. The
        // next row does the same with the largest 32 bit value, where an offset computed from it
        // would overflow.
        QTest::newRow("module beyond last") << ModuleBoot << fourPackets << 4u << 3u << 100u;
        QTest::newRow("module far beyond") << ModuleBoot << fourPackets << 0xFFFFFFFFu << 3u << 100u;
        // A chunk of exactly 11264 bytes has a partial CRC of 0; one byte more, in the next row,
        // and it must be calculated.
        QTest::newRow("module chunk at partial size")
            << ModuleBoot << ModuleHeader + ModuleChunk + ModulePartial << 1u << 1u << uint(ModulePartial);
        QTest::newRow("module chunk past partial size")
            << ModuleBoot << ModuleHeader + ModuleChunk + ModulePartial + 1 << 1u << 1u << uint(ModulePartial + 1);
        QTest::newRow("module single byte body") << ModuleBoot << ModuleHeader + 1 << 0u << 0u << 1u;
        QTest::newRow("dash first") << DashBoot << DashHeader + DashChunk + 7 << 0u << 0u << uint(DashChunk);
        QTest::newRow("dash last") << DashBoot << DashHeader + DashChunk + 7 << 1u << 1u << 7u;
        // Any id other than the module boot loader is expected to get the dash sizes here, even
        // that of a dash running its normal firmware.
        QTest::newRow("dash running firmware uses dash layout") << Dash << DashHeader + DashPartial + 1 << 0u << 0u
                                                                << uint(DashPartial + 1);
    }

    void packetLayout()
    {
        QFETCH(int, deviceId);
        QFETCH(int, fileSize);
        QFETCH(uint, asked);
        QFETCH(uint, number);
        QFETCH(uint, length);
        const bool module = deviceId == ModuleBoot;
        const int headerSize = module ? ModuleHeader : DashHeader;
        const int chunkSize = module ? ModuleChunk : DashChunk;
        const uint32_t partialSize = module ? ModulePartial : DashPartial;
        const QByteArray file = firmware(fileSize);

        const QByteArray bytes = Flasher::buildPacket(file, deviceId, asked);
        // Only packet 0 is led by the image header, so all offsets in the other packets start at
        // 0.
        const int lead = number == 0 ? headerSize : 0;
        QCOMPARE(bytes.size(), lead + 16 + int(length));
        const Packet p = readPacket(bytes, lead);
        QCOMPARE(p.imageHeader, file.left(lead));
        QCOMPARE(p.number, number);
        QCOMPARE(p.length, length);
        // Chunks are counted from the end of the image header. For the row "module last" that is
        // 112 + 3 * 22528 = 67696, with 100 bytes to the end.
        const QByteArray chunk = file.mid(headerSize + int(number) * chunkSize, int(length));
        QCOMPARE(p.chunk, chunk);
        QCOMPARE(p.crc, deviceCrc32(chunk));
        // The comparison is strict, and the partial CRC is taken over the first partialSize bytes
        // of the chunk, not over what follows them.
        QCOMPARE(p.partialCrc, length > partialSize ? deviceCrc32(chunk.constData(), partialSize) : 0u);
    }

    void fileWithoutBodyIsRefused_data()
    {
        QTest::addColumn<int>("deviceId");
        QTest::addColumn<int>("fileSize");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("empty") << Module << 0 << false;
        QTest::newRow("module header only") << Module << ModuleHeader << false;
        QTest::newRow("module one body byte") << Module << ModuleHeader + 1 << true;
        QTest::newRow("module boot loader header only") << ModuleBoot << ModuleHeader << false;
        QTest::newRow("dash header only") << Dash << DashHeader << false;
        // 122 bytes would be enough for a module file, whose header takes 112, but not for a dash
        // file with its 164. The limit depends on the device the file is loaded for.
        QTest::newRow("dash shorter than its header") << Dash << ModuleHeader + 10 << false;
        QTest::newRow("dash one body byte") << Dash << DashHeader + 1 << true;
    }

    void fileWithoutBodyIsRefused()
    {
        QFETCH(int, deviceId);
        QFETCH(int, fileSize);
        QFETCH(bool, accepted);
        Dialogue d;
        QCOMPARE(d.flasher.load(firmware(fileSize), deviceId), accepted);
        QCOMPARE(d.flasher.isLoaded(), accepted);
        // Even a boot loader that says it is ready gets nothing without a file.
        d.status = BootOnline;
        d.deviceId = deviceId == Module ? ModuleBoot : DashBoot;
        if (!accepted) {
            // The size matches the refused file, so the refusal comes from having nothing loaded
            // and not from a wrong size.
            d.event(Flasher::Event::ModuleReady, uint32_t(fileSize));
            QCOMPARE(d.status, BootOnline);
            QVERIFY(d.written.isEmpty());
            // buildPacket() takes the file directly and does not rely on load() having refused it:
            // with no body it returns an empty array instead of a packet with an empty chunk.
            QCOMPARE(Flasher::buildPacket(firmware(fileSize), d.deviceId, 0), QByteArray());
        }
    }

    void moduleRunConfirmsExactlyTheFile()
    {
        const QByteArray file = firmware(ModuleHeader + 3 * ModuleChunk + 100);
        Dialogue d;
        d.startModule(file);
        // Starting reports 1 percent at once and starts the watchdog, before anything is
        // confirmed.
        QCOMPARE(d.last.progress, QList<uint>{1});
        QCOMPARE(d.last.watchdog, FlashOutcome::Timer::Start);

        // Running totals after each confirmation: 22640, 45168, 67696 and 67796. The image header
        // is counted with packet 0, so the last total meets the file size exactly, and that is
        // what ends the run.
        const QList<uint32_t> confirmed = {ModuleHeader + ModuleChunk, ModuleHeader + 2 * ModuleChunk,
                                           ModuleHeader + 3 * ModuleChunk, uint32_t(file.size())};
        for (int i = 0; i < 3; ++i) {
            d.event(Flasher::Event::ModuleVerify, uint32_t(i));
            QCOMPARE(d.flasher.bytesDone(), confirmed.at(i));
            QVERIFY(d.infos.isEmpty());
        }
        d.event(Flasher::Event::ModuleVerify, 3);
        QCOMPARE(d.infos, QStringList{flash::TextDone});
        QCOMPARE(d.status, Offline);
        // All of this must come with the final confirmation: the kernel gets no later event from
        // which it could tidy up.
        QVERIFY(d.last.hideBusy);
        QVERIFY(d.last.clearFirmwareVersion);
        QVERIFY(d.last.refreshFirmwares);
        QVERIFY(d.last.startKeepOnline);
        QCOMPARE(d.last.watchdog, FlashOutcome::Timer::Stop);
        QCOMPARE(d.last.progress, QList<uint>{100});
        // The finished file is let go, so a boot loader that reports ready again does not start
        // the same update once more.
        QVERIFY(!d.flasher.isLoaded());

        // Four and not five: the last confirmation ends the run without another write.
        QCOMPARE(d.written.size(), 4);
        const QList<int> sizes = {ModuleHeader + 16 + ModuleChunk, 16 + ModuleChunk, 16 + ModuleChunk, 16 + 100};
        QByteArray reassembled;
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(d.written.at(i).size(), sizes.at(i));
            const Packet p = readPacket(d.written.at(i), i == 0 ? ModuleHeader : 0);
            QCOMPARE(p.number, uint32_t(i));
            // The image header is taken once, from packet 0, followed by the chunks in order; the
            // numbers and CRCs in between are not part of the file.
            reassembled += (i == 0 ? p.imageHeader : QByteArray()) + p.chunk;
        }
        QCOMPARE(reassembled, file);
    }

    // Every packet written is the one the boot loader is owed, whatever it
    // asked for in between: a stale buffer from the job of another number
    // must never go out.
    void everyWrittenPacketIsTheOneDue_data()
    {
        // Each step of a script is one reply: V confirms the current packet, B and T report a bad
        // CRC and a timeout, and the digit is the packet asked for. The first number in expected
        // is packet 0, which startModule() has already sent.
        QTest::addColumn<QString>("script");
        QTest::addColumn<QList<uint>>("expected");
        QTest::newRow("straight") << "V V V" << QList<uint>{0, 1, 2, 3};
        QTest::newRow("bad crc of the next") << "V B1 V V V" << QList<uint>{0, 1, 1, 2, 3};
        QTest::newRow("back to the start") << "B0 B0 V V V" << QList<uint>{0, 0, 0, 1, 2, 3};
        // Confirming packet 3 does not end the run, because the chunks skipped before it are
        // unconfirmed. There is no packet 4, so the last one goes out again.
        QTest::newRow("jump ahead") << "B3 V" << QList<uint>{0, 3, 3};
        QTest::newRow("timeouts") << "T0 T0 V T1 V" << QList<uint>{0, 0, 0, 1, 1, 2};
    }

    void everyWrittenPacketIsTheOneDue()
    {
        QFETCH(QString, script);
        QFETCH(QList<uint>, expected);
        const QByteArray file = firmware(ModuleHeader + 3 * ModuleChunk + 100);
        Dialogue d;
        d.startModule(file);
        for (const QString &step : script.split(QLatin1Char(' '))) {
            const uint32_t n = step.mid(1).toUInt();
            // No number is passed, so the next packet has to follow from the flasher's own count
            // and not from the reply.
            if (step.startsWith(QLatin1Char('V')))
                d.event(Flasher::Event::ModuleVerify);
            else if (step.startsWith(QLatin1Char('B')))
                d.event(Flasher::Event::ModuleBadCrc, n);
            else
                d.event(Flasher::Event::ModulePacketTimeout, n);
        }
        const int count = std::min<int>(d.written.size(), expected.size());
        QCOMPARE(d.written.size(), expected.size());
        for (int i = 0; i < count; ++i) {
            const uint n = expected.at(i);
            // Compares whole packets, not just their numbers, so a right number in front of an old
            // chunk is found too.
            QCOMPARE(d.written.at(i), Flasher::buildPacket(file, ModuleBoot, n));
        }
    }

    // A packet confirmed twice never carries the count past the size: the
    // end is still seen, and the bytes left never wrap around.
    void confirmedBytesNeverPassTheSize()
    {
        // 112 + 22528 + 100 = 22740 bytes in two packets.
        const QByteArray file = firmware(ModuleHeader + ModuleChunk + 100);
        Dialogue d;
        d.startModule(file);
        d.event(Flasher::Event::ModuleVerify);    // packet 0 in
        QCOMPARE(d.flasher.bytesDone(), uint32_t(ModuleHeader + ModuleChunk));
        d.event(Flasher::Event::ModuleBadCrc, 0); // asks for 0 again
        d.event(Flasher::Event::ModuleVerify);    // and confirms it once more
        // Adding packet 0 a second time would give 45168 of 22740 bytes. The run has to end there
        // instead, and the file may already be gone by the time of this check, which the second
        // half allows for.
        QVERIFY(d.flasher.bytesDone() <= d.flasher.imageSize() || !d.flasher.isLoaded());
        QCOMPARE(d.infos, QStringList{flash::TextDone});

        // A number beyond the last builds the last packet; its confirmation
        // ends the run at exactly the size.
        Dialogue beyond;
        beyond.startModule(file);
        beyond.event(Flasher::Event::ModuleVerify);
        beyond.event(Flasher::Event::ModulePacketTimeout, 7);
        QCOMPARE(readPacket(beyond.written.last(), 0).number, 1u);
        QCOMPARE(beyond.written.last().size(), 16 + 100);
        beyond.event(Flasher::Event::ModuleVerify);
        QCOMPARE(beyond.infos, QStringList{flash::TextDone});

        // Packets confirmed twice in a longer file keep the count in range.
        Dialogue twice;
        // 67696 bytes, so even two full counts of packet 0 come to no more than 45168 and the run
        // must stay open.
        twice.startModule(firmware(ModuleHeader + 3 * ModuleChunk));
        twice.event(Flasher::Event::ModuleVerify);
        twice.event(Flasher::Event::ModuleBadCrc, 0);
        twice.event(Flasher::Event::ModuleVerify);
        twice.event(Flasher::Event::ModuleBadCrc, 0);
        QVERIFY(twice.flasher.isLoaded());
        QVERIFY(twice.flasher.bytesDone() <= twice.flasher.imageSize());
    }

    void moduleTimeoutsInARow_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<bool>("lost");
        QTest::newRow("four") << "T T T T" << false;
        QTest::newRow("five") << "T T T T T" << true;
        // Eight timeouts in all, but no more than four in a row.
        QTest::newRow("verify resets the count") << "T T T T V T T T T" << false;
        // Five complaints, of which only the four timeouts count towards the limit of five.
        QTest::newRow("bad crc does not count") << "T T B T T" << false;
        QTest::newRow("five after a verify") << "T V T T T T T" << true;
    }

    void moduleTimeoutsInARow()
    {
        QFETCH(QString, script);
        QFETCH(bool, lost);
        Dialogue d;
        // Five packets, so the one confirmation in a script cannot end the run.
        d.startModule(firmware(ModuleHeader + 5 * ModuleChunk));
        for (const QString &step : script.split(QLatin1Char(' '))) {
            // Asks for the packet that is due, so a complaint repeats it and does not move the run
            // elsewhere.
            const uint32_t n = d.flasher.packetNumber();
            if (step == QLatin1String("V"))
                d.event(Flasher::Event::ModuleVerify);
            else if (step == QLatin1String("B"))
                d.event(Flasher::Event::ModuleBadCrc, n);
            else
                d.event(Flasher::Event::ModulePacketTimeout, n);
        }
        QCOMPARE(d.infos, lost ? QStringList{flash::TextLost} : QStringList{});
        QCOMPARE(d.status, lost ? Offline : Reflash);
        // Looks at the last event only, which is enough because both losing scripts end with the
        // fifth timeout.
        QCOMPARE(d.last.reconnect, lost);
        QCOMPARE(d.flasher.isLoaded(), !lost);
    }

    void moduleErrorEndings_data()
    {
        QTest::addColumn<bool>("abort");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        // Codes 0, 3 and 4 have their own texts, and any other tried here, such as 2 or 200, falls
        // back to TextRange. An abort is a separate event with its own text.
        QTest::newRow("bad firmware") << false << 0 << flash::TextBadFile;
        QTest::newRow("timeout") << false << 3 << flash::TextTimeout;
        QTest::newRow("settings size") << false << 4 << flash::TextSettingsSize;
        QTest::newRow("bad crc code") << false << 2 << flash::TextRange;
        QTest::newRow("unknown code") << false << 200 << flash::TextRange;
        QTest::newRow("abort") << true << 0 << flash::TextAbort;
    }

    void moduleErrorEndings()
    {
        QFETCH(bool, abort);
        QFETCH(int, code);
        QFETCH(QString, text);
        Dialogue d;
        d.startModule(firmware(ModuleHeader + 2 * ModuleChunk));
        d.event(abort ? Flasher::Event::ModuleAbort : Flasher::Event::ModuleError, 0, {}, uint8_t(code));
        QCOMPARE(d.infos, QStringList{text});
        QCOMPARE(d.status, Offline);
        QCOMPARE(d.last.progress, QList<uint>{100});
        QVERIFY(d.last.startKeepOnline);
        QVERIFY(d.last.refreshFirmwares);
        // After a failure no further packet is asked for, even though packet 0 was never
        // confirmed.
        QVERIFY(!d.last.sendStep);
        QVERIFY(!d.flasher.isLoaded());
    }

    // Replies 39 to 42 outside flashing change nothing but the send step.
    void moduleRepliesOutsideFlashing()
    {
        Dialogue d;
        QVERIFY(d.flasher.load(firmware(ModuleHeader + 2 * ModuleChunk), Module));
        d.status = BootOnline;
        // The same event ends the run in moduleErrorEndings(). Here the status is not Reflash, so
        // the file, the status and the screen are left alone.
        d.event(Flasher::Event::ModuleError, 0, {}, 0);
        QVERIFY(d.infos.isEmpty());
        QCOMPARE(d.status, BootOnline);
        QVERIFY(d.flasher.isLoaded());
        d.event(Flasher::Event::ModuleReady, 5); // wrong size: no flashing, packet 0 still goes out
        QCOMPARE(d.status, BootOnline);
        QCOMPARE(d.written.size(), 1);
        // A boot loader that gives its serial number while a file is held has come up anew, so the
        // request to prepare is queued again and the dialogue starts over.
        d.event(Flasher::Event::ModuleSerial);
        QVERIFY(d.last.queuePrepare);
        QVERIFY(d.last.dialogueRestarted);
    }

    void watchdogGivesTheLastChunkOneMorePeriod_data()
    {
        QTest::addColumn<int>("unconfirmed");
        QTest::addColumn<bool>("grace");
        QTest::newRow("one chunk") << ModuleChunk << true;
        QTest::newRow("one chunk and a byte") << ModuleChunk + 1 << false;
    }

    void watchdogGivesTheLastChunkOneMorePeriod()
    {
        QFETCH(int, unconfirmed);
        QFETCH(bool, grace);
        Dialogue d;
        // Once packet 0 is confirmed, 22528 or 22529 bytes are left. The first fits into one chunk
        // and earns the extra period.
        d.startModule(firmware(ModuleHeader + ModuleChunk + unconfirmed));
        d.event(Flasher::Event::ModuleVerify);
        QCOMPARE(d.flasher.imageSize() - d.flasher.bytesDone(), uint32_t(unconfirmed));

        d.event(Flasher::Event::Watchdog);
        QCOMPARE(d.infos.isEmpty(), grace);
        if (grace) {
            QCOMPARE(d.status, Reflash);
            // Nothing was confirmed in between, so the grace is used up and the second expiry ends
            // the run.
            d.event(Flasher::Event::Watchdog);
        }
        QCOMPARE(d.infos, QStringList{flash::TextLost});
        QCOMPARE(d.status, Offline);
        QVERIFY(!d.flasher.isLoaded());
    }

    // Unlike an expiry during flashing, this one shows no text and keeps the file, so the update
    // can still start when the boot loader appears.
    void watchdogBeforeFlashingKeepsTheFile()
    {
        Dialogue d;
        QVERIFY(d.flasher.load(firmware(ModuleHeader + 10), Module));
        d.status = BootOnline;
        d.event(Flasher::Event::Watchdog);
        QCOMPARE(d.status, Offline);
        QVERIFY(d.last.hideBusy);
        QCOMPARE(d.last.progress, QList<uint>{100});
        QVERIFY(d.infos.isEmpty());
        QVERIFY(d.flasher.isLoaded());
    }

    void textTimeoutsRestartTheConnection_data()
    {
        QTest::addColumn<int>("reports");
        QTest::addColumn<QList<int>>("reconnectAt");
        QTest::newRow("four") << 4 << QList<int>{};
        QTest::newRow("fifth") << 5 << QList<int>{5};
        QTest::newRow("tenth") << 10 << QList<int>{5, 10};
        // Reports 5 and 10 restart the connection, and so does each one from 16 on. Report 15 does
        // not: it gets the packet again like the others.
        QTest::newRow("sixteenth on") << 18 << QList<int>{5, 10, 16, 17, 18};
    }

    void textTimeoutsRestartTheConnection()
    {
        QFETCH(int, reports);
        QFETCH(QList<int>, reconnectAt);
        Dialogue d;
        d.deviceId = DashBoot;
        // Two full chunks, so packet 1 exists and the number sent back is really the one asked
        // for, not one brought down to the end.
        QVERIFY(d.flasher.load(firmware(DashHeader + 2 * DashChunk), Dash));
        d.status = BootOnline;
        d.event(Flasher::Event::TextFlashReady);
        QCOMPARE(d.status, Reflash);
        QCOMPARE(d.written.size(), 1);
        QList<int> seen;
        for (int i = 1; i <= reports; ++i) {
            // Remembered to show that a report which restarts the connection writes nothing; the
            // packet would go to a link about to be closed.
            const int before = int(d.written.size());
            d.event(Flasher::Event::TextPacketTimeout, 1);
            if (d.last.reconnect) {
                seen.append(i);
                QCOMPARE(int(d.written.size()), before);
            } else {
                QCOMPARE(readPacket(d.written.last(), 0).number, 1u);
            }
        }
        QCOMPARE(seen, reconnectAt);
        // One confirmation clears the whole count, so the steps at 5, 10 and 16 begin again from
        // zero.
        d.event(Flasher::Event::TextDone);
        QCOMPARE(d.flasher.timeoutCount(), uint8_t(0));
    }

    // Every ERROR line ends the update and drops the whole flashing state.
    void textErrorResetsEverything_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("text");
        // Only the word TIMEOUT has its own text; other words, and an empty one, share the second.
        QTest::newRow("timeout") << "TIMEOUT" << flash::TextOldTimeout;
        QTest::newRow("other") << "CRC" << flash::TextOldRange;
        QTest::newRow("empty") << "" << flash::TextOldRange;
    }

    void textErrorResetsEverything()
    {
        QFETCH(QString, word);
        QFETCH(QString, text);
        Dialogue d;
        d.deviceId = DashBoot;
        QVERIFY(d.flasher.load(firmware(DashHeader + 2 * DashChunk), Dash));
        d.status = BootOnline;
        d.event(Flasher::Event::TextFlashReady);
        // Confirms packet 0 so that the counters are not zero; the checks for zero further down
        // would otherwise prove nothing.
        d.event(Flasher::Event::TextDone);
        QVERIFY(d.flasher.bytesDone() != 0);
        d.event(Flasher::Event::TextError, 0, word);
        QCOMPARE(d.infos, QStringList{text});
        QCOMPARE(d.status, Offline);
        QCOMPARE(d.last.watchdog, FlashOutcome::Timer::Stop);
        QVERIFY(d.last.startKeepOnline);
        QVERIFY(!d.flasher.isLoaded());
        QCOMPARE(d.flasher.packetNumber(), 0u);
        QCOMPARE(d.flasher.bytesDone(), 0u);
        QCOMPARE(d.flasher.lastChunkSize(), 0u);
        // Nothing more goes out afterwards.
        const int sent = int(d.written.size());
        // Puts the status back by hand, so it is the missing file, and not the status, that has to
        // stop the packet.
        d.status = Reflash;
        d.event(Flasher::Event::TextBadCrc, 0);
        QCOMPARE(int(d.written.size()), sent);
    }

    // On this path the boot loader has not asked for data, so flashing opens without packet 0,
    // unlike after TextFlashReady. The first packet goes out when a timeout report asks for it.
    void textFallbackStartsWithoutWriting()
    {
        Dialogue d;
        d.deviceId = DashBoot;
        QVERIFY(d.flasher.load(firmware(DashHeader + 100), Dash));
        d.status = BootOnline;
        d.event(Flasher::Event::TextFallback);
        QCOMPARE(d.status, Reflash);
        QCOMPARE(d.last.progress, QList<uint>{1});
        // Watched from here: a boot loader that falls silent now ends the
        // flashing at the watchdog instead of leaving it open.
        QCOMPARE(d.last.watchdog, FlashOutcome::Timer::Start);
        QVERIFY(d.written.isEmpty());
        // A sign of life starts the watchdog afresh but is no request, so nothing is written; its
        // number 12 is not taken as a packet number.
        d.event(Flasher::Event::TextKeepAlive, 12);
        QVERIFY(d.written.isEmpty());
        QCOMPARE(d.last.watchdog, FlashOutcome::Timer::Start);
        d.event(Flasher::Event::TextPacketTimeout, 0);
        QCOMPARE(d.written.size(), 1);
        QCOMPARE(d.written.first(), Flasher::buildPacket(firmware(DashHeader + 100), DashBoot, 0));
        // The file has a single packet, so its confirmation ends the run.
        d.event(Flasher::Event::TextDone);
        QCOMPARE(d.infos, QStringList{flash::TextDone});
        // This differs from the module's ending, where the same outcome has hideBusy set.
        QVERIFY(!d.last.hideBusy);
    }

    // A line is split at each colon, the first field gives the keyword, and number is read from
    // the second. One colon is enough to make a line valid, even with an unknown keyword.
    void textLines_data()
    {
        QTest::addColumn<QByteArray>("chunk");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("keyword");
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<uint>("number");
        using K = BootloaderText::Keyword;
        QTest::newRow("greeting") << QByteArray("bootloader:") << true << int(K::Greeting)
                                  << QStringList{"bootloader", ""} << 0u;
        QTest::newRow("boot") << QByteArray("BOOT:B1.02") << true << int(K::Boot) << QStringList{"BOOT", "B1.02"} << 0u;
        QTest::newRow("boot without version") << QByteArray("BOOT:") << true << int(K::Boot) << QStringList{"BOOT", ""}
                                              << 0u;
        QTest::newRow("flash ready") << QByteArray("FLASHREADY:") << true << int(K::FlashReady)
                                     << QStringList{"FLASHREADY", ""} << 0u;
        QTest::newRow("keep alive") << QByteArray("W:12") << true << int(K::KeepAlive) << QStringList{"W", "12"} << 12u;
        QTest::newRow("timeout") << QByteArray("TIMEOUT:3") << true << int(K::Timeout) << QStringList{"TIMEOUT", "3"}
                                 << 3u;
        // The largest value that fits 32 bits is kept as it is. One more, in the next row, gives 0
        // instead of being cut to its low bits, and so do text and negative numbers.
        QTest::newRow("bad crc") << QByteArray("BADCRC:4294967295") << true << int(K::BadCrc)
                                 << QStringList{"BADCRC", "4294967295"} << 4294967295u;
        QTest::newRow("number past 32 bits") << QByteArray("BADCRC:4294967296") << true << int(K::BadCrc)
                                             << QStringList{"BADCRC", "4294967296"} << 0u;
        QTest::newRow("not a number") << QByteArray("TIMEOUT:x1") << true << int(K::Timeout)
                                      << QStringList{"TIMEOUT", "x1"} << 0u;
        QTest::newRow("negative") << QByteArray("TIMEOUT:-1") << true << int(K::Timeout)
                                  << QStringList{"TIMEOUT", "-1"} << 0u;
        QTest::newRow("done") << QByteArray("DONE:") << true << int(K::Done) << QStringList{"DONE", ""} << 0u;
        QTest::newRow("error") << QByteArray("ERROR:TIMEOUT") << true << int(K::Error)
                               << QStringList{"ERROR", "TIMEOUT"} << 0u;
        QTest::newRow("second boot") << QByteArray("2BOOT:1") << true << int(K::SecondBoot)
                                     << QStringList{"2BOOT", "1"} << 1u;
        // The number comes from the second field alone. That field is empty here, so the result is
        // 0 and the 7 in the third is not used; dropping empty fields would shift it into second
        // place.
        QTest::newRow("empty fields kept") << QByteArray("TIMEOUT::7:") << true << int(K::Timeout)
                                           << QStringList{"TIMEOUT", "", "7", ""} << 0u;
        QTest::newRow("keyword is case sensitive") << QByteArray("done:") << true << int(K::Other)
                                                   << QStringList{"done", ""} << 0u;
        // A known word without a colon is not a line: it has no fields, and the keyword column is
        // not compared for such rows.
        QTest::newRow("single field") << QByteArray("DONE") << false << int(K::Other) << QStringList{} << 0u;
        QTest::newRow("no colon") << QByteArray("\x68\x01\x02\xff\x0d\x0a", 6) << false << int(K::Other)
                                  << QStringList{} << 0u;
        QTest::newRow("empty") << QByteArray() << false << int(K::Other) << QStringList{} << 0u;
        // Two empty fields are still a valid line, which matches no keyword.
        QTest::newRow("colon only") << QByteArray(":") << true << int(K::Other) << QStringList{"", ""} << 0u;
    }

    void textLines()
    {
        QFETCH(QByteArray, chunk);
        QFETCH(bool, valid);
        QFETCH(int, keyword);
        QFETCH(QStringList, fields);
        QFETCH(uint, number);
        const BootloaderText::Line line = BootloaderText::parse(chunk);
        QCOMPARE(line.valid, valid);
        QCOMPARE(line.fields, fields);
        // keyword and number() are compared only for valid lines; for the others the empty field
        // list is what counts.
        if (valid) {
            QCOMPARE(int(line.keyword), keyword);
            QCOMPARE(line.number(), number);
        }
    }

    // The byte before the line end is the number of characters in front of it: 7 for CONNECT, 10
    // (0x0a) for 40960FLASH and 14 (0x0e) for 123456789FLASH. It therefore grows with the digits
    // of the size and cannot be a constant.
    void linesToTheBootLoader()
    {
        QCOMPARE(BootloaderText::connectLine(), QByteArray("CONNECT\x07\r\n"));
        QCOMPARE(BootloaderText::sizeLine(40960), QByteArray("40960FLASH\x0a\r\n"));
        QCOMPARE(BootloaderText::sizeLine(123456789), QByteArray("123456789FLASH\x0e\r\n"));
    }
};

OKIRO_TEST_MAIN(TestKernelFlashPackets)
#include "tst_kernel_flash_packets.moc"
