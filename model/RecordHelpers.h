#pragma once

// Small readers and writers for the fixed arrays inside the binary settings
// records, shared by the model classes that load and save them.
//
// Writers always fill exactly `count` places: a list that is too short is
// padded (zero bytes, empty names) and one that is too long is cut, so a list
// property of any length never spills over its neighbours.

#include "BinaryFields.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <cstring>

namespace model {

// `count` bytes starting at `offset`.
inline QList<uint8_t> bytesAt(const char *record, int offset, int count)
{
    QList<uint8_t> list;
    list.reserve(count);
    for (int i = 0; i < count; ++i)
        list.append(uint8_t(record[offset + i]));
    return list;
}

inline void putBytesOf(char *record, int offset, int count, const QList<uint8_t> &list)
{
    for (int i = 0; i < count; ++i)
        record[offset + i] = char(i < list.size() ? list.at(i) : 0);
}

// `count` text fields of `size` bytes each, one after the other.
inline QStringList namesAt(const char *record, int offset, int count, int size)
{
    QStringList names;
    names.reserve(count);
    for (int i = 0; i < count; ++i)
        names.append(bin::readCharField(record + offset + i * size, size));
    return names;
}

inline void putNames(char *record, int offset, int count, int size, const QStringList &names)
{
    for (int i = 0; i < count; ++i)
        bin::copyToCharField(record + offset + i * size, size, i < names.size() ? names.at(i) : QString());
}

// Zeroes a record of `recordSize` bytes that is written anew from its
// object, and writes its name field at `nameOffset`. A field that still
// reads as `name` keeps the name's bytes, a name filling all `nameSize`
// bytes without a NUL included; what follows a NUL is zero either way.
inline void clearRecordAndPutName(char *record, int recordSize, int nameOffset, int nameSize, const QString &name)
{
    const QByteArray field(record + nameOffset, nameSize);
    std::memset(record, 0, size_t(recordSize));
    if (bin::readCharField(field.constData(), nameSize) == name) {
        const qsizetype nul = field.indexOf('\0');
        std::memcpy(record + nameOffset, field.constData(), size_t(nul < 0 ? nameSize : nul));
        return;
    }
    bin::copyToCharField(record + nameOffset, nameSize, name);
}

// One bit of a 16-bit word of flags.
inline bool bitOf(uint16_t word, uint bit)
{
    return (word >> bit) & 1u;
}

inline uint16_t withBit(uint16_t word, uint bit, bool value)
{
    return value ? uint16_t(word | (1u << bit)) : uint16_t(word & ~(1u << bit));
}

} // namespace model
