// Takes of the test signal at 50 and 59.94 frames a second: the generator's timecode counts
// every frame, so each recorded frame carries the next value, the file starts at the first
// frame's timecode, and the take the channel counts is the take in the file.

#include "GeneratorTakeRig.h"

#include "encode/ProResGlue.h"
#include "utils/FrameRate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

namespace {

using capturetest::barsAndTone;
using capturetest::GeneratorTake;

// One row sets up one take: the input's raster and rate, the ProRes quality and the number of
// frames to record. The last field picks the form of timecode text expected from the finished
// movie.
struct HighRateTake {
    const char* name;
    TessarayResolution_t resolution;
    TessarayFramerate_t rate;
    int32_t quality;
    int frames;
    bool pairedTimecodeTrack; // the movie's timecode track counts frame pairs above 50 frames a second
};

// At 50 frames a second 60 frames run 1.2 seconds, so the timecode passes a second boundary. At
// 59.94, 599 frames last just under ten seconds.
const HighRateTake kTakes[] = {
    {"ProResLt720p50", 3, TsyRate::Fps50, TsyProResQuality::LT, 60, false},
    {"ProResHq1080p59_94", 5, TsyRate::Fps59_94, TsyProResQuality::HQ, 599, true},
};

// GoogleTest finds this overload by the argument's type and shows the row's name in its messages
// instead of the raw bytes.
void PrintTo(const HighRateTake& take, std::ostream* out)
{
    *out << take.name;
}

} // namespace

class RecordHighRate : public ::testing::TestWithParam<HighRateTake> {};

TEST_P(RecordHighRate, EveryFrameIsRecordedWithItsOwnTimecode)
{
    const HighRateTake& row = GetParam();
    // Declared before the system that holds its address, so it is destroyed after it.
    FakeTakeDatabase database(true);
    FakeCaptureSystem system(&database);
    TempFolder folder;
    const TessarayInputSrcSettings input =
        inputtest::generatorSettings(row.resolution, row.rate, TsyPixelFormat::YUV8, 1, barsAndTone(0));
    GeneratorTake take(input);
    CaptureLoadParams params;
    params.input = input;
    // The helper fills in an AVI record; the lines below turn it into a ProRes movie before the
    // load.
    RecordParams record = aviRecord(row.resolution, row.rate, 2, folder / "take.mov");
    record.encoderParams.pixelFormat = TsyPixelFormat::YUV8;
    record.encoderParams.wrapper = TsyWrapper::MOV;
    record.encoderParams.codec = TsyCodec::ProRes;
    record.encoderParams.quality = row.quality;
    params.recordParams[0] = record;
    ASSERT_EQ(take.manager().load(params), TSY_OK);
    ASSERT_TRUE(take.start());

    const std::vector<TessarayTimecode> timecodes = take.record(row.frames);
    ASSERT_EQ(int(timecodes.size()), row.frames);
    ASSERT_TRUE(take.finishTake());

    const int32_t base = getTimecodeBase(row.rate, false);
    // The predicate matches a bad pair, so reaching the end means every step is exactly one frame
    // in the expected base. The message below dereferences the iterator only on failure, when both
    // frames of the pair exist.
    const auto step = std::adjacent_find(timecodes.begin(), timecodes.end(), [&](const auto& a, const auto& b) {
        return b.tcBase != base || b.toFrames() != a.toFrames() + 1;
    });
    EXPECT_EQ(step, timecodes.end()) << "a step of other than one frame after frame " << step - timecodes.begin()
                                     << ": " << step->toString() << " then " << (step + 1)->toString();
    TessarayTimecode started, elapsed;
    take.manager().getStartedTimecode(started);
    EXPECT_EQ(started.toString(), timecodes.front().toString());
    take.manager().getElapsedTimecode(elapsed);
    // Elapsed time counts from zero at the first frame: a take of 60 frames ends at 59.
    EXPECT_EQ(int(elapsed.toFrames()), row.frames - 1) << "the stop frame is no frame of the take";
    EXPECT_EQ(take.finishedAt(), timecodes.back().toString());

    const auto saved = database.saved();
    ASSERT_EQ(saved.size(), 1u);
    const TYDbTakeInfo& info = saved.begin()->second;
    EXPECT_EQ(info.startTimecodeFrames, int64_t(timecodes.front().toFrames()));
    // The end is the last recorded frame itself, so the duration is end minus start plus one.
    EXPECT_EQ(info.endTimecodeFrames, int64_t(timecodes.back().toFrames()));
    EXPECT_EQ(info.durationFrames, row.frames);

    const std::string file = folder / "take.mov";
    EXPECT_EQ(capturetest::framesInFile(file), row.frames) << "every frame between the record and the stop";
    EXPECT_EQ(take.dropReports(), 0);
    int status = -1;
    // The csv output without a section name is the bare tag and a newline, hence the newline in
    // the comparison.
    const std::string tag = runTool("ffprobe -v error -select_streams d:0 -show_entries stream_tags=timecode -of "
                                    "csv=p=0 " + shellQuote(file),
                                    &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(tag, timecodes.front().toString({.halveFrames = row.pairedTimecodeTrack}) + "\n")
        << "the file starts at the first frame's timecode";
}

// Row names become part of the test names, which allow only letters, digits and underscores: hence
// 59_94.
INSTANTIATE_TEST_SUITE_P(Rates, RecordHighRate, ::testing::ValuesIn(kTakes),
                         [](const ::testing::TestParamInfo<HighRateTake>& info) { return info.param.name; });
