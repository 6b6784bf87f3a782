// The kernel against a fake dash or module on loopback: identification, the
// sync check both ways, settings downloads, and how the receive path copes
// with empty payloads and lying length fields.

#include "RepliesLink.h"

#include "BinaryFields.h"
#include "CommonSettings.h"
#include "DashBoardInputs.h"
#include "DeviceCrc.h"
#include "PdmSettings.h"
#include "SendQueue.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTcpSocket>

using namespace replies_test;

namespace {

// This text and the next are matched whole against what the kernel shows, so a change of wording
// in the kernel has to be repeated here letter for letter.
const QString kStoreFailedText =
    QStringLiteral("Ошибка сохранения настроек, пожалуйста проверьте привелегии приложения");
const QString kSettingsSizeText = QStringLiteral(
    "ОШИБКА, размер настроек не соответствует версии, обновите прошивку и клиентское приложение!");

} // namespace

// Reads a property each time it announces a change, as a binding would.
class PropertyWatch : public QObject
{
    Q_OBJECT
public:
    // Finds the notify signal through the meta-object, so any property can be watched by name. The
    // property must exist and have a notify signal, otherwise nothing is connected and values
    // stays empty. The name is kept as a pointer, so it has to outlive the watch, as a string
    // literal does.
    PropertyWatch(QObject *object, const char *name)
        : m_object(object)
        , m_name(name)
    {
        const QMetaObject *meta = object->metaObject();
        const QMetaMethod notify = meta->property(meta->indexOfProperty(name)).notifySignal();
        // Both ends are QMetaMethod objects here, because the signal is known only at run time.
        // That is why read() has to be declared as a slot: indexOfSlot() would not find an
        // ordinary method.
        connect(object, notify, this, metaObject()->method(metaObject()->indexOfSlot("read()")));
    }
    // One entry per notification, oldest first, so last() is what a binding would be showing now.
    QVariantList values;

public Q_SLOTS:
    // Reads during the notification, so a signal sent before the new value is in place would
    // record the old value.
    void read() { values << m_object->property(m_name); }

private:
    QObject *m_object;
    const char *m_name;
};

// Each test sets up a fake device in one role, starts a kernel against it and judges by three
// things: the kernel's signals and state, the stored settings, and the messages the device
// received. start() leaves the connection still to be made, for tests that watch it;
// startAndSettle() gets past it, for tests that begin on a working link.
class TestKernelRepliesLink : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        ktest::cleanStoreClosedPort();
    }

    // ---- identification and the sync check ----

    void dashConnects_data()
    {
        QTest::addColumn<bool>("inSync");
        QTest::newRow("settings alike") << true;
        QTest::newRow("settings differ") << false;
    }
    void dashConnects()
    {
        QFETCH(bool, inSync);
        LinkedKernel link(FakeDevice::Role::Dash);
        link.device.setFirmwareText("0114");
        link.device.setSerialNumber(777);
        link.device.setBoardVersion(3);
        // start() and not startAndSettle(), because the spies below have to be attached before
        // identification begins; otherwise the signals they wait for could already be over.
        QVERIFY(link.start(inSync));
        oKiro &kernel = *link.kernel;
        QSignalSpy popUps(&kernel, &oKiro::popUpSignal);
        QSignalSpy synced(&kernel, &oKiro::syncCompletedSignal);
        QSignalSpy differs(&kernel, &oKiro::showSyncDiaglog);
        QSignalSpy serial(&kernel, &oKiro::okiroSerialNumChanged);
        // Taken before the exchange, as the lower bound for the time the kernel sends with its
        // sync check.
        const uint32_t before = SendQueue::localEpochSeconds();

        // Exactly one of the two signals is expected per row; the other one is checked to be
        // silent further down.
        QSignalSpy &outcome = inSync ? synced : differs;
        QVERIFY(outcome.wait(kLinkWaitMs));
        QCOMPARE(kernel.oKiroStatus(), int(oKiroEnums::oKiroOnline));
        QCOMPARE(kernel.deviceId(), int(oKiroEnums::Device_oKiro7));
        // The device reports the four characters 0114 and the kernel shows them as 01.14, split
        // after the second.
        QCOMPARE(kernel.currFirmwareVersion(), QStringLiteral("01.14"));
        QCOMPARE(QSettings().value(QStringLiteral("currFirmwareVersion")).toString(), QStringLiteral("01.14"));
        QCOMPARE(kernel.oKiroSerialNum(), 777u);
        QCOMPARE(kernel.oKiroBoardVer(), 3u);
        QCOMPARE(QSettings().value(QStringLiteral("oKiroBoardVer")).toUInt(), 3u);
        QCOMPARE(serial.count(), 1);
        QCOMPARE(kernel.isLinkSynced(), inSync);
        if (inSync) {
            QVERIFY(texts(popUps).contains(QStringLiteral("Подключен и синхронизирован")));
            QCOMPARE(differs.count(), 0);
        } else {
            QCOMPARE(differs.first().at(0).toBool(), false);
            QCOMPARE(synced.count(), 0);
        }

        // What the kernel asked, in order, and what it sent with the sync check.
        QCOMPARE(link.receivedCount(kCommand, oKiroEnums::SerialHashRequest), 1);
        const auto checks = link.device.receivedOf(kCommand, oKiroEnums::CheckSettingsSync);
        QCOMPARE(checks.size(), 1);
        // The sum sent is that of the kernel's own image, which lets the device compare without a
        // transfer of the settings.
        QCOMPARE(checks.first().crc, deviceCrc32(kernel.dashImageBytes()));
        // The parameter is the local time in seconds. Ten seconds of slack allow for the time the
        // connection takes.
        QVERIFY(checks.first().parameter >= before && checks.first().parameter <= before + 10);

        // Later keep-alives while online announce nothing again.
        const int keepAlives = link.receivedCount(kCommand, oKiroEnums::KeepOnline);
        // Waits for at least two more keep-alives than were counted, so that one already under way
        // at the count is not enough. The link text must still have appeared once and the serial
        // number been asked for once.
        QVERIFY(link.waitUntil([&] { return link.receivedCount(kCommand, oKiroEnums::KeepOnline) > keepAlives + 1; }));
        QCOMPARE(texts(popUps).count(QStringLiteral("есть связь")), 1);
        QCOMPARE(link.receivedCount(kCommand, oKiroEnums::SerialHashRequest), 1);
    }

    // The dash reports another board version under the serial number already
    // known: the pin texts bound to the description follow it.
    void reportedBoardVersionRenewsTheDescription()
    {
        // Stored before the kernel starts, so that it comes up with board 4 already known. The
        // device reports the same serial number 777, so the new description cannot be put down to
        // a change of device.
        QSettings().setValue(QStringLiteral("serialNum"), 777u);
        QSettings().setValue(QStringLiteral("oKiroBoardVer"), 4u);
        LinkedKernel link(FakeDevice::Role::Dash);
        link.device.setSerialNumber(777);
        link.device.setBoardVersion(3);
        QVERIFY(link.start(true));
        oKiro &kernel = *link.kernel;
        QCOMPARE(kernel.getDashDescription(), catalogues::dashBoardDescription(4));
        // Attached after the check for board 4, so that the values recorded come from the device's
        // report.
        PropertyWatch description(&kernel, "oKiroDescription");
        QSignalSpy synced(&kernel, &oKiro::syncCompletedSignal);
        QVERIFY(synced.wait(kLinkWaitMs));
        QCOMPARE(kernel.oKiroBoardVer(), 3u);
        QVERIFY(!description.values.isEmpty());
        // Only the last value counts: notifications in between may still show something else, but
        // the final one must carry board 3.
        QCOMPARE(description.values.last().toMap(), catalogues::dashBoardDescription(3));
        QVERIFY(catalogues::dashBoardDescription(3) != catalogues::dashBoardDescription(4));
    }

    void moduleConnects_data()
    {
        QTest::addColumn<bool>("inSync");
        QTest::addColumn<bool>("eepromOk");
        QTest::newRow("settings alike") << true << true;
        // The second row turns both inputs round at once: the image differs, and the module
        // reports that its state was not kept.
        QTest::newRow("settings differ, state not kept") << false << false;
    }
    void moduleConnects()
    {
        QFETCH(bool, inSync);
        QFETCH(bool, eepromOk);
        LinkedKernel link(FakeDevice::Role::Pdm);
        link.device.setFirmwareText("0105");
        link.device.setSerialNumber(4242);
        link.device.setBoardVariant(1);
        link.device.setEepromOk(eepromOk);
        QVERIFY(link.start(inSync));
        oKiro &kernel = *link.kernel;
        QSignalSpy popUps(&kernel, &oKiro::popUpSignal);
        QSignalSpy synced(&kernel, &oKiro::syncCompletedSignal);
        QSignalSpy differs(&kernel, &oKiro::showSyncDiaglog);
        QSignalSpy serial(&kernel, &oKiro::pdmSerialNumChanged);

        // Picks the spy for the expected outcome; both were attached before the wait, so neither
        // signal can be missed.
        QVERIFY((inSync ? synced : differs).wait(kLinkWaitMs));
        QCOMPARE(kernel.oKiroStatus(), int(oKiroEnums::oKiroOnline));
        QCOMPARE(kernel.deviceId(), int(oKiroEnums::Device_oZor12));
        QCOMPARE(int(kernel.pdmBoardVariant()), 1);
        QCOMPARE(kernel.pdmCurrFirmwareVersion(), QStringLiteral("01.05"));
        QCOMPARE(QSettings().value(QStringLiteral("pdmCurrFirmwareVersion")).toString(), QStringLiteral("01.05"));
        QCOMPARE(kernel.pdmSerialNum(), 4242u);
        // The number is announced once for the whole connection.
        QCOMPARE(serial.count(), 1);
        QCOMPARE(kernel.isPdmEeepromOk(), eepromOk);
        QCOMPARE(kernel.isLinkSynced(), inSync);
        QVERIFY(texts(popUps).contains(QStringLiteral("есть связь с PDM")));
        const auto checks = link.device.receivedOf(kCommand, oKiroEnums::CheckPdmSettingsSync);
        QCOMPARE(checks.size(), 1);
        // The module has its own check command, and the sum is taken over the module's image
        // instead of the dash's.
        QCOMPARE(checks.first().crc, deviceCrc32(kernel.pdmImageBytes()));
        if (!inSync)
            QCOMPARE(differs.first().at(0).toBool(), false);
    }

    void bootLoaderWhileFlashingChangesNothing()
    {
        LinkedKernel link(FakeDevice::Role::PdmBootLoader);
        // Automatic replies are off so that the one keep-alive sent below by hand is the message
        // that causes the pop-up.
        link.device.setAutoReply(false);
        QVERIFY(link.start());
        oKiro &kernel = *link.kernel;
        // The client has to be connected before the status is set and the command sent; without a
        // client there would be nobody to receive it.
        QVERIFY(link.waitUntil([&] { return link.device.hasClient(); }));
        // Puts the kernel into the flashing state by hand. A boot loader's keep-alive then must
        // not move it out of that state, which would break off an update.
        kernel.setOkiroStatus(oKiroEnums::oKiroReflash);
        const int deviceBefore = kernel.deviceId();
        QSignalSpy popUps(&kernel, &oKiro::popUpSignal);
        // The parameter travels low byte first: 0x35303130 becomes 30 31 30 35, the characters of
        // the text in the note.
        link.device.sendCommand(oKiroEnums::KeepOnline, 0x35303130); // "0105"
        QVERIFY(popUps.wait(kReplyWaitMs));
        QCOMPARE(popUps.first().at(0).toString(), QStringLiteral("PDM в режиме\nобновления"));
        QCOMPARE(kernel.oKiroStatus(), int(oKiroEnums::oKiroReflash));
        QCOMPARE(kernel.deviceId(), deviceBefore);
        // The reported 0105 would read 01.05 if it were taken over; the version keeps its starting
        // text.
        QCOMPARE(kernel.pdmCurrFirmwareVersion(), QStringLiteral("S0.00"));
    }

    void syncReplySkinMode_data()
    {
        QTest::addColumn<int>("reported");
        QTest::addColumn<bool>("taken");
        QTest::newRow("mode 2 is taken") << 2 << true;
        // Six modes, 0 to 5, so 5 is still accepted and 6 is the first number refused.
        QTest::newRow("mode 5, the last one, is taken") << 5 << true;
        QTest::newRow("255: not reported") << 255 << false;
        QTest::newRow("6 names no mode") << 6 << false;
        QTest::newRow("200 names no mode") << 200 << false;
    }
    void syncReplySkinMode()
    {
        QFETCH(int, reported);
        QFETCH(bool, taken);
        LinkedKernel link(FakeDevice::Role::Dash);
        link.device.setSkinMode(uint8_t(reported));
        QVERIFY(link.start());
        const int before = link.kernel->curSkinMode();
        // If the kernel already stood at the reported mode, a reply that was taken and one that
        // was ignored would look the same.
        QVERIFY(before != reported);
        QSignalSpy modes(link.kernel.get(), &oKiro::skinModeChanged);
        QSignalSpy differs(link.kernel.get(), &oKiro::showSyncDiaglog);
        // The images differ after a plain start(), so this signal shows that the sync reply
        // carrying the mode has been dealt with.
        QVERIFY(differs.wait(kLinkWaitMs));
        QCOMPARE(link.kernel->curSkinMode(), taken ? reported : before);
        // A refused mode must not be announced either, not even with the old value.
        QCOMPARE(modes.count(), taken ? 1 : 0);
        if (taken)
            QCOMPARE(modes.first().at(0).toInt(), reported);
    }

    // ---- settings downloads ----

    void settingsDownload_data()
    {
        QTest::addColumn<FakeDevice::Role>("role");
        QTest::addColumn<bool>("storeWritable");
        QTest::newRow("dash") << FakeDevice::Role::Dash << true;
        QTest::newRow("module") << FakeDevice::Role::Pdm << true;
        QTest::newRow("dash, store cannot be written") << FakeDevice::Role::Dash << false;
        QTest::newRow("module, store cannot be written") << FakeDevice::Role::Pdm << false;
    }
    void settingsDownload()
    {
        QFETCH(FakeDevice::Role, role);
        QFETCH(bool, storeWritable);
        const bool dash = role == FakeDevice::Role::Dash;
        const QByteArray image = dash ? healthyDashImage() : patternedPdmImage();
        LinkedKernel link(role);
        link.device.setImage(image);
        QVERIFY(link.startAndSettle());
        oKiro &kernel = *link.kernel;

        // One list shared by three connections, because separate spies would count the signals
        // without telling their order.
        QStringList order;
        connect(&kernel, &oKiro::configChangedSignal, this, [&] { order << QStringLiteral("config"); });
        connect(&kernel, &oKiro::newConfigDownloadedFromOkiro, this, [&] { order << QStringLiteral("new"); });
        connect(&kernel, &oKiro::syncCompletedSignal, this, [&] { order << QStringLiteral("synced"); });
        QSignalSpy popUps(&kernel, &oKiro::popUpSignal);
        QSignalSpy infos(&kernel, &oKiro::showInfoMessage);
        QSignalSpy downloaded(&kernel, &oKiro::newConfigDownloadedFromOkiro);
        // Asked for while the store is still intact; the name is needed to block the path and to
        // free it again.
        const QString storeFile = QSettings().fileName();
        if (!storeWritable) {
            QFile::remove(storeFile);
            // A folder under the file's name makes every attempt to write the store fail, without
            // relying on file permissions.
            QVERIFY(QDir().mkpath(storeFile)); // a folder where the file should be
        }
        kernel.sendToOkiroQueue(kCommand, oKiroEnums::GetSettings, 0);
        // The result is kept and checked only after the folder is gone. A failing QVERIFY returns
        // at once and would leave the store blocked for the tests that follow.
        const bool arrived = downloaded.wait(kLinkWaitMs);
        if (!storeWritable)
            QVERIFY(QDir().rmdir(storeFile));
        QVERIFY(arrived);

        // What the device holds is shown either way; it is announced as
        // loaded only when the store kept it.
        QCOMPARE(dash ? kernel.dashImageBytes() : kernel.pdmImageBytes(), image);
        const QString loadedText = dash ? QStringLiteral("все настройки загружены из okiro")
                                        : QStringLiteral("все настройки загружены из PDM");
        // The two messages exclude each other: a store that works gives the loaded text and no
        // error, a blocked one gives the error and no loaded text.
        QCOMPARE(texts(popUps).contains(loadedText), storeWritable);
        QCOMPARE(texts(infos).contains(kStoreFailedText), !storeWritable);
        if (storeWritable) {
            const QString key = dash ? QStringLiteral("allSettingsData") : QStringLiteral("pdmCommonSettings");
            QCOMPARE(QSettings().value(key).toByteArray(), image);
        }
        // Holds in all four rows: the kernel's image equals the device's, so the link counts as
        // synced even when the store failed.
        QVERIFY(kernel.isLinkSynced());
        const qsizetype at = order.indexOf(QStringLiteral("new"));
        // Makes sure the entry has a neighbour on both sides before they are read. The order
        // required is config, new, synced, directly one after another.
        QVERIFY(at > 0 && at + 1 < order.size());
        QCOMPARE(order.at(at - 1), QStringLiteral("config"));
        QCOMPARE(order.at(at + 1), QStringLiteral("synced"));
    }

    void olderDashLayoutFillsTheFirstPart()
    {
        LinkedKernel link(FakeDevice::Role::Dash);
        QVERIFY(link.startAndSettle());
        oKiro &kernel = *link.kernel;
        // The older layout is the first 16588 bytes of the current one, which has 28876.
        const QByteArray legacy = healthyDashImage().left(16588);
        QSignalSpy downloaded(&kernel, &oKiro::newConfigDownloadedFromOkiro);
        link.device.sendData(oKiroEnums::AllData, 0, legacy);
        QVERIFY(downloaded.wait(kLinkWaitMs));
        QCOMPARE(kernel.dashImageBytes().left(16588), legacy);
        // What is stored is the kernel's full image with the received part filled in, not the
        // 16588 bytes as they came.
        QCOMPARE(QSettings().value(QStringLiteral("allSettingsData")).toByteArray(), kernel.dashImageBytes());
    }

    void settingsOfUnexpectedSizeAreRefused_data()
    {
        QTest::addColumn<FakeDevice::Role>("role");
        QTest::addColumn<int>("size");
        // A dash may send exactly 16588 or 28876 bytes and a module exactly 40960. The rows lie
        // one byte beside these sizes, plus the empty payload; a size between the two dash layouts
        // is refused and not cut down to the older one.
        QTest::newRow("dash, one short of the older layout") << FakeDevice::Role::Dash << 16587;
        QTest::newRow("dash, one past the older layout") << FakeDevice::Role::Dash << 16589;
        QTest::newRow("dash, one short of the current layout") << FakeDevice::Role::Dash << 28875;
        QTest::newRow("dash, empty") << FakeDevice::Role::Dash << 0;
        QTest::newRow("module, one short") << FakeDevice::Role::Pdm << 40959;
        QTest::newRow("module, empty") << FakeDevice::Role::Pdm << 0;
    }
    void settingsOfUnexpectedSizeAreRefused()
    {
        QFETCH(FakeDevice::Role, role);
        QFETCH(int, size);
        const bool dash = role == FakeDevice::Role::Dash;
        LinkedKernel link(role);
        QVERIFY(link.startAndSettle());
        oKiro &kernel = *link.kernel;
        const QByteArray imageBefore = dash ? kernel.dashImageBytes() : kernel.pdmImageBytes();
        const QString key = dash ? QStringLiteral("allSettingsData") : QStringLiteral("pdmCommonSettings");
        // Read before the message is sent, since a refusal must leave both the image in memory and
        // the stored copy as they were.
        const QVariant storedBefore = QSettings().value(key);

        QSignalSpy infos(&kernel, &oKiro::showInfoMessage);
        QSignalSpy downloaded(&kernel, &oKiro::newConfigDownloadedFromOkiro);
        link.device.sendData(dash ? oKiroEnums::AllData : oKiroEnums::PdmCommonSettings, 0,
                             QByteArray(size, '\x5A'));
        QVERIFY(infos.wait(kReplyWaitMs));
        QCOMPARE(infos.first().at(0).toString(), kSettingsSizeText);
        QCOMPARE(downloaded.count(), 0);
        QCOMPARE(dash ? kernel.dashImageBytes() : kernel.pdmImageBytes(), imageBefore);
        QCOMPARE(QSettings().value(key), storedBefore);
        // The link was settled with differing settings, and a refused download must not mark it as
        // synced.
        QVERIFY(!kernel.isLinkSynced());
    }

    // ---- the receive path through the kernel ----

    void emptyPayloadEndsAtItsHeader_data()
    {
        QTest::addColumn<FakeDevice::Role>("role");
        // The dash puts lead-in bytes between header and payload, the module does not, so the
        // receiver returns to waiting for a header at a different point for each.
        QTest::newRow("dash, after its lead-in") << FakeDevice::Role::Dash;
        QTest::newRow("module, right after the header") << FakeDevice::Role::Pdm;
    }
    void emptyPayloadEndsAtItsHeader()
    {
        QFETCH(FakeDevice::Role, role);
        LinkedKernel link(role);
        QVERIFY(link.startAndSettle());
        oKiro &kernel = *link.kernel;
        const bool dash = role == FakeDevice::Role::Dash;
        QSignalSpy lists(&kernel, &oKiro::logsFileListUpdateSignal);
        QSignalSpy boardInfo(&kernel, &oKiro::newPdmBoardInfoRecieved);
        QSignalSpy trips(&kernel, &oKiro::tripValueRecieved);
        // One write: an empty data message, then a command reply.
        const uint8_t type = dash ? oKiroEnums::LogsFileListData : oKiroEnums::BoardInfoData_MessageType;
        // Sent as one block so that the next header directly follows the empty message. A receiver
        // that still waited for payload would take the command's bytes for it, and the trip value
        // would not arrive.
        link.device.sendRaw(FakeDevice::buildFrame(kData, type, link.device.senderByte(), 0, {}, 0,
                                                   dash ? FakeDevice::LeadInBytes : 0)
                            + commandFrame(oKiroEnums::GetTrip, link.device.senderByte(), 1234));
        QVERIFY(trips.wait(kReplyWaitMs));
        QCOMPARE(trips.first().at(0).toUInt(), 1234u);
        // An empty payload is still delivered as a message, once, and is not silently skipped.
        QCOMPARE((dash ? lists : boardInfo).count(), 1);
    }

    void damagedPayloadIsAskedForAgain_data()
    {
        QTest::addColumn<bool>("liveMode");
        QTest::addColumn<int>("requests");
        QTest::newRow("settings work") << false << 1;
        QTest::newRow("live data mode asks nothing") << true << 0;
    }
    void damagedPayloadIsAskedForAgain()
    {
        QFETCH(bool, liveMode);
        QFETCH(int, requests);
        LinkedKernel link(FakeDevice::Role::Pdm);
        QVERIFY(link.startAndSettle(true));
        oKiro &kernel = *link.kernel;
        kernel.setIsPdmRealtimeModeOn(liveMode);
        QSignalSpy boardInfo(&kernel, &oKiro::newPdmBoardInfoRecieved);
        QSignalSpy trips(&kernel, &oKiro::tripValueRecieved);
        // The fault covers just the next message; it is lifted again before the trip command,
        // which has to arrive whole.
        link.device.setFault(FakeDevice::Fault::BadPayloadCrc);
        link.device.sendData(oKiroEnums::BoardInfoData_MessageType, 0, QByteArray(172, '\x01'));
        link.device.setFault(FakeDevice::Fault::None);
        // Serves as a marker: once the trip value is in, the damaged message before it has been
        // handled, and the missing announcement below means it was discarded.
        link.device.sendCommand(oKiroEnums::GetTrip, 3);
        QVERIFY(trips.wait(kReplyWaitMs));
        QCOMPARE(boardInfo.count(), 0);
        if (requests > 0)
            QVERIFY(link.waitUntil(
                [&] { return link.receivedCount(kCommand, oKiroEnums::AskResendPrevPacket) == requests; }));
        // The quiet time gives a surplus request the chance to show up. In live mode it is the
        // whole test, as there is no request to wait for.
        QTest::qWait(kQuietMs);
        QCOMPARE(link.receivedCount(kCommand, oKiroEnums::AskResendPrevPacket), requests);
    }

    void stalledHeaderAsksForTheLastPacket_data()
    {
        QTest::addColumn<int>("action");
        QTest::addColumn<int>("requests");
        // The action byte is 0 for data and 1 for a command. For data the kernel asks for the
        // packet again; for a command on a synced link it lets the fragment go.
        QTest::newRow("a data header broke off") << 0 << 1;
        QTest::newRow("a command header broke off on a synced link") << 1 << 0;
    }
    void stalledHeaderAsksForTheLastPacket()
    {
        QFETCH(int, action);
        QFETCH(int, requests);
        LinkedKernel link(FakeDevice::Role::Pdm);
        QVERIFY(link.startAndSettle(true));
        const QByteArray header = FakeDevice::buildHeader(uint8_t(action), oKiroEnums::GetTrip, 4, 0, 0, 0);
        // Sends the first 40 bytes and nothing more, so the kernel has to notice by itself that
        // the rest is not coming.
        link.device.sendRaw(header.left(40));
        if (requests > 0)
            QVERIFY(link.waitUntil(
                [&] { return link.receivedCount(kCommand, oKiroEnums::AskResendPrevPacket) == requests; }));
        QTest::qWait(kQuietMs);
        QCOMPARE(link.receivedCount(kCommand, oKiroEnums::AskResendPrevPacket), requests);
        // A header that broke off must not cost the connection.
        QCOMPARE(link.kernel->oKiroStatus(), int(oKiroEnums::oKiroOnline));
    }

    void payloadLengthIsBounded_data()
    {
        QTest::addColumn<quint32>("declared");
        QTest::addColumn<bool>("taken");
        // The limit itself, 65536 bytes, is still allowed; the first refused length is 65537.
        QTest::newRow("at the limit") << quint32(65536) << true;
        QTest::newRow("one past the limit") << quint32(65537) << false;
        // This length would be -16 in a signed 32-bit number and slip under the limit, so the row
        // also checks that it is treated as unsigned.
        QTest::newRow("four gigabytes") << quint32(0xFFFFFFF0u) << false;
    }
    void payloadLengthIsBounded()
    {
        QFETCH(quint32, declared);
        QFETCH(bool, taken);
        LinkedKernel link(FakeDevice::Role::Pdm);
        QVERIFY(link.startAndSettle());
        oKiro &kernel = *link.kernel;
        QSignalSpy boardInfo(&kernel, &oKiro::newPdmBoardInfoRecieved);
        QSignalSpy trips(&kernel, &oKiro::tripValueRecieved);

        // Only a payload that is taken is sent; a refused header is followed
        // straight by the next message, which must not be swallowed.
        const QByteArray payload = taken ? QByteArray(int(declared), '\0') : QByteArray();
        const QByteArray header = FakeDevice::buildHeader(kData, oKiroEnums::BoardInfoData_MessageType, 4, 0,
                                                          deviceCrc32(payload), declared);
        // The trip command follows in the same write. After a taken payload it starts 65536 bytes
        // behind the header; after a refused one it starts right behind it, and 99 arrives only if
        // the kernel does not wait for the declared bytes.
        link.device.sendRaw(header + payload + commandFrame(oKiroEnums::GetTrip, 4, 99));
        QVERIFY(trips.wait(kReplyWaitMs));
        QCOMPARE(boardInfo.count(), taken ? 1 : 0);
        // A refused length drops the message, not the link.
        QCOMPARE(kernel.oKiroStatus(), int(oKiroEnums::oKiroOnline));
    }

};

// As the two classes with Q_OBJECT are declared in this .cpp file, their moc output has to be
// included here for the program to link.
OKIRO_TEST_MAIN(TestKernelRepliesLink)
#include "tst_kernel_replies_link.moc"
