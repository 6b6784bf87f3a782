/*
 * Turns the two devices' version data into one message with a line per outdated device. A device's
 * flag in the result is set exactly when it has a line, so the caller stores only versions that
 * were shown.
 */
#include "FirmwareNotice.h"

namespace {

// A line for one device, or empty when it needs no notice.
QString deviceLine(const QString &lineStart, const FirmwareNotice::Device &device)
{
    if (device.toldVersion == device.currentVersion)
        return QString();
    if (device.maxAvailable == 0 || device.currentVersion.size() != 5)
        return QString();
    // "S1.20" is read as 1.2: the leading character is skipped, and text that is no number gives 0
    // and no line.
    const double current = device.currentVersion.mid(1, 4).toDouble();
    if (current == 0 || !(device.maxAvailable > current))
        return QString();
    return lineStart + QString::number(device.maxAvailable, 'f', 2) + QStringLiteral(", текущая - ")
           + device.currentVersion + QLatin1Char('\n');
}

} // namespace

FirmwareNotice::Result FirmwareNotice::check(bool deviceConnected, const Device &dash, const Device &pdm)
{
    Result result;
    if (deviceConnected && m_checkedWhileConnected)
        return result;
    // A check without a device stores false here, which lets the next connected check run.
    m_checkedWhileConnected = deviceConnected;

    const QString dashLine = deviceLine(QStringLiteral("oKiro новая версия - B"), dash);
    const QString pdmLine = deviceLine(QStringLiteral("ZOR12 новая версия - B"), pdm);
    result.dashTold = !dashLine.isEmpty();
    result.pdmTold = !pdmLine.isEmpty();
    if (result.dashTold || result.pdmTold) {
        result.message = QStringLiteral("Доступны обновления прошивки для:\n") + dashLine + pdmLine
                         + QStringLiteral("\n рекомендуется выполнить обновление устройст");
    }
    return result;
}
