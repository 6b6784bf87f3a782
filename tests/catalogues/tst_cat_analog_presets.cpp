/*
 * Checks the tables of analog presets, sensor groups and input sources against texts and counts
 * written out here, so a changed, moved or dropped entry fails a test. Qt Test calls the private
 * slots one by one; a slot ending in _data fills a table, and the slot of the same name without
 * that ending then runs once for each row. Position carries the meaning: an enum value picks a
 * list or a name, and a position in the list picks the preset. The slots share no state.
 */
#include "AnalogPresets.h"
#include "OkiroEnums.h"
#include "TestEnvironment.h"

#include <QMetaEnum>

using namespace catalogues;

class TestAnalogPresets : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void oneListPerGroup()
    {
        const QList<QStringList> lists = analogPresetNames();
        // Checked first because a failed QCOMPARE leaves the slot: with more than twelve lists,
        // sizes.at(g) below would read past its end.
        QCOMPARE(lists.size(), 12);
        // keyCount() counts the names in the enum, so a group added there without a list of its
        // own fails here.
        QCOMPARE(QMetaEnum::fromType<oKiroEnums::AnalogGroups>().keyCount(), lists.size());
        // Sizes in group order, 50 presets in all. Groups 0, 3 and 7 have an empty list rather
        // than none, which keeps the later groups at their own number: group 4 has 7 presets and
        // group 11 has 3.
        const QList<int> sizes{0, 16, 14, 0, 7, 4, 3, 0, 1, 1, 1, 3};
        for (int g = 0; g < lists.size(); ++g) {
            QCOMPARE(lists.at(g).size(), sizes.at(g));
            QCOMPARE(analogPresetNamesOfGroup(g), lists.at(g));
        }
    }

    // The names are compared character for character, so the two blanks in the first row and the
    // spellings in the map rows belong to the expected value. The rows for the last position of a
    // list also fail when an entry before it is added or removed.
    void presetNames_data()
    {
        // The column types must match the QFETCH types in presetNames(); the enum values are cast
        // to int for that reason.
        QTest::addColumn<int>("group");
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("name");
        using E = oKiroEnums;
        QTest::newRow("pressure first, double blank") << int(E::Liquid_pressure_analog) << 0
            << QStringLiteral("AEM 30-2131-15G - 15  PSIg Brass Sensor 0-5 вольт");
        QTest::newRow("pressure 3") << int(E::Liquid_pressure_analog) << 3
            << QStringLiteral("AEM 30-2130-100 - 100 PSIg Stainless Sensor 0-5 вольт");
        QTest::newRow("pressure 8") << int(E::Liquid_pressure_analog) << 8 << QStringLiteral("30 psi 0.5в - 4.5в");
        QTest::newRow("pressure 12") << int(E::Liquid_pressure_analog) << 12 << QStringLiteral("0-2 Бар 0.5в - 4.5в");
        QTest::newRow("pressure last") << int(E::Liquid_pressure_analog) << 15
            << QStringLiteral("0-10 Бар 4.5в - 0.5в Defi");
        QTest::newRow("map first") << int(E::Map_analog) << 0
            << QStringLiteral("AEM 30-2131-30 - 30 PSIa or 2 Bar Brass Sensor 0-5 вольт");
        QTest::newRow("map Senso") << int(E::Map_analog) << 1
            << QStringLiteral("AEM 30-2131-50 - 50 PSIa or 3.5 Bar Brass Senso 0-5 вольт");
        QTest::newRow("map Sensor Sensor") << int(E::Map_analog) << 6
            << QStringLiteral("AEM 30-2130-75 - 75 PSIa or 5 Bar Stainless Sensor Sensor 0-5 вольт");
        QTest::newRow("map 7") << int(E::Map_analog) << 7 << QStringLiteral("-1 до 2 бар 0.05-5 вольт");
        QTest::newRow("map 8") << int(E::Map_analog) << 8 << QStringLiteral("-14.5 до 30 PSI 0.5-4.5 вольт");
        QTest::newRow("map last") << int(E::Map_analog) << 13 << QStringLiteral("Defi PDF00603S");
        QTest::newRow("liquid temp first") << int(E::Liquid_temperature_thermistor_analog) << 0
            << QStringLiteral("AEM 30-2012 - 1/8 Temperature Sensor");
        QTest::newRow("liquid temp last") << int(E::Liquid_temperature_thermistor_analog) << 6
            << QStringLiteral("PT1000");
        QTest::newRow("wideband last") << int(E::Wideband_analog) << 3
            << QStringLiteral("Innovate LC-1 Wideband (Gasoline) 0V - 7.35, 5V - 22.35");
        QTest::newRow("egt 0") << int(E::Egt_analog) << 0 << QStringLiteral("AEM 30-0305, 30-5131 - EGT 5 вольт");
        QTest::newRow("egt last") << int(E::Egt_analog) << 2 << QStringLiteral("AD597 with divider 4K7/3K +/- 10C");
        QTest::newRow("air temp") << int(E::Air_temperature_thermistor_analog) << 0
            << QStringLiteral("AEM 30-2010 - Air Temp Sensor термистор");
        QTest::newRow("level 5V") << int(E::Level_5V_analog) << 0
            << QStringLiteral("SAMSONAS секвентальная кпп, 5 передач(5В подключение)");
        QTest::newRow("level varistor") << int(E::Level_varistor_analog) << 0
            << QStringLiteral("SAMSONAS секвентальная кпп, 5 передач(белый и черный провода)");
        QTest::newRow("high pressure last") << int(E::HighPressureSensors_5V) << 2
            << QStringLiteral("AEM 30-2130-2000 - 2000 PSIg Stainless Sensor 0-5 вольт");
    }
    void presetNames()
    {
        QFETCH(int, group);
        QFETCH(int, position);
        QFETCH(QString, name);
        QCOMPARE(analogPresetNames().at(group).at(position), name);
    }

    void degreeIsMasculineOrdinalSign()
    {
        const QString name = analogPresetNamesOfGroup(oKiroEnums::Liquid_temperature_thermistor_analog).at(1);
        // The bytes C2 BA are UTF-8 for U+00BA; the degree sign U+00B0, which looks much the same,
        // would be C2 B0. The literal is split before C because C is a hex digit and would
        // otherwise be read as part of the escape.
        QCOMPARE(name.toUtf8(), QByteArray("TK_CGQ06 (Made in China) +/- 10 \xc2\xba" "C"));
    }

    void highPressureRepeatsPressureNames()
    {
        const QStringList pressure = analogPresetNamesOfGroup(oKiroEnums::Liquid_pressure_analog);
        // mid(5, 3) takes positions 5, 6 and 7, so position 2 of the high pressure group has the
        // name of liquid pressure position 7. A position therefore means nothing without its
        // group.
        QCOMPARE(analogPresetNamesOfGroup(oKiroEnums::HighPressureSensors_5V), pressure.mid(5, 3));
    }

    // indexOf() gives -1 for an absent name, so this fails both when the preset moves and when its
    // text changes. A preset inserted ahead of it would make positions already stored name a
    // different preset.
    void presetPositionIsTableId()
    {
        // Choosing this preset for a sensor stores its position as analogTableID.
        QCOMPARE(analogPresetNamesOfGroup(oKiroEnums::Map_analog).indexOf(QStringLiteral("Defi PDF00603S")), 13);
    }

    void groupOutsideTableHasNoList_data()
    {
        QTest::addColumn<int>("group");
        // 12 is the first number past the twelve lists, 40 lies well beyond and -1 lies below; a
        // plain at() would be out of range for each of them.
        QTest::newRow("12") << 12;
        QTest::newRow("40") << 40;
        QTest::newRow("-1") << -1;
    }
    void groupOutsideTableHasNoList()
    {
        QFETCH(int, group);
        QVERIFY(analogPresetNamesOfGroup(group).isEmpty());
    }

    void groupNames_data()
    {
        QTest::addColumn<int>("group");
        QTest::addColumn<QString>("name");
        using E = oKiroEnums;
        QTest::newRow("none") << int(E::AnalogNone) << QStringLiteral("нет(или другое..)");
        QTest::newRow("pressure") << int(E::Liquid_pressure_analog) << QStringLiteral("Давление(Относительное)");
        QTest::newRow("map") << int(E::Map_analog) << QStringLiteral("Давление(Абсолютное)");
        QTest::newRow("liquid 5V") << int(E::Liquid_temperature_5V_analog)
                                   << QStringLiteral("Температура жидкости с подтяжкой к 5В");
        QTest::newRow("liquid") << int(E::Liquid_temperature_thermistor_analog) << QStringLiteral("Температура жидкости");
        QTest::newRow("wideband") << int(E::Wideband_analog) << QStringLiteral("Топливо воздушная смесь 0-5В");
        QTest::newRow("egt") << int(E::Egt_analog) << QStringLiteral("Температура выхлопа 0-5В");
        QTest::newRow("air 5V") << int(E::Air_temperature_5V_analog) << QStringLiteral("Температура воздуха с подтяжкой к 5В");
        QTest::newRow("air") << int(E::Air_temperature_thermistor_analog) << QStringLiteral("Температура воздуха");
        QTest::newRow("level 5V") << int(E::Level_5V_analog) << QStringLiteral("Датчик положения 5В");
        QTest::newRow("level") << int(E::Level_varistor_analog) << QStringLiteral("Датчик положения с подтяжкой");
        QTest::newRow("high pressure") << int(E::HighPressureSensors_5V) << QStringLiteral("Высокое давление 5В");
    }
    void groupNames()
    {
        QFETCH(int, group);
        QFETCH(QString, name);
        const QStringList names = analogGroupsNames();
        QCOMPARE(names.size(), 12);
        QCOMPARE(names.at(group), name);
    }

    // InputSourceAnalog and InputSourceCustomAnalog share one text, so a source can't be found
    // back from its name.
    void sourceNames_data()
    {
        QTest::addColumn<int>("source");
        QTest::addColumn<QString>("name");
        using E = oKiroEnums;
        QTest::newRow("none") << int(E::InputSourceNo) << QStringLiteral("нет(или другое)");
        QTest::newRow("ecu") << int(E::InputSourceEcu) << QStringLiteral("ECU");
        QTest::newRow("analog") << int(E::InputSourceAnalog) << QStringLiteral("Аналоговый вход");
        QTest::newRow("frequency") << int(E::InputSourceFrequency) << QStringLiteral("Вход для импульсных датчиков");
        QTest::newRow("digital io") << int(E::InputSourceDigital_IO) << QStringLiteral("Вход/Выход общего назначения");
        QTest::newRow("custom analog") << int(E::InputSourceCustomAnalog) << QStringLiteral("Аналоговый вход");
        QTest::newRow("gps") << int(E::InputSourceGpsModule) << QStringLiteral("GPS модуль");
        QTest::newRow("calculated") << int(E::InputSourceCalculated) << QStringLiteral("(расчет из скорости и оборотов)");
        QTest::newRow("internal") << int(E::InputSourceInternal) << QStringLiteral("Встроенный");
        QTest::newRow("egt module") << int(E::InputSourceEgtModule) << QStringLiteral("EGT -> CAN модуль");
        QTest::newRow("can") << int(E::InputSourceCustomCan) << QStringLiteral("CAN");
    }
    void sourceNames()
    {
        QFETCH(int, source);
        QFETCH(QString, name);
        const QStringList names = inputSourceNames();
        QCOMPARE(names.size(), 11);
        QCOMPARE(names.at(source), name);
        QCOMPARE(inputSourceName(source), name);
    }

    void sourceWithoutNameIsEmpty_data()
    {
        QTest::addColumn<int>("source");
        // A value can be in the enum and still have no name; the other two rows are plain numbers
        // outside the list.
        QTest::newRow("io expander") << int(oKiroEnums::InputSourceDigital_IO_Expander);
        QTest::newRow("255") << 255;
        QTest::newRow("-1") << -1;
    }
    void sourceWithoutNameIsEmpty()
    {
        QFETCH(int, source);
        // isNull() asks for more than isEmpty(): an empty text that is not null would fail here.
        QVERIFY(inputSourceName(source).isNull());
    }
};

// The moc file is included below because the Q_OBJECT class is defined in a .cpp; without it the
// class would lack its meta-object code.
OKIRO_TEST_MAIN(TestAnalogPresets)
#include "tst_cat_analog_presets.moc"
