/*
 * Sends the update service's requests through the network manager it is given and turns the
 * answers into data for the caller. Apart from startFirmwareDownload(), the request methods drop
 * the reply pointer, so a finished reply has to be identified by route(), which rebuilds the known
 * addresses and compares them. Firmware files are handed to m_download, and list replies go
 * through buildFirmwareList(), which also stores the highest versions. openInstaller() works
 * through a launcher passed in at construction, so starting the installer and ending the process
 * can both be replaced.
 */
#include "KernelUpdateClient.h"

#include "Endpoints.h"
#include "ProgramUpdate.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProcess>
#include <QSettings>

#include <algorithm>
#include <cstdlib>
#include <limits>

KernelUpdateClient::InstallerLauncher KernelUpdateClient::systemLauncher()
{
    InstallerLauncher launcher;
    launcher.start = [](const QString &program, const QStringList &arguments) {
        // The result tells only whether the process could be started, not whether the installation
        // succeeds.
        return QProcess::startDetached(program, arguments);
    };
    // The installer replaces this program: leave at once, without running
    // the event loop any further.
    launcher.quit = [] { std::exit(0); };
    return launcher;
}

// m_download is built from m_folder, so m_folder has to be declared before it in the class:
// members are initialised in declaration order, not in the order of this list.
KernelUpdateClient::KernelUpdateClient(QNetworkAccessManager *network, const QString &dataFolder,
                                       InstallerLauncher launcher, QObject *parent)
    : QObject(parent)
    , m_network(network)
    , m_folder(dataFolder)
    , m_download(new FirmwareDownload(m_folder, this))
    , m_launcher(std::move(launcher))
{
}

QNetworkReply *KernelUpdateClient::get(const QUrl &url, int transferTimeoutMs)
{
    QNetworkRequest request(url);
    // Zero or a negative value leaves the request's own timeout setting untouched.
    if (transferTimeoutMs > 0)
        request.setTransferTimeout(transferTimeoutMs);
    return m_network->get(request);
}

void KernelUpdateClient::sendPing()
{
    get(updateservice::pingUrl(Endpoints::updateBaseUrl()), updateservice::kPingTransferTimeoutMs);
}

void KernelUpdateClient::requestFirmwareList(const updateservice::QueryValues &values)
{
    get(updateservice::firmwareListUrl(Endpoints::updateBaseUrl(), values));
}

void KernelUpdateClient::requestHistories(const updateservice::QueryValues &values)
{
    const QString base = Endpoints::updateBaseUrl();
    get(updateservice::dashHistoryUrl(base, values));
    get(updateservice::pdmHistoryUrl(base, values));
}

QNetworkReply *KernelUpdateClient::startFirmwareDownload(const QString &fileName, const QString &firmwareType)
{
    const QUrl url = updateservice::firmwareFileUrl(Endpoints::updateBaseUrl(), fileName, firmwareType);
    // Both checks come before get(), so a name that yields no valid address or no local path sends
    // no request.
    if (!url.isValid() || m_folder.filePath(fileName).isEmpty())
        return nullptr;
    QNetworkReply *reply = get(url);
    if (!m_download->start(reply, fileName))
        return nullptr;
    return reply;
}

// For the list and history routes, values must equal those the request was built with. If one of
// them, or the base address, has changed since, the rebuilt address no longer matches and the
// reply ends up as Route::Other.
KernelUpdateClient::Route KernelUpdateClient::route(const QNetworkReply *reply,
                                                    const updateservice::QueryValues &values) const
{
    if (!reply)
        return Route::Other;
    // The address the request was sent to: a followed redirect must not
    // make a reply unrecognisable.
    const QString address = reply->request().url().toString();
    const QString base = Endpoints::updateBaseUrl();
    if (address == updateservice::pingUrl(base).toString())
        return Route::Ping;
    if (address == updateservice::firmwareListUrl(base, values).toString())
        return Route::FirmwareList;
    if (address == updateservice::dashHistoryUrl(base, values).toString())
        return Route::DashHistory;
    if (address == updateservice::pdmHistoryUrl(base, values).toString())
        return Route::PdmHistory;
    if (address == updateservice::programVersionUrl().toString())
        return Route::ProgramVersion;
    return Route::Other;
}

std::optional<QVariantList> KernelUpdateClient::buildFirmwareList(const QString &body,
                                                                const QString &currFirmwareVersion,
                                                                const QString &pdmCurrFirmwareVersion,
                                                                QSettings &store) const
{
    // Returning nullopt before the store is touched lets the caller tell a body that is no list
    // from a valid list without entries.
    if (!firmware::isListReply(body))
        return std::nullopt;
    const firmware::FirmwareList list = firmware::buildFirmwareList(firmware::parseListReply(body), m_folder,
                                                                    currFirmwareVersion, pdmCurrFirmwareVersion);
    // A device the list does not name keeps the value stored earlier.
    if (list.maxDashVersion > 0)
        store.setValue(QLatin1String(FirmwareNotice::kDashMaxKey), list.maxDashVersion);
    if (list.maxPdmVersion > 0)
        store.setValue(QLatin1String(FirmwareNotice::kPdmMaxKey), list.maxPdmVersion);
    store.sync();
    return list.entries;
}

bool KernelUpdateClient::takeFirmwareCheckPending()
{
    // Reading also clears the flag, so one pending check is handed out once and a second call gets
    // false until the flag is set again.
    const bool pending = m_firmwareCheckPending;
    m_firmwareCheckPending = false;
    return pending;
}

FirmwareNotice::Result KernelUpdateClient::checkFirmwareNotice(bool deviceConnected, const FirmwareNotice::Device &dash,
                                                               const FirmwareNotice::Device &pdm)
{
    return m_notice.check(deviceConnected, dash, pdm);
}

std::optional<uint> KernelUpdateClient::downloadPercent(qlonglong received, qlonglong total)
{
    // Qt reports an unknown total as -1; that and 0 give no percentage.
    if (total <= 0)
        return std::nullopt;
    if (received <= 0)
        return 0u;
    // This also covers more bytes than announced: 120 of 100 gives 100.
    if (received >= total)
        return 100u;
    // received < total here; keep the product inside the type's range
    if (received <= std::numeric_limits<qlonglong>::max() / 100)
        return uint(received * 100 / total);
    // Reached only when received is above a hundredth of the type's maximum. total is larger
    // still, so total / 100 cannot be zero. Dividing first avoids the overflow: 4e18 of 8e18
    // becomes 4e18 / 8e16, which is 50.
    return uint(std::min<qlonglong>(received / (total / 100), 100));
}

QString KernelUpdateClient::openInstaller()
{
    const QString path = programupdate::installerFilePath();
    // A launcher without a start function counts as not started, so the caller then gets the text
    // with the path instead of a failed call.
    const bool started = m_launcher.start && m_launcher.start(QStringLiteral("open"), {path});
    if (!started)
        return installerNotStartedText(path);
    if (m_launcher.quit)
        m_launcher.quit();
    // An empty string means the installer was started. With the system launcher this line is not
    // reached, because its quit function ends the process.
    return QString();
}

QString KernelUpdateClient::installerNotStartedText(const QString &installerPath)
{
    return QStringLiteral("Не удалось открыть установщик обновления\n\nоткройте файл вручную:\n") + installerPath;
}
