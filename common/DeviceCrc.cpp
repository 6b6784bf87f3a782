#include "DeviceCrc.h"

#include <array>

namespace {

constexpr uint32_t kPolynomial = 0x04C11DB7u;

// Byte-wise table for the MSB-first register: feeding a whole word is the
// same as feeding its four bytes from the most significant one down.
constexpr std::array<uint32_t, 256> makeTable()
{
    std::array<uint32_t, 256> table{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t reg = i << 24;
        for (int bit = 0; bit < 8; ++bit)
            reg = (reg & 0x80000000u) ? (reg << 1) ^ kPolynomial : (reg << 1);
        table[i] = reg;
    }
    return table;
}

constexpr std::array<uint32_t, 256> kTable = makeTable();

} // namespace

uint32_t deviceCrc32(const void *data, uint32_t length)
{
    const auto *bytes = static_cast<const unsigned char *>(data);
    uint32_t reg = 0xFFFFFFFFu;
    const uint32_t words = length / 4;
    for (uint32_t w = 0; w < words; ++w) {
        const unsigned char *p = bytes + 4 * w;
        const uint32_t word = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16
                              | uint32_t(p[3]) << 24;
        reg ^= word;
        for (int i = 0; i < 4; ++i)
            reg = (reg << 8) ^ kTable[reg >> 24];
    }
    return reg;
}
