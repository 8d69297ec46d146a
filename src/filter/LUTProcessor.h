#pragma once
// 3D look-up tables: every input colour addresses a point of an N x N x N grid of output colours
// read from a text file ("*.cube" files with a "LUT_3D_SIZE" line, or the "in"/"values" form).
// A processor is built for one pixel layout and recolours whole pictures, cut into horizontal
// stripes that run on the system's thread pool. It never changes after loading, so any number
// of callers may apply one processor at the same time.

#include "base/ColourMatrix.h"
#include "utils/MediaCodes.h"

#include <cstdint>
#include <memory>
#include <string>

// The pixel layout a processor is built for.
enum LutProcessingType : int32_t {
    LutTableOnly = 0, // only the 16-bit table is built; nothing to apply
    LutYuv8 = 1,      // 8-bit 4:2:2, bytes Cb Y0 Cr Y1 per pixel pair
    LutYuv10 = 2,     // v210: 16-byte groups of 6 pixels
    LutRgb10 = 3,     // r210: big-endian words, R in bits 29-20, G 19-10, B 9-0
    LutRgb12 = 4,     // four little-endian 16-bit words A R G B, the 12-bit values in the top bits
};

// The layout that pictures of a pixel format need: YUV10 2, RGB10 3, RGB12 4, every other 1.
LutProcessingType lutProcessingTypeFor(TessarayPixelFormat_t format);

// How a colour between grid points is found. Trilinear weighs the eight points of the grid cell
// around it; tetrahedral the four corners of the one of the cell's six tetrahedra (cut along its
// diagonal from the lowest to the highest point) that holds it, which is cheaper and keeps
// neutral colours on the grey axis. Pictures are recoloured trilinearly unless a caller asks.
enum class LutInterpolation : int32_t { Trilinear, Tetrahedral };

// A picture to recolour from source to destination (they may be the same); one pitch for both.
struct LutImage {
    const uint8_t* source = nullptr;
    uint8_t* destination = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    int32_t pitch = 0;
};

class LUTProcessor {
public:
    virtual ~LUTProcessor() = default;
    LUTProcessor(const LUTProcessor&) = delete;
    LUTProcessor& operator=(const LUTProcessor&) = delete;

    // Writes the recoloured picture into the destination, in `stripes` stripes on the pool (0:
    // on the calling thread), and returns when all are done. False, with nothing written, when
    // the processor has no tables for a picture kernel or the image does not fit its layout.
    virtual bool apply(const LutImage& image, int32_t stripes) = 0;
    // The N^3 entries of three 16-bit values in file order (processors of type 0), else null.
    virtual const uint16_t* getTable() const = 0;
    virtual int32_t getTableSize() const = 0; // in bytes
    virtual int32_t getGridSize() const = 0;  // N; 0 when the file was not loaded
    virtual bool isValid() const = 0;         // the 16-bit table exists

protected:
    LUTProcessor() = default;
};

// The file types CreateLut reads.
constexpr int32_t kCubeLutFile = 1; // "LUT_3D_SIZE"
constexpr int32_t kInValuesLutFile = 3; // "in" / "values"

// File type 1: a "LUT_3D_SIZE" file; 3: an "in"/"values" file; any other type gives null.
// A file that cannot be read or is refused (its reason logged) still gives a processor, one
// with no tables (grid size 0) whose apply() fails. `matrix` is the colour matrix of the pictures
// of the YUV layouts (ColourMatrix.h: that of their raster). `interpolation` serves the
// interpolating layouts (1 to 3).
std::shared_ptr<LUTProcessor> CreateLut(const std::string& path, int32_t fileType, LutProcessingType type,
                                        ColourMatrix matrix,
                                        LutInterpolation interpolation = LutInterpolation::Trilinear);
