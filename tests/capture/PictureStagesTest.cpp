/*
 * Runs the workers that change or annotate a frame on its way to the codec, first singly on the
 * test's own thread, then as whole chains and recordings. A frame is wrapped for a worker,
 * processed, and judged by the picture it carries afterwards: the same buffer when the stage left
 * it alone, another when it drew or converted. A worker needs init before its first frame, and the
 * KML worker takeOpened as well. The GPS position is shared state outside the workers, so a test
 * that sets it clears it again.
 */
#include "RecordTestSupport.h"

#include "../filter/LutTestSupport.h"
#include "../support/RunTool.h"
#include "../support/TempFolder.h"

#include "capture/BurnInStage.h"
#include "capture/CodecStage.h"
#include "capture/KmlStage.h"
#include "capture/LutStage.h"
#include "capture/ResizeStage.h"
#include "encode/EncoderFactory.h"
#include "filter/LUTProcessor.h"
#include "filter/MemorySymbols.h"
#include "utils/GpsPosition.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <utility>

namespace {

// An 8-bit 4:2:2 picture of a raster, a ramp that is black nowhere, in memory the test owns.
struct Yuv8Picture {
    explicit Yuv8Picture(TessarayResolution_t resolution)
    {
        raster = stageRaster(resolution, TsyPixelFormat::YUV8);
        bytes.resize(size_t(raster.pitch) * size_t(raster.height));
        // The bytes run Cb Y Cr Y: odd ones are luma from 60 to 209, even ones colour from 100 to
        // 149. Byte 5, for example, is luma 60 + 5 / 4 = 61. Luma stays well above 16, so a line
        // of this picture cannot pass for letterbox black.
        for (size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = uint8_t(i % 4 == 1 || i % 4 == 3 ? 60 + (i / 4) % 150 : 100 + (i / 7) % 50);
        // The buffer points into bytes instead of copying them, so a test may rewrite the values
        // later and the stage sees them. The vector must not be resized once the buffer exists,
        // and a copy of this struct would still show the first one's memory.
        buffer = std::make_shared<TessarayVideoFrameBuffer>(bytes.data(), uint32_t(raster.height),
                                                            uint32_t(raster.pitch), nullptr, false, nullptr);
    }
    StageRaster raster;
    std::vector<uint8_t> bytes;
    std::shared_ptr<TessarayVideoFrameBuffer> buffer;
};

TessarayEncoderParams yuv8Params(TessarayResolution_t resolution, TessarayFramerate_t rate)
{
    TessarayEncoderParams params;
    params.resolution = resolution;
    params.frameRate = rate;
    params.pixelFormat = TsyPixelFormat::YUV8;
    params.codec = TsyCodec::Uncompressed;
    return params;
}

// Runs one frame through a worker as its stage would, on this thread.
std::shared_ptr<TessarayFrame> runWorker(TessarayEncodeMgrImpl::Processor& worker,
                                         std::shared_ptr<TessarayFrame> frame)
{
    // The worker finds its frame through currentFrame and leaves the new picture in it, which is
    // why the frame itself is returned. The reset drops the wrapper and its result code with it; a
    // test that wants the code has to take these steps itself and read it first.
    worker.currentFrame() = std::make_shared<TessarayEncodeMgrImpl::EncodeFrame>(frame);
    worker.process();
    worker.currentFrame().reset();
    return frame;
}

std::shared_ptr<TessarayAllocator> pictureAllocator()
{
    return TessarayEncodeMgrImpl::makeAllocators(0, 0).burnIn;
}

bool fontLoaded()
{
    static const bool loaded = loadMemorySymbols();
    return loaded;
}

} // namespace

TEST(PictureStages, SafeAreaPlacementByAnchor)
{
    struct Row {
        int32_t anchor, percent, width, height;
        TextRect placed;
    };
    // Anchors count left to right, then top to bottom, in a three by three grid: 4 is the centre,
    // 7 bottom middle, 8 bottom right. The margin is half of what the percentage leaves out. At 95
    // percent of 1080 lines that is (1080 - 1026) / 2 = 27, so a box 50 high at anchor 7 ends at
    // 1053 and starts at 1003.
    const Row rows[] = {
        {8, 90, 200, 50, {1624, 976, 1824, 1026}}, // 96 in from the right, 54 from the bottom
        {0, 90, 200, 50, {96, 54, 296, 104}},
        {4, 100, 200, 50, {860, 515, 1060, 565}},
        {7, 95, 200, 50, {860, 1003, 1060, 1053}},
        {9, 90, 200, 50, {0, 0, 200, 50}},      // no such anchor: the origin
        {8, 90, 4000, 2000, {0, 0, 4000, 2000}}, // larger than the frame: never a negative position
        {2, 150, 200, 50, {1720, 0, 1920, 50}},  // a percentage above 100 is the whole frame
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.anchor);
        EXPECT_EQ(placeInSafeArea(row.anchor, 1920, 1080, row.percent, row.width, row.height), row.placed);
    }
}

TEST(PictureStages, BurnInTextsOfAFrame)
{
    TessarayEncoderParams params;
    params.timecodeBurnIn.enabled = true;
    params.gpsBurnIn.enabled = true;
    params.fileNameBurnIn.enabled = true;
    params.userTextBurnIn.enabled = true;
    params.userTextBurnIn.text = "Camera 2";
    params.frameNumberBurnIn.enabled = true;
    TessarayFrame frame(1234);
    frame.setTimecode(params.burnInTimecodeSource, TessarayTimecode(10, 0, 0, 49, false, 50));
    setGpsPosition({-80.604f, 28.608f, 3.2f});

    BurnInTexts texts = burnInTexts(frame, params, "take01.mov");
    EXPECT_EQ(texts[size_t(BurnInBlock::Timecode)], "10:00:00:24"); // frames halved at 50
    // The one block left switched off has no text at all, which differs from an empty text.
    EXPECT_FALSE(texts[size_t(BurnInBlock::DateTime)]);
    EXPECT_EQ(texts[size_t(BurnInBlock::Gps)], "Long: -80.604\nLat: 28.608\nAlt: 3.2\n");
    EXPECT_EQ(texts[size_t(BurnInBlock::FileName)], "take01.mov");
    EXPECT_EQ(texts[size_t(BurnInBlock::UserText)], "Camera 2");
    EXPECT_EQ(texts[size_t(BurnInBlock::FrameNumber)], "1234");

    params.timecodeBurnIn.showIrigDateEnabled = true;
    // Here the first two numbers are the year and the day of the year: November ends on day 334,
    // so day 351 of 2026 is 17 December. The text then ends in thousandths of a second instead of
    // a frame number.
    frame.setTimecode(params.burnInTimecodeSource, TessarayTimecode(26, 351, 10, 0, 0, 0, TsyRate::Fps25, false));
    texts = burnInTexts(frame, params, "");
    EXPECT_EQ(texts[size_t(BurnInBlock::Timecode)], "12/17/26 10:00:00.000");
    setGpsPosition({});
}

TEST(PictureStages, BurnInDrawsIntoACopyInsideThePlacedBoxOnly)
{
    ASSERT_TRUE(fontLoaded());
    Yuv8Picture picture(TsyResolution::PAL);
    const std::vector<uint8_t> original = picture.bytes;
    RecordParams params;
    params.encoderParams = yuv8Params(TsyResolution::PAL, TsyRate::Fps25);
    TessarayTextBurnIn& block = params.encoderParams.frameNumberBurnIn;
    block = {true, 8, 90, 24, 0xFFFFFFFF, 0xFF000000, ""};

    TessarayEncodeMgrImpl::Overlay worker(params, pictureAllocator());
    ASSERT_TRUE(worker.init());
    auto frame = runWorker(worker, std::make_shared<TessarayFrame>(77, picture.buffer, nullptr));

    EXPECT_EQ(picture.bytes, original); // the input's own picture is never drawn into
    const auto drawn = std::dynamic_pointer_cast<TessarayVideoFrameBuffer>(frame->videoBuffer());
    ASSERT_TRUE(drawn);
    ASSERT_NE(drawn, picture.buffer);
    ASSERT_EQ(drawn->pitch(), picture.buffer->pitch());
    // The changed pixels fill a box whose bottom-right corner is the safe area's (in 2-pixel
    // steps: the overlay canvas has half the resolution).
    const int32_t width = picture.raster.width, height = picture.raster.height;
    // The box starts inside out, so the first changed pixel sets all four edges, and right stays
    // -1 when no pixel changed. That case is caught before the edges are compared.
    int32_t left = width, top = height, right = -1, bottom = -1;
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            const size_t at = size_t(y) * size_t(picture.raster.pitch) + size_t(x) * 2;
            if (drawn->data()[at] == original[at] && drawn->data()[at + 1] == original[at + 1])
                continue;
            left = std::min(left, x), top = std::min(top, y), right = std::max(right, x), bottom = std::max(bottom, y);
        }
    }
    // For PAL, dx is (720 - 648) / 2 = 36 and dy is (576 - 518) / 2 = 29, the 518.4 lines being
    // cut to 518 first. The last changed pixel is therefore expected near x 683, y 546.
    const int32_t dx = (width - width * 90 / 100) / 2, dy = (height - height * 90 / 100) / 2;
    ASSERT_GE(right, 0) << "nothing drawn";
    EXPECT_NEAR(right, width - dx - 1, 2);
    EXPECT_NEAR(bottom, height - dy - 1, 2);
    EXPECT_GT(left, width / 2);
    EXPECT_GT(top, height / 2);
}

TEST(PictureStages, H264BurnInQueuesTextsAndLeavesTheFrameAlone)
{
    ASSERT_TRUE(fontLoaded());
    Yuv8Picture picture(TsyResolution::PAL);
    RecordParams params;
    params.encoderParams = yuv8Params(TsyResolution::PAL, TsyRate::Fps25);
    params.encoderParams.codec = TsyCodec::H264Cpu;
    params.encoderParams.frameNumberBurnIn = {true, 0, 95, 24, 0xFFFFFFFF, 0xFF000000, ""};

    TessarayEncodeMgrImpl::DummyOverlay worker(params);
    const std::shared_ptr<BurnInQueue> queue = worker.overlayList();
    ASSERT_TRUE(queue); // there before init, for the codec worker to take
    ASSERT_TRUE(worker.init());
    auto frame = runWorker(worker, std::make_shared<TessarayFrame>(5, picture.buffer, nullptr));
    runWorker(worker, std::make_shared<TessarayFrame>(6)); // no picture: nothing for the encoder to draw
    // The frame keeps the very same buffer, and two frames leave one entry, since the one without
    // a picture added none. An extra entry would put the texts out of step with the pictures the
    // encoder draws on.
    EXPECT_EQ(frame->videoBuffer(), picture.buffer);
    EXPECT_EQ(queue->queued(), 1u);

    // What the encoder does with its NV12 picture.
    const int32_t width = picture.raster.width, height = picture.raster.height;
    // NV12 is a full luma plane followed by a half-height plane of paired colour bytes: 720 * 576
    // = 414720 bytes and half as many again. With one value everywhere, a byte that differs
    // afterwards must come from the text.
    std::vector<uint8_t> nv12(size_t(width) * size_t(height) * 3 / 2, 0x80);
    queue->drawNV12(nv12.data(), nv12.data() + size_t(width) * size_t(height), width, height, width);
    EXPECT_EQ(queue->queued(), 0u);
    EXPECT_NE(std::count(nv12.begin(), nv12.end(), 0x80), std::ptrdiff_t(nv12.size()));
}

TEST(PictureStages, LutStageRecoloursIntoANewPicture)
{
    struct Row {
        const char* name;
        ColourTransform transform;
        bool toBlack; // else the picture as it was
    };
    const Row rows[] = {{"identity", identity, false}, {"black", [](const Rgb&) { return Rgb{0, 0, 0}; }, true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TempFolder folder;
        // Greys from black to white: colours every LUT form carries through RGB unclipped.
        Yuv8Picture picture(TsyResolution::PAL);
        // Luma runs from 16 to 235 and colour stays at 128. The expected values are copied only
        // after this loop, as it replaces the ramp the constructor wrote.
        for (size_t i = 0; i < picture.bytes.size(); ++i)
            picture.bytes[i] = uint8_t(i % 2 == 1 ? 16 + (i / 2) % 220 : 128);
        const std::vector<uint8_t> original = picture.bytes;
        TessarayEncoderParams params = yuv8Params(TsyResolution::PAL, TsyRate::Fps25);
        params.lutFile = writeText(folder, "look.cube", cubeText(17, row.transform));
        params.lutType = 1;
        TessarayEncodeMgrImpl::LUT worker(params);
        ASSERT_TRUE(worker.init());
        auto frame = runWorker(worker, std::make_shared<TessarayFrame>(1, picture.buffer, nullptr));
        EXPECT_EQ(picture.bytes, original);
        ASSERT_NE(frame->videoBuffer(), picture.buffer);
        const uint8_t* out = frame->videoBuffer()->data();
        int worst = 0;
        for (size_t i = 0; i < original.size(); ++i) {
            const int black = i % 2 == 1 ? 16 : 128;
            const int expected = row.toBlack ? black : original[i];
            worst = std::max(worst, std::abs(int(out[i]) - expected));
        }
        EXPECT_LE(worst, 1);
    }
}

TEST(PictureStages, AnUnreadableLutPassesFramesUnchanged)
{
    TempFolder folder;
    Yuv8Picture picture(TsyResolution::PAL);
    TessarayEncoderParams params = yuv8Params(TsyResolution::PAL, TsyRate::Fps25);
    params.lutFile = folder / "missing.cube";
    params.lutType = 1;
    TessarayEncodeMgrImpl::LUT worker(params);
    // A missing LUT file does not fail init, so a recording can go on without the look. The check
    // below compares buffers, not bytes: the frame keeps its own picture and no copy is made.
    ASSERT_TRUE(worker.init());
    auto frame = runWorker(worker, std::make_shared<TessarayFrame>(1, picture.buffer, nullptr));
    EXPECT_EQ(frame->videoBuffer(), picture.buffer);
}

TEST(PictureStages, ProResSdGeometryByRateAndAspect)
{
    struct Row {
        TessarayFramerate_t rate;
        bool letterbox;
        TessarayResolution_t sd;
        int32_t width, height;
    };
    // The frame rate alone picks the SD raster: 29.97 gives 486 lines and 25 gives 576. The aspect
    // choice changes how the HD picture fills that raster, not its size.
    const Row rows[] = {
        {TsyRate::Fps29_97, true, TsyResolution::NTSCp, 720, 486},
        {TsyRate::Fps29_97, false, TsyResolution::NTSCp, 720, 486},
        {TsyRate::Fps25, true, TsyResolution::PALp, 720, 576},
        {TsyRate::Fps25, false, TsyResolution::PALp, 720, 576},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.rate << (row.letterbox ? " letterbox" : " centre cut"));
        ASSERT_EQ(proResSdResolution(row.rate), row.sd);
        Yuv8Picture picture(TsyResolution::HD1080p);
        TessarayEncoderParams params = yuv8Params(TsyResolution::HD1080p, row.rate);
        params.codec = TsyCodec::ProResSD;
        params.letterbox = row.letterbox;
        TessarayEncodeMgrImpl::Resizer worker(params, pictureAllocator());
        ASSERT_TRUE(worker.init());
        auto frame = runWorker(worker, std::make_shared<TessarayFrame>(1, picture.buffer, nullptr));
        const auto sd = std::dynamic_pointer_cast<TessarayVideoFrameBuffer>(frame->videoBuffer());
        ASSERT_TRUE(sd);
        EXPECT_EQ(sd->lines(), uint32_t(row.height));
        EXPECT_EQ(sd->pitch(), uint32_t(row.width * 2));
        // Letterbox: black lines (Y 16, Cb Cr 128) above and below; centre cut: none.
        auto blackLine = [&](uint32_t line) {
            const uint8_t* p = sd->data() + size_t(line) * sd->pitch();
            for (uint32_t i = 0; i < sd->pitch(); ++i)
                if (p[i] != (i % 2 == 1 ? 16 : 128))
                    return false;
            return true;
        };
        // A letterbox must reach both the top and the bottom edge, so both outer lines are looked
        // at. The middle line shows that the picture between them was really drawn.
        EXPECT_EQ(blackLine(0), row.letterbox);
        EXPECT_EQ(blackLine(sd->lines() - 1), row.letterbox);
        EXPECT_FALSE(blackLine(sd->lines() / 2));
    }
}

TEST(PictureStages, ProResSdConvertsV210From1080AndRefusesWhatItCannotConvert)
{
    using namespace TsyResolution;
    using EncodeFrame = TessarayEncodeMgrImpl::EncodeFrame;
    struct Row {
        const char* name;
        TessarayResolution_t resolution;
        TessarayFramerate_t rate;
        TessarayPixelFormat_t format;
        TessarayResolution_t picture; // the raster of the v210 bars handed over
        bool letterbox;
        uint32_t lines; // of the SD picture; 0: the frame is refused
    };
    // An interlaced raster carries its field rate, so 59.94 means 29.97 frames a second and 486
    // lines. The RGB row is refused for its declared format, as the bars handed over are v210
    // there too. The last row shows that the size of the picture itself counts, not just the
    // declared raster.
    const Row rows[] = {
        {"v210 1080i29.97 centre cut", HD1080i, TsyRate::Fps59_94, TsyPixelFormat::YUV10, HD1080i, false, 486},
        {"v210 1080p25 letterbox", HD1080p, TsyRate::Fps25, TsyPixelFormat::YUV10, HD1080p, true, 576},
        {"10-bit RGB 1080: no conversion", HD1080p, TsyRate::Fps25, TsyPixelFormat::RGB10, HD1080p, false, 0},
        {"v210 720p: no conversion", HD720p, TsyRate::Fps25, TsyPixelFormat::YUV10, HD720p, false, 0},
        {"a picture smaller than its raster", HD1080i, TsyRate::Fps59_94, TsyPixelFormat::YUV10, PAL, false, 0},
    };
    // Luma and blue difference of pixel 0 of a v210 line.
    auto pixel0 = [](const uint8_t* line) {
        // A v210 word holds three 10-bit samples from the lowest bits up, and a line opens with
        // Cb, Y, Cr. Cb is therefore in bits 0 to 9 and Y in bits 10 to 19.
        uint32_t word;
        std::memcpy(&word, line, 4);
        return std::pair{word >> 10 & 0x3FF, word & 0x3FF};
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TessarayEncoderParams params = yuv8Params(row.resolution, row.rate);
        params.pixelFormat = row.format;
        params.codec = TsyCodec::ProResSD;
        params.letterbox = row.letterbox;
        TessarayEncodeMgrImpl::Resizer worker(params, pictureAllocator());
        ASSERT_TRUE(worker.init());
        MediaFixtures media(row.picture, 0);
        auto frame = std::make_shared<TessarayFrame>(1, media.picture(0), nullptr);
        worker.currentFrame() = std::make_shared<EncodeFrame>(frame);
        worker.process();
        const int32_t result = worker.currentFrame()->resultCode;
        worker.currentFrame().reset();
        const auto sd = std::dynamic_pointer_cast<TessarayVideoFrameBuffer>(frame->videoBuffer());
        // A refused frame loses its picture and is marked failed, so an HD picture cannot go on to
        // an encoder set up for SD. A converted one still reads kNotEncoded, as no codec has run
        // yet.
        if (row.lines == 0) {
            EXPECT_EQ(result, EncodeFrame::kFailed);
            EXPECT_FALSE(frame->videoBuffer());
            continue;
        }
        EXPECT_EQ(result, EncodeFrame::kNotEncoded);
        ASSERT_TRUE(sd);
        EXPECT_EQ(sd->lines(), row.lines);
        // v210 packs 6 pixels into 16 bytes: 720 / 6 * 16 = 1920.
        EXPECT_EQ(sd->pitch(), 1920u); // 720 pixels of v210
        // Letterbox: v210 black on the first line; either way white in the middle at the left.
        EXPECT_EQ(pixel0(sd->data()) == std::pair(64u, 512u), row.letterbox);
        // White at 75 percent is 64 + 0.75 * 876 = 721 in 10 bits, and 512 is neutral colour.
        EXPECT_EQ(pixel0(sd->data() + size_t(row.lines / 2) * sd->pitch()), std::pair(721u, 512u));
    }
}

TEST(PictureStages, AProResSdRecordingFromV210At1080IsSdWithTheBarsInPlace)
{
    FakeCaptureSystem system;
    TempFolder folder;
    const std::string take = folder / "take.mov";
    RecordParams params = aviRecord(TsyResolution::HD1080i, TsyRate::Fps59_94, 0, take);
    params.encoderParams.codec = TsyCodec::ProResSD;
    params.encoderParams.wrapper = TsyWrapper::MOV;
    params.encoderParams.quality = 102;
    params.encoderParams.letterbox = false;
    MediaFixtures media(TsyResolution::HD1080i, 0);
    RecordingHandler handler;
    recordAndClose(params, handler, media, 3);
    EXPECT_EQ(handler.count("frameWritten"), 3u);

    // The first frame in 8-bit planar 4:2:2: the luma plane comes first.
    const std::string planes = folder / "frame.yuv";
    ASSERT_EQ(runQuietly("ffmpeg -v error -y -i " + shellQuote(take) + " -frames:v 1 -f rawvideo -pix_fmt yuv422p " +
                         shellQuote(planes)),
              0);
    const std::vector<uint8_t> picture = readFileBytes(planes);
    // Luma takes 720 * 486 bytes and each of the two colour planes half of that, hence the factor
    // 2. The checks below stay within the luma plane, so line and x index it directly.
    ASSERT_EQ(picture.size(), size_t(720) * 486 * 2);
    // The cut takes source pixels 160 to 1759: the 240-pixel bars land 108 SD pixels apart, the
    // first (white) cut to 36 and the last (black) to 36 pixels. 8-bit luma of the 75% bars:
    const struct {
        int x, luma;
    } bars[] = {{18, 180}, {90, 161}, {198, 131}, {306, 112}, {414, 84}, {522, 65}, {630, 35}, {702, 16}};
    // Each x is the middle of a bar, away from blurred edges: the second bar spans 36 to 143, so
    // 90. Lines near the top and bottom are included because the cut must fill the whole height.
    // The tolerance leaves room for the losses of scaling and coding.
    for (int line : {10, 243, 480})
        for (const auto& bar : bars)
            EXPECT_NEAR(picture[size_t(line) * 720 + size_t(bar.x)], bar.luma, 3) << "line " << line << ", x " << bar.x;
}

TEST(PictureStages, AProResSdRecordingOfAn1080RgbSourceRefusesEveryFrame)
{
    FakeCaptureSystem system;
    TempFolder folder;
    RecordParams params = aviRecord(TsyResolution::HD1080p, TsyRate::Fps25, 0, folder / "take.mov");
    params.encoderParams.codec = TsyCodec::ProResSD;
    params.encoderParams.wrapper = TsyWrapper::MOV;
    params.encoderParams.quality = 102;
    params.encoderParams.pixelFormat = TsyPixelFormat::RGB10;
    MediaFixtures media(TsyResolution::HD1080p, 0);
    RecordingHandler handler;
    recordAndClose(params, handler, media, 3);
    // Each frame is refused and reported on its own; the first failure does not end the take.
    EXPECT_EQ(handler.count("encodeFailed"), 3u);
    EXPECT_EQ(handler.count("frameEncoded"), 0u);
}

TEST(PictureStages, KmlTrackHasAPointOnTheFirstFrameAndEveryIntervalAfter)
{
    TempFolder folder;
    setGpsPosition({-80.604f, 28.608f, 3.2f});
    struct Row {
        int32_t frames, interval;
    };
    // 60 frames at interval 25 give points on frames 0, 25 and 50, that is 1 + 59 / 25 = 3. A take
    // shorter than the interval still gets its first point, and interval 1 gives one for each
    // frame.
    for (const Row row : {Row{60, 25}, Row{1, 1000}, Row{10, 1}}) {
        SCOPED_TRACE(testing::Message() << row.frames << " frames, interval " << row.interval);
        const std::string take = folder / ("track" + std::to_string(row.interval));
        const std::string path = take + ".kml";
        {
            // The inner block destroys the worker, so the track is finished before xmllint reads
            // it. takeOpened has to come before the frames, as it brings the path the track is
            // named after.
            TessarayEncodeMgrImpl::KmlWriter worker(row.interval);
            ASSERT_TRUE(worker.init());
            RecordParams params;
            params.primaryPath = take + ".mov";
            worker.takeOpened(params);
            for (int32_t i = 0; i < row.frames; ++i) {
                auto frame = std::make_shared<TessarayFrame>(uint64_t(i));
                frame->setCaptureTime({2026, 12, 4, 17, 15, 30, i % 60, 0});
                runWorker(worker, frame);
            }
        }
        EXPECT_EQ(runQuietly("xmllint --noout " + shellQuote(path)), 0);
        // Matching on local-name leaves the XML namespace aside; a plain element name in XPath
        // would not match elements that are in one.
        EXPECT_EQ(xpathText(path, "count(//*[local-name()='Placemark'])"),
                  std::to_string(1 + (row.frames - 1) / row.interval));
        EXPECT_EQ(xpathText(path, "string((//*[local-name()='coordinates'])[1])"), "-80.604,28.608,3.200");
        EXPECT_EQ(xpathText(path, "string((//*[local-name()='Timestamp'])[1])"), "2026-12-17T15:30:00Z");
    }
    setGpsPosition({});
}

TEST(PictureStages, EachTakeHasItsOwnKmlTrackNamedLikeTheTake)
{
    TempFolder folder;
    TessarayEncodeMgrImpl::KmlWriter worker(1);
    ASSERT_TRUE(worker.init());
    EXPECT_TRUE(std::filesystem::is_empty(folder.path())); // nothing before a take
    const struct Take {
        const char* file;
        float latitude;
        int32_t frames;
        const char* point;
    } takes[] = {{"A001_input1_master_001.mov", 10.0f, 2, "1.000,10.000,2.000"},
                 {"A001_input1_master_002.mov", 20.0f, 3, "1.000,20.000,2.000"}};
    for (const Take& take : takes) {
        // Each take gets its own latitude, so a point written to the other take's track would show
        // up below.
        setGpsPosition({1.0f, take.latitude, 2.0f});
        RecordParams params;
        params.primaryPath = folder / take.file;
        worker.takeOpened(params);
        for (int32_t i = 0; i < take.frames; ++i) {
            auto frame = std::make_shared<TessarayFrame>(uint64_t(i));
            frame->setCaptureTime({2026, 12, 4, 17, 15, 30, i, 0});
            runWorker(worker, frame);
        }
        // This finishes the track while the worker lives on, so one worker can write both files in
        // turn.
        worker.takeClosed();
    }
    setGpsPosition({});
    for (const Take& take : takes) {
        const std::string path = kmlPathFor(folder / take.file);
        SCOPED_TRACE(path);
        EXPECT_EQ(runQuietly("xmllint --noout " + shellQuote(path)), 0);
        EXPECT_EQ(xpathText(path, "count(//*[local-name()='Placemark'])"), std::to_string(take.frames));
        EXPECT_EQ(xpathText(path, "string((//*[local-name()='coordinates'])[last()])"), take.point);
    }
    size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.path()))
        ++files;
    EXPECT_EQ(files, 2u);
}

TEST(PictureStages, KmlPathBesideTheFileOrInsideTheFolderThePathNames)
{
    TempFolder folder;
    EXPECT_EQ(kmlPathFor(folder / "day.1/take.mov"), folder / "day.1/take.kml");
    EXPECT_EQ(kmlPathFor(folder / "take.v2.mxf"), folder / "take.v2.kml");
    // The last part of the path decides. In the lines above its final extension is swapped for
    // kml; Take01 has none, and the dot in day.1 does not count, so it is taken for a folder and
    // the track inside repeats its name. The call also creates that folder.
    EXPECT_EQ(kmlPathFor(folder / "day.1/Take01"), folder / "day.1/Take01/Take01.kml");
    EXPECT_TRUE(std::filesystem::is_directory(folder / "day.1/Take01"));
}

TEST(PictureStages, TheChainPutsTheStagesInFrontOfTheCodecInOrder)
{
    FakeCaptureSystem system;
    TempFolder folder;
    const std::string lut = writeText(folder, "look.cube", cubeText(2, identity));
    struct Stage {
        int32_t code;
        size_t workers;
        bool operator==(const Stage&) const = default;
    };
    struct Row {
        const char* name;
        TessarayCodec codec;
        TessarayPixelFormat_t format;
        bool kml, burnIn, lut;
        std::vector<Stage> stages;
    };
    // The rows fix both the order and the number of workers. Burn-in comes before the LUT, so the
    // LUT recolours the drawn text too. For H.264 the burn-in stage has one worker instead of six,
    // as it just queues texts for the encoder to draw.
    const Row rows[] = {
        {"everything", TsyCodec::Uncompressed, TsyPixelFormat::YUV10, true, true, true,
         {{EncodeStage::KmlBusy, 1},
          {EncodeStage::BurnInBusy, 6},
          {EncodeStage::LutBusy, 1},
          {EncodeStage::CodecBusy, 1}}},
        {"H.264 burn-in", TsyCodec::H264Cpu, TsyPixelFormat::YUV8, false, true, false,
         {{EncodeStage::BurnInBusy, 1}, {EncodeStage::CodecBusy, 1}}},
        {"ProRes SD", TsyCodec::ProResSD, TsyPixelFormat::YUV8, false, false, false,
         {{EncodeStage::ResizeBusy, 4}, {EncodeStage::CodecBusy, 1}}},
        {"nothing", TsyCodec::Uncompressed, TsyPixelFormat::YUV10, false, false, false, {{EncodeStage::CodecBusy, 1}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        RecordParams params = aviRecord(TsyResolution::HD1080p, TsyRate::Fps25, 0, folder / "take.avi");
        TessarayEncoderParams& encoder = params.encoderParams;
        encoder.codec = row.codec;
        encoder.pixelFormat = row.format;
        encoder.writeKML = row.kml ? 1 : 0;
        encoder.timecodeBurnIn.enabled = row.burnIn;
        encoder.lutFile = row.lut ? lut : "";
        encoder.lutType = 1;
        auto chain = TessarayEncodeMgrImpl::buildChain(params, TessarayEncodeMgrImpl::makeAllocators(0, 0), "test",
                                                       system.threadPool())
                         .value();
        std::vector<Stage> built;
        for (auto stage = chain; stage; stage = stage->next())
            built.push_back({stage->workers().front()->inProgressCode(), stage->workers().size()});
        EXPECT_TRUE(built == row.stages);
        // The old front is moved into a temporary that dies after its successor is stored in
        // chain. The stages are thus let go one by one from the front, not each from inside the
        // destructor of the one before.
        while (chain) // the stages hold their successors
            chain = std::exchange(chain, nullptr)->next();
    }
}

TEST(PictureStages, ARecordingWithKmlAndBurnInLeavesATrackBesideTheFile)
{
    ASSERT_TRUE(fontLoaded());
    FakeCaptureSystem system;
    TempFolder folder;
    RecordParams params = aviRecord(TsyResolution::PAL, TsyRate::Fps25, 0, folder / "take.avi");
    params.encoderParams.writeKML = 1;
    params.encoderParams.KMLInterval = 4;
    params.encoderParams.timecodeBurnIn = {{true, 6, 95, 24, 0xFFFFFFFF, 0xFF000000, ""}, false};
    MediaFixtures media(TsyResolution::PAL, 0);
    RecordingHandler handler;
    recordAndClose(params, handler, media, 10);

    EXPECT_EQ(handler.count("frameWritten"), 10u);
    const std::string track = folder / "take.kml";
    EXPECT_EQ(runQuietly("xmllint --noout " + shellQuote(track)), 0);
    // The points fall on frames 0, 4 and 8 of the ten: 1 + 9 / 4 = 3.
    EXPECT_EQ(xpathText(track, "count(//*[local-name()='Placemark'])"), "3");
}

TEST(PictureStages, TheH264EncoderDrawsTheTextsTheBurnInStageQueued)
{
    ASSERT_TRUE(fontLoaded());
    FakeCaptureSystem system;
    RecordParams params;
    params.encoderParams = yuv8Params(TsyResolution::NTSC, TsyRate::Fps29_97);
    params.encoderParams.codec = TsyCodec::H264Cpu;
    params.encoderParams.quality = 1436;
    params.encoderParams.frameNumberBurnIn.enabled = true;
    const auto allocators = TessarayEncodeMgrImpl::makeAllocators(0, 0);
    auto chain = TessarayEncodeMgrImpl::buildChain(params, allocators, "test", system.threadPool()).value();
    ASSERT_TRUE(chain && chain->next());
    // Both workers are references into the chain, so they are good until the loop at the end lets
    // the stages go. The cast throws if the chain has put another kind of worker in front.
    auto& burnIn = dynamic_cast<TessarayEncodeMgrImpl::DummyOverlay&>(*chain->workers().front());
    TessarayEncodeMgrImpl::Processor& codec = *chain->next()->workers().front();

    Yuv8Picture picture(TsyResolution::NTSC);
    auto frame = std::make_shared<TessarayFrame>(0, picture.buffer, nullptr);
    // The workers are run by hand here, so the test itself gives the frame an empty buffer for
    // coded data, tied to the encoded allocator.
    frame->setEncodedBuffer(std::make_shared<TessarayFrameBuffer>(nullptr, 0, nullptr, true, allocators.encoded));
    runWorker(burnIn, frame);
    EXPECT_EQ(burnIn.overlayList()->queued(), 1u);
    runWorker(codec, frame);
    // The text leaves the queue while the codec processes the frame, before the drain. Text and
    // picture therefore stay matched even when an encoder hands out coded pictures later.
    EXPECT_EQ(burnIn.overlayList()->queued(), 0u);
    codec.drain();
    while (chain)
        chain = std::exchange(chain, nullptr)->next();
}
