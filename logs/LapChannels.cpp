/*
 * Turns a log's channel directory into a list of drawable channels and reads one channel's value
 * at one record. list() walks the directory and makes one descriptor of a sensor, several of a GPS
 * or PDM module; each holds the directory index, the kind and, for the PDM, the input or output
 * number. value() takes such a descriptor back, finds the sample through the index and decodes it
 * by the kind, so a descriptor belongs to the log it was listed from.
 */
#include "LapChannels.h"

#include "BinaryFields.h"

#include <limits>

namespace lapchannels {

namespace {

constexpr uint8_t GpsModuleId = 202;
constexpr uint8_t PdmModuleId = 203;


const QString UnitDegrees = QStringLiteral("°");
const QString UnitMetres = QStringLiteral("м");
const QString UnitTemperature = QStringLiteral("C");
const QString UnitAmperes = QStringLiteral("А");
const QString UnitVolts = QStringLiteral("В");
const QString UnitPercent = QStringLiteral("%");

// A module's input or output as the module's pages name it: its number,
// and the user's name for it where one is stored. The CSV's columns keep
// their own, transliterated names; the page speaks Russian like the rest.
QString pdmItemName(const QString &what, int number, const QString &stored)
{
    // A stored name of spaces alone counts as none. The user's name goes in by the last arg(), so
    // a %1 typed in it stays text. Input 3 stored as " Fan " ends in "#3 (Fan)".
    const QString name = stored.trimmed();
    return name.isEmpty() ? QStringLiteral("PDM: %1 #%2").arg(what).arg(number)
                          : QStringLiteral("PDM: %1 #%2 (%3)").arg(what).arg(number).arg(name);
}

void addPdm(std::vector<LapChannel> &list, int index, const CsvExportSettings &names)
{
    using Kind = LapChannel::Kind;
    // isFloat stays false for module channels: value() reads it for sensors alone and scales PDM
    // fields by their kind.
    list.push_back({QStringLiteral("PDM: температура платы"), UnitTemperature, Kind::PdmTemperature, index, 0, false});
    list.push_back({QStringLiteral("PDM: общий ток"), UnitAmperes, Kind::PdmTotalCurrent, index, 0, false});
    list.push_back({QStringLiteral("PDM: напряжение питания"), UnitVolts, Kind::PdmBattery, index, 0, false});
    for (int i = 0; i < CsvExportSettings::PdmInputCount; ++i)
        list.push_back({pdmItemName(QStringLiteral("вход"), i + 1, names.pdmInputNames[size_t(i)]), QString(),
                        Kind::PdmInput, index, i, false});
    struct Output { Kind kind; const char *what; };
    const Output outputs[] = {{Kind::PdmOutputState, "состояние выхода"},
                              {Kind::PdmOutputCurrent, "ток выхода"},
                              {Kind::PdmOutputOvercurrent, "перегрузка выхода"},
                              {Kind::PdmOutputFault, "ошибка выхода"},
                              {Kind::PdmOutputPwm, "ШИМ выхода"}};
    for (const Output &output : outputs) {
        for (int i = 0; i < CsvExportSettings::PdmOutputCount; ++i) {
            // An output without PWM loses its duty channel alone. The item remains i, so the
            // outputs after it still read their own duty.
            if (output.kind == Kind::PdmOutputPwm && !names.pdmOutputPwm[size_t(i)])
                continue;
            const QString unit = output.kind == Kind::PdmOutputCurrent ? UnitAmperes
                    : output.kind == Kind::PdmOutputPwm                ? UnitPercent
                                                                       : QString();
            list.push_back({pdmItemName(QString::fromUtf8(output.what), i + 1, names.pdmOutputNames[size_t(i)]),
                            unit, output.kind, index, i, false});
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
        // Counted before the skips below, since the log's names lie by place among all its custom
        // channels: if the first of two is mismatched, the second must still read name 1, not name
        // 0.
        const int position = olog::isCustomNamed(id) ? customPosition++ : -1;
        if (log.isMismatched(id))
            continue;
        if (id < olog::FirstModuleId) {
            // Without `nameOf` the log's names are not used at all. With it, a name in the log
            // also lets in a channel for which the CSV has no column.
            const bool logNamed = nameOf && position >= 0 && position < log.customChannelNames.size()
                    && !log.customChannelNames.at(position).trimmed().isEmpty();
            if (!logNamed && !olog::csvHasSensorColumn(id, names))
                continue;
            QString name = olog::csvSensorColumn(id, names);
            bool isFloat = names.sensors[id].isFloat;
            if (logNamed) {
                name = log.customChannelNames.at(position).trimmed();
                // The log's own kind of value wins over the settings' one; where the log's list is
                // too short, the settings' stays.
                if (position < log.customChannelIsFloat.size())
                    isFloat = log.customChannelIsFloat.at(position) != 0;
            } else if (nameOf && !nameOf(id).trimmed().isEmpty()) {
                // Also reached by a custom channel whose name in the log is blank.
                name = nameOf(id).trimmed();
            }
            channels.push_back({name, unitOf ? unitOf(id) : QString(), LapChannel::Kind::Sensor, i, 0, isFloat});
        } else if (id == GpsModuleId) {
            channels.push_back({QStringLiteral("Курс GPS"), UnitDegrees, LapChannel::Kind::GpsCourse, i, 0, false});
            channels.push_back({QStringLiteral("Высота GPS"), UnitMetres, LapChannel::Kind::GpsAltitude, i, 0, false});
            channels.push_back({QStringLiteral("Спутники GPS"), QString(), LapChannel::Kind::GpsSatellites, i, 0, false});
        } else if (id == PdmModuleId) {
            addPdm(channels, i, names);
        }
    }
    return channels;
}

double value(const OlogData &log, const LapChannel &channel, int64_t record)
{
    // NaN breaks the drawn line, where a 0 would pass for a reading.
    if (record < 0 || record >= int64_t(log.recordCount) || channel.channelIndex >= log.channelOffsets.size())
        return std::numeric_limits<double>::quiet_NaN();
    const uint8_t id = log.channelIds.at(channel.channelIndex);
    const int width = olog::recordWidth(id);
    // A channel's samples lie together, one record after another: at a width of 2 bytes, record 5
    // starts 10 bytes into the channel's block.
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
    // Sensor and GPS kinds have returned by now, so the bytes are decoded as a PDM record for the
    // PDM kinds alone.
    const OlogPdmRecord pdm = OlogPdmRecord::fromBytes(sample);
    // One bit per input or output, item 0 in the lowest: bits 0101 give 1 for item 2 and 0 for
    // item 1.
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
