/*
 * Checks how a 576-byte keypad record is loaded into the model, edited and written back. The
 * record holds an 8-byte header, sixteen 32-byte names, a CAN id, three 16-bit masks and three
 * tables of sixteen function numbers. Loading replaces the identity of a record whose type or CAN
 * id is zero, so a load followed by a save need not return the same bytes. Saving leaves the bytes
 * after a name's NUL alone, so what the target buffer held before matters to the comparisons.
 */
#include "DashKeypads.h"
#include "TestEnvironment.h"

#include <QSignalSpy>

using Bytes = QList<uint8_t>;

namespace {

// A configured keypad: every byte set, names with text after their NUL.
QByteArray configuredRecord()
{
    QByteArray record(OkiroKeypad::RecordSize, '\0');
    // 3c is the brightness, 10 20 30 the colours with blue last, then come config bits, type and
    // the little-endian serial 0x1234.
    record.replace(0, 8, QByteArray::fromHex("3c102030" "05" "09" "3412"));
    for (int k = 0; k < 16; ++k) {
        QByteArray field = QStringLiteral("Кнопка %1").arg(k + 1).toUtf8();
        field.append('\0');
        // The longest name takes 6 * 2 + 3 = 15 UTF-8 bytes, so with its NUL at least 16 filler
        // bytes remain. The loader must stop at the NUL, or these letters would end up in the
        // name.
        field.append(QByteArray(32 - field.size(), char('a' + k)));
        record.replace(8 + 32 * k, 32, field);
    }
    record.replace(520, 8, QByteArray::fromHex("2301" "0180" "ff00" "5555"));
    // Values 1 to 48 run through the red, green and blue tables in turn, so green starts at 17 and
    // blue ends at 48.
    for (int i = 0; i < 48; ++i)
        record[528 + i] = char(i + 1);
    return record;
}

} // namespace

class TestDashKeypads : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void configuredRecordRoundTripsByteForByte()
    {
        const QByteArray record = configuredRecord();
        OkiroKeypad keypad;
        keypad.loadFromStruct(record.constData());
        QCOMPARE(keypad.ledsAndWs2812bBrightness(), uint8_t(0x3C));
        QCOMPARE(keypad.blueColor(), uint8_t(0x30));
        QCOMPARE(keypad.keypadConfigBits(), uint8_t(5));
        QCOMPARE(keypad.keypadType(), uint8_t(9));
        QCOMPARE(keypad.keypadSerial(), uint16_t(0x1234));
        QCOMPARE(keypad.buttonsNames().at(15), QStringLiteral("Кнопка 16"));
        QCOMPARE(keypad.canId(), uint16_t(0x123));
        QCOMPARE(keypad.redFunctionsActiveBits(), uint16_t(0x8001));
        QCOMPARE(keypad.blueFunctionsActiveBits(), uint16_t(0x5555));
        QCOMPARE(keypad.ledGreenFunction().at(0), uint8_t(17));
        QCOMPARE(keypad.ledBlueFunction().at(15), uint8_t(48));

        // Written over a record whose fields differ; the bytes after each
        // name's NUL are the only ones the writer leaves.
        QByteArray written(OkiroKeypad::RecordSize, char(0xEE));
        for (int k = 0; k < 16; ++k)
            written.replace(8 + 32 * k, 32, record.mid(8 + 32 * k, 32));
        // Spoils the start of the first name, so the comparison also shows that names are
        // rewritten.
        written.replace(8, 4, "XXXX");
        keypad.saveToStruct(written.data());
        QCOMPARE(written.toHex(), record.toHex());
    }

    // A zero type or a zero CAN id is enough to trigger the repair; only the last row has neither.
    void recordsWithoutIdentityAreRepaired_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("canId");
        QTest::addColumn<bool>("repaired");
        QTest::newRow("all zero") << 0 << 0 << true;
        QTest::newRow("type 10, canId 0") << 10 << 0 << true;
        QTest::newRow("type 0, canId 0x123") << 0 << 0x123 << true;
        QTest::newRow("type 9, canId 0x123") << 9 << 0x123 << false;
    }
    void recordsWithoutIdentityAreRepaired()
    {
        QFETCH(int, type);
        QFETCH(int, canId);
        QFETCH(bool, repaired);
        QByteArray record(OkiroKeypad::RecordSize, '\0');
        record.replace(0, 8, QByteArray::fromHex("11223344" "05") + char(type) + QByteArray::fromHex("3412"));
        record[520] = char(canId & 0xFF);
        record[521] = char(canId >> 8);
        record.replace(8, 5, QByteArray("Horn\0", 5));
        record[522] = char(0x0F);
        record[530] = char(42);

        OkiroKeypad keypad;
        QSignalSpy spy(&keypad, &OkiroKeypad::settingsChanged);
        keypad.loadFromStruct(record.constData());
        QCOMPARE(spy.count(), 1);

        // Names, active bits and functions stay as loaded either way.
        QCOMPARE(keypad.buttonsNames().at(0), QStringLiteral("Horn"));
        QCOMPARE(keypad.redFunctionsActiveBits(), uint16_t(0x0F));
        QCOMPARE(keypad.ledRedFunction().at(2), uint8_t(42));

        QByteArray written(OkiroKeypad::RecordSize, '\0');
        keypad.saveToStruct(written.data());
        if (repaired) {
            // The repair sets brightness 0xF6, all colours to 0xFF, type 8 and serial 0xFFFF, but
            // keeps the config bits that were set. The CAN id becomes 0x0118, which is 280.
            QCOMPARE(written.left(8).toHex(), QByteArray("f6ffffff" "07" "08" "ffff")); // bit 1 added to 0x05
            QCOMPARE(written.mid(520, 2).toHex(), QByteArray("1801"));
            QCOMPARE(keypad.keypadType(), uint8_t(8));
        } else {
            QCOMPARE(written.left(8).toHex(), record.left(8).toHex());
            QCOMPARE(written.mid(520, 2).toHex(), record.mid(520, 2).toHex());
        }
    }

    void allZeroRecordLoadsAsTheDefaultKeypad()
    {
        const QByteArray record(OkiroKeypad::RecordSize, '\0');
        OkiroKeypad keypad;
        keypad.loadFromStruct(record.constData());
        QCOMPARE(keypad.keypadConfigBits(), uint8_t(0x02));
        QCOMPARE(keypad.buttonsNames(), QStringList(16, QString()));
        QCOMPARE(keypad.ledBlueFunction(), Bytes(16, 0));
        // The filler proves that zeros are written and not just left over. The name area is not
        // compared, since bytes after each NUL still hold the filler.
        QByteArray written(OkiroKeypad::RecordSize, char(0x77));
        keypad.saveToStruct(written.data());
        QCOMPARE(written.left(8).toHex(), QByteArray("f6ffffff0208ffff"));
        QCOMPARE(written.mid(520, 2).toHex(), QByteArray("1801"));
        QCOMPARE(written.mid(522).toHex(), QByteArray(54, '\0').toHex());
    }

    // Unedited it goes back whole; set anew it keeps 31 bytes and the NUL.
    void nameOfThirtyTwoBytesKeepsThirtyOneOnlyWhenEdited()
    {
        QByteArray record = configuredRecord();
        // The field has no room for a NUL, so loading must stop after 32 bytes and not run into
        // the next name.
        record.replace(8 + 32 * 3, 32, QByteArray(32, 'Z'));
        OkiroKeypad keypad;
        keypad.loadFromStruct(record.constData());
        QCOMPARE(keypad.buttonsNames().at(3), QString(32, QLatin1Char('Z')));
        QByteArray written = record;
        keypad.saveToStruct(written.data());
        QCOMPARE(written.mid(8 + 32 * 3, 32), QByteArray(32, 'Z'));

        QStringList names = keypad.buttonsNames();
        names[3] = QString(32, QLatin1Char('Y'));
        keypad.setButtonsNames(names);
        keypad.saveToStruct(written.data());
        QCOMPARE(written.mid(8 + 32 * 3, 32), QByteArray(31, 'Y') + QByteArray(1, '\0'));
    }

    void listPropertiesKeepSixteenEntries_data()
    {
        QTest::addColumn<int>("length");
        QTest::newRow("short") << 3;
        QTest::newRow("long") << 20;
        QTest::newRow("empty") << 0;
    }
    void listPropertiesKeepSixteenEntries()
    {
        QFETCH(int, length);
        OkiroKeypad keypad;
        QStringList names;
        Bytes functions;
        for (int i = 0; i < length; ++i) {
            names << QStringLiteral("n%1").arg(i);
            functions << uint8_t(i + 1);
        }
        keypad.setButtonsNames(names);
        keypad.setLedRedFunction(functions);
        QCOMPARE(keypad.buttonsNames().size(), 16);
        QCOMPARE(keypad.ledRedFunction().size(), 16);
        if (length > 0) {
            QCOMPARE(keypad.buttonsNames().first(), QStringLiteral("n0"));
            QCOMPARE(keypad.ledRedFunction().first(), uint8_t(1));
        }

        QByteArray written(OkiroKeypad::RecordSize + 4, char(0x66));
        keypad.saveToStruct(written.data());
        QCOMPARE(written.right(4), QByteArray(4, char(0x66))); // nothing past the record
        // Offset 543 is 528 + 15, the last red entry: 16 when 20 values were cut to sixteen, 0
        // when 3 or none were padded.
        QCOMPARE(uchar(written.at(543)), uchar(length >= 16 ? 16 : 0));
    }

    // A new keypad holds CAN id 0 and empty names, not the defaults of a repaired record, so the
    // first four calls change nothing. Lists are compared after padding, and each real change
    // signals once.
    void settersCompareFirst()
    {
        OkiroKeypad keypad;
        QSignalSpy spy(&keypad, &OkiroKeypad::settingsChanged);
        keypad.setCanId(0);
        keypad.setButtonsNames(QStringList(16, QString()));
        keypad.setButtonsNames({}); // padded to the same 16 empty names
        keypad.setLedGreenFunction(Bytes(16, 0));
        QCOMPARE(spy.count(), 0);
        keypad.setCanId(280);
        keypad.setButtonsNames({QStringLiteral("A")});
        QCOMPARE(spy.count(), 2);
    }
};

OKIRO_TEST_MAIN(TestDashKeypads)
#include "tst_model_dashkeypads.moc"
