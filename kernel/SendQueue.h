#pragma once

// The one road of every request to a device: a first-in first-out queue and
// a pump that writes one entry per 400 ms tick, then waits for the device's
// answer (stop-and-wait) before it writes the next.
//
//   enqueue ──▶ [queue] ──tick──▶ send(entry) ──expects a reply?──▶ waiting
//                  ▲                                               │
//                  └──── replyArrived() or 300 ticks (120 s) ◀─────┘
//
// A request equal to the head is not queued twice (the head then raises the
// busy display when either asked for it); a keep-alive is dropped while
// other work waits; what is taken off while the link is down is thrown
// away (keep-alives excepted), and so is what is meant for the other kind of
// device than the one connected (proto::isForModel). After the last data message of a batch to the
// dash the pump asks the dash whether both sides hold the same settings.
//
// The pump's timer belongs to the queue; tick() is public so a test can
// drive it without waiting.

#include "Protocol.h"

#include <QList>
#include <QMetaType>
#include <QObject>
#include <QTimer>

#include <cstdint>
#include <functional>

struct SendQueueEntry
{
    uint8_t action = proto::ActionCommand;
    uint8_t dataOrCommand = 0;
    uint32_t parameter = 0;
    // Raises no busy display, whatever its command: work of the program's
    // own that the user did not ask for and that changes nothing shown.
    // Not part of what makes two requests the same.
    bool quiet = false;

    bool isData() const { return action == proto::ActionData; }
    bool isKeepOnline() const { return action == proto::ActionCommand && dataOrCommand == proto::cmd::KeepOnline; }
    friend bool operator==(const SendQueueEntry &a, const SendQueueEntry &b)
    {
        return a.action == b.action && a.dataOrCommand == b.dataOrCommand && a.parameter == b.parameter;
    }
    friend bool operator!=(const SendQueueEntry &a, const SendQueueEntry &b) { return !(a == b); }
};
Q_DECLARE_METATYPE(SendQueueEntry)

// What the pump needs to know about the link at the moment of a tick.
struct LinkConditions
{
    bool socketConnected = false;
    int linkStatus = proto::StatusOffline; // SocketStatus
    int deviceId = proto::DeviceDash;      // DeviceModelId of the device the link reported
    bool held = false;                     // a log file is being transferred
};

class SendQueue : public QObject
{
    Q_OBJECT
public:
    using SendFunction = std::function<void(const SendQueueEntry &)>;
    using ConditionsFunction = std::function<LinkConditions()>;
    // Seconds since the Unix epoch plus the local offset from UTC.
    using ClockFunction = std::function<uint32_t()>;

    SendQueue(SendFunction send, ConditionsFunction conditions, QObject *parent = nullptr);

    // Replaces the clock the sync request after a data batch is stamped with.
    void setClock(ClockFunction clock);

    // Adds a request (the rules of the head and of keep-alives apply).
    void enqueue(uint8_t action, uint8_t dataOrCommand, uint32_t parameter = 0)
    {
        enqueue(SendQueueEntry{action, dataOrCommand, parameter});
    }
    void enqueue(const SendQueueEntry &entry);

    // Empties the queue; the wait and its countdown are left as they are.
    void clear();

    const QList<SendQueueEntry> &entries() const { return m_queue; }
    bool isAwaitingReply() const { return m_awaitingReply; }
    int replyCountdown() const { return m_countdown; }
    bool isPumpRunning() const { return m_pumpTimer.isActive(); }
    // The last data message or keep-alive written; survives reconnections.
    SendQueueEntry lastSentEntry() const { return m_lastSent; }
    bool hasLastSentEntry() const { return m_hasLastSent; }

    static bool isQuietCommand(uint8_t command);
    static bool expectsReply(const SendQueueEntry &entry);
    static uint32_t localEpochSeconds();

public Q_SLOTS:
    // One pump tick.
    void tick();
    // The device answered (or its answer broke off): stop waiting.
    void replyArrived();

Q_SIGNALS:
    // Show the busy indicator for this long.
    void busyRequested(int timeoutMs);
    // PdmStartRealTimeDataLoop is about to be written: reset the live data.
    void liveDataResetRequested();
    // An entry was written. `watchdogMs` is the receive watchdog interval to
    // start, or 0 to leave the watchdog as it runs.
    void entryWritten(const SendQueueEntry &entry, int watchdogMs);
    // An entry was taken off while the link was down and thrown away.
    void entryDiscarded(const SendQueueEntry &entry);

private:
    void setAwaiting(bool awaiting);

    SendFunction m_send;
    ConditionsFunction m_conditions;
    ClockFunction m_clock;
    QList<SendQueueEntry> m_queue;
    SendQueueEntry m_lastSent;
    bool m_hasLastSent = false;
    bool m_awaitingReply = false;
    int m_countdown = proto::ReplyWaitTicks;
    QTimer m_pumpTimer;
};
