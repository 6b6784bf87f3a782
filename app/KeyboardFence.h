#pragma once

#include "FocusMemory.h"
#include "HeldKeys.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRectF>
#include <QTimer>
#include <QVector>

class PointerReach;
class QKeyEvent;

// Keeps the keyboard on what the user sees. The window's pages and dialogs
// open over one another, each covering what lies beneath, but Qt Quick's own
// Tab chain runs through the whole window: from a dialog into the main menu
// under it, where Space would press a button nobody can see. An item that
// declares `holdsKeyboard` true while it is shown (the dialog frames, the
// settings stack) is an owner; the topmost
// shown owner, or a modal pop-up above it, holds the keyboard, and the
// window's content does when nothing is open over it:
//
// - Tab and Shift+Tab move among its own shown, enabled controls that a
//   click could reach, in the order they are seen (TabOrder: a row of a
//   list with the lists nested in it before the next row), and wrap; a
//   control inside a scrolled list is scrolled into view. What something
//   drawn over it covers (a prompt or a panel inside a page, the busy
//   display) is not reached, whatever the page declares (PointerReach). A
//   panel that took the focus as it opened walks its own controls before
//   it has slid into view, as after.
// - A click on a control chooses it, as Tab does: what it opens gives the
//   focus back to it (the focus itself stays where it was, in a field
//   being typed into, unless the control takes it).
// - A key pressed while the focus lies outside it (under it, or nowhere)
//   first brings the focus back to it, so no key reaches anything beneath,
//   and Escape always reaches it. A key on a control of its own that
//   something now covers goes nowhere; the control keeps the focus.
// - Return and Enter press the focused button as Space does, and open a
//   closed box's list.
// - The arrows along a list that the focused control in it does not take
//   go to the row before or after, in place, or nowhere at the list's ends,
//   never to the list's own current row (ListArrows).
// - A key held down acts once, on the control it went down on (HeldKeys):
//   its repeats press no button, and neither they nor its release reach a
//   control the focus has moved to since; a held Tab walks on. Nor do they
//   reach another window, one the key opened (WindowKeyGuard).
//
// While the keyboard is in use (from a key press to the next press of the
// mouse or a touch) the control that has the focus is marked: `focusRect` is
// where it shows, in window coordinates, and the window draws a frame there
// (KeyboardFocusMark). The mark follows the focus wherever it goes back to
// (a closed pop-up, question or page hands it back), and hides while the
// control is covered.
//
// Meanwhile the focus is never lost. When the control the user acted on
// loses it to none of the owner's controls (the control was destroyed,
// hidden or disabled, a list was refilled under it, a prompt or a panel it
// was in closed, a page took the focus for itself), and when the owner is on
// top again with the focus on none of them, the focus goes back, once the
// keys down are let go (or count as let go), to the owner's last control;
// when that control is gone, to the one that stands in its place, or to
// what opened it (FocusMemory); a button that hid itself beside a panel
// left open, to the control after it in Tab's order, not to what opened the
// panel beneath it. Given back, it is scrolled into view, whatever moved its
// list meanwhile.
class KeyboardFence : public QObject {
    Q_OBJECT
    Q_PROPERTY(QQuickWindow *window READ window WRITE setWindow NOTIFY windowChanged)
    Q_PROPERTY(bool marking READ marking NOTIFY markChanged)
    Q_PROPERTY(QRectF focusRect READ focusRect NOTIFY markChanged)

public:
    explicit KeyboardFence(QObject *parent = nullptr);
    ~KeyboardFence() override;

    QQuickWindow *window() const { return quickWindow(); }
    void setWindow(QQuickWindow *window);

    bool marking() const { return !m_marked.isNull(); }
    QRectF focusRect() const { return m_focusRect; }

    // The item that holds the keyboard now: the topmost shown owner or modal
    // pop-up, else the window's content item; null without a window.
    Q_INVOKABLE QQuickItem *keyboardOwner() const;
    // The controls Tab visits in `owner`, in order.
    Q_INVOKABLE QList<QQuickItem *> tabStops(QQuickItem *owner) const;
    // Whether a click could reach `item` now: nothing drawn over it takes
    // the clicks meant for it everywhere it shows.
    Q_INVOKABLE bool reachesPointer(QQuickItem *item) const;

signals:
    void windowChanged();
    void markChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The window watched, while it is one: a window that is being destroyed
    // still sends events (it hides itself) after it has stopped being a
    // Qt Quick window.
    QQuickWindow *quickWindow() const { return qobject_cast<QQuickWindow *>(m_window.data()); }
    PointerReach pointerReach() const;
    FocusMemory::Reaches clickReach() const;
    QQuickItem *topOwnerIn(QQuickItem *item) const;
    bool moveFocus(QQuickItem *owner, bool forward);
    void goTo(QQuickItem *owner, QQuickItem *target, Qt::FocusReason reason);
    void watchListArrows(QQuickItem *focus, const QQuickItem *owner);
    bool listArrow(QQuickItem *view, const QKeyEvent *key);
    void scrollIntoView(QQuickItem *item);
    void showRow(QQuickItem *view, QQuickItem *contentChild);
    void setMarked(QQuickItem *item);
    void updateMark();
    void checkMark();
    void checkMarkSoon();
    void onActiveFocusItemChanged();
    void onFrame();
    bool pressesButton(QKeyEvent *key, QQuickItem *focus, QQuickItem *owner);
    bool heldKeyGoesOn(QKeyEvent *key, QQuickItem *focus, QQuickItem *owner);
    QQuickItem *keyTarget(QQuickItem *focus, QQuickItem *owner) const;
    void noteClick(const QPointF &scenePoint);
    void onPointerPress(QEvent *event);

    // Watches the presses of the mouse and the touches on the window among
    // the application's events: every one passes there, while not every one
    // reaches the window's own event filters.
    class PressWatch : public QObject {
    public:
        explicit PressWatch(KeyboardFence *fence) : QObject(fence), m_fence(fence) {}

    protected:
        bool eventFilter(QObject *watched, QEvent *event) override;

    private:
        KeyboardFence *m_fence;
    };
    PressWatch *m_pressWatch = nullptr;

    QPointer<QObject> m_window;
    QPointer<QQuickItem> m_marked;
    QRectF m_focusRect;
    // From a key press to the next press of the mouse or a touch.
    bool m_keyboardInUse = false;
    // Whether the mark was checked against what covers it since the last
    // frame drawn, and when it last was.
    QElapsedTimer m_markChecked;
    QTimer m_markCheck;
    // The control of each owner that last had the focus, and where the
    // focus goes back to in it.
    FocusMemory m_memory;
    // How the focus comes to the control that takes it now: the page moves
    // it, unless the fence does (Tab, a click, the focus given back).
    FocusMemory::How m_focusMoveBy = FocusMemory::How::Moved;
    // The owner the focus was last seen in.
    QPointer<QQuickItem> m_lastOwner;
    // The control that has the focus, and its owner; the owner whose
    // control the focus left for none of its controls.
    QPointer<QQuickItem> m_focusedControl;
    QPointer<QQuickItem> m_focusedControlOwner;
    QPointer<QQuickItem> m_focusLostIn;
    // A row a list handed the focus to, where the user was not.
    QPointer<QQuickItem> m_strayControl;
    // The owner of the focus when it last moved; the owner the focus came
    // to from another one, until a control of it takes the focus or the
    // user acts.
    QPointer<QQuickItem> m_focusOwner;
    QPointer<QQuickItem> m_returnedOwner;
    // The focus waits to go back: to what nothing covers any more, once
    // the keys are let go.
    bool m_givingBack = false;
    // A Return pressed a button as Space: its release goes nowhere.
    bool m_returnAsSpace = false;
    HeldKeys m_heldKeys{false};
};
