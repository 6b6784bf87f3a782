/*
 * Builds the kernel object and keeps its basic state: the constructor restores stored values,
 * creates the models, starts the timers and runs the setup steps of the topics. After that the
 * setters change a member and emit the signal that makes QML read it again. The link status, the
 * chosen device and the model on the link are kept in step by setOkiroStatus(), setDeviceId() and
 * takeLinkModel(), and the online checks rely on them. getSensor() maps one numeric id onto three
 * separate sensor lists.
 */
#include "oKiro.h"

#include "AnalogPresets.h"
#include "DashBoardInputs.h"
#include "GpsLapTimer.h"
#include "LapTimerChannels.h"
#include "Lamps.h"
#include "Logic.h"
#include "OkiroEnums.h"
#include "OkiroSettings.h"
#include "PdmBoards.h"
#include "PdmRealtimeData.h"
#include "PdmSettings.h"
#include "SensorConfig.h"
#include "UnitsAndProtocols.h"

#include "Endpoints.h"
#include "IncomingFileSource.h"

#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QStandardPaths>
#include <QTimer>

namespace {
constexpr int kLogDataTimeoutMs = 5000;
constexpr int kIncomingFilePollMs = 1000;
constexpr int kFirmwareDownloadTimeoutMs = 8000;
constexpr int kFirstPingMs = 500;

// The store holds the Wi-Fi passwords of both devices: it and its folder are
// kept readable by their owner only. The file is created private before the
// first write, and every later write keeps the permissions it finds. (Only
// where the store is a file in a folder of its own; the system preferences
// and registries elsewhere are private to the user already, and their
// folders are shared with other programs.)
void keepStorePrivate(const QString &storeFile)
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
    const QString folder = QFileInfo(storeFile).absolutePath();
    QDir().mkpath(folder);
    // Set on every start, because mkpath() leaves the permissions of a folder that already exists
    // alone.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    constexpr QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    QFile file(storeFile);
    // Opening with WriteOnly truncates, so a store that exists must not be opened here or its
    // settings would be lost.
    if (!file.exists()) {
        if (file.open(QIODevice::WriteOnly, ownerOnly))
            file.close();
    }
    // Narrows a store file that already existed with wider permissions, which the creation branch
    // does not touch.
    QFile::setPermissions(storeFile, ownerOnly);
#else
    Q_UNUSED(storeFile);
#endif
}
} // namespace

// The order of the steps matters: m_dataFolder has to be set before initLogsFolder() uses it, and
// the dash settings model has to exist before initCircuitSensors() passes it on.
oKiro::oKiro(QObject *parent)
    : QObject(parent)
{
    keepStorePrivate(m_store.fileName());
    m_gps = new GPS();
    m_analogGroupsNames = catalogues::analogGroupsNames();
    m_inputSourceNames = catalogues::inputSourceNames();
    m_dataFolder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
                   + QStringLiteral("/oKiro/");

    m_ecuListOkiro = catalogues::ecuList_oKiro();
    m_ecuListPdm = catalogues::ecuList_PDM();
    m_pdmDescriptionVariant2 = catalogues::pdmDescription(2);
    m_pdmDescriptionVariant1 = catalogues::pdmDescription(1);

    initLogsFolder();

    m_pdmRealtimeData = new PdmRealtimeData(this);
    m_pdmSettings = new PdmSettings(this);
    m_okiroSettings = new OkiroSettings(this);

    initCircuitSensors();
    m_analogPresetNames = catalogues::analogPresetNames();

    // The dash sections applied in an earlier run that the dash never
    // acknowledged still wait for it.
    m_dashSync = DashSync(m_store.value(QStringLiteral("pendingDashSections"), 0u).toUInt());
    loadPdmSettingsFromStore(false);
    loadDashSettingsFromStore(false);

    m_logDataTimer = new QTimer(this);
    // Neither this timer nor the firmware download timer is started here. Both repeat, so once
    // started they fire again at each interval until something stops them.
    m_logDataTimer->setInterval(kLogDataTimeoutMs);
    connect(m_logDataTimer, &QTimer::timeout, this, &oKiro::logDataTimeout);

    initReplies();
    initLogTransfer();
    initFlashing();

    // Only an instance that the incoming file source reports as primary sets up the link here.
    if (incomingFiles::source().isPrimary)
        wifi_init();

    m_incomingFileTimer = new QTimer(this);
    m_incomingFileTimer->setInterval(kIncomingFilePollMs);
    connect(m_incomingFileTimer, &QTimer::timeout, this, &oKiro::desktop_incomingFileRoutine);
    m_incomingFileTimer->start();

    m_firmwareDownloadTimer = new QTimer(this);
    m_firmwareDownloadTimer->setInterval(kFirmwareDownloadTimeoutMs);
    connect(m_firmwareDownloadTimer, &QTimer::timeout, this, &oKiro::downloadTimeout);

    m_network = new QNetworkAccessManager(this);
    // Every request made through m_network ends in webServerReply(), so that slot has to tell the
    // different replies apart.
    connect(m_network, &QNetworkAccessManager::finished, this, &oKiro::webServerReply);

    m_pingTimer = new QTimer(this);
    connect(m_pingTimer, &QTimer::timeout, this, &oKiro::ping_remote_timeout);
    m_pingTimer->start(kFirstPingMs);

    connect(&m_downloader, &Downloader::dl_error, this, &oKiro::downloading_failed);

    // The fallbacks apply while the store has no such key, as on a first run: version "S0.00" and
    // board version 4.
    m_currFirmwareVersion = m_store.value(QStringLiteral("currFirmwareVersion"), QStringLiteral("S0.00")).toString();
    m_pdmCurrFirmwareVersion = m_store.value(QStringLiteral("pdmCurrFirmwareVersion"), QStringLiteral("S0.00")).toString();
    m_oKiroBoardVer = uint8_t(m_store.value(QStringLiteral("oKiroBoardVer"), 4u).toUInt());
    m_updatesHistory = m_store.value(QStringLiteral("updatesHistory")).toString();
    m_pdmUpdatesHistory = m_store.value(QStringLiteral("pdmUpdatesHistory")).toString();

    initUpdateClient();
    initLogTools();
    initSessions();

    // The call returns at once and the answer arrives later through the event loop, so
    // construction does not wait for the network.
    m_network->get(QNetworkRequest(QUrl(Endpoints::programUpdateUrl())));

    // Sized and zeroed before Logic receives its address. Logic is handed a pointer to the member
    // itself, so later changes should alter the contents and leave the member in place.
    m_deviceImageSet = QByteArray(Logic::ImageSetSize, '\0');
    m_logic = new Logic(this, &m_deviceImageSet, this);
}

oKiro::~oKiro()
{
    // The GPS object is created without a parent, so Qt's object tree does not delete it and this
    // has to.
    delete m_gps;
}

void oKiro::initLogsFolder()
{
    m_logsDir.setFilter(QDir::Files | QDir::NoSymLinks | QDir::Writable | QDir::Hidden | QDir::NoDotAndDotDot);
    m_logsDir.setSorting(QDir::NoSort);
    m_logsDir.setNameFilters({QStringLiteral("*.olog")});
    // cd() fails and leaves the directory unchanged when the folder is missing, so the folder is
    // created and entered with a second cd().
    if (!m_logsDir.cd(m_dataFolder)) {
        if (QDir().mkpath(m_dataFolder))
            m_logsDir.cd(m_dataFolder);
    }
}

void oKiro::initCircuitSensors()
{
    m_circuitSensors = lapTimer::createChannels(m_okiroSettings);
}

// ---- property writes: compare first, notify on change only ----

void oKiro::setIsPdmEeepromOk(bool value)
{
    if (m_isPdmEeepromOk == value)
        return;
    m_isPdmEeepromOk = value;
    Q_EMIT syncCompletedSignal();
}

void oKiro::setIsLogsSettingsMustBeChanged(bool value)
{
    if (m_isLogsSettingsMustBeChanged == value)
        return;
    m_isLogsSettingsMustBeChanged = value;
    Q_EMIT configChangedSignal();
}

void oKiro::setCurSkinNum(int value)
{
    // Narrowed before the comparison, so that the value compared is the one stored: 300 becomes
    // 44, and setting 300 twice notifies once.
    const auto byte = uint8_t(value);
    if (m_curSkinNum == byte)
        return;
    m_curSkinNum = byte;
    Q_EMIT configChangedSignal();
}

void oKiro::setCurSkinMode(int value)
{
    const auto byte = uint8_t(value);
    if (m_curSkinMode == byte)
        return;
    m_curSkinMode = byte;
    Q_EMIT configChangedSignal();
}

QVariantList oKiro::lampsInfo() const
{
    return catalogues::lampsCatalogue();
}

QQmlListProperty<TheSensorConfig> oKiro::circuitSensorsList()
{
    // Gives QML access to the member list itself rather than a copy, so the list must live as long
    // as this object.
    return QQmlListProperty<TheSensorConfig>(this, &m_circuitSensors);
}

void oKiro::setAvailableFirmwares(const QVariantList &value)
{
    if (m_availableFirmwares == value)
        return;
    m_availableFirmwares = value;
    Q_EMIT availableFirmwaresChanged();
}

// The generated setters share one signal, so a change to one of these strings makes QML read again
// every property that names availableFirmwaresChanged as its notifier.
#define OKIRO_STRING_SETTER(Setter, member)                                                     \
    void oKiro::Setter(const QString &value)                                                   \
    {                                                                                          \
        if (member == value)                                                                   \
            return;                                                                            \
        member = value;                                                                        \
        Q_EMIT availableFirmwaresChanged();                                                    \
    }

OKIRO_STRING_SETTER(setUpdatesHistory, m_updatesHistory)
OKIRO_STRING_SETTER(setPdmUpdatesHistory, m_pdmUpdatesHistory)
OKIRO_STRING_SETTER(setCurrFirmwareVersion, m_currFirmwareVersion)
OKIRO_STRING_SETTER(setPdmCurrFirmwareVersion, m_pdmCurrFirmwareVersion)
OKIRO_STRING_SETTER(setDownloadingFileName, m_downloadingFileName)

#undef OKIRO_STRING_SETTER

QVariantMap oKiro::pdmDescription() const
{
    // Any variant other than 1 gets the description of variant 2, including the initial 0 before a
    // board has been identified.
    return m_pdmBoardVariant == 1 ? m_pdmDescriptionVariant1 : m_pdmDescriptionVariant2;
}

QVariantMap oKiro::pdmBoardInfo() const
{
    return m_pdmBoardInfo;
}

uint oKiro::pdmSerialNum() const
{
    // Only the low 16 bits count: a stored 0x12345 reads as 0x2345. The dash's number below is
    // returned whole.
    return m_store.value(QStringLiteral("pdmSerialNumber"), 0u).toUInt() & 0xFFFFu;
}

uint oKiro::oKiroSerialNum() const
{
    return m_store.value(QStringLiteral("serialNum"), 0u).toUInt();
}

void oKiro::setOKiroBoardVer(uint value)
{
    const auto byte = uint8_t(value);
    if (m_oKiroBoardVer == byte)
        return;
    m_oKiroBoardVer = byte;
    Q_EMIT okiroSerialNumChanged();
}

void oKiro::setIsServerOnline(bool value)
{
    if (m_isServerOnline == value)
        return;
    m_isServerOnline = value;
    Q_EMIT isServerOnline_Changed(value);
}

void oKiro::setCurrentPdmSettings(PdmSettings *value)
{
    if (m_pdmSettings == value)
        return;
    m_pdmSettings = value;
    Q_EMIT newConfigDownloadedFromOkiro();
}

void oKiro::setCurrentOkiroSettings(OkiroSettings *value)
{
    if (m_okiroSettings == value)
        return;
    // getSensor() reads its lists through this pointer without a check, so the new model serves
    // lookups at once and must not be null.
    m_okiroSettings = value;
    Q_EMIT newConfigDownloadedFromOkiro();
}

void oKiro::setPdmRealtimeData(PdmRealtimeData *value)
{
    if (m_pdmRealtimeData == value)
        return;
    m_pdmRealtimeData = value;
    Q_EMIT newPdmRealtimeDataRecieved();
}

void oKiro::reportProgress(int work, uint progress)
{
    Q_EMIT progressMoving(progress);
    Q_EMIT workProgress(work, progress);
}

void oKiro::setOkiroStatus(uint8_t newStatus)
{
    if (m_oKiroStatus == newStatus)
        return;
    m_oKiroStatus = newStatus;
    // If the user chose the module while a dash was connected, the two models differ until the
    // link drops; here the choice takes over. It happens before the signal, so that slots already
    // see both agree.
    if (newStatus == oKiroEnums::oKiroOffline)
        m_linkModel = m_deviceId;
    Q_EMIT oKiroStatusChangedSignal();
}

void oKiro::setDeviceId(uint newDeviceId)
{
    const auto byte = uint8_t(newDeviceId);
    // The model of a connected device stays what the link reported.
    if (m_oKiroStatus == oKiroEnums::oKiroOffline)
        m_linkModel = byte;
    if (m_deviceId == byte)
        return;
    m_deviceId = byte;
    Q_EMIT deviceIdChanged();
}

void oKiro::takeLinkModel(uint8_t model)
{
    // Set directly, because setDeviceId() leaves the link model alone unless the status is
    // offline.
    m_linkModel = model;
    setDeviceId(model);
}

bool oKiro::isDashOnline() const
{
    // Tests the model on the link and not m_deviceId, so choosing another device in the program
    // does not change the answer while connected.
    return m_oKiroStatus == oKiroEnums::oKiroOnline && m_linkModel == oKiroEnums::Device_oKiro7;
}

bool oKiro::isModuleOnline() const
{
    return m_oKiroStatus == oKiroEnums::oKiroOnline && m_linkModel == oKiroEnums::Device_oZor12;
}

double oKiro::dashFirmwareValue() const
{
    // The leading :: is needed: inside the class the plain name finds this member, which takes no
    // argument, and the call would not compile.
    return ::dashFirmwareValue(m_currFirmwareVersion);
}

// ---- sensors ----

TheSensorConfig *oKiro::getSensor(uint8_t sensId)
{
    // An id can lie in a valid range while its list is shorter, so the index is checked against
    // the real size and null is returned beyond it.
    auto pick = [](const QList<TheSensorConfig *> &list, int index) -> TheSensorConfig * {
        return index >= 0 && index < list.size() ? list.at(index) : nullptr;
    };
    // Ids 0 to 31 are the dash's own sensors, 100 to 163 the custom ones and 164 to 179 the
    // circuit channels. So 105 is custom sensor 5 and 170 is circuit channel 6, while 50 or 200
    // falls outside the ranges and gives null, which callers must expect.
    if (sensId <= 31)
        return pick(m_okiroSettings->sensors(), sensId);
    if (sensId >= 100 && sensId <= 163)
        return pick(m_okiroSettings->customSensors(), sensId - 100);
    if (sensId >= 164 && sensId <= 179)
        return pick(m_circuitSensors, sensId - 164);
    return nullptr;
}
