// The DPX writer: frame files named after their timecode that ffmpeg reads with the header
// values of the raster and range, one mono 24-bit WAV file a channel, no frame that replaces
// another, and a take killed or stopped by a full disk that keeps every frame with its sound.

#include "InsertFixtures.h"

#include "../support/ForkedChild.h"
#include "../support/RunTool.h"
#include "../support/TempFolder.h"

#include "video/ByteIo.h"
#include "writers/MediaFileWriterFactory.h"
#include "writers/dpx/TessarayDPXWriter.h"
#include "writers/insert/TessarayDPXInsertWriter.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <map>

namespace {

constexpr int32_t kWidth = 720;
constexpr int32_t kHeight = 576;
constexpr uint32_t kChannels = 8;
constexpr uint32_t kSamples = 1920;

// 10-bit RGB words as the encoder gives them: big-endian, the samples in the low 30 bits.
Bytes rgb10Picture(uint32_t frame)
{
    Bytes picture(size_t{kWidth} * kHeight * 4);
    for (size_t i = 0; i < picture.size(); i += 4)
        byteio::storeBe32(picture.data() + i, uint32_t(i * 2654435761u + frame) & 0x3FFFFFFF);
    return picture;
}

TessarayEncoderParams dpxTakeParams()
{
    TessarayEncoderParams params;
    params.resolution = TsyResolution::PALp;
    params.frameRate = TsyRate::Fps25;
    params.pixelFormat = TsyPixelFormat::RGB10;
    params.codec = TsyCodec::DPX;
    params.wrapper = TsyWrapper::DPX;
    params.numAudioChannels = 2;
    return params;
}

// `count` frames from 01:00:00:`first`, pictures and 16-bit sound of `channels` channels
// numbered from `seed`.
void writeDpxFrames(TessarayMediaFileWriter& writer, uint32_t first, uint32_t count, uint32_t seed,
                    uint32_t channels = 2)
{
    TessarayTimecode timecode(1, 0, 0, int32_t(first), false, 25);
    for (uint32_t i = 0; i < count; ++i) {
        Bytes picture = rgb10Picture(seed + i);
        Bytes pcm = soundSamples(seed + i, channels, kSamples, 2);
        int32_t bytes = 0;
        EXPECT_TRUE(writer.writeFrame(i, pictureBuffer(picture), soundBuffer(pcm, channels, 2), timecode, bytes)) << i;
        timecode.incrementFrame(25);
    }
}

// A new take of those frames in `folder`.
void writeDpxTake(const std::string& folder, uint32_t first, uint32_t count, uint32_t seed)
{
    TessarayDPXWriter writer;
    ASSERT_TRUE(writer.open(folder, dpxTakeParams()));
    writeDpxFrames(writer, first, count, seed);
    writer.close();
}

std::map<std::string, Bytes> folderBytes(const std::string& folder)
{
    std::map<std::string, Bytes> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        files[entry.path().filename().string()] = readFileBytes(entry.path().string());
    return files;
}

} // namespace

TEST(DpxWriter, AHeadRangeTakeReadsBackWithItsHeaderSoundAndNames)
{
    TempFolder folder;
    const std::string take = folder / "take";
    TessarayEncoderParams params = dpxTakeParams();
    params.resolution = TsyResolution::PAL; // 720x576 interlaced
    params.frameRate = TsyRate::Fps50;
    params.wrapper = TsyWrapper::DPXHeadRange;
    params.numAudioChannels = int32_t(kChannels);
    params.tapeName = "REEL7";
    TessarayDPXWriter writer;
    ASSERT_TRUE(writer.open(take, params));
    std::vector<WriterFileEntry> files;
    writer.getFileList(files);
    EXPECT_EQ(files, (std::vector<WriterFileEntry>{{take, TsyMediaFileType::DPXFolder}}));

    writeDpxFrames(writer, 0, 3, 0, kChannels);
    // A repeated timecode fails its frame and leaves the file of the first.
    const std::string firstFile = take + "/take.00090000.dpx";
    ASSERT_TRUE(std::filesystem::exists(firstFile));
    const Bytes written = readFileBytes(firstFile);
    Bytes again = rgb10Picture(9);
    int32_t bytes = 0;
    EXPECT_FALSE(writer.writeFrame(3, pictureBuffer(again), nullptr, TessarayTimecode(1, 0, 0, 0, false, 25), bytes));
    EXPECT_TRUE(readFileBytes(firstFile) == written);
    writer.close();

    EXPECT_EQ(runTool("ffprobe -v error -show_entries stream=codec_name,width,height -of csv=p=0 " + shellQuote(firstFile)),
              "dpx,720,576\n");
    EXPECT_EQ(runTool("ffmpeg -v error -start_number 90000 -i " + shellQuote(take + "/take.%08d.dpx") +
                      " -f null - 2>&1"),
              "");
    ASSERT_EQ(written.size(), 2048 + size_t{kWidth} * kHeight * 4);
    struct Field {
        size_t offset;
        Bytes bytes;
    };
    const Field fields[] = {
        {0, {'S', 'D', 'P', 'X'}},       {4, {0, 0, 8, 0}},           {8, {'V', '2', '.', '0'}},
        {16, {0, 0x19, 0x58, 0}},        {260, {'R', 'E', 'E', 'L', '7'}},
        {784, {0, 0, 0, 64}},            {792, {0, 0, 0x03, 0xAC}},   {800, {50, 10, 7, 10, 0, 1}},
        {1920, {0x01, 0x00, 0x00, 0x00}}, {1930, {2}},                 {1940, {0x41, 0xC8, 0, 0}},
    };
    for (const Field& field : fields)
        EXPECT_TRUE(std::equal(field.bytes.begin(), field.bytes.end(), written.begin() + long(field.offset))) << field.offset;
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(written.data()) + 136 + 11, 11), "01:00:00:00");
    // The samples move to the top 30 bits of their words.
    const Bytes first = rgb10Picture(0);
    EXPECT_EQ(byteio::loadBe32(written.data() + 2048 + 4 * 1001), byteio::loadBe32(first.data() + 4 * 1001) << 2);

    for (uint32_t c = 0; c < kChannels; ++c)
        EXPECT_TRUE(std::filesystem::exists(take + "/take_0" + std::to_string(c) + ".wav")) << c;
    for (uint32_t c : {0u, kChannels - 1}) {
        const std::string wav = take + "/take_0" + std::to_string(c) + ".wav";
        EXPECT_EQ(runTool("ffprobe -v error -show_entries stream=codec_name,channels,sample_rate,duration_ts -of csv=p=0 " +
                          shellQuote(wav)),
                  "pcm_s24le,48000,1," + std::to_string(3 * kSamples) + "\n")
            << c;
    }
    const Bytes wav = readFileBytes(take + "/take_00.wav");
    ASSERT_GT(wav.size(), 705u);
    // A 16-bit sample gains a zero low byte.
    const Bytes pcm = soundSamples(0, kChannels, kSamples, 2);
    EXPECT_EQ((Bytes{wav.begin() + 702, wav.begin() + 705}), (Bytes{0x00, pcm[0], pcm[1]}));
}

TEST(DpxInsertWriter, AnInsertRewritesItsFramesAndSamplesInPlace)
{
    TempFolder folder;
    const std::string take = folder / "take";
    writeDpxTake(take, 0, 5, 0);
    // What the same frames look like in a new take.
    const std::string expected = folder / "expected";
    writeDpxTake(expected, 2, 2, 100);
    const auto before = folderBytes(take);
    const auto wanted = folderBytes(expected);

    // Another rate, and a folder without frames, are refused untouched.
    TessarayEncoderParams params = dpxTakeParams();
    params.frameRate = TsyRate::Fps50;
    TessarayDPXInsertWriter refused;
    EXPECT_FALSE(refused.open(take, params));
    EXPECT_FALSE(refused.open(folder / "none", dpxTakeParams()));

    params = dpxTakeParams();
    params.audioRouting = {{3, 0}, {2, 1}}; // channel 1 keeps the take's sound
    auto writer = createMediaFileWriter(TsyWrapper::DPX, TsyCodec::DPX, true, false);
    ASSERT_TRUE(writer && writer->open(take, params));
    ASSERT_TRUE(writer->setInsertFrameInfo(TessarayTimecode(1, 0, 0, 2, false, 25)));
    writeDpxFrames(*writer, 2, 2, 100);
    int32_t bytes = 0;
    Bytes picture = rgb10Picture(0);
    ASSERT_TRUE(writer->seekToFrame(5));
    EXPECT_FALSE(writer->writeFrame(0, pictureBuffer(picture), nullptr, {}, bytes)) << "past the last frame";
    writer->close();

    const auto after = folderBytes(take);
    ASSERT_EQ(after.size(), before.size());
    for (const auto& [name, bytesBefore] : before) {
        SCOPED_TRACE(name);
        const Bytes& now = after.at(name);
        ASSERT_EQ(now.size(), bytesBefore.size());
        const auto replacement = wanted.find("expected" + name.substr(4));
        if (replacement != wanted.end() && name.ends_with(".dpx")) {
            // The creation time (date and timecode) aside, the file is the new frame's.
            EXPECT_TRUE(std::equal(now.begin(), now.begin() + 136, replacement->second.begin()));
            EXPECT_TRUE(std::equal(now.begin() + 160, now.end(), replacement->second.begin() + 160));
        } else if (name == "take_00.wav") {
            // 24-bit samples of frames 2 and 3 are the new sound's channel 0.
            const Bytes& newSound = wanted.at("expected_00.wav");
            const size_t from = 702 + 2 * kSamples * 3, length = 2 * kSamples * 3;
            EXPECT_TRUE(std::equal(now.begin(), now.begin() + long(from), bytesBefore.begin()));
            EXPECT_TRUE(std::equal(now.begin() + long(from), now.begin() + long(from + length), newSound.begin() + 702));
            EXPECT_TRUE(std::equal(now.begin() + long(from + length), now.end(), bytesBefore.begin() + long(from + length)));
        } else {
            EXPECT_TRUE(now == bytesBefore);
        }
    }
}

TEST(DpxInsertWriter, TheInsertPointFindsItsFileAndSampleByTimecode)
{
    TempFolder folder;
    const std::string take = folder / "take";
    writeDpxTake(take, 0, 1, 0);
    // Only the first frame's header is read: the others need only their names.
    for (int frame = 90001; frame <= 90102; ++frame)
        writeFileBytes(take + "/take.000" + std::to_string(frame) + ".dpx", {});
    TessarayDPXInsertWriter writer;
    ASSERT_TRUE(writer.open(take, dpxTakeParams()));
    ASSERT_TRUE(writer.setInsertFrameInfo(TessarayTimecode(1, 0, 4, 0, false, 25)));
    EXPECT_EQ(writer.nextFile(), take + "/take.00090100.dpx");
    EXPECT_EQ(writer.nextSample(), 192000u);
    // A frame of another size leaves its file as it is.
    Bytes picture = rgb10Picture(0);
    int32_t bytes = 0;
    EXPECT_FALSE(writer.writeFrame(0, pictureBuffer(picture), nullptr, {}, bytes));
    EXPECT_EQ(std::filesystem::file_size(take + "/take.00090100.dpx"), 0u);
}

namespace {

// Frames from 01:00:00:00 with stereo sound until one is refused or `most` are written; the
// frames taken.
uint32_t writeDpxFramesUntilRefused(TessarayDPXWriter& writer, uint32_t most)
{
    TessarayTimecode timecode(1, 0, 0, 0, false, 25);
    uint32_t taken = 0;
    for (; taken < most; ++taken) {
        Bytes picture = rgb10Picture(taken);
        Bytes pcm = soundSamples(taken, 2, kSamples, 2);
        int32_t bytes = 0;
        if (!writer.writeFrame(taken, pictureBuffer(picture), soundBuffer(pcm, 2, 2), timecode, bytes))
            break;
        timecode.incrementFrame(25);
    }
    return taken;
}

// The take holds `frames` whole pictures, each decoding in FFmpeg, and each WAV file declares
// the sound of those frames.
void expectWholeFramesWithTheirSound(const std::string& take, uint32_t frames)
{
    const auto files = folderBytes(take);
    uint32_t pictures = 0;
    for (const auto& [name, bytes] : files) {
        if (!name.ends_with(".dpx"))
            continue;
        ++pictures;
        EXPECT_EQ(bytes.size(), 2048 + size_t{kWidth} * kHeight * 4) << name;
        EXPECT_EQ(runTool("ffmpeg -v error -i " + shellQuote(take + "/" + name) + " -f null - 2>&1"), "") << name;
    }
    EXPECT_EQ(pictures, frames);
    for (const char* wav : {"take_00.wav", "take_01.wav"}) {
        EXPECT_EQ(runTool("ffprobe -v error -show_entries stream=duration_ts -of csv=p=0 " + shellQuote(take + "/" + wav)),
                  std::to_string(frames * kSamples) + "\n")
            << wav;
    }
}

} // namespace

// A take killed without a close keeps every picture and the sound of each.
TEST(DpxFaults, AKilledTakeKeepsEveryFrameWithItsSound)
{
    TempFolder folder;
    const std::string take = folder / "take";
    exitStatusOfChild([&] {
        TessarayDPXWriter writer;
        if (writer.open(take, dpxTakeParams()) && writeDpxFramesUntilRefused(writer, 5) == 5)
            std::raise(SIGKILL);
        std::_Exit(1);
    });
    expectWholeFramesWithTheirSound(take, 5);
}

// On a full disk the frame that finds no room is refused whole: no torn picture, and the WAV
// files hold the sound of every picture taken.
TEST(DpxFaults, AFullDiskKeepsEveryFrameTakenWithItsSound)
{
    constexpr int kNoVolume = 254;
    TempFolder folder;
    const std::string disk = folder / "disk";
    const std::string kept = folder / "kept";
    std::filesystem::create_directories(disk);
    const int taken = exitStatusOfChild([&] {
        if (!mountSmallVolume(disk, uint64_t(10) << 20))
            std::_Exit(kNoVolume);
        TessarayDPXWriter writer;
        if (!writer.open(disk + "/take", dpxTakeParams()))
            std::_Exit(255);
        const uint32_t frames = writeDpxFramesUntilRefused(writer, 20);
        writer.close();
        std::filesystem::copy(disk + "/take", kept, std::filesystem::copy_options::recursive);
        std::_Exit(int(frames));
    });
    if (taken == kNoVolume)
        GTEST_SKIP() << "no mount namespace here: a small volume cannot be made";
    ASSERT_GT(taken, 0);
    ASSERT_LT(taken, 20);
    expectWholeFramesWithTheirSound(kept, uint32_t(taken));
}
