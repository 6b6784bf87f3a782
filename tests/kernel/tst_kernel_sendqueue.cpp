// The send queue and its pump: what is queued, in which order it is
// written, when the pump waits for an answer and for how long. The pump is
// driven through tick(); nothing here sleeps.
#include "SendQueue.h"
#include "TestEnvironment.h"

namespace {

constexpr uint8_t Data = 0;
constexpr uint8_t Command = 1;
constexpr uint32_t FixedClock = 1700000000;

SendQueueEntry entry(uint8_t action, uint8_t type, uint32_t parameter = 0)
{
    return SendQueueEntry{action, type, parameter};
}

// A queue whose writes are recorded and whose link state the test sets.
struct Fixture
{
    LinkConditions link{true, proto::StatusOnline, proto::DeviceDash, false};
    QList<SendQueueEntry> written;
    SendQueue queue{[this](const SendQueueEntry &e) { written << e; }, [this] { return link; }};

    Fixture() { queue.setClock([] { return FixedClock; }); }

    void ticks(int count)
    {
        for (int i = 0; i < count; ++i)
            queue.tick();
    }
};

} // namespace

class TestKernelSendQueue : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void requestEqualToTheHeadIsQueuedOnce()
    {
        Fixture f;
        f.queue.enqueue(Command, 5, 0);
        f.queue.enqueue(Command, 5, 0);
        QCOMPARE(f.queue.entries().size(), 1);
        f.queue.tick(); // written; the head is gone
        f.queue.enqueue(Command, 5, 0);
        QCOMPARE(f.queue.entries(), QList<SendQueueEntry>{entry(Command, 5)});
    }

    void onlyTheHeadIsCompared()
    {
        Fixture f;
        f.queue.enqueue(Command, 33, 1); // A
        f.queue.enqueue(Command, 36, 0); // B
        f.queue.enqueue(Command, 36, 0); // B again: equal to a later entry, not the head
        f.queue.enqueue(Command, 33, 1); // A again: equal to the head
        QCOMPARE(f.queue.entries(),
                 (QList<SendQueueEntry>{entry(Command, 33, 1), entry(Command, 36), entry(Command, 36)}));
        f.queue.enqueue(Command, 33, 2); // same command, other parameter
        QCOMPARE(f.queue.entries().size(), 4);
    }

    void keepOnlineOnlyIntoAnEmptyQueue()
    {
        Fixture f;
        f.queue.enqueue(Command, 26, 1);
        f.queue.enqueue(Command, 0, 1);
        QCOMPARE(f.queue.entries().size(), 1);

        Fixture empty;
        QVERIFY(!empty.queue.isPumpRunning());
        empty.queue.enqueue(Command, 0, 1);
        QCOMPARE(empty.queue.entries(), QList<SendQueueEntry>{entry(Command, 0, 1)});
        QVERIFY(empty.queue.isPumpRunning());
    }

    void stopAndWait()
    {
        Fixture f;
        f.queue.enqueue(Command, 33); // GetTrip: answered
        f.queue.enqueue(Command, 36);
        f.queue.tick();
        QCOMPARE(f.written, QList<SendQueueEntry>{entry(Command, 33)});
        QVERIFY(f.queue.isAwaitingReply());
        f.ticks(5);
        QCOMPARE(f.written.size(), 1);
        f.queue.replyArrived();
        f.queue.tick();
        QCOMPARE(f.written, (QList<SendQueueEntry>{entry(Command, 33), entry(Command, 36)}));
    }

    void waitEndsAfterItsLimit()
    {
        Fixture f;
        f.queue.enqueue(Data, 0);
        f.queue.enqueue(Command, 33);
        f.queue.tick(); // AllData written
        QCOMPARE(f.queue.replyCountdown(), proto::ReplyWaitTicks);
        f.ticks(proto::ReplyWaitTicks); // counts down to 0
        QVERIFY(f.queue.isAwaitingReply());
        f.queue.tick(); // gives up
        QVERIFY(!f.queue.isAwaitingReply());
        QCOMPARE(f.written.size(), 1);
        f.queue.tick();
        QCOMPARE(f.written.last(), entry(Command, 33));
    }

    void waitEndsAtOnceWhenTheSocketIsGone()
    {
        Fixture f;
        f.queue.enqueue(Command, 33);
        f.queue.tick();
        f.link.socketConnected = false;
        f.queue.tick();
        QVERIFY(!f.queue.isAwaitingReply());
    }

    void busyAndWaitPerEntry_data()
    {
        QTest::addColumn<int>("action");
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("busy");
        QTest::addColumn<bool>("waits");
        QTest::newRow("SetLcdPwm") << 1 << 2 << false << false;
        QTest::newRow("SetLightSensorSensivity") << 1 << 25 << false << false;
        QTest::newRow("GetTrip") << 1 << 33 << true << true;
        QTest::newRow("GetLogFilesList: quiet, answered") << 1 << 26 << false << true;
        QTest::newRow("PrepareToFlash: busy, no answer") << 1 << 13 << true << false;
        QTest::newRow("module service command") << 1 << 55 << false << false;
        QTest::newRow("StartLineCalibration: quiet, answered") << 1 << 66 << false << true;
        QTest::newRow("module settings") << 0 << 13 << true << true;
        QTest::newRow("common settings") << 0 << 1 << false << true;
    }
    void busyAndWaitPerEntry()
    {
        QFETCH(int, action);
        QFETCH(int, type);
        QFETCH(bool, busy);
        QFETCH(bool, waits);
        Fixture f;
        f.link.deviceId = proto::DevicePdm; // no sync request after data
        QSignalSpy busySpy(&f.queue, &SendQueue::busyRequested);
        f.queue.enqueue(uint8_t(action), uint8_t(type), 0);
        f.queue.tick();
        QCOMPARE(f.written.size(), 1);
        QCOMPARE(busySpy.count(), busy ? 1 : 0);
        if (busy)
            QCOMPARE(busySpy.first().first().toInt(), proto::BusyTimeoutMs);
        QCOMPARE(f.queue.isAwaitingReply(), waits);
        QCOMPARE(f.queue.isPumpRunning(), waits);
    }

    void liveDataStartResetsTheLiveData()
    {
        Fixture f;
        QSignalSpy reset(&f.queue, &SendQueue::liveDataResetRequested);
        QSignalSpy busy(&f.queue, &SendQueue::busyRequested);
        f.queue.enqueue(Command, 44);
        f.queue.tick();
        QCOMPARE(reset.count(), 1);
        QCOMPARE(busy.count(), 0);
    }

    void offlineDiscardsAllButKeepOnline()
    {
        Fixture f;
        f.link.linkStatus = proto::StatusOffline;
        QSignalSpy discarded(&f.queue, &SendQueue::entryDiscarded);
        f.queue.enqueue(Data, 0);
        f.queue.tick();
        QVERIFY(f.written.isEmpty());
        QCOMPARE(discarded.count(), 1);
        QVERIFY(!f.queue.isPumpRunning());

        f.queue.enqueue(Command, 0, 0);
        f.queue.tick();
        QCOMPARE(f.written, QList<SendQueueEntry>{entry(Command, 0)});
        QVERIFY(!f.queue.isAwaitingReply());
    }

    void bootLoaderIsServedWhileNotOnline()
    {
        Fixture f;
        f.link.linkStatus = 2; // boot loader answered
        f.link.deviceId = proto::DevicePdmBootLoader;
        f.queue.enqueue(Command, 36);
        f.queue.tick();
        QCOMPARE(f.written, QList<SendQueueEntry>{entry(Command, 36)});
    }

    void syncRequestAfterADataBatch_data()
    {
        QTest::addColumn<int>("deviceId");
        QTest::addColumn<bool>("asked");
        QTest::newRow("dash") << int(proto::DeviceDash) << true;
        QTest::newRow("module") << int(proto::DevicePdm) << false;
    }
    void syncRequestAfterADataBatch()
    {
        QFETCH(int, deviceId);
        QFETCH(bool, asked);
        Fixture f;
        f.link.deviceId = deviceId;
        f.queue.enqueue(Data, 1);
        f.queue.enqueue(Data, 2);
        f.queue.tick();
        QVERIFY(f.queue.entries() == QList<SendQueueEntry>{entry(Data, 2)}); // not the last of the batch
        f.queue.replyArrived();
        f.queue.tick();
        if (asked)
            QCOMPARE(f.queue.entries(), QList<SendQueueEntry>{entry(Command, 4, FixedClock)});
        else
            QVERIFY(f.queue.entries().isEmpty());
    }

    void localClockIncludesTheUtcOffset()
    {
        // The test environment runs in UTC, so local seconds equal UTC seconds.
        const qint64 before = QDateTime::currentSecsSinceEpoch();
        const qint64 got = SendQueue::localEpochSeconds();
        QVERIFY(got >= before && got <= before + 2);
    }

    void watchdogIntervalPerEntry_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("watchdogMs");
        QTest::newRow("GetLogFile") << 27 << proto::ReceiveWatchdogLogMs;
        QTest::newRow("GetSettings") << 5 << proto::ReceiveWatchdogMs;
        QTest::newRow("KeepOnline leaves it") << 0 << 0;
        QTest::newRow("live data start leaves it") << 44 << 0;
    }
    void watchdogIntervalPerEntry()
    {
        QFETCH(int, type);
        QFETCH(int, watchdogMs);
        Fixture f;
        QSignalSpy written(&f.queue, &SendQueue::entryWritten);
        f.queue.enqueue(Command, uint8_t(type), 0);
        f.queue.tick();
        QCOMPARE(written.count(), 1);
        QCOMPARE(written.first().at(1).toInt(), watchdogMs);
    }

    void lastSentEntryIsDataOrKeepOnline()
    {
        Fixture f;
        QVERIFY(!f.queue.hasLastSentEntry());
        f.queue.enqueue(Command, 0, 1);
        f.queue.tick();
        QCOMPARE(f.queue.lastSentEntry(), entry(Command, 0, 1));
        f.queue.enqueue(Command, 33);
        f.queue.tick();
        QCOMPARE(f.queue.lastSentEntry(), entry(Command, 0, 1));
        f.queue.replyArrived();
        f.link.deviceId = proto::DevicePdm;
        f.queue.enqueue(Data, 13, 0);
        f.queue.tick();
        QCOMPARE(f.queue.lastSentEntry(), entry(Data, 13));
    }

    void heldWhileALogFileIsTransferred()
    {
        Fixture f;
        f.link.held = true;
        f.queue.enqueue(Command, 33);
        f.ticks(10);
        QVERIFY(f.written.isEmpty());
        QVERIFY(f.queue.isPumpRunning());
        f.link.held = false;
        f.queue.tick();
        QCOMPARE(f.written.size(), 1);
    }

    void clearKeepsTheWait()
    {
        Fixture f;
        f.queue.enqueue(Command, 33);
        f.queue.enqueue(Command, 36);
        f.queue.tick();
        f.queue.clear();
        QVERIFY(f.queue.entries().isEmpty());
        QVERIFY(f.queue.isAwaitingReply());
    }

    void pumpTimerDrivesTheQueue()
    {
        Fixture f;
        QSignalSpy written(&f.queue, &SendQueue::entryWritten);
        f.queue.enqueue(Command, 0, 0);
        QVERIFY(written.wait(proto::PumpIntervalMs * 5));
        QCOMPARE(f.written, QList<SendQueueEntry>{entry(Command, 0)});
        QTRY_VERIFY_WITH_TIMEOUT(!f.queue.isPumpRunning(), proto::PumpIntervalMs * 5);
    }
};

OKIRO_TEST_MAIN(TestKernelSendQueue)
#include "tst_kernel_sendqueue.moc"
