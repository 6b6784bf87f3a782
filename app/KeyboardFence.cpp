#include "KeyboardFence.h"

#include "ItemTree.h"
#include "ListArrows.h"
#include "PointerReach.h"
#include "TabOrder.h"
#include "WindowKeyGuard.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScopedValueRollback>

#include <algorithm>
#include <cmath>

namespace {

using itemTree::drawnOrder;
using itemTree::indexOfRow;
using itemTree::isFlickable;
using itemTree::isItemView;
using itemTree::isShown;
using itemTree::isWithin;
using itemTree::makeRow;
using itemTree::rowAt;
using itemTree::viewOfRow;
using tabOrder::isTabStop;

// Between two checks of what covers the marked control, on frames drawn
// while the keyboard is in use: a busy display, a panel or a prompt that
// comes or goes is drawn, and the mark follows within this time.
constexpr int kMarkCheckMs = 150;

// At most this many times a Tab has a list make rows before it moves on.
constexpr int kRowRounds = 8;

// Qt Quick Controls' pop-ups (the message pop-up, the hints, a combo box's
// list) put their content into an item of this class on the window's
// overlay layer, away from the item that declared them.
bool isPopupItem(const QQuickItem *item)
{
    return itemTree::traitsOf(item).isPopupItem;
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

// The shown pop-up item `item` lies in, or null.
const QQuickItem *enclosingPopupItem(const QQuickItem *item)
{
    for (const QQuickItem *it = item; it; it = it->parentItem()) {
        if (isPopupItem(it))
            return it;
    }
    return nullptr;
}

bool holdsKeyboard(const QQuickItem *item)
{
    // Owners are QML documents that declare it; most items have no such
    // property at all.
    const QMetaProperty &holds = itemTree::traitsOf(item).holdsKeyboard;
    return holds.isValid() && holds.read(item).toBool();
}

// The keys that press a button (or a click area): Space, and Return and
// Enter through it.
bool isButtonKey(int key)
{
    return key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Select;
}

// A button, or a part that acts on a click: what Space, Return or a click
// on it opens, it opened (not so a field, which takes the keys as text).
bool pressesAsButton(const QQuickItem *control)
{
    const itemTree::TypeTraits &traits = itemTree::traitsOf(control);
    return traits.isAbstractButton || traits.isMouseArea;
}

bool holdsTabStop(const QQuickItem *item)
{
    if (!isShown(item))
        return false;
    if (isTabStop(item))
        return true;
    const QList<QQuickItem *> children = item->childItems();
    return std::any_of(children.cbegin(), children.cend(), holdsTabStop);
}

// A list makes its rows as they come into view, and keeps only a few out of
// it: the rows after the focused one (before it, for Shift+Tab) up to the
// next that holds a control are made, in every list the focus lies in, so
// that Tab does not pass a row by because the list had not made it yet.
void makeNextRows(QQuickItem *focus, const QQuickItem *owner, bool forward)
{
    const int step = forward ? 1 : -1;
    for (QQuickItem *row = focus; row && row != owner; row = row->parentItem()) {
        QQuickItem *view = viewOfRow(row);
        const int index = view ? indexOfRow(view, row) : -1;
        if (index < 0)
            continue;
        const int count = view->property("count").toInt();
        for (int next = index + step; next >= 0 && next < count; next += step) {
            QQuickItem *made = rowAt(view, next);
            if (!made)
                made = makeRow(view, next);
            if (!made || holdsTabStop(made))
                break;
        }
    }
}

// Where the walk enters a list at `target` (from outside it, or coming round
// from the other end), every row before the target's (after it, for
// Shift+Tab) must be made, or the walk would pass them by: the first of them
// the list has not made is made now. True when a row was made, and the stops
// must be collected again.
bool makeRowsBefore(QQuickItem *target, const QQuickItem *from, const QQuickItem *owner, bool forward)
{
    const int step = forward ? 1 : -1;
    for (QQuickItem *row = target; row && row != owner; row = row->parentItem()) {
        QQuickItem *view = viewOfRow(row);
        if (!view)
            continue;
        // Moving within the list, the rows between are made already.
        const int index = indexOfRow(view, row);
        if ((from && isWithin(from, view)) || index < 0)
            return false;
        const int count = view->property("count").toInt();
        for (int missing = forward ? 0 : count - 1; missing != index; missing += step) {
            if (!rowAt(view, missing)) {
                makeRow(view, missing);
                return true;
            }
        }
    }
    return false;
}

// The control that `focus` is, or lies in (the text of a spin box), below
// `owner`; null when the focus is on no control (the owner itself).
QQuickItem *controlAround(QQuickItem *focus, const QQuickItem *owner)
{
    for (QQuickItem *it = focus; it && it != owner; it = it->parentItem()) {
        if (isTabStop(it))
            return it;
    }
    return nullptr;
}

// The controls of the part of the owner the focus lies in, when that part
// shows nowhere yet: a panel that took the focus as it opened still lies
// outside its area, where it slides in from. Tab walks its controls in their
// order all the same (each is marked once it shows), not past it, from
// wherever the part lies now. Empty for a focus anywhere else: in what shows
// (a panel on its way in shows some of its controls, which are read where
// they show), or in a part that its list or flickable scrolled away, which
// scrolls into view when reached.
QVector<QQuickItem *> unshownPartAround(QQuickItem *focus, const QQuickItem *owner, const QRectF &windowRect)
{
    QQuickItem *part = nullptr;
    for (QQuickItem *it = focus; it && it != owner; it = it->parentItem()) {
        if (!isShown(it))
            return {};
        if (isFlickable(it))
            part = nullptr;
        else if (PointerReach::shownRect(it, windowRect).isEmpty())
            part = it;
    }
    return part ? tabOrder::collectAll(part) : QVector<QQuickItem *>();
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

KeyboardFence::KeyboardFence(QObject *parent) : QObject(parent)
{
    m_markCheck.setSingleShot(true);
    connect(&m_markCheck, &QTimer::timeout, this, &KeyboardFence::checkMark);
}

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
    if (!window) {
        delete m_pressWatch;
        m_pressWatch = nullptr;
    }
    m_window = window;
    m_keyboardInUse = false;
    m_heldKeys = HeldKeys(QGuiApplication::platformName() == QLatin1String("xcb"));
    m_markCheck.stop();
    setMarked(nullptr);
    if (window) {
        // What the window's keys may still do in another window (one that a
        // key opened) is watched for the whole program.
        WindowKeyGuard::install();
        window->installEventFilter(this);
        if (!m_pressWatch) {
            m_pressWatch = new PressWatch(this);
            QCoreApplication::instance()->installEventFilter(m_pressWatch);
        }
        connect(window, &QQuickWindow::activeFocusItemChanged, this, &KeyboardFence::onActiveFocusItemChanged);
        connect(window, &QQuickWindow::afterAnimating, this, &KeyboardFence::onFrame);
    }
    emit windowChanged();
}

QQuickItem *KeyboardFence::keyboardOwner() const
{
    QQuickWindow *window = quickWindow();
    if (!window)
        return nullptr;
    QQuickItem *owner = topOwnerIn(window->contentItem());
    return owner ? owner : window->contentItem();
}

PointerReach KeyboardFence::pointerReach() const
{
    QQuickWindow *window = quickWindow();
    return PointerReach(window ? window->contentItem() : nullptr,
                        window ? QRectF(0, 0, window->width(), window->height()) : QRectF());
}

// Whether a click reaches a control, asked afresh each time: what the
// focus memory does may make a list's row.
FocusMemory::Reaches KeyboardFence::clickReach() const
{
    return [this](QQuickItem *item) { return pointerReach().reaches(item); };
}

bool KeyboardFence::reachesPointer(QQuickItem *item) const
{
    return item && quickWindow() && item->window() == quickWindow() && pointerReach().reaches(item);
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

QList<QQuickItem *> KeyboardFence::tabStops(QQuickItem *owner) const
{
    const QVector<QQuickItem *> stops = tabOrder::collect(owner, nullptr, pointerReach());
    return QList<QQuickItem *>(stops.cbegin(), stops.cend());
}

bool KeyboardFence::moveFocus(QQuickItem *owner, bool forward)
{
    QQuickWindow *window = quickWindow();
    QQuickItem *focus = window->activeFocusItem();
    QQuickItem *target = nullptr;
    const QVector<QQuickItem *> unshown =
        unshownPartAround(focus, owner, QRectF(0, 0, window->width(), window->height()));
    if (!unshown.isEmpty()) {
        const int at = unshown.indexOf(controlAround(focus, owner));
        const int next = at < 0 ? (forward ? 0 : int(unshown.size()) - 1) : at + (forward ? 1 : -1);
        if (next >= 0 && next < unshown.size())
            target = unshown.at(next);
    }
    const bool entered = target != nullptr;
    if (!entered)
        makeNextRows(focus, owner, forward);
    // Each round may make rows of a list that the walk enters; a list can
    // only make so many, so the rounds end.
    for (int round = 0; round < kRowRounds && !entered; ++round) {
        int focusPosition = -1;
        const QVector<QQuickItem *> stops = tabOrder::collect(owner, focus, pointerReach(), &focusPosition);
        if (stops.isEmpty())
            return false;
        const int count = stops.size();

        // The stop that holds the focus, itself or through an inner part
        // (the text of a spin box).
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
        const bool wrapped = current >= 0 && (forward ? next <= current : next >= current);
        target = stops.at(next);
        if (!makeRowsBefore(target, wrapped ? nullptr : focus, owner, forward))
            break;
    }

    goTo(owner, target, forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

// The user goes to `target` by a key: it takes the focus, shows and is
// marked.
void KeyboardFence::goTo(QQuickItem *owner, QQuickItem *target, Qt::FocusReason reason)
{
    {
        const QScopedValueRollback<FocusMemory::How> walked(m_focusMoveBy, FocusMemory::How::Chosen);
        target->forceActiveFocus(reason);
    }
    scrollIntoView(target);
    m_memory.markKeyed(owner, target);
    setMarked(target);
}

// The lists the focus lies in answer the arrows that no control inside
// them took (ListArrows): the fence watches them for such a key.
void KeyboardFence::watchListArrows(QQuickItem *focus, const QQuickItem *owner)
{
    for (QQuickItem *it = focus ? focus->parentItem() : nullptr; it && it != owner; it = it->parentItem()) {
        if (itemTree::isItemView(it))
            it->installEventFilter(this);
    }
}

bool KeyboardFence::listArrow(QQuickItem *view, const QKeyEvent *key)
{
    QQuickWindow *window = quickWindow();
    QQuickItem *owner = keyboardOwner();
    const listArrows::Move move = listArrows::move(view, key->key(), window ? window->activeFocusItem() : nullptr,
                                                   owner, [this] { return pointerReach(); });
    if (move.to)
        goTo(owner, move.to, Qt::OtherFocusReason);
    return move.taken;
}

// Every flickable the item lies in, innermost first, scrolls the least that
// shows it whole (or its start, when it is larger than the view).
void KeyboardFence::scrollIntoView(QQuickItem *item)
{
    // The item's ancestors one and two levels under the one looked at.
    QQuickItem *child = item;
    QQuickItem *grandChild = nullptr;
    for (QQuickItem *it = item->parentItem(); it; grandChild = child, child = it, it = it->parentItem()) {
        if (!isFlickable(it))
            continue;
        QRectF rect = item->mapRectToItem(it, QRectF(0, 0, item->width(), item->height()));
        QMetaObject::invokeMethod(it, "cancelFlick");
        // A list view knows its content's height only as far as it has made
        // its rows, and guesses the rest: it brings the row in itself, and
        // the field is then placed within the row.
        // (Its rows are the children of its content item.)
        if (isItemView(it) && grandChild && shiftIntoView(rect.top(), rect.bottom(), it->height()) != 0)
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

// The part of the control that shows, so that the mark sits on what the
// user sees of it: a tile partly scrolled out of its list is framed where
// the list shows it.
void KeyboardFence::updateMark()
{
    QRectF rect;
    QQuickWindow *window = quickWindow();
    if (window && m_marked && m_marked->isVisible() && m_marked->window() == window)
        rect = PointerReach::shownRect(m_marked, QRectF(0, 0, window->width(), window->height()));
    if (rect == m_focusRect)
        return;
    m_focusRect = rect;
    emit markChanged();
}

// The mark stands on the control that has the focus, while the keyboard is
// in use and a click could reach the control; on nothing else.
void KeyboardFence::checkMark()
{
    m_markCheck.stop();
    m_markChecked.start();
    QQuickWindow *window = quickWindow();
    QQuickItem *focus = window ? window->activeFocusItem() : nullptr;
    if (!focus) {
        setMarked(nullptr);
        return;
    }
    // A list dropped down shows its own current row.
    const QQuickItem *popup = enclosingPopupItem(focus);
    QQuickItem *owner = keyboardOwner();
    const bool ownerReturned = owner != m_lastOwner;
    // The focus on what holds the owner (the settings stack a page went
    // back in, the window) is on no control of it either.
    if ((popup && !isModalPopupItem(popup)) || (!isWithin(focus, owner) && !isWithin(owner, focus))) {
        m_lastOwner = owner;
        m_givingBack = false;
        setMarked(nullptr);
        return;
    }
    QQuickItem *control = isWithin(focus, owner) ? controlAround(focus, owner) : nullptr;
    // A control hidden or disabled keeps the focus it had, where no key
    // reaches it; a row a list handed the focus to is none the user was on.
    if (control && (!isShown(control) || control == m_strayControl))
        control = nullptr;
    // The owner on top again with the focus on its last control already
    // (handed back to it while what closed over it still showed): it shows
    // again, as where the fence gives it back itself.
    if (ownerReturned && control && m_memory.isLast(owner, control))
        scrollIntoView(control);
    PointerReach reach = pointerReach();
    m_lastOwner = owner;
    // The focus is on none of the owner's controls: the owner is on top
    // again (a page or dialog that closed over it handed the focus to it),
    // or the focus fell back from the control the user was acting on (a
    // page took it, a list was refilled under it), or that control went
    // (destroyed, hidden or disabled). (A control the focus only passed
    // through, a page moving it on as it loads, is no such loss.) The focus
    // goes back to the control, or to the one in its place, or to what
    // opened it, by the keyboard as after the mouse, once nothing covers it
    // (a page leaving still slides out over it), and once the keys down are
    // let go: a key acts where it went down, its release too.
    const bool focusGoesBack = !control
                               && (ownerReturned
                                   || ((m_focusLostIn == owner || m_memory.isGone(owner)) && m_memory.isKeyed(owner)));
    m_givingBack = false;
    if (focusGoesBack && m_heldKeys.anyDown()) {
        // Once the keys are let go, or count as let go: the owner is still
        // one to give the focus back to.
        m_lastOwner = nullptr;
        m_givingBack = true;
        m_markCheck.start(int(std::min<qint64>(m_heldKeys.msUntilLetGo(), HeldKeys::kLetGoAfterMs)) + 1);
    } else if (focusGoesBack) {
        const FocusMemory::Order order = [this, owner](const QQuickItem *gone, int *goneAt) {
            return tabOrder::collect(owner, gone, pointerReach(), goneAt);
        };
        QQuickItem *last =
            m_memory.recall(owner, order, QRectF(0, 0, window->width(), window->height()), clickReach());
        // A list may have made the row of the one in its place again.
        reach = pointerReach();
        if (last && isShown(last) && reach.reaches(last)) {
            {
                const QScopedValueRollback<FocusMemory::How> returned(m_focusMoveBy, FocusMemory::How::Returned);
                last->forceActiveFocus(Qt::OtherFocusReason);
            }
            scrollIntoView(last);
            if (window->activeFocusItem() && isWithin(window->activeFocusItem(), last)) {
                control = last;
                if (m_keyboardInUse)
                    m_memory.markKeyed(owner, last);
            }
        } else if (last) {
            // Once what covers it has gone.
            m_lastOwner = nullptr;
            m_givingBack = true;
        }
    }
    setMarked(m_keyboardInUse && control && reach.reaches(control) ? control : nullptr);
}

bool KeyboardFence::PressWatch::eventFilter(QObject *watched, QEvent *event)
{
    if ((event->type() == QEvent::MouseButtonPress || event->type() == QEvent::TouchBegin)
        && watched == m_fence->m_window && m_fence->quickWindow())
        m_fence->onPointerPress(event);
    return false;
}

// The mouse or a touch is in use from now on, until the next key.
void KeyboardFence::onPointerPress(QEvent *event)
{
    m_keyboardInUse = false;
    m_markCheck.stop();
    setMarked(nullptr);
    m_returnedOwner = nullptr;
    if (event->type() == QEvent::MouseButtonPress)
        noteClick(static_cast<QMouseEvent *>(event)->scenePosition());
}

// A click is the user's choice of a control, as Tab is: what it opens gives
// the focus back to it when it closes. The focus itself stays where it is (a
// field keeps it, and the text typed into it, while a click elsewhere acts),
// unless the control takes it: the control is the owner's last one all the
// same. A press that a part inside the control takes instead (a save held
// back while a field is refused) chooses nothing.
void KeyboardFence::noteClick(const QPointF &scenePoint)
{
    QQuickWindow *window = quickWindow();
    QQuickItem *owner = keyboardOwner();
    QQuickItem *taker = window && owner ? pointerReach().takerAt(scenePoint) : nullptr;
    QQuickItem *control = taker && isWithin(taker, owner) ? controlAround(taker, owner) : nullptr;
    if (!control || control != taker || !isShown(control))
        return;
    QQuickItem *focus = window->activeFocusItem();
    if (!focus || !isWithin(focus, control))
        m_memory.clicked(owner, control, clickReach());
    if (pressesAsButton(control))
        m_memory.pressed(owner, control);
}

// Once the event being handled has had its effect.
void KeyboardFence::checkMarkSoon()
{
    m_markCheck.start(0);
}

void KeyboardFence::onActiveFocusItemChanged()
{
    QQuickWindow *window = quickWindow();
    QQuickItem *focus = window ? window->activeFocusItem() : nullptr;
    QQuickItem *owner = keyboardOwner();
    QQuickItem *control = focus && isWithin(focus, owner) ? controlAround(focus, owner) : nullptr;
    if (owner != m_focusOwner)
        m_returnedOwner = owner;
    m_focusOwner = owner;
    // A list is a focus scope: given the focus back (its page is on top
    // again), it hands it to its current row, or to the one that had it
    // last, whichever the list has kept. When the row the user was on is
    // gone (the list refilled), that is a row the user was not on: the
    // focus goes to the one in its place instead. So does a page given the
    // focus back where it was before the click that opened what closed.
    QQuickItem *clicked = m_memory.clickedAway(owner);
    const bool listStrayed = m_memory.isGone(owner) && m_memory.lastLayInList(owner)
                             && !FocusMemory::rowsAround(control, owner).isEmpty();
    const bool clickForgotten = clicked && m_returnedOwner == owner && !isWithin(control, clicked);
    if (control && m_focusMoveBy == FocusMemory::How::Moved && (listStrayed || clickForgotten)) {
        m_strayControl = control;
        m_focusLostIn = owner;
        control = nullptr;
    } else if (control) {
        m_strayControl = nullptr;
        m_returnedOwner = nullptr;
        // The control the user was on, given the focus back from outside
        // the owner's controls (as what covered it went): it shows again,
        // whatever moved its list meanwhile (the window's size changed under
        // a dialog, and the list laid its rows out anew).
        if (m_focusedControlOwner != owner && m_memory.isLast(owner, control))
            scrollIntoView(control);
        m_memory.remember(owner, control, m_focusMoveBy, clickReach());
        // An owner whose control the focus reached is no owner returned
        // to.
        m_lastOwner = owner;
        m_focusLostIn = nullptr;
    } else if (m_focusedControl && m_focusedControlOwner == owner && (!focus || isWithin(m_focusedControl, focus))) {
        // The focus fell back from the owner's control to what holds it: a
        // control it was handed to could not take it (disabled), or the
        // page took it for itself. (Handed on to another part, a panel
        // that opens, it stays there.)
        m_focusLostIn = owner;
    }
    m_focusedControl = control;
    m_focusedControlOwner = control ? owner : nullptr;
    if (!m_keyboardInUse)
        setMarked(nullptr);
    checkMarkSoon();
}

// What a frame moved, the mark follows at once (a list that scrolls); what
// it covered or uncovered, within kMarkCheckMs.
void KeyboardFence::onFrame()
{
    updateMark();
    // After the mouse, only while the focus waits to go back.
    if ((!m_keyboardInUse && !m_givingBack) || m_markCheck.isActive())
        return;
    const qint64 since = m_markChecked.isValid() ? m_markChecked.elapsed() : kMarkCheckMs;
    m_markCheck.start(int(std::max<qint64>(0, kMarkCheckMs - since)));
}

bool KeyboardFence::eventFilter(QObject *watched, QEvent *event)
{
    // A key reaching a closed box that would step its value, or one that
    // no control took reaching a list the focus lies in.
    if (watched != m_window) {
        auto *item = qobject_cast<QQuickItem *>(watched);
        if (!item || event->type() != QEvent::KeyPress)
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        switch (listArrows::pastClosedBox(item, key->key(), key->text())) {
        case listArrows::PastBox::OnToParent:
            // Not taken: the window hands it on to the box's parent.
            key->ignore();
            return true;
        case listArrows::PastBox::Nowhere:
            key->accept();
            return true;
        case listArrows::PastBox::No:
            break;
        }
        return listArrow(item, key);
    }
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::FocusOut:
        break;
    case QEvent::FocusIn:
        // The window has the keyboard again: the focus is checked on what is
        // on top now.
        if (watched == m_window)
            checkMarkSoon();
        return false;
    default:
        return false;
    }
    QQuickWindow *window = watched == m_window ? quickWindow() : nullptr;
    if (!window)
        return false;
    if (event->type() == QEvent::FocusOut) {
        // Keys let go while another window has the keyboard send their
        // release there.
        m_heldKeys.clear();
        m_returnAsSpace = false;
        return false;
    }
    const bool press = event->type() == QEvent::KeyPress;
    if (press) {
        m_keyboardInUse = true;
        m_returnedOwner = nullptr;
    }
    // Once the key has had its effect (a key let go may let the focus move).
    checkMarkSoon();
    QQuickItem *owner = keyboardOwner();
    QQuickItem *focus = window->activeFocusItem();
    auto *key = static_cast<QKeyEvent *>(event);
    const bool tab = (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)
                     && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    const bool back = key->key() == Qt::Key_Escape || key->key() == Qt::Key_Back;
    // A key on a row a list handed the focus to: the focus goes back where
    // the user was first; while it cannot, only Tab and Escape act.
    const auto onStray = [&] { return m_strayControl && focus && isWithin(focus, m_strayControl); };
    if (press && onStray()) {
        checkMark();
        focus = window->activeFocusItem();
        if (onStray() && !tab && !back)
            return true;
    }
    if (press && focus && isWithin(focus, owner) && !onStray()) {
        if (QQuickItem *control = controlAround(focus, owner)) {
            // The control the keys act on is the user's, whatever a click
            // chose meanwhile.
            m_memory.remember(owner, control, FocusMemory::How::Chosen, clickReach());
            m_memory.markKeyed(owner, control);
            if (isButtonKey(key->key()) && !key->isAutoRepeat() && pressesAsButton(control))
                m_memory.pressed(owner, control);
        }
    }
    // A held Tab walks on; any other key held acts once, where it went down.
    if (!tab && !heldKeyGoesOn(key, focus, owner))
        return true;
    const QQuickItem *popup = focus ? enclosingPopupItem(focus) : nullptr;
    // A list dropped down from a control of the owner's keeps its keys.
    if (popup && popup != owner && !isModalPopupItem(popup))
        return false;
    // Back and Escape go on to close the owner, from wherever the focus is
    // within it.
    if (!focus || !isWithin(focus, owner)) {
        owner->forceActiveFocus(Qt::OtherFocusReason);
        if (!isWithin(window->activeFocusItem(), owner))
            return true;
        // Any other key is dropped: it would press whichever control of the
        // owner's last had the focus, with no mark on it.
        if (!tab && !back)
            return true;
        // Back and Escape go on from where the fence put them: their
        // release, which closes the owner, follows.
        if (back && press)
            m_heldKeys.moveTo(HeldKeys::KeyId::of(*key), keyTarget(window->activeFocusItem(), owner));
    } else if (!tab && !back) {
        // Something drawn since the control took the focus (a prompt, a
        // panel, the busy display) may cover it: the key, pressed or
        // released, would act on a control the user no longer sees.
        // (A box whose list is down keeps its keys: they walk the list, drawn
        // over everything.)
        // The control keeps the focus, unmarked, until it shows again.
        QQuickItem *control = controlAround(focus, owner);
        if (control && !listArrows::hasOpenList(control) && !pointerReach().reaches(control))
            return true;
    }
    if (!tab && press && listArrows::pastClosedBox(focus, key->key(), key->text()) != listArrows::PastBox::No)
        focus->installEventFilter(this);
    if (!tab && press && listArrows::isArrow(key->key()))
        watchListArrows(focus, owner);
    if (!tab)
        return pressesButton(key, focus, owner);
    if (press) {
        const bool forward = key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier);
        moveFocus(owner, forward);
    }
    return true;
}

// What a key pressed now acts on: the control that has the focus, or the
// item that has it when it lies in none.
QQuickItem *KeyboardFence::keyTarget(QQuickItem *focus, QQuickItem *owner) const
{
    QQuickItem *control = focus && isWithin(focus, owner) ? controlAround(focus, owner) : nullptr;
    return control ? control : focus;
}

bool KeyboardFence::heldKeyGoesOn(QKeyEvent *key, QQuickItem *focus, QQuickItem *owner)
{
    QQuickItem *target = keyTarget(focus, owner);
    const bool pressesButton = isButtonKey(key->key()) && target && pressesAsButton(target);
    if (key->type() == QEvent::KeyPress)
        return m_heldKeys.deliverPress(HeldKeys::KeyId::of(*key), key->isAutoRepeat(), key->timestamp(), target,
                                       pressesButton);
    return m_heldKeys.deliverRelease(HeldKeys::KeyId::of(*key), key->isAutoRepeat(), key->timestamp(), target,
                                     pressesButton);
}

// Return and Enter press the focused button as Space does, through Space
// itself, so that everything that watches a button's keys (a save held back
// while a field is refused) sees the same key: what opens a page by a click
// opens it by Return too; a closed box opens its list. A button that
// switches (a check box) keeps Return for whatever else takes it.
bool KeyboardFence::pressesButton(QKeyEvent *key, QQuickItem *focus, QQuickItem *owner)
{
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    if (!enter || (key->modifiers() & ~Qt::KeypadModifier))
        return false;
    if (key->type() == QEvent::KeyRelease) {
        const bool translated = m_returnAsSpace;
        m_returnAsSpace = false;
        return translated;
    }
    m_returnAsSpace = false;
    QQuickItem *control = focus ? controlAround(focus, owner) : nullptr;
    if (!control)
        return false;
    const itemTree::TypeTraits &traits = itemTree::traitsOf(control);
    const bool button = traits.isAbstractButton && !control->property("checkable").toBool();
    const bool closedBox = traits.isComboBox && !control->property("editable").toBool()
                           && !listArrows::hasOpenList(control);
    if (!button && !closedBox)
        return false;
    if (!key->isAutoRepeat()) {
        QQuickWindow *window = quickWindow();
        QKeyEvent spacePress(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
        QCoreApplication::sendEvent(window, &spacePress);
        QKeyEvent spaceRelease(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
        QCoreApplication::sendEvent(window, &spaceRelease);
    }
    m_returnAsSpace = true;
    return true;
}
