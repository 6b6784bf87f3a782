/*
 * Holds deviceCrc32 to fixed vectors and to a plain bit-by-bit calculation of the same check. Both
 * work on whole little-endian 4-byte words, so one to three bytes left at the end do not count. A
 * last test makes sure that such a tail is not even read.
 */
#include "DeviceCrc.h"
#include "TestEnvironment.h"

// The reference arithmetic, one bit at a time, to hold the fast version to.
static uint32_t bitwiseCrc(const QByteArray &data)
{
    uint32_t reg = 0xFFFFFFFFu;
    // With 5 bytes only w = 0 passes the test, so the fifth byte is left out.
    for (int w = 0; w + 4 <= data.size(); w += 4) {
        const auto *p = reinterpret_cast<const uchar *>(data.constData() + w);
        reg ^= uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
        // A whole word is mixed in at once, so 32 shifts follow, highest bit first.
        for (int bit = 0; bit < 32; ++bit)
            reg = (reg & 0x80000000u) ? (reg << 1) ^ 0x04C11DB7u : reg << 1;
    }
    return reg;
}

class TestDeviceCrc : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void knownVectors_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<uint>("crc");
        QTest::newRow("empty") << QByteArray() << 0xFFFFFFFFu;
        QTest::newRow("three bytes are not covered") << QByteArray("abc") << 0xFFFFFFFFu;
        QTest::newRow("four zero bytes") << QByteArray(4, '\0') << 0xC704DD7Bu;
        QTest::newRow("abcd") << QByteArray("abcd") << 0xA62F1C36u;
        QTest::newRow("abcde: tail ignored") << QByteArray("abcde") << 0xA62F1C36u;
    }
    void knownVectors()
    {
        QFETCH(QByteArray, data);
        QFETCH(uint, crc);
        QCOMPARE(deviceCrc32(data), crc);
    }

    void matchesBitwiseDefinition()
    {
        QByteArray data;
        quint32 seed = 12345;
        for (int i = 0; i < 40963; ++i) {
            // Unsigned overflow wraps, which makes the sequence the same on every run.
            seed = seed * 1103515245u + 12345u;
            data.append(char(seed >> 16));
        }
        // Lengths 4 to 7 cover one word with every possible tail; 40960 and 40963 cover the same
        // 10240 words.
        for (int length : {4, 5, 6, 7, 8, 100, 976, 40960, 40963})
            QCOMPARE(deviceCrc32(data.constData(), uint32_t(length)), bitwiseCrc(data.left(length)));
    }

    void readsNoByteOfTheTail()
    {
        // Under AddressSanitizer a read of the tail would be caught: the
        // buffer is exactly 3 bytes long.
        auto *three = new char[3]{'x', 'y', 'z'};
        QCOMPARE(deviceCrc32(three, 3), 0xFFFFFFFFu);
        delete[] three;
    }
};

OKIRO_TEST_MAIN(TestDeviceCrc)
#include "tst_devicecrc.moc"
