// Tapes as the channel asks for them: black pictures, silence and continuous timecode from the
// start to the end timecode, checked with FFmpeg; the names a tape gets; what a refused, failed
// or cancelled tape leaves on disk.

#include "../support/QtApplication.h"
#include "../support/RunTool.h"
#include "../support/TempFolder.h"

#include "encode/ProResGlue.h"
#include "library/TapeCreatorThread.h"
#include "library/TapeTarget.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <sstream>
#include <vector>

namespace {

// Only the value and the base go into the result; the base is given apart because the text does
// not hold it. A text that does not parse fails the test without ending it, since EXPECT goes on.
TessarayTimecode timecode(const char* text, int32_t base)
{
    TessarayTimecode parsed;
    EXPECT_EQ(parsed.fromString(text), TSY_OK) << text;
    return TessarayTimecode(parsed.value(), base);
}

// A ProRes 422 HQ tape of NTSC at 29.97 drop frame with four channels of sound.
TapeCreatorParams proResTape(const std::string& path, const char* start, const char* end)
{
    // The path is given without its extension, which the wrapping completes. The end timecode is
    // the last frame of the tape, not the one after it: 01:00:00;00 to 01:00:09;29 makes 9 x 30 +
    // 29 + 1 = 300 frames.
    TapeCreatorParams params;
    params.resolution = TsyResolution::NTSC;
    params.frameRate = TsyRate::Fps29_97;
    params.pixelFormat = TsyPixelFormat::YUV10;
    params.codec = TsyCodec::ProRes;
    params.quality = TsyProResQuality::HQ;
    params.wrapper = TsyWrapper::MOV;
    params.startTimecode = timecode(start, 30);
    params.endTimecode = timecode(end, 30);
    params.filePath = path;
    params.audioChannelCount = 4;
    return params;
}

// What one job reported, in order.
struct TapeRun {
    // The whole job runs inside the constructor, so a test reads the finished results from a
    // TapeRun without any locking.
    explicit TapeRun(const TapeCreatorParams& params, bool cancelAfterFirstFrame = false) : thread(params)
    {
        ensureQtApplication();
        // The connections must be direct: the slots then run on the job's thread as it emits. The
        // test's thread blocks in wait() and runs no event loop, so queued calls would not arrive
        // before the results are read.
        QObject::connect(&thread, &TapeCreatorThread::progressChanged, &thread,
                         [this, cancelAfterFirstFrame](double value) {
                             // The value is stored before the cancel, so a cancelled run still
                             // holds at least one progress value.
                             progress.push_back(value);
                             if (cancelAfterFirstFrame)
                                 thread.cancel();
                         },
                         Qt::DirectConnection);
        QObject::connect(&thread, &TapeCreatorThread::sendError, &thread,
                         [this](const QString& text) { errors << text; }, Qt::DirectConnection);
        QObject::connect(&thread, &TapeCreatorThread::fileMade, &thread,
                         [this](const QString& path) { made << path; }, Qt::DirectConnection);
        // Started only after every signal is connected and every member is built, so no report is
        // missed.
        thread.start();
        thread.wait();
    }

    TapeCreatorThread thread;
    std::vector<double> progress;
    QStringList errors;
    QStringList made;
};

// The numbers that the metadata filter printed for one key, in frame order:
// "lavfi.signalstats.YAVG=16.02" with the key YAVG gives 16.02. The key goes into the pattern
// unescaped, so it must be plain letters.
std::vector<double> statsValues(const std::string& stats, const std::string& key)
{
    std::vector<double> values;
    const std::regex line("lavfi\\.signalstats\\." + key + "=([0-9.]+)");
    for (std::sregex_iterator it(stats.begin(), stats.end(), line), end; it != end; ++it)
        values.push_back(std::stod((*it)[1]));
    return values;
}

} // namespace

TEST(TapeCreator, NamesFramesAndWrappingOfATape)
{
    // The extension is matched without regard to case and then kept as written. A foreign
    // extension counts as part of the name and gets the right one after it, and blanks around the
    // path are cut.
    const struct {
        const char* path;
        TessarayWrapper wrapper;
        const char* expected;
    } names[] = {
        {"tapes/tape1", TsyWrapper::MOV, "tapes/tape1.mov"},
        {"tapes/tape1.MOV", TsyWrapper::MOV, "tapes/tape1.MOV"},
        {"tapes/tape1.mxf", TsyWrapper::MOV, "tapes/tape1.mxf.mov"},
        {" tapes/tape1\t", TsyWrapper::OP1aMXF, "tapes/tape1.mxf"},
        {"tapes/tape1", TsyWrapper::AvidMXF, "tapes/tape1"}, // a folder of files
    };
    for (const auto& c : names)
        EXPECT_EQ(tapeTargetPath(c.path, c.wrapper), c.expected) << c.path;
    EXPECT_TRUE(isFolderWrapping(TsyWrapper::AS02));
    EXPECT_FALSE(isFolderWrapping(TsyWrapper::MOVMono));

    // Both ends count, so equal timecodes make one frame. An end before the start runs on through
    // midnight: 23:59:59:24, 00:00:00:00 and 00:00:00:01 are three frames.
    const struct {
        const char* start;
        const char* end;
        bool dropFrame;
        int32_t base;
        uint32_t frames;
    } counts[] = {
        {"10:00:00:00", "10:00:00:00", false, 25, 1},
        {"00:00:59;28", "00:01:00;02", true, 30, 3}, // 00:01:00;00 and ;01 do not exist
        {"01:00:00;00", "01:00:09;29", true, 30, 300},
        {"23:59:59:24", "00:00:00:01", false, 25, 3}, // across midnight
    };
    for (const auto& c : counts) {
        TapeCreatorParams params;
        params.startTimecode = timecode(c.start, c.base);
        params.endTimecode = timecode(c.end, c.base);
        // Checked first, because a count made under the wrong drop-frame rule would say nothing
        // about the case.
        ASSERT_EQ(params.startTimecode.dropFrame, c.dropFrame);
        EXPECT_EQ(tapeFrameCount(params), c.frames) << c.start << " to " << c.end;
    }

    TapeCreatorParams params;
    // Audio mode 1 changes the wrapping only for MOV, which becomes MOVMono; modes 0 and 2 keep
    // MOV, and OP1aMXF stays as it is even in mode 1.
    for (const auto& [wrapper, mode, written] :
         {std::tuple{TsyWrapper::MOV, 1, TsyWrapper::MOVMono}, std::tuple{TsyWrapper::MOV, 0, TsyWrapper::MOV},
          std::tuple{TsyWrapper::MOV, 2, TsyWrapper::MOV}, std::tuple{TsyWrapper::OP1aMXF, 1, TsyWrapper::OP1aMXF}}) {
        params.wrapper = wrapper;
        params.audioMode = mode;
        EXPECT_EQ(tapeWrapper(params), written) << "wrapper " << wrapper << " audio mode " << mode;
    }
    // The loop above leaves OP1aMXF and audio mode 1 in the params, so both are set back before
    // the encoder block is built.
    params.wrapper = TsyWrapper::MOV;
    params.audioMode = 0;
    params.closedCaptions = true;
    params.startTimecode = timecode("01:00:00;00", 30);
    // The tape is one segment as long as the tape itself: the frame count passed in, 300, comes
    // back as the segment's duration.
    const TessarayEncoderParams block = tapeEncoderParams(params, 300);
    EXPECT_EQ(block.segmentMode, 1);
    EXPECT_EQ(block.segmentDuration, 300);
    EXPECT_EQ(block.closedCaptions, 1);
    EXPECT_TRUE(block.dropFrame);
}

TEST(TapeCreator, AProResTapeIsBlackSilentAndCarriesItsStartTimecode)
{
    TempFolder folder;
    const TapeRun run(proResTape(folder / "tape1", "01:00:00;00", "01:00:09;29"));
    const std::string path = folder / "tape1.mov";
    EXPECT_EQ(run.errors, QStringList());
    // An assertion, since all the checks below read this file.
    ASSERT_EQ(run.made, QStringList{QString::fromStdString(path)});

    // Progress: each frame of the main pass, from 0 to 299/300.
    ASSERT_EQ(run.progress.size(), 300u);
    EXPECT_EQ(run.progress.front(), 0.0);
    // The value is the frame's index over the count, so progress never reaches 1.0; the end of the
    // job is told by fileMade.
    EXPECT_DOUBLE_EQ(run.progress.back(), 299.0 / 300.0);

    // With -count_frames ffprobe decodes the stream and counts, so the 300 does not rest on what
    // the header claims.
    EXPECT_EQ(ffprobe(path, "-select_streams v:0 -count_frames -show_entries stream=codec_name,nb_read_frames"),
              "codec_name=prores\nnb_read_frames=300\n");
    EXPECT_NE(ffprobe(path, "-show_entries stream_tags=timecode").find("timecode=01:00:00;00"), std::string::npos);
    // The tag shows the timecode's text; mediainfo also reads the drop-frame flag.
    EXPECT_EQ(runTool("mediainfo --Inform='Other;%TimeCode_FirstFrame%|%TimeCode_DropFrame%' " + shellQuote(path)),
              "01:00:00;00|Yes\n");

    // The pictures are converted to 8 bits before they are measured, so black is 16 and neutral
    // chroma 128; on the 10-bit scale they would be 64 and 512.
    const std::string stats = runTool("ffmpeg -nostdin -v error -i " + shellQuote(path) +
                                      " -an -vf format=yuv422p,signalstats,metadata=print:file=- -f null - 2>&1");
    for (const auto& [key, level] : {std::pair{"YAVG", 16.0}, std::pair{"UAVG", 128.0}, std::pair{"VAVG", 128.0}}) {
        const std::vector<double> values = statsValues(stats, key);
        // Without this count an empty list would pass the loop below unseen.
        ASSERT_EQ(values.size(), 300u) << key << "\n" << stats.substr(0, 400);
        for (const double value : values)
            ASSERT_NEAR(value, level, 0.5) << key;
    }
    // volumedetect writes its result at the info level on stderr, hence -v info and the redirect.
    const std::string volume = runTool("ffmpeg -nostdin -v info -i " + shellQuote(path) +
                                       " -map 0:a:0 -af volumedetect -f null - 2>&1");
    std::smatch peak;
    ASSERT_TRUE(std::regex_search(volume, peak, std::regex("max_volume: (\\S+) dB"))) << volume;
    // The filter measures 16-bit samples and gives -91.0 dB for pure silence. A peak of a single
    // step is 20 x log10(1/32768), about -90.3 dB, and already fails.
    EXPECT_TRUE(peak[1] == "-inf" || std::stod(peak[1]) <= -91.0) << peak[1];
}

// A wrapping that writes a folder makes it, and its parents, with the movie inside; the folder
// is the tape's first file.
TEST(TapeCreator, AFolderTapeIsMadeInANewFolder)
{
    TempFolder folder;
    // Neither "takes" nor "wav" exists yet. The path names the folder itself, and the movie inside
    // takes the folder's name with V0 added.
    TapeCreatorParams params = proResTape(folder / "takes/wav", "01:00:00;00", "01:00:00;04");
    params.wrapper = TsyWrapper::MOVWav;
    const TapeRun run(params);
    EXPECT_EQ(run.errors, QStringList());
    EXPECT_EQ(run.made, QStringList{QString::fromStdString(folder / "takes/wav")});
    EXPECT_EQ(ffprobe(folder / "takes/wav/wavV0.mov", "-select_streams v:0 -count_frames -show_entries stream=nb_read_frames"),
              "nb_read_frames=5\n");
}

// An encoder that holds its first pictures back still gives the tape every frame.
TEST(TapeCreator, AnH264TapeGetsTheFramesItsEncoderHeldBack)
{
    TempFolder folder;
    // Two frames before the minute, ;28 and ;29, and 26 after it, ;02 to ;27, make 28, as ;00 and
    // ;01 are skipped.
    TapeCreatorParams params = proResTape(folder / "held", "00:00:59;28", "00:01:00;27");
    params.codec = TsyCodec::H264Cpu;
    params.quality = 1400;
    params.pixelFormat = TsyPixelFormat::YUV8;
    const TapeRun run(params);
    EXPECT_EQ(run.errors, QStringList());
    ASSERT_EQ(run.made.size(), 1);
    EXPECT_LT(run.progress.size(), 28u); // frames written after the flush report no progress
    EXPECT_EQ(ffprobe(folder / "held.mov", "-select_streams v:0 -count_frames -show_entries stream=nb_read_frames"),
              "nb_read_frames=28\n");
}

TEST(TapeCreator, RefusesATargetThatExistsAndTouchesNothing)
{
    TempFolder folder;
    const std::string existing = folder / "tape1.mov";
    // Four known bytes, so that any write to the file shows when it is read back below.
    writeFileBytes(existing, {'k', 'e', 'e', 'p'});
    std::filesystem::create_directories(folder / "avid");
    writeFileBytes(folder / "avid/take.mxf", {'k'});

    TapeCreatorParams avid = proResTape(folder / "avid", "01:00:00;00", "01:00:00;01");
    avid.wrapper = TsyWrapper::AvidMXF;
    const struct {
        const char* name;
        TapeCreatorParams params;
        const char* error;
    } cases[] = {
        // The name the wrapping's extension completes is the one checked.
        {"named without its extension", proResTape(folder / "tape1", "01:00:00;00", "01:00:00;01"), "file exists"},
        {"named in full", proResTape(existing, "01:00:00;00", "01:00:00;01"), "file exists"},
        {"a folder of files", avid, "directory exists"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TapeRun run(c.params);
        EXPECT_EQ(run.errors, QStringList{c.error});
        EXPECT_TRUE(run.made.isEmpty());
        // No progress means that the refusal came before the first frame.
        EXPECT_TRUE(run.progress.empty());
    }
    EXPECT_EQ(readFileBytes(existing), (std::vector<uint8_t>{'k', 'e', 'e', 'p'}));
    EXPECT_TRUE(std::filesystem::exists(folder / "avid/take.mxf"));
    // Only tape1.mov and the avid folder, so no refused job left a file beside them.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 2);
}

TEST(TapeCreator, ACancelledTapeAndOneWithoutEncoderLeaveNothingAndACancelIsSilent)
{
    TempFolder folder;
    // The tape is 300 frames long, so that the cancel, asked for at the first report, lands well
    // before the end.
    const TapeRun cancelled(proResTape(folder / "cancelled", "01:00:00;00", "01:00:09;29"), true);
    EXPECT_EQ(cancelled.errors, QStringList());
    EXPECT_TRUE(cancelled.made.isEmpty());
    EXPECT_FALSE(cancelled.progress.empty());
    EXPECT_LT(cancelled.progress.size(), 300u);

    // The library has no ProRes SD encoder: the movie the writer began goes again.
    TapeCreatorParams sd = proResTape(folder / "sd", "01:00:00;00", "01:00:00;01");
    // This failure comes after the writer has begun its file, so it tests the removal as well as
    // the error; the empty folder at the end of the test proves it.
    sd.codec = TsyCodec::ProResSD;
    const TapeRun refused(sd);
    EXPECT_EQ(refused.errors, QStringList{"failed to write file"});
    EXPECT_TRUE(refused.made.isEmpty());

    // A folder of files goes whole, the folder with it.
    TapeCreatorParams wav = proResTape(folder / "wav", "01:00:00;00", "01:00:09;29");
    wav.wrapper = TsyWrapper::MOVWav;
    const TapeRun cancelledFolder(wav, true);
    EXPECT_EQ(cancelledFolder.errors, QStringList());
    EXPECT_TRUE(cancelledFolder.made.isEmpty());

    // A cancel before the job starts stops it before it makes anything.
    TapeCreatorThread early(proResTape(folder / "early", "01:00:00;00", "01:00:00;01"));
    early.cancel();
    early.start();
    early.wait();
    // One count for all four jobs: any file or folder left by one of them would make it more than
    // 0.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 0);
}
