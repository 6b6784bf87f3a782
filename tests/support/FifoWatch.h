#pragma once

// A FIFO where a test's file should be, watched from a thread of its own.
// Opening a FIFO for reading blocks until a writer appears, so code that
// opens it would hang the test; the watch plays that writer as soon as a
// reader appears (at most for a few seconds), which lets the reader go on
// and tells the test that the FIFO was opened.

#include <QString>

#include <atomic>
#include <thread>

namespace okiro::test {

class FifoWatch
{
public:
    explicit FifoWatch(const QString &path);
    ~FifoWatch();
    FifoWatch(const FifoWatch &) = delete;
    FifoWatch &operator=(const FifoWatch &) = delete;

    // False where no FIFO could be made (the test should skip then).
    bool isCreated() const { return m_created; }
    // Ends the watch; true when anything opened the FIFO for reading.
    bool wasOpened();

private:
    void watch();

    QString m_path;
    bool m_created = false;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_opened{false};
    std::thread m_thread;
};

} // namespace okiro::test
