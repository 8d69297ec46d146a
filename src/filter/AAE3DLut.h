#pragma once
// A 3D LUT from a "LUT_3D_SIZE" text file ("*.cube"), built for one pixel layout: the Y, Cr and
// Cb codes of every grid point for the YUV layouts (in the pictures' colour matrix), the three
// columns as 10- or 12-bit codes for the RGB layouts, or only the 16-bit table.
//
// The file is refused, with its reason logged and no tables kept, when it cannot be opened, has
// no size line, declares a grid size outside 2 to 256, is too short to hold an entry for every
// grid point (checked before any table is made), or holds fewer entries than the grid has
// points. After the size line, every line that starts with a number is the next entry, first
// axis fastest; other lines (keywords such as "TITLE" or "DOMAIN_MIN", blank lines) are skipped,
// and entries past the last grid point are ignored. Values are clamped to 0.0 to 1.0; a missing
// value counts as 0.

#include "filter/Lut3DBase.h"
#include "filter/LutKernels.h"

#include <string>

class AAE3DLut final : public Lut3DBase {
public:
    // `matrix`: that of the pictures of the YUV layouts (unused for the others).
    AAE3DLut(const std::string& path, LutProcessingType type, ColourMatrix matrix, LutInterpolation interpolation);

    bool apply(const LutImage& image, int32_t stripes) override;

private:
    bool load(const std::string& path);
    void allocate(size_t entries);
    void clear();
    void store(size_t entry, const double (&values)[3]);

    LutProcessingType m_type;
    ColourMatrix m_matrix;
    LutInterpolation m_interpolation;
    std::vector<uint8_t> m_bytes[3];  // type 1: Y, Cr, Cb
    std::vector<uint16_t> m_words[3]; // types 2 to 4: Y, Cr, Cb, or the three columns
    std::vector<LutAxisStep> m_axis;
    std::vector<uint16_t> m_points; // for the vector kernels
    LutGrid m_grid;
};
