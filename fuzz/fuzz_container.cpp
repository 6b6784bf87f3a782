// The compressed-container reader takes files and payloads from outside: any
// bytes must give either the declared contents or a refusal.
#include "CompressedContainer.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const auto out = container::unpack(input, 65536);
    if (out && out->size() != container::declaredLength(input))
        std::abort();
    return 0;
}
