#include "prores/ProResTables.h"

#include <array>

const uint8_t kProResProgressiveScan[64] = {
    0,  1,  8,  9,  2,  3,  10, 11, 16, 17, 24, 25, 18, 19, 26, 27, 4,  5,  12, 20, 13, 6,
    7,  14, 21, 28, 29, 22, 15, 23, 30, 31, 32, 33, 40, 48, 41, 34, 35, 42, 49, 56, 57, 50,
    43, 36, 37, 44, 51, 58, 59, 52, 45, 38, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63,
};

const uint8_t kProResInterlacedScan[64] = {
    0,  8,  1,  9,  16, 24, 17, 25, 2,  10, 3,  11, 18, 26, 19, 27, 32, 40, 33, 34, 41, 48,
    56, 49, 42, 35, 43, 50, 57, 58, 51, 59, 4,  12, 5,  6,  13, 20, 28, 21, 14, 7,  15, 22,
    29, 36, 44, 37, 30, 23, 31, 38, 45, 52, 60, 53, 46, 39, 47, 54, 61, 62, 55, 63,
};

namespace {
using Scan = std::array<uint8_t, 64>;

constexpr Scan reduceScan(const uint8_t (&full)[64], bool interlaced, int hShift)
{
    Scan reduced{};
    const int columns = 8 >> hShift;
    const int rows = (interlaced ? 16 : 8) >> hShift;
    int n = 0;
    for (int i = 0; i < 64; ++i) {
        const int row = full[i] >> 3;
        const int column = full[i] & 7;
        if (row < rows && column < columns)
            reduced[n++] = uint8_t(row * columns + column);
    }
    return reduced;
}

constexpr std::array<Scan, 4> reducedScans(const uint8_t (&full)[64], bool interlaced)
{
    return {reduceScan(full, interlaced, 0), reduceScan(full, interlaced, 1), reduceScan(full, interlaced, 2),
            reduceScan(full, interlaced, 3)};
}

const std::array<Scan, 4> kProgressiveReduced = reducedScans(kProResProgressiveScan, false);
const std::array<Scan, 4> kInterlacedReduced = reducedScans(kProResInterlacedScan, true);
} // namespace

const uint8_t* proResReducedScan(bool interlaced, int hShift)
{
    return (interlaced ? kInterlacedReduced : kProgressiveReduced)[hShift & 3].data();
}

namespace {
// HQ and 4444, standard, LT, Proxy luma, Proxy chroma: luma and chroma agree but for Proxy.
const uint8_t kMatrices[5][64] = {
    {// HQ and 4444
       4,   4,   4,   4,   4,   4,   4,   4,
       4,   4,   4,   4,   4,   4,   4,   4,
       4,   4,   4,   4,   4,   4,   4,   4,
       4,   4,   4,   4,   4,   4,   4,   5,
       4,   4,   4,   4,   4,   4,   5,   5,
       4,   4,   4,   4,   4,   5,   5,   6,
       4,   4,   4,   4,   5,   5,   6,   7,
       4,   4,   4,   4,   5,   6,   7,   7,
    },
    {// standard
       4,   4,   5,   5,   6,   7,   7,   9,
       4,   4,   5,   6,   7,   7,   9,   9,
       5,   5,   6,   7,   7,   9,   9,  10,
       5,   5,   6,   7,   7,   9,   9,  10,
       5,   6,   7,   7,   8,   9,  10,  12,
       6,   7,   7,   8,   9,  10,  12,  15,
       6,   7,   7,   9,  10,  11,  14,  17,
       7,   7,   9,  10,  11,  14,  17,  21,
    },
    {// LT
       4,   5,   6,   7,   9,  11,  13,  15,
       5,   5,   7,   8,  11,  13,  15,  17,
       6,   7,   9,  11,  13,  15,  15,  17,
       7,   7,   9,  11,  13,  15,  17,  19,
       7,   9,  11,  13,  14,  16,  19,  23,
       9,  11,  13,  14,  16,  19,  23,  29,
       9,  11,  13,  15,  17,  21,  28,  35,
      11,  13,  16,  17,  21,  28,  35,  41,
    },
    {// Proxy luma
       4,   7,   9,  11,  13,  14,  15, 255,
       7,   7,  11,  12,  14,  15, 255, 255,
       9,  11,  13,  14,  15, 255, 255, 255,
      11,  11,  13,  14, 255, 255, 255, 255,
      11,  13,  14, 255, 255, 255, 255, 255,
      13,  14, 255, 255, 255, 255, 255, 255,
      13, 255, 255, 255, 255, 255, 255, 255,
     255, 255, 255, 255, 255, 255, 255, 255,
    },
    {// Proxy chroma
       4,   7,   9,  11,  13,  14, 255, 255,
       7,   7,  11,  12,  14, 255, 255, 255,
       9,  11,  13,  14, 255, 255, 255, 255,
      11,  11,  13,  14, 255, 255, 255, 255,
      11,  13,  14, 255, 255, 255, 255, 255,
      13,  14, 255, 255, 255, 255, 255, 255,
      13, 255, 255, 255, 255, 255, 255, 255,
     255, 255, 255, 255, 255, 255, 255, 255,
    },
};
} // namespace

const uint8_t* proResLumaMatrix(int matrixIndex)
{
    return kMatrices[matrixIndex & 3];
}

const uint8_t* proResChromaMatrix(int matrixIndex)
{
    return kMatrices[(matrixIndex & 3) == 3 ? 4 : matrixIndex & 3];
}

const uint8_t kProResDefaultMatrix[64] = {
    4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4,
    4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4,
};
