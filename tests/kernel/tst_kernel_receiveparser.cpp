// The receive parser: headers and payloads in chunks of any size, the dash's
// lead-in, rejected headers, stalls and bounded lengths. Frames come from the
// fake device's own frame builder.
#include "FakeDevice.h"
#include "ReceiveParser.h"
#include "TestEnvironment.h"

namespace {

// Sender values for the header. The sender decides where a payload starts: right behind the
// 88-byte header for the module, after a further 1372 lead-in bytes, so at offset 1460, for the
// dash.
constexpr uint8_t Dash = 0;
constexpr uint8_t Pdm = 4;

// The leading 1 is the action byte that follows the start byte 0x68 and marks a command;
// dataFrame() passes 0 there for a data message.
QByteArray command(uint8_t type, uint32_t parameter = 0, uint8_t sender = Dash)
{
    return FakeDevice::buildFrame(1, type, sender, parameter, {});
}

// Only frames from the dash get the lead-in between header and payload, so a test that cuts or
// damages a frame by offset has to know which sender built it.
QByteArray dataFrame(uint8_t type, const QByteArray &payload, uint8_t sender)
{
    return FakeDevice::buildFrame(0, type, sender, 0, payload, 0, sender == Dash ? FakeDevice::LeadInBytes : 0);
}

// The factor 31 is odd, so the values repeat only after 256 bytes (seed 1 gives 1, 32, 63 and so
// on). A payload that lost or gained a few bytes therefore differs from the expected one.
QByteArray pattern(int size, int seed = 1)
{
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = char((i * 31 + seed) & 0xFF);
    return bytes;
}

// Flips one bit of the header checksum and leaves the start byte and the closing CR LF alone, so
// the header is collected to its full length and fails only on its CRC.
QByteArray badHeader()
{
    QByteArray header = command(0);
    header[84] = char(header[84] ^ 0x01);
    return header;
}

// Everything the parser reports, in order, as short texts.
struct Recorder
{
    QStringList events;
    // Payload bytes are kept apart from the texts, which carry only type and size; a test that
    // cares about the content compares it here.
    QList<QByteArray> payloads;
    // Counted outside the events because it comes along with them: a command, a message, a
    // rejected header, a bad payload and a stalled header each end one wait for a reply.
    int replies = 0;
    int offeredChunks = 0;

    // The lambdas capture this and have no context object, so the connections last as long as the
    // parser. Declare the recorder after its parser and feed nothing once the recorder is gone.
    explicit Recorder(ReceiveParser &parser)
    {
        QObject::connect(&parser, &ReceiveParser::commandReceived, [this](const PacketHeader &h) {
            events << QStringLiteral("command %1 %2").arg(h.type).arg(h.parameter);
        });
        QObject::connect(&parser, &ReceiveParser::messageReceived,
                         [this](const PacketHeader &h, const QByteArray &payload) {
                             events << QStringLiteral("message %1 %2").arg(h.type).arg(payload.size());
                             payloads << payload;
                         });
        QObject::connect(&parser, &ReceiveParser::payloadCrcFailed, [this](const PacketHeader &h) {
            events << QStringLiteral("bad payload %1").arg(h.type);
        });
        QObject::connect(&parser, &ReceiveParser::headerRejected, [this](HeaderFault fault) {
            events << QStringLiteral("rejected %1").arg(int(fault));
        });
        QObject::connect(&parser, &ReceiveParser::headerStalled, [this](bool dataComing) {
            events << QStringLiteral("header stalled %1").arg(dataComing ? "data" : "other");
        });
        QObject::connect(&parser, &ReceiveParser::payloadStalled, [this](const PacketHeader &h) {
            events << QStringLiteral("payload stalled %1").arg(h.type);
        });
        QObject::connect(&parser, &ReceiveParser::disconnectRequested, [this] { events << "disconnect"; });
        QObject::connect(&parser, &ReceiveParser::replyEnded, [this] { ++replies; });
        QObject::connect(&parser, &ReceiveParser::chunkWithoutHeader, [this](const QByteArray &) { ++offeredChunks; });
    }
};

} // namespace

// Each test feeds bytes straight into a parser of its own and compares the whole ordered list of
// reports, so an extra report fails as surely as a missing one. No socket is involved, and the
// stall slots are called directly except in the one test that waits for the real timer.
class TestKernelReceiveParser : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void splitAtEveryOffset_data()
    {
        QTest::addColumn<QByteArray>("frame");
        QTest::addColumn<QByteArray>("payload");
        const QByteArray common = pattern(980);
        QTest::newRow("dash, 980 bytes after the lead-in") << dataFrame(1, common, Dash) << common;
        QTest::newRow("module, no lead-in") << dataFrame(1, common, Pdm) << common;
        QTest::newRow("command") << command(4, 1) << QByteArray();
    }
    void splitAtEveryOffset()
    {
        QFETCH(QByteArray, frame);
        QFETCH(QByteArray, payload);
        // A null payload marks the command row. It must stay QByteArray() in the data table, since
        // an empty but non-null array would make the test expect a message of 0 bytes.
        const QString expected = payload.isNull() ? QStringLiteral("command 4 1")
                                                  : QStringLiteral("message 1 %1").arg(payload.size());
        // Covers each two-part split, with cuts inside the header, the lead-in and the payload.
        // The parser is new for every cut, so nothing left over from one split can help or spoil
        // the next.
        for (int cut = 1; cut < frame.size(); ++cut) {
            ReceiveParser parser;
            Recorder rec(parser);
            parser.feed(frame.left(cut));
            parser.feed(frame.mid(cut));
            if (rec.events != QStringList{expected})
                QFAIL(qPrintable(QStringLiteral("cut at %1: %2").arg(cut).arg(rec.events.join(", "))));
            if (!payload.isNull() && rec.payloads.first() != payload)
                QFAIL(qPrintable(QStringLiteral("cut at %1: payload differs").arg(cut)));
        }
    }

    // The smallest possible chunks, with a command directly behind the payload: the parser has to
    // stop at exactly 300 payload bytes, or the command's start would be lost.
    void byteByByte()
    {
        const QByteArray payload = pattern(300, 7);
        const QByteArray stream = dataFrame(6, payload, Dash) + command(18);
        ReceiveParser parser;
        Recorder rec(parser);
        for (char byte : stream)
            parser.feed(QByteArray(1, byte));
        QCOMPARE(rec.events, (QStringList{"message 6 300", "command 18 0"}));
        QCOMPARE(rec.payloads.first(), payload);
    }

    void commandThenDataInOneRead()
    {
        ReceiveParser parser;
        Recorder rec(parser);
        QVERIFY(parser.feed(command(0, 7) + dataFrame(8, pattern(4), Dash)));
        QCOMPARE(rec.events, (QStringList{"command 0 7", "message 8 4"}));
        // A read that holds a valid header is not offered on, even though most of its bytes are
        // lead-in and payload.
        QCOMPARE(rec.offeredChunks, 0);
        QCOMPARE(rec.replies, 2);
    }

    void garbageBeforeHeaderIsSkipped()
    {
        ReceiveParser parser;
        Recorder rec(parser);
        // The garbage holds CR and LF but no 0x68, so the scan finds no start in it and reports
        // nothing, not even a rejection.
        parser.feed(QByteArray::fromHex("00ff0d0a7e55") + command(4, 1));
        QCOMPARE(rec.events, QStringList{"command 4 1"});
    }

    // Offsets 82 and 83 hold the CR and LF that close the header fields, and the checksum starts
    // at 84. The good command in the same read shows that a rejection does not throw away the
    // bytes behind it.
    void rejectedHeaderIsCountedAndScanGoesOn_data()
    {
        QTest::addColumn<int>("badOffset");
        QTest::addColumn<int>("fault");
        QTest::newRow("byte 83 not LF") << 83 << int(HeaderFault::BadFraming);
        QTest::newRow("byte 82 not CR") << 82 << int(HeaderFault::BadFraming);
        QTest::newRow("header crc") << 85 << int(HeaderFault::BadHeaderCrc);
    }
    void rejectedHeaderIsCountedAndScanGoesOn()
    {
        QFETCH(int, badOffset);
        QFETCH(int, fault);
        QByteArray broken = command(5);
        broken[badOffset] = char(broken[badOffset] ^ 0x40);
        ReceiveParser parser;
        Recorder rec(parser);
        parser.feed(broken + command(18));
        QCOMPARE(rec.events, (QStringList{QStringLiteral("rejected %1").arg(fault), "command 18 0"}));
        QCOMPARE(rec.replies, 2); // the rejection ends the wait too
    }

    void secondStartByteLosesTheHeader()
    {
        ReceiveParser parser;
        Recorder rec(parser);
        // 68 68 01 ...: the second 0x68 is not an action byte, so both go.
        parser.feed(QByteArray(1, char(0x68)) + command(0));
        // The loss is silent: no rejection is reported, as no header was ever collected. The next
        // intact command is parsed normally.
        QVERIFY(rec.events.isEmpty());
        parser.feed(command(18));
        QCOMPARE(rec.events, QStringList{"command 18 0"});
    }

    // The limit counts consecutive rejections: 20 are tolerated and the 21st asks for a
    // disconnect. A valid header or a disconnect sets the count back to zero, so 20 bad, one good
    // and 20 bad give none, while 21 and 21 give two.
    void badHeadersInARow_data()
    {
        QTest::addColumn<int>("before");
        QTest::addColumn<bool>("validBetween");
        QTest::addColumn<int>("after");
        QTest::addColumn<int>("disconnects");
        QTest::newRow("20 keep the link") << 20 << false << 0 << 0;
        QTest::newRow("21st disconnects") << 21 << false << 0 << 1;
        QTest::newRow("valid header restarts the count") << 20 << true << 20 << 0;
        QTest::newRow("count starts over after a disconnect") << 21 << false << 20 << 1;
        QTest::newRow("42 disconnect twice") << 21 << false << 21 << 2;
    }
    void badHeadersInARow()
    {
        QFETCH(int, before);
        QFETCH(bool, validBetween);
        QFETCH(int, after);
        QFETCH(int, disconnects);
        ReceiveParser parser;
        Recorder rec(parser);
        for (int i = 0; i < before; ++i)
            parser.feed(badHeader());
        if (validBetween)
            parser.feed(command(18));
        for (int i = 0; i < after; ++i)
            parser.feed(badHeader());
        QCOMPARE(rec.events.count("disconnect"), disconnects);
    }

    void zeroLengthPayloadCompletes_data()
    {
        QTest::addColumn<uint8_t>("sender");
        QTest::addColumn<bool>("splitAfterLeadIn");
        QTest::newRow("module, same read") << Pdm << false;
        QTest::newRow("dash, same read") << Dash << false;
        QTest::newRow("dash, read ends with the lead-in") << Dash << true;
    }
    // With length 0 no payload byte will ever arrive to trigger completion, so the message has to
    // be reported as soon as the header, and for the dash its lead-in, is through.
    void zeroLengthPayloadCompletes()
    {
        QFETCH(uint8_t, sender);
        QFETCH(bool, splitAfterLeadIn);
        const QByteArray empty = dataFrame(8, {}, sender);
        ReceiveParser parser;
        Recorder rec(parser);
        if (splitAfterLeadIn) {
            // Nothing follows the lead-in here, so the message must come out of this very call;
            // otherwise the parser would sit collecting until the stall timer ran out.
            parser.feed(empty);
            QCOMPARE(rec.events, QStringList{"message 8 0"});
            QVERIFY(!parser.isCollectingPayload());
            parser.feed(command(18));
        } else {
            parser.feed(empty + command(18));
        }
        QCOMPARE(rec.events, (QStringList{"message 8 0", "command 18 0"}));
        QVERIFY(!parser.isPayloadStallTimerActive());
    }

    void lengthFieldIsBounded_data()
    {
        QTest::addColumn<quint32>("length");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("at the limit") << PacketCodec::maxPayloadLength(13) << true;
        QTest::newRow("one past") << PacketCodec::maxPayloadLength(13) + 1 << false;
        QTest::newRow("4 GiB") << quint32(0xFFFFFFFF) << false;
    }
    // The limit depends on the message type, here 13. A length above it must be refused at the
    // header, or the parser would swallow everything that follows as payload; the command behind
    // the header shows which of the two happened.
    void lengthFieldIsBounded()
    {
        QFETCH(quint32, length);
        QFETCH(bool, accepted);
        ReceiveParser parser;
        Recorder rec(parser);
        parser.feed(FakeDevice::buildHeader(0, 13, Pdm, 0, 0, length) + command(18, 0, Pdm));
        QCOMPARE(parser.isCollectingPayload(), accepted);
        if (accepted) {
            QVERIFY(rec.events.isEmpty()); // the command is taken as payload
        } else {
            QCOMPARE(rec.events, (QStringList{QStringLiteral("rejected %1").arg(int(HeaderFault::LengthTooLarge)),
                                              "command 18 0"}));
        }
    }

    void badPayloadCrcIsDroppedAndReported()
    {
        QByteArray frame = dataFrame(7, pattern(64), Pdm);
        // Payload byte 10, as a module frame has no lead-in. The header stays valid, so its length
        // still tells where the payload ends and the next command begins.
        frame[88 + 10] = char(frame[88 + 10] ^ 0xFF);
        ReceiveParser parser;
        Recorder rec(parser);
        parser.feed(frame + command(18, 0, Pdm));
        QCOMPARE(rec.events, (QStringList{"bad payload 7", "command 18 0"}));
        QCOMPARE(rec.replies, 2);
    }

    void headerStall_data()
    {
        QTest::addColumn<QByteArray>("partial");
        QTest::addColumn<QString>("event");
        QTest::newRow("40 bytes of a data header") << dataFrame(1, pattern(8), Pdm).left(40) << "header stalled data";
        QTest::newRow("40 bytes of a command") << command(4).left(40) << "header stalled other";
        // The start byte alone has no action byte behind it yet, so the parser cannot know that
        // data was coming and reports the stall as other.
        QTest::newRow("start byte alone") << command(4).left(1) << "header stalled other";
    }
    void headerStall()
    {
        QFETCH(QByteArray, partial);
        QFETCH(QString, event);
        ReceiveParser parser;
        Recorder rec(parser);
        parser.feed(partial);
        QVERIFY(parser.isHeaderStallTimerActive());
        QCOMPARE(parser.headerBytesCollected(), partial.size());
        // Runs the timeout slot by hand instead of waiting. It must drop the collected bytes, or
        // the command fed next would be appended to the old 40 and ruined.
        parser.onHeaderStall();
        QCOMPARE(rec.events, QStringList{event});
        QCOMPARE(rec.replies, 1);
        QCOMPARE(parser.headerBytesCollected(), 0);
        parser.feed(command(18));
        QCOMPARE(rec.events.last(), QStringLiteral("command 18 0"));
    }

    void headerStallTimerFiresOnItsOwn()
    {
        // Only an upper bound for a slow machine; wait() returns as soon as the signal comes.
        constexpr int StallWaitMs = proto::HeaderStallMs * 20;
        ReceiveParser parser;
        QSignalSpy stalled(&parser, &ReceiveParser::headerStalled);
        parser.feed(dataFrame(1, pattern(8), Pdm).left(40));
        QVERIFY(stalled.wait(StallWaitMs));
        QCOMPARE(stalled.first().first().toBool(), true);
    }

    void payloadStall()
    {
        const QByteArray frame = dataFrame(7, pattern(500), Dash);
        ReceiveParser parser;
        Recorder rec(parser);
        // Header, lead-in and 100 of the 500 payload bytes. After the stall the whole frame is
        // sent again and must be read from its header, not used to fill the missing 400 bytes.
        parser.feed(frame.left(88 + 1372 + 100));
        QVERIFY(parser.isCollectingPayload());
        QVERIFY(parser.isPayloadStallTimerActive());
        parser.onPayloadStall();
        QCOMPARE(rec.events, QStringList{"payload stalled 7"});
        QVERIFY(!parser.isCollectingPayload());
        QVERIFY(!parser.isPayloadStallTimerActive());
        parser.feed(frame);
        QCOMPARE(rec.events.last(), QStringLiteral("message 7 500"));
    }

    // feed() returns true only if the chunk brought a valid header; any other chunk is also handed
    // on through chunkWithoutHeader, which is how plain text such as the BOOT line gets out.
    void chunkWithoutValidHeaderIsOfferedOn()
    {
        const QByteArray frame = dataFrame(6, pattern(200), Pdm);
        ReceiveParser parser;
        Recorder rec(parser);
        QSignalSpy offered(&parser, &ReceiveParser::chunkWithoutHeader);
        QVERIFY(parser.feed(frame.left(100)));
        QCOMPARE(offered.count(), 0);
        // These are the last 188 of the 200 payload bytes, as the first read held the header and
        // 12 of them. They are offered on although they belong to a payload, so a receiver of the
        // signal must be ready for such bytes.
        QVERIFY(!parser.feed(frame.mid(100)));
        QCOMPARE(offered.count(), 1);
        QCOMPARE(offered.first().first().toByteArray(), frame.mid(100));
        QVERIFY(!parser.feed("BOOT:1:2\r\n"));
        QCOMPARE(offered.count(), 2);
    }

    void progressOfALargePayload()
    {
        const QByteArray image = pattern(28876);
        const QByteArray frame = dataFrame(0, image, Dash);
        ReceiveParser parser;
        QList<int> percents;
        connect(&parser, &ReceiveParser::payloadProgress,
                [&percents](const PacketHeader &, quint32, int percent) { percents << percent; });
        Recorder rec(parser);
        const int start = 88 + 1372;
        // 28876 divides evenly into four chunks of 7219 bytes, which gives exact percentages.
        const int quarter = 28876 / 4;
        parser.feed(frame.left(start));
        for (int i = 0; i < 4; ++i)
            parser.feed(frame.mid(start + i * quarter, i == 3 ? -1 : quarter));
        // The 1 is reported before any payload byte has come, so progress shows at once. The last
        // chunk gives no 100: the end is told by the message itself, and whoever shows progress
        // has to finish it from there.
        QCOMPARE(percents, (QList<int>{1, 25, 50, 75}));
        QCOMPARE(rec.events, QStringList{"message 0 28876"});
        QCOMPARE(rec.payloads.first(), image);
    }

    void resetDropsPartialInput()
    {
        const QByteArray frame = dataFrame(1, pattern(64), Pdm);
        ReceiveParser parser;
        Recorder rec(parser);
        // The header and 32 of the 64 payload bytes. Without the reset the command below would
        // lose its first 32 bytes to the unfinished payload. The reset itself reports neither a
        // stall nor a bad payload.
        parser.feed(frame.left(120));
        parser.reset();
        QVERIFY(!parser.isCollectingPayload());
        QVERIFY(!parser.isPayloadStallTimerActive());
        parser.feed(command(0, 5, Pdm));
        QCOMPARE(rec.events, QStringList{"command 0 5"});
    }
};

// The test class has Q_OBJECT inside a .cpp file, so the .moc include after this line is needed
// for its meta-object code to be built.
OKIRO_TEST_MAIN(TestKernelReceiveParser)
#include "tst_kernel_receiveparser.moc"
