#pragma once

// What the demo's fake dash holds, so that a newcomer can try every page:
// the program's own factory settings image (as a reset makes it) and three
// short logs of laps on a small circuit, with engine channels and GPS that
// cross the start line the logs carry. It answers the accelerometer
// calibration after a moment, and the start-line calibration a few seconds
// later with that start line, as if the car had just crossed it. The logs are generated at start and
// are the same bytes on every run in the same time zone.

#include <QByteArray>
#include <QList>

#include <cstdint>

class FakeDevice;

namespace demodash {

// One log as the dash keeps it: the ".olog" file and its entry in the log
// list (times in seconds since 1970 on the dash's clock, which shows the
// local time of its settings' offset from UTC).
struct Log
{
    QByteArray file;
    uint32_t startTime = 0;
    uint32_t endTime = 0;
    uint8_t percent = 0;
};

// The factory dash image for a computer `utcOffsetSeconds` ahead of UTC.
QByteArray defaultImage(int utcOffsetSeconds);

// The logs, on a dash clock `utcOffsetSeconds` ahead of UTC.
QList<Log> logs(int utcOffsetSeconds);

// The log list message: 9 bytes per log (percent, start, end).
QByteArray logList(const QList<Log> &logs);

// Gives `device` the factory image, the logs and their list, for this
// computer's present offset from UTC, and its calibration answers.
void fill(FakeDevice &device);

} // namespace demodash
