#pragma once

#include <QObject>

class QWidget;

// Nothing of a closed dialog stays over the program or takes a key. Where
// the system has no file dialog of its own, the platform's file dialog is a
// widget window of the program, and its name field's completion list is a
// pop-up window of its own, which grabs the keyboard while it shows. Return
// typed while the list shows confirms the dialog, which closes, but the list
// stays: drawn over the program, it keeps the keyboard, and the next Return
// it takes confirms the closed dialog once more.
//
// So when a window of the program's widgets closes, the pop-ups it opened
// close with it; and a key that reaches a pop-up whose window has closed
// goes nowhere (the pop-up closes). A pop-up belongs to the window of its
// parent or, a completion list having none, of the field it completes.
//
// A dialog the program opened and closed is not the user leaving the
// program either. When the window that had the keyboard closes, a desktop
// without a window manager gives it to no window, and one with a window
// manager need not give it to ours: with no window of the program active,
// the program counts as left (its pages close, the dash is told so). So a
// window of the program's widgets that closes with the keyboard, its own or
// its pop-up's, hands it back to the window that opened it: its parent's, or
// the window it was shown over (the platform's file dialog is shown over the
// program's window of Qt Quick, with no parent widget).
//
// One guard watches the application's events; the file dialogs' answers
// (DialogAnswers) install it when the first of them is made.
class ClosedDialogGuard : public QObject {
    Q_OBJECT
public:
    // The guard of the running application, installed on first use.
    static ClosedDialogGuard *install();

    // The window a pop-up belongs to (null for none); `widget` itself when
    // it is a window and no pop-up.
    static QWidget *ownerWindow(QWidget *widget);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit ClosedDialogGuard(QObject *parent);
    // Whether the keyboard's keys go to `window` or to a pop-up of it.
    static bool holdsKeyboard(const QWidget *window);
    // Closes the shown pop-ups that belong to `window`.
    static void closePopupsOf(const QWidget *window);
};
