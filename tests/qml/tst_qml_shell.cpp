// Runs every tst_*.qml of this folder with the program's own QML types,
// singletons and resources, in the isolated test environment, with the
// shared harness of QmlHarness.h (README.md of this folder).

#include "QmlHarness.h"
#include "QmlRegistration.h"
#include "TestEnvironment.h"

#include <QApplication>
#include <QObject>
#include <QQmlEngine>
#include <QtQuickTest>

#include <memory>

class QmlShellSetup : public QObject
{
    Q_OBJECT
public:
    // Runs before the application object exists.
    QmlShellSetup()
    {
        okiro::test::prepareEnvironment();
        okiro::prepareQuickEnvironment();
        okiro::registerQmlTypes();
    }

public Q_SLOTS:
    void applicationAvailable()
    {
        okiro::test::prepareApplication();
        const QString grabFolder = qEnvironmentVariable("OKIRO_QML_GRAB_DIR", QStringLiteral(OKIRO_QML_GRAB_DIR));
        m_harness = std::make_unique<okiro::test::QmlHarness>(grabFolder);
    }

    // Once per test file, before the file is loaded.
    void qmlEngineAvailable(QQmlEngine *engine) { m_harness->prepare(engine); }

private:
    std::unique_ptr<okiro::test::QmlHarness> m_harness;
};

int main(int argc, char **argv)
{
    QmlShellSetup setup;
    // The program's own kind of application object, with widgets: where the
    // system has no file dialog of its own, the platform dialog is a widget
    // window, which a test then meets as the user does.
    QApplication app(argc, argv);
    QTEST_SET_MAIN_SOURCE_PATH
    return quick_test_main_with_setup(argc, argv, "okiro_qml", QUICK_TEST_SOURCE_DIR, &setup);
}

#include "tst_qml_shell.moc"
