#pragma once
// Decimated copies of a video frame into 4-byte texels for the preview's texture, one per pixel
// format. Factor k keeps source lines 0, k, 2k ... and every k-th pixel: (width / k) texels a
// line, (height / k) lines, without padding. Factors 1, 2, 4 and 8 are accepted (RGB12: 1, 2
// and 4); any other factor writes nothing.
//  YUV8 / YUV10: factor 1 gives pixel 2m (U, Y2m, V, Y2m+1) and pixel 2m+1 (U, Y2m+1, V, Y2m),
//  the pixel's own luma in byte 1; larger factors give the pixel pair at pixel k x i as it is
//  (U, Y0, V, Y1). YUV10 samples keep their 8 high bits.
//  RGB10: the pixel's big-endian word with its bytes reversed (a little-endian 2:10:10:10 word).
//  RGB12: the high bytes of its four 16-bit words in the order B, G, R, A.

#include "utils/MediaCodes.h"

#include <cstdint>

void decimateYuv8(uint8_t* destination, const uint8_t* source, int width, int height, int factor, int sourcePitch);
void decimateYuv10(uint8_t* destination, const uint8_t* source, int width, int height, int factor, int sourcePitch);
void decimateRgb10(uint8_t* destination, const uint8_t* source, int width, int height, int factor, int sourcePitch);
void decimateRgb12(uint8_t* destination, const uint8_t* source, int width, int height, int factor, int sourcePitch);

using PreviewDecimator = void (*)(uint8_t* destination, const uint8_t* source, int width, int height, int factor,
                                  int sourcePitch);
// The converter of a pixel format for a factor (YUV10 unpacked frames are read as YUV10), or null
// when nothing would be written: a format without a converter (ARRIRAW) or a factor it refuses.
PreviewDecimator previewDecimator(TessarayPixelFormat_t format, int factor);
// The bytes of each source line that the format's converter reads for `width` pixels: a pitch
// below it would make the converter read past the line (0 for a format without a converter).
int previewLineBytes(TessarayPixelFormat_t format, int width);
