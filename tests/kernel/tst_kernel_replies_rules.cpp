// The rules behind the reply handlers, the log download and the display
// operations, without a link: field decoding, the resend row, the decision
// for every log packet and watchdog expiry, brightness rate limiting and the
// screen mode cycle.

#include "DisplayControl.h"
#include "KernelLogTransfer.h"
#include "ReplyDecoder.h"
#include "TestEnvironment.h"

#include "BinaryFields.h"

using Reply = KernelLogTransfer::Reply;

namespace {

// Packs four characters into one word with the first in the lowest byte, so "0095" becomes
// 0x35393030. The reference to an array of five makes a literal of any other length fail to
// compile.
uint32_t chars(const char (&text)[5])
{
    // The loop stops before the terminating zero. The cast to uint8_t keeps a negative char from
    // spreading sign bits over the higher bytes.
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i)
        value |= uint32_t(uint8_t(text[i])) << (8 * i);
    return value;
}

} // namespace

// The rules take firmware numbers, times and buffers as arguments, so no test needs a clock or a
// device. Most tests come in pairs: Qt Test runs the _data slot first, then the slot it belongs to
// once for each row.
class TestKernelRepliesRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void firmwareFields_data()
    {
        QTest::addColumn<quint32>("parameter");
        QTest::addColumn<QString>("text");
        QTest::addColumn<quint32>("number");
        QTest::newRow("0095") << chars("0095") << QStringLiteral("00.95") << 95u;
        QTest::newRow("0114") << chars("0114") << QStringLiteral("01.14") << 114u;
        QTest::newRow("0105") << chars("0105") << QStringLiteral("01.05") << 105u;
        // The text is split after the second character whatever the characters are, while the
        // number falls back to 0 as soon as they are not all digits.
        QTest::newRow("letters") << chars("B1x5") << QStringLiteral("B1.x5") << 0u;
    }
    void firmwareFields()
    {
        QFETCH(quint32, parameter);
        QFETCH(QString, text);
        QFETCH(quint32, number);
        QCOMPARE(replies::firmwareText(parameter), text);
        QCOMPARE(replies::firmwareNumber(parameter), number);
    }

    void startLineDegrees_data()
    {
        QTest::addColumn<qint32>("field");
        QTest::addColumn<double>("degrees");
        // The field is degrees times 10,000,000 plus minutes times 100,000. Here 55 is followed by
        // 45.12345 minutes, and 45.12345 / 60 = 0.752057 is added to the 55.
        QTest::newRow("55 degrees 45.12345 minutes") << 554512345 << 55.752056;
        QTest::newRow("south") << -554512345 << -55.752056;
        QTest::newRow("zero") << 0 << 0.0;
        // The degrees part is 0 here, so the sign has to survive through the minutes: 30.00000
        // minutes west is -0.5.
        QTest::newRow("half a degree west of 0") << -3000000 << -0.5;
    }
    void startLineDegrees()
    {
        QFETCH(qint32, field);
        QFETCH(double, degrees);
        // The expected values are rounded to six decimals, so an exact comparison would fail even
        // for a correct result.
        QVERIFY(qAbs(double(replies::startLineDegrees(field)) - degrees) < 1e-5);
    }

    void resendRow()
    {
        replies::ResendCounter counter;
        QList<int> texts;
        QList<bool> resends;
        // The third request in a row with the same reason is not resent, and the row then starts
        // anew, which is why six requests with reason 2 give the same pattern twice. Giving up on
        // reason 2 carries text 303; giving up on reason 5 carries no text, shown as 0.
        for (uint32_t reason : {2u, 2u, 2u, 2u, 2u, 2u, 5u, 5u, 5u}) {
            const auto verdict = counter.request(reason);
            texts << verdict.textNumber;
            resends << verdict.resend;
            QCOMPARE(verdict.giveUp, !verdict.resend);
        }
        QCOMPARE(resends, (QList<bool>{true, true, false, true, true, false, true, true, false}));
        QCOMPARE(texts, (QList<int>{0, 0, 303, 0, 0, 303, 0, 0, 0}));
        // Two requests bring the row to its limit, so without the reset the third one would be
        // given up.
        counter.request(1);
        counter.request(1);
        counter.reset();
        QVERIFY(counter.request(1).resend);
    }

    void dashPayloadSizes_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("kind");
        QTest::newRow("older layout") << 16588 << int(replies::DashPayload::Legacy);
        QTest::newRow("current layout") << 28876 << int(replies::DashPayload::Current);
        // The older size has to match exactly, while the current one is a minimum: four extra
        // bytes are still accepted, but 20000, between the two, is not.
        QTest::newRow("longer than current") << 28880 << int(replies::DashPayload::Current);
        QTest::newRow("between") << 20000 << int(replies::DashPayload::Unexpected);
        QTest::newRow("one short of older") << 16587 << int(replies::DashPayload::Unexpected);
        QTest::newRow("empty") << 0 << int(replies::DashPayload::Unexpected);
    }
    void dashPayloadSizes()
    {
        QFETCH(int, size);
        QFETCH(int, kind);
        QCOMPARE(int(replies::classifyDashPayload(size)), kind);
    }

    void boardInfoOfAShortPayloadIsZero()
    {
        // The filler is not zero, so a value read from the short payload would show up in the
        // result. The list must still hold all 30 entries, not be empty.
        QByteArray info(171, '\x7F');
        const QVariantMap map = replies::boardInfoMap(info, 30);
        QCOMPARE(map.value(QStringLiteral("channelsOffsets")).toList(), QVariantList(30, 0));
        QCOMPARE(map.value(QStringLiteral("vBat")).toUInt(), 0u);
    }

    // ---- log packets ----

    void logPacket_data()
    {
        // "held" is how many bytes the buffer already has, "parameter" the number sent with the
        // packet and "size" its payload length. "offset" is compared only in rows that expect a
        // reply.
        QTest::addColumn<quint32>("firmware");
        QTest::addColumn<quint32>("announced");
        QTest::addColumn<int>("held");
        QTest::addColumn<quint32>("parameter");
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<int>("reply");
        QTest::addColumn<quint32>("offset");
        QTest::addColumn<bool>("complete");
        QTest::addColumn<uint>("progress");
        // Newer firmware: the parameter is the end offset of the packet.
        QTest::newRow("first packet") << 120u << 5000u << 0 << 1000u << 1000 << true << int(Reply::Verify) << 1000u
                                      << false << 20u;
        // The packet ends at 1000 and is 1000 long, so it starts at 0, while 1000 bytes are
        // already held. It is not appended twice; the answer is CrcBad with the held length.
        QTest::newRow("the same packet again") << 120u << 5000u << 1000 << 1000u << 1000 << false
                                               << int(Reply::CrcBad) << 1000u << false << 0u;
        // The start would be 1000 - 1200, which wraps round in unsigned arithmetic, so such a
        // packet has to be dropped before that value is used.
        QTest::newRow("longer than its end offset") << 120u << 5000u << 0 << 1000u << 1200 << false
                                                    << int(Reply::None) << 0u << false << 0u;
        QTest::newRow("no size announced") << 120u << 0u << 0 << 1000u << 1000 << false << int(Reply::None) << 0u
                                           << false << 0u;
        // 4000 held plus 1000 reaches the announced 5000. A completed transfer reports progress 0,
        // not 100.
        QTest::newRow("the last packet") << 120u << 5000u << 4000 << 5000u << 1000 << true << int(Reply::Verify)
                                         << 5000u << true << 0u;
        // 10 of 1000000 bytes rounds down to 0 percent and is raised to 1.
        QTest::newRow("tiny progress is 1") << 120u << 1000000u << 0 << 10u << 10 << true << int(Reply::Verify) << 10u
                                            << false << 1u;
        // Older firmware: the first packet's parameter is the size.
        QTest::newRow("older, size from the first packet") << 110u << 0u << 0 << 4000u << 1000 << true
                                                           << int(Reply::Verify) << 1000u << false << 25u;
        QTest::newRow("older, size 0") << 110u << 0u << 0 << 0u << 1000 << false << int(Reply::None) << 0u << false
                                       << 0u;
        // With a size already known the parameter is ignored, so 77 neither replaces 2000 nor
        // counts as an offset: 1000 held plus 1000 completes the file.
        QTest::newRow("older, announced size kept") << 114u << 2000u << 1000 << 77u << 1000 << true
                                                    << int(Reply::Verify) << 2000u << true << 0u;
        // The start, 5500 - 1500 = 4000, matches what is held, so the packet is taken, but only
        // its first 1000 bytes are kept.
        QTest::newRow("bytes past the announced size are cut") << 120u << 5000u << 4000 << 5500u << 1500 << true
                                                               << int(Reply::Verify) << 5000u << true << 0u;
        QTest::newRow("older, bytes past the first packet's size are cut")
            << 110u << 0u << 0 << 600u << 1000 << true << int(Reply::Verify) << 600u << true << 0u;
    }
    void logPacket()
    {
        QFETCH(quint32, firmware);
        QFETCH(quint32, announced);
        QFETCH(int, held);
        QFETCH(quint32, parameter);
        QFETCH(int, size);
        QFETCH(bool, accepted);
        QFETCH(int, reply);
        QFETCH(quint32, offset);
        QFETCH(bool, complete);
        QFETCH(uint, progress);
        KernelLogTransfer transfer;
        transfer.setAnnouncedSize(announced);
        QByteArray buffer(held, 'h');
        const QByteArray payload(size, 'p');
        const auto step = transfer.onPacket(parameter, payload, buffer, firmware);
        QCOMPARE(step.accepted, accepted);
        QCOMPARE(int(step.reply), reply);
        if (reply != int(Reply::None))
            QCOMPARE(step.replyOffset, offset);
        QCOMPARE(step.complete, complete);
        QCOMPARE(step.progress, progress);
        // For an accepted packet the reply offset is the new length of the buffer, so the
        // difference is what was appended: 5000 - 4000 = 1000 bytes of a 1500 byte payload. A
        // rejected packet must leave the buffer as it was.
        const qsizetype taken = accepted ? qsizetype(step.replyOffset) - held : 0;
        QCOMPARE(buffer, QByteArray(held, 'h') + payload.left(taken));
    }

    void oversizedAnnouncementIsRefused_data()
    {
        QTest::addColumn<quint32>("firmware");
        QTest::newRow("announced in the answer") << 120u;
        QTest::newRow("older, announced by the first packet") << 110u;
    }
    void oversizedAnnouncementIsRefused()
    {
        QFETCH(quint32, firmware);
        // The limit is inclusive: exactly 512 MiB is accepted and one byte more is refused.
        constexpr uint32_t cap = 512u * 1024 * 1024;
        KernelLogTransfer transfer;
        QVERIFY(transfer.setAnnouncedSize(cap));
        transfer.begin();
        QByteArray buffer;
        // The size reaches the transfer in two ways: newer firmware announces it separately, older
        // firmware sends it as the parameter of the first packet. Both have to apply the same
        // limit.
        if (firmware > KernelLogTransfer::AbsoluteOffsetFirmware)
            QVERIFY(!transfer.setAnnouncedSize(cap + 1));
        else
            QVERIFY(transfer.onPacket(cap + 1, QByteArray(10, 'p'), buffer, firmware).refused);

        // Nothing of this file is taken or answered any more, until the next
        // file is asked for.
        const auto step = transfer.onPacket(10, QByteArray(10, 'p'), buffer, firmware);
        QVERIFY(!step.accepted);
        QCOMPARE(step.reply, Reply::None);
        QVERIFY(buffer.isEmpty());
        // Starting the next file lifts the refusal. Newer firmware then needs a new size before
        // its packet is taken; for older firmware the parameter 10 is itself the size.
        transfer.begin();
        if (firmware > KernelLogTransfer::AbsoluteOffsetFirmware)
            QVERIFY(transfer.setAnnouncedSize(100));
        QVERIFY(transfer.onPacket(10, QByteArray(10, 'p'), buffer, firmware).accepted);
    }

    void watchdogRetries()
    {
        // The caller owns the retry count and onWatchdog advances it, so the same variable must be
        // passed for every expiry of one transfer. Five expiries ask again and the sixth gives up.
        uint8_t retries = 0;
        QList<bool> askAgain;
        for (int expiry = 0; expiry < 6; ++expiry)
            askAgain << (KernelLogTransfer::onWatchdog(retries, false) == KernelLogTransfer::WatchdogStep::AskAgain);
        QCOMPARE(askAgain, (QList<bool>{true, true, true, true, true, false}));
        retries = 0;
        // With the second argument true it gives up at once, although no retry has been used.
        QCOMPARE(KernelLogTransfer::onWatchdog(retries, true), KernelLogTransfer::WatchdogStep::GiveUp);
    }

    void storagePath_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("file");
        QTest::newRow("plain") << QStringLiteral("заезд 3") << QStringLiteral("заезд 3.olog");
        // Separators become underscores while dots stay, so ".." is only part of a file name and
        // cannot lead out of the folder.
        QTest::newRow("parent folder") << QStringLiteral("../x") << QStringLiteral(".._x.olog");
        QTest::newRow("absolute") << QStringLiteral("/etc/x") << QStringLiteral("_etc_x.olog");
        // The colon and the backslash are replaced one by one, hence two underscores.
        QTest::newRow("backslash and drive") << QStringLiteral("C:\\x") << QStringLiteral("C__x.olog");
        QTest::newRow("control characters") << QStringLiteral("a\nb") << QStringLiteral("a_b.olog");
        QTest::newRow("empty") << QString() << QStringLiteral(".olog");
        // The extension is added only when the name does not already end with it, in upper or
        // lower case. Another extension, as in run.csv, is kept and followed by .olog.
        QTest::newRow("typed with its extension") << QStringLiteral("заезд.olog") << QStringLiteral("заезд.olog");
        QTest::newRow("extension in capitals") << QStringLiteral("Run.OLog") << QStringLiteral("Run.OLog");
        QTest::newRow("another extension") << QStringLiteral("run.csv") << QStringLiteral("run.csv.olog");
    }
    void storagePath()
    {
        QFETCH(QString, name);
        QFETCH(QString, file);
        QCOMPARE(KernelLogTransfer::storagePath(QStringLiteral("/data/oKiro/"), name),
                 QStringLiteral("/data/oKiro/") + file);
    }

    // ---- display rules ----

    void brightnessRateLimit_data()
    {
        QTest::addColumn<QList<int>>("duties");
        QTest::addColumn<QList<int>>("times");
        QTest::addColumn<QList<bool>>("sent");
        QTest::newRow("slider within 100 ms") << QList<int>{40, 50, 60} << QList<int>{0, 10, 99}
                                              << QList<bool>{true, false, false};
        QTest::newRow("100 ms apart") << QList<int>{40, 50} << QList<int>{0, 100} << QList<bool>{true, true};
        // Both ends of the range pass however soon they come, so the final position of a slider
        // pulled to its end is not lost.
        QTest::newRow("end values always") << QList<int>{40, 100, 0, 255} << QList<int>{0, 1, 2, 3}
                                           << QList<bool>{true, true, true, true};
        // The value refused at 90 does not move the stored time, so 110 is measured from 0 and
        // passes. If refused values counted, a steadily moving slider would send nothing until it
        // rested.
        QTest::newRow("a limited value keeps the last time") << QList<int>{40, 50, 60} << QList<int>{0, 90, 110}
                                                              << QList<bool>{true, false, true};
    }
    void brightnessRateLimit()
    {
        QFETCH(QList<int>, duties);
        QFETCH(QList<int>, times);
        QFETCH(QList<bool>, sent);
        // The stored time is carried from call to call and updated by the sends. The times start
        // at 5000, so the first value is well over 100 ms after -1.
        qint64 last = -1;
        QList<bool> result;
        for (int i = 0; i < duties.size(); ++i)
            result << display::allowBrightnessSend(duties.at(i), duties.at(i) == 255 ? 255 : 100, 5000 + times.at(i),
                                                   last);
        QCOMPARE(result, sent);
    }

    void skinModeCycle_data()
    {
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("next");
        QTest::newRow("0 of 5") << 0 << 5 << 1;
        QTest::newRow("4 of 5") << 4 << 5 << 0;
        // A count of 0 has to be caught before any division or wrap by it.
        QTest::newRow("count 0") << 0 << 0 << 0;
        QTest::newRow("count 1") << 0 << 1 << 0;
        // The count is limited before the wrap, so mode 5 returns to 0 instead of going on to 6.
        QTest::newRow("count 200, mode 5") << 5 << 200 << 0;
        // A mode outside the count restarts at 0; a plain remainder would give (7 + 1) % 5 = 3.
        QTest::newRow("mode past the count") << 7 << 5 << 0;
    }
    void skinModeCycle()
    {
        QFETCH(int, current);
        QFETCH(int, count);
        QFETCH(int, next);
        QCOMPARE(int(display::nextSkinMode(uint8_t(current), count)), next);
    }

    void passwordDigest()
    {
        // Two characters are too few and give no digest, so callers must test the result before
        // using it. Three are enough.
        QVERIFY(!display::passwordDigest(QStringLiteral("ab")));
        const auto digest = display::passwordDigest(QStringLiteral("abc"));
        QVERIFY(digest);
        QCOMPARE(digest->toHex().left(16), QByteArray("ddaf35a193617aba"));
    }
};

OKIRO_TEST_MAIN(TestKernelRepliesRules)
#include "tst_kernel_replies_rules.moc"
