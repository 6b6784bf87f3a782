/*
 * Checks the dash settings container against byte images of a fixed layout: what a load fills in,
 * what the section writers put back, and which flags and signals an edit raises. Most tests edit
 * the container or its child objects, then compare bytes, flags and signal counts. Images are
 * either a pattern, which shows bytes that were lost or moved, or zeros with one record or byte
 * set. Change flags form a tree of container, extra block and custom-CAN block, so a flag raised
 * in one object is often read in another. The container keeps the pointer given to loadFromStruct,
 * so the image must outlive any later reload.
 */
#include "OkiroSettings.h"
#include "OkiroEnums.h"
#include "StandardSensors.h"
#include "TestEnvironment.h"

#include <QSignalSpy>

using namespace okiroImage;

namespace {

// 113 is odd, so the values run through 256 different bytes before they repeat: 29, 142, 255, 112
// and so on. A field read or written at a wrong offset therefore meets a different byte, unless it
// is off by a multiple of 256.
QByteArray patternImage()
{
    QByteArray image(ImageSize, '\0');
    for (int i = 0; i < ImageSize; ++i)
        image[i] = char((i * 113 + 29) & 0xFF);
    return image;
}

// The image has to hold its old content already, because the writers fill in their own fields and
// leave other bytes alone. The common and extra blocks take the address of their own section, so
// the offset is added here; the container's writers take the start of the image.
void writeAllSections(OkiroSettings &settings, char *image)
{
    settings.saveSkinsToStruct(image);
    settings.saveSensorsToStruct(image);
    settings.saveCustomSensorsToStruct(image);
    settings.commonSettings()->saveToStruct(image + CommonSettingsOffset);
    settings.saveCustomAnalogSensorsToStruct(image);
    settings.extra()->saveToStruct(image + ExtraSettingsOffset);
}

// The config word is little-endian: 0x0A gives 10 in byte 2 and 0 in byte 3. The name has 25 bytes
// before it would run into the source at byte 29. That source is what the caller looks for to see
// whether the record survived the load.
QByteArray customSensorRecord(const QByteArray &name, uint16_t config)
{
    QByteArray record(sensorRecord::Size, '\0');
    record[0] = char(100);
    record[2] = char(config & 0xFF);
    record[3] = char(config >> 8);
    // As many bytes are taken out as are put in, so the record keeps its size; an empty name
    // changes nothing.
    record.replace(4, name.size(), name);
    record[29] = char(oKiroEnums::InputSourceAnalog);
    return record;
}

} // namespace

// A slot ending in _data is a Qt Test table: the test of the same name runs once for each row and
// reads the columns with QFETCH. Each run builds its own OkiroSettings, so nothing carries over
// between rows.
class TestOkiroSettings : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Ids follow the list position: standard slots count from 0 and custom ones from 100, so
    // custom index 31 is id 131. The custom sensor checked here is a QObject child of the
    // container, which means Qt deletes it with the container.
    void freshContainer()
    {
        OkiroSettings settings;
        QCOMPARE(settings.sensors().size(), 32);
        QCOMPARE(settings.customSensors().size(), 32);
        QCOMPARE(settings.customAnalogSensors().size(), 32);
        QCOMPARE(settings.sensors().at(25)->sensorID(), uint8_t(25));
        QCOMPARE(settings.customSensors().at(31)->sensorID(), uint8_t(131));
        QCOMPARE(settings.customSensors().at(0)->parent(), &settings);
        // Ten skins of six modes with 34 values each make 2040 bytes, present as zeros even before
        // an image is loaded.
        const auto skins = settings.skinsPos();
        QCOMPARE(skins.size(), 10);
        for (const auto &skin : skins) {
            QCOMPARE(skin.size(), 6);
            for (const auto &mode : skin)
                QCOMPARE(mode, QList<uint8_t>(34, 0));
        }
        QVERIFY(!settings.hasChanges());
        QVERIFY(!settings.extraSettingsHasChanges());
        QVERIFY(!settings.loadedStruct());

        // With no image loaded there is nothing to read back, so the reload has to return without
        // announcing new data.
        QSignalSpy data(&settings, &OkiroSettings::dataChanged);
        settings.reloadFromStruct();
        QCOMPARE(data.count(), 0);
    }

    void wholeImageIsStableThroughLoadAndWrite()
    {
        // The first write may normalise what the record writers compute
        // (active bits, check word, cleared free slots); from then on an
        // image passes through the model unchanged, and the bytes no part
        // of the model owns keep what the image held.
        const QByteArray original = patternImage();
        OkiroSettings first;
        first.loadFromStruct(original.constData());
        // The buffer starts as a copy of the loaded image. Starting from zeros would lose the
        // bytes the writers skip and fail the range checks below.
        QByteArray once = original;
        writeAllSections(first, once.data());

        // A second container reads the first one's output, so a value that is written but not read
        // back cannot hide in state left over from the first.
        OkiroSettings second;
        second.loadFromStruct(once.constData());
        QByteArray twice = once;
        writeAllSections(second, twice.data());
        QCOMPARE(twice.toHex(), once.toHex());

        // These ranges must survive even the first write, so they are compared with the original
        // and not with the second pass. The third runs to the end of the image. The skins area is
        // included whole because its bytes are stored as they are, with nothing to compute.
        QCOMPARE(once.mid(SensorsOffset + 44, 16), original.mid(SensorsOffset + 44, 16));
        QCOMPARE(once.mid(ExtraSettingsOffset + 4596, 8), original.mid(ExtraSettingsOffset + 4596, 8));
        QCOMPARE(once.mid(ExtraSettingsOffset + 11036), original.mid(ExtraSettingsOffset + 11036));
        QCOMPARE(once.mid(ExtraSettingsOffset + 428 + 64, 64), original.mid(ExtraSettingsOffset + 428 + 64, 64));
        QCOMPARE(once.left(SkinsSize), original.left(SkinsSize));
    }

    // A value sits at 204 * skin + 34 * mode + element, where 204 is 6 * 34. Indexes 9, 5, 33 give
    // byte 2039, the last of the area, which the pattern fills with 36; indexes 1, 2, 3 give byte
    // 275, which holds 128.
    void skinPositionsRoundTrip()
    {
        const QByteArray original = patternImage();
        OkiroSettings settings;
        settings.loadFromStruct(original.constData());
        QCOMPARE(settings.skinsPos().at(9).at(5).at(33), uint8_t(original.at(204 * 9 + 34 * 5 + 33)));
        QCOMPARE(settings.skinsPos().at(1).at(2).at(3), uint8_t(original.at(204 + 68 + 3)));

        // The filler differs from what a load would give, so a write outside the skins area shows
        // up in the last comparison.
        QByteArray written(ImageSize, char(0xEE));
        settings.saveSkinsToStruct(written.data());
        QCOMPARE(written.left(SkinsSize), original.left(SkinsSize));
        QCOMPARE(written.mid(SkinsSize), QByteArray(ImageSize - SkinsSize, char(0xEE)));
    }

    // The setter forces whatever it gets into 10 by 6 by 34: the seventh mode and the last six
    // values are cut, and skins that were not given are zeros. The writer uses fixed offsets, so a
    // longer list would spill into its neighbours.
    void skinPositionsKeepTheirDimensions()
    {
        OkiroSettings settings;
        OkiroSettings::SkinsPositions skins(2, QList<QList<uint8_t>>(7, QList<uint8_t>(40, 5)));
        settings.setSkinsPos(skins);
        const OkiroSettings::SkinsPositions held = settings.skinsPos();
        QCOMPARE(held.size(), 10);
        QCOMPARE(held.at(1).size(), 6);
        QCOMPARE(held.at(1).at(5), QList<uint8_t>(34, 5));
        QCOMPARE(held.at(2).at(0), QList<uint8_t>(34, 0));
        QByteArray written(ImageSize, char(0xEE));
        settings.saveSkinsToStruct(written.data());
        // The first byte after the area is untouched, and byte 407, the last one of skin 1, has
        // the value that was passed in.
        QCOMPARE(uchar(written.at(SkinsSize)), uchar(0xEE));
        QCOMPARE(uchar(written.at(204 + 34 * 5 + 33)), uchar(5));
    }

    // Clearing needs two things together: a name that is empty or just spaces, and a config bit
    // besides the custom bit 2. So 3 (2 + 1, active) and 0x0A (2 + 8, warning) are cleared under a
    // blank name, while 2 alone stays, and so does 3 with a real name.
    void unnamedCustomSensorWithSettingsIsCleared_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<int>("config");
        QTest::addColumn<bool>("cleared");
        QTest::newRow("blank name, custom bit only") << QByteArray("   ") << 2 << false;
        QTest::newRow("blank name, active bit") << QByteArray("   ") << 3 << true;
        QTest::newRow("empty name, warning bit") << QByteArray() << 0x0A << true;
        QTest::newRow("named, active bit") << QByteArray("Boost") << 3 << false;
    }
    void unnamedCustomSensorWithSettingsIsCleared()
    {
        QFETCH(QByteArray, name);
        QFETCH(int, config);
        QFETCH(bool, cleared);
        QByteArray image(ImageSize, '\0');
        const int at = CustomSensorsOffset + 7 * sensorRecord::Size;
        image.replace(at, sensorRecord::Size, customSensorRecord(name, uint16_t(config)));

        OkiroSettings settings;
        settings.loadFromStruct(image.constData());
        const TheSensorConfig *sensor = settings.customSensors().at(7);
        // A load normally ends with the flags down. Clearing a record during the load makes the
        // model differ from the image, so the section flag and the container flag both go up.
        QCOMPARE(settings.customSensorsHasChanges(), cleared);
        QCOMPARE(settings.hasChanges(), cleared);
        QCOMPARE(sensor->inputDataSource(), uint8_t(cleared ? 0 : oKiroEnums::InputSourceAnalog));
        // The slot decides the id, 100 + 7, although the record carries 100 in its first byte;
        // this holds for cleared and kept records.
        QCOMPARE(sensor->sensorID(), uint8_t(107));
    }

    // The border lies at 100 and nothing else about the id is checked: 99 has no slot but counts
    // as standard, and 255 has no sensor but counts as custom.
    void sensorHasChangesByRange_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<bool>("custom");
        QTest::newRow("99") << 99 << false;
        QTest::newRow("0") << 0 << false;
        QTest::newRow("100") << 100 << true;
        QTest::newRow("255") << 255 << true;
    }
    void sensorHasChangesByRange()
    {
        QFETCH(int, id);
        QFETCH(bool, custom);
        OkiroSettings settings;
        QSignalSpy any(&settings, &OkiroSettings::hasChangesUpdated);
        settings.setSensorHasChanges(uint8_t(id));
        QCOMPARE(settings.sensorsHasChanges(), !custom);
        QCOMPARE(settings.customSensorsHasChanges(), custom);
        QVERIFY(settings.hasChanges());
        // The section flag and the container flag change in one call, yet hasChangesUpdated goes
        // out once.
        QCOMPARE(any.count(), 1);
    }

    void clearingIsQuietWhenNothingIsSet()
    {
        OkiroSettings settings;
        // QSignalSpy cannot be copied, so the list holds pointers, and the loop below deletes each
        // spy after reading it.
        QList<QSignalSpy *> spies;
        for (auto signal : {&OkiroSettings::hasChangesUpdated, &OkiroSettings::skinsPosUpdated,
                            &OkiroSettings::sensorsUpdated, &OkiroSettings::extraSettingsUpdated})
            spies << new QSignalSpy(&settings, signal);
        settings.setHasChanges(false);
        settings.setSensorsHasChanges(false);
        for (QSignalSpy *spy : spies) {
            QCOMPARE(spy->count(), 0);
            delete spy;
        }
    }

    // Raising works upwards and clearing works downwards. The flag set on the custom-CAN block
    // reaches the extra block and the container, and one setHasChanges(false) on the container
    // then lowers all of them.
    void clearingHasChangesClearsTheWholeTree()
    {
        OkiroSettings settings;
        settings.extra()->setKeypadsHasChanges(true);
        settings.extra()->customCan()->setHasChanges(true);
        settings.setSkinsPosHasChanges(true);
        settings.setCustomAnalogSensorsHasChanges(true);
        QVERIFY(settings.extraSettingsHasChanges());
        QVERIFY(settings.hasChanges());

        QStringList events;
        connect(&settings, &OkiroSettings::hasChangesUpdated, this, [&] { events << "hasChanges"; });
        connect(&settings, &OkiroSettings::skinsPosUpdated, this, [&] { events << "skinsPos"; });
        connect(&settings, &OkiroSettings::customAnalogSensorsUpdated, this, [&] { events << "customAnalog"; });
        connect(&settings, &OkiroSettings::extraSettingsUpdated, this, [&] { events << "extra"; });
        connect(settings.extra(), &OkiroExtraSettings::keypadsUpdated, this, [&] { events << "keypads"; });
        connect(settings.extra(), &OkiroExtraSettings::customCanUpdated, this, [&] { events << "customCan"; });

        settings.setHasChanges(false);

        // The exact list fixes both order and number: the container reports first, then its
        // sections, then the blocks inside the extra settings, and none of these signals comes
        // twice.
        QCOMPARE(events, (QStringList{"hasChanges", "skinsPos", "customAnalog", "extra", "keypads", "customCan"}));
        QVERIFY(!settings.extraSettingsHasChanges());
        QVERIFY(!settings.extra()->hasChanges());
        QVERIFY(!settings.extra()->keypadsHasChanges());
        QVERIFY(!settings.extra()->customCanHasChanges());
        QVERIFY(!settings.extra()->customCan()->hasChanges());
        QVERIFY(!settings.skinsPosHasChanges());
    }

    // The container's extra flag and the extra block's own hasChanges move together in both
    // directions. The container's overall flag follows upwards but is not worked out again when
    // one section is lowered.
    void extraFlagRaisesTheContainer()
    {
        OkiroSettings settings;
        QSignalSpy extra(&settings, &OkiroSettings::extraSettingsUpdated);
        settings.setExtraSettingsHasChanges(true); // a lamp page
        QVERIFY(settings.extra()->hasChanges());
        QVERIFY(settings.hasChanges());
        QCOMPARE(extra.count(), 1);

        settings.setExtraSettingsHasChanges(false); // writing false leaves hasChanges
        QVERIFY(settings.hasChanges());
        QVERIFY(!settings.extra()->hasChanges());
    }

    // Every raise of a flag of the tree counts, one already up too (a page
    // writes its section flag with every edit), wherever in the tree it is
    // raised; lowering counts nothing.
    void everyRaiseIsMarked_data()
    {
        // Each row names the object that holds the flag and the flag's property, so one test body
        // can raise it on different classes through QObject.
        QTest::addColumn<QString>("block");
        QTest::addColumn<QString>("flag");
        QTest::newRow("container section") << "" << "customAnalogSensorsHasChanges";
        QTest::newRow("container") << "" << "hasChanges";
        QTest::newRow("extra block's keypads") << "extra" << "keypadsHasChanges";
        QTest::newRow("extra block's custom CAN") << "extra" << "customCanHasChanges";
        QTest::newRow("custom-CAN block") << "customCan" << "hasChanges";
    }
    void everyRaiseIsMarked()
    {
        QFETCH(QString, block);
        QFETCH(QString, flag);
        OkiroSettings settings;
        // The branches have three unrelated pointer types, and the conditional operator needs a
        // common one, hence the casts.
        QObject *holder = block == "extra" ? static_cast<QObject *>(settings.extra())
                        : block == "customCan" ? static_cast<QObject *>(settings.extra()->customCan())
                                               : static_cast<QObject *>(&settings);
        QSignalSpy marked(&settings, &OkiroSettings::changesMarkedUpdated);
        QCOMPARE(settings.changesMarked(), 0);
        // setProperty returns false for a property the class does not declare, so a misspelt flag
        // fails here and does not pass unnoticed.
        QVERIFY(holder->setProperty(flag.toLatin1(), true));
        const int first = settings.changesMarked();
        QVERIFY(first > 0);
        QVERIFY(holder->setProperty(flag.toLatin1(), true));
        // The test asks for more, not for exactly one more, because a raise deep in the tree may
        // be counted again on its way up. The next check ties the total to the number of signals.
        QVERIFY(settings.changesMarked() > first);
        QCOMPARE(marked.count(), settings.changesMarked());
        const int raised = settings.changesMarked();
        QVERIFY(holder->setProperty(flag.toLatin1(), false));
        settings.setHasChanges(false);
        QCOMPARE(settings.changesMarked(), raised);
    }

    // Names exist for ids 0 to 31 and 100 to 131. Slot 26 is in range but has no name, so it gives
    // an empty string, while ids outside both ranges give three dashes.
    void sensorNames_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("name");
        QTest::newRow("blank slot 26") << 26 << QString();
        QTest::newRow("32") << 32 << "---";
        QTest::newRow("99") << 99 << "---";
        QTest::newRow("last custom") << 131 << "Last";
        QTest::newRow("132") << 132 << "---";
        QTest::newRow("lap timer 164") << 164 << "---";
    }
    void sensorNames()
    {
        QFETCH(int, id);
        QFETCH(QString, name);
        OkiroSettings settings;
        settings.customSensors().at(31)->setCustomShortName(QStringLiteral("Last"));
        QCOMPARE(settings.getSensorName(uint8_t(id)), name);
    }

    // A sensor fed from the ECU loses its source when the new protocol does not deliver it. Oil
    // temperature is set to an analog input as the control case and has to come through untouched.
    void changingTheEcuDropsUndeliveredSources()
    {
        OkiroSettings settings;
        const uint32_t oilProtocols = standardSensors::row(oKiroEnums::OilPressure_index).ecuProtocols;
        const uint8_t current = settings.commonSettings()->currEcuProtocol();
        int lacking = -1;
        // Bit p of the mask says that protocol p delivers oil pressure. With bits 0 to 2 set and
        // protocol 3 current, the search would skip 0 to 3 and settle on 4. It stays at -1 if no
        // protocol qualifies.
        for (int p = 0; p < 32 && lacking < 0; ++p)
            if (!(oilProtocols & (1u << p)) && p != current)
                lacking = p;
        QVERIFY(lacking >= 0);

        TheSensorConfig *oil = settings.sensors().at(oKiroEnums::OilPressure_index);
        TheSensorConfig *oilTemp = settings.sensors().at(oKiroEnums::OilTemp_index);
        oil->setInputDataSource(oKiroEnums::InputSourceEcu);
        oil->setInputSourceIndex(4);
        oil->setConfig(uint16_t(oil->config() | sensorRecord::ActiveBit));
        oilTemp->setInputDataSource(oKiroEnums::InputSourceAnalog);
        oilTemp->setInputSourceIndex(2);

        QSignalSpy oilSpy(oil, &TheSensorConfig::dataChanged);
        settings.setCurrEcu(current); // the current protocol: nothing
        QVERIFY(!settings.hasChanges());

        settings.setCurrEcu(uint8_t(lacking));
        QCOMPARE(settings.commonSettings()->currEcuProtocol(), uint8_t(lacking));
        QVERIFY(settings.commonSettingsHasChanges());
        QVERIFY(settings.sensorsHasChanges());
        QCOMPARE(oil->inputDataSource(), uint8_t(0));
        QCOMPARE(oil->inputSourceIndex(), uint8_t(0));
        QCOMPARE(oil->config() & sensorRecord::ActiveBit, 0);
        // The sensor does not emit dataChanged when its source is dropped, so a listener on the
        // sensor alone misses it; the section flags above are what report the change.
        QCOMPARE(oilSpy.count(), 0);
        QCOMPARE(oilTemp->inputDataSource(), uint8_t(oKiroEnums::InputSourceAnalog));
        QCOMPARE(oilTemp->inputSourceIndex(), uint8_t(2));
    }

    // Standard slots have translated names, so they announce a language change. Custom sensors
    // carry text the user typed, which does not depend on the language, and stay silent.
    void languageChangeRenamesTheSlots()
    {
        OkiroSettings settings;
        const uint8_t current = settings.commonSettings()->isRu();
        QSignalSpy slot(settings.sensors().at(31), &TheSensorConfig::dataChanged);
        QSignalSpy custom(settings.customSensors().at(0), &TheSensorConfig::dataChanged);
        // Pages bound to either object redraw in the new language.
        QSignalSpy container(&settings, &OkiroSettings::dataChanged);
        QSignalSpy common(settings.commonSettings(), &ThePreferenceTransport::dataChanged);
        settings.setIsRu(current);
        QCOMPARE(slot.count(), 0);
        QCOMPARE(container.count(), 0);
        QCOMPARE(common.count(), 0);
        QVERIFY(!settings.hasChanges());

        // The test flips whatever language the container starts with, so it does not rely on the
        // default.
        settings.setIsRu(current ? 0 : 1);
        QCOMPARE(slot.count(), 1);
        QCOMPARE(custom.count(), 0);
        QCOMPARE(container.count(), 1);
        QCOMPARE(common.count(), 1);
        QVERIFY(settings.commonSettingsHasChanges());
        QVERIFY(settings.hasChanges());
    }

    // A discarded language change: the reload brings the image's language
    // back, and a slot's last announcement carries the name in it.
    void reloadAfterALanguageChangeRenamesTheSlots()
    {
        QByteArray image(ImageSize, '\0');
        image[CommonSettingsOffset + 3] = 1; // Russian
        OkiroSettings settings;
        settings.loadFromStruct(image.constData());
        TheSensorConfig *oil = settings.sensors().at(oKiroEnums::OilPressure_index);
        settings.setIsRu(0);
        QCOMPARE(oil->sensorName(), QStringLiteral("Oil pressure"));

        QStringList announced;
        // The name is read at the moment of the signal. If the slot announced itself before the
        // language was restored, and not again after, the last entry would still be English.
        connect(oil, &TheSensorConfig::dataChanged, this, [&] { announced << oil->sensorName(); });
        settings.reloadFromStruct();
        QVERIFY(!announced.isEmpty());
        QCOMPARE(announced.last(), QStringLiteral("Давление масла"));
    }

    void reloadDropsUnappliedEdits()
    {
        QByteArray image(ImageSize, '\0');
        // Byte 411 is skin 2, mode 0, element 3, the same value that is edited to 99 below and has
        // to come back as 17.
        image[204 * 2 + 3] = char(17);
        OkiroSettings settings;
        settings.loadFromStruct(image.constData());
        // The container holds this very pointer and not a copy, so the buffer must stay alive and
        // unmoved until the reload.
        QCOMPARE(settings.loadedStruct(), image.constData());

        OkiroSettings::SkinsPositions skins = settings.skinsPos();
        skins[2][0][3] = 99;
        settings.setSkinsPos(skins);
        settings.setSkinsPosHasChanges(true);
        settings.extra()->functions().at(4)->setFunctionName(QStringLiteral("edit"));
        settings.extra()->setFunctionsHasChanges(true);

        settings.reloadFromStruct();
        QCOMPARE(settings.skinsPos().at(2).at(0).at(3), uint8_t(17));
        QCOMPARE(settings.extra()->functions().at(4)->functionName(), QString());
        QVERIFY(!settings.hasChanges());
        QVERIFY(!settings.skinsPosHasChanges());
        QVERIFY(!settings.extra()->functionsHasChanges());
    }

    // Giving a custom sensor a name is enough to list it. Index 3 becomes id 103 and comes after
    // the standard slots, once. Which standard ids appear is left open; they just have to be below
    // 32.
    void activeSensorsListsSlotsThenCustomSensors()
    {
        OkiroSettings settings;
        settings.customSensors().at(3)->setCustomShortName(QStringLiteral("EGT 2"));
        const QList<uint8_t> ids = settings.getActiveSensorsList();
        QCOMPARE(ids.last(), uint8_t(103));
        QCOMPARE(ids.count(uint8_t(103)), 1);
        for (uint8_t id : ids)
            QVERIFY(id < 32 || id == 103);
    }

    // Lists of 31, 0 and 64 objects and null blocks are turned away without a signal. The ids map
    // straight to list positions, so a shorter list would leave ids without an object.
    void objectListsRefuseOtherLengths()
    {
        OkiroSettings settings;
        QSignalSpy data(&settings, &OkiroSettings::dataChanged);
        settings.setSensors(settings.sensors().mid(0, 31));
        settings.setCustomSensors({});
        settings.setCustomAnalogSensors(settings.customAnalogSensors() + settings.customAnalogSensors());
        settings.setExtra(nullptr);
        settings.setCommonSettings(nullptr);
        QCOMPARE(settings.sensors().size(), 32);
        QCOMPARE(settings.customSensors().size(), 32);
        QCOMPARE(settings.customAnalogSensors().size(), 32);
        QVERIFY(settings.extra());
        QVERIFY(settings.commonSettings());
        QCOMPARE(data.count(), 0);
    }
};

// The Q_OBJECT class is declared in a source file and not in a header, so its moc output has to be
// included after it.
OKIRO_TEST_MAIN(TestOkiroSettings)
#include "tst_model_okirosettings.moc"
