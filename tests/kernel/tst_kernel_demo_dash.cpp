// The demo's fake dash as scripts/run starts it: the okiro-fake-device
// executable, without arguments or a port in its environment, on the free
// port it prints. The kernel finds it holding the program's factory
// settings, lists its logs, downloads them, finds laps in them and exports
// them; a dash whose logs were deleted lists none.

#include "oKiro.h"

#include "CustomAnalogSensor.h"
#include "KernelTestTools.h"
#include "OkiroEnums.h"
#include "OkiroSettings.h"
#include "OlogReader.h"
#include "RepliesLink.h"
#include "TestEnvironment.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <algorithm>
#include <memory>

using namespace replies_test;

namespace {

constexpr int kStartMs = 10000;
constexpr int kDownloadWaitMs = 30000;

// The executable started as scripts/run starts it; ended with the test.
class DemoDashProcess
{
public:
    ~DemoDashProcess()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(kStartMs);
        }
    }

    // Starts it and reads the port from its first line, as scripts/run
    // does; 0 when it printed none.
    quint16 start()
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("OKIRO_DEVICE_PORT"));
        m_process.setProcessEnvironment(environment);
        m_process.setProgram(QStringLiteral(OKIRO_FAKE_DEVICE));
        m_process.start();
        if (!m_process.waitForStarted(kStartMs))
            return 0;
        if (!QTest::qWaitFor([this] { return m_process.canReadLine(); }, kStartMs))
            return 0;
        const QString line = QString::fromUtf8(m_process.readLine());
        const QRegularExpressionMatch port = QRegularExpression(QStringLiteral("127\\.0\\.0\\.1:([0-9]+)")).match(line);
        return port.hasMatch() ? quint16(port.captured(1).toUInt()) : 0;
    }

private:
    QProcess m_process;
};

// A kernel pointed at the demo dash, past its connection chain.
struct DemoLink
{
    std::unique_ptr<oKiro> kernel;
    bool synced = false;
    bool differs = false;

    bool connect(quint16 port)
    {
        qputenv("OKIRO_DEVICE_PORT", QByteArray::number(port));
        kernel = std::make_unique<oKiro>();
        QSignalSpy syncedSpy(kernel.get(), &oKiro::syncCompletedSignal);
        QSignalSpy differsSpy(kernel.get(), &oKiro::showSyncDiaglog);
        const bool settled = QTest::qWaitFor([&] { return syncedSpy.count() + differsSpy.count() > 0; }, kLinkWaitMs);
        synced = syncedSpy.count() > 0;
        differs = differsSpy.count() > 0;
        return settled;
    }

    QVariantList logList()
    {
        QSignalSpy listed(kernel.get(), &oKiro::logsFileListUpdateSignal);
        kernel->sendToOkiroQueue(kCommand, oKiroEnums::GetLogFilesList, 1);
        if (!listed.wait(kReplyWaitMs))
            return {QStringLiteral("no list")};
        return kernel->logsFilesList();
    }

    // Downloads dash log `index` under `name`; its path, or empty.
    QString download(int index, const QString &name)
    {
        QSignalSpy stored(kernel.get(), &oKiro::localLogsFileListUpdateSignal);
        QSignalSpy messages(kernel.get(), &oKiro::showInfoMessage);
        kernel->setLogNameToSave(name);
        kernel->sendToOkiroQueue(kCommand, oKiroEnums::GetLogFile, uint(index));
        if (!QTest::qWaitFor([&] { return stored.count() + messages.count() > 0; }, kDownloadWaitMs)
            || stored.isEmpty())
            return {};
        for (const QVariant &file : kernel->localLogsFilesList())
            if (file.toMap().value(QStringLiteral("name")).toString() == name + QStringLiteral(".olog"))
                return file.toMap().value(QStringLiteral("apath")).toString();
        return {};
    }
};

// The samples of channel `id`; empty when the log has no such channel.
QVector<int16_t> samples(const OlogData &log, uint8_t id)
{
    const int index = int(log.channelIds.indexOf(id));
    if (index < 0 || log.isMismatched(id))
        return {};
    QVector<int16_t> values;
    for (uint32_t r = 0; r < log.recordCount; ++r)
        values.append(bin::get<int16_t>(log.channelData(index), int(r * 2)));
    return values;
}

} // namespace

class TestKernelDemoDash : public QObject
{
    Q_OBJECT

    DemoDashProcess m_dash;
    quint16 m_port = 0;

private Q_SLOTS:
    void initTestCase()
    {
        m_port = m_dash.start();
        QVERIFY2(m_port != 0, "the fake dash printed no port");
    }

    void init()
    {
        ktest::cleanStoreClosedPort();
    }

    void holdsTheProgramsFactorySettings()
    {
        // The program's first start builds the factory image; the dash holds
        // the same, so the settings check finds both alike.
        DemoLink link;
        QVERIFY(link.connect(m_port));
        QVERIFY(link.synced);
        QVERIFY(!link.differs);
    }

    void anApplyChangesOnlyWhatTheUserChanged()
    {
        // Its own dash, as the apply changes its settings. The first apply
        // after connecting sends the extra block the dash holds from the
        // factory with the one received CAN message the user switched on:
        // that bit is all that differs, and the dash, holding the same
        // image, answers the settings check that both are alike.
        DemoDashProcess dash;
        const quint16 port = dash.start();
        QVERIFY(port != 0);
        DemoLink link;
        QVERIFY(link.connect(port));
        QVERIFY(link.synced);
        oKiro &kernel = *link.kernel;
        const QByteArray before = kernel.dashImageBytes();

        OkiroSettings *settings = kernel.currentOkiroSettings();
        settings->extra()->customCan()->canInMessages().at(0)->setIsMessageEnabled(true);
        settings->extra()->setCustomCanHasChanges(true);
        QSignalSpy synced(&kernel, &oKiro::syncCompletedSignal);
        QSignalSpy differs(&kernel, &oKiro::showSyncDiaglog);
        kernel.applyNewOkiroSettings();
        QVERIFY(QTest::qWaitFor([&] { return synced.count() + differs.count() > 0; }, kReplyWaitMs));
        QCOMPARE(differs.count(), 0);

        const QByteArray after = kernel.dashImageBytes();
        QList<int> changed;
        for (int i = 0; i < before.size(); ++i)
            if (before.at(i) != after.at(i))
                changed.append(i);
        constexpr int firstMessageBits = 16588 + 428 + 4; // extra block, CAN block, message 0
        QCOMPARE(changed, QList<int>{firstMessageBits});
        QCOMPARE(uint8_t(after.at(firstMessageBits)) ^ uint8_t(before.at(firstMessageBits)), 0x40);
    }

    void itsSettingsReadAsTheFactorySettings()
    {
        // A program holding other settings downloads the dash's: Russian
        // names and the factory values, byte for byte what a reset makes.
        QSettings().setValue(ktest::kDashKey, healthyDashImage(QStringLiteral("другие")));
        QSettings().sync();
        DemoLink link;
        QVERIFY(link.connect(m_port));
        QVERIFY(link.differs);
        oKiro &kernel = *link.kernel;
        QCOMPARE(int(kernel.currentOkiroSettings()->commonSettings()->isRu()), 0);

        QSignalSpy downloaded(&kernel, &oKiro::newConfigDownloadedFromOkiro);
        kernel.sendToOkiroQueue(kCommand, oKiroEnums::GetSettings, 0);
        QVERIFY(downloaded.wait(kReplyWaitMs));
        OkiroSettings *dash = kernel.currentOkiroSettings();
        QCOMPARE(int(dash->commonSettings()->isRu()), 1);
        QCOMPARE(int(dash->commonSettings()->currEcuProtocol()), 4);
        QCOMPARE(int(dash->commonSettings()->gearsCount()), 5);
        QCOMPARE(dash->customAnalogSensors().at(0)->name(), QStringLiteral("Бак"));
        const struct
        {
            int id;
            const char *name;
        } names[] = {{1, "Давление масла"}, {3, "Температура ОЖ"}, {16, "Обороты двигателя"}, {17, "Скорость"}};
        for (const auto &sensor : names)
            QCOMPARE(kernel.getSensor(uint8_t(sensor.id))->sensorName(), QString::fromUtf8(sensor.name));

        const QByteArray dashImage = kernel.dashImageBytes();
        kernel.resetOkiroSettings();
        QCOMPARE(dashImage, kernel.dashImageBytes());
    }

    void listsItsLogs()
    {
        DemoLink link;
        QVERIFY(link.connect(m_port));
        const QVariantList list = link.logList();
        const QStringList expected[] = {{"17 May", "10:12", "17 May", "10:15"},
                                        {"17 May", "11:05", "17 May", "11:10"},
                                        {"17 May", "14:40", "17 May", "14:44"}};
        QCOMPARE(list.size(), 3);
        for (int i = 0; i < 3; ++i) {
            const QVariantMap log = list.at(i).toMap();
            const QStringList times = {log.value("startDate").toString(), log.value("startTime").toString(),
                                       log.value("endDate").toString(), log.value("endTime").toString()};
            QCOMPARE(times, expected[i]);
            QVERIFY(log.value("percent").toInt() > 0);
        }
    }

    void itsLogsHoldLapsAndEngineData_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("minutes");
        QTest::addColumn<int>("laps");
        QTest::newRow("first") << 0 << 3 << 3;
        QTest::newRow("second") << 1 << 5 << 6;
        QTest::newRow("third") << 2 << 4 << 5;
    }
    void itsLogsHoldLapsAndEngineData()
    {
        QFETCH(int, index);
        QFETCH(int, minutes);
        QFETCH(int, laps);
        DemoLink link;
        QVERIFY(link.connect(m_port));
        oKiro &kernel = *link.kernel;
        const QString path = link.download(index, QStringLiteral("demo %1").arg(index + 1));
        QVERIFY2(!path.isEmpty(), "the log was not downloaded");

        // The laps page finds laps of 45 to 50 s with the log's own start
        // line (the factory settings hold none).
        const QVariantMap found = kernel.findLapsInLog(path);
        QVERIFY2(!found.contains("lapsError"), qPrintable(found.value("lapsError").toString()));
        QCOMPARE(found.value("lapsCount").toInt(), laps);
        QVERIFY(found.value("startPointLat").toFloat() != 0);
        const double best = found.value("bestLapMsec").toDouble();
        QVERIFY2(best > 40000 && best < 55000, qPrintable(QString::number(best)));

        // Engine and GPS channels, every one as long as the log, with values
        // a car gives.
        QByteArray logData;
        OlogData log;
        QVERIFY(olog::readOlogFile(path, logData, log));
        QCOMPARE(log.logRate, uint8_t(30));
        QVERIFY(log.mismatchedChannels.isEmpty());
        QCOMPARE(int(log.recordCount), minutes * 60 * 30);
        QVERIFY(log.channelIds.contains(uint8_t(oKiroEnums::Module_GPS)));
        const struct
        {
            uint8_t id;
            int low, high;
        } ranges[] = {{16, 900, 7200}, {17, 20, 170}, {3, 70, 100}, {2, 75, 115}, {19, 1, 5}, {18, 0, 100}};
        for (const auto &range : ranges) {
            const QVector<int16_t> values = samples(log, range.id);
            QVERIFY2(!values.isEmpty(), qPrintable(QString::number(range.id)));
            const auto [low, high] = std::minmax_element(values.cbegin(), values.cend());
            QVERIFY2(*low >= range.low && *high <= range.high,
                     qPrintable(QStringLiteral("channel %1: %2 to %3").arg(range.id).arg(*low).arg(*high)));
        }

        // The export page writes them out, named as the program names them.
        QTemporaryDir out;
        const QString csv = out.filePath(QStringLiteral("demo.csv"));
        QCOMPARE(kernel.convertOlogToCSV(path, csv, false), 1);
        QFile file(csv);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray head = file.readLine();
        QVERIFY2(head.contains("RPM") && head.contains("Speed"), head.constData());
    }

    void answersTheCalibrations()
    {
        // Its own dash, as the calibrations are applied to it. The
        // accelerometer's offsets come into the settings; the start line it
        // measures is the one its logs cross.
        DemoDashProcess dash;
        const quint16 port = dash.start();
        QVERIFY(port != 0);
        DemoLink link;
        QVERIFY(link.connect(port));
        oKiro &kernel = *link.kernel;
        GpsAccelerationMeasureSettings *gps
            = kernel.currentOkiroSettings()->commonSettings()->gpsAccelerationMeasureSettings();

        QSignalSpy calibrated(&kernel, &oKiro::accelerometerCalibrationDataRecieved);
        kernel.sendToOkiroQueue(kCommand, oKiroEnums::AccelerometerCalibration, 0);
        QVERIFY(calibrated.wait(kReplyWaitMs));
        QCOMPARE(int(gps->accXCalibrationValue()), 37);
        QCOMPARE(int(gps->accYCalibrationValue()), -12);

        QSignalSpy messages(&kernel, &oKiro::showInfoMessage);
        kernel.sendToOkiroQueue(kCommand, oKiroEnums::StartLineCalibration, 0);
        QVERIFY(QTest::qWaitFor([&] { return !messages.isEmpty(); }, kDownloadWaitMs));
        QCOMPARE(messages.first().first().toString(), QStringLiteral("Настройки стартовой линии применены"));
        QCOMPARE(messages.count(), 1); // a course was recognised

        const QString path = link.download(0, QStringLiteral("calibrated"));
        QVERIFY2(!path.isEmpty(), "the log was not downloaded");
        QByteArray logData;
        OlogData log;
        QVERIFY(olog::readOlogFile(path, logData, log));
        QVERIFY(log.startPointLat != 0);
        QVERIFY(qAbs(log.startPointLat - gps->startPointLat()) < 1e-5f);
        QVERIFY(qAbs(log.startPointLon - gps->startPointLon()) < 1e-5f);
        QVERIFY(qAbs(log.startPointCourse - gps->startPointCourse()) < 0.01f);
    }

    void aDashWithoutLogsListsNone()
    {
        // Its own dash, as deleting its logs cannot be undone.
        DemoDashProcess dash;
        const quint16 port = dash.start();
        QVERIFY(port != 0);
        DemoLink link;
        QVERIFY(link.connect(port));
        QCOMPARE(link.logList().size(), 3);

        oKiro &kernel = *link.kernel;
        kernel.sendToOkiroQueue(kCommand, oKiroEnums::ClearLogs, 0);
        const QVariantList list = link.logList();
        QVERIFY(list.isEmpty());
    }
};

OKIRO_TEST_MAIN(TestKernelDemoDash)
#include "tst_kernel_demo_dash.moc"
