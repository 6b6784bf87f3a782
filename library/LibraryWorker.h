#pragma once

// The library's writer off the window's thread: it works a log's summary out
// (the lap search over all its records) and adds it, with a connection of its
// own, so that the window stays usable. A fill adds every log of the data
// folder the library does not hold yet, with its progress; a single log
// (downloaded from the dash, imported from disk) is added as soon as asked.
// Jobs run one after the other in the order they were asked for.

#include "LibraryLocation.h"
#include "LogSummary.h"

#include <QObject>

#include <memory>

namespace library {
class SessionStore;
}

class LibraryWorker : public QObject
{
    Q_OBJECT
public:
    LibraryWorker(LibraryLocation location, QString connectionName);
    ~LibraryWorker() override;

public Q_SLOTS:
    void fill(const QString &folder, const KnownLine &dashLine);
    void addFile(const QString &path, quint32 serial, const KnownLine &dashLine);

Q_SIGNALS:
    void fillStarted(int total);
    void progress(int done, int total);
    void fillFinished();
    // A log went in (or was there already): what the pages show changed.
    void added();
    void failed(const QString &text);

private:
    bool ensureOpen();
    bool addOne(const QString &path, quint32 serial, const KnownLine &dashLine);

    LibraryLocation m_location;
    QString m_connectionName;
    std::unique_ptr<library::SessionStore> m_store;
};

Q_DECLARE_METATYPE(KnownLine)
