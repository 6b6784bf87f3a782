#include "GzipFile.h"

#include <QIODevice>
#include <QThread>

#include <zlib.h>

#include <algorithm>
#include <system_error>

namespace olog {

namespace {

constexpr int Level = 9;
constexpr int RawWindowBits = -15; // raw deflate with a 32 KiB window; the gzip frame is written here
constexpr int MemoryLevel = 8;
constexpr size_t InFlightPerWorker = 2;

// The header zlib itself writes at level 9: no name, no time, "maximum
// compression" in the extra flags, made on Unix.
constexpr char GzipHeader[10] = {'\x1f', '\x8b', 8, 0, 0, 0, 0, 0, 2, 3};

// Deflates one block with a stream of the worker's own, reset for it: the
// dictionary first, then the text, ended by a sync flush (byte boundary, no
// final mark) or, for the last block, by the end of the stream.
bool deflateBlock(z_stream &stream, const std::string &input, const std::string &dictionary, bool last,
                  std::string &output)
{
    if (deflateReset(&stream) != Z_OK)
        return false;
    if (!dictionary.empty()
        && deflateSetDictionary(&stream, reinterpret_cast<const Bytef *>(dictionary.data()),
                                uInt(dictionary.size()))
                != Z_OK) {
        return false;
    }
    // Room for the whole block at once in all but pathological cases; the
    // loop grows it otherwise.
    output.resize(size_t(deflateBound(&stream, uLong(input.size()))) + 64);
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(input.data()));
    stream.avail_in = uInt(input.size());
    size_t written = 0;
    const int flush = last ? Z_FINISH : Z_SYNC_FLUSH;
    for (;;) {
        stream.next_out = reinterpret_cast<Bytef *>(output.data() + written);
        stream.avail_out = uInt(output.size() - written);
        const int rc = deflate(&stream, flush);
        written = output.size() - stream.avail_out;
        if (rc == Z_STREAM_ERROR)
            return false;
        const bool complete = last ? rc == Z_STREAM_END : stream.avail_in == 0 && stream.avail_out != 0;
        if (complete)
            break;
        if (stream.avail_out != 0)
            return false; // stopped with room left: the stream is in a bad state
        output.resize(output.size() * 2);
    }
    output.resize(written);
    return true;
}

void appendLittleEndian(char *to, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        to[i] = char((value >> (8 * i)) & 0xFF);
}

} // namespace

ParallelGzip::ParallelGzip(QIODevice &out, int workers)
    : m_out(out)
{
    if (workers < 1)
        workers = std::max(1, QThread::idealThreadCount());
    m_maxInFlight = size_t(workers) * InFlightPerWorker;
    m_current.reserve(size_t(BlockSize));
    m_crc = quint32(crc32(0, nullptr, 0));
    m_failed = !writeOut(GzipHeader, qsizetype(sizeof GzipHeader));
    for (int i = 0; i < workers; ++i) {
        try {
            m_workers.emplace_back([this] { work(); });
        } catch (const std::system_error &) {
            break; // fewer workers than asked for still do the job
        }
    }
    if (m_workers.empty())
        m_failed = true;
}

ParallelGzip::~ParallelGzip()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
        m_queue.clear();
    }
    m_workReady.notify_all();
    for (std::thread &worker : m_workers)
        worker.join();
}

bool ParallelGzip::add(const char *data, qsizetype size)
{
    while (!m_failed && !m_finished && size > 0) {
        const qsizetype take = std::min(BlockSize - qsizetype(m_current.size()), size);
        m_current.append(data, size_t(take));
        data += take;
        size -= take;
        if (qsizetype(m_current.size()) == BlockSize)
            submit(false);
    }
    return !m_failed && !m_finished;
}

bool ParallelGzip::finish()
{
    if (m_finished)
        return false;
    m_finished = true;
    if (!m_failed)
        submit(true);
    drain(0);
    if (m_failed)
        return false;
    char trailer[8];
    appendLittleEndian(trailer, m_crc);
    appendLittleEndian(trailer + 4, quint32(m_size)); // the length modulo 2^32
    return writeOut(trailer, qsizetype(sizeof trailer));
}

void ParallelGzip::submit(bool last)
{
    auto block = std::make_unique<Block>();
    block->input.swap(m_current);
    block->dictionary = m_previousTail;
    block->last = last;
    m_size += block->input.size();
    // The dictionary of the next block: the last 32 KiB of all text so far.
    const std::string &text = block->input;
    if (qsizetype(text.size()) >= DictionarySize) {
        m_previousTail.assign(text, text.size() - size_t(DictionarySize), std::string::npos);
    } else {
        m_previousTail += text;
        if (qsizetype(m_previousTail.size()) > DictionarySize)
            m_previousTail.erase(0, m_previousTail.size() - size_t(DictionarySize));
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_queue.push_back(block.get());
        m_inOrder.push_back(std::move(block));
    }
    m_workReady.notify_one();
    m_current.reserve(size_t(BlockSize));
    drain(m_maxInFlight);
}

bool ParallelGzip::drain(size_t keep)
{
    for (;;) {
        std::unique_ptr<Block> front;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            if (m_inOrder.empty())
                break;
            if (m_inOrder.size() > keep)
                m_blockDone.wait(lock, [this] { return m_inOrder.front()->done; });
            else if (!m_inOrder.front()->done)
                break;
            front = std::move(m_inOrder.front());
            m_inOrder.pop_front();
        }
        // After a failure the remaining blocks are only collected.
        if (!m_failed && !front->ok)
            m_failed = true;
        if (!m_failed) {
            m_crc = quint32(crc32_combine(m_crc, front->crc, z_off_t(front->input.size())));
            m_failed = !writeOut(front->output.data(), qsizetype(front->output.size()));
        }
    }
    return !m_failed;
}

void ParallelGzip::work()
{
    z_stream stream{};
    const bool ready = deflateInit2(&stream, Level, Z_DEFLATED, RawWindowBits, MemoryLevel, Z_DEFAULT_STRATEGY) == Z_OK;
    for (;;) {
        Block *block = nullptr;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_workReady.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
            if (m_stopping)
                break;
            block = m_queue.front();
            m_queue.pop_front();
        }
        const bool ok = ready && deflateBlock(stream, block->input, block->dictionary, block->last, block->output);
        const quint32 crc = quint32(crc32(crc32(0, nullptr, 0), reinterpret_cast<const Bytef *>(block->input.data()),
                                          uInt(block->input.size())));
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            block->ok = ok;
            block->crc = crc;
            block->done = true;
        }
        m_blockDone.notify_one();
    }
    if (ready)
        deflateEnd(&stream);
}

bool ParallelGzip::writeOut(const char *data, qsizetype size)
{
    return m_out.write(data, size) == size;
}

} // namespace olog
