/*
 * Turns raw card data into frame values from the arguments alone, so no result depends on an
 * earlier call. A timecode word goes through chooseSdiTimecodeWord and then decodeTimecodeWord,
 * which accepts the empty word the first returns when its candidates are all empty. The audio and
 * luma helpers bring card data to the sample layout that the frame code stores.
 */
#include "input/BluefishFrameAssembly.h"

#include "input/AudioSampleConversion.h"
#include "videoio/BluefishRP188.h"

uint64_t chooseSdiTimecodeWord(const std::array<uint64_t, 3>& words, bool forceRP188)
{
    if (words[0] != kNoTimecodeWord && !forceRP188)
        return words[0];
    return words[1] != kNoTimecodeWord ? words[1] : words[2];
}

TessarayTimecode decodeTimecodeWord(uint64_t word, int32_t base, uint32_t& userBits)
{
    // An empty word would decode to impossible digits.
    if (word == kNoTimecodeWord) {
        userBits = 0;
        return TessarayTimecode(0, false, base);
    }
    const RP188Timecode digits = unpackRP188Timecode(word);
    // Only the last binary group is the frame's user bits here.
    userBits = uint32_t(word >> 60) & 0xF;
    return TessarayTimecode(digits.hours, digits.minutes, digits.seconds, digits.frames, digits.dropFrame, base);
}

void snapToFrame(TessarayTimecode& timecode, uint32_t frameMs)
{
    if (!timecode.isIrig() || frameMs == 0)
        return;
    const auto ms = uint32_t(timecode.milliseconds);
    const uint32_t below = ms % frameMs;
    // The outer modulo gives 0 for a time already on a boundary. With 40 ms frames, 50 has 10
    // below and 30 above and goes back to 40; 60 has 20 on both sides and goes up to 80.
    const uint32_t above = (frameMs - below) % frameMs;
    if (below < above)
        timecode.subtractMilliseconds(below);
    else
        timecode.addMilliseconds(above);
}

uint32_t frameStoreDrops(uint32_t previousFields, uint32_t nowFields)
{
    // The 64-bit sum cannot wrap near the top of the counter, and a count that went backwards
    // gives 0.
    if (uint64_t(previousFields) + 2 >= nowFields)
        return 0;
    // The two fields of the expected next frame come off first: 100 to 106 gives (6 - 2) / 2 = 2
    // lost frames, 100 to 103 gives none.
    return (nowFields - previousFields - 2) >> 1;
}

uint32_t hancChannelMask(uint32_t channels)
{
    uint32_t mask = 0;
    // Bits 8 and 9 stay clear, so 10 channels give 0xCFF.
    for (uint32_t n = 0; n < channels && n < 16; ++n)
        mask |= n < 8 ? 1u << n : 1u << (n + 2);
    return mask;
}

bool widenDecodedSamples(const uint8_t* source, uint8_t* destination, uint32_t samples, uint32_t sourceBytes)
{
    if (sourceBytes < 2 || sourceBytes > 4)
        return false;
    const SampleConverter convert = selectSampleConverter(sourceBytes, false, false, 3);
    if (!convert)
        return false;
    convert(source, destination, samples, sourceBytes);
    return true;
}

std::array<uint8_t, 720> vbiLumaBytes(const uint8_t* line, TessarayPixelFormat_t pixelFormat)
{
    std::array<uint8_t, 720> luma{};
    if (pixelFormat == TsyPixelFormat::YUV10) {
        for (size_t group = 0; group < 120; ++group) {
            uint32_t w[4];
            for (size_t k = 0; k < 4; ++k) {
                const uint8_t* p = line + (group * 4 + k) * 4;
                w[k] = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
            }
            uint8_t* out = luma.data() + group * 6;
            // The four words hold six 10-bit luma samples among the chroma; each shift also drops
            // the two low bits, so 940 becomes 235.
            out[0] = uint8_t(w[0] >> 12);
            out[1] = uint8_t(w[1] >> 2);
            out[2] = uint8_t(w[1] >> 22);
            out[3] = uint8_t(w[2] >> 12);
            out[4] = uint8_t(w[3] >> 2);
            out[5] = uint8_t(w[3] >> 22);
        }
    } else if (pixelFormat == TsyPixelFormat::YUV8) {
        for (size_t j = 0; j < 360; ++j) {
            luma[2 * j] = line[4 * j + 1];
            luma[2 * j + 1] = line[4 * j + 3];
        }
    }
    return luma;
}
