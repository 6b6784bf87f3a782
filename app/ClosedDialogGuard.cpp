#include "ClosedDialogGuard.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace {

bool isPopup(const QWidget *widget)
{
    return widget->windowType() == Qt::Popup;
}

// The window of the widget a pop-up hangs on: its parent, or for a
// completion list (made without a parent) the field it completes, to which
// it hands its focus.
QWidget *hangsOn(const QWidget *popup)
{
    if (QWidget *parent = popup->parentWidget())
        return parent->window();
    if (QWidget *field = popup->focusProxy())
        return field->window();
    return nullptr;
}

// The widget window whose platform window is `handle`.
QWidget *widgetOf(const QWindow *handle)
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        if (window->windowHandle() == handle)
            return window;
    }
    return nullptr;
}

// The window that opened `window`, which takes the keyboard back when it
// closes: its parent's window, or the window it was shown over (a dialog
// made for a window of Qt Quick has no parent widget).
QWindow *openerOf(const QWidget *window)
{
    if (QWidget *parent = window->parentWidget())
        return parent->window()->windowHandle();
    const QWindow *handle = window->windowHandle();
    return handle ? handle->transientParent() : nullptr;
}

} // namespace

ClosedDialogGuard::ClosedDialogGuard(QObject *parent) : QObject(parent) {}

ClosedDialogGuard *ClosedDialogGuard::install()
{
    auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
    if (!app)
        return nullptr;
    static QPointer<ClosedDialogGuard> guard;
    if (!guard || guard->parent() != app) {
        guard = new ClosedDialogGuard(app);
        app->installEventFilter(guard);
    }
    return guard;
}

QWidget *ClosedDialogGuard::ownerWindow(QWidget *widget)
{
    QWidget *window = widget ? widget->window() : nullptr;
    // A pop-up of a pop-up (a list opened from a list) belongs to the
    // window under both; the walk ends, as pop-ups cannot loop back.
    for (int depth = 0; window && isPopup(window) && depth < 16; ++depth)
        window = hangsOn(window);
    return window && !isPopup(window) ? window : nullptr;
}

bool ClosedDialogGuard::holdsKeyboard(const QWidget *window)
{
    const QWindow *focus = QGuiApplication::focusWindow();
    if (!focus)
        return false;
    if (focus == window->windowHandle())
        return true;
    QWidget *focused = widgetOf(focus);
    return focused && isPopup(focused) && ownerWindow(focused) == window;
}

void ClosedDialogGuard::closePopupsOf(const QWidget *window)
{
    // Closing one may close others: the list is read anew each time.
    for (bool closed = true; closed;) {
        closed = false;
        const QWidgetList windows = QApplication::topLevelWidgets();
        for (QWidget *popup : windows) {
            if (popup->isVisible() && isPopup(popup) && ownerWindow(popup) == window) {
                popup->hide();
                closed = true;
                break;
            }
        }
    }
}

bool ClosedDialogGuard::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::Hide && type != QEvent::KeyPress && type != QEvent::KeyRelease
        && type != QEvent::ShortcutOverride)
        return false;
    if (!watched->isWidgetType())
        return false;
    auto *widget = static_cast<QWidget *>(watched);
    if (type == QEvent::Hide) {
        // A window that closes: its children are told too, and pop-ups are
        // windows of their own, whose closing is theirs.
        if (!widget->isWindow() || isPopup(widget))
            return false;
        const bool hadKeyboard = holdsKeyboard(widget);
        closePopupsOf(widget);
        // The keyboard it had goes back to the window that opened it, which
        // the platform need not give it to.
        if (hadKeyboard) {
            QWindow *opener = openerOf(widget);
            if (opener && opener->isVisible())
                opener->requestActivate();
        }
        return false;
    }
    QWidget *window = widget->window();
    if (!isPopup(window))
        return false;
    QWidget *owner = ownerWindow(window);
    if (!owner || owner->isVisible())
        return false;
    // A pop-up left by a window that has closed: the key goes nowhere.
    window->hide();
    event->accept();
    return true;
}
