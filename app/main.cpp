// The program's entry point: one instance per computer, a splash picture
// while the QML engine starts, then the main window, which creates the
// kernel and with it everything else.

#include "MyMacApplication.h"
#include "QmlRegistration.h"
#include "RunGuard.h"

#include <QPixmap>
#include <QQmlApplicationEngine>
#include <QSplashScreen>

namespace {

// Built before main so that it exists before any Qt application object,
// and destroyed after main has returned, which frees the shared segment for
// the next start.
RunGuard g_runGuard;

// A later start whose running instance did not answer.
constexpr int kExitNoAnswer = 1;

} // namespace

int main(int argc, char *argv[])
{
    okiro::prepareQuickEnvironment();

    auto *app = new MyMacApplication(argc, argv);

    // The application object has taken out its own options; what remains
    // after the program name is ours, and only the first item counts.
    if (argc > 1)
        g_runGuard.setIncomingFilePath(argv[1]);

    switch (g_runGuard.claimPrimary()) {
    case RunGuard::Claim::Primary:
        break;
    case RunGuard::Claim::HandedOver:
        // The running instance took the path (or the wish to come to the
        // front) over.
        delete app;
        return 0;
    case RunGuard::Claim::NoAnswer:
        // An instance holds the guard but takes nothing: the user must learn
        // that the file was not opened.
        okiro::reportSilentRunningInstance();
        delete app;
        return kExitNoAnswer;
    }

    // File-open events and the paths of later starts reach the kernel
    // through the guard.
    okiro::connectIncomingFiles(&g_runGuard);

    auto *splashPicture = new QPixmap(QStringLiteral(":/images/splash_desktop.png"));
    auto *splash = new QSplashScreen(*splashPicture);
    splash->show();
    MyMacApplication::processEvents();

    okiro::applyApplicationIdentity();

    auto *engine = new QQmlApplicationEngine();
    okiro::registerQmlTypes();
    engine->load(QUrl(okiro::kMainWindowUrl));
    splash->close();

    int result = 1;
    if (engine->rootObjects().isEmpty()) {
        // Without its window the program could not be used or closed, and
        // as the running instance it would swallow every later start.
        qCritical("The main window could not be loaded: %s", qPrintable(okiro::kMainWindowUrl));
    } else {
        result = app->exec();
    }

    delete engine;
    delete splash;
    delete splashPicture;
    delete app;
    okiro::connectIncomingFiles(nullptr);
    return result;
}
