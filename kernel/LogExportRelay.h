#pragma once

// Carries the reports of a log export running on a pool worker to the
// kernel's signals on the GUI thread. The relay lives on the GUI thread and
// is shared by the job's report; when the job ends it is deleted there, and
// when the kernel goes first its connections simply vanish, so a job still
// running never reaches a destroyed kernel.

#include "LogExportReport.h"
#include "OkiroEnums.h"

#include <QObject>
#include <QString>

#include <memory>

class LogExportRelay : public QObject
{
    Q_OBJECT
public:
    // A relay whose signals reach `receiver` queued (hideBusy and
    // showInfoMessage its signals of the same names, the progress its
    // reportProgress as an export's) and the report that feeds it from any
    // thread.
    template<typename Receiver>
    static LogExportReport queuedReport(Receiver *receiver)
    {
        auto *relay = new LogExportRelay;
        connect(relay, &LogExportRelay::hideBusy, receiver, &Receiver::hideBusy, Qt::QueuedConnection);
        connect(
            relay, &LogExportRelay::progressMoving, receiver,
            [receiver](uint progress) { receiver->reportProgress(oKiroEnums::LogExportWork, progress); },
            Qt::QueuedConnection);
        connect(relay, &LogExportRelay::showInfoMessage, receiver, &Receiver::showInfoMessage,
                Qt::QueuedConnection);
        std::shared_ptr<LogExportRelay> shared(relay, [](LogExportRelay *r) { r->deleteLater(); });
        LogExportReport report;
        report.hideBusy = [shared] { Q_EMIT shared->hideBusy(); };
        report.progressMoving = [shared](uint progress) { Q_EMIT shared->progressMoving(progress); };
        report.showInfoMessage = [shared](const QString &text) { Q_EMIT shared->showInfoMessage(text); };
        return report;
    }

Q_SIGNALS:
    void hideBusy();
    void progressMoving(uint progress);
    void showInfoMessage(QString text);
};
