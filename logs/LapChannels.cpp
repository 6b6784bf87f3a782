#include "LapChannels.h"

#include "BinaryFields.h"

#include <limits>

namespace lapchannels {

namespace {

constexpr uint8_t GpsModuleId = 202;
constexpr uint8_t PdmModuleId = 203;

// The GPS columns drawn as channels, by their place among the CSV's eight.
constexpr int GpsCourseColumn = 3;
constexpr int GpsAltitudeColumn = 6;
constexpr int GpsSatellitesColumn = 7;

// The module's columns: three values, the inputs, then five columns of
// each output in turn.
constexpr int PdmValueColumns = 3;

const QString UnitDegrees = QStringLiteral("°");
const QString UnitMetres = QStringLiteral("м");
const QString UnitTemperature = QStringLiteral("C");
const QString UnitAmperes = QStringLiteral("А");
const QString UnitVolts = QStringLiteral("В");
const QString UnitPercent = QStringLiteral("%");

void addPdm(std::vector<LapChannel> &list, int index, const CsvExportSettings &names)
{
    const QStringList columns = olog::csvPdmColumns(names);
    using Kind = LapChannel::Kind;
    const Kind values[PdmValueColumns] = {Kind::PdmTemperature, Kind::PdmTotalCurrent, Kind::PdmBattery};
    const QString units[PdmValueColumns] = {UnitTemperature, UnitAmperes, UnitVolts};
    int column = 0;
    for (int i = 0; i < PdmValueColumns; ++i, ++column)
        list.push_back({columns.value(column), units[i], values[i], index, 0, false});
    for (int i = 0; i < CsvExportSettings::PdmInputCount; ++i, ++column)
        list.push_back({columns.value(column), QString(), Kind::PdmInput, index, i, false});
    const Kind outputs[] = {Kind::PdmOutputState, Kind::PdmOutputCurrent, Kind::PdmOutputOvercurrent,
                            Kind::PdmOutputFault, Kind::PdmOutputPwm};
    for (const Kind kind : outputs) {
        for (int i = 0; i < CsvExportSettings::PdmOutputCount; ++i, ++column) {
            if (kind == Kind::PdmOutputPwm && !names.pdmOutputPwm[size_t(i)])
                continue;
            const QString unit = kind == Kind::PdmOutputCurrent ? UnitAmperes
                    : kind == Kind::PdmOutputPwm                ? UnitPercent
                                                                : QString();
            list.push_back({columns.value(column), unit, kind, index, i, false});
        }
    }
}

} // namespace

std::vector<LapChannel> list(const OlogData &log, const CsvExportSettings &names, const SensorUnit &unitOf,
                             const SensorName &nameOf)
{
    std::vector<LapChannel> channels;
    // A custom channel's name and kind of value in the log lie at its place
    // among the directory's custom channels.
    int customPosition = 0;
    for (int i = 0; i < log.channelIds.size(); ++i) {
        const uint8_t id = log.channelIds.at(i);
        const int position = olog::isCustomNamed(id) ? customPosition++ : -1;
        if (log.isMismatched(id))
            continue;
        if (id < olog::FirstModuleId) {
            const bool logNamed = nameOf && position >= 0 && position < log.customChannelNames.size()
                    && !log.customChannelNames.at(position).trimmed().isEmpty();
            if (!logNamed && !olog::csvHasSensorColumn(id, names))
                continue;
            QString name = olog::csvSensorColumn(id, names);
            bool isFloat = names.sensors[id].isFloat;
            if (logNamed) {
                name = log.customChannelNames.at(position).trimmed();
                if (position < log.customChannelIsFloat.size())
                    isFloat = log.customChannelIsFloat.at(position) != 0;
            } else if (nameOf && !nameOf(id).trimmed().isEmpty()) {
                name = nameOf(id).trimmed();
            }
            channels.push_back({name, unitOf ? unitOf(id) : QString(), LapChannel::Kind::Sensor, i, 0, isFloat});
        } else if (id == GpsModuleId) {
            const QStringList columns = olog::csvGpsColumns();
            channels.push_back({columns.value(GpsCourseColumn), UnitDegrees, LapChannel::Kind::GpsCourse, i, 0, false});
            channels.push_back({columns.value(GpsAltitudeColumn), UnitMetres, LapChannel::Kind::GpsAltitude, i, 0, false});
            channels.push_back({columns.value(GpsSatellitesColumn), QString(), LapChannel::Kind::GpsSatellites, i, 0, false});
        } else if (id == PdmModuleId) {
            addPdm(channels, i, names);
        }
    }
    return channels;
}

double value(const OlogData &log, const LapChannel &channel, int64_t record)
{
    if (record < 0 || record >= int64_t(log.recordCount) || channel.channelIndex >= log.channelOffsets.size())
        return std::numeric_limits<double>::quiet_NaN();
    const uint8_t id = log.channelIds.at(channel.channelIndex);
    const int width = olog::recordWidth(id);
    const char *sample = log.channelData(channel.channelIndex) + record * width;
    using Kind = LapChannel::Kind;
    switch (channel.kind) {
    case Kind::Sensor: {
        const int16_t raw = bin::get<int16_t>(sample, 0);
        return channel.isFloat ? raw / 100.0 : double(raw);
    }
    case Kind::GpsCourse:
        return OlogGpsRecord::fromBytes(sample).courseDegrees();
    case Kind::GpsAltitude:
        return double(OlogGpsRecord::fromBytes(sample).altitude / 10); // whole metres, as the CSV
    case Kind::GpsSatellites:
        return OlogGpsRecord::fromBytes(sample).satellites;
    default:
        break;
    }
    const OlogPdmRecord pdm = OlogPdmRecord::fromBytes(sample);
    const auto bit = [&channel](uint32_t bits) { return double((bits >> channel.item) & 1u); };
    switch (channel.kind) {
    case Kind::PdmTemperature:
        return pdm.boardTemperature;
    case Kind::PdmTotalCurrent:
        return pdm.totalCurrent / 100.0;
    case Kind::PdmBattery:
        return pdm.batteryVoltage / 1000.0;
    case Kind::PdmInput:
        return bit(pdm.inputStates);
    case Kind::PdmOutputState:
        return bit(pdm.outputStates);
    case Kind::PdmOutputCurrent:
        return pdm.outputCurrents[size_t(channel.item)] / 100.0;
    case Kind::PdmOutputOvercurrent:
        return bit(pdm.outputOvercurrent);
    case Kind::PdmOutputFault:
        return bit(pdm.outputFault);
    case Kind::PdmOutputPwm:
        return pdm.outputPwmDuty[size_t(channel.item)];
    default:
        return std::numeric_limits<double>::quiet_NaN();
    }
}

} // namespace lapchannels
