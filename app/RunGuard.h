#pragma once

#include <QObject>
#include <QSharedMemory>
#include <QString>
#include <QSystemSemaphore>

// Keeps the program to one running instance. A later start hands its file
// path (or only the wish to be brought to the front, "just_focus") to the
// running instance through a 1024-byte shared segment and then ends; the
// running instance polls takeIncomingPath().
//
// Segment layout: bytes 0-1 the path length in bytes (machine order, 1..999;
// 0 = nothing pending), then the UTF-8 path, the rest zero. A system
// semaphore serialises the two processes; inside it the segment's own lock
// guards the bytes.
class RunGuard : public QObject
{
    Q_OBJECT
public:
    static constexpr int kSegmentSize = 1024;
    static constexpr int kMaxRecordBytes = 999;
    static constexpr int kMaxPathChars = 1000;
    static inline const QString kJustFocus = QStringLiteral("just_focus");

    // The fixed key both processes derive their segment and semaphore keys
    // from; another key gives an independent guard.
    explicit RunGuard(const QString &key = QStringLiteral("kvnxi_txc_hpl"));
    ~RunGuard() override;

    // True when this process is now the running (primary) instance; false
    // when another one runs, in which case the pending path went to it.
    bool claimPrimary();
    void sendPendingPath();
    // The next path to open, or "just_focus"; empty when nothing is pending.
    QString takeIncomingPath();
    bool isPrimary() const { return m_primary; }

    static QString derivedKey(const QString &key, const QString &suffix);

    // The program's one guard, registered by main; null where no guard runs
    // (the kernel used as a library), in which case this process is alone.
    static RunGuard *global();
    static void setGlobal(RunGuard *guard);

public Q_SLOTS:
    void setIncomingFilePath(char *path);
    void setIncomingFilePath(const QString &path);

private:
    const QString m_key;
    const QString m_semaphoreKey;
    const QString m_segmentKey;
    QString m_incomingPath;
    bool m_primary = false;
    QSharedMemory m_shared;
    QSystemSemaphore m_semaphore;
};
