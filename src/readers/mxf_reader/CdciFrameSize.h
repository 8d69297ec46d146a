#pragma once
// The size of one uncompressed 8-bit frame that a CDCI picture descriptor describes: 2 bytes of
// chroma spread over h x v luma samples plus one of luma per pixel, times the field count and
// the stored raster, plus the image offsets. Floating point, as the descriptors' users work it
// out; a result that no 32-bit size holds gives none.

#include <cstdint>
#include <optional>

struct CdciFrameGeometry {
    uint32_t horizontalSubsampling;
    uint32_t verticalSubsampling;
    uint32_t storedWidth;
    uint32_t storedHeight;
    uint32_t fieldFactor; // 2 for separate fields or segmented frames, else 1
    uint32_t imageStartOffset = 0;
    uint32_t imageEndOffset = 0;
};

// `horizontalSubsampling` and `verticalSubsampling` must not be 0.
std::optional<uint32_t> cdciFrameSize(const CdciFrameGeometry& geometry);
