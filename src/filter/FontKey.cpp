#include "filter/FontKey.h"

#include <array>
#include <cstring>

namespace {

const std::array<uint32_t, 256>& crcTable()
{
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> entries{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int bit = 0; bit < 8; ++bit)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            entries[n] = c;
        }
        return entries;
    }();
    return table;
}

uint32_t crcByte(uint32_t crc, uint8_t byte)
{
    return crcTable()[(crc ^ byte) & 0xFF] ^ (crc >> 8);
}

} // namespace

uint32_t fontKey(const char* name, int32_t size)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (const char* c = name; *c; ++c)
        crc = crcByte(crc, uint8_t(*c));
    crc = crcByte(crc, uint8_t(size & 0xFF));
    return ~crc;
}
