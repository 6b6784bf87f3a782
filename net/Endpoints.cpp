/*
 * Works out the program's outside addresses at the moment of each call: two helpers read an
 * environment variable, and the public functions supply its name and default. Nothing is cached,
 * so a changed variable takes effect on the next call. The site name and the privacy and downloads
 * pages are all derived from the program-version address, so replacing that one moves them
 * together.
 */
#include "Endpoints.h"

#include <QUrl>

namespace Endpoints {

namespace {

QString textFromEnv(const char *name, const QString &fallback)
{
    const QString value = qEnvironmentVariable(name).trimmed();
    return value.isEmpty() ? fallback : value;
}

quint16 portFromEnv(const char *name, quint16 fallback)
{
    bool ok = false;
    // Parsed as int and range-checked before the cast, because 65536 narrowed to quint16 would
    // turn into 0. Text, 0 or 70000 gives the fallback.
    const int value = qEnvironmentVariable(name).trimmed().toInt(&ok);
    return ok && value >= 1 && value <= 65535 ? quint16(value) : fallback;
}

} // namespace

QString deviceHost()
{
    return textFromEnv("OKIRO_DEVICE_HOST", QString::fromLatin1(kDefaultDeviceHost));
}

quint16 devicePort()
{
    return portFromEnv("OKIRO_DEVICE_PORT", kDefaultDevicePort);
}

quint16 deviceWebPort()
{
    return portFromEnv("OKIRO_DEVICE_WEB_PORT", kDefaultDeviceWebPort);
}

QString updateBaseUrl()
{
    QString base = textFromEnv("OKIRO_UPDATE_BASE_URL", QString::fromLatin1(kDefaultUpdateBaseUrl));
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    return base;
}

QString programUpdateUrl()
{
    return textFromEnv("OKIRO_PROGRAM_UPDATE_URL", QString::fromLatin1(kDefaultProgramUpdateUrl));
}

QString programDownloadSite()
{
    return QUrl(programUpdateUrl(), QUrl::TolerantMode).host();
}

QString privacyPageUrl()
{
    return QStringLiteral("https://") + programDownloadSite() + QStringLiteral("/privacy/");
}

QString programDownloadsUrl()
{
    return QStringLiteral("https://") + programDownloadSite() + QStringLiteral("/downloads/");
}

QString deviceWebUrl()
{
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(deviceHost());
    url.setPort(deviceWebPort());
    return url.toString();
}

HostPort deviceWebAddress(const QString &host, int port)
{
    // Both parts must match: the default host with port 8080 comes back exactly as given, since
    // the trimming serves only the comparison.
    if (host.trimmed() == QLatin1String(kDefaultDeviceHost) && port == kDefaultDeviceWebPort)
        return {deviceHost(), deviceWebPort()};
    return {host, port};
}

} // namespace Endpoints
