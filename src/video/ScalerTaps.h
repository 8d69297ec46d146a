#pragma once
// The 16.16 fixed-point positions shared by the bilinear scalers and their vector forms
// (internal linkage in each file, so that files built for different instruction sets never
// share one copy).

#include <algorithm>
#include <cstdint>

// A source sample, its neighbour to the right or below, and the neighbour's weight (0..127).
struct ScalerTap {
    int index;
    int next;
    int weight;
};

static inline ScalerTap scalerTapAt(int unit, int step, int count)
{
    const int64_t position = int64_t(unit) * step;
    const int index = std::min(static_cast<int>(position >> 16), count - 1);
    return {index, std::min(index + 1, count - 1), static_cast<int>(position >> 9) & 127};
}

// The weights sum to 16384.
static inline int scalerBlend(int a00, int a01, int a10, int a11, int wx, int wy)
{
    return ((a00 * (128 - wy) + a10 * wy) * (128 - wx) + (a01 * (128 - wy) + a11 * wy) * wx) >> 14;
}
