#include "HeldKeys.h"

HeldKeys::Key *HeldKeys::find(int code)
{
    for (Key &key : m_keys) {
        if (key.code == code)
            return &key;
    }
    return nullptr;
}

const HeldKeys::Key *HeldKeys::find(int code) const
{
    return const_cast<HeldKeys *>(this)->find(code);
}

bool HeldKeys::isOn(const Key &key, const QObject *target)
{
    return key.hadTarget ? !key.target.isNull() && key.target == target : target == nullptr;
}

bool HeldKeys::stillHeld(const Key &key, quint64 timestamp) const
{
    if (!key.down)
        return false;
    // On X every repeat comes after a release of its own (flagged, or of the
    // same time): a press with none before it follows a release that was
    // lost.
    if (m_sameTimeRepeats)
        return false;
    // Elsewhere a key held down repeats within a second or so (the longest
    // delay before the first repeat that systems offer); quiet for longer,
    // its release was lost.
    constexpr quint64 kRepeatsWithinMs = 1500;
    if (key.pressedAt == 0 || timestamp == 0)
        return true;
    // A time before its last press: the platform's clock went round.
    return timestamp >= key.pressedAt && timestamp - key.pressedAt <= kRepeatsWithinMs;
}

bool HeldKeys::isRepeat(int code, bool autoRepeat, quint64 timestamp) const
{
    const Key *key = find(code);
    if (autoRepeat || (key && stillHeld(*key, timestamp)))
        return true;
    return m_sameTimeRepeats && key && timestamp != 0 && timestamp == key->releasedAt;
}

bool HeldKeys::heldElsewhere(int code, bool autoRepeat, quint64 timestamp, const QObject *target) const
{
    if (!isRepeat(code, autoRepeat, timestamp))
        return false;
    const Key *key = find(code);
    return !key || !isOn(*key, target);
}

bool HeldKeys::deliverPress(int code, bool autoRepeat, quint64 timestamp, const QObject *target, bool pressesButton)
{
    const bool repeat = isRepeat(code, autoRepeat, timestamp);
    Key *key = find(code);
    if (!repeat) {
        if (!key) {
            m_keys.append(Key{code});
            key = &m_keys.last();
        }
        key->target = target;
        key->hadTarget = target != nullptr;
        key->down = true;
        key->pressedAt = timestamp;
        return true;
    }
    // A repeat of a key that went down before the window had the keyboard:
    // its first press went elsewhere, and so does the rest of it.
    if (!key) {
        m_keys.append(Key{code, nullptr, true, true, 0, timestamp});
        return false;
    }
    key->down = true;
    key->pressedAt = timestamp;
    return isOn(*key, target) && !pressesButton;
}

bool HeldKeys::deliverRelease(int code, bool autoRepeat, quint64 timestamp, const QObject *target, bool pressesButton)
{
    Key *key = find(code);
    // A key that went down elsewhere: its release presses nothing here.
    if (!key || !key->down)
        return true;
    if (autoRepeat)
        return isOn(*key, target) && !pressesButton;
    key->down = false;
    key->releasedAt = timestamp;
    return isOn(*key, target);
}

bool HeldKeys::anyDown() const
{
    for (const Key &key : m_keys) {
        if (key.down)
            return true;
    }
    return false;
}

void HeldKeys::moveTo(int code, const QObject *target)
{
    Key *key = find(code);
    if (!key || !key->down)
        return;
    key->target = target;
    key->hadTarget = target != nullptr;
}
