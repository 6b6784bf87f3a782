#pragma once

// Reading the fields of the devices' replies: the firmware text a keep-alive
// carries, the start line the dash measured, the raw ADC block, the module's
// board information, and the sizes of the settings images the program takes.
// No state, no QObject.

#include <QByteArray>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <cstdint>

namespace replies {

// The four parameter bytes of a keep-alive reply, in wire order, as text with
// a point after the second character: the characters 0105 give "01.05".
QString firmwareText(uint32_t parameter);

// The last three of the four parameter characters as a decimal number
// (0114 gives 114); 0 when they are not all digits.
uint32_t firmwareNumber(uint32_t parameter);

// A coordinate of the start-line reply: degrees times 10^7 plus minutes
// times 10^5 (554512345 is 55 degrees 45.12345 minutes) into degrees.
float startLineDegrees(int32_t value);

// The eleven values of the dash's 32-byte raw ADC block (six 16-bit values
// as int, then five 32-bit values as uint); empty for any other size.
QVariantList rawAdcValues(const QByteArray &payload);

// The module's board information as the pages read it: "channelsOffsets"
// (outputCount signed 16-bit values), "vBat", "boardVer", "boardOptions",
// "boardSerial". A payload shorter than BoardInfoMinimumSize gives zeros.
constexpr int BoardInfoMinimumSize = 172;
QVariantMap boardInfoMap(const QByteArray &payload, int outputCount);

// Skin modes the dash has per skin. The sync reply's mode byte is taken only
// when it names one of them; 255 means "not reported".
constexpr int SkinModeCount = 6;
constexpr uint8_t SkinModeNotReported = 255;
bool isReportedSkinMode(uint8_t mode);

// What a dash settings payload of a given size is: the older layout of 16588
// bytes, the current layout (28876 bytes or more; the image takes the first
// 28876), or a size the program does not take.
enum class DashPayload { Legacy, Current, Unexpected };
DashPayload classifyDashPayload(qsizetype size);
// A module settings payload holds at least the whole image.
bool isPdmPayloadComplete(qsizetype size);

// Repeated requests of the device for the last packet. The first two in a
// row send it again; the third tells the user (with the device's reason
// code) and starts the count over.
class ResendCounter
{
public:
    struct Verdict
    {
        bool resend = false;
        bool giveUp = false;  // the third in a row
        int textNumber = 0;   // 302, 303 or 304 for reasons 1, 2, 3; 0 for none
    };
    static constexpr int RequestsBeforeGivingUp = 3;

    Verdict request(uint32_t reason);
    // Any other reply ends the row.
    void reset() { m_inRow = 0; }
    int inRow() const { return m_inRow; }

private:
    int m_inRow = 0;
};

} // namespace replies
