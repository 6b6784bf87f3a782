// The codec, the receive parser and the send queue on a real loopback socket
// against the fake device: what the program writes is what the device reads,
// and what the device sends (whole, in pieces or spoiled) comes back as the
// right message or error.
#include "FakeDevice.h"
#include "PacketCodec.h"
#include "ReceiveParser.h"
#include "SendQueue.h"
#include "TestEnvironment.h"

#include "DeviceCrc.h"

#include <QHostAddress>
#include <QTcpSocket>

namespace {

// Upper limits for a failing run: the waits return as soon as their signal arrives, so a passing
// run does not spend this time.
constexpr int ConnectTimeoutMs = 5000;
constexpr int ReplyTimeoutMs = 5000;
// Long enough for the fake device to have written a whole frame in pieces.
constexpr int QuietPeriodMs = 300;

// The program side of the link as the kernel will wire it: socket reads go
// to the parser, every reply ends the queue's wait, the queue writes through
// the codec.
struct ProgramSide
{
    // The order of these members matters. The queue's callbacks use the socket, the sources and
    // the context, so the queue is declared last: it is built after them and destroyed before
    // them.
    FakeDevice device;
    QTcpSocket socket;
    ReceiveParser parser;
    OutgoingSources sources;
    CommandContext context;
    int linkStatus = proto::StatusOnline;
    // The first callback encodes an entry and writes it to the socket. The second builds the link
    // conditions anew whenever the queue asks, so a dropped connection or a changed device id
    // shows without telling the queue.
    SendQueue queue{[this](const SendQueueEntry &e) {
                        socket.write(PacketCodec::encodeOutgoing(e.action, e.dataOrCommand, e.parameter,
                                                                 sources, context));
                    },
                    [this] {
                        return LinkConditions{socket.state() == QAbstractSocket::ConnectedState, linkStatus,
                                              context.deviceId, false};
                    }};

    explicit ProgramSide(FakeDevice::Role role)
        : device(role)
    {
        // The boot loader counts as the module here: any role other than Dash gives the module's
        // device id.
        context.deviceId = role == FakeDevice::Role::Dash ? proto::DeviceDash : proto::DevicePdm;
        // A value other than zero, so that keepOnlineIdentifiesTheDevice can recognise it in the
        // extra field of the sent header.
        context.skinMode = 2;
        // TCP keeps no message borders, so the parser is fed whatever has arrived, be it part of a
        // header or several pieces at once.
        QObject::connect(&socket, &QTcpSocket::readyRead, &parser, [this] { parser.feed(socket.readAll()); });
        // Without this connection the queue would go on awaiting a reply after the parser had
        // finished with one, whether that reply was good or spoiled.
        QObject::connect(&parser, &ReceiveParser::replyEnded, &queue, &SendQueue::replyArrived);
    }

    bool connectToDevice()
    {
        if (!device.listen())
            return false;
        // The spy exists before the connection is started, so an early accept is not missed. The
        // socket can report itself connected before the device has accepted the client, which is
        // why both are awaited; the count is checked first because wait only notices signals still
        // to come.
        QSignalSpy accepted(&device, &FakeDevice::clientConnected);
        socket.connectToHost(QHostAddress::LocalHost, device.port());
        return socket.waitForConnected(ConnectTimeoutMs) && (accepted.count() || accepted.wait(ConnectTimeoutMs));
    }
};

} // namespace

class TestKernelDeviceLink : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The expected sender tells the three roles apart: 0, 4 and 5. The board variant is set to 2
    // for all of them, but only the module in its normal role returns it in extra; the other two
    // return 0.
    void keepOnlineIdentifiesTheDevice_data()
    {
        QTest::addColumn<FakeDevice::Role>("role");
        QTest::addColumn<int>("sender");
        QTest::addColumn<int>("extra");
        QTest::newRow("dash") << FakeDevice::Role::Dash << 0 << 0;
        QTest::newRow("module") << FakeDevice::Role::Pdm << 4 << 2;
        QTest::newRow("module boot loader") << FakeDevice::Role::PdmBootLoader << 5 << 0;
    }
    void keepOnlineIdentifiesTheDevice()
    {
        QFETCH(FakeDevice::Role, role);
        QFETCH(int, sender);
        QFETCH(int, extra);
        ProgramSide side(role);
        side.device.setFirmwareText("0114");
        side.device.setBoardVariant(2);
        QVERIFY(side.connectToDevice());

        QSignalSpy replies(&side.parser, &ReceiveParser::commandReceived);
        side.queue.enqueue(proto::ActionCommand, proto::cmd::KeepOnline, 1);
        // enqueue only stores the entry; the tick is what sends it. The tests call tick
        // themselves, so they decide when a message leaves.
        side.queue.tick();
        QVERIFY(replies.wait(ReplyTimeoutMs));

        const auto reply = replies.first().first().value<PacketHeader>();
        QCOMPARE(int(reply.type), int(proto::cmd::KeepOnline));
        QCOMPARE(int(reply.sender), sender);
        QCOMPARE(int(reply.extra), extra);
        // The version travels as four characters in the parameter field. "0114" is the bytes 30 31
        // 31 34 in hex, which read as a little-endian number give 0x34313130; the conversion
        // restores the order of the wire on any host before the bytes are compared as text.
        const quint32 wire = qToLittleEndian(reply.parameter); // the four bytes as they travelled
        const QByteArray version(reinterpret_cast<const char *>(&wire), 4);
        QCOMPARE(version, QByteArray("0114"));

        // What crossed the wire from the program.
        QCOMPARE(side.device.received().size(), 1);
        const FakeDevice::Received &sent = side.device.received().first();
        QVERIFY(sent.headerOk);
        QCOMPARE(int(sent.action), 1);
        QCOMPARE(int(sent.sender), 6);
        QCOMPARE(sent.parameter, 1u);
        QCOMPARE(int(sent.extra), 2); // the skin mode
    }

    void settingsDownload_data()
    {
        QTest::addColumn<FakeDevice::Role>("role");
        QTest::addColumn<QList<int>>("cuts");
        QTest::addColumn<int>("type");
        QTest::newRow("dash, one write") << FakeDevice::Role::Dash << QList<int>{} << 0;
        // Inside the header, at the end of the header, inside the lead-in, at
        // its end, inside the payload.
        QTest::newRow("dash, in pieces")
            << FakeDevice::Role::Dash << QList<int>{40, 88, 700, 88 + 1372, 88 + 1372 + 5000} << 0;
        QTest::newRow("module, one write") << FakeDevice::Role::Pdm << QList<int>{} << 13;
        // The cuts at 1 and 2 make the parser start with single bytes, 87 leaves the header one
        // byte short and 88 completes it.
        QTest::newRow("module, in pieces") << FakeDevice::Role::Pdm << QList<int>{1, 2, 87, 88, 20000} << 13;
    }
    void settingsDownload()
    {
        QFETCH(FakeDevice::Role, role);
        QFETCH(QList<int>, cuts);
        QFETCH(int, type);
        ProgramSide side(role);
        // Every seventh byte gets a running number, so a lost, doubled or shifted piece shows in
        // the comparison. The number wraps at 256: byte 7 holds 1, byte 1792 holds 0 again.
        QByteArray image = side.device.image();
        for (int i = 0; i < image.size(); i += 7)
            image[i] = char(i / 7);
        side.device.setImage(image);
        if (!cuts.isEmpty()) {
            side.device.setFault(FakeDevice::Fault::SplitWrites);
            side.device.setSplitOffsets(cuts);
        }
        QVERIFY(side.connectToDevice());

        QSignalSpy messages(&side.parser, &ReceiveParser::messageReceived);
        side.queue.enqueue(proto::ActionCommand, proto::cmd::GetSettings, 0);
        side.queue.tick();
        // The queue is waiting from the tick on, and is free again once the parser has ended the
        // reply. Both states are checked, so a queue that never waited would fail here.
        QVERIFY(side.queue.isAwaitingReply());
        QVERIFY(messages.wait(ReplyTimeoutMs));
        QCOMPARE(int(messages.first().at(0).value<PacketHeader>().type), type);
        QCOMPARE(messages.first().at(1).toByteArray(), image);
        QVERIFY(!side.queue.isAwaitingReply());
    }

    // With the matching digest the module answers with its settings, a data message of type 13.
    // Without it the answer is a command of type 63 and no settings are expected.
    void modulePasswordTravelsWithTheSettingsRequest_data()
    {
        QTest::addColumn<bool>("programKnowsPassword");
        QTest::addColumn<int>("replyType");
        QTest::newRow("digest sent") << true << 13;
        QTest::newRow("no password in the program's image") << false << 63;
    }
    void modulePasswordTravelsWithTheSettingsRequest()
    {
        QFETCH(bool, programKnowsPassword);
        QFETCH(int, replyType);
        ProgramSide side(FakeDevice::Role::Pdm);
        const QByteArray digest(64, '\x3C');
        side.device.setPasswordDigest(digest);
        side.context.pdmImage = QByteArray(40960, '\0');
        if (programKnowsPassword) {
            // The digest fills bytes 20 to 83 of the image, and byte 19 before it gets its top bit
            // set. In the other row both places stay zero.
            side.context.pdmImage[19] = char(0x80);
            side.context.pdmImage.replace(20, 64, digest);
        }
        QVERIFY(side.connectToDevice());

        QSignalSpy commands(&side.parser, &ReceiveParser::commandReceived);
        QSignalSpy messages(&side.parser, &ReceiveParser::messageReceived);
        side.queue.enqueue(proto::ActionCommand, proto::cmd::GetSettings, 0);
        side.queue.tick();
        // The two answers come out of different parser signals, so the expected type decides which
        // spy is waited on.
        QSignalSpy &answer = replyType == 63 ? commands : messages;
        QVERIFY(answer.wait(ReplyTimeoutMs));
        QCOMPARE(int(answer.first().first().value<PacketHeader>().type), replyType);
    }

    // The outcome text selects the branch of checks in the test; a new row needs either one of
    // these texts or a branch of its own.
    void spoiledReplies_data()
    {
        QTest::addColumn<FakeDevice::Fault>("fault");
        QTest::addColumn<QString>("outcome");
        QTest::newRow("garbage first") << FakeDevice::Fault::Garbage << "message";
        QTest::newRow("bad payload crc") << FakeDevice::Fault::BadPayloadCrc << "bad payload";
        QTest::newRow("bad header crc") << FakeDevice::Fault::BadHeaderCrc << "rejected";
        QTest::newRow("length longer than sent") << FakeDevice::Fault::WrongLength << "stall";
        QTest::newRow("silent") << FakeDevice::Fault::Silent << "nothing";
        QTest::newRow("closed mid-message") << FakeDevice::Fault::CloseMidMessage << "closed";
    }
    void spoiledReplies()
    {
        QFETCH(FakeDevice::Fault, fault);
        QFETCH(QString, outcome);
        ProgramSide side(FakeDevice::Role::Pdm);
        side.device.setFault(fault);
        QVERIFY(side.connectToDevice());

        QSignalSpy messages(&side.parser, &ReceiveParser::messageReceived);
        QSignalSpy badPayloads(&side.parser, &ReceiveParser::payloadCrcFailed);
        QSignalSpy rejected(&side.parser, &ReceiveParser::headerRejected);
        QSignalSpy closed(&side.socket, &QTcpSocket::disconnected);
        QSignalSpy received(&side.device, &FakeDevice::messageReceived);
        side.queue.enqueue(proto::ActionCommand, proto::cmd::GetSettings, 0);
        side.queue.tick();
        // Waits until the device has read the request, so that a missing or spoiled answer is the
        // work of the fault and not of a request still on its way.
        QVERIFY(received.wait(ReplyTimeoutMs));

        if (outcome == "message") {
            // The garbage ahead of the reply must be skipped without harming it: the payload has
            // to equal the device's image byte for byte.
            QVERIFY(messages.wait(ReplyTimeoutMs));
            QCOMPARE(messages.first().at(1).toByteArray(), side.device.image());
        } else if (outcome == "bad payload") {
            // A payload that fails its check must still end the queue's wait, or the entries
            // behind it would be held up.
            QVERIFY(badPayloads.wait(ReplyTimeoutMs));
            QVERIFY(!side.queue.isAwaitingReply());
        } else if (outcome == "rejected") {
            QVERIFY(rejected.wait(ReplyTimeoutMs));
            QVERIFY(!side.queue.isAwaitingReply());
        } else if (outcome == "stall") {
            // The header announces more bytes than the device sends, so the parser stays in the
            // payload with nothing left to read. The client must still be connected, which tells
            // this case from the closed one.
            QTRY_VERIFY_WITH_TIMEOUT(side.parser.isCollectingPayload() && !side.socket.bytesAvailable()
                                         && side.device.hasClient(),
                                     ReplyTimeoutMs);
            QTest::qWait(QuietPeriodMs);
            QVERIFY(side.parser.isPayloadStallTimerActive());
            QSignalSpy stalled(&side.parser, &ReceiveParser::payloadStalled);
            // Calls the timer's handler directly, so the test need not sit through the real stall
            // interval. The active timer checked just before shows that the handler would have
            // been reached.
            side.parser.onPayloadStall();
            QCOMPARE(stalled.count(), 1);
            QVERIFY(!side.queue.isAwaitingReply());
        } else if (outcome == "nothing") {
            // Silence can only be shown by letting time pass: after the quiet period no header
            // byte has come and the queue still waits.
            QTest::qWait(QuietPeriodMs);
            QVERIFY(side.queue.isAwaitingReply());
            QCOMPARE(side.parser.headerBytesCollected(), 0);
        } else if (outcome == "closed") {
            // The disconnect may already have happened while the test waited for the request to be
            // received, so the count is looked at before waiting.
            QVERIFY(closed.count() || closed.wait(ReplyTimeoutMs));
            QVERIFY(side.parser.isCollectingPayload()); // half a payload arrived
            // The closed socket will not bring the rest of the payload, so reset has to drop the
            // collecting state and stop the stall timer with it.
            side.parser.reset();
            QVERIFY(!side.parser.isPayloadStallTimerActive());
        }
        // Whatever the fault, a reply that did not arrive whole and correct must not be handed on
        // as a message.
        if (outcome != "message")
            QCOMPARE(messages.count(), 0);
    }

    void settingsUploadThenSyncCheck()
    {
        ProgramSide side(FakeDevice::Role::Dash);
        side.context.dashImage = FakeDevice::blankDashImage();
        // Gives 500 bytes from 5880 on a pattern that sets the image apart from a blank one. The
        // value wraps at 256, so byte 6136 holds 0 again.
        for (int i = 0; i < 500; ++i)
            side.context.dashImage[5880 + i] = char(i);
        // The sources and the context get the same image and firmware value, as the upload's
        // payload and the sync check's CRC are both compared with this one image below.
        side.sources.dashImage = side.context.dashImage;
        side.sources.dashFirmwareValue = side.context.dashFirmwareValue = dashFirmwareValue("00.95");
        side.device.setSkinMode(3);
        QVERIFY(side.connectToDevice());

        QSignalSpy replies(&side.parser, &ReceiveParser::commandReceived);
        side.queue.enqueue(proto::ActionData, proto::data::AllData, 0);
        side.queue.tick();
        QVERIFY(replies.wait(ReplyTimeoutMs)); // VerifiedOk
        QCOMPARE(int(replies.first().first().value<PacketHeader>().type), int(proto::cmd::VerifiedOk));

        const FakeDevice::Received upload = side.device.received().first();
        QVERIFY(upload.headerOk && upload.payloadOk);
        QCOMPARE(upload.parameter, 255u);
        // The payload travels compressed, so it is unpacked before it is compared with the image.
        QCOMPARE(FakeDevice::gunzip(upload.payload), side.context.dashImage);

        // The pump asks whether both sides now hold the same settings.
        QCOMPARE(side.queue.entries().size(), 1);
        // The test did not enqueue this entry: the queue added it after the upload was confirmed.
        // It stays there until the next tick sends it.
        QCOMPARE(int(side.queue.entries().first().dataOrCommand), int(proto::cmd::CheckSettingsSync));
        side.queue.tick();
        QVERIFY(replies.wait(ReplyTimeoutMs));
        const auto sync = replies.last().first().value<PacketHeader>();
        QCOMPARE(int(sync.type), int(proto::cmd::CheckSettingsSync));
        QCOMPARE(sync.parameter, 1u); // same settings
        QCOMPARE(int(sync.extra), 3); // the dash's skin mode
        QCOMPARE(side.device.received().last().crc, deviceCrc32(side.context.dashImage));
    }

    // The 2500 bytes go out in packets of at most 1000, so 1000, 1000 and 500. Each
    // acknowledgement carries the total received so far: 1000, 2000, then 2500, which makes three.
    void logFileArrivesInAcknowledgedPackets()
    {
        ProgramSide side(FakeDevice::Role::Dash);
        QByteArray file(2500, '\0');
        // The pattern repeats every 256 bytes and 1000 is no multiple of that, so neighbouring
        // packets differ and a repeated or swapped one is noticed.
        for (int i = 0; i < file.size(); ++i)
            file[i] = char(i * 13);
        side.device.setLogFile(file, 1000);
        QVERIFY(side.connectToDevice());

        // The acknowledgement is written at once, bypassing the queue.
        QByteArray log;
        connect(&side.parser, &ReceiveParser::messageReceived, &side.socket,
                [&](const PacketHeader &h, const QByteArray &payload) {
                    if (h.type != proto::data::LogFileData)
                        return;
                    // Appended before the acknowledgement is built, because its parameter is the
                    // size of the log including this packet.
                    log += payload;
                    side.socket.write(PacketCodec::encodeOutgoing(proto::ActionCommand, proto::cmd::LogPacketVerify,
                                                                  uint32_t(log.size()), {}, {}));
                });
        side.queue.enqueue(proto::ActionCommand, proto::cmd::GetLogFile, 0);
        side.queue.tick();
        QTRY_COMPARE_WITH_TIMEOUT(log.size(), file.size(), ReplyTimeoutMs);
        QCOMPARE(log, file);
        // The last acknowledgement leaves as the file becomes whole: it may
        // still be on its way.
        auto acks = [&] { return side.device.receivedOf(proto::ActionCommand, proto::cmd::LogPacketVerify); };
        QTRY_COMPARE_WITH_TIMEOUT(acks().size(), 3, ReplyTimeoutMs);
        QCOMPARE(acks().last().parameter, 2500u);
    }
};

OKIRO_TEST_MAIN(TestKernelDeviceLink)
#include "tst_kernel_devicelink.moc"
