// Command and data messages from the devices: identification, the sync
// check, calibrations, resend requests, and the settings images, identity,
// log list, live data, board information and reference lap they send.

#include "oKiro.h"

#include "SettingsFiles.h"

#include "BinaryFields.h"
#include "CommonSettings.h"
#include "CompressedContainer.h"
#include "CustomAnalogSensor.h"
#include "KernelLogTransfer.h"
#include "KernelReplies.h"
#include "OkiroEnums.h"
#include "OkiroSettings.h"
#include "PdmBoards.h"
#include "PdmRealtimeData.h"
#include "Protocol.h"
#include "RefLapAndStartLine.h"
#include "ReceiveParser.h"
#include "ReplyDecoder.h"

#include <QSignalBlocker>
#include <QTcpSocket>
#include <QTimer>

#include <cstring>

namespace {

// Indexed by the text number minus 302, so only 302, 303 and 304 are valid: 303 picks the second
// text.
const QString kResendTexts[] = {
    QStringLiteral("Упс #302\nчто-то идет не так\nпроверьте соответсвие версий \nвозможно требуется обновление"),
    QStringLiteral("Упс #303\nчто-то идет не так\nпроверьте соответсвие версий \nвозможно требуется обновление "),
    QStringLiteral("Упс #304\nчто-то идет не так\nпроверьте соответсвие версий \nвозможно требуется обновление "),
};
const QString kGearCalibrationText = QStringLiteral(
    "для калибровки, вы должны находиться в движении на выбранной передаче\n скорость должна превышать 30км/ч, а "
    "обороты двигателя выше 1000об/мин");
const QString kSpeedCalibrationText = QStringLiteral(
    "для калибровки, вы должны находиться в движении\n\nлибо проверьте подключение датчика к нужному порту");
const QString kStartLineText = QStringLiteral("Настройки стартовой линии применены");
const QString kNoCourseText = QStringLiteral("Не удалось распознать курс, калибровку нужно делать в движении!");
const QString kDashLinkText = QStringLiteral("есть связь");
const QString kPdmLinkText = QStringLiteral("есть связь с PDM");
const QString kPdmBootText = QStringLiteral("PDM в режиме\nобновления");
const QString kCalibrationOkText = QStringLiteral("Ок");
const QString kDashDownloadedText = QStringLiteral("все настройки загружены из okiro");
const QString kPdmDownloadedText = QStringLiteral("все настройки загружены из PDM");
const QString kIncompatibleText = QStringLiteral("Версия клиента и прошивки устройства несовместимы!");
const QString kRefLapMissingText = QStringLiteral("Ошибка #178, не могу скачать лучший круг");
const QString kRawAdcSizeText = QStringLiteral("Ошибка #179");
// A settings image of a size that fits neither layout is not taken.
const QString kSettingsSizeText = QStringLiteral(
    "ОШИБКА, размер настроек не соответствует версии, обновите прошивку и клиентское приложение!");

const QString kDashImageKey = QStringLiteral("allSettingsData");
const QString kPdmImageKey = QStringLiteral("pdmCommonSettings");
const QString kRefLapKey = QStringLiteral("refLapData");

constexpr int kKeepOnlineMs = 1000;
// As the only byte of a reference lap message, this says that the dash could not supply the lap.
constexpr uint8_t kRefLapMissingMarker = 0x81;
constexpr float kCalibrationMinValue = 0.0f;
constexpr float kCalibrationMaxValue = 100.0f;
// The course arrives as a whole number of hundredths: 9050 becomes 90.5.
constexpr float kCourseScale = 100.0f;
constexpr int kCustomAnalogTables = 32;

} // namespace

void oKiro::initReplies()
{
    // The handlers below use this object without a check, so it has to exist before the first
    // message is handled.
    m_replies = new KernelReplies(this);
    // An empty payload gives the pages a complete map to read before any board information has
    // arrived.
    m_pdmBoardInfo = replies::boardInfoMap({}, catalogues::pdmBoardTable(2).outputsCount);
}

// ---- command messages ----

void oKiro::handleCommandMessage(const PacketHeader &header)
{
    // Handled apart from the rest because every other command clears the resend count. If a resend
    // request did so too, its own repetitions could never add up to giving up.
    if (header.type == oKiroEnums::AskResendPrevPacket) {
        m_dashSync.resendAsked();
        const auto verdict = m_replies->resends().request(header.parameter);
        // The last entry goes through the queue again rather than straight to the socket, so it
        // waits its turn as a new message would.
        if (verdict.resend && m_sendQueue)
            m_sendQueue->enqueue(m_sendQueue->lastSentEntry());
        if (verdict.giveUp) {
            Q_EMIT hideBusy();
            // Zero means giving up without a text; otherwise 302 leads to index 0 of kResendTexts.
            if (verdict.textNumber)
                Q_EMIT showInfoMessage(kResendTexts[verdict.textNumber - 302]);
        }
        return;
    }
    // Any other command shows that the exchange is moving again, so the count of resend requests
    // starts over.
    m_replies->resends().reset();

    switch (header.type) {
    case oKiroEnums::KeepOnline:
        onKeepOnlineReply(header);
        break;
    case oKiroEnums::CheckSettingsSync:
    case oKiroEnums::CheckPdmSettingsSync:
        onSyncReply(header);
        break;
    case oKiroEnums::AnalogCalibrationCommandMin:
    case oKiroEnums::AnalogCalibrationCommandMax:
        onAnalogCalibrationReply(header);
        break;
    case oKiroEnums::GearCalibration:
    case oKiroEnums::AllGearsCalibration:
        Q_EMIT hideBusy();
        // A zero value means that the device could not calibrate, and the user is told the
        // conditions for it. Otherwise extra and the value are passed on, with a flag that tells a
        // single gear from all gears.
        if (header.parameter != 0)
            Q_EMIT newGearCalibrationValueRecieved(header.extra, int(header.parameter),
                                                   header.type == oKiroEnums::GearCalibration);
        else
            Q_EMIT showInfoMessage(kGearCalibrationText);
        break;
    case oKiroEnums::VerifiedOk:
        Q_EMIT hideBusy();
        // Only the dash's acknowledgement settles waiting dash sections; the same reply from
        // another sender just ends the busy sign. The pending state is stored only when DashSync
        // reports that this answer calls for it.
        if (header.sender == proto::SenderDash && m_dashSync.acknowledged())
            storeDashPending();
        break;
    case oKiroEnums::SpeedSensor_1_GpsCalibration:
    case oKiroEnums::SpeedSensor_2_GpsCalibration:
    case oKiroEnums::SpeedSensor_3_GpsCalibration:
    case oKiroEnums::SpeedSensor_4_GpsCalibration:
        Q_EMIT hideBusy();
        if (header.parameter != 0)
            Q_EMIT newSpeedInputCorrectionRecieved(header.extra, int(header.parameter));
        else
            Q_EMIT showInfoMessage(kSpeedCalibrationText);
        break;
    case oKiroEnums::GetLogFile:
        onLogSizeAnnounced(header.parameter);
        break;
    case oKiroEnums::GetTrip:
        Q_EMIT hideBusy();
        Q_EMIT tripValueRecieved(header.parameter);
        break;
    case oKiroEnums::AccelerometerCalibration:
        onAccelerometerCalibrationReply(header);
        break;
    case oKiroEnums::DeviceSerialNum:
        onSerialNumberReply(header);
        break;
    case oKiroEnums::SettingsPasswordBad:
        Q_EMIT hideBusy();
        // A non-zero parameter brings up the sync dialog. Zero ends the sync and opens the
        // module's password dialog instead.
        if (header.parameter != 0) {
            Q_EMIT showSyncDiaglog(true);
        } else {
            Q_EMIT syncCompletedSignal();
            Q_EMIT showPdmSettingsPasswordDialog(false);
        }
        break;
    case oKiroEnums::StartLineCalibration:
        onStartLineReply(header);
        break;
    default:
        // A type with no case above is ignored unless it belongs to flashing, and the resend count
        // is cleared only if that handler took the reply.
        if (KernelReplies::isFlashingReply(header.type) && handleFlashingReply(header))
            m_replies->resends().reset();
        break;
    }
}

// Turns a keep-online answer into the link's status. The sender decides the path: the module, its
// boot loader, or, for any other sender, the dash. The first answer of a connection also starts
// the identification, whose own reply leads to the settings check.
void oKiro::onKeepOnlineReply(const PacketHeader &header)
{
    const QString version = replies::firmwareText(header.parameter);
    // Keep-online answers come about once a second, so the version is stored and the firmware list
    // rebuilt only when the text has changed.
    auto takePdmVersion = [&] {
        if (version == m_pdmCurrFirmwareVersion)
            return;
        setPdmCurrFirmwareVersion(version);
        m_store.setValue(QStringLiteral("pdmCurrFirmwareVersion"), version);
        m_store.sync();
        getLocalFirmwaresList();
    };

    if (header.sender == proto::SenderPdm) {
        if (m_oKiroStatus != oKiroEnums::oKiroOnline) {
            Q_EMIT popUpSignal(kPdmLinkText);
            m_keepOnlineTimer->setInterval(kKeepOnlineMs);
            // Known before the status announces the link.
            m_linkModel = oKiroEnums::Device_oZor12;
            setOkiroStatus(oKiroEnums::oKiroOnline);
            takeLinkModel(oKiroEnums::Device_oZor12);
            // The reply reaches onSerialNumberReply, which then asks for the settings comparison.
            sendToOkiroQueue(oKiroEnums::CommandMessage, oKiroEnums::DeviceSerialNum, 0);
        }
        // The model stays the same, but it is taken again when the board variant differs, which
        // can also happen while the link is already online.
        if (header.extra != m_pdmBoardVariant) {
            m_pdmBoardVariant = header.extra;
            takeLinkModel(oKiroEnums::Device_oZor12);
        }
        takePdmVersion();
        return;
    }

    if (header.sender == proto::SenderPdmBootLoader) {
        Q_EMIT popUpSignal(kPdmBootText);
        // Relies on the order of the status values: anything above online is a state already
        // entered, which a repeated boot loader answer must not restart.
        if (m_oKiroStatus > oKiroEnums::oKiroOnline)
            return;
        takeLinkModel(oKiroEnums::Device_oZorBoot);
        setOkiroStatus(oKiroEnums::oKiroBootOnline);
        sendToOkiroQueue(oKiroEnums::CommandMessage, oKiroEnums::DeviceSerialNum, 0);
        takePdmVersion();
        return;
    }

    if (m_oKiroStatus != oKiroEnums::oKiroOnline) {
        Q_EMIT popUpSignal(kDashLinkText);
        m_keepOnlineTimer->setInterval(kKeepOnlineMs);
        m_linkModel = oKiroEnums::Device_oKiro7;
        setOkiroStatus(oKiroEnums::oKiroOnline);
        // Set to false for each new link, so that the request below is repeated with every answer
        // until onIdentityMessage has run.
        m_replies->setIdentityReceived(false);
        takeLinkModel(oKiroEnums::Device_oKiro7);
    }
    if (!m_replies->identityReceived())
        sendToOkiroQueue(oKiroEnums::CommandMessage, oKiroEnums::SerialHashRequest, 0);
    // Refreshed at every answer, as onLogPacket passes this number on when it judges a packet.
    m_okiroFirmwareNumber = replies::firmwareNumber(header.parameter);
    if (version != m_currFirmwareVersion) {
        setCurrFirmwareVersion(version);
        m_store.setValue(QStringLiteral("currFirmwareVersion"), version);
        m_store.sync();
        getLocalFirmwaresList();
    }
}

// Takes the answer to a settings comparison from the dash or the module, first the extra byte and
// then the verdict, and leaves the decision on what to do to settleSync.
void oKiro::onSyncReply(const PacketHeader &header)
{
    Q_EMIT hideBusy();
    if (header.type == oKiroEnums::CheckSettingsSync) {
        // A mode byte that names no screen mode (other than "not reported")
        // would let later skin edits address cells outside the skin: ignored.
        if (header.extra != m_curSkinMode && replies::isReportedSkinMode(header.extra) && !m_keepSkinModeOnSync) {
            m_curSkinMode = header.extra;
            Q_EMIT skinModeChanged(m_curSkinMode);
        }
        // The request to keep the program's skin mode holds for one answer only, whether or not
        // the modes differed.
        m_keepSkinModeOnSync = false;
    } else {
        // Only the lowest bit counts: 3 gives true and 2 gives false.
        m_isPdmEeepromOk = (header.extra & 1u) != 0;
    }

    // Any non-zero parameter means that the device found both sides equal.
    const bool alike = header.parameter != 0;
    // The module's checksum sees its whole image; the dash's answer is
    // weighed with what its checksum cannot see.
    if (header.type == oKiroEnums::CheckSettingsSync)
        settleSync(m_dashSync.checkAnswered(alike));
    else
        settleSync(alike ? DashSync::Verdict::Synced : DashSync::Verdict::Ask);
}

void oKiro::onAnalogCalibrationReply(const PacketHeader &header)
{
    Q_EMIT hideBusy();
    Q_EMIT popUpSignal(kCalibrationOkText);
    const int table = header.extra;
    const auto sensors = m_okiroSettings->customAnalogSensors();
    // The table number comes from the device, so it is checked against the fixed limit and against
    // the sensors actually loaded before it is used as an index.
    if (table >= kCustomAnalogTables || table >= sensors.size())
        return;

    TheCustomAnalogSensor *sensor = sensors.at(table);
    const bool isMin = header.type == oKiroEnums::AnalogCalibrationCommandMin;
    QList<QList<float>> points = sensor->analogTable();
    // The table may be empty or hold a single row. It is filled up to two rows so that index 1
    // exists for the maximum.
    while (points.size() < 2)
        points.append({0.0f, 0.0f});
    // The minimum goes to row 0 with the value 0, the maximum to row 1 with the value 100. A
    // maximum reading of 870 therefore gives {100, 870}, and the other rows stay as they were.
    points[isMin ? 0 : 1] = {isMin ? kCalibrationMinValue : kCalibrationMaxValue, float(header.parameter)};
    {
        // Keeps the setter from announcing the change itself. The blocker must be gone before
        // dataChanged is emitted below, or that signal would be blocked too.
        const QSignalBlocker quiet(sensor);
        sensor->setAnalogTable(points);
    }
    Q_EMIT sensor->dataChanged();
    m_okiroSettings->setCustomAnalogSensorsHasChanges(true);
    applyNewOkiroSettings(false);
}

void oKiro::onAccelerometerCalibrationReply(const PacketHeader &header)
{
    Q_EMIT hideBusy();
    GpsAccelerationMeasureSettings *gps = m_okiroSettings->commonSettings()->gpsAccelerationMeasureSettings();
    {
        const QSignalBlocker quiet(gps);
        // One parameter carries two signed 16-bit values, X in the low half and Y in the high
        // half. 0xFFF60014 gives X = 20 and Y = -10; without the int16_t casts Y would read 65526.
        gps->setAccXCalibrationValue(int16_t(header.parameter & 0xFFFFu));
        gps->setAccYCalibrationValue(int16_t(header.parameter >> 16));
    }
    Q_EMIT gps->dataChanged();
    m_okiroSettings->setCommonSettingsHasChanges(true);
    Q_EMIT accelerometerCalibrationDataRecieved();
    applyNewOkiroSettings(false);
}

// The dash reports its present position and course, which become the start line. The three numbers
// travel in the header's password area, so no data message follows.
void oKiro::onStartLineReply(const PacketHeader &header)
{
    // A short area is padded with zeros to its full size, so the reads below stay inside the
    // buffer and missing fields come out as 0.
    const QByteArray area = header.passwordArea.leftJustified(proto::PasswordAreaSize, '\0');
    auto field = [&](int headerOffset) {
        // The offsets count from the start of the header, while the area begins at
        // OffPasswordArea, so that much is taken off.
        return bin::get<int32_t>(area.constData(), headerOffset - proto::OffPasswordArea);
    };
    const float lat = replies::startLineDegrees(field(proto::OffStartLineLat));
    const float lon = replies::startLineDegrees(field(proto::OffStartLineLon));
    const float course = float(field(proto::OffStartLineCourse)) / kCourseScale;

    GpsAccelerationMeasureSettings *gps = m_okiroSettings->commonSettings()->gpsAccelerationMeasureSettings();
    {
        // Three setters would give three notices, two of them with a half-changed point. They are
        // silenced, and one notice follows when all values are in place.
        const QSignalBlocker quiet(gps);
        gps->setStartPointLat(lat);
        gps->setStartPointLon(lon);
        gps->setStartPointCourse(course);
    }
    Q_EMIT gps->dataChanged();
    m_okiroSettings->setCommonSettingsHasChanges(true);
    Q_EMIT hideBusy();
    Q_EMIT showInfoMessage(kStartLineText);
    applyNewOkiroSettings(false);
    // A course of exactly zero is taken as not recognised. The line has been applied all the same,
    // and this message comes on top of the first.
    if (course == 0.0f)
        Q_EMIT showInfoMessage(kNoCourseText);
}

void oKiro::onSerialNumberReply(const PacketHeader &header)
{
    Q_EMIT hideBusy();
    if (header.sender == proto::SenderPdm) {
        const uint32_t inImage = bin::get<uint32_t>(m_pdmImage.data(), proto::PdmSerialOffset);
        const uint32_t stored = m_store.value(QStringLiteral("pdmSerialNumber"), 0u).toUInt();
        // The number has to agree with the loaded image and with the store; a difference from
        // either one updates the store and is announced. The image itself is not changed here.
        if (header.parameter != inImage || header.parameter != stored) {
            m_store.setValue(QStringLiteral("pdmSerialNumber"), header.parameter);
            m_store.sync();
            Q_EMIT pdmSerialNumChanged();
        }
        // Sent whether or not the number was new, as this check is the next step of the module's
        // opening exchange.
        sendToOkiroQueue(oKiroEnums::CommandMessage, oKiroEnums::CheckPdmSettingsSync, 0);
    } else if (header.sender == proto::SenderPdmBootLoader) {
        // During flashing the boot loader's serial number serves as an answer to the flashing
        // steps, so it goes to their handler.
        if (handleFlashingReply(header))
            m_replies->resends().reset();
    }
}

// ---- data messages ----

void oKiro::handleDataMessage(const PacketHeader &header, const QByteArray &payload)
{
    switch (header.type) {
    case oKiroEnums::AllData:
        onDashSettingsImage(payload);
        break;
    case oKiroEnums::LogsFileListData:
        Q_EMIT hideBusy();
        // A list that does not divide into whole records is dropped and the previous one stays. An
        // empty payload passes the test and so clears the list.
        if (payload.size() % proto::LogListRecordSize == 0) {
            m_logsListData = payload;
            Q_EMIT logsFileListUpdateSignal();
        }
        break;
    case oKiroEnums::LogFileData:
        onLogPacket(header, payload);
        break;
    case oKiroEnums::OkiroSerialNumData:
        onIdentityMessage(header);
        break;
    case oKiroEnums::PdmCommonSettings:
        onPdmSettingsImage(payload);
        break;
    case oKiroEnums::PdmRealtimeData_MessageType:
        onLiveData(payload);
        break;
    case oKiroEnums::BoardInfoData_MessageType:
        Q_EMIT hideBusy();
        m_pdmBoardInfo = replies::boardInfoMap(payload, catalogues::pdmBoardTable(2).outputsCount);
        Q_EMIT newPdmBoardInfoRecieved();
        break;
    case oKiroEnums::PdmAdcRawData_MessageType:
        Q_EMIT hideBusy();
        Q_EMIT newPdmAdcRawDataRecieved();
        break;
    case oKiroEnums::RefLapData:
        onRefLapData(payload);
        break;
    case oKiroEnums::OkiroAdcRawData_MessageType:
        Q_EMIT hideBusy();
        if (payload.size() == proto::DashAdcRawSize)
            Q_EMIT newRawAdcDataRecievedFromOkiro(replies::rawAdcValues(payload));
        else
            Q_EMIT showInfoMessage(kRawAdcSizeText);
        break;
    default:
        // An unknown message still ends the busy sign, or a request answered in this way would
        // leave it showing.
        Q_EMIT hideBusy();
        break;
    }
}

void oKiro::onDashSettingsImage(const QByteArray &payload)
{
    // An image requested for verification must not overwrite the program's settings, so it leaves
    // before anything is copied.
    if (m_dashSync.isAwaitingImage()) {
        onVerificationImage(payload);
        return;
    }
    const replies::DashPayload kind = replies::classifyDashPayload(payload.size());
    if (kind == replies::DashPayload::Unexpected) {
        Q_EMIT hideBusy();
        Q_EMIT showInfoMessage(kSettingsSizeText);
        return;
    }
    const bool legacy = kind == replies::DashPayload::Legacy;
    // An older image is shorter and fills only the front of m_dashImage. The bytes behind it are
    // still those of the previous settings until the extra settings are rebuilt below.
    std::memcpy(m_dashImage.data(), payload.constData(), legacy ? kDashLegacyImageSize : kDashImageSize);
    // The program's image is the dash's now; what the loading mends and
    // sends waits again until the dash acknowledges it.
    noteDashImageTaken();

    // An image of full size can lack the extra settings as well: without the marker that part is
    // not valid and gets the defaults, then whatever can be carried over from the old fields.
    if (legacy || bin::get<uint32_t>(m_dashImage.data(), proto::DashExtraOffset) != proto::DashExtraMarker) {
        loadDefaultExtraSettings();
        const bool gearSourceChanged = transferOldExtraSettings();
        // At most one of the two messages is sent. If the gear source changed, the whole image has
        // to go, as the change is not confined to the extra section; otherwise that section alone
        // is enough, provided the firmware is new enough to take it.
        if (!gearSourceChanged && dashFirmwareValue() > proto::ExtraSettingsFirmwareVersion)
            sendToOkiroQueue(oKiroEnums::FlashData, oKiroEnums::DashExtraSettingsData, 0);
        if (gearSourceChanged && m_oKiroStatus != oKiroEnums::oKiroOffline
            && m_linkModel == oKiroEnums::Device_oKiro7)
            sendToOkiroQueue(oKiroEnums::FlashData, oKiroEnums::AllData, 0);
    }

    // A store that refused the image has told the user; the download is
    // then not announced as kept. The model becomes the dash's settings:
    // edits waiting in it are gone with it, so nothing is left to apply
    // but what the loading itself mends.
    const bool stored = storeSettingsValue(kDashImageKey, dashImageBytes());
    m_okiroSettings->setHasChanges(false);
    loadDashSettingsFromStore(true);

    // From now on a stalled header without a data message behind it no longer triggers a resend
    // request.
    m_isLinkSynced = true;
    Q_EMIT hideBusy();
    if (stored)
        Q_EMIT popUpSignal(kDashDownloadedText);
    Q_EMIT configChangedSignal();
    Q_EMIT newConfigDownloadedFromOkiro();
    Q_EMIT syncCompletedSignal();
}

void oKiro::onPdmSettingsImage(const QByteArray &payload)
{
    if (!replies::isPdmPayloadComplete(payload.size())) {
        Q_EMIT hideBusy();
        Q_EMIT showInfoMessage(kSettingsSizeText);
        return;
    }
    // A payload longer than the image is cut to the image's size, so only those bytes are checked,
    // copied and stored.
    const QByteArray image = payload.left(kPdmImageSize);
    if (!settingsFiles::isValidPdmImage(image)) {
        // A damaged image is neither stored nor loaded, and the link does not
        // count as synced: the settings held before stay in force.
        Q_EMIT hideBusy();
        Q_EMIT showInfoMessage(settingsFiles::messages::PdmReceivedDamaged);
        return;
    }
    // Copied only after both checks, as the old image could not be brought back once overwritten.
    std::memcpy(m_pdmImage.data(), image.constData(), kPdmImageSize);
    // The image itself is stored: the loader at the next start takes only an
    // image of exactly this size.
    const bool stored = storeSettingsValue(kPdmImageKey, pdmImageBytes());
    loadPdmSettingsFromStore(true);

    m_isLinkSynced = true;
    Q_EMIT hideBusy();
    if (stored)
        Q_EMIT popUpSignal(kPdmDownloadedText);
    Q_EMIT configChangedSignal();
    Q_EMIT newConfigDownloadedFromOkiro();
    Q_EMIT syncCompletedSignal();
}

void oKiro::onIdentityMessage(const PacketHeader &header)
{
    Q_EMIT hideBusy();
    // Ends the identity requests that onKeepOnlineReply would otherwise repeat with each answer.
    m_replies->setIdentityReceived(true);
    // A new board version changes the pin texts (oKiroDescription), also
    // when the serial number is the one already known.
    bool announce = m_oKiroBoardVer != header.extra;
    m_oKiroBoardVer = header.extra;
    m_store.setValue(QStringLiteral("oKiroBoardVer"), uint(header.extra));
    // With nothing stored the comparison is against 0, so the first dash with a non-zero number is
    // always announced.
    if (header.parameter != m_store.value(QStringLiteral("serialNum"), 0u).toUInt()) {
        m_store.setValue(QStringLiteral("serialNum"), header.parameter);
        m_store.setValue(QStringLiteral("oKiroBoardVer"), uint(header.extra));
        m_store.sync();
        announce = true;
    }
    if (announce)
        Q_EMIT okiroSerialNumChanged();
    // The identity is known, so the settings can be compared. The request also carries the local
    // time, and its answer arrives in onSyncReply.
    sendToOkiroQueue(oKiroEnums::CommandMessage, oKiroEnums::CheckSettingsSync, SendQueue::localEpochSeconds());
}

void oKiro::onLiveData(const QByteArray &payload)
{
    // The bytes are read directly as a structure, so only the exact size is accepted.
    if (payload.size() == proto::PdmRealtimeSize) {
        m_pdmRealtimeData->loadFromStruct(payload.constData());
        Q_EMIT newPdmRealtimeDataRecieved();
        return;
    }
    // A live stream would bring the same mismatch many times over, so the message and the cut-off
    // below happen only when this call allows them.
    if (!m_replies->markLiveDataMismatch())
        return;
    Q_EMIT showInfoMessage(kIncompatibleText);
    // Program and firmware do not fit together: nothing more from this
    // device is handled in this run, not even the rest of the current read.
    if (m_linkSocket)
        m_linkSocket->disconnect();
    // The disconnect() above is QObject's: it separates the socket's signals from their slots and
    // does not close the connection. Blocking the parser as well stops the messages that are still
    // in the chunk being parsed.
    if (m_parser)
        m_parser->blockSignals(true);
}

void oKiro::onRefLapData(const QByteArray &payload)
{
    Q_EMIT hideBusy();
    // A single byte is never a lap. Whatever its value, the stored lap is removed; only the marker
    // value also brings up the message.
    if (payload.size() == 1) {
        if (uint8_t(payload.at(0)) == kRefLapMissingMarker)
            Q_EMIT showInfoMessage(kRefLapMissingText);
        m_store.remove(kRefLapKey);
    } else {
        // Unpacking is limited to the largest record allowed. A payload that fails to unpack, or
        // unpacks to nothing, removes the stored lap, so the old one is not mistaken for the
        // dash's.
        const auto record = container::unpack(payload, reflap::MaxRecordSize);
        if (record && !record->isEmpty())
            m_store.setValue(kRefLapKey, *record);
        else
            m_store.remove(kRefLapKey);
    }
    m_store.sync();
    // Sent in every case, also after a removal, so that the pages read the store again.
    Q_EMIT refLapDataRecieved();
}
