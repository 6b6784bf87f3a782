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

// What one export shows, ended however the export ends. The first end
// (a failure, the success, or the object going, whichever comes first) hides
// the busy display and, once the export has shown progress (or when it
// succeeded), ends that with 100; the outcome's message comes after the end.
// An export reports only through this object, so that no way out of it can
// leave its progress standing.
class ExportDisplay
{
public:
    explicit ExportDisplay(const LogExportReport &report) : m_report(report) {}
    ~ExportDisplay() { end(); }
    ExportDisplay(const ExportDisplay &) = delete;
    ExportDisplay &operator=(const ExportDisplay &) = delete;

    void progress(uint progress)
    {
        if (m_ended)
            return;
        m_progressShown = true;
        m_report.emitProgress(progress);
    }
    void fail(const QString &reason)
    {
        end();
        m_report.emitInfo(reason);
    }
    void succeed(const QString &text)
    {
        m_progressShown = true;
        end();
        m_report.emitInfo(text);
    }
    // Another message after the outcome's (the display has ended already).
    void inform(const QString &text) const { m_report.emitInfo(text); }

private:
    void end()
    {
        if (m_ended)
            return;
        m_ended = true;
        m_report.emitHideBusy();
        if (m_progressShown)
            m_report.emitProgress(100);
    }

    const LogExportReport m_report;
    bool m_progressShown = false;
    bool m_ended = false;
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
