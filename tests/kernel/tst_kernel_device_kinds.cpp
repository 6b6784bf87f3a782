// The device chosen and the device on the link are of different kinds: the
// kernel keeps the model the link reported, and nothing of the chosen device
// (settings image, section, command, firmware) goes to the other one; where
// a message is due, the chosen device counts as not connected.

#include "RepliesLink.h"

#include "CompressedContainer.h"
#include "OkiroSettings.h"
#include "PdmSettings.h"
#include "TestEnvironment.h"

#include <QFile>
#include <QTemporaryDir>

using namespace replies_test;

namespace {

// The info texts are compared whole and in order with what the kernel emits, so a change to the
// kernel's wording has to be repeated here.
const QString kNoDevice = QStringLiteral("Нет подключения к устройству!");
const QString kNoPassword = QStringLiteral("Ошибка, Пароль НЕ установлен");
const QString kModuleLoaded = QStringLiteral("Настройки ZOR12 загружены");
const QString kDashLoaded = QStringLiteral("Настройки oKiro 7 загружены");
const QString kLogoSending = QStringLiteral("Файл передается, проверьте на экране oKiro.");

// One kind of message as the fake device counts it: receivedCount takes the action together with
// the type.
struct Message
{
    uint8_t action;
    uint8_t type;
};

// Everything of the dash or of the module that the program may send.
const Message kDashMessages[] = {
    {kData, oKiroEnums::AllData},          {kData, oKiroEnums::CommonSettingsData},
    {kData, oKiroEnums::AllSensorData},    {kData, oKiroEnums::UserLogoData},
    {kData, oKiroEnums::RefLapData},       {kCommand, oKiroEnums::ChangeScreen},
    {kCommand, oKiroEnums::GetTrip},       {kCommand, oKiroEnums::SetLcdPwm},
};
// The test with a dash on the link requires a count of zero for every entry, so a new module
// message is covered only once it is listed here.
const Message kModuleMessages[] = {
    {kData, oKiroEnums::PdmCommonSettings},
    {kData, oKiroEnums::PdmDEFAULTCommonSettings},
    {kCommand, oKiroEnums::PdmStartRealTimeDataLoop},
    {kCommand, oKiroEnums::PrepareToFlash},
};

} // namespace

// The first two tests mirror each other: connect one kind of device, choose the other, make the
// calls meant for the chosen one, then make one call for the connected device and count what
// arrived. The third follows only deviceId and linkModel through a connection.
class TestKernelDeviceKinds : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    QString writeFile(const QString &name, const QByteArray &bytes)
    {
        return ktest::writeFile(m_dir, name, bytes);
    }

    // A firmware image in the kernel's data folder, as the update page
    // installs them.
    static QString firmwareFile(const oKiro &kernel)
    {
        // Only the bare name is returned, as the file lies in the kernel's own data folder and
        // flashFirmware is called with a name. An empty string means the file could not be opened;
        // both callers check it, since a missing file could otherwise be the reason that nothing
        // is flashed.
        const QString name = QStringLiteral("firmware.bin");
        QFile file(QDir(kernel.dataFolder()).filePath(name));
        if (!file.open(QIODevice::WriteOnly))
            return {};
        // The file object is local, so it is closed and its 4096 bytes are written out before the
        // caller hands the name to flashFirmware.
        file.write(QByteArray(4096, '\x5a'));
        return name;
    }

private Q_SLOTS:
    void init()
    {
        // Qt Test runs init before each test function, so no test starts from the stored state of
        // the one before.
        ktest::cleanStoreClosedPort();
    }

    void moduleChosenWhileADashIsOnline()
    {
        LinkedKernel link(FakeDevice::Role::Dash);
        QVERIFY(link.startAndSettle(true));
        oKiro &kernel = *link.kernel;
        // Attached after the link has settled, so texts shown while connecting stay out of the
        // exact list compared at the end.
        QSignalSpy infos(&kernel, &oKiro::showInfoMessage);
        const QString firmware = firmwareFile(kernel);
        QVERIFY(!firmware.isEmpty());

        kernel.setDeviceId(oKiroEnums::Device_oZor12); // the device selector
        QCOMPARE(kernel.deviceId(), int(oKiroEnums::Device_oZor12));
        QCOMPARE(int(kernel.linkModel()), int(oKiroEnums::Device_oKiro7));
        // Drops what the kernel sent while connecting; the counts below cover only what follows
        // the choice of the module.
        link.device.clearReceived();

        const QString moduleFile = writeFile(QStringLiteral("a.zor12"), container::pack(patternedPdmImage()));
        kernel.loadDataFromFile(moduleFile, oKiroEnums::Device_oZor12, oKiroEnums::Settings_FileType);
        QCOMPARE(kernel.pdmImageBytes(), patternedPdmImage()); // taken, kept for the module
        // Marked as changed first, so that a missing upload cannot be put down to there being
        // nothing to apply.
        kernel.currentPdmSettings()->setOutputsHasChanges(true);
        kernel.applyNewPdmSettings();
        kernel.sendToOkiroQueue(kCommand, oKiroEnums::PdmStartRealTimeDataLoop, 1);
        kernel.loadDefaultPdmSettings(true);
        kernel.setPdmPasswordSettings(QStringLiteral("1234"), true);
        kernel.flashFirmware(firmware);

        // The dash's own requests still reach it, after all the above.
        kernel.changeSkinMode();
        // This wait gives the zero counts below their meaning: checked straight after the calls,
        // they could pass merely because a wrong message had not arrived yet.
        QVERIFY(link.waitUntil([&] { return link.receivedCount(kCommand, oKiroEnums::ChangeScreen) == 1; }));
        for (const Message &m : kModuleMessages)
            QVERIFY2(link.receivedCount(m.action, m.type) == 0, qPrintable(QString::number(m.type)));
        // The comparison is exact, so a further text from any of the calls above would fail it as
        // surely as a missing one.
        QCOMPARE(texts(infos), (QStringList{kModuleLoaded, kNoPassword, kNoDevice}));
        QCOMPARE(kernel.oKiroStatus(), int(oKiroEnums::oKiroOnline));
        QCOMPARE(int(kernel.linkModel()), int(oKiroEnums::Device_oKiro7));
    }

    void dashChosenWhileAModuleIsOnline()
    {
        LinkedKernel link(FakeDevice::Role::Pdm);
        QVERIFY(link.startAndSettle(true));
        oKiro &kernel = *link.kernel;
        QSignalSpy infos(&kernel, &oKiro::showInfoMessage);
        const QString firmware = firmwareFile(kernel);
        QVERIFY(!firmware.isEmpty());

        kernel.setDeviceId(oKiroEnums::Device_oKiro7);
        QCOMPARE(kernel.deviceId(), int(oKiroEnums::Device_oKiro7));
        QCOMPARE(int(kernel.linkModel()), int(oKiroEnums::Device_oZor12));
        link.device.clearReceived();

        // The three applies cover three cases: only the common settings changed, then the sensors
        // and the common settings together, then the call with true. None of them may put a dash
        // section on the module's link.
        OkiroSettings *dash = kernel.currentOkiroSettings();
        dash->commonSettings()->setLcdPwmDuty(33);
        dash->setCommonSettingsHasChanges(true);
        kernel.applyNewOkiroSettings();
        dash->setSensorsHasChanges(true);
        dash->setCommonSettingsHasChanges(true);
        kernel.applyNewOkiroSettings();
        kernel.applyNewOkiroSettings(true);
        const QString dashFile = writeFile(QStringLiteral("a.okiro7"), container::pack(healthyDashImage()));
        kernel.loadDataFromFile(dashFile, oKiroEnums::Device_oKiro7, oKiroEnums::Settings_FileType);
        const QString logo = writeFile(QStringLiteral("logo.svg"), QByteArray("<svg/>"));
        kernel.loadDataFromFile(logo, oKiroEnums::Device_oKiro7, oKiroEnums::UserLogoSvg_FileType);
        kernel.changeSkinMode();
        kernel.setPwmDuty(70, 0, 1);
        kernel.sendToOkiroQueue(kCommand, oKiroEnums::GetTrip, 0);
        kernel.flashFirmware(firmware);

        // The module's own upload still reaches it, after all the above.
        kernel.applyNewPdmSettings();
        QVERIFY(link.waitUntil([&] { return link.receivedCount(kData, oKiroEnums::PdmCommonSettings) == 1; }));
        for (const Message &m : kDashMessages)
            QVERIFY2(link.receivedCount(m.action, m.type) == 0, qPrintable(QString::number(m.type)));
        // The text about the loaded file comes first although three applies ran before it, which
        // shows that those applies raise no message of their own.
        QCOMPARE(texts(infos), (QStringList{kDashLoaded, kNoDevice, kNoDevice}));
        QVERIFY(!texts(infos).contains(kLogoSending));
        QCOMPARE(int(kernel.linkModel()), int(oKiroEnums::Device_oZor12));
    }

    // Offline the choice is what the kernel expects; the link's report
    // then decides, and a choice made while connected leaves it.
    void linkModelFollowsTheLinkWhileConnected()
    {
        LinkedKernel link(FakeDevice::Role::Pdm);
        // Uses start and not startAndSettle, because the choice below has to be made before the
        // link reports its model.
        QVERIFY(link.start());
        oKiro &kernel = *link.kernel;
        kernel.setDeviceId(oKiroEnums::Device_oKiro7);
        QCOMPARE(int(kernel.linkModel()), int(oKiroEnums::Device_oKiro7));
        // Once online, the module's report replaces the earlier choice in both values: deviceId
        // and linkModel go from the dash to the module.
        QVERIFY(link.waitUntil([&] { return kernel.oKiroStatus() == oKiroEnums::oKiroOnline; }, kLinkWaitMs));
        QCOMPARE(kernel.deviceId(), int(oKiroEnums::Device_oZor12));
        QCOMPARE(int(kernel.linkModel()), int(oKiroEnums::Device_oZor12));

        kernel.setDeviceId(oKiroEnums::Device_oKiro7);
        QCOMPARE(int(kernel.linkModel()), int(oKiroEnums::Device_oZor12));
        // The dash was chosen while the module was connected, so linkModel still named the module.
        // Going offline ends the report's hold, and linkModel falls back to the chosen dash.
        kernel.goWifiOffline();
        QCOMPARE(int(kernel.linkModel()), int(oKiroEnums::Device_oKiro7));
    }
};

// The moc file included after this line holds the meta-object code for the Q_OBJECT class above,
// which is needed here because the class is declared in a source file.
OKIRO_TEST_MAIN(TestKernelDeviceKinds)
#include "tst_kernel_device_kinds.moc"
