#pragma once
// The row preparations of the encoder as tables: scalar references and SSE4.1 twins with the
// same shape; where a routine has no vector member the vector table holds the scalar one.

#include "prores/SourceConversion.h"

#include <array>
#include <cstddef>
#include <cstring>

enum class SourceConversionId : uint8_t {
    ConvertArgbTo422,
    ConvertR10kTo422,
    ConvertR210To422,
    ConvertB64aTo422,
    ConvertV210To422,
    PrefilterChroma408,
    PrefilterChromaV408,
    PrefilterChroma416,
    PrefilterChromaFloat,
    Count
};

using SourceConversionTable = std::array<ProResRowConversion, size_t(SourceConversionId::Count)>;

const SourceConversionTable& scalarSourceConversions();
const SourceConversionTable& sseSourceConversions();

// The "v210" conversion's walk over the lines, shared by both members: `group` turns one group
// of six pixels (16 bytes) into three pairs of 16-bit samples (24 bytes). The last group of a
// width that is not a multiple of 6 goes through a scratch area so that only the pairs the
// width needs are written. Lines too short for the width's groups are not read at all.
template <class Group>
void convertV210Rows(Group group, const uint8_t* src, int32_t srcPitch, uint8_t* dst, int32_t dstPitch,
                     int32_t width, int32_t lines)
{
    const int32_t groups = (width + 5) / 6;
    if (srcPitch < groups * 16)
        return;
    const int32_t outBytes = (width + 1) / 2 * 8;
    for (int32_t l = 0; l < lines; ++l) {
        const uint8_t* in = src + ptrdiff_t(l) * srcPitch;
        uint8_t* out = dst + ptrdiff_t(l) * dstPitch;
        for (int32_t g = 0; g < groups; ++g) {
            if (24 * (g + 1) <= outBytes) {
                group(in + 16 * g, out + 24 * g);
            } else {
                uint8_t scratch[24];
                group(in + 16 * g, scratch);
                std::memcpy(out + 24 * g, scratch, size_t(outBytes - 24 * g));
            }
        }
    }
}
