// The kernel's screen, brightness, access-point and password operations and
// its small reads, through the kernel's face (and, where something is sent,
// a fake device on loopback).

#include "RepliesLink.h"

#include "BinaryFields.h"
#include "CommonSettings.h"
#include "DashBoardInputs.h"
#include "DeviceCrc.h"
#include "OkiroSettings.h"
#include "PdmSettings.h"
#include "SendQueue.h"
#include "TestEnvironment.h"
#include "UnitsAndProtocols.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSettings>

using namespace replies_test;

namespace {

// Byte 0 of a skin's row holds its number of modes. skinsSettings() hands back a list held here by
// value, so the count is changed in a copy of the row, the row goes back into the list and the
// whole list is set again; changing the local row alone would not reach the settings.
void setModesCount(oKiro &kernel, int skin, int count)
{
    ThePreferenceTransport *common = kernel.currentOkiroSettings()->commonSettings();
    QVariantList skins = common->skinsSettings();
    QVariantList row = skins.at(skin).toList();
    row[0] = count;
    skins[skin] = row;
    common->setSkinsSettings(skins);
}

// Filters on the action as well as the number, because dataOrCommand is shared by both kinds of
// entry and a data entry with the same number must not be counted as a command.
QList<SendQueueEntry> queuedCommands(const oKiro &kernel, uint8_t command)
{
    QList<SendQueueEntry> list;
    for (const auto &entry : kernel.sendQueue()->entries())
        if (entry.action == kCommand && entry.dataOrCommand == command)
            list << entry;
    return list;
}

// Records the value a change flag had each time its notify signal came.
struct FlagWatch
{
    // Sticky: the lambdas that fill it use |=, so one notification with the flag up is enough, and
    // a later one that finds the flag down does not erase it.
    bool raised = false;
};

} // namespace

// Each test builds its own kernel, and most need no device: they call the kernel and read its
// settings, signals or send queue back. The brightness limiter and the module password go through
// a LinkedKernel, since there the proof is what the fake device received. A slot ending in _data
// supplies the rows for the slot of the same name.
class TestKernelRepliesDisplay : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this before every test function and again before every data row, so settings
    // stored by one row cannot leak into the next.
    void init()
    {
        ktest::cleanStoreClosedPort();
    }

    // ---- screen modes and skin edits ----

    void changeSkinMode_data()
    {
        // The column names have to match the variable names in QFETCH, which looks them up by text
        // at run time.
        QTest::addColumn<int>("modesCount");
        QTest::addColumn<QList<int>>("visited");
        // Starting from mode 0 with five modes, the step after mode 4 wraps to 0, so six calls
        // give 1, 2, 3, 4, 0, 1.
        QTest::newRow("five modes") << 5 << QList<int>{1, 2, 3, 4, 0, 1};
        QTest::newRow("one mode") << 1 << QList<int>{0, 0};
        // A count of 0 behaves like a count of 1: the mode stays at 0.
        QTest::newRow("no modes") << 0 << QList<int>{0, 0};
        // A stored count of 9 is cut to the six modes a skin has, so mode 5 is followed by 0 and
        // not by 6.
        QTest::newRow("more modes than a skin has") << 9 << QList<int>{1, 2, 3, 4, 5, 0};
    }
    void changeSkinMode()
    {
        QFETCH(int, modesCount);
        QFETCH(QList<int>, visited);
        oKiro kernel;
        kernel.setCurSkinNum(2);
        kernel.setCurSkinMode(0);
        // The count goes to skin 2 because that is the current skin set above; the count of
        // another skin would have no bearing on the steps.
        setModesCount(kernel, 2, modesCount);
        QSignalSpy modes(&kernel, &oKiro::skinModeChanged);
        QList<int> seen;
        for (int i = 0; i < visited.size(); ++i) {
            // Emptied before each step so that the single entry found below belongs to this call
            // and not to an earlier one.
            kernel.sendQueue()->clear();
            kernel.changeSkinMode();
            seen << kernel.curSkinMode();
            // Queued whatever the link's state; the pump decides.
            const auto queued = queuedCommands(kernel, oKiroEnums::ChangeScreen);
            QCOMPARE(queued.size(), 1);
            QCOMPARE(int(queued.first().parameter), seen.last());
        }
        QCOMPARE(seen, visited);
        // The signal comes once per call even when the mode does not move: the row with one mode
        // expects two signals, both for mode 0.
        QCOMPARE(modes.count(), visited.size());
        QCOMPARE(modes.last().at(0).toInt(), visited.last());
    }

    void saveNewSkinPos_data()
    {
        QTest::addColumn<int>("skin");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("cell");
        QTest::addColumn<bool>("written");
        QTest::newRow("first cell") << 0 << 0 << 0 << true;
        // The highest index in each dimension: ten skins, six modes and 34 cells, all counted from
        // 0. The refused rows below step just outside one dimension at a time and keep the other
        // two valid.
        QTest::newRow("last cell of the last mode of the last skin") << 9 << 5 << 33 << true;
        QTest::newRow("cell 34") << 1 << 1 << 34 << false;
        QTest::newRow("negative cell") << 1 << 1 << -1 << false;
        QTest::newRow("mode 6") << 1 << 6 << 0 << false;
        QTest::newRow("skin 10") << 10 << 0 << 0 << false;
    }
    void saveNewSkinPos()
    {
        QFETCH(int, skin);
        QFETCH(int, mode);
        QFETCH(int, cell);
        QFETCH(bool, written);
        oKiro kernel;
        kernel.setCurSkinNum(skin);
        kernel.setCurSkinMode(mode);
        OkiroSettings *settings = kernel.currentOkiroSettings();
        // Cleared before the spies and the watch are attached, so that a raised flag can come from
        // the edit alone.
        settings->setHasChanges(false);
        FlagWatch flag;
        // The flag is sampled inside the notification rather than after saveNewSkinPos() returns,
        // so the test does not depend on the flag still being up by then.
        connect(settings, &OkiroSettings::skinsPosUpdated, this,
                [&] { flag.raised |= settings->skinsPosHasChanges(); });
        const auto before = settings->skinsPos();
        QSignalSpy config(&kernel, &oKiro::configChangedSignal);
        QSignalSpy data(settings, &OkiroSettings::dataChanged);

        // 0x1A5 does not fit a cell of one byte. The upper part is dropped and 0xA5 is what
        // remains.
        kernel.saveNewSkinPos(0x1A5, cell);

        // The whole table is compared, not just the one cell, so a write that lands in a
        // neighbouring cell, mode or skin fails too. The indexes are used only in rows that expect
        // a write, as the others would reach outside the table.
        auto expected = before;
        if (written)
            expected[skin][mode][cell] = 0xA5; // the low byte
        QCOMPARE(settings->skinsPos(), expected);
        QCOMPARE(flag.raised, written);
        QCOMPARE(config.count() > 0, written);
        // An accepted edit is announced through the kernel's configChangedSignal, while the
        // settings object's own dataChanged stays silent.
        QCOMPARE(data.count(), 0);
    }

    void saveNewSkinSettings_data()
    {
        QTest::addColumn<int>("skin");
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("written");
        QTest::newRow("first byte") << 3 << 0 << true;
        // Skin 9 is the last of ten and byte 23 the last of the 24 in a row, so this is the far
        // corner of the table.
        QTest::newRow("last byte") << 9 << 23 << true;
        QTest::newRow("byte 24") << 3 << 24 << false;
        QTest::newRow("negative index") << 3 << -1 << false;
        // The index is valid here, so the refusal has to come from the skin number.
        QTest::newRow("skin 200") << 200 << 1 << false;
    }
    void saveNewSkinSettings()
    {
        QFETCH(int, skin);
        QFETCH(int, index);
        QFETCH(bool, written);
        oKiro kernel;
        kernel.setCurSkinNum(skin);
        OkiroSettings *settings = kernel.currentOkiroSettings();
        ThePreferenceTransport *common = settings->commonSettings();
        settings->setHasChanges(false);
        FlagWatch flag;
        connect(settings, &OkiroSettings::commonSettingsUpdated, this,
                [&] { flag.raised |= settings->commonSettingsHasChanges(); });
        const QVariantList before = common->skinsSettings();
        QSignalSpy config(&kernel, &oKiro::configChangedSignal);
        QSignalSpy data(common, &ThePreferenceTransport::dataChanged);

        // 0x107 is cut to its low byte, 7, just as the cell value is in saveNewSkinPos().
        kernel.saveNewSkinSettings(index, 0x107);

        QVariantList expected = before;
        if (written) {
            QVariantList row = expected.at(skin).toList();
            row[index] = 7;
            expected[skin] = row;
        }
        const QVariantList after = common->skinsSettings();
        QCOMPARE(after.size(), expected.size());
        // Compared number by number, because the 7 put into the expected row is an int inside a
        // QVariant and the stored bytes may be held as another integer type; comparing the lists
        // directly would bring those types into it.
        for (int s = 0; s < after.size(); ++s) {
            const QVariantList a = after.at(s).toList();
            const QVariantList e = expected.at(s).toList();
            QCOMPARE(a.size(), e.size());
            for (int b = 0; b < a.size(); ++b)
                QCOMPARE(a.at(b).toUInt(), e.at(b).toUInt());
        }
        QCOMPARE(flag.raised, written);
        QCOMPARE(config.count() > 0, written);
        QCOMPARE(data.count(), 0);
    }

    // ---- brightness ----

    void brightnessIsRateLimited()
    {
        // The link has to be up and synced, since the test counts what reaches the device. The
        // arguments of setPwmDuty() are the duty, the selector (0 screen, 1 shift lights, 3 light
        // sensor) and whether to send.
        LinkedKernel link(FakeDevice::Role::Dash);
        QVERIFY(link.startAndSettle(true));
        oKiro &kernel = *link.kernel;
        ThePreferenceTransport *common = kernel.currentOkiroSettings()->commonSettings();
        {
            // The starting values are set without signals, so the preparation triggers nothing in
            // the kernel. They are 1 because none of the calls below uses 1, so each call brings a
            // real change; a value already held is not stored again.
            const QSignalBlocker quiet(common);
            common->setLcdPwmDuty(1);
            common->setShiftLightPwmDuty(1);
            common->setLightSensorSensivity(1);
        }

        // Opens the limiter's window. The next four calls follow without a pause and so fall
        // inside its 100 ms, where only the end values 100 and 0 get through.
        kernel.setPwmDuty(40, 0, 1);
        kernel.setPwmDuty(50, 0, 1);  // within 100 ms: stored, not sent
        QCOMPARE(int(common->lcdPwmDuty()), 50);
        kernel.setPwmDuty(100, 0, 1); // the limit always goes out
        kernel.setPwmDuty(0, 0, 1);   // and so does 0
        kernel.setPwmDuty(70, 3, 1);  // the sensitivity shares the limiter
        // Longer than the 100 ms window, so the next ordinary value is free to go out.
        QTest::qWait(150);
        kernel.setPwmDuty(60, 1, 1);  // a quiet period later: sent
        kernel.setPwmDuty(30, 0, 0);  // not to be sent

        // The shift light command is the last one sent, so once it is in, the screen commands
        // before it can be counted.
        QVERIFY(link.waitUntil([&] { return link.receivedCount(kCommand, oKiroEnums::SetLedsPwm) == 1; }));
        QList<uint32_t> screen;
        for (const auto &m : link.device.receivedOf(kCommand, oKiroEnums::SetLcdPwm))
            screen << m.parameter;
        // Of the six duties given after the sensitivity is set aside, 50 was held back by the
        // limiter, 60 went to the shift lights and 30 came with sending off, which leaves 40, 100
        // and 0 for the screen.
        QCOMPARE(screen, (QList<uint32_t>{40, 100, 0}));
        QCOMPARE(link.receivedCount(kCommand, oKiroEnums::SetLightSensorSensivity), 0);
        QCOMPARE(link.device.receivedOf(kCommand, oKiroEnums::SetLedsPwm).first().parameter, 60u);
        // Sending and storing are separate: 30 and the sensitivity 70 never reached the device,
        // yet both are in the settings.
        QCOMPARE(int(common->lcdPwmDuty()), 30);
        QCOMPARE(int(common->lightSensorSensivity()), 70);
        QCOMPARE(int(common->shiftLightPwmDuty()), 60);
    }

    void brightnessStoredWithoutSending_data()
    {
        QTest::addColumn<int>("selector");
        QTest::addColumn<int>("duty");
        QTest::addColumn<bool>("stored");
        QTest::newRow("screen") << 0 << 33 << true;
        QTest::newRow("shift lights") << 1 << 34 << true;
        QTest::newRow("light sensor") << 3 << 200 << true;
        // The duty equals the 0 set beforehand, so the change flag must stay down even though the
        // field and the duty agree.
        QTest::newRow("the value already held") << 0 << 0 << false;
        QTest::newRow("selector 2 names no field") << 2 << 35 << false;
    }
    void brightnessStoredWithoutSending()
    {
        QFETCH(int, selector);
        QFETCH(int, duty);
        QFETCH(bool, stored);
        oKiro kernel; // offline: nothing may be queued
        OkiroSettings *settings = kernel.currentOkiroSettings();
        ThePreferenceTransport *common = settings->commonSettings();
        {
            // With signals blocked the three fields start from a known 0 without the kernel
            // reacting; the flag is then cleared in case the setters raised it.
            const QSignalBlocker quiet(common);
            common->setLcdPwmDuty(0);
            common->setShiftLightPwmDuty(0);
            common->setLightSensorSensivity(0);
        }
        settings->setHasChanges(false);
        QSignalSpy data(common, &ThePreferenceTransport::dataChanged);
        // The last argument asks for sending, so an empty queue at the end shows that brightness
        // is dropped while offline, unlike the screen change in changeSkinMode(), which is queued
        // whatever the link's state.
        kernel.setPwmDuty(duty, selector, 1);
        const int held = selector == 0 ? common->lcdPwmDuty()
                         : selector == 1 ? common->shiftLightPwmDuty()
                         : selector == 3 ? common->lightSensorSensivity()
                                         : 0;
        // Where nothing is stored the expected value is the 0 set above. For selector 2 there is
        // no field to read, so the change flag carries the check.
        QCOMPARE(held, stored ? duty : 0);
        QCOMPARE(settings->commonSettingsHasChanges(), stored);
        QCOMPARE(data.count(), 0);
        QVERIFY(kernel.sendQueue()->entries().isEmpty());
    }

    // ---- access point ----

    void saveNewWifiData_data()
    {
        QTest::addColumn<int>("device");
        QTest::addColumn<QString>("ssidKey");
        QTest::addColumn<QString>("passKey");
        // Only the value 4 selects the module's pair of keys; 0 and 7 both end at the dash's pair.
        QTest::newRow("module") << 4 << QStringLiteral("pdmSsidWifi") << QStringLiteral("pdmPassWifi");
        QTest::newRow("dash") << 0 << QStringLiteral("ssidWifi") << QStringLiteral("passWifi");
        QTest::newRow("any other value: the dash") << 7 << QStringLiteral("ssidWifi") << QStringLiteral("passWifi");
    }
    void saveNewWifiData()
    {
        QFETCH(int, device);
        QFETCH(QString, ssidKey);
        QFETCH(QString, passKey);
        oKiro kernel;
        QSignalSpy config(&kernel, &oKiro::configChangedSignal);
        // Cyrillic text shows that name and password survive the store without being narrowed to
        // Latin-1.
        kernel.saveNewWifiData(QStringLiteral("сеть-1"), QStringLiteral("пароль"), device);
        QCOMPARE(config.count(), 1);
        QCOMPARE(kernel.store().value(ssidKey).toString(), QStringLiteral("сеть-1"));
        QCOMPARE(kernel.store().value(passKey).toString(), QStringLiteral("пароль"));
        // The store keys are also the names of the kernel's properties, so one column serves both
        // lookups.
        QCOMPARE(kernel.property(ssidKey.toLatin1()).toString(), QStringLiteral("сеть-1"));
        QCOMPARE(kernel.property(passKey.toLatin1()).toString(), QStringLiteral("пароль"));
        const QString otherSsid = device == 4 ? QStringLiteral("ssidWifi") : QStringLiteral("pdmSsidWifi");
        // The other device's name must stay empty, which holds because init() left a clean store.
        QCOMPARE(kernel.property(otherSsid.toLatin1()).toString(), QString());
        // Written out first, then read through a separate QSettings object, so the value has to be
        // in the application's default store and not just in the kernel's own object.
        kernel.store().sync();
        QCOMPARE(QSettings().value(ssidKey).toString(), QStringLiteral("сеть-1"));
    }

    // ---- module password ----

    void modulePasswordIsHashedIntoTheImage()
    {
        LinkedKernel link(FakeDevice::Role::Pdm);
        QVERIFY(link.startAndSettle(true));
        oKiro &kernel = *link.kernel;
        const QString password = QStringLiteral("пароль");
        // The digest is taken over the UTF-8 bytes, here 12 for six letters. SHA-512 gives 64
        // bytes whatever the password's length, which is the size of the field in the image.
        const QByteArray digest = QCryptographicHash::hash(password.toUtf8(), QCryptographicHash::Sha512);
        QSignalSpy announced(&kernel, &oKiro::newPdmSettingsPasswordSignal);
        QSignalSpy infos(&kernel, &oKiro::showInfoMessage);
        kernel.setPdmPasswordSettings(password, false);

        QCOMPARE(announced.count(), 1);
        QCOMPARE(infos.count(), 0);
        const QByteArray image = kernel.pdmImageBytes();
        // The digest fills bytes 20 to 83 of the image, and the top bit of byte 19 marks the
        // protection as set.
        QCOMPARE(image.mid(20, 64), digest);
        QVERIFY(uint8_t(image.at(19)) & 0x80);
        // The first four bytes hold the CRC of everything after them, so it has to be worked out
        // again after the digest and the flag are in place; a CRC from before the change would not
        // match.
        QCOMPARE(bin::get<uint32_t>(image.constData(), 0), deviceCrc32(image.constData() + 4, uint32_t(image.size() - 4)));
        PdmSettings *settings = kernel.currentPdmSettings();
        // The decoded settings must agree with the raw image, as the kernel exposes both.
        QCOMPARE(settings->other()->passwordHash(), digest);
        QVERIFY(settings->other()->isPasswordProtectionSet());
        QVERIFY(settings->otherHasChanges());

        // The settings are asked for again, now with the digest.
        QVERIFY(link.waitUntil([&] { return link.receivedCount(kCommand, oKiroEnums::GetSettings) == 1; }));
        QCOMPARE(link.device.receivedOf(kCommand, oKiroEnums::GetSettings).first().passwordArea, digest);
    }

    void modulePasswordIsRefused_data()
    {
        QTest::addColumn<FakeDevice::Role>("role");
        QTest::addColumn<bool>("connected");
        QTest::addColumn<QString>("password");
        QTest::newRow("two characters") << FakeDevice::Role::Pdm << true << QStringLiteral("ab");
        // This password and the one in the next row are long enough, so the refusal there comes
        // from the kind of device or from the missing link.
        QTest::newRow("a dash is connected") << FakeDevice::Role::Dash << true << QStringLiteral("secret");
        QTest::newRow("offline") << FakeDevice::Role::Pdm << false << QStringLiteral("secret");
    }
    void modulePasswordIsRefused()
    {
        QFETCH(FakeDevice::Role, role);
        QFETCH(bool, connected);
        QFETCH(QString, password);
        LinkedKernel link(role);
        // The offline row never starts the link and gets a bare kernel, so the rest of the test
        // can use link.kernel in both cases.
        if (connected)
            QVERIFY(link.startAndSettle(true));
        else
            link.kernel = std::make_unique<oKiro>();
        oKiro &kernel = *link.kernel;
        const QByteArray imageBefore = kernel.pdmImageBytes();
        const QByteArray hashBefore = kernel.currentPdmSettings()->other()->passwordHash();
        QSignalSpy infos(&kernel, &oKiro::showInfoMessage);
        QSignalSpy announced(&kernel, &oKiro::newPdmSettingsPasswordSignal);
        kernel.setPdmPasswordSettings(password, true);
        // Compared as a whole list: exactly one message, with the same text for all three reasons.
        QCOMPARE(texts(infos), QStringList{QStringLiteral("Ошибка, Пароль НЕ установлен")});
        QCOMPARE(announced.count(), 0);
        QCOMPARE(kernel.pdmImageBytes(), imageBefore);
        QCOMPARE(kernel.currentPdmSettings()->other()->passwordHash(), hashBefore);
    }

    // ---- small reads ----

    void crc32OfWholeWords_data()
    {
        // The sum runs over whole four-byte words and leaves out what remains: five bytes give the
        // same result as the first four, and three bytes contain no word at all, which gives 0.
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<quint32>("crc");
        QTest::newRow("abcd") << QByteArray("abcd") << 0xED82CD11u;
        QTest::newRow("abcde: the fifth byte is left out") << QByteArray("abcde") << 0xED82CD11u;
        QTest::newRow("12345678") << QByteArray("12345678") << 0x9AE0DAAFu;
        QTest::newRow("three bytes") << QByteArray("abc") << 0u;
    }
    void crc32OfWholeWords()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(quint32, crc);
        oKiro kernel;
        QCOMPARE(kernel.crc32usingGZIPPolynomial(bytes.constData(), uint32_t(bytes.size())), crc);
    }

    void unitsFollowTheDashLanguage()
    {
        oKiro kernel;
        kernel.currentOkiroSettings()->commonSettings()->setIsRu(0);
        QCOMPARE(kernel.units(), catalogues::units(0));
        kernel.currentOkiroSettings()->commonSettings()->setIsRu(1);
        QCOMPARE(kernel.units(), catalogues::units(1));
        // Guards the two comparisons above: if both catalogues were equal, a kernel that ignored
        // the language would pass as well.
        QVERIFY(catalogues::units(0) != catalogues::units(1));
    }

    void dashDescriptionFollowsTheBoard()
    {
        oKiro kernel;
        kernel.setOKiroBoardVer(3);
        QCOMPARE(kernel.getDashDescription(), catalogues::dashBoardDescription(3));
        kernel.setOKiroBoardVer(4);
        QCOMPARE(kernel.getDashDescription(), catalogues::dashBoardDescription(4));
        // The property is checked next to the getter because bindings read the property; both must
        // follow the second board version.
        QCOMPARE(kernel.property("oKiroDescription").toMap(), catalogues::dashBoardDescription(4));
        QVERIFY(catalogues::dashBoardDescription(3) != catalogues::dashBoardDescription(4));
    }

    void boardInfoBeforeAnyArrived()
    {
        oKiro kernel;
        const QVariantMap info = kernel.pdmBoardInfo();
        // Before any board information arrives the map already offers a list of 30 zero offsets,
        // so a reader can index the channels without checking for an empty list.
        QCOMPARE(info.value(QStringLiteral("channelsOffsets")).toList(), QVariantList(30, 0));
        for (const char *key : {"vBat", "boardVer", "boardOptions", "boardSerial"})
            QCOMPARE(info.value(QLatin1String(key)).toUInt(), 0u);
    }

    void deleteFile_data()
    {
        QTest::addColumn<bool>("exists");
        QTest::newRow("an existing file") << true;
        QTest::newRow("no such file") << false;
    }
    void deleteFile()
    {
        QFETCH(bool, exists);
        oKiro kernel;
        // Inside the test sandbox, so the deletion cannot touch real log files.
        const QString path = QDir(okiro::test::sandboxPath()).filePath(QStringLiteral("to-delete.olog"));
        if (exists) {
            // Opening for writing creates the file, and the QFile closes it at the end of this
            // block, before the kernel is asked to delete it.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        QSignalSpy listChanged(&kernel, &oKiro::localLogsFileListUpdateSignal);
        kernel.deleteFileWithAbsolutePath(path);
        QVERIFY(!QFile::exists(path));
        // The list is announced once even when there was no file to delete.
        QCOMPARE(listChanged.count(), 1);
    }
};

// The moc output is included below because the class with Q_OBJECT is declared in this .cpp file
// and not in a header.
OKIRO_TEST_MAIN(TestKernelRepliesDisplay)
#include "tst_kernel_replies_display.moc"
