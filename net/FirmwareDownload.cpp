/*
 * Follows one network reply from hand-over to saved file, with the stored reply pointer deciding
 * what counts as current. start() records reply, name and path and arms the timer, progress
 * re-arms it, and finish(), fail() or the timeout returns to idle through clear(). The reply is
 * forgotten before it is aborted, because abort() can deliver finished() synchronously and a
 * handler must by then find it no longer current.
 */
#include "FirmwareDownload.h"

#include <QTimer>

#include <algorithm>

FirmwareDownload::FirmwareDownload(const firmware::FirmwareFolder &folder, QObject *parent)
    : QObject(parent)
    , m_folder(folder)
    , m_timer(new QTimer(this))
{
    m_timer->setSingleShot(true);
    m_timer->setInterval(kTimeoutMs);
    connect(m_timer, &QTimer::timeout, this, &FirmwareDownload::onTimeout);
}

void FirmwareDownload::setTimeoutInterval(int ms)
{
    // Zero or a negative value becomes 1 ms, as a 0 ms timer would fire on the next pass of the
    // event loop.
    m_timer->setInterval(std::max(1, ms));
}

int FirmwareDownload::timeoutInterval() const
{
    return m_timer->interval();
}

bool FirmwareDownload::start(QNetworkReply *reply, const QString &fileName)
{
    if (m_reply && m_reply != reply) {
        QNetworkReply *earlier = m_reply;
        m_reply = nullptr;
        // Cuts only the connections to this object. The manager's own finished() signal still goes
        // out for this reply, and finish() then answers NotThisDownload.
        earlier->disconnect(this);
        earlier->abort();
    }
    clear();
    if (!reply)
        return false;
    const QString path = m_folder.filePath(fileName);
    if (path.isEmpty()) {
        reply->abort();
        return false;
    }
    m_reply = reply;
    m_fileName = fileName;
    m_localPath = path;
    connect(reply, &QNetworkReply::downloadProgress, this, [this, reply](qint64 received, qint64 total) {
        if (reply == m_reply)
            onProgress(received, total);
    });
    m_timer->start();
    return true;
}

bool FirmwareDownload::isCurrent(const QNetworkReply *reply) const
{
    return reply && reply == m_reply;
}

void FirmwareDownload::onProgress(qlonglong received, qlonglong total)
{
    if (!m_reply)
        return;
    // Each report re-arms the timer, even when total is -1 for an unknown length. Only the
    // percentage needs a total: 300 of 1200 gives 25.
    m_timer->start();
    if (total > 0) {
        const qlonglong percent = std::clamp<qlonglong>(std::max<qlonglong>(received, 0) * 100 / total, 0, 100);
        Q_EMIT progress(uint(percent));
    }
}

void FirmwareDownload::onTimeout()
{
    m_timer->stop();
    if (!m_reply)
        return;
    // Kept in a local because clear() nulls m_reply while the abort still needs the reply.
    QNetworkReply *stale = m_reply;
    clear();
    stale->disconnect(this);
    if (stale->isRunning())
        stale->abort();
    Q_EMIT timedOut();
}

FirmwareDownload::Outcome FirmwareDownload::finish(QNetworkReply *reply, const QByteArray &body)
{
    if (!isCurrent(reply))
        return Outcome::NotThisDownload;
    // Copied before clear() empties m_fileName; from there on the object is idle whatever the
    // outcome.
    const QString name = m_fileName;
    clear();
    const QString expected = firmware::expectedChecksum(name);
    // A name without six fields yields an empty checksum and counts as a mismatch, since there is
    // nothing to verify the body against.
    if (expected.isEmpty() || firmware::md5Hex(body) != expected) {
        m_folder.remove(name);
        return Outcome::ChecksumMismatch;
    }
    return m_folder.save(name, body) == firmware::FirmwareFolder::SaveResult::Saved ? Outcome::Saved
                                                                                   : Outcome::WriteFailed;
}

bool FirmwareDownload::fail(QNetworkReply *reply)
{
    if (!isCurrent(reply))
        return false;
    clear();
    return true;
}

void FirmwareDownload::clear()
{
    m_timer->stop();
    m_reply = nullptr;
    m_fileName.clear();
    m_localPath.clear();
}

QString FirmwareDownload::savedText(bool deviceConnected)
{
    return deviceConnected
               ? QStringLiteral("Файл успешно сохранен и готов к установке")
               : QStringLiteral("Файл успешно сохранен, подключитесь к устройству с помощью WiFi, чтобы установить обновление");
}

QString FirmwareDownload::writeFailedText()
{
    return QStringLiteral("Не удалось сохранить файл прошивки");
}
