#pragma once

// The loopback peers of tests/peers/ as QML sees them: a fake device in one
// of its roles and the scripted HTTP server, each wrapped in a small object
// that a test starts through `harness`, scripts, reads and stops. Starting a
// peer points the program's address override at it (the kernel reads the
// overrides at every connection attempt); stopping it puts the closed port
// back. README.md of this folder shows their use.

#include "FakeDevice.h"
#include "HttpPeer.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

namespace okiro::test {

// Sets an environment variable for as long as the object lives, then puts
// back the value it found.
class EnvironmentOverride
{
public:
    EnvironmentOverride() = default;
    ~EnvironmentOverride() { restore(); }
    EnvironmentOverride(const EnvironmentOverride &) = delete;
    EnvironmentOverride &operator=(const EnvironmentOverride &) = delete;

    void set(const char *name, const QByteArray &value);
    void restore();

private:
    QByteArray m_name;
    QByteArray m_previous;
    bool m_hadPrevious = false;
};

class DevicePeer : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int port READ port CONSTANT)
    Q_PROPERTY(QString role READ role CONSTANT)
    Q_PROPERTY(bool hasClient READ hasClient NOTIFY clientChanged)
    // Every message the device read from the program, oldest first, as
    // { action, type, sender, parameter, crc, length, extra, headerOk,
    //   payloadOk, payloadSize }.
    Q_PROPERTY(QVariantList received READ received NOTIFY receivedChanged)

public:
    DevicePeer(FakeDevice::Role role, QObject *parent = nullptr);

    bool start();
    int port() const { return m_device.port(); }
    QString role() const;
    bool hasClient() const { return m_device.hasClient(); }
    QVariantList received() const;
    FakeDevice &device() { return m_device; }

    // How many received messages have this action and type (and, when
    // `parameter` is 0 or more, this parameter).
    Q_INVOKABLE int receivedCount(int action, int type, double parameter = -1) const;
    // The payload of received message `index`, as it came (gzip for data
    // messages of the program).
    Q_INVOKABLE QByteArray receivedPayload(int index) const;
    // The same payload inflated, as the device reads a settings section;
    // empty when it is no gzip stream.
    Q_INVOKABLE QByteArray receivedData(int index) const;
    // The 64-byte password area of received message `index`'s header.
    Q_INVOKABLE QByteArray receivedPasswordArea(int index) const;
    Q_INVOKABLE void clearReceived();

    // A fault mode by its name ("None", "Silent", "Garbage", ...); false for
    // an unknown name.
    Q_INVOKABLE bool setFault(const QString &name);
    Q_INVOKABLE void setAutoReply(bool on) { m_device.setAutoReply(on); }
    Q_INVOKABLE void setSerialNumber(double serial) { m_device.setSerialNumber(uint32_t(serial)); }
    Q_INVOKABLE void setFirmwareText(const QString &fourChars) { m_device.setFirmwareText(fourChars.toLatin1()); }
    Q_INVOKABLE void setBoardVariant(int variant) { m_device.setBoardVariant(uint8_t(variant)); }
    Q_INVOKABLE void setSkinMode(int mode) { m_device.setSkinMode(uint8_t(mode)); }
    Q_INVOKABLE int skinMode() const { return m_device.skinMode(); }
    Q_INVOKABLE void setTrip(double trip) { m_device.setTrip(uint32_t(trip)); }
    // Whether a module reports, in its answer to the sync check, that it
    // keeps values across power cycles (true unless set).
    Q_INVOKABLE void setEepromOk(bool ok) { m_device.setEepromOk(ok); }
    // A module locked by a settings password: requests and uploads whose
    // header does not carry this 64-byte digest are refused. Empty: none.
    Q_INVOKABLE void setPasswordDigest(const QByteArray &digest) { m_device.setPasswordDigest(digest); }
    // Gives the device the kernel's own settings image of its kind, so that
    // the kernel's sync check finds both alike.
    Q_INVOKABLE bool takeImageOf(QObject *kernel);
    Q_INVOKABLE QByteArray image() const { return m_device.image(); }
    // The dash's log list, sent whole for GetLogFilesList 1: 9 bytes per
    // file (percent, start and end time, little-endian).
    Q_INVOKABLE void setLogList(const QByteArray &list) { m_device.setLogList(list); }
    // The log file sent for GetLogFile, in packets of `packetSize` bytes.
    Q_INVOKABLE void setLogFile(const QByteArray &file, int packetSize = 1024)
    {
        m_device.setLogFile(file, packetSize);
    }

    // The dash's reference lap (the record, unpacked), sent for GetRefLap;
    // empty: none. refLap() is what it holds now (a lap the program sent
    // replaces it, EraseRefLap empties it).
    Q_INVOKABLE void setRefLap(const QByteArray &record) { m_device.setRefLap(record); }
    Q_INVOKABLE QByteArray refLap() const;

    // The dash's answers to AccelerometerCalibration (X and Y) and to
    // StartLineCalibration (degrees, course in degrees), `delayMs` after the
    // command; until set, it answers neither.
    Q_INVOKABLE void setAccelerometerCalibration(int x, int y, int delayMs = 0)
    {
        m_device.setAccelerometerCalibration(int16_t(x), int16_t(y), delayMs);
    }
    Q_INVOKABLE void setStartLineFix(double lat, double lon, double course, int delayMs = 0)
    {
        m_device.setStartLineFix(lat, lon, course, delayMs);
    }

    // A command frame of the device; `passwordArea` fills the header's 64
    // bytes from offset 16 (zeros behind a shorter one), where some answers
    // carry values (the start-line calibration its position and course).
    Q_INVOKABLE void sendCommand(int command, double parameter = 0, int extra = 0,
                                 const QByteArray &passwordArea = QByteArray());
    Q_INVOKABLE void sendData(int type, double parameter, const QByteArray &payload, int extra = 0);
    Q_INVOKABLE void closeConnection() { m_device.closeConnection(); }
    // Stops listening, drops the client and puts the closed port back.
    Q_INVOKABLE void stop();

signals:
    void clientChanged();
    void receivedChanged();

private:
    FakeDevice m_device;
    EnvironmentOverride m_port;
};

class HttpPeerHandle : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int port READ port CONSTANT)
    Q_PROPERTY(QString baseUrl READ baseUrl CONSTANT)
    // Every request, oldest first, as { method, path, query, body }.
    Q_PROPERTY(QVariantList requests READ requests NOTIFY requestsChanged)

public:
    explicit HttpPeerHandle(QObject *parent = nullptr);

    bool start();
    int port() const { return m_peer.port(); }
    QString baseUrl() const { return m_peer.baseUrl(); }
    QVariantList requests() const;

    // Makes the program address this server: "deviceWeb" (the device's web
    // page port), "updates" (the update-service base, baseUrl + path) or
    // "programUpdate" (the program-version address, baseUrl + path).
    Q_INVOKABLE bool pointAt(const QString &service, const QString &path = QString());
    // The answer for `path` (without query); `reason` defaults by status.
    Q_INVOKABLE void setResponse(const QString &path, int status, const QByteArray &body,
                                 const QString &reason = QString());
    Q_INVOKABLE void setDefaultResponse(int status, const QByteArray &body, const QString &reason = QString());
    // Closes the connection on a request for `path` without a byte of answer.
    Q_INVOKABLE void closeWithoutReply(const QString &path);
    // Reads the request for `path` and never answers.
    Q_INVOKABLE void stall(const QString &path);
    // Answers `path` with 200 and `body`, the body only `delayMs` after the
    // status line and headers.
    Q_INVOKABLE void setDelayedResponse(const QString &path, const QByteArray &body, int delayMs);
    // Connections a client has open now.
    Q_INVOKABLE int openConnections() const { return m_peer.openConnections(); }
    // How many requests had a path containing `part`.
    Q_INVOKABLE int requestCount(const QString &part) const;
    Q_INVOKABLE void stop();

signals:
    void requestsChanged();

private:
    HttpPeer m_peer;
    EnvironmentOverride m_override;
};

// Owns the peers of the file being run; the next file starts without any.
class PeerHost : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // `role`: "dash", "pdm" or "pdmBootLoader". With a kernel object, the
    // kernel drops its link and dials the device at once.
    DevicePeer *startDevice(const QString &role, QObject *kernel);
    HttpPeerHandle *startHttp();
    // Drops the kernel's link and makes its next connection attempt now.
    static bool redial(QObject *kernel);
    void stopAll();

private:
    QList<QPointer<QObject>> m_peers;
};

} // namespace okiro::test
