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
    // Closes the shown pop-ups that belong to `window`.
    static void closePopupsOf(const QWidget *window);
};
