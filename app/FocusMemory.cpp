#include "FocusMemory.h"

#include "ItemTree.h"
#include "PointerReach.h"
#include "TabOrder.h"

#include <QQuickItem>

#include <algorithm>
#include <cmath>

namespace {

using itemTree::sceneRect;

// How far apart two rectangles lie: the gap between their edges (0 where
// they overlap), then, a far smaller part, between their centres, which
// tells apart the rectangles that the same gap separates.
qreal distanceBetween(const QRectF &a, const QRectF &b)
{
    const qreal dx = std::max<qreal>(0, std::max(a.left() - b.right(), b.left() - a.right()));
    const qreal dy = std::max<qreal>(0, std::max(a.top() - b.bottom(), b.top() - a.bottom()));
    const QPointF centres = a.center() - b.center();
    return std::hypot(dx, dy) + 1e-3 * std::hypot(centres.x(), centres.y());
}

// Whether the control deletes or resets something by itself.
bool erases(const QQuickItem *control)
{
    return control && control->property("erases").toBool();
}

} // namespace

QVector<int> FocusMemory::rowsAround(const QQuickItem *item, const QQuickItem *owner)
{
    QVector<int> rows;
    for (const QQuickItem *it = item; it && it != owner; it = it->parentItem()) {
        if (QQuickItem *view = itemTree::viewOfRow(it))
            rows.append(itemTree::indexOfRow(view, it));
    }
    return rows;
}

FocusMemory::Place FocusMemory::placeOf(QQuickItem *control, const QQuickItem *owner)
{
    Place place;
    place.control = control;
    place.name = control->objectName();
    for (const QQuickItem *it = control; it && it != owner; it = it->parentItem()) {
        if (QQuickItem *view = itemTree::viewOfRow(it)) {
            place.rows.append(itemTree::indexOfRow(view, it));
            place.lists.append(view);
        }
    }
    place.rect = sceneRect(control);
    return place;
}

// The control is there to take the focus: in the owner, in its window,
// shown and switched on.
bool FocusMemory::isThere(const QQuickItem *control, const QQuickItem *owner)
{
    return control && itemTree::isWithin(control, owner) && control->window() == owner->window()
           && itemTree::isShown(control);
}

// The control that stands in the place of one gone: of its name, in its
// rows.
QQuickItem *FocusMemory::standIn(const Place &place, const QQuickItem *owner, const QList<QQuickItem *> &stops)
{
    QQuickItem *nearest = nullptr;
    qreal nearestDistance = 0;
    for (QQuickItem *stop : stops) {
        if (stop->objectName() != place.name || rowsAround(stop, owner) != place.rows || erases(stop))
            continue;
        const qreal distance = distanceBetween(sceneRect(stop), place.rect);
        if (!nearest || distance < nearestDistance) {
            nearest = stop;
            nearestDistance = distance;
        }
    }
    return nearest;
}

// The one in the place of a control whose row its list dropped: the lists
// that still stand (a list inside a dropped row went with it) make its rows
// again, the outermost first, each brought into view.
QQuickItem *FocusMemory::standInMadeAgain(const Place &place, const QQuickItem *owner)
{
    QQuickItem *row = nullptr;
    for (int i = int(place.lists.size()) - 1; i >= 0; --i) {
        QQuickItem *view = place.lists.at(i);
        const int index = place.rows.at(i);
        if (!view || !itemTree::isWithin(view, owner) || !itemTree::isShown(view) || index < 0
            || index >= view->property("count").toInt())
            continue;
        row = itemTree::rowAt(view, index);
        if (!row)
            row = itemTree::makeRow(view, index);
    }
    if (!row)
        return nullptr;
    QList<QQuickItem *> candidates;
    const std::function<void(QQuickItem *)> look = [&](QQuickItem *item) {
        if (!itemTree::isShown(item))
            return;
        if (item->objectName() == place.name && tabOrder::isTabStop(item) && rowsAround(item, owner) == place.rows)
            candidates.append(item);
        const QList<QQuickItem *> children = item->childItems();
        for (QQuickItem *child : children)
            look(child);
    };
    look(row);
    return standIn(place, owner, candidates);
}

FocusMemory::Entry *FocusMemory::find(const QQuickItem *owner)
{
    auto it = std::find_if(m_entries.begin(), m_entries.end(),
                           [owner](const Entry &entry) { return entry.owner == owner; });
    return it == m_entries.end() ? nullptr : &*it;
}

const FocusMemory::Entry *FocusMemory::find(const QQuickItem *owner) const
{
    return const_cast<FocusMemory *>(this)->find(owner);
}

FocusMemory::Entry *FocusMemory::entryOf(QQuickItem *owner)
{
    // Owners gone are forgotten.
    m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(), [](const Entry &entry) { return !entry.owner; }),
                    m_entries.end());
    if (Entry *entry = find(owner))
        return entry;
    Entry entry;
    entry.owner = owner;
    m_entries.append(entry);
    return &m_entries.last();
}

void FocusMemory::remember(QQuickItem *owner, QQuickItem *control, How how, const Reaches &reaches)
{
    Entry *entry = entryOf(owner);
    entry->clickedAway = false;
    if (entry->last.control == control) {
        // The same control again (given back, or the focus moved within
        // it): where it stands now.
        const QVector<Place> openers = entry->openers;
        const bool keyed = entry->keyed;
        entry->last = placeOf(control, owner);
        entry->openers = openers;
        entry->keyed = keyed;
        return;
    }
    // What the user goes to while what they pressed last lies under it is
    // part of what that press opened.
    QVector<Place> openers;
    QQuickItem *pressed = entry->pressed.control;
    if (how != How::Returned && pressed && pressed != control && isThere(pressed, owner) && reaches
        && !reaches(pressed)) {
        openers = QVector<Place>{entry->pressed} + entry->pressedOpeners;
        openers.erase(std::remove_if(openers.begin(), openers.end(),
                                     [control](const Place &place) { return place.control == control; }),
                      openers.end());
        if (openers.size() > kOpenersKept)
            openers.resize(kOpenersKept);
    }
    entry->last = placeOf(control, owner);
    // The user acted on a control chosen or given back; one the page moved
    // the focus to only once a key acts on it.
    entry->keyed = how != How::Moved;
    entry->openers = openers;
}

void FocusMemory::clicked(QQuickItem *owner, QQuickItem *control, const Reaches &reaches)
{
    remember(owner, control, How::Chosen, reaches);
    entryOf(owner)->clickedAway = true;
}

QQuickItem *FocusMemory::clickedAway(QQuickItem *owner) const
{
    const Entry *entry = find(owner);
    return entry && entry->clickedAway && isThere(entry->last.control, owner) ? entry->last.control.data() : nullptr;
}

void FocusMemory::pressed(QQuickItem *owner, QQuickItem *control)
{
    Entry *entry = entryOf(owner);
    entry->pressed = placeOf(control, owner);
    entry->pressedOpeners = entry->last.control == control ? entry->openers : QVector<Place>();
}

void FocusMemory::markKeyed(QQuickItem *owner, const QQuickItem *control)
{
    Entry *entry = find(owner);
    if (entry && entry->last.control == control)
        entry->keyed = true;
}

bool FocusMemory::isKeyed(QQuickItem *owner) const
{
    const Entry *entry = find(owner);
    return entry && entry->keyed;
}

bool FocusMemory::isGone(QQuickItem *owner) const
{
    const Entry *entry = find(owner);
    return entry && !isThere(entry->last.control, owner);
}

bool FocusMemory::lastLayInList(QQuickItem *owner) const
{
    const Entry *entry = find(owner);
    return entry && !entry->last.rows.isEmpty();
}

bool FocusMemory::isLast(const QQuickItem *owner, const QQuickItem *control) const
{
    const Entry *entry = find(owner);
    return entry && control && entry->last.control == control;
}

// The control hid itself, or was switched off, in a part of the owner that
// stays: it did not go with a prompt or panel that closes.
bool FocusMemory::wentAlone(const QQuickItem *control, const QQuickItem *owner)
{
    const QQuickItem *part = control ? control->parentItem() : nullptr;
    return part && itemTree::isWithin(part, owner) && itemTree::isShown(part) && !itemTree::isShown(control);
}

QQuickItem *FocusMemory::recall(QQuickItem *owner, const Order &order, const QRectF &windowRect,
                                const Reaches &reaches)
{
    Entry *entry = find(owner);
    if (!entry)
        return nullptr;
    QQuickItem *control = entry->last.control;
    if (isThere(control, owner))
        return control;
    // A control that went alone (the header's apply, hidden once it has
    // done its work) went with nothing that closes: whatever covers what
    // opened it (the panel still open over its cog) stays as well, and the
    // focus would wait for that, unmarked, for as long as the panel stays.
    // What opened it counts then only where a click reaches it. What opened
    // a control that went with its prompt or panel is there once that has
    // gone.
    const bool alone = wentAlone(control, owner);
    int alonePlace = -1;
    const QVector<QQuickItem *> stops = order(alone ? control : nullptr, &alonePlace);
    const auto opens = [&](QQuickItem *found) { return found && (!alone || !reaches || reaches(found)); };
    // What takes the focus from here on keeps what opened the one it
    // stands for; what opened it takes what opened that one.
    const auto take = [&](QQuickItem *found, int openersPassed) {
        const QRectF place = entry->last.rect;
        const bool keyed = entry->keyed;
        const QVector<Place> openers = entry->openers.mid(openersPassed);
        entry->last = placeOf(found, owner);
        entry->openers = openers;
        entry->keyed = keyed;
        entry->clickedAway = false;
        // Should this one go too, the next is looked for where the user was.
        if (openersPassed == 0)
            entry->last.rect = place;
        return found;
    };
    if (QQuickItem *found = standIn(entry->last, owner, stops))
        return take(found, 0);
    if (QQuickItem *found = standInMadeAgain(entry->last, owner))
        return take(found, 0);
    for (int i = 0; i < entry->openers.size(); ++i) {
        const Place &opener = entry->openers.at(i);
        if (isThere(opener.control, owner)) {
            if (opens(opener.control))
                return take(opener.control, i + 1);
            continue;
        }
        if (QQuickItem *found = standIn(opener, owner, stops))
            return take(found, i + 1);
        if (QQuickItem *found = standInMadeAgain(opener, owner); opens(found))
            return take(found, i + 1);
    }
    // A control that went alone stands where it stood in Tab's order: the
    // control a Tab from it goes to takes its place. That is one and the
    // same whatever the window does meanwhile (a panel sliding in moves its
    // controls nearer or farther, not their order). What opened the one
    // gone still covered stays what opened it: the panel that closes later
    // gives the focus back to its cog.
    // (Or the first after it that erases nothing.)
    if (alone && alonePlace >= 0) {
        for (int i = 0; i < stops.size(); ++i) {
            QQuickItem *next = stops.at((alonePlace + i) % stops.size());
            if (!erases(next))
                return take(next, 0);
        }
    }
    // Any other only where it shows now.
    QQuickItem *nearest = nullptr;
    qreal nearestDistance = 0;
    for (QQuickItem *stop : stops) {
        if (PointerReach::shownRect(stop, windowRect).isEmpty() || erases(stop))
            continue;
        const qreal distance = distanceBetween(sceneRect(stop), entry->last.rect);
        if (!nearest || distance < nearestDistance) {
            nearest = stop;
            nearestDistance = distance;
        }
    }
    if (nearest) {
        // What opened the one gone is gone as well.
        entry->openers.clear();
        return take(nearest, 0);
    }
    return control && itemTree::isWithin(control, owner) ? control : nullptr;
}
