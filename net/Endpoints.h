#pragma once

#include <QString>
#include <QtGlobal>

// Every outside address the program talks to, in one place.
//
// Each value can be replaced through an environment variable, so that a
// test run or a bench set-up points the program at loopback stand-ins:
//
//   OKIRO_DEVICE_HOST         device access point address   (default 192.168.4.1)
//   OKIRO_DEVICE_PORT         device link TCP port          (default 223)
//   OKIRO_DEVICE_WEB_PORT     device web page port          (default 80)
//   OKIRO_UPDATE_BASE_URL     update-service base address   (placeholder default)
//   OKIRO_PROGRAM_UPDATE_URL  program-version address       (placeholder default)
//
// The two web defaults are placeholders under the reserved ".invalid"
// domain: they never resolve, so a build that has not been given the real
// service addresses fails its requests instead of reaching a stranger.
// A variable that is unset or empty, or a port that is not a number from 1
// to 65535, leaves the default in place. The values are read on every call.
namespace Endpoints {

inline constexpr char kDefaultDeviceHost[] = "192.168.4.1";
inline constexpr quint16 kDefaultDevicePort = 223;
inline constexpr quint16 kDefaultDeviceWebPort = 80;
inline constexpr char kDefaultUpdateBaseUrl[] = "https://updates.okiro.invalid/";
inline constexpr char kDefaultProgramUpdateUrl[] = "https://okiro.invalid/downloads/getUpdate.php?macos";

QString deviceHost();
quint16 devicePort();
quint16 deviceWebPort();

// Always ends in "/": every request is this base followed by a relative path.
QString updateBaseUrl();

// The complete program-version address, query included.
QString programUpdateUrl();

// The name of the program-download site as shown to the user when the
// program update has to be fetched by hand (the host of programUpdateUrl()).
QString programDownloadSite();

// The maker's privacy-policy page: "/privacy/" over HTTPS on the program's
// download site.
QString privacyPageUrl();

// The folder of the program's installers: "/downloads/" over HTTPS on the
// program's download site.
QString programDownloadsUrl();

// The device's own web page as the user interface addresses it: "http://",
// the configured device host and web port, no path.
QString deviceWebUrl();

// The web page of the device is addressed by the user interface with the
// device's well-known address. When that address is asked for, the
// configured device host and web port are used instead; any other address
// is kept as given.
struct HostPort
{
    QString host;
    int port = 0;
};
HostPort deviceWebAddress(const QString &host, int port);

} // namespace Endpoints
