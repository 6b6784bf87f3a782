/*
 * Checks the settings of a single output and their 92-byte record: editing the PWM step list,
 * resetting to defaults, loading, and saving. The first tests work on one PdmOutputSettings alone,
 * using setters and a signal spy; the later ones go through a record, and the last through a whole
 * image held by PdmSettings. Saving here normalises the record: names are cut to 31 bytes plus
 * NUL, and reserved bytes and the space behind a name become zero. Saving all outputs also resets
 * any output whose name is empty, so it can change the objects and not only the image.
 */
#include "PdmOutputs.h"
#include "PdmSettings.h"
#include "TestEnvironment.h"
#include "pdm_image_fixture.h"

#include <QSignalSpy>

using namespace pdmfixture;

using Bytes = QList<uint8_t>;

// Slots ending in _data fill the table for the slot of the same name, which Qt Test then runs once
// per row. Column names and types must match the QFETCH lines there.
class TestPdmOutputs : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void pwmStepOperations_data()
    {
        QTest::addColumn<QString>("operation");
        // The values streamed into a row must have exactly the column's type, hence the u suffix
        // on indexes and bit masks below; a plain 5 would be an int and fail the type check.
        QTest::addColumn<uint>("index");
        QTest::addColumn<uint>("bitsBefore");
        QTest::addColumn<bool>("result");
        QTest::addColumn<Bytes>("orderAfter");
        QTest::addColumn<uint>("bitsAfter");

        // Step i holds id 10 + i before each operation.
        Bytes start;
        for (int i = 0; i < 16; ++i)
            start.append(uint8_t(10 + i));
        // Works on a fresh copy of the start list at each call, so rows do not build on one
        // another.
        auto swapped = [&](int a, int b) {
            Bytes s = start;
            std::swap(s[a], s[b]);
            return s;
        };
        // Removing a step puts 0 in its place; the steps behind it do not move up, so the list
        // keeps its 16 entries.
        Bytes removed3 = start;
        removed3[3] = 0;

        // A refused call must leave order and bits alone. The rows with index 16 start with all
        // bits set, so a stray clear would be noticed.
        QTest::newRow("up at 0 refused") << "up" << 0u << 0x0001u << false << start << 0x0001u;
        QTest::newRow("down at 15 refused") << "down" << 15u << 0x8000u << false << start << 0x8000u;
        QTest::newRow("remove at 16 refused") << "remove" << 16u << 0xFFFFu << false << start << 0xFFFFu;
        QTest::newRow("up at 16 refused") << "up" << 16u << 0xFFFFu << false << start << 0xFFFFu;
        // Bit i of the mask belongs to step i. In the four rows moving step 5 up, bit 4 is set
        // afterwards each time, and bit 5 stays set only if both were set before: 0x0020 gives
        // 0x0010, 0x0030 stays 0x0030, and 0x0000 gives 0x0010.
        QTest::newRow("up: 5 active, 4 empty") << "up" << 5u << 0x0020u << true << swapped(4, 5) << 0x0010u;
        QTest::newRow("up: both active") << "up" << 5u << 0x0030u << true << swapped(4, 5) << 0x0030u;
        QTest::newRow("up: both empty") << "up" << 5u << 0x0000u << true << swapped(4, 5) << 0x0010u;
        QTest::newRow("up: 5 empty, 4 active") << "up" << 5u << 0x0010u << true << swapped(4, 5) << 0x0010u;
        QTest::newRow("down: 4 active, 5 empty") << "down" << 4u << 0x0010u << true << swapped(4, 5) << 0x0020u;
        QTest::newRow("down: both active") << "down" << 4u << 0x0030u << true << swapped(4, 5) << 0x0030u;
        QTest::newRow("down at 14") << "down" << 14u << 0x4000u << true << swapped(14, 15) << 0x8000u;
        // Of bits 3 and 4 (0x0018) only bit 3 is cleared, leaving 0x0010. The next row shows that
        // removing an inactive step still returns true and emits the signal.
        QTest::newRow("remove active step") << "remove" << 3u << 0x0018u << true << removed3 << 0x0010u;
        QTest::newRow("remove empty step still reports") << "remove" << 3u << 0x0000u << true << removed3 << 0x0000u;
    }
    void pwmStepOperations()
    {
        QFETCH(QString, operation);
        QFETCH(uint, index);
        QFETCH(uint, bitsBefore);
        QFETCH(bool, result);
        QFETCH(Bytes, orderAfter);
        QFETCH(uint, bitsAfter);

        PdmOutputSettings output;
        Bytes start;
        for (int i = 0; i < 16; ++i)
            start.append(uint8_t(10 + i));
        output.setPwmFunctionsOrder(start);
        output.setPwmFunctionsActiveBits(uint16_t(bitsBefore));
        // Created after the setters, so that only signals from the operation itself are counted:
        // one if it succeeds, none if it is refused.
        QSignalSpy spy(&output, &PdmOutputSettings::settingsChanged);

        bool done = false;
        if (operation == "up")
            done = output.moveUpPwmFunc(index);
        else if (operation == "down")
            done = output.moveDownPwmFunc(index);
        else
            done = output.removePwmFunc(index);

        QCOMPARE(done, result);
        QCOMPARE(spy.count(), result ? 1 : 0);
        QCOMPARE(output.pwmFunctionsOrder(), orderAfter);
        QCOMPARE(uint(output.pwmFunctionsActiveBits()), bitsAfter);
    }

    // A list given another length through the property bounds the steps.
    void pwmOperationsOnShortenedList()
    {
        PdmOutputSettings output;
        output.setPwmFunctionsOrder({1, 2, 3});
        // With three entries the last index is 2, so 3 is refused although a full list would
        // accept it, and step 2 cannot move down. Only the move of step 1 changes the list, from
        // 1, 2, 3 to 1, 3, 2.
        QVERIFY(!output.removePwmFunc(3));
        QVERIFY(!output.moveUpPwmFunc(3));
        QVERIFY(!output.moveDownPwmFunc(2));
        QVERIFY(output.moveDownPwmFunc(1));
        QCOMPARE(output.pwmFunctionsOrder(), (Bytes{1, 3, 2}));
        // With an empty list even index 0 is out of range.
        output.setPwmFunctionsOrder({});
        QVERIFY(!output.removePwmFunc(0));
        QVERIFY(!output.moveDownPwmFunc(0));
    }

    void resetByRecommendedCurrent_data()
    {
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("inrushDelay");
        QTest::addColumn<int>("maxInrush");
        // The rows at 19 and 20 pin the threshold: from 20 A the reset picks the longer inrush
        // delay and the doubled inrush limit.
        QTest::newRow("0 A") << 0 << 1000 << 40;
        QTest::newRow("19 A") << 19 << 1000 << 40;
        QTest::newRow("20 A") << 20 << 1500 << 80;
        QTest::newRow("25 A") << 25 << 1500 << 80;
    }
    void resetByRecommendedCurrent()
    {
        QFETCH(int, current);
        QFETCH(int, inrushDelay);
        QFETCH(int, maxInrush);

        PdmOutputSettings output;
        // Moves these fields away from the values expected after the reset, so one that the reset
        // skipped would be caught.
        output.setOutputName("Фары");
        output.setFunctionsOrder(Bytes(16, 7));
        output.setFunctionsCount(3);
        output.setOperatorsBetweenFunctions(0x3);
        output.setPwmFunctionsOrder(Bytes(16, 9));
        output.setPwmFunctionsActiveBits(0xFFFF);
        output.setMinCurrent(4);
        QSignalSpy spy(&output, &PdmOutputSettings::settingsChanged);
        output.reset(uint8_t(current));

        // The reset changes many fields but must announce them with a single signal.
        QCOMPARE(spy.count(), 1);
        QCOMPARE(output.outputName(), QString());
        QCOMPARE(output.configBits(), 1u);
        QCOMPARE(int(output.inrushDelay()), inrushDelay);
        QCOMPARE(int(output.maxInrushCurrent()), maxInrush);
        QCOMPARE(int(output.maxCurrent()), current);
        QCOMPARE(int(output.minCurrent()), 0);
        QCOMPARE(int(output.retryCount()), 3);
        QCOMPARE(int(output.retryDelay()), 2000);
        QCOMPARE(int(output.minDuty()), 60);
        QCOMPARE(int(output.functionsCount()), 0);
        QCOMPARE(int(output.operatorsBetweenFunctions()), 0);
        QCOMPARE(output.functionsOrder(), Bytes(16, 0));
        QCOMPARE(output.pwmFunctionsOrder(), Bytes(16, 0));
        QCOMPARE(int(output.pwmFunctionsActiveBits()), 0);
    }

    void loadsRecordFields()
    {
        QByteArray record(92, '\0');
        fill(record, 0, 32, 'N'); // a name without NUL
        put32(record, 32, 0x0000001D);
        put16(record, 36, 1200);
        put8(record, 38, 90);
        put8(record, 39, 22);
        put8(record, 40, 2);
        put8(record, 41, 255);
        put16(record, 42, 3500);
        put16(record, 44, 0xBEEF); // reserved, never read
        put8(record, 46, 35);
        put8(record, 47, 2);
        put16(record, 48, 0x0001);
        // The two lists lie back to back at 50 to 65 and 66 to 81, and use separate value ranges
        // so that a mix-up or an offset error is visible in the first and last entries.
        for (int i = 0; i < 16; ++i) {
            put8(record, 50 + i, uint8_t(100 + i));
            put8(record, 66 + i, uint8_t(150 + i));
        }
        put16(record, 82, 0x8001);

        PdmOutputSettings output;
        QSignalSpy spy(&output, &PdmOutputSettings::settingsChanged);
        output.loadFromStruct(record.constData());
        QCOMPARE(spy.count(), 1);
        QCOMPARE(output.outputName(), QString(32, 'N'));
        QCOMPARE(output.configBits(), 0x1Du);
        QCOMPARE(int(output.inrushDelay()), 1200);
        QCOMPARE(int(output.maxInrushCurrent()), 90);
        QCOMPARE(int(output.maxCurrent()), 22);
        QCOMPARE(int(output.minCurrent()), 2);
        QCOMPARE(int(output.retryCount()), 255);
        QCOMPARE(int(output.retryDelay()), 3500);
        QCOMPARE(int(output.minDuty()), 35);
        QCOMPARE(int(output.functionsCount()), 2);
        QCOMPARE(int(output.operatorsBetweenFunctions()), 1);
        QCOMPARE(output.functionsOrder().first(), uint8_t(100));
        QCOMPARE(output.functionsOrder().last(), uint8_t(115));
        QCOMPARE(output.pwmFunctionsOrder().first(), uint8_t(150));
        QCOMPARE(output.pwmFunctionsOrder().last(), uint8_t(165));
        QCOMPARE(int(output.pwmFunctionsActiveBits()), 0x8001);

        // Written back: the name is cut to 31 bytes and a NUL; the reserved
        // bytes become zero; every other byte is as loaded.
        QByteArray written(92, char(0xFF));
        // The target was filled with 0xFF, so a byte the writer left out would stay 0xFF and fail
        // the comparison. This includes the tail at 84 to 91, which has to come out as zero.
        output.saveToStruct(written.data());
        QByteArray expected = record;
        expected[31] = '\0';
        put16(expected, 44, 0);
        // Comparing as hex makes a failure print readable bytes.
        QCOMPARE(written.toHex(), expected.toHex());
    }

    void writerPadsShortLists()
    {
        PdmOutputSettings output;
        output.setOutputName("x");
        output.setFunctionsOrder({5, 6});
        output.setPwmFunctionsOrder(Bytes(20, 3)); // longer than the record's 16
        // Eight extra bytes of noise behind the record act as a guard against writing past its
        // end.
        QByteArray record = noise(92 + 8, 7);
        const QByteArray after = record.mid(92);
        output.saveToStruct(record.data());
        // Two entries were set, so the remaining 14 bytes of the field must be zero and not the
        // noise that was there.
        QCOMPARE(record.mid(50, 16), QByteArray("\x05\x06", 2) + QByteArray(14, '\0'));
        QCOMPARE(record.mid(66, 16), QByteArray(16, '\x03'));
        QCOMPARE(record.mid(92), after); // nothing written past the record
    }

    // Outputs whose name was emptied are written with the defaults of their
    // place on the variant-2 board.
    void outputsWriterResetsClearedOutputs_data()
    {
        QTest::addColumn<int>("place");
        QTest::addColumn<int>("maxCurrent");
        QTest::addColumn<int>("inrushDelay");
        QTest::addColumn<int>("maxInrush");
        // Places count from 0 while the row names count outputs from 1, so output 7 is place 6.
        // The inrush columns follow from the current by the rule tested in the reset slot: 20 A
        // and 25 A give 1500 and 80, the lower ones 1000 and 40.
        QTest::newRow("output 1, 20 A") << 0 << 20 << 1500 << 80;
        QTest::newRow("output 7, 25 A on variant 2") << 6 << 25 << 1500 << 80;
        QTest::newRow("output 9, 8 A") << 8 << 8 << 1000 << 40;
        QTest::newRow("output 29, 15 A") << 28 << 15 << 1000 << 40;
        QTest::newRow("output 31, no output") << 30 << 0 << 1000 << 40;
        QTest::newRow("place 32") << 31 << 0 << 1000 << 40;
    }
    void outputsWriterResetsClearedOutputs()
    {
        QFETCH(int, place);
        QFETCH(int, maxCurrent);
        QFETCH(int, inrushDelay);
        QFETCH(int, maxInrush);

        PdmSettings settings;
        QByteArray image = noise(ImageSize, 11);
        // Names all 32 outputs first, since a noise record could happen to begin with a NUL and be
        // reset as well.
        for (int i = 0; i < 32; ++i)
            putName(image, OutputsAt + OutputSize * i, QStringLiteral("Out%1").arg(i));
        // One NUL at the start is enough to make the name empty. The letters behind it are still
        // in the image, and the save must clear them.
        fill(image, OutputsAt + OutputSize * place, 1, '\0'); // emptied name
        settings.loadFromStruct(image.constData());
        QVERIFY(settings.outputs().at(place)->outputName().isEmpty());

        const QByteArray before = image;
        settings.saveOutputsToStruct(image.data());

        const int at = OutputsAt + OutputSize * place;
        // The expected record is what a reset leaves: config bits 1, three retries, 2000 for the
        // retry delay, 60 for the minimum duty, and zero wherever nothing is put below.
        QByteArray expected(92, '\0');
        put32(expected, 32, 1);
        put16(expected, 36, uint16_t(inrushDelay));
        put8(expected, 38, uint8_t(maxInrush));
        put8(expected, 39, uint8_t(maxCurrent));
        put8(expected, 41, 3);
        put16(expected, 42, 2000);
        put8(expected, 46, 60);
        QCOMPARE(image.mid(at, 92).toHex(), expected.toHex());
        // The reset reaches the object too, so after saving, the settings in memory agree with the
        // image.
        QCOMPARE(settings.outputs().at(place)->maxCurrent(), uint8_t(maxCurrent));

        // A named output keeps its fields; only its reserved bytes and the
        // bytes behind its name become zero.
        const int other = place == 0 ? 1 : 0;
        const int otherAt = OutputsAt + OutputSize * other;
        QByteArray namedExpected = before.mid(otherAt, 92);
        // Both candidates, Out0 and Out1, have four letters, so with the NUL at byte 4 the
        // leftover space is bytes 5 to 31, which makes 27.
        fill(namedExpected, 5, 27, '\0');
        fill(namedExpected, 44, 2, '\0');
        fill(namedExpected, 84, 8, '\0');
        QCOMPARE(image.mid(otherAt, 92).toHex(), namedExpected.toHex());
        // Nothing outside the output records is written.
        QCOMPARE(image.left(OutputsAt), before.left(OutputsAt));
        // The area checked spans 32 records, including the places that have no output on the
        // board.
        QCOMPARE(image.mid(OutputsAt + 32 * OutputSize), before.mid(OutputsAt + 32 * OutputSize));
    }
};

// As the class is defined in this .cpp file, the moc output must be included after it.
OKIRO_TEST_MAIN(TestPdmOutputs)
#include "tst_model_pdm_outputs.moc"
