/*
 * Writes short takes through the MOV and MP4 writers and judges the files from outside, with
 * ffprobe, ffmpeg and mediainfo, rather than with the writer's own view of them. The helpers keep
 * a copy of what was handed to the writer, and the tests compare it with what the tools read once
 * the writer is closed or destroyed. Beyond plain takes, the tests cover side files, frame limits
 * and the table room that goes with them, cuts followed by new frames, and devices that run out of
 * space. Paths come from a TempFolder, except where the output is a device.
 */
#include "MediaFixtures.h"
#include "MovCodedPictures.h"

#include "../readers/MovTestAtoms.h"
#include "../support/RunTool.h"
#include "../support/TempFolder.h"

#include "writers/MediaFileWriterFactory.h"
#include "writers/mov/Moov.h"
#include "writers/mov/TessarayMOVWriter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <sstream>

#include <sys/resource.h>
#include <sys/stat.h>
#include <csignal>

namespace {

// Gives the uncompressed 10-bit baseline that the tests share. Those that need another codec, a
// segment length or captions change the returned copy before they pass it to open.
TessarayEncoderParams movParams(TessarayResolution_t resolution, TessarayFramerate_t rate, TessarayWrapper wrapper)
{
    TessarayEncoderParams params;
    params.resolution = resolution;
    params.frameRate = rate;
    params.codec = TsyCodec::Uncompressed;
    params.quality = 2000;
    params.pixelFormat = TsyPixelFormat::YUV10;
    params.wrapper = wrapper;
    params.tapeName = "REEL01";
    return params;
}

// What the writer was given, kept so that the file can be compared with it later. The sound of all
// frames runs on in one vector, so byte offsets in it count from the start of the take.
struct Take {
    std::vector<std::vector<uint8_t>> pictures;
    std::vector<uint8_t> sound; // interleaved input, little-endian
    uint32_t channels = 0;
};

// Writes `frames` frames of bars and tone with running timecode from `start`.
Take writeTake(TessarayMOVWriter& writer, TessarayResolution_t resolution, uint32_t channels, uint32_t frames,
               uint32_t samples, TessarayTimecode start)
{
    MediaFixtures media(resolution, channels);
    Take take;
    take.channels = channels;
    for (uint32_t i = 0; i < frames; ++i) {
        auto picture = media.picture(i);
        // Zero channels means a take without sound: the writer then gets a null audio buffer and
        // take.sound stays empty.
        auto audio = channels ? media.audio(samples) : nullptr;
        // Copied before the write, so the later comparison rests on the bytes as they were handed
        // over.
        take.pictures.emplace_back(picture->data(), picture->data() + picture->usedLength());
        if (audio)
            take.sound.insert(take.sound.end(), audio->data(), audio->data() + audio->usedLength());
        int32_t bytes = 0;
        // EXPECT rather than ASSERT, since googletest's ASSERT macros return without a value and
        // can't be used in a function that returns a Take.
        EXPECT_TRUE(writer.writeFrame(i, picture, audio, start, bytes)) << "frame " << i;
        // The start timecode came in by value, so counting it up here leaves the caller's copy at
        // the first frame; its own tcBase sets where the seconds roll over.
        start.incrementFrame(start.tcBase);
    }
    return take;
}

// Channels [first, first + count) of the interleaved 24-bit input, as the track stores them.
std::vector<uint8_t> channelsOf(const Take& take, uint32_t first, uint32_t count)
{
    std::vector<uint8_t> out;
    // One sample of every channel at 3 bytes each. With 4 channels this is 12, and first = 2,
    // count = 2 copies bytes 6 to 11 of each group. Callers pass a take with at least one channel,
    // as the loop below steps by this value.
    const size_t frameBytes = size_t(take.channels) * 3;
    for (size_t at = 0; at + frameBytes <= take.sound.size(); at += frameBytes)
        out.insert(out.end(), take.sound.begin() + long(at + first * 3), take.sound.begin() + long(at + (first + count) * 3));
    return out;
}

// The decoded samples of one sound stream as 24-bit little-endian bytes.
std::vector<uint8_t> decodedSound(const TempFolder& folder, const std::string& path, int stream)
{
    // The name depends on the stream number alone, so the -y below matters: reading stream 0 of
    // several files in one folder, as the WAV test does, replaces the same raw file each time.
    const std::string raw = folder / ("sound" + std::to_string(stream) + ".raw");
    runQuietly("ffmpeg -v error -y -i " + shellQuote(path) + " -map 0:a:" + std::to_string(stream) + " -f s24le " +
               shellQuote(raw));
    return readFileBytes(raw);
}

size_t countOf(const std::string& text, const std::string& what)
{
    // Counts plain substrings, so "nb_frames=5" would also match "nb_frames=50". The callers get
    // by because sound streams count samples, not pictures: 5 frames of 1920 samples read as 9600
    // and don't add to the count.
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

// One row of the take test: the first fields say what to write, those from tag on say what the
// tools must read. With sound, soundStreams times channelsPerStream has to come to the four
// channels that the test writes.
struct MovCase {
    const char* name;
    TessarayResolution_t resolution;
    TessarayFramerate_t rate;
    TessarayPixelFormat_t pixelFormat;
    TessarayWrapper wrapper;
    bool dropFrame;
    uint32_t samples;     // per frame
    const char* tag;      // video codec tag
    const char* fieldOrder;
    const char* start;    // the timecode ffprobe reads
    const char* soundTag; // every sound stream's tag
    uint32_t soundStreams;
    uint32_t channelsPerStream;
};

class MovTake : public testing::TestWithParam<MovCase> {};

} // namespace

TEST_P(MovTake, IsWhatFfprobeFfmpegAndMediainfoRead)
{
    const MovCase& c = GetParam();
    TempFolder folder;
    const std::string path = folder / "take.mov";
    TessarayEncoderParams params = movParams(c.resolution, c.rate, c.wrapper);
    params.pixelFormat = c.pixelFormat;
    params.closedCaptions = 1;
    params.dropFrame = c.dropFrame;
    // The whole-number rate the timecode counts in: 29.97 counts to 30 and 59.94 to 60, with
    // dropFrame deciding whether numbers are skipped.
    const int32_t base = c.rate == TsyRate::Fps25 ? 25 : c.rate == TsyRate::Fps59_94 ? 60 : 30;
    const TessarayTimecode start(10, 0, 0, 0, c.dropFrame, base);
    constexpr uint32_t kFrames = 5;

    TessarayMOVWriter writer(true);
    ASSERT_TRUE(writer.open(path, params));
    Take take;
    if (c.pixelFormat == TsyPixelFormat::YUV10) {
        take = writeTake(writer, c.resolution, 4, kFrames, c.samples, start);
    } else {
        // 8-bit pictures: a ramp the size of the raster.
        int32_t width = 0, height = 0;
        bool interlaced = false;
        getFrameGeometry(width, height, interlaced, c.resolution);
        // 8-bit 4:2:2 takes two bytes a pixel, so a PAL raster of 720 by 576 gives 829440 bytes.
        const size_t size = size_t(width) * height * 2;
        take.channels = 0;
        TessarayTimecode tc = start;
        for (uint32_t i = 0; i < kFrames; ++i) {
            std::vector<uint8_t> bytes(size);
            // Even bytes are chroma, held at the neutral 128; odd bytes are luma, running from 16
            // to 234 and round again. In frame 0, byte 1 is 16, byte 437 is 16 + 218 = 234 and
            // byte 439 is back at 16. Adding i shifts the ramp by one step a frame, so no two
            // pictures are equal and a swapped pair would show in the sums.
            for (size_t j = 0; j < size; ++j)
                bytes[j] = uint8_t(j % 2 ? 16 + (j / 2 + i) % 219 : 128);
            auto buffer = std::make_shared<TessarayFrameBuffer>(bytes.data(), size, nullptr, false, nullptr);
            buffer->setUsedLength(size);
            int32_t written = 0;
            EXPECT_TRUE(writer.writeFrame(i, buffer, nullptr, tc, written));
            take.pictures.push_back(bytes);
            tc.incrementFrame(base);
        }
    }
    std::vector<WriterFileEntry> files;
    // Asked for while the writer is still open, so the list can't depend on close having run.
    writer.getFileList(files);
    EXPECT_EQ(files, (std::vector<WriterFileEntry>{{path, TsyMediaFileType::MOV}}));
    writer.close();

    // All streams are read in one go and searched as text, so the checks below don't depend on the
    // order of the tracks.
    const std::string video = ffprobe(path, "-show_entries stream=codec_tag_string,field_order,nb_frames:stream_tags=timecode");
    EXPECT_NE(video.find(std::string("codec_tag_string=") + c.tag), std::string::npos) << video;
    EXPECT_NE(video.find(std::string("field_order=") + c.fieldOrder), std::string::npos) << video;
    // The separator before the frame number is part of the check: ffprobe writes a semicolon for
    // drop-frame timecode and a colon otherwise.
    EXPECT_NE(video.find(std::string("TAG:timecode=") + c.start), std::string::npos) << video;
    EXPECT_NE(video.find("codec_tag_string=tmcd"), std::string::npos) << video;
    EXPECT_NE(video.find("codec_tag_string=c708"), std::string::npos) << video;
    EXPECT_EQ(countOf(video, "nb_frames=" + std::to_string(kFrames)), 3 + 0u) << video; // video, timecode, captions
    EXPECT_EQ(countOf(video, std::string("codec_tag_string=") + c.soundTag), c.soundStreams) << video;
    EXPECT_EQ(decodeErrors(path), "");

    const std::vector<std::string> sums = pictureMd5s(path);
    // Must stop the test on a mismatch, as the loop below uses the index into sums on
    // take.pictures too.
    ASSERT_EQ(sums.size(), take.pictures.size());
    for (size_t i = 0; i < sums.size(); ++i)
        EXPECT_EQ(sums[i], MediaFixtures::md5(take.pictures[i].data(), take.pictures[i].size())) << "picture " << i;

    // Every picture packet lies where ffprobe says.
    const std::vector<uint8_t> file = readFileBytes(path);
    std::istringstream packets(runTool("ffprobe -v error -select_streams v:0 -show_entries packet=pos -of csv=p=0 " +
                                       shellQuote(path)));
    size_t index = 0;
    for (std::string line; std::getline(packets, line) && index < take.pictures.size(); ++index) {
        const size_t pos = std::stoull(line);
        const auto& picture = take.pictures[index];
        // Keeps std::equal from running past the end of the file's bytes when an offset is wrong.
        ASSERT_LE(pos + picture.size(), file.size());
        EXPECT_TRUE(std::equal(picture.begin(), picture.end(), file.begin() + long(pos))) << "packet " << index;
    }
    // The loop also ends when ffprobe runs out of lines, so this is what proves that every picture
    // had a packet.
    EXPECT_EQ(index, take.pictures.size());

    // Streams take the channels in order. In the stereo rows stream 1 starts at channel 2; in the
    // mono row stream 3 is channel 3 alone. The 8-bit row has no sound streams, so the loop
    // doesn't run for it.
    for (uint32_t s = 0; s < c.soundStreams; ++s)
        EXPECT_EQ(decodedSound(folder, path, int(s)), channelsOf(take, s * c.channelsPerStream, c.channelsPerStream))
            << "sound stream " << s;

    // Just the text before the first space, the frame count, is compared. The scan type is there
    // to be seen in the failure message.
    const std::string info = runTool("mediainfo --Inform='Video;%FrameCount% %ScanType%' " + shellQuote(path));
    EXPECT_EQ(info.substr(0, info.find(' ')), std::to_string(kFrames)) << info;
}

// The 10-bit rows write four channels, which MOV is expected to store as two stereo streams and
// MOVMono as four single ones. The 8-bit row goes down the branch without sound, so its samples
// value isn't used and it expects no sound stream at all.
INSTANTIATE_TEST_SUITE_P(
    Cases, MovTake,
    testing::Values(
        MovCase{"V210Ntsc2997DropPairs", TsyResolution::NTSC, TsyRate::Fps29_97, TsyPixelFormat::YUV10, TsyWrapper::MOV,
                true, 1602, "v210", "bt", "10:00:00;00", "in24", 2, 2},
        MovCase{"V210Pal25MonoTracks", TsyResolution::PAL, TsyRate::Fps25, TsyPixelFormat::YUV10, TsyWrapper::MOVMono,
                false, 1920, "v210", "tb", "10:00:00:00", "in24", 4, 1},
        // Timecode samples count pairs of frames at 59.94 frames per second.
        MovCase{"V210720p5994DropHalfRateTimecode", TsyResolution::HD720p, TsyRate::Fps59_94, TsyPixelFormat::YUV10,
                TsyWrapper::MOV, true, 801, "v210", "progressive", "10:00:00;00", "in24", 2, 2},
        MovCase{"UyvyPal25Discrete", TsyResolution::PAL, TsyRate::Fps25, TsyPixelFormat::YUV8,
                TsyWrapper::MOVDiscrete, false, 1920, "2vuy", "tb", "10:00:00:00", "in24", 0, 1}),
    [](const testing::TestParamInfo<MovCase>& info) { return std::string(info.param.name); });

TEST(MovWriter, WavSideFilesHoldEachChannel)
{
    TempFolder folder;
    // Has no extension because for this wrapper the path names a folder; the movie and the WAV
    // files inside it take their names from its last part.
    const std::string take = folder / "take1";
    TessarayMOVWriter writer(true);
    ASSERT_TRUE(writer.open(take, movParams(TsyResolution::PAL, TsyRate::Fps25, TsyWrapper::MOVWav)));
    const Take written = writeTake(writer, TsyResolution::PAL, 3, 3, 1920, TessarayTimecode(1, 0, 0, 0, false, 25));
    std::vector<WriterFileEntry> files;
    writer.getFileList(files);
    // The list holds the folder and the movie but not the WAV files, which the loop below finds by
    // name.
    EXPECT_EQ(files, (std::vector<WriterFileEntry>{{take, TsyMediaFileType::Folder},
                                                   {take + "/take1V0.mov", TsyMediaFileType::MOV}}));
    writer.close();

    const std::string streams = ffprobe(take + "/take1V0.mov", "-show_entries stream=codec_type");
    EXPECT_EQ(countOf(streams, "codec_type=audio"), 0u) << streams;
    // The channels must have left the movie, as checked above, and each must turn up whole in the
    // side file that bears its number, counted from 0.
    for (uint32_t c = 0; c < 3; ++c) {
        const std::string wav = take + "/take1_A" + std::to_string(c) + ".wav";
        EXPECT_EQ(decodedSound(folder, wav, 0), channelsOf(written, c, 1)) << wav;
    }
}

TEST(MovWriter, FramesPastTheFrameLimitAreRefusedAndTheMovieKeepsThoseBefore)
{
    TempFolder folder;
    const std::string path = folder / "segment.mov";
    TessarayEncoderParams params = movParams(TsyResolution::PAL, TsyRate::Fps25, TsyWrapper::MOV);
    params.segmentMode = 1;
    // Three frames are allowed and four are offered, so exactly the last write has to return
    // false. The refused frame must add nothing: video and timecode both end at 3.
    params.segmentDuration = 3;
    TessarayMOVWriter writer(true);
    ASSERT_TRUE(writer.open(path, params));
    MediaFixtures media(TsyResolution::PAL, 2);
    for (uint32_t i = 0; i < 4; ++i) {
        int32_t bytes = 0;
        EXPECT_EQ(writer.writeFrame(i, media.picture(i), media.audio(1920), TessarayTimecode(), bytes), i < 3) << i;
    }
    writer.close();
    const std::string streams = ffprobe(path, "-show_entries stream=nb_frames");
    EXPECT_EQ(countOf(streams, "nb_frames=3"), 2u) << streams; // video and timecode
    EXPECT_EQ(decodeErrors(path), "");
}

// A take is set up for its segment, else for the longest take, and its tables' room follows the
// frames it is set up for, not its volume: a short take carries little unused room, and frames
// past the limit are refused with every frame before them whole.
TEST(MovWriter, ATakeIsSetUpForItsSegmentOrTheLongestTake)
{
    // The two limits reach the same count by different roads: a 50-frame segment, or 2 seconds at
    // 25 frames a second. Offering 53 frames then goes three past the limit, while the last row is
    // nowhere near its own and takes them all.
    struct Row {
        const char* name;
        int32_t segment;          // frames; 0: no segment length
        uint32_t longestSeconds;  // the writer's longest take
        uint32_t accepted;        // of 53 frames offered
        uint64_t movieAtomBytes;  // the most the movie atom, tables' room included, takes
    };
    const Row rows[] = {
        {"a 50-frame segment", 50, kLongestTakeSeconds, 50, 1 << 20},
        {"a take that reaches the longest take", 0, 2, 50, 1 << 20},
        // 8 hours of tables for one chunk a picture, stereo and timecode: about 3 MB.
        {"a take without a segment length", 0, kLongestTakeSeconds, 53, 4 << 20},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TempFolder folder;
        const std::string path = folder / "take.mov";
        TessarayEncoderParams params = movParams(TsyResolution::PAL, TsyRate::Fps25, TsyWrapper::MOV);
        params.segmentMode = row.segment ? 1 : 0;
        params.segmentDuration = row.segment;
        TessarayMOVWriter writer(true);
        // Given before open, as the segment length is, so both limits are known when the take is
        // set up.
        writer.setLongestTake(row.longestSeconds);
        ASSERT_TRUE(writer.open(path, params));
        MediaFixtures media(TsyResolution::PAL, 2);
        for (uint32_t i = 0; i < 53; ++i) {
            int32_t bytes = 0;
            EXPECT_EQ(writer.writeFrame(i, media.picture(i), media.audio(1920), TessarayTimecode(), bytes),
                      i < row.accepted)
                << i;
        }
        writer.close();

        const std::string frames = "nb_frames=" + std::to_string(row.accepted);
        const std::string streams = ffprobe(path, "-show_entries stream=nb_frames");
        EXPECT_EQ(countOf(streams, frames), 2u) << streams; // video and timecode
        // 50 accepted frames give 50 * 1920 samples * 2 channels * 3 bytes = 576000 bytes. A
        // refused frame that left its sound behind would make this larger, even with the picture
        // count right.
        EXPECT_EQ(decodedSound(folder, path, 0).size(), size_t(row.accepted) * 1920 * 2 * 3);
        EXPECT_EQ(decodeErrors(path), "");
        // Reads the size of the movie atom itself, because room set aside for tables but not
        // filled doesn't show in anything ffprobe reports above.
        const std::vector<uint8_t> file = movFileBytes(path);
        const auto movie = movChild(file, "moov");
        ASSERT_TRUE(movie.has_value());
        EXPECT_LT(movie->size(), row.movieAtomBytes);
    }
}

// Without a segment length a take is set up for the longest take whatever its volume holds: a
// day of ProRes pictures of any size, with their sound, fits most volumes, and gave a take of
// three frames some 36 MB of empty tables; the longest take's come to some 12 MB.
TEST(MovWriter, AShortTakeWithoutASegmentLengthCarriesTheTablesOfTheLongestTakeAtMost)
{
    TempFolder folder;
    const std::vector<Bytes> pictures =
        codedPictures(folder, "1920x1080", "-c:v prores_ks -profile:v 3 -pix_fmt yuv422p10le", 3);
    ASSERT_EQ(pictures.size(), 3u);
    TessarayEncoderParams params = movParams(TsyResolution::HD1080p, TsyRate::Fps25, TsyWrapper::MOV);
    params.codec = TsyCodec::ProRes;
    params.quality = 103;
    // Leaves the picture size open, so tables can't be planned on one fixed size.
    params.CBR = false;
    const std::string path = folder / "take.mov";
    TessarayMOVWriter writer(true);
    ASSERT_TRUE(writer.open(path, params));
    // Used for its sound alone; the PAL raster has no bearing on the HD pictures written here.
    MediaFixtures sound(TsyResolution::PAL, 2);
    for (uint32_t i = 0; i < pictures.size(); ++i) {
        Bytes picture = pictures[i];
        auto buffer = std::make_shared<TessarayFrameBuffer>(picture.data(), picture.size(), nullptr, false, nullptr);
        buffer->setUsedLength(picture.size());
        int32_t bytes = 0;
        EXPECT_TRUE(writer.writeFrame(i, buffer, sound.audio(1920), TessarayTimecode(), bytes)) << i;
    }
    writer.close();
    EXPECT_EQ(decodeErrors(path), "");
    const std::vector<uint8_t> file = movFileBytes(path);
    const auto movie = movChild(file, "moov");
    ASSERT_TRUE(movie.has_value());
    // The bound of 16 MiB lies between the two sizes named above: tables for the longest take
    // pass, tables for a day of pictures don't.
    EXPECT_LT(movie->size(), 16u << 20);
}

TEST(MovWriter, AFullDeviceFailsTheFrameAndCloseReturns)
{
    TessarayMOVWriter writer(true);
    // On Linux /dev/full opens normally and fails writes with "no space left", so open is expected
    // to succeed and the error to come out of a frame.
    ASSERT_TRUE(writer.open("/dev/full", movParams(TsyResolution::PAL, TsyRate::Fps25, TsyWrapper::MOV)));
    MediaFixtures media(TsyResolution::PAL, 2);
    int32_t bytes = 0;
    bool ok = true;
    // Up to three frames are tried because the error need not surface on the first one; the loop
    // stops at the first refusal.
    for (uint32_t i = 0; i < 3 && ok; ++i)
        ok = writer.writeFrame(i, media.picture(i), media.audio(1920), TessarayTimecode(), bytes);
    EXPECT_FALSE(ok);
    // Nothing is checked after this call: the point is that close comes back after a failed write
    // and doesn't hang or crash.
    writer.close();
}

TEST(MovWriter, Mp4HasNoTimecodeAndTheMp42Brand)
{
    TempFolder folder;
    const std::string path = folder / "take.mp4";
    // Goes through the factory, unlike the other tests, so the choice of writer for the MP4
    // wrapper is covered as well.
    auto writer = createMediaFileWriter(TsyWrapper::MP4, TsyCodec::Uncompressed, false, false);
    ASSERT_NE(writer, nullptr);
    TessarayEncoderParams params = movParams(TsyResolution::PAL, TsyRate::Fps25, TsyWrapper::MP4);
    // Captions are asked for on purpose: the check for c708 below shows that an MP4 leaves them
    // out even then.
    params.closedCaptions = 1;
    ASSERT_TRUE(writer->open(path, params));
    MediaFixtures media(TsyResolution::PAL, 2);
    int32_t bytes = 0;
    for (uint32_t i = 0; i < 2; ++i)
        EXPECT_TRUE(writer->writeFrame(i, media.picture(i), media.audio(1920), TessarayTimecode(), bytes));
    writer->close();
    const std::string streams = ffprobe(path, "-show_entries stream=codec_tag_string:format_tags=major_brand");
    EXPECT_NE(streams.find("major_brand=mp42"), std::string::npos) << streams;
    EXPECT_EQ(streams.find("tmcd"), std::string::npos) << streams;
    EXPECT_EQ(streams.find("c708"), std::string::npos) << streams;
}

TEST(MovWriter, DnxFramesFromFfmpegWithSoundReadBackUnchanged)
{
    TempFolder folder;
    const std::string source = folder / "source.dnxhd";
    ASSERT_EQ(runQuietly("ffmpeg -v error -y -f lavfi -i testsrc2=s=1920x1080:r=25 -frames:v 3 -c:v dnxhd -b:v 36M "
                         "-pix_fmt yuv422p -f dnxhd " +
                         shellQuote(source)),
              0);
    const std::vector<uint8_t> stream = readFileBytes(source);
    constexpr size_t kFrameSize = 188416; // compression ID 1253
    // The raw stream has no index, so it is cut into frames by size alone. This holds only if it
    // is exactly three frames long, 565248 bytes.
    ASSERT_EQ(stream.size(), 3 * kFrameSize);

    const std::string path = folder / "dnx.mov";
    TessarayEncoderParams params = movParams(TsyResolution::HD1080p, TsyRate::Fps25, TsyWrapper::MOV);
    params.codec = TsyCodec::DNxHD;
    params.quality = 1000;
    params.pixelFormat = TsyPixelFormat::YUV8;
    TessarayMOVWriter writer(true);
    ASSERT_TRUE(writer.open(path, params));
    MediaFixtures sound(TsyResolution::PAL, 2);
    Take take;
    take.channels = 2;
    for (uint32_t i = 0; i < 3; ++i) {
        std::vector<uint8_t> frame(stream.begin() + long(i * kFrameSize), stream.begin() + long((i + 1) * kFrameSize));
        auto buffer = std::make_shared<TessarayFrameBuffer>(frame.data(), frame.size(), nullptr, false, nullptr);
        buffer->setUsedLength(frame.size());
        auto audio = sound.audio(1920);
        take.sound.insert(take.sound.end(), audio->data(), audio->data() + audio->usedLength());
        int32_t bytes = 0;
        EXPECT_TRUE(writer.writeFrame(i, buffer, audio, TessarayTimecode(1, 0, 0, 0, false, 25), bytes));
        // The count covers picture and sound together: 188416 + 1920 samples * 2 channels * 3
        // bytes = 199936.
        EXPECT_EQ(bytes, int32_t(kFrameSize + 1920 * 6));
        // Moved after the write has returned. A vector's move hands over its storage, so the
        // pointer given to the buffer stays valid while the buffer lives.
        take.pictures.push_back(std::move(frame));
    }
    writer.close();

    const std::string streams = ffprobe(path, "-show_entries stream=codec_name,codec_tag_string,profile,nb_frames");
    EXPECT_NE(streams.find("codec_tag_string=AVdn"), std::string::npos) << streams;
    EXPECT_NE(streams.find("profile=DNXHD"), std::string::npos) << streams;
    EXPECT_EQ(decodeErrors(path), "");
    const std::vector<std::string> sums = pictureMd5s(path);
    ASSERT_EQ(sums.size(), 3u);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(sums[i], MediaFixtures::md5(take.pictures[i].data(), kFrameSize)) << i;
    EXPECT_EQ(decodedSound(folder, path, 0), channelsOf(take, 0, 2));
}

TEST(MovWriter, ProResHqFramesFromFfmpegKeepTheirTagProfileAndBytes)
{
    TempFolder folder;
    const std::string made = folder / "made.mov";
    const std::string raw = folder / "frames.raw";
    // The second command copies the coded packets out unchanged and without a container, leaving
    // the frames back to back. The && keeps it from running on a movie that wasn't made.
    ASSERT_EQ(runQuietly("ffmpeg -v error -y -f lavfi -i testsrc2=s=1920x1080:r=30000/1001 -frames:v 3 -c:v prores_ks "
                         "-profile:v 3 -pix_fmt yuv422p10le " +
                         shellQuote(made) + " && ffmpeg -v error -y -i " + shellQuote(made) +
                         " -map 0:v -c copy -f data " + shellQuote(raw)),
              0);
    // Each ProRes frame starts with its own size.
    const std::vector<uint8_t> stream = readFileBytes(raw);
    std::vector<std::vector<uint8_t>> frames;
    for (size_t at = 0; at + 8 <= stream.size();) {
        // The size is big-endian and counts its own four bytes: 00 01 02 03 would mean a frame of
        // 66051 bytes, with the next one starting right after it.
        const size_t size = size_t(stream[at]) << 24 | size_t(stream[at + 1]) << 16 | size_t(stream[at + 2]) << 8 |
                            stream[at + 3];
        // The lower bound also keeps the loop moving, since a size of 0 would read the same place
        // for ever.
        ASSERT_TRUE(size >= 8 && at + size <= stream.size());
        frames.emplace_back(stream.begin() + long(at), stream.begin() + long(at + size));
        at += size;
    }
    ASSERT_EQ(frames.size(), 3u);

    const std::string path = folder / "hq.mov";
    TessarayEncoderParams params = movParams(TsyResolution::HD1080p, TsyRate::Fps29_97, TsyWrapper::MOV);
    params.codec = TsyCodec::ProRes;
    params.quality = 103;
    params.CBR = false;
    TessarayMOVWriter writer(true);
    ASSERT_TRUE(writer.open(path, params));
    for (uint32_t i = 0; i < 3; ++i) {
        auto buffer = std::make_shared<TessarayFrameBuffer>(frames[i].data(), frames[i].size(), nullptr, false, nullptr);
        buffer->setUsedLength(frames[i].size());
        int32_t bytes = 0;
        EXPECT_TRUE(writer.writeFrame(i, buffer, nullptr, TessarayTimecode(1, 0, 0, 0, true, 30), bytes));
    }
    writer.close();

    const std::string streams = ffprobe(path, "-show_entries stream=codec_tag_string,profile,field_order:stream_tags=timecode");
    // The search text spans two lines, so it ties the tag to the profile printed just before it,
    // in the same stream.
    EXPECT_NE(streams.find("profile=HQ\ncodec_tag_string=apch"), std::string::npos) << streams;
    EXPECT_NE(streams.find("field_order=progressive"), std::string::npos) << streams;
    EXPECT_NE(streams.find("TAG:timecode=01:00:00;00"), std::string::npos) << streams;
    EXPECT_EQ(decodeErrors(path), "");
    const std::vector<std::string> sums = pictureMd5s(path);
    ASSERT_EQ(sums.size(), 3u);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(sums[i], MediaFixtures::md5(frames[i].data(), frames[i].size())) << i;
    // Chunks of ProRes start on 512-byte boundaries.
    std::istringstream positions(
        runTool("ffprobe -v error -select_streams v:0 -show_entries packet=pos -of csv=p=0 " + shellQuote(path)));
    // Looks at the first packet alone, which opens the first chunk; packets further inside a chunk
    // have no reason to be aligned.
    std::string first;
    std::getline(positions, first);
    EXPECT_EQ(std::stoull(first) % 512, 0u);
}

TEST(MovWriter, SeekToFrameCutsEveryTrackAndTheNextFrameFollowsTheCut)
{
    TempFolder folder;
    const std::string path = folder / "cut.mov";
    TessarayEncoderParams params = movParams(TsyResolution::PAL, TsyRate::Fps25, TsyWrapper::MOV);
    params.closedCaptions = 1;
    TessarayMOVWriter writer(true);
    ASSERT_TRUE(writer.open(path, params));
    // Frame 0 is refused as well while the take is empty, so a seek needs at least one frame
    // behind it.
    EXPECT_FALSE(writer.seekToFrame(0)); // nothing written yet
    const TessarayTimecode start(1, 0, 0, 0, false, 25);
    Take before = writeTake(writer, TsyResolution::PAL, 2, 6, 1920, start);
    EXPECT_FALSE(writer.seekToFrame(7)); // past the frames written
    // Three frames after the start is 01:00:00:03, the timecode of frame 3. Setting it as the
    // insert point cuts the take there: frames 0 to 2 stay, and the next write has index 3.
    TessarayTimecode insert = start;
    insert.addFrames(3, 25);
    ASSERT_TRUE(writer.setInsertFrameInfo(insert));

    MediaFixtures media(TsyResolution::PAL, 2);
    std::vector<std::vector<uint8_t>> expected(before.pictures.begin(), before.pictures.begin() + 3);
    std::vector<uint8_t> sound = channelsOf(before, 0, 2);
    // Keeps the sound of the three remaining frames, at 1920 samples of 6 bytes each: 34560 bytes.
    // The new sound must follow without a gap.
    sound.resize(3 * 1920 * 6);
    for (uint32_t i = 0; i < 2; ++i) {
        // Picture numbers from 100 on set the new frames apart from the old frames 3 and 4, so a
        // cut that left the old ones in place would fail the sums.
        auto picture = media.picture(100 + i);
        auto audio = media.audio(1920);
        expected.emplace_back(picture->data(), picture->data() + picture->usedLength());
        sound.insert(sound.end(), audio->data(), audio->data() + audio->usedLength());
        int32_t bytes = 0;
        EXPECT_TRUE(writer.writeFrame(3 + i, picture, audio, insert, bytes));
        insert.incrementFrame(25);
    }
    writer.close();

    const std::string streams = ffprobe(path, "-show_entries stream=codec_tag_string,nb_frames");
    // Three kept and two new frames make 5 in each of these tracks, and 5 * 1920 = 9600 samples of
    // sound. A track that missed the cut would still count the old frames.
    EXPECT_EQ(countOf(streams, "nb_frames=5"), 3u) << streams; // video, timecode, captions
    EXPECT_NE(streams.find("nb_frames=9600"), std::string::npos) << streams;
    EXPECT_EQ(decodeErrors(path), "");
    const std::vector<std::string> sums = pictureMd5s(path);
    ASSERT_EQ(sums.size(), 5u);
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(sums[i], MediaFixtures::md5(expected[i].data(), expected[i].size())) << i;
    EXPECT_EQ(decodedSound(folder, path, 0), sound);
}

namespace {

// The first sample frame of channel 0 of a decoded sound stream (interleaved 16-bit) that
// reaches a third of the tones' level (quieter coding noise of a fresh encoder's first blocks
// may come earlier); -1 when none does.
long soundOnset(const std::string& path, int stream, uint32_t channels)
{
    // od prints one signed 16-bit value a line without addresses. Its -v is needed: without it
    // runs of equal lines shrink to an asterisk, and the silence before the tones would break the
    // parsing and the count.
    const std::string raw = runTool("ffmpeg -nostdin -v error -i " + shellQuote(path) + " -map 0:a:" +
                                    std::to_string(stream) + " -f s16le - | od -An -v -td2 -w2");
    std::istringstream values(raw);
    long index = 0;
    for (int value = 0; values >> value; ++index) {
        // The index runs over the values of all channels, so only multiples of the channel count
        // belong to channel 0. With 2 channels, value 6 is sample frame 3.
        if (index % long(channels) == 0 && std::abs(value) > 1000)
            return index / long(channels);
    }
    return -1;
}

// A mov_2_51 take of 8 channels: `silent` frames of silence, then `loud` frames of the tones.
void writeStereoAnd51(TessarayMOVWriter& writer, MediaFixtures& media, uint32_t first, uint32_t silent, uint32_t loud)
{
    for (uint32_t i = first; i < first + silent + loud; ++i) {
        auto audio = media.audio(1920);
        // Silent frames still carry a full buffer, merely cleared, so the writer gets 1920 samples
        // for every frame and sound and picture stay the same length.
        if (i < first + silent)
            std::memset(audio->data(), 0, audio->usedLength());
        int32_t bytes = 0;
        EXPECT_TRUE(writer.writeFrame(i, media.picture(i), audio, TessarayTimecode(), bytes)) << "frame " << i;
    }
}

} // namespace

TEST(MovWriter, StereoAnd51TakesOfEveryCodecCodeAacThatStaysInStepAcrossASeek)
{
    TempFolder folder;
    const TessarayEncoderParams params = movParams(TsyResolution::PAL, TsyRate::Fps25, TsyWrapper::MOV2And51);
    // A take whose tones start at frame 5, and one cut back to frame 5 from frame 12 of silence
    // that goes on with the same tones.
    const std::string whole = folder / "whole.mov";
    const std::string cut = folder / "cut.mov";
    {
        // The scope ends the writer's life before the file is read. There is no call to close in
        // this test, so it relies on the destructor to finish the movie.
        MediaFixtures media(TsyResolution::PAL, 8);
        TessarayMOVWriter writer(true);
        ASSERT_TRUE(writer.open(whole, params));
        writeStereoAnd51(writer, media, 0, 5, 4);
    }
    {
        MediaFixtures media(TsyResolution::PAL, 8);
        TessarayMOVWriter writer(true);
        ASSERT_TRUE(writer.open(cut, params));
        writeStereoAnd51(writer, media, 0, 12, 0);
        // Drops frames 5 to 11, all silent. With the four loud frames that follow, the cut take is
        // 9 frames long, like the whole one.
        ASSERT_TRUE(writer.seekToFrame(5));
        writeStereoAnd51(writer, media, 5, 0, 4);
    }
    for (const std::string& path : {whole, cut}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(runTool("ffprobe -v error -select_streams a -show_entries stream=codec_name,codec_tag_string,channels "
                          "-of csv=p=0 " + shellQuote(path)),
                  "aac,mp4a,2\naac,mp4a,6\n");
        // The newline keeps a longer number that starts with 9 from matching.
        EXPECT_NE(ffprobe(path, "-show_entries stream=nb_frames").find("nb_frames=9\n"), std::string::npos);
        EXPECT_EQ(decodeErrors(path), "");
    }
    // Cutting keeps whole access units: the new encoder starts with the silence up to the cut,
    // so the tones start where they do in the take that was never cut.
    for (int stream = 0; stream < 2; ++stream) {
        const long expected = soundOnset(whole, stream, stream == 0 ? 2 : 6);
        // The tones go in at sample 5 * 1920 = 9600, and the onset may come up to one AAC access
        // unit of 1024 samples sooner. This also stops the test when no onset was found, as -1 is
        // far below the bound.
        ASSERT_GT(expected, 5 * 1920 - 1024);
        EXPECT_NEAR(soundOnset(cut, stream, stream == 0 ? 2 : 6), expected, 32) << "stream " << stream;
    }
}

namespace {

// Three frames, then frames past a file-size limit one and a half frames further; ends the
// process with the number of frames the writer took.
[[noreturn]] void writeMovUntilTheFileIsFull(const std::string& path)
{
    // The default action of SIGXFSZ ends the process. Ignored, the write over the limit fails with
    // an error that the writer can report.
    std::signal(SIGXFSZ, SIG_IGN);
    MediaFixtures media(TsyResolution::PAL, 2);
    TessarayMOVWriter writer(true);
    // 200 can't be mistaken for a frame count, which is 10 at most.
    if (!writer.open(path, movParams(TsyResolution::PAL, TsyRate::Fps25, TsyWrapper::MOV)))
        std::_Exit(200);
    uint32_t written = 0;
    int32_t bytes = 0;
    for (uint32_t i = 0; i < 3; ++i)
        written += writer.writeFrame(i, media.picture(i), media.audio(1920), TessarayTimecode(), bytes) ? 1 : 0;
    struct stat info {};
    ::stat(path.c_str(), &info);
    // Measured from the file as it stands after three frames. The half picture to spare lets the
    // fourth frame in with its sound, while the fifth can't fit.
    const rlimit limit{rlim_t(uint64_t(info.st_size) + media.pictureSize() * 3 / 2), RLIM_INFINITY};
    setrlimit(RLIMIT_FSIZE, &limit);
    for (uint32_t i = 3; i < 10; ++i) {
        if (!writer.writeFrame(i, media.picture(i), media.audio(1920), TessarayTimecode(), bytes))
            break;
        ++written;
    }
    writer.close();
    // Ends the child at once, with no destructors or exit handlers, and hands the count to the
    // parent as the exit code.
    std::_Exit(int(written));
}

} // namespace

TEST(MovWriter, ADiskThatFillsUpFailsTheFrameAndLeavesTheMovieAsLastRefreshed)
{
    TempFolder folder;
    const std::string path = folder / "full.mov";
    // Runs in a child process, because the signal setting and the file-size limit would otherwise
    // hold for the rest of the tests. Code 4 is the three frames before the limit plus the one
    // that still fitted.
    EXPECT_EXIT(writeMovUntilTheFileIsFull(path), testing::ExitedWithCode(4), "");
    // No refresh came before the failure: the movie opens, with the tables of its start.
    const std::string streams = ffprobe(path, "-show_entries stream=codec_tag_string");
    EXPECT_EQ(streams, "codec_tag_string=v210\ncodec_tag_string=in24\ncodec_tag_string=tmcd\n");
    // No packet is listed although four frames were taken, since the tables on disk still describe
    // an empty take.
    EXPECT_EQ(runTool("ffprobe -v error -show_entries packet=pos -of csv=p=0 " + shellQuote(path)), "");
    // Sends ffprobe's errors into the text that is compared, so an empty result means that it
    // opened the movie without complaint.
    EXPECT_EQ(runTool("ffprobe -v error " + shellQuote(path) + " 2>&1"), "");
}
