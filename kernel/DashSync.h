#pragma once

// What the program knows of the settings the dash holds, beyond what the
// sync check can tell.
//
// The sync check compares one checksum of the whole image, and one record
// of the image is out of its sight: the common settings record ends with
// the device checksum of its own bytes, and a checksum of that kind (no
// reflection, no final XOR) run over data followed by the data's own
// checksum ends in the same state whatever the data was. Two images that
// differ only inside that record give the same checksum, so a check that
// finds both alike says nothing about it. (The module's image carries its
// check word at its start, where the checksum over the image still sees
// every change.) Two facts make up for it:
//  - the sections changed here that the dash has not acknowledged
//    ("pending"; the kernel keeps them in the settings store, so that they
//    outlive a restart): while any waits, a check that finds both alike is
//    never taken for "synchronized";
//  - whether, on this link, the dash's copy of that record is known to be
//    the program's ("confirmed"): by the program's bytes of it
//    acknowledged, by the dash's image taken as the program's, or by a
//    verification that fetches the dash's image and compares it byte for
//    byte.
// A check that finds both alike while something waits or nothing is
// confirmed is followed by the verification: a dash without the waiting
// edit (or with a change of its own) brings the sync question; a dash that
// holds the program's bytes already (its acknowledgement lost with the
// link, say) is in sync, and nothing waits any more.
//
//   check answered ─ differ ──────────────────────────────────────▶ Ask
//        │ alike
//        ├─ nothing pending, confirmed ───────────────────────────▶ Synced
//        └─ Verify: request queued ─written quiet─▶ awaiting image
//                      │                              │ image
//                      │ written for the user         ├─ alike ───▶ Synced
//                      ▼                              └─ differs ─▶ Ask
//                   Idle (the user's download settles it)
//
// A change applied, or a check answered, while a verification is under way
// makes its image worthless (it may be older than the change): the image is
// dropped (None), and the check after the change decides, or a new request
// is made when that check has already answered.

#include <QByteArray>

#include <cstdint>

class DashSync
{
public:
    // The sections of the dash image, as an apply names them.
    enum Section : unsigned {
        SkinsSection = 1,
        SensorsSection = 2,
        CustomSensorsSection = 4,
        CommonSection = 8,
        CustomAnalogSection = 16,
        ExtraSection = 32,
        AllSections = 63,
    };

    enum class Verdict {
        None,   // nothing to do now
        Synced, // both hold the same settings
        Ask,    // the user chooses between the dash's settings and the program's
        Verify, // request the dash's image, quietly, and compare
    };

    // The sections a data message of `type` carries to the dash: every one
    // for the whole image (the dash takes the layout it has), none for a
    // message that is no settings section.
    static unsigned sectionsOf(uint8_t type);

    explicit DashSync(unsigned pending = 0)
        : m_pending(pending & AllSections)
    {
    }

    unsigned pending() const { return m_pending; }
    bool isConfirmed() const { return m_confirmed; }
    // The verification's request has gone: the next settings image from the
    // dash is its answer, to be compared and not taken.
    bool isAwaitingImage() const { return m_verification == Verification::AwaitingImage; }

    // The program's image changed in `sections`, which the dash has not got
    // yet. Returns whether the pending sections changed.
    bool changed(unsigned sections);
    // The program took the dash's image as its own: nothing waits, and the
    // dash's copy is known. Returns whether the pending sections changed.
    bool tookDevicesImage();
    // A message of the send queue was written to the dash (action 0 data,
    // 1 command): a data message's sections are on their way until the
    // dash acknowledges it; the settings request starts the awaited image
    // when it went quiet, and hands the check to the user's download when
    // it went for the user.
    void written(uint8_t action, uint8_t type, bool quiet);
    // The dash acknowledged the last message written. Returns whether the
    // pending sections changed.
    bool acknowledged();
    // The dash asked for the last message again: it did not take it.
    void resendAsked() { m_inFlight = 0; }
    // The send queue was emptied: a request not yet written is gone.
    void queueCleared();
    // The link went: nothing is on its way, nothing is known of the dash.
    void linkLost();

    // The dash answered the sync check (`alike`: it holds the checksum the
    // program sent).
    Verdict checkAnswered(bool alike);
    // After Verify: whether a request must be queued (false while one
    // waits in the queue already).
    bool verificationRequested();
    // The image the verification awaited, as the dash sent it; `own` is the
    // program's image and `covered` the number of its bytes the check
    // covers (the older layout's, for a dash of that firmware). Alike,
    // nothing waits any more (see pending()).
    Verdict imageArrived(const QByteArray &image, const QByteArray &own, int covered);

private:
    enum class Verification { Idle, Requested, AwaitingImage };

    unsigned m_pending = 0;
    unsigned m_inFlight = 0;
    bool m_confirmed = false;
    Verification m_verification = Verification::Idle;
    bool m_stale = false;    // the awaited image may be older than a change or an answer
    bool m_reverify = false; // a check answered alike while a stale image was awaited
};
