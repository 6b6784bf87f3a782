#pragma once

#include <QByteArray>
#include <cstdint>

// The checksum the devices compute in hardware: CRC-32, polynomial
// 0x04C11DB7, MSB first, initial 0xFFFFFFFF, no reflection, no final XOR,
// over whole little-endian 32-bit words. A tail of 1-3 bytes is not covered.
uint32_t deviceCrc32(const void *data, uint32_t length);

inline uint32_t deviceCrc32(const QByteArray &bytes)
{
    return deviceCrc32(bytes.constData(), uint32_t(bytes.size()));
}
