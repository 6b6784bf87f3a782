/*
 * Pins down how PdmFunctionSettings converts to and from its fixed-size binary record, when it
 * signals a change, and how its child list is edited. The record tests go through loadFromStruct
 * and saveToStruct with hand-built bytes. The setter and edit tests put an object in a known
 * state, attach a signal spy, perform one or more operations and compare the stored values with
 * the signal count. Child edits touch three linked fields, namely the order list, the operator
 * bits and the count, so they are checked together. Finally the meta-object is compared with a
 * fixed list of methods and properties.
 */
#include "LogicFunctions.h"
#include "TestEnvironment.h"

#include <QSignalSpy>

using Bytes = QList<uint8_t>;

namespace {

// Builds a full child list: the given ids first, zeros in the slots that stay free. Pass at most
// ChildSlots ids, as the loop does not check the bound.
Bytes childList(std::initializer_list<int> used)
{
    // The parentheses matter: they mean ChildSlots entries of value 0, whereas braces would make a
    // list of just two entries.
    Bytes list(ObjectWithChildFunctions::ChildSlots, 0);
    int i = 0;
    for (int id : used)
        list[i++] = uint8_t(id);
    return list;
}

// A function record with every field set to a distinct value; the name is
// NUL-terminated and followed by zeros, and the two last bytes are 0, as
// the writer leaves them.
QByteArray filledRecord()
{
    QByteArray record(PdmFunctionSettings::RecordSize, '\0');
    const QByteArray name = QStringLiteral("Вентилятор").toUtf8();
    record.replace(0, name.size(), name);
    // Multiplying by 7 gives all 46 bytes different values modulo 256, from 27 at offset 40 to 86
    // at offset 85, so a byte that is lost or lands at another offset shows up in the comparison.
    for (int offset = 40; offset < 86; ++offset)
        record[offset] = char(offset * 7 + 3);
    return record;
}

} // namespace

class TestLogicFunctions : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void recordRoundTripsByteForByte()
    {
        const QByteArray record = filledRecord();
        PdmFunctionSettings function;
        function.loadFromStruct(record.constData());
        // Filling the target with 0xEE first exposes any byte that saveToStruct leaves unwritten,
        // since the expected record holds zeros after the name and at its end.
        QByteArray written(PdmFunctionSettings::RecordSize, char(0xEE));
        function.saveToStruct(written.data());
        QCOMPARE(written.toHex(), record.toHex());
    }

    void loaderReadsEveryField()
    {
        QByteArray record(PdmFunctionSettings::RecordSize, '\0');
        record.replace(0, 3, "Fan");
        // Fields wider than a byte are little-endian: e8 03 is 0x03E8 = 1000 and ff 7f is 0x7FFF =
        // 32767. A round trip cannot notice two fields swapped in both directions, so this test
        // checks each getter against literal bytes.
        const QByteArray fields = QByteArray::fromHex(
            "c0000100"             // 40 configBits 0x000100C0 (global, internal)
            "0c03091f"             // 44 channel bytes
            "e803d007"             // 48 delays 1000, 2000
            "05001f00ff7f0100"     // 52 const 5, counter 31, max 32767, min 1
            "0302"                 // 60 functionsCount 3, conditionOperator 2
            "0200"                 // 62 operator bits 0b10
            "05090c0000000000000000000000000a" // 64 children
            "01020304"             // 80 override types
            "0704");               // 84 listIndex 7, src_dev 4
        // The 46 bytes replace offsets 40 to 85, exactly as many as they cover, so the record
        // keeps its size.
        record.replace(40, fields.size(), fields);

        PdmFunctionSettings function;
        function.loadFromStruct(record.constData());
        QCOMPARE(function.functionName(), QStringLiteral("Fan"));
        QCOMPARE(function.configBits(), 0x000100C0u);
        QCOMPARE(function.inChannelType(), 12u);
        QCOMPARE(function.inChannel(), 3u);
        QCOMPARE(function.additionalInChannelType(), 9u);
        QCOMPARE(function.additionalInChannel(), 31u);
        QCOMPARE(function.trueDelayHystOrFlash(), 1000u);
        QCOMPARE(function.falseDelayHystOrFlash(), 2000u);
        QCOMPARE(function.constValueToCompareWith(), 5u);
        QCOMPARE(function.additionalConstValueToCompareWith(), 31u);
        QCOMPARE(function.constMaxValueToCompareWith(), 32767u);
        QCOMPARE(function.constMinValueToCompareWith(), 1u);
        QCOMPARE(uint(function.functionsCount()), 3u);
        QCOMPARE(function.conditionOperator(), 2u);
        QCOMPARE(uint(function.operatorsBetweenFunctions()), 2u);
        Bytes expectedChildren = childList({5, 9, 12});
        // The nonzero byte in the last slot, record offset 79, proves that all 16 children are
        // read and not just the first functionsCount of them.
        expectedChildren[15] = 10;
        QCOMPARE(function.functionsOrder(), expectedChildren);
        // The extra parentheses keep the preprocessor from splitting the braced list at its commas
        // into several macro arguments.
        QCOMPARE(function.currentStateOveride_InChannelType(), (Bytes{1, 2, 3, 4}));
        QCOMPARE(function.listIndex(), 7u);
        QCOMPARE(function.src_dev(), 4u);
    }

    void writerZeroesTheReservedBytes()
    {
        QByteArray record = filledRecord();
        // The two bytes get nonzero values on input, so the zeros found after saving cannot have
        // been carried over from the loaded record.
        record[86] = char(0x5A);
        record[87] = char(0xA5);
        PdmFunctionSettings function;
        function.loadFromStruct(record.constData());
        QByteArray written(PdmFunctionSettings::RecordSize, char(0xEE));
        function.saveToStruct(written.data());
        QCOMPARE(written.at(86), '\0');
        QCOMPARE(written.at(87), '\0');
        QCOMPARE(written.left(86), record.left(86));
    }

    void nameWithoutNulLoadsWholeAndIsWrittenCut()
    {
        QByteArray record(PdmFunctionSettings::RecordSize, '\0');
        record.replace(0, 40, QByteArray(40, 'n'));
        PdmFunctionSettings function;
        function.loadFromStruct(record.constData());
        // All 40 bytes of the name field count as text when no NUL ends them.
        QCOMPARE(function.functionName(), QString(40, QLatin1Char('n')));

        QByteArray written(PdmFunctionSettings::RecordSize, char(0xEE));
        function.saveToStruct(written.data());
        // The writer reserves the last byte of the field for the NUL, so a full 40-byte name loses
        // its final character on one load and save.
        QCOMPARE(written.left(40), QByteArray(39, 'n') + QByteArray(1, '\0'));
    }

    void listsOfOtherLengthsAreWrittenCutOrPadded_data()
    {
        QTest::addColumn<Bytes>("order");
        QTest::addColumn<Bytes>("overrides");
        QTest::addColumn<QByteArray>("expected"); // bytes 64..83

        QTest::newRow("short lists padded")
            << Bytes{1, 2} << Bytes{9}
            << QByteArray::fromHex("0102000000000000000000000000000009000000");
        // Twenty children exceed the 16 slots and six overrides exceed the 4 slots, so the
        // expected bytes stop at 0x10 and at 8.
        Bytes longOrder;
        for (int i = 1; i <= 20; ++i)
            longOrder.append(uint8_t(i));
        QTest::newRow("long lists cut")
            << longOrder << Bytes{5, 6, 7, 8, 9, 10}
            << QByteArray::fromHex("0102030405060708090a0b0c0d0e0f1005060708");
    }
    void listsOfOtherLengthsAreWrittenCutOrPadded()
    {
        QFETCH(Bytes, order);
        QFETCH(Bytes, overrides);
        QFETCH(QByteArray, expected);
        PdmFunctionSettings function;
        // The setters accept a list of any length; fitting it to the record happens only when it
        // is saved.
        function.setFunctionsOrder(order);
        function.setCurrentStateOveride_InChannelType(overrides);
        QByteArray written(PdmFunctionSettings::RecordSize, char(0xEE));
        function.saveToStruct(written.data());
        QCOMPARE(written.mid(64, 20).toHex(), expected.toHex());
        QCOMPARE(written.at(84), '\0'); // the neighbour field is untouched by the long list

        // The next load gives both lists their fixed lengths again.
        function.loadFromStruct(written.constData());
        QCOMPARE(function.functionsOrder().size(), 16);
        QCOMPARE(function.currentStateOveride_InChannelType().size(), 4);
    }

    void loadAndResetEmitOnceEvenWhenNothingChanges()
    {
        PdmFunctionSettings function;
        QSignalSpy spy(&function, &PdmFunctionSettings::settingsChanged);
        const QByteArray empty(PdmFunctionSettings::RecordSize, '\0');
        function.loadFromStruct(empty.constData());
        // A bulk load signals once without comparing, even here where zeros are loaded over the
        // zero defaults. The single setters differ: they stay silent when the value is unchanged.
        QCOMPARE(spy.count(), 1);
        function.reset();
        QCOMPARE(spy.count(), 2);
    }

    void resetRestoresTheFreeSlot()
    {
        PdmFunctionSettings function;
        const QByteArray record = filledRecord();
        function.loadFromStruct(record.constData());
        // This has to follow the load, which would bring the list back to 16 entries and hide that
        // reset keeps a length of 3.
        function.setFunctionsOrder(Bytes{1, 2, 3});
        function.reset();
        QByteArray written(PdmFunctionSettings::RecordSize, char(0xEE));
        function.saveToStruct(written.data());
        QCOMPARE(written, QByteArray(PdmFunctionSettings::RecordSize, '\0'));
        QCOMPARE(function.functionsOrder(), Bytes(3, 0)); // the length is kept, the entries zeroed
        QCOMPARE(function.currentStateOveride_InChannelType(), Bytes(4, 0));
    }

    void numericSettersCompareTheWholeValue_data()
    {
        QTest::addColumn<QByteArray>("property");
        QTest::addColumn<uint>("start");
        QTest::addColumn<uint>("written");
        QTest::addColumn<uint>("stored");
        QTest::addColumn<bool>("emits");

        // The setters compare the uint argument with the stored value before narrowing it. 256
        // differs from 0, so the signal is sent, although the byte then stored is 0 again.
        QTest::newRow("byte field 256 over 0") << QByteArray("inChannelType") << 0u << 256u << 0u << true;
        QTest::newRow("byte field same value") << QByteArray("inChannel") << 7u << 7u << 7u << false;
        // A 16-bit field keeps the low word, so 0x10005 becomes 5. The stored value stays the same
        // but the signal still fires.
        QTest::newRow("word field 0x10005") << QByteArray("constValueToCompareWith") << 5u << 0x10005u << 5u << true;
        QTest::newRow("word field new value") << QByteArray("falseDelayHystOrFlash") << 0u << 1500u << 1500u << true;
        // 258 - 256 = 2, so the count ends where it began, with one signal.
        QTest::newRow("count byte") << QByteArray("functionsCount") << 2u << 258u << 2u << true;
        QTest::newRow("config word") << QByteArray("configBits") << 0u << 0x80000000u << 0x80000000u << true;
    }
    void numericSettersCompareTheWholeValue()
    {
        QFETCH(QByteArray, property);
        QFETCH(uint, start);
        QFETCH(uint, written);
        QFETCH(uint, stored);
        QFETCH(bool, emits);
        PdmFunctionSettings function;
        // The start value is written before the spy exists, so its signal is not counted.
        // setProperty returns false for a name the class does not declare, which catches a
        // misspelled property in a row.
        QVERIFY(function.setProperty(property.constData(), start));
        QSignalSpy spy(&function, &PdmFunctionSettings::settingsChanged);
        QVERIFY(function.setProperty(property.constData(), written));
        QCOMPARE(function.property(property.constData()).toUInt(), stored);
        QCOMPARE(spy.count(), emits ? 1 : 0);
    }

    void listAndNameSettersCompareFirst()
    {
        PdmFunctionSettings function;
        QSignalSpy spy(&function, &PdmFunctionSettings::settingsChanged);
        // A new object already holds 16 zero children and an empty name, so neither call changes
        // anything.
        function.setFunctionsOrder(Bytes(16, 0));
        function.setFunctionName(QString());
        QCOMPARE(spy.count(), 0);
        function.setFunctionsOrder(Bytes(15, 0)); // another length is a change
        function.setFunctionName(QStringLiteral("x"));
        QCOMPARE(spy.count(), 2);
    }

    // Child-list edits. Columns: the list and bits before, the operation,
    // its index, and the result, list, bits and count after. Every list
    // starts as children [5, 9, 12] with functionsCount 3.
    void childListOperations_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<int>("index");
        QTest::addColumn<uint>("bitsBefore");
        QTest::addColumn<bool>("result");
        QTest::addColumn<Bytes>("orderAfter");
        QTest::addColumn<uint>("bitsAfter");
        QTest::addColumn<uint>("countAfter");

        // Removal closes the gap in the list, fills the end with 0 and lowers the count. It also
        // takes out one operator bit and moves the higher ones down: bit index - 1, or bit 0 when
        // the first child goes. Here 0b10 loses bit 0 and becomes 0b1.
        QTest::newRow("remove first") << "remove" << 0 << 0b10u << true << childList({9, 12}) << 0b1u << 2u;
        QTest::newRow("remove last") << "remove" << 2 << 0b10u << true << childList({5, 9}) << 0b0u << 2u;
        // Index 1 drops bit 0, so 0b1101 becomes 0b110.
        QTest::newRow("remove middle keeps outer bits")
            << "remove" << 1 << 0b1101u << true << childList({5, 12}) << 0b110u << 2u;
        // The index is checked against the 16 slots, not against the count. Slot 10 is empty, so
        // the list stays as it is while the count still falls from 3 to 2.
        QTest::newRow("remove beyond count still lowers it")
            << "remove" << 10 << 0b10u << true << childList({5, 9, 12}) << 0b10u << 2u;
        QTest::newRow("remove at 15 drops bit 14, bit 15 moves down")
            << "remove" << 15 << 0x8000u << true << childList({5, 9, 12}) << 0x4000u << 2u;
        QTest::newRow("remove at 16 refused") << "remove" << 16 << 0b10u << false << childList({5, 9, 12}) << 0b10u << 3u;
        QTest::newRow("remove at -1 refused") << "remove" << -1 << 0b10u << false << childList({5, 9, 12}) << 0b10u << 3u;

        // Moving up swaps a child with the one before it and also swaps operator bits index - 2
        // and index - 1. At index 1 there is no bit -1, so the bits stay as they are.
        QTest::newRow("up at 1 keeps bits") << "up" << 1 << 0b10u << true << childList({9, 5, 12}) << 0b10u << 3u;
        QTest::newRow("up at 2 swaps bits 0 and 1") << "up" << 2 << 0b10u << true << childList({5, 12, 9}) << 0b01u << 3u;
        // Index 16 is accepted although no such slot exists: the list is left alone and bits 14
        // and 15 change places, turning 0x4000 into 0x8000.
        QTest::newRow("up at 16 swaps bits 14 and 15 only")
            << "up" << 16 << 0x4000u << true << childList({5, 9, 12}) << 0x8000u << 3u;
        QTest::newRow("up at 0 refused") << "up" << 0 << 0b10u << false << childList({5, 9, 12}) << 0b10u << 3u;
        QTest::newRow("up at -1 refused") << "up" << -1 << 0b10u << false << childList({5, 9, 12}) << 0b10u << 3u;
        QTest::newRow("up at 17 refused") << "up" << 17 << 0x4000u << false << childList({5, 9, 12}) << 0x4000u << 3u;

        // Moving down swaps a child with the next one and operator bits index - 1 and index. Index
        // 0 has no lower bit, so only the children move.
        QTest::newRow("down at 0 keeps bits") << "down" << 0 << 0b10u << true << childList({9, 5, 12}) << 0b10u << 3u;
        QTest::newRow("down at 1 swaps bits 0 and 1") << "down" << 1 << 0b10u << true << childList({5, 12, 9}) << 0b01u << 3u;
        // Slot 15 has no successor, so just the bits are swapped, the same result as moving up at
        // 16.
        QTest::newRow("down at 15 swaps bits 14 and 15 only")
            << "down" << 15 << 0x4000u << true << childList({5, 9, 12}) << 0x8000u << 3u;
        QTest::newRow("down at -1 refused") << "down" << -1 << 0b10u << false << childList({5, 9, 12}) << 0b10u << 3u;
        QTest::newRow("down at 16 refused") << "down" << 16 << 0x4000u << false << childList({5, 9, 12}) << 0x4000u << 3u;
        QTest::newRow("down at huge index refused")
            << "down" << 1000000 << 0b10u << false << childList({5, 9, 12}) << 0b10u << 3u;
    }
    void childListOperations()
    {
        QFETCH(QString, operation);
        QFETCH(int, index);
        QFETCH(uint, bitsBefore);
        QFETCH(bool, result);
        QFETCH(Bytes, orderAfter);
        QFETCH(uint, bitsAfter);
        QFETCH(uint, countAfter);

        PdmFunctionSettings function;
        function.setFunctionsOrder(childList({5, 9, 12}));
        function.setFunctionsCount(3);
        function.setOperatorsBetweenFunctions(bitsBefore);
        // Created after the three setters so that their signals do not count.
        QSignalSpy spy(&function, &PdmFunctionSettings::settingsChanged);

        bool returned = false;
        if (operation == QLatin1String("remove"))
            returned = function.removeChildFunc(index);
        else if (operation == QLatin1String("up"))
            returned = function.moveUpChildFunc(index);
        else
            returned = function.moveDownChildFunc(index);

        QCOMPARE(returned, result);
        QCOMPARE(function.functionsOrder(), orderAfter);
        QCOMPARE(function.operatorsBetweenFunctions(), bitsAfter);
        QCOMPARE(function.functionsCount(), countAfter);
        // One edit changes up to three fields but must signal once, after which listeners can read
        // them all; a refused edit must stay silent.
        QCOMPARE(spy.count(), result ? 1 : 0);
    }

    void moveUpEqualsMoveDownOneEarlier()
    {
        // Index 16 is included on purpose, to cover the pair of up at 16 and down at 15 where only
        // bits move.
        for (int index = 1; index <= 16; ++index) {
            PdmFunctionSettings up;
            PdmFunctionSettings down;
            Bytes order;
            // Children 1 to 16 are all different, so any misplaced entry is visible.
            for (int i = 0; i < 16; ++i)
                order.append(uint8_t(i + 1));
            for (PdmFunctionSettings *f : {&up, &down}) {
                f->setFunctionsOrder(order);
                // The pattern mixes equal and unequal neighbouring bits. At index 3, bits 1 and 2
                // differ, and both calls must give 0x5A3A.
                f->setOperatorsBetweenFunctions(0x5A3C);
            }
            QVERIFY(up.moveUpChildFunc(index));
            QVERIFY(down.moveDownChildFunc(index - 1));
            QCOMPARE(up.functionsOrder(), down.functionsOrder());
            QCOMPARE(up.operatorsBetweenFunctions(), down.operatorsBetweenFunctions());
        }
    }

    void childOperationsOnAShortListStayInside()
    {
        // A caller may have written a shorter list; the edits work on the
        // 16 slots and never read or write past them.
        PdmFunctionSettings function;
        function.setFunctionsOrder(Bytes{4, 7});
        // Slots 14 and 15 do not exist in the two-entry list; the edit must succeed by treating
        // them as zeros.
        QVERIFY(function.moveDownChildFunc(14));
        QVERIFY(function.removeChildFunc(15));
        QVERIFY(function.moveUpChildFunc(1));
        // The expected list has all 16 entries, so the edits also have to leave the short list
        // padded to full length.
        QCOMPARE(function.functionsOrder(), childList({7, 4}));
    }

    void changeConfigBit_data()
    {
        QTest::addColumn<uint>("before");
        QTest::addColumn<int>("bit");
        QTest::addColumn<bool>("state");
        QTest::addColumn<uint>("after");
        QTest::addColumn<bool>("emits");
        QTest::newRow("set bit 6") << 0u << 6 << true << 0x40u << true;
        QTest::newRow("bit 6 already set") << 0x40u << 6 << true << 0x40u << false;
        // 0xC0 has bits 6 and 7 set; clearing bit 7 leaves 0x40, so the neighbouring bit must
        // survive.
        QTest::newRow("clear bit 7") << 0xC0u << 7 << false << 0x40u << true;
        QTest::newRow("clear a clear bit") << 0x40u << 3 << false << 0x40u << false;
        QTest::newRow("bit 31") << 0u << 31 << true << 0x80000000u << true;
        // Valid bits are 0 to 31. Shifting a 32-bit value by 32 or more is undefined in C++, so
        // larger numbers must be turned away before the shift.
        QTest::newRow("bit 32 ignored") << 0u << 32 << true << 0u << false;
        QTest::newRow("bit 255 ignored") << 1u << 255 << false << 1u << false;
    }
    void changeConfigBit()
    {
        QFETCH(uint, before);
        QFETCH(int, bit);
        QFETCH(bool, state);
        QFETCH(uint, after);
        QFETCH(bool, emits);
        PdmFunctionSettings function;
        function.setConfigBits(before);
        QSignalSpy spy(&function, &PdmFunctionSettings::settingsChanged);
        function.changeConfigBit(uint8_t(bit), state);
        QCOMPARE(function.configBits(), after);
        // The signal depends on whether the word really changed, not on the call having been made.
        QCOMPARE(spy.count(), emits ? 1 : 0);
    }

    void metaMethodsAndPropertiesInTheirOrder()
    {
        const QMetaObject &base = ObjectWithChildFunctions::staticMetaObject;
        QStringList methods;
        // Starting at methodOffset skips what QObject contributes, so the list holds only what the
        // base class declares itself. The signal comes first because moc lists signals before
        // other methods.
        for (int i = base.methodOffset(); i < base.methodCount(); ++i)
            methods << QString::fromLatin1(base.method(i).methodSignature());
        // Signatures are normalized text, so changing a parameter type in the header, even to an
        // alias of the same type, breaks this comparison.
        QCOMPARE(methods, (QStringList{"settingsChanged()", "removeChildFunc(int)", "moveUpChildFunc(int)",
                                       "moveDownChildFunc(int)", "changeConfigBit(uint8_t,bool)"}));

        const QMetaObject &meta = PdmFunctionSettings::staticMetaObject;
        QStringList properties;
        // The offset leaves out inherited properties such as objectName.
        for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i)
            properties << QString::fromLatin1(meta.property(i).name());
        // The names must come in declaration order, which here is also the order of the fields in
        // the record, from the name at byte 0 to src_dev at byte 85.
        QCOMPARE(properties,
                 (QStringList{"functionName", "configBits", "inChannelType", "inChannel",
                              "additionalInChannelType", "additionalInChannel", "trueDelayHystOrFlash",
                              "falseDelayHystOrFlash", "constValueToCompareWith",
                              "additionalConstValueToCompareWith", "constMaxValueToCompareWith",
                              "constMinValueToCompareWith", "functionsCount", "conditionOperator",
                              "operatorsBetweenFunctions", "functionsOrder",
                              "currentStateOveride_InChannelType", "listIndex", "src_dev"}));
    }
};

// The .moc include after this is needed because a class with Q_OBJECT is defined in a .cpp file,
// and it has to come after that class.
OKIRO_TEST_MAIN(TestLogicFunctions)
#include "tst_model_logicfunctions.moc"
