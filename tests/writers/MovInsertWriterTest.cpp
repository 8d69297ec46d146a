// The movie insert writer on ProRes movies made by FFmpeg and by our own movie writer: an insert
// leaves the file's size, its timecode and every picture and sound sample outside the insert as
// they were, and decodes to the new frames inside; movies it cannot take are refused before a
// byte is written.

#include "InsertFixtures.h"
#include "MediaFixtures.h"
#include "MovCodedPictures.h"

#include "../support/RunTool.h"
#include "../support/TempFolder.h"

#include "mp4/Mp4File.h"
#include "readers/TessarayMOVReader.h"
#include "utils/CachedReader.h"
#include "utils/InputFile.h"
#include "writers/MediaFileWriterFactory.h"
#include "writers/insert/TessarayMOVInsertWriter.h"
#include "writers/mov/TessarayMOVWriter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace {

constexpr uint32_t kMovFrames = 16;
constexpr uint32_t kMovInsertAt = 5;
constexpr uint32_t kMovInsertCount = 6;
constexpr uint32_t kMovSamples = 1920;
constexpr uint32_t kMovChannels = 2;
const char* const kProRes = "-c:v prores -profile:v 2 -pix_fmt yuv422p10le";

TessarayEncoderParams proResParams()
{
    TessarayEncoderParams params;
    params.resolution = TsyResolution::PALp;
    params.frameRate = TsyRate::Fps25;
    params.codec = TsyCodec::ProRes;
    params.quality = 102; // 422, as ffmpeg's profile 2
    params.pixelFormat = TsyPixelFormat::YUV10;
    params.wrapper = TsyWrapper::MOV;
    params.numAudioChannels = int32_t(kMovChannels);
    return params;
}

std::vector<std::string> pictureHashes(const std::string& path)
{
    return packetHashes(path, true)[0];
}

// The first sound track decoded to 24-bit little-endian samples.
Bytes decodedSound(const TempFolder& folder, const std::string& path)
{
    const std::string pcm = folder / "sound.raw";
    EXPECT_EQ(runQuietly("ffmpeg -nostdin -v error -i " + shellQuote(path) + " -map 0:a:0 -c:a pcm_s24le -f s24le -y " +
                         shellQuote(pcm)),
              0);
    return readFileBytes(pcm);
}

std::string timecodeOf(const std::string& path)
{
    return runTool("ffprobe -v error -show_entries stream_tags=timecode -of csv=p=0 " + shellQuote(path));
}

// Takes of noisy pictures (each picture as large as the profile lets it be) with stereo sound
// and a timecode track from 10:00:00:00.
class MovInsert : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_folder = std::make_unique<TempFolder>();
        TempFolder& folder = *s_folder;
        const std::string seconds = std::to_string(kMovFrames / 25.0);
        ASSERT_EQ(runQuietly("ffmpeg -nostdin -v error -f lavfi -i testsrc2=s=720x576:r=25,noise=alls=60:allf=t+u "
                             "-f lavfi -i sine=f=440:r=48000 -t " + seconds + " " + kProRes +
                             " -c:a pcm_s16le -ac 2 -timecode 10:00:00:00 -y " + shellQuote(folder / "recorded.mov")),
                  0);
        s_recorded = new std::vector<Bytes>(videoPackets(folder / "recorded.mov"));
        ASSERT_EQ(s_recorded->size(), kMovFrames);
    }

    static void TearDownTestSuite()
    {
        delete s_recorded;
        s_folder.reset();
    }

    // A copy of the FFmpeg take, or the same pictures recorded by our movie writer with 24-bit
    // sound in `wrapper`, as `name`.
    static std::string take(const std::string& name, bool ours, TessarayWrapper wrapper = TsyWrapper::MOV)
    {
        const std::string path = *s_folder / name;
        if (!ours) {
            std::filesystem::copy_file(*s_folder / "recorded.mov", path);
            return path;
        }
        TessarayEncoderParams params = proResParams();
        params.wrapper = wrapper;
        TessarayMOVWriter writer(true);
        EXPECT_TRUE(writer.open(path, params));
        MediaFixtures sound(TsyResolution::PAL, kMovChannels);
        TessarayTimecode timecode(10, 0, 0, 0, false, 25);
        for (uint32_t i = 0; i < kMovFrames; ++i) {
            Bytes picture = (*s_recorded)[i];
            int32_t bytes = 0;
            EXPECT_TRUE(writer.writeFrame(i, pictureBuffer(picture), sound.audio(kMovSamples), timecode, bytes));
            timecode.incrementFrame(25);
        }
        writer.close();
        return path;
    }

    static inline std::unique_ptr<TempFolder> s_folder;
    static inline std::vector<Bytes>* s_recorded = nullptr;
};

TEST_F(MovInsert, TheInsertReplacesItsFramesAndLeavesTheRestOfTheTake)
{
    struct Case {
        const char* name;
        bool ours;
        TessarayWrapper wrapper;
        uint32_t trackBytes;    // of the take's sound samples
        const char* movie;      // in the take's folder, when the take is one
        const char* soundFile;  // the take's first sound, in the movie when empty
    };
    // Calmer pictures, smaller than the noisy ones they replace.
    const std::vector<Bytes> inserted = codedPictures(*s_folder, "720x576", kProRes, kMovInsertCount, 4, "insert.mov");
    ASSERT_EQ(inserted.size(), kMovInsertCount);
    const std::vector<std::string> insertedHashes = pictureHashes(*s_folder / "insert.mov");
    // Every take holds the pictures of the FFmpeg take.
    const std::vector<std::string> before = pictureHashes(*s_folder / "recorded.mov");
    const Case cases[] = {
        {"ffmpeg.mov", false, TsyWrapper::MOV, 2, "", ""},
        {"ours.mov", true, TsyWrapper::MOV, 3, "", ""},
        {"wav", true, TsyWrapper::MOVWav, 3, "wavV0.mov", "wav_A0.wav"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = take(c.name, c.ours, c.wrapper);
        const std::string movie = *c.movie ? path + "/" + c.movie : path;
        const std::string soundFile = *c.soundFile ? path + "/" + c.soundFile : path;
        // The first sound file of a take with WAV files holds channel 0 alone.
        const uint32_t soundChannels = *c.soundFile ? 1 : kMovChannels;
        const auto size = std::filesystem::file_size(movie);
        const Bytes soundBefore = decodedSound(*s_folder, soundFile);
        const std::string timecode = timecodeOf(movie);
        ASSERT_EQ(before.size(), kMovFrames);
        ASSERT_NE(timecode.find("10:00:00:00"), std::string::npos) << timecode;

        auto writer = createMediaFileWriter(c.wrapper, TsyCodec::ProRes, true, false);
        ASSERT_NE(dynamic_cast<TessarayMOVInsertWriter*>(writer.get()), nullptr);
        TessarayEncoderParams params = proResParams();
        params.wrapper = c.wrapper;
        ASSERT_TRUE(writer->open(path, params));
        ASSERT_TRUE(writer->setInsertFrameInfo(TessarayTimecode(10, 0, 0, kMovInsertAt, false, 25)));
        Bytes insertedSound;
        for (uint32_t i = 0; i < kMovInsertCount; ++i) {
            Bytes picture = inserted[i];
            ASSERT_LT(picture.size(), (*s_recorded)[kMovInsertAt + i].size()) << "the insert fits its samples";
            Bytes pcm = soundSamples(i, kMovChannels, kMovSamples, 3);
            int32_t bytes = 0;
            EXPECT_TRUE(writer->writeFrame(0, pictureBuffer(picture), soundBuffer(pcm, kMovChannels, 3), {}, bytes)) << i;
            // What the take's samples keep of each 24-bit sample, as 24 bits.
            const Bytes kept = channelsOf(pcm, kMovChannels, 3, 0, soundChannels);
            for (size_t at = 0; at < kept.size(); at += 3)
                insertedSound.insert(insertedSound.end(), {c.trackBytes == 3 ? kept[at] : uint8_t(0), kept[at + 1], kept[at + 2]});
        }
        writer->close();

        EXPECT_EQ(std::filesystem::file_size(movie), size);
        EXPECT_EQ(timecodeOf(movie), timecode);
        EXPECT_EQ(decodeErrors(movie), "");
        const std::vector<std::string> after = pictureHashes(movie);
        ASSERT_EQ(after.size(), kMovFrames);
        for (uint32_t i = 0; i < kMovFrames; ++i) {
            const bool inside = i >= kMovInsertAt && i < kMovInsertAt + kMovInsertCount;
            EXPECT_EQ(after[i], inside ? insertedHashes[i - kMovInsertAt] : before[i]) << "picture " << i;
        }
        const Bytes soundAfter = decodedSound(*s_folder, soundFile);
        ASSERT_EQ(soundAfter.size(), soundBefore.size());
        const size_t from = size_t{kMovInsertAt} * kMovSamples * soundChannels * 3;
        const size_t to = from + insertedSound.size();
        ASSERT_EQ(soundBefore.size(), size_t{kMovFrames} * kMovSamples * soundChannels * 3);
        EXPECT_TRUE(std::equal(soundAfter.begin(), soundAfter.begin() + long(from), soundBefore.begin()));
        EXPECT_TRUE(std::equal(soundAfter.begin() + long(from), soundAfter.begin() + long(to), insertedSound.begin()));
        EXPECT_TRUE(std::equal(soundAfter.begin() + long(to), soundAfter.end(), soundBefore.begin() + long(to)));
    }
}

// A picture whose ancillary data holds a caption packet of `count` bytes that say which frame
// it is; with `count` 0 the picture brings no captions.
std::shared_ptr<TessarayFrameBuffer> captionedPicture(Bytes& picture, uint32_t frame, uint8_t count)
{
    auto buffer = pictureBuffer(picture);
    if (count == 0)
        return buffer;
    FrameBufferMetadata metadata;
    metadata.ancillaryData.reset(new uint8_t[5u + count]);
    uint8_t* packet = metadata.ancillaryData.get();
    const uint8_t head[5] = {0x61, 0x01, 0x00, 0x09, count};
    std::copy(head, head + 5, packet);
    for (uint8_t i = 0; i < count; ++i)
        packet[5 + i] = uint8_t(frame * 31 + i);
    metadata.ancillaryLength = 5u + count;
    buffer->setMetadata(metadata);
    return buffer;
}

// The samples of the movie's caption track.
std::vector<Bytes> captionSamples(const std::string& path)
{
    InputFile input;
    EXPECT_TRUE(input.open(path));
    CachedReader reader(&input);
    mp4::Mp4File movie(reader);
    EXPECT_TRUE(movie.open()) << movie.error();
    std::vector<Bytes> samples;
    for (const mp4::Track& track : movie.tracks()) {
        if (track.mediaDataName != fourCC("c708"))
            continue;
        for (uint64_t id = 1; id <= track.samples.sampleCount(); ++id) {
            Bytes sample(track.samples.locate(id)->size);
            uint32_t size = uint32_t(sample.size());
            EXPECT_TRUE(movie.readSample(track, id, sample.data(), size));
            samples.push_back(sample);
        }
    }
    return samples;
}

// The caption samples of the inserted frames are the inserted frames' own, of whatever size,
// and a frame without captions gets a sample that holds none; the samples around the insert,
// those laid out again behind it in its chunks among them, keep their bytes.
TEST_F(MovInsert, TheInsertReplacesTheCaptionSamplesOfItsFrames)
{
    const std::string path = *s_folder / "captions.mov";
    TessarayEncoderParams params = proResParams();
    params.closedCaptions = 1;
    {
        TessarayMOVWriter writer(true);
        ASSERT_TRUE(writer.open(path, params));
        MediaFixtures sound(TsyResolution::PAL, kMovChannels);
        TessarayTimecode timecode(10, 0, 0, 0, false, 25);
        for (uint32_t i = 0; i < kMovFrames; ++i) {
            Bytes picture = (*s_recorded)[i];
            int32_t bytes = 0;
            ASSERT_TRUE(writer.writeFrame(i, captionedPicture(picture, i, uint8_t(20 + i)), sound.audio(kMovSamples),
                                          timecode, bytes));
            timecode.incrementFrame(25);
        }
        writer.close();
    }
    const std::vector<Bytes> before = captionSamples(path);
    ASSERT_EQ(before.size(), kMovFrames);
    const auto size = std::filesystem::file_size(path);

    TessarayMOVInsertWriter writer;
    ASSERT_TRUE(writer.open(path, params));
    ASSERT_TRUE(writer.seekToFrame(kMovInsertAt));
    // Larger, smaller and no caption packets.
    const uint8_t counts[kMovInsertCount] = {90, 3, 0, 60, 41, 7};
    for (uint32_t i = 0; i < kMovInsertCount; ++i) {
        Bytes picture = (*s_recorded)[kMovInsertAt + i];
        int32_t bytes = 0;
        EXPECT_TRUE(writer.writeFrame(0, captionedPicture(picture, 100 + i, counts[i]), nullptr, {}, bytes)) << i;
    }
    writer.close();

    EXPECT_EQ(std::filesystem::file_size(path), size);
    EXPECT_EQ(decodeErrors(path), "");
    const std::vector<Bytes> after = captionSamples(path);
    ASSERT_EQ(after.size(), kMovFrames);
    for (uint32_t n = 0; n < kMovFrames; ++n) {
        if (n < kMovInsertAt || n >= kMovInsertAt + kMovInsertCount) {
            EXPECT_TRUE(after[n] == before[n]) << "caption sample " << n;
            continue;
        }
        const Bytes& sample = after[n];
        ASSERT_GE(sample.size(), 8u);
        EXPECT_EQ(std::string(sample.begin() + 4, sample.begin() + 8), "ccdp");
        const uint8_t count = counts[n - kMovInsertAt];
        if (count == 0) {
            EXPECT_EQ(sample[8], 0x96) << "a caption distribution packet without captions";
            EXPECT_FALSE(sample == before[n]);
            continue;
        }
        Bytes wanted = {0, 0, 0, uint8_t(count + 8), 'c', 'c', 'd', 'p'};
        for (uint8_t i = 0; i < count; ++i)
            wanted.push_back(uint8_t((100 + n - kMovInsertAt) * 31 + i));
        EXPECT_TRUE(sample == wanted) << "caption sample " << n;
    }
}

// Whatever is refused leaves the movie byte for byte as it was.
TEST_F(MovInsert, MoviesAndFramesItCannotTakeAreRefusedUntouched)
{
    const std::string path = take("refused.mov", false);
    const std::string h264 = *s_folder / "h264.mov";
    ASSERT_EQ(runQuietly("ffmpeg -nostdin -v error -f lavfi -i testsrc2=s=320x240:r=25 -frames:v 10 -c:v libx264 -g 5 -y " +
                         shellQuote(h264)),
              0);
    const Bytes original = readFileBytes(path);
    const Bytes originalH264 = readFileBytes(h264);
    std::filesystem::create_directories(*s_folder / "nomovie");

    struct OpenCase {
        const char* name;
        std::string path;
        void (*change)(TessarayEncoderParams&);
    };
    const OpenCase cases[] = {
        {"OtherCodec", path, [](TessarayEncoderParams& p) { p.codec = TsyCodec::DNxHD; }},
        {"OtherQuality", path, [](TessarayEncoderParams& p) { p.quality = 103; }},
        {"OtherRaster", path, [](TessarayEncoderParams& p) { p.resolution = TsyResolution::HD1080p; }},
        {"OtherRate", path, [](TessarayEncoderParams& p) { p.frameRate = TsyRate::Fps50; }},
        {"FolderWithoutAMovie", *s_folder / "nomovie", [](TessarayEncoderParams& p) { p.wrapper = TsyWrapper::MOVWav; }},
        {"MissingMovie", *s_folder / "missing.mov", [](TessarayEncoderParams&) {}},
        // Set to what the movie holds, so that only its long GOP refuses it.
        {"PicturesCodedFromTheirNeighbours", h264, [](TessarayEncoderParams& p) {
             TessarayMOVReader reader;
             ASSERT_TRUE(reader.open(*s_folder / "h264.mov"));
             bool interlaced = false;
             reader.getCodecInfo(p.codec, p.quality);
             reader.getVideoFormat(p.resolution, p.frameRate, p.pixelFormat, interlaced);
         }},
    };
    for (const OpenCase& c : cases) {
        TessarayEncoderParams params = proResParams();
        c.change(params);
        TessarayMOVInsertWriter writer;
        EXPECT_FALSE(writer.open(c.path, params)) << c.name;
        int32_t bytes = 0;
        Bytes picture = (*s_recorded)[0];
        EXPECT_FALSE(writer.writeFrame(0, pictureBuffer(picture), nullptr, {}, bytes)) << c.name;
    }
    EXPECT_FALSE(std::filesystem::exists(*s_folder / "missing.mov"));

    TessarayMOVInsertWriter writer;
    ASSERT_TRUE(writer.open(path, proResParams()));
    int32_t bytes = 0;
    // A picture one byte larger than the sample it would replace, and a frame past the end.
    Bytes larger((*s_recorded)[3].size() + 1, 0x5A);
    ASSERT_TRUE(writer.seekToFrame(3));
    EXPECT_FALSE(writer.writeFrame(0, pictureBuffer(larger), nullptr, {}, bytes));
    Bytes picture = (*s_recorded)[0];
    ASSERT_TRUE(writer.seekToFrame(kMovFrames));
    EXPECT_FALSE(writer.writeFrame(0, pictureBuffer(picture), nullptr, {}, bytes));
    ASSERT_TRUE(writer.setInsertFrameInfo(TessarayTimecode(9, 59, 59, 24, false, 25)));
    EXPECT_FALSE(writer.writeFrame(0, pictureBuffer(picture), nullptr, {}, bytes));
    writer.close();

    EXPECT_TRUE(readFileBytes(path) == original);
    EXPECT_TRUE(readFileBytes(h264) == originalH264);
}

// An all-intra H.264 movie is taken at the raster and rate the reader reports, whose scan comes
// from the reader's decoder and the writer's from the stream's sequence parameter set.
TEST_F(MovInsert, AllIntraH264MoviesAreTakenAtTheScanTheReaderDecodes)
{
    struct ScanCase {
        const char* name;
        const char* x264;
        bool interlaced;
    };
    const ScanCase cases[] = {
        {"Progressive", "keyint=1", false},
        {"Interlaced", "keyint=1:interlaced=1:tff=1", true},
    };
    for (const ScanCase& c : cases) {
        std::string path = *s_folder / c.name;
        path += ".mov";
        std::string command = "ffmpeg -nostdin -v error -f lavfi -i testsrc2=s=1920x1080:r=25 -frames:v 2 -c:v libx264 "
                              "-preset ultrafast -x264-params ";
        command += c.x264;
        command += " -y " + shellQuote(path);
        ASSERT_EQ(runQuietly(command), 0) << c.name;
        TessarayEncoderParams params = proResParams();
        bool interlaced = false;
        {
            TessarayMOVReader reader;
            ASSERT_TRUE(reader.open(path)) << c.name;
            reader.getCodecInfo(params.codec, params.quality);
            reader.getVideoFormat(params.resolution, params.frameRate, params.pixelFormat, interlaced);
        }
        EXPECT_EQ(interlaced, c.interlaced) << c.name;
        TessarayMOVInsertWriter writer;
        EXPECT_TRUE(writer.open(path, params)) << c.name;
    }
}

} // namespace
