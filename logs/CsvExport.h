#pragma once

// CSV export of a device log: one line per record, "," between fields, "."
// as the decimal point, "\n" line ends, no quoting. It runs on a pool
// worker, so everything it needs of the settings model is handed to it as a
// plain copy taken on the GUI thread (CsvExportSettings).

#include "LogExportReport.h"
#include "OlogReader.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <string>
#include <vector>

class QIODevice;

namespace olog {
class ParallelGzip;
}

// One sensor object as the export sees it.
struct CsvSensorEntry
{
    bool exists = false; // the program has a sensor object for this id
    // Ids 0-31: the English short name of the slot's standard sensor.
    // Ids 100-179: the sensor's shortSensorName as shown (custom name, else
    // the short name in the current language); the export transliterates it.
    QString name;
    bool isFloat = false; // samples are hundredths
};

// The copy of the settings the export reads, filled on the GUI thread.
struct CsvExportSettings
{
    static constexpr int SensorIdCount = 200;
    static constexpr int PdmInputCount = 20;
    static constexpr int PdmOutputCount = 30;

    std::array<CsvSensorEntry, SensorIdCount> sensors; // by channel id
    std::array<QString, PdmInputCount> pdmInputNames;   // as stored, input 1 first
    std::array<QString, PdmOutputCount> pdmOutputNames; // as stored, output 1 first
    // Outputs the module's first board variant can drive by PWM (there 29
    // and 30); the others export a PWM duty of 0.
    std::array<bool, PdmOutputCount> pdmOutputPwm{};

    // Takes the input and output names from a module settings image (input
    // names: 32-byte fields at 2672; output names: the first 32 bytes of the
    // 92-byte records at 4096). Names past the end of a short image stay
    // empty.
    void setPdmNamesFromImage(const QByteArray &pdmImage);
};

// Turns one read log into CSV lines. Built once per export; the per-record
// work reuses the caller's line buffer and allocates nothing. One writer
// serves one export on one thread.
class CsvLogWriter
{
public:
    CsvLogWriter(const OlogData &log, const CsvExportSettings &settings);

    // The header line, "\n" included.
    const std::string &headerLine() const { return m_header; }

    // Records to write: the log's recordCount, or 0 when no channel of the
    // directory holds that many records (then the count is not backed by
    // any data and would only produce empty rows).
    quint32 rowCount() const { return m_rowCount; }

    // Replaces `line` with record `record`'s line, "\n" included.
    void buildRow(quint32 record, std::string &line);

    // Writes the header and every row to `out`, reporting progress as the
    // export does (only when the whole percentage changes, first report 2 or
    // more), and hands the same text to `copy` when given. False when a
    // write to `out` fails; the copy reports its own failures.
    bool write(QIODevice &out, const std::function<void(uint)> &progress, olog::ParallelGzip *copy = nullptr);
    // The same text to `packed` alone: the compressed export needs no plain
    // file. False once the compression has failed.
    bool write(olog::ParallelGzip &packed, const std::function<void(uint)> &progress);

private:
    // The header and the rows, each handed to `put` whole; stops at the
    // first that `put` refuses.
    bool writeLines(const std::function<void(uint)> &progress,
                    const std::function<bool(const char *, qsizetype)> &put);
    enum class Kind { Sensor, Nothing, Gps, Pdm, Zero, Skipped };
    struct Column
    {
        Kind kind = Kind::Nothing;
        const char *data = nullptr;
        int width = 0;
        bool isFloat = false;
        bool separator = false;
    };

    void appendGps(std::string &line, const char *record);
    void appendPdm(std::string &line, const char *record) const;

    OlogData m_log;
    std::vector<Column> m_columns;
    std::array<bool, CsvExportSettings::PdmOutputCount> m_pwm{};
    std::string m_header;
    quint32 m_rowCount = 0;
    quint64 m_timeStep = 0;
    // The date of a GPS fix changes rarely; its text is kept between rows.
    int m_cachedYear = 0;
    int m_cachedMonth = -1;
    int m_cachedDay = -1;
    std::string m_cachedDate;
};

namespace olog {

// The names the header line gives the columns: of a sensor channel (the
// standard sensor's English short name for a slot, else the sensor's name
// transliterated, "," made a blank), of the GPS channel's eight columns and
// of the module channel's columns (board temperature, total current,
// battery voltage, the inputs' states, then the outputs' states, currents,
// overcurrent and fault flags and PWM duties, each output 1 first).
QString csvSensorColumn(uint8_t id, const CsvExportSettings &settings);
// Whether a sensor channel has a column with a name (an id without a
// sensor object gets an empty one).
bool csvHasSensorColumn(uint8_t id, const CsvExportSettings &settings);
QStringList csvGpsColumns();
QStringList csvPdmColumns(const CsvExportSettings &settings);

// The whole export of the log file at `inputPath` to `outputPath` (with
// `compress`, to outputPath + ".gzip" instead). Reports through `report`:
// progress while it runs, then hideBusy, progress 100 and the finished
// message; on failure hideBusy, progress 100 once progress was shown, and,
// where there is one, the reason.
// Returns 1 when the output was written, 0 otherwise.
int convertOlogToCsv(const QString &inputPath, const QString &outputPath, bool compress,
                     const CsvExportSettings &settings, const LogExportReport &report,
                     qsizetype maxLogDataSize = MaxOlogDataSize);

} // namespace olog
