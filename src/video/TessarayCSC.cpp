#include "video/TessarayCSC.h"

#include "video/CscLines.h"
#include "video/StripedWork.h"
#include "video/VideoSimd.h"
#include "video/WordOps.h"
#include "video/x86/CscKernelsSse41.h"
#include "video/x86/CscStages.h"

#include <algorithm>
#include <iterator>

using namespace csc;

namespace {

struct Pair {
    CscFormat from;
    CscFormat to;
};

// Every pair with a conversion. Argb16 and Rgb12 to Bgra8 convert too, so that a snapshot of an
// RGB12 frame holds its picture rather than whatever the bitmap held before.
constexpr Pair kPairs[] = {
    // YCbCr repacking
    {Uyvy8, Nv12}, {V210, Nv12}, {V210, Uyvy8}, {Uyvy8, V210}, {V210, Uyvy16}, {Uyvy16, V210},
    {Uyvy8, Uyvy16}, {Uyvy16, Uyvy8}, {Uyvy8, Yuv422Planar16}, {V210, TwoPlusEight}, {Uyvy8, TwoPlusEight},
    {TwoPlusEight, Uyvy8}, {TwoPlusEight, V210},
    // RGB to YCbCr
    {R210, V210}, {R210, Uyvy8}, {Bgra8, V210}, {Bgra8, Uyvy8},
    {Argb16, V210}, {Argb16, Uyvy16}, {Argb16, Uyvy8}, {Argb16Be, V210}, {Argb16Be, Uyvy16}, {Argb16Be, Uyvy8},
    // YCbCr to RGB
    {V210, Bgra8}, {V210, R210}, {V210, Argb16}, {V210, Rgb12}, {V210, Argb16Be},
    {Uyvy16, Bgra8}, {Uyvy16, R210}, {Uyvy16, Argb16}, {Uyvy16, Rgb12}, {Uyvy16, Argb16Be}, {Uyvy8, Bgra8},
    // RGB repacking
    {R210, Bgra8}, {R210, Argb16}, {R210, Rgb10Le}, {R210, Dpx10}, {Bgra8, R210}, {Bgra8, Rgb12},
    {Argb16, R210}, {Argb16, Argb16Be}, {Argb16, Dpx10}, {Argb16, Bgra8}, {Rgb12, Argb16Be}, {Rgb12, Dpx10},
    {Rgb12, Bgra8}, {Argb16Be, R210}, {Argb16Be, Argb16}, {Argb16Be, Rgb12}, {Argb16Be, Dpx10},
    {Rgb15BottomUp, Argb16}, {Rgb15BottomUp, Rgb12}, {Rgb10Le, R210},
    {Dpx10, R210}, {Dpx10, Argb16}, {Dpx10, Rgb12}, {Dpx10, Argb16Be},
    {Dpx12Packed, R210}, {Dpx12Packed, Argb16}, {Dpx12Packed, Rgb12}, {Dpx12Packed, Argb16Be}, {Dpx12Packed, Dpx10},
};

// RGB turns into YCbCr at 10-bit precision only from the 10- and 8-bit RGB layouts into V210;
// YCbCr turns into 8-bit BGRA in floating point and into every deeper RGB in fixed point.
ColourStep colourStep(CscFormat from, CscFormat to)
{
    if (isYcbcr(from) == isYcbcr(to))
        return ColourStep::None;
    if (isYcbcr(to))
        return (from == R210 || from == Bgra8) && to == V210 ? ColourStep::RgbToYcbcr10 : ColourStep::RgbToYcbcr8;
    return to == Bgra8 ? ColourStep::YcbcrToRgbFloat8 : ColourStep::YcbcrToRgbFixed16;
}

using FastLineKernel = int (*)(const SourceLine&, const DestinationLine&, int width);

template <WordOp op>
int wordLine(const SourceLine& src, const DestinationLine& dst, int width)
{
    transformWords(op, src.p[0], dst.p[0], static_cast<size_t>(width));
    return width;
}

// The 16-bit form of v210 is its unpacked working form itself.
int v210ToUyvy16(const SourceLine& src, const DestinationLine& dst, int width)
{
    return vectorStages()->unpackV210(src.p[0], 0, width, reinterpret_cast<uint16_t*>(dst.p[0]));
}

struct FastRow {
    CscFormat from;
    CscFormat to;
    FastLineKernel kernel;
};

constexpr FastRow kFastRows[] = {
    {V210, Uyvy8, sse41::v210ToUyvy8},
    {V210, Uyvy16, v210ToUyvy16},
    {V210, Nv12, sse41::v210ToNv12},
    {V210, TwoPlusEight, sse41::v210ToTwoPlusEight},
    {Uyvy8, V210, sse41::uyvy8ToV210},
    {Uyvy16, V210, sse41::uyvy16ToV210},
    {Uyvy8, Nv12, sse41::uyvy8ToNv12},
    {Uyvy8, Uyvy16, sse41::uyvy8ToUyvy16},
    {Uyvy16, Uyvy8, sse41::uyvy16ToUyvy8},
    {Uyvy8, Yuv422Planar16, sse41::uyvy8ToPlanar16},
    {R210, Rgb10Le, wordLine<WordOp::R210ToRgb10Le>},
    {Rgb10Le, R210, wordLine<WordOp::Rgb10LeToR210>},
    {R210, Dpx10, wordLine<WordOp::R210ToDpx10>},
    {Dpx10, R210, wordLine<WordOp::Dpx10ToR210>},
};

// The vector kernel of a pair, or null when there is none or vector kernels are off.
FastLineKernel fastLineKernel(CscFormat from, CscFormat to)
{
    if (!videoSimdEnabled())
        return nullptr;
    for (const FastRow& row : kFastRows)
        if (row.from == from && row.to == to)
            return row.kernel;
    return nullptr;
}

bool isDestinationPlane0Format(int32_t format) { return (format >= 1 && format <= 3) || (format >= 5 && format <= 14); }

} // namespace

TessarayCSC::TessarayCSC(int32_t width, int32_t height, bool interlaced, int32_t sourceFormat,
                         int32_t destinationFormat)
    : sourceFormat_(sourceFormat), destinationFormat_(destinationFormat), interlaced_(interlaced), width_(width),
      height_(height), matrix_(colourMatrixOfRaster(height))
{
}

void TessarayCSC::setDestination(uint8_t* buffer, int32_t pitch)
{
    if (isDestinationPlane0Format(destinationFormat_))
        planes_[0] = buffer;
    destinationPitch_ = pitch;
}

void TessarayCSC::setDestinationPlanes(uint8_t* luma, uint8_t* chroma, int32_t pitch)
{
    planes_[0] = luma;
    planes_[1] = chroma;
    destinationPitch_ = pitch;
}

bool TessarayCSC::isSupportedPair(int32_t sourceFormat, int32_t destinationFormat)
{
    for (const Pair& pair : kPairs)
        if (pair.from == sourceFormat && pair.to == destinationFormat)
            return true;
    return false;
}

bool TessarayCSC::isSupported() const { return isSupportedPair(sourceFormat_, destinationFormat_); }

void TessarayCSC::convert(const uint8_t* source, int32_t sourcePitch, int32_t stripes) const
{
    if (!isSupported() || !source || !planes_[0] || width_ <= 0 || height_ <= 0)
        return;
    struct Whole {
        const TessarayCSC& csc;
        const uint8_t* source;
        int32_t pitch;
    } whole{*this, source, sourcePitch};
    runStripes(
        std::min(stripes, height_),
        [](void* context, int i, int count) {
            const auto& w = *static_cast<const Whole*>(context);
            const StripeLines lines = stripeLines(w.csc.height_, i, count);
            w.csc.convertLines(w.source, w.pitch, lines.first, lines.end);
        },
        &whole);
}

void TessarayCSC::convertLines(const uint8_t* source, int32_t sourcePitch, int32_t firstLine, int32_t endLine) const
{
    const auto from = static_cast<CscFormat>(sourceFormat_);
    const auto to = static_cast<CscFormat>(destinationFormat_);
    const int width = isYcbcr(from) || isYcbcr(to) ? width_ & ~1 : width_;
    const LineConversion conversion{colourStep(from, to), cscCoefficients(matrix_),
                                    to == V210 && !isYcbcr(from) ? 0xC0000000u : 0u}; // RGB-made v210 words
    const FastLineKernel fast = fastLineKernel(from, to);
    for (int y = firstLine; y < endLine; ++y) {
        const SourceLine src = sourceLine(from, source, sourcePitch, y, width, height_);
        const DestinationLine dst = destinationLine(to, planes_, destinationPitch_, y, width, height_);
        const int done = fast ? fast(src, dst, width) : 0;
        if (done < width)
            convertLineGeneric(from, to, conversion, src, dst, done, width);
    }
}
