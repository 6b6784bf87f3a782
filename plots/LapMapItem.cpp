/*
 * Draws a lap as a map coloured by speed or by time won and lost, with a comparison lap beneath
 * it. A new lap or comparison marks the paths stale; before the next frame rebuild() projects the
 * positions to metres, and fit() then works out the scale to pixels and drops the cached picture.
 * paint() renders that picture again when it is missing or has the wrong size, and draws the
 * zoomed section live on top. The projected points share their indices with the lap's samples, so
 * nothing may be painted from them while they are stale.
 */
#include "LapMapItem.h"

#include "LapAnalysis.h"
#include "LapAnalysisModel.h"
#include "PlotStrokes.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr double Pi = 3.14159265358979323846;
// Colours of the speed scale, slow to fast.
const std::array<QColor, 5> SpeedStops = {QColor(0x2b, 0x6c, 0xd6), QColor(0x2b, 0xb3, 0xd6), QColor(0x3f, 0xbf, 0x5f),
                                          QColor(0xf2, 0xc1, 0x2e), QColor(0xe2, 0x41, 0x47)};
// The colours of time won, nothing, and time lost.
const QColor GainColor(0x2e, 0xa0, 0x43);
const QColor EvenColor(0xb8, 0xb8, 0xb8);
const QColor LossColor(0xd9, 0x30, 0x25);
// Segments of one colour are drawn as one line: this many colours.
constexpr int SpeedShades = 32;
constexpr int DeltaShades = 33; // an odd number: grey in the middle
// A sector boundary's mark across the path, in line widths, and the gap
// between its end and the sector's number.
constexpr double SectorMarkAcross = 4.0;
constexpr double SectorNumberGap = 1.0;
// The start line's mark, in line widths: its length across the path, and
// how far along the path the arrow points.
constexpr double StartMarkAcross = 5.0;
constexpr double ArrowMetres = 25.0;
constexpr double ArrowSize = 3.0;
// Room around the path, in line widths: the start line's mark and its
// arrow reach this far beside it.
constexpr double Margin = 7.0;

// Metres per degree of latitude and of longitude at `lat` (WGS-84).
double metresPerDegreeLat(double lat)
{
    const double p = lat * Pi / 180;
    return 111132.954 - 559.822 * std::cos(2 * p) + 1.175 * std::cos(4 * p);
}

// Shrinks towards the poles: about 111,319 m at the equator and 55,800 m at 60 degrees.
double metresPerDegreeLon(double lat)
{
    const double p = lat * Pi / 180;
    return 111412.84 * std::cos(p) - 93.5 * std::cos(3 * p) + 0.118 * std::cos(5 * p);
}

} // namespace

LapMapItem::LapMapItem(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

// Blends the two neighbouring stops: a share of 0.6 is scaled to 2.4, which is 40 % of the way
// from stop 2 to stop 3.
QColor LapMapItem::speedColor(double share)
{
    // clamp() lets a NaN through, and converting that to an int is undefined.
    if (!std::isfinite(share))
        share = 0;
    share = std::clamp(share, 0.0, 1.0) * double(SpeedStops.size() - 1);
    // Capped so that a share of 1 gives stop 3 with t = 1 and does not read past the last stop.
    const int i = std::min(int(share), int(SpeedStops.size()) - 2);
    const double t = share - i;
    const QColor &a = SpeedStops[size_t(i)];
    const QColor &b = SpeedStops[size_t(i + 1)];
    return QColor::fromRgbF(float(a.redF() + t * (b.redF() - a.redF())), float(a.greenF() + t * (b.greenF() - a.greenF())),
                            float(a.blueF() + t * (b.blueF() - a.blueF())));
}

// The sign picks the end colour and the size the blend: -0.5 lies halfway between grey and the
// colour of time won.
QColor LapMapItem::deltaColor(double share)
{
    if (!std::isfinite(share))
        share = 0;
    share = std::clamp(share, -1.0, 1.0);
    const QColor &to = share < 0 ? GainColor : LossColor;
    const double t = std::abs(share);
    return QColor::fromRgbF(float(EvenColor.redF() + t * (to.redF() - EvenColor.redF())),
                            float(EvenColor.greenF() + t * (to.greenF() - EvenColor.greenF())),
                            float(EvenColor.blueF() + t * (to.blueF() - EvenColor.blueF())));
}

void LapMapItem::setAnalysis(LapAnalysisModel *analysis)
{
    if (m_analysis == analysis)
        return;
    // Drops every connection from the old analysis to this item, the lambda's included, so that it
    // can no longer trigger repaints here.
    if (m_analysis)
        disconnect(m_analysis, nullptr, this, nullptr);
    m_analysis = analysis;
    if (m_analysis) {
        connect(m_analysis, &LapAnalysisModel::lapChanged, this, &LapMapItem::pathsMoved);
        connect(m_analysis, &LapAnalysisModel::comparisonChanged, this, &LapMapItem::pathsMoved);
        // A new colouring or new sectors paint the picture anew.
        connect(m_analysis, &LapAnalysisModel::mapColouringChanged, this, &LapMapItem::fit);
        connect(m_analysis, &LapAnalysisModel::sectorsChanged, this, &LapMapItem::fit);
        // The section is drawn over the cached picture, so a moved window needs a repaint but no
        // new picture.
        connect(m_analysis, &LapAnalysisModel::windowChanged, this, [this] { update(); });
        connect(m_analysis, &LapAnalysisModel::cursorChanged, this, &LapMapItem::placeCursor);
    }
    Q_EMIT analysisChanged();
    // Also needed for a null analysis: the rebuild then clears the old paths.
    pathsMoved();
}

void LapMapItem::setComparisonColor(const QColor &c)
{
    if (m_comparisonColor == c)
        return;
    m_comparisonColor = c;
    Q_EMIT styleChanged();
    // The colour is baked into the cached picture, which fit() discards.
    fit();
}

void LapMapItem::setMarkColor(const QColor &c)
{
    if (m_markColor == c)
        return;
    m_markColor = c;
    Q_EMIT styleChanged();
    fit();
}

void LapMapItem::setLineWidth(qreal width)
{
    if (m_lineWidth == width)
        return;
    m_lineWidth = width;
    Q_EMIT styleChanged();
    // The margin is measured in line widths, so the scale changes along with the picture.
    fit();
}

void LapMapItem::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    // Moving the item leaves scale and picture valid; only a new size needs work.
    if (newGeometry.size() != oldGeometry.size())
        fit();
}

// Flat map around the origin, in metres east and north. rebuild() must have set the origin and the
// metres per degree first.
LapMapItem::MapPoint LapMapItem::project(double lat, double lon) const
{
    return {(lon - m_originLon) * m_metresPerDegreeLon, (lat - m_originLat) * m_metresPerDegreeLat};
}

QPointF LapMapItem::toItem(const MapPoint &p) const
{
    // Item y grows downwards while north grows upwards, hence the minus.
    return QPointF(m_offsetX + p.east * m_scale, m_offsetY - p.north * m_scale);
}

QPointF LapMapItem::itemPointAt(const lapanalysis::Lap &lap, double metres) const
{
    double lat = 0, lon = 0;
    lapanalysis::positionAt(lap, metres, &lat, &lon);
    return toItem(project(lat, lon));
}

// Only sets a flag and asks for polishing, so several signals before one frame cost a single
// rebuild.
void LapMapItem::pathsMoved()
{
    m_pathsStale = true;
    polish();
}

void LapMapItem::updatePolish()
{
    if (m_pathsStale)
        rebuild();
}

void LapMapItem::rebuild()
{
    m_pathsStale = false;
    m_lapPath.clear();
    m_comparisonPath.clear();
    double aspect = 1;
    if (m_analysis && m_analysis->ready()) {
        const lapanalysis::Lap &lap = m_analysis->lap();
        // The lap's first sample is the origin for both laps; with an origin each, the two paths
        // would no longer lie over one another.
        m_originLat = lap.lat.front();
        m_originLon = lap.lon.front();
        m_metresPerDegreeLat = metresPerDegreeLat(m_originLat);
        m_metresPerDegreeLon = metresPerDegreeLon(m_originLat);
        // Every sample gets a point, even a repeated one, because painting uses the same index for
        // points, speeds and gaps.
        for (int i = 0; i < lap.size(); ++i)
            m_lapPath.push_back(project(lap.lat[size_t(i)], lap.lon[size_t(i)]));
        const lapanalysis::Lap &other = m_analysis->comparison();
        for (int i = 0; i < other.size(); ++i)
            m_comparisonPath.push_back(project(other.lat[size_t(i)], other.lon[size_t(i)]));
        const auto speeds = std::minmax_element(lap.speed.begin(), lap.speed.end());
        // Rounded outwards to whole numbers. A constant speed of 50 would give 50 to 50, so the
        // top is raised to 51, which keeps shadeOf() from dividing by zero.
        m_speedLow = std::floor(*speeds.first);
        m_speedHigh = std::ceil(*speeds.second);
        if (!(m_speedHigh > m_speedLow))
            m_speedHigh = m_speedLow + 1;

        bool first = true;
        for (const auto *path : {&m_lapPath, &m_comparisonPath}) {
            for (const MapPoint &p : *path) {
                // The first point sets all four limits, so no values from an earlier lap remain in
                // the box.
                m_west = first ? p.east : std::min(m_west, p.east);
                m_east = first ? p.east : std::max(m_east, p.east);
                m_south = first ? p.north : std::min(m_south, p.north);
                m_north = first ? p.north : std::max(m_north, p.north);
                first = false;
            }
        }
        // Spans count as at least one metre, so a lap that stands still or runs dead straight
        // gives no division by zero.
        aspect = std::max(m_north - m_south, 1.0) / std::max(m_east - m_west, 1.0);
    } else {
        m_speedLow = m_speedHigh = 0;
    }
    Q_EMIT pathChanged();
    if (aspect != m_pathAspect) {
        m_pathAspect = aspect;
        Q_EMIT aspectChanged();
    }
    // Comes after the signals: if a listener resizes the item for the new aspect at once, the fit
    // uses that size.
    fit();
}

qreal LapMapItem::margin() const
{
    return Margin * m_lineWidth;
}

void LapMapItem::fit()
{
    // An empty image fails the size test in paint(), which makes it render the picture anew.
    m_picture = QImage();
    if (!m_lapPath.empty()) {
        const double margin = this->margin();
        const double spanX = std::max(m_east - m_west, 1.0);
        const double spanY = std::max(m_north - m_south, 1.0);
        // The tighter direction decides. At line width 3 the margin is 21, so an item 200 wide
        // leaves 158 pixels; a path 790 m wide then allows 0.2 pixels per metre. The lower bound
        // keeps the scale positive when the item is smaller than its margins.
        m_scale = std::max(1e-9, std::min((width() - 2 * margin) / spanX, (height() - 2 * margin) / spanY));
        // Puts the middle of the path's box in the middle of the item.
        m_offsetX = width() / 2 - (m_west + m_east) / 2 * m_scale;
        m_offsetY = height() / 2 + (m_south + m_north) / 2 * m_scale;
    }
    placeCursor();
    update();
}

void LapMapItem::placeCursor()
{
    // While the paths are stale this still uses the old projection; the rebuild ends in fit(),
    // which places the cursor again. Without a ready analysis the point is (0, 0).
    const QPointF at = m_analysis && m_analysis->ready()
            ? itemPointAt(m_analysis->lap(), m_analysis->cursorDistance())
            : QPointF();
    if (at == m_cursorPoint)
        return;
    m_cursorPoint = at;
    Q_EMIT cursorPointChanged();
}

// Relies on paint() having checked that the analysis is ready and the paths are current; the gap
// flags are read by point index without a further check.
void LapMapItem::paintPath(QPainter *painter) const
{
    const lapanalysis::Lap &lap = m_analysis->lap();
    const lapanalysis::Lap &other = m_analysis->comparison();
    painter->setRenderHint(QPainter::Antialiasing, true);

    // Points closer than this to the one drawn before add nothing seen.
    const double nearPixels = std::max(1.0, m_lineWidth / 3);
    // Sums the horizontal and vertical distances, which is cheaper than a square root and close
    // enough for thinning.
    const auto far = [nearPixels](const QPointF &a, const QPointF &b) {
        return std::abs(a.x() - b.x()) + std::abs(a.y() - b.y()) >= nearPixels;
    };

    // The comparison lap: thin, under the lap; nothing across a gap.
    std::vector<QPolygonF> lines(1);
    for (size_t i = 0; i < m_comparisonPath.size(); ++i) {
        const QPointF p = toItem(m_comparisonPath[i]);
        // The path's last point is kept even when it is near, so that the line reaches its end.
        if (lines.back().isEmpty() || far(lines.back().last(), p) || i + 1 == m_comparisonPath.size())
            lines.back().append(p);
        if (i + 1 < m_comparisonPath.size() && other.gapAfter[i])
            lines.emplace_back();
    }
    plotstrokes::strokeLines(painter, lines, m_comparisonColor, std::max(1.0, m_lineWidth / 3));

    // The lap, each stretch in the colour of its speed or of the time it
    // wins or loses.
    const bool byDelta = m_analysis->mapShowsDelta();
    const int shadeCount = byDelta ? DeltaShades : SpeedShades;
    // One list of lines per shade, so each shade needs one stroke call however often the lap
    // returns to it.
    std::vector<std::vector<QPolygonF>> shades(static_cast<size_t>(shadeCount));
    QPolygonF *line = nullptr;
    int shade = -1;
    // Works on stretches from point i to i + 1, so n points give n - 1 stretches.
    for (size_t i = 0; i + 1 < m_lapPath.size(); ++i) {
        if (lap.gapAfter[i]) {
            // Forgetting the line makes the stretch after the gap start at its own first point
            // instead of joining across.
            line = nullptr;
            continue;
        }
        const int s = shadeOf(i, shadeCount);
        const QPointF to = toItem(m_lapPath[i + 1]);
        if (!line || s != shade) {
            // A change of shade continues from the last point drawn, which may lie before point i
            // if near points were skipped; otherwise the join would show a hole. The point is
            // copied before emplace_back(), which may move the polygons that `line` points into.
            const QPointF from = line ? line->last() : toItem(m_lapPath[i]);
            shades[size_t(s)].emplace_back();
            line = &shades[size_t(s)].back();
            line->append(from);
            shade = s;
        }
        if (far(line->last(), to) || i + 2 == m_lapPath.size())
            line->append(to);
    }
    for (int s = 0; s < shadeCount; ++s) {
        // Of 33 delta shades, 0 maps to -1 (time won), 16 to 0 (grey) and 32 to 1 (time lost).
        const double share = double(s) / (shadeCount - 1);
        plotstrokes::strokeLines(painter, shades[size_t(s)], byDelta ? deltaColor(2 * share - 1) : speedColor(share),
                                 m_lineWidth);
    }
    paintSectorMarks(painter);

    // The start line across the path and an arrow along the way.
    const QPointF start = itemPointAt(lap, 0);
    // The direction is taken over 25 m, or a quarter of a short lap: 15 m for one of 60 m. If both
    // points coincide there is no direction, and mark and arrow are left out.
    QPointF ahead = itemPointAt(lap, std::min(ArrowMetres, lap.length / 4)) - start;
    const double run = std::hypot(ahead.x(), ahead.y());
    if (run > 0) {
        ahead /= run;
        // A quarter turn to the right of travel, as y points down: (1, 0) becomes (0, 1).
        const QPointF across(-ahead.y(), ahead.x());
        const double half = StartMarkAcross * m_lineWidth / 2;
        painter->setPen(QPen(m_markColor, std::max(1.5, m_lineWidth / 1.5), Qt::SolidLine, Qt::FlatCap));
        painter->drawLine(start - across * half, start + across * half);
        const double size = ArrowSize * m_lineWidth;
        // At line width 4, half is 10 and size 12, so the tip lies 34 pixels ahead of the start
        // and 22 to its right, clear of the path there.
        const QPointF tip = start + ahead * (half + 2 * size) + across * (half + size);
        QPolygonF arrow;
        arrow << tip << tip - ahead * size * 1.6 + across * size * 0.7 << tip - ahead * size * 1.6 - across * size * 0.7;
        painter->setPen(Qt::NoPen);
        painter->setBrush(m_markColor);
        painter->drawPolygon(arrow);
        painter->setPen(QPen(m_markColor, std::max(1.0, m_lineWidth / 2.5)));
        // The shaft ends 1.2 sizes behind the tip, inside the head, whose base is at 1.6, so no
        // gap shows between them.
        painter->drawLine(tip - ahead * size * 3.2, tip - ahead * size * 1.2);
    }
}

// The shade of the stretch from sample i to i + 1, so i + 1 must be a valid sample.
int LapMapItem::shadeOf(size_t i, int shades) const
{
    const lapanalysis::Lap &lap = m_analysis->lap();
    double share = 0;
    if (m_analysis->mapShowsDelta()) {
        const std::vector<double> &rates = m_analysis->deltaRates();
        const double scale = m_analysis->deltaRateScale();
        const double a = i < rates.size() ? rates[i] : 0;
        const double b = i + 1 < rates.size() ? rates[i + 1] : a;
        // Averages the rates at both ends, or takes the finite one if the other is not. If neither
        // is, the share becomes 0.5, the grey middle.
        const double rate = std::isfinite(a) && std::isfinite(b) ? (a + b) / 2 : std::isfinite(a) ? a : b;
        // Moves -1 to 1 onto 0 to 1: a rate of half the scale gives 0.75, which is shade 24 of 0
        // to 32.
        share = std::isfinite(rate) && scale > 0 ? (std::clamp(rate / scale, -1.0, 1.0) + 1) / 2 : 0.5;
    } else {
        const double speed = (lap.speed[i] + lap.speed[i + 1]) / 2;
        share = (speed - m_speedLow) / (m_speedHigh - m_speedLow);
    }
    return std::clamp(int(std::lround(share * (shades - 1))), 0, shades - 1);
}

// Unit vector along the path, taken from 5 m before to 5 m after and cut off at the lap's ends. It
// is null when both points coincide, which callers must test.
QPointF LapMapItem::directionAt(const lapanalysis::Lap &lap, double metres) const
{
    const QPointF along = itemPointAt(lap, std::min(metres + 5, lap.length)) - itemPointAt(lap, std::max(metres - 5, 0.0));
    const double run = std::hypot(along.x(), along.y());
    return run > 0 ? along / run : QPointF();
}

void LapMapItem::paintSectorMarks(QPainter *painter) const
{
    const lapanalysis::Lap &lap = m_analysis->lap();
    const QVariantList boundaries = m_analysis->sectorBoundaries();
    if (boundaries.isEmpty())
        return;
    QFont font = painter->font();
    // Grows with the line but stays readable: width 2 would give 7 pixels and gets 9.
    font.setPixelSize(std::max(9, int(std::lround(m_lineWidth * 3.5))));
    font.setBold(true);
    painter->setFont(font);
    const QFontMetricsF metrics(font);
    const double half = SectorMarkAcross * m_lineWidth / 2;
    const QPen pen(m_markColor, std::max(1.0, m_lineWidth / 2.5), Qt::SolidLine, Qt::FlatCap);
    for (qsizetype k = 0; k < boundaries.size(); ++k) {
        const double metres = boundaries.at(k).toDouble();
        const QPointF along = directionAt(lap, metres);
        if (along.isNull())
            continue;
        const QPointF at = itemPointAt(lap, metres);
        // Across the path, the number on the right of the way: the sector
        // that starts here.
        const QPointF across(-along.y(), along.x());
        painter->setPen(pen);
        painter->drawLine(at - across * half, at + across * half);
        // The first boundary, k = 0, is where sector 2 starts.
        const QString number = QString::number(k + 2);
        const QSizeF size(metrics.horizontalAdvance(number), metrics.height());
        // Half the larger side of the text is added so that the number clears the mark whichever
        // way the path runs. At line width 4, a text of 10 by 14 sits 8 + 4 + 7 = 19 pixels out.
        const double reach = half + SectorNumberGap * m_lineWidth + std::max(size.width(), size.height()) / 2;
        const QPointF centre = at + across * reach;
        painter->drawText(QRectF(centre - QPointF(size.width() / 2, size.height() / 2), size), Qt::AlignCenter, number);
    }
}

void LapMapItem::paint(QPainter *painter)
{
    // (The paths are laid out before every frame that follows a change.)
    if (!m_analysis || !m_analysis->ready() || m_lapPath.empty() || m_pathsStale)
        return;
    const QSize size(int(std::ceil(width())), int(std::ceil(height())));
    // True after fit() has dropped the picture as well as after a change of size.
    if (m_picture.size() != size) {
        m_picture = QImage(size, QImage::Format_ARGB32_Premultiplied);
        m_picture.fill(Qt::transparent);
        QPainter picture(&m_picture);
        paintPath(&picture);
    }
    painter->drawImage(QPointF(0, 0), m_picture);

    // The section the plots show: a line along it over the path, and a
    // mark across the path at either end.
    if (m_analysis->isZoomed()) {
        const lapanalysis::Lap &lap = m_analysis->lap();
        const double from = m_analysis->windowStart();
        const double to = m_analysis->windowEnd();
        QPolygonF section;
        section.append(itemPointAt(lap, from));
        for (int i = 0; i < lap.size(); ++i) {
            // Strictly between the ends, because the exact end points are interpolated and added
            // separately; a window that falls between two samples still gives a line.
            if (lap.distance[size_t(i)] > from && lap.distance[size_t(i)] < to)
                section.append(toItem(m_lapPath[size_t(i)]));
        }
        section.append(itemPointAt(lap, to));
        painter->setRenderHint(QPainter::Antialiasing, true);
        plotstrokes::strokeLines(painter, {section}, m_markColor, std::max(1.0, m_lineWidth / 2.5));
        for (const double end : {from, to}) {
            const QPointF at = itemPointAt(lap, end);
            const QPointF along = directionAt(lap, end);
            // Skips just this end's mark; the section line is already drawn.
            if (along.isNull())
                continue;
            const QPointF across(-along.y(), along.x());
            const double half = StartMarkAcross * m_lineWidth / 2;
            plotstrokes::strokeLines(painter, {QPolygonF({at - across * half, at + across * half})}, m_markColor,
                                     std::max(1.0, m_lineWidth / 2.5));
        }
    }
}
