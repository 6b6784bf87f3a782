/*
 * Checks two lookup tables: unit names in a Latin and a Russian list, and ECU protocols with their
 * name and is4PDM flag. In both, the position is the key, so the tests compare the whole lists,
 * the single-value functions and the literal rows with one another. The module list is a subset of
 * the dash list, so there the index and the protocol value part ways and "idd" carries the value.
 * Positions outside a table must give a null string or false instead of failing.
 */
#include "OkiroEnums.h"
#include "TestEnvironment.h"
#include "UnitsAndProtocols.h"

#include <QMetaEnum>
#include <QVariantMap>

using namespace catalogues;

class TestUnitsAndProtocols : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Positions 0 and 6 are deliberately empty names that still take up a place; removing one
    // would shift the units after it. The blank before kPa and Bar belongs to the name, so a value
    // and its unit can be joined directly.
    void unitsFollowLanguageFlag_data()
    {
        QTest::addColumn<int>("isRu");
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("expected");
        QTest::newRow("latin none") << 0 << 0 << QString();
        QTest::newRow("latin C") << 0 << 1 << QStringLiteral("C");
        QTest::newRow("latin kPa") << 0 << 2 << QStringLiteral(" kPa");
        QTest::newRow("latin Bar") << 0 << 3 << QStringLiteral(" Bar");
        QTest::newRow("latin percent") << 0 << 4 << QStringLiteral("%");
        QTest::newRow("latin volt") << 0 << 5 << QStringLiteral("V");
        QTest::newRow("latin none 6") << 0 << 6 << QString();
        QTest::newRow("latin speed") << 0 << 7 << QStringLiteral("km.h");
        QTest::newRow("latin G") << 0 << 8 << QStringLiteral("G");
        QTest::newRow("russian none") << 1 << 0 << QString();
        QTest::newRow("russian kPa") << 1 << 2 << QStringLiteral(" кПа");
        QTest::newRow("russian Bar") << 1 << 3 << QStringLiteral(" Бар");
        QTest::newRow("russian volt") << 1 << 5 << QStringLiteral("В");
        QTest::newRow("russian none 6") << 1 << 6 << QString();
        QTest::newRow("russian speed") << 1 << 7 << QStringLiteral("км/ч");
        QTest::newRow("russian G") << 1 << 8 << QStringLiteral("G");
        // Any non-zero flag selects Russian, not only 1.
        QTest::newRow("flag 2 is russian") << 2 << 5 << QStringLiteral("В");
        QTest::newRow("flag 255 is russian") << 255 << 3 << QStringLiteral(" Бар");
        QTest::newRow("flag -1 is russian") << -1 << 7 << QStringLiteral("км/ч");
    }
    void unitsFollowLanguageFlag()
    {
        QFETCH(int, isRu);
        QFETCH(int, position);
        QFETCH(QString, expected);
        const QStringList list = units(isRu);
        // The length is checked before at(position), since a failed QCOMPARE returns and so
        // prevents an access past a short list. The last row uses position 8, the final one of 9.
        QCOMPARE(list.size(), 9);
        QCOMPARE(list.at(position), expected);
        // unitName must agree with the list from units() for the same flag, so a caller can use
        // either one.
        QCOMPARE(unitName(isRu, position), expected);
    }

    void unitListsPairByPosition()
    {
        const UnitNameLists &lists = unitNameLists();
        QCOMPARE(lists.latin.size(), unitCount);
        QCOMPARE(lists.russian.size(), unitCount);
        // Flag 0 must give the Latin list and flag 1 the Russian one; a swap of the two would be
        // caught here for the lists as a whole.
        QCOMPARE(lists.latin, units(0));
        QCOMPARE(lists.russian, units(1));
        // Celsius is the Latin letter C in both lists; the Russian volt is the
        // Cyrillic letter Ve, not a Latin B.
        QCOMPARE(lists.latin.at(UnitCelsius), QString(QChar(0x43)));
        // The Cyrillic letter Es, U+0421, looks the same as the Latin C, so the code point is
        // compared instead of a literal that could hide the wrong letter.
        QCOMPARE(lists.russian.at(UnitCelsius), QString(QChar(0x43)));
        QCOMPARE(lists.russian.at(UnitVolt), QString(QChar(0x0412)));
        // Only the pressure units start with a blank.
        for (int i = 0; i < unitCount; ++i) {
            // The comparison works both ways: the two pressure units must have the blank and the
            // other seven must not. The empty names at 0 and 6 count as having none.
            const bool pressure = i == UnitKiloPascal || i == UnitBar;
            QCOMPARE(lists.latin.at(i).startsWith(QLatin1Char(' ')), pressure);
            QCOMPARE(lists.russian.at(i).startsWith(QLatin1Char(' ')), pressure);
        }
    }

    // The lists have 9 names, positions 0 to 8, so 9 is the first position past the end.
    void unitNameOutsideListIsEmpty_data()
    {
        QTest::addColumn<int>("position");
        QTest::newRow("-1") << -1;
        QTest::newRow("9") << 9;
        QTest::newRow("255") << 255;
    }
    void unitNameOutsideListIsEmpty()
    {
        QFETCH(int, position);
        // A null string sets a position outside the list apart from one whose name is merely
        // empty, if the list stores the latter as "".
        QVERIFY(unitName(0, position).isNull());
        QVERIFY(unitName(1, position).isNull());
    }

    // The enum values are cast because the column is declared as int, and QTest requires the
    // streamed value to have the column's type. The rows cover part of the 22 protocols, including
    // the first and the last; dashListIndexIsProtocolValue walks through the whole list.
    void ecuProtocolTable_data()
    {
        QTest::addColumn<int>("protocol");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("is4PDM");
        QTest::newRow("none") << int(oKiroEnums::EcuNone) << QStringLiteral("Не выбрано") << true;
        QTest::newRow("obd") << int(oKiroEnums::CanOBD) << QStringLiteral("CAN OBD-II (500 kBit/s)") << false;
        QTest::newRow("kline") << int(oKiroEnums::KlineOBD) << QStringLiteral("Kline to Can adapter OBD-II") << false;
        QTest::newRow("g4") << int(oKiroEnums::CanLinkG4) << QStringLiteral("Link G4 Can GenericDash") << true;
        QTest::newRow("g4plus") << int(oKiroEnums::CanLinkG4Plus) << QStringLiteral("Link G4X/+ Can GenericDash") << true;
        QTest::newRow("m800") << int(oKiroEnums::CanMotecM800Set3) << QStringLiteral("Motec M800 Can Set 3") << true;
        QTest::newRow("autronic") << int(oKiroEnums::CanAutronicRs232) << QStringLiteral("Autronic SM4(v1.09) Rs-232") << false;
        QTest::newRow("aemnet") << int(oKiroEnums::CanAemNetInfity) << QStringLiteral("AEMnet") << true;
        QTest::newRow("tundra") << int(oKiroEnums::CanToyotaTundra2012) << QStringLiteral("Toyota Tundra 2012 (500 kBit/s)") << false;
        QTest::newRow("abit") << int(oKiroEnums::CanAbit) << QStringLiteral("Абит") << true;
        QTest::newRow("vems") << int(oKiroEnums::CanVemsHDLC) << QStringLiteral("Vems HDLC Rs-232") << false;
        QTest::newRow("m1") << int(oKiroEnums::CanMotecM1) << QStringLiteral("Motec M1") << true;
        QTest::newRow("evo") << int(oKiroEnums::CanEvoX) << QStringLiteral("Mitsubishi Evo X (500 kBit/s)") << false;
        QTest::newRow("syvecs") << int(oKiroEnums::CanSyvecsS7i) << QStringLiteral("Syvecs S7i Default") << true;
        QTest::newRow("ecumaster can") << int(oKiroEnums::CanEcumaster) << QStringLiteral("Ecumaster CAN") << true;
        QTest::newRow("ecumaster rs") << int(oKiroEnums::CanEcumasterRs232) << QStringLiteral("Ecumaster Rs232") << false;
        QTest::newRow("gems, last") << int(oKiroEnums::CanGems) << QStringLiteral("GEMS CAN") << false;
    }
    void ecuProtocolTable()
    {
        QFETCH(int, protocol);
        QFETCH(QString, name);
        QFETCH(bool, is4PDM);
        QCOMPARE(ecuProtocolName(protocol), name);
        QCOMPARE(ecuProtocolIs4PDM(protocol), is4PDM);
        // The protocol value is used directly as the index into the dash list. An entry out of
        // place would show up as a wrong "idd" here.
        const QVariantMap entry = ecuList_oKiro().at(protocol).toMap();
        QCOMPARE(entry.value(QStringLiteral("idd")), QVariant(protocol));
        QCOMPARE(entry.value(QStringLiteral("name")), QVariant(name));
        QCOMPARE(entry.value(QStringLiteral("is4PDM")), QVariant(is4PDM));
    }

    void dashListIndexIsProtocolValue()
    {
        const QVariantList list = ecuList_oKiro();
        // The literal length and the enum's key count are both compared, so a protocol added to
        // the enum alone, or to the list alone, fails.
        QCOMPARE(list.size(), 22);
        // Every protocol value the program knows has exactly one entry.
        QCOMPARE(QMetaEnum::fromType<oKiroEnums::EcuProtocols>().keyCount(), list.size());
        // Equal counts would not reveal two swapped entries, so each "idd" is compared with its
        // index. The entry size of 3 also rules out extra keys.
        for (int k = 0; k < list.size(); ++k) {
            const QVariantMap entry = list.at(k).toMap();
            QCOMPARE(entry.size(), 3);
            QCOMPARE(entry.value(QStringLiteral("idd")).typeId(), QMetaType::Int);
            QCOMPARE(entry.value(QStringLiteral("idd")).toInt(), k);
            QCOMPARE(entry.value(QStringLiteral("name")).typeId(), QMetaType::QString);
            QCOMPARE(entry.value(QStringLiteral("is4PDM")).typeId(), QMetaType::Bool);
        }
    }

    void moduleListKeepsProtocolValues()
    {
        const QVariantList dash = ecuList_oKiro();
        const QVariantList module = ecuList_PDM();
        QCOMPARE(module.size(), 11);
        // Values of the protocols in the module list, in ascending order and with gaps: index 5
        // holds protocol 9, for example. Code that took the list index for the protocol would pick
        // the wrong one from index 1 on.
        const QList<int> expected{0, 3, 4, 5, 6, 9, 12, 13, 15, 18, 19};
        QList<int> idds;
        for (const QVariant &v : module) {
            const QVariantMap entry = v.toMap();
            const int idd = entry.value(QStringLiteral("idd")).toInt();
            idds.append(idd);
            // Indexing the dash list by "idd" relies on its index being the protocol value. The
            // whole entry must match, so the name and flag cannot differ between the two lists.
            QCOMPARE(entry, dash.at(idd).toMap());
            QVERIFY(entry.value(QStringLiteral("is4PDM")).toBool());
        }
        QCOMPARE(idds, expected);
        // The second entry is Link G4: its value is 3, not its index 1.
        QCOMPARE(module.at(1).toMap().value(QStringLiteral("idd")).toInt(), 3);
    }

    // "No ECU" has the value 0 and its is4PDM flag set, so it belongs to both lists and index 0
    // means the same in each.
    void noEcuComesFirstInBothLists()
    {
        const QString none = QStringLiteral("Не выбрано");
        QCOMPARE(ecuList_oKiro().first().toMap().value(QStringLiteral("name")).toString(), none);
        QCOMPARE(ecuList_PDM().first().toMap().value(QStringLiteral("name")).toString(), none);
        QCOMPARE(ecuList_PDM().first().toMap().value(QStringLiteral("idd")).toInt(), 0);
    }

    void protocolOutsideTable_data()
    {
        QTest::addColumn<int>("protocol");
        QTest::newRow("-1") << -1;
        QTest::newRow("22") << 22;
        QTest::newRow("255") << 255;
    }
    void protocolOutsideTable()
    {
        // False is also a valid answer for a protocol in the table, such as CanOBD, so only the
        // null name shows that a value is out of range. The table ends at 21, which makes 22 the
        // first such value.
        QFETCH(int, protocol);
        QVERIFY(ecuProtocolName(protocol).isNull());
        QVERIFY(!ecuProtocolIs4PDM(protocol));
    }
};

OKIRO_TEST_MAIN(TestUnitsAndProtocols)
#include "tst_cat_units_protocols.moc"
