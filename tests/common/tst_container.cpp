/*
 * Checks that container::pack and container::unpack undo each other, that pack gives the same
 * bytes as qCompress at its default level, and that unpack refuses bad input with the right
 * UnpackError. The refusal rows start from one good container and spoil its length bytes or its
 * stream, so each row points at one cause. The caller's size limit is tested on both sides of its
 * edge.
 */
#include "CompressedContainer.h"
#include "TestEnvironment.h"

#include <QRandomGenerator>

using container::UnpackError;

class TestContainer : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void roundTrip()
    {
        QByteArray plain(28876, '\0');
        for (int i = 0; i < plain.size(); ++i)
            plain[i] = char(i * 7);
        // The first four bytes hold the plain length, high byte first: 28876 is 0x70CC, hence
        // 000070cc.
        const QByteArray packed = container::pack(plain);
        QCOMPARE(container::declaredLength(packed), qint64(plain.size()));
        QCOMPARE(packed.left(4).toHex(), QByteArray("000070cc"));
        // Starts at a wrong value so that the final comparison passes only if unpack writes None
        // on success.
        UnpackError error = UnpackError::Corrupt;
        const auto unpacked = container::unpack(packed, 28876, &error);
        QVERIFY(unpacked);
        QCOMPARE(*unpacked, plain);
        QCOMPARE(error, UnpackError::None);
    }

    void packsAsQtDoesAtItsDefaultLevel_data()
    {
        QTest::addColumn<QByteArray>("plain");
        QByteArray image(28876, '\0');
        for (int i = 0; i < image.size(); i += 7)
            image[i] = char(i / 7);
        QByteArray noise(5000, '\0');
        // A fixed seed gives the same noise on every run, so a failure can be repeated.
        QRandomGenerator random(3);
        for (char &c : noise)
            c = char(random.bounded(256));
        QTest::newRow("nothing") << QByteArray();
        QTest::newRow("one byte") << QByteArray("x");
        QTest::newRow("a settings image") << image;
        QTest::newRow("a drawing") << QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\">").repeated(300);
        QTest::newRow("noise") << noise;
    }
    void packsAsQtDoesAtItsDefaultLevel()
    {
        // Files and payloads are compared byte for byte with the ones other
        // programs and the dash write, which use that level.
        QFETCH(QByteArray, plain);
        QCOMPARE(container::pack(plain), qCompress(plain));
    }

    void emptyPayload()
    {
        // An empty payload must come back as a present but empty result, which is different from a
        // refusal.
        const auto unpacked = container::unpack(container::pack(QByteArray()), 10);
        QVERIFY(unpacked);
        QVERIFY(unpacked->isEmpty());
    }

    void refusals_data()
    {
        QTest::addColumn<QByteArray>("packed");
        QTest::addColumn<qint64>("maxSize");
        QTest::addColumn<int>("error");
        const QByteArray good = container::pack(QByteArray(100, 'a'));

        // A 200-byte file claiming 4 GB must be refused before any allocation.
        QByteArray liar = good;
        // Read high byte first this declares 4294967280 bytes, far over the limit of 40960.
        liar[0] = char(0xFF); liar[1] = char(0xFF); liar[2] = char(0xFF); liar[3] = char(0xF0);
        liar.append(QByteArray(200 - liar.size(), 'z'));
        QTest::newRow("lying huge length") << liar << qint64(40960) << int(UnpackError::TooLarge);
        QTest::newRow("one past the limit") << good << qint64(99) << int(UnpackError::TooLarge);
        QTest::newRow("too short") << QByteArray("\0\0", 2) << qint64(10) << int(UnpackError::TooShort);

        QByteArray shorter = good;
        // Only the lowest length byte changes, from 100 to 50. The limit of 1000 admits both, so
        // the mismatch shows up only on inflating.
        shorter[3] = char(50); // declares 50, inflates to 100
        QTest::newRow("stream longer than declared") << shorter << qint64(1000) << int(UnpackError::LengthMismatch);
        QByteArray longer = good;
        longer[3] = char(150); // declares 150, inflates to 100
        QTest::newRow("stream shorter than declared") << longer << qint64(1000) << int(UnpackError::LengthMismatch);
        // The length bytes still say 100, but the cut goes into the four-byte checksum that ends a
        // zlib stream.
        QTest::newRow("truncated stream") << good.left(good.size() - 3) << qint64(1000) << int(UnpackError::Corrupt);
        // Keeping the four good length bytes gets the input past the size check, so the stream
        // itself is what fails.
        QByteArray garbage = good.left(4) + QByteArray(20, char(0x5A));
        QTest::newRow("garbage stream") << garbage << qint64(1000) << int(UnpackError::Corrupt);
    }
    void refusals()
    {
        QFETCH(QByteArray, packed);
        QFETCH(qint64, maxSize);
        QFETCH(int, error);
        UnpackError got = UnpackError::None;
        QVERIFY(!container::unpack(packed, maxSize, &got));
        QCOMPARE(int(got), error);
    }

    void exactlyAtTheLimit()
    {
        QVERIFY(container::unpack(container::pack(QByteArray(100, 'a')), 100));
    }
};

OKIRO_TEST_MAIN(TestContainer)
#include "tst_container.moc"
