// Recordings killed mid-take, as a crash or a power cut leaves them, recovered by the thread the
// clip page's recovery starts: the take's row gets the frames FFmpeg reads in its movie, the WAV
// side files the sizes of all the sound they hold, and the journal goes; a take killed before
// its first refresh holds no frame a reader finds and is left as it was, journal and all.

#include "library/MediaRecoverer.h"

#include "MediaTaskRig.h"
#include "library/FileScannerWorker.h"
#include "library/TakeOfFile.h"
#include "utils/TakeJournal.h"
#include "utils/WaveWriter.h"
#include "../writers/KilledMovieTake.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct KilledTake {
    const char* name;
    TessarayWrapper wrapper;
    const char* take;  // stored, on drive E
    const char* movie; // stored
    uint32_t frames;   // written before the kill
    int64_t recovered; // the row's frames once recovered; 0: not recovered
};

void PrintTo(const KilledTake& take, std::ostream* out) { *out << take.name; }

const KilledTake kTakes[] = {
    // The movie refreshes its tables once a second: 25 frames of the 28 are in them.
    {"Movie", TsyWrapper::MOV, "E:\\Rec\\Take1.mov", "E:\\Rec\\Take1.mov", 28, 25},
    {"MovieWithSoundFiles", TsyWrapper::MOVWav, "E:\\Rec\\Take2", "E:\\Rec\\Take2\\Take2V0.mov", 28, 25},
    {"BeforeItsFirstRefresh", TsyWrapper::MOV, "E:\\Rec\\Take3.mov", "E:\\Rec\\Take3.mov", 10, 0},
};

class MediaRecovererTest : public ::testing::TestWithParam<KilledTake>, protected MediaTaskRig {
protected:
    MediaRecovererTest() { FileScannerWorker::setHelperProgram(TSY_ASSETPROBE); }
};

std::string framesRead(const std::string& movie)
{
    return runTool("ffprobe -v error -count_frames -select_streams v:0 -show_entries stream=nb_read_frames -of "
                   "csv=p=0 " +
                   shellQuote(movie));
}

} // namespace

TEST_P(MediaRecovererTest, GivesAKilledTakeTheFramesItsFilesHold)
{
    const KilledTake& c = GetParam();
    const std::string path = native(c.take);
    fs::create_directories(native("E:\\Rec"));
    ASSERT_TRUE(makeKilledMovieTake(path, c.wrapper, c.frames));
    ASSERT_TRUE(fs::exists(takeJournalPath(path)));

    // The row its first frame made.
    TYDbTakeInfo row;
    row.name = fs::path(path).filename().string();
    row.wrapper = c.wrapper;
    row.startTimecodeFrames = 900000;
    row.endTimecodeFrames = 900000;
    ASSERT_TRUE(saveTakeOfFile(db, c.take, row, false));

    MediaRecoverer recoverer({QString::fromStdString(c.take)});
    QObject::connect(&recoverer, &MediaRecoverer::progressChanged, &receiver,
                     [this](double p) { progress.push_back(p); }, Qt::DirectConnection);
    recoverer.start();
    recoverer.wait();

    ASSERT_EQ(recoverer.results().size(), 1u);
    const TakeRecovery& result = recoverer.results().front();
    EXPECT_EQ(progress, std::vector<double>{1.0});
    const std::string id = std::to_string(row.id);
    if (c.recovered == 0) {
        EXPECT_FALSE(result.recovered);
        EXPECT_NE(result.why, "");
        EXPECT_EQ(sqlite("SELECT durationFrames FROM takes WHERE id = " + id), "0\n");
        EXPECT_TRUE(fs::exists(takeJournalPath(path))) << "the take stays listed for recovery";
        return;
    }
    EXPECT_TRUE(result.recovered) << result.why;
    EXPECT_EQ(result.frames, c.recovered);
    EXPECT_EQ(framesRead(native(c.movie)), std::to_string(c.recovered) + "\n");
    EXPECT_EQ(sqlite("SELECT durationFrames, endTimecodeFrames - startTimecodeFrames FROM takes WHERE id = " + id),
              std::to_string(c.recovered) + "|" + std::to_string(c.recovered - 1) + "\n");
    EXPECT_FALSE(fs::exists(takeJournalPath(path)));
    if (c.wrapper == TsyWrapper::MOVWav) {
        // Each side file gives all the sound it holds, at least that of the frames in the movie.
        for (const std::string& wave : {native("E:\\Rec\\Take2\\Take2_A0.wav"), native("E:\\Rec\\Take2\\Take2_A1.wav")}) {
            const std::string samples =
                runTool("ffprobe -v error -count_packets -show_entries stream=duration_ts -of csv=p=0 " +
                        shellQuote(wave));
            const auto bytes = uint64_t(fs::file_size(wave) - WaveWriter::kHeaderSize);
            EXPECT_EQ(samples, std::to_string(bytes / 3) + "\n") << wave;
            EXPECT_GE(bytes / 3, uint64_t(c.recovered) * kKilledTakeSamplesPerFrame) << wave;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Killed, MediaRecovererTest, ::testing::ValuesIn(kTakes),
                         [](const ::testing::TestParamInfo<KilledTake>& info) { return info.param.name; });
