#pragma once

#include "HeldKeys.h"

#include <QElapsedTimer>
#include <QObject>

class QKeyEvent;
class QWindow;

// A key acts in the window where it went down, for the whole program. A
// window that the key opens (the platform's file dialog behind an export
// button, a message box of its own) gets the keyboard at once, and a key
// still held would go on there: the repeats of a Return that pressed
// "Экспорт в файл" would press the dialog's Save with the name it proposes.
// So neither the repeats nor the release of a key that went down in one
// window reach another; the next press there acts as usual. Within one
// window, what a held key may still do is the keyboard fence's concern.
//
// One guard watches the application's events; the keyboard fence installs it
// when it first meets a window.
class WindowKeyGuard : public QObject {
    Q_OBJECT
public:
    // The guard of the running application, installed on first use.
    static WindowKeyGuard *install();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Whether a key event for `window` goes on (and notes it).
    bool deliver(const QKeyEvent &key, const QWindow *window);
    // Forgets the keys seen go down when the user was away; notes the key's
    // time.
    void settleAway(const QKeyEvent &key);
    explicit WindowKeyGuard(bool sameTimeRepeats, QObject *parent);
    void onFocusWindowChanged(QWindow *window);

    HeldKeys m_keys;
    // Since no window of the program has had the keyboard.
    QElapsedTimer m_away;
    // The keyboard came back after a long time by the program's clock: the
    // next key's time tells whether the user was away that long.
    bool m_backFromAway = false;
    // The platform's time of the last key event (0: none known).
    quint64 m_lastKeyTime = 0;
};
