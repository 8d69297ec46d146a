/*
 * Turns frame 0 of a reader's clip into a scaled image: the clip's properties choose a decoder,
 * and the frame is read, decoded into a temporary buffer and resampled. Failures before the
 * decoder is open return at once. Later read and decode failures are logged and fall through to
 * the shared close, leaving the image null.
 */
#include "playback/ClipThumbnail.h"

#include "base/TessarayDbg.h"
#include "buffers/TessarayVideoFrameBuffer.h"
#include "decode/DecoderChoice.h"
#include "filter/MakeImageFromFrame.h"
#include "readers/TessarayMediaFileReader.h"

#include <vector>

namespace {

constexpr int32_t kThumbnailWidth = 512;
constexpr int32_t kThumbnailHeight = 256;
constexpr const char* kWho = "makeThumbnailFromReader";

// Gives the read frame back to its reader on every way out.
struct ReadFrame {
    TessarayMediaFileReader& reader;
    TessarayFrameBuffer* buffer = nullptr;
    // Also runs after a failed read, passing on whatever the pointer holds, null included.
    ~ReadFrame() { reader.releaseVideoFrame(buffer); }
};

} // namespace

QImage makeThumbnailFromReader(const std::shared_ptr<TessarayMediaFileReader>& reader)
{
    if (!reader)
        return {};
    int32_t codec = -1;
    int32_t quality = -1;
    reader->getCodecInfo(codec, quality);
    const DecoderClip clip{codec,   reader->getResolution(), reader->getFrameRate(), reader->getPixelFormat(),
                           quality, reader->getNumVideoChannels()};
    const auto decoder = makeThumbnailDecoder(clip);
    if (!decoder) {
        TSY_LOG("%s: Failed to create decoder", kWho);
        return {};
    }
    if (decoder->open() < 0) {
        TSY_LOG("%s: decoder open failed", kWho);
        return {};
    }
    QImage image;
    // The release happens when the function returns, so after the decoder has been closed.
    ReadFrame frame{*reader};
    if (!reader->readFrame(0, &frame.buffer, nullptr, nullptr, false, false) || !frame.buffer || !frame.buffer->data())
        TSY_LOG("%s: cannot read file", kWho);
    else if (decoder->width() <= 0 || decoder->height() <= 0)
        TSY_LOG("%s: resolution is invalid", kWho);
    else {
        std::vector<uint8_t> pixels(size_t(decoder->pitch()) * size_t(decoder->height()));
        // The decoder writes through this wrapper into the vector, which is declared first and so
        // outlives it.
        TessarayVideoFrameBuffer picture(pixels.data(), uint32_t(decoder->height()), decoder->pitch(), nullptr, false,
                                         nullptr);
        if (decoder->decodeFrame(*frame.buffer, picture) < 0) {
            TSY_LOG("%s: decode failure", kWho);
        } else {
            // The picture the frame holds, where the decoder records it: not the raster's
            // black beside a narrower frame.
            const bool recorded = picture.pictureWidth() > 0 && picture.pictureHeight() > 0;
            // A 1440 by 1080 picture recorded in a 1920 wide raster is read 1440 wide, yet its
            // rows still step by the decoder's full pitch. If either recorded size is 0, the
            // decoder's size is used for both.
            image = makeImageFromFrame(pixels.data(), decoder->pixelFormat(),
                                       recorded ? picture.pictureWidth() : decoder->width(),
                                       recorded ? picture.pictureHeight() : decoder->height(), kThumbnailWidth,
                                       kThumbnailHeight, int32_t(decoder->pitch()));
        }
    }
    decoder->close();
    return image;
}
