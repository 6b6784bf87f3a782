/*
 * Checks how the PDM settings model looks after its 200 function slots: the ordered list of
 * globals and counters, deletion, counter numbering, the text saying where a function is used, and
 * the clean-up done on saving. Helpers fill slots through the setters and the tests then read
 * slots, flags, signals or image bytes. List positions and counter numbers are stored in the slots
 * themselves, so several of these calls rewrite slots as they go. Deletion moves list positions
 * only after the list has been fetched. Outputs, keypads and other holders use internal functions,
 * and an internal function in turn reads a global one through its input channel.
 */
#include "PdmSettings.h"
#include "TestEnvironment.h"
#include "pdm_image_fixture.h"

#include <QSignalSpy>

using namespace pdmfixture;

namespace {

// These bits tell what kind of function a slot holds; a slot with none of them is free, even if a
// name is left in it. The usage test also sets two at once.
constexpr uint CounterBit = 1u << 1;
constexpr uint GlobalBit = 1u << 6;
constexpr uint InternalBit = 1u << 7;
constexpr uint InternalInGlobalBit = 1u << 8;
// With these channel types, the channel number is the id of a function slot: 7 reads slot 20 as a
// global function, 8 reads it as a counter.
constexpr uint GlobalFunctionChannel = 7;
constexpr uint GlobalCounterChannel = 8;

PdmFunctionSettings *fn(PdmSettings &s, int id)
{
    return s.functions().at(id);
}

// The order list is padded with zeros to 16 entries, and the count tells which entries are real,
// because 0 is itself a valid slot id. Children {3, 50} become 3, 50 and fourteen zeros with a
// count of 2.
void makeGlobal(PdmSettings &s, int id, const QString &name, uint listIndex = 0, const QList<uint8_t> &children = {})
{
    PdmFunctionSettings *f = fn(s, id);
    f->setConfigBits(GlobalBit);
    f->setFunctionName(name);
    f->setListIndex(listIndex);
    QList<uint8_t> order = children;
    order.resize(16, 0);
    f->setFunctionsOrder(order);
    f->setFunctionsCount(uint(children.size()));
}

// Counters share one list with the global functions, hence the list index. Their own counter
// number is kept in additionalConstValueToCompareWith and is independent of that index.
void makeCounter(PdmSettings &s, int id, const QString &name, uint listIndex = 0, uint number = 0)
{
    PdmFunctionSettings *f = fn(s, id);
    f->setConfigBits(CounterBit);
    f->setFunctionName(name);
    f->setListIndex(listIndex);
    f->setAdditionalConstValueToCompareWith(number);
}

// Internal functions get no name and no list index, since they do not appear in the global list.
// Type 7 with channel 20 makes one that reads global function 20.
void makeInternal(PdmSettings &s, int id, uint channelType, uint channel)
{
    PdmFunctionSettings *f = fn(s, id);
    f->setConfigBits(InternalBit);
    f->setInChannelType(channelType);
    f->setInChannel(channel);
}

// Pads the children as makeGlobal does. An empty list gives a count of 0, so the padding zeros are
// not taken for function 0.
void switchOutput(PdmSettings &s, int output, const QString &name, const QList<uint8_t> &children)
{
    PdmOutputSettings *o = s.outputs().at(output);
    o->setOutputName(name);
    QList<uint8_t> order = children;
    order.resize(16, 0);
    o->setFunctionsOrder(order);
    o->setFunctionsCount(uint8_t(children.size()));
}

QList<int> ids(const QList<QVariantMap> &list)
{
    QList<int> result;
    for (const QVariantMap &entry : list)
        result.append(entry.value("funcId").toInt());
    return result;
}

// Reads the indexes from the returned entries, so that a test can compare them separately with the
// ones stored in the slots.
QList<int> listIndexes(const QList<QVariantMap> &list)
{
    QList<int> result;
    for (const QVariantMap &entry : list)
        result.append(entry.value("listIndex").toInt());
    return result;
}

} // namespace

// Each test starts with a fresh PdmSettings whose slots are free, and sets up just the slots it
// needs.
class TestPdmFunctions : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Fetching the list also repairs it. Stored indexes 5, 2, 5 in slots 3, 7, 9 sort to 7, 3, 9,
    // and the positions 0, 1, 2 are written back to the slots.
    void inconsistentListIsRenumbered()
    {
        PdmSettings settings;
        makeGlobal(settings, 3, "A", 5);
        makeCounter(settings, 7, "B", 2);
        makeGlobal(settings, 9, "C", 5);
        QSignalSpy changed(fn(settings, 3), &PdmFunctionSettings::settingsChanged);

        const QList<QVariantMap> list = settings.getGlobalFuncListOrder();
        // Equal list indexes keep slot order.
        QCOMPARE(ids(list), (QList<int>{7, 3, 9}));
        QCOMPARE(listIndexes(list), (QList<int>{0, 1, 2}));
        QCOMPARE(fn(settings, 7)->listIndex(), 0u);
        QCOMPARE(fn(settings, 3)->listIndex(), 1u);
        QCOMPARE(fn(settings, 9)->listIndex(), 2u);
        // A getter raising these flags is intended: the renumbered slots now differ from what was
        // stored.
        QVERIFY(settings.functionsHasChanges());
        QVERIFY(settings.hasChanges());
        // The slot itself stays silent about its new index, so a view bound to the slot is not
        // told.
        QCOMPARE(changed.count(), 0);
        // The ids helper converts with toInt and would accept other number types, so the type of
        // the variant is checked on its own.
        QCOMPARE(list.first().value("funcId").typeId(), QMetaType::Int);
    }

    // A list is consistent when its indexes are 0 to n - 1, each used once, in whatever slot
    // order. With three entries, {2, 0, 1} passes, while {1, 2, 3}, {0, 0, 1} and {0, 1, 5} are
    // renumbered.
    void listConsistency_data()
    {
        QTest::addColumn<QList<int>>("indexes"); // list index of slots 10, 11, 12
        QTest::addColumn<QList<int>>("order");
        QTest::addColumn<bool>("renumbered");
        QTest::newRow("0 1 2 in slot order") << QList<int>{0, 1, 2} << QList<int>{10, 11, 12} << false;
        QTest::newRow("0 1 2 shuffled") << QList<int>{2, 0, 1} << QList<int>{11, 12, 10} << false;
        QTest::newRow("not starting at 0") << QList<int>{1, 2, 3} << QList<int>{10, 11, 12} << true;
        QTest::newRow("duplicate") << QList<int>{0, 0, 1} << QList<int>{10, 11, 12} << true;
        QTest::newRow("gap past the end") << QList<int>{0, 1, 5} << QList<int>{10, 11, 12} << true;
    }
    // The returned indexes are 0, 1, 2 in both cases; the flag is what tells a list that was fine
    // from one that had to be rewritten. Indexes {2, 0, 1} put slot 11 first, then 12, then 10.
    void listConsistency()
    {
        QFETCH(QList<int>, indexes);
        QFETCH(QList<int>, order);
        QFETCH(bool, renumbered);
        PdmSettings settings;
        for (int i = 0; i < 3; ++i)
            makeGlobal(settings, 10 + i, QString::number(i), uint(indexes.at(i)));
        const QList<QVariantMap> list = settings.getGlobalFuncListOrder();
        QCOMPARE(ids(list), order);
        QCOMPARE(listIndexes(list), (QList<int>{0, 1, 2}));
        QCOMPARE(settings.functionsHasChanges(), renumbered);
    }

    // One internal function is present to show that it does not enter the list, and that fetching
    // an empty list leaves the flags alone.
    void emptyListRaisesNothing()
    {
        PdmSettings settings;
        makeInternal(settings, 0, 1, 0);
        QVERIFY(settings.getGlobalFuncListOrder().isEmpty());
        QVERIFY(!settings.hasChanges());
    }

    void deletingMovesLaterEntriesUp()
    {
        PdmSettings settings;
        makeGlobal(settings, 40, "first", 0);
        makeGlobal(settings, 10, "second", 1);
        makeCounter(settings, 30, "third", 2);
        makeGlobal(settings, 20, "fourth", 3);
        // This fetch is part of the setup, not just a check: deletion closes the gap with the help
        // of the list built here.
        QCOMPARE(ids(settings.getGlobalFuncListOrder()), (QList<int>{40, 10, 30, 20}));
        QSignalSpy changed(fn(settings, 10), &PdmFunctionSettings::settingsChanged);

        // Slot 10 held position 1, so slot 30 moves from 2 to 1 and slot 20 from 3 to 2, while
        // slot 40 in front of it stays at 0.
        settings.deleteGlobFunction(10);
        QCOMPARE(changed.count(), 1); // the reset
        QCOMPARE(fn(settings, 10)->configBits(), 0u);
        QCOMPARE(fn(settings, 10)->functionName(), QString());
        QCOMPARE(fn(settings, 40)->listIndex(), 0u);
        QCOMPARE(fn(settings, 30)->listIndex(), 1u);
        QCOMPARE(fn(settings, 20)->listIndex(), 2u);
        QVERIFY(settings.functionsHasChanges());
        QCOMPARE(ids(settings.getGlobalFuncListOrder()), (QList<int>{40, 30, 20}));
    }

    // Without a fetched list the slot is still freed, but slot 7 keeps position 2. Counter numbers
    // do not depend on the list, so slot 7 goes from number 2 to 1. The next fetch would see the
    // gap and renumber the positions.
    void deletingBeforeListWasFetched()
    {
        PdmSettings settings;
        makeCounter(settings, 5, "c0", 0, 0);
        makeCounter(settings, 6, "c1", 1, 1);
        makeCounter(settings, 7, "c2", 2, 2);
        settings.deleteGlobFunction(6);
        QCOMPARE(fn(settings, 6)->configBits(), 0u);
        QCOMPARE(fn(settings, 7)->listIndex(), 2u); // no list, no index moves
        QCOMPARE(fn(settings, 7)->additionalConstValueToCompareWith(), 1u); // counters renumbered
        QVERIFY(settings.functionsHasChanges());
    }

    // Slots end at 199, so 200 is the first id outside and 255 the largest that fits the uint8_t
    // parameter.
    void deletingOutsideTheListDoesNothing_data()
    {
        QTest::addColumn<int>("id");
        QTest::newRow("200") << 200;
        QTest::newRow("255") << 255;
    }
    void deletingOutsideTheListDoesNothing()
    {
        QFETCH(int, id);
        PdmSettings settings;
        makeGlobal(settings, 199, "last", 0);
        settings.getGlobalFuncListOrder();
        // The spy catches a flag that is raised and lowered again, which reading hasChanges at the
        // end would miss.
        QSignalSpy flags(&settings, &PdmSettings::hasChangesUpdated);
        settings.deleteGlobFunction(uint8_t(id));
        QCOMPARE(flags.count(), 0);
        QCOMPARE(fn(settings, 199)->configBits(), GlobalBit);
    }

    // Slot order decides, not list position: slot 40 comes first in the list but gets number 2,
    // after slots 4 and 10. The starting value 9 is wrong for all three, so each one has to be
    // rewritten. The result is the number of counters that got a number.
    void countersAreNumberedInSlotOrder()
    {
        PdmSettings settings;
        makeCounter(settings, 40, "c", 0, 9);
        makeCounter(settings, 4, "a", 1, 9);
        makeCounter(settings, 10, "b", 2, 9);
        QSignalSpy changed(fn(settings, 4), &PdmFunctionSettings::settingsChanged);
        QCOMPARE(int(settings.reindexCounters()), 3);
        QCOMPARE(fn(settings, 4)->additionalConstValueToCompareWith(), 0u);
        QCOMPARE(fn(settings, 10)->additionalConstValueToCompareWith(), 1u);
        QCOMPARE(fn(settings, 40)->additionalConstValueToCompareWith(), 2u);
        // As with list indexes, the slot does not announce its new number; the section flag is
        // raised instead.
        QCOMPARE(changed.count(), 0);
        QVERIFY(settings.functionsHasChanges());

        // Already numbered: nothing is raised.
        settings.setHasChanges(false);
        QCOMPARE(int(settings.reindexCounters()), 3);
        QVERIFY(!settings.hasChanges());
    }

    // There are 32 counter numbers. The 33rd counter is neither counted nor touched, so slot 32
    // keeps its 77.
    void onlyTheCounterTableIsNumbered()
    {
        PdmSettings settings;
        for (int i = 0; i < 33; ++i)
            makeCounter(settings, i, QString::number(i), uint(i), 77);
        QCOMPARE(int(settings.reindexCounters()), 32);
        QCOMPARE(fn(settings, 31)->additionalConstValueToCompareWith(), 31u);
        QCOMPARE(fn(settings, 32)->additionalConstValueToCompareWith(), 77u);
    }

    // The text has one line for each use, joined by a comma, a space and a line break. Two
    // internal functions on one output give that output twice. A CAN id is shown in decimal and
    // hex, as in 1360 and 0x550.
    void usageTexts_data()
    {
        QTest::addColumn<int>("scenario");
        QTest::addColumn<QString>("text");
        const QString header = QStringLiteral("Глобальная функция используется в настройках:\n");
        QTest::newRow("output through one internal function")
            << 0 << header + QStringLiteral("ВЫХОД - 'Фары'");
        QTest::newRow("output through two internal functions")
            << 1 << header + QStringLiteral("ВЫХОД - 'Фары', \nВЫХОД - 'Фары'");
        QTest::newRow("sent CAN message")
            << 2 << header + QStringLiteral("CAN передача, id пакета - '1360(0x550)'");
        QTest::newRow("global and counter")
            << 3 << QStringLiteral("Глобальная функцияСчетчик используется в настройках:\n"
                                   "ВЫХОД - 'Фары', \nCAN передача, id пакета - '1360(0x550)'");
        QTest::newRow("nothing uses it") << 4 << QString();
        QTest::newRow("internal function") << 5
            << QStringLiteral("Встроенная функция используется в настройках:\nВЫХОД - 'Фары'");
    }
    // Global function 20 and internal function 50, which reads it, are common to the scenarios.
    // The path from output 2 to 20 leads through 50, so the output never names 20 itself.
    void usageTexts()
    {
        QFETCH(int, scenario);
        QFETCH(QString, text);
        PdmSettings settings;
        makeGlobal(settings, 20, "G");
        makeInternal(settings, 50, GlobalFunctionChannel, 20);
        switch (scenario) {
        case 0:
            switchOutput(settings, 2, QStringLiteral("Фары"), {50});
            break;
        case 1:
            makeInternal(settings, 51, GlobalFunctionChannel, 20);
            switchOutput(settings, 2, QStringLiteral("Фары"), {50, 51});
            break;
        // A CAN message needs no internal function in between: its data fields have a channel type
        // and a channel of their own and can read slot 20 directly.
        case 2: {
            UserOutCanMessage *message = settings.customCan()->canOutMessages().at(0);
            message->setCanId(1360);
            message->setIsMessageEnabled(true);
            message->userData().at(3)->setInChannelType(uint8_t(GlobalFunctionChannel));
            message->userData().at(3)->setInChannel(20);
            // A disabled message reading it does not count.
            UserOutCanMessage *off = settings.customCan()->canOutMessages().at(1);
            off->userData().at(0)->setInChannelType(uint8_t(GlobalFunctionChannel));
            off->userData().at(0)->setInChannel(20);
            break;
        }
        case 3: {
            // With both kind bits set, the title names both kinds and the slot is looked up as a
            // counter.
            fn(settings, 20)->setConfigBits(GlobalBit | CounterBit);
            // Read as a counter (channel 8) it is used; the channel-7 readers
            // and a counter reading it as a function do not count.
            makeInternal(settings, 60, GlobalCounterChannel, 20);
            switchOutput(settings, 2, QStringLiteral("Фары"), {60});
            switchOutput(settings, 3, QStringLiteral("Другой"), {50});
            makeCounter(settings, 70, "reader");
            fn(settings, 70)->setInChannelType(GlobalFunctionChannel);
            fn(settings, 70)->setInChannel(20);
            UserOutCanMessage *message = settings.customCan()->canOutMessages().at(0);
            message->setCanId(1360);
            message->setIsMessageEnabled(true);
            message->userData().at(0)->setInChannelType(uint8_t(GlobalCounterChannel));
            message->userData().at(0)->setInChannel(20);
            break;
        }
        // Slot 51 was not set up in this scenario, so the output leads nowhere, and internal
        // function 50 on its own, held by nothing, does not count as a use.
        case 4:
            switchOutput(settings, 2, QStringLiteral("Фары"), {51});
            break;
        // Here the internal function is the one asked about, so the scenario does its own
        // comparison and returns before the common one for slot 20.
        case 5:
            switchOutput(settings, 2, QStringLiteral("Фары"), {50});
            QCOMPARE(settings.getFuncUsageInfo(50), text);
            return;
        }
        QCOMPARE(settings.getFuncUsageInfo(20), text);
    }

    // Every kind of user, in the order the text lists them.
    void fullUsageText()
    {
        PdmSettings settings;
        makeGlobal(settings, 20, "G");
        makeInternal(settings, 50, GlobalFunctionChannel, 20);
        makeCounter(settings, 30, QStringLiteral("Обороты"));
        // A counter can read slot 20 directly through its additional input, without an internal
        // function.
        fn(settings, 30)->setAdditionalInChannelType(GlobalFunctionChannel);
        fn(settings, 30)->setAdditionalInChannel(20);
        makeCounter(settings, 31, QStringLiteral("Нажатия"));
        // For a counter's override inputs, types and channels are paired by position: type 7 at
        // position 2 belongs to the 20 at position 2 of the functions order.
        fn(settings, 31)->setCurrentStateOveride_InChannelType({0, 0, GlobalFunctionChannel, 0});
        fn(settings, 31)->setFunctionsOrder({0, 0, 20, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
        switchOutput(settings, 0, QStringLiteral("Насос"), {7, 50});
        PdmOutputSettings *pwm = settings.outputs().at(1);
        pwm->setOutputName(QStringLiteral("Вентилятор"));
        // Bit 2 is PWM mode. Of the two steps that hold 50, step 3 has its active bit (0x0008) and
        // step 15 does not.
        pwm->setConfigBits(1u << 2);
        pwm->setPwmFunctionsOrder({0, 0, 0, 50, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 50});
        pwm->setPwmFunctionsActiveBits(0x0008);
        makeGlobal(settings, 60, QStringLiteral("Свет"), 0, {3, 50});
        PdmKeypadConfig *k1 = settings.keypads().at(1);
        QStringList names(16);
        names[4] = QStringLiteral("Старт");
        k1->setButtonsNames(names);
        // Red and green of the same button both hold 50 and both have bit 4 set, yet the button
        // gives one line. Keypads and buttons are counted from 1 in the text, so index 1 and index
        // 4 read as #2 and #5.
        k1->setLedRedFunction({0, 0, 0, 0, 50, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
        k1->setLedGreenFunction({0, 0, 0, 0, 50, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
        k1->setRedFunctionsActiveBits(0x0010);
        k1->setGreenFunctionsActiveBits(0x0010);
        PdmKeypadConfig *k3 = settings.keypads().at(3);
        k3->setLedBlueFunction({50, 50, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
        k3->setBlueFunctionsActiveBits(0x0001); // button 2 holds it without its bit
        PdmOtherSettings *o = settings.other();
        // 0x05 enables shutdown (bit 0) and sleep (bit 2). Retry holds 50 as well but lacks bit 1,
        // so it is missing from the text.
        o->setPdmOtherSettingConfigBits(0x05); // retry not enabled
        o->setMasterShutdownFunctionId(50);
        o->setMasterRetryFunctionId(50);
        o->setPdmSleepFunctionId(50);
        UserOutCanMessage *message = settings.customCan()->canOutMessages().at(2);
        message->setCanId(0x1AB);
        message->setIsMessageEnabled(true);
        // The last of the 16 data fields is used, so a search that stops early would miss this
        // message.
        message->userData().at(15)->setInChannelType(uint8_t(GlobalFunctionChannel));
        message->userData().at(15)->setInChannel(20);

        // The groups come in a fixed order whatever the slot numbers are: the global function in
        // slot 60 is listed before the counters in slots 30 and 31.
        QCOMPARE(settings.getFuncUsageInfo(20),
                 QStringLiteral("Глобальная функция используется в настройках:\n"
                                "ВЫХОД - 'Насос', \n"
                                "ВЫХОД - 'Вентилятор (PWM)', \n"
                                "Функция - 'Свет', \n"
                                "Счетчик - 'Обороты', \n"
                                "Счетчик - 'Нажатия', \n"
                                "Индикация, Кейпад #2 - Кнопка #5 'Старт', \n"
                                "Индикация, Кейпад #4 - Кнопка #1 '', \n"
                                "Функция - 'Размыкатель', \n"
                                "Функция - 'Переход в сон', \n"
                                "CAN передача, id пакета - '427(0x1ab)'"));
    }

    // Ids come from QML: none of them may read past the lists.
    void usageOfIdsOutsideTheList_data()
    {
        // The id is unsigned, so a script's -1 arrives as 4294967295 and a check for negative
        // numbers would not catch it.
        QTest::addColumn<uint>("id");
        QTest::newRow("200") << 200u;
        QTest::newRow("255") << 255u;
        QTest::newRow("large") << 100000u;
        QTest::newRow("negative from a script") << uint(-1);
    }
    void usageOfIdsOutsideTheList()
    {
        QFETCH(uint, id);
        PdmSettings settings;
        // All three function settings are enabled. For 200 and 255 the shutdown setting really
        // holds the id asked for, so the empty answer has to come from the range check and not
        // from the lack of a user.
        settings.other()->setPdmOtherSettingConfigBits(0x07);
        settings.other()->setMasterShutdownFunctionId(uint8_t(id));
        QCOMPARE(settings.getFuncUsageInfo(id), QString());
        QVERIFY(!settings.analyzeFunctionUsage(int(id)).isUsed());
    }

    void childListsShorterThanTheirCount()
    {
        PdmSettings settings;
        makeGlobal(settings, 20, "G");
        makeInternal(settings, 50, GlobalFunctionChannel, 20);
        // The output claims five children but its list has one, and it does not count as a user
        // although that one entry is 50. Function 60 is set up the same way, with a count of 3.
        PdmOutputSettings *o = settings.outputs().at(0);
        o->setFunctionsOrder({50});
        o->setFunctionsCount(5);
        fn(settings, 60)->setConfigBits(GlobalBit);
        fn(settings, 60)->setFunctionsOrder({50});
        fn(settings, 60)->setFunctionsCount(3);
        settings.keypads().at(0)->setLedRedFunction({50});
        // Keypads have no count, just bits. All 16 are set while the list has one entry, so the
        // search has to stop at the end of the list.
        settings.keypads().at(0)->setRedFunctionsActiveBits(0xFFFF);
        settings.keypads().at(0)->setButtonsNames({});
        // Only the keypad, whose short list still holds the id with its bit,
        // counts; its button has no name to show.
        QCOMPARE(settings.getFuncUsageInfo(20),
                 QStringLiteral("Глобальная функция используется в настройках:\n"
                                "Индикация, Кейпад #1 - Кнопка #1 ''"));
    }

    // Saving decides slot by slot what stays. Globals and counters are kept even when nothing uses
    // them; an internal function needs both an input channel and a user. What goes is reset in the
    // model and written as zeros.
    void saveCleansAndWritesEverySlot()
    {
        PdmSettings settings;
        // Noise as the starting image shows a freed slot that was skipped and not zeroed, and a
        // write outside the table.
        QByteArray image = noise(ImageSize, 21);
        makeGlobal(settings, 0, QStringLiteral("Не нужна"), 0);
        makeCounter(settings, 1, "c-first", 1, 5);
        // Output 0 holds this slot, so being used is not enough to keep a function whose channel
        // type is 0.
        makeInternal(settings, 2, 0, 0); // no input channel
        makeInternal(settings, 3, 1, 4);
        makeInternal(settings, 4, 1, 5); // nothing uses it
        fn(settings, 5)->setConfigBits(InternalInGlobalBit);
        fn(settings, 5)->setFunctionName("stray");
        makeCounter(settings, 6, "c-second", 2, 5);
        fn(settings, 7)->setFunctionName("leftover"); // free slot with a name
        switchOutput(settings, 0, "out", {2, 3});
        // Slot 4 is watched because freeing has to reach the model too; otherwise the model and
        // the image would disagree after the save.
        QSignalSpy resetSpy(fn(settings, 4), &PdmFunctionSettings::settingsChanged);
        QSignalSpy countSpy(&settings, &PdmSettings::pdmActiveFunctionsCountUpdated);

        const QByteArray before = image;
        settings.saveFunctionsToStruct(image.data());

        // Reads the image at the time of the call, so the records seen below are those after the
        // save. Within a record, the name is at 0, the kind bits at 40 and the counter number at
        // 54.
        auto record = [&](int i) { return image.mid(FunctionsAt + FunctionSize * i, FunctionSize); };
        QCOMPARE(get32(record(0), 40), GlobalBit);
        QCOMPARE(get32(record(1), 40), CounterBit);
        QCOMPARE(get16(record(1), 54), uint16_t(0));
        QCOMPARE(record(2), QByteArray(FunctionSize, '\0'));
        QCOMPARE(get32(record(3), 40), InternalBit);
        QCOMPARE(int(record(3).at(44)), 1);
        QCOMPARE(record(4), QByteArray(FunctionSize, '\0'));
        QCOMPARE(record(5), QByteArray(FunctionSize, '\0'));
        QCOMPARE(get16(record(6), 54), uint16_t(1));
        QCOMPARE(record(7), QByteArray(FunctionSize, '\0'));
        QCOMPARE(record(199), QByteArray(FunctionSize, '\0'));
        // In UTF-8 the name takes 15 bytes, two for each of its seven letters and one for the
        // space. The other 25 of the 40-byte field must be zeros, with no noise left behind.
        const QByteArray name = QStringLiteral("Не нужна").toUtf8();
        QCOMPARE(record(0).left(40), name + QByteArray(40 - name.size(), '\0'));

        QCOMPARE(resetSpy.count(), 1);
        QCOMPARE(fn(settings, 4)->configBits(), 0u);
        QCOMPARE(fn(settings, 7)->functionName(), QString());
        // Slots 0, 1, 3 and 6 remain. The count is announced once for the save, not once for each
        // slot that was freed.
        QCOMPARE(settings.activePdmFunctions(), 4u);
        QCOMPARE(countSpy.count(), 1);
        QCOMPARE(image.left(FunctionsAt), before.left(FunctionsAt));
        QCOMPARE(image.mid(FunctionsAt + 200 * FunctionSize), before.mid(FunctionsAt + 200 * FunctionSize));
    }

    void damagedChildCountKeepsItsFunctions_data()
    {
        // A damaged or foreign image may say more than 16 children; the 16
        // that exist still name their functions.
        QTest::addColumn<QString>("holder");
        // Order lists have 16 entries, so 17 is the first impossible count and 255 the largest a
        // byte can say.
        QTest::addColumn<int>("count");
        QTest::newRow("output condition, 20") << "output" << 20;
        QTest::newRow("output condition, 255") << "output" << 255;
        QTest::newRow("output PWM step, 20") << "pwm" << 20;
        QTest::newRow("output PWM step, 17") << "pwm" << 17;
        QTest::newRow("global function child, 20") << "global" << 20;
    }
    // Internal function 50 sits inside the 16 real entries of the holder, at position 1 or, for
    // PWM, at position 2 with its bit set. It has to be found there despite the count.
    void damagedChildCountKeepsItsFunctions()
    {
        QFETCH(QString, holder);
        QFETCH(int, count);
        PdmSettings settings;
        makeInternal(settings, 50, 1, 4);
        PdmOutputSettings *output = settings.outputs().at(3);
        if (holder == QLatin1String("output")) {
            switchOutput(settings, 3, QStringLiteral("out"), {7, 50});
            output->setFunctionsCount(uint8_t(count));
        } else if (holder == QLatin1String("pwm")) {
            switchOutput(settings, 3, QStringLiteral("fan"), {});
            output->setFunctionsCount(uint8_t(count));
            output->setConfigBits(1u << 2); // PWM mode
            output->setPwmFunctionsOrder({0, 0, 50, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
            output->setPwmFunctionsActiveBits(1u << 2);
        } else {
            makeGlobal(settings, 20, QStringLiteral("G"), 0, {7, 50});
            fn(settings, 20)->setFunctionsCount(uint(count));
        }
        // This answer and the save have to agree: an internal function that seemed unused would be
        // freed and zeroed, and the holder would then point at an empty slot.
        QVERIFY(settings.analyzeFunctionUsage(50).isUsed());

        QByteArray image(ImageSize, '\0');
        settings.saveFunctionsToStruct(image.data());
        QCOMPARE(fn(settings, 50)->configBits(), InternalBit);
        QCOMPARE(get32(image.mid(FunctionsAt + FunctionSize * 50, FunctionSize), 40), InternalBit);
    }

    // Counters fill the even slots 0 to 66, two more than there are numbers. The first 32 get 0 to
    // 31 in slot order, and the last two show what happens to a number that was not assigned.
    void saveNumbersCountersWithinTheTable()
    {
        PdmSettings settings;
        for (int i = 0; i < 34; ++i)
            makeCounter(settings, 2 * i, QString::number(i), uint(i), 3);
        fn(settings, 64)->setAdditionalConstValueToCompareWith(40); // the 33rd counter
        fn(settings, 66)->setAdditionalConstValueToCompareWith(7);  // the 34th
        QByteArray image(ImageSize, '\0');
        settings.saveFunctionsToStruct(image.data());
        for (int i = 0; i < 34; ++i) {
            // The loop visits the image and not the model, since a number of 32 or more must not
            // be stored. The message names the counter, which a plain QVERIFY in a loop would not.
            const uint16_t number = get16(image, FunctionsAt + FunctionSize * 2 * i + 54);
            QVERIFY2(number < 32, qPrintable(QStringLiteral("counter %1 written as %2").arg(i).arg(number)));
            if (i < 32)
                QCOMPARE(int(number), i);
        }
        // The 33rd counter's 40 is out of range and is written as the highest number, 31. The 34th
        // has 7, which is in range, and keeps it although another counter has it too.
        QCOMPARE(get16(image, FunctionsAt + FunctionSize * 64 + 54), uint16_t(31));
        QCOMPARE(get16(image, FunctionsAt + FunctionSize * 66 + 54), uint16_t(7));
    }

    // The stored numbers 1 and 0 run against slot order, and reindexCounters is not called first.
    // The save renumbers them itself, in the model as well as in the image.
    void saveRenumbersWhateverReindexGave()
    {
        PdmSettings settings;
        makeCounter(settings, 3, "a", 0, 1);
        makeCounter(settings, 8, "b", 1, 0);
        QByteArray image(ImageSize, '\0');
        settings.saveFunctionsToStruct(image.data());
        QCOMPARE(get16(image, FunctionsAt + FunctionSize * 3 + 54), uint16_t(0));
        QCOMPARE(get16(image, FunctionsAt + FunctionSize * 8 + 54), uint16_t(1));
        QCOMPARE(fn(settings, 8)->additionalConstValueToCompareWith(), 1u);
    }
};

OKIRO_TEST_MAIN(TestPdmFunctions)
#include "tst_model_pdm_functions.moc"
