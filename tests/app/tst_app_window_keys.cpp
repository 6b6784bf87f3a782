#include "WindowKeyGuard.h"
#include "TestEnvironment.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QTest>
#include <QWindow>

// A key acts in the window where it went down: a window it opened (a file
// dialog behind an export button) gets neither its repeats nor its release,
// and takes the next press as usual.
class TestWindowKeys : public QObject
{
    Q_OBJECT

    // A window that counts the key events that reach it.
    class CountingWindow : public QWindow
    {
    public:
        int presses = 0;
        int releases = 0;
        int shortcutQuestions = 0;

    protected:
        bool event(QEvent *event) override
        {
            if (event->type() == QEvent::ShortcutOverride)
                ++shortcutQuestions;
            return QWindow::event(event);
        }
        void keyPressEvent(QKeyEvent *) override { ++presses; }
        void keyReleaseEvent(QKeyEvent *) override { ++releases; }
    };

    // One key event: the window it is for ("main" or "dialog"), pressed or
    // released, flagged as a repeat or not, its time, and whether it reaches
    // the window.
    struct Step {
        QByteArray window;
        bool press;
        bool autoRepeat;
        quint64 time;
        bool delivered;
    };
    using Steps = QVector<Step>;

    // Return pressed or released in `window` at the platform's `time`.
    static void sendReturn(QWindow &window, QEvent::Type type, quint64 time)
    {
        QKeyEvent key(type, Qt::Key_Return, Qt::NoModifier);
        key.setTimestamp(time);
        QCoreApplication::sendEvent(&window, &key);
    }

private slots:
    void keyStaysInItsWindow_data()
    {
        QTest::addColumn<Steps>("steps");

        // Return pressed on the export button opens the dialog, which gets
        // the keyboard; the repeats come to it, flagged, each with a release
        // as X sends them.
        QTest::newRow("flagged repeats reach no window the key opened")
            << Steps{{"main", true, false, 100, true},     {"dialog", false, true, 600, false},
                     {"dialog", true, true, 600, false},   {"dialog", false, true, 640, false},
                     {"dialog", true, true, 640, false},   {"dialog", false, false, 700, false}};
        QTest::newRow("repeats as more presses of a key down")
            << Steps{{"main", true, false, 100, true}, {"dialog", true, false, 600, false},
                     {"dialog", true, false, 640, false}, {"dialog", false, false, 700, false}};
        // The user lets go and presses again in the dialog: that press acts.
        QTest::newRow("the next press in the window acts")
            << Steps{{"main", true, false, 100, true},   {"dialog", false, false, 300, false},
                     {"dialog", true, false, 900, true}, {"dialog", true, true, 1400, true},
                     {"dialog", false, false, 1500, true}};
        // Within the window where the key went down, it goes on as it comes
        // (what it may still do there is the keyboard fence's concern).
        QTest::newRow("repeats in its own window go on")
            << Steps{{"main", true, false, 100, true}, {"main", false, true, 600, true},
                     {"main", true, true, 600, true}, {"main", false, false, 700, true}};
        // The dialog closed by a key held there: the main window, which has
        // the keyboard back, gets nothing of that key.
        QTest::newRow("a key that closed the dialog reaches the window beneath")
            << Steps{{"dialog", true, false, 100, true}, {"main", true, true, 600, false},
                     {"main", false, false, 700, false}, {"main", true, false, 1200, true},
                     {"main", false, false, 1300, true}};
        // A key that went down before any window of the program had the
        // keyboard presses nothing here.
        QTest::newRow("a repeat of a key pressed in another program")
            << Steps{{"dialog", true, true, 600, false}, {"dialog", false, false, 700, false},
                     {"dialog", true, false, 900, true}};
    }

    void keyStaysInItsWindow()
    {
        QFETCH(Steps, steps);
        CountingWindow main;
        CountingWindow dialog;
        // Not on X: repeats stamped like their release are tested below.
        WindowKeyGuard *guard = WindowKeyGuard::install();
        QVERIFY(guard);
        for (int i = 0; i < steps.size(); ++i) {
            const Step &step = steps.at(i);
            CountingWindow &window = step.window == "main" ? main : dialog;
            const int before = step.press ? window.presses : window.releases;
            QKeyEvent key(step.press ? QEvent::KeyPress : QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier,
                          QStringLiteral("\r"), step.autoRepeat);
            key.setTimestamp(step.time);
            QCoreApplication::sendEvent(&window, &key);
            const int after = step.press ? window.presses : window.releases;
            QVERIFY2((after > before) == step.delivered, qPrintable(QStringLiteral("step %1").arg(i + 1)));
        }
        // Each row starts with no key down.
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(&main, &release);
    }

    // A shortcut in the dialog is asked about a key held from the main
    // window: the guard answers for it, so no shortcut takes it.
    void noShortcutTakesAHeldKey()
    {
        CountingWindow main;
        CountingWindow dialog;
        QVERIFY(WindowKeyGuard::install());
        sendReturn(main, QEvent::KeyPress, 100);
        QKeyEvent question(QEvent::ShortcutOverride, Qt::Key_Return, Qt::NoModifier, QString(), true);
        question.setTimestamp(600);
        question.ignore();
        QCoreApplication::sendEvent(&dialog, &question);
        QVERIFY(question.isAccepted());
        QCOMPARE(dialog.shortcutQuestions, 0);
        // Once let go, the dialog's shortcuts are asked again.
        sendReturn(dialog, QEvent::KeyRelease, 700);
        QKeyEvent next(QEvent::ShortcutOverride, Qt::Key_Return, Qt::NoModifier);
        next.setTimestamp(900);
        QCoreApplication::sendEvent(&dialog, &next);
        QCOMPARE(dialog.shortcutQuestions, 1);
    }

    // A key let go under another code than it went down with (Shift
    // released first: "!" let go as "1") is let go all the same: the same
    // physical key pressed next in another window acts there.
    void releaseUnderAnotherCode()
    {
        CountingWindow main;
        CountingWindow dialog;
        QVERIFY(WindowKeyGuard::install());
        const auto send = [](QWindow &window, QEvent::Type type, int code, quint64 time) {
            QKeyEvent key(type, code, Qt::NoModifier, 10, 0, 0);
            key.setTimestamp(time);
            QCoreApplication::sendEvent(&window, &key);
        };
        send(main, QEvent::KeyPress, Qt::Key_Exclam, 100);
        send(main, QEvent::KeyRelease, Qt::Key_1, 180);
        send(dialog, QEvent::KeyPress, Qt::Key_Exclam, 400);
        QCOMPARE(dialog.presses, 1);
        send(dialog, QEvent::KeyRelease, Qt::Key_Exclam, 480);
        QCOMPARE(dialog.releases, 1);
    }

    // No window of the program had the keyboard for longer than a user away
    // takes, by the program's clock: the keys' own times tell whether the
    // user was away, or the program too busy to take the keyboard back (a
    // file dialog opening on a loaded machine while the key that opened it
    // is held). Only the user away lets go of the keys seen go down.
    void awayByTheKeysTimes_data()
    {
        QTest::addColumn<quint64>("next");
        QTest::addColumn<bool>("delivered");
        QTest::newRow("busy: the held key's next press stays out of the dialog") << quint64(700) << false;
        QTest::newRow("away: the next press in the dialog acts") << quint64(1300) << true;
    }
    void awayByTheKeysTimes()
    {
        QFETCH(quint64, next);
        QFETCH(bool, delivered);
        CountingWindow main;
        CountingWindow dialog;
        QVERIFY(WindowKeyGuard::install());
        sendReturn(main, QEvent::KeyPress, 100);
        // The platform reports no window with the keyboard, then the dialog
        // (as the offscreen platform cannot: its windows keep the keyboard).
        emit qGuiApp->focusWindowChanged(nullptr);
        QTest::qWait(1200);
        emit qGuiApp->focusWindowChanged(&dialog);
        // A key down repeats as more presses of it, unflagged, on some
        // platforms.
        sendReturn(dialog, QEvent::KeyPress, next);
        QCOMPARE(dialog.presses, delivered ? 1 : 0);
        sendReturn(dialog, QEvent::KeyRelease, next + 100);
        QCOMPARE(dialog.releases, delivered ? 1 : 0);
    }

    // One guard for the whole program, however many windows install it.
    void installedOnce()
    {
        QCOMPARE(WindowKeyGuard::install(), WindowKeyGuard::install());
    }
};

OKIRO_TEST_MAIN_WITH(QGuiApplication, TestWindowKeys)

#include "tst_app_window_keys.moc"
