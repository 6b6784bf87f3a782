/*
 * Keeps lap-timing logs in a SQL database, either a local SQLite file or a PostgreSQL server, and
 * reads them back as tracks, sessions and laps. A log's content hash is its key, and names are
 * kept apart from it, so one content can bear several file names. open() comes first: it registers
 * the connection m_name, which the other methods look up again by name, and brings the schema up
 * to SchemaVersion. addLog finds or makes the track by the start line, measures the laps' sectors
 * against that track's points and writes the result in one transaction; forgetLog takes names away
 * and then whatever no name holds. Write failures leave their text in m_error through fail(),
 * while several readers just return an empty answer.
 */
#include "SessionStore.h"

#include <QDateTime>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <QVariant>

#include <cmath>

namespace library {

namespace {

// The schema, step by step: a library at version n runs the steps after n.
// Every statement runs on both engines.
const char *const Version1[] = {
    "CREATE TABLE IF NOT EXISTS tracks (id TEXT PRIMARY KEY, name TEXT NOT NULL,"
    " lat DOUBLE PRECISION NOT NULL, lon DOUBLE PRECISION NOT NULL, course DOUBLE PRECISION NOT NULL,"
    " created_ms BIGINT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS sessions (hash TEXT PRIMARY KEY, file_name TEXT NOT NULL, size BIGINT NOT NULL,"
    " serial BIGINT NOT NULL, start_ms BIGINT NOT NULL, date_from_file INTEGER NOT NULL,"
    " duration_ms BIGINT NOT NULL, rate INTEGER NOT NULL, channels TEXT NOT NULL, problem TEXT NOT NULL,"
    " track_id TEXT, lap_count INTEGER NOT NULL, best_lap_ms BIGINT, best_lap_number INTEGER NOT NULL,"
    " added_ms BIGINT NOT NULL)",
    "CREATE INDEX IF NOT EXISTS sessions_track_best ON sessions (track_id, best_lap_ms, start_ms)",
    "CREATE INDEX IF NOT EXISTS sessions_track_start ON sessions (track_id, start_ms)",
    "CREATE TABLE IF NOT EXISTS laps (hash TEXT NOT NULL, number INTEGER NOT NULL, ms BIGINT NOT NULL,"
    " valid INTEGER NOT NULL, PRIMARY KEY (hash, number))",
    "CREATE TABLE IF NOT EXISTS log_names (file_name TEXT NOT NULL, hash TEXT NOT NULL,"
    " PRIMARY KEY (file_name, hash))",
    "CREATE INDEX IF NOT EXISTS log_names_hash ON log_names (hash)",
};
// Sectors measured against points the track keeps, the ideal lap, and the
// logs' bytes on a server.
const char *const Version2[] = {
    "ALTER TABLE tracks ADD COLUMN p1_lat DOUBLE PRECISION",
    "ALTER TABLE tracks ADD COLUMN p1_lon DOUBLE PRECISION",
    "ALTER TABLE tracks ADD COLUMN p2_lat DOUBLE PRECISION",
    "ALTER TABLE tracks ADD COLUMN p2_lon DOUBLE PRECISION",
    "ALTER TABLE laps ADD COLUMN s1 BIGINT",
    "ALTER TABLE laps ADD COLUMN s2 BIGINT",
    "ALTER TABLE laps ADD COLUMN s3 BIGINT",
    "ALTER TABLE sessions ADD COLUMN best_s1 BIGINT",
    "ALTER TABLE sessions ADD COLUMN best_s2 BIGINT",
    "ALTER TABLE sessions ADD COLUMN best_s3 BIGINT",
    "ALTER TABLE sessions ADD COLUMN ideal_lap_ms BIGINT",
    "CREATE TABLE IF NOT EXISTS log_bytes (hash TEXT PRIMARY KEY, bytes BYTEA NOT NULL)",
};
// The columns s1 to s3 and best_s1 to best_s3 are spelled out in the SQL, while addLog binds their
// values in loops up to sectors::Count. Another count would put values under the wrong
// placeholders, so it must come with a new schema step.
static_assert(sectors::Count == 3, "the schema keeps three sectors");

const QString TrackNamePattern = QStringLiteral("Трасса %1");

// A null QString is bound as NULL: an empty text is a text.
QString text(const QString &value)
{
    // The text columns filled through this are NOT NULL, so a null QString bound as it is would
    // make the whole insert fail.
    return value.isNull() ? QStringLiteral("") : value;
}

// Turns "no time" (zero or less) into a typed NULL. SQL's MIN skips NULL, so a track with sessions
// of no lap and of 92000 ms has a best of 92000, not 0.
QVariant nullableMs(qint64 ms)
{
    return ms > 0 ? QVariant(ms) : QVariant(QMetaType::fromType<qint64>());
}

// Gives one coordinate of the point at `index`, or a typed NULL when there is no such point. A
// track made without points thus stores NULL in its four point columns, which sectorPoints and
// matchTrack read as "has none yet".
QVariant nullableDouble(const std::vector<sectors::Point> &points, size_t index, bool lat)
{
    if (index >= points.size())
        return QVariant(QMetaType::fromType<double>());
    return lat ? points[index].lat : points[index].lon;
}

// The order here is a contract with sessionRow, which reads by position: a column added or moved
// must be changed in both places.
const QString SessionColumns = QStringLiteral(
    "hash, file_name, start_ms, date_from_file, lap_count, best_lap_ms, best_lap_number, ideal_lap_ms,"
    " problem, track_id");

// Reads the row the query stands on, so the caller must have had next() succeed. A NULL time
// becomes 0, which the row types use for "none", and a NULL track_id becomes an empty string.
SessionRow sessionRow(const QSqlQuery &q)
{
    SessionRow row;
    row.hash = q.value(0).toString();
    row.fileName = q.value(1).toString();
    row.startMs = q.value(2).toLongLong();
    row.dateFromFile = q.value(3).toInt() != 0;
    row.lapCount = q.value(4).toInt();
    row.bestLapMs = q.value(5).toLongLong();
    row.bestLapNumber = q.value(6).toInt();
    row.idealLapMs = q.value(7).toLongLong();
    row.problem = q.value(8).toString();
    row.trackId = q.value(9).toString();
    return row;
}

} // namespace

// Nothing is connected yet. Qt ties a connection to the thread that made it, so open() has to run
// on the thread that will use the store.
SessionStore::SessionStore(LibraryLocation location, QString connectionName)
    : m_location(std::move(location)), m_name(std::move(connectionName))
{
}

// The inner block matters: Qt wants no QSqlDatabase handle of a connection alive when
// removeDatabase is called, or it warns that the connection is still in use.
SessionStore::~SessionStore()
{
    {
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        if (db.isValid())
            db.close();
    }
    if (QSqlDatabase::contains(m_name))
        QSqlDatabase::removeDatabase(m_name);
}

// The `false` keeps the look-up from opening a closed connection by itself, which would change the
// very thing being asked.
bool SessionStore::isOpen() const
{
    return QSqlDatabase::contains(m_name) && QSqlDatabase::database(m_name, false).isOpen();
}

// Returns false so that a caller can note the reason and fail in one expression, as in `q.exec()
// || fail(...)`.
bool SessionStore::fail(const QString &text)
{
    m_error = text;
    return false;
}

bool SessionStore::finish(QSqlDatabase &db, bool done)
{
    if (done && db.commit())
        return true;
    // Only a failed commit sets the error here. When a step failed earlier, its own reason is
    // already in m_error and must not be overwritten.
    if (done)
        m_error = db.lastError().text();
    db.rollback();
    return false;
}

// For statements with no values to bind and no rows to read. Each call makes its own query object,
// so nothing stays active on the connection afterwards.
bool SessionStore::exec(const QString &sql)
{
    QSqlQuery q(QSqlDatabase::database(m_name, false));
    if (!q.exec(sql))
        return fail(q.lastError().text());
    return true;
}

// quick_check answers with the single word "ok" or with rows that describe the damage, of which
// the first is kept as the error. It leaves out the comparison of indexes with their tables that
// integrity_check makes, and so costs less at each start.
bool SessionStore::sqliteIsSound()
{
    QSqlQuery q(QSqlDatabase::database(m_name, false));
    if (!q.exec(QStringLiteral("PRAGMA quick_check")) || !q.next())
        return fail(q.lastError().text());
    const QString answer = q.value(0).toString();
    if (answer != QLatin1String("ok"))
        return fail(answer);
    // A file that is a database of something else is no library either.
    QSqlQuery tables(QSqlDatabase::database(m_name, false));
    if (!tables.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")))
        return fail(tables.lastError().text());
    return true;
}

// Tries the library as it is, and for a SQLite file tries once more with a new file in its place.
// After Failed the connection has been removed again, so isOpen() is false. `message` may be null
// and is written only when there is something to tell.
SessionStore::Opened SessionStore::open(QString *message)
{
    auto connect = [this] {
        QSqlDatabase db = library::addConnection(m_location, m_name);
        if (!db.open())
            return fail(db.lastError().text());
        return true;
    };
    // The handle has to leave its block before removeDatabase. The name must be free again too,
    // because the second try registers a connection under the same m_name.
    auto disconnect = [this] {
        {
            QSqlDatabase db = QSqlDatabase::database(m_name, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(m_name);
    };

    // A server's library is never set aside or rebuilt from here: any failure only drops this
    // connection and is reported, and the data stays as it was.
    if (m_location.server) {
        if (!connect() || !ensureSchema()) {
            disconnect();
            if (message)
                *message = QStringLiteral("Сервер библиотеки заездов недоступен (%1): работаю с логами на этом компьютере")
                               .arg(m_location.describe());
            return Opened::Failed;
        }
        return Opened::Fine;
    }

    // The order counts: the check comes before ensureSchema, so a file found damaged is not
    // written to by the schema steps first.
    if (connect() && sqliteIsSound() && ensureSchema())
        return Opened::Fine;
    // The file cannot be used: it is set aside, not lost, and a new library
    // is made from the logs.
    disconnect();
    const QString path = m_location.sqlitePath;
    const QString aside = path + QLatin1String(DamagedSuffix);
    // QFile::rename does not replace an existing file, so an earlier copy set aside has to go
    // first. Only the latest damaged file is kept.
    QFile::remove(aside);
    // When the file cannot be renamed it is removed instead, since the new library needs this
    // path.
    if (!QFile::rename(path, aside))
        QFile::remove(path);
    // SQLite finds these companions by the database's name. Left behind, the old file's journal
    // would lie beside the new database and could be taken for its own.
    for (const char *suffix : {"-wal", "-shm", "-journal"})
        QFile::remove(path + QLatin1String(suffix));
    if (message)
        *message = QStringLiteral("Библиотека заездов повреждена и собрана заново из логов; старый файл сохранён как %1")
                       .arg(aside);
    if (connect() && ensureSchema())
        return Opened::Rebuilt;
    disconnect();
    if (message)
        *message = QStringLiteral("Библиотеку заездов не открыть: %1").arg(m_error);
    return Opened::Failed;
}

// Sets up the connection, then compares the version stored in `meta` with SchemaVersion and runs
// what is missing. The settings' results are not looked at; failures from the `meta` table on do
// count.
bool SessionStore::ensureSchema()
{
    QSqlDatabase db = QSqlDatabase::database(m_name, false);
    if (m_location.server) {
        // "Already there, skipped" of every start is no news.
        exec(QStringLiteral("SET client_min_messages TO WARNING"));
    } else {
        // A reader (the page) and the background fill work side by side.
        exec(QStringLiteral("PRAGMA journal_mode=WAL"));
        // With WAL, NORMAL syncs at checkpoints rather than at each commit. A power cut may lose
        // the last commits but does not damage the file.
        exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
    }
    // `meta` stands outside the numbered steps because the version has to be readable before it is
    // known which steps to run.
    if (!exec(QStringLiteral("CREATE TABLE IF NOT EXISTS meta (key TEXT PRIMARY KEY, value TEXT NOT NULL)")))
        return false;
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT value FROM meta WHERE key = 'schema_version'")))
        return fail(q.lastError().text());
    // No row means a new library: version 0, so steps 1 and 2 both run. A stored "1" runs step 2
    // alone.
    const int version = q.next() ? q.value(0).toInt() : 0;
    // Ends the SELECT before upgrade starts its transactions, so that no open read is left on the
    // connection.
    q.finish();
    // A library of a higher version than this code knows is used as it stands; there is no step
    // back.
    return version >= SchemaVersion || upgrade(version);
}

// Runs each step in a transaction of its own, together with the new version number. Both engines
// can roll back table changes, so if step 2 fails the library is still a whole version 1, and the
// next open starts at step 2 again. That matters because ADD COLUMN, unlike CREATE IF NOT EXISTS,
// fails when repeated.
bool SessionStore::upgrade(int from)
{
    QSqlDatabase db = QSqlDatabase::database(m_name, false);
    for (int step = from + 1; step <= SchemaVersion; ++step) {
        if (!db.transaction())
            return fail(db.lastError().text());
        bool done = true;
        // Generic because the lists are arrays of different lengths, and a reference to the array
        // keeps its length for the loop. After the first failure the remaining statements are
        // skipped, which keeps that failure's text in m_error.
        auto run = [&](const auto &statements) {
            for (const char *sql : statements) {
                if (done && !exec(QString::fromLatin1(sql)))
                    done = false;
            }
        };
        if (step == 1)
            run(Version1);
        else if (step == 2)
            run(Version2);
        QSqlQuery q(db);
        if (done) {
            // Step 1 is the one that starts from a library with no version row, so it inserts the
            // row that later steps update.
            q.prepare(step == 1 ? QStringLiteral("INSERT INTO meta (key, value) VALUES ('schema_version', ?)")
                                : QStringLiteral("UPDATE meta SET value = ? WHERE key = 'schema_version'"));
            q.addBindValue(QString::number(step));
            done = q.exec() || fail(q.lastError().text());
        }
        q.finish();
        if (!finish(db, done))
            return false;
    }
    return true;
}

// Gives both points or none. Testing the two latitudes is enough because the four columns are
// written together. A failed query or an unknown id gives an empty list too.
std::vector<sectors::Point> SessionStore::sectorPoints(const QString &trackId)
{
    std::vector<sectors::Point> points;
    QSqlQuery q(QSqlDatabase::database(m_name, false));
    q.prepare(QStringLiteral("SELECT p1_lat, p1_lon, p2_lat, p2_lon FROM tracks WHERE id = ?"));
    q.addBindValue(trackId);
    if (q.exec() && q.next() && !q.value(0).isNull() && !q.value(2).isNull()) {
        points.push_back({q.value(0).toDouble(), q.value(1).toDouble()});
        points.push_back({q.value(2).toDouble(), q.value(3).toDouble()});
    }
    return points;
}

// Three outcomes: false for a database failure, true with an empty `found` when no start line
// fits, true with an id otherwise. Even with a track found, `points` may stay empty when neither
// the track nor this log's best lap can supply them. Runs inside addLog's transaction, so points
// given to a track here vanish if the log is not added.
bool SessionStore::matchTrack(const LogSummary &log, QString *found, std::vector<sectors::Point> *points)
{
    QSqlQuery q(QSqlDatabase::database(m_name, false));
    // Oldest first, with the id to settle equal times: when several tracks lie close enough to
    // match, the same one is chosen each time.
    if (!q.exec(QStringLiteral("SELECT id, lat, lon, course FROM tracks ORDER BY created_ms, id")))
        return fail(q.lastError().text());
    QString id;
    while (q.next()) {
        if (sameLine(log.lat, log.lon, log.course, q.value(1).toDouble(), q.value(2).toDouble(),
                     q.value(3).toDouble())) {
            id = q.value(0).toString();
            break;
        }
    }
    q.finish();
    *found = id;
    if (id.isEmpty())
        return true;
    *points = sectorPoints(id);
    // A track made by a session with no lap (or by an older library) takes
    // its points from the first session that has one.
    const LapSummary *best = log.bestLap();
    if (points->empty() && best) {
        *points = sectors::boundaries(best->track);
        // Two points cut a lap into the three sectors the schema holds. Any other number is
        // treated as none and is not stored.
        if (points->size() == 2) {
            QSqlQuery set(QSqlDatabase::database(m_name, false));
            set.prepare(QStringLiteral("UPDATE tracks SET p1_lat = ?, p1_lon = ?, p2_lat = ?, p2_lon = ?"
                                       " WHERE id = ? AND p1_lat IS NULL"));
            set.addBindValue((*points)[0].lat);
            set.addBindValue((*points)[0].lon);
            set.addBindValue((*points)[1].lat);
            set.addBindValue((*points)[1].lon);
            set.addBindValue(id);
            // Updating no row is not an error: it means the points were already set, and the read
            // that follows picks those up.
            if (!set.exec())
                return fail(set.lastError().text());
            // Another writer's points, when it was first, are the track's.
            *points = sectorPoints(id);
        } else {
            points->clear();
        }
    }
    return true;
}

// Returns the new id, or an empty string with the reason in m_error. It relies on addLog's
// transaction: if the log is not added after all, the rollback takes the track away again.
QString SessionStore::createTrack(const LogSummary &log, std::vector<sectors::Point> *points)
{
    QSqlDatabase db = QSqlDatabase::database(m_name, false);
    QString name = log.lineName;
    if (name.isEmpty()) {
        QSet<QString> taken;
        QSqlQuery names(db);
        if (!names.exec(QStringLiteral("SELECT name FROM tracks"))) {
            fail(names.lastError().text());
            return {};
        }
        while (names.next())
            taken.insert(names.value(0).toString());
        // Takes the lowest free number: with "Трасса 1" and "Трасса 3" taken, the new track is
        // "Трасса 2". The loop ends because the set of taken names is finite.
        for (int n = 1; name.isEmpty(); ++n) {
            if (!taken.contains(TrackNamePattern.arg(n)))
                name = TrackNamePattern.arg(n);
        }
    }
    // The sectors of every session here are measured against points on the
    // best lap of the session that made the track.
    const LapSummary *best = log.bestLap();
    *points = best ? sectors::boundaries(best->track) : std::vector<sectors::Point>();
    // A random id needs no shared counter, so computers writing to the same server can each make
    // tracks without agreeing on numbers.
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    QSqlQuery q(db);
    q.prepare(QStringLiteral("INSERT INTO tracks (id, name, lat, lon, course, created_ms, p1_lat, p1_lon, p2_lat, p2_lon)"
                             " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    q.addBindValue(id);
    q.addBindValue(text(name));
    q.addBindValue(log.lat);
    q.addBindValue(log.lon);
    q.addBindValue(log.course);
    q.addBindValue(QDateTime::currentMSecsSinceEpoch());
    q.addBindValue(nullableDouble(*points, 0, true));
    q.addBindValue(nullableDouble(*points, 0, false));
    q.addBindValue(nullableDouble(*points, 1, true));
    q.addBindValue(nullableDouble(*points, 1, false));
    if (!q.exec()) {
        fail(q.lastError().text());
        return {};
    }
    return id;
}

// Known content only gains a name. New content goes in as a whole: its track if needed, the
// session with its best times, its laps, its name and, on a server, its bytes. A failure on the
// way rolls all of that back and leaves the reason in m_error.
SessionStore::Added SessionStore::addLog(const LogSummary &log, const QByteArray &fileBytes)
{
    QSqlDatabase db = QSqlDatabase::database(m_name, false);
    const QString hash = QString::fromLatin1(log.hash);
    // Used inside the transaction for new content and on its own for known content. The conflict
    // clause makes a name that is already there a success, so adding the same log twice does no
    // harm.
    auto addName = [&] {
        QSqlQuery q(db);
        q.prepare(QStringLiteral("INSERT INTO log_names (file_name, hash) VALUES (?, ?)"
                                 " ON CONFLICT (file_name, hash) DO NOTHING"));
        q.addBindValue(text(log.fileName));
        q.addBindValue(hash);
        return q.exec() || fail(q.lastError().text());
    };
    if (!db.isOpen()) {
        fail(QStringLiteral("not open"));
        return Added::Failed;
    }
    {
        // Asked before the transaction starts, so a log that is already known costs one look-up
        // and at most one small insert. The answer may be out of date by the time of the insert
        // below, which is why that insert handles a conflict as well.
        QSqlQuery known(db);
        known.prepare(QStringLiteral("SELECT 1 FROM sessions WHERE hash = ?"));
        known.addBindValue(hash);
        if (!known.exec()) {
            fail(known.lastError().text());
            return Added::Failed;
        }
        if (known.next()) {
            known.finish();
            return addName() ? Added::AlreadyThere : Added::Failed;
        }
    }
    if (!db.transaction()) {
        fail(db.lastError().text());
        return Added::Failed;
    }
    // Callers note the error before calling this, so the rollback cannot disturb the reason kept.
    auto giveUp = [&] {
        db.rollback();
        return Added::Failed;
    };

    QString trackId;
    std::vector<sectors::Point> points;
    // A log without a start line, or with a problem, gets no track. Its track_id stays NULL, and
    // it shows among the sessions with no track.
    if (log.hasLine && log.problem.isEmpty()) {
        if (!matchTrack(log, &trackId, &points))
            return giveUp();
        // An empty id after matchTrack means "no match" and leads to a new track; still empty
        // after createTrack, it means that failed.
        if (trackId.isEmpty())
            trackId = createTrack(log, &points);
        if (trackId.isEmpty())
            return giveUp();
    }

    // Each lap's sectors between its passes of the track's points; the
    // session's best of each sector, and their sum, the session's ideal lap.
    std::vector<std::vector<double>> lapSectors;
    std::vector<double> bestSectors;
    for (const LapSummary &lap : log.laps) {
        // A lap that is not valid still adds an empty entry, because the insert loop further down
        // pairs lapSectors[i] with log.laps[i].
        lapSectors.push_back(lap.valid ? sectors::sectorTimes(lap.track, points) : std::vector<double>());
        const std::vector<double> &times = lapSectors.back();
        if (times.size() != size_t(sectors::Count))
            continue;
        // The first lap with a full set of sectors seeds the bests, and later ones lower them one
        // by one. Laps of 30100/40200/28000 and 30500/39900/28100 give 30100/39900/28000, an ideal
        // lap of 98000 that nobody drove in one go.
        if (bestSectors.empty())
            bestSectors = times;
        for (size_t k = 0; k < times.size(); ++k)
            bestSectors[k] = std::min(bestSectors[k], times[k]);
    }
    qint64 ideal = 0;
    // Each sector is rounded before adding, so the ideal equals the sum of the stored best_s1 to
    // best_s3. For 30100.4, 39900.4 and 28000.4 that is 98000, where rounding the sum would give
    // 98001.
    for (double t : bestSectors)
        ideal += qint64(std::llround(t));
    const LapSummary *best = log.bestLap();

    QSqlQuery session(db);
    session.prepare(QStringLiteral(
        "INSERT INTO sessions (hash, file_name, size, serial, start_ms, date_from_file, duration_ms, rate, channels,"
        " problem, track_id, lap_count, best_lap_ms, best_lap_number, added_ms, best_s1, best_s2, best_s3, ideal_lap_ms)"
        " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT (hash) DO NOTHING"));
    session.addBindValue(hash);
    session.addBindValue(text(log.fileName));
    session.addBindValue(log.size);
    session.addBindValue(qint64(log.serial));
    session.addBindValue(log.startMs);
    session.addBindValue(log.dateFromFile ? 1 : 0);
    session.addBindValue(log.durationMs);
    session.addBindValue(log.rate);
    session.addBindValue(text(log.channels));
    session.addBindValue(text(log.problem));
    // It has to be NULL and not an empty text: tracks() and sessions() find trackless sessions
    // with IS NULL, and an empty text would appear in neither list.
    session.addBindValue(trackId.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(trackId));
    session.addBindValue(int(log.laps.size()));
    session.addBindValue(nullableMs(best ? best->ms : 0));
    session.addBindValue(best ? best->number : 0);
    session.addBindValue(QDateTime::currentMSecsSinceEpoch());
    for (int k = 0; k < sectors::Count; ++k)
        session.addBindValue(nullableMs(bestSectors.empty() ? 0 : qint64(std::llround(bestSectors[size_t(k)]))));
    session.addBindValue(nullableMs(ideal));
    if (!session.exec()) {
        fail(session.lastError().text());
        return giveUp();
    }
    // No row written and no error means the conflict clause applied, so the hash arrived after the
    // look-up above.
    if (session.numRowsAffected() == 0) {
        // Another writer added the same content meanwhile: it stays theirs.
        session.finish();
        // This also undoes a track made or given points a moment ago for a session that will not
        // be stored. The name is then added outside any transaction.
        db.rollback();
        return addName() ? Added::AlreadyThere : Added::Failed;
    }

    // Prepared once and run for each lap; after an exec, addBindValue starts again at the first
    // placeholder.
    QSqlQuery lap(db);
    lap.prepare(QStringLiteral("INSERT INTO laps (hash, number, ms, valid, s1, s2, s3) VALUES (?, ?, ?, ?, ?, ?, ?)"));
    for (int i = 0; i < log.laps.size(); ++i) {
        const LapSummary &l = log.laps.at(i);
        const std::vector<double> &times = lapSectors[size_t(i)];
        lap.addBindValue(hash);
        lap.addBindValue(l.number);
        lap.addBindValue(l.ms);
        lap.addBindValue(l.valid ? 1 : 0);
        for (int k = 0; k < sectors::Count; ++k)
            lap.addBindValue(nullableMs(times.empty() ? 0 : qint64(std::llround(times[size_t(k)]))));
        if (!lap.exec()) {
            fail(lap.lastError().text());
            return giveUp();
        }
    }
    // The name belongs to the same transaction: a session without one would be missing from
    // knownFiles and could not be found by file name.
    if (!addName())
        return giveUp();
    // A local library keeps no copy of the bytes. On a server they are what logBytes later hands
    // to a computer that lacks the file.
    if (m_location.server && !fileBytes.isEmpty()) {
        QSqlQuery bytes(db);
        bytes.prepare(QStringLiteral("INSERT INTO log_bytes (hash, bytes) VALUES (?, ?) ON CONFLICT (hash) DO NOTHING"));
        bytes.addBindValue(hash);
        bytes.addBindValue(fileBytes);
        if (!bytes.exec()) {
            fail(bytes.lastError().text());
            return giveUp();
        }
    }
    if (!db.commit()) {
        fail(db.lastError().text());
        return giveUp();
    }
    return Added::Added;
}

// Works in one transaction: first the contents meant are listed, then for each the name goes, and
// then the rows that no name holds any more. A name the library does not know deletes nothing and
// still succeeds.
bool SessionStore::forgetLog(const QString &fileName, const QString &hash)
{
    QSqlDatabase db = QSqlDatabase::database(m_name, false);
    if (!db.isOpen() || !db.transaction())
        return fail(db.lastError().text());
    QStringList hashes;
    QSqlQuery q(db);
    if (hash.isEmpty()) {
        q.prepare(QStringLiteral("SELECT hash FROM log_names WHERE file_name = ?"));
        q.addBindValue(fileName);
        if (!q.exec()) {
            fail(q.lastError().text());
            db.rollback();
            return false;
        }
        while (q.next())
            hashes.append(q.value(0).toString());
    } else {
        hashes.append(hash);
    }
    bool done = true;
    for (const QString &h : std::as_const(hashes)) {
        QSqlQuery remove(db);
        remove.prepare(QStringLiteral("DELETE FROM log_names WHERE file_name = ? AND hash = ?"));
        remove.addBindValue(fileName);
        remove.addBindValue(h);
        // `done &&` stops further statements after the first failure, so m_error keeps the first
        // reason and finish() rolls everything back.
        done = done && (remove.exec() || fail(remove.lastError().text()));
        // A content that no file names any more leaves with its laps.
        for (const char *sql : {"DELETE FROM laps WHERE hash = ? AND NOT EXISTS (SELECT 1 FROM log_names WHERE hash = ?)",
                                "DELETE FROM log_bytes WHERE hash = ? AND NOT EXISTS (SELECT 1 FROM log_names WHERE hash = ?)",
                                "DELETE FROM sessions WHERE hash = ? AND NOT EXISTS (SELECT 1 FROM log_names WHERE hash = ?)"}) {
            // The hash is bound twice, for the row and for the name test, which already sees the
            // name deleted above. With one content under a.olog and b.olog, forgetting a.olog
            // leaves the laps, and forgetting b.olog then removes them.
            QSqlQuery gone(db);
            gone.prepare(QString::fromLatin1(sql));
            gone.addBindValue(h);
            gone.addBindValue(h);
            done = done && (gone.exec() || fail(gone.lastError().text()));
        }
    }
    return finish(db, done);
}

// The size is part of the entry, as in "run.olog\n20480", so a file that kept its name but changed
// its length does not count as known. A failed query gives an empty set, the same as an empty
// library.
QSet<QString> SessionStore::knownFiles()
{
    QSet<QString> known;
    QSqlQuery q(QSqlDatabase::database(m_name, false));
    if (q.exec(QStringLiteral("SELECT n.file_name, s.size FROM log_names n JOIN sessions s ON s.hash = n.hash"))) {
        while (q.next())
            known.insert(q.value(0).toString() + QLatin1Char('\n') + QString::number(q.value(1).toLongLong()));
    }
    return known;
}

// The inner join leaves out tracks that have no session; their rows stay in the table and can
// still be matched by a later log. Tracks come with the most recently driven first, and the id
// settles ties.
QList<TrackRow> SessionStore::tracks()
{
    QList<TrackRow> rows;
    QSqlDatabase db = QSqlDatabase::database(m_name, false);
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral(
            "SELECT t.id, t.name, COUNT(s.hash), MIN(s.best_lap_ms), MIN(s.best_s1), MIN(s.best_s2), MIN(s.best_s3),"
            " MAX(s.start_ms) FROM tracks t JOIN sessions s ON s.track_id = t.id"
            " GROUP BY t.id, t.name ORDER BY MAX(s.start_ms) DESC, t.id"))) {
        fail(q.lastError().text());
        return rows;
    }
    while (q.next()) {
        TrackRow row;
        row.id = q.value(0).toString();
        row.name = q.value(1).toString();
        row.sessionCount = q.value(2).toInt();
        row.bestLapMs = q.value(3).toLongLong();
        // The best sectors may come from different sessions. With 30000/41000/28000 in one and
        // 31000/40000/29000 in another, the track's ideal is 98000, while the sessions' own are
        // 99000 and 100000.
        if (!q.value(4).isNull() && !q.value(5).isNull() && !q.value(6).isNull())
            row.idealLapMs = q.value(4).toLongLong() + q.value(5).toLongLong() + q.value(6).toLongLong();
        row.lastMs = q.value(7).toLongLong();
        rows.append(row);
    }
    // Sessions without a track are gathered in one last row whose empty id is the value sessions()
    // expects for them. With none of them there is no such row.
    QSqlQuery none(db);
    if (none.exec(QStringLiteral("SELECT COUNT(*), MAX(start_ms) FROM sessions WHERE track_id IS NULL")) && none.next()
        && none.value(0).toInt() > 0) {
        TrackRow row;
        row.sessionCount = none.value(0).toInt();
        row.lastMs = none.value(1).toLongLong();
        rows.append(row);
    }
    return rows;
}

QList<SessionRow> SessionStore::sessions(const QString &trackId)
{
    QList<SessionRow> rows;
    QSqlQuery q(QSqlDatabase::database(m_name, false));
    // The rows are read once from start to end, so the driver need not keep earlier ones.
    q.setForwardOnly(true);
    if (trackId.isEmpty()) {
        // This needs its own statement because in SQL `track_id = NULL` matches nothing. The hash
        // in the ordering keeps sessions with equal start times in a steady order.
        q.prepare(QStringLiteral("SELECT %1 FROM sessions WHERE track_id IS NULL ORDER BY start_ms DESC, hash")
                      .arg(SessionColumns));
    } else {
        q.prepare(QStringLiteral("SELECT %1 FROM sessions WHERE track_id = ? ORDER BY start_ms DESC, hash")
                      .arg(SessionColumns));
        q.addBindValue(trackId);
    }
    if (!q.exec()) {
        fail(q.lastError().text());
        return rows;
    }
    while (q.next())
        rows.append(sessionRow(q));
    return rows;
}

// When two sessions share the same best time, the earlier one keeps the title. A failed query
// looks the same as a track with no timed lap.
std::optional<SessionRow> SessionStore::personalBest(const QString &trackId)
{
    QSqlQuery q(QSqlDatabase::database(m_name, false));
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT %1 FROM sessions WHERE track_id = ? AND best_lap_ms IS NOT NULL"
                             " ORDER BY best_lap_ms, start_ms LIMIT 1")
                  .arg(SessionColumns));
    q.addBindValue(trackId);
    if (!q.exec() || !q.next())
        return std::nullopt;
    return sessionRow(q);
}

// A name may have stood for several contents over time; the session that started last is taken.
std::optional<SessionRow> SessionStore::sessionOfFile(const QString &fileName)
{
    QSqlQuery q(QSqlDatabase::database(m_name, false));
    q.prepare(QStringLiteral("SELECT %1 FROM sessions WHERE hash IN (SELECT hash FROM log_names WHERE file_name = ?)"
                             " ORDER BY start_ms DESC LIMIT 1")
                  .arg(SessionColumns));
    q.addBindValue(fileName);
    if (!q.exec() || !q.next())
        return std::nullopt;
    return sessionRow(q);
}

QList<LapRow> SessionStore::laps(const QString &hash)
{
    QList<LapRow> rows;
    QSqlQuery q(QSqlDatabase::database(m_name, false));
    q.prepare(QStringLiteral("SELECT number, ms, valid, s1, s2, s3 FROM laps WHERE hash = ? ORDER BY number"));
    q.addBindValue(hash);
    if (!q.exec())
        return rows;
    while (q.next()) {
        LapRow row;
        row.number = q.value(0).toInt();
        row.ms = q.value(1).toLongLong();
        row.valid = q.value(2).toInt() != 0;
        // Sectors are given as a full set of three or not at all, so a reader needs to test only
        // for an empty list.
        if (!q.value(3).isNull() && !q.value(4).isNull() && !q.value(5).isNull())
            row.sectors = {q.value(3).toLongLong(), q.value(4).toLongLong(), q.value(5).toLongLong()};
        rows.append(row);
    }
    return rows;
}

QStringList SessionStore::fileNames(const QString &hash)
{
    QStringList names;
    QSqlQuery q(QSqlDatabase::database(m_name, false));
    q.prepare(QStringLiteral("SELECT file_name FROM log_names WHERE hash = ? ORDER BY file_name"));
    q.addBindValue(hash);
    if (q.exec()) {
        while (q.next())
            names.append(q.value(0).toString());
    }
    return names;
}

// An unknown id changes no row and returns false without setting an error. The name is stored as
// given, so trimming and refusing an empty one is up to the caller.
bool SessionStore::renameTrack(const QString &trackId, const QString &name)
{
    QSqlQuery q(QSqlDatabase::database(m_name, false));
    q.prepare(QStringLiteral("UPDATE tracks SET name = ? WHERE id = ?"));
    q.addBindValue(name);
    q.addBindValue(trackId);
    return (q.exec() || fail(q.lastError().text())) && q.numRowsAffected() == 1;
}

// A failed query, an unknown hash and a log stored without bytes all give an empty array, so the
// caller cannot tell them apart.
QByteArray SessionStore::logBytes(const QString &hash)
{
    QSqlQuery q(QSqlDatabase::database(m_name, false));
    q.prepare(QStringLiteral("SELECT bytes FROM log_bytes WHERE hash = ?"));
    q.addBindValue(hash);
    if (!q.exec() || !q.next())
        return {};
    return q.value(0).toByteArray();
}

} // namespace library
