#pragma once
// The dump of one picture to a 32-bit top-down BMP file, for the capture engine's frame grab.
// The picture is converted to BGRA with the line converter: YUV10 from v210, RGB10 from r210,
// RGB12 from 16-bit ARGB, every other format as 8-bit 4:2:2.

#include "utils/MediaCodes.h"
#include "video/TessarayCSC.h"

#include <cstdint>
#include <memory>

class TessarayFrameBuffer;

class BitmapFrameBuffer {
public:
    BitmapFrameBuffer(int32_t width, int32_t height, TessarayPixelFormat_t pixelFormat);

    // Converts the picture in `buffer` (a video buffer of this width, height and format) and
    // writes "BM" file header, 40-byte information header (negative height: rows top to bottom)
    // and pixels. False, with nothing written, when the buffer is missing, has no data or is too
    // small for the picture, or when the format has no conversion; false when the file cannot be
    // created or a write fails.
    bool saveBmp(const char* path, const TessarayFrameBuffer* buffer);

    const uint8_t* pixels() const { return bitmap_.get(); }

private:
    int32_t width_;
    int32_t height_;
    TessarayCSC csc_;
    std::shared_ptr<uint8_t[]> bitmap_;
};
