#include "RefLapAndStartLine.h"

#include "BinaryFields.h"
#include "DeviceCrc.h"
#include "GpsLapTimer.h"

#include <QDateTime>

namespace reflap {

QByteArray headerBytes(const Header &header)
{
    QByteArray bytes(HeaderSize, '\0');
    char *p = bytes.data();
    bin::put<uint32_t>(p, LapTimeOffset, header.lapTimeMsecs);
    bin::put<double>(p, StartLatOffset, header.startLat);
    bin::put<double>(p, StartLonOffset, header.startLon);
    bin::put<double>(p, StartCourseOffset, header.startCourse);
    bin::put<uint32_t>(p, FinishTimeOffset, header.finishTime);
    bin::put<uint32_t>(p, PointCountOffset, header.pointCount);
    return bytes;
}

std::optional<Header> readHeader(const QByteArray &bytes)
{
    if (bytes.size() < HeaderSize)
        return std::nullopt;
    const char *p = bytes.constData();
    Header header;
    header.lapTimeMsecs = bin::get<uint32_t>(p, LapTimeOffset);
    header.startLat = bin::get<double>(p, StartLatOffset);
    header.startLon = bin::get<double>(p, StartLonOffset);
    header.startCourse = bin::get<double>(p, StartCourseOffset);
    header.finishTime = bin::get<uint32_t>(p, FinishTimeOffset);
    header.pointCount = bin::get<uint32_t>(p, PointCountOffset);
    return header;
}

namespace {

template<typename T>
void putArray(char *base, qsizetype offset, qsizetype count, const QList<T> &values)
{
    for (qsizetype i = 0; i < count; ++i)
        bin::put<T>(base + offset, int(i * qsizetype(sizeof(T))), i < values.size() ? values.at(i) : T(0));
}

template<typename T>
QList<T> getArray(const char *base, qsizetype offset, qsizetype count)
{
    QList<T> values;
    values.reserve(count);
    for (qsizetype i = 0; i < count; ++i)
        values.append(bin::get<T>(base + offset, int(i * qsizetype(sizeof(T)))));
    return values;
}

} // namespace

QByteArray build(const QByteArray &header, const QList<int32_t> &times,
                 const QList<int16_t> &speeds, const QList<double> &distances,
                 const QList<double> &lats, const QList<double> &lons)
{
    const qsizetype n = times.size();
    QByteArray bytes(HeaderSize + BytesPerPoint * n, '\0');
    char *p = bytes.data();
    bin::putBytes(p, 0, HeaderSize, header);
    putArray<int32_t>(p, HeaderSize, n, times);
    putArray<int16_t>(p, HeaderSize + 4 * n, n, speeds);
    putArray<double>(p, HeaderSize + 6 * n, n, distances);
    putArray<double>(p, HeaderSize + 14 * n, n, lats);
    putArray<double>(p, HeaderSize + 22 * n, n, lons);
    return bytes;
}

std::optional<Record> parse(const QByteArray &bytes)
{
    const std::optional<Header> header = readHeader(bytes);
    if (!header)
        return std::nullopt;
    // 64-bit: a point count near 2^32 must not wrap the size check.
    const int64_t n = header->pointCount;
    if (int64_t(bytes.size()) - HeaderSize < n * BytesPerPoint)
        return std::nullopt;
    const char *p = bytes.constData();
    Record record;
    record.header = *header;
    record.times = getArray<int32_t>(p, HeaderSize, n);
    record.speeds = getArray<int16_t>(p, HeaderSize + 4 * n, n);
    record.distances = getArray<double>(p, HeaderSize + 6 * n, n);
    record.lats = getArray<double>(p, HeaderSize + 14 * n, n);
    record.lons = getArray<double>(p, HeaderSize + 22 * n, n);
    return record;
}

bool holdsLap(const QByteArray &bytes)
{
    const std::optional<Record> lap = parse(bytes);
    return lap && lap->header.pointCount > 0;
}

namespace {

// The dash's clock counts seconds since 1970; anything it writes lies past
// this moment (30 June 2017), far above the lap timer's engine time.
constexpr uint32_t CalendarSecondsAbove = 1498851807;
// The engine time holds no year: one with 29 February reads every day.
constexpr int AnyLeapYear = 2000;

struct FinishTexts
{
    QString time;
    QString date;
};

FinishTexts finishTexts(uint32_t field, int32_t utcOffsetSecs)
{
    if (field > CalendarSecondsAbove) {
        const QDateTime at = QDateTime::fromSecsSinceEpoch(qint64(field), Qt::UTC);
        return {at.toString(QStringLiteral("HH:mm")), at.toString(QStringLiteral("dd.MM.yy"))};
    }
    // A mean month is 30.44 days: the 31st of a long month late in the day
    // and the 1st of the next early in the day give the same number; the
    // earlier reading is taken.
    for (int month = 1; month <= 12; ++month) {
        const int64_t rest = int64_t(field) - month * GPS::EngineMonthSecs;
        if (rest < GPS::EngineDaySecs)
            break;
        const int64_t day = rest / GPS::EngineDaySecs;
        if (day > QDate(AnyLeapYear, month, 1).daysInMonth())
            continue;
        const QDateTime at = QDateTime(QDate(AnyLeapYear, month, int(day)), QTime(0, 0), Qt::UTC)
                .addSecs(rest % GPS::EngineDaySecs + utcOffsetSecs);
        return {at.toString(QStringLiteral("HH:mm")), at.toString(QStringLiteral("dd.MM"))};
    }
    return {};
}

} // namespace

QVariantMap summary(const QByteArray &stored, float dashStartLat, float dashStartLon,
                    float dashStartCourse, int32_t utcOffsetSecs)
{
    QVariantMap map;
    if (stored.size() < MinimumLapSize) {
        map.insert(QStringLiteral("isLapExist"), false);
        return map;
    }
    const Header header = *readHeader(stored);
    const FinishTexts finish = finishTexts(header.finishTime, utcOffsetSecs);
    const float lat = float(header.startLat);
    const float lon = float(header.startLon);
    const float course = float(header.startCourse);
    map.insert(QStringLiteral("isLapExist"), true);
    map.insert(QStringLiteral("lapTimeString"), GPS::lapTimeText(header.lapTimeMsecs));
    map.insert(QStringLiteral("finishTime"), finish.time);
    map.insert(QStringLiteral("finishDate"), finish.date);
    map.insert(QStringLiteral("startPointLat"), lat);
    map.insert(QStringLiteral("startPointLon"), lon);
    map.insert(QStringLiteral("startPointCourse"), course);
    map.insert(QStringLiteral("isStartPointValid"),
               lat == dashStartLat && lon == dashStartLon && course == dashStartCourse);
    return map;
}

} // namespace reflap

namespace startline {

QByteArray build(const QString &name, float lat, float lon, float course)
{
    QByteArray record(RecordSize, '\0');
    char *p = record.data();
    // A name that fills the whole field, as a start-line file may hold one
    // (its readers take all the bytes when no NUL ends them), goes out as it
    // came in: the same bytes, not one letter fewer.
    const QByteArray utf8 = name.toUtf8();
    if (utf8.size() == NameSize)
        bin::putBytes(p, 0, NameSize, utf8);
    else
        bin::copyToCharField(p, NameSize, name);
    bin::put<float>(p, LatOffset, lat);
    bin::put<float>(p, LonOffset, lon);
    bin::put<float>(p, CourseOffset, course);
    bin::put<uint32_t>(p, CrcOffset, deviceCrc32(p, CrcOffset));
    return record;
}

} // namespace startline
