// Sample entries of movies that ffmpeg writes, read from the entry bytes alone: the kind,
// codes and layout each type gives, the H.264 and AAC decoder configurations (equal to what
// ffprobe reports as the stream's extradata) and the timecode entry's flags and frame count.

#include "MovTestAtoms.h"

#include "../support/TempFolder.h"

#include "base/FourCC.h"
#include "mp4/MovAudioEntry.h"
#include "mp4/MovTimecodeEntry.h"
#include "mp4/MovVideoEntry.h"

#include <gtest/gtest.h>

namespace {

// A moving, noisy picture of `size`, two frames.
std::string pictureInput(const std::string& size, const std::string& rate = "25")
{
    // The noise changes from frame to frame, so the two pictures differ. The trailing space lets
    // callers append the encoder options directly.
    return "-f lavfi -i testsrc2=size=" + size + ":rate=" + rate + ",noise=alls=20:allf=t -frames:v 2 ";
}

// The first sample entry of track `track` of the movie ffmpeg makes at `movie` from
// `arguments`; empty when ffmpeg fails.
std::vector<uint8_t> entryOfNewMovie(const std::string& arguments, const std::string& movie, int track = 0)
{
    // An empty result stands for a failed ffmpeg run, which the video and audio tests assert on
    // before they interpret anything. That keeps a tool failure apart from a reader failure.
    if (!makeWithFfmpeg(arguments + " " + shellQuote(movie)))
        return {};
    return movSampleEntry(movFileBytes(movie), track);
}

std::vector<uint8_t> extradataOf(const std::string& path, const std::string& stream)
{
    // With -show_data ffprobe prints the extradata as a hex dump, which is turned back into bytes
    // here. This gives the expected configuration from a source independent of the reader under
    // test.
    return bytesOfHexDump(runTool("ffprobe -v error -select_streams " + stream + " -show_streams -show_data " +
                                  shellQuote(path)));
}

// One ffmpeg encode and what its sample entry must give. The name becomes part of the test's name,
// so it has to be unique and made of letters, digits and underscores. A quality of -1 means that
// the entry alone does not settle it.
struct VideoRow {
    const char* name;
    const char* size;
    const char* raster; // as the entry states it: ffmpeg states the visible 576 lines of IMX
    const char* encode;
    uint32_t type;
    MovVideoKind kind;
    int32_t interlaced;
    int32_t pixelFormatIndex;
    TessarayCodec codec;
    TessarayQuality quality;
};

// The ProRes qualities follow the profile, 100 for profile 0 up to 104 for profile 4. Both Dnx
// rows expect codec 2 without a quality, since telling them apart takes the compression ID that
// movDnxCodecQuality works from. The IMX type is asked for with -vtag, whereas xd5c is ffmpeg's
// own choice for this raster, the default rate of 25 and interlaced coding, so changing any of
// these can change the expected type.
const VideoRow kVideoRows[] = {
    {"prores_proxy", "640x360", "640x360", "-c:v prores_ks -profile:v 0", fourCC("apco"), MovVideoKind::ProRes, 0, 0, 3, 100},
    {"prores_lt", "640x360", "640x360", "-c:v prores_ks -profile:v 1", fourCC("apcs"), MovVideoKind::ProRes, 0, 0, 3, 101},
    {"prores_normal", "640x360", "640x360", "-c:v prores_ks -profile:v 2", fourCC("apcn"), MovVideoKind::ProRes, 0, 0, 3, 102},
    {"prores_hq_interlaced", "640x360", "640x360", "-c:v prores_ks -profile:v 3 -flags +ildct -vf setfield=tff", fourCC("apch"),
     MovVideoKind::ProRes, 1, 0, 3, 103},
    {"prores_4444", "640x360", "640x360", "-c:v prores_ks -profile:v 4 -pix_fmt yuva444p10le", fourCC("ap4h"), MovVideoKind::ProRes, 0, 0,
     3, 104},
    {"dnxhd", "1920x1080", "1920x1080", "-c:v dnxhd -b:v 115M -pix_fmt yuv422p", fourCC("AVdn"), MovVideoKind::Dnx, 0, 0, 2, -1},
    {"dnxhr", "1280x720", "1280x720", "-c:v dnxhd -profile:v dnxhr_sq -pix_fmt yuv422p", fourCC("AVdh"), MovVideoKind::Dnx, 0, 0, 2, -1},
    {"v210", "640x360", "640x360", "-c:v v210", fourCC("v210"), MovVideoKind::Uncompressed, 0, 1, 0, 2000},
    {"2vuy", "640x360", "640x360", "-c:v rawvideo -pix_fmt uyvy422", fourCC("2vuy"), MovVideoKind::Uncompressed, 0, 0, 0, 2000},
    {"avc1", "640x360", "640x360", "-c:v libx264 -pix_fmt yuv420p", fourCC("avc1"), MovVideoKind::H264, 0, 0, 8, -1},
    {"imx", "720x608", "720x576",
     "-c:v mpeg2video -pix_fmt yuv422p -g 1 -b:v 50M -minrate 50M -maxrate 50M -bufsize 2000000 -vtag mx5p", fourCC("mx5p"),
     MovVideoKind::Imx, 0, 0, 12, 1502},
    {"xdcam_interlaced", "1920x1080", "1920x1080", "-c:v mpeg2video -pix_fmt yuv422p -b:v 50M -flags +ildct+ilme -top 1", fourCC("xd5c"),
     MovVideoKind::Xdcam, 1, 0, 6, -1},
};

class MovVideoEntryTest : public ::testing::TestWithParam<VideoRow> {};

// Runs once for each row of kVideoRows, with a movie made afresh in its own folder.
TEST_P(MovVideoEntryTest, FfmpegEntryGivesTheKindAndCodesOfItsType)
{
    const VideoRow& row = GetParam();
    TempFolder folder;
    const std::string movie = folder / "clip.mov";
    const auto bytes = entryOfNewMovie(pictureInput(row.size) + row.encode, movie);
    ASSERT_FALSE(bytes.empty());

    MovVideoEntry entry;
    std::string problem;
    ASSERT_EQ(interpretMovVideoEntry(bytes, entry, &problem), MovEntryVerdict::Used) << problem;
    EXPECT_EQ(entry.sampleType, row.type);
    EXPECT_EQ(entry.kind, row.kind);
    EXPECT_EQ(entry.interlaced, row.interlaced);
    EXPECT_EQ(entry.pixelFormatIndex, row.pixelFormatIndex);
    EXPECT_EQ(entry.codec, row.codec);
    EXPECT_EQ(entry.quality, row.quality);
    // Width and height are compared as one text against the raster column and not the size column,
    // because the two differ for IMX: 720x608 is encoded and 720x576 is stated.
    EXPECT_EQ(std::to_string(entry.width) + "x" + std::to_string(entry.height), row.raster);
    if (row.kind == MovVideoKind::H264) {
        // Checked separately because two empty vectors would compare equal if ffprobe printed no
        // extradata.
        EXPECT_FALSE(entry.avcConfig.empty());
        EXPECT_EQ(entry.avcConfig, extradataOf(movie, "v:0"));
    } else {
        // Other kinds must leave the H.264 configuration empty.
        EXPECT_TRUE(entry.avcConfig.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Types, MovVideoEntryTest, ::testing::ValuesIn(kVideoRows),
                         [](const auto& info) { return std::string(info.param.name); });

// One ffmpeg encode and the layout its sound entry must give; the name has the same limits as in
// VideoRow.
struct AudioRow {
    const char* name;
    const char* encode;
    uint32_t type;
    int32_t channels;
    int32_t bitsPerSample;
    int32_t sampleRate;
    bool bigEndian;
    bool isAac;
};

// The two 'in24' rows share a type and differ in byte order, so the order has to come from the
// atoms inside the entry. The 'lpcm' row resamples to 96000, which is beyond the 65535 that the
// whole part of a 16.16 rate can hold, so it covers the rate stored as a double.
const AudioRow kAudioRows[] = {
    {"in24_little", "-ac 1 -c:a pcm_s24le", fourCC("in24"), 1, 24, 48000, false, false},
    {"in24_big", "-ac 2 -c:a pcm_s24be", fourCC("in24"), 2, 24, 48000, true, false},
    {"twos", "-ac 2 -c:a pcm_s16be", fourCC("twos"), 2, 16, 48000, true, false},
    {"sowt", "-ac 1 -c:a pcm_s16le", fourCC("sowt"), 1, 16, 48000, false, false},
    {"lpcm", "-ac 6 -ar 96000 -c:a pcm_s24le", fourCC("lpcm"), 6, 24, 96000, false, false},
    {"aac", "-ac 2 -c:a aac -b:a 192k", fourCC("mp4a"), 2, 16, 48000, false, true},
};

class MovAudioEntryTest : public ::testing::TestWithParam<AudioRow> {};

TEST_P(MovAudioEntryTest, FfmpegEntryGivesItsLayoutAndByteOrder)
{
    const AudioRow& row = GetParam();
    TempFolder folder;
    const std::string movie = folder / "clip.mov";
    // A tenth of a second of noise at 48000 is enough, as only the sample entry is read. A row's
    // -ar overrides that rate.
    const auto bytes = entryOfNewMovie("-f lavfi -i anoisesrc=r=48000:d=0.1 " + std::string(row.encode), movie);
    ASSERT_FALSE(bytes.empty());

    MovAudioEntry entry;
    std::string problem;
    ASSERT_EQ(interpretMovAudioEntry(bytes, entry, &problem), MovEntryVerdict::Used) << problem;
    EXPECT_EQ(entry.sampleType, row.type);
    EXPECT_EQ(entry.channels, row.channels);
    EXPECT_EQ(entry.bitsPerSample, row.bitsPerSample);
    EXPECT_EQ(entry.sampleRate, row.sampleRate);
    EXPECT_EQ(entry.bigEndian, row.bigEndian);
    EXPECT_EQ(entry.isAac, row.isAac);
    // Not even the mono rows carry a discrete label here; WaveAndChannelLayoutOfAMonoTrack covers
    // the case where one is set.
    EXPECT_FALSE(entry.discreteLabel);
    if (row.isAac) {
        EXPECT_EQ(entry.aacObjectType, 2); // AAC LC
        // The configuration states 48 kHz, the same rate as the entry, so there is no doubling.
        EXPECT_EQ(entry.sbrShift, 0);
        EXPECT_EQ(entry.aacConfig, extradataOf(movie, "a:0"));
    }
}

INSTANTIATE_TEST_SUITE_P(Types, MovAudioEntryTest, ::testing::ValuesIn(kAudioRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MovTimecodeEntryTest, FfmpegEntryGivesDropFlagAndFrameCount)
{
    struct Row {
        const char* rate;
        const char* start;
        bool dropFrame;
        int32_t frameCount;
    };
    // The semicolon before the frames asks ffmpeg for drop-frame timecode. The frame count is the
    // whole number of frames that timecode counts in a second, so 30000/1001 gives 30 and not 29.
    for (const Row& row : {Row{"30000/1001", "01:00:00;00", true, 30}, Row{"25", "10:00:00:00", false, 25}}) {
        SCOPED_TRACE(row.start);
        TempFolder folder;
        const std::string movie = folder / "clip.mov";
        // The video is track 0 and the timecode track that -timecode adds is track 1. The start
        // time has to be quoted because the shell would end the command at its semicolon.
        const auto bytes =
            entryOfNewMovie(pictureInput("320x180", row.rate) + "-c:v v210 -timecode " + shellQuote(row.start), movie, 1);
        MovTimecodeEntry entry;
        ASSERT_EQ(interpretMovTimecodeEntry(bytes, entry), MovEntryVerdict::Used);
        EXPECT_EQ(entry.dropFrame, row.dropFrame);
        EXPECT_EQ(entry.frameCount, row.frameCount);
    }
}

} // namespace
