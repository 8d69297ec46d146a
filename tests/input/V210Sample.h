#pragma once
// Reading v210 lines back in the input tests.

#include <cstdint>
#include <cstring>

namespace inputtest {

// The ten-bit sample `index` (Cb Y Cr Y ... order) of a packed v210 line.
inline uint32_t v210Sample(const uint8_t* line, uint32_t index)
{
    uint32_t word;
    std::memcpy(&word, line + index / 12 * 16 + index % 12 / 3 * 4, 4);
    return (word >> (index % 3 * 10)) & 0x3FF;
}

} // namespace inputtest
