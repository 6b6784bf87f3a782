/*
 * Recognises flashing replies by an inclusive command range and reports a live-data mismatch as
 * new once per object, since nothing clears that flag.
 */
#include "KernelReplies.h"

namespace {
constexpr uint8_t kFirstFlashingReply = 37; // ReadyToFlash
constexpr uint8_t kLastFlashingReply = 42;  // FlashingAbort
} // namespace

KernelReplies::KernelReplies(QObject *parent)
    : QObject(parent)
{
}

bool KernelReplies::markLiveDataMismatch()
{
    if (m_liveDataMismatch)
        return false;
    m_liveDataMismatch = true;
    return true;
}

bool KernelReplies::isFlashingReply(uint8_t command)
{
    return command >= kFirstFlashingReply && command <= kLastFlashingReply;
}
