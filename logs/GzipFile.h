#pragma once

#include <QString>

namespace olog {

// Compresses the file at `sourcePath` into a new file at `targetPath` in the
// gzip wrapper (deflate level 9, window bits 31, memory level 8, default
// strategy), streaming in 32 KiB chunks so a large export never sits in
// memory whole. The target is replaced only once the new file is complete:
// on failure an existing target stays as it was and false is returned; the
// source is never touched.
bool gzipFile(const QString &sourcePath, const QString &targetPath);

} // namespace olog
