#pragma once

#include <QList>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <QVector>

#include <functional>

class QQuickItem;

// Where the focus goes back to when what the user was on goes. Each item
// that holds the keyboard (an owner: a page, a dialog, the window) keeps its
// last control, and when the focus must go back into the owner (a page or a
// message that closed over it, a prompt or panel of its own that closed, a
// list refilled under the control), it goes to
// 1. that control, while it is shown;
// 2. else the one in its place: of the same name in the same rows of the
//    same lists (a list rebuilt makes its rows anew, and a list that was
//    scrolled far, or laid out anew for another size of the window, drops
//    the rows out of view: the row is made again, brought into view);
// 3. else what opened it, or the one in that one's place: the control the
//    user pressed (Space, Return, a click) last before going to it, when
//    what the user went to covered that control (the tile whose prompt
//    opened over it, the cog of the panel that slid over it); then what
//    opened that one. Not so when the control hid itself (or was switched
//    off) in a part that stays, while something still covers what opened
//    it: the button that hides once it has done its work, beside the panel
//    that stays open over the control that opened it. Nothing that closes
//    would ever uncover that one;
// 4. else, for a control that hid itself so, the one in its place in Tab's
//    order: the control a Tab from it goes to;
// 5. else the owner's control nearest to where it stood.
// A control that deletes or resets (one that declares `erases` true: the
// delete button of a list's row, a reset) is never where the focus falls by
// itself: only a control the user was on or pressed, still there, gives it
// (steps 1 and 3); every other step passes such a control by, so that the
// next Space cannot delete what the user never chose.
class FocusMemory {
public:
    // How a control came to have the focus.
    enum class How {
        Chosen,   // the user went to it: Tab, a click
        Moved,    // the page moved it there from the control before
        Returned, // it was given back there (recall())
    };

    // Whether a click could reach a control now.
    using Reaches = std::function<bool(QQuickItem *)>;

    // `control`, in `owner`, has the focus now; `reaches` tells whether the
    // control pressed last is still to be reached, or lies under what
    // `control` is part of.
    void remember(QQuickItem *owner, QQuickItem *control, How how, const Reaches &reaches);
    // The user pressed `control`, in `owner`: what it opens, it opened.
    void pressed(QQuickItem *owner, QQuickItem *control);
    // The user clicked `control`, in `owner`, and the focus stayed where it
    // was: the control is the owner's last one all the same.
    void clicked(QQuickItem *owner, QQuickItem *control, const Reaches &reaches);
    // The owner's last control when it was clicked and never took the focus
    // since, while it is there; else null.
    QQuickItem *clickedAway(QQuickItem *owner) const;
    // The keys acted on the owner's last control when it is `control`.
    void markKeyed(QQuickItem *owner, const QQuickItem *control);
    // Whether the owner's last control is one the user acted on: chosen (by
    // Tab or a click), given the focus back, or holding it when a key went
    // down.
    bool isKeyed(QQuickItem *owner) const;
    // Whether the owner's last control is gone from it, hidden or disabled.
    bool isGone(QQuickItem *owner) const;
    // Whether the owner's last control lay in a row of a list.
    bool lastLayInList(QQuickItem *owner) const;
    // Whether `control` is the owner's last control.
    bool isLast(const QQuickItem *owner, const QQuickItem *control) const;

    // The owner's controls in Tab's order, and where `focus` (when given:
    // a control of the owner's, hidden or switched off) lies among them,
    // into `focusAt`: the index of the first one read after it.
    using Order = std::function<QVector<QQuickItem *>(const QQuickItem *focus, int *focusAt)>;

    // What the focus goes back to in `owner`, as above (the owner's last
    // control from then on), among its controls in `order`; `windowRect`:
    // the window's area, where a control nearest to the last one's place
    // must show; `reaches`: whether a click reaches a control now (what
    // opened a control that hid itself must be reached). Null when the
    // owner never had a control, or has none now.
    QQuickItem *recall(QQuickItem *owner, const Order &order, const QRectF &windowRect, const Reaches &reaches);

    // The index of each list row `item` lies in, below `owner`, innermost
    // first.
    static QVector<int> rowsAround(const QQuickItem *item, const QQuickItem *owner);

private:
    // A control as remembered: itself while it lives, and what tells the
    // one in its place once it is gone: its name, its rows (and the lists
    // that hold them, innermost first) and where it showed, in window
    // coordinates.
    struct Place {
        QPointer<QQuickItem> control;
        QString name;
        QVector<int> rows;
        QVector<QPointer<QQuickItem>> lists;
        QRectF rect;
    };
    struct Entry {
        QPointer<QQuickItem> owner;
        Place last;
        bool keyed = false;
        // Chosen by a click that left the focus elsewhere.
        bool clickedAway = false;
        // What opened the last control, then what opened that one.
        QVector<Place> openers;
        // The control the user pressed last, and what had opened it.
        Place pressed;
        QVector<Place> pressedOpeners;
    };

    // How many openers back a control's are kept.
    static constexpr int kOpenersKept = 4;

    static Place placeOf(QQuickItem *control, const QQuickItem *owner);
    static bool isThere(const QQuickItem *control, const QQuickItem *owner);
    static bool wentAlone(const QQuickItem *control, const QQuickItem *owner);
    static QQuickItem *standIn(const Place &place, const QQuickItem *owner, const QList<QQuickItem *> &stops);
    static QQuickItem *standInMadeAgain(const Place &place, const QQuickItem *owner);
    Entry *find(const QQuickItem *owner);
    Entry *entryOf(QQuickItem *owner);
    const Entry *find(const QQuickItem *owner) const;

    QVector<Entry> m_entries;
};
