#pragma once
// A thumbnail of a picture: an RGB32 image of the thumbnail size, resampled from the whole
// picture (YUV10 from v210, RGB10 from r210, RGB12 from 16-bit ARGB, every other format read
// as 8-bit 4:2:2, lines of the format's pitch). Y'CbCr pictures come out in full-range RGB: video
// white (Y' 235, neutral chroma) is 0xFFFFFFFF, video black (Y' 16) 0xFF000000.

#include "utils/MediaCodes.h"

#include <QImage>

#include <cstdint>

// A null image when the picture or the thumbnail has no size or there are no pixels. `pitch`
// sets the lines apart when the picture is the top left of a wider raster; 0 for the format's
// pitch of `width`.
QImage makeImageFromFrame(const uint8_t* pixels, TessarayPixelFormat_t format, int32_t width, int32_t height,
                          int32_t thumbnailWidth, int32_t thumbnailHeight, int32_t pitch = 0);
