#pragma once

// Records what a log export or file action told the user, in order:
// "hide", "progress N", "info TEXT".

#include "LogExportReport.h"

#include <QString>
#include <QStringList>

namespace ologtest {

struct Recorder
{
    QStringList events;

    LogExportReport report()
    {
        LogExportReport r;
        r.hideBusy = [this] { events << QStringLiteral("hide"); };
        r.progressMoving = [this](uint p) { events << QStringLiteral("progress %1").arg(p); };
        r.showInfoMessage = [this](const QString &text) { events << QStringLiteral("info ") + text; };
        return r;
    }

    QStringList withoutProgress() const
    {
        QStringList out;
        for (const QString &e : events) {
            if (!e.startsWith(QStringLiteral("progress")))
                out << e;
        }
        return out;
    }
};

} // namespace ologtest
