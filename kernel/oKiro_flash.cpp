// Firmware flashing through the module's boot loader and the dash's older text boot loader.
// Not built yet: the bodies below only keep the interface whole.

#include "oKiro.h"

void oKiro::initFlashing()
{
}

void oKiro::flashFirmware(QString fileName)
{
    Q_UNUSED(fileName)
}

void oKiro::wifi_flashingTimeout()
{
}

void oKiro::wifi_kostilStariyBootTimeout()
{
}

void oKiro::wifi_preparePacketToSend(uint32_t packetNum, QByteArray *nextPacketWithCrc)
{
    Q_UNUSED(packetNum)
    Q_UNUSED(nextPacketWithCrc)
}

void oKiro::parseBootloaderText(const QByteArray &chunk)
{
    Q_UNUSED(chunk)
}
