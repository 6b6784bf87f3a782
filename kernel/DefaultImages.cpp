/*
 * Fills flat byte buffers with the factory settings of the dash and of the module, and carries
 * lamp assignments of the older layout into the extra block. The dash's writers run in a fixed
 * order: zeros first, the check word only after the bytes it covers, the sensor records last,
 * built by the settings model. The module's image is made in one pass and shares the keypad writer
 * with the dash. No state is kept here between calls, and no function checks the size of its
 * buffer, so a caller must pass a whole image.
 */
#include "DefaultImages.h"

#include "BinaryFields.h"
#include "CommonSettings.h"
#include "DeviceCrc.h"
#include "OkiroSettings.h"
#include "PdmBoards.h"

#include <QSignalBlocker>
#include <QString>

#include <array>
#include <cstring>
#include <initializer_list>

namespace defaults {

namespace {

// Positions of skin 0: mode m at 34 m, one sensor id per cell.
constexpr int CellsPerMode = 34;
// Only these cells of a mode are cleared before the defaults go in. The other 19 of its 34 keep
// what they had, which shows when writeSkins runs on an image that was not zeroed first.
constexpr int DefaultCellBytesPerMode = 15;

// Common record fields (offsets inside the record).
namespace common {
constexpr int SkinsSettings = 4;
constexpr int SkinSettingsSize = 24;
constexpr int CaptureCorrections = 280;
constexpr int ExtraPortAssignment = 278;
constexpr int PortAssignment = 352;
constexpr int Module16Assignment = 576;
constexpr int Fans = 356;
constexpr int GearRatios = 304;
constexpr int OilPressLevels = 592;
// The record ends with this word: 976 + 4 = 980 bytes, and 5880 + 980 = 6860, where the custom
// analog sensors start.
constexpr int CheckWord = 976;
} // namespace common

// Custom analog sensor records: 32 of 304 bytes, the points in use at 33.
constexpr int CustomAnalogRecordSize = 304;
// 32 records of 304 bytes take 9728 bytes and end at 6860 + 9728 = 16588, just where the extra
// block begins.
constexpr int CustomAnalogCount = 32;
constexpr int CustomAnalogPointsInUse = 33;
constexpr uint8_t LeastPointsInUse = 2;

// Extra block (offsets inside the block).
namespace extra {
constexpr int CaptureCorrections = 4;
constexpr int CaptureCorrectionCount = 10;
constexpr int Lamps = 44;
constexpr int LampRecordSize = 4;
constexpr int CanInSlots = 428;
constexpr int CanInSlotCount = 16;
constexpr int CanInModelSlotCount = 8; // slots 8..15 are the dash's own
constexpr int CanOut = 556;
constexpr int CanOutCount = 8;
constexpr int FrameMaskAndSpare = 4588;
constexpr int FrameMaskAndSpareSize = 16;
constexpr int Keypads[] = {9884, 10460};
constexpr int KeypadCanId = 520;
} // namespace extra

// Module image.
namespace pdm {
constexpr int Serial = 4;
constexpr int EcuProtocol = 8;
constexpr int CanBaud = 9;
constexpr int PwmFreq = 10;
constexpr int InputConfigs = 2048;
constexpr int InputNames = 2672;
constexpr int InputNameSize = 32;
constexpr int ServiceInput = 19;
constexpr int Outputs = 4096;
constexpr int OutputRecordSize = 92;
constexpr int OutputCount = 32;
constexpr int Keypads = 24640;
constexpr int KeypadRecordSize = 1456;
constexpr int KeypadCount = 4;
constexpr int KeypadCanId = 1312;
// The module's tables follow each other without a gap: four keypads of 1456 bytes from 24640 end
// at 30464, eight received messages of 8 bytes end at 30528, and eight sent ones of 200 bytes end
// at 32128, where the CAN analog inputs start. The offsets are separate constants, so a changed
// size or count does not move the tables behind it.
constexpr int CanIn = 30464;
constexpr int CanOut = 30528;
constexpr int CanMessageCount = 8;
constexpr int FrameMask = 34048;
constexpr int CanAnalogInputs = 30464 + 1664;
constexpr int CanAnalogInputSize = 48;
constexpr int CanAnalogInputCount = 16;
constexpr int CanAnalogMultiplier = 44;
constexpr int CanAnalogDivider = 46;
} // namespace pdm

constexpr int CanOutRecordSize = 200;
constexpr int CanInRecordSize = 8;
// A CAN message that is not in use holds what the settings model writes for
// one: frame size 8, a receive time-out of 2000 ms, a send rate of 100 ms.
constexpr uint16_t CanInUnusedBits = 8u << 10; // frameSize 8, every flag 0
constexpr uint16_t CanInUnusedTimeoutMs = 2000;
constexpr uint8_t CanOutUnusedFlags = 8u << 2; // frameSize 8, every flag 0
constexpr uint16_t CanOutUnusedRateMs = 100;
// Byte 29 of record 19 among the 60-byte sensor records that start at 2040: 2040 + 1140 + 29 =
// 3209. It lies in front of the common record, so writing it leaves that record's check word
// valid.
constexpr int GearSensorSourceByte = 2040 + 60 * 19 + 29;
constexpr uint8_t GearLampFirst = 32;
constexpr uint8_t GearLampLast = 44;
constexpr uint8_t ChannelTypeDashInput = 12;   // ChannelType_oKiroInputsState
constexpr uint8_t ChannelTypeInputModule = 30; // ChannelType_CAN_IO16_Expander
constexpr uint8_t ExtraPortChannelType = 4;
constexpr uint8_t SourceDigitalInputs = 4; // InputSourceDigital_IO

// Writes one byte per value from `offset` on and leaves the bytes past the list alone. Each value
// is cut to its low 8 bits, so 246 is stored as 0xF6 whether or not char is signed.
void putBytes(char *base, int offset, std::initializer_list<int> values)
{
    int i = 0;
    for (int value : values)
        base[offset + i++] = char(uint8_t(value));
}

// T sets both the width and the step: the second value of a uint16_t list at 246 goes to 248, that
// of a uint32_t list at 280 goes to 284. T cannot be deduced from the arguments, so a call has to
// name it.
template<typename T>
void putValues(char *base, int offset, std::initializer_list<int> values)
{
    int i = 0;
    for (int value : values)
        bin::put<T>(base, offset + int(sizeof(T)) * i++, T(value));
}

// A keypad's identity and colours, shared by the dash's and the module's
// records (which differ only in where the CAN id lies).
void writeKeypad(char *record, int canIdOffset)
{
    putBytes(record, 0, {246, 255, 255, 255, 2, 8});
    bin::put<uint16_t>(record, 6, 0xFFFF);
    bin::put<uint16_t>(record, canIdOffset, 280);
}

} // namespace

void writeDashImage(char *dashImage, OkiroSettings &settings, int utcOffsetSeconds)
{
    // writeCommonRecord and writeCustomAnalogSensors leave the bytes they do not name as they are,
    // so the zeros must come first.
    std::memset(dashImage, 0, DashImageSize);
    writeSkins(dashImage);
    writeCommonRecord(dashImage, utcOffsetSeconds);
    {
        // The inner braces end the blocker right after the setter; from then on the common
        // settings signal again as they did before.
        const QSignalBlocker silent(settings.commonSettings());
        settings.commonSettings()->setCurrEcuProtocol(DefaultEcuProtocol);
    }
    // The check word covers the 24 skin bytes from writeSkins as well as the fields from
    // writeCommonRecord, so it comes after both. The custom analog sensors and the extra block
    // written next lie behind the record and leave it valid.
    sealCommonRecord(dashImage);
    writeCustomAnalogSensors(dashImage);
    writeExtraBlock(dashImage);

    settings.fillStandardSensors();
    settings.saveSensorsToStruct(dashImage);
    settings.fillCustomSensors();
    settings.saveCustomSensorsToStruct(dashImage);
}

void writeSkins(char *dashImage)
{
    static const std::array<std::initializer_list<int>, 5> cells = {{
        {2, 13, 3, 1, 6, 4, 12, 9, 13, 19, 17},
        {2, 16, 3, 1, 6, 4, 12, 9, 19, 13, 17},
        {2, 13, 3, 1, 6, 4, 12, 16},
        {2, 13, 3, 1, 6, 4, 12, 16},
        {16, 18, 13},
    }};
    for (int mode = 0; mode < int(cells.size()); ++mode) {
        char *cellBytes = dashImage + mode * CellsPerMode;
        // Mode 1, for example, starts at byte 34 and its eleven ids fill 34 to 44; this clear
        // leaves 45 to 48 empty even when an older layout had cells there.
        std::memset(cellBytes, 0, DefaultCellBytesPerMode);
        putBytes(cellBytes, 0, cells[size_t(mode)]);
    }

    char *skin0 = dashImage + CommonRecordOffset + common::SkinsSettings;
    std::memset(skin0, 0, common::SkinSettingsSize);
    // ModesCount, ModesEnabled (modes 0, 1, 3), DefaultMode, cell counts of
    // modes 0..9, then Mode_0_Config and Mode_1_Config with the trip shown.
    putBytes(skin0, 0, {5, 0x0B, 0, 4, 4, 12, 12, 6, 6, 6, 6, 6, 6, 1, 1});
}

// Leaves bytes 4 to 27 to writeSkins, so the two may run in either order, but both must be done
// before sealCommonRecord.
void writeCommonRecord(char *dashImage, int utcOffsetSeconds)
{
    char *record = dashImage + CommonRecordOffset;
    putBytes(record, 0, {0, 3, DefaultEcuProtocol, 1});
    putBytes(record, 244, {50, 90});
    putValues<uint16_t>(record, 246, {3500, 20, 2000});
    putBytes(record, 252, {20, 0, 3, 100});
    record[268] = 1; // settingsVer
    // The cast keeps the low 16 bits: an offset of -18000 is stored as 65536 - 18000 = 47536.
    bin::put<uint16_t>(record, 276, uint16_t(utcOffsetSeconds));
    putValues<uint32_t>(record, common::CaptureCorrections, {1000, 1000, 1000, 1000});
    putValues<uint16_t>(record, 296, {5, 3900});
    bin::put<uint32_t>(record, 300, 118375);
    putValues<uint16_t>(record, common::GearRatios, {3251, 1955, 1310, 1000, 753});
    // The first five ratios are set above. These 19 fill the rest of the table, which ends at 304
    // + 2 * 24 = 352, right where the port assignments begin.
    for (int gear = 5; gear < 24; ++gear)
        bin::put<uint16_t>(record, common::GearRatios + 2 * gear, 500);
    putBytes(record, common::Fans, {1, 3, 100, 90, 10, 1, 2, 120, 110, 10, 0, 0, 100, 90, 10});
    bin::put<uint16_t>(record, 494, 1470);
    putBytes(record, 496, {0x1E, 30, 3, 2, 10});
    putBytes(record, 504, {16, 17});
    putValues<uint16_t>(record, 508, {3000, 40});
    putValues<uint16_t>(record, common::OilPressLevels, {80, 100, 200, 200, 250, 300, 350});
    // Bands 7 to 16 get 400 and bands 17 to 19 get 0, so the twenty levels end at 592 + 40 = 632.
    for (int band = 7; band < 20; ++band)
        bin::put<uint16_t>(record, common::OilPressLevels + 2 * band, band <= 16 ? 400 : 0);
    bin::put<uint16_t>(record, 678, 2); // GPS: one-foot roll-out
    // Holds zero until sealCommonRecord fills it. A change to the record after that needs a new
    // seal.
    bin::put<uint32_t>(record, 976, 0);
}

void sealCommonRecord(char *dashImage)
{
    char *record = dashImage + CommonRecordOffset;
    bin::put<uint32_t>(record, common::CheckWord, deviceCrc32(record, common::CheckWord));
}

// Record 0 is written field by field and the others get their point count only; for record 1 that
// byte is at 6860 + 304 + 33 = 7197. Whatever else the records hold stays.
void writeCustomAnalogSensors(char *dashImage)
{
    // The blank ones count two points in use, as the model reads a count
    // below two and writes it back.
    for (int k = 1; k < CustomAnalogCount; ++k)
        dashImage[CustomAnalogOffset + CustomAnalogRecordSize * k + CustomAnalogPointsInUse] = char(LeastPointsInUse);

    char *record = dashImage + CustomAnalogOffset;
    bin::copyToCharField(record, 32, QStringLiteral("Бак"));
    record[32] = 3; // TableResistance_CustomAnalogType
    record[CustomAnalogPointsInUse] = 2;
    bin::put<float>(record, 48, 0.0f);
    bin::put<float>(record, 52, 90.0f);
    bin::put<float>(record, 56, 100.0f);
    bin::put<float>(record, 60, 0.0f);
}

void writeExtraBlock(char *dashImage)
{
    char *block = dashImage + ExtraBlockOffset;
    // Starts at 4 because the marker is written in full just below. The block ends at 16588 +
    // 12288 = 28876, the end of the image, so a longer clear would run past the buffer.
    std::memset(block + 4, 0, ExtraBlockSize - 4);
    bin::put<uint32_t>(block, 0, ExtraBlockMarker);
    for (int i = 0; i < extra::CaptureCorrectionCount; ++i)
        bin::put<uint32_t>(block, extra::CaptureCorrections + 4 * i, 1000);
    // The model keeps the first eight received messages and writes them as
    // unused ones; the dash's own slots behind them keep its older defaults.
    for (int i = 0; i < extra::CanInSlotCount; ++i) {
        char *slot = block + extra::CanInSlots + CanInRecordSize * i;
        // Slots 0 to 7 get the bits 8 << 10 = 0x2000 and 2000 ms, slots 8 to 15 get zero bits and
        // 1000. The ids run through both groups, from 0x600 to 0x60F.
        const bool inModel = i < extra::CanInModelSlotCount;
        bin::put<uint32_t>(slot, 0, uint32_t(0x600 + i));
        bin::put<uint16_t>(slot, 4, inModel ? CanInUnusedBits : 0);
        bin::put<uint16_t>(slot, 6, inModel ? CanInUnusedTimeoutMs : 1000);
    }
    for (int i = 0; i < extra::CanOutCount; ++i) {
        char *message = block + extra::CanOut + CanOutRecordSize * i;
        bin::put<uint32_t>(message, 0, uint32_t(0x650 + i));
        message[4] = char(CanOutUnusedFlags);
        bin::put<uint16_t>(message, 6, CanOutUnusedRateMs);
    }
    std::memset(block + extra::FrameMaskAndSpare, 0xFF, extra::FrameMaskAndSpareSize);
    for (int offset : extra::Keypads)
        writeKeypad(block + offset, extra::KeypadCanId);
}

bool transferOldExtraSettings(char *dashImage)
{
    const char *record = dashImage + CommonRecordOffset;
    char *block = dashImage + ExtraBlockOffset;
    // 16 bytes are four 32-bit corrections; the block's other six keep their values. The common
    // record is only read, so its old assignments stay in place and its check word is not
    // affected.
    std::memcpy(block + extra::CaptureCorrections, record + common::CaptureCorrections, 16);

    // Decodes one old assignment byte: the low seven bits are the lamp number, the top bit sets
    // both low flag bits. 0x85 means lamp 5, whose record is at 44 + 4 * 5 = 64 in the block, with
    // both flags set. Number 0 and numbers above 63 are skipped. When two old bytes name the same
    // lamp the later call wins, so the order of the calls below matters.
    auto assign = [block](uint8_t assignment, uint8_t channelType, uint8_t channel) {
        const int lamp = assignment & 0x7F;
        if (lamp < 1 || lamp > 63)
            return;
        char *lampRecord = block + extra::Lamps + extra::LampRecordSize * lamp;
        lampRecord[0] = char(channelType);
        lampRecord[1] = char(channel);
        const uint8_t inverseAndPullUp = (assignment & 0x80) ? 0x03 : 0x00;
        // The upper six bits of the byte are kept. Without the top bit of the assignment both
        // flags are cleared, even if they were set before.
        lampRecord[2] = char((uint8_t(lampRecord[2]) & ~0x03) | inverseAndPullUp);
    };
    assign(uint8_t(record[common::ExtraPortAssignment]), ExtraPortChannelType, 0);
    assign(uint8_t(record[common::ExtraPortAssignment + 1]), ExtraPortChannelType, 3);
    for (int k = 0; k < 4; ++k)
        assign(uint8_t(record[common::PortAssignment + k]), ChannelTypeDashInput, uint8_t(4 + k));
    for (int k = 0; k < 16; ++k)
        assign(uint8_t(record[common::Module16Assignment + k]), ChannelTypeInputModule, uint8_t(k));

    // Looks at what the gear lamps' records hold now, whether it came from this move or was there
    // already. A lamp fed by the extra port has type 4 and does not count. One match is enough,
    // since a single byte holds the source; without a match that byte is left alone.
    for (int lamp = GearLampFirst; lamp <= GearLampLast; ++lamp) {
        const uint8_t type = uint8_t(block[extra::Lamps + extra::LampRecordSize * lamp]);
        if (type == ChannelTypeDashInput || type == ChannelTypeInputModule) {
            dashImage[GearSensorSourceByte] = char(SourceDigitalInputs);
            return true;
        }
    }
    return false;
}

void writePdmImage(char *pdmImage, uint32_t serial)
{
    std::memset(pdmImage, 0, PdmImageSize);
    bin::put<uint32_t>(pdmImage, pdm::Serial, serial);
    pdmImage[pdm::EcuProtocol] = 0;
    pdmImage[pdm::CanBaud] = 3; // 1000 kbit/s
    bin::put<uint16_t>(pdmImage, pdm::PwmFreq, 13000);

    // The service button: pull-down, analog and pull-up.
    bin::put<uint16_t>(pdmImage, pdm::InputConfigs + 2 * pdm::ServiceInput, 0x0007);
    // Name 19 is at 2672 + 32 * 19 = 3280 and belongs to the configuration word at 2048 + 2 * 19 =
    // 2086 written above; both use the same input number.
    bin::copyToCharField(pdmImage + pdm::InputNames + pdm::InputNameSize * pdm::ServiceInput, pdm::InputNameSize,
                         QStringLiteral("Служеб. кнопка"));

    // Outputs follow the second board variant whatever module is connected.
    const catalogues::PdmBoardTable &board = catalogues::pdmBoardTable(2);
    for (int i = 0; i < pdm::OutputCount; ++i) {
        char *output = pdmImage + pdm::Outputs + pdm::OutputRecordSize * i;
        const int current = board.recommendedCurrent(i);
        // 20 itself counts as strong: it selects 1500 and 80 below, while 19 selects 1000 and 40.
        const bool strong = current >= 20;
        bin::put<uint32_t>(output, 32, 1); // switched off with the master shutdown
        bin::put<uint16_t>(output, 36, strong ? 1500 : 1000);
        output[38] = char(strong ? 80 : 40);
        output[39] = char(current);
        output[40] = 0;
        output[41] = 3;
        bin::put<uint16_t>(output, 42, 2000);
        output[46] = 60;
    }

    for (int k = 0; k < pdm::KeypadCount; ++k)
        writeKeypad(pdmImage + pdm::Keypads + pdm::KeypadRecordSize * k, pdm::KeypadCanId);

    // Received messages get the ids 0x500 to 0x507 and sent ones 0x550 to 0x557, so the two ranges
    // do not meet.
    for (int k = 0; k < pdm::CanMessageCount; ++k) {
        char *in = pdmImage + pdm::CanIn + CanInRecordSize * k;
        bin::put<uint32_t>(in, 0, uint32_t(0x500 + k));
        bin::put<uint16_t>(in, 4, CanInUnusedBits);
        bin::put<uint16_t>(in, 6, CanInUnusedTimeoutMs);
        char *out = pdmImage + pdm::CanOut + CanOutRecordSize * k;
        bin::put<uint32_t>(out, 0, uint32_t(0x550 + k));
        out[4] = char(CanOutUnusedFlags);
        bin::put<uint16_t>(out, 6, CanOutUnusedRateMs);
    }
    // Unused CAN analog inputs scale by 1 / 1, as the model writes them.
    for (int k = 0; k < pdm::CanAnalogInputCount; ++k) {
        char *input = pdmImage + pdm::CanAnalogInputs + pdm::CanAnalogInputSize * k;
        bin::put<int16_t>(input, pdm::CanAnalogMultiplier, 1);
        bin::put<int16_t>(input, pdm::CanAnalogDivider, 1);
    }
    std::memset(pdmImage + pdm::FrameMask, 0xFF, 8);
}

} // namespace defaults
