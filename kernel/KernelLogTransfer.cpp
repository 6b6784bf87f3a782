/*
 * Decides what to do with each packet and each silent period of a log download, while the caller
 * owns the byte buffer and the retry counter. No payload is taken until a size is known, either
 * from setAnnouncedSize() or, on older firmware, from a packet's own parameter. After a refused
 * size onPacket() ignores everything until begin(), because reset() clears the size but not the
 * refusal.
 */
#include "KernelLogTransfer.h"

#include "CompressedContainer.h"
#include "OlogFormat.h"
#include "SafeFiles.h"

#include <QDir>

#include <algorithm>

KernelLogTransfer::KernelLogTransfer(QObject *parent)
    : QObject(parent)
{
}

bool KernelLogTransfer::setAnnouncedSize(uint32_t size)
{
    if (size > MaxFileSize) {
        m_totalSize = 0;
        m_refused = true;
        return false;
    }
    m_totalSize = size;
    return true;
}

KernelLogTransfer::PacketStep KernelLogTransfer::onPacket(uint32_t parameter, const QByteArray &payload,
                                                          QByteArray &buffer, uint32_t firmwareNumber)
{
    PacketStep step;
    const auto held = uint32_t(buffer.size());
    const auto size = uint32_t(payload.size());
    step.replyOffset = held;
    if (m_refused)
        return step;
    if (firmwareNumber > AbsoluteOffsetFirmware) {
        if (size > parameter)
            return step;
        // The parameter is the payload's end offset here, so with 1000 bytes held a 200-byte
        // packet must carry 1200. The size check above keeps this unsigned subtraction from
        // wrapping.
        if (parameter - size != held) {
            // Not where the file stands: the dash continues from our count.
            step.reply = Reply::CrcBad;
            return step;
        }
        if (m_totalSize == 0)
            return step;
    } else {
        if (m_totalSize == 0 && !setAnnouncedSize(parameter)) {
            step.refused = true;
            return step;
        }
        // An announced size of 0 passes setAnnouncedSize() but still counts as unknown, so the
        // packet is dropped without a reply.
        if (m_totalSize == 0)
            return step;
    }
    if (held >= m_totalSize)
        return step;

    // Bytes past the announced size are no part of the file.
    buffer.append(payload.constData(), qsizetype(std::min(size, m_totalSize - held)));
    step.accepted = true;
    step.reply = Reply::Verify;
    step.replyOffset = uint32_t(buffer.size());
    step.complete = step.replyOffset >= m_totalSize;
    if (!step.complete) {
        // The product needs 64 bits: times 100, a count above about 42.9 million no longer fits in
        // 32.
        const auto percent = unsigned(quint64(step.replyOffset) * 100 / m_totalSize);
        step.progress = percent == 0 ? 1 : percent;
    }
    return step;
}

KernelLogTransfer::WatchdogStep KernelLogTransfer::onWatchdog(uint8_t &retryCount, bool linkOffline)
{
    ++retryCount;
    // The count is raised first, so values 1 to 5 ask again and 6 gives up.
    return retryCount <= MaxRetries && !linkOffline ? WatchdogStep::AskAgain : WatchdogStep::GiveUp;
}

bool KernelLogTransfer::isReadableLog(const QByteArray &file)
{
    const auto plain = container::unpack(file, olog::MaxOlogDataSize);
    return plain && !plain->isEmpty();
}

// For example, "a/b:c" becomes "a_b_c.olog", while "Run.OLOG" stays as typed.
QString KernelLogTransfer::storagePath(const QString &dataFolder, const QString &name)
{
    QString safe = name;
    for (QChar &c : safe) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') || c.unicode() < 0x20)
            c = QLatin1Char('_');
    }
    // A name typed with the extension (in any case) keeps it as the only one.
    if (!safe.endsWith(QLatin1String(FileSuffix), Qt::CaseInsensitive))
        safe += QLatin1String(FileSuffix);
    return QDir(dataFolder).filePath(safe);
}

KernelLogTransfer::StoreResult KernelLogTransfer::store(const QString &path, const QByteArray &bytes)
{
    return safeFiles::writeWhole(path, bytes) ? StoreResult::Stored : StoreResult::Failed;
}
