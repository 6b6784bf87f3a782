#pragma once

// Files reach the program from outside through the program's single-instance
// guard: a later start hands over its path, the operating system's file-open
// events add theirs. The kernel does not know the guard. The program's entry
// point registers here, before any kernel is built, where the kernel's
// once-a-second poll takes the next path from.

#include <QString>

#include <functional>

namespace incomingFiles {

// Handed over instead of a path when a later start had none: only bring the
// window to the front.
inline const QString JustFocus = QStringLiteral("just_focus");

struct Source
{
    // The next path to open, or JustFocus; empty when nothing waits.
    std::function<QString()> takePath;
    // Whether this process is the running instance: only that one opens the
    // device link.
    bool isPrimary = true;
};

// Without a registered source (tests, the kernel used on its own) nothing
// arrives and the process counts as the running instance.
void setSource(Source source);
const Source &source();

} // namespace incomingFiles
