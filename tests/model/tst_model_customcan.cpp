/*
 * Checks the models of the user-defined CAN block: received messages, sent messages with 16 data
 * items each, digital inputs, and CustomCanSettingsBase, which holds them in lists of fixed
 * length. Records are given as hex in byte order, loaded, and saved into buffers whose known
 * fields were partly cleared while reserved bits were left, because the savers take those bits
 * from the buffer. Saving can also change the model: a disabled received message takes its
 * defaults, and a digital input that cannot work is emptied, both without a signal. Digital inputs
 * need the list of received messages to decide this.
 */
#include "CustomCan.h"
#include "TestEnvironment.h"

#include <QPointer>
#include <QSignalSpy>

namespace {

// The text follows the bytes of the record, so numbers appear low byte first: "e803" is 0x03E8, or
// 1000.
QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

// Eight received messages, all enabled, for the digital-input writer.
QList<UserInCanMessage *> enabledMessages(QObject *parent)
{
    QList<UserInCanMessage *> messages;
    for (int i = 0; i < customcan::InMessageCount; ++i) {
        // The parent owns the messages and the list holds plain pointers, so the parent must
        // outlive the returned list.
        auto *message = new UserInCanMessage(customcan::DashDevice, parent);
        message->setIsMessageEnabled(true);
        messages.append(message);
    }
    return messages;
}

} // namespace

// Cases build their own models. Signal spies are created after the preparing setter calls, or
// cleared, so that just the call under test is counted.
class TestCustomCan : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The argument of reset() is the message's place in its list and is added to a base id: place
    // 3 gives 0x600 + 3 received and 0x650 + 3 sent for the dash, 0x500 + 3 and 0x550 + 3 for the
    // module.
    void resetGivesTheDefaultsOfTheDevice_data()
    {
        QTest::addColumn<int>("device");
        QTest::addColumn<uint>("inId");
        QTest::addColumn<uint>("outId");
        QTest::newRow("dash") << int(customcan::DashDevice) << 0x603u << 0x653u;
        QTest::newRow("module") << int(customcan::ModuleDevice) << 0x503u << 0x553u;
    }
    void resetGivesTheDefaultsOfTheDevice()
    {
        QFETCH(int, device);
        QFETCH(uint, inId);
        QFETCH(uint, outId);

        UserInCanMessage in{uint8_t(device)};
        // Moves the flags and the position away from their defaults first, so the checks after
        // reset() cannot pass on values that were never changed.
        in.setIsMessageEnabled(true);
        in.setIsIdExtended(true);
        in.setIsFrameSet(true);
        in.setFrameIdPosition(5);
        QSignalSpy inSpy(&in, &UserInCanMessage::dataChanged);
        in.reset(3);
        QCOMPARE(in.canId(), inId);
        QCOMPARE(in.isMessageEnabled(), false);
        QCOMPARE(in.isIdExtended(), false);
        QCOMPARE(in.isFrameSet(), false);
        QCOMPARE(in.frameIdPosition(), uint8_t(0));
        QCOMPARE(in.frameSize(), uint8_t(8));
        QCOMPARE(in.timeoutMillis(), uint16_t(2000));
        // reset() is silent, so code that shows the message has to be refreshed by the caller.
        QCOMPARE(inSpy.count(), 0);

        UserOutCanMessage out{uint8_t(device)};
        out.setIsMessageEnabled(true);
        out.userData().at(4)->setConstantData(77);
        // The pointer turns null if reset() deletes the item, which tells an item kept and zeroed
        // from one replaced by a new object.
        QPointer<UserOutCanMessageData> item = out.userData().at(4);
        QSignalSpy outSpy(&out, &UserOutCanMessage::dataChanged);
        out.reset(3);
        QCOMPARE(out.canId(), outId);
        QCOMPARE(out.isMessageEnabled(), false);
        QCOMPARE(out.frameSize(), uint8_t(8));
        QCOMPARE(out.rateMillis(), uint16_t(100));
        QVERIFY(item); // the items stay, zeroed
        QCOMPARE(out.userData().at(4), item.data());
        QCOMPARE(item->constantData(), int16_t(0));
        QCOMPARE(outSpy.count(), 0);
    }

    // The hexadecimal part is upper case without leading zeros, followed by the decimal value in
    // brackets. The last row is the largest 29-bit id, 2^29 - 1.
    void canIdText_data()
    {
        QTest::addColumn<uint>("canId");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << 0u << "0x0(0)";
        QTest::newRow("standard") << 496u << "0x1F0(496)";
        QTest::newRow("largest extended") << 0x1FFFFFFFu << "0x1FFFFFFF(536870911)";
    }
    void canIdText()
    {
        QFETCH(uint, canId);
        QFETCH(QString, text);
        UserInCanMessage message(customcan::DashDevice);
        message.setCanId(canId);
        QCOMPARE(message.getCanIdStr(), text);
    }

    void removeUserDataShiftsAndAppendsAZeroedItem()
    {
        UserOutCanMessage message(customcan::ModuleDevice);
        const QList<UserOutCanMessageData *> before = message.userData();
        // Numbers the items 1 to 16, so the zero expected in the last place can only come from a
        // newly added item.
        for (int k = 0; k < 16; ++k)
            before.at(k)->setConstantData(int16_t(k + 1));
        QPointer<UserOutCanMessageData> removed = before.at(0);
        QSignalSpy spy(&message, &UserOutCanMessage::dataChanged);

        message.removeUserDataAt(0);

        const QList<UserOutCanMessageData *> after = message.userData();
        QCOMPARE(after.size(), 16);
        // The item is deleted during the call, not later from the event loop, so pointers to it
        // must not be used after removal.
        QVERIFY(!removed);
        // Compares pointers: the 15 remaining items are the same objects moved up by one place.
        // The first entry of the old list is skipped because its object is gone.
        QCOMPARE(after.mid(0, 15), before.mid(1, 15));
        QCOMPARE(after.at(15)->constantData(), int16_t(0));
        QCOMPARE(after.at(15)->parent(), &message);
        QCOMPARE(spy.count(), 1);
    }

    // Valid places are 0 to 15. An index just outside at either end, or far outside, is ignored
    // without a signal.
    void removeUserDataOutsideTheListChangesNothing_data()
    {
        QTest::addColumn<int>("index");
        QTest::newRow("-1") << -1;
        QTest::newRow("16") << 16;
        QTest::newRow("large") << 30;
    }
    void removeUserDataOutsideTheListChangesNothing()
    {
        QFETCH(int, index);
        UserOutCanMessage message(customcan::DashDevice);
        const QList<UserOutCanMessageData *> before = message.userData();
        QSignalSpy spy(&message, &UserOutCanMessage::dataChanged);
        message.removeUserDataAt(index);
        QCOMPARE(message.userData(), before);
        QCOMPARE(spy.count(), 0);
    }

    void receivedMessageRoundTripKeepsReservedBit()
    {
        // Enabled, extended, multiplexed at byte 3, 6 bytes, bit 9 set.
        const QByteArray record = hex("ffffff1f" "c31b" "e803");
        UserInCanMessage message(customcan::DashDevice);
        message.loadFromStruct(record.constData());
        QCOMPARE(message.canId(), 0x1FFFFFFFu);
        QCOMPARE(message.frameIdPosition(), uint8_t(3));
        QVERIFY(message.isMessageEnabled());
        QVERIFY(message.isIdExtended());
        QVERIFY(message.isFrameSet());
        QCOMPARE(message.frameSize(), uint8_t(6));
        QCOMPARE(message.timeoutMillis(), uint16_t(1000));

        QByteArray written = record;
        // Clears the id and the low bytes of the flag word and the timeout, so the save has to
        // restore them. Byte 5 stays, because it carries reserved bit 9, which the model does not
        // supply.
        written.replace(0, 4, QByteArray(4, '\0'));
        written[4] = 0;
        written[6] = 0;
        message.saveToStruct(written.data(), 0);
        QCOMPARE(written.toHex(), record.toHex());
    }

    void disabledReceivedMessageIsWrittenWithItsDefaults()
    {
        const QByteArray record = hex("00000000" "0002" "0000"); // only the reserved bit 9
        UserInCanMessage message(customcan::ModuleDevice);
        QSignalSpy spy(&message, &UserInCanMessage::dataChanged);
        message.loadFromStruct(record.constData());
        QCOMPARE(spy.count(), 1);
        QCOMPARE(message.isMessageEnabled(), false);
        QCOMPARE(message.frameIdPosition(), uint8_t(0));
        // The loader takes a size of 0 as it stands; the default of 8 comes in when the disabled
        // message is saved.
        QCOMPARE(message.frameSize(), uint8_t(0));

        // This id must be lost: saving a disabled message at place 5 replaces it with 0x500 + 5.
        message.setCanId(0x7FF);
        spy.clear();
        QByteArray written = record;
        message.saveToStruct(written.data(), 5);
        // 0x2200 is the default size 8 from bit 10 upwards (0x2000) plus the reserved bit 9
        // (0x0200) already in the buffer. d007 is 0x07D0, the default timeout of 2000.
        QCOMPARE(written.toHex(), QByteArray("05050000" "0022" "d007")); // 0x505, 0x2200, 2000
        QCOMPARE(message.canId(), 0x505u); // the model took the defaults as well
        QCOMPARE(spy.count(), 0);
    }

    void sentMessageRoundTripKeepsReservedByte()
    {
        QByteArray record(customcan::OutMessageRecordSize, '\0');
        // 0x1b is the two flags in bits 0 and 1 plus the size 6 shifted left by two (0x18). 0xab
        // is the reserved byte, and 6400 is the rate of 100.
        record.replace(0, 8, hex("50060000" "1b" "ab" "6400")); // enabled, extended, 6 bytes
        for (int k = 0; k < 16; ++k) {
            // Items follow the 8-byte head at 12 bytes each. Their contents depend on both the
            // item and the byte, so swapped items or swapped bytes cannot go unnoticed.
            char *item = record.data() + 8 + 12 * k;
            item[0] = char(k + 1);  // channel type
            item[1] = char(2 * k);  // channel
            item[2] = char(0x18 + k);
            item[3] = char(0xC0 | (k & 0x3F)); // signed, swapped, bit index k
            for (int b = 4; b < 12; ++b)
                item[b] = char(0x10 * (b - 3) + k);
        }
        UserOutCanMessage message(customcan::DashDevice);
        message.loadFromStruct(record.constData());
        QCOMPARE(message.canId(), 0x650u);
        QVERIFY(message.isMessageEnabled());
        QVERIFY(message.isIdExtended());
        QCOMPARE(message.frameSize(), uint8_t(6));
        QCOMPARE(message.rateMillis(), uint16_t(100));
        QCOMPARE(message.userData().at(2)->inChannelType(), uint8_t(3));

        QByteArray written(customcan::OutMessageRecordSize, '\0');
        // Only the reserved byte is set beforehand. The save must fill in everything else and
        // leave this byte as it is.
        written[5] = char(0xAB);
        message.saveToStruct(written.data());
        QCOMPARE(written.toHex(), record.toHex());
    }

    // Items signal before their message, so a listener on the message finds the items already
    // loaded.
    void sentMessageLoaderSignalsEveryItemThenTheMessage()
    {
        const QByteArray record(customcan::OutMessageRecordSize, '\0');
        UserOutCanMessage message(customcan::DashDevice);
        QStringList order;
        for (UserOutCanMessageData *item : message.userData())
            connect(item, &UserOutCanMessageData::dataChanged, this, [&order] { order << "item"; });
        connect(&message, &UserOutCanMessage::dataChanged, this, [&order] { order << "message"; });
        message.loadFromStruct(record.constData());
        QCOMPARE(order, QStringList(16, "item") << "message");
    }

    // Byte 2 holds the byte index in its upper four bits and the size in its lower four. Index 17
    // is 0x11 and keeps 1, which gives 0x18 with size 8; config bits 7 keep 3 and give 0x30 in
    // byte 3.
    void dataItemBitFields_data()
    {
        QTest::addColumn<int>("byteIndex");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("configBits");
        QTest::addColumn<QByteArray>("bits"); // bytes 2..3 of the record
        QTest::newRow("byte index 17 keeps its low 4 bits") << 17 << 8 << 0 << hex("1800");
        QTest::newRow("16-bit width") << 2 << 15 << 0 << hex("2f00");
        QTest::newRow("config bits wider than 2 bits") << 0 << 1 << 7 << hex("0130");
    }
    void dataItemBitFields()
    {
        QFETCH(int, byteIndex);
        QFETCH(int, size);
        QFETCH(int, configBits);
        QFETCH(QByteArray, bits);
        UserOutCanMessageData item;
        item.setDataByteIndex(uint8_t(byteIndex));
        item.setDataSize(uint8_t(size));
        item.setConfigBits(uint8_t(configBits));
        // The filler has bits set in both bytes, so the expected values also prove that nothing of
        // the old content is mixed in.
        QByteArray record(customcan::OutDataRecordSize, char(0xEE));
        item.saveToStruct(record.data());
        QCOMPARE(record.mid(2, 2).toHex(), bits.toHex());
    }

    void digitalInputRoundTripKeepsReservedBits()
    {
        QByteArray record(customcan::DigitalInputRecordSize, '\0');
        const QByteArray name = QStringLiteral("Ручник").toUtf8();
        record.replace(0, name.size(), name);
        record.replace(name.size() + 1, 3, "xyz"); // bytes after the NUL travel unchanged
        // d3 7f is the word 0x7FD3: index 3 in the low bits, bit 4 enabled, bit 5 (mask) clear,
        // bits 6 and 7 the two timeout flags, bits 8 and 9 reserved, and frame 31 from bit 10 up.
        record.replace(32, 4, hex("d3" "7f" "40" "05")); // index 3, enabled, timeout set, mask, bits 8-9, frame 31
        QObject owner;
        const QList<UserInCanMessage *> messages = enabledMessages(&owner);
        UserCanDigitalInput input;
        input.loadFromStruct(record.constData());
        QCOMPARE(input.inputName(), QStringLiteral("Ручник"));
        QCOMPARE(input.canInMessageIndex(), uint8_t(3));
        QVERIFY(input.isInputEnabled());
        QCOMPARE(input.isSetupByMask(), false);
        QVERIFY(input.isResetOnTimeout());
        QVERIFY(input.isSetOnTimeout());
        QCOMPARE(input.frameId(), uint8_t(31));
        QCOMPARE(input.dataMask(), uint8_t(0x40));
        QCOMPARE(input.dataByteIndex(), uint8_t(5));

        QByteArray written = record;
        // The index with its flags and the mask have to come from the model. Byte 33 is left
        // because the reserved bits 8 and 9 live there.
        written[32] = 0;
        written[34] = 0;
        input.saveToStruct(written.data(), messages);
        QCOMPARE(written.toHex(), record.toHex());
    }

    // An input is kept only if it is enabled and points at an existing, enabled message. Places
    // run from 0 to 7, so 8 tests the first index past the end.
    void digitalInputsThatCannotWorkAreWrittenCleared_data()
    {
        QTest::addColumn<int>("messageIndex");
        QTest::addColumn<bool>("inputEnabled");
        QTest::addColumn<bool>("messageEnabled");
        QTest::addColumn<bool>("cleared");
        QTest::newRow("message index 9") << 9 << true << true << true;
        QTest::newRow("message index 8") << 8 << true << true << true;
        QTest::newRow("reads a disabled message") << 2 << true << false << true;
        QTest::newRow("input disabled") << 2 << false << true << true;
        QTest::newRow("usable input kept") << 7 << true << true << false;
    }
    void digitalInputsThatCannotWorkAreWrittenCleared()
    {
        QFETCH(int, messageIndex);
        QFETCH(bool, inputEnabled);
        QFETCH(bool, messageEnabled);
        QFETCH(bool, cleared);
        QObject owner;
        const QList<UserInCanMessage *> messages = enabledMessages(&owner);
        // Indexes 8 and 9 have no message to switch, and at() must not be called beyond the end of
        // the list.
        if (messageIndex < messages.size())
            messages.at(messageIndex)->setIsMessageEnabled(messageEnabled);

        UserCanDigitalInput input;
        input.setInputName(QStringLiteral("Door"));
        input.setCanInMessageIndex(uint8_t(messageIndex));
        input.setIsInputEnabled(inputEnabled);
        input.setIsSetupByMask(true);
        input.setFrameId(4);
        input.setDataMask(0x10);
        input.setDataByteIndex(6);
        QSignalSpy spy(&input, &UserCanDigitalInput::dataChanged);

        QByteArray record(customcan::DigitalInputRecordSize, '\0');
        record[33] = char(0x03); // reserved bits 8-9
        input.saveToStruct(record.data(), messages);

        // Saving may empty the input, as the checks below show, yet no signal announces it.
        QCOMPARE(spy.count(), 0);
        if (cleared) {
            QCOMPARE(input.inputName(), QString());
            QCOMPARE(input.canInMessageIndex(), uint8_t(0));
            QCOMPARE(input.isSetupByMask(), false);
            QCOMPARE(input.dataByteIndex(), uint8_t(0));
            // Name, index, flags, frame, mask and byte index are all zero; the 03 in byte 33 is
            // the pair of reserved bits that was in the buffer.
            QCOMPARE(record.toHex(), (QByteArray(33, '\0') + hex("030000")).toHex());
        } else {
            QCOMPARE(record.left(5), QByteArray("Door\0", 5));
            // 0x37 is index 7 plus bit 4 (enabled) and bit 5 (mask). 0x13 is frame 4 shifted left
            // by two (0x10) plus the reserved bits (0x03).
            QCOMPARE(record.mid(32).toHex(), QByteArray("37131006")); // idx 7, enabled, mask; bits 8-9; frame 4
        }
    }

    // Other code can rely on 8 received messages, 8 sent ones and 32 inputs, with no null among
    // them, because the setters refuse lists that break this.
    void blockFlagAndListsKeepTheirShape()
    {
        CustomCanSettingsBase block(nullptr, customcan::ModuleDevice);
        QCOMPARE(block.canInMessages().size(), 8);
        QCOMPARE(block.canOutMessages().size(), 8);
        QCOMPARE(block.canDigitalInputs().size(), 32);
        QCOMPARE(block.canInMessagesFrameIdMask(), QList<uint8_t>(8, 0));
        QCOMPARE(block.canOutMessages().at(0)->deviceType(), customcan::ModuleDevice);
        QCOMPARE(block.canInMessages().at(0)->parent(), &block);

        QSignalSpy flag(&block, &CustomCanSettingsBase::hasChangesUpdated);
        block.setHasChanges(true);
        // The repeated value gives no second signal, and the one sent carries the new state as its
        // argument.
        block.setHasChanges(true);
        QCOMPARE(flag.count(), 1);
        QCOMPARE(flag.at(0).at(0).toBool(), true);

        QSignalSpy data(&block, &CustomCanSettingsBase::dataChanged);
        block.setCanInMessages(block.canInMessages().mid(0, 7)); // too short: refused
        // A copy of the list, so the null entry reaches the block only if the setter accepts it.
        QList<UserCanDigitalInput *> withNull = block.canDigitalInputs();
        withNull[3] = nullptr;
        block.setCanDigitalInputs(withNull);
        QCOMPARE(block.canInMessages().size(), 8);
        QVERIFY(block.canDigitalInputs().at(3));
        QCOMPARE(data.count(), 0);

        // Unlike the object lists, the mask list is not refused for its length: three numbers are
        // filled up with zeros to eight.
        block.setCanInMessagesFrameIdMask({1, 2, 3});
        QCOMPARE(block.canInMessagesFrameIdMask(), (QList<uint8_t>{1, 2, 3, 0, 0, 0, 0, 0}));
        // Cut to eight entries this equals the list already held, so the comparison finds no
        // change and the signal count stays at 1.
        block.setCanInMessagesFrameIdMask({1, 2, 3, 0, 0, 0, 0, 0, 9, 9});
        QCOMPARE(block.canInMessagesFrameIdMask().size(), 8);
        QCOMPARE(data.count(), 1);
    }
};

OKIRO_TEST_MAIN(TestCustomCan)
#include "tst_model_customcan.moc"
