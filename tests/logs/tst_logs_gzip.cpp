/*
 * Checks a gzip writer that splits text into blocks for several workers and must still produce one
 * ordinary gzip stream. The helpers make repeatable input, pack it through the writer in pieces of
 * a chosen size, and pack it with plain zlib for comparison. The tests then inflate the result,
 * read its header and trailer, compare sizes, and make the output device fail or drop the writer
 * before it has finished.
 */
#include "GzipFile.h"
#include "OlogTestFiles.h"
#include "TestEnvironment.h"

#include <QBuffer>

#include <zlib.h>

namespace {

// Text like a CSV export: numbers that repeat in patterns, lines of varying
// length.
QByteArray csvLike(qsizetype size)
{
    QByteArray text;
    // The loop stops only once a row has passed `size`, so the spare 200 bytes hold that last row
    // until truncate() cuts it.
    text.reserve(size + 200);
    quint32 x = 12345;
    for (int row = 0; text.size() < size; ++row) {
        text += QByteArray::number(row * 40) + ',' + QByteArray::number(int(800 + row % 300)) + ','
                + QByteArray::number(55.0 + (row % 1000) * 1e-6, 'f', 6) + ',';
        for (int c = 0; c < 12; ++c) {
            // Unsigned arithmetic wraps modulo 2^32, so every run gives the same text. The low
            // bits of such a generator repeat soon, hence the shift by 20 below.
            x = x * 1103515245u + 12345u;
            text += QByteArray::number((x >> 20) % (c + 2)) + ',';
        }
        text += '\n';
    }
    text.truncate(size);
    return text;
}

QByteArray randomBytes(qsizetype size)
{
    QByteArray bytes(size, '\0');
    // The state must not start at zero: shifts and XORs would keep it there and every byte would
    // be zero.
    quint64 x = 0x9E3779B97F4A7C15ULL;
    for (qsizetype i = 0; i < size; ++i) {
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
        bytes[i] = char(x);
    }
    return bytes;
}

// Results of add() are ignored here because finish() has to report an earlier failure too. `piece`
// must be positive or the loop never ends; 250 bytes by 100 go in as 100, 100 and 50.
QByteArray compress(const QByteArray &text, int workers, qsizetype piece)
{
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    olog::ParallelGzip gzip(out, workers);
    for (qsizetype at = 0; at < text.size(); at += piece)
        gzip.add(text.constData() + at, std::min(piece, text.size() - at));
    if (!gzip.finish())
        return {};
    return out.data();
}

// Reads from the highest byte down: 01 02 00 00 gives 2, then 2 * 256 + 1 = 513. The quint8 cast
// keeps bytes above 127 from turning negative.
quint32 le32(const QByteArray &bytes, qsizetype at)
{
    quint32 value = 0;
    for (int i = 3; i >= 0; --i)
        value = value << 8 | quint8(bytes.at(at + i));
    return value;
}

QByteArray singleStreamLevel9(const QByteArray &text)
{
    z_stream stream{};
    // 31 is the largest window, 15 bits, plus 16 to ask zlib for a gzip wrapper.
    deflateInit2(&stream, 9, Z_DEFLATED, 31, 8, Z_DEFAULT_STRATEGY);
    // Room for the worst case lets a single deflate() call with Z_FINISH complete the stream.
    QByteArray out(qsizetype(deflateBound(&stream, uLong(text.size()))), '\0');
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(text.constData()));
    stream.avail_in = uInt(text.size());
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = uInt(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(qsizetype(stream.total_out));
    deflateEnd(&stream);
    return out;
}

// A device that takes `room` bytes and then refuses every write.
class FullDevice : public QIODevice
{
public:
    explicit FullDevice(qint64 room) : m_room(room) { open(QIODevice::WriteOnly); }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *, qint64 size) override
    {
        // A write that does not fit is refused whole and uses up no room.
        if (size > m_room)
            return -1;
        m_room -= size;
        return size;
    }

private:
    qint64 m_room;
};

} // namespace

class TestParallelGzip : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void inflatesToTheText_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("workers");
        QTest::addColumn<qsizetype>("piece"); // bytes handed over at a time
        const qsizetype block = olog::ParallelGzip::BlockSize;
        // With no text add() is never called, so finish() alone must write a valid stream.
        QTest::newRow("nothing") << QByteArray() << 2 << qsizetype(100);
        QTest::newRow("one byte") << QByteArray("x") << 2 << qsizetype(1);
        QTest::newRow("exactly one block") << csvLike(block) << 2 << qsizetype(4096);
        QTest::newRow("one block and a byte") << csvLike(block + 1) << 3 << qsizetype(777);
        QTest::newRow("tail shorter than the dictionary") << csvLike(2 * block + 1000) << 2 << qsizetype(65536);
        QTest::newRow("many blocks, many workers") << csvLike(7 * block + 12345) << 8 << qsizetype(700);
        // One add() spans several blocks here: three blocks first, then two and 3 bytes.
        QTest::newRow("many blocks, one worker") << csvLike(5 * block + 3) << 1 << qsizetype(block * 3);
        QTest::newRow("incompressible") << randomBytes(3 * block + 17) << 4 << qsizetype(50000);
    }
    void inflatesToTheText()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, workers);
        QFETCH(qsizetype, piece);
        const QByteArray packed = compress(text, workers, piece);
        // One header as zlib writes it at level 9 (deflate, no flags, no time).
        QCOMPARE(packed.left(10).toHex(), QByteArray("1f8b0800000000000203"));
        bool oneMember = false;
        const QByteArray inflated = ologtest::gunzip(packed, &oneMember);
        // Several gzip members joined together would inflate to the same text, so this is checked
        // separately.
        QVERIFY(oneMember);
        QCOMPARE(inflated.size(), text.size());
        QVERIFY(inflated == text);
        // The trailer: CRC-32 and length of the whole text.
        const quint32 crc = quint32(crc32(0, reinterpret_cast<const Bytef *>(text.constData()), uInt(text.size())));
        QCOMPARE(le32(packed, packed.size() - 8), crc);
        QCOMPARE(le32(packed, packed.size() - 4), quint32(text.size()));
    }

    void hardlyLargerThanOneStream()
    {
        const QByteArray text = csvLike(6 * olog::ParallelGzip::BlockSize);
        const QByteArray packed = compress(text, 4, 1000);
        const QByteArray single = singleStreamLevel9(text);
        QVERIFY2(double(packed.size()) <= 1.01 * double(single.size()),
                 qPrintable(QStringLiteral("%1 against %2 bytes").arg(packed.size()).arg(single.size())));
    }

    void failedWriteIsReported_data()
    {
        QTest::addColumn<qint64>("room");
        QTest::newRow("not even the header") << qint64(5);
        QTest::newRow("the header only") << qint64(10);
        // A negative room counts back from the full packed size: 50000 bytes packed leave room for
        // 49992.
        QTest::newRow("all but the trailer") << qint64(-8);
    }
    void failedWriteIsReported()
    {
        QFETCH(qint64, room);
        const QByteArray text = csvLike(4 * olog::ParallelGzip::BlockSize + 99);
        if (room < 0)
            room += compress(text, 2, 1000).size();
        FullDevice out(room);
        olog::ParallelGzip gzip(out, 2);
        for (qsizetype at = 0; at < text.size(); at += 1000)
            gzip.add(text.constData() + at, std::min<qsizetype>(1000, text.size() - at));
        QVERIFY(!gzip.finish());
        QVERIFY(!gzip.add("x", 1));
    }

    void abandonedMidwayStopsCleanly()
    {
        // An export that fails while the workers are busy: the object goes
        // without finish() and must not hang or touch freed memory.
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        {
            olog::ParallelGzip gzip(out, 4);
            // Declared after `gzip`, the text is freed before the writer's destructor runs, so a
            // worker still reading the caller's bytes would touch freed memory.
            const QByteArray text = csvLike(6 * olog::ParallelGzip::BlockSize);
            QVERIFY(gzip.add(text.constData(), text.size()));
        }
        QVERIFY(out.data().startsWith("\x1f\x8b"));
    }
};

OKIRO_TEST_MAIN(TestParallelGzip)
#include "tst_logs_gzip.moc"
