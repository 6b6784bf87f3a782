// Skin and screen edits, brightness, access-point data, the module password and small reads.
// Not built yet: the bodies below only keep the interface whole.

#include "oKiro.h"

void oKiro::setPdmPasswordSettings(QString password, bool upload)
{
    Q_UNUSED(password)
    Q_UNUSED(upload)
}

void oKiro::saveNewSkinPos(int s_index, int p_index)
{
    Q_UNUSED(s_index)
    Q_UNUSED(p_index)
}

void oKiro::saveNewSkinSettings(int settingsIndex, int settingsValue)
{
    Q_UNUSED(settingsIndex)
    Q_UNUSED(settingsValue)
}

void oKiro::changeSkinMode()
{
}

void oKiro::setPwmDuty(int duty, int lcdOrLeds, int needSend)
{
    Q_UNUSED(duty)
    Q_UNUSED(lcdOrLeds)
    Q_UNUSED(needSend)
}

QVariantMap oKiro::getDashDescription()
{
    return {};
}

void oKiro::saveNewWifiData(QString ssid, QString pass, int parentDevice)
{
    Q_UNUSED(ssid)
    Q_UNUSED(pass)
    Q_UNUSED(parentDevice)
}

uint32_t oKiro::crc32usingGZIPPolynomial(const char *inputData, uint32_t len)
{
    Q_UNUSED(inputData)
    Q_UNUSED(len)
    return 0;
}

QStringList oKiro::units() const
{
    return {};
}

void oKiro::deleteFileWithAbsolutePath(QString filename)
{
    Q_UNUSED(filename)
}
