#pragma once

// Layout of the dash's ".olog" log data once it is out of its compressed
// container: a header, a channel directory and one data block per channel
// (channel by channel, not record by record). All values little-endian.
//
//   current header (byte 0 != 0), 20 bytes, then
//     n channel ids | n uint32 block sizes | j float flags | j names of 24 bytes | blocks
//   older header (byte 0 == 0), 7 bytes, then
//     n channel ids | blocks of recordCount records each
//
// j counts the directory ids in 100..131, the custom channels.

#include <QtGlobal>

#include <array>
#include <cstdint>

namespace olog {

constexpr int CurrentHeaderSize = 20;
constexpr int OlderHeaderSize = 7;
constexpr int BlockSizeFieldSize = 4;
constexpr int CustomNameSize = 24;

constexpr int FirstCustomNamedId = 100;
constexpr int LastCustomNamedId = 131;
constexpr int FirstModuleId = 200;

constexpr int SensorRecordWidth = 2;
constexpr int GpsRecordWidth = 80;
constexpr int PdmRecordWidth = 336;

// Byte width of one record of each module channel, ids 200 to 214. Zero
// means the module has no record layout and a log holding it is refused.
constexpr std::array<uint16_t, 15> moduleRecordWidths = {
    8,              // 200 Module_Time
    0,              // 201 Module_InternalDigitalInputs
    GpsRecordWidth, // 202 Module_GPS
    PdmRecordWidth, // 203 Module_ZOR12
    2,              // 204 Module_GPS_GainLoss
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
};

// Record width of a channel id; 0 when the id has none. Id 0 is sensor
// slot 0 and is read like the other sensor channels.
constexpr int recordWidth(uint8_t id)
{
    if (id < FirstModuleId)
        return SensorRecordWidth;
    const int index = id - FirstModuleId;
    return index < int(moduleRecordWidths.size()) ? moduleRecordWidths[size_t(index)] : 0;
}

constexpr bool isCustomNamed(uint8_t id)
{
    return id >= FirstCustomNamedId && id <= LastCustomNamedId;
}

// The largest uncompressed log the reader accepts. An hour at 50 records per
// second with every sensor, custom and lap channel plus GPS and module state
// is about 115 MB, so this leaves room for logs of several hours while a
// container that lies about its length cannot make the reader reserve
// gigabytes.
constexpr qsizetype MaxOlogDataSize = qsizetype(512) * 1024 * 1024;

// The 20-byte header of the current layout.
struct OlogHeader
{
    static constexpr int Size = CurrentHeaderSize;

    uint8_t version = 0;
    uint8_t logRate = 0;
    uint8_t channelCount = 0;
    float startPointLat = 0;
    float startPointLon = 0;
    float startPointCourse = 0;
    uint32_t recordCount = 0;

    // `bytes` holds at least Size bytes.
    static OlogHeader fromBytes(const char *bytes);
};

// One GPS fix, 80 bytes. Only the fields the program reads are kept.
struct OlogGpsRecord
{
    static constexpr int Size = GpsRecordWidth;

    int32_t hour = 0;
    int32_t minute = 0;
    int32_t second = 0;
    int32_t microsecond = 0;
    int32_t latitudeRaw = 0;   // ddmm.mmmm multiplied by latitudeScale
    int32_t latitudeScale = 0; // 0: no latitude
    int32_t longitudeRaw = 0;
    int32_t longitudeScale = 0;
    int32_t speedRaw = 0;      // knots multiplied by speedScale
    int32_t speedScale = 0;
    int32_t courseRaw = 0;     // degrees multiplied by courseScale
    int32_t courseScale = 0;
    int32_t day = 0;
    int32_t month = 0;
    int32_t year = 0;          // as the device stores it
    uint8_t satellites = 0;
    int16_t altitude = 0;      // decimetres

    static OlogGpsRecord fromBytes(const char *bytes);

    // Decimal degrees; NaN when the scale is 0.
    float latitude() const;
    float longitude() const;
    // Knots and degrees; 0 when the scale is 0.
    float speedKnots() const;
    float courseDegrees() const;
    // Speed in tenths of km/h truncated to 16 bits, clamped to the range.
    int16_t speedTenthsKmh() const;
};

// The module's state at one record, 336 bytes; the fields the exports read.
struct OlogPdmRecord
{
    static constexpr int Size = PdmRecordWidth;
    static constexpr int InputCount = 20;
    static constexpr int OutputCount = 30;

    int16_t boardTemperature = 0;
    uint16_t totalCurrent = 0;   // hundredths of an ampere
    uint16_t batteryVoltage = 0; // millivolts
    uint32_t inputStates = 0;    // bit i: input i + 1
    uint32_t outputStates = 0;   // bit i: output i + 1
    uint32_t outputOvercurrent = 0;
    uint32_t outputFault = 0;
    std::array<uint16_t, OutputCount> outputCurrents{}; // hundredths of an ampere
    std::array<uint8_t, OutputCount> outputPwmDuty{};   // percent

    static OlogPdmRecord fromBytes(const char *bytes);
};

// A ddmm.mmmm coordinate times `scale`, in decimal degrees. The division is
// done in 64 bits so that no scale a file may hold can overflow it; the
// fraction is formed in single precision as the device's own tools do.
// NaN when the scale is 0.
float decodeCoordinate(int32_t raw, int32_t scale);

// raw / scale in single precision; 0 when the scale is 0.
float decodeScaled(int32_t raw, int32_t scale);

// Truncates toward zero into 16 bits, clamping values out of range; NaN
// gives 0.
int16_t saturateToInt16(double value);

} // namespace olog

using olog::OlogGpsRecord;
using olog::OlogHeader;
using olog::OlogPdmRecord;
