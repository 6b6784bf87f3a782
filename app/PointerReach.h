#pragma once

#include <QPointF>
#include <QRectF>
#include <QVector>

class QQuickItem;

// Where the mouse can reach in a window, read off its items at one moment:
// the shown, enabled items that take mouse buttons, in the order they are
// drawn, each with the part of the window where it shows. An item drawn
// over a control and taking the clicks there (the backdrop of a prompt, a
// panel sliding over a list, the busy display) hides the control from the
// mouse, and so from the keyboard: the keyboard fence offers only what a
// click could reach.
//
// Content scrolled out of a flickable counts as shown where the flickable
// is: scrolling brings it in there.
class PointerReach {
public:
    // Reads the items under `root`, the window's content item, clipped to
    // the window's `windowRect`.
    PointerReach(QQuickItem *root, const QRectF &windowRect);

    // Whether a click could reach `control` (or something inside it, or the
    // item it lies in): at some point of the part of it that shows, the
    // topmost item taking the click is none of another's.
    bool reaches(QQuickItem *control) const;

    // The part of `item` that a window of `windowRect` shows, in scene
    // coordinates: inside every clipping ancestor and flickable, and inside
    // the window. Empty when none of it shows.
    static QRectF shownRect(const QQuickItem *item, const QRectF &windowRect);

    // The topmost item taking a click at `scenePoint`; null when none does.
    QQuickItem *takerAt(const QPointF &scenePoint) const;

private:
    struct Taker {
        QQuickItem *item;
        QRectF rect;
    };

    void collect(QQuickItem *item, const QRectF &clip);
    // The flickable that has scrolled `item` out of view, where nothing it
    // lies in shows: the innermost flickable around it, when what lies
    // between the two lets some of the item show. Null when the item is
    // hidden by a clip inside that flickable, or lies in none.
    static QQuickItem *scrolledAwayIn(const QQuickItem *item);

    QRectF m_windowRect;
    QVector<Taker> m_takers; // drawn order: the topmost last
};
