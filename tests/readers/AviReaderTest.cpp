// The AVI reader on files laid out byte by byte: what it reports for rates, field counts, extra
// stream chunks and sound formats the system's writer never makes, how it finds a frame's sound
// across chunks, how it reads files with a legacy index only (FFmpeg's, DV among them), and what
// it does with files that lack both indexes or are damaged.

#include "AviTestFiles.h"

#include "../support/LogCapture.h"
#include "../support/RunTool.h"
#include "../support/TempFolder.h"

#include "decode/DecoderChoice.h"
#include "readers/TessarayAviReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numeric>

namespace {

Bytes filled(size_t size, uint8_t first)
{
    Bytes bytes(size);
    std::iota(bytes.begin(), bytes.end(), first);
    return bytes;
}

// Three 64-byte pictures and stereo 24-bit sound in chunks of `chunkSamples` samples each.
CraftedAvi smallFile(std::vector<uint32_t> chunkSamples = {1000, 1000})
{
    CraftedAvi avi;
    for (uint8_t n = 0; n < 3; ++n)
        avi.pictures.push_back(filled(64, uint8_t(n * 64)));
    uint8_t next = 1;
    for (uint32_t samples : chunkSamples) {
        avi.soundChunks.push_back(filled(size_t(samples) * 6, next));
        next = uint8_t(next + 17);
    }
    return avi;
}

std::string writeAvi(const TempFolder& folder, const Bytes& bytes)
{
    const std::string path = folder / "crafted.avi";
    writeFileBytes(path, bytes);
    return path;
}

// Reads every frame with its sound and timecode and gives every buffer back.
void readEveryFrame(TessarayAviReader& reader)
{
    for (uint32_t n = 0; n < reader.getNumFrames(); ++n) {
        TessarayFrameBuffer* video = nullptr;
        TessarayAudioFrameBuffer* audio = nullptr;
        TessarayTimecode timecode;
        if (reader.readFrame(n, &video, &audio, &timecode, false, false)) {
            EXPECT_TRUE(reader.releaseVideoFrame(video));
        }
        reader.releaseAudioFrame(audio);
    }
}

struct ReportCase {
    const char* name;
    std::function<void(CraftedAvi&)> change;
    TessarayFramerate_t rate;
    bool interlaced;
    TessarayCodec codec;
    TessarayPixelFormat_t pixelFormat;
    int32_t audioChannels;
};

class AviReaderReports : public testing::TestWithParam<ReportCase> {};

TEST_P(AviReaderReports, TheCodesOfTheStreamHeaders)
{
    const ReportCase& row = GetParam();
    CraftedAvi avi = smallFile();
    row.change(avi);
    TempFolder folder;
    TessarayAviReader reader;
    ASSERT_TRUE(reader.open(writeAvi(folder, avi.bytes())));
    EXPECT_EQ(reader.getFrameRate(), row.rate);
    EXPECT_EQ(reader.isInterlaced(), row.interlaced);
    EXPECT_EQ(reader.getCodec(), row.codec);
    EXPECT_EQ(reader.getPixelFormat(), row.pixelFormat);
    EXPECT_EQ(reader.getNumAudioChannels(), row.audioChannels);
    EXPECT_EQ(reader.getNumFrames(), 3u);
    EXPECT_EQ(reader.getWrappingFormat(), TsyWrapper::AVI);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, AviReaderReports,
    testing::Values(
        ReportCase{"Rate25", [](CraftedAvi&) {}, TsyRate::Fps25, false, TsyCodec::Uncompressed, TsyPixelFormat::YUV8, 2},
        ReportCase{"Rate2997",
                   [](CraftedAvi& a) {
                       a.rate = 30000;
                       a.scale = 1001;
                   },
                   TsyRate::Fps29_97, false, TsyCodec::Uncompressed, TsyPixelFormat::YUV8, 2},
        ReportCase{"Rate2997TwoFields",
                   [](CraftedAvi& a) {
                       a.rate = 30000;
                       a.scale = 1001;
                       a.fieldsPerFrame = 2;
                   },
                   TsyRate::Fps59_94, true, TsyCodec::Uncompressed, TsyPixelFormat::YUV8, 2},
        ReportCase{"Rate50", [](CraftedAvi& a) { a.rate = 50; }, TsyRate::Fps50, false, TsyCodec::Uncompressed,
                   TsyPixelFormat::YUV8, 2},
        ReportCase{"Rate5994",
                   [](CraftedAvi& a) {
                       a.rate = 60000;
                       a.scale = 1001;
                       a.compression = "v210";
                   },
                   TsyRate::Fps59_94, false, TsyCodec::Uncompressed, TsyPixelFormat::YUV10, 2},
        ReportCase{"Width720IsInterlacedWhateverItsFields",
                   [](CraftedAvi& a) {
                       a.width = 720;
                       a.fieldsPerFrame = 1;
                       a.compression = "r210";
                   },
                   TsyRate::Fps50, true, TsyCodec::Uncompressed, TsyPixelFormat::RGB10, 2},
        ReportCase{"LongStreamHeaderAndOddNameChunk",
                   [](CraftedAvi& a) {
                       a.streamHeaderSize = 64;
                       a.oddNameChunk = true;
                   },
                   TsyRate::Fps25, false, TsyCodec::Uncompressed, TsyPixelFormat::YUV8, 2},
        ReportCase{"ExtensibleSound", [](CraftedAvi& a) { a.audioTag = 0xFFFE; }, TsyRate::Fps25, false,
                   TsyCodec::Uncompressed, TsyPixelFormat::YUV8, 2},
        // The float sound format is taken for the picture format, which the picture list after
        // it then describes again.
        ReportCase{"FloatSoundBeforeThePictures",
                   [](CraftedAvi& a) {
                       a.audioTag = 3;
                       a.bitsPerSample = 32;
                       a.soundListFirst = true;
                   },
                   TsyRate::Fps25, false, TsyCodec::Uncompressed, TsyPixelFormat::YUV8, 0},
        // One frame of 65535 channels of 4-byte samples would be larger than the whole file.
        ReportCase{"SoundLargerThanTheFile",
                   [](CraftedAvi& a) {
                       a.channels = 65535;
                       a.bitsPerSample = 32;
                   },
                   TsyRate::Fps25, false, TsyCodec::Uncompressed, TsyPixelFormat::YUV8, 0},
        ReportCase{"CineFormWhoseFirstSampleDoesNotProbe", [](CraftedAvi& a) { a.compression = "CFHD"; },
                   TsyRate::Fps25, false, TsyCodec::CineForm, TsyPixelFormat::YUV8, 2}),
    [](const testing::TestParamInfo<ReportCase>& info) { return std::string(info.param.name); });

// What ffmpeg stores of a file's stream `map` ("0:v", "0:a"), copied out as it stands.
Bytes storedByFfmpeg(const std::string& path, const char* map, const char* format)
{
    const std::string out = runTool("ffmpeg -nostdin -v error -i " + shellQuote(path) + " -map " + map +
                                    " -c copy -f " + format + " -");
    return Bytes(out.begin(), out.end());
}

// Every frame's picture is the stream's chunk as ffmpeg copies it out, and the frames' sound, in
// order, is the sound stream as ffmpeg copies it out, as far as that reaches.
void expectFramesAsFfmpegStoresThem(TessarayAviReader& reader, const std::string& path, size_t pictureBytes)
{
    const Bytes pictures = storedByFfmpeg(path, "0:v", "rawvideo");
    const Bytes sound = storedByFfmpeg(path, "0:a?", "s16le");
    ASSERT_EQ(pictures.size(), pictureBytes * reader.getNumFrames());
    size_t soundAt = 0;
    for (uint32_t n = 0; n < reader.getNumFrames(); ++n) {
        TessarayFrameBuffer* video = nullptr;
        TessarayAudioFrameBuffer* audio = nullptr;
        ASSERT_TRUE(reader.readFrame(n, &video, &audio, nullptr, false, false)) << n;
        EXPECT_TRUE(std::equal(video->data(), video->data() + video->size(),
                               pictures.begin() + long(pictureBytes * n), pictures.begin() + long(pictureBytes * (n + 1))))
            << "picture " << n;
        reader.releaseVideoFrame(video);
        // A frame whose sound starts past the stream's end has none.
        if (reader.getNumAudioChannels() > 0 && soundAt < sound.size()) {
            ASSERT_NE(audio, nullptr) << n;
            const size_t compared = std::min(audio->size(), sound.size() - std::min(sound.size(), soundAt));
            EXPECT_TRUE(std::equal(audio->data(), audio->data() + compared, sound.begin() + long(soundAt)))
                << "sound of frame " << n;
            soundAt += audio->size();
        }
        reader.releaseAudioFrame(audio);
    }
    EXPECT_EQ(soundAt > 0, reader.getNumAudioChannels() > 0);
}

// FFmpeg's AVI muxer writes only a legacy index into a small file, its offsets counted from the
// 'movi' list; the laid-out file's legacy index counts them from the start of the file.
TEST(AviReader, FilesWithALegacyIndexOnlyReadFrameExact)
{
    TempFolder folder;
    const std::string made = folder / "ffmpeg.avi";
    ASSERT_EQ(runQuietly("ffmpeg -v error -f lavfi -i testsrc2=size=64x32:rate=25,noise=alls=12:allf=t "
                         "-f lavfi -i sine=frequency=1000:sample_rate=48000:duration=0.1 -frames:v 3 -c:v rawvideo "
                         "-pix_fmt uyvy422 -vtag UYVY -c:a pcm_s16le -ac 2 " +
                         shellQuote(made)),
              0);
    {
        TessarayAviReader reader;
        ASSERT_TRUE(reader.open(made));
        EXPECT_EQ(reader.getNumFrames(), 3u);
        EXPECT_EQ(reader.getNumAudioChannels(), 2);
        expectFramesAsFfmpegStoresThem(reader, made, 64 * 32 * 2);
    }
    CraftedAvi legacy = smallFile();
    legacy.openDmlIndex = false;
    TessarayAviReader reader;
    ASSERT_TRUE(reader.open(writeAvi(folder, legacy.bytes())));
    ASSERT_EQ(reader.getNumFrames(), 3u);
    for (uint32_t n = 0; n < 3; ++n) {
        TessarayFrameBuffer* video = nullptr;
        ASSERT_TRUE(reader.readFrame(n, &video, nullptr, nullptr, false, false));
        EXPECT_EQ(Bytes(video->data(), video->data() + video->size()), legacy.pictures[n]);
        reader.releaseVideoFrame(video);
    }
}

void renameChunk(Bytes& bytes, const char* from, const char* to)
{
    const auto found = std::search(bytes.begin(), bytes.end(), from, from + 4);
    ASSERT_NE(found, bytes.end());
    std::copy_n(to, 4, found);
}

// Offset of the last `id` in the file plus `delta`: the legacy index follows the data it lists.
size_t lastAt(const Bytes& bytes, const char* id, size_t delta)
{
    const auto found = std::find_end(bytes.begin(), bytes.end(), id, id + 4);
    return size_t(found - bytes.begin()) + delta;
}

void store32(Bytes& bytes, size_t offset, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[offset + size_t(i)] = uint8_t(value >> (8 * i));
}

// Entries that name no stream's data chunk ('rec ' lists) are passed over, also in deciding where
// the offsets count from.
TEST(AviReader, LegacyIndexEntriesOfListsArePassedOver)
{
    CraftedAvi legacy = smallFile();
    legacy.openDmlIndex = false;
    Bytes bytes = legacy.bytes();
    std::copy_n("rec ", 4, bytes.begin() + long(lastAt(bytes, "idx1", 8)));
    TempFolder folder;
    TessarayAviReader reader;
    ASSERT_TRUE(reader.open(writeAvi(folder, bytes)));
    ASSERT_EQ(reader.getNumFrames(), 2u);
    TessarayFrameBuffer* video = nullptr;
    ASSERT_TRUE(reader.readFrame(0, &video, nullptr, nullptr, false, false));
    EXPECT_EQ(Bytes(video->data(), video->data() + video->size()), legacy.pictures[1]);
    reader.releaseVideoFrame(video);
}

TEST(AviReader, ALegacyIndexEntryPastTheEndFailsItsFrameAlone)
{
    CraftedAvi legacy = smallFile();
    legacy.openDmlIndex = false;
    Bytes bytes = legacy.bytes();
    // The second entry's chunk starts past the end; the third one's size runs past it.
    const size_t entries = lastAt(bytes, "idx1", 8);
    store32(bytes, entries + 16 + 8, 0xFFFFFF00u);
    store32(bytes, entries + 32 + 12, uint32_t(bytes.size()));
    TempFolder folder;
    TessarayAviReader reader;
    ASSERT_TRUE(reader.open(writeAvi(folder, bytes)));
    ASSERT_EQ(reader.getNumFrames(), 3u);
    TessarayFrameBuffer* video = nullptr;
    LogCapture log;
    EXPECT_FALSE(reader.readFrame(1, &video, nullptr, nullptr, false, false));
    EXPECT_FALSE(reader.readFrame(2, &video, nullptr, nullptr, false, false));
    EXPECT_EQ(video, nullptr);
    const std::string logged = log.text();
    EXPECT_NE(logged.find("frame 1 (64 bytes at offset 4294967048)"), std::string::npos) << logged;
    EXPECT_NE(logged.find("frame 2 ("), std::string::npos);
    ASSERT_TRUE(reader.readFrame(0, &video, nullptr, nullptr, false, false));
    EXPECT_EQ(Bytes(video->data(), video->data() + video->size()), legacy.pictures[0]);
    reader.releaseVideoFrame(video);
}

struct DvCase {
    const char* name;
    const char* size;
    const char* rate;
    const char* pixelFormat;
    TessarayResolution_t resolution;
    TessarayFramerate_t frameRate; // the field-rate code of interlaced pictures
    size_t frameBytes;
};

class AviReaderDv : public testing::TestWithParam<DvCase> {};

// FFmpeg's 25 Mbit DV in AVI ('dvsd', a legacy index only, PCM sound): the reader reports the DV
// codec, the standard-definition raster, interlace and the sound; every frame is the stored DV
// frame, and the system's DV decoder makes of it ffmpeg's own picture: the luma exactly, the
// chroma upsampled to 4:2:2 by another filter. NTSC pictures come out 486 lines high, six black
// lines above the 480 coded ones.
TEST_P(AviReaderDv, ReportsDecodesAndReadsFrameExact)
{
    const DvCase& row = GetParam();
    TempFolder folder;
    const std::string path = folder / "dv.avi";
    ASSERT_EQ(runQuietly(std::string("ffmpeg -v error -f lavfi -i testsrc2=size=") + row.size + ":rate=" + row.rate +
                         ",noise=alls=12:allf=t -f lavfi -i sine=frequency=1000:sample_rate=48000 -frames:v 4 "
                         "-vf setfield=bff -c:v dvvideo -pix_fmt " + row.pixelFormat +
                         " -c:a pcm_s16le -ac 2 -shortest " + shellQuote(path)),
              0);
    TessarayAviReader reader;
    ASSERT_TRUE(reader.open(path));
    EXPECT_EQ(reader.getCodec(), TsyCodec::DV);
    EXPECT_EQ(reader.getPixelFormat(), TsyPixelFormat::YUV8);
    EXPECT_EQ(reader.getResolution(), row.resolution);
    EXPECT_EQ(reader.getFrameRate(), row.frameRate);
    EXPECT_TRUE(reader.isInterlaced());
    EXPECT_EQ(reader.getNumFrames(), 4u);
    EXPECT_EQ(reader.getNumAudioChannels(), 2);
    // The sound is stored and handed out as 16-bit little-endian samples.
    EXPECT_FALSE(reader.isAudioBigEndian());
    EXPECT_EQ(reader.getAudioBytesPerSample(), 2);
    expectFramesAsFfmpegStoresThem(reader, path, row.frameBytes);

    const std::string theirs =
        runTool("ffmpeg -nostdin -v error -i " + shellQuote(path) + " -map 0:v -pix_fmt uyvy422 -f rawvideo -");
    DecoderClip clip;
    clip.codec = reader.getCodec();
    clip.resolution = reader.getResolution();
    clip.frameRate = reader.getFrameRate();
    clip.pixelFormat = reader.getPixelFormat();
    const std::unique_ptr<TessarayVideoDecoder> decoder = makeThreadDecoder(clip);
    ASSERT_TRUE(decoder);
    ASSERT_EQ(decoder->open(), TSY_OK);
    const size_t pitch = 720 * 2;
    const size_t theirLines = theirs.size() / pitch / reader.getNumFrames();
    ASSERT_EQ(theirs.size(), pitch * theirLines * reader.getNumFrames());
    ASSERT_EQ(decoder->pitch(), pitch);
    const size_t blank = size_t(decoder->height()) - theirLines;
    ASSERT_EQ(blank, row.resolution == TsyResolution::NTSC ? 6u : 0u);
    std::vector<uint8_t> picture(decoder->frameSize());
    for (uint32_t n = 0; n < reader.getNumFrames(); ++n) {
        TessarayFrameBuffer* video = nullptr;
        ASSERT_TRUE(reader.readFrame(n, &video, nullptr, nullptr, false, false));
        ASSERT_EQ(decoder->decode(video->data(), video->size(), picture.data()), TSY_OK) << n;
        reader.releaseVideoFrame(video);
        const auto* expected = reinterpret_cast<const uint8_t*>(theirs.data()) + pitch * theirLines * n;
        EXPECT_TRUE(std::all_of(picture.begin(), picture.begin() + long(pitch * blank),
                                [&, i = size_t(0)](uint8_t b) mutable { return b == (i++ % 2 ? 16 : 128); }));
        size_t lumaDifferences = 0;
        double chromaSquares = 0;
        for (size_t i = 0; i < pitch * theirLines; ++i) {
            const int difference = int(picture[pitch * blank + i]) - int(expected[i]);
            if (i % 2)
                lumaDifferences += difference != 0;
            else
                chromaSquares += difference * difference;
        }
        EXPECT_EQ(lumaDifferences, 0u) << "frame " << n;
        const double chromaPsnr = 10 * std::log10(255.0 * 255.0 / std::max(chromaSquares / double(pitch * theirLines / 2), 1e-9));
        EXPECT_GE(chromaPsnr, 40.0) << "frame " << n;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, AviReaderDv,
    testing::Values(DvCase{"Pal420", "720x576", "25", "yuv420p", TsyResolution::PAL, TsyRate::Fps50, 144000},
                    DvCase{"Pal411", "720x576", "25", "yuv411p", TsyResolution::PAL, TsyRate::Fps50, 144000},
                    DvCase{"Ntsc411", "720x480", "30000/1001", "yuv411p", TsyResolution::NTSC, TsyRate::Fps59_94,
                           120000}),
    [](const testing::TestParamInfo<DvCase>& info) { return std::string(info.param.name); });

TEST(AviReader, PicturesIndexedAsNonKeyFramesReadWhole)
{
    CraftedAvi avi = smallFile();
    avi.videoSizeFlags = 0x80000000u;
    TempFolder folder;
    TessarayAviReader reader;
    ASSERT_TRUE(reader.open(writeAvi(folder, avi.bytes())));
    for (uint32_t n = 0; n < 3; ++n) {
        TessarayFrameBuffer* video = nullptr;
        ASSERT_TRUE(reader.readFrame(n, &video, nullptr, nullptr, false, false));
        EXPECT_EQ(Bytes(video->data(), video->data() + video->size()), avi.pictures[n]);
        reader.releaseVideoFrame(video);
    }
}

TEST(AviReader, AFramesSoundComesFromTheChunksThatHoldIt)
{
    // 29.97: frame 1 covers samples 1602 to 3202, across the second and third chunks.
    CraftedAvi avi = smallFile({1500, 700, 3000});
    avi.rate = 30000;
    avi.scale = 1001;
    Bytes sound;
    for (const Bytes& chunk : avi.soundChunks)
        sound.insert(sound.end(), chunk.begin(), chunk.end());
    TempFolder folder;
    TessarayAviReader reader;
    ASSERT_TRUE(reader.open(writeAvi(folder, avi.bytes())));
    TessarayFrameBuffer* video = nullptr;
    TessarayAudioFrameBuffer* audio = nullptr;
    ASSERT_TRUE(reader.readFrame(1, &video, &audio, nullptr, false, false));
    ASSERT_NE(audio, nullptr);
    EXPECT_EQ(audio->channelCount(), 2u);
    EXPECT_EQ(audio->sampleCount(), 1601u);
    EXPECT_EQ(audio->bytesPerSample(), 3u);
    EXPECT_EQ(Bytes(audio->data(), audio->data() + audio->size()),
              Bytes(sound.begin() + 1602 * 6, sound.begin() + 3203 * 6));
    reader.releaseVideoFrame(video);
    reader.releaseAudioFrame(audio);
}

TEST(AviReader, SoundPastTheLastChunkIsSilenceNotAnEarlierFramesSound)
{
    // 25 frames a second take 1920 samples each; the sound ends 400 samples into frame 1.
    CraftedAvi avi = smallFile({2320});
    TempFolder folder;
    TessarayAviReader reader;
    ASSERT_TRUE(reader.open(writeAvi(folder, avi.bytes())));
    // Frame 0's sound goes back to the page pool, which lends the block again for frame 1.
    for (uint32_t n = 0; n < 2; ++n) {
        TessarayFrameBuffer* video = nullptr;
        TessarayAudioFrameBuffer* audio = nullptr;
        ASSERT_TRUE(reader.readFrame(n, &video, &audio, nullptr, false, false));
        ASSERT_NE(audio, nullptr);
        ASSERT_EQ(audio->size(), 1920u * 6);
        const Bytes& stored = avi.soundChunks[0];
        const size_t from = n * 1920 * 6, kept = std::min<size_t>(stored.size() - from, 1920 * 6);
        EXPECT_TRUE(std::equal(stored.begin() + long(from), stored.begin() + long(from + kept), audio->data()));
        EXPECT_TRUE(std::all_of(audio->data() + kept, audio->data() + audio->size(), [](uint8_t b) { return b == 0; }))
            << "frame " << n;
        reader.releaseVideoFrame(video);
        reader.releaseAudioFrame(audio);
    }
}

// Offset of the first `id` in the file plus `delta`.
size_t at(const Bytes& bytes, const char* id, size_t delta)
{
    const auto found = std::search(bytes.begin(), bytes.end(), id, id + 4);
    return size_t(found - bytes.begin()) + delta;
}

struct DamageCase {
    const char* name;
    std::function<void(Bytes&)> damage;
    const char* logged;
    uint32_t videoIndexRepeats = 1;
    bool legacyIndex = false; // the file has a legacy index in place of OpenDML ones
};

class AviReaderDamage : public testing::TestWithParam<DamageCase> {};

TEST_P(AviReaderDamage, RefusesTheFileNamingWhatIsWrong)
{
    const DamageCase& row = GetParam();
    CraftedAvi avi = smallFile();
    avi.videoIndexRepeats = row.videoIndexRepeats;
    avi.openDmlIndex = !row.legacyIndex;
    Bytes bytes = avi.bytes();
    row.damage(bytes);
    TempFolder folder;
    TessarayAviReader reader;
    LogCapture log;
    EXPECT_FALSE(reader.open(writeAvi(folder, bytes)));
    const std::string logged = log.text();
    EXPECT_NE(logged.find(row.logged), std::string::npos) << logged;
    EXPECT_EQ(reader.getNumFrames(), 0u);
    EXPECT_EQ(reader.getNumVideoChannels(), 0);
    bool drop = true;
    TessarayTimecode start;
    EXPECT_FALSE(reader.getStartTimecode(drop, start));
    EXPECT_FALSE(drop);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, AviReaderDamage,
    testing::Values(
        DamageCase{"Truncated", [](Bytes& b) { b.erase(b.end() - 10, b.end()); }, "does not start with a whole RIFF chunk"},
        DamageCase{"SuperIndexCountsMoreThanItHolds", [](Bytes& b) { store32(b, at(b, "indx", 12), 1000); },
                   "the super index lists 1000 standard indexes"},
        DamageCase{"StandardIndexCountsMoreThanItHolds", [](Bytes& b) { store32(b, at(b, "ix00", 12), 1000); },
                   "lists 1000 chunks, more than its"},
        DamageCase{"StandardIndexPastTheEnd", [](Bytes& b) { store32(b, at(b, "indx", 32), 0x7FFFFFF0); },
                   "standard index 0 at offset 2147483632 is not a whole chunk"},
        DamageCase{"StreamChunkLargerThanItsList", [](Bytes& b) { store32(b, at(b, "strf", 4), 4000); },
                   "'strf' of 4000 bytes is larger than its list"},
        // Each entry alone is sound; together they list more frames than the file has chunks.
        DamageCase{"SuperIndexNamesOneStandardIndexOverAndOver", [](Bytes&) {}, "its indexes list", 4000},
        DamageCase{"UnknownCompression", [](Bytes& b) { std::copy_n("DIVX", 4, b.begin() + long(at(b, "strf", 24))); },
                   "pictures of compression"},
        DamageCase{"NeitherIndex", [](Bytes& b) { renameChunk(b, "idx1", "JUNK"); },
                   "no legacy index ('idx1') follows the 'movi' list", 1, true},
        DamageCase{"LegacyIndexLargerThanTheFile", [](Bytes& b) { store32(b, lastAt(b, "idx1", 4), 0x10000); },
                   "after the 'movi' list ('idx1', 65536 bytes) is damaged or runs past the end", 1, true},
        // Neither from the 'movi' list nor from the start of the file is there a chunk there.
        DamageCase{"LegacyIndexPointsAtNoChunk", [](Bytes& b) { store32(b, lastAt(b, "idx1", 16), 3); },
                   "the first entry of the legacy index ('00dc' at offset 3) points at no such chunk", 1, true},
        DamageCase{"LegacyIndexPointsPastTheEnd", [](Bytes& b) { store32(b, lastAt(b, "idx1", 16), 0xFFFFFFF0u); },
                   "points at no such chunk", 1, true}),
    [](const testing::TestParamInfo<DamageCase>& info) { return std::string(info.param.name); });

TEST(AviReader, AFrameWhoseChunkLiesPastTheEndFailsAloneWithItsNumber)
{
    Bytes bytes = smallFile().bytes();
    // The second picture's index entry points beyond the file.
    store32(bytes, at(bytes, "ix00", 32 + 8), uint32_t(bytes.size()));
    TempFolder folder;
    TessarayAviReader reader;
    ASSERT_TRUE(reader.open(writeAvi(folder, bytes)));
    TessarayFrameBuffer* video = nullptr;
    LogCapture log;
    EXPECT_FALSE(reader.readFrame(1, &video, nullptr, nullptr, false, false));
    EXPECT_EQ(video, nullptr);
    EXPECT_NE(log.text().find("frame 1 (64 bytes at offset"), std::string::npos);
    ASSERT_TRUE(reader.readFrame(2, &video, nullptr, nullptr, false, false));
    reader.releaseVideoFrame(video);
}

TEST(AviReader, TruncatedAndByteFlippedCopiesNeverCrash)
{
    CraftedAvi legacy = smallFile();
    legacy.openDmlIndex = false;
    // Through the OpenDML indexes, and through a legacy index.
    for (const auto& [whole, index] : {std::pair{smallFile().bytes(), "ix00"}, std::pair{legacy.bytes(), "idx1"}}) {
        SCOPED_TRACE(index);
        TempFolder folder;
        TessarayAviReader reader;
        LogCapture quiet;
        for (size_t length = 0; length < whole.size(); length += 13)
            EXPECT_FALSE(reader.open(writeAvi(folder, Bytes(whole.begin(), whole.begin() + long(length)))));
        // Every byte of the headers and of the indexes, flipped whole and in its top bit.
        std::vector<size_t> offsets(at(whole, "movi", 4));
        std::iota(offsets.begin(), offsets.end(), size_t(0));
        for (size_t offset = lastAt(whole, index, 0); offset < whole.size(); ++offset)
            offsets.push_back(offset);
        for (size_t offset : offsets) {
            for (uint8_t flip : {uint8_t(0xFF), uint8_t(0x80)}) {
                Bytes damaged = whole;
                damaged[offset] ^= flip;
                if (reader.open(writeAvi(folder, damaged)))
                    readEveryFrame(reader);
            }
        }
        reader.close();
        // The reader still opens a sound file after all of them.
        ASSERT_TRUE(reader.open(writeAvi(folder, whole)));
        EXPECT_EQ(reader.getNumFrames(), 3u);
        EXPECT_EQ(reader.getNumAudioChannels(), 2);
    }
}

} // namespace
