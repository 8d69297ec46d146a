#include "video/StripedFrameOps.h"

#include "video/BilinearScalers.h"
#include "video/FrameHalver.h"
#include "video/StripedWork.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace {

// Runs Kernel over `height` destination lines in `stripes` stripes on the pool and waits for all
// of them (StripedWork.h).
template <void (*Kernel)(const StripeJob&)>
void runStriped(StripeJob job, int32_t height, int32_t stripes)
{
    if (height <= 0)
        return;
    job.endLine = height;
    runStripes(
        stripes,
        [](void* context, int i, int count) {
            StripeJob part = *static_cast<const StripeJob*>(context);
            const StripeLines lines = stripeLines(part.endLine, i, count);
            part.firstLine = lines.first;
            part.endLine = lines.end;
            Kernel(part);
        },
        &job);
}

void scaleStripe(const StripeJob& j)
{
    if (j.family == kFamilyYuv8)
        scaleUyvyRows(j.source, j.destination, j.sourceWidth, j.sourceHeight, j.destinationWidth, j.destinationHeight,
                      j.sourcePitch, j.destinationPitch, j.firstLine, j.endLine);
    else if (j.family == kFamilyV210)
        scaleV210Rows(j.source, j.destination, j.sourceWidth, j.sourceHeight, j.destinationWidth, j.destinationHeight,
                      j.sourcePitch, j.destinationPitch, j.firstLine, j.endLine);
}

// The first source byte of a cropped line and the bytes copied from it.
struct CropLine {
    ptrdiff_t offset;
    ptrdiff_t bytes;
};

CropLine cropLine(const StripeJob& j)
{
    const int32_t left = (j.sourceWidth - j.destinationWidth) / 2;
    const CropLine line = j.family == kFamilyYuv8 ? CropLine{ptrdiff_t(left) * 2, ptrdiff_t(j.destinationWidth) * 2}
                                                  : CropLine{ptrdiff_t(left / 6) * 16, j.destinationPitch};
    return {line.offset, std::clamp(ptrdiff_t(j.sourcePitch) - line.offset, ptrdiff_t(0), line.bytes)};
}

void cropStripe(const StripeJob& j)
{
    if (j.family != kFamilyYuv8 && j.family != kFamilyV210)
        return;
    const CropLine line = cropLine(j);
    const int32_t top = (j.sourceHeight - j.destinationHeight) / 2;
    for (int32_t y = j.firstLine; y < j.endLine; ++y)
        std::memcpy(j.destination + ptrdiff_t(y) * j.destinationPitch,
                    j.source + ptrdiff_t(y + top) * j.sourcePitch + line.offset, size_t(line.bytes));
}

void halveStripe(const StripeJob& j)
{
    void (*line)(const uint8_t*, uint8_t*, int) = j.family == kFamilyYuv8   ? halveLineYuv8
                                                  : j.family == kFamilyV210 ? halveLineV210
                                                  : j.family == kFamilyRgb10 ? halveLineRgb10
                                                                             : nullptr;
    if (!line)
        return;
    for (int32_t y = j.firstLine; y < j.endLine; ++y)
        line(j.source + ptrdiff_t(2 * y) * j.sourcePitch, j.destination + ptrdiff_t(y) * j.destinationPitch,
             j.sourceWidth);
}

void lumaPlaneStripe(const StripeJob& j)
{
    scalePlane8(j.source, j.destination, j.sourceWidth, j.sourceHeight, j.destinationWidth, j.destinationHeight,
                j.sourcePitch, j.destinationPitch, j.firstLine, j.endLine, 16, false);
}

void chromaPlaneStripe(const StripeJob& j)
{
    scaleChromaPairs8(j.source, j.destination, j.sourceWidth, j.sourceHeight, j.destinationWidth,
                      j.destinationHeight, j.sourcePitch, j.destinationPitch, j.firstLine, j.endLine, false);
}

StripeJob stripeJob(const uint8_t* source, uint8_t* destination, int32_t sw, int32_t sh, int32_t dw, int32_t dh,
                    int32_t spitch, int32_t dpitch, KernelFamily family)
{
    return {sw, sh, dw, dh, source, destination, spitch, dpitch, 0, 0, family};
}

bool usable(const uint8_t* source, uint8_t* destination, int32_t sw, int32_t sh, int32_t dw, int32_t dh)
{
    return source && destination && sw > 0 && sh > 0 && dw > 0 && dh > 0;
}

template <void (*Kernel)(const StripeJob&)>
void scalePlaneStriped(const uint8_t* source, uint8_t* destination, int32_t sw, int32_t sh, int32_t dw, int32_t dh,
                       int32_t spitch, int32_t dpitch, int32_t stripes)
{
    if (usable(source, destination, sw, sh, dw, dh))
        runStriped<Kernel>(stripeJob(source, destination, sw, sh, dw, dh, spitch, dpitch, kFamilyNone), dh,
                                      stripes);
}

} // namespace

void scaleFrameStriped(const uint8_t* source, uint8_t* destination, int32_t sourceWidth, int32_t sourceHeight,
                       int32_t destinationWidth, int32_t destinationHeight, int32_t sourcePitch,
                       int32_t destinationPitch, KernelFamily family, int32_t stripes)
{
    if (!usable(source, destination, sourceWidth, sourceHeight, destinationWidth, destinationHeight) ||
        (family != kFamilyYuv8 && family != kFamilyV210))
        return;
    runStriped<scaleStripe>(stripeJob(source, destination, sourceWidth, sourceHeight, destinationWidth,
                                                 destinationHeight, sourcePitch, destinationPitch, family),
                                       destinationHeight, stripes);
}

void cropFrameStriped(const uint8_t* source, uint8_t* destination, int32_t sourceWidth, int32_t sourceHeight,
                      int32_t destinationWidth, int32_t destinationHeight, int32_t sourcePitch,
                      int32_t destinationPitch, KernelFamily family, int32_t stripes)
{
    if (!usable(source, destination, sourceWidth, sourceHeight, destinationWidth, destinationHeight) ||
        (family != kFamilyYuv8 && family != kFamilyV210) || destinationWidth > sourceWidth ||
        destinationHeight > sourceHeight)
        return;
    runStriped<cropStripe>(stripeJob(source, destination, sourceWidth, sourceHeight, destinationWidth,
                                                destinationHeight, sourcePitch, destinationPitch, family),
                                      destinationHeight, stripes);
}

void halveFrameStriped(const uint8_t* source, uint8_t* destination, int32_t sourceWidth, int32_t sourceHeight,
                       int32_t sourcePitch, int32_t destinationPitch, KernelFamily family, int32_t stripes)
{
    if (!usable(source, destination, sourceWidth, sourceHeight, 1, 1))
        return;
    runStriped<halveStripe>(stripeJob(source, destination, sourceWidth, sourceHeight, sourceWidth / 2,
                                                 sourceHeight / 2, sourcePitch, destinationPitch, family),
                                       sourceHeight / 2, stripes);
}

void scaleLumaPlaneStriped(const uint8_t* source, uint8_t* destination, int32_t sourceWidth, int32_t sourceHeight,
                           int32_t destinationWidth, int32_t destinationHeight, int32_t sourcePitch,
                           int32_t destinationPitch)
{
    scalePlaneStriped<lumaPlaneStripe>(source, destination, sourceWidth, sourceHeight, destinationWidth,
                                       destinationHeight, sourcePitch, destinationPitch, 4);
}

void scaleChromaPlaneStriped(const uint8_t* source, uint8_t* destination, int32_t sourceWidth, int32_t sourceHeight,
                             int32_t destinationWidth, int32_t destinationHeight, int32_t sourcePitch,
                             int32_t destinationPitch)
{
    scalePlaneStriped<chromaPlaneStripe>(source, destination, sourceWidth, sourceHeight, destinationWidth,
                                         destinationHeight, sourcePitch, destinationPitch, 2);
}
