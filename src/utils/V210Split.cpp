#include "utils/CodecTables.h"

#include "base/TessarayDbg.h"
#include "utils/FrameGeometry.h"

#include <chrono>
#include <cstring>

namespace {

constexpr int kSamplesPerWord = 3;
constexpr int kSamplesPerRemainderByte = 4;

uint32_t readWord(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

// One line: `samples` 10-bit samples in v210 order become their top eight bits in `high`
// and their low two bits in `low`, four to a byte, the first in bits 6-7 (the layout the
// vector split of the common HD widths writes, so every width stores the same bytes).
void splitLine(const uint8_t* source, uint8_t* high, uint8_t* low, int samples, int lowBytes)
{
    for (int s = 0; s < samples; ++s) {
        const uint32_t word = readWord(source + (s / kSamplesPerWord) * 4);
        const uint32_t sample = (word >> (10 * (s % kSamplesPerWord))) & 0x3FF;
        high[s] = static_cast<uint8_t>(sample >> 2);
        const int lowByte = s / kSamplesPerRemainderByte;
        if (lowByte < lowBytes)
            low[lowByte] |= static_cast<uint8_t>((sample & 3) << (6 - 2 * (s % kSamplesPerRemainderByte)));
    }
}

} // namespace

void splitV210To8Plus2(const uint8_t* source, uint8_t* destination, int width, int lines)
{
    if (!source || !destination || width <= 0 || lines <= 0)
        return;
    const auto start = std::chrono::steady_clock::now();
    const int lowBytes = width / 2;
    const int samples = 2 * width;
    uint8_t* lowPlane = destination;
    uint8_t* highPlane = destination + static_cast<size_t>(lowBytes) * lines;
    std::memset(lowPlane, 0, static_cast<size_t>(lowBytes) * lines);
    const int pitch = getPitch(TsyPixelFormat::YUV10, width);
    for (int y = 0; y < lines; ++y)
        splitLine(source + static_cast<size_t>(y) * pitch, highPlane + static_cast<size_t>(y) * samples,
                  lowPlane + static_cast<size_t>(y) * lowBytes, samples, lowBytes);
    // The common HD widths run every frame and stay quiet; others report their cost.
    if (width != 1920 && width != 1280) {
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
        DbgPrint("Convert:[%lu ms]", 1, DBG_OUT_DEBUGGER, tsySourcePath(__FILE__), __LINE__,
                 static_cast<unsigned long>(ms.count()));
    }
}
