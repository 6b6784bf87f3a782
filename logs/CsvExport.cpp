/*
 * Turns a log's binary records into CSV lines, plain or gzipped. convertOlogToCsv reads the log,
 * hands it to a CsvLogWriter and puts the result in place. The writer's constructor settles each
 * channel's kind, header text and separator once; buildRow then walks the same columns for each
 * record. Both write overloads share one loop and differ in where the bytes go. Fields are not
 * quoted, so the order of names in the column functions and the commas the row functions add have
 * to match.
 */
#include "CsvExport.h"

#include "BinaryFields.h"
#include "GzipFile.h"
#include "LogFiles.h"
#include "SafeFiles.h"
#include "Tools.h"

#include <QDate>
#include <QFile>
#include <QIODevice>
#include <QSaveFile>
#include <QTime>

#include <charconv>
#include <cmath>
#include <optional>

namespace {

// Byte offsets in the PDM image. Input names are packed 32 bytes apart; output names open records
// 92 bytes apart, so the name at index 2 starts at 4096 + 2 * 92 = 4280.
constexpr int PdmInputNamesAt = 2672;
constexpr int PdmInputNameSize = 32;
constexpr int PdmOutputRecordsAt = 4096;
constexpr int PdmOutputRecordSize = 92;
constexpr int PdmOutputNameSize = 32;

constexpr uint8_t TimeModuleId = 200;
constexpr uint8_t GpsModuleId = 202;
constexpr uint8_t PdmModuleId = 203;
constexpr int LastSlotId = 31;
constexpr int LastSensorNamedId = 179;


// Number formatting without the C library's locale (the process locale may
// use "," as the decimal point) and without allocation.
void appendInt(std::string &line, long long value)
{
    // A 64-bit value needs at most 20 characters, sign included, so the conversion cannot run out
    // of room. to_chars writes no terminating zero; the length comes from result.ptr.
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    line.append(buffer, result.ptr);
}

void appendUnsigned(std::string &line, unsigned long long value)
{
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    line.append(buffer, result.ptr);
}

template<typename Real>
void appendFixed(std::string &line, Real value, int decimals)
{
    // to_chars may give a NaN a sign or a suffix depending on the library, so one spelling is
    // written by hand.
    if (std::isnan(value)) {
        line += "nan";
        return;
    }
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    line.append(buffer, result.ptr);
}

// Up to six significant digits without trailing zeros: 12.5, 100, 0.07.
void appendSignificant(std::string &line, double value)
{
    // The sensors' values are 16-bit hundredths, five digits at most, so six significant digits
    // lose nothing and the general format does not switch to an exponent: -12345 / 100.0 gives
    // -123.45.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 6);
    line.append(buffer, result.ptr);
}

// Takes 0 to 99 only: a larger tens part would run past the character '9'. appendGpsTime checks
// its values before calling.
void appendTwoDigits(std::string &line, int value)
{
    line += char('0' + value / 10);
    line += char('0' + value % 10);
}

// "HH:mm:ss.z": the milliseconds as a fraction of the second without
// trailing zeros ("0" for none); nothing for a time that does not exist.
void appendGpsTime(std::string &line, int hour, int minute, int second, int microsecond)
{
    // 250000 gives 250, written as ".25"; 7000 gives 7, written as ".007", since leading zeros
    // carry the place value and only trailing ones go. The loop stops at one digit, so 0 is
    // written as ".0".
    const int msec = microsecond / 1000;
    if (!QTime::isValid(hour, minute, second, msec))
        return;
    appendTwoDigits(line, hour);
    line += ':';
    appendTwoDigits(line, minute);
    line += ':';
    appendTwoDigits(line, second);
    line += '.';
    char digits[3] = {char('0' + msec / 100), char('0' + msec / 10 % 10), char('0' + msec % 10)};
    int length = 3;
    while (length > 1 && digits[length - 1] == '0')
        --length;
    line.append(digits, size_t(length));
}

QString csvName(const QString &name)
{
    // A comma inside a name would split its column in two, as nothing is quoted. The replacement
    // comes after the transliteration, so it also catches a comma that step might produce.
    QString latin = Tools::translit(name);
    latin.replace(QLatin1Char(','), QLatin1Char(' '));
    return latin;
}

std::string sensorHeader(uint8_t id, const CsvExportSettings &settings)
{
    return olog::csvSensorColumn(id, settings).toUtf8().toStdString();
}

// The outputs' columns, each for every output in turn ("%1" the number,
// "%2" the name).
QStringList pdmOutputPatterns()
{
    // The order here is the order in which appendPdm writes its output groups: states, currents,
    // overcurrent flags, fault flags, duties. Moving one means moving the other, or values land
    // under the wrong names.
    return {QStringLiteral("PDM_Output State #%1 (%2)"), QStringLiteral("PDM_Output Current #%1 (%2)"),
            QStringLiteral("PDM_Output Overcurrent Flag #%1 (%2)"), QStringLiteral("PDM_Output Fault Flag #%1 (%2)"),
            QStringLiteral("PDM_Output PWM Duty #%1 (%2)")};
}

std::string joinedHeader(const QStringList &columns)
{
    return columns.join(QLatin1Char(',')).toUtf8().toStdString();
}

// Lowest bit first, each followed by its own comma: bits 5 with count 4 give "1,0,1,0,". The
// caller adds no comma after it.
void appendBits(std::string &line, uint32_t bits, int count)
{
    for (int i = 0; i < count; ++i) {
        line += (bits >> i) & 1u ? '1' : '0';
        line += ',';
    }
}

} // namespace

// A name is taken only when all its bytes lie inside the image, otherwise it is cleared, so an
// empty or short image leaves no names from an earlier one. For outputs only the name has to fit,
// not the whole record: the first needs 4096 + 32 = 4128 bytes.
void CsvExportSettings::setPdmNamesFromImage(const QByteArray &pdmImage)
{
    const qsizetype size = pdmImage.size();
    for (int i = 0; i < PdmInputCount; ++i) {
        const int at = PdmInputNamesAt + PdmInputNameSize * i;
        pdmInputNames[size_t(i)] = at + PdmInputNameSize <= size
                                       ? bin::readCharField(pdmImage.constData() + at, PdmInputNameSize)
                                       : QString();
    }
    for (int i = 0; i < PdmOutputCount; ++i) {
        const int at = PdmOutputRecordsAt + PdmOutputRecordSize * i;
        pdmOutputNames[size_t(i)] = at + PdmOutputNameSize <= size
                                        ? bin::readCharField(pdmImage.constData() + at, PdmOutputNameSize)
                                        : QString();
    }
}

CsvLogWriter::CsvLogWriter(const OlogData &log, const CsvExportSettings &settings)
    : m_log(log), m_pwm(settings.pdmOutputPwm)
{
    const int n = int(m_log.channelIds.size());
    const bool lastIsTime = n > 0 && m_log.channelIds.at(n - 1) == TimeModuleId;
    bool anyChannelHoldsTheRecords = false;

    m_header = "Time,";
    m_columns.reserve(size_t(n));
    for (int i = 0; i < n; ++i) {
        const uint8_t id = m_log.channelIds.at(i);
        Column column;
        // A bare pointer kept for buildRow: the bytes behind it have to stay in place until the
        // last row is built.
        column.data = m_log.channelData(i);
        // One channel's records lie one after another, so a width of 4 would put record 10 at byte
        // 40 of the channel.
        column.width = olog::recordWidth(id);
        const bool mismatched = m_log.isMismatched(id);
        // A mismatched channel gets no name, no value and no separator, so it vanishes from header
        // and rows alike.
        if (mismatched) {
            column.kind = Kind::Skipped;
        } else if (id < olog::FirstModuleId && !olog::csvHasSensorColumn(id, settings)) {
            // No sensor object: an empty name and an empty value keep the
            // line's fields in step, also when the channel comes last.
            column.kind = Kind::Nothing;
        } else if (id < olog::FirstModuleId) {
            column.kind = Kind::Sensor;
            column.isFloat = settings.sensors[id].isFloat;
            m_header += sensorHeader(id, settings);
        } else if (id == TimeModuleId) {
            // The Time column is computed from the record number and the log rate, so the stored
            // time channel adds nothing to the line.
            column.kind = Kind::Nothing;
        } else if (id == GpsModuleId) {
            column.kind = Kind::Gps;
            m_header += joinedHeader(olog::csvGpsColumns());
        } else if (id == PdmModuleId) {
            // With the usual separator after it, a PDM followed by another channel leaves one
            // empty field between them. appendPdm ends with a comma too, so the rows have the same
            // gap.
            column.kind = Kind::Pdm;
            // The module's columns always end with a separator of their own.
            m_header += joinedHeader(olog::csvPdmColumns(settings)) + ',';
        } else {
            column.kind = Kind::Zero;
        }
        anyChannelHoldsTheRecords = anyChannelHoldsTheRecords || !mismatched;

        const bool last = i == n - 1;
        const bool beforeTrailingTime = n >= 3 && i == n - 2 && lastIsTime;
        // For a sensor, GPS and a closing time channel (n = 3), the sensor gets a separator and
        // the other two get none. With only a sensor and time (n = 2) the sensor keeps its
        // separator, and the trim at the end of the line removes it.
        column.separator = !(last || id == TimeModuleId || mismatched || beforeTrailingTime);
        if (column.separator)
            m_header += ',';
        m_columns.push_back(column);
    }
    // Removes a single comma, as buildRow does for its lines. Without channels this turns "Time,"
    // into "Time".
    if (!m_header.empty() && m_header.back() == ',')
        m_header.pop_back();
    m_header += '\n';

    // When no channel is usable there is nothing to put beside the time, so only the header is
    // written.
    m_rowCount = anyChannelHoldsTheRecords ? m_log.recordCount : 0;
    // A rate of 25 gives 40 ms, putting record 3 at 120. A rate of 0 must not be divided by; the
    // time is then 0 in every row.
    m_timeStep = m_log.logRate ? 1000u / m_log.logRate : 0;
}

// Refills the caller's string instead of making a new one, so its memory is reused from row to
// row.
void CsvLogWriter::buildRow(quint32 record, std::string &line)
{
    line.clear();
    // Widened to 64 bits before multiplying, so the time of a late record does not wrap.
    appendUnsigned(line, quint64(record) * m_timeStep);
    line += ',';
    for (const Column &column : m_columns) {
        // Only channels that hold every record are read at all.
        const auto sample = [&column, record] { return column.data + qint64(record) * column.width; };
        switch (column.kind) {
        case Kind::Sensor: {
            // The stored number is the same either way; the setting decides whether it means
            // hundredths. 1250 is written as 12.5 with isFloat and as 1250 without.
            const int16_t value = bin::get<int16_t>(sample(), 0);
            if (column.isFloat)
                appendSignificant(line, value / 100.0);
            else
                appendInt(line, value);
            break;
        }
        case Kind::Gps:
            appendGps(line, sample());
            break;
        case Kind::Pdm:
            appendPdm(line, sample());
            break;
        case Kind::Zero:
            line += "0,";
            break;
        case Kind::Nothing:
        case Kind::Skipped:
            break;
        }
        if (column.separator)
            line += ',';
    }
    if (!line.empty() && line.back() == ',')
        line.pop_back();
    line += '\n';
}

// Writes eight fields in the order of csvGpsColumns. A time or date that does not exist leaves its
// field empty but keeps its comma, so the later fields do not shift.
void CsvLogWriter::appendGps(std::string &line, const char *bytes)
{
    const OlogGpsRecord gps = OlogGpsRecord::fromBytes(bytes);
    appendFixed(line, gps.latitude(), 6);
    line += ',';
    appendFixed(line, gps.longitude(), 6);
    line += ',';
    appendFixed(line, gps.speedKnots(), 2);
    line += ',';
    appendFixed(line, gps.courseDegrees(), 2);
    line += ',';
    appendGpsTime(line, gps.hour, gps.minute, gps.second, gps.microsecond);
    line += ',';
    if (QDate::isValid(gps.year, gps.month, gps.day)) {
        // The date's text is made anew only when the day differs from the last one written. This
        // changes the writer, so rows of one writer must not be built on several threads at once.
        if (gps.year != m_cachedYear || gps.month != m_cachedMonth || gps.day != m_cachedDay) {
            m_cachedDate = QDate(gps.year, gps.month, gps.day).toString(u"dd.MM.yy").toStdString();
            m_cachedYear = gps.year;
            m_cachedMonth = gps.month;
            m_cachedDay = gps.day;
        }
        line += m_cachedDate;
    }
    line += ',';
    // The fraction is cut, not rounded, and the decimals are fixed text: 1237 becomes "123.00".
    appendInt(line, gps.altitude / 10); // whole metres
    line += ".00,";
    appendInt(line, gps.satellites);
}

// Currents are stored in hundredths and the voltage in thousandths: 1250 becomes 12.5 and 13800
// becomes 13.8. Each field, the last included, is followed by a comma, which the header allows
// for.
void CsvLogWriter::appendPdm(std::string &line, const char *bytes) const
{
    const OlogPdmRecord pdm = OlogPdmRecord::fromBytes(bytes);
    appendInt(line, pdm.boardTemperature);
    line += ',';
    appendFixed(line, pdm.totalCurrent / 100.0, 1);
    line += ',';
    appendFixed(line, pdm.batteryVoltage / 1000.0, 1);
    line += ',';
    // The rows count inputs and outputs by the record's constants, the header by those of
    // CsvExportSettings; the two have to agree for the columns to line up.
    appendBits(line, pdm.inputStates, OlogPdmRecord::InputCount);
    appendBits(line, pdm.outputStates, OlogPdmRecord::OutputCount);
    for (const uint16_t current : pdm.outputCurrents) {
        appendFixed(line, current / 100.0, 1);
        line += ',';
    }
    appendBits(line, pdm.outputOvercurrent, OlogPdmRecord::OutputCount);
    appendBits(line, pdm.outputFault, OlogPdmRecord::OutputCount);
    for (int i = 0; i < OlogPdmRecord::OutputCount; ++i) {
        // An output not set up for PWM shows 0 whatever duty the record holds.
        appendInt(line, m_pwm[size_t(i)] ? pdm.outputPwmDuty[size_t(i)] : 0);
        line += ',';
    }
}

// The optional copy receives the same bytes, each piece only after the device has taken it whole.
// The copy's own result does not stop the CSV.
bool CsvLogWriter::write(QIODevice &out, const std::function<void(uint)> &progress, olog::ParallelGzip *copy)
{
    return writeLines(progress, [&out, copy](const char *data, qsizetype size) {
        if (out.write(data, qint64(size)) != qint64(size))
            return false;
        if (copy)
            copy->add(data, size);
        return true;
    });
}

// Only adds data: the caller still has to call finish() on the compressor once this returns true.
bool CsvLogWriter::write(olog::ParallelGzip &packed, const std::function<void(uint)> &progress)
{
    return writeLines(progress, [&packed](const char *data, qsizetype size) { return packed.add(data, size); });
}

bool CsvLogWriter::writeLines(const std::function<void(uint)> &progress,
                              const std::function<bool(const char *, qsizetype)> &put)
{
    if (!put(m_header.data(), qsizetype(m_header.size())))
        return false;
    std::string line;
    line.reserve(4096);
    // Starting at 1 keeps the first percent from being reported, as 0 is: with 200 records the
    // first call is 2, at record 4.
    uint lastReported = 1;
    for (quint32 record = 0; record < m_rowCount; ++record) {
        // The product is formed in 64 bits, since a 32-bit one would overflow past some 42.9
        // million records. The record stays below the count, so 99 is the most reported here;
        // success is shown by the caller.
        const uint percent = uint(quint64(record) * 100 / m_rowCount);
        if (percent != 0 && percent != lastReported) {
            if (progress)
                progress(percent);
            lastReported = percent;
        }
        buildRow(record, line);
        // The first refused line ends the run, leaving partial output that the caller has to
        // discard.
        if (!put(line.data(), qsizetype(line.size())))
            return false;
    }
    return true;
}

namespace olog {

bool csvHasSensorColumn(uint8_t id, const CsvExportSettings &settings)
{
    // Sensor slots 0-31 and the custom and lap-timer ids 100-179 can have a
    // sensor object; other ids below 200 never do.
    const bool sensorId = id <= LastSlotId || (id >= olog::FirstCustomNamedId && id <= LastSensorNamedId);
    return sensorId && settings.sensors[id].exists;
}

// Expects an id that csvHasSensorColumn accepts. A custom sensor without a name is numbered from
// the first custom id, so 103 becomes "Custom 3".
QString csvSensorColumn(uint8_t id, const CsvExportSettings &settings)
{
    const CsvSensorEntry &sensor = settings.sensors[id];
    if (id <= LastSlotId)
        return sensor.name;
    if (sensor.name.isEmpty())
        return QStringLiteral("Custom ") + QString::number(id - olog::FirstCustomNamedId);
    return csvName(sensor.name);
}

QStringList csvGpsColumns()
{
    return {QStringLiteral("GpsLat"), QStringLiteral("GpsLon"), QStringLiteral("GpsSpeed(Knots)"),
            QStringLiteral("GpsCourse"), QStringLiteral("GpsTime"), QStringLiteral("GpsDate"),
            QStringLiteral("GpsAltitude"), QStringLiteral("GpsSatellites")};
}

// Three board values, then the inputs, then one run over all outputs per pattern, the sequence
// appendPdm follows. Numbers start at 1 and are padded to two digits, so index 0 is "01".
QStringList csvPdmColumns(const CsvExportSettings &settings)
{
    QStringList columns = {QStringLiteral("PDM_BoardTemp"), QStringLiteral("PDM_TotalCurrent"),
                           QStringLiteral("PDM_Battery_Voltage")};
    auto number = [](int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); };
    for (int i = 0; i < CsvExportSettings::PdmInputCount; ++i) {
        // Both values go into one arg() call, which fills the places in a single pass; chained
        // calls would also replace a "%1" standing inside a user's name.
        columns.append(QStringLiteral("PDM_Input State #%1 (%2)")
                           .arg(number(i + 1), csvName(settings.pdmInputNames[size_t(i)])));
    }
    for (const QString &pattern : pdmOutputPatterns()) {
        for (int i = 0; i < CsvExportSettings::PdmOutputCount; ++i)
            columns.append(pattern.arg(number(i + 1), csvName(settings.pdmOutputNames[size_t(i)])));
    }
    return columns;
}

// Returns 1 once the finished file is in place, and 0 after showing the reason for a failure. The
// target is compared with the log before anything is opened for writing.
int convertOlogToCsv(const QString &inputPath, const QString &outputPath, bool compress,
                     const CsvExportSettings &settings, const LogExportReport &report,
                     qsizetype maxLogDataSize)
{
    ExportDisplay display(report);
    // The compressed export writes `outputPath` with ".gzip" added, and
    // nothing at `outputPath` itself.
    const QString finishedPath = compress ? outputPath + QStringLiteral(".gzip") : outputPath;
    // Writing over the log would leave its export in place of the log.
    if (isTheLogItself(inputPath, finishedPath)) {
        display.fail(textTargetIsTheLog());
        return 0;
    }

    QByteArray logData;
    OlogData log;
    QString error;
    if (!readOlogFile(inputPath, logData, log, &error, maxLogDataSize)) {
        display.fail(error);
        report.emitHideBusy();
        return 0;
    }

    // Each export replaces the one file it writes, and only once that file is
    // whole: a failure leaves the user's files as they were. The compressed
    // export writes its CSV straight into the compressor (on other cores), so
    // a file the user keeps at the plain CSV's name is never touched.
    QSaveFile out(finishedPath);
    if (!out.open(QIODevice::WriteOnly)) {
        display.fail(textNoRightsToCreate());
        return 0;
    }
    CsvLogWriter writer(log, settings);
    const auto progress = [&display](uint p) { display.progress(p); };
    bool written = false;
    if (compress) {
        ParallelGzip packed(out);
        // finish() runs only after every line was accepted, and its result counts as part of the
        // writing. The compressor's scope closes before the file is committed.
        written = writer.write(packed, progress) && packed.finish();
    } else {
        written = writer.write(out, progress);
    }
    // Makes QSaveFile drop its temporary file, so a file already at the target name keeps its
    // contents.
    if (!written)
        out.cancelWriting();
    // The file may still fail to take its name (a name too long for the
    // file system, a folder in the way): the progress shown ends all the
    // same.
    if (!written || !safeFiles::commit(out)) {
        display.fail(textNoRightsToCreate());
        return 0;
    }

    display.succeed(exportFinishedText(finishedPath));
    return 1;
}

} // namespace olog
