// The first recording of the test signal, end to end: the generator's input source delivers
// 1080p25 colour bars with two tones and its running timecode to a channel's capture manager,
// which records 250 frames with the uncompressed encoder into an AVI file that FFmpeg reads.

#include "CaptureMgrTestRig.h"

#include "input/FramePeriod.h"
#include "input/GeneratorClock.h"
#include "input/TessaraySignalGeneratorSrc.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

namespace {

using capturetest::barsAndTone;

constexpr int kRecordedFrames = 250;

// The value after "key=" in `text` (the last one), or NaN.
double valueOf(const std::string& text, const std::string& key)
{
    const size_t at = text.rfind(key + "=");
    return at == std::string::npos ? std::nan("") : std::atof(text.c_str() + at + key.size() + 1);
}

// The per-channel sound statistics of the file's audio: RMS level and zero crossings a second.
struct ToneStats {
    double rmsDb = 0;
    double crossingsPerSecond = 0;
};

ToneStats toneOfChannel(const std::string& path, int channel)
{
    int status = -1;
    const std::string stats = runTool(
        "ffmpeg -nostdin -v error -i " + shellQuote(path) + " -af " +
            shellQuote("pan=mono|c0=c" + std::to_string(channel) +
                       ",astats=metadata=1:measure_perchannel=Zero_crossings_rate:measure_overall=RMS_level,"
                       "ametadata=print:file=-") +
            " -f null - 2>&1",
        &status);
    EXPECT_EQ(status, 0) << stats;
    return {valueOf(stats, "lavfi.astats.Overall.RMS_level"),
            valueOf(stats, "lavfi.astats.1.Zero_crossings_rate") * 48000};
}

} // namespace

TEST(RecordSignalGenerator, RecordsBarsAndToneFromTheGeneratorIntoAnAviThatFfmpegReads)
{
    FakeCaptureSystem system;
    TempFolder folder;
    WorkingFolderScope scope(folder.path());
    std::filesystem::create_directories("assets/siggen/colorbars");
    ASSERT_TRUE(inputtest::makePicture("smptehdbars=size=1920x1080", SignalGeneratorEngine::colourBarFile(5)));

    NullOutputMgr output(0);
    auto manager = createCaptureMgr(0, &output);
    auto& impl = static_cast<Capture::MgrImpl&>(*manager);
    manager->addEncoder(nullptr, "master");
    const TessarayInputSrcSettings input =
        inputtest::generatorSettings(5, 2, TsyPixelFormat::YUV10, 1, barsAndTone(1)); // 1080p25, bars
    CaptureLoadParams params;
    params.input = input;
    params.recordParams[0] = aviRecord(5, 2, 2, folder / "bars.avi");
    ASSERT_EQ(manager->load(params), TSY_OK);

    auto clock = std::make_shared<ManualGeneratorClock>();
    TessaraySignalGeneratorSrc source(0, 0);
    source.setClock(clock);
    ASSERT_EQ(source.open(input, manager.get()), 0);
    ASSERT_EQ(source.start(), 0);
    uint64_t delivered = 1; // frame 0 comes at once
    // Lets the next frame come and waits until its job has run; the encoder is given time to
    // keep up, so that the recording drops nothing.
    const auto nextFrame = [&] {
        ASSERT_TRUE(spinUntil([&] { return manager->getNumQueuedEnc(0) + manager->getNumQueuedWrite(0) <= 4; }));
        clock->advance(frameStartOffset(2, false, delivered) - clock->now());
        ++delivered;
        ASSERT_TRUE(spinUntil([&] { return output.framesDropped() == delivered; }));
    };
    ASSERT_TRUE(spinUntil([&] { return output.framesDropped() == 1; }));

    manager->record();
    nextFrame(); // applies the command
    EXPECT_EQ(impl.state(), CaptureState::REC_CRASH);
    for (int i = 0; i < kRecordedFrames; ++i)
        nextFrame();
    manager->stopRecord();
    nextFrame(); // the stop frame: posted, not written
    EXPECT_EQ(impl.state(), CaptureState::STOP_WAIT);
    ASSERT_TRUE(spinUntil([&] {
        if (impl.state() == CaptureState::IDLE)
            return true;
        nextFrame();
        return false;
    }));
    EXPECT_EQ(source.stop(), 0);
    EXPECT_EQ(source.close(), 0);

    const std::string file = folder / "bars.avi";
    int status = -1;
    const std::string probe = runTool("ffprobe -v error -count_frames -show_entries "
                                      "stream=codec_name,codec_tag_string,width,height,r_frame_rate,nb_read_frames,"
                                      "sample_rate,channels -of default=nw=1 " +
                                          shellQuote(file),
                                      &status);
    ASSERT_EQ(status, 0) << probe;
    EXPECT_NE(probe.find("codec_name=v210\ncodec_tag_string=v210\nwidth=1920\nheight=1080\n"), std::string::npos)
        << probe;
    EXPECT_NE(probe.find("r_frame_rate=25/1\nnb_read_frames=" + std::to_string(kRecordedFrames) + "\n"),
              std::string::npos)
        << "the frames written are the frames posted less the stop frame\n"
        << probe;
    EXPECT_NE(probe.find("codec_name=pcm_s24le\n"), std::string::npos) << probe;
    EXPECT_NE(probe.find("sample_rate=48000\nchannels=2\n"), std::string::npos) << probe;

    // Bars: black and full white, saturated colours, the same picture in every frame (10-bit
    // levels: black 64, white 940).
    const std::string pictures =
        runTool("ffprobe -v error -f lavfi -i " + shellQuote("movie=" + file + ",signalstats") +
                    " -show_entries frame_tags=lavfi.signalstats.YMIN,lavfi.signalstats.YMAX,lavfi.signalstats.SATMAX,"
                    "lavfi.signalstats.YAVG -of csv=p=0",
                &status);
    ASSERT_EQ(status, 0) << pictures;
    std::istringstream lines(pictures);
    std::string line, first;
    int count = 0;
    while (std::getline(lines, line)) {
        if (first.empty())
            first = line;
        EXPECT_EQ(line, first) << "frame " << count;
        ++count;
    }
    EXPECT_EQ(count, kRecordedFrames);
    double yMin = 0, yMax = 0, satMax = 0, yAvg = 0;
    char comma = 0;
    std::istringstream(first) >> yMin >> comma >> yAvg >> comma >> yMax >> comma >> satMax; // ffprobe's order
    EXPECT_LE(yMin, 70) << first;
    EXPECT_GE(yMax, 930) << first;
    EXPECT_GE(satMax, 300) << first;
    EXPECT_NEAR(yAvg, 420, 30) << "FFmpeg's own bars average 417 " << first;

    // Tones: one tenth of full scale (-23 dBFS RMS), 200 Hz on channel 1 and 400 Hz on channel 2.
    for (int channel = 0; channel < 2; ++channel) {
        const ToneStats tone = toneOfChannel(file, channel);
        EXPECT_NEAR(tone.rmsDb, -23.01, 0.2) << "channel " << channel;
        EXPECT_NEAR(tone.crossingsPerSecond, 2 * 200.0 * (channel + 1), 2.0) << "channel " << channel;
    }
}
