#pragma once
// Running one converter over a test picture.

#include "video/TessarayCSC.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace vt {

// Converts `source` (lines sourcePitch apart) into a destination of destinationSize bytes that
// starts filled with `fill`, and returns the destination. Colours follow `matrix` when given,
// otherwise the matrix of a raster of `height` lines.
inline std::vector<uint8_t> convertPicture(CscFormat from, CscFormat to, int width, int height,
                                           const std::vector<uint8_t>& source, int sourcePitch,
                                           int destinationPitch, size_t destinationSize, uint8_t fill = 0xA5,
                                           std::optional<ColourMatrix> matrix = std::nullopt)
{
    std::vector<uint8_t> destination(destinationSize, fill);
    TessarayCSC csc(width, height, false, from, to);
    if (matrix)
        csc.setMatrix(*matrix);
    if (to == Nv12)
        csc.setDestinationPlanes(destination.data(), destination.data() + size_t(destinationPitch) * height,
                                 destinationPitch);
    else
        csc.setDestination(destination.data(), destinationPitch);
    csc.convert(source.data(), sourcePitch);
    return destination;
}

} // namespace vt
