/*
 * Makes a FIFO and polls it from a second thread, opening it for writing to release a blocked
 * reader; two atomics carry the stop request in and the result out.
 */
#include "FifoWatch.h"

#include <QElapsedTimer>
#include <QFile>

#include <chrono>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace okiro::test {

namespace {
constexpr int kWatchMs = 5000;
constexpr auto kLookInterval = std::chrono::milliseconds(5);
} // namespace

FifoWatch::FifoWatch(const QString &path)
    : m_path(path)
{
#ifdef Q_OS_UNIX
    m_created = ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
    if (m_created)
        m_thread = std::thread([this] { watch(); });
#endif
}

FifoWatch::~FifoWatch()
{
    // Joins the thread first, since destroying a joinable std::thread ends the process.
    wasOpened();
    QFile::remove(m_path);
}

bool FifoWatch::wasOpened()
{
    // Set before the join, which otherwise could wait out the full five seconds.
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
    return m_opened;
}

void FifoWatch::watch()
{
#ifdef Q_OS_UNIX
    const QByteArray name = QFile::encodeName(m_path);
    QElapsedTimer clock;
    clock.start();
    while (!m_stop && clock.elapsed() < kWatchMs) {
        // Without a reader, a writer's non-blocking open fails at once.
        const int fd = ::open(name.constData(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0) {
            // The loop keeps running, so a later reader is released too.
            m_opened = true;
            ::close(fd); // the reader sees the end of the file
        }
        std::this_thread::sleep_for(kLookInterval);
    }
#endif
}

} // namespace okiro::test
