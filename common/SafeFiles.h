#pragma once

// Writing files so that a failure never costs the user the file that was
// there before, and reading only what can be read to its end.
//
// A write goes to a temporary file beside the target, which takes the
// target's name only once every byte has reached the disk. QSaveFile does
// the renaming, but its commit() alone is not enough: up to 16 KiB sit in
// its write buffer, a failure to write them (a full disk, a file size limit)
// shows only when they are flushed, and commit() renames the short file over
// the old one all the same. So the buffer is flushed and checked first.

#include <QByteArray>
#include <QString>

class QSaveFile;

namespace safeFiles {

// Finishes a write through `file`: flushes what is buffered, and renames the
// file over the target only when nothing failed; otherwise the write is
// cancelled and the target stays as it was. False when anything failed.
bool commit(QSaveFile &file);

// Replaces the file at `path` with `contents`, or leaves it as it was.
bool writeWhole(const QString &path, const QByteArray &contents);

// Replaces the file at `target` with a copy of the regular file at `source`,
// or leaves it as it was.
bool copyWhole(const QString &source, const QString &target);

// Whether `path` names a regular file (directly or through a link).
bool isRegularFile(const QString &path);
// Whether `path` names a folder (directly or through a link).
bool isFolder(const QString &path);
// Whether `path` names something that is neither a regular file nor a
// folder: a FIFO, a device or a socket. Opening one could block its reader
// forever, or reading it never end, so it is refused before it is opened.
bool isSpecialFile(const QString &path);

// The local path of a file the user chose or handed over. File dialogs give
// URLs ("file:///home/u/50%25%20%231.zor12"), which are decoded as URLs, so
// that any name (blanks, "%", "#", "?", any letters) reaches its own file;
// the system and a second start hand over plain paths, taken as they are.
QString localPath(const QString &path);

// Why the user's file cannot be saved at `path` (a local path), or an empty
// text when it can. A save dialog hands back a folder when the user typed
// its name, with or without a "/"; written to as it is, or with an
// extension appended ("sub/.okiro7"), that gives no file or one the user
// never sees again. A name that starts with a dot, one made of the
// extension alone among them, would be hidden: the file dialogs do not show
// it.
QString saveRefusal(const QString &path);

} // namespace safeFiles
