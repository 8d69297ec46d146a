#pragma once
// The picture kernels of the 3D LUTs, one per pixel layout, and their striped run on the pool.
//
// Grid addressing: input code v of a component whose largest code is M falls at x = v (N - 1) / M
// on its grid axis (so code 0 and code M sit on the first and the last grid point); the grid
// points around x and the fraction between them are interpolated trilinearly or tetrahedrally,
// first axis fastest (red, then green, then blue), and the result is rounded to the nearest code.
// The 12-bit layout takes the nearest grid point instead.
//
// Tetrahedral: with the fractions sorted, hi >= mid >= lo, the weights are 1 - hi, hi - mid,
// mid - lo and lo for the lowest corner, the corner one step up the axis of hi, the highest
// corner less one step on the axis of lo, and the highest corner, summed in that order.

#include "base/ColourMatrix.h"
#include "filter/LUTProcessor.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// Where one input code falls on a grid axis.
struct LutAxisStep {
    int32_t lower;  // the grid point at or below the code
    int32_t upper;  // the next one, or the same at the top of the axis
    float fraction; // of the way from lower to upper
};

struct LutGrid {
    LutProcessingType type = LutTableOnly;
    LutInterpolation interpolation = LutInterpolation::Trilinear;
    int32_t size = 0; // N
    // Three tables of N^3 entries: the Y, Cr and Cb codes (types 1 and 2) or the first, second
    // and third column (types 3 and 4), 8-bit for type 1 and 16-bit for the others.
    const uint8_t* bytes[3] = {};
    const uint16_t* words[3] = {};
    // The steps of every input code (256 for type 1, 1024 for types 2 and 3).
    const LutAxisStep* axis = nullptr;
    // The same tables as three 16-bit values a grid point, which the vector kernels read with
    // one load a corner; null: the scalar kernels run.
    const uint16_t* points = nullptr;
    // The YUV layouts: the matrix of the pictures, with which their pixels become the RGB codes
    // the grid is indexed by, and the tables' results were coded.
    ColourMatrix matrix = ColourMatrix::Bt601;
};

// The largest grid whose points the vector kernels get (65^3 points take 1.6 MB).
constexpr int32_t kMaxVectorLutGridSize = 65;

// The input codes of one axis for each layout (0 for the layouts that take the nearest point).
int32_t lutAxisCodes(LutProcessingType type);
std::vector<LutAxisStep> makeLutAxis(int32_t gridSize, int32_t codes);

// The points of a grid's tables (types 1 to 3), or nothing for larger grids.
std::vector<uint16_t> makeLutPoints(const LutGrid& grid);

// The fewest bytes a line of `width` pixels takes in the layout (0 for type 0).
size_t lutLineBytes(LutProcessingType type, int32_t width);

// Recolours every line of the image on the calling thread.
void applyLutLines(const LutGrid& grid, const LutImage& image);
// The same in `stripes` horizontal stripes (at most 64) on the pool, each with height / stripes
// lines and the last also the lines that remain; returns when all are done.
void applyLutStriped(const LutGrid& grid, const LutImage& image, int32_t stripes);
