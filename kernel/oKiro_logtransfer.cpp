// Downloading a log file from the dash: every packet is acknowledged at
// once, a lost or misplaced one is asked for again from the right offset,
// and the finished file is checked and kept in the data folder.

#include "oKiro.h"

#include "KernelLogTransfer.h"
#include "OkiroEnums.h"
#include "SessionsModel.h"

#include <QTimer>

namespace {
const QString kStoreFailedText =
    QStringLiteral("Ошибка сохранения лога в память, пожалуйста проверьте привелегии приложения");
const QString kBrokenLogText = QStringLiteral("Ошибка передачи лога, пожалуйста попробуйте еще раз");
const QString kGaveUpText = QStringLiteral("Упс, что-то пошло не так");
const QString kTooLargeText = QStringLiteral("Лог слишком большой для загрузки (больше 512 МБ), загрузка отменена");
constexpr uint kProgressDone = 100;
} // namespace

// Has to run before the first log request, because writeMessage and the packet handlers use
// m_logTransfer without a check.
void oKiro::initLogTransfer()
{
    m_logTransfer = new KernelLogTransfer(this);
}

void oKiro::onLogPacket(const PacketHeader &header, const QByteArray &payload)
{
    // The transfer object judges the packet against the bytes held so far; the returned step says
    // what to answer and whether the file is complete.
    const KernelLogTransfer::PacketStep step =
        m_logTransfer->onPacket(header.parameter, payload, m_logBuffer, m_okiroFirmwareNumber);
    if (step.refused) {
        refuseOversizedLog();
        return;
    }
    if (step.reply == KernelLogTransfer::Reply::CrcBad)
        sendToOkiro(oKiroEnums::CommandMessage, oKiroEnums::LogPacketCrcBAD, step.replyOffset);
    // A packet that was not accepted leaves the retry count as it was, so repeated failures can
    // still add up.
    if (!step.accepted)
        return;

    // Acknowledged before the file is checked or stored, so the device does not wait for the disk.
    sendToOkiro(oKiroEnums::CommandMessage, oKiroEnums::LogPacketVerify, step.replyOffset);
    m_logRetryCount = 0;
    if (!step.complete) {
        m_logDataTimer->start(KernelLogTransfer::PacketWaitMs);
        reportProgress(oKiroEnums::LogDownloadWork, step.progress);
        return;
    }

    m_logDataTimer->stop();
    // The link watchdog gets an interval of its own, since checking and storing the file occupy
    // this thread.
    if (m_checkOnlineTimer)
        m_checkOnlineTimer->start(KernelLogTransfer::WatchdogAfterFileMs);
    if (!KernelLogTransfer::isReadableLog(m_logBuffer)) {
        wifi_resetLogTransfer();
        reportProgress(oKiroEnums::LogDownloadWork, kProgressDone);
        Q_EMIT showInfoMessage(kBrokenLogText);
        return;
    }
    // The path needs m_logNameToSave and the store needs the buffer. Both are cleared by the
    // reset, which therefore comes last.
    const QString path = KernelLogTransfer::storagePath(m_dataFolder, m_logNameToSave);
    if (KernelLogTransfer::store(path, m_logBuffer) == KernelLogTransfer::StoreResult::Stored) {
        m_sessions->addLog(path, oKiroSerialNum());
        Q_EMIT localLogsFileListUpdateSignal();
    } else {
        Q_EMIT showInfoMessage(kStoreFailedText);
    }
    wifi_resetLogTransfer();
}

void oKiro::onLogSizeAnnounced(uint32_t size)
{
    // The size comes in the reply to GetLogFile, so a file that is too large can be refused before
    // its packets are collected.
    if (!m_logTransfer->setAnnouncedSize(size))
        refuseOversizedLog();
}

void oKiro::refuseOversizedLog()
{
    wifi_resetLogTransfer();
    Q_EMIT showInfoMessage(kTooLargeText);
}

void oKiro::logDataTimeout()
{
    const bool offline = m_oKiroStatus == oKiroEnums::oKiroOffline;
    if (KernelLogTransfer::onWatchdog(m_logRetryCount, offline) == KernelLogTransfer::WatchdogStep::AskAgain) {
        // Asks for the file from the first byte still missing; what has been received is kept.
        sendToOkiro(oKiroEnums::CommandMessage, oKiroEnums::LogPacketCrcBAD, uint(m_logBuffer.size()));
        return;
    }
    wifi_resetLogTransfer();
    Q_EMIT showInfoMessage(kGaveUpText);
}

// The common end of a download, whether stored, refused or given up. Stopping the timer also
// releases the send queue, which counts as held while it runs.
void oKiro::wifi_resetLogTransfer()
{
    m_logRetryCount = 0;
    m_logTransfer->reset();
    m_logNameToSave.clear();
    m_logBuffer.clear();
    m_logDataTimer->stop();
    reportProgress(oKiroEnums::LogDownloadWork, kProgressDone);
}
