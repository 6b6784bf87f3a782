/*
 * Decodes the fixed-offset records of a log and turns their scaled integers into degrees, knots
 * and 16-bit values. The fromBytes functions only copy fields as stored, and the caller must
 * supply a whole record. Scaling happens later, in the GPS accessors, which pass each raw value
 * and its scale to decodeCoordinate or decodeScaled. A zero scale is caught there, before any
 * division.
 */
#include "OlogFormat.h"

#include "BinaryFields.h"

#include <cmath>
#include <limits>

namespace olog {

OlogHeader OlogHeader::fromBytes(const char *bytes)
{
    OlogHeader h;
    h.version = bin::get<uint8_t>(bytes, 0);
    h.logRate = bin::get<uint8_t>(bytes, 1);
    h.channelCount = bin::get<uint8_t>(bytes, 2);
    h.startPointLat = bin::get<float>(bytes, 4);
    h.startPointLon = bin::get<float>(bytes, 8);
    h.startPointCourse = bin::get<float>(bytes, 12);
    h.recordCount = bin::get<uint32_t>(bytes, 16);
    return h;
}

OlogGpsRecord OlogGpsRecord::fromBytes(const char *bytes)
{
    OlogGpsRecord r;
    r.hour = bin::get<int32_t>(bytes, 0);
    r.minute = bin::get<int32_t>(bytes, 4);
    r.second = bin::get<int32_t>(bytes, 8);
    r.microsecond = bin::get<int32_t>(bytes, 12);
    r.latitudeRaw = bin::get<int32_t>(bytes, 20);
    r.latitudeScale = bin::get<int32_t>(bytes, 24);
    r.longitudeRaw = bin::get<int32_t>(bytes, 28);
    r.longitudeScale = bin::get<int32_t>(bytes, 32);
    r.speedRaw = bin::get<int32_t>(bytes, 36);
    r.speedScale = bin::get<int32_t>(bytes, 40);
    r.courseRaw = bin::get<int32_t>(bytes, 44);
    r.courseScale = bin::get<int32_t>(bytes, 48);
    r.day = bin::get<int32_t>(bytes, 52);
    r.month = bin::get<int32_t>(bytes, 56);
    r.year = bin::get<int32_t>(bytes, 60);
    r.satellites = bin::get<uint8_t>(bytes, 73);
    r.altitude = bin::get<int16_t>(bytes, 76);
    return r;
}

float OlogGpsRecord::latitude() const
{
    return decodeCoordinate(latitudeRaw, latitudeScale);
}

float OlogGpsRecord::longitude() const
{
    return decodeCoordinate(longitudeRaw, longitudeScale);
}

float OlogGpsRecord::speedKnots() const
{
    return decodeScaled(speedRaw, speedScale);
}

float OlogGpsRecord::courseDegrees() const
{
    return decodeScaled(courseRaw, courseScale);
}

int16_t OlogGpsRecord::speedTenthsKmh() const
{
    // A knot is 1.852 km/h, hence 18.52 for tenths: 10.5 knots give 194.46, which is stored as
    // 194. Above about 1769 knots the result stays at 32767.
    return saturateToInt16(double(speedKnots()) * 18.52);
}

OlogPdmRecord OlogPdmRecord::fromBytes(const char *bytes)
{
    OlogPdmRecord r;
    r.boardTemperature = bin::get<int16_t>(bytes, 4);
    r.totalCurrent = bin::get<uint16_t>(bytes, 8);
    r.batteryVoltage = bin::get<uint16_t>(bytes, 10);
    r.inputStates = bin::get<uint32_t>(bytes, 12);
    r.outputStates = bin::get<uint32_t>(bytes, 64);
    r.outputOvercurrent = bin::get<uint32_t>(bytes, 68);
    r.outputFault = bin::get<uint32_t>(bytes, 72);
    for (int i = 0; i < OutputCount; ++i) {
        // The currents fill bytes 108 to 167 at 2 bytes each, and the duties bytes 172 to 201 at 1
        // byte each; the 4 bytes between them are not read.
        r.outputCurrents[size_t(i)] = bin::get<uint16_t>(bytes, 108 + 2 * i);
        r.outputPwmDuty[size_t(i)] = bin::get<uint8_t>(bytes, 172 + i);
    }
    return r;
}

float decodeCoordinate(int32_t raw, int32_t scale)
{
    if (scale == 0)
        return std::numeric_limits<float>::quiet_NaN();
    // In 32 bits scale * 100 overflows for large scales and INT_MIN / -1
    // traps; in 64 bits neither can happen.
    const int64_t degreeUnit = int64_t(scale) * 100;
    // With raw 55451234 and scale 10000 (5545.1234) the unit is 1000000, so 55 whole degrees and a
    // remainder of 451234 come out; the remainder over 600000 adds 0.752057 degrees.
    const int64_t wholeDegrees = int64_t(raw) / degreeUnit;
    // The remainder takes the sign of raw, as the quotient does for a positive scale, so the two
    // parts of a negative coordinate add up in the same direction.
    const int64_t minutes = int64_t(raw) % degreeUnit;
    return float(wholeDegrees) + float(minutes) / float(int64_t(scale) * 60);
}

float decodeScaled(int32_t raw, int32_t scale)
{
    if (scale == 0)
        return 0.0f;
    return float(raw) / float(scale);
}

int16_t saturateToInt16(double value)
{
    // NaN compares false with both limits below and would otherwise reach the cast.
    if (std::isnan(value))
        return 0;
    const double truncated = std::trunc(value);
    // The limits are tested before the cast because converting an out-of-range double to int16_t
    // is undefined; infinities end here too.
    if (truncated >= double(std::numeric_limits<int16_t>::max()))
        return std::numeric_limits<int16_t>::max();
    if (truncated <= double(std::numeric_limits<int16_t>::min()))
        return std::numeric_limits<int16_t>::min();
    return int16_t(truncated);
}

} // namespace olog
