#pragma once

// The file side of the log dialog's entry points: importing a picked log
// into the data folder, the plain copy export, and the choice of format and
// target of an export. The conversions themselves are CsvExport and
// LdExport; the kernel starts them.

#include "LogExportReport.h"

#include <QString>

namespace olog {

// The dialog's format list: 0 CSV, 1 CSV + gzip, 2 the log copied
// unchanged, 3 LD (desktop only).
enum class ExportKind { None, Csv, CsvGzip, Copy, Ld };
ExportKind exportKind(int format);

// The path an export of `kind` writes for the file the user chose: the
// kind's extension (".csv", ".olog", ".ld") is added unless the name already
// ends with it, in any case, so that a name typed without one still gives a
// file of its type, and "run.2024" gives "run.2024.csv". For the gzip export
// it is the CSV's path, to which the conversion adds ".gzip": a name typed
// with ".gzip" (or ".csv.gzip") gives the same file as one typed without.
// A folder is given back as it is.
QString exportOutputPath(const QString &chosenPath, ExportKind kind);

// Whether `outputPath` names the very file at `inputPath` (through a link, a
// "./" or any other spelling). Writing such an output would replace the log
// by its own export, so it is checked before anything is opened.
bool isTheLogItself(const QString &inputPath, const QString &outputPath);

// Copies the log at `inputPath` (a path or a "file://" URL) into
// `logsFolder` under its own name. Returns the empty string when it was
// copied, or the name followed by "\n" when a file of that name is already
// there (nothing is copied then). `copied` tells whether a copy was made.
QString importLogFile(const QString &inputPath, const QString &logsFolder, bool *copied = nullptr);

// Replaces `outputPath` by a copy of `inputPath` and reports the finished
// export, or, when the copy cannot be made, hideBusy and the reason (no
// partial file is left, and an output that names the log itself is refused
// before anything is opened). True when the copy was made.
bool copyLogFile(const QString &inputPath, const QString &outputPath, const LogExportReport &report);

// Where the phone export puts its file: next to nothing on the desktop,
// where the platform gives no export folder.
struct MobileExport
{
    QString error;  // shown instead of exporting when not empty
    QString target; // output path
    ExportKind kind = ExportKind::None;
};
MobileExport planMobileExport(const QString &inputPath, int format, const QString &exportFolder);

QString textInvalidFileName();  // followed by the name
QString textNoStorageAccess();

} // namespace olog
