// ProRes movies of widths that no listed raster has, made by ffmpeg: the factory's reader reports
// the smallest raster that holds the picture, and the decoder the playback engine chooses for the
// clip gives every frame, in order and after jumps, as ffmpeg's decode placed at the top left of
// that raster on black; a picture larger than every raster is refused at open with the reason.

#include "MovTestMovies.h"

#include "../support/LogCapture.h"
#include "../support/PictureDifference.h"
#include "../support/TempFolder.h"

#include "decode/DecoderChoice.h"
#include "readers/MediaReaderFactory.h"
#include "readers/TessarayMOVReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

TEST(MovProResRaster, UnlistedWidthsDecodeAsFfmpegsPictureOnBlackInOrderAndAfterJumps)
{
    struct Case {
        const char* size;
        const char* code;
        int rasterWidth;
        TessarayResolution_t resolution;
    };
    const Case cases[] = {
        {"1998x1080", "-c:v prores_ks -profile:v 3", 2048, TsyResolution::DCI2K},
        {"1916x1080", "-c:v prores_ks", 1920, TsyResolution::HD1080p},
    };
    constexpr uint32_t kFrames = 6;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        TempFolder folder;
        const std::string movie = folder / "take.mov";
        const std::string raw = folder / "reference.v210";
        ASSERT_TRUE(makeWithFfmpeg(noisyPicture(c.size, int(kFrames)) + c.code + " " + shellQuote(movie)));
        ASSERT_TRUE(makeWithFfmpeg("-i " + shellQuote(movie) + " -vf pad=" + std::to_string(c.rasterWidth) +
                                   ":1080:0:0:black -c:v v210 -f rawvideo " + shellQuote(raw)));
        const auto reference = movFileBytes(raw);

        const ReaderMatch match = MediaReaderFactory::instance().findAppropriateReader(movie);
        ASSERT_TRUE(match.reader);
        TessarayMediaFileReader& reader = *match.reader;
        ASSERT_EQ(reader.getResolution(), c.resolution);
        ASSERT_EQ(reader.getNumFrames(), kFrames);
        int32_t codec = 0, quality = 0;
        reader.getCodecInfo(codec, quality);
        const auto decoder = makeThreadDecoder(
            {codec, reader.getResolution(), reader.getFrameRate(), reader.getPixelFormat(), quality});
        ASSERT_TRUE(decoder);
        ASSERT_EQ(decoder->open(), TSY_OK);
        const size_t pictureBytes = decoder->frameSize();
        ASSERT_EQ(reference.size(), kFrames * pictureBytes);
        for (uint32_t frame : {0u, 1u, 2u, 3u, 4u, 5u, 3u, 0u, 5u, 2u, 4u, 1u}) {
            TessarayFrameBuffer* stored = nullptr;
            ASSERT_TRUE(reader.readFrame(frame, &stored, nullptr, nullptr, false, false)) << frame;
            std::vector<uint8_t> picture(pictureBytes, 0x5A);
            EXPECT_EQ(decoder->decode(stored->data(), stored->usedLength(), picture.data()), TSY_OK) << frame;
            reader.releaseVideoFrame(stored);
            // The codec's inverse transform differs from ffmpeg's by two codes in a few samples.
            EXPECT_LE(largestV210Difference(picture.data(), reference.data() + frame * pictureBytes,
                                            decoder->pitch(), size_t(decoder->height()), c.rasterWidth),
                      2)
                << frame;
        }
        decoder->close();
    }
}

TEST(MovProResRaster, APictureLargerThanEveryRasterIsRefusedAtOpenWithTheReason)
{
    TempFolder folder;
    const std::string movie = folder / "wide.mov";
    ASSERT_TRUE(makeWithFfmpeg(noisyPicture("4112x16", 1) + "-c:v prores_ks " + shellQuote(movie)));
    TessarayMOVReader reader;
    LogCapture log;
    EXPECT_FALSE(reader.open(movie));
    EXPECT_NE(log.text().find("ProRes picture of 4112 x 16 is larger than every raster"), std::string::npos);
    EXPECT_FALSE(MediaReaderFactory::instance().findAppropriateReader(movie).reader);
}
