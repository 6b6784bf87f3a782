/*
 * Holds requests in order and feeds them to the link one at a time. Adding a request starts the
 * pump timer; tick() then samples the link and either counts down a pending wait or takes the head
 * off, checks it against the link and hands it to the send function. A wait ends through
 * replyArrived(), a lost socket or the countdown. The timer stops itself once the queue is empty
 * and nothing is awaited.
 */
#include "SendQueue.h"

#include <QDateTime>

#include <utility>

using namespace proto;

namespace {

bool inRange(uint8_t value, uint8_t low, uint8_t high)
{
    return value >= low && value <= high;
}

// The module's calibration and test commands, none of which is answered.
constexpr uint8_t PdmServiceFirst = 49;
constexpr uint8_t PdmServiceLast = 62;

} // namespace

SendQueue::SendQueue(SendFunction send, ConditionsFunction conditions, QObject *parent)
    : QObject(parent)
    , m_send(std::move(send))
    , m_conditions(std::move(conditions))
    , m_clock(&SendQueue::localEpochSeconds)
{
    m_pumpTimer.setInterval(PumpIntervalMs);
    connect(&m_pumpTimer, &QTimer::timeout, this, &SendQueue::tick);
}

void SendQueue::setClock(ClockFunction clock)
{
    m_clock = std::move(clock);
}

// This list differs from the one in expectsReply(): 26, 27 and 66 are quiet yet answered, while 13
// is unanswered but not quiet. A new command has to be weighed for each list separately.
bool SendQueue::isQuietCommand(uint8_t command)
{
    switch (command) {
    case 0: case 2: case 3: case 18: case 24: case 25: case 26: case 27:
    case 29: case 30: case 44: case 66: case 70:
        return true;
    default:
        return inRange(command, PdmServiceFirst, PdmServiceLast);
    }
}

bool SendQueue::expectsReply(const SendQueueEntry &entry)
{
    if (entry.isData())
        return true;
    switch (entry.dataOrCommand) {
    case 0: case 2: case 3: case 13: case 18: case 24: case 25:
    case 29: case 30: case 44: case 70:
        return false;
    default:
        return !inRange(entry.dataOrCommand, PdmServiceFirst, PdmServiceLast);
    }
}

uint32_t SendQueue::localEpochSeconds()
{
    const QDateTime now = QDateTime::currentDateTime();
    // Instant and offset come from the same QDateTime, so they belong together; at UTC+3 the
    // result is 10800 above the plain epoch seconds.
    return uint32_t(now.toMSecsSinceEpoch() / 1000 + now.offsetFromUtc());
}

void SendQueue::enqueue(const SendQueueEntry &entry)
{
    // Only the head is compared. An entry that awaits its answer has already left the queue, so
    // the same request can be queued again meanwhile.
    if (!m_queue.isEmpty() && m_queue.first() == entry) {
        if (!entry.quiet)
            m_queue.first().quiet = false;
        if (!m_pumpTimer.isActive())
            m_pumpTimer.start();
        return;
    }
    if (entry.isKeepOnline() && !m_queue.isEmpty())
        return;
    m_queue.append(entry);
    if (!m_pumpTimer.isActive())
        m_pumpTimer.start();
}

void SendQueue::clear()
{
    m_queue.clear();
}

void SendQueue::replyArrived()
{
    m_awaitingReply = false;
}

void SendQueue::setAwaiting(bool awaiting)
{
    m_awaitingReply = awaiting;
    m_countdown = ReplyWaitTicks;
}

void SendQueue::tick()
{
    const LinkConditions link = m_conditions ? m_conditions() : LinkConditions{};
    // A held link freezes the reply countdown along with the queue, while the timer keeps running
    // so that work resumes by itself.
    if (link.held)
        return;

    if (m_awaitingReply) {
        if (link.socketConnected && m_countdown > 0)
            --m_countdown;
        else
            setAwaiting(false);
    } else if (!m_queue.isEmpty()) {
        const SendQueueEntry entry = m_queue.takeFirst();
        // Keep-alives and the module boot loader may be written to without an online status, but
        // the model check applies to them too.
        const bool mayWrite = (entry.isKeepOnline() || link.linkStatus == StatusOnline
                               || link.deviceId == DevicePdmBootLoader)
                              && isForModel(entry.action, entry.dataOrCommand, link.deviceId);
        if (!mayWrite) {
            setAwaiting(false);
            emit entryDiscarded(entry);
        } else {
            if (entry.isData()) {
                if (!entry.quiet
                    && (entry.dataOrCommand == data::PdmCommonSettings
                        || entry.dataOrCommand == data::PdmDefaultCommonSettings))
                    emit busyRequested(BusyTimeoutMs);
            } else if (entry.dataOrCommand == cmd::PdmStartRealTimeDataLoop) {
                emit liveDataResetRequested();
            } else if (!isQuietCommand(entry.dataOrCommand) && !entry.quiet) {
                emit busyRequested(BusyTimeoutMs);
            }

            if (m_send)
                m_send(entry);

            if (link.linkStatus != StatusOffline && expectsReply(entry))
                setAwaiting(true);

            int watchdogMs = 0;
            if (!entry.isKeepOnline() && !(entry.action == ActionCommand
                                           && entry.dataOrCommand == cmd::PdmStartRealTimeDataLoop))
                watchdogMs = (entry.action == ActionCommand && entry.dataOrCommand == cmd::GetLogFile)
                                 ? ReceiveWatchdogLogMs
                                 : ReceiveWatchdogMs;

            // In a batch of three data messages the first two still find others behind them, so
            // only the third queues the check, which goes out after that message's wait is over.
            if (entry.isData() && m_queue.isEmpty() && link.deviceId == DeviceDash)
                enqueue(ActionCommand, cmd::CheckSettingsSync, m_clock ? m_clock() : localEpochSeconds());
            if (entry.isData() || entry.isKeepOnline()) {
                m_lastSent = entry;
                m_hasLastSent = true;
            }
            emit entryWritten(entry, watchdogMs);
        }
    }

    if (m_queue.isEmpty() && !m_awaitingReply)
        m_pumpTimer.stop();
}
