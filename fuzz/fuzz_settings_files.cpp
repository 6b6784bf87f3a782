// The checks of imported settings, start-line and reference-lap files take
// bytes from anywhere: each must give a checked result or a refusal, never
// more than its cap.
#include "SettingsFiles.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const qsizetype caps[] = {settingsFiles::StartLineSize, settingsFiles::DashImageSize,
                              settingsFiles::PdmImageSize};
    for (qsizetype cap : caps) {
        const auto unpacked = settingsFiles::unpack(input, {}, cap);
        const auto exact = settingsFiles::unpack(input, {cap}, cap);
        if (exact && exact->size() != cap)
            std::abort();
        if (!unpacked)
            continue;
        if (unpacked->size() > cap)
            std::abort();
        if (const auto line = settingsFiles::parseStartLine(*unpacked); line && unpacked->size() != 76)
            std::abort();
        if (settingsFiles::isValidPdmImage(*unpacked)
            && !settingsFiles::isValidPdmImage(settingsFiles::pdmImageWithoutPassword(*unpacked)))
            std::abort();
    }
    // The raw bytes as a record too: a refusal or a whole record.
    if (settingsFiles::parseStartLine(input) && size != 76)
        std::abort();
    return 0;
}
