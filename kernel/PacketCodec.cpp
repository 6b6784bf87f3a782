/*
 * Builds and parses the fixed-size packet headers exchanged with the device, and prepares the
 * payloads that follow them. An outgoing packet runs through encodeOutgoing, which has dataMessage
 * compress a part of the settings images or commandMessage fill a header without payload, and then
 * serializes the result with encodeHeader. Two checksums are involved: header.crc, which for data
 * covers the payload as sent, and a separate one over the header bytes, computed last. The codec
 * functions keep no state between calls, so images, firmware value and device id come in with each
 * call.
 */
#include "PacketCodec.h"

#include "BinaryFields.h"
#include "CompressedContainer.h"
#include "DeviceCrc.h"
#include "RefLapAndStartLine.h"
#include "SettingsFiles.h"

#include <zlib.h>

#include <cmath>

using namespace proto;

// Writes crc and length exactly as given, so the caller must have set them for the payload that
// follows.
QByteArray PacketCodec::encodeHeader(const PacketHeader &header)
{
    QByteArray bytes(HeaderSize, '\0');
    char *p = bytes.data();
    p[OffStart] = char(StartByte);
    p[OffAction] = char(header.action);
    p[OffType] = char(header.type);
    p[OffSender] = char(header.sender);
    bin::put<uint32_t>(p, OffParameter, header.parameter);
    bin::put<uint32_t>(p, OffCrc, header.crc);
    bin::put<uint32_t>(p, OffLength, header.length);
    bin::putBytes(p, OffPasswordArea, PasswordAreaSize, header.passwordArea);
    p[OffExtra] = char(header.extra);
    p[OffReserved] = char(header.reserved);
    p[OffCr] = char(Cr);
    p[OffLf] = char(Lf);
    // Must stay the last write: it checksums the first HeaderCrcCoverage bytes of the buffer, so a
    // covered field changed afterwards would make decodeHeader report BadHeaderCrc.
    bin::put<uint32_t>(p, OffHeaderCrc, deviceCrc32(p, HeaderCrcCoverage));
    return bytes;
}

// Returns the parsed fields even when a fault is found, so the caller has to look at the fault
// before using them. Input shorter than a header gives a default header and BadFraming. The fault
// pointer may be null.
PacketHeader PacketCodec::decodeHeader(const QByteArray &bytes, HeaderFault *fault)
{
    PacketHeader header;
    if (bytes.size() < HeaderSize) {
        if (fault)
            *fault = HeaderFault::BadFraming;
        return header;
    }
    const char *p = bytes.constData();
    header.action = uint8_t(p[OffAction]);
    header.type = uint8_t(p[OffType]);
    header.sender = uint8_t(p[OffSender]);
    header.parameter = bin::get<uint32_t>(p, OffParameter);
    header.crc = bin::get<uint32_t>(p, OffCrc);
    header.length = bin::get<uint32_t>(p, OffLength);
    header.passwordArea = QByteArray(p + OffPasswordArea, PasswordAreaSize);
    header.extra = uint8_t(p[OffExtra]);
    header.reserved = uint8_t(p[OffReserved]);

    HeaderFault result = HeaderFault::None;
    // The first failing check wins: framing, then header checksum, then length. The length is thus
    // judged only once the checksum has matched, and only for data packets, against the limit of
    // their type.
    if (uint8_t(p[OffStart]) != StartByte || uint8_t(p[OffCr]) != Cr || uint8_t(p[OffLf]) != Lf)
        result = HeaderFault::BadFraming;
    else if (bin::get<uint32_t>(p, OffHeaderCrc) != deviceCrc32(p, HeaderCrcCoverage))
        result = HeaderFault::BadHeaderCrc;
    else if (header.isData() && header.length > maxPayloadLength(header.type))
        result = HeaderFault::LengthTooLarge;
    if (fault)
        *fault = result;
    return header;
}

// For data, the crc and length already in the header are replaced by those of the payload. For
// other actions the payload is dropped and the header goes out unchanged.
QByteArray PacketCodec::encodeMessage(PacketHeader header, const QByteArray &payload)
{
    if (!header.isData())
        return encodeHeader(header);
    header.crc = deviceCrc32(payload);
    header.length = uint32_t(payload.size());
    return encodeHeader(header) + payload;
}

bool PacketCodec::isWriteAllowed(uint8_t action, uint8_t type, int linkStatus, int deviceId)
{
    // The model check comes first, so neither link status nor KeepOnline lets through a packet
    // that does not belong to this device.
    if (!isForModel(action, type, deviceId))
        return false;
    if (action != ActionCommand || type == cmd::KeepOnline)
        return true;
    // Commands other than KeepOnline need an online link, except for a module in its boot loader,
    // which accepts them in any link status.
    return linkStatus == StatusOnline || deviceId == DevicePdmBootLoader;
}

// Upper limit that decodeHeader puts on the announced length. Types sent compressed are bounded by
// packedBound of their unpacked size; the logo, sent as it is, and log data have limits of their
// own.
uint32_t PacketCodec::maxPayloadLength(uint8_t type)
{
    switch (type) {
    case data::AllData:
        return packedBound(DashImageSize);
    case data::CommonSettingsData:
        return packedBound(DashCommonSize);
    case data::AllSensorData:
        return packedBound(DashSensorsSize);
    case data::AllCustomSensorData:
        return packedBound(DashCustomSensorsSize);
    case data::SkinsPosData:
        return packedBound(DashSkinsSize);
    case data::CustomAnalogSensorsData:
        return packedBound(DashCustomAnalogSize);
    case data::PdmCommonSettings:
    case data::PdmDefaultCommonSettings:
        return packedBound(PdmImageSize);
    case data::DashExtraSettingsData:
        return packedBound(DashExtraSize);
    case data::RefLapData:
        return packedBound(uint32_t(reflap::MaxRecordSize));
    case data::UserLogoData:
        return uint32_t(settingsFiles::MaxLogoContainerSize);
    case data::LogFileData:
        return MaxLogPacketLength;
    default:
        return MaxOtherPayloadLength;
    }
}

// An unknown firmware, value 0, counts as current and gets the full size.
int PacketCodec::dashImageSizeFor(double firmwareValue)
{
    return isLegacyDashFirmware(firmwareValue) ? DashLegacyImageSize : DashImageSize;
}

QByteArray PacketCodec::pdmPasswordArea(const QByteArray &pdmImage)
{
    // The size test must come before the flag is read, as at() needs a valid index. An image that
    // is too short or has the flag clear yields an empty area.
    if (pdmImage.size() <= PdmPasswordFlagOffset
        || !(uint8_t(pdmImage.at(PdmPasswordFlagOffset)) & PdmPasswordFlagMask))
        return {};
    return pdmImage.mid(PdmPasswordHashOffset, PasswordAreaSize);
}

namespace {

// mid() clips at the end of the image, so a short image gives a shorter section, and an offset
// past the end gives an empty payload.
QByteArray gzipSection(const QByteArray &image, int offset, int size)
{
    return gzipCompress(image.mid(offset, size));
}

} // namespace

// The caller's parameter is used only for the reference lap and the logo; other types carry
// GzipParameter. A type not listed yields an empty payload of length 0.
OutgoingMessage PacketCodec::dataMessage(uint8_t type, uint32_t callerParameter, const OutgoingSources &sources)
{
    OutgoingMessage out;
    out.header.action = ActionData;
    out.header.type = type;
    out.header.parameter = GzipParameter;
    const QByteArray &dash = sources.dashImage;

    switch (type) {
    case data::AllData:
        out.payload = gzipSection(dash, 0, dashImageSizeFor(sources.dashFirmwareValue));
        break;
    case data::CommonSettingsData:
        out.payload = gzipSection(dash, DashCommonOffset, DashCommonSize);
        break;
    case data::AllSensorData:
        out.payload = gzipSection(dash, DashSensorsOffset, DashSensorsSize);
        break;
    case data::AllCustomSensorData:
        out.payload = gzipSection(dash, DashCustomSensorsOffset, DashCustomSensorsSize);
        break;
    case data::SkinsPosData:
        out.payload = gzipSection(dash, DashSkinsOffset, DashSkinsSize);
        break;
    case data::CustomAnalogSensorsData:
        out.payload = gzipSection(dash, DashCustomAnalogOffset, DashCustomAnalogSize);
        break;
    case data::PdmCommonSettings:
    case data::PdmDefaultCommonSettings:
        out.payload = gzipSection(sources.pdmImage, 0, PdmImageSize);
        out.header.passwordArea = pdmPasswordArea(sources.pdmImage);
        break;
    case data::DashExtraSettingsData:
        out.payload = gzipSection(dash, DashExtraOffset, DashExtraSize);
        break;
    case data::RefLapData:
        out.payload = container::pack(sources.refLapRecord);
        out.header.parameter = callerParameter;
        break;
    case data::UserLogoData:
        out.payload = sources.userLogo;
        out.header.parameter = callerParameter;
        break;
    default:
        break;
    }
    // Taken after the switch because it covers the payload as transmitted, compressed or packed,
    // not the source image.
    out.header.crc = deviceCrc32(out.payload);
    out.header.length = uint32_t(out.payload.size());
    return out;
}

// Commands have no payload, so the sync checks use the crc field to carry the checksum of the
// local image instead.
OutgoingMessage PacketCodec::commandMessage(uint8_t command, uint32_t parameter, const CommandContext &context)
{
    OutgoingMessage out;
    out.header.action = ActionCommand;
    out.header.type = command;
    out.header.parameter = parameter;
    switch (command) {
    case cmd::KeepOnline:
        out.header.extra = context.skinMode;
        break;
    case cmd::CheckSettingsSync:
        if (context.deviceId == DeviceDash) {
            const int size = dashImageSizeFor(context.dashFirmwareValue);
            // The length is capped by the bytes actually held, so an image shorter than the layout
            // is not read past its end.
            out.header.crc = deviceCrc32(context.dashImage.constData(),
                                         uint32_t(qMin<qsizetype>(size, context.dashImage.size())));
        }
        break;
    case cmd::GetSettings:
        if (context.deviceId == DevicePdm)
            out.header.passwordArea = pdmPasswordArea(context.pdmImage);
        break;
    case cmd::CheckPdmSettingsSync:
        out.header.crc = deviceCrc32(context.pdmImage.constData(),
                                     uint32_t(qMin<qsizetype>(PdmImageSize, context.pdmImage.size())));
        break;
    default:
        break;
    }
    return out;
}

QByteArray PacketCodec::encodeOutgoing(uint8_t action, uint8_t type, uint32_t parameter,
                                       const OutgoingSources &sources, const CommandContext &context)
{
    const OutgoingMessage message = action == ActionData ? dataMessage(type, parameter, sources)
                                                         : commandMessage(type, parameter, context);
    PacketHeader header = message.header;
    // commandMessage stamps ActionCommand for every action that is not data, so the caller's real
    // action has to be put back before encoding.
    header.action = action;
    return encodeHeader(header) + (header.isData() ? message.payload : QByteArray());
}

// Empty input, or a failed deflate setup, returns an empty array rather than an empty gzip stream.
QByteArray gzipCompress(const QByteArray &input)
{
    if (input.isEmpty())
        return {};

    z_stream stream{};
    if (deflateInit2(&stream, GzipLevel, Z_DEFLATED, GzipWindowBits, GzipMemLevel, Z_DEFAULT_STRATEGY) != Z_OK)
        return {};

    QByteArray output;
    char buffer[GzipChunkSize];
    const qsizetype total = input.size();
    qsizetype offset = 0;
    bool failed = false;
    while (offset < total && !failed) {
        const qsizetype piece = qMin<qsizetype>(GzipChunkSize, total - offset);
        // Only the final piece may finish the stream. An input of two and a half chunks is fed as
        // three pieces, the first two with Z_NO_FLUSH and the third with Z_FINISH.
        const bool last = offset + piece == total;
        stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(input.constData() + offset));
        stream.avail_in = uInt(piece);
        do {
            stream.next_out = reinterpret_cast<Bytef *>(buffer);
            stream.avail_out = uInt(sizeof buffer);
            if (deflate(&stream, last ? Z_FINISH : Z_NO_FLUSH) == Z_STREAM_ERROR) {
                failed = true;
                break;
            }
            // A completely filled buffer means deflate may still hold output, so it is called
            // again until some room is left over. Moving on earlier would lose bytes.
            output.append(buffer, qsizetype(sizeof buffer - stream.avail_out));
        } while (stream.avail_out == 0);
        offset += piece;
    }
    deflateEnd(&stream);
    return output;
}

// Skips the first character and parses the rest, so a tail of 1.25 gives 1.25 whatever precedes
// it. Wrong length or an unparsable tail gives 0, meaning unknown.
double dashFirmwareValue(const QString &firmwareVersion)
{
    if (firmwareVersion.size() != FirmwareVersionTextLength)
        return 0;
    bool ok = false;
    const double value = firmwareVersion.mid(1).toDouble(&ok);
    return ok && std::isfinite(value) ? value : 0;
}

bool isLegacyDashFirmware(double firmwareValue)
{
    // The lower bound keeps the unknown value 0 from counting as legacy; a value equal to
    // ExtraSettingsFirmwareVersion is already current.
    return firmwareValue > 0 && firmwareValue < ExtraSettingsFirmwareVersion;
}
