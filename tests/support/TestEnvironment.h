#pragma once

#include <QCoreApplication>
#include <QString>
#include <QtTest>

namespace okiro::test {

// Called before the application object exists: a fresh temporary home for
// the data folder, the settings store and temporary files, TZ=UTC, and
// every device or service address overridden to a closed loopback port.
// Tests that run a peer set the port they need after this.
void prepareEnvironment();

// Called once the application object exists: names that select the settings
// store, the C locale, and the standard paths' test mode.
void prepareApplication();

// The temporary folder that stands in for the user's home in this test run.
QString sandboxPath();

// Restores an environment variable when the test ends, whatever happened.
class EnvGuard
{
public:
    explicit EnvGuard(const char *name)
        : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_value(qgetenv(name))
    {
    }
    ~EnvGuard()
    {
        if (m_had)
            qputenv(m_name, m_value);
        else
            qunsetenv(m_name);
    }
    EnvGuard(const EnvGuard &) = delete;
    EnvGuard &operator=(const EnvGuard &) = delete;
    // A null value unsets the variable.
    void set(const QByteArray &value) { value.isNull() ? void(qunsetenv(m_name)) : void(qputenv(m_name, value)); }

private:
    const char *m_name;
    bool m_had;
    QByteArray m_value;
};

} // namespace okiro::test

#define OKIRO_TEST_MAIN_WITH(AppClass, TestObject)                                             \
    int main(int argc, char **argv)                                                            \
    {                                                                                          \
        okiro::test::prepareEnvironment();                                                     \
        AppClass app(argc, argv);                                                              \
        okiro::test::prepareApplication();                                                     \
        TestObject tc;                                                                         \
        QTEST_SET_MAIN_SOURCE_PATH                                                             \
        return QTest::qExec(&tc, argc, argv);                                                  \
    }

#define OKIRO_TEST_MAIN(TestObject) OKIRO_TEST_MAIN_WITH(QCoreApplication, TestObject)
