/*
 * Judges a version reply against the program's own version and supplies the installer's path and
 * the user's messages; the functions keep no state.
 */
#include "ProgramUpdate.h"

#include <QDir>

namespace programupdate {

VersionVerdict judgeVersionReply(const QString &body, const QString &ownVersion)
{
    // The length test drops other replies, such as an error page, before they are read as a
    // number.
    if (body.size() != 4 || body == QLatin1String("0.00"))
        return VersionVerdict::Ignore;
    const double offered = body.toDouble();      // 0 when unreadable
    // With "1.86" here, an offered "1.90" is Newer and "1.86" is NotNewer.
    const double own = ownVersion.left(4).toDouble();
    return offered > own ? VersionVerdict::Newer : VersionVerdict::NotNewer;
}

QString installerFilePath()
{
    return QDir::tempPath() + QStringLiteral("/oKiro_latest") + QStringLiteral(".dmg");
}

QString manualDownloadText(const QString &site)
{
    return QStringLiteral("Упс, что то пошло не так!\nПопробуйте загрузить обновление вручную с сайта ") + site;
}

QString downloadErrorText(int error)
{
    // Values without a text of their own are shown by number.
    switch (error) {
    case 0:
    case 2:
        return QStringLiteral("Ошибка загрузки обновления\n\nпроверьте подключение к сети интернет!");
    case 1:
        return QStringLiteral("Ошибка загрузки обновления\n\nкажется нет прав на запись");
    default:
        return QStringLiteral("Ошибка загрузки обновления #") + QString::number(error);
    }
}

} // namespace programupdate
