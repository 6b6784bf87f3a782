#pragma once

#include <QString>
#include <QStringList>

class RunGuard;

// What the program does before its QML engine exists, in functions that the
// program's main and the QML tests share, so that a test sees the same types
// and the same environment as the user.
namespace okiro {

// What a later start says when the running instance does not answer.
inline const QString kSilentInstanceText = QStringLiteral(
    "Программа уже запущена, но не отвечает.\nЗакройте ее и попробуйте еще раз.");

// The main window document.
inline const QString kMainWindowUrl = QStringLiteral("qrc:/OKIRO/qml/main.qml");

// The calls after which the script engine turns a function into machine
// code, unless the run's environment says otherwise.
inline constexpr char kJitCallThresholdVariable[] = "QV4_JIT_CALL_THRESHOLD";
inline constexpr int kJitCallThreshold = 50;

// The largest letters, in pixels, that a window drawn without a graphics
// card keeps as pictures, unless the run's environment says otherwise.
inline constexpr char kCachedGlyphSizeVariable[] = "QT_MAX_CACHED_GLYPH_SIZE";
inline constexpr int kCachedGlyphSize = 512;

// Every Quick control takes the Basic style with its dark theme, the
// script engine compiles only the functions that stay in use, and large
// letters are drawn from pictures kept once drawn. Must run before the
// application object exists.
void prepareQuickEnvironment();

// The application and organisation names (they select the settings store
// that the kernel and the AppSettings singleton share) and the C locale as
// the default for the whole run, so number texts use "." as the decimal
// point on every system. Must run before the engine loads anything.
void applyApplicationIdentity();

// Registers every native type and QML singleton of the modules OKIRO 1.0 and
// NetHelpers 1.0, and every component document found under qrc:/OKIRO/qml/
// (a document whose file name begins with a capital letter is a type of
// OKIRO 1.0 named after the file). Safe to call more than once; only the
// first call registers.
void registerQmlTypes();

// Makes `guard` the one the application object hands file-open events to
// and the kernel's source of incoming files; null disconnects both.
void connectIncomingFiles(RunGuard *guard);

// Tells the user, on the error output and in a message box that closes by
// itself after a while, that a running instance did not take over what this
// start was given.
void reportSilentRunningInstance();

// The component documents registered by registerQmlTypes(), as
// "Name=qrc:/OKIRO/qml/...", for diagnostics and tests.
QStringList registeredComponentDocuments();

} // namespace okiro
