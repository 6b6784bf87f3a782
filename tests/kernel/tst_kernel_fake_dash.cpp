// The fake dash as the demo and the page tests meet it: it answers a screen
// mode change and keeps the mode over a reconnection, answers the trip
// request, and takes every settings section it receives into its own image,
// so that the sync check after an apply finds both sides alike; it keeps a
// reference lap it receives and confirms erasing it. Its fault modes still
// spoil these answers.

#include "RepliesLink.h"

#include "OkiroSettings.h"
#include "RefLapAndStartLine.h"
#include "SendQueue.h"
#include "TestEnvironment.h"

#include <QSettings>
#include <QTcpSocket>

using namespace replies_test;

class TestKernelFakeDash : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        ktest::cleanStoreClosedPort();
    }

    void screenModeIsAnsweredAndKeptOverAReconnection()
    {
        LinkedKernel link(FakeDevice::Role::Dash);
        QVERIFY(link.startAndSettle(true));
        oKiro &kernel = *link.kernel;
        QSignalSpy hidden(&kernel, &oKiro::hideBusy);
        const int mode = kernel.curSkinMode() + 1;
        kernel.changeSkinMode();
        QCOMPARE(kernel.curSkinMode(), mode);
        QVERIFY(link.waitUntil([&] { return link.device.skinMode() == mode && hidden.count() > 0; }));
        QVERIFY(link.waitUntil([&] { return !kernel.sendQueue()->isAwaitingReply(); }));

        // The link drops and comes back: the dash reports the mode it shows.
        QSignalSpy synced(&kernel, &oKiro::syncCompletedSignal);
        kernel.linkSocket()->abort();
        kernel.wifi_keepOnlineTimeout();
        QVERIFY(synced.wait(kLinkWaitMs));
        QCOMPARE(kernel.curSkinMode(), mode);
    }

    void tripIsAnswered_data()
    {
        QTest::addColumn<FakeDevice::Fault>("fault");
        QTest::addColumn<bool>("answered");
        QTest::newRow("as it is") << FakeDevice::Fault::None << true;
        QTest::newRow("silent") << FakeDevice::Fault::Silent << false;
        QTest::newRow("broken header checksum") << FakeDevice::Fault::BadHeaderCrc << false;
    }
    void tripIsAnswered()
    {
        QFETCH(FakeDevice::Fault, fault);
        QFETCH(bool, answered);
        LinkedKernel link(FakeDevice::Role::Dash);
        link.device.setTrip(98765);
        QVERIFY(link.startAndSettle(true));
        oKiro &kernel = *link.kernel;
        QSignalSpy trips(&kernel, &oKiro::tripValueRecieved);
        link.device.setFault(fault);
        kernel.sendToOkiroQueue(kCommand, oKiroEnums::GetTrip, 0);
        QVERIFY(link.waitUntil([&] { return link.receivedCount(kCommand, oKiroEnums::GetTrip) == 1; }));
        if (answered) {
            QVERIFY(trips.wait(kReplyWaitMs));
            QCOMPARE(trips.first().at(0).toUInt(), 98765u);
        } else {
            QVERIFY(!trips.wait(kQuietMs));
        }
    }

    void everySectionIsTaken_data()
    {
        QTest::addColumn<QByteArray>("flag");
        QTest::addColumn<int>("type");
        QTest::newRow("skin positions") << QByteArray("skinsPosHasChanges") << int(oKiroEnums::SkinsPosData);
        QTest::newRow("sensors") << QByteArray("sensorsHasChanges") << int(oKiroEnums::AllSensorData);
        QTest::newRow("custom sensors") << QByteArray("customSensorsHasChanges")
                                        << int(oKiroEnums::AllCustomSensorData);
        QTest::newRow("common settings") << QByteArray("commonSettingsHasChanges")
                                         << int(oKiroEnums::CommonSettingsData);
        QTest::newRow("custom analog sensors") << QByteArray("customAnalogSensorsHasChanges")
                                               << int(oKiroEnums::CustomAnalogSensorsData);
        QTest::newRow("extra settings") << QByteArray("extraSettingsHasChanges")
                                        << int(oKiroEnums::DashExtraSettingsData);
    }
    void everySectionIsTaken()
    {
        QFETCH(QByteArray, flag);
        QFETCH(int, type);
        LinkedKernel link(FakeDevice::Role::Dash);
        QVERIFY(link.startAndSettle(true));
        oKiro &kernel = *link.kernel;
        OkiroSettings *dash = kernel.currentOkiroSettings();
        // An edit in every section; only the flagged one is written and sent.
        OkiroSettings::SkinsPositions skins = dash->skinsPos();
        skins[0][0][5] = 17;
        dash->setSkinsPos(skins);
        dash->sensors().at(1)->setWarningValueMax(4321);
        dash->customSensors().at(2)->setCustomShortName(QStringLiteral("Бак"));
        dash->commonSettings()->setLcdPwmDuty(61);
        dash->customAnalogSensors().at(3)->setName(QStringLiteral("Датчик"));
        dash->extra()->functions().at(4)->setFunctionName(QStringLiteral("Вентилятор"));
        QVERIFY(dash->setProperty(flag.constData(), true));

        QSignalSpy synced(&kernel, &oKiro::syncCompletedSignal);
        QSignalSpy differs(&kernel, &oKiro::showSyncDiaglog);
        kernel.applyNewOkiroSettings();
        QVERIFY(synced.wait(kLinkWaitMs));
        QCOMPARE(link.receivedCount(kData, uint8_t(type)), 1);
        QCOMPARE(link.receivedCount(kData, oKiroEnums::AllData), 0);
        QCOMPARE(differs.count(), 0);
        QCOMPARE(link.device.image(), kernel.dashImageBytes());
    }

    // A lap the program sends is kept and given back; an erase is confirmed,
    // so that the request queued behind it goes, and leaves no lap.
    void referenceLapIsKeptAndErased()
    {
        reflap::Header header;
        header.lapTimeMsecs = 61000;
        header.pointCount = 1;
        const QByteArray lap = reflap::build(reflap::headerBytes(header), {0}, {1}, {2}, {3}, {4});
        QSettings().setValue(QStringLiteral("refLapData"), lap);
        LinkedKernel link(FakeDevice::Role::Dash);
        QVERIFY(link.startAndSettle(true));
        oKiro &kernel = *link.kernel;
        kernel.sendToOkiroQueue(kData, oKiroEnums::RefLapData, 0);
        QVERIFY(link.waitUntil([&] { return link.device.refLap() == lap; }));

        QSignalSpy received(&kernel, &oKiro::refLapDataRecieved);
        kernel.sendToOkiroQueue(kCommand, oKiroEnums::EraseRefLap, 0);
        kernel.sendToOkiroQueue(kCommand, oKiroEnums::GetRefLap, 0);
        QVERIFY(received.wait(kLinkWaitMs));
        QCOMPARE(link.receivedCount(kCommand, oKiroEnums::EraseRefLap), 1);
        QVERIFY(link.device.refLap().isEmpty());
        QCOMPARE(kernel.getRefLapInfo().value(QStringLiteral("isLapExist")).toBool(), false);
    }
};

OKIRO_TEST_MAIN(TestKernelFakeDash)
#include "tst_kernel_fake_dash.moc"
