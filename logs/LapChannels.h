#pragma once

// The channels of a log that a lap's picture draws over the distance: every
// column the CSV export writes for the log, under the CSV's name (or the
// names the user reads, see list()), that changes along a lap (the time, the date and the GPS position and speed
// are drawn otherwise; a module output without PWM has no duty), with its
// unit, and each record's value as the CSV writes it.

#include "CsvExport.h"
#include "OlogReader.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

struct LapChannel
{
    enum class Kind {
        Sensor,
        GpsCourse,
        GpsAltitude,
        GpsSatellites,
        PdmTemperature,
        PdmTotalCurrent,
        PdmBattery,
        PdmInput,
        PdmOutputState,
        PdmOutputCurrent,
        PdmOutputOvercurrent,
        PdmOutputFault,
        PdmOutputPwm,
    };

    QString name; // the CSV column's, or the one the user reads
    QString unit; // empty for a count or a state
    Kind kind = Kind::Sensor;
    int channelIndex = 0; // in the log's directory
    int item = 0;         // the module's input or output, from 0
    bool isFloat = false; // a sensor's samples are hundredths
};

namespace lapchannels {

// The unit of a sensor channel's values, by channel id.
using SensorUnit = std::function<QString(uint8_t id)>;
// The name the program gives a sensor channel on its sensor pages, by
// channel id; empty for none.
using SensorName = std::function<QString(uint8_t id)>;

// With `nameOf`, the sensor channels are named as the user reads them: a
// custom channel by the name the log carries for it (what it was called
// when it was logged), the dash's own by `nameOf`; the others keep the
// CSV's name.
std::vector<LapChannel> list(const OlogData &log, const CsvExportSettings &names, const SensorUnit &unitOf,
                             const SensorName &nameOf = {});

// The channel's value at `record`; NaN outside the log's records.
double value(const OlogData &log, const LapChannel &channel, int64_t record);

} // namespace lapchannels
