#pragma once
// RGB pictures as the 10-bit 4:2:2 (v210) of a card output that takes no RGB:
// one line converter for every output that sends them so. 10-bit RGB converts
// at 10-bit precision; the 16-bit RGB of 4:4:4 material, whose bytes are those
// of the converter's Argb16 layout, converts through 8-bit RGB.

#include "utils/MediaCodes.h"
#include "video/TessarayCSC.h"

#include <cstddef>
#include <cstdint>
#include <memory>

bool isRgbPixelFormat(TessarayPixelFormat_t format);

// The converter of `format` pictures of the raster to v210; null for a format
// that is not RGB.
std::unique_ptr<TessarayCSC> makeRgbToV210(TessarayPixelFormat_t format, int32_t width, int32_t height,
                                           bool interlaced);

// Converts one picture into a v210 frame of the same raster (lines
// `destinationPitch` apart); false, with nothing written, when the format is
// not RGB or either side is too short for the raster, so that no other bytes go
// out as the picture.
bool convertRgbToV210(const uint8_t* source, size_t sourceBytes, int32_t sourcePitch, TessarayPixelFormat_t format,
                      uint8_t* destination, size_t destinationBytes, int32_t destinationPitch, int32_t width,
                      int32_t height);
