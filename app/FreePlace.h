#pragma once

#include <QObject>
#include <QRectF>
#include <QVariantList>

class QQuickItem;

// Where a notice laid over the window (the toast) may lie: where it covers
// nothing the user reads or presses. Of the items the window shows (visible,
// not faded out, inside the window and inside every item that clips or
// scrolls them) these count:
// - a text, by the box its letters fill (a title's item may reach far past
//   its last word);
// - a control: a button, or an item Tab stops at that holds no text (an icon
//   button such as a message's "×", a field, a switch). One that holds texts
//   (a row of a list, a tab) counts by its texts: a notice may lie over the
//   empty middle of a row.
// What a face drawn later hides wholly (a message's backdrop, a page over
// the main screen) counts for nothing: a face of 90 % or more, whose
// letters a user no longer reads through it.
class FreePlace : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // How many of what counts `rect` (the window's coordinates) covers in
    // the window of `notice`, the notice itself aside, and what lies inside
    // `yields` aside too (a title that ends short of the notice).
    static int coveredCount(QQuickItem *notice, const QRectF &rect, const QQuickItem *yields);

    // Of `places` (each a map of x, y, width and height in the window's
    // coordinates, with `yields` as above), the index of the first where
    // `notice` covers nothing; where each covers something, of the first that
    // covers the fewest. -1 when none is given or `notice` lies in no window.
    Q_INVOKABLE int firstFree(QQuickItem *notice, const QVariantList &places) const;

    // The header bar of the topmost page of the window of `notice` that
    // shows one (the `header` of a frame holding the keyboard), whatever lies
    // over that page; null when none does.
    Q_INVOKABLE QQuickItem *topBar(QQuickItem *notice) const;
};
