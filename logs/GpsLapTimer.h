#pragma once

// The lap timer. It is given a start line and then the GPS fixes of one log,
// one at a time and in log order; it detects the crossings of the line, times
// each lap with a crossing moment interpolated between two fixes, keeps the
// track of the running lap, collects the finished laps, keeps the best lap of
// the run as the reference lap (with its packed reference-lap record) and
// tells the gain or loss of the running lap against it.
//
// States:
//
//   no line --setStartLine(valid)--> waiting --crossing--> lap running
//                                       ^                    |  |
//                                       +-- gap > 60 s, -----+  | crossing >= 20 s
//                                           slow > 60 s         v after the start
//                                                     lap finished, next lap running

#include "OlogFormat.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <array>
#include <cstdint>
#include <vector>

struct UtmPoint
{
    double easting = 0;
    double northing = 0;
};

// A position with what every geodesic distance from it needs of its
// latitude alone, worked out once: the sine and cosine of its reduced
// latitude, and the cosine of the latitude itself for the cheap bound.
struct GeoPoint
{
    double lat = 0;
    double lon = 0;
    double sinU = 0;
    double cosU = 0;
    double cosLat = 0;
};

// A GPS record with what the lap timer derives from it worked out once, for
// a caller that drives the timer over the same records several times. It
// also keeps the distance to it from one earlier point: the lap timer takes
// that value when its previous track point is that point, bit for bit, and
// otherwise works the distance out and keeps it for the next pass.
struct PreparedGpsRecord
{
    OlogGpsRecord record;
    GeoPoint point; // the record's position, NaN when it has none
    float speedKnots = 0;
    float courseDegrees = 0;
    bool hasStep = false;
    double stepFromLat = 0;
    double stepFromLon = 0;
    double stepMetres = 0;
};

// The track of one lap as the lap timer kept it while timing it, with the
// lap's time: what its reference-lap arrays hold when it is the best lap,
// and, for each point, the record it came from (counted from the first
// record given since the last reset). A lap that was broken off keeps its
// track as far as the lap timer followed it, and no time.
struct LapTrack
{
    QList<double> distances;
    QList<int32_t> times;
    QList<double> lats;
    QList<double> lons;
    QList<int16_t> speeds;
    QList<uint32_t> records;
    uint32_t lapMsecs = 0;
};

class GPS : public QObject
{
    Q_OBJECT
public:
    // Width of the start line the lap search builds, metres.
    static constexpr double DefaultLineWidth = 20.0;

    GPS();

    void setStartLine(double lat, double lon, double width, double course);
    void resetLap();
    void stopLap();
    void clearTrack();
    void processRecord(OlogGpsRecord record);
    // The same for a prepared record; identical in every effect.
    void processRecord(PreparedGpsRecord &prepared);
    static PreparedGpsRecord prepare(const OlogGpsRecord &record);
    // Keeps the distance from `from` to the record in it.
    static void prepareStep(PreparedGpsRecord &prepared, const GeoPoint &from);

    // Vincenty's inverse formula on WGS-84, metres. `degToRad` lets the
    // kernel's distance operation use its own (equal) factor.
    static double geodesicDistance(double lat1, double lon1, double lat2, double lon2);
    static double vincentyDistance(double lat1, double lon1, double lat2, double lon2,
                                   double degToRad);
    // The same from points prepared once; bit for bit the same result.
    static GeoPoint geoPoint(double lat, double lon, double degToRad);
    static double vincentyDistance(const GeoPoint &from, const GeoPoint &to, double degToRad);
    // True only when the geodesic distance is certainly greater than
    // `limit`, judged from the latitude and longitude differences alone;
    // false means "compute it". Used before every distance that is only
    // compared with a limit.
    static bool certainlyFartherThan(const GeoPoint &from, const GeoPoint &to, double limit);
    static UtmPoint toUtm(double lat, double lon);
    double distanceToStartLine(double lat, double lon) const;

    double gainLossMsecs();
    int16_t lastGainLossMsecs() const { return m_gainLossCache; }
    double lapDistance() const { return m_lapDistance; }
    QVariantList lapsList() const { return m_lapsList; }
    QString bestLapText() const { return m_bestLapText; }
    QString bestLapFullText() const { return m_bestLapFullText; }
    QString lastLapText() const { return m_lastLapText; }
    QString currentLapTimeText() const;
    QString lapNumberText() const;
    int lapNumber() const;
    QString gainLossText();
    int16_t takeCrossingOffset();
    QByteArray bestLapRecord() const;
    // With `keep`, every lap of the run leaves its track behind, one per
    // entry of the lap list (a broken lap's with no time), until the next
    // reset; the lap search asks for them, the other runs do not.
    void setKeepLapTracks(bool keep) { m_keepLapTracks = keep; }
    QList<LapTrack> takeLapTracks();
    void setUtcOffset(int32_t seconds) { m_utcOffsetSecs = seconds; }

    bool isStartLineValid() const { return m_startLineValid; }
    bool isLapRunning() const { return m_lapStartTime != 0; }
    double currentLat() const { return m_currentLat; }
    double currentLon() const { return m_currentLon; }

    // "m:ss.zzz" of a time of day (minutes within the hour); empty when
    // negative or 24 hours or more.
    static QString lapTimeText(int64_t msecs);

    // The engine's time base: the record's month times a mean Gregorian
    // month, plus its day, plus the time of day; it holds no year.
    static constexpr int64_t EngineMonthSecs = 2629746;
    static constexpr int64_t EngineDaySecs = 86400;
    // The offset added to a finish moment for the lap list (the dash's zone).
    int32_t utcOffset() const { return m_utcOffsetSecs; }

Q_SIGNALS:
    void lapRunningStateChanged(bool newState);

public Q_SLOTS:
    void loadRefLap();
    void eraseRefLap();

private:
    void process(const OlogGpsRecord &record, PreparedGpsRecord *prepared);
    double engineTime(const OlogGpsRecord &record, uint8_t *month, uint8_t *day) const;
    double crossingOffsetMsecs(float speedKnots) const;
    void startLap(double d, const OlogGpsRecord &record, float speedKnots);
    void finishLap(double d, const OlogGpsRecord &record, float speedKnots);
    void restartTrack(double firstPointTime, float speedKnots);
    void appendTrackPoint(double time, float speedKnots);
    void storeReference();
    const GeoPoint &currentPoint();
    double distanceFromCurrent(const GeoPoint &to);
    bool nearStartPoint();
    double stepDistance(PreparedGpsRecord *prepared);
    const GeoPoint &refPoint(qsizetype i);

    bool m_startLineValid = false;
    double m_startLat = 0;
    double m_startLon = 0;
    double m_startCourse = 0;
    GeoPoint m_startPoint;
    double m_x1 = 0, m_y1 = 0, m_x2 = 0, m_y2 = 0;
    double m_lineLength = 0;
    double m_a = 0, m_b = 0, m_c = 0;

    bool m_lapWasStarted = false;
    double m_lapStartTime = 0;
    double m_prevSampleTime = 0;
    double m_lastSampleTime = 0;
    double m_prevLineDistance = 0;
    double m_lapDistance = 0;
    int32_t m_utcOffsetSecs = 0;
    uint32_t m_bestLapMsecs = 0;
    QString m_bestLapText;
    QString m_bestLapFullText;
    QString m_lastLapText;
    QVariantList m_lapsList;
    double m_currentLat = 0;
    double m_currentLon = 0;
    GeoPoint m_currentPoint; // of m_currentLat and m_currentLon once m_currentPointReady
    bool m_currentPointReady = false;
    double m_crossingOffset = 2;
    int16_t m_gainLossCache = 0;

    QList<double> m_trackDistances;
    QList<int32_t> m_trackTimes;
    QList<double> m_trackLats;
    QList<double> m_trackLons;
    QList<int16_t> m_trackSpeeds;
    QList<uint32_t> m_trackRecords;
    // Records given since the last reset, and the laps' tracks kept.
    uint32_t m_recordCount = 0;
    bool m_keepLapTracks = false;
    QList<LapTrack> m_lapTracks;
    // The track of the lap the lap timer stopped following, kept for the
    // broken lap's entry.
    LapTrack m_stoppedTrack;

    QList<double> m_refDistances;
    QList<int32_t> m_refTimes;
    QList<double> m_refLats;
    QList<double> m_refLons;
    QList<int16_t> m_refSpeeds;
    std::array<char, 48> m_refHeader{};
    // The reference points prepared for distances, filled as the gain/loss
    // search reaches them (the reference changes only as a whole).
    std::vector<GeoPoint> m_refPoints;
    std::vector<bool> m_refPointReady;
    // The packed record is built from the reference only when asked for:
    // a run replaces its best lap many times, the caller wants the last.
    mutable QByteArray m_bestLapRecord;
    mutable bool m_bestLapRecordStale = false;

    uint8_t m_lastMonth = 0;
    uint8_t m_lastDay = 0;
    double m_slowSince = 0;
    GeoPoint m_prevPoint; // the previous track point, for summing the lap distance
    uint32_t m_nearestRefIndex = 0;
};
