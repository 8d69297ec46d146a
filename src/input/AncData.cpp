#include "input/AncData.h"

#include <cstring>
#include <vector>

namespace {

// The luma samples of a v210 line: each 16-byte group holds six pixels in four words as
// Cb0 Y0 Cr0 | Y1 Cb1 Y2 | Cr1 Y3 Cb2 | Y4 Cr2 Y5.
std::vector<uint16_t> lumaOf(const uint8_t* line, int32_t pitch)
{
    std::vector<uint16_t> luma;
    luma.reserve(size_t(pitch) / 16 * 6);
    for (int32_t group = 0; group + 16 <= pitch; group += 16) {
        uint32_t w[4];
        std::memcpy(w, line + group, sizeof w);
        const auto sample = [&](int word, int slot) { return uint16_t(w[word] >> (10 * slot) & 0x3FF); };
        luma.insert(luma.end(), {sample(0, 1), sample(1, 0), sample(1, 2), sample(2, 1), sample(3, 0), sample(3, 2)});
    }
    return luma;
}

} // namespace

uint64_t AncData::parseFromLines(const uint8_t* lines, bool forceCaptionLine)
{
    if (format != kFormatV210 || !lines || !buffer || pitch <= 0)
        return length;
    for (int32_t i = 0; i < lineCount; ++i) {
        const std::vector<uint16_t> luma = lumaOf(lines + size_t(i) * size_t(pitch), pitch);
        line = fieldInterleaved ? firstLine + i / 2 + (i % 2 ? secondFieldOffset : 0) : firstLine + i;
        if (forceCaptionLine)
            line = kCaptionLine;
        // Ancillary data flag 000 3FF 3FF, then DID, SDID, data count, the data and a checksum.
        for (size_t at = 0; at + 6 <= luma.size(); ++at) {
            if (luma[at] != 0 || luma[at + 1] != 0x3FF || luma[at + 2] != 0x3FF)
                continue;
            const size_t count = luma[at + 5] & 0xFF;
            if (at + 6 + count > luma.size())
                break;
            if (length + 5 + count > capacity)
                return length;
            uint8_t* out = buffer + length;
            out[0] = uint8_t(luma[at + 3]);
            out[1] = uint8_t(luma[at + 4]);
            out[2] = uint8_t(line >> 8);
            out[3] = uint8_t(line);
            out[4] = uint8_t(count);
            for (size_t d = 0; d < count; ++d)
                out[5 + d] = uint8_t(luma[at + 6 + d]);
            length += 5 + count;
            at += 5 + count;
        }
    }
    return length;
}
