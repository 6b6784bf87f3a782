/*
 * Builds the service's request addresses from a base address and the current version values, and
 * decides when the firmware list must do without the service. The list and history addresses share
 * queryTail(), so they carry the same values in the same order. The functions keep no state: equal
 * input gives an equal address.
 */
#include "UpdateService.h"

#include "Endpoints.h"
#include "FirmwareFiles.h"
#include "OkiroEnums.h"

namespace updateservice {

namespace {

QString encoded(const QString &value)
{
    // Percent-encoded text is plain ASCII, so Latin-1 loses nothing.
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

QUrl tolerant(const QString &address)
{
    return QUrl(address, QUrl::TolerantMode);
}

} // namespace

QString queryTail(const QueryValues &values)
{
    // Starts with "&", so the address before it must already hold a "?" part. An empty value keeps
    // its name, as in "&pdmCurrFirmwareVer=".
    return QStringLiteral("&currVer=") + encoded(values.currFirmwareVersion)
           + QStringLiteral("&client=") + encoded(values.clientVersion)
           + QStringLiteral("&serialNum=") + encoded(values.serialNum)
           + QStringLiteral("&pdmSerialNum=") + QString::number(values.pdmSerialNum)
           + QStringLiteral("&pdmCurrFirmwareVer=") + encoded(values.pdmCurrFirmwareVersion);
}

QUrl pingUrl(const QString &base)
{
    return tolerant(base + QStringLiteral("app.php?ping"));
}

QUrl firmwareListUrl(const QString &base, const QueryValues &values)
{
    return tolerant(base + QStringLiteral("app.php?listFirmwares=ALL") + queryTail(values));
}

QUrl dashHistoryUrl(const QString &base, const QueryValues &values)
{
    return tolerant(base + QStringLiteral("app.php?updatesHistory") + queryTail(values));
}

QUrl pdmHistoryUrl(const QString &base, const QueryValues &values)
{
    return tolerant(base + QStringLiteral("app.php?pdmUpdatesHistory") + queryTail(values));
}

QUrl firmwareFileUrl(const QString &base, const QString &fileName, const QString &firmwareType)
{
    if (!firmware::isPlainFileName(fileName))
        return QUrl();
    const QString address = base + firmware::channelFolder(firmwareType)
                            + QString::fromLatin1(QUrl::toPercentEncoding(fileName));
    // The name is already encoded, so strict parsing is enough; a malformed address becomes
    // invalid instead of being repaired.
    return QUrl(address, QUrl::StrictMode);
}

bool listFromLocalFilesOnly(int linkStatus, bool serverOnline)
{
    const bool joinedToDevice = linkStatus == oKiroEnums::oKiroOnline || linkStatus == oKiroEnums::oKiroBootOnline
                                || linkStatus == oKiroEnums::oKiroReflash;
    // With another link status the result is false even when the service is silent.
    return joinedToDevice && !serverOnline;
}

QUrl programVersionUrl()
{
    return tolerant(Endpoints::programUpdateUrl());
}

} // namespace updateservice
