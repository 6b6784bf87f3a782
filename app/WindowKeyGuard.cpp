#include "WindowKeyGuard.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWindow>

namespace {

// Keys let go while another program has the keyboard send their release
// there. Back after this long (by the program's clock, and by the times the
// platform gives its keys), the program forgets the keys it saw go down; a
// shorter gap is the keyboard passing from one of its windows to another
// (the platform may report no window for a moment), while a key may well be
// held.
constexpr qint64 kAwayMs = 1000;

} // namespace

WindowKeyGuard::WindowKeyGuard(bool sameTimeRepeats, QObject *parent)
    : QObject(parent), m_keys(sameTimeRepeats)
{
    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        connect(app, &QGuiApplication::focusWindowChanged, this, &WindowKeyGuard::onFocusWindowChanged);
}

void WindowKeyGuard::onFocusWindowChanged(QWindow *window)
{
    if (!window) {
        m_away.start();
        return;
    }
    // Long away by the program's own clock may be no more than the program
    // being busy (a file dialog opening on a loaded machine) while a key is
    // held: the platform's times of the keys, which stay right meanwhile,
    // decide at the next key.
    if (m_away.isValid() && m_away.elapsed() > kAwayMs)
        m_backFromAway = true;
    m_away.invalidate();
}

void WindowKeyGuard::settleAway(const QKeyEvent &key)
{
    const quint64 time = key.timestamp();
    if (m_backFromAway) {
        m_backFromAway = false;
        const bool timed = time != 0 && m_lastKeyTime != 0 && time >= m_lastKeyTime;
        if (!timed || time - m_lastKeyTime > quint64(kAwayMs))
            m_keys.clear();
    }
    if (time != 0)
        m_lastKeyTime = time;
}

WindowKeyGuard *WindowKeyGuard::install()
{
    auto *app = QCoreApplication::instance();
    if (!app)
        return nullptr;
    static QPointer<WindowKeyGuard> guard;
    if (!guard || guard->parent() != app) {
        // On X a repeat may come as a release and a press of the same time.
        guard = new WindowKeyGuard(QGuiApplication::platformName() == QLatin1String("xcb"), app);
        app->installEventFilter(guard);
    }
    return guard;
}

bool WindowKeyGuard::deliver(const QKeyEvent &key, const QWindow *window)
{
    // A key the platform names no code for (a letter of a composed input)
    // cannot be told from another one.
    if (key.key() == 0 || key.key() == Qt::Key_unknown)
        return true;
    if (key.type() == QEvent::KeyPress)
        return m_keys.deliverPress(HeldKeys::KeyId::of(key), key.isAutoRepeat(), key.timestamp(), window, false);
    return m_keys.deliverRelease(HeldKeys::KeyId::of(key), key.isAutoRepeat(), key.timestamp(), window, false);
}

bool WindowKeyGuard::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::ShortcutOverride) {
        // Asked before a press whether a shortcut takes it: a key held from
        // another window must not reach a shortcut here either. Taken as
        // overridden, the press itself comes next and is dropped.
        auto *key = static_cast<QKeyEvent *>(event);
        settleAway(*key);
        const QWindow *window = watched->isWindowType() ? static_cast<QWindow *>(watched)
                                                        : QGuiApplication::focusWindow();
        if (window && key->key() != 0 && key->key() != Qt::Key_unknown
            && m_keys.heldElsewhere(HeldKeys::KeyId::of(*key), key->isAutoRepeat(), key->timestamp(), window)) {
            event->accept();
            return true;
        }
        return false;
    }
    if ((type != QEvent::KeyPress && type != QEvent::KeyRelease) || !watched->isWindowType())
        return false;
    settleAway(*static_cast<QKeyEvent *>(event));
    return !deliver(*static_cast<QKeyEvent *>(event), static_cast<QWindow *>(watched));
}
