// The whole program on a rig with a Bluefish444-shaped card in its two-in two-out mode, the
// card's first input fed an ffmpeg-made v210 movie of a moving, noisy picture that carries a
// timecode: the program lists the card's devices and channels; a take recorded from the input
// uncompressed holds the movie's pictures bit for bit, one after another, under the timecode
// the input gave the first one, while ticks the card's clock skips are reported as dropped
// frames; a take recorded as ProRes HQ decodes close to the movie's pictures it was made from;
// a 4K input over four quadrant inputs records the whole picture again; and a card hotter than
// its limit has its recording stopped by the program, which logs it and tells the operator.

#include "../support/RunTool.h"
#include "../support/TempFolder.h"
#include "helpers/PictureDigests.h"
#include "helpers/ProbeRanWell.h"
#include "helpers/ProbeRun.h"
#include "helpers/RecordedTake.h"
#include "utils/MediaCodes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

// Named apart: the suite's files are built as one, and each has such helpers.
namespace {
namespace cardroad {


constexpr int kClipFrames = 30;
constexpr const char* kClipTimecode = "10:00:00:00";

// A movie of a moving picture with noise that changes every frame, so that no two of its
// pictures are alike, as 10-bit 4:2:2 (v210) with a timecode track.
std::string makeClip(const std::string& path, const std::string& size, int frames)
{
    int status = -1;
    const std::string made =
        runTool("ffmpeg -nostdin -v error -y -f lavfi -i testsrc2=s=" + size +
                    ":r=25,format=yuv422p10le,noise=alls=6:allf=t -frames:v " + std::to_string(frames) +
                    " -c:v v210 -timecode " + kClipTimecode + " " + shellQuote(path) + " 2>&1",
                &status);
    return status == 0 ? std::string() : "ffmpeg could not make " + path + ": " + made;
}

// What ffprobe reads as a movie's timecode.
std::string probedTimecode(const std::string& path)
{
    std::string text = runTool("ffprobe -v error -show_entries stream_tags=timecode:format_tags=timecode -of "
                               "default=nw=1:nk=1 " + shellQuote(path));
    return text.substr(0, text.find('\n'));
}

// The luma of a movie's first `count` pictures at 1920x1080, as 10-bit samples.
std::vector<std::vector<uint16_t>> lumaPlanes(const std::string& path, size_t count)
{
    std::vector<std::vector<uint16_t>> planes;
    FILE* pipe = popen(("exec </dev/null; ffmpeg -nostdin -v error -i " + shellQuote(path) + " -map 0:v:0 -frames:v " +
                        std::to_string(count) + " -pix_fmt gray10le -f rawvideo -")
                           .c_str(),
                       "r");
    if (!pipe)
        return planes;
    std::vector<uint16_t> plane(size_t(1920) * 1080);
    while (planes.size() < count && std::fread(plane.data(), sizeof(uint16_t), plane.size(), pipe) == plane.size())
        planes.push_back(plane);
    pclose(pipe);
    return planes;
}

// The peak signal-to-noise ratio of two 10-bit pictures, in decibels.
double psnr(const std::vector<uint16_t>& a, const std::vector<uint16_t>& b)
{
    double squares = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        squares += (double(a[i]) - double(b[i])) * (double(a[i]) - double(b[i]));
    const double mse = squares / double(std::max<size_t>(a.size(), 1));
    return mse == 0 ? 100.0 : 10.0 * std::log10(1023.0 * 1023.0 / mse);
}

// The suite's movies, made once.
struct Clips {
    TempFolder folder;
    std::string hd = folder / "hd.mov";
    std::string uhd = folder / "uhd.mov";
    std::string timecode;
    std::vector<std::string> hdDigests;
    std::string error;
};

Clips& clips()
{
    static const std::unique_ptr<Clips> made = [] {
        auto c = std::make_unique<Clips>();
        c->error = makeClip(c->hd, "1920x1080", kClipFrames) + makeClip(c->uhd, "3840x2160", 8);
        c->timecode = probedTimecode(c->hd);
        c->hdDigests = pictureDigests(c->hd);
        return c;
    }();
    return *made;
}

// A board shaped like the card in its two-in two-out mode, on a manual clock, at 1080p25;
// `firstInput` and `identity` are JSON members of the first input and the card's identity.
std::string bluefishRig(const std::string& firstInput, const std::string& identity = "")
{
    return R"({"boards": [{"maker": "bluefish", "clock": "manual", "identity": {"cardMode": 1)" +
           (identity.empty() ? "" : ", " + identity) + R"(}, "inputs": [{"format": "1080p25")" +
           (firstInput.empty() ? "" : ", " + firstInput) + R"(}, {"format": "1080p25"}], "outputs": [{}, {}]}]})";
}

std::string fileInput(const std::string& path, const std::string& timecode, const std::string& more = "")
{
    return R"("source": "file", "path": ")" + path + R"(", "timecode": ")" + timecode + "\"" +
           (more.empty() ? "" : ", " + more);
}

// Sets the first channel up for `codec` at the rate and size of `resolution` and records a take
// of `frames` (0: until something else stops it).
::testing::AssertionResult recorded(const TempFolder& folder, int resolution, const char* codec, int frames)
{
    if (auto setUp = ranWell(folder, {"set-up-input", std::to_string(resolution), std::to_string(TsyRate::Fps25), codec});
        !setUp)
        return setUp;
    if (readFileText(folder / "set-up.txt") != "done\n")
        return ::testing::AssertionFailure() << "the channel was not set up";
    // The log then holds the take's run alone.
    std::filesystem::remove_all(folder / "logs");
    if (auto take = ranWell(folder, {"record-input", std::to_string(frames)}); !take)
        return take;
    if (readFileText(folder / "recorded.txt") != "done\n")
        return ::testing::AssertionFailure() << "no take: " << readFileText(folder / "stderr.txt");
    return ::testing::AssertionSuccess();
}

// The frames from 00:00:00:00 to a "hh:mm:ss:ff" timecode at 25 frames a second; -1 for other text.
int framesOf(const std::string& timecode)
{
    int hours, minutes, seconds, frames;
    if (timecode.size() != 11 || std::sscanf(timecode.c_str(), "%2d:%2d:%2d:%2d", &hours, &minutes, &seconds, &frames) != 4)
        return -1;
    return ((hours * 60 + minutes) * 60 + seconds) * 25 + frames;
}

TEST(Application, BluefishListsTheCardsDevicesAndChannels)
{
    TempFolder folder;
    prepareProbeFolder(folder.path(), bluefishRig(""));
    ASSERT_TRUE(ranWell(folder, {"strips"}));
    const std::string here = std::filesystem::canonical(folder.path()).string();
    // A channel for each of the card's two inputs, each with its strip in the window.
    EXPECT_EQ(readFileText(folder / "started.txt"), "channels 2 " + here + "\n");
    const std::string strips = readFileText(folder / "strips.txt");
    EXPECT_TRUE(std::regex_match(strips, std::regex("V1 [^\n]+\nV2 [^\n]+\n"))) << strips;
    // One device drives the card; each input streams from its own card channel.
    const std::string log = probeLogText(folder);
    for (const char* line : {"found 1 Bluefish devices", "Bluefish card 1: Super Nova with 2i2o firmware version 30",
                             "1 video i/o device(s) found!", "BluefishSingleInput[0:0]: FIFO started!",
                             "BluefishSingleInput[0:1]: FIFO started!", "UI Manager init done"})
        EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
}

TEST(Application, BluefishAnUncompressedTakeHoldsTheInputsPicturesAndTimecodeAndCountsSkippedTicks)
{
    Clips& clip = clips();
    ASSERT_EQ(clip.error, "");
    ASSERT_EQ(clip.timecode, kClipTimecode);
    ASSERT_EQ(clip.hdDigests.size(), size_t(kClipFrames));
    TempFolder folder;
    // The input's timecode is the movie's as ffprobe reads it. The card's clock skips 2 ticks
    // every 25, far enough into the stream that a slow start-up still has the take see some.
    std::vector<int> skips;
    std::string script;
    for (int at = 25; at <= 400; at += 25) {
        skips.push_back(at);
        script += std::string(script.empty() ? "" : ", ") + R"({"event": "skip", "ticks": 2, "at": )" +
                  std::to_string(at) + "}";
    }
    prepareProbeFolder(folder.path(), bluefishRig(fileInput(clip.hd, clip.timecode, R"("script": [)" + script + "]")));
    ASSERT_TRUE(recorded(folder, TsyResolution::HD1080p, "uncompressed", 60));

    const std::string movie = recordedFile(folder / "list.xml");
    const ProbedVideo video = probeVideo(movie);
    EXPECT_EQ(video.codec, "v210") << video.output;
    const std::vector<std::string> taken = pictureDigests(movie);
    ASSERT_GE(taken.size(), 60u) << video.output;

    // Each picture is one of the movie's bit for bit, the next after the one before (the input
    // loops the movie); where the card skipped ticks the take holds the picture before for each
    // tick lost, so that it keeps the input's time.
    std::map<std::string, int> sourceFrame;
    for (int i = 0; i < kClipFrames; ++i)
        sourceFrame[clip.hdDigests[size_t(i)]] = i;
    std::vector<int> pictures;
    for (size_t i = 0; i < taken.size(); ++i) {
        ASSERT_TRUE(sourceFrame.count(taken[i])) << "picture " << i << " is none of the movie's";
        pictures.push_back(sourceFrame[taken[i]]);
    }
    const std::string takeTimecode = probedTimecode(movie);
    ASSERT_GE(framesOf(takeTimecode), framesOf(clip.timecode)) << takeTimecode;
    const int firstTick = framesOf(takeTimecode) - framesOf(clip.timecode);
    const auto skipped = [&skips](int tick) {
        for (int at : skips)
            if (tick >= at && tick < at + 2)
                return true;
        return false;
    };
    int held = 0;
    for (size_t i = 1; i < pictures.size(); ++i) {
        const int tick = firstTick + int(i);
        if (skipped(tick)) {
            ++held;
            EXPECT_EQ(pictures[i], pictures[i - 1]) << "picture " << i << ", tick " << tick;
        } else {
            EXPECT_EQ(pictures[i], (pictures[i - 1] + 1) % kClipFrames) << "picture " << i << ", tick " << tick;
        }
    }
    EXPECT_GT(held, 0) << "no skip fell into the take from tick " << firstTick;

    // The take's timecode is the input's: the movie's start counted on by the card's ticks. The
    // simulated card stamps each frame with its tick, which runs from the clock's start, while
    // the movie's pictures follow from the first frame captured: the two stay a few ticks apart.
    int delivered = firstTick;
    for (int at : skips)
        delivered -= at < firstTick ? std::min(2, firstTick - at) : 0;
    EXPECT_LT(((delivered - pictures[0]) % kClipFrames + kClipFrames) % kClipFrames, 10)
        << "the take starts at " << takeTimecode << ", on the movie's picture " << pictures[0];

    // The skips the stream saw are logged with their count, and the take heard of those in it.
    // Before the take the clock ticks at a pace of its own while the program starts, so a loaded
    // machine may log a frame or so lost there too.
    const std::string log = probeLogText(folder);
    const std::regex dropped("BluefishSingleInput\\[0:0\\]: dropped (\\d+) frames");
    int skipLines = 0;
    for (auto it = std::sregex_iterator(log.begin(), log.end(), dropped); it != std::sregex_iterator(); ++it)
        skipLines += std::string((*it)[1]) == "2";
    EXPECT_GE(skipLines, 1) << log;
    std::istringstream takes(readFileText(folder / "takes.txt"));
    uint32_t elapsed = 0, reports = 0;
    takes >> elapsed >> reports;
    EXPECT_GE(reports, 1u) << readFileText(folder / "takes.txt");
}

TEST(Application, BluefishAProResTakeDecodesCloseToTheInputsPictures)
{
    Clips& clip = clips();
    ASSERT_EQ(clip.error, "");
    TempFolder folder;
    prepareProbeFolder(folder.path(), bluefishRig(fileInput(clip.hd, clip.timecode)));
    ASSERT_TRUE(recorded(folder, TsyResolution::HD1080p, "prores", 10));

    const std::string movie = recordedFile(folder / "list.xml");
    const ProbedVideo video = probeVideo(movie);
    EXPECT_EQ(video.codec, "prores") << video.output;
    EXPECT_EQ(video.profile, "HQ") << video.output;
    ASSERT_GE(video.frames, 10) << video.output;

    // Each of the first pictures is far closer to one of the movie's than to any other, within
    // what ProRes HQ keeps of a noisy picture, and those are the movie's pictures one after
    // another.
    const std::vector<std::vector<uint16_t>> source = lumaPlanes(clip.hd, kClipFrames);
    const std::vector<std::vector<uint16_t>> taken = lumaPlanes(movie, 10);
    ASSERT_EQ(source.size(), size_t(kClipFrames));
    ASSERT_EQ(taken.size(), 10u);
    int first = -1;
    for (size_t i = 0; i < taken.size(); ++i) {
        std::vector<double> match;
        for (const std::vector<uint16_t>& picture : source)
            match.push_back(psnr(taken[i], picture));
        const auto best = std::max_element(match.begin(), match.end());
        const int index = int(best - match.begin());
        const double closest = *best;
        *best = 0;
        EXPECT_GT(closest, 36.0) << "picture " << i;
        EXPECT_GT(closest, *std::max_element(match.begin(), match.end()) + 6.0) << "picture " << i;
        if (i == 0)
            first = index;
        EXPECT_EQ(index, (first + int(i)) % kClipFrames) << "picture " << i;
    }
}

TEST(Application, BluefishA4KInputOverFourQuadrantsRecordsTheWholePicture)
{
    Clips& clip = clips();
    ASSERT_EQ(clip.error, "");
    const std::vector<std::string> source = pictureDigests(clip.uhd);
    ASSERT_EQ(source.size(), 8u);
    TempFolder folder;
    // A four-input card in the 4K layout, each input carrying a quadrant of the movie.
    std::string inputs;
    for (int quadrant = 0; quadrant < 4; ++quadrant)
        inputs += std::string(quadrant ? ", " : "") + R"({"format": "1080p25", "quadrant": )" + std::to_string(quadrant) +
                  ", " + fileInput(clip.uhd, clip.timecode) + "}";
    prepareProbeFolder(folder.path(), R"({"boards": [{"maker": "bluefish", "clock": "manual", "identity": )"
                                      R"({"cardMode": 4}, "inputs": [)" + inputs + "]}]}");
    std::ofstream(folder / "prefs.ini") << "[prefs]\nsyscfg=4k\n";
    ASSERT_TRUE(recorded(folder, TsyResolution::UHD, "uncompressed", 5));

    const std::string movie = recordedFile(folder / "list.xml");
    const std::vector<std::string> taken = pictureDigests(movie);
    ASSERT_GE(taken.size(), 5u) << probeVideo(movie).output;
    // The quadrants join into the movie's pictures, one after another.
    size_t first = 0;
    while (first < source.size() && source[first] != taken[0])
        ++first;
    ASSERT_LT(first, source.size()) << "the first picture is none of the movie's";
    for (size_t i = 0; i < taken.size(); ++i)
        EXPECT_EQ(taken[i], source[(first + i) % source.size()]) << "picture " << i;
}

TEST(Application, BluefishAnOverheatedCardHasItsRecordingStoppedAndTheOperatorTold)
{
    TempFolder folder;
    // Hotter than any card's limit; the program's guard, which looks once a minute, is made to
    // look as soon as the take records (InputRecording.h).
    prepareProbeFolder(folder.path(), bluefishRig("", R"("coreTemperature": 95, "boardTemperature": 50)"));
    ASSERT_TRUE(recorded(folder, TsyResolution::HD1080p, "prores", 0));

    const std::string log = probeLogText(folder);
    for (const char* line : {"critical overheating! Core temperature: 95 Board temperature: 50",
                             "recording stopped on channel(s) 1"})
        EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
    EXPECT_EQ(readFileText(folder / "popup.txt"),
              "A video card has overheated!\nRecording was stopped on channel(s) 1.\n");
    // What was recorded until then is a whole movie.
    const ProbedVideo video = probeVideo(recordedFile(folder / "list.xml"));
    EXPECT_EQ(video.codec, "prores") << video.output;
    EXPECT_GT(video.frames, 0) << video.output;
}

} // namespace cardroad
} // namespace
