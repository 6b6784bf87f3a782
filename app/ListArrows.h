#pragma once

#include <functional>

class PointerReach;
class QQuickItem;
class QString;

// The arrows in a list. A list view moves its current row by the arrows
// along it that no control inside it took, and hands that row the focus: the
// row it last made current (which need not be the one the user is on), on no
// control of it, so that the mark jumps away with the list. Such a key goes
// instead to the row before or after the one the focus lies in: the nearest
// that holds a control a click reaches, to its control of the same name
// (else its first), in place; at either end of the list it goes nowhere.
// The list's current row stays as it was. A grid's arrows go nowhere.
//
// A key that moves never changes a value: a closed box (a combo box whose
// list is not down) takes a new value only through its open list, which
// Space or Return opens. The keys that would step its value while it is
// closed go past it: Up and Down on to what holds it, as if the box took
// none, so that in a list they walk the rows as from any other control
// (and at either end do nothing); Home, End and a letter typed to find a
// row go nowhere.
namespace listArrows {

// Whether `key` is an arrow.
bool isArrow(int key);

// Whether the list of `item` (a combo box's) is down.
bool hasOpenList(const QQuickItem *item);

// What becomes of a key pressed on `item` (the item the focus is on), as
// above.
enum class PastBox {
    No,       // the item takes it as it would
    OnToParent,
    Nowhere,
};
PastBox pastClosedBox(const QQuickItem *item, int key, const QString &text);

struct Move {
    // The list would have moved its current row by the key: it goes no
    // further.
    bool taken = false;
    // Where the focus goes; null: nowhere.
    QQuickItem *to = nullptr;
};

// Where the arrow `key` goes that reached `view` (no control inside it took
// it) with the focus on `focus`, under `owner`. `reach` reads what a click
// reaches now: the rows the list makes on the way change it.
Move move(QQuickItem *view, int key, QQuickItem *focus, const QQuickItem *owner,
          const std::function<PointerReach()> &reach);

} // namespace listArrows
