/*
 * Checks how packed logs become an OlogData result and which user text a broken one is refused
 * with. Logs are built as plain bytes, packed, and passed to readOlogContainer directly or to
 * readOlogFile by way of a temporary directory. Two layouts are covered: the current one, whose
 * directory stores a size per channel, and the older one, where sizes follow from record count and
 * channel id. Functions ending in _data supply the rows that Qt Test feeds one by one to the slot
 * of the same name.
 */
#include "OlogReader.h"
#include "OlogTestFiles.h"
#include "TestEnvironment.h"

#include <QTemporaryDir>

using namespace ologtest;

namespace {

// Two sensors with two 16-bit samples each, so 4 data bytes per block. The refusal rows shorten or
// lengthen this valid log, which leaves the changed length as the reason to refuse it.
QByteArray twoSensorLog()
{
    Header h;
    h.recordCount = 2;
    return currentLog(h, {{1, samples({10, 20})}, {2, samples({30, 40})}});
}

} // namespace

class TestLogsReader : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

    QString store(const QByteArray &fileBytes, const QString &name = QStringLiteral("test.olog"))
    {
        return writeFile(m_dir.filePath(name), fileBytes);
    }

private Q_SLOTS:
    // The texts separate the stages: container damage gives the corrupt-file text, wrong lengths
    // in the current layout #1201, a zero rate #1202, an unknown channel #1203 and a wrong data
    // length in the older layout #1204. An older log too short for its header or directory gets
    // the text without a number.
    void refusals_data()
    {
        QTest::addColumn<QByteArray>("fileBytes");
        QTest::addColumn<QString>("expected");

        // The length is passed explicitly because a literal starting with a NUL byte would
        // otherwise be taken as an empty string.
        QByteArray brokenStream("\x00\x00\x00\x10", 4);
        brokenStream.append("not a zlib stream");
        QTest::newRow("not a container") << brokenStream << olog::textFileCorrupt();
        QTest::newRow("empty container") << QByteArray("\x00\x00\x00\x00", 4) << olog::textFileCorrupt();

        QTest::newRow("current shorter than header")
            << pack(twoSensorLog().left(19)) << olog::textStructure1201();
        {
            Header h;
            h.channelCount = 3; // the directory needs 15 bytes, 14 are there
            // With no channels passed, the count of 3 stays in the header but no directory follows
            // it, so the zero bytes appended next are all there is to read.
            QByteArray log = currentLog(h, {});
            log.append(QByteArray(14, '\0'));
            QTest::newRow("current shorter than directory") << pack(log) << olog::textStructure1201();
        }
        // The data must end exactly where the last block ends, so a spare byte is refused just
        // like a missing one.
        QTest::newRow("current one byte long") << pack(twoSensorLog() + '\0') << olog::textStructure1201();
        QTest::newRow("current one byte short") << pack(twoSensorLog().chopped(1)) << olog::textStructure1201();
        {
            // Sizes 0xFFFFFFFF and 3 sum to 2 in 32 bits, which matches the
            // two data bytes present: the blocks would end far past the data.
            Header h;
            h.recordCount = 1;
            // The last member replaces the size written to the directory, while the block keeps
            // its true length: here 2 bytes and none.
            const QByteArray log = currentLog(h, {{1, samples({1}), {}, 0, 0xFFFFFFFFu}, {2, {}, {}, 0, 3u}});
            QTest::newRow("blocks end past the buffer") << pack(log) << olog::textStructure1201();
        }
        {
            // Every size at its maximum: the 64-bit sum cannot wrap either.
            Header h;
            QVector<Channel> channels;
            // The ids run from 1 to 199 and start again at 1, ending at 56, so no unknown id can
            // cause the refusal instead. The sum is 255 x 4294967295, about 1.1 x 10^12, far
            // inside 64 bits.
            for (int i = 0; i < 255; ++i)
                channels.append({uint8_t(1 + i % 199), {}, {}, 0, 0xFFFFFFFFu});
            QTest::newRow("255 maximal sizes") << pack(currentLog(h, channels)) << olog::textStructure1201();
        }
        {
            Header h;
            h.logRate = 0;
            h.recordCount = 1;
            QTest::newRow("current rate 0") << pack(currentLog(h, {{1, samples({1})}})) << olog::textOtherVersion1202();
        }
        {
            Header h;
            h.recordCount = 1;
            // Channel 1 is known and comes first, so the id check has to go beyond the first
            // directory entry.
            QTest::newRow("current channel 201")
                << pack(currentLog(h, {{1, samples({1})}, {201, QByteArray(4, '\0')}})) << olog::textOtherVersion1203();
            QTest::newRow("current channel 205") << pack(currentLog(h, {{205, QByteArray(2, '\0')}}))
                                                 << olog::textOtherVersion1203();
            QTest::newRow("current channel 255") << pack(currentLog(h, {{255, {}}})) << olog::textOtherVersion1203();
        }
        QTest::newRow("older rate 0") << pack(olderLog(0, 1, {{1, samples({5})}})) << olog::textOtherVersion1202();
        QTest::newRow("older shorter than header") << pack(QByteArray("\x00\x32\x01\x00\x00\x00", 6))
                                                   << olog::textOtherVersion();
        // Three channels without records make 7 + 3 = 10 bytes; dropping one leaves the directory
        // an id short.
        QTest::newRow("older shorter than directory")
            << pack(olderLog(50, 0, {{1, {}}, {2, {}}, {3, {}}}).chopped(1)) << olog::textOtherVersion();
        // One record of one sensor makes 7 + 1 + 2 = 10 bytes, and 11 are present. This layout
        // stores no block sizes, so the total must match the length computed from record count and
        // widths.
        QTest::newRow("older one byte long") << pack(olderLog(50, 1, {{1, samples({5})}}) + '\0')
                                             << olog::textOtherVersion1204();
        QTest::newRow("older one byte short") << pack(olderLog(50, 2, {{1, samples({5, 6})}}).chopped(1))
                                              << olog::textOtherVersion1204();
        // The unknown channel is found before the length is compared.
        QTest::newRow("older channel 201") << pack(olderLog(50, 1, {{201, QByteArray(3, '\0')}}))
                                           << olog::textOtherVersion1203();
        // 336 x 0xFFFFFFFF needs more than 32 bits; it must not wrap to the length.
        QTest::newRow("older huge record count")
            << pack(olderLog(50, 0xFFFFFFFFu, {{203, QByteArray(336, '\0')}})) << olog::textOtherVersion1204();
    }
    void refusals()
    {
        QFETCH(QByteArray, fileBytes);
        QFETCH(QString, expected);
        QByteArray logData("stale");
        OlogData data;
        QString error;
        QVERIFY(!olog::readOlogFile(store(fileBytes), logData, data, &error));
        QCOMPARE(error, expected);
    }

    // The other tests compare against these same functions and would pass with any wording; only
    // the literals here pin the texts down.
    void exactRefusalTexts()
    {
        // The texts the user reads, byte for byte.
        QCOMPARE(olog::textFileNotFound(), QStringLiteral("Похоже файл не найден"));
        QCOMPARE(olog::textFileCorrupt(), QStringLiteral("Похоже файл поврежден"));
        QCOMPARE(olog::textStructure1201(), QStringLiteral("Ошибка чтения структуры файла #1201"));
        QCOMPARE(olog::textOtherVersion(), QStringLiteral("Похоже файл поврежден, либо имеет другую версию"));
        QCOMPARE(olog::textOtherVersion1202(), QStringLiteral("Похоже файл поврежден, либо имеет другую версию #1202"));
        QCOMPARE(olog::textOtherVersion1203(), QStringLiteral("Похоже файл поврежден, либо имеет другую версию #1203"));
        QCOMPARE(olog::textOtherVersion1204(), QStringLiteral("Похоже файл поврежден, либо имеет другую версию #1204"));
    }

    void missingFile()
    {
        // Starts with content so that the last check shows a failed read emptying the caller's
        // buffer, with no earlier log left in it.
        QByteArray logData("stale");
        OlogData data;
        QString error;
        QVERIFY(!olog::readOlogFile(m_dir.filePath(QStringLiteral("absent.olog")), logData, data, &error));
        QCOMPARE(error, olog::textFileNotFound());
        QVERIFY(logData.isEmpty());
    }

    // The last argument caps the unpacked length, and a length equal to the cap still passes.
    void declaredLengthAboveCap()
    {
        const QByteArray log = twoSensorLog();
        QByteArray logData;
        OlogData data;
        QString error;
        // The same container passes with a cap of its length and is refused
        // one byte below it.
        QVERIFY(olog::readOlogContainer(pack(log), logData, data, &error, log.size()));
        QVERIFY(!olog::readOlogContainer(pack(log), logData, data, &error, log.size() - 1));
        QCOMPARE(error, olog::textFileCorrupt());

        // A file far larger than any container of the cap is not read in.
        const QString big = store(QByteArray(64 * 1024, 'x'), QStringLiteral("big.olog"));
        QVERIFY(!olog::readOlogFile(big, logData, data, &error, 1024));
        QCOMPARE(error, olog::textFileCorrupt());
    }

    // Mixes sensors, custom channels, a GPS block and a module block in one log. The ids are
    // deliberately unsorted, 101 before 100, because the results must follow directory order.
    void currentLayout()
    {
        Header h;
        h.version = 7;
        h.logRate = 25;
        h.recordCount = 2;
        h.lat = 55.75f;
        h.lon = 37.5f;
        h.course = 270.25f;
        Gps g;
        const QByteArray gpsBlock = gpsRecord(g) + gpsRecord(g);
        Pdm p;
        p.temperature = 41;
        const QByteArray pdmBlock = pdmRecord(p) + pdmRecord(p);
        // The members are id, block, name bytes, the value expected back in customChannelIsFloat,
        // and a declared size; those left out keep their defaults.
        const QVector<Channel> channels = {
            {5, samples({1, -2})},
            {101, samples({300, 400}), QStringLiteral("Давл").toUtf8(), 1},
            {202, gpsBlock},
            {100, samples({7, 8}), QByteArray(), 0},
            {203, pdmBlock},
            {131, samples({9, 10}), QByteArray(24, 'N'), 2}, // a full field has no NUL
        };
        const QString path = store(pack(currentLog(h, channels)), QStringLiteral("race 1.olog"));

        QByteArray logData;
        OlogData data;
        QString error;
        QVERIFY2(olog::readOlogFile(path, logData, data, &error), qPrintable(error));
        QCOMPARE(data.version, uint8_t(7));
        QCOMPARE(data.logRate, uint8_t(25));
        QCOMPARE(data.channelCount, uint8_t(6));
        QCOMPARE(data.recordCount, 2u);
        QCOMPARE(data.startPointLat, 55.75f);
        QCOMPARE(data.startPointLon, 37.5f);
        QCOMPARE(data.startPointCourse, 270.25f);
        QCOMPARE(data.channelIds, (QVector<uint8_t>{5, 101, 202, 100, 203, 131}));
        // Every block holds 2 records despite the different lengths: 4 bytes for a sensor, 160 for
        // channel 202 and 672 for channel 203.
        QCOMPARE(data.sampleCounts, (QVector<uint32_t>{2, 2, 2, 2, 2, 2}));
        QVERIFY(data.mismatchedChannels.isEmpty());
        QCOMPARE(data.customChannelCount, uint8_t(3));
        // The custom lists have entries for custom channels only, here 101, 100 and 131, so their
        // indexes differ from those of channelIds. The stored value 2 is kept and not reduced to
        // 1.
        QCOMPARE(data.customChannelIsFloat, (QVector<uint8_t>{1, 0, 2}));
        // An empty name is replaced by one made from the id, and a name that fills all 24 bytes
        // must end with the field since no NUL stops it.
        QCOMPARE(data.customChannelNames,
                 (QStringList{QStringLiteral("Давл"), QStringLiteral("Custom 100"), QString(24, QLatin1Char('N'))}));
        QCOMPARE(data.fileName, QStringLiteral("race 1.olog"));
        QCOMPARE(data.logData, logData);
        for (int i = 0; i < channels.size(); ++i)
            QCOMPARE(QByteArray(data.channelData(i), channels.at(i).block.size()), channels.at(i).block);
    }

    // This layout carries no start point, sample counts or custom names, so those results must
    // stay zero or empty.
    void olderLayout()
    {
        Gps g;
        g.satellites = 9;
        const QVector<Channel> channels = {
            {1, samples({11, 12, 13})},
            {202, gpsRecord(g) + gpsRecord(g) + gpsRecord(g)},
            {200, QByteArray(24, '\x01')},
        };
        const QString path = store(pack(olderLog(10, 3, channels)));
        QByteArray logData;
        OlogData data;
        QString error;
        QVERIFY2(olog::readOlogFile(path, logData, data, &error), qPrintable(error));
        QCOMPARE(data.version, uint8_t(0));
        QCOMPARE(data.logRate, uint8_t(10));
        QCOMPARE(data.recordCount, 3u);
        QCOMPARE(data.startPointLat, 0.0f);
        QCOMPARE(data.startPointCourse, 0.0f);
        QCOMPARE(data.channelIds, (QVector<uint8_t>{1, 202, 200}));
        // The directory ends at 7 + 3 = 10. Three 2-byte samples end at 16, and three 80-byte
        // records end at 256, where the last block begins.
        QCOMPARE(data.channelOffsets, (QVector<qint64>{10, 16, 256}));
        QVERIFY(data.sampleCounts.isEmpty());
        QVERIFY(data.customChannelNames.isEmpty());
        QCOMPARE(QByteArray(data.channelData(1), 240), channels.at(1).block);
    }

    void olderLayoutWithoutRecords()
    {
        // Exactly 7 + n bytes: n empty channels.
        const QString path = store(pack(olderLog(5, 0, {{1, {}}, {202, {}}, {203, {}}})));
        QByteArray logData;
        OlogData data;
        QVERIFY(olog::readOlogFile(path, logData, data));
        QCOMPARE(logData.size(), 10);
        QCOMPARE(data.channelIds.size(), 3);
        // Empty blocks all share the offset at the end of the data, so an offset equal to the
        // length is valid here.
        QCOMPARE(data.channelOffsets, (QVector<qint64>{10, 10, 10}));
        QCOMPARE(data.recordCount, 0u);
    }

    // With 3 records a complete sensor block has 6 bytes. Other sizes are accepted too: the count
    // is size / 2 rounded down, and a channel is listed as mismatched, by id and not by index,
    // when its count is not 3. So 4 bytes give 2 and are listed, while 7 bytes give 3 and are not.
    void blockSizes_data()
    {
        QTest::addColumn<QVector<int>>("sizes"); // of the three channels, ids 1, 2 and 3
        QTest::addColumn<QVector<uint32_t>>("sampleCounts");
        QTest::addColumn<QVector<uint8_t>>("mismatched");
        QTest::newRow("all complete") << QVector<int>{6, 6, 6} << QVector<uint32_t>{3, 3, 3} << QVector<uint8_t>{};
        // The odd byte belongs to the block; the count is still 3.
        QTest::newRow("odd byte") << QVector<int>{7, 6, 6} << QVector<uint32_t>{3, 3, 3} << QVector<uint8_t>{};
        QTest::newRow("one short") << QVector<int>{6, 4, 6} << QVector<uint32_t>{3, 2, 3} << QVector<uint8_t>{2};
        QTest::newRow("one long") << QVector<int>{6, 6, 8} << QVector<uint32_t>{3, 3, 4} << QVector<uint8_t>{3};
        QTest::newRow("one empty") << QVector<int>{0, 6, 6} << QVector<uint32_t>{0, 3, 3} << QVector<uint8_t>{1};
    }
    void blockSizes()
    {
        QFETCH(QVector<int>, sizes);
        QFETCH(QVector<uint32_t>, sampleCounts);
        QFETCH(QVector<uint8_t>, mismatched);
        Header h;
        h.recordCount = 3;
        QVector<Channel> channels;
        for (int i = 0; i < 3; ++i) {
            QByteArray block;
            // The blocks start at 0x10, 0x20 and 0x30 and have at most 8 bytes, so their values
            // never overlap and a wrong offset shows in the comparison.
            for (int b = 0; b < sizes.at(i); ++b)
                block.append(char(0x10 * (i + 1) + b));
            channels.append({uint8_t(i + 1), block});
        }
        QByteArray logData;
        OlogData data;
        QString error;
        QVERIFY2(olog::readOlogContainer(pack(currentLog(h, channels)), logData, data, &error), qPrintable(error));
        QCOMPARE(data.sampleCounts, sampleCounts);
        QCOMPARE(data.mismatchedChannels, mismatched);
        // Each block starts right after the previous one, whatever its size.
        for (int i = 0; i < 3; ++i)
            QCOMPARE(QByteArray(data.channelData(i), sizes.at(i)), channels.at(i).block);
    }

    // Id 0 must count as an ordinary sensor, not as an end mark or a gap: if its 4 bytes were
    // skipped, channel 3 would be read from the wrong place.
    void channelZeroIsASensorSlot()
    {
        Header h;
        h.recordCount = 2;
        QByteArray logData;
        OlogData data;
        QVERIFY(olog::readOlogContainer(pack(currentLog(h, {{0, samples({1, 2})}, {3, samples({3, 4})}})), logData, data));
        QCOMPARE(data.sampleCounts, (QVector<uint32_t>{2, 2}));
        QCOMPARE(QByteArray(data.channelData(1), 4), samples({3, 4}));
    }

    // A width of 0 stands for an id without a known record, such as 201 and 255, which the refusal
    // rows expect to fail.
    void moduleWidths()
    {
        QCOMPARE(olog::recordWidth(0), 2);
        QCOMPARE(olog::recordWidth(199), 2);
        QCOMPARE(olog::recordWidth(200), 8);
        QCOMPARE(olog::recordWidth(201), 0);
        QCOMPARE(olog::recordWidth(202), 80);
        QCOMPARE(olog::recordWidth(203), 336);
        QCOMPARE(olog::recordWidth(204), 2);
        QCOMPARE(olog::recordWidth(214), 0);
        QCOMPARE(olog::recordWidth(215), 0);
        QCOMPARE(olog::recordWidth(255), 0);
    }

    // A reader result copied elsewhere (as an export job does) still reads
    // its channels after the caller's buffer is gone.
    void resultOutlivesCallerBuffer()
    {
        // Declared outside the inner block so that it outlives logData and data; channelData must
        // then find the bytes through what the copy itself holds.
        OlogData copy;
        {
            QByteArray logData;
            OlogData data;
            QVERIFY(olog::readOlogContainer(pack(twoSensorLog()), logData, data));
            copy = data;
        }
        QCOMPARE(QByteArray(copy.channelData(1), 4), samples({30, 40}));
    }
};

OKIRO_TEST_MAIN(TestLogsReader)
#include "tst_logs_reader.moc"
