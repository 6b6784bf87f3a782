#pragma once

// The reference-lap record and the start-line record: building them, reading
// a stored reference lap back, and the summary the GPS-module page shows.
//
// Reference-lap record, little-endian, n points:
//   0 uint32 lap time ms | 4 reserved | 8 double start lat | 16 double start lon
//   24 double course | 32 uint32 finish time | 36 uint32 n | 40 reserved (8)
//   48 int32[n] times ms | 48+4n int16[n] speeds 0.1 km/h
//   48+6n double[n] distances m | 48+14n double[n] lats | 48+22n double[n] lons
//
// Start-line record, 76 bytes:
//   0 name (60 bytes, UTF-8, NUL-terminated) | 60 float lat | 64 float lon
//   68 float course | 72 uint32 deviceCrc32 of bytes 0..71

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <cstdint>
#include <optional>

namespace reflap {

constexpr int HeaderSize = 48;
constexpr int LapTimeOffset = 0;
constexpr int StartLatOffset = 8;
constexpr int StartLonOffset = 16;
constexpr int StartCourseOffset = 24;
constexpr int FinishTimeOffset = 32;
constexpr int PointCountOffset = 36;
constexpr int BytesPerPoint = 4 + 2 + 8 + 8 + 8;
// A stored record holds a lap when it is longer than its header.
constexpr int MinimumLapSize = HeaderSize + 1;
// The largest record accepted from a file or the dash when unpacking its
// container: a million points, hours of lap at the highest fix rate.
constexpr qsizetype MaxRecordSize = HeaderSize + qsizetype(BytesPerPoint) * 1000000;

struct Header
{
    uint32_t lapTimeMsecs = 0;
    double startLat = 0;
    double startLon = 0;
    double startCourse = 0;
    uint32_t finishTime = 0;
    uint32_t pointCount = 0;
};

struct Record
{
    Header header;
    QList<int32_t> times;
    QList<int16_t> speeds;
    QList<double> distances;
    QList<double> lats;
    QList<double> lons;
};

// The 48 header bytes (reserved bytes zero).
QByteArray headerBytes(const Header &header);
// Reads the header from the first 48 bytes; nullopt when there are fewer.
std::optional<Header> readHeader(const QByteArray &bytes);

// The header bytes as given (cut or zero-padded to 48), then the five arrays
// of `times.size()` points each; shorter arrays are padded with zeros.
QByteArray build(const QByteArray &header, const QList<int32_t> &times,
                 const QList<int16_t> &speeds, const QList<double> &distances,
                 const QList<double> &lats, const QList<double> &lons);

// A whole record from stored or imported bytes. Refused (nullopt) when the
// bytes are shorter than the header or than the arrays the header's point
// count announces; bytes beyond the announced arrays are ignored.
std::optional<Record> parse(const QByteArray &bytes);

// Whether the bytes are a whole record holding at least one point: only
// such a lap may replace a stored one.
bool holdsLap(const QByteArray &bytes);

// The summary of a stored reference lap: { "isLapExist": false } for fewer
// than 49 bytes, otherwise the lap time, finish time and date, start point
// and whether that start point equals the dash settings' one.
//
// The finish field holds one of two clocks. Above 1498851807 it is seconds
// since 1970 on the dash's clock, shown as they stand ("HH:mm", "dd.MM.yy",
// as the dash's log list shows its times). Below, the lap timer wrote its
// engine time in seconds (month, day and time of day, no year): shown as
// the lap list shows that finish, `utcOffsetSecs` later, "HH:mm", "dd.MM".
// A value that is neither gives empty texts.
QVariantMap summary(const QByteArray &stored, float dashStartLat, float dashStartLon,
                    float dashStartCourse, int32_t utcOffsetSecs);

} // namespace reflap

namespace startline {

constexpr int RecordSize = 76;
constexpr int NameSize = 60;
constexpr int LatOffset = 60;
constexpr int LonOffset = 64;
constexpr int CourseOffset = 68;
constexpr int CrcOffset = 72;

// A fresh record: nothing of an earlier name survives behind the new one.
// A name of exactly the field's 60 bytes fills it without a NUL, as it reads
// back; a longer one is cut back to whole characters before a NUL.
QByteArray build(const QString &name, float lat, float lon, float course);

} // namespace startline
