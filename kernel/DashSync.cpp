/*
 * Tracks which settings sections still wait to reach the dash and whether both sides are known to
 * match. changed() marks sections pending, written() notes those on their way, and acknowledged()
 * clears them. When an answer is alike but does not settle the matter, checkAnswered() asks for an
 * image check, which verificationRequested(), written() and imageArrived() carry from request to
 * verdict. A change made in between marks that image stale.
 */
#include "DashSync.h"

#include "Protocol.h"

unsigned DashSync::sectionsOf(uint8_t type)
{
    switch (type) {
    case proto::data::AllData: return AllSections;
    case proto::data::SkinsPosData: return SkinsSection;
    case proto::data::AllSensorData: return SensorsSection;
    case proto::data::AllCustomSensorData: return CustomSensorsSection;
    case proto::data::CommonSettingsData: return CommonSection;
    case proto::data::CustomAnalogSensorsData: return CustomAnalogSection;
    case proto::data::DashExtraSettingsData: return ExtraSection;
    default: return 0;
    }
}

bool DashSync::changed(unsigned sections)
{
    sections &= AllSections;
    if (sections == 0)
        return false;
    // Bytes on their way are no longer the program's bytes of these sections.
    m_inFlight &= ~sections;
    // A change to another section leaves m_confirmed as it is; acknowledging the common section
    // sets it again.
    if (sections & CommonSection)
        m_confirmed = false;
    if (m_verification != Verification::Idle)
        m_stale = true;
    const unsigned before = m_pending;
    m_pending |= sections;
    // False when these sections were all pending already, so a repeated edit reports nothing new.
    return m_pending != before;
}

bool DashSync::tookDevicesImage()
{
    m_inFlight = 0;
    m_confirmed = true;
    if (m_verification != Verification::Idle)
        m_stale = true;
    const bool wasPending = m_pending != 0;
    m_pending = 0;
    return wasPending;
}

void DashSync::written(uint8_t action, uint8_t type, bool quiet)
{
    if (action == proto::ActionData) {
        // Replaced, not added to: an acknowledgement covers just the latest data write.
        m_inFlight = sectionsOf(type);
        return;
    }
    m_inFlight = 0;
    if (type != proto::cmd::GetSettings || m_verification != Verification::Requested)
        return;
    if (quiet) {
        m_verification = Verification::AwaitingImage;
    } else {
        // The user asked for the same image: it is downloaded and taken,
        // which settles the check.
        m_verification = Verification::Idle;
        m_stale = m_reverify = false;
    }
}

bool DashSync::acknowledged()
{
    if (m_inFlight == 0)
        return false;
    if (m_inFlight & CommonSection)
        m_confirmed = true;
    const unsigned before = m_pending;
    // A section changed again after it was written has left m_inFlight, so it stays pending here.
    m_pending &= ~m_inFlight;
    m_inFlight = 0;
    return m_pending != before;
}

void DashSync::queueCleared()
{
    // Once written, a quiet request is AwaitingImage and outlives the queue.
    if (m_verification == Verification::Requested) {
        m_verification = Verification::Idle;
        m_stale = m_reverify = false;
    }
}

void DashSync::linkLost()
{
    // m_pending is kept: losing the link does not deliver the waiting sections.
    m_inFlight = 0;
    m_confirmed = false;
    m_verification = Verification::Idle;
    m_stale = m_reverify = false;
}

DashSync::Verdict DashSync::checkAnswered(bool alike)
{
    if (m_verification != Verification::Idle)
        m_stale = true;
    m_reverify = false;
    if (!alike)
        return Verdict::Ask;
    if (m_pending == 0 && m_confirmed)
        return Verdict::Synced;
    if (m_verification == Verification::AwaitingImage) {
        // The image on its way was asked for before this answer: a new
        // request follows it.
        m_reverify = true;
        return Verdict::None;
    }
    // A request still in the queue goes after this answer: its image tells.
    m_stale = false;
    return Verdict::Verify;
}

bool DashSync::verificationRequested()
{
    if (m_verification == Verification::Requested)
        return false;
    m_verification = Verification::Requested;
    m_stale = m_reverify = false;
    return true;
}

DashSync::Verdict DashSync::imageArrived(const QByteArray &image, const QByteArray &own, int covered)
{
    m_verification = Verification::Idle;
    // The state moved on after the request, so this image is dropped uncompared; m_reverify
    // decides whether another is asked for.
    if (m_stale) {
        m_stale = false;
        const bool again = m_reverify;
        m_reverify = false;
        return again ? Verdict::Verify : Verdict::None;
    }
    // Just the first covered bytes count: with covered 4, a 6-byte image and 5 own bytes are
    // compared over 4, while a 3-byte image is never alike.
    const bool alike = covered > 0 && image.size() >= covered && own.size() >= covered
                       && image.left(covered) == own.left(covered);
    if (!alike)
        return Verdict::Ask;
    // The dash holds the program's bytes: whatever waited has reached it.
    m_confirmed = true;
    m_pending = 0;
    return Verdict::Synced;
}
