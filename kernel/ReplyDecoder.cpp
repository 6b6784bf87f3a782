/*
 * Turns header parameters and payload blocks from the devices into text, numbers and Qt
 * containers, and judges payload sizes. The functions are independent of each other and check
 * sizes before reading a payload, answering with empty or zero values when it is too short. Only
 * ResendCounter keeps state between calls.
 */
#include "ReplyDecoder.h"

#include "BinaryFields.h"
#include "Protocol.h"

namespace replies {

namespace {

QByteArray parameterBytes(uint32_t parameter)
{
    QByteArray bytes(4, '\0');
    bin::put<uint32_t>(bytes.data(), 0, parameter);
    return bytes;
}

constexpr int32_t kDegreeScale = 10000000;
constexpr float kMinuteScale = 6000000.0f; // 10^5 per minute, 60 minutes per degree
constexpr int kChannelsOffsetsOffset = 68;
constexpr int kBatteryOffset = 0;
constexpr int kBoardVersionOffset = 136;
constexpr int kBoardOptionsOffset = 140;
constexpr int kBoardSerialOffset = 144;

} // namespace

QString firmwareText(uint32_t parameter)
{
    QString text = QString::fromLatin1(parameterBytes(parameter));
    text.insert(2, QLatin1Char('.'));
    return text;
}

uint32_t firmwareNumber(uint32_t parameter)
{
    const QByteArray bytes = parameterBytes(parameter);
    uint32_t number = 0;
    // The first character is skipped unchecked; 0114 builds up as 1, 11, 114.
    for (int i = 1; i < 4; ++i) {
        const char c = bytes.at(i);
        if (c < '0' || c > '9')
            return 0;
        number = number * 10 + uint32_t(c - '0');
    }
    return number;
}

float startLineDegrees(int32_t value)
{
    // Both parts keep the sign of the value: -554512345 gives -55.752056.
    const int32_t degrees = value / kDegreeScale;
    // Integer division truncates towards zero, so -554512345 splits into -55 and -4512345, and the
    // latter adds about -0.752 degrees.
    const int32_t minutesPart = value % kDegreeScale;
    return float(degrees) + float(minutesPart) / kMinuteScale;
}

QVariantList rawAdcValues(const QByteArray &payload)
{
    if (payload.size() != proto::DashAdcRawSize)
        return {};
    const char *p = payload.constData();
    QVariantList values;
    for (int i = 0; i < 6; ++i)
        values << int(bin::get<uint16_t>(p, 2 * i));
    // These start behind the six 16-bit values (12 bytes), and the last one ends at byte 32, the
    // size checked above.
    for (int i = 0; i < 5; ++i)
        values << uint(bin::get<uint32_t>(p, 12 + 4 * i));
    return values;
}

QVariantMap boardInfoMap(const QByteArray &payload, int outputCount)
{
    const bool present = payload.size() >= BoardInfoMinimumSize;
    const char *p = payload.constData();
    QVariantList offsets;
    for (int i = 0; i < outputCount; ++i) {
        const int at = kChannelsOffsetsOffset + 2 * i;
        // Each entry is checked against the size because outputCount comes from the caller; the
        // list has outputCount entries even when the payload is short.
        offsets << (present && at + 2 <= payload.size() ? int(bin::get<int16_t>(p, at)) : 0);
    }
    // The furthest word ends at byte 148, within the 172 bytes that `present` guarantees.
    auto word = [&](int offset) { return present ? uint(bin::get<uint32_t>(p, offset)) : 0u; };
    return {
        {QStringLiteral("channelsOffsets"), offsets},
        {QStringLiteral("vBat"), word(kBatteryOffset)},
        {QStringLiteral("boardVer"), word(kBoardVersionOffset)},
        {QStringLiteral("boardOptions"), word(kBoardOptionsOffset)},
        {QStringLiteral("boardSerial"), word(kBoardSerialOffset)},
    };
}

bool isReportedSkinMode(uint8_t mode)
{
    return mode < SkinModeCount;
}

DashPayload classifyDashPayload(qsizetype size)
{
    // The older layout must match exactly; a size between the two, such as 20000, is unexpected.
    if (size == proto::DashLegacyImageSize)
        return DashPayload::Legacy;
    if (size >= proto::DashImageSize)
        return DashPayload::Current;
    return DashPayload::Unexpected;
}

bool isPdmPayloadComplete(qsizetype size)
{
    return size >= proto::PdmImageSize;
}

ResendCounter::Verdict ResendCounter::request(uint32_t reason)
{
    Verdict verdict;
    // Counts 1 and 2 resend. The third request gives up and clears the count, so a fourth would
    // resend again.
    if (++m_inRow < RequestsBeforeGivingUp) {
        verdict.resend = true;
        return verdict;
    }
    m_inRow = 0;
    verdict.giveUp = true;
    // Reason 2 gives text 303; reasons 0 or 4 leave the number at 0, while giveUp is still set.
    if (reason >= 1 && reason <= 3)
        verdict.textNumber = 301 + int(reason);
    return verdict;
}

} // namespace replies
