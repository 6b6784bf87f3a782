#pragma once

// One plot of a lap's analysis over the distance: the lap's speed (with the
// comparison lap's), the time won or lost against the comparison lap (red
// above the zero line where time is lost, green below where it is won), or
// a log channel of both laps. It draws the section of the distance the
// model shows, with its axes and their figures, and at most the least and
// the greatest value of each pixel column of each line (the points the
// column holds reduced, so that a peak is never lost), and a thin line
// across it at each sector boundary.
//
// The cursor is not painted here: the page draws it over the plot at
// `cursorX`, so that moving it repaints nothing.
//
// What it draws is worked out once before the next frame (updatePolish),
// however many changes come in between: opening a lap changes the lap, the
// comparison lap, the channel, the section and the plot's size at once.

#include "LapAnalysis.h"
#include "LapAnalysisModel.h"

#include <QColor>
#include <QFont>
#include <QPointer>
#include <QQuickPaintedItem>

#include <vector>

class LapPlotItem : public QQuickPaintedItem
{
    Q_OBJECT
    Q_PROPERTY(LapAnalysisModel *analysis READ analysis WRITE setAnalysis NOTIFY analysisChanged)
    Q_PROPERTY(Kind kind READ kind WRITE setKind NOTIFY kindChanged)
    Q_PROPERTY(QString fontFamily READ fontFamily WRITE setFontFamily NOTIFY styleChanged)
    Q_PROPERTY(int fontPixelSize READ fontPixelSize WRITE setFontPixelSize NOTIFY styleChanged)
    Q_PROPERTY(QColor lapColor READ lapColor WRITE setLapColor NOTIFY styleChanged)
    Q_PROPERTY(QColor comparisonColor READ comparisonColor WRITE setComparisonColor NOTIFY styleChanged)
    Q_PROPERTY(QColor lossColor READ lossColor WRITE setLossColor NOTIFY styleChanged)
    Q_PROPERTY(QColor gainColor READ gainColor WRITE setGainColor NOTIFY styleChanged)
    Q_PROPERTY(QColor textColor READ textColor WRITE setTextColor NOTIFY styleChanged)
    // The lap's line; the comparison lap's is two thirds of it.
    Q_PROPERTY(qreal lineWidth READ lineWidth WRITE setLineWidth NOTIFY styleChanged)
    // The room the figures of the values need at the left, and the room
    // given them (the larger of the two is taken): plots one above another
    // are given the largest, so that their distances line up.
    Q_PROPERTY(qreal labelRoom READ labelRoom NOTIFY labelRoomChanged)
    Q_PROPERTY(qreal leftRoom READ leftRoom WRITE setLeftRoom NOTIFY leftRoomChanged)
    // Where the plot's area lies in the item.
    Q_PROPERTY(qreal plotLeft READ plotLeft NOTIFY layoutChanged)
    Q_PROPERTY(qreal plotRight READ plotRight NOTIFY layoutChanged)
    Q_PROPERTY(qreal plotTop READ plotTop NOTIFY layoutChanged)
    Q_PROPERTY(qreal plotBottom READ plotBottom NOTIFY layoutChanged)
    // The cursor's place across the item; NaN when it lies outside the
    // section shown.
    Q_PROPERTY(qreal cursorX READ cursorX NOTIFY cursorXChanged)
    // Points the last painting drew, of all lines together.
    Q_PROPERTY(int pointsDrawn READ pointsDrawn NOTIFY painted)

public:
    enum Kind { Speed, Delta, Channel };
    Q_ENUM(Kind)

    explicit LapPlotItem(QQuickItem *parent = nullptr);

    LapAnalysisModel *analysis() const { return m_analysis; }
    void setAnalysis(LapAnalysisModel *analysis);
    Kind kind() const { return m_kind; }
    void setKind(Kind kind);
    QString fontFamily() const { return m_fontFamily; }
    void setFontFamily(const QString &family);
    int fontPixelSize() const { return m_fontPixelSize; }
    void setFontPixelSize(int size);
    QColor lapColor() const { return m_lapColor; }
    void setLapColor(const QColor &c);
    QColor comparisonColor() const { return m_comparisonColor; }
    void setComparisonColor(const QColor &c);
    QColor lossColor() const { return m_lossColor; }
    void setLossColor(const QColor &c);
    QColor gainColor() const { return m_gainColor; }
    void setGainColor(const QColor &c);
    QColor textColor() const { return m_textColor; }
    void setTextColor(const QColor &c);
    qreal lineWidth() const { return m_lineWidth; }
    void setLineWidth(qreal width);

    qreal labelRoom() const { return m_labelRoom; }
    qreal leftRoom() const { return m_leftRoom; }
    void setLeftRoom(qreal room);
    qreal plotLeft() const { return m_area.left(); }
    qreal plotRight() const { return m_area.right(); }
    qreal plotTop() const { return m_area.top(); }
    qreal plotBottom() const { return m_area.bottom(); }
    qreal cursorX() const;
    int pointsDrawn() const { return m_pointsDrawn; }

    // The distance (metres) at `x` across the item, within the section.
    Q_INVOKABLE double distanceAt(qreal x) const;

    void paint(QPainter *painter) override;

Q_SIGNALS:
    void analysisChanged();
    void kindChanged();
    void styleChanged();
    void layoutChanged();
    void labelRoomChanged();
    void leftRoomChanged();
    void cursorXChanged();
    void painted();

protected:
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    void updatePolish() override;

private:
    // The lines or the section changed (linesMoved), or only the room
    // given to the figures (placeMoved): worked out before the frame.
    void linesMoved();
    void placeMoved();
    // The figures of the values and the room they need (not what room
    // the page gives them), then the plot's area and what it draws there.
    void measure();
    void place();
    // The points the painting draws, of the lines in the section.
    void reducePoints();
    QFont font() const;
    const lapanalysis::Series *lapLine() const;
    const lapanalysis::Series *comparisonLine() const;

    QPointer<LapAnalysisModel> m_analysis;
    Kind m_kind = Speed;
    QString m_fontFamily;
    int m_fontPixelSize = 10;
    QColor m_lapColor = QColor(0x23, 0x85, 0xb2);
    QColor m_comparisonColor = QColor(0x80, 0x80, 0x80);
    QColor m_lossColor = QColor(0xe2, 0x41, 0x47);
    QColor m_gainColor = QColor(0x3f, 0xbf, 0x5f);
    QColor m_textColor = QColor(0x33, 0x33, 0x33);
    qreal m_lineWidth = 1.8;

    // What the painting draws, worked out when the lines, the section or
    // the size change.
    bool m_rangeStale = true;   // the lines or the section
    bool m_measureStale = true; // those, or the size
    bool m_placeStale = true;   // those, or the room given the figures
    bool m_pointsStale = true;  // the area placed again
    QRectF m_area;
    qreal m_labelRoom = 0;
    qreal m_leftRoom = 0;
    std::vector<lapanalysis::PlotPoint> m_lapPoints;
    std::vector<lapanalysis::PlotPoint> m_comparisonPoints;
    double m_least = 0;
    double m_greatest = 1;
    std::vector<double> m_valueTicks;
    std::vector<double> m_distanceTicks;
    int m_pointsDrawn = 0;
};
