/*
 * Checks the extra settings block as a whole: 12288 bytes that join a marker, corrections, lamps,
 * actions, a custom CAN block, functions and keypads, with two reserved areas between and after
 * them. One group of tests loads and saves prepared blocks and compares the bytes. Another follows
 * the change flags, which pass upwards from a section to the block when raised and downwards when
 * the block is cleared. The rest checks that lists keep their fixed lengths and that setters
 * signal real changes only.
 */
#include "ExtraSettings.h"
#include "TestEnvironment.h"

#include <QSignalSpy>

namespace {

constexpr int BlockSize = OkiroExtraSettings::BlockSize;
// The marker takes 4 bytes, ten corrections 40, then 64 lamps and 32 actions 4 bytes each: 44 + 96
// * 4 = 428. The CAN block ends at 428 + 4168 = 4596, and 8 reserved bytes lead to 4604.
constexpr int CanOffset = 428;
constexpr int CanSize = 4168;
constexpr int FunctionsOffset = 4604;
// 60 functions of 88 bytes give 4604 + 5280 = 9884. Two keypads of 576 bytes end at 11036, where
// the second reserved area starts.
constexpr int KeypadsOffset = 9884;

void putName(QByteArray &block, int offset, int size, const QString &name)
{
    QByteArray field = name.toUtf8();
    // Cuts or pads to the field size, so the block keeps its length and later sections stay in
    // place.
    field.resize(size, '\0');
    block.replace(offset, size, field);
}

// A block whose every section holds values the writer reproduces exactly:
// lamp flags only in bits 0-1, enabled CAN messages and inputs, functions
// whose names are followed by zeros, keypads with an identity. Both
// reserved areas and the unused CAN slots hold non-zero bytes.
QByteArray validBlock()
{
    QByteArray block(BlockSize, '\0');
    for (int i = 0; i < BlockSize; ++i)
        block[i] = char((i * 97 + 13) & 0xFF);
    block.replace(0, 4, QByteArray::fromHex("00908070"));
    // Lamps and actions share one record form, so a single loop covers both tables. The flags
    // cycle through 0 to 3, and the last byte is zero because the writer puts zero there.
    for (int r = 0; r < 96; ++r) {
        block[44 + 4 * r + 2] = char(r % 4);
        block[44 + 4 * r + 3] = 0;
    }
    // Custom CAN: every message enabled, every input on an existing message.
    for (int i = 0; i < 8; ++i) {
        // A disabled message would be reset on saving and the inputs that read it cleared, so both
        // kinds of message need their enable bit for an exact copy.
        block[CanOffset + 8 * i + 4] = char(uchar(block[CanOffset + 8 * i + 4]) | 0x40);
        block[CanOffset + 128 + 200 * i + 4] = char(uchar(block[CanOffset + 128 + 200 * i + 4]) | 0x01);
    }
    for (int j = 0; j < 32; ++j) {
        const int at = CanOffset + 1728 + 36 * j;
        putName(block, at, 32, QStringLiteral("in%1").arg(j));
        block[at + 32] = char((uchar(block[at + 32]) & 0xE0) | 0x10 | (j % 8));
    }
    for (int k = 0; k < 64; ++k) {
        const int at = CanOffset + 2880 + 20 * k;
        block[at + 5] = char(uchar(block[at + 5]) | 0x40);
        block[at + 6] = char((uchar(block[at + 6]) & 0x0F) | ((k % 8) << 4));
    }
    for (int f = 0; f < 60; ++f) {
        const int at = FunctionsOffset + 88 * f;
        putName(block, at, 40, QStringLiteral("Функция %1").arg(f));
        // The last two of the 88 bytes must be zero: the second pass of the round trip fills them
        // with 0xEE and expects zero back.
        block[at + 86] = 0;
        block[at + 87] = 0;
    }
    for (int p = 0; p < 2; ++p) {
        const int at = KeypadsOffset + 576 * p;
        // A zero type or CAN id would make the loader replace the keypad's identity, so both are
        // set; the ids become 0x118 and 0x119.
        block[at + 5] = char(8);
        block[at + 520] = char(0x18 + p);
        block[at + 521] = char(0x01);
        for (int k = 0; k < 16; ++k)
            putName(block, at + 8 + 32 * k, 32, QStringLiteral("btn %1.%2").arg(p).arg(k));
    }
    return block;
}

} // namespace

class TestExtraSettings : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void blockRoundTripsByteForByte()
    {
        const QByteArray block = validBlock();
        OkiroExtraSettings extra;
        extra.loadFromStruct(block.constData());
        QCOMPARE(extra.initMarker(), OkiroExtraSettings::ValidMarker);

        QByteArray same = block;
        extra.saveToStruct(same.data());
        QCOMPARE(same.toHex(), block.toHex());

        // Over a block whose marker, corrections, lamps, actions, functions
        // and keypad fields hold other bytes: all of them are written from
        // the model, the reserved areas are left. (Bytes after the NUL of a
        // keypad's button name keep what they held, so those stay.)
        QByteArray other = block;
        // Stops short of the CAN block, whose own reserved bits are not rewritten and would stay
        // at 0xEE.
        other.replace(0, CanOffset, QByteArray(CanOffset, char(0xEE)));
        other.replace(FunctionsOffset, KeypadsOffset - FunctionsOffset,
                      QByteArray(KeypadsOffset - FunctionsOffset, char(0xEE)));
        for (int p = 0; p < 2; ++p) {
            const int at = KeypadsOffset + 576 * p;
            other.replace(at, 8, QByteArray(8, char(0xEE)));
            other.replace(at + 520, 56, QByteArray(56, char(0xEE)));
            other[at + 8 + 32 * 5] = char(0xEE); // the first byte of a name
        }
        extra.saveToStruct(other.data());
        QCOMPARE(other.toHex(), block.toHex());
    }

    // The areas are the 8 bytes after the CAN block and the tail from 11036 to 12288. A zero
    // marker also comes back as zero, so saving does not turn an unmarked block into a valid one.
    void reservedAreasSurviveLoadAndSave()
    {
        QByteArray block(BlockSize, '\0');
        block.replace(4596, 8, QByteArray(8, char(0xFF)));
        block.replace(11036, 1252, QByteArray(1252, char(0xA7)));
        OkiroExtraSettings extra;
        extra.loadFromStruct(block.constData());
        extra.saveToStruct(block.data());
        QCOMPARE(block.mid(4596, 8), QByteArray(8, char(0xFF)));
        QCOMPARE(block.mid(11036), QByteArray(1252, char(0xA7)));
        QCOMPARE(extra.initMarker(), 0u);
        QCOMPARE(block.left(4), QByteArray(4, '\0'));
    }

    // Of the flag byte only bit 0, inverse, and bit 1, pull-up, survive: 0xFF is written as 0x03
    // and 0xFD as 0x01. The spare byte 0x55 is written as zero.
    void lampAndActionRecords_data()
    {
        QTest::addColumn<bool>("action");
        QTest::addColumn<int>("index");
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<bool>("inverse");
        QTest::addColumn<bool>("pullUp");
        QTest::addColumn<QByteArray>("written");
        QTest::newRow("lamp, flag byte 0xFF, spare 0x55")
            << false << 63 << QByteArray::fromHex("0c05ff55") << true << true << QByteArray::fromHex("0c050300");
        QTest::newRow("lamp, pull-up only") << false << 0 << QByteArray::fromHex("030a0200") << false << true
                                            << QByteArray::fromHex("030a0200");
        QTest::newRow("action, inverse only among high bits")
            << true << 31 << QByteArray::fromHex("0f01fd00") << true << false << QByteArray::fromHex("0f010100");
    }
    void lampAndActionRecords()
    {
        QFETCH(bool, action);
        QFETCH(int, index);
        QFETCH(QByteArray, record);
        QFETCH(bool, inverse);
        QFETCH(bool, pullUp);
        QFETCH(QByteArray, written);
        // The highest indexes test the section borders: action 31 is at 300 + 124 = 424, right
        // before the CAN block, and lamp 63 at 44 + 252 = 296, right before the actions.
        const int at = (action ? 300 : 44) + 4 * index;
        QByteArray block(BlockSize, '\0');
        block.replace(at, 4, record);
        OkiroExtraSettings extra;
        extra.loadFromStruct(block.constData());
        QObject *object = action ? static_cast<QObject *>(extra.actions().at(index))
                                 : static_cast<QObject *>(extra.lamps().at(index));
        QCOMPARE(object->property("inChannelType").toUInt(), uint(uchar(record.at(0))));
        QCOMPARE(object->property("inChannel").toUInt(), uint(uchar(record.at(1))));
        QCOMPARE(object->property("isInverse").toBool(), inverse);
        QCOMPARE(object->property("isPullUp").toBool(), pullUp);
        extra.saveToStruct(block.data());
        QCOMPARE(block.mid(at, 4).toHex(), written.toHex());
    }

    void loadFillsEverySectionAndLeavesTheFlags()
    {
        QByteArray block(BlockSize, '\0');
        block.replace(4, 8, QByteArray::fromHex("e8030000" "d2040000"));
        block[FunctionsOffset + 88 * 59 + 40] = char(0x40);
        OkiroExtraSettings extra;
        // Raised before the spies exist, so a signal counted later can only come from loading.
        // Loading leaves raised flags up; clearing them is a separate step.
        extra.setFunctionsHasChanges(true);
        QSignalSpy data(&extra, &OkiroExtraSettings::dataChanged);
        QSignalSpy flags(&extra, &OkiroExtraSettings::hasChangesUpdated);
        extra.loadFromStruct(block.constData());
        QCOMPARE(data.count(), 1);
        QCOMPARE(flags.count(), 0);
        QVERIFY(extra.hasChanges());
        QVERIFY(extra.functionsHasChanges());
        QCOMPARE(extra.inputCaptureCorrection(), (QList<uint32_t>{1000, 1234, 0, 0, 0, 0, 0, 0, 0, 0}));
        QCOMPARE(extra.functions().at(59)->configBits(), 0x40u);
        // An all-zero keypad record is repaired in the model only.
        QCOMPARE(extra.keypads().at(1)->canId(), uint16_t(280));
        QCOMPARE(block.mid(KeypadsOffset + 576 + 520, 2), QByteArray(2, '\0'));
    }

    void writerCleansTheCustomCanBlock()
    {
        QByteArray block(BlockSize, '\0');
        OkiroExtraSettings extra;
        extra.loadFromStruct(block.constData());
        // The id changes but the message stays disabled, so saving puts the default 0x600 into
        // both the model and the image. Values read from the model before a save may therefore
        // differ afterwards.
        extra.customCan()->canInMessages().at(0)->setCanId(0x100); // still disabled
        extra.saveToStruct(block.data());
        QCOMPARE(extra.customCan()->canInMessages().at(0)->canId(), 0x600u);
        QCOMPARE(block.mid(CanOffset, 4).toHex(), QByteArray("00060000"));
    }

    void raisingASectionFlagRaisesTheBlock_data()
    {
        QTest::addColumn<QByteArray>("property");
        QTest::addColumn<QString>("sectionSignal");
        QTest::newRow("functions") << QByteArray("functionsHasChanges") << "functionsUpdated";
        QTest::newRow("keypads") << QByteArray("keypadsHasChanges") << "keypadsUpdated";
        QTest::newRow("custom CAN") << QByteArray("customCanHasChanges") << "customCanUpdated";
    }
    // The section must signal before the block, and for custom CAN the nested object signals
    // before both. Raising a flag that is already up must stay silent.
    void raisingASectionFlagRaisesTheBlock()
    {
        QFETCH(QByteArray, property);
        QFETCH(QString, sectionSignal);
        OkiroExtraSettings extra;
        QStringList events;
        record(extra, events);

        // setProperty returns true only for a declared property, so a wrong name in a row fails
        // here.
        QVERIFY(extra.setProperty(property.constData(), true));
        QVERIFY(extra.hasChanges());
        QStringList expected;
        if (property == "customCanHasChanges")
            expected << "can:true";
        expected << sectionSignal << "hasChanges:true";
        QCOMPARE(events, expected);

        events.clear();
        QVERIFY(extra.setProperty(property.constData(), true));
        QCOMPARE(events, QStringList());
    }

    // Clearing runs the other way: the block reports first, then the sections, with the nested CAN
    // object just before its own section. The recorder is attached after the flags are raised, so
    // it sees only the clearing.
    void clearingTheBlockClearsEverySectionInOrder()
    {
        OkiroExtraSettings extra;
        extra.setFunctionsHasChanges(true);
        extra.setKeypadsHasChanges(true);
        extra.setCustomCanHasChanges(true);
        QStringList events;
        record(extra, events);

        extra.setHasChanges(false);

        QCOMPARE(events, (QStringList{"hasChanges:false", "functionsUpdated", "keypadsUpdated", "can:false",
                                      "customCanUpdated"}));
        QVERIFY(!extra.functionsHasChanges());
        QVERIFY(!extra.keypadsHasChanges());
        QVERIFY(!extra.customCanHasChanges());
        QVERIFY(!extra.customCan()->hasChanges());
    }

    // The section flag and the nested CAN object's flag follow each other from either side. A
    // change made on the nested object raises the section and the block, and the block still
    // signals only once.
    void customCanFlagFollowsTheBlockBothWays()
    {
        OkiroExtraSettings extra;
        extra.setProperty("customCanHasChanges", true);
        QVERIFY(extra.customCan()->hasChanges());

        OkiroExtraSettings other;
        QSignalSpy raised(&other, &OkiroExtraSettings::hasChangesUpdated);
        other.customCan()->setHasChanges(true); // what a CAN page does
        QVERIFY(other.customCanHasChanges());
        QVERIFY(other.hasChanges());
        QCOMPARE(raised.count(), 1);
    }

    // Flags are not cleared upwards: the block stays marked as changed after its section flag goes
    // down.
    void clearingASectionFlagLeavesTheBlock()
    {
        OkiroExtraSettings extra;
        extra.setKeypadsHasChanges(true);
        QSignalSpy block(&extra, &OkiroExtraSettings::hasChangesUpdated);
        extra.setKeypadsHasChanges(false);
        QVERIFY(extra.hasChanges());
        QCOMPARE(block.count(), 0);
    }

    void correctionsKeepTenEntries_data()
    {
        QTest::addColumn<QList<uint32_t>>("written");
        QTest::addColumn<QList<uint32_t>>("held");
        QTest::newRow("short") << QList<uint32_t>{1001, 999}
                               << QList<uint32_t>{1001, 999, 0, 0, 0, 0, 0, 0, 0, 0};
        QTest::newRow("long") << QList<uint32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}
                              << QList<uint32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    }
    void correctionsKeepTenEntries()
    {
        QFETCH(QList<uint32_t>, written);
        QFETCH(QList<uint32_t>, held);
        OkiroExtraSettings extra;
        extra.setInputCaptureCorrection(written);
        QCOMPARE(extra.inputCaptureCorrection(), held);
        QByteArray block(BlockSize, '\0');
        // An eleventh correction would land at 4 + 4 * 10 = 44, this very byte. The last real one
        // sits at 40 and holds 10 for the long list, 0 for the short one.
        block[44] = char(0x5C); // the first lamp's type must not be overwritten
        extra.saveToStruct(block.data());
        QCOMPARE(bin_u32(block, 4 + 4 * 9), held.at(9));
        QCOMPARE(uchar(block.at(44)), uchar(0)); // written from the (zero) lamp, not from a correction
    }

    // Lists of 63, 0, 61 and 1 entries and a null CAN block are ignored without a signal. Only the
    // length is shown to matter: a reversed lamp list has the right one, so it is accepted and
    // signals once.
    void objectListsRefuseOtherLengths()
    {
        OkiroExtraSettings extra;
        QSignalSpy data(&extra, &OkiroExtraSettings::dataChanged);
        extra.setLamps(extra.lamps().mid(1));
        extra.setActions({});
        extra.setFunctions(extra.functions() + extra.functions().mid(0, 1));
        extra.setKeypads({extra.keypads().at(0)});
        extra.setCustomCan(nullptr);
        QCOMPARE(extra.lamps().size(), 64);
        QCOMPARE(extra.actions().size(), 32);
        QCOMPARE(extra.functions().size(), 60);
        QCOMPARE(extra.keypads().size(), 2);
        QVERIFY(extra.customCan());
        QCOMPARE(data.count(), 0);

        QList<OkiroLamp *> reversed = extra.lamps();
        std::reverse(reversed.begin(), reversed.end());
        extra.setLamps(reversed);
        QCOMPARE(data.count(), 1);
    }

    // Setting the value already held emits nothing, so three calls give one signal. The count is
    // not an edit either, and hasChanges stays down.
    void activeFunctionsCountIsAPlainProperty()
    {
        OkiroExtraSettings extra;
        QSignalSpy spy(&extra, &OkiroExtraSettings::okiroActiveFunctionsCountUpdated);
        extra.setActiveOkiroFunctions(0);
        extra.setActiveOkiroFunctions(4);
        extra.setActiveOkiroFunctions(4);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(extra.activeOkiroFunctions(), 4u);
        QVERIFY(!extra.hasChanges());
    }

private:
    static uint32_t bin_u32(const QByteArray &block, int offset)
    {
        // Shifts bytes in from the highest address down, which reads little-endian on any host: 0a
        // 00 00 00 gives 10. offset + 3 must lie inside the block.
        uint32_t value = 0;
        for (int i = 3; i >= 0; --i)
            value = (value << 8) | uchar(block.at(offset + i));
        return value;
    }

    // Collects signals of the settings and of the nested CAN object in one list, so their order
    // across both can be compared. The list is captured by reference and must be alive whenever a
    // flag changes.
    void record(OkiroExtraSettings &extra, QStringList &events)
    {
        connect(&extra, &OkiroExtraSettings::hasChangesUpdated, this,
                [&events](bool v) { events << QStringLiteral("hasChanges:%1").arg(v ? "true" : "false"); });
        connect(&extra, &OkiroExtraSettings::functionsUpdated, this, [&events] { events << "functionsUpdated"; });
        connect(&extra, &OkiroExtraSettings::keypadsUpdated, this, [&events] { events << "keypadsUpdated"; });
        connect(&extra, &OkiroExtraSettings::customCanUpdated, this, [&events] { events << "customCanUpdated"; });
        connect(extra.customCan(), &CustomCanSettingsBase::hasChangesUpdated, this,
                [&events](bool v) { events << QStringLiteral("can:%1").arg(v ? "true" : "false"); });
    }
};

OKIRO_TEST_MAIN(TestExtraSettings)
#include "tst_model_extrasettings.moc"
