#pragma once
// The essence type code of a recording's codec quality and raster: what selects an MXF
// writer's picture track and its labels (1-8 XDCAM HD, 9-14 IMX, 15-20 and 109 AVC-Intra and
// XAVC, 21-38 DNxHD/DNxHR, 79-98 JPEG 2000, 99-103 ProRes); 0 when the quality has none.

#include <cstdint>

// Resolution and frame-rate codes of the settings; pixelFormat 2 is 10-bit YUV.
int32_t mapQualityToEssenceType(int32_t quality, int32_t resolution, int32_t frameRate, bool interlaced,
                                int32_t pixelFormat);
