// Log conversion, laps, the reference lap and the start line.

#include "oKiro.h"

#include "CommonSettings.h"
#include "CompressedContainer.h"
#include "CsvExport.h"
#include "GpsLapTimer.h"
#include "LapFinder.h"
#include "LdExport.h"
#include "LogExportRelay.h"
#include "LogExportSnapshot.h"
#include "LogFiles.h"
#include "LogLists.h"
#include "OkiroEnums.h"
#include "OkiroSettings.h"
#include "OlogReader.h"
#include "RefLapAndStartLine.h"
#include "SafeFiles.h"
#include "SessionsModel.h"
#include "SettingsFiles.h"

#include <QFileInfo>
#include <QSignalBlocker>
#include <QStandardPaths>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

namespace {

const QString RefLapKey = QStringLiteral("refLapData");
const QString StartPointNameKey = QStringLiteral("startPointName");
const QString TextStartLineApplied = QStringLiteral("Настройки стартовой линии применены");
const QString TextRefLapLoaded = QStringLiteral("Настройки лучшего круга загружены");

// Reports of a conversion run on the calling (GUI) thread.
LogExportReport directReport(oKiro *kernel)
{
    LogExportReport report;
    report.hideBusy = [kernel] { Q_EMIT kernel->hideBusy(); };
    report.progressMoving = [kernel](uint progress) { kernel->reportProgress(oKiroEnums::LogExportWork, progress); };
    report.showInfoMessage = [kernel](const QString &text) { Q_EMIT kernel->showInfoMessage(text); };
    return report;
}

logSnapshot::SensorLookup sensorLookup(oKiro *kernel)
{
    return [kernel](uint8_t id) { return kernel->getSensor(id); };
}

// The folder the phone export writes into; the desktop has none.
QString mobileExportFolder()
{
#if defined(Q_OS_ANDROID) || defined(Q_OS_IOS)
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
#else
    return {};
#endif
}

// Sets the dash settings' start point with one change notice, raises the
// common settings' change flag, and leaves the store's name as given.
void takeStartPoint(OkiroSettings *settings, float lat, float lon, float course)
{
    GpsAccelerationMeasureSettings *gps = settings->commonSettings()->gpsAccelerationMeasureSettings();
    {
        const QSignalBlocker blocker(gps);
        gps->setStartPointLat(lat);
        gps->setStartPointLon(lon);
        gps->setStartPointCourse(course);
    }
    Q_EMIT gps->dataChanged();
    if (!settings->commonSettingsHasChanges())
        settings->setCommonSettingsHasChanges(true);
}

} // namespace

void oKiro::initLogTools()
{
    // The log tools keep no state of their own beyond the kernel's members.
}

QString oKiro::importOlog(QString inputPath)
{
    const QString source = safeFiles::localPath(inputPath);
    if (safeFiles::isSpecialFile(source)) {
        Q_EMIT showInfoMessage(settingsFiles::messages::BadFile);
        return {};
    }
    bool copied = false;
    const QString result = olog::importLogFile(inputPath, m_logsDir.absolutePath(), &copied);
    if (!result.isEmpty())
        return result;
    if (copied)
        m_sessions->addLog(m_logsDir.absoluteFilePath(QFileInfo(source).fileName()));
    Q_EMIT localLogsFileListUpdateSignal();
    // A file that did not arrive is said so, or the user would look for it
    // in the list: one that cannot be read (gone since it was picked, not a
    // file) or one that could not be written (a full disk).
    if (!copied) {
        const QFileInfo picked(source);
        Q_EMIT showInfoMessage(picked.isFile() && picked.isReadable() ? settingsFiles::messages::WriteFailed
                                                                      : settingsFiles::messages::ReadFailed);
    }
    return result;
}

void oKiro::exportOlog(QString inputPath, QString outputPath)
{
    olog::copyLogFile(inputPath, outputPath, directReport(this));
}

int oKiro::convertOlogToCSV(QString inputPath, QString outputPath, bool isNeedToCompress)
{
    const CsvExportSettings settings = logSnapshot::csvSettings(sensorLookup(this), pdmImageBytes());
    return olog::convertOlogToCsv(inputPath, outputPath, isNeedToCompress, settings, directReport(this));
}

int oKiro::convertOlogToLD(QString inputPath, QString outputPath)
{
    const LdExportSettings settings = logSnapshot::ldSettings(sensorLookup(this), oKiroSerialNum(), dashImage());
    return ld::convertOlogToLd(inputPath, outputPath, settings, directReport(this));
}

QString oKiro::logExportPath(QString outputPath, int format)
{
    const olog::ExportKind kind = olog::exportKind(format);
    const QString output = olog::exportOutputPath(safeFiles::localPath(outputPath), kind);
    return kind == olog::ExportKind::CsvGzip && !safeFiles::isFolder(output) ? output + QStringLiteral(".gzip")
                                                                             : output;
}

void oKiro::exportLog_x64(QString inputPath, QString outputPath, int format)
{
    const olog::ExportKind kind = olog::exportKind(format);
    // A name typed without its type's extension still gives a file of that
    // type: the file dialogs add none on every system.
    const QString output = olog::exportOutputPath(safeFiles::localPath(outputPath), kind);
    // A folder or a hidden name writes nothing, as any failed export.
    const QString refusal = safeFiles::saveRefusal(output);
    if (!refusal.isEmpty()) {
        Q_EMIT hideBusy();
        Q_EMIT showInfoMessage(refusal);
        return;
    }
    // The jobs get copies of everything they read; nothing waits for them.
    switch (kind) {
    case olog::ExportKind::Csv:
    case olog::ExportKind::CsvGzip: {
        const bool compress = kind == olog::ExportKind::CsvGzip;
        const CsvExportSettings settings = logSnapshot::csvSettings(sensorLookup(this), pdmImageBytes());
        const LogExportReport report = LogExportRelay::queuedReport(this);
        (void)QtConcurrent::run(QThreadPool::globalInstance(), [inputPath, output, compress, settings, report] {
            olog::convertOlogToCsv(inputPath, output, compress, settings, report);
        });
        break;
    }
    case olog::ExportKind::Copy:
        exportOlog(inputPath, output);
        break;
    case olog::ExportKind::Ld: {
        const LdExportSettings settings = logSnapshot::ldSettings(sensorLookup(this), oKiroSerialNum(), dashImage());
        const LogExportReport report = LogExportRelay::queuedReport(this);
        (void)QtConcurrent::run(QThreadPool::globalInstance(), [inputPath, output, settings, report] {
            ld::convertOlogToLd(inputPath, output, settings, report);
        });
        break;
    }
    case olog::ExportKind::None:
        break;
    }
}

void oKiro::exportLog_mobile(QString inputPath, int format)
{
    const olog::MobileExport plan = olog::planMobileExport(inputPath, format, mobileExportFolder());
    if (!plan.error.isEmpty()) {
        Q_EMIT showInfoMessage(plan.error);
        return;
    }
    // The target is a plain path, so the desktop entry point serves it.
    exportLog_x64(inputPath, plan.target, format);
}

void oKiro::exportLog_iCloud(QString inputPath, int format)
{
    Q_UNUSED(inputPath)
    Q_UNUSED(format)
}

void oKiro::finishLogExport(QString outputPath)
{
    Q_EMIT showInfoMessage(olog::exportFinishedText(outputPath));
}

QVariantMap oKiro::findLapsInLog(QString inputPath)
{
    QByteArray logData;
    OlogData log;
    QString error;
    if (!olog::readOlogFile(inputPath, logData, log, &error)) {
        Q_EMIT hideBusy();
        Q_EMIT showInfoMessage(error);
        return LapFinder::fileErrorResult();
    }
    ++m_lapSearchCount;
    m_foundLaps.reset();
    LapFinder finder(*m_gps, [this](int percent) { reportProgress(oKiroEnums::LapSearchWork, uint(percent)); });
    auto found = std::make_shared<FoundLaps>();
    const QVariantMap result = finder.find(log, logSnapshot::dashStartPoint(dashImage()), &found->tracks);
    // A lap's analysis opens from the laps page at once: what the search
    // read stays while the page is open, rather than being read again.
    if (result.contains(QStringLiteral("lapsList"))) {
        found->log = log;
        m_foundLaps = std::move(found);
    }
    return result;
}

void oKiro::forgetLapSearch(int searchNumber)
{
    if (searchNumber == m_lapSearchCount)
        m_foundLaps.reset();
}

int oKiro::lapSearchCount() const
{
    return m_lapSearchCount;
}

double oKiro::getGpsDistance(double lat1, double lon1, double lat2, double lon2)
{
    return LapFinder::gpsDistance(lat1, lon1, lat2, lon2);
}

QVariantMap oKiro::getRefLapInfo()
{
    const StartPoint dash = logSnapshot::dashStartPoint(dashImage());
    return reflap::summary(m_store.value(RefLapKey).toByteArray(), dash.lat, dash.lon, dash.course,
                           m_gps->utcOffset());
}

void oKiro::setStartLineLogFileData(QString name, float lat, float lon, float course, bool isApply)
{
    m_startLineRecord = startline::build(name, lat, lon, course);
    if (!isApply)
        return;
    m_store.setValue(StartPointNameKey, name);
    m_store.sync();
    takeStartPoint(m_okiroSettings, lat, lon, course);
    Q_EMIT showInfoMessage(TextStartLineApplied);
    applyNewOkiroSettings(false);
}

void oKiro::setRefLapLogFileData()
{
    const QByteArray packed = m_gps->bestLapRecord();
    const QByteArray record = packed.isEmpty()
            ? QByteArray()
            : container::unpack(packed, reflap::MaxRecordSize).value_or(QByteArray());
    // A search without a finished lap leaves no lap to take: the stored
    // reference lap (and the dash's) must not be replaced by nothing.
    if (!reflap::holdsLap(record))
        return;
    m_store.setValue(RefLapKey, record);
    m_store.sync();
    Q_EMIT refLapDataRecieved();
    Q_EMIT showInfoMessage(TextRefLapLoaded);
    if (isDashOnline())
        sendToOkiroQueue(oKiroEnums::FlashData, oKiroEnums::RefLapData, 0);
}

void oKiro::applyStartLineFromRefLap()
{
    const QVariantMap info = getRefLapInfo();
    if (!info.contains(QStringLiteral("startPointLat")))
        return;
    m_store.setValue(StartPointNameKey, QString());
    m_store.sync();
    takeStartPoint(m_okiroSettings, info.value(QStringLiteral("startPointLat")).toFloat(),
                   info.value(QStringLiteral("startPointLon")).toFloat(),
                   info.value(QStringLiteral("startPointCourse")).toFloat());
    applyNewOkiroSettings(false);
    Q_EMIT showInfoMessage(TextStartLineApplied);
}

QVariantList oKiro::logsFilesList() const
{
    return olog::deviceLogList(m_logsListData);
}

QVariantList oKiro::localLogsFilesList() const
{
    return olog::localLogList(m_logsDir);
}
