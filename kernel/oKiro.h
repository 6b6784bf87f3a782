#pragma once

// The one native object the QML pages talk to. It owns both settings images,
// the settings models, the device link and the clients of the update
// service. Every property, signal and slot here is part of the QML face;
// the bodies stay short and hand the work to the small classes of this
// folder (packet codec, receive parser, send queue, ...).
//
// The slot bodies are split by topic over several files:
//   oKiro.cpp            construction, properties, sensor lookup
//   oKiro_store.cpp      the two store loaders and their repairs
//   oKiro_link.cpp       socket, timers, send queue, packet writer, receive wiring
//   oKiro_apply.cpp      applying edits, defaults, reset, legacy migration
//   oKiro_sync.cpp       what the program knows of the dash's copy: edits
//                        waiting for it, the sync check's outcome, the
//                        verification of what the check cannot see
//   oKiro_files.cpp      settings / start-line / reference-lap / logo files, incoming files
//   oKiro_replies.cpp    command and data messages from the devices
//   oKiro_display.cpp    skin, brightness, Wi-Fi and password operations
//   oKiro_logtransfer.cpp  log download
//   oKiro_flash.cpp      firmware flashing through both boot loaders
//   oKiro_logs.cpp       log conversion, laps, reference lap and start line
//   oKiro_update.cpp     update service, firmware downloads, program update
//   oKiro_sessions.cpp   the library of sessions, kept in step with the data folder

#include "DashSync.h"
#include "Downloader.h"
#include "Logic.h"
#include "OkiroSettings.h"
#include "PacketCodec.h"
#include "PdmRealtimeData.h"
#include "PdmSettings.h"
#include "RefLapAndStartLine.h"
#include "SendQueue.h"
#include "SensorConfig.h"

#include <QAbstractSocket>
#include <QDir>
#include <QObject>
#include <QQmlListProperty>
#include <QSettings>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <array>
#include <cstdint>
#include <memory>

class GPS;
class QNetworkAccessManager;
class QNetworkReply;
class QTcpSocket;
class QTimer;
class ReceiveParser;
class KernelReplies;
class KernelFlasher;
class KernelLogTransfer;
class KernelUpdateClient;
class KernelLogTools;
struct FoundLaps;
class SessionsModel;

class oKiro : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool IsDEBUG READ isDebug CONSTANT)
    Q_PROPERTY(bool IsMobile READ isMobile WRITE setIsMobile)
    Q_PROPERTY(bool IsPdmEeepromOk READ isPdmEeepromOk WRITE setIsPdmEeepromOk NOTIFY syncCompletedSignal)
    Q_PROPERTY(bool IsLogsSettingsMustBeChanged READ isLogsSettingsMustBeChanged WRITE setIsLogsSettingsMustBeChanged NOTIFY configChangedSignal)
    Q_PROPERTY(int curSkinNum READ curSkinNum WRITE setCurSkinNum NOTIFY configChangedSignal)
    Q_PROPERTY(int curSkinMode READ curSkinMode WRITE setCurSkinMode NOTIFY configChangedSignal)
    Q_PROPERTY(QVariantList lampsInfo READ lampsInfo CONSTANT)
    Q_PROPERTY(QStringList units READ units NOTIFY configChangedSignal)
    Q_PROPERTY(QVariantList ecuList_oKiro READ ecuList_oKiro CONSTANT)
    Q_PROPERTY(QVariantList ecuList_PDM READ ecuList_PDM CONSTANT)
    Q_PROPERTY(QStringList analogGroupsNames READ analogGroupsNames CONSTANT)
    Q_PROPERTY(int oKiroStatus READ oKiroStatus WRITE setOKiroStatusProperty NOTIFY oKiroStatusChangedSignal)
    Q_PROPERTY(int deviceId READ deviceId WRITE setDeviceIdProperty NOTIFY deviceIdChanged)
    Q_PROPERTY(QQmlListProperty<TheSensorConfig> circuit_sensors READ circuitSensorsList NOTIFY configChangedSignal)
    Q_PROPERTY(QVariantList availableFirmwares READ availableFirmwares WRITE setAvailableFirmwares NOTIFY availableFirmwaresChanged)
    Q_PROPERTY(QString updatesHistory READ updatesHistory WRITE setUpdatesHistory NOTIFY availableFirmwaresChanged)
    Q_PROPERTY(QString pdmUpdatesHistory READ pdmUpdatesHistory WRITE setPdmUpdatesHistory NOTIFY availableFirmwaresChanged)
    Q_PROPERTY(QString currFirmwareVersion READ currFirmwareVersion WRITE setCurrFirmwareVersion NOTIFY availableFirmwaresChanged)
    Q_PROPERTY(QString pdmCurrFirmwareVersion READ pdmCurrFirmwareVersion WRITE setPdmCurrFirmwareVersion NOTIFY availableFirmwaresChanged)
    Q_PROPERTY(QString downloadingFileName READ downloadingFileName WRITE setDownloadingFileName NOTIFY availableFirmwaresChanged)
    Q_PROPERTY(QString logNameToSave READ logNameToSave WRITE setLogNameToSave)
    Q_PROPERTY(QString ssidWifi READ ssidWifi WRITE setSsidWifi)
    Q_PROPERTY(QString passWifi READ passWifi WRITE setPassWifi)
    Q_PROPERTY(QString pdmSsidWifi READ pdmSsidWifi WRITE setPdmSsidWifi)
    Q_PROPERTY(QString pdmPassWifi READ pdmPassWifi WRITE setPdmPassWifi)
    Q_PROPERTY(QString oKiroClientVersion READ oKiroClientVersion CONSTANT)
    Q_PROPERTY(QString privacyPageUrl READ privacyPageUrl CONSTANT)
    // Read anew at every access: the addresses follow their overrides.
    Q_PROPERTY(QString programDownloadsUrl READ programDownloadsUrl CONSTANT)
    Q_PROPERTY(QString deviceWebUrl READ deviceWebUrl CONSTANT)
    Q_PROPERTY(QVariantList logsFilesList READ logsFilesList NOTIFY logsFileListUpdateSignal)
    // Each read lists the folder. QML gets one listing per read, held as a
    // plain copy: a list property would be read again for every element
    // QML touches.
    Q_PROPERTY(QVariant localLogsFilesList READ localLogsFilesListSnapshot NOTIFY localLogsFileListUpdateSignal)
    Q_PROPERTY(QVariantMap pdmDescription READ pdmDescription NOTIFY deviceIdChanged)
    Q_PROPERTY(QVariantMap pdmBoardInfo READ pdmBoardInfo NOTIFY newPdmBoardInfoRecieved)
    Q_PROPERTY(bool isPdmRealtimeModeOn READ isPdmRealtimeModeOn WRITE setIsPdmRealtimeModeOn)
    Q_PROPERTY(uint oKiroSerialNum READ oKiroSerialNum NOTIFY okiroSerialNumChanged)
    Q_PROPERTY(uint pdmSerialNum READ pdmSerialNum NOTIFY pdmSerialNumChanged)
    // Follows the board version, which the dash reports with its serial number.
    Q_PROPERTY(QVariantMap oKiroDescription READ getDashDescription NOTIFY okiroSerialNumChanged)
    Q_PROPERTY(uint oKiroBoardVer READ oKiroBoardVer WRITE setOKiroBoardVer NOTIFY okiroSerialNumChanged)
    Q_PROPERTY(QVariantMap refLapData READ getRefLapInfo NOTIFY refLapDataRecieved)
    Q_PROPERTY(uint dev_conn_type READ devConnType CONSTANT)
    Q_PROPERTY(bool isServerOnline READ isServerOnline WRITE setIsServerOnline NOTIFY isServerOnline_Changed)
    Q_PROPERTY(Logic *logic READ logic CONSTANT)
    Q_PROPERTY(PdmSettings *currentPdmSettings READ currentPdmSettings WRITE setCurrentPdmSettings NOTIFY newConfigDownloadedFromOkiro)
    Q_PROPERTY(OkiroSettings *currentOkiroSettings READ currentOkiroSettings WRITE setCurrentOkiroSettings NOTIFY newConfigDownloadedFromOkiro)
    Q_PROPERTY(PdmRealtimeData *pdmRealtimeData READ pdmRealtimeData WRITE setPdmRealtimeData NOTIFY newPdmRealtimeDataRecieved)
    // The library of sessions (SessionsModel): every log of the data folder
    // by track and day.
    Q_PROPERTY(QObject *sessions READ sessions CONSTANT)

public:
    explicit oKiro(QObject *parent = nullptr);
    ~oKiro() override;

    static constexpr int kDashImageSize = 28876;
    static constexpr int kDashLegacyImageSize = 16588;
    static constexpr int kPdmImageSize = 40960;
    static constexpr int kStartLineRecordSize = 76;
    // The bytes of UTF-8 a start line's record keeps of its name: its field
    // but the NUL that ends it. The start-line name fields take no more.
    enum Limits { StartLineNameBytes = startline::NameSize - 1 };
    Q_ENUM(Limits)
    static inline const QString kClientVersion = QStringLiteral("1.86");

    // ---- property reads and writes ----
    bool isDebug() const { return false; }
    bool isMobile() const { return m_isMobile; }
    void setIsMobile(bool value) { m_isMobile = value; }
    bool isPdmEeepromOk() const { return m_isPdmEeepromOk; }
    void setIsPdmEeepromOk(bool value);
    bool isLogsSettingsMustBeChanged() const { return m_isLogsSettingsMustBeChanged; }
    void setIsLogsSettingsMustBeChanged(bool value);
    int curSkinNum() const { return m_curSkinNum; }
    void setCurSkinNum(int value);
    int curSkinMode() const { return m_curSkinMode; }
    void setCurSkinMode(int value);
    QVariantList lampsInfo() const;
    QStringList units() const;
    QVariantList ecuList_oKiro() const { return m_ecuListOkiro; }
    QVariantList ecuList_PDM() const { return m_ecuListPdm; }
    QStringList analogGroupsNames() const { return m_analogGroupsNames; }
    int oKiroStatus() const { return m_oKiroStatus; }
    void setOKiroStatusProperty(int value) { setOkiroStatus(uint8_t(value)); }
    int deviceId() const { return m_deviceId; }
    void setDeviceIdProperty(int value) { setDeviceId(uint(value)); }
    QQmlListProperty<TheSensorConfig> circuitSensorsList();
    const QList<TheSensorConfig *> &circuitSensors() const { return m_circuitSensors; }
    QVariantList availableFirmwares() const { return m_availableFirmwares; }
    void setAvailableFirmwares(const QVariantList &value);
    QString updatesHistory() const { return m_updatesHistory; }
    void setUpdatesHistory(const QString &value);
    QString pdmUpdatesHistory() const { return m_pdmUpdatesHistory; }
    void setPdmUpdatesHistory(const QString &value);
    QString currFirmwareVersion() const { return m_currFirmwareVersion; }
    void setCurrFirmwareVersion(const QString &value);
    QString pdmCurrFirmwareVersion() const { return m_pdmCurrFirmwareVersion; }
    void setPdmCurrFirmwareVersion(const QString &value);
    QString downloadingFileName() const { return m_downloadingFileName; }
    void setDownloadingFileName(const QString &value);
    QString logNameToSave() const { return m_logNameToSave; }
    void setLogNameToSave(const QString &value) { m_logNameToSave = value; }
    QString ssidWifi() const { return m_ssidWifi; }
    void setSsidWifi(const QString &value) { m_ssidWifi = value; }
    QString passWifi() const { return m_passWifi; }
    void setPassWifi(const QString &value) { m_passWifi = value; }
    QString pdmSsidWifi() const { return m_pdmSsidWifi; }
    void setPdmSsidWifi(const QString &value) { m_pdmSsidWifi = value; }
    QString pdmPassWifi() const { return m_pdmPassWifi; }
    void setPdmPassWifi(const QString &value) { m_pdmPassWifi = value; }
    QString oKiroClientVersion() const { return kClientVersion; }
    QString privacyPageUrl() const;
    QString programDownloadsUrl() const;
    QString deviceWebUrl() const;
    QVariantList logsFilesList() const;
    QVariantList localLogsFilesList() const;
    QVariant localLogsFilesListSnapshot() const { return localLogsFilesList(); }
    QVariantMap pdmDescription() const;
    QVariantMap pdmBoardInfo() const;
    bool isPdmRealtimeModeOn() const { return m_isPdmRealtimeModeOn; }
    void setIsPdmRealtimeModeOn(bool value) { m_isPdmRealtimeModeOn = value; }
    uint oKiroSerialNum() const;
    uint pdmSerialNum() const;
    uint oKiroBoardVer() const { return m_oKiroBoardVer; }
    void setOKiroBoardVer(uint value);
    uint devConnType() const { return m_devConnType; }
    bool isServerOnline() const { return m_isServerOnline; }
    void setIsServerOnline(bool value);
    Logic *logic() const { return m_logic; }
    PdmSettings *currentPdmSettings() const { return m_pdmSettings; }
    void setCurrentPdmSettings(PdmSettings *value);
    OkiroSettings *currentOkiroSettings() const { return m_okiroSettings; }
    void setCurrentOkiroSettings(OkiroSettings *value);
    PdmRealtimeData *pdmRealtimeData() const { return m_pdmRealtimeData; }
    void setPdmRealtimeData(PdmRealtimeData *value);

    // ---- native access for the kernel's components and tests ----
    char *dashImage() { return m_dashImage.data(); }
    const char *dashImage() const { return m_dashImage.data(); }
    char *pdmImage() { return m_pdmImage.data(); }
    const char *pdmImage() const { return m_pdmImage.data(); }
    QByteArray dashImageBytes() const { return QByteArray(m_dashImage.data(), kDashImageSize); }
    QByteArray pdmImageBytes() const { return QByteArray(m_pdmImage.data(), kPdmImageSize); }
    QSettings &store() { return m_store; }
    SendQueue *sendQueue() const { return m_sendQueue; }
    QTcpSocket *linkSocket() const { return m_linkSocket; }
    GPS *lapEngine() const { return m_gps; }
    // What the latest lap search read and found, while its laps page keeps
    // it (null when it found no lap list, or was let go).
    std::shared_ptr<const FoundLaps> foundLaps() const { return m_foundLaps; }
    // The one road of every progress value: progressMoving and, with the
    // piece of work (oKiroEnums::ProgressWork), workProgress. Every piece
    // ends with 100, however it ends.
    void reportProgress(int work, uint progress);
    QString dataFolder() const { return m_dataFolder; }
    QObject *sessions() const;
    // Both sides are known to hold the same settings on this link.
    bool isLinkSynced() const { return m_isLinkSynced; }
    void setLinkSynced(bool synced) { m_isLinkSynced = synced; }
    // The dash sections applied here that the dash has not acknowledged
    // (DashSync::Section bits), as the settings store keeps them.
    unsigned pendingDashSections() const { return m_dashSync.pending(); }
    uint8_t pdmBoardVariant() const { return m_pdmBoardVariant; }
    // The model of the device on the link (see m_linkModel).
    uint8_t linkModel() const { return m_linkModel; }
    // A dash, or a module, is the device online.
    bool isDashOnline() const;
    bool isModuleOnline() const;
    void setPdmBoardVariant(uint8_t variant) { m_pdmBoardVariant = variant; }
    double dashFirmwareValue() const;

    // The two store loaders (see oKiro_store.cpp).
    void loadPdmSettingsFromStore(bool alreadyLoaded);
    void loadDashSettingsFromStore(bool alreadyLoaded);
    // Stores the module image (renewing its check word) and sends it to a
    // connected module.
    void persistPdmSettings(bool isForced);

Q_SIGNALS:
    void syncCompletedSignal();
    void newConfigDownloadedFromOkiro();
    void configChangedSignal();
    void availableFirmwaresChanged();
    void progressMoving(uint progress);
    // The same values, with the piece of work they belong to
    // (oKiroEnums::ProgressWork): a page follows the pieces it started.
    void workProgress(int work, uint progress);
    void showInfoMessage(QString infoMessageText);
    void showBusy();
    void showBusyWithTimeout(int timeoutValue);
    void hideBusy();
    void popUpSignal(QString popUpText);
    void showSyncDiaglog(bool extra);
    void skinModeChanged(int modeIndex);
    void newGearCalibrationValueRecieved(int num, int value, bool isGear);
    void newSpeedInputCorrectionRecieved(int num, int value);
    void logsFileListUpdateSignal();
    void localLogsFileListUpdateSignal();
    void oKiroStatusChangedSignal();
    void tripValueRecieved(uint trip);
    void accelerometerCalibrationDataRecieved();
    void deviceIdChanged();
    void okiroSerialNumChanged();
    void pdmSerialNumChanged();
    void newRawAdcDataRecievedFromOkiro(QVariantList rawAdcData);
    void newPdmRealtimeDataRecieved();
    void newPdmAdcRawDataRecieved();
    void newPdmBoardInfoRecieved();
    void showPdmSettingsPasswordDialog(bool isSetPassword);
    void newPdmSettingsPasswordSignal();
    void newClientVersionFound(QString verNum);
    void incomingFileSignal(QVariantMap fileInfo);
    void refLapDataRecieved();
    void incomingEvent_focusWindow_signal();
    void incomingOlog_signal(QString olog_path);
    void isServerOnline_Changed(bool);
    void killAllInfoMessageDialogs();

public Q_SLOTS:
    // settings images and model
    void applyNewOkiroSettings(bool isFull);
    void applyNewOkiroSettings();
    void applyNewPdmSettings();
    void loadDefaultAllSettings();
    void loadDefaultExtraSettings();
    bool transferOldExtraSettings();
    void loadDefaultSkinsSettings();
    void loadDefaultPdmSettings(bool isForceReset);
    void resetOkiroSettings();
    void loadDataFromFile(QString filePath, int deviceId_settings, int fileType);
    // Whether the file was written; every outcome is also told to the user.
    bool exportFile(QString filePath, int deviceId_settings, int fileType);
    // Whether a path or file URL names a folder: a save dialog hands one
    // back when the user typed a folder's name, and an export then adds no
    // extension that would turn it into a file name.
    bool isFolder(QString path);
    // Whether anything stands at a path or file URL: an export asks before
    // it replaces a file that the save dialog did not ask about.
    bool fileExists(QString path);
    // The file that exportLog_x64 writes for `outputPath` in `format` (the
    // compressed CSV's with its ".gzip"), as a plain path.
    QString logExportPath(QString outputPath, int format);
    void setPdmPasswordSettings(QString password, bool upload);

    // dash screen, display and access point
    void saveNewSkinPos(int s_index, int p_index);
    void saveNewSkinSettings(int settingsIndex, int settingsValue);
    void changeSkinMode();
    void setPwmDuty(int duty, int lcdOrLeds, int needSend);
    QVariantMap getDashDescription();
    void saveNewWifiData(QString ssid, QString pass, int parentDevice);

    // sensors
    TheSensorConfig *getSensor(uint8_t sensId);

    // device link
    void sendToOkiroQueue(uint action, uint dataOrCommand, uint parameter);
    void sendToOkiro(uint action, uint dataOrCommand, uint i_parameter);
    void wifi_sendToOkiroTimeout();
    void setOkiroStatus(uint8_t newStatus);
    void setDeviceId(uint newDeviceId);
    void goWifiOffline();
    void onWifiConnected();
    void onWifiDisconnected();
    void onWifiError(QAbstractSocket::SocketError socketError);
    void wifi_keepOnlineTimeout();
    void wifi_checkOnlineTimeout();
    void onWifiDataReady();
    void wifi_headerParseTimeout();
    void wifi_gotHeaderTimeout();
    void logDataTimeout();
    void flashFirmware(QString fileName);
    void wifi_flashingTimeout();
    void wifi_kostilStariyBootTimeout();
    void wifi_preparePacketToSend(uint32_t packetNum, QByteArray *nextPacketWithCrc);
    uint32_t crc32usingGZIPPolynomial(const char *inputData, uint32_t len);

    // incoming files
    void desktop_incomingFileRoutine();
    void parseIncomingFile(QString url);

    // logs, laps and GPS
    QString importOlog(QString inputPath);
    void exportOlog(QString inputPath, QString outputPath);
    int convertOlogToCSV(QString inputPath, QString outputPath, bool isNeedToCompress);
    int convertOlogToLD(QString inputPath, QString outputPath);
    void exportLog_x64(QString inputPath, QString outputPath, int format);
    void exportLog_mobile(QString inputPath, int format);
    void exportLog_iCloud(QString inputPath, int format);
    void finishLogExport(QString outputPath);
    QVariantMap findLapsInLog(QString inputPath);
    // How many lap searches have driven the lap engine since the start: a
    // page that keeps the number of its own search knows whether the
    // engine's best lap is still that of its log.
    int lapSearchCount() const;
    // The laps page of search `searchNumber` has gone: what that search read
    // is let go, unless another search has replaced it.
    void forgetLapSearch(int searchNumber);
    double getGpsDistance(double lat1, double lon1, double lat2, double lon2);
    QVariantMap getRefLapInfo();
    void setStartLineLogFileData(QString name, float lat, float lon, float course, bool isApply);
    void setRefLapLogFileData();
    void applyStartLineFromRefLap();
    void deleteFileWithAbsolutePath(QString filename);

    // update service and program update
    void webServerFileListRequest();
    void webServerReply(QNetworkReply *reply);
    void webServerDownloadFile(QString fileName, QString firmwareType);
    void webServerUpdateDownloadProgress(qlonglong bytesReceived, qlonglong bytesTotal);
    void getLocalFirmwaresList();
    void deleteLocalFile(QString fileName);
    void downloadTimeout();
    void checkFirmwareVersion();
    void ping_remote_timeout();
    void downloadClientUpdate(QString url);
    void update_client_downloaded();
    void downloading_failed(Downloader::DL_Errors error);
    void ios_stop_securityScope(QString inFilePath);

private:
    friend class KernelReplies;
    friend class KernelFlasher;
    friend class KernelLogTransfer;
    friend class KernelUpdateClient;
    friend class KernelLogTools;

    // construction steps, each in the file of its topic
    void initLogsFolder();
    void initCircuitSensors();
    void wifi_init();
    void initReplies();
    void initFlashing();
    void initLogTransfer();
    void initUpdateClient();
    void initLogTools();
    void initSessions();

    // receive side: complete messages from the parser go to the reply handlers
    void handleCommandMessage(const PacketHeader &header);
    void handleDataMessage(const PacketHeader &header, const QByteArray &payload);
    // a chunk with no valid header may be a text line of the older dash boot loader
    void parseBootloaderText(const QByteArray &chunk);
    // The link identified its device: it is the device on the link, and the
    // chosen one, until the link drops.
    void takeLinkModel(uint8_t model);
    // Writes one message to the link (a quiet settings request raises no
    // busy display); false when the link takes nothing now.
    bool writeMessage(uint8_t action, uint8_t type, uint32_t parameter, bool quiet);
    // what the packet writer needs to build a message
    OutgoingSources outgoingSources() const;
    CommandContext commandContext() const;

    // ---- state ----
    bool m_isPdmEeepromOk = false;
    bool m_isMobile = true;
    bool m_isLinkSynced = false;
    bool m_isLogsSettingsMustBeChanged = false;
    bool m_isServerOnline = false;
    uint8_t m_devConnType = 0; // Connection_Wifi
    QString m_passWifi, m_ssidWifi, m_pdmPassWifi, m_pdmSsidWifi;
    GPS *m_gps = nullptr;
    int m_lapSearchCount = 0;
    std::shared_ptr<const FoundLaps> m_foundLaps;
    Logic *m_logic = nullptr;
    QVariantMap m_pdmDescriptionVariant2;
    QVariantMap m_pdmDescriptionVariant1;
    QVariantList m_ecuListOkiro;
    QVariantList m_ecuListPdm;
    QList<QStringList> m_analogPresetNames;
    QStringList m_analogGroupsNames;
    QStringList m_inputSourceNames;
    bool m_isPdmRealtimeModeOn = false;
    uint8_t m_curSkinNum = 0;
    uint8_t m_curSkinMode = 0;
    PdmSettings *m_pdmSettings = nullptr;
    OkiroSettings *m_okiroSettings = nullptr;
    QSettings m_store;
    PdmRealtimeData *m_pdmRealtimeData = nullptr;
    QByteArray m_deviceImageSet;
    uint8_t m_ownImageSlot = 0;
    // Fixed buffers: the settings models keep pointers into them, so they
    // must never move or be reallocated.
    std::array<char, kDashImageSize> m_dashImage{};
    std::array<char, kPdmImageSize> m_pdmImage{};
    QList<TheSensorConfig *> m_circuitSensors;
    uint8_t m_oKiroStatus = 0;
    // The device the user chose, or the one the link reported (property
    // deviceId), and the model of the device on the link: while a device is
    // connected a choice changes only the first, so that nothing of the
    // chosen device goes to a device of the other kind. Offline both agree.
    uint8_t m_deviceId = 255;
    uint8_t m_linkModel = 255;
    uint8_t m_pdmBoardVariant = 0;
    uint8_t m_oKiroBoardVer = 4;
    QString m_currFirmwareVersion = QStringLiteral("B0.00");
    uint32_t m_okiroFirmwareNumber = 0;
    QString m_pdmCurrFirmwareVersion;
    QString m_updatesHistory, m_pdmUpdatesHistory;
    QVariantList m_availableFirmwares;
    QString m_downloadingFileName;
    Downloader m_downloader;
    QString m_dataFolder;
    QDir m_logsDir;
    QString m_logNameToSave;
    bool m_keepSkinModeOnSync = false;
    QByteArray m_userLogoData;
    QByteArray m_startLineRecord = QByteArray(kStartLineRecordSize, '\0');
    QByteArray m_logsListData;
    QVariantMap m_pdmBoardInfo;
    QByteArray m_logBuffer;      // log file bytes received so far
    uint8_t m_logRetryCount = 0; // resends of the current log packet

    // link
    QTcpSocket *m_linkSocket = nullptr;
    ReceiveParser *m_parser = nullptr;
    SendQueue *m_sendQueue = nullptr;
    QTimer *m_keepOnlineTimer = nullptr;
    QTimer *m_checkOnlineTimer = nullptr;
    QTimer *m_flashingTimer = nullptr;
    QTimer *m_kostilStariyBootTimer = nullptr;
    uint8_t m_reconnectPopUps = 0;

    // kernel timers and network
    QTimer *m_logDataTimer = nullptr;
    QTimer *m_incomingFileTimer = nullptr;
    QTimer *m_firmwareDownloadTimer = nullptr;
    QTimer *m_pingTimer = nullptr;
    QNetworkAccessManager *m_network = nullptr;

    // ---- state of the topics (each block belongs to its topic's files) ----
    // applying edits, defaults, files, incoming files
    // (oKiro_apply.cpp, oKiro_files.cpp)
    // Stores one value and reports a failed write to the user; true when the
    // store took it.
    bool storeSettingsValue(const QString &key, const QVariant &value);
    // persistPdmSettings with its outcome: false when the store refused it.
    bool persistPdmImage(bool isForced);
    // The module defaults in memory only: nothing stored, nothing queued.
    void buildPdmDefaultsInMemory();
    // The imports of checked file contents, one per kind.
    void importModuleSettings(const QByteArray &image);
    void importDashSettings(const QByteArray &image);
    void importStartLine(const QByteArray &record);
    void importUserLogo(const QByteArray &svg);
    // The last module image that passed its check word or was stored by
    // the program: what stays when a damaged one arrives.
    QByteArray m_lastGoodPdmImage;

    // what the program knows of the dash's copy (oKiro_sync.cpp)
    // The program's image changed in these sections (DashSync::Section)
    // and the dash has not got them yet: they wait, in the store too.
    void noteDashChange(unsigned sections);
    // The program took the dash's image: nothing waits any more.
    void noteDashImageTaken();
    void storeDashPending();
    // Acts on what the dash's sync answer or the verification decided.
    void settleSync(DashSync::Verdict verdict);
    // The image the verification awaited: compared, never taken.
    void onVerificationImage(const QByteArray &payload);
    // A message of the send queue goes to the link: written, and told to
    // the sync record.
    void writeQueued(const SendQueueEntry &entry);
    DashSync m_dashSync;
    // The settings image arriving now is the verification's: it shows no
    // busy display and no progress, from its header to its end.
    bool m_quietImage = false;

    // replies, display operations, log transfer
    // (oKiro_replies.cpp, oKiro_display.cpp, oKiro_logtransfer.cpp)
    void onKeepOnlineReply(const PacketHeader &header);
    void onSyncReply(const PacketHeader &header);
    void onAnalogCalibrationReply(const PacketHeader &header);
    void onAccelerometerCalibrationReply(const PacketHeader &header);
    void onStartLineReply(const PacketHeader &header);
    void onSerialNumberReply(const PacketHeader &header);
    void onDashSettingsImage(const QByteArray &payload);
    void onPdmSettingsImage(const QByteArray &payload);
    void onIdentityMessage(const PacketHeader &header);
    void onLiveData(const QByteArray &payload);
    void onRefLapData(const QByteArray &payload);
    void onLogPacket(const PacketHeader &header, const QByteArray &payload);
    void onLogSizeAnnounced(uint32_t size);
    void refuseOversizedLog();
    void wifi_resetLogTransfer();
    // Every end of a firmware download: its watchdog stops, the name of its
    // file clears (announced or not) and its progress ends.
    void endFirmwareDownload(bool announce);
    // Every end of the program download: its reports stop and its progress
    // ends.
    void endProgramDownload();
    QMetaObject::Connection m_programDownloadProgress;
    // time (monotonic ms) of the last brightness command sent; negative before the first
    qint64 m_lastBrightnessSendMs = -1;

    // flashing (oKiro_flash.cpp)
public:
    // The module boot loader's command replies (sender 5 only; any other
    // sender changes nothing): DeviceSerialNum, ReadyToFlash, ErrorMessage,
    // FlashPacketVerify, FlashPacketTimeout, FlashPacketBadCrc and
    // FlashingAbort. Returns true when the reply restarted the flashing
    // dialogue (PrepareToFlash queued again, or flashing started): the caller
    // then resets its resend counter.
    bool handleFlashingReply(const PacketHeader &header);

private:

    // log tools (oKiro_logs.cpp)

    // update client (oKiro_update.cpp)

    // topic components (created by the init functions above)
    KernelReplies *m_replies = nullptr;
    KernelFlasher *m_flasher = nullptr;
    KernelLogTransfer *m_logTransfer = nullptr;
    KernelUpdateClient *m_updateClient = nullptr;
    KernelLogTools *m_logTools = nullptr;
    SessionsModel *m_sessions = nullptr;
};
