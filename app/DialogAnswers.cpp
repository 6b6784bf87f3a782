/*
 * Reduces a dialog's signals to one answer per opening. The signals are hooked up by name, so the
 * dialog's class need not be known here; becoming visible sets the armed flag, and accepted or
 * rejected goes through take(), which lets the first one out and drops the rest.
 */
#include "DialogAnswers.h"

#include "ClosedDialogGuard.h"

#include <QMetaMethod>

namespace {

// Connects `signature` of `sender`, when it has that signal, to `slot` of
// `receiver`.
void connectByName(QObject *sender, const char *signature, QObject *receiver, const char *slot)
{
    const QMetaObject *senderMeta = sender->metaObject();
    const int signal = senderMeta->indexOfSignal(signature);
    const int method = receiver->metaObject()->indexOfSlot(slot);
    if (signal < 0 || method < 0) {
        qWarning("DialogAnswers: the dialog has no signal %s", signature);
        return;
    }
    QObject::connect(sender, senderMeta->method(signal), receiver, receiver->metaObject()->method(method));
}

} // namespace

DialogAnswers::DialogAnswers(QObject *parent) : QObject(parent)
{
    ClosedDialogGuard::install();
}

void DialogAnswers::setDialog(QObject *dialog)
{
    if (dialog == m_dialog)
        return;
    // A former dialog may live on: still connected, its late answer would use up the new one's
    // opening.
    if (m_dialog)
        disconnect(m_dialog, nullptr, this, nullptr);
    m_dialog = dialog;
    setArmed(false);
    if (dialog) {
        connectByName(dialog, "visibleChanged()", this, "onVisibleChanged()");
        connectByName(dialog, "accepted()", this, "onAccepted()");
        connectByName(dialog, "rejected()", this, "onRejected()");
        // Made while it shows: this opening is still to be answered.
        onVisibleChanged();
    }
    emit dialogChanged();
}

void DialogAnswers::onVisibleChanged()
{
    // Hiding does not disarm, so an answer sent once the dialog has hidden still counts.
    if (m_dialog && m_dialog->property("visible").toBool())
        setArmed(true);
}

void DialogAnswers::onAccepted()
{
    if (take())
        emit chosen();
}

void DialogAnswers::onRejected()
{
    if (take())
        emit cancelled();
}

bool DialogAnswers::take()
{
    if (!m_armed)
        return false;
    // Disarmed before the caller emits, so a listener that opens the dialog again at once leaves
    // it armed.
    setArmed(false);
    return true;
}

void DialogAnswers::setArmed(bool armed)
{
    if (armed == m_armed)
        return;
    m_armed = armed;
    emit armedChanged();
}
