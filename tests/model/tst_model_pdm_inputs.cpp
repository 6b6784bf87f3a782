/*
 * Checks how input and keypad settings travel between a binary settings image and their objects.
 * Each test plants known values at fixed byte offsets over a background of noise, loads them and
 * compares the getters; the save tests then write into the same image or a copy of it. The noise
 * matters: a writer that cleared or overran bytes outside its fields would show up as a
 * difference, which a zeroed buffer would hide. Names get the closest look, being 32-byte UTF-8
 * fields that may arrive without a NUL.
 */
#include "PdmInputs.h"
#include "PdmSettings.h"
#include "TestEnvironment.h"
#include "pdm_image_fixture.h"

#include <QSignalSpy>

using namespace pdmfixture;

namespace {

// A keypad record with a distinct value in every field; reserved bytes and
// the bytes behind each name hold noise.
QByteArray keypadRecord()
{
    // The fields below fill bytes 0 to 1367 of the 1456; the last 88 stay noise, which the
    // round-trip test relies on to see that saving leaves them alone.
    QByteArray r = noise(1456, 99);
    put8(r, 0, 0x5A);
    put8(r, 1, 10);
    put8(r, 2, 20);
    put8(r, 3, 30);
    put8(r, 4, 0x07);
    put8(r, 5, 0x42);
    put16(r, 6, 0xBEEF);
    // Sixteen names of 32 bytes take 8 to 519, so the 24 mode bytes start at 520 and their names
    // at 544, ending right before the CAN id at 1312. Moving one block means moving those after
    // it.
    for (int b = 0; b < 16; ++b)
        putName(r, 8 + 32 * b, QStringLiteral("Кнопка %1").arg(b + 1));
    for (int j = 0; j < 24; ++j) {
        put8(r, 520 + j, uint8_t(j % 8));
        putName(r, 544 + 32 * j, QStringLiteral("Вход %1").arg(j + 1));
    }
    put16(r, 1312, 0x0195);
    put16(r, 1314, 0x0001);
    put16(r, 1316, 0x8000);
    put16(r, 1318, 0x00F0);
    // The three colour lists start from different bases (0, 50, 100), so a loader that mixed up
    // two of them would return a visibly wrong value, for example 50 instead of 0 for the first
    // red entry.
    for (int b = 0; b < 16; ++b) {
        put8(r, 1320 + b, uint8_t(b));
        put8(r, 1336 + b, uint8_t(50 + b));
        put8(r, 1352 + b, uint8_t(100 + b));
    }
    return r;
}

} // namespace

// Qt Test runs each private slot as a separate test. The slots share no members: each builds its
// own image and objects, so they can be reordered or run alone.
class TestPdmInputs : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void inputsLoadFromTheirFields()
    {
        QByteArray image = noise(ImageSize, 3);
        put16(image, 2048, 4);
        // Modes are 16 bits wide, so input 23 sits at 2048 + 46 = 2094. Checking the first and
        // last input catches a wrong stride as well as a wrong start.
        put16(image, 2048 + 2 * 23, 2);
        fill(image, 2672, 32, 'A'); // input 0: a name without NUL
        putName(image, 2672 + 32, QStringLiteral("Стоп"));
        PdmSettings settings;
        // The spy has to be connected before the load, as it counts only what is emitted
        // afterwards. One load must give one signal per input, however many fields it sets.
        QSignalSpy spy(settings.inputs().at(0), &PdmTicInput::settingsChanged);
        settings.loadFromStruct(image.constData());
        QCOMPARE(spy.count(), 1);
        QCOMPARE(int(settings.inputs().at(0)->config()), 4);
        QCOMPARE(int(settings.inputs().at(23)->config()), 2);
        // 32 bytes, not running into the next name.
        QCOMPARE(settings.inputs().at(0)->inputName(), QString(32, 'A'));
        QCOMPARE(settings.inputs().at(1)->inputName(), QStringLiteral("Стоп"));
    }

    void inputsWriterTouchesOnlyInputFields()
    {
        QByteArray image = noise(ImageSize, 4);
        // Every name is replaced by plain text because noise is not reliably valid UTF-8, and the
        // comparison of unchanged names below needs text that encodes back to the same bytes.
        for (int i = 0; i < 24; ++i)
            putName(image, 2672 + 32 * i, QStringLiteral("in%1").arg(i));
        PdmSettings settings;
        settings.loadFromStruct(image.constData());
        settings.inputs().at(5)->setConfig(1);
        // Each letter takes two bytes, so a cut at 31 bytes would split the sixteenth letter. The
        // writer must stop at a letter boundary instead.
        settings.inputs().at(5)->setInputName(QString(20, QChar(0x0416))); // 40 bytes of UTF-8
        const QByteArray before = image;
        settings.saveInputsToStruct(image.data());

        QCOMPARE(get16(image, 2048 + 10), uint16_t(1));
        // 15 whole letters (30 bytes) and a NUL; byte 31 keeps what it held.
        const int name5 = 2672 + 5 * 32;
        QCOMPARE(image.mid(name5, 30), QString(15, QChar(0x0416)).toUtf8());
        QCOMPARE(image.at(name5 + 30), '\0');
        QCOMPARE(image.at(name5 + 31), before.at(name5 + 31));

        QByteArray outside = image;
        QByteArray outsideBefore = before;
        // Blanks the 24 modes (48 bytes) and the 24 names (768 bytes) in both copies, so that any
        // difference left lies outside the input fields.
        for (QByteArray *b : {&outside, &outsideBefore}) {
            fill(*b, 2048, 48, '\0');
            fill(*b, 2672, 768, '\0');
        }
        QCOMPARE(firstDifference(outside, outsideBefore), -1);
        // An unchanged input writes back the bytes it was loaded from.
        QCOMPARE(image.mid(2672, 5 * 32), before.mid(2672, 5 * 32));
    }

    void keypadLoadsEveryField()
    {
        const QByteArray record = keypadRecord();
        PdmKeypadConfig keypad;
        QSignalSpy spy(&keypad, &PdmKeypadConfig::settingsChanged);
        keypad.loadFromStruct(record.constData());
        QCOMPARE(spy.count(), 1);
        QCOMPARE(int(keypad.ledsAndWs2812bBrightness()), 0x5A);
        QCOMPARE(int(keypad.redColor()), 10);
        QCOMPARE(int(keypad.greenColor()), 20);
        QCOMPARE(int(keypad.blueColor()), 30);
        QCOMPARE(int(keypad.keypadConfigBits()), 7);
        QCOMPARE(int(keypad.keypadType()), 0x42);
        QCOMPARE(int(keypad.keypadSerial()), 0xBEEF);
        QCOMPARE(keypad.buttonsNames().size(), 16);
        QCOMPARE(keypad.buttonsNames().first(), QStringLiteral("Кнопка 1"));
        QCOMPARE(keypad.buttonsNames().last(), QStringLiteral("Кнопка 16"));
        QCOMPARE(keypad.tic124InputsConfig().size(), 24);
        // Modes were stored as j % 8, so entry 23 holds 7.
        QCOMPARE(keypad.tic124InputsConfig().at(23), uint8_t(7));
        QCOMPARE(keypad.tic124InputsNames().last(), QStringLiteral("Вход 24"));
        QCOMPARE(int(keypad.canId()), 0x0195);
        QCOMPARE(int(keypad.redFunctionsActiveBits()), 1);
        QCOMPARE(int(keypad.greenFunctionsActiveBits()), 0x8000);
        QCOMPARE(int(keypad.blueFunctionsActiveBits()), 0xF0);
        QCOMPARE(keypad.ledRedFunction().at(15), uint8_t(15));
        QCOMPARE(keypad.ledGreenFunction().at(0), uint8_t(50));
        QCOMPARE(keypad.ledBlueFunction().at(15), uint8_t(115));
    }

    void keypadRoundTripKeepsUnknownBytes()
    {
        const QByteArray record = keypadRecord();
        PdmKeypadConfig keypad;
        keypad.loadFromStruct(record.constData());
        QByteArray written = record;
        keypad.saveToStruct(written.data());
        // A result of -1 means no difference at all, so this covers the noise behind the names and
        // the reserved bytes too, not just the decoded fields.
        QCOMPARE(firstDifference(written, record), -1);

        // Changed values come back through a second load; bytes 1368-1455
        // still hold the image's content.
        QStringList names = keypad.buttonsNames();
        names[3] = QStringLiteral("Дворники");
        keypad.setButtonsNames(names);
        keypad.setCanId(0x700);
        keypad.setLedBlueFunction(QList<uint8_t>(16, 199));
        keypad.saveToStruct(written.data());
        QCOMPARE(written.mid(1368), record.mid(1368));
        PdmKeypadConfig again;
        again.loadFromStruct(written.constData());
        QCOMPARE(again.buttonsNames(), names);
        QCOMPARE(int(again.canId()), 0x700);
        QCOMPARE(again.ledBlueFunction(), QList<uint8_t>(16, 199));
    }

    void keypadNameWithoutNul()
    {
        QByteArray record = keypadRecord();
        fill(record, 8, 32, 'B');
        putName(record, 40, QStringLiteral("next"));
        PdmKeypadConfig keypad;
        keypad.loadFromStruct(record.constData());
        QCOMPARE(keypad.buttonsNames().at(0), QString(32, 'B'));
        QCOMPARE(keypad.buttonsNames().at(1), QStringLiteral("next"));
        keypad.saveToStruct(record.data());
        // A full 32-byte name survives a save as long as nobody edits it, although it leaves no
        // room for a NUL. Once set anew, as with the C's below, it is cut to 31 bytes plus NUL.
        QCOMPARE(record.mid(8, 32), QByteArray(32, 'B')); // unedited: whole

        QStringList names = keypad.buttonsNames();
        names[0] = QString(32, 'C');
        keypad.setButtonsNames(names);
        keypad.saveToStruct(record.data());
        QCOMPARE(record.mid(8, 32), QByteArray(31, 'C') + QByteArray(1, '\0'));
        // The length is given explicitly because a QByteArray built from a plain C string would
        // stop before the NUL that this check needs.
        QCOMPARE(record.mid(40, 5), QByteArray("next\0", 5));
    }

    // Lists shortened through their properties are written with zeros and
    // empty names in place of the missing entries, never past their fields,
    // and loading gives them their fixed lengths back.
    void keypadShortenedListsStayInsideTheRecord()
    {
        QByteArray record = keypadRecord();
        PdmKeypadConfig keypad;
        keypad.loadFromStruct(record.constData());
        keypad.setButtonsNames({QStringLiteral("one")});
        keypad.setLedRedFunction({9});
        // This list is too long rather than too short: 40 entries against a field of 24. The 16
        // extra ones would land on bytes 544 to 559, inside the first input name, which is why
        // that name is checked below.
        keypad.setTic124InputsConfig(QList<uint8_t>(40, 1));
        keypad.saveToStruct(record.data());
        // Byte 40 starts the second button name; a NUL there makes the name empty, whatever
        // follows it.
        QCOMPARE(record.at(8 + 32), '\0');
        QCOMPARE(record.mid(1320, 16), QByteArray(1, '\x09') + QByteArray(15, '\0'));
        QCOMPARE(record.mid(520, 24), QByteArray(24, '\x01'));
        // The first extra-input name behind the modes is untouched.
        const QByteArray firstExtraName = QStringLiteral("Вход 1").toUtf8() + QByteArray(1, '\0');
        QCOMPARE(record.mid(544, firstExtraName.size()), firstExtraName);
        keypad.loadFromStruct(record.constData());
        QCOMPARE(keypad.buttonsNames().size(), 16);
        QCOMPARE(keypad.ledRedFunction().size(), 16);
        QCOMPARE(keypad.tic124InputsConfig().size(), 24);
    }

    void keypadsSitAtTheirOffsets()
    {
        QByteArray image = noise(ImageSize, 5);
        // Gives each of the four records its own CAN id, 0x100 to 0x103, so a wrong record stride
        // reads a wrong id.
        for (int k = 0; k < 4; ++k)
            put16(image, KeypadsAt + KeypadSize * k + 1312, uint16_t(0x100 + k));
        PdmSettings settings;
        settings.loadFromStruct(image.constData());
        for (int k = 0; k < 4; ++k)
            QCOMPARE(int(settings.keypads().at(k)->canId()), 0x100 + k);
        settings.keypads().at(2)->setCanId(0x321);
        const QByteArray before = image;
        settings.saveKeypadsToStruct(image.data());
        QCOMPARE(get16(image, KeypadsAt + KeypadSize * 2 + 1312), uint16_t(0x321));
        // Together with the next check this brackets the keypad area: nothing before the first
        // record or after the fourth may change.
        QCOMPARE(image.left(KeypadsAt), before.left(KeypadsAt));
        QCOMPARE(image.mid(KeypadsAt + 4 * KeypadSize), before.mid(KeypadsAt + 4 * KeypadSize));
    }
};

// The class with Q_OBJECT lives in a .cpp file, so its moc output has to be included here, after
// the class definition.
OKIRO_TEST_MAIN(TestPdmInputs)
#include "tst_model_pdm_inputs.moc"
