#pragma once

#include <QObject>
#include <QPointer>
#include <QVector>

#include <functional>

class QKeyEvent;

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
// A key is down from its press to its release, and no longer: a key's state
// never outlives
// - its release, which is paired with its press by the physical key (the
//   platform's scan code) where the platform names it: the code of a key
//   may change between the two (Shift let go first turns "!" into "1", a
//   layout switched meanwhile);
// - a release that never comes: the key closed the window it went down in,
//   and the platform had no window of ours to give the release to; the
//   window lost the keyboard (clear()). A press that cannot be a repeat (on
//   X, none came with a release before it; elsewhere, the key was quiet for
//   longer than any repeat takes) is a press of its own, not a repeat to
//   drop;
// - a time-out: a key quiet (no press, no repeat) for longer than any
//   repeat takes counts as let go (anyDown()), on a steady clock of the
//   program's own, whatever the platform's timestamps do (unknown, gone
//   round). Should its repeats or its release still come, they reach only
//   the control it went down on.
class HeldKeys {
public:
    // A key as an event names it: its code, and the platform's scan code of
    // the physical key (0: not given). Two events are of the same key when
    // both give a scan code and it is the same; else when their codes are.
    struct KeyId {
        KeyId(int code, quint32 scanCode = 0) : code(code), scanCode(scanCode) {}
        static KeyId of(const QKeyEvent &event);
        bool sameKey(const KeyId &other) const;
        int code;
        quint32 scanCode;
    };

    // Milliseconds on a steady clock (a test gives its own).
    using Clock = std::function<qint64()>;

    // Quiet for longer than this, a key down counts as let go: longer than
    // the longest delay before the first repeat that systems offer.
    static constexpr qint64 kLetGoAfterMs = 1500;

    explicit HeldKeys(bool sameTimeRepeats, Clock clock = {});

    // Whether a key event goes on to the window's items. `target`: the
    // control that has the focus (or the item, when it lies in none);
    // `pressesButton`: whether the key would press it as a button does
    // (Space, Return or Enter on a button).
    bool deliverPress(KeyId key, bool autoRepeat, quint64 timestamp, const QObject *target, bool pressesButton);
    bool deliverRelease(KeyId key, bool autoRepeat, quint64 timestamp, const QObject *target, bool pressesButton);

    // Whether this press of `key` repeats one held down (as deliverPress
    // would take it; nothing is noted).
    bool isRepeat(KeyId key, bool autoRepeat, quint64 timestamp) const;

    // Whether this press of `key` (or the question before it: does a
    // shortcut take it?) repeats one held down on another target than
    // `target`, or on none it knows (as deliverPress would take it; nothing
    // is noted).
    bool heldElsewhere(KeyId key, bool autoRepeat, quint64 timestamp, const QObject *target) const;

    // The key down now acts on `target` from here on: what watches the keys
    // moved the focus there for it.
    void moveTo(KeyId key, const QObject *target);

    // The window lost the keyboard: the keys down now are let go where no
    // release reaches it.
    void clear() { m_keys.clear(); }

    // Whether a key is down now (its release, or its repeats, still to come
    // within the time-out).
    bool anyDown() const;

    // In how many milliseconds the keys down now count as let go, should
    // nothing more come of them; -1 when none is down.
    qint64 msUntilLetGo() const;

private:
    struct Key {
        KeyId id{0};
        // The control the key went down on; `hadTarget` tells a control
        // destroyed since from none at all.
        QPointer<const QObject> target;
        bool hadTarget = false;
        bool down = false;
        quint64 releasedAt = 0;
        // The platform's time of its last press or repeat (0: unknown).
        quint64 pressedAt = 0;
        // The steady clock's time of its last press, repeat or release.
        qint64 lastSign = 0;
    };

    Key *find(KeyId id);
    const Key *find(KeyId id) const;
    static bool isOn(const Key &key, const QObject *target);
    bool stillHeld(const Key &key, quint64 timestamp) const;
    bool quietTooLong(const Key &key) const;
    void forgetQuietKeys(quint64 timestamp);

    bool m_sameTimeRepeats;
    Clock m_clock;
    QVector<Key> m_keys;
};
