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

    // One step of a key's life: "press" or "release" of a key (its code and
    // scan code, 0: none given), flagged as a repeat or not, the platform's
    // time (0: unknown), the control with the focus, whether it goes on; or
    // "quiet" for `time` ms of the program's own clock. After each step,
    // whether a key is down.
    struct Event {
        QByteArray kind;
        int code;
        quint32 scanCode;
        bool autoRepeat;
        quint64 time;
        QByteArray target;
        bool delivered;
        bool anyDown;
    };
    using Events = QVector<Event>;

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

    // A key's state ends with its release, a release that never comes, or
    // the time-out.
    void stateEnds_data()
    {
        QTest::addColumn<bool>("sameTimeRepeats");
        QTest::addColumn<Events>("events");

        // Shift let go before "1": the "!" pressed is released as "1".
        QTest::newRow("released under another code, the same physical key")
            << false
            << Events{{"press", Qt::Key_Exclam, 10, false, 100, "field", true, true},
                      {"release", Qt::Key_1, 10, false, 180, "field", true, false}};
        QTest::newRow("released under another code on X")
            << true
            << Events{{"press", Qt::Key_Underscore, 20, false, 100, "field", true, true},
                      {"release", Qt::Key_Minus, 20, false, 180, "field", true, false}};
        // Without scan codes the release of another code is of another key:
        // the first counts as let go once quiet for long enough.
        QTest::newRow("released under another code, no scan codes")
            << false
            << Events{{"press", Qt::Key_Exclam, 0, false, 100, "field", true, true},
                      {"release", Qt::Key_1, 0, false, 180, "field", true, true},
                      {"quiet", 0, 0, false, 1000, "", true, true},
                      {"quiet", 0, 0, false, 600, "", true, false}};
        // The key closed the message it went down on, and its release went
        // to no window of ours: let go once quiet for longer than any
        // repeat takes. Its release, should it come after all, reaches no
        // other control.
        QTest::newRow("a release that never comes")
            << false
            << Events{{"press", Qt::Key_Space, 65, false, 100, "ok", true, true},
                      {"quiet", 0, 0, false, 1400, "", true, true},
                      {"quiet", 0, 0, false, 200, "", true, false},
                      {"release", Qt::Key_Space, 65, false, 2000, "open", false, false}};
        QTest::newRow("a release that never comes, on X")
            << true
            << Events{{"press", Qt::Key_Return, 36, false, 100, "ok", true, true},
                      {"quiet", 0, 0, false, 1600, "", true, false},
                      {"press", Qt::Key_Return, 36, false, 1800, "open", true, true},
                      {"release", Qt::Key_Return, 36, false, 1900, "open", true, false}};
        // Held on, its repeats keep it down however long.
        QTest::newRow("held with repeats")
            << false
            << Events{{"press", Qt::Key_Space, 65, false, 100, "ok", true, true},
                      {"quiet", 0, 0, false, 1000, "", true, true},
                      {"press", Qt::Key_Space, 65, true, 1100, "ok", false, true},
                      {"quiet", 0, 0, false, 1000, "", true, true},
                      {"press", Qt::Key_Space, 65, true, 2100, "ok", false, true},
                      {"quiet", 0, 0, false, 1000, "", true, true},
                      {"release", Qt::Key_Space, 65, false, 3150, "ok", true, false}};
        QTest::newRow("held with repeats on X")
            << true
            << Events{{"press", Qt::Key_Space, 65, false, 100, "ok", true, true},
                      {"quiet", 0, 0, false, 1000, "", true, true},
                      {"release", Qt::Key_Space, 65, false, 1100, "ok", true, false},
                      {"press", Qt::Key_Space, 65, false, 1100, "ok", false, true},
                      {"quiet", 0, 0, false, 1000, "", true, true},
                      {"release", Qt::Key_Space, 65, false, 2150, "ok", true, false}};
        // The program was busy (a window opening) between reading a
        // repeat's release and its press of the same time: the press is
        // still the repeat's, and reaches no other control.
        QTest::newRow("held on X, the program busy within a repeat")
            << true
            << Events{{"press", Qt::Key_Return, 36, false, 100, "ok", true, true},
                      {"release", Qt::Key_Return, 36, false, 760, "ok", true, false},
                      {"quiet", 0, 0, false, 1600, "", true, false},
                      {"press", Qt::Key_Return, 36, false, 760, "open", false, true},
                      {"release", Qt::Key_Return, 36, false, 830, "open", false, false}};
        // Events of the program's own (Return pressing a button as Space)
        // carry no time: a press is a repeat only while the key was heard
        // of within the time-out.
        QTest::newRow("no times: pressed again after the time-out")
            << false
            << Events{{"press", Qt::Key_Space, 0, false, 0, "ok", true, true},
                      {"quiet", 0, 0, false, 2000, "", true, false},
                      {"press", Qt::Key_Space, 0, false, 0, "open", true, true},
                      {"release", Qt::Key_Space, 0, false, 0, "open", true, false}};
        QTest::newRow("no times: repeated within the time-out")
            << false
            << Events{{"press", Qt::Key_Space, 0, false, 0, "ok", true, true},
                      {"quiet", 0, 0, false, 40, "", true, true},
                      {"press", Qt::Key_Space, 0, false, 0, "open", false, true},
                      {"release", Qt::Key_Space, 0, false, 0, "open", false, false}};
        // A key of the program's own, with no scan code, and the real key
        // it stands for are one key.
        QTest::newRow("an event of our own for a real key")
            << false
            << Events{{"press", Qt::Key_Space, 65, false, 100, "ok", true, true},
                      {"release", Qt::Key_Space, 0, false, 0, "ok", true, false}};
    }

    void stateEnds()
    {
        QFETCH(bool, sameTimeRepeats);
        QFETCH(Events, events);
        QObject ok;
        QObject open;
        QObject field;
        const auto targetOf = [&](const QByteArray &name) -> const QObject * {
            if (name == "ok")
                return &ok;
            if (name == "open")
                return &open;
            return name == "field" ? &field : nullptr;
        };
        qint64 now = 1000;
        HeldKeys keys(sameTimeRepeats, [&now] { return now; });
        for (int i = 0; i < events.size(); ++i) {
            const Event &event = events.at(i);
            const QString where = QStringLiteral("step %1").arg(i + 1);
            if (event.kind == "quiet") {
                now += qint64(event.time);
            } else {
                now += 10;
                const bool pressesButton = event.target == "ok" || event.target == "open";
                const HeldKeys::KeyId id(event.code, event.scanCode);
                const bool delivered =
                    event.kind == "press"
                        ? keys.deliverPress(id, event.autoRepeat, event.time, targetOf(event.target), pressesButton)
                        : keys.deliverRelease(id, event.autoRepeat, event.time, targetOf(event.target),
                                              pressesButton);
                QVERIFY2(delivered == event.delivered, qPrintable(where));
            }
            QVERIFY2(keys.anyDown() == event.anyDown, qPrintable(where));
            QVERIFY2((keys.msUntilLetGo() >= 0) == event.anyDown, qPrintable(where));
        }
    }

    // The fence waits for the keys down before it gives the focus back: it
    // is told when they count as let go.
    void letGoWithinTheTimeOut()
    {
        qint64 now = 0;
        HeldKeys keys(false, [&now] { return now; });
        QCOMPARE(keys.msUntilLetGo(), qint64(-1));
        QObject ok;
        QVERIFY(keys.deliverPress(HeldKeys::KeyId(Qt::Key_Space, 65), false, 100, &ok, true));
        now = 500;
        QVERIFY(keys.deliverPress(HeldKeys::KeyId(Qt::Key_A, 38), false, 600, &ok, false));
        now = 700;
        QCOMPARE(keys.msUntilLetGo(), HeldKeys::kLetGoAfterMs - 200);
        now = 500 + HeldKeys::kLetGoAfterMs + 1;
        QVERIFY(!keys.anyDown());
        QCOMPARE(keys.msUntilLetGo(), qint64(-1));
    }

    // Hours of typing and clicking through dialogs: the platform's clock
    // goes round (X counts 32-bit milliseconds), releases come under
    // another code (Shift let go first) or never (the key closed its
    // window). Every press acts, on its control, and once let go, or quiet
    // for the time-out, no key counts as down.
    void longSession_data()
    {
        QTest::addColumn<bool>("sameTimeRepeats");
        QTest::newRow("elsewhere") << false;
        QTest::newRow("X") << true;
    }

    void longSession()
    {
        QFETCH(bool, sameTimeRepeats);
        qint64 now = 0;
        HeldKeys keys(sameTimeRepeats, [&now] { return now; });
        QObject buttons[4];
        quint64 platformTime = 0xFFFFFFFFull - 2'000'000;
        const auto advance = [&](qint64 ms) {
            now += ms;
            platformTime = (platformTime + quint64(ms)) & 0xFFFFFFFFull;
        };
        constexpr int kPresses = 200'000;
        for (int i = 0; i < kPresses; ++i) {
            const QObject *target = &buttons[i % 4];
            const quint32 scanCode = quint32(10 + i % 50);
            const int code = Qt::Key_A + i % 26;
            advance(40);
            if (!keys.deliverPress(HeldKeys::KeyId(code, scanCode), false, platformTime, target, true))
                QFAIL(qPrintable(QStringLiteral("press %1 dropped").arg(i)));
            advance(60);
            switch (i % 10) {
            case 3:
                // Shift let go first: released under another code.
                keys.deliverRelease(HeldKeys::KeyId(Qt::Key_1 + i % 9, scanCode), false, platformTime, target, true);
                break;
            case 7:
                // The release went to a window that closed: the key is quiet
                // until the user presses it again.
                advance(HeldKeys::kLetGoAfterMs + 1);
                break;
            default:
                keys.deliverRelease(HeldKeys::KeyId(code, scanCode), false, platformTime, target, true);
            }
            if (keys.anyDown())
                QFAIL(qPrintable(QStringLiteral("a key still down after press %1").arg(i)));
        }
        // The keyboard's keys, not the session's presses, are kept.
        advance(HeldKeys::kLetGoAfterMs + 1);
        QVERIFY(!keys.anyDown());
        QCOMPARE(keys.msUntilLetGo(), qint64(-1));
        QVERIFY(keys.deliverPress(HeldKeys::KeyId(Qt::Key_Space, 65), false, platformTime, &buttons[0], true));
        QVERIFY(keys.anyDown());
        advance(80);
        QVERIFY(keys.deliverRelease(HeldKeys::KeyId(Qt::Key_Space, 65), false, platformTime, &buttons[0], true));
        QVERIFY(!keys.anyDown());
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
