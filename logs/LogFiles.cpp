#include "LogFiles.h"

#include "SafeFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace olog {

namespace {

constexpr QLatin1String GzipSuffix(".gzip");

QString extensionOf(ExportKind kind)
{
    switch (kind) {
    case ExportKind::Csv:
    case ExportKind::CsvGzip: return QStringLiteral(".csv");
    case ExportKind::Copy: return QStringLiteral(".olog");
    case ExportKind::Ld: return QStringLiteral(".ld");
    case ExportKind::None: break;
    }
    return {};
}

} // namespace

ExportKind exportKind(int format)
{
    switch (format) {
    case 0: return ExportKind::Csv;
    case 1: return ExportKind::CsvGzip;
    case 2: return ExportKind::Copy;
    case 3: return ExportKind::Ld;
    default: return ExportKind::None;
    }
}

QString exportOutputPath(const QString &chosenPath, ExportKind kind)
{
    const QString extension = extensionOf(kind);
    const qsizetype nameLength = chosenPath.size() - (chosenPath.lastIndexOf(QLatin1Char('/')) + 1);
    // A folder (named with or without its "/") gets no extension that would
    // make it a file inside or beside it: it names no file, and is refused.
    if (extension.isEmpty() || nameLength == 0 || safeFiles::isFolder(chosenPath))
        return chosenPath;
    QString path = chosenPath;
    if (kind == ExportKind::CsvGzip && nameLength > GzipSuffix.size() && path.endsWith(GzipSuffix, Qt::CaseInsensitive))
        path.chop(GzipSuffix.size());
    if (!path.endsWith(extension, Qt::CaseInsensitive))
        path += extension;
    return path;
}

bool isTheLogItself(const QString &inputPath, const QString &outputPath)
{
    const QFileInfo log(inputPath);
    const QFileInfo output(outputPath);
    return log.exists() && output.exists() && log.canonicalFilePath() == output.canonicalFilePath();
}

QString textInvalidFileName()
{
    return QStringLiteral("Упс, чтото пошло не так. Не допустимое имя файла ");
}

QString textNoStorageAccess()
{
    return QStringLiteral("Упс, кажется у приложения недостаточно привелегий. Разрешите доступ к памяти в "
                          "настройках ОС, для того чтобы успешно сохранить");
}

QString importLogFile(const QString &inputPath, const QString &logsFolder, bool *copied)
{
    if (copied)
        *copied = false;
    const QString source = safeFiles::localPath(inputPath);
    const QString name = QFileInfo(source).fileName();
    const QString target = QDir(logsFolder).absolutePath() + QLatin1Char('/') + name;
    if (QFileInfo::exists(target))
        return name + QLatin1Char('\n');
    // A FIFO or device is not copied: its reading might never end.
    const bool ok = safeFiles::isRegularFile(source) && QFile::copy(source, target);
    if (copied)
        *copied = ok;
    return {};
}

bool copyLogFile(const QString &inputPath, const QString &outputPath, const LogExportReport &report)
{
    if (isTheLogItself(inputPath, outputPath)) {
        report.emitHideBusy();
        report.emitInfo(textTargetIsTheLog());
        return false;
    }
    if (!QFileInfo(inputPath).isFile()) {
        report.emitHideBusy();
        report.emitInfo(textNoRightsToCreate());
        return false;
    }
    // The copy goes through a temporary file beside the target and takes
    // the name, replacing an existing file, only once complete: a failure
    // leaves the target as it was.
    if (!safeFiles::copyWhole(inputPath, outputPath)) {
        report.emitHideBusy();
        report.emitInfo(textNoRightsToCreate());
        return false;
    }
    report.emitInfo(exportFinishedText(outputPath));
    return true;
}

MobileExport planMobileExport(const QString &inputPath, int format, const QString &exportFolder)
{
    MobileExport plan;
    QString name = inputPath.split(QLatin1Char('/')).last();
    if (!name.contains(QStringLiteral(".olog"))) {
        plan.error = textInvalidFileName() + name;
        return plan;
    }
    name.chop(5);
    // Without an export folder of the platform (the desktop) there is no
    // place to write to; the root folder is never taken for one.
    const QFileInfo folderInfo(exportFolder);
    if (exportFolder.isEmpty() || !folderInfo.isDir() || !folderInfo.isWritable()) {
        plan.error = textNoStorageAccess();
        return plan;
    }
    QString folder = exportFolder;
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    plan.kind = exportKind(format);
    switch (plan.kind) {
    case ExportKind::Csv:
    case ExportKind::CsvGzip: plan.target = folder + name + QStringLiteral(".csv"); break;
    case ExportKind::Copy: plan.target = folder + name + QStringLiteral(".olog"); break;
    case ExportKind::Ld: plan.target = folder + name + QStringLiteral(".ld"); break;
    case ExportKind::None: break;
    }
    return plan;
}

} // namespace olog
