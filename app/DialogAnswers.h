#pragma once

#include <QObject>
#include <QPointer>

// A dialog that is kept and opened again acts on one answer per opening: its
// opening arms it, and its first answer, accepted or rejected, disarms it.
// Whatever the dialog sends after that (a key that reaches its window once it
// has closed, a Return typed twice, a button pressed again as it fades) acts
// on nothing until it is opened again. Its openers listen to `chosen` and
// `cancelled` here, never to the dialog's own `accepted` and `rejected`.
//
// `dialog` is any object with a `visible` property and the signals
// `accepted()` and `rejected()` (the platform's file dialog, its stand-in in
// the tests). An opening is `visible` turning true.
//
// Once a dialog closes, nothing of it stays over the program or takes a key
// either, and the window it was shown over takes the keyboard back: the
// first of these installs the program's ClosedDialogGuard.
class DialogAnswers : public QObject {
    Q_OBJECT
    Q_PROPERTY(QObject *dialog READ dialog WRITE setDialog NOTIFY dialogChanged)
    Q_PROPERTY(bool armed READ armed NOTIFY armedChanged)

public:
    explicit DialogAnswers(QObject *parent = nullptr);

    QObject *dialog() const { return m_dialog; }
    void setDialog(QObject *dialog);
    bool armed() const { return m_armed; }

signals:
    void dialogChanged();
    void armedChanged();
    // The first answer of an opening: accepted, or rejected.
    void chosen();
    void cancelled();

private slots:
    void onVisibleChanged();
    void onAccepted();
    void onRejected();

private:
    // Whether an answer acts now (and disarms the dialog if so).
    bool take();
    void setArmed(bool armed);

    QPointer<QObject> m_dialog;
    bool m_armed = false;
};
