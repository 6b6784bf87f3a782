#pragma once

// Reading, checking and writing the files the user moves settings with:
// dash and module settings, the GPS start line, the reference lap and the
// start-up logo. Files other than the logo hold the compressed container
// (4-byte big-endian length, zlib stream).
//
// Everything a file claims is checked before it is believed: the file's own
// size against the largest container that kind can have, the container's
// declared length against the sizes the kind accepts (before inflating),
// then the unpacked size and check word. Nothing here touches the kernel,
// the store or a model; the kernel copies a result only once it passed.

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

namespace settingsFiles {

// Sizes a file's contents may have.
constexpr qsizetype DashImageSize = 28876;
constexpr qsizetype DashLegacyImageSize = 16588;
constexpr qsizetype PdmImageSize = 40960;
constexpr qsizetype StartLineSize = 76;
// The largest logo container the dash takes.
constexpr qsizetype MaxLogoContainerSize = 32592;
// A raw SVG larger than this could never pack into an acceptable container:
// deflate compresses by at most about 1032 to 1.
constexpr qsizetype MaxLogoFileSize = MaxLogoContainerSize * 1100;
// An unpacked size up to this, in a file of unknown kind, is named unknown;
// larger ones are dropped quietly.
constexpr qsizetype UnknownKindMessageLimit = 48;

namespace messages {
inline const QString NotFound = QStringLiteral(
    "Упс, файл не найден!\n\nПроверьте разрешения доступа или недопустимые символы в имени файла");
inline const QString ReadFailed = QStringLiteral("Ошибка чтения файла, пожалуйста проверьте привелегии приложения");
inline const QString UnknownFile = QStringLiteral("Неизвестный файл!!");
inline const QString BadFile = QStringLiteral("Упс, с файлом что-то не то");
inline const QString PdmLoaded = QStringLiteral("Настройки ZOR12 загружены");
inline const QString DashLoaded = QStringLiteral("Настройки oKiro 7 загружены");
inline const QString StartLineLoaded = QStringLiteral("Настройки стартовой линии загружены");
inline const QString RefLapLoaded = QStringLiteral("Настройки лучшего круга загружены");
inline const QString LogoTooLarge = QStringLiteral("Файл слишком большого размера!");
inline const QString LogoSending = QStringLiteral("Файл передается, проверьте на экране oKiro.");
inline const QString NoDevice = QStringLiteral("Нет подключения к устройству!");
inline const QString NothingToExport = QStringLiteral("Упс, с настройками что-то не то");
inline const QString WriteFailed = QStringLiteral(
    "Ошибка сохранения файла, пожалуйста проверьте привелегии приложения");
inline const QString Saved = QStringLiteral("Файл сохранен успешно");
inline const QString IncomingUnknown = QStringLiteral("Неизвестный файл!");
inline const QString PdmReceivedDamaged = QStringLiteral(
    "Полученные настройки ZOR12 повреждены и не приняты, оставлены прежние настройки");
inline const QString PdmStoredDamaged = QStringLiteral(
    "Сохраненные настройки ZOR12 повреждены, загружены настройки по умолчанию");
} // namespace messages

// The largest file (in bytes) that can hold a container of `maxUnpacked`
// bytes: zlib's worst case plus the 4 length bytes.
qsizetype maxContainerFileSize(qsizetype maxUnpacked);

enum class ReadStatus { Ok, OpenFailed, TooLarge };
// Reads a whole file, refusing one larger than `maxBytes` before reading it.
ReadStatus readFile(const QString &path, qsizetype maxBytes, QByteArray *contents);

// The container's contents, or nullopt when the bytes are no container, are
// damaged, or declare more than `maxUnpacked` bytes or (when `sizes` is not
// empty) a length that is none of `sizes`. The length is checked before
// anything is inflated.
std::optional<QByteArray> unpack(const QByteArray &raw, const QList<qsizetype> &sizes, qsizetype maxUnpacked);

// A module image: exactly 40960 bytes whose word 0 is the device CRC of the
// rest.
bool isValidPdmImage(const QByteArray &image);
// Renews word 0 of a module image.
void renewPdmCheckWord(char *image);
// The image as a module settings file carries it: the password flag (bit 7
// of byte 19) and hash (bytes 20..83) cleared, the check word renewed.
QByteArray pdmImageWithoutPassword(const QByteArray &image);

struct StartLine
{
    QString name;
    float lat = 0;
    float lon = 0;
    float course = 0;
};
// A 76-byte start-line record whose check word matches, or nullopt.
std::optional<StartLine> parseStartLine(const QByteArray &record);

// What a handed-over file is, by its suffix (case-sensitive).
struct IncomingKind
{
    int deviceId = 7;
    int fileType = 0;
};
IncomingKind classifyIncoming(const QString &path);

} // namespace settingsFiles
