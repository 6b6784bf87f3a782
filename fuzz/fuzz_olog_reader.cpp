// Log files come from the dash or from anywhere on disk: whatever bytes they
// hold, the reader must refuse them or describe blocks that lie inside the
// data, and the CSV export must be able to walk every record it accepts.
//
// The first input byte selects the entry (see fuzzing::readLogInput).
#include "CsvExport.h"
#include "FuzzCommon.h"
#include "OlogReader.h"

#include <QBuffer>

#include <cstdint>

using fuzzing::check;

namespace {

constexpr quint64 MaxExportedBytes = 4 * 1024 * 1024; // bounds the CSV work per input

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArray logData;
    OlogData log;
    if (!fuzzing::readLogInput(data, size, logData, log))
        return 0;

    const qint64 length = log.logData.size();
    check(log.channelIds.size() == log.channelCount);
    check(log.channelOffsets.size() == log.channelCount);
    check(log.customChannelNames.size() == log.customChannelIsFloat.size());
    quint64 bytesPerRecord = 0;
    for (int i = 0; i < log.channelIds.size(); ++i) {
        const uint8_t id = log.channelIds.at(i);
        const int width = olog::recordWidth(id);
        check(width > 0);
        if (log.isMismatched(id))
            continue;
        const quint64 end = quint64(log.channelOffsets.at(i)) + quint64(width) * log.recordCount;
        check(log.channelOffsets.at(i) >= 0 && end <= quint64(length));
        bytesPerRecord += quint64(width) * 4 + 8;
    }

    // Walk what the export would read, within a bounded amount of work.
    if (bytesPerRecord * log.recordCount <= MaxExportedBytes) {
        CsvExportSettings settings;
        for (int id = 0; id < CsvExportSettings::SensorIdCount; id += 3)
            settings.sensors[size_t(id)] = {true, QStringLiteral("Ж,%1").arg(id), id % 2 == 0};
        settings.pdmOutputPwm.fill(true);
        CsvLogWriter writer(log, settings);
        QBuffer sink;
        sink.open(QIODevice::WriteOnly);
        check(writer.write(sink, {}));
        check(sink.data().endsWith('\n'));
    }
    return 0;
}
