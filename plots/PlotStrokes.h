#pragma once

// Lines about `width` pixels wide, drawn fast. A wide pen makes the painter
// outline every segment, which costs a plot or a map of two thousand points
// ten milliseconds and more in the software renderer; the one-pixel pen
// draws straight into the pixels. A wider line is that pen laid a little
// apart several times over (the ink of a line a few pixels wide, its
// corners left off as a round pen's), up to the width the passes fill.

#include <QColor>
#include <QPainter>
#include <QPen>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <vector>

namespace plotstrokes {

// The most passes of the one-pixel pen a wide line takes, each way, and
// their spacing.
constexpr int MaxPasses = 5;
constexpr double PassSpacing = 0.75;

inline void strokeLines(QPainter *painter, const std::vector<QPolygonF> &lines, const QColor &color, double width)
{
    // Wider than the passes can fill without a seam (the large screens of
    // phones): the wide pen, slower but whole.
    if (width > (MaxPasses - 1) * PassSpacing + 1) {
        painter->setPen(QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        for (const QPolygonF &line : lines)
            painter->drawPolyline(line);
        return;
    }
    QPen pen(color, 1);
    pen.setCosmetic(true);
    painter->setPen(pen);
    const int steps = std::clamp(int(std::ceil((width - 1) / PassSpacing)) + 1, 1, MaxPasses);
    const double step = steps > 1 ? (width - 1) / (steps - 1) : 0;
    for (int i = 0; i < steps; ++i) {
        for (int j = 0; j < steps; ++j) {
            if (steps > 2 && (i == 0 || i == steps - 1) && (j == 0 || j == steps - 1))
                continue;
            const QPointF shift((i - (steps - 1) / 2.0) * step, (j - (steps - 1) / 2.0) * step);
            for (const QPolygonF &line : lines)
                painter->drawPolyline(line.translated(shift));
        }
    }
}

} // namespace plotstrokes
