#pragma once

#include <QString>

namespace olog {

// Compresses the file at `sourcePath` into a new file at `targetPath` in the
// gzip wrapper (deflate level 9, window bits 31, memory level 8, default
// strategy), streaming in 32 KiB chunks so a large export never sits in
// memory whole. On failure a partly written target is removed and false
// returned; the source is never touched.
bool gzipFile(const QString &sourcePath, const QString &targetPath);

} // namespace olog
