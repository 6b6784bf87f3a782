#pragma once

// What several harnesses share: a check that stops the run where a property
// fails, and the two ways a log reaches the reader.

#include "OlogReader.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace fuzzing {

constexpr qsizetype MaxFuzzLogSize = 1024 * 1024;

inline void check(bool condition)
{
    if (!condition)
        std::abort();
}

// The first input byte selects the entry: even reads the rest as a whole
// ".olog" file (compressed container), odd as log data already unpacked,
// which lets the fuzzer reach the directory checks without building zlib
// streams. False where the reader refuses the input.
inline bool readLogInput(const uint8_t *data, size_t size, QByteArray &logData, OlogData &log)
{
    if (size < 1)
        return false;
    const QByteArray input = QByteArray::fromRawData(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    if (data[0] % 2 == 0)
        return olog::readOlogContainer(input, logData, log, nullptr, MaxFuzzLogSize);
    logData = QByteArray(input.constData(), input.size()); // a deep copy the result may point into
    return olog::parseOlogData(logData, log);
}

} // namespace fuzzing
