#pragma once

// The map of a lap's analysis: the lap's GPS path drawn to scale, equal
// metres across and up, north up, fitted into the item with its
// proportions kept; coloured by speed (speedColor: slow blue to fast red,
// between `speedLow` and `speedHigh`) or, when the model's colouring says
// so and there is a comparison lap, by the time won or lost per metre
// against it (deltaColor: green gains, red loses, full at the model's
// deltaRateScale), the comparison lap as a thin line beside it, the start
// line across the path with an arrow along the direction of travel, each
// sector boundary as a short line across the path with the number of the
// sector it starts, and the section of the distance the plots show traced
// over the path. The cursor's mark is the page's, at `cursorPoint`.
//
// The path is painted once per lap, comparison and size into a picture of
// its own; a new section only traces itself over that picture. The paths
// are laid out once before the next frame (updatePolish), however many
// changes come in between: opening a lap changes the lap and the comparison
// lap at once.

#include "LapAnalysisModel.h"

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QPointer>
#include <QQuickPaintedItem>

#include <vector>


class LapMapItem : public QQuickPaintedItem
{
    Q_OBJECT
    Q_PROPERTY(LapAnalysisModel *analysis READ analysis WRITE setAnalysis NOTIFY analysisChanged)
    Q_PROPERTY(QColor comparisonColor READ comparisonColor WRITE setComparisonColor NOTIFY styleChanged)
    Q_PROPERTY(QColor markColor READ markColor WRITE setMarkColor NOTIFY styleChanged)
    Q_PROPERTY(qreal lineWidth READ lineWidth WRITE setLineWidth NOTIFY styleChanged)
    Q_PROPERTY(double speedLow READ speedLow NOTIFY pathChanged)
    Q_PROPERTY(double speedHigh READ speedHigh NOTIFY pathChanged)
    Q_PROPERTY(QPointF cursorPoint READ cursorPoint NOTIFY cursorPointChanged)
    Q_PROPERTY(bool hasPath READ hasPath NOTIFY pathChanged)
    // The paths' height over their width (1 without a path), and the room
    // kept around them: the page gives the map the height its path needs.
    Q_PROPERTY(qreal pathAspect READ pathAspect NOTIFY aspectChanged)
    Q_PROPERTY(qreal margin READ margin NOTIFY styleChanged)

public:
    explicit LapMapItem(QQuickItem *parent = nullptr);

    LapAnalysisModel *analysis() const { return m_analysis; }
    void setAnalysis(LapAnalysisModel *analysis);
    QColor comparisonColor() const { return m_comparisonColor; }
    void setComparisonColor(const QColor &c);
    QColor markColor() const { return m_markColor; }
    void setMarkColor(const QColor &c);
    qreal lineWidth() const { return m_lineWidth; }
    void setLineWidth(qreal width);
    double speedLow() const { return m_speedLow; }
    double speedHigh() const { return m_speedHigh; }
    QPointF cursorPoint() const { return m_cursorPoint; }
    bool hasPath() const { return !m_lapPath.empty(); }
    qreal pathAspect() const { return m_pathAspect; }
    qreal margin() const;

    // The colour of a speed, `share` of the way from speedLow to speedHigh.
    Q_INVOKABLE static QColor speedColor(double share);
    // The colour of a rate of time won or lost, `share` of the scale: -1
    // full green (won), 0 grey, 1 full red (lost).
    Q_INVOKABLE static QColor deltaColor(double share);

    void paint(QPainter *painter) override;

Q_SIGNALS:
    void analysisChanged();
    void styleChanged();
    void pathChanged();
    void aspectChanged();
    void cursorPointChanged();

protected:
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    void updatePolish() override;

private:
    struct MapPoint
    {
        double east = 0;
        double north = 0;
    };

    // The lap or the comparison lap changed: laid out before the frame.
    void pathsMoved();
    void rebuild();
    void fit();
    void placeCursor();
    MapPoint project(double lat, double lon) const;
    QPointF toItem(const MapPoint &p) const;
    QPointF itemPointAt(const lapanalysis::Lap &lap, double metres) const;
    void paintPath(QPainter *painter) const;
    void paintSectorMarks(QPainter *painter) const;
    // The shade of the stretch from point `i` to the next, of `shades`.
    int shadeOf(size_t i, int shades) const;
    // The item's direction of travel at `metres` of the lap (a unit vector;
    // null where the path does not move).
    QPointF directionAt(const lapanalysis::Lap &lap, double metres) const;

    QPointer<LapAnalysisModel> m_analysis;
    QColor m_comparisonColor = QColor(0x55, 0x55, 0x55);
    QColor m_markColor = QColor(0x1a, 0x1a, 0x1a);
    qreal m_lineWidth = 3;

    // The local plane: metres per degree at the lap's first point.
    double m_originLat = 0;
    double m_originLon = 0;
    double m_metresPerDegreeLat = 1;
    double m_metresPerDegreeLon = 1;
    double m_west = 0, m_east = 0, m_south = 0, m_north = 0;
    // Metres to item pixels.
    double m_scale = 1;
    double m_offsetX = 0;
    double m_offsetY = 0;
    bool m_pathsStale = false;
    std::vector<MapPoint> m_lapPath;
    std::vector<MapPoint> m_comparisonPath;
    double m_speedLow = 0;
    double m_speedHigh = 0;
    double m_pathAspect = 1;
    QPointF m_cursorPoint;
    QImage m_picture; // the paths, painted at the item's size
};
