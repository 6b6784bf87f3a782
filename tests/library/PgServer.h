/*
 * Gives tests a throwaway PostgreSQL cluster and URLs of new databases on it. The constructor
 * finds the programs, prepares the folder, creates the cluster and starts it; a step that fails
 * leaves its reason and a server that is not running, so callers check isRunning() before
 * freshDatabaseUrl(). stop() and start() may then alternate on the same data. initdb and pg_ctl go
 * through run(), which switches user if needed and reduces the outcome to success or failure.
 */
#pragma once

// A PostgreSQL server of the test's own: initdb and pg_ctl from the system's
// PostgreSQL, in a temporary folder, with trust authentication and no TCP
// port: it listens on a Unix socket in that folder only. As root (the
// server refuses to run as root) the folder belongs to the postgres user and
// the programs run as that user. Stopped when the object goes, with bounded
// waits.

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>

#include <unistd.h>

namespace pgtest {

constexpr int StartWaitSeconds = 60;
// Longer than the 60 seconds given to pg_ctl, so pg_ctl gives up first and its message still
// reaches whyNot().
constexpr int StepWaitMs = 90000;

inline QString binFolder()
{
    QDir root(QStringLiteral("/usr/lib/postgresql"));
    // Reversed name order tries 16 before 15. A version folder lacking either program is passed
    // over, and an empty result means none was found.
    QStringList versions = root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::Reversed);
    for (const QString &version : std::as_const(versions)) {
        const QString bin = root.filePath(version + QStringLiteral("/bin"));
        if (QFileInfo::exists(bin + QStringLiteral("/initdb")) && QFileInfo::exists(bin + QStringLiteral("/pg_ctl")))
            return bin;
    }
    return {};
}

class Server
{
public:
    Server()
    {
        m_bin = binFolder();
        if (m_bin.isEmpty()) {
            m_why = QStringLiteral("PostgreSQL's initdb and pg_ctl are not installed (/usr/lib/postgresql/*/bin)");
            return;
        }
        if (!m_dir.isValid()) {
            m_why = QStringLiteral("no temporary folder");
            return;
        }
        // Short: a Unix socket's path has a limit of about a hundred bytes.
        m_folder = m_dir.path();
        if (geteuid() == 0) {
            m_asUser = true;
            // The colon with no group after it makes chown set the user's login group as well.
            if (QProcess::execute(QStringLiteral("chown"), {QStringLiteral("postgres:"), m_folder}) != 0) {
                m_why = QStringLiteral("the folder cannot be given to the postgres user");
                return;
            }
        }
        const QString data = m_folder + QStringLiteral("/data");
        QString output;
        // Trust authentication is what lets freshDatabaseUrl() connect, and hand out URLs, without
        // a password.
        if (!run(QStringLiteral("initdb"), {QStringLiteral("-D"), data, QStringLiteral("-A"), QStringLiteral("trust"),
                                           QStringLiteral("-U"), QStringLiteral("postgres"), QStringLiteral("--no-sync"),
                                           QStringLiteral("-E"), QStringLiteral("UTF8")},
                 &output)) {
            m_why = QStringLiteral("initdb failed: ") + output;
            return;
        }
        // The result needs no check here, as start() records a failure itself.
        start();
    }

    // Starts it (again, after stop()).
    bool start()
    {
        if (m_running)
            return true;
        const QString data = m_folder + QStringLiteral("/data");
        QString output;
        // Passed to pg_ctl as one argument and split up later, so the folder's path must contain
        // no spaces. Turning off fsync and full page writes gives up crash safety for speed, which
        // suits data that is thrown away.
        const QString options = QStringLiteral("-c listen_addresses='' -c unix_socket_directories=%1 -c fsync=off"
                                               " -c full_page_writes=off")
                                    .arg(m_folder);
        if (!run(QStringLiteral("pg_ctl"), {QStringLiteral("-D"), data, QStringLiteral("-o"), options, QStringLiteral("-l"),
                                           m_folder + QStringLiteral("/server.log"), QStringLiteral("-w"),
                                           QStringLiteral("-t"), QString::number(StartWaitSeconds), QStringLiteral("start")},
                 &output)) {
            m_why = QStringLiteral("pg_ctl start failed: ") + output;
            return false;
        }
        m_running = true;
        return true;
    }

    // Members are destroyed after this body, so the server is down before m_dir removes its
    // folder.
    ~Server() { stop(); }

    void stop()
    {
        if (!m_running)
            return;
        m_running = false;
        // Fast mode disconnects clients instead of waiting for them to leave, so a connection left
        // open by a test does not hold up the stop.
        run(QStringLiteral("pg_ctl"), {QStringLiteral("-D"), m_folder + QStringLiteral("/data"), QStringLiteral("-m"),
                                       QStringLiteral("fast"), QStringLiteral("-w"), QStringLiteral("-t"),
                                       QStringLiteral("30"), QStringLiteral("stop")},
            nullptr);
    }

    bool isRunning() const { return m_running; }
    // The last failure recorded. A later successful start() does not clear it, so isRunning()
    // tells the state.
    QString whyNot() const { return m_why; }
    QString socketFolder() const { return m_folder; }

    // A URL of a fresh database on this server.
    QString freshDatabaseUrl(const QString &name)
    {
        {
            // The inner block ends the lives of db and the query before removeDatabase(), which
            // requires that no object still uses the connection.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("pgtest-admin"));
            // A host name that begins with a slash is taken by PostgreSQL's client library as the
            // folder of the Unix socket.
            db.setHostName(m_folder);
            db.setUserName(QStringLiteral("postgres"));
            db.setDatabaseName(QStringLiteral("postgres"));
            if (db.open()) {
                QSqlQuery q(db);
                // The name goes into the SQL unquoted, where PostgreSQL folds it to lower case,
                // while the URL keeps it as given; pass a plain lower-case identifier.
                q.exec(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(name));
                q.exec(QStringLiteral("CREATE DATABASE %1").arg(name));
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("pgtest-admin"));
        return QStringLiteral("postgresql://postgres@/%1?host=%2").arg(name, m_folder);
    }

private:
    bool run(const QString &program, QStringList arguments, QString *output)
    {
        QProcess process;
        // Error messages arrive together with normal output, so whyNot() can show them.
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.setWorkingDirectory(m_folder);
        const QString path = m_bin + QLatin1Char('/') + program;
        if (m_asUser) {
            // Prepending in reverse order yields "runuser -u postgres -- <path> <arguments>". The
            // double dash keeps runuser from reading options such as -D as its own.
            arguments.prepend(path);
            arguments.prepend(QStringLiteral("--"));
            arguments.prepend(QStringLiteral("postgres"));
            arguments.prepend(QStringLiteral("-u"));
            process.start(QStringLiteral("runuser"), arguments);
        } else {
            process.start(path, arguments);
        }
        const bool finished = process.waitForFinished(StepWaitMs);
        if (!finished) {
            process.kill();
            process.waitForFinished(5000);
        }
        if (output)
            *output = QString::fromLocal8Bit(process.readAll());
        // A program that timed out, crashed or returned a code other than 0 counts as failed.
        return finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    }

    QString m_bin;
    // Created before the constructor's body runs, which is why that body can check isValid() first
    // and then use the path.
    QTemporaryDir m_dir{QStringLiteral("/tmp/okpg-XXXXXX")};
    QString m_folder;
    bool m_asUser = false;
    bool m_running = false;
    QString m_why;
};

} // namespace pgtest
