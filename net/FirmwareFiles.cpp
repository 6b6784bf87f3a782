/*
 * Interprets firmware file names and replies, and keeps the local folder in step with what the
 * service offers. A list reply is split into names, and buildFirmwareList() first prunes the local
 * files against them, then turns the names into entries; localFirmwareList() does the same job
 * from the disk alone. Both rely on nameFields() to reject names of the wrong shape.
 * FirmwareFolder holds nothing but its path, so each query reads the disk afresh, and its
 * single-file operations go through filePath(), where the name check sits.
 */
#include "FirmwareFiles.h"

#include "SafeFiles.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace firmware {

bool isPlainFileName(const QString &name)
{
    // Two dots in a row are refused anywhere in the name, so "a..b.bin" fails just as "../x" does.
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\'))
        || name.contains(QLatin1String("..")))
        return false;
    for (const QChar c : name) {
        if (c.category() == QChar::Other_Control || c.isNull())
            return false;
    }
    return true;
}

QStringList nameFields(const QString &name)
{
    // Empty parts are kept and counted, so two adjacent underscores make an empty field, while an
    // extra underscore in the last part makes seven fields and rejects the name.
    const QStringList fields = name.split(QLatin1Char('_'));
    return fields.size() == kNameFieldCount ? fields : QStringList();
}

bool isTestFirmware(const QString &name)
{
    // Both searches are needed: matching is case-sensitive, and "pdmFirmware_T" has a capital F
    // that "firmware_T" does not match.
    return name.contains(QLatin1String("pdmFirmware_T")) || name.contains(QLatin1String("firmware_T"));
}

double versionNumber(const QString &channelAndVersion)
{
    // Position 0 is the channel letter: "S1.20" leaves "1.20", which reads as 1.2. The whole slice
    // must parse, so "S1.x" gives 0.
    return channelAndVersion.mid(1, 4).toDouble(); // 0 when unreadable
}

QString channelFolder(const QString &firmwareType)
{
    if (firmwareType == QLatin1String("B"))
        return QStringLiteral("beta/");
    if (firmwareType == QLatin1String("P"))
        return QStringLiteral("personal/");
    if (firmwareType == QLatin1String("S"))
        return QStringLiteral("stable/");
    return QString();
}

QString expectedChecksum(const QString &pathOrName)
{
    // Without a slash lastIndexOf() returns -1, and adding 1 keeps the whole text, so bare names
    // and paths both work.
    const QString name = pathOrName.mid(pathOrName.lastIndexOf(QLatin1Char('/')) + 1);
    const QStringList fields = nameFields(name);
    return fields.isEmpty() ? QString() : fields.at(kChecksumField);
}

QString md5Hex(const QByteArray &data)
{
    return QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Md5).toHex().toUpper());
}

bool fileMatchesMd5(const QString &filePath, const QString &expected)
{
    QFile file(filePath);
    if (expected.isEmpty() || !file.open(QIODevice::ReadOnly))
        return false;
    // The hash reads from the open file itself, so the content need not be held in memory as one
    // array; a read error counts as no match.
    QCryptographicHash hash(QCryptographicHash::Md5);
    if (!hash.addData(&file))
        return false;
    return QString::fromLatin1(hash.result().toHex().toUpper()) == expected;
}

bool isListReply(const QString &body)
{
    return body.contains(QLatin1String("firmwareFileList"));
}

bool isHistoryReply(const QString &body)
{
    return body.contains(QStringLiteral("История изменений"));
}

QStringList parseListReply(const QString &body)
{
    if (!isListReply(body))
        return {};
    QStringList pieces = body.split(QLatin1Char(' '));
    // Drops the piece before the first space. "firmwareFileList a.bin  b.bin" gives a.bin and
    // b.bin: the double space leaves an empty piece, which isPlainFileName() refuses.
    pieces.removeFirst();
    QStringList names;
    for (const QString &piece : std::as_const(pieces)) {
        if (isPlainFileName(piece))
            names.append(piece);
    }
    return names;
}

QString noLocalFilesText()
{
    return QStringLiteral("<h2>Нет локальных файлов</h2><br><h3>для того чтобы загрузить обновления, "
                          "возможно требуется подключиться к сети интернет</h3>");
}

QStringList makeEntry(const QStringList &fields, const QString &fileName, const QString &downloaded,
                      const QString &current)
{
    QStringList entry = fields;
    entry << fileName << downloaded << current;
    return entry;
}

FirmwareFolder::FirmwareFolder(const QString &path)
    : m_path(path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/'))
{
}

bool FirmwareFolder::ensureExists() const
{
    return QDir().mkpath(m_path);
}

QStringList FirmwareFolder::listFiles(const QStringList &nameFilters) const
{
    // An empty filter list matches all names. localFirmwareList() depends on the descending order.
    return QDir(m_path).entryList(nameFilters, QDir::Files | QDir::Hidden | QDir::NoSymLinks,
                                  QDir::Name | QDir::Reversed);
}

QStringList FirmwareFolder::files() const
{
    return listFiles({});
}

QStringList FirmwareFolder::binFiles() const
{
    return listFiles({QStringLiteral("*.bin")});
}

QString FirmwareFolder::filePath(const QString &name) const
{
    return isPlainFileName(name) ? m_path + name : QString();
}

bool FirmwareFolder::contains(const QString &name) const
{
    const QString path = filePath(name);
    return !path.isEmpty() && QFileInfo(path).isFile();
}

bool FirmwareFolder::remove(const QString &name) const
{
    const QString path = filePath(name);
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    // isFile() follows links, so a link whose target is gone is accepted through isSymLink().
    // QFile::remove() deletes the link, not its target, and directories are refused.
    if (!info.isFile() && !info.isSymLink())
        return false;
    return QFile::remove(path);
}

FirmwareFolder::SaveResult FirmwareFolder::save(const QString &name, const QByteArray &body) const
{
    const QString path = filePath(name);
    if (path.isEmpty())
        return SaveResult::BadName;
    ensureExists();
    // The size is read back from disk after the write, so a file of another length counts as a
    // failure.
    const bool ok = safeFiles::writeWhole(path, body) && QFileInfo(path).size() == body.size();
    if (!ok) {
        remove(name); // an older copy of that name must not pass for the new one
        return SaveResult::WriteFailed;
    }
    return SaveResult::Saved;
}

// Takes the service names by value because local test builds are appended to them. Pruning must
// come before the entries are built, so that those builds get entries and deleted files are not
// reported as downloaded. With an empty name list, each local "*.bin" that is not a test build is
// deleted.
FirmwareList buildFirmwareList(QStringList serviceNames, const FirmwareFolder &folder,
                               const QString &currFirmwareVersion, const QString &pdmCurrFirmwareVersion)
{
    FirmwareList list;
    folder.ensureExists();
    QStringList local = folder.binFiles();
    // The loop header has no increment because erase() already returns the next position.
    for (auto it = local.begin(); it != local.end();) {
        if (serviceNames.contains(*it)) {
            ++it;
        } else if (isTestFirmware(*it)) {
            serviceNames.append(*it);
            ++it;
        } else {
            // Only a successful deletion is reported, but the name leaves the local list either
            // way.
            if (folder.remove(*it))
                list.deletedFiles.append(*it);
            it = local.erase(it);
        }
    }

    for (const QString &name : std::as_const(serviceNames)) {
        const QStringList fields = nameFields(name);
        if (fields.isEmpty())
            continue;
        const QString &kind = fields.at(0);
        const double version = versionNumber(fields.at(1));
        const bool dash = kind == QLatin1String("firmware");
        const bool pdm = kind == QLatin1String("pdmFirmware");
        // The highest version is taken across all channels: "S1.20" and "B1.30" give 1.3.
        if (dash && version > list.maxDashVersion)
            list.maxDashVersion = version;
        if (pdm && version > list.maxPdmVersion)
            list.maxPdmVersion = version;
        const bool downloaded = local.contains(name);
        // Compares the whole field, channel letter included: "B1.20" is not current when "S1.20"
        // is installed, though both have version number 1.2.
        const bool current = (dash && fields.at(1) == currFirmwareVersion)
                             || (pdm && fields.at(1) == pdmCurrFirmwareVersion);
        list.entries.append(makeEntry(fields, name, downloaded ? QStringLiteral("true") : QStringLiteral("false"),
                                      current ? QStringLiteral("true") : QStringLiteral("false")));
    }
    return list;
}

QVariantList localFirmwareList(const FirmwareFolder &folder, const QString &currFirmwareVersion)
{
    folder.ensureExists();
    const QStringList names = folder.files();
    QVariantList entries;
    // files() is sorted in descending order, so walking it backwards gives ascending names.
    for (auto it = names.crbegin(); it != names.crend(); ++it) {
        const QStringList fields = nameFields(*it);
        if (fields.isEmpty())
            continue;
        entries.append(makeEntry(fields, *it, QStringLiteral("true"),
                                 fields.at(1) == currFirmwareVersion ? QStringLiteral("true") : QString()));
    }
    return entries;
}

} // namespace firmware
