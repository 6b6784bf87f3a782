#include "RunGuard.h"

#include <QCryptographicHash>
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

} // namespace

namespace {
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

bool RunGuard::claimPrimary()
{
    if (!m_shared.isAttached()) {
        m_semaphore.acquire();
        if (m_shared.attach()) {
            m_shared.detach();
            m_semaphore.release();
            sendPendingPath();
            return false;
        }
        m_semaphore.release();
    }

    m_semaphore.acquire();
    if (m_shared.create(kSegmentSize)) {
        m_shared.lock();
        std::memset(m_shared.data(), 0, kSegmentSize);
        m_shared.unlock();
        m_semaphore.release();
        m_primary = true;
        return true;
    }
    m_semaphore.release();

    sendPendingPath();
    SemaphoreHold hold(m_semaphore);
    if (m_shared.isAttached())
        m_shared.detach();
    return false;
}

void RunGuard::sendPendingPath()
{
    SemaphoreHold hold(m_semaphore);
    QSharedMemory target(m_segmentKey);
    if (!target.attach())
        return; // nobody runs any more: nothing to hand over
    target.lock();
    QString path = m_incomingPath;
    if (path.isEmpty() || path.size() > kMaxPathChars)
        path = kJustFocus;
    const QByteArray utf8 = path.toUtf8();
    auto *bytes = static_cast<char *>(target.data());
    std::memset(bytes, 0, kSegmentSize);
    if (!utf8.isEmpty() && utf8.size() <= kMaxRecordBytes) {
        const quint16 length = quint16(utf8.size());
        std::memcpy(bytes, &length, sizeof length);
        std::memcpy(bytes + 2, utf8.constData(), size_t(utf8.size()));
    }
    target.unlock();
    target.detach();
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
        m_shared.lock();
        auto *bytes = static_cast<char *>(m_shared.data());
        quint16 length = 0;
        std::memcpy(&length, bytes, sizeof length);
        if (length >= 1 && length <= kMaxRecordBytes)
            result = QString::fromUtf8(bytes + 2, length);
        std::memset(bytes, 0, kSegmentSize);
        m_shared.unlock();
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
