/*
 * Works in doubles, so a product too large for 32 bits is still seen by the range test before the
 * cast.
 */
#include "readers/mxf_reader/CdciFrameSize.h"

#include <limits>

std::optional<uint32_t> cdciFrameSize(const CdciFrameGeometry& g)
{
    const double subsampling = double(g.horizontalSubsampling) * double(g.verticalSubsampling);
    // For 1920 x 1080 stored, 2 x 1 subsampling and a field factor of 1: (2 / 2 + 1) * 2073600 =
    // 4147200 bytes. The 0.5 makes the truncating cast round to nearest.
    const double size = (2.0 / subsampling + 1.0) * (double(g.fieldFactor) * g.storedHeight * g.storedWidth)
                        + double(g.imageStartOffset) + double(g.imageEndOffset) + 0.5;
    // Negated so that a NaN is refused as well.
    if (!(size < double(std::numeric_limits<uint32_t>::max())))
        return std::nullopt;
    return uint32_t(size);
}
