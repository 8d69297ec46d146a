// The QuickTime reader on movies that ffmpeg writes: for every frame the stored picture is the
// bytes of ffprobe's packet, the sound of every track equals ffmpeg's decode of it byte for byte,
// the timecode follows ffprobe's start timecode; H.264 pictures are decoded; recording folders
// take their sound from WAV companions; damaged copies fail without a crash.

#include "MovTestMovies.h"

#include "../support/LogCapture.h"
#include "../support/PictureDifference.h"
#include "../support/SeededRandom.h"
#include "../support/TempFolder.h"

#include "codec/AvcIntraHeader.h"
#include "readers/TessarayMOVReader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <filesystem>

namespace {

// Describes one movie to make and what the reader must report for it. The rows are
// brace-initialised in this field order, so a new field belongs at the end with a default, as
// interlaced has, or every row has to change.
struct Row {
    const char* name;
    // The test appends the timecode option and the quoted output path directly to this text, so
    // encoder options come last and no output may be named here.
    std::string arguments; // inputs and codecs, without the output path
    TessarayCodec codec;
    TessarayQuality quality;
    TessarayPixelFormat_t pixelFormat;
    TessarayResolution_t resolution;
    TessarayWrapper wrapping;
    // Selects both the format ffmpeg decodes to and the sample width expected of the reader. It is
    // empty only where channels is 0, and then no sound is decoded.
    const char* soundFormat; // how ffmpeg writes the stored samples
    // The total over all sound tracks, not per track. With 0, readFrame must leave the audio
    // pointer null.
    int32_t channels;
    bool interlaced = false;
};

// Sets the length of every stored movie, and the packet list and the reader's frame count are both
// checked against it.
constexpr int kFrames = 8;
// 8 / 25 = 0.32. The two constants have to change together: shorter sound would leave ffmpeg's
// decode with fewer bytes than the frames read here, and the length check would fail.
const std::string kSeconds = "0.32"; // kFrames at 25

// Each row covers a different pairing of picture codec and sound layout.
std::vector<Row> storedRows()
{
    // The rows join these input pieces directly to their codec options. The picture is always
    // input 0 and the sound input 1, which the -map options of the mono row rely on.
    const std::string hd = noisyPicture("1920x1080", kFrames);
    const std::string sd = noisyPicture("1280x720", kFrames);
    const std::string sound = noisySound(kSeconds);
    // DnxhrMonoTracks maps the one sound input twice with -ac 1, so the file has two one-channel
    // tracks and must be reported as MOVMono with 2 channels in total. ProRes4444Twos stores
    // big-endian samples but expects s16le, because the reader swaps them.
    return {
        {"ProResHqIn24", hd + sound + "-c:v prores_aw -profile:v 3 -c:a pcm_s24le", TsyCodec::ProRes, 103,
         TsyPixelFormat::YUV10, TsyResolution::HD1080p, TsyWrapper::MOV, "s24le", 2},
        {"ProRes4444Twos", hd + sound + "-c:v prores_aw -profile:v 4 -pix_fmt yuva444p10le -c:a pcm_s16be",
         TsyCodec::ProRes, 104, TsyPixelFormat::RGB12, TsyResolution::HD1080p, TsyWrapper::MOV, "s16le", 2},
        // 32-bit big-endian samples, the version-1 description stating 16 bits.
        {"ProResIn32", sd + sound + "-c:v prores_aw -profile:v 3 -c:a pcm_s32be", TsyCodec::ProRes, 103, TsyPixelFormat::YUV10,
         TsyResolution::HD720p, TsyWrapper::MOV, "s32le", 2},
        // Widths of no listed raster report the smallest raster that holds them.
        {"ProRes1998Wide", noisyPicture("1998x1080", kFrames) + sound + "-c:v prores_aw -profile:v 3 -c:a pcm_s24le",
         TsyCodec::ProRes, 103, TsyPixelFormat::YUV10, TsyResolution::DCI2K, TsyWrapper::MOV, "s24le", 2},
        {"ProRes1916WideInterlaced", noisyPicture("1916x1080", kFrames) + sound +
                                         "-c:v prores_aw -profile:v 2 -flags +ildct -c:a pcm_s24le",
         TsyCodec::ProRes, 102, TsyPixelFormat::YUV10, TsyResolution::HD1080i, TsyWrapper::MOV, "s24le", 2, true},
        {"DnxhdSowt", hd + sound + "-c:v dnxhd -b:v 120M -pix_fmt yuv422p -c:a pcm_s16le", TsyCodec::DNxHD, 1007,
         TsyPixelFormat::YUV8, TsyResolution::HD1080p, TsyWrapper::MOV, "s16le", 2},
        {"DnxhrMonoTracks", sd + sound + "-map 0:v -map 1:a -map 1:a -c:v dnxhd -profile:v dnxhr_hq -pix_fmt yuv422p "
                                          "-c:a pcm_s24le -ac 1",
         TsyCodec::DNxHR, 1025, TsyPixelFormat::YUV8, TsyResolution::HD720p, TsyWrapper::MOVMono, "s24le", 2},
        {"V210Lpcm", sd + noisySound(kSeconds, 96000) + "-c:v v210 -c:a pcm_s24le", TsyCodec::Uncompressed, 2000,
         TsyPixelFormat::YUV10, TsyResolution::HD720p, TsyWrapper::MOV, "s24le", 2},
        {"ImxInterlaced", noisyPicture("720x608", kFrames) + sound +
                              "-c:v mpeg2video -pix_fmt yuv422p -g 1 -b:v 50M -minrate 50M -maxrate 50M -bufsize 2M "
                              "-rc_init_occupancy 2M -flags +ildct+ilme -top 1 -tag:v mx5p -c:a pcm_s24le",
         TsyCodec::MpegIMX, 1502, TsyPixelFormat::YUV8, TsyResolution::PAL, TsyWrapper::MOV, "s24le", 2, true},
        // No recorded-format tag: the probe prepares the first output format that works.
        {"CineFormSowt", sd + sound + "-c:v cfhd -c:a pcm_s16le", TsyCodec::CineForm, -1, TsyPixelFormat::YUV8,
         TsyResolution::HD720p, TsyWrapper::MOV, "s16le", 2},
        {"Uyvy", sd + "-c:v rawvideo -pix_fmt uyvy422 -tag:v 2vuy", TsyCodec::Uncompressed, 2000,
         TsyPixelFormat::YUV8, TsyResolution::HD720p, TsyWrapper::MOV, "", 0},
    };
}

// The start is taken by value, so adding to it leaves the caller's start timecode as it was for
// the next frame. From 10:00:00:12, frame 3 gives 10:00:00:15.
std::string frameTimecodeText(TessarayTimecode start, uint32_t frame)
{
    start += frame;
    return start.toString();
}

// Runs once for each row. The row's name becomes part of the test's name, so names must be unique
// and hold only letters, digits and underscores.
class StoredMovies : public ::testing::TestWithParam<Row> {};

// Our channels [first, first + channels) of every frame's sound, one after another.
std::vector<uint8_t> channelGroup(const std::vector<uint8_t>& interleaved, int32_t allChannels, int32_t first,
                                  int32_t channels, int32_t bytes)
{
    // Used to take one mono track out of the interleaved sound. With 2 channels of 3 bytes, first
    // = 1 and channels = 1, it copies bytes 3 to 5, then 9 to 11, and so on.
    std::vector<uint8_t> group;
    const size_t frameBytes = size_t(allChannels) * size_t(bytes);
    // Moves by one sample of all channels at a time. The condition drops an incomplete group at
    // the end instead of reading past it.
    for (size_t at = 0; at + frameBytes <= interleaved.size(); at += frameBytes)
        group.insert(group.end(), interleaved.begin() + ptrdiff_t(at + size_t(first * bytes)),
                     interleaved.begin() + ptrdiff_t(at + size_t((first + channels) * bytes)));
    return group;
}

// Picture and sound are checked in different ways: each stored picture is compared with the
// packet's bytes in the file itself, while the sound is collected over all frames and compared per
// track after the loop.
TEST_P(StoredMovies, EveryFrameIsFfprobesPacketAndTheSoundIsFfmpegs)
{
    const Row& row = GetParam();
    TempFolder folder;
    const std::string movie = folder / "take.mov";
    ASSERT_TRUE(makeWithFfmpeg(row.arguments + " -timecode 10:00:00:12 " + shellQuote(movie)));
    // Each entry gives a packet's position and size in the movie file, which is why the whole file
    // is also loaded as the reference.
    const auto packets = videoPackets(movie);
    const auto file = movFileBytes(movie);
    // Has to stop the test on a mismatch, because the frame loop indexes the packets without a
    // further check.
    ASSERT_EQ(packets.size(), size_t(kFrames));

    TessarayMOVReader reader;
    ASSERT_TRUE(reader.open(movie)) << reader.parser().error();
    int32_t codec = 0, quality = 0;
    EXPECT_TRUE(reader.getCodecInfo(codec, quality));
    EXPECT_EQ(codec, row.codec);
    EXPECT_EQ(quality, row.quality);
    EXPECT_EQ(reader.getPixelFormat(), row.pixelFormat);
    EXPECT_EQ(reader.getResolution(), row.resolution);
    // An interlaced movie of 25 frames a second is reported by its field rate, 50, while its frame
    // count stays at 8.
    EXPECT_EQ(reader.getFrameRate(), row.interlaced ? TsyRate::Fps50 : TsyRate::Fps25);
    EXPECT_EQ(reader.isInterlaced(), row.interlaced);
    EXPECT_EQ(reader.getWrappingFormat(), row.wrapping);
    EXPECT_EQ(reader.getNumAudioChannels(), row.channels);
    // Big-endian ('twos') samples are handed out swapped, as every other track's: the buffers
    // are little-endian.
    EXPECT_FALSE(reader.isAudioBigEndian());
    const std::string soundFormat = row.soundFormat;
    // Every format other than the two named counts as 3 bytes. That includes the empty one, whose
    // width is never used because the row has no channels.
    const int32_t sampleBytes = soundFormat == "s16le" ? 2 : soundFormat == "s32le" ? 4 : 3;
    if (row.channels > 0) {
        EXPECT_EQ(reader.getAudioBytesPerSample(), sampleBytes);
    }
    ASSERT_EQ(reader.getNumFrames(), uint32_t(kFrames));
    bool drop = true;
    TessarayTimecode start;
    EXPECT_TRUE(reader.getStartTimecode(drop, start));
    EXPECT_EQ(start.toString(), movieTimecode(movie));

    std::vector<uint8_t> sound;
    for (uint32_t frame = 0; frame < uint32_t(kFrames); ++frame) {
        TessarayFrameBuffer* picture = nullptr;
        // Starts as null for every frame, so the check below can tell a movie without sound from
        // one whose sound was handed out.
        TessarayAudioFrameBuffer* audio = nullptr;
        TessarayTimecode timecode;
        ASSERT_TRUE(reader.readFrame(frame, &picture, &audio, &timecode, false, false)) << frame;
        const MoviePacket& packet = packets[frame];
        // The length is asserted before the bytes are compared, so memcmp never runs past the used
        // part of the buffer.
        ASSERT_EQ(picture->usedLength(), packet.size) << frame;
        EXPECT_EQ(0, std::memcmp(picture->data(), file.data() + packet.pos, packet.size)) << frame;
        EXPECT_EQ(timecode.toString(), frameTimecodeText(start, frame)) << frame;
        reader.releaseVideoFrame(picture);
        ASSERT_EQ(audio != nullptr, row.channels > 0) << frame;
        if (audio) {
            EXPECT_EQ(audio->channelCount(), uint32_t(row.channels));
            sound.insert(sound.end(), audio->data(), audio->data() + audio->size());
            reader.releaseAudioFrame(audio);
        }
    }
    int32_t first = 0;
    // Steps through the tracks by channel. Two mono tracks give stream 0 at channel 0 and stream 1
    // at channel 1; otherwise stream 0 holds all channels and the loop runs once. Without channels
    // it does not run at all.
    for (int stream = 0; first < row.channels; ++stream) {
        const auto decoded = decodedSound(movie, stream, row.soundFormat);
        ASSERT_FALSE(decoded.empty());
        const int32_t streamChannels = row.channels == 2 && row.wrapping == TsyWrapper::MOVMono ? 1 : row.channels;
        const auto ours = channelGroup(sound, row.channels, first, streamChannels, sampleBytes);
        // ffmpeg's decode may be longer than the sound of the frames read, but not shorter.
        // Comparing only the common length keeps both iterators in range even when that
        // expectation fails.
        const size_t common = std::min(ours.size(), decoded.size());
        EXPECT_EQ(common, ours.size());
        EXPECT_TRUE(std::equal(ours.begin(), ours.begin() + ptrdiff_t(common), decoded.begin())) << stream;
        first += streamChannels;
    }
}

INSTANTIATE_TEST_SUITE_P(Movies, StoredMovies, ::testing::ValuesIn(storedRows()),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

namespace {

// Reads `frames` in that order and compares each decoded picture with ffmpeg's decode of the
// movie into 8-bit 4:2:2, which must hold `count` pictures of `pictureBytes`.
void expectDecodedLikeFfmpeg(TessarayMOVReader& reader, const std::string& movie, std::initializer_list<uint32_t> frames,
                             size_t count, size_t pictureBytes, double leastPsnr)
{
    // The name is derived from the movie's path, so the references of different movies do not
    // overwrite each other. A failed ASSERT in this function ends only the function, and the
    // calling test goes on.
    const std::string raw = movie + ".uyvy";
    ASSERT_TRUE(makeWithFfmpeg("-i " + shellQuote(movie) + " -f rawvideo -pix_fmt uyvy422 " + shellQuote(raw)));
    const auto reference = movFileBytes(raw);
    // The exact size makes the offset frame * pictureBytes valid for every frame below count, and
    // shows that ffmpeg decoded as many pictures as the reader must report.
    ASSERT_EQ(reference.size(), count * pictureBytes);
    ASSERT_EQ(reader.getNumFrames(), count);
    for (uint32_t frame : frames) {
        TessarayFrameBuffer* picture = nullptr;
        ASSERT_TRUE(reader.readFrame(frame, &picture, nullptr, nullptr, false, false)) << frame;
        ASSERT_EQ(picture->usedLength(), pictureBytes);
        // A lower bound on the PSNR, not equality, since chroma made from 4:2:0 differs between
        // the two decoders' conversions.
        EXPECT_GT(bytePsnr(picture->data(), reference.data() + frame * pictureBytes, pictureBytes), leastPsnr) << frame;
        reader.releaseVideoFrame(picture);
    }
}

} // namespace

// The codec code reported is that of the decoded form, and each buffer holds a whole 8-bit 4:2:2
// picture of 1280 * 720 * 2 = 1843200 bytes, not a packet.
TEST(MovH264, PicturesAreDecodedInOrderAndAfterJumpsAsFfmpegDecodesThem)
{
    TempFolder folder;
    const std::string movie = makeH264Movie(folder);
    ASSERT_FALSE(movie.empty());
    TessarayMOVReader reader;
    ASSERT_TRUE(reader.open(movie));
    int32_t codec = 0, quality = 0;
    reader.getCodecInfo(codec, quality);
    EXPECT_EQ(codec, TsyCodec::H264Cpu);
    // In order, then jumps back and forward across sync samples; 4:2:0 chroma lines are
    // repeated where ffmpeg interpolates them.
    expectDecodedLikeFfmpeg(reader, movie, {0, 1, 2, 3, 20, 21, 5, 49, 48}, 50, 1280 * 720 * 2, 30.0);
}

// A movie with B pictures as ffmpeg writes it, and a copy of it cut from a frame between its
// sync samples, whose first edit skips the pictures before that frame: every frame in order and
// after random jumps is the picture ffmpeg shows for it.
TEST(MovH264, EveryFrameInOrderAndAfterRandomJumpsIsFfmpegsPictureFromTheFirstEditOn)
{
    TempFolder folder;
    const std::string whole = makeH264Movie(folder, 12, 4);
    ASSERT_FALSE(whole.empty());
    // Frames 3 to 10: the copy starts at the sync sample of frame 0, its edit skips three
    // pictures, and its media lasts past its last sample by the delay of the reordering.
    const std::string cut = folder / "cut.mov";
    // 0.12 s at 25 frames a second is frame 3. Because the packets are copied and not encoded
    // again, the file cannot begin at a picture that depends on earlier ones, so those are kept
    // and hidden by the edit.
    ASSERT_TRUE(makeWithFfmpeg("-ss 0.12 -t 0.24 -i " + shellQuote(whole) + " -c copy " + shellQuote(cut)));
    constexpr int kWidth = 1280, kHeight = 720;
    // The size of a 4:2:0 reference picture, 1382400 bytes. The reader's own pictures are 4:2:2
    // and take 1843200, so the two sizes must not be mixed up.
    const size_t pictureBytes = size_t(kWidth) * kHeight * 3 / 2;
    // One generator serves both movies: the draws for the cut copy carry on where those for the
    // whole movie stopped.
    SeededRandom random(65);
    for (const std::string& movie : {whole, cut}) {
        SCOPED_TRACE(movie);
        const std::string raw = movie + ".yuv";
        // Passthrough keeps ffmpeg from repeating or dropping pictures to even out the rate, so
        // the raw file holds each shown picture once and its index is the frame number.
        ASSERT_TRUE(makeWithFfmpeg("-i " + shellQuote(movie) + " -fps_mode passthrough -f rawvideo -pix_fmt yuv420p " +
                                   shellQuote(raw)));
        const auto reference = movFileBytes(raw);
        const std::string counted = ffprobe(movie, "-count_frames -select_streams v:0 -show_entries stream=nb_read_frames");
        // The count comes from the decoded data, not from the requested duration. The division
        // rounds down, so the result is checked against ffprobe's own count before it is used.
        const uint32_t frames = uint32_t(reference.size() / pictureBytes);
        ASSERT_EQ(counted, "nb_read_frames=" + std::to_string(frames) + "\n");
        TessarayMOVReader reader;
        ASSERT_TRUE(reader.open(movie));
        EXPECT_EQ(reader.getFrameRate(), TsyRate::Fps25);
        ASSERT_EQ(reader.getNumFrames(), frames);
        std::vector<uint32_t> order(frames);
        for (uint32_t frame = 0; frame < frames; ++frame)
            order[frame] = frame;
        // The ten jumps follow the pass in order, so they start from a reader that has already
        // reached the last frame. The distribution includes both bounds, hence frames - 1.
        for (int jump = 0; jump < 10; ++jump)
            order.push_back(std::uniform_int_distribution<uint32_t>(0, frames - 1)(random));
        for (uint32_t frame : order) {
            TessarayFrameBuffer* picture = nullptr;
            ASSERT_TRUE(reader.readFrame(frame, &picture, nullptr, nullptr, false, false)) << frame;
            ASSERT_EQ(picture->usedLength(), size_t(kWidth) * kHeight * 2);
            // The reference stays in 4:2:0, so ffmpeg's chroma interpolation plays no part and the
            // limit can be a single step per sample. That is tight enough to catch a neighbouring
            // picture handed out in place of the right one.
            EXPECT_LE(largestUyvyDifferenceFrom420(picture->data(), reference.data() + frame * pictureBytes, kWidth, kHeight), 1)
                << frame;
            reader.releaseVideoFrame(picture);
        }
    }
}

// Opens the same movie with two readers: the default one hands out decoded 4:2:2 pictures, the one
// constructed with true hands out the stored packets unchanged.
TEST(MovXdcam, LongGopPicturesAreDecodedOnTheWayAndStoredInRawMode)
{
    TempFolder folder;
    const std::string movie = folder / "xdcam.mov";
    ASSERT_TRUE(makeWithFfmpeg(noisyPicture("1920x1080", 30) + "-c:v mpeg2video -pix_fmt yuv422p -b:v 50M "
                               "-minrate 50M -maxrate 50M -bufsize 17M -g 12 -bf 2 -flags +ildct+ilme -top 1 " +
                               shellQuote(movie)));
    TessarayMOVReader reader;
    ASSERT_TRUE(reader.open(movie));
    int32_t codec = 0, quality = 0;
    reader.getCodecInfo(codec, quality);
    EXPECT_EQ(codec, TsyCodec::XDCAM);
    EXPECT_EQ(quality, 1139);
    EXPECT_EQ(reader.getFrameRate(), TsyRate::Fps50);
    // Going from 2 back to 0 and then on to 17 and 29 makes the reader decode pictures nobody
    // asked for, since most pictures of a group depend on others. The source is already 4:2:2, so
    // no chroma is interpolated and the limit is higher than for H.264.
    expectDecodedLikeFfmpeg(reader, movie, {0, 1, 2, 0, 17, 29}, 30, 1920 * 1080 * 2, 35.0);

    TessarayMOVReader rawReader(true);
    ASSERT_TRUE(rawReader.open(movie));
    const auto packets = videoPackets(movie);
    const auto file = movFileBytes(movie);
    // In raw mode a frame number picks the entry with the same index in ffprobe's packet list, and
    // the buffer holds exactly that packet.
    for (uint32_t frame : {0u, 5u, 29u}) {
        TessarayFrameBuffer* picture = nullptr;
        ASSERT_TRUE(rawReader.readFrame(frame, &picture, nullptr, nullptr, false, false));
        ASSERT_EQ(picture->usedLength(), packets[frame].size);
        EXPECT_EQ(0, std::memcmp(picture->data(), file.data() + packets[frame].pos, packets[frame].size));
        rawReader.releaseVideoFrame(picture);
    }

    // A 1440-wide 4:2:0 stream is reported, and decoded, 1920 wide.
    const std::string narrow = folder / "xdv.mov";
    ASSERT_TRUE(makeWithFfmpeg(noisyPicture("1440x1080", 3) + "-c:v mpeg2video -pix_fmt yuv420p -b:v 35M -g 12 "
                               "-flags +ildct+ilme -top 1 " + shellQuote(narrow)));
    // Opens a second movie on a reader that was not closed, so open must replace everything known
    // about the first one.
    ASSERT_TRUE(reader.open(narrow));
    reader.getCodecInfo(codec, quality);
    EXPECT_EQ(quality, 1142);
    EXPECT_EQ(reader.getResolution(), TsyResolution::HD1080i);
}

// A stored picture here is more than its packet: the reader puts the fixed header for the format
// in front of it, and both parts are checked byte for byte.
TEST(MovAvcIntra, EveryPictureIsStoredBehindTheParameterSetsOfItsFormat)
{
    TempFolder folder;
    const std::string stream = folder / "class100.h264";
    const std::string movie = folder / "class100.mov";
    ASSERT_TRUE(makeWithFfmpeg(noisyPicture("1920x1080", 3) + "-c:v libx264 -pix_fmt yuv422p10le "
                               "-x264-params avcintra-class=100 -f h264 " + shellQuote(stream)));
    // A bare H.264 stream has no container timestamps, so the rate is given ahead of the input. It
    // has to agree with the rate used for the header lookup below.
    ASSERT_TRUE(makeWithFfmpeg("-r 25 -i " + shellQuote(stream) + " -c copy " + shellQuote(movie)));
    const auto packets = videoPackets(movie);
    const auto file = movFileBytes(movie);
    ASSERT_EQ(packets.size(), 3u);

    TessarayMOVReader reader;
    ASSERT_TRUE(reader.open(movie));
    int32_t codec = 0, quality = 0;
    reader.getCodecInfo(codec, quality);
    EXPECT_EQ(codec, TsyCodec::AVCIntra);
    EXPECT_EQ(quality, 1201);
    EXPECT_EQ(reader.getPixelFormat(), TsyPixelFormat::YUV10);
    // The lookup takes the rate, quality code, resolution and interlacing that describe this
    // movie. Changing the movie means changing these arguments too.
    const uint8_t* header = getAVCIntraHeader(TsyRate::Fps25, 1201, TsyResolution::HD1080p, false);
    ASSERT_NE(header, nullptr);
    for (uint32_t frame = 0; frame < 3; ++frame) {
        TessarayFrameBuffer* picture = nullptr;
        ASSERT_TRUE(reader.readFrame(frame, &picture, nullptr, nullptr, false, false));
        // For each frame the header comes first and the packet follows at kAVCIntraHeaderSize. The
        // total is asserted first so that both comparisons stay inside the buffer.
        ASSERT_EQ(picture->usedLength(), kAVCIntraHeaderSize + packets[frame].size);
        EXPECT_EQ(0, std::memcmp(picture->data(), header, kAVCIntraHeaderSize));
        EXPECT_EQ(0, std::memcmp(picture->data() + kAVCIntraHeaderSize, file.data() + packets[frame].pos,
                                 packets[frame].size));
        reader.releaseVideoFrame(picture);
    }
}

TEST(MovFolder, ARecordingFolderTakesItsSoundFromTheWavCompanions)
{
    TempFolder folder;
    const std::string take = folder / "take";
    std::filesystem::create_directory(take);
    // The movie keeps a sound track of its own, which the recording's channels count silent.
    ASSERT_TRUE(makeWithFfmpeg(noisyPicture("640x360", 4) + noisySound("0.16") + "-c:v prores_ks -c:a pcm_s24le " +
                               shellQuote(take + "/take.mov")));
    // Each companion is a stereo 24-bit file of 0.16 s, or 7680 samples: four frames of 1920 at 25
    // frames a second.
    for (const char* name : {"a1.wav", "a2.wav"})
        ASSERT_TRUE(makeWithFfmpeg(noisySound("0.16") + "-c:a pcm_s24le " + shellQuote(take + "/" + name)));
    TessarayMOVReader reader;
    ASSERT_TRUE(reader.open(take));
    EXPECT_EQ(reader.getWrappingFormat(), TsyWrapper::MOVWav);
    // Two channels from each of the two companions plus the two of the movie's own track.
    EXPECT_EQ(reader.getNumAudioChannels(), 6);
    const auto first = decodedSound(take + "/a1.wav", 0, "s24le");
    TessarayFrameBuffer* picture = nullptr;
    TessarayAudioFrameBuffer* audio = nullptr;
    ASSERT_TRUE(reader.readFrame(1, &picture, &audio, nullptr, false, false));
    ASSERT_NE(audio, nullptr);
    ASSERT_EQ(audio->sampleCount(), 1920u);
    // Frame 1 starts at sample 1920 of each companion; its first two channels are a1's, its last
    // two the movie's silent ones.
    const uint8_t silence[6] = {};
    // Checks the first and the last sample of the frame, so a wrong start and a wrong length both
    // show.
    for (uint32_t sample : {0u, 1919u}) {
        // One sample of all six channels takes 6 * 3 = 18 bytes here and 2 * 3 = 6 in the
        // companion. Sample 0 of frame 1 is therefore compared with byte 1920 * 6 = 11520 of a1's
        // sound.
        EXPECT_EQ(0, std::memcmp(audio->data() + sample * 18, first.data() + (1920 + sample) * 6, 6)) << sample;
        // Skips the four companion channels, 4 * 3 = 12 bytes, to reach the movie's two.
        EXPECT_EQ(0, std::memcmp(audio->data() + sample * 18 + 12, silence, 6)) << sample;
    }
    reader.releaseVideoFrame(picture);
    reader.releaseAudioFrame(audio);

    // Two movies, or no WAV file, is no recording folder.
    std::filesystem::copy_file(take + "/take.mov", take + "/other.mov");
    // The WAV files are still in place, so the second movie alone causes the refusal.
    EXPECT_FALSE(TessarayMOVReader().open(take));
}

// A companion cut short plays silence past its end, and says so in the log.
TEST(MovFolder, ACompanionCutShortIsLogged)
{
    TempFolder folder;
    const std::string take = folder / "take";
    std::filesystem::create_directory(take);
    ASSERT_TRUE(makeWithFfmpeg(noisyPicture("320x180", 4) + "-c:v prores_ks " + shellQuote(take + "/take.mov")));
    const std::string wav = take + "/a1.wav";
    ASSERT_TRUE(makeWithFfmpeg(noisySound("0.16") + "-c:a pcm_s24le " + shellQuote(wav)));
    // Only the data is shortened. The header still states the full length, and that difference is
    // what shows the file was cut.
    std::filesystem::resize_file(wav, std::filesystem::file_size(wav) / 2);
    // Capturing starts just before the open, because the message is written while the companions
    // are opened, not when sound is read.
    LogCapture log;
    TessarayMOVReader reader;
    // A short companion is no reason to refuse the recording: open still succeeds.
    EXPECT_TRUE(reader.open(take));
    const std::string logged = log.text();
    EXPECT_NE(logged.find("a1.wav is cut short"), std::string::npos) << logged;
}

// A movie whose only picture track has a sample type not played here is refused with the type
// in the log.
TEST(MovRefusal, AnUnplayedPictureTypeIsNamedInTheLog)
{
    TempFolder folder;
    const std::string movie = folder / "xq.mov";
    ASSERT_TRUE(makeWithFfmpeg(noisyPicture("320x180", 2) + "-c:v prores_ks -profile:v 5 -pix_fmt yuva444p10le " +
                               shellQuote(movie)));
    // Confirms that ffmpeg wrote the sample type the test is about; otherwise the refusal below
    // could have another cause. The line break belongs to ffprobe's output.
    ASSERT_EQ(runTool("ffprobe -v error -show_entries stream=codec_tag_string -of csv=p=0 " + shellQuote(movie)), "ap4x\n");
    LogCapture log;
    EXPECT_FALSE(TessarayMOVReader().open(movie));
    const std::string logged = log.text();
    EXPECT_NE(logged.find("'ap4x' is not one this system plays"), std::string::npos) << logged;
}

TEST(MovSound, AacTracksAreDecodedAsFfmpegDecodesThemInOrderAndAfterAJump)
{
    TempFolder folder;
    const std::string movie = folder / "aac.mov";
    // Without noise substitution, whose random state no decoder can restart, so a jump decodes exactly.
    ASSERT_TRUE(makeWithFfmpeg(noisyPicture("320x240", 12) + noisySound("0.48") +
                               "-c:v prores_ks -c:a aac -aac_pns 0 -b:a 192k " + shellQuote(movie)));
    // Decoded once from start to end, so it shows what uninterrupted decoding gives at every
    // position, including those the reader reaches by a jump.
    const auto decoded = decodedSound(movie, 0, "s16le");
    TessarayMOVReader reader;
    ASSERT_TRUE(reader.open(movie));
    ASSERT_EQ(reader.getNumAudioChannels(), 2);
    EXPECT_EQ(reader.getAudioBytesPerSample(), 2);
    // 1920 samples of 2 channels and 2 bytes: 7680 bytes for each frame.
    const size_t frameBytes = 1920 * 2 * 2;
    // Keeps the iterators below in range: twelve frames need 92160 bytes.
    ASSERT_GE(decoded.size(), 12 * frameBytes);
    // 2 to 9 jumps forward and 10 to 4 back. AAC packets hold 1024 samples, so frames of 1920
    // generally begin inside a packet, and each packet also overlaps the one before it. After a
    // jump the decoder has to start early enough for that overlap to be right.
    for (uint32_t frame : {0u, 1u, 2u, 9u, 10u, 4u}) {
        TessarayFrameBuffer* picture = nullptr;
        TessarayAudioFrameBuffer* audio = nullptr;
        ASSERT_TRUE(reader.readFrame(frame, &picture, &audio, nullptr, false, false));
        ASSERT_NE(audio, nullptr) << frame;
        ASSERT_EQ(audio->size(), frameBytes);
        const auto expected = decoded.begin() + ptrdiff_t(frame * frameBytes);
        EXPECT_TRUE(std::equal(audio->data(), audio->data() + frameBytes, expected)) << frame;
        reader.releaseVideoFrame(picture);
        reader.releaseAudioFrame(audio);
    }
}

// 0.2 s of sound is 9600 samples, which is five frames of 1920. Frame 7 would start at sample
// 13440, well past the end.
TEST(MovSound, AFrameBeyondTheStoredSoundIsSilentNotAnEarlierFramesSound)
{
    TempFolder folder;
    const std::string movie = folder / "short.mov";
    ASSERT_TRUE(makeWithFfmpeg(noisyPicture("320x240", 8) + noisySound("0.2") + "-c:v prores_ks -c:a pcm_s24le " +
                               shellQuote(movie)));
    TessarayMOVReader reader;
    ASSERT_TRUE(reader.open(movie));
    // The number of frames follows the picture, not the shorter sound.
    ASSERT_EQ(reader.getNumFrames(), 8u);
    // Frame 0 is read first so that there is earlier sound which a reused buffer could wrongly
    // repeat in frame 7.
    for (uint32_t frame : {0u, 7u}) {
        TessarayFrameBuffer* picture = nullptr;
        TessarayAudioFrameBuffer* audio = nullptr;
        ASSERT_TRUE(reader.readFrame(frame, &picture, &audio, nullptr, false, false));
        ASSERT_NE(audio, nullptr);
        EXPECT_EQ(audio->sampleCount(), 1920u);
        const bool silent = std::all_of(audio->data(), audio->data() + audio->size(), [](uint8_t b) { return b == 0; });
        // Checks both directions: frame 7 must be all zeros, and frame 0 must not be, which shows
        // that the movie has audible sound at all.
        EXPECT_EQ(silent, frame == 7) << frame;
        reader.releaseVideoFrame(picture);
        reader.releaseAudioFrame(audio);
    }
}

TEST(MovDamage, CutCopiesAndFlippedAtomSizesFailWithoutACrash)
{
    TempFolder folder;
    const std::string movie = folder / "whole.mov";
    ASSERT_TRUE(makeWithFfmpeg(noisyPicture("320x240", 4) + noisySound("0.16") +
                               "-c:v prores_ks -c:a pcm_s16be -timecode 01:00:00:00 " + shellQuote(movie)));
    const auto bytes = movFileBytes(movie);
    const std::string copy = folder / "damaged.mov";
    // Returns whether the damaged copy opened, not whether its frames could be read. Each call
    // uses a new reader, so nothing carries over from one copy to the next.
    const auto readAll = [&](const std::vector<uint8_t>& damaged) {
        writeFileBytes(copy, damaged);
        TessarayMOVReader reader;
        if (!reader.open(copy))
            return false;
        for (uint32_t frame = 0; frame < reader.getNumFrames(); ++frame) {
            TessarayFrameBuffer* picture = nullptr;
            TessarayAudioFrameBuffer* audio = nullptr;
            TessarayTimecode timecode;
            // A frame of a damaged movie may fail to read, and that is accepted. The picture is
            // given back only after a successful read, the audio in both cases.
            if (reader.readFrame(frame, &picture, &audio, &timecode, false, false))
                reader.releaseVideoFrame(picture);
            reader.releaseAudioFrame(audio);
        }
        return true;
    };
    // The undamaged bytes must open first, or the refusals below would prove nothing.
    EXPECT_TRUE(readAll(bytes));
    // An empty file, one shorter than the 8-byte header of an atom, one cut in half, and one
    // missing its last nine bytes. ffmpeg writes the movie atom after the media by default, so
    // even the last cut damages it.
    for (size_t cut : {size_t(0), size_t(7), bytes.size() / 2, bytes.size() - 9})
        EXPECT_FALSE(readAll({bytes.begin(), bytes.begin() + ptrdiff_t(cut)})) << cut;
    // Every atom size field of the movie atom's first kilobytes turned upside down.
    const auto moov = std::search(bytes.begin(), bytes.end(), std::begin("moov"), std::end("moov") - 1);
    ASSERT_NE(moov, bytes.end());
    // An atom's size stands in the four bytes before its type, so the walk starts at moov - 4. It
    // then takes every fourth byte, reaching not only sizes but also types, counts and offsets.
    for (size_t at = size_t(moov - bytes.begin()) - 4; at + 4 < bytes.size() && at < size_t(moov - bytes.begin()) + 1024;
         at += 4) {
        // Every round starts from the intact bytes, so each copy has exactly one damaged field.
        auto damaged = bytes;
        // Inverting turns a small size into a huge one: 0x0000006C becomes 0xFFFFFF93, far past
        // the end of the file.
        for (size_t i = 0; i < 4; ++i)
            damaged[at + i] = uint8_t(~damaged[at + i]);
        // The result is ignored on purpose: a movie may still open when the inverted field does
        // not matter to the reader. The call only has to return.
        readAll(damaged);
    }
}
