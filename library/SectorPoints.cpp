#include "SectorPoints.h"

#include <algorithm>
#include <limits>

namespace sectors {

namespace {

constexpr double MetresPerDegree = 111320.0;
constexpr double DegToRad = 3.14159265358979323846 / 180.0;

// Metres east and north of an origin: flat is close enough over a lap.
struct Flat
{
    double x = 0;
    double y = 0;
};

struct Plane
{
    explicit Plane(const Point &o) : origin(o), eastScale(MetresPerDegree * std::cos(o.lat * DegToRad)) {}
    Flat at(double lat, double lon) const
    {
        return {(lon - origin.lon) * eastScale, (lat - origin.lat) * MetresPerDegree};
    }
    Point origin;
    double eastScale;
};

} // namespace

std::vector<Point> boundaries(const LapTrack &lap, int count)
{
    std::vector<Point> points;
    const qsizetype n = std::min({lap.distances.size(), lap.lats.size(), lap.lons.size()});
    if (n < 2 || count < 2)
        return points;
    const double start = lap.distances.first();
    const double total = lap.distances.at(n - 1) - start;
    if (!(total > 0))
        return points;
    qsizetype at = 1;
    for (int k = 1; k < count; ++k) {
        const double want = start + total * k / count;
        while (at < n - 1 && lap.distances.at(at) < want)
            ++at;
        const double d0 = lap.distances.at(at - 1);
        const double d1 = lap.distances.at(at);
        const double f = d1 > d0 ? std::clamp((want - d0) / (d1 - d0), 0.0, 1.0) : 0.0;
        points.push_back({lap.lats.at(at - 1) + f * (lap.lats.at(at) - lap.lats.at(at - 1)),
                          lap.lons.at(at - 1) + f * (lap.lons.at(at) - lap.lons.at(at - 1))});
    }
    return points;
}

double passTime(const LapTrack &lap, const Point &point, double withinMetres)
{
    const qsizetype n = std::min({lap.times.size(), lap.lats.size(), lap.lons.size()});
    double best = std::numeric_limits<double>::infinity();
    double time = std::numeric_limits<double>::quiet_NaN();
    const Plane plane(point);
    for (qsizetype i = 1; i < n; ++i) {
        const Flat a = plane.at(lap.lats.at(i - 1), lap.lons.at(i - 1));
        const Flat b = plane.at(lap.lats.at(i), lap.lons.at(i));
        if (std::isnan(a.x) || std::isnan(b.x) || std::isnan(a.y) || std::isnan(b.y))
            continue;
        const double dx = b.x - a.x;
        const double dy = b.y - a.y;
        const double length2 = dx * dx + dy * dy;
        // The share along the segment of the point's foot on it.
        const double f = length2 > 0 ? std::clamp(-(a.x * dx + a.y * dy) / length2, 0.0, 1.0) : 0.0;
        const double ex = a.x + f * dx;
        const double ey = a.y + f * dy;
        const double distance = std::sqrt(ex * ex + ey * ey);
        if (distance < best) {
            best = distance;
            time = lap.times.at(i - 1) + f * (lap.times.at(i) - lap.times.at(i - 1));
        }
    }
    return best <= withinMetres ? time : std::numeric_limits<double>::quiet_NaN();
}

std::vector<double> sectorTimes(const LapTrack &lap, const std::vector<Point> &points, double withinMetres)
{
    if (points.empty() || lap.lapMsecs == 0)
        return {};
    std::vector<double> times;
    double previous = 0;
    for (const Point &point : points) {
        const double pass = passTime(lap, point, withinMetres);
        if (std::isnan(pass) || pass <= previous || pass >= double(lap.lapMsecs))
            return {};
        times.push_back(pass - previous);
        previous = pass;
    }
    times.push_back(double(lap.lapMsecs) - previous);
    return times;
}

} // namespace sectors
