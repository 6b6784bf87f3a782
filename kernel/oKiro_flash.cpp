// Firmware flashing through the module's boot loader (command replies) and
// the dash's older boot loader (text lines). The dialogue itself lives in
// Flasher; this file feeds it the kernel's events and carries out what it
// answers: status changes, timers, signals and writes on the link.
//
//   flashFirmware ──▶ Flasher::load ──▶ PrepareToFlash queued, watchdog on
//   handleFlashingReply (sender 5) ─┐
//   parseBootloaderText (text) ─────┼─▶ Flasher::handle ─▶ applyOutcome ─▶ send step
//   watchdog / fallback timers ─────┘

#include "oKiro.h"

#include "BootloaderText.h"
#include "Endpoints.h"
#include "Flasher.h"
#include "OkiroEnums.h"
#include "Protocol.h"
#include "SettingsFiles.h"

#include <QFile>
#include <QFileInfo>
#include <QTcpSocket>
#include <QTimer>

namespace {

const QString kPopUpBootLoader = QStringLiteral("устройство в\nрежиме обновления");

// A name from the user interface names a file directly inside the data
// folder: no folders, no way out of it.
bool isPlainFileName(const QString &name)
{
    // Both separators are refused on every platform, so "a/fw.bin" and "a\fw.bin" fail alike. Dots
    // are refused only as the whole name, so "fw..bin" passes.
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
           && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'))
           && !name.contains(QChar(0));
}

} // namespace

// The kernel's side of the flashing dialogue: owns the Flasher and applies
// its outcomes to the kernel.
class KernelFlasher : public QObject
{
public:
    // The kernel is also the QObject parent: it deletes this object with itself, so the kernel
    // pointer needs no null check.
    explicit KernelFlasher(oKiro *kernel) : QObject(kernel), k(kernel) {}

    // Takes link status and model as they are at the moment of the call, so build the input right
    // before run. Callers add word or code afterwards where the event has one.
    Flasher::Input input(Flasher::Event event, uint32_t parameter = 0) const
    {
        Flasher::Input in;
        in.event = event;
        in.linkStatus = k->m_oKiroStatus;
        in.deviceId = k->m_linkModel;
        in.parameter = parameter;
        return in;
    }

    FlashOutcome run(const Flasher::Input &in)
    {
        const FlashOutcome outcome = flasher.handle(in);
        apply(outcome);
        return outcome;
    }

    // The new status is set first, so the steps after it, and the slots they trigger, already see
    // it. Sending comes last, when timers, messages and link have been brought up to date.
    void apply(const FlashOutcome &out)
    {
        if (out.status >= 0)
            k->setOkiroStatus(uint8_t(out.status));
        if (k->m_flashingTimer) {
            // Starting a running QTimer restarts its interval, so Start also serves to push the
            // deadline back. Any other value leaves the watchdog as it is.
            if (out.watchdog == FlashOutcome::Timer::Start)
                k->m_flashingTimer->start();
            else if (out.watchdog == FlashOutcome::Timer::Stop)
                k->m_flashingTimer->stop();
        }
        if (out.startKeepOnline && k->m_keepOnlineTimer)
            k->m_keepOnlineTimer->start();
        for (uint value : out.progress)
            k->reportProgress(oKiroEnums::FlashingWork, value);
        if (out.refreshFirmwares)
            k->getLocalFirmwaresList();
        if (out.hideBusy)
            Q_EMIT k->hideBusy();
        if (!out.info.isEmpty())
            Q_EMIT k->showInfoMessage(out.info);
        if (out.clearFirmwareVersion)
            k->setCurrFirmwareVersion(QString());
        // abort closes the socket at once and discards unsent data, and connectToHost returns
        // before the link is up. A sendStep in the same outcome would therefore normally find no
        // connection.
        if (out.reconnect && k->m_linkSocket) {
            k->m_linkSocket->abort();
            k->m_linkSocket->connectToHost(Endpoints::deviceHost(), Endpoints::devicePort(), QIODevice::ReadWrite);
        }
        if (out.queuePrepare)
            k->sendToOkiroQueue(oKiroEnums::CommandMessage, oKiroEnums::PrepareToFlash, flasher.imageSize());
        if (out.sendStep)
            sendStep();
    }

    // Flasher builds the packets and calls back to write them. The callback returns -1 without a
    // connection, the same value QTcpSocket::write gives on an error. A negative progress means
    // there is nothing to report.
    void sendStep()
    {
        const int progress = flasher.sendStep(k->m_linkModel, [this](const QByteArray &packet) -> qint64 {
            QTcpSocket *socket = k->m_linkSocket;
            if (!socket || socket->state() != QAbstractSocket::ConnectedState)
                return -1;
            return socket->write(packet);
        });
        if (progress >= 0)
            k->reportProgress(oKiroEnums::FlashingWork, uint(progress));
    }

    // Writes straight to the socket, past the send queue. With no connection the line is dropped,
    // not kept for later.
    void writeLine(const QByteArray &line)
    {
        if (k->m_linkSocket && k->m_linkSocket->state() == QAbstractSocket::ConnectedState)
            k->m_linkSocket->write(line);
    }

    // Greeting, error and flash-ready lines are handled whatever the link status is, and return at
    // once. The remaining lines matter only during a reflash, or as a sign of life while online.
    void textLine(const BootloaderText::Line &line)
    {
        using Kw = BootloaderText::Keyword;
        switch (line.keyword) {
        case Kw::Greeting:
            k->setCurrFirmwareVersion(QString());
            writeLine(BootloaderText::connectLine());
            k->takeLinkModel(oKiroEnums::Device_oKiro7Boot);
            return;
        case Kw::Error: {
            Flasher::Input in = input(Flasher::Event::TextError);
            in.word = line.second();
            run(in);
            return;
        }
        case Kw::Boot:
            bootLine(line.second());
            // Breaks instead of returning, so the status test below still runs. If the status is
            // still oKiroReflash, textEvent has no case for this keyword and passes it on as
            // TextOther.
            break;
        case Kw::FlashReady:
            // The boot loader has answered the size line, so the fallback timer is stopped before
            // the event is handled; otherwise TextFallback could follow for the same exchange.
            if (k->m_kostilStariyBootTimer)
                k->m_kostilStariyBootTimer->stop();
            run(input(Flasher::Event::TextFlashReady));
            return;
        default:
            break;
        }

        if (k->m_oKiroStatus == oKiroEnums::oKiroReflash) {
            run(input(textEvent(line.keyword), line.number()));
        } else if (k->m_oKiroStatus == oKiroEnums::oKiroOnline && line.keyword == Kw::SecondBoot
                   && k->m_keepOnlineTimer && k->m_keepOnlineTimer->isActive()) {
            // Only a timer that is already running is restarted; a stopped one stays stopped.
            k->m_keepOnlineTimer->start();
        }
    }

    // Keywords without an event of their own still reach Flasher as TextOther instead of being
    // dropped.
    static Flasher::Event textEvent(BootloaderText::Keyword keyword)
    {
        switch (keyword) {
        case BootloaderText::Keyword::KeepAlive:
            return Flasher::Event::TextKeepAlive;
        case BootloaderText::Keyword::Timeout:
            return Flasher::Event::TextPacketTimeout;
        case BootloaderText::Keyword::BadCrc:
            return Flasher::Event::TextBadCrc;
        case BootloaderText::Keyword::Done:
            return Flasher::Event::TextDone;
        default:
            return Flasher::Event::TextOther;
        }
    }

    void bootLine(const QString &version)
    {
        if (version != k->m_currFirmwareVersion)
            k->setCurrFirmwareVersion(version);
        // Without a version the connect line is sent and nothing else happens: status and link
        // model stay as they are until a line with a version arrives.
        if (version.isEmpty()) {
            writeLine(BootloaderText::connectLine());
            return;
        }
        k->setOkiroStatus(oKiroEnums::oKiroBootOnline);
        Q_EMIT k->popUpSignal(kPopUpBootLoader);
        k->takeLinkModel(oKiroEnums::Device_oKiro7Boot);
        // An image loaded earlier, even while offline, starts its transfer here. The size line
        // goes out and the fallback timer runs until flash-ready stops it or its timeout feeds
        // TextFallback to Flasher.
        if (flasher.isLoaded()) {
            writeLine(BootloaderText::sizeLine(flasher.imageSize()));
            if (k->m_kostilStariyBootTimer)
                k->m_kostilStariyBootTimer->start();
            flasher.resetProgressMaximum(Flasher::Dialect::Text);
        }
    }

    oKiro *k;
    Flasher flasher;
};

// Has to run before a flashing reply, boot loader text or flashing timeout arrives and before
// flashFirmware is called, because they all use m_flasher directly.
void oKiro::initFlashing()
{
    m_flasher = new KernelFlasher(this);
}

// Loading and starting are separate. The image is loaded even when offline, but the prepare
// command is queued only while online or in boot mode. Otherwise the image waits in Flasher, where
// bootLine finds it once the boot loader reports a version.
void oKiro::flashFirmware(QString fileName)
{
    // Restarted before any check, so a call that is then refused still extends the keep-online
    // time.
    if (m_keepOnlineTimer)
        m_keepOnlineTimer->start();
    // A file cannot be swapped under a running update.
    if (m_oKiroStatus == oKiroEnums::oKiroReflash || !isPlainFileName(fileName))
        return;
    // The chosen device's firmware never goes to a device of the other kind
    // on the link: for the chosen device, that counts as no connection.
    if (m_oKiroStatus != oKiroEnums::oKiroOffline
        && proto::kindOfModel(m_deviceId) != proto::kindOfModel(m_linkModel)) {
        Q_EMIT showInfoMessage(settingsFiles::messages::NoDevice);
        return;
    }

    QFile file(QDir(m_dataFolder).filePath(fileName));
    if (!QFileInfo(file).isFile() || !file.open(QIODevice::ReadOnly))
        return;
    if (!m_flasher->flasher.load(file.readAll(), m_deviceId)) {
        // Not even one packet: nothing is sent to the device.
        Q_EMIT showInfoMessage(flash::TextBadFile);
        return;
    }

    if (m_oKiroStatus == oKiroEnums::oKiroOnline || m_oKiroStatus == oKiroEnums::oKiroBootOnline) {
        sendToOkiroQueue(oKiroEnums::CommandMessage, oKiroEnums::PrepareToFlash, m_flasher->flasher.imageSize());
        if (m_flashingTimer)
            m_flashingTimer->start();
    }
}

// Translates a command reply into a Flasher event. The result says whether the dialogue was
// restarted, not whether the reply was used: a reply that was handled normally gives false, just
// like a packet that does not belong here.
bool oKiro::handleFlashingReply(const PacketHeader &header)
{
    if (!header.isCommand() || header.sender != proto::SenderPdmBootLoader)
        return false;
    Flasher::Event event;
    switch (header.type) {
    case oKiroEnums::DeviceSerialNum:
        event = Flasher::Event::ModuleSerial;
        break;
    case oKiroEnums::ReadyToFlash:
        event = Flasher::Event::ModuleReady;
        break;
    case oKiroEnums::ErrorMessage:
        event = Flasher::Event::ModuleError;
        break;
    case oKiroEnums::FlashPacketVerify:
        event = Flasher::Event::ModuleVerify;
        break;
    case oKiroEnums::FlashPacketTimeout:
        event = Flasher::Event::ModulePacketTimeout;
        break;
    case oKiroEnums::FlashPacketBadCrc:
        event = Flasher::Event::ModuleBadCrc;
        break;
    case oKiroEnums::FlashingAbort:
        event = Flasher::Event::ModuleAbort;
        break;
    default:
        return false;
    }
    Flasher::Input in = m_flasher->input(event, header.parameter);
    in.code = header.extra;
    return m_flasher->run(in).dialogueRestarted;
}

void oKiro::wifi_flashingTimeout()
{
    m_flasher->run(m_flasher->input(Flasher::Event::Watchdog));
}

void oKiro::wifi_kostilStariyBootTimeout()
{
    m_flasher->run(m_flasher->input(Flasher::Event::TextFallback));
    // Stopped after the event, so a repeating timer does not deliver the fallback again for the
    // same size line.
    if (m_kostilStariyBootTimer)
        m_kostilStariyBootTimer->stop();
}

// A null target is accepted and nothing is built. The packet depends on the linked model as well
// as on the number.
void oKiro::wifi_preparePacketToSend(uint32_t packetNum, QByteArray *nextPacketWithCrc)
{
    if (nextPacketWithCrc)
        *nextPacketWithCrc = Flasher::buildPacket(m_flasher->flasher.image(), m_linkModel, packetNum);
}

void oKiro::parseBootloaderText(const QByteArray &chunk)
{
    const BootloaderText::Line line = BootloaderText::parse(chunk);
    if (!line.valid)
        return;
    // A valid line counts as the reply the queue is waiting for. The queue is told before the line
    // is handled, because handling it may queue a new command; an invalid chunk has returned by
    // then and does not count.
    if (m_sendQueue)
        m_sendQueue->replyArrived();
    m_flasher->textLine(line);
}
