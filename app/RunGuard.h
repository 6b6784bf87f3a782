#pragma once

#include <QObject>
#include <QSharedMemory>
#include <QString>
#include <QSystemSemaphore>

// Keeps the program to one running instance. A later start hands its file
// path (or only the wish to be brought to the front, "just_focus") to the
// running instance through a 1024-byte shared segment; the running instance
// polls takeIncomingPath(), which also acknowledges the hand-over by
// clearing the record.
//
// Segment layout: bytes 0-1 the path length in bytes (machine order, 1..999;
// 0 = nothing pending), then the UTF-8 path, zero up to byte 1015; bytes
// 1016-1023 a random number the running instance drew when it created the
// segment. A system semaphore serialises the processes; inside it the
// segment's own lock guards the bytes.
//
// Only the running instance holds the segment between looks. A later start
// writes its record only into an empty record area (a record of another
// start is left to be taken first) and looks again every few milliseconds,
// holding the segment only while it looks. When the running instance has
// gone (crashed, or killed while frozen), the segment disappears as the last
// start lets go of it; the next look creates it anew and that start becomes
// the running instance. A record that was written into a segment that has
// gone since is written again. (A running instance frozen within one of its
// own looks, which take microseconds, holds the semaphore; a later start then
// waits until it is woken or killed.)
class RunGuard : public QObject
{
    Q_OBJECT
public:
    static constexpr int kSegmentSize = 1024;
    static constexpr int kMaxRecordBytes = 999;
    static constexpr int kMaxPathChars = 1000;
    static constexpr int kInstanceIdOffset = 1016;
    // How long a later start waits for the running instance to take its
    // record. The running instance looks once a second, so a living one
    // answers well within this time.
    static constexpr int kHandOverTimeoutMs = 5000;
    static constexpr int kHandOverPollMs = 20;
    static inline const QString kJustFocus = QStringLiteral("just_focus");

    // The fixed key both processes derive their segment and semaphore keys
    // from; another key gives an independent guard.
    explicit RunGuard(const QString &key = QStringLiteral("kvnxi_txc_hpl"));
    ~RunGuard() override;

    enum class Claim {
        Primary,    // this process is now the running instance
        HandedOver, // a living running instance took the path over
        NoAnswer,   // a running instance holds the guard but took nothing in time
    };
    Q_ENUM(Claim)
    Claim claimPrimary(int timeoutMs = kHandOverTimeoutMs);
    // The next path to open, or "just_focus"; empty when nothing is pending.
    QString takeIncomingPath();
    bool isPrimary() const { return m_primary; }

    static QString derivedKey(const QString &key, const QString &suffix);

    // The program's one guard, registered by main; null where no guard runs.
    static RunGuard *global();
    static void setGlobal(RunGuard *guard);

public Q_SLOTS:
    void setIncomingFilePath(char *path);
    void setIncomingFilePath(const QString &path);

private:
    // Where a later start's record went: into the segment of the running
    // instance with this number.
    struct Delivery
    {
        bool written = false;
        quint64 instanceId = 0;
    };
    // One look at the segment by a later start, under the semaphore. On the
    // last look a record still waiting is withdrawn.
    enum class Look { Primary, Waiting, Taken };
    Look lookAtSegment(const QByteArray &record, Delivery *delivery, bool last);

    const QString m_key;
    const QString m_semaphoreKey;
    const QString m_segmentKey;
    QString m_incomingPath;
    bool m_primary = false;
    QSharedMemory m_shared;
    QSystemSemaphore m_semaphore;
};
