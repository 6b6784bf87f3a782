#pragma once

// Export of a device log to the LD log format: a 13384-byte header block,
// one 124-byte descriptor per channel (chained by offsets) and one data
// block per channel. Besides the logged sensor channels it writes channels
// derived from the GPS records: position, speed and time, a beacon channel
// marking the start-line crossings, the lap distance and the gain/loss
// against the best lap, all from a lap timer run of its own.
//
// Lap compensation: a lap whose record count at the nominal rate overstates
// the lap time the GPS measured loses a few evenly spread records in every
// channel, so that lap times read from the file agree with the lap timer's.
//
// It runs on a pool worker, so everything it needs of the settings model is
// handed to it as a plain copy taken on the GUI thread (LdExportSettings).

#include "LogExportReport.h"
#include "OlogReader.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

// One sensor object as the LD export sees it.
struct LdSensorEntry
{
    bool exists = false; // the program has a sensor object for this id
    bool custom = false; // the sensor's custom flag
    bool isFloat = false;
    int32_t code = 0;    // LD channel code
    QString longName;    // LD long channel name
    QString shortName;   // LD short channel name
    QString unit;        // LD unit text
    // A custom sensor whose log carries no name for it is named by this
    // (the sensor's own short name), transliterated.
    QString ownName;
};

// The copy of the settings the export reads, filled on the GUI thread.
struct LdExportSettings
{
    static constexpr int SensorIdCount = 200;

    std::array<LdSensorEntry, SensorIdCount> sensors; // by channel id
    uint32_t serialNumber = 0;
    // The dash settings' stored start line, used when the log has none.
    float startLat = 0;
    float startLon = 0;
    float startCourse = 0;
    // Offset of the dash's clock from UTC, seconds; handed to the lap timer.
    int32_t utcOffsetSecs = 0;
};

namespace ld {

constexpr int HeaderBlockSize = 13384;
constexpr int DescriptorSize = 124;
constexpr int EventBlockOffset = 1762;

constexpr int16_t BeaconIdle = 2;
constexpr int16_t BeaconFirstValue = -10000;
constexpr int16_t BeaconSecondValue = -32767;
constexpr int16_t BeaconInitialTotal = 16384;
constexpr int MaxLapCorrectionMsecs = 8150;

// The descriptor fields of one channel of the file.
struct Channel
{
    uint16_t code = 0;
    uint16_t dataType = 3;   // 3 or 5; 0 for the beacon
    uint16_t sampleSize = 2; // bytes
    int16_t decimals = 0;
    QString name;
    QString shortName;
    QString unit;
};

// Which records of the log stay after lap compensation: nullopt when no lap
// was compensated (then every record stays), otherwise the record indices
// in order.
using KeptRecords = std::optional<std::vector<uint32_t>>;

// The whole file in memory (small logs and tests); the export itself writes
// block by block.
QByteArray buildFile(const OlogData &log, const LdExportSettings &settings,
                     const QString &outputPath, const QDateTime &exportTime);

// The export of the log file at `inputPath` to `outputPath`. Reports through
// `report`: hideBusy and the reason on failure (progress 100 between them
// once progress 1 was shown); progress 1, then hideBusy, progress 100 and
// the finished message on success. A failed write removes
// what was written and is reported like an output that cannot be created.
// Returns 1 when the file was written, 0 otherwise. `exportTime` is the
// moment written into the header (local date and time).
int convertOlogToLd(const QString &inputPath, const QString &outputPath,
                    const LdExportSettings &settings, const LogExportReport &report,
                    const QDateTime &exportTime = QDateTime::currentDateTime(),
                    qsizetype maxLogDataSize = olog::MaxOlogDataSize);

QString textEmptyLog();  // a log with one channel or none
QString textReadError(); // after the reader's own message

} // namespace ld
