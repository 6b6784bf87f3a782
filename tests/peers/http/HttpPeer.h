#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>

class QTcpServer;
class QTcpSocket;

namespace okiro::test {

using HttpHeaders = QList<QPair<QByteArray, QByteArray>>;

// One request as it crossed the wire.
struct HttpRequest
{
    QByteArray method;
    QByteArray path;    // without the query
    QByteArray query;   // after "?", still encoded; empty when there is none
    QByteArray version; // e.g. "HTTP/1.1"
    HttpHeaders headers;
    QByteArray body;
    QByteArray raw;     // every byte of the request, header and body

    // The first header of that name (case-insensitive), or empty.
    QByteArray header(const QByteArray &name) const;
};

// What the peer does with a request.
struct HttpResponse
{
    enum class Mode {
        Answer, // status line, headers, body (optionally in slow chunks)
        Stall,  // accept the request and never answer
        Raw,    // send the given pieces exactly as they are
    };
    Mode mode = Mode::Answer;
    int status = 200;
    QByteArray reason = "OK";
    HttpHeaders headers;
    QByteArray body;
    bool announceLength = true; // send Content-Length
    int chunkSize = 0;          // > 0: the body goes out in pieces of this size
    int delayMs = 0;            // pause before each further piece
    QList<QByteArray> rawPieces;
    bool closeAfter = true;     // close the connection after the last piece

    static HttpResponse ok(const QByteArray &body);
    static HttpResponse withStatus(int status, const QByteArray &reason, const QByteArray &body = {});
    static HttpResponse stall();
    static HttpResponse slow(const QByteArray &body, int chunkSize, int delayMs, bool announceLength);
    static HttpResponse raw(const QList<QByteArray> &pieces, int delayMs = 0, bool closeAfter = true);
    // The content of a file, read when the response is made.
    static HttpResponse file(const QString &filePath);
};

// A minimal HTTP/1.1 server on 127.0.0.1 with a port chosen by the system.
// Each connection carries one request; the answer closes it.
class HttpPeer : public QObject
{
    Q_OBJECT
public:
    explicit HttpPeer(QObject *parent = nullptr);
    ~HttpPeer() override;

    bool listen();
    quint16 port() const;
    QString baseUrl() const; // "http://127.0.0.1:<port>/"

    // Answer for a path (without query); unknown paths get the default,
    // which starts as 404.
    void setResponse(const QByteArray &path, const HttpResponse &response);
    void setDefaultResponse(const HttpResponse &response);

    QList<HttpRequest> requests() const { return m_requests; }
    int openConnections() const { return m_openConnections; }

    // Requests larger than this are cut off and the connection closed.
    static constexpr int kMaxRequestBytes = 16 * 1024 * 1024;

Q_SIGNALS:
    void requestReceived();

private:
    void onNewConnection();
    void onReadyRead(QTcpSocket *socket);
    void answer(QTcpSocket *socket, const HttpResponse &response);
    void sendPieces(QTcpSocket *socket, QList<QByteArray> pieces, int delayMs, bool closeAfter);

    QTcpServer *m_server = nullptr;
    QHash<QByteArray, HttpResponse> m_responses;
    HttpResponse m_default;
    QList<HttpRequest> m_requests;
    QHash<QTcpSocket *, QByteArray> m_buffers;
    int m_openConnections = 0;
};

} // namespace okiro::test
