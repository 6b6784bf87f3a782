/*
 * Checks that the custom CAN settings models of two devices, dash and module, match their binary
 * images bit for bit. A layout table says where each device keeps its records, so the same helpers
 * can build a valid image and pick out its reserved parts for either one. The tests load an image
 * or fill a model by setters, save over a prepared buffer, then compare bytes, properties and
 * signals. Saving also changes the model, because records that cannot work are reset in it.
 */
#include "CustomCanBlocks.h"
#include "TestEnvironment.h"

#include <QSignalSpy>

#include <memory>

namespace {

// Offsets count from the start of the block, except analogBitsAt and analogReserved, which are
// relative to one analog record. Record sizes that both devices share appear as literals below: 8
// bytes per received message, 200 per sent one, 36 per digital input.
struct Layout
{
    int size;
    int inOffset;
    int outOffset;
    int digitalOffset;
    int analogOffset;
    int analogSize;
    int analogCount;
    int analogBitsAt;   // offset of the two bit-field bytes in an analog record
    int analogReserved; // offset of its three reserved bytes
    bool namedAnalog;
};

// The sections adjoin: 128 + 8 * 200 = 1728, 1728 + 32 * 36 = 2880, 2880 + 64 * 20 = 4160. The 8
// bytes left up to 4168 are not kept by reservedOnly, so the rebuilt image matches only if the
// writer fills them from the model.
const Layout DashLayout{4168, 0, 128, 1728, 2880, 20, 64, 5, 7, false};
// Here the analog records come first: 1664 + 16 * 48 = 2432, where the digital inputs start.
const Layout ModuleLayout{3592, 0, 64, 2432, 1664, 48, 16, 33, 35, true};

void putName(QByteArray &block, int offset, int size, const QString &name)
{
    QByteArray field = name.toUtf8();
    // Pads a short name with zeros and cuts a long one, counted in UTF-8 bytes. The field has
    // exactly the size it replaces, so later offsets do not move.
    field.resize(size, '\0');
    block.replace(offset, size, field);
}

// A block with every byte set, every message enabled and every input
// enabled on an existing message, so that the writer has nothing to clean
// up; reserved bytes and bits hold non-zero values.
QByteArray usableBlock(const Layout &layout)
{
    QByteArray block(layout.size, '\0');
    // The odd multiplier makes 256 consecutive bytes all different, so a field read or written at
    // a nearby wrong offset shows up.
    for (int i = 0; i < layout.size; ++i)
        block[i] = char((i * 131 + 7) & 0xFF);
    // Bit 6 of byte 4 enables a received message, bit 0 of byte 4 a sent one. A disabled message
    // would be reset on saving and the image would not come back unchanged.
    for (int i = 0; i < 8; ++i)
        block[layout.inOffset + 8 * i + 4] = char(uchar(block[layout.inOffset + 8 * i + 4]) | 0x40);
    for (int i = 0; i < 8; ++i)
        block[layout.outOffset + 200 * i + 4] = char(uchar(block[layout.outOffset + 200 * i + 4]) | 0x01);
    for (int j = 0; j < 32; ++j) {
        const int at = layout.digitalOffset + 36 * j;
        putName(block, at, 32, QStringLiteral("Вход %1").arg(j));
        // Clears bits 0 to 4, then puts the message index in the low bits and enables the input
        // with 0x10. For j = 13 they become 0x15, message 5; a leftover bit 3 would point past the
        // eight messages.
        block[at + 32] = char((uchar(block[at + 32]) & 0xE0) | 0x10 | (j % 8));
    }
    for (int k = 0; k < layout.analogCount; ++k) {
        const int at = layout.analogOffset + layout.analogSize * k;
        if (layout.namedAnalog)
            putName(block, at, 32, QStringLiteral("Analog %1").arg(k));
        block[at + layout.analogBitsAt] = char(uchar(block[at + layout.analogBitsAt]) | 0x40);
        // The index goes into the upper four bits; the lower four keep the pattern, so those flags
        // are exercised too.
        block[at + layout.analogBitsAt + 1] = char((uchar(block[at + layout.analogBitsAt + 1]) & 0x0F) | ((k % 8) << 4));
    }
    return block;
}

// Only the bytes and bits no writer may touch, taken from `block`; zero
// everywhere else.
QByteArray reservedOnly(const QByteArray &block, const Layout &layout)
{
    // Starting from zeros, a field that the writer skips stays zero and differs from the non-zero
    // pattern.
    QByteArray kept(block.size(), '\0');
    auto keep = [&](int offset, int count, uchar mask) {
        for (int i = offset; i < offset + count; ++i)
            kept[i] = char(uchar(block[i]) & mask);
    };
    if (!layout.namedAnalog)
        keep(64, 64, 0xFF); // received-message slots 8..15 of the dash
    for (int i = 0; i < 8; ++i) {
        // Bits are numbered from byte 4, so bit 9 is bit 1 of byte 5. For digital inputs they
        // count from byte 32.
        keep(layout.inOffset + 8 * i + 5, 1, 0x02);     // bit 9
        keep(layout.outOffset + 200 * i + 5, 1, 0xFF);  // byte 5
    }
    for (int j = 0; j < 32; ++j)
        keep(layout.digitalOffset + 36 * j + 33, 1, 0x03); // bits 8-9
    for (int k = 0; k < layout.analogCount; ++k)
        keep(layout.analogOffset + layout.analogSize * k + layout.analogReserved, 3, 0xFF);
    return kept;
}

// Lists the objects in the order in which loading must signal them: a sent message follows its own
// user data, and analog inputs come before digital ones. The analog inputs are passed in because
// the two devices use different classes for them.
QList<QObject *> everyRecordObject(CustomCanSettingsBase &block, const QList<QObject *> &analogs)
{
    QList<QObject *> objects;
    for (auto *m : block.canInMessages())
        objects << m;
    for (auto *m : block.canOutMessages()) {
        for (auto *d : m->userData())
            objects << d;
        objects << m;
    }
    objects << analogs;
    for (auto *d : block.canDigitalInputs())
        objects << d;
    return objects;
}

} // namespace

class TestCustomCanBlocks : public QObject
{
    Q_OBJECT
private:
    // The first pass alone would miss a field that the writer skips, because the buffer already
    // holds the right value. The second starts from the reserved parts, so such a field stays zero
    // and fails.
    template<typename Block>
    void checkRoundTrip(const Layout &layout)
    {
        const QByteArray image = usableBlock(layout);
        Block block;
        block.loadFromStruct(image.constData());

        // Into the same image: nothing changes.
        QByteArray same = image;
        block.saveToStruct(same.data());
        QCOMPARE(same.toHex(), image.toHex());

        // Into an image that holds only the reserved parts: every field is
        // written from the model, and the reserved parts are all that was kept.
        QByteArray rebuilt = reservedOnly(image, layout);
        block.saveToStruct(rebuilt.data());
        QCOMPARE(rebuilt.toHex(), image.toHex());
    }

private Q_SLOTS:
    void dashBlockRoundTripsByteForByte() { checkRoundTrip<OkiroCustomCanSettings>(DashLayout); }
    void moduleBlockRoundTripsByteForByte() { checkRoundTrip<PdmCustomCanSettings>(ModuleLayout); }

    void dashAnalogBitFieldsAtTheOddOffset()
    {
        QByteArray image(DashLayout.size, '\0');
        // Record 5 starts at 2880 + 100 = 2980, so its flag bytes lie at 2985 and 2986. 0x40 is
        // the enable bit with frame id 0 in bits 0 to 5; 0x21 is the value-on-timeout flag in bit
        // 0 and message 2 in the upper half.
        const int at = DashLayout.analogOffset + 20 * 5;
        image[at + 5] = char(0x40);
        image[at + 6] = char(0x21);
        OkiroCustomCanSettings block;
        block.loadFromStruct(image.constData());
        const OkiroUserCanAnalogInput *input = block.canAnalogInputs().at(5);
        QCOMPARE(input->frameId(), uint8_t(0));
        QVERIFY(input->isInputEnabled());
        QVERIFY(input->isSetValueOnTimeout());
        QCOMPARE(input->canInMessageIndex(), uint8_t(2));
        QCOMPARE(input->isSetupByMask(), false);
        QCOMPARE(input->isSwapBytes(), false);
        QCOMPARE(input->isSignedValue(), false);
        QCOMPARE(input->isSize16Bit(), false);
    }

    void moduleAnalogFieldsAreRead()
    {
        QByteArray image(ModuleLayout.size, '\0');
        const int at = ModuleLayout.analogOffset + 48 * 15;
        putName(image, at, 32, QStringLiteral("Давление"));
        // Values are little-endian. 0xBF gives frame id 0x3F, setup by mask in bit 7 and a clear
        // enable bit 6; 0x5E gives message 5 with flag bits 1 to 3 set. After three reserved bytes
        // come mask, timeout value, offset, multiplier and divider; 9c ff is 0xFF9C, read as -100.
        image.replace(at + 32, 16, QByteArray::fromHex("07" "bf" "5e" "000000" "ff00" "9cff" "f6ff" "0a00" "0300"));
        PdmCustomCanSettings block;
        block.loadFromStruct(image.constData());
        const PdmUserCanAnalogInput *input = block.canAnalogInputs().at(15);
        QCOMPARE(input->inputName(), QStringLiteral("Давление"));
        QCOMPARE(input->dataByteIndex(), uint8_t(7));
        QCOMPARE(input->frameId(), uint8_t(0x3F));
        QVERIFY(!input->isInputEnabled());
        QVERIFY(input->isSetupByMask());
        QCOMPARE(input->isSetValueOnTimeout(), false);
        QVERIFY(input->isSwapBytes());
        QVERIFY(input->isSignedValue());
        QVERIFY(input->isSize16Bit());
        QCOMPARE(input->canInMessageIndex(), uint8_t(5));
        QCOMPARE(input->dataMask(), uint16_t(0xFF));
        QCOMPARE(input->dataValueOnTimeout(), int16_t(-100));
        QCOMPARE(input->dataValueOffset(), int16_t(-10));
        QCOMPARE(input->dataValueMultiplier(), int16_t(10));
        QCOMPARE(input->dataValueDivider(), int16_t(3));
    }

    // An input is kept when it is enabled, its message index is below 8 and that message is
    // enabled. For indexes 8 and 15 the messageEnabled column has no effect, as there is no
    // message to set it on.
    void analogInputsThatCannotWorkAreWrittenCleared_data()
    {
        QTest::addColumn<bool>("module");
        QTest::addColumn<int>("messageIndex");
        QTest::addColumn<bool>("inputEnabled");
        QTest::addColumn<bool>("messageEnabled");
        QTest::addColumn<bool>("cleared");
        QTest::newRow("module, reads a disabled message") << true << 3 << true << false << true;
        QTest::newRow("dash, reads a disabled message") << false << 3 << true << false << true;
        QTest::newRow("dash, message index 8") << false << 8 << true << true << true;
        QTest::newRow("dash, message index 15, input disabled") << false << 15 << false << true << true;
        QTest::newRow("module, input disabled") << true << 1 << false << true << true;
        QTest::newRow("module, usable") << true << 7 << true << true << false;
        QTest::newRow("dash, usable") << false << 0 << true << true << false;
    }
    void analogInputsThatCannotWorkAreWrittenCleared()
    {
        QFETCH(bool, module);
        QFETCH(int, messageIndex);
        QFETCH(bool, inputEnabled);
        QFETCH(bool, messageEnabled);
        QFETCH(bool, cleared);

        const Layout &layout = module ? ModuleLayout : DashLayout;
        QByteArray image(layout.size, '\0');
        const int at = layout.analogOffset + layout.analogSize * 2;
        // The five 16-bit values follow the three reserved bytes: 35 + 3 = 38 in the module, 7 + 3
        // = 10 in the dash.
        const int valuesAt = module ? at + 38 : at + 10;
        image[at + layout.analogReserved] = char(0x99);

        std::unique_ptr<CustomCanSettingsBase> owner;
        QObject *input = nullptr;
        if (module) {
            auto *block = new PdmCustomCanSettings;
            owner.reset(block);
            auto *analog = block->canAnalogInputs().at(2);
            analog->setInputName(QStringLiteral("Temp"));
            input = analog;
        } else {
            auto *block = new OkiroCustomCanSettings;
            owner.reset(block);
            auto *analog = block->canAnalogInputs().at(2);
            analog->setAnalogTableId(4);
            input = analog;
        }
        if (messageIndex < 8)
            owner->canInMessages().at(messageIndex)->setIsMessageEnabled(messageEnabled);
        // Properties set by name let one path serve both analog classes. An undeclared name would
        // silently become a dynamic property, so these strings must match the declarations.
        input->setProperty("canInMessageIndex", messageIndex);
        input->setProperty("isInputEnabled", inputEnabled);
        input->setProperty("dataByteIndex", 3);
        input->setProperty("dataMask", 0x0FF0);
        input->setProperty("dataValueMultiplier", 5);
        input->setProperty("dataValueDivider", 7);
        // Created after the setters, so it counts only signals from saving.
        QSignalSpy spy(input, SIGNAL(dataChanged()));

        if (module)
            static_cast<PdmCustomCanSettings *>(owner.get())->saveToStruct(image.data());
        else
            static_cast<OkiroCustomCanSettings *>(owner.get())->saveToStruct(image.data());

        QCOMPARE(spy.count(), 0);
        QCOMPARE(uchar(image.at(at + layout.analogReserved)), uchar(0x99));
        if (cleared) {
            // A cleared module input has multiplier and divider 1, the last two of the five
            // values; a cleared dash input holds zeros throughout.
            const QByteArray expectedValues = module ? QByteArray::fromHex("0000000000000100" "0100")
                                                     : QByteArray(10, '\0');
            QCOMPARE(image.mid(valuesAt, 10).toHex(), expectedValues.toHex());
            QCOMPARE(image.at(module ? at + 32 : at + 4), '\0'); // dataByteIndex
            QCOMPARE(image.mid(at + layout.analogBitsAt, 2).toHex(), QByteArray("0000"));
            QCOMPARE(input->property("dataByteIndex").toUInt(), 0u);
            if (module) {
                QCOMPARE(image.at(at), '\0');
                QCOMPARE(input->property("inputName").toString(), QString());
            } else {
                QCOMPARE(image.at(at + 3), '\0'); // analogTableId
            }
        } else {
            QCOMPARE(image.mid(valuesAt, 10).toHex(), QByteArray::fromHex("f00f000000000500" "0700").toHex());
            QCOMPARE(uchar(image.at(at + layout.analogBitsAt)), uchar(0x40));
            QCOMPARE(uchar(image.at(at + layout.analogBitsAt + 1)), uchar(messageIndex << 4));
        }
    }

    // A new module input has multiplier 0 but a reset one has 1, so construction and reset are not
    // interchangeable. The spies start after the edits, which leaves reset itself as the only
    // possible source of a signal.
    void analogResetDefaultsDifferByDevice()
    {
        OkiroUserCanAnalogInput dash;
        PdmUserCanAnalogInput module;
        QCOMPARE(module.dataValueMultiplier(), int16_t(0)); // a new input holds zeros
        dash.setDataValueDivider(9);
        module.setInputName(QStringLiteral("x"));
        QSignalSpy dashSpy(&dash, &OkiroUserCanAnalogInput::dataChanged);
        QSignalSpy moduleSpy(&module, &PdmUserCanAnalogInput::dataChanged);
        dash.reset();
        module.reset();
        QCOMPARE(dash.dataValueMultiplier(), int16_t(0));
        QCOMPARE(dash.dataValueDivider(), int16_t(0));
        QCOMPARE(module.dataValueMultiplier(), int16_t(1));
        QCOMPARE(module.dataValueDivider(), int16_t(1));
        QCOMPARE(module.inputName(), QString());
        QCOMPARE(dashSpy.count() + moduleSpy.count(), 0);
    }

    // Neither message is enabled, so saving replaces their ids with defaults, for received message
    // 6 with 0x600 + 6. Digital input 31 is enabled but reads message 6, so it is cleared together
    // with its name. The ids are stored low byte first: 0x606 gives 06 06 00 00.
    void writerResetsDisabledMessagesBeforeTheInputsAreTested()
    {
        QByteArray image(DashLayout.size, char(0x11));
        OkiroCustomCanSettings block;
        UserInCanMessage *in = block.canInMessages().at(6);
        in->setCanId(0x123);
        in->setIsFrameSet(true);
        UserOutCanMessage *out = block.canOutMessages().at(2);
        out->setCanId(0x321);
        out->userData().at(0)->setInChannelType(6);
        UserCanDigitalInput *digital = block.canDigitalInputs().at(31);
        digital->setIsInputEnabled(true);
        digital->setCanInMessageIndex(6);
        digital->setInputName(QStringLiteral("Brake"));

        QSignalSpy blockSpy(&block, &OkiroCustomCanSettings::dataChanged);
        block.saveToStruct(image.data());

        QCOMPARE(in->canId(), 0x606u);
        QCOMPARE(in->isFrameSet(), false);
        QCOMPARE(out->canId(), 0x652u);
        QCOMPARE(out->userData().at(0)->inChannelType(), uint8_t(0));
        QCOMPARE(digital->inputName(), QString());
        QCOMPARE(digital->isInputEnabled(), false);
        QCOMPARE(blockSpy.count(), 0);
        QCOMPARE(image.mid(6 * 8, 4).toHex(), QByteArray("06060000"));
        QCOMPARE(image.mid(128 + 2 * 200, 4).toHex(), QByteArray("52060000"));
    }

    void loadingSignalsEveryObjectThenTheBlock_data()
    {
        QTest::addColumn<bool>("module");
        QTest::newRow("dash") << false;
        QTest::newRow("module") << true;
    }
    // The image is all zero and the model new, yet each object must signal exactly once, in order.
    // The hasChanges flag raised beforehand has to survive the load.
    void loadingSignalsEveryObjectThenTheBlock()
    {
        QFETCH(bool, module);
        std::unique_ptr<CustomCanSettingsBase> block;
        QList<QObject *> analogs;
        if (module) {
            auto *b = new PdmCustomCanSettings;
            for (auto *a : b->canAnalogInputs())
                analogs << a;
            block.reset(b);
        } else {
            auto *b = new OkiroCustomCanSettings;
            for (auto *a : b->canAnalogInputs())
                analogs << a;
            block.reset(b);
        }
        block->setHasChanges(true);

        const QList<QObject *> objects = everyRecordObject(*block, analogs);
        for (QObject *object : objects)
            connect(object, SIGNAL(dataChanged()), this, SLOT(recordSender()));
        connect(block.get(), &CustomCanSettingsBase::dataChanged, this, [this, &block] {
            m_emitted << block.get();
        });
        // The same test object runs both rows, so pointers to the previous row's model must be
        // dropped first.
        m_emitted.clear();

        const QByteArray image(module ? ModuleLayout.size : DashLayout.size, '\0');
        if (module)
            static_cast<PdmCustomCanSettings *>(block.get())->loadFromStruct(image.constData());
        else
            static_cast<OkiroCustomCanSettings *>(block.get())->loadFromStruct(image.constData());

        QCOMPARE(m_emitted, objects + QList<QObject *>{block.get()});
        QVERIFY(block->hasChanges());
    }

    void analogListKeepsItsLength()
    {
        OkiroCustomCanSettings dash;
        PdmCustomCanSettings module;
        QCOMPARE(dash.canAnalogInputs().size(), 64);
        QCOMPARE(module.canAnalogInputs().size(), 16);
        QCOMPARE(dash.deviceType(), customcan::DashDevice);
        QCOMPARE(module.canInMessages().at(0)->deviceType(), customcan::ModuleDevice);
        // Lists of 65 and 0 entries are both refused, which keeps the record counts fixed.
        dash.setCanAnalogInputs(dash.canAnalogInputs() + dash.canAnalogInputs().mid(0, 1));
        module.setCanAnalogInputs({});
        QCOMPARE(dash.canAnalogInputs().size(), 64);
        QCOMPARE(module.canAnalogInputs().size(), 16);
    }

public Q_SLOTS:
    // Qt Test runs private slots as tests, so this one has to be public.
    void recordSender() { m_emitted << sender(); }

private:
    QList<QObject *> m_emitted;
};

OKIRO_TEST_MAIN(TestCustomCanBlocks)
#include "tst_model_customcanblocks.moc"
