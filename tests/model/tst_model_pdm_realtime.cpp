/*
 * Checks how a 400-byte block of live values becomes the properties of PdmRealtimeData. The blocks
 * are built by hand with put16, put32 and sampleBlock, handed to loadFromStruct, and read back
 * through getters or by property name. Signal spies count dataChanged, which comes once per load
 * or reset but only on a real change from the setters tested here. Each test makes its own object,
 * so the tests share no state and can run in any order.
 */
#include "PdmRealtimeData.h"
#include "TestEnvironment.h"

#include <QSignalSpy>

namespace {

// Written byte by byte here, not with the model's field helpers, so that an
// offset or byte-order mistake cannot hide by being made on both sides.
void put16(QByteArray &b, int offset, uint16_t v)
{
    // Low byte first: 0xFFF6 at offset 4 puts 0xF6 in byte 4 and 0xFF in byte 5.
    b[offset] = char(v & 0xFF);
    b[offset + 1] = char(v >> 8);
}

void put32(QByteArray &b, int offset, uint32_t v)
{
    // Low byte first again, so 0x01020304 is laid down as 04 03 02 01; a loader that swapped the
    // order would return 0x04030201.
    for (int i = 0; i < 4; ++i)
        b[offset + i] = char((v >> (8 * i)) & 0xFF);
}

// A block whose every field holds a value that tells it apart from its
// neighbours; reserved areas hold 0xEE.
QByteArray sampleBlock()
{
    // The fields written below cover the block without gaps, from byte 0 to the last sensor word
    // at 398.
    QByteArray b(400, '\0');
    put32(b, 0, 0x01020304);
    put16(b, 4, 0xFFF6); // -10 degrees
    put16(b, 6, 45);
    put16(b, 8, 1234);
    put16(b, 10, 13800);
    put32(b, 12, 0x00800001);
    for (int i = 0; i < 24; ++i)
        put16(b, 16 + 2 * i, uint16_t(1000 + i));
    put32(b, 64, 0x80000001);
    put32(b, 68, 0x00000002);
    put32(b, 72, 0x40000000);
    // Three arrays with one entry per output sit one behind the other: bytes at 76 to 107, words
    // at 108 to 171, bytes at 172 to 203. Different starting values (0, 500, 50) show which array
    // a wrong offset landed in.
    for (int o = 0; o < 32; ++o) {
        b[76 + o] = char(o);
        put16(b, 108 + 2 * o, uint16_t(500 + o));
        b[172 + o] = char(50 + o);
    }
    for (int i = 204; i < 208; ++i)
        b[i] = char(0xEE);
    // Word 7 becomes 0x88888888, the largest of the eight, so the product never overflows 32 bits.
    for (int w = 0; w < 8; ++w)
        put32(b, 208 + 4 * w, 0x11111111u * uint32_t(w + 1));
    // Values 200 to 231 lie above 127, so reading them through a signed char would give negative
    // numbers.
    for (int c = 0; c < 32; ++c)
        b[240 + c] = char(200 + c);
    put32(b, 272, 0x3);
    put32(b, 276, 0xA5A5A5A5);
    // The last word, for k = 15, is 0xFFF0. The getter returns a list of int, so the loader has to
    // extend the sign to give -1 to -16 and not 65535 to 65520.
    for (int k = 0; k < 16; ++k)
        put16(b, 280 + 2 * k, uint16_t(-k - 1)); // 0xFFFF, 0xFFFE, ...
    for (int i = 312; i < 336; ++i)
        b[i] = char(0xEE);
    // Runs from -1600 to 1500 in steps of 100, which exercises both signs.
    for (int s = 0; s < 32; ++s)
        put16(b, 336 + 2 * s, uint16_t(int16_t(s * 100 - 1600)));
    return b;
}

} // namespace

// Qt Test runs each private slot as a test. A slot whose name ends in _data is not a test itself:
// it fills the table of rows for the slot named without that ending.
class TestPdmRealtime : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The lists have their full length before any load, so a reader may index them at once.
    void startsAtZero()
    {
        PdmRealtimeData d;
        QCOMPARE(d.tic124AdcValues(), QList<uint16_t>(24, 0));
        QCOMPARE(d.outputsCurrent(), QList<uint16_t>(32, 0));
        QCOMPARE(d.functionsState(), QList<uint32_t>(8, 0));
        QCOMPARE(d.pdmCAN_AI(), QList<int>(16, 0));
        QCOMPARE(d.ecuSensors(), QList<int16_t>(32, 0));
        QCOMPARE(d.pdmSerialNumber(), 0u);
    }

    void loadsEveryFieldFromItsOffset()
    {
        PdmRealtimeData d;
        // The spy is attached before the load, and the whole block, with all its changed fields,
        // must come out as a single signal.
        QSignalSpy spy(&d, &PdmRealtimeData::dataChanged);
        const QByteArray block = sampleBlock();
        d.loadFromStruct(block.constData());
        QCOMPARE(spy.count(), 1);

        QCOMPARE(d.pdmSerialNumber(), 0x01020304u);
        QCOMPARE(d.boardTemperature(), -10);
        QCOMPARE(d.stmTemperature(), 45);
        QCOMPARE(d.totalCurrent(), 1234u);
        QCOMPARE(d.battVoltage(), 13800u);
        QCOMPARE(d.inputsState(), 0x00800001u);
        QCOMPARE(d.tic124AdcValues().first(), uint16_t(1000));
        QCOMPARE(d.tic124AdcValues().last(), uint16_t(1023));
        QCOMPARE(d.outputsState(), 0x80000001u);
        QCOMPARE(d.outputsOvercurrentFlags(), 2u);
        QCOMPARE(d.outputsFaultFlags(), 0x40000000u);
        QCOMPARE(d.outputsRetriesDone().at(31), uint8_t(31));
        QCOMPARE(d.outputsCurrent().at(0), uint16_t(500));
        QCOMPARE(d.outputsCurrent().at(31), uint16_t(531));
        QCOMPARE(d.pwmDuties().at(31), uint8_t(81));
        QCOMPARE(d.functionsState().at(0), 0x11111111u);
        QCOMPARE(d.functionsState().at(7), 0x88888888u);
        QCOMPARE(d.countersValue().at(0), uint8_t(200));
        QCOMPARE(d.countersValue().at(31), uint8_t(231));
        QCOMPARE(d.pdmFlags(), 3u);
        QCOMPARE(d.pdmCAN_DI(), 0xA5A5A5A5u);
        QCOMPARE(d.pdmCAN_AI().at(0), -1);
        QCOMPARE(d.pdmCAN_AI().at(15), -16);
        QCOMPARE(d.ecuSensors().at(0), int16_t(-1600));
        QCOMPARE(d.ecuSensors().at(31), int16_t(1500));
    }

    // Each raw value has its top bit set, so the row shows whether the field is signed: 0x8000 as
    // a temperature is -32768, while 0x8001 as a voltage is 32769.
    void sixteenBitFieldsExtend_data()
    {
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("raw");
        QTest::addColumn<QString>("property");
        QTest::addColumn<qlonglong>("expected");
        QTest::newRow("board temperature signed") << 4 << 0xFFF6 << "boardTemperature" << -10LL;
        QTest::newRow("controller temperature signed") << 6 << 0x8000 << "stmTemperature" << -32768LL;
        QTest::newRow("current unsigned") << 8 << 0xFFFF << "totalCurrent" << 65535LL;
        QTest::newRow("voltage unsigned") << 10 << 0x8001 << "battVoltage" << 32769LL;
    }
    void sixteenBitFieldsExtend()
    {
        QFETCH(int, offset);
        QFETCH(int, raw);
        QFETCH(QString, property);
        QFETCH(qlonglong, expected);
        QByteArray block(400, '\0');
        put16(block, offset, uint16_t(raw));
        PdmRealtimeData d;
        d.loadFromStruct(block.constData());
        // Reading by name as a 64-bit number lets one comparison serve both the signed and the
        // unsigned properties.
        QCOMPARE(d.property(property.toLatin1()).toLongLong(), expected);
    }

    // A zero block on a new object changes no value, yet each load signals. Unlike the setters,
    // the loader does not compare first.
    void loadingSameBlockStillSignalsOnce()
    {
        PdmRealtimeData d;
        const QByteArray block(400, '\0');
        QSignalSpy spy(&d, &PdmRealtimeData::dataChanged);
        d.loadFromStruct(block.constData());
        d.loadFromStruct(block.constData());
        QCOMPARE(spy.count(), 2);
    }

    // Function n is bit n % 32 of word n / 32, so 255 is bit 31 of word 7. The rows test both
    // sides of the border between words 0 and 1, and the highest number a uint8_t can hold.
    void getFuncState_data()
    {
        QTest::addColumn<int>("word");
        QTest::addColumn<uint>("bits");
        QTest::addColumn<int>("function");
        QTest::addColumn<bool>("expected");
        QTest::newRow("0 is bit 0 of word 0") << 0 << 0x1u << 0 << true;
        QTest::newRow("bit 0 clear") << 0 << 0x2u << 0 << false;
        QTest::newRow("1 is bit 1 of word 0") << 0 << 0x2u << 1 << true;
        QTest::newRow("31 is bit 31 of word 0") << 0 << 0x80000000u << 31 << true;
        QTest::newRow("32 is bit 0 of word 1") << 1 << 0x1u << 32 << true;
        // Guards against a lookup that wraps the bit number to 0 but forgets to move on to the
        // next word.
        QTest::newRow("32 not from word 0") << 0 << 0xFFFFFFFFu << 32 << false;
        QTest::newRow("255 is bit 31 of word 7") << 7 << 0x80000000u << 255 << true;
        QTest::newRow("255 not bit 30") << 7 << 0x40000000u << 255 << false;
    }
    void getFuncState()
    {
        QFETCH(int, word);
        QFETCH(uint, bits);
        QFETCH(int, function);
        QFETCH(bool, expected);
        QByteArray block(400, '\0');
        put32(block, 208 + 4 * word, bits);
        PdmRealtimeData d;
        d.loadFromStruct(block.constData());
        QCOMPARE(d.getFuncState(uint8_t(function)), expected);
    }

    void getFuncStateOnShortenedListIsFalse()
    {
        PdmRealtimeData d;
        // With one word left, 31 is the last function that has a bit. Numbers 32 and 255 would
        // need entries 1 and 7, and must give false instead of indexing past the list.
        d.setFunctionsState({0xFFFFFFFFu});
        QVERIFY(d.getFuncState(31));
        QVERIFY(!d.getFuncState(32));
        QVERIFY(!d.getFuncState(255));
    }

    void resetKeepsEcuValues()
    {
        PdmRealtimeData d;
        const QByteArray block = sampleBlock();
        d.loadFromStruct(block.constData());
        const QList<int16_t> ecu = d.ecuSensors();
        // Created after the load, so the one signal counted belongs to reset().
        QSignalSpy spy(&d, &PdmRealtimeData::dataChanged);
        d.reset();
        QCOMPARE(spy.count(), 1);
        QCOMPARE(d.ecuSensors(), ecu);
        QCOMPARE(d.pdmSerialNumber(), 0u);
        QCOMPARE(d.boardTemperature(), 0);
        QCOMPARE(d.stmTemperature(), 0);
        QCOMPARE(d.totalCurrent(), 0u);
        QCOMPARE(d.battVoltage(), 0u);
        QCOMPARE(d.inputsState(), 0u);
        QCOMPARE(d.outputsState(), 0u);
        QCOMPARE(d.outputsOvercurrentFlags(), 0u);
        QCOMPARE(d.outputsFaultFlags(), 0u);
        QCOMPARE(d.pdmFlags(), 0u);
        QCOMPARE(d.pdmCAN_DI(), 0u);
        // Reset must leave lists of zeros at full length, not empty ones.
        QCOMPARE(d.tic124AdcValues(), QList<uint16_t>(24, 0));
        QCOMPARE(d.outputsRetriesDone(), QList<uint8_t>(32, 0));
        QCOMPARE(d.outputsCurrent(), QList<uint16_t>(32, 0));
        QCOMPARE(d.pwmDuties(), QList<uint8_t>(32, 0));
        QCOMPARE(d.functionsState(), QList<uint32_t>(8, 0));
        QCOMPARE(d.countersValue(), QList<uint8_t>(32, 0));
        QCOMPARE(d.pdmCAN_AI(), QList<int>(16, 0));
    }

    // The expected values are the written ones modulo 65536: 70000 - 65536 = 4464, 65536 becomes
    // 0, and 40000 read as signed is 40000 - 65536 = -25536.
    void settersCutToSixteenBits_data()
    {
        QTest::addColumn<QString>("property");
        QTest::addColumn<qlonglong>("written");
        QTest::addColumn<qlonglong>("stored");
        QTest::newRow("current 70000") << "totalCurrent" << 70000LL << 4464LL;
        QTest::newRow("voltage 65536") << "battVoltage" << 65536LL << 0LL;
        QTest::newRow("temperature 40000") << "boardTemperature" << 40000LL << -25536LL;
    }
    void settersCutToSixteenBits()
    {
        QFETCH(QString, property);
        QFETCH(qlonglong, written);
        QFETCH(qlonglong, stored);
        PdmRealtimeData d;
        // setProperty returns true only for a declared property, so a misspelt name in the table
        // fails here instead of creating a dynamic property.
        QVERIFY(d.setProperty(property.toLatin1(), written));
        QCOMPARE(d.property(property.toLatin1()).toLongLong(), stored);
    }

    void setterComparesFirst()
    {
        PdmRealtimeData d;
        QSignalSpy spy(&d, &PdmRealtimeData::dataChanged);
        // The comparison works on the value after the cut: 70000 is stored as 4464 and signals,
        // the second call finds 4464 already there, and the zero list equals the starting one.
        d.setTotalCurrent(70000);
        d.setTotalCurrent(4464); // same 16-bit value
        d.setPdmCAN_AI(QList<int>(16, 0));
        QCOMPARE(spy.count(), 1);
    }

    // A list given another length through its property must not make the
    // loader read outside the block or write past the list.
    void loaderStaysInsideBlockWhateverTheListLengths()
    {
        PdmRealtimeData d;
        // Two lists are longer than the block's arrays (100 against 32, 20 against 8) and one is
        // shorter (3 against 24), so both the block's end and the list's end get tested as the
        // limit.
        d.setEcuSensors(QList<int16_t>(100, 7));
        d.setTic124AdcValues(QList<uint16_t>(3, 9));
        d.setFunctionsState(QList<uint32_t>(20, 5));
        const QByteArray block = sampleBlock();
        // A heap copy of exactly 400 bytes: the sanitizer build catches any
        // read past its end.
        QScopedArrayPointer<char> exact(new char[400]);
        // A QByteArray keeps a NUL behind its data, so reading one byte too far in the block
        // itself could go unnoticed.
        std::memcpy(exact.data(), block.constData(), 400);
        d.loadFromStruct(exact.data());
        QCOMPARE(d.ecuSensors().size(), 100);
        QCOMPARE(d.ecuSensors().at(31), int16_t(1500));
        // Entries beyond what the block supplies keep their old value, and the loader does not
        // resize the list.
        QCOMPARE(d.ecuSensors().at(32), int16_t(7));
        QCOMPARE(d.ecuSensors().at(99), int16_t(7));
        QCOMPARE(d.tic124AdcValues(), (QList<uint16_t>{1000, 1001, 1002}));
        QCOMPARE(d.functionsState().size(), 20);
        QCOMPARE(d.functionsState().at(7), 0x88888888u);
        QCOMPARE(d.functionsState().at(8), 5u);
    }
};

OKIRO_TEST_MAIN(TestPdmRealtime)
#include "tst_model_pdm_realtime.moc"
