/*
 * Accepts loopback connections, gathers bytes per socket until one whole request is in, records it
 * and writes the response set for its path. An entry in m_buffers doubles as the connection's
 * state: a socket has one only while its request is incomplete. All reading and delayed writing
 * runs from socket signals and timers, so the owning thread must keep its event loop turning.
 */
#include "HttpPeer.h"

#include <QFile>
#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace okiro::test {

QByteArray HttpRequest::header(const QByteArray &name) const
{
    for (const auto &h : headers) {
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return h.second;
    }
    return {};
}

HttpResponse HttpResponse::ok(const QByteArray &body)
{
    HttpResponse r;
    r.body = body;
    return r;
}

HttpResponse HttpResponse::withStatus(int status, const QByteArray &reason, const QByteArray &body)
{
    HttpResponse r;
    r.status = status;
    r.reason = reason;
    r.body = body;
    return r;
}

HttpResponse HttpResponse::stall()
{
    HttpResponse r;
    r.mode = Mode::Stall;
    return r;
}

// With chunkSize 0 the whole response goes out as one piece and delayMs has no effect. Without
// announceLength the client can tell the end of the body only from the close.
HttpResponse HttpResponse::slow(const QByteArray &body, int chunkSize, int delayMs, bool announceLength)
{
    HttpResponse r;
    r.body = body;
    r.chunkSize = chunkSize;
    r.delayMs = delayMs;
    r.announceLength = announceLength;
    return r;
}

HttpResponse HttpResponse::raw(const QList<QByteArray> &pieces, int delayMs, bool closeAfter)
{
    HttpResponse r;
    r.mode = Mode::Raw;
    r.rawPieces = pieces;
    r.delayMs = delayMs;
    r.closeAfter = closeAfter;
    return r;
}

HttpResponse HttpResponse::file(const QString &filePath)
{
    QFile f(filePath);
    // A file that cannot be opened becomes a 404 with an empty body.
    if (!f.open(QIODevice::ReadOnly))
        return withStatus(404, "Not Found");
    return ok(f.readAll());
}

HttpPeer::HttpPeer(QObject *parent)
    : QObject(parent)
    , m_server(new QTcpServer(this))
    , m_default(HttpResponse::withStatus(404, "Not Found", "not found"))
{
    connect(m_server, &QTcpServer::newConnection, this, &HttpPeer::onNewConnection);
}

HttpPeer::~HttpPeer() = default;

bool HttpPeer::listen()
{
    // Port 0 lets the system pick, so port() and baseUrl() are meaningful only after this has
    // succeeded.
    return m_server->listen(QHostAddress::LocalHost, 0);
}

quint16 HttpPeer::port() const
{
    return m_server->serverPort();
}

QString HttpPeer::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1/").arg(port());
}

void HttpPeer::setResponse(const QByteArray &path, const HttpResponse &response)
{
    // The key must match the request's path byte for byte, leading slash and percent-encoding
    // included.
    m_responses.insert(path, response);
}

void HttpPeer::setDefaultResponse(const HttpResponse &response)
{
    m_default = response;
}

void HttpPeer::onNewConnection()
{
    // One signal may stand for several waiting connections, hence the loop.
    while (QTcpSocket *socket = m_server->nextPendingConnection()) {
        socket->setParent(this);
        ++m_openConnections;
        m_buffers.insert(socket, {});
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            --m_openConnections;
            m_buffers.remove(socket);
            // Deferred because the socket is still emitting this signal. Its deletion also drops a
            // pending sendPieces timer.
            socket->deleteLater();
        });
    }
}

void HttpPeer::onReadyRead(QTcpSocket *socket)
{
    if (!m_buffers.contains(socket)) {
        socket->readAll(); // already answered: one request per connection
        return;
    }
    QByteArray &buffer = m_buffers[socket];
    buffer += socket->readAll();
    // The limit covers header and body together; an oversized request is neither recorded nor
    // answered.
    if (buffer.size() > kMaxRequestBytes) {
        m_buffers.remove(socket);
        socket->disconnectFromHost();
        return;
    }
    // Parsing restarts from the buffer's beginning on each arrival until the request is complete.
    const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
    if (headerEnd < 0)
        return;

    HttpRequest request;
    const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
    // value() yields an empty field where the request line is too short, instead of an
    // out-of-range access.
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    request.method = requestLine.value(0);
    const QByteArray target = requestLine.value(1);
    request.version = requestLine.value(2);
    const qsizetype q = target.indexOf('?');
    request.path = q < 0 ? target : target.left(q);
    request.query = q < 0 ? QByteArray() : target.mid(q + 1);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines.at(i).trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon > 0)
            request.headers.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
    }
    // A missing or unreadable length counts as 0. With headerEnd 40 and length 5, total is 49 and
    // the body starts at 44.
    const qsizetype length = request.header("Content-Length").toLongLong();
    const qsizetype total = headerEnd + 4 + std::max<qsizetype>(length, 0);
    if (buffer.size() < total)
        return;
    request.body = buffer.mid(headerEnd + 4, total - headerEnd - 4);
    request.raw = buffer.left(total);
    // Ends the use of buffer, which refers into this entry; later bytes on the socket are then
    // discarded.
    m_buffers.remove(socket);

    // Stored before the signal so a directly connected slot finds it in requests(); the response
    // is looked up afterwards, so that slot can still change it.
    m_requests.append(request);
    Q_EMIT requestReceived();
    answer(socket, m_responses.value(request.path, m_default));
}

void HttpPeer::answer(QTcpSocket *socket, const HttpResponse &response)
{
    switch (response.mode) {
    case HttpResponse::Mode::Stall:
        // The connection stays open and counted until the client closes it.
        return;
    case HttpResponse::Mode::Raw:
        sendPieces(socket, response.rawPieces, response.delayMs, response.closeAfter);
        return;
    case HttpResponse::Mode::Answer:
        break;
    }
    QByteArray head = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + response.reason + "\r\n";
    for (const auto &h : response.headers)
        head += h.first + ": " + h.second + "\r\n";
    if (response.announceLength)
        head += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
    head += "Connection: close\r\n\r\n";

    // In chunks the head is a piece of its own: a 10-byte body with chunkSize 4 gives head, 4, 4,
    // 2, with three pauses.
    QList<QByteArray> pieces{head};
    if (response.chunkSize > 0) {
        for (qsizetype at = 0; at < response.body.size(); at += response.chunkSize)
            pieces.append(response.body.mid(at, response.chunkSize));
    } else {
        pieces.first() += response.body;
    }
    sendPieces(socket, pieces, response.delayMs, true);
}

void HttpPeer::sendPieces(QTcpSocket *socket, QList<QByteArray> pieces, int delayMs, bool closeAfter)
{
    if (pieces.isEmpty()) {
        if (closeAfter)
            socket->disconnectFromHost();
        return;
    }
    socket->write(pieces.takeFirst());
    // Hands the piece to the system now, so that it is not merged with the next in Qt's write
    // buffer.
    socket->flush();
    if (pieces.isEmpty()) {
        if (closeAfter)
            socket->disconnectFromHost();
        return;
    }
    // The socket is the timer's context: a connection closed meanwhile
    // cancels the rest.
    QTimer::singleShot(delayMs, socket, [this, socket, pieces, delayMs, closeAfter] {
        if (socket->state() == QAbstractSocket::ConnectedState)
            sendPieces(socket, pieces, delayMs, closeAfter);
    });
}

} // namespace okiro::test
