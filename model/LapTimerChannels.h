#pragma once

// The five values of the dash's lap timer, described as sensors so that the
// screens and the sensor picker can show them (ids 164 to 168), and the size
// of one sample record of each log module, which the log reader and the LD
// export use to step over module data.

#include <QList>
#include <QObject>

#include <array>
#include <cstdint>

class TheSensorConfig;

namespace lapTimer {

constexpr int FirstChannelId = 164; // last lap
constexpr int LastChannelId = 168;  // gain/loss
constexpr int ChannelCount = LastChannelId - FirstChannelId + 1;

// The five channels in id order (last lap, best lap, current lap, lap count,
// gain/loss), children of `owner`, which is their settings container.
QList<TheSensorConfig *> createChannels(QObject *owner);

// The channel with sensor id `id` in a list made by createChannels; null for
// an id without a channel (169 to 179 included).
TheSensorConfig *channelById(const QList<TheSensorConfig *> &channels, int id);

} // namespace lapTimer

namespace logModules {

constexpr int FirstModuleId = 200;
constexpr int ModuleCount = 16; // ids 200 to 215

using RecordWidths = std::array<uint32_t, ModuleCount>;

// Bytes of one sample record per module id - 200; 0 where the program knows
// no record layout (a log channel of such a module cannot be read).
RecordWidths recordWidths();

// Width of module `moduleId`; 0 for ids outside 200..215.
uint32_t recordWidth(int moduleId);

} // namespace logModules
