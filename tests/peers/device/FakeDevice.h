#pragma once

// A stand-in for the dash, the module or the module's boot loader on a
// loopback TCP port. It answers the requests the program relies on (the
// dash also its screen mode, trip and reference-lap requests and, once told
// their results, its two calibrations, and it keeps every settings section
// and lap it receives), can be told to misbehave in
// named ways, and records every message it received so a test can assert
// on what crossed the wire.
//
// Frames are built and read here with this file's own code, straight from
// the header table (offsets 0 start, 1 action, 2 type, 3 sender, 4 parameter,
// 8 crc, 12 length, 16 password area, 80 extra, 82 CR, 83 LF, 84 header crc),
// not with the program's codec: an offset mistake in one cannot hide behind
// the same mistake in the other.

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <optional>

class FakeDevice : public QObject
{
    Q_OBJECT
public:
    enum class Role { Dash, Pdm, PdmBootLoader };
    Q_ENUM(Role)

    // How every frame the device sends is spoiled while the mode is set.
    enum class Fault {
        None,
        SplitWrites,     // each frame written in pieces at splitOffsets(), each piece read on its own
        Silent,          // nothing is sent at all
        Garbage,         // noise bytes before each frame
        BadHeaderCrc,    // the header's own checksum is wrong
        BadPayloadCrc,   // a data message's payload checksum is wrong
        CloseMidMessage, // the connection closes after the first split offset (half the frame by default)
        WrongLength,     // a data header announces more bytes than follow
        CloseMidData     // commands go whole; the connection closes half way through the next data payload
    };
    Q_ENUM(Fault)

    // One message as the device read it from the program.
    struct Received
    {
        uint8_t action = 0;
        uint8_t type = 0;
        uint8_t sender = 0;
        uint32_t parameter = 0;
        uint32_t crc = 0;
        uint32_t length = 0;
        QByteArray passwordArea;
        uint8_t extra = 0;
        QByteArray payload;
        bool headerOk = false;  // start, CR LF and header checksum all right
        bool payloadOk = false; // payload checksum matches (true for commands)
        bool isCommand() const { return action == 1; }
        bool isData() const { return action == 0; }
    };

    // Bytes the dash puts on the stream before each payload.
    static constexpr int LeadInBytes = 1372;
    static constexpr int HeaderBytes = 88;
    static constexpr int DashImageBytes = 28876;
    static constexpr int PdmImageBytes = 40960;
    // Between two pieces the event loop turns once (a zero-time timer): the
    // dispatcher hands a readable socket its turn before any timer, so the
    // program reads each piece on its own, and the next piece is already
    // on the wire before the program's own stall timers can run. A pause
    // in milliseconds instead is measured on this process's clock, which a
    // busy machine stretches beyond any stall limit of the program.
    static constexpr int DefaultPieceGapMs = 0;

    explicit FakeDevice(Role role = Role::Dash, QObject *parent = nullptr);
    ~FakeDevice() override;

    // Listens on 127.0.0.1 (port 0: any free port).
    bool listen(quint16 port = 0);
    quint16 port() const;
    bool hasClient() const;

    Role role() const { return m_role; }
    void setRole(Role role) { m_role = role; }
    uint8_t senderByte() const;

    void setFault(Fault fault) { m_fault = fault; }
    Fault fault() const { return m_fault; }
    // Cut points (byte offsets into a frame) for SplitWrites and
    // CloseMidMessage.
    void setSplitOffsets(const QList<int> &offsets) { m_splitOffsets = offsets; }
    // A real pause between pieces, for a test about pauses (see
    // DefaultPieceGapMs).
    void setPieceGapMs(int ms) { m_pieceGapMs = ms; }
    void setAutoReply(bool on) { m_autoReply = on; }
    // Called for every message received before the built-in answers; return
    // true to answer it yourself (or not at all).
    void setResponder(std::function<bool(const Received &)> responder) { m_responder = std::move(responder); }

    // What the device reports about itself.
    void setFirmwareText(const QByteArray &fourChars) { m_firmware = fourChars.left(4); }
    void setSerialNumber(uint32_t serial) { m_serial = serial; }
    void setBoardVersion(uint8_t version) { m_boardVersion = version; }
    void setBoardVariant(uint8_t variant) { m_boardVariant = variant; }
    // The screen mode the dash shows; ChangeScreen sets it too.
    void setSkinMode(uint8_t mode) { m_skinMode = mode; }
    uint8_t skinMode() const { return m_skinMode; }
    // The trip counter the dash answers GetTrip with (hundreds of metres).
    void setTrip(uint32_t trip) { m_trip = trip; }
    void setEepromOk(bool ok) { m_eepromOk = ok; }
    // A module with a settings password: settings requests and uploads whose
    // password area is not this 64-byte digest are refused with
    // SettingsPasswordBad. Empty: no password.
    void setPasswordDigest(const QByteArray &digest) { m_passwordDigest = digest; }
    // The device's settings image (sent for GetSettings, compared by the sync
    // checks, replaced by a full upload; a dash section upload replaces its
    // section).
    void setImage(const QByteArray &image) { m_image = image; }
    QByteArray image() const { return m_image; }
    // The dash's log list, sent for GetLogFilesList 1 (GetLogFilesList 0
    // and ClearLogs are confirmed with the same command; ClearLogs empties
    // the list).
    void setLogList(const QByteArray &list) { m_logList = list; }
    // The log file sent for GetLogFile, whatever file it asks for, in
    // packets of `packetSize` bytes.
    void setLogFile(const QByteArray &file, int packetSize = 1024);
    // The dash's log files by their place in its list: GetLogFile n sends
    // file n (one that does not exist as empty); ClearLogs deletes them all.
    void setLogFiles(const QList<QByteArray> &files, int packetSize = 1024);
    // The reference-lap record the dash answers GetRefLap with, sent in the
    // compressed container; empty: the dash holds none. A lap the program
    // sends replaces it; EraseRefLap empties it (and is confirmed).
    void setRefLap(const QByteArray &record) { m_refLap = record; }
    QByteArray refLap() const { return m_refLap; }
    // The dash's answers to its two calibrations, each `delayMs` after the
    // command (the dash measures; the driver reaches the line and presses
    // the dash's button). Until one is set the dash does not answer that
    // command, as a dash whose GPS module is silent.
    // AccelerometerCalibration: the X value in the low half of the answer's
    // parameter, the Y value in the high half.
    void setAccelerometerCalibration(int16_t x, int16_t y, int delayMs = 0);
    // StartLineCalibration: the position (degrees) and course (degrees) at
    // the button, in the answer's password area as the dash writes them
    // (degrees x 10^7 + minutes x 10^5; hundredths of a degree).
    void setStartLineFix(double lat, double lon, double course, int delayMs = 0);

    // A dash image of zeros with the extra-settings marker in place.
    static QByteArray blankDashImage();
    // A module image of zeros whose word 0 is the checksum of the rest.
    static QByteArray blankPdmImage();

    // Frames of this device (its sender byte; the dash's lead-in before a
    // payload), spoiled by the current fault mode.
    void sendCommand(uint8_t command, uint32_t parameter = 0, uint8_t extra = 0,
                     const QByteArray &passwordArea = {});
    void sendData(uint8_t type, uint32_t parameter, const QByteArray &payload, uint8_t extra = 0);
    // Any bytes, written as they are (split when SplitWrites is set).
    void sendRaw(const QByteArray &bytes);
    void closeConnection();

    // A header exactly as the table lays it out; every field given.
    static QByteArray buildHeader(uint8_t action, uint8_t type, uint8_t sender, uint32_t parameter,
                                  uint32_t crc, uint32_t length, uint8_t extra = 0,
                                  const QByteArray &passwordArea = {});
    // Header (with crc and length of `payload`) + payload; `leadIn` bytes of
    // filler between them.
    static QByteArray buildFrame(uint8_t action, uint8_t type, uint8_t sender, uint32_t parameter,
                                 const QByteArray &payload, uint8_t extra = 0, int leadIn = 0);
    static QByteArray gunzip(const QByteArray &gzip);

    // ---- firmware flashing (the module's boot loader) ----
    // PrepareToFlash makes the boot loader answer ReadyToFlash with the size
    // and read the bare flash packets that follow (112-byte image header in
    // front of packet 0, then number, length, partial crc, crc, chunk).
    // A packet that checks out is confirmed with FlashPacketVerify.
    enum class FlashAnswer { BadCrc, PacketTimeout, Silence, Error, Abort };
    Q_ENUM(FlashAnswer)
    struct FlashPacket
    {
        uint32_t number = 0;
        uint32_t length = 0;
        int totalBytes = 0; // as written, image header included
        bool crcOk = false; // both checksums right
    };
    // Answers packet `number` with `answer` instead, the next `times` times
    // it arrives (`errorCode` goes in the extra byte of an Error).
    void setFlashAnswer(uint32_t number, FlashAnswer answer, int times = 1, uint8_t errorCode = 0);
    const QList<FlashPacket> &flashPackets() const { return m_flashPackets; }
    // The image header and the confirmed chunks, in order.
    QByteArray flashedImage() const { return m_flashedImage; }
    bool isReceivingFlash() const { return m_flashSize != 0; }
    // Every byte the program wrote, as it came (text lines included).
    QByteArray rawReceived() const { return m_raw; }

    const QList<Received> &received() const { return m_received; }
    void clearReceived() { m_received.clear(); }
    // Received messages of one action and type.
    QList<Received> receivedOf(uint8_t action, uint8_t type) const;

Q_SIGNALS:
    void clientConnected();
    void clientDisconnected();
    void messageReceived(const FakeDevice::Received &message);

private:
    void onNewConnection();
    void onReadyRead();
    void parseIncoming();
    void answer(const Received &message);
    void transmitFrame(QByteArray frame, bool isData);
    void queueWrite(const QByteArray &bytes, const QList<int> &cuts, bool closeAfter);
    void writeNextPiece();
    void sendLogPacketFrom(uint32_t offset);
    void answerLater(int delayMs, std::function<void()> send);
    void parseFlashPackets();

    Role m_role;
    Fault m_fault = Fault::None;
    QList<int> m_splitOffsets;
    int m_pieceGapMs = DefaultPieceGapMs;
    bool m_autoReply = true;
    std::function<bool(const Received &)> m_responder;

    QByteArray m_firmware = "0095";
    uint32_t m_serial = 12345;
    uint8_t m_boardVersion = 3;
    uint8_t m_boardVariant = 2;
    uint8_t m_skinMode = 0;
    uint32_t m_trip = 123456;
    bool m_eepromOk = true;
    QByteArray m_passwordDigest;
    QByteArray m_image;
    QByteArray m_logList;
    QByteArray m_logFile; // the file being sent
    QList<QByteArray> m_logFiles;
    bool m_logFilesByIndex = false;
    int m_logPacketSize = 1024;
    QByteArray m_refLap;
    struct Calibration
    {
        uint32_t parameter = 0;
        QByteArray passwordArea;
        int delayMs = 0;
    };
    std::optional<Calibration> m_accelerometerAnswer;
    std::optional<Calibration> m_startLineAnswer;

    QTcpServer m_server;
    QPointer<QTcpSocket> m_client;
    QByteArray m_inbox;
    QList<Received> m_received;

    struct Piece
    {
        QByteArray bytes;
        bool closeAfter = false;
    };
    QList<Piece> m_outbox;
    QTimer m_pieceTimer;

    struct FlashOverride
    {
        FlashAnswer answer = FlashAnswer::BadCrc;
        int times = 0;
        uint8_t code = 0;
    };
    QHash<uint32_t, FlashOverride> m_flashOverrides;
    QList<FlashPacket> m_flashPackets;
    QByteArray m_flashedImage;
    uint32_t m_flashSize = 0; // 0: not receiving flash packets
    uint32_t m_flashExpected = 0;
    QByteArray m_raw;
};

Q_DECLARE_METATYPE(FakeDevice::Received)
Q_DECLARE_METATYPE(FakeDevice::FlashPacket)
