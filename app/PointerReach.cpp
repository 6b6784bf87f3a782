#include "PointerReach.h"

#include "ItemTree.h"

#include <QQuickItem>

#include <algorithm>

namespace {

using itemTree::sceneRect;

// An item whose children are shown only inside it: one that clips them, or
// a flickable, whose content out of view is scrolled away even where the
// flickable does not clip it.
bool bounds(const QQuickItem *item)
{
    return item->clip() || itemTree::isFlickable(item);
}

// Whether a click on the item stops there. A mouse area has an `enabled` of
// its own, which switches its clicks alone; the window's pop-up layer spreads
// over the whole window to manage its pop-ups, and a text takes the button
// only to look for a link under it: these let the clicks through.
bool takesClicks(const QQuickItem *item)
{
    if (!(item->acceptedMouseButtons() & Qt::LeftButton) || !item->isEnabled())
        return false;
    const itemTree::TypeTraits &traits = itemTree::traitsOf(item);
    return !traits.isOverlay && !traits.isText
           && (!traits.ownEnabled.isValid() || traits.ownEnabled.read(item).toBool());
}

} // namespace

PointerReach::PointerReach(QQuickItem *root, const QRectF &windowRect) : m_windowRect(windowRect)
{
    if (root)
        collect(root, windowRect);
}

// Visits the items as they are drawn: the children below their parent
// (negative z) first, then the item, then the children above it, each set
// by z and then as declared.
void PointerReach::collect(QQuickItem *item, const QRectF &clip)
{
    if (!item->isVisible())
        return;
    // Where the item lies is asked only of those that take clicks or bound
    // their children: most items do neither, and mapping one to the scene
    // walks all its ancestors.
    const bool takes = takesClicks(item);
    const bool bounding = bounds(item);
    const QRectF rect = takes || bounding ? sceneRect(item) : QRectF();
    const QRectF childClip = bounding ? clip & rect : clip;
    // Nothing inside an item that shows nothing of its children shows.
    const QList<QQuickItem *> children = childClip.isEmpty() ? QList<QQuickItem *>() : itemTree::drawnOrder(item);
    auto firstAbove = std::find_if(children.cbegin(), children.cend(), [](const QQuickItem *c) { return c->z() >= 0; });
    for (auto it = children.cbegin(); it != firstAbove; ++it)
        collect(*it, childClip);
    if (takes) {
        const QRectF shown = rect & clip;
        if (!shown.isEmpty())
            m_takers.append({item, shown});
    }
    for (auto it = firstAbove; it != children.cend(); ++it)
        collect(*it, childClip);
}

QQuickItem *PointerReach::takerAt(const QPointF &scenePoint) const
{
    for (auto it = m_takers.crbegin(); it != m_takers.crend(); ++it) {
        if (it->rect.contains(scenePoint) && it->item->contains(it->item->mapFromScene(scenePoint)))
            return it->item;
    }
    return nullptr;
}

QQuickItem *PointerReach::scrolledAwayIn(const QQuickItem *item)
{
    // What of the item its own clipping ancestors (a row that clips its
    // parts) let show, up to the first flickable: content the flickable
    // scrolls away is all there, content clipped inside is hidden for good.
    QRectF rect = sceneRect(item);
    for (QQuickItem *it = item->parentItem(); it; it = it->parentItem()) {
        if (itemTree::isFlickable(it))
            return rect.width() >= 1 && rect.height() >= 1 ? it : nullptr;
        if (it->clip())
            rect &= sceneRect(it);
    }
    return nullptr;
}

QRectF PointerReach::shownRect(const QQuickItem *item, const QRectF &windowRect)
{
    QRectF rect = sceneRect(item) & windowRect;
    for (const QQuickItem *it = item->parentItem(); it && !rect.isEmpty(); it = it->parentItem()) {
        if (bounds(it))
            rect &= sceneRect(it);
    }
    return rect;
}

bool PointerReach::reaches(QQuickItem *control) const
{
    const QQuickItem *target = control;
    // Content scrolled out of view is reached where its flickable shows.
    while (target) {
        const QRectF shown = shownRect(target, m_windowRect);
        // A sliver of less than a pixel along a list's edge is no part a
        // click could aim at: it counts as scrolled away.
        if (shown.width() >= 1 && shown.height() >= 1) {
            // A few points across the part shown: a control half under a
            // neighbour of its own row is still reached where it is free.
            for (const qreal fy : {0.5, 1.0 / 6, 5.0 / 6}) {
                for (const qreal fx : {0.5, 1.0 / 6, 5.0 / 6}) {
                    const QPointF point(shown.x() + fx * shown.width(), shown.y() + fy * shown.height());
                    const QQuickItem *taker = takerAt(point);
                    if (!taker || itemTree::isWithin(taker, target) || itemTree::isWithin(target, taker))
                        return true;
                }
            }
            return false;
        }
        target = scrolledAwayIn(target);
    }
    return false;
}
