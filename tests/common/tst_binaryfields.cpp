/*
 * Checks the helpers that read and write fixed-size fields inside raw byte records: NUL-terminated
 * UTF-8 text, little-endian numbers, number lists and plain bytes. Buffers are mostly prefilled
 * with a marker byte, and whole buffers are compared, so a write outside the field shows up as
 * well as a wrong value. Text fields keep the bytes after the NUL, while lists and plain bytes are
 * padded with zeros up to their fixed length.
 */
#include "BinaryFields.h"
#include "TestEnvironment.h"

class TestBinaryFields : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void copyToCharField_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("expected"); // the whole field afterwards; it starts as 0xAA bytes
        // The 0xAA filler shows which bytes were touched. In an 8-byte field "ab" changes three
        // bytes, the letters and the NUL, and five filler bytes stay. Lengths are passed to
        // QByteArray explicitly where the expected bytes contain a NUL.
        const QByteArray fill(8, char(0xAA));
        QTest::newRow("fits, rest kept") << 8 << "ab" << QByteArray("ab\0", 3) + fill.left(5);
        QTest::newRow("exactly one short") << 8 << "abcdefg" << QByteArray("abcdefg\0", 8);
        QTest::newRow("too long ascii") << 8 << "abcdefghij" << QByteArray("abcdefg\0", 8);
        // "Привет" is 12 bytes; 7 usable bytes hold three whole letters.
        QTest::newRow("cyrillic cut to whole letters")
            << 8 << QStringLiteral("Привет") << QByteArray("При\0", 7) + fill.left(1);
        // Even an empty text writes its NUL, otherwise the old content would still be read.
        QTest::newRow("empty text") << 4 << "" << QByteArray("\0", 1) + fill.left(3);
        QTest::newRow("one-byte field") << 1 << "x" << QByteArray("\0", 1);
        // Two bytes leave one for text, but the letter needs two. Nothing of it is written: the
        // NUL goes to byte 0 and byte 1 stays as it was.
        QTest::newRow("no whole letter fits") << 2 << QStringLiteral("Ж") << QByteArray("\0", 1) + fill.left(1);
    }
    void copyToCharField()
    {
        QFETCH(int, size);
        QFETCH(QString, text);
        QFETCH(QByteArray, expected);
        QByteArray field(size, char(0xAA));
        bin::copyToCharField(field.data(), size, text);
        QCOMPARE(field, expected);
    }

    // A field written with the text it already reads as keeps its bytes; any
    // other text is written and cut as usual.
    void fieldThatReadsAsTheText_data()
    {
        QTest::addColumn<QByteArray>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("expected");
        // 12 Cyrillic letters: all 24 bytes, no NUL.
        const QByteArray full = QStringLiteral("ДавлениеМасл").toUtf8();
        QTest::newRow("full length, same text") << full << QStringLiteral("ДавлениеМасл") << full;
        // Once the text differs, room for the NUL is needed again: 23 usable bytes hold 11 letters
        // in 22 bytes, the NUL lands at 22 and byte 23 is kept.
        QTest::newRow("full length, other text")
            << full << QStringLiteral("ДавлениеМасЛ") << QStringLiteral("ДавлениеМас").toUtf8() + '\0' + full.mid(23);
        QTest::newRow("full length, shorter text")
            << full << QStringLiteral("Давление") << QStringLiteral("Давление").toUtf8() + '\0' + full.mid(17);
        // Each invalid byte is read as a replacement character, which takes three bytes in UTF-8.
        // Writing the text back would destroy the original bytes, so the unchanged text must leave
        // the field alone.
        QTest::newRow("bytes that are no UTF-8, unedited")
            << QByteArray("ab\xff\xfe", 4) << QString::fromUtf8(QByteArray("ab\xff\xfe", 4)) << QByteArray("ab\xff\xfe", 4);
    }
    void fieldThatReadsAsTheText()
    {
        QFETCH(QByteArray, field);
        QFETCH(QString, text);
        QFETCH(QByteArray, expected);
        // In some rows the field and the expected value share one buffer. The non-const data()
        // detaches the field first, so the write cannot change the expectation.
        bin::copyToCharField(field.data(), int(field.size()), text);
        QCOMPARE(field, expected);
    }

    // What a field keeps of a text, as keptInCharField tells it, is what
    // copyToCharField writes into an empty field and readCharField reads
    // back: whole characters, room left for the NUL.
    void keptInCharField_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("kept");
        QTest::newRow("Latin, one short of the field") << 8 << "abcdefg" << "abcdefg";
        QTest::newRow("Latin, as long as the field") << 8 << "abcdefgh" << "abcdefg";
        QTest::newRow("Cyrillic at the limit") << 9 << QStringLiteral("Жжжж") << QStringLiteral("Жжжж");
        QTest::newRow("Cyrillic past the limit") << 9 << QStringLiteral("Жжжжж") << QStringLiteral("Жжжж");
        // Seven usable bytes: "ab" and two letters take 6, and a third letter would need 8, so it
        // is dropped whole.
        QTest::newRow("limit inside a two-byte letter") << 8 << QStringLiteral("abЖЖЖ") << QStringLiteral("abЖЖ");
        QTest::newRow("three-byte signs") << 8 << QStringLiteral("€€€") << QStringLiteral("€€");
        QTest::newRow("emoji at the limit") << 7 << QStringLiteral("ab😀") << QStringLiteral("ab😀");
        // The emoji takes four UTF-8 bytes and two QChars. With 5 usable bytes it does not fit
        // after "ab", and both QChars must go, not just one.
        QTest::newRow("emoji one byte past") << 6 << QStringLiteral("ab😀") << QStringLiteral("ab");
        QTest::newRow("nothing fits") << 2 << QStringLiteral("Ж") << "";
        // A field of size 0 has no room even for the NUL, so nothing may be written.
        QTest::newRow("no field") << 0 << "abc" << "";
    }
    void keptInCharField()
    {
        QFETCH(int, size);
        QFETCH(QString, text);
        QFETCH(QString, kept);
        QCOMPARE(bin::keptInCharField(text, size), kept);
        QByteArray field(size, '\0');
        bin::copyToCharField(field.data(), size, text);
        QCOMPARE(bin::readCharField(field.constData(), size), kept);
    }

    void longCyrillicNameKeepsFifteenLetters()
    {
        const QString name(40, QChar(0x0416)); // 40 x "Ж", 80 bytes of UTF-8
        QByteArray field(32, '\x01');
        bin::copyToCharField(field.data(), 32, name);
        // Of 32 bytes 31 are usable, which gives 15 whole letters in 30 bytes. The NUL follows at
        // 30 and byte 31 keeps its marker.
        QCOMPARE(bin::readCharField(field.constData(), 32), QString(15, QChar(0x0416)));
        QCOMPARE(field.at(30), '\0');
        QCOMPARE(field.at(31), '\x01');
    }

    void readCharFieldWithoutNulTakesAll()
    {
        const QByteArray field("abcd");
        // No NUL lies within the four bytes given, so the size alone must end the read.
        QCOMPARE(bin::readCharField(field.constData(), 4), QStringLiteral("abcd"));
        QCOMPARE(bin::readCharField("ab\0cd", 5), QStringLiteral("ab"));
    }

    void littleEndianFields()
    {
        QByteArray record(12, '\0');
        bin::put<uint16_t>(record.data(), 0, 0x1234);
        bin::put<int16_t>(record.data(), 2, -2);
        bin::put<float>(record.data(), 4, 1.5f);
        bin::put<uint32_t>(record.data(), 8, 0xA1B2C3D4u);
        // Offsets are in bytes. The parts are 3412 for 0x1234, feff for -2, 0000c03f for 1.5f
        // (0x3FC00000) and d4c3b2a1 for the last number, each with its lowest byte first.
        QCOMPARE(record.toHex(), QByteArray("3412feff0000c03fd4c3b2a1"));
        QCOMPARE(bin::get<int16_t>(record.constData(), 2), int16_t(-2));
        QCOMPARE(bin::get<float>(record.constData(), 4), 1.5f);
        QCOMPARE(bin::get<uint32_t>(record.constData(), 8), 0xA1B2C3D4u);
    }

    void listsKeepTheirFixedLength()
    {
        QByteArray record(8, char(0x55));
        // The third argument counts elements, not bytes: three 16-bit places take 6 bytes, the
        // missing third value becomes zero and the last two bytes keep 0x55.
        bin::putList<uint16_t>(record.data(), 0, 3, {1, 2});
        QCOMPARE(record.toHex(), QByteArray("0100020000005555"));
        // A longer list is cut to the count, so only 7 is written and byte 7 stays untouched.
        bin::putList<uint8_t>(record.data(), 6, 1, {7, 8, 9});
        QCOMPARE(record.toHex(), QByteArray("0100020000000755"));
        QCOMPARE(bin::getList<uint16_t>(record.constData(), 0, 2), (QVariantList{1, 2}));
    }

    void putBytesPadsAndCuts()
    {
        QByteArray record(6, 'x');
        bin::putBytes(record.data(), 1, 4, QByteArray("ab"));
        QCOMPARE(record, QByteArray("xab\0\0x", 6));
        // Unlike text fields, no byte is reserved for a NUL: both bytes take data. The zeros at 3
        // and 4 remain from the first call.
        bin::putBytes(record.data(), 1, 2, QByteArray("12345"));
        QCOMPARE(record, QByteArray("x12\0\0x", 6));
    }
};

OKIRO_TEST_MAIN(TestBinaryFields)
#include "tst_binaryfields.moc"
