// The update service, firmware downloads and the program update.
//
// Every reply of the kernel's network access manager arrives in
// webServerReply and is sent to its branch by the address it was asked
// for; the firmware download is recognised by its reply object. The
// request building, the download and the notice live in KernelUpdateClient
// and the net folder; the slots here only join them to the kernel's state.

#include "oKiro.h"

#include "Endpoints.h"
#include "FirmwareDownload.h"
#include "FirmwareFiles.h"
#include "FirmwareNotice.h"
#include "LibraryLocation.h"
#include "KernelUpdateClient.h"
#include "OkiroEnums.h"
#include "ProgramUpdate.h"
#include "UpdateService.h"

#include <QNetworkReply>
#include <QTimer>

namespace {

// The values every list and history request carries, as they are now: a
// reply asked for with other values no longer matches its address.
updateservice::QueryValues queryValues(oKiro &kernel)
{
    updateservice::QueryValues values;
    values.currFirmwareVersion = kernel.currFirmwareVersion();
    values.clientVersion = kernel.oKiroClientVersion();
    values.serialNum = kernel.store().value(QStringLiteral("serialNum"), QStringLiteral("0")).toString();
    values.pdmSerialNum = kernel.pdmSerialNum();
    values.pdmCurrFirmwareVersion = kernel.store().value(QStringLiteral("pdmCurrFirmwareVersion")).toString();
    return values;
}

FirmwareNotice::Device noticeDevice(QSettings &store, const char *toldKey, const char *maxKey,
                                    const QString &currentVersion)
{
    FirmwareNotice::Device device;
    device.toldVersion = store.value(QLatin1String(toldKey), QLatin1String(FirmwareNotice::kToldDefault)).toString();
    device.currentVersion = currentVersion;
    device.maxAvailable = store.value(QLatin1String(maxKey), 0).toDouble();
    return device;
}

} // namespace

QString oKiro::privacyPageUrl() const
{
    return Endpoints::privacyPageUrl();
}

QString oKiro::programDownloadsUrl() const
{
    return Endpoints::programDownloadsUrl();
}

QString oKiro::deviceWebUrl() const
{
    return Endpoints::deviceWebUrl();
}

void oKiro::initUpdateClient()
{
    m_updateClient = new KernelUpdateClient(m_network, m_dataFolder, KernelUpdateClient::systemLauncher(), this);
    // The download is over once it has timed out: the page stops waiting.
    connect(m_updateClient->firmwareDownload(), &FirmwareDownload::timedOut, this,
            [this] { endFirmwareDownload(true); });
}

void oKiro::endFirmwareDownload(bool announce)
{
    m_firmwareDownloadTimer->stop();
    if (announce)
        setDownloadingFileName(QString());
    else
        m_downloadingFileName.clear();
    reportProgress(oKiroEnums::FirmwareDownloadWork, 100);
}

void oKiro::ping_remote_timeout()
{
    if (m_pingTimer->interval() != updateservice::kPingIntervalMs)
        m_pingTimer->setInterval(updateservice::kPingIntervalMs);
    m_updateClient->sendPing();
}

void oKiro::webServerFileListRequest()
{
    if (updateservice::listFromLocalFilesOnly(m_oKiroStatus, m_isServerOnline)) {
        getLocalFirmwaresList();
        return;
    }
    const updateservice::QueryValues values = queryValues(*this);
    m_updateClient->requestFirmwareList(values);
    m_updateClient->requestHistories(values);
}

void oKiro::webServerReply(QNetworkReply *reply)
{
    using Route = KernelUpdateClient::Route;
    if (!reply)
        return;
    reply->deleteLater();
    FirmwareDownload *download = m_updateClient->firmwareDownload();
    const Route route = m_updateClient->route(reply, queryValues(*this));

    if (reply->error() != QNetworkReply::NoError) {
        if (route == Route::Ping) {
            setIsServerOnline(false);
            return;
        }
        // A failed download is over: the page stops waiting for it.
        if (download->fail(reply))
            endFirmwareDownload(false);
        Q_EMIT availableFirmwaresChanged();
        return;
    }

    const QByteArray bytes = reply->readAll();
    const QString body = QString::fromUtf8(bytes);
    switch (route) {
    case Route::Ping:
        if (body == QLatin1String("pong"))
            setIsServerOnline(true);
        return;
    case Route::FirmwareList:
        if (auto list = m_updateClient->buildFirmwareList(body, m_currFirmwareVersion, m_pdmCurrFirmwareVersion,
                                                          m_store)) {
            m_availableFirmwares = *list;
            if (m_updateClient->takeFirmwareCheckPending())
                checkFirmwareVersion();
            Q_EMIT availableFirmwaresChanged();
        }
        break;
    case Route::DashHistory:
    case Route::PdmHistory:
        if (!firmware::isHistoryReply(body))
            break;
        (route == Route::DashHistory ? m_updatesHistory : m_pdmUpdatesHistory) = body;
        Q_EMIT availableFirmwaresChanged();
        m_store.setValue(route == Route::DashHistory ? QStringLiteral("updatesHistory")
                                                     : QStringLiteral("pdmUpdatesHistory"),
                         body);
        break;
    case Route::ProgramVersion:
    case Route::Other:
        break;
    }

    if (download->isCurrent(reply)) {
        m_firmwareDownloadTimer->stop();
        // Announced only when the body matched its checksum and was written
        // completely; a failed write leaves no file and says nothing.
        if (download->finish(reply, bytes) == FirmwareDownload::Outcome::Saved)
            Q_EMIT showInfoMessage(FirmwareDownload::savedText(m_oKiroStatus != oKiroEnums::oKiroOffline));
        endFirmwareDownload(true);
        webServerFileListRequest();
    }

    if (route == Route::ProgramVersion) {
        switch (programupdate::judgeVersionReply(body, kClientVersion)) {
        case programupdate::VersionVerdict::Newer:
            Q_EMIT newClientVersionFound(body);
            break;
        case programupdate::VersionVerdict::NotNewer:
            m_updateClient->setFirmwareCheckPending();
            m_updateClient->requestFirmwareList(queryValues(*this));
            break;
        case programupdate::VersionVerdict::Ignore:
            break;
        }
    }
}

void oKiro::webServerDownloadFile(QString fileName, QString firmwareType)
{
    // One that replaces a download under way ends that one's progress.
    if (m_updateClient->firmwareDownload()->isPending())
        reportProgress(oKiroEnums::FirmwareDownloadWork, 100);
    // A name that is not a plain base name is neither asked for nor saved.
    QNetworkReply *reply = m_updateClient->startFirmwareDownload(fileName, firmwareType);
    if (!reply)
        return;
    FirmwareDownload *download = m_updateClient->firmwareDownload();
    connect(reply, &QNetworkReply::downloadProgress, this, [this, download, reply](qint64 received, qint64 total) {
        if (download->isCurrent(reply))
            webServerUpdateDownloadProgress(received, total);
    });
    setDownloadingFileName(download->localPath());
    m_firmwareDownloadTimer->start();
}

void oKiro::webServerUpdateDownloadProgress(qlonglong bytesReceived, qlonglong bytesTotal)
{
    if (m_updateClient->firmwareDownload()->isPending())
        m_firmwareDownloadTimer->start();
    if (const auto percent = KernelUpdateClient::downloadPercent(bytesReceived, bytesTotal))
        reportProgress(oKiroEnums::FirmwareDownloadWork, *percent);
}

void oKiro::downloadTimeout()
{
    m_firmwareDownloadTimer->stop();
    // Aborts the current reply; its end then arrives as a failed reply that
    // no longer counts as the download.
    m_updateClient->firmwareDownload()->onTimeout();
}

void oKiro::getLocalFirmwaresList()
{
    // A download under way is forgotten, and so ends here.
    const bool downloading = m_updateClient->firmwareDownload()->isPending() || !m_downloadingFileName.isEmpty();
    m_updateClient->firmwareDownload()->clear();
    m_firmwareDownloadTimer->stop();
    if (downloading)
        endFirmwareDownload(false);

    const firmware::FirmwareFolder &folder = m_updateClient->folder();
    folder.ensureExists();
    QStringList files = folder.files();
    files.removeIf(library::isLibraryFile);
    if (files.isEmpty()) {
        m_availableFirmwares.clear();
        m_updatesHistory = firmware::noLocalFilesText();
    } else {
        m_availableFirmwares = firmware::localFirmwareList(folder, m_currFirmwareVersion);
    }
    Q_EMIT availableFirmwaresChanged();
}

void oKiro::deleteLocalFile(QString fileName)
{
    // Refuses any name that would reach outside the data folder.
    m_updateClient->folder().remove(fileName);
    webServerFileListRequest();
}

void oKiro::checkFirmwareVersion()
{
    const FirmwareNotice::Device dash = noticeDevice(m_store, FirmwareNotice::kDashToldKey,
                                                     FirmwareNotice::kDashMaxKey, m_currFirmwareVersion);
    const FirmwareNotice::Device pdm = noticeDevice(m_store, FirmwareNotice::kPdmToldKey,
                                                    FirmwareNotice::kPdmMaxKey, m_pdmCurrFirmwareVersion);
    const FirmwareNotice::Result result =
        m_updateClient->checkFirmwareNotice(m_oKiroStatus != oKiroEnums::oKiroOffline, dash, pdm);
    if (result.dashTold)
        m_store.setValue(QLatin1String(FirmwareNotice::kDashToldKey), m_currFirmwareVersion);
    if (result.pdmTold)
        m_store.setValue(QLatin1String(FirmwareNotice::kPdmToldKey), m_pdmCurrFirmwareVersion);
    if (!result.message.isEmpty())
        Q_EMIT showInfoMessage(result.message);
}

void oKiro::downloadClientUpdate(QString url)
{
    if (!url.isEmpty() && !m_downloader.isBusy()) {
        m_downloader.setFilePath(programupdate::installerFilePath());
        m_downloader.setUrl(url);
        if (m_downloader.download()) {
            connect(&m_downloader, &Downloader::done, this, &oKiro::update_client_downloaded, Qt::UniqueConnection);
            disconnect(m_programDownloadProgress);
            m_programDownloadProgress = connect(&m_downloader, &Downloader::dl_progress, this, [this](uint percent) {
                reportProgress(oKiroEnums::ProgramDownloadWork, percent);
            });
            return;
        }
        m_downloader.setUrl(QString());
        m_downloader.setFilePath(QString());
    }
    // Nothing started: what the page began to show for it ends here. (One
    // already under way goes on, and ends as it ends.)
    if (!m_downloader.isBusy())
        reportProgress(oKiroEnums::ProgramDownloadWork, 100);
    Q_EMIT showInfoMessage(programupdate::manualDownloadText(Endpoints::programDownloadSite()));
}

void oKiro::endProgramDownload()
{
    disconnect(&m_downloader, &Downloader::done, this, &oKiro::update_client_downloaded);
    disconnect(m_programDownloadProgress);
    reportProgress(oKiroEnums::ProgramDownloadWork, 100);
}

void oKiro::update_client_downloaded()
{
    Q_EMIT killAllInfoMessageDialogs();
    endProgramDownload();
    // Ends the program when the installer starts; otherwise say so, so that
    // the user can open the file by hand.
    const QString failure = m_updateClient->openInstaller();
    if (!failure.isEmpty())
        Q_EMIT showInfoMessage(failure);
}

void oKiro::downloading_failed(Downloader::DL_Errors error)
{
    Q_EMIT killAllInfoMessageDialogs();
    endProgramDownload();
    Q_EMIT showInfoMessage(programupdate::downloadErrorText(int(error)));
}

void oKiro::ios_stop_securityScope(QString inFilePath)
{
    Q_UNUSED(inFilePath)
}
