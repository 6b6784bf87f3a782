#include "LdExport.h"

#include "BinaryFields.h"
#include "GpsLapTimer.h"
#include "LogFiles.h"
#include "OkiroEnums.h"
#include "SafeFiles.h"
#include "Tools.h"

#include <QFile>
#include <QSaveFile>
#include <QThread>
#include <QVariantList>
#include <QVariantMap>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <future>
#include <limits>
#include <memory>
#include <system_error>
#include <thread>
#include <vector>

namespace {

// ---- header block -----------------------------------------------------

constexpr int HeaderMarkerOffset = 0;
constexpr uint32_t HeaderMarker = 64;
constexpr int FirstDescriptorOffsetField = 8;
constexpr int FirstDataOffsetField = 12;
constexpr int EventOffsetField = 36;
constexpr int DeviceFieldsOffset = 66; // 16960, 15, 12007
constexpr int DeviceTypeOffset = 74;
constexpr int DeviceTypeSize = 8;
constexpr int VersionFieldsOffset = 82; // 0, 128
constexpr int ChannelCountOffset = 86;
constexpr int ProSettingsOffset = 90;   // 100, 1
constexpr int DateOffset = 94;
constexpr int DateSize = 16;
constexpr int TimeOffset = 126;
constexpr int TimeSize = 16;
constexpr int DriverOffset = 158;
constexpr int VehicleOffset = 222;
constexpr int VenueOffset = 350;
constexpr int ShortTextSize = 64;
constexpr int SerialFieldOffset = 1502;
constexpr uint32_t SerialFieldValue = 13764642;
constexpr int ProFlagOffset = 1508;
constexpr uint8_t ProFlagValue = 50;
constexpr int ShortCommentOffset = 1572;
constexpr int SessionOffset = ld::EventBlockOffset + 64;
constexpr int CommentOffset = 1890;
constexpr int CommentSize = 1024;
constexpr int Venue2Offset = 4918;
constexpr int Venue2Size = 3102;
constexpr int Car2Offset = 8020;
constexpr int CarDescOffset = 8084;
constexpr int CarDescSize = 132;
constexpr int Car3Offset = 8216;

// ---- channel descriptor -----------------------------------------------

constexpr int DescPrevOffset = 0;
constexpr int DescNextOffset = 4;
constexpr int DescDataOffset = 8;
constexpr int DescSampleCount = 12;
constexpr int DescCode = 16;
constexpr int DescDataType = 18;
constexpr int DescSampleSize = 20;
constexpr int DescRate = 22;
constexpr int DescShift = 24;    // 0
constexpr int DescMultiply = 26; // 1
constexpr int DescScale = 28;    // 1
constexpr int DescDecimals = 30;
constexpr int DescName = 32;
constexpr int DescNameSize = 32;
constexpr int DescShortName = 64;
constexpr int DescShortNameSize = 8;
constexpr int DescUnit = 72;
constexpr int DescUnitSize = 12;

constexpr double StartLineWidthMetres = 20.0;
constexpr int16_t NoCrossing = 2;

int32_t saturateToInt32(double value)
{
    if (std::isnan(value))
        return 0;
    value = std::trunc(value);
    if (value <= double(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    if (value >= double(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    return int32_t(value);
}

int32_t saturateToInt32(int64_t value)
{
    return int32_t(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                        std::numeric_limits<int32_t>::max()));
}

int16_t saturateToInt16(int64_t value)
{
    return int16_t(std::clamp<int64_t>(value, std::numeric_limits<int16_t>::min(),
                                       std::numeric_limits<int16_t>::max()));
}

uint16_t saturateToUint16(int64_t value)
{
    return uint16_t(std::clamp<int64_t>(value, 0, std::numeric_limits<uint16_t>::max()));
}

bool hasAll(float lat, float lon, float course)
{
    return lat != 0 && lon != 0 && course != 0;
}

// The GPS channel values of one record, in single precision where the
// device's tools compute so, and in 64 bits for the integer sums.
int32_t gpsLatitudeSample(const OlogGpsRecord &r)
{
    if (r.latitudeScale == 0)
        return 0;
    return saturateToInt32(double(r.latitude() * 10000000.0f));
}

int32_t gpsLongitudeSample(const OlogGpsRecord &r)
{
    if (r.longitudeScale == 0)
        return 0;
    return saturateToInt32(double(r.longitude() * 10000000.0f));
}

int32_t gpsHeadingSample(const OlogGpsRecord &r)
{
    return saturateToInt32(double(olog::decodeScaled(r.courseRaw, r.courseScale) * 100.0f));
}

int32_t gpsSpeedSample(const OlogGpsRecord &r)
{
    return saturateToInt32(double(olog::decodeScaled(r.speedRaw, r.speedScale) * 18.52f));
}

int32_t gpsTimeSample(const OlogGpsRecord &r)
{
    return saturateToInt32(int64_t(r.hour) * 10000000 + int64_t(r.minute) * 100000
                           + int64_t(r.second) * 1000 + int64_t(r.microsecond) / 1000);
}

int32_t gpsDateSample(const OlogGpsRecord &r)
{
    return saturateToInt32(int64_t(r.day) * 10000 + int64_t(r.month) * 100 + int64_t(r.year));
}

struct Marker
{
    int16_t offset = 0;
    uint32_t index = 0;
    int16_t a = ld::BeaconFirstValue;
    int16_t b = ld::BeaconSecondValue;
    int16_t total = ld::BeaconInitialTotal;
};

struct Segment
{
    uint32_t first = 0;
    uint32_t end = 0; // exclusive
    int64_t step = 0;
};

// How far back a record looks for the position before its own.
constexpr uint32_t StepLookBack = 16;
// Records below which sharing work out between threads does not pay.
constexpr uint32_t RecordsPerThread = 4096;

// Runs work(first, end) over 0..count-1 in slices on several threads, and
// on the calling thread alone when the count is small or no thread can be
// had.
void inParallel(uint32_t count, const std::function<void(uint32_t, uint32_t)> &work)
{
    const uint32_t threads = std::clamp<uint32_t>(count / RecordsPerThread, 1,
                                                  uint32_t(std::max(1, QThread::idealThreadCount())));
    std::vector<std::thread> helpers;
    const uint32_t slice = (count + threads - 1) / threads;
    uint32_t first = slice; // the calling thread takes the first slice
    for (uint32_t t = 1; t < threads && first < count; ++t, first += slice) {
        const uint32_t end = std::min(count, first + slice);
        try {
            helpers.emplace_back(work, first, end);
        } catch (const std::system_error &) {
            work(first, end);
        }
    }
    work(0, std::min(count, slice));
    for (std::thread &helper : helpers)
        helper.join();
}

// Appends the records first..end-1 that stay when thinned by `step`.
void appendThinned(std::vector<uint32_t> &kept, uint32_t first, uint32_t end, int64_t step)
{
    int64_t divisor = 0;
    if (step > 0) {
        const int64_t d = (int64_t(end) - int64_t(first)) / step;
        if (d >= 2)
            divisor = d - 1;
    }
    for (uint32_t i = first; i < end; ++i) {
        if (divisor == 0 || i % divisor != 0)
            kept.push_back(i);
    }
}

class LdBuilder
{
public:
    LdBuilder(const OlogData &log, const LdExportSettings &settings)
        : m_log(log), m_settings(settings)
    {
        selectChannels();
        if (m_gpsIndex >= 0)
            buildGpsChannels();
        for (Entry &e : m_tail)
            m_channels.push_back(std::move(e));
        m_tail.clear();
        m_sampleCount = m_kept ? uint32_t(m_kept->size()) : m_log.recordCount;
    }

    int channelCount() const { return int(m_channels.size()); }
    uint32_t sampleCount() const { return m_sampleCount; }

    // Offset of the byte after the last data block; nullopt when the file
    // would not fit the format's 32-bit offsets.
    std::optional<uint32_t> fileEnd() const
    {
        uint64_t end = uint64_t(ld::HeaderBlockSize) + uint64_t(ld::DescriptorSize) * m_channels.size();
        for (const Entry &e : m_channels)
            end += uint64_t(e.meta.sampleSize) * m_sampleCount;
        if (end > std::numeric_limits<uint32_t>::max())
            return std::nullopt;
        return uint32_t(end);
    }

    // The header block and the descriptors; call only when fileEnd() fits.
    QByteArray head(const QString &outputPath, const QDateTime &exportTime) const
    {
        const int count = channelCount();
        const uint32_t firstData = uint32_t(ld::HeaderBlockSize + ld::DescriptorSize * count);
        QByteArray bytes(ld::HeaderBlockSize + ld::DescriptorSize * count, '\0');
        char *h = bytes.data();
        bin::put<uint32_t>(h, HeaderMarkerOffset, HeaderMarker);
        bin::put<uint32_t>(h, FirstDescriptorOffsetField, uint32_t(ld::HeaderBlockSize));
        bin::put<uint32_t>(h, FirstDataOffsetField, firstData);
        bin::put<uint32_t>(h, EventOffsetField, uint32_t(ld::EventBlockOffset));
        bin::put<uint16_t>(h, DeviceFieldsOffset, 16960);
        bin::put<uint16_t>(h, DeviceFieldsOffset + 2, 15);
        bin::put<uint32_t>(h, DeviceFieldsOffset + 4, 12007);
        bin::copyToCharField(h + DeviceTypeOffset, DeviceTypeSize, QStringLiteral("ADL"));
        bin::put<uint16_t>(h, VersionFieldsOffset, 0);
        bin::put<uint16_t>(h, VersionFieldsOffset + 2, 128);
        bin::put<uint32_t>(h, ChannelCountOffset, uint32_t(count));
        bin::put<uint16_t>(h, ProSettingsOffset, 100);
        bin::put<uint16_t>(h, ProSettingsOffset + 2, 1);
        bin::copyToCharField(h + DateOffset, DateSize, exportTime.toString(QStringLiteral("dd/MM/yyyy")));
        bin::copyToCharField(h + TimeOffset, TimeSize, exportTime.toString(QStringLiteral("hh:mm:ss")));
        bin::copyToCharField(h + DriverOffset, ShortTextSize, QStringLiteral("Driver"));
        bin::copyToCharField(h + VehicleOffset, ShortTextSize,
                             QStringLiteral("oKiro ") + QString::number(m_settings.serialNumber));
        bin::copyToCharField(h + VenueOffset, ShortTextSize, QStringLiteral("Place"));
        bin::put<uint32_t>(h, SerialFieldOffset, SerialFieldValue);
        bin::put<uint8_t>(h, ProFlagOffset, ProFlagValue);
        bin::copyToCharField(h + ShortCommentOffset, ShortTextSize, QStringLiteral("shortComment"));
        bin::copyToCharField(h + ld::EventBlockOffset, ShortTextSize, QStringLiteral("event"));
        QString session = outputPath.mid(outputPath.lastIndexOf(QLatin1Char('/')) + 1);
        if (session.isEmpty())
            session = QStringLiteral("session");
        bin::copyToCharField(h + SessionOffset, ShortTextSize, session);
        bin::copyToCharField(h + CommentOffset, CommentSize, QStringLiteral("Comment"));
        bin::copyToCharField(h + Venue2Offset, Venue2Size, QStringLiteral("venue2"));
        bin::copyToCharField(h + Car2Offset, ShortTextSize, QStringLiteral("car2"));
        bin::copyToCharField(h + CarDescOffset, CarDescSize, QStringLiteral("carDesc"));
        bin::copyToCharField(h + Car3Offset, ShortTextSize, QStringLiteral("car3"));

        uint32_t dataOffset = firstData;
        for (int i = 0; i < count; ++i) {
            const ld::Channel &c = m_channels.at(size_t(i)).meta;
            const int at = ld::HeaderBlockSize + ld::DescriptorSize * i;
            char *d = h + at;
            bin::put<uint32_t>(d, DescPrevOffset, i == 0 ? 0u : uint32_t(at - ld::DescriptorSize));
            bin::put<uint32_t>(d, DescNextOffset, i == count - 1 ? 0u : uint32_t(at + ld::DescriptorSize));
            bin::put<uint32_t>(d, DescDataOffset, dataOffset);
            bin::put<uint32_t>(d, DescSampleCount, m_sampleCount);
            bin::put<uint16_t>(d, DescCode, c.code);
            bin::put<uint16_t>(d, DescDataType, c.dataType);
            bin::put<uint16_t>(d, DescSampleSize, c.sampleSize);
            bin::put<uint16_t>(d, DescRate, m_log.logRate);
            bin::put<int16_t>(d, DescShift, 0);
            bin::put<int16_t>(d, DescMultiply, 1);
            bin::put<int16_t>(d, DescScale, 1);
            bin::put<int16_t>(d, DescDecimals, c.decimals);
            bin::copyToCharField(d + DescName, DescNameSize, c.name);
            bin::copyToCharField(d + DescShortName, DescShortNameSize, c.shortName);
            bin::copyToCharField(d + DescUnit, DescUnitSize, c.unit);
            dataOffset += uint32_t(c.sampleSize) * m_sampleCount;
        }
        return bytes;
    }

    // The data block of channel `i`. Log channels and the GPS channels of
    // single records are built here, one at a time, so that only one of
    // them sits in memory at once; those of the lap timer come from its
    // passes, waited for here.
    QByteArray samples(int i) const
    {
        const Entry &e = m_channels.at(size_t(i));
        if (e.gpsSource) {
            switch (*e.gpsSource) {
            case Source::Beacon: return m_timerChannels.get().beacon;
            case Source::GainLoss: return m_timerChannels.get().gainLoss;
            case Source::LapDistance: return m_timerChannels.get().lapDistance;
            default: return recordSamples(*e.gpsSource);
            }
        }
        const char *block = m_log.channelData(e.directoryIndex);
        QByteArray out(qsizetype(m_sampleCount) * 2, Qt::Uninitialized);
        char *to = out.data();
        for (uint32_t j = 0; j < m_sampleCount; ++j) {
            const qsizetype record = m_kept ? qsizetype((*m_kept)[j]) : qsizetype(j);
            std::memcpy(to + qsizetype(j) * 2, block + record * 2, 2);
        }
        return out;
    }

private:
    enum class Source { Sats, Altitude, Lat, Lon, Heading, Time, Date, Speed, Beacon, GainLoss, LapDistance };

    struct Entry
    {
        ld::Channel meta;
        int directoryIndex = -1;          // the log channel copied at write time
        std::optional<Source> gpsSource;  // or the GPS channel made from the records
    };

    // The channels the lap timer's passes give.
    struct TimerChannels
    {
        QByteArray beacon;
        QByteArray gainLoss;
        QByteArray lapDistance;
    };

    // The channel holds recordCount records inside the data (the reader
    // guarantees it for every channel it did not list as mismatched; the
    // check keeps this code safe on its own).
    bool isComplete(int index, int width) const
    {
        if (m_log.isMismatched(m_log.channelIds.at(index)))
            return false;
        const qint64 offset = m_log.channelOffsets.value(index, -1);
        if (offset < 0 || offset > m_log.logData.size())
            return false;
        return (uint64_t(m_log.logData.size()) - uint64_t(offset)) / uint64_t(width)
               >= uint64_t(m_log.recordCount);
    }

    void selectChannels()
    {
        // Position of each custom-named id among the directory's custom
        // channels: its name and float flag in the log are found there, also
        // when another custom channel before it is not exported.
        int customPosition = 0;
        for (int i = 0; i < m_log.channelIds.size(); ++i) {
            const uint8_t id = m_log.channelIds.at(i);
            const int position = olog::isCustomNamed(id) ? customPosition++ : -1;
            if (id < olog::FirstModuleId) {
                if (isComplete(i, olog::SensorRecordWidth))
                    addSensor(i, id, position);
            } else if (id == oKiroEnums::Module_GPS) {
                if (m_gpsIndex < 0 && isComplete(i, olog::GpsRecordWidth))
                    m_gpsIndex = i;
            } else if (id == oKiroEnums::Module_GPS_GainLoss) {
                if (m_dashGainLossIndex < 0 && isComplete(i, 2))
                    m_dashGainLossIndex = i;
            }
        }
        // Groups in file order: sensors, the GPS channels, the dash's gain/loss.
        if (m_dashGainLossIndex >= 0) {
            Entry e;
            e.meta.code = 10001;
            e.meta.decimals = 3;
            e.meta.name = QStringLiteral("GainLoss_Dash");
            e.meta.shortName = QStringLiteral("GL_Dash");
            e.directoryIndex = m_dashGainLossIndex;
            m_tail.push_back(e);
        }
    }

    void addSensor(int index, uint8_t id, int customPosition)
    {
        const LdSensorEntry &s = m_settings.sensors.at(id);
        // Ids without a sensor object have no code, name or unit to give.
        if (!s.exists)
            return;
        Entry e;
        e.directoryIndex = index;
        e.meta.code = saturateToUint16(s.code);
        e.meta.unit = s.unit;
        if (s.custom) {
            const bool named = customPosition >= 0 && customPosition < m_log.customChannelNames.size();
            const QString name = Tools::translit(named ? m_log.customChannelNames.at(customPosition) : s.ownName);
            e.meta.name = name;
            e.meta.shortName = name;
            const bool isFloat = named && customPosition < m_log.customChannelIsFloat.size()
                    ? m_log.customChannelIsFloat.at(customPosition) != 0
                    : s.isFloat;
            e.meta.decimals = isFloat ? 2 : 0;
        } else {
            e.meta.name = s.longName;
            e.meta.shortName = s.shortName;
            e.meta.decimals = s.isFloat ? 2 : 0;
        }
        m_channels.push_back(e);
    }

    OlogGpsRecord gpsRecord(uint32_t record) const
    {
        return OlogGpsRecord::fromBytes(m_log.channelData(m_gpsIndex) + qsizetype(record) * OlogGpsRecord::Size);
    }

    // Every GPS record decoded and prepared for the lap timer once, for its
    // five passes, with the distance from the position before it that the
    // timer will most often ask for. Each record stands alone, so the work
    // is shared out between threads.
    void prepareRecords()
    {
        const uint32_t count = m_log.recordCount;
        m_prepared.resize(count);
        inParallel(count, [this](uint32_t first, uint32_t end) {
            for (uint32_t i = first; i < end; ++i)
                m_prepared[i] = GPS::prepare(gpsRecord(i));
        });
        inParallel(count, [this](uint32_t first, uint32_t end) {
            for (uint32_t i = first; i < end; ++i) {
                const GeoPoint &here = m_prepared[i].point;
                if (std::isnan(here.lat) || std::isnan(here.lon))
                    continue;
                // A fix repeated over several records is the same position:
                // the track point before is the last one that differs.
                const uint32_t stop = i > StepLookBack ? i - StepLookBack : 0;
                for (uint32_t j = i; j-- > stop;) {
                    const GeoPoint &before = m_prepared[j].point;
                    if (std::isnan(before.lat) || std::isnan(before.lon))
                        break;
                    if (before.lat != here.lat || before.lon != here.lon) {
                        GPS::prepareStep(m_prepared[i], before);
                        break;
                    }
                }
            }
        });
    }

    uint32_t recordAt(uint32_t j) const { return m_kept ? (*m_kept)[j] : j; }

    void setUpLapTimer(GPS &gps) const
    {
        gps.setUtcOffset(m_settings.utcOffsetSecs);
        gps.stopLap();
        gps.resetLap();
        float lat = 0, lon = 0, course = 0;
        if (m_log.version != 0 && hasAll(m_log.startPointLat, m_log.startPointLon, m_log.startPointCourse)) {
            lat = m_log.startPointLat;
            lon = m_log.startPointLon;
            course = m_log.startPointCourse;
        } else if (hasAll(m_settings.startLat, m_settings.startLon, m_settings.startCourse)) {
            lat = m_settings.startLat;
            lon = m_settings.startLon;
            course = m_settings.startCourse;
        }
        gps.setStartLine(lat, lon, StartLineWidthMetres, course);
        gps.clearTrack();
    }

    // Runs the lap timer over every record and decides which records stay.
    void compensateLaps(GPS &gps)
    {
        gps.clearTrack();
        gps.stopLap();
        gps.resetLap();
        std::vector<Marker> markers;
        for (uint32_t i = 0; i < m_log.recordCount; ++i) {
            gps.processRecord(m_prepared[i]);
            const int16_t offset = gps.takeCrossingOffset();
            if (offset != NoCrossing) {
                Marker m;
                m.offset = offset;
                m.index = i;
                markers.push_back(m);
            }
        }
        const QVariantList laps = gps.lapsList();
        if (laps.isEmpty() || markers.size() != size_t(laps.size()) + 1)
            return;

        const int64_t rate = m_log.logRate;
        const int64_t recordMs = 1000 / rate;
        std::vector<Segment> segments;
        for (qsizetype g = 0; g < laps.size(); ++g) {
            const Marker &from = markers.at(size_t(g));
            const Marker &to = markers.at(size_t(g) + 1);
            const int64_t u = int64_t(to.index) - int64_t(from.index);
            const int64_t v = u * 1000 / rate / 1000 * 1000;
            const int64_t m = laps.at(g).toMap().value(QStringLiteral("lapTimeMsecs")).toLongLong();
            const int64_t w = m != 0 && m < v ? (v - m) / recordMs : 0;
            Segment s;
            s.first = from.index;
            s.end = to.index;
            s.step = u > 0 && w * 100 / u < 10 ? w : 0;
            segments.push_back(s);
        }

        std::vector<uint32_t> kept;
        kept.reserve(m_log.recordCount);
        for (uint32_t i = 0; i < segments.front().first; ++i)
            kept.push_back(i);
        for (const Segment &s : segments)
            appendThinned(kept, s.first, s.end, s.step);
        for (uint32_t i = segments.back().end; i < m_log.recordCount; ++i)
            kept.push_back(i);
        m_kept = std::move(kept);
    }

    struct GpsChannelDef
    {
        Source source;
        uint16_t code;
        const char *name;
        const char *shortName;
        const char *unit;
        int16_t decimals;
        uint16_t dataType;
        uint16_t sampleSize;
    };

    void buildGpsChannels()
    {
        static const GpsChannelDef gpsChannels[] = {
            {Source::Sats, 8067, "GPS Sats Used", "GPSSats", "", 0, 5, 4},
            {Source::Altitude, 8099, "GPS Altitude", "GPS Alt", "m", 1, 5, 4},
            {Source::Lat, 8112, "GPS Latitude", "GPSLat", "deg", 7, 5, 4},
            {Source::Lon, 8113, "GPS Longitude", "GPSLong", "deg", 7, 5, 4},
            {Source::Heading, 8115, "GPS Heading", "GPSHead", "deg", 2, 5, 4},
            {Source::Time, 8116, "GPS Time", "GPSTime", "", 3, 5, 4},
            {Source::Date, 8117, "GPS Date", "GPSDate", "", 0, 5, 4},
            {Source::Speed, 8162, "GPS Speed", "GPS Spd", "km/h", 1, 5, 4},
            {Source::Beacon, 110, "Beacon", "Beacon", "", 0, 0, 2},
            {Source::GainLoss, 10000, "GainLoss_Log", "GL_Log", "", 3, 3, 2},
            {Source::LapDistance, 125, "Lap Distance", "Lap Dis", "m", 0, 3, 2},
        };

        prepareRecords();
        runLapTimer();

        for (const GpsChannelDef &def : gpsChannels) {
            Entry e;
            e.meta.code = def.code;
            e.meta.name = QString::fromUtf8(def.name);
            e.meta.shortName = QString::fromUtf8(def.shortName);
            e.meta.unit = QString::fromUtf8(def.unit);
            e.meta.decimals = def.decimals;
            e.meta.dataType = def.dataType;
            e.meta.sampleSize = def.sampleSize;
            e.gpsSource = def.source;
            m_channels.push_back(e);
        }
    }

    // The export's own lap timer (the kernel's serves the GUI thread) lives
    // on a thread of its own for its five passes. The compensation pass
    // decides which records stay; the caller waits for that, as the layout
    // of the file depends on it. The passes after it (the satellite
    // channel's, which gives nothing of the timer but leaves it as the beacon
    // pass finds it, the beacon's, the gain/loss and the lap distance) each
    // start from the timer as the pass before left it, so they run in turn,
    // while the caller lays out and writes the other channels. The kept
    // records do not change once the caller has them.
    void runLapTimer()
    {
        auto keptPromise = std::make_shared<std::promise<void>>();
        std::future<void> keptReady = keptPromise->get_future();
        auto passes = [this, keptPromise] {
            GPS gps;
            try {
                setUpLapTimer(gps);
                compensateLaps(gps);
                keptPromise->set_value();
            } catch (...) {
                keptPromise->set_exception(std::current_exception());
                throw;
            }
            const uint32_t n = m_kept ? uint32_t(m_kept->size()) : m_log.recordCount;
            driveTimer(gps, n);
            TimerChannels channels;
            channels.beacon = beaconSamples(gps, n);
            channels.gainLoss = timerSamples(gps, Source::GainLoss, n);
            channels.lapDistance = timerSamples(gps, Source::LapDistance, n);
            return channels;
        };
        try {
            m_timerChannels = std::async(std::launch::async, passes).share();
        } catch (const std::system_error &) {
            // No thread to be had: all of it here and now.
            m_timerChannels = std::async(std::launch::deferred, passes).share();
            m_timerChannels.wait();
        }
        keptReady.get();
    }

    void driveTimer(GPS &gps, uint32_t n)
    {
        gps.stopLap();
        gps.resetLap();
        for (uint32_t j = 0; j < n; ++j)
            gps.processRecord(m_prepared[recordAt(j)]);
    }

    QByteArray timerSamples(GPS &gps, Source source, uint32_t n)
    {
        gps.stopLap();
        gps.resetLap();
        QByteArray out(qsizetype(n) * 2, '\0');
        for (uint32_t j = 0; j < n; ++j) {
            gps.processRecord(m_prepared[recordAt(j)]);
            const double value = source == Source::GainLoss ? gps.gainLossMsecs() : gps.lapDistance();
            bin::put<int16_t>(out.data() + qsizetype(j) * 2, 0, olog::saturateToInt16(value));
        }
        return out;
    }

    // A GPS channel whose samples each come from their record alone.
    QByteArray recordSamples(Source source) const
    {
        const uint32_t n = m_sampleCount;
        QByteArray out(qsizetype(n) * 4, '\0');
        char *to = out.data();
        for (uint32_t j = 0; j < n; ++j) {
            const OlogGpsRecord &r = m_prepared[recordAt(j)].record;
            char *at = to + qsizetype(j) * 4;
            switch (source) {
            case Source::Sats: bin::put<int32_t>(at, 0, r.satellites); break;
            case Source::Altitude: bin::put<int32_t>(at, 0, r.altitude); break;
            case Source::Lat: bin::put<int32_t>(at, 0, gpsLatitudeSample(r)); break;
            case Source::Lon: bin::put<int32_t>(at, 0, gpsLongitudeSample(r)); break;
            case Source::Heading: bin::put<int32_t>(at, 0, gpsHeadingSample(r)); break;
            case Source::Time: bin::put<int32_t>(at, 0, gpsTimeSample(r)); break;
            case Source::Date: bin::put<int32_t>(at, 0, gpsDateSample(r)); break;
            case Source::Speed: bin::put<int32_t>(at, 0, gpsSpeedSample(r)); break;
            case Source::Beacon:
            case Source::GainLoss:
            case Source::LapDistance: break;
            }
        }
        return out;
    }

    QByteArray beaconSamples(GPS &gps, uint32_t n)
    {
        std::vector<int16_t> beacon(n, ld::BeaconIdle);
        std::vector<Marker> markers;
        gps.stopLap();
        gps.resetLap();
        for (uint32_t j = 0; j < n; ++j) {
            gps.processRecord(m_prepared[recordAt(j)]);
            const int16_t offset = gps.takeCrossingOffset();
            if (offset != NoCrossing) {
                Marker m;
                m.offset = offset;
                m.index = j;
                markers.push_back(m);
            }
        }
        auto put = [&beacon](int64_t index, int16_t value) {
            if (index >= 0 && uint64_t(index) < beacon.size())
                beacon[size_t(index)] = value;
        };

        const int64_t rate = m_log.logRate;
        const int64_t step = 1000 / rate;
        for (Marker &m : markers) {
            // The first record of the whole second the crossing lies in.
            const int64_t r = int64_t(m.index) * step / 1000 * 1000 / step;
            put(r, m.a);
            put(r + 1, m.b);
            if (r < int64_t(m.index)) {
                int64_t t = (int64_t(m.index) - r) * 1000 / rate;
                if (t > m.offset)
                    t -= m.offset;
                m.total = saturateToInt16(int64_t(m.total) + t + 1000);
            }
            m.index = uint32_t(r);
            put(r + 2, m.total);
        }

        const QVariantList laps = gps.lapsList();
        if (!laps.isEmpty() && markers.size() == size_t(laps.size()) + 1) {
            int64_t k = ld::BeaconFirstValue;
            for (qsizetype c = 0; c < laps.size(); ++c) {
                const QVariantMap lap = laps.at(c).toMap();
                Marker &from = markers.at(size_t(c));
                Marker &to = markers.at(size_t(c) + 1);
                const int64_t recordMs = (int64_t(to.index) - int64_t(from.index)) * 1000 / rate;
                const int64_t correction = lap.value(QStringLiteral("lapTimeMsecs")).toLongLong()
                        + from.total - to.total - recordMs;
                if (lap.value(QStringLiteral("isLapValid")).toBool()
                    && std::llabs(correction) <= ld::MaxLapCorrectionMsecs) {
                    to.total = saturateToInt16(int64_t(to.total) + correction);
                    ++k;
                } else {
                    --k;
                }
                to.a = saturateToInt16(k);
                put(to.index, to.a);
                put(int64_t(to.index) + 2, to.total);
            }
        }

        QByteArray out(qsizetype(n) * 2, '\0');
        for (uint32_t j = 0; j < n; ++j)
            bin::put<int16_t>(out.data() + qsizetype(j) * 2, 0, beacon[j]);
        return out;
    }

    const OlogData &m_log;
    const LdExportSettings &m_settings;
    std::vector<Entry> m_channels;
    std::vector<Entry> m_tail;
    int m_gpsIndex = -1;
    int m_dashGainLossIndex = -1;
    ld::KeptRecords m_kept;
    uint32_t m_sampleCount = 0;
    std::vector<PreparedGpsRecord> m_prepared;
    // Last, so that it goes first: its end waits for the passes, which read
    // the members above.
    std::shared_future<TimerChannels> m_timerChannels;
};

} // namespace

namespace ld {

QString textEmptyLog()
{
    return QStringLiteral("пустой лог");
}

QString textReadError()
{
    return QStringLiteral("Ошибка #OL101");
}

QByteArray buildFile(const OlogData &log, const LdExportSettings &settings, const QString &outputPath,
                     const QDateTime &exportTime)
{
    LdBuilder builder(log, settings);
    if (!builder.fileEnd())
        return {};
    QByteArray file = builder.head(outputPath, exportTime);
    for (int i = 0; i < builder.channelCount(); ++i)
        file += builder.samples(i);
    return file;
}

int convertOlogToLd(const QString &inputPath, const QString &outputPath, const LdExportSettings &settings,
                    const LogExportReport &report, const QDateTime &exportTime, qsizetype maxLogDataSize)
{
    ExportDisplay display(report);
    // Writing over the log would leave its export in place of the log.
    if (olog::isTheLogItself(inputPath, outputPath)) {
        display.fail(olog::textTargetIsTheLog());
        return 0;
    }
    QByteArray logData;
    OlogData log;
    QString error;
    if (!olog::readOlogFile(inputPath, logData, log, &error, maxLogDataSize)) {
        display.fail(error);
        display.inform(textReadError());
        return 0;
    }
    if (log.channelCount <= 1) {
        display.fail(textEmptyLog());
        return 0;
    }

    LdBuilder builder(log, settings);
    if (!builder.fileEnd()) {
        display.fail(textReadError());
        return 0;
    }

    // The file appears under its name, replacing an existing one, only once
    // it is whole.
    QSaveFile out(outputPath);
    if (!out.open(QIODevice::WriteOnly)) {
        display.fail(olog::textNoRightsToCreate());
        return 0;
    }
    display.progress(1);
    const QByteArray head = builder.head(outputPath, exportTime);
    bool written = out.write(head) == head.size();
    for (int i = 0; written && i < builder.channelCount(); ++i) {
        const QByteArray block = builder.samples(i);
        written = out.write(block) == block.size();
    }
    // The file may still fail to take its name (a name too long for the
    // file system, a folder in the way): the progress shown ends all the
    // same.
    if (!written || !safeFiles::commit(out)) {
        display.fail(olog::textNoRightsToCreate());
        return 0;
    }

    display.succeed(olog::exportFinishedText(outputPath));
    return 1;
}

} // namespace ld
