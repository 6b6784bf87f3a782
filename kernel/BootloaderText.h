#pragma once

// The text lines of the dash's older boot loader.
//
// From the boot loader: one chunk, decoded as UTF-8 and split at every ':'
// into fields (empty fields kept); the first field is the keyword. A chunk
// with fewer than two fields is no line at all.
//
// To the boot loader: the text, one byte holding the text's length, CR LF.

#include <QByteArray>
#include <QStringList>

#include <cstdint>

class BootloaderText
{
public:
    enum class Keyword {
        Greeting,   // "bootloader"
        Boot,       // "BOOT": second field the boot loader's version
        FlashReady, // "FLASHREADY"
        KeepAlive,  // "W"
        Timeout,    // "TIMEOUT": second field the packet wanted
        BadCrc,     // "BADCRC": second field the packet wanted
        Done,       // "DONE"
        Error,      // "ERROR": second field the reason
        SecondBoot, // "2BOOT"
        Other       // any other first field
    };

    struct Line
    {
        bool valid = false;
        Keyword keyword = Keyword::Other;
        QStringList fields;

        QString second() const { return fields.value(1); }
        // The second field as a decimal 32-bit number; 0 when it is none.
        uint32_t number() const;
    };

    static Line parse(const QByteArray &chunk);

    static QByteArray encode(const QByteArray &text);
    static QByteArray connectLine() { return encode("CONNECT"); }
    // The firmware size in decimal followed by "FLASH".
    static QByteArray sizeLine(uint32_t size);
};
