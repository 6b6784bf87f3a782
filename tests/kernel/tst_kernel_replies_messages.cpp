// The kernel against a fake dash or module on loopback: resend requests, the
// module password, live data, calibration replies and the small data
// messages.

#include "RepliesLink.h"

#include "BinaryFields.h"
#include "CommonSettings.h"
#include "CompressedContainer.h"
#include "CustomAnalogSensor.h"
#include "DeviceCrc.h"
#include "OkiroSettings.h"
#include "PdmSettings.h"
#include "RefLapAndStartLine.h"
#include "SendQueue.h"
#include "TestEnvironment.h"

#include <QCryptographicHash>
#include <QSettings>
#include <QTcpSocket>

using namespace replies_test;

namespace {

// A reference-lap record of `points` points with the noise real positions
// and speeds carry, so that it packs no better than a lap from the road.
QByteArray noisyLapRecord(int points)
{
    // The fixed seed gives the same record on every run, so the sizes checked by the caller do not
    // vary.
    QRandomGenerator random(5);
    reflap::Header header;
    // Points are 40 ms apart, here and in the times below, so 4000 points make 160000 ms.
    header.lapTimeMsecs = uint32_t(points) * 40;
    header.pointCount = uint32_t(points);
    QList<int32_t> times;
    QList<int16_t> speeds;
    QList<double> distances, lats, lons;
    double distance = 0, lat = 55.7, lon = 37.6;
    for (int i = 0; i < points; ++i) {
        // generateDouble() lies from 0 up to but not including 1, so the distance grows by at
        // least 1 at each point, while latitude and longitude drift by at most 0.00005 degrees a
        // step.
        distance += 1 + random.generateDouble();
        lat += (random.generateDouble() - 0.5) * 1e-4;
        lon += (random.generateDouble() - 0.5) * 1e-4;
        times << int32_t(i * 40);
        speeds << int16_t(random.bounded(3000));
        distances << distance;
        lats << lat;
        lons << lon;
    }
    // The element widths come to 4 + 2 + 3 * 8 = 30 bytes a point. For 4000 points that is 120000,
    // and the record size checked by the caller is 48 bytes more.
    return reflap::build(reflap::headerBytes(header), times, speeds, distances, lats, lons);
}

} // namespace

// The tests connect a kernel to a fake device, mostly let the device send a reply unasked, and
// watch the kernel's signals. Where a reply should cause nothing, there is no signal to wait for.
// The tests then either send a harmless GetTrip reply behind it and wait for that, since replies
// are handled in order, or wait for the socket to be read and then for a quiet period.
class TestKernelRepliesMessages : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs before each data row too. That matters for tests such as referenceLap(), which write to
    // QSettings, a store that outlives the kernel.
    void init()
    {
        ktest::cleanStoreClosedPort();
    }

    // ---- resend requests ----

    void thirdResendRequestTellsTheUser_data()
    {
        QTest::addColumn<quint32>("reason");
        QTest::addColumn<QString>("text");
        QTest::newRow("reason 1") << 1u
                                  << QStringLiteral("Упс #302\nчто-то идет не так\nпроверьте соответсвие версий "
                                                    "\nвозможно требуется обновление");
        QTest::newRow("reason 2") << 2u
                                  << QStringLiteral("Упс #303\nчто-то идет не так\nпроверьте соответсвие версий "
                                                    "\nвозможно требуется обновление ");
        QTest::newRow("reason 3") << 3u
                                  << QStringLiteral("Упс #304\nчто-то идет не так\nпроверьте соответсвие версий "
                                                    "\nвозможно требуется обновление ");
        QTest::newRow("reason 7: no text") << 7u << QString();
    }
    // The three parts share one kernel, so the count of requests in a row carries over from one to
    // the next unless something resets it. That is why each write begins with another reply.
    void thirdResendRequestTellsTheUser()
    {
        QFETCH(quint32, reason);
        QFETCH(QString, text);
        LinkedKernel link(FakeDevice::Role::Dash);
        QVERIFY(link.startAndSettle(true));
        oKiro &kernel = *link.kernel;
        // Watching the kernel's own socket tells when the bytes have arrived, even if the kernel
        // emits nothing because of them.
        QSignalSpy reads(kernel.linkSocket(), &QTcpSocket::readyRead);
        QSignalSpy infos(&kernel, &oKiro::showInfoMessage);
        const QByteArray ask = commandFrame(oKiroEnums::AskResendPrevPacket, 0, reason);
        // Any other reply ends a row; it starts every write here from zero.
        const QByteArray rowStart = commandFrame(oKiroEnums::VerifiedOk, 0, 0);

        // One request queues the last packet again.
        const SendQueueEntry last = kernel.sendQueue()->lastSentEntry();
        const int sentBefore = link.receivedCount(last.action, last.dataOrCommand);
        link.device.sendRaw(rowStart + ask);
        // The repeated entry may be sent before the test looks at the queue, so it counts either
        // as still queued or as received once more by the device.
        QVERIFY(link.waitUntil([&] {
            return kernel.sendQueue()->entries().contains(last)
                   || link.receivedCount(last.action, last.dataOrCommand) > sentBefore;
        }));
        QCOMPARE(infos.count(), 0);

        // The third in a row tells the user and queues nothing more.
        reads.clear();
        // The first part left the count at 1. Without the reset in front, the second request of
        // this write would already be the third in a row.
        link.device.sendRaw(rowStart + ask + ask + ask);
        if (text.isEmpty()) {
            // With no text expected there is no message to wait for; the read and the quiet period
            // after it give a wrong message time to show up.
            QVERIFY(reads.wait(kReplyWaitMs));
            QTest::qWait(kQuietMs);
        } else {
            QVERIFY(infos.wait(kReplyWaitMs));
        }
        QCOMPARE(texts(infos), text.isEmpty() ? QStringList() : QStringList{text});

        // Two in a row say nothing.
        reads.clear();
        link.device.sendRaw(rowStart + ask + ask);
        QVERIFY(reads.wait(kReplyWaitMs));
        QTest::qWait(kQuietMs);
        // The spy was not cleared, so the single message is the one from the part before, and two
        // more requests have added none.
        QCOMPARE(infos.count(), text.isEmpty() ? 0 : 1);
    }

    // The count goes 1, 2, back to 0 at VerifiedOk, then 1. Without the reset the last request
    // would be the third and bring up the text for reason 1.
    void anotherReplyBreaksTheRow()
    {
        LinkedKernel link(FakeDevice::Role::Dash);
        QVERIFY(link.startAndSettle(true));
        oKiro &kernel = *link.kernel;
        QSignalSpy reads(kernel.linkSocket(), &QTcpSocket::readyRead);
        QSignalSpy infos(&kernel, &oKiro::showInfoMessage);
        const QByteArray ask = commandFrame(oKiroEnums::AskResendPrevPacket, 0, 1);
        link.device.sendRaw(ask + ask + commandFrame(oKiroEnums::VerifiedOk, 0, 0) + ask);
        QVERIFY(reads.wait(kReplyWaitMs));
        QTest::qWait(kQuietMs);
        QCOMPARE(infos.count(), 0);
    }

    // ---- the module password ----

    void modulePasswordIsAskedForAndSent()
    {
        // The device is given the SHA-512 digest, 64 bytes, and not the password, and the same
        // digest is expected in the second request.
        const QByteArray digest = QCryptographicHash::hash(QByteArray("secret"), QCryptographicHash::Sha512);
        LinkedKernel link(FakeDevice::Role::Pdm);
        link.device.setPasswordDigest(digest);
        link.device.setImage(patternedPdmImage());
        QVERIFY(link.startAndSettle());
        oKiro &kernel = *link.kernel;

        // Two separate spies could not show which signal came first. Both handlers append to one
        // list, so its order is the order of emission.
        QStringList order;
        connect(&kernel, &oKiro::syncCompletedSignal, this, [&] { order << QStringLiteral("synced"); });
        connect(&kernel, &oKiro::showPdmSettingsPasswordDialog, this,
                [&](bool isSet) { order << QStringLiteral("password %1").arg(isSet); });
        QSignalSpy dialog(&kernel, &oKiro::showPdmSettingsPasswordDialog);
        kernel.sendToOkiroQueue(kCommand, oKiroEnums::GetSettings, 0);
        QVERIFY(dialog.wait(kLinkWaitMs));
        // The sync has to be reported as complete before the dialog opens. The 0 is the dialog's
        // flag, false, as printed by arg().
        QCOMPARE(order, (QStringList{QStringLiteral("synced"), QStringLiteral("password 0")}));

        QSignalSpy downloaded(&kernel, &oKiro::newConfigDownloadedFromOkiro);
        kernel.setPdmPasswordSettings(QStringLiteral("secret"), false);
        QVERIFY(downloaded.wait(kLinkWaitMs));
        const auto requests = link.device.receivedOf(kCommand, oKiroEnums::GetSettings);
        // The test queued only one of these requests; the other was sent by
        // setPdmPasswordSettings().
        QCOMPARE(requests.size(), 2);
        QCOMPARE(requests.last().passwordArea, digest);
        QCOMPARE(kernel.pdmImageBytes(), patternedPdmImage());
    }

    // With parameter 1 the reply is not about a missing password: the kernel offers the choice of
    // which settings to keep and must not open the password dialog.
    void badPasswordWithParameterOpensTheSyncChoice()
    {
        LinkedKernel link(FakeDevice::Role::Pdm);
        QVERIFY(link.startAndSettle(true));
        QSignalSpy differs(link.kernel.get(), &oKiro::showSyncDiaglog);
        QSignalSpy dialog(link.kernel.get(), &oKiro::showPdmSettingsPasswordDialog);
        link.device.sendCommand(oKiroEnums::SettingsPasswordBad, 1);
        QVERIFY(differs.wait(kReplyWaitMs));
        QCOMPARE(differs.first().at(0).toBool(), true);
        QCOMPARE(dialog.count(), 0);
    }

    // ---- live data and the small data messages ----

    void liveData()
    {
        LinkedKernel link(FakeDevice::Role::Pdm);
        QVERIFY(link.startAndSettle(true));
        oKiro &kernel = *link.kernel;
        QSignalSpy live(&kernel, &oKiro::newPdmRealtimeDataRecieved);
        // A live data block is exactly 400 bytes; the next test shows that 399 is refused. The
        // serial number is its first 32-bit field.
        QByteArray block(400, '\0');
        bin::put<uint32_t>(block.data(), 0, 31337);
        link.device.sendData(oKiroEnums::PdmRealtimeData_MessageType, 0, block);
        QVERIFY(live.wait(kReplyWaitMs));
        QCOMPARE(kernel.pdmRealtimeData()->property("pdmSerialNumber").toUInt(), 31337u);
    }

    void liveDataOfTheWrongSizeStopsTheLink()
    {
        LinkedKernel link(FakeDevice::Role::Pdm);
        QVERIFY(link.startAndSettle(true));
        oKiro &kernel = *link.kernel;
        QSignalSpy infos(&kernel, &oKiro::showInfoMessage);
        QSignalSpy trips(&kernel, &oKiro::tripValueRecieved);
        QSignalSpy live(&kernel, &oKiro::newPdmRealtimeDataRecieved);
        // The wrong block and a reply behind it in the same read, then more.
        link.device.sendRaw(FakeDevice::buildFrame(kData, oKiroEnums::PdmRealtimeData_MessageType, 4, 0,
                                                   QByteArray(399, '\0'))
                            + commandFrame(oKiroEnums::GetTrip, 4, 5));
        QVERIFY(infos.wait(kReplyWaitMs));
        // A second wrong block must not repeat the message, and a block of the right size must not
        // bring the live data back once the link has been stopped.
        link.device.sendData(oKiroEnums::PdmRealtimeData_MessageType, 0, QByteArray(399, '\0'));
        link.device.sendData(oKiroEnums::PdmRealtimeData_MessageType, 0, QByteArray(400, '\0'));
        QTest::qWait(kQuietMs);
        QCOMPARE(texts(infos), QStringList{QStringLiteral("Версия клиента и прошивки устройства несовместимы!")});
        QCOMPARE(trips.count(), 0);
        QCOMPARE(live.count(), 0);
    }

    // A record takes 9 bytes: 27 is three whole records, while 28 leaves one byte over and the
    // whole list is refused, not just the remainder.
    void logList_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("taken");
        QTest::newRow("three records") << 27 << true;
        QTest::newRow("28 bytes") << 28 << false;
    }
    void logList()
    {
        QFETCH(int, size);
        QFETCH(bool, taken);
        LinkedKernel link(FakeDevice::Role::Dash);
        QVERIFY(link.startAndSettle(true));
        QSignalSpy lists(link.kernel.get(), &oKiro::logsFileListUpdateSignal);
        QSignalSpy trips(link.kernel.get(), &oKiro::tripValueRecieved);
        link.device.sendData(oKiroEnums::LogsFileListData, 0, QByteArray(size, '\x01'));
        // The trip reply is sent after the list, so when it has been handled the list has been
        // too, and a count of 0 really means refused.
        link.device.sendCommand(oKiroEnums::GetTrip, 1);
        QVERIFY(trips.wait(kReplyWaitMs));
        QCOMPARE(lists.count(), taken ? 1 : 0);
    }

    void referenceLap_data()
    {
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QString>("text");
        const QByteArray record(120, '\x11');
        QTest::newRow("a lap") << container::pack(record) << record << QString();
        QTest::newRow("none, reported with 0x81")
            << QByteArray(1, '\x81') << QByteArray() << QStringLiteral("Ошибка #178, не могу скачать лучший круг");
        QTest::newRow("none, silently") << QByteArray(1, '\0') << QByteArray() << QString();
        // The length is given explicitly, 4 + 7 = 11 bytes, because the data begins with a zero
        // byte and would otherwise end there as a C string.
        QTest::newRow("a container that does not unpack") << QByteArray("\x00\x00\x10\x00garbage", 11) << QByteArray()
                                                          << QString();
    }
    // Any answer replaces what was known: a lap is stored unpacked, and the other answers remove
    // the old one. refLapDataRecieved is emitted in each row, so it marks the end of handling and
    // not success.
    void referenceLap()
    {
        QFETCH(QByteArray, payload);
        QFETCH(QByteArray, stored);
        QFETCH(QString, text);
        // An older lap is put in place first; without it, the rows that expect nothing stored
        // would pass even if the kernel left the setting alone.
        QSettings().setValue(QStringLiteral("refLapData"), QByteArray("old lap"));
        LinkedKernel link(FakeDevice::Role::Dash);
        QVERIFY(link.startAndSettle(true));
        QSignalSpy done(link.kernel.get(), &oKiro::refLapDataRecieved);
        QSignalSpy infos(link.kernel.get(), &oKiro::showInfoMessage);
        link.device.sendData(oKiroEnums::RefLapData, 0, payload);
        QVERIFY(done.wait(kReplyWaitMs));
        // A missing key and a stored empty array read back the same, so the presence of the key is
        // checked separately.
        QCOMPARE(QSettings().contains(QStringLiteral("refLapData")), !stored.isEmpty());
        QCOMPARE(QSettings().value(QStringLiteral("refLapData")).toByteArray(), stored);
        QCOMPARE(texts(infos), text.isEmpty() ? QStringList() : QStringList{text});
    }

    void longReferenceLapFromTheDash()
    {
        // 4000 points, a lap of 2 min 40 s at 25 Hz: 120 KB plain, and well
        // over 64 KiB packed.
        const QByteArray record = noisyLapRecord(4000);
        QCOMPARE(record.size(), 120048);
        // This guards the test's own data: a record that packed to 65536 bytes or less would no
        // longer exercise a transfer longer than a 16-bit length can count.
        QVERIFY(qCompress(record).size() > 65536);
        LinkedKernel link(FakeDevice::Role::Dash);
        link.device.setRefLap(record);
        QVERIFY(link.startAndSettle(true));
        QSignalSpy done(link.kernel.get(), &oKiro::refLapDataRecieved);
        // Here the lap is requested through the queue and the fake answers, while referenceLap()
        // sends the reply directly.
        link.kernel->sendToOkiroQueue(oKiroEnums::CommandMessage, oKiroEnums::GetRefLap, 0);
        QVERIFY(done.wait(kLinkWaitMs));
        QCOMPARE(ktest::storedValue(QStringLiteral("refLapData")), record);
        // The time comes from the header of the stored record: 160000 ms is 2 minutes and 40
        // seconds.
        QCOMPARE(link.kernel->getRefLapInfo().value(QStringLiteral("lapTimeString")).toString(),
                 QStringLiteral("2:40.000"));
    }

    void rawAdcData()
    {
        LinkedKernel link(FakeDevice::Role::Dash);
        QVERIFY(link.startAndSettle(true));
        QSignalSpy adc(link.kernel.get(), &oKiro::newRawAdcDataRecievedFromOkiro);
        QSignalSpy infos(link.kernel.get(), &oKiro::showInfoMessage);
        // The block holds six 16-bit values in bytes 0 to 11 and five 32-bit values in bytes 12 to
        // 31, which makes 32 bytes and 11 values.
        QByteArray block(32, '\0');
        for (int i = 0; i < 6; ++i)
            bin::put<uint16_t>(block.data(), 2 * i, uint16_t(1000 + i));
        // Values from 0x80000000 up have the top bit set, so reading them as signed numbers would
        // turn them negative and fail the checks.
        for (int i = 0; i < 5; ++i)
            bin::put<uint32_t>(block.data(), 12 + 4 * i, 0x80000000u + uint32_t(i));
        link.device.sendData(oKiroEnums::OkiroAdcRawData_MessageType, 0, block);
        QVERIFY(adc.wait(kReplyWaitMs));
        const QVariantList values = adc.first().at(0).toList();
        QCOMPARE(values.size(), 11);
        QCOMPARE(values.at(0).toInt(), 1000);
        QCOMPARE(values.at(5).toInt(), 1005);
        QCOMPARE(values.at(6).toUInt(), 0x80000000u);
        QCOMPARE(values.at(10).toUInt(), 0x80000004u);

        // One byte short is enough for the block to be refused with an error; the adc count stays
        // at 1 from the good block.
        link.device.sendData(oKiroEnums::OkiroAdcRawData_MessageType, 0, block.left(31));
        QVERIFY(infos.wait(kReplyWaitMs));
        QCOMPARE(texts(infos), QStringList{QStringLiteral("Ошибка #179")});
        QCOMPARE(adc.count(), 1);
    }

    void boardInfo()
    {
        LinkedKernel link(FakeDevice::Role::Pdm);
        QVERIFY(link.startAndSettle(true));
        oKiro &kernel = *link.kernel;
        // Before any board data arrives the map is already complete, with 30 offsets and a serial
        // number of 0, so its readers need not check for missing entries.
        const QVariantMap before = kernel.pdmBoardInfo();
        QCOMPARE(before.value(QStringLiteral("channelsOffsets")).toList().size(), 30);
        QCOMPARE(before.value(QStringLiteral("boardSerial")).toUInt(), 0u);

        QByteArray info(172, '\0');
        bin::put<uint32_t>(info.data(), 0, 12600);
        // The offsets are signed 16-bit values starting at byte 68. The first is negative to check
        // the sign, and the last of the 30 lies at 68 + 2 * 29 = 126, which checks the length of
        // the array.
        bin::put<int16_t>(info.data(), 68, -7);
        bin::put<int16_t>(info.data(), 68 + 2 * 29, 300);
        bin::put<uint32_t>(info.data(), 136, 2);
        bin::put<uint32_t>(info.data(), 140, 5);
        bin::put<uint32_t>(info.data(), 144, 90210);
        QSignalSpy got(&kernel, &oKiro::newPdmBoardInfoRecieved);
        link.device.sendData(oKiroEnums::BoardInfoData_MessageType, 0, info);
        QVERIFY(got.wait(kReplyWaitMs));
        const QVariantMap map = kernel.pdmBoardInfo();
        const QVariantList offsets = map.value(QStringLiteral("channelsOffsets")).toList();
        QCOMPARE(offsets.size(), 30);
        QCOMPARE(offsets.first().toInt(), -7);
        QCOMPARE(offsets.last().toInt(), 300);
        QCOMPARE(map.value(QStringLiteral("vBat")).toUInt(), 12600u);
        QCOMPARE(map.value(QStringLiteral("boardVer")).toUInt(), 2u);
        QCOMPARE(map.value(QStringLiteral("boardOptions")).toUInt(), 5u);
        QCOMPARE(map.value(QStringLiteral("boardSerial")).toUInt(), 90210u);
    }

    // ---- calibration replies ----

    void analogCalibration_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<int>("table");
        QTest::addColumn<int>("point");
        QTest::addColumn<float>("value");
        QTest::newRow("minimum of table 3") << int(oKiroEnums::AnalogCalibrationCommandMin) << 3 << 0 << 0.0f;
        QTest::newRow("maximum of table 31") << int(oKiroEnums::AnalogCalibrationCommandMax) << 31 << 1 << 100.0f;
        QTest::newRow("table 40 does not exist") << int(oKiroEnums::AnalogCalibrationCommandMax) << 40 << -1 << 0.0f;
    }
    void analogCalibration()
    {
        QFETCH(int, command);
        QFETCH(int, table);
        QFETCH(int, point);
        QFETCH(float, value);
        LinkedKernel link(FakeDevice::Role::Dash);
        QVERIFY(link.startAndSettle(true));
        oKiro &kernel = *link.kernel;
        OkiroSettings *settings = kernel.currentOkiroSettings();
        // All tables are copied beforehand, so the test can also show that a reply for one sensor
        // leaves the others alone.
        QList<QList<QList<float>>> before;
        for (auto *sensor : settings->customAnalogSensors())
            before << sensor->analogTable();
        QSignalSpy popUps(&kernel, &oKiro::popUpSignal);
        // The measured reading travels as the parameter, and the table number in the separate
        // argument after it.
        link.device.sendCommand(uint8_t(command), 2345, uint8_t(table));
        QVERIFY(popUps.wait(kReplyWaitMs));
        // The confirmation appears for table 40 as well, so the pop-up alone does not prove that a
        // table was changed.
        QCOMPARE(popUps.first().at(0).toString(), QStringLiteral("Ок"));
        for (int i = 0; i < settings->customAnalogSensors().size(); ++i) {
            QList<QList<float>> expected = before.at(i);
            // The new row is the pair of the physical value, 0 or 100, and the reading of 2345.
            // For table 40 no sensor matches, and each table must equal its copy.
            if (i == table)
                expected[point] = {value, 2345.0f};
            QCOMPARE(settings->customAnalogSensors().at(i)->analogTable(), expected);
        }
    }

    void accelerometerCalibration()
    {
        LinkedKernel link(FakeDevice::Role::Dash);
        QVERIFY(link.startAndSettle(true));
        oKiro &kernel = *link.kernel;
        QSignalSpy done(&kernel, &oKiro::accelerometerCalibrationDataRecieved);
        // One parameter carries two signed 16-bit values: the low half 0x0005 is 5 for X, the high
        // half 0xFFFE is -2 for Y. Without sign extension Y would read 65534.
        link.device.sendCommand(oKiroEnums::AccelerometerCalibration, 0xFFFE0005u);
        QVERIFY(done.wait(kReplyWaitMs));
        const auto *gps = kernel.currentOkiroSettings()->commonSettings()->gpsAccelerationMeasureSettings();
        QCOMPARE(int(gps->accXCalibrationValue()), 5);
        QCOMPARE(int(gps->accYCalibrationValue()), -2);
    }

    // Coordinates come as degrees * 10000000 plus minutes * 100000. 554512345 is 55 degrees and
    // 45.12345 minutes, and 45.12345 / 60 gives 55.752056. The sign covers the whole number:
    // -12030000 is 1 degree and 20.3 minutes, so -1.338333.
    void startLine_data()
    {
        QTest::addColumn<qint32>("lat");
        QTest::addColumn<qint32>("lon");
        QTest::addColumn<qint32>("course");
        QTest::addColumn<float>("latDegrees");
        QTest::addColumn<float>("lonDegrees");
        QTest::addColumn<int>("messages");
        QTest::newRow("north-east, with a course") << 554512345 << 373012000 << 12345 << 55.752056f << 37.502f << 1;
        QTest::newRow("south-west, no course") << -554512345 << -12030000 << 0 << -55.752056f << -1.3383334f << 2;
    }
    void startLine()
    {
        QFETCH(qint32, lat);
        QFETCH(qint32, lon);
        QFETCH(qint32, course);
        QFETCH(float, latDegrees);
        QFETCH(float, lonDegrees);
        QFETCH(int, messages);
        LinkedKernel link(FakeDevice::Role::Dash);
        QVERIFY(link.startAndSettle(true));
        oKiro &kernel = *link.kernel;
        // The three numbers travel in the 64-byte area of the command and not in its parameter,
        // which stays 0.
        QByteArray area(64, '\0');
        bin::put<int32_t>(area.data(), 0, lat);
        bin::put<int32_t>(area.data(), 4, lon);
        bin::put<int32_t>(area.data(), 8, course);
        QSignalSpy infos(&kernel, &oKiro::showInfoMessage);
        link.device.sendCommand(oKiroEnums::StartLineCalibration, 0, 0, area);
        // A second message is expected only when the course is 0, so the wait is for the row's own
        // count.
        QVERIFY(link.waitUntil([&] { return infos.count() >= messages; }));
        const auto *gps = kernel.currentOkiroSettings()->commonSettings()->gpsAccelerationMeasureSettings();
        // Floats near 55 are about 0.000004 apart, so the tolerance of 0.00001 allows for rounding
        // by a step or two.
        QVERIFY(qAbs(gps->startPointLat() - latDegrees) < 1e-5f);
        QVERIFY(qAbs(gps->startPointLon() - lonDegrees) < 1e-5f);
        // The course comes in hundredths of a degree: 12345 is 123.45.
        QCOMPARE(gps->startPointCourse(), float(course) / 100.0f);
        // The position is applied and confirmed even without a course; the warning about the
        // course comes after it.
        QCOMPARE(infos.first().at(0).toString(), QStringLiteral("Настройки стартовой линии применены"));
        if (messages == 2)
            QCOMPARE(infos.at(1).at(0).toString(),
                     QStringLiteral("Не удалось распознать курс, калибровку нужно делать в движении!"));
    }

    // Parameter 0 means that nothing was measured: the user gets a hint that depends on the kind
    // of calibration, and no value is passed on.
    void gearAndSpeedCalibration_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<quint32>("parameter");
        QTest::addColumn<QString>("text");
        QTest::newRow("gear, measured") << int(oKiroEnums::GearCalibration) << 77u << QString();
        QTest::newRow("gear, not measured")
            << int(oKiroEnums::AllGearsCalibration) << 0u
            << QStringLiteral("для калибровки, вы должны находиться в движении на выбранной передаче\n скорость должна "
                              "превышать 30км/ч, а обороты двигателя выше 1000об/мин");
        QTest::newRow("speed input, measured") << int(oKiroEnums::SpeedSensor_3_GpsCalibration) << 12u << QString();
        QTest::newRow("speed input, not measured")
            << int(oKiroEnums::SpeedSensor_1_GpsCalibration) << 0u
            << QStringLiteral("для калибровки, вы должны находиться в движении\n\nлибо проверьте подключение датчика к "
                              "нужному порту");
    }
    void gearAndSpeedCalibration()
    {
        QFETCH(int, command);
        QFETCH(quint32, parameter);
        QFETCH(QString, text);
        LinkedKernel link(FakeDevice::Role::Dash);
        QVERIFY(link.startAndSettle(true));
        oKiro &kernel = *link.kernel;
        QSignalSpy gears(&kernel, &oKiro::newGearCalibrationValueRecieved);
        QSignalSpy speeds(&kernel, &oKiro::newSpeedInputCorrectionRecieved);
        QSignalSpy infos(&kernel, &oKiro::showInfoMessage);
        QSignalSpy trips(&kernel, &oKiro::tripValueRecieved);
        // The 4 comes back as the first argument of either signal, ahead of the measured value.
        link.device.sendCommand(uint8_t(command), parameter, 4);
        link.device.sendCommand(oKiroEnums::GetTrip, 1);
        QVERIFY(trips.wait(kReplyWaitMs));
        const bool gear = command == oKiroEnums::GearCalibration || command == oKiroEnums::AllGearsCalibration;
        if (!text.isEmpty()) {
            QCOMPARE(texts(infos), QStringList{text});
            QCOMPARE(gears.count() + speeds.count(), 0);
        } else if (gear) {
            QCOMPARE(gears.count(), 1);
            // The last argument tells a single gear from all gears: it is true for GearCalibration
            // and false for AllGearsCalibration.
            QCOMPARE(gears.first(), (QVariantList{4, int(parameter), command == oKiroEnums::GearCalibration}));
        } else {
            QCOMPARE(speeds.count(), 1);
            QCOMPARE(speeds.first(), (QVariantList{4, int(parameter)}));
        }
    }
};

// The included .moc file is named after this source file, so renaming one means changing the
// other.
OKIRO_TEST_MAIN(TestKernelRepliesMessages)
#include "tst_kernel_replies_messages.moc"
