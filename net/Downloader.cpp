#include "Downloader.h"

#include "SafeFiles.h"

#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

#include <algorithm>

Downloader::Downloader(QObject *parent)
    : QObject(parent)
    , m_inactivityTimer(new QTimer(this))
{
    m_inactivityTimer->setInterval(kInactivityMs);
    connect(m_inactivityTimer, &QTimer::timeout, this, &Downloader::downloadTimeoutSlot);
    connect(&m_manager, &QNetworkAccessManager::finished, this, &Downloader::downloadFinished);
}

int Downloader::inactivityInterval() const
{
    return m_inactivityTimer->interval();
}

void Downloader::setInactivityInterval(int ms)
{
    m_inactivityTimer->setInterval(std::max(1, ms));
}

bool Downloader::download()
{
    if (m_busy)
        return false;
    const QUrl address = QUrl::fromEncoded(m_url.toLocal8Bit(), QUrl::TolerantMode);
    if (m_url.isEmpty() || !address.isValid() || address.scheme().isEmpty() || m_filePath.isEmpty())
        return false;

    m_busy = true;
    m_lastReceived = 0;
    QNetworkReply *reply = m_manager.get(QNetworkRequest(address));
    m_reply = reply;
    // Only the current request may report: after an abort or a failure the
    // reply is no longer m_reply and its late signals are dropped here.
    connect(reply, &QNetworkReply::downloadProgress, this, [this, reply](qint64 received, qint64 total) {
        if (reply == m_reply)
            downloadProgress(received, total);
    });
    connect(reply, &QNetworkReply::errorOccurred, this, [this, reply](QNetworkReply::NetworkError error) {
        if (reply == m_reply)
            network_error(error);
    });
    m_inactivityTimer->start();
    return true;
}

void Downloader::downloadProgress(qlonglong recieved, qlonglong total)
{
    if (!m_busy)
        return;
    // Any new byte is progress, announced size or not: a transfer that keeps
    // flowing is not "inactive" just because the server sent no length.
    if (recieved > m_lastReceived) {
        m_lastReceived = recieved;
        m_inactivityTimer->start();
    }
    if (total > 0) {
        const qlonglong percent = std::clamp<qlonglong>(std::max<qlonglong>(recieved, 0) * 100 / total, 0, 100);
        Q_EMIT dl_progress(uint(percent));
    }
}

void Downloader::downloadTimeoutSlot()
{
    if (!m_busy) {
        m_inactivityTimer->stop();
        return;
    }
    QNetworkReply *stale = m_reply;
    endDownload();
    if (stale) {
        stale->disconnect(this);
        stale->abort(); // its finished() arrives as a stale reply and is dropped
    }
    Q_EMIT dl_progress(0);
    Q_EMIT dl_error(TimeOut);
}

void Downloader::network_error(QNetworkReply::NetworkError error)
{
    Q_UNUSED(error)
    if (!m_busy)
        return;
    endDownload();
    Q_EMIT dl_progress(0);
    Q_EMIT dl_error(NetworkError);
}

void Downloader::downloadFinished(QNetworkReply *data)
{
    if (!data)
        return;
    data->deleteLater();
    if (data != m_reply || !m_busy)
        return; // a reply of an abandoned request
    if (data->error() != QNetworkReply::NoError) {
        network_error(data->error());
        return;
    }
    const QByteArray body = data->readAll();
    const bool written = writeFile(body);
    endDownload();
    if (written) {
        Q_EMIT dl_progress(0);
        Q_EMIT done();
    } else {
        Q_EMIT dl_progress(0);
        Q_EMIT dl_error(FileWriteError);
    }
}

bool Downloader::writeFile(const QByteArray &body) const
{
    // Written aside and renamed over the target only when complete: a failed
    // write leaves neither a truncated installer nor the old one half-replaced.
    return safeFiles::writeWhole(m_filePath, body);
}

void Downloader::endDownload()
{
    m_inactivityTimer->stop();
    m_reply = nullptr;
    m_busy = false;
    m_url.clear();
    m_filePath.clear();
}
