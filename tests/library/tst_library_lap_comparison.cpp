// The lap analysis compared with laps of the library's other sessions at the
// same track: the personal best there (from any session, this one too) and
// a lap of another session picked by the user, each on the distance of the
// lap shown, with the channels both logs record.

#include "LapAnalysisModel.h"
#include "LibraryFixtures.h"
#include "SessionsModel.h"
#include "TestEnvironment.h"
#include "oKiro.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <memory>

namespace {

constexpr int LibraryWaitMs = 60000;
const QString Today = QStringLiteral("today.olog");
const QString Fast = QStringLiteral("fast.olog");
const QString Slow = QStringLiteral("slow.olog");

struct FoundLap
{
    int index = -1;
    double ms = 0;
};

} // namespace

class TestLibraryLapComparison : public QObject
{
    Q_OBJECT
    std::unique_ptr<oKiro> m_kernel;
    SessionsModel *m_sessions = nullptr;

    QString pathOf(const QString &name) const { return QDir(m_kernel->dataFolder()).filePath(name); }

    // The laps of a log of the data folder as the laps page finds them.
    QVariantList lapsOf(const QString &name)
    {
        return m_kernel->findLapsInLog(pathOf(name)).value(QStringLiteral("lapsList")).toList();
    }

    // The fastest whole lap of a log, or its `n`th from 0.
    FoundLap lapOf(const QString &name, int n = -1)
    {
        const QVariantList laps = lapsOf(name);
        FoundLap found;
        for (int i = 0; i < laps.size(); ++i) {
            const QVariantMap lap = laps.at(i).toMap();
            const double ms = lap.value(QStringLiteral("lapTimeMsecs")).toDouble();
            if (n >= 0 ? i == n : lap.value(QStringLiteral("isLapValid")).toBool() && (found.index < 0 || ms < found.ms))
                found = {i, ms};
        }
        return found;
    }

    // Opens a lap of a log of the data folder: the analysis of a search of it.
    bool open(LapAnalysisModel &model, const QString &name, int lap)
    {
        lapsOf(name);
        model.setKernelObject(m_kernel.get());
        return model.openLogLap(m_kernel->lapSearchCount(), lap);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Three sessions of one circuit on three days, at three paces; the
        // session analysed records two channels, the others the first alone.
        QString folder;
        {
            oKiro first;
            folder = first.dataFolder();
        }
        libtest::Circuit today;
        today.sensorChannels = 2;
        libtest::Circuit fast;
        fast.day = 10;
        fast.pace = 1.1;
        fast.seed = 7;
        libtest::Circuit slow;
        slow.day = 12;
        slow.pace = 0.92;
        slow.seed = 9;
        QVERIFY(libtest::writeFile(QDir(folder).filePath(Today), libtest::circuitLog(today)));
        QVERIFY(libtest::writeFile(QDir(folder).filePath(Fast), libtest::circuitLog(fast)));
        QVERIFY(libtest::writeFile(QDir(folder).filePath(Slow), libtest::circuitLog(slow)));
        m_kernel = std::make_unique<oKiro>();
        m_sessions = qobject_cast<SessionsModel *>(m_kernel->sessions());
        QVERIFY(m_sessions);
        QTRY_COMPARE_WITH_TIMEOUT(m_sessions->trackCount(), 1, LibraryWaitMs);
        m_sessions->setCurrentTrack(0);
        QTRY_COMPARE_WITH_TIMEOUT(m_sessions->sessionCount(), 3, LibraryWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(!m_sessions->building(), LibraryWaitMs);
    }

    void cleanupTestCase() { m_kernel.reset(); }

    // The comparison lap lies on the lap's distance: at the finish the
    // difference is the difference of the lap times; the channel both logs
    // record is drawn for it, the one its log lacks is not.
    void comparedWithAnotherSessionsLap_data()
    {
        QTest::addColumn<QString>("opened");
        QTest::addColumn<int>("choice");      // TrackBestLap, or SessionLap for `log`'s lap `lap`
        QTest::addColumn<QString>("log");
        QTest::addColumn<int>("lap");         // from 0; -1: its best
        QTest::addColumn<bool>("otherLog");

        QTest::newRow("the best at the track, another session's") << Today << int(LapAnalysisModel::TrackBestLap) << Fast << -1 << true;
        QTest::newRow("the best at the track, a lap of this log") << Fast << int(LapAnalysisModel::TrackBestLap) << Fast << -1 << false;
        QTest::newRow("a lap of another session picked") << Today << int(LapAnalysisModel::SessionLap) << Slow << 2 << true;
        QTest::newRow("a lap picked, the faster session") << Slow << int(LapAnalysisModel::SessionLap) << Today << 1 << true;
    }

    void comparedWithAnotherSessionsLap()
    {
        QFETCH(QString, opened);
        QFETCH(int, choice);
        QFETCH(QString, log);
        QFETCH(int, lap);
        QFETCH(bool, otherLog);

        const FoundLap expected = lapOf(log, lap);
        QVERIFY(expected.index >= 0);
        // The lap shown: the first whole lap that is not the one compared with.
        int shown = 0;
        while (opened == log && shown == expected.index)
            ++shown;
        // The channels the compared log records, as the page names them.
        LapAnalysisModel probe;
        QVERIFY(open(probe, log, expected.index));
        const QStringList otherChannels = probe.channelNames();

        LapAnalysisModel model;
        QVERIFY(open(model, opened, shown));
        QVERIFY(model.ready());
        const QVariantList choices = model.comparisonChoices();
        QVERIFY(choices.contains(int(LapAnalysisModel::TrackBestLap)));
        QVERIFY(choices.contains(int(LapAnalysisModel::PickSessionLap)));
        QVERIFY(!choices.contains(int(LapAnalysisModel::SessionLap)));
        // The entry that asks for a lap is the page's: no comparison of itself.
        const int before = model.comparisonIndex();
        model.setComparisonIndex(LapAnalysisModel::PickSessionLap);
        QCOMPARE(model.comparisonIndex(), before);

        if (choice == LapAnalysisModel::TrackBestLap) {
            model.setComparisonIndex(choice);
        } else {
            QSignalSpy choicesSpy(&model, &LapAnalysisModel::choicesChanged);
            QVERIFY(model.compareWithSessionLap(log, expected.index + 1));
            QCOMPARE(choicesSpy.size(), 1);
            QVERIFY(model.comparisonChoices().contains(int(LapAnalysisModel::SessionLap)));
        }
        QCOMPARE(model.comparisonIndex(), choice);
        QVERIFY(model.hasComparison());
        QCOMPARE(model.comparisonLapTimeMs(), expected.ms);
        QCOMPARE(model.comparisonLogName(), otherLog ? log : QString());
        model.setCursorDistance(model.lapLength());
        QVERIFY(qAbs(model.deltaSeconds() - (model.lapTimeMs() - expected.ms) / 1000) < 0.0005);
        QVERIFY(qAbs(model.comparisonTimeMs() - expected.ms) < 0.5);
        model.setCursorDistance(model.lapLength() / 2);
        QVERIFY(std::isfinite(model.deltaSeconds()));
        QVERIFY(std::isfinite(model.comparisonSpeed()));

        for (int c = 0; c < model.channelNames().size(); ++c) {
            model.setChannelIndex(c);
            const bool both = otherChannels.contains(model.channelNames().at(c));
            QCOMPARE(model.comparisonHasChannel(), both);
            QCOMPARE(std::isfinite(model.comparisonChannelValue()), both);
            QCOMPARE(model.comparisonChannelSeries().x.empty(), !both);
        }
    }

    // The personal best read from the library is the fastest whole lap of
    // every session at the track.
    void theTracksBestIsTheFastestOfEverySession()
    {
        double fastest = 0;
        for (const QString &name : {Today, Fast, Slow}) {
            const FoundLap best = lapOf(name);
            if (fastest == 0 || best.ms < fastest)
                fastest = best.ms;
        }
        LapAnalysisModel model;
        QVERIFY(open(model, Slow, 1));
        model.setComparisonIndex(LapAnalysisModel::TrackBestLap);
        QCOMPARE(model.comparisonLapTimeMs(), fastest);
        QCOMPARE(model.comparisonLogName(), Fast);
        QVERIFY(model.comparisonName().startsWith(LapAnalysisModel::TrackBestName));
    }

    // A lap that cannot be read leaves the comparison as it stood and says
    // why; a log the library does not know offers no laps of other sessions.
    void lapsThatCannotBeCompared()
    {
        LapAnalysisModel model;
        QVERIFY(open(model, Today, 1));
        const int before = model.comparisonIndex();
        QSignalSpy failed(&model, &LapAnalysisModel::comparisonFailed);
        QVERIFY(!model.compareWithSessionLap(Slow, 999));
        QVERIFY(!model.compareWithSessionLap(QStringLiteral("unknown.olog"), 1));
        QCOMPARE(failed.size(), 2);
        QVERIFY(!failed.at(1).at(0).toString().isEmpty());
        QCOMPARE(model.comparisonIndex(), before);
        QVERIFY(!model.comparisonChoices().contains(int(LapAnalysisModel::SessionLap)));

        QTemporaryDir elsewhere;
        const QString stranger = elsewhere.filePath(QStringLiteral("stranger.olog"));
        QVERIFY(libtest::writeFile(stranger, libtest::circuitLog({})));
        m_kernel->findLapsInLog(stranger);
        LapAnalysisModel alone;
        alone.setKernelObject(m_kernel.get());
        QVERIFY(alone.openLogLap(m_kernel->lapSearchCount(), 1));
        QVERIFY(!alone.comparisonChoices().contains(int(LapAnalysisModel::TrackBestLap)));
        QVERIFY(!alone.comparisonChoices().contains(int(LapAnalysisModel::PickSessionLap)));
        QVERIFY(!alone.compareWithSessionLap(Slow, 1));
    }
};

OKIRO_TEST_MAIN(TestLibraryLapComparison)
#include "tst_library_lap_comparison.moc"
