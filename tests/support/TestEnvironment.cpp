#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdlib>

namespace okiro::test {

namespace {

QTemporaryDir &sandbox()
{
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/okiro-test-XXXXXX"));
    return dir;
}

void setEnv(const char *name, const QString &value)
{
    qputenv(name, value.toUtf8());
}

} // namespace

QString sandboxPath()
{
    return sandbox().path();
}

void prepareEnvironment()
{
    const QString home = sandboxPath();
    QDir(home).mkpath(QStringLiteral("data"));
    QDir(home).mkpath(QStringLiteral("config"));
    QDir(home).mkpath(QStringLiteral("cache"));
    QDir(home).mkpath(QStringLiteral("runtime"));
    QDir(home).mkpath(QStringLiteral("tmp"));
    // A home as most users have it, with a desktop folder (the file dialogs
    // open there).
    QDir(home).mkpath(QStringLiteral("Desktop"));
    // The runtime folder must be private to the user, or Qt warns on every use.
    QFile::setPermissions(home + QStringLiteral("/runtime"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    setEnv("HOME", home);
    setEnv("XDG_DATA_HOME", home + QStringLiteral("/data"));
    setEnv("XDG_CONFIG_HOME", home + QStringLiteral("/config"));
    setEnv("XDG_CACHE_HOME", home + QStringLiteral("/cache"));
    setEnv("XDG_RUNTIME_DIR", home + QStringLiteral("/runtime"));
    // Temporary files, and the key files of shared memory and system
    // semaphores, stay in the sandbox too: the single-instance guard of a
    // test, or of the program it starts, meets no guard of another test run.
    setEnv("TMPDIR", home + QStringLiteral("/tmp"));
    setEnv("TZ", QStringLiteral("UTC"));

    // Nothing a test starts may reach past this machine: port 1 on loopback
    // is closed, and tests with a peer replace the port with the peer's own.
    setEnv("OKIRO_DEVICE_HOST", QStringLiteral("127.0.0.1"));
    setEnv("OKIRO_DEVICE_PORT", QStringLiteral("1"));
    setEnv("OKIRO_DEVICE_WEB_PORT", QStringLiteral("1"));
    setEnv("OKIRO_UPDATE_BASE_URL", QStringLiteral("http://127.0.0.1:1/"));
    setEnv("OKIRO_PROGRAM_UPDATE_URL", QStringLiteral("http://127.0.0.1:1/downloads/getUpdate.php"));
}

void prepareApplication()
{
    QCoreApplication::setOrganizationName(QStringLiteral("oKiroTest"));
    QCoreApplication::setApplicationName(QStringLiteral("oKiroTest"));
    QLocale::setDefault(QLocale::c());
    QStandardPaths::setTestModeEnabled(true);
}

} // namespace okiro::test
