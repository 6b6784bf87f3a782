/*
 * Times laps from a stream of GPS records and compares the running lap with a stored reference
 * lap. setStartLine has to come first: until a line is valid, records are only counted. Each
 * record then goes through process, which waits for the signed distance to the line to turn from
 * negative to zero or above and calls startLap or finishLap; between crossings it extends the
 * lap's track arrays. A finished lap can become the reference through storeReference, and
 * gainLossMsecs looks up the current position in it. An m_lapStartTime of 0 means that no lap is
 * running.
 */
#include "GpsLapTimer.h"

#include "BinaryFields.h"
#include "RefLapAndStartLine.h"

#include <QDateTime>
#include <QLocale>
#include <QTime>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

namespace {

constexpr double DegToRad = 0.017453292519943295;

// WGS-84
constexpr double SemiMajor = 6378137.0;
constexpr double SemiMinor = 6356752.314245;
constexpr double Flattening = 0.0033528106647474805;
constexpr double OneMinusF = 0.9966471893352525;
constexpr double SecondEccSquaredTimesB2 = 272331606109.84375; // a^2 - b^2
constexpr double SemiMinorSquared = 40408299984659.16;
constexpr int VincentyMaxIterations = 100;
// Radians of longitude; at the equator 1e-12 is less than a hundredth of a millimetre.
constexpr double VincentyTolerance = 1e-12;

// Transverse Mercator
constexpr double UtmScale = 0.9996;
constexpr double EccSquared = 0.006694379983166804;
// Follows from EccSquared as e^2 / (1 - e^2); the two must be changed together.
constexpr double EccPrimeSquared = 0.006739496735207596;

// Every month counts the same length, so engineTime gives a scale for differences, not a calendar
// date.
constexpr double MeanMonthMsecs = GPS::EngineMonthSecs * 1000.0;
constexpr double DayMsecs = GPS::EngineDaySecs * 1000.0;

constexpr double StartRadiusMetres = 20.0;
constexpr float MovingKnots = 0.5f;
constexpr float LapKnots = 1.0f;
constexpr double CourseTolerance = 100.0;
constexpr double StopAfterMsecs = 60000.0;
constexpr double MinimumLapMsecs = 20000.0;
// 1852 m per 3600 s.
constexpr double MetresPerSecondPerKnot = 0.51444;
// 1.852 km/h per knot, times ten.
constexpr double KnotsToTenthsKmh = 18.52;
// Marks "no crossing to report" in m_crossingOffset. It lies inside the range of real offsets, so
// startLap and finishLap store an offset that truncates to 2 as 3.
constexpr double NoCrossing = 2.0;
// Milliseconds. gainLossMsecs returns exactly this value, with its sign, for everything at or
// beyond it, and gainLossText compares with it by equality.
constexpr double GainLossLimit = 9000.0;
constexpr double NearStartMetres = 20.0;
constexpr double InterpolationRangeMetres = 300.0;

// The cheap bound. A meridian arc is never shorter than its angle times
// a(1 - e^2), the meridian's smallest radius of curvature (6335439.327 m),
// and a path between two points a distance D apart keeps within D / that
// radius of their latitude, where a parallel's radius is at least a cos(lat).
// The bound is used only off the poles and for points less than a quarter
// turn of longitude apart, where the formula always converges; its margin
// is far above the formula's own error.
constexpr double MinMeridianRadius = 6335439.0;
constexpr double BoundMaxLatitude = 89.0;
constexpr double BoundMaxLongitudeStep = 90.0;
constexpr double BoundMarginMetres = 0.01;

const QString NoLapTime = QStringLiteral("0:0.00");

// Meant for integer types: converting a double outside the range of T is undefined, so the limits
// are tested before the cast. With int16_t, 40000.0 gives 32767 and NaN gives 0.
template<typename T>
T clampTo(double value)
{
    if (std::isnan(value))
        return T(0);
    if (value <= double(std::numeric_limits<T>::min()))
        return std::numeric_limits<T>::min();
    if (value >= double(std::numeric_limits<T>::max()))
        return std::numeric_limits<T>::max();
    return T(value);
}

int16_t tenthsKmh(float knots)
{
    return olog::saturateToInt16(double(knots) * KnotsToTenthsKmh);
}

double planarDistance(double x1, double y1, double x2, double y2)
{
    // The subtraction is done in double and only the difference is narrowed. Northings run into
    // millions of metres, where a float would already have lost the fractions.
    const float dx = float(x1 - x2);
    const float dy = float(y1 - y2);
    return double(std::sqrt(dx * dx + dy * dy));
}

// Height of the triangle with base `base` over the far corner, by Heron's
// formula. Rounding can push the product a hair below zero for a corner on
// the base line; that is a height of 0, not NaN.
bool sameBits(double a, double b)
{
    // Compares bits instead of using ==, so a NaN matches itself and a cached step from such a
    // position is still recognised; 0.0 and -0.0 count as different.
    return std::memcmp(&a, &b, sizeof a) == 0;
}

double heronHeight(double base, double sideA, double sideB)
{
    const double p = (base + sideA + sideB) / 2;
    // With base 5 and sides 3 and 4, p is 6, the product 6 * 1 * 3 * 2 = 36 and the height 2 * 6 /
    // 5 = 2.4. A NaN side passes through max and comes out as NaN.
    const double product = p * (p - base) * (p - sideA) * (p - sideB);
    return 2 * std::sqrt(std::max(product, 0.0)) / base;
}

} // namespace

// ---- geometry ------------------------------------------------------------

double GPS::geodesicDistance(double lat1, double lon1, double lat2, double lon2)
{
    return vincentyDistance(lat1, lon1, lat2, lon2, DegToRad);
}

double GPS::vincentyDistance(double lat1, double lon1, double lat2, double lon2, double degToRad)
{
    return vincentyDistance(geoPoint(lat1, lon1, degToRad), geoPoint(lat2, lon2, degToRad), degToRad);
}

// Works out the trigonometry that depends on one position alone, so that a point measured against
// many others, such as the start point or a reference point, pays for it once.
GeoPoint GPS::geoPoint(double lat, double lon, double degToRad)
{
    GeoPoint p;
    p.lat = lat;
    p.lon = lon;
    const double U = std::atan(OneMinusF * std::tan(lat * degToRad));
    p.sinU = std::sin(U);
    p.cosU = std::cos(U);
    // Uses DegToRad whatever factor was passed in, because certainlyFartherThan, which reads
    // cosLat, also works with DegToRad.
    p.cosLat = std::cos(lat * DegToRad);
    return p;
}

// True is a proof that the distance exceeds `limit`; false only means undecided, and the caller
// then needs vincentyDistance.
bool GPS::certainlyFartherThan(const GeoPoint &from, const GeoPoint &to, double limit)
{
    const double reach = limit + BoundMarginMetres;
    const double lonStep = std::fabs(to.lon - from.lon);
    // Written so that NaN fails every test: then nothing is certain.
    if (!(std::fabs(from.lat) <= BoundMaxLatitude && std::fabs(to.lat) <= BoundMaxLatitude
          && lonStep <= BoundMaxLongitudeStep && reach >= 0 && reach < MinMeridianRadius)) {
        return false;
    }
    const double latStep = std::fabs(to.lat - from.lat);
    // Latitude alone may settle it. For a limit of 20 m, a step of 0.001 degrees gives about 110.6
    // m, more than the reach of 20.01 m.
    if (latStep * DegToRad * MinMeridianRadius > reach)
        return true;
    const double band = reach / MinMeridianRadius; // radians of latitude the path may stray
    // A cosine changes by no more than its angle does, so subtracting the band gives a lower bound
    // for the cosine of every latitude a path of length `reach` can touch.
    const double parallelCos = std::min(from.cosLat, to.cosLat) - band;
    return lonStep * DegToRad * SemiMajor * parallelCos > reach;
}

double GPS::vincentyDistance(const GeoPoint &from, const GeoPoint &to, double degToRad)
{
    // Without this test a NaN would never meet the tolerance and the function would end in the
    // "not converged" return of 0, making a fix without a position look as if it stood on the
    // other point.
    if (std::isnan(from.lat) || std::isnan(from.lon) || std::isnan(to.lat) || std::isnan(to.lon))
        return std::numeric_limits<double>::quiet_NaN();

    const double L = (to.lon - from.lon) * degToRad;
    const double sinU1 = from.sinU, cosU1 = from.cosU;
    const double sinU2 = to.sinU, cosU2 = to.cosU;

    double lambda = L;
    double sinSigma = 0, cosSigma = 0, sigma = 0, cosSqAlpha = 0, cos2SigmaM = 0;
    bool converged = false;
    for (int i = 0; i < VincentyMaxIterations; ++i) {
        const double sinLambda = std::sin(lambda);
        const double cosLambda = std::cos(lambda);
        const double t1 = cosU2 * sinLambda;
        const double t2 = cosU1 * sinU2 - sinU1 * cosU2 * cosLambda;
        sinSigma = std::sqrt(t1 * t1 + t2 * t2);
        // Coinciding points end here; sinAlpha below divides by sinSigma.
        if (sinSigma == 0)
            return 0;
        cosSigma = sinU1 * sinU2 + cosU1 * cosU2 * cosLambda;
        sigma = std::atan2(sinSigma, cosSigma);
        const double sinAlpha = cosU1 * cosU2 * sinLambda / sinSigma;
        cosSqAlpha = 1 - sinAlpha * sinAlpha;
        // A line along the equator has cos²α = 0; its cos 2σm term is 0
        // (dividing would give NaN and a distance of 0 for any two points
        // on the equator).
        cos2SigmaM = cosSqAlpha != 0 ? cosSigma - 2 * sinU1 * sinU2 / cosSqAlpha : 0.0;
        const double C = Flattening / 16 * cosSqAlpha * (4 + Flattening * (4 - 3 * cosSqAlpha));
        const double lambdaNext = L + (1 - C) * Flattening * sinAlpha
                * (sigma + C * sinSigma * (cos2SigmaM + C * cosSigma * (-1 + 2 * cos2SigmaM * cos2SigmaM)));
        // Compared before lambda is overwritten, so the test sees the change made by this round.
        const bool done = std::fabs(lambdaNext - lambda) <= VincentyTolerance;
        lambda = lambdaNext;
        if (done) {
            converged = true;
            break;
        }
    }
    if (!converged)
        return 0; // nearly antipodal points: the series does not settle

    // From here on the settled angles are turned into metres: A scales the arc and deltaSigma
    // corrects it for the flattening.
    const double uSq = cosSqAlpha * SecondEccSquaredTimesB2 / SemiMinorSquared;
    const double A = 1 + uSq / 16384 * (4096 + uSq * (-768 + uSq * (320 - 175 * uSq)));
    const double B = uSq / 1024 * (256 + uSq * (-128 + uSq * (74 - 47 * uSq)));
    const double deltaSigma = B * sinSigma
            * (cos2SigmaM + B / 4 * (cosSigma * (-1 + 2 * cos2SigmaM * cos2SigmaM)
                                     - B / 6 * cos2SigmaM * (-3 + 4 * sinSigma * sinSigma)
                                             * (-3 + 4 * cos2SigmaM * cos2SigmaM)));
    return SemiMinor * A * (sigma - deltaSigma);
}

// Projects to metres so that the start line can be handled as a straight line in a plane. The zone
// is not returned, so two results are comparable only when both fall into the same zone.
UtmPoint GPS::toUtm(double lat, double lon)
{
    // Brings the longitude into -180 up to but not including 180: 190 becomes 370 - 360 - 180 =
    // -170, and 180 becomes -180.
    const double lonNorm = (lon + 180) - std::trunc((lon + 180) / 360) * 360 - 180;
    // Kept in floating point: a NaN or huge value must not meet an int cast.
    double zone = std::trunc((lonNorm + 180) / 6) + 1;
    // Here and in the block below the grid departs from regular six-degree zones: latitude 60,
    // longitude 4 would be zone 31 by the formula but belongs to 32.
    if (lat >= 56.0 && lat < 64.0 && lonNorm >= 3.0 && lonNorm < 12.0)
        zone = 32;
    if (lat >= 72.0 && lat < 84.0) {
        if (lonNorm >= 0.0 && lonNorm < 9.0)
            zone = 31;
        else if (lonNorm >= 9.0 && lonNorm < 21.0)
            zone = 33;
        else if (lonNorm >= 21.0 && lonNorm < 33.0)
            zone = 35;
        else if (lonNorm >= 33.0 && lonNorm < 42.0)
            zone = 37;
    }
    // Central meridian of the zone. Longitude 11.5 gives trunc(191.5 / 6) + 1 = 32, hence 32 * 6 -
    // 183 = 9 degrees.
    const double lon0 = zone * 6 - 183;
    const double phi = lat * DegToRad;
    const double sinPhi = std::sin(phi);
    const double cosPhi = std::cos(phi);
    const double tanPhi = std::tan(phi);

    const double N = SemiMajor / std::sqrt(1 - EccSquared * sinPhi * sinPhi);
    const double T = tanPhi * tanPhi;
    const double C = EccPrimeSquared * cosPhi * cosPhi;
    const double A = cosPhi * (lonNorm - lon0) * DegToRad;
    const double M = SemiMajor
            * (0.9983242984545433 * phi - 0.0025146070578944673 * std::sin(2 * phi)
               + 2.6390465888249263e-6 * std::sin(4 * phi) - 3.418046075912556e-9 * std::sin(6 * phi));

    UtmPoint p;
    p.easting = UtmScale * N
                    * (A + (1 - T + C) * A * A * A / 6
                       + (5 - 18 * T + T * T + 72 * C - 0.39089081064204056) * std::pow(A, 5) / 120)
            + 500000.0;
    p.northing = UtmScale
            * (M + N * tanPhi
                       * (A * A / 2 + (5 - T + 9 * C + 4 * C * C) * std::pow(A, 4) / 24
                          + (61 - 58 * T + T * T + 600 * C - 2.224033922618507) * std::pow(A, 6) / 720));
    // Northings south of the equator would be negative; the offset keeps them positive.
    if (lat < 0)
        p.northing += 10000000.0;
    return p;
}

// Metres from the line through both end points, negative before it and positive beyond it in
// driving direction. The line is treated as endless; it is nearStartPoint that keeps crossings
// close to the real one.
double GPS::distanceToStartLine(double lat, double lon) const
{
    const UtmPoint p = toUtm(lat, lon);
    // Only the sign and the exact zero of this line equation are used; its size is scaled by the
    // line's length.
    const double s = m_a * p.easting + m_b * p.northing + m_c;
    if (s == 0)
        return 0;
    // A NaN fails both d < 0 and d >= 0 in process, so it counts neither as an approach nor as a
    // crossing.
    if (!(m_lineLength > 0))
        return std::numeric_limits<double>::quiet_NaN();
    const double d2 = planarDistance(p.easting, p.northing, m_x2, m_y2);
    const double d1 = planarDistance(p.easting, p.northing, m_x1, m_y1);
    const double h = heronHeight(m_lineLength, d2, d1);
    return s < 0 ? -h : h;
}

// ---- state ---------------------------------------------------------------

GPS::GPS()
    : m_bestLapText(NoLapTime), m_lastLapText(NoLapTime)
{
    m_startPoint = geoPoint(0, 0, DegToRad);
    m_prevPoint = m_startPoint;
    clearTrack();
    resetLap();
}

// Forgets all laps of the run but leaves the start line and the reference alone; setStartLine
// calls clearTrack as well for that.
void GPS::resetLap()
{
    m_lapWasStarted = false;
    m_lapsList.clear();
    m_bestLapMsecs = 0;
    m_bestLapText = NoLapTime;
    m_lastLapText = NoLapTime;
    // A new run must not report the best lap of the previous one.
    m_bestLapFullText.clear();
    m_recordCount = 0;
    m_lapTracks.clear();
    stopLap();
    // Has to follow stopLap, which may just have put the open track aside; the next run would
    // otherwise attach it to its first broken lap.
    m_stoppedTrack = {};
}

// Ends the running lap without listing it. With m_lapStartTime at 0, process goes back to waiting
// for a fix before the line; the lap is entered as invalid only when startLap runs again.
void GPS::stopLap()
{
    m_lapStartTime = 0;
    m_prevSampleTime = 0;
    m_prevLineDistance = 0;
    m_lapDistance = 0;
    // The test for an empty track matters when stopLap is called twice: the second call must not
    // replace the saved track with nothing.
    if (m_keepLapTracks && !m_trackDistances.isEmpty()) {
        m_stoppedTrack.distances = m_trackDistances;
        m_stoppedTrack.times = m_trackTimes;
        m_stoppedTrack.lats = m_trackLats;
        m_stoppedTrack.lons = m_trackLons;
        m_stoppedTrack.speeds = m_trackSpeeds;
        m_stoppedTrack.records = m_trackRecords;
    }
    m_trackDistances.clear();
    m_trackTimes.clear();
    m_trackLats.clear();
    m_trackLons.clear();
    m_trackSpeeds.clear();
    m_trackRecords.clear();
    Q_EMIT lapRunningStateChanged(false);
}

// Clears the reference lap, not the track of the lap under way.
void GPS::clearTrack()
{
    m_refDistances.clear();
    m_refTimes.clear();
    m_refLats.clear();
    m_refLons.clear();
    // The packed record and the speeds go with the rest of the reference,
    // so that a run without a finished lap does not hand on an older lap.
    m_refSpeeds.clear();
    m_bestLapRecord.clear();
    m_bestLapRecordStale = false;
    // A lap time of 0 in the header tells finishLap that there is no reference, so the next
    // finished lap is stored.
    m_refHeader.fill(0);
    m_refPoints.clear();
    m_refPointReady.clear();
}

void GPS::loadRefLap()
{
}

// The lap list and the lap under way stay as they are.
void GPS::eraseRefLap()
{
    clearTrack();
}

// Earlier laps and the reference are dropped before the new values are checked, so a rejected line
// leaves the object with no line at all, not with the previous one.
void GPS::setStartLine(double lat, double lon, double width, double course)
{
    resetLap();
    clearTrack();
    m_startLineValid = false;
    // A zero in either coordinate is taken as "no line set".
    if (lat == 0 || lon == 0)
        return;
    // A line from a damaged header (NaN or infinite values) is no line.
    if (!std::isfinite(lat) || !std::isfinite(lon) || !std::isfinite(course) || !std::isfinite(width))
        return;
    m_startLat = lat;
    m_startLon = lon;
    m_startCourse = course;
    m_startPoint = geoPoint(lat, lon, DegToRad);
    const UtmPoint centre = toUtm(lat, lon);
    const double h = width / 2;
    // The course runs clockwise from north, plane angles anticlockwise from east, so the driving
    // direction is 90 - course. A quarter turn either way gives 180 - course and -course, the
    // directions of the two line ends.
    const double across = (180.0 - course) * DegToRad;
    const double along = -course * DegToRad;
    m_x1 = centre.easting + h * std::cos(across);
    m_y1 = centre.northing + h * std::sin(across);
    m_x2 = centre.easting + h * std::cos(along);
    m_y2 = centre.northing + h * std::sin(along);
    m_lineLength = planarDistance(m_x1, m_y1, m_x2, m_y2);
    // Coefficients of a * x + b * y + c = 0 through both ends. The order of the ends decides the
    // sign: for course 0 and width 10, a is about 0, b is 10 and c is -10 times the centre's
    // northing, so points to the north, past the line, come out positive. Swapping the ends would
    // reverse every crossing test.
    m_a = m_y1 - m_y2;
    m_b = m_x2 - m_x1;
    m_c = m_x1 * m_y2 - m_x2 * m_y1;
    m_startLineValid = true;
}

// ---- records -------------------------------------------------------------

double GPS::engineTime(const OlogGpsRecord &r, uint8_t *month, uint8_t *day) const
{
    *month = r.month > 0 ? uint8_t(r.month) : m_lastMonth;
    *day = r.day > 0 ? uint8_t(r.day) : m_lastDay;
    // A record without a month or day takes the last one known; using 0 would throw its time back
    // by weeks or months and disturb the gap test in process.
    const double monthPart = r.month > 0 ? double(r.month) : double(m_lastMonth);
    const double dayPart = r.day > 0 ? double(r.day) : double(m_lastDay);
    return monthPart * MeanMonthMsecs + dayPart * DayMsecs + double(r.hour) * 3600000.0
            + double(r.minute) * 60000.0 + double(r.second) * 1000.0 + double(r.microsecond / 1000);
}

double GPS::crossingOffsetMsecs(float speedKnots) const
{
    // Only called with at least 0.5 knot; the guard keeps a crafted record
    // from dividing by zero all the same.
    if (!(speedKnots > 0))
        return 0;
    // Milliseconds from the last fix before the line to the line itself, at the speed of the fix
    // beyond it: 5 m at 20 knots is 5000 / 10.2888, about 486 ms. m_prevLineDistance must still
    // hold the distance before the line, so callers clear it only afterwards.
    return std::fabs(m_prevLineDistance) * 1000.0 / (MetresPerSecondPerKnot * double(speedKnots));
}

// The only place that adds to the six arrays, one element each, so an index means the same fix in
// all of them.
void GPS::appendTrackPoint(double time, float speedKnots)
{
    m_trackDistances.append(m_lapDistance);
    m_trackTimes.append(clampTo<int32_t>(time));
    m_trackLats.append(m_currentLat);
    m_trackLons.append(m_currentLon);
    m_trackSpeeds.append(tenthsKmh(speedKnots));
    // process counts the record before anything else, so the zero-based number of the current one
    // is the count less one.
    m_trackRecords.append(m_recordCount - 1);
}

// The caller sets m_lapDistance first, since it is stored with the first point. m_prevPoint moves
// here too, so the next step is measured from this fix.
void GPS::restartTrack(double firstPointTime, float speedKnots)
{
    m_prevPoint = currentPoint();
    m_trackDistances.clear();
    m_trackTimes.clear();
    m_trackLats.clear();
    m_trackLons.clear();
    m_trackSpeeds.clear();
    m_trackRecords.clear();
    appendTrackPoint(firstPointTime, speedKnots);
}

// Reads no lap state, so records can be prepared ahead of the ordered pass through processRecord.
PreparedGpsRecord GPS::prepare(const OlogGpsRecord &record)
{
    PreparedGpsRecord p;
    p.record = record;
    p.point = geoPoint(double(record.latitude()), double(record.longitude()), DegToRad);
    p.speedKnots = record.speedKnots();
    p.courseDegrees = record.courseDegrees();
    return p;
}

// Keeps the starting position beside the distance, which lets stepDistance tell whether the value
// fits the point it really needs.
void GPS::prepareStep(PreparedGpsRecord &prepared, const GeoPoint &from)
{
    prepared.stepFromLat = from.lat;
    prepared.stepFromLon = from.lon;
    prepared.stepMetres = vincentyDistance(from, prepared.point, DegToRad);
    prepared.hasStep = true;
}

void GPS::processRecord(OlogGpsRecord record)
{
    process(record, nullptr);
}

// Taken by reference because stepDistance may fill in or replace the step, which a later run over
// the same records can reuse.
void GPS::processRecord(PreparedGpsRecord &prepared)
{
    process(prepared.record, &prepared);
}

void GPS::process(const OlogGpsRecord &record, PreparedGpsRecord *prepared)
{
    // Counts records that are skipped below as well, so that the numbers in the tracks match the
    // position in the log.
    ++m_recordCount;
    if (!m_startLineValid)
        return;

    uint8_t month = 0, day = 0;
    const double t = engineTime(record, &month, &day);
    // A record repeating the previous time carries no new fix; handling it again would add a
    // second track point for the same moment.
    if (t == m_lastSampleTime)
        return;
    m_lastMonth = month;
    m_lastDay = day;

    // After a gap of more than a minute the path in between is unknown, so the lap is given up
    // before this record is looked at.
    if (t - m_lastSampleTime > StopAfterMsecs)
        stopLap();
    m_lastSampleTime = t;

    float speed = 0;
    float course = 0;
    if (prepared) {
        m_currentPoint = prepared->point;
        m_currentPointReady = true;
        m_currentLat = m_currentPoint.lat;
        m_currentLon = m_currentPoint.lon;
        speed = prepared->speedKnots;
        course = prepared->courseDegrees;
    } else {
        m_currentLat = double(record.latitude());
        m_currentLon = double(record.longitude());
        // Only the coordinates are set here; currentPoint does the trigonometry when a test first
        // needs it. A flag left true would keep the previous position in use.
        m_currentPointReady = false;
        speed = record.speedKnots();
        course = record.courseDegrees();
    }

    if (m_lapStartTime == 0) {
        // The three tests have no side effects: the cheap ones go first.
        if (!(speed >= MovingKnots))
            return;
        if (!(std::fabs(m_startCourse - double(course)) < CourseTolerance))
            return;
        if (!nearStartPoint())
            return;
        if (m_prevLineDistance > 0)
            return;
        const double d = distanceToStartLine(m_currentLat, m_currentLon);
        // A fix before the line arms the start: its distance and time are kept for working out the
        // moment of crossing. Distances of -3 and then 2 start a lap.
        if (d < 0) {
            m_prevLineDistance = d;
            m_prevSampleTime = t;
            return;
        }
        // Zero means no fix before the line has been seen, so a vehicle that first appears beyond
        // it does not start a lap. The negated comparison also turns away NaN.
        if (m_prevLineDistance == 0 || !(d >= 0))
            return;
        startLap(d, record, speed);
        return;
    }

    // Standing still keeps the lap alive for up to a minute. The time moves on, but no track
    // points are added, so GPS jitter does not lengthen the lap.
    if (speed < MovingKnots) {
        if (m_slowSince == 0) {
            m_slowSince = t;
        } else if (t - m_slowSince > StopAfterMsecs) {
            m_slowSince = 0;
            stopLap();
        }
        m_prevSampleTime = t;
        return;
    }
    m_slowSince = 0;

    // The minimum time keeps the crossing that began the lap from also ending it.
    if (speed >= LapKnots && t - m_lapStartTime > MinimumLapMsecs && nearStartPoint()) {
        const double d = distanceToStartLine(m_currentLat, m_currentLon);
        // A crossing leaves the distance at 0, and only a fix before the line arms the next one.
        // Later fixes before the line replace the value, so the last one counts.
        if (m_prevLineDistance == 0) {
            if (d < 0)
                m_prevLineDistance = d;
        } else if (m_prevLineDistance < 0) {
            if (d >= 0) {
                finishLap(d, record, speed);
                return;
            }
            if (d < 0)
                m_prevLineDistance = d;
        }
    }

    // A fix without a position adds nothing to the track: a NaN would spoil
    // the distance of the whole lap and of the reference made from it.
    if (speed >= LapKnots && !std::isnan(m_currentLat) && !std::isnan(m_currentLon)) {
        const double step = stepDistance(prepared);
        // A single NaN added here would stay in the sum for the rest of the lap.
        if (!std::isnan(step))
            m_lapDistance += step;
        m_prevPoint = currentPoint();
        appendTrackPoint(std::trunc(m_lastSampleTime - m_lapStartTime), speed);
    }
    // Updated last, because finishLap needs the time of the fix before this one.
    m_prevSampleTime = m_lastSampleTime;
}

void GPS::startLap(double d, const OlogGpsRecord &, float speedKnots)
{
    // Must be taken before m_prevLineDistance is cleared below.
    const double offset = crossingOffsetMsecs(speedKnots);
    m_lapStartTime = m_prevSampleTime + offset;
    Q_EMIT lapRunningStateChanged(true);
    m_prevLineDistance = 0;

    // finishLap begins the following lap itself, so coming here again means that stopLap broke off
    // the previous one. It is listed as invalid with a time of 0, and its track is appended with
    // it to keep tracks and list entries in step.
    if (m_lapWasStarted) {
        QVariantMap broken;
        broken.insert(QStringLiteral("lapTimeMsecs"), 0);
        broken.insert(QStringLiteral("finishTime"), QString());
        broken.insert(QStringLiteral("finishDate"), QString());
        broken.insert(QStringLiteral("lapTimeString"), QString());
        broken.insert(QStringLiteral("isLapValid"), false);
        m_lapsList.append(broken);
        if (m_keepLapTracks)
            m_lapTracks.append(std::exchange(m_stoppedTrack, {}));
    }
    m_crossingOffset = std::trunc(offset) == NoCrossing ? 3.0 : offset;
    m_lapWasStarted = true;

    // The fix already lies d metres past the line, so the lap's distance starts there and not at
    // 0.
    m_lapDistance = d;
    // The time of this fix counted from the crossing, with 100 ms taken as the step between fixes:
    // an offset of 40 gives 60.
    restartTrack(std::trunc(100 - offset), speedKnots);
}

void GPS::finishLap(double d, const OlogGpsRecord &record, float speedKnots)
{
    const double offset = crossingOffsetMsecs(speedKnots);
    // From crossing to crossing: m_lapStartTime still belongs to the old lap here and is moved on
    // only after this.
    const double lapTime = m_prevSampleTime + offset - m_lapStartTime;
    const int64_t lapMsecs = std::isfinite(lapTime) && lapTime > 0
            ? int64_t(std::min(lapTime, double(std::numeric_limits<uint32_t>::max())))
            : 0;
    const QString fullText = lapTimeText(lapMsecs);

    m_lapStartTime = m_prevSampleTime + offset;
    Q_EMIT lapRunningStateChanged(true);
    m_prevLineDistance = 0;
    m_crossingOffset = std::trunc(offset) == NoCrossing ? 3.0 : offset;

    // Drops the last digit: 83456 ms reads "1:23.456" in full and "1:23.45" here. The text is
    // empty for a time lapTimeText cannot show.
    m_lastLapText = fullText.isEmpty() ? fullText : fullText.left(fullText.size() - 1);
    // Zero means no best lap yet. An equal time does not replace the earlier lap.
    if (m_bestLapMsecs == 0 || double(m_bestLapMsecs) > lapTime) {
        m_bestLapMsecs = uint32_t(lapMsecs);
        m_bestLapText = m_lastLapText;
        m_bestLapFullText = fullText;
    }

    // Finish date and time are those of the first fix past the line, not of the interpolated
    // crossing. An invalid date in the record leaves both texts empty.
    const QDate date(record.year, record.month, record.day);
    const QTime time(record.hour, record.minute, record.second, record.microsecond / 1000);
    const QDateTime finish = QDateTime(date, time, Qt::LocalTime).addSecs(m_utcOffsetSecs);
    // The C locale keeps the month names English whatever language the program runs in.
    const QLocale english = QLocale::c();
    QVariantMap entry;
    entry.insert(QStringLiteral("lapTimeMsecs"), uint(lapMsecs));
    entry.insert(QStringLiteral("finishTime"), english.toString(finish, QStringLiteral("HH:mm:ss")));
    entry.insert(QStringLiteral("finishDate"), english.toString(finish, QStringLiteral("dd MMM yy")));
    entry.insert(QStringLiteral("lapTimeString"), fullText);
    entry.insert(QStringLiteral("isLapValid"), true);
    m_lapsList.append(entry);

    // Needs the best time updated above, and has to run before the track arrays are handed over
    // below, as storeReference copies both.
    const uint32_t refLapTime = bin::get<uint32_t>(m_refHeader.data(), reflap::LapTimeOffset);
    if (refLapTime == 0 || refLapTime > m_bestLapMsecs)
        storeReference();
    if (m_keepLapTracks) {
        // Handed over whole; the next lap starts on fresh arrays of the
        // same room, as the lap's own would have been after a clear.
        const qsizetype room = m_trackDistances.size();
        LapTrack track;
        track.distances = std::exchange(m_trackDistances, {});
        track.times = std::exchange(m_trackTimes, {});
        track.lats = std::exchange(m_trackLats, {});
        track.lons = std::exchange(m_trackLons, {});
        track.speeds = std::exchange(m_trackSpeeds, {});
        track.records = std::exchange(m_trackRecords, {});
        track.lapMsecs = uint32_t(lapMsecs);
        m_lapTracks.append(std::move(track));
        m_trackDistances.reserve(room);
        m_trackTimes.reserve(room);
        m_trackLats.reserve(room);
        m_trackLons.reserve(room);
        m_trackSpeeds.reserve(room);
        m_trackRecords.reserve(room);
    }

    m_lapDistance = d;
    restartTrack(std::trunc(100 - offset), speedKnots);
    // process returns right after this call and skips its own update.
    m_prevSampleTime = m_lastSampleTime;
}

const GeoPoint &GPS::currentPoint()
{
    if (!m_currentPointReady) {
        m_currentPoint = geoPoint(m_currentLat, m_currentLon, DegToRad);
        m_currentPointReady = true;
    }
    return m_currentPoint;
}

double GPS::distanceFromCurrent(const GeoPoint &to)
{
    return vincentyDistance(currentPoint(), to, DegToRad);
}

// The cheap bound rejects most distant fixes without the iterative formula. A position of NaN
// passes the bound but fails the comparison, so it is not near.
bool GPS::nearStartPoint()
{
    if (certainlyFartherThan(currentPoint(), m_startPoint, StartRadiusMetres))
        return false;
    return distanceFromCurrent(m_startPoint) <= StartRadiusMetres;
}

// A prepared step is valid only if it starts at m_prevPoint. That is not the preceding record when
// slow fixes or fixes without a position were passed over, and then the step is worked out again.
double GPS::stepDistance(PreparedGpsRecord *prepared)
{
    if (!prepared)
        return vincentyDistance(m_prevPoint, currentPoint(), DegToRad);
    // The distance depends on nothing but the two positions.
    if (!prepared->hasStep || !sameBits(prepared->stepFromLat, m_prevPoint.lat)
        || !sameBits(prepared->stepFromLon, m_prevPoint.lon)) {
        prepareStep(*prepared, m_prevPoint);
    }
    return prepared->stepMetres;
}

// Fills the cache point by point, as the search in gainLossMsecs usually touches few of them. `i`
// must be a valid index into the reference arrays.
const GeoPoint &GPS::refPoint(qsizetype i)
{
    if (m_refPoints.size() != size_t(m_refLats.size())) {
        m_refPoints.assign(size_t(m_refLats.size()), GeoPoint());
        m_refPointReady.assign(size_t(m_refLats.size()), false);
    }
    if (!m_refPointReady[size_t(i)]) {
        m_refPoints[size_t(i)] = geoPoint(m_refLats.at(i), m_refLons.at(i), DegToRad);
        m_refPointReady[size_t(i)] = true;
    }
    return m_refPoints[size_t(i)];
}

void GPS::storeReference()
{
    m_refDistances = m_trackDistances;
    m_refTimes = m_trackTimes;
    m_refLats = m_trackLats;
    m_refLons = m_trackLons;
    m_refSpeeds = m_trackSpeeds;
    // refPoint notices only a change of length, so without this a new reference with as many
    // points would be searched with the old positions.
    m_refPoints.clear();
    m_refPointReady.clear();

    reflap::Header header;
    header.lapTimeMsecs = m_bestLapMsecs;
    header.startLat = m_startLat;
    header.startLon = m_startLon;
    header.startCourse = m_startCourse;
    header.finishTime = clampTo<uint32_t>(std::trunc(m_lastSampleTime / 1000));
    header.pointCount = uint32_t(m_refDistances.size());
    const QByteArray headerBytes = reflap::headerBytes(header);
    std::copy(headerBytes.cbegin(), headerBytes.cend(), m_refHeader.begin());
    // Packing waits until bestLapRecord is called, so a run of ever faster laps compresses only
    // what is asked for.
    m_bestLapRecordStale = true;
}

// Moves the tracks out; a second call returns only laps added since.
QList<LapTrack> GPS::takeLapTracks()
{
    return std::exchange(m_lapTracks, {});
}

// Though const, it refreshes the cached record when the reference has changed. Without a reference
// the result is empty.
QByteArray GPS::bestLapRecord() const
{
    if (m_bestLapRecordStale) {
        const QByteArray headerBytes(m_refHeader.data(), qsizetype(m_refHeader.size()));
        const QByteArray record = reflap::build(headerBytes, m_refTimes, m_refSpeeds, m_refDistances,
                                                m_refLats, m_refLons);
        m_bestLapRecord = qCompress(record); // the container at zlib's default level
        m_bestLapRecordStale = false;
    }
    return m_bestLapRecord;
}

// ---- gain / loss and texts -----------------------------------------------

double GPS::gainLossMsecs()
{
    // The result is 0 when there is nothing to compare with: no reference, no running lap, or a
    // lap distance outside the reference.
    const qsizetype count = m_refDistances.size();
    if (count == 0 || m_lapStartTime == 0 || !(m_refDistances.first() <= m_lapDistance)
        || !(m_lapDistance <= m_refDistances.last()) || m_refTimes.size() != count
        || m_refLats.size() != count || m_refLons.size() != count) {
        m_gainLossCache = 0;
        return 0;
    }

    // The search only moves forward from the last match, so a new lap has to send it back to the
    // beginning.
    if (m_lapDistance < NearStartMetres)
        m_nearestRefIndex = 0;

    // The last two distances worked out exactly, for the interpolation
    // below: the points around the nearest one are usually among them.
    struct Exact
    {
        // No point has index -1, so empty slots match nothing.
        qsizetype index = -1;
        double metres = 0;
    };
    Exact recent[2];
    auto distanceTo = [this, &recent](qsizetype i) {
        for (const Exact &e : recent) {
            if (e.index == i)
                return e.metres;
        }
        const double metres = distanceFromCurrent(refPoint(i));
        recent[0] = recent[1];
        recent[1] = {i, metres};
        return metres;
    };

    const GeoPoint &here = currentPoint();
    double best = 1000000.0;
    bool previousImproved = false;
    for (qsizetype i = m_nearestRefIndex; i < count; ++i) {
        // A point certainly farther than the best so far does not improve it.
        if (certainlyFartherThan(here, refPoint(i), best)) {
            if (previousImproved)
                break;
            continue;
        }
        const double di = distanceTo(i);
        if (di <= best) {
            best = di;
            m_nearestRefIndex = uint32_t(i);
            previousImproved = true;
        } else if (previousImproved) {
            // Once the distance has improved, the first point that fails to improve it ends the
            // search. That finds the next local minimum and keeps a nearby later stretch of track
            // from being matched.
            break;
        }
    }
    // Possible when the index was left by a longer reference.
    if (m_nearestRefIndex >= count) {
        m_gainLossCache = 0;
        return 0;
    }

    const qsizetype n = m_nearestRefIndex;
    double refTime = m_refTimes.at(n);
    // Interpolation needs a neighbour on both sides and a position reasonably close to the
    // reference; otherwise the time of the nearest point is used as it is.
    if (best != 0 && n != 0 && n < count - 1 && best < InterpolationRangeMetres) {
        const double dPrev = distanceTo(n - 1);
        // The next point's distance matters only when it is not certainly
        // the larger of the two.
        const bool nextFarther = certainlyFartherThan(here, refPoint(n + 1), dPrev);
        // The 0 is never compared: nextFarther alone decides the branch below.
        const double dNext = nextFarther ? 0 : distanceTo(n + 1);
        double candidate = std::numeric_limits<double>::quiet_NaN();
        if (nextFarther || dNext > dPrev) {
            const double c = m_refDistances.at(n) - m_refDistances.at(n - 1);
            // Two points at the same distance would give a division by zero.
            if (c > 0) {
                const double h = heronHeight(c, best, dPrev);
                // The root is the distance from point n back to the foot of the height. With c =
                // 10, best = 5 and a height of 3 it is 4, so x = 6; between times 1000 and 1100
                // that gives 1060.
                const double x = c - std::sqrt(best * best - h * h);
                candidate = m_refTimes.at(n - 1) + x * (m_refTimes.at(n) - m_refTimes.at(n - 1)) / c;
            }
        } else {
            const double c = m_refDistances.at(n + 1) - m_refDistances.at(n);
            if (c > 0) {
                const double h = heronHeight(c, best, dNext);
                // Here the segment begins at n, so the foot's distance is used directly.
                const double x = std::sqrt(best * best - h * h);
                candidate = m_refTimes.at(n) + x * (m_refTimes.at(n + 1) - m_refTimes.at(n)) / c;
            }
        }
        // Rounding can make the value under the root negative; the nearest point's time then
        // stands.
        if (!std::isnan(candidate))
            refTime = candidate;
    }

    const double g = (m_lastSampleTime - m_lapStartTime) - refTime;
    double result;
    if (std::isnan(g))
        result = GainLossLimit;
    else if (std::fabs(g) >= GainLossLimit)
        result = g < 0 ? -GainLossLimit : GainLossLimit;
    else
        result = std::trunc(g);
    m_gainLossCache = int16_t(result);
    return result;
}

// Empty for negative times and for a day or more, which QTime cannot hold.
QString GPS::lapTimeText(int64_t msecs)
{
    if (msecs < 0 || msecs >= int64_t(DayMsecs))
        return QString();
    return QTime::fromMSecsSinceStartOfDay(int(msecs)).toString(QStringLiteral("m:ss.zzz"));
}

QString GPS::currentLapTimeText() const
{
    if (m_lapStartTime > 0 && m_prevSampleTime > 0 && m_prevSampleTime > m_lapStartTime) {
        const double elapsed = std::trunc(m_prevSampleTime - m_lapStartTime);
        // Anything of a day or more is passed on as exactly one day, which lapTimeText turns into
        // an empty text, without converting a huge double to an integer.
        QString text = lapTimeText(elapsed >= DayMsecs ? int64_t(DayMsecs) : int64_t(elapsed));
        if (text.size() > 1)
            text.chop(2);
        return text;
    }
    return QStringLiteral("0:0.0");
}

QString GPS::lapNumberText() const
{
    const int number = lapNumber();
    return number < 0 ? QStringLiteral("--") : QString::number(number);
}

// Broken laps are in the list and count too. Before the first entry it is 1 while a lap runs and
// -1 otherwise.
int GPS::lapNumber() const
{
    if (!m_lapsList.isEmpty())
        return int(std::min<qsizetype>(m_lapsList.size() + 1, std::numeric_limits<int>::max()));
    return m_lapStartTime != 0 ? 1 : -1;
}

// Tells apart the cases in which gainLossMsecs would just return 0: "-?" without a reference, "--"
// without a running lap and "-.-" outside the reference's distance.
QString GPS::gainLossText()
{
    if (m_refDistances.isEmpty())
        return QStringLiteral("-?");
    if (m_lapStartTime == 0)
        return QStringLiteral("--");
    if (m_lapDistance < m_refDistances.first() || m_lapDistance > m_refDistances.last()
        || m_refDistances.size() != m_refTimes.size())
        return QStringLiteral("-.-");
    const double g = gainLossMsecs();
    if (g == GainLossLimit)
        return QStringLiteral("9.0+");
    if (g == -GainLossLimit)
        return QStringLiteral("-9.0+");
    return QString::number(g / 1000.0, 'f', 2);
}

// Hands out each crossing once: the value is replaced by NoCrossing, so further calls return 2
// until the next crossing.
int16_t GPS::takeCrossingOffset()
{
    if (m_lapWasStarted && m_crossingOffset != NoCrossing) {
        const int16_t offset = clampTo<int16_t>(std::trunc(m_crossingOffset));
        m_crossingOffset = NoCrossing;
        return offset;
    }
    m_crossingOffset = NoCrossing;
    return int16_t(NoCrossing);
}
