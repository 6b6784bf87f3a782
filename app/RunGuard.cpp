#include "RunGuard.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QRandomGenerator>
#include <QThread>

#include <cstring>

namespace {

// Holds the system semaphore for one scope.
class SemaphoreHold
{
public:
    explicit SemaphoreHold(QSystemSemaphore &semaphore) : m_semaphore(semaphore) { m_semaphore.acquire(); }
    ~SemaphoreHold() { m_semaphore.release(); }
    SemaphoreHold(const SemaphoreHold &) = delete;
    SemaphoreHold &operator=(const SemaphoreHold &) = delete;

private:
    QSystemSemaphore &m_semaphore;
};

// The segment's own lock for one scope.
class SegmentLock
{
public:
    explicit SegmentLock(QSharedMemory &segment) : m_segment(segment) { m_segment.lock(); }
    ~SegmentLock() { m_segment.unlock(); }
    SegmentLock(const SegmentLock &) = delete;
    SegmentLock &operator=(const SegmentLock &) = delete;

    char *bytes() { return static_cast<char *>(m_segment.data()); }

private:
    QSharedMemory &m_segment;
};

quint16 recordLength(const char *bytes)
{
    quint16 length = 0;
    std::memcpy(&length, bytes, sizeof length);
    return length;
}

quint64 instanceId(const char *bytes)
{
    quint64 id = 0;
    std::memcpy(&id, bytes + RunGuard::kInstanceIdOffset, sizeof id);
    return id;
}

// The segment record that hands `path` over: a path that is empty, too long,
// or too long in UTF-8 becomes "just_focus", so every later start at least
// brings the running instance to the front.
QByteArray handOverRecord(const QString &path)
{
    QByteArray utf8 = path.toUtf8();
    if (path.isEmpty() || path.size() > RunGuard::kMaxPathChars || utf8.size() > RunGuard::kMaxRecordBytes)
        utf8 = RunGuard::kJustFocus.toUtf8();
    const auto length = quint16(utf8.size());
    QByteArray record(int(sizeof length), '\0');
    std::memcpy(record.data(), &length, sizeof length);
    return record + utf8;
}

void clearRecord(char *bytes)
{
    std::memset(bytes, 0, RunGuard::kInstanceIdOffset);
}

RunGuard *g_guard = nullptr;

} // namespace

RunGuard *RunGuard::global()
{
    return g_guard;
}

void RunGuard::setGlobal(RunGuard *guard)
{
    g_guard = guard;
}

QString RunGuard::derivedKey(const QString &key, const QString &suffix)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(key.toUtf8());
    hash.addData(suffix.toUtf8());
    return QString::fromLatin1(hash.result().toHex());
}

RunGuard::RunGuard(const QString &key)
    : m_key(key)
    , m_semaphoreKey(derivedKey(key, QStringLiteral("_memLockKey")))
    , m_segmentKey(derivedKey(key, QStringLiteral("_sharedmemKey")))
    , m_shared(m_segmentKey)
    , m_semaphore(m_semaphoreKey, 1, QSystemSemaphore::Open)
{
    // Attaching and dropping a segment once lets the system clean up one
    // left behind by a process that crashed.
    SemaphoreHold hold(m_semaphore);
    QSharedMemory fix(m_segmentKey);
    fix.attach();
}

RunGuard::~RunGuard()
{
    SemaphoreHold hold(m_semaphore);
    if (m_shared.isAttached())
        m_shared.detach();
}

RunGuard::Claim RunGuard::claimPrimary(int timeoutMs)
{
    const QByteArray record = handOverRecord(m_incomingPath);
    const QDeadlineTimer deadline(timeoutMs);
    Delivery delivery;
    for (;;) {
        const bool last = deadline.hasExpired();
        switch (lookAtSegment(record, &delivery, last)) {
        case Look::Primary:
            return Claim::Primary;
        case Look::Taken:
            return Claim::HandedOver;
        case Look::Waiting:
            break;
        }
        if (last)
            return Claim::NoAnswer;
        QThread::msleep(kHandOverPollMs);
    }
}

RunGuard::Look RunGuard::lookAtSegment(const QByteArray &record, Delivery *delivery, bool last)
{
    SemaphoreHold hold(m_semaphore);
    if (m_shared.create(kSegmentSize)) {
        // There was no segment: no instance runs any more, or none ever did.
        // A path of this start stays with it and is its own first take.
        SegmentLock segment(m_shared);
        std::memset(segment.bytes(), 0, kSegmentSize);
        const quint64 id = QRandomGenerator::system()->generate64();
        std::memcpy(segment.bytes() + kInstanceIdOffset, &id, sizeof id);
        m_primary = true;
        return Look::Primary;
    }
    if (!m_shared.attach())
        return Look::Waiting; // it went in between: the next look creates it

    Look look = Look::Waiting;
    {
        SegmentLock segment(m_shared);
        char *bytes = segment.bytes();
        const quint64 id = instanceId(bytes);
        if (delivery->written && id == delivery->instanceId) {
            if (std::memcmp(bytes, record.constData(), size_t(record.size())) != 0)
                look = Look::Taken; // records of other starts wait for an empty area
            else if (last)
                clearRecord(bytes); // reported as not handed over: not to be opened later
        } else if (!last && recordLength(bytes) == 0) {
            // The first record of this start, or one again for a running
            // instance that replaced the one written to.
            clearRecord(bytes);
            std::memcpy(bytes, record.constData(), size_t(record.size()));
            *delivery = {true, id};
        }
    }
    // Letting go removes the segment when only a vanished running instance
    // held it besides this start.
    m_shared.detach();
    return look;
}

QString RunGuard::takeIncomingPath()
{
    if (!m_incomingPath.isEmpty()) {
        QString path;
        path.swap(m_incomingPath);
        return path;
    }
    if (!m_primary)
        return {};

    QString result;
    SemaphoreHold hold(m_semaphore);
    if (m_shared.isAttached()) {
        SegmentLock segment(m_shared);
        char *bytes = segment.bytes();
        const quint16 length = recordLength(bytes);
        if (length >= 1 && length <= kMaxRecordBytes)
            result = QString::fromUtf8(bytes + 2, length);
        // Clearing the record tells the start that wrote it that it was taken.
        clearRecord(bytes);
    }
    return result;
}

void RunGuard::setIncomingFilePath(char *path)
{
    m_incomingPath = path ? QString::fromLocal8Bit(path) : QString();
}

void RunGuard::setIncomingFilePath(const QString &path)
{
    m_incomingPath = path;
}
