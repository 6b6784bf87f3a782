// The library of sessions against SQLite and against a PostgreSQL server of
// the test's own, one table of cases for both; two writers at once on the
// server; the page's model over a data folder, a session fetched from the
// server by another computer, and a server that was away.

#include "LibraryFixtures.h"
#include "LibraryLocation.h"
#include "LogSummary.h"
#include "PgServer.h"
#include "SessionStore.h"
#include "SessionsModel.h"
#include "TestEnvironment.h"

#include <QSemaphore>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <cmath>
#include <functional>

using library::SessionStore;

namespace {

enum Engine { Sqlite, Postgres };
// A limit, not a pause: the QTRY checks poll and go on as soon as their condition holds.
constexpr int FillWaitMs = 60000;
// Qt keeps connections by name for the whole process, so the stores open side by side need
// different ones; the raw connections and the writer threads use names of their own.
const QString Conn = QStringLiteral("case");

// One library to try a case on, with a raw connection of the test's own for
// what the library does not tell.
struct Fixture
{
    // Has to be set by fresh() before open() or raw() is called, as both connect to what it names.
    LibraryLocation location;
    // Declared before the store on purpose: members are destroyed in reverse order, so the store
    // goes before the folder with its database file is removed.
    QTemporaryDir folder;
    std::unique_ptr<SessionStore> store;
    int rawCount = 0;

    QString path(const QString &name) const { return folder.filePath(name); }

    // Reset the store before calling this a second time: the new one is built before the old one
    // is let go, and both are given the same connection name. A failed check here returns from
    // open() alone, so a caller has to ask whether the test failed.
    void open()
    {
        store = std::make_unique<SessionStore>(location, Conn);
        QString message;
        QCOMPARE(store->open(&message), SessionStore::Opened::Fine);
    }

    // The file time and the present are fixed, so logs without a date of their own all stand on 1
    // July 2026. With no known line given, a track can come only from the log's own line.
    LogSummary summary(const QByteArray &bytes, const QString &name) const
    {
        return library::summarizeLog(bytes, name, QDateTime(QDate(2026, 7, 1), QTime(9, 0), QTimeZone::utc()), {},
                                     QDateTime(QDate(2026, 12, 1), QTime(12, 0), QTimeZone::utc()));
    }

    SessionStore::Added add(const QByteArray &bytes, const QString &name)
    {
        return add(summary(bytes, name), bytes);
    }
    // A case that looks only at times and names may leave the bytes out, as thePersonalBest does.
    SessionStore::Added add(const LogSummary &s, const QByteArray &bytes = {})
    {
        const SessionStore::Added added = store->addLog(s, bytes);
        // The refusal is told as a warning, so a failed case shows the database's own words.
        // aTransactionCutInTheMiddle matches this text, so the two change together.
        if (added == SessionStore::Added::Failed)
            qWarning() << "the library refused" << s.fileName << store->lastError();
        return added;
    }

    // Runs `sql` on a connection of its own: the first column of the first row.
    QVariant raw(const QString &sql)
    {
        // A new name for each call, so that a connection is not replaced by the next one.
        const QString name = QStringLiteral("raw-%1").arg(++rawCount);
        QVariant value;
        {
            // The database and the query live in this inner block because Qt wants no object left
            // on a connection when removeDatabase is called; `value` stands outside to outlive
            // them.
            QSqlDatabase db = library::addConnection(location, name);
            if (db.open()) {
                QSqlQuery q(db);
                // Statements are parted by two semicolons because a trigger or function body has
                // single ones inside: "RAISE EXCEPTION 'cut'; END" must reach the server in one
                // piece. They are run one by one, and a failed one does not stop the rest.
                for (const QString &statement : sql.split(QStringLiteral(";;"))) {
                    if (!q.exec(statement))
                        qWarning() << "raw SQL failed:" << statement << q.lastError().text();
                }
                // The result is that of the last statement. After a CREATE or DROP, or when the
                // connection does not open, the value stays invalid.
                if (q.isSelect() && q.next())
                    value = q.value(0);
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
        return value;
    }
    int count(const QString &table) { return raw(QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt(); }
};

// A log driven on the given day of June 2026; a greater `pace` gives shorter laps. The library
// knows a log by the hash of its content, so logs meant as separate sessions must differ in some
// argument, while equal calls stand for the same log.
QByteArray circuit(double north = 0, int day = 15, double pace = 1, float turn = 0, uint32_t seed = 12345)
{
    libtest::Circuit c;
    c.north = north;
    c.day = day;
    c.pace = pace;
    c.turnDegrees = turn;
    c.seed = seed;
    return libtest::circuitLog(c);
}

// ---- the cases, each run on both engines ----

void aLogAdded(Fixture &f)
{
    const QByteArray bytes = circuit();
    const LogSummary s = f.summary(bytes, QStringLiteral("run.olog"));
    QVERIFY(s.problem.isEmpty());
    QVERIFY(s.laps.size() >= 4);
    QCOMPARE(f.add(s, bytes), SessionStore::Added::Added);

    const QList<library::TrackRow> tracks = f.store->tracks();
    QCOMPARE(tracks.size(), 1);
    // A track found for the first time gets a numbered name, which the user may change later.
    QCOMPARE(tracks.at(0).name, QStringLiteral("Трасса 1"));
    QCOMPARE(tracks.at(0).sessionCount, 1);
    QCOMPARE(tracks.at(0).bestLapMs, s.bestLap()->ms);
    // The ideal lap is held to a range, not to a figure: it may equal the best lap but not be
    // longer.
    QVERIFY(tracks.at(0).idealLapMs > 0 && tracks.at(0).idealLapMs <= tracks.at(0).bestLapMs);

    const QList<library::SessionRow> sessions = f.store->sessions(tracks.at(0).id);
    QCOMPARE(sessions.size(), 1);
    QCOMPARE(sessions.at(0).fileName, QStringLiteral("run.olog"));
    QCOMPARE(sessions.at(0).lapCount, int(s.laps.size()));
    QCOMPARE(sessions.at(0).bestLapNumber, s.bestLap()->number);
    // The log carries its own date, 15 June, so the file's, 1 July, must not be used.
    QVERIFY(!sessions.at(0).dateFromFile);
    QCOMPARE(QDateTime::fromMSecsSinceEpoch(sessions.at(0).startMs, QTimeZone::utc()).date(), QDate(2026, 6, 15));

    // Every valid lap's three sectors are the lap, cut where it passes the
    // track's points.
    const QList<library::LapRow> laps = f.store->laps(sessions.at(0).hash);
    QCOMPARE(laps.size(), s.laps.size());
    for (const library::LapRow &lap : laps) {
        QCOMPARE(lap.sectors.size(), size_t(3));
        qint64 sum = 0;
        for (qint64 t : lap.sectors) {
            // The points cut a lap roughly in thirds. The bounds are wide, a sixth and two thirds,
            // because the pace varies along the lap: for a lap of 60 s they are 10 and 40 s.
            QVERIFY2(t > lap.ms / 6 && t < lap.ms * 2 / 3, qPrintable(QString::number(t)));
            sum += t;
        }
        // The sectors are whole milliseconds, so rounding may leave their sum a little off the
        // lap's time.
        QVERIFY(std::llabs(sum - lap.ms) <= 2);
    }
    // A known file is its name, a line break and its size in one string. The size is part of it,
    // so a file of the same name with another length does not pass for known.
    QVERIFY(f.store->knownFiles().contains(QStringLiteral("run.olog\n") + QString::number(bytes.size())));
    // Only a server keeps the log itself, for computers that do not have the file; the local
    // library lies beside its logs.
    QCOMPARE(f.count(QStringLiteral("log_bytes")), f.location.server ? 1 : 0);
}

void addedTwiceUnderTwoNames(Fixture &f)
{
    const QByteArray bytes = circuit();
    QCOMPARE(f.add(bytes, QStringLiteral("a.olog")), SessionStore::Added::Added);
    // The second name adds no session but is still recorded, which is why two files are known
    // below while the session count stays at one.
    QCOMPARE(f.add(bytes, QStringLiteral("b.olog")), SessionStore::Added::AlreadyThere);
    QCOMPARE(f.count(QStringLiteral("sessions")), 1);
    QCOMPARE(f.store->tracks().at(0).sessionCount, 1);
    QCOMPARE(f.store->knownFiles().size(), 2);
    // The content stays while a file still names it.
    QVERIFY(f.store->forgetLog(QStringLiteral("a.olog")));
    QCOMPARE(f.count(QStringLiteral("sessions")), 1);
    QVERIFY(f.store->forgetLog(QStringLiteral("b.olog")));
    QCOMPARE(f.count(QStringLiteral("sessions")), 0);
    // The laps go with their session; rows left behind would belong to a hash that no session has.
    QCOMPARE(f.count(QStringLiteral("laps")), 0);
}

void deleted(Fixture &f)
{
    const QByteArray kept = circuit(0, 10);
    const QByteArray gone = circuit(0, 11, 1.05, 0, 777);
    QCOMPARE(f.add(kept, QStringLiteral("kept.olog")), SessionStore::Added::Added);
    QCOMPARE(f.add(gone, QStringLiteral("gone.olog")), SessionStore::Added::Added);
    // Counted while both logs are in, to show afterwards that exactly the other log's laps were
    // removed.
    const int keptLaps = f.store->laps(QString::fromLatin1(library::contentHash(kept))).size();
    // The hash is given along with the name here, while addedTwiceUnderTwoNames gives the name
    // alone; both ways have to work.
    QVERIFY(f.store->forgetLog(QStringLiteral("gone.olog"), QString::fromLatin1(library::contentHash(gone))));
    const QList<library::TrackRow> tracks = f.store->tracks();
    QCOMPARE(tracks.size(), 1);
    QCOMPARE(tracks.at(0).sessionCount, 1);
    QCOMPARE(f.store->sessions(tracks.at(0).id).at(0).fileName, QStringLiteral("kept.olog"));
    QCOMPARE(f.count(QStringLiteral("laps")), keptLaps);
    QCOMPARE(f.count(QStringLiteral("log_names")), 1);
    QCOMPARE(f.count(QStringLiteral("log_bytes")), f.location.server ? 1 : 0);
}

// Six logs fall into four groups: one track with two sessions, two tracks with one each, and a
// last group with an empty id for the logs that have no track. The days rise from 1 to 4 June so
// that the order of tracks and sessions is known beforehand.
void tracksFoundByTheStartLine(Fixture &f)
{
    // Same line, 40 m on: the same track. 2 km away, or 45° turned: others.
    QCOMPARE(f.add(circuit(0, 1), QStringLiteral("home.olog")), SessionStore::Added::Added);
    QCOMPARE(f.add(circuit(40, 2, 1, 0, 99), QStringLiteral("near.olog")), SessionStore::Added::Added);
    QCOMPARE(f.add(circuit(2000, 3), QStringLiteral("far.olog")), SessionStore::Added::Added);
    QCOMPARE(f.add(circuit(0, 4, 1, 45), QStringLiteral("turned.olog")), SessionStore::Added::Added);
    QCOMPARE(f.add(libtest::noGpsLog(), QStringLiteral("engine.olog")), SessionStore::Added::Added);
    QCOMPARE(f.add(libtest::garbage(), QStringLiteral("broken.olog")), SessionStore::Added::Added);

    const QList<library::TrackRow> tracks = f.store->tracks();
    QCOMPARE(tracks.size(), 4);
    // Most recently driven first; no track last.
    QStringList files;
    for (const library::TrackRow &track : tracks) {
        QStringList names;
        for (const library::SessionRow &s : f.store->sessions(track.id))
            names.append(s.fileName);
        // Those with no track stand by their files' dates, the same here.
        if (track.id.isEmpty())
            names.sort();
        files.append(names.join(QLatin1Char('+')));
    }
    // Inside a track the newest session comes first: 2 June before 1 June. The group without a
    // track stays last although its file date, 1 July, is later than the runs on the tracks.
    QCOMPARE(files, (QStringList{QStringLiteral("turned.olog"), QStringLiteral("far.olog"),
                                 QStringLiteral("near.olog+home.olog"), QStringLiteral("broken.olog+engine.olog")}));
    QStringList names;
    for (const library::TrackRow &track : tracks)
        names.append(track.name);
    // The numbers follow the order in which tracks were made, the list the order in which they
    // were driven, so here they run backwards. The store gives the last group no name; the model
    // supplies one.
    QCOMPARE(names, (QStringList{QStringLiteral("Трасса 3"), QStringLiteral("Трасса 2"), QStringLiteral("Трасса 1"),
                                 QString()}));
    QVERIFY(tracks.last().id.isEmpty());
    // A log without GPS is a sound log that has no track; garbage is kept too, but with a text
    // saying what is wrong with it.
    for (const library::SessionRow &s : f.store->sessions(QString())) {
        if (s.fileName == QLatin1String("broken.olog"))
            QVERIFY(!s.problem.isEmpty());
        else
            QVERIFY(s.problem.isEmpty());
    }
    // A renamed track keeps its sessions; the name is stored as typed.
    QVERIFY(f.store->renameTrack(tracks.at(2).id, QStringLiteral("<b>Кольцо</b>")));
    QCOMPARE(f.store->tracks().at(2).name, QStringLiteral("<b>Кольцо</b>"));
    QCOMPARE(f.store->tracks().at(2).sessionCount, 2);
}

// The fastest log is neither the first nor the last added, nor the latest driven, so a query that
// picked its row by order instead of by time would fail here.
void thePersonalBest(Fixture &f)
{
    const LogSummary slow = f.summary(circuit(0, 1, 0.9), QStringLiteral("slow.olog"));
    const LogSummary fast = f.summary(circuit(0, 2, 1.1, 0, 5), QStringLiteral("fast.olog"));
    const LogSummary later = f.summary(circuit(0, 3, 1.0, 0, 6), QStringLiteral("later.olog"));
    for (const LogSummary *s : {&slow, &fast, &later})
        QCOMPARE(f.add(*s), SessionStore::Added::Added);
    const QString track = f.store->tracks().at(0).id;
    const auto best = f.store->personalBest(track);
    QVERIFY(best);
    QCOMPARE(best->fileName, QStringLiteral("fast.olog"));
    QCOMPARE(best->bestLapMs, fast.bestLap()->ms);
    QCOMPARE(best->bestLapNumber, fast.bestLap()->number);
    // Checks the premise: the three paces must really have given best laps in this order, or the
    // answer above would prove nothing.
    QVERIFY(fast.bestLap()->ms < later.bestLap()->ms && later.bestLap()->ms < slow.bestLap()->ms);
    QCOMPARE(f.store->tracks().at(0).bestLapMs, fast.bestLap()->ms);
}

void aTransactionCutInTheMiddle(Fixture &f)
{
    // The database refuses the first lap, after the track and the session
    // went in: nothing of the import may stay.
    if (f.location.server) {
        // PostgreSQL triggers call a function, so it is made first, in the same raw() call; SQLite
        // takes the body inside the trigger. The word "cut" in both is what the expected warning
        // is recognised by.
        f.raw(QStringLiteral("CREATE FUNCTION cut() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'cut'; END $$"
                             " LANGUAGE plpgsql;;"
                             "CREATE TRIGGER cut BEFORE INSERT ON laps FOR EACH ROW EXECUTE FUNCTION cut()"));
    } else {
        f.raw(QStringLiteral("CREATE TRIGGER cut BEFORE INSERT ON laps BEGIN SELECT RAISE(ABORT, 'cut'); END"));
    }
    const QByteArray bytes = circuit();
    // This also demands the warning: QtTest fails the test if no such message comes, so the
    // refusal must be for the trigger's reason and not for another.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^the library refused .*cut")));
    QCOMPARE(f.add(bytes, QStringLiteral("run.olog")), SessionStore::Added::Failed);
    for (const char *table : {"tracks", "sessions", "laps", "log_names", "log_bytes"})
        QVERIFY2(f.count(QLatin1String(table)) == 0, table);
    QVERIFY(f.store->knownFiles().isEmpty());

    // PostgreSQL names triggers per table and needs the table here; SQLite does not take one.
    f.raw(QStringLiteral("DROP TRIGGER cut") + (f.location.server ? QStringLiteral(" ON laps") : QString()));
    // The same store is used again, so this shows too that the failed import left no transaction
    // open on its connection.
    QCOMPARE(f.add(bytes, QStringLiteral("run.olog")), SessionStore::Added::Added);
    QCOMPARE(f.store->tracks().size(), 1);
}

void anOlderSchemaUpgraded(Fixture &f)
{
    // The first version's library, as it was written, with a session.
    f.store.reset();
    // The case starts with a store that open() has already given the current tables, so they are
    // dropped before the old ones are written. The store was let go first, since it must meet the
    // old schema on opening. The statements have to be valid on both engines.
    f.raw(QStringLiteral(
        "DROP TABLE meta;;DROP TABLE tracks;;DROP TABLE sessions;;DROP TABLE laps;;DROP TABLE log_names;;"
        "DROP TABLE log_bytes;;"
        "CREATE TABLE meta (key TEXT PRIMARY KEY, value TEXT NOT NULL);;"
        "INSERT INTO meta (key, value) VALUES ('schema_version', '1');;"
        "CREATE TABLE tracks (id TEXT PRIMARY KEY, name TEXT NOT NULL, lat DOUBLE PRECISION NOT NULL,"
        " lon DOUBLE PRECISION NOT NULL, course DOUBLE PRECISION NOT NULL, created_ms BIGINT NOT NULL);;"
        "CREATE TABLE sessions (hash TEXT PRIMARY KEY, file_name TEXT NOT NULL, size BIGINT NOT NULL,"
        " serial BIGINT NOT NULL, start_ms BIGINT NOT NULL, date_from_file INTEGER NOT NULL,"
        " duration_ms BIGINT NOT NULL, rate INTEGER NOT NULL, channels TEXT NOT NULL, problem TEXT NOT NULL,"
        " track_id TEXT, lap_count INTEGER NOT NULL, best_lap_ms BIGINT, best_lap_number INTEGER NOT NULL,"
        " added_ms BIGINT NOT NULL);;"
        "CREATE TABLE laps (hash TEXT NOT NULL, number INTEGER NOT NULL, ms BIGINT NOT NULL,"
        " valid INTEGER NOT NULL, PRIMARY KEY (hash, number));;"
        "CREATE TABLE log_names (file_name TEXT NOT NULL, hash TEXT NOT NULL, PRIMARY KEY (file_name, hash));;"
        "INSERT INTO tracks VALUES ('t1', 'Домашняя', 55.69910, 37.60000, 90.0, 1);;"
        "INSERT INTO sessions VALUES ('h1', 'old.olog', 10, 0, 1700000000000, 0, 60000, 10, '202', '', 't1',"
        " 1, 61000, 1, 1);;"
        "INSERT INTO laps VALUES ('h1', 1, 61000, 1);;"
        "INSERT INTO log_names VALUES ('old.olog', 'h1')"));
    f.open();
    QCOMPARE(f.raw(QStringLiteral("SELECT value FROM meta WHERE key = 'schema_version'")).toInt(),
             library::SchemaVersion);
    QList<library::TrackRow> tracks = f.store->tracks();
    QCOMPARE(tracks.size(), 1);
    QCOMPARE(tracks.at(0).name, QStringLiteral("Домашняя"));
    QCOMPARE(tracks.at(0).bestLapMs, 61000);
    QCOMPARE(f.store->laps(QStringLiteral("h1")).size(), 1);
    // The old track had no sector points: the first session with a lap
    // there gives them, and its laps have sectors.
    const QByteArray bytes = circuit();
    // The fixture's circuit is driven over the line written for t1 above, so the log must join
    // that track; a second track here would mean that the upgrade lost the line.
    QCOMPARE(f.add(bytes, QStringLiteral("new.olog")), SessionStore::Added::Added);
    tracks = f.store->tracks();
    QCOMPARE(tracks.size(), 1);
    QCOMPARE(tracks.at(0).sessionCount, 2);
    QVERIFY(tracks.at(0).idealLapMs > 0);
    for (const library::LapRow &lap : f.store->laps(QString::fromLatin1(library::contentHash(bytes))))
        QCOMPARE(lap.sectors.size(), size_t(3));
    // The old lap keeps its time but gets no sectors: nothing in this case holds the log it was
    // read from, so there is no track to cut.
    QVERIFY(f.store->laps(QStringLiteral("h1")).at(0).sectors.empty());
}

void aDamagedFileKeptAsideAndRebuilt(Fixture &f)
{
    // Two kinds of damage: not a database at all, and a database whose pages
    // were overwritten in the middle.
    for (int kind = 0; kind < 2; ++kind) {
        // The store is let go before its file is touched. Both rounds use the same path, so what
        // the first one left has to be removed before the second.
        f.store.reset();
        QFile::remove(f.location.sqlitePath);
        QFile::remove(f.location.sqlitePath + QStringLiteral(".damaged"));
        QByteArray damaged;
        if (kind == 0) {
            damaged = libtest::garbage();
        } else {
            f.open();
            // Three logs make the file long enough to have pages past the first, which the damage
            // below needs.
            for (int i = 0; i < 3; ++i)
                QCOMPARE(f.add(circuit(0, 1 + i, 1, 0, uint32_t(i + 1)), QStringLiteral("r%1.olog").arg(i)),
                         SessionStore::Added::Added);
            // Closing the last connection makes SQLite write its log back into the main file, so
            // the bytes read next are the whole database.
            f.store.reset();
            QFile file(f.location.sqlitePath);
            QVERIFY(file.open(QIODevice::ReadOnly));
            damaged = file.readAll();
            file.close();
            // The damage goes in at 4096, 8192 and so on, 64 bytes at a time. The first page stays
            // whole, so the file still begins like a database and the fault lies deeper than its
            // header.
            QVERIFY(damaged.size() > 4 * 4096);
            // Every page's header but the first's.
            for (qsizetype at = 4096; at < damaged.size(); at += 4096)
                damaged.replace(at, 64, QByteArray(64, '\xA5'));
        }
        QVERIFY(libtest::writeFile(f.location.sqlitePath, damaged));
        // SQLite would take a leftover journal beside the file as part of it and might write over
        // the damage just made.
        for (const char *suffix : {"-wal", "-shm"})
            QFile::remove(f.location.sqlitePath + QLatin1String(suffix));

        // The data folder's logs, to rebuild from.
        QTemporaryDir data;
        // The model gets a copy of the location, moved to a folder of its own where the damaged
        // file and two sound logs lie together.
        LibraryLocation there = f.location;
        there.sqlitePath = data.filePath(QStringLiteral("sessions.sqlite"));
        QVERIFY(libtest::writeFile(there.sqlitePath, damaged));
        QVERIFY(libtest::writeFile(data.filePath(QStringLiteral("one.olog")), circuit(0, 1)));
        QVERIFY(libtest::writeFile(data.filePath(QStringLiteral("two.olog")), circuit(0, 2, 1, 0, 4)));
        // The constructor itself opens the library, so the message about the damage is there
        // before startFill is called.
        SessionsModel model(data.path(), there, {});
        QVERIFY2(model.message().contains(QStringLiteral("повреждена")), qPrintable(model.message()));
        QFile aside(there.sqlitePath + QStringLiteral(".damaged"));
        QVERIFY(aside.open(QIODevice::ReadOnly));
        // The file set aside must be the damaged one byte for byte, so that nothing that might
        // still be saved from it is lost.
        QCOMPARE(aside.readAll(), damaged);
        // Created after the constructor, so it counts further messages and not the first one.
        QSignalSpy told(&model, &SessionsModel::libraryMessage);
        model.startFill();
        // The track appears with the first log, so the end of the building is awaited too before
        // the sessions are counted.
        QTRY_VERIFY_WITH_TIMEOUT(model.trackCount() == 1 && !model.building(), FillWaitMs);
        model.setCurrentTrack(0);
        QCOMPARE(model.sessionCount(), 2);
        // Said once: a second look at the rebuilt library finds it sound.
        QCOMPARE(told.count(), 0);
    }
}

// A row of the table of cases. `run` gets a fixture whose store is already open on an empty
// library; cases_data makes a test row for each engine the case can run on.
struct Case
{
    // Shown through QLatin1String in the row's name, so it has to stay plain ASCII.
    const char *name;
    void (*run)(Fixture &);
    bool sqliteOnly;
};

const Case Cases[] = {
    {"a log added", aLogAdded, false},
    {"added twice under two names", addedTwiceUnderTwoNames, false},
    {"deleted", deleted, false},
    {"tracks found by the start line", tracksFoundByTheStartLine, false},
    {"the personal best", thePersonalBest, false},
    {"a transaction cut in the middle", aTransactionCutInTheMiddle, false},
    {"an older schema upgraded", anOlderSchemaUpgraded, false},
    // A server's library is no file of ours to set aside.
    {"a damaged file kept aside and rebuilt", aDamagedFileKeptAsideAndRebuilt, true},
};

} // namespace

// The tests share one PostgreSQL server, started when a test first needs it, and keep apart by
// giving each fixture a database of its own. A test that stops the server has to start it again
// for those after it.
class TestLibrarySessions : public QObject
{
    Q_OBJECT

    std::unique_ptr<pgtest::Server> m_pg;
    // Numbers the databases, lib1, lib2 and so on, so that no two fixtures meet in one.
    int m_databases = 0;

    // A fresh library on `engine`; QSKIP when the server cannot run here.
    bool fresh(Engine engine, Fixture &f)
    {
        if (engine == Sqlite) {
            f.location.sqlitePath = f.folder.filePath(QStringLiteral("sessions.sqlite"));
            return true;
        }
        // The server object is kept even when it could not start: it is not tried anew for later
        // rows, and it can still tell the reason for the skip.
        if (!m_pg)
            m_pg = std::make_unique<pgtest::Server>();
        if (!m_pg->isRunning())
            return false;
        // The fixture's folder goes in as the data folder, so a server location also has a local
        // library to serve until the server answers.
        f.location = library::locate(m_pg->freshDatabaseUrl(QStringLiteral("lib%1").arg(++m_databases)),
                                     f.folder.path());
        return true;
    }

    QString pgSkipReason() const { return m_pg ? m_pg->whyNot() : QString(); }

private Q_SLOTS:
    void cleanupTestCase()
    {
        if (m_pg)
            m_pg->stop();
    }

    void cases_data()
    {
        QTest::addColumn<int>("engine");
        QTest::addColumn<int>("index");
        // The rows carry an index into the table, since a plain int needs no registration as a
        // test data type, unlike a function pointer.
        for (int i = 0; i < int(std::size(Cases)); ++i) {
            QTest::newRow(qPrintable(QStringLiteral("sqlite: %1").arg(QLatin1String(Cases[i].name)))) << int(Sqlite) << i;
            if (!Cases[i].sqliteOnly)
                QTest::newRow(qPrintable(QStringLiteral("postgresql: %1").arg(QLatin1String(Cases[i].name))))
                    << int(Postgres) << i;
        }
    }
    void cases()
    {
        QFETCH(int, engine);
        QFETCH(int, index);
        Fixture f;
        if (!fresh(Engine(engine), f))
            QSKIP(qPrintable(QStringLiteral("no PostgreSQL server of the test's own: ") + pgSkipReason()));
        f.open();
        // A failed check inside open() has left only that function; without this the case would go
        // on with a store that did not open.
        if (QTest::currentTestFailed())
            return;
        Cases[index].run(f);
    }

    // Both writers bring the same log at the same moment. Whichever comes second must find the
    // session there, and neither may fail for having met the other.
    void twoWritersAtOnceMakeOneSession()
    {
        Fixture f;
        if (!fresh(Postgres, f))
            QSKIP(qPrintable(QStringLiteral("no PostgreSQL server of the test's own: ") + pgSkipReason()));
        // Makes the tables before the threads start, so that the writers race over the log alone
        // and not over the schema.
        f.open();
        const QByteArray bytes = circuit();
        const LogSummary s = f.summary(bytes, QStringLiteral("run.olog"));
        // `ready` counts the writers whose stores are open; `go` then lets both through together,
        // which brings their addLog calls as close as can be.
        QSemaphore ready, go;
        // Each writer fills its own element, and they are read after both threads have been waited
        // for, so no lock is needed.
        SessionStore::Added results[2];
        auto writer = [&](int i) {
            // The index is captured by value, as it is a parameter gone when this lambda returns.
            // What is taken by reference belongs to the test, which waits for the threads.
            return QThread::create([&, i] {
                // The store is built inside the thread because a Qt database connection may be
                // used only by the thread that made it; each writer also needs its own connection
                // name.
                SessionStore store(f.location, QStringLiteral("writer-%1").arg(i));
                store.open(nullptr);
                ready.release();
                go.acquire();
                results[i] = store.addLog(s, bytes);
            });
        };
        std::unique_ptr<QThread> a(writer(0)), b(writer(1));
        a->start();
        b->start();
        QVERIFY(ready.tryAcquire(2, 30000));
        go.release(2);
        QVERIFY(a->wait(30000) && b->wait(30000));
        // One added and none failed leaves the other writer with a log that was already there.
        QCOMPARE(int(results[0] == SessionStore::Added::Added) + int(results[1] == SessionStore::Added::Added), 1);
        QVERIFY(results[0] != SessionStore::Added::Failed && results[1] != SessionStore::Added::Failed);
        QCOMPARE(f.count(QStringLiteral("sessions")), 1);
        QCOMPARE(f.count(QStringLiteral("laps")), int(s.laps.size()));
        QCOMPARE(f.count(QStringLiteral("log_bytes")), 1);
    }

    void modelOverADataFolder_data()
    {
        QTest::addColumn<int>("engine");
        QTest::newRow("sqlite") << int(Sqlite);
        QTest::newRow("postgresql") << int(Postgres);
    }
    void modelOverADataFolder()
    {
        QFETCH(int, engine);
        Fixture f;
        if (!fresh(Engine(engine), f))
            QSKIP(qPrintable(QStringLiteral("no PostgreSQL server of the test's own: ") + pgSkipReason()));
        // The earlier run, 3 June, is the faster one, so newest and best are different sessions
        // and cannot be mistaken for each other below.
        const QByteArray older = circuit(0, 3, 1.1);
        const QByteArray newer = circuit(0, 9, 0.95, 0, 8);
        QVERIFY(libtest::writeFile(f.path(QStringLiteral("older.olog")), older));
        QVERIFY(libtest::writeFile(f.path(QStringLiteral("newer.olog")), newer));
        QVERIFY(libtest::writeFile(f.path(QStringLiteral("engine.olog")), libtest::noGpsLog()));
        QVERIFY(libtest::writeFile(f.path(QStringLiteral("broken.olog")), libtest::garbage()));

        SessionsModel model(f.folder.path(), f.location, [] {
            return KnownLine{};
        });
        QSignalSpy changed(&model, &SessionsModel::changed);
        // A server is asked off the window's thread; the data folder's
        // library serves until it answers, and the switch to the server
        // gives it the data folder's logs.
        QTRY_VERIFY_WITH_TIMEOUT(model.onServer() == f.location.server, FillWaitMs);
        if (!f.location.server) {
            QCOMPARE(model.trackCount(), 0);
            model.startFill();
        }
        // A quick fill can begin and end between two polls, so a finished count is accepted as
        // well as a fill seen running.
        QTRY_VERIFY_WITH_TIMEOUT(model.building() || model.buildDone() == 4, FillWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(!model.building() && model.trackCount() == 2, FillWaitMs);
        QCOMPARE(model.buildTotal(), 4);
        QCOMPARE(model.buildDone(), 4);
        QCOMPARE(model.trackNames(), (QStringList{QStringLiteral("Трасса 1"), QStringLiteral("Без трассы")}));
        // Until a track is chosen there is no best lap to show, and NaN says so; zero would read
        // as a time.
        QCOMPARE(model.currentTrack(), -1);
        QVERIFY(std::isnan(model.personalBestMs()));

        model.setCurrentTrack(0);
        QCOMPARE(model.sessionCount(), 2);
        const QVariantList sessions = model.sessions();
        QCOMPARE(sessions.at(0).toMap().value(QStringLiteral("logFile")).toString(), QStringLiteral("newer.olog"));
        QCOMPARE(sessions.at(1).toMap().value(QStringLiteral("logFile")).toString(), QStringLiteral("older.olog"));
        QVERIFY(sessions.at(0).toMap().value(QStringLiteral("dateText")).toString().startsWith(QStringLiteral("09.06.2026 ")));
        QVERIFY(sessions.at(0).toMap().value(QStringLiteral("present")).toBool());
        QCOMPARE(model.personalBestLog(), QStringLiteral("older.olog"));
        const QVariantMap track = model.tracks().at(0).toMap();
        QCOMPARE(track.value(QStringLiteral("sessionCount")).toInt(), 2);
        QCOMPARE(track.value(QStringLiteral("bestLapMs")).toDouble(), model.personalBestMs());
        QCOMPARE(track.value(QStringLiteral("bestLapLog")).toString(), QStringLiteral("older.olog"));
        QVERIFY(track.value(QStringLiteral("bestLapDateText")).toString().startsWith(QStringLiteral("03.06.2026")));
        QVERIFY(track.value(QStringLiteral("idealLapMs")).toDouble() <= model.personalBestMs());
        const QVariantList progress = model.progress();
        QCOMPARE(progress.size(), 2);
        // The progress runs oldest first, the opposite of the session list, so the personal best
        // of 3 June is entry 0 here and entry 1 there.
        QVERIFY(progress.at(0).toMap().value(QStringLiteral("dateMs")).toDouble()
                < progress.at(1).toMap().value(QStringLiteral("dateMs")).toDouble());
        QVERIFY(progress.at(0).toMap().value(QStringLiteral("isPersonalBest")).toBool());
        QVERIFY(!progress.at(1).toMap().value(QStringLiteral("isPersonalBest")).toBool());
        QCOMPARE(model.sessionLogPath(0), QFileInfo(f.path(QStringLiteral("newer.olog"))).absoluteFilePath());

        // What the comparison with other sessions reads.
        const QVariantMap best = model.personalBestOfTrackOf(QStringLiteral("newer.olog"));
        QCOMPARE(best.value(QStringLiteral("logFile")).toString(), QStringLiteral("older.olog"));
        QCOMPARE(best.value(QStringLiteral("lapMs")).toDouble(), model.personalBestMs());
        const QVariantList laps = model.sessionLaps(QStringLiteral("older.olog"));
        // Laps are numbered from 1 and the list is indexed from 0, hence the step back by one
        // below.
        const int number = best.value(QStringLiteral("lapNumber")).toInt();
        QVERIFY(number >= 1 && number <= laps.size());
        QCOMPARE(laps.at(number - 1).toMap().value(QStringLiteral("ms")).toDouble(), model.personalBestMs());
        // The session asked about is itself in the list: both runs on the track are returned.
        QCOMPARE(model.sessionsOfTrackOf(QStringLiteral("older.olog")).size(), 2);

        model.setCurrentTrack(1);
        QCOMPARE(model.sessionCount(), 2);
        for (const QVariant &v : model.sessions()) {
            const QVariantMap s = v.toMap();
            // Compares two truths: the problem is empty exactly when the log is the one without
            // GPS.
            QCOMPARE(s.value(QStringLiteral("problem")).toString().isEmpty(),
                     s.value(QStringLiteral("logFile")).toString() == QLatin1String("engine.olog"));
        }

        // Spaces at the ends are cut, while markup inside stays as typed. The group without a
        // track cannot be renamed, and a name of spaces alone is refused.
        QVERIFY(model.renameTrack(0, QStringLiteral("  Кольцо & <i>Ко</i> ")));
        QCOMPARE(model.trackNames().at(0), QStringLiteral("Кольцо & <i>Ко</i>"));
        QVERIFY(!model.renameTrack(1, QStringLiteral("Без трассы 2")));
        QVERIFY(!model.renameTrack(0, QStringLiteral("   ")));

        // A log deleted in the log files dialog leaves the data folder's
        // library; a server's keeps it for the team, no longer present here.
        model.setCurrentTrack(0);
        model.forgetLog(f.path(QStringLiteral("older.olog")));
        QVERIFY(QFile::remove(f.path(QStringLiteral("older.olog"))));
        model.refresh();
        // One more session stays on a server than in the local library; the counts below add it
        // instead of being written twice.
        const int kept = engine == Sqlite ? 0 : 1;
        QCOMPARE(model.sessionCount(), 1 + kept);
        QCOMPARE(model.personalBestLog(), kept ? QStringLiteral("older.olog") : QStringLiteral("newer.olog"));
        if (kept) {
            const QVariantMap older = model.sessions().at(1).toMap();
            QCOMPARE(older.value(QStringLiteral("logFile")).toString(), QStringLiteral("older.olog"));
            QVERIFY(!older.value(QStringLiteral("present")).toBool());
        }

        // A log downloaded or imported goes in at once.
        const QByteArray third = circuit(0, 20, 1.2, 0, 31);
        QVERIFY(libtest::writeFile(f.path(QStringLiteral("third.olog")), third));
        // The number handed over with the path must reach the session's `serial` column, which is
        // read back below by a raw query.
        model.addLog(f.path(QStringLiteral("third.olog")), 4242);
        QTRY_COMPARE_WITH_TIMEOUT(model.sessionCount(), 2 + kept, FillWaitMs);
        QCOMPARE(model.personalBestLog(), QStringLiteral("third.olog"));
        QCOMPARE(f.raw(QStringLiteral("SELECT serial FROM sessions WHERE file_name = 'third.olog'")).toInt(), 4242);

        // A log deleted while the program was not running leaves the data
        // folder's library at the next start, and one replaced by another of
        // its name is that other; a server keeps the team's.
        QVERIFY(QFile::remove(f.path(QStringLiteral("third.olog"))));
        QVERIFY(libtest::writeFile(f.path(QStringLiteral("newer.olog")), circuit(0, 25, 1, 0, 41)));
        // A second spy, made just before the fill, so that its count starts at zero and earlier
        // changes do not end the wait too soon.
        QSignalSpy filled(&model, &SessionsModel::changed);
        model.startFill();
        // Its start and its end.
        QTRY_VERIFY_WITH_TIMEOUT(filled.count() >= 2, FillWaitMs);
        // Locally just the replaced newer.olog remains. The server holds four: the older log, the
        // first newer.olog, the third, and the new content under the old name, which is 3 + kept.
        QCOMPARE(model.sessionCount(), engine == Sqlite ? 1 : 3 + kept);
        QVERIFY(model.sessions().at(0).toMap().value(QStringLiteral("dateText")).toString().startsWith(QStringLiteral("25.06.2026 ")));
    }

    void anotherComputerOpensASessionFromTheServer_data()
    {
        QTest::addColumn<bool>("nameTaken");
        QTest::newRow("nothing of that name there") << false;
        QTest::newRow("another log of that name there") << true;
    }
    void anotherComputerOpensASessionFromTheServer()
    {
        QFETCH(bool, nameTaken);
        // Stands for the first computer, which puts its log on the server. Its model is gone
        // before the second one starts, so the second has only the server to get the log from.
        Fixture first;
        if (!fresh(Postgres, first))
            QSKIP(qPrintable(QStringLiteral("no PostgreSQL server of the test's own: ") + pgSkipReason()));
        const QByteArray bytes = circuit();
        QVERIFY(libtest::writeFile(first.path(QStringLiteral("run.olog")), bytes));
        {
            SessionsModel model(first.folder.path(), first.location, {});
            QTRY_VERIFY_WITH_TIMEOUT(model.onServer(), FillWaitMs);
            model.startFill();
            QTRY_VERIFY_WITH_TIMEOUT(model.trackCount() == 1 && !model.building(), FillWaitMs);
        }
        QTemporaryDir second;
        // A different log under the same name: the fetched one must neither overwrite it nor be
        // taken for it.
        const QByteArray ours = libtest::noGpsLog();
        if (nameTaken)
            QVERIFY(libtest::writeFile(QDir(second.path()).filePath(QStringLiteral("run.olog")), ours));
        SessionsModel model(second.path(), first.location, {});
        QTRY_VERIFY_WITH_TIMEOUT(model.onServer(), FillWaitMs);
        QCOMPARE(model.trackCount(), 1);
        model.setCurrentTrack(0);
        if (!nameTaken)
            QVERIFY(!model.sessions().at(0).toMap().value(QStringLiteral("present")).toBool());
        // Asking for the path is what fetches the log: the bytes come from the server and are
        // written into this computer's folder.
        const QString path = model.sessionLogPath(0);
        // When the name is taken, the first eight characters of the content's hash are added to
        // it, so the new name follows from the content and comes out the same when asked again.
        const QString expected = nameTaken ? QStringLiteral("run-%1.olog").arg(QString::fromLatin1(library::contentHash(bytes).left(8)))
                                           : QStringLiteral("run.olog");
        QCOMPARE(path, QDir(second.path()).absoluteFilePath(expected));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), bytes);
        // The log of that name here is left as it was.
        if (nameTaken) {
            QFile kept(QDir(second.path()).filePath(QStringLiteral("run.olog")));
            QVERIFY(kept.open(QIODevice::ReadOnly));
            QCOMPARE(kept.readAll(), ours);
        } else {
            QVERIFY(model.sessions().at(0).toMap().value(QStringLiteral("present")).toBool());
        }
        // Asked again, the same file, not another copy.
        QCOMPARE(model.sessionLogPath(0), path);
        // Two files where the name was taken, the log that was there and the fetched one;
        // otherwise the fetched one alone.
        QCOMPARE(QDir(second.path()).entryList({QStringLiteral("*.olog")}).size(), nameTaken ? 2 : 1);
    }

    void aServerAwayIsSaidAndFilledWhenBack()
    {
        Fixture f;
        if (!fresh(Postgres, f))
            QSKIP(qPrintable(QStringLiteral("no PostgreSQL server of the test's own: ") + pgSkipReason()));
        // The library is made on the server, then the server goes away.
        {
            // Opening the store is enough to make the tables. The block closes it before the
            // server is stopped.
            SessionStore store(f.location, QStringLiteral("maker"));
            QCOMPARE(store.open(nullptr), SessionStore::Opened::Fine);
        }
        // The server belongs to the whole class, so it has to be running again before this test
        // ends.
        m_pg->stop();
        QVERIFY(libtest::writeFile(f.path(QStringLiteral("run.olog")), circuit()));
        SessionsModel model(f.folder.path(), f.location, {});
        QTRY_VERIFY2_WITH_TIMEOUT(model.message().contains(QStringLiteral("недоступен")), qPrintable(model.message()),
                                  FillWaitMs);
        QVERIFY(!model.onServer());
        // Made after the first message has come, so a count of zero means that the absence is not
        // told again at each refresh.
        QSignalSpy told(&model, &SessionsModel::libraryMessage);
        // The local logs still make the library meanwhile.
        model.startFill();
        QTRY_VERIFY_WITH_TIMEOUT(model.trackCount() == 1 && !model.building(), FillWaitMs);
        model.refresh();
        QCOMPARE(told.count(), 0);
        QVERIFY(m_pg->start());
        // Back: what was added meanwhile goes to the server.
        model.refresh();
        // Asks the server through a raw connection at each poll, so the log is seen to have
        // arrived there and not merely in the model's local library.
        QTRY_COMPARE_WITH_TIMEOUT(f.count(QStringLiteral("sessions")), 1, FillWaitMs);
        QCOMPARE(f.count(QStringLiteral("log_bytes")), 1);
        // The page reads the server's library now.
        QTRY_COMPARE_WITH_TIMEOUT(model.trackCount(), 1, FillWaitMs);
        QCOMPARE(told.count(), 0);
    }

    // A server that takes the connection and never answers (a team's server
    // out of reach from the track) holds the window for no moment: the data
    // folder's library serves at once, and the server's silence is said when
    // the connection gives up.
    void aSilentServerHoldsNoWindow()
    {
        // The system completes the connection for a listening socket, and the test does not answer
        // what comes in, so the client is left waiting for a reply. Port 0 lets the system pick a
        // free one.
        QTcpServer silent;
        QVERIFY(silent.listen(QHostAddress::LocalHost, 0));
        QTemporaryDir data;
        QVERIFY(libtest::writeFile(data.filePath(QStringLiteral("run.olog")), circuit()));
        QString problem;
        const LibraryLocation location = library::locate(
                QStringLiteral("postgresql://team@127.0.0.1:%1/okiro").arg(silent.serverPort()), data.path(), &problem);
        QVERIFY2(problem.isEmpty() && location.server, qPrintable(problem));

        // Started before the model is built, so the second allowed covers the constructor and
        // startFill together; a wait for the server in either would show.
        QElapsedTimer clock;
        clock.start();
        SessionsModel model(data.path(), location, {});
        model.startFill();
        QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
        QVERIFY(!model.onServer());
        // The local library fills without regard to the connection; the message awaited next
        // belongs to the connection's own end.
        QTRY_VERIFY_WITH_TIMEOUT(model.trackCount() == 1 && !model.building(), FillWaitMs);
        QTRY_VERIFY2_WITH_TIMEOUT(model.message().contains(QStringLiteral("недоступен")), qPrintable(model.message()),
                                  FillWaitMs);
        QVERIFY(!model.onServer());
    }
};

OKIRO_TEST_MAIN(TestLibrarySessions)
#include "tst_library_sessions.moc"
