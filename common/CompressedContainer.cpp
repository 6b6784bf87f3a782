#include "CompressedContainer.h"

#include <QtEndian>
#include <zlib.h>

namespace container {

QByteArray pack(const QByteArray &plain)
{
    // qCompress writes exactly this layout: big-endian length, zlib stream.
    // At its default level: the files and payloads are made that way
    // elsewhere too, so an exported file is the same byte for byte, and the
    // dash's logo limit is measured on that stream.
    return qCompress(plain);
}

qint64 declaredLength(const QByteArray &packed)
{
    if (packed.size() < 4)
        return -1;
    return qFromBigEndian<quint32>(packed.constData());
}

std::optional<QByteArray> unpack(const QByteArray &packed, qsizetype maxSize, UnpackError *error)
{
    auto fail = [error](UnpackError e) -> std::optional<QByteArray> {
        if (error)
            *error = e;
        return std::nullopt;
    };
    const qint64 length = declaredLength(packed);
    if (length < 0)
        return fail(UnpackError::TooShort);
    if (length > maxSize)
        return fail(UnpackError::TooLarge);
    if (length == 0 && packed.size() == 4) {
        // An empty payload is written as the length alone, without a stream.
        if (error)
            *error = UnpackError::None;
        return QByteArray();
    }

    // One spare byte tells a stream that ends exactly at the declared length
    // from one that holds more.
    QByteArray out(qsizetype(length) + 1, Qt::Uninitialized);
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        return fail(UnpackError::Corrupt);
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(packed.constData() + 4));
    stream.avail_in = uInt(packed.size() - 4);
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = uInt(out.size());
    const int rc = inflate(&stream, Z_FINISH);
    const qint64 produced = qint64(stream.total_out);
    inflateEnd(&stream);
    if (produced > length)
        return fail(UnpackError::LengthMismatch);
    if (rc != Z_STREAM_END)
        return fail(UnpackError::Corrupt);
    if (produced != length)
        return fail(UnpackError::LengthMismatch);
    out.truncate(qsizetype(length));
    if (error)
        *error = UnpackError::None;
    return out;
}

} // namespace container
