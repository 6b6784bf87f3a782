// Applying edits of both devices: which sections reach the image, what is
// stored and what is queued; the firmware gate of the extra block; a module
// image with a wrong check word; a settings store that cannot be written.

#include "oKiro.h"

#include "BinaryFields.h"
#include "DeviceCrc.h"
#include "FakeDevice.h"
#include "KernelTestTools.h"
#include "OkiroEnums.h"
#include "OkiroSettings.h"
#include "PdmSettings.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QSettings>

using namespace ktest;

namespace {

constexpr int kWaitMs = 3000;
// These texts are compared letter by letter with what the kernel emits, so a change of wording
// there must be repeated here, spelling included.
const QString kStoreFailed = QStringLiteral("Ошибка сохранения настроек, пожалуйста проверьте привелегии приложения");
const QString kOutdated = QStringLiteral(
    "Версия прошивки oKiro устарела, новые настройки не будут применены.\n\nВам нужно выполнить обновление.");

// Builds a module image that the loader accepts. The marker reads back as the device name, 'A' as
// "A", so a test can tell which image is loaded. The check word is set last because it covers the
// bytes behind it, the marker among them.
QByteArray validPdmImage(uint8_t marker)
{
    QByteArray image = FakeDevice::blankPdmImage();
    image[84] = char(marker); // first byte of the device name
    setPdmCheckWord(image);
    return image;
}

} // namespace

// The usual test builds a kernel, changes a model or the image, applies, and then compares the
// image in memory, the stored value and the queued data entries. What a kernel should find at its
// start must be in the store before it is constructed.
class TestKernelSettingsApply : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this before each test function and each data row, so a kernel does not start
    // with what the previous row stored.
    void init()
    {
        cleanStoreClosedPort();
    }

    // Writing into the image directly raises no change flag, and without a flag or the force
    // argument an apply stores, queues and announces nothing.
    void dashApplyWithoutChangesDoesNothing()
    {
        oKiro kernel;
        kernel.setDeviceId(0);
        kernel.setOkiroStatus(oKiroEnums::oKiroOnline);
        kernel.dashImage()[kCommon + 252] = 77; // would show up in the store if stored
        QSignalSpy changed(&kernel, &oKiro::configChangedSignal);
        kernel.applyNewOkiroSettings();
        QCOMPARE(changed.count(), 0);
        QVERIFY(dataEntries(kernel).isEmpty());
        QVERIFY(storedValue(kDashKey).at(kCommon + 252) != 77);
    }

    // A forced apply stores and sends the image as it stands, without running the writers of
    // unflagged sections. The duty of 99 is only in the model and its flag is down, so it must not
    // reach the image.
    void fullApplyRunsNoWriterOfUnchangedSections()
    {
        oKiro kernel;
        kernel.setDeviceId(0);
        kernel.setOkiroStatus(oKiroEnums::oKiroOnline);
        const QByteArray before = kernel.dashImageBytes();
        kernel.currentOkiroSettings()->commonSettings()->setLcdPwmDuty(99); // no flag raised
        QSignalSpy changed(&kernel, &oKiro::configChangedSignal);
        kernel.applyNewOkiroSettings(true);
        QCOMPARE(kernel.dashImageBytes(), before);
        QCOMPARE(storedValue(kDashKey), before);
        QCOMPARE(changed.count(), 1);
        const QList<SendQueueEntry> queued = dataEntries(kernel);
        QCOMPARE(queued.size(), 1);
        QCOMPARE(queued.first(), (SendQueueEntry{oKiroEnums::FlashData, oKiroEnums::AllData, 0}));
    }

    // A single changed section is sent alone, under its own type. Flags are given by property name
    // so that one test body serves all sections.
    void oneSectionSendsOnlyThatSection_data()
    {
        QTest::addColumn<QByteArray>("flag");
        QTest::addColumn<int>("type");
        QTest::addColumn<uint>("parameter");
        QTest::newRow("skins: current skin as parameter") << QByteArray("skinsPosHasChanges")
                                                          << int(oKiroEnums::SkinsPosData) << 3u;
        QTest::newRow("sensors") << QByteArray("sensorsHasChanges") << int(oKiroEnums::AllSensorData) << 0u;
        QTest::newRow("custom sensors") << QByteArray("customSensorsHasChanges")
                                        << int(oKiroEnums::AllCustomSensorData) << 0u;
        QTest::newRow("common") << QByteArray("commonSettingsHasChanges") << int(oKiroEnums::CommonSettingsData) << 0u;
        QTest::newRow("custom analog") << QByteArray("customAnalogSensorsHasChanges")
                                       << int(oKiroEnums::CustomAnalogSensorsData) << 0u;
        QTest::newRow("extra") << QByteArray("extraSettingsHasChanges") << int(oKiroEnums::DashExtraSettingsData) << 0u;
    }
    void oneSectionSendsOnlyThatSection()
    {
        QFETCH(QByteArray, flag);
        QFETCH(int, type);
        QFETCH(uint, parameter);
        oKiro kernel;
        kernel.setDeviceId(0);
        kernel.setOkiroStatus(oKiroEnums::oKiroOnline);
        // Above the firmware limit, or the row for the extra block would queue nothing.
        kernel.setCurrFirmwareVersion(QStringLiteral("B0.96"));
        // Skin 3 is set in the image and in the model, so the two agree when the skins row expects
        // it as the parameter.
        kernel.dashImage()[kCommon] = 3;
        kernel.currentOkiroSettings()->commonSettings()->setCurrSkin(3);
        OkiroSettings *settings = kernel.currentOkiroSettings();
        // setProperty() returns false for a name that is not a declared property, so a misspelt
        // flag in the table fails here and not later as a missing entry.
        QVERIFY(settings->setProperty(flag.constData(), true));
        kernel.applyNewOkiroSettings();
        QVERIFY(!settings->hasChanges());
        QVERIFY(!settings->property(flag.constData()).toBool());
        QCOMPARE(storedValue(kDashKey), kernel.dashImageBytes());
        const QList<SendQueueEntry> queued = dataEntries(kernel);
        QCOMPARE(queued.size(), 1);
        QCOMPARE(queued.first(), (SendQueueEntry{oKiroEnums::FlashData, uint8_t(type), parameter}));
    }

    // Two changed sections go out as one AllData entry, not as two, after both writers have run.
    // Sensor 1 lies one record of 60 bytes after 2040 and its field 34 bytes further, at 2134.
    void twoSectionsSendTheWholeImage()
    {
        oKiro kernel;
        kernel.setDeviceId(0);
        kernel.setOkiroStatus(oKiroEnums::oKiroOnline);
        OkiroSettings *settings = kernel.currentOkiroSettings();
        settings->sensors().at(1)->setWarningValueMax(4321);
        settings->commonSettings()->setLcdPwmDuty(42);
        settings->setSensorsHasChanges(true);
        settings->setCommonSettingsHasChanges(true);
        kernel.applyNewOkiroSettings();
        QCOMPARE(bin::get<uint16_t>(kernel.dashImage(), 2040 + 60 + 34), uint16_t(4321));
        QCOMPARE(int(uint8_t(kernel.dashImage()[kCommon + 252])), 42);
        // The common record's check word was renewed by its writer.
        QCOMPARE(bin::get<uint32_t>(kernel.dashImage(), kCommon + 976), deviceCrc32(kernel.dashImage() + kCommon, 976));
        const QList<SendQueueEntry> queued = dataEntries(kernel);
        QCOMPARE(queued.size(), 1);
        QCOMPARE(int(queued.first().dataOrCommand), int(oKiroEnums::AllData));
    }

    // The kernel keeps its starting status, which is not online. The edit still reaches the store
    // and is announced; only the queueing is left out, even though the apply is forced.
    void offlineApplyStoresAndQueuesNothing()
    {
        oKiro kernel;
        kernel.currentOkiroSettings()->commonSettings()->setLcdPwmDuty(42);
        kernel.currentOkiroSettings()->setCommonSettingsHasChanges(true);
        QSignalSpy changed(&kernel, &oKiro::configChangedSignal);
        kernel.applyNewOkiroSettings(true);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(int(uint8_t(storedValue(kDashKey).at(kCommon + 252))), 42);
        QVERIFY(dataEntries(kernel).isEmpty());
    }

    // A five-character text is read as a number without its first letter: B0.94 gives 0.94 and is
    // held back, S0.95 is sent, and 0.945 itself is not enough. A version that is unknown or
    // cannot be read this way does not block: B0.940 has six characters and is sent, although
    // 0.940 is below the limit.
    void extraBlockFirmwareGate_data()
    {
        QTest::addColumn<QString>("firmware");
        QTest::addColumn<bool>("sent");
        QTest::newRow("0.94") << QStringLiteral("B0.94") << false;
        QTest::newRow("0.945 is not above 0.945") << QStringLiteral("B.945") << false;
        QTest::newRow("0.95") << QStringLiteral("S0.95") << true;
        QTest::newRow("unknown B0.00") << QStringLiteral("B0.00") << true;
        QTest::newRow("empty") << QString() << true;
        QTest::newRow("four characters") << QStringLiteral("B0.9") << true;
        QTest::newRow("six characters") << QStringLiteral("B0.940") << true;
        QTest::newRow("not a number") << QStringLiteral("Babcd") << true;
    }
    void extraBlockFirmwareGate()
    {
        QFETCH(QString, firmware);
        QFETCH(bool, sent);
        oKiro kernel;
        kernel.setDeviceId(0);
        kernel.setOkiroStatus(oKiroEnums::oKiroOnline);
        kernel.setCurrFirmwareVersion(firmware);
        OkiroSettings *settings = kernel.currentOkiroSettings();
        settings->extra()->setInputCaptureCorrection({1500});
        settings->setExtraSettingsHasChanges(true);
        QSignalSpy messages(&kernel, &oKiro::showInfoMessage);
        kernel.applyNewOkiroSettings();
        // Stored locally either way.
        QCOMPARE(bin::get<uint32_t>(storedValue(kDashKey).constData(), 16588 + 4), 1500u);
        const QList<SendQueueEntry> queued = dataEntries(kernel);
        if (sent) {
            QCOMPARE(queued.size(), 1);
            QCOMPARE(int(queued.first().dataOrCommand), int(oKiroEnums::DashExtraSettingsData));
            QCOMPARE(messages.count(), 0);
        } else {
            QVERIFY(queued.isEmpty());
            QCOMPARE(messages.count(), 1);
            QCOMPARE(messages.first().at(0).toString(), kOutdated);
        }
    }

    // ---- the module ----

    void moduleApply_data()
    {
        // An entry is queued only when the link is online and the device on it is a module; the
        // edit is stored in all three rows.
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("device");
        QTest::addColumn<bool>("queued");
        QTest::newRow("module online") << 1 << 4 << true;
        QTest::newRow("offline") << 0 << 4 << false;
        QTest::newRow("a dash online") << 1 << 0 << false;
    }
    void moduleApply()
    {
        QFETCH(int, status);
        QFETCH(int, device);
        QFETCH(bool, queued);
        oKiro kernel;
        kernel.setDeviceId(uint(device));
        kernel.setOkiroStatus(uint8_t(status));
        PdmSettings *settings = kernel.currentPdmSettings();
        settings->outputs().at(2)->setOutputName(QStringLiteral("Фары"));
        settings->setOutputsHasChanges(true);
        QSignalSpy changed(&kernel, &oKiro::configChangedSignal);
        kernel.applyNewPdmSettings();
        QVERIFY(!settings->hasChanges());
        const QByteArray image = kernel.pdmImageBytes();
        // Output 2 starts two records of 92 bytes after 4096, at 4280. The check word in the first
        // 4 bytes covers the other 40956, so it must be renewed after an edit or the next load
        // would reject the image.
        QCOMPARE(bin::readCharField(image.constData() + 4096 + 92 * 2, 32), QStringLiteral("Фары"));
        QCOMPARE(bin::get<uint32_t>(image.constData(), 0), deviceCrc32(image.constData() + 4, 40956));
        QCOMPARE(storedValue(kPdmKey), image);
        QCOMPARE(changed.count(), 1);
        const QList<SendQueueEntry> entries = dataEntries(kernel);
        QCOMPARE(entries.size(), queued ? 1 : 0);
        if (queued)
            QCOMPARE(entries.first(), (SendQueueEntry{oKiroEnums::FlashData, oKiroEnums::PdmCommonSettings, 0}));
    }

    void moduleApplyWithoutChangesStillStoresAndSends()
    {
        oKiro kernel;
        kernel.setDeviceId(4);
        kernel.setOkiroStatus(oKiroEnums::oKiroOnline);
        // Unlike the dash, the module has no shortcut for an apply without changes. The kernel
        // stored the defaults when it started, so the key is removed first and what is found
        // afterwards can only come from the apply.
        QSettings().remove(kPdmKey);
        kernel.applyNewPdmSettings();
        QCOMPARE(storedValue(kPdmKey), kernel.pdmImageBytes());
        QCOMPARE(dataEntries(kernel).size(), 1);
    }

    // The argument picks the data type: true queues the image as module defaults, where a normal
    // apply queues PdmCommonSettings.
    void forcedPersistSendsTheDefaultsType()
    {
        oKiro kernel;
        kernel.setDeviceId(4);
        kernel.setOkiroStatus(oKiroEnums::oKiroOnline);
        kernel.persistPdmSettings(true);
        QCOMPARE(dataEntries(kernel).first().dataOrCommand, uint8_t(oKiroEnums::PdmDEFAULTCommonSettings));
    }

    // ---- a module image with a wrong check word ----

    void damagedStoredModuleImageIsNotReplacedSilently_data()
    {
        // Three ways to fail the check: a bit flipped after the check word was set, 40959 bytes
        // instead of 40960, and fewer bytes than the check word itself has.
        QTest::addColumn<QByteArray>("damaged");
        QByteArray flipped = validPdmImage('Z');
        flipped[5000] = char(flipped.at(5000) ^ 0x10);
        QTest::newRow("one flipped bit") << flipped;
        QTest::newRow("one byte short") << validPdmImage('Z').left(40959);
        QTest::newRow("three bytes: no check word") << QByteArray("abc");
    }
    void damagedStoredModuleImageIsNotReplacedSilently()
    {
        QFETCH(QByteArray, damaged);
        // The kernel loads the module image while it is constructed, so the damaged one must be
        // stored first.
        QSettings().setValue(kPdmKey, damaged);
        oKiro kernel;
        QSignalSpy messages(&kernel, &oKiro::showInfoMessage);
        // The defaults are used in memory; the store keeps what it held.
        QCOMPARE(bin::get<uint16_t>(kernel.pdmImage(), 10), uint16_t(13000));
        QCOMPARE(storedValue(kPdmKey), damaged);
        // The message comes later, through the event loop. The spy can only be attached once the
        // constructor has returned, so a message emitted inside it would be missed.
        QTRY_COMPARE_WITH_TIMEOUT(messages.count(), 1, kWaitMs);
        QCOMPARE(messages.first().at(0).toString(),
                 QStringLiteral("Сохраненные настройки ZOR12 повреждены, загружены настройки по умолчанию"));
    }

    void firstStartStillStoresTheModuleDefaults()
    {
        oKiro kernel;
        QSignalSpy messages(&kernel, &oKiro::showInfoMessage);
        QCOMPARE(storedValue(kPdmKey), kernel.pdmImageBytes());
        // An empty store is a first start, not damage. Running the events lets a delayed message
        // arrive; without this the count would be 0 even with one pending.
        QCoreApplication::processEvents();
        QCOMPARE(messages.count(), 0);
    }

    void damagedReceivedModuleImageKeepsThePreviousOne()
    {
        const QByteArray previous = validPdmImage('A');
        QSettings().setValue(kPdmKey, previous);
        oKiro kernel;
        kernel.setDeviceId(4);
        kernel.setOkiroStatus(oKiroEnums::oKiroOnline);
        QCOMPARE(kernel.currentPdmSettings()->other()->deviceName(), QStringLiteral("A"));

        // What the download handler does with a received image: into memory
        // and store, then the loader checks it.
        QByteArray received = validPdmImage('B');
        received[30000] = char(received.at(30000) ^ 0x01);
        std::memcpy(kernel.pdmImage(), received.constData(), size_t(received.size()));
        QSettings().setValue(kPdmKey, received);
        QSignalSpy messages(&kernel, &oKiro::showInfoMessage);
        // With true the image counts as just received. If its check fails, the loader goes back to
        // the last good image in memory, store and models, whereas a damaged image found at the
        // start gives way to the defaults.
        kernel.loadPdmSettingsFromStore(true);

        QCOMPARE(kernel.pdmImageBytes(), previous);
        QCOMPARE(storedValue(kPdmKey), previous);
        QCOMPARE(kernel.currentPdmSettings()->other()->deviceName(), QStringLiteral("A"));
        // The module is online, so an entry could be queued; rejecting an image must not send the
        // old one back.
        QVERIFY(dataEntries(kernel).isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(messages.count(), 1, kWaitMs);
        QCOMPARE(messages.first().at(0).toString(),
                 QStringLiteral("Полученные настройки ZOR12 повреждены и не приняты, оставлены прежние настройки"));
    }

    void soundReceivedModuleImageIsTaken()
    {
        oKiro kernel;
        const QByteArray received = validPdmImage('B');
        std::memcpy(kernel.pdmImage(), received.constData(), size_t(received.size()));
        QSettings().setValue(kPdmKey, received);
        kernel.loadPdmSettingsFromStore(true);
        QCOMPARE(kernel.pdmImageBytes(), received);
        QCOMPARE(kernel.currentPdmSettings()->other()->deviceName(), QStringLiteral("B"));

        // The image just taken is what a later damaged one falls back to.
        QByteArray damaged = received;
        // The check word is not renewed, so it no longer fits. The image restored must be B, taken
        // a moment ago, not the defaults from the start.
        damaged[200] = 1;
        std::memcpy(kernel.pdmImage(), damaged.constData(), size_t(damaged.size()));
        QSettings().setValue(kPdmKey, damaged);
        kernel.loadPdmSettingsFromStore(true);
        QCOMPARE(kernel.pdmImageBytes(), received);
    }

    // ---- a store that cannot be written ----

    void failedStoreWriteIsReported()
    {
        oKiro kernel;
        const QString storeFile = QSettings().fileName();
        QFile::remove(storeFile);
        // With a folder of the same name in its place the settings file cannot be written,
        // whatever rights the test runs with.
        QVERIFY(QDir().mkpath(storeFile)); // a folder where the file should be
        QSignalSpy messages(&kernel, &oKiro::showInfoMessage);
        kernel.currentOkiroSettings()->setCommonSettingsHasChanges(true);
        kernel.applyNewOkiroSettings();
        // Removed before the comparisons, because a failing QCOMPARE leaves the function at once
        // and the folder would stay in the way of later tests.
        QVERIFY(QDir().rmdir(storeFile));
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.first().at(0).toString(), kStoreFailed);

        // The next write that works is not reported.
        kernel.currentOkiroSettings()->setCommonSettingsHasChanges(true);
        // With the folder gone the write works, and the count stays at 1: the earlier failure is
        // not reported again.
        kernel.applyNewOkiroSettings();
        QCOMPARE(messages.count(), 1);
        QCOMPARE(storedValue(kDashKey), kernel.dashImageBytes());
    }
};

OKIRO_TEST_MAIN(TestKernelSettingsApply)
#include "tst_kernel_settings_apply.moc"
