/*
 * Compares the PDM board tables, and the QVariantMap descriptions that must agree with them,
 * against literal pins, currents, PWM flags and input modes. QTest runs a function once per row of
 * the function with the same name plus _data, and QFETCH picks the row's values by column name.
 * Index 0 of pdmBoardTables() is variant 1 and index 1 is variant 2. Places and inputs count from
 * 0, while the row names count from 1, so "output 7" is place 6. The tests share no state, so each
 * can run alone.
 */
#include "OkiroEnums.h"
#include "PdmBoards.h"
#include "TestEnvironment.h"

#include <QVariantList>

using namespace catalogues;

namespace {

// A missing key or a value that is no list gives an empty list, on which at() would be out of
// range. descriptionShape therefore checks the list lengths separately.
QVariantList listOf(const QVariantMap &map, const char *key)
{
    return map.value(QLatin1String(key)).toList();
}

} // namespace

class TestPdmBoards : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Values go into a row in the order of the addColumn calls, and here the variant 2 column
    // comes before the variant 1 column in each pair. Both columns of a pair have the same type,
    // so swapped values would compile and fail only where the variants differ.
    void outputTables_data()
    {
        QTest::addColumn<int>("place");
        QTest::addColumn<QString>("pin2");
        QTest::addColumn<QString>("pin1");
        QTest::addColumn<int>("recommended2");
        QTest::addColumn<int>("recommended1");
        QTest::addColumn<int>("max2");
        QTest::addColumn<int>("max1");
        QTest::addColumn<bool>("pwm");
        QTest::newRow("output 1") << 0 << QStringLiteral("A-1_10") << QStringLiteral("A-1_10") << 20 << 20 << 25 << 25 << false;
        QTest::newRow("output 2") << 1 << QStringLiteral("A-3_11_12") << QStringLiteral("A-3_11_12") << 25 << 25 << 30 << 30 << false;
        QTest::newRow("output 3") << 2 << QStringLiteral("A-7_16") << QStringLiteral("A-7_16") << 20 << 20 << 25 << 25 << false;
        QTest::newRow("output 4") << 3 << QStringLiteral("A-9_17") << QStringLiteral("A-9_17") << 20 << 20 << 25 << 25 << false;
        QTest::newRow("output 5") << 4 << QStringLiteral("B-1_10") << QStringLiteral("B-1_10") << 20 << 20 << 25 << 25 << false;
        QTest::newRow("output 6") << 5 << QStringLiteral("B-3_12") << QStringLiteral("B-3_12") << 20 << 20 << 25 << 25 << false;
        // The one output whose pin differs between the variants: variant 2 adds contact 15 and is
        // rated 25 recommended and 30 maximum, against 20 and 25 for variant 1. That makes place 6
        // the one that tells the variants apart in the later tests.
        QTest::newRow("output 7") << 6 << QStringLiteral("B-7_15_16") << QStringLiteral("B-7_16") << 25 << 20 << 30 << 25 << false;
        QTest::newRow("output 8") << 7 << QStringLiteral("B-9_17") << QStringLiteral("B-9_17") << 20 << 20 << 25 << 25 << false;
        QTest::newRow("output 9") << 8 << QStringLiteral("A-2") << QStringLiteral("A-2") << 8 << 8 << 10 << 10 << false;
        QTest::newRow("output 10") << 9 << QStringLiteral("A-4") << QStringLiteral("A-4") << 8 << 8 << 10 << 10 << false;
        QTest::newRow("output 11") << 10 << QStringLiteral("A-5") << QStringLiteral("A-5") << 8 << 8 << 10 << 10 << false;
        QTest::newRow("output 12") << 11 << QStringLiteral("A-6") << QStringLiteral("A-6") << 8 << 8 << 10 << 10 << false;
        QTest::newRow("output 13") << 12 << QStringLiteral("A-8") << QStringLiteral("A-8") << 8 << 8 << 10 << 10 << false;
        QTest::newRow("output 14") << 13 << QStringLiteral("A-26") << QStringLiteral("A-26") << 8 << 8 << 10 << 10 << false;
        QTest::newRow("output 15") << 14 << QStringLiteral("A-28") << QStringLiteral("A-28") << 8 << 8 << 10 << 10 << false;
        QTest::newRow("output 16") << 15 << QStringLiteral("A-30") << QStringLiteral("A-30") << 8 << 8 << 10 << 10 << false;
        QTest::newRow("output 17") << 16 << QStringLiteral("A-32") << QStringLiteral("A-32") << 8 << 8 << 10 << 10 << false;
        QTest::newRow("output 18") << 17 << QStringLiteral("A-34") << QStringLiteral("A-34") << 8 << 8 << 10 << 10 << false;
        QTest::newRow("output 19") << 18 << QStringLiteral("B-2") << QStringLiteral("B-2") << 8 << 8 << 10 << 10 << false;
        QTest::newRow("output 20") << 19 << QStringLiteral("B-4") << QStringLiteral("B-4") << 8 << 8 << 10 << 10 << false;
        QTest::newRow("output 21") << 20 << QStringLiteral("B-5") << QStringLiteral("B-5") << 8 << 8 << 10 << 10 << false;
        QTest::newRow("output 22") << 21 << QStringLiteral("B-6") << QStringLiteral("B-6") << 8 << 8 << 10 << 10 << false;
        QTest::newRow("output 23") << 22 << QStringLiteral("B-8") << QStringLiteral("B-8") << 8 << 8 << 10 << 10 << false;
        QTest::newRow("output 24") << 23 << QStringLiteral("B-26") << QStringLiteral("B-26") << 8 << 8 << 10 << 10 << false;
        QTest::newRow("output 25") << 24 << QStringLiteral("B-28") << QStringLiteral("B-28") << 8 << 8 << 10 << 10 << false;
        QTest::newRow("output 26") << 25 << QStringLiteral("B-30") << QStringLiteral("B-30") << 8 << 8 << 10 << 10 << false;
        QTest::newRow("output 27") << 26 << QStringLiteral("B-32") << QStringLiteral("B-32") << 8 << 8 << 10 << 10 << false;
        QTest::newRow("output 28") << 27 << QStringLiteral("B-34") << QStringLiteral("B-34") << 8 << 8 << 10 << 10 << false;
        // Outputs 29 and 30 are the two PWM outputs. Their recommended current is 15 in both
        // variants, and only the maximum differs, 25 for variant 2 against 20 for variant 1.
        QTest::newRow("output 29") << 28 << QStringLiteral("A-18_19") << QStringLiteral("A-18_19") << 15 << 15 << 25 << 20 << true;
        QTest::newRow("output 30") << 29 << QStringLiteral("B-24_25") << QStringLiteral("B-24_25") << 15 << 15 << 25 << 20 << true;
        // Places 30 and 31 can be read from the tables but hold no output, so they must give an
        // empty pin, zero currents and no PWM.
        QTest::newRow("output 31") << 30 << QString() << QString() << 0 << 0 << 0 << 0 << false;
        QTest::newRow("output 32") << 31 << QString() << QString() << 0 << 0 << 0 << 0 << false;
    }
    void outputTables()
    {
        QFETCH(int, place);
        QFETCH(QString, pin2);
        QFETCH(QString, pin1);
        QFETCH(int, recommended2);
        QFETCH(int, recommended1);
        QFETCH(int, max2);
        QFETCH(int, max1);
        QFETCH(bool, pwm);
        const PdmBoardTable &v1 = pdmBoardTables()[0];
        const PdmBoardTable &v2 = pdmBoardTables()[1];
        QCOMPARE(v1.outputPin(place), pin1);
        QCOMPARE(v2.outputPin(place), pin2);
        QCOMPARE(v1.recommendedCurrent(place), recommended1);
        QCOMPARE(v2.recommendedCurrent(place), recommended2);
        QCOMPARE(v1.maxCurrent(place), max1);
        QCOMPARE(v2.maxCurrent(place), max2);
        QCOMPARE(v1.isPwm(place), pwm);
        QCOMPARE(v2.isPwm(place), pwm);

        // Places past the 30 outputs never reach a description.
        if (place >= 30)
            return;
        // The description lists have 30 entries, so at(30) would be out of range; the return above
        // keeps the two spare places away from these lookups.
        const QVariantMap d1 = pdmDescription(1);
        const QVariantMap d2 = pdmDescription(2);
        QCOMPARE(listOf(d1, "outputPins").at(place), QVariant(pin1));
        QCOMPARE(listOf(d2, "outputPins").at(place), QVariant(pin2));
        QCOMPARE(listOf(d1, "outputsRecommendedCurrent").at(place), QVariant(recommended1));
        QCOMPARE(listOf(d2, "outputsRecommendedCurrent").at(place), QVariant(recommended2));
        QCOMPARE(listOf(d1, "outputsMaxCurrent").at(place), QVariant(max1));
        QCOMPARE(listOf(d2, "outputsMaxCurrent").at(place), QVariant(max2));
        // QVariant equality converts between number types, so a flag stored as the integer 1 could
        // still equal true here. descriptionShape checks the stored type for that reason.
        QCOMPARE(listOf(d1, "isOutputPwm").at(place), QVariant(pwm));
        QCOMPARE(listOf(d2, "isOutputPwm").at(place), QVariant(pwm));
    }

    // The modes column is a bit mask. Inputs 1 to 10 allow 7 (4 + 2 + 1), inputs 11 to 19 allow 6
    // (4 + 2), and input 20, the boot input, allows only 4, the pull-up bit.
    void inputTables_data()
    {
        QTest::addColumn<int>("input");
        QTest::addColumn<QString>("pin");
        QTest::addColumn<int>("modes");
        QTest::newRow("input 1") << 0 << QStringLiteral("A-33") << 7;
        QTest::newRow("input 2") << 1 << QStringLiteral("A-22") << 7;
        QTest::newRow("input 3") << 2 << QStringLiteral("B-21") << 7;
        QTest::newRow("input 4") << 3 << QStringLiteral("B-20") << 7;
        QTest::newRow("input 5") << 4 << QStringLiteral("B-19") << 7;
        QTest::newRow("input 6") << 5 << QStringLiteral("B-29") << 7;
        QTest::newRow("input 7") << 6 << QStringLiteral("B-22") << 7;
        QTest::newRow("input 8") << 7 << QStringLiteral("B-23") << 7;
        QTest::newRow("input 9") << 8 << QStringLiteral("B-31") << 7;
        QTest::newRow("input 10") << 9 << QStringLiteral("B-33") << 7;
        QTest::newRow("input 11") << 10 << QStringLiteral("B-27") << 6;
        QTest::newRow("input 12") << 11 << QStringLiteral("B-18") << 6;
        QTest::newRow("input 13") << 12 << QStringLiteral("B-13") << 6;
        QTest::newRow("input 14") << 13 << QStringLiteral("B-11") << 6;
        QTest::newRow("input 15") << 14 << QStringLiteral("A-15") << 6;
        QTest::newRow("input 16") << 15 << QStringLiteral("A-24") << 6;
        QTest::newRow("input 17") << 16 << QStringLiteral("A-23") << 6;
        QTest::newRow("input 18") << 17 << QStringLiteral("A-27") << 6;
        QTest::newRow("input 19") << 18 << QStringLiteral("A-31") << 6;
        QTest::newRow("input 20") << 19 << QStringLiteral("A-25") << 4;
    }
    void inputTables()
    {
        QFETCH(int, input);
        QFETCH(QString, pin);
        QFETCH(int, modes);
        // Both variants must give the same inputs, so one expected row serves both. A failed
        // QCOMPARE leaves the function at once, so a mismatch in variant 1 hides the result for
        // variant 2.
        for (int variant : {1, 2}) {
            const PdmBoardTable &table = pdmBoardTable(variant);
            QCOMPARE(table.inputPin(input), pin);
            QCOMPARE(table.inputModes(input), modes);
            const QVariantMap d = pdmDescription(variant);
            QCOMPARE(listOf(d, "inputsPins").at(input), QVariant(pin));
            QCOMPARE(listOf(d, "inputsAvailableModes").at(input), QVariant(modes));
        }
    }

    // Only the value 1 selects the variant 1 table. Zero, negative and unknown values fall back to
    // variant 2, so a description exists before a board has reported its variant.
    void descriptionFollowsReportedVariant_data()
    {
        QTest::addColumn<int>("variant");
        QTest::addColumn<QString>("output7Pin");
        QTest::addColumn<int>("output7Recommended");
        QTest::addColumn<int>("output7Max");
        QTest::addColumn<int>("pwmOutputsMax");
        QTest::newRow("not reported yet") << 0 << QStringLiteral("B-7_15_16") << 25 << 30 << 25;
        QTest::newRow("variant 1") << 1 << QStringLiteral("B-7_16") << 20 << 25 << 20;
        QTest::newRow("variant 2") << 2 << QStringLiteral("B-7_15_16") << 25 << 30 << 25;
        QTest::newRow("unknown 255") << 255 << QStringLiteral("B-7_15_16") << 25 << 30 << 25;
        QTest::newRow("negative") << -1 << QStringLiteral("B-7_15_16") << 25 << 30 << 25;
    }
    void descriptionFollowsReportedVariant()
    {
        QFETCH(int, variant);
        QFETCH(QString, output7Pin);
        QFETCH(int, output7Recommended);
        QFETCH(int, output7Max);
        QFETCH(int, pwmOutputsMax);
        const QVariantMap d = pdmDescription(variant);
        // Index 6 is output 7 and indexes 28 and 29 are the PWM outputs, the places where the two
        // variants differ. Reading them is enough to tell which table the description came from.
        QCOMPARE(listOf(d, "outputPins").at(6).toString(), output7Pin);
        QCOMPARE(listOf(d, "outputsRecommendedCurrent").at(6).toInt(), output7Recommended);
        QCOMPARE(listOf(d, "outputsMaxCurrent").at(6).toInt(), output7Max);
        QCOMPARE(listOf(d, "outputsMaxCurrent").at(28).toInt(), pwmOutputsMax);
        QCOMPARE(listOf(d, "outputsMaxCurrent").at(29).toInt(), pwmOutputsMax);
        // Addresses are compared, not contents: pdmBoardTable must return a reference to the very
        // element of pdmBoardTables(). A lookup that returned a copy with equal values would fail.
        QCOMPARE(&pdmBoardTable(variant), variant == 1 ? &pdmBoardTables()[0] : &pdmBoardTables()[1]);
    }

    void descriptionShape_data()
    {
        QTest::addColumn<int>("variant");
        QTest::newRow("variant 1") << 1;
        QTest::newRow("variant 2") << 2;
    }
    void descriptionShape()
    {
        QFETCH(int, variant);
        const QVariantMap d = pdmDescription(variant);
        // QVariantMap keeps its keys sorted, so this list must be in ascending order too, with
        // capitals before small letters: "outputPins" precedes "outputsCount". A key added to the
        // description has to be inserted here at its sorted place.
        const QStringList keys{QStringLiteral("bootInputIndex"), QStringLiteral("inputsAvailableModes"),
                               QStringLiteral("inputsCount"), QStringLiteral("inputsPins"),
                               QStringLiteral("isOutputPwm"), QStringLiteral("outputPins"),
                               QStringLiteral("outputsCount"), QStringLiteral("outputsMaxCurrent"),
                               QStringLiteral("outputsRecommendedCurrent")};
        QCOMPARE(d.keys(), keys);
        QCOMPARE(d.value(QStringLiteral("outputsCount")), QVariant(30));
        QCOMPARE(d.value(QStringLiteral("inputsCount")), QVariant(20));
        QCOMPARE(d.value(QStringLiteral("bootInputIndex")), QVariant(19));
        for (const char *key : {"outputsRecommendedCurrent", "outputsMaxCurrent", "isOutputPwm", "outputPins"})
            QCOMPARE(listOf(d, key).size(), 30);
        for (const char *key : {"inputsAvailableModes", "inputsPins"})
            QCOMPARE(listOf(d, key).size(), 20);

        const QVariantList pwm = listOf(d, "isOutputPwm");
        for (int i = 0; i < pwm.size(); ++i) {
            // The stored type is part of the contract, as a reader of the map may tell a bool from
            // an int. The next check then demands true at 28 and 29 and false at the other 28
            // places.
            QCOMPARE(pwm.at(i).typeId(), QMetaType::Bool);
            QCOMPARE(pwm.at(i).toBool(), i == 28 || i == 29);
        }
        QCOMPARE(listOf(d, "outputPins").at(0).typeId(), QMetaType::QString);
        QCOMPARE(listOf(d, "outputsRecommendedCurrent").at(0).typeId(), QMetaType::Int);
    }

    void bootInputIsPullUpOnly()
    {
        for (const PdmBoardTable &table : pdmBoardTables()) {
            // The cast gives QCOMPARE an int on both sides, whatever integer type the field has.
            QCOMPARE(int(table.bootInputIndex), 19);
            // Equality with a single shifted bit means that no other mode may be set for the boot
            // input.
            QCOMPARE(table.inputModes(table.bootInputIndex), 1 << oKiroEnums::Tic124PullUpModeBit);
        }
        // The literal 4 fixes the bit at position 2. If the enum value and the table moved
        // together, the check in the loop would still pass and this one would fail.
        QCOMPARE(listOf(pdmDescription(2), "inputsAvailableModes").at(19).toInt(), 4);
    }

    // 32 is the first index after the places read in outputTables, and -1 is the one just before
    // them. The largest int would overflow in a range check that adds to the index before
    // comparing.
    void indexOutsideTableIsNeutral_data()
    {
        QTest::addColumn<int>("index");
        QTest::newRow("-1") << -1;
        QTest::newRow("32") << 32;
        QTest::newRow("255") << 255;
        QTest::newRow("int max") << std::numeric_limits<int>::max();
    }
    void indexOutsideTableIsNeutral()
    {
        QFETCH(int, index);
        const PdmBoardTable &table = pdmBoardTable(2);
        QCOMPARE(table.recommendedCurrent(index), 0);
        QCOMPARE(table.maxCurrent(index), 0);
        QVERIFY(!table.isPwm(index));
        // isNull is stricter than isEmpty: a pin returned as "" would fail. Callers can thus tell
        // an index outside the table by a null string.
        QVERIFY(table.outputPin(index).isNull());
        QCOMPARE(table.inputModes(index), 0);
        QVERIFY(table.inputPin(index).isNull());
    }

    // Index 20 is one past the last input but still below the 32 places of the outputs, so a range
    // check that fits the outputs does not by itself cover it.
    void inputIndexPastInputs()
    {
        const PdmBoardTable &table = pdmBoardTable(1);
        QCOMPARE(table.inputModes(20), 0);
        QVERIFY(table.inputPin(20).isNull());
    }

    void buildingReplacesTargetAndLeavesCopies()
    {
        QVariantMap target{{QStringLiteral("stale"), 1}};
        const QVariantMap copy = target;
        // The target already holds a foreign key, and building must drop it. Merely inserting the
        // new keys would leave "stale" behind and make the comparison with pdmDescription(1) fail.
        buildPdmDescription(target, 1);
        QVERIFY(!target.contains(QStringLiteral("stale")));
        QCOMPARE(target, pdmDescription(1));
        // The copy shares its data with the target until the target is changed. Building must
        // detach first, so the earlier copy keeps its single entry.
        QCOMPARE(copy, (QVariantMap{{QStringLiteral("stale"), 1}}));

        // The same check with a real description: after the target is rebuilt for variant 2, the
        // copy must still give the variant 1 pin B-7_16 at index 6.
        const QVariantMap first = target;
        buildPdmDescription(target, 2);
        QCOMPARE(target, pdmDescription(2));
        QCOMPARE(listOf(first, "outputPins").at(6).toString(), QStringLiteral("B-7_16"));
        QVERIFY(first != target);
    }
};

// The moc include after this line is needed because the Q_OBJECT class is defined in a source
// file; without it the meta-object code would be missing at link time.
OKIRO_TEST_MAIN(TestPdmBoards)
#include "tst_cat_pdm_boards.moc"
