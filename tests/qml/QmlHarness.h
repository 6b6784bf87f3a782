#pragma once

// The shared harness of the QML tests. Every tst_*.qml file runs in an
// engine of its own; before each file is loaded the runner empties the
// preference store and the record below, and hands the engine a network
// access manager and a URL interceptor that write into the record. QML
// reaches the record as the context property `harness`.

#include "HarnessPeers.h"

#include <QColor>
#include <QHash>
#include <QImage>
#include <QMutex>
#include <QObject>
#include <QQmlAbstractUrlInterceptor>
#include <QQmlNetworkAccessManagerFactory>
#include <QQuickItem>
#include <QRegularExpression>
#include <QStringList>
#include <QTimer>
#include <QUrl>
#include <QVariantList>

class QQmlEngine;
class QWindow;

namespace okiro::test {

class HarnessRecord : public QObject
{
    Q_OBJECT
    // Every request the engine's network access made, in order, as
    // { operation: "GET", url: "http://..." } (images, rich-text pictures,
    // XMLHttpRequest, remote documents).
    Q_PROPERTY(QVariantList requests READ requests NOTIFY requestsChanged)
    // Every QML document and script the engine asked for, in order, with its
    // URL as asked (before any redirection).
    Q_PROPERTY(QStringList loadedUrls READ loadedUrls NOTIFY loadedUrlsChanged)
    // The folder that grabImage() pictures are saved in (under the build
    // folder, never the sources).
    Q_PROPERTY(QString grabFolder READ grabFolder CONSTANT)
    // Every web address the program asked the system to open
    // (Qt.openUrlExternally), in order, as text; no browser starts.
    Q_PROPERTY(QStringList openedUrls READ openedUrls NOTIFY openedUrlsChanged)
    Q_PROPERTY(int xKeyHoldsEnded READ xKeyHoldsEnded NOTIFY xKeyHoldsEndedChanged)
    Q_PROPERTY(QString fileQuestion READ fileQuestion NOTIFY fileQuestionChanged)
    // For failOnWarning(): every warning but Qt's own note that its animation
    // timer stopped a driver already stopped. Qt prints that note when a
    // window's animation driver is stopped before the timer's queued stop
    // runs, which depends on how busy the machine is, not on the program.
    Q_PROPERTY(QRegularExpression anyWarning READ anyWarning CONSTANT)

public:
    explicit HarnessRecord(const QString &grabFolder, QObject *parent = nullptr);
    ~HarnessRecord() override;

    QVariantList requests() const;
    QStringList loadedUrls() const;
    QString grabFolder() const { return m_grabFolder; }
    QStringList openedUrls() const { return m_openedUrls; }
    static QRegularExpression anyWarning();

    // Forgets every request, load, redirection and opened address.
    Q_INVOKABLE void clear();
    // How many requests, or loads, had a URL containing `part`.
    Q_INVOKABLE int requestCount(const QString &part) const;
    Q_INVOKABLE int loadCount(const QString &part) const;
    // From now on, a document or script asked for by the URL `from` is read
    // from `to`. Takes effect only for URLs the engine has not loaded yet.
    Q_INVOKABLE void redirect(const QUrl &from, const QUrl &to);
    // The path of the picture `name`.png in the grab folder, which is
    // created when missing.
    Q_INVOKABLE QString grabPath(const QString &name) const;
    // The keys of the preference store, which each file starts without, and
    // the value stored under one of them.
    Q_INVOKABLE QStringList storedKeys() const;
    Q_INVOKABLE QVariant storedValue(const QString &key) const;
    Q_INVOKABLE void removeStoredValue(const QString &key);
    // Writes the store to disk and reads it back the way a fresh start of
    // the program would: within one run the store hands back what was
    // written, while the file keeps, for example, the numbers of a list as
    // text.
    Q_INVOKABLE void reloadStoreFromDisk();
    // The value of a QML expression (imports QtQuick and OKIRO) evaluated in
    // an engine of its own, created for the call: singletons such as
    // AppSettings are made anew there and read the store afresh. Lists and
    // objects come back as plain values.
    Q_INVOKABLE QVariant evaluateInFreshEngine(const QString &expression) const;

    // Folders for the files a test imports and exports: makeFolder gives the
    // absolute path of an empty folder of that name (any characters) in the
    // run's sandbox, made anew; fileNames lists the files in a folder,
    // hidden ones too (a stray ".okiro7" is a file written), sorted.
    Q_INVOKABLE QString makeFolder(const QString &name) const;
    Q_INVOKABLE QStringList fileNames(const QString &folder) const;
    // The run's home holds a desktop folder, as most homes do; a test of a
    // home without one takes it away (false) and puts it back (true).
    Q_INVOKABLE bool setHomeDesktop(bool present) const;
    // A file's whole contents: writeFile replaces the file at `path` (false
    // when it cannot), readFile gives its bytes (empty when it cannot be
    // read). packContainer gives `bytes` as the compressed container of the
    // program's files and transfers (4-byte big-endian length, zlib stream),
    // made by Qt's own compression, not the program's.
    Q_INVOKABLE bool writeFile(const QString &path, const QByteArray &bytes) const;
    Q_INVOKABLE QByteArray readFile(const QString &path) const;
    Q_INVOKABLE QByteArray packContainer(const QByteArray &bytes) const;
    // The bytes a compressed container holds (empty when it holds none).
    Q_INVOKABLE QByteArray unpackContainer(const QByteArray &packed) const;
    // The devices' check word of `bytes` (the word a start-line record
    // ends with, of its other bytes).
    Q_INVOKABLE quint32 deviceCrc32(const QByteArray &bytes) const;
    // Writes a packed log of the generated circuit (the native tests'
    // generator) at `path`. `options` may set "seconds" (the log's length,
    // 600), "rate" (Hz, 25), "pitLap" (the lap of the long pit stop that
    // breaks it off, counted from the first crossing; -1 none; 20),
    // "olderHeader" (the older layout without a start line of its own;
    // false), "seed" (another car on the same track: other lap times; 12345),
    // "sensorChannels" (2) and "moduleState" (the module's channel; false).
    // Returns { written, size } and the track's start line as the newer
    // header records it: { startPointLat, startPointLon, startPointCourse }.
    Q_INVOKABLE QVariantMap writeCircuitLog(const QString &path, const QVariantMap &options) const;
    // Writes log `session` (0 to 2) of the demo's dash, as the demo's dash
    // hands it over; false when it cannot.
    Q_INVOKABLE bool writeDemoLog(const QString &path, int session) const;

    // Types `text` into the window that has the focus, one key press and
    // release per character, each carrying the character as a keyboard of
    // that language sends it (QML's keyClick knows Latin keys only). False
    // when no window has the focus.
    Q_INVOKABLE bool typeText(const QString &text) const;
    // Sends the item that has the keyboard what an input method sends while
    // the user composes: `preedit`, the text being composed (shown, not yet
    // part of the text), and `commit`, the text it hands over. False when
    // nothing has the keyboard.
    Q_INVOKABLE bool sendInputMethod(const QString &preedit, const QString &commit) const;

    // Sends one key event to the window that has the focus, as the platform
    // delivers it: `event` holds "type" ("press" or "release"), "key" (a
    // Qt.Key_ code), "autoRepeat" (a repeat of a key held down; false),
    // "timestamp" (ms; the platform's clock when missing) and "text". False
    // when no window has the focus.
    Q_INVOKABLE bool sendKey(const QVariantMap &event) const;
    // Holds the key `keyName` (an X key name such as "Return") down for
    // `ms` milliseconds on the X display the program runs on, through the X
    // server's test extension (xdotool), as a hand on a keyboard does: the
    // server repeats a key held that long. Runs in the background;
    // `xKeyHoldsEnded` counts the holds that have ended. False when the
    // program does not run on X or xdotool cannot be started.
    Q_INVOKABLE bool holdKeyOnX(const QString &keyName, int ms);
    int xKeyHoldsEnded() const { return m_xKeyHoldsEnded; }

    // The platform's own file dialog, where the system has none and the
    // program shows the widget one (a test that does not redirect the
    // program's file dialog to its stand-in). `platformFileDialog()`: the
    // one shown, as { shown, name (its name field), folder, suffix (the
    // default suffix it adds), active (whether it has the keyboard) }, or
    // { shown: false }.
    Q_INVOKABLE QVariantMap platformFileDialog() const;
    // From now on, every question a file dialog asks (whether to replace a
    // file) is answered `answer` ("yes" or "no") as it comes, however the
    // dialog was confirmed (a key on the X display too); `fileQuestion` is
    // the text of the last one since, "" until one comes.
    Q_INVOKABLE void answerFileQuestions(const QString &answer);
    QString fileQuestion() const { return m_fileQuestion; }
    // Types `name` into the shown dialog's name field and confirms it as
    // its Save (or Open) button does, a question it asks answered `answer`.
    // Gives { question (its text, "" for none), shown (whether the dialog
    // is still open) }; { shown: false } without a dialog.
    Q_INVOKABLE QVariantMap answerPlatformFileDialog(const QString &name, const QString &answer);
    // Cancels every file dialog shown.
    Q_INVOKABLE void closePlatformFileDialogs();
    // The pop-up windows of the program's widgets shown now (a file dialog's
    // completion list, a combo box's list), each as { className (of the
    // pop-up), ownerShown (whether the window it belongs to is shown) }.
    Q_INVOKABLE QVariantList shownPopupWindows() const;
    // Whether the keyboard's keys go to `window` now: the platform gave it
    // the keyboard, and no pop-up of the program's widgets grabs them.
    Q_INVOKABLE bool hasKeyboard(QWindow *window) const;

    // The items under `root` that act on a click of their own: shown and
    // enabled, taking the left mouse button, with a handler on a click,
    // press, release, toggle or check signal of theirs. The keyboard tests
    // check that Tab reaches every one of them that the mouse reaches.
    Q_INVOKABLE QList<QQuickItem *> clickTargets(QQuickItem *root) const;

    // Pictures of the window, read in C++: a loop over a grab's pixels in
    // QML takes seconds on a busy machine, and the fake device's link, on
    // the same thread, is judged lost while it runs.
    // The window `item` lies in, drawn now (as TestCase.grabImage of the
    // window's root item).
    Q_INVOKABLE QImage grabWindowOf(QQuickItem *item) const;
    // How many pixels of `rect` (window pixels: from its left and top
    // rounded up to its right and bottom rounded down, the part outside the
    // picture left out) have red, green and blue each within `tolerance`
    // (of 1) of `color`'s.
    Q_INVOKABLE int pixelsOfColor(const QImage &image, const QRectF &rect, const QColor &color,
                                  qreal tolerance) const;
    // The share of the pixels of `rect` (as above) that show in `after`
    // `share` of each channel of `before` (within `tolerance`), as a dark
    // layer over them lets through; -1 when the pictures differ in size or
    // the rectangle holds no pixel of them.
    Q_INVOKABLE qreal shareLettingThrough(const QImage &before, const QImage &after, const QRectF &rect,
                                          qreal share, qreal tolerance) const;

    // Loopback peers (HarnessPeers.h). startDevice: role "dash", "pdm" or
    // "pdmBootLoader"; with the kernel object, it dials the device at once.
    // Null when the peer cannot start. The next file starts without them.
    Q_INVOKABLE QObject *startDevice(const QString &role, QObject *kernel = nullptr);
    Q_INVOKABLE QObject *startHttp();
    // Drops the kernel's link and makes its next connection attempt now,
    // to whatever the address overrides name.
    Q_INVOKABLE bool redial(QObject *kernel);
    // Stops every peer started so far, the last first, so that the address
    // overrides unwind to what they were before the first.
    Q_INVOKABLE void stopPeers();

    // Called from the engine's threads.
    void recordRequest(const QString &operation, const QUrl &url);
    QUrl recordLoad(const QUrl &url);

signals:
    void requestsChanged();
    void loadedUrlsChanged();
    void openedUrlsChanged();
    void xKeyHoldsEndedChanged();
    void fileQuestionChanged();

private slots:
    // The system's handler of web addresses while the harness lives.
    void recordOpenedUrl(const QUrl &url);

private:
    const QString m_grabFolder;
    mutable QMutex m_mutex;
    QVariantList m_requests;
    QStringList m_loads;
    QStringList m_openedUrls;
    int m_xKeyHoldsEnded = 0;
    QString m_fileQuestion;
    QString m_fileAnswer;
    QTimer *m_questionWatch = nullptr;
    QHash<QUrl, QUrl> m_redirects;
    PeerHost m_peers;
};

// Gives each engine's network access managers a recording one, which also
// refuses every host that is not this machine.
class RecordingNetworkFactory : public QQmlNetworkAccessManagerFactory
{
public:
    explicit RecordingNetworkFactory(HarnessRecord *record) : m_record(record) {}
    QNetworkAccessManager *create(QObject *parent) override;

private:
    HarnessRecord *m_record;
};

class RecordingUrlInterceptor : public QQmlAbstractUrlInterceptor
{
public:
    explicit RecordingUrlInterceptor(HarnessRecord *record) : m_record(record) {}
    QUrl intercept(const QUrl &url, DataType type) override;

private:
    HarnessRecord *m_record;
};

// One for the whole run; prepare() readies a fresh engine.
class QmlHarness
{
public:
    explicit QmlHarness(const QString &grabFolder);
    void prepare(QQmlEngine *engine);

private:
    HarnessRecord m_record;
    RecordingNetworkFactory m_networkFactory;
    RecordingUrlInterceptor m_interceptor;
};

} // namespace okiro::test
