#pragma once

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QString>

class QTimer;

// Fetches one file over HTTP(S) into a local path, with its own network
// access manager and an inactivity timer.
//
//   idle --download()--> busy --+-- body written ----------> done()           --> idle
//                               +-- no progress in time ---> dl_error(TimeOut) --> idle
//                               +-- network failure -------> dl_error(NetworkError)
//                               +-- file not writable -----> dl_error(FileWriteError)
//
// Every end clears url and filePath. A timed-out request is aborted, and a
// reply that is not the current download's is never taken for it, so a late
// answer to an abandoned request cannot overwrite the next download's file
// or report on its behalf.
class Downloader : public QObject
{
    Q_OBJECT
public:
    enum DL_Errors {
        TimeOut = 0,        // no progress for the inactivity interval
        FileWriteError = 1, // the local file cannot be written
        NetworkError = 2,
    };
    Q_ENUM(DL_Errors)

    static constexpr int kInactivityMs = 7000;

    explicit Downloader(QObject *parent = nullptr);

    QString url() const { return m_url; }
    void setUrl(const QString &url) { m_url = url; }
    QString filePath() const { return m_filePath; }
    void setFilePath(const QString &filePath) { m_filePath = filePath; }
    bool isBusy() const { return m_busy; }

    int inactivityInterval() const;
    void setInactivityInterval(int ms);

Q_SIGNALS:
    void done();
    void dl_error(Downloader::DL_Errors error);
    void dl_progress(uint percent); // 0 when a download ends

public Q_SLOTS:
    // Starts the download of url into filePath; false when one is already
    // running, or when url is not a usable address or filePath is empty.
    bool download();
    void downloadFinished(QNetworkReply *data);
    void downloadProgress(qlonglong recieved, qlonglong total);
    void downloadTimeoutSlot();
    void network_error(QNetworkReply::NetworkError error);

private:
    // Back to idle: no current reply, url and filePath empty, timer stopped.
    void endDownload();
    bool writeFile(const QByteArray &body) const;

    QNetworkAccessManager m_manager;
    QString m_url;
    QString m_filePath;
    QTimer *m_inactivityTimer = nullptr;
    bool m_busy = false;
    QPointer<QNetworkReply> m_reply;
    qlonglong m_lastReceived = 0;
};
