#pragma once

// Downloading one log file from the dash: the decision for every packet and
// every silent period, and where the finished file goes.
//
//   Idle ──GetLogFile written (15 s watchdog)──▶ Requested
//                                                  │ size announced, packets
//                                                  ▼
//            ┌── packet out of place: CrcBad(offset) ── Receiving (5 s watchdog)
//            │   packet taken: Verify(new count) ─────▶ │
//            └──────────────────────────────────────────┘ last byte
//                                                  ▼
//                                   Complete: checked by unpacking, stored as .olog
//   Requested/Receiving ──silent period──▶ CrcBad(offset) again, at most
//   MaxRetries times; the next one (or one while offline) gives up.
//   Requested ──size above MaxFileSize──▶ Refused: packets ignored until the
//   next request.
//
// The received bytes and the retry count live with the kernel (the link
// reads them too); this class keeps the announced size and decides.

#include "OlogFormat.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <cstdint>

class KernelLogTransfer : public QObject
{
    Q_OBJECT
public:
    // Above this firmware number a packet's parameter is the offset of its
    // end within the file; up to it the first packet's parameter is the size.
    static constexpr uint32_t AbsoluteOffsetFirmware = 114;
    static constexpr int MaxRetries = 5;
    static constexpr int FirstPacketWaitMs = 15000;
    static constexpr int PacketWaitMs = 5000;
    static constexpr int WatchdogAfterFileMs = 6000;
    static constexpr const char *FileSuffix = ".olog";
    // The largest log taken: the log reader's own cap. A dash that announces
    // more is refused before anything is buffered.
    static constexpr uint32_t MaxFileSize = uint32_t(olog::MaxOlogDataSize);

    enum class Reply { None, Verify, CrcBad };

    struct PacketStep
    {
        bool accepted = false;  // the payload was appended
        Reply reply = Reply::None;
        uint32_t replyOffset = 0; // bytes held after this step
        bool complete = false;  // the announced size is reached
        unsigned progress = 0;  // percent while incomplete, at least 1
        bool refused = false;   // the packet announced a size above MaxFileSize
    };

    enum class WatchdogStep { AskAgain, GiveUp };

    explicit KernelLogTransfer(QObject *parent = nullptr);

    uint32_t totalSize() const { return m_totalSize; }
    // A file is asked for: a refusal of the one before ends.
    void begin()
    {
        m_totalSize = 0;
        m_refused = false;
    }
    // The dash's answer to GetLogFile carries the file size. False when no
    // log may be that large: the transfer is refused, and its packets are
    // ignored until the next file is asked for.
    bool setAnnouncedSize(uint32_t size);
    void reset() { m_totalSize = 0; }

    // One valid LogFileData packet with header parameter `parameter`.
    // A packet that is taken is appended to `buffer`, never past the
    // announced size.
    PacketStep onPacket(uint32_t parameter, const QByteArray &payload, QByteArray &buffer,
                        uint32_t firmwareNumber);

    // The watchdog expired: counts the retry in `retryCount`.
    static WatchdogStep onWatchdog(uint8_t &retryCount, bool linkOffline);

    // Whether the finished file unpacks to something: only such a file is
    // kept.
    static bool isReadableLog(const QByteArray &file);

    // Where a downloaded log named `name` is stored: always directly inside
    // `dataFolder`. Path separators and control characters in the name
    // become "_", so no name can reach another folder. ".olog" is added
    // unless the name ends with it (in any case).
    static QString storagePath(const QString &dataFolder, const QString &name);

    enum class StoreResult { Stored, Failed };
    // Replaces a file of that name with `bytes` once they are all written;
    // on any failure the file of that name stays as it was.
    static StoreResult store(const QString &path, const QByteArray &bytes);

private:
    uint32_t m_totalSize = 0;
    bool m_refused = false;
};
