#include "HeldKeys.h"
#include "TestEnvironment.h"

#include <QCoreApplication>
#include <QTest>

#include <memory>

// A key held down acts once, on the control it went down on, whichever way
// the platform reports the key's repeats.
class TestHeldKeys : public QObject
{
    Q_OBJECT

    // One key event as the window gets it: pressed or released, flagged as
    // a repeat or not, its time, the control with the focus ("ok" a message's
    // button, "open" the button that opened it, "field" a text field, "" no
    // control), and whether it goes on to the window's items.
    struct Step {
        bool press;
        bool autoRepeat;
        quint64 time;
        QByteArray target;
        bool delivered;
    };
    using Steps = QVector<Step>;

private slots:
    void oneAction_data()
    {
        QTest::addColumn<bool>("sameTimeRepeats");
        QTest::addColumn<Steps>("steps");

        // Return held on a message's OK: the press closes the message and
        // the focus goes back to the button that opened it, which the rest
        // of the key must not press.
        QTest::newRow("flagged repeats, focus handed back")
            << false
            << Steps{{true, false, 100, "ok", true},     {false, true, 760, "open", false},
                     {true, true, 760, "open", false},   {false, true, 800, "open", false},
                     {true, true, 800, "open", false},   {false, false, 830, "open", false}};
        QTest::newRow("repeats as more presses of a key down, focus handed back")
            << false
            << Steps{{true, false, 100, "ok", true}, {true, false, 760, "open", false},
                     {true, false, 800, "open", false}, {false, false, 830, "open", false}};
        QTest::newRow("unflagged repeats stamped like their release on X, focus handed back")
            << true
            << Steps{{true, false, 100, "ok", true},     {false, false, 760, "open", false},
                     {true, false, 760, "open", false},  {false, false, 800, "open", false},
                     {true, false, 800, "open", false},  {false, false, 830, "open", false}};
        // Space held on a button: pressed once, released once; the repeats
        // between press nothing, so that the button clicks once.
        QTest::newRow("flagged repeats on one button")
            << false
            << Steps{{true, false, 100, "open", true}, {false, true, 760, "open", false},
                     {true, true, 760, "open", false}, {false, false, 830, "open", true}};
        QTest::newRow("unflagged repeats stamped like their release on X, one button")
            << true
            << Steps{{true, false, 100, "open", true},  {false, false, 760, "open", true},
                     {true, false, 760, "open", false}, {false, false, 830, "open", true}};
        // A field takes a held key's repeats: the letter is typed again.
        QTest::newRow("repeats in a field")
            << false
            << Steps{{true, false, 100, "field", true}, {false, true, 760, "field", true},
                     {true, true, 760, "field", true}, {false, false, 830, "field", true}};
        // The same time on a release and the next press is no repeat where
        // the platform does not stamp repeats so (events from a test).
        QTest::newRow("a quick second press, same time, elsewhere than on X")
            << false
            << Steps{{true, false, 100, "open", true}, {false, false, 100, "open", true},
                     {true, false, 100, "ok", true}, {false, false, 100, "ok", true}};
        // Pressed again a moment later: a new press, on the control the
        // focus is on now.
        QTest::newRow("pressed again on X")
            << true
            << Steps{{true, false, 100, "ok", true}, {false, false, 180, "open", false},
                     {true, false, 400, "open", true}, {false, false, 480, "open", true}};
        // A key that went down before the window had the keyboard: neither
        // its repeats nor its release press anything here.
        QTest::newRow("a repeat of a key pressed elsewhere")
            << false
            << Steps{{true, true, 760, "open", false}, {false, true, 800, "open", false},
                     {true, true, 800, "open", false}, {false, false, 830, "open", false}};
        // The key's press closed its window and its release went to no
        // window of ours: quiet for longer than any repeat takes, the key
        // pressed again is a press of its own, wherever the focus is.
        QTest::newRow("release lost, pressed again later")
            << false
            << Steps{{true, false, 100, "ok", true}, {true, false, 2000, "open", true},
                     {false, false, 2080, "open", true}};
        QTest::newRow("release lost, pressed again later on X")
            << true
            << Steps{{true, false, 100, "ok", true}, {true, false, 2000, "open", true},
                     {false, true, 2500, "open", false}, {true, true, 2500, "open", false},
                     {false, false, 2600, "open", true}};
        QTest::newRow("release lost, pressed again soon on X")
            << true
            << Steps{{true, false, 100, "ok", true}, {true, false, 400, "open", true},
                     {false, false, 480, "open", true}};
        // Held on, with repeats coming as more presses: still the one key.
        QTest::newRow("repeats as more presses, held a while")
            << false
            << Steps{{true, false, 100, "ok", true}, {true, false, 1000, "open", false},
                     {true, false, 2000, "open", false}, {true, false, 3000, "open", false},
                     {false, false, 3100, "open", false}};
        // The platform's clock went round since the lost release.
        QTest::newRow("release lost, clock gone round")
            << false
            << Steps{{true, false, 4294967000ull, "ok", true}, {true, false, 200, "open", true},
                     {false, false, 280, "open", true}};
        QTest::newRow("released with no control, pressed on one")
            << false
            << Steps{{true, false, 100, "open", true}, {false, false, 180, "", false}};
    }

    void oneAction()
    {
        QFETCH(bool, sameTimeRepeats);
        QFETCH(Steps, steps);
        QObject ok;
        QObject open;
        QObject field;
        const auto targetOf = [&](const QByteArray &name) -> const QObject * {
            if (name == "ok")
                return &ok;
            if (name == "open")
                return &open;
            if (name == "field")
                return &field;
            return nullptr;
        };
        HeldKeys keys(sameTimeRepeats);
        for (int i = 0; i < steps.size(); ++i) {
            const Step &step = steps.at(i);
            const bool pressesButton = step.target == "ok" || step.target == "open";
            const bool delivered =
                step.press ? keys.deliverPress(Qt::Key_Return, step.autoRepeat, step.time, targetOf(step.target),
                                               pressesButton)
                           : keys.deliverRelease(Qt::Key_Return, step.autoRepeat, step.time, targetOf(step.target),
                                                 pressesButton);
            QVERIFY2(delivered == step.delivered, qPrintable(QStringLiteral("step %1").arg(i + 1)));
        }
    }

    // The message's OK is destroyed by its press: the rest of the key finds
    // the control gone and presses nothing that comes in its place.
    void controlDestroyedByItsPress()
    {
        HeldKeys keys(false);
        auto ok = std::make_unique<QObject>();
        QVERIFY(keys.deliverPress(Qt::Key_Space, false, 100, ok.get(), true));
        ok.reset();
        QVERIFY(!keys.deliverRelease(Qt::Key_Space, false, 180, nullptr, false));
    }

    // Keys held while another window took the keyboard are let go: the next
    // press is a press of its own.
    void clearedWhenTheKeyboardGoes()
    {
        HeldKeys keys(false);
        QObject open;
        QVERIFY(keys.deliverPress(Qt::Key_Space, false, 100, &open, true));
        keys.clear();
        QVERIFY(keys.deliverPress(Qt::Key_Space, false, 900, &open, true));
        QVERIFY(keys.deliverRelease(Qt::Key_Space, false, 980, &open, true));
    }

    // Escape pressed outside the overlay on top is taken into it by the
    // keyboard's keeper: its release, which closes the overlay, follows.
    void movedWithTheFocusItsPressTook()
    {
        HeldKeys keys(false);
        QObject beneath;
        QObject overlay;
        QVERIFY(keys.deliverPress(Qt::Key_Escape, false, 100, &beneath, false));
        keys.moveTo(Qt::Key_Escape, &overlay);
        QVERIFY(keys.deliverRelease(Qt::Key_Escape, false, 180, &overlay, false));
    }

    // Each key is held on its own: a second key pressed while the first is
    // down acts where it went down.
    void keysApart()
    {
        HeldKeys keys(false);
        QObject ok;
        QObject field;
        QVERIFY(keys.deliverPress(Qt::Key_Space, false, 100, &ok, true));
        QVERIFY(keys.deliverPress(Qt::Key_A, false, 120, &field, false));
        QVERIFY(!keys.deliverRelease(Qt::Key_Space, false, 150, &field, false));
        QVERIFY(keys.deliverRelease(Qt::Key_A, false, 160, &field, false));
    }
};

OKIRO_TEST_MAIN_WITH(QCoreApplication, TestHeldKeys)

#include "tst_app_held_keys.moc"
