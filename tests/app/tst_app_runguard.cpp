#include "RunGuard.h"
#include "TestEnvironment.h"

#include <QUuid>
#include <memory>

// Two guard objects on one key meet exactly as two processes would: each has
// its own attachment to the shared segment.
class TestRunGuard : public QObject
{
    Q_OBJECT
    QString m_key;

private Q_SLOTS:
    void init() { m_key = QUuid::createUuid().toString(QUuid::WithoutBraces); }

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
        QVERIFY(guard.claimPrimary());
        QVERIFY(guard.isPrimary());
        QCOMPARE(guard.takeIncomingPath(), QString());
    }

    void firstStartWithPathIsTakenOnce()
    {
        RunGuard guard(m_key);
        QByteArray arg("/tmp/settings.okiro7");
        guard.setIncomingFilePath(arg.data());
        QVERIFY(guard.claimPrimary());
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
        QTest::newRow("1000 characters, 1000 bytes: nothing") << QString(1000, QLatin1Char('a')) << "";
        QTest::newRow("600 cyrillic letters: nothing") << QString(600, QChar(0x0416)) << "";
        QTest::newRow("999 bytes fit") << QString(999, QLatin1Char('b')) << QString(999, QLatin1Char('b'));
    }
    void handOver()
    {
        QFETCH(QString, path);
        QFETCH(QString, received);
        RunGuard primary(m_key);
        QVERIFY(primary.claimPrimary());

        auto second = std::make_unique<RunGuard>(m_key);
        second->setIncomingFilePath(path);
        QVERIFY(!second->claimPrimary());
        QVERIFY(!second->isPrimary());
        QCOMPARE(second->takeIncomingPath(), path); // a second start never reads the segment
        second.reset();

        QCOMPARE(primary.takeIncomingPath(), received);
        QCOMPARE(primary.takeIncomingPath(), QString()); // the segment was zeroed
    }

    void laterRecordReplacesEarlier()
    {
        RunGuard primary(m_key);
        QVERIFY(primary.claimPrimary());
        for (const char *p : {"/tmp/first.okiro7", "/tmp/b.zor12"}) {
            RunGuard second(m_key);
            second.setIncomingFilePath(QString::fromLatin1(p));
            QVERIFY(!second.claimPrimary());
        }
        QCOMPARE(primary.takeIncomingPath(), QStringLiteral("/tmp/b.zor12"));
    }

    void nextStartBecomesPrimaryAfterExit()
    {
        {
            RunGuard first(m_key);
            QVERIFY(first.claimPrimary());
        }
        RunGuard next(m_key);
        QVERIFY(next.claimPrimary());
    }
};

OKIRO_TEST_MAIN(TestRunGuard)
#include "tst_app_runguard.moc"
