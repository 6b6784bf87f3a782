#include "LibraryWorker.h"

#include "SessionStore.h"

#include <QDir>
#include <QFileInfo>
#include <QThread>

namespace {

QString notAddedText(const QString &error)
{
    return QStringLiteral("Лог не добавлен в библиотеку заездов: %1").arg(error);
}

} // namespace

LibraryWorker::LibraryWorker(LibraryLocation location, QString connectionName)
    : m_location(std::move(location)), m_connectionName(std::move(connectionName))
{
    qRegisterMetaType<KnownLine>();
}

LibraryWorker::~LibraryWorker() = default;

bool LibraryWorker::ensureOpen()
{
    if (m_store && m_store->isOpen())
        return true;
    m_store.reset();
    auto store = std::make_unique<library::SessionStore>(m_location, m_connectionName);
    QString message;
    // The window's own connection has set a damaged file aside already; a
    // second look finds the new one sound.
    if (store->open(&message) == library::SessionStore::Opened::Failed) {
        Q_EMIT failed(message);
        return false;
    }
    m_store = std::move(store);
    return true;
}

bool LibraryWorker::addOne(const QString &path, quint32 serial, const KnownLine &dashLine)
{
    QByteArray bytes;
    LogSummary summary = library::summarizeFile(path, dashLine, &bytes);
    summary.serial = serial;
    return m_store->addLog(summary, bytes) != library::SessionStore::Added::Failed;
}

void LibraryWorker::fill(const QString &folder, const KnownLine &dashLine)
{
    if (!ensureOpen()) {
        Q_EMIT fillFinished();
        return;
    }
    const QSet<QString> known = m_store->knownFiles();
    QDir dir(folder);
    const QFileInfoList files = dir.entryInfoList({QStringLiteral("*.olog")},
                                                  QDir::Files | QDir::NoSymLinks | QDir::Hidden, QDir::Time);
    QStringList todo;
    QSet<QString> here;
    for (const QFileInfo &file : files) {
        here.insert(file.fileName());
        if (!known.contains(file.fileName() + QLatin1Char('\n') + QString::number(file.size())))
            todo.append(file.absoluteFilePath());
    }
    // The data folder's own library holds its logs, no more: one deleted
    // while the program was not running leaves it too. (A server's holds
    // the team's, most of which this computer never had.)
    // A file of the same name with other content replaces what it held.
    if (!m_location.server) {
        QSet<QString> changed;
        for (const QString &path : std::as_const(todo))
            changed.insert(QFileInfo(path).fileName());
        for (const QString &entry : known) {
            const QString name = entry.section(QLatin1Char('\n'), 0, 0);
            if (!here.contains(name) || changed.contains(name))
                m_store->forgetLog(name);
        }
    }
    Q_EMIT fillStarted(int(todo.size()));
    int done = 0;
    for (const QString &path : std::as_const(todo)) {
        if (QThread::currentThread()->isInterruptionRequested())
            break;
        if (!addOne(path, 0, dashLine))
            Q_EMIT failed(notAddedText(m_store->lastError()));
        ++done;
        Q_EMIT progress(done, int(todo.size()));
        Q_EMIT added();
    }
    Q_EMIT fillFinished();
}

void LibraryWorker::addFile(const QString &path, quint32 serial, const KnownLine &dashLine)
{
    if (!ensureOpen())
        return;
    if (!addOne(path, serial, dashLine))
        Q_EMIT failed(notAddedText(m_store->lastError()));
    Q_EMIT added();
}
