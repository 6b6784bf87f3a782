/*
 * Replaces files through a temporary one and sorts out paths before they are opened. Both writers,
 * writeWhole and copyWhole, fill a QSaveFile and end in commit, the one place where the target is
 * replaced. copyWhole also turns down a source that is not a regular file before opening it.
 */
#include "SafeFiles.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QUrl>

namespace safeFiles {

namespace {
constexpr qint64 CopyChunkSize = 256 * 1024;
} // namespace

bool commit(QSaveFile &file)
{
    // The error check also catches a failure from an earlier write, when nothing is left to flush.
    if (!file.flush() || file.error() != QFileDevice::NoError) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

bool writeWhole(const QString &path, const QByteArray &contents)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(contents) != contents.size()) {
        file.cancelWriting();
        return false;
    }
    return commit(file);
}

bool copyWhole(const QString &source, const QString &target)
{
    if (!isRegularFile(source))
        return false;
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    QByteArray chunk;
    // Copying in pieces bounds the memory used, however large the source is.
    for (;;) {
        chunk = in.read(CopyChunkSize);
        if (chunk.isEmpty())
            break;
        if (out.write(chunk) != chunk.size()) {
            out.cancelWriting();
            return false;
        }
    }
    // A read error ends the loop like the end of the file does.
    if (in.error() != QFileDevice::NoError) {
        out.cancelWriting();
        return false;
    }
    return commit(out);
}

bool isRegularFile(const QString &path)
{
    return QFileInfo(path).isFile();
}

bool isFolder(const QString &path)
{
    return QFileInfo(path).isDir();
}

bool isSpecialFile(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() && !info.isFile() && !info.isDir();
}

QString localPath(const QString &path)
{
    if (path.startsWith(QLatin1String("file:"), Qt::CaseInsensitive))
        return QUrl(path).toLocalFile();
    return path;
}

QString saveRefusal(const QString &path)
{
    // Asked first, since an existing folder "sub" has the non-empty file name "sub" and would pass
    // the next check; a path ending in "/" has an empty one.
    if (isFolder(path))
        return QStringLiteral("Файл не сохранен: выбрана папка, а не файл. Укажите имя файла");
    const QString name = QFileInfo(path).fileName();
    if (name.isEmpty())
        return QStringLiteral("Файл не сохранен: не указано имя файла");
    if (name.startsWith(QLatin1Char('.')))
        return QStringLiteral("Файл не сохранен: имя файла не может начинаться с точки");
    return {};
}

} // namespace safeFiles
