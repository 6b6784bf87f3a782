#pragma once

#include <functional>

class PointerReach;
class QQuickItem;

// The arrows in a list. A list view moves its current row by the arrows
// along it that no control inside it took, and hands that row the focus: the
// row it last made current (which need not be the one the user is on), on no
// control of it, so that the mark jumps away with the list. Such a key goes
// instead to the row before or after the one the focus lies in: the nearest
// that holds a control a click reaches, to its control of the same name
// (else its first), in place; at either end of the list it goes nowhere.
// The list's current row stays as it was. A grid's arrows go nowhere.
namespace listArrows {

// Whether `key` is an arrow.
bool isArrow(int key);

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
