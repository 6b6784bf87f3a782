/*
 * Checks the handling of log files around the export: decoding the device's list message, listing
 * a local folder, importing a picked file, copying a log out and choosing the target of a mobile
 * export. Most tests run from data rows, and the functions under test are given real files in
 * temporary folders or plain byte strings. Where a call must refuse, the tests also read the files
 * back, since a refusal has to leave both source and target as they were.
 */
#include "LogExportRecorder.h"
#include "LogFiles.h"
#include "LogLists.h"
#include "OlogTestFiles.h"
#include "TestEnvironment.h"

#include <QDateTime>
#include <QDir>
#include <QTemporaryDir>
#include <QUrl>

using namespace ologtest;

namespace {

// One entry of the device's message, 9 bytes: the percent, then start and end as little-endian
// seconds since 1970.
QByteArray listRecord(quint8 percent, quint32 start, quint32 end)
{
    QByteArray b;
    b.append(char(percent));
    putLe(b, start, 4);
    putLe(b, end, 4);
    return b;
}

// The time is set after writing, as writing would move it again. ReadWrite keeps the content,
// where WriteOnly alone would truncate it. A failing QVERIFY leaves just this helper; the calling
// test goes on.
void touch(const QString &path, const QByteArray &bytes, const QDateTime &modified)
{
    writeFile(path, bytes);
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadWrite));
    QVERIFY(f.setFileTime(modified, QFileDevice::FileModificationTime));
}

} // namespace

// m_dir is shared by all tests and data rows, so each test writes the files it depends on anew.
class TestLogFiles : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

    QString path(const QString &name) const { return m_dir.filePath(name); }

private Q_SLOTS:
    void deviceList_data()
    {
        QTest::addColumn<QByteArray>("message");
        QTest::addColumn<QVariantList>("expected");
        const quint32 july14 = 1500000000; // 2017-07-14 02:40:00 UTC
        // Builds the map the list should hold for one record. Whole maps are compared, so a
        // missing, extra or renamed key fails the row.
        auto entry = [](int percent, const char *sd, const char *st, const char *ed, const char *et) {
            return QVariant(QVariantMap{{QStringLiteral("percent"), percent},
                                        {QStringLiteral("startDate"), QString::fromLatin1(sd)},
                                        {QStringLiteral("startTime"), QString::fromLatin1(st)},
                                        {QStringLiteral("endDate"), QString::fromLatin1(ed)},
                                        {QStringLiteral("endTime"), QString::fromLatin1(et)}});
        };
        QTest::newRow("empty") << QByteArray() << QVariantList();
        // One byte short of a record, so nothing may be decoded.
        QTest::newRow("eight bytes") << listRecord(5, july14, july14).left(8) << QVariantList();
        // Proves the 9-byte stride and the edges of a day: 1709596800 is midnight UTC and
        // 1709683199 the last second of that same day.
        QTest::newRow("two records")
            << listRecord(42, july14, july14 + 25 * 60) + listRecord(100, 1709596800, 1709683199)
            << QVariantList{entry(42, "14 Jul", "02:40", "14 Jul", "03:05"),
                            entry(100, "05 Mar", "00:00", "05 Mar", "23:59")};
        // A clock never set: the times are not shown, the percent is.
        QTest::newRow("start at the limit")
            << listRecord(7, 1498851807, july14) << QVariantList{entry(7, "", "", "", "")};
        // One unset time is enough to blank both, here with a good start and a bad end.
        QTest::newRow("end at the limit")
            << listRecord(8, july14, 1498851807) << QVariantList{entry(8, "", "", "", "")};
        // One second later the times count as real: 1498851808 is 30 June 2017, 19:43:28 UTC.
        QTest::newRow("one past the limit")
            << listRecord(9, 1498851808, 1498851808) << QVariantList{entry(9, "30 Jun", "19:43", "30 Jun", "19:43")};
        // Two bytes follow the full record; they must neither form an entry nor spoil the first
        // one.
        QTest::newRow("trailing partial record")
            << listRecord(1, july14, july14) + QByteArray("\x02\x03", 2)
            << QVariantList{entry(1, "14 Jul", "02:40", "14 Jul", "02:40")};
    }
    void deviceList()
    {
        QFETCH(QByteArray, message);
        QFETCH(QVariantList, expected);
        QCOMPARE(olog::deviceLogList(message), expected);
    }

    // The times are shown in UTC. If the local zone were applied, 02:40 would read 16:40 here.
    void deviceListIgnoresTheComputersZone()
    {
        const QByteArray tz = qgetenv("TZ");
        qputenv("TZ", "Pacific/Kiritimati"); // UTC+14
        const QVariantList list = olog::deviceLogList(listRecord(1, 1500000000, 1500000000));
        // Restored before the comparison, because a failing QCOMPARE returns at once and would
        // leave the zone changed for the tests after it.
        qputenv("TZ", tz);
        QCOMPARE(list.first().toMap().value(QStringLiteral("startTime")).toString(), QStringLiteral("02:40"));
    }

    void localList()
    {
        // A folder of its own, as files left in m_dir by other tests would show up in the list.
        QTemporaryDir folder;
        const QDateTime now = QDateTime::currentDateTime();
        touch(folder.filePath(QStringLiteral("old.olog")), "1", now.addDays(-2));
        touch(folder.filePath(QStringLiteral("NEW.OLOG")), "22", now.addDays(-1));
        touch(folder.filePath(QStringLiteral(".hidden.olog")), "333", now.addDays(-3));
        touch(folder.filePath(QStringLiteral("notes.txt")), "x", now);
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("dir.olog")));

        const QVariantList list = olog::localLogList(QDir(folder.path()));
        QStringList names;
        for (const QVariant &v : list)
            names << v.toMap().value(QStringLiteral("name")).toString();
        // Newest modification first, whatever the order of creation. The suffix matches in any
        // case and hidden files are listed, while the text file and the folder named dir.olog are
        // not.
        QCOMPARE(names, (QStringList{QStringLiteral("NEW.OLOG"), QStringLiteral("old.olog"),
                                     QStringLiteral(".hidden.olog")}));
        const QVariantMap first = list.first().toMap();
        // The type is checked apart from the value, because toLongLong() would also convert a
        // number of another type.
        QCOMPARE(first.value(QStringLiteral("size")).metaType(), QMetaType::fromType<qint64>());
        QCOMPARE(first.value(QStringLiteral("size")).toLongLong(), 2);
        QCOMPARE(first.value(QStringLiteral("apath")).toString(),
                 QFileInfo(folder.filePath(QStringLiteral("NEW.OLOG"))).absoluteFilePath());
        QCOMPARE(first.value(QStringLiteral("path")).toString(), folder.filePath(QStringLiteral("NEW.OLOG")));
        const QFileInfo info(folder.filePath(QStringLiteral("NEW.OLOG")));
        // The date comes from the creation time, not from the modification time set by touch().
        // Some file systems do not record it, and then the text must be empty.
        const QString date = info.birthTime().isValid()
                ? QLocale::c().toString(info.birthTime().toLocalTime(), QStringLiteral("dd MMM hh:mm"))
                : QString();
        QCOMPARE(first.value(QStringLiteral("date")).toString(), date);

        QTemporaryDir empty;
        QCOMPARE(olog::localLogList(QDir(empty.path())), QVariantList());
    }

    void import_data()
    {
        QTest::addColumn<bool>("asUrl");
        QTest::newRow("path") << false;
        QTest::newRow("file URL") << true;
    }
    void import()
    {
        QFETCH(bool, asUrl);
        QTemporaryDir logs;
        const QString source = writeFile(path(QStringLiteral("picked.olog")), "log bytes");
        const QString given = asUrl ? QStringLiteral("file://") + source : source;
        bool copied = false;
        QCOMPARE(olog::importLogFile(given, logs.path(), &copied), QString());
        QVERIFY(copied);
        QCOMPARE(readFile(logs.filePath(QStringLiteral("picked.olog"))), QByteArray("log bytes"));

        // A second file of that name leaves both files as they are.
        writeFile(source, "other bytes");
        QCOMPARE(olog::importLogFile(given, logs.path(), &copied), QStringLiteral("picked.olog\n"));
        // copied is still true from the first import, so this also proves that a refused call
        // resets it.
        QVERIFY(!copied);
        QCOMPARE(readFile(logs.filePath(QStringLiteral("picked.olog"))), QByteArray("log bytes"));
        QCOMPARE(readFile(source), QByteArray("other bytes"));
    }

    void copyExport()
    {
        const QString in = writeFile(path(QStringLiteral("a.olog")), "original");
        // The old content is longer than the log, 21 bytes against 8, so a copy that overwrote
        // without truncating would leave a tail behind.
        const QString out = writeFile(path(QStringLiteral("copy.olog")), "an older copy, longer");
        Recorder r;
        QVERIFY(olog::copyLogFile(in, out, r.report()));
        QCOMPARE(readFile(out), QByteArray("original"));
        QCOMPARE(r.events, QStringList{QStringLiteral("info Успешно экспортирован лог\n") + out});
    }

    void copyExportFailures_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("output");
        QTest::addColumn<QString>("message");
        const QString noRights = olog::textNoRightsToCreate();
        QTest::newRow("missing log") << QStringLiteral("missing.olog") << QStringLiteral("x.olog") << noRights;
        QTest::newRow("no such folder") << QStringLiteral("a.olog") << QStringLiteral("none/x.olog") << noRights;
        QTest::newRow("output is the log") << QStringLiteral("a.olog") << QStringLiteral("a.olog")
                                           << olog::textTargetIsTheLog();
    }
    void copyExportFailures()
    {
        QFETCH(QString, input);
        QFETCH(QString, output);
        QFETCH(QString, message);
        writeFile(path(QStringLiteral("a.olog")), "original");
        Recorder r;
        QVERIFY(!olog::copyLogFile(path(input), path(output), r.report()));
        QCOMPARE(r.events, (QStringList{QStringLiteral("hide"), QStringLiteral("info ") + message}));
        QCOMPARE(readFile(path(QStringLiteral("a.olog"))), QByteArray("original"));
        // When the output is the log itself it must of course still exist, and its content was
        // checked above.
        if (output != input)
            QVERIFY(!QFile::exists(path(output)));
    }

    // The input paths need not exist, since the plan is made from the name alone. Formats 0 and 1
    // both lead to run.csv.
    void mobilePlan_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<int>("format");
        QTest::addColumn<bool>("withFolder");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("targetName");
        const QString noAccess = olog::textNoStorageAccess();
        QTest::newRow("csv") << "/a/b/run.olog" << 0 << true << QString() << "run.csv";
        QTest::newRow("gzip csv") << "/a/b/run.olog" << 1 << true << QString() << "run.csv";
        QTest::newRow("copy") << "/a/b/run.olog" << 2 << true << QString() << "run.olog";
        QTest::newRow("ld") << "/a/b/run.olog" << 3 << true << QString() << "run.ld";
        // An unknown format gives neither an error nor a target, so a caller cannot take an empty
        // error as proof that there is something to write.
        QTest::newRow("unknown format") << "/a/b/run.olog" << 7 << true << QString() << QString();
        QTest::newRow("not a log") << "/a/b/run.txt" << 0 << true
                                   << QStringLiteral("Упс, чтото пошло не так. Не допустимое имя файла run.txt")
                                   << QString();
        // Here the suffix is matched in lower case only, unlike in localLogList, which lists
        // NEW.OLOG.
        QTest::newRow("extension in upper case") << "/a/RUN.OLOG" << 0 << true
                                                 << QStringLiteral("Упс, чтото пошло не так. Не допустимое имя файла RUN.OLOG")
                                                 << QString();
        QTest::newRow("desktop: no export folder") << "/a/b/run.olog" << 0 << false << noAccess << QString();
    }
    void mobilePlan()
    {
        QFETCH(QString, input);
        QFETCH(int, format);
        QFETCH(bool, withFolder);
        QFETCH(QString, error);
        QFETCH(QString, targetName);
        const olog::MobileExport plan = olog::planMobileExport(input, format, withFolder ? m_dir.path() : QString());
        QCOMPARE(plan.error, error);
        // The folder is joined with a slash and the input's base name. In the rows without a
        // target name the target must be empty, not the bare folder.
        QCOMPARE(plan.target, targetName.isEmpty() ? QString() : m_dir.path() + QLatin1Char('/') + targetName);
    }

    // A log picked through a file dialog comes as a URL: any folder or file
    // name reaches its own file, and a plain path is taken as it is.
    void importByName_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("asUrl");
        QTest::newRow("blanks") << "my logs" << "track day.olog" << true;
        // The names hold a literal %20 and #. Encoded they become %2520 and %23: decoding twice
        // would turn %20 into a blank, and a # left unencoded would start a fragment and cut the
        // path.
        QTest::newRow("percent and hash") << "50% #1" << "a%20b#2.olog" << true;
        QTest::newRow("Cyrillic") << QStringLiteral("проба") << QStringLiteral("заезд.olog") << true;
        // Contains "file:" but is no URL, so it must not be parsed as one.
        QTest::newRow("plain path with a scheme inside") << "x" << "file:__a.olog" << false;
    }
    void importByName()
    {
        QFETCH(QString, folder);
        QFETCH(QString, name);
        QFETCH(bool, asUrl);
        QVERIFY(QDir(m_dir.path()).mkpath(folder));
        const QString source = writeFile(path(folder + QLatin1Char('/') + name), "picked bytes");
        const QString given = asUrl ? QUrl::fromLocalFile(source).toString(QUrl::FullyEncoded) : source;
        // Fresh for each row, so that no earlier import of the same name can cause a refusal.
        QTemporaryDir logs;
        bool copied = false;
        QCOMPARE(olog::importLogFile(given, logs.path(), &copied), QString());
        QVERIFY(copied);
        QCOMPARE(readFile(logs.filePath(name)), QByteArray("picked bytes"));
    }
};

OKIRO_TEST_MAIN(TestLogFiles)
#include "tst_logs_logfiles.moc"
