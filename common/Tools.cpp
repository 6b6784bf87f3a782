/*
 * Turns numbers and Cyrillic text into plain names. enumKeyName looks a byte up in the meta-object
 * of oKiroEnums and gives an empty string when the enum or the value is unknown. translit replaces
 * characters through a fixed table and copies the rest unchanged. The two share no state, and the
 * table is their only lasting data.
 */
#include "Tools.h"

#include "OkiroEnums.h"

#include <QHash>
#include <QMetaEnum>

QString Tools::enumKeyName(const QString &enumName, uint8_t value)
{
    const QMetaObject &meta = oKiroEnums::staticMetaObject;
    // Takes the bare enum name as given to Q_ENUM, such as "CommandsEnum", and is case-sensitive.
    // The temporary Latin-1 copy lives until the call returns.
    const int index = meta.indexOfEnumerator(enumName.toLatin1().constData());
    if (index < 0)
        return {};
    // Null when no key has this value: with "CommandsEnum", 18 gives "VerifiedOk" and 48 gives an
    // empty string.
    const char *key = meta.enumerator(index).valueToKey(int(value));
    return key ? QString::fromLatin1(key) : QString();
}

QString Tools::translit(const QString &text)
{
    // Built once on first use (guarded static initialisation), then only read.
    static const QHash<char16_t, QString> t = {
        {0x0401, QStringLiteral("YO")}, {0x0451, QStringLiteral("yo")},
        {0x0410, QStringLiteral("A")},  {0x0430, QStringLiteral("a")},
        {0x0411, QStringLiteral("B")},  {0x0431, QStringLiteral("b")},
        {0x0412, QStringLiteral("V")},  {0x0432, QStringLiteral("v")},
        {0x0413, QStringLiteral("G")},  {0x0433, QStringLiteral("g")},
        {0x0414, QStringLiteral("D")},  {0x0434, QStringLiteral("d")},
        {0x0415, QStringLiteral("E")},  {0x0435, QStringLiteral("e")},
        {0x0416, QStringLiteral("ZH")}, {0x0436, QStringLiteral("zh")},
        {0x0417, QStringLiteral("Z")},  {0x0437, QStringLiteral("z")},
        {0x0418, QStringLiteral("I")},  {0x0438, QStringLiteral("i")},
        {0x0419, QStringLiteral("Y")},  {0x0439, QStringLiteral("y")},
        {0x041A, QStringLiteral("K")},  {0x043A, QStringLiteral("k")},
        {0x041B, QStringLiteral("L")},  {0x043B, QStringLiteral("l")},
        {0x041C, QStringLiteral("M")},  {0x043C, QStringLiteral("m")},
        {0x041D, QStringLiteral("N")},  {0x043D, QStringLiteral("n")},
        {0x041E, QStringLiteral("O")},  {0x043E, QStringLiteral("o")},
        {0x041F, QStringLiteral("P")},  {0x043F, QStringLiteral("p")},
        {0x0420, QStringLiteral("R")},  {0x0440, QStringLiteral("r")},
        {0x0421, QStringLiteral("S")},  {0x0441, QStringLiteral("s")},
        {0x0422, QStringLiteral("T")},  {0x0442, QStringLiteral("t")},
        {0x0423, QStringLiteral("U")},  {0x0443, QStringLiteral("y")},
        {0x0424, QStringLiteral("F")},  {0x0444, QStringLiteral("f")},
        {0x0425, QStringLiteral("H")},  {0x0445, QStringLiteral("h")},
        {0x0426, QStringLiteral("C")},  {0x0446, QStringLiteral("c")},
        {0x0427, QStringLiteral("CH")}, {0x0447, QStringLiteral("ch")},
        {0x0428, QStringLiteral("SH")}, {0x0448, QStringLiteral("sh")},
        {0x0429, QStringLiteral("SHH")}, {0x0449, QStringLiteral("shh")},
        {0x042A, QStringLiteral("'")},  {0x044A, QStringLiteral("'")},
        {0x042B, QStringLiteral("I")},  {0x044B, QStringLiteral("i")},
        {0x042C, QStringLiteral("'")},  {0x044C, QStringLiteral("'")},
        {0x042D, QStringLiteral("E")},  {0x044D, QStringLiteral("e")},
        {0x042E, QStringLiteral("JU")}, {0x044E, QStringLiteral("ju")},
        {0x042F, QStringLiteral("JA")}, {0x044F, QStringLiteral("ja")},
        {0x00EB, QStringLiteral("yo")},
    };

    QString result;
    // A guess, not a limit: ten characters reserve 15, but a letter can become three, and the
    // string then grows by itself.
    result.reserve(text.size() + text.size() / 2);
    // Walks UTF-16 units. Both halves of a surrogate pair miss the table and are copied in order,
    // so such characters survive.
    for (const QChar c : text) {
        // The result cannot be turned back, since several letters share an output, and it may
        // still hold non-ASCII characters that the table lacks. "Щит" becomes "SHHit": a capital
        // gives capitals throughout.
        const auto it = t.constFind(c.unicode());
        if (it != t.constEnd())
            result += it.value();
        else
            result += c;
    }
    return result;
}
