// The device link: the socket and its supervision timers, the send queue and
// the packet writer, and the wiring of the receive parser to the reply
// handlers.
//
//   socket ─readyRead─▶ ReceiveParser ─commandReceived─▶ handleCommandMessage
//                                     ─messageReceived─▶ handleDataMessage
//                                     ─replyEnded──────▶ SendQueue::replyArrived
//   sendToOkiroQueue ─▶ SendQueue ─tick─▶ sendToOkiro ─▶ PacketCodec ─▶ socket

#include "oKiro.h"

#include "Endpoints.h"
#include "KernelLogTransfer.h"
#include "OkiroEnums.h"
#include "PdmRealtimeData.h"
#include "Protocol.h"
#include "ReceiveParser.h"

#include <QGuiApplication>
#include <QTcpSocket>
#include <QTimer>

namespace {

constexpr int kKeepOnlineMs = 1000;
constexpr int kCheckOnlineMs = 6000;
constexpr int kFlashingWatchdogMs = 10000;
constexpr int kOldBootLoaderMs = 4000;
constexpr int kSocketWaitMs = 100;
// The first log packet gets 15 s to appear; from then on each piece of the file has to follow
// within kLogPacketWaitMs.
constexpr int kLogFileFirstWaitMs = 15000;
constexpr int kLogPacketWaitMs = 5000;
// Reconnect attempts that find the pop-up count above this value stay silent; the attempts
// themselves go on.
constexpr uint8_t kSilentReconnectAfter = 6;
// Compared with <=, so stored counts of 0, 1 and 2 still show the hint: three showings when
// nothing is stored yet.
constexpr int kMaxOfflineHints = 2;

const QString kPopUpSearching = QStringLiteral("поиск устройства");
// The "c" after "связи" is the Latin letter, as the device pages have always shown it.
const QString kPopUpNoLink = QStringLiteral("нет связи c\nустройством");
const QString kPopUpDisconnected = QStringLiteral("отключен");
const QString kOfflineHint = QStringLiteral(
    "соединение с устройством не установлено, все произведенные изменения будут применены при первом же подключении");

// The messages whose payload shows progress: the settings images.
bool isSettingsImage(const PacketHeader &header)
{
    return header.type == oKiroEnums::AllData || header.type == oKiroEnums::PdmCommonSettings;
}

bool applicationActive()
{
    // Without a GUI application (the kernel under a console test) the
    // program counts as active.
    const auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    return !app || app->applicationState() == Qt::ApplicationActive;
}

} // namespace

// Builds the whole link: parser, socket, send queue, their wiring, then the timers. The slots read
// the timer members when they run, since the timers are only created at the end. m_logDataTimer is
// not created here, and most of the receive slots use it unchecked, so it has to exist before the
// first payload arrives.
void oKiro::wifi_init()
{
    m_parser = new ReceiveParser(this);
    m_linkSocket = new QTcpSocket(this);
    // Zero means no limit in Qt, so a slow reader never makes the socket hold back incoming bytes.
    m_linkSocket->setReadBufferSize(0);
    connect(m_linkSocket, &QTcpSocket::readyRead, this, &oKiro::onWifiDataReady);
    connect(m_linkSocket, &QTcpSocket::connected, this, &oKiro::onWifiConnected);
    connect(m_linkSocket, &QTcpSocket::disconnected, this, &oKiro::onWifiDisconnected);
    connect(m_linkSocket, &QTcpSocket::errorOccurred, this, &oKiro::onWifiError);
    m_linkSocket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    m_linkSocket->setSocketOption(QAbstractSocket::KeepAliveOption, 1);

    // The queue gets two callbacks: one writes an entry, the other takes a fresh reading of the
    // link each time it is called, so no copy of the link's state can go stale.
    m_sendQueue = new SendQueue([this](const SendQueueEntry &entry) { writeQueued(entry); },
        [this] {
            LinkConditions conditions;
            conditions.socketConnected = m_linkSocket->state() == QAbstractSocket::ConnectedState;
            conditions.linkStatus = m_oKiroStatus;
            conditions.deviceId = m_linkModel;
            // While a log download's watchdog runs, the queue is told that it is held. This is why
            // onLogPacket acknowledges through sendToOkiro, which does not pass through the queue.
            conditions.held = m_logDataTimer && m_logDataTimer->isActive();
            return conditions;
        },
        this);

    // Receive side.
    connect(m_parser, &ReceiveParser::commandReceived, this, &oKiro::handleCommandMessage);
    connect(m_parser, &ReceiveParser::dataHeaderReceived, this, [this](const PacketHeader &header) {
        // Decided once, at the header: an AllData image that DashSync is waiting for is a
        // verification and shows nothing. The progress slots below read this flag for the rest of
        // the payload, so it must be set before they run.
        m_quietImage = header.type == oKiroEnums::AllData && m_dashSync.isAwaitingImage();
        if (isSettingsImage(header) && !m_quietImage)
            Q_EMIT hideBusy();
        // Restarting the timer keeps a keep-online message from falling into the payload. Live
        // data headers do not restart it, so a steady stream of them does not by itself postpone
        // the keep-online messages.
        if (m_keepOnlineTimer->isActive() && header.type != oKiroEnums::PdmRealtimeData_MessageType)
            m_keepOnlineTimer->start();
    });
    connect(m_parser, &ReceiveParser::payloadProgress, this,
            [this](const PacketHeader &header, quint32 collected, int percent) {
                if (isSettingsImage(header) && !m_quietImage) {
                    // Zero collected bytes marks the first report of a payload, so the busy sign
                    // is raised once rather than at every step.
                    if (collected == 0)
                        Q_EMIT showBusy();
                    reportProgress(oKiroEnums::SettingsDownloadWork, uint(percent));
                }
                // Only a running watchdog is extended, and the 15 s first wait becomes 5 s here.
                // Starting a stopped one would hold the queue with no download under way.
                if (m_logDataTimer->isActive())
                    m_logDataTimer->start(kLogPacketWaitMs);
            });
    // A settings image's progress ends with its payload, however that ends:
    // complete (its checksum right or not), stalled, or abandoned when the
    // link goes. The verification's image showed none.
    auto endImageProgress = [this](const PacketHeader &header) {
        if (isSettingsImage(header) && !m_quietImage)
            reportProgress(oKiroEnums::SettingsDownloadWork, 100);
    };
    // Shared by the two ways a payload can arrive in full, checksum right or wrong. The idle
    // second before the next keep-online message is counted from the payload's end.
    auto payloadEnded = [this, endImageProgress](const PacketHeader &header) {
        endImageProgress(header);
        if (header.type != oKiroEnums::PdmRealtimeData_MessageType)
            m_keepOnlineTimer->start();
    };
    connect(m_parser, &ReceiveParser::payloadAbandoned, this, endImageProgress);
    connect(m_parser, &ReceiveParser::messageReceived, this,
            [this, payloadEnded](const PacketHeader &header, const QByteArray &payload) {
                // The progress is closed before the message is handled, because the handler may
                // open progress or messages of its own.
                payloadEnded(header);
                handleDataMessage(header, payload);
            });
    connect(m_parser, &ReceiveParser::payloadCrcFailed, this, [this, payloadEnded](const PacketHeader &header) {
        payloadEnded(header);
        if (header.type == oKiroEnums::LogFileData) {
            m_logDataTimer->start(kLogPacketWaitMs);
            m_logRetryCount = 0;
            // The number of bytes already held is the offset to continue from: with 4096 bytes in
            // the buffer the device is asked for the packet at 4096. It is written directly, as
            // the watchdog started above makes the queue count as held.
            sendToOkiro(oKiroEnums::CommandMessage, oKiroEnums::LogPacketCrcBAD, uint(m_logBuffer.size()));
        } else if (!m_isPdmRealtimeModeOn) {
            sendToOkiroQueue(oKiroEnums::CommandMessage, oKiroEnums::AskResendPrevPacket, 0);
        }
    });
    connect(m_parser, &ReceiveParser::headerStalled, this, [this](bool dataHeaderComing) {
        // Once the link is synced, a stalled header matters only if a data message was coming;
        // before that, any stalled header may be part of the opening exchange and is asked for
        // again.
        if (dataHeaderComing || !m_isLinkSynced)
            sendToOkiroQueue(oKiroEnums::CommandMessage, oKiroEnums::AskResendPrevPacket, 0);
    });
    connect(m_parser, &ReceiveParser::payloadStalled, this, [this, endImageProgress](const PacketHeader &header) {
        m_keepOnlineTimer->start();
        if (isSettingsImage(header))
            endImageProgress(header);
        else if (header.type != oKiroEnums::LogFileData)
            Q_EMIT progressMoving(100);
        if (m_logDataTimer->isActive())
            m_logDataTimer->start(kLogPacketWaitMs);
        // A non-empty buffer means that a log is under way, whatever the type of the stalled
        // message. If the very first log packet stalls, the buffer is empty and the request names
        // offset 0.
        if (!m_logBuffer.isEmpty() || (header.isData() && header.type == oKiroEnums::LogFileData))
            sendToOkiroQueue(oKiroEnums::CommandMessage, oKiroEnums::LogPacketCrcBAD, uint(m_logBuffer.size()));
        else if (!m_isPdmRealtimeModeOn)
            sendToOkiroQueue(oKiroEnums::CommandMessage, oKiroEnums::AskResendPrevPacket, 0);
    });
    connect(m_parser, &ReceiveParser::replyEnded, m_sendQueue, &SendQueue::replyArrived);
    connect(m_parser, &ReceiveParser::disconnectRequested, m_linkSocket, &QTcpSocket::disconnectFromHost);
    connect(m_parser, &ReceiveParser::chunkWithoutHeader, this, &oKiro::parseBootloaderText);

    // Send side.
    connect(m_sendQueue, &SendQueue::busyRequested, this, &oKiro::showBusyWithTimeout);
    connect(m_sendQueue, &SendQueue::liveDataResetRequested, m_pdmRealtimeData, &PdmRealtimeData::reset);
    connect(m_sendQueue, &SendQueue::entryWritten, this, [this](const SendQueueEntry &, int watchdogMs) {
        m_keepOnlineTimer->start();
        // start(ms) also changes the timer's interval, so the plain start() in onWifiDataReady
        // goes on using this value until another call sets a new one; onWifiConnected goes back to
        // kCheckOnlineMs.
        if (watchdogMs > 0)
            m_checkOnlineTimer->start(watchdogMs);
    });

    // Returns without waiting for the connection; the outcome arrives through the connected and
    // errorOccurred slots wired above.
    m_linkSocket->connectToHost(Endpoints::deviceHost(), Endpoints::devicePort(), QIODevice::ReadWrite);

    m_keepOnlineTimer = new QTimer(this);
    m_keepOnlineTimer->setInterval(kKeepOnlineMs);
    connect(m_keepOnlineTimer, &QTimer::timeout, this, &oKiro::wifi_keepOnlineTimeout);
    m_checkOnlineTimer = new QTimer(this);
    m_checkOnlineTimer->setInterval(kCheckOnlineMs);
    connect(m_checkOnlineTimer, &QTimer::timeout, this, &oKiro::wifi_checkOnlineTimeout);
    // This timer and the next are only prepared here. Just the keep-online and check-online timers
    // start with the link.
    m_flashingTimer = new QTimer(this);
    m_flashingTimer->setInterval(kFlashingWatchdogMs);
    connect(m_flashingTimer, &QTimer::timeout, this, &oKiro::wifi_flashingTimeout);
    m_kostilStariyBootTimer = new QTimer(this);
    m_kostilStariyBootTimer->setInterval(kOldBootLoaderMs);
    connect(m_kostilStariyBootTimer, &QTimer::timeout, this, &oKiro::wifi_kostilStariyBootTimeout);
    m_keepOnlineTimer->start();
    m_checkOnlineTimer->start();
}

// ---- sending ----

OutgoingSources oKiro::outgoingSources() const
{
    // Gathers what a FlashData message may carry. writeMessage builds this only for that action,
    // so commands do not pay for the store lookup and the logo.
    OutgoingSources sources;
    sources.dashImage = dashImageBytes();
    sources.pdmImage = pdmImageBytes();
    sources.refLapRecord = m_store.value(QStringLiteral("refLapData")).toByteArray();
    sources.userLogo = m_userLogoData;
    sources.dashFirmwareValue = dashFirmwareValue();
    return sources;
}

CommandContext oKiro::commandContext() const
{
    CommandContext context;
    context.deviceId = m_linkModel;
    context.skinMode = m_curSkinMode;
    context.dashImage = dashImageBytes();
    context.pdmImage = pdmImageBytes();
    context.dashFirmwareValue = dashFirmwareValue();
    return context;
}

void oKiro::sendToOkiro(uint action, uint dataOrCommand, uint i_parameter)
{
    // Both codes travel as one byte, so anything above 255 would be cut to its low eight bits. The
    // result is dropped: a caller of this method does not learn that a message was refused.
    writeMessage(uint8_t(action), uint8_t(dataOrCommand), i_parameter, false);
}

// Checks, prepares and writes one message on the calling thread. Returns false, with nothing
// changed or sent, when the codec forbids the message for the present status and model or when
// there is no socket.
bool oKiro::writeMessage(uint8_t act, uint8_t type, uint32_t i_parameter, bool quiet)
{
    if (!PacketCodec::isWriteAllowed(act, type, m_oKiroStatus, m_linkModel) || !m_linkSocket)
        return false;

    // These preparations follow the permission check on purpose: a refused GetLogFile must not
    // wipe a log that is already partly received.
    if (act == oKiroEnums::CommandMessage) {
        if (type == oKiroEnums::GetSettings) {
            if (!quiet)
                Q_EMIT showBusyWithTimeout(proto::BusyTimeoutMs);
        } else if (type == oKiroEnums::GetLogFile) {
            reportProgress(oKiroEnums::LogDownloadWork, 1);
            // The buffer's size serves as the offset in resend requests, so it has to be zero
            // before the first packet of a new file.
            m_logBuffer.clear();
            m_logTransfer->begin();
            m_logDataTimer->start(kLogFileFirstWaitMs);
        }
    }

    // Only the images are copied: a command needs them only for its checksum.
    const QByteArray bytes = act == oKiroEnums::FlashData
                                 ? PacketCodec::encodeOutgoing(act, type, i_parameter, outgoingSources(), {})
                                 : PacketCodec::encodeOutgoing(act, type, i_parameter, {}, commandContext());
    // Header and payload are written separately, with a wait of up to 100 ms before each, so one
    // message can block the caller for about 200 ms. The encoded bytes must be at least HeaderSize
    // long.
    m_linkSocket->waitForBytesWritten(kSocketWaitMs);
    m_linkSocket->write(bytes.constData(), proto::HeaderSize);
    m_linkSocket->waitForBytesWritten(kSocketWaitMs);
    if (bytes.size() > proto::HeaderSize)
        m_linkSocket->write(bytes.constData() + proto::HeaderSize, bytes.size() - proto::HeaderSize);
    // True means that the message was handed to the socket, not that the device has it.
    return true;
}

void oKiro::sendToOkiroQueue(uint action, uint dataOrCommand, uint parameter)
{
    // A dash section on its way waits until the dash acknowledges it: the
    // link may go before it is written or answered.
    if (action == oKiroEnums::FlashData)
        noteDashChange(DashSync::sectionsOf(uint8_t(dataOrCommand)));
    // Before wifi_init there is no queue and the message is dropped, but a dash section has been
    // noted as changed by then and so still counts as waiting.
    if (m_sendQueue)
        m_sendQueue->enqueue(uint8_t(action), uint8_t(dataOrCommand), parameter);
}

void oKiro::wifi_sendToOkiroTimeout()
{
    if (m_sendQueue)
        m_sendQueue->tick();
}

// ---- connection and supervision ----

void oKiro::onWifiConnected()
{
    // Entries left from an earlier connection are dropped first. The keep-online message below
    // must come after this, or it would be cleared as well.
    m_sendQueue->clear();
    m_dashSync.linkLost();
    m_checkOnlineTimer->start(kCheckOnlineMs);
    // An open socket is not yet an online device: the status changes only when onKeepOnlineReply
    // gets the answer to this message.
    if (m_oKiroStatus != oKiroEnums::oKiroOnline) {
        m_keepOnlineTimer->start();
        sendToOkiroQueue(oKiroEnums::CommandMessage, oKiroEnums::KeepOnline, m_oKiroStatus);
    }
}

void oKiro::onWifiDisconnected()
{
    // A message cut off ends first (and its progress with it), so that the
    // pages learn of the lost link with nothing of it still showing.
    m_parser->reset();
    setOkiroStatus(oKiroEnums::oKiroOffline);
    // From here the keep-online timer drives the reconnecting, as its slot opens a new connection
    // when it finds the socket unconnected.
    m_keepOnlineTimer->start(kKeepOnlineMs);
    m_sendQueue->clear();
    Q_EMIT hideBusy();
    Q_EMIT popUpSignal(kPopUpDisconnected);
    m_isLinkSynced = false;
    m_dashSync.linkLost();
}

void oKiro::onWifiError(QAbstractSocket::SocketError socketError)
{
    Q_UNUSED(socketError)
    m_parser->reset();
    setOkiroStatus(oKiroEnums::oKiroOffline);
    Q_EMIT popUpSignal(kPopUpNoLink);
    m_linkSocket->disconnectFromHost();
    // abort closes at once and discards unsent data, where disconnectFromHost may still wait to
    // write it. The socket is then unconnected and ready for the next attempt.
    m_linkSocket->abort();
    m_isLinkSynced = false;
    m_dashSync.linkLost();
}

// Does one of two jobs at each tick: on an open connection it sends a keep-online message,
// otherwise it starts a new connection attempt.
void oKiro::wifi_keepOnlineTimeout()
{
    // In the background a mobile program neither keeps the link alive nor looks for the device.
    if (!applicationActive() && m_isMobile)
        return;
    // In any other status, such as the boot loader's, neither keep-online messages nor reconnects
    // may cut in.
    if (m_oKiroStatus != oKiroEnums::oKiroOffline && m_oKiroStatus != oKiroEnums::oKiroOnline)
        return;
    // A message is partly received, so the link is alive and must not be disturbed.
    if (m_parser->headerBytesCollected() != 0 || m_parser->isCollectingPayload())
        return;

    if (m_linkSocket->state() == QAbstractSocket::ConnectedState) {
        if (m_linkModel != oKiroEnums::Device_oKiro7Boot)
            sendToOkiroQueue(oKiroEnums::CommandMessage, oKiroEnums::KeepOnline, m_oKiroStatus);
        return;
    }

    // An attempt that has not succeeded by this tick is thrown away, because connectToHost needs
    // an unconnected socket.
    if (m_linkSocket->state() != QAbstractSocket::UnconnectedState) {
        m_linkSocket->close();
        m_linkSocket->abort();
    }
    m_linkSocket->connectToHost(Endpoints::deviceHost(), Endpoints::devicePort(), QIODevice::ReadWrite,
                                QAbstractSocket::AnyIPProtocol);

    // Counts 0 to 5 show only the searching text. Count 6 shows it too, then sets the offline
    // status and reports that there is no link. The counter then becomes 7 and later attempts say
    // nothing.
    if (m_reconnectPopUps <= kSilentReconnectAfter) {
        Q_EMIT popUpSignal(kPopUpSearching);
        if (m_reconnectPopUps == kSilentReconnectAfter) {
            setOkiroStatus(oKiroEnums::oKiroOffline);
            Q_EMIT popUpSignal(kPopUpNoLink);
            const int shown = m_store.value(QStringLiteral("teach1"), 0).toInt();
            if (shown <= kMaxOfflineHints) {
                m_store.setValue(QStringLiteral("teach1"), shown + 1);
                Q_EMIT showInfoMessage(kOfflineHint);
            }
        }
        ++m_reconnectPopUps;
    }
}

QString oKiro::offlineHint() const
{
    return kOfflineHint;
}

// Fires when no bytes have come for a whole interval, since onWifiDataReady restarts the timer at
// every read. What follows depends on the status and on whether the program is in the foreground.
void oKiro::wifi_checkOnlineTimeout()
{
    const bool connected = m_linkSocket->state() == QAbstractSocket::ConnectedState;
    if (applicationActive()) {
        switch (m_oKiroStatus) {
        case oKiroEnums::oKiroOffline:
            // The socket is open, yet no device has answered as online. Closing it lets the next
            // keep-online tick connect afresh.
            if (connected) {
                m_linkSocket->close();
                m_linkSocket->abort();
            }
            break;
        case oKiroEnums::oKiroOnline:
            // A payload in progress or a log in the buffer spares the link here, as both have
            // stall handling of their own.
            if (!m_parser->isCollectingPayload() && m_logBuffer.isEmpty()) {
                Q_EMIT hideBusy();
                Q_EMIT popUpSignal(kPopUpNoLink);
                setOkiroStatus(oKiroEnums::oKiroOffline);
                m_linkSocket->disconnectFromHost();
            }
            break;
        case oKiroEnums::oKiroBootOnline:
            setOkiroStatus(oKiroEnums::oKiroOffline);
            break;
        default:
            break;
        }
        return;
    }
    // In the background the link is given up without a pop-up, unless part of a log has already
    // been received.
    if (m_logBuffer.isEmpty() && m_oKiroStatus == oKiroEnums::oKiroOnline) {
        setOkiroStatus(oKiroEnums::oKiroOffline);
        m_linkSocket->close();
        m_linkSocket->abort();
    }
}

// Drops the present connection only. The keep-online timer is not stopped here, and its slot
// connects again when it next runs.
void oKiro::goWifiOffline()
{
    setOkiroStatus(oKiroEnums::oKiroOffline);
    if (m_linkSocket)
        m_linkSocket->close();
}

// ---- receiving ----

void oKiro::onWifiDataReady()
{
    const QByteArray chunk = m_linkSocket->readAll();
    // Any received byte proves the link alive, so the watchdog restarts before the parser looks at
    // the content.
    m_checkOnlineTimer->start();
    m_parser->feed(chunk);
}

void oKiro::wifi_headerParseTimeout()
{
    m_parser->onHeaderStall();
}

void oKiro::wifi_gotHeaderTimeout()
{
    m_parser->onPayloadStall();
}
