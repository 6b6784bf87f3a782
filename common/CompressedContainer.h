#pragma once

// The compressed container of settings, start-line, reference-lap, log and
// logo files and payloads: a 4-byte big-endian uncompressed length followed
// by a zlib stream.

#include <QByteArray>
#include <optional>

namespace container {

QByteArray pack(const QByteArray &plain);

enum class UnpackError {
    None,
    TooShort,      // fewer than the 4 length bytes
    TooLarge,      // the declared length exceeds what the caller accepts
    Corrupt,       // the zlib stream is broken or truncated
    LengthMismatch // the stream inflates to another size than declared
};

// The declared length is checked against `maxSize` before any memory is
// reserved, so a short file with a lying length field costs nothing.
std::optional<QByteArray> unpack(const QByteArray &packed, qsizetype maxSize,
                                 UnpackError *error = nullptr);

// The length a container declares, or -1 when it is shorter than 4 bytes.
qint64 declaredLength(const QByteArray &packed);

} // namespace container
