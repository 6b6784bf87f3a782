// Runs every tst_*.qml of this folder with the program's own QML types,
// singletons and resources, in the isolated test environment.

#include "QmlRegistration.h"
#include "TestEnvironment.h"

#include <QObject>
#include <QtQuickTest>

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
    void applicationAvailable() { okiro::test::prepareApplication(); }
};

QUICK_TEST_MAIN_WITH_SETUP(okiro_qml, QmlShellSetup)

#include "tst_qml_shell.moc"
