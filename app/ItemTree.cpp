/*
 * Answers questions about a window's item tree through Qt's meta-object system, by class, property
 * and method names, so the views' classes are never named as C++ types. Type lookups share one
 * cache, filled on first use. The row functions build on each other: a row is traced to its view,
 * its index is found by position and checked by asking for the row back, and making a row ends in
 * the same lookup.
 */
#include "ItemTree.h"

#include <QHash>
#include <QMetaObject>
#include <QQuickItem>

#include <algorithm>

namespace itemTree {

namespace {

TypeTraits readTraits(const QMetaObject *type)
{
    // Walks up the base classes, so a ListView matches both QQuickItemView and QQuickFlickable.
    const auto inherits = [type](const char *name) {
        for (const QMetaObject *it = type; it; it = it->superClass()) {
            if (qstrcmp(it->className(), name) == 0)
                return true;
        }
        return false;
    };
    TypeTraits traits;
    traits.className = type->className();
    traits.isFlickable = inherits("QQuickFlickable");
    traits.isItemView = inherits("QQuickItemView");
    traits.isPopupItem = inherits("QQuickPopupItem");
    traits.isOverlay = inherits("QQuickOverlay");
    traits.isText = inherits("QQuickText");
    traits.isAbstractButton = inherits("QQuickAbstractButton");
    traits.isComboBox = inherits("QQuickComboBox");
    traits.isMouseArea = inherits("QQuickMouseArea");
    traits.isRectangle = inherits("QQuickRectangle");
    const int enabled = type->indexOfProperty("enabled");
    // Every item type inherits `enabled` from QQuickItem; only a redeclared one has another
    // enclosing meta-object.
    if (enabled >= 0 && type->property(enabled).enclosingMetaObject() != &QQuickItem::staticMetaObject)
        traits.ownEnabled = type->property(enabled);
    const int holds = type->indexOfProperty("holdsKeyboard");
    if (holds >= 0)
        traits.holdsKeyboard = type->property(holds);
    return traits;
}

} // namespace

// The reference points into the hash, and a later call that inserts another type may move the
// entries: use it at once or copy it.
const TypeTraits &traitsOf(const QQuickItem *item)
{
    static QHash<const QMetaObject *, TypeTraits> known;
    const QMetaObject *type = item->metaObject();
    auto it = known.find(type);
    // The meta-object of a QML document's type goes with its engine, and
    // another type's may come at the same address: its name tells them
    // apart.
    if (it == known.end() || it->className != type->className())
        it = known.insert(type, readTraits(type));
    return *it;
}

bool isWithin(const QQuickItem *item, const QQuickItem *ancestor)
{
    for (const QQuickItem *it = item; it; it = it->parentItem()) {
        if (it == ancestor)
            return true;
    }
    return false;
}

QRectF sceneRect(const QQuickItem *item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

bool isShown(const QQuickItem *item)
{
    // Visibility and enabling already take in the ancestors; opacity is the item's own alone.
    return item->isVisible() && item->isEnabled() && item->opacity() > 0;
}

QQuickItem *rowAt(QQuickItem *view, int index)
{
    QQuickItem *row = nullptr;
    QMetaObject::invokeMethod(view, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, row), Q_ARG(int, index));
    return row;
}

int indexOfRow(QQuickItem *view, const QQuickItem *row)
{
    int index = -1;
    // Asks at the row's centre, in content coordinates: a row at y 120, 40 high, is looked up at
    // 140. Another item may lie there, hence the check below.
    QMetaObject::invokeMethod(view, "indexAt", Q_RETURN_ARG(int, index),
                              Q_ARG(qreal, row->x() + row->width() / 2), Q_ARG(qreal, row->y() + row->height() / 2));
    return index >= 0 && rowAt(view, index) == row ? index : -1;
}

QQuickItem *viewOfRow(const QQuickItem *row)
{
    QQuickItem *content = row->parentItem();
    QQuickItem *view = content ? content->parentItem() : nullptr;
    return isItemView(view) && view->property("contentItem").value<QQuickItem *>() == content ? view : nullptr;
}

QQuickItem *makeRow(QQuickItem *view, int index)
{
    constexpr int containMode = 4; // ListView.Contain
    QMetaObject::invokeMethod(view, "positionViewAtIndex", Q_ARG(int, index), Q_ARG(int, containMode));
    // Lays the rows out now rather than at the next frame, so that the lookup below can find the
    // row.
    QMetaObject::invokeMethod(view, "forceLayout");
    return rowAt(view, index);
}

QList<QQuickItem *> drawnOrder(const QQuickItem *item)
{
    QList<QQuickItem *> children = item->childItems();
    // Most children share one z: they are drawn as declared.
    const bool oneZ = std::all_of(children.cbegin(), children.cend(),
                                  [&](const QQuickItem *child) { return child->z() == children.first()->z(); });
    // The stable sort keeps equal z as declared: z of 0, 1, 0 gives first, third, second.
    if (!oneZ)
        std::stable_sort(children.begin(), children.end(),
                         [](const QQuickItem *a, const QQuickItem *b) { return a->z() < b->z(); });
    return children;
}

} // namespace itemTree
