// Settings, start-line, reference-lap and logo files; files handed over by the system.
// Not built yet: the bodies below only keep the interface whole.

#include "oKiro.h"

void oKiro::loadDataFromFile(QString filePath, int deviceId_settings, int fileType)
{
    Q_UNUSED(filePath)
    Q_UNUSED(deviceId_settings)
    Q_UNUSED(fileType)
}

void oKiro::exportFile(QString filePath, int deviceId_settings, int fileType)
{
    Q_UNUSED(filePath)
    Q_UNUSED(deviceId_settings)
    Q_UNUSED(fileType)
}

void oKiro::desktop_incomingFileRoutine()
{
}

void oKiro::parseIncomingFile(QString url)
{
    Q_UNUSED(url)
}
