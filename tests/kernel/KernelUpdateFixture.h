#pragma once

// What the update tests share: a kernel pointed at a loopback HTTP peer,
// its data folder, and a record of the replies the kernel has handled.

#include "oKiro.h"

#include "HttpPeer.h"
#include "KernelTestTools.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSettings>
#include <QStandardPaths>
#include <QtTest>

#include <memory>

namespace kupdate {

using okiro::test::HttpPeer;
using okiro::test::HttpRequest;
using okiro::test::HttpResponse;
using ktest::texts;

constexpr int kWaitMs = 5000;

inline QString dataFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/oKiro/");
}

// Empties the data folder (files and sub-folders) and the settings store.
inline void resetState()
{
    QSettings().clear();
    QDir(dataFolder()).removeRecursively();
    QDir().mkpath(dataFolder());
}

inline bool writeFile(const QString &path, const QByteArray &content = "x")
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(content) == content.size();
}

inline QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline QString md5(const QByteArray &data)
{
    return QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Md5).toHex().toUpper());
}

// A firmware file name: kind_version_size_date_md5_rest.
inline QString firmwareName(const QString &kind, const QString &version, const QString &md5Hex,
                            const QString &rest = QStringLiteral("a.bin"))
{
    return QStringLiteral("%1_%2_512_2024-05-01_%3_%4").arg(kind, version, md5Hex, rest);
}

// The kernel's replies as it has handled them: the log's slot is connected
// after the kernel's own, so a recorded reply has already been dealt with.
class ReplyLog : public QObject
{
public:
    explicit ReplyLog(oKiro &kernel)
    {
        auto *network = kernel.findChild<QNetworkAccessManager *>();
        if (network) {
            connect(network, &QNetworkAccessManager::finished, this,
                    [this](QNetworkReply *reply) { m_urls << reply->request().url().toString(); });
        }
    }
    int count(const QString &part) const
    {
        int n = 0;
        for (const QString &url : m_urls)
            n += url.contains(part) ? 1 : 0;
        return n;
    }
    bool waitFor(const QString &part, int atLeast = 1) const
    {
        return QTest::qWaitFor([&] { return count(part) >= atLeast; }, kWaitMs);
    }

private:
    QStringList m_urls;
};

// Requests the peer received whose query starts with `queryStart`.
inline int requestsWithQuery(const HttpPeer &peer, const QByteArray &queryStart)
{
    int n = 0;
    const QList<HttpRequest> requests = peer.requests();
    for (const HttpRequest &r : requests)
        n += r.query.startsWith(queryStart) ? 1 : 0;
    return n;
}

inline int requestsWithPath(const HttpPeer &peer, const QByteArray &path)
{
    int n = 0;
    const QList<HttpRequest> requests = peer.requests();
    for (const HttpRequest &r : requests)
        n += r.path == path ? 1 : 0;
    return n;
}

// A clean data folder and settings store, and a fresh peer on loopback
// (null if it cannot listen). With `answerFirmwareList` the peer answers the
// firmware-list request that follows the kernel's program-version check.
inline std::unique_ptr<HttpPeer> freshStateAndPeer(bool answerFirmwareList)
{
    resetState();
    auto peer = std::make_unique<HttpPeer>();
    if (!peer->listen())
        return nullptr;
    if (answerFirmwareList)
        peer->setResponse("/app.php", HttpResponse::ok("firmwareFileList"));
    return peer;
}

// Points the update service and the program-download site at the peer, then
// builds the kernel (which sends its program-version request at once).
inline std::unique_ptr<oKiro> makeKernel(const HttpPeer &peer)
{
    qputenv("OKIRO_UPDATE_BASE_URL", peer.baseUrl().toUtf8());
    qputenv("OKIRO_PROGRAM_UPDATE_URL", (peer.baseUrl() + QStringLiteral("downloads/getUpdate.php?macos")).toUtf8());
    return std::make_unique<oKiro>();
}

inline QStringList entryAt(const oKiro &kernel, int index)
{
    return kernel.availableFirmwares().value(index).toStringList();
}

} // namespace kupdate
