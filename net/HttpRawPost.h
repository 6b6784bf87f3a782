#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QVariantMap>

class QTcpSocket;
class QTimer;

// The answer to one HttpRawPost request. It reports exactly once through
// finished(): the HTTP status taken from the status line as soon as the
// header's end has arrived, with the text that came along with the header;
// or -1 and an empty body when the connection fails, closes before the
// header ends, the header grows past kMaxHeaderBytes, or the time-out runs
// out. It stays a child of the HttpRawPost object that made it.
class RawHttpReply : public QObject
{
    Q_OBJECT
public:
    // A device's answer header is a few hundred bytes; a peer that sends
    // more without ever ending its header is not answering.
    static constexpr int kMaxHeaderBytes = 64 * 1024;

    explicit RawHttpReply(QObject *parent = nullptr);

    bool isFinished() const { return m_finished; }

    // The status of a received header: the second space-separated piece of
    // the first line as a decimal number (0 when it is not a number), or -1
    // when the first line is empty, has no second piece or has not ended.
    static int parseStatus(const QByteArray &received);

Q_SIGNALS:
    void finished(int status, QString body);

private:
    friend class HttpRawPost;
    void start(const QString &host, quint16 port, const QByteArray &request, int timeoutMs);
    void refuse();
    void onReadyRead();
    void report(int status);

    QTcpSocket *m_socket = nullptr;
    QTimer *m_timer = nullptr;
    QByteArray m_request;
    QByteArray m_buffer;
    bool m_finished = false;
};

// Posts an HTML form to a web page as hand-written HTTP/1.0 over a plain
// TCP connection (the device's web page takes nothing fancier). Creatable
// from QML; each call gets its own RawHttpReply, and calls may overlap.
class HttpRawPost : public QObject
{
    Q_OBJECT
public:
    static constexpr int kDefaultTimeoutMs = 5000;

    explicit HttpRawPost(QObject *parent = nullptr);

    // Starts the post and returns its RawHttpReply at once (a child of this
    // object). The device's well-known web address is replaced by the
    // configured one (Endpoints::deviceWebAddress). A port outside 1 to
    // 65535, or a host or path with control characters, is refused: the
    // reply then reports -1 from the event loop. A time-out of 0 or less
    // means the default.
    Q_INVOKABLE QObject *postUrlEncoded(const QString &host, int port, const QString &path,
                                        const QVariantMap &form, int timeoutMs);
    Q_INVOKABLE QObject *postUrlEncoded(const QString &host, int port, const QString &path,
                                        const QVariantMap &form);

    // The form as the request body: entries in ascending key order, each
    // key=value, joined by "&", percent-encoded as a URL query (a space is
    // %20, a plus sign stays, "&", "=", "#" and "%" inside a key or value are
    // encoded, other characters outside ASCII by their UTF-8 bytes).
    static QByteArray encodeForm(const QVariantMap &form);

    // The complete request bytes, header and body.
    static QByteArray buildRequest(const QString &host, const QString &path, const QByteArray &body);
};
