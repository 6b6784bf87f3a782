#include "HeldKeys.h"

#include <QKeyEvent>

#include <algorithm>
#include <chrono>

namespace {

qint64 steadyMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

} // namespace

HeldKeys::KeyId HeldKeys::KeyId::of(const QKeyEvent &event)
{
    return KeyId(event.key(), event.nativeScanCode());
}

bool HeldKeys::KeyId::sameKey(const KeyId &other) const
{
    if (scanCode != 0 && other.scanCode != 0)
        return scanCode == other.scanCode;
    return code == other.code;
}

HeldKeys::HeldKeys(bool sameTimeRepeats, Clock clock)
    : m_sameTimeRepeats(sameTimeRepeats), m_clock(clock ? std::move(clock) : Clock(steadyMs))
{
}

HeldKeys::Key *HeldKeys::find(KeyId id)
{
    // The physical key first: a key named by its code alone (an event of
    // our own, with no scan code) matches by the code.
    for (const bool byScanCode : {true, false}) {
        for (Key &key : m_keys) {
            const bool scanCodes = key.id.scanCode != 0 && id.scanCode != 0;
            if (scanCodes == byScanCode && key.id.sameKey(id))
                return &key;
        }
    }
    return nullptr;
}

const HeldKeys::Key *HeldKeys::find(KeyId id) const
{
    return const_cast<HeldKeys *>(this)->find(id);
}

bool HeldKeys::isOn(const Key &key, const QObject *target)
{
    return key.hadTarget ? !key.target.isNull() && key.target == target : target == nullptr;
}

bool HeldKeys::quietTooLong(const Key &key) const
{
    return m_clock() - key.lastSign > kLetGoAfterMs;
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
    // Elsewhere a key held down repeats within a second or so; quiet for
    // longer, its release was lost. Told by the platform's times, which
    // stay right when the program was too busy to read its events; by the
    // program's own clock where the platform gives none.
    if (key.pressedAt == 0 || timestamp == 0)
        return !quietTooLong(key);
    // A time before its last press: the platform's clock went round.
    return timestamp >= key.pressedAt && timestamp - key.pressedAt <= quint64(kLetGoAfterMs);
}

bool HeldKeys::isRepeat(KeyId id, bool autoRepeat, quint64 timestamp) const
{
    const Key *key = find(id);
    if (autoRepeat || (key && stillHeld(*key, timestamp)))
        return true;
    return m_sameTimeRepeats && key && timestamp != 0 && timestamp == key->releasedAt;
}

bool HeldKeys::heldElsewhere(KeyId id, bool autoRepeat, quint64 timestamp, const QObject *target) const
{
    if (!isRepeat(id, autoRepeat, timestamp))
        return false;
    const Key *key = find(id);
    return !key || !isOn(*key, target);
}

// Keys let go a while ago are of no more use (a repeat stamped like its
// release follows at once): the list keeps only the keyboard's keys in use.
// A release whose press of the same time comes now is a repeat's, however
// long the program took to read the press.
void HeldKeys::forgetQuietKeys(quint64 timestamp)
{
    m_keys.erase(std::remove_if(m_keys.begin(), m_keys.end(),
                                [this, timestamp](const Key &key) {
                                    const bool pairedNow = timestamp != 0 && key.releasedAt == timestamp;
                                    return !key.down && quietTooLong(key) && !pairedNow;
                                }),
                 m_keys.end());
}

bool HeldKeys::deliverPress(KeyId id, bool autoRepeat, quint64 timestamp, const QObject *target, bool pressesButton)
{
    forgetQuietKeys(timestamp);
    const bool repeat = isRepeat(id, autoRepeat, timestamp);
    Key *key = find(id);
    if (!repeat) {
        if (!key) {
            m_keys.append(Key{id});
            key = &m_keys.last();
        }
        key->id = id;
        key->target = target;
        key->hadTarget = target != nullptr;
        key->down = true;
        key->pressedAt = timestamp;
        key->lastSign = m_clock();
        return true;
    }
    // A repeat of a key that went down before the window had the keyboard:
    // its first press went elsewhere, and so does the rest of it.
    if (!key) {
        Key elsewhere{id};
        elsewhere.hadTarget = true;
        m_keys.append(elsewhere);
        key = &m_keys.last();
        key->down = true;
        key->pressedAt = timestamp;
        key->lastSign = m_clock();
        return false;
    }
    key->down = true;
    key->pressedAt = timestamp;
    key->lastSign = m_clock();
    return isOn(*key, target) && !pressesButton;
}

bool HeldKeys::deliverRelease(KeyId id, bool autoRepeat, quint64 timestamp, const QObject *target, bool pressesButton)
{
    Key *key = find(id);
    // A key that went down elsewhere: its release presses nothing here.
    if (!key || !key->down)
        return true;
    key->lastSign = m_clock();
    if (autoRepeat)
        return isOn(*key, target) && !pressesButton;
    key->down = false;
    key->releasedAt = timestamp;
    return isOn(*key, target);
}

bool HeldKeys::anyDown() const
{
    return std::any_of(m_keys.cbegin(), m_keys.cend(),
                       [this](const Key &key) { return key.down && !quietTooLong(key); });
}

qint64 HeldKeys::msUntilLetGo() const
{
    qint64 longest = -1;
    const qint64 now = m_clock();
    for (const Key &key : m_keys) {
        if (key.down && !quietTooLong(key))
            longest = std::max(longest, kLetGoAfterMs - (now - key.lastSign));
    }
    return longest;
}

void HeldKeys::moveTo(KeyId id, const QObject *target)
{
    Key *key = find(id);
    if (!key || !key->down)
        return;
    key->target = target;
    key->hadTarget = target != nullptr;
}
