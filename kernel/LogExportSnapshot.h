#pragma once

// What the log exports and the lap search take from the settings model and
// the dash settings image. Built on the GUI thread when a job starts, so
// that the job never reads objects the user interface may change meanwhile.

#include "CsvExport.h"
#include "LapFinder.h"
#include "LdExport.h"

#include <QByteArray>

#include <cstdint>
#include <functional>

class TheSensorConfig;

namespace logSnapshot {

// The kernel's sensor lookup by channel id (null for ids without a sensor).
using SensorLookup = std::function<TheSensorConfig *(uint8_t id)>;

CsvExportSettings csvSettings(const SensorLookup &sensor, const QByteArray &pdmImage);

// `dashImage` is the whole dash settings image as last stored.
LdExportSettings ldSettings(const SensorLookup &sensor, uint32_t serialNumber, const char *dashImage);

// The start point of the dash settings image's common record.
StartPoint dashStartPoint(const char *dashImage);

// The dash clock's offset from UTC in the image's common record, seconds,
// read near the computer's present offset.
int32_t dashUtcOffset(const char *dashImage);

} // namespace logSnapshot
