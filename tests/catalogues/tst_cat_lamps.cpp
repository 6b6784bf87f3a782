/*
 * Checks the lamp catalogue, a list of maps with an index, a name and an icon for each lamp, first
 * entry by entry and then as a whole. Two numbers must be kept apart: the position in the list,
 * which lampsCatalogue() is read by, and the lamp index stored in the entry, which
 * lampNameForIndex() takes and which equals the lamp's value in oKiroEnums. The offset between
 * them changes along the list, so neither can stand in for the other.
 */
#include "Lamps.h"
#include "OkiroEnums.h"
#include "TestEnvironment.h"

#include <QVariantMap>

#include <algorithm>

using namespace catalogues;

class TestLamps : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The index is the position plus 1 up to position 22, except that positions 8 and 9 are
    // swapped, and the position plus 2 from 23 on, because index 24 has no entry: position 22
    // holds 23 and position 23 holds 25.
    void catalogueRows_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("lampIndex");
        // The expected index is given twice, as a literal and from the enum, so that renumbering
        // the enum fails a test instead of quietly changing the expected value with it.
        QTest::addColumn<int>("slot");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("icon");
        QTest::newRow("0 Lamp_ABS") << 0 << 1 << int(oKiroEnums::Lamp_ABS) << QStringLiteral("Неисправность ABS") << QStringLiteral("qrc:/OKIRO/images/icons/abs.svg");
        QTest::newRow("1 Lamp_LeftTurn") << 1 << 2 << int(oKiroEnums::Lamp_LeftTurn) << QStringLiteral("Левый поворотник") << QStringLiteral("qrc:/OKIRO/images/skins/dash_rimu/main/povorotnik_l.svg");
        QTest::newRow("2 Lamp_RightTurn") << 2 << 3 << int(oKiroEnums::Lamp_RightTurn) << QStringLiteral("Правый поворотник") << QStringLiteral("qrc:/OKIRO/images/skins/dash_rimu/main/povorotnik_p.svg");
        QTest::newRow("3 Lamp_ParkingLights") << 3 << 4 << int(oKiroEnums::Lamp_ParkingLights) << QStringLiteral("Габаритные огни/Ближний свет") << QStringLiteral("qrc:/OKIRO/images/skins/dash_rimu/main/fari_b.svg");
        QTest::newRow("4 Lamp_HighBeam_Lights") << 4 << 5 << int(oKiroEnums::Lamp_HighBeam_Lights) << QStringLiteral("Дальний свет") << QStringLiteral("qrc:/OKIRO/images/skins/dash_rimu/main/fari_d.svg");
        QTest::newRow("5 Lamp_CheckEngine") << 5 << 6 << int(oKiroEnums::Lamp_CheckEngine) << QStringLiteral("Неисправность двигателя") << QStringLiteral("qrc:/OKIRO/images/skins/dash_rimu/main/check_engine.svg");
        QTest::newRow("6 Lamp_FrontDiffOn") << 6 << 7 << int(oKiroEnums::Lamp_FrontDiffOn) << QStringLiteral("Индикатор передней блокировки дифф.") << QStringLiteral("qrc:/OKIRO/images/icons/awd_front_lock.svg");
        QTest::newRow("7 Lamp_MiddleDiffOn") << 7 << 8 << int(oKiroEnums::Lamp_MiddleDiffOn) << QStringLiteral("Индикатор меж-осевой блокировки дифф.") << QStringLiteral("qrc:/OKIRO/images/icons/awd_central_lock.svg");
        // List order leaves index order here: index 10 comes before index 9. Code that sorts the
        // list or computes the index from the position would get these two wrong.
        QTest::newRow("8 Lamp_4WdOn") << 8 << 10 << int(oKiroEnums::Lamp_4WdOn) << QStringLiteral("Индикатор полного привода") << QStringLiteral("qrc:/OKIRO/images/icons/awd_4wdOn.svg");
        QTest::newRow("9 Lamp_RearDiffOn") << 9 << 9 << int(oKiroEnums::Lamp_RearDiffOn) << QStringLiteral("Индикатор задней блокировки дифф.") << QStringLiteral("qrc:/OKIRO/images/icons/awd_rear_lock.svg");
        QTest::newRow("10 Lamp_4WdError") << 10 << 11 << int(oKiroEnums::Lamp_4WdError) << QStringLiteral("Неисправность полного привода") << QStringLiteral("qrc:/OKIRO/images/icons/4WD_error.svg");
        QTest::newRow("11 Lamp_OdOff") << 11 << 12 << int(oKiroEnums::Lamp_OdOff) << QStringLiteral("OverDrive OFF") << QStringLiteral("qrc:/OKIRO/images/icons/OD_off.svg");
        QTest::newRow("12 Lamp_BrakesError") << 12 << 13 << int(oKiroEnums::Lamp_BrakesError) << QStringLiteral("Неисправность тормозной системы") << QStringLiteral("qrc:/OKIRO/images/icons/brakes.svg");
        QTest::newRow("13 Lamp_OpenedDoors") << 13 << 14 << int(oKiroEnums::Lamp_OpenedDoors) << QStringLiteral("Открыта дверь") << QStringLiteral("qrc:/OKIRO/images/icons/doors.svg");
        QTest::newRow("14 Lamp_LowOilPressure") << 14 << 15 << int(oKiroEnums::Lamp_LowOilPressure) << QStringLiteral("Низкое давление масла") << QStringLiteral("qrc:/OKIRO/images/icons/oilPressure_red.svg");
        QTest::newRow("15 Lamp_DCCD_AutoMode") << 15 << 16 << int(oKiroEnums::Lamp_DCCD_AutoMode) << QStringLiteral("DCCD Auto") << QStringLiteral("qrc:/OKIRO/images/skins/dash_rimu/DCCD/DCCD_V0_AUTO.svg");
        // The DCCD lamps count down while the index rises: lamp n has index 23 - n, so 6 has 17
        // and 1 has 22.
        QTest::newRow("16 Lamp_DCCD_6_Lock") << 16 << 17 << int(oKiroEnums::Lamp_DCCD_6_Lock) << QStringLiteral("DCCD Lock") << QStringLiteral("qrc:/OKIRO/images/skins/dash_rimu/DCCD/DCCD_V0_MODE0_6.svg");
        QTest::newRow("17 Lamp_DCCD_5") << 17 << 18 << int(oKiroEnums::Lamp_DCCD_5) << QStringLiteral("DCCD 85%") << QStringLiteral("qrc:/OKIRO/images/skins/dash_rimu/DCCD/DCCD_V0_MODE0_5.svg");
        QTest::newRow("18 Lamp_DCCD_4") << 18 << 19 << int(oKiroEnums::Lamp_DCCD_4) << QStringLiteral("DCCD 65%") << QStringLiteral("qrc:/OKIRO/images/skins/dash_rimu/DCCD/DCCD_V0_MODE0_4.svg");
        QTest::newRow("19 Lamp_DCCD_3") << 19 << 20 << int(oKiroEnums::Lamp_DCCD_3) << QStringLiteral("DCCD 35%") << QStringLiteral("qrc:/OKIRO/images/skins/dash_rimu/DCCD/DCCD_V0_MODE0_3.svg");
        QTest::newRow("20 Lamp_DCCD_2") << 20 << 21 << int(oKiroEnums::Lamp_DCCD_2) << QStringLiteral("DCCD 15%") << QStringLiteral("qrc:/OKIRO/images/skins/dash_rimu/DCCD/DCCD_V0_MODE0_2.svg");
        QTest::newRow("21 Lamp_DCCD_1") << 21 << 22 << int(oKiroEnums::Lamp_DCCD_1) << QStringLiteral("DCCD 0%") << QStringLiteral("qrc:/OKIRO/images/skins/dash_rimu/DCCD/DCCD_V0_MODE0_1.svg");
        QTest::newRow("22 Lamp_Launch") << 22 << 23 << int(oKiroEnums::Lamp_Launch) << QStringLiteral("Launch control") << QStringLiteral("qrc:/OKIRO/images/icons/rocket.svg");
        // From here to the end the lamps have no icon. User lamp n has index 24 + n, so User 7 has
        // 31.
        QTest::newRow("23 Lamp_User1") << 23 << 25 << int(oKiroEnums::Lamp_User1) << QStringLiteral("User 1 (без иконки)") << QString();
        QTest::newRow("24 Lamp_User2") << 24 << 26 << int(oKiroEnums::Lamp_User2) << QStringLiteral("User 2 (без иконки)") << QString();
        QTest::newRow("25 Lamp_User3") << 25 << 27 << int(oKiroEnums::Lamp_User3) << QStringLiteral("User 3 (без иконки)") << QString();
        QTest::newRow("26 Lamp_User4") << 26 << 28 << int(oKiroEnums::Lamp_User4) << QStringLiteral("User 4 (без иконки)") << QString();
        QTest::newRow("27 Lamp_User5") << 27 << 29 << int(oKiroEnums::Lamp_User5) << QStringLiteral("User 5 (без иконки)") << QString();
        QTest::newRow("28 Lamp_User6") << 28 << 30 << int(oKiroEnums::Lamp_User6) << QStringLiteral("User 6 (без иконки)") << QString();
        QTest::newRow("29 Lamp_User7") << 29 << 31 << int(oKiroEnums::Lamp_User7) << QStringLiteral("User 7 (без иконки)") << QString();
        QTest::newRow("30 Lamp_Gear_Neutral") << 30 << 32 << int(oKiroEnums::Lamp_Gear_Neutral) << QStringLiteral("Передача: Нейтраль") << QString();
        QTest::newRow("31 Lamp_Gear_Reverse") << 31 << 33 << int(oKiroEnums::Lamp_Gear_Reverse) << QStringLiteral("Передача: Задний ход") << QString();
        QTest::newRow("32 Lamp_Gear_Parking") << 32 << 34 << int(oKiroEnums::Lamp_Gear_Parking) << QStringLiteral("Передача: Парковка") << QString();
        QTest::newRow("33 Lamp_Gear_Drive") << 33 << 35 << int(oKiroEnums::Lamp_Gear_Drive) << QStringLiteral("Передача: Drive") << QString();
        QTest::newRow("34 Lamp_Gear_Manuall") << 34 << 36 << int(oKiroEnums::Lamp_Gear_Manuall) << QStringLiteral("Передача: Ручной режим") << QString();
        // Gear n has index 36 + n: gear 1 has 37 and gear 8 has 44, the highest index in the
        // catalogue.
        QTest::newRow("35 Lamp_Gear_1") << 35 << 37 << int(oKiroEnums::Lamp_Gear_1) << QStringLiteral("Передача: 1") << QString();
        QTest::newRow("36 Lamp_Gear_2") << 36 << 38 << int(oKiroEnums::Lamp_Gear_2) << QStringLiteral("Передача: 2") << QString();
        QTest::newRow("37 Lamp_Gear_3") << 37 << 39 << int(oKiroEnums::Lamp_Gear_3) << QStringLiteral("Передача: 3") << QString();
        QTest::newRow("38 Lamp_Gear_4") << 38 << 40 << int(oKiroEnums::Lamp_Gear_4) << QStringLiteral("Передача: 4") << QString();
        QTest::newRow("39 Lamp_Gear_5") << 39 << 41 << int(oKiroEnums::Lamp_Gear_5) << QStringLiteral("Передача: 5") << QString();
        QTest::newRow("40 Lamp_Gear_6") << 40 << 42 << int(oKiroEnums::Lamp_Gear_6) << QStringLiteral("Передача: 6") << QString();
        QTest::newRow("41 Lamp_Gear_7") << 41 << 43 << int(oKiroEnums::Lamp_Gear_7) << QStringLiteral("Передача: 7") << QString();
        QTest::newRow("42 Lamp_Gear_8") << 42 << 44 << int(oKiroEnums::Lamp_Gear_8) << QStringLiteral("Передача: 8") << QString();
    }
    void catalogueRows()
    {
        QFETCH(int, position);
        QFETCH(int, lampIndex);
        QFETCH(int, slot);
        QFETCH(QString, name);
        QFETCH(QString, icon);
        // Tests the row itself before the catalogue is read: a failure here means that the literal
        // and the enum disagree.
        QCOMPARE(lampIndex, slot);
        // toMap() gives an empty map if the element is not a map, and the checks below then fail
        // on the missing values.
        const QVariantMap entry = lampsCatalogue().at(position).toMap();
        QCOMPARE(entry.value(QStringLiteral("lampIndex")), QVariant(lampIndex));
        QCOMPARE(entry.value(QStringLiteral("lampName")), QVariant(name));
        // Lamps without icon carry an empty text, not a missing key.
        QVERIFY(entry.contains(QStringLiteral("icon")));
        // toString() turns an invalid value into an empty text, and comparing QStrings treats null
        // and empty as equal. For a lamp without icon this line alone would therefore pass even
        // with the value absent; the key check above and the type check below rule that out.
        QCOMPARE(entry.value(QStringLiteral("icon")).toString(), icon);
        QCOMPARE(entry.value(QStringLiteral("icon")).typeId(), QMetaType::QString);
        // Three keys and no more: lampIndex, lampName and icon.
        QCOMPARE(entry.size(), 3);
        // Takes the lamp index, not the position: for position 8 it is asked for 10 and must give
        // the same name as the entry.
        QCOMPARE(lampNameForIndex(lampIndex), name);
    }

    void catalogueCoversSlotsExceptNitro()
    {
        const QVariantList &catalogue = lampsCatalogue();
        // 43 entries are the numbers 1 to 44 without 24.
        QCOMPARE(catalogue.size(), 43);
        QList<int> indexes;
        // An entry without a lampIndex would add 0 here, which is not among the expected numbers,
        // so it fails in the last comparison.
        for (const QVariant &v : catalogue)
            indexes.append(v.toMap().value(QStringLiteral("lampIndex")).toInt());
        // The order has to be looked at before the sort below, which puts 9 and 10 back in numeric
        // order.
        QCOMPARE(indexes.at(8), 10);
        QCOMPARE(indexes.at(9), 9);
        QVERIFY(!indexes.contains(int(oKiroEnums::Lamp_Nitro)));
        // Once sorted, the list shows gaps and duplicates whatever the catalogue's order: with 43
        // entries, an index that appears twice means that another is absent.
        std::sort(indexes.begin(), indexes.end());
        QList<int> expected;
        for (int i = 1; i <= 44; ++i) {
            if (i != 24)
                expected.append(i);
        }
        QCOMPARE(indexes, expected);
    }

    // Action_No and Lamp_Nitro are enum values without a catalogue entry. 45 is the first number
    // past the last lamp, 63 lies further out and -1 lies below the range.
    void slotWithoutLampHasNoName_data()
    {
        QTest::addColumn<int>("lampIndex");
        QTest::newRow("no action") << int(oKiroEnums::Action_No);
        QTest::newRow("nitro") << int(oKiroEnums::Lamp_Nitro);
        QTest::newRow("45") << 45;
        QTest::newRow("63") << 63;
        QTest::newRow("-1") << -1;
    }
    void slotWithoutLampHasNoName()
    {
        QFETCH(int, lampIndex);
        // The result must be null, not merely empty, so it differs from a name that exists but has
        // no text.
        QVERIFY(lampNameForIndex(lampIndex).isNull());
    }

    void callerCopyDoesNotChangeCatalogue()
    {
        QVariantList copy = lampsCatalogue();
        // toMap() returns a map of its own, so the changed one has to be put back through copy[0];
        // without that step the new name would never reach the copied list.
        QVariantMap first = copy.first().toMap();
        first.insert(QStringLiteral("lampName"), QStringLiteral("changed"));
        copy[0] = first;
        copy.removeLast();
        // Each edit has its check: the count would show the removed last lamp, and the name of the
        // first lamp would show the renaming.
        QCOMPARE(lampsCatalogue().size(), 43);
        QCOMPARE(lampsCatalogue().first().toMap().value(QStringLiteral("lampName")).toString(),
                 QStringLiteral("Неисправность ABS"));
    }
};

// The class is declared in a .cpp, so its moc output has to be included below for the slots to be
// found and run.
OKIRO_TEST_MAIN(TestLamps)
#include "tst_cat_lamps.moc"
