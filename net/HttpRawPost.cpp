/*
 * Sends a form over a bare socket and reports the answer through one object per request.
 * postUrlEncoded() encodes the form, builds the request bytes and hands them to the reply's
 * start(), which writes them once connected and collects what comes back in m_buffer. Success,
 * failure, time-out and refusal all end in report(), where m_finished lets only the first outcome
 * through.
 */
#include "HttpRawPost.h"

#include "Endpoints.h"

#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

namespace {

const QByteArray kHeaderEnd = QByteArrayLiteral("\r\n\r\n");
const QByteArray kLineEnd = QByteArrayLiteral("\r\n");

bool hasControlCharacters(const QString &text)
{
    for (const QChar c : text) {
        if (c.category() == QChar::Other_Control)
            return true;
    }
    return false;
}

// "a&b c" becomes "a%26b%20c".
QByteArray encodeFormPart(const QString &text)
{
    // What a fully encoded URL query leaves alone, less the separators.
    static const QByteArray keep = QByteArrayLiteral("!$'()*+,;:@/?");
    return QUrl::toPercentEncoding(text, keep);
}

} // namespace

RawHttpReply::RawHttpReply(QObject *parent)
    : QObject(parent)
    , m_socket(new QTcpSocket(this))
    , m_timer(new QTimer(this))
{
    setProperty("done", false);
    m_timer->setSingleShot(true);
}

int RawHttpReply::parseStatus(const QByteArray &received)
{
    // Below 1 covers both no line end yet (-1) and an empty first line (0). "HTTP/1.0 200 OK"
    // splits into three pieces, and piece 1 gives 200.
    const qsizetype lineEnd = received.indexOf(kLineEnd);
    if (lineEnd < 1)
        return -1;
    const QList<QByteArray> pieces = received.left(lineEnd).split(' ');
    if (pieces.size() < 2)
        return -1;
    bool ok = false;
    const int status = pieces.at(1).toInt(&ok, 10);
    return ok ? status : 0;
}

void RawHttpReply::start(const QString &host, quint16 port, const QByteArray &request, int timeoutMs)
{
    // Kept as a member because the bytes are written only when the connection is up, after start()
    // has returned.
    m_request = request;
    connect(m_socket, &QTcpSocket::connected, this, [this] {
        if (m_finished)
            return;
        m_socket->write(m_request);
        m_socket->flush();
    });
    connect(m_socket, &QTcpSocket::readyRead, this, &RawHttpReply::onReadyRead);
    connect(m_socket, &QTcpSocket::disconnected, this, [this] {
        if (!m_finished)
            report(-1);
    });
    // A connection that is never established emits no disconnected(), so errors need their own
    // handler.
    connect(m_socket, &QTcpSocket::errorOccurred, this, [this] {
        if (!m_finished)
            report(-1);
    });
    connect(m_timer, &QTimer::timeout, this, [this] {
        if (m_finished)
            return;
        // abort() can emit disconnected() at once, and that handler then reports first; the
        // report(-1) below finds m_finished set and does nothing.
        m_socket->abort();
        report(-1);
    });
    m_timer->start(timeoutMs);
    m_socket->connectToHost(host, port, QIODevice::ReadWrite, QAbstractSocket::AnyIPProtocol);
}

void RawHttpReply::refuse()
{
    // Queued so that the caller receives the reply and can connect to finished() before it is
    // emitted.
    QMetaObject::invokeMethod(this, [this] {
        if (!m_finished)
            report(-1);
    }, Qt::QueuedConnection);
}

void RawHttpReply::onReadyRead()
{
    m_buffer += m_socket->readAll();
    if (m_finished)
        return;
    // The whole buffer is searched because the blank line may arrive split over two reads.
    if (!m_buffer.contains(kHeaderEnd)) {
        if (m_buffer.size() > kMaxHeaderBytes)
            report(-1);
        return;
    }
    report(parseStatus(m_buffer));
}

void RawHttpReply::report(int status)
{
    if (m_finished)
        return;
    // Set before the socket is closed: close() can emit disconnected() from within this call, and
    // its handler must see the request as done.
    m_finished = true;
    m_timer->stop();
    if (m_socket->isOpen())
        m_socket->close();
    QString body;
    const qsizetype headerEnd = m_buffer.indexOf(kHeaderEnd);
    // A status of 0, an unreadable number, still delivers the body; only -1 leaves it empty.
    if (headerEnd >= 0 && status != -1)
        body = QString::fromUtf8(m_buffer.mid(headerEnd + kHeaderEnd.size()));
    Q_EMIT finished(status, body);
}

HttpRawPost::HttpRawPost(QObject *parent)
    : QObject(parent)
{
}

QByteArray HttpRawPost::encodeForm(const QVariantMap &form)
{
    QByteArray body;
    for (auto it = form.constBegin(); it != form.constEnd(); ++it) {
        if (!body.isEmpty())
            body += '&';
        body += encodeFormPart(it.key());
        body += '=';
        body += encodeFormPart(it.value().toString());
    }
    return body;
}

QByteArray HttpRawPost::buildRequest(const QString &host, const QString &path, const QByteArray &body)
{
    QByteArray request;
    request += "POST " + path.toUtf8() + " HTTP/1.0\r\n";
    request += "Host: " + host.toUtf8() + "\r\n";
    request += "Content-Type: application/x-www-form-urlencoded;charset=UTF-8\r\n";
    // Counts the encoded bytes: a body of "k=a%20b" has length 7.
    request += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    request += "Connection: close\r\n";
    request += "\r\n";
    request += body;
    return request;
}

QObject *HttpRawPost::postUrlEncoded(const QString &host, int port, const QString &path,
                                     const QVariantMap &form, int timeoutMs)
{
    auto *reply = new RawHttpReply(this);
    const Endpoints::HostPort target = Endpoints::deviceWebAddress(host, port);
    // Tested on the replaced address, before the port is narrowed to 16 bits, where 65616 would
    // turn into 80. Host and path go into the header as they are, so a line break in them would
    // start a new header line.
    if (target.port < 1 || target.port > 65535 || target.host.isEmpty() || hasControlCharacters(target.host)
        || hasControlCharacters(path)) {
        reply->refuse();
        return reply;
    }
    const QByteArray request = buildRequest(target.host, path, encodeForm(form));
    reply->start(target.host, quint16(target.port), request, timeoutMs > 0 ? timeoutMs : kDefaultTimeoutMs);
    return reply;
}

QObject *HttpRawPost::postUrlEncoded(const QString &host, int port, const QString &path, const QVariantMap &form)
{
    return postUrlEncoded(host, port, path, form, kDefaultTimeoutMs);
}
