// Skin and screen edits, brightness, access-point data, the module password
// and small reads the pages make.

#include "oKiro.h"

#include "BinaryFields.h"
#include "CommonSettings.h"
#include "DashBoardInputs.h"
#include "DeviceCrc.h"
#include "DisplayControl.h"
#include "OkiroEnums.h"
#include "OkiroSettings.h"
#include "PdmSettings.h"
#include "Protocol.h"
#include "SessionsModel.h"
#include "UnitsAndProtocols.h"

#include <QFile>
#include <QSignalBlocker>

#include <cstring>

namespace {
const QString kPasswordRefusedText = QStringLiteral("Ошибка, Пароль НЕ установлен");
} // namespace

// The digest is worked out before anything changes, so an offline module or a password without a
// digest ends with the refusal text and leaves model and image as they were. On success the
// password goes into both the settings model and the raw image, which have to agree.
void oKiro::setPdmPasswordSettings(QString password, bool upload)
{
    const auto digest = display::passwordDigest(password);
    if (!isModuleOnline() || !digest) {
        Q_EMIT showInfoMessage(kPasswordRefusedText);
        return;
    }

    PdmOtherSettings *other = m_pdmSettings->other();
    {
        // Signals stay blocked while the two linked fields change, so no listener sees the new
        // hash without its flag; the change is recorded once, after the block.
        const QSignalBlocker quiet(other);
        other->setPasswordHash(*digest);
        other->setIsPasswordProtectionSet(true);
    }
    m_pdmSettings->setOtherHasChanges(true);

    char *image = m_pdmImage.data();
    std::memcpy(image + proto::PdmPasswordHashOffset, digest->constData(), display::PasswordDigestSize);
    // The flag is set with OR, so the other bits of this byte keep their values.
    image[proto::PdmPasswordFlagOffset] = char(uint8_t(image[proto::PdmPasswordFlagOffset]) | proto::PdmPasswordFlagMask);
    // Comes after both image edits: the check word in bytes 0 to 3 is computed over byte 4 to the
    // end, so a later edit would leave it stale.
    bin::put<uint32_t>(image, 0, deviceCrc32(image + 4, uint32_t(kPdmImageSize - 4)));
    Q_EMIT newPdmSettingsPasswordSignal();

    if (upload)
        applyNewPdmSettings();
    else
        sendToOkiroQueue(oKiroEnums::CommandMessage, oKiroEnums::GetSettings, 0);
}

// Here s_index is the value to write and p_index the cell; skin and mode are the current ones. The
// table is copied out, edited and set back as a whole.
void oKiro::saveNewSkinPos(int s_index, int p_index)
{
    // Only a cell of a mode of one of the skins is written.
    if (!display::isSkinCell(m_curSkinNum, m_curSkinMode, p_index))
        return;
    OkiroSettings::SkinsPositions positions = m_okiroSettings->skinsPos();
    // The stored table can be shorter than the range accepted above, so each level is measured
    // before it is indexed.
    if (m_curSkinNum >= positions.size() || m_curSkinMode >= positions.at(m_curSkinNum).size()
        || p_index >= positions.at(m_curSkinNum).at(m_curSkinMode).size())
        return;
    positions[m_curSkinNum][m_curSkinMode][p_index] = uint8_t(s_index);
    {
        const QSignalBlocker quiet(m_okiroSettings);
        m_okiroSettings->setSkinsPos(positions);
    }
    // The blocked setter announced nothing, so the change is flagged by hand before the settings
    // are applied.
    m_okiroSettings->setSkinsPosHasChanges(true);
    applyNewOkiroSettings(false);
    Q_EMIT configChangedSignal();
}

void oKiro::saveNewSkinSettings(int settingsIndex, int settingsValue)
{
    if (!display::isSkinSetting(m_curSkinNum, settingsIndex))
        return;
    ThePreferenceTransport *common = m_okiroSettings->commonSettings();
    QVariantList skins = common->skinsSettings();
    if (m_curSkinNum >= skins.size())
        return;
    QVariantList row = skins.at(m_curSkinNum).toList();
    // Pads a short row with zeros so that an index past its old end, but below SettingsPerSkin,
    // can be written. A row holding only one value, written at index 2, keeps that value, gets 0
    // at index 1 and the new value at index 2.
    while (row.size() < display::SettingsPerSkin)
        row.append(0);
    row[settingsIndex] = uint(uint8_t(settingsValue));
    // The row is a copy taken out of the QVariant, so without this assignment the edit would be
    // lost.
    skins[m_curSkinNum] = row;
    {
        const QSignalBlocker quiet(common);
        common->setSkinsSettings(skins);
    }
    m_okiroSettings->setCommonSettingsHasChanges(true);
    applyNewOkiroSettings(false);
    Q_EMIT configChangedSignal();
}

// The first value in the skin's settings row serves as its count of modes. The count stays 0 when
// the skin has no row or the row is empty, and nextSkinMode then works from that 0.
void oKiro::changeSkinMode()
{
    int modesCount = 0;
    const QVariantList skins = m_okiroSettings->commonSettings()->skinsSettings();
    if (m_curSkinNum < display::SkinCount && m_curSkinNum < skins.size()) {
        const QVariantList row = skins.at(m_curSkinNum).toList();
        if (!row.isEmpty())
            modesCount = row.at(0).toInt();
    }
    m_curSkinMode = display::nextSkinMode(m_curSkinMode, modesCount);
    Q_EMIT skinModeChanged(m_curSkinMode);
    sendToOkiroQueue(oKiroEnums::CommandMessage, oKiroEnums::ChangeScreen, m_curSkinMode);
}

// A known kind with a changed value is saved to the model first; sending it is a separate,
// optional step, so the returns after the save skip only the transmission.
void oKiro::setPwmDuty(int duty, int lcdOrLeds, int needSend)
{
    const auto kind = display::brightnessKind(lcdOrLeds);
    if (!kind)
        return;
    ThePreferenceTransport *common = m_okiroSettings->commonSettings();
    int current = 0;
    switch (kind->field) {
    case display::BrightnessField::LcdPwm: current = common->lcdPwmDuty(); break;
    case display::BrightnessField::ShiftLightPwm: current = common->shiftLightPwmDuty(); break;
    case display::BrightnessField::LightSensorSensivity: current = common->lightSensorSensivity(); break;
    }
    if (duty == current)
        return;

    {
        const QSignalBlocker quiet(common);
        const auto value = uint8_t(duty);
        switch (kind->field) {
        case display::BrightnessField::LcdPwm: common->setLcdPwmDuty(value); break;
        case display::BrightnessField::ShiftLightPwm: common->setShiftLightPwmDuty(value); break;
        case display::BrightnessField::LightSensorSensivity: common->setLightSensorSensivity(value); break;
        }
    }
    m_okiroSettings->setCommonSettingsHasChanges(true);

    if (needSend == 0 || !isDashOnline())
        return;
    if (!display::allowBrightnessSend(duty, kind->limit, display::monotonicMs(), m_lastBrightnessSendMs))
        return;
    sendToOkiroQueue(oKiroEnums::CommandMessage, kind->command, uint(duty));
}

QVariantMap oKiro::getDashDescription()
{
    return catalogues::dashBoardDescription(m_oKiroBoardVer);
}

// Device_oZor12 selects the pdm pair and any other id the plain pair. Member and store are written
// together, so the running values match the saved ones.
void oKiro::saveNewWifiData(QString ssid, QString pass, int parentDevice)
{
    if (parentDevice == oKiroEnums::Device_oZor12) {
        m_pdmSsidWifi = ssid;
        m_pdmPassWifi = pass;
        m_store.setValue(QStringLiteral("pdmSsidWifi"), ssid);
        m_store.setValue(QStringLiteral("pdmPassWifi"), pass);
    } else {
        m_ssidWifi = ssid;
        m_passWifi = pass;
        m_store.setValue(QStringLiteral("ssidWifi"), ssid);
        m_store.setValue(QStringLiteral("passWifi"), pass);
    }
    Q_EMIT configChangedSignal();
}

uint32_t oKiro::crc32usingGZIPPolynomial(const char *inputData, uint32_t len)
{
    return display::crc32OfWords(inputData, len);
}

QStringList oKiro::units() const
{
    return catalogues::units(m_okiroSettings->commonSettings()->isRu());
}

void oKiro::deleteFileWithAbsolutePath(QString filename)
{
    if (QFile::exists(filename)) {
        // The sessions model is told while the file still exists. The list signal below goes out
        // even when there was no file to delete.
        m_sessions->forgetLog(filename);
        QFile::remove(filename);
    }
    Q_EMIT localLogsFileListUpdateSignal();
}
