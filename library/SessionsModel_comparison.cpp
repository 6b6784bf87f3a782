/*
 * Answers lookups by log file name from the window's own library connection, matching on the bare
 * name, so folders in the argument play no part.
 */
#include "SessionsModel.h"

#include <QFileInfo>

QVariantMap SessionsModel::trackBestOf(const QString &logFile)
{
    if (!m_store)
        return {};
    const auto session = m_store->sessionOfFile(QFileInfo(logFile).fileName());
    if (!session || session->trackId.isEmpty())
        return {};
    const auto best = m_store->personalBest(session->trackId);
    // A best without a positive time and lap number counts as none, giving the same empty map as
    // an unknown log.
    if (!best || best->bestLapMs <= 0 || best->bestLapNumber <= 0)
        return {};
    return {{QStringLiteral("logFile"), best->fileName},
            {QStringLiteral("lapNumber"), best->bestLapNumber},
            {QStringLiteral("lapMs"), double(best->bestLapMs)}};
}

QString SessionsModel::logPathOf(const QString &logFile)
{
    if (!m_store)
        return {};
    const auto session = m_store->sessionOfFile(QFileInfo(logFile).fileName());
    return session ? localPath(*session) : QString();
}
