// The whole program plays a clip from the window on a board with a manual clock: an
// ffmpeg-made ProRes HQ movie of 4 s at 1080p25 with a 1 kHz tone and the timecode 10:00:00:00,
// entered in the clip database on drive E:, is selected and played with taps on the strip, the
// clip page and the playback page's play button, without a single QML warning. What the card's
// output airs from the press on holds the clip's hundred frames one after another, with the
// output timecode running from 10:00:00:00, each picture within one code of what ffmpeg makes
// of the movie in 10-bit 4:2:2. The window, drawn on a virtual X server where the machine has
// one, shows the page playing. The page's transport, tapped while the clip plays, acts on the
// aired frames: pause holds a picture, the steps move it a frame either way, a typed timecode
// is jumped to, the in and out points set there are shown and gone to, and in the in/out loop
// play keeps between them round and round, as the loop does between the clip's ends (the clock
// does not wait for the picture a turn starts with, so the last one may air more than once);
// Escape then leaves the page.

#include "../support/RunTool.h"
#include "../support/TempFolder.h"
#include "helpers/AiredFrames.h"
#include "helpers/PlaybackFolder.h"
#include "helpers/ProbeRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {


constexpr int kClipFrames = 100;
constexpr size_t kClipPicture = 1920 * 1080 * 2 * sizeof(uint16_t); // a yuv422p10le picture
constexpr size_t kClipSamplesPerFrame = 48000 / 25;

// Prepares the folder and runs the probe in `mode` there: it must end with 0 after every step
// it was given, without a single QML warning.
::testing::AssertionResult ranCleanly(const TempFolder& folder, const char* mode, ProbeResult& run)
{
    preparePlaybackFolder(folder);
    if (::testing::Test::HasFatalFailure())
        return ::testing::AssertionFailure() << "the folder was not prepared";
    run = runProbe(TSY_APPLICATION_PROBE, TSY_XVFB, folder.path(), {mode});
    const std::string errors = readFileText(folder / "stderr.txt");
    if (!WIFEXITED(run.status) || WEXITSTATUS(run.status) != 0)
        return ::testing::AssertionFailure() << "wait status " << run.status << "\n" << errors;
    if (std::filesystem::exists(folder / "failed.txt") || readFileText(folder / "recorded.txt") != "done\n")
        return ::testing::AssertionFailure() << readFileText(folder / "failed.txt") << errors;
    for (const char* warning : {"qrc:/", "QML"})
        if (errors.find(warning) != std::string::npos)
            return ::testing::AssertionFailure() << "a QML warning:\n" << errors;
    return ::testing::AssertionSuccess();
}

// The bytes a command writes, read a block at a time.
class Pipe {
public:
    explicit Pipe(const std::string& command) : m_pipe(popen(command.c_str(), "r")) {}
    ~Pipe()
    {
        if (m_pipe)
            pclose(m_pipe);
    }
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;
    bool read(std::vector<uint8_t>& block) { return m_pipe && std::fread(block.data(), 1, block.size(), m_pipe) == block.size(); }

private:
    std::FILE* m_pipe;
};

TEST(Application, AClipSelectedInTheWindowPlaysToTheCardsOutputFrameForFrame)
{
    TempFolder folder;
    ProbeResult run;
    ASSERT_TRUE(ranCleanly(folder, "play", run));

    // Every kept frame is in the pictures' file; the clip's run starts at its first frame after
    // what the output aired before play began.
    const std::vector<AiredFrame> aired = airedFrames(folder / "aired.txt");
    const std::string pictures = shellQuote(folder / "aired.v210");
    EXPECT_EQ(probedPictureCount(folder / "aired.v210"), std::to_string(aired.size()) + "\n");
    const size_t start = clipRunStart(aired);
    ASSERT_GE(aired.size(), start + kClipFrames) << readFileText(folder / "aired.txt");
    std::string timecodes, expectedTimecodes;
    for (int n = 0; n < kClipFrames; ++n) {
        timecodes += aired[start + n].timecode + "\n";
        expectedTimecodes += clipTimecode(n) + "\n";
    }
    EXPECT_EQ(timecodes, expectedTimecodes);

    // Picture for picture within one code of ffmpeg's own 10-bit 4:2:2.
    Pipe reference("ffmpeg -nostdin -v error -i " + shellQuote(folder / "e/Play/a.mov") +
                   " -f rawvideo -pix_fmt yuv422p10le -");
    Pipe played("ffmpeg -nostdin -v error -f v210 -video_size 1920x1080 -i " + pictures +
                " -f rawvideo -pix_fmt yuv422p10le -");
    std::vector<uint8_t> want(kClipPicture), got(kClipPicture);
    for (size_t i = 0; i < start; ++i)
        ASSERT_TRUE(played.read(got));
    for (int n = 0; n < kClipFrames; ++n) {
        ASSERT_TRUE(reference.read(want) && played.read(got)) << "frame " << n;
        const auto* a = reinterpret_cast<const uint16_t*>(want.data());
        const auto* b = reinterpret_cast<const uint16_t*>(got.data());
        int worst = 0;
        for (size_t k = 0; k < kClipPicture / sizeof(uint16_t); ++k)
            worst = std::max(worst, std::abs(int(a[k]) - int(b[k])));
        EXPECT_LE(worst, 1) << "frame " << n;
    }

    // The tone on the first channel sample for sample, its 24 bits in the top of each sample.
    EXPECT_EQ(airedSoundDifference(folder.path(), aired, start, size_t(kClipFrames) * kClipSamplesPerFrame,
                                   folder / "e/Play/a.mov"),
              0);

    if (!run.drawn) {
        std::cerr << "No X server (Xvfb) was found when the tests were configured: the window was not drawn.\n";
        return;
    }
    EXPECT_EQ(runTool("identify -format '%m' " + shellQuote(folder / "playing.png")), "PNG");
    EXPECT_NE(readFileText(folder / "page.txt").find("playState playing\n"), std::string::npos)
        << readFileText(folder / "page.txt");
}

// Once the frames first turn back, every frame lies between `first` and `last`, one after the
// other, and each time round starts again at `first` after `last`; it comes round at least once.
::testing::AssertionResult playsRound(const std::vector<std::string>& frames, const std::string& first,
                                      const std::string& last)
{
    size_t turn = 1;
    while (turn < frames.size() && frames[turn] >= frames[turn - 1])
        ++turn;
    int rounds = 0;
    for (size_t i = turn; i < frames.size(); ++i) {
        if (frames[i] < first || frames[i] > last)
            return ::testing::AssertionFailure() << frames[i] << " is outside the loop";
        if (i == turn || frames[i] == frames[i - 1])
            continue;
        const bool round = frames[i] == first && frames[i - 1] == last;
        if (!round && clipFrame(frames[i]) != clipFrame(frames[i - 1]) + 1)
            return ::testing::AssertionFailure() << frames[i - 1] << " then " << frames[i];
        rounds += round;
    }
    if (turn == frames.size() || rounds < 1)
        return ::testing::AssertionFailure() << "it never came round";
    return ::testing::AssertionSuccess();
}

// One tap of the transport run: the button, the frames aired before it, and the in and out
// points the page showed then.
struct Tap {
    std::string button;
    size_t aired = 0;
    std::string points;
};

TEST(Application, ThePlaybackPagesTransportActsOnTheAiredFrames)
{
    TempFolder folder;
    ProbeResult run;
    ASSERT_TRUE(ranCleanly(folder, "play-transport", run));

    std::vector<std::string> aired;
    for (const AiredFrame& frame : airedFrames(folder / "aired.txt"))
        aired.push_back(frame.timecode);
    std::vector<Tap> taps;
    std::istringstream lines(readFileText(folder / "taps.txt"));
    for (Tap tap; lines >> tap.button >> tap.aired && std::getline(lines, tap.points);)
        taps.push_back(tap);
    ASSERT_EQ(taps.size(), 19u) << readFileText(folder / "taps.txt");
    // The frames each command aired until the next tap, and the picture it held last.
    const auto span = [&](size_t k) {
        const size_t end = k + 1 < taps.size() ? taps[k + 1].aired : aired.size();
        return std::vector<std::string>(aired.begin() + std::ptrdiff_t(taps[k].aired), aired.begin() + std::ptrdiff_t(end));
    };
    const std::string held = span(1).back();
    ASSERT_GE(held, "10:00:01:00");
    const std::string in = "10:00:02:10", out = "10:00:03:00";
    // After each command but the loop's play: the picture the output holds.
    const struct {
        const char* button;
        std::string holds;
    } rows[] = {
        {"pauseButton", held},
        {"stepForwardButton", clipTimecode(clipFrame(held) + 1)},
        {"stepForwardButton", clipTimecode(clipFrame(held) + 2)},
        {"stepReverseButton", clipTimecode(clipFrame(held) + 1)},
        {"goToTimecodeButton", in},
        {"setInButton", in},
        {"goToTimecodeButton", out},
        {"setOutButton", out},
        {"goToInButton", in},
        {"goToOutButton", out},
        {"inOutLoopButton", out},
    };
    for (size_t k = 0; k < std::size(rows); ++k) {
        SCOPED_TRACE(std::to_string(k + 1) + " " + rows[k].button);
        EXPECT_EQ(taps[k + 1].button, rows[k].button);
        const std::vector<std::string> frames = span(k + 1);
        ASSERT_GE(frames.size(), 4u);
        for (size_t i = frames.size() - 4; i < frames.size(); ++i)
            EXPECT_EQ(frames[i], rows[k].holds);
    }
    // The page shows the points it set, in the playlist's own time from 00:00:00:00.
    EXPECT_EQ(taps[9].button, "goToInButton");
    EXPECT_EQ(taps[9].points, " in 00:00:02:10   out 00:00:03:00");
    // Play in the in/out loop keeps between the points, and the loop of the clip between its
    // first and last frames; the last pause of each holds a picture of its loop.
    const struct {
        size_t play;
        std::string first, last;
    } loops[] = {{12, in, out}, {17, clipTimecode(0), clipTimecode(kClipFrames - 1)}};
    for (const auto& loop : loops) {
        SCOPED_TRACE("loop from " + loop.first + " to " + loop.last);
        EXPECT_EQ(taps[loop.play].button, "playButton");
        EXPECT_TRUE(playsRound(span(loop.play), loop.first, loop.last));
        EXPECT_EQ(taps[loop.play + 1].button, "pauseButton");
        const std::vector<std::string> paused = span(loop.play + 1);
        ASSERT_GE(paused.size(), 4u);
        EXPECT_GE(paused.back(), loop.first);
        EXPECT_LE(paused.back(), loop.last);
        for (size_t i = paused.size() - 4; i < paused.size(); ++i)
            EXPECT_EQ(paused[i], paused.back());
    }
    EXPECT_EQ(taps[16].button, "goToTimecodeButton");
}

// In and out points typed on the page and played from the one to the other air exactly those
// frames and hold the out point; an in point typed and set alone moves the page's in point;
// the cue keypad cues the clip to a typed timecode and the audio output routing opens.
TEST(Application, TypedInAndOutPointsPlayExactlyTheFramesBetweenThem)
{
    TempFolder folder;
    ProbeResult run;
    ASSERT_TRUE(ranCleanly(folder, "play-in-out", run));

    // What aired from the tap on: the cued picture held, then the points' frames one after the
    // other, the out point held last.
    std::vector<std::string> shown;
    for (const AiredFrame& frame : airedFrames(folder / "aired.txt"))
        if (shown.empty() || shown.back() != frame.timecode)
            shown.push_back(frame.timecode);
    ASSERT_FALSE(shown.empty()) << readFileText(folder / "aired.txt");
    if (shown.front() != "10:00:01:00")
        shown.erase(shown.begin());
    std::vector<std::string> expected;
    for (int n = 25; n <= 34; ++n)
        expected.push_back(clipTimecode(n));
    EXPECT_EQ(shown, expected) << readFileText(folder / "aired.txt");

    EXPECT_EQ(readFileText(folder / "points.txt"), "played in 00:00:01:00   out 00:00:01:09\n"
                                                   "set in 00:00:00:10   out 00:00:01:09\n");
}

} // namespace
