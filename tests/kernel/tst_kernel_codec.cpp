// Packet header bytes, the payload chosen for each outgoing data type, the
// command headers that carry more than their number, and gzip.
#include "FakeDevice.h"
#include "PacketCodec.h"
#include "TestEnvironment.h"

#include "DeviceCrc.h"
#include "RefLapAndStartLine.h"

#include <zlib.h>

#include <algorithm>

namespace {

// The parts add up to the full 88 bytes: 4 leading bytes, 78 zeros up to offset 81, CR LF at 82
// and 83, and the check word at 84 to 87. It also serves as the good header that the decoding test
// spoils.
QByteArray keepOnlineBytes()
{
    // 68 01 00 06, 78 zero bytes, CR LF, header crc 0x31B6172F little-endian.
    return QByteArray::fromHex("68010006") + QByteArray(78, '\0') + QByteArray::fromHex("0d0a2f17b631");
}

// An image whose every 4-byte word holds its own offset, so any section of
// it is recognisable.
QByteArray markedImage(int size)
{
    QByteArray image(size, '\0');
    for (int i = 0; i + 4 <= size; i += 4) {
        // The low three bytes of the offset are stored low byte first and the fourth stays zero,
        // which is enough for images below 16 MB. The word at 5880, or 0x16F8, reads F8 16 00 00.
        image[i] = char(i & 0xFF);
        image[i + 1] = char((i >> 8) & 0xFF);
        image[i + 2] = char((i >> 16) & 0xFF);
    }
    return image;
}

uint32_t le32(const QByteArray &bytes, int offset)
{
    // Each byte goes through uint8_t first; a signed char of 0x80 or more would otherwise spread
    // its sign over the higher bytes. The caller must make sure that offset + 3 lies inside the
    // array.
    return uint32_t(uint8_t(bytes[offset])) | uint32_t(uint8_t(bytes[offset + 1])) << 8
           | uint32_t(uint8_t(bytes[offset + 2])) << 16 | uint32_t(uint8_t(bytes[offset + 3])) << 24;
}

} // namespace

// Sets PacketCodec against answers obtained another way: hand-written bytes, the header builder
// and gunzip of FakeDevice, and zlib's own size bounds. No connection is opened; the tests work on
// byte arrays alone.
class TestKernelCodec : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void keepOnlineHeaderMatchesHandWrittenBytes()
    {
        // Only two fields are set, so the comparison also pins the defaults of all the others.
        PacketHeader header;
        header.action = 1;
        header.type = 0;
        QCOMPARE(PacketCodec::encodeHeader(header), keepOnlineBytes());
    }

    void everyFieldLandsAtItsOffset()
    {
        PacketHeader header;
        header.action = 0;
        header.type = 0x16;
        header.sender = 4;
        // Four different bytes in a field reveal its byte order: 0x11223344 must appear on the
        // wire as 44 33 22 11.
        header.parameter = 0x11223344;
        header.crc = 0xA1B2C3D4;
        // This is 33283 bytes. It has to stay within the bound for type 0x16, because the same
        // header is decoded below and must be accepted.
        header.length = 0x00008203;
        header.passwordArea = QByteArray(64, '\x5A');
        header.extra = 0x7E;
        const QByteArray bytes = PacketCodec::encodeHeader(header);
        // The fake device lays the same header out with its own code.
        QCOMPARE(bytes, FakeDevice::buildHeader(0, 0x16, 4, 0x11223344, 0xA1B2C3D4, 0x00008203, 0x7E,
                                                QByteArray(64, '\x5A')));
        QCOMPARE(bytes.mid(4, 4).toHex(), QByteArray("44332211"));
        QCOMPARE(bytes.mid(12, 4).toHex(), QByteArray("03820000"));
        QCOMPARE(uint8_t(bytes[80]), uint8_t(0x7E));

        // Starts as a fault, so the check for None passes only if decodeHeader writes its verdict.
        HeaderFault fault = HeaderFault::BadFraming;
        const PacketHeader back = PacketCodec::decodeHeader(bytes, &fault);
        QCOMPARE(fault, HeaderFault::None);
        QCOMPARE(back.type, uint8_t(0x16));
        QCOMPARE(back.sender, uint8_t(4));
        QCOMPARE(back.parameter, 0x11223344u);
        QCOMPARE(back.crc, 0xA1B2C3D4u);
        QCOMPARE(back.length, 0x00008203u);
        QCOMPARE(back.passwordArea, QByteArray(64, '\x5A'));
        QCOMPARE(back.extra, uint8_t(0x7E));
    }

    void decodeRejects_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<HeaderFault>("fault");
        const QByteArray good = keepOnlineBytes();
        QByteArray badCr = good;
        badCr[82] = 0x0C;
        QByteArray badLf = good;
        badLf[83] = 0x0B;
        QByteArray badCrc = good;
        // Flips one bit of the stored check word and leaves the fields as they were; the row with
        // the changed field does the opposite.
        badCrc[84] = char(badCrc[84] ^ 1);
        QByteArray flippedField = good;
        flippedField[40] = 1; // covered by the header crc
        QTest::newRow("valid") << good << HeaderFault::None;
        QTest::newRow("byte 82 not CR") << badCr << HeaderFault::BadFraming;
        QTest::newRow("byte 83 not LF") << badLf << HeaderFault::BadFraming;
        QTest::newRow("header crc wrong") << badCrc << HeaderFault::BadHeaderCrc;
        QTest::newRow("field changed after sealing") << flippedField << HeaderFault::BadHeaderCrc;
        // One byte short of a full header.
        QTest::newRow("too short") << good.left(87) << HeaderFault::BadFraming;
        // buildHeader seals the header with a matching check word, so the length is the only thing
        // left to refuse.
        QTest::newRow("huge length") << FakeDevice::buildHeader(0, 13, 4, 0, 0, 0xFFFFFFFF)
                                     << HeaderFault::LengthTooLarge;
        // A command's length field carries no payload and is not looked at.
        QTest::newRow("command with length field")
            << FakeDevice::buildHeader(1, 4, 0, 0, 0, 0xFFFFFFFF) << HeaderFault::None;
    }
    void decodeRejects()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(HeaderFault, fault);
        HeaderFault got = HeaderFault::None;
        PacketCodec::decodeHeader(bytes, &got);
        QCOMPARE(got, fault);
    }

    void lengthBoundPerType_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<quint32>("bound");
        // zlib's own worst case for `plain` incompressible bytes: as a gzip
        // stream made the way the program makes one, or as a container.
        const auto packedWorst = [](uLong plain) {
            // Window bits of 31 mean the largest window, 15, plus 16 for a gzip wrapper.
            // deflateBound depends on these settings, so the stream must be set up before it is
            // asked.
            z_stream stream{};
            deflateInit2(&stream, 9, Z_DEFLATED, 31, 8, Z_DEFAULT_STRATEGY);
            const uLong gzip = deflateBound(&stream, plain);
            deflateEnd(&stream);
            // A payload may arrive in either form, so the larger worst case counts. compressBound
            // covers a zlib stream, and 4 is added for the length bytes in front of it in a
            // container.
            return quint32(std::max<uLong>(gzip, compressBound(plain) + 4));
        };
        QTest::newRow("dash image") << 0 << packedWorst(28876);
        QTest::newRow("common settings") << 1 << packedWorst(980);
        QTest::newRow("sensors") << 2 << packedWorst(1920);
        QTest::newRow("custom sensors") << 3 << packedWorst(1920);
        QTest::newRow("skin positions") << 4 << packedWorst(2040);
        QTest::newRow("custom analog sensors") << 5 << packedWorst(9728);
        QTest::newRow("module image") << 13 << packedWorst(40960);
        QTest::newRow("module defaults") << 20 << packedWorst(40960);
        QTest::newRow("extra settings") << 21 << packedWorst(12288);
        // Taken from the record's own constant, so a change of the record size carries over to
        // this row.
        QTest::newRow("reference lap") << 22 << packedWorst(uLong(reflap::MaxRecordSize));
        QTest::newRow("logo") << 23 << quint32(32592);
        QTest::newRow("log packet") << 7 << quint32(1u << 20);
        QTest::newRow("board information") << 16 << quint32(65536);
        QTest::newRow("live data") << 14 << quint32(65536);
    }
    void lengthBoundPerType()
    {
        QFETCH(int, type);
        QFETCH(quint32, bound);
        QCOMPARE(PacketCodec::maxPayloadLength(uint8_t(type)), bound);
        // Both verdicts start at the opposite of what is expected, so neither check can pass on an
        // untouched variable. The header alone is enough here, as the length is judged before any
        // payload exists.
        HeaderFault atBound = HeaderFault::LengthTooLarge;
        PacketCodec::decodeHeader(FakeDevice::buildHeader(0, uint8_t(type), 0, 0, 0, bound), &atBound);
        QCOMPARE(atBound, HeaderFault::None);
        HeaderFault pastBound = HeaderFault::None;
        // One byte more must tip the verdict, which fixes the bound exactly rather than roughly.
        PacketCodec::decodeHeader(FakeDevice::buildHeader(0, uint8_t(type), 0, 0, 0, bound + 1), &pastBound);
        QCOMPARE(pastBound, HeaderFault::LengthTooLarge);
    }

    void outgoingDataPayloads_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("firmware");
        QTest::addColumn<bool>("fromPdmImage");
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("size");
        QTest::newRow("AllData current firmware") << 0 << "00.95" << false << 0 << 28876;
        // Firmware 00.94 gets only the first 16588 bytes, the image without the extra settings
        // block that begins there.
        QTest::newRow("AllData legacy firmware") << 0 << "00.94" << false << 0 << 16588;
        QTest::newRow("AllData default version text") << 0 << "S0.00" << false << 0 << 28876;
        QTest::newRow("AllData empty version") << 0 << "" << false << 0 << 28876;
        // The text reads like the legacy version but is not five characters long, so it counts as
        // unknown and the full image is sent.
        QTest::newRow("AllData four characters") << 0 << "0.94" << false << 0 << 28876;
        // The sections cover the dash image without a gap: skins 0 to 2040, sensors to 3960,
        // custom sensors to 5880, common settings to 6860, custom analog to 16588, extra settings
        // to 28876. Resizing one moves the offsets of those after it.
        QTest::newRow("common settings") << 1 << "00.95" << false << 5880 << 980;
        QTest::newRow("sensors") << 2 << "00.95" << false << 2040 << 1920;
        QTest::newRow("custom sensors") << 3 << "00.95" << false << 3960 << 1920;
        QTest::newRow("skins") << 4 << "00.95" << false << 0 << 2040;
        QTest::newRow("custom analog") << 5 << "00.95" << false << 6860 << 9728;
        QTest::newRow("extra settings") << 21 << "00.95" << false << 16588 << 12288;
        QTest::newRow("module image") << 13 << "00.95" << true << 0 << 40960;
        QTest::newRow("module default image") << 20 << "00.95" << true << 0 << 40960;
    }
    void outgoingDataPayloads()
    {
        QFETCH(int, type);
        QFETCH(QString, firmware);
        QFETCH(bool, fromPdmImage);
        QFETCH(int, offset);
        QFETCH(int, size);
        OutgoingSources sources;
        // Both images carry the same pattern, so it is the length of 40960 that shows a payload
        // came from the module image.
        sources.dashImage = markedImage(28876);
        sources.pdmImage = markedImage(40960);
        sources.dashFirmwareValue = dashFirmwareValue(firmware);

        const QByteArray wire = PacketCodec::encodeOutgoing(0, uint8_t(type), 7, sources, CommandContext{});
        const QByteArray payload = wire.mid(88);
        QCOMPARE(uint8_t(wire[1]), uint8_t(0));
        // The sender is 6, the number of Device_oKiroClient.
        QCOMPARE(uint8_t(wire[3]), uint8_t(6));
        QCOMPARE(le32(wire, 4), 255u); // the caller's 7 is replaced
        // The check word and the length describe the compressed bytes as they travel, not the
        // plain section.
        QCOMPARE(le32(wire, 8), deviceCrc32(payload));
        QCOMPARE(le32(wire, 12), uint32_t(payload.size()));
        const QByteArray &image = fromPdmImage ? sources.pdmImage : sources.dashImage;
        // Compared after unpacking, so the test does not depend on the exact bytes that the
        // compressor produces.
        QCOMPARE(FakeDevice::gunzip(payload), image.mid(offset, size));
    }

    void unlistedTypeIsAnEmptyMessage()
    {
        const QByteArray wire = PacketCodec::encodeOutgoing(0, 6 /* log list */, 9, OutgoingSources{}, {});
        QCOMPARE(wire.size(), 88);
        QCOMPARE(le32(wire, 4), 255u);
        // The check of no data is the register's start value, 0xFFFFFFFF. Command headers without
        // a check carry 0 instead.
        QCOMPARE(le32(wire, 8), 0xFFFFFFFFu);
        QCOMPARE(le32(wire, 12), 0u);
    }

    void refLapAndLogoKeepTheCallersParameter()
    {
        OutgoingSources sources;
        sources.userLogo = QByteArray("already packed");
        // The logo goes out exactly as stored, without being packed again, and 42 is kept where
        // the other data types would put 255.
        const OutgoingMessage logo = PacketCodec::dataMessage(23, 42, sources);
        QCOMPARE(logo.header.parameter, 42u);
        QCOMPARE(logo.payload, sources.userLogo);

        // No stored lap: the container of an empty record (its 4 length bytes are zero).
        const OutgoingMessage lap = PacketCodec::dataMessage(22, 3, sources);
        QCOMPARE(lap.header.parameter, 3u);
        // Without the length bytes there would be no container at all, so their presence is
        // checked before their value.
        QVERIFY(lap.payload.size() >= 4);
        QCOMPARE(lap.payload.left(4), QByteArray(4, '\0'));
    }

    void pdmPasswordDigestTravelsOnlyWhenSet_data()
    {
        QTest::addColumn<bool>("passwordSet");
        QTest::newRow("no password") << false;
        QTest::newRow("password set") << true;
    }
    void pdmPasswordDigestTravelsOnlyWhenSet()
    {
        QFETCH(bool, passwordSet);
        // The digest lies at bytes 20 to 83. Filling it with non-zero values in both rows means
        // that a digest sent without the flag would be seen.
        QByteArray pdm(40960, '\0');
        for (int i = 20; i < 84; ++i)
            pdm[i] = char(i);
        // The top bit of byte 19 marks the password as set; it alone decides whether the digest is
        // sent.
        if (passwordSet)
            pdm[19] = char(0x80);
        const QByteArray expected = passwordSet ? pdm.mid(20, 64) : QByteArray(64, '\0');

        OutgoingSources sources;
        sources.pdmImage = pdm;
        // A data message takes the digest from the image in its sources, and puts it in header
        // bytes 16 to 79.
        QCOMPARE(PacketCodec::encodeOutgoing(0, 13, 0, sources, {}).mid(16, 64), expected);

        // A command takes the digest from its context instead, and only when the target is the
        // module, device 4. The same command to device 0 must leave the area zero even with the
        // flag set.
        CommandContext toPdm;
        toPdm.deviceId = 4;
        toPdm.pdmImage = pdm;
        QCOMPARE(PacketCodec::encodeOutgoing(1, 5, 0, {}, toPdm).mid(16, 64), expected);
        CommandContext toDash = toPdm;
        toDash.deviceId = 0;
        QCOMPARE(PacketCodec::encodeOutgoing(1, 5, 0, {}, toDash).mid(16, 64), QByteArray(64, '\0'));
    }

    void commandHeaders_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<int>("deviceId");
        QTest::addColumn<QString>("firmware");
        QTest::addColumn<QString>("crcOver"); // "dash28876", "dash16588", "pdm", "none"
        QTest::addColumn<int>("extra");
        // The context has skin mode 3 in every row, but only the keep-alive may carry it, in byte
        // 80.
        QTest::newRow("keep-alive carries skin mode") << 0 << 0 << "00.95" << "none" << 3;
        QTest::newRow("dash sync, current image") << 4 << 0 << "00.95" << "dash28876" << 0;
        QTest::newRow("dash sync, legacy image") << 4 << 0 << "00.94" << "dash16588" << 0;
        // Command 4 alone does not bring a check word: the device must be a dash too. Command 43
        // is its counterpart for the module.
        QTest::newRow("dash sync asked of the module") << 4 << 4 << "00.95" << "none" << 0;
        QTest::newRow("module sync") << 43 << 4 << "00.95" << "pdm" << 0;
        QTest::newRow("plain command") << 33 << 0 << "00.95" << "none" << 0;
    }
    void commandHeaders()
    {
        QFETCH(int, command);
        QFETCH(int, deviceId);
        QFETCH(QString, firmware);
        QFETCH(QString, crcOver);
        QFETCH(int, extra);
        CommandContext context;
        context.deviceId = deviceId;
        context.skinMode = 3;
        context.dashImage = markedImage(28876);
        context.pdmImage = markedImage(40960);
        context.dashFirmwareValue = dashFirmwareValue(firmware);
        const QByteArray wire = PacketCodec::encodeOutgoing(1, uint8_t(command), 0x55, {}, context);

        // Stays 0 for the rows marked none. In the legacy case the check covers just the first
        // 16588 bytes, so that it describes the same part that such firmware is sent.
        uint32_t crc = 0;
        if (crcOver == "dash28876")
            crc = deviceCrc32(context.dashImage);
        else if (crcOver == "dash16588")
            crc = deviceCrc32(context.dashImage.constData(), 16588);
        else if (crcOver == "pdm")
            crc = deviceCrc32(context.pdmImage);
        QCOMPARE(wire.size(), 88);
        // Commands keep the caller's parameter, unlike most data messages, where it is replaced by
        // 255.
        QCOMPARE(le32(wire, 4), 0x55u);
        QCOMPARE(le32(wire, 8), crc);
        QCOMPARE(le32(wire, 12), 0u);
        QCOMPARE(int(uint8_t(wire[80])), extra);
    }

    void writeGate_data()
    {
        QTest::addColumn<int>("action");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("deviceId");
        QTest::addColumn<bool>("allowed");
        // Status 1 is online, 0 offline and 2 the boot status. Offline, an ordinary command is
        // held back, while the keep-alive and data pass.
        QTest::newRow("SetLcdPwm offline") << 1 << 2 << 0 << 0 << false;
        QTest::newRow("SetLcdPwm online") << 1 << 2 << 1 << 0 << true;
        QTest::newRow("KeepOnline offline") << 1 << 0 << 0 << 0 << true;
        QTest::newRow("data offline") << 0 << 13 << 0 << 4 << true;
        // This row and the next differ only in the device id: in boot status, command 36 may go to
        // device 5 but not to device 4.
        QTest::newRow("boot loader, not online") << 1 << 36 << 2 << 5 << true;
        QTest::newRow("module, boot status") << 1 << 36 << 2 << 4 << false;
        // From here on the device is online, so a refusal comes from pairing a message with the
        // wrong kind of device.
        QTest::newRow("module settings to a dash") << 0 << 13 << 1 << 0 << false;
        QTest::newRow("dash section to a module") << 0 << 1 << 1 << 4 << false;
        QTest::newRow("screen mode to a module") << 1 << 11 << 1 << 4 << false;
        QTest::newRow("module live state to a dash") << 1 << 44 << 1 << 0 << false;
        QTest::newRow("settings request to a module") << 1 << 5 << 1 << 4 << true;
    }
    void writeGate()
    {
        QFETCH(int, action);
        QFETCH(int, type);
        QFETCH(int, status);
        QFETCH(int, deviceId);
        QFETCH(bool, allowed);
        QCOMPARE(PacketCodec::isWriteAllowed(uint8_t(action), uint8_t(type), status, deviceId), allowed);
    }

    void firmwareValue_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        // The text must have exactly five characters and be a number as a whole; any other text
        // gives 0.0, which stands for an unknown version.
        QTest::newRow("00.95") << "00.95" << 0.95;
        QTest::newRow("01.23") << "01.23" << 1.23;
        QTest::newRow("stored default") << "S0.00" << 0.0;
        QTest::newRow("four characters") << "0.95" << 0.0;
        QTest::newRow("six characters") << "000.95" << 0.0;
        QTest::newRow("not a number") << "Sab.c" << 0.0;
        QTest::newRow("empty") << "" << 0.0;
    }
    void firmwareValue()
    {
        QFETCH(QString, text);
        QFETCH(double, value);
        QCOMPARE(dashFirmwareValue(text), value);
    }

    void legacyImageThreshold_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("size");
        // An unknown version gets the full image although 0.0 is below 0.94, so a bare less-than
        // test would choose wrongly here.
        QTest::newRow("unknown version") << 0.0 << 28876;
        QTest::newRow("0.94") << 0.94 << 16588;
        // Together with the row above this places the limit between 0.94 and 0.945.
        QTest::newRow("0.945") << 0.945 << 28876;
        QTest::newRow("1.10") << 1.10 << 28876;
    }
    void legacyImageThreshold()
    {
        QFETCH(double, value);
        QFETCH(int, size);
        QCOMPARE(PacketCodec::dashImageSizeFor(value), size);
    }

    void gzipRoundTrips_data()
    {
        QTest::addColumn<int>("size");
        QTest::newRow("one byte") << 1;
        // The sizes lie on and just past 32768, where a second piece begins; 100000 bytes need
        // four.
        QTest::newRow("one piece") << 32768;
        QTest::newRow("two pieces") << 32769;
        QTest::newRow("module image") << 40960;
        QTest::newRow("several pieces") << 100000;
    }
    void gzipRoundTrips()
    {
        QFETCH(int, size);
        QByteArray input(size, '\0');
        uint32_t x = 12345;
        for (int i = 0; i < size; ++i) {
            x = x * 1103515245u + 12345u;
            // Every third byte keeps all eight bits and the others only the low four, so the data
            // shrinks somewhat but is not trivial.
            input[i] = char((x >> 16) & (i % 3 ? 0x0F : 0xFF)); // partly compressible
        }
        const QByteArray gz = gzipCompress(input);
        // A gzip header takes 10 bytes and its trailer 8, so a stream with any content is longer
        // than 18.
        QVERIFY(gz.size() > 18);
        QCOMPARE(uint8_t(gz[0]), uint8_t(0x1F)); // gzip magic
        QCOMPARE(uint8_t(gz[1]), uint8_t(0x8B));
        QCOMPARE(FakeDevice::gunzip(gz), input);
    }

    void gzipOfNothingIsNothing()
    {
        // Empty input must give no bytes at all, not a gzip header and trailer around nothing.
        QVERIFY(gzipCompress({}).isEmpty());
    }
};

OKIRO_TEST_MAIN(TestKernelCodec)
#include "tst_kernel_codec.moc"
