// DPX sequences: our own recordings (headers laid out as our DPX writer lays them) play back
// what was written at 10 and 12 bits in both range variants, with the rate's audio cadence and
// the running timecode; ffmpeg's sequences match ffmpeg's own decoding; damaged frames and
// companions give clear failures.

#include "readers/MediaReaderFactory.h"
#include "readers/TessarayDPXReader.h"
#include "video/DpxClipHeader.h"
#include "video/DpxFileReader.h"
#include "video/DpxFileWriter.h"
#include "video/RgbBufferFunctions.h"

#include "../support/ByteOrder.h"
#include "../support/LogCapture.h"
#include "../support/RunTool.h"
#include "../support/SeededRandom.h"
#include "../support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>

namespace {

// How our writer describes a recording in each frame's header.
struct Recording {
    uint8_t signalStandard = 202; // 1280 x 720 progressive
    uint8_t interlace = 0;
    uint32_t width = 1280, height = 720;
    TessarayPixelFormat_t pixelFormat = 3;
    TessarayWrapper wrapper = 8;
    float fps = 25.0f;
    uint32_t timecodeBcd = 0x01000000;
    const char* creationTime = "2026:12:18:01:00:00:00";
};

std::vector<uint8_t> writerHeader(const Recording& r, uint32_t imageBytes)
{
    std::vector<uint8_t> h(kDpxHeaderSize);
    const bool twelve = r.pixelFormat == 7, head = r.wrapper == 19;
    std::memcpy(&h[0], "SDPX", 4);
    writeBe32(&h[4], kDpxHeaderSize);
    std::memcpy(&h[8], "V2.0", 4);
    writeBe32(&h[16], kDpxHeaderSize + imageBytes);
    writeBe32(&h[20], 1);
    writeBe32(&h[24], 1664);
    writeBe32(&h[28], 384);
    std::strncpy(reinterpret_cast<char*>(&h[136]), r.creationTime, 24);
    writeBe32(&h[660], 0xFFFFFFFF);
    h[771] = 1;
    writeBe32(&h[772], r.width);
    writeBe32(&h[776], r.height);
    writeBe32(&h[784], twelve ? (head ? 256 : 0) : (head ? 64 : 0));
    writeBe32(&h[792], twelve ? (head ? 3760 : 4095) : (head ? 940 : 1023));
    h[800] = twelve ? 51 : 50;
    h[803] = twelve ? 12 : 10;
    h[805] = twelve ? 2 : 1;
    writeBe32(&h[808], kDpxHeaderSize);
    writeBe32(&h[1724], std::bit_cast<uint32_t>(r.fps));
    writeBe32(&h[1920], r.timecodeBcd);
    h[1928] = r.interlace;
    h[1930] = r.signalStandard;
    writeBe32(&h[1940], std::bit_cast<uint32_t>(r.fps));
    return h;
}

// One frame file as our writer makes it: 10-bit 'r210' words shifted into DPX words, 12-bit
// pictures stored as they are.
void writeFrame(const std::string& path, const Recording& r, const std::vector<uint8_t>& picture)
{
    std::vector<uint8_t> image(picture);
    if (r.pixelFormat == 3)
        convertR210ToDpx10(picture.data(), image.data(), image.size());
    DpxFileWriter writer;
    ASSERT_TRUE(writer.open(path.c_str(), writerHeader(r, uint32_t(image.size())).data()));
    ASSERT_TRUE(writer.writeImage(image.data(), uint32_t(image.size())));
}

std::string frameName(const TempFolder& dir, int frame)
{
    char name[32];
    std::snprintf(name, sizeof name, "clip.%08d.dpx", 90000 + frame);
    return dir / name;
}

// A picture of the recording's pixel format with noise that moves from frame to frame; 10-bit
// words keep their two top bits clear, as 'r210' has them.
std::vector<uint8_t> noisyPicture(const Recording& r, uint32_t seed)
{
    std::vector<uint8_t> picture(size_t(r.width) * r.height * (r.pixelFormat == 7 ? 8 : 4));
    SeededRandom random(seed);
    for (size_t i = 0; i < picture.size(); ++i)
        picture[i] = uint8_t(random() >> 7);
    if (r.pixelFormat == 3)
        for (size_t i = 0; i < picture.size(); i += 4)
            picture[i] &= 0x3F;
    return picture;
}

struct ReadFrame {
    std::vector<uint8_t> picture;
    std::vector<uint8_t> audio;
    uint32_t audioSamples = 0;
    std::string timecode;
};

// Where a frame file's picture starts, as its header gives it in its own byte order.
size_t readDpxImageOffset(const std::vector<uint8_t>& file)
{
    return std::memcmp(file.data(), "SDPX", 4) == 0 ? be32(&file[4]) : le32(&file[4]);
}

// Reads a frame and gives its buffers back to the reader.
bool readFrame(TessarayDPXReader& reader, uint32_t index, ReadFrame& out)
{
    TessarayFrameBuffer* video = nullptr;
    TessarayAudioFrameBuffer* audio = nullptr;
    TessarayTimecode timecode;
    if (!reader.readFrame(index, &video, &audio, &timecode, false, false)) {
        EXPECT_EQ(video, nullptr);
        return false;
    }
    const auto* data = static_cast<const uint8_t*>(video->data());
    out.picture.assign(data, data + video->size());
    out.audio.clear();
    out.audioSamples = 0;
    if (audio) {
        const auto* samples = static_cast<const uint8_t*>(audio->data());
        out.audio.assign(samples, samples + audio->size());
        out.audioSamples = audio->sampleCount();
        EXPECT_TRUE(reader.releaseAudioFrame(audio));
    }
    out.timecode = timecode.toString();
    EXPECT_TRUE(reader.releaseVideoFrame(video));
    return true;
}

// The 24-bit little-endian samples of a WAV file as ffmpeg reads them.
std::string ffmpegSamples(const std::string& wav)
{
    return runTool("ffmpeg -nostdin -v error -i " + shellQuote(wav) + " -f s24le -");
}

class DpxSequence : public ::testing::Test {
protected:
    TempFolder dir;
    TessarayDPXReader reader;
};

} // namespace

// Our 12-bit recordings used to open with pixel format 7 and deliver an empty picture.
TEST_F(DpxSequence, OurRecordingsPlayBackWhatWasWrittenAtBothDepthsAndRanges)
{
    struct Case {
        TessarayPixelFormat_t pixelFormat;
        TessarayWrapper wrapper;
    };
    for (const Case c : {Case{3, 8}, Case{3, 19}, Case{7, 8}, Case{7, 19}}) {
        SCOPED_TRACE(testing::Message() << "pixel format " << c.pixelFormat << ", wrapper " << c.wrapper);
        TempFolder clip;
        Recording r;
        r.pixelFormat = c.pixelFormat;
        r.wrapper = c.wrapper;
        std::vector<std::vector<uint8_t>> written;
        for (int frame = 0; frame < 2; ++frame) {
            written.push_back(noisyPicture(r, uint32_t(frame + 1)));
            writeFrame(frameName(clip, frame), r, written.back());
        }
        TessarayDPXReader sequence;
        ASSERT_TRUE(sequence.open(clip.path()));
        EXPECT_EQ(sequence.getPixelFormat(), c.pixelFormat);
        EXPECT_EQ(sequence.getWrappingFormat(), c.wrapper);
        EXPECT_EQ(sequence.getResolution(), 3);
        ReadFrame frame;
        for (uint32_t i = 0; i < 2; ++i) {
            ASSERT_TRUE(readFrame(sequence, i, frame));
            EXPECT_TRUE(frame.picture == written[i]) << "frame " << i;
        }
    }
}

// Both DPX rows take folders: without a hint the first one answers; a hint picks the second.
TEST_F(DpxSequence, TheFactoryOpensAClipFolderWithTheCodeOfTheRowThatMadeIt)
{
    Recording r;
    r.wrapper = TsyWrapper::DPXHeadRange;
    writeFrame(frameName(dir, 0), r, noisyPicture(r, 1));
    const MediaReaderFactory& factory = MediaReaderFactory::instance();
    for (const auto& [hint, code] : {std::pair{-1, TsyWrapper::DPX}, std::pair{TsyWrapper::DPXHeadRange, 19}}) {
        const ReaderMatch match = factory.findAppropriateReader(dir.path() + "/", hint);
        ASSERT_TRUE(match.reader) << hint;
        EXPECT_EQ(match.formatCode, code);
        EXPECT_EQ(match.reader->getWrappingFormat(), TsyWrapper::DPXHeadRange) << "the reader's own answer";
    }
}

// FFmpeg writes 10-bit RGB little-endian unless asked otherwise: those pictures used to play in
// wrong colours, and the sound flags said big-endian 24-bit whatever the companions held.
TEST_F(DpxSequence, FfmpegSequenceMatchesFfmpegDecodingInBothByteOrdersWithItsCompanionSamples)
{
    struct Case {
        const char* pixelFormat;
        const char* sampleFormat;
        int32_t bytesPerSample;
    };
    for (const Case c : {Case{"gbrp10be", "s24le", 3}, Case{"gbrp10le", "s16le", 2}}) {
        SCOPED_TRACE(c.pixelFormat);
        TempFolder clip;
        const std::string ff = "ffmpeg -nostdin -v error -y ";
        ASSERT_EQ(runQuietly(ff + "-f lavfi -i 'testsrc2=size=1280x720:rate=25,noise=alls=20:allf=t' "
                                  "-frames:v 3 -c:v dpx -pix_fmt " + c.pixelFormat + " " + shellQuote(clip / "f%08d.dpx")),
                  0);
        ASSERT_EQ(runQuietly(ff + "-f lavfi -i 'sine=frequency=997:sample_rate=48000' -t 0.2 -c:a pcm_" +
                                  c.sampleFormat + " -ar 48000 -ac 1 " + shellQuote(clip / "f_00.wav")),
                  0);
        const std::string planes = runTool("ffmpeg -nostdin -v error -i " + shellQuote(clip / "f%08d.dpx") +
                                           " -f rawvideo -pix_fmt gbrp10le -");
        const size_t pixels = 1280 * 720;
        ASSERT_EQ(planes.size(), 3 * pixels * 6);
        const std::string samples =
            runTool("ffmpeg -nostdin -v error -i " + shellQuote(clip / "f_00.wav") + " -f " + c.sampleFormat + " -");

        TessarayDPXReader sequence;
        ASSERT_TRUE(sequence.open(clip.path()));
        EXPECT_EQ(sequence.getNumFrames(), 3u);
        EXPECT_EQ(sequence.getNumAudioChannels(), 1);
        EXPECT_FALSE(sequence.isAudioBigEndian());
        EXPECT_EQ(sequence.getAudioBytesPerSample(), c.bytesPerSample);
        int32_t codec = -1, quality = -1;
        EXPECT_TRUE(sequence.getCodecInfo(codec, quality));
        EXPECT_EQ(codec, 11);
        EXPECT_EQ(quality, 2000);
        TessarayResolution_t resolution;
        TessarayFramerate_t rate;
        TessarayPixelFormat_t pixelFormat;
        bool interlaced = true;
        EXPECT_TRUE(sequence.getVideoFormat(resolution, rate, pixelFormat, interlaced));
        EXPECT_EQ(resolution, 3);
        EXPECT_EQ(rate, 2); // ffmpeg's headers state no rate: 25 fps, as ffmpeg reads them
        EXPECT_EQ(pixelFormat, 3);
        EXPECT_FALSE(interlaced);
        EXPECT_EQ(sequence.getWrappingFormat(), 8); // reference low code 0
        bool drop = true;
        TessarayTimecode start;
        EXPECT_TRUE(sequence.getStartTimecode(drop, start));
        EXPECT_FALSE(drop);
        EXPECT_EQ(start.toString(), "00:00:00:00"); // the header ends where the picture starts

        const size_t frameSamples = 1920 * size_t(c.bytesPerSample);
        ReadFrame frame;
        // In order, then jumping back and forth: a frame is the same frame.
        for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 1u}) {
            SCOPED_TRACE(i);
            ASSERT_TRUE(readFrame(sequence, i, frame));
            ASSERT_EQ(frame.picture.size(), pixels * 4);
            // gbrp10le planes: G, B, R; 'r210' words: big-endian R << 20 | G << 10 | B.
            const auto* plane = reinterpret_cast<const uint8_t*>(planes.data()) + i * pixels * 6;
            auto sample = [&](size_t p, size_t at) {
                const uint8_t* le = plane + (p * pixels + at) * 2;
                return uint32_t(le[0] | le[1] << 8);
            };
            size_t mismatches = 0;
            for (size_t at = 0; at < pixels; ++at) {
                const uint32_t expected = sample(2, at) << 20 | sample(0, at) << 10 | sample(1, at);
                const uint8_t* word = &frame.picture[at * 4];
                const uint32_t got = uint32_t(word[0]) << 24 | word[1] << 16 | word[2] << 8 | word[3];
                mismatches += got != expected;
            }
            EXPECT_EQ(mismatches, 0u);
            EXPECT_EQ(frame.audioSamples, 1920u);
            EXPECT_EQ(std::string(frame.audio.begin(), frame.audio.end()), samples.substr(i * frameSamples, frameSamples));
        }
    }
}

// A stereo companion needs more room per frame than a mono one; each file's channels take their
// places in file-name order.
TEST_F(DpxSequence, CompanionAudioFollowsTheCadenceAndTimecodeRunsFromTheHeader)
{
    struct Case {
        float fps;
        TessarayFramerate_t code;
        uint32_t timecodeBcd;
        const char* creationTime;
        bool drop;
        const char* sixthTimecode;
        uint32_t samples[6];
    };
    const Case cases[] = {
        {29.97f, 3, 0x10000000, "2026:12:18:10:00:00;00", true, "10:00:00;05", {1602, 1601, 1602, 1601, 1602, 1602}},
        {25.0f, 2, 0x01000000, "2026:12:18:01:00:00:00", false, "01:00:00:05", {1920, 1920, 1920, 1920, 1920, 1920}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fps << " fps");
        TempFolder clip;
        Recording r;
        r.fps = c.fps;
        r.timecodeBcd = c.timecodeBcd;
        r.creationTime = c.creationTime;
        for (int frame = 0; frame < 6; ++frame)
            writeFrame(frameName(clip, frame), r, std::vector<uint8_t>(size_t(r.width) * r.height * 4));
        const std::string ff = "ffmpeg -nostdin -v error -y -f lavfi -i 'anoisesrc=r=48000:seed=";
        ASSERT_EQ(runQuietly(ff + "1' -t 0.3 -c:a pcm_s24le -ac 2 " + shellQuote(clip / "clip_01.wav")), 0);
        ASSERT_EQ(runQuietly(ff + "2' -t 0.3 -c:a pcm_s24le -ac 1 " + shellQuote(clip / "clip_00.wav")), 0);
        const std::string mono = ffmpegSamples(clip / "clip_00.wav"), stereo = ffmpegSamples(clip / "clip_01.wav");

        TessarayDPXReader sequence;
        ASSERT_TRUE(sequence.open(clip.path()));
        EXPECT_EQ(sequence.getFrameRate(), c.code);
        EXPECT_EQ(sequence.isDropFrame(), c.drop);
        EXPECT_EQ(sequence.getNumAudioChannels(), 3);
        ReadFrame frame;
        size_t first = 0;
        for (uint32_t i = 0; i < 6; ++i) {
            ASSERT_TRUE(readFrame(sequence, i, frame));
            const uint32_t count = c.samples[i];
            ASSERT_EQ(frame.audioSamples, count);
            ASSERT_EQ(frame.audio.size(), size_t(count) * 9);
            std::string expected;
            for (size_t j = first; j < first + count; ++j)
                expected += mono.substr(j * 3, 3) + stereo.substr(j * 6, 6);
            EXPECT_TRUE(std::string(frame.audio.begin(), frame.audio.end()) == expected) << "frame " << i;
            first += count;
        }
        EXPECT_EQ(frame.timecode, c.sixthTimecode);
    }
}

// The television header's standard decides resolution and scan; other standards go by the
// raster and the interlace byte, and pictures always come in the resolution's standard raster.
TEST(DpxClipHeader, StandardOrRasterGivesResolutionRateAndPictureSize)
{
    struct Case {
        uint8_t standard, interlace;
        uint32_t width, height;
        float fps;
        TessarayResolution_t resolution;
        bool interlaced;
        TessarayFramerate_t rate;
        int32_t base, rasterWidth, rasterHeight;
    };
    const Case cases[] = {
        {151, 0, 1280, 720, 29.97f, 4, true, 6, 30, 1920, 1080}, // pixels per line do not matter
        {203, 0, 1920, 1080, 59.94f, 5, false, 6, 60, 1920, 1080},
        {2, 0, 720, 576, 25.0f, 1, true, 5, 25, 720, 576},
        {0, 0, 2048, 1080, 24.0f, 6, false, 1, 24, 2048, 1080},
        {0, 0, 1000, 500, 25.0f, 5, false, 2, 25, 1920, 1080}, // no such raster: read as 1080
        {0, 1, 1000, 500, 25.0f, 4, true, 5, 25, 1920, 1080},
        {0, 1, 1920, 1080, 29.97f, 4, true, 6, 30, 1920, 1080},
        {0, 0, 1920, 1080, 29.97f, 5, false, 3, 30, 1920, 1080},
        {0, 0, 3840, 2160, 50.0f, 16, false, 5, 50, 3840, 2160},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.standard) << " " << c.width << "x" << c.height << " " << c.fps);
        Recording r;
        r.signalStandard = c.standard;
        r.interlace = c.interlace;
        r.width = c.width;
        r.height = c.height;
        r.fps = c.fps;
        DpxClipFormat format;
        ASSERT_TRUE(readDpxClipFormat(writerHeader(r, 0).data(), format));
        EXPECT_EQ(format.resolution, c.resolution);
        EXPECT_EQ(format.interlaced, c.interlaced);
        EXPECT_EQ(format.frameRate, c.rate);
        EXPECT_EQ(format.startTimecode.tcBase, c.base);
        EXPECT_EQ(format.width, c.rasterWidth);
        EXPECT_EQ(format.height, c.rasterHeight);
        EXPECT_EQ(format.pictureBytes, uint32_t(c.rasterWidth * c.rasterHeight * 4));
    }
}

// A rate only the film header stated was not read, and a header that stated none (FFmpeg's, or
// fields left undefined) was read as 23.98 where outside tools read 25.
TEST(DpxClipHeader, TheRateIsTheTelevisionHeadersElseTheFilmHeadersElse25)
{
    constexpr uint32_t kUndefined = 0xFFFFFFFF;
    struct Case {
        uint32_t television, film;
        uint8_t interlace;
        TessarayFramerate_t rate;
    };
    const Case cases[] = {
        {std::bit_cast<uint32_t>(29.97f), std::bit_cast<uint32_t>(24.0f), 0, 3},
        {0, std::bit_cast<uint32_t>(24.0f), 0, 1},
        {kUndefined, std::bit_cast<uint32_t>(59.94f), 0, 6},
        {0, 0, 0, 2},
        {kUndefined, kUndefined, 0, 2},
        {0, kUndefined, 1, 5}, // 25 frames of two fields
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.television << " " << c.film << " " << int(c.interlace));
        Recording r;
        r.signalStandard = 0;
        r.width = 1920;
        r.height = 1080;
        r.interlace = c.interlace;
        std::vector<uint8_t> header = writerHeader(r, 0);
        writeBe32(&header[1940], c.television);
        writeBe32(&header[1724], c.film);
        DpxClipFormat format;
        ASSERT_TRUE(readDpxClipFormat(header.data(), format));
        EXPECT_EQ(format.frameRate, c.rate);
    }
}

// A frame cut short used to come out as a good picture with its missing part black (and before
// that, as an earlier frame had filled it), and no word of it in the log. Cut at any point, a
// frame of ours or of FFmpeg's fails alone and says so.
TEST_F(DpxSequence, AFrameCutShortFailsAloneWithALogLine)
{
    Recording r;
    writeFrame(frameName(dir, 0), r, noisyPicture(r, 7));
    ASSERT_EQ(runQuietly("ffmpeg -nostdin -v error -y -f lavfi -i 'testsrc2=size=1280x720,noise=alls=20:allf=t' "
                         "-frames:v 1 -c:v dpx -pix_fmt gbrp10le " + shellQuote(dir / "ff.dpx")),
              0);
    const std::vector<std::vector<uint8_t>> whole = {readFileBytes(frameName(dir, 0)), readFileBytes(dir / "ff.dpx")};
    std::filesystem::remove(dir / "ff.dpx");
    for (const std::vector<uint8_t>& file : whole) {
        const size_t pictureAt = readDpxImageOffset(file);
        for (const size_t cut : {size_t(1000), kDpxHeaderSize + 4, (pictureAt + file.size()) / 2, file.size() - 1}) {
            SCOPED_TRACE(testing::Message() << "cut at " << cut << " of " << file.size());
            writeFileBytes(frameName(dir, 1), {file.begin(), file.begin() + long(cut)});
            TessarayDPXReader sequence;
            ASSERT_TRUE(sequence.open(dir.path()));
            ReadFrame frame;
            LogCapture log;
            ASSERT_TRUE(readFrame(sequence, 0, frame));
            EXPECT_FALSE(readFrame(sequence, 1, frame));
            const std::string said = cut < kDpxHeaderSize ? " is missing or holds no whole DPX header"
                                                           : " gives " + std::to_string(cut - pictureAt) + " of the " +
                                                                 std::to_string(1280 * 720 * 4) + " picture bytes";
            EXPECT_NE(log.text().find(frameName(dir, 1) + said), std::string::npos);
        }
    }
}

// 16-bit pictures (FFmpeg's rgb48) used to be refused without a word; a little-endian 12-bit one
// would be handed out in the wrong byte order. Neither is a picture the system's formats carry
// as stored, so both are refused with the reason.
TEST_F(DpxSequence, SixteenBitAndLittleEndianTwelveBitSequencesAreRefusedWithTheReason)
{
    struct Case {
        const char* pixelFormat;
        const char* reason;
    };
    const Case cases[] = {
        {"rgb48le", "its pictures are 16-bit RGB, which no pixel format of this system carries"},
        {"rgb48be", "its pictures are 16-bit RGB, which no pixel format of this system carries"},
        {"gbrp12le", "its 12-bit pictures are little-endian, and only big-endian ones are read"},
        {"rgb24", "its pictures are 8-bit, and only 10- and 12-bit RGB are read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pixelFormat);
        TempFolder clip;
        ASSERT_EQ(runQuietly("ffmpeg -nostdin -v error -y -f lavfi -i testsrc2=size=64x32 -frames:v 1 -c:v dpx "
                             "-pix_fmt " + std::string(c.pixelFormat) + " " + shellQuote(clip / "f.dpx")),
                  0);
        TessarayDPXReader sequence;
        LogCapture log;
        EXPECT_FALSE(sequence.open(clip.path()));
        EXPECT_NE(log.text().find(clip / "f.dpx is not read: " + c.reason), std::string::npos);
    }
}

// A companion cut short used to give its frames half their sound, the rest silent, without a
// word; the shortfall is now logged when the clip opens.
TEST_F(DpxSequence, ACompanionCutShortIsReportedWhenTheClipOpens)
{
    Recording r;
    for (int frame = 0; frame < 3; ++frame)
        writeFrame(frameName(dir, frame), r, noisyPicture(r, uint32_t(frame)));
    ASSERT_EQ(runQuietly("ffmpeg -nostdin -v error -y -f lavfi -i anoisesrc=r=48000 -t 0.12 -c:a pcm_s24le -ac 1 " +
                         shellQuote(dir / "a_00.wav")),
              0);
    std::vector<uint8_t> wav = readFileBytes(dir / "a_00.wav");
    const size_t dataAt = wav.size() - 5760 * 3; // the data chunk ends the file
    wav.resize(dataAt + 2500 * 3);
    writeFileBytes(dir / "a_00.wav", wav);
    const std::string samples = ffmpegSamples(dir / "a_00.wav");
    ASSERT_EQ(samples.size(), 2500u * 3);

    LogCapture log;
    ASSERT_TRUE(reader.open(dir.path()));
    EXPECT_NE(log.text().find(dir / "a_00.wav is cut short: it holds 2500 of the 5760 samples"), std::string::npos);
    ReadFrame frame;
    ASSERT_TRUE(readFrame(reader, 1, frame));
    ASSERT_EQ(frame.audio.size(), 1920u * 3);
    EXPECT_EQ(std::string(frame.audio.begin(), frame.audio.begin() + 580 * 3), samples.substr(1920 * 3));
    EXPECT_TRUE(std::all_of(frame.audio.begin() + 580 * 3, frame.audio.end(), [](uint8_t b) { return b == 0; }));
}

TEST_F(DpxSequence, FoldersWithoutAReadableFirstFrameDoNotOpen)
{
    struct Case {
        const char* what;
        std::function<void(const TempFolder&)> make;
    };
    const Recording r;
    const std::vector<uint8_t> header = writerHeader(r, 0);
    auto withHeader = [&](const TempFolder& clip, auto change) {
        std::vector<uint8_t> h = header;
        change(h);
        writeFileBytes(frameName(clip, 0), h);
    };
    const Case cases[] = {
        {"no frames", [](const TempFolder& clip) { writeFileBytes(clip / "clip_00.wav", {}); }},
        {"a short header",
         [&](const TempFolder& clip) { writeFileBytes(frameName(clip, 0), {header.begin(), header.begin() + 1000}); }},
        {"no DPX magic", [&](const TempFolder& clip) { withHeader(clip, [](auto& h) { std::memcpy(&h[0], "RIFF", 4); }); }},
        {"an 8-bit element", [&](const TempFolder& clip) { withHeader(clip, [](auto& h) { h[803] = 8; }); }},
        {"the bit size inside the picture", [&](const TempFolder& clip) { withHeader(clip, [](auto& h) { writeBe32(&h[4], 800); }); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder clip;
        c.make(clip);
        TessarayDPXReader sequence;
        EXPECT_FALSE(sequence.open(clip.path()));
        int32_t codec, quality;
        EXPECT_FALSE(sequence.getCodecInfo(codec, quality));
    }
}

TEST_F(DpxSequence, DamagedFramesFailAloneAndDamagedCompanionsAreLeftOut)
{
    Recording r;
    r.timecodeBcd = 0xFFFFFFFF; // no timecode was ever written
    for (int frame = 0; frame < 4; ++frame)
        writeFrame(frameName(dir, frame), r, noisyPicture(r, uint32_t(frame)));
    ASSERT_EQ(runQuietly("ffmpeg -nostdin -v error -y -f lavfi -i anoisesrc=r=48000 -t 0.1 -c:a pcm_s24le -ac 1 " +
                         shellQuote(dir / "a_00.wav")),
              0);
    ASSERT_EQ(runQuietly("ffmpeg -nostdin -v error -y -f lavfi -i anoisesrc=r=44100 -t 0.1 -c:a pcm_s24le -ac 1 " +
                         shellQuote(dir / "a_01.wav")),
              0);
    ASSERT_EQ(runQuietly("ffmpeg -nostdin -v error -y -f lavfi -i anoisesrc=r=48000 -t 0.1 -c:a pcm_s16le -ac 1 " +
                         shellQuote(dir / "a_02.wav")),
              0);
    writeFileBytes(dir / "a_03.wav", {'R', 'I', 'F', 'F', 0xFF, 0xFF, 0xFF, 0xFF, 'W', 'A', 'V', 'E', 'f', 'm', 't'});
    // A mono file of 8-byte samples, first in name order: wider than any sample the system's
    // audio carries, so a_00 sets the clip's sample width.
    std::vector<uint8_t> wide = readFileBytes(dir / "a_00.wav");
    wide[32] = 8;  // block alignment
    wide[34] = 64; // bits per sample
    writeFileBytes(dir / "a.wav", wide);
    ASSERT_TRUE(reader.open(dir.path()));
    EXPECT_EQ(reader.getNumAudioChannels(), 1); // the 44.1 kHz, 16-bit, cut-off and 64-bit files are left out
    bool drop;
    TessarayTimecode start;
    ASSERT_TRUE(reader.getStartTimecode(drop, start));
    EXPECT_EQ(start.toString(), "00:00:00:00");

    std::filesystem::remove(frameName(dir, 1));
    std::vector<uint8_t> offsetPastEnd = readFileBytes(frameName(dir, 2));
    writeBe32(&offsetPastEnd[4], uint32_t(offsetPastEnd.size() + 1));
    writeFileBytes(frameName(dir, 2), offsetPastEnd);
    ReadFrame frame;
    for (uint32_t i : {1u, 2u, 4u}) {
        TessarayFrameBuffer* video = nullptr;
        EXPECT_FALSE(reader.readFrame(i, &video, nullptr, nullptr, false, false)) << "frame " << i;
        EXPECT_EQ(video, nullptr);
    }
    EXPECT_FALSE(reader.readFrame(0, nullptr, nullptr, nullptr, false, false));
    EXPECT_TRUE(readFrame(reader, 3, frame));
    EXPECT_EQ(frame.audioSamples, 1920u); // past the companion's end: silence, the whole frame
    EXPECT_EQ(frame.audio.size(), 1920u * 3);
    EXPECT_TRUE(std::all_of(frame.audio.begin(), frame.audio.end(), [](uint8_t b) { return b == 0; }));
}
