/*
 * The constructor fixes the picture size, allocates the BGRA picture and points the line converter
 * at it; each save then checks the buffer, converts into that same picture and writes headers and
 * pixels. A later save overwrites the earlier pixels, so one object must not serve two saves at
 * once.
 */
#include "video/BitmapFrameBuffer.h"

#include "buffers/AlignedAllocator.h"
#include "buffers/TessarayVideoFrameBuffer.h"
#include "video/ByteIo.h"

#include <cstdio>

using namespace byteio;

namespace {

CscFormat sourceLayout(TessarayPixelFormat_t format)
{
    switch (format) {
    case TsyPixelFormat::YUV10: return V210;
    case TsyPixelFormat::RGB10: return R210;
    case TsyPixelFormat::RGB12: return Argb16;
    default: return Uyvy8;
    }
}

// Bytes of one source line that the conversion reads.
int64_t lineBytes(CscFormat layout, int32_t width)
{
    switch (layout) {
    // v210 packs six pixels into 16 bytes and a started group is read whole: 1280 pixels take 214
    // groups, 3424 bytes.
    case V210: return int64_t(width + 5) / 6 * 16;
    case R210: return int64_t(width) * 4;
    case Argb16: return int64_t(width) * 8;
    default: return int64_t(width) * 2;
    }
}

constexpr uint32_t kHeadersSize = 14 + 40;

} // namespace

BitmapFrameBuffer::BitmapFrameBuffer(int32_t width, int32_t height, TessarayPixelFormat_t pixelFormat)
    : width_(width > 0 && height > 0 ? width : 0), height_(width > 0 && height > 0 ? height : 0),
      csc_(width_, height_, false, sourceLayout(pixelFormat), Bgra8)
{
    // Sizes below 1 leave the bitmap empty, which saveBmp answers with false.
    if (width_ == 0)
        return;
    bitmap_ = std::shared_ptr<uint8_t[]>(
        static_cast<uint8_t*>(alignedMalloc(size_t(width_) * size_t(height_) * 4, kAlignedBlockAlignment)), alignedFree);
    csc_.setDestination(bitmap_.get(), width_ * 4);
}

bool BitmapFrameBuffer::saveBmp(const char* path, const TessarayFrameBuffer* buffer)
{
    const auto* video = dynamic_cast<const TessarayVideoFrameBuffer*>(buffer);
    if (!bitmap_ || !csc_.isSupported() || !video || !video->data() || !path)
        return false;
    const auto layout = static_cast<CscFormat>(csc_.sourceFormat());
    if (video->pitch() < lineBytes(layout, width_) || video->size() < uint64_t(video->pitch()) * uint64_t(height_))
        return false;
    // Opening truncates an existing file, so it comes after the checks that can reject the buffer.
    FILE* file = std::fopen(path, "wb");
    if (!file)
        return false;
    csc_.convert(video->data(), int32_t(video->pitch()));

    // Four-byte pixels already meet the BMP rule that rows end on a multiple of four, so there is
    // no row padding to count.
    const uint32_t imageSize = uint32_t(width_) * uint32_t(height_) * 4;
    uint8_t headers[kHeadersSize] = {'B', 'M'};
    storeLe32(headers + 2, imageSize + kHeadersSize);
    storeLe32(headers + 10, kHeadersSize);
    storeLe32(headers + 14, 40);
    storeLe32(headers + 18, uint32_t(width_));
    // Stored as two's complement: 1080 becomes 0xFFFFFBC8.
    storeLe32(headers + 22, uint32_t(-height_));
    storeLe16(headers + 26, 1);  // planes
    storeLe16(headers + 28, 32); // bits per pixel
    storeLe32(headers + 34, imageSize);
    const bool written = std::fwrite(headers, 1, kHeadersSize, file) == kHeadersSize &&
                         std::fwrite(bitmap_.get(), 1, imageSize, file) == imageSize;
    // The close comes first so that it also happens after a failed write, and its own result
    // counts because buffered bytes may be flushed only here.
    return std::fclose(file) == 0 && written;
}
