#include "QmlRegistration.h"

#include "CommonSettings.h"
#include "CustomAnalogSensor.h"
#include "CustomCan.h"
#include "CustomCanBlocks.h"
#include "DashKeypads.h"
#include "DialogAnswers.h"
#include "ExtraSettings.h"
#include "FreePlace.h"
#include "HttpRawPost.h"
#include "IncomingFileSource.h"
#include "KeyboardFence.h"
#include "LapAnalysisModel.h"
#include "LapMapItem.h"
#include "LapPlotItem.h"
#include "Logic.h"
#include "LogicFunctions.h"
#include "OkiroEnums.h"
#include "OkiroSettings.h"
#include "PdmInputs.h"
#include "PdmOutputs.h"
#include "PdmRealtimeData.h"
#include "PdmSettings.h"
#include "RunGuard.h"
#include "SensorConfig.h"
#include "oKiro.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QFileInfo>
#include <QLocale>
#include <QMessageBox>
#include <QMetaType>
#include <QSet>
#include <QTimer>
#include <QUrl>
#include <QtQml>

// The compiled units of the module's documents register themselves when
// the program starts; naming them here keeps the linker from dropping them
// out of the static library. (Outside any namespace, as the resource
// initialiser is.)
static void initCompiledDocuments()
{
    Q_INIT_RESOURCE(qmlcache_okiro_ui);
}

namespace okiro {

namespace {

constexpr char kModule[] = "OKIRO";
// The notice of a silent running instance stays this long unless closed.
constexpr int kSilentInstanceNoticeMs = 10000;
constexpr char kNetModule[] = "NetHelpers";
constexpr char kReadOnly[] = "Read-only type";

// The singleton documents, in the order they are registered.
constexpr const char *kSingletons[] = {"AppStyle", "AppSettings", "DevSettings", "MyDefines"};
constexpr char kSingletonFolder[] = "qrc:/OKIRO/qml/myComponents/";

QStringList g_components;

template <typename T>
void readOnly(const char *name)
{
    qmlRegisterUncreatableType<T>(kModule, 1, 0, name, QString::fromLatin1(kReadOnly));
}

template <typename T>
void listType(const char *name)
{
    qRegisterMetaType<QList<T *>>(name);
}

bool isSingletonName(const QString &name)
{
    for (const char *singleton : kSingletons) {
        if (name == QLatin1String(singleton))
            return true;
    }
    return false;
}

// Every document under :/OKIRO/qml whose file name starts with a capital
// letter is a component of the module, named after the file. Lower-case
// documents (main.qml, the splash screen and the like) are pages loaded by
// URL only. Two documents of one name would make the type ambiguous: the
// first in path order is kept and the other reported.
void registerComponentDocuments()
{
    QStringList paths;
    QDirIterator it(QStringLiteral(":/OKIRO/qml"), {QStringLiteral("*.qml")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        paths << it.next();
    paths.sort();

    QSet<QString> taken;
    for (const QString &path : std::as_const(paths)) {
        const QString name = QFileInfo(path).completeBaseName();
        if (name.isEmpty() || !name.at(0).isUpper() || isSingletonName(name))
            continue;
        const QString url = QStringLiteral("qrc") + path;
        if (taken.contains(name)) {
            qWarning("QML component %s ignored: the type name is already taken by another document",
                     qPrintable(url));
            continue;
        }
        taken.insert(name);
        qmlRegisterType(QUrl(url), kModule, 1, 0, qPrintable(name));
        g_components << name + QLatin1Char('=') + url;
    }
}

} // namespace

void prepareQuickEnvironment()
{
    qputenv("QT_QUICK_CONTROLS_STYLE", "Basic");
    qputenv("QT_QUICK_CONTROLS_BASIC_THEME", "Dark");
    // The script engine turns a function into machine code from its third
    // call on. A page's bindings are small functions run once for each of
    // its controls or rows, and turning them into code costs the page's
    // first opening more than it ever saves (each piece of code also takes
    // a change of memory protection, which a loaded machine pays dearly
    // for): only functions that stay in use are turned into code. A value
    // set for the run stands.
    if (!qEnvironmentVariableIsSet(kJitCallThresholdVariable))
        qputenv(kJitCallThresholdVariable, QByteArray::number(kJitCallThreshold));
    // Drawn without a graphics card (the software renderer), letters above
    // 64 pixels are filled as outlines in every frame instead of being kept
    // as pictures. The dash's screen has digits of up to some 260 pixels on
    // a window of 1280: each frame of a page fading in over it drew them
    // again, some 15 % of the work before the dash menu first shows.
    // Letters up to this size are kept (a few megabytes for the screen's
    // digits). A value set for the run stands.
    if (!qEnvironmentVariableIsSet(kCachedGlyphSizeVariable))
        qputenv(kCachedGlyphSizeVariable, QByteArray::number(kCachedGlyphSize));
}

void applyApplicationIdentity()
{
    QCoreApplication::setApplicationName(QStringLiteral("oKiro"));
    QCoreApplication::setOrganizationDomain(QStringLiteral("okiro.invalid"));
    QCoreApplication::setOrganizationName(QStringLiteral("oKiro"));
    QLocale::setDefault(QLocale(QLocale::C));
}

void registerQmlTypes()
{
    static bool done = false;
    if (done)
        return;
    done = true;

    initCompiledDocuments();

    qmlRegisterType<oKiro>(kModule, 1, 0, "OkiroKernel");
    qmlRegisterType<oKiroEnums>(kModule, 1, 0, "OkiroEnums");
    // The main window's keeper of the keyboard (KeyboardFocusMark holds it).
    qmlRegisterType<KeyboardFence>(kModule, 1, 0, "KeyboardFence");
    // A kept dialog's one answer per opening (the file dialogs hold one).
    qmlRegisterType<DialogAnswers>(kModule, 1, 0, "DialogAnswers");
    // Where the toast covers nothing the window shows (PopUpMessage holds one).
    qmlRegisterType<FreePlace>(kModule, 1, 0, "FreePlace");
    // A lap's analysis: the page's model and its drawings.
    qmlRegisterType<LapAnalysisModel>(kModule, 1, 0, "LapAnalysisModel");
    qmlRegisterType<LapMapItem>(kModule, 1, 0, "LapMap");
    qmlRegisterType<LapPlotItem>(kModule, 1, 0, "LapPlot");
    qmlRegisterType<HttpRawPost>(kNetModule, 1, 0, "HttpRawPost");
    qmlRegisterType<RawHttpReply>(kNetModule, 1, 0, "RawHttpReply");

    // The settings model: QML reaches these objects through the kernel and
    // may never create one.
    readOnly<ObjectWithChildFunctions>("ObjectWithChildFunctions");
    readOnly<PdmCustomCanSettings>("PdmCustomCanSettings");
    readOnly<PdmFunctionSettings>("PdmFunctionSettings");
    readOnly<PdmKeypadConfig>("PdmKeypadConfig");
    readOnly<PdmOtherSettings>("PdmOtherSettings");
    readOnly<PdmOutputSettings>("PdmOutputSettings");
    readOnly<PdmTicInput>("PdmTicInput");
    readOnly<PdmUserCanAnalogInput>("PdmUserCanAnalogInput");
    readOnly<UserCanDigitalInput>("UserCanDigitalInput");
    readOnly<UserInCanMessage>("UserInCanMessage");
    readOnly<UserOutCanMessage>("UserOutCanMessage");
    readOnly<UserOutCanMessageData>("UserOutCanMessageData");
    readOnly<PdmSettings>("PdmSettings");
    readOnly<PdmRealtimeData>("PdmRealtimeData");
    readOnly<OkiroLamp>("OkiroLamp");
    readOnly<OkiroAction>("OkiroAction");
    readOnly<OkiroKeypad>("OkiroKeypad");
    readOnly<OkiroExtraSettings>("OkiroExtraSettings");
    readOnly<TheCustomAnalogSensor>("TheCustomAnalogSensor");
    readOnly<GpsAccelerationMeasureSettings>("GpsAccelerationMeasureSettings");
    readOnly<LogsSettings>("LogsSettings");
    readOnly<ThePreferenceTransport>("ThePreferenceTransport");
    readOnly<TheSensorConfig>("TheSensorConfig");
    readOnly<OkiroSettings>("OkiroSettings");
    readOnly<OkiroCustomCanSettings>("OkiroCustomCanSettings");

    listType<PdmTicInput>("QList<PdmTicInput*>");
    listType<PdmOutputSettings>("QList<PdmOutputSettings*>");
    listType<PdmFunctionSettings>("QList<PdmFunctionSettings*>");
    listType<PdmKeypadConfig>("QList<PdmKeypadConfig*>");
    listType<OkiroLamp>("QList<OkiroLamp*>");
    listType<OkiroAction>("QList<OkiroAction*>");
    listType<TheCustomAnalogSensor>("QList<TheCustomAnalogSensor*>");
    listType<TheSensorConfig>("QList<TheSensorConfig*>");

    for (const char *singleton : kSingletons) {
        const QUrl url(QLatin1String(kSingletonFolder) + QLatin1String(singleton) + QStringLiteral(".qml"));
        qmlRegisterSingletonType(url, kModule, 1, 0, singleton);
    }

    qmlRegisterType<Logic>(kModule, 1, 0, "Logic");

    registerComponentDocuments();
}

void connectIncomingFiles(RunGuard *guard)
{
    RunGuard::setGlobal(guard);
    if (!guard) {
        incomingFiles::setSource({});
        return;
    }
    incomingFiles::setSource({[guard] { return guard->takeIncomingPath(); }, guard->isPrimary()});
}

void reportSilentRunningInstance()
{
    qCritical("%s", qPrintable(kSilentInstanceText));
    QMessageBox box(QMessageBox::Warning, QStringLiteral("oKiro"), kSilentInstanceText, QMessageBox::Ok);
    QTimer::singleShot(kSilentInstanceNoticeMs, &box, &QMessageBox::accept);
    box.exec();
}

QStringList registeredComponentDocuments()
{
    return g_components;
}

} // namespace okiro
