/*
 * Works out what a key does to a list or a combo box and leaves acting on the answer to the
 * caller: nothing here sets the focus or a value, though the search for a row may make the view
 * build one. pastClosedBox judges a key by the item it is given, move by the view the key reached.
 * Both read properties by name, so one that is absent reads as false, 0 or an invalid variant.
 */
#include "ListArrows.h"

#include "ItemTree.h"
#include "PointerReach.h"
#include "TabOrder.h"

#include <QQuickItem>
#include <QString>

#include <algorithm>

namespace listArrows {

bool isArrow(int key)
{
    return key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_Left || key == Qt::Key_Right;
}

bool hasOpenList(const QQuickItem *item)
{
    if (!item)
        return false;
    // The library's box keeps whether its list shows: asking a box for its
    // list makes the list.
    const QVariant shown = item->property("listShown");
    if (shown.isValid())
        return shown.toBool();
    // A box with neither property gives a null popup here and counts as closed.
    const auto *popup = item->property("popup").value<QObject *>();
    return popup && popup->property("visible").toBool();
}

PastBox pastClosedBox(const QQuickItem *item, int key, const QString &text)
{
    if (!item || !itemTree::traitsOf(item).isComboBox || item->property("editable").toBool() || hasOpenList(item))
        return PastBox::No;
    if (key == Qt::Key_Up || key == Qt::Key_Down)
        return PastBox::OnToParent;
    if (key == Qt::Key_Home || key == Qt::Key_End)
        return PastBox::Nowhere;
    // A letter (Space opens the list; the keys that edit or end have texts
    // of control characters).
    const bool letter = !text.isEmpty() && key != Qt::Key_Space && text.at(0).isPrint();
    return letter ? PastBox::Nowhere : PastBox::No;
}

Move move(QQuickItem *view, int key, QQuickItem *focus, const QQuickItem *owner,
          const std::function<PointerReach()> &reach)
{
    Move move;
    if (!itemTree::isItemView(view) || !view->property("keyNavigationEnabled").toBool() || !isArrow(key))
        return move;
    // A list's own arrows are those along it; a grid (no orientation) takes
    // all four.
    const QVariant orientation = view->property("orientation");
    const bool vertical = orientation.isValid() && orientation.toInt() == Qt::Vertical;
    const bool horizontal = orientation.isValid() && orientation.toInt() == Qt::Horizontal;
    const bool back = (vertical && key == Qt::Key_Up) || (horizontal && key == Qt::Key_Left);
    const bool on = (vertical && key == Qt::Key_Down) || (horizontal && key == Qt::Key_Right);
    // Up in a horizontal list leaves here with taken still false, so the key can travel on.
    if (orientation.isValid() && !back && !on)
        return move;
    // From here on every return keeps the key from the view, even when no target is found.
    move.taken = true;
    if (!orientation.isValid() || !focus || !owner || !itemTree::isWithin(view, owner))
        return move;
    QQuickItem *row = focus;
    while (row && itemTree::viewOfRow(row) != view)
        row = row->parentItem();
    const int index = row ? itemTree::indexOfRow(view, row) : -1;
    if (index < 0)
        return move;
    QString name;
    // The nearest named tab stop from the focus outwards gives the name; unnamed ones are passed
    // over.
    for (const QQuickItem *it = focus; it && it != owner && name.isEmpty(); it = it->parentItem()) {
        if (tabOrder::isTabStop(it))
            name = it->objectName();
    }
    const int step = back ? -1 : 1;
    const int count = view->property("count").toInt();
    // With 5 rows and the focus in row 2, Up tries 1, then 0, and ends at -1 with no target.
    for (int next = index + step; next >= 0 && next < count; next += step) {
        QQuickItem *made = itemTree::rowAt(view, next);
        if (!made)
            made = itemTree::makeRow(view, next);
        if (!made)
            return move;
        // Read after the row is made, or its controls would be missing from the reading.
        const PointerReach now = reach();
        QVector<QQuickItem *> stops = tabOrder::collect(made, nullptr, now);
        // Put in front, the row itself becomes the fallback when no name matches.
        if (tabOrder::isTabStop(made) && itemTree::isShown(made) && now.reaches(made))
            stops.prepend(made);
        if (stops.isEmpty())
            continue;
        const auto same = std::find_if(stops.cbegin(), stops.cend(),
                                       [&name](const QQuickItem *stop) { return stop->objectName() == name; });
        move.to = same != stops.cend() ? *same : stops.first();
        return move;
    }
    return move;
}

} // namespace listArrows
