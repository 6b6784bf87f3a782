#include "LibraryLocation.h"

#include <QDir>
#include <QUrl>
#include <QUrlQuery>

QString LibraryLocation::describe() const
{
    if (!server)
        return sqlitePath;
    return QStringLiteral("%1@%2/%3").arg(user, host, database);
}

namespace library {

bool isLibraryFile(const QString &fileName)
{
    return fileName.startsWith(QLatin1String(FileName));
}

LibraryLocation locate(const QString &url, const QString &dataFolder, QString *error)
{
    LibraryLocation local;
    local.sqlitePath = QDir(dataFolder).filePath(QLatin1String(FileName));
    const QString text = url.trimmed();
    if (text.isEmpty())
        return local;
    const QUrl parsed(text, QUrl::StrictMode);
    const QString scheme = parsed.scheme().toLower();
    if (!parsed.isValid() || (scheme != QLatin1String("postgresql") && scheme != QLatin1String("postgres"))) {
        if (error)
            *error = QStringLiteral("Адрес библиотеки заездов не понят: %1").arg(text);
        return local;
    }
    LibraryLocation server;
    server.server = true;
    server.sqlitePath = local.sqlitePath;
    server.user = parsed.userName();
    server.password = parsed.password();
    server.database = parsed.path().mid(1);
    server.host = parsed.host();
    server.port = parsed.port(5432);
    const QUrlQuery query(parsed);
    // A socket folder given as the query's host wins, as libpq reads it.
    if (query.hasQueryItem(QStringLiteral("host")))
        server.host = query.queryItemValue(QStringLiteral("host"), QUrl::FullyDecoded);
    if (server.database.isEmpty())
        server.database = server.user;
    return server;
}

QSqlDatabase addConnection(const LibraryLocation &location, const QString &name)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(location.server ? QStringLiteral("QPSQL") : QStringLiteral("QSQLITE"), name);
    if (location.server) {
        db.setHostName(location.host);
        db.setPort(location.port);
        db.setUserName(location.user);
        db.setPassword(location.password);
        db.setDatabaseName(location.database);
        db.setConnectOptions(QStringLiteral("connect_timeout=5"));
    } else {
        db.setDatabaseName(location.sqlitePath);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
    }
    return db;
}

} // namespace library
