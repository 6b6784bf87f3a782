/*
 * Builds the two log lists as variant lists of text-keyed maps. deviceLogList decodes the dash's
 * message record by record, while localLogList asks the file system for a folder's logs. The two
 * share no state and can be called in any order. Both format dates through the C locale, so month
 * names stay English whatever language the system uses.
 */
#include "LogLists.h"

#include "BinaryFields.h"

#include <QDateTime>
#include <QFileInfo>
#include <QLocale>
#include <QTimeZone>
#include <QVariantMap>

namespace olog {

QVariantList deviceLogList(const QByteArray &message)
{
    QVariantList list;
    const QLocale c = QLocale::c();
    const QTimeZone dashZone = QTimeZone(0);
    // The end of a record is tested, not its start: a 20-byte message gives records at 0 and 9,
    // and the loop stops at 18 because that record would end at 27.
    for (qsizetype at = 0; at + LogListRecordSize <= message.size(); at += LogListRecordSize) {
        const char *record = message.constData() + at;
        const uint8_t percent = bin::get<uint8_t>(record, 0);
        const uint32_t start = bin::get<uint32_t>(record, 1);
        const uint32_t end = bin::get<uint32_t>(record, 5);
        QString startDate, startTime, endDate, endTime;
        // One unset time blanks all four texts, so a valid start is never shown beside a
        // meaningless end.
        if (start > EarliestValidLogTime && end > EarliestValidLogTime) {
            const QDateTime from = QDateTime::fromSecsSinceEpoch(start, dashZone);
            const QDateTime to = QDateTime::fromSecsSinceEpoch(end, dashZone);
            startDate = c.toString(from, QStringLiteral("dd MMM"));
            startTime = c.toString(from, QStringLiteral("hh:mm"));
            endDate = c.toString(to, QStringLiteral("dd MMM"));
            endTime = c.toString(to, QStringLiteral("hh:mm"));
        }
        list.append(QVariantMap{{QStringLiteral("percent"), int(percent)},
                                {QStringLiteral("startDate"), startDate},
                                {QStringLiteral("startTime"), startTime},
                                {QStringLiteral("endDate"), endDate},
                                {QStringLiteral("endTime"), endTime}});
    }
    return list;
}

QVariantList localLogList(QDir folder)
{
    folder.setNameFilters({QStringLiteral("*.olog")});
    folder.setFilter(QDir::Files | QDir::NoSymLinks | QDir::Writable | QDir::Hidden | QDir::NoDotAndDotDot);
    // QDir::Time sorts by modification time, while the date shown below is the creation time, so
    // the dates listed need not be in order.
    folder.setSorting(QDir::Time);
    folder.refresh();
    QVariantList list;
    const QLocale c = QLocale::c();
    const QFileInfoList files = folder.entryInfoList();
    for (const QFileInfo &file : files) {
        const QDateTime born = file.birthTime();
        list.append(QVariantMap{{QStringLiteral("name"), file.fileName()},
                                {QStringLiteral("path"), file.filePath()},
                                {QStringLiteral("apath"), file.absoluteFilePath()},
                                {QStringLiteral("size"), qint64(file.size())},
                                {QStringLiteral("date"), born.isValid()
                                         ? c.toString(born.toLocalTime(), QStringLiteral("dd MMM hh:mm"))
                                         : QString()}});
    }
    return list;
}

} // namespace olog
