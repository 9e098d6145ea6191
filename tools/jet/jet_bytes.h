// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Little-endian stores into page buffers: every multi-byte field of the format is LSB first.

#include <cstdint>
#include <cstring>

namespace jet {

inline void PutU16(uint8_t* at, uint32_t v)
{
    at[0] = uint8_t(v);
    at[1] = uint8_t(v >> 8);
}

inline void PutU32(uint8_t* at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        at[i] = uint8_t(v >> (8 * i));
}

inline void PutF64(uint8_t* at, double v)
{
    uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    for (int i = 0; i < 8; ++i)
        at[i] = uint8_t(bits >> (8 * i));
}

inline void PutF32(uint8_t* at, float v)
{
    uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    PutU32(at, bits);
}

} // namespace jet
