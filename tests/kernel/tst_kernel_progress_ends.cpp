// Every piece of work that shows progress over the link ends it with 100,
// however it ends: a settings image complete, damaged, stalled or cut off
// with the link; a log download the dash breaks off or falls silent in; a
// flashing whose boot loader falls silent or whose link goes. The progress
// is followed as the pages follow it, by its work (workProgress).

#include "RepliesLink.h"

#include "Flasher.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QFile>

using namespace replies_test;

namespace {

constexpr int kPacketSize = 1024;
constexpr int kBootOnlineWaitMs = 15000;
const QString kGaveUpText = QStringLiteral("Упс, что-то пошло не так");

// What the kernel shows, in order: "<work> <progress>" for each value of
// workProgress, "offline" when the link status drops to 0, "info <text>".
struct Shown
{
    QStringList events;

    explicit Shown(oKiro &kernel)
    {
        QObject::connect(&kernel, &oKiro::workProgress, &kernel, [this](int work, uint progress) {
            events << QStringLiteral("%1 %2").arg(work).arg(progress);
        });
        QObject::connect(&kernel, &oKiro::oKiroStatusChangedSignal, &kernel, [this, &kernel] {
            if (kernel.oKiroStatus() == oKiroEnums::oKiroOffline)
                events << QStringLiteral("offline");
        });
        QObject::connect(&kernel, &oKiro::showInfoMessage, &kernel,
                         [this](const QString &text) { events << QStringLiteral("info ") + text; });
    }

    // The values of `work`, in order.
    QList<uint> of(int work) const
    {
        QList<uint> values;
        const QString prefix = QStringLiteral("%1 ").arg(work);
        for (const QString &e : events) {
            if (e.startsWith(prefix))
                values << e.mid(prefix.size()).toUInt();
        }
        return values;
    }
    // Whether the last value of `work` is 100 and comes before `event`.
    bool endsBefore(int work, const QString &event) const
    {
        const qsizetype end = events.lastIndexOf(QStringLiteral("%1 100").arg(work));
        const qsizetype at = events.indexOf(event);
        return end >= 0 && at > end && of(work).last() == 100;
    }
    QString dump() const { return events.join(u'|'); }
};

QByteArray firmware(int size)
{
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = char((i * 37 + i / 509 + 1) & 0xFF);
    return bytes;
}

} // namespace

class TestKernelProgressEnds : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { ktest::cleanStoreClosedPort(); }

    // The dash's settings image, asked for with GetSettings: whatever
    // becomes of its payload, its progress ends; a link lost half way ends
    // it before the pages hear of the lost link (they close on it, which a
    // progress bar would refuse).
    void settingsImageProgressEnds_data()
    {
        QTest::addColumn<FakeDevice::Fault>("fault");
        QTest::newRow("complete") << FakeDevice::Fault::None;
        QTest::newRow("damaged") << FakeDevice::Fault::BadPayloadCrc;
        QTest::newRow("stalled half way") << FakeDevice::Fault::WrongLength;
        QTest::newRow("link lost half way") << FakeDevice::Fault::CloseMidMessage;
    }
    void settingsImageProgressEnds()
    {
        QFETCH(FakeDevice::Fault, fault);
        constexpr int work = oKiroEnums::SettingsDownloadWork;
        LinkedKernel link(FakeDevice::Role::Dash);
        QVERIFY(link.startAndSettle(true));
        oKiro &kernel = *link.kernel;
        link.device.setImage(healthyDashImage(QStringLiteral("cut off")));
        // Cut inside the payload, after some of it has come.
        link.device.setSplitOffsets({kLeadInEnd + 300});
        link.device.setResponder([&](const FakeDevice::Received &m) {
            if (m.isCommand() && m.type == oKiroEnums::GetSettings)
                link.device.setFault(fault);
            return false;
        });
        Shown shown(kernel);

        kernel.sendToOkiroQueue(kCommand, oKiroEnums::GetSettings, 0);
        QVERIFY2(link.waitUntil([&] { return !shown.of(work).isEmpty(); }, kLinkWaitMs), qPrintable(shown.dump()));
        if (fault == FakeDevice::Fault::WrongLength) {
            QVERIFY(link.waitUntil([&] { return shown.of(work).contains(100) || shown.of(work).size() > 1; }));
            kernel.wifi_gotHeaderTimeout(); // no further byte for the payload's stall period
        }
        if (fault == FakeDevice::Fault::CloseMidMessage) {
            QVERIFY2(link.waitUntil([&] { return shown.events.contains(QStringLiteral("offline")); }, kLinkWaitMs),
                     qPrintable(shown.dump()));
            QVERIFY2(shown.endsBefore(work, QStringLiteral("offline")), qPrintable(shown.dump()));
        }
        QVERIFY2(link.waitUntil([&] { return shown.of(work).last() == 100; }), qPrintable(shown.dump()));
        QVERIFY2(shown.of(work).first() < 100, qPrintable(shown.dump()));
    }

    // A log download the dash breaks off half way: the link goes, or the
    // dash falls silent; the kernel asks again while it may and then gives
    // up, and the download's progress ends with its message.
    void logDownloadProgressEnds_data()
    {
        QTest::addColumn<bool>("linkGoes");
        QTest::addColumn<int>("watchdogRuns");
        QTest::newRow("the link goes half way") << true << 1;
        QTest::newRow("the dash falls silent half way") << false << 6;
    }
    void logDownloadProgressEnds()
    {
        QFETCH(bool, linkGoes);
        QFETCH(int, watchdogRuns);
        constexpr int work = oKiroEnums::LogDownloadWork;
        LinkedKernel link(FakeDevice::Role::Dash);
        link.device.setFirmwareText("0120");
        link.device.setLogFile(packedNoise(8 * kPacketSize, 3), kPacketSize);
        // After the first packet the dash sends nothing more.
        bool broken = false;
        link.device.setResponder([&](const FakeDevice::Received &m) {
            if (broken)
                return true;
            if (!m.isCommand() || m.type != oKiroEnums::LogPacketVerify)
                return false;
            broken = true;
            if (linkGoes)
                link.device.closeConnection();
            return true;
        });
        QVERIFY(link.startAndSettle(true));
        oKiro &kernel = *link.kernel;
        Shown shown(kernel);
        kernel.setLogNameToSave(QStringLiteral("broken off"));
        kernel.sendToOkiroQueue(kCommand, oKiroEnums::GetLogFile, 0);
        QVERIFY(link.waitUntil([&] { return broken; }, kLinkWaitMs));
        QVERIFY2(link.waitUntil([&] { return shown.of(work).size() >= 2; }), qPrintable(shown.dump()));
        if (linkGoes)
            QVERIFY(link.waitUntil([&] { return kernel.oKiroStatus() == oKiroEnums::oKiroOffline; }, kLinkWaitMs));

        // The download's watchdog periods run out.
        for (int run = 0; run < watchdogRuns; ++run)
            kernel.logDataTimeout();
        QVERIFY2(shown.endsBefore(work, QStringLiteral("info ") + kGaveUpText), qPrintable(shown.dump()));
        QCOMPARE(shown.of(work).first(), 1u);
        QCOMPARE(kernel.logNameToSave(), QString());
        QVERIFY(!QFile::exists(QDir(kernel.dataFolder()).filePath(QStringLiteral("broken off.olog"))));
    }

    // A flashing into the module whose boot loader stops answering half
    // way, or whose link goes: the watchdog ends it, and its progress.
    void flashingProgressEnds_data()
    {
        QTest::addColumn<bool>("linkGoes");
        QTest::newRow("the boot loader falls silent half way") << false;
        QTest::newRow("the link goes half way") << true;
    }
    void flashingProgressEnds()
    {
        QFETCH(bool, linkGoes);
        constexpr int work = oKiroEnums::FlashingWork;
        constexpr int header = int(flash::ModuleGeometry.headerSize);
        constexpr int chunk = int(flash::ModuleGeometry.chunkSize);
        LinkedKernel link(FakeDevice::Role::PdmBootLoader);
        QVERIFY(link.start());
        oKiro &kernel = *link.kernel;
        QVERIFY(link.waitUntil([&] { return kernel.oKiroStatus() == oKiroEnums::oKiroBootOnline; },
                               kBootOnlineWaitMs));
        QDir().mkpath(kernel.dataFolder());
        QFile file(QDir(kernel.dataFolder()).filePath(QStringLiteral("fw.bin")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(firmware(header + 4 * chunk));
        file.close();
        link.device.setFlashAnswer(1, FakeDevice::FlashAnswer::Silence, 100);
        Shown shown(kernel);

        kernel.flashFirmware(QStringLiteral("fw.bin"));
        QVERIFY(link.waitUntil([&] { return link.device.flashPackets().size() == 2; }, kLinkWaitMs));
        QCOMPARE(kernel.oKiroStatus(), int(oKiroEnums::oKiroReflash));
        if (linkGoes) {
            link.device.closeConnection();
            QVERIFY(link.waitUntil([&] { return kernel.oKiroStatus() == oKiroEnums::oKiroOffline; }, kLinkWaitMs));
        }

        kernel.wifi_flashingTimeout(); // the watchdog's period ran out
        QVERIFY2(!shown.of(work).isEmpty() && shown.of(work).last() == 100, qPrintable(shown.dump()));
        QCOMPARE(shown.of(work).first(), 1u);
        QCOMPARE(kernel.oKiroStatus(), int(oKiroEnums::oKiroOffline));
    }
};

OKIRO_TEST_MAIN(TestKernelProgressEnds)
#include "tst_kernel_progress_ends.moc"
