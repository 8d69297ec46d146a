// Recordings of the test signal, end to end: the generator's input source delivers 1080p25
// colour bars with two tones and its running timecode to a channel's capture manager, which
// records them with each row's encoder and writer into a file that FFmpeg reads.

#include "CaptureMgrTestRig.h"

#include "encode/ProResGlue.h"
#include "input/FramePeriod.h"
#include "input/GeneratorClock.h"
#include "input/TessaraySignalGeneratorSrc.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using capturetest::barsAndTone;

// One recording: encoder and writer, the frames recorded and what ffprobe must show.
struct SignalRecording {
    const char* name;
    TessarayWrapper wrapper;
    TessarayCodec codec;
    int32_t quality;
    const char* file;
    int frames;
    const char* video;  // lines of the video stream's entries
    bool timecodeTrack; // a tmcd stream starting at the first frame's timecode
};

const SignalRecording kRecordings[] = {
    {"UncompressedAvi", TsyWrapper::AVI, TsyCodec::Uncompressed, 2000, "bars.avi", 250,
     "codec_name=v210\ncodec_tag_string=v210", false},
    // Fewer frames keep the ProRes coding short in sanitizer builds.
    {"ProResHqMov", TsyWrapper::MOV, TsyCodec::ProRes, TsyProResQuality::HQ, "bars.mov", 50,
     "codec_name=prores\nprofile=HQ\ncodec_tag_string=apch\nfield_order=progressive", true},
};

void PrintTo(const SignalRecording& recording, std::ostream* out)
{
    *out << recording.name;
}

// Each stream's "key=value" lines as ffprobe prints them, counting the frames it decodes.
std::vector<std::string> streamsOf(const std::string& path)
{
    int status = -1;
    const std::string probe = runTool(
        "ffprobe -v error -count_frames -show_entries "
        "stream=codec_type,codec_name,profile,codec_tag_string,width,height,field_order,r_frame_rate,nb_read_frames,"
        "sample_rate,channels:stream_tags=timecode -of default " +
            shellQuote(path),
        &status);
    EXPECT_EQ(status, 0) << probe;
    std::vector<std::string> streams;
    std::istringstream lines(probe);
    std::string line;
    while (std::getline(lines, line)) {
        if (line == "[STREAM]")
            streams.emplace_back();
        else if (!streams.empty() && line != "[/STREAM]")
            streams.back() += line + "\n";
    }
    return streams;
}

// The streams of one kind.
std::vector<std::string> streamsOfType(const std::vector<std::string>& streams, const std::string& type)
{
    std::vector<std::string> found;
    for (const std::string& stream : streams)
        if (stream.find("codec_type=" + type + "\n") != std::string::npos)
            found.push_back(stream);
    return found;
}

// Checks that every line of `expected` is one of the stream's lines.
void expectLines(const std::string& stream, const std::string& expected)
{
    std::istringstream lines(expected);
    std::string line;
    while (std::getline(lines, line))
        EXPECT_NE(stream.find(line + "\n"), std::string::npos) << line << " in\n" << stream;
}

// The value after "key=" in `text` (the last one), or NaN.
double valueOf(const std::string& text, const std::string& key)
{
    const size_t at = text.rfind(key + "=");
    return at == std::string::npos ? std::nan("") : std::atof(text.c_str() + at + key.size() + 1);
}

// The per-channel sound statistics of the file's audio: RMS level, zero crossings a second and
// the samples decoded.
struct ToneStats {
    double rmsDb = 0;
    double crossingsPerSecond = 0;
    double samples = 0;
};

ToneStats toneOfChannel(const std::string& path, int channel)
{
    int status = -1;
    const std::string stats = runTool(
        "ffmpeg -nostdin -v error -i " + shellQuote(path) + " -af " +
            shellQuote("pan=mono|c0=c" + std::to_string(channel) +
                       ",astats=metadata=1:measure_perchannel=Zero_crossings_rate:measure_overall=RMS_level+Number_of_samples,"
                       "ametadata=print:file=-") +
            " -f null - 2>&1",
        &status);
    EXPECT_EQ(status, 0) << stats;
    return {valueOf(stats, "lavfi.astats.Overall.RMS_level"),
            valueOf(stats, "lavfi.astats.1.Zero_crossings_rate") * 48000,
            valueOf(stats, "lavfi.astats.Overall.Number_of_samples")};
}

} // namespace

class RecordSignalGenerator : public ::testing::TestWithParam<SignalRecording> {};

TEST_P(RecordSignalGenerator, RecordsBarsAndToneFromTheGeneratorIntoAFileThatFfmpegReads)
{
    const SignalRecording& row = GetParam();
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
    RecordParams record = aviRecord(5, 2, 2, folder / row.file);
    record.encoderParams.wrapper = row.wrapper;
    record.encoderParams.codec = row.codec;
    record.encoderParams.quality = row.quality;
    params.recordParams[0] = record;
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
    for (int i = 0; i < row.frames; ++i)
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

    TessarayTimecode started;
    manager->getStartedTimecode(started);

    const std::string file = folder / row.file;
    const std::vector<std::string> streams = streamsOf(file);
    const std::vector<std::string> video = streamsOfType(streams, "video");
    ASSERT_EQ(video.size(), 1u);
    expectLines(video[0], row.video);
    expectLines(video[0], "width=1920\nheight=1080\nr_frame_rate=25/1");
    EXPECT_NE(video[0].find("nb_read_frames=" + std::to_string(row.frames) + "\n"), std::string::npos)
        << "the frames written are the frames posted less the stop frame\n"
        << video[0];
    const std::vector<std::string> sound = streamsOfType(streams, "audio");
    ASSERT_EQ(sound.size(), 1u);
    expectLines(sound[0], "codec_name=pcm_s24le\nsample_rate=48000\nchannels=2");
    const std::vector<std::string> timecode = streamsOfType(streams, "data");
    if (row.timecodeTrack) {
        ASSERT_EQ(timecode.size(), 1u);
        expectLines(timecode[0], "codec_tag_string=tmcd\nTAG:timecode=" + started.toString());
    } else {
        EXPECT_TRUE(timecode.empty());
    }
    int status = -1;
    EXPECT_EQ(runTool("ffmpeg -nostdin -v error -xerror -i " + shellQuote(file) + " -f null - 2>&1", &status), "");
    EXPECT_EQ(status, 0);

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
    EXPECT_EQ(count, row.frames);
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
        EXPECT_EQ(tone.samples, row.frames * 48000.0 / 25) << "a frame's sound for every frame, channel " << channel;
    }
}

INSTANTIATE_TEST_SUITE_P(Recordings, RecordSignalGenerator, ::testing::ValuesIn(kRecordings),
                         [](const ::testing::TestParamInfo<SignalRecording>& info) { return info.param.name; });
