/*
 * Decides how a frame of one standard becomes a frame of another, and carries it out. planFrame
 * looks up both rasters and settles on a plain copy or on a closure picked by chooseConversion;
 * canConvertFrame only asks whether such a plan exists, while ConvertFrame runs it, so the two
 * decide alike. The closures hand the pixel work to the striped scale, crop and halve functions
 * and add black bars where the shapes differ. Re-coding the colours comes last, in place on the
 * finished destination.
 */
#include "video/ConvertFrame.h"

#include "utils/FastMemcpy.h"
#include "utils/FrameGeometry.h"
#include "utils/PixelValues.h"
#include "video/ByteIo.h"
#include "video/StripedWork.h"
#include "video/YcbcrMatrixChange.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

namespace {

using namespace TsyResolution;
using namespace TsyPixelFormat;

struct Raster {
    int32_t width = 0;
    int32_t height = 0;
    int32_t pitch = 0;
};

// The interlaced flag is dropped here; chooseConversion tells field-wise work from the resolution
// codes instead.
Raster raster(TessarayResolution_t resolution, TessarayPixelFormat_t format)
{
    Raster r;
    bool interlaced = false;
    getFrameGeometry(r.width, r.height, interlaced, resolution);
    r.pitch = getPitch(format, r.width);
    return r;
}

// Scaling needs one pixel format on both sides. A format without a family can still be copied at
// equal size, since planFrame asks for the family only when the sizes differ.
KernelFamily kernelFamily(TessarayPixelFormat_t source, TessarayPixelFormat_t destination)
{
    if (source != destination)
        return kFamilyNone;
    switch (source) {
    case YUV8: return kFamilyYuv8;
    case YUV10: return kFamilyV210;
    case RGB10: return kFamilyRgb10;
    default: return kFamilyNone;
    }
}

bool isSdCode(TessarayResolution_t r) { return r == NTSC || r == PAL || r == NTSCp || r == PALp || (r >= 12 && r <= 15); }
bool is1080(TessarayResolution_t r) { return r == HD1080i || r == HD1080p; }

// The line number is widened before the multiplication, so large frames do not overflow 32 bits.
uint8_t* line(uint8_t* frame, int32_t pitch, int32_t y) { return frame + ptrdiff_t(y) * pitch; }
const uint8_t* line(const uint8_t* frame, int32_t pitch, int32_t y) { return frame + ptrdiff_t(y) * pitch; }

void blackLines(uint8_t* frame, int32_t pitch, int32_t first, int32_t end, size_t bytes, TessarayPixelFormat_t format)
{
    for (int32_t y = first; y < end; ++y)
        fillBlack(line(frame, pitch, y), bytes, format);
}

// Columns of a v210 picture moved to lines of their own that start with them.
struct V210Columns {
    const uint8_t* source;
    uint8_t* destination;
    int32_t sourcePitch, destinationPitch;
    // An even first pixel makes the first sample moved a Cb, as two pixels share one Cb and one
    // Cr.
    int32_t firstPixel, width, height; // firstPixel even
};

// Lines firstLine .. endLine - 1: each line's groups that hold the columns are unpacked and
// packed again from the first column on; the rest of the last group is black. Nothing outside
// those groups is read.
void moveV210Columns(const V210Columns& c, int32_t firstLine, int32_t endLine)
{
    // With firstPixel 284 and width 1350, reading starts at group 47 (pixel 282) and skips two
    // pixels, 4 samples; the last pixel, 1633, lies in group 272, so 226 groups are read and 225
    // written.
    const int32_t firstGroup = c.firstPixel / 6, skip = c.firstPixel % 6 * 2;
    const int32_t readGroups = (c.firstPixel + c.width - 1) / 6 - firstGroup + 1;
    const int32_t samples = 2 * c.width, writtenWords = (c.width + 5) / 6 * 4;
    // The extra group of 12 covers output that ends beyond the samples read: a skip of 8 and a
    // width of 2 read one group but need 20 entries. One buffer serves all lines of the call.
    std::vector<uint32_t> unpacked(size_t(readGroups) * 12 + 12);
    for (int32_t y = firstLine; y < endLine; ++y) {
        const uint8_t* in = line(c.source, c.sourcePitch, y) + ptrdiff_t(firstGroup) * 16;
        uint8_t* out = line(c.destination, c.destinationPitch, y);
        // Each word holds three 10-bit samples, lowest bits first, so the four words of a group
        // give the 12 samples of six pixels.
        for (int32_t w = 0; w < readGroups * 4; ++w) {
            const uint32_t word = byteio::loadLe32(in + ptrdiff_t(w) * 4);
            for (int32_t k = 0; k < 3; ++k)
                unpacked[size_t(3 * w + k)] = word >> (10 * k) & 0x3FF;
        }
        // Overwrites what was unpacked from beyond the cut, or left by the previous line. A
        // 1600-pixel cut has 3200 samples but fills 267 groups, 3204 samples, so the last four
        // become black.
        for (int32_t s = skip + samples; s < skip + writtenWords * 3; ++s)
            unpacked[size_t(s)] = s % 2 ? 64 : 512; // skip is even, so odd samples are lumas
        const uint32_t* from = unpacked.data() + skip;
        for (int32_t w = 0; w < writtenWords; ++w)
            byteio::storeLe32(out + ptrdiff_t(w) * 4, from[3 * w] | from[3 * w + 1] << 10 | from[3 * w + 2] << 20);
    }
}

// 1080 to SD: the centre rectangle with the destination's shape scaled onto it.
void centreCut(const uint8_t* src, uint8_t* dst, const Raster& s, const Raster& d, KernelFamily family,
               int32_t stripes)
{
    // For a 720 x 576 destination the cut is 1080 x 720 / 576 = 1350 pixels wide. Half the
    // remainder is 285, lowered to 284 so that the cut starts on a Cb/Cr pair.
    const int32_t cutWidth = s.height * d.width / d.height;
    const int32_t left = (s.width - cutWidth) / 2 & ~1;
    if (family == kFamilyYuv8) {
        scaleFrameStriped(src + ptrdiff_t(left) * 2, dst, cutWidth, s.height, d.width, d.height, s.pitch, d.pitch,
                          kFamilyYuv8, stripes);
        return;
    }
    // v210 moves in groups of six pixels and the cut starts inside one (pixel 160 or 284): its
    // columns are first moved to a picture of their own that starts on a group, so that the cut
    // is the same as in 8 bits.
    const int32_t cutPitch = (cutWidth + 5) / 6 * 16;
    // The memory may start uninitialised because moveV210Columns writes the full cutPitch bytes of
    // each line it is given.
    const auto cut = std::make_unique_for_overwrite<uint8_t[]>(size_t(cutPitch) * size_t(s.height));
    V210Columns columns{src, cut.get(), s.pitch, cutPitch, left, cutWidth, s.height};
    // The stripes use the local columns through a pointer, and the scaling below reads what they
    // write, so all of them must have ended when runStripes returns.
    runStripes(
        stripes,
        [](void* context, int i, int count) {
            const auto& c = *static_cast<const V210Columns*>(context);
            const StripeLines lines = stripeLines(c.height, i, count);
            moveV210Columns(c, lines.first, lines.end);
        },
        &columns);
    scaleFrameStriped(cut.get(), dst, cutWidth, s.height, d.width, d.height, cutPitch, d.pitch, kFamilyV210,
                      stripes);
}

// 1080 to SD: the whole picture at full width between black bars above and below.
void letterboxToSd(const uint8_t* src, uint8_t* dst, const Raster& s, const Raster& d, KernelFamily family,
                   TessarayPixelFormat_t format, int32_t stripes)
{
    const int32_t pictureHeight = s.height * d.width / s.width;
    const int32_t top = (d.height - pictureHeight) / 2;
    blackLines(dst, d.pitch, 0, top, size_t(d.pitch), format);
    scaleFrameStriped(src, line(dst, d.pitch, top), s.width, s.height, d.width, pictureHeight, s.pitch, d.pitch,
                      family, stripes);
    blackLines(dst, d.pitch, top + pictureHeight, d.height, size_t(d.pitch), format);
}

// Scales the whole source onto a width x height rectangle; field-wise scales each field alone.
void scaleFrameOrFields(const uint8_t* src, uint8_t* dst, const Raster& s, int32_t width, int32_t height,
                        int32_t dstPitch, bool fieldWise, int32_t stripes)
{
    if (!fieldWise) {
        scaleFrameStriped(src, dst, s.width, s.height, width, height, s.pitch, dstPitch, kFamilyYuv8, stripes);
        return;
    }
    for (int field = 0; field < 2; ++field)
        scaleFrameStriped(src + ptrdiff_t(field) * s.pitch, dst + ptrdiff_t(field) * dstPitch, s.width, s.height / 2,
                          width, height / 2, s.pitch * 2, dstPitch * 2, kFamilyYuv8, stripes);
}

// SD to 1080, YUV8: a 4:3 picture between black bars left and right.
void pillarbox(const uint8_t* src, uint8_t* dst, const Raster& s, const Raster& d, bool fieldWise, int32_t stripes)
{
    // At 1920 x 1080 the picture is 1440 pixels wide with 240 on either side. Bars are rounded up
    // to whole four-byte pixel pairs, here 480 bytes, and the right one starts at pixel 1680.
    const int32_t pictureWidth = d.height * 4 / 3;
    const int32_t side = (d.width - pictureWidth) / 2;
    const size_t barBytes = size_t((side + 1) / 2) * 4;
    for (int32_t y = 0; y < d.height; ++y) {
        fillBlack(line(dst, d.pitch, y), barBytes, YUV8);
        fillBlack(line(dst, d.pitch, y) + ptrdiff_t(pictureWidth + side) * 2, barBytes, YUV8);
    }
    // Scaled after the bars are drawn, so picture pixels win should a rounded-up bar reach into
    // the picture.
    scaleFrameOrFields(src, dst + ptrdiff_t(side) * 2, s, pictureWidth, d.height, d.pitch, fieldWise, stripes);
}

void letterbox4kTo1080(const uint8_t* source, uint8_t* destination, int32_t sourcePitch, int32_t destinationPitch,
                       int32_t stripes, KernelFamily family, size_t blackBytes, TessarayPixelFormat_t format)
{
    // The full 4096 x 2160 shape at 1920 pixels wide is 1012.5 lines high; 1012 is even and leaves
    // two equal bars, 34 + 1012 + 34 = 1080.
    constexpr int32_t kBar = 34, kPicture = 1012;
    blackLines(destination, destinationPitch, 0, kBar, blackBytes, format);
    scaleFrameStriped(source, line(destination, destinationPitch, kBar), 4096, 2160, 1920, kPicture, sourcePitch,
                      destinationPitch, family, stripes);
    blackLines(destination, destinationPitch, kBar + kPicture, 1080, blackBytes, format);
}

// 4K to 1080i or 1080p by aspect mode.
void from4kTo1080(const uint8_t* src, uint8_t* dst, const Raster& s, const Raster& d, KernelFamily family,
                  int32_t aspectMode, int32_t stripes)
{
    // A mode without a case writes nothing. chooseConversion therefore lets just 1, 3, 4 and 5
    // through, and a mode added here must be admitted there as well.
    switch (aspectMode) {
    case 1:
        cropFrameStriped(src, dst, s.width, s.height, d.width, d.height, s.pitch, d.pitch, family, stripes);
        break;
    case 3:
        scaleFrameStriped(src, dst, s.width, s.height, d.width, d.height, s.pitch, d.pitch, family, stripes);
        break;
    case 4:
        cropHalve4kTo1080(src, dst, s.pitch, d.pitch, family, stripes);
        break;
    case 5:
        if (family == kFamilyYuv8)
            letterbox4kTo1080Yuv8(src, dst, s.pitch, d.pitch, stripes);
        else if (family == kFamilyV210)
            letterbox4kTo1080V210(src, dst, s.pitch, d.pitch, stripes);
        break;
    default:
        break;
    }
}

} // namespace

void letterbox4kTo1080Yuv8(const uint8_t* source, uint8_t* destination, int32_t sourcePitch, int32_t destinationPitch,
                           int32_t stripes)
{
    // Black covers the 3840 picture bytes of a bar line; any padding up to the pitch keeps its
    // content.
    if (source && destination)
        letterbox4kTo1080(source, destination, sourcePitch, destinationPitch, stripes, kFamilyYuv8, 1920 * 2, YUV8);
}

void letterbox4kTo1080V210(const uint8_t* source, uint8_t* destination, int32_t sourcePitch, int32_t destinationPitch,
                           int32_t stripes)
{
    // The pitch doubles as the length of a black line, and a negative one would turn into a huge
    // size_t.
    if (source && destination && destinationPitch > 0)
        letterbox4kTo1080(source, destination, sourcePitch, destinationPitch, stripes, kFamilyV210,
                          size_t(destinationPitch), YUV10);
}

void cropHalve4kTo1080(const uint8_t* source, uint8_t* destination, int32_t sourcePitch, int32_t destinationPitch,
                       KernelFamily family, int32_t stripes)
{
    // 128 pixels in; v210 moves in whole groups (21 groups, 126 pixels).
    if (!source || (family != kFamilyYuv8 && family != kFamilyV210))
        return;
    // In 8 bits the cut is centred, 128 pixels off each side. In v210 it starts at pixel 126, byte
    // 336, so 130 columns are dropped on the right.
    const ptrdiff_t offset = family == kFamilyYuv8 ? 128 * 2 : 21 * 16;
    halveFrameStriped(source + offset, destination, 3840, 2160, sourcePitch, destinationPitch, family, stripes);
}

void composeQuadSplit(const uint8_t* topLeft, const uint8_t* topRight, const uint8_t* bottomLeft,
                      const uint8_t* bottomRight, uint8_t* destination, TessarayResolution_t resolution,
                      TessarayPixelFormat_t format)
{
    // The code is checked before it is used to look up the geometry.
    if (!destination || resolution < 0 || resolution > UHD || (format != YUV8 && format != YUV10))
        return;
    const Raster r = raster(resolution, format);
    const KernelFamily family = format == YUV8 ? kFamilyYuv8 : kFamilyV210;
    // Both are byte offsets: with 3840-byte YUV8 lines the right half starts at byte 1920, pixel
    // 960.
    const ptrdiff_t right = r.pitch / 2, bottom = ptrdiff_t(r.height / 2) * r.pitch;
    const struct {
        const uint8_t* source;
        ptrdiff_t offset;
    } quadrants[] = {{topLeft, 0}, {topRight, right}, {bottomLeft, bottom}, {bottomRight, bottom + right}};
    // Source and destination use the full frame pitch, so each halved line lands in its own half
    // and the neighbouring quadrant is stepped over.
    for (const auto& q : quadrants)
        if (q.source)
            halveFrameStriped(q.source, destination + q.offset, r.width, r.height, r.pitch, r.pitch, family, 16);
}

namespace {

// The conversion between two standards of different geometry, or an empty one when the pair
// has none.
using StandardsConversion = std::function<void(const uint8_t* source, uint8_t* destination)>;

// The closures must capture by value: s and d refer to locals of planFrame, which are gone by the
// time ConvertFrame calls the result. Capturing with [=] copies the rasters themselves, not the
// references.
StandardsConversion chooseConversion(TessarayPixelFormat_t sourceFormat, const Raster& s, const Raster& d,
                                     TessarayResolution_t sourceResolution, TessarayResolution_t destinationResolution,
                                     KernelFamily family, int32_t aspectMode, int32_t stripes)
{
    if (family == kFamilyNone)
        return {};
    const bool yuv8 = family == kFamilyYuv8;
    const auto halve = [=](const uint8_t* src, uint8_t* dst) {
        halveFrameStriped(src, dst, s.width, s.height, s.pitch, d.pitch, family, stripes);
    };
    const auto crop = [=](const uint8_t* src, uint8_t* dst) {
        cropFrameStriped(src, dst, s.width, s.height, d.width, d.height, s.pitch, d.pitch, family, stripes);
    };
    switch (sourceResolution) {
    case DCI4K:
        if (destinationResolution == DCI2K)
            return halve;
        // Modes 1, 2, 4 and 5 all give the same crop here; mode 3 falls through to the empty
        // result.
        if (destinationResolution == UHD && aspectMode >= 1 && aspectMode <= 5 && aspectMode != 3)
            return crop;
        // Mode 5 is limited to the two families that from4kTo1080 has a letterbox for. Without
        // that test an RGB10 frame would be reported as converted with nothing written.
        if (is1080(destinationResolution) &&
            (aspectMode == 1 || aspectMode == 3 || aspectMode == 4 ||
             (aspectMode == 5 && (yuv8 || family == kFamilyV210))))
            return [=](const uint8_t* src, uint8_t* dst) { from4kTo1080(src, dst, s, d, family, aspectMode, stripes); };
        return {};
    case UHD:
        // Both arms are wrapped because a lambda and an empty function share no type for the
        // conditional. The aspect mode plays no part.
        return is1080(destinationResolution) ? StandardsConversion(halve) : StandardsConversion();
    case DCI2K:
        if (!is1080(destinationResolution) && destinationResolution != HD720p && !isSdCode(destinationResolution))
            return {};
        return crop;
    case HD1080i:
    case HD1080p:
        if (!(yuv8 || family == kFamilyV210) || (destinationResolution != NTSC && destinationResolution != PAL &&
                                                  destinationResolution != NTSCp && destinationResolution != PALp))
            return {};
        if (aspectMode == 4)
            return [=](const uint8_t* src, uint8_t* dst) { centreCut(src, dst, s, d, family, stripes); };
        if (aspectMode == 5)
            return [=](const uint8_t* src, uint8_t* dst) { letterboxToSd(src, dst, s, d, family, sourceFormat, stripes); };
        return {};
    case 12:
    case 14:
    case 13:
    case 15: {
        // Codes 13 and 15 are scaled by field and go to HD1080i only, 12 and 14 as whole frames to
        // HD1080p only. The picture fills the full width, without the side bars of the NTSC and
        // PAL codes below.
        const bool fieldWise = sourceResolution == 13 || sourceResolution == 15;
        if (!yuv8 || destinationResolution != (fieldWise ? HD1080i : HD1080p))
            return {};
        return [=](const uint8_t* src, uint8_t* dst) {
            scaleFrameOrFields(src, dst, s, d.width, d.height, d.pitch, fieldWise, stripes);
        };
    }
    case NTSCp:
    case PALp:
    case NTSC:
    case PAL: {
        // The interlaced codes pair with HD1080i and the progressive ones with HD1080p; a crossed
        // pair such as NTSC to HD1080p has no conversion.
        const bool fieldWise = sourceResolution == NTSC || sourceResolution == PAL;
        if (!yuv8 || destinationResolution != (fieldWise ? HD1080i : HD1080p))
            return {};
        return [=](const uint8_t* src, uint8_t* dst) { pillarbox(src, dst, s, d, fieldWise, stripes); };
    }
    default:
        return {};
    }
}

// What converting one standard into another does: copy (equal geometry and format), convert
// (a conversion exists; empty otherwise).
struct FramePlan {
    // planFrame sets at most one of the two, and neither when the pair is unsupported.
    bool copy = false;
    StandardsConversion convert;
    bool possible() const { return copy || convert; }
};

FramePlan planFrame(TessarayPixelFormat_t sourceFormat, TessarayPixelFormat_t destinationFormat,
                    TessarayResolution_t sourceResolution, TessarayResolution_t destinationResolution,
                    int32_t aspectMode, int32_t stripes)
{
    const Raster s = raster(sourceResolution, sourceFormat);
    const Raster d = raster(destinationResolution, destinationFormat);
    FramePlan plan;
    // Equal sizes never reach chooseConversion, so HD1080i to HD1080p is a plain copy with no
    // change to the fields. The test for sizes above zero keeps two empty rasters from passing as
    // a copy.
    if (s.width == d.width && s.height == d.height)
        plan.copy = sourceFormat == destinationFormat && s.width > 0 && s.height > 0;
    else
        plan.convert = chooseConversion(sourceFormat, s, d, sourceResolution, destinationResolution,
                                        kernelFamily(sourceFormat, destinationFormat), aspectMode, stripes);
    return plan;
}

} // namespace

bool canConvertFrame(TessarayPixelFormat_t sourceFormat, TessarayPixelFormat_t destinationFormat,
                     TessarayResolution_t sourceResolution, TessarayResolution_t destinationResolution,
                     int32_t aspectMode)
{
    // One stripe will do, because the plan is not run and the count does not affect the choice.
    return planFrame(sourceFormat, destinationFormat, sourceResolution, destinationResolution, aspectMode, 1)
        .possible();
}

bool ConvertFrame(const uint8_t* source, uint8_t* destination, TessarayPixelFormat_t sourceFormat,
                  TessarayPixelFormat_t destinationFormat, TessarayResolution_t sourceResolution,
                  TessarayResolution_t destinationResolution, int32_t aspectMode, int32_t stripes)
{
    if (!source || !destination)
        return false;
    const FramePlan plan =
        planFrame(sourceFormat, destinationFormat, sourceResolution, destinationResolution, aspectMode, stripes);
    const Raster s = raster(sourceResolution, sourceFormat);
    const Raster d = raster(destinationResolution, destinationFormat);
    if (plan.copy) {
        // The destination pitch serves both sides: a copy is planned only for equal width and
        // format, which give equal pitches.
        fastMemcpy(destination, source, size_t(d.pitch) * size_t(d.height));
        return true;
    }
    if (!plan.convert)
        return false;
    // Scaling comes before the re-coding because the source is read-only and the matrix change
    // works in place. It covers the whole destination raster, bars included.
    plan.convert(source, destination);
    // Between SD and HD the colours are re-coded with the destination raster's matrix.
    changeYcbcrMatrix(destination, d.width, d.height, d.pitch, destinationFormat, colourMatrixOfRaster(s.height),
                      colourMatrixOfRaster(d.height), stripes);
    return true;
}
