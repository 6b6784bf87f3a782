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
//
// The received bytes and the retry count live with the kernel (the link
// reads them too); this class keeps the announced size and decides.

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

    enum class Reply { None, Verify, CrcBad };

    struct PacketStep
    {
        bool accepted = false;  // the payload was appended
        Reply reply = Reply::None;
        uint32_t replyOffset = 0; // bytes held after this step
        bool complete = false;  // the announced size is reached
        unsigned progress = 0;  // percent while incomplete, at least 1
    };

    enum class WatchdogStep { AskAgain, GiveUp };

    explicit KernelLogTransfer(QObject *parent = nullptr);

    uint32_t totalSize() const { return m_totalSize; }
    // The dash's answer to GetLogFile carries the file size.
    void setAnnouncedSize(uint32_t size) { m_totalSize = size; }
    void reset() { m_totalSize = 0; }

    // One valid LogFileData packet with header parameter `parameter`.
    // A packet that is taken is appended to `buffer`.
    PacketStep onPacket(uint32_t parameter, const QByteArray &payload, QByteArray &buffer,
                        uint32_t firmwareNumber);

    // The watchdog expired: counts the retry in `retryCount`.
    static WatchdogStep onWatchdog(uint8_t &retryCount, bool linkOffline);

    // Whether the finished file unpacks to something: only such a file is
    // kept.
    static bool isReadableLog(const QByteArray &file);

    // Where a downloaded log named `name` is stored: always directly inside
    // `dataFolder`. Path separators and control characters in the name
    // become "_", so no name can reach another folder.
    static QString storagePath(const QString &dataFolder, const QString &name);

    enum class StoreResult { Stored, Failed };
    // Replaces a file of that name with `bytes` once they are all written;
    // on any failure the file of that name stays as it was.
    static StoreResult store(const QString &path, const QByteArray &bytes);

private:
    uint32_t m_totalSize = 0;
};
