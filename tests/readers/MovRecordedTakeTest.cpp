// The QuickTime reader on takes the system's own QuickTime writer records: moving, noisy v210
// pictures with noise as sound and running timecode come back as written, with the codes of the
// take's settings, each frame's caption sample as its ancillary packets, and a take whose sound
// went to WAV companions opens as a recording folder; the factory finds movies and recordings
// under their codes.

#include "AviTestFiles.h"
#include "MovTestAtoms.h"

#include "../support/TempFolder.h"

#include "readers/MediaReaderFactory.h"
#include "readers/TessarayMOVReader.h"
#include "utils/FrameRate.h"
#include "writers/mov/TessarayMOVWriter.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Records short takes with the system's own QuickTime writer, reads them back and compares
// pictures, sound, timecode and captions with what went in. Each row of settings drives both
// sides: it fills the writer's parameters, then serves as the expected answer of the reader. The
// written pictures and sound are kept in memory as the reference, so the writer must be closed
// before the reader opens the same path. A separate test makes its movie with ffmpeg instead and
// checks which format code the factory reports for a file, with and without a hint, and for a
// folder.
struct MovTakeRow {
    const char* name;
    TessarayResolution_t resolution;
    TessarayFramerate_t rate;
    bool interlaced;
    TessarayWrapper wrapper;
    uint32_t channels;
    const char* start; // the start timecode as the reader prints it
};

// Six frames are three pairs, so where a timecode sample covers two frames, both the first and the
// second frame of a pair are checked.
constexpr uint32_t kTakeFrames = 6;

class MovRecordedTake : public ::testing::TestWithParam<MovTakeRow> {};

} // namespace

TEST_P(MovRecordedTake, ReadsBackAsWrittenWithItsCodesTimecodeAndCaptions)
{
    const MovTakeRow& row = GetParam();
    TempFolder folder;
    const std::string path = folder / "take1";
    // With WAV companions the take is a folder, so its path carries no extension; the other
    // wrappers name a single movie file. Writer and reader get the same string.
    const std::string movie = row.wrapper == TsyWrapper::MOVWav ? path : path + ".mov";
    TessarayEncoderParams params;
    params.resolution = row.resolution;
    params.frameRate = row.rate;
    params.codec = TsyCodec::Uncompressed;
    params.quality = 2000;
    params.pixelFormat = TsyPixelFormat::YUV10;
    params.wrapper = row.wrapper;
    params.numAudioChannels = int32_t(row.channels);
    params.closedCaptions = row.wrapper == TsyWrapper::MOVWav ? 0 : 1;
    // Set before the timecode below is built from it. Only the 59.94 row counts in drop frame,
    // which is why its expected start has a semicolon: 10:00:00;00.
    params.dropFrame = row.rate == TsyRate::Fps59_94;
    const int32_t base = getTimecodeBase(row.rate, row.interlaced);
    TessarayTimecode timecode(10, 0, 0, 0, params.dropFrame, base);

    RecordedTake take;
    {
        TessarayMOVWriter writer(true);
        ASSERT_TRUE(writer.open(movie, params));
        // The fixed seed gives the same sound on every run, so a failure can be repeated.
        SeededRandom noise(7);
        for (uint32_t n = 0; n < kTakeFrames; ++n) {
            Bytes picture = movingNoisyPicture(row.resolution, TsyPixelFormat::YUV10, n);
            // The sample count is asked for each frame because it need not be constant: at 48 kHz,
            // 59.94 frames per second come to 800.8 samples a frame.
            const uint32_t samples = getAudioSamplesForFrame(n, row.rate, row.interlaced);
            Bytes sound(size_t(samples) * row.channels * 3);
            for (uint8_t& byte : sound)
                byte = uint8_t(noise());
            auto video = std::make_shared<TessarayFrameBuffer>(picture.data(), picture.size(), nullptr, false, nullptr);
            video->setUsedLength(picture.size());
            auto audio = std::make_shared<TessarayAudioFrameBuffer>(sound.data(), row.channels, samples, 3, nullptr, 0,
                                                                    false, nullptr);
            audio->setUsedLength(sound.size());
            int32_t written = 0;
            ASSERT_TRUE(writer.writeFrame(n, video, audio, timecode, written));
            // Advanced only after the write, so frame n carries the start plus n. The base must be
            // the one the timecode was built with.
            timecode.incrementFrame(base);
            // The buffer handed to the writer was built on these bytes, so they move into the
            // reference only after writeFrame; picture must not be read afterwards.
            take.pictures.push_back(std::move(picture));
            take.sound.insert(take.sound.end(), sound.begin(), sound.end());
        }
        writer.close();
    }

    TessarayMOVReader reader;
    ASSERT_TRUE(reader.open(movie)) << reader.parser().error();
    EXPECT_EQ(reader.getWrappingFormat(), row.wrapper);
    EXPECT_EQ(reader.getResolution(), row.resolution);
    EXPECT_EQ(reader.getFrameRate(), row.rate);
    EXPECT_EQ(reader.isInterlaced(), row.interlaced);
    EXPECT_EQ(reader.getPixelFormat(), TsyPixelFormat::YUV10);
    EXPECT_EQ(reader.getNumAudioChannels(), int32_t(row.channels));
    EXPECT_EQ(reader.hasCaptions(), params.closedCaptions != 0);
    ASSERT_EQ(reader.getNumFrames(), kTakeFrames);
    bool drop = false;
    TessarayTimecode start;
    reader.getStartTimecode(drop, start);
    EXPECT_EQ(start.toString(), row.start);

    Bytes sound;
    for (uint32_t n = 0; n < kTakeFrames; ++n) {
        TessarayFrameBuffer* picture = nullptr;
        TessarayAudioFrameBuffer* audio = nullptr;
        TessarayTimecode frameTimecode;
        ASSERT_TRUE(reader.readFrame(n, &picture, &audio, &frameTimecode, false, false)) << n;
        // Must stop the test on a mismatch: the comparison below takes its length from the written
        // picture alone and would run past a shorter one.
        ASSERT_EQ(picture->usedLength(), take.pictures[n].size());
        EXPECT_TRUE(std::equal(take.pictures[n].begin(), take.pictures[n].end(), picture->data())) << n;
        // Counted afresh from the start for each frame, so one wrong label does not shift the
        // later expectations. The start itself was checked against the row above.
        TessarayTimecode expected = start;
        expected += n;
        EXPECT_EQ(frameTimecode.toString(), expected.toString()) << n;
        const FrameBufferMetadata& metadata = picture->metadata();
        if (reader.hasCaptions()) {
            // Asserted, not just expected, because the next two checks index into the data.
            ASSERT_GT(metadata.ancillaryLength, 5u) << n;
            EXPECT_EQ(metadata.ancillaryData[0], kCaptionDid);
            EXPECT_EQ(metadata.ancillaryData[1], row.resolution == TsyResolution::PAL ? 2 : 1);
        } else {
            EXPECT_EQ(metadata.ancillaryLength, 0u);
        }
        ASSERT_NE(audio, nullptr);
        // Sound is gathered over the whole take and compared once after the loop, so the check
        // does not depend on how the reader divides samples among frames.
        sound.insert(sound.end(), audio->data(), audio->data() + audio->size());
        // Released last, since metadata refers into the picture and the sound has to be copied out
        // first.
        reader.releaseVideoFrame(picture);
        reader.releaseAudioFrame(audio);
    }
    EXPECT_EQ(sound, take.sound);
}

// The row names become the test names, so they must be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Takes, MovRecordedTake,
    ::testing::Values(
        MovTakeRow{"Pal25MonoTracks", TsyResolution::PAL, TsyRate::Fps50, true, TsyWrapper::MOVMono, 4, "10:00:00:00"},
        // Timecode samples count pairs of frames at 59.94 frames per second.
        MovTakeRow{"Hd720p5994HalfRateTimecode", TsyResolution::HD720p, TsyRate::Fps59_94, false, TsyWrapper::MOV, 2,
                   "10:00:00;00"},
        MovTakeRow{"Pal25WavCompanions", TsyResolution::PAL, TsyRate::Fps50, true, TsyWrapper::MOVWav, 3,
                   "10:00:00:00"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MovFactory, AMovieComesBackAsAPlainMovieOrUnderItsHintAndARecordingFolderAsMovWav)
{
    TempFolder folder;
    const std::string movie = folder / "clip.MOV";
    ASSERT_TRUE(makeWithFfmpeg("-f lavfi -i testsrc2=size=720x576:rate=25:duration=0.12,noise=alls=20:allf=t "
                               "-c:v prores_ks " + shellQuote(movie)));
    const MediaReaderFactory& factory = MediaReaderFactory::instance();
    struct Case {
        // As a hint, -1 asks for no particular format; as a code, it means no reader was found.
        int32_t hint, code;
    };
    // The three hints that fit a movie give a reader; the P2 hint does not fall back to a plain
    // movie but gives none.
    for (const Case& c : {Case{-1, TsyWrapper::MOV}, Case{TsyWrapper::MOVMono, TsyWrapper::MOVMono},
                          Case{TsyWrapper::MOVDiscrete, TsyWrapper::MOVDiscrete}, Case{TsyWrapper::P2, -1}}) {
        const ReaderMatch match = factory.findAppropriateReader(movie, c.hint);
        EXPECT_EQ(match.formatCode, c.code) << c.hint;
        EXPECT_EQ(match.reader != nullptr, c.code != -1) << c.hint;
    }

    // A folder of one movie and its WAV companions is no DPX sequence: it opens as a recording.
    const std::string take = folder / "take";
    std::filesystem::create_directory(take);
    std::filesystem::copy_file(movie, take + "/take.mov");
    // The movie was made without sound, so the single channel expected at the end can come only
    // from this mono WAV file.
    ASSERT_TRUE(makeWithFfmpeg("-f lavfi -i anoisesrc=r=48000:d=0.12 -c:a pcm_s24le " + shellQuote(take + "/a1.wav")));
    const ReaderMatch match = factory.findAppropriateReader(take + "/");
    // Stops here on a null reader, which the channel check below would dereference.
    ASSERT_TRUE(match.reader);
    EXPECT_EQ(match.formatCode, TsyWrapper::MOVWav);
    EXPECT_EQ(match.reader->getNumAudioChannels(), 1);
}
