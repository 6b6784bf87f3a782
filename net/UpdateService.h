#pragma once

#include <QString>
#include <QUrl>
#include <QtGlobal>

// The request addresses of the update service and the program-download
// site. A reply is recognised by comparing its address with the address
// built again from the current values, so building must be deterministic.
namespace updateservice {

// The values that follow every list and history request.
struct QueryValues
{
    QString currFirmwareVersion;    // the dash's version text, e.g. "S1.20"
    QString clientVersion;          // this program's version text
    QString serialNum;              // the dash serial number, "0" when unknown
    quint32 pdmSerialNum = 0;
    QString pdmCurrFirmwareVersion; // empty when unknown
};

// `base` is the service base address ending in "/" (Endpoints::updateBaseUrl()).
QUrl pingUrl(const QString &base);
QUrl firmwareListUrl(const QString &base, const QueryValues &values);
QUrl dashHistoryUrl(const QString &base, const QueryValues &values);
QUrl pdmHistoryUrl(const QString &base, const QueryValues &values);

// The address of one firmware file: base + channel folder + the file name,
// percent-encoded. Invalid (QUrl()) when the name is not a plain base name.
QUrl firmwareFileUrl(const QString &base, const QString &fileName, const QString &firmwareType);

// The program-version address (Endpoints::programUpdateUrl()).
QUrl programVersionUrl();

// The query tail appended to list and history requests. Each value is
// percent-encoded, so that a value holding "&" or "#" cannot change the
// meaning of the request; the usual version texts and numbers are unchanged.
QString queryTail(const QueryValues &values);

// While the computer is joined to a device's access point (link online,
// boot loader online or flashing) and the service does not answer, the
// firmware list is built from the local files only.
bool listFromLocalFilesOnly(int linkStatus, bool serverOnline);

inline constexpr int kPingTransferTimeoutMs = 900;
inline constexpr int kFirstPingMs = 500;
inline constexpr int kPingIntervalMs = 1200;

} // namespace updateservice
