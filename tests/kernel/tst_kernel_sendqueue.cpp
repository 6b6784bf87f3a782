// The send queue and its pump: what is queued, in which order it is
// written, when the pump waits for an answer and for how long. The pump is
// driven through tick(); nothing here sleeps.
#include "SendQueue.h"
#include "TestEnvironment.h"

namespace {

constexpr uint8_t Data = 0;
constexpr uint8_t Command = 1;
// Given to the queue in place of the real clock, so the time it puts into a sync check can be
// compared exactly.
constexpr uint32_t FixedClock = 1700000000;

SendQueueEntry entry(uint8_t action, uint8_t type, uint32_t parameter = 0)
{
    return SendQueueEntry{action, type, parameter};
}

// A queue whose writes are recorded and whose link state the test sets.
struct Fixture
{
    // Starts as an online dash that is not held. A test with entries meant for a module must
    // change deviceId before it ticks.
    LinkConditions link{true, proto::StatusOnline, proto::DeviceDash, false};
    QList<SendQueueEntry> written;
    // Both callbacks reach back into this fixture, so link and written are declared first: they
    // exist before the queue and outlive it. A test steers the queue by changing f.link between
    // ticks.
    SendQueue queue{[this](const SendQueueEntry &e) { written << e; }, [this] { return link; }};

    Fixture() { queue.setClock([] { return FixedClock; }); }

    // Calls the pump step directly. The event loop does not run meanwhile, so the timer started by
    // enqueue() adds no ticks of its own and the counts stay exact.
    void ticks(int count)
    {
        for (int i = 0; i < count; ++i)
            queue.tick();
    }
};

} // namespace

// Apart from the clock test, each test builds its own fixture, so no state passes between them.
// The usual path is enqueue, tick, then a look at what was written, what is left in entries() and
// whether a reply is awaited.
class TestKernelSendQueue : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Command 5 is answered, so its reply is still awaited after the tick, yet the same request is
    // taken again: an entry leaves the queue when it is written, not when it is answered.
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

    // The second B is kept because the head is A, and the second A is dropped, which leaves A, B,
    // B. The parameter counts in the comparison, so 33 with 2 instead of 1 becomes the fourth
    // entry.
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

    // Command 0, the keep-alive, is dropped when anything is queued already, even if it differs
    // from the head. In an empty queue it is taken, and that enqueue() also starts the pump.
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
        // Five ticks must lie within proto::ReplyWaitTicks, otherwise the wait would run out here
        // and 36 would go out without a reply.
        f.ticks(5);
        QCOMPARE(f.written.size(), 1);
        f.queue.replyArrived();
        f.queue.tick();
        QCOMPARE(f.written, (QList<SendQueueEntry>{entry(Command, 33), entry(Command, 36)}));
    }

    // With N for proto::ReplyWaitTicks, the next entry goes out on tick N + 2 after the write: N
    // ticks bring the countdown to 0 with the wait still on, one more ends the wait but writes
    // nothing, and the one after writes 33.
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

    // One tick ends the wait here, however much of the countdown is left, since no answer can come
    // without a socket.
    void waitEndsAtOnceWhenTheSocketIsGone()
    {
        Fixture f;
        f.queue.enqueue(Command, 33);
        f.queue.tick();
        f.link.socketConnected = false;
        f.queue.tick();
        QVERIFY(!f.queue.isAwaitingReply());
    }

    // Busy display and waiting are decided separately, and the rows hold all four combinations.
    // The device must be of the kind the entry is meant for, or the entry would be thrown away
    // instead of written.
    void busyAndWaitPerEntry_data()
    {
        QTest::addColumn<int>("action");
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("busy");
        QTest::addColumn<bool>("waits");
        QTest::addColumn<int>("device"); // the one the entry is for
        const int dash = proto::DeviceDash;
        const int pdm = proto::DevicePdm;
        QTest::newRow("SetLcdPwm") << 1 << 2 << false << false << dash;
        QTest::newRow("SetLightSensorSensivity") << 1 << 25 << false << false << dash;
        QTest::newRow("GetTrip") << 1 << 33 << true << true << dash;
        QTest::newRow("GetLogFilesList: quiet, answered") << 1 << 26 << false << true << dash;
        QTest::newRow("PrepareToFlash: busy, no answer") << 1 << 13 << true << false << pdm;
        QTest::newRow("module service command") << 1 << 55 << false << false << pdm;
        QTest::newRow("StartLineCalibration: quiet, answered") << 1 << 66 << false << true << dash;
        QTest::newRow("module settings") << 0 << 13 << true << true << pdm;
        QTest::newRow("common settings") << 0 << 1 << false << true << dash;
    }
    void busyAndWaitPerEntry()
    {
        QFETCH(int, action);
        QFETCH(int, type);
        QFETCH(bool, busy);
        QFETCH(bool, waits);
        QFETCH(int, device);
        Fixture f;
        f.link.deviceId = device;
        QSignalSpy busySpy(&f.queue, &SendQueue::busyRequested);
        f.queue.enqueue(uint8_t(action), uint8_t(type), 0);
        f.queue.tick();
        QCOMPARE(f.written.size(), 1);
        QCOMPARE(busySpy.count(), busy ? 1 : 0);
        if (busy)
            QCOMPARE(busySpy.first().first().toInt(), proto::BusyTimeoutMs);
        QCOMPARE(f.queue.isAwaitingReply(), waits);
        // Once its only entry is written, the pump runs on just to count down a wait; without a
        // wait it stops in the same tick.
        QCOMPARE(f.queue.isPumpRunning(), waits);
    }

    // A quiet request (the program's own, unasked for) raises no busy
    // display but is answered and waited for like any other; the user's
    // same request merged into it raises the display after all.
    void quietRequestRaisesNoBusyDisplay_data()
    {
        QTest::addColumn<bool>("userAsksToo");
        QTest::addColumn<bool>("busy");
        QTest::newRow("quiet alone") << false << false;
        QTest::newRow("the user asks the same meanwhile") << true << true;
    }
    void quietRequestRaisesNoBusyDisplay()
    {
        QFETCH(bool, userAsksToo);
        QFETCH(bool, busy);
        Fixture f;
        QSignalSpy busySpy(&f.queue, &SendQueue::busyRequested);
        f.queue.enqueue(SendQueueEntry{Command, proto::cmd::GetSettings, 0, true});
        if (userAsksToo)
            f.queue.enqueue(Command, proto::cmd::GetSettings, 0);
        f.queue.tick();
        QCOMPARE(f.written.size(), 1);
        // In the second row the user's request is merged into the quiet one at the head, so quiet
        // does not count when the two are compared. The merge clears the mark, and the single
        // written entry raises the display once.
        QCOMPARE(f.written.first().quiet, !busy);
        QCOMPARE(busySpy.count(), busy ? 1 : 0);
        QVERIFY(f.queue.isAwaitingReply());
        QVERIFY(f.queue.entries().isEmpty());
    }

    void liveDataStartResetsTheLiveData()
    {
        Fixture f;
        f.link.deviceId = proto::DevicePdm;
        QSignalSpy reset(&f.queue, &SendQueue::liveDataResetRequested);
        QSignalSpy busy(&f.queue, &SendQueue::busyRequested);
        f.queue.enqueue(Command, 44);
        f.queue.tick();
        QCOMPARE(reset.count(), 1);
        QCOMPARE(busy.count(), 0);
    }

    // An offline link does not keep entries for later: they are taken out and reported by
    // entryDiscarded, and the emptied queue stops the pump. The keep-alive still passes, because a
    // device is identified by its reply, but it starts no wait.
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

    // What is meant for one kind of device is thrown away while the other
    // kind is on the link, and the pump goes on with the next entry at once.
    void entryForTheOtherKindOfDeviceIsThrownAway_data()
    {
        // Boot loaders count with their own kind of device: id 1 takes a dash request,
        // DevicePdmBootLoader takes module settings. Commands 5 and 36 suit both kinds.
        QTest::addColumn<int>("action");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("device");
        QTest::addColumn<bool>("written");
        const int dash = proto::DeviceDash;
        const int pdm = proto::DevicePdm;
        QTest::newRow("module settings to a dash") << 0 << 13 << dash << false;
        QTest::newRow("module defaults to a dash") << 0 << 20 << dash << false;
        QTest::newRow("module live state to a dash") << 1 << 44 << dash << false;
        QTest::newRow("module sync check to a dash") << 1 << 43 << dash << false;
        QTest::newRow("dash image to a module") << 0 << 0 << pdm << false;
        QTest::newRow("dash section to a module") << 0 << 1 << pdm << false;
        QTest::newRow("dash logo to a module") << 0 << 23 << pdm << false;
        QTest::newRow("screen mode to a module") << 1 << 11 << pdm << false;
        QTest::newRow("trip to a module") << 1 << 33 << pdm << false;
        QTest::newRow("trip to the dash's boot loader") << 1 << 33 << 1 << true;
        QTest::newRow("settings request to either") << 1 << 5 << pdm << true;
        QTest::newRow("serial number to either") << 1 << 36 << dash << true;
        QTest::newRow("module settings to a module") << 0 << 13 << pdm << true;
        QTest::newRow("module settings to its boot loader") << 0 << 13 << int(proto::DevicePdmBootLoader) << true;
    }
    void entryForTheOtherKindOfDeviceIsThrownAway()
    {
        QFETCH(int, action);
        QFETCH(int, type);
        QFETCH(int, device);
        QFETCH(bool, written);
        Fixture f;
        f.link.deviceId = device;
        QSignalSpy discarded(&f.queue, &SendQueue::entryDiscarded);
        f.queue.enqueue(uint8_t(action), uint8_t(type), 1);
        // A discarded entry uses up its tick, so this follower goes out in the second one. Its
        // parameter 7 tells it from the entry under test, which has 1.
        f.queue.enqueue(Command, 36, 7); // the serial number, for either kind, behind it
        f.queue.tick();
        QCOMPARE(f.written.size(), written ? 1 : 0);
        QCOMPARE(discarded.count(), written ? 0 : 1);
        // A written entry may now be waiting for its reply, which would hold the follower back, so
        // these rows end here.
        if (written)
            return;
        QVERIFY(!f.queue.isAwaitingReply());
        f.queue.tick();
        QCOMPARE(f.written, QList<SendQueueEntry>{entry(Command, 36, 7)});
    }

    // Status 2 is not online either, but unlike StatusOffline it does not make the queue discard
    // the command.
    void bootLoaderIsServedWhileNotOnline()
    {
        Fixture f;
        f.link.linkStatus = 2; // boot loader answered
        f.link.deviceId = proto::DevicePdmBootLoader;
        f.queue.enqueue(Command, 36);
        f.queue.tick();
        QCOMPARE(f.written, QList<SendQueueEntry>{entry(Command, 36)});
    }

    // The queue itself adds a sync check when a batch of data ends, not after each section. For
    // the dash, Data 1 is written while Data 2 is still queued, so nothing is added; Data 2
    // empties the queue, and command 4 follows with the clock's seconds as its parameter.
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

    // The interval for the receive watchdog travels as the second argument of entryWritten. A log
    // file has one of its own, and 0 means that the entry brings no new interval.
    void watchdogIntervalPerEntry_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("watchdogMs");
        QTest::addColumn<int>("device"); // the one the entry is for
        QTest::newRow("GetLogFile") << 27 << proto::ReceiveWatchdogLogMs << proto::DeviceDash;
        QTest::newRow("GetSettings") << 5 << proto::ReceiveWatchdogMs << proto::DeviceDash;
        QTest::newRow("KeepOnline leaves it") << 0 << 0 << proto::DeviceDash;
        QTest::newRow("live data start leaves it") << 44 << 0 << proto::DevicePdm;
    }
    void watchdogIntervalPerEntry()
    {
        QFETCH(int, type);
        QFETCH(int, watchdogMs);
        QFETCH(int, device);
        Fixture f;
        f.link.deviceId = device;
        QSignalSpy written(&f.queue, &SendQueue::entryWritten);
        f.queue.enqueue(Command, uint8_t(type), 0);
        f.queue.tick();
        QCOMPARE(written.count(), 1);
        QCOMPARE(written.first().at(1).toInt(), watchdogMs);
    }

    // Only data entries and keep-alives are remembered: after 33 is written the keep-alive is
    // still reported, until data type 13 takes its place.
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
        // The wait for 33 must end before the next tick can write. The link then becomes a module,
        // because a dash would have type 13 discarded.
        f.queue.replyArrived();
        f.link.deviceId = proto::DevicePdm;
        f.queue.enqueue(Data, 13, 0);
        f.queue.tick();
        QCOMPARE(f.queue.lastSentEntry(), entry(Data, 13));
    }

    // Unlike an offline link, a held one neither writes nor discards. The pump keeps running, so
    // the first tick after the hold writes the entry.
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

    // Only unwritten entries are dropped. 33 is already on its way, so its wait stays on and holds
    // back later requests.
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

    // Here the pump's own timer makes the ticks while wait() runs the event loop. A keep-alive is
    // used because it starts no wait, so the pump can stop without a reply.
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
