#include "utils/PixelValues.h"

#include <algorithm>
#include <cstring>

namespace {

// Writes `unit` over every whole unit of the buffer.
template <size_t N>
void fillUnits(uint8_t* buffer, size_t length, const uint32_t (&unit)[N])
{
    constexpr size_t unitBytes = sizeof unit;
    for (size_t offset = 0; offset + unitBytes <= length; offset += unitBytes)
        std::memcpy(buffer + offset, unit, unitBytes);
}

// Y 16, Cb and Cr 128: bytes 0x80 0x10 0x80 0x10.
constexpr uint32_t kBlackYuv8[] = {0x10801080};
// Y 64, Cb and Cr 512 packed as v210.
constexpr uint32_t kBlackV210[] = {0x20010200, 0x04080040, 0x20010200, 0x04080040};

uint32_t clampToByte(int value)
{
    return static_cast<uint32_t>(std::clamp(value, 0, 255));
}

} // namespace

void fillBlack(void* buffer, size_t length, TessarayPixelFormat_t format)
{
    auto* bytes = static_cast<uint8_t*>(buffer);
    if (!bytes)
        return;
    switch (format) {
    case TsyPixelFormat::YUV8:
        fillUnits(bytes, length, kBlackYuv8);
        break;
    case TsyPixelFormat::YUV10:
        fillUnits(bytes, length, kBlackV210);
        break;
    case TsyPixelFormat::RGB10:
    case TsyPixelFormat::RGB12:
        std::memset(bytes, 0, length);
        break;
    default:
        break;
    }
}

uint32_t yuvToArgb(uint8_t y, uint8_t cb, uint8_t cr)
{
    const int c = y - 16;
    const int d = cb - 128;
    const int e = cr - 128;
    const uint32_t r = clampToByte((298 * c + 459 * e + 128) >> 8);
    const uint32_t g = clampToByte((298 * c - 55 * d - 137 * e + 128) >> 8);
    const uint32_t b = clampToByte((298 * c + 541 * d + 128) >> 8);
    return 0xFF000000u | r << 16 | g << 8 | b;
}
