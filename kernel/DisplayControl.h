#pragma once

// The rules behind the dash's screen and brightness operations and the
// module's settings password: the next screen mode, the brightness kinds and
// their rate limit, the password digest, and the CRC-32 of whole words.
// No state of the kernel, no QObject.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>

namespace display {

constexpr int SkinCount = 10;
constexpr int ModesPerSkin = 6;
constexpr int CellsPerMode = 34;
constexpr int SettingsPerSkin = 24;

// The mode after `current` on a skin with `modesCount` modes; past the last
// one (and for a count of 0 or 1) it is 0. A count above the modes a skin
// has is taken as that number, so the mode always names a block of cells.
uint8_t nextSkinMode(uint8_t current, int modesCount);

// Whether a skin number, mode and cell or settings byte name a place inside
// the skin blocks.
bool isSkinCell(int skin, int mode, int cell);
bool isSkinSetting(int skin, int index);

// The brightness kinds of setPwmDuty: which field, which command, which
// value always goes out (besides 0).
enum class BrightnessField { LcdPwm, ShiftLightPwm, LightSensorSensivity };
struct BrightnessKind
{
    BrightnessField field;
    uint8_t command; // CommandsEnum value
    int limit;
};
std::optional<BrightnessKind> brightnessKind(int lcdOrLeds);

// At most one brightness command every BrightnessMinIntervalMs while a
// slider moves; 0 and the kind's limit always go out. `lastSendMs` is the
// time of the last command sent (negative before the first, shared by all
// kinds); it is updated when the command may go out.
constexpr qint64 BrightnessMinIntervalMs = 100;
bool allowBrightnessSend(int duty, int limit, qint64 nowMs, qint64 &lastSendMs);
// Milliseconds of a clock that never goes back.
qint64 monotonicMs();

// The module password's digest (SHA-512 of its UTF-8 text, 64 bytes), or
// nothing when the password is shorter than MinPasswordLength.
constexpr int MinPasswordLength = 3;
constexpr int PasswordDigestSize = 64;
std::optional<QByteArray> passwordDigest(const QString &password);

// CRC-32 as zlib and gzip compute it, over the len / 4 little-endian words
// (a tail of 1 to 3 bytes is left out); 0 below 4 bytes.
uint32_t crc32OfWords(const char *data, uint32_t len);

} // namespace display
