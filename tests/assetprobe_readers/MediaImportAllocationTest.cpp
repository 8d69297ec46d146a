// Once the helper opens a file through FFmpeg, FFmpeg allocates no single block larger than a
// scan can need: a damaged header that announces gigabytes fails its file instead of taking the
// machine's memory.

#include "assetprobe/readers/MediaImportAv.h"

#include "../support/RunTool.h"
#include "../support/TempFolder.h"

extern "C" {
#include <libavutil/mem.h>
}

#include <gtest/gtest.h>

TEST(MediaImportAllocation, FfmpegsBlocksAreBoundedOnceAFileIsOpened)
{
    TempFolder folder;
    const std::string movie = folder / "clip.mov";
    ASSERT_EQ(runQuietly("ffmpeg -nostdin -v error -f lavfi -i testsrc=size=64x48:rate=25 -frames 2 -y " +
                         shellQuote(movie)),
              0);
    int32_t result = -1;
    AVFormatContext* format = mediaimport::openDemuxer(movie, result);
    ASSERT_NE(format, nullptr) << result;
    avformat_close_input(&format);

    EXPECT_EQ(av_malloc(mediaimport::kLargestFfmpegAllocation + 1), nullptr);
    void* picture = av_malloc(size_t(7680) * 4320 * 4);
    EXPECT_NE(picture, nullptr);
    av_free(picture);
}
