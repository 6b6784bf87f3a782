#pragma once

#include <QObject>
#include <QPointer>
#include <QVector>

// What a key held down may still do. A key acts on the control that had the
// focus when it went down, and once: its repeats press no button, and
// neither they nor its release reach another control, such as the one a
// message closed by the key hands the focus back to (a held Return that
// closed a message would otherwise press the button that opened it, again
// and again).
//
// A platform tells a repeat in one of three ways: flagged as one; as one
// more press of a key that is still down; or, on X, as a release and a press
// that the server stamps with the same time (when the release is read
// before the press has arrived, it comes unflagged, as a key let go and
// pressed again). `sameTimeRepeats` has the last taken as a repeat too.
//
// A release may never come: the key closed the window it went down in, and
// the platform had no window of ours to give the release to. A press that
// cannot be a repeat (on X, none came with a release before it; elsewhere,
// the key was quiet for longer than any repeat takes) is a press of its own,
// not a repeat to drop.
class HeldKeys {
public:
    explicit HeldKeys(bool sameTimeRepeats) : m_sameTimeRepeats(sameTimeRepeats) {}

    // Whether a key event goes on to the window's items. `target`: the
    // control that has the focus (or the item, when it lies in none);
    // `pressesButton`: whether the key would press it as a button does
    // (Space, Return or Enter on a button).
    bool deliverPress(int key, bool autoRepeat, quint64 timestamp, const QObject *target, bool pressesButton);
    bool deliverRelease(int key, bool autoRepeat, quint64 timestamp, const QObject *target, bool pressesButton);

    // Whether this press of `key` repeats one held down (as deliverPress
    // would take it; nothing is noted).
    bool isRepeat(int key, bool autoRepeat, quint64 timestamp) const;

    // Whether this press of `key` (or the question before it: does a
    // shortcut take it?) repeats one held down on another target than
    // `target`, or on none it knows (as deliverPress would take it; nothing
    // is noted).
    bool heldElsewhere(int key, bool autoRepeat, quint64 timestamp, const QObject *target) const;

    // The key down now acts on `target` from here on: what watches the keys
    // moved the focus there for it.
    void moveTo(int key, const QObject *target);

    // The window lost the keyboard: the keys down now are let go where no
    // release reaches it.
    void clear() { m_keys.clear(); }

    // Whether a key is down now (its release, or its repeats, still to come).
    bool anyDown() const;

private:
    struct Key {
        int code = 0;
        // The control the key went down on; `hadTarget` tells a control
        // destroyed since from none at all.
        QPointer<const QObject> target;
        bool hadTarget = false;
        bool down = false;
        quint64 releasedAt = 0;
        // The time of its last press or repeat (0: unknown).
        quint64 pressedAt = 0;
    };

    Key *find(int code);
    const Key *find(int code) const;
    static bool isOn(const Key &key, const QObject *target);
    bool stillHeld(const Key &key, quint64 timestamp) const;

    bool m_sameTimeRepeats;
    QVector<Key> m_keys;
};
