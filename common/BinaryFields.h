#pragma once

// Little-endian field access inside the fixed binary records of the settings
// images, and the conversions between list properties and fixed arrays.

#include <QByteArray>
#include <QString>
#include <QVariantList>
#include <QtEndian>

#include <cstdint>
#include <cstring>

namespace bin {

template<typename T>
inline T get(const char *base, int offset)
{
    T value;
    std::memcpy(&value, base + offset, sizeof(T));
    return qFromLittleEndian(value);
}

template<typename T>
inline void put(char *base, int offset, T value)
{
    value = qToLittleEndian(value);
    std::memcpy(base + offset, &value, sizeof(T));
}

template<>
inline float get<float>(const char *base, int offset)
{
    const uint32_t raw = get<uint32_t>(base, offset);
    float value;
    std::memcpy(&value, &raw, sizeof value);
    return value;
}

template<>
inline void put<float>(char *base, int offset, float value)
{
    uint32_t raw;
    std::memcpy(&raw, &value, sizeof raw);
    put<uint32_t>(base, offset, raw);
}

// `count` values of type T starting at `offset`, as a list of numbers.
template<typename T>
QVariantList getList(const char *base, int offset, int count)
{
    QVariantList list;
    list.reserve(count);
    for (int i = 0; i < count; ++i)
        list.append(QVariant::fromValue(get<T>(base, offset + i * int(sizeof(T)))));
    return list;
}

// Writes exactly `count` values: a missing element is written as zero and
// elements past `count` are ignored, so a list property of any length can
// never spill over its neighbours.
template<typename T>
void putList(char *base, int offset, int count, const QVariantList &list)
{
    for (int i = 0; i < count; ++i) {
        T value = 0;
        if (i < list.size())
            value = T(list.at(i).value<T>());
        put<T>(base, offset + i * int(sizeof(T)), value);
    }
}

// `rows` rows of `columns` values each, row r at offset + r * columns * sizeof(T).
template<typename T>
QVariantList getTable(const char *base, int offset, int rows, int columns)
{
    QVariantList table;
    table.reserve(rows);
    for (int r = 0; r < rows; ++r)
        table.append(QVariant(getList<T>(base, offset + r * columns * int(sizeof(T)), columns)));
    return table;
}

template<typename T>
void putTable(char *base, int offset, int rows, int columns, const QVariantList &table)
{
    for (int r = 0; r < rows; ++r) {
        const QVariantList row = r < table.size() ? table.at(r).toList() : QVariantList();
        putList<T>(base, offset + r * columns * int(sizeof(T)), columns, row);
    }
}

// A text field: the bytes up to the first NUL (all of them when there is
// none), decoded as UTF-8.
QString readCharField(const char *field, int size);

// Writes `text` as UTF-8 into a field of `size` bytes so that it ends with a
// NUL, cutting back to a whole character when it does not fit. Bytes after
// the NUL keep what they held. A field that already reads as `text` is left
// as it is: a name that fills all `size` bytes (no NUL), as a device or a
// file may hold one, goes back out whole when it was not edited.
void copyToCharField(char *field, int size, const QString &text);

// What copyToCharField writes of `text` into an empty field of `size` bytes,
// as it reads back: the whole text when its UTF-8 is shorter than the
// field, else its longest start of whole characters that leaves room for
// the NUL.
QString keptInCharField(const QString &text, int size);

// The first `size` bytes of `bytes`, padded with zero bytes when shorter.
void putBytes(char *base, int offset, int size, const QByteArray &bytes);

} // namespace bin
