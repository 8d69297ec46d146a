#include "prores/OutputPackers.h"

int packerScaleIndex(int32_t h, int32_t v)
{
    for (int i = 0; i < kPackerScaleCount; ++i) {
        if (kPackerScales[i][0] == h && kPackerScales[i][1] == v)
            return i;
    }
    return -1;
}

PackerPair findOutputPackers(PackerFamily family, int32_t h, int32_t v, bool simd)
{
    const int scale = packerScaleIndex(h, v);
    if (scale < 0 || family >= PackerFamily::Count)
        return {};
    const PackerPair pair = (simd ? ssePackers() : scalarPackers())[size_t(family)][size_t(scale)];
    // A pair is whole or absent: a family never serves a scale with only one variant.
    return pair.any && pair.aligned ? pair : PackerPair{};
}
