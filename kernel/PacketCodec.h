#pragma once

// The packet header and the bytes on the wire: building a message (header,
// payload, both checksums) and reading a header back. No state, no QObject;
// safe on any thread.

#include "Protocol.h"

#include <QByteArray>
#include <QMetaType>
#include <QString>

#include <cstdint>

struct PacketHeader
{
    uint8_t action = proto::ActionCommand;
    uint8_t type = 0;
    uint8_t sender = proto::SenderClient;
    uint32_t parameter = 0;
    uint32_t crc = 0;
    uint32_t length = 0;
    QByteArray passwordArea; // up to 64 bytes; shorter is padded with zeros
    uint8_t extra = 0;
    uint8_t reserved = 0;

    bool isData() const { return action == proto::ActionData; }
    bool isCommand() const { return action == proto::ActionCommand; }
};
Q_DECLARE_METATYPE(PacketHeader)

// Why a header was turned down.
enum class HeaderFault {
    None,
    BadFraming,    // byte 82/83 are not CR LF
    BadHeaderCrc,  // word 84 is not the checksum of bytes 0..83
    LengthTooLarge // a data header announces more than its type's PacketCodec::maxPayloadLength
};
Q_DECLARE_METATYPE(HeaderFault)

// What a device is sent for a data message of a given type, and the inputs
// the choice depends on. The images are taken as they are held; a section
// that lies beyond a short image is cut to what exists.
struct OutgoingSources
{
    QByteArray dashImage;
    QByteArray pdmImage;
    QByteArray refLapRecord; // the stored reference-lap record, empty when none
    QByteArray userLogo;     // already a compressed container
    double dashFirmwareValue = 0;
};

// The facts about the link that change a command header.
struct CommandContext
{
    int deviceId = proto::DeviceDash;
    uint8_t skinMode = 0;
    QByteArray dashImage;
    QByteArray pdmImage;
    double dashFirmwareValue = 0;
};

struct OutgoingMessage
{
    PacketHeader header; // crc, length and parameter already final
    QByteArray payload;  // empty for commands
};

class PacketCodec
{
public:
    // The 88 header bytes: start byte, CR LF and the header crc are set here;
    // every other field is taken from `header` as it stands.
    static QByteArray encodeHeader(const PacketHeader &header);

    // Reads 88 bytes (more are ignored). `fault` tells why a header is not
    // acceptable; the fields are filled in either case.
    static PacketHeader decodeHeader(const QByteArray &bytes, HeaderFault *fault = nullptr);

    // Header plus payload. For a data message crc and length are computed
    // from the payload (an empty payload gives crc 0xFFFFFFFF, length 0).
    static QByteArray encodeMessage(PacketHeader header, const QByteArray &payload = {});

    // The message this program writes for a data message of `type`: the
    // payload by the table of data types (gzip sections of the images, the
    // reference lap as a compressed container, the logo as held), the header
    // parameter (255 unless the type keeps the caller's), the password area
    // for module images, crc and length.
    static OutgoingMessage dataMessage(uint8_t type, uint32_t callerParameter, const OutgoingSources &sources);

    // The header this program writes for a command: the skin mode in a
    // keep-alive, the image checksums of the two sync checks and the module's
    // password digest in a settings request.
    static OutgoingMessage commandMessage(uint8_t command, uint32_t parameter, const CommandContext &context);

    // The bytes of either kind: action 0 gives dataMessage, anything else
    // commandMessage. This is the whole body of writing one request.
    static QByteArray encodeOutgoing(uint8_t action, uint8_t type, uint32_t parameter,
                                     const OutgoingSources &sources, const CommandContext &context);

    // Whether a request may be written now to the device of model
    // `deviceId`: never one meant for the other kind of device; else data
    // messages and keep-alives always, other commands only while the link is
    // online or the module's boot loader is connected.
    static bool isWriteAllowed(uint8_t action, uint8_t type, int linkStatus, int deviceId);

    // The module's password digest for the header when its image says a
    // password is set, else empty (64 zero bytes on the wire).
    static QByteArray pdmPasswordArea(const QByteArray &pdmImage);

    // The size of the dash image that firmware of this version value holds.
    static int dashImageSizeFor(double firmwareValue);

    // The longest payload a received data header of `type` may announce:
    // the settings images and sections as they are or packed, a reference
    // lap of the largest record the lap timer takes, a logo within the
    // dash's limit, a generous log packet, and 64 KiB for anything else.
    static uint32_t maxPayloadLength(uint8_t type);
};

// gzip stream of `input` (deflate level 9, 32 KiB window); empty for an empty
// input or when the compressor cannot start.
QByteArray gzipCompress(const QByteArray &input);

// The dash's firmware version as a number: characters 2 to 5 of a
// five-character text ("00.95" gives 0.95, "S0.00" gives 0); 0 for any other
// length or text that is not a number.
double dashFirmwareValue(const QString &firmwareVersion);

// True for firmware that knows only the 16588-byte image.
bool isLegacyDashFirmware(double firmwareValue);
