// The library of sessions: made with the data folder, filled in the
// background at start, and told of every log that arrives or is deleted.

#include "oKiro.h"

#include "LibraryLocation.h"
#include "LogExportSnapshot.h"
#include "SessionsModel.h"

#include <QTimer>

namespace {
// A team's library on a server: the environment first, else the settings.
const char *const LibraryUrlVariable = "OKIRO_LIBRARY_URL";
const QString LibraryUrlKey = QStringLiteral("libraryUrl");
const QString StartPointNameKey = QStringLiteral("startPointName");
const QString NoStartPointName = QStringLiteral("без имени");
} // namespace

void oKiro::initSessions()
{
    QString url = qEnvironmentVariable(LibraryUrlVariable);
    if (url.isEmpty())
        url = m_store.value(LibraryUrlKey).toString();
    QString problem;
    const LibraryLocation location = library::locate(url, m_dataFolder, &problem);
    auto dashLine = [this] {
        const QString name = m_store.value(StartPointNameKey).toString();
        return KnownLine{logSnapshot::dashStartPoint(dashImage()), name == NoStartPointName ? QString() : name};
    };
    m_sessions = new SessionsModel(m_dataFolder, location, dashLine, this);
    // A library damaged, or a server away, is told once, also to a user
    // who never opens the sessions page.
    connect(m_sessions, &SessionsModel::libraryMessage, this, &oKiro::showInfoMessage);
    const QString opening = problem.isEmpty() ? m_sessions->message() : problem;
    if (!opening.isEmpty())
        QTimer::singleShot(0, this, [this, opening] { Q_EMIT showInfoMessage(opening); });
    // Once the window is up: the logs the library does not hold yet.
    QTimer::singleShot(0, m_sessions, &SessionsModel::startFill);
}

QObject *oKiro::sessions() const
{
    return m_sessions;
}
