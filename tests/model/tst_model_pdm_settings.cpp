/*
 * Checks that PdmSettings, a tree of general, input, output, function, keypad and custom-CAN
 * settings, reads a device image and writes it back without disturbing foreign bytes.
 * canonicalImage builds an image that the section writers must reproduce exactly; other tests
 * patch single bytes at known offsets. The rest follows the change flags: raising a section raises
 * the container, clearing the container clears the sections, and FlagRecorder notes the order of
 * the signals. A load or reload also drops the flags. Each test builds its own objects.
 */
#include "DeviceCrc.h"
#include "PdmSettings.h"
#include "TestEnvironment.h"
#include "pdm_image_fixture.h"

#include <QSignalSpy>

using namespace pdmfixture;

namespace {

// Masks for the configuration word at offset 40 of a function record; canonicalImage uses them to
// decide what kind of function each slot holds.
constexpr uint32_t GlobalBit = 1u << 6;
constexpr uint32_t CounterBit = 1u << 1;
constexpr uint32_t InternalBit = 1u << 7;

// An image that every writer reproduces byte for byte: noise everywhere the
// model does not look, and in the fields the writers rewrite the form they
// write (names with zeros behind them in the records that are cleared
// first, reserved record bytes zero, counters numbered in slot order, every
// custom-CAN object in use, used internal functions only).
QByteArray canonicalImage()
{
    // Starting from noise means that a writer which clears or moves a byte outside its fields
    // shows up as a difference; over zeros it could pass unseen.
    QByteArray image = noise(ImageSize, 1234);
    putName(image, 84, QStringLiteral("Модуль"));
    for (int i = 0; i < 24; ++i)
        putName(image, 2672 + 32 * i, QStringLiteral("Вход %1").arg(i + 1));

    for (int i = 0; i < 32; ++i) {
        const int at = OutputsAt + OutputSize * i;
        // The name field is cleared before the name goes in, so the bytes behind the name are
        // zero. The other order would wipe the name.
        fill(image, at, 32, '\0');
        putName(image, at, QStringLiteral("Выход %1").arg(i + 1));
        fill(image, at + 44, 2, '\0');
        fill(image, at + 84, 8, '\0');
    }
    // Output 4 is switched by internal function 16.
    put8(image, OutputsAt + OutputSize * 3 + 47, 1);
    // This reference keeps slot 16 in use, as the child link of slot 0 does for slot 15. The image
    // may hold only internal functions that something uses.
    put8(image, OutputsAt + OutputSize * 3 + 50, 16);

    // The whole table becomes zero first, so slots 17 to 199 stay empty and the active count comes
    // out as 17.
    fill(image, FunctionsAt, 200 * FunctionSize, '\0');
    const QByteArray fields = noise(200 * FunctionSize, 77);
    // Fills one record and returns its offset for further patches. The noise goes in first, over
    // bytes 40 to 85, and the configuration word then replaces bytes 40 to 43; patches made by the
    // caller must follow the call or they would be overwritten.
    auto slot = [&](int i, uint32_t configBits, const QString &name) {
        const int at = FunctionsAt + FunctionSize * i;
        for (int b = 40; b < 86; ++b)
            image[at + b] = fields[i * FunctionSize + b];
        putName(image, at, name);
        put32(image, at + 40, configBits);
        return at;
    };
    // Slot 0: a global function whose only child is internal function 15.
    int at = slot(0, GlobalBit, QStringLiteral("Глобальная"));
    put8(image, at + 60, 1);
    put8(image, at + 64, 15);
    // Slots 1 to 9 keep their random configuration bits and only have the global bit forced on, so
    // the round trip also covers the other bits of that word.
    for (int i = 1; i < 10; ++i)
        slot(i, get32(fields, i * FunctionSize + 40) | GlobalBit, QStringLiteral("G%1").arg(i));
    for (int i = 10; i < 15; ++i) {
        // The global bit is cleared so that the noise cannot turn a counter into a global function
        // as well.
        at = slot(i, (get32(fields, i * FunctionSize + 40) & ~GlobalBit) | CounterBit, QStringLiteral("C%1").arg(i));
        // Counters are numbered from 0 in slot order, so slots 10 to 14 get 0 to 4. Other numbers
        // would not survive the round trip.
        put16(image, at + 54, uint16_t(i - 10));
    }
    for (int i = 15; i < 17; ++i) {
        at = slot(i, InternalBit, QString());
        put8(image, at + 44, 1);
    }

    // The 16 button names end at 8 + 16 * 32 = 520 and the next 24 names start at 544; the bytes
    // between them stay noise.
    for (int k = 0; k < 4; ++k) {
        const int record = KeypadsAt + KeypadSize * k;
        for (int b = 0; b < 16; ++b)
            putName(image, record + 8 + 32 * b, QStringLiteral("K%1B%2").arg(k).arg(b));
        for (int j = 0; j < 24; ++j)
            putName(image, record + 544 + 32 * j, QStringLiteral("K%1I%2").arg(k).arg(j));
    }

    // Eight 8-byte entries fill the first 64 bytes of this area and eight 200-byte entries follow,
    // ending at 64 + 1600 = 1664, where the analog inputs begin. The OR turns each object on and
    // leaves its other noise bits alone.
    for (int i = 0; i < 8; ++i) {
        const int in = CanAt + 8 * i + 4;
        put16(image, in, get16(image, in) | 0x0040); // enabled
        image[CanAt + 64 + 200 * i + 4] = char(image[CanAt + 64 + 200 * i + 4] | 0x01);
    }
    for (int k = 0; k < 16; ++k) {
        const int analog = CanAt + 1664 + 48 * k;
        putName(image, analog, QStringLiteral("AI%1").arg(k));
        image[analog + 33] = char(image[analog + 33] | 0x40); // enabled
        image[analog + 34] = char(image[analog + 34] & 0x7F); // message index below 8
    }
    // The 16 analog records of 48 bytes end at 1664 + 768 = 2432, the start of these 36-byte
    // records.
    for (int j = 0; j < 32; ++j) {
        const int digital = CanAt + 2432 + 36 * j;
        putName(image, digital, QStringLiteral("DI%1").arg(j));
        // Bit 3 is forced off and bit 4 on; the remaining bits of the word keep their noise.
        put16(image, digital + 32, uint16_t((get16(image, digital + 32) & ~0x0008) | 0x0010));
    }
    return image;
}

// Runs the six section writers over one image. They write in place, so the caller passes an image
// that already holds the bytes they leave alone. Calling data() detaches the array, so the image
// it was copied from stays unchanged for comparison.
void writeAllSections(PdmSettings &settings, QByteArray &image)
{
    settings.saveOtherToStruct(image.data());
    settings.saveInputsToStruct(image.data());
    settings.saveOutputsToStruct(image.data());
    settings.saveKeypadsToStruct(image.data());
    settings.saveCustomCanToStruct(image.data());
    settings.saveFunctionsToStruct(image.data());
}

// Records the container's flag signals in the order they come, and the
// custom-CAN block's own flag signal apart (the container's handler of that
// signal runs before any later connection sees it).
class FlagRecorder
{
public:
    explicit FlagRecorder(PdmSettings &s)
    {
        // Builds one slot per signal name. The inner lambda takes no arguments, which Qt allows
        // even where the signal carries some, and the captured pointer stays valid because it
        // points at string literals.
        const auto record = [this](const char *name) { return [this, name] { log << QString::fromLatin1(name); }; };
        QObject::connect(&s, &PdmSettings::hasChangesUpdated, &context, record("hasChanges"));
        QObject::connect(&s, &PdmSettings::otherUpdated, &context, record("other"));
        QObject::connect(&s, &PdmSettings::inputsUpdated, &context, record("inputs"));
        QObject::connect(&s, &PdmSettings::outputsUpdated, &context, record("outputs"));
        QObject::connect(&s, &PdmSettings::functionsUpdated, &context, record("functions"));
        QObject::connect(&s, &PdmSettings::keypadsUpdated, &context, record("keypads"));
        QObject::connect(&s, &PdmSettings::customCanUpdated, &context, record("customCan"));
        // Here the value is kept too, so a test can tell a raise from a lowering and notice a
        // signal sent twice.
        QObject::connect(s.customCan(), &CustomCanSettingsBase::hasChangesUpdated, &context,
                         [this](bool v) { block << v; });
    }
    QStringList log;
    QList<bool> block;

private:
    // The connections end with this object. As the last member it is destroyed first, so no slot
    // can run after log and block are gone.
    QObject context;
};

} // namespace

class TestPdmSettings : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The tree is complete before any load, with fixed list lengths and zeroed byte fields. The
    // custom-CAN block is a QObject child of the settings and is deleted with them.
    void constructedTree()
    {
        PdmSettings settings;
        QCOMPARE(settings.inputs().size(), 24);
        QCOMPARE(settings.outputs().size(), 32);
        QCOMPARE(settings.functions().size(), 200);
        QCOMPARE(settings.keypads().size(), 4);
        QCOMPARE(settings.other()->passwordHash(), QByteArray(64, '\0'));
        QCOMPARE(settings.other()->reserved(), QByteArray(1924, '\0'));
        QCOMPARE(settings.other()->pdmsSerial(), QList<uint16_t>({0, 0}));
        QCOMPARE(settings.customCan()->parent(), &settings);
        QVERIFY(!settings.hasChanges());
    }

    void imageRoundTripsByteForByte()
    {
        const QByteArray image = canonicalImage();
        PdmSettings settings;
        settings.loadFromStruct(image.constData());
        // Starts as a copy of the image, so what the comparison finds is a byte that some writer
        // changed.
        QByteArray written = image;
        writeAllSections(settings, written);
        QCOMPARE(firstDifference(written, image), -1);
        // Written a second time from the same objects: still the same.
        writeAllSections(settings, written);
        QCOMPARE(firstDifference(written, image), -1);
    }

    void loaderReadsFieldsAtTheirOffsets()
    {
        QByteArray image = canonicalImage();
        put32(image, 4, 123456);
        put8(image, 8, 5);
        put8(image, 9, 0xFF);
        put16(image, 10, 400);
        put8(image, 12, 0x05);
        put8(image, 13, 11);
        put8(image, 14, 12);
        put8(image, 15, 13);
        put8(image, 19, 0x80);
        fill(image, 20, 64, '\x5C');
        put16(image, 116, 1001);
        put16(image, 118, 1002);
        put16(image, 120, 2001);
        put16(image, 122, 2002);
        // Has to come last: the checksum covers everything from byte 4 to the end, so a later
        // patch would make it stale.
        put32(image, 0, deviceCrc32(image.constData() + 4, ImageSize - 4));

        PdmSettings settings;
        QSignalSpy otherSpy(settings.other(), &PdmOtherSettings::settingsChanged);
        QSignalSpy dataSpy(&settings, &PdmSettings::dataChanged);
        settings.loadFromStruct(image.constData());
        // The load as a whole gives one signal from the general settings and one from the
        // container, however many fields changed.
        QCOMPARE(otherSpy.count(), 1);
        QCOMPARE(dataSpy.count(), 1);

        const PdmOtherSettings *o = settings.other();
        QCOMPARE(o->settingsCrc(), deviceCrc32(image.constData() + 4, ImageSize - 4));
        QCOMPARE(o->pdmSerialNumber(), 123456u);
        QCOMPARE(int(o->ecuProtocol()), 5);
        QCOMPARE(int(o->canbusBaud()), 0xFF);
        QCOMPARE(int(o->pwmFreq()), 400);
        QCOMPARE(int(o->pdmOtherSettingConfigBits()), 5);
        QCOMPARE(int(o->masterShutdownFunctionId()), 11);
        QCOMPARE(int(o->masterRetryFunctionId()), 12);
        QCOMPARE(int(o->pdmSleepFunctionId()), 13);
        // Byte 19 was set to 0x80, so the password flag is bit 7, and the test-settings flag next
        // to it must stay false.
        QVERIFY(o->isPasswordProtectionSet());
        QVERIFY(!o->isThisTestSettings());
        QCOMPARE(o->passwordHash(), QByteArray(64, '\x5C'));
        QCOMPARE(o->deviceName(), QStringLiteral("Модуль"));
        QCOMPARE(o->pdmsSerial(), QList<uint16_t>({1001, 1002}));
        QCOMPARE(o->okiroSerial(), QList<uint16_t>({2001, 2002}));
        // The reserved bytes keep their starting zeros although the image was filled with noise:
        // the loader does not take them over.
        QCOMPARE(o->reserved(), QByteArray(1924, '\0'));

        QCOMPARE(settings.inputs().at(23)->inputName(), QStringLiteral("Вход 24"));
        QCOMPARE(settings.outputs().at(31)->outputName(), QStringLiteral("Выход 32"));
        QCOMPARE(settings.functions().at(0)->functionName(), QStringLiteral("Глобальная"));
        // Slot 14 is the fifth counter and carries number 14 - 10 = 4.
        QCOMPARE(settings.functions().at(14)->additionalConstValueToCompareWith(), 4u);
        QCOMPARE(settings.keypads().at(3)->buttonsNames().at(15), QStringLiteral("K3B15"));
        QCOMPARE(settings.customCan()->canAnalogInputs().at(15)->inputName(), QStringLiteral("AI15"));
        QCOMPARE(settings.customCan()->canDigitalInputs().at(31)->inputName(), QStringLiteral("DI31"));
        // Slots 0 to 16 are filled: ten global functions, five counters and two internal ones.
        QCOMPARE(settings.activePdmFunctions(), 17u);
    }

    void testSettingsFlagIsBitSix()
    {
        QByteArray image(ImageSize, '\0');
        // Only bit 6 is set, so a loader that mixed it up with bit 7 would fail both checks.
        put8(image, 19, 0x40);
        PdmSettings settings;
        settings.loadFromStruct(image.constData());
        QVERIFY(settings.other()->isThisTestSettings());
        QVERIFY(!settings.other()->isPasswordProtectionSet());
    }

    void generalWriterLeavesKernelBytesAlone()
    {
        QByteArray image = canonicalImage();
        // 0xC0 sets both flags in the image. The setters below clear them in the object, yet byte
        // 19 must come back as 0xC0.
        put8(image, 19, 0xC0);
        PdmSettings settings;
        settings.loadFromStruct(image.constData());
        PdmOtherSettings *o = settings.other();
        o->setSettingsCrc(1);
        o->setPdmSerialNumber(2);
        o->setIsPasswordProtectionSet(false);
        o->setIsThisTestSettings(false);
        o->setPasswordHash(QByteArray(64, '\0'));
        o->setEcuProtocol(7);
        o->setPwmFreq(250);
        o->setDeviceName(QStringLiteral("Новое имя"));
        o->setOkiroSerial({77, 78});

        const QByteArray before = image;
        // Saving repeatedly must not let the protected bytes drift.
        for (int apply = 0; apply < 3; ++apply)
            settings.saveOtherToStruct(image.data());
        QCOMPARE(image.left(8), before.left(8));
        // Bytes 16 to 83 hold the flags and the password hash and end where the device name
        // starts. Their setters change the object, but the general writer does not carry them into
        // the image.
        QCOMPARE(image.mid(16, 68), before.mid(16, 68));
        QCOMPARE(int(uint8_t(image.at(8))), 7);
        QCOMPARE(get16(image, 10), uint16_t(250));
        QCOMPARE(get16(image, 120), uint16_t(77));
        QCOMPARE(get16(image, 122), uint16_t(78));
        QCOMPARE(image.mid(124), before.mid(124));
    }

    void deviceNameFillingItsField()
    {
        QByteArray image(ImageSize, '\0');
        // Each of these letters takes two bytes in UTF-8, so 16 of them fill the field and the
        // reader has to stop at 32 bytes without a terminator.
        const QByteArray full = QString(16, QChar(0x0416)).toUtf8(); // 32 bytes, no NUL
        for (int i = 0; i < 32; ++i)
            image[84 + i] = full[i];
        PdmSettings settings;
        settings.loadFromStruct(image.constData());
        QCOMPARE(settings.other()->deviceName(), QString(16, QChar(0x0416)));
        // Unedited, it goes back whole.
        settings.saveOtherToStruct(image.data());
        QCOMPARE(image.mid(84, 32), full);

        // Set anew: 15 whole letters and a NUL; byte 115 keeps what it held.
        const QByteArray typed = QString(16, QChar(0x0417)).toUtf8();
        // The full text needs 32 bytes and leaves no room for the NUL. Cutting at 31 would split
        // the last letter, so 15 letters (30 bytes) are kept and the NUL lands on byte 84 + 30 =
        // 114.
        settings.other()->setDeviceName(QString::fromUtf8(typed));
        settings.saveOtherToStruct(image.data());
        QCOMPARE(image.mid(84, 30), typed.left(30));
        QCOMPARE(image.at(114), '\0');
        QCOMPARE(image.at(115), full.at(31));
    }

    // A short list is padded with zeros and a long one cut. {5, 0, 9} becomes {5, 0}, which equals
    // the stored list, so the second call sends no signal.
    void serialListsKeepTwoEntries()
    {
        PdmOtherSettings o;
        QSignalSpy spy(&o, &PdmOtherSettings::settingsChanged);
        o.setPdmsSerial({5});
        QCOMPARE(o.pdmsSerial(), QList<uint16_t>({5, 0}));
        o.setPdmsSerial({5, 0, 9});
        QCOMPARE(o.pdmsSerial(), QList<uint16_t>({5, 0}));
        QCOMPARE(spy.count(), 1);
    }

    // Without an earlier load there is nothing to return to, so the edit, the raised flag and the
    // silence of all three signals must remain.
    void reloadBeforeAnyLoadDoesNothing()
    {
        PdmSettings settings;
        settings.setOutputsHasChanges(true);
        settings.outputs().at(0)->setOutputName(QStringLiteral("edited"));
        QSignalSpy data(&settings, &PdmSettings::dataChanged);
        QSignalSpy flags(&settings, &PdmSettings::hasChangesUpdated);
        QSignalSpy count(&settings, &PdmSettings::pdmActiveFunctionsCountUpdated);
        settings.reloadFromStruct();
        QCOMPARE(data.count() + flags.count() + count.count(), 0);
        QVERIFY(settings.hasChanges());
        QCOMPARE(settings.outputs().at(0)->outputName(), QStringLiteral("edited"));
    }

    void reloadThrowsEditsAway()
    {
        const QByteArray image = canonicalImage();
        PdmSettings settings;
        settings.loadFromStruct(image.constData());
        settings.outputs().at(0)->setOutputName(QStringLiteral("edited"));
        // The flag is raised by hand, as a separate step from the edit; the reload has to undo
        // both.
        settings.setOutputsHasChanges(true);
        settings.reloadFromStruct();
        QCOMPARE(settings.outputs().at(0)->outputName(), QStringLiteral("Выход 1"));
        QVERIFY(!settings.hasChanges());
        QVERIFY(!settings.outputsHasChanges());
    }

    void loadingClearsEveryFlag()
    {
        PdmSettings settings;
        settings.setOtherHasChanges(true);
        settings.setFunctionsHasChanges(true);
        settings.setCustomCanHasChanges(true);
        const QByteArray image(ImageSize, '\0');
        settings.loadFromStruct(image.constData());
        QVERIFY(!settings.hasChanges());
        QVERIFY(!settings.otherHasChanges());
        QVERIFY(!settings.functionsHasChanges());
        QVERIFY(!settings.customCanHasChanges());
        // The custom-CAN block has a flag of its own beside the container's section flag, and a
        // load must lower both.
        QVERIFY(!settings.customCan()->hasChanges());
    }

    // The count is announced on every load, even when it is zero, so a listener need not treat an
    // empty table as a special case.
    void emptyFunctionListStillAnnouncesCount()
    {
        PdmSettings settings;
        const QByteArray image(ImageSize, '\0');
        QSignalSpy spy(&settings, &PdmSettings::pdmActiveFunctionsCountUpdated);
        settings.loadFromStruct(image.constData());
        QCOMPARE(settings.activePdmFunctions(), 0u);
        QCOMPARE(spy.count(), 1);
    }

    // The custom-CAN section is left out because its flag is tied to the block's own and sends
    // further signals; customCanFlagSignalsOnce covers it.
    void sectionFlagsRaiseTheContainer_data()
    {
        QTest::addColumn<QString>("flag");
        QTest::newRow("other") << "otherHasChanges";
        QTest::newRow("inputs") << "inputsHasChanges";
        QTest::newRow("outputs") << "outputsHasChanges";
        QTest::newRow("functions") << "functionsHasChanges";
        QTest::newRow("keypads") << "keypadsHasChanges";
    }
    void sectionFlagsRaiseTheContainer()
    {
        QFETCH(QString, flag);
        PdmSettings settings;
        QSignalSpy spy(&settings, &PdmSettings::hasChangesUpdated);
        QVERIFY(settings.setProperty(flag.toLatin1(), true));
        QVERIFY(settings.hasChanges());
        QCOMPARE(spy.count(), 1);
        // Clearing one section flag leaves the container's flag raised.
        QVERIFY(settings.setProperty(flag.toLatin1(), false));
        // The link goes one way: the container's flag is not worked out again from the sections,
        // and needs its own call to be lowered.
        QVERIFY(settings.hasChanges());
        QCOMPARE(spy.count(), 1);
    }

    void clearingTheContainerClearsInOrder()
    {
        PdmSettings settings;
        // The flags go up in a different order from the one expected below, so the log cannot
        // match merely by repeating the order of raising.
        settings.setKeypadsHasChanges(true);
        settings.setOtherHasChanges(true);
        settings.setOutputsHasChanges(true);
        settings.setInputsHasChanges(true);
        settings.setFunctionsHasChanges(true);
        settings.customCan()->setHasChanges(true);
        // Connected after the raises, so the log holds the clearing alone. The container reports
        // first and its sections follow.
        FlagRecorder recorder(settings);
        settings.setHasChanges(false);
        QCOMPARE(recorder.log, (QStringList{"hasChanges", "other", "inputs", "outputs", "functions", "keypads",
                                            "customCan"}));
        QCOMPARE(recorder.block, QList<bool>{false});
        QVERIFY(!settings.customCanHasChanges());
        QVERIFY(!settings.customCan()->hasChanges());
    }

    void clearingWhenClearEmitsNothing()
    {
        PdmSettings settings;
        FlagRecorder recorder(settings);
        settings.setHasChanges(false);
        QVERIFY(recorder.log.isEmpty());
        QVERIFY(recorder.block.isEmpty());
    }

    // The section flag and the block's flag set each other. The test makes sure this ends after
    // one round: one signal from the block, one from the section, then the container.
    void customCanFlagSignalsOnce()
    {
        PdmSettings settings;
        FlagRecorder recorder(settings);
        settings.setCustomCanHasChanges(true);
        QCOMPARE(recorder.block, QList<bool>{true});
        QCOMPARE(recorder.log, (QStringList{"customCan", "hasChanges"}));
        QVERIFY(settings.customCan()->hasChanges());
        QVERIFY(settings.hasChanges());

        recorder.log.clear();
        recorder.block.clear();
        settings.setHasChanges(false);
        // On clearing, the container comes first and the section second, the reverse of the order
        // on raising.
        QCOMPARE(recorder.log, (QStringList{"hasChanges", "customCan"}));
        QCOMPARE(recorder.block, QList<bool>{false});
        QVERIFY(!settings.customCanHasChanges());
    }

    // The CAN pages raise only the block's own flag.
    void blockFlagRaisesContainer()
    {
        PdmSettings settings;
        FlagRecorder recorder(settings);
        settings.customCan()->setHasChanges(true);
        QVERIFY(settings.customCanHasChanges());
        QVERIFY(settings.hasChanges());
        // The same sequence as when the section flag is raised, so listeners need not care which
        // of the two was set.
        QCOMPARE(recorder.log, (QStringList{"customCan", "hasChanges"}));
        QCOMPARE(recorder.block, QList<bool>{true});
    }

    // Every raise of a flag of the tree counts, one already up too (a page
    // writes its section flag with every edit), the custom-CAN block's
    // included; lowering counts nothing.
    void everyRaiseIsMarked_data()
    {
        QTest::addColumn<bool>("inBlock");
        QTest::addColumn<QString>("flag");
        QTest::newRow("section") << false << "keypadsHasChanges";
        QTest::newRow("custom-CAN section") << false << "customCanHasChanges";
        QTest::newRow("container") << false << "hasChanges";
        QTest::newRow("custom-CAN block") << true << "hasChanges";
    }
    void everyRaiseIsMarked()
    {
        QFETCH(bool, inBlock);
        QFETCH(QString, flag);
        PdmSettings settings;
        // The casts give both branches the common type QObject *, which the conditional operator
        // needs.
        QObject *holder = inBlock ? static_cast<QObject *>(settings.customCan()) : static_cast<QObject *>(&settings);
        QCOMPARE(settings.changesMarked(), 0);
        QVERIFY(holder->setProperty(flag.toLatin1(), true));
        const int first = settings.changesMarked();
        QVERIFY(first > 0);
        // The flag is already up, so its value does not change, but the counter must still move.
        // The checks ask for growth and not for a fixed step.
        QVERIFY(holder->setProperty(flag.toLatin1(), true));
        QVERIFY(settings.changesMarked() > first);
        const int raised = settings.changesMarked();
        QVERIFY(holder->setProperty(flag.toLatin1(), false));
        // Raising a section also raised the container, so both are lowered before the counter is
        // compared.
        settings.setHasChanges(false);
        QCOMPARE(settings.changesMarked(), raised);
    }

    void treeWritesThatWouldBreakItAreRefused()
    {
        PdmSettings settings;
        const QList<PdmOutputSettings *> outputs = settings.outputs();
        QSignalSpy spy(&settings, &PdmSettings::dataChanged);
        // A replacement list must have the full number of entries and no null among them. Each
        // refused write leaves the tree as it was and sends no signal.
        settings.setOutputs(outputs.mid(0, 10));
        QList<PdmOutputSettings *> withNull = outputs;
        // Writing through the index detaches this copy, so outputs still holds the original
        // pointers for the comparison below.
        withNull[3] = nullptr;
        settings.setOutputs(withNull);
        settings.setFunctions({});
        settings.setOther(nullptr);
        settings.setCustomCan(nullptr);
        QCOMPARE(spy.count(), 0);
        QCOMPARE(settings.outputs(), outputs);

        // The same 32 objects in another order are accepted: the check concerns length and nulls,
        // not positions.
        QList<PdmOutputSettings *> reversed(outputs.crbegin(), outputs.crend());
        settings.setOutputs(reversed);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(settings.outputs(), reversed);
    }
};

OKIRO_TEST_MAIN(TestPdmSettings)
#include "tst_model_pdm_settings.moc"
