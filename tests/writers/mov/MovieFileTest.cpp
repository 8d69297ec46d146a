// Movies assembled from the atoms are read by tools no one here wrote: ffprobe must find the
// codec, picture size, field order, pixel aspect, colour, channel layout and start timecode
// the atoms declare and complain about nothing; mediainfo must agree.

#include "HandMadeMovie.h"

#include "../../support/RunTool.h"
#include "../../support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>

namespace {

// key=value lines of one stream ("TAG:timecode" is filed under "timecode").
std::map<std::string, std::string> probe(const std::string& path, const std::string& stream,
                                         const std::string& entries)
{
    std::map<std::string, std::string> values;
    std::istringstream lines(runTool("ffprobe -v error -select_streams " + stream + " -show_entries " + entries +
                                     " -of default=nw=1 " + shellQuote(path)));
    for (std::string line; std::getline(lines, line);) {
        const size_t equals = line.find('=');
        if (equals == std::string::npos)
            continue;
        std::string key = line.substr(0, equals);
        if (key.rfind("TAG:", 0) == 0)
            key = key.substr(4);
        values[key] = line.substr(equals + 1);
    }
    return values;
}

// What ffprobe and ffmpeg complain about when reading and decoding the whole movie.
std::string complaints(const std::string& path)
{
    return runTool("ffprobe -v error " + shellQuote(path) + " 2>&1") +
           runTool("ffmpeg -v error -i " + shellQuote(path) + " -map 0:v -map 0:a -f null - 2>&1");
}

// The value of one field of the mediainfo XML of a track kind ("Video", "Audio", "Other").
std::string mediainfo(const std::string& path, const std::string& track, const std::string& field)
{
    return runTool("mediainfo --Inform=" + shellQuote(track + ";%" + field + "%") + " " + shellQuote(path));
}

std::vector<std::vector<uint8_t>> proResFrames(const TempFolder& folder, const TrakParams& video, const char* field)
{
    const std::string size = std::to_string(video.width) + "x" + std::to_string(video.height);
    const std::string rate = std::to_string(video.timeScale) + "/" + std::to_string(video.frameDuration);
    const int status = runQuietly("ffmpeg -v error -y -f lavfi -i testsrc2=s=" + size + ":r=" + rate +
                                  " -frames:v 2 -vf setfield=" + field +
                                  ",setparams=color_primaries=smpte170m:color_trc=bt709:colorspace=smpte170m"
                                  " -flags +ildct -pix_fmt yuv422p10le -c:v prores_ks -profile:v 2 -f image2 " +
                                  shellQuote(folder / "frame%d.prores"));
    std::vector<std::vector<uint8_t>> frames;
    if (status == 0) {
        for (int i = 1; i <= 2; ++i)
            frames.push_back(readFileBytes(folder / ("frame" + std::to_string(i) + ".prores")));
    }
    return frames;
}

std::vector<std::vector<uint8_t>> v210Frames(const TrakParams& video)
{
    std::vector<uint8_t> frame(size_t(video.width + 47) / 48 * 128 * video.height);
    for (size_t i = 0; i < frame.size(); ++i)
        frame[i] = uint8_t(i * 7);
    return {frame};
}

MovieSetup setup(const char (&format)[5], uint16_t width, uint16_t height, bool interlaced, int32_t timeScale,
                 int32_t frameDuration, int32_t channels, int32_t bits, int32_t label, uint32_t startFrame,
                 bool dropFrame)
{
    MovieSetup s;
    s.entry = format[0] == 'v' ? VideoEntry::UncompVide : VideoEntry::PRVide;
    s.video.fourCC = fourCC(format);
    s.video.frameLimit = 16;
    s.video.timeScale = timeScale;
    s.video.frameDuration = frameDuration;
    s.video.width = width;
    s.video.height = height;
    s.video.interlaced = interlaced;
    s.video.compressorName = "Apple ProRes 422";
    s.sound = s.video;
    s.sound.width = s.sound.height = 0;
    s.sound.fourCC = fourCC(bits == 24 ? "in24" : "sowt");
    s.sound.channels = channels;
    s.sound.bitsPerSample = bits;
    s.sound.sampleRate = 48000;
    s.sound.littleEndian = true;
    s.sound.channelLabel = label;
    s.timecode = s.sound;
    s.timecode.fourCC = fourCC("tmcd");
    s.timecode.tcTimeScale = timeScale;
    s.timecode.tcFrameDuration = frameDuration;
    s.timecode.dropFrame = dropFrame;
    s.timecode.use32BitOffsets = true;
    s.timecode.reelName = "REEL7";
    s.startFrame = startFrame;
    return s;
}

struct MovieCase {
    const char* name;
    MovieSetup setup;
    // What ffprobe reports.
    std::string codec, fieldOrder, aspect, primaries, transfer, space, timecode;
    // What mediainfo reports.
    std::string scanType, pixelAspect, mediainfoPrimaries, channelLayout;
};

std::vector<MovieCase> movieCases(const TempFolder& folder)
{
    // ffprobe's reader knows no Core Audio mono label and names the layout of a track without
    // a "chan" atom only by its count; mediainfo reads the labels.
    MovieCase ntsc{"ProRes NTSC interlaced, mono 24-bit, drop-frame timecode",
                   setup("apcn", 720, 486, true, 30000, 1001, 1, 24, 42, 107892, true),
                   "prores", "bt", "10:11", "smpte170m", "bt709", "smpte170m", "01:00:00;00",
                   "Interlaced", "0.909", "BT.601 NTSC", "M"};
    ntsc.setup.frames = proResFrames(folder, ntsc.setup.video, "bff");
    // Uncompressed entries carry no pasp atom: ffprobe leaves the aspect unknown.
    MovieCase hd{"v210 720p50 with its own colour codes, stereo 16-bit",
                 setup("v210", 1280, 720, false, 50000, 1000, 2, 16, 0, 1800000, false),
                 "v210", "progressive", "N/A", "bt2020", "smpte2084", "bt2020nc", "10:00:00:00",
                 "Progressive", "1.000", "BT.2020", "L R"};
    hd.setup.video.colourPrimaries = 9;
    hd.setup.video.transferCharacteristics = 16;
    hd.setup.video.matrixCoefficients = 9;
    hd.setup.frames = v210Frames(hd.setup.video);
    return {ntsc, hd};
}

TEST(MovieFile, ToolsReadWhatTheAtomsDeclare)
{
    TempFolder folder;
    for (const MovieCase& c : movieCases(folder)) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.setup.frames.empty() || c.setup.frames[0].empty());
        const std::string path = folder / "movie.mov";
        {
            HandMadeMovie movie(path, c.setup);
            for (int frame = 0; frame < 3; ++frame)
                ASSERT_TRUE(movie.addFrame());
            ASSERT_TRUE(movie.refreshHeaders());
        }
        EXPECT_EQ(complaints(path), "");

        auto video = probe(path, "v:0",
                           "stream=codec_name,width,height,field_order,sample_aspect_ratio,color_primaries,"
                           "color_transfer,color_space,nb_frames:stream_tags=timecode");
        EXPECT_EQ(video["codec_name"], c.codec);
        EXPECT_EQ(video["width"], std::to_string(c.setup.video.width));
        EXPECT_EQ(video["height"], std::to_string(c.setup.video.height));
        EXPECT_EQ(video["field_order"], c.fieldOrder);
        EXPECT_EQ(video["sample_aspect_ratio"], c.aspect);
        EXPECT_EQ(video["color_primaries"], c.primaries);
        EXPECT_EQ(video["color_transfer"], c.transfer);
        EXPECT_EQ(video["color_space"], c.space);
        EXPECT_EQ(video["nb_frames"], "3");
        EXPECT_EQ(video["timecode"], c.timecode);

        auto sound = probe(path, "a:0", "stream=codec_name,channels,sample_rate,nb_frames");
        EXPECT_EQ(sound["codec_name"], c.setup.sound.bitsPerSample == 24 ? "pcm_s24le" : "pcm_s16le");
        EXPECT_EQ(sound["channels"], std::to_string(c.setup.sound.channels));
        EXPECT_EQ(sound["sample_rate"], "48000");
        EXPECT_EQ(sound["nb_frames"], std::to_string(3 * c.setup.samplesPerFrame));

        auto data = probe(path, "d:0", "stream=codec_tag_string:stream_tags=timecode,reel_name");
        EXPECT_EQ(data["codec_tag_string"], "tmcd");
        EXPECT_EQ(data["timecode"], c.timecode);
        EXPECT_EQ(data["reel_name"], "REEL7");

        EXPECT_EQ(mediainfo(path, "Video", "Width"), std::to_string(c.setup.video.width) + "\n");
        EXPECT_EQ(mediainfo(path, "Video", "Height"), std::to_string(c.setup.video.height) + "\n");
        EXPECT_EQ(mediainfo(path, "Video", "ScanType"), c.scanType + "\n");
        EXPECT_EQ(mediainfo(path, "Video", "PixelAspectRatio"), c.pixelAspect + "\n");
        EXPECT_EQ(mediainfo(path, "Video", "FrameCount"), "3\n");
        EXPECT_EQ(mediainfo(path, "Video", "colour_primaries"), c.mediainfoPrimaries + "\n");
        EXPECT_EQ(mediainfo(path, "Audio", "ChannelLayout"), c.channelLayout + "\n");
        EXPECT_EQ(mediainfo(path, "Other", "TimeCode_FirstFrame"), c.timecode + "\n");
    }
}

} // namespace

namespace {

MovieSetup smallV210Movie(uint32_t frameLimit)
{
    MovieSetup s = setup("v210", 96, 16, false, 25000, 1000, 2, 16, 0, 90000, false);
    s.video.frameLimit = s.sound.frameLimit = s.timecode.frameLimit = frameLimit;
    s.frames = v210Frames(s.video);
    return s;
}

// A movie whose tables are full takes no further frame; what it holds stays a whole movie.
TEST(MovieFile, FullTablesRefuseTheNextFrameAndTheMovieStaysWhole)
{
    TempFolder folder;
    const std::string path = folder / "full.mov";
    {
        HandMadeMovie movie(path, smallV210Movie(4));
        for (int frame = 0; frame < 4; ++frame)
            ASSERT_TRUE(movie.addFrame());
        EXPECT_FALSE(movie.addFrame());
        ASSERT_TRUE(movie.refreshHeaders());
        EXPECT_FALSE(movie.addFrame());
        ASSERT_TRUE(movie.refreshHeaders());
    }
    EXPECT_EQ(complaints(path), "");
    EXPECT_EQ(probe(path, "v:0", "stream=nb_frames")["nb_frames"], "4");
    EXPECT_EQ(probe(path, "d:0", "stream=nb_frames")["nb_frames"], "4");
}

// A recording cut short after a header refresh (a crash, a pulled drive) keeps every frame the
// refresh described: the media data runs to the end of the file whatever follows.
TEST(MovieFile, RecordingCutAfterARefreshKeepsTheRefreshedFrames)
{
    TempFolder folder;
    const std::string path = folder / "cut.mov";
    int64_t refreshedEnd = 0;
    {
        HandMadeMovie movie(path, smallV210Movie(16));
        for (int frame = 0; frame < 3; ++frame)
            ASSERT_TRUE(movie.addFrame());
        ASSERT_TRUE(movie.refreshHeaders());
        refreshedEnd = int64_t(std::filesystem::file_size(path));
        for (int frame = 0; frame < 2; ++frame)
            ASSERT_TRUE(movie.addFrame());
        movie.close();
    }
    const int64_t fullEnd = int64_t(std::filesystem::file_size(path));
    ASSERT_GT(fullEnd, refreshedEnd);
    for (int64_t cut : {fullEnd, (refreshedEnd + fullEnd) / 2, refreshedEnd}) {
        SCOPED_TRACE(cut);
        std::filesystem::resize_file(path, uint64_t(cut));
        EXPECT_EQ(complaints(path), "");
        EXPECT_EQ(probe(path, "v:0", "stream=nb_frames:stream_tags=timecode")["nb_frames"], "3");
        EXPECT_EQ(probe(path, "v:0", "stream_tags=timecode")["timecode"], "01:00:00:00");
        EXPECT_EQ(runTool("ffmpeg -v error -i " + shellQuote(path) + " -map 0:v -f framecrc - 2>&1 | grep -vc '^#'"),
                  "3\n");
    }
}

} // namespace

namespace {

// AAC LC access units made by FFmpeg, taken out of their ADTS headers.
std::vector<std::vector<uint8_t>> aacPackets(const TempFolder& folder, int channels)
{
    const std::string path = folder / "sound.aac";
    if (runQuietly("ffmpeg -v error -y -f lavfi -i sine=r=48000:d=0.5 -ac " + std::to_string(channels) +
                   " -c:a aac -b:a 128k -f adts " + shellQuote(path)) != 0)
        return {};
    const std::vector<uint8_t> stream = readFileBytes(path);
    std::vector<std::vector<uint8_t>> packets;
    for (size_t at = 0; at + 7 <= stream.size();) {
        const size_t header = (stream[at + 1] & 1) ? 7 : 9; // without or with CRC
        const size_t length = size_t(stream[at + 3] & 3) << 11 | size_t(stream[at + 4]) << 3 | stream[at + 5] >> 5;
        if (length <= header || at + length > stream.size())
            break;
        packets.emplace_back(stream.begin() + long(at + header), stream.begin() + long(at + length));
        at += length;
    }
    return packets;
}

// The ES_Descriptor of AAC LC at 48 kHz: object type 0x40, a two-byte AudioSpecificConfig.
std::vector<uint8_t> esDescriptor(int channels)
{
    return {0x03, 0x19, 0x00, 0x00, 0x00, 0x04, 0x11, 0x40, 0x15, 0x00, 0x00, 0x00, 0x00, 0x01,
            0xF4, 0x00, 0x00, 0x01, 0xF4, 0x00, 0x05, 0x02, 0x11, uint8_t(0x80 | channels << 3), 0x06, 0x01, 0x02};
}

// AAC in both layouts of its sound description: the QuickTime one ("chan" and "wave") in a
// "qt  " movie and the MP4 one (the "esds" alone) in an "mp42" file.
TEST(MovieFile, AacTracksInBothLayoutsAreRead)
{
    struct Case {
        const char* name;
        uint32_t brand;
        int32_t version;
        int channels;
        std::string layout;
    };
    const Case cases[] = {
        {"QuickTime stereo", fourCC("qt  "), 1, 2, "stereo"},
        {"QuickTime 5.1", fourCC("qt  "), 1, 6, "5.1"},
        {"MP4 stereo", fourCC("mp42"), 0, 2, "stereo"},
    };
    TempFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MovieSetup s = smallV210Movie(16);
        s.brand = c.brand;
        s.aacPackets = aacPackets(folder, c.channels);
        ASSERT_GE(s.aacPackets.size(), 4u);
        const std::vector<uint8_t> descriptor = esDescriptor(c.channels);
        s.sound.fourCC = fourCC("mp4a");
        s.sound.channels = c.channels;
        s.sound.bitsPerSample = 16;
        s.sound.samplesPerFrame = 1024;
        s.sound.decoderConfig = descriptor.data();
        s.sound.decoderConfigLength = uint32_t(descriptor.size());
        s.sound.soundDescriptionVersion = c.version;
        const std::string path = folder / "aac.mov";
        {
            HandMadeMovie movie(path, s);
            for (int frame = 0; frame < 4; ++frame)
                ASSERT_TRUE(movie.addFrame());
            ASSERT_TRUE(movie.refreshHeaders());
        }
        EXPECT_EQ(complaints(path), "");
        auto sound = probe(path, "a:0", "stream=codec_name,profile,channels,channel_layout,sample_rate,nb_frames");
        EXPECT_EQ(sound["codec_name"], "aac");
        EXPECT_EQ(sound["profile"], "LC");
        EXPECT_EQ(sound["channels"], std::to_string(c.channels));
        EXPECT_EQ(sound["channel_layout"], c.layout);
        EXPECT_EQ(sound["sample_rate"], "48000");
        EXPECT_EQ(sound["nb_frames"], "4");
        EXPECT_EQ(mediainfo(path, "Audio", "Format"), "AAC\n");
        EXPECT_EQ(mediainfo(path, "Audio", "Channels"), std::to_string(c.channels) + "\n");
    }
}

} // namespace
