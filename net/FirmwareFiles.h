#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariantList>

// Firmware file names, the service's firmware list and the local firmware
// files in the data folder.
//
// A firmware file name has six fields separated by "_":
//   kind _ channel letter + version _ size in KB _ date _ MD5 (32 upper-case hex) _ rest
// e.g. "firmware_S1.20_512_2024-01-01_<md5>_a.bin". Names with another number
// of fields are not firmware files.
namespace firmware {

inline constexpr int kNameFieldCount = 6;
inline constexpr int kChecksumField = 4; // zero-based: the fifth field

// A name from outside (the service's list, the user interface) is used as a
// file name only when it is a plain base name: not empty, no "/" or "\",
// no "..", no control characters. Anything else could leave the data folder.
bool isPlainFileName(const QString &name);

// The six fields of a firmware file name, or an empty list.
QStringList nameFields(const QString &name);

// Test builds ("firmware_T…", "pdmFirmware_T…") are kept even when the
// service does not list them.
bool isTestFirmware(const QString &name);

// The version number of a channel-and-version field such as "S1.20": the
// up to four characters after the channel letter, 0 when unreadable.
double versionNumber(const QString &channelAndVersion);

// The service folder of a channel letter: "B" beta/, "P" personal/,
// "S" stable/; empty for anything else.
QString channelFolder(const QString &firmwareType);

// Field 5 of a file name (the part after the last "/" of a path), or empty
// when the name does not have six fields.
QString expectedChecksum(const QString &pathOrName);

// MD5 as 32 upper-case hexadecimal digits.
QString md5Hex(const QByteArray &data);

// True when the file exists and its MD5 equals `expected` (upper-case hex).
bool fileMatchesMd5(const QString &filePath, const QString &expected);

// Reply recognition.
bool isListReply(const QString &body);    // contains "firmwareFileList"
bool isHistoryReply(const QString &body); // contains "История изменений"

// The file names of a list reply: the text split at every single space,
// the first piece dropped, empty pieces and names that are not plain base
// names left out. Empty when the reply is not a list reply.
QStringList parseListReply(const QString &body);

// The dash history text when the list is built from local files and the
// data folder holds no file at all.
QString noLocalFilesText();

// One element of the kernel's firmware list: the six fields, the file name,
// the downloaded flag and the current flag (nine strings).
QStringList makeEntry(const QStringList &fields, const QString &fileName, const QString &downloaded,
                      const QString &current);

// The data folder as far as firmware files go. Every operation takes a
// plain base name and refuses anything else, so nothing outside the folder
// is ever written or deleted.
class FirmwareFolder
{
public:
    explicit FirmwareFolder(const QString &path);

    QString path() const { return m_path; } // ends in "/"
    bool ensureExists() const;

    // Regular files, hidden ones included, symbolic links excluded, sorted
    // by name in descending order; binFiles() only those matching "*.bin".
    QStringList files() const;
    QStringList binFiles() const;

    // data folder + name; empty when the name is not a plain base name.
    QString filePath(const QString &name) const;
    bool contains(const QString &name) const;
    bool remove(const QString &name) const;

    enum class SaveResult { Saved, BadName, WriteFailed };
    // Writes `body` as the file `name`, replacing an older copy. Saved only
    // when the whole body was written and the file on disk has its size; on
    // any failure no file of that name is left behind.
    SaveResult save(const QString &name, const QByteArray &body) const;

private:
    QStringList listFiles(const QStringList &nameFilters) const;
    QString m_path;
};

// The firmware list built from a list reply and the local files.
struct FirmwareList
{
    QVariantList entries;        // each a QStringList of nine strings (makeEntry)
    double maxDashVersion = 0;   // highest "firmware" version offered, 0 for none
    double maxPdmVersion = 0;    // highest "pdmFirmware" version offered, 0 for none
    QStringList deletedFiles;    // local files removed because the service no longer lists them
};

// Builds the list from the service's names (parseListReply): local "*.bin"
// files the service does not name are deleted, except test builds, which
// join the list; every six-field name becomes an entry with "true"/"false"
// flags for downloaded and current.
FirmwareList buildFirmwareList(QStringList serviceNames, const FirmwareFolder &folder,
                               const QString &currFirmwareVersion, const QString &pdmCurrFirmwareVersion);

// The list built from the local files alone: six-field names in ascending
// name order, downloaded "true", current "true" when field 2 equals
// `currFirmwareVersion` (whatever the kind) and empty otherwise.
QVariantList localFirmwareList(const FirmwareFolder &folder, const QString &currFirmwareVersion);

} // namespace firmware
