// Applying edits, default images, reset and the migration of the older layout.
//
//   page edits ─▶ section flags ─▶ applyNew*Settings ─▶ writers into the image
//                                                     ─▶ settings store
//                                                     ─▶ send queue (online)

#include "oKiro.h"

#include "DefaultImages.h"
#include "OkiroEnums.h"
#include "OkiroSettings.h"
#include "PdmSettings.h"
#include "SettingsFiles.h"

#include <QDateTime>
#include <QSignalBlocker>

namespace {

const QString kDashImageKey = QStringLiteral("allSettingsData");
const QString kPdmImageKey = QStringLiteral("pdmCommonSettings");
const QString kPdmSerialKey = QStringLiteral("pdmSerialNumber");

const QString kOutdatedFirmware = QStringLiteral(
    "Версия прошивки oKiro устарела, новые настройки не будут применены.\n\nВам нужно выполнить обновление.");
const QString kStoreWriteFailed = QStringLiteral(
    "Ошибка сохранения настроек, пожалуйста проверьте привелегии приложения");

// The extra block reaches dashes from this firmware on.
constexpr double kExtraBlockFirmware = 0.945;
constexpr int kFirmwareTextLength = 5;

// Firmware "X0.95": the version after the channel letter, read as the dash
// reads it (single precision); 0 when the text has another length or does
// not parse.
float firmwareVersionNumber(const QString &text)
{
    if (text.size() != kFirmwareTextLength)
        return 0;
    bool ok = false;
    const float value = text.mid(1).toFloat(&ok);
    return ok ? value : 0;
}

bool firmwareTakesExtraBlock(const QString &text)
{
    const float version = firmwareVersionNumber(text);
    return version == 0 || double(version) > kExtraBlockFirmware;
}

} // namespace

bool oKiro::storeSettingsValue(const QString &key, const QVariant &value)
{
    // A handle of our own: its status tells about this write only (the
    // status of a long-lived handle keeps the first error it ever met). The
    // store shares its file with m_store, which sees the value at once.
    QSettings store;
    store.setValue(key, value);
    store.sync();
    if (store.status() == QSettings::NoError)
        return true;
    Q_EMIT showInfoMessage(kStoreWriteFailed);
    return false;
}

void oKiro::applyNewOkiroSettings(bool isFull)
{
    OkiroSettings *settings = m_okiroSettings;
    if (!isFull && !settings->hasChanges())
        return;

    using Section = DashSync::Section;
    char *image = m_dashImage.data();
    unsigned mask = 0;
    if (settings->skinsPosHasChanges()) {
        settings->saveSkinsToStruct(image);
        mask |= Section::SkinsSection;
    }
    if (settings->sensorsHasChanges()) {
        settings->saveSensorsToStruct(image);
        mask |= Section::SensorsSection;
    }
    if (settings->customSensorsHasChanges()) {
        settings->saveCustomSensorsToStruct(image);
        mask |= Section::CustomSensorsSection;
    }
    if (settings->commonSettingsHasChanges()) {
        settings->commonSettings()->saveToStruct(image + okiroImage::CommonSettingsOffset);
        mask |= Section::CommonSection;
    }
    if (settings->customAnalogSensorsHasChanges()) {
        settings->saveCustomAnalogSensorsToStruct(image);
        mask |= Section::CustomAnalogSection;
    }
    if (settings->extraSettingsHasChanges()) {
        settings->extra()->saveToStruct(image + okiroImage::ExtraSettingsOffset);
        mask |= Section::ExtraSection;
    }
    settings->setHasChanges(false);

    // The changed sections are recorded as waiting for the dash before the
    // image is stored, so that a restart cannot lose them. Offline, or with
    // a module on the link, the edit waits in the stored image: the sync
    // check of the next connection to a dash may not find it (its checksum
    // cannot see the common settings record), so that connection compares
    // the dash's image with the program's whatever the check answers, and
    // asks the user when they differ. Online the sections wait until the
    // dash acknowledges them; an extra block that the dash's firmware
    // cannot take does not wait.
    const bool online = isDashOnline();
    const bool extraRefused = online && mask == Section::ExtraSection
                              && !firmwareTakesExtraBlock(m_currFirmwareVersion);
    if (!extraRefused)
        noteDashChange(isFull ? unsigned(Section::AllSections) : mask);
    storeSettingsValue(kDashImageKey, dashImageBytes());
    Q_EMIT configChangedSignal();

    if (!online)
        return;
    if (isFull) {
        sendToOkiroQueue(oKiroEnums::FlashData, oKiroEnums::AllData, 0);
        return;
    }
    switch (mask) {
    case Section::SkinsSection:
        sendToOkiroQueue(oKiroEnums::FlashData, oKiroEnums::SkinsPosData,
                         uint8_t(image[okiroImage::CommonSettingsOffset])); // current skin
        break;
    case Section::SensorsSection:
        sendToOkiroQueue(oKiroEnums::FlashData, oKiroEnums::AllSensorData, 0);
        break;
    case Section::CustomSensorsSection:
        sendToOkiroQueue(oKiroEnums::FlashData, oKiroEnums::AllCustomSensorData, 0);
        break;
    case Section::CommonSection:
        sendToOkiroQueue(oKiroEnums::FlashData, oKiroEnums::CommonSettingsData, 0);
        break;
    case Section::CustomAnalogSection:
        sendToOkiroQueue(oKiroEnums::FlashData, oKiroEnums::CustomAnalogSensorsData, 0);
        break;
    case Section::ExtraSection:
        if (firmwareTakesExtraBlock(m_currFirmwareVersion))
            sendToOkiroQueue(oKiroEnums::FlashData, oKiroEnums::DashExtraSettingsData, 0);
        else
            Q_EMIT showInfoMessage(kOutdatedFirmware);
        break;
    default:
        sendToOkiroQueue(oKiroEnums::FlashData, oKiroEnums::AllData, 0);
        break;
    }
}

void oKiro::applyNewOkiroSettings()
{
    applyNewOkiroSettings(false);
}

void oKiro::applyNewPdmSettings()
{
    PdmSettings *settings = m_pdmSettings;
    char *image = m_pdmImage.data();
    if (settings->otherHasChanges())
        settings->saveOtherToStruct(image);
    if (settings->inputsHasChanges())
        settings->saveInputsToStruct(image);
    if (settings->outputsHasChanges())
        settings->saveOutputsToStruct(image);
    if (settings->keypadsHasChanges())
        settings->saveKeypadsToStruct(image);
    if (settings->customCanHasChanges())
        settings->saveCustomCanToStruct(image);
    // The functions are rewritten every time: their clean-up depends on the
    // other sections.
    settings->saveFunctionsToStruct(image);
    settings->setHasChanges(false);
    persistPdmSettings(false);
}

void oKiro::persistPdmSettings(bool isForced)
{
    persistPdmImage(isForced);
}

bool oKiro::persistPdmImage(bool isForced)
{
    settingsFiles::renewPdmCheckWord(m_pdmImage.data());
    m_lastGoodPdmImage = pdmImageBytes();
    const bool stored = storeSettingsValue(kPdmImageKey, m_lastGoodPdmImage);
    if (isModuleOnline()) {
        sendToOkiroQueue(oKiroEnums::FlashData,
                         isForced ? oKiroEnums::PdmDEFAULTCommonSettings : oKiroEnums::PdmCommonSettings, 0);
    }
    Q_EMIT configChangedSignal();
    return stored;
}

void oKiro::loadDefaultAllSettings()
{
    defaults::writeDashImage(m_dashImage.data(), *m_okiroSettings, QDateTime::currentDateTime().offsetFromUtc());
    Q_EMIT configChangedSignal();
    storeSettingsValue(kDashImageKey, dashImageBytes());
    m_okiroSettings->loadFromStruct(m_dashImage.data());
}

void oKiro::loadDefaultExtraSettings()
{
    defaults::writeExtraBlock(m_dashImage.data());
}

bool oKiro::transferOldExtraSettings()
{
    return defaults::transferOldExtraSettings(m_dashImage.data());
}

void oKiro::loadDefaultSkinsSettings()
{
    defaults::writeSkins(m_dashImage.data());
}

void oKiro::buildPdmDefaultsInMemory()
{
    defaults::writePdmImage(m_pdmImage.data(), m_store.value(kPdmSerialKey, 0u).toUInt());
    settingsFiles::renewPdmCheckWord(m_pdmImage.data());
}

void oKiro::loadDefaultPdmSettings(bool isForceReset)
{
    defaults::writePdmImage(m_pdmImage.data(), m_store.value(kPdmSerialKey, 0u).toUInt());
    persistPdmSettings(isForceReset);
    m_pdmSettings->loadFromStruct(m_pdmImage.data());
}

void oKiro::resetOkiroSettings()
{
    // The defaults replace the whole image, and nothing here sends them.
    noteDashChange(DashSync::AllSections);
    m_store.remove(kDashImageKey);
    m_store.remove(QStringLiteral("startPointName"));
    m_store.remove(QStringLiteral("refLapData"));
    m_store.sync();
    loadDashSettingsFromStore(false);
}
