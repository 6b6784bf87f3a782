/*
 * Checks the texts and verdicts behind update notices, for the program itself and for two devices.
 * The functions in programupdate are called with fixed input, and their results are compared
 * whole, so any change of wording fails here. FirmwareNotice is an object with memory: its result
 * depends on earlier checks as well as on the versions passed in. The table test therefore makes a
 * new object for each row, while the last test reuses one on purpose.
 */
#include "FirmwareNotice.h"
#include "ProgramUpdate.h"
#include "TestEnvironment.h"

#include <QDir>

using programupdate::VersionVerdict;

// QtTest runs the private slots as tests and feeds a slot from the one of the same name ending in
// _data, so such a pair must be renamed together.
class TestNetProgramUpdate : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The verdict travels as an int, which spares the enum a metatype declaration for the data
    // table.
    void versionReply_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("own");
        QTest::addColumn<int>("verdict");
        QTest::newRow("newer") << "1.87" << "1.86" << int(VersionVerdict::Newer);
        QTest::newRow("equal") << "1.86" << "1.86" << int(VersionVerdict::NotNewer);
        QTest::newRow("older") << "1.70" << "1.86" << int(VersionVerdict::NotNewer);
        // "0.00" gives Ignore, while the unreadable "abcd" below, which also counts as 0, gives
        // NotNewer. The two must stay distinct, so a test on the number alone would not do.
        QTest::newRow("none offered") << "0.00" << "1.86" << int(VersionVerdict::Ignore);
        // 1.9 is above 1.86 as a number, but a reply that is not exactly four characters long is
        // ignored before any comparison.
        QTest::newRow("three characters") << "1.9" << "1.86" << int(VersionVerdict::Ignore);
        QTest::newRow("five characters") << "1.870" << "1.86" << int(VersionVerdict::Ignore);
        QTest::newRow("empty") << "" << "1.86" << int(VersionVerdict::Ignore);
        QTest::newRow("own version cut to four") << "1.87" << "1.8699" << int(VersionVerdict::Newer);
        QTest::newRow("unreadable body counts as 0") << "abcd" << "1.86" << int(VersionVerdict::NotNewer);
    }
    void versionReply()
    {
        QFETCH(QString, body);
        QFETCH(QString, own);
        QFETCH(int, verdict);
        QCOMPARE(int(programupdate::judgeVersionReply(body, own)), verdict);
    }

    // The two replies bracket the built-in version: it must be at least 1.86 and below 1.87.
    // Raising the program's version means moving both literals.
    void ownVersionIsTheDefault()
    {
        QCOMPARE(int(programupdate::judgeVersionReply(QStringLiteral("1.86"))), int(VersionVerdict::NotNewer));
        QCOMPARE(int(programupdate::judgeVersionReply(QStringLiteral("1.87"))), int(VersionVerdict::Newer));
    }

    // Codes 0 and 2 share one text and 1 has its own. The rows for 7 and -3 pin the fallback,
    // which shows the number with its sign.
    void downloadErrorTexts_data()
    {
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("text");
        const QString network = QStringLiteral("Ошибка загрузки обновления\n\nпроверьте подключение к сети интернет!");
        QTest::newRow("time-out") << 0 << network;
        QTest::newRow("network") << 2 << network;
        QTest::newRow("not writable") << 1 << QStringLiteral("Ошибка загрузки обновления\n\nкажется нет прав на запись");
        QTest::newRow("other") << 7 << QStringLiteral("Ошибка загрузки обновления #7");
        QTest::newRow("negative") << -3 << QStringLiteral("Ошибка загрузки обновления #-3");
    }
    void downloadErrorTexts()
    {
        QFETCH(int, error);
        QFETCH(QString, text);
        QCOMPARE(programupdate::downloadErrorText(error), text);
    }

    void installerAndManualText()
    {
        // The expected path is built from QDir::tempPath() because the temporary directory differs
        // between systems and users.
        QCOMPARE(programupdate::installerFilePath(), QDir::tempPath() + QStringLiteral("/oKiro_latest.dmg"));
        QCOMPARE(programupdate::manualDownloadText(QStringLiteral("okiro.invalid")),
                 QStringLiteral("Упс, что то пошло не так!\nПопробуйте загрузить обновление вручную с сайта okiro.invalid"));
    }

    // The told value "123" matches no current version in the table, so it stands for a device not
    // yet told about. An empty current version keeps that device out of the message.
    void firmwareNotice_data()
    {
        QTest::addColumn<QString>("dashTold");
        QTest::addColumn<QString>("dashCurrent");
        QTest::addColumn<double>("dashMax");
        QTest::addColumn<QString>("pdmCurrent");
        QTest::addColumn<double>("pdmMax");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("dashTells");
        QTest::addColumn<bool>("pdmTells");

        const QString head = QStringLiteral("Доступны обновления прошивки для:\n");
        const QString tail = QStringLiteral("\n рекомендуется выполнить обновление устройст");
        // The letter in front is skipped for the comparison: "S1.20" reads as 1.20, and 1.25 is
        // higher.
        QTest::newRow("dash newer offered")
            << "123" << "S1.20" << 1.25 << "" << 0.0
            << head + QStringLiteral("oKiro новая версия - B1.25, текущая - S1.20\n") + tail << true << false;
        // Offered versions are printed with two decimals, so 1.3 appears as B1.30. The oKiro line
        // comes before the ZOR12 line.
        QTest::newRow("both newer")
            << "123" << "S1.20" << 1.3 << "S0.40" << 0.5
            << head + QStringLiteral("oKiro новая версия - B1.30, текущая - S1.20\n")
                   + QStringLiteral("ZOR12 новая версия - B0.50, текущая - S0.40\n") + tail
            << true << true;
        QTest::newRow("already told for this version") << "S1.20" << "S1.20" << 1.25 << "" << 0.0 << "" << false << false;
        // 1.25 would beat 1.2, so only the length of "S1.2", four characters instead of five,
        // keeps this row silent.
        QTest::newRow("version text not five characters") << "123" << "S1.2" << 1.25 << "" << 0.0 << "" << false << false;
        QTest::newRow("maximum equal to current") << "123" << "S1.20" << 1.2 << "" << 0.0 << "" << false << false;
        QTest::newRow("nothing offered") << "123" << "S1.20" << 0.0 << "" << 0.0 << "" << false << false;
        // 1.0 is higher than 0, yet nothing is said: a current version of 0 is not taken as a base
        // for comparison.
        QTest::newRow("current version reads as 0") << "123" << "S0.00" << 1.0 << "" << 0.0 << "" << false << false;
    }
    void firmwareNotice()
    {
        QFETCH(QString, dashTold);
        QFETCH(QString, dashCurrent);
        QFETCH(double, dashMax);
        QFETCH(QString, pdmCurrent);
        QFETCH(double, pdmMax);
        QFETCH(QString, message);
        QFETCH(bool, dashTells);
        QFETCH(bool, pdmTells);
        // A new object per row keeps one row's check from silencing the next.
        FirmwareNotice notice;
        const auto result = notice.check(false, {dashTold, dashCurrent, dashMax},
                                         {QString::fromLatin1(FirmwareNotice::kToldDefault), pdmCurrent, pdmMax});
        QCOMPARE(result.message, message);
        QCOMPARE(result.dashTold, dashTells);
        QCOMPARE(result.pdmTold, pdmTells);
    }

    // Told once per installed version: the caller stores the version and the
    // next check with it says nothing; only one check runs while connected.
    void toldOncePerVersionAndOncePerConnection()
    {
        FirmwareNotice notice;
        FirmwareNotice::Device dash{QStringLiteral("123"), QStringLiteral("S1.20"), 1.25};
        const FirmwareNotice::Device pdm{QStringLiteral("123"), QString(), 0};
        auto result = notice.check(false, dash, pdm);
        QVERIFY(result.dashTold);
        // Plays the caller's part: check() receives the told version by argument, and the notice
        // repeats unless the caller carries it over.
        dash.toldVersion = dash.currentVersion;
        QVERIFY(notice.check(false, dash, pdm).message.isEmpty());

        // The told version stays "123" in all three calls, so the silence of the second comes from
        // the object's own memory. The third call passes false and gets the message again, so that
        // memory holds back only checks made while connected.
        FirmwareNotice connected;
        const FirmwareNotice::Device fresh{QStringLiteral("123"), QStringLiteral("S1.20"), 1.25};
        QVERIFY(!connected.check(true, fresh, pdm).message.isEmpty());
        QVERIFY(connected.check(true, fresh, pdm).message.isEmpty());
        QVERIFY(!connected.check(false, fresh, pdm).message.isEmpty());
    }
};

// The Q_OBJECT class is defined in a .cpp file, so its generated .moc must be included below;
// without it the meta-object code is missing at link time.
OKIRO_TEST_MAIN(TestNetProgramUpdate)
#include "tst_net_programupdate.moc"
