/*
 * Gives QML tests a fake device and a scripted HTTP server, and points the program at them through
 * environment variables. PeerHost creates a wrapper, starts it, and keeps a guarded pointer to it
 * until stopAll(). Starting comes first because ports are read from a listening peer and then
 * written to the environment. The wrappers also translate between the loose number and string
 * types of QML and the fixed-width ones of the peers. A stopped wrapper restores its variable and
 * schedules its own deletion, so a test must not use it afterwards.
 */
#include "HarnessPeers.h"

#include "oKiro.h"

#include <QMetaEnum>
#include <QQmlEngine>
#include <QTcpSocket>

namespace okiro::test {

namespace {

// A phrase given by the test wins. A status outside the table, such as 418, still gets a non-empty
// phrase, "Status".
QByteArray reasonFor(int status, const QString &given)
{
    if (!given.isEmpty())
        return given.toLatin1();
    switch (status) {
    case 200: return "OK";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 400: return "Bad Request";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    case 503: return "Service Unavailable";
    default: return "Status";
    }
}

// The last three numbers before `extra` go out as double, which holds every unsigned 32-bit value
// exactly; as an int, 4294967295 would become -1. Only the payload's size is listed, the bytes are
// fetched by index.
QVariantMap describe(const FakeDevice::Received &message)
{
    return {
        {QStringLiteral("action"), int(message.action)},
        {QStringLiteral("type"), int(message.type)},
        {QStringLiteral("sender"), int(message.sender)},
        {QStringLiteral("parameter"), double(message.parameter)},
        {QStringLiteral("crc"), double(message.crc)},
        {QStringLiteral("length"), double(message.length)},
        {QStringLiteral("extra"), int(message.extra)},
        {QStringLiteral("headerOk"), message.headerOk},
        {QStringLiteral("payloadOk"), message.payloadOk},
        {QStringLiteral("payloadSize"), int(message.payload.size())},
    };
}

} // namespace

void EnvironmentOverride::set(const char *name, const QByteArray &value)
{
    // Undo the earlier override first. Otherwise a second set() would save the first one's value
    // as the original: unset, then "1", then "2" would end with "1" put back.
    restore();
    m_name = name;
    // An unset variable and one set to nothing both read as an empty array, so this flag decides
    // whether restore() writes back or unsets.
    m_hadPrevious = qEnvironmentVariableIsSet(name);
    m_previous = qgetenv(name);
    qputenv(name, value);
}

void EnvironmentOverride::restore()
{
    // An empty name means that nothing is overridden. This lets stop() restore early and the
    // destructor call restore() again without effect.
    if (m_name.isEmpty())
        return;
    if (m_hadPrevious)
        qputenv(m_name.constData(), m_previous);
    else
        qunsetenv(m_name.constData());
    m_name.clear();
}

// ---- the fake device ----

DevicePeer::DevicePeer(FakeDevice::Role role, QObject *parent)
    : QObject(parent), m_device(role)
{
    connect(&m_device, &FakeDevice::clientConnected, this, &DevicePeer::clientChanged);
    connect(&m_device, &FakeDevice::clientDisconnected, this, &DevicePeer::clientChanged);
    connect(&m_device, &FakeDevice::messageReceived, this, &DevicePeer::receivedChanged);
}

bool DevicePeer::start()
{
    // The port is read only once the device listens. A failed start leaves the environment as it
    // was.
    if (!m_device.listen())
        return false;
    m_port.set("OKIRO_DEVICE_PORT", QByteArray::number(m_device.port()));
    return true;
}

QString DevicePeer::role() const
{
    // The enum's key is the text, so Role::Dash reads as "Dash". startDevice() takes that spelling
    // too, as it ignores case.
    return QString::fromLatin1(QMetaEnum::fromType<FakeDevice::Role>().valueToKey(int(m_device.role())));
}

QVariantList DevicePeer::received() const
{
    QVariantList list;
    for (const FakeDevice::Received &message : m_device.received())
        list.append(describe(message));
    return list;
}

// A negative parameter matches any. With two messages of one action and type and the parameters 0
// and 7, the count is 2 by default and 1 for 7.
int DevicePeer::receivedCount(int action, int type, double parameter) const
{
    int count = 0;
    for (const FakeDevice::Received &message : m_device.received()) {
        if (message.action == action && message.type == type
            && (parameter < 0 || double(message.parameter) == parameter))
            ++count;
    }
    return count;
}

QByteArray DevicePeer::receivedPayload(int index) const
{
    const auto &all = m_device.received();
    // An index outside the list gives an empty array, which a test cannot tell from a message
    // without payload; `payloadSize` and the list's length can settle it.
    return index >= 0 && index < all.size() ? all.at(index).payload : QByteArray();
}

QByteArray DevicePeer::receivedPasswordArea(int index) const
{
    const auto &all = m_device.received();
    return index >= 0 && index < all.size() ? all.at(index).passwordArea : QByteArray();
}

QByteArray DevicePeer::receivedData(int index) const
{
    return FakeDevice::gunzip(receivedPayload(index));
}

void DevicePeer::clearReceived()
{
    m_device.clearReceived();
    // The constructor forwards only messageReceived to this signal, so clearing has to announce
    // itself.
    emit receivedChanged();
}

bool DevicePeer::setFault(const QString &name)
{
    bool ok = false;
    // Key names are matched with their case: "silent" is unknown where "Silent" is not. An unknown
    // name leaves the present fault mode in force.
    const int value = QMetaEnum::fromType<FakeDevice::Fault>().keyToValue(name.toLatin1().constData(), &ok);
    if (ok)
        m_device.setFault(FakeDevice::Fault(value));
    return ok;
}

bool DevicePeer::takeImageOf(QObject *kernel)
{
    const auto *core = qobject_cast<oKiro *>(kernel);
    if (!core)
        return false;
    // Each role other than Dash, the boot loader included, gets the PDM image.
    m_device.setImage(m_device.role() == FakeDevice::Role::Dash ? core->dashImageBytes() : core->pdmImageBytes());
    return true;
}

QByteArray DevicePeer::refLap() const
{
    // A null array reaches QML as an ArrayBuffer whose length cannot be read.
    const QByteArray lap = m_device.refLap();
    return lap.isNull() ? QByteArray("", 0) : lap;
}

void DevicePeer::sendCommand(int command, double parameter, int extra, const QByteArray &passwordArea)
{
    // The parameter is a double so that QML can pass the full unsigned range; it must lie between
    // 0 and 4294967295, as C++ leaves other conversions undefined. Command and extra keep their
    // low 8 bits: 257 becomes 1.
    m_device.sendCommand(uint8_t(command), uint32_t(parameter), uint8_t(extra), passwordArea);
}

void DevicePeer::sendData(int type, double parameter, const QByteArray &payload, int extra)
{
    m_device.sendData(uint8_t(type), uint32_t(parameter), payload, uint8_t(extra));
}

void DevicePeer::stop()
{
    // Automatic answers end before the client is dropped. deleteLater() waits for the event loop,
    // so the QML call that led here still returns to a living object.
    m_device.setAutoReply(false);
    if (m_device.hasClient())
        m_device.closeConnection();
    m_port.restore();
    deleteLater();
}

// ---- the HTTP server ----

HttpPeerHandle::HttpPeerHandle(QObject *parent) : QObject(parent)
{
    connect(&m_peer, &HttpPeer::requestReceived, this, &HttpPeerHandle::requestsChanged);
}

bool HttpPeerHandle::start()
{
    return m_peer.listen();
}

QVariantList HttpPeerHandle::requests() const
{
    QVariantList list;
    for (const HttpRequest &request : m_peer.requests()) {
        // Header names as keys in lower case: they are case-insensitive.
        QVariantMap headers;
        // insert() replaces, so of a header that was sent twice the later entry stays.
        for (const auto &header : request.headers)
            headers.insert(QString::fromLatin1(header.first.toLower()), QString::fromUtf8(header.second));
        list.append(QVariantMap{
            {QStringLiteral("method"), QString::fromLatin1(request.method)},
            {QStringLiteral("path"), QString::fromUtf8(request.path)},
            {QStringLiteral("query"), QString::fromUtf8(request.query)},
            {QStringLiteral("headers"), headers},
            {QStringLiteral("body"), QString::fromUtf8(request.body)},
        });
    }
    return list;
}

// One override serves all services, so pointing at a second one puts the first one's variable
// back. An unknown service returns false and leaves the earlier override alone. `path` has no
// effect for "deviceWeb".
bool HttpPeerHandle::pointAt(const QString &service, const QString &path)
{
    if (service == QLatin1String("deviceWeb"))
        m_override.set("OKIRO_DEVICE_WEB_PORT", QByteArray::number(port()));
    else if (service == QLatin1String("updates"))
        m_override.set("OKIRO_UPDATE_BASE_URL", (baseUrl() + path).toUtf8());
    else if (service == QLatin1String("programUpdate"))
        m_override.set("OKIRO_PROGRAM_UPDATE_URL", (baseUrl() + path).toUtf8());
    else
        return false;
    return true;
}

void HttpPeerHandle::setResponse(const QString &path, int status, const QByteArray &body, const QString &reason)
{
    m_peer.setResponse(path.toUtf8(), HttpResponse::withStatus(status, reasonFor(status, reason), body));
}

void HttpPeerHandle::setDefaultResponse(int status, const QByteArray &body, const QString &reason)
{
    m_peer.setDefaultResponse(HttpResponse::withStatus(status, reasonFor(status, reason), body));
}

void HttpPeerHandle::closeWithoutReply(const QString &path)
{
    m_peer.setResponse(path.toUtf8(), HttpResponse::raw({}, 0, true));
}

void HttpPeerHandle::stall(const QString &path)
{
    m_peer.setResponse(path.toUtf8(), HttpResponse::stall());
}

void HttpPeerHandle::setDelayedResponse(const QString &path, const QByteArray &body, int delayMs)
{
    // The second argument is the full body length, 5000 for 5000 bytes, and 1 rather than 0 for an
    // empty body.
    m_peer.setResponse(path.toUtf8(), HttpResponse::slow(body, int(qMax<qsizetype>(body.size(), 1)), delayMs, true));
}

// Only the path is searched, with case and without the query. An empty `part` counts every
// request.
int HttpPeerHandle::requestCount(const QString &part) const
{
    int count = 0;
    for (const HttpRequest &request : m_peer.requests()) {
        if (QString::fromUtf8(request.path).contains(part))
            ++count;
    }
    return count;
}

void HttpPeerHandle::stop()
{
    m_override.restore();
    deleteLater();
}

// ---- the peers of one file ----

DevicePeer *PeerHost::startDevice(const QString &role, QObject *kernel)
{
    FakeDevice::Role deviceRole;
    if (role.compare(QLatin1String("dash"), Qt::CaseInsensitive) == 0)
        deviceRole = FakeDevice::Role::Dash;
    else if (role.compare(QLatin1String("pdm"), Qt::CaseInsensitive) == 0)
        deviceRole = FakeDevice::Role::Pdm;
    else if (role.compare(QLatin1String("pdmBootLoader"), Qt::CaseInsensitive) == 0)
        deviceRole = FakeDevice::Role::PdmBootLoader;
    else
        return nullptr;

    auto *peer = new DevicePeer(deviceRole, this);
    // Nothing else holds the peer yet, so a failed one can be deleted on the spot.
    if (!peer->start()) {
        delete peer;
        return nullptr;
    }
    // Explicit C++ ownership keeps the JavaScript garbage collector from deleting the peer when a
    // test drops its reference.
    QQmlEngine::setObjectOwnership(peer, QQmlEngine::CppOwnership);
    m_peers.append(peer);
    // Redialling has to follow start(), which has put the new port into the environment. Its
    // result is ignored: the peer is returned even when no redial was possible.
    if (kernel)
        redial(kernel);
    return peer;
}

HttpPeerHandle *PeerHost::startHttp()
{
    auto *peer = new HttpPeerHandle(this);
    if (!peer->start()) {
        delete peer;
        return nullptr;
    }
    QQmlEngine::setObjectOwnership(peer, QQmlEngine::CppOwnership);
    m_peers.append(peer);
    return peer;
}

bool PeerHost::redial(QObject *kernel)
{
    auto *core = qobject_cast<oKiro *>(kernel);
    if (!core || !core->linkSocket())
        return false;
    // Dropping the socket takes the link offline; the supervision tick then
    // dials the address the overrides name now.
    core->linkSocket()->abort();
    core->wifi_keepOnlineTimeout();
    return true;
}

void PeerHost::stopAll()
{
    // Newest first, because overrides of one variable nest. If the first device found port A and
    // set B, and the second found B and set C, this order restores B, then A; the other way round
    // would leave B behind.
    for (auto it = m_peers.crbegin(); it != m_peers.crend(); ++it) {
        // The pointer is null for a peer that is already deleted, and both casts then fail. One
        // whose deletion is still pending is stopped again, which finds its override already
        // restored.
        const QPointer<QObject> &peer = *it;
        if (auto *device = qobject_cast<DevicePeer *>(peer))
            device->stop();
        else if (auto *http = qobject_cast<HttpPeerHandle *>(peer))
            http->stop();
    }
    m_peers.clear();
}

} // namespace okiro::test
