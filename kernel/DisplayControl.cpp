/*
 * Decides the small questions behind the screen, brightness and password operations, such as which
 * mode comes next or whether a slider value may go out now. The functions work on their arguments
 * alone; only monotonicMs keeps state, a timer started by its first call. The rate limit's last
 * send time belongs to the caller, who passes it in by reference.
 */
#include "DisplayControl.h"

#include <QCryptographicHash>
#include <QElapsedTimer>

namespace display {

namespace {

constexpr uint8_t kSetLcdPwm = 2;
constexpr uint8_t kSetLedsPwm = 3;
constexpr uint8_t kSetLightSensorSensivity = 25;
constexpr int kPwmLimit = 100;
constexpr int kSensivityLimit = 255;
constexpr uint32_t kReflectedPolynomial = 0xEDB88320u;

} // namespace

uint8_t nextSkinMode(uint8_t current, int modesCount)
{
    const int count = qMin(modesCount, ModesPerSkin);
    // With a count of 5, mode 3 leads to 4 and mode 4 to 0. A count of 0 makes the limit -1, so
    // the answer is 0.
    return int(current) < count - 1 ? uint8_t(current + 1) : uint8_t(0);
}

bool isSkinCell(int skin, int mode, int cell)
{
    return skin >= 0 && skin < SkinCount && mode >= 0 && mode < ModesPerSkin && cell >= 0 && cell < CellsPerMode;
}

bool isSkinSetting(int skin, int index)
{
    return skin >= 0 && skin < SkinCount && index >= 0 && index < SettingsPerSkin;
}

std::optional<BrightnessKind> brightnessKind(int lcdOrLeds)
{
    switch (lcdOrLeds) {
    case 0:
        return BrightnessKind{BrightnessField::LcdPwm, kSetLcdPwm, kPwmLimit};
    case 1:
        return BrightnessKind{BrightnessField::ShiftLightPwm, kSetLedsPwm, kPwmLimit};
    case 3:
        return BrightnessKind{BrightnessField::LightSensorSensivity, kSetLightSensorSensivity, kSensivityLimit};
    default:
        return std::nullopt;
    }
}

bool allowBrightnessSend(int duty, int limit, qint64 nowMs, qint64 &lastSendMs)
{
    const bool endValue = duty == 0 || duty >= limit;
    // A refused value leaves lastSendMs alone, so steady movement cannot put off the next send:
    // after one at 1000, 1060 is refused and 1100 passes.
    if (lastSendMs >= 0 && nowMs - lastSendMs < BrightnessMinIntervalMs && !endValue)
        return false;
    lastSendMs = nowMs;
    return true;
}

qint64 monotonicMs()
{
    static QElapsedTimer timer;
    if (!timer.isValid())
        timer.start();
    return timer.elapsed();
}

std::optional<QByteArray> passwordDigest(const QString &password)
{
    if (password.size() < MinPasswordLength)
        return std::nullopt;
    QByteArray digest = QCryptographicHash::hash(password.toUtf8(), QCryptographicHash::Sha512);
    if (digest.size() != PasswordDigestSize)
        return std::nullopt;
    return digest;
}

uint32_t crc32OfWords(const char *data, uint32_t len)
{
    if (!data || len < 4)
        return 0;
    uint32_t crc = 0xFFFFFFFFu;
    const auto *bytes = reinterpret_cast<const unsigned char *>(data);
    for (uint32_t w = 0; w < len / 4; ++w) {
        const unsigned char *p = bytes + 4 * w;
        crc ^= uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
        // The whole word was xored in at once, so 32 shifts do the work of four byte steps.
        for (int bit = 0; bit < 32; ++bit)
            crc = (crc >> 1) ^ ((crc & 1u) ? kReflectedPolynomial : 0u);
    }
    return ~crc;
}

} // namespace display
