/*
 * Checks how Endpoints derives the device's address, the update addresses and the web pages from
 * environment variables, and which defaults apply when a variable is unset or unusable. Each test
 * sets its variables through an EnvGuard, calls Endpoints and compares the result; no connection
 * is made. Rows with different values run in the same process, so Endpoints has to read the
 * environment on each call and must not keep an earlier answer. In the data tables a null byte
 * array stands for an unset variable, while an empty one that is not null stands for a variable
 * set to nothing.
 */
#include "Endpoints.h"
#include "TestEnvironment.h"

using okiro::test::EnvGuard;

class TestNetEndpoints : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void valueFromEnvironment_data()
    {
        QTest::addColumn<QByteArray>("variable");
        QTest::addColumn<QByteArray>("value"); // null: unset
        QTest::addColumn<QString>("expected");

        QTest::newRow("host default") << QByteArray("OKIRO_DEVICE_HOST") << QByteArray() << "192.168.4.1";
        QTest::newRow("host override") << QByteArray("OKIRO_DEVICE_HOST") << QByteArray("127.0.0.1") << "127.0.0.1";
        // QByteArray("") is empty but not null, so the variable exists without a value. That must
        // count as not configured and must not give an empty host.
        QTest::newRow("host empty keeps default") << QByteArray("OKIRO_DEVICE_HOST") << QByteArray("") << "192.168.4.1";
        QTest::newRow("port default") << QByteArray("OKIRO_DEVICE_PORT") << QByteArray() << "223";
        QTest::newRow("port override") << QByteArray("OKIRO_DEVICE_PORT") << QByteArray("40123") << "40123";
        // Accepted ports run from 1 to 65535, and anything else falls back to 223 without an
        // error. 65536 is the first value past the range and would become 0 if cut to 16 bits.
        QTest::newRow("port not a number") << QByteArray("OKIRO_DEVICE_PORT") << QByteArray("x1") << "223";
        QTest::newRow("port zero") << QByteArray("OKIRO_DEVICE_PORT") << QByteArray("0") << "223";
        QTest::newRow("port past range") << QByteArray("OKIRO_DEVICE_PORT") << QByteArray("65536") << "223";
        QTest::newRow("port at range end") << QByteArray("OKIRO_DEVICE_PORT") << QByteArray("65535") << "65535";
        QTest::newRow("web port default") << QByteArray("OKIRO_DEVICE_WEB_PORT") << QByteArray() << "80";
        QTest::newRow("web port override") << QByteArray("OKIRO_DEVICE_WEB_PORT") << QByteArray("8080") << "8080";
        // The .invalid domain is reserved and never resolves, so a program without configuration
        // reaches no real server.
        QTest::newRow("base default is a placeholder")
            << QByteArray("OKIRO_UPDATE_BASE_URL") << QByteArray() << "https://updates.okiro.invalid/";
        QTest::newRow("base override")
            << QByteArray("OKIRO_UPDATE_BASE_URL") << QByteArray("http://127.0.0.1:5/u/") << "http://127.0.0.1:5/u/";
        // A missing slash at the end is added and, as the row above shows, an existing one is not
        // doubled. Names such as app.php are appended straight to this base.
        QTest::newRow("base gets its slash")
            << QByteArray("OKIRO_UPDATE_BASE_URL") << QByteArray("http://127.0.0.1:5/u") << "http://127.0.0.1:5/u/";
        QTest::newRow("program url default is a placeholder")
            << QByteArray("OKIRO_PROGRAM_UPDATE_URL") << QByteArray()
            << "https://okiro.invalid/downloads/getUpdate.php?macos";
        QTest::newRow("program url override")
            << QByteArray("OKIRO_PROGRAM_UPDATE_URL") << QByteArray("http://127.0.0.1:7/v?macos")
            << "http://127.0.0.1:7/v?macos";
    }
    void valueFromEnvironment()
    {
        QFETCH(QByteArray, variable);
        QFETCH(QByteArray, value);
        QFETCH(QString, expected);
        EnvGuard guard(variable.constData());
        guard.set(value);

        // Ports are turned into decimal text so that one expected column serves hosts, ports and
        // addresses alike.
        QString actual;
        // The last branch takes any variable not named before it, so a row for a new variable
        // needs its own branch or it would be compared with programUpdateUrl().
        if (variable == "OKIRO_DEVICE_HOST")
            actual = Endpoints::deviceHost();
        else if (variable == "OKIRO_DEVICE_PORT")
            actual = QString::number(Endpoints::devicePort());
        else if (variable == "OKIRO_DEVICE_WEB_PORT")
            actual = QString::number(Endpoints::deviceWebPort());
        else if (variable == "OKIRO_UPDATE_BASE_URL")
            actual = Endpoints::updateBaseUrl();
        else
            actual = Endpoints::programUpdateUrl();
        QCOMPARE(actual, expected);
    }

    void downloadSiteIsTheProgramUrlHost()
    {
        EnvGuard guard("OKIRO_PROGRAM_UPDATE_URL");
        // A null value unsets the variable, so the result does not depend on the environment in
        // which the tests are run.
        guard.set(QByteArray());
        // Just the host is returned, without scheme, path or query.
        QCOMPARE(Endpoints::programDownloadSite(), QStringLiteral("okiro.invalid"));
    }

    // The addresses built on the program's download site: its privacy page
    // and its installer folder, over HTTPS whatever the configured scheme.
    void pagesAreOnTheDownloadSite_data()
    {
        QTest::addColumn<QByteArray>("programUrl"); // null: unset
        QTest::addColumn<bool>("installers");       // else the privacy page
        QTest::addColumn<QString>("expected");
        QTest::newRow("privacy, placeholder site") << QByteArray() << false << "https://okiro.invalid/privacy/";
        QTest::newRow("privacy, configured site, over HTTPS without its port")
            << QByteArray("http://127.0.0.1:7/downloads/getUpdate.php?macos") << false
            << "https://127.0.0.1/privacy/";
        QTest::newRow("installers, placeholder site")
            << QByteArray() << true << "https://okiro.invalid/downloads/";
        QTest::newRow("installers, configured site, over HTTPS without its port")
            << QByteArray("http://127.0.0.1:7/downloads/getUpdate.php?macos") << true
            << "https://127.0.0.1/downloads/";
    }
    void pagesAreOnTheDownloadSite()
    {
        QFETCH(QByteArray, programUrl);
        QFETCH(bool, installers);
        QFETCH(QString, expected);
        EnvGuard guard("OKIRO_PROGRAM_UPDATE_URL");
        guard.set(programUrl);
        QCOMPARE(installers ? Endpoints::programDownloadsUrl() : Endpoints::privacyPageUrl(), expected);
    }

    // The page the user interface reads the access point's name from.
    void deviceWebUrlFollowsConfiguration_data()
    {
        QTest::addColumn<QByteArray>("host"); // null: unset
        QTest::addColumn<QByteArray>("port"); // null: unset
        QTest::addColumn<QString>("expected");
        // The port is written out even when it is 80, the default of the scheme.
        QTest::newRow("defaults") << QByteArray() << QByteArray() << "http://192.168.4.1:80";
        QTest::newRow("loopback") << QByteArray("127.0.0.1") << QByteArray("18080") << "http://127.0.0.1:18080";
        // Each variable falls back on its own: the port returns to 80 while the configured host
        // stays.
        QTest::newRow("bad port keeps default") << QByteArray("127.0.0.1") << QByteArray("x") << "http://127.0.0.1:80";
        // An IPv6 host needs brackets in a URL; without them its colons could not be told from the
        // one before the port.
        QTest::newRow("IPv6 host") << QByteArray("::1") << QByteArray("8080") << "http://[::1]:8080";
    }
    void deviceWebUrlFollowsConfiguration()
    {
        QFETCH(QByteArray, host);
        QFETCH(QByteArray, port);
        QFETCH(QString, expected);
        EnvGuard hostGuard("OKIRO_DEVICE_HOST");
        EnvGuard portGuard("OKIRO_DEVICE_WEB_PORT");
        hostGuard.set(host);
        portGuard.set(port);
        QCOMPARE(Endpoints::deviceWebUrl(), expected);
    }

    // The user interface asks for the device's well-known web address; it
    // must be taken to the configured one, and nothing else redirected.
    void deviceWebAddressFollowsConfiguration_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("expectedHost");
        QTest::addColumn<int>("expectedPort");
        QTest::newRow("device address") << "192.168.4.1" << 80 << "127.0.0.1" << 18080;
        QTest::newRow("device host, other port") << "192.168.4.1" << 81 << "192.168.4.1" << 81;
        QTest::newRow("other host") << "127.0.0.2" << 80 << "127.0.0.2" << 80;
    }
    void deviceWebAddressFollowsConfiguration()
    {
        QFETCH(QString, host);
        QFETCH(int, port);
        QFETCH(QString, expectedHost);
        QFETCH(int, expectedPort);
        EnvGuard hostGuard("OKIRO_DEVICE_HOST");
        EnvGuard portGuard("OKIRO_DEVICE_WEB_PORT");
        // Host and port both differ from their defaults, so a redirection that changed just one of
        // them would be noticed.
        hostGuard.set("127.0.0.1");
        portGuard.set("18080");
        const Endpoints::HostPort target = Endpoints::deviceWebAddress(host, port);
        QCOMPARE(target.host, expectedHost);
        QCOMPARE(target.port, expectedPort);
    }
};

OKIRO_TEST_MAIN(TestNetEndpoints)
#include "tst_net_endpoints.moc"
