#pragma once

#include <QList>

class QQuickItem;

// What the keyboard fence and the reading of where clicks land both ask of
// a window's item tree.
namespace itemTree {

// Whether `item` is `ancestor` or lies inside it.
bool isWithin(const QQuickItem *item, const QQuickItem *ancestor);

// The children in the order they are drawn: by z, then as declared.
QList<QQuickItem *> drawnOrder(const QQuickItem *item);

// Whether `item` scrolls its content (a flickable, a list or grid view).
bool isFlickable(const QQuickItem *item);

} // namespace itemTree
