#include "output/VancCaptions.h"

#include <cstring>
#include <vector>

namespace {

constexpr uint64_t kPackedHeader = 5; // DID, SDID, line (2), data count

// A data word: the byte with its even parity in bit 8 and the inverse of bit 8 in bit 9.
uint16_t withParity(uint8_t byte)
{
    const uint16_t parity = uint16_t(__builtin_popcount(byte) & 1);
    return uint16_t(byte | parity << 8 | (parity ^ 1) << 9);
}

// The luma slots of a v210 group of six pixels, as (word, slot): Cb0 Y0 Cr0 | Y1 Cb1 Y2 |
// Cr1 Y3 Cb2 | Y4 Cr2 Y5.
constexpr int kLumaWord[6] = {0, 1, 1, 2, 3, 3};
constexpr int kLumaSlot[6] = {1, 0, 2, 1, 0, 2};

void putLuma(uint8_t* line, int32_t sample, uint16_t value)
{
    uint8_t* group = line + size_t(sample / 6) * 16;
    const int word = kLumaWord[sample % 6];
    const int shift = 10 * kLumaSlot[sample % 6];
    uint32_t w;
    std::memcpy(&w, group + 4 * word, sizeof w);
    w = (w & ~(0x3FFu << shift)) | uint32_t(value & 0x3FF) << shift;
    std::memcpy(group + 4 * word, &w, sizeof w);
}

} // namespace

void writeVancCaptionLines(const uint8_t* packets, uint64_t length, uint8_t* lines, int32_t width)
{
    if (!packets || !lines || width <= 0)
        return;
    const int32_t lineBytes = vancLineBytes(width);
    const int32_t samplesPerLine = lineBytes / 16 * 6;
    std::vector<int32_t> used(kVancCaptionLines, 0); // luma samples taken on each line
    for (uint64_t at = 0; length - at >= kPackedHeader;) {
        const uint8_t* packet = packets + at;
        const uint32_t count = packet[4];
        if (count > length - at - kPackedHeader)
            return;
        at += kPackedHeader + count;
        const int32_t line = packet[2] << 8 | packet[3];
        const int32_t words = 7 + int32_t(count); // flag (3), DID, SDID, count, data, checksum
        if (line >= kVancCaptionLines || used[size_t(line)] + words > samplesPerLine)
            continue;
        uint8_t* row = lines + size_t(lineBytes) * size_t(line);
        int32_t sample = used[size_t(line)];
        used[size_t(line)] += words;
        uint32_t sum = 0;
        const auto put = [&](uint16_t word) { putLuma(row, sample++, word); };
        const auto putCounted = [&](uint8_t byte) {
            const uint16_t word = withParity(byte);
            sum += word & 0x1FF;
            put(word);
        };
        put(0x000);
        put(0x3FF);
        put(0x3FF);
        putCounted(packet[0]);
        putCounted(packet[1]);
        putCounted(uint8_t(count));
        for (uint32_t d = 0; d < count; ++d)
            putCounted(packet[kPackedHeader + d]);
        const uint16_t checksum = uint16_t(sum & 0x1FF);
        put(uint16_t(checksum | ((~checksum >> 8) & 1) << 9));
    }
}
