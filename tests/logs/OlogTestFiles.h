#pragma once

// Builds ".olog" test logs byte by byte from the format's tables, with code
// of its own, so that an offset mistake in the reader cannot hide by being
// repeated here.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QVector>

#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <utility>

namespace ologtest {

inline void putLe(QByteArray &bytes, quint64 value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes.append(char((value >> (8 * i)) & 0xFF));
}

inline void putFloat(QByteArray &bytes, float value)
{
    quint32 raw;
    std::memcpy(&raw, &value, 4);
    putLe(bytes, raw, 4);
}

struct Channel
{
    Channel() = default;
    Channel(uint8_t id_, QByteArray block_, QByteArray name_ = {}, uint8_t isFloat_ = 0,
            std::optional<quint32> declaredSize_ = {})
        : id(id_), block(std::move(block_)), name(std::move(name_)), isFloat(isFloat_), declaredSize(declaredSize_)
    {
    }

    uint8_t id = 0;
    QByteArray block;
    QByteArray name;       // custom channels (100..131): up to 24 bytes
    uint8_t isFloat = 0;   // custom channels: the flag byte
    std::optional<quint32> declaredSize; // the size written in the directory, when not block.size()
};

struct Header
{
    uint8_t version = 3;
    uint8_t logRate = 50;
    quint32 recordCount = 0;
    float lat = 0;
    float lon = 0;
    float course = 0;
    std::optional<uint8_t> channelCount; // when not the number of channels given
};

inline bool isCustom(uint8_t id)
{
    return id >= 100 && id <= 131;
}

// Current layout: 20-byte header, ids, sizes, flags, names, blocks.
inline QByteArray currentLog(const Header &h, const QVector<Channel> &channels)
{
    QByteArray b;
    b.append(char(h.version));
    b.append(char(h.logRate));
    b.append(char(h.channelCount.value_or(uint8_t(channels.size()))));
    b.append('\0');
    putFloat(b, h.lat);
    putFloat(b, h.lon);
    putFloat(b, h.course);
    putLe(b, h.recordCount, 4);
    for (const Channel &c : channels)
        b.append(char(c.id));
    for (const Channel &c : channels)
        putLe(b, c.declaredSize.value_or(quint32(c.block.size())), 4);
    for (const Channel &c : channels) {
        if (isCustom(c.id))
            b.append(char(c.isFloat));
    }
    for (const Channel &c : channels) {
        if (isCustom(c.id)) {
            QByteArray name = c.name.left(24);
            name.append(QByteArray(24 - name.size(), '\0'));
            b.append(name);
        }
    }
    for (const Channel &c : channels)
        b.append(c.block);
    return b;
}

// Older layout: version 0, rate, n, recordCount (unaligned), ids, blocks.
inline QByteArray olderLog(uint8_t logRate, quint32 recordCount, const QVector<Channel> &channels)
{
    QByteArray b;
    b.append('\0');
    b.append(char(logRate));
    b.append(char(channels.size()));
    putLe(b, recordCount, 4);
    for (const Channel &c : channels)
        b.append(char(c.id));
    for (const Channel &c : channels)
        b.append(c.block);
    return b;
}

inline QByteArray samples(std::initializer_list<int> values)
{
    QByteArray b;
    for (int v : values)
        putLe(b, quint16(int16_t(v)), 2);
    return b;
}

struct Gps
{
    qint32 hour = 12, minute = 30, second = 15, microsecond = 250000;
    qint32 latRaw = 0, latScale = 0, lonRaw = 0, lonScale = 0;
    qint32 speedRaw = 0, speedScale = 0, courseRaw = 0, courseScale = 0;
    qint32 day = 7, month = 3, year = 24;
    quint8 satellites = 0;
    qint16 altitude = 0;
};

inline QByteArray gpsRecord(const Gps &g)
{
    QByteArray b;
    for (qint32 v : {g.hour, g.minute, g.second, g.microsecond, qint32(0x55AA55AA), g.latRaw, g.latScale,
                     g.lonRaw, g.lonScale, g.speedRaw, g.speedScale, g.courseRaw, g.courseScale, g.day,
                     g.month, g.year})
        putLe(b, quint32(v), 4);
    b.append(QByteArray(8, '\x77')); // 64: not read
    b.append('\x11');                // 72: not read
    b.append(char(g.satellites));    // 73
    putLe(b, 0xBEEF, 2);             // 74: not read
    putLe(b, quint16(g.altitude), 2); // 76
    putLe(b, 0xCAFE, 2);             // 78: not read
    return b;
}

struct Pdm
{
    qint16 temperature = 0;
    quint16 totalCurrent = 0, batteryMillivolts = 0;
    quint32 inputs = 0, outputs = 0, overcurrent = 0, fault = 0;
    quint16 currents[30] = {};
    quint8 pwm[30] = {};
};

inline QByteArray pdmRecord(const Pdm &p)
{
    QByteArray b(336, '\x5A'); // unread bytes hold a pattern, never zeros
    auto put = [&b](int at, quint64 v, int size) {
        for (int i = 0; i < size; ++i)
            b[at + i] = char((v >> (8 * i)) & 0xFF);
    };
    put(4, quint16(p.temperature), 2);
    put(8, p.totalCurrent, 2);
    put(10, p.batteryMillivolts, 2);
    put(12, p.inputs, 4);
    put(64, p.outputs, 4);
    put(68, p.overcurrent, 4);
    put(72, p.fault, 4);
    for (int i = 0; i < 30; ++i) {
        put(108 + 2 * i, p.currents[i], 2);
        put(172 + i, p.pwm[i], 1);
    }
    return b;
}

// The compressed container: 4-byte big-endian length, zlib stream.
inline QByteArray pack(const QByteArray &plain)
{
    return qCompress(plain, 9);
}

// Inflates a gzip file with zlib (window bits 31, which checks the
// trailer's CRC-32 and length). "<broken gzip>" unless the first member
// ends well; `oneMember` tells whether nothing follows it.
inline QByteArray gunzip(const QByteArray &packed, bool *oneMember = nullptr)
{
    z_stream stream{};
    if (inflateInit2(&stream, 31) != Z_OK)
        return {};
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(packed.constData()));
    stream.avail_in = uInt(packed.size());
    QByteArray out;
    char chunk[65536];
    int rc = Z_OK;
    while (rc == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef *>(chunk);
        stream.avail_out = sizeof chunk;
        rc = inflate(&stream, Z_NO_FLUSH);
        out.append(chunk, qsizetype(sizeof chunk - stream.avail_out));
    }
    if (oneMember)
        *oneMember = rc == Z_STREAM_END && stream.avail_in == 0;
    inflateEnd(&stream);
    return rc == Z_STREAM_END ? out : QByteArray("<broken gzip>");
}

inline QString writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return {};
    file.write(bytes);
    return path;
}

inline QByteArray readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

} // namespace ologtest
