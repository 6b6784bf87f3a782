#include "TabOrder.h"

#include "ItemTree.h"
#include "PointerReach.h"

#include <QQuickItem>

#include <functional>

namespace tabOrder {

namespace {

using itemTree::isShown;
using itemTree::sceneRect;

// Whether `child`, an item inside the content of a list or grid view, stands
// where the view has placed it. A view makes its rows out of view in the
// background, and a row being made, or made but not yet laid out, waits at
// the top of the list: Tab would reach it out of turn, and the list would not
// show it. Its header, footer and highlight are its own.
bool isPlacedInView(QQuickItem *view, QQuickItem *child)
{
    for (const char *own : {"headerItem", "footerItem", "highlightItem"}) {
        if (view->property(own).value<QQuickItem *>() == child)
            return true;
    }
    if (child->width() > 0 && child->height() > 0)
        return itemTree::indexOfRow(view, child) >= 0;
    // A row of no size is found by no point; it is rare, so every row is
    // asked for.
    const int count = view->property("count").toInt();
    for (int index = 0; index < count; ++index) {
        if (itemTree::rowAt(view, index) == child)
            return true;
    }
    return false;
}

// Whether the part at `a` comes before the one at `b`: `a` lies wholly above
// `b`, or the two share a line and `a` starts left of `b`.
bool readsBefore(const QRectF &a, const QRectF &b)
{
    if (a.bottom() <= b.top())
        return true;
    if (b.bottom() <= a.top())
        return false;
    return a.left() < b.left();
}

// The controls of one part of the owner, in order, and where the part is
// read: where its controls show (inside it, when it clips them or scrolls
// them), or, holding none, where it lies.
struct Part {
    QVector<QQuickItem *> stops;
    // Before which of `stops` the focus lies; -1 when it is not in the part.
    int focusAt = -1;
    QRectF place;
};

using Takes = std::function<bool(QQuickItem *)>;

// `hidden`: the item is faded out or switched off, read only for the focus
// it holds; nothing in it is a stop.
Part readPart(QQuickItem *item, const QQuickItem *owner, const QQuickItem *focus, const Takes &takes,
              bool hidden = false)
{
    Part part;
    if (item == focus)
        part.focusAt = 0;
    if (!hidden && item != owner && isTabStop(item) && isShown(item) && takes(item)) {
        part.stops.append(item);
        part.place = sceneRect(item);
    }
    // A view lays out the rows it has made since its last frame now, so
    // that they are visited in turn.
    const bool view = itemTree::isItemView(item);
    if (view)
        item->ensurePolished();
    QQuickItem *parentView = itemTree::isItemView(item->parentItem()) ? item->parentItem() : nullptr;

    QVector<Part> parts;
    const QList<QQuickItem *> children = item->childItems();
    for (QQuickItem *child : children) {
        // A pop-up of the owner's is its own stop list; what is faded out
        // or switched off is not seen (a control the focus stayed on as it
        // hid is read where it stood, to tell what comes after it).
        const bool childHidden = hidden || !isShown(child);
        if (itemTree::traitsOf(child).isPopupItem || (childHidden && !(focus && itemTree::isWithin(focus, child))))
            continue;
        if (parentView && !isPlacedInView(parentView, child))
            continue;
        Part inner = readPart(child, owner, focus, takes, childHidden);
        if (!inner.stops.isEmpty() || inner.focusAt >= 0)
            parts.append(std::move(inner));
    }
    // By insertion, keeping the declared order where the order read is
    // none: parts that overlap do not read in one consistent order.
    for (int i = 1; i < parts.size(); ++i) {
        Part moved = std::move(parts[i]);
        int j = i;
        for (; j > 0 && readsBefore(moved.place, parts.at(j - 1).place); --j)
            parts[j] = std::move(parts[j - 1]);
        parts[j] = std::move(moved);
    }
    QRectF inside;
    for (const Part &inner : parts) {
        if (inner.focusAt >= 0 && part.focusAt < 0)
            part.focusAt = int(part.stops.size()) + inner.focusAt;
        part.stops += inner.stops;
        if (!inner.stops.isEmpty())
            inside |= inner.place;
    }
    // A part that clips or scrolls what it holds shows it within itself.
    if (item->clip() || itemTree::isFlickable(item) || (part.stops.isEmpty() && inside.isEmpty()))
        part.place = sceneRect(item);
    else
        part.place |= inside;
    return part;
}

} // namespace

bool isTabStop(const QQuickItem *item)
{
    return item->activeFocusOnTab() && item->width() > 0 && item->height() > 0;
}

QVector<QQuickItem *> collect(QQuickItem *owner, const QQuickItem *focus, const PointerReach &reach,
                              int *focusPosition)
{
    if (!owner)
        return {};
    Part part = readPart(owner, owner, focus, [&reach](QQuickItem *item) { return reach.reaches(item); });
    if (focusPosition)
        *focusPosition = part.focusAt;
    return part.stops;
}

QVector<QQuickItem *> collectAll(QQuickItem *part)
{
    return part ? readPart(part, part, nullptr, [](QQuickItem *) { return true; }).stops : QVector<QQuickItem *>();
}

} // namespace tabOrder
