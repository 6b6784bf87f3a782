// Settings, start-line, reference-lap and logo files in both directions, files
// that lie about themselves, and the classification of handed-over files.

#include "oKiro.h"

#include "BinaryFields.h"
#include "CompressedContainer.h"
#include "DefaultImages.h"
#include "DeviceCrc.h"
#include "FakeDevice.h"
#include "FifoWatch.h"
#include "FileSizeLimit.h"
#include "KernelTestTools.h"
#include "OkiroEnums.h"
#include "OkiroSettings.h"
#include "PdmSettings.h"
#include "RefLapAndStartLine.h"
#include "RepliesLink.h"
#include "SafeFiles.h"
#include "IncomingFileSource.h"
#include "SettingsFiles.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSettings>
#include <QTemporaryDir>
#include <QUrl>
#include <QtEndian>

using namespace ktest;

namespace {

// Key of the reference lap in the settings store. Tests write a lap here before they build a
// kernel and read it again after an import, to see whether the lap was replaced or kept.
const QString kRefLapKey = QStringLiteral("refLapData");

// The texts below are compared letter for letter with what showInfoMessage carries, so a changed
// wording in the kernel has to be changed here as well.
const QString kNotFound = QStringLiteral(
    "Упс, файл не найден!\n\nПроверьте разрешения доступа или недопустимые символы в имени файла");
const QString kBadFile = QStringLiteral("Упс, с файлом что-то не то");
// Two exclamation marks. The answer to a handed-over file that is gone, checked in incomingPoll,
// has one, so the two texts are not interchangeable.
const QString kUnknown = QStringLiteral("Неизвестный файл!!");
const QString kSaved = QStringLiteral("Файл сохранен успешно");

// Builds a module settings image that an import accepts: 40960 bytes with a device name and a
// check word that fits. Tests for refusal start from this image and spoil one thing, so that the
// refusal has a single cause.
QByteArray moduleImage(const QString &name)
{
    QByteArray image = FakeDevice::blankPdmImage();
    // The name field is 32 bytes at offset 84, directly behind the 64 password bytes at 20 to 83
    // that the export test fills.
    bin::copyToCharField(image.data() + 84, 32, name);
    // Has to come after the last change to the image: a byte changed later leaves the check word
    // wrong, and the import refuses the file. The row "one flipped byte" relies on exactly that.
    setPdmCheckWord(image);
    return image;
}

// Builds a dash image of the current layout, 28876 bytes, with a few settings that differ from the
// blank one. The `ecu` value comes back through currEcuProtocol(), which shows that the model was
// filled from the imported file. Callers cut the image to 16588 bytes to get the older layout.
QByteArray dashImage(uint8_t ecu)
{
    QByteArray image = FakeDevice::blankDashImage();
    char *common = image.data() + kCommon;
    common[2] = char(ecu);
    common[4] = 5;
    common[4 + 2] = 1; // default mode of skin 0
    common[268] = 1;
    bin::put<uint16_t>(common, 494, 1470);
    return image;
}

// A container whose length field says `declared` over the stream of `plain`.
QByteArray lyingContainer(const QByteArray &plain, quint32 declared)
{
    // The compressed stream stays intact and only the four length bytes in front of it are
    // overwritten, high byte first, as in Qt's own qCompress format. A reader that trusts the
    // field alone is misled; one that compares it with the unpacked bytes notices.
    QByteArray packed = container::pack(plain);
    qToBigEndian<quint32>(declared, packed.data());
    return packed;
}

// Bytes that deflate cannot shrink, the same on every run.
QByteArray noise(int size)
{
    // The fixed seed also makes a shorter result the beginning of a longer one, because the bytes
    // are drawn in the same order. noiseOfPackedSize() can therefore grow its candidate byte by
    // byte without changing what came before.
    QRandomGenerator generator(7);
    // The buffer may start uninitialized because the loop below writes each byte of it.
    QByteArray bytes(size, Qt::Uninitialized);
    for (char &byte : bytes)
        byte = char(generator.bounded(256));
    return bytes;
}

// Noise whose container, packed independently of the program, is exactly
// `containerSize` bytes; empty when no size near it gives that.
QByteArray noiseOfPackedSize(int containerSize)
{
    // Noise does not shrink, so its container is slightly larger than the noise itself, and the
    // search only needs sizes just below the target. For 32592 it tries 32392 to 32591 and returns
    // the first size that packs to exactly 32592 bytes.
    for (int size = containerSize - 200; size < containerSize; ++size) {
        const QByteArray candidate = noise(size);
        // Measured with qCompress and not with container::pack, so that a mistake in the program's
        // own packing cannot move the boundary the test is built on.
        if (qCompress(candidate).size() == containerSize)
            return candidate;
    }
    // The caller has to check for this: logoSizeLimit() fails on an empty picture instead of
    // testing a size that was not reached.
    return {};
}

// A plain drawing of `size` bytes that packs to about a quarter of it:
// triangles at points from a fixed seed, closed by the end tag.
QByteArray drawing(int size)
{
    // Head and tail are kept apart so that the closing tag survives the cut to size at the end.
    const QByteArray head = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 1000 1000\">\n";
    const QByteArray tail = "</svg>\n";
    QRandomGenerator generator(11);
    // x and y are drawn in two separate statements. Inside one expression the compiler may choose
    // the order of the two calls, and the same seed could then give different drawings.
    const auto point = [&generator](char command) {
        const int x = generator.bounded(1000);
        const int y = generator.bounded(1000);
        return command + QByteArray::number(x) + ' ' + QByteArray::number(y);
    };
    QByteArray body = head;
    // Whole triangles are added until the body reaches at least `size` bytes, so the cut below has
    // enough to take from.
    while (body.size() < size) {
        body += "<path d=\"";
        body += point('M');
        body += point('L');
        body += point('L');
        body += "Z\"/>\n";
    }
    // The cut makes the result exactly `size` bytes: for 50000 it keeps 49993 bytes and adds the 7
    // of the tail. It may fall inside a path element, which does not matter for tests that look at
    // sizes only. `size` must not be smaller than the tail.
    return body.left(size - tail.size()) + tail;
}

// The largest drawing whose container (packed independently, at Qt's
// default level) stays within `limit` bytes, or, with `past`, the smallest
// one beyond it.
QByteArray drawingAtTheLimit(int limit, bool past)
{
    // Start of a binary search with two rules: a drawing of `within` bytes packs to at most
    // `limit`, one of `beyond` bytes packs to more. Both starting values are assumed and not
    // measured. For a limit of 32592 the search runs between 32592 and 260736 bytes, and the first
    // size tried is 146664.
    int within = limit;     // packs well below the limit
    int beyond = limit * 8; // packs above it
    // Each step moves one end to the middle and keeps both rules, so the loop stops at two
    // neighbouring sizes, the first of which fits while the second, one byte longer, does not.
    while (beyond - within > 1) {
        const int middle = (within + beyond) / 2;
        if (qCompress(drawing(middle)).size() <= limit)
            within = middle;
        else
            beyond = middle;
    }
    // Both answers come from the same search, so the accepted and the refused drawing differ by a
    // single byte of plain size.
    return drawing(past ? beyond : within);
}

} // namespace

// Each slot builds its own kernel, records its signals with spies, and then compares messages,
// images, store and send queue. A slot named with `_data` supplies the rows for the slot of the
// same name without it. A failed QCOMPARE or QVERIFY returns from the slot at once, so cleanup
// that later tests depend on must come before the checks or be repeated in init().
class TestKernelSettingsFiles : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // The folder is shared by the whole class and lives until the test object goes. A file written
    // by one row is still there for the next, so tests that check for a missing file remove it
    // first or use a name or folder of their own.
    QString writeFile(const QString &name, const QByteArray &bytes)
    {
        return ktest::writeFile(m_dir, name, bytes);
    }

private Q_SLOTS:
    // Qt Test calls this before each test function and again before each data row, so a row does
    // not see what the previous one stored.
    void init()
    {
        cleanStoreClosedPort();
        // A test that fails halfway does not reach its own reset. The source set in incomingPoll()
        // refers to a local list of that function, so it must not stay installed for the next
        // test.
        incomingFiles::setSource({});
    }

    // ---- paths ----

    // A URL is decoded as a URL; a plain path is never touched, whatever it
    // holds.
    void pathNormalisation_data()
    {
        // `given` is what a dialog or a command line hands over, `local` the path that has to come
        // out. Whether the text starts as a file URL decides everything: `%22` stays in the plain
        // path and becomes a quote in the URL.
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("local");
        QTest::newRow("plain") << "/a/b.okiro7" << "/a/b.okiro7";
        QTest::newRow("plain with an escape") << "/a/x%22y%22.orl" << "/a/x%22y%22.orl";
        // The scheme counts only at the start of the text. Here it is part of a folder name and
        // has to survive.
        QTest::newRow("plain with a scheme inside") << "/a/file://b.osl" << "/a/file://b.osl";
        QTest::newRow("URL") << "file:///a/b.osl" << "/a/b.osl";
        QTest::newRow("URL with a quote") << "file:///a%22.svg" << "/a\".svg";
        QTest::newRow("URL fully encoded")
            << "file:///a/%D0%BF%D1%80%D0%BE%D0%B1%D0%B0%20%231%2050%25/x%3Fy.zor12"
            << QStringLiteral("/a/проба #1 50%/x?y.zor12");
        // Letters and blanks are already decoded, while `#`, `%` and `?` are still escaped because
        // they would change the meaning of the URL. Both spellings have to give the same path as
        // the fully encoded row above.
        QTest::newRow("URL as QML shows it") << QStringLiteral("file:///a/проба %231 50%25/x%3Fy.zor12")
                                            << QStringLiteral("/a/проба #1 50%/x?y.zor12");
        // Decoding happens once: `%2520` becomes `%20` and stops there. A second pass would turn
        // it into a blank and name another file.
        QTest::newRow("URL with an escaped escape") << "file:///a/b%2520c.orl" << "/a/b%20c.orl";
    }
    void pathNormalisation()
    {
        QFETCH(QString, given);
        QFETCH(QString, local);
        QCOMPARE(safeFiles::localPath(given), local);
    }

    // Names a file dialog may hand over as a URL reach their own file both
    // ways: the export lands at the path the user chose and imports back.
    void urlNamesRoundTrip_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("name");
        QTest::newRow("blanks") << "my settings" << "my module.zor12";
        // The name on disk really contains `%25`. Decoded once too often it would become
        // `100%.zor12`, a different file, which the folder listing at the end of the test would
        // show.
        QTest::newRow("percent") << "50%" << "100%25.zor12";
        QTest::newRow("hash and question mark") << "#1" << "a#b?c.zor12";
        QTest::newRow("Cyrillic") << QStringLiteral("проба #1 50%") << QStringLiteral("настройки.zor12");
        QTest::newRow("scheme in the name") << "file:" << "file:__x.zor12";
    }
    void urlNamesRoundTrip()
    {
        QFETCH(QString, folder);
        QFETCH(QString, name);
        QVERIFY(QDir(m_dir.path()).mkpath(folder));
        const QString path = QDir(m_dir.filePath(folder)).filePath(name);
        oKiro kernel;
        QSignalSpy messages(&kernel, &oKiro::showInfoMessage);
        // The same file is addressed by the readable and by the fully escaped form of its URL,
        // since either may reach the kernel.
        for (const QUrl::ComponentFormattingOptions form : {QUrl::PrettyDecoded, QUrl::FullyEncoded}) {
            messages.clear();
            // Without this the second form could pass on the file that the first one left behind.
            QFile::remove(path);
            const QString url = QUrl::fromLocalFile(path).toString(form);
            kernel.exportFile(url, 4, oKiroEnums::Settings_FileType);
            QCOMPARE(texts(messages), QStringList{kSaved});
            QFile file(path);
            QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(url));
            // 40960 is both the size of a module image and the cap for unpacking. A container that
            // does not unpack turns into an empty array, so it shows as a failed comparison and
            // not as access to an empty optional. The file is compared with the image without its
            // password, because that is what an export writes.
            QCOMPARE(container::unpack(file.readAll(), 40960).value_or(QByteArray()),
                     settingsFiles::pdmImageWithoutPassword(kernel.pdmImageBytes()));
            file.close();
            messages.clear();
            // The file just written is read back through the same URL, so export and import have
            // to agree on the decoding.
            kernel.loadDataFromFile(url, 4, oKiroEnums::Settings_FileType);
            QCOMPARE(texts(messages), QStringList{QStringLiteral("Настройки ZOR12 загружены")});
        }
        // Nothing else was written in the folders on the way.
        QCOMPARE(QDir(m_dir.filePath(folder)).entryList(QDir::Files), QStringList{name});
    }

    void unpackTakesOnlyAcceptedLengths_data()
    {
        // `sizes` lists the lengths that are accepted; an empty list accepts any length up to
        // `cap`. The cap itself still counts as allowed: 20000 passes under a cap of 20000 and
        // 20001 does not.
        QTest::addColumn<QByteArray>("packed");
        QTest::addColumn<QList<qsizetype>>("sizes");
        QTest::addColumn<qsizetype>("cap");
        QTest::addColumn<bool>("taken");
        const QList<qsizetype> dashSizes{28876, 16588};
        QTest::newRow("older dash layout") << container::pack(QByteArray(16588, 'd')) << dashSizes << qsizetype(28876) << true;
        QTest::newRow("between the two layouts") << container::pack(QByteArray(20000, 'd')) << dashSizes << qsizetype(28876) << false;
        QTest::newRow("any size under the cap") << container::pack(QByteArray(20000, 'd')) << QList<qsizetype>() << qsizetype(20000) << true;
        QTest::newRow("one past the cap") << container::pack(QByteArray(20001, 'd')) << QList<qsizetype>() << qsizetype(20000) << false;
        // The declared 16588 is an accepted length, so the check of the field alone would let it
        // through. Only the 100 bytes that really come out of the stream give it away.
        QTest::newRow("length field lies") << lyingContainer(QByteArray(100, 'd'), 16588) << dashSizes << qsizetype(28876) << false;
        // Shorter than the four-byte length field, so there is no length to read at all.
        QTest::newRow("three bytes") << QByteArray("abc") << QList<qsizetype>() << qsizetype(100) << false;
    }
    void unpackTakesOnlyAcceptedLengths()
    {
        QFETCH(QByteArray, packed);
        QFETCH(QList<qsizetype>, sizes);
        QFETCH(qsizetype, cap);
        QFETCH(bool, taken);
        const auto unpacked = settingsFiles::unpack(packed, sizes, cap);
        QCOMPARE(bool(unpacked), taken);
        // What comes out is exactly as long as the container said.
        if (unpacked)
            QCOMPARE(unpacked->size(), container::declaredLength(packed));
    }

    void missingFileIsReported_data()
    {
        QTest::addColumn<QString>("path");
        // This word arrives in place of a path. It is treated like any other name, and as no such
        // file exists the user gets the ordinary message.
        QTest::newRow("dialog word of the phone pages") << QStringLiteral("openDialog");
        QTest::newRow("no such file") << QStringLiteral("/nonexistent/x.okiro7");
    }
    void missingFileIsReported()
    {
        QFETCH(QString, path);
        oKiro kernel;
        QSignalSpy messages(&kernel, &oKiro::showInfoMessage);
        kernel.loadDataFromFile(path, 0, oKiroEnums::Settings_FileType);
        QCOMPARE(texts(messages), QStringList{kNotFound});
    }

    void unreadableFileIsReported()
    {
        // A folder exists but cannot be read as a file. It therefore gets the message for a read
        // error, which differs both from the one for a missing file and from the one for a FIFO.
        const QString folder = m_dir.filePath(QStringLiteral("folder.okiro7"));
        QVERIFY(QDir().mkpath(folder));
        oKiro kernel;
        QSignalSpy messages(&kernel, &oKiro::showInfoMessage);
        kernel.loadDataFromFile(folder, 0, oKiroEnums::Settings_FileType);
        QCOMPARE(texts(messages),
                 QStringList{QStringLiteral("Ошибка чтения файла, пожалуйста проверьте привелегии приложения")});
    }

    // A FIFO (or a device, a socket) is never opened: its reader would wait
    // for a writer that may never come, with the window frozen.
    void specialFilesAreNotOpened_data()
    {
        QTest::addColumn<int>("device");
        QTest::addColumn<int>("type");
        QTest::newRow("dash settings") << 0 << int(oKiroEnums::Settings_FileType);
        QTest::newRow("module settings") << 4 << int(oKiroEnums::Settings_FileType);
        QTest::newRow("start line") << 0 << int(oKiroEnums::StartLine_FileType);
        QTest::newRow("reference lap") << 0 << int(oKiroEnums::RefLap_FileType);
        QTest::newRow("logo") << 0 << int(oKiroEnums::UserLogoSvg_FileType);
        QTest::newRow("kind unknown") << 0 << int(oKiroEnums::Unknown_FileType);
        // The log is here too although the kernel only passes its path on: a FIFO must not reach
        // the log reader either.
        QTest::newRow("log handed on") << 0 << int(oKiroEnums::Olog_FileType);
    }
    void specialFilesAreNotOpened()
    {
        QFETCH(int, device);
        QFETCH(int, type);
        // Device and kind are part of the name because the folder is shared by all rows, and each
        // row has to create its own FIFO.
        const QString path = m_dir.filePath(QStringLiteral("fifo-%1-%2").arg(device).arg(type));
        okiro::test::FifoWatch fifo(path);
        if (!fifo.isCreated())
            QSKIP("no FIFOs on this system");
        oKiro kernel;
        QSignalSpy messages(&kernel, &oKiro::showInfoMessage);
        QSignalSpy logs(&kernel, &oKiro::incomingOlog_signal);
        kernel.loadDataFromFile(path, device, type);
        QVERIFY(!fifo.wasOpened());
        QCOMPARE(texts(messages), QStringList{kBadFile});
        // A refused log must not be announced, since the receiver of the signal would go on to
        // open it.
        QCOMPARE(logs.count(), 0);
    }

    void quotedNameIsImported()
    {
        const QString path = writeFile(QStringLiteral("line\"1\".osl"),
                                       container::pack(startline::build(QStringLiteral("A"), 1, 2, 3)));
        QVERIFY(!path.isEmpty());
        oKiro kernel;
        QSignalSpy messages(&kernel, &oKiro::showInfoMessage);
        // The URL is put together by hand with the quotes escaped, so the name ends in
        // `line%221%22.osl`, while the file on disk is called `line"1".osl`. The import succeeds
        // only if the escapes are decoded.
        QString given = QStringLiteral("file://") + path;
        given.replace(QLatin1Char('"'), QStringLiteral("%22"));
        kernel.loadDataFromFile(given, 0, oKiroEnums::StartLine_FileType);
        QCOMPARE(texts(messages), QStringList{QStringLiteral("Настройки стартовой линии загружены")});
    }

    void logIsHandedOn()
    {
        // The contents are no valid log. The signal comes all the same, since for this kind only
        // the path is handed on.
        const QString path = writeFile(QStringLiteral("a.olog"), "not read here");
        oKiro kernel;
        QSignalSpy logs(&kernel, &oKiro::incomingOlog_signal);
        QSignalSpy messages(&kernel, &oKiro::showInfoMessage);
        kernel.loadDataFromFile(path, 0, oKiroEnums::Olog_FileType);
        QCOMPARE(logs.count(), 1);
        QCOMPARE(logs.first().at(0).toString(), path);
        // The same file for the module is dropped silently: the count stays at one and no message
        // appears.
        kernel.loadDataFromFile(path, 4, oKiroEnums::Olog_FileType);
        QCOMPARE(logs.count(), 1);
        QCOMPARE(messages.count(), 0);
    }

    // ---- settings files ----

    void moduleSettingsImport()
    {
        const QByteArray image = moduleImage(QStringLiteral("Модуль"));
        const QString path = writeFile(QStringLiteral("m.zor12"), container::pack(image));
        oKiro kernel;
        // Device and status are set before the import because settings are queued only for a
        // connected device of the matching kind. dashImportOfflineQueuesNothing() shows the other
        // case.
        kernel.setDeviceId(4);
        kernel.setOkiroStatus(oKiroEnums::oKiroOnline);
        QSignalSpy messages(&kernel, &oKiro::showInfoMessage);
        QSignalSpy downloaded(&kernel, &oKiro::newConfigDownloadedFromOkiro);
        kernel.loadDataFromFile(path, 4, oKiroEnums::Settings_FileType);
        QCOMPARE(texts(messages), QStringList{QStringLiteral("Настройки ZOR12 загружены")});
        // One import has to reach five places: the image in memory, the store, the settings model,
        // the signal for the pages and the send queue. The checks from here on take them one by
        // one.
        QCOMPARE(kernel.pdmImageBytes(), image);
        QCOMPARE(storedValue(kPdmKey), image);
        QCOMPARE(kernel.currentPdmSettings()->other()->deviceName(), QStringLiteral("Модуль"));
        QCOMPARE(downloaded.count(), 1);
        // The extra parentheses keep the commas inside the braces from being read as further
        // arguments of the QCOMPARE macro.
        QCOMPARE(dataEntries(kernel), (QList<SendQueueEntry>{{oKiroEnums::FlashData, oKiroEnums::PdmCommonSettings, 0}}));
    }

    void dashSettingsImport_data()
    {
        QTest::addColumn<int>("size");
        QTest::newRow("current layout") << 28876;
        QTest::newRow("older layout") << 16588;
    }
    void dashSettingsImport()
    {
        QFETCH(int, size);
        // Cutting the current image to 16588 bytes gives the older layout. The import has to
        // extend it again to 28876 bytes and fill what was missing.
        QByteArray image = dashImage(9).left(size);
        // Set for both sizes on purpose. Only the older file may have this byte carried over into
        // the extra block; in a current file the extra block already holds its own value, which
        // must win.
        image[kCommon + 352] = char(0x87); // older layout: lamp 7 on dash input 0, inverted
        const QString path = writeFile(QStringLiteral("d.okiro7"), container::pack(image));
        oKiro kernel;
        kernel.setDeviceId(0);
        kernel.setOkiroStatus(oKiroEnums::oKiroOnline);
        // A command that is already waiting. It must be gone after the import, so that the dash
        // does not receive leftovers together with the new image.
        kernel.sendToOkiroQueue(oKiroEnums::CommandMessage, oKiroEnums::SetLcdPwm, 5);
        QSignalSpy messages(&kernel, &oKiro::showInfoMessage);
        QSignalSpy downloaded(&kernel, &oKiro::newConfigDownloadedFromOkiro);
        kernel.loadDataFromFile(path, 0, oKiroEnums::Settings_FileType);

        QCOMPARE(texts(messages), QStringList{QStringLiteral("Настройки oKiro 7 загружены")});
        QCOMPARE(downloaded.count(), 1);
        const QByteArray stored = storedValue(kDashKey);
        QCOMPARE(stored.size(), 28876);
        QCOMPARE(stored, kernel.dashImageBytes());
        QCOMPARE(int(kernel.currentOkiroSettings()->commonSettings()->currEcuProtocol()), 9);
        // This word has to stand at the start of the extra block for both layouts, also for the
        // older file that was cut before it was written.
        QCOMPARE(bin::get<uint32_t>(stored.constData(), kExtra), 0x70809000u);
        // These two values do not come from the file. The first is derived from the lamp byte set
        // above, the second is filled in while the older image is extended.
        if (size == 16588) {
            QCOMPARE(int(stored.at(kExtra + 44 + 28)), 12); // lamp 7 migrated
            QCOMPARE(bin::get<uint16_t>(stored.constData(), kExtra + 9884 + 520), uint16_t(280));
        } else {
            QCOMPARE(int(stored.at(kExtra + 44 + 28)), 0); // the block is taken as it is
        }
        // The queue was emptied first, then holds the image and the screen.
        QCOMPARE(dataEntries(kernel),
                 (QList<SendQueueEntry>{{oKiroEnums::FlashData, oKiroEnums::AllData, 0},
                                        {oKiroEnums::CommandMessage, oKiroEnums::ChangeScreen, 1}}));
    }

    void dashImportOfflineQueuesNothing()
    {
        const QString path = writeFile(QStringLiteral("d.okiro7"), container::pack(dashImage(3)));
        oKiro kernel;
        // The status says online, but for device 4. A dash import has to look at which device is
        // connected as well, or the module would be sent a dash image. Image and store are updated
        // all the same.
        kernel.setDeviceId(4);
        kernel.setOkiroStatus(oKiroEnums::oKiroOnline); // a module, not the dash
        kernel.loadDataFromFile(path, 0, oKiroEnums::Settings_FileType);
        QVERIFY(dataEntries(kernel).isEmpty());
        QCOMPARE(storedValue(kDashKey), kernel.dashImageBytes());
    }

    // Every refused file leaves images, store and model as they were.
    void refusedFilesChangeNothing_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("device");
        QTest::addColumn<int>("type");
        // The plain numbers in the rows are the device (0 dash, 4 module) and the kind of file: 0
        // unknown, 1 settings, 3 start line, 4 start line from a log, 5 reference lap.
        QTest::addColumn<QString>("message"); // empty: refused without a word

        QByteArray flipped = moduleImage(QStringLiteral("X"));
        // One bit changes in the middle of the image after the check word was set. Size and
        // container stay right, so the check word alone can tell.
        flipped[20000] = char(flipped.at(20000) ^ 0x04);
        const QByteArray dash = dashImage(7);
        const QByteArray line = startline::build(QStringLiteral("L"), 1, 2, 3);
        QByteArray badLine = line;
        // Byte 61 lies behind the 60-byte name, so the name still reads well and only the check
        // word is wrong.
        badLine[61] = char(badLine.at(61) ^ 1);

        QTest::newRow("module file, one flipped byte") << container::pack(flipped) << 4 << 1 << kBadFile;
        // This row and the next sit one byte on either side of 40960. The size has to match
        // exactly; a larger image is not cut to fit.
        QTest::newRow("module file, one byte short") << container::pack(moduleImage(QStringLiteral("X")).left(40959)) << 4 << 1 << kBadFile;
        QTest::newRow("module file, one byte long") << container::pack(moduleImage(QStringLiteral("X")) + '\0') << 4 << 1 << kBadFile;
        QTest::newRow("module file, a dash image") << container::pack(dash) << 4 << 1 << kBadFile;
        QTest::newRow("dash file, 28875 bytes") << container::pack(dash.left(28875)) << 0 << 1 << kBadFile;
        QTest::newRow("dash file, a module image") << container::pack(moduleImage(QStringLiteral("X"))) << 0 << 1 << kBadFile;
        QTest::newRow("dash file, length says more than the stream")
            << lyingContainer(dash.left(16588), 28876) << 0 << 1 << kBadFile;
        // The declared 16588 is the valid older size, yet the stream holds 28876 bytes. Taking
        // only the first 16588 would quietly import half of a current image.
        QTest::newRow("dash file, length says less than the stream")
            << lyingContainer(dash, 16588) << 0 << 1 << kBadFile;
        // The length has to be refused before memory is reserved for it, as the field can ask for
        // almost 4 GB while the file is small.
        QTest::newRow("dash file, length of 4 GB") << lyingContainer(dash, 0xFFFFFFFFu) << 0 << 1 << kBadFile;
        QTest::newRow("dash file, not a container") << QByteArray("plain text") << 0 << 1 << kBadFile;
        QTest::newRow("dash file, empty") << QByteArray() << 0 << 1 << kBadFile;
        QTest::newRow("dash file, truncated stream") << container::pack(dash).chopped(6) << 0 << 1 << kBadFile;
        QTest::newRow("start line, wrong check word") << container::pack(badLine) << 0 << 3 << kBadFile;
        QTest::newRow("start line, 75 bytes") << container::pack(line.left(75)) << 0 << 3 << kBadFile;
        QTest::newRow("start line, length says 76 over 77 bytes") << lyingContainer(line + 'x', 76) << 0 << 3 << kBadFile;
        // No record of 76 bytes packs to 4096, so the size of the file alone is enough to refuse
        // it.
        QTest::newRow("start line, larger than any container of 76")
            << QByteArray(4096, 'x') << 0 << 3 << kBadFile;
        QTest::newRow("reference lap, not a container") << QByteArray("garbage") << 0 << 5 << kBadFile;
        QTest::newRow("reference lap, length past the cap")
            << lyingContainer("x", quint32(reflap::MaxRecordSize + 1)) << 0 << 5 << kBadFile;
        QTest::newRow("unknown kind, 30 bytes") << container::pack(QByteArray(30, 'a')) << 0 << 0 << kUnknown;
        QTest::newRow("unknown kind, not a container") << QByteArray("hello") << 4 << 0 << kUnknown;
        // The answer changes between 48 and 49 bytes: up to 48 the user is told that the file is
        // unknown, from 49 on it is refused without a word.
        QTest::newRow("unknown kind, 48 bytes") << container::pack(QByteArray(48, 'a')) << 0 << 0 << kUnknown;
        QTest::newRow("unknown kind, 49 bytes") << container::pack(QByteArray(49, 'a')) << 0 << 0 << QString();
        // One byte more than a module image, the largest of the settings layouts.
        QTest::newRow("unknown kind, length past every kind")
            << lyingContainer(dash, 40961) << 0 << 0 << kUnknown;
        QTest::newRow("unknown kind, file larger than any container")
            << QByteArray(50000, 'z') << 0 << 0 << kUnknown;
        // Here the container itself is in order. Device and kind do not belong together, and such
        // a call is ignored without a message.
        QTest::newRow("settings of another device") << container::pack(dash) << 7 << 1 << QString();
        QTest::newRow("start line for the module") << container::pack(line) << 4 << 3 << QString();
        QTest::newRow("reference lap for the module") << container::pack(QByteArray(60, 'r')) << 4 << 5 << QString();
        QTest::newRow("start line from a log") << container::pack(line) << 0 << 4 << QString();
        QTest::newRow("kind 9") << container::pack(dash) << 0 << 9 << QString();
    }
    void refusedFilesChangeNothing()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, device);
        QFETCH(int, type);
        QFETCH(QString, message);
        const QString path = writeFile(QStringLiteral("hostile.bin"), file);
        // Stored before the kernel exists, so that a reference lap import which goes wrong has
        // something to overwrite.
        QSettings().setValue(kRefLapKey, QByteArray("previous lap"));
        oKiro kernel;
        // The connected device is the one the file claims to be for. Otherwise an accepted file
        // would queue nothing, and the empty queue at the end would prove nothing.
        kernel.setDeviceId(uint(device == 4 ? 4 : 0));
        kernel.setOkiroStatus(oKiroEnums::oKiroOnline);
        // Taken after the kernel is built, because building it may itself fill images and store.
        // Whatever differs later comes from the import.
        const QByteArray dashBefore = kernel.dashImageBytes();
        const QByteArray pdmBefore = kernel.pdmImageBytes();
        const QByteArray storedDash = storedValue(kDashKey);
        const QByteArray storedPdm = storedValue(kPdmKey);
        const float startLat = kernel.currentOkiroSettings()->commonSettings()->gpsAccelerationMeasureSettings()->startPointLat();
        QSignalSpy messages(&kernel, &oKiro::showInfoMessage);
        QSignalSpy changed(&kernel, &oKiro::configChangedSignal);

        kernel.loadDataFromFile(path, device, type);

        QCOMPARE(texts(messages), message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(changed.count(), 0);
        QCOMPARE(kernel.dashImageBytes(), dashBefore);
        QCOMPARE(kernel.pdmImageBytes(), pdmBefore);
        QCOMPARE(storedValue(kDashKey), storedDash);
        QCOMPARE(storedValue(kPdmKey), storedPdm);
        QCOMPARE(storedValue(kRefLapKey), QByteArray("previous lap"));
        // The start line's name is kept under a key of its own and not in the dash image, so it
        // needs its own check.
        QVERIFY(!QSettings().contains(QStringLiteral("startPointName")));
        QCOMPARE(kernel.currentOkiroSettings()->commonSettings()->gpsAccelerationMeasureSettings()->startPointLat(),
                 startLat);
        QVERIFY(dataEntries(kernel).isEmpty());
    }

    void kindIsFoundFromTheUnpackedSize_data()
    {
        QTest::addColumn<QByteArray>("contents");
        // The caller's device is wrong on purpose in each row. With the kind unknown the unpacked
        // size decides: 76 bytes are a start line, 16588 or 28876 a dash image, 40960 a module
        // image.
        QTest::addColumn<int>("callerDevice");
        QTest::addColumn<QString>("message");
        QTest::newRow("start line, though the caller names the module")
            << startline::build(QStringLiteral("S"), 1, 2, 3) << 4 << QStringLiteral("Настройки стартовой линии загружены");
        QTest::newRow("dash image") << dashImage(2) << 4 << QStringLiteral("Настройки oKiro 7 загружены");
        QTest::newRow("older dash image") << dashImage(2).left(16588) << 4 << QStringLiteral("Настройки oKiro 7 загружены");
        QTest::newRow("module image") << moduleImage(QStringLiteral("M")) << 0 << QStringLiteral("Настройки ZOR12 загружены");
    }
    void kindIsFoundFromTheUnpackedSize()
    {
        QFETCH(QByteArray, contents);
        QFETCH(int, callerDevice);
        QFETCH(QString, message);
        const QString path = writeFile(QStringLiteral("any.bin"), container::pack(contents));
        oKiro kernel;
        QSignalSpy messages(&kernel, &oKiro::showInfoMessage);
        // The container is valid and its size fits one kind, so the file is imported as if the
        // caller had named the right device and kind.
        kernel.loadDataFromFile(path, callerDevice, oKiroEnums::Unknown_FileType);
        QCOMPARE(texts(messages), QStringList{message});
    }

    // ---- start line ----

    void startLineImport_data()
    {
        QTest::addColumn<bool>("online");
        QTest::newRow("offline") << false;
        QTest::newRow("dash online") << true;
    }
    void startLineImport()
    {
        QFETCH(bool, online);
        // The three numbers have an exact binary form, so they can be compared as floats without a
        // tolerance after the trip through file, image and store.
        const QString path = writeFile(QStringLiteral("s.osl"),
                                       container::pack(startline::build(QStringLiteral("Пит-лейн"), 55.5f, 37.25f, 90.0f)));
        oKiro kernel;
        if (online) {
            kernel.setDeviceId(0);
            kernel.setOkiroStatus(oKiroEnums::oKiroOnline);
        }
        GpsAccelerationMeasureSettings *gps =
            kernel.currentOkiroSettings()->commonSettings()->gpsAccelerationMeasureSettings();
        // Created after the kernel has loaded its settings, so it counts only what the import
        // causes. One signal is expected for the whole record, not one for each coordinate.
        QSignalSpy gpsChanged(gps, &GpsAccelerationMeasureSettings::dataChanged);
        QSignalSpy messages(&kernel, &oKiro::showInfoMessage);
        kernel.loadDataFromFile(path, 0, oKiroEnums::StartLine_FileType);

        QCOMPARE(texts(messages), QStringList{QStringLiteral("Настройки стартовой линии загружены")});
        QCOMPARE(QSettings().value(QStringLiteral("startPointName")).toString(), QStringLiteral("Пит-лейн"));
        QCOMPARE(gps->startPointLat(), 55.5f);
        QCOMPARE(gpsChanged.count(), 1);
        // Applied: in the image and the store.
        QCOMPARE(bin::get<float>(kernel.dashImage(), kCommon + 692), 37.25f);
        QCOMPARE(bin::get<float>(storedValue(kDashKey).constData(), kCommon + 696), 90.0f);
        // The import applies the start line itself. If changes were still marked as pending, the
        // page would ask the user to save what is already stored.
        QVERIFY(!kernel.currentOkiroSettings()->hasChanges());
        // Only the common settings are sent, not the whole dash image as after a settings import.
        // Offline the queue stays empty, although image and store are updated in both rows.
        const QList<SendQueueEntry> expected =
            online ? QList<SendQueueEntry>{{oKiroEnums::FlashData, oKiroEnums::CommonSettingsData, 0}}
                   : QList<SendQueueEntry>{};
        QCOMPARE(dataEntries(kernel), expected);
    }

    // ---- reference lap ----

    // A file is taken only when it holds a lap (a record of one point or
    // more): anything else is refused and the stored lap stays, unsent.
    void referenceLapImport_data()
    {
        QTest::addColumn<QByteArray>("lap");
        QTest::addColumn<bool>("online");
        QTest::addColumn<bool>("taken");
        reflap::Header header;
        header.lapTimeMsecs = 61000;
        header.pointCount = 2;
        // The record is built before pointCount is set to 0 below, and it keeps the header as it
        // was at this moment. Moving the two would turn the good lap into an empty one.
        const QByteArray twoPoints = reflap::build(reflap::headerBytes(header), {0, 500}, {10, 20}, {0, 5},
                                                   {55.5, 55.6}, {37.5, 37.6});
        header.pointCount = 0;
        const QByteArray noPoint = reflap::headerBytes(header);
        QTest::newRow("a lap, online") << twoPoints << true << true;
        QTest::newRow("a lap, offline") << twoPoints << false << true;
        // Extra bytes behind the last point do no harm, and they are stored along with the lap:
        // the test compares the stored value with the whole input.
        QTest::newRow("a lap with bytes behind it") << twoPoints + QByteArray(7, '\x55') << true << true;
        QTest::newRow("bytes of no record") << QByteArray(200, 'l') << true << false;
        QTest::newRow("an empty container") << QByteArray() << true << false;
        QTest::newRow("a record of 20 bytes") << twoPoints.left(20) << true << false;
        QTest::newRow("a header without points") << noPoint << true << false;
        // The header still announces two points, but 30 bytes are gone from the end. The count has
        // to be checked against the length before the points are read.
        QTest::newRow("points announced, one missing") << twoPoints.chopped(30) << true << false;
    }
    void referenceLapImport()
    {
        QFETCH(QByteArray, lap);
        QFETCH(bool, online);
        QFETCH(bool, taken);
        // The older lap is there in each row, so a refused file can be seen to leave it alone and
        // an accepted one to replace it.
        const QByteArray kept = QByteArray("the lap stored before").leftJustified(78, '\0');
        QSettings().setValue(kRefLapKey, kept);
        const QString path = writeFile(QStringLiteral("r.orl"), container::pack(lap));
        oKiro kernel;
        if (online) {
            kernel.setDeviceId(0);
            kernel.setOkiroStatus(oKiroEnums::oKiroOnline);
        }
        QSignalSpy messages(&kernel, &oKiro::showInfoMessage);
        QSignalSpy received(&kernel, &oKiro::refLapDataRecieved);
        kernel.loadDataFromFile(path, 0, oKiroEnums::RefLap_FileType);
        QCOMPARE(texts(messages), QStringList{taken ? QStringLiteral("Настройки лучшего круга загружены") : kBadFile});
        QCOMPARE(received.count(), taken ? 1 : 0);
        QCOMPARE(storedValue(kRefLapKey), taken ? lap : kept);
        // A lap is sent only when it was accepted and the dash is connected. Offline it is stored
        // and announced just the same.
        QCOMPARE(dataEntries(kernel).size(), online && taken ? 1 : 0);
        if (online && taken)
            QCOMPARE(int(dataEntries(kernel).first().dataOrCommand), int(oKiroEnums::RefLapData));
    }

    // ---- logo ----

    void logoSizeLimit_data()
    {
        QTest::addColumn<QByteArray>("svg");
        QTest::addColumn<bool>("online");
        QTest::addColumn<QString>("message");
        const QString sending = QStringLiteral("Файл передается, проверьте на экране oKiro.");
        const QString tooLarge = QStringLiteral("Файл слишком большого размера!");
        // Incompressible pictures of an exact container size.
        QTest::newRow("32592 bytes, online") << noiseOfPackedSize(32592) << true << sending;
        QTest::newRow("32592 bytes, offline") << noiseOfPackedSize(32592) << false
                                              << QStringLiteral("Нет подключения к устройству!");
        QTest::newRow("32593 bytes") << noiseOfPackedSize(32593) << true << tooLarge;
        // Drawings that pack: the limit holds for the container at Qt's
        // default level, whatever another level would make of them.
        QTest::newRow("drawing within the limit") << drawingAtTheLimit(32592, false) << true << sending;
        QTest::newRow("drawing past the limit") << drawingAtTheLimit(32592, true) << true << tooLarge;
    }
    void logoSizeLimit()
    {
        QFETCH(QByteArray, svg);
        QFETCH(bool, online);
        QFETCH(QString, message);
        // Catches a search in noiseOfPackedSize() that found nothing. An empty picture would pass
        // as small enough and hide it.
        QVERIFY(!svg.isEmpty());
        const QString path = writeFile(QStringLiteral("logo.svg"), svg);
        oKiro kernel;
        kernel.setDeviceId(0);
        kernel.setOkiroStatus(online ? oKiroEnums::oKiroOnline : oKiroEnums::oKiroOffline);
        QSignalSpy messages(&kernel, &oKiro::showInfoMessage);
        kernel.loadDataFromFile(path, 0, oKiroEnums::UserLogoSvg_FileType);
        QCOMPARE(texts(messages), QStringList{message});
        // Worked out here from the picture itself, apart from the message in the row, so message
        // and queue are checked against each other.
        const bool queued = online && qCompress(svg).size() <= 32592;
        QCOMPARE(dataEntries(kernel).size(), queued ? 1 : 0);
        if (queued)
            QCOMPARE(int(dataEntries(kernel).first().dataOrCommand), int(oKiroEnums::UserLogoData));
    }

    void logoReachesTheDashAndATooLargeOneIsForgotten()
    {
        replies_test::LinkedKernel link(FakeDevice::Role::Dash);
        // Unlike the other tests, this one talks to a simulated dash over a real link, so what
        // arrives at the device can be compared and not only what is queued.
        QVERIFY(link.startAndSettle(true));
        oKiro &kernel = *link.kernel;
        const QByteArray svg = "<svg xmlns=\"http://www.w3.org/2000/svg\"/>";
        kernel.loadDataFromFile(writeFile(QStringLiteral("small.svg"), svg), 0, oKiroEnums::UserLogoSvg_FileType);
        // Sending runs through the event loop, so the test waits for the message instead of
        // checking at once.
        QVERIFY(link.waitUntil([&] { return link.receivedCount(oKiroEnums::FlashData, oKiroEnums::UserLogoData) == 1; }));
        // The container exactly as Qt packs it at its default level.
        QCOMPARE(link.device.receivedOf(oKiroEnums::FlashData, oKiroEnums::UserLogoData).first().payload,
                 qCompress(svg));

        // Created only now, so the message of the small logo is not counted.
        QSignalSpy messages(&kernel, &oKiro::showInfoMessage);
        // 40000 bytes of noise cannot be packed below the limit of 32592.
        kernel.loadDataFromFile(writeFile(QStringLiteral("big.svg"), noise(40000)), 0,
                                oKiroEnums::UserLogoSvg_FileType);
        QCOMPARE(texts(messages), QStringList{QStringLiteral("Файл слишком большого размера!")});
        // The earlier picture is gone: a later send carries nothing.
        kernel.sendToOkiroQueue(oKiroEnums::FlashData, oKiroEnums::UserLogoData, 0);
        // The count goes to two because the fake device still remembers the first logo. The second
        // message does arrive, but with length 0, which shows that the refused import also dropped
        // the earlier picture.
        QVERIFY(link.waitUntil([&] { return link.receivedCount(oKiroEnums::FlashData, oKiroEnums::UserLogoData) == 2; }));
        QCOMPARE(link.device.receivedOf(oKiroEnums::FlashData, oKiroEnums::UserLogoData).last().length, 0u);
    }

    void logoForTheModuleIsIgnored()
    {
        const QString path = writeFile(QStringLiteral("logo.svg"), "<svg/>");
        oKiro kernel;
        kernel.setOkiroStatus(oKiroEnums::oKiroOnline);
        QSignalSpy messages(&kernel, &oKiro::showInfoMessage);
        // The logo is for the dash only. With device 4 it is ignored before any message, even the
        // one about a missing connection.
        kernel.loadDataFromFile(path, 4, oKiroEnums::UserLogoSvg_FileType);
        QCOMPARE(messages.count(), 0);
        QVERIFY(dataEntries(kernel).isEmpty());
    }

    // ---- export ----

    void dashSettingsExport()
    {
        oKiro kernel;
        // Written straight into the image, without applying or saving it. The export has to
        // include it and also write the image to the store, as the last check shows.
        kernel.dashImage()[kCommon + 252] = 61;
        QSignalSpy messages(&kernel, &oKiro::showInfoMessage);
        const QString path = m_dir.filePath(QStringLiteral("out.okiro7"));
        QVERIFY(kernel.exportFile(QStringLiteral("file://") + path, 0, oKiroEnums::Settings_FileType));
        QCOMPARE(texts(messages), QStringList{kSaved});
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(container::unpack(file.readAll(), 28876).value_or(QByteArray()), kernel.dashImageBytes());
        QCOMPARE(storedValue(kDashKey), kernel.dashImageBytes());
    }

    void moduleExportNeverCarriesThePassword()
    {
        // The serial number is kept outside the image. It has to be in the store before the kernel
        // is built and turns up in the exported file as a 32-bit number at offset 4.
        QSettings().setValue(QStringLiteral("pdmSerialNumber"), 4242);
        oKiro kernel;
        char *image = kernel.pdmImage();
        // The two top bits are set: 0x80 for the password and 0x40 for the test settings. The
        // export clears the first and keeps the second, so 0xC0 becomes 0x40 in the file.
        image[19] = char(0xC0); // password set, test settings
        // The password field, 64 bytes from offset 20. The pattern is easy to find again: zeros in
        // the file, 0x5A in the store.
        std::memset(image + 20, 0x5A, 64);
        const QString path = m_dir.filePath(QStringLiteral("out.zor12"));
        kernel.exportFile(path, 4, oKiroEnums::Settings_FileType);

        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray exported = container::unpack(file.readAll(), 40960).value_or(QByteArray());
        QCOMPARE(exported.size(), 40960);
        QCOMPARE(int(uint8_t(exported.at(19))), 0x40);
        QCOMPARE(exported.mid(20, 64), QByteArray(64, '\0'));
        QCOMPARE(bin::get<uint32_t>(exported.constData(), 4), 4242u);
        // The file differs from the image in memory, so it needs a check word of its own,
        // calculated after the password was removed. Without it the program would refuse its own
        // export.
        QVERIFY(settingsFiles::isValidPdmImage(exported));
        // The program's own image and the store keep the password.
        const QByteArray stored = storedValue(kPdmKey);
        QCOMPARE(int(uint8_t(stored.at(19))), 0xC0);
        QCOMPARE(stored.mid(20, 64), QByteArray(64, 0x5A));
        // The test changed the image by hand without renewing the check word, so the export has to
        // renew it before it stores the image.
        QVERIFY(settingsFiles::isValidPdmImage(stored));
        QCOMPARE(stored, kernel.pdmImageBytes());
    }

    void startLineExportTakesTheAppliedCoordinates()
    {
        QSettings().setValue(QStringLiteral("startPointName"), QStringLiteral("Старт"));
        oKiro kernel;
        GpsAccelerationMeasureSettings *gps =
            kernel.currentOkiroSettings()->commonSettings()->gpsAccelerationMeasureSettings();
        // 10.5 is applied and so reaches the image; 20.5 is only set in the model afterwards. The
        // file has to carry 10.5, which shows that the export reads the image and not the page.
        gps->setStartPointLat(10.5f);
        kernel.currentOkiroSettings()->setCommonSettingsHasChanges(true);
        kernel.applyNewOkiroSettings();
        gps->setStartPointLat(20.5f); // edited on the page, not applied
        const QString path = m_dir.filePath(QStringLiteral("out.osl"));
        kernel.exportFile(path, 0, oKiroEnums::StartLine_FileType);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const auto line = settingsFiles::parseStartLine(container::unpack(file.readAll(), 76).value_or(QByteArray()));
        QVERIFY(line);
        // The name has no place in the dash image and is taken from the store.
        QCOMPARE(line->name, QStringLiteral("Старт"));
        QCOMPARE(line->lat, 10.5f);
    }

    // The start line's name from a file's 60-byte field to the store and out
    // to the next file: the same bytes, a name that fills the field without
    // a NUL too. A longer stored name (typed before the field was limited)
    // is cut back to whole characters before a NUL.
    void startLineNameKeepsItsBytes_data()
    {
        // Each of these letters takes two bytes in UTF-8. Thirty of them fill the 60-byte field to
        // the last byte with no room for a NUL, while 29 and one Latin letter make 59 bytes and
        // leave room for exactly one.
        const QString cyrillic30 = QString(30, QChar(0x0416));
        const QString pasted59 = QString(29, QChar(0x0416)) + QLatin1Char('A');
        QTest::addColumn<QByteArray>("field"); // the file's name field, up to 60 bytes
        QTest::addColumn<QString>("stored");
        QTest::newRow("30 Cyrillic letters, 60 bytes, no NUL") << cyrillic30.toUtf8() << cyrillic30;
        QTest::newRow("59 bytes and a NUL") << pasted59.toUtf8() << pasted59;
        QTest::newRow("Latin") << QByteArrayLiteral("Track 1") << QStringLiteral("Track 1");
    }
    void startLineNameKeepsItsBytes()
    {
        QFETCH(QByteArray, field);
        QFETCH(QString, stored);
        // Built with an empty name, and the field is filled by hand afterwards, so that a full
        // field without a NUL does not depend on what startline::build() does with long names.
        QByteArray record = startline::build(QString(), 55.5f, 37.25f, 90.0f);
        bin::putBytes(record.data(), 0, int(field.size()), field);
        // The check word covers everything in front of it, the name included, and has to be
        // renewed after the name was put in.
        bin::put<uint32_t>(record.data(), startline::CrcOffset, deviceCrc32(record.constData(), startline::CrcOffset));
        const QString in = writeFile(QStringLiteral("in.osl"), container::pack(record));
        oKiro kernel;
        kernel.loadDataFromFile(in, 0, oKiroEnums::StartLine_FileType);
        QCOMPARE(QSettings().value(QStringLiteral("startPointName")).toString(), stored);

        const QString out = m_dir.filePath(QStringLiteral("out.osl"));
        kernel.exportFile(out, 0, oKiroEnums::StartLine_FileType);
        QFile file(out);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray written = container::unpack(file.readAll(), 76).value_or(QByteArray());
        QCOMPARE(written.size(), 76);
        QByteArray expected = field;
        // The rest of the field has to be zeros: none for the 60-byte name, one for 59 bytes and
        // 53 for "Track 1".
        expected.append(QByteArray(startline::NameSize - field.size(), '\0'));
        QCOMPARE(written.left(startline::NameSize), expected);
        QCOMPARE(settingsFiles::parseStartLine(written)->name, stored);
    }

    void startLineLongerStoredNameIsCutToWholeCharacters()
    {
        // 31 letters are 62 bytes, two more than the field holds.
        QSettings().setValue(QStringLiteral("startPointName"), QString(31, QChar(0x0416)));
        oKiro kernel;
        const QString out = m_dir.filePath(QStringLiteral("long.osl"));
        kernel.exportFile(out, 0, oKiroEnums::StartLine_FileType);
        QFile file(out);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray written = container::unpack(file.readAll(), 76).value_or(QByteArray());
        // Once a name has to be cut, a NUL must follow it, which leaves 59 bytes. The thirtieth
        // letter would end at byte 60, so 29 letters remain: 58 bytes of text and two zeros.
        QCOMPARE(written.left(startline::NameSize),
                 QString(29, QChar(0x0416)).toUtf8() + QByteArray(2, '\0'));
    }

    void exportKinds_data()
    {
        QTest::addColumn<int>("device");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QByteArray>("unpacked"); // what the written file holds
        // Without a stored lap the export still succeeds and writes a container that unpacks to
        // nothing. The start line from a log likewise gives a record of 76 zero bytes.
        QTest::newRow("reference lap, none stored") << 0 << 5 << kSaved << QByteArray();
        QTest::newRow("start line from a log") << 0 << 4 << kSaved << QByteArray(76, '\0');
        QTest::newRow("best lap of a log, none found") << 0 << 6 << QStringLiteral("Упс, с настройками что-то не то")
                                                       << QByteArray();
        QTest::newRow("settings of another device") << 7 << 1 << QStringLiteral("Упс, с настройками что-то не то")
                                                    << QByteArray();
        QTest::newRow("logo") << 0 << 7 << QStringLiteral("Упс, с настройками что-то не то") << QByteArray();
    }
    void exportKinds()
    {
        QFETCH(int, device);
        QFETCH(int, type);
        QFETCH(QString, message);
        QFETCH(QByteArray, unpacked);
        oKiro kernel;
        QSignalSpy messages(&kernel, &oKiro::showInfoMessage);
        const QString path = m_dir.filePath(QStringLiteral("kind%1.bin").arg(type));
        // The folder is shared, and a file left from earlier would spoil the check that a refused
        // export writes nothing.
        QFile::remove(path);
        // The return value and the message have to agree: true exactly when the success message is
        // shown.
        QCOMPARE(kernel.exportFile(path, device, type), message == kSaved);
        QCOMPARE(texts(messages), QStringList{message});
        QFile file(path);
        QCOMPARE(file.exists(), message == kSaved);
        // A refused export leaves no file to open, so the contents are compared for the successful
        // rows only. The "?" keeps a container that cannot be unpacked apart from one that is
        // really empty.
        if (file.open(QIODevice::ReadOnly))
            QCOMPARE(container::unpack(file.readAll(), 1024).value_or(QByteArray("?")), unpacked);
    }

    void exportKeepsQuoteEscapes()
    {
        oKiro kernel;
        // A plain path, not a URL, so `%22` belongs to the name. Decoded, the file would end up as
        // `a"b.okiro7`, and the check for the literal name would fail.
        const QString path = m_dir.filePath(QStringLiteral("a%22b.okiro7"));
        kernel.exportFile(path, 0, oKiroEnums::Settings_FileType);
        QVERIFY(QFile::exists(path));
    }

    void failedExportIsReportedAndLeavesTheOldFile()
    {
        oKiro kernel;
        QSignalSpy messages(&kernel, &oKiro::showInfoMessage);
        // The export does not create missing folders; it reports the failure.
        QVERIFY(!kernel.exportFile(m_dir.filePath(QStringLiteral("no/such/folder/x.okiro7")), 0,
                                   oKiroEnums::Settings_FileType));
        QCOMPARE(texts(messages),
                 QStringList{QStringLiteral("Ошибка сохранения файла, пожалуйста проверьте привелегии приложения")});

        // A target that cannot be replaced keeps what it held.
        const QString folder = m_dir.filePath(QStringLiteral("taken.okiro7"));
        QVERIFY(QDir().mkpath(folder));
        // A file inside keeps the folder from being replaced or removed as an empty one. It also
        // shows afterwards whether anything was touched.
        QFile(folder + QStringLiteral("/inside")).open(QIODevice::WriteOnly);
        messages.clear();
        QVERIFY(!kernel.exportFile(folder, 0, oKiroEnums::Settings_FileType));
        QCOMPARE(messages.count(), 1);
        // Which error text appears is left open here; it just must not be the one for success.
        QVERIFY(messages.first().at(0).toString() != kSaved);
        QVERIFY(QFile::exists(folder + QStringLiteral("/inside")));
    }

    // A save dialog hands back a folder when the user typed its name, and a
    // name of the extension alone once the extension is added to it: neither
    // names a file the user would find again. Nothing is written, nothing is
    // stored, and the message says why instead of announcing a success.
    void exportToANameThatNamesNoFile_data()
    {
        QTest::addColumn<int>("device");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("chosen"); // under a folder that holds the empty folder "sub"
        QTest::addColumn<QString>("message");
        QTest::newRow("dash settings, a folder with its slash") << 0 << 1 << "sub/" << kRefusedFolder;
        QTest::newRow("dash settings, a folder without its slash") << 0 << 1 << "sub" << kRefusedFolder;
        // `%1` stands for the temporary folder, whose name is known only when the test runs. The
        // test fills it in for this row and puts the other names below the folder itself.
        QTest::newRow("dash settings, a folder as a URL") << 0 << 1 << "file://%1/sub/" << kRefusedFolder;
        QTest::newRow("dash settings, the extension in a folder") << 0 << 1 << "sub/.okiro7" << kRefusedHidden;
        QTest::newRow("dash settings, the extension alone") << 0 << 1 << ".okiro7" << kRefusedHidden;
        QTest::newRow("module settings, the extension alone") << 4 << 1 << ".zor12" << kRefusedHidden;
        QTest::newRow("module settings, a folder") << 4 << 1 << "sub" << kRefusedFolder;
        // The folder does not exist, so it cannot be recognised as one. The slash at the end
        // leaves the file without a name, and that has a message of its own.
        QTest::newRow("start line, a folder not there yet") << 0 << 3 << "new/" << kRefusedNoName;
        QTest::newRow("start line of a log, the extension alone") << 0 << 4 << ".osl" << kRefusedHidden;
        QTest::newRow("reference lap, a folder") << 0 << 5 << "sub/" << kRefusedFolder;
        // A leading dot hides the file even though there is a proper name behind it, so it is
        // refused like the extension alone.
        QTest::newRow("reference lap, a hidden name") << 0 << 5 << ".best.orl" << kRefusedHidden;
    }
    void exportToANameThatNamesNoFile()
    {
        QFETCH(int, device);
        QFETCH(int, type);
        QFETCH(QString, chosen);
        QFETCH(QString, message);
        // A folder of its own and not the shared one, because the test compares the complete
        // listing at the end.
        QTemporaryDir dir;
        QDir root(dir.path());
        QVERIFY(root.mkdir(QStringLiteral("sub")));
        const QString path = chosen.contains(QLatin1String("%1")) ? chosen.arg(dir.path()) : root.filePath(chosen);
        oKiro kernel;
        // Read after the kernel is built, so that only a write by the export can make a
        // difference. A successful export stores the image, but a refused one must not.
        const QByteArray storedDash = storedValue(kDashKey);
        const QByteArray storedModule = storedValue(kPdmKey);
        QSignalSpy messages(&kernel, &oKiro::showInfoMessage);
        QVERIFY(!kernel.exportFile(path, device, type));
        QCOMPARE(texts(messages), QStringList{message});
        QCOMPARE(storedValue(kDashKey), storedDash);
        QCOMPARE(storedValue(kPdmKey), storedModule);
        QCOMPARE(entriesIn(root.path()), QStringList{QStringLiteral("sub")});
        QCOMPARE(entriesIn(root.filePath(QStringLiteral("sub"))), QStringList());
    }

    void exportReplacesAnExistingFileWhole()
    {
        // 100000 bytes are far more than a packed dash image takes. Writing over the old file in
        // place without shortening it would leave old bytes behind the new container.
        const QString path = writeFile(QStringLiteral("old.okiro7"), QByteArray(100000, 'o'));
        oKiro kernel;
        kernel.exportFile(path, 0, oKiroEnums::Settings_FileType);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(container::unpack(file.readAll(), 28876).value_or(QByteArray()), kernel.dashImageBytes());
    }

    void exportToAFullDiskKeepsTheOldFile_data()
    {
        QTest::addColumn<int>("device");
        QTest::addColumn<int>("type");
        QTest::newRow("dash settings") << 0 << 1;
        QTest::newRow("module settings") << 4 << 1;
        QTest::newRow("start line") << 0 << 3;
        QTest::newRow("reference lap") << 0 << 5;
    }
    void exportToAFullDiskKeepsTheOldFile()
    {
        QFETCH(int, device);
        QFETCH(int, type);
        const QByteArray old("old contents");
        // Each row gets its own folder, so the listing at the end shows exactly what this export
        // left behind.
        QDir folder(m_dir.filePath(QStringLiteral("full-%1-%2").arg(device).arg(type)));
        QVERIFY(folder.mkpath(QStringLiteral(".")));
        const QString path = folder.filePath(QStringLiteral("settings.bin"));
        {
            // The inner block closes the file, and so writes it out, before the limit below comes
            // into force.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(old);
        }
        oKiro kernel;
        QSignalSpy messages(&kernel, &oKiro::showInfoMessage);
        {
            // Smaller than any export: even a few bytes cannot be written.
            OKIRO_FULL_DISK(fullDisk, 2);
            // The limit holds only inside this block, so the checks that follow run under normal
            // conditions.
            QVERIFY(!kernel.exportFile(path, device, type));
        }
        // Only the presence of the error is checked, so another message may come along with it;
        // success must not be announced in any case.
        QVERIFY(texts(messages).contains(
            QStringLiteral("Ошибка сохранения файла, пожалуйста проверьте привелегии приложения")));
        QVERIFY(!texts(messages).contains(kSaved));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), old);
        // Hidden files are listed as well, so a temporary file left by the failed export would
        // show up.
        QCOMPARE(folder.entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("settings.bin")});
    }

    void importNotAnnouncedWhenTheStoreFails()
    {
        const QString path = writeFile(QStringLiteral("m.zor12"), container::pack(moduleImage(QStringLiteral("Q"))));
        oKiro kernel;
        const QString storeFile = QSettings().fileName();
        // The settings file is replaced by a folder of the same name, so nothing can be written
        // there. The kernel is built before that, so it still starts with a working store.
        QFile::remove(storeFile);
        QVERIFY(QDir().mkpath(storeFile));
        QSignalSpy messages(&kernel, &oKiro::showInfoMessage);
        kernel.loadDataFromFile(path, 4, oKiroEnums::Settings_FileType);
        // The folder goes before the first check on the messages, because a failed check would
        // leave the function and block the store for the tests that follow. rmdir removes only an
        // empty folder, so it also shows that nothing was put inside.
        QVERIFY(QDir().rmdir(storeFile));
        QCOMPARE(texts(messages),
                 QStringList{QStringLiteral("Ошибка сохранения настроек, пожалуйста проверьте привелегии приложения")});
    }

    // ---- handed-over files ----

    void incomingClassification_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("device");
        QTest::addColumn<int>("type");
        QTest::newRow("a.okiro7") << "a.okiro7" << 0 << 1;
        QTest::newRow("b.zor12") << "b.zor12" << 4 << 1;
        // Upper and lower case are different here, so this suffix is not known. Device 7 with kind
        // 0 is the answer for any name that is not recognised.
        QTest::newRow("A.ZOR12: case counts") << "A.ZOR12" << 7 << 0;
        QTest::newRow("start line") << "s.osl" << 0 << 3;
        QTest::newRow("reference lap") << "r.orl" << 0 << 5;
        QTest::newRow("logo") << "l.svg" << 0 << 7;
        QTest::newRow("log") << "x.olog" << 0 << 2;
        QTest::newRow("other") << "notes.txt" << 7 << 0;
        QTest::newRow("suffix only in the middle") << "a.okiro7.bak" << 7 << 0;
    }
    void incomingClassification()
    {
        QFETCH(QString, name);
        QFETCH(int, device);
        QFETCH(int, type);
        // The content is a single letter and no container, so device and kind can come from the
        // name only. The contents are looked at later, when the file is imported.
        const QString path = writeFile(name, "x");
        oKiro kernel;
        QSignalSpy files(&kernel, &oKiro::incomingFileSignal);
        kernel.parseIncomingFile(path);
        QCOMPARE(files.count(), 1);
        const QVariantMap info = files.first().at(0).toMap();
        QCOMPARE(info.value(QStringLiteral("deviceId")).toInt(), device);
        QCOMPARE(info.value(QStringLiteral("fileType")).toInt(), type);
        QCOMPARE(info.value(QStringLiteral("isImport")).toBool(), true);
        QCOMPARE(info.value(QStringLiteral("url")).toString(), path);
        QCOMPARE(info.value(QStringLiteral("fileName")).toString(), name);
        // Guards the whole map: a key that is added or lost has to be noticed here, as the five
        // above are all that the receiver gets.
        QCOMPARE(info.size(), 5);
    }

    void specialFileHandedOverIsRefused()
    {
        const QString path = m_dir.filePath(QStringLiteral("handed.okiro7"));
        okiro::test::FifoWatch fifo(path);
        if (!fifo.isCreated())
            QSKIP("no FIFOs on this system");
        oKiro kernel;
        QSignalSpy messages(&kernel, &oKiro::showInfoMessage);
        QSignalSpy files(&kernel, &oKiro::incomingFileSignal);
        // The refusal comes already at the handover: no signal goes out, so the user is not asked
        // about a file that could not be read anyway.
        kernel.parseIncomingFile(path);
        QVERIFY(!fifo.wasOpened());
        QCOMPARE(texts(messages), QStringList{kBadFile});
        QCOMPARE(files.count(), 0);
    }

    void incomingPoll()
    {
        const QString path = writeFile(QStringLiteral("a.okiro7"), "x");
        oKiro kernel;
        QStringList pending;
        // Each call takes one entry out of the list, and an empty string means that nothing is
        // waiting. The lambda refers to the local list, so the source has to be removed before
        // this function ends.
        incomingFiles::setSource({[&pending] { return pending.isEmpty() ? QString() : pending.takeFirst(); }, true});
        // Both signals write into one list, because two separate spies could count them but not
        // tell which came first.
        QStringList order;
        connect(&kernel, &oKiro::incomingFileSignal, this, [&order] { order << QStringLiteral("file"); });
        connect(&kernel, &oKiro::incomingEvent_focusWindow_signal, this, [&order] { order << QStringLiteral("focus"); });
        QSignalSpy messages(&kernel, &oKiro::showInfoMessage);

        kernel.desktop_incomingFileRoutine(); // nothing pending
        QVERIFY(order.isEmpty());

        pending << path;
        kernel.desktop_incomingFileRoutine();
        // The file is announced before the window is brought to the front.
        QCOMPARE(order, (QStringList{QStringLiteral("file"), QStringLiteral("focus")}));

        order.clear();
        // A word in place of a path, for a start without a file: the window comes forward and no
        // file is announced.
        pending << QStringLiteral("just_focus");
        kernel.desktop_incomingFileRoutine();
        QCOMPARE(order, QStringList{QStringLiteral("focus")});

        order.clear();
        pending << m_dir.filePath(QStringLiteral("gone.okiro7"));
        kernel.desktop_incomingFileRoutine();
        // The window comes forward for a missing file too, so that the user sees the message about
        // it.
        QCOMPARE(order, QStringList{QStringLiteral("focus")});
        QCOMPARE(texts(messages), QStringList{QStringLiteral("Неизвестный файл!")});

        order.clear();
        kernel.desktop_incomingFileRoutine(); // taken: nothing left
        QVERIFY(order.isEmpty());
        incomingFiles::setSource({});
    }

    void onlyTheRunningInstanceOpensTheLink_data()
    {
        QTest::addColumn<bool>("primary");
        QTest::newRow("running instance") << true;
        QTest::newRow("later start") << false;
    }
    void onlyTheRunningInstanceOpensTheLink()
    {
        QFETCH(bool, primary);
        // The second member says whether this process is the running instance. The function gives
        // out nothing, so the flag alone makes the difference between the rows.
        incomingFiles::setSource({[] { return QString(); }, primary});
        oKiro kernel;
        // Reset directly after the kernel is built and before the check that may leave the
        // function. The decision about the socket has been made during construction by then.
        incomingFiles::setSource({});
        QCOMPARE(kernel.linkSocket() != nullptr, primary);
    }

    void pollWithoutASourceDoesNothing()
    {
        // No source is set here; init() has emptied it. The poll has to cope with that and must
        // not bring the window forward.
        oKiro kernel;
        QSignalSpy focus(&kernel, &oKiro::incomingEvent_focusWindow_signal);
        kernel.desktop_incomingFileRoutine();
        QCOMPARE(focus.count(), 0);
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so the code moc generates for it has to be
// included here, behind the class definition.
OKIRO_TEST_MAIN(TestKernelSettingsFiles)
#include "tst_kernel_settings_files.moc"
