/*
 * Every width change is a byte map: a template instance lists, for one step, which source byte
 * goes to each output byte. Two constant tables tie those instances to their widths and flags;
 * convertAudioSamples() looks one up and runs it at once, while selectSampleConverter() hands the
 * pointer back for the caller to run. convertAudioBuffer() adds the channel handling on top, frame
 * by frame. Where it copies with memcpy, source and destination must not overlap.
 */
#include "input/AudioSampleConversion.h"

#include <algorithm>
#include <cstring>

namespace {

// One output sample as source byte positions; -1 writes a zero byte. Each map is its own
// function, so the per-sample loop has no branches the compiler cannot resolve.
template <int... Map>
void convertMapped(const uint8_t* src, uint8_t* dst, uint32_t count, uint32_t srcStep)
{
    constexpr int positions[] = {Map...};
    // For <-1, 0, 1, 2> the 24-bit sample 0x123456, stored as 56 34 12, becomes 00 56 34 12, the
    // 32-bit value 0x12345600. dst moves on by the map's length and src by srcStep, so a step
    // wider than the sample skips the other channels.
    for (uint32_t i = 0; i < count; ++i, src += srcStep) {
        for (int p : positions)
            *dst++ = p < 0 ? uint8_t{0} : src[p];
    }
}

struct RepackRow {
    uint32_t srcBytes;
    uint32_t dstBytes;
    SampleConverter convert;
};

// Narrowing takes the last bytes of the little-endian sample, its most significant ones; widening
// puts zero bytes in front. A pair without a row has no converter.
constexpr RepackRow kRepacks[] = {
    {3, 2, convertMapped<1, 2>},
    {3, 4, convertMapped<-1, 0, 1, 2>},
    {2, 3, convertMapped<-1, 0, 1>},
    {2, 4, convertMapped<-1, -1, 0, 1>},
    {4, 2, convertMapped<2, 3>},
};

SampleConverter repackFor(uint32_t srcBytes, uint32_t dstBytes)
{
    for (const RepackRow& row : kRepacks) {
        if (row.srcBytes == srcBytes && row.dstBytes == dstBytes)
            return row.convert;
    }
    return nullptr;
}

bool isSampleWidth(uint32_t bytes)
{
    return bytes >= 1 && bytes <= 4;
}

// Converters by source width, destination kind, pairs and swap.
struct ConverterRow {
    uint32_t srcWidth;
    int dstKind; // 2: a 16-bit destination, 0: any other (24-bit output)
    bool pairs;
    bool swap;
    SampleConverter convert;
};

// A swapped row reverses the bytes within each sample, not the order of a pair: 16-bit 0x1234,
// stored as 34 12, comes out as 12 34 00 for 24 bits. Pair rows write two samples for each step.
constexpr ConverterRow kConverters[] = {
    {2, 2, false, false, convertMapped<0, 1>},
    {2, 2, false, true, convertMapped<1, 0>},
    {2, 2, true, false, convertMapped<0, 1, 2, 3>},
    {2, 2, true, true, convertMapped<1, 0, 3, 2>},
    {2, 0, false, false, convertMapped<-1, 0, 1>},
    {2, 0, false, true, convertMapped<1, 0, -1>},
    {2, 0, true, false, convertMapped<-1, 0, 1, -1, 2, 3>},
    {2, 0, true, true, convertMapped<1, 0, -1, 3, 2, -1>},
    {3, 0, false, false, convertMapped<0, 1, 2>},
    {3, 0, false, true, convertMapped<2, 1, 0>},
    {3, 0, true, false, convertMapped<0, 1, 2, 3, 4, 5>},
    {3, 0, true, true, convertMapped<2, 1, 0, 5, 4, 3>},
    {4, 0, false, false, convertMapped<1, 2, 3>},
    {4, 0, false, true, convertMapped<3, 2, 1>},
    {4, 0, true, false, convertMapped<1, 2, 3, 5, 6, 7>},
    {4, 0, true, true, convertMapped<3, 2, 1, 7, 6, 5>},
};

} // namespace

void convertAudioSamples(const void* src, void* dst, uint32_t count, uint32_t srcBytes, uint32_t dstBytes)
{
    if (SampleConverter convert = repackFor(srcBytes, dstBytes))
        convert(static_cast<const uint8_t*>(src), static_cast<uint8_t*>(dst), count, srcBytes);
}

void convertAudioBuffer(const void* src, void* dst, uint32_t srcChannels, uint32_t dstChannels, uint32_t srcBytes,
                        uint32_t dstBytes, uint32_t samples)
{
    if (!isSampleWidth(srcBytes) || !isSampleWidth(dstBytes))
        return;
    const auto* in = static_cast<const uint8_t*>(src);
    auto* out = static_cast<uint8_t*>(dst);
    const size_t srcFrame = size_t{srcChannels} * srcBytes;
    const size_t dstFrame = size_t{dstChannels} * dstBytes;
    if (srcChannels == dstChannels && srcBytes == dstBytes) {
        std::memcpy(out, in, srcFrame * samples);
        return;
    }
    // From 8 channels to 2, only the first 2 are converted; from 2 to 8, the memset below clears
    // the other 6.
    const uint32_t common = std::min(srcChannels, dstChannels);
    for (uint32_t s = 0; s < samples; ++s, in += srcFrame, out += dstFrame) {
        size_t written = 0;
        if (srcBytes == dstBytes) {
            written = std::min(srcFrame, dstFrame);
            std::memcpy(out, in, written);
        } else {
            convertAudioSamples(in, out, common, srcBytes, dstBytes);
            written = size_t{common} * dstBytes;
        }
        std::memset(out + written, 0, dstFrame - written);
    }
}

void copyChannel24To32(const void* src, void* dst, uint32_t count, uint32_t srcStride)
{
    convertMapped<-1, 0, 1, 2>(static_cast<const uint8_t*>(src), static_cast<uint8_t*>(dst), count, srcStride);
}

SampleConverter selectSampleConverter(uint32_t srcWidth, bool pairs, bool swap, uint32_t dstWidth)
{
    // These two cases come before the table: one sample per step, with pairs and swap not
    // consulted.
    if (srcWidth == 3 && dstWidth == 2)
        return convertMapped<1, 2>;
    if (srcWidth == 3 && dstWidth == 4)
        return convertMapped<-1, 0, 1, 2>;
    // A 2-byte source keeps 16 bits only for a 16-bit destination; 3- and 4-byte sources give
    // 24-bit output for every other destination.
    const int dstKind = srcWidth == 2 && dstWidth == 2 ? 2 : 0;
    for (const ConverterRow& row : kConverters) {
        if (row.srcWidth == srcWidth && row.dstKind == dstKind && row.pairs == pairs && row.swap == swap)
            return row.convert;
    }
    return nullptr;
}
