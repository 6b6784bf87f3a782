// Dash images come from the dash, the settings store and settings files.
// Whatever bytes they hold, loading must stay inside the image, and an image
// the model has written must come back unchanged through a second load and
// write.
//
// The input is cut or padded with zeros to the image size, in a heap buffer
// of exactly that size so that the sanitizer sees any access past it.
#include "OkiroSettings.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

void writeAll(OkiroSettings &settings, char *image)
{
    settings.saveSkinsToStruct(image);
    settings.saveSensorsToStruct(image);
    settings.saveCustomSensorsToStruct(image);
    settings.commonSettings()->saveToStruct(image + okiroImage::CommonSettingsOffset);
    settings.saveCustomAnalogSensorsToStruct(image);
    settings.extra()->saveToStruct(image + okiroImage::ExtraSettingsOffset);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const size_t imageSize = okiroImage::ImageSize;
    std::unique_ptr<char[]> first(new char[imageSize]());
    std::memcpy(first.get(), data, size < imageSize ? size : imageSize);

    OkiroSettings settings;
    settings.loadFromStruct(first.get());
    settings.getActiveSensorsList();
    for (int id = 0; id < 256; ++id)
        settings.getSensorName(uint8_t(id));
    for (PdmFunctionSettings *function : settings.extra()->functions()) {
        function->moveUpChildFunc(16);
        function->removeChildFunc(15);
    }
    writeAll(settings, first.get());

    std::unique_ptr<char[]> second(new char[imageSize]);
    std::memcpy(second.get(), first.get(), imageSize);
    OkiroSettings again;
    again.loadFromStruct(second.get());
    writeAll(again, second.get());
    if (std::memcmp(first.get(), second.get(), imageSize) != 0)
        std::abort();
    return 0;
}
