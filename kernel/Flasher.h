#pragma once

// The firmware flashing dialogue with a device's boot loader: the loaded
// file, the two packet buffers, the confirmed-byte accounting and the one
// transition function both boot-loader dialects go through.
//
//   Idle ──load()──▶ Loaded ──boot loader online──▶ BootLoaderOnline
//                      ▲                                   │ ready / fallback
//                      │ watchdog before flashing          ▼
//                      └──────────────────────────── Flashing ◀─┐
//                                                    │  │       │ verify / ask again
//   Idle ◀── finished / error / abort / lost ────────┘  └───────┘
//
// The state follows the link status the kernel passes in with each event
// (the status also changes for reasons of its own, such as a dropped
// connection); the flasher keeps only the file and its counters.
//
// handle() never touches a socket, a timer or a signal: it returns an
// Outcome that the kernel carries out. The send step writes through a
// callback. While packet n goes out, packet n+1 is built on the global
// thread pool; each buffer has its own future, and every read, rebuild or
// reset of a buffer first waits for that buffer's job.

#include <QByteArray>
#include <QFuture>
#include <QList>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>

namespace flash {

// Packet layout of one boot loader.
struct Geometry
{
    uint32_t headerSize;     // image header, sent in front of packet 0
    uint32_t chunkSize;      // file bytes per packet
    uint32_t partialCrcSize; // bytes covered by the partial checksum
};

constexpr Geometry ModuleGeometry{112, 22528, 11264};
constexpr Geometry DashGeometry{164, 40960, 20480};
constexpr int ModuleBootLoaderId = 5;
constexpr int BlockSize = 16; // packet number, length, partial crc, chunk crc

// The module's boot loader: the fifth timeout report in a row gives up.
constexpr uint8_t ModuleTimeoutsToGiveUp = 5;
// The older dash boot loader: the connection is restarted at the fifth and
// tenth timeout report in a row and at every one from the sixteenth on.
constexpr uint8_t TextReconnectAfterFirst = 4;
constexpr uint8_t TextReconnectAfterSecond = 9;
constexpr uint8_t TextReconnectFrom = 16;

// The boot loader's error codes in a module ErrorMessage.
constexpr uint8_t ErrorBadFirmware = 0;
constexpr uint8_t ErrorTimeout = 3;
constexpr uint8_t ErrorSettingsSize = 4;

Geometry geometryFor(int deviceId);
// Geometry of the boot loader that will take a file loaded while `deviceId`
// is connected (the running module restarts into its boot loader).
Geometry geometryForLoad(int deviceId);

// Texts shown at the end of flashing.
extern const QString TextDone;
extern const QString TextLost;
extern const QString TextAbort;
extern const QString TextBadFile;
extern const QString TextTimeout;
extern const QString TextSettingsSize;
extern const QString TextRange;
extern const QString TextOldTimeout;
extern const QString TextOldRange;

} // namespace flash

// What the kernel has to do after one event, in this order: status, the
// watchdog, the keep-online timer, progress values, the firmware list,
// hideBusy, the info text, the version, reconnect, PrepareToFlash, the send
// step.
struct FlashOutcome
{
    enum class Timer { Keep, Start, Stop };

    int status = -1; // new link status (SocketStatus), -1 keeps it
    Timer watchdog = Timer::Keep;
    bool startKeepOnline = false;
    QList<uint> progress; // progressMoving values
    bool refreshFirmwares = false;
    bool hideBusy = false;
    QString info; // showInfoMessage text, empty for none
    bool clearFirmwareVersion = false;
    bool reconnect = false;    // abort the socket and connect again
    bool queuePrepare = false; // queue PrepareToFlash with the file size
    bool sendStep = false;
    bool dialogueRestarted = false; // the reply was taken up: reset the resend counter
};

class Flasher
{
public:
    enum class State { Idle, Loaded, BootLoaderOnline, Flashing };
    enum class Dialect { Module, Text };

    enum class Event {
        // the module boot loader's command replies
        ModuleSerial,        // DeviceSerialNum
        ModuleReady,         // ReadyToFlash, parameter: the size it expects
        ModuleVerify,        // FlashPacketVerify
        ModulePacketTimeout, // FlashPacketTimeout, parameter: packet wanted
        ModuleBadCrc,        // FlashPacketBadCrc, parameter: packet wanted
        ModuleError,         // ErrorMessage, code: the error
        ModuleAbort,         // FlashingAbort
        // lines of the older dash boot loader
        TextFlashReady,
        TextKeepAlive,       // "W"
        TextPacketTimeout,   // parameter: packet wanted
        TextBadCrc,          // parameter: packet wanted
        TextDone,
        TextOther,           // any other line that reaches the packet steps
        TextError,           // word: the second field
        TextFallback,        // no FLASHREADY within the fallback period
        // the watchdog
        Watchdog
    };

    struct Input
    {
        Event event = Event::Watchdog;
        int linkStatus = 0;
        int deviceId = 0;
        uint32_t parameter = 0;
        uint8_t code = 0;
        QString word;
    };

    // Writes one packet on the link; returns the bytes written, or -1 when
    // the link is not connected.
    using WriteFunction = std::function<qint64(const QByteArray &)>;

    Flasher() = default;
    ~Flasher();
    Flasher(const Flasher &) = delete;
    Flasher &operator=(const Flasher &) = delete;

    // Takes a firmware file. Refused (false, nothing kept) when it is not
    // longer than the image header of the boot loader that will take it.
    bool load(const QByteArray &file, int deviceId);
    bool isLoaded() const { return m_imageSize != 0; }
    State state(int linkStatus) const;

    FlashOutcome handle(const Input &input);

    // Builds packet `n` of `image` for the boot loader of `deviceId`. A
    // number beyond the last packet builds the last one; an image not longer
    // than its header gives no packet (empty).
    static QByteArray buildPacket(const QByteArray &image, int deviceId, uint32_t n);

    // The send step: starts the job for the next packet, writes the current
    // one and returns the progress value to report, or -1.
    int sendStep(int deviceId, const WriteFunction &write);

    // The progress maximum of a dialect goes back to 0 (a new dialogue).
    void resetProgressMaximum(Dialect dialect);

    // Empties the file, both buffers and the counters (waits for the jobs).
    void reset();

    const QByteArray &image() const { return m_image; }
    uint32_t imageSize() const { return m_imageSize; }
    uint32_t packetNumber() const { return m_packetNum; }
    uint32_t bytesDone() const { return m_bytesDone; }
    uint32_t lastChunkSize() const { return m_lastChunkSize; }
    uint8_t timeoutCount() const { return m_timeoutCount; }
    bool lastPacketGraceUsed() const { return m_lastPacketGrace; }

private:
    struct Buffer
    {
        QByteArray bytes;
        uint32_t packet = 0;
        bool valid = false;
        QFuture<QByteArray> job;
        uint32_t jobPacket = 0;
    };

    static int parity(uint32_t n) { return int(n & 1u); }
    static Dialect dialectOf(int deviceId);
    void settle(Buffer &buffer);
    void buildNow(int deviceId);
    void startJob(uint32_t n, int deviceId);
    void startFlashing(FlashOutcome &out, Dialect dialect);
    void confirmLastPacket();
    void finish(FlashOutcome &out, bool moduleDialect);
    void failModule(FlashOutcome &out, const QString &text);
    void lose(FlashOutcome &out);
    void textPacketSteps(const Input &in, FlashOutcome &out);

    QByteArray m_image;
    uint32_t m_imageSize = 0;
    uint32_t m_packetNum = 0;
    uint32_t m_bytesDone = 0;
    uint32_t m_lastChunkSize = 0;
    uint8_t m_timeoutCount = 0;
    bool m_lastPacketGrace = false;
    std::array<uint32_t, 2> m_progressMax{}; // by Dialect
    std::array<Buffer, 2> m_buffers;         // even, odd
};
