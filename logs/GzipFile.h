#pragma once

// gzip of a long text while it is being produced, on several cores.
//
// The text is cut into blocks; worker threads deflate them at level 9, each
// primed with the 32 KiB of text before it as its dictionary, so that the
// compression loses next to nothing at the cuts. Every block but the last
// ends at a byte boundary (a sync flush) and none but the last is marked
// final, so the blocks joined in order form one deflate stream. Written out
// with one gzip header and one trailer (the CRC-32 combined from the
// blocks' own), the result is a single standard gzip member that every
// reader takes whole.
//
// Memory stays bounded: at most a few blocks per worker are in flight; the
// producer waits for the oldest one when that many are.

#include <QtGlobal>

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class QIODevice;

namespace olog {

class ParallelGzip
{
public:
    static constexpr qsizetype BlockSize = 256 * 1024;
    static constexpr qsizetype DictionarySize = 32 * 1024;

    // Writes the member to `out`, which must be open for writing and outlive
    // this object. `workers` below 1 means one per core.
    explicit ParallelGzip(QIODevice &out, int workers = 0);
    // Stops the workers; a member not finished is left incomplete.
    ~ParallelGzip();

    ParallelGzip(const ParallelGzip &) = delete;
    ParallelGzip &operator=(const ParallelGzip &) = delete;

    // Adds text. False once anything has failed (the rest is then ignored).
    bool add(const char *data, qsizetype size);
    // Compresses what is left and writes the trailer. True when the whole
    // member reached `out`.
    bool finish();

private:
    struct Block
    {
        std::string input;
        std::string dictionary;
        bool last = false;
        std::string output;
        quint32 crc = 0;
        bool ok = false;
        bool done = false;
    };

    void submit(bool last);
    // Writes the finished blocks at the front, waiting for the oldest while
    // more than `keep` blocks are in flight.
    bool drain(size_t keep);
    void work();
    bool writeOut(const char *data, qsizetype size);

    QIODevice &m_out;
    std::string m_current;
    std::string m_previousTail;
    quint32 m_crc = 0;
    quint64 m_size = 0;
    bool m_failed = false;
    bool m_finished = false;
    size_t m_maxInFlight = 0;

    std::mutex m_mutex;
    std::condition_variable m_workReady;
    std::condition_variable m_blockDone;
    std::deque<std::unique_ptr<Block>> m_inOrder; // every block not yet written
    std::deque<Block *> m_queue;                  // blocks no worker has taken
    bool m_stopping = false;
    std::vector<std::thread> m_workers;
};

} // namespace olog
