/*
 * Sends a firmware file to a boot loader packet by packet, in a module or a text dialect. handle
 * takes an event with the link status, updates the counters and returns an outcome that tells the
 * caller what to do next: status, watchdog, progress, another send. sendStep then writes the
 * packet that is due and has the following one built on a worker thread. Two buffers, chosen by
 * packet parity, hold these packets. Bytes count as delivered only once the boot loader confirms
 * them, and reaching the file size ends the update.
 */
#include "Flasher.h"

#include "BinaryFields.h"
#include "DeviceCrc.h"
#include "OkiroEnums.h"

#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

namespace flash {

const QString TextDone = QStringLiteral("Обновление успешно установлено!");
const QString TextLost = QStringLiteral(
    "ОШИБКА, что-то пошло не так. Попробуйте отключить питание, закрыть приложение и попробовать все сначала. "
    "При использовании WiFi рабочая дистанция ограничена");
const QString TextAbort = QStringLiteral(
    "ОШИБКА, что-то пошло не так. Попробуйте отключить питание, закрыть приложение и попробовать все сначала. "
    "При использовании WiFi рабочая дистанция ограничена!");
const QString TextBadFile = QStringLiteral("ОШИБКА, что-то пошло не так. Возможно файл поврежден!");
const QString TextTimeout = QStringLiteral(
    "ОШИБКА, что-то пошло не так. Попробуйте отключить питание, закрыть приложение и попробовать все сначала!");
const QString TextSettingsSize = QStringLiteral(
    "ОШИБКА, размер настроек не соответствует версии, обновите прошивку и клиентское приложение!");
const QString TextRange = QStringLiteral(
    "ОШИБКА, при использовании WiFi рабочая дистанция ограничена, а также возможно файл поврежден!");
// Differs from TextTimeout only in the closing exclamation mark: this one belongs to the text
// dialect, the other to the module's errors. TextOldRange and TextRange are split in the same way.
const QString TextOldTimeout = QStringLiteral(
    "ОШИБКА, что-то пошло не так. Попробуйте отключить питание, закрыть приложение и попробовать все сначала");
const QString TextOldRange = QStringLiteral(
    "ОШИБКА, при использовании WiFi рабочая дистанция ограничена, а также возможно файл поврежден");

Geometry geometryFor(int deviceId)
{
    return deviceId == ModuleBootLoaderId ? ModuleGeometry : DashGeometry;
}

// Device_oZor12 also counts as the module here. load uses the result only to compare the file with
// the header size; packets are cut by geometryFor.
Geometry geometryForLoad(int deviceId)
{
    return deviceId == oKiroEnums::Device_oZor12 ? ModuleGeometry : geometryFor(deviceId);
}

} // namespace flash

namespace {

constexpr int StatusOffline = oKiroEnums::oKiroOffline;
constexpr int StatusBootOnline = oKiroEnums::oKiroBootOnline;
constexpr int StatusReflash = oKiroEnums::oKiroReflash;
constexpr uint FirstProgress = 1;
constexpr uint LastProgress = 100;
constexpr uint32_t ProgressMaxWrap = 99;

} // namespace

Flasher::~Flasher()
{
    // Waits, so that no worker is still building a packet once the flasher is gone.
    for (Buffer &buffer : m_buffers)
        if (buffer.job.isValid())
            buffer.job.waitForFinished();
}

// Drops the file held so far before it looks at the new one, so a refused file leaves nothing
// loaded. A file must be longer than its header, or there would be no chunk to send, and its size
// must fit the 32-bit counters.
bool Flasher::load(const QByteArray &file, int deviceId)
{
    reset();
    if (uint64_t(file.size()) <= flash::geometryForLoad(deviceId).headerSize
        || uint64_t(file.size()) > UINT32_MAX)
        return false;
    m_image = file;
    m_imageSize = uint32_t(file.size());
    return true;
}

Flasher::State Flasher::state(int linkStatus) const
{
    // The link status comes before the file: flashing and an online boot loader are reported with
    // no file loaded too, so a loaded file has to be checked separately with isLoaded().
    if (linkStatus == StatusReflash)
        return State::Flashing;
    if (linkStatus == StatusBootOnline)
        return State::BootLoaderOnline;
    return isLoaded() ? State::Loaded : State::Idle;
}

Flasher::Dialect Flasher::dialectOf(int deviceId)
{
    return deviceId == flash::ModuleBootLoaderId ? Dialect::Module : Dialect::Text;
}

// Packet 0 starts with the file's header; then, as in the others, come a block (number, length,
// two CRCs) and the chunk. With a header of 100, chunks of 1000 and a file of 2350 bytes, the
// count is (2250 + 999) / 1000 = 3, and packet 2 starts at 2100 with the last 250 bytes.
QByteArray Flasher::buildPacket(const QByteArray &image, int deviceId, uint32_t n)
{
    const flash::Geometry g = flash::geometryFor(deviceId);
    const uint64_t size = uint64_t(image.size());
    if (size <= g.headerSize)
        return {};
    const uint64_t count = (size - g.headerSize + g.chunkSize - 1) / g.chunkSize;
    // sendStep asks for the packet after the due one even at the end of the file. That job then
    // yields the last packet again, not an offset past the data.
    if (n >= count)
        n = uint32_t(count - 1);
    const uint64_t offset = g.headerSize + uint64_t(n) * g.chunkSize;
    const auto length = uint32_t(std::min<uint64_t>(g.chunkSize, size - offset));
    const char *chunk = image.constData() + offset;

    char block[flash::BlockSize];
    bin::put<uint32_t>(block, 0, n);
    bin::put<uint32_t>(block, 4, length);
    // A chunk no longer than the partial size sends 0 here; the CRC after it covers the whole
    // chunk either way.
    bin::put<uint32_t>(block, 8, length > g.partialCrcSize ? deviceCrc32(chunk, g.partialCrcSize) : 0u);
    bin::put<uint32_t>(block, 12, deviceCrc32(chunk, length));

    QByteArray packet;
    packet.reserve(qsizetype((n == 0 ? g.headerSize : 0) + flash::BlockSize + length));
    if (n == 0)
        packet.append(image.constData(), qsizetype(g.headerSize));
    packet.append(block, flash::BlockSize);
    packet.append(chunk, qsizetype(length));
    return packet;
}

// Moves a job's result into the buffer, blocking until the job is done. Until then `bytes` and
// `packet` still describe the older content, and `jobPacket` holds the number the job is for.
void Flasher::settle(Buffer &buffer)
{
    if (!buffer.job.isValid())
        return;
    buffer.job.waitForFinished();
    buffer.bytes = buffer.job.result();
    buffer.packet = buffer.jobPacket;
    buffer.valid = true;
    buffer.job = QFuture<QByteArray>();
}

void Flasher::buildNow(int deviceId)
{
    if (!isLoaded())
        return;
    Buffer &buffer = m_buffers[size_t(parity(m_packetNum))];
    // A job for this buffer may be pending. If it were settled later, its result would replace the
    // packet built below.
    settle(buffer);
    buffer.bytes = buildPacket(m_image, deviceId, m_packetNum);
    buffer.packet = m_packetNum;
    buffer.valid = true;
}

void Flasher::startJob(uint32_t n, int deviceId)
{
    Buffer &buffer = m_buffers[size_t(parity(n))];
    settle(buffer);
    buffer.jobPacket = n;
    // The job gets its own (shared, read-only) copy of the file.
    buffer.job = QtConcurrent::run(&Flasher::buildPacket, m_image, deviceId, n);
}

int Flasher::sendStep(int deviceId, const WriteFunction &write)
{
    if (!isLoaded())
        return -1;
    const uint32_t n = m_packetNum;
    // n + 1 has the other parity, so this job does not touch the buffer written out below, and it
    // runs while that write goes on.
    startJob(n + 1, deviceId);

    Buffer &current = m_buffers[size_t(parity(n))];
    settle(current);
    if (!current.valid || current.packet != n) {
        // Never write a packet other than the one that is due.
        current.bytes = buildPacket(m_image, deviceId, n);
        current.packet = n;
        current.valid = true;
    }
    const qint64 written = write ? write(current.bytes) : -1;
    if (written >= 0) {
        // What was written less the block. For packet 0 that includes the file's header, which is
        // how the confirmed bytes add up to the file size: 1100 + 1000 + 250 = 2350 in the example
        // at buildPacket. A failed write keeps the former value.
        m_lastChunkSize = written > flash::BlockSize ? uint32_t(written - flash::BlockSize) : 0u;
    }

    // The product needs 64 bits: from 42949673 bytes on it would not fit in 32. Only a percentage
    // above the dialect's stored maximum is returned; -1 means there is nothing new to show.
    const auto progress = uint32_t(uint64_t(m_bytesDone) * 100u / m_imageSize);
    uint32_t &maximum = m_progressMax[size_t(dialectOf(deviceId))];
    if (progress <= maximum)
        return -1;
    maximum = progress;
    if (maximum >= ProgressMaxWrap)
        maximum = 0;
    return int(progress);
}

void Flasher::resetProgressMaximum(Dialect dialect)
{
    m_progressMax[size_t(dialect)] = 0;
}

// Waits for both jobs, then drops the file, the buffers and the counters. The timeout count, the
// last-packet grace and the progress maxima are not touched; startFlashing clears the first two
// and its own dialect's maximum.
void Flasher::reset()
{
    for (Buffer &buffer : m_buffers) {
        if (buffer.job.isValid())
            buffer.job.waitForFinished();
        buffer = Buffer();
    }
    m_image = QByteArray();
    m_imageSize = 0;
    m_packetNum = 0;
    m_bytesDone = 0;
    m_lastChunkSize = 0;
}

void Flasher::startFlashing(FlashOutcome &out, Dialect dialect)
{
    out.status = StatusReflash;
    m_packetNum = 0;
    m_bytesDone = 0;
    m_lastChunkSize = 0;
    m_timeoutCount = 0;
    m_lastPacketGrace = false;
    m_progressMax[size_t(dialect)] = 0;
    out.progress.append(FirstProgress);
}

void Flasher::confirmLastPacket()
{
    // Never past the size: a packet confirmed twice must not carry the count
    // beyond the file, where the end would never be seen and the bytes left
    // would wrap around.
    m_bytesDone = uint32_t(std::min<uint64_t>(uint64_t(m_bytesDone) + m_lastChunkSize, m_imageSize));
    // Zeroed so that a second confirmation with no write in between adds no bytes.
    m_lastChunkSize = 0;
    ++m_packetNum;
}

void Flasher::finish(FlashOutcome &out, bool moduleDialect)
{
    out.watchdog = FlashOutcome::Timer::Stop;
    out.status = StatusOffline;
    reset();
    m_progressMax.fill(0);
    out.progress.append(LastProgress);
    out.refreshFirmwares = true;
    out.hideBusy = moduleDialect;
    out.info = flash::TextDone;
    out.clearFirmwareVersion = true;
    out.startKeepOnline = true;
}

void Flasher::failModule(FlashOutcome &out, const QString &text)
{
    out.status = StatusOffline;
    out.watchdog = FlashOutcome::Timer::Stop;
    out.startKeepOnline = true;
    m_progressMax[size_t(Dialect::Module)] = 0;
    out.progress.append(LastProgress);
    out.refreshFirmwares = true;
    reset();
    out.info = text;
}

// Ends a module update much as failModule does, but also asks for a reconnect, because here the
// boot loader has kept timing out and has not reported an error.
void Flasher::lose(FlashOutcome &out)
{
    out.reconnect = true;
    out.status = StatusOffline;
    out.watchdog = FlashOutcome::Timer::Stop;
    out.startKeepOnline = true;
    out.refreshFirmwares = true;
    m_progressMax[size_t(Dialect::Module)] = 0;
    out.progress.append(LastProgress);
    out.info = flash::TextLost;
    reset();
}

FlashOutcome Flasher::handle(const Input &in)
{
    FlashOutcome out;
    const State state = this->state(in.linkStatus);
    // Read once, before the event is handled. A startFlashing below does not change it, so a case
    // that needs the new state has to look at out.status.
    const bool flashing = state == State::Flashing;

    switch (in.event) {
    case Event::ModuleSerial:
        if (state == State::BootLoaderOnline && isLoaded()) {
            m_progressMax[size_t(Dialect::Module)] = 0;
            out.queuePrepare = true;
            out.dialogueRestarted = true;
        }
        break;

    case Event::ModuleReady:
        out.hideBusy = true;
        // The event's parameter must equal the size of the loaded file, otherwise flashing does
        // not start.
        if (state == State::BootLoaderOnline && isLoaded() && in.parameter == m_imageSize) {
            startFlashing(out, Dialect::Module);
            out.watchdog = FlashOutcome::Timer::Start;
            out.dialogueRestarted = true;
        }
        // Comes after startFlashing, which sets the packet number to 0; built earlier, the buffer
        // could hold another packet.
        buildNow(in.deviceId);
        out.sendStep = true;
        break;

    case Event::ModuleVerify:
        if (flashing) {
            out.watchdog = FlashOutcome::Timer::Start;
            m_timeoutCount = 0;
            confirmLastPacket();
            // Compared only after the last write has been counted. finish drops the file, so the
            // break has to skip the send below.
            if (isLoaded() && m_bytesDone >= m_imageSize) {
                finish(out, true);
                break;
            }
        }
        out.sendStep = true;
        break;

    case Event::ModulePacketTimeout:
    case Event::ModuleBadCrc:
        if (flashing) {
            // The event names the packet to send next. Only timeouts count towards giving up, not
            // bad CRCs, and a confirmed packet sets the count back to 0, so it takes
            // ModuleTimeoutsToGiveUp timeouts with no confirmation in between.
            m_packetNum = in.parameter;
            out.watchdog = FlashOutcome::Timer::Start;
            if (in.event == Event::ModulePacketTimeout && ++m_timeoutCount >= flash::ModuleTimeoutsToGiveUp) {
                lose(out);
                break;
            }
            buildNow(in.deviceId);
        }
        out.sendStep = true;
        break;

    case Event::ModuleError:
    case Event::ModuleAbort:
        if (flashing) {
            QString text = flash::TextAbort;
            if (in.event == Event::ModuleError) {
                switch (in.code) {
                case flash::ErrorBadFirmware:
                    text = flash::TextBadFile;
                    break;
                case flash::ErrorTimeout:
                    text = flash::TextTimeout;
                    break;
                case flash::ErrorSettingsSize:
                    text = flash::TextSettingsSize;
                    break;
                default:
                    text = flash::TextRange;
                    break;
                }
            }
            failModule(out, text);
        }
        break;

    case Event::TextFlashReady:
        if (state == State::BootLoaderOnline) {
            startFlashing(out, Dialect::Text);
        }
        buildNow(in.deviceId);
        // `flashing` dates from before startFlashing, hence both tests. When flashing was already
        // under way nothing restarts: the due packet is built and sent again.
        if (out.status == StatusReflash || flashing)
            textPacketSteps(in, out);
        break;

    case Event::TextKeepAlive:
    case Event::TextPacketTimeout:
    case Event::TextBadCrc:
    case Event::TextDone:
    case Event::TextOther:
        if (flashing)
            textPacketSteps(in, out);
        break;

    case Event::TextError: {
        // Every error ends the update and drops the whole flashing state,
        // whatever its second field says.
        const bool timeout = in.word == QLatin1String("TIMEOUT");
        // Not tied to `flashing`: an error that comes before the first packet ends the attempt and
        // drops the file too.
        out.status = StatusOffline;
        out.watchdog = FlashOutcome::Timer::Stop;
        out.startKeepOnline = true;
        out.progress.append(LastProgress);
        out.refreshFirmwares = true;
        m_progressMax[size_t(Dialect::Text)] = 0;
        out.progress.append(LastProgress);
        out.info = timeout ? flash::TextOldTimeout : flash::TextOldRange;
        reset();
        break;
    }

    case Event::TextFallback:
        // Its watchdog as at FLASHREADY: a boot loader that never speaks
        // again must not leave the flashing (and its progress) open.
        if (state == State::BootLoaderOnline) {
            startFlashing(out, Dialect::Text);
            out.watchdog = FlashOutcome::Timer::Start;
        }
        break;

    case Event::Watchdog:
        if (!flashing) {
            // The boot loader never came up; the file stays for a later one.
            out.status = StatusOffline;
            out.watchdog = FlashOutcome::Timer::Stop;
            out.progress.append(LastProgress);
            out.hideBusy = true;
            out.refreshFirmwares = true;
            break;
        }
        // With at most one chunk unconfirmed, the first expiry only sets the grace and the next
        // one gives up. For 2350 bytes in chunks of 1000, 2100 confirmed leave 250 and get the
        // grace; 1100 confirmed leave 1250 and do not.
        if (!m_lastPacketGrace && m_imageSize - std::min(m_bytesDone, m_imageSize)
                                      <= flash::geometryFor(in.deviceId).chunkSize) {
            m_lastPacketGrace = true;
            break;
        }
        m_lastPacketGrace = false;
        out.status = StatusOffline;
        out.watchdog = FlashOutcome::Timer::Stop;
        out.startKeepOnline = true;
        out.refreshFirmwares = true;
        out.progress.append(LastProgress);
        out.info = flash::TextLost;
        reset();
        break;
    }
    return out;
}

void Flasher::textPacketSteps(const Input &in, FlashOutcome &out)
{
    // Set before the event is looked at, since whatever gets here, a keep-alive included, shows
    // that the boot loader still speaks. When the file is complete, finish turns it into Stop.
    out.watchdog = FlashOutcome::Timer::Start;
    switch (in.event) {
    case Event::TextKeepAlive:
        return;
    case Event::TextPacketTimeout:
    case Event::TextBadCrc:
        m_packetNum = in.parameter;
        if (in.event == Event::TextPacketTimeout) {
            const uint8_t before = m_timeoutCount;
            // Holds the count at 255; a wrap to 0 would start the reconnect steps anew.
            if (m_timeoutCount < UINT8_MAX)
                ++m_timeoutCount;
            // Two single counts, and then each one from TextReconnectFrom on, ask for a reconnect
            // and send nothing. m_packetNum is already the packet asked for, so sending goes on
            // from there; sendStep builds it if the buffer holds another.
            if (before == flash::TextReconnectAfterFirst || before == flash::TextReconnectAfterSecond
                || m_timeoutCount >= flash::TextReconnectFrom) {
                out.reconnect = true;
                return;
            }
        }
        buildNow(in.deviceId);
        break;
    case Event::TextDone:
        m_timeoutCount = 0;
        confirmLastPacket();
        if (isLoaded() && m_bytesDone >= m_imageSize) {
            finish(out, false);
            return;
        }
        break;
    // TextFlashReady and TextOther end up here: the due packet is sent and the counters stay as
    // they are.
    default:
        break;
    }
    out.sendStep = true;
}
