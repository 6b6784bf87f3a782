/*
 * Tests how one sensor settings object decides whether it is in use and how it moves its values to
 * and from a fixed-size record in a settings image. A sensor reaches shared data through its
 * owner: FakeSettings provides the ECU protocol, the language and the standard slots, and a change
 * there alters what the sensor answers later. Saving is not a pure read, because it works out the
 * active bit and puts it back into the sensor's config. Custom sensors, marked by config bit 1,
 * depend on their name and can take their scale from a standard slot when setupCustomSens() runs.
 */
#include "BinaryFields.h"
#include "CommonSettings.h"
#include "OkiroEnums.h"
#include "SensorConfig.h"
#include "StandardSensors.h"
#include "TestEnvironment.h"

#include <QRandomGenerator>
#include <QSignalSpy>

namespace {

// Stands in for the dash settings container: common settings and the 32
// standard slots built from the table.
class FakeSettings : public QObject, public SensorOwner
{
public:
    // Passing this makes the new objects belong to the settings, so the tests delete nothing
    // themselves. The 0 selects Latin unit texts.
    FakeSettings()
        : common(new ThePreferenceTransport(this))
    {
        slotList = standardSensors::buildSensorSlots(this, 0);
    }

    const ThePreferenceTransport *sensorCommonSettings() const override { return common; }
    // value() gives a null pointer for an index outside the list, where at() would assert.
    const TheSensorConfig *sensorSlot(int index) const override { return slotList.value(index); }

    // Gives a custom sensor in its barest state: id 100 and config 0x0002, which is the custom bit
    // with the active bit clear. Without a name it counts as unused until it gets a name or an
    // input source.
    TheSensorConfig *customSensor(const QString &name = QString())
    {
        auto *sensor = new TheSensorConfig(this);
        sensor->setSensorID(100);
        sensor->setConfig(sensorRecord::CustomBit);
        sensor->setCustomShortName(name);
        return sensor;
    }

    ThePreferenceTransport *common;
    QList<TheSensorConfig *> slotList;
};

// The buffer starts as zeros, so bytes that the writer skips read as 0 here. Tests that look for
// skipped bytes bring their own pre-filled buffer.
QByteArray record(const TheSensorConfig *constSensor)
{
    // saveToStruct() updates the active bit in config, so it can't be called on a const sensor.
    // Using this helper may therefore change config().
    auto *sensor = const_cast<TheSensorConfig *>(constSensor);
    QByteArray bytes(sensorRecord::Size, '\0');
    sensor->saveToStruct(bytes.data());
    return bytes;
}

} // namespace

// Each test builds its own settings and sensors, so no state passes from one to the next. A
// function ending in _data supplies the rows for the test of the same name without the suffix.
class TestModelSensors : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void freshSensor()
    {
        QObject parent;
        // The parent must be declared before the sensor. Locals are destroyed in reverse order, so
        // the sensor leaves its parent first; the other way round, the parent would try to delete
        // a child that lives on the stack.
        TheSensorConfig sensor(&parent);
        QCOMPARE(sensor.ownerSettings(), &parent);
        QVERIFY(sensor.isWarningPermit());
        QVERIFY(!sensor.frequencyCaptureSupport());
        QVERIFY(sensor.ecuProtocolsSupport().isEmpty());
        QCOMPARE(sensor.config(), uint16_t(0));
        QCOMPARE(sensor.icon(), QString());
    }

    // The rows show which rule wins. A custom sensor is judged by its name and source. For the
    // others, an ECU source needs the current protocol in the sensor's list, the analog source is
    // enough by itself, and source 0 is accepted here for ids 12, 19, 21, 164 and 179.
    void enable_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<bool>("custom");
        QTest::addColumn<int>("source");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QList<int>>("ecu");
        QTest::addColumn<int>("protocol");
        QTest::addColumn<bool>("expected");

        const QList<int> oilEcu{3, 4, 5, 6, 7, 9, 12, 14, 15, 18, 19, 20};
        QTest::newRow("ECU delivers it") << 1 << false << 1 << QString() << oilEcu << 5 << true;
        QTest::newRow("ECU does not deliver it") << 1 << false << 1 << QString() << oilEcu << 2 << false;
        // Id 21 is in use with no source at all, yet the empty list turns it off here: once the
        // source is ECU, the list decides.
        QTest::newRow("ECU, empty list") << 21 << false << 1 << QString() << QList<int>() << 5 << false;
        QTest::newRow("battery without source") << 12 << false << 0 << QString() << QList<int>() << 0 << true;
        QTest::newRow("gear without source") << 19 << false << 0 << QString() << QList<int>() << 0 << true;
        QTest::newRow("4WD without source") << 21 << false << 0 << QString() << QList<int>() << 0 << true;
        QTest::newRow("standard without source") << 1 << false << 0 << QString() << oilEcu << 5 << false;
        QTest::newRow("standard on analog input") << 1 << false << 2 << QString() << QList<int>() << 0 << true;
        // A custom sensor needs a name or a source. Either is enough, as the next two rows show;
        // with neither it is a free entry.
        QTest::newRow("custom, no source, no name") << 100 << true << 0 << QString() << QList<int>() << 0 << false;
        QTest::newRow("custom, no source, named") << 100 << true << 0 << "Масло" << QList<int>() << 0 << true;
        QTest::newRow("custom, source, no name") << 131 << true << 3 << QString() << QList<int>() << 0 << true;
        QTest::newRow("custom bit wins over ECU") << 105 << true << 1 << "x" << QList<int>() << 5 << true;
        // Ids 164 to 179 need no source, name or protocol. Both ends are tested, and 180 is the
        // first id outside.
        QTest::newRow("lap timer channel") << 164 << false << 0 << QString() << QList<int>() << 0 << true;
        QTest::newRow("last id of the channel range") << 179 << false << 0 << QString() << QList<int>() << 0 << true;
        QTest::newRow("past the channel range") << 180 << false << 0 << QString() << QList<int>() << 0 << false;
    }
    void enable()
    {
        QFETCH(int, id);
        QFETCH(bool, custom);
        QFETCH(int, source);
        QFETCH(QString, name);
        QFETCH(QList<int>, ecu);
        QFETCH(int, protocol);
        QFETCH(bool, expected);

        FakeSettings settings;
        // The protocol goes into the settings, not into the sensor, which reads it through its
        // owner.
        settings.common->setCurrEcuProtocol(uint8_t(protocol));
        TheSensorConfig sensor(&settings);
        sensor.setSensorID(uint8_t(id));
        sensor.setConfig(custom ? sensorRecord::CustomBit : 0);
        sensor.setInputDataSource(uint8_t(source));
        sensor.setCustomShortName(name);
        sensor.setEcuProtocolsSupport(ecu);
        QCOMPARE(sensor.enable(), expected);
    }

    void enableFollowsTheCurrentProtocol()
    {
        FakeSettings settings;
        settings.common->setCurrEcuProtocol(oKiroEnums::CanHaltechV2);
        TheSensorConfig *oil = settings.slotList.at(oKiroEnums::OilPressure_index);
        QVERIFY(oil->enable());
        // Nothing is set on the sensor between the two checks. The answer changes because enable()
        // consults the current protocol when called, so a protocol change needs no update of the
        // sensors.
        settings.common->setCurrEcuProtocol(oKiroEnums::KlineOBD);
        QVERIFY(!oil->enable());
    }

    void writerStoresTheActiveBit()
    {
        FakeSettings settings;
        TheSensorConfig *sensor = settings.customSensor();
        // Offset 2 of the record holds the 16-bit config. With no name and no source the sensor is
        // inactive, so the custom bit stands alone.
        QCOMPARE(bin::get<uint16_t>(record(sensor).constData(), 2), uint16_t(0x0002));
        QCOMPARE(sensor->config(), uint16_t(0x0002));

        sensor->setCustomShortName(QStringLiteral("Давл. тормозов"));
        // A name makes a custom sensor active, so bit 0 joins bit 1: 0x0002 | 0x0001 = 0x0003. The
        // sensor ends up with the same value as the record.
        QCOMPARE(bin::get<uint16_t>(record(sensor).constData(), 2), uint16_t(0x0003));
        QCOMPARE(sensor->config(), uint16_t(0x0003));
    }

    void writerClearsTheUnknownConfigBits()
    {
        FakeSettings settings;
        TheSensorConfig *sensor = settings.customSensor(QStringLiteral("Turbo"));
        sensor->setConfig(0x8082); // bits 1, 7, 15
        QSignalSpy changed(sensor, &TheSensorConfig::dataChanged);
        const QByteArray bytes = record(sensor);
        // Bits 7 and 15 are dropped and bit 1 survives. The name makes the sensor active, which
        // adds bit 0: 2 + 1 = 3.
        QCOMPARE(bin::get<uint16_t>(bytes.constData(), 2), uint16_t(3));
        QCOMPARE(sensor->config(), uint16_t(3));
        // Config has changed, but saving sends no signal, so writing an image does not look like
        // an edit to listeners.
        QCOMPARE(changed.count(), 0);
    }

    void writerPutsEveryFieldInPlace()
    {
        FakeSettings settings;
        TheSensorConfig *sensor = settings.customSensor(QStringLiteral("EGT 3"));
        sensor->setSensorID(117);
        sensor->setAnalogGroup(6);
        sensor->setIsWarningEnable(true);
        sensor->setAnalogTableID(2);
        sensor->setInputDataSource(oKiroEnums::InputSourceAnalog);
        sensor->setInputSourceIndex(4);
        sensor->setUnitsID(1);
        sensor->setPreWarningValue(800);
        sensor->setWarningValueMax(950);
        // Two different bytes make a swapped byte order visible: the low byte comes first, as 34
        // 12.
        sensor->setWarningValueMin(0x1234);
        sensor->setMaxPossibleValue(1250);
        sensor->setSensorNoWarningTime(30);
        sensor->setSensorAutoWarningOffDelay(5);
        sensor->setMinPossibleValue(-40);

        // 0xC3 occurs in none of the written fields, so a byte left alone can be told from one
        // written as 0.
        QByteArray bytes(sensorRecord::Size, char(0xC3));
        sensor->saveToStruct(bytes.data());
        // Offsets: 0 id, 1 analog group, 2 config, 4 name (24 bytes), 28 table id, 29 source, 30
        // source index, 31 units, 32 pre-warning, 34 warning max, 36 warning min, 38 scale max, 40
        // no-warning time, 41 warning-off delay, 42 scale min, 44 to 59 reserved. Config is 1 + 2
        // + 8 = 0x000B: active, custom, warning enabled. The name takes six bytes with its NUL,
        // and the 18 behind it keep their old content.
        const QByteArray expected = QByteArray::fromHex("75060b00") + QByteArray("EGT 3", 6)
                                    + QByteArray(18, char(0xC3)) + QByteArray::fromHex("02020401")
                                    + QByteArray::fromHex("2003b6033412e204") + QByteArray::fromHex("1e05d8ff")
                                    + QByteArray(16, char(0xC3));
        QCOMPARE(bytes.toHex(' '), expected.toHex(' '));
    }

    void longCustomNameIsCutAtALetter()
    {
        FakeSettings settings;
        TheSensorConfig *sensor = settings.customSensor(QStringLiteral("Температура масла КПП"));
        const QByteArray bytes = record(sensor);
        // 23 bytes usable: 11 two-byte letters and the blank, then the NUL.
        QCOMPARE(bytes.mid(4, 24), QStringLiteral("Температура ").toUtf8() + QByteArray(1, '\0'));

        TheSensorConfig reloaded(&settings);
        reloaded.loadFromStruct(bytes.constData());
        // The blank at the end is part of the stored name and is not trimmed on loading.
        QCOMPARE(reloaded.customShortName(), QStringLiteral("Температура "));

        // Two more bytes in front and the last letter would be split: it is
        // left out whole.
        sensor->setCustomShortName(QStringLiteral("abТемпература масла"));
        // Two Latin letters take 2 bytes and ten Cyrillic ones 20, together 22. The eleventh would
        // need bytes 23 and 24, but 23 are usable, so the NUL follows after 22.
        QCOMPARE(record(sensor).mid(4, 23), QStringLiteral("abТемператур").toUtf8() + QByteArray(1, '\0'));
    }

    void customRecordLoadThenSaveKeepsEveryByte()
    {
        // The fixed seed gives the same bytes on each run, so a failure can be repeated.
        QRandomGenerator random(1102);
        QByteArray original(sensorRecord::Size, '\0');
        for (char &byte : original)
            byte = char(random.bounded(256));
        // Random bytes need three repairs before saving can reproduce them: an id equal to the
        // sensor's, a config that is left as it is, and a name closed by a NUL. 0x005B has bits 0,
        // 1, 3, 4 and 6; bit 7, for example, would be cleared on saving.
        original[0] = char(100 + 9);
        bin::put<uint16_t>(original.data(), 2, 0x005B); // custom, active, some option bits
        const QByteArray name("Boost 2");
        std::memcpy(original.data() + 4, name.constData(), size_t(name.size()) + 1);

        FakeSettings settings;
        TheSensorConfig *sensor = settings.customSensor();
        sensor->setSensorID(109);
        sensor->loadFromStruct(original.constData());
        // Saving goes into a copy because the writer skips the bytes behind the name's NUL and the
        // reserved tail. In a zeroed buffer their random content would be missing.
        QByteArray bytes = original;
        sensor->saveToStruct(bytes.data());
        QCOMPARE(bytes.toHex(' '), original.toHex(' '));
    }

    // With the custom bit clear, config, warning limit and source are taken from the record, while
    // the name, the analog group and the oil sensor's scale stay as the table gave them. The id
    // stays 1 although the record's first byte is 0.
    void standardRecordKeepsTheTableScaleAndTexts()
    {
        FakeSettings settings;
        TheSensorConfig *oil = settings.slotList.at(oKiroEnums::OilPressure_index);
        TheSensorConfig *rpm = settings.slotList.at(oKiroEnums::EngineRpm_index);

        QByteArray bytes(sensorRecord::Size, '\0');
        char *r = bytes.data();
        r[1] = 9;                                  // analog group
        bin::put<uint16_t>(r, 2, 0x0018);          // custom bit clear
        std::memcpy(r + 4, "Renamed", 8);
        r[29] = oKiroEnums::InputSourceAnalog;
        bin::put<uint16_t>(r, 34, 700);
        bin::put<uint16_t>(r, 38, 9000);
        bin::put<int16_t>(r, 42, -5);

        QSignalSpy oilChanged(oil, &TheSensorConfig::dataChanged);
        oil->loadFromStruct(r);
        // Loading signals once for the whole record, not once for each changed field.
        QCOMPARE(oilChanged.count(), 1);
        QCOMPARE(oil->maxPossibleValue(), uint16_t(1200));
        QCOMPARE(oil->minPossibleValue(), int16_t(0));
        QCOMPARE(oil->analogGroup(), uint8_t(1));
        QCOMPARE(oil->customShortName(), QString());
        QCOMPARE(oil->sensorID(), uint8_t(1));
        QCOMPARE(oil->sensorName(), QStringLiteral("Oil pressure"));
        QCOMPARE(oil->config(), uint16_t(0x0018));
        QCOMPARE(oil->warningValueMax(), uint16_t(700));
        QCOMPARE(oil->inputDataSource(), uint8_t(oKiroEnums::InputSourceAnalog));

        // Engine speed is an exception: its maximum comes from the record, 9000 instead of the
        // table's 7000, while the minimum of -5 is still ignored.
        rpm->loadFromStruct(r);
        QCOMPARE(rpm->maxPossibleValue(), uint16_t(9000));
        QCOMPARE(rpm->minPossibleValue(), int16_t(0));
    }

    void defaultImageRoundTripsThroughTheLists()
    {
        // An image written from freshly built lists, with reserved bytes set,
        // comes back unchanged after loading it into other fresh lists.
        FakeSettings settings;
        QList<TheSensorConfig *> custom = standardSensors::buildCustomSensors(&settings);
        custom.at(3)->setCustomShortName(QStringLiteral("Давл. газа"));
        custom.at(3)->setAnalogGroup(2);
        // Must follow the name and the group. Without a name the call would drop the source, and
        // the group selects the scale, whose maximum of 500 is checked at the end.
        custom.at(3)->setupCustomSens();

        // The standard slots come first and the custom sensors second: 2 * 32 * 60 = 3840 bytes,
        // with the custom half starting at 1920.
        QByteArray image(2 * sensorRecord::Count * sensorRecord::Size, char(0x5E));
        char *slotRecords = image.data();
        char *customs = image.data() + sensorRecord::Count * sensorRecord::Size;
        sensorRecord::saveSensors(settings.slotList, slotRecords);
        sensorRecord::saveCustomSensors(custom, customs);

        FakeSettings other;
        QList<TheSensorConfig *> otherCustom = standardSensors::buildCustomSensors(&other);
        for (int i = 0; i < sensorRecord::Count; ++i) {
            other.slotList.at(i)->loadFromStruct(slotRecords + i * sensorRecord::Size);
            otherCustom.at(i)->loadFromStruct(customs + i * sensorRecord::Size);
        }
        // The copy carries the reserved bytes along, so a difference can come only from a field
        // that is written otherwise after loading.
        QByteArray again = image;
        sensorRecord::saveSensors(other.slotList, again.data());
        sensorRecord::saveCustomSensors(otherCustom, again.data() + sensorRecord::Count * sensorRecord::Size);
        QCOMPARE(again, image);
        QCOMPARE(image.mid(44, 16), QByteArray(16, char(0x5E)));
        QCOMPARE(otherCustom.at(3)->maxPossibleValue(), uint16_t(500));
    }

    void setupCustomSensScales_data()
    {
        QTest::addColumn<int>("group");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<int>("minimum");
        QTest::addColumn<bool>("isFloat");
        QTest::newRow("none") << 0 << 32000 << -32000 << false;
        QTest::newRow("liquid pressure") << 1 << 1200 << 0 << true;
        QTest::newRow("manifold pressure") << 2 << 500 << -100 << true;
        QTest::newRow("liquid temperature 5V") << 3 << 250 << -40 << false;
        QTest::newRow("liquid temperature") << 4 << 250 << -40 << false;
        QTest::newRow("wideband") << 5 << 2400 << 0 << true;
        QTest::newRow("exhaust") << 6 << 1250 << 0 << false;
        QTest::newRow("air temperature 5V") << 7 << 150 << -40 << false;
        QTest::newRow("air temperature") << 8 << 150 << -40 << false;
        QTest::newRow("level 5V") << 9 << 100 << -100 << false;
        QTest::newRow("level varistor") << 10 << 100 << -100 << false;
        // Group 11 has the same wide range as group 0 but is a float. The unknown group 40 gets
        // the values of group 0.
        QTest::newRow("high pressure") << 11 << 32000 << -32000 << true;
        QTest::newRow("unknown group") << 40 << 32000 << -32000 << false;
    }
    void setupCustomSensScales()
    {
        QFETCH(int, group);
        QFETCH(int, maximum);
        QFETCH(int, minimum);
        QFETCH(bool, isFloat);

        FakeSettings settings;
        TheSensorConfig *sensor = settings.customSensor(QStringLiteral("Датчик"));
        sensor->setAnalogGroup(uint8_t(group));
        // The flag starts as its opposite, and 65000 lies above the largest maximum of 32000, so
        // the checks pass only if setupCustomSens() changes both.
        sensor->setIsFloat(!isFloat);
        sensor->setWarningValueMax(65000);
        QSignalSpy changed(sensor, &TheSensorConfig::dataChanged);
        sensor->setupCustomSens();
        QCOMPARE(int(sensor->maxPossibleValue()), maximum);
        QCOMPARE(int(sensor->minPossibleValue()), minimum);
        QCOMPARE(sensor->isFloat(), isFloat);
        // The upper warning limit is clamped to the new maximum, for example from 65000 to 1200 in
        // group 1.
        QCOMPARE(int(sensor->warningValueMax()), maximum);
        QCOMPARE(changed.count(), 0);
    }

    void setupCustomSensThresholds()
    {
        FakeSettings settings;
        TheSensorConfig *map = settings.customSensor(QStringLiteral("MAP"));
        map->setAnalogGroup(oKiroEnums::Map_analog);
        map->setWarningValueMax(900);
        map->setWarningValueMin(0);
        map->setupCustomSens();
        QCOMPARE(map->maxPossibleValue(), uint16_t(500));
        QCOMPARE(map->minPossibleValue(), int16_t(-100));
        QCOMPARE(map->warningValueMax(), uint16_t(500));
        // The limit is unsigned while the scale starts at -100. Casting that minimum would give
        // 65436, so a negative minimum has to leave the limit at 0.
        QCOMPARE(map->warningValueMin(), uint16_t(0));
        QVERIFY(map->isFloat());

        TheSensorConfig *level = settings.customSensor(QStringLiteral("Уровень"));
        level->setAnalogGroup(oKiroEnums::Level_5V_analog);
        level->setWarningValueMin(50);
        level->setupCustomSens();
        QCOMPARE(level->maxPossibleValue(), uint16_t(100));
        QCOMPARE(level->minPossibleValue(), int16_t(-100));
        QCOMPARE(level->warningValueMin(), uint16_t(50));

        // A positive minimum raises a lower threshold below it.
        settings.slotList.at(oKiroEnums::ExhaustTemp_index)->setMinPossibleValue(100);
        TheSensorConfig *egt = settings.customSensor(QStringLiteral("EGT"));
        egt->setAnalogGroup(oKiroEnums::Egt_analog);
        egt->setWarningValueMin(20);
        // The scale comes from the exhaust slot, whose minimum is now 100, so the limit rises from
        // 20 to 100.
        egt->setupCustomSens();
        QCOMPARE(egt->minPossibleValue(), int16_t(100));
        QCOMPARE(egt->warningValueMin(), uint16_t(100));
    }

    void setupCustomSensReadsTheCurrentSlotScale()
    {
        FakeSettings settings;
        // The table says 1200, so a result of 1000 shows that the scale is read from the slot at
        // the time of the call.
        settings.slotList.at(oKiroEnums::OilPressure_index)->setMaxPossibleValue(1000);
        TheSensorConfig *sensor = settings.customSensor(QStringLiteral("Oil 2"));
        sensor->setAnalogGroup(oKiroEnums::Liquid_pressure_analog);
        sensor->setupCustomSens();
        QCOMPARE(sensor->maxPossibleValue(), uint16_t(1000));

        // Without a container the table's scale stands in.
        TheSensorConfig orphan;
        // The custom bit is needed because the call leaves other sensors alone, and the name keeps
        // the sensor from being treated as unused.
        orphan.setConfig(sensorRecord::CustomBit);
        orphan.setCustomShortName(QStringLiteral("x"));
        orphan.setAnalogGroup(oKiroEnums::Liquid_pressure_analog);
        orphan.setupCustomSens();
        QCOMPARE(orphan.maxPossibleValue(), uint16_t(1200));
    }

    void setupCustomSensOfAnUnnamedSensorDropsItsSource()
    {
        FakeSettings settings;
        TheSensorConfig *sensor = settings.customSensor();
        // A source would keep this sensor enabled even without a name. The call frees the entry by
        // setting source, source index and table id to 0, and config falls from 3 to 2.
        sensor->setConfig(0x0003);
        sensor->setInputDataSource(oKiroEnums::InputSourceAnalog);
        sensor->setInputSourceIndex(3);
        sensor->setAnalogTableID(5);
        sensor->setupCustomSens();
        QCOMPARE(sensor->inputDataSource(), uint8_t(0));
        QCOMPARE(sensor->inputSourceIndex(), uint8_t(0));
        QCOMPARE(sensor->analogTableID(), uint8_t(0));
        QCOMPARE(sensor->config(), uint16_t(0x0002));
    }

    void setupCustomSensLeavesStandardEntries()
    {
        FakeSettings settings;
        TheSensorConfig *water = settings.slotList.at(oKiroEnums::WaterTemp_index);
        // This group would give a custom sensor a maximum of 100. The water sensor lacks the
        // custom bit, so its 250 has to survive.
        water->setAnalogGroup(oKiroEnums::Level_5V_analog);
        const QByteArray before = record(water);
        water->setupCustomSens();
        QCOMPARE(record(water), before);
        QCOMPARE(water->maxPossibleValue(), uint16_t(250));
    }

    void resetCustomSensor()
    {
        FakeSettings settings;
        TheSensorConfig *sensor = settings.customSensor(QStringLiteral("Старое имя"));
        sensor->setSensorID(123);
        sensor->setConfig(0x007F);
        sensor->setAnalogGroup(5);
        sensor->setInputDataSource(2);
        sensor->setWarningValueMax(77);
        sensor->setMinPossibleValue(-3);
        sensor->setUnits(QStringLiteral("%"));
        sensor->setEcuProtocolsSupport({1, 2});
        sensor->setIsWarningPermit(false);
        sensor->setFrequencyCaptureSupport(true);
        sensor->setMaxValue(10);
        sensor->setLdChannelName(QStringLiteral("Old"));

        QSignalSpy changed(sensor, &TheSensorConfig::dataChanged);
        sensor->resetCustomSensor();
        QCOMPARE(changed.count(), 0);
        // The id and the owner survive the reset, so the entry keeps its place. The values checked
        // after them are those of an unused custom entry.
        QCOMPARE(sensor->sensorID(), uint8_t(123));
        QCOMPARE(sensor->ownerSettings(), &settings);
        QCOMPARE(sensor->config(), uint16_t(2));
        QCOMPARE(sensor->analogGroup(), uint8_t(0));
        QCOMPARE(sensor->inputDataSource(), uint8_t(0));
        QCOMPARE(sensor->warningValueMax(), uint16_t(0));
        QCOMPARE(sensor->minPossibleValue(), int16_t(0));
        QCOMPARE(sensor->customShortName(), QString());
        QCOMPARE(sensor->units(), QString());
        QCOMPARE(sensor->icon(), QStringLiteral("qrc:/OKIRO/images/icons/settings/custom.svg"));
        QVERIFY(sensor->ecuProtocolsSupport().isEmpty());
        QVERIFY(sensor->isWarningPermit());
        QVERIFY(!sensor->frequencyCaptureSupport());
        QCOMPARE(sensor->maxValue(), 0);
        QCOMPARE(sensor->ldUnits(), QStringLiteral("Unit"));
        QCOMPARE(sensor->ldChannelCode(), 9999);
        QCOMPARE(sensor->ldChannelName(), QString());
    }

    void blankCustomSensorIsWrittenAsAFreeSlot()
    {
        FakeSettings settings;
        // A name made of blanks counts as no name.
        TheSensorConfig *sensor = settings.customSensor(QStringLiteral("   "));
        sensor->setSensorID(104);
        sensor->setConfig(0x001B);
        sensor->setInputDataSource(oKiroEnums::InputSourceFrequency);
        sensor->setWarningValueMax(300);

        QByteArray bytes(sensorRecord::Size, char(0x11));
        sensorRecord::saveCustomSensors({sensor}, bytes.data());
        // 0x68 is id 104. Config shrinks from 0x001B to the custom bit, and the name begins with a
        // NUL. The fields at 28 to 43 are zeroed, the limit of 300 included, while the reserved
        // tail keeps its fill.
        QCOMPARE(bytes.left(5), QByteArray::fromHex("6800020000"));
        QCOMPARE(bytes.mid(28, 16), QByteArray(16, '\0'));
        QCOMPARE(bytes.mid(44), QByteArray(16, char(0x11)));
        // The sensor is cleared along with its record, so the two agree after saving.
        QCOMPARE(sensor->inputDataSource(), uint8_t(0));
    }

    void listWritersStopAtThirtyTwo()
    {
        FakeSettings settings;
        QList<TheSensorConfig *> many = standardSensors::buildCustomSensors(&settings);
        many.append(settings.customSensor(QStringLiteral("33rd")));
        // There is room for a 33rd record, so a writer that ran on would change the fill instead
        // of writing past the end of the buffer.
        QByteArray image(33 * sensorRecord::Size, char(0x7A));
        sensorRecord::saveCustomSensors(many, image.data());
        QCOMPARE(image.mid(32 * sensorRecord::Size), QByteArray(sensorRecord::Size, char(0x7A)));
        QCOMPARE(uchar(image.at(31 * sensorRecord::Size)), uchar(131));
    }

    void analogGroupListNames()
    {
        FakeSettings settings;
        TheSensorConfig *sensor = settings.customSensor(QStringLiteral("x"));
        sensor->setAnalogGroup(oKiroEnums::Map_analog);
        const QStringList map = sensor->analogGroupListNames();
        QCOMPARE(map.size(), 14);
        QCOMPARE(map.first(), QStringLiteral("AEM 30-2131-30 - 30 PSIa or 2 Bar Brass Sensor 0-5 вольт"));
        QCOMPARE(map.indexOf(QStringLiteral("Defi PDF00603S")), 13);

        sensor->setAnalogGroup(40);
        QSignalSpy changed(sensor, &TheSensorConfig::dataChanged);
        // Reading the list has a side effect: an unknown group is set back to 0, without a signal.
        QCOMPARE(sensor->analogGroupListNames(), QStringList());
        QCOMPARE(sensor->analogGroup(), uint8_t(0));
        QCOMPARE(changed.count(), 0);

        sensor->setAnalogGroup(12);
        // Reading it as a property runs the same getter, so that also resets group 12, the first
        // above the groups 0 to 11 that have a scale.
        QCOMPARE(sensor->property("analogGroupListNames").toStringList(), QStringList());
        QCOMPARE(sensor->analogGroup(), uint8_t(0));
    }

    void dataSourceName_data()
    {
        QTest::addColumn<int>("source");
        QTest::addColumn<QString>("expected");
        QTest::newRow("none") << 0 << QStringLiteral("нет(или другое)");
        QTest::newRow("custom analog repeats analog") << 5 << QStringLiteral("Аналоговый вход");
        QTest::newRow("last named") << 10 << QStringLiteral("CAN");
        QTest::newRow("I/O expander has no name") << 11 << QString();
        QTest::newRow("far past the list") << 255 << QString();
    }
    void dataSourceName()
    {
        QFETCH(int, source);
        QFETCH(QString, expected);
        TheSensorConfig sensor;
        sensor.setInputDataSource(uint8_t(source));
        QCOMPARE(sensor.dataSourceName(), expected);
    }

    void namesFollowTheLanguageExceptForCustomSensors()
    {
        FakeSettings settings;
        TheSensorConfig *oil = settings.slotList.at(oKiroEnums::OilPressure_index);
        TheSensorConfig *custom = settings.customSensor(QStringLiteral("Мой датчик"));
        // sensorName() of a custom sensor gives its custom short name in both languages, so this
        // text stays hidden.
        custom->setSensorNameEn(QStringLiteral("ignored"));
        QCOMPARE(oil->sensorName(), QStringLiteral("Oil pressure"));
        QCOMPARE(oil->shortSensorName(), QStringLiteral("Oil press"));
        QCOMPARE(custom->sensorName(), QStringLiteral("Мой датчик"));

        // The 2 shows that values other than 1 can select Russian. The oil sensor's names change
        // at once, since the language is looked up when a name is read.
        settings.common->setIsRu(2);
        QCOMPARE(oil->sensorName(), QStringLiteral("Давление масла"));
        QCOMPARE(oil->shortSensorName(), QStringLiteral("Давл. масла"));
        QCOMPARE(custom->sensorName(), QStringLiteral("Мой датчик"));
        QCOMPARE(custom->shortSensorName(), QStringLiteral("Мой датчик"));
    }

    void propertyWrites()
    {
        TheSensorConfig sensor;
        QSignalSpy changed(&sensor, &TheSensorConfig::dataChanged);
        // These values equal the defaults, and a setter that gets the value it already holds sends
        // no signal.
        sensor.setWarningValueMax(0);
        sensor.setCustomShortName(QString());
        sensor.setEcuProtocolsSupport({});
        sensor.setIsFloat(false);
        QCOMPARE(changed.count(), 0);

        sensor.setIsUseShiftLight(true);
        sensor.setIsUseShiftLight(true);
        // The flag is kept as bit 5 of config. Setting it twice leaves the same value.
        QCOMPARE(sensor.config(), uint16_t(0x0020));
        sensor.setEcuProtocolsSupport({5, 6});
        sensor.setEcuProtocolsSupport({5, 6});
        QCOMPARE(changed.count(), 2);
        sensor.setIsUseShiftLight(false);
        QCOMPARE(sensor.config(), uint16_t(0));
        QCOMPARE(changed.count(), 3);

        // The display range keeps 16 bits and notifies nobody.
        sensor.setMaxValue(70000);
        sensor.setMinValue(-5);
        // 70000 does not fit in 16 bits, so 4464 comes back. The -5 below shows that the sign is
        // kept.
        QCOMPARE(sensor.maxValue(), 70000 - 65536);
        QCOMPARE(sensor.minValue(), -5);
        QCOMPARE(changed.count(), 3);
    }
};

// The .moc include below supplies the meta-object code for the Q_OBJECT class above. A class
// defined in a .cpp needs it there, or the program does not link.
OKIRO_TEST_MAIN(TestModelSensors)
#include "tst_model_sensors.moc"
