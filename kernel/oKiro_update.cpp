// The update service, firmware downloads and the program update.
// Not built yet: the bodies below only keep the interface whole.

#include "oKiro.h"

void oKiro::initUpdateClient()
{
}

void oKiro::webServerFileListRequest()
{
}

void oKiro::webServerReply(QNetworkReply *reply)
{
    Q_UNUSED(reply)
}

void oKiro::webServerDownloadFile(QString fileName, QString firmwareType)
{
    Q_UNUSED(fileName)
    Q_UNUSED(firmwareType)
}

void oKiro::webServerUpdateDownloadProgress(qlonglong bytesReceived, qlonglong bytesTotal)
{
    Q_UNUSED(bytesReceived)
    Q_UNUSED(bytesTotal)
}

void oKiro::getLocalFirmwaresList()
{
}

void oKiro::deleteLocalFile(QString fileName)
{
    Q_UNUSED(fileName)
}

void oKiro::downloadTimeout()
{
}

void oKiro::checkFirmwareVersion()
{
}

void oKiro::ping_remote_timeout()
{
}

void oKiro::downloadClientUpdate(QString url)
{
    Q_UNUSED(url)
}

void oKiro::update_client_downloaded()
{
}

void oKiro::downloading_failed(Downloader::DL_Errors error)
{
    Q_UNUSED(error)
}

void oKiro::ios_stop_securityScope(QString inFilePath)
{
    Q_UNUSED(inFilePath)
}
