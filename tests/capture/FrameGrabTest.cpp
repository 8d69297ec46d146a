/*
 * Exercises the single-frame grab and the overlay texts without a capture manager. A request arms
 * the grab with a path template; the next grabIfRequested expands the template, writes the picture
 * and disarms, so the tests read requested before and after. The overlay part calls
 * updateOverlayTexts twice on one map to see which entries a change of state rewrites.
 */
#include "../support/RunTool.h"
#include "../support/TempFolder.h"
#include "../writers/MediaFixtures.h"

#include "capture/FrameGrab.h"
#include "capture/OverlayTexts.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

TEST(FrameGrab, WritesTheNextFrameAsA32BitBmpAtTheExpandedPath)
{
    TempFolder folder;
    MediaFixtures media(TsyResolution::PAL, 0);
    TessarayFrame frame(1, media.picture(0), nullptr);
    // The fields run year, month, day of the week, day, so the 5 ends up in 20160305. The 7 handed
    // to the grab becomes 007.
    frame.setCaptureTime(SystemTime{2016, 3, 6, 5, 14, 7, 9, 0});
    const RecordParams params;

    Capture::FrameGrab grab;
    EXPECT_TRUE(grab.grabIfRequested(frame, params, false, 7, TsyResolution::PAL, TsyPixelFormat::YUV10));
    EXPECT_TRUE(std::filesystem::is_empty(folder.path())); // nothing asked for

    grab.request(folder / "grab_%D_%t.bmp ");
    EXPECT_TRUE(grab.requested());
    ASSERT_TRUE(grab.grabIfRequested(frame, params, false, 7, TsyResolution::PAL, TsyPixelFormat::YUV10));
    EXPECT_FALSE(grab.requested());
    const std::string path = folder / "grab_20160305_007.bmp";
    EXPECT_EQ(grab.pathTemplate(), path);
    EXPECT_EQ(runTool("ffprobe -v error -show_entries stream=codec_name,pix_fmt,width,height "
                      "-of default=noprint_wrappers=1 " +
                      shellQuote(path)),
              "codec_name=bmp\nwidth=720\nheight=576\npix_fmt=bgra\n");
    // 32 bits per pixel, rows top to bottom (a negative height).
    const std::vector<uint8_t> bytes = readFileBytes(path);
    ASSERT_GE(bytes.size(), 54u);
    EXPECT_EQ(bytes[28] | bytes[29] << 8, 32);
    EXPECT_EQ(int32_t(uint32_t(bytes[22]) | uint32_t(bytes[23]) << 8 | uint32_t(bytes[24]) << 16 |
                      uint32_t(bytes[25]) << 24),
              -576);
}

TEST(FrameGrab, RefusesAPathThatLeavesItsFolder)
{
    TempFolder folder;
    MediaFixtures media(TsyResolution::PAL, 0);
    TessarayFrame frame(1, media.picture(0), nullptr);
    Capture::FrameGrab grab;
    grab.request(folder / "sub/../grab.bmp");
    EXPECT_FALSE(grab.grabIfRequested(frame, RecordParams{}, false, 1, TsyResolution::PAL, TsyPixelFormat::YUV10));
    // A refused grab clears the request as well, so a bad path is not tried again on every later
    // frame.
    EXPECT_FALSE(grab.requested());
    EXPECT_FALSE(std::filesystem::exists(folder / "grab.bmp"));
}

TEST(OverlayTexts, ShowStatusTimecodeNameAndPosition)
{
    Capture::OverlayInputs inputs;
    inputs.channelLabel = "Cam A";
    // Frame 48 at 50 frames a second shows as 24, as the frame number is halved.
    inputs.timecode = TessarayTimecode(10, 0, 1, 48, false, 50);
    inputs.primaryFileName = " /media/a/clip_001.mov\t";
    inputs.takeName = "clip_%t";
    inputs.gps = GpsPosition{-1.5f, 51.25f, 120.0f};
    Capture::OverlayTextMap texts{{3, "kept"}};

    updateOverlayTexts(texts, inputs);
    EXPECT_EQ(texts[0], "Cam A");
    EXPECT_EQ(texts[1], "<READY>");
    EXPECT_EQ(texts[2], "10:00:01:24");
    EXPECT_EQ(texts[4], "clip_%t");
    EXPECT_EQ(texts[5], "Long: -1.5\nLat: 51.25\nAlt: 120\n");
    EXPECT_EQ(texts[3], "kept");

    // Recording switches entry 4 from the take template to the file's name, with its folder and
    // surrounding blanks cut off.
    inputs.recording = true;
    updateOverlayTexts(texts, inputs);
    EXPECT_EQ(texts[1], "<REC>");
    EXPECT_EQ(texts[4], "clip_001.mov");
}

} // namespace
