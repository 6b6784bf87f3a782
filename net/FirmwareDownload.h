#pragma once

#include "FirmwareFiles.h"

#include <QNetworkReply>
#include <QObject>
#include <QPointer>

class QTimer;

// One firmware download into the data folder: the current reply, its
// inactivity time-out, the MD5 check against the name and the saving.
// The kernel sends the request through its own network access manager and
// hands the reply over with start(); every finished reply of that manager
// can then be offered to finish(), which takes only the current one.
//
//   idle --start()--> pending --finish(current reply)--> Saved / ChecksumMismatch / WriteFailed --> idle
//                        |---- fail(current reply) ----------------------------------------------> idle
//                        |---- no progress for the interval: reply aborted, timedOut() ----------> idle
//                        '---- start() again: the earlier reply is aborted and forgotten
//
// A reply that is not the current one is never taken for the download, so
// a late answer to an abandoned request cannot be saved under a new name.
class FirmwareDownload : public QObject
{
    Q_OBJECT
public:
    static constexpr int kTimeoutMs = 8000;

    enum class Outcome {
        NotThisDownload,  // not the current download's reply: nothing done
        Saved,            // checksum matched, file written completely
        ChecksumMismatch, // the body is not the named file; any local copy removed
        WriteFailed,      // checksum matched but the file could not be written; nothing left
    };
    Q_ENUM(Outcome)

    explicit FirmwareDownload(const firmware::FirmwareFolder &folder, QObject *parent = nullptr);

    void setTimeoutInterval(int ms);
    int timeoutInterval() const;

    // Takes `reply` as the current download of `fileName`; false (and the
    // reply aborted) when the name is not a plain base name.
    bool start(QNetworkReply *reply, const QString &fileName);

    bool isPending() const { return !m_localPath.isEmpty(); }
    bool isCurrent(const QNetworkReply *reply) const;
    // The local path of the pending download (data folder + name), or empty.
    QString localPath() const { return m_localPath; }

    // The current reply ended successfully with `body`.
    Outcome finish(QNetworkReply *reply, const QByteArray &body);
    // The current reply failed; true when it was the current one.
    bool fail(QNetworkReply *reply);
    // Forgets the pending download without touching the reply.
    void clear();

    // The messages for a saved file.
    static QString savedText(bool deviceConnected);
    static QString writeFailedText();

Q_SIGNALS:
    void progress(uint percent);
    void timedOut();

public Q_SLOTS:
    void onProgress(qlonglong received, qlonglong total);
    void onTimeout();

private:
    firmware::FirmwareFolder m_folder;
    QTimer *m_timer = nullptr;
    QPointer<QNetworkReply> m_reply;
    QString m_fileName;
    QString m_localPath;
};
