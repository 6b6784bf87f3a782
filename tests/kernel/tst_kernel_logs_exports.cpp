// The kernel's log entry points: the copy export, the conversions started on
// the thread pool (their reports reach the GUI thread queued), the phone
// export's refusals, the import into the data folder and the two log lists.

#include "oKiro.h"

#include "../logs/OlogTestFiles.h"
#include "FifoWatch.h"
#include "FileSizeLimit.h"
#include "KernelTestTools.h"
#include "OkiroEnums.h"
#include "SensorConfig.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>
#include <QThreadPool>
#include <QUrl>
#include <QtEndian>

#include <optional>


using namespace ologtest;

namespace {

// An upper limit, not a delay: waitFor returns as soon as its event is seen, and settle as soon as
// the pool is idle. Raising it slows down only the runs that fail.
constexpr int kExportWaitMs = 10000;
// One text covers several causes: the tests expect it for a missing folder, a name that is too
// long and a full disk alike. Comparisons are exact, so a change of wording in the kernel must be
// repeated here.
const QString kNoRights = QStringLiteral("Похоже нет прав для создания файлов");
const QString kTargetIsTheLog = QStringLiteral("Нельзя сохранить лог поверх самого себя, выберите другое имя файла");

// The path follows the line break exactly as given. Waiting for this text therefore also checks
// which file the kernel says it wrote, for example "run.csv.gzip" rather than "run.csv".
QString finished(const QString &path)
{
    return QStringLiteral("Успешно экспортирован лог\n") + path;
}

// Everything the kernel tells the user, in order, and whether it all came
// on the GUI thread.
struct Messages
{
    // Holds one string per signal in order of arrival: "hide", "progress 40" or "info " followed
    // by the message. Tests compare the whole list when nothing else may be said, and only its
    // last three entries when the number of progress reports varies.
    QStringList events;
    bool offThread = false;

    // The lambdas keep a pointer to this object, so it has to stay where it was built and cannot
    // be copied or moved into place. Build it before the first kernel call under test, since
    // earlier signals are not recorded.
    explicit Messages(oKiro &kernel)
    {
        QObject::connect(&kernel, &oKiro::hideBusy, &kernel, [this] { note(QStringLiteral("hide")); });
        QObject::connect(&kernel, &oKiro::progressMoving, &kernel,
                         [this](uint p) { note(QStringLiteral("progress %1").arg(p)); });
        QObject::connect(&kernel, &oKiro::showInfoMessage, &kernel,
                         [this](const QString &t) { note(QStringLiteral("info ") + t); });
    }
    void note(const QString &e)
    {
        if (QThread::currentThread() != QCoreApplication::instance()->thread())
            offThread = true;
        events << e;
    }
    // Matches a whole entry, not a part of one. qWaitFor runs the event loop while it waits, which
    // is what lets queued reports from the pool arrive. An event already in the list returns true
    // at once, so it also serves calls that report before they return. After the time limit it
    // returns false.
    bool waitFor(const QString &event)
    {
        return QTest::qWaitFor([&] { return events.contains(event); }, kExportWaitMs);
    }
    // Lets every started job end and its queued reports arrive.
    void settle()
    {
        // The order matters: waitForDone blocks this thread without running its event loop, so
        // reports queued by the jobs are still pending when it returns. Handling events first
        // would miss what a job posts at its end.
        QThreadPool::globalInstance()->waitForDone(kExportWaitMs);
        QCoreApplication::processEvents();
        // A second pass gives a turn to whatever the handlers of the first one left queued.
        QCoreApplication::processEvents();
    }
};

// The small log most tests use: three records in two channels, 16 and then 1. The order is
// deliberate input for the CSV check, which expects the columns as the log has them and not sorted
// by number. One sample is negative.
QByteArray sensorLog()
{
    Header h;
    h.logRate = 10;
    h.recordCount = 3;
    return currentLog(h, {{16, samples({1000, 2000, 3000})}, {1, samples({-250, 10, 20})}});
}

// A log whose CSV runs to hundreds of kilobytes and hardly packs: its
// export reports progress all along.
QByteArray noisyLog()
{
    // Each record adds two bytes to each channel, so both arrays end at 80000 bytes. recordCount
    // below is set from the same constant and has to stay in step with them.
    constexpr int kRecords = 40000;
    QByteArray rpm;
    QByteArray oil;
    // The fixed seed makes every run produce the same bytes, so a failure can be repeated.
    quint32 x = 12345;
    for (int i = 0; i < kRecords; ++i) {
        // A linear congruential step. The unsigned multiplication wraps modulo 2^32, which is well
        // defined and part of the method. The samples take the upper 16 bits because the low bits
        // of such a generator repeat after short cycles and would pack well.
        x = x * 1103515245u + 12345u;
        const auto a = quint16(x >> 16);
        x = x * 1103515245u + 12345u;
        const auto b = quint16(x >> 16);
        // Low byte first, whatever the machine's own byte order: a sample of 0x1234 is appended as
        // 0x34, 0x12.
        rpm.append(char(a & 0xFF)).append(char(a >> 8));
        oil.append(char(b & 0xFF)).append(char(b >> 8));
    }
    Header h;
    h.logRate = 50;
    h.recordCount = kRecords;
    return currentLog(h, {{16, rpm}, {1, oil}});
}

// Reads a text field of fixed width and drops everything from the first NUL on. A field without a
// NUL comes back at its full size. QByteArray::mid shortens a range that runs past the end, so a
// file cut short makes the comparison fail instead of reading outside the data.
QByteArray charField(const QByteArray &bytes, int at, int size)
{
    const QByteArray field = bytes.mid(at, size);
    const int nul = field.indexOf('\0');
    return nul < 0 ? field : field.left(nul);
}

} // namespace

// The temporary folder belongs to the test object, so files written by one test or data row are
// still there for the next. Tests that compare a whole listing therefore use a folder of their own
// or take a listing beforehand. The kernel is built anew in each test, after init() has cleared
// the settings.
class TestKernelLogsExports : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

    QString path(const QString &name) const { return m_dir.filePath(name); }

private Q_SLOTS:
    // Qt Test runs this before every data row, not once per function. A serial number stored by
    // one row is gone before the next kernel is built.
    void init()
    {
        QSettings().clear();
        qputenv("OKIRO_DEVICE_PORT", "1");
    }

    void copyExportTakesAFileUrl()
    {
        oKiro kernel;
        Messages messages(kernel);
        const QString in = writeFile(path(QStringLiteral("run.olog")), pack(sensorLog()));
        const QString out = path(QStringLiteral("copied.olog"));
        kernel.exportLog_x64(in, QStringLiteral("file://") + out, 2);
        QCOMPARE(readFile(out), readFile(in));
        QCOMPARE(messages.events, QStringList{QStringLiteral("info ") + finished(out)});
    }

    // The format numbers used throughout are 0 for CSV, 1 for gzipped CSV, 2 for a plain copy and
    // 3 for LD. Copy is missing here because it does not report the way the conversions do. Only
    // the gzip row writes to a name other than the one asked for.
    void conversionsRunOnThePool_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("outputName");
        QTest::addColumn<QString>("writtenName");
        QTest::newRow("csv") << 0 << "run.csv" << "run.csv";
        QTest::newRow("csv gzip") << 1 << "run.csv" << "run.csv.gzip";
        QTest::newRow("ld") << 3 << "run.ld" << "run.ld";
    }
    void conversionsRunOnThePool()
    {
        QFETCH(int, format);
        QFETCH(QString, outputName);
        QFETCH(QString, writtenName);
        // Stored before the kernel is built. The LD branch below expects to find it in the file as
        // "oKiro 777".
        QSettings().setValue(QStringLiteral("serialNum"), 777);
        oKiro kernel;
        Messages messages(kernel);
        const QString in = writeFile(path(QStringLiteral("run.olog")), pack(sensorLog()));
        // The folder is shared between tests, so a file of this name may be left from an earlier
        // one. Without the removal, an export that wrote nothing could pass on old content.
        QFile::remove(path(writtenName));
        // A table the user keeps under the plain CSV's name: the compressed
        // export writes its own file and no other.
        const QByteArray kept("the user's own table");
        if (format == 1)
            writeFile(path(outputName), kept);
        kernel.exportLog_x64(in, path(outputName), format);

        // Success is announced last, so once it is seen the file can be read without a further
        // wait.
        QVERIFY(messages.waitFor(QStringLiteral("info ") + finished(path(writtenName))));
        QVERIFY2(!messages.offThread, "a report reached the user interface from a worker");
        // Only the end is compared, because the number of progress reports before it is not fixed.
        // The order is the rule: the busy display ends, progress reaches 100, then the result is
        // told.
        QCOMPARE(messages.events.mid(messages.events.size() - 3),
                 (QStringList{QStringLiteral("hide"), QStringLiteral("progress 100"),
                              QStringLiteral("info ") + finished(path(writtenName))}));

        const QByteArray written = readFile(path(writtenName));
        // Expected names, units and codes come from the kernel's own sensor table, so the test
        // follows a change there. The pointers are checked before either branch uses them.
        TheSensorConfig *rpm = kernel.getSensor(16);
        TheSensorConfig *oil = kernel.getSensor(1);
        QVERIFY(rpm && oil);
        if (format == 3) {
            QCOMPARE(charField(written, 222, 64), QByteArray("oKiro 777"));
            QCOMPARE(qFromLittleEndian<quint32>(written.constData() + 86), 2u);
            // The first channel's record starts at byte 13384 and the next one 124 bytes later, at
            // 13508. That puts this name at 13416, the code at 13400 and the second channel's
            // units at 13508 + 72 = 13580. The name is cut to 31 bytes of UTF-8, not 31
            // characters, which leaves room for the closing NUL in its 32 byte field.
            QCOMPARE(charField(written, 13384 + 32, 32), rpm->ldChannelName().toUtf8().left(31));
            QCOMPARE(qFromLittleEndian<quint16>(written.constData() + 13384 + 16), quint16(rpm->ldChannelCode()));
            QCOMPARE(charField(written, 13384 + 124 + 72, 12), oil->ldUnits().toUtf8());
        } else {
            // Both CSV formats go through the same checks; the compressed one is only unpacked
            // first.
            const QByteArray csv = format == 1 ? gunzip(written) : written;
            if (format == 1)
                QCOMPARE(readFile(path(outputName)), kept);
            const QList<QByteArray> lines = csv.split('\n');
            QCOMPARE(lines.size(), 5); // header, three rows, the empty rest after the last "\n"
            QCOMPARE(lines.at(0), QByteArray("Time,") + rpm->shortSensorNameEn().toUtf8() + ','
                                       + oil->shortSensorNameEn().toUtf8());
            // Time 0 and the first sample of channel 16, which is 1000. The check stops at the
            // second comma, so it says nothing about how the value of channel 1 is printed.
            QVERIFY(lines.at(1).startsWith("0,1000,"));
        }
    }

    // The file dialogs hand over the name as typed: the kernel gives it the
    // chosen type's extension unless it ends with it already (any case);
    // the gzip export then adds ".gzip" to the CSV's name.
    void typedNameGetsItsTypesExtension_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("writtenName");
        QTest::newRow("csv, no extension") << 0 << "track1" << "track1.csv";
        QTest::newRow("csv, extension in capitals") << 0 << "track1.CSV" << "track1.CSV";
        // Text after a dot counts as an extension only if it is the one of the chosen type.
        // "run.2024" keeps its ending and becomes "run.2024.csv", and the next row does the same
        // with ".olog".
        QTest::newRow("csv, a dot inside the name") << 0 << "run.2024" << "run.2024.csv";
        QTest::newRow("csv, the log's extension") << 0 << "run.olog" << "run.olog.csv";
        QTest::newRow("gzip, no extension") << 1 << "track1" << "track1.csv.gzip";
        QTest::newRow("gzip, csv extension") << 1 << "track1.csv" << "track1.csv.gzip";
        QTest::newRow("gzip, typed whole") << 1 << "track1.csv.gzip" << "track1.csv.gzip";
        // The ".gzip" typed by the user must not end up in the middle: the result is
        // "track1.csv.gzip", not "track1.gzip.csv.gzip".
        QTest::newRow("gzip, gzip alone") << 1 << "track1.gzip" << "track1.csv.gzip";
        QTest::newRow("gzip, a dot inside the name") << 1 << "run.2024" << "run.2024.csv.gzip";
        QTest::newRow("copy, no extension") << 2 << "track1" << "track1.olog";
        QTest::newRow("copy, extension in capitals") << 2 << "track1.OLOG" << "track1.OLOG";
        QTest::newRow("ld, no extension") << 3 << "track1" << "track1.ld";
        QTest::newRow("ld, extension in capitals") << 3 << "Track1.LD" << "Track1.LD";
        QTest::newRow("ld, a dot inside the name") << 3 << "run.2024" << "run.2024.ld";
    }
    void typedNameGetsItsTypesExtension()
    {
        QFETCH(int, format);
        QFETCH(QString, typed);
        QFETCH(QString, writtenName);
        oKiro kernel;
        Messages messages(kernel);
        const QString in = writeFile(path(QStringLiteral("named.olog")), pack(sensorLog()));
        // A fresh folder for each row, so that the full listing below can be compared with a
        // single name.
        QTemporaryDir target;
        // Given as the file dialog gives it, a URL.
        const QString chosen = QUrl::fromLocalFile(target.filePath(typed)).toString();
        const QString written = target.filePath(writtenName);
        // What the page asks about before it replaces a file is the file
        // the export then writes.
        QCOMPARE(kernel.logExportPath(chosen, format), written);
        // Guards the later check: the file must not exist before the export. Here fileExists gets
        // a plain path and after the export a URL, so both spellings are covered.
        QVERIFY(!kernel.fileExists(written));
        kernel.exportLog_x64(in, chosen, format);
        QVERIFY2(messages.waitFor(QStringLiteral("info ") + finished(written)), qPrintable(messages.events.join('|')));
        // Lets the job end completely before the folder is listed, so nothing it still holds open
        // or has yet to remove is counted.
        messages.settle();
        // Hidden files are listed too, so a leftover working file or a second file under the typed
        // name fails the row.
        QCOMPARE(QDir(target.path()).entryList(QDir::Files | QDir::Hidden), QStringList{writtenName});
        QVERIFY(kernel.fileExists(QUrl::fromLocalFile(written).toString()));
        const QByteArray bytes = readFile(written);
        if (format == 1)
            QVERIFY(gunzip(bytes).startsWith("Time,"));
        else if (format == 2)
            QCOMPARE(bytes, readFile(in));
        else
            QVERIFY(bytes.size() > 0);
    }

    // A folder the file dialog hands back (typed with or without its "/")
    // gets no extension that would make it a file beside or inside it, and
    // a name of the extension alone is no hidden file: each is refused
    // before anything is written, with the reason.
    void outputThatNamesNoFileIsRefused_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("typed"); // under a folder that holds the empty folder "sub"
        QTest::addColumn<QString>("message");
        QTest::newRow("csv, a folder with its slash") << 0 << "sub/" << ktest::kRefusedFolder;
        QTest::newRow("csv, a folder without its slash") << 0 << "sub" << ktest::kRefusedFolder;
        // "new/" differs from "sub/" in that no such folder exists, and it gets a different
        // reason: there is no file name, rather than a folder in the way.
        QTest::newRow("csv, a folder not there yet") << 0 << "new/" << ktest::kRefusedNoName;
        QTest::newRow("csv, the extension alone") << 0 << ".csv" << ktest::kRefusedHidden;
        QTest::newRow("gzip, a folder without its slash") << 1 << "sub" << ktest::kRefusedFolder;
        QTest::newRow("gzip, the extension alone") << 1 << ".gzip" << ktest::kRefusedHidden;
        QTest::newRow("copy, a folder without its slash") << 2 << "sub" << ktest::kRefusedFolder;
        // The folder is real, but the name inside it is nothing except the extension, so the
        // hidden file reason is expected and not the folder one.
        QTest::newRow("copy, the extension in a folder") << 2 << "sub/.olog" << ktest::kRefusedHidden;
        QTest::newRow("ld, a folder with its slash") << 3 << "sub/" << ktest::kRefusedFolder;
        QTest::newRow("ld, the extension alone") << 3 << ".LD" << ktest::kRefusedHidden;
    }
    void outputThatNamesNoFileIsRefused()
    {
        QFETCH(int, format);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        // The log is kept outside the target folder, so the listings at the end show only what the
        // export itself left.
        const QString in = writeFile(path(QStringLiteral("source.olog")), pack(sensorLog()));
        QTemporaryDir target;
        QDir root(target.path());
        QVERIFY(root.mkdir(QStringLiteral("sub")));
        oKiro kernel;
        Messages messages(kernel);
        // As the file dialog gives it, a URL (which keeps a folder's "/").
        QString url = QUrl::fromLocalFile(root.filePath(typed)).toString();
        // Puts the slash back if building the path or the URL dropped it. Without it the "sub/"
        // rows would repeat the "sub" rows, and "new/" would turn into an ordinary file name.
        if (typed.endsWith(QLatin1Char('/')) && !url.endsWith(QLatin1Char('/')))
            url += QLatin1Char('/');
        kernel.exportLog_x64(in, url, format);
        messages.settle();
        // The whole list is compared, so a refusal may show no progress at all. The busy display
        // still has to end before the reason is given.
        QCOMPARE(messages.events, (QStringList{QStringLiteral("hide"), QStringLiteral("info ") + message}));
        QCOMPARE(ktest::entriesIn(root.path()), QStringList{QStringLiteral("sub")});
        QCOMPARE(ktest::entriesIn(root.filePath(QStringLiteral("sub"))), QStringList());
    }

    // An output that is the log itself, however it is spelt, is refused
    // before anything is opened: the log stays whole and the user learns why.
    void outputThatIsTheLogKeepsIt_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("typed"); // under the sandbox, whose "logs" holds run.olog
        QTest::addColumn<bool>("asUrl");
        QTest::newRow("copy, the same path") << 2 << "logs/run.olog" << false;
        QTest::newRow("copy, as a file URL") << 2 << "logs/run.olog" << true;
        // The extension has to be added before the comparison with the log: "logs/run" matches
        // nothing until it becomes "logs/run.olog". In the same way "linked/view" becomes
        // "view.csv" and "logs/packed" becomes "packed.csv.gzip", both of them links to the log.
        QTest::newRow("copy, typed without extension") << 2 << "logs/run" << true;
        QTest::newRow("copy, through ./") << 2 << "logs/./run.olog" << false;
        QTest::newRow("copy, through ..") << 2 << "logs/../logs/run.olog" << false;
        QTest::newRow("copy, through a linked folder") << 2 << "linked/run.olog" << true;
        QTest::newRow("csv, a link to the log") << 0 << "logs/view.csv" << false;
        QTest::newRow("csv, a link typed without extension") << 0 << "linked/view" << true;
        QTest::newRow("gzip, its packed file a link to the log") << 1 << "logs/packed" << true;
        QTest::newRow("ld, a link typed without extension") << 3 << "logs/view" << true;
    }
    void outputThatIsTheLogKeepsIt()
    {
        QFETCH(int, format);
        QFETCH(QString, typed);
        QFETCH(bool, asUrl);
        QTemporaryDir sandbox;
        QDir root(sandbox.path());
        QVERIFY(root.mkdir(QStringLiteral("logs")));
        const QByteArray packed = pack(sensorLog());
        const QString in = writeFile(root.filePath(QStringLiteral("logs/run.olog")), packed);
        // The link targets are relative and resolve from the folder that holds the link, so
        // "run.olog" means the log beside it. The last link is in the root and points to the
        // folder "logs".
        QVERIFY(QFile::link(QStringLiteral("run.olog"), root.filePath(QStringLiteral("logs/view.csv"))));
        QVERIFY(QFile::link(QStringLiteral("run.olog"), root.filePath(QStringLiteral("logs/view.ld"))));
        QVERIFY(QFile::link(QStringLiteral("run.olog"), root.filePath(QStringLiteral("logs/packed.csv.gzip"))));
        QVERIFY(QFile::link(QStringLiteral("logs"), root.filePath(QStringLiteral("linked"))));
        // QDir::System makes the listing include links whose target is gone. If the log vanished,
        // its links would still be listed and the missing name would stand out.
        const QStringList before = QDir(root.filePath(QStringLiteral("logs"))).entryList(QDir::Files | QDir::Hidden | QDir::System);

        oKiro kernel;
        Messages messages(kernel);
        // QDir::filePath joins the parts without tidying them, so "./" and ".." reach the kernel
        // as written in the row.
        const QString target = root.filePath(typed);
        kernel.exportLog_x64(in, asUrl ? QUrl::fromLocalFile(target).toString() : target, format);
        QVERIFY2(messages.waitFor(QStringLiteral("info ") + kTargetIsTheLog), qPrintable(messages.events.join('|')));
        messages.settle();

        QCOMPARE(messages.events, (QStringList{QStringLiteral("hide"), QStringLiteral("info ") + kTargetIsTheLog}));
        // Content first, then kind: the log must hold the same bytes and must still be a regular
        // file, not a link that took its name.
        QCOMPARE(readFile(in), packed);
        QVERIFY(!QFileInfo(in).isSymLink());
        QCOMPARE(QDir(root.filePath(QStringLiteral("logs"))).entryList(QDir::Files | QDir::Hidden | QDir::System), before);
        // Writing to a temporary file and renaming it over the link would leave the log whole but
        // replace the link. Each link must therefore still lead to the log.
        for (const char *link : {"logs/view.csv", "logs/view.ld", "logs/packed.csv.gzip"})
            QCOMPARE(QFileInfo(root.filePath(QLatin1String(link))).symLinkTarget(), in);
    }

    void failedConversionIsNotAnnounced_data()
    {
        QTest::addColumn<int>("format");
        QTest::newRow("csv") << 0;
        QTest::newRow("ld") << 3;
    }
    void failedConversionIsNotAnnounced()
    {
        QFETCH(int, format);
        oKiro kernel;
        Messages messages(kernel);
        const QString in = writeFile(path(QStringLiteral("run.olog")), pack(sensorLog()));
        // Neither folder exists, and the export is expected to report that instead of creating
        // them.
        const QString out = path(QStringLiteral("missing/folder/out.x"));
        kernel.exportLog_x64(in, out, format);
        QVERIFY(messages.waitFor(QStringLiteral("info ") + kNoRights));
        // Waits on after the failure was seen, so that a success message arriving later would also
        // be in the list. The loop below looks only at its start and so catches one for any path.
        messages.settle();
        for (const QString &e : messages.events)
            QVERIFY2(!e.startsWith(QStringLiteral("info Успешно")), qPrintable(e));
        QVERIFY(!QFile::exists(out));
    }

    // An export that fails after it has shown progress ends that progress,
    // with the busy display, before it says why: on the shared signal and
    // as the export's own work. Its file is the one that cannot be made:
    // a name the file system refuses only when the finished file takes it,
    // or a disk that fills half way.
    void failedExportEndsItsProgress_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("diskFills");
        // 255 bytes is the longest name; the extensions the export adds
        // take these past it.
        const QString w250(250, QLatin1Char('w'));
        const QString z246(246, QLatin1Char('z'));
        // Lengths with the extensions added: 252 + 4 for ".csv" is 256. For gzip, 248 + 4 is 252,
        // which still fits, and ".gzip" takes it to 257. For LD, 253 + 3 is 256. Each passes the
        // limit of 255 only through what the export adds.
        QTest::newRow("csv, a name too long") << 0 << w250 + QStringLiteral(".a") << false;
        QTest::newRow("gzip, a name too long") << 1 << z246 + QStringLiteral(".a") << false;
        QTest::newRow("ld, a name too long") << 3 << w250 + QStringLiteral("w.a") << false;
        QTest::newRow("csv, the disk fills") << 0 << "full" << true;
        QTest::newRow("gzip, the disk fills") << 1 << "full" << true;
        QTest::newRow("ld, the disk fills") << 3 << "full" << true;
    }
    void failedExportEndsItsProgress()
    {
        QFETCH(int, format);
        QFETCH(QString, typed);
        QFETCH(bool, diskFills);
        // The large log is needed here: a conversion of the three record log could end before it
        // had shown any progress to be closed.
        const QString in = writeFile(path(QStringLiteral("noisy.olog")), pack(noisyLog()));
        QTemporaryDir target;
        oKiro kernel;
        Messages messages(kernel);
        QList<uint> ownProgress;
        // Records the progress tied to one kind of work, separately from the shared progressMoving
        // signal that Messages follows. A failing QCOMPARE returns only from the lambda: the test
        // is marked as failed but keeps running.
        connect(&kernel, &oKiro::workProgress, &kernel, [&](int work, uint progress) {
            QCOMPARE(work, int(oKiroEnums::LogExportWork));
            ownProgress << progress;
        });
        {
            // The limit is held in an optional because only some rows want it, and in a block of
            // its own so that it is lifted before the checks. settle() is inside the block, so the
            // job meets the limit until its very end.
            std::optional<okiro::test::FileSizeLimit> fullDisk;
            if (diskFills) {
                // Room for the start of the file, not for the rest.
                fullDisk.emplace(64 * 1024);
                if (!fullDisk->isActive())
                    QSKIP("no file size limit on this system");
            }
            kernel.exportLog_x64(in, QUrl::fromLocalFile(target.filePath(typed)).toString(), format);
            QVERIFY2(messages.waitFor(QStringLiteral("info ") + kNoRights), qPrintable(messages.events.join('|')));
            messages.settle();
        }
        QVERIFY2(!messages.offThread, "a report reached the user interface from a worker");
        // Nothing may remain, not even a hidden part of the output.
        QCOMPARE(QDir(target.path()).entryList(QDir::Files | QDir::Hidden), QStringList());

        // Progress was shown, and ends with 100 between the end of the busy
        // display and the reason.
        QVERIFY2(ownProgress.size() > 1 && ownProgress.first() < 100, qPrintable(messages.events.join('|')));
        QCOMPARE(ownProgress.last(), 100u);
        QCOMPARE(messages.events.mid(messages.events.size() - 3),
                 (QStringList{QStringLiteral("hide"), QStringLiteral("progress 100"),
                              QStringLiteral("info ") + kNoRights}));
        // The end is reported once only, although a failing export could reach it on more than one
        // path.
        QCOMPARE(messages.events.count(QStringLiteral("progress 100")), 1);
    }

    void exportToAFullDiskKeepsTheOldFile_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("outputName");
        QTest::addColumn<QStringList>("oldFiles"); // there before, and whole after
        QTest::newRow("csv") << 0 << "run.csv" << QStringList{"run.csv"};
        // Two old files are at stake: the compressed file that would be replaced and the plain
        // table whose name was typed.
        QTest::newRow("csv gzip") << 1 << "run.csv" << QStringList{"run.csv", "run.csv.gzip"};
        QTest::newRow("copy") << 2 << "run.olog" << QStringList{"run.olog"};
        QTest::newRow("ld") << 3 << "run.ld" << QStringList{"run.ld"};
    }
    void exportToAFullDiskKeepsTheOldFile()
    {
        QFETCH(int, format);
        QFETCH(QString, outputName);
        QFETCH(QStringList, oldFiles);
        const QString in = writeFile(path(QStringLiteral("full-disk-in.olog")), pack(sensorLog()));
        // One folder per format, since all rows share the temporary folder and the final listing
        // must hold only this row's files.
        QDir folder(path(QStringLiteral("full-disk-%1").arg(format)));
        // QDir only names a folder; mkpath(".") creates it, and succeeds as well if it is already
        // there.
        QVERIFY(folder.mkpath(QStringLiteral(".")));
        // Each file holds its own name as content, so a file that was overwritten or swapped with
        // another shows up. They are written before the limit applies.
        for (const QString &name : oldFiles)
            writeFile(folder.filePath(name), name.toUtf8());
        oKiro kernel;
        Messages messages(kernel);
        {
            // Smaller than any export: even a few bytes cannot be written.
            OKIRO_FULL_DISK(fullDisk, 16);
            // The call and settle() both happen under the limit, so a job that is still running
            // cannot finish its writing after the limit is lifted.
            kernel.exportLog_x64(in, folder.filePath(outputName), format);
            QVERIFY(messages.waitFor(QStringLiteral("info ") + kNoRights));
            messages.settle();
        }
        for (const QString &e : messages.events)
            QVERIFY2(!e.startsWith(QStringLiteral("info Успешно")), qPrintable(e));
        for (const QString &name : oldFiles)
            QCOMPARE(readFile(folder.filePath(name)), name.toUtf8());
        // The listing covers hidden files, to catch a leftover temporary one. Both lists are
        // sorted so that the order of the listing does not matter.
        QStringList left = folder.entryList(QDir::Files | QDir::Hidden);
        QStringList expected = oldFiles;
        left.sort();
        expected.sort();
        QCOMPARE(left, expected);
    }

    // A FIFO given as the log is never opened: its reader would wait for a
    // writer that may never come.
    void specialFileIsNotRead_data()
    {
        // The row's name is also the action the test body chooses by; a name it does not know
        // would fall through to the lap search.
        QTest::addColumn<QString>("action");
        for (const char *action : {"import", "copy", "csv", "ld", "laps"})
            QTest::newRow(action) << QString::fromLatin1(action);
    }
    void specialFileIsNotRead()
    {
        QFETCH(QString, action);
        const QString in = path(QStringLiteral("fifo-%1.olog").arg(action));
        // The watch has to exist before the kernel is called, since it is asked at the end whether
        // the FIFO was opened at any time.
        okiro::test::FifoWatch fifo(in);
        if (!fifo.isCreated())
            QSKIP("no FIFOs on this system");
        oKiro kernel;
        Messages messages(kernel);
        const QString out = path(QStringLiteral("from-fifo.") + action);
        if (action == QLatin1String("import")) {
            // The empty result does not mean success: importOlog returns only names that were
            // already stored. The failure shows in the message and in the missing copy.
            QCOMPARE(kernel.importOlog(in), QString());
            QVERIFY(!QFile::exists(QDir(kernel.dataFolder()).filePath(QFileInfo(in).fileName())));
            QCOMPARE(messages.events, QStringList{QStringLiteral("info Упс, с файлом что-то не то")});
        } else if (action == QLatin1String("copy")) {
            kernel.exportOlog(in, out);
        } else if (action == QLatin1String("csv")) {
            // The conversions are called directly here, not through exportLog_x64, so they run in
            // this thread and return their result. That is why no wait comes before the checks.
            kernel.convertOlogToCSV(in, out, false);
        } else if (action == QLatin1String("ld")) {
            kernel.convertOlogToLD(in, out);
        } else {
            kernel.findLapsInLog(in);
        }
        QVERIFY(!fifo.wasOpened());
        QVERIFY(!QFile::exists(out));
        for (const QString &e : messages.events)
            QVERIFY2(!e.startsWith(QStringLiteral("info Успешно")), qPrintable(e));
    }

    void unknownFormatDoesNothing_data()
    {
        QTest::addColumn<int>("format");
        // The two values just outside the known formats 0 to 3.
        QTest::newRow("negative") << -1;
        QTest::newRow("past the list") << 4;
    }
    void unknownFormatDoesNothing()
    {
        QFETCH(int, format);
        oKiro kernel;
        Messages messages(kernel);
        const QString in = writeFile(path(QStringLiteral("run.olog")), pack(sensorLog()));
        QTemporaryDir target;
        kernel.exportLog_x64(in, target.filePath(QStringLiteral("out")), format);
        kernel.exportLog_mobile(in, format);
        messages.settle();
        // The single event comes from exportLog_mobile, which refuses before it looks at the
        // format. exportLog_x64 with an unknown format must say nothing, not even "hide".
        QCOMPARE(QDir(target.path()).entryList(QDir::Files), QStringList());
        // The phone export's own check of the folder comes first on the desktop.
        QCOMPARE(messages.events.size(), 1);
    }

    void mobileExportRefusals_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        // The file holds a valid packed log, so it is refused for its name alone. The row also
        // fixes the order of the checks: the desktop would fail the folder check too, but the name
        // is reported first.
        QTest::newRow("not a log") << "run.txt"
                                   << QStringLiteral("Упс, чтото пошло не так. Не допустимое имя файла run.txt");
        QTest::newRow("desktop has no export folder")
            << "run.olog"
            << QStringLiteral("Упс, кажется у приложения недостаточно привелегий. Разрешите доступ к памяти в "
                              "настройках ОС, для того чтобы успешно сохранить");
    }
    void mobileExportRefusals()
    {
        QFETCH(QString, name);
        QFETCH(QString, message);
        oKiro kernel;
        Messages messages(kernel);
        const QString in = writeFile(path(name), pack(sensorLog()));
        // Earlier tests leave files in this folder, so the listing is compared with its own
        // earlier state and not with a fixed list.
        const QStringList before = QDir(m_dir.path()).entryList(QDir::Files);
        kernel.exportLog_mobile(in, 0);
        messages.settle();
        QCOMPARE(messages.events, QStringList{QStringLiteral("info ") + message});
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files), before);
        // Adds no event on the desktop: the count stays at the one refusal from the call before.
        kernel.exportLog_iCloud(in, 0);
        messages.settle();
        QCOMPARE(messages.events.size(), 1);
    }

    void directConversionReturnsItsResult()
    {
        oKiro kernel;
        Messages messages(kernel);
        const QString in = writeFile(path(QStringLiteral("run.olog")), pack(sensorLog()));
        // Called without the pool: 1 means the file was written, 0 that it was not. The messages
        // are already in the list when the call returns, so nothing is waited for.
        QCOMPARE(kernel.convertOlogToLD(in, path(QStringLiteral("direct.ld"))), 1);
        QVERIFY(messages.events.contains(QStringLiteral("info ") + finished(path(QStringLiteral("direct.ld")))));
        // A log that is not there gives 0 from both conversions. The error text is looked for
        // once, after both calls, so it does not tell which of them sent it.
        QCOMPARE(kernel.convertOlogToCSV(path(QStringLiteral("none.olog")), path(QStringLiteral("none.csv")), false), 0);
        QCOMPARE(kernel.convertOlogToLD(path(QStringLiteral("none.olog")), path(QStringLiteral("none.ld"))), 0);
        QVERIFY(messages.events.contains(QStringLiteral("info Ошибка #OL101")));
        // Only announces: the path is passed on as it is, and no such file exists.
        kernel.finishLogExport(QStringLiteral("/x/y.csv"));
        QCOMPARE(messages.events.last(), QStringLiteral("info ") + finished(QStringLiteral("/x/y.csv")));
    }

    void importAndLocalList()
    {
        oKiro kernel;
        QSignalSpy listChanged(&kernel, &oKiro::localLogsFileListUpdateSignal);
        // The import test needs an empty data folder at this point. A test placed before it that
        // stores a log there would break this line.
        QCOMPARE(kernel.localLogsFilesList(), QVariantList());
        const QString picked = writeFile(path(QStringLiteral("Track.OLOG")), "first");
        // An empty result means that no name was already taken. The capitals in "Track.OLOG" are
        // kept in the stored name.
        QCOMPARE(kernel.importOlog(QStringLiteral("file://") + picked), QString());
        QCOMPARE(listChanged.count(), 1);
        const QString stored = QDir(kernel.dataFolder()).absoluteFilePath(QStringLiteral("Track.OLOG"));
        QCOMPARE(readFile(stored), QByteArray("first"));

        writeFile(picked, "second");
        // The same name again with other content: it is returned with a line break after it, the
        // stored file keeps "first", and no list update is signalled because nothing changed.
        QCOMPARE(kernel.importOlog(picked), QStringLiteral("Track.OLOG\n"));
        QCOMPARE(listChanged.count(), 1);
        QCOMPARE(readFile(stored), QByteArray("first"));

        const QVariantList list = kernel.localLogsFilesList();
        QCOMPARE(list.size(), 1);
        QCOMPARE(list.first().toMap().value(QStringLiteral("apath")).toString(), stored);
        // Five bytes are "first"; had "second" replaced it, the size would be 6.
        QCOMPARE(list.first().toMap().value(QStringLiteral("size")).toLongLong(), 5);
    }

    // A copy that fails leaves no file behind and says why; the result
    // stays empty (it lists only names that were already there).
    void importFailureIsReported_data()
    {
        QTest::addColumn<bool>("fullDisk");
        QTest::addColumn<QString>("message");
        QTest::newRow("picked file gone") << false
                                          << QStringLiteral("Ошибка чтения файла, пожалуйста проверьте привелегии приложения");
        // Reading and saving fail with different messages, so the two rows also show which side of
        // the copy the kernel blames.
        QTest::newRow("full disk") << true
                                   << QStringLiteral("Ошибка сохранения файла, пожалуйста проверьте привелегии приложения");
    }
    void importFailureIsReported()
    {
        QFETCH(bool, fullDisk);
        QFETCH(QString, message);
        oKiro kernel;
        Messages messages(kernel);
        QSignalSpy listChanged(&kernel, &oKiro::localLogsFileListUpdateSignal);
        const QDir data(kernel.dataFolder());
        // Taken beforehand because the data folder may already hold logs from an earlier test;
        // only a difference counts as a leftover.
        const QStringList before = data.entryList(QDir::Files | QDir::Hidden);
        const QVariantList listBefore = kernel.localLogsFilesList();
        const QString picked = path(QStringLiteral("lost.olog"));
        if (fullDisk) {
            // The source is written before the limit applies and its 4096 bytes are far above the
            // 16 allowed, so it is the copy that fails and not the preparation.
            writeFile(picked, QByteArray(4096, 'x'));
            OKIRO_FULL_DISK(limit, 16);
            QCOMPARE(kernel.importOlog(QStringLiteral("file://") + picked), QString());
        } else {
            QFile::remove(picked);
            QCOMPARE(kernel.importOlog(QStringLiteral("file://") + picked), QString());
        }
        QCOMPARE(messages.events, QStringList{QStringLiteral("info ") + message});
        // The list is signalled once even though the import failed, unlike the import of a name
        // already stored, which signals nothing. Its content must still be the same.
        QCOMPARE(listChanged.count(), 1);
        QCOMPARE(kernel.localLogsFilesList(), listBefore);
        QCOMPARE(data.entryList(QDir::Files | QDir::Hidden), before);
    }

    // The list of logs on the device is separate from the local one, and on a new kernel it has to
    // be an empty list that can be used at once.
    void deviceListBeforeAnyMessage()
    {
        oKiro kernel;
        QCOMPARE(kernel.logsFilesList(), QVariantList());
    }
};

// The moc include after it is required because the Q_OBJECT class is defined in a source file and
// not in a header.
OKIRO_TEST_MAIN(TestKernelLogsExports)
#include "tst_kernel_logs_exports.moc"
