// The kernel keeps the library of sessions in step with its data folder:
// the logs found there at start go in in the background, a log imported
// goes in at once, a log deleted from the log files dialog leaves.

#include "LibraryFixtures.h"
#include "SessionsModel.h"
#include "TestEnvironment.h"
#include "oKiro.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {
constexpr int LibraryWaitMs = 60000;
}

class TestLibraryKernel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theLibraryFollowsTheDataFolder()
    {
        // A log already there before the start.
        {
            oKiro first;
            QVERIFY(libtest::writeFile(QDir(first.dataFolder()).filePath(QStringLiteral("early.olog")),
                                       libtest::circuitLog({})));
        }
        oKiro kernel;
        auto *sessions = qobject_cast<SessionsModel *>(kernel.property("sessions").value<QObject *>());
        QVERIFY(sessions);
        QTRY_COMPARE_WITH_TIMEOUT(sessions->trackCount(), 1, LibraryWaitMs);
        sessions->setCurrentTrack(0);
        QCOMPARE(sessions->sessionCount(), 1);

        // Imported from disk: in at once, on the same track.
        QTemporaryDir elsewhere;
        libtest::Circuit other;
        other.day = 20;
        other.seed = 77;
        const QString picked = elsewhere.filePath(QStringLiteral("picked.olog"));
        QVERIFY(libtest::writeFile(picked, libtest::circuitLog(other)));
        QCOMPARE(kernel.importOlog(picked), QString());
        QTRY_COMPARE_WITH_TIMEOUT(sessions->sessionCount(), 2, LibraryWaitMs);
        QCOMPARE(sessions->sessions().at(0).toMap().value(QStringLiteral("logFile")).toString(),
                 QStringLiteral("picked.olog"));

        // Deleted from the log files dialog: out.
        kernel.deleteFileWithAbsolutePath(QDir(kernel.dataFolder()).filePath(QStringLiteral("picked.olog")));
        QCOMPARE(sessions->sessionCount(), 1);
        QCOMPARE(sessions->sessions().at(0).toMap().value(QStringLiteral("logFile")).toString(),
                 QStringLiteral("early.olog"));
    }
};

OKIRO_TEST_MAIN(TestLibraryKernel)
#include "tst_library_kernel.moc"
