/*
 * Runs whole takes through the AVI writer and judges the files by what ffprobe, mediainfo and a
 * decoder read from them, not by the writer's own state. Uncompressed bars of a fixed size serve
 * the tests of layout, stream headers and refusals, while noisy CineForm pictures of changing size
 * serve those of the indexes. Takes that must end in a kill, an exit without close or a full
 * medium run in a child process, whose exit status tells the parent how many frames were taken.
 * The parent then opens the file the child left behind. Durations and sound lengths follow from
 * PAL at 25 frames a second: 40 ms and 1920 samples at 48 kHz a frame.
 */
#include "MediaFixtures.h"

#include "../support/LogCapture.h"
#include "../support/RunTool.h"
#include "../support/TempFolder.h"

#include "base/FourCC.h"
#include "sdk/cfhd/CfhdCodec.h"
#include "writers/avi/TessarayAviWriter.h"

#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <csignal>
#include <random>

namespace {

// Uncompressed 10-bit settings that the tests start from. Those that need another codec or pixel
// format change the field afterwards, so the resolution, rate and channel count are the only
// arguments.
TessarayEncoderParams aviParams(TessarayResolution_t resolution, TessarayFramerate_t rate, int32_t channels)
{
    TessarayEncoderParams params;
    params.resolution = resolution;
    params.frameRate = rate;
    params.codec = TsyCodec::Uncompressed;
    params.quality = 2000;
    params.pixelFormat = TsyPixelFormat::YUV10;
    params.wrapper = TsyWrapper::AVI;
    params.numAudioChannels = channels;
    return params;
}

// Writes `frames` frames of bars and tone; returns how many the writer took.
uint32_t writeFrames(TessarayAviWriter& writer, MediaFixtures& media, uint32_t frames, uint32_t samples)
{
    // Stops at the first refusal, so the count is also the index of the refused frame, and the
    // frames taken are 0 to count - 1 without a gap. Numbering restarts at 0 with each call, even
    // for a second call on the same open file.
    uint32_t written = 0;
    for (uint32_t i = 0; i < frames; ++i) {
        int32_t bytes = 0;
        if (!writer.writeFrame(i, media.picture(i), samples ? media.audio(samples) : nullptr, TessarayTimecode(), bytes))
            break;
        ++written;
    }
    return written;
}

// A path that cannot be examined counts as 0 bytes, the same as an empty file.
uint64_t fileSize(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? uint64_t(info.st_size) : 0;
}

// Five frames, then frames past a file-size limit two and a half frames further; ends the
// process with the number of frames the writer took.
[[noreturn]] void writeUntilTheFileIsFull(const std::string& path)
{
    // Writing past RLIMIT_FSIZE raises SIGXFSZ, which by default ends the process. With the signal
    // ignored, the write fails with EFBIG instead and the writer gets to handle it.
    std::signal(SIGXFSZ, SIG_IGN);
    MediaFixtures media(TsyResolution::PAL, 2);
    TessarayAviWriter writer;
    // At most 15 frames are written here, so 200 cannot be mistaken for a count.
    if (!writer.open(path, aviParams(TsyResolution::PAL, TsyRate::Fps25, 2)))
        std::_Exit(200);
    uint32_t written = writeFrames(writer, media, 5, 1920);
    // The limit is taken from the size reached after five frames. A PAL v210 picture is 1920 * 576
    // = 1105920 bytes and its sound 1920 * 2 * 3 = 11520, so two more frames fit into the two and
    // a half pictures of room and the third does not: 5 + 2 = 7. The half picture left over is
    // room for what close still has to write.
    const rlimit limit{rlim_t(fileSize(path) + media.pictureSize() * 5 / 2), RLIM_INFINITY};
    setrlimit(RLIMIT_FSIZE, &limit);
    written += writeFrames(writer, media, 10, 1920);
    // Close has to be called by hand, because _Exit runs no destructors. For the same reason the
    // child does not remove the temporary folder, which the parent still needs.
    writer.close();
    std::_Exit(int(written));
}

// Moving, noisy CineForm pictures whose coded sizes change from frame to frame.
class NoisyCineForm {
public:
    // A constructor cannot report a failed coder through its result, so the outcome is kept in
    // m_ready and picture() returns null when it is false. The raw buffer is sized once and
    // refilled for each frame.
    explicit NoisyCineForm(TessarayResolution_t resolution)
    {
        bool interlaced = false;
        getFrameGeometry(m_width, m_height, interlaced, resolution);
        m_pitch = getPitch(TsyPixelFormat::YUV10, m_width);
        m_raw.resize(size_t(m_pitch) * size_t(m_height));
        m_ready = CFHD_OpenEncoder(&m_encoder) == CFHD_ERROR_OKAY &&
                  CFHD_PrepareToEncode(m_encoder, m_width, m_height, fourCC("v210"), CFHD_ENCODED_FORMAT_YUV_422, 0,
                                       3) == CFHD_ERROR_OKAY;
    }
    ~NoisyCineForm() { CFHD_CloseEncoder(m_encoder); }
    // The object owns the encoder handle; a copy would close it a second time.
    NoisyCineForm(const NoisyCineForm&) = delete;
    NoisyCineForm& operator=(const NoisyCineForm&) = delete;

    // Frame `index`: a ramp that moves with the index under noise whose strength changes with
    // it. Valid until the next call; null when the coder fails.
    std::shared_ptr<TessarayFrameBuffer> picture(uint32_t index)
    {
        // Seeding from the index makes a frame's content depend on nothing else, so runs repeat
        // exactly. The + 1 matters because this generator replaces a seed of 0 by 1, which would
        // give frames 0 and 1 the same noise.
        std::minstd_rand noise(index + 1);
        // Goes through 8, 56, 104, 152 and 200 and starts again every five frames. Stronger noise
        // is harder to compress, which is what makes the coded sizes differ.
        const uint32_t strength = 8 + index % 5 * 48;
        for (int32_t line = 0; line < m_height; ++line) {
            auto* words = reinterpret_cast<uint32_t*>(m_raw.data() + size_t(line) * size_t(m_pitch));
            for (int32_t word = 0; word < m_pitch / 4; ++word) {
                uint32_t packed = 0;
                for (uint32_t part = 0; part < 3; ++part) {
                    // Each 32-bit word holds three 10-bit samples. The largest possible sample is
                    // 64 + 599 + 199 = 862, below 1024, so no sample spills into the bits of its
                    // neighbour. Raising the ramp's range or the noise must keep that sum under
                    // 1024.
                    const uint32_t ramp = (uint32_t(word + line) * 2 + index * 12) % 600;
                    packed |= (64 + ramp + noise() % strength) << (10 * part);
                }
                words[word] = packed;
            }
        }
        const void* coded = nullptr;
        size_t size = 0;
        if (!m_ready || CFHD_EncodeSample(m_encoder, m_raw.data(), m_pitch) != CFHD_ERROR_OKAY ||
            CFHD_GetSampleData(m_encoder, &coded, &size) != CFHD_ERROR_OKAY)
            return nullptr;
        // The frame buffer is built over this member's memory, and the next call assigns new bytes
        // to it. That is why a returned picture must be written before the next one is asked for.
        m_coded.assign(static_cast<const uint8_t*>(coded), static_cast<const uint8_t*>(coded) + size);
        auto buffer = std::make_shared<TessarayFrameBuffer>(m_coded.data(), m_coded.size(), nullptr, false, nullptr);
        buffer->setUsedLength(m_coded.size());
        return buffer;
    }

private:
    CFHD_EncoderRef m_encoder = nullptr;
    bool m_ready = false;
    int32_t m_width = 0, m_height = 0, m_pitch = 0;
    std::vector<uint8_t> m_raw, m_coded;
};

// Resolution and rate are fixed here because writeNoisyFrames makes PAL pictures with 1920 samples
// of sound each, which is right for 25 frames a second alone.
TessarayEncoderParams cineFormParams(int32_t channels)
{
    TessarayEncoderParams params = aviParams(TsyResolution::PAL, TsyRate::Fps25, channels);
    params.codec = TsyCodec::CineForm;
    return params;
}

// Noisy pictures with stereo sound, until `frames` are written or the writer refuses one;
// returns how many it took.
uint32_t writeNoisyFrames(TessarayAviWriter& writer, uint32_t frames)
{
    NoisyCineForm pictures(TsyResolution::PAL);
    MediaFixtures sound(TsyResolution::PAL, 2);
    uint32_t written = 0;
    // The counter is both the frame index and the result. It goes up only after a frame was taken,
    // so leaving the loop early does not count the refused frame.
    for (int32_t bytes = 0; written < frames; ++written) {
        const auto picture = pictures.picture(written);
        if (!picture || !writer.writeFrame(written, picture, sound.audio(1920), TessarayTimecode(), bytes))
            break;
    }
    return written;
}

// What ffprobe reads of the picture stream: the count the headers give and the frames it decodes.
std::string probeVideoCounts(const std::string& path)
{
    // nb_frames comes from the file's headers, nb_read_frames from going through the stream, so
    // the two differ when the index covers less than the media. Callers that match both lines in
    // one string rely on ffprobe printing nb_frames first.
    return runTool("ffprobe -v error -select_streams v -count_frames -show_entries stream=nb_frames,nb_read_frames "
                   "-of default=noprint_wrappers=1 " +
                   shellQuote(path));
}

// The duration in milliseconds followed by the newline mediainfo prints, which the callers include
// in their comparison.
std::string mediainfoDuration(const std::string& path)
{
    return runTool("mediainfo --Inform='Video;%Duration%' " + shellQuote(path));
}

} // namespace

TEST(AviWriter, SegmentsPastTheLimitAreAvixPartsThatReadersFollow)
{
    TempFolder folder;
    const std::string path = folder / "take.avi";
    MediaFixtures media(TsyResolution::PAL, 2);
    // About two frames a segment; the first also holds the headers and takes one frame, so 12
    // frames make one "AVI " and six "AVIX" parts.
    TessarayAviWriter writer(2 * media.pictureSize() + 100000);
    ASSERT_TRUE(writer.open(path, aviParams(TsyResolution::PAL, TsyRate::Fps25, 2)));
    ASSERT_EQ(writeFrames(writer, media, 12, 1920), 12u);
    writer.close();

    const std::string streams = probeStreams(path);
    EXPECT_NE(streams.find("codec_tag_string=v210"), std::string::npos) << streams;
    EXPECT_NE(streams.find("nb_read_frames=12"), std::string::npos) << streams;
    EXPECT_NE(streams.find("codec_name=pcm_s24le"), std::string::npos) << streams;
    EXPECT_NE(streams.find("sample_rate=48000\nchannels=2"), std::string::npos) << streams;
    EXPECT_EQ(pictureMd5s(path).size(), 12u);
    const std::string bytes = readFileText(path);
    // The first segment holds 1 frame, five parts hold 2 each and the last holds 1, together 12.
    // The search covers the whole file, so it counts on the picture and sound bytes not spelling
    // the tag by chance.
    size_t parts = 0;
    for (size_t at = bytes.find("AVIX"); at != std::string::npos; at = bytes.find("AVIX", at + 4))
        ++parts;
    EXPECT_EQ(parts, 6u);
    EXPECT_NE(runTool("mediainfo --Inform='General;%Format_Profile%' " + shellQuote(path)).find("OpenDML"),
              std::string::npos);
    EXPECT_EQ(decodeErrors(path), "");
}

// RIFF chunks start at even offsets, so a chunk of odd length is followed by a pad byte that its
// size field leaves out. A pad counted as sound would shift the samples after it and change the
// checksum. Frames 1 and 3 are the odd ones; the others bring 1602 * 3 = 4806 bytes.
TEST(AviWriter, OddSoundChunksArePaddedAndReadBackWhole)
{
    TempFolder folder;
    const std::string path = folder / "mono.avi";
    MediaFixtures media(TsyResolution::NTSCp, 1);
    TessarayAviWriter writer;
    ASSERT_TRUE(writer.open(path, aviParams(TsyResolution::NTSCp, TsyRate::Fps29_97, 1)));
    QCryptographicHash sound(QCryptographicHash::Md5);
    for (uint32_t i = 0; i < 5; ++i) {
        const auto audio = media.audio(i % 2 ? 1601 : 1602); // 4803 bytes: odd
        sound.addData(reinterpret_cast<const char*>(audio->data()), int(audio->size()));
        int32_t bytes = 0;
        ASSERT_TRUE(writer.writeFrame(i, media.picture(i), audio, TessarayTimecode(), bytes));
    }
    writer.close();
    EXPECT_EQ(soundMd5(path), sound.result().toHex().toStdString());
    EXPECT_NE(probeStreams(path).find("nb_read_frames=5"), std::string::npos);
}

struct StreamCase {
    // Becomes part of the test's name, so it must be unique in its table and made of letters,
    // digits and underscores, as googletest requires.
    const char* name;
    TessarayResolution_t resolution;
    TessarayFramerate_t rate;
    TessarayPixelFormat_t pixelFormat;
    const char* expected; // in ffprobe's output
};

class AviStreamDescription : public testing::TestWithParam<StreamCase> {};

// One frame of constant bytes is enough, since only the stream headers are compared. The picture
// is built here because its size depends on the row's pixel format as well as its raster.
TEST_P(AviStreamDescription, IsWhatFfprobeReads)
{
    const StreamCase& row = GetParam();
    TempFolder folder;
    const std::string path = folder / "one.avi";
    TessarayEncoderParams params = aviParams(row.resolution, row.rate, 0);
    params.pixelFormat = row.pixelFormat;
    int32_t width = 0, height = 0;
    bool interlaced = false;
    getFrameGeometry(width, height, interlaced, row.resolution);
    const size_t size = size_t(getPitch(row.pixelFormat, width)) * size_t(height);
    std::vector<uint8_t> picture(size, 0x40);
    auto buffer = std::make_shared<TessarayFrameBuffer>(picture.data(), size, nullptr, false, nullptr);
    buffer->setUsedLength(size);
    TessarayAviWriter writer;
    ASSERT_TRUE(writer.open(path, params));
    int32_t bytes = 0;
    ASSERT_TRUE(writer.writeFrame(0, buffer, nullptr, TessarayTimecode(), bytes));
    writer.close();
    const std::string streams = probeStreams(path);
    EXPECT_NE(streams.find(row.expected), std::string::npos) << streams;
    // With zero channels the file must have no sound stream at all, not an empty one.
    EXPECT_EQ(streams.find("codec_type=audio"), std::string::npos);
}

// With an interlaced raster the rate code counts fields, so Fps50 is 25 frames a second for
// HD1080i and 50 for HD1080p. The last row spans several output lines and so also depends on the
// order in which ffprobe prints them.
INSTANTIATE_TEST_SUITE_P(
    Rows, AviStreamDescription,
    testing::Values(StreamCase{"Interlaced1080AtCode5Is25", TsyResolution::HD1080i, TsyRate::Fps50,
                               TsyPixelFormat::YUV8, "r_frame_rate=25/1"},
                    StreamCase{"Progressive1080AtCode5Is50", TsyResolution::HD1080p, TsyRate::Fps50,
                               TsyPixelFormat::YUV8, "r_frame_rate=50/1"},
                    StreamCase{"Yuv8IsUyvy", TsyResolution::PAL, TsyRate::Fps25, TsyPixelFormat::YUV8,
                               "codec_tag_string=UYVY"},
                    StreamCase{"Rgb10IsR210", TsyResolution::HD720p, TsyRate::Fps59_94, TsyPixelFormat::RGB10,
                               "codec_tag_string=r210\nwidth=1280\nheight=720\nr_frame_rate=60000/1001"}),
    [](const testing::TestParamInfo<StreamCase>& info) { return std::string(info.param.name); });

struct RefusedCase {
    const char* name;
    TessarayCodec codec;
    TessarayPixelFormat_t pixelFormat;
    TessarayResolution_t resolution;
    TessarayFramerate_t rate;
    int32_t channels;
    // A part of the message is enough for a match. Some rows contain the numeric codec and pixel
    // format codes, so renumbering those enumerations changes the expected text.
    const char* reason; // in the log
};

class AviRefusedSettings : public testing::TestWithParam<RefusedCase> {};

TEST_P(AviRefusedSettings, AreRefusedAtOpenWithTheReasonAndNoFile)
{
    const RefusedCase& row = GetParam();
    TempFolder folder;
    TessarayEncoderParams params = aviParams(row.resolution, row.rate, row.channels);
    params.codec = row.codec;
    params.pixelFormat = row.pixelFormat;
    TessarayAviWriter writer;
    // Capturing has to begin before open, because the reason is logged there and open itself
    // returns just false.
    LogCapture log;
    EXPECT_FALSE(writer.open(folder / "refused.avi", params));
    EXPECT_NE(log.text().find(row.reason), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(folder / "refused.avi"));
}

// The channel limit is tested one above kMaxChannels; the limit itself is written and read back in
// a test of its own.
INSTANTIATE_TEST_SUITE_P(
    Rows, AviRefusedSettings,
    testing::Values(
        RefusedCase{"DnxCodec", TsyCodec::DNxHD, TsyPixelFormat::YUV10, TsyResolution::PAL, TsyRate::Fps25, 2,
                    "codec 2 with pixel format 2 cannot be written to AVI"},
        RefusedCase{"Rgb12Pictures", TsyCodec::Uncompressed, TsyPixelFormat::RGB12, TsyResolution::PAL,
                    TsyRate::Fps25, 2, "codec 0 with pixel format 7"},
        RefusedCase{"UnknownRaster", TsyCodec::Uncompressed, TsyPixelFormat::YUV10, 99, TsyRate::Fps25, 2,
                    "no picture size or rate for resolution 99"},
        RefusedCase{"UnknownRate", TsyCodec::Uncompressed, TsyPixelFormat::YUV10, TsyResolution::PAL, 99, 2,
                    "at rate 99"},
        RefusedCase{"ThousandChannels", TsyCodec::Uncompressed, TsyPixelFormat::YUV10, TsyResolution::PAL,
                    TsyRate::Fps25, 1000, "1000 audio channels"},
        RefusedCase{"OneChannelTooMany", TsyCodec::CineForm, TsyPixelFormat::YUV10, TsyResolution::PAL,
                    TsyRate::Fps25, AviAudioStreamInfo::kMaxChannels + 1, "audio channels: AVI sound takes 0 to"},
        RefusedCase{"NegativeChannels", TsyCodec::Uncompressed, TsyPixelFormat::YUV10, TsyResolution::PAL,
                    TsyRate::Fps25, -1, "-1 audio channels"}),
    [](const testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });

// The first frame brings sound of a sample width AVI cannot carry.
TEST(AviWriter, ASampleWidthRefusedAtTheFirstFrameRemovesOnlyAFileTheWriterMade)
{
    // The settings given to open hold no sample width, so this refusal can only come with the
    // first sound. By then the file is open, and the writer has to tell a file it created from one
    // that was there before.
    TempFolder folder;
    MediaFixtures media(TsyResolution::PAL, 2);
    std::vector<uint8_t> samples(1920 * 2 * 5, 0);
    const auto fiveByteSound = std::make_shared<TessarayAudioFrameBuffer>(samples.data(), 2, 1920, 5, nullptr, 0,
                                                                          false, nullptr);
    const std::string there = folder / "there.avi";
    writeFileBytes(there, {1, 2, 3});
    for (const std::string& path : {folder / "new.avi", there}) {
        SCOPED_TRACE(path);
        TessarayAviWriter writer;
        ASSERT_TRUE(writer.open(path, aviParams(TsyResolution::PAL, TsyRate::Fps25, 2)));
        LogCapture log;
        int32_t bytes = 0;
        EXPECT_FALSE(writer.writeFrame(0, media.picture(0), fiveByteSound, TessarayTimecode(), bytes));
        EXPECT_NE(log.text().find("audio samples of 5 bytes"), std::string::npos);
        std::vector<WriterFileEntry> files;
        writer.getFileList(files);
        EXPECT_TRUE(files.empty()); // the writer closed itself
        EXPECT_EQ(std::filesystem::exists(path), path == there);
    }
}

// The most channels of the widest samples the writer takes still make a file readers open.
TEST(AviWriter, TheLargestSoundItTakesReadsBack)
{
    TempFolder folder;
    const std::string path = folder / "wide.avi";
    const auto channels = uint32_t(AviAudioStreamInfo::kMaxChannels);
    // Supplies pictures only; the sound is built by hand, since it needs four-byte samples on
    // every channel the writer allows.
    MediaFixtures media(TsyResolution::PAL, 0);
    std::vector<uint8_t> samples(size_t(1920) * channels * 4, 0);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = uint8_t(i * 7);
    const auto sound = std::make_shared<TessarayAudioFrameBuffer>(samples.data(), channels, 1920, 4, nullptr, 0, false,
                                                                  nullptr);
    TessarayAviWriter writer;
    ASSERT_TRUE(writer.open(path, aviParams(TsyResolution::PAL, TsyRate::Fps25, int32_t(channels))));
    int32_t bytes = 0;
    for (uint32_t i = 0; i < 3; ++i)
        ASSERT_TRUE(writer.writeFrame(i, media.picture(i), sound, TessarayTimecode(), bytes));
    writer.close();
    const std::string streams = probeStreams(path);
    EXPECT_NE(streams.find("codec_name=pcm_s32le"), std::string::npos) << streams;
    // The newline after the number keeps a count from matching a longer one that starts with the
    // same digits.
    EXPECT_NE(streams.find("sample_rate=48000\nchannels=" + std::to_string(channels) + "\n"), std::string::npos);
    EXPECT_EQ(decodeErrors(path), "");
}

// The Linux device /dev/full opens normally but fails each write with ENOSPC. The failure
// therefore has to show at the first frame, and close must cope with a file that holds nothing.
TEST(AviWriter, AFullDeviceRefusesTheFirstFrame)
{
    MediaFixtures media(TsyResolution::PAL, 2);
    TessarayAviWriter writer;
    ASSERT_TRUE(writer.open("/dev/full", aviParams(TsyResolution::PAL, TsyRate::Fps25, 2)));
    EXPECT_EQ(writeFrames(writer, media, 3, 1920), 0u);
    writer.close();
}

TEST(AviWriter, ADiskThatFillsUpLeavesAFileOfEveryFrameWrittenBefore)
{
    TempFolder folder;
    const std::string path = folder / "full.avi";
    // The child process writes until its file-size limit stops it and exits with the count.
    EXPECT_EXIT(writeUntilTheFileIsFull(path), testing::ExitedWithCode(7), "");
    EXPECT_NE(probeStreams(path).find("nb_read_frames=7"), std::string::npos) << probeStreams(path);
    EXPECT_EQ(decodeErrors(path), "");
}

struct AbandonedCase {
    const char* name;
    uint32_t frames;
    // In bytes, handed to the writer's constructor. A small value makes the take run over several
    // segments before it is cut off.
    uint64_t segmentLimit;
    bool killed; // else the process exits without closing the writer
};

class AviAbandonedTake : public testing::TestWithParam<AbandonedCase> {};

// Writes the row's frames and ends the process with the writer still open.
[[noreturn]] void writeAndAbandon(const std::string& path, const AbandonedCase& row)
{
    // Lives on the heap and is not deleted, so no destructor can close the file on the way out.
    // Both endings also skip the flushing of stdio buffers, so the file holds just what had
    // already reached the system.
    auto* writer = new TessarayAviWriter(row.segmentLimit); // never closed
    if (!writer->open(path, cineFormParams(2)) || writeNoisyFrames(*writer, row.frames) != row.frames)
        std::_Exit(1);
    if (row.killed)
        std::raise(SIGKILL);
    std::_Exit(0);
}

TEST_P(AviAbandonedTake, KeepsEveryFrameUpToTheLastRefreshInItsIndex)
{
    const AbandonedCase& row = GetParam();
    TempFolder folder;
    const std::string path = folder / "cut.avi";
    // The predicate gets the raw wait status, so the W macros have to unpack it. A child that
    // could not write its frames exits with 1, which matches neither kind of row.
    EXPECT_EXIT(writeAndAbandon(path, row),
                [&](int status) {
                    return row.killed ? WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL
                                      : WIFEXITED(status) && WEXITSTATUS(status) == 0;
                },
                "");

    // Integer division rounds down to the last whole interval: if the interval were 50, 130 frames
    // would give 100. The headers promise that many frames, yet ffprobe still reads all of them by
    // going on past the index, while mediainfo's duration follows the index.
    const uint32_t indexed = row.frames / AviRiffWriter::kRefreshInterval * AviRiffWriter::kRefreshInterval;
    const std::string counts = probeVideoCounts(path);
    EXPECT_NE(counts.find("nb_frames=" + std::to_string(indexed) + "\n"), std::string::npos) << counts;
    EXPECT_NE(counts.find("nb_read_frames=" + std::to_string(row.frames) + "\n"), std::string::npos) << counts;
    EXPECT_EQ(mediainfoDuration(path), std::to_string(indexed * 40) + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    Rows, AviAbandonedTake,
    testing::Values(AbandonedCase{"KilledOnARefresh", 100, AviRiffWriter::kSegmentLimit, true},
                    AbandonedCase{"KilledBetweenRefreshes", 130, AviRiffWriter::kSegmentLimit, true},
                    AbandonedCase{"ExitedInALaterSegment", 150, 4000000, false}),
    [](const testing::TestParamInfo<AbandonedCase>& info) { return std::string(info.param.name); });

class AviFinishedTake : public testing::TestWithParam<uint64_t> {};

TEST_P(AviFinishedTake, ReadsBackWholeThroughItsMergedIndexes)
{
    TempFolder folder;
    const std::string path = folder / "take.avi";
    TessarayAviWriter writer(GetParam());
    ASSERT_TRUE(writer.open(path, cineFormParams(2)));
    ASSERT_EQ(writeNoisyFrames(writer, 60), 60u);
    writer.close();

    const std::string counts = probeVideoCounts(path);
    EXPECT_NE(counts.find("nb_frames=60\nnb_read_frames=60\n"), std::string::npos) << counts;
    EXPECT_EQ(mediainfoDuration(path), "2400\n");
    const std::string sound = runTool("ffprobe -v error -select_streams a -show_entries stream=nb_frames "
                                      "-of default=noprint_wrappers=1 " +
                                      shellQuote(path));
    // For PCM the stream length counts samples per channel, not chunks: 60 * 1920 = 115200.
    EXPECT_EQ(sound, "nb_frames=" + std::to_string(60 * 1920) + "\n");
    EXPECT_EQ(decodeErrors(path), "");
    // The refresh indexes of a finished segment are filler; its own index follows its media.
    const std::string bytes = readFileText(path);
    EXPECT_NE(bytes.find("JUNK"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(SegmentLimits, AviFinishedTake, testing::Values(AviRiffWriter::kSegmentLimit, 4000000));

// A folder on a file system of a few megabytes: a tmpfs mounted for the test, when this
// process may mount one.
class SmallDisk {
public:
    // Must agree with the size in the mount options below. It also serves as the file-size limit
    // of the other medium, so both give a take the same room.
    static constexpr uint64_t kBytes = 16 << 20;

    // Mounting needs privileges that a test run often lacks. A failure is only remembered, and the
    // folder then stays an ordinary one.
    SmallDisk() { m_mounted = ::mount("tsy-test", m_folder.path().c_str(), "tmpfs", 0, "size=16m") == 0; }
    // This body runs before m_folder is destroyed, so the file system is gone when the folder is
    // removed. MNT_DETACH lets the unmount succeed even if something still holds a file in it
    // open.
    ~SmallDisk()
    {
        if (m_mounted)
            ::umount2(m_folder.path().c_str(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return m_mounted; }
    std::string operator/(const std::string& name) const { return m_folder / name; }

private:
    TempFolder m_folder;
    bool m_mounted = false;
};

// A full tmpfs fails writes with ENOSPC, a reached file-size limit with EFBIG.
enum class FullMedium { Tmpfs, FileSizeLimit };

class AviFullMedium : public testing::TestWithParam<FullMedium> {};

// Writes until the writer refuses a frame (at most 250), closes, and ends with the count.
[[noreturn]] void writeUntilRefused(const std::string& path, FullMedium medium)
{
    if (medium == FullMedium::FileSizeLimit) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{SmallDisk::kBytes, RLIM_INFINITY};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    TessarayAviWriter writer;
    if (!writer.open(path, cineFormParams(2)))
        std::_Exit(255);
    // An exit status carries eight bits, so a count must stay below 256. The cap of 250 ensures
    // that and leaves 255 free for a failed open.
    const uint32_t written = writeNoisyFrames(writer, 250);
    writer.close();
    std::_Exit(int(written));
}

TEST_P(AviFullMedium, ReportsTheFailureAndIndexesEveryFrameWrittenBefore)
{
    SmallDisk disk;
    // Only the tmpfs case depends on the mount; the file-size limit works in any folder.
    if (GetParam() == FullMedium::Tmpfs && !disk.mounted())
        GTEST_SKIP() << "no small file system can be mounted here";
    const std::string path = disk / "full.avi";
    int written = 0;
    EXPECT_EXIT(writeUntilRefused(path, GetParam()),
                [&](int status) {
                    // The predicate runs in the parent, so the count it stores is there for the
                    // checks below. More than one refresh interval proves that a refresh took
                    // place, and fewer than 250 that a refusal, not the cap, ended the loop. A
                    // failed open (255) or a death by signal (-1) falls outside both bounds.
                    written = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
                    return written > int(AviRiffWriter::kRefreshInterval) && written < 250;
                },
                "");
    const std::string counts = probeVideoCounts(path);
    const std::string all = std::to_string(written);
    // Unlike in the abandoned takes, the headers must give the full count here, because close ran
    // after the failed write and had to finish the index on a medium with hardly any room left.
    EXPECT_NE(counts.find("nb_frames=" + all + "\nnb_read_frames=" + all + "\n"), std::string::npos) << counts;
    EXPECT_EQ(mediainfoDuration(path), std::to_string(written * 40) + "\n");
    EXPECT_EQ(decodeErrors(path), "");
}

INSTANTIATE_TEST_SUITE_P(Media, AviFullMedium, testing::Values(FullMedium::Tmpfs, FullMedium::FileSizeLimit),
                         [](const testing::TestParamInfo<FullMedium>& info) {
                             return std::string(info.param == FullMedium::Tmpfs ? "Tmpfs" : "FileSizeLimit");
                         });
