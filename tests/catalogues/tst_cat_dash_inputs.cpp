/*
 * Checks the two pin maps of the dash board, one for the older board versions and one for 4 and
 * above, against pins and texts written out here. dashBoardDescription() turns a board version
 * into a nested map, and listAt() takes one list out of it. The input number is then the position
 * in that list, so the description and the pin of an input belong together by position alone. The
 * boards share their descriptions and differ in their pins, which is why one row can serve both
 * maps.
 */
#include "DashBoardInputs.h"
#include "TestEnvironment.h"

#include <QVariantList>

using namespace catalogues;

namespace {

// A missing group or key gives an empty list instead of an error, because value() returns an
// invalid QVariant and toMap() and toList() turn that into empty containers. A mistyped name
// therefore shows up only at the caller, where at() and first() need an element to be there.
QVariantList listAt(const QVariantMap &description, const char *group, const char *key)
{
    return description.value(QLatin1String(group)).toMap().value(QLatin1String(key)).toList();
}

} // namespace

class TestDashBoardInputs : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Inputs 0 to 5 are the 5 V ones and 6 to 10 those with a pull-up. The number inside the
    // description starts again at 1 for the second kind, so input 6 is described as number 1 and
    // input 10 as number 5.
    void analogInputs_data()
    {
        QTest::addColumn<int>("input");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("pinNew");
        QTest::addColumn<QString>("pinOld");
        QTest::newRow("0") << 0 << QStringLiteral("1 Вход 5В") << QStringLiteral("23") << QStringLiteral("BR1 - 9 ");
        QTest::newRow("1") << 1 << QStringLiteral("2 Вход 5В") << QStringLiteral("22") << QStringLiteral("BR1 - 10");
        QTest::newRow("2") << 2 << QStringLiteral("3 Вход 5В") << QStringLiteral("31") << QStringLiteral("BR1 - 19");
        QTest::newRow("3") << 3 << QStringLiteral("4 Вход 5В") << QStringLiteral("21") << QStringLiteral("BR1 - 20");
        QTest::newRow("4") << 4 << QStringLiteral("5 Вход 5В") << QStringLiteral("30") << QStringLiteral("BR1 - 8 ");
        QTest::newRow("5") << 5 << QStringLiteral("6 Вход 5В") << QStringLiteral("29") << QStringLiteral("BR1 - 7 ");
        QTest::newRow("6") << 6 << QStringLiteral("1 Вход(с подтяжкой)") << QStringLiteral("34") << QStringLiteral("BR1 - 18");
        QTest::newRow("7") << 7 << QStringLiteral("2 Вход(с подтяжкой)") << QStringLiteral("33") << QStringLiteral("BR1 - 17");
        QTest::newRow("8") << 8 << QStringLiteral("3 Вход(с подтяжкой)") << QStringLiteral("32") << QStringLiteral("BR1 - 16");
        QTest::newRow("9") << 9 << QStringLiteral("4 Вход(с подтяжкой)") << QStringLiteral("25") << QStringLiteral("BR1 - 15");
        QTest::newRow("10") << 10 << QStringLiteral("5 Вход(с подтяжкой)") << QStringLiteral("24") << QStringLiteral("BR1 - 14");
    }
    void analogInputs()
    {
        QFETCH(int, input);
        QFETCH(QString, description);
        QFETCH(QString, pinNew);
        QFETCH(QString, pinOld);
        const QVariantMap newer = dashBoardDescription(4);
        const QVariantMap older = dashBoardDescription(3);
        // One expected description is used for both maps, so a text changed for one board alone
        // fails.
        QCOMPARE(listAt(newer, "analogInputs", "description").at(input), QVariant(description));
        QCOMPARE(listAt(older, "analogInputs", "description").at(input), QVariant(description));
        QCOMPARE(listAt(newer, "analogInputs", "pin").at(input), QVariant(pinNew));
        QCOMPARE(listAt(older, "analogInputs", "pin").at(input), QVariant(pinOld));
        // Every label of the older board is eight characters, trailing blanks included.
        QCOMPARE(pinOld.size(), 8);
    }

    // The two kinds are not in separate ranges as the analog ones are: inputs 0 and 3 are for Hall
    // sensors, 1 and 2 for inductive ones.
    void freqInputs_data()
    {
        QTest::addColumn<int>("input");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("pinNew");
        QTest::addColumn<QString>("pinOld");
        QTest::newRow("0 hall") << 0 << QStringLiteral("1 Вход для датчиков Холла") << QStringLiteral("13") << QStringLiteral("G1 - 4");
        QTest::newRow("1 inductive") << 1 << QStringLiteral("2 Вход для индуктивных датчиков") << QStringLiteral("16") << QStringLiteral("G1 - 5");
        QTest::newRow("2 inductive") << 2 << QStringLiteral("3 Вход для индуктивных датчиков") << QStringLiteral("8") << QStringLiteral("G1 - 6");
        QTest::newRow("3 hall") << 3 << QStringLiteral("4 Вход для датчиков Холла") << QStringLiteral("5") << QStringLiteral("G1 - 7");
    }
    void freqInputs()
    {
        QFETCH(int, input);
        QFETCH(QString, description);
        QFETCH(QString, pinNew);
        QFETCH(QString, pinOld);
        const QVariantMap newer = dashBoardDescription(4);
        const QVariantMap older = dashBoardDescription(0);
        // Both maps must keep the DI list in step with the frequency pins. For input 2 the newer
        // map has "8" in both places and the older one "G1 - 6".
        for (const QVariantMap &d : {newer, older}) {
            QCOMPARE(listAt(d, "freqInputs", "description").at(input), QVariant(description));
            QCOMPARE(listAt(d, "freqInputs", "inputIndex").at(input), QVariant(input));
            // Digital inputs 0 to 3 are the frequency inputs' pins.
            QCOMPARE(d.value(QStringLiteral("DI")).toList().at(input), listAt(d, "freqInputs", "pin").at(input));
        }
        QCOMPARE(listAt(newer, "freqInputs", "pin").at(input), QVariant(pinNew));
        QCOMPARE(listAt(older, "freqInputs", "pin").at(input), QVariant(pinOld));
    }

    // Inputs 1 and 2 have no row here because freqInputs() covers their pins by comparing DI with
    // the frequency pins.
    void digitalInputs_data()
    {
        QTest::addColumn<int>("input");
        QTest::addColumn<QString>("pinNew");
        QTest::addColumn<QString>("pinOld");
        QTest::newRow("0") << 0 << QStringLiteral("13") << QStringLiteral("G1 - 4");
        QTest::newRow("3") << 3 << QStringLiteral("5") << QStringLiteral("G1 - 7");
        QTest::newRow("4") << 4 << QStringLiteral("28") << QStringLiteral("BR1 - 12");
        QTest::newRow("5") << 5 << QStringLiteral("11") << QStringLiteral("BR1 - 11");
        QTest::newRow("6") << 6 << QStringLiteral("3") << QStringLiteral("BR1 - 2");
        QTest::newRow("7") << 7 << QStringLiteral("12") << QStringLiteral("BR1 - 1");
        // The older board has no pin for inputs 8 and 9. The text " -- " holds their places, so DI
        // has ten entries in both maps and at(8) and at(9) stay in range.
        QTest::newRow("8 no old pin") << 8 << QStringLiteral("4") << QStringLiteral(" -- ");
        QTest::newRow("9 no old pin") << 9 << QStringLiteral("20") << QStringLiteral(" -- ");
    }
    void digitalInputs()
    {
        QFETCH(int, input);
        QFETCH(QString, pinNew);
        QFETCH(QString, pinOld);
        QCOMPARE(dashBoardDescription(4).value(QStringLiteral("DI")).toList().at(input), QVariant(pinNew));
        QCOMPARE(dashBoardDescription(3).value(QStringLiteral("DI")).toList().at(input), QVariant(pinOld));
    }

    // Versions 3 and 4 sit on either side of the change from one map to the other. 5 and 255 show
    // that a higher version gets the same map as 4, not an empty one.
    void boardVersionChoosesMap_data()
    {
        QTest::addColumn<int>("boardVersion");
        QTest::addColumn<QString>("firstAnalogPin");
        QTest::newRow("0") << 0 << QStringLiteral("BR1 - 9 ");
        QTest::newRow("3") << 3 << QStringLiteral("BR1 - 9 ");
        QTest::newRow("4") << 4 << QStringLiteral("23");
        QTest::newRow("5") << 5 << QStringLiteral("23");
        QTest::newRow("255") << 255 << QStringLiteral("23");
    }
    void boardVersionChoosesMap()
    {
        QFETCH(int, boardVersion);
        QFETCH(QString, firstAnalogPin);
        QCOMPARE(listAt(dashBoardDescription(boardVersion), "analogInputs", "pin").first().toString(), firstAnalogPin);
    }

    void mapShape_data()
    {
        QTest::addColumn<int>("boardVersion");
        QTest::newRow("older") << 3;
        QTest::newRow("newer") << 4;
    }
    void mapShape()
    {
        QFETCH(int, boardVersion);
        const QVariantMap d = dashBoardDescription(boardVersion);
        // QVariantMap sorts its keys, and capitals come before small letters, so DI is first. The
        // expected lists have to be written in that order.
        QCOMPARE(d.keys(), (QStringList{QStringLiteral("DI"), QStringLiteral("analogInputs"), QStringLiteral("freqInputs")}));
        // A lookup under this key must find nothing: the digital pins are under DI, as a bare list
        // without descriptions.
        QVERIFY(!d.value(QStringLiteral("digitalInputs")).isValid());
        QCOMPARE(d.value(QStringLiteral("analogInputs")).toMap().keys(),
                 (QStringList{QStringLiteral("description"), QStringLiteral("pin")}));
        QCOMPARE(d.value(QStringLiteral("freqInputs")).toMap().keys(),
                 (QStringList{QStringLiteral("description"), QStringLiteral("inputIndex"), QStringLiteral("pin")}));
        // Lists of one group are read side by side, so their lengths must agree: 11 for analog and
        // 4 for frequency inputs. DI has 10, of which the first 4 are the frequency pins again.
        QCOMPARE(listAt(d, "analogInputs", "description").size(), 11);
        QCOMPARE(listAt(d, "analogInputs", "pin").size(), 11);
        QCOMPARE(listAt(d, "freqInputs", "description").size(), 4);
        QCOMPARE(listAt(d, "freqInputs", "pin").size(), 4);
        QCOMPARE(listAt(d, "freqInputs", "inputIndex").size(), 4);
        QCOMPARE(d.value(QStringLiteral("DI")).toList().size(), 10);
        // The index must be a number and the pin a text, even where the pin looks like a number,
        // as "23" does. The first element stands for its list here.
        QCOMPARE(listAt(d, "freqInputs", "inputIndex").first().typeId(), QMetaType::Int);
        QCOMPARE(listAt(d, "analogInputs", "pin").first().typeId(), QMetaType::QString);
    }

    void callerCopyDoesNotChangeTable()
    {
        // QVariantMap shares its data until one side writes, so the edits below must detach this
        // copy. insert() replaces the DI list with an empty one, and the second call must still
        // find all ten pins.
        QVariantMap copy = dashBoardDescription(4);
        copy.insert(QStringLiteral("DI"), QVariantList());
        copy.remove(QStringLiteral("analogInputs"));
        const QVariantMap again = dashBoardDescription(4);
        QCOMPARE(again.value(QStringLiteral("DI")).toList().size(), 10);
        QVERIFY(again.contains(QStringLiteral("analogInputs")));
        // Comparing the whole maps catches changes that the two checks above don't look at, and
        // ties version 4 to its entry in the table.
        QCOMPARE(again, dashBoardDescriptions()[DashBoardVersion4AndAbove]);
    }
};

OKIRO_TEST_MAIN(TestDashBoardInputs)
#include "tst_cat_dash_inputs.moc"
