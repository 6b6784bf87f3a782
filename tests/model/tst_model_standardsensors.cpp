/*
 * Checks the table of standard sensors and the functions that turn it into 32 standard slots and
 * 32 custom sensors. Rows 0 to 25 go to the slot with the same index, and the six slots after them
 * stay blank. Building creates new objects that belong to the given owner, while filling resets
 * existing objects in place; both must give the same values. Unit texts are picked for the
 * language at that moment and stay fixed until the next fill. The helpers walk the Qt properties
 * of a sensor, so a property added later is compared as well.
 */
#include "BinaryFields.h"
#include "CommonSettings.h"
#include "OkiroEnums.h"
#include "SensorConfig.h"
#include "StandardSensors.h"
#include "TestEnvironment.h"

#include <QMetaProperty>
#include <QPointer>
#include <QSignalSpy>

namespace {

// Every value of `sensor` changed away from what a list builder gives.
void scribble(TheSensorConfig *sensor)
{
    const QMetaObject *meta = sensor->metaObject();
    // Starting at propertyOffset() leaves out what is inherited from QObject, such as objectName.
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        if (!property.isWritable())
            continue;
        const QVariant value = property.read(sensor);
        // New values are made from the current ones so that they differ: a flag flips, a text
        // grows by one letter, and a number goes up by 7, for example from 0 to 7. The list simply
        // becomes {31}.
        if (property.metaType().id() == QMetaType::Bool)
            property.write(sensor, !value.toBool());
        else if (property.metaType().id() == QMetaType::QString)
            property.write(sensor, value.toString() + QStringLiteral("x"));
        else if (property.metaType() == QMetaType::fromType<QList<int>>())
            property.write(sensor, QVariant::fromValue(QList<int>{31}));
        else // the numbers
            property.write(sensor, value.toInt() + 7);
    }
    // The loop reaches writable properties alone, so these values are changed through their
    // setters.
    sensor->setSensorNameRu(QStringLiteral("x"));
    sensor->setSensorNameEn(QStringLiteral("x"));
    sensor->setShortSensorNameRu(QStringLiteral("x"));
    sensor->setShortSensorNameEn(QStringLiteral("x"));
    sensor->setIcon(QStringLiteral("x"));
    sensor->setLdUnits(QStringLiteral("x"));
    sensor->setLdChannelCode(77);
    sensor->setLdChannelName(QStringLiteral("x"));
    sensor->setLdShortName(QStringLiteral("x"));
}

// Every property and member value of a sensor, as text.
QStringList valuesOf(TheSensorConfig *sensor)
{
    QStringList values;
    const QMetaObject *meta = sensor->metaObject();
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        // Reading can change the sensor: the getter behind analogGroupListNames sets an unknown
        // analog group to 0.
        const QVariant value = property.read(sensor);
        QString text;
        // QVariant has no text form for QList<int>. Without this branch two different lists would
        // both give an empty text and compare as equal.
        if (property.metaType() == QMetaType::fromType<QList<int>>()) {
            for (int entry : value.value<QList<int>>())
                text += QString::number(entry) + QLatin1Char(',');
        } else {
            // Covers the other types in one expression. A number has no string list and adds just
            // its text, while a plain string adds both parts, so V becomes VV. Both sides of a
            // comparison are formatted the same way, so the doubling does not matter.
            text = value.toStringList().join(QLatin1Char(',')) + value.toString();
        }
        // The name in front shows which property differs when a comparison fails.
        values << QString::fromLatin1(property.name()) + QLatin1Char('=') + text;
    }
    // The texts of both languages are read directly, because sensorName() would return just the
    // one chosen by the settings.
    values << sensor->sensorNameRu() << sensor->sensorNameEn() << sensor->shortSensorNameRu()
           << sensor->shortSensorNameEn() << sensor->ldUnits() << QString::number(sensor->ldChannelCode())
           << sensor->ldChannelName() << sensor->ldShortName();
    return values;
}

// Both ends are included, so range(1, 9) + range(11, 20) is 1 to 20 without 10. If last is below
// first, the list is empty.
QList<int> range(int first, int last)
{
    QList<int> values;
    for (int v = first; v <= last; ++v)
        values << v;
    return values;
}

} // namespace

// The owner in these tests is a plain QObject with no preferences or slots behind it. No ECU
// protocol is chosen, so a sensor fed by the ECU is written as inactive, while one that needs no
// protocol can still be enabled.
class TestModelStandardSensors : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void rowTextsAndExportAttributes_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QStringList>("names"); // ru, en, short ru, short en
        QTest::addColumn<QString>("icon");
        QTest::addColumn<QStringList>("ld");    // units, channel name, short name
        QTest::addColumn<int>("ldCode");

        const QString icons = QStringLiteral("qrc:/OKIRO/images/icons/");
        // Row 0 stands for no sensor chosen: dashes as names, and no icon or export texts.
        QTest::newRow("0 empty choice") << 0 << QStringList{"-----", "-----", "-----", "-----"} << QString()
                                        << QStringList{"", "", ""} << 0;
        QTest::newRow("1 oil pressure")
            << 1 << QStringList{"Давление масла", "Oil pressure", "Давл. масла", "Oil press"}
            << icons + "oilPressure.svg" << QStringList{"kPa", "Eng Oil Pres", "OP"} << 14;
        QTest::newRow("7 air-fuel ratio")
            << 7 << QStringList{"Топл.воздушная смесь", "AFR", "Т/В смесь", "AFR"} << icons + "afRatio.svg"
            << QStringList{"LA", "Lambda 1", "Lambda"} << 6;
        // The short English name begins with the Cyrillic letter U+0422. It looks like a Latin T
        // but compares as different, so it is given by its code point.
        QTest::newRow("11 transmission oil")
            << 11
            << QStringList{"Температура масла трансмиссии", "Transmission oil temperature", "Темп. транс.",
                           QString(QChar(0x0422)) + "rans oil"}
            << icons + "transmissionOilTemp.svg" << QStringList{"C", "Gbox Oil Temp", "Gbox Oi"} << 3100;
        QTest::newRow("13 manifold pressure")
            << 13
            << QStringList{"Давление во впускном коллекторе", "Intake manifold air pressure", "Давл. впуск", "Boost"}
            << icons + "boost.svg" << QStringList{"kPa", "Manifold Pres", "Manifol"} << 3;
        QTest::newRow("20 GPS speed")
            << 20 << QStringList{"Скорость GPS", "Speed GPS", "Скорость GPS", "Speed GPS"} << icons + "settings/gps.svg"
            << QStringList{"km/h", "Speed GPS", "Speed GPS"} << 121;
        QTest::newRow("21 4WD") << 21 << QStringList{"4WD индикатор", "4WD indication", "4WD", "4WD"}
                                << icons + "awd_black.svg" << QStringList{"", "", ""} << 0;
        QTest::newRow("24 lateral G")
            << 24 << QStringList{"Акселерометр боковая перегрузка", "G Sensor Y", "Б. перегрузка", "G Sensor Y"}
            << icons + "axis.svg" << QStringList{"G", "G Force Lon", "G Lon"} << 16;
        QTest::newRow("25 vertical G") << 25 << QStringList{"G Sensor Z", "G Sensor Z", "G Sensor Z", "G Sensor Z"}
                                       << icons + "axis.svg" << QStringList{"G", "G Force Vert", "G Vert"} << 28;
    }
    void rowTextsAndExportAttributes()
    {
        QFETCH(int, id);
        QFETCH(QStringList, names);
        QFETCH(QString, icon);
        QFETCH(QStringList, ld);
        QFETCH(int, ldCode);

        QObject owner;
        const QList<TheSensorConfig *> sensors = standardSensors::buildSensorSlots(&owner, 0);
        // The id doubles as the index into the list, which holds for the 26 table rows but not for
        // the blank slots behind them.
        const TheSensorConfig *sensor = sensors.at(id);
        QCOMPARE(int(sensor->sensorID()), id);
        QCOMPARE(sensor->sensorNameRu(), names.at(0));
        QCOMPARE(sensor->sensorNameEn(), names.at(1));
        QCOMPARE(sensor->shortSensorNameRu(), names.at(2));
        QCOMPARE(sensor->shortSensorNameEn(), names.at(3));
        QCOMPARE(sensor->icon(), icon);
        QCOMPARE(sensor->ldUnits(), ld.at(0));
        QCOMPARE(sensor->ldChannelName(), ld.at(1));
        QCOMPARE(sensor->ldShortName(), ld.at(2));
        QCOMPARE(sensor->ldChannelCode(), ldCode);
    }

    void rowSettings_data()
    {
        QTest::addColumn<int>("id");
        // group, config, source, index, pre-warning, warning max, warning min, scale max, scale min
        QTest::addColumn<QList<int>>("values");
        QTest::addColumn<bool>("frequency");
        QTest::addColumn<bool>("warn");
        QTest::addColumn<QList<int>>("ecu");

        QTest::newRow("0") << 0 << QList<int>{1, 0, 0, 0, 0, 0, 0, 250, 0} << false << false << QList<int>();
        // Config is given in decimal: 12 is bits 2 and 3, 24 is bits 3 and 4, 28 is all three. Bit
        // 0 is clear in these rows because saving works it out, and bit 1 because they are not
        // custom sensors.
        QTest::newRow("1") << 1 << QList<int>{1, 12, 1, 0, 0, 0, 120, 1200, 0} << false << true
                           << QList<int>{3, 4, 5, 6, 7, 9, 12, 14, 15, 18, 19, 20};
        QTest::newRow("3") << 3 << QList<int>{4, 24, 1, 0, 0, 100, 0, 250, -40} << false << true << range(1, 20);
        QTest::newRow("4") << 4 << QList<int>{1, 12, 1, 0, 0, 285, 220, 1200, 0} << false << true
                           << QList<int>{1, 3, 4, 5, 6, 7, 8, 9, 12, 14, 15, 18, 19, 20};
        QTest::newRow("9") << 9 << QList<int>{10, 8, 5, 6, 0, 0, 30, 100, 0} << false << true
                           << QList<int>{1, 2, 15, 18};
        // Source 0 with an empty protocol list still leaves the battery sensor enabled, since its
        // id is accepted without a source.
        QTest::newRow("12") << 12 << QList<int>{0, 12, 0, 0, 0, 0, 1100, 1800, 0} << false << true << QList<int>();
        QTest::newRow("13") << 13 << QList<int>{2, 28, 1, 0, 0, 110, 0, 500, -100} << false << true
                            << range(1, 9) + range(11, 20);
        QTest::newRow("14") << 14 << QList<int>{2, 28, 0, 0, 0, 110, 0, 500, -100} << false << true << QList<int>{5};
        // Protocol 2 is missing from this list. The comparison depends on order, so the 1 has to
        // come before the range.
        QTest::newRow("16") << 16 << QList<int>{0, 24, 1, 0, 6000, 6800, 6500, 7000, 0} << true << true
                            << QList<int>{1} + range(3, 20);
        QTest::newRow("17") << 17 << QList<int>{0, 16, 1, 1, 0, 200, 0, 500, 0} << true << true << range(1, 20);
        // The minimum of -1 needs a signed field. Source 7 is the calculated input, so this sensor
        // can be active with no ECU protocol chosen.
        QTest::newRow("19") << 19 << QList<int>{10, 0, 7, 17, 0, 0, 0, 24, -1} << false << false
                            << QList<int>{1, 3, 4, 5, 6, 7, 9, 10, 12, 13, 14, 15, 17, 18, 19, 20};
        // 65535 is the largest value the unsigned 16-bit maximum can hold.
        QTest::newRow("21") << 21 << QList<int>{0, 16, 0, 0, 0, 0, 0, 65535, 0} << false << false << QList<int>();
        QTest::newRow("22") << 22 << QList<int>{6, 24, 1, 0, 0, 950, 0, 1250, 0} << false << true
                            << QList<int>{5, 6, 18};
        QTest::newRow("23") << 23 << QList<int>{0, 20, 0, 0, 0, 0, 0, 800, -800} << false << false << QList<int>();
    }
    void rowSettings()
    {
        QFETCH(int, id);
        QFETCH(QList<int>, values);
        QFETCH(bool, frequency);
        QFETCH(bool, warn);
        QFETCH(QList<int>, ecu);

        QObject owner;
        // The temporary list is gone after this statement, but the sensors belong to the owner, so
        // the pointer stays valid.
        const TheSensorConfig *s = standardSensors::buildSensorSlots(&owner, 0).at(id);
        // The order must match the column comment above. As int, a minimum of -1 and a maximum of
        // 65535 stay distinct.
        const QList<int> actual{s->analogGroup(),      s->config(),          s->inputDataSource(),
                                s->inputSourceIndex(), s->preWarningValue(), s->warningValueMax(),
                                s->warningValueMin(),  s->maxPossibleValue(), s->minPossibleValue()};
        QCOMPARE(actual, values);
        QCOMPARE(s->frequencyCaptureSupport(), frequency);
        QCOMPARE(s->isWarningPermit(), warn);
        QCOMPARE(s->ecuProtocolsSupport(), ecu);
        // These fields have no column because the tested rows all leave them at 0.
        QCOMPARE(s->analogTableID(), uint8_t(0));
        QCOMPARE(s->unitsID(), uint8_t(0));
        QCOMPARE(s->sensorNoWarningTime(), uint8_t(0));
        QCOMPARE(s->maxValue(), 0);
    }

    void unitTextsFollowTheLanguageAtBuildTime_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("latin");
        QTest::addColumn<QString>("russian");
        QTest::newRow("oil pressure") << 1 << " Bar" << " Бар";
        QTest::newRow("battery") << 12 << "V" << "В";
        QTest::newRow("speed") << 17 << "km.h" << "км/ч";
        QTest::newRow("coolant") << 3 << "C" << "C";
        QTest::newRow("engine speed") << 16 << "" << "";
        QTest::newRow("air-fuel ratio, no unit") << 7 << "" << "";
        QTest::newRow("G sensor") << 25 << "G" << "G";
    }
    void unitTextsFollowTheLanguageAtBuildTime()
    {
        QFETCH(int, id);
        QFETCH(QString, latin);
        QFETCH(QString, russian);
        QObject owner;
        // The second argument picks the language: 0 gives Latin units, 1 Russian ones. Each call
        // adds 32 more sensors to the same owner, which keeps both lists until the test ends.
        QCOMPARE(standardSensors::buildSensorSlots(&owner, 0).at(id)->units(), latin);
        QCOMPARE(standardSensors::buildSensorSlots(&owner, 1).at(id)->units(), russian);
    }

    void slotListShape()
    {
        QObject owner;
        const QList<TheSensorConfig *> sensors = standardSensors::buildSensorSlots(&owner, 0);
        QCOMPARE(sensors.size(), 32);
        for (int i = 0; i < 26; ++i)
            QCOMPARE(int(sensors.at(i)->sensorID()), i);
        // Blank slots share id 0 with row 0 but are not copies of it: the names are empty instead
        // of dashes, the maximum is 0 instead of 250, and warnings are permitted.
        for (int i = 26; i < 32; ++i) {
            const TheSensorConfig *blank = sensors.at(i);
            QCOMPARE(blank->sensorID(), uint8_t(0));
            QCOMPARE(blank->sensorNameEn(), QString());
            QCOMPARE(blank->shortSensorNameRu(), QString());
            QCOMPARE(blank->icon(), QString());
            QVERIFY(blank->isWarningPermit());
            QCOMPARE(blank->maxPossibleValue(), uint16_t(0));
            QCOMPARE(blank->parent(), &owner);
        }
    }

    void customListShape()
    {
        QObject owner;
        const QList<TheSensorConfig *> custom = standardSensors::buildCustomSensors(&owner);
        QCOMPARE(custom.size(), 32);
        for (int k = 0; k < 32; ++k) {
            const TheSensorConfig *sensor = custom.at(k);
            QCOMPARE(int(sensor->sensorID()), 100 + k);
            QCOMPARE(sensor->config(), uint16_t(0x0002));
            QVERIFY(sensor->custom());
            // With neither a name nor a source, a new custom sensor starts as a free entry
            // although its custom bit is set.
            QVERIFY(!sensor->enable());
            QCOMPARE(sensor->icon(), QStringLiteral("qrc:/OKIRO/images/icons/settings/custom.svg"));
            QCOMPARE(sensor->ldUnits(), QStringLiteral("Unit"));
            QCOMPARE(sensor->ldChannelCode(), 9999);
        }
    }

    void shortEnglishNameOfTransmissionOil()
    {
        QObject owner;
        const QString name = standardSensors::buildSensorSlots(&owner, 0).at(11)->shortSensorNameEn();
        // One Cyrillic letter plus the eight characters that follow. size() counts UTF-16 units,
        // so the letter counts once although it takes two bytes in UTF-8.
        QCOMPARE(name.size(), 9);
        QCOMPARE(name.at(0), QChar(0x0422));
        QCOMPARE(name.mid(1), QStringLiteral("rans oil"));
    }

    void defaultSourcesEnableGearAndBattery()
    {
        QObject owner;
        const QList<TheSensorConfig *> sensors = standardSensors::buildSensorSlots(&owner, 0);
        // Gear is enabled with its calculated source. The battery sensor has source 0 and is
        // enabled by its id.
        QCOMPARE(sensors.at(19)->inputDataSource(), uint8_t(oKiroEnums::InputSourceCalculated));
        QVERIFY(sensors.at(19)->enable());
        QCOMPARE(sensors.at(12)->inputDataSource(), uint8_t(0));
        QVERIFY(sensors.at(12)->enable());
        QVERIFY(!sensors.at(5)->enable()); // no source, not a special id
    }

    void defaultRecordsOfTheTable()
    {
        // The table is also the default content of the image's sensor slots.
        QObject owner;
        const QList<TheSensorConfig *> sensors = standardSensors::buildSensorSlots(&owner, 0);
        QByteArray image(32 * sensorRecord::Size, '\0');
        sensorRecord::saveSensors(sensors, image.data());
        const QByteArray rpm = image.mid(16 * sensorRecord::Size, sensorRecord::Size);
        // id 16, group 0, config 24 (no ECU chosen: inactive), source ECU,
        // thresholds 6000/6800/6500, scale 7000..0.
        QCOMPARE(rpm.left(4).toHex(), QByteArray("10001800"));
        // Table id, source, index and units come first, then low-byte-first pairs: 7017 is 0x1770
        // = 6000, 901a is 0x1a90 = 6800, 6419 is 0x1964 = 6500 and 581b is 0x1b58 = 7000. The last
        // four bytes are the two warning times and the minimum.
        QCOMPARE(rpm.mid(28, 16).toHex(), QByteArray("000100007017901a6419581b00000000"));
        const QByteArray gear = image.mid(19 * sensorRecord::Size, sensorRecord::Size);
        // 0x13 is id 19 and 0x0a is group 10. The table gives config 0, so the 1 is the active bit
        // added by saving.
        QCOMPARE(gear.left(4).toHex(), QByteArray("130a0100")); // active: fed by the calculation
        QCOMPARE(bin::get<int16_t>(gear.constData(), 42), int16_t(-1));
    }

    void rebuildingLeavesOldEntriesAlive()
    {
        QObject owner;
        const QList<TheSensorConfig *> first = standardSensors::buildSensorSlots(&owner, 0);
        // A QPointer turns null when its object is deleted, so it can tell whether the old entry
        // still lives without touching freed memory.
        QPointer<TheSensorConfig> kept = first.at(1);
        // Building again does not replace the first list. The old sensors remain children of the
        // owner and keep their old unit texts, so code that holds pointers to them would go on
        // showing old data, and repeated building piles up objects.
        const QList<TheSensorConfig *> second = standardSensors::buildSensorSlots(&owner, 1);
        QVERIFY(!kept.isNull());
        QVERIFY(kept.data() != second.at(1));
        QCOMPARE(kept->units(), QStringLiteral(" Bar"));
        QCOMPARE(second.at(1)->units(), QStringLiteral(" Бар"));
    }

    // A reset to defaults refills the entries in place: each keeps its
    // object and gets, silently, every value a new entry would have.
    void refillingInPlaceGivesTheValuesOfNewEntries_data()
    {
        QTest::addColumn<int>("isRu");
        QTest::newRow("latin units") << 0;
        QTest::newRow("russian units") << 1;
    }
    void refillingInPlaceGivesTheValuesOfNewEntries()
    {
        QFETCH(int, isRu);
        QObject owner;
        // 1 - isRu builds the slots in the other language first, so the fill has to replace the
        // unit texts as well.
        QList<TheSensorConfig *> slotList = standardSensors::buildSensorSlots(&owner, 1 - isRu);
        QList<TheSensorConfig *> custom = standardSensors::buildCustomSensors(&owner);
        const QList<TheSensorConfig *> kept = slotList + custom;
        for (TheSensorConfig *sensor : kept)
            scribble(sensor);
        // The spy is created after scribble(), whose writes may signal, so it counts just what the
        // fills send.
        QSignalSpy signalled(kept.at(1), &TheSensorConfig::dataChanged);

        standardSensors::fillSensorSlots(slotList, &owner, isRu);
        standardSensors::fillCustomSensors(custom, &owner);
        // This compares pointers: the same objects must still be there in the same order.
        QCOMPARE(slotList + custom, kept);
        QCOMPARE(signalled.count(), 0);
        // There are 32 + 32 = 64 children before and after, so filling created no further objects.
        QCOMPARE(owner.children().size(), kept.size());

        QObject other;
        // Newly built sensors serve as the reference, so the test follows the table without
        // repeating its numbers.
        const QList<TheSensorConfig *> fresh = standardSensors::buildSensorSlots(&other, isRu)
                                               + standardSensors::buildCustomSensors(&other);
        for (int i = 0; i < kept.size(); ++i) {
            QCOMPARE(valuesOf(kept.at(i)), valuesOf(fresh.at(i)));
            QCOMPARE(kept.at(i)->ownerSettings(), &owner);
        }
    }

    void rowOutsideTheTableIsTheEmptyChoice()
    {
        // The table ends at row 25. An index on either side gives row 0 instead of reading outside
        // the table, so a caller that must notice a bad index has to compare the id.
        QCOMPARE(standardSensors::row(26).id, 0);
        QCOMPARE(standardSensors::row(-1).id, 0);
        QCOMPARE(standardSensors::row(25).id, 25);
    }
};

OKIRO_TEST_MAIN(TestModelStandardSensors)
#include "tst_model_standardsensors.moc"
