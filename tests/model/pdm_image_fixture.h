#pragma once

// Byte-level helpers for building module images in the tests. They write
// little-endian fields byte by byte, independently of the model's own field
// helpers, so that an offset or byte-order mistake in the model cannot hide
// by being made on both sides.

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace pdmfixture {

constexpr int ImageSize = 40960;
constexpr int OutputsAt = 4096;
constexpr int OutputSize = 92;
constexpr int FunctionsAt = 7040;
constexpr int FunctionSize = 88;
constexpr int KeypadsAt = 24640;
constexpr int KeypadSize = 1456;
constexpr int CanAt = 30464;

inline void put8(QByteArray &b, int at, uint8_t v)
{
    b[at] = char(v);
}

inline void put16(QByteArray &b, int at, uint16_t v)
{
    b[at] = char(v & 0xFF);
    b[at + 1] = char(v >> 8);
}

inline void put32(QByteArray &b, int at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = char((v >> (8 * i)) & 0xFF);
}

inline uint16_t get16(const QByteArray &b, int at)
{
    return uint16_t(uint8_t(b[at]) | (uint8_t(b[at + 1]) << 8));
}

inline uint32_t get32(const QByteArray &b, int at)
{
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | uint8_t(b[at + i]);
    return v;
}

// Text and a NUL at `at`; the bytes behind the NUL are left as they are.
inline void putName(QByteArray &b, int at, const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    for (int i = 0; i < utf8.size(); ++i)
        b[at + i] = utf8[i];
    b[at + int(utf8.size())] = '\0';
}

inline void fill(QByteArray &b, int at, int size, char value)
{
    for (int i = 0; i < size; ++i)
        b[at + i] = value;
}

// Deterministic noise, so that every byte the model must not touch holds a
// value of its own.
inline QByteArray noise(int size, uint32_t seed)
{
    QByteArray b(size, '\0');
    uint32_t x = seed ? seed : 1;
    for (int i = 0; i < size; ++i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        b[i] = char(x & 0xFF);
    }
    return b;
}

// The first offset at which two equally long arrays differ, or -1.
inline int firstDifference(const QByteArray &a, const QByteArray &b)
{
    for (int i = 0; i < a.size() && i < b.size(); ++i) {
        if (a[i] != b[i])
            return i;
    }
    return a.size() == b.size() ? -1 : int(qMin(a.size(), b.size()));
}

} // namespace pdmfixture
