/*
 * Draws one plot over distance, holding back each stage of the work until it is needed. Changes to
 * the model, style or size only set stale flags and ask for a polish. updatePolish then works out
 * the value range, figures and label room (measure) before the plot's area and distance ticks
 * (place), because the area depends on the room the figures take. The points are reduced later
 * still, at the start of the first painting after the area was placed, since their number follows
 * its width. Cursor moves bypass all this and only announce a new cursorX, computed on demand from
 * the area and the section.
 */
#include "LapPlotItem.h"

#include "LapAnalysisModel.h"
#include "PlotStrokes.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
// Room around the figures, in font heights.
constexpr double LabelGap = 0.4;
// Figures are kept this far apart, in font heights.
constexpr double ValueTickSpacing = 1.6;
constexpr double DistanceTickSpacing = 7.0;
// The lines' room above and below, a share of their range.
constexpr double ValuePadding = 0.06;
const QString MetresSuffix = QStringLiteral(" м");

// The decimals the figures of an axis need: as many as its step has.
int decimalsFor(const std::vector<double> &ticks)
{
    if (ticks.size() < 2)
        return 0;
    // The first two ticks stand for all, so the ticks have to be evenly spaced.
    const double step = std::abs(ticks[1] - ticks[0]);
    int decimals = 0;
    // Tries more decimals until the step is whole when scaled: 0.25 fails at 0 (0.25) and at 1
    // (2.5), and passes at 2 (25), giving 2. The tolerance absorbs binary rounding of steps such
    // as 0.1, and the cap of 4 ends the search for steps that never come out whole.
    while (decimals < 4 && std::abs(step * std::pow(10.0, decimals) - std::round(step * std::pow(10.0, decimals))) > 1e-6)
        ++decimals;
    return decimals;
}

QString figure(double value, int decimals)
{
    // No "-0" for a zero that rounding left negative.
    if (std::abs(value) < 0.5 * std::pow(10.0, -decimals))
        value = 0;
    return QString::number(value, 'f', decimals);
}

// The least and greatest value of `series` in the section, of its points
// inside it and the nearest on either side.
void widen(const lapanalysis::Series *series, double from, double to, bool *any, double *least, double *greatest)
{
    if (!series)
        return;
    // Uses the same reduction as the painting, but with a single column for the whole section, so
    // the range rests on points picked by the same rule as those drawn.
    const std::vector<lapanalysis::PlotPoint> points = lapanalysis::reduceToColumns(*series, from, to, 1);
    double lo = 0, hi = 0;
    // A line without a usable range leaves the results so far alone; taking its zeros would drag
    // the axis down to 0.
    if (!lapanalysis::valueRange(points, 1, &lo, &hi))
        return;
    *least = *any ? std::min(*least, lo) : lo;
    *greatest = *any ? std::max(*greatest, hi) : hi;
    *any = true;
}

} // namespace

LapPlotItem::LapPlotItem(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    // A plot is a control: Tab reaches it, and its keys move the cursor.
    setActiveFocusOnTab(true);
}

void LapPlotItem::setAnalysis(LapAnalysisModel *analysis)
{
    if (m_analysis == analysis)
        return;
    // Without this the former model would go on marking this plot stale. If that model was already
    // destroyed, the QPointer is null and Qt has dropped its connections.
    if (m_analysis)
        disconnect(m_analysis, nullptr, this, nullptr);
    m_analysis = analysis;
    if (m_analysis) {
        // These four change the lines or the section, so the value range must be found again; the
        // two connections below need far less.
        for (auto signal : {&LapAnalysisModel::lapChanged, &LapAnalysisModel::comparisonChanged,
                            &LapAnalysisModel::channelChanged, &LapAnalysisModel::windowChanged}) {
            connect(m_analysis, signal, this, &LapPlotItem::linesMoved);
        }
        connect(m_analysis, &LapAnalysisModel::cursorChanged, this, &LapPlotItem::cursorXChanged);
        // Boundaries affect neither the range nor the layout, so a repaint with the points already
        // reduced is enough.
        connect(m_analysis, &LapAnalysisModel::sectorsChanged, this, [this] { update(); });
    }
    Q_EMIT analysisChanged();
    // Runs for a null model too, so that the lines of the former one disappear.
    linesMoved();
}

void LapPlotItem::setKind(Kind kind)
{
    if (m_kind == kind)
        return;
    m_kind = kind;
    Q_EMIT kindChanged();
    linesMoved();
}

// Each setter goes through linesMoved because the font decides the figures' width and height, and
// with them the ticks, the label room and the area.
#define OKIRO_PLOT_STYLE_SETTER(setter, member, type)                                                        \
    void LapPlotItem::setter(type value)                                                                     \
    {                                                                                                        \
        if (member == value)                                                                                 \
            return;                                                                                          \
        member = value;                                                                                      \
        Q_EMIT styleChanged();                                                                               \
        linesMoved();                                                                                        \
    }

OKIRO_PLOT_STYLE_SETTER(setFontFamily, m_fontFamily, const QString &)
OKIRO_PLOT_STYLE_SETTER(setFontPixelSize, m_fontPixelSize, int)
OKIRO_PLOT_STYLE_SETTER(setLapColor, m_lapColor, const QColor &)
OKIRO_PLOT_STYLE_SETTER(setComparisonColor, m_comparisonColor, const QColor &)
OKIRO_PLOT_STYLE_SETTER(setLossColor, m_lossColor, const QColor &)
OKIRO_PLOT_STYLE_SETTER(setGainColor, m_gainColor, const QColor &)
OKIRO_PLOT_STYLE_SETTER(setTextColor, m_textColor, const QColor &)
OKIRO_PLOT_STYLE_SETTER(setLineWidth, m_lineWidth, qreal)

#undef OKIRO_PLOT_STYLE_SETTER

void LapPlotItem::setLeftRoom(qreal room)
{
    if (m_leftRoom == room)
        return;
    m_leftRoom = room;
    Q_EMIT leftRoomChanged();
    // Only the area is placed again. labelRoom does not depend on leftRoom, so a page that feeds
    // the largest labelRoom back as leftRoom settles instead of looping.
    placeMoved();
}

void LapPlotItem::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    // The values' range stays; their figures and the area follow the size.
    if (newGeometry.size() != oldGeometry.size()) {
        m_measureStale = true;
        placeMoved();
    }
}

const lapanalysis::Series *LapPlotItem::lapLine() const
{
    // Null means there is no line to draw, and callers check for it. Otherwise the pointer reaches
    // into the model's own series, so it is used at once and not kept.
    if (!m_analysis || !m_analysis->ready())
        return nullptr;
    switch (m_kind) {
    case Speed:
        return &m_analysis->speedSeries();
    case Delta:
        return m_analysis->hasComparison() ? &m_analysis->deltaSeries() : nullptr;
    case Channel:
        return m_analysis->channelIndex() >= 0 ? &m_analysis->channelSeries() : nullptr;
    }
    return nullptr;
}

const lapanalysis::Series *LapPlotItem::comparisonLine() const
{
    if (!m_analysis || !m_analysis->ready())
        return nullptr;
    switch (m_kind) {
    case Speed:
        return m_analysis->hasComparison() ? &m_analysis->comparisonSpeedSeries() : nullptr;
    case Channel:
        return m_analysis->comparisonHasChannel() ? &m_analysis->comparisonChannelSeries() : nullptr;
    // The delta already compares the two laps, so it has no second line.
    case Delta:
        break;
    }
    return nullptr;
}

void LapPlotItem::linesMoved()
{
    // The range flag is looked at only inside measure, so the measure flag has to be set along
    // with it.
    m_rangeStale = true;
    m_measureStale = true;
    placeMoved();
}

void LapPlotItem::placeMoved()
{
    m_placeStale = true;
    polish();
}

void LapPlotItem::updatePolish()
{
    // Measuring may change the room the page gives the figures, which
    // places the plot again (in this polish or the next of this frame).
    if (m_measureStale)
        measure();
    if (m_placeStale)
        place();
}

void LapPlotItem::measure()
{
    // Cleared before the work, so that a change made by a handler of the signals sent below marks
    // the plot again instead of being wiped out.
    m_measureStale = false;
    if (m_rangeStale) {
        m_rangeStale = false;
        const lapanalysis::Series *lap = lapLine();
        const lapanalysis::Series *other = comparisonLine();
        const double from = m_analysis ? m_analysis->windowStart() : 0;
        const double to = m_analysis ? m_analysis->windowEnd() : 0;

        bool any = false;
        double least = 0, greatest = 0;
        widen(lap, from, to, &any, &least, &greatest);
        widen(other, from, to, &any, &least, &greatest);
        // The fills of a delta plot reach to the zero line, so zero must lie within the range even
        // when the whole section is lost or won.
        if (m_kind == Delta) {
            least = std::min(least, 0.0);
            greatest = std::max(greatest, 0.0);
        }
        // A flat line or no points at all would leave an empty range and make the painting divide
        // by zero. A channel constantly at 80 gets 79 to 81, and with the padding below 78.88 to
        // 81.12.
        if (!(greatest > least)) {
            const double half = m_kind == Delta ? 0.1 : 1.0;
            least -= half;
            greatest += half;
        }
        const double pad = (greatest - least) * ValuePadding;
        m_least = least - pad;
        m_greatest = greatest + pad;
    }

    const QFontMetricsF metrics(font());
    const double line = metrics.height();
    const double gap = LabelGap * line;
    // Below the area lies one line of distance figures; the three gaps are above the area, between
    // it and those figures, and under them. place uses the same formula, and the two must agree or
    // the number of ticks no longer suits the area. With a line of 10 and a height of 122, 100
    // remain.
    const double plotHeight = std::max(1.0, height() - line - 3 * gap);
    m_valueTicks = lapanalysis::axisTicks(m_least, m_greatest, std::max(3, int(plotHeight / (ValueTickSpacing * line))));
    const int valueDecimals = decimalsFor(m_valueTicks);
    double labelWidth = 0;
    for (const double t : m_valueTicks)
        labelWidth = std::max(labelWidth, metrics.horizontalAdvance(figure(t, valueDecimals)));
    // One gap separates the figures from the area, where paint ends them, and the other keeps them
    // off the item's edge.
    const double room = std::ceil(labelWidth + 2 * gap);
    // Announced only when it differs, so that an unchanged width does not make the page lay out
    // its plots again.
    if (room != m_labelRoom) {
        m_labelRoom = room;
        Q_EMIT labelRoomChanged();
    }
}

void LapPlotItem::place()
{
    m_placeStale = false;
    const QFontMetricsF metrics(font());
    const double line = metrics.height();
    const double gap = LabelGap * line;
    const double plotHeight = std::max(1.0, height() - line - 3 * gap);
    const double left = std::max(double(m_labelRoom), double(m_leftRoom));
    // The last distance figure carries the unit and is centred on its tick, so it can reach past
    // the area; this keeps room for it.
    const double right = std::ceil(metrics.horizontalAdvance(MetresSuffix) + gap);
    m_area = QRectF(left, gap, std::max(1.0, width() - left - right), plotHeight);

    const double from = m_analysis ? m_analysis->windowStart() : 0;
    const double to = m_analysis ? m_analysis->windowEnd() : 0;
    m_distanceTicks = lapanalysis::axisTicks(from, to, std::max(1, int(m_area.width() / (DistanceTickSpacing * line))));
    // The points are placed in columns of the area, so a new area makes them out of date. They are
    // reduced in paint, once, however often the area is placed before it.
    m_pointsStale = true;
    Q_EMIT layoutChanged();
    // cursorX is computed from the area and the section, so it moves with them even while the
    // cursor's distance stays the same.
    Q_EMIT cursorXChanged();
    update();
}

void LapPlotItem::reducePoints()
{
    m_pointsStale = false;
    const double from = m_analysis ? m_analysis->windowStart() : 0;
    const double to = m_analysis ? m_analysis->windowEnd() : 0;
    // One column for each whole pixel of the width, and at least one for a very narrow item.
    const int columns = std::max(1, int(m_area.width()));
    const lapanalysis::Series *lap = lapLine();
    const lapanalysis::Series *other = comparisonLine();
    m_lapPoints = lap ? lapanalysis::reduceToColumns(*lap, from, to, columns) : std::vector<lapanalysis::PlotPoint>();
    m_comparisonPoints = other ? lapanalysis::reduceToColumns(*other, from, to, columns)
                               : std::vector<lapanalysis::PlotPoint>();
}

QFont LapPlotItem::font() const
{
    QFont font(m_fontFamily);
    // Qt accepts only pixel sizes above zero.
    font.setPixelSize(std::max(1, m_fontPixelSize));
    return font;
}

qreal LapPlotItem::cursorX() const
{
    if (!m_analysis || !m_analysis->ready())
        return NaN;
    const double from = m_analysis->windowStart();
    const double to = m_analysis->windowEnd();
    const double at = m_analysis->cursorDistance();
    // Also keeps an empty section from dividing by zero below. With a section of 1000 to 2000 m
    // and an area from 50 to 450, a cursor at 1250 m comes out at 50 + 0.25 * 400 = 150.
    if (!(to > from) || at < from || at > to)
        return NaN;
    return m_area.left() + (at - from) / (to - from) * m_area.width();
}

double LapPlotItem::distanceAt(qreal x) const
{
    if (!m_analysis || !(m_area.width() > 0))
        return 0;
    const double from = m_analysis->windowStart();
    const double to = m_analysis->windowEnd();
    // The inverse of cursorX, except that places beside the area, such as over the figures, give
    // the nearest end of the section.
    const double share = std::clamp((x - m_area.left()) / m_area.width(), 0.0, 1.0);
    return from + share * (to - from);
}

void LapPlotItem::paint(QPainter *painter)
{
    if (m_pointsStale)
        reducePoints();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setFont(font());
    const QFontMetricsF metrics(font());
    const double gap = LabelGap * metrics.height();

    painter->fillRect(m_area, Qt::white);
    // Turned over, because pixels count downwards while values grow upwards. The division relies
    // on measure having left a range that is not empty.
    const auto yOf = [this](double value) {
        return m_area.bottom() - (value - m_least) / (m_greatest - m_least) * m_area.height();
    };
    const double from = m_analysis ? m_analysis->windowStart() : 0;
    const double to = m_analysis ? m_analysis->windowEnd() : 1;
    // Divides by the section's length, so each use below first checks that `to` is greater than
    // `from`.
    const auto xOfDistance = [&](double metres) {
        return m_area.left() + (metres - from) / (to - from) * m_area.width();
    };

    // The grid and its figures.
    QColor grid = m_textColor;
    grid.setAlphaF(0.15);
    const int valueDecimals = decimalsFor(m_valueTicks);
    for (const double t : m_valueTicks) {
        const double y = yOf(t);
        painter->setPen(QPen(grid, 1));
        painter->drawLine(QPointF(m_area.left(), y), QPointF(m_area.right(), y));
        painter->setPen(m_textColor);
        // The box runs from the item's edge to one gap before the area, so figures of different
        // lengths line up at their right ends.
        const QRectF box(0, y - metrics.height() / 2, m_area.left() - gap, metrics.height());
        painter->drawText(box, Qt::AlignRight | Qt::AlignVCenter, figure(t, valueDecimals));
    }
    const int distanceDecimals = decimalsFor(m_distanceTicks);
    for (size_t i = 0; i < m_distanceTicks.size() && to > from; ++i) {
        const double x = xOfDistance(m_distanceTicks[i]);
        painter->setPen(QPen(grid, 1));
        painter->drawLine(QPointF(x, m_area.top()), QPointF(x, m_area.bottom()));
        painter->setPen(m_textColor);
        QString text = figure(m_distanceTicks[i], distanceDecimals);
        if (i + 1 == m_distanceTicks.size())
            text += MetresSuffix;
        const double w = metrics.horizontalAdvance(text);
        // The last figure ends inside the item.
        const double left = std::min(x - w / 2, width() - w);
        painter->drawText(QRectF(left, m_area.bottom() + gap, w, metrics.height()), Qt::AlignCenter, text);
    }

    painter->save();
    // Lines may run to the nearest points outside the section; the clip cuts them at the area's
    // edge.
    painter->setClipRect(m_area);
    // The sector boundaries: a thin line across the plot at each.
    if (m_analysis && to > from) {
        QColor boundary = m_textColor;
        boundary.setAlphaF(0.45);
        painter->setPen(QPen(boundary, 1, Qt::DashLine));
        for (const QVariant &metres : m_analysis->sectorBoundaries()) {
            const double x = xOfDistance(metres.toDouble());
            if (x >= m_area.left() && x <= m_area.right())
                painter->drawLine(QPointF(x, m_area.top()), QPointF(x, m_area.bottom()));
        }
    }
    const auto toPixels = [&](const lapanalysis::PlotPoint &p) {
        // A point's x counts from the area's left edge in pixels, while its y is still a value.
        return QPointF(m_area.left() + p.x, yOf(p.y));
    };
    const auto runs = [&](const std::vector<lapanalysis::PlotPoint> &points) {
        std::vector<QPolygonF> lines;
        for (const lapanalysis::PlotPoint &p : points) {
            // A new run starts a new polygon, so that a break in the data is not bridged by a
            // line. The check for an empty list covers a first point that is not marked as a
            // start, as there would be no polygon to append to.
            if (p.startsRun || lines.empty())
                lines.emplace_back();
            lines.back().append(toPixels(p));
        }
        return lines;
    };

    if (m_kind == Delta) {
        const double zero = yOf(0);
        // Lost time above the zero line, won time below it, in the colours
        // laid over the white plot (drawn opaque: blending costs more).
        const auto onWhite = [](QColor c) {
            // Mixes 55% of the colour with 45% white: a component of 0 becomes 0.45, and one of 1
            // stays 1.
            const float share = 0.55f;
            return QColor::fromRgbF(1 - share + share * c.redF(), 1 - share + share * c.greenF(),
                                    1 - share + share * c.blueF());
        };
        const QColor loss = onWhite(m_lossColor);
        const QColor gain = onWhite(m_gainColor);
        painter->setRenderHint(QPainter::Antialiasing, false);
        painter->setPen(Qt::NoPen);
        const std::vector<QPolygonF> lines = runs(m_lapPoints);
        for (const QPolygonF &line : lines) {
            if (line.size() < 2)
                continue;
            // Closed down to the zero line at both ends, the run encloses the surface between the
            // curve and zero. A single point encloses nothing and was skipped above.
            QPolygonF area = line;
            area.append(QPointF(line.last().x(), zero));
            area.prepend(QPointF(line.first().x(), zero));
            painter->save();
            // The same polygon is drawn twice, each time clipped to one side of zero, so the
            // places where the curve crosses zero need not be worked out. Intersecting keeps the
            // outer clip in force, and the restore brings it back for the other half.
            painter->setClipRect(QRectF(m_area.left(), m_area.top(), m_area.width(), zero - m_area.top()),
                                 Qt::IntersectClip);
            painter->setBrush(loss);
            painter->drawPolygon(area);
            painter->restore();
            painter->save();
            painter->setClipRect(QRectF(m_area.left(), zero, m_area.width(), m_area.bottom() - zero), Qt::IntersectClip);
            painter->setBrush(gain);
            painter->drawPolygon(area);
            painter->restore();
        }
        painter->setRenderHint(QPainter::Antialiasing, true);
        // Drawn after the fills, which would otherwise cover half of it.
        painter->setPen(QPen(m_textColor, 1));
        painter->drawLine(QPointF(m_area.left(), zero), QPointF(m_area.right(), zero));
        plotstrokes::strokeLines(painter, lines, m_textColor, m_lineWidth * 2 / 3);
    } else {
        // The comparison goes first, so that the lap's own line lies on top where they cross.
        plotstrokes::strokeLines(painter, runs(m_comparisonPoints), m_comparisonColor, m_lineWidth * 2 / 3);
        plotstrokes::strokeLines(painter, runs(m_lapPoints), m_lapColor, m_lineWidth);
    }
    // Drops the clip before the frame is drawn, as its pen lies half outside the area and would be
    // cut.
    painter->restore();

    painter->setPen(QPen(grid, 1));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(m_area);

    // Set before the signal, since `painted` is what tells readers of pointsDrawn to look again.
    m_pointsDrawn = int(m_lapPoints.size() + m_comparisonPoints.size());
    Q_EMIT painted();
}
