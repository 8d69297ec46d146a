#pragma once
// Constants of the integer inverse transforms, shared by the scalar references and their SIMD
// twins: the AP-922 row tables (2^14 fixed point), the row rounders and the column constants.

#include <cstdint>

namespace idct {

// The seven constants (a, b, c, d, e, f, g) of one row table.
struct RowTable {
    int32_t a, b, c, d, e, f, g;
};

inline constexpr RowTable kRowTable04{16384, 21407, 8867, 22725, 19266, 12873, 4520};
inline constexpr RowTable kRowTable17{22725, 29692, 12299, 31521, 26722, 17855, 6270};
inline constexpr RowTable kRowTable26{21407, 27969, 11585, 29692, 25172, 16819, 5906};
inline constexpr RowTable kRowTable35{19266, 25172, 10426, 26722, 22654, 15137, 5315};

// The table and rounder of the frequency row a coefficient row stands for.
inline constexpr const RowTable* kRowTables[8] = {&kRowTable04, &kRowTable17, &kRowTable26, &kRowTable35,
                                                  &kRowTable04, &kRowTable35, &kRowTable26, &kRowTable17};
inline constexpr int32_t kRowRounders[8] = {0, 23212, 18081, 13635, 8192, 3637, 4096, 2988};

// The frequency row that coefficient row r of a block of height h stands for.
constexpr int frequencyRow(int r, int height) { return r * (8 / height); }

// Column constants, used with a 16x16 multiply that keeps the high half.
inline constexpr int16_t kT1 = 13036;  // tan(pi/16) * 2^16
inline constexpr int16_t kT2 = 27146;  // tan(2pi/16) * 2^16
inline constexpr int16_t kT3 = -21746; // (tan(3pi/16) - 1) * 2^16
inline constexpr int16_t kC4 = -19195; // (cos(pi/4) - 1) * 2^16

} // namespace idct
