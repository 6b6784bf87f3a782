#include "RunGuard.h"
#include "TestEnvironment.h"

#include <QProcess>
#include <QSystemSemaphore>
#include <QUuid>

#include <atomic>
#include <csignal>
#include <thread>

namespace {

constexpr int kStartMs = 10000;
// Long enough for a frozen first instance to have been noticed gone, and
// for a later start to have given up on a silent one.
constexpr int kDecisionMs = RunGuard::kHandOverTimeoutMs + 5000;
// A first instance that wakes up again looks at least once in this time.
constexpr int kPeerPollWindowMs = 600;

// One start of the guard as a process of its own (runguard_peer), whose
// printed lines the test reads.
class Peer
{
public:
    Peer() { m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel); }
    ~Peer()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.kill();
        m_process.waitForFinished(kStartMs);
    }

    void start(const QString &key, const QString &path = QString())
    {
        QStringList arguments{key};
        if (!path.isEmpty())
            arguments << path;
        m_process.start(QStringLiteral(OKIRO_RUNGUARD_PEER_PATH), arguments);
    }

    bool waitForLine(const QString &line, int ms)
    {
        return QTest::qWaitFor([&] { return lines().contains(line); }, ms);
    }

    QStringList lines()
    {
        m_output += QString::fromUtf8(m_process.readAllStandardOutput());
        return m_output.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    void signal(int number) { ::kill(pid_t(m_process.processId()), number); }
    bool isRunning() const { return m_process.state() != QProcess::NotRunning; }

    // The exit code, or -1 when the process did not end in time by itself.
    int waitForExit(int ms)
    {
        if (!QTest::qWaitFor([&] { return !isRunning(); }, ms))
            return -1;
        return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
    }

private:
    QProcess m_process;
    QString m_output;
};

// A later start on a thread of its own, on a guard object of its own.
class LaterStart
{
public:
    LaterStart(const QString &key, const QString &path)
        : m_guard(key)
    {
        m_guard.setIncomingFilePath(path);
        m_thread = std::thread([this] {
            m_claim = m_guard.claimPrimary();
            m_done = true;
        });
    }
    ~LaterStart() { m_thread.join(); }

    bool isDone() const { return m_done; }
    RunGuard::Claim claim() const { return m_claim; }
    RunGuard &guard() { return m_guard; }

private:
    RunGuard m_guard;
    RunGuard::Claim m_claim = RunGuard::Claim::NoAnswer;
    std::atomic<bool> m_done{false};
    std::thread m_thread;
};

// Plays the running instance until every later start has decided: takes
// what arrives every few milliseconds and returns it.
QStringList takeUntilDecided(RunGuard &primary, const QList<LaterStart *> &starts)
{
    QStringList taken;
    // A start that has not decided in time shows in its claim.
    (void)QTest::qWaitFor(
        [&] {
            const QString path = primary.takeIncomingPath();
            if (!path.isEmpty())
                taken << path;
            return std::all_of(starts.begin(), starts.end(), [](const LaterStart *s) { return s->isDone(); });
        },
        kDecisionMs);
    return taken;
}

} // namespace

// Two guard objects on one key meet exactly as two processes would: each has
// its own attachment to the shared segment. Where a first instance must be
// frozen or killed, it is a real process.
class TestRunGuard : public QObject
{
    Q_OBJECT
    QString m_key;

private Q_SLOTS:
    void init() { m_key = QUuid::createUuid().toString(QUuid::WithoutBraces); }
    // What a killed peer leaves behind goes: a guard built once more removes
    // the segment, and semaphores created here take over the peer's ones,
    // which are removed with them.
    void cleanup()
    {
        { RunGuard sweep(m_key); }
        for (const char *suffix : {"_memLockKey", "_sharedmemKey"})
            QSystemSemaphore(RunGuard::derivedKey(m_key, QLatin1String(suffix)), 1, QSystemSemaphore::Create);
    }

    void derivedKeysAreSha1Hex()
    {
        const QString key = RunGuard::derivedKey(QStringLiteral("kvnxi_txc_hpl"), QStringLiteral("_memLockKey"));
        QCOMPARE(key.size(), 40);
        QCOMPARE(key, QString::fromLatin1(QCryptographicHash::hash("kvnxi_txc_hpl_memLockKey",
                                                                   QCryptographicHash::Sha1).toHex()));
        QVERIFY(key != RunGuard::derivedKey(QStringLiteral("kvnxi_txc_hpl"), QStringLiteral("_sharedmemKey")));
    }

    void firstStartWithoutPath()
    {
        RunGuard guard(m_key);
        QCOMPARE(guard.claimPrimary(), RunGuard::Claim::Primary);
        QVERIFY(guard.isPrimary());
        QCOMPARE(guard.takeIncomingPath(), QString());
    }

    void firstStartWithPathIsTakenOnce()
    {
        RunGuard guard(m_key);
        QByteArray arg("/tmp/settings.okiro7");
        guard.setIncomingFilePath(arg.data());
        QCOMPARE(guard.claimPrimary(), RunGuard::Claim::Primary);
        QCOMPARE(guard.takeIncomingPath(), QStringLiteral("/tmp/settings.okiro7"));
        QCOMPARE(guard.takeIncomingPath(), QString());
    }

    void handOver_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("received");
        QTest::newRow("ten characters") << "/tmp/a.osl" << "/tmp/a.osl";
        QTest::newRow("cyrillic") << QStringLiteral("/tmp/лог.olog") << QStringLiteral("/tmp/лог.olog");
        QTest::newRow("no path") << "" << "just_focus";
        QTest::newRow("1001 characters") << QString(1001, QLatin1Char('a')) << "just_focus";
        QTest::newRow("1000 bytes do not fit") << QString(1000, QLatin1Char('a')) << "just_focus";
        QTest::newRow("600 cyrillic letters do not fit") << QString(600, QChar(0x0416)) << "just_focus";
        QTest::newRow("999 bytes fit") << QString(999, QLatin1Char('b')) << QString(999, QLatin1Char('b'));
    }
    void handOver()
    {
        QFETCH(QString, path);
        QFETCH(QString, received);
        RunGuard primary(m_key);
        QCOMPARE(primary.claimPrimary(), RunGuard::Claim::Primary);

        LaterStart second(m_key, path);
        QCOMPARE(takeUntilDecided(primary, {&second}), QStringList{received});
        QCOMPARE(second.claim(), RunGuard::Claim::HandedOver);
        QVERIFY(!second.guard().isPrimary());
        QCOMPARE(second.guard().takeIncomingPath(), path); // a later start never reads the segment
        QCOMPARE(primary.takeIncomingPath(), QString());   // the record was cleared
    }

    void simultaneousStartsAreAllTaken()
    {
        RunGuard primary(m_key);
        QCOMPARE(primary.claimPrimary(), RunGuard::Claim::Primary);
        const QStringList paths{QStringLiteral("/tmp/first.okiro7"), QStringLiteral("/tmp/b.zor12"),
                                QStringLiteral("/tmp/c.osl")};
        LaterStart one(m_key, paths.at(0));
        LaterStart two(m_key, paths.at(1));
        LaterStart three(m_key, paths.at(2));
        QStringList taken = takeUntilDecided(primary, {&one, &two, &three});
        taken.sort();
        QStringList expected = paths;
        expected.sort();
        QCOMPARE(taken, expected);
        for (const LaterStart *start : {&one, &two, &three})
            QCOMPARE(start->claim(), RunGuard::Claim::HandedOver);
    }

    void nextStartBecomesPrimaryAfterExit()
    {
        {
            RunGuard first(m_key);
            QCOMPARE(first.claimPrimary(), RunGuard::Claim::Primary);
        }
        RunGuard next(m_key);
        QCOMPARE(next.claimPrimary(), RunGuard::Claim::Primary);
    }

    // ---- real first instances ----

    void livingFirstInstanceTakesThePath()
    {
        Peer first;
        first.start(m_key);
        QVERIFY(first.waitForLine(QStringLiteral("primary"), kStartMs));

        Peer second;
        second.start(m_key, QStringLiteral("/tmp/заезд.olog"));
        QCOMPARE(second.waitForExit(kDecisionMs), 0);
        QCOMPARE(second.lines(), QStringList{QStringLiteral("handed-over")});
        QVERIFY(first.waitForLine(QStringLiteral("taken /tmp/заезд.olog"), kStartMs));
    }

    void goneFirstInstanceIsReplaced_data()
    {
        QTest::addColumn<bool>("frozen");
        QTest::newRow("killed just before the second start") << false;
        QTest::newRow("frozen at the second start, killed 800 ms later") << true;
    }
    void goneFirstInstanceIsReplaced()
    {
        QFETCH(bool, frozen);
        Peer first;
        first.start(m_key);
        QVERIFY(first.waitForLine(QStringLiteral("primary"), kStartMs));
        first.signal(frozen ? SIGSTOP : SIGKILL);

        Peer second;
        second.start(m_key, QStringLiteral("/tmp/a.okiro7"));
        if (frozen) {
            QTest::qWait(800);
            first.signal(SIGKILL);
        }
        // The second start runs on as the first instance, with its own file.
        QVERIFY(second.waitForLine(QStringLiteral("taken /tmp/a.okiro7"), kDecisionMs));
        QCOMPARE(second.lines().first(), QStringLiteral("primary"));
        QVERIFY(second.isRunning());
    }

    void silentFirstInstanceIsReported()
    {
        Peer first;
        first.start(m_key);
        QVERIFY(first.waitForLine(QStringLiteral("primary"), kStartMs));
        first.signal(SIGSTOP);

        Peer second;
        second.start(m_key, QStringLiteral("/tmp/b.zor12"));
        QCOMPARE(second.waitForExit(kDecisionMs), 1);
        QCOMPARE(second.lines(), QStringList{QStringLiteral("no-answer")});

        // The path reported as not handed over is not opened once the first
        // instance wakes up.
        first.signal(SIGCONT);
        QTest::qWait(kPeerPollWindowMs);
        QCOMPARE(first.lines(), QStringList{QStringLiteral("primary")});
    }
};

OKIRO_TEST_MAIN(TestRunGuard)
#include "tst_app_runguard.moc"
