#pragma once

// The factory settings of both devices, written straight into their binary
// images, and the move of the older dash layout's lamp assignments and
// capture corrections into the extra-settings block.
//
// Every function works on bytes only (no store, no signal; only the whole
// dash image has the settings model write its sensor records), so the
// kernel decides what is stored, reloaded and sent afterwards. The fake dash
// of the demo starts from the same whole dash image.
//
// Dash image (28876 bytes): skin positions at 0, sensor records at 2040 and
// 3960 (written by the model, not here), common record at 5880, custom
// analog sensors at 6860, extra-settings block at 16588.
// Module image (40960 bytes): general block at 0, inputs at 2048 / 2672,
// outputs at 4096, keypads at 24640 + 1456 k, custom CAN at 30464.

#include <cstdint>

class OkiroSettings;

namespace defaults {

constexpr int DashImageSize = 28876;
constexpr int DashLegacyImageSize = 16588;
constexpr int PdmImageSize = 40960;
constexpr int CommonRecordOffset = 5880;
constexpr int CustomAnalogOffset = 6860;
constexpr int ExtraBlockOffset = 16588;
constexpr int ExtraBlockSize = 12288;
constexpr uint32_t ExtraBlockMarker = 0x70809000;
constexpr uint8_t DefaultEcuProtocol = 4; // CanLinkG4Plus

// The whole factory dash image, as a reset makes it: zeros, skin 0, the
// common record with its check word, custom analog sensor 0 and the point
// counts of the others, the extra block, and both sensor blocks from the
// standard sensor table and the blank custom sensors. The sensors are built
// in `settings` (its ECU protocol set to the default first, without a
// signal, as their enable bits follow it), which keeps them; reloading the
// model from the image is the caller's. Every byte is what the settings
// model writes when it writes the loaded image back: an apply sends only
// what the user changed.
void writeDashImage(char *dashImage, OkiroSettings &settings, int utcOffsetSeconds);

// Cells and mode settings of skin 0: bytes 0..14 of modes 0 to 4 of the
// position block and bytes 4..27 of the common record. Nothing else.
void writeSkins(char *dashImage);

// The common-record defaults apart from skin 0 (fields not named stay as
// they are; the caller starts from zeros). `utcOffsetSeconds` is kept in
// 16 bits, as the dash reads it.
void writeCommonRecord(char *dashImage, int utcOffsetSeconds);

// The common record's check word over its bytes 0..975 (skin 0 included),
// as the model writes it with the record.
void sealCommonRecord(char *dashImage);

// Custom analog sensor 0, a resistance table named "Бак", and two points in
// use in each of the other (blank) records.
void writeCustomAnalogSensors(char *dashImage);

// Zeroes bytes 4..12287 of the extra block and writes its defaults, the
// marker included.
void writeExtraBlock(char *dashImage);

// Moves the older lamp assignments and the four capture corrections of the
// common record into the extra block. Returns true when a gear lamp is now
// fed by a dash input or the 16-channel module, in which case the gear
// sensor's data source has become the digital inputs.
bool transferOldExtraSettings(char *dashImage);

// Zeroes the whole module image and writes its defaults with `serial` at
// bytes 4..7; like the dash's, they are what the model writes back. The
// check word at 0 is left zero: the caller renews it when it stores the
// image.
void writePdmImage(char *pdmImage, uint32_t serial);

} // namespace defaults
