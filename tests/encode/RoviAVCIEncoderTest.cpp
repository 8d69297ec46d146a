// The AVC-Intra and XAVC encoder: the engine type and rate it picks, streams FFmpeg reads with
// the profile and size asked, buffers completed in the order given, and the Avid form that
// leaves the parameter sets out.

#include "encode/TessarayRoviAVCIEncoder.h"

#include "../buffers/BufferTestSupport.h"
#include "../support/RunTool.h"
#include "../support/TempFolder.h"
#include "../support/Waiting.h"
#include "../video/VideoTestUtil.h"
#include "base/TSYThreadPoolImpl.h"
#include "base/TessarayEvent.h"

#include <gtest/gtest.h>

#include <fstream>
#include <list>
#include <sched.h>
#include <sstream>
#include <vector>

// libx264 leaks a few strings when it refuses to open an encoder; nothing of ours is hidden by
// leaving its own allocations out of the leak report.
extern "C" const char* __lsan_default_suppressions()
{
    // LeakSanitizer finds this function by its C name and reads one pattern a line; a leak is left
    // out when its stack touches the named library.
    return "leak:libx264.so\n";
}

namespace {

TessarayEncoderParams avcParams(TessarayResolution_t resolution, TessarayFramerate_t rate, TessarayQuality quality,
                                TessarayWrapper wrapper = TsyWrapper::OP1aMXF)
{
    // The wrapper decides whether the parameter sets stay in the stream, so the default is a
    // wrapper that keeps them.
    return TessarayEncoderParams{.resolution = resolution,
                                 .frameRate = rate,
                                 .codec = TsyCodec::AVCIntra,
                                 .quality = quality,
                                 .pixelFormat = TsyPixelFormat::YUV10,
                                 .wrapper = wrapper};
}

// A v210 picture: a ramp whose level tells the frame number, flat chroma.
std::vector<uint8_t> rampPicture(int width, int height, int pitch, int frame)
{
    // The pitch is the encoder's own bytes per line, because v210 packs samples into words and a
    // line is not simply a multiple of its width.
    std::vector<uint8_t> picture(size_t(pitch) * size_t(height));
    for (int y = 0; y < height; ++y) {
        uint8_t* line = picture.data() + size_t(y) * size_t(pitch);
        // Samples run chroma, luma, chroma, luma, so even ones get the neutral 512 and odd ones
        // the ramp. Frame 0 spans 100 to 299 and frame 2 spans 340 to 539. Up to frame 6 the
        // values fit 10 bits (1019 at most); frame 7 would reach 1139.
        for (int s = 0; s < 2 * width; ++s)
            vt::v210Put(line, s, s % 2 ? uint32_t(100 + 120 * frame + (s / 2 + y) % 200) : 512);
    }
    return picture;
}

// Encodes `frames` pictures and drains; the completed buffers in the order given.
std::vector<std::vector<uint8_t>> encodeAll(TessarayRoviAVCIEncoder& encoder, int frames)
{
    auto allocator = std::make_shared<TrackingAllocator>();
    std::list<TessarayFrameBuffer> outputs; // stable addresses while the encoder holds them
    for (int n = 0; n < frames; ++n) {
        const std::vector<uint8_t> picture = rampPicture(encoder.width(), encoder.height(), encoder.pitch(), n);
        outputs.emplace_back(nullptr, 0, nullptr, false, allocator);
        uint32_t encodedSize = 0;
        // Each call must answer non-zero, but that does not yet mean its own buffer is filled: the
        // encoder may complete it during a later call.
        EXPECT_NE(encoder.encodeRaw(picture.data(), outputs.back(), encodedSize, n, "", 0), 0) << "frame " << n;
    }
    TessarayFrameBuffer none(nullptr, 0, nullptr, false, allocator);
    uint32_t encodedSize = 0;
    // A null picture asks for the frames still held. The answer 0 is expected here and is not a
    // failure; the extra buffer only fills the parameter.
    EXPECT_EQ(encoder.encodeRaw(nullptr, none, encodedSize, frames, "", 0), 0);
    std::vector<std::vector<uint8_t>> units;
    // The lengths are read only after the drain, when no output is waiting any more.
    for (const TessarayFrameBuffer& output : outputs)
        units.emplace_back(output.data(), output.data() + output.usedLength());
    return units;
}

std::string writeStream(const TempFolder& folder, const std::vector<std::vector<uint8_t>>& units)
{
    // The units are joined without a container, as each starts with its own start code. The name
    // is fixed, so a second call with the same folder replaces the stream, and the file is closed
    // when the function returns.
    const std::string path = folder.path() + "/stream.h264";
    std::ofstream out(path, std::ios::binary);
    for (const auto& unit : units)
        out.write(reinterpret_cast<const char*>(unit.data()), std::streamsize(unit.size()));
    return path;
}

} // namespace

TEST(RoviAVCIEncoder, QualityPicksTheEngineTypeAndTheSourceStandardTheRate)
{
    // Interlaced rates are counted in fields, so 59.94 becomes 29.97 frames for 1080i and NTSC,
    // while 720p keeps 59.94 and NTSC at 23.98 keeps its rate. Qualities 1201 and 1500 both give
    // class 100.
    const struct {
        TessarayResolution_t resolution;
        TessarayFramerate_t rate;
        TessarayQuality quality;
        AvcIntraType type;
        double fps;
    } cases[] = {
        {TsyResolution::HD1080i, TsyRate::Fps59_94, 1200, AvcIntraType::Class50, 29.97},
        {TsyResolution::HD720p, TsyRate::Fps59_94, 1201, AvcIntraType::Class100, 59.94},
        {TsyResolution::HD1080p, TsyRate::Fps25, 1650, AvcIntraType::XavcCbg300, 25},
        {TsyResolution::UHD, TsyRate::Fps50, 1651, AvcIntraType::XavcCbg480, 50},
        {TsyResolution::HD1080p, TsyRate::Fps25, 1500, AvcIntraType::Class100, 25},
        {TsyResolution::NTSC, TsyRate::Fps23_98, 1201, AvcIntraType::Class100, 23.98},
        {TsyResolution::NTSC, TsyRate::Fps59_94, 1201, AvcIntraType::Class100, 29.97},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "quality " << c.quality << " resolution " << c.resolution);
        // The encoder is never opened: type and rate are already settled by the constructor.
        const TessarayRoviAVCIEncoder encoder(avcParams(c.resolution, c.rate, c.quality));
        EXPECT_EQ(encoder.engineType(), c.type);
        // The tolerance is tight enough to tell the decimal 29.97 from 30000/1001, which differs
        // by about 0.00003.
        EXPECT_NEAR(encoder.engineFps(), c.fps, 1e-9);
    }
}

// A codec's job runs on a worker of the pool. Where that worker may use one processor only,
// libx264 codes on the calling thread instead of threads of its own, so its coding must fit in
// the worker's stack.
TEST(RoviAVCIEncoder, CodesOnAPoolWorkerThatMayUseOneProcessorOnly)
{
    // The worker writes to this object through a pointer. It is declared before the pool, so it is
    // destroyed after it.
    struct Job {
        size_t units = 0;
        TessarayEvent done;
    } job;
    TSYThreadPoolImpl pool(1);
    // The function captures nothing, so the job object reaches it through the argument.
    ASSERT_NE(pool.acquire()->run(&job,
                                  [](void* arg) {
                                      auto& job = *static_cast<Job*>(arg);
                                      cpu_set_t one;
                                      CPU_ZERO(&one);
                                      // The thread is bound to the processor it is running on,
                                      // which it is certainly allowed to use. The 0 below means
                                      // the calling thread, so the test's own thread keeps its
                                      // processors.
                                      CPU_SET(sched_getcpu(), &one);
                                      if (sched_setaffinity(0, sizeof one, &one) == 0) {
                                          // The encoder is created and opened after the binding,
                                          // so that libx264 finds the single processor when it
                                          // chooses its threads. If the binding or open() fails,
                                          // units stays 0 and the last check fails.
                                          TessarayRoviAVCIEncoder encoder(
                                              avcParams(TsyResolution::HD720p, TsyRate::Fps59_94, 1201));
                                          if (encoder.open(false))
                                              job.units = encodeAll(encoder, 2).size();
                                      }
                                      // The event is set on the failing paths too, so the test
                                      // ends at once instead of waiting for the time limit.
                                      job.done.set();
                                  }),
              0);
    // The count may be read only after this wait, because until then the worker may still be
    // writing it.
    ASSERT_EQ(job.done.wait(kMustSucceedMs), TSY_OK);
    EXPECT_EQ(job.units, 2u);
}

TEST(RoviAVCIEncoder, StreamsDecodeInFFmpegWithTheClassProfileAndSize)
{
    // The coded width can differ from the source: class 50 stores the 1280 pixels of 720p as 960.
    // Level 41 stands for 4.1.
    const struct {
        TessarayResolution_t resolution;
        TessarayFramerate_t rate;
        TessarayQuality quality;
        const char* profile;
        int level;
        int codedWidth;
        int height;
        const char* scan; // of every frame
    } cases[] = {
        {TsyResolution::HD1080i, TsyRate::Fps50, 1201, "High 4:2:2 Intra", 41, 1920, 1080,
         "interlaced_frame=1\ntop_field_first=1"},
        {TsyResolution::HD720p, TsyRate::Fps59_94, 1200, "High 10 Intra", 32, 960, 720, "interlaced_frame=0"},
        {TsyResolution::UHD, TsyRate::Fps25, 1650, "High 4:2:2 Intra", 51, 3840, 2160, "interlaced_frame=0"},
    };
    constexpr int kFrames = 3;
    TempFolder folder;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "quality " << c.quality << " resolution " << c.resolution);
        TessarayRoviAVCIEncoder encoder(avcParams(c.resolution, c.rate, c.quality));
        ASSERT_TRUE(encoder.open(false));
        const auto units = encodeAll(encoder, kFrames);
        ASSERT_EQ(units.size(), size_t(kFrames));
        for (const auto& unit : units) {
            ASSERT_GT(unit.size(), 6u);
            // A four-byte start code and a header byte of 9, the access unit delimiter, must open
            // each frame. With its one payload byte the delimiter takes 6 bytes.
            EXPECT_EQ(std::vector<uint8_t>(unit.begin(), unit.begin() + 5), (std::vector<uint8_t>{0, 0, 0, 1, 9}));
        }
        const std::string stream = writeStream(folder, units);
        int status = -1;
        // Counting frames makes ffprobe decode the whole stream, so the number read covers decoded
        // pictures and not just headers.
        const std::string probe = runTool("ffprobe -v error -select_streams v -count_frames -show_entries "
                                          "stream=profile,level,width,height,nb_read_frames:frame=interlaced_frame,top_field_first -of "
                                          "default=nw=1 " +
                                              shellQuote(stream),
                                          &status);
        ASSERT_EQ(status, 0) << probe;
        // The line end is part of the search, so a longer value that merely begins with the
        // expected one does not match.
        EXPECT_NE(probe.find(std::string("profile=") + c.profile + "\n"), std::string::npos) << probe;
        EXPECT_NE(probe.find("level=" + std::to_string(c.level) + "\n"), std::string::npos) << probe;
        EXPECT_NE(probe.find("width=" + std::to_string(c.codedWidth) + "\n"), std::string::npos) << probe;
        EXPECT_NE(probe.find("height=" + std::to_string(c.height) + "\n"), std::string::npos) << probe;
        EXPECT_NE(probe.find(c.scan), std::string::npos) << probe;
        EXPECT_NE(probe.find("nb_read_frames=" + std::to_string(kFrames)), std::string::npos) << probe;
        // The luma ramps rise with the frame number: the buffers were completed in order.
        const std::string levels = runTool("ffprobe -v error -f lavfi -i " +
                                               shellQuote("movie=" + stream + ",signalstats") +
                                               " -show_entries frame_tags=lavfi.signalstats.YAVG -of csv=p=0",
                                           &status);
        ASSERT_EQ(status, 0) << levels;
        std::istringstream lines(levels);
        // An average is never below 0, so -1 lets the first frame pass the comparison.
        double previous = -1, level = 0;
        int count = 0;
        while (lines >> level) {
            EXPECT_GT(level, previous) << "frame " << count;
            previous = level;
            ++count;
        }
        // Without this count an empty answer from ffprobe would pass, as the loop would compare
        // nothing.
        EXPECT_EQ(count, kFrames);
    }
}

TEST(RoviAVCIEncoder, AvidWrappersLeaveOutTheParameterSetsAfterTheDelimiter)
{
    constexpr int kFrames = 2;
    // Both encoders get the same pictures and differ only in the wrapper, so their outputs can be
    // compared byte for byte.
    TessarayRoviAVCIEncoder plain(avcParams(TsyResolution::HD1080i, TsyRate::Fps50, 1201));
    TessarayRoviAVCIEncoder avid(avcParams(TsyResolution::HD1080i, TsyRate::Fps50, 1201, TsyWrapper::MXFInterplay));
    ASSERT_TRUE(plain.open(false));
    ASSERT_TRUE(avid.open(false));
    const auto full = encodeAll(plain, kFrames);
    const auto stripped = encodeAll(avid, kFrames);
    ASSERT_EQ(full.size(), stripped.size());
    for (size_t n = 0; n < full.size(); ++n) {
        SCOPED_TRACE(n);
        // The parameter sets take 512 bytes behind the 6-byte delimiter. The expected frame is
        // therefore bytes 0 to 5 of the full one, then everything from 6 + 512 = 518 on.
        ASSERT_EQ(stripped[n].size(), full[n].size() - 512);
        std::vector<uint8_t> expected(full[n].begin(), full[n].begin() + 6);
        expected.insert(expected.end(), full[n].begin() + 518, full[n].end());
        EXPECT_EQ(stripped[n], expected);
    }
}

TEST(RoviAVCIEncoder, AFormatTheClassDoesNotHaveIsRefusedAtOpen)
{
    TessarayRoviAVCIEncoder encoder(avcParams(TsyResolution::DCI2K, TsyRate::Fps24, 1201));
    EXPECT_FALSE(encoder.open(false));
    auto allocator = std::make_shared<TrackingAllocator>();
    TessarayFrameBuffer output(nullptr, 0, nullptr, false, allocator);
    // The frame size is asked of an encoder that failed to open, so it must not depend on open().
    const std::vector<uint8_t> picture(size_t(encoder.frameSize()));
    uint32_t encodedSize = 0;
    EXPECT_EQ(encoder.encodeRaw(picture.data(), output, encodedSize, 0, "", 0), 0);
    // 1080p at 25 is a class 100 format, so this refusal comes from the argument true and not from
    // the raster.
    EXPECT_FALSE(TessarayRoviAVCIEncoder(avcParams(TsyResolution::HD1080p, TsyRate::Fps25, 1201)).open(true));
}
