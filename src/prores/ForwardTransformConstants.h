#pragma once
// Constants of the forward transform's row pass, shared by the scalar reference and its SIMD
// twin: for each frequency row and each output u, the four weights applied to the row's sums
// s0..s3 (even u) or differences d0..d3 (odd u), built from the AP-922 row tables of the inverse
// transform; and the rounders added before the final shift.

#include "prores/InverseTransformConstants.h"

#include <array>
#include <cstdint>

namespace fdct {

using RowWeights = std::array<std::array<int16_t, 4>, 8>; // [output][term]

constexpr RowWeights rowWeights(int row)
{
    const idct::RowTable t = *idct::kRowTables[row];
    const bool dcRow = (row & 3) == 0;
    // Rows 0 and 4 take their DC-type outputs with weights that sum to 4 x 16384 exactly.
    const std::array<int16_t, 4> even0 = dcRow ? std::array<int16_t, 4>{16384, 16385, 16384, 16383}
                                               : std::array<int16_t, 4>{int16_t(t.a), int16_t(t.a), int16_t(t.a),
                                                                        int16_t(t.a)};
    const std::array<int16_t, 4> even4 = dcRow ? std::array<int16_t, 4>{16384, -16385, -16384, 16383}
                                               : std::array<int16_t, 4>{int16_t(t.a), int16_t(-t.a), int16_t(-t.a),
                                                                        int16_t(t.a)};
    auto w = [](int32_t a, int32_t b, int32_t c, int32_t d) {
        return std::array<int16_t, 4>{int16_t(a), int16_t(b), int16_t(c), int16_t(d)};
    };
    return {even0,
            w(t.d, t.e, t.f, t.g),
            w(t.b, t.c, -t.c, -t.b),
            w(t.e, -t.g, -t.d, -t.f),
            even4,
            w(t.f, -t.d, t.g, t.e),
            w(t.c, -t.b, t.b, -t.c),
            w(t.g, -t.f, t.e, -t.d)};
}

inline constexpr std::array<RowWeights, 8> kRowWeights = {rowWeights(0), rowWeights(1), rowWeights(2), rowWeights(3),
                                                           rowWeights(4), rowWeights(5), rowWeights(6), rowWeights(7)};

// Added to output 0 of each frequency row; outputs 1..7 get kRounder.
inline constexpr int32_t kDcRounders[8] = {131072, 330955, 216699, 28439, 131072, 79581, 216699, 149153};
inline constexpr int32_t kRounder = 131072;
inline constexpr int kShift = 18;

inline constexpr int16_t kK4 = 23170; // cos(pi/4) * 2^15

} // namespace fdct
