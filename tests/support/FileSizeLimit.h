#pragma once

// A disk that fills up, for one scope of a test: while an object of this
// class lives, no file of this process can grow past `bytes` (the file size
// limit of the process, with the signal that would end the process ignored),
// so a write past that point fails exactly as on a full disk. Files already
// larger stay readable. Where the system has no such limit, isActive() is
// false and the test should skip.

#include <QtGlobal>

namespace okiro::test {

class FileSizeLimit
{
public:
    explicit FileSizeLimit(qint64 bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

    bool isActive() const { return m_active; }

private:
    bool m_active = false;
    quint64 m_previousLimit = 0;
};

} // namespace okiro::test

// Declares a full disk of `bytes` for the rest of the scope, or skips the test.
#define OKIRO_FULL_DISK(name, bytes)                                                             \
    okiro::test::FileSizeLimit name(bytes);                                                    \
    if (!name.isActive())                                                                      \
    QSKIP("no file size limit on this system")
