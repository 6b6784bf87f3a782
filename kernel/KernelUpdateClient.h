#pragma once

#include "FirmwareDownload.h"
#include "FirmwareFiles.h"
#include "FirmwareNotice.h"
#include "UpdateService.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QNetworkAccessManager;
class QSettings;
class QNetworkReply;

// The kernel's side of the update service and the program-download site.
//
// Every request goes through the kernel's one network access manager, and
// all of its replies come back to the kernel in one place. This class sends
// the requests, tells which request a finished reply answers (by the
// request's address compared with the address built again from the current
// values, never by the order of arrival), keeps the pending firmware
// download and the new-firmware notice, and opens the downloaded program
// installer.
//
// The firmware download is recognised by its reply object alone: a reply of
// an abandoned or timed-out download is never taken for the current one.
class KernelUpdateClient : public QObject
{
    Q_OBJECT
public:
    // Starting the installer and ending the program belong to the system;
    // whoever builds the client chooses how.
    struct InstallerLauncher
    {
        // Starts `program` detached with `arguments`; false when it did not start.
        std::function<bool(const QString &program, const QStringList &arguments)> start;
        // Ends the program once the installer runs.
        std::function<void()> quit;
    };
    // The system command "open" as a detached process, then the process ends
    // at once with exit code 0.
    static InstallerLauncher systemLauncher();

    enum class Route {
        Ping,
        FirmwareList,
        DashHistory,
        PdmHistory,
        ProgramVersion,
        Other,
    };
    Q_ENUM(Route)

    KernelUpdateClient(QNetworkAccessManager *network, const QString &dataFolder, InstallerLauncher launcher,
                       QObject *parent = nullptr);

    const firmware::FirmwareFolder &folder() const { return m_folder; }
    FirmwareDownload *firmwareDownload() const { return m_download; }

    // ---- requests ----
    void sendPing();
    void requestFirmwareList(const updateservice::QueryValues &values);
    void requestHistories(const updateservice::QueryValues &values);
    // Sends the request of one firmware file and makes its reply the current
    // download (an earlier one is aborted). nullptr, and nothing sent, when
    // the name is not a plain base name.
    QNetworkReply *startFirmwareDownload(const QString &fileName, const QString &firmwareType);

    // Which request `reply` answers, judged by the address it was sent to.
    Route route(const QNetworkReply *reply, const updateservice::QueryValues &values) const;

    // The firmware list of a list reply, built against the local files (local
    // "*.bin" files the service no longer names are deleted, test builds
    // kept); the highest offered versions are written to `store`. Nothing,
    // and nothing touched, when the body is not a list reply.
    std::optional<QVariantList> buildFirmwareList(const QString &body, const QString &currFirmwareVersion,
                                                  const QString &pdmCurrFirmwareVersion, QSettings &store) const;

    // The program-version reply asked for the firmware check: it runs after
    // the next firmware list.
    void setFirmwareCheckPending() { m_firmwareCheckPending = true; }
    bool takeFirmwareCheckPending();

    FirmwareNotice::Result checkFirmwareNotice(bool deviceConnected, const FirmwareNotice::Device &dash,
                                               const FirmwareNotice::Device &pdm);

    // Percent of a download for the progress bar; nothing while the total
    // is not known (-1) or zero.
    static std::optional<uint> downloadPercent(qlonglong received, qlonglong total);

    // Starts the downloaded installer and ends the program. When the
    // installer does not start, the program keeps running and the text to
    // show the user is returned.
    QString openInstaller();
    static QString installerNotStartedText(const QString &installerPath);

private:
    QNetworkReply *get(const QUrl &url, int transferTimeoutMs = 0);

    QNetworkAccessManager *m_network;
    firmware::FirmwareFolder m_folder;
    FirmwareDownload *m_download;
    FirmwareNotice m_notice;
    InstallerLauncher m_launcher;
    bool m_firmwareCheckPending = false;
};
