/*
 * Checks how ThePreferenceTransport and its nested logs and GPS objects move between memory and a
 * flat record of commonRecord::Size bytes. Typical cases build a record, call loadFromStruct() or
 * saveToStruct(), and compare properties or raw bytes at offsets written out as numbers, so a
 * field that moves fails here. deviceRecord() supplies a repeatable pseudo-random image, while
 * filler bytes such as 0xEE or 0x5A show which bytes a save leaves alone. Signal counts pin which
 * writes notify and in what order. The start point name goes through QSettings instead, which
 * outlives the object.
 */
#include "BinaryFields.h"
#include "CommonSettings.h"
#include "DeviceCrc.h"
#include "TestEnvironment.h"

#include <QRandomGenerator>
#include <QSignalSpy>

namespace {

// Byte ranges of the record no object field covers: [first, last].
const QList<QPair<int, int>> unusedRanges = {
    {269, 269}, {274, 275}, {501, 503}, {520, 575}, {686, 687}, {700, 719}, {758, 975},
};

// Both ends of a range count as unused: 274 and 275 match {274, 275}, while 276 already belongs to
// a field.
bool isUnused(int offset)
{
    for (const auto &range : unusedRanges) {
        if (offset >= range.first && offset <= range.second)
            return true;
    }
    return false;
}

// Copies without a bounds check, so the text may take at most 31 bytes of a 32-byte field to leave
// room for the NUL. Bytes after the NUL keep what the record held.
void putText(QByteArray &record, int offset, const QByteArray &utf8)
{
    std::memcpy(record.data() + offset, utf8.constData(), size_t(utf8.size()));
    record[offset + utf8.size()] = '\0';
}

// A record as a dash might send it: every byte set, the three text fields
// valid UTF-8 with a NUL inside their 32 bytes and other bytes after it.
QByteArray deviceRecord()
{
    // The fixed seed gives the same bytes on every call and every run, so a failing offset can be
    // reproduced.
    QRandomGenerator random(1201);
    QByteArray record(commonRecord::Size, '\0');
    for (char &byte : record)
        byte = char(random.bounded(256));
    // The texts go in after the random fill, which would otherwise overwrite them. This one takes
    // 12 bytes, five two-byte letters plus a space and a digit, so its NUL lands at 384 and 385 to
    // 403 stay random.
    putText(record, 372, QStringLiteral("Гараж 7").toUtf8());
    putText(record, 404, QByteArray("driver"));
    putText(record, 720, QStringLiteral("Приборка").toUtf8());
    // Plain numbers in the float fields, so that the comparison is about
    // placement and not about NaN payloads.
    bin::put<float>(record.data(), 688, 55.75f);
    bin::put<float>(record.data(), 692, 37.61f);
    bin::put<float>(record.data(), 696, 271.5f);
    return record;
}

} // namespace

// Qt Test calls the private slots one by one in declaration order, and a slot ending in _data
// supplies the rows for its namesake. Settings objects are local to a slot, so only the QSettings
// store can carry state from one case to the next.
class TestModelCommonSettings : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The lists have their full length before anything is loaded, which is what lets callers index
    // them, as at(9) does here, without a length check.
    void freshObjectHoldsZerosAtFixedLengths()
    {
        ThePreferenceTransport settings;
        QCOMPARE(settings.skinsSettings().size(), 10);
        QCOMPARE(settings.skinsSettings().at(9).toList().size(), 24);
        QCOMPARE(settings.gearRatios().size(), 24);
        QCOMPARE(settings.fansSettings().size(), 3);
        QCOMPARE(settings.output3ChannelModuleSettings().at(2).toList().size(), 5);
        QCOMPARE(settings.oilPressWarningLevels().size(), 20);
        QCOMPARE(settings.pdmsSerial().size(), 3);
        QCOMPARE(settings.gpsAccelerationMeasureSettings()->userSpeedRanges().size(), 4);
        QCOMPARE(settings.gpsAccelerationMeasureSettings()->userDistanceRanges().size(), 3);
        QCOMPARE(settings.gpsAccelerationMeasureSettings()->userDistanceRanges().at(0).toList(),
                 (QVariantList{0, 0}));

        // An untouched object written over a zero record writes zeros only.
        QByteArray record(commonRecord::Size, '\0');
        settings.saveToStruct(record.data());
        QCOMPARE(record.left(commonRecord::CrcOffset), QByteArray(commonRecord::CrcOffset, '\0'));
        // The check word is the tail of the record, so mid() without a length yields exactly its
        // four bytes. They are not zero even for all-zero data, which shows that saving computed
        // them.
        QCOMPARE(record.mid(commonRecord::CrcOffset).toHex(' '), QByteArray("a4 c2 6d 54"));
    }

    void loadThenSaveInPlaceKeepsEveryByte()
    {
        const QByteArray original = deviceRecord();
        ThePreferenceTransport settings;
        settings.loadFromStruct(original.constData());

        // Saving over a copy of the source means unused bytes are right from the start; what is
        // tested is that the known fields come back with the same bits.
        QByteArray record = original;
        settings.saveToStruct(record.data());
        // The check word is left out because the record holds random bytes there, not a matching
        // CRC. It is compared separately below.
        QCOMPARE(record.left(commonRecord::CrcOffset), original.left(commonRecord::CrcOffset));
        const uint32_t crc = deviceCrc32(original.constData(), commonRecord::CrcOffset);
        QCOMPARE(bin::get<uint32_t>(record.constData(), commonRecord::CrcOffset), crc);
        // Saving also updates the object's own copy of the check word, not just the buffer.
        QCOMPARE(settings.recordCrc(), crc);
    }

    void saveWritesKnownFieldsAndLeavesUnusedRanges()
    {
        const QByteArray original = deviceRecord();
        ThePreferenceTransport settings;
        settings.loadFromStruct(original.constData());

        // Written over another image: every known byte comes from the
        // object; unused bytes, and the bytes after each text's NUL, keep
        // what that image held.
        QByteArray other(commonRecord::Size, char(0xEE));
        settings.saveToStruct(other.data());
        // A mask with one entry per record byte: nonzero means the 0xEE filler must survive the
        // save, zero means the byte must equal the original.
        QByteArray kept(commonRecord::Size, '\0');
        for (int offset = 0; offset < commonRecord::Size; ++offset)
            kept[offset] = isUnused(offset);
        // Marks the tail of each text field. For the field at 404, "driver" puts the NUL at 410,
        // so 411 to 435 must keep the filler while the NUL itself must be written.
        for (int field : {372, 404, 720}) {
            const int nul = int(original.indexOf('\0', field));
            for (int offset = nul + 1; offset < field + 32; ++offset)
                kept[offset] = 1;
        }
        // Comparing byte by byte lets the failure message name the first wrong offset, which a
        // comparison of whole arrays would not map to a field.
        for (int offset = 0; offset < commonRecord::CrcOffset; ++offset) {
            const char expected = kept.at(offset) ? char(0xEE) : original.at(offset);
            if (other.at(offset) != expected)
                QFAIL(qPrintable(QStringLiteral("byte %1 differs").arg(offset)));
        }
    }

    void loadReadsFieldsAtTheirOffsets()
    {
        QByteArray record(commonRecord::Size, '\0');
        // The pointer stays valid because the record is neither resized nor copied while it is in
        // use.
        char *r = record.data();
        // Stored as the byte 0xFF; it has to read back as -1, which an unsigned read would turn
        // into 255.
        bin::put<int8_t>(r, 1, -1);
        // Skin rows start at 4 and take 24 bytes each, so this is offset 4 + 72 + 2 = 78.
        bin::put<uint8_t>(r, 4 + 24 * 3 + 2, 7); // skin 3, default mode
        bin::put<uint16_t>(r, 276, 0xF1F0);
        bin::put<uint16_t>(r, 304 + 2 * 23, 4100); // last gear ratio
        bin::put<uint8_t>(r, 356 + 5 * 2 + 4, 9);  // fan output 2, on interval
        bin::put<uint16_t>(r, 506, 0x0005);
        // The lowest and the highest bit are both set, so a read that is too narrow or loses the
        // top bit shows up.
        bin::put<uint32_t>(r, 516, 0x80000001u);
        // A distance range is a pair of 16-bit numbers, 4 bytes in all: 664 + 8 + 2 = 674. The
        // first number of the pair stays 0, hence {0, 402} below.
        bin::put<uint16_t>(r, 664 + 4 * 2 + 2, 402); // distance range 2, "to"
        bin::put<int16_t>(r, 684, -250);
        bin::put<float>(r, 696, 123.25f);
        bin::put<uint16_t>(r, 756, 31337);

        ThePreferenceTransport settings;
        settings.loadFromStruct(r);
        QCOMPARE(settings.can1BaudId(), -1);
        QCOMPARE(settings.skinsSettings().at(3).toList().at(2).toInt(), 7);
        QCOMPARE(settings.offsetFromUtc_seconds(), uint16_t(0xF1F0));
        QCOMPARE(settings.gearRatios().at(23).toInt(), 4100);
        QCOMPARE(settings.fansSettings().at(2).toList().at(4).toInt(), 9);
        QCOMPARE(settings.logsSettings()->modules(), uint16_t(5));
        QCOMPARE(settings.logsSettings()->customSensors(), 0x80000001u);
        auto *gps = settings.gpsAccelerationMeasureSettings();
        QCOMPARE(gps->userDistanceRanges().at(2).toList(), (QVariantList{0, 402}));
        QCOMPARE(gps->accZCalibrationValue(), int16_t(-250));
        QCOMPARE(gps->startPointCourse(), 123.25f);
        QCOMPARE(settings.pdmsSerial().at(2).toInt(), 31337);
    }

    // The loader does not reject a record whose check word does not match its data: the fields are
    // taken over and the signal is sent. A caller that cares has to compare recordCrc() itself.
    void wrongCheckWordStillLoadsAndIsRecomputed()
    {
        QByteArray record = deviceRecord();
        bin::put<uint8_t>(record.data(), 0, 4);
        bin::put<uint32_t>(record.data(), commonRecord::CrcOffset, 0xDEADBEEFu);

        ThePreferenceTransport settings;
        QSignalSpy changed(&settings, &ThePreferenceTransport::dataChanged);
        settings.loadFromStruct(record.constData());
        QCOMPARE(changed.count(), 1);
        QCOMPARE(settings.currSkin(), uint8_t(4));
        // After a load this is the word found in the record, not a computed one, which is what
        // makes a mismatch detectable.
        QCOMPARE(settings.recordCrc(), 0xDEADBEEFu);

        settings.saveToStruct(record.data());
        // The CRC covers just the bytes before CrcOffset, so it can be recomputed from the
        // finished record without clearing the word first.
        QCOMPARE(bin::get<uint32_t>(record.constData(), commonRecord::CrcOffset),
                 deviceCrc32(record.constData(), commonRecord::CrcOffset));
    }

    // The nested objects signal before the outer one, so a listener on the outer signal runs when
    // both children have already announced their new data.
    void loadNotifiesEachObjectOnce()
    {
        ThePreferenceTransport settings;
        QList<QByteArray> order;
        connect(settings.logsSettings(), &LogsSettings::dataChanged, this, [&] { order << "logs"; });
        connect(settings.gpsAccelerationMeasureSettings(), &GpsAccelerationMeasureSettings::dataChanged,
                this, [&] { order << "gps"; });
        connect(&settings, &ThePreferenceTransport::dataChanged, this, [&] { order << "common"; });
        const QByteArray record = deviceRecord();
        settings.loadFromStruct(record.constData());
        QCOMPARE(order, (QList<QByteArray>{"logs", "gps", "common"}));
    }

    // A text field without NUL goes back whole while it is not edited; a
    // text of its full length set anew loses its last byte to the NUL.
    void textFieldWithoutNulKeepsItsBytesUntilEdited()
    {
        QByteArray record(commonRecord::Size, '\0');
        // Fills 372 to 403 completely, so the field has no NUL of its own and the loader has to
        // stop at 32 bytes.
        std::memset(record.data() + 372, 'a', 32);
        ThePreferenceTransport settings;
        settings.loadFromStruct(record.constData());
        QCOMPARE(settings.userLabel(), QString(32, QLatin1Char('a')));

        // The label has not been set since the load, so all 32 bytes must return. A terminator
        // added after them would land on offset 404, in the next field.
        settings.saveToStruct(record.data());
        QCOMPARE(record.mid(372, 32), QByteArray(32, 'a'));
        QCOMPARE(record.at(404), '\0'); // the neighbour field is untouched

        settings.setUserLabel(QString(32, QLatin1Char('b')));
        settings.saveToStruct(record.data());
        QCOMPARE(record.mid(372, 32), QByteArray(31, 'b') + QByteArray(1, '\0'));
        QCOMPARE(record.at(404), '\0');
    }

    // At most 31 bytes fit before the NUL, and a two-byte letter may not be split, so 15 letters
    // (30 bytes) remain. The NUL then sits at 720 + 30 = 750, and 751 keeps the filler.
    void longCyrillicDeviceNameKeepsFifteenLetters()
    {
        ThePreferenceTransport settings;
        settings.setDeviceName(QString(40, QChar(0x0416))); // 80 bytes of UTF-8
        QByteArray record(commonRecord::Size, char(0x5A));
        settings.saveToStruct(record.data());
        QCOMPARE(record.mid(720, 30), QString(15, QChar(0x0416)).toUtf8());
        QCOMPARE(record.at(750), '\0');
        QCOMPARE(record.at(751), char(0x5A));

        settings.loadFromStruct(record.constData());
        QCOMPARE(settings.deviceName(), QString(15, QChar(0x0416)));
    }

    // Properties are addressed by name, so one test body serves lists of different element sizes
    // and nesting.
    void listsAreWrittenAtTheirFixedLength_data()
    {
        QTest::addColumn<QByteArray>("property");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("offset");
        QTest::addColumn<QByteArray>("expected"); // the field and the byte after it
        QTest::addColumn<int>("loadedLength");

        QVariantList tenRatios;
        QByteArray tenThenZeros;
        // Builds the expected bytes low byte first: 1000 is 0x03E8 and becomes E8 03.
        for (int i = 0; i < 10; ++i) {
            tenRatios << 1000 + i;
            tenThenZeros += char((1000 + i) & 0xFF);
            tenThenZeros += char((1000 + i) >> 8);
        }
        // 24 ratios take 48 bytes; ten fill 20, so 28 zeros follow. The extra zero is offset 352,
        // the first input port.
        tenThenZeros += QByteArray(28, '\0') + QByteArray(1, '\0');
        QTest::newRow("gear ratios, 10 of 24")
            << QByteArray("gearRatios") << QVariant(tenRatios) << 304 << tenThenZeros << 24;
        // The byte after each field belongs to a neighbour that holds 0.
        QTest::newRow("input ports, too many cut")
            << QByteArray("inputPortAssigment") << QVariant(QVariantList{1, 2, 3, 4, 5, 6}) << 352
            << QByteArray("\x01\x02\x03\x04\0", 5) << 4;
        // Three rows of five bytes: the short and the empty row are padded with zeros, the sixth
        // number of the third row and the whole fourth row are dropped. The explicit length 16 is
        // needed because the literal contains NULs.
        QTest::newRow("fans, rows short, long and extra")
            << QByteArray("fansSettings")
            << QVariant(QVariantList{QVariantList{7, 8}, QVariantList{}, QVariantList{1, 2, 3, 4, 5, 6},
                                     QVariantList{9, 9, 9, 9, 9}})
            << 356 << QByteArray("\x07\x08\0\0\0\0\0\0\0\0\x01\x02\x03\x04\x05\0", 16) << 3;
        // The field ends at 757 and 758 is unused, so the byte after it keeps the 0xA5 filler
        // instead of a neighbour's zero.
        QTest::newRow("module serials, too many cut")
            << QByteArray("pdmsSerial") << QVariant(QVariantList{1, 2, 3, 4}) << 752
            << QByteArray("\x01\0\x02\0\x03\0\xA5", 7) << 3;
        QTest::newRow("module serials, empty list")
            << QByteArray("pdmsSerial") << QVariant(QVariantList{}) << 752 << QByteArray("\0\0\0\0\0\0\xA5", 7)
            << 3;
    }
    void listsAreWrittenAtTheirFixedLength()
    {
        QFETCH(QByteArray, property);
        QFETCH(QVariant, value);
        QFETCH(int, offset);
        QFETCH(QByteArray, expected);
        QFETCH(int, loadedLength);

        ThePreferenceTransport settings;
        // setProperty() returns false for a name the class does not declare, so a misspelled row
        // stops here.
        QVERIFY(settings.setProperty(property.constData(), value));
        // The filler is not zero, so zeros found in the padding must have been written by the
        // save.
        QByteArray record(commonRecord::Size, char(0xA5));
        settings.saveToStruct(record.data());
        QCOMPARE(record.mid(offset, expected.size()), expected);

        // Loading gives the list its fixed length back.
        settings.loadFromStruct(record.constData());
        QCOMPARE(settings.property(property.constData()).toList().size(), loadedLength);
    }

    // Byte arrays have no terminator: a value of 40 bytes fills all 32 places, where a text would
    // give up the last one.
    void byteArraysArePaddedOrCut()
    {
        ThePreferenceTransport settings;
        settings.setUserPasswordHash(QByteArray("abc"));
        QByteArray record(commonRecord::Size, char(0x33));
        settings.saveToStruct(record.data());
        QCOMPARE(record.mid(436, 32), QByteArray("abc") + QByteArray(29, '\0'));

        settings.setUserPasswordHash(QByteArray(40, 'h'));
        settings.saveToStruct(record.data());
        QCOMPARE(record.mid(436, 32), QByteArray(32, 'h'));
        QCOMPARE(record.at(468), '\0'); // kept bytes of a fresh object are zeros
    }

    void negativeTimeZoneOffsetIsStoredAsTwosComplement()
    {
        ThePreferenceTransport settings;
        // 65536 - 3600 = 61936 = 0xF1F0, stored low byte first as F0 F1. Reading the same two
        // bytes as signed gives -3600 back.
        QVERIFY(settings.setProperty("offsetFromUtc_seconds", -3600));
        QByteArray record(commonRecord::Size, '\0');
        settings.saveToStruct(record.data());
        QCOMPARE(record.mid(276, 2), QByteArray("\xF0\xF1", 2));
        QCOMPARE(bin::get<int16_t>(record.constData(), 276), int16_t(-3600));
    }

    void writesCompareFirst()
    {
        ThePreferenceTransport settings;
        QSignalSpy changed(&settings, &ThePreferenceTransport::dataChanged);
        settings.setTripA(0);
        settings.setUserLabel(QString());
        settings.setGearRatios(QVariantList(24, 0)); // same content, other number types
        QCOMPARE(changed.count(), 0);

        QVariantList ratios = settings.gearRatios();
        ratios[5] = 3500;
        settings.setGearRatios(ratios);
        // The second call passes equal content, so both calls together give one signal.
        settings.setGearRatios(ratios);
        QCOMPARE(changed.count(), 1);

        QVariantList skins = settings.skinsSettings();
        // toList() returns a copy, so the changed row has to be put back into the outer list
        // before the setter can see it.
        QVariantList row = skins.at(9).toList();
        row[23] = 1;
        skins[9] = row;
        settings.setSkinsSettings(skins);
        QCOMPARE(changed.count(), 2);

        GpsAccelerationMeasureSettings *gps = settings.gpsAccelerationMeasureSettings();
        QSignalSpy gpsChanged(gps, &GpsAccelerationMeasureSettings::dataChanged);
        gps->setStartPointLat(0.0f);
        QCOMPARE(gpsChanged.count(), 0);
        // NaN is unequal to everything, itself included, so the comparison in the setter lets both
        // calls through and each one signals.
        gps->setStartPointLat(qQNaN());
        gps->setStartPointLat(qQNaN());
        QCOMPARE(gpsChanged.count(), 2);
    }

    void replacingAChildPointerKeepsTheOldChild()
    {
        ThePreferenceTransport settings;
        // A QPointer turns null when its object is destroyed, so it can tell whether the setter
        // deleted the old child.
        QPointer<LogsSettings> original = settings.logsSettings();
        auto *other = new LogsSettings(&settings);
        QSignalSpy changed(&settings, &ThePreferenceTransport::dataChanged);
        settings.setLogsSettings(other);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(settings.logsSettings(), other);
        QVERIFY(!original.isNull());

        // The record now goes through the new object.
        QByteArray record(commonRecord::Size, '\0');
        bin::put<uint8_t>(record.data(), 497, 50);
        settings.loadFromStruct(record.constData());
        QCOMPARE(other->rateHz(), uint8_t(50));
        QCOMPARE(original->rateHz(), uint8_t(0));
    }

    // The first check expects the fallback name, so the key must be absent from the store when
    // this case starts. No step here removes the final name afterwards.
    void startPointNameLivesInTheStore()
    {
        GpsAccelerationMeasureSettings gps;
        QCOMPARE(gps.startPointName(), QStringLiteral("без имени"));

        QSignalSpy changed(&gps, &GpsAccelerationMeasureSettings::dataChanged);
        gps.setStartPointName(QStringLiteral("Трасса Мячково"));
        QCOMPARE(QSettings().value("startPointName").toString(), QStringLiteral("Трасса Мячково"));

        // The same name again is stored again: a key removed behind the
        // object's back comes back.
        {
            // The inner scope destroys this QSettings object, and sync() writes the removal out
            // before the name is set again.
            QSettings store;
            store.remove("startPointName");
            store.sync();
        }
        gps.setStartPointName(QStringLiteral("Трасса Мячково"));
        QCOMPARE(QSettings().value("startPointName").toString(), QStringLiteral("Трасса Мячково"));
        // Neither call signalled, although the first one changed the name: listeners to
        // dataChanged do not learn of a new start point name.
        QCOMPARE(changed.count(), 0);

        GpsAccelerationMeasureSettings another;
        QCOMPARE(another.startPointName(), QStringLiteral("Трасса Мячково"));
    }
};

OKIRO_TEST_MAIN(TestModelCommonSettings)
#include "tst_model_commonsettings.moc"
