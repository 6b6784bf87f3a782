// Log conversion, laps, the reference lap and the start line.
// Not built yet: the bodies below only keep the interface whole.

#include "oKiro.h"

void oKiro::initLogTools()
{
}

QString oKiro::importOlog(QString inputPath)
{
    Q_UNUSED(inputPath)
    return {};
}

void oKiro::exportOlog(QString inputPath, QString outputPath)
{
    Q_UNUSED(inputPath)
    Q_UNUSED(outputPath)
}

int oKiro::convertOlogToCSV(QString inputPath, QString outputPath, bool isNeedToCompress)
{
    Q_UNUSED(inputPath)
    Q_UNUSED(outputPath)
    Q_UNUSED(isNeedToCompress)
    return 0;
}

int oKiro::convertOlogToLD(QString inputPath, QString outputPath)
{
    Q_UNUSED(inputPath)
    Q_UNUSED(outputPath)
    return 0;
}

void oKiro::exportLog_x64(QString inputPath, QString outputPath, int format)
{
    Q_UNUSED(inputPath)
    Q_UNUSED(outputPath)
    Q_UNUSED(format)
}

void oKiro::exportLog_mobile(QString inputPath, int format)
{
    Q_UNUSED(inputPath)
    Q_UNUSED(format)
}

void oKiro::exportLog_iCloud(QString inputPath, int format)
{
    Q_UNUSED(inputPath)
    Q_UNUSED(format)
}

void oKiro::finishLogExport(QString outputPath)
{
    Q_UNUSED(outputPath)
}

QVariantMap oKiro::findLapsInLog(QString inputPath)
{
    Q_UNUSED(inputPath)
    return {};
}

double oKiro::getGpsDistance(double lat1, double lon1, double lat2, double lon2)
{
    Q_UNUSED(lat1)
    Q_UNUSED(lon1)
    Q_UNUSED(lat2)
    Q_UNUSED(lon2)
    return 0;
}

QVariantMap oKiro::getRefLapInfo()
{
    return {};
}

void oKiro::setStartLineLogFileData(QString name, float lat, float lon, float course, bool isApply)
{
    Q_UNUSED(name)
    Q_UNUSED(lat)
    Q_UNUSED(lon)
    Q_UNUSED(course)
    Q_UNUSED(isApply)
}

void oKiro::setRefLapLogFileData()
{
}

void oKiro::applyStartLineFromRefLap()
{
}

QVariantList oKiro::logsFilesList() const
{
    return {};
}

QVariantList oKiro::localLogsFilesList() const
{
    return {};
}
