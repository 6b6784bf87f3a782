// What the program knows of the dash's copy of its settings: the sections
// applied here that wait for the dash, the outcome of the dash's sync
// answer, and the verification of what that answer cannot see (DashSync.h).
//
//   apply / import / reset / section queued ─▶ noteDashChange ─▶ pending (store)
//   queue writes ─▶ writeQueued ─▶ DashSync::written
//   VerifiedOk ─▶ DashSync::acknowledged ─▶ pending (store)
//   CheckSettingsSync answer ─▶ DashSync::checkAnswered ─▶ settleSync
//                                 Verify ─▶ quiet GetSettings ─▶ onVerificationImage

#include "oKiro.h"

#include "OkiroEnums.h"
#include "PacketCodec.h"
#include "SendQueue.h"

#include <QTimer>

namespace {

const QString kPendingKey = QStringLiteral("pendingDashSections");
const QString kSyncedText = QStringLiteral("Подключен и синхронизирован");

} // namespace

void oKiro::storeDashPending()
{
    // Written on its own handle, without a message: the image written with
    // it reports a store that refuses, and a record that cannot be cleared
    // only costs one question too many.
    QSettings store;
    store.setValue(kPendingKey, m_dashSync.pending());
    store.sync();
}

void oKiro::noteDashChange(unsigned sections)
{
    if (sections == 0)
        return;
    if (m_dashSync.changed(sections))
        storeDashPending();
    // Until the dash has the change, the link is no longer known in sync.
    if (isDashOnline())
        m_isLinkSynced = false;
}

void oKiro::noteDashImageTaken()
{
    if (m_dashSync.tookDevicesImage())
        storeDashPending();
}

void oKiro::writeQueued(const SendQueueEntry &entry)
{
    if (writeMessage(entry.action, entry.dataOrCommand, entry.parameter, entry.quiet)
        && m_linkModel == oKiroEnums::Device_oKiro7)
        m_dashSync.written(entry.action, entry.dataOrCommand, entry.quiet);
}

void oKiro::settleSync(DashSync::Verdict verdict)
{
    switch (verdict) {
    case DashSync::Verdict::Synced:
        m_isLinkSynced = true;
        Q_EMIT popUpSignal(kSyncedText);
        Q_EMIT configChangedSignal();
        Q_EMIT syncCompletedSignal();
        if (m_keepOnlineTimer)
            m_keepOnlineTimer->start();
        break;
    case DashSync::Verdict::Ask:
        m_isLinkSynced = false;
        Q_EMIT showSyncDiaglog(false);
        break;
    case DashSync::Verdict::Verify:
        // Raises no busy display and shows no progress: nothing the user
        // sees changes unless the images differ, and then the question
        // comes.
        if (m_dashSync.verificationRequested() && m_sendQueue)
            m_sendQueue->enqueue(SendQueueEntry{oKiroEnums::CommandMessage, oKiroEnums::GetSettings, 0, true});
        break;
    case DashSync::Verdict::None:
        break;
    }
}

void oKiro::onVerificationImage(const QByteArray &payload)
{
    // Compared with every byte the check covers, and nothing else done:
    // the image is neither stored nor loaded, so edits on the pages stay.
    const int covered = PacketCodec::dashImageSizeFor(dashFirmwareValue());
    const unsigned pendingBefore = m_dashSync.pending();
    const DashSync::Verdict verdict = m_dashSync.imageArrived(payload, dashImageBytes(), covered);
    if (m_dashSync.pending() != pendingBefore)
        storeDashPending();
    settleSync(verdict);
}
