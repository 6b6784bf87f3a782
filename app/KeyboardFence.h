#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRectF>
#include <QVector>

// Keeps the keyboard on what the user sees. The window's pages and dialogs
// open over one another, each covering what lies beneath, but Qt Quick's own
// Tab chain runs through the whole window: from a dialog into the main menu
// under it, where Space would press a button nobody can see. An item that
// declares `holdsKeyboard` true while it is shown (the dialog frames, the
// settings stack, a side panel while it is open) is an owner; the topmost
// shown owner, or a modal pop-up above it, holds the keyboard:
//
// - Tab and Shift+Tab move among its own shown, enabled controls, in reading
//   order, and wrap; a control inside a scrolled list is scrolled into view.
// - A key pressed while the focus lies outside it (under it, or nowhere)
//   first brings the focus back to it, so no key reaches anything beneath,
//   and Escape always reaches it.
//
// `focusRect` is where the control given the focus by the keyboard stands,
// in window coordinates, while it keeps the focus; a press of the mouse or a
// touch ends the mark. The window draws a frame there (KeyboardFocusMark).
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
    // pop-up; null when nothing is open over the window.
    Q_INVOKABLE QQuickItem *keyboardOwner() const;
    // The controls Tab visits in `owner`, in order.
    Q_INVOKABLE QList<QQuickItem *> tabStops(QQuickItem *owner) const;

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
    QQuickItem *topOwnerIn(QQuickItem *item) const;
    void collectStops(QQuickItem *item, QQuickItem *owner, QQuickItem *focus, QVector<QQuickItem *> &stops,
                      int &focusPosition) const;
    bool moveFocus(QQuickItem *owner, bool forward);
    void scrollIntoView(QQuickItem *item);
    void showRow(QQuickItem *view, QQuickItem *contentChild);
    void setMarked(QQuickItem *item);
    void updateMark();
    void onActiveFocusItemChanged();

    QPointer<QObject> m_window;
    QPointer<QQuickItem> m_marked;
    QRectF m_focusRect;
};
