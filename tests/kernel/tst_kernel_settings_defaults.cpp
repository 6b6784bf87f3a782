// Factory images of both devices, the reset of the dash settings, the module
// defaults with their queueing, and the move of the older layout's lamps and
// corrections into the extra block.

#include "oKiro.h"

#include "BinaryFields.h"
#include "DefaultImages.h"
#include "DeviceCrc.h"
#include "KernelTestTools.h"
#include "OkiroEnums.h"
#include "OkiroSettings.h"
#include "PdmSettings.h"
#include "RepliesLink.h"
#include "TestEnvironment.h"

#include <QDateTime>
#include <QSettings>

using namespace ktest;

namespace {

// The byte lies in the standard sensor block at 2040, whose records are 60 bytes: 3209 - 2040 =
// 1169 = 19 * 60 + 29, so it is byte 29 of record 19. legacyTransfer() expects 4 here once a gear
// lamp has been taken over, else the 0 of the blank image.
constexpr int kGearSourceByte = 3209;

// The result is unsigned whatever the width, so the data rows can hold plain uint values. A width
// other than 1 or 2 reads four bytes, and the caller must keep offset + width inside the image.
uint32_t readValue(const QByteArray &image, int offset, int width)
{
    switch (width) {
    // Without the cast a byte of 0x80 or more could be sign-extended: the brightness 246 (0xF6)
    // would come back as 0xFFFFFFF6 where char is signed.
    case 1: return uint8_t(image.at(offset));
    case 2: return bin::get<uint16_t>(image.constData(), offset);
    default: return bin::get<uint32_t>(image.constData(), offset);
    }
}

// Builds the expected dash image straight from the defaults functions, without a kernel, so that
// it can serve as a reference for one. The standard and custom sensor blocks have no call here;
// firstStartBuildsAndStoresTheDefaults() lays them over the result before it compares a whole
// image.
QByteArray defaultDashBytes(int utcOffset)
{
    QByteArray image(defaults::DashImageSize, '\0');
    defaults::writeSkins(image.data());
    defaults::writeCommonRecord(image.data(), utcOffset);
    // The seal has to follow writeCommonRecord(): the check word at byte 976 of the record covers
    // the 976 bytes before it, so a later change to those bytes would leave it stale.
    defaults::sealCommonRecord(image.data());
    defaults::writeCustomAnalogSensors(image.data());
    defaults::writeExtraBlock(image.data());
    return image;
}

// An image holding only the two sensor blocks of a dash with protocol 4.
QByteArray standardSensorBlocks()
{
    QByteArray image(defaults::DashImageSize, '\0');
    OkiroSettings reference;
    // The protocol goes in before the sensors are filled, because their enable bits depend on it.
    // Filled first, they would match whatever protocol the new object starts with.
    reference.commonSettings()->setCurrEcuProtocol(4);
    reference.fillStandardSensors();
    reference.saveSensorsToStruct(image.data());
    reference.fillCustomSensors();
    reference.saveCustomSensorsToStruct(image.data());
    return image;
}

// The offsets where two images of one size differ, as ranges, for a
// failure message.
QString differingRanges(const QByteArray &expected, const QByteArray &actual)
{
    // The size check also protects the loop below, which indexes both arrays by the length of the
    // expected one.
    if (expected.size() != actual.size())
        return QStringLiteral("sizes %1 and %2").arg(expected.size()).arg(actual.size());
    QStringList ranges;
    for (int i = 0; i < expected.size(); ++i) {
        if (expected.at(i) == actual.at(i))
            continue;
        // The run grows while the next bytes differ too, and end is the last differing byte, so
        // the range is inclusive. If bytes 5 and 6 change from 01 02 to 03 04, the text is "5..6:
        // 0102 -> 0304". Equal images give an empty string.
        int end = i;
        while (end + 1 < expected.size() && expected.at(end + 1) != actual.at(end + 1))
            ++end;
        ranges.append(QStringLiteral("%1..%2: %3 -> %4")
                          .arg(i)
                          .arg(end)
                          .arg(QString::fromLatin1(expected.mid(i, end - i + 1).toHex()),
                               QString::fromLatin1(actual.mid(i, end - i + 1).toHex())));
        // The loop's own increment then moves to end + 1, which is either equal in both images or
        // past the end, so no difference is skipped or reported twice.
        i = end;
    }
    return ranges.join(QStringLiteral("; "));
}

} // namespace

// The tests work on two levels. The first ones call the defaults functions on a bare byte array
// and check single offsets, often over a non-zero fill so that untouched and cleared bytes can be
// told apart. The later ones start a kernel on a prepared QSettings store and compare its image,
// the stored copy, the model objects and the send queue with those same functions. A kernel reads
// the store as it is constructed, so a test that wants a certain starting image must store it
// first.
class TestKernelSettingsDefaults : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        // QtTest calls init() before each test function and again before each data row. Later
        // tests rely on that: a first start must find no image in the store, and the "absent"
        // serial row must not see the 1234 of another row.
        cleanStoreClosedPort();
    }

    // ---- the images as bytes ----

    void dashDefaults_data()
    {
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("width");
        QTest::addColumn<uint>("value");
        QTest::newRow("skin 0 mode 0 cell 0") << 0 << 1 << 2u;
        QTest::newRow("skin 0 mode 0 cell 10") << 10 << 1 << 17u;
        QTest::newRow("skin 0 mode 0 cell 11 empty") << 11 << 1 << 0u;
        QTest::newRow("skin 0 mode 1 cell 1") << 35 << 1 << 16u;
        QTest::newRow("skin 0 mode 4 cell 2") << 138 << 1 << 13u;
        QTest::newRow("can1BaudId") << kCommon + 1 << 1 << 3u;
        QTest::newRow("currEcuProtocol") << kCommon + 2 << 1 << 4u;
        QTest::newRow("isRu") << kCommon + 3 << 1 << 1u;
        QTest::newRow("ModesCount") << kCommon + 4 << 1 << 5u;
        QTest::newRow("ModesEnabled") << kCommon + 5 << 1 << 0x0Bu;
        // The settings of skin 0 start at kCommon + 4, and the cell count of mode m is byte m + 3
        // of them: 5 for mode 2, 12 for mode 9.
        QTest::newRow("mode 2 cells") << kCommon + 4 + 5 << 1 << 12u;
        QTest::newRow("mode 9 cells") << kCommon + 4 + 12 << 1 << 6u;
        QTest::newRow("Mode_1_Config") << kCommon + 4 + 14 << 1 << 1u;
        QTest::newRow("Mode_2_Config") << kCommon + 4 + 15 << 1 << 0u;
        QTest::newRow("ewp_PID_Kd") << kCommon + 250 << 2 << 2000u;
        QTest::newRow("lightSensorSensivity") << kCommon + 255 << 1 << 100u;
        QTest::newRow("settingsVer") << kCommon + 268 << 1 << 1u;
        // The offset passed in is -3600 seconds, which as an unsigned 16-bit value is 65536 - 3600
        // = 61936 = 0xF1F0. A negative offset is used so that the sign is tested as well.
        QTest::newRow("utc offset, 16 bits") << kCommon + 276 << 2 << 0xF1F0u;
        QTest::newRow("capture correction 3") << kCommon + 292 << 4 << 1000u;
        QTest::newRow("wheel") << kCommon + 300 << 4 << 118375u;
        // Gear ratios are two bytes apart: gear 24 is 19 places after gear 5, and 312 + 2 * 19 =
        // 350.
        QTest::newRow("gear 5 ratio") << kCommon + 312 << 2 << 753u;
        QTest::newRow("gear 24 ratio") << kCommon + 350 << 2 << 500u;
        QTest::newRow("fan 1 source: oil") << kCommon + 362 << 1 << 2u;
        QTest::newRow("fan 2 off") << kCommon + 366 << 1 << 0u;
        QTest::newRow("fan 2 interval") << kCommon + 370 << 1 << 10u;
        QTest::newRow("stoichiometry") << kCommon + 494 << 2 << 1470u;
        QTest::newRow("logging config, off") << kCommon + 496 << 1 << 0x1Eu;
        QTest::newRow("log pause") << kCommon + 500 << 1 << 10u;
        QTest::newRow("trigger 2 source") << kCommon + 505 << 1 << 17u;
        QTest::newRow("trigger 2 value") << kCommon + 510 << 2 << 40u;
        // The bands are 16-bit values, so band n is at 592 + 2 * n. Bands 16 and 17 are both
        // checked to pin down where the filled part of the table ends.
        QTest::newRow("oil band 6") << kCommon + 592 + 12 << 2 << 350u;
        QTest::newRow("oil band 16") << kCommon + 592 + 32 << 2 << 400u;
        QTest::newRow("oil band 17") << kCommon + 592 + 34 << 2 << 0u;
        QTest::newRow("GPS one-foot roll-out") << kCommon + 678 << 2 << 2u;
        QTest::newRow("analog 0 type") << 6860 + 32 << 1 << 3u;
        QTest::newRow("analog 0 points") << 6860 + 33 << 1 << 2u;
        // Floats are compared by their bit pattern, since the value column holds a uint. 90.0 is
        // 1.40625 * 64, which is stored as 0x42B40000, and 100.0 is 1.5625 * 64, stored as
        // 0x42C80000. Analog sensor records are 304 bytes apart, starting at 6860.
        QTest::newRow("analog 0 point 0 input 90.0") << 6860 + 52 << 4 << 0x42B40000u;
        QTest::newRow("analog 0 point 1 value 100.0") << 6860 + 56 << 4 << 0x42C80000u;
        QTest::newRow("analog 1 type") << 6860 + 304 + 32 << 1 << 0u;
        QTest::newRow("analog 31 points, as a blank table loads") << 6860 + 304 * 31 + 33 << 1 << 2u;
        QTest::newRow("extra marker") << kExtra << 4 << 0x70809000u;
        QTest::newRow("extra correction 9") << kExtra + 40 << 4 << 1000u;
        // Input slots are 8 bytes from kExtra + 428, with the id at 0, the bits at 4 and the
        // timeout at 6. The rows for slots 7, 8 and 15 show that the two halves of the table have
        // different defaults: 2000 against 1000 for the timeout.
        QTest::newRow("CAN in slot 15 id") << kExtra + 428 + 8 * 15 << 4 << 0x60Fu;
        QTest::newRow("CAN in slot 0 bits: disabled, size 8") << kExtra + 432 << 2 << 0x2000u;
        QTest::newRow("CAN in slot 7 timeout") << kExtra + 428 + 56 + 6 << 2 << 2000u;
        QTest::newRow("CAN in slot 8 bits: the dash's own slot") << kExtra + 428 + 64 + 4 << 2 << 0u;
        QTest::newRow("CAN in slot 15 timeout: the dash's own slot") << kExtra + 428 + 120 + 6 << 2 << 1000u;
        QTest::newRow("CAN out 0 flags: disabled, size 8") << kExtra + 556 + 4 << 1 << 0x20u;
        // Output slots are 200 bytes, so slot 7 starts 7 * 200 = 1400 after the first one.
        QTest::newRow("CAN out 7 id") << kExtra + 556 + 1400 << 4 << 0x657u;
        QTest::newRow("CAN out 7 rate") << kExtra + 556 + 1406 << 2 << 100u;
        QTest::newRow("frame mask") << kExtra + 4588 << 4 << 0xFFFFFFFFu;
        QTest::newRow("spare after the CAN block") << kExtra + 4600 << 4 << 0xFFFFFFFFu;
        QTest::newRow("first function") << kExtra + 4604 << 4 << 0u;
        // Keypad records here are 576 bytes from kExtra + 9884, which puts keypad 1 at 9884 + 576
        // = 10460.
        QTest::newRow("keypad 1 brightness") << kExtra + 10460 << 1 << 246u;
        QTest::newRow("keypad 1 type") << kExtra + 10465 << 1 << 8u;
        QTest::newRow("keypad 1 serial") << kExtra + 10466 << 2 << 0xFFFFu;
        QTest::newRow("keypad 0 CAN id") << kExtra + 9884 + 520 << 2 << 280u;
    }
    void dashDefaults()
    {
        QFETCH(int, offset);
        QFETCH(int, width);
        QFETCH(uint, value);
        const QByteArray image = defaultDashBytes(-3600);
        QCOMPARE(readValue(image, offset, width), value);
    }

    void analogSensorNameIsSixBytes()
    {
        const QByteArray image = defaultDashBytes(0);
        // The three Cyrillic letters take two bytes each in UTF-8, giving 6 bytes of text, and the
        // remaining 26 of the 32-byte field must be zero.
        QCOMPARE(image.mid(6860, 32), QStringLiteral("Бак").toUtf8() + QByteArray(26, '\0'));
    }

    void skinDefaultsLeaveOtherSkinsAndModes()
    {
        // The 0xAA fill makes an untouched byte recognisable; over a zeroed image a writer that
        // cleared too much would go unnoticed.
        QByteArray image(defaults::DashImageSize, char(0xAA));
        defaults::writeSkins(image.data());
        QCOMPARE(image.mid(15, 19), QByteArray(19, char(0xAA)));        // mode 0 past byte 14
        QCOMPARE(image.mid(170, 34), QByteArray(34, char(0xAA)));       // mode 5
        QCOMPARE(image.mid(3 * 204, 204), QByteArray(204, char(0xAA))); // skin 3
        QCOMPARE(image.mid(kCommon + 28, 24), QByteArray(24, char(0xAA))); // settings of skin 1
        QCOMPARE(image.mid(kCommon, 4), QByteArray(4, char(0xAA)));
        // Mode 4 starts at 4 * 34 = 136, so this one written cell shows that the function did run
        // and that the checks above did not pass merely because nothing was written.
        QCOMPARE(image.at(136), char(16));
    }

    void extraDefaultsKeepNothingOfTheOldBlock()
    {
        QByteArray image(defaults::DashImageSize, char(0xAA));
        defaults::writeExtraBlock(image.data());
        // The range runs from the first function at 4604 up to the keypads at 9884. Zeros over the
        // 0xAA fill show that the block is cleared as a whole and not just set field by field.
        QCOMPARE(image.mid(kExtra + 4596 + 8, 9884 - 4604), QByteArray(9884 - 4604, '\0'));
        // This is the tail after the two keypads: 9884 + 2 * 576 = 11036, and 11036 + 1252 =
        // 12288.
        QCOMPARE(image.mid(kExtra + 11036, 1252), QByteArray(1252, '\0'));
        QCOMPARE(image.mid(kExtra - 8, 8), QByteArray(8, char(0xAA))); // the block's neighbour
    }

    // The strides used below are 2 bytes for an input mode from 2048, 92 for an output from 4096,
    // 1456 for a keypad (29008 - 27552), 8 for a CAN input from 30464, 200 for a CAN output from
    // 30528 and 48 for a CAN analog channel from 32128.
    void moduleDefaults_data()
    {
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("width");
        QTest::addColumn<uint>("value");
        QTest::newRow("serial") << 4 << 4 << 1234u;
        QTest::newRow("CAN speed") << 9 << 1 << 3u;
        QTest::newRow("PWM frequency") << 10 << 2 << 13000u;
        // Byte 38 of the mode table is input 19, at two bytes per input. moduleServiceInputName()
        // looks up the name with the same index.
        QTest::newRow("service input mode") << 2048 + 38 << 2 << 7u;
        QTest::newRow("input 18 mode") << 2048 + 36 << 2 << 0u;
        QTest::newRow("output 0 master shutdown") << 4096 + 32 << 4 << 1u;
        QTest::newRow("output 0 (20 A) inrush delay") << 4096 + 36 << 2 << 1500u;
        QTest::newRow("output 0 inrush") << 4096 + 38 << 1 << 80u;
        QTest::newRow("output 6 current (variant 2)") << 4096 + 92 * 6 + 39 << 1 << 25u;
        QTest::newRow("output 8 (8 A) inrush delay") << 4096 + 92 * 8 + 36 << 2 << 1000u;
        QTest::newRow("output 8 inrush") << 4096 + 92 * 8 + 38 << 1 << 40u;
        QTest::newRow("output 29 current") << 4096 + 92 * 29 + 39 << 1 << 15u;
        QTest::newRow("output 31 current") << 4096 + 92 * 31 + 39 << 1 << 0u;
        QTest::newRow("output 31 retries") << 4096 + 92 * 31 + 41 << 1 << 3u;
        QTest::newRow("output 5 retry delay") << 4096 + 92 * 5 + 42 << 2 << 2000u;
        QTest::newRow("output 5 min duty") << 4096 + 92 * 5 + 46 << 1 << 60u;
        QTest::newRow("keypad 3 brightness") << 29008 << 1 << 246u;
        QTest::newRow("keypad 3 CAN id") << 29008 + 1312 << 2 << 280u;
        QTest::newRow("keypad 2 serial") << 27552 + 6 << 2 << 0xFFFFu;
        QTest::newRow("CAN in 7 id") << 30464 + 56 << 4 << 0x507u;
        QTest::newRow("CAN in 7 frame size 8") << 30464 + 60 << 2 << 0x2000u;
        QTest::newRow("CAN in 7 timeout") << 30464 + 62 << 2 << 2000u;
        QTest::newRow("CAN out 0 id") << 30528 << 4 << 0x550u;
        QTest::newRow("CAN out 0 frame size 8") << 30528 + 4 << 1 << 0x20u;
        QTest::newRow("CAN out 7 rate") << 30528 + 1400 + 6 << 2 << 100u;
        QTest::newRow("CAN analog 0 multiplier") << 30464 + 1664 + 44 << 2 << 1u;
        QTest::newRow("CAN analog 15 divider") << 30464 + 1664 + 48 * 15 + 46 << 2 << 1u;
        QTest::newRow("CAN analog 15 offset") << 30464 + 1664 + 48 * 15 + 42 << 2 << 0u;
        QTest::newRow("frame mask") << 34048 << 4 << 0xFFFFFFFFu;
        QTest::newRow("after the frame mask") << 34056 << 4 << 0u;
    }
    void moduleDefaults()
    {
        QFETCH(int, offset);
        QFETCH(int, width);
        QFETCH(uint, value);
        // With a 0x55 fill the rows that expect 0, such as the current of output 31, prove that
        // the writer sets those bytes itself.
        QByteArray image(defaults::PdmImageSize, char(0x55));
        defaults::writePdmImage(image.data(), 1234);
        QCOMPARE(readValue(image, offset, width), value);
    }

    void moduleServiceInputName()
    {
        QByteArray image(defaults::PdmImageSize, '\0');
        defaults::writePdmImage(image.data(), 0);
        QCOMPARE(bin::readCharField(image.constData() + 2672 + 32 * 19, 32), QStringLiteral("Служеб. кнопка"));
    }

    // ---- the older layout's assignments ----

    void legacyTransfer_data()
    {
        QTest::addColumn<int>("assignmentOffset"); // in the common record
        QTest::addColumn<int>("assignment");
        QTest::addColumn<int>("lamp");
        QTest::addColumn<int>("channelType");
        QTest::addColumn<int>("channel");
        QTest::addColumn<int>("flags"); // lamp flag byte before 0xF4
        QTest::addColumn<bool>("gearChanged");
        QTest::newRow("dash input 0, inverted") << 352 << 0x87 << 7 << 12 << 4 << 0xF7 << false;
        QTest::newRow("dash input 3") << 355 << 0x07 << 7 << 12 << 7 << 0xF4 << false;
        QTest::newRow("extra port 0") << 278 << 0x05 << 5 << 4 << 0 << 0xF4 << false;
        QTest::newRow("extra port 1") << 279 << 0x85 << 5 << 4 << 3 << 0xF7 << false;
        QTest::newRow("reverse lamp on module channel 5") << 581 << 33 << 33 << 30 << 5 << 0xF4 << true;
        QTest::newRow("gear 8 on dash input 1") << 353 << 44 << 44 << 12 << 5 << 0xF4 << true;
        // A gear lamp on an extra port is still moved to its lamp record, but leaves the gear
        // source byte alone and the result false, unlike the two rows above.
        QTest::newRow("gear lamp on an extra port") << 278 << 40 << 40 << 4 << 0 << 0xF4 << false;
    }
    void legacyTransfer()
    {
        QFETCH(int, assignmentOffset);
        QFETCH(int, assignment);
        QFETCH(int, lamp);
        QFETCH(int, channelType);
        QFETCH(int, channel);
        QFETCH(int, flags);
        QFETCH(bool, gearChanged);
        QByteArray image(defaults::DashImageSize, '\0');
        // The extra block is written first because the transfer then overlays it: its 1000 in
        // corrections 4 to 9 is what the last check compares with.
        defaults::writeExtraBlock(image.data());
        // The upper flag bits are preset so that the rows show they survive. Inversion sets the
        // two low bits, 0xF4 | 3 = 0xF7, and a plain assignment leaves 0xF4.
        for (int l = 0; l < 64; ++l)
            image[kExtra + 44 + 4 * l + 2] = char(0xF4);
        image[kCommon + assignmentOffset] = char(assignment);
        // Old corrections start at byte 280 of the common record, four bytes apart, so 280 is
        // correction 0 and 292 is correction 3. The different values 1234 and 987 would reveal a
        // shifted copy.
        bin::put<uint32_t>(image.data() + kCommon, 280, 1234);
        bin::put<uint32_t>(image.data() + kCommon, 292, 987);

        // The return value tells the caller whether the gear source was changed, and it must agree
        // with the byte checked at kGearSourceByte below.
        QCOMPARE(defaults::transferOldExtraSettings(image.data()), gearChanged);
        const char *record = image.constData() + kExtra + 44 + 4 * lamp;
        QCOMPARE(int(uint8_t(record[0])), channelType);
        QCOMPARE(int(uint8_t(record[1])), channel);
        QCOMPARE(int(uint8_t(record[2])), flags);
        QCOMPARE(int(image.at(kGearSourceByte)), gearChanged ? 4 : 0);
        QCOMPARE(bin::get<uint32_t>(image.constData(), kExtra + 4), 1234u);
        QCOMPARE(bin::get<uint32_t>(image.constData(), kExtra + 16), 987u);
        QCOMPARE(bin::get<uint32_t>(image.constData(), kExtra + 20), 1000u); // corrections 4..9 stay
    }

    // An assignment of 0 means no lamp, with or without the inversion bit. The lamp table has 64
    // entries, 0 to 63, so 0x40 and 0xC0 both name lamp 64, one past its end.
    void legacyTransferSkipsEmptyAndOutOfRangeLamps_data()
    {
        QTest::addColumn<int>("assignment");
        QTest::newRow("0x00") << 0x00;
        QTest::newRow("0x80") << 0x80;
        QTest::newRow("0x40: lamp 64") << 0x40;
        QTest::newRow("0xC0: lamp 64 inverted") << 0xC0;
    }
    void legacyTransferSkipsEmptyAndOutOfRangeLamps()
    {
        QFETCH(int, assignment);
        QByteArray image(defaults::DashImageSize, '\0');
        defaults::writeExtraBlock(image.data());
        // The same byte goes into the four dash inputs, the sixteen module channels and an extra
        // port, because the skip has to work for each of these sources.
        for (int k = 0; k < 4; ++k)
            image[kCommon + 352 + k] = char(assignment);
        for (int k = 0; k < 16; ++k)
            image[kCommon + 576 + k] = char(assignment);
        image[kCommon + 278] = char(assignment);
        const QByteArray before = image;
        QVERIFY(!defaults::transferOldExtraSettings(image.data()));
        // 64 lamp records of 4 bytes make 256 bytes. The range after it is the standard sensor
        // block, which contains the gear source byte.
        QCOMPARE(image.mid(kExtra + 44, 256), before.mid(kExtra + 44, 256));
        QCOMPARE(image.mid(2040, 1920), before.mid(2040, 1920));
    }

    // Lamp 7 is assigned twice: inverted on dash input 0, then plain on module channel 9. The
    // module channels are handled after the dash inputs, so type 30 and channel 9 remain. The flag
    // byte must end at 0, which means the second assignment also clears the two inversion bits the
    // first one set.
    void laterAssignmentWins()
    {
        QByteArray image(defaults::DashImageSize, '\0');
        image[kCommon + 352] = char(0x87);
        image[kCommon + 576 + 9] = char(0x07);
        defaults::transferOldExtraSettings(image.data());
        const char *record = image.constData() + kExtra + 44 + 4 * 7;
        QCOMPARE(int(record[0]), 30);
        QCOMPARE(int(record[1]), 9);
        QCOMPARE(int(record[2]), 0);
    }

    // ---- the kernel's defaults ----

    void firstStartBuildsAndStoresTheDefaults()
    {
        oKiro kernel;
        const QByteArray image = kernel.dashImageBytes();
        // The kernel takes the machine's own offset, so the expected image must use it too; a
        // fixed number would tie the test to one time zone.
        const int offset = QDateTime::currentDateTime().offsetFromUtc();
        QByteArray expected = defaultDashBytes(offset);
        // The sensor blocks: the standard table as a dash with protocol 4 has it.
        expected.replace(2040, 3840, standardSensorBlocks().mid(2040, 3840));
        QCOMPARE(image, expected);
        QCOMPARE(bin::get<uint32_t>(image.constData(), kCommon + 976), deviceCrc32(image.constData() + kCommon, 976));
        QCOMPARE(QSettings().value(kDashKey).toByteArray(), image);
        QCOMPARE(int(kernel.currentOkiroSettings()->commonSettings()->currEcuProtocol()), 4);

        QByteArray pdm(defaults::PdmImageSize, '\0');
        defaults::writePdmImage(pdm.data(), 0);
        // The check word is set last, as it has to match the finished bytes; the serial is 0
        // because none is stored.
        setPdmCheckWord(pdm);
        QCOMPARE(kernel.pdmImageBytes(), pdm);
        QCOMPARE(QSettings().value(kPdmKey).toByteArray(), pdm);
    }

    // Every section the model writes, written back over the factory settings
    // (a reset): not a byte changes, so that the first apply to a device that
    // holds them sends nothing the user did not touch.
    void factoryImagesAreWhatTheModelWrites_data()
    {
        QTest::addColumn<bool>("dash");
        QTest::newRow("dash") << true;
        QTest::newRow("module") << false;
    }
    void factoryImagesAreWhatTheModelWrites()
    {
        QFETCH(bool, dash);
        oKiro kernel;
        QByteArray factory;
        QByteArray written;
        if (dash) {
            kernel.resetOkiroSettings();
            factory = kernel.dashImageBytes();
            OkiroSettings *settings = kernel.currentOkiroSettings();
            // Nothing was edited, so the change flags are raised by hand to have each section
            // written from the model. A section added to the model needs its flag here as well, or
            // the round trip will not cover it.
            settings->setSkinsPosHasChanges(true);
            settings->setSensorsHasChanges(true);
            settings->setCustomSensorsHasChanges(true);
            settings->setCommonSettingsHasChanges(true);
            settings->setCustomAnalogSensorsHasChanges(true);
            settings->setExtraSettingsHasChanges(true);
            kernel.applyNewOkiroSettings();
            written = kernel.dashImageBytes();
        } else {
            kernel.loadDefaultPdmSettings(true);
            factory = kernel.pdmImageBytes();
            PdmSettings *settings = kernel.currentPdmSettings();
            settings->setOtherHasChanges(true);
            settings->setInputsHasChanges(true);
            settings->setOutputsHasChanges(true);
            settings->setKeypadsHasChanges(true);
            settings->setCustomCanHasChanges(true);
            settings->setFunctionsHasChanges(true);
            kernel.applyNewPdmSettings();
            written = kernel.pdmImageBytes();
        }
        // The images are too long to read in a failure message, so the differing ranges are
        // printed, which lead straight to the field.
        QVERIFY2(written == factory, qPrintable(differingRanges(factory, written)));
    }

    void sensorEnableBitsFollowTheDefaultProtocol()
    {
        // A dash that used another protocol before the reset gets sensors
        // whose enable bits match protocol 4, not the old one.
        oKiro kernel;
        // The old protocol is set on the live model, so a default load that filled the sensors
        // before resetting the protocol would fail the comparison below.
        kernel.currentOkiroSettings()->setCurrEcu(0);
        kernel.loadDefaultAllSettings();
        QCOMPARE(kernel.dashImageBytes().mid(2040, 3840), standardSensorBlocks().mid(2040, 3840));
    }

    void moduleDefaultsTakeTheStoredSerial_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<uint>("serial");
        QTest::newRow("absent") << QVariant() << 0u;
        QTest::newRow("1234") << QVariant(1234) << 1234u;
    }
    void moduleDefaultsTakeTheStoredSerial()
    {
        QFETCH(QVariant, stored);
        QFETCH(uint, serial);
        oKiro kernel;
        // The serial is stored after the kernel has started, so the test passes only if
        // loadDefaultPdmSettings() reads the store at the time of the call. An invalid QVariant
        // leaves the key out, and the serial is then 0.
        if (stored.isValid())
            QSettings().setValue(QStringLiteral("pdmSerialNumber"), stored);
        kernel.pdmImage()[100] = 7; // something the defaults must clear
        kernel.loadDefaultPdmSettings(false);
        const QByteArray image = kernel.pdmImageBytes();
        QCOMPARE(bin::get<uint32_t>(image.constData(), 4), serial);
        QCOMPARE(image.at(100), '\0');
        QVERIFY(pdmCheckWordValid(image));
        QCOMPARE(QSettings().value(kPdmKey).toByteArray(), image);
        // The model object is checked besides the image and the store, because the three must
        // agree after a default load.
        QCOMPARE(kernel.currentPdmSettings()->other()->pdmSerialNumber(), serial);
    }

    // Something is queued only when the status is 1 and the device is 4, the module. The forced
    // argument then selects the data type: the DEFAULT variant for a reset, the ordinary one
    // otherwise.
    void moduleDefaultsQueueing_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("device");
        QTest::addColumn<bool>("forced");
        QTest::addColumn<int>("queuedType"); // -1: nothing
        QTest::newRow("reset with the module online") << 1 << 4 << true << int(oKiroEnums::PdmDEFAULTCommonSettings);
        QTest::newRow("defaults with the module online") << 1 << 4 << false << int(oKiroEnums::PdmCommonSettings);
        QTest::newRow("offline") << 0 << 4 << true << -1;
        QTest::newRow("a dash online") << 1 << 0 << true << -1;
    }
    void moduleDefaultsQueueing()
    {
        QFETCH(int, status);
        QFETCH(int, device);
        QFETCH(bool, forced);
        QFETCH(int, queuedType);
        oKiro kernel;
        kernel.setDeviceId(uint(device));
        kernel.setOkiroStatus(uint8_t(status));
        // The spy is attached after the device id and status are set, so that signals from those
        // calls are not counted. One change signal is expected in every row, also when nothing is
        // queued.
        QSignalSpy changed(&kernel, &oKiro::configChangedSignal);
        kernel.loadDefaultPdmSettings(forced);
        QCOMPARE(changed.count(), 1);
        const QList<SendQueueEntry> queued = dataEntries(kernel);
        if (queuedType < 0) {
            QVERIFY(queued.isEmpty());
        } else {
            QCOMPARE(queued.size(), 1);
            QCOMPARE(int(queued.first().action), int(oKiroEnums::FlashData));
            QCOMPARE(int(queued.first().dataOrCommand), queuedType);
        }
    }

    void resetForgetsDashSettingsStartLineAndReferenceLap()
    {
        QSettings store;
        QByteArray custom = customDashImage();
        store.setValue(kDashKey, custom);
        store.setValue(QStringLiteral("startPointName"), QStringLiteral("Трасса"));
        store.setValue(QStringLiteral("refLapData"), QByteArray("lap"));
        store.setValue(QStringLiteral("pdmSerialNumber"), 5);
        oKiro kernel;
        kernel.setDeviceId(0);
        kernel.setOkiroStatus(oKiroEnums::oKiroOnline);
        // Protocol 9 from the stored image shows that the kernel really loaded it; otherwise the 4
        // after the reset would prove nothing.
        QCOMPARE(int(uint8_t(kernel.dashImage()[kCommon + 2])), 9);

        kernel.resetOkiroSettings();
        store.sync();
        QVERIFY(!store.contains(QStringLiteral("startPointName")));
        QVERIFY(!store.contains(QStringLiteral("refLapData")));
        // The module's serial is not part of the dash settings and has to outlive their reset,
        // since the module defaults are built from it.
        QCOMPARE(store.value(QStringLiteral("pdmSerialNumber")).toInt(), 5);
        QCOMPARE(int(uint8_t(kernel.dashImage()[kCommon + 2])), 4);
        QCOMPARE(store.value(kDashKey).toByteArray(), kernel.dashImageBytes());
        QCOMPARE(kernel.currentOkiroSettings()->commonSettings()->gpsAccelerationMeasureSettings()->startPointName(),
                 QStringLiteral("без имени"));
        // Although a dash is online, the reset queues no data. It changes the image and the store,
        // and sending takes a later apply.
        QVERIFY(dataEntries(kernel).isEmpty());
    }

    // The reset gives the sensor objects their defaults in place: a page that
    // held one before edits the entry that is written and sent.
    void resetKeepsTheSensorObjects()
    {
        replies_test::LinkedKernel linked(FakeDevice::Role::Dash);
        QVERIFY(linked.startAndSettle(true));
        oKiro &kernel = *linked.kernel;
        OkiroSettings *dash = kernel.currentOkiroSettings();
        TheSensorConfig *held = kernel.getSensor(oKiroEnums::OilPressure_index);
        TheSensorConfig *heldCustom = kernel.getSensor(100);
        // 50 differs from the default of 120, so the check after the reset can tell a restored
        // value from one that was left alone.
        held->setWarningValueMin(50);
        // Counting the direct children catches a reset that creates new sensor objects beside the
        // old ones, which the pointer comparisons alone would not show.
        const auto sensorObjects = [dash] {
            return dash->findChildren<TheSensorConfig *>(Qt::FindDirectChildrenOnly).size();
        };
        const qsizetype before = sensorObjects();

        kernel.resetOkiroSettings();
        QCOMPARE(sensorObjects(), before);
        QCOMPARE(kernel.getSensor(oKiroEnums::OilPressure_index), held);
        QCOMPARE(kernel.getSensor(100), heldCustom);
        QCOMPARE(int(held->warningValueMin()), 120); // the default, in the held object

        // The received list is emptied so that the wait below counts just the transfer caused by
        // this apply.
        linked.device.clearReceived();
        held->setWarningValueMin(345);
        // Changing a value is followed by marking its sensor as changed by id. The edits go
        // through the pointers taken before the reset, which is the case of a page that stayed
        // open.
        dash->setSensorHasChanges(held->sensorID());
        heldCustom->setCustomShortName(QStringLiteral("Бак 2"));
        dash->setSensorHasChanges(heldCustom->sensorID());
        kernel.applyNewOkiroSettings();
        QVERIFY(linked.waitUntil([&] { return linked.receivedCount(replies_test::kData, oKiroEnums::AllData) == 1; }));
        const QByteArray sent = FakeDevice::gunzip(
            linked.device.receivedOf(replies_test::kData, oKiroEnums::AllData).first().payload);
        // Standard records are 60 bytes with the lower warning limit at byte 36. The custom block
        // starts at 3960, and its first record holds the short name in 24 bytes from byte 4.
        QCOMPARE(int(bin::get<uint16_t>(sent.constData(), 2040 + 60 * oKiroEnums::OilPressure_index + 36)), 345);
        QCOMPARE(bin::readCharField(sent.constData() + 3960 + 4, 24), QStringLiteral("Бак 2"));
    }

    void storedLegacyImageIsMigrated()
    {
        QByteArray legacy(defaults::DashLegacyImageSize, '\0');
        legacy[kCommon + 268] = 1;
        legacy[kCommon + 352] = char(0x87);
        legacy[kCommon + 4] = 5;
        // The image must be in the store before the kernel is constructed, since the move to the
        // new layout happens during its start. Reading the store again afterwards shows that the
        // result was also written back.
        QSettings().setValue(kDashKey, legacy);
        oKiro kernel;
        const QByteArray stored = QSettings().value(kDashKey).toByteArray();
        QCOMPARE(stored.size(), defaults::DashImageSize);
        QCOMPARE(bin::get<uint32_t>(stored.constData(), kExtra), 0x70809000u);
        // Lamp 7 has its record at 44 + 4 * 7, so byte 28 is the channel type and byte 30 the
        // flags. The old byte 0x87 gives type 12 and the two inversion bits, 3.
        QCOMPARE(int(stored.at(kExtra + 44 + 28)), 12);
        QCOMPARE(int(stored.at(kExtra + 44 + 30)), 3);
        OkiroLamp *lamp = kernel.currentOkiroSettings()->extra()->lamps().at(7);
        QCOMPARE(int(lamp->inChannelType()), 12);
        QVERIFY(lamp->isInverse());
    }

private:
    // A small stored image in the current layout: it carries the extra block's marker, the version
    // and the mode count, and a protocol of 9 that differs from the default 4, so a reset is
    // visible.
    static QByteArray customDashImage()
    {
        QByteArray image(defaults::DashImageSize, '\0');
        bin::put<uint32_t>(image.data(), kExtra, 0x70809000u);
        image[kCommon + 2] = 9;
        image[kCommon + 4] = 5;
        image[kCommon + 268] = 1;
        bin::put<uint16_t>(image.data() + kCommon, 494, 1470);
        return image;
    }
};

// The class is declared in a .cpp file, so the code moc generates for its Q_OBJECT has to be
// included here, after the full class definition, or the test slots and meta object would not
// link.
OKIRO_TEST_MAIN(TestKernelSettingsDefaults)
#include "tst_kernel_settings_defaults.moc"
