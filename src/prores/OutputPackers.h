#pragma once
// The decoder's packer families and their kernel tables: one scalar reference table and one
// table of SSE4.1 twins with the same shape. A family is either served at every decoding scale
// or at full size only; entries it does not serve are null.

#include "prores/PackerSelection.h"

#include <array>
#include <cstddef>
#include <cstdint>

enum class PackerFamily : uint8_t {
    // 4:2:2 streams
    Pack422To2vuy,
    Pack422AlphaToY408,
    Pack422ToY408,
    Pack422AlphaToR408,
    Pack422ToR408,
    Pack422AlphaToV408,
    Pack422ToV408,
    Pack422ToW216,
    Pack422ToV216,
    Pack422AlphaToY416,
    Pack422ToY416,
    Pack422AlphaToR4fl,
    Pack422ToR4fl,
    // 4:4:4 streams
    Pack444To2vuy,
    Pack444AlphaToY408,
    Pack444ToY408,
    Pack444AlphaToR408,
    Pack444ToR408,
    Pack444AlphaToV408,
    Pack444ToV408,
    Pack444ToW216,
    Pack444ToV216,
    Pack444AlphaToY416,
    Pack444ToY416,
    Pack444AlphaToR4fl,
    Pack444ToR4fl,
    Convert444AlphaToArgb,
    Convert444ToArgb,
    Convert444AlphaToBgra,
    Convert444ToBgra,
    Convert444ToR10k,
    Convert444ToR210,
    Convert444ToN302,
    Convert444AlphaToB64a,
    Convert444ToB64a,
    Count
};

struct PackerPair {
    ProResOutputKernel any = nullptr;
    ProResOutputKernel aligned = nullptr;
};

// The decoding scales (h, v) in table order: (0,0) (0,1) (1,0) (1,1) (1,2) (2,1) (2,2) (2,3)
// (3,2) (3,3). Index 0 is full size.
constexpr int kPackerScaleCount = 10;
constexpr int kPackerScales[kPackerScaleCount][2] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {1, 2},
                                                     {2, 1}, {2, 2}, {2, 3}, {3, 2}, {3, 3}};

// The index of (h, v) in kPackerScales, or -1 when the pair is not a decoding scale.
int packerScaleIndex(int32_t h, int32_t v);

using PackerTable = std::array<std::array<PackerPair, kPackerScaleCount>, size_t(PackerFamily::Count)>;

const PackerTable& scalarPackers();
// The SSE4.1 twins; where a family has no vector member (the smallest scales) the entry is the
// scalar reference.
const PackerTable& ssePackers();

// The pair of one family at one scale from the scalar or the vector table; both null when the
// family does not serve that scale.
PackerPair findOutputPackers(PackerFamily family, int32_t h, int32_t v, bool simd);
