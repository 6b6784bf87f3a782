#pragma once

// How a log export running on a pool worker talks to the user: the kernel
// binds these to its own signals (whose delivery to the user interface is
// queued), tests bind them to recorders. Any of them may be left empty.

#include <QString>

#include <functional>

struct LogExportReport
{
    std::function<void()> hideBusy;
    std::function<void(uint progress)> progressMoving; // 0 to 100
    std::function<void(const QString &text)> showInfoMessage;

    void emitHideBusy() const
    {
        if (hideBusy)
            hideBusy();
    }
    void emitProgress(uint progress) const
    {
        if (progressMoving)
            progressMoving(progress);
    }
    void emitInfo(const QString &text) const
    {
        if (showInfoMessage)
            showInfoMessage(text);
    }
};

namespace olog {

// The message of every export that ended well.
inline QString exportFinishedText(const QString &outputPath)
{
    return QStringLiteral("Успешно экспортирован лог\n") + outputPath;
}

// The output file cannot be created or written.
inline QString textNoRightsToCreate()
{
    return QStringLiteral("Похоже нет прав для создания файлов");
}

// The output file chosen is the log being exported.
inline QString textTargetIsTheLog()
{
    return QStringLiteral("Нельзя сохранить лог поверх самого себя, выберите другое имя файла");
}

} // namespace olog
