/*
 * Follows firmware files from the update service's list reply to the data folder: parsing names,
 * building the lists to show, forming the service addresses, and saving a download whose content
 * matches the checksum in its name. The name carries the data, as six fields split by underscores
 * with the version second and the MD5 fifth, so most checks work on names alone. In the download
 * tests the test sends the request itself, hands the reply to FirmwareDownload::start() and, once
 * the reply has finished, passes its body to finish(), which decides the outcome. init() gives
 * each test a new data folder and cleanup() removes it.
 */
#include "FirmwareDownload.h"
#include "FirmwareFiles.h"
#include "HttpPeer.h"
#include "TestEnvironment.h"
#include "UpdateService.h"

#include <QDir>
#include <QFile>
#include <QNetworkAccessManager>
#include <QTemporaryDir>

using okiro::test::HttpPeer;
using okiro::test::HttpResponse;
using namespace firmware;

namespace {

constexpr int kWaitMs = 5000;
// Upper case, like the output of md5Hex(), because checksums are compared case-sensitively. It
// need not fit the content of the files written for the list tests; tests that save a download put
// a real digest in the name.
const QString kMd5 = QStringLiteral("0123456789ABCDEF0123456789ABCDEF");

// For "S1.20" this gives firmware_S1.20_512_2024-05-01_<md5>_a.bin, which is the required six
// fields. Neither argument may contain an underscore, or the count would be wrong.
QString dashName(const QString &version, const QString &md5 = kMd5)
{
    return QStringLiteral("firmware_%1_512_2024-05-01_%2_a.bin").arg(version, md5);
}

// Creates or overwrites the file and closes it on return, so the content is on disk for the code
// under test. If the file cannot be opened, QVERIFY records the failure but leaves just this
// helper; the calling test goes on.
void writeFile(const QString &path, const QByteArray &content = "x")
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Turns a list entry into its nine strings. Fields 0 to 5 are the parts of the file name, 6 is the
// whole name, 7 tells whether the file is in the data folder and 8 whether its version is the
// installed one. The tests below address the fields by these numbers.
QStringList entry(const QVariant &v)
{
    return v.toStringList();
}

} // namespace

class TestNetFirmware : public QObject
{
    Q_OBJECT
private:
    // Owned by init() and cleanup(). A pointer is used because the same test object serves all the
    // tests, while the folder must be created and deleted around each of them.
    QTemporaryDir *m_dir = nullptr;
    // The slash at the end matters, since file names are appended directly. The folder lies one
    // level inside the temporary one, so a name starting with "../" still lands in a place the
    // test controls.
    QString dataFolder() const { return m_dir->path() + QStringLiteral("/data/"); }

private Q_SLOTS:
    void init()
    {
        m_dir = new QTemporaryDir(okiro::test::sandboxPath() + QStringLiteral("/fw-XXXXXX"));
        QVERIFY(m_dir->isValid());
        // QTemporaryDir creates its own folder but not the data folder below it.
        QVERIFY(QDir().mkpath(dataFolder()));
    }
    void cleanup()
    {
        // Deleting the object also deletes the folder with everything the test left in it.
        delete m_dir;
        m_dir = nullptr;
    }

    void plainFileNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("plain");
        QTest::newRow("firmware name") << dashName(QStringLiteral("S1.20")) << true;
        QTest::newRow("hidden file") << ".bin" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("parent reference") << "../x" << false;
        QTest::newRow("bare dot dot") << ".." << false;
        // Two dots in a row are refused anywhere in a name, even where they are no path step.
        QTest::newRow("dot dot inside") << "a..b" << false;
        QTest::newRow("slash") << "a/b" << false;
        QTest::newRow("absolute") << "/etc/passwd" << false;
        QTest::newRow("backslash") << "a\\b" << false;
        QTest::newRow("windows parent") << "..\\x.bin" << false;
        QTest::newRow("line feed") << "a\nb.bin" << false;
        QTest::newRow("carriage return") << "a.bin\r" << false;
        // The length is given because the literal would otherwise end at its zero byte and the row
        // would test just "a".
        QTest::newRow("nul") << QString::fromLatin1("a\0b", 3) << false;
        QTest::newRow("delete char") << QString::fromLatin1("a\x7f.bin") << false;
        QTest::newRow("cyrillic is fine") << QStringLiteral("прошивка.bin") << true;
    }
    void plainFileNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, plain);
        QCOMPARE(isPlainFileName(name), plain);
        FirmwareFolder folder(dataFolder());
        // filePath() applies the same rule and signals a refused name with an empty path, so
        // callers have to check for that before using the result.
        QCOMPARE(folder.filePath(name).isEmpty(), !plain);
    }

    void listReplyParsing_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QStringList>("names");
        // Without the marker the body is not a list reply, and even a name with the right six
        // fields is not taken from it.
        QTest::newRow("marker missing") << "a_b_c_d_e_f.bin" << QStringList();
        QTest::newRow("first piece dropped") << "firmwareFileList a.bin b.bin" << QStringList{"a.bin", "b.bin"};
        QTest::newRow("double space gives no empty name")
            << "firmwareFileList a.bin  b.bin " << QStringList{"a.bin", "b.bin"};
        // Bad names are dropped one by one; they do not make the whole reply unusable, so ok.bin
        // still comes through.
        QTest::newRow("hostile names left out")
            << "firmwareFileList ../a_S1.00_1_d_m_x.bin a/b.bin a\\b.bin ok.bin" << QStringList{"ok.bin"};
        QTest::newRow("only the marker") << "firmwareFileList" << QStringList();
    }
    void listReplyParsing()
    {
        QFETCH(QString, body);
        QFETCH(QStringList, names);
        QCOMPARE(parseListReply(body), names);
    }

    void checksumFieldComesFromTheFileNameOnly()
    {
        // The folders contain underscores of their own. Splitting the whole path would shift the
        // fields, so the folder part has to be removed first.
        QCOMPARE(expectedChecksum(QStringLiteral("/home/a_b/c_d/") + dashName(QStringLiteral("S1.20"))), kMd5);
        // Five fields here and seven in the next line: any count but six gives an empty checksum,
        // which fileMatchesMd5() never accepts.
        QCOMPARE(expectedChecksum(QStringLiteral("/x/a_b_c_d_e.bin")), QString());
        QCOMPARE(expectedChecksum(QStringLiteral("a_b_c_d_e_f_g.bin")), QString());
    }

    void versionNumbers_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<double>("number");
        // The channel letter is skipped and the rest read as a number, so S1.20 gives 1.2.
        QTest::newRow("stable") << "S1.20" << 1.2;
        // Of "1.2345" the first four characters are read, "1.23".
        QTest::newRow("only four characters count") << "B1.2345" << 1.23;
        // An unreadable version counts as 0.0 and so can never raise the highest version found in
        // a list.
        QTest::newRow("unreadable") << "Sx.yz" << 0.0;
        QTest::newRow("channel only") << "S" << 0.0;
    }
    void versionNumbers()
    {
        QFETCH(QString, field);
        QFETCH(double, number);
        // QCOMPARE compares doubles with a small tolerance, so the parsed number need not match
        // the literal to the last bit.
        QCOMPARE(versionNumber(field), number);
    }

    void md5OfContent()
    {
        QCOMPARE(md5Hex("abc"), QStringLiteral("900150983CD24FB0D6963F7D28E17F72"));
        const QString path = dataFolder() + QStringLiteral("f.bin");
        writeFile(path, "abc");
        QVERIFY(fileMatchesMd5(path, QStringLiteral("900150983CD24FB0D6963F7D28E17F72")));
        // The same digest in lower case is refused, so a checksum has to arrive in upper case to
        // match.
        QVERIFY(!fileMatchesMd5(path, QStringLiteral("900150983cd24fb0d6963f7d28e17f72")));
        // An empty checksum matches no file, so a name without a usable checksum field cannot pass
        // verification.
        QVERIFY(!fileMatchesMd5(path, QString()));
        QVERIFY(!fileMatchesMd5(dataFolder() + QStringLiteral("missing.bin"), kMd5));
    }

    void listEntryFlags_data()
    {
        QTest::addColumn<bool>("present");
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("downloadedFlag");
        QTest::addColumn<QString>("currentFlag");
        // The two flags are independent: the first follows from the file being in the folder, the
        // second from its version being equal to the current one.
        QTest::newRow("not downloaded") << false << "S1.20" << "false" << "false";
        QTest::newRow("downloaded") << true << "S1.20" << "true" << "false";
        QTest::newRow("downloaded and installed") << true << "S0.00" << "true" << "true";
    }
    void listEntryFlags()
    {
        QFETCH(bool, present);
        QFETCH(QString, current);
        QFETCH(QString, downloadedFlag);
        QFETCH(QString, currentFlag);
        const QString name = dashName(QStringLiteral("S0.00"));
        // The content "x" does not have the digest in the name, yet the entry is expected to count
        // as downloaded: the list looks at the file's presence and not at its checksum.
        if (present)
            writeFile(dataFolder() + name);
        const FirmwareList list = buildFirmwareList(parseListReply(QStringLiteral("firmwareFileList ") + name),
                                                    FirmwareFolder(dataFolder()), current, QString());
        QCOMPARE(list.entries.size(), 1);
        // The extra parentheses keep the preprocessor from splitting the braced list at its commas
        // into more macro arguments.
        QCOMPARE(entry(list.entries.at(0)),
                 (QStringList{"firmware", "S0.00", "512", "2024-05-01", kMd5, "a.bin", name, downloadedFlag, currentFlag}));
        QCOMPARE(list.maxDashVersion, 0.0);
    }

    void unlistedLocalFilesAreRemovedTestBuildsKept()
    {
        const QString listed = dashName(QStringLiteral("S1.20"));
        const QStringList gone{dashName(QStringLiteral("S1.10")), dashName(QStringLiteral("S1.11"))};
        // Channel letter T marks a test build. It is kept although the service does not list it,
        // and it is added after the listed entries.
        const QString testBuild = QStringLiteral("pdmFirmware_T0.05_100_2024-01-01_%1_t.bin").arg(kMd5);
        for (const QString &name : gone + QStringList{listed, testBuild})
            writeFile(dataFolder() + name);
        // Not a firmware name, so this file must be neither deleted nor shown as an entry.
        writeFile(dataFolder() + QStringLiteral("notes.txt"));

        const FirmwareList list = buildFirmwareList(parseListReply(QStringLiteral("firmwareFileList ") + listed),
                                                    FirmwareFolder(dataFolder()), QString(), QString());
        for (const QString &name : gone)
            QVERIFY2(!QFile::exists(dataFolder() + name), qPrintable(name));
        QVERIFY(QFile::exists(dataFolder() + listed));
        QVERIFY(QFile::exists(dataFolder() + testBuild));
        QVERIFY(QFile::exists(dataFolder() + QStringLiteral("notes.txt")));
        QCOMPARE(list.entries.size(), 2);
        QCOMPARE(entry(list.entries.at(0)).at(6), listed);
        QCOMPARE(entry(list.entries.at(1)).at(6), testBuild);
        QCOMPARE(entry(list.entries.at(1)).at(7), QStringLiteral("true"));
        // The listed S1.20 gives 1.2, and the kept test build T0.05 counts for the other kind with
        // 0.05.
        QCOMPARE(list.maxDashVersion, 1.2);
        QCOMPARE(list.maxPdmVersion, 0.05);
        // Compared as sets because the order in which files are deleted is not part of the
        // contract.
        QCOMPARE(QSet<QString>(list.deletedFiles.begin(), list.deletedFiles.end()),
                 QSet<QString>(gone.begin(), gone.end()));
    }

    void listWithWrongFieldCountsAndHighestVersions()
    {
        // The first two names have five and seven fields and are left out, which leaves four
        // entries in the order of the reply.
        const QString body = QStringLiteral("firmwareFileList a_b_c_d_e.bin  a_b_c_d_e_f_g.bin %1 %2 %3 %4")
                                 .arg(dashName(QStringLiteral("B1.30")), dashName(QStringLiteral("S1.25")),
                                      QStringLiteral("pdmFirmware_S0.40_9_d_%1_x.bin").arg(kMd5),
                                      QStringLiteral("pdmFirmware_P0.90_9_d_%1_x.bin").arg(kMd5));
        const FirmwareList list = buildFirmwareList(parseListReply(body), FirmwareFolder(dataFolder()),
                                                    QStringLiteral("S1.25"), QStringLiteral("S0.40"));
        QCOMPARE(list.entries.size(), 4);
        // The channel letter plays no part in the comparison: B1.30 beats S1.25 here, and P0.90
        // beats S0.40 below. The two kinds of firmware keep separate maxima.
        QCOMPARE(list.maxDashVersion, 1.3);
        QCOMPARE(list.maxPdmVersion, 0.9);
        // Entry 1 is S1.25, equal to the current version given for its kind, and entry 2 is S0.40,
        // equal to the one given for the other kind. Entry 3, P0.90, matches neither.
        QCOMPARE(entry(list.entries.at(1)).at(8), QStringLiteral("true"));
        QCOMPARE(entry(list.entries.at(2)).at(8), QStringLiteral("true"));
        QCOMPARE(entry(list.entries.at(3)).at(8), QStringLiteral("false"));
    }

    // A name from the service that points outside the data folder is never
    // listed and never used to touch a file.
    void hostileListNamesTouchNothingOutside()
    {
        // This is exactly the path that "../" and the name lead to from the data folder, so a name
        // used without a check would hit this file.
        const QString outside = m_dir->path() + QLatin1Char('/') + dashName(QStringLiteral("S9.99"));
        writeFile(outside, "keep me");
        const QString body = QStringLiteral("firmwareFileList ../") + dashName(QStringLiteral("S9.99"));
        const FirmwareList list = buildFirmwareList(parseListReply(body), FirmwareFolder(dataFolder()), QString(), QString());
        QVERIFY(list.entries.isEmpty());
        // A refused name must not count for the highest version either; otherwise 9.99 would be
        // announced as an update that cannot be fetched.
        QCOMPARE(list.maxDashVersion, 0.0);

        FirmwareFolder folder(dataFolder());
        QVERIFY(!folder.remove(QStringLiteral("../") + dashName(QStringLiteral("S9.99"))));
        QCOMPARE(folder.save(QStringLiteral("../") + dashName(QStringLiteral("S9.99")), "evil"),
                 FirmwareFolder::SaveResult::BadName);
        // The unchanged content rules out deletion as well as overwriting, since readFile() gives
        // an empty array for a missing file.
        QCOMPARE(readFile(outside), QByteArray("keep me"));
    }

    void localListInAscendingOrder()
    {
        FirmwareFolder folder(dataFolder());
        QVERIFY(localFirmwareList(folder, QStringLiteral("S1.20")).isEmpty());
        QVERIFY(folder.files().isEmpty());

        const QString pdm = QStringLiteral("pdmFirmware_S1.20_9_d_%1_x.bin").arg(kMd5);
        const QString dashOld = dashName(QStringLiteral("S1.10"));
        const QString dashNew = dashName(QStringLiteral("S1.20"));
        // Written in the reverse of the expected order, so the result cannot be right just by
        // order of creation.
        for (const QString &name : {pdm, dashNew, dashOld})
            writeFile(dataFolder() + name);
        writeFile(dataFolder() + QStringLiteral("readme.txt"));

        const QVariantList list = localFirmwareList(folder, QStringLiteral("S1.20"));
        QCOMPARE(list.size(), 3);
        QCOMPARE(entry(list.at(0)).at(6), dashOld);
        QCOMPARE(entry(list.at(1)).at(6), dashNew);
        QCOMPARE(entry(list.at(2)).at(6), pdm);
        // Here a version that is not installed has an empty last field, whereas
        // buildFirmwareList() writes "false".
        QCOMPARE(entry(list.at(0)).mid(7), (QStringList{"true", ""}));
        QCOMPARE(entry(list.at(1)).mid(7), (QStringList{"true", "true"}));
        // The one version passed in is compared with both kinds of firmware, so the pdm file with
        // S1.20 is marked as well.
        QCOMPARE(entry(list.at(2)).mid(7), (QStringList{"true", "true"})); // whatever the kind
    }

    void saveFailureLeavesNothing()
    {
        FirmwareFolder folder(dataFolder());
        const QString name = dashName(QStringLiteral("S1.20"));
        QCOMPARE(folder.save(name, "body"), FirmwareFolder::SaveResult::Saved);
        QCOMPARE(readFile(dataFolder() + name), QByteArray("body"));

        // A folder in the way of the file: the write cannot succeed.
        const QString blocked = dashName(QStringLiteral("S1.30"));
        QVERIFY(QDir().mkpath(dataFolder() + blocked));
        // The name itself is plain, so the result must be WriteFailed and not BadName.
        QCOMPARE(folder.save(blocked, "body"), FirmwareFolder::SaveResult::WriteFailed);
        QVERIFY(!QFileInfo(dataFolder() + blocked).isFile());
    }

    void serviceAddresses()
    {
        const QString base = QStringLiteral("http://127.0.0.1:9/");
        // In the order of the query below: currVer, client, serialNum, pdmSerialNum and
        // pdmCurrFirmwareVer.
        const updateservice::QueryValues values{QStringLiteral("S1.20"), QStringLiteral("1.86"), QStringLiteral("77"),
                                                1234u, QString()};
        // The last value is empty, yet its key is still sent with nothing after the equals sign.
        QCOMPARE(updateservice::firmwareListUrl(base, values).toString(QUrl::FullyEncoded),
                 QStringLiteral("http://127.0.0.1:9/app.php?listFirmwares=ALL&currVer=S1.20&client=1.86"
                                "&serialNum=77&pdmSerialNum=1234&pdmCurrFirmwareVer="));
        QCOMPARE(updateservice::pingUrl(base).toString(), QStringLiteral("http://127.0.0.1:9/app.php?ping"));
        // Without encoding, the & would start another parameter and the # would cut off the rest
        // of the query. They have to arrive as %26 and %23, and the = as %3D.
        const updateservice::QueryValues odd{QStringLiteral("S1&x=1#"), QStringLiteral("1.86"), QStringLiteral("0"), 0u, QString()};
        QVERIFY(updateservice::dashHistoryUrl(base, odd).toString(QUrl::FullyEncoded)
                    .contains(QStringLiteral("updatesHistory&currVer=S1%26x%3D1%23&client=1.86")));
        // A name that is not plain gives an invalid URL instead of an address outside the channel
        // folder, so callers can test isValid().
        QVERIFY(!updateservice::firmwareFileUrl(base, QStringLiteral("../x.bin"), QStringLiteral("S")).isValid());
    }

    // The local list is used when two things hold: the status is 1, 2 or 4, and the service does
    // not answer. For 0, 3 and 5 the service is asked even while it is silent.
    void localListOnlyWhileJoinedToADevice_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("online");
        QTest::addColumn<bool>("localOnly");
        QTest::newRow("offline link asks the service") << 0 << false << false;
        QTest::newRow("dash online, service silent") << 1 << false << true;
        QTest::newRow("dash online, service answers") << 1 << true << false;
        QTest::newRow("boot loader, service silent") << 2 << false << true;
        QTest::newRow("live data loop asks the service") << 3 << false << false;
        QTest::newRow("flashing, service silent") << 4 << false << true;
        QTest::newRow("log transfer asks the service") << 5 << false << false;
    }
    void localListOnlyWhileJoinedToADevice()
    {
        QFETCH(int, status);
        QFETCH(bool, online);
        QFETCH(bool, localOnly);
        QCOMPARE(updateservice::listFromLocalFilesOnly(status, online), localOnly);
    }

    void fileAddressByChannel_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("path");
        QTest::newRow("stable") << "S" << "a_b.bin" << QByteArray("/stable/a_b.bin");
        QTest::newRow("beta") << "B" << "a.bin" << QByteArray("/beta/a.bin");
        QTest::newRow("personal") << "P" << "a.bin" << QByteArray("/personal/a.bin");
        // A type other than S, B or P adds no folder, so the file is looked for directly under the
        // base address.
        QTest::newRow("lower case is no channel") << "s" << "a.bin" << QByteArray("/a.bin");
        // An unencoded # or ? would end the path early, and a bare % would start an escape
        // sequence. The server has to see the whole name as one path segment.
        QTest::newRow("name encoded") << "S" << "a b#?%.bin" << QByteArray("/stable/a%20b%23%3F%25.bin");
    }
    void fileAddressByChannel()
    {
        QFETCH(QString, type);
        QFETCH(QString, name);
        QFETCH(QByteArray, path);
        HttpPeer peer;
        QVERIFY(peer.listen());
        // The address is checked as the server receives it, after Qt has encoded it for the wire,
        // and not as the QUrl prints it.
        QSignalSpy received(&peer, &HttpPeer::requestReceived);
        QNetworkAccessManager manager;
        QNetworkReply *reply = manager.get(QNetworkRequest(updateservice::firmwareFileUrl(peer.baseUrl(), name, type)));
        QVERIFY(received.wait(kWaitMs));
        QCOMPARE(peer.requests().at(0).path, path);
        // An empty query shows that the ? in the name stayed in the path.
        QCOMPARE(peer.requests().at(0).query, QByteArray());
        reply->abort();
        reply->deleteLater();
    }

    void downloadSavedOnlyWhenChecksumMatches_data()
    {
        QTest::addColumn<QByteArray>("served");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QByteArray>("onDisk"); // null: no file
        QTest::newRow("matching body") << QByteArray("firmware image") << int(FirmwareDownload::Outcome::Saved)
                                       << QByteArray("firmware image");
        // On a mismatch the new body is not written and the copy already in the folder is deleted
        // too, so no file is left under a name whose checksum it does not have.
        QTest::newRow("other body removes the older copy")
            << QByteArray("tampered") << int(FirmwareDownload::Outcome::ChecksumMismatch) << QByteArray();
    }
    void downloadSavedOnlyWhenChecksumMatches()
    {
        QFETCH(QByteArray, served);
        QFETCH(int, outcome);
        QFETCH(QByteArray, onDisk);
        // The name carries the digest of "firmware image", so a body of "tampered" cannot match
        // it.
        const QString name = dashName(QStringLiteral("S1.20"), md5Hex("firmware image"));
        writeFile(dataFolder() + name, "older copy");
        HttpPeer peer;
        QVERIFY(peer.listen());
        peer.setResponse("/stable/" + name.toUtf8(), HttpResponse::ok(served));

        QNetworkAccessManager manager;
        FirmwareDownload download{FirmwareFolder(dataFolder())};
        QNetworkReply *reply = manager.get(QNetworkRequest(updateservice::firmwareFileUrl(peer.baseUrl(), name, QStringLiteral("S"))));
        // Called in the same turn of the event loop as get(), before the reply can have delivered
        // anything.
        QVERIFY(download.start(reply, name));
        QCOMPARE(download.localPath(), dataFolder() + name);
        QSignalSpy finished(reply, &QNetworkReply::finished);
        QVERIFY(finished.wait(kWaitMs));
        QCOMPARE(int(download.finish(reply, reply->readAll())), outcome);
        QVERIFY(!download.isPending());
        // isNull() and not isEmpty(): a null array means that no file is expected, while an empty
        // one would mean an empty file.
        if (onDisk.isNull())
            QVERIFY(!QFile::exists(dataFolder() + name));
        else
            QCOMPARE(readFile(dataFolder() + name), onDisk);
        // finish() ends the download, so a second call with the same reply is refused and cannot
        // touch the file again.
        QCOMPARE(download.finish(reply, served), FirmwareDownload::Outcome::NotThisDownload);
        reply->deleteLater();
    }

    void downloadWriteFailureIsReported()
    {
        const QString name = dashName(QStringLiteral("S1.20"), md5Hex("img"));
        QVERIFY(QDir().mkpath(dataFolder() + name)); // a folder where the file should go
        HttpPeer peer;
        QVERIFY(peer.listen());
        // The body matches the digest in the name, so the checksum step passes and just the write
        // can fail.
        peer.setResponse("/stable/" + name.toUtf8(), HttpResponse::ok("img"));
        QNetworkAccessManager manager;
        FirmwareDownload download{FirmwareFolder(dataFolder())};
        QNetworkReply *reply = manager.get(QNetworkRequest(updateservice::firmwareFileUrl(peer.baseUrl(), name, QStringLiteral("S"))));
        QVERIFY(download.start(reply, name));
        QSignalSpy finished(reply, &QNetworkReply::finished);
        QVERIFY(finished.wait(kWaitMs));
        QCOMPARE(download.finish(reply, reply->readAll()), FirmwareDownload::Outcome::WriteFailed);
        QVERIFY(!FirmwareDownload::writeFailedText().isEmpty());
        reply->deleteLater();
    }

    void downloadRefusesHostileName()
    {
        HttpPeer peer;
        QVERIFY(peer.listen());
        QNetworkAccessManager manager;
        FirmwareDownload download{FirmwareFolder(dataFolder())};
        QNetworkReply *reply = manager.get(QNetworkRequest(QUrl(peer.baseUrl() + QStringLiteral("x.bin"))));
        QVERIFY(!download.start(reply, QStringLiteral("../x.bin")));
        QVERIFY(!download.isPending());
        // A refused start leaves the reply with the caller, who has to dispose of it.
        reply->deleteLater();
    }

    // No progress for the interval: the request is aborted, and its reply
    // is no longer the download when it comes back.
    void timedOutDownloadIsAbortedAndForgotten()
    {
        HttpPeer peer;
        QVERIFY(peer.listen());
        peer.setResponse("/stable/" + dashName(QStringLiteral("S1.20")).toUtf8(), HttpResponse::stall());
        QNetworkAccessManager manager;
        FirmwareDownload download{FirmwareFolder(dataFolder())};
        download.setTimeoutInterval(200);
        QSignalSpy timedOut(&download, &FirmwareDownload::timedOut);
        QNetworkReply *reply = manager.get(QNetworkRequest(
            updateservice::firmwareFileUrl(peer.baseUrl(), dashName(QStringLiteral("S1.20")), QStringLiteral("S"))));
        QVERIFY(download.start(reply, dashName(QStringLiteral("S1.20"))));
        QVERIFY(timedOut.wait(kWaitMs));
        QVERIFY(!download.isPending());
        // The reply has ended although the peer never answered; OperationCanceledError is what
        // abort() leaves behind.
        QVERIFY(reply->isFinished());
        QCOMPARE(reply->error(), QNetworkReply::OperationCanceledError);
        // Handlers that still run for the aborted reply are told that it is no longer the
        // download, so the user does not get a second failure after the timeout.
        QVERIFY(!download.fail(reply));
        QCOMPARE(download.finish(reply, "late"), FirmwareDownload::Outcome::NotThisDownload);
        // The peer sees its connection close, so the request has really ended and is not just
        // ignored.
        QTRY_COMPARE_WITH_TIMEOUT(peer.openConnections(), 0, kWaitMs);
        reply->deleteLater();
    }

    void newDownloadReplacesTheEarlierOne()
    {
        HttpPeer peer;
        QVERIFY(peer.listen());
        // Neither request can end by itself, so when the first reply is finished below, starting
        // the second download must have aborted it.
        peer.setDefaultResponse(HttpResponse::stall());
        QNetworkAccessManager manager;
        FirmwareDownload download{FirmwareFolder(dataFolder())};
        const QString first = dashName(QStringLiteral("S1.10"));
        const QString second = dashName(QStringLiteral("S1.20"));
        QNetworkReply *a = manager.get(QNetworkRequest(updateservice::firmwareFileUrl(peer.baseUrl(), first, QStringLiteral("S"))));
        QNetworkReply *b = manager.get(QNetworkRequest(updateservice::firmwareFileUrl(peer.baseUrl(), second, QStringLiteral("S"))));
        QVERIFY(download.start(a, first));
        QVERIFY(download.start(b, second));
        QVERIFY(a->isFinished());
        QVERIFY(!download.isCurrent(a));
        QVERIFY(download.isCurrent(b));
        QCOMPARE(download.localPath(), dataFolder() + second);
        // The replaced reply can no longer save a file, while the current one is still accepted by
        // fail(), which ends the pending state.
        QCOMPARE(download.finish(a, "x"), FirmwareDownload::Outcome::NotThisDownload);
        QVERIFY(download.fail(b));
        QVERIFY(!download.isPending());
        a->deleteLater();
        b->abort();
        b->deleteLater();
    }

    void progressNeedsAKnownTotal_data()
    {
        QTest::addColumn<qlonglong>("received");
        QTest::addColumn<qlonglong>("total");
        QTest::addColumn<QList<uint>>("expected");
        QTest::newRow("size not announced") << 10LL << -1LL << QList<uint>{};
        QTest::newRow("zero total") << 10LL << 0LL << QList<uint>{};
        // 1 of 3 is 33.3 percent, reported as the whole number 33.
        QTest::newRow("a third") << 1LL << 3LL << QList<uint>{33u};
        // 5 of 3 would be 166 percent and is capped at 100.
        QTest::newRow("past the total") << 5LL << 3LL << QList<uint>{100u};
    }
    void progressNeedsAKnownTotal()
    {
        QFETCH(qlonglong, received);
        QFETCH(qlonglong, total);
        QFETCH(QList<uint>, expected);
        HttpPeer peer;
        QVERIFY(peer.listen());
        peer.setDefaultResponse(HttpResponse::stall());
        QNetworkAccessManager manager;
        FirmwareDownload download{FirmwareFolder(dataFolder())};
        QNetworkReply *reply = manager.get(QNetworkRequest(QUrl(peer.baseUrl() + QStringLiteral("x.bin"))));
        QVERIFY(download.start(reply, QStringLiteral("x.bin")));
        // Attached after the start and followed by a direct call, with the peer stalled, so the
        // recorded values come from that call alone.
        QSignalSpy progress(&download, &FirmwareDownload::progress);
        download.onProgress(received, total);
        QList<uint> values;
        for (const auto &args : progress)
            values.append(args.at(0).toUInt());
        QCOMPARE(values, expected);
        // The download lets go of the reply first, so the abort that follows is not taken for a
        // failure of a running download.
        download.clear();
        reply->abort();
        reply->deleteLater();
    }

    void savedMessages()
    {
        QCOMPARE(FirmwareDownload::savedText(true), QStringLiteral("Файл успешно сохранен и готов к установке"));
        // The argument chooses between two endings: with true the file is ready to install, with
        // false the user is asked to connect to the device over WiFi first.
        QCOMPARE(FirmwareDownload::savedText(false),
                 QStringLiteral("Файл успешно сохранен, подключитесь к устройству с помощью WiFi, чтобы установить обновление"));
        QCOMPARE(noLocalFilesText(),
                 QStringLiteral("<h2>Нет локальных файлов</h2><br><h3>для того чтобы загрузить обновления, возможно "
                                "требуется подключиться к сети интернет</h3>"));
        // A history page is recognized by its full heading; the first word alone is not enough.
        QVERIFY(isHistoryReply(QStringLiteral("<h1>История изменений</h1>")));
        QVERIFY(!isHistoryReply(QStringLiteral("<h1>История</h1>")));
    }
};

OKIRO_TEST_MAIN(TestNetFirmware)
#include "tst_net_firmware.moc"
