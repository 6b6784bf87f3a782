// Module images and live-data blocks come from the module, the settings
// store and settings files. Whatever bytes they hold, loading must stay
// inside them, and an image the model has written must come back unchanged
// through a second load and write.
//
// The first input byte selects the entry: even loads the rest as a live-data
// block, odd as a settings image; the rest is cut or padded with zeros to
// the block's size, in a heap buffer of exactly that size so that the
// sanitizer sees any read past it.
#include "PdmRealtimeData.h"
#include "PdmSettings.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

std::unique_ptr<char[]> exactCopy(const uint8_t *data, size_t size, size_t blockSize)
{
    std::unique_ptr<char[]> block(new char[blockSize]());
    std::memcpy(block.get(), data, size < blockSize ? size : blockSize);
    return block;
}

void writeAll(PdmSettings &settings, char *image)
{
    settings.saveOtherToStruct(image);
    settings.saveInputsToStruct(image);
    settings.saveOutputsToStruct(image);
    settings.saveKeypadsToStruct(image);
    settings.saveCustomCanToStruct(image);
    settings.saveFunctionsToStruct(image);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const bool image = data[0] & 1u;
    ++data;
    --size;

    if (!image) {
        const auto block = exactCopy(data, size, PdmRealtimeData::BlockSize);
        PdmRealtimeData live;
        live.setEcuSensors(QList<int16_t>(100, 0)); // longer than the block holds
        live.loadFromStruct(block.get());
        if (live.ecuSensors().size() != 100 || live.functionsState().size() != 8)
            std::abort();
        for (int f = 0; f < 256; ++f)
            live.getFuncState(uint8_t(f));
        return 0;
    }

    static PdmSettings settings;
    const size_t imageSize = PdmSettings::ImageSize;
    const auto first = exactCopy(data, size, imageSize);
    settings.loadFromStruct(first.get());
    for (uint id = 0; id < 256; ++id)
        settings.getFuncUsageInfo(id);
    settings.getGlobalFuncListOrder();
    writeAll(settings, first.get());

    std::unique_ptr<char[]> second(new char[imageSize]);
    std::memcpy(second.get(), first.get(), imageSize);
    settings.loadFromStruct(second.get());
    writeAll(settings, second.get());
    if (std::memcmp(first.get(), second.get(), imageSize) != 0)
        std::abort();
    return 0;
}
