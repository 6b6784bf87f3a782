#include "MyMacApplication.h"

#include "RunGuard.h"

#include <QFileOpenEvent>

MyMacApplication::MyMacApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
}

MyMacApplication::~MyMacApplication() = default;

bool MyMacApplication::event(QEvent *event)
{
    if (event->type() == QEvent::FileOpen) {
        const QString path = static_cast<QFileOpenEvent *>(event)->file();
        // An event that carries only a URL has no file: it must not wipe out
        // a path that is still waiting for the kernel's poll.
        if (RunGuard *guard = RunGuard::global(); guard && !path.isEmpty())
            guard->setIncomingFilePath(path);
    }
    return QApplication::event(event);
}
