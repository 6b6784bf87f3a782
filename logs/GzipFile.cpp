#include "GzipFile.h"

#include "SafeFiles.h"

#include <QFile>
#include <QSaveFile>

#include <zlib.h>

namespace olog {

namespace {

constexpr int ChunkSize = 32768;
constexpr int GzipWindowBits = 31; // 15-bit window, gzip wrapper
constexpr int MemoryLevel = 8;

bool writeAll(QIODevice &out, const char *bytes, qint64 size)
{
    return out.write(bytes, size) == size;
}

} // namespace

bool gzipFile(const QString &sourcePath, const QString &targetPath)
{
    QFile in(sourcePath);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    // An existing target is replaced only by a complete file.
    QSaveFile out(targetPath);
    if (!out.open(QIODevice::WriteOnly))
        return false;

    z_stream stream{};
    if (deflateInit2(&stream, 9, Z_DEFLATED, GzipWindowBits, MemoryLevel, Z_DEFAULT_STRATEGY) != Z_OK) {
        out.cancelWriting();
        return false;
    }

    char input[ChunkSize];
    char output[ChunkSize];
    bool ok = true;
    int flush = Z_NO_FLUSH;
    while (ok && flush != Z_FINISH) {
        const qint64 got = in.read(input, ChunkSize);
        if (got < 0) {
            ok = false;
            break;
        }
        flush = in.atEnd() || got == 0 ? Z_FINISH : Z_NO_FLUSH;
        stream.next_in = reinterpret_cast<Bytef *>(input);
        stream.avail_in = uInt(got);
        do {
            stream.next_out = reinterpret_cast<Bytef *>(output);
            stream.avail_out = ChunkSize;
            const int rc = deflate(&stream, flush);
            if (rc == Z_STREAM_ERROR) {
                ok = false;
                break;
            }
            ok = writeAll(out, output, ChunkSize - qint64(stream.avail_out));
        } while (ok && stream.avail_out == 0);
    }
    deflateEnd(&stream);

    if (!ok) {
        out.cancelWriting();
        return false;
    }
    return safeFiles::commit(out);
}

} // namespace olog
