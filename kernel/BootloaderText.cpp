/*
 * Splits a received chunk into a keyword and fields, and frames outgoing text with its length
 * byte. parse() picks the keyword from the first field alone; number() converts the second when a
 * caller asks.
 */
#include "BootloaderText.h"

#include <QString>

namespace {

constexpr int MinimumFields = 2;
constexpr char Separator = ':';

struct KeywordName
{
    const char *text;
    BootloaderText::Keyword keyword;
};

constexpr KeywordName Keywords[] = {
    {"bootloader", BootloaderText::Keyword::Greeting}, {"BOOT", BootloaderText::Keyword::Boot},
    {"FLASHREADY", BootloaderText::Keyword::FlashReady}, {"W", BootloaderText::Keyword::KeepAlive},
    {"TIMEOUT", BootloaderText::Keyword::Timeout},     {"BADCRC", BootloaderText::Keyword::BadCrc},
    {"DONE", BootloaderText::Keyword::Done},           {"ERROR", BootloaderText::Keyword::Error},
    {"2BOOT", BootloaderText::Keyword::SecondBoot},
};

} // namespace

uint32_t BootloaderText::Line::number() const
{
    bool ok = false;
    // Text that is no number or exceeds 32 bits gives 0, so "W:abc" reads the same as "W:0".
    const uint value = second().toUInt(&ok, 10);
    return ok ? uint32_t(value) : 0u;
}

BootloaderText::Line BootloaderText::parse(const QByteArray &chunk)
{
    Line line;
    line.fields = QString::fromUtf8(chunk).split(QLatin1Char(Separator), Qt::KeepEmptyParts);
    if (line.fields.size() < MinimumFields) {
        line.fields.clear();
        return line;
    }
    line.valid = true;
    // The whole field must match, case included: "2BOOT:1" is not Boot, and an unknown word stays
    // a valid line with Other.
    for (const KeywordName &name : Keywords) {
        if (line.fields.first() == QLatin1String(name.text)) {
            line.keyword = name.keyword;
            break;
        }
    }
    return line;
}

QByteArray BootloaderText::encode(const QByteArray &text)
{
    QByteArray line = text;
    line.append(char(uint8_t(text.size())));
    line.append("\r\n");
    return line;
}

QByteArray BootloaderText::sizeLine(uint32_t size)
{
    // Size 1000 gives "1000FLASH" and a length byte of 9; CR LF is not counted.
    return encode(QByteArray::number(size) + "FLASH");
}
