/*
 * Checks the record of TheCustomAnalogSensor: a 32-byte name, a few settings and a table of 32
 * pairs of floats starting at offset 48. Cases fill a buffer, load it and read the properties, or
 * set properties, save and inspect the bytes. Saving writes into a buffer the caller provides and
 * leaves its reserved bytes alone, so the buffers start with known content. Where NaN or negative
 * zero matters, floats are compared by their bits, since == cannot tell whether they survived.
 */
#include "BinaryFields.h"
#include "CustomAnalogSensor.h"
#include "TestEnvironment.h"

#include <QRandomGenerator>
#include <QSignalSpy>

namespace {

// memcpy copies the representation unchanged. With == a NaN would never match, and -0.0 would pass
// for 0.0.
uint32_t floatBits(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// The inverse of floatBits(): 0x3F800000 gives 1.0f, for example.
float floatFromBits(uint32_t bits)
{
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

} // namespace

class TestModelCustomAnalog : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void freshAndZeroLoaded()
    {
        TheCustomAnalogSensor sensor;
        QCOMPARE(sensor.tableSize(), uint8_t(0));
        QCOMPARE(sensor.analogTable(), QList<QList<float>>(32, QList<float>{0.0f, 0.0f}));

        const QByteArray zeros(customAnalogRecord::Size, '\0');
        QSignalSpy changed(&sensor, &TheCustomAnalogSensor::dataChanged);
        sensor.loadFromStruct(zeros.constData());
        QCOMPARE(changed.count(), 1);
        // The minimum of two points is applied by the loader, not at construction: a new sensor
        // reports 0, and the same zeros loaded from a record report 2.
        QCOMPARE(sensor.tableSize(), uint8_t(2));
        QCOMPARE(sensor.sensorType(), uint8_t(0));
        QCOMPARE(sensor.name(), QString());
    }

    // Stored sizes 0 and 1 are raised to 2, and larger ones pass unchanged. tableSize() can
    // therefore exceed the 32 points the table holds, as 40 and 255 show.
    void tableSizeHasALowerBoundOnly_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("loaded");
        QTest::newRow("0") << 0 << 2;
        QTest::newRow("1") << 1 << 2;
        QTest::newRow("2") << 2 << 2;
        QTest::newRow("3") << 3 << 3;
        QTest::newRow("40, past the table") << 40 << 40;
        QTest::newRow("255") << 255 << 255;
    }
    void tableSizeHasALowerBoundOnly()
    {
        QFETCH(int, stored);
        QFETCH(int, loaded);
        QByteArray record(customAnalogRecord::Size, '\0');
        record[33] = char(stored);
        TheCustomAnalogSensor sensor;
        sensor.loadFromStruct(record.constData());
        QCOMPARE(int(sensor.tableSize()), loaded);
    }

    void loadReadsEveryField()
    {
        QByteArray record(customAnalogRecord::Size, '\0');
        char *r = record.data();
        // Five bytes, so the NUL after the four letters is copied as well.
        std::memcpy(r, "Temp", 5);
        r[32] = 3;
        r[33] = 7;
        bin::put<uint16_t>(r, 34, 1500);
        bin::put<float>(r, 40, 0.5f);
        bin::put<float>(r, 44, -12.25f);
        // Points take 8 bytes each, so the last one starts at 48 + 248 = 296 and its second float
        // at 300.
        bin::put<float>(r, 48 + 8 * 31, 99.5f);      // last point, value
        bin::put<float>(r, 48 + 8 * 31 + 4, 4700.f); // last point, input

        TheCustomAnalogSensor sensor;
        sensor.loadFromStruct(r);
        QCOMPARE(sensor.name(), QStringLiteral("Temp"));
        QCOMPARE(sensor.sensorType(), uint8_t(3));
        QCOMPARE(sensor.tableSize(), uint8_t(7));
        QCOMPARE(sensor.rangeTolerance(), uint16_t(1500));
        QCOMPARE(sensor.linearA(), 0.5f);
        QCOMPARE(sensor.linearB(), -12.25f);
        QCOMPARE(sensor.analogTable().size(), 32);
        QCOMPARE(sensor.analogTable().at(31), (QList<float>{99.5f, 4700.f}));
    }

    void loadThenSaveKeepsEveryByte()
    {
        QRandomGenerator random(1103);
        QByteArray original(customAnalogRecord::Size, '\0');
        // Random bytes also fill the float fields, so any pattern that comes up there, NaN
        // included, has to pass through load and save unchanged.
        for (char &byte : original)
            byte = char(random.bounded(256));
        const QByteArray name = QStringLiteral("Датчик").toUtf8();
        std::memcpy(original.data(), name.constData(), size_t(name.size()));
        original[name.size()] = '\0';
        original[33] = 12; // at least two points, so it is loaded as stored

        TheCustomAnalogSensor sensor;
        sensor.loadFromStruct(original.constData());
        QByteArray record = original;
        // Saved over a copy of the original, so the reserved bytes and those after the name's NUL
        // match as long as the save does not touch them.
        sensor.saveToStruct(record.data());
        QCOMPARE(record.toHex(), original.toHex());
    }

    void floatsSurviveBitForBitAndReservedBytesStay()
    {
        // In order: a quiet NaN with a payload, a signalling NaN, negative zero, the smallest
        // denormal, infinity and 1.0. Arithmetic or a conversion on the way could alter some of
        // these.
        const QList<uint32_t> patterns = {0x7FC00001u, 0xFFBFFFFFu, 0x80000000u, 0x00000001u,
                                          0x7F800000u, 0x3F800000u};
        TheCustomAnalogSensor sensor;
        QList<QList<float>> table = sensor.analogTable();
        // Pairs the list with its own reverse, so each pattern passes through both places of a
        // point. Point 0, for one, holds 0x7FC00001 and 0x3F800000.
        for (int i = 0; i < patterns.size(); ++i)
            table[i] = {floatFromBits(patterns.at(i)), floatFromBits(patterns.at(patterns.size() - 1 - i))};
        sensor.setAnalogTable(table);
        sensor.setLinearA(floatFromBits(0x7FC12345u));

        QByteArray record(customAnalogRecord::Size, char(0x77));
        sensor.saveToStruct(record.data());
        QCOMPARE(record.mid(36, 4), QByteArray(4, char(0x77)));

        TheCustomAnalogSensor reloaded;
        reloaded.loadFromStruct(record.constData());
        QCOMPARE(floatBits(reloaded.linearA()), 0x7FC12345u);
        for (int i = 0; i < patterns.size(); ++i) {
            QCOMPARE(floatBits(reloaded.analogTable().at(i).at(0)), patterns.at(i));
            QCOMPARE(floatBits(reloaded.analogTable().at(i).at(1)), patterns.at(patterns.size() - 1 - i));
        }
    }

    void fullLengthNameIsCutToAWholeLetterOnlyWhenEdited()
    {
        // 16 two-byte letters fill all 32 bytes: no NUL in the record.
        const QString letters(16, QChar(0x0414));
        QByteArray record(customAnalogRecord::Size, '\0');
        std::memcpy(record.data(), letters.toUtf8().constData(), 32);

        TheCustomAnalogSensor sensor;
        sensor.loadFromStruct(record.constData());
        QCOMPARE(sensor.name(), letters);

        // Unedited, it goes back whole.
        sensor.saveToStruct(record.data());
        QCOMPARE(record.left(32), letters.toUtf8());

        // A different letter from the loaded one, so the name really changes. Of its 32 bytes 30
        // are kept and the NUL follows at 30, since a cut at 31 would split the sixteenth letter.
        const QString typed(16, QChar(0x0415));
        sensor.setName(typed);
        sensor.saveToStruct(record.data());
        QCOMPARE(record.left(30), QString(15, QChar(0x0415)).toUtf8());
        QCOMPARE(record.at(30), '\0');
        sensor.loadFromStruct(record.constData());
        QCOMPARE(sensor.name(), QString(15, QChar(0x0415)));
    }

    void shortTablesAreWrittenAsThirtyTwoPoints_data()
    {
        QTest::addColumn<QList<QList<float>>>("table");
        QTest::newRow("empty") << QList<QList<float>>();
        QTest::newRow("three points, one of them short")
            << QList<QList<float>>{{1.0f, 2.0f}, {3.0f}, {}};
        QTest::newRow("forty points of three entries")
            << QList<QList<float>>(40, QList<float>{5.0f, 6.0f, 7.0f});
    }
    // The setter is given a table of any shape; the record still receives exactly 32 pairs.
    // Missing points and numbers become 0, and surplus points and third entries are dropped.
    void shortTablesAreWrittenAsThirtyTwoPoints()
    {
        QFETCH(QList<QList<float>>, table);
        TheCustomAnalogSensor sensor;
        sensor.setAnalogTable(table);
        QByteArray record(customAnalogRecord::Size + 4, char(0x44)); // 4 guard bytes after the record
        sensor.saveToStruct(record.data());
        for (int k = 0; k < 32; ++k) {
            // value() with a default mirrors the padding rule: for the point {3.0f} it expects 3.0
            // and 0.0.
            const QList<float> point = k < table.size() ? table.at(k) : QList<float>();
            QCOMPARE(bin::get<float>(record.constData(), 48 + 8 * k), point.value(0, 0.0f));
            QCOMPARE(bin::get<float>(record.constData(), 52 + 8 * k), point.value(1, 0.0f));
        }
        // Forty points would need 64 bytes more than the table has, so a save that followed the
        // list's length would overwrite these guard bytes.
        QCOMPARE(record.right(4), QByteArray(4, char(0x44)));

        sensor.loadFromStruct(record.constData());
        QCOMPARE(sensor.analogTable().size(), 32);
    }

    void writesCompareFirst()
    {
        TheCustomAnalogSensor sensor;
        QSignalSpy changed(&sensor, &TheCustomAnalogSensor::dataChanged);
        sensor.setLinearA(0.0f);
        sensor.setName(QString());
        sensor.setAnalogTable(QList<QList<float>>(32, QList<float>{0.0f, 0.0f}));
        QCOMPARE(changed.count(), 0);

        sensor.setLinearA(qQNaN());
        sensor.setLinearA(qQNaN());
        QCOMPARE(changed.count(), 2);

        QList<QList<float>> table = sensor.analogTable();
        table[4][1] = 330.0f;
        sensor.setAnalogTable(table);
        sensor.setAnalogTable(table);
        QCOMPARE(changed.count(), 3);

        // A table holding a NaN never equals itself, even handed back as is.
        table[0][0] = qQNaN();
        sensor.setAnalogTable(table);
        // The numbers themselves have to be compared here: a check that takes two lists sharing
        // one buffer as equal could skip this call and leave the count at 4.
        sensor.setAnalogTable(sensor.analogTable());
        QCOMPARE(changed.count(), 5);
    }
};

OKIRO_TEST_MAIN(TestModelCustomAnalog)
#include "tst_model_customanalog.moc"
