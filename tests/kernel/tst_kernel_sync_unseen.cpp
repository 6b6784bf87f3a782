// The sync check and what its checksum cannot see. The dash's common
// settings record ends with the checksum of its own bytes, which leaves the
// checksum of the whole image the same for any content of that record: an
// edit applied while no dash is linked must still reach the dash (or be put
// to the user), over a restart of the program too, and a dash whose record
// differs from the program's must not be called synchronized. The fake dash
// compares checksums as the real one does, blind spot included.

#include "RepliesLink.h"

#include "CommonSettings.h"
#include "DeviceCrc.h"
#include "OkiroSettings.h"
#include "PacketCodec.h"
#include "SettingsFiles.h"
#include "TestEnvironment.h"

#include <QSettings>
#include <QTcpSocket>

using namespace replies_test;

namespace {

const QString kSyncedText = QStringLiteral("Подключен и синхронизирован");
const QString kDownloadedText = QStringLiteral("все настройки загружены из okiro");
const QString kPendingKey = QStringLiteral("pendingDashSections");
constexpr int kCommonCheckWord = 976;

// The checksum a sync check carries for `image`: the dash's, over the
// layout its firmware holds, or the module's.
uint32_t syncChecksum(bool dash, const QByteArray &image, double firmware = 0.95)
{
    CommandContext context;
    context.deviceId = dash ? proto::DeviceDash : proto::DevicePdm;
    context.dashImage = dash ? image : QByteArray();
    context.pdmImage = dash ? QByteArray() : image;
    context.dashFirmwareValue = firmware;
    return PacketCodec::commandMessage(dash ? proto::cmd::CheckSettingsSync : proto::cmd::CheckPdmSettingsSync, 0,
                                       context)
        .header.crc;
}

// The common record's own check word, as every writer of the record leaves it.
void renewCommonCheckWord(QByteArray &image)
{
    char *record = image.data() + kCommon;
    bin::put<uint32_t>(record, kCommonCheckWord, deviceCrc32(record, kCommonCheckWord));
}

// The dash's image with one field of its common record changed, the way the
// dash itself writes it (with the record's check word renewed).
QByteArray withCommonByte(QByteArray image, int offsetInRecord, char value)
{
    image[kCommon + offsetInRecord] = value;
    renewCommonCheckWord(image);
    return image;
}

// What happened on the kernel's side of a connection.
struct Outcome
{
    explicit Outcome(oKiro &kernel)
        : synced(&kernel, &oKiro::syncCompletedSignal)
        , asked(&kernel, &oKiro::showSyncDiaglog)
        , popUps(&kernel, &oKiro::popUpSignal)
        , loaded(&kernel, &oKiro::newConfigDownloadedFromOkiro)
        , progress(&kernel, &oKiro::workProgress)
    {
    }
    bool settled() const { return synced.count() + asked.count() > 0; }
    bool calledSynchronized() const { return synced.count() > 0 || texts(popUps).contains(kSyncedText); }
    int settingsProgress() const
    {
        int count = 0;
        for (const auto &call : progress)
            count += call.at(0).toInt() == oKiroEnums::SettingsDownloadWork ? 1 : 0;
        return count;
    }

    QSignalSpy synced;
    QSignalSpy asked;
    QSignalSpy popUps;
    QSignalSpy loaded;
    QSignalSpy progress;
};

// A kernel whose dash goes away and comes back: the first dash holds the
// kernel's image; the one that comes back holds what it is given.
struct AwayAndBack
{
    std::unique_ptr<FakeDevice> dash;
    std::unique_ptr<oKiro> kernel;

    bool linkFirstDash()
    {
        dash = std::make_unique<FakeDevice>(FakeDevice::Role::Dash);
        if (!dash->listen())
            return false;
        qputenv("OKIRO_DEVICE_PORT", QByteArray::number(dash->port()));
        kernel = std::make_unique<oKiro>();
        dash->setImage(kernel->dashImageBytes());
        QSignalSpy synced(kernel.get(), &oKiro::syncCompletedSignal);
        return synced.wait(kLinkWaitMs);
    }

    // The dash's process ends: its port closes with it.
    bool dashGoes()
    {
        dash.reset();
        qputenv("OKIRO_DEVICE_PORT", "1");
        return QTest::qWaitFor([&] { return kernel->oKiroStatus() == oKiroEnums::oKiroOffline; }, kLinkWaitMs);
    }

    // The program ends and starts again over the same settings store.
    void programRestarts() { kernel.reset(); }

    // A dash holding `image` comes back; the kernel (a new one after a
    // restart) dials it. Returns the new kernel's outcome record, made
    // before any of its messages can arrive.
    std::unique_ptr<Outcome> dashComesBack(const QByteArray &image)
    {
        dash = std::make_unique<FakeDevice>(FakeDevice::Role::Dash);
        if (!dash->listen())
            return nullptr;
        dash->setImage(image);
        qputenv("OKIRO_DEVICE_PORT", QByteArray::number(dash->port()));
        if (!kernel) {
            kernel = std::make_unique<oKiro>();
            return std::make_unique<Outcome>(*kernel);
        }
        auto outcome = std::make_unique<Outcome>(*kernel);
        kernel->linkSocket()->abort();
        kernel->wifi_keepOnlineTimeout();
        return outcome;
    }
};

enum class Change { CommonField, SensorField, ImportedFile, Reset };

} // namespace

Q_DECLARE_METATYPE(Change)

class TestKernelSyncUnseen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        ktest::cleanStoreClosedPort();
    }

    // One byte changed in each record of both images, the record's own
    // check word renewed where it has one: only the dash's common record
    // (bytes 0 to 975) is out of the sync checksum's sight. The module's
    // check word stands at the start of its image, before the bytes it
    // covers, and the checksum sees through it. The older dash layout is
    // checked over its 16588 bytes only.
    void syncChecksumSees_data()
    {
        QTest::addColumn<bool>("dash");
        QTest::addColumn<int>("offset");
        QTest::addColumn<double>("firmware");
        QTest::addColumn<bool>("seen");
        QTest::newRow("dash, skin positions") << true << 100 << 0.95 << true;
        QTest::newRow("dash, sensors") << true << 2040 + 61 << 0.95 << true;
        QTest::newRow("dash, custom sensors") << true << 3960 + 7 << 0.95 << true;
        QTest::newRow("dash, common record, current skin") << true << kCommon << 0.95 << false;
        QTest::newRow("dash, common record, CAN 1 speed") << true << kCommon + 1 << 0.95 << false;
        QTest::newRow("dash, common record, stoichiometry") << true << kCommon + 494 << 0.95 << false;
        QTest::newRow("dash, common record, last byte checked") << true << kCommon + 975 << 0.95 << false;
        QTest::newRow("dash, custom analog sensors") << true << 6860 + 305 << 0.95 << true;
        QTest::newRow("dash, extra block") << true << 16588 + 40 << 0.95 << true;
        QTest::newRow("dash, extra block, last byte") << true << 28875 << 0.95 << true;
        QTest::newRow("older dash, sensors") << true << 2040 + 61 << 0.94 << true;
        QTest::newRow("older dash, common record") << true << kCommon + 1 << 0.94 << false;
        QTest::newRow("older dash, extra block: not its layout") << true << 16588 + 40 << 0.94 << false;
        QTest::newRow("module, serial number") << false << 4 << 0.0 << true;
        QTest::newRow("module, password flag") << false << 19 << 0.0 << true;
        QTest::newRow("module, device name") << false << 84 << 0.0 << true;
        QTest::newRow("module, outputs") << false << 4096 + 200 << 0.0 << true;
        QTest::newRow("module, last byte") << false << 40959 << 0.0 << true;
    }
    void syncChecksumSees()
    {
        QFETCH(bool, dash);
        QFETCH(int, offset);
        QFETCH(double, firmware);
        QFETCH(bool, seen);
        QByteArray image = dash ? healthyDashImage(QStringLiteral("seen")) : patternedPdmImage();
        if (dash)
            renewCommonCheckWord(image);
        const uint32_t before = syncChecksum(dash, image, firmware);
        image[offset] = char(image.at(offset) ^ 0x5A);
        if (dash)
            renewCommonCheckWord(image);
        else
            settingsFiles::renewPdmCheckWord(image.data());
        QCOMPARE(syncChecksum(dash, image, firmware) != before, seen);
    }

    // An edit applied while no dash is linked; the dash comes back holding
    // its old image. The edit either reaches it or is put to the user with
    // the sync question, whatever the checksum answers (the dash's image is
    // fetched and compared first when the checksum finds both alike); never
    // "synchronized" with the old bytes on the dash. The question answered
    // with the program's settings then brings the edit to the dash. A dash
    // that comes back holding the edit already (its acknowledgement lost
    // with the link, say) is in sync, and nothing waits any more.
    void editAppliedWithoutTheDash_data()
    {
        QTest::addColumn<Change>("change");
        QTest::addColumn<QByteArray>("property");
        QTest::addColumn<int>("value");
        QTest::addColumn<bool>("restart");
        QTest::addColumn<bool>("dashHasIt");
        QTest::addColumn<bool>("checkSeesIt");
        const QByteArray can = "can1BaudId";
        const int kbps500 = oKiroEnums::CanbusBaud_500kbps;
        const QByteArray stoichiometry = "fuelType_stoichiometry";
        QTest::newRow("CAN 1 speed") << Change::CommonField << can << kbps500 << false << false << false;
        QTest::newRow("language") << Change::CommonField << QByteArray("isRu") << -1 << false << false << false;
        QTest::newRow("stoichiometry") << Change::CommonField << stoichiometry << 1450 << false << false << false;
        QTest::newRow("a sensor's source") << Change::SensorField << QByteArray("inputDataSource") << -1 << false
                                           << false << true;
        QTest::newRow("CAN 1 speed, program restarted") << Change::CommonField << can << kbps500 << true << false
                                                        << false;
        QTest::newRow("stoichiometry, program restarted") << Change::CommonField << stoichiometry << 1450 << true
                                                          << false << false;
        QTest::newRow("a settings file imported") << Change::ImportedFile << QByteArray() << 0 << false << false
                                                  << false;
        QTest::newRow("reset to the defaults") << Change::Reset << QByteArray() << 0 << false << false << true;
        QTest::newRow("CAN 1 speed, the dash has it already") << Change::CommonField << can << kbps500 << false
                                                              << true << false;
        QTest::newRow("CAN 1 speed, the dash has it already, program restarted")
            << Change::CommonField << can << kbps500 << true << true << false;
    }
    void editAppliedWithoutTheDash()
    {
        QFETCH(Change, change);
        QFETCH(QByteArray, property);
        QFETCH(int, value);
        QFETCH(bool, restart);
        QFETCH(bool, dashHasIt);
        QFETCH(bool, checkSeesIt);
        QTemporaryDir files;
        // Settings of the user's own, which a reset replaces, with the check
        // word every writer of the common record leaves.
        QByteArray own = healthyDashImage(QStringLiteral("own settings"));
        renewCommonCheckWord(own);
        QSettings().setValue(ktest::kDashKey, own);
        AwayAndBack run;
        QVERIFY(run.linkFirstDash());
        const QByteArray old = run.kernel->dashImageBytes();
        QVERIFY(run.dashGoes());

        OkiroSettings *settings = run.kernel->currentOkiroSettings();
        switch (change) {
        case Change::CommonField:
        case Change::SensorField: {
            QObject *object = change == Change::CommonField ? static_cast<QObject *>(settings->commonSettings())
                                                            : settings->sensors().at(1);
            const int before = object->property(property.constData()).toInt();
            const int after = value >= 0 ? value : 1 - before % 2;
            QVERIFY(after != before);
            QVERIFY(object->setProperty(property.constData(), after));
            if (change == Change::CommonField)
                settings->setCommonSettingsHasChanges(true);
            else
                settings->setSensorsHasChanges(true);
            run.kernel->applyNewOkiroSettings();
            break;
        }
        case Change::ImportedFile: {
            const QByteArray image = withCommonByte(old, 3, char(1 - old.at(kCommon + 3) % 2)); // the language
            const QString path = ktest::writeFile(files, QStringLiteral("dash.okiro"), container::pack(image));
            QVERIFY(!path.isEmpty());
            run.kernel->loadDataFromFile(path, oKiroEnums::Device_oKiro7, oKiroEnums::Settings_FileType);
            QCOMPARE(run.kernel->dashImageBytes(), image);
            break;
        }
        case Change::Reset:
            run.kernel->resetOkiroSettings();
            break;
        }
        const QByteArray edited = run.kernel->dashImageBytes();
        QVERIFY(edited != old);
        QCOMPARE(syncChecksum(true, edited) != syncChecksum(true, old), checkSeesIt);
        QCOMPARE(ktest::storedValue(ktest::kDashKey), edited);
        QVERIFY(ktest::storedValue(kPendingKey).toUInt() != 0);

        if (restart)
            run.programRestarts();
        const std::unique_ptr<Outcome> outcome = run.dashComesBack(dashHasIt ? edited : old);
        QVERIFY(outcome);
        oKiro &kernel = *run.kernel;
        QVERIFY(QTest::qWaitFor([&] { return outcome->settled(); }, kLinkWaitMs));
        QTest::qWait(kQuietMs);
        QCOMPARE(kernel.dashImageBytes(), edited);
        QCOMPARE(outcome->loaded.count(), 0);
        // The checksum's "alike" is followed by a look at the dash's image;
        // its "differ" is answered with the question at once.
        QCOMPARE(run.dash->receivedOf(kCommand, oKiroEnums::GetSettings).size(), checkSeesIt ? 0 : 1);
        if (dashHasIt) {
            QCOMPARE(outcome->synced.count(), 1);
            QCOMPARE(outcome->asked.count(), 0);
            QVERIFY(kernel.isLinkSynced());
            QCOMPARE(kernel.pendingDashSections(), 0u);
            QCOMPARE(ktest::storedValue(kPendingKey).toUInt(), 0u);
            return;
        }
        QCOMPARE(run.dash->image(), old);
        QVERIFY(!outcome->calledSynchronized());
        QCOMPARE(outcome->asked.count(), 1);
        QCOMPARE(outcome->asked.first().at(0).toBool(), false);
        QVERIFY(!kernel.isLinkSynced());
        QVERIFY(kernel.pendingDashSections() != 0);

        // "СТЕРЕТЬ НАСТРОЙКИ и применить новые": the program's image goes
        // whole, the dash acknowledges it, nothing waits any more.
        kernel.applyNewOkiroSettings(true);
        QVERIFY(outcome->synced.wait(kLinkWaitMs));
        QCOMPARE(run.dash->image(), edited);
        QVERIFY(kernel.isLinkSynced());
        QCOMPARE(kernel.pendingDashSections(), 0u);
        QCOMPARE(ktest::storedValue(kPendingKey).toUInt(), 0u);
    }

    // The other way round: the dash's settings differ from the program's
    // only where the checksum cannot see, or not at all. The connection
    // fetches the dash's image, without a busy display or progress, and
    // compares it with every byte the check covers; it is never taken: no
    // reload, nothing stored, an unapplied edit on a page left as it was.
    void connectionComparesWhatTheCheckCannotSee_data()
    {
        QTest::addColumn<FakeDevice::Role>("role");
        QTest::addColumn<QByteArray>("firmware");
        QTest::addColumn<int>("commonByte"); // changed on the dash; -1: none
        QTest::addColumn<bool>("synced");
        QTest::newRow("dash, alike") << FakeDevice::Role::Dash << QByteArray("0095") << -1 << true;
        QTest::newRow("dash, its language changed") << FakeDevice::Role::Dash << QByteArray("0095") << 3 << false;
        QTest::newRow("dash, its CAN 1 speed changed") << FakeDevice::Role::Dash << QByteArray("0095") << 1 << false;
        QTest::newRow("older dash, alike") << FakeDevice::Role::Dash << QByteArray("0094") << -1 << true;
        QTest::newRow("older dash, its stoichiometry changed")
            << FakeDevice::Role::Dash << QByteArray("0094") << 494 << false;
        QTest::newRow("module, alike: its checksum sees all") << FakeDevice::Role::Pdm << QByteArray("0105") << -1
                                                              << true;
    }
    void connectionComparesWhatTheCheckCannotSee()
    {
        QFETCH(FakeDevice::Role, role);
        QFETCH(QByteArray, firmware);
        QFETCH(int, commonByte);
        QFETCH(bool, synced);
        const bool dash = role == FakeDevice::Role::Dash;
        LinkedKernel link(role);
        link.device.setFirmwareText(firmware);
        QVERIFY(link.start(true));
        oKiro &kernel = *link.kernel;
        Outcome outcome(kernel);
        const QByteArray own = dash ? kernel.dashImageBytes() : kernel.pdmImageBytes();
        if (commonByte >= 0) {
            const QByteArray theirs = withCommonByte(own, commonByte, char(own.at(kCommon + commonByte) ^ 0x01));
            QCOMPARE(syncChecksum(true, theirs), syncChecksum(true, own));
            link.device.setImage(theirs);
        }
        // An edit on a page, not applied.
        kernel.currentOkiroSettings()->commonSettings()->setLcdPwmDuty(77);
        kernel.currentOkiroSettings()->setCommonSettingsHasChanges(true);

        QVERIFY(link.waitUntil([&] { return outcome.settled(); }, kLinkWaitMs));
        QTest::qWait(kQuietMs);
        QCOMPARE(outcome.synced.count(), synced ? 1 : 0);
        QCOMPARE(outcome.asked.count(), synced ? 0 : 1);
        QCOMPARE(texts(outcome.popUps).contains(kSyncedText), synced);
        QCOMPARE(kernel.isLinkSynced(), synced);
        QCOMPARE(link.receivedCount(kCommand, oKiroEnums::GetSettings), dash ? 1 : 0);
        QCOMPARE(outcome.loaded.count(), 0);
        QVERIFY(!texts(outcome.popUps).contains(kDownloadedText));
        QCOMPARE(outcome.settingsProgress(), 0);
        QCOMPARE(dash ? kernel.dashImageBytes() : kernel.pdmImageBytes(), own);
        QCOMPARE(ktest::storedValue(dash ? ktest::kDashKey : ktest::kPdmKey), own);
        QCOMPARE(int(kernel.currentOkiroSettings()->commonSettings()->lcdPwmDuty()), 77);
        QVERIFY(kernel.currentOkiroSettings()->hasChanges());
    }

    // Once the dash's copy is known on a link, an apply is settled by the
    // check after it, without fetching the image again: the bytes just sent
    // are the dash's now, and what was not sent was known already.
    void applyWhileLinkedFetchesNothing_data()
    {
        QTest::addColumn<QByteArray>("flag");
        QTest::newRow("common settings") << QByteArray("commonSettingsHasChanges");
        QTest::newRow("sensors") << QByteArray("sensorsHasChanges");
    }
    void applyWhileLinkedFetchesNothing()
    {
        QFETCH(QByteArray, flag);
        LinkedKernel link(FakeDevice::Role::Dash);
        QVERIFY(link.startAndSettle(true));
        oKiro &kernel = *link.kernel;
        QVERIFY(kernel.isLinkSynced());
        QCOMPARE(link.receivedCount(kCommand, oKiroEnums::GetSettings), 1);
        Outcome outcome(kernel);
        kernel.currentOkiroSettings()->commonSettings()->setLcdPwmDuty(33);
        kernel.currentOkiroSettings()->sensors().at(1)->setWarningValueMax(4321);
        QVERIFY(kernel.currentOkiroSettings()->setProperty(flag.constData(), true));
        kernel.applyNewOkiroSettings();
        QVERIFY(outcome.synced.wait(kLinkWaitMs));
        QCOMPARE(link.receivedCount(kCommand, oKiroEnums::GetSettings), 1);
        QCOMPARE(link.device.image(), kernel.dashImageBytes());
        QCOMPARE(kernel.pendingDashSections(), 0u);
        QCOMPARE(outcome.asked.count(), 0);
    }

    // The link goes while the dash's image is on its way: nothing is called
    // synchronized, nothing was shown, and the next connection compares
    // again.
    void verificationCutOffIsDoneAgain()
    {
        LinkedKernel link(FakeDevice::Role::Dash);
        bool cut = false;
        link.device.setResponder([&](const FakeDevice::Received &m) {
            if (m.isCommand() && m.type == oKiroEnums::GetSettings && !cut) {
                cut = true;
                link.device.setFault(FakeDevice::Fault::CloseMidData);
            }
            return false;
        });
        QVERIFY(link.start(true));
        oKiro &kernel = *link.kernel;
        Outcome outcome(kernel);
        QSignalSpy busy(&kernel, &oKiro::showBusy);
        QVERIFY(link.waitUntil([&] { return cut && kernel.oKiroStatus() == oKiroEnums::oKiroOffline; },
                               kLinkWaitMs));
        QVERIFY(!outcome.settled());
        QCOMPARE(outcome.settingsProgress(), 0);
        QCOMPARE(busy.count(), 0);

        link.device.setFault(FakeDevice::Fault::None);
        QVERIFY(link.waitUntil([&] { return outcome.settled(); }, kLinkWaitMs));
        QCOMPARE(outcome.synced.count(), 1);
        QCOMPARE(link.receivedCount(kCommand, oKiroEnums::GetSettings), 2);
        QCOMPARE(outcome.loaded.count(), 0);
        QCOMPARE(outcome.settingsProgress(), 0);
    }

    // An apply made while the dash's image is on its way: the image, older
    // than the apply, is dropped (neither compared nor taken), the apply
    // goes to the dash, and the check after it settles the link.
    void applyDuringVerificationGoesFirst()
    {
        LinkedKernel link(FakeDevice::Role::Dash);
        bool held = false;
        link.device.setResponder([&](const FakeDevice::Received &m) {
            if (m.isCommand() && m.type == oKiroEnums::GetSettings && !held) {
                held = true;
                return true; // answered below, after the apply
            }
            return false;
        });
        QVERIFY(link.start(true));
        oKiro &kernel = *link.kernel;
        Outcome outcome(kernel);
        const QByteArray old = kernel.dashImageBytes();
        QVERIFY(link.waitUntil([&] { return held; }, kLinkWaitMs));

        kernel.currentOkiroSettings()->commonSettings()->setIsRu(1 - kernel.currentOkiroSettings()->commonSettings()->isRu() % 2);
        kernel.currentOkiroSettings()->setCommonSettingsHasChanges(true);
        kernel.applyNewOkiroSettings();
        QVERIFY(kernel.dashImageBytes() != old);
        link.device.sendData(oKiroEnums::AllData, 0, old);

        QVERIFY(outcome.synced.wait(kLinkWaitMs));
        QCOMPARE(outcome.asked.count(), 0);
        QCOMPARE(outcome.loaded.count(), 0);
        QCOMPARE(link.device.image(), kernel.dashImageBytes());
        QCOMPARE(link.receivedCount(kData, oKiroEnums::CommonSettingsData), 1);
        QCOMPARE(link.receivedCount(kCommand, oKiroEnums::GetSettings), 1);
    }
};

OKIRO_TEST_MAIN(TestKernelSyncUnseen)
#include "tst_kernel_sync_unseen.moc"
