#pragma once

// The numbers of the device link in one place: byte offsets of the packet
// header, the sizes of the payloads, and the intervals of the receive and
// send machinery. The codec, the receive parser, the send queue, the reply
// handlers and the flasher all read them from here.

#include <cstdint>

namespace proto {

// ---- Packet header (88 bytes, multi-byte fields little-endian) ----
constexpr int HeaderSize = 88;
constexpr int OffStart = 0;         // always StartByte
constexpr int OffAction = 1;        // ActionTypes: 0 data message, 1 command
constexpr int OffType = 2;          // MessageDataTypes or CommandsEnum
constexpr int OffSender = 3;        // DeviceModelId of the sender
constexpr int OffParameter = 4;     // u32
constexpr int OffCrc = 8;           // u32: payload crc, or an image crc for the sync checks
constexpr int OffLength = 12;       // u32: payload length of a data message
constexpr int OffPasswordArea = 16; // 64 bytes
constexpr int PasswordAreaSize = 64;
constexpr int OffExtra = 80;        // one extra parameter byte
constexpr int OffReserved = 81;
constexpr int OffCr = 82;
constexpr int OffLf = 83;
constexpr int OffHeaderCrc = 84;    // u32
constexpr int HeaderCrcCoverage = 84; // the header crc covers bytes 0 to 83

// Start-line reply: position and heading in the password area.
constexpr int OffStartLineLat = 16;
constexpr int OffStartLineLon = 20;
constexpr int OffStartLineCourse = 24;

constexpr uint8_t StartByte = 0x68;
constexpr uint8_t Cr = 0x0D;
constexpr uint8_t Lf = 0x0A;

constexpr uint8_t ActionData = 0;    // oKiroEnums::FlashData
constexpr uint8_t ActionCommand = 1; // oKiroEnums::CommandMessage
constexpr uint8_t FirstInvalidAction = 2;

// Sender byte values.
constexpr uint8_t SenderDash = 0;
constexpr uint8_t SenderDashBootLoader = 1;
constexpr uint8_t SenderPdm = 4;
constexpr uint8_t SenderPdmBootLoader = 5;
constexpr uint8_t SenderClient = 6; // this program, in every header it writes

// ---- Payloads ----
// The dash puts this many bytes in front of every payload it sends. They are
// counted neither in the header's length nor in its crc.
constexpr int DashLeadInSize = 1372;

// Settings images and their sections (offsets into the dash image).
constexpr int DashImageSize = 28876;
constexpr int DashLegacyImageSize = 16588;
constexpr int PdmImageSize = 40960;
constexpr int DashSkinsOffset = 0, DashSkinsSize = 2040;
constexpr int DashSensorsOffset = 2040, DashSensorsSize = 1920;
constexpr int DashCustomSensorsOffset = 3960, DashCustomSensorsSize = 1920;
constexpr int DashCommonOffset = 5880, DashCommonSize = 980;
constexpr int DashCustomAnalogOffset = 6860, DashCustomAnalogSize = 9728;
constexpr int DashExtraOffset = 16588, DashExtraSize = 12288;
constexpr uint32_t DashExtraMarker = 0x70809000;

// PDM image: bit 7 of byte 19 says a settings password is set; its digest
// is bytes 20 to 83 and travels in the header's password area.
constexpr int PdmPasswordFlagOffset = 19;
constexpr uint8_t PdmPasswordFlagMask = 0x80;
constexpr int PdmPasswordHashOffset = 20;
constexpr int PdmSerialOffset = 4;

constexpr int PdmRealtimeSize = 400;
constexpr int DashAdcRawSize = 32;
constexpr int LogListRecordSize = 9;

// Payload lengths the receive side accepts from a header, by data type
// (PacketCodec::maxPayloadLength): checked before anything is reserved, so
// a corrupt or hostile length field can never make the program reserve
// gigabytes, while every message a device may really send passes.
//
// A settings image or section in any of its forms: plain, or packed as a
// gzip stream or a compressed container, neither of which exceeds zlib's
// worst case for incompressible bytes plus the gzip wrapper's 12 extra
// bytes of header and trailer.
constexpr uint32_t packedBound(uint32_t plain)
{
    return plain + (plain >> 12) + (plain >> 14) + (plain >> 25) + 13 + 12;
}
// One packet of a log file: far more than the dash ever puts in one.
constexpr uint32_t MaxLogPacketLength = 1u << 20;
// Every other type (live data, board information, log lists, raw values):
// small blocks, with headroom for a device whose block grew a little.
constexpr uint32_t MaxOtherPayloadLength = 65536;

// Header parameter of every gzip data message and of types without payload.
constexpr uint32_t GzipParameter = 255;

// gzip: deflate level 9 inside a gzip wrapper (window bits 15 + 16), fed in
// pieces of 32 KiB.
constexpr int GzipLevel = 9;
constexpr int GzipWindowBits = 31;
constexpr int GzipMemLevel = 8;
constexpr int GzipChunkSize = 32768;

// The dash's firmware version text is five characters ("00.95"); versions
// from 0.945 on hold the extra-settings block.
constexpr int FirmwareVersionTextLength = 5;
constexpr double ExtraSettingsFirmwareVersion = 0.945;

// ---- Receive side ----
constexpr int HeaderStallMs = 50;     // gap inside a header
constexpr int PayloadStallMs = 3000;  // gap inside a payload
constexpr int BadHeadersToDisconnect = 21;

// ---- Send side ----
constexpr int PumpIntervalMs = 400;
constexpr int ReplyWaitTicks = 300; // 120 s at 400 ms
constexpr int BusyTimeoutMs = 3000;
constexpr int ReceiveWatchdogMs = 6000;
constexpr int ReceiveWatchdogLogMs = 12000;
constexpr int SocketWriteWaitMs = 100;

// ---- Link supervision and log transfer ----
constexpr int KeepOnlineIntervalMs = 1000;
constexpr int FlashingWatchdogMs = 10000;
constexpr int OldBootLoaderMs = 4000;
constexpr int LogFirstPacketMs = 15000;
constexpr int LogPacketMs = 5000;
constexpr int LogMaxRetries = 5;
constexpr uint8_t LogAbsoluteOffsetFirmware = 114; // above it a log packet's parameter is its end offset

// Command numbers the link machinery itself uses (CommandsEnum values).
namespace cmd {
constexpr uint8_t KeepOnline = 0;
constexpr uint8_t SerialHashRequest = 1;
constexpr uint8_t SetLcdPwm = 2;
constexpr uint8_t CheckSettingsSync = 4;
constexpr uint8_t GetSettings = 5;
constexpr uint8_t AskResendPrevPacket = 15;
constexpr uint8_t VerifiedOk = 18;
constexpr uint8_t GetLogFilesList = 26;
constexpr uint8_t GetLogFile = 27;
constexpr uint8_t LogPacketVerify = 29;
constexpr uint8_t LogPacketCrcBAD = 30;
constexpr uint8_t DeviceSerialNum = 36;
constexpr uint8_t CheckPdmSettingsSync = 43;
constexpr uint8_t PdmStartRealTimeDataLoop = 44;
} // namespace cmd

// Data message types (MessageDataTypes values) with a role in the link.
namespace data {
constexpr uint8_t AllData = 0;
constexpr uint8_t CommonSettingsData = 1;
constexpr uint8_t AllSensorData = 2;
constexpr uint8_t AllCustomSensorData = 3;
constexpr uint8_t SkinsPosData = 4;
constexpr uint8_t CustomAnalogSensorsData = 5;
constexpr uint8_t LogsFileListData = 6;
constexpr uint8_t LogFileData = 7;
constexpr uint8_t OkiroSerialNumData = 8;
constexpr uint8_t PdmCommonSettings = 13;
constexpr uint8_t PdmRealtimeData = 14;
constexpr uint8_t PdmDefaultCommonSettings = 20;
constexpr uint8_t DashExtraSettingsData = 21;
constexpr uint8_t RefLapData = 22;
constexpr uint8_t UserLogoData = 23;
} // namespace data

// Link status values (SocketStatus) and device models the queue looks at.
constexpr int StatusOffline = 0;
constexpr int StatusOnline = 1;
constexpr int DeviceDash = 0;
constexpr int DeviceDashBootLoader = 1;
constexpr int DevicePdm = 4;
constexpr int DevicePdmBootLoader = 5;

// ---- Which kind of device a message is for ----
// The settings images and sections of the dash and of the module, and the
// commands only one of them knows, go only to a device of that kind; the
// link's own messages (keep-alive, serial number, resend, flashing) to
// either.
enum class DeviceKind { Either, Dash, Module };

constexpr DeviceKind kindOfModel(int model)
{
    return model == DeviceDash || model == DeviceDashBootLoader ? DeviceKind::Dash
           : model == DevicePdm || model == DevicePdmBootLoader ? DeviceKind::Module
                                                                : DeviceKind::Either;
}

constexpr DeviceKind kindOfMessage(uint8_t action, uint8_t type)
{
    if (action == ActionData) {
        switch (type) {
        case data::AllData: case data::CommonSettingsData: case data::AllSensorData:
        case data::AllCustomSensorData: case data::SkinsPosData: case data::CustomAnalogSensorsData:
        case data::DashExtraSettingsData: case data::RefLapData: case data::UserLogoData:
            return DeviceKind::Dash;
        case data::PdmCommonSettings: case data::PdmDefaultCommonSettings:
            return DeviceKind::Module;
        default:
            return DeviceKind::Either;
        }
    }
    switch (type) { // CommandsEnum values
    // the dash's identity, brightness, sync check, analog calibration, live
    // values, screen and skin, gear and speed calibration, peaks, light
    // sensor, logs, trip, accelerometer, calibration, start line, reference
    // lap, logo and raw input values
    case 1: case 2: case 3: case 4: case 7: case 8: case 9: case 10: case 11: case 12: case 16: case 17:
    case 19: case 20: case 21: case 22: case 23: case 25: case 26: case 27: case 28: case 29: case 30:
    case 33: case 35: case 61: case 66: case 67: case 68: case 69: case 70:
        return DeviceKind::Dash;
    // the module's sync check, live state, output calibration and tests,
    // board settings and settings password
    case 43: case 44: case 49: case 50: case 51: case 52: case 53: case 54: case 55: case 56: case 57:
    case 60: case 62: case 63: case 71: case 72: case 75: case 76: case 77:
        return DeviceKind::Module;
    default:
        return DeviceKind::Either;
    }
}

// False when `model` (DeviceModelId) is a device of the other kind than the
// one the message is for.
constexpr bool isForModel(uint8_t action, uint8_t type, int model)
{
    const DeviceKind message = kindOfMessage(action, type);
    const DeviceKind device = kindOfModel(model);
    return message == DeviceKind::Either || device == DeviceKind::Either || message == device;
}

} // namespace proto
