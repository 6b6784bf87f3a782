#pragma once

#include <QRectF>
#include <QVector>

class PointerReach;
class QQuickItem;

// The order in which Tab visits the controls of what holds the keyboard: the
// order they are seen in, read as a page is read, line by line, each line
// from the left. Each part of the page is read where its controls show, not
// where the part itself lies: a part that fills its row or its page (a
// loader of a row's unfolded table, a layer of a dialog) holds controls
// below the row's first line too, and is read after that line's controls.
// A part keeps its controls together: a row of a list is read whole, with
// the lists nested in it (a row's calibration table, its fields in their
// own rows), before the next row. A list, or any part that clips what it
// holds, is read where it shows: its rows scrolled out of view lie in it.
//
// A control is a shown, enabled item that takes Tab (`activeFocusOnTab`)
// and that a click could reach (PointerReach); what lies in a pop-up of its
// own, and a list's rows that the list has not placed yet (made out of view,
// waiting at its top), are not read.
namespace tabOrder {

// Whether Tab may stop on `item`, as far as the item itself tells.
bool isTabStop(const QQuickItem *item);

// The controls of `owner` in Tab's order. Where `focus` lies among them
// (before the control it is, or the first one read after it; a control
// hidden or switched off since is read where it stood), as an index into the
// list, goes into `focusPosition` (-1: not under `owner`).
QVector<QQuickItem *> collect(QQuickItem *owner, const QQuickItem *focus, const PointerReach &reach,
                              int *focusPosition = nullptr);
// The controls of `part` in Tab's order, whether a click reaches them or not
// (where the part shows nowhere yet).
QVector<QQuickItem *> collectAll(QQuickItem *part);

} // namespace tabOrder
