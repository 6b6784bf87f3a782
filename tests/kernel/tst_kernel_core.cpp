// The kernel's own face: sensor lookup, property writes, the store loaders'
// repairs and upgrade, and the device link's supervision.

#include "oKiro.h"

#include "BinaryFields.h"
#include "FakeDevice.h"
#include "OkiroEnums.h"
#include "OkiroSettings.h"
#include "PdmBoards.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QFileInfo>
#include <QMetaMethod>
#include <QSettings>
#include <QTcpSocket>
#include <memory>

namespace {

// An upper limit only: the waits return as soon as the awaited signal or condition arrives, so a
// passing run rarely takes this long.
constexpr int kWaitMs = 5000;
// Byte offset of the common settings block inside the dash image. Every field offset used below,
// such as 268 for the settings version or 494 for the stoichiometry, counts from here, so the
// version byte sits at 5880 + 268 = 6148 of the image.
constexpr int kCommon = 5880;

// Counts every signal an object emits, by name.
class SignalRecorder
{
public:
    // Attaches one spy per signal. The object has to exist first, and only what it emits after
    // this point is counted, so emissions from its constructor are not seen.
    explicit SignalRecorder(QObject *object)
    {
        const QMetaObject *meta = object->metaObject();
        // Starting at methodOffset() leaves out inherited methods, so QObject's own signals such
        // as destroyed do not disturb the totals.
        for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
            const QMetaMethod method = meta->method(i);
            if (method.methodType() == QMetaMethod::Signal)
                m_spies.emplace_back(new QSignalSpy(object, method));
        }
    }
    int total() const
    {
        int n = 0;
        for (const auto &spy : m_spies)
            n += int(spy->count());
        return n;
    }
    // Compares by prefix, since a spy's signature also holds the parameter list, and returns the
    // count of the first match. The result -1 means no such signal exists, which keeps a misspelt
    // name apart from a signal that was never emitted.
    int count(const char *name) const
    {
        for (const auto &spy : m_spies)
            if (spy->signal().startsWith(name))
                return int(spy->count());
        return -1;
    }

private:
    std::vector<std::unique_ptr<QSignalSpy>> m_spies;
};

// Builds a stored dash image from the blank one by setting just the fields the loader's repairs
// look at. Everything else keeps its blank value, so a test can tell which change caused a repair.
QByteArray dashImage(uint8_t settingsVer, uint8_t ecu, uint16_t stoichiometry, uint8_t skin0Modes)
{
    QByteArray image = FakeDevice::blankDashImage();
    char *common = image.data() + kCommon;
    common[268] = char(settingsVer);
    common[2] = char(ecu);
    // Byte 4 is where the skin table begins; the first byte of an entry is its number of modes.
    common[4] = char(skin0Modes);
    bin::put<uint16_t>(common, 494, stoichiometry);
    return image;
}

} // namespace

// Each test prepares the settings store and the device port first and then builds its own kernel,
// because the kernel picks up both while it is being constructed. Slots ending in _data fill the
// table for the test of the same name, which then runs once per row.
class TestKernelCore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this before every test and every data row. Clearing the store gives each
    // kernel a first-start state, and port 1 makes its connection attempts fail unless a test
    // names a FakeDevice port; the next call undoes that change.
    void init()
    {
        QSettings().clear();
        qputenv("OKIRO_DEVICE_PORT", "1");
    }

    // The rows sit on both sides of each range edge: ids 0 to 31 map to sensors, 100 to 131 to
    // custom sensors at id - 100, and 164 to 168 to the lap timer at id - 164. For example, 168
    // gives index 4. Ids in the gaps must give null.
    void getSensor_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("list"); // 0 sensors, 1 custom, 2 lap timer, -1 null
        QTest::addColumn<int>("index");
        QTest::newRow("0: the no-sensor entry") << 0 << 0 << 0;
        QTest::newRow("31: last slot") << 31 << 0 << 31;
        QTest::newRow("32") << 32 << -1 << 0;
        QTest::newRow("99") << 99 << -1 << 0;
        QTest::newRow("100: first custom") << 100 << 1 << 0;
        QTest::newRow("131: last custom") << 131 << 1 << 31;
        QTest::newRow("132") << 132 << -1 << 0;
        QTest::newRow("164: last lap") << 164 << 2 << 0;
        QTest::newRow("168: gain/loss") << 168 << 2 << 4;
        QTest::newRow("169") << 169 << -1 << 0;
        QTest::newRow("180") << 180 << -1 << 0;
        QTest::newRow("255") << 255 << -1 << 0;
    }
    void getSensor()
    {
        QFETCH(int, id);
        QFETCH(int, list);
        QFETCH(int, index);
        oKiro kernel;
        TheSensorConfig *sensor = kernel.getSensor(uint8_t(id));
        switch (list) {
        case 0: QCOMPARE(sensor, kernel.currentOkiroSettings()->sensors().at(index)); break;
        case 1: QCOMPARE(sensor, kernel.currentOkiroSettings()->customSensors().at(index)); break;
        case 2: QCOMPARE(sensor, kernel.circuitSensors().at(index)); break;
        // The index column is not used for these rows; only the null result counts.
        default: QVERIFY(!sensor);
        }
    }

    // Writing the current value again must emit nothing, while a real change emits
    // configChangedSignal once and no other signal of the class. The total is checked as well as
    // the single count so that an extra notification would fail the test.
    void writesCompareFirst()
    {
        oKiro kernel;
        SignalRecorder signals_(&kernel);
        kernel.setCurSkinMode(kernel.curSkinMode());
        QCOMPARE(signals_.total(), 0);
        kernel.setCurSkinMode(kernel.curSkinMode() + 1);
        QCOMPARE(signals_.count("configChangedSignal"), 1);
        QCOMPARE(signals_.total(), 1);
    }

    // These properties are set by name through the meta-object and must store silently. The
    // Cyrillic log name is read back to show that the value was kept and survives as Unicode.
    void plainWritesEmitNothing()
    {
        oKiro kernel;
        SignalRecorder signals_(&kernel);
        kernel.setProperty("IsMobile", false);
        kernel.setProperty("logNameToSave", QStringLiteral("лог"));
        kernel.setProperty("isPdmRealtimeModeOn", true);
        kernel.setProperty("ssidWifi", QStringLiteral("a"));
        kernel.setProperty("passWifi", QStringLiteral("b"));
        kernel.setProperty("pdmSsidWifi", QStringLiteral("c"));
        kernel.setProperty("pdmPassWifi", QStringLiteral("d"));
        QCOMPARE(signals_.total(), 0);
        QCOMPARE(kernel.property("logNameToSave").toString(), QStringLiteral("лог"));
    }

    // Only the low 8 bits are kept: 256 + 4 = 260 becomes 4, and 0x105 becomes 5.
    void byteSizedPropertiesKeepLowBits()
    {
        oKiro kernel;
        kernel.setProperty("deviceId", 256 + 4);
        QCOMPARE(kernel.deviceId(), 4);
        kernel.setProperty("oKiroBoardVer", 0x105u);
        QCOMPARE(kernel.oKiroBoardVer(), 5u);
    }

    // With an empty store these are the kernel's built-in defaults. Changing a default in the
    // kernel means changing it here too.
    void firstStartValues()
    {
        oKiro kernel;
        QCOMPARE(kernel.currFirmwareVersion(), QStringLiteral("S0.00"));
        QCOMPARE(kernel.pdmCurrFirmwareVersion(), QStringLiteral("S0.00"));
        QCOMPARE(kernel.oKiroBoardVer(), 4u);
        QCOMPARE(kernel.deviceId(), 255);
        QCOMPARE(kernel.oKiroStatus(), int(oKiroEnums::oKiroOffline));
        QCOMPARE(kernel.oKiroClientVersion(), QStringLiteral("1.86"));
        QCOMPARE(kernel.property("dev_conn_type").toUInt(), 0u);
        QVERIFY(!kernel.property("IsDEBUG").toBool());
        QCOMPARE(kernel.analogGroupsNames().size(), 12);
        QCOMPARE(kernel.lampsInfo().size(), 43);
    }

    void pdmDescriptionFollowsBoardVariant()
    {
        oKiro kernel;
        // Variant 2 is the one in force before any board variant is set.
        QCOMPARE(kernel.pdmDescription(), catalogues::pdmDescription(2));
        kernel.setPdmBoardVariant(1);
        QCOMPARE(kernel.pdmDescription(), catalogues::pdmDescription(1));
        // Guards the two checks above: if both variants had the same description, they would pass
        // even if the variant were ignored.
        QVERIFY(catalogues::pdmDescription(1) != catalogues::pdmDescription(2));
    }

    // The stored number is reduced modulo 65536: 70000 - 65536 = 4464.
    void pdmSerialIsCutTo16Bits()
    {
        QSettings().setValue(QStringLiteral("pdmSerialNumber"), 70000);
        oKiro kernel;
        QCOMPARE(kernel.pdmSerialNum(), 4464u);
    }

    // The values are written before the kernel is built, and QSettings objects on the same store
    // within a process see each other's changes at once. The board version keeps its low byte,
    // 0x103 giving 3, and the text S0.96 also yields the number 0.96.
    void storedVersionsAreRead()
    {
        QSettings store;
        store.setValue(QStringLiteral("currFirmwareVersion"), QStringLiteral("S0.96"));
        store.setValue(QStringLiteral("oKiroBoardVer"), 0x103);
        store.setValue(QStringLiteral("updatesHistory"), QStringLiteral("<h2>x</h2>"));
        oKiro kernel;
        QCOMPARE(kernel.currFirmwareVersion(), QStringLiteral("S0.96"));
        QCOMPARE(kernel.oKiroBoardVer(), 3u);
        QCOMPARE(kernel.updatesHistory(), QStringLiteral("<h2>x</h2>"));
        QCOMPARE(kernel.dashFirmwareValue(), 0.96);
    }

    // ---- the dash loader: repairs and the one-time upgrade ----

    void dashRepairs_data()
    {
        QTest::addColumn<int>("settingsVer");
        QTest::addColumn<int>("ecu");
        QTest::addColumn<int>("stoichiometry");
        QTest::addColumn<int>("modes");
        QTest::addColumn<int>("baudAfter");
        QTest::addColumn<int>("stoichiometryAfter");
        QTest::addColumn<int>("modesAfter");
        QTest::addColumn<bool>("storedBack");
        // The blank image holds 0 as its baud code, so 0 in the baudAfter column means the byte
        // was left alone.
        QTest::newRow("up to date, nothing to repair") << 1 << 1 << 1470 << 5 << 0 << 1470 << 5 << false;
        QTest::newRow("version 0 with CAN OBD: 500 kbit/s") << 0 << 1 << 1470 << 5 << 2 << 1470 << 5 << true;
        QTest::newRow("version 0 with ECU off: CAN off") << 0 << 0 << 1470 << 5 << 255 << 1470 << 5 << true;
        // The upgrade from version 0 derives the baud code from the ECU protocol: 1 gives 2 and 0
        // gives 255. A protocol without an entry keeps the old code, yet the version still moves
        // to 1, so the image is written back.
        QTest::newRow("version 0, protocol 21 has no entry") << 0 << 21 << 1470 << 5 << 0 << 1470 << 5 << true;
        // Only version 0 triggers the baud upgrade. With version 7 the ECU is also 1, but the baud
        // code stays 0 and just the version byte changes.
        QTest::newRow("unknown version becomes 1") << 7 << 1 << 1470 << 5 << 0 << 1470 << 5 << true;
        // 5000 is the highest accepted value; 0 and anything above 5000 are replaced by 1470. An
        // accepted value leaves the store untouched.
        QTest::newRow("stoichiometry 5000 stays") << 1 << 1 << 5000 << 5 << 0 << 5000 << 5 << false;
        QTest::newRow("stoichiometry 5001") << 1 << 1 << 5001 << 5 << 0 << 1470 << 5 << true;
        QTest::newRow("stoichiometry 0") << 1 << 1 << 0 << 5 << 0 << 1470 << 5 << true;
        QTest::newRow("four modes become five") << 1 << 1 << 1470 << 4 << 0 << 1470 << 5 << true;
        QTest::newRow("six modes stay") << 1 << 1 << 1470 << 6 << 0 << 1470 << 6 << false;
    }
    // Stores the prepared image, lets the constructor load and repair it, then checks three
    // places: the image in memory, the copy in the store and the model behind the settings object.
    void dashRepairs()
    {
        QFETCH(int, settingsVer);
        QFETCH(int, ecu);
        QFETCH(int, stoichiometry);
        QFETCH(int, modes);
        QFETCH(int, baudAfter);
        QFETCH(int, stoichiometryAfter);
        QFETCH(int, modesAfter);
        QFETCH(bool, storedBack);
        const QByteArray stored = dashImage(uint8_t(settingsVer), uint8_t(ecu), uint16_t(stoichiometry), uint8_t(modes));
        QSettings().setValue(QStringLiteral("allSettingsData"), stored);

        oKiro kernel;
        const char *common = kernel.dashImage() + kCommon;
        QCOMPARE(int(uint8_t(common[1])), baudAfter);
        QCOMPARE(int(common[268]), 1);
        QCOMPARE(int(bin::get<uint16_t>(common, 494)), stoichiometryAfter);
        QCOMPARE(int(uint8_t(common[4])), modesAfter);
        const QByteArray now = QSettings().value(QStringLiteral("allSettingsData")).toByteArray();
        // The store must differ from the original exactly when a repair was expected. The next
        // check adds that store and memory agree in both cases.
        QCOMPARE(now == stored, !storedBack);
        QCOMPARE(now, kernel.dashImageBytes());
        // The model was filled from the repaired image.
        QCOMPARE(int(kernel.currentOkiroSettings()->commonSettings()->fuelType_stoichiometry()), stoichiometryAfter);
    }

    // The same two keys are in the store for both kernels; only the presence of allSettingsData
    // differs. The inner scope destroys the first kernel before the second one is built.
    void accessPointKeysReadOnlyWithAStoredImage()
    {
        QSettings store;
        store.setValue(QStringLiteral("ssidWifi"), QStringLiteral("dash-ap"));
        store.setValue(QStringLiteral("passWifi"), QStringLiteral("secret"));
        {
            oKiro kernel;
            QCOMPARE(kernel.ssidWifi(), QString());
            QCOMPARE(kernel.passWifi(), QString());
        }
        store.setValue(QStringLiteral("allSettingsData"), dashImage(1, 1, 1470, 5));
        oKiro kernel;
        QCOMPARE(kernel.ssidWifi(), QStringLiteral("dash-ap"));
        QCOMPARE(kernel.passWifi(), QStringLiteral("secret"));
    }

    // The store holds both Wi-Fi passwords: only its owner may read it, or
    // list its folder.
    void storeIsPrivate_data()
    {
        QTest::addColumn<bool>("existing");
        QTest::newRow("created by the kernel") << false;
        QTest::newRow("left open by an earlier run") << true;
    }
    void storeIsPrivate()
    {
        QFETCH(bool, existing);
        // The usual 0755 set: everyone may read and enter the folder, only the owner may write.
        // The test starts from it so that the kernel has something to tighten.
        constexpr QFileDevice::Permissions open = QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                  | QFileDevice::ExeOwner | QFileDevice::ReadGroup
                                                  | QFileDevice::ExeGroup | QFileDevice::ReadOther
                                                  | QFileDevice::ExeOther;
        // All nine owner, group and other bits. It masks the results below, because QFileInfo also
        // reports separate flags for the current user that would spoil an exact comparison.
        constexpr QFileDevice::Permissions anyone = open | QFileDevice::WriteGroup | QFileDevice::WriteOther;
        const QString file = QSettings().fileName();
        const QString folder = QFileInfo(file).absolutePath();
        // The folder has to exist before its permissions can be set.
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(QFile::setPermissions(folder, open));
        if (existing) {
            // The temporary QSettings writes its change out when it is destroyed at the end of
            // this statement, so the file is there for setPermissions, which sets it to 0644.
            QSettings().setValue(QStringLiteral("passWifi"), QStringLiteral("secret"));
            QVERIFY(QFile::setPermissions(file, open & ~QFileDevice::ExeOwner & ~QFileDevice::ExeGroup
                                                    & ~QFileDevice::ExeOther));
        } else {
            QFile::remove(file);
        }

        oKiro kernel;
        // Marking the common settings as changed before applying them takes the kernel through its
        // save path, so the permissions are checked after a write and not just after loading. The
        // file must end as 0600 and the folder as 0700.
        kernel.currentOkiroSettings()->setCommonSettingsHasChanges(true);
        kernel.applyNewOkiroSettings();
        QVERIFY(QFile::exists(file));
        QCOMPARE(QFileInfo(file).permissions() & anyone, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QCOMPARE(QFileInfo(folder).permissions() & anyone,
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    // A change of logging settings is demanded only when logging is on and the rate is 20; either
    // 25 Hz or logging off clears the demand.
    void skinAndLoggingFromTheImage_data()
    {
        QTest::addColumn<int>("logsConfig");
        QTest::addColumn<int>("rate");
        QTest::addColumn<bool>("mustChange");
        QTest::newRow("logging on at 20 Hz") << 1 << 20 << true;
        QTest::newRow("logging on at 25 Hz") << 1 << 25 << false;
        QTest::newRow("logging off at 20 Hz") << 0 << 20 << false;
    }
    void skinAndLoggingFromTheImage()
    {
        QFETCH(int, logsConfig);
        QFETCH(int, rate);
        QFETCH(bool, mustChange);
        QByteArray image = dashImage(1, 1, 1470, 5);
        char *common = image.data() + kCommon;
        common[0] = 3;                      // current skin
        // Skin entries are 24 bytes long and start at byte 4, with the default mode at byte 2 of
        // an entry. For skin 3 that is 4 + 72 + 2 = 78.
        common[4 + 24 * 3 + 2] = 2;         // its default mode
        common[496] = char(logsConfig);
        common[497] = char(rate);
        QSettings().setValue(QStringLiteral("allSettingsData"), image);
        oKiro kernel;
        QCOMPARE(kernel.curSkinNum(), 3);
        QCOMPARE(kernel.curSkinMode(), 2);
        QCOMPARE(kernel.isLogsSettingsMustBeChanged(), mustChange);
    }

    // Entry 200 would put its mode at 4 + 24 * 200 + 2 = 4806, far beyond the version byte at 268
    // and so outside the table. The skin number is still reported as stored, read as unsigned,
    // while the mode falls back to 0.
    void skinNumberPastTheTableGivesModeZero()
    {
        QByteArray image = dashImage(1, 1, 1470, 5);
        image[kCommon] = char(200);
        QSettings().setValue(QStringLiteral("allSettingsData"), image);
        oKiro kernel;
        QCOMPARE(kernel.curSkinNum(), 200);
        QCOMPARE(kernel.curSkinMode(), 0);
    }

    // A blank module image must come through loading byte for byte, with no repair applied.
    void storedModuleImageIsLoaded()
    {
        QByteArray image = FakeDevice::blankPdmImage();
        QSettings().setValue(QStringLiteral("pdmCommonSettings"), image);
        QSettings().setValue(QStringLiteral("pdmSsidWifi"), QStringLiteral("zor"));
        oKiro kernel;
        QCOMPARE(kernel.pdmImageBytes(), image);
        QCOMPARE(kernel.pdmSsidWifi(), QStringLiteral("zor"));
    }

    // ---- the link ----

    void keepOnlineReachesTheDevice()
    {
        FakeDevice device(FakeDevice::Role::Dash);
        device.setAutoReply(false);
        QVERIFY(device.listen());
        qputenv("OKIRO_DEVICE_PORT", QByteArray::number(device.port()));
        QSignalSpy received(&device, &FakeDevice::messageReceived);
        oKiro kernel;
        QVERIFY(received.wait(kWaitMs));
        const FakeDevice::Received first = device.received().first();
        QVERIFY(first.headerOk);
        QCOMPARE(int(first.action), int(oKiroEnums::CommandMessage));
        QCOMPARE(int(first.type), int(oKiroEnums::KeepOnline));
        QCOMPARE(int(first.sender), int(oKiroEnums::Device_oKiroClient));
        // The frame is 4 header bytes, 78 zeros, CR LF and a 4-byte checksum, 88 in all. Cutting
        // the raw data to 88 bytes keeps later messages out of the comparison.
        QCOMPARE(first.parameter, 0u); // the status: offline
        // The very first bytes on the wire: 68 01 00 06, 78 zeros, CR LF, crc.
        const QByteArray expected = QByteArray::fromHex("68010006") + QByteArray(78, '\0')
                                    + QByteArray::fromHex("0d0a2f17b631");
        QCOMPARE(device.rawReceived().left(88).toHex(), expected.toHex());
    }

    // Nine failed ticks must give seven search pop-ups and a single offline hint, and the hint
    // raises the stored teach1 counter from nothing to 1.
    void reconnectPopUpsAreLimited()
    {
        oKiro kernel; // port 1 on loopback: every attempt is refused
        kernel.setIsMobile(false);
        QSignalSpy popUps(&kernel, &oKiro::popUpSignal);
        QSignalSpy infos(&kernel, &oKiro::showInfoMessage);
        for (int tick = 0; tick < 9; ++tick) {
            // Aborting returns the socket to its unconnected state, so each tick meets a link that
            // is down and not an attempt still in progress.
            kernel.linkSocket()->abort();
            kernel.wifi_keepOnlineTimeout();
        }
        QStringList searching;
        // popUpSignal can carry other texts too, so only the search message is counted.
        for (const auto &call : popUps)
            if (call.at(0).toString() == QStringLiteral("поиск устройства"))
                searching << call.at(0).toString();
        QCOMPARE(searching.size(), 7);
        QCOMPARE(infos.count(), 1);
        QCOMPARE(infos.first().at(0).toString(),
                 QStringLiteral("соединение с устройством не установлено, все произведенные изменения будут "
                                "применены при первом же подключении"));
        QCOMPARE(QSettings().value(QStringLiteral("teach1")).toInt(), 1);
    }

    // With teach1 already at 3 the hint must stay away. The counter lives in the store, so the
    // limit holds across restarts of the kernel.
    void offlineHintShownThreeTimesPerInstallation()
    {
        QSettings().setValue(QStringLiteral("teach1"), 3);
        oKiro kernel;
        kernel.setIsMobile(false);
        QSignalSpy infos(&kernel, &oKiro::showInfoMessage);
        for (int tick = 0; tick < 7; ++tick) {
            kernel.linkSocket()->abort();
            kernel.wifi_keepOnlineTimeout();
        }
        QCOMPARE(infos.count(), 0);
    }

    // The status is forced to online with no device behind it, so the check finds a silent link.
    // It must drop to offline, hide the busy indicator once and make the lost connection its first
    // pop-up.
    void silentOnlineLinkGoesOffline()
    {
        oKiro kernel;
        kernel.setOkiroStatus(oKiroEnums::oKiroOnline);
        QSignalSpy popUps(&kernel, &oKiro::popUpSignal);
        QSignalSpy busy(&kernel, &oKiro::hideBusy);
        kernel.wifi_checkOnlineTimeout();
        QCOMPARE(kernel.oKiroStatus(), int(oKiroEnums::oKiroOffline));
        QCOMPARE(busy.count(), 1);
        QVERIFY(popUps.count() >= 1);
        QCOMPARE(popUps.first().at(0).toString(), QStringLiteral("нет связи c\nустройством"));
    }

    // The device never answers, so the kernel stays offline even though the socket is connected.
    // In that state SetLcdPwm is dropped, but the log file list request still goes out.
    void commandsWaitForTheLink()
    {
        FakeDevice device(FakeDevice::Role::Dash);
        device.setAutoReply(false);
        QVERIFY(device.listen());
        qputenv("OKIRO_DEVICE_PORT", QByteArray::number(device.port()));
        oKiro kernel;
        QTRY_VERIFY_WITH_TIMEOUT(device.hasClient(), kWaitMs);
        // Waits for the kernel's opening message before clearing the list; otherwise it could
        // arrive later and be taken for the command under test.
        QTRY_VERIFY_WITH_TIMEOUT(!device.received().isEmpty(), kWaitMs);
        device.clearReceived();
        QSignalSpy received(&device, &FakeDevice::messageReceived);
        kernel.sendToOkiro(oKiroEnums::CommandMessage, oKiroEnums::SetLcdPwm, 10); // offline: refused
        kernel.sendToOkiro(oKiroEnums::FlashData, oKiroEnums::LogsFileListData, 7);
        QVERIFY(received.wait(kWaitMs));
        // The first message after the clear is the file list, which shows that the earlier
        // SetLcdPwm was not sent. The 7 passed in does not appear as the parameter: the device
        // sees 255, with length 0 and an all-ones crc.
        const FakeDevice::Received message = device.received().first();
        QCOMPARE(int(message.type), int(oKiroEnums::LogsFileListData));
        QCOMPARE(message.parameter, 255u);
        QCOMPARE(message.crc, 0xFFFFFFFFu);
        QCOMPARE(message.length, 0u);
    }

    void goWifiOfflineDropsTheStatus()
    {
        oKiro kernel;
        kernel.setOkiroStatus(oKiroEnums::oKiroOnline);
        // The spy is attached after the status was set to online, so the single count belongs to
        // the drop to offline alone.
        QSignalSpy status(&kernel, &oKiro::oKiroStatusChangedSignal);
        kernel.goWifiOffline();
        QCOMPARE(kernel.oKiroStatus(), int(oKiroEnums::oKiroOffline));
        QCOMPARE(status.count(), 1);
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so its moc output has to be included below
// for the test to link.
OKIRO_TEST_MAIN(TestKernelCore)
#include "tst_kernel_core.moc"
