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

bool HeldKeys::isRepeat(int code, bool autoRepeat, quint64 timestamp) const
{
    const Key *key = find(code);
    if (autoRepeat || (key && key->down))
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
        return true;
    }
    // A repeat of a key that went down before the window had the keyboard:
    // its first press went elsewhere, and so does the rest of it.
    if (!key) {
        m_keys.append(Key{code, nullptr, true, true});
        return false;
    }
    key->down = true;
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
