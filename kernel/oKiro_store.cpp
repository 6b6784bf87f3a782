// The two store loaders: the last stored settings image of each device goes
// into memory and into its model, with the repairs and the one-time upgrade
// of the dash's common settings.

#include "oKiro.h"

#include "BinaryFields.h"
#include "DeviceCrc.h"
#include "GpsLapTimer.h"
#include "LogExportSnapshot.h"
#include "OkiroEnums.h"
#include "OkiroSettings.h"
#include "PdmSettings.h"
#include "SettingsFiles.h"

#include <QDateTime>
#include <QTimer>
#include <cstring>

namespace {

const QString kDashImageKey = QStringLiteral("allSettingsData");
const QString kPdmImageKey = QStringLiteral("pdmCommonSettings");

// Offsets inside the dash's common settings record.
constexpr int kCommonOffset = 5880;
constexpr int kCanBaud = 1;
constexpr int kEcuProtocol = 2;
constexpr int kSkin0ModesCount = 4;
constexpr int kSkinsSettings = 4;
constexpr int kSkinEntrySize = 24;
constexpr int kDefaultModeInEntry = 2;
constexpr int kSettingsVer = 268;
constexpr int kUtcOffset = 276;
constexpr int kStoichiometry = 494;
constexpr int kLogsConfig = 496;
constexpr int kLogsRateHz = 497;
constexpr int kSkinCount = 10;

constexpr uint8_t kMinSkin0Modes = 5;
constexpr uint16_t kDefaultStoichiometry = 1470;
constexpr uint16_t kMaxStoichiometry = 5000;

// CAN speed per ECU protocol for the one-time upgrade; 255 switches CAN off.
constexpr uint8_t kCanBaudByEcuProtocol[21] = {
    255, 2, 3, 3, 3, 3, 3, 3, 3, 2, 2, 2, 3, 3, 3, 3, 2, 2, 3, 3, 255,
};

} // namespace

void oKiro::loadPdmSettingsFromStore(bool alreadyLoaded)
{
    if (!alreadyLoaded)
        m_pdmImage.fill(0);

    m_store.sync();
    const QByteArray stored = m_store.value(kPdmImageKey).toByteArray();
    const bool valid = stored.size() >= 4
                       && (stored.size() == kPdmImageSize || alreadyLoaded)
                       && bin::get<uint32_t>(stored.constData(), 0)
                              == deviceCrc32(stored.constData() + 4, uint32_t(stored.size() - 4));
    if (valid) {
        if (!alreadyLoaded)
            std::memcpy(m_pdmImage.data(), stored.constData(), kPdmImageSize);
        m_lastGoodPdmImage = pdmImageBytes();
    } else if (alreadyLoaded) {
        // A received image that fails its check word is not taken, and no
        // defaults are pushed to the module in its place: the image held
        // before goes back into memory and into the store.
        if (m_lastGoodPdmImage.size() == kPdmImageSize)
            std::memcpy(m_pdmImage.data(), m_lastGoodPdmImage.constData(), kPdmImageSize);
        else
            buildPdmDefaultsInMemory();
        storeSettingsValue(kPdmImageKey, pdmImageBytes());
        QTimer::singleShot(0, this, [this] { Q_EMIT showInfoMessage(settingsFiles::messages::PdmReceivedDamaged); });
    } else if (stored.isEmpty()) {
        // Nothing stored (first start): the defaults become the stored image.
        loadDefaultPdmSettings(false);
    } else {
        // A damaged stored image: the defaults are used for now, but the
        // store keeps what it holds until the user applies or imports, and
        // nothing is sent. The message is queued: during construction no
        // page listens yet.
        buildPdmDefaultsInMemory();
        m_lastGoodPdmImage = pdmImageBytes();
        QTimer::singleShot(0, this, [this] { Q_EMIT showInfoMessage(settingsFiles::messages::PdmStoredDamaged); });
    }

    m_pdmSettings->loadFromStruct(m_pdmImage.data());
    m_pdmSsidWifi = m_store.value(QStringLiteral("pdmSsidWifi")).toString();
    m_pdmPassWifi = m_store.value(QStringLiteral("pdmPassWifi")).toString();
}

void oKiro::loadDashSettingsFromStore(bool alreadyLoaded)
{
    if (!alreadyLoaded)
        m_dashImage.fill(0);

    m_store.sync();
    const QByteArray stored = m_store.value(kDashImageKey).toByteArray();
    bool knownLayout = true;
    if (alreadyLoaded) {
        // the caller placed the image; only check and repair it
    } else if (stored.size() == kDashImageSize) {
        std::memcpy(m_dashImage.data(), stored.constData(), kDashImageSize);
    } else if (stored.size() == kDashLegacyImageSize) {
        std::memcpy(m_dashImage.data(), stored.constData(), kDashLegacyImageSize);
        loadDefaultExtraSettings();
        transferOldExtraSettings();
        Q_EMIT configChangedSignal();
        m_store.setValue(kDashImageKey, dashImageBytes());
    } else {
        loadDefaultAllSettings();
        knownLayout = false;
    }

    if (knownLayout) {
        m_ssidWifi = m_store.value(QStringLiteral("ssidWifi")).toString();
        m_passWifi = m_store.value(QStringLiteral("passWifi")).toString();

        char *common = m_dashImage.data() + kCommonOffset;
        bool repaired = false;
        if (uint8_t(common[kSkin0ModesCount]) < kMinSkin0Modes) {
            common[kSkin0ModesCount] = char(kMinSkin0Modes);
            repaired = true;
        }
        // The field holds 16 bits; a zone west of UTC is kept as its two's
        // complement, exactly as the dash reads it back.
        const auto utcOffset = uint16_t(QDateTime::currentDateTime().offsetFromUtc());
        if (bin::get<uint16_t>(common, kUtcOffset) != utcOffset) {
            bin::put<uint16_t>(common, kUtcOffset, utcOffset);
            repaired = true;
        }
        m_gps->setUtcOffset(logSnapshot::dashUtcOffset(m_dashImage.data()));
        const uint16_t stoichiometry = bin::get<uint16_t>(common, kStoichiometry);
        if (stoichiometry == 0 || stoichiometry > kMaxStoichiometry) {
            bin::put<uint16_t>(common, kStoichiometry, kDefaultStoichiometry);
            repaired = true;
        }

        bool storeBack = repaired;
        const uint8_t settingsVer = uint8_t(common[kSettingsVer]);
        if (settingsVer == 0) {
            const uint8_t protocol = uint8_t(common[kEcuProtocol]);
            if (protocol < sizeof kCanBaudByEcuProtocol)
                common[kCanBaud] = char(kCanBaudByEcuProtocol[protocol]);
            common[kSettingsVer] = 1;
            storeBack = true;
        } else if (settingsVer != 1) {
            common[kSettingsVer] = 1;
            storeBack = true;
        }

        if (storeBack) {
            Q_EMIT configChangedSignal();
            m_store.setValue(kDashImageKey, dashImageBytes());
            m_store.sync();
            if (alreadyLoaded)
                sendToOkiroQueue(oKiroEnums::FlashData, oKiroEnums::AllData, 0);
        }
    }

    m_okiroSettings->loadFromStruct(m_dashImage.data());

    const char *common = m_dashImage.data() + kCommonOffset;
    m_curSkinNum = uint8_t(common[0]);
    // A skin number past the ten entries would read another field: the mode
    // of such a skin is taken as 0.
    m_curSkinMode = m_curSkinNum < kSkinCount
                        ? uint8_t(common[kSkinsSettings + kSkinEntrySize * m_curSkinNum + kDefaultModeInEntry])
                        : 0;

    const uint8_t logsConfig = uint8_t(common[kLogsConfig]);
    if (logsConfig & (1u << oKiroEnums::Log_OnOff)) {
        const uint8_t rate = uint8_t(common[kLogsRateHz]);
        m_isLogsSettingsMustBeChanged = !(rate == 10 || rate == 25 || rate == 50);
    }

    Q_EMIT configChangedSignal();
    Q_EMIT skinModeChanged(m_curSkinMode);
}
