#pragma once

#include <QByteArray>
#include <QList>
#include <QMetaProperty>
#include <QRectF>

class QQuickItem;

// What the keyboard fence and the reading of where clicks land both ask of
// a window's item tree.
namespace itemTree {

// What an item's type is, as far as the two need to know: looked up once per
// type (by name, through its meta-object) and kept, since both ask it of
// every item of the window at every key. Items of the user interface
// thread only.
struct TypeTraits {
    QByteArray className;
    bool isFlickable = false;     // scrolls its content (a flickable, a list or grid view)
    bool isItemView = false;      // a list or grid view
    bool isPopupItem = false;     // what a Qt Quick Controls pop-up shows its content in
    bool isOverlay = false;       // the window's pop-up layer
    bool isText = false;
    bool isAbstractButton = false;
    bool isComboBox = false;
    bool isMouseArea = false;
    bool isRectangle = false;
    // An `enabled` of the type's own, switching its clicks alone (a mouse
    // area's); invalid when the type has none but the item's.
    QMetaProperty ownEnabled;
    // The `holdsKeyboard` the type declares; invalid when it declares none.
    QMetaProperty holdsKeyboard;
};
const TypeTraits &traitsOf(const QQuickItem *item);

// Whether `item` is `ancestor` or lies inside it.
bool isWithin(const QQuickItem *item, const QQuickItem *ancestor);

// The children in the order they are drawn: by z, then as declared.
QList<QQuickItem *> drawnOrder(const QQuickItem *item);

// Whether `item` scrolls its content (a flickable, a list or grid view).
inline bool isFlickable(const QQuickItem *item)
{
    return traitsOf(item).isFlickable;
}

inline bool isItemView(const QQuickItem *item)
{
    return item && traitsOf(item).isItemView;
}

// Shown and switched on: visible, enabled and not faded out.
bool isShown(const QQuickItem *item);

// Where the item lies in its window, in the window's coordinates.
QRectF sceneRect(const QQuickItem *item);

// The row `index` of a list or grid view, while the view has made it.
QQuickItem *rowAt(QQuickItem *view, int index);
// The index of `row` in `view`; -1 when it is no row of it the view has
// placed.
int indexOfRow(QQuickItem *view, const QQuickItem *row);
// The list or grid view of which `row` is a row (a child of its content
// item); null when it is none.
QQuickItem *viewOfRow(const QQuickItem *row);
// Has the view show its row `index` (and so make it, with the rows it lays
// out around it), and gives the row.
QQuickItem *makeRow(QQuickItem *view, int index);

} // namespace itemTree
