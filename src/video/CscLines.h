#pragma once
// The converter's line machinery, private to this folder. Every layout has an unpacker into, or a
// packer from, one of two working forms, and every pair is unpack -> (colour step) -> pack:
//  - a YCbCr line: two samples a pixel in the order Cb Y0 Cr Y1, aligned high in 16 bits;
//  - an RGB line: four samples a pixel in the order A R G B, aligned high in 16 bits.
// Reducing a sample keeps its high bits and widening aligns it high, which is exactly the rule
// of every repacking conversion, so any unpacker meets any packer of its kind.

#include "video/CscCoefficients.h"
#include "video/TessarayCSC.h"

#include <cstddef>
#include <cstdint>

struct CscStages;

namespace csc {

// The vector stages of the chosen level (VideoSimd.h), or null for the scalar ones alone.
const CscStages* vectorStages();

// Pixels a chunk: a multiple of the v210 group (6), the Dpx12Packed group (8) and of 48,
// the block of the vector kernels, so that chunks always start on whole groups.
constexpr int kChunkPixels = 96;

// One picture line of a layout; multi-plane layouts use more than one pointer.
struct SourceLine {
    const uint8_t* p[2] = {};
};
struct DestinationLine {
    uint8_t* p[3] = {}; // Nv12: p[1] is null on odd lines (no chroma line to write)
};

enum class ColourStep { None, RgbToYcbcr8, RgbToYcbcr10, YcbcrToRgbFloat8, YcbcrToRgbFixed16 };

bool isYcbcr(CscFormat format);

// Lines of a picture. TwoPlusEight ignores the pitch, Rgb15BottomUp counts lines from the bottom.
SourceLine sourceLine(CscFormat format, const uint8_t* base, ptrdiff_t pitch, int y, int width, int height);
DestinationLine destinationLine(CscFormat format, uint8_t* const planes[2], ptrdiff_t pitch, int y, int width,
                                int height);

// Pixels x0 .. x0 + count - 1 of a line, count at most kChunkPixels. x0 is a multiple of 6 (and
// of 8 for Dpx12Packed), and for 4:2:2 layouts x0 and count are even. Packers write the pixels
// and, for V210, fill the rest of a last partial group with black; `topBits` is ORed into every
// V210 word written.
void unpackYcbcr(CscFormat format, const SourceLine& line, int x0, int count, uint16_t* out);
void packYcbcr(CscFormat format, const uint16_t* in, const DestinationLine& line, int x0, int count,
               uint32_t topBits);
void unpackRgb(CscFormat format, const SourceLine& line, int x0, int count, uint16_t* out);
void packRgb(CscFormat format, const uint16_t* in, const DestinationLine& line, int x0, int count);

// The colour steps between the two working forms (count pixels, even for the YCbCr side).
void rgbToYcbcr(const uint16_t* argb, uint16_t* ycbcr, int count, int bits, const CscCoefficients& c);
void ycbcrToRgbFloat8(const uint16_t* ycbcr, uint16_t* argb, int count, const CscCoefficients& c);
void ycbcrToRgbFixed16(const uint16_t* ycbcr, uint16_t* argb, int count, const CscCoefficients& c);

// One line's conversion: the colour step, its matrix, and the top bits of RGB-made v210 words.
struct LineConversion {
    ColourStep step;
    const CscCoefficients& coefficients;
    uint32_t topBits;
};

// Converts pixels x0 .. width - 1 of one line through the working forms.
void convertLineGeneric(CscFormat from, CscFormat to, const LineConversion& conversion, const SourceLine& src,
                        const DestinationLine& dst, int x0, int width);

} // namespace csc
