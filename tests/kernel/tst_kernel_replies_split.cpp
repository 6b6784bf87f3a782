// The dash's frames arriving in pieces: each one written in parts cut inside
// the header, at its end, inside and at the end of the lead-in and inside
// the payload, each part read on its own. One connection per case
// walks the whole chain (identification, the sync check, a settings
// download, a log download), so the slow connection steps are paid once per
// case; the row without cuts shows the same chain with whole writes.

#include "RepliesLink.h"

#include "BinaryFields.h"
#include "CommonSettings.h"
#include "CompressedContainer.h"
#include "DeviceCrc.h"
#include "OkiroSettings.h"
#include "SendQueue.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSettings>

#include <algorithm>

using namespace replies_test;

namespace {

constexpr int kLogPacketSize = 1024;
const QString kLabel = QStringLiteral("cut in pieces");

QByteArray dashImage()
{
    return healthyDashImage(kLabel);
}

QByteArray logFile()
{
    return packedNoise(5000, 11);
}

// Position of the first command of `type` the device received; -1 if none.
qsizetype firstCommand(const FakeDevice &device, uint8_t type)
{
    const auto &all = device.received();
    for (qsizetype i = 0; i < all.size(); ++i)
        if (all.at(i).isCommand() && all.at(i).type == type)
            return i;
    return -1;
}

} // namespace

class TestKernelRepliesSplit : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        ktest::cleanStoreClosedPort();
    }

    void dashChainInPieces_data()
    {
        QTest::addColumn<QList<int>>("splits");
        QTest::newRow("whole writes") << QList<int>();
        for (const SplitCase &split : dashSplitCases())
            QTest::addRow("cut %s", split.name) << split.offsets;
    }
    void dashChainInPieces()
    {
        QFETCH(QList<int>, splits);
        const QByteArray image = dashImage();
        const QByteArray file = logFile();
        QVERIFY(file.size() > 4 * kLogPacketSize);
        LinkedKernel link(FakeDevice::Role::Dash);
        link.device.setFirmwareText("0120");
        link.device.setSerialNumber(777);
        link.device.setBoardVersion(3);
        link.device.setImage(image);
        link.device.setLogFile(file, kLogPacketSize);
        splitFrames(link.device, splits);
        QVERIFY(link.start());
        oKiro &kernel = *link.kernel;
        QSignalSpy popUps(&kernel, &oKiro::popUpSignal);
        QSignalSpy synced(&kernel, &oKiro::syncCompletedSignal);
        QSignalSpy differs(&kernel, &oKiro::showSyncDiaglog);
        QSignalSpy serial(&kernel, &oKiro::okiroSerialNumChanged);
        const QByteArray imageBefore = kernel.dashImageBytes();
        const uint32_t before = SendQueue::localEpochSeconds();

        // ---- identified by its keep-alive reply, then its identity ----
        QVERIFY(differs.wait(kLinkWaitMs));
        QCOMPARE(differs.count(), 1);
        QCOMPARE(differs.first().at(0).toBool(), false);
        QCOMPARE(synced.count(), 0);
        QVERIFY(!kernel.isLinkSynced());
        QCOMPARE(kernel.oKiroStatus(), int(oKiroEnums::oKiroOnline));
        QCOMPARE(kernel.deviceId(), int(oKiroEnums::Device_oKiro7));
        QCOMPARE(kernel.currFirmwareVersion(), QStringLiteral("01.20"));
        QCOMPARE(texts(popUps).count(QStringLiteral("есть связь")), 1);
        QCOMPARE(kernel.oKiroSerialNum(), 777u);
        QCOMPARE(kernel.oKiroBoardVer(), 3u);
        QCOMPARE(serial.count(), 1);

        // Keep-alive, then the identity request, then the sync check with
        // the checksum of the image the kernel holds.
        const qsizetype keepAlive = firstCommand(link.device, oKiroEnums::KeepOnline);
        const qsizetype identity = firstCommand(link.device, oKiroEnums::SerialHashRequest);
        const qsizetype check = firstCommand(link.device, oKiroEnums::CheckSettingsSync);
        QVERIFY(keepAlive >= 0 && keepAlive < identity && identity < check);
        QCOMPARE(link.receivedCount(kCommand, oKiroEnums::SerialHashRequest), 1);
        const auto checks = link.device.receivedOf(kCommand, oKiroEnums::CheckSettingsSync);
        QCOMPARE(checks.size(), 1);
        QCOMPARE(checks.first().crc, deviceCrc32(imageBefore));
        QVERIFY(checks.first().crc != deviceCrc32(image));
        QVERIFY(checks.first().parameter >= before && checks.first().parameter <= before + 10);

        // ---- the dash's image downloaded, stored, loaded, announced ----
        QStringList order;
        connect(&kernel, &oKiro::progressMoving, this, [&](uint percent) {
            if (percent == 100)
                order << QStringLiteral("progress 100");
        });
        connect(&kernel, &oKiro::hideBusy, this, [&] { order << QStringLiteral("hideBusy"); });
        connect(&kernel, &oKiro::popUpSignal, this, [&](const QString &text) { order << text; });
        connect(&kernel, &oKiro::configChangedSignal, this, [&] { order << QStringLiteral("config"); });
        connect(&kernel, &oKiro::newConfigDownloadedFromOkiro, this, [&] { order << QStringLiteral("new"); });
        connect(&kernel, &oKiro::syncCompletedSignal, this, [&] { order << QStringLiteral("synced"); });
        QSignalSpy busy(&kernel, &oKiro::showBusy);
        QSignalSpy progress(&kernel, &oKiro::progressMoving);
        QSignalSpy downloaded(&kernel, &oKiro::newConfigDownloadedFromOkiro);
        kernel.sendToOkiroQueue(kCommand, oKiroEnums::GetSettings, 0);
        QVERIFY(downloaded.wait(kLinkWaitMs));

        QCOMPARE(kernel.dashImageBytes(), image);
        QCOMPARE(QSettings().value(QStringLiteral("allSettingsData")).toByteArray(), image);
        const ThePreferenceTransport *common = kernel.currentOkiroSettings()->commonSettings();
        QCOMPARE(common->userLabel(), kLabel);
        QCOMPARE(int(common->fuelType_stoichiometry()), 1470);
        QVERIFY(kernel.isLinkSynced());
        QCOMPARE(downloaded.count(), 1);
        QCOMPARE(synced.count(), 1);
        QCOMPARE(busy.count(), 1);
        // The payload's end, the models reloaded (announcing their config),
        // busy hidden, the pop-up, the config signals, sync completed.
        const QStringList expected{QStringLiteral("progress 100"),
                                   QStringLiteral("config"),
                                   QStringLiteral("hideBusy"),
                                   QStringLiteral("все настройки загружены из okiro"),
                                   QStringLiteral("config"),
                                   QStringLiteral("new"),
                                   QStringLiteral("synced")};
        const qsizetype end = order.lastIndexOf(QStringLiteral("progress 100"));
        QVERIFY2(end >= 0 && order.mid(end, expected.size()) == expected, qPrintable(order.join(u'|')));
        // Progress only grows while the pieces come in.
        QList<uint> percents;
        for (const auto &call : progress)
            percents << call.at(0).toUInt();
        QVERIFY(std::is_sorted(percents.begin(), percents.end()));
        QCOMPARE(percents.last(), 100u);

        // ---- a log file in several packets, each acknowledged at once ----
        const QString path = QDir(kernel.dataFolder()).filePath(QStringLiteral("pieces.olog"));
        QFile::remove(path);
        QSignalSpy stored(&kernel, &oKiro::localLogsFileListUpdateSignal);
        QSignalSpy infos(&kernel, &oKiro::showInfoMessage);
        kernel.setLogNameToSave(QStringLiteral("pieces"));
        kernel.sendToOkiroQueue(kCommand, oKiroEnums::GetLogFile, 1);
        QVERIFY(stored.wait(kLinkWaitMs));
        QFile saved(path);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QCOMPARE(saved.readAll(), file);
        QCOMPARE(infos.count(), 0);

        QList<uint32_t> verified;
        for (uint32_t at = kLogPacketSize; at < uint32_t(file.size()); at += kLogPacketSize)
            verified << at;
        verified << uint32_t(file.size());
        QVERIFY(link.waitUntil(
            [&] { return link.receivedCount(kCommand, oKiroEnums::LogPacketVerify) >= verified.size(); }));
        QCOMPARE(parametersOf(link.device.receivedOf(kCommand, oKiroEnums::LogPacketVerify)), verified);

        // Pieces are never taken for a broken-off or damaged message.
        QCOMPARE(link.receivedCount(kCommand, oKiroEnums::LogPacketCrcBAD), 0);
        QCOMPARE(link.receivedCount(kCommand, oKiroEnums::AskResendPrevPacket), 0);
        QCOMPARE(link.receivedCount(kCommand, oKiroEnums::SerialHashRequest), 1);
    }
};

OKIRO_TEST_MAIN(TestKernelRepliesSplit)
#include "tst_kernel_replies_split.moc"
