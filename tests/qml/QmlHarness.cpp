/*
 * Puts one `harness` object into a QML engine, through which tests observe and drive the program.
 * The engine's network requests and its QML and JavaScript loads pass through hooks that write
 * into the same HarnessRecord; requests to other machines are refused, and loads can be
 * redirected. Those hooks may run on other threads, so requests, loads and redirects share a
 * mutex, and the hooks queue their change signals. The record also reads pixels, sends keys,
 * answers file dialogs, handles settings and files, and starts the loopback peers. prepare() must
 * run before the engine loads a document, and the QmlHarness must outlive that engine, which does
 * not own the hooks.
 */
#include "QmlHarness.h"

#include "CircuitLog.h"
#include "DemoDash.h"
#include "DeviceCrc.h"
#include "TestEnvironment.h"

#include <QApplication>
#include <QDateTime>
#include <QDesktopServices>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QQuickWindow>
#include <QTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QWindow>
#include <QHostAddress>
#include <QJSValue>
#include <QMutexLocker>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QSettings>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <memory>

namespace okiro::test {

namespace {

// Whether a signal of another object has a receiver, a handler of a QML
// document included. QObject keeps this to the object and its subclasses;
// a pointer to the member, named through a subclass, may be applied to any
// object.
struct SignalReceivers : QObject {
    static bool connected(const QObject *object, const QMetaMethod &signal)
    {
        return (object->*(&SignalReceivers::isSignalConnected))(signal);
    }
};

// An item counts only when something listens to one of these signals, so a mouse area that merely
// blocks clicks is left out. Signals are compared by name, whatever their arguments, and inherited
// ones are included.
bool actsOnClicks(const QQuickItem *item)
{
    static const QByteArrayList names = {"clicked", "pressed", "released", "doubleClicked", "pressAndHold",
                                         "toggled", "checkedChanged"};
    const QMetaObject *meta = item->metaObject();
    for (int i = 0; i < meta->methodCount(); ++i) {
        const QMetaMethod method = meta->method(i);
        if (method.methodType() == QMetaMethod::Signal && names.contains(method.name())
            && SignalReceivers::connected(item, method))
            return true;
    }
    return false;
}

void collectClickTargets(QQuickItem *item, QList<QQuickItem *> &targets)
{
    // Both states are the effective ones, inherited from the parents, so nothing below a hidden or
    // disabled item can be clicked and the whole branch is skipped.
    if (!item->isVisible() || !item->isEnabled())
        return;
    // A mouse area's own `enabled` switches its clicks alone. The window's
    // pop-up layer takes presses only to manage its pop-ups (and shows
    // while anything lies on it, the toast too): it is no control.
    if (item->property("enabled").toBool() && (item->acceptedMouseButtons() & Qt::LeftButton) && actsOnClicks(item)
        && !item->inherits("QQuickOverlay"))
        targets.append(item);
    // Children follow their parent, so the list is in tree order, and a target may contain further
    // targets.
    const QList<QQuickItem *> children = item->childItems();
    for (QQuickItem *child : children)
        collectClickTargets(child, targets);
}

QString operationName(QNetworkAccessManager::Operation operation)
{
    switch (operation) {
    case QNetworkAccessManager::HeadOperation: return QStringLiteral("HEAD");
    case QNetworkAccessManager::GetOperation: return QStringLiteral("GET");
    case QNetworkAccessManager::PutOperation: return QStringLiteral("PUT");
    case QNetworkAccessManager::PostOperation: return QStringLiteral("POST");
    case QNetworkAccessManager::DeleteOperation: return QStringLiteral("DELETE");
    // Requests made with sendCustomRequest() arrive here whatever their verb, PATCH for one.
    default: return QStringLiteral("CUSTOM");
    }
}

bool staysOnThisMachine(const QUrl &url)
{
    if (url.isLocalFile() || url.scheme() == QLatin1String("qrc") || url.scheme() == QLatin1String("data"))
        return true;
    const QString host = url.host();
    return host == QLatin1String("localhost") || QHostAddress(host).isLoopback();
}

class RecordingNetworkAccessManager : public QNetworkAccessManager
{
public:
    RecordingNetworkAccessManager(HarnessRecord *record, QObject *parent)
        : QNetworkAccessManager(parent), m_record(record)
    {
    }

protected:
    QNetworkReply *createRequest(Operation operation, const QNetworkRequest &request,
                                 QIODevice *outgoingData) override
    {
        // Recorded before the decision below, so a refused request is listed too, under the
        // address the program asked for.
        m_record->recordRequest(operationName(operation), request.url());
        if (staysOnThisMachine(request.url()))
            return QNetworkAccessManager::createRequest(operation, request, outgoingData);
        // A scheme no handler knows: the reply fails at once and nothing
        // leaves the machine.
        QNetworkRequest refused(request);
        refused.setUrl(QUrl(QStringLiteral("refused-by-test-harness:") + request.url().toString()));
        return QNetworkAccessManager::createRequest(operation, refused, outgoingData);
    }

private:
    HarnessRecord *m_record;
};

} // namespace

// The schemes whose opening is recorded instead of handed to the system.
const char *const kRecordedSchemes[] = {"http", "https"};

HarnessRecord::HarnessRecord(const QString &grabFolder, QObject *parent)
    : QObject(parent), m_grabFolder(grabFolder)
{
    // The handler is found by its name at run time, so recordOpenedUrl must keep this name, stay
    // callable through the meta-object and take one QUrl.
    for (const char *scheme : kRecordedSchemes)
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "recordOpenedUrl");
}

HarnessRecord::~HarnessRecord()
{
    // The handlers are process-wide; removing them gives web links back to the system.
    for (const char *scheme : kRecordedSchemes)
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
}

void HarnessRecord::recordOpenedUrl(const QUrl &url)
{
    m_openedUrls.append(url.toString());
    emit openedUrlsChanged();
}

QRegularExpression HarnessRecord::anyWarning()
{
    // The lookahead matches at the start of every message except this exact one. Because of the
    // `$` inside it, a message that begins with the same words and goes on still counts as a
    // warning.
    return QRegularExpression(QStringLiteral("^(?!QUnifiedTimer::stopAnimationDriver: driver is not running$)"));
}

QVariantList HarnessRecord::requests() const
{
    QMutexLocker lock(&m_mutex);
    return m_requests;
}

QStringList HarnessRecord::loadedUrls() const
{
    QMutexLocker lock(&m_mutex);
    return m_loads;
}

void HarnessRecord::clear()
{
    {
        // The lock ends with this block, before the signals: a handler that reads requests() at
        // once would otherwise wait for a mutex its own thread holds. The redirects go too, so a
        // test has to set them after a clear().
        QMutexLocker lock(&m_mutex);
        m_requests.clear();
        m_loads.clear();
        m_redirects.clear();
    }
    m_openedUrls.clear();
    emit requestsChanged();
    emit loadedUrlsChanged();
    emit openedUrlsChanged();
}

// `part` is searched with case anywhere in the address, and an empty one counts every request. One
// address requested three times counts three.
int HarnessRecord::requestCount(const QString &part) const
{
    QMutexLocker lock(&m_mutex);
    int count = 0;
    for (const QVariant &request : m_requests) {
        if (request.toMap().value(QStringLiteral("url")).toString().contains(part))
            ++count;
    }
    return count;
}

// Counts addresses as they were asked for, so a redirected load is found under its original
// address and not under its target.
int HarnessRecord::loadCount(const QString &part) const
{
    QMutexLocker lock(&m_mutex);
    int count = 0;
    for (const QString &url : m_loads) {
        if (url.contains(part))
            ++count;
    }
    return count;
}

void HarnessRecord::redirect(const QUrl &from, const QUrl &to)
{
    QMutexLocker lock(&m_mutex);
    // The whole URL is the key, and a second redirect from the same URL replaces the first. Loads
    // that already happened are not affected.
    m_redirects.insert(from, to);
}

QString HarnessRecord::grabPath(const QString &name) const
{
    // The folder is made here because saving an image does not create missing folders.
    QDir().mkpath(m_grabFolder);
    return QDir(m_grabFolder).filePath(name + QStringLiteral(".png"));
}

QStringList HarnessRecord::storedKeys() const
{
    // A default QSettings opens the store of the application's organisation and name. Objects on
    // the same store share their values within the process, so unsynced changes show as well.
    return QSettings().allKeys();
}

QVariant HarnessRecord::storedValue(const QString &key) const
{
    return QSettings().value(key);
}

void HarnessRecord::removeStoredValue(const QString &key)
{
    QSettings().remove(key);
}

// Replaces the live values with what the file gives back, as a restart would see them. Types that
// the text format does not keep change on the way: the number 3 returns as the string "3".
void HarnessRecord::reloadStoreFromDisk()
{
    QSettings live;
    // Pending changes have to be in the file before it is copied.
    live.sync();
    // A copy under another name is parsed afresh; the live store's file
    // would come from the process's cache.
    QTemporaryDir folder;
    const QString copy = folder.filePath(QStringLiteral("store.conf"));
    // Leaving here keeps the live store whole, as it is cleared only after the copy has been read.
    if (!folder.isValid() || !QFile::copy(live.fileName(), copy))
        return;
    QSettings disk(copy, QSettings::IniFormat);
    QHash<QString, QVariant> values;
    for (const QString &key : disk.allKeys())
        values.insert(key, disk.value(key));
    live.clear();
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        live.setValue(it.key(), it.value());
    live.sync();
}

QString HarnessRecord::makeFolder(const QString &name) const
{
    QDir folder(QDir(sandboxPath()).filePath(QStringLiteral("files/") + name));
    // What an earlier call left under this name is deleted, so the folder comes back empty. An
    // empty result string means it could not be made.
    folder.removeRecursively();
    if (!folder.mkpath(QStringLiteral(".")))
        return {};
    return folder.absolutePath();
}

bool HarnessRecord::setHomeDesktop(bool present) const
{
    QDir desktop(QDir(sandboxPath()).filePath(QStringLiteral("Desktop")));
    // Both calls also succeed when there is nothing to do, so setting the same state twice returns
    // true.
    return present ? desktop.mkpath(QStringLiteral(".")) : desktop.removeRecursively();
}

QStringList HarnessRecord::fileNames(const QString &folder) const
{
    // Hidden files are listed too, so a leftover dot file shows up. Subfolders are not, and a
    // missing folder gives an empty list.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

QList<QQuickItem *> HarnessRecord::clickTargets(QQuickItem *root) const
{
    QList<QQuickItem *> targets;
    if (root)
        collectClickTargets(root, targets);
    return targets;
}

QImage HarnessRecord::grabWindowOf(QQuickItem *item) const
{
    // The picture shows the whole window, not the item alone; the item only names the window. A
    // null item, or one in no window, gives a null image.
    return item && item->window() ? item->window()->grabWindow() : QImage();
}

namespace {

// The whole pixels of `rect` inside `image`.
QRect pixelsWithin(const QImage &image, const QRectF &rect)
{
    // Partly covered edge pixels are left out, since they blend with their surroundings. From 10.2
    // to 20.7 the bounds become 11 and 20, and the pixels are 11 to 19, as a QRect's corner points
    // are inclusive. A rectangle without a whole pixel comes out empty.
    const int left = std::max(0, int(std::ceil(rect.left())));
    const int top = std::max(0, int(std::ceil(rect.top())));
    const int right = std::min(image.width(), int(std::floor(rect.right())));
    const int bottom = std::min(image.height(), int(std::floor(rect.bottom())));
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

} // namespace

int HarnessRecord::pixelsOfColor(const QImage &image, const QRectF &rect, const QColor &color,
                                 qreal tolerance) const
{
    const QRect area = pixelsWithin(image, rect);
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Each channel runs from 0 to 1 and has to agree by itself, so a tolerance of 0.02
            // allows about 5 steps of 255. Alpha is not compared.
            if (std::abs(c.redF() - color.redF()) <= tolerance && std::abs(c.greenF() - color.greenF()) <= tolerance
                && std::abs(c.blueF() - color.blueF()) <= tolerance)
                ++count;
        }
    }
    return count;
}

qreal HarnessRecord::shareLettingThrough(const QImage &before, const QImage &after, const QRectF &rect,
                                         qreal share, qreal tolerance) const
{
    const QRect area = pixelsWithin(after, rect);
    // -1 tells "not measurable" from 0, "no pixel fits", and keeps the division at the end from
    // having a zero area.
    if (before.size() != after.size() || area.isEmpty())
        return -1;
    // Models a black cover that lets `share` of the light through: with 0.5, a channel of 0.8
    // should now be 0.4. A pixel black in both pictures fits any share, so the rectangle should
    // hold bright content.
    const auto through = [&](qreal was, qreal is) { return std::abs(is - share * was) <= tolerance; };
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor was = before.pixelColor(x, y);
            const QColor is = after.pixelColor(x, y);
            if (through(was.redF(), is.redF()) && through(was.greenF(), is.greenF())
                && through(was.blueF(), is.blueF()))
                ++count;
        }
    }
    // The share of fitting pixels, from 0 to 1: 30 of 40 give 0.75.
    return qreal(count) / (qreal(area.width()) * area.height());
}

bool HarnessRecord::typeText(const QString &text) const
{
    QWindow *window = QGuiApplication::focusWindow();
    if (!window)
        return false;
    for (int i = 0; i < text.size();) {
        // A character beyond the basic plane takes two UTF-16 units, and both must go in one
        // event, or the field would receive halves. Such a character has no key code here. A lone
        // surrogate is sent as one unit.
        const int units = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString character = text.mid(i, units);
        // The key code a keyboard reports for a letter: its capital.
        const int key = units == 1 ? int(character.at(0).toUpper().unicode()) : int(Qt::Key_unknown);
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, character);
        // sendEvent() delivers at once, so the handlers have run by the time the next character is
        // sent and before the call returns.
        QCoreApplication::sendEvent(window, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, character);
        QCoreApplication::sendEvent(window, &release);
        i += units;
    }
    return true;
}

bool HarnessRecord::sendInputMethod(const QString &preedit, const QString &commit) const
{
    // Input method events go to the focused object itself, unlike key events, which go to the
    // window.
    QObject *target = QGuiApplication::focusObject();
    if (!target)
        return false;
    QInputMethodEvent event(preedit, {});
    // The commit text is inserted, and `preedit` stays as the text being composed. With an empty
    // `preedit` the composition ends.
    event.setCommitString(commit);
    QCoreApplication::sendEvent(target, &event);
    return true;
}

bool HarnessRecord::sendKey(const QVariantMap &event) const
{
    QWindow *window = QGuiApplication::focusWindow();
    if (!window)
        return false;
    // Anything but "press" is sent as a release, a missing type included. Other missing entries
    // become 0, an empty text or false.
    const bool press = event.value(QStringLiteral("type")).toString() == QLatin1String("press");
    QKeyEvent key(press ? QEvent::KeyPress : QEvent::KeyRelease, event.value(QStringLiteral("key")).toInt(),
                  Qt::NoModifier, event.value(QStringLiteral("scanCode")).toUInt(), 0, 0,
                  event.value(QStringLiteral("text")).toString(), event.value(QStringLiteral("autoRepeat")).toBool());
    // One clock for all calls, started by the first, so that default timestamps never run
    // backwards. A test that gives its own "timestamp" can set the time between two events without
    // waiting.
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    key.setTimestamp(event.contains(QStringLiteral("timestamp"))
                         ? event.value(QStringLiteral("timestamp")).toULongLong()
                         : quint64(clock.elapsed()));
    QCoreApplication::sendEvent(window, &key);
    return true;
}

bool HarnessRecord::holdKeyOnX(const QString &keyName, int ms)
{
    // xdotool speaks to the X server, so under any other platform plugin the key would not reach
    // this program.
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return false;
    auto *xdotool = new QProcess(this);
    // The count rises when the process ends, also if it ends badly, so a test waits for that
    // change and not for this call, which returns while the key is still down.
    connect(xdotool, &QProcess::finished, this, [this, xdotool] {
        ++m_xKeyHoldsEnded;
        emit xKeyHoldsEndedChanged();
        xdotool->deleteLater();
    });
    // Press, wait and release are one command, so the release needs no second call. Its sleep
    // takes seconds: 1500 ms becomes 1.5.
    xdotool->start(QStringLiteral("xdotool"), {QStringLiteral("keydown"), keyName, QStringLiteral("sleep"),
                                              QString::number(ms / 1000.0), QStringLiteral("keyup"), keyName});
    // A process that never started does not emit finished(), so it is deleted here.
    if (!xdotool->waitForStarted()) {
        delete xdotool;
        return false;
    }
    return true;
}

namespace {

QFileDialog *shownFileDialog()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        // Dialogs that were closed but still exist are passed over, and the first visible one is
        // taken.
        if (auto *dialog = qobject_cast<QFileDialog *>(window); dialog && dialog->isVisible())
            return dialog;
    }
    return nullptr;
}

} // namespace

QVariantMap HarnessRecord::platformFileDialog() const
{
    QFileDialog *dialog = shownFileDialog();
    if (!dialog)
        return {{QStringLiteral("shown"), false}};
    // The name QFileDialog gives its own input field. Without such a field the name is reported as
    // empty.
    auto *nameField = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    return {{QStringLiteral("shown"), true},
            {QStringLiteral("name"), nameField ? nameField->text() : QString()},
            {QStringLiteral("folder"), dialog->directory().absolutePath()},
            {QStringLiteral("suffix"), dialog->defaultSuffix()},
            {QStringLiteral("active"), dialog->isActiveWindow()}};
}

void HarnessRecord::answerFileQuestions(const QString &answer)
{
    // The answer holds for all later questions until the next call. Clearing the last question
    // lets a test see whether a new one came.
    m_fileAnswer = answer;
    m_fileQuestion.clear();
    emit fileQuestionChanged();
    // One timer serves all calls. It is not stopped once a question is answered, and reads the
    // stored answer at each tick.
    if (m_questionWatch)
        return;
    // The question runs a loop of its own until it is answered: it is
    // watched for from a timer, which that loop runs too.
    m_questionWatch = new QTimer(this);
    m_questionWatch->setInterval(20);
    connect(m_questionWatch, &QTimer::timeout, this, [this] {
        const QWidgetList windows = QApplication::topLevelWidgets();
        for (QWidget *window : windows) {
            auto *box = qobject_cast<QMessageBox *>(window);
            // Only a message box whose parent is a file dialog is answered; the program's own
            // boxes are left to the test.
            if (!box || !box->isVisible() || !qobject_cast<QFileDialog *>(box->parentWidget()))
                continue;
            // The text is read before the click, which closes the box.
            m_fileQuestion = box->text();
            const bool yes = m_fileAnswer.compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0;
            // Any answer but "yes" means No. If the box lacks the wanted button it is rejected, so
            // that its loop ends all the same.
            if (QAbstractButton *button = box->button(yes ? QMessageBox::Yes : QMessageBox::No))
                button->click();
            else
                box->reject();
            emit fileQuestionChanged();
        }
    });
    m_questionWatch->start();
}

QVariantMap HarnessRecord::answerPlatformFileDialog(const QString &name, const QString &answer)
{
    QFileDialog *dialog = shownFileDialog();
    if (!dialog)
        return {{QStringLiteral("shown"), false}};
    if (auto *nameField = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
        nameField->setText(name);
    // The watch has to run before accept(), which may ask about overwriting and does not return
    // until that is answered. The cast below is needed because accept() is protected in
    // QFileDialog but public in QDialog; as it is virtual, QFileDialog's version still runs.
    answerFileQuestions(answer);
    // As its Save button confirms it (QFileDialog's own accept()).
    static_cast<QDialog *>(dialog)->accept();
    QCoreApplication::processEvents();
    // A dialog still shown means that the name was not taken, as after a No to overwriting.
    return {{QStringLiteral("question"), m_fileQuestion}, {QStringLiteral("shown"), dialog->isVisible()}};
}

void HarnessRecord::closePlatformFileDialogs()
{
    // Rejecting hides the dialog, so the next search finds another one or none, which ends the
    // loop.
    while (QFileDialog *dialog = shownFileDialog())
        dialog->reject();
}

namespace {

// The window a pop-up belongs to: its parent's, or, for a completion list
// (which has none), the window of the field it completes.
QWidget *popupOwner(const QWidget *popup)
{
    if (QWidget *parent = popup->parentWidget())
        return parent->window();
    if (QWidget *proxy = popup->focusProxy())
        return proxy->window();
    return nullptr;
}

} // namespace

QVariantList HarnessRecord::shownPopupWindows() const
{
    QVariantList popups;
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        // The window type is compared as a whole, so tool tips and ordinary dialogs are not
        // listed.
        if (!window->isVisible() || window->windowType() != Qt::Popup)
            continue;
        // A pop-up without an owner counts as one whose owner is not shown, so a test can spot a
        // list left behind by its window.
        const QWidget *owner = popupOwner(window);
        popups.append(QVariantMap{{QStringLiteral("className"), QString::fromLatin1(window->metaObject()->className())},
                                  {QStringLiteral("ownerShown"), owner && owner->isVisible()}});
    }
    return popups;
}

bool HarnessRecord::hasKeyboard(QWindow *window) const
{
    // An open widget pop-up takes the keys even while focusWindow() names the window below it,
    // hence both checks.
    return window && !QApplication::activePopupWidget() && QGuiApplication::focusWindow() == window;
}

bool HarnessRecord::writeFile(const QString &path, const QByteArray &bytes) const
{
    QFile file(path);
    // True only when every byte was taken, and so also for an empty array, which leaves an empty
    // file. The folder must exist.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

QByteArray HarnessRecord::readFile(const QString &path) const
{
    QFile file(path);
    // A file that cannot be opened reads like an empty one.
    const QByteArray contents = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    // A null array would reach QML as undefined, not as an empty buffer.
    return contents.isNull() ? QByteArray("") : contents;
}

QByteArray HarnessRecord::packContainer(const QByteArray &bytes) const
{
    // qCompress() puts the unpacked length, four bytes with the highest first, before the zlib
    // stream; plain zlib tools have to skip them.
    return qCompress(bytes);
}

QByteArray HarnessRecord::unpackContainer(const QByteArray &packed) const
{
    // Damaged input gives a null array, which leaves here as an empty one, the same as a container
    // packed from nothing.
    const QByteArray contents = qUncompress(packed);
    return contents.isNull() ? QByteArray("") : contents;
}

quint32 HarnessRecord::deviceCrc32(const QByteArray &bytes) const
{
    // The leading `::` picks the free function. Without it the name would find this member, which
    // would call itself without end.
    return ::deviceCrc32(bytes);
}

QVariantMap HarnessRecord::writeCircuitLog(const QString &path, const QVariantMap &options) const
{
    // A light log unless asked otherwise: the laps are in the GPS channel.
    circuitlog::Options o;
    o.seconds = options.value(QStringLiteral("seconds"), 600).toDouble();
    // The rate is kept in 8 bits, so it should stay within 0 to 255; 300 would become 44.
    o.logRate = uint8_t(options.value(QStringLiteral("rate"), 25).toUInt());
    // Where the option is missing, the generator's own default stays, as with the seed below.
    o.pitLap = options.value(QStringLiteral("pitLap"), o.pitLap).toInt();
    o.olderHeader = options.value(QStringLiteral("olderHeader"), false).toBool();
    o.seed = options.value(QStringLiteral("seed"), o.seed).toUInt();
    o.sensorChannels = options.value(QStringLiteral("sensorChannels"), 2).toInt();
    o.moduleState = options.value(QStringLiteral("moduleState"), false).toBool();
    const QByteArray packed = qCompress(circuitlog::logData(o));
    // Taken from the same options as the log, so the returned position and course belong to the
    // laps in the file.
    const ologtest::Header line = circuitlog::startLine(o);
    return {{QStringLiteral("written"), writeFile(path, packed)},
            {QStringLiteral("size"), packed.size()},
            {QStringLiteral("startPointLat"), line.lat},
            {QStringLiteral("startPointLon"), line.lon},
            {QStringLiteral("startPointCourse"), line.course}};
}

bool HarnessRecord::writeDemoLog(const QString &path, int session) const
{
    const QList<demodash::Log> logs = demodash::logs(QDateTime::currentDateTime().offsetFromUtc());
    // Sessions count from 0. Outside the list nothing is written and the result is false.
    return session >= 0 && session < logs.size() && writeFile(path, logs.at(session).file);
}

QVariant HarnessRecord::evaluateInFreshEngine(const QString &expression) const
{
    // This engine gets none of the hooks that prepare() installs and no `harness` property, so the
    // expression can use only the two imports, and its requests are not recorded.
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData(QStringLiteral("import QtQuick 2.15\nimport OKIRO 1.0\nQtObject { property var value: ")
                          .toUtf8()
                          + expression.toUtf8() + "\n}\n",
                      QUrl(QStringLiteral("qrc:/harness/freshEngine.qml")));
    // create() hands the object to the caller. Being declared after the engine, it is destroyed
    // before it.
    std::unique_ptr<QObject> object(component.create());
    if (!object) {
        qWarning("evaluateInFreshEngine: %s", qPrintable(component.errorString()));
        return {};
    }
    QVariant value = object->property("value");
    // A script value belongs to the engine that goes away with this call.
    if (value.canConvert<QJSValue>())
        value = value.value<QJSValue>().toVariant();
    return value;
}

QObject *HarnessRecord::startDevice(const QString &role, QObject *kernel)
{
    return m_peers.startDevice(role, kernel);
}

QObject *HarnessRecord::startHttp()
{
    return m_peers.startHttp();
}

bool HarnessRecord::redial(QObject *kernel)
{
    return PeerHost::redial(kernel);
}

void HarnessRecord::stopPeers()
{
    m_peers.stopAll();
}

void HarnessRecord::recordRequest(const QString &operation, const QUrl &url)
{
    {
        // The lock is released before the signal is queued. Queued, the signal is emitted on the
        // record's own thread, whichever thread made the request.
        QMutexLocker lock(&m_mutex);
        m_requests.append(QVariantMap{{QStringLiteral("operation"), operation},
                                      {QStringLiteral("url"), url.toString()}});
    }
    // The network managers of the picture loader live on its own thread.
    QMetaObject::invokeMethod(this, &HarnessRecord::requestsChanged, Qt::QueuedConnection);
}

QUrl HarnessRecord::recordLoad(const QUrl &url)
{
    QUrl target = url;
    {
        QMutexLocker lock(&m_mutex);
        m_loads.append(url.toString());
        // An address without a redirect maps to itself. Redirects are not chained: with A to B and
        // B to C, a load of A gives B.
        target = m_redirects.value(url, url);
    }
    QMetaObject::invokeMethod(this, &HarnessRecord::loadedUrlsChanged, Qt::QueuedConnection);
    return target;
}

QNetworkAccessManager *RecordingNetworkFactory::create(QObject *parent)
{
    // Each caller gets a manager of its own, created on the calling thread; what they share is the
    // record, whose lists are locked.
    return new RecordingNetworkAccessManager(m_record, parent);
}

QUrl RecordingUrlInterceptor::intercept(const QUrl &url, DataType type)
{
    // Pictures and qmldir files pass unchanged: they are neither listed in the loads nor
    // redirected.
    if (type == QmlFile || type == JavaScriptFile)
        return m_record->recordLoad(url);
    return url;
}

QmlHarness::QmlHarness(const QString &grabFolder)
    : m_record(grabFolder), m_networkFactory(&m_record), m_interceptor(&m_record)
{
}

void QmlHarness::prepare(QQmlEngine *engine)
{
    // Each test file starts with no stored preferences and an empty record.
    QSettings settings;
    settings.clear();
    // The offline kernel reconnects every second and, on its sixth try, pops
    // up its "not connected" hint (while "teach1" is at most 2). In a file
    // whose window answers the kernel that dialog would land on top of
    // whatever the test clicks at that moment: mark it as seen enough times.
    settings.setValue(QStringLiteral("teach1"), 3);
    // Written out now, so that the file as well as the memory holds the fresh state.
    settings.sync();
    m_record.clear();

    // The factory has to be in place before the engine makes its first network manager, and
    // `harness` before a document that names it is created.
    engine->setNetworkAccessManagerFactory(&m_networkFactory);
    engine->addUrlInterceptor(&m_interceptor);
    engine->rootContext()->setContextProperty(QStringLiteral("harness"), &m_record);
}

} // namespace okiro::test
