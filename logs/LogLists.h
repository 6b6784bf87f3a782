#pragma once

// The two lists of the log dialog: the logs the dash holds (from its log
// list message) and the ".olog" files in the program's data folder. Both are
// built afresh on every read.

#include <QByteArray>
#include <QDir>
#include <QVariantList>

#include <cstdint>

namespace olog {

// One record of the dash's log list message, 9 bytes, little-endian:
//   0 uint8 percent | 1 uint32 start time | 5 uint32 end time
// (seconds since 1970, counted by the dash's clock).
constexpr int LogListRecordSize = 9;
// Times at or before this moment (2017-06-30 19:43:27) come from a dash
// whose clock was never set; they are shown as empty texts.
constexpr uint32_t EarliestValidLogTime = 1498851807;

// One map per whole record, in the dash's order: "percent" (int),
// "startDate", "endDate" ("dd MMM", English month) and "startTime",
// "endTime" ("hh:mm"), shown as the dash counted them (offset 0, not the
// computer's zone). A trailing partial record is ignored.
QVariantList deviceLogList(const QByteArray &message);

// One map per ".olog" file (the extension in any case; files only, no
// symbolic links, writable, hidden ones included) of `folder`, newest
// modification first: "name", "path" (as the listing gives it), "apath"
// (absolute), "size" (64-bit) and "date" (creation time, local,
// "dd MMM hh:mm"; empty when the file system keeps none).
QVariantList localLogList(QDir folder);

} // namespace olog
