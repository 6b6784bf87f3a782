// The LD export walks every log the reader accepts, derives the GPS and lap
// channels from whatever the GPS records hold, and must always lay out a
// file whose descriptors chain inside it and whose blocks end at its end.
//
// The first input byte selects the entry (see fuzzing::readLogInput).
#include "FuzzCommon.h"
#include "LdExport.h"
#include "OlogReader.h"

#include <QtEndian>

#include <cstdint>

using fuzzing::check;

namespace {

constexpr quint64 MaxRecords = 20000; // bounds the lap timer passes per input

quint32 u32(const QByteArray &b, qint64 at)
{
    check(at >= 0 && at + 4 <= b.size());
    return qFromLittleEndian<quint32>(b.constData() + at);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArray logData;
    OlogData log;
    if (!fuzzing::readLogInput(data, size, logData, log) || log.recordCount > MaxRecords)
        return 0;

    LdExportSettings settings;
    for (int id = 0; id < LdExportSettings::SensorIdCount; id += 2) {
        LdSensorEntry &e = settings.sensors[size_t(id)];
        e.exists = true;
        e.custom = id % 4 == 0;
        e.code = id * 1000;
        e.longName = QStringLiteral("Датчик %1").arg(id);
        e.ownName = QStringLiteral("Свой");
    }
    settings.startLat = 1.3f;
    settings.startLon = 1.7f;
    settings.startCourse = 90.0f;

    const QByteArray file = ld::buildFile(log, settings, QStringLiteral("/x/fuzz.ld"), QDateTime());
    check(file.size() >= ld::HeaderBlockSize);
    const quint32 count = u32(file, 86);
    check(u32(file, 12) == quint32(ld::HeaderBlockSize) + quint32(ld::DescriptorSize) * count);
    quint32 at = u32(file, 8);
    quint64 end = u32(file, 12);
    for (quint32 i = 0; i < count; ++i) {
        check(at == quint32(ld::HeaderBlockSize) + quint32(ld::DescriptorSize) * i);
        check(u32(file, at + 8) == end);
        const quint32 samples = u32(file, at + 12);
        check(samples <= log.recordCount);
        end += quint64(qFromLittleEndian<quint16>(file.constData() + at + 20)) * samples;
        at = u32(file, at + 4);
    }
    check(count == 0 || at == 0); // with no channel the field still names where they would start
    check(end == quint64(file.size()));
    return 0;
}
