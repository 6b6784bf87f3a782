// Settings, start-line, reference-lap and logo files; files handed over by
// the system or a second start of the program.
//
//   file ─▶ SettingsFiles (size caps, unpack, checks) ─▶ image / store / model
//   image / store ─▶ SettingsFiles (pack, atomic write) ─▶ file
//   incoming-file source ─poll─▶ parseIncomingFile ─▶ incomingFileSignal ─▶ page ─▶ loadDataFromFile

#include "oKiro.h"

#include "BinaryFields.h"
#include "CompressedContainer.h"
#include "GpsLapTimer.h"
#include "IncomingFileSource.h"
#include "OkiroEnums.h"
#include "OkiroSettings.h"
#include "PdmSettings.h"
#include "RefLapAndStartLine.h"
#include "SafeFiles.h"
#include "SettingsFiles.h"

#include <QFile>
#include <QFileInfo>
#include <QSignalBlocker>

#include <cstring>
#include <optional>

namespace msg = settingsFiles::messages;

namespace {

const QString kDashImageKey = QStringLiteral("allSettingsData");
const QString kPdmImageKey = QStringLiteral("pdmCommonSettings");
const QString kPdmSerialKey = QStringLiteral("pdmSerialNumber");
const QString kStartPointNameKey = QStringLiteral("startPointName");
const QString kRefLapKey = QStringLiteral("refLapData");
const QString kNoStartPointName = QStringLiteral("без имени");

constexpr int kDeviceDash = oKiroEnums::Device_oKiro7;
constexpr int kDeviceModule = oKiroEnums::Device_oZor12;

// The start line's coordinates in the common record of the dash image.
constexpr int kStartLat = 688;
// These offsets count from CommonSettingsOffset, not from the start of the image. They are read as
// four-byte floats lying back to back: bytes 688 to 691, 692 to 695 and 696 to 699 of the record.
constexpr int kStartLon = 692;
constexpr int kStartCourse = 696;
// The serial takes bytes 4 to 7, right behind the check word, and is part of what that word
// covers; a new serial therefore needs a new check word.
constexpr int kPdmSerialOffset = 4;

// The largest unpacked contents an import of this kind and device can take;
// nullopt where the import ignores the combination without a word.
std::optional<qsizetype> maxUnpackedFor(int deviceId, int fileType)
{
    switch (fileType) {
    case oKiroEnums::Unknown_FileType:
        return settingsFiles::PdmImageSize; // the largest kind it can find
    case oKiroEnums::Settings_FileType:
        if (deviceId == kDeviceDash)
            return settingsFiles::DashImageSize;
        if (deviceId == kDeviceModule)
            return settingsFiles::PdmImageSize;
        return std::nullopt;
    case oKiroEnums::StartLine_FileType:
        // The optional type is spelled out because a bare size and std::nullopt have no common
        // type for the conditional operator.
        return deviceId == kDeviceDash ? std::optional<qsizetype>(settingsFiles::StartLineSize) : std::nullopt;
    case oKiroEnums::RefLap_FileType:
        return deviceId == kDeviceDash ? std::optional<qsizetype>(reflap::MaxRecordSize) : std::nullopt;
    default:
        return std::nullopt;
    }
}

// The exact sizes a file of this kind may unpack to; empty where any size
// up to the kind's cap is taken (unknown kind, reference lap).
QList<qsizetype> acceptedSizesFor(int deviceId, int fileType)
{
    // Any id but the module's gets the dash sizes. That is enough here, because loadDataFromFile
    // has already returned for settings of a device that maxUnpackedFor does not know.
    if (fileType == oKiroEnums::Settings_FileType)
        return deviceId == kDeviceModule ? QList<qsizetype>{settingsFiles::PdmImageSize}
                                         : QList<qsizetype>{settingsFiles::DashImageSize,
                                                            settingsFiles::DashLegacyImageSize};
    if (fileType == oKiroEnums::StartLine_FileType)
        return {settingsFiles::StartLineSize};
    return {};
}

} // namespace

// Works in stages: refuse bad paths, pick a size cap from kind and device, read, unpack, settle an
// unknown kind by its length, then hand the contents to the matching import. Each stage relies on
// the returns of the one before it.
void oKiro::loadDataFromFile(QString filePath, int deviceId_settings, int fileType)
{
    const QString path = safeFiles::localPath(filePath);
    if (!QFile::exists(path)) {
        Q_EMIT showInfoMessage(msg::NotFound);
        return;
    }
    if (safeFiles::isSpecialFile(path)) {
        Q_EMIT showInfoMessage(msg::BadFile);
        return;
    }
    // A log is not opened here; its path is passed on by signal, so none of the size caps below
    // apply to it.
    if (fileType == oKiroEnums::Olog_FileType && deviceId_settings == kDeviceDash) {
        Q_EMIT incomingOlog_signal(path);
        return;
    }

    const bool isLogo = fileType == oKiroEnums::UserLogoSvg_FileType && deviceId_settings == kDeviceDash;
    const std::optional<qsizetype> maxUnpacked = maxUnpackedFor(deviceId_settings, fileType);
    // Combinations the import does not handle read nothing beyond opening.
    const qsizetype maxFile = isLogo ? settingsFiles::MaxLogoFileSize
                              : maxUnpacked ? settingsFiles::maxContainerFileSize(*maxUnpacked)
                                            : 0;
    QByteArray raw;
    const settingsFiles::ReadStatus read = settingsFiles::readFile(path, maxFile, &raw);
    // Tested before the silent return below, so a file that cannot be opened is reported even for
    // a combination the import does not handle.
    if (read == settingsFiles::ReadStatus::OpenFailed) {
        Q_EMIT showInfoMessage(msg::ReadFailed);
        return;
    }
    // Past this line either the file is a logo or maxUnpacked holds a value, which the dereference
    // further down depends on.
    if (!isLogo && !maxUnpacked)
        return;

    // A logo is taken as raw bytes and packed by importUserLogo, so it must branch off before the
    // container is unpacked.
    if (isLogo) {
        if (read == settingsFiles::ReadStatus::TooLarge) {
            // The earlier logo is dropped too, so that a refused file does not leave an old one
            // waiting to be sent.
            m_userLogoData.clear();
            Q_EMIT showInfoMessage(msg::LogoTooLarge);
            return;
        }
        importUserLogo(raw);
        return;
    }

    // Only a length a kind can have is inflated.
    std::optional<QByteArray> unpacked;
    // A file over the cap leaves unpacked empty. A known kind then ends at the bad-file message,
    // while an unknown kind is treated as having size 0.
    if (read == settingsFiles::ReadStatus::Ok)
        unpacked = settingsFiles::unpack(raw, acceptedSizesFor(deviceId_settings, fileType), *maxUnpacked);

    // The unpacked length alone decides the kind. Both parameters are overwritten with the result,
    // so the switch below treats the file as if the caller had named its kind and device.
    if (fileType == oKiroEnums::Unknown_FileType) {
        // A container that cannot be read, or that declares more than the
        // largest known kind, counts as empty.
        const qsizetype size = unpacked ? unpacked->size() : 0;
        if (size == settingsFiles::StartLineSize) {
            fileType = oKiroEnums::StartLine_FileType;
        } else if (size == settingsFiles::DashImageSize || size == settingsFiles::DashLegacyImageSize) {
            fileType = oKiroEnums::Settings_FileType;
            deviceId_settings = kDeviceDash;
        } else if (size == settingsFiles::PdmImageSize) {
            fileType = oKiroEnums::Settings_FileType;
            deviceId_settings = kDeviceModule;
        } else {
            // Contents longer than the limit are dropped without a message; up to and including
            // the limit the user is told that the file is unknown.
            if (size <= settingsFiles::UnknownKindMessageLimit)
                Q_EMIT showInfoMessage(msg::UnknownFile);
            return;
        }
    }

    if (!unpacked) {
        Q_EMIT showInfoMessage(msg::BadFile);
        return;
    }

    switch (fileType) {
    case oKiroEnums::Settings_FileType:
        // The other branch can only be the dash: maxUnpackedFor gives no cap for settings of
        // another device, and the unknown kind sets one of these two ids.
        if (deviceId_settings == kDeviceModule)
            importModuleSettings(*unpacked);
        else
            importDashSettings(*unpacked);
        break;
    case oKiroEnums::StartLine_FileType:
        importStartLine(*unpacked);
        break;
    case oKiroEnums::RefLap_FileType:
        // Only a lap is taken: anything else would replace the stored lap,
        // and the dash's, with nothing to time against.
        if (!reflap::holdsLap(*unpacked)) {
            Q_EMIT showInfoMessage(msg::BadFile);
            break;
        }
        // The page signal, the message and the upload all depend on the lap having been stored; if
        // storing fails, none of them follows.
        if (storeSettingsValue(kRefLapKey, *unpacked)) {
            Q_EMIT refLapDataRecieved();
            Q_EMIT showInfoMessage(msg::RefLapLoaded);
            if (isDashOnline())
                sendToOkiroQueue(oKiroEnums::FlashData, oKiroEnums::RefLapData, 0);
        }
        break;
    default:
        break;
    }
}

// Nothing is overwritten until the image has passed its check. After that the model is reloaded
// even if saving failed, so the pages show the imported values; only the success message depends
// on the save.
void oKiro::importModuleSettings(const QByteArray &image)
{
    if (!settingsFiles::isValidPdmImage(image)) {
        Q_EMIT showInfoMessage(msg::BadFile);
        return;
    }
    // Copies kPdmImageSize bytes whatever the length of the source, so the source must be at least
    // that long by this point.
    std::memcpy(m_pdmImage.data(), image.constData(), kPdmImageSize);
    const bool stored = persistPdmImage(false);
    m_pdmSettings->loadFromStruct(m_pdmImage.data());
    Q_EMIT newConfigDownloadedFromOkiro();
    if (stored)
        Q_EMIT showInfoMessage(msg::PdmLoaded);
}

// The order matters: the buffer is filled, a legacy image is brought up to the current layout, the
// result is stored, and the settings are then loaded back from the store. Only after that do the
// pages hear of it and the dash get the image.
void oKiro::importDashSettings(const QByteArray &image)
{
    if (image.size() != kDashImageSize && image.size() != kDashLegacyImageSize) {
        Q_EMIT showInfoMessage(msg::BadFile);
        return;
    }
    m_keepSkinModeOnSync = true;
    // The file's image waits for the dash as a whole until it acknowledges
    // it (offline: until the user answers the next connection's question).
    noteDashChange(DashSync::AllSections);
    // A legacy image fills just its own length from the start of the buffer; the two calls below
    // take care of the extra settings.
    std::memcpy(m_dashImage.data(), image.constData(), size_t(image.size()));
    if (image.size() == kDashLegacyImageSize) {
        // Defaults go in before the transfer, since in the reverse order they could overwrite the
        // values carried over.
        loadDefaultExtraSettings();
        transferOldExtraSettings();
    }
    // Stored after the conversion, so a legacy file is saved as the current image and not in its
    // old form.
    const bool stored = storeSettingsValue(kDashImageKey, dashImageBytes());
    loadDashSettingsFromStore(true);
    if (stored)
        Q_EMIT showInfoMessage(msg::DashLoaded);
    Q_EMIT configChangedSignal();
    Q_EMIT newConfigDownloadedFromOkiro();

    // Changes still queued belong to the settings just replaced, so the queue is emptied and
    // m_dashSync is told before the full image is queued. The screen command is queued after it,
    // so the dash is asked for the current mode once the new settings have gone out.
    if (m_oKiroStatus != oKiroEnums::oKiroOffline && m_linkModel == kDeviceDash) {
        if (m_sendQueue)
            m_sendQueue->clear();
        m_dashSync.queueCleared();
        sendToOkiroQueue(oKiroEnums::FlashData, oKiroEnums::AllData, 0);
        sendToOkiroQueue(oKiroEnums::CommandMessage, oKiroEnums::ChangeScreen, m_curSkinMode);
    }
}

void oKiro::importStartLine(const QByteArray &record)
{
    const std::optional<settingsFiles::StartLine> line = settingsFiles::parseStartLine(record);
    if (!line) {
        Q_EMIT showInfoMessage(msg::BadFile);
        return;
    }
    // The name is saved before the coordinates are touched. If that fails the old line stays
    // whole, rather than getting new coordinates under an old name.
    if (!storeSettingsValue(kStartPointNameKey, line->name))
        return;

    GpsAccelerationMeasureSettings *gps = m_okiroSettings->commonSettings()->gpsAccelerationMeasureSettings();
    {
        const QSignalBlocker silent(gps);
        gps->setStartPointLat(line->lat);
        gps->setStartPointLon(line->lon);
        gps->setStartPointCourse(line->course);
    }
    // Stands outside the block above, because the blocker would silence this signal as well.
    // Listeners get one change carrying all three values instead of three partial ones.
    Q_EMIT gps->dataChanged();
    m_okiroSettings->setCommonSettingsHasChanges(true);
    Q_EMIT showInfoMessage(msg::StartLineLoaded);
    applyNewOkiroSettings(false);
}

// The cap applies to the packed logo, not to the SVG text. With no dash online the packed logo
// stays in m_userLogoData and only the message differs.
void oKiro::importUserLogo(const QByteArray &svg)
{
    m_userLogoData = container::pack(svg);
    if (m_userLogoData.size() > settingsFiles::MaxLogoContainerSize) {
        m_userLogoData.clear();
        Q_EMIT showInfoMessage(msg::LogoTooLarge);
        return;
    }
    if (isDashOnline()) {
        sendToOkiroQueue(oKiroEnums::FlashData, oKiroEnums::UserLogoData, 0);
        Q_EMIT showInfoMessage(msg::LogoSending);
    } else {
        Q_EMIT showInfoMessage(msg::NoDevice);
    }
}

// Each kind fills contents in its own way and shares the write at the end. True is returned only
// after the whole file has been written. Exporting settings also saves the current image to the
// store, so it changes more than the target file.
bool oKiro::exportFile(QString filePath, int deviceId_settings, int fileType)
{
    // A folder or a hidden name is refused before anything is stored.
    const QString path = safeFiles::localPath(filePath);
    const QString refusal = safeFiles::saveRefusal(path);
    if (!refusal.isEmpty()) {
        Q_EMIT showInfoMessage(refusal);
        return false;
    }

    QByteArray contents;
    switch (fileType) {
    case oKiroEnums::Settings_FileType:
        if (deviceId_settings == kDeviceDash) {
            storeSettingsValue(kDashImageKey, dashImageBytes());
            contents = container::pack(dashImageBytes());
        } else if (deviceId_settings == kDeviceModule) {
            char *image = m_pdmImage.data();
            // The serial comes from the store, or is 0 if none is saved. It must be in place
            // before the check word is renewed, and the last good image is copied after both
            // steps.
            bin::put<uint32_t>(image, kPdmSerialOffset, m_store.value(kPdmSerialKey, 0u).toUInt());
            settingsFiles::renewPdmCheckWord(image);
            m_lastGoodPdmImage = pdmImageBytes();
            // The store gets the image with the password hash still in it; only the copy that goes
            // into the file is stripped.
            storeSettingsValue(kPdmImageKey, m_lastGoodPdmImage);
            // A module settings file never carries the settings password.
            contents = container::pack(settingsFiles::pdmImageWithoutPassword(m_lastGoodPdmImage));
        }
        break;
    case oKiroEnums::StartLine_FileType: {
        // The last applied coordinates: edits not yet applied stay out.
        const char *common = m_dashImage.data() + okiroImage::CommonSettingsOffset;
        const QString name = m_store.value(kStartPointNameKey, kNoStartPointName).toString();
        contents = container::pack(startline::build(name, bin::get<float>(common, kStartLat),
                                                    bin::get<float>(common, kStartLon),
                                                    bin::get<float>(common, kStartCourse)));
        break;
    }
    case oKiroEnums::StartLineInLog_FileType:
        contents = container::pack(m_startLineRecord);
        break;
    case oKiroEnums::RefLap_FileType:
        contents = container::pack(m_store.value(kRefLapKey).toByteArray());
        break;
    case oKiroEnums::RefLapInLog_FileType:
        contents = m_gps->bestLapRecord();
        break;
    default:
        break;
    }
    // Also reached by kinds without a case and by settings of an unknown device, since contents
    // was not filled for them.
    if (contents.isEmpty()) {
        Q_EMIT showInfoMessage(msg::NothingToExport);
        return false;
    }

    // The new file replaces an old one only once it is complete.
    if (!safeFiles::writeWhole(path, contents)) {
        Q_EMIT showInfoMessage(msg::WriteFailed);
        return false;
    }
    Q_EMIT showInfoMessage(msg::Saved);
    return true;
}

bool oKiro::isFolder(QString path)
{
    return safeFiles::isFolder(safeFiles::localPath(path));
}

bool oKiro::fileExists(QString path)
{
    const QString local = safeFiles::localPath(path);
    // An empty path counts as missing. A folder counts as existing, so use isFolder to tell the
    // two apart.
    return !local.isEmpty() && QFileInfo(local).exists();
}

// Handles at most one path per call, so several waiting files need several polls. JustFocus is a
// marker and not a path: it skips the parsing but still brings the window forward, and so does a
// file that parseIncomingFile refuses.
void oKiro::desktop_incomingFileRoutine()
{
    const incomingFiles::Source &source = incomingFiles::source();
    if (!source.takePath)
        return;
    const QString path = source.takePath();
    if (path.isEmpty())
        return;
    if (path != incomingFiles::JustFocus)
        parseIncomingFile(path);
    Q_EMIT incomingEvent_focusWindow_signal();
}

// Imports nothing itself. It classifies the file and announces it, and the import starts when a
// receiver calls loadDataFromFile with these values.
void oKiro::parseIncomingFile(QString url)
{
    const QFileInfo info(url);
    if (safeFiles::isSpecialFile(url)) {
        Q_EMIT showInfoMessage(msg::BadFile);
        return;
    }
    // isFile is false for folders as well as for missing paths, so both end here.
    if (!info.isFile()) {
        Q_EMIT showInfoMessage(msg::IncomingUnknown);
        return;
    }
    const settingsFiles::IncomingKind kind = settingsFiles::classifyIncoming(url);
    QVariantMap fileInfo;
    // Receivers look the entries up by these key names, so renaming one breaks them. For
    // "/tmp/a.bin" the url entry holds the full path and fileName holds "a.bin".
    fileInfo.insert(QStringLiteral("deviceId"), kind.deviceId);
    fileInfo.insert(QStringLiteral("fileType"), kind.fileType);
    fileInfo.insert(QStringLiteral("isImport"), true);
    fileInfo.insert(QStringLiteral("url"), url);
    fileInfo.insert(QStringLiteral("fileName"), info.fileName());
    Q_EMIT incomingFileSignal(fileInfo);
}
