// Takes whose input loses frames while the drop behaviour records on: every file holds one
// frame for every input frame of the take's span, so its start timecode and frame count give
// each frame the input's timecode, a lost frame shows the picture before it again, and the
// sound runs as long as the pictures.

#include "MovingPictureChannel.h"
#include "RecordedFileProbe.h"

#include "../support/TempFolder.h"

#include "settings/EnumNameTables.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace movingpicture;

constexpr int32_t kChannels = 2;
// 48 kHz at 25 frames a second.
constexpr int64_t kSamplesPerFrame = 1920;

// The checksum of every decoded picture of the file's first video stream, in order.
std::vector<std::string> pictureChecksums(const std::string& path)
{
    std::istringstream lines(runTool("ffmpeg -v error -i " + shellQuote(path) + " -map 0:v:0 -f framemd5 -"));
    std::vector<std::string> sums;
    for (std::string line; std::getline(lines, line);)
        if (!line.empty() && line[0] != '#')
            sums.push_back(line.substr(line.find_last_of(' ') + 1));
    return sums;
}

// Whether each frame of the file shows a picture again, for frames the input hands over (+)
// and loses (-): a loss of up to a second of frames is filled, a longer one is a jump of the
// input's timecode and leaves no frames.
std::vector<bool> repeatsInFile(const std::string& pattern)
{
    std::vector<bool> repeats;
    for (size_t i = 0; i < pattern.size();) {
        const size_t run = pattern.find_first_not_of(pattern[i], i) == std::string::npos
                               ? pattern.size() - i
                               : pattern.find_first_not_of(pattern[i], i) - i;
        if (pattern[i] == '+' || run <= 25)
            repeats.insert(repeats.end(), run, pattern[i] == '-');
        i += run;
    }
    return repeats;
}

TEST(RecordDroppedFrames, EveryLostInputFrameIsRecordedAgainAtTheInputsTimecode)
{
    initEnumNameTables();
    const struct {
        const char* name;
        TessarayWrapper wrapper;
        const char* take;    // the record path
        const char* picture; // the file holding the pictures
        const char* sound;   // the file holding the first sound channel
        const char* pattern; // frames the input hands over (+) and loses (-) once the take records
    } cases[] = {
        {"OP-Atom", TsyWrapper::AvidMXF, "take", "take/take_V01.mxf", "take/take_A01.mxf", "+++--+++-++++"},
        {"QuickTime", TsyWrapper::MOV, "take.mov", "take.mov", "take.mov", "+++--+++-++++"},
        {"OP-Atom, a jump of the timecode", TsyWrapper::AvidMXF, "take", "take/take_V01.mxf", "take/take_A01.mxf",
         "+++----------------------------------------+++"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string pattern = c.pattern;
        TempFolder folder;
        const TessarayInputSrcSettings input = movingSignalInput(k1080p25, TsyPixelFormat::YUV8);
        MovingPictureChannel channel(input);
        const int32_t quality = offeredQuality(TsyCodec::DNxHD, {}, TsyPixelFormat::YUV8, k1080p25);
        ASSERT_EQ(channel.load(movingRecord(input, TsyCodec::DNxHD, c.wrapper, quality, kChannels, folder / c.take),
                               true),
                  TSY_OK);
        ASSERT_TRUE(channel.feed());
        channel.manager().record();
        ASSERT_TRUE(channel.feed() && channel.feed()); // the record starts
        const size_t patternStart = channel.fed().size();
        for (char step : pattern) {
            if (step == '+')
                ASSERT_TRUE(channel.feed());
            else
                channel.drop();
        }
        channel.manager().stopRecord();
        ASSERT_TRUE(channel.feedUntilIdle());
        const std::vector<std::string> errors = channel.errors();
        EXPECT_TRUE(errors.empty()) << errors.front();

        const ProbedFile picture = probeRecording(folder / c.picture);
        ASSERT_EQ(picture.ofType("video").size(), 1u) << picture.output;
        const int64_t first = channel.fedIndexOf(TessarayTimecode(picture.startTimecode(), 25));
        ASSERT_GE(first, 0) << "the file starts at an input frame's timecode: " << picture.startTimecode();
        ASSERT_LE(size_t(first), patternStart);
        // The file's frames: those before the losses, then the pattern's.
        std::vector<bool> repeats(patternStart - size_t(first), false);
        const std::vector<bool> rest = repeatsInFile(pattern);
        repeats.insert(repeats.end(), rest.begin(), rest.end());
        const auto frames = int64_t(repeats.size());
        EXPECT_EQ(picture.ofType("video")[0]->framesRead, frames);
        const ProbedFile sound = probeRecording(folder / c.sound);
        ASSERT_FALSE(sound.ofType("audio").empty()) << sound.output;
        EXPECT_EQ(sound.ofType("audio")[0]->samples, frames * kSamplesPerFrame) << "the sound stays in step";

        // Frame by frame: a lost frame shows the picture before it again, every other a new one.
        const std::vector<std::string> sums = pictureChecksums(folder / c.picture);
        ASSERT_EQ(int64_t(sums.size()), frames);
        for (size_t i = 1; i < sums.size(); ++i)
            EXPECT_EQ(sums[i] == sums[i - 1], bool(repeats[i])) << "file frame " << i;
    }
}

} // namespace
