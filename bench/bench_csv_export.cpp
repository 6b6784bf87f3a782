// Times reading a long device log and exporting it to CSV, plain and with
// the gzip copy. The log is generated: one hour at 50 records per second
// with 16 sensor channels, 2 custom channels, GPS, module state, gain/loss
// and the time channel. Run: bench_csv_export [minutes] [records per second]
#include "CompressedContainer.h"
#include "CsvExport.h"
#include "OlogReader.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtEndian>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// Writes `value` little-endian at byte `at`, whatever the host's byte order. The copy goes through
// memcpy because many offsets are not aligned for T. Callers name T explicitly, since it alone
// fixes how many bytes are written; nothing checks that `at + sizeof(T)` lies within the array.
template<typename T>
void put(QByteArray &bytes, qsizetype at, T value)
{
    value = qToLittleEndian(value);
    std::memcpy(bytes.data() + at, &value, sizeof value);
}

// Lays the log out channel by channel: a 20-byte header, n ids, n four-byte block sizes, a flag
// byte and then a 24-byte name per custom channel, and one block per id holding all its records.
// With 22 ids that is 20 + 110 + 50 = 180 bytes before the first block; a record takes 462 bytes
// over all channels, so 180000 records give 83160180 bytes. The same arguments give the same
// bytes, which keeps runs comparable.
QByteArray generateLog(quint32 records, uint8_t rate)
{
    std::vector<uint8_t> ids;
    for (uint8_t id = 1; id <= 16; ++id)
        ids.push_back(id);
    ids.push_back(100);
    ids.push_back(101);
    ids.push_back(202);
    ids.push_back(203);
    ids.push_back(204);
    ids.push_back(200);
    // Bytes per record of a channel. The total size, the size table and the block offsets all use
    // it, so they agree when a width changes.
    auto width = [](uint8_t id) { return id == 202 ? 80 : id == 203 ? 336 : id == 200 ? 8 : 2; };

    const int n = int(ids.size());
    const int customs = 2;
    qsizetype size = 20 + 5 * n + 25 * customs;
    for (uint8_t id : ids)
        size += qsizetype(width(id)) * records;
    // Zero-filled, so what is not written below reads as zero: the whole block of id 200, the
    // second custom flag and the ends of the names.
    QByteArray log(size, '\0');
    log[0] = 3;
    log[1] = char(rate);
    log[2] = char(n);
    put<float>(log, 4, 55.75f);
    put<float>(log, 8, 37.6f);
    put<float>(log, 12, 90.0f);
    put<quint32>(log, 16, records);
    for (int i = 0; i < n; ++i) {
        log[20 + i] = char(ids[size_t(i)]);
        put<quint32>(log, 20 + n + 4 * i, quint32(width(ids[size_t(i)])) * records);
    }
    const qsizetype flags = 20 + 5 * n;
    log[flags] = 1;
    std::memcpy(log.data() + flags + customs, "Pump", 4);
    std::memcpy(log.data() + flags + customs + 24, "Fan", 3);

    qsizetype at = flags + 25 * customs;
    for (uint8_t id : ids) {
        for (quint32 r = 0; r < records; ++r) {
            const qsizetype record = at + qsizetype(width(id)) * r;
            if (id == 202) {
                // Milliseconds since the first record, split below into hours, minutes, seconds
                // and microseconds: at 50 per second, record 180 gives 3600 ms, so 3 s and 600000
                // µs.
                const quint32 t = r * 1000 / rate;
                put<qint32>(log, record + 0, qint32(t / 3600000 % 24));
                put<qint32>(log, record + 4, qint32(t / 60000 % 60));
                put<qint32>(log, record + 8, qint32(t / 1000 % 60));
                put<qint32>(log, record + 12, qint32(t % 1000 * 1000));
                put<qint32>(log, record + 20, qint32(55450000 + r % 10000));
                put<qint32>(log, record + 24, 10000);
                put<qint32>(log, record + 28, qint32(3736000 + r % 5000));
                put<qint32>(log, record + 32, 1000);
                put<qint32>(log, record + 36, qint32(r % 12000));
                put<qint32>(log, record + 40, 100);
                put<qint32>(log, record + 44, qint32(r % 36000));
                put<qint32>(log, record + 48, 100);
                put<qint32>(log, record + 52, 7);
                put<qint32>(log, record + 56, 3);
                put<qint32>(log, record + 60, 24);
                log[record + 73] = 9;
                put<qint16>(log, record + 76, qint16(1500 + r % 100));
            } else if (id == 203) {
                put<qint16>(log, record + 4, qint16(40 + r % 20));
                put<quint16>(log, record + 8, quint16(r % 5000));
                put<quint16>(log, record + 10, quint16(13800));
                put<quint32>(log, record + 12, r & 0xFFFFF);
                // The product wraps modulo 2^32, which scatters the bits between neighbouring
                // records; the mask keeps the low 30. Record 1 gives 506952113.
                put<quint32>(log, record + 64, r * 2654435761u & 0x3FFFFFFF);
                for (int o = 0; o < 30; ++o) {
                    put<quint16>(log, record + 108 + 2 * o, quint16((r + quint32(o) * 37) % 3000));
                    log[record + 172 + o] = char((r + quint32(o)) % 101);
                }
            } else if (id != 200) {
                // The amplitude of 3000 fits 16 bits, and a higher id swings faster: id 1 repeats
                // after about 6283 records, id 100 after about 63.
                put<qint16>(log, record, qint16(std::lround(3000 * std::sin(r * 0.001 * id))));
            }
        }
        at += qsizetype(width(id)) * records;
    }
    return log;
}

// The entries use the ids that generateLog() writes for its sensor and custom channels (1 to 16,
// 100 and 101), so a channel added there needs its entry here. `sensors` is indexed by the id
// itself, `names` from zero.
CsvExportSettings settings()
{
    CsvExportSettings s;
    const char *names[] = {"Oil press", "Oil temp", "Water", "Fuel press", "Fuel temp", "EGT", "AFR", "AFR 2",
                           "Fuel lvl", "Diff oil", "Trans oil", "Battery", "Boost", "Boost 2", "Intake air", "RPM"};
    for (int id = 1; id <= 16; ++id)
        s.sensors[size_t(id)] = {true, QString::fromLatin1(names[id - 1]), id % 3 == 0};
    s.sensors[100] = {true, QStringLiteral("Насос"), true};
    s.sensors[101] = {true, QStringLiteral("Вентилятор"), false};
    for (int i = 0; i < 20; ++i)
        s.pdmInputNames[size_t(i)] = QStringLiteral("Вход %1").arg(i + 1);
    for (int i = 0; i < 30; ++i)
        s.pdmOutputNames[size_t(i)] = QStringLiteral("Выход %1").arg(i + 1);
    s.pdmOutputPwm[28] = true;
    s.pdmOutputPwm[29] = true;
    return s;
}

double seconds(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e9;
}

} // namespace

int main(int argc, char **argv)
{
    const int minutes = argc > 1 ? std::atoi(argv[1]) : 60;
    const int rate = argc > 2 ? std::atoi(argv[2]) : 50;
    // atoi gives 0 for text that is no number, so that ends here too. The rate must fit the single
    // header byte that holds it.
    if (minutes <= 0 || rate <= 0 || rate > 255) {
        std::fprintf(stderr, "usage: bench_csv_export [minutes] [records per second, 1-255]\n");
        return 2;
    }
    const quint32 records = quint32(minutes) * 60u * quint32(rate);

    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    QElapsedTimer timer;
    timer.start();
    const QByteArray plain = generateLog(records, uint8_t(rate));
    const QString logPath = dir.filePath(QStringLiteral("bench.olog"));
    {
        // The inner scope closes the file, which flushes it, before its size is taken and it is
        // read back.
        QFile file(logPath);
        if (!file.open(QIODevice::WriteOnly))
            return 1;
        file.write(container::pack(plain));
    }
    std::printf("log: %u records (%d min at %d/s), %.1f MB uncompressed, %.1f MB file, generated in %.2f s\n",
                records, minutes, rate, double(plain.size()) / 1e6, double(QFileInfo(logPath).size()) / 1e6,
                seconds(timer));

    timer.restart();
    QByteArray logData;
    OlogData log;
    QString error;
    if (!olog::readOlogFile(logPath, logData, log, &error)) {
        std::fprintf(stderr, "read failed: %s\n", qPrintable(error));
        return 1;
    }
    std::printf("read:            %.3f s\n", seconds(timer));

    const LogExportReport silent;
    for (bool compress : {false, true}) {
        const QString out = dir.filePath(compress ? QStringLiteral("z.csv") : QStringLiteral("plain.csv"));
        timer.restart();
        // The export starts from the file's path, not from the log parsed above, so its time
        // includes reading again. Only a result of 1 counts as success.
        if (olog::convertOlogToCsv(logPath, out, compress, settings(), silent) != 1) {
            std::fprintf(stderr, "export failed\n");
            return 1;
        }
        const QString written = compress ? out + QStringLiteral(".gzip") : out;
        // Taken before the file size is looked up, and used for both the time and the rate: 180000
        // records in 2 s print as 90000 records/s.
        const double elapsed = seconds(timer);
        std::printf("%s %.3f s, %.1f MB written, %.0f records/s\n",
                    compress ? "read + CSV + gzip:" : "read + CSV:       ", elapsed,
                    double(QFileInfo(written).size()) / 1e6, double(records) / elapsed);
    }
    return 0;
}
