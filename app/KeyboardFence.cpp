#include "KeyboardFence.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QQuickItem>
#include <QQuickWindow>

#include <algorithm>

namespace {

// Qt Quick Controls' pop-ups (the message pop-up, the hints, a combo box's
// list) put their content into an item of this class on the window's
// overlay layer, away from the item that declared them.
bool isPopupItem(const QQuickItem *item)
{
    return item->inherits("QQuickPopupItem");
}

// The pop-up a pop-up item shows. Its QObject parent, where Qt keeps it;
// null when that ever changes, in which case no pop-up counts as modal.
const QObject *popupOf(const QQuickItem *popupItem)
{
    const QObject *parent = popupItem->parent();
    return parent && parent->metaObject()->indexOfProperty("modal") >= 0 ? parent : nullptr;
}

bool isModalPopupItem(const QQuickItem *item)
{
    if (!isPopupItem(item))
        return false;
    const QObject *popup = popupOf(item);
    return popup && popup->property("modal").toBool();
}

bool isWithin(const QQuickItem *item, const QQuickItem *ancestor)
{
    for (const QQuickItem *it = item; it; it = it->parentItem()) {
        if (it == ancestor)
            return true;
    }
    return false;
}

// The shown pop-up item `item` lies in, or null.
const QQuickItem *enclosingPopupItem(const QQuickItem *item)
{
    for (const QQuickItem *it = item; it; it = it->parentItem()) {
        if (isPopupItem(it))
            return it;
    }
    return nullptr;
}

bool isShown(const QQuickItem *item)
{
    return item->isVisible() && item->isEnabled() && item->opacity() > 0;
}

bool holdsKeyboard(const QQuickItem *item)
{
    // The property is looked up by name: owners are QML documents that
    // declare it, and most items have no such property at all.
    if (item->metaObject()->indexOfProperty("holdsKeyboard") < 0)
        return false;
    return item->property("holdsKeyboard").toBool();
}

bool isItemView(const QQuickItem *item)
{
    return item && item->inherits("QQuickItemView");
}

// The children in the order they are drawn: by z, then as declared. The
// delegates of a list or grid view are made in no particular order as the
// view scrolls; they are visited by where they stand, which is their order.
QList<QQuickItem *> drawnOrder(const QQuickItem *item)
{
    QList<QQuickItem *> children = item->childItems();
    if (isItemView(item->parentItem())) {
        std::stable_sort(children.begin(), children.end(), [](const QQuickItem *a, const QQuickItem *b) {
            if (a->y() != b->y())
                return a->y() < b->y();
            return a->x() < b->x();
        });
    }
    std::stable_sort(children.begin(), children.end(),
                     [](const QQuickItem *a, const QQuickItem *b) { return a->z() < b->z(); });
    return children;
}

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
    auto itemAtIndex = [view](int index) {
        QQuickItem *item = nullptr;
        QMetaObject::invokeMethod(view, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, item), Q_ARG(int, index));
        return item;
    };
    if (child->width() > 0 && child->height() > 0) {
        int index = -1;
        QMetaObject::invokeMethod(view, "indexAt", Q_RETURN_ARG(int, index),
                                  Q_ARG(qreal, child->x() + child->width() / 2),
                                  Q_ARG(qreal, child->y() + child->height() / 2));
        return index >= 0 && itemAtIndex(index) == child;
    }
    // A row of no size is found by no point; it is rare, so every row is
    // asked for.
    const int count = view->property("count").toInt();
    for (int index = 0; index < count; ++index) {
        if (itemAtIndex(index) == child)
            return true;
    }
    return false;
}

bool isTabStop(const QQuickItem *item)
{
    return item->activeFocusOnTab() && item->width() > 0 && item->height() > 0;
}

// Moves the flickable's content by `delta` along one axis, within its bounds.
void scrollBy(QQuickItem *flickable, const char *position, const char *origin, const char *size,
              const char *startMargin, const char *endMargin, qreal viewportSize, qreal delta)
{
    if (delta == 0)
        return;
    const qreal lowest = flickable->property(origin).toReal() - flickable->property(startMargin).toReal();
    const qreal highest = std::max(lowest, flickable->property(origin).toReal() + flickable->property(size).toReal()
                                               + flickable->property(endMargin).toReal() - viewportSize);
    const qreal now = flickable->property(position).toReal();
    const qreal wanted = std::clamp(now + delta, lowest, highest);
    if (wanted != now)
        flickable->setProperty(position, wanted);
}

// How far a span must move to lie inside [0, extent]: its start first when it
// is longer than the view.
qreal shiftIntoView(qreal start, qreal end, qreal extent)
{
    if (start < 0)
        return start;
    if (end > extent)
        return std::min(end - extent, start);
    return 0;
}

} // namespace

KeyboardFence::KeyboardFence(QObject *parent) : QObject(parent) {}

KeyboardFence::~KeyboardFence()
{
    if (m_window)
        m_window->removeEventFilter(this);
}

void KeyboardFence::setWindow(QQuickWindow *window)
{
    if (m_window == window)
        return;
    if (m_window) {
        m_window->removeEventFilter(this);
        disconnect(m_window, nullptr, this, nullptr);
    }
    m_window = window;
    setMarked(nullptr);
    if (window) {
        window->installEventFilter(this);
        connect(window, &QQuickWindow::activeFocusItemChanged, this, &KeyboardFence::onActiveFocusItemChanged);
        connect(window, &QQuickWindow::afterAnimating, this, &KeyboardFence::updateMark);
    }
    emit windowChanged();
}

QQuickItem *KeyboardFence::keyboardOwner() const
{
    QQuickWindow *window = quickWindow();
    return window ? topOwnerIn(window->contentItem()) : nullptr;
}

// The topmost shown owner at or under `item`'s children: the deepest one, so
// that a panel open inside a page holds the keyboard rather than the page.
QQuickItem *KeyboardFence::topOwnerIn(QQuickItem *item) const
{
    const QList<QQuickItem *> children = drawnOrder(item);
    for (auto it = children.crbegin(); it != children.crend(); ++it) {
        QQuickItem *child = *it;
        if (!child->isVisible() || !child->isEnabled())
            continue;
        if (isPopupItem(child)) {
            // A list that drops down holds no keyboard of its own.
            if (isModalPopupItem(child))
                return child;
            continue;
        }
        if (QQuickItem *inner = topOwnerIn(child))
            return inner;
        if (holdsKeyboard(child))
            return child;
    }
    return nullptr;
}

void KeyboardFence::collectStops(QQuickItem *item, QQuickItem *owner, QQuickItem *focus,
                                 QVector<QQuickItem *> &stops, int &focusPosition) const
{
    if (item == focus)
        focusPosition = stops.size();
    if (item != owner && isTabStop(item))
        stops.append(item);
    // A view lays out the rows it has made since its last frame now, so
    // that they are visited in turn.
    if (isItemView(item))
        item->ensurePolished();
    QQuickItem *view = isItemView(item->parentItem()) ? item->parentItem() : nullptr;
    const QList<QQuickItem *> children = drawnOrder(item);
    for (QQuickItem *child : children) {
        // A pop-up of the owner's is its own stop list; what is faded out
        // or switched off is not seen.
        if (isPopupItem(child) || !isShown(child))
            continue;
        if (view && !isPlacedInView(view, child))
            continue;
        collectStops(child, owner, focus, stops, focusPosition);
    }
}

QList<QQuickItem *> KeyboardFence::tabStops(QQuickItem *owner) const
{
    if (!owner)
        return {};
    QVector<QQuickItem *> stops;
    int focusPosition = -1;
    collectStops(owner, owner, nullptr, stops, focusPosition);
    return QList<QQuickItem *>(stops.cbegin(), stops.cend());
}

bool KeyboardFence::moveFocus(QQuickItem *owner, bool forward)
{
    QQuickItem *focus = quickWindow()->activeFocusItem();
    QVector<QQuickItem *> stops;
    int focusPosition = -1;
    collectStops(owner, owner, focus, stops, focusPosition);
    if (stops.isEmpty())
        return false;
    const int count = stops.size();

    // The stop that holds the focus, itself or through an inner part (the
    // text of a spin box).
    int current = -1;
    for (const QQuickItem *it = focus; it && it != owner && current < 0; it = it->parentItem())
        current = stops.indexOf(const_cast<QQuickItem *>(it));

    int next;
    if (current >= 0)
        next = forward ? (current + 1) % count : (current - 1 + count) % count;
    else if (focusPosition >= 0)
        next = forward ? focusPosition % count : (focusPosition - 1 + count) % count;
    else
        next = forward ? 0 : count - 1;

    QQuickItem *target = stops.at(next);
    target->forceActiveFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    scrollIntoView(target);
    setMarked(target);
    return true;
}

// Every flickable the item lies in, innermost first, scrolls the least that
// shows it whole (or its start, when it is larger than the view).
void KeyboardFence::scrollIntoView(QQuickItem *item)
{
    // The item's ancestors one and two levels under the one looked at.
    QQuickItem *child = item;
    QQuickItem *grandChild = nullptr;
    for (QQuickItem *it = item->parentItem(); it; grandChild = child, child = it, it = it->parentItem()) {
        if (!it->inherits("QQuickFlickable"))
            continue;
        QRectF rect = item->mapRectToItem(it, QRectF(0, 0, item->width(), item->height()));
        QMetaObject::invokeMethod(it, "cancelFlick");
        // A list view knows its content's height only as far as it has made
        // its rows, and guesses the rest: it brings the row in itself, and
        // the field is then placed within the row.
        // (Its rows are the children of its content item.)
        if (it->inherits("QQuickItemView") && grandChild && shiftIntoView(rect.top(), rect.bottom(), it->height()) != 0)
            showRow(it, grandChild);
        rect = item->mapRectToItem(it, QRectF(0, 0, item->width(), item->height()));
        scrollBy(it, "contentY", "originY", "contentHeight", "topMargin", "bottomMargin", it->height(),
                 shiftIntoView(rect.top(), rect.bottom(), it->height()));
        scrollBy(it, "contentX", "originX", "contentWidth", "leftMargin", "rightMargin", it->width(),
                 shiftIntoView(rect.left(), rect.right(), it->width()));
    }
}

// The row of `view` that `contentChild` (a child of its content item) is,
// brought wholly into view, or its start when it is taller than the view.
void KeyboardFence::showRow(QQuickItem *view, QQuickItem *contentChild)
{
    int index = -1;
    const QPointF centre(contentChild->x() + contentChild->width() / 2, contentChild->y() + contentChild->height() / 2);
    QMetaObject::invokeMethod(view, "indexAt", Q_RETURN_ARG(int, index), Q_ARG(qreal, centre.x()),
                              Q_ARG(qreal, centre.y()));
    if (index < 0)
        return;
    constexpr int containMode = 4; // ListView.Contain
    QMetaObject::invokeMethod(view, "positionViewAtIndex", Q_ARG(int, index), Q_ARG(int, containMode));
}

void KeyboardFence::setMarked(QQuickItem *item)
{
    if (m_marked == item)
        return;
    m_marked = item;
    updateMark();
    emit markChanged();
}

void KeyboardFence::updateMark()
{
    QRectF rect;
    if (m_marked && m_marked->isVisible())
        rect = m_marked->mapRectToScene(QRectF(0, 0, m_marked->width(), m_marked->height()));
    if (rect == m_focusRect)
        return;
    m_focusRect = rect;
    emit markChanged();
}

// The mark stays while the focus stays on the control or inside it.
void KeyboardFence::onActiveFocusItemChanged()
{
    QQuickWindow *window = quickWindow();
    if (m_marked && (!window || !isWithin(window->activeFocusItem(), m_marked)))
        setMarked(nullptr);
}

bool KeyboardFence::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::TouchBegin:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        break;
    default:
        return false;
    }
    QQuickWindow *window = watched == m_window ? quickWindow() : nullptr;
    if (!window)
        return false;
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::TouchBegin) {
        setMarked(nullptr);
        return false;
    }

    QQuickItem *owner = keyboardOwner();
    if (!owner)
        return false;
    QQuickItem *focus = window->activeFocusItem();
    const QQuickItem *popup = focus ? enclosingPopupItem(focus) : nullptr;
    // A list dropped down from a control of the owner's keeps its keys.
    if (popup && popup != owner && !isModalPopupItem(popup))
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    const bool tab = (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)
                     && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (!focus || !isWithin(focus, owner)) {
        owner->forceActiveFocus(Qt::OtherFocusReason);
        if (!isWithin(window->activeFocusItem(), owner))
            return true;
        // Back and Escape go on to close the owner. Any other key is
        // dropped: it would press whichever control of the owner's last had
        // the focus, with no mark on it.
        const bool back = key->key() == Qt::Key_Escape || key->key() == Qt::Key_Back;
        if (!tab && !back)
            return true;
    }
    if (!tab)
        return false;
    if (event->type() == QEvent::KeyPress) {
        const bool forward = key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier);
        moveFocus(owner, forward);
    }
    return true;
}
