#pragma once

// Where the library lives: `sessions.sqlite` in the data folder, or a
// PostgreSQL server named by a URL ("postgresql://user:password@host:5432/db",
// or with the server's Unix socket folder as "postgresql://user@/db?host=/dir").

#include <QSqlDatabase>
#include <QString>

struct LibraryLocation
{
    bool server = false;
    QString sqlitePath; // the file, when not on a server
    QString host;       // a host name, or the folder of the server's Unix socket
    int port = 5432;
    QString user;
    QString password;
    QString database;

    // A text for messages: the file, or user@host/database.
    QString describe() const;
};

namespace library {

constexpr const char *FileName = "sessions.sqlite";
constexpr const char *DamagedSuffix = ".damaged";

// Whether a file of the data folder is the library's own (its database, its
// journal files, a damaged copy kept aside): none of the user's files.
bool isLibraryFile(const QString &fileName);

// The location for `url` (empty: the data folder's file). A URL that is not
// a PostgreSQL one gives the data folder's file and says why in `error`.
LibraryLocation locate(const QString &url, const QString &dataFolder, QString *error = nullptr);

// A connection named `name` to the library at `location`, set up but not
// yet opened: the server's address and a bounded wait for it, or the file
// and a bounded wait for its lock.
QSqlDatabase addConnection(const LibraryLocation &location, const QString &name);

} // namespace library
