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
