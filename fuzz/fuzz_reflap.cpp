// A reference lap comes from ".orl" files, from the dash and from the
// settings store: any bytes must give either a record whose arrays all fit
// inside them, or a refusal; the summary never reads past the header.
#include "RefLapAndStartLine.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));

    const auto record = reflap::parse(input);
    if (record) {
        const qsizetype n = qsizetype(record->header.pointCount);
        if (qsizetype(reflap::HeaderSize) + n * reflap::BytesPerPoint > input.size())
            std::abort();
        if (record->times.size() != n || record->speeds.size() != n || record->distances.size() != n
            || record->lats.size() != n || record->lons.size() != n)
            std::abort();
    }

    const QVariantMap info = reflap::summary(input, 1.0f, 2.0f, 3.0f, 3 * 3600);
    const bool hasLap = info.value(QStringLiteral("isLapExist")).toBool();
    if (hasLap != (input.size() >= reflap::MinimumLapSize))
        std::abort();
    return 0;
}
