#include "BinaryFields.h"

namespace bin {

namespace {

// How many bytes of `utf8` a field of `size` bytes keeps before its NUL:
// all of them when they fit, else the largest L in 1..size-1 at which byte L
// starts a character (is not a continuation byte 10xxxxxx); 0 when there is
// none.
int keptLength(const QByteArray &utf8, int size)
{
    const int length = int(utf8.size());
    if (length < size)
        return length;
    for (int l = size - 1; l >= 1; --l) {
        if ((uchar(utf8.at(l)) & 0xC0) != 0x80)
            return l;
    }
    return 0;
}

} // namespace

QString readCharField(const char *field, int size)
{
    const void *nul = std::memchr(field, 0, size_t(size));
    const int length = nul ? int(static_cast<const char *>(nul) - field) : size;
    return QString::fromUtf8(field, length);
}

void copyToCharField(char *field, int size, const QString &text)
{
    if (size <= 0 || readCharField(field, size) == text)
        return;
    const QByteArray utf8 = text.toUtf8();
    const int length = keptLength(utf8, size);
    std::memcpy(field, utf8.constData(), size_t(length));
    field[length] = '\0';
}

QString keptInCharField(const QString &text, int size)
{
    if (size <= 0)
        return QString();
    const QByteArray utf8 = text.toUtf8();
    return QString::fromUtf8(utf8.constData(), keptLength(utf8, size));
}

void putBytes(char *base, int offset, int size, const QByteArray &bytes)
{
    const int copied = qMin(size, int(bytes.size()));
    std::memcpy(base + offset, bytes.constData(), size_t(copied));
    std::memset(base + offset + copied, 0, size_t(size - copied));
}

} // namespace bin
