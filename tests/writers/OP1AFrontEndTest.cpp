// The OP1a writer as the write manager drives it: made by the factory for the OP1a wrappings,
// sound laid out from the first frame (stereo pairs here), the start timecode from the first
// frame, and a file that ffprobe reads back with every channel and every picture.

#include "../support/LogCapture.h"
#include "../support/ProResFrames.h"
#include "../support/RunTool.h"
#include "../support/TempFolder.h"

#include "buffers/TessarayAudioFrameBuffer.h"
#include "mxf/HeaderMetadata.h"
#include "mxf/PackageUtils.h"
#include "mxf/Partition.h"
#include "writers/MediaFileWriterFactory.h"
#include "writers/op1a/TessarayOP1AWriter.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

// Drives the OP1a writer through its public calls: open, one writeFrame per picture with its sound
// and timecode, then close. The tests build sound whose bytes tell channel and position apart,
// keep a copy of what they fed, and compare it with what ffmpeg extracts from the finished file;
// ffprobe and mediainfo confirm streams, timecode and format. Most start from the same ProRes
// settings and change what they need. Refused settings, a move back by timecode and recordings
// that end early are covered too. The early endings run in child processes, because they kill the
// process or limit its file size.
constexpr int kFrontEndFrames = 4;
constexpr uint32_t kFrontEndChannels = 8;
// Samples per frame at 29.97: 48000 * 1001 / 30000 is 1601.6, so five frames share 8008 samples, 3
// * 1602 + 2 * 1601. Frame n takes entry n % 5.
const uint32_t kCadence[] = {1602, 1601, 1602, 1601, 1602};

std::vector<uint8_t> readAll(const std::string& path)
{
    return readFileBytes(path);
}

// Valid settings for a 1080p ProRes HQ take with eight channels. Tests that expect a refusal spoil
// one of these fields, so the rest cannot be the cause.
TessarayEncoderParams proresParams(TessarayWrapper wrapper)
{
    TessarayEncoderParams params;
    params.resolution = 5; // 1080p
    params.frameRate = 3;  // 29.97
    params.codec = TsyCodec::ProRes;
    params.quality = 103; // HQ
    params.pixelFormat = TsyPixelFormat::YUV10;
    params.wrapper = wrapper;
    params.numAudioChannels = kFrontEndChannels;
    return params;
}

TEST(OP1AFrontEnd, FactoryMakesItForTheOp1aWrappingsOnly)
{
    for (TessarayWrapper wrapper : {TsyWrapper::OP1aMXF, TsyWrapper::OP1aStereo, TsyWrapper::OP1aInterleaved}) {
        // The cast gives null for any other writer class. The writer itself is destroyed at the
        // end of the expression; only its type is of interest, and no file is opened.
        EXPECT_NE(dynamic_cast<TessarayOP1AWriter*>(createWriterFromParams(proresParams(wrapper)).get()), nullptr);
        // Inserts get the insert writer.
        EXPECT_EQ(dynamic_cast<TessarayOP1AWriter*>(createMediaFileWriter(wrapper, TsyCodec::ProRes, true, false).get()),
                  nullptr);
    }
    // P2 recordings are OP1a files with one sound track per channel, inserts included.
    for (bool insert : {false, true})
        EXPECT_NE(dynamic_cast<TessarayOP1AWriter*>(createMediaFileWriter(TsyWrapper::P2, TsyCodec::DNxHD, insert, false).get()),
                  nullptr);
    TempFolder folder;
    TessarayOP1AWriter writer;
    TessarayEncoderParams uncompressed = proresParams(TsyWrapper::OP1aMXF);
    uncompressed.codec = TsyCodec::Uncompressed;
    // A refused open leaves the writer free, so the next open on the same object succeeds. While
    // that take is open, another open is refused.
    EXPECT_FALSE(writer.open(folder / "u.mxf", uncompressed));
    EXPECT_TRUE(writer.open(folder / "p.mxf", proresParams(TsyWrapper::OP1aMXF)));
    EXPECT_FALSE(writer.open(folder / "q.mxf", proresParams(TsyWrapper::OP1aMXF)));
    writer.close();
}

// Settings the writer cannot record are refused before any file is made, with the reason in
// the log; a file already at the path stays as it was, and a take that never got its first
// frame leaves no file behind.
TEST(OP1AFrontEnd, ARefusedTakeLeavesNoFileAndSaysWhy)
{
    struct Refused {
        const char* name;
        // A plain function pointer is enough because none of the lambdas in the table captures
        // anything.
        void (*change)(TessarayEncoderParams&);
        // Part of the message expected in the log, found by a substring search, so the rest of the
        // wording may change.
        const char* reason;
    };
    const Refused kRefused[] = {
        {"uncompressed", [](TessarayEncoderParams& p) { p.codec = TsyCodec::Uncompressed; }, "no OP1a picture track"},
        {"unknownQuality", [](TessarayEncoderParams& p) { p.quality = 0; }, "quality has no OP1a picture track"},
        {"dnxQualityForProRes", [](TessarayEncoderParams& p) { p.quality = 1022; }, "quality has no OP1a picture track"},
        {"unknownRate", [](TessarayEncoderParams& p) { p.frameRate = 99; }, "frame rate is unknown"},
        {"imxWithSixteenChannels",
         [](TessarayEncoderParams& p) {
             // The codec, quality, resolution and rate are moved together to settings that the IMX
             // test records with success, which leaves the 16 channels as the reason for the
             // refusal.
             p.codec = TsyCodec::MpegIMX;
             p.quality = 1502;
             p.resolution = 1;
             p.frameRate = 2;
             p.numAudioChannels = 16;
         },
         "at most 8 sound channels"},
    };
    TempFolder folder;
    for (const Refused& r : kRefused) {
        TessarayEncoderParams params = proresParams(TsyWrapper::OP1aMXF);
        r.change(params);
        const std::string path = folder / (std::string(r.name) + ".mxf");
        TessarayOP1AWriter writer;
        // Made anew for each case and before open, so that a message from an earlier case cannot
        // satisfy the search.
        LogCapture log;
        EXPECT_FALSE(writer.open(path, params)) << r.name;
        EXPECT_NE(log.text().find(r.reason), std::string::npos) << r.name;
        EXPECT_FALSE(std::filesystem::exists(path)) << r.name;
    }
    const std::string kept = folder / "kept.mxf";
    // The stream is a temporary and closes at the end of this statement, so the text is on disk
    // before the writer is pointed at the path.
    std::ofstream(kept) << "an earlier take";
    TessarayEncoderParams uncompressed = proresParams(TsyWrapper::OP1aMXF);
    uncompressed.codec = TsyCodec::Uncompressed;
    TessarayOP1AWriter writer;
    EXPECT_FALSE(writer.open(kept, uncompressed));
    const std::vector<uint8_t> bytes = readAll(kept);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "an earlier take");

    const std::string unused = folder / "unused.mxf";
    ASSERT_TRUE(writer.open(unused, proresParams(TsyWrapper::OP1aMXF)));
    writer.close();
    EXPECT_FALSE(std::filesystem::exists(unused));

    // Sound of 8-bit samples has no track: the first frame is refused rather than recorded
    // without its sound.
    const std::string eightBit = folder / "eightBit.mxf";
    // Opening succeeds because the width of the samples is not among the parameters; the writer
    // learns it from the first sound buffer.
    ASSERT_TRUE(writer.open(eightBit, proresParams(TsyWrapper::OP1aMXF)));
    std::vector<uint8_t> bytesOfFrame(1000, 0);
    auto video = std::make_shared<TessarayFrameBuffer>(bytesOfFrame.data(), bytesOfFrame.size(), nullptr, false, nullptr);
    video->setUsedLength(bytesOfFrame.size());
    // One byte per sample: 1602 samples of 8 channels.
    std::vector<uint8_t> sound(1602 * kFrontEndChannels, 0);
    auto audio = std::make_shared<TessarayAudioFrameBuffer>(sound.data(), kFrontEndChannels, 1602, 1, nullptr, 0, false, nullptr);
    int32_t written = 0;
    // Starts after open, so only what writeFrame logs is searched.
    LogCapture log;
    EXPECT_FALSE(writer.writeFrame(0, video, audio, TessarayTimecode(1, 0, 0, 0, true, 30), written));
    EXPECT_NE(log.text().find("1-byte samples"), std::string::npos);
    writer.close();
    EXPECT_FALSE(std::filesystem::exists(eightBit));
}

TEST(OP1AFrontEnd, StereoPairsCarryTheirChannelsFromTheFirstSample)
{
    TempFolder folder;
    const auto pictures = proresFrames(folder, "testsrc=s=1920x1080:r=30000/1001", kFrontEndFrames);
    ASSERT_EQ(pictures.size(), static_cast<size_t>(kFrontEndFrames));

    auto writer = createWriterFromParams(proresParams(TsyWrapper::OP1aStereo));
    ASSERT_TRUE(writer);
    const std::string path = folder / "take7.mxf";
    ASSERT_TRUE(writer->open(path, proresParams(TsyWrapper::OP1aStereo)));
    // What each stereo track should hold: the samples of its two channels in turn, collected over
    // all frames.
    std::vector<std::vector<uint8_t>> pairs(kFrontEndChannels / 2);
    // Runs on across the frames. Four frames hold 6406 * 8 = 51248 samples, fewer than two bytes
    // can count, so no two samples are alike and a lost, repeated or shifted one shows.
    uint32_t value = 1;
    for (int frame = 0; frame < kFrontEndFrames; ++frame) {
        std::vector<uint8_t> picture = pictures[frame];
        auto video = std::make_shared<TessarayFrameBuffer>(picture.data(), picture.size(), nullptr, false, nullptr);
        video->setUsedLength(picture.size());
        const uint32_t samples = kCadence[frame % 5];
        std::vector<uint8_t> sound(size_t{samples} * kFrontEndChannels * 3);
        for (size_t i = 0; i < sound.size(); i += 3, ++value) {
            // Sound is interleaved by channel: byte 0 starts channel 0, byte 3 channel 1, byte 24
            // channel 0 again. The channel also becomes the top byte of the sample, which exposes
            // swapped channels.
            const uint32_t channel = static_cast<uint32_t>(i / 3 % kFrontEndChannels);
            sound[i] = static_cast<uint8_t>(value);
            sound[i + 1] = static_cast<uint8_t>(value >> 8);
            sound[i + 2] = static_cast<uint8_t>(channel);
            // Channels 0 and 1 go to pair 0, channels 6 and 7 to pair 3. Appending in the order of
            // the loop keeps left before right.
            pairs[channel / 2].insert(pairs[channel / 2].end(), sound.begin() + static_cast<ptrdiff_t>(i),
                                      sound.begin() + static_cast<ptrdiff_t>(i + 3));
        }
        auto audio = std::make_shared<TessarayAudioFrameBuffer>(sound.data(), kFrontEndChannels, samples, 3, nullptr, 0, false, nullptr);
        audio->setUsedLength(sound.size());
        int32_t bytes = 0;
        EXPECT_TRUE(writer->writeFrame(0, video, audio, TessarayTimecode(1, 0, 0, frame, true, 30), bytes));
        // The count is for this frame alone, picture and sound together, and does not add up over
        // the take.
        EXPECT_EQ(bytes, static_cast<int32_t>(picture.size() + sound.size()));
    }
    writer->close();
    std::vector<WriterFileEntry> files;
    writer->getFileList(files);
    EXPECT_EQ(files, (std::vector<WriterFileEntry>{{path, TsyMediaFileType::MXFOP1a}}));

    EXPECT_EQ(runTool("ffmpeg -nostdin -v error -i " + shellQuote(path) + " -f null - 2>&1"), "");
    // The semicolon before the frame number marks drop-frame timecode, which was asked for with
    // the true in each TessarayTimecode.
    EXPECT_EQ(runTool("ffprobe -v error -of default=nw=1 -show_entries format_tags=timecode " + shellQuote(path)),
              "TAG:timecode=01:00:00;00\n");
    EXPECT_EQ(runTool("mediainfo --Inform='General;%Format_Profile%|%FrameCount%' " + shellQuote(path)), "OP-1a|4\n");
    // The picture coding is the registered ProRes HQ label, which names the profile.
    EXPECT_EQ(runTool("mediainfo --Inform='Video;%Format%|%Format_Profile%|%BitDepth%|%CodecID%' " + shellQuote(path)),
              "ProRes|422 HQ|10|0D010301021C0100-0401020203060400\n");
    // The material package is named after the file.
    auto file = mxf::MxfFile::openRead(path);
    mxf::Partition header;
    ASSERT_TRUE(mxf::readHeaderPartition(*file, &header));
    mxf::HeaderMetadata metadata;
    metadata.read(*file, header.headerByteCount);
    ASSERT_NE(mxf::materialPackageOf(metadata), nullptr);
    EXPECT_EQ(mxf::materialPackageOf(metadata)->getName(), "take7");
    const std::string pcm = folder / "pair.raw";
    // Every sample fed, from the first frame's first to the last frame's last.
    for (uint32_t pair = 0; pair < kFrontEndChannels / 2; ++pair) {
        // The samples are copied, not converted, so the comparison sees the bytes as they are
        // stored in the file.
        ASSERT_EQ(runQuietly("ffmpeg -nostdin -v error -i " + shellQuote(path) + " -map 0:a:" + std::to_string(pair) +
                             " -c copy -f s24le -y " + shellQuote(pcm)),
                  0);
        const std::vector<uint8_t> got = readAll(pcm);
        EXPECT_EQ(got, pairs[pair]) << "pair " << pair;
    }
}

// ProRes takes with one mono track per channel, for each sample width a caller may hand in:
// the buffers are made as any program makes them, and every channel comes back sample-exact
// from its first sample to its last.
TEST(OP1AFrontEnd, MonoTracksTakeEverySampleWidth)
{
    TempFolder folder;
    const auto pictures = proresFrames(folder, "testsrc2=s=1920x1080:r=30000/1001,noise=alls=30:allf=t", kFrontEndFrames);
    ASSERT_EQ(pictures.size(), static_cast<size_t>(kFrontEndFrames));
    // Bytes per sample. Each width gets a file of its own from the same pictures.
    for (const uint32_t width : {2u, 3u, 4u}) {
        SCOPED_TRACE(width);
        TessarayOP1AWriter writer;
        const std::string path = folder / ("mono" + std::to_string(width) + ".mxf");
        ASSERT_TRUE(writer.open(path, proresParams(TsyWrapper::OP1aMXF)));
        std::vector<std::vector<uint8_t>> channels(kFrontEndChannels);
        uint32_t value = 1;
        for (int frame = 0; frame < kFrontEndFrames; ++frame) {
            // The buffer takes a pointer to mutable bytes, hence the const_cast. The pictures are
            // not copied here and serve all three widths.
            const size_t size = pictures[frame].size();
            auto video = std::make_shared<TessarayFrameBuffer>(const_cast<uint8_t*>(pictures[frame].data()), size, nullptr,
                                                               false, nullptr);
            video->setUsedLength(size);
            const uint32_t samples = kCadence[frame % 5];
            std::vector<uint8_t> sound(size_t{samples} * kFrontEndChannels * width);
            for (size_t i = 0; i < sound.size(); i += width, value += 7) {
                const uint32_t channel = static_cast<uint32_t>(i / width % kFrontEndChannels);
                // The last byte, the most significant one, holds the channel, and the others hold
                // the low bytes of the counter. With a width of 3, value 0x0102 on channel 3
                // becomes 02 01 03.
                for (uint32_t b = 0; b < width; ++b)
                    sound[i + b] = static_cast<uint8_t>(b + 1 == width ? channel : value >> (8 * b));
                channels[channel].insert(channels[channel].end(), sound.begin() + static_cast<ptrdiff_t>(i),
                                         sound.begin() + static_cast<ptrdiff_t>(i + width));
            }
            // No used length is set on this buffer, unlike in the stereo test: the channels,
            // samples and width given here have to be enough for the writer to take all the sound.
            auto audio = std::make_shared<TessarayAudioFrameBuffer>(sound.data(), kFrontEndChannels, samples, width, nullptr, 0, false, nullptr);
            int32_t bytes = 0;
            ASSERT_TRUE(writer.writeFrame(0, video, audio, TessarayTimecode(1, 0, 0, frame, true, 30), bytes)) << frame;
            EXPECT_EQ(bytes, static_cast<int32_t>(size + sound.size()));
        }
        writer.close();

        EXPECT_EQ(runTool("ffmpeg -nostdin -v error -i " + shellQuote(path) + " -f null - 2>&1"), "");
        EXPECT_EQ(runTool("ffprobe -v error -count_frames -select_streams v -show_entries stream=nb_read_frames -of csv=p=0 " +
                          shellQuote(path)),
                  std::to_string(kFrontEndFrames) + "\n");
        // Gives s16le, s24le or s32le, the width that was fed. Had the file kept fewer bits than
        // that, the bytes read back would differ.
        const std::string format = "s" + std::to_string(8 * width) + "le";
        const std::string pcm = folder / "channel.raw";
        // A step of 7 picks channels 0 and 7, the first and the last, and skips the ones between.
        for (uint32_t channel = 0; channel < kFrontEndChannels; channel += 7) {
            ASSERT_EQ(runQuietly("ffmpeg -nostdin -v error -i " + shellQuote(path) + " -map 0:a:" + std::to_string(channel) +
                                 " -f " + format + " -y " + shellQuote(pcm)),
                      0);
            const std::vector<uint8_t> got = readAll(pcm);
            EXPECT_EQ(got, channels[channel]) << "channel " << channel;
        }
    }
}

// Stereo pairs of an odd number of channels: the last channel is the left of a pair of its own.
TEST(OP1AFrontEnd, AnOddLastChannelGetsAPairOfItsOwn)
{
    TempFolder folder;
    const auto pictures = proresFrames(folder, "testsrc2=s=320x180:r=30000/1001,noise=alls=30:allf=t", 2);
    ASSERT_EQ(pictures.size(), 2u);
    constexpr uint32_t kOdd = 3;
    TessarayEncoderParams params = proresParams(TsyWrapper::OP1aStereo);
    params.numAudioChannels = kOdd;
    TessarayOP1AWriter writer;
    const std::string path = folder / "odd.mxf";
    ASSERT_TRUE(writer.open(path, params));
    // Sized for the longer frame of 1602 samples. The second frame takes 1601 samples from the
    // start of the same buffer.
    std::vector<uint8_t> sound(1602 * kOdd * 3);
    // Three channels of 3 bytes repeat every 9 bytes. Bytes 0 to 5 belong to the first two
    // channels and stay 0; bytes 6, 7 and 8 are the third channel and become 0x40, 0x41 and 0x42.
    for (size_t i = 0; i < sound.size(); ++i)
        sound[i] = static_cast<uint8_t>(i % 9 < 6 ? 0 : 0x40 + i % 3); // only the third channel sounds
    for (int frame = 0; frame < 2; ++frame) {
        auto video = std::make_shared<TessarayFrameBuffer>(const_cast<uint8_t*>(pictures[frame].data()), pictures[frame].size(),
                                                           nullptr, false, nullptr);
        video->setUsedLength(pictures[frame].size());
        auto audio = std::make_shared<TessarayAudioFrameBuffer>(sound.data(), kOdd, kCadence[frame], 3, nullptr, 0, false, nullptr);
        int32_t bytes = 0;
        ASSERT_TRUE(writer.writeFrame(0, video, audio, TessarayTimecode(1, 0, 0, frame, true, 30), bytes));
    }
    writer.close();
    // Three channels need two pairs, and each track has two channels although only three were fed.
    EXPECT_EQ(runTool("ffprobe -v error -select_streams a -show_entries stream=channels -of csv=p=0 " + shellQuote(path)),
              "2\n2\n");
    const std::string pcm = folder / "pair.raw";
    ASSERT_EQ(runQuietly("ffmpeg -nostdin -v error -i " + shellQuote(path) + " -map 0:a:1 -c copy -f s24le -y " + shellQuote(pcm)), 0);
    const std::vector<uint8_t> got = readAll(pcm);
    // Both frames in full, 3203 samples of two channels at 3 bytes: 19218 bytes.
    ASSERT_EQ(got.size(), size_t{1602 + 1601} * 2 * 3);
    // Left: the third channel from its first sample; right: silence.
    for (size_t s = 0; s < 1602 + 1601; ++s)
        for (size_t b = 0; b < 3; ++b) {
            // The sound restarts at the top of the buffer with the second frame, so sample 1602 of
            // the track is compared with sample 0 of the buffer. The 6 steps over the two silent
            // channels.
            ASSERT_EQ(got[s * 6 + b], sound[s % 1602 * kOdd * 3 + 6 + b]) << s;
            ASSERT_EQ(got[s * 6 + 3 + b], 0) << s;
        }
}

// IMX takes: 16-bit sound of eight channels goes as 24-bit samples into one D-10 AES3 element,
// and the frames' ancillary packets into the caption element.
TEST(OP1AFrontEnd, ImxSoundGoesIntoOneAes3ElementAndPacketsIntoCaptions)
{
    TempFolder folder;
    // Makes three MPEG-2 pictures of 720x608 in 4:2:2, each intra coded (-g 1), as one file per
    // picture.
    ASSERT_EQ(runQuietly("ffmpeg -nostdin -v error -f lavfi -i testsrc=s=720x608:r=25 -frames 3 -c:v mpeg2video"
                         " -pix_fmt yuv422p -g 1 -intra_vlc 1 -b:v 30M -maxrate 50M -bufsize 2M -f image2 -y " +
                         shellQuote(folder / "frame%d.m2v")),
              0);
    TessarayEncoderParams params = proresParams(TsyWrapper::OP1aMXF);
    params.codec = TsyCodec::MpegIMX;
    params.quality = 1502; // 50 Mbit/s
    params.resolution = 1; // PAL
    params.frameRate = 2;
    // Asks for the caption element. It is present in every frame of the file, also in those that
    // bring no packets.
    params.closedCaptions = 1;
    TessarayOP1AWriter writer;
    const std::string path = folder / "imx.mxf";
    ASSERT_TRUE(writer.open(path, params));
    std::vector<uint8_t> sound(1920 * kFrontEndChannels * 2);
    for (size_t i = 0; i < sound.size(); ++i)
        sound[i] = static_cast<uint8_t>(i * 7);
    const uint8_t packet[] = {0x61, 0x01, 0x00, 0x0c, 0x01, 0x5a};
    for (int frame = 0; frame < 3; ++frame) {
        // ffmpeg numbers the image files from 1, the loop counts from 0.
        std::vector<uint8_t> picture = readAll(folder / ("frame" + std::to_string(frame + 1) + ".m2v"));
        // At 50 Mbit/s and 25 frames a second each picture has 50000000 / 8 / 25 = 250000 bytes.
        // The encoder's output is filled up with zeros to that fixed size.
        picture.resize(250000, 0);
        auto video = std::make_shared<TessarayFrameBuffer>(picture.data(), picture.size(), nullptr, false, nullptr);
        video->setUsedLength(picture.size());
        // Only the middle frame carries a packet, so the file has to hold empty caption elements
        // both before and after a filled one.
        if (frame == 1) {
            FrameBufferMetadata metadata;
            metadata.ancillaryData.reset(new uint8_t[sizeof packet]);
            std::copy(std::begin(packet), std::end(packet), metadata.ancillaryData.get());
            metadata.ancillaryLength = sizeof packet;
            video->setMetadata(metadata);
        }
        auto audio = std::make_shared<TessarayAudioFrameBuffer>(sound.data(), kFrontEndChannels, 1920, 2, nullptr, 0, false, nullptr);
        audio->setUsedLength(sound.size());
        int32_t bytes = 0;
        EXPECT_TRUE(writer.writeFrame(0, video, audio, TessarayTimecode(10, 0, 0, frame, false, 25), bytes));
    }
    writer.close();

    // The picture and sound are mapped by name, which leaves the data stream out of the decoding;
    // it is checked on its own below.
    EXPECT_EQ(runTool("ffmpeg -nostdin -v error -i " + shellQuote(path) + " -map 0:v -map 0:a -f null - 2>&1"), "");
    // One picture, one sound and one data stream: the eight channels share a single stream instead
    // of having one each.
    EXPECT_EQ(runTool("ffprobe -v error -show_entries format=nb_streams -of csv=p=0 " + shellQuote(path)), "3\n");
    EXPECT_EQ(runTool("ffprobe -v error -select_streams d -show_entries stream=codec_type -of csv=p=0 " + shellQuote(path)),
              "data\n");
    EXPECT_EQ(runTool("ffprobe -v error -select_streams a -show_entries stream=channels -of csv=p=0 " + shellQuote(path)),
              "8\n");
    // Each 16-bit sample comes back as the top two bytes of a 24-bit one, from the first on.
    const std::string pcm = folder / "sound.raw";
    ASSERT_EQ(runQuietly("ffmpeg -nostdin -v error -i " + shellQuote(path) + " -map 0:a -f s24le -y " + shellQuote(pcm)), 0);
    const std::vector<uint8_t> got = readAll(pcm);
    ASSERT_EQ(got.size(), size_t{3} * 1920 * kFrontEndChannels * 3);
    for (size_t s = 0; s < 3 * 1920; ++s)
        for (uint32_t c = 0; c < kFrontEndChannels; ++c) {
            // The same 1920 samples were fed for every frame, so the input index wraps while the
            // output index runs on. For sample 1921 of channel 2, in is (1 * 8 + 2) * 2 = 20 and
            // out is (1921 * 8 + 2) * 3 = 46110.
            const size_t in = ((s % 1920) * kFrontEndChannels + c) * 2;
            const size_t out = (s * kFrontEndChannels + c) * 3;
            // Both sides are little endian, so the 16 bits sit in bytes 1 and 2 of the 24-bit
            // sample. Byte 0 is the added low byte, which is not compared.
            ASSERT_EQ(got[out + 1], sound[in]) << s << " " << c;
            ASSERT_EQ(got[out + 2], sound[in + 1]) << s << " " << c;
        }
    const std::string anc = folder / "anc.raw";
    ASSERT_EQ(runQuietly("ffmpeg -nostdin -v error -i " + shellQuote(path) + " -map 0:d -c copy -f data -y " + shellQuote(anc)), 0);
    const std::vector<uint8_t> elements = readAll(anc);
    EXPECT_EQ(elements.size(), 4u + 20u + 4u); // empty, one packet of one byte, empty
}

// The write manager moves a take back by timecode: the frames from that timecode on are
// replaced by the ones written next.
TEST(OP1AFrontEnd, AnInsertPointReplacesTheFramesFromItsTimecodeOn)
{
    TempFolder folder;
    // Six pictures for the first pass and three to replace the last three of them.
    const auto pictures = proresFrames(folder, "testsrc=s=320x180:r=30000/1001", 9);
    ASSERT_EQ(pictures.size(), 9u);
    const TessarayEncoderParams params = proresParams(TsyWrapper::OP1aMXF);
    TessarayOP1AWriter writer;
    const std::string path = folder / "insert.mxf";
    ASSERT_TRUE(writer.open(path, params));
    EXPECT_FALSE(writer.seekToFrame(0)); // nothing written yet
    std::vector<uint8_t> silence(1602 * kFrontEndChannels * 3, 0);
    // The frame number sets both the timecode and the number of samples, while the picture is
    // chosen separately. A replacement therefore has the timecode and the sound length of the
    // frame it replaces.
    auto write = [&](const std::vector<uint8_t>& picture, int frame) {
        auto video = std::make_shared<TessarayFrameBuffer>(const_cast<uint8_t*>(picture.data()), picture.size(), nullptr,
                                                           false, nullptr);
        video->setUsedLength(picture.size());
        const uint32_t samples = kCadence[frame % 5];
        auto audio = std::make_shared<TessarayAudioFrameBuffer>(silence.data(), kFrontEndChannels, samples, 3, nullptr, 0, false, nullptr);
        audio->setUsedLength(size_t{samples} * kFrontEndChannels * 3);
        int32_t bytes = 0;
        EXPECT_TRUE(writer.writeFrame(0, video, audio, TessarayTimecode(1, 0, 0, frame, true, 30), bytes)) << frame;
    };
    for (int frame = 0; frame < 6; ++frame)
        write(pictures[frame], frame);
    // One frame before the first timecode of the take. The refusal leaves the take as it was, and
    // the next call still finds its frame.
    EXPECT_FALSE(writer.setInsertFrameInfo(TessarayTimecode(0, 59, 59, 29, true, 30))); // before the take
    // The take started at 01:00:00;00, so this is its fourth frame. Frames 0 to 2 stay, and the
    // next frame written becomes frame 3.
    ASSERT_TRUE(writer.setInsertFrameInfo(TessarayTimecode(1, 0, 0, 3, true, 30)));
    for (int frame = 3; frame < 6; ++frame)
        write(pictures[frame + 3], frame);
    writer.close();

    EXPECT_EQ(runTool("ffmpeg -nostdin -v error -i " + shellQuote(path) + " -f null - 2>&1"), "");
    std::vector<uint8_t> expected;
    // Pictures 3, 4 and 5 must be gone, and 6, 7 and 8 follow directly after 2. Comparing the
    // whole stream also catches leftovers at the end.
    for (int frame : {0, 1, 2, 6, 7, 8})
        expected.insert(expected.end(), pictures[frame].begin(), pictures[frame].end());
    const std::string copied = folder / "copied.bin";
    ASSERT_EQ(runQuietly("ffmpeg -nostdin -v error -y -i " + shellQuote(path) + " -map 0:v -c copy -f data " +
                         shellQuote(copied)),
              0);
    EXPECT_EQ(readAll(copied), expected);
}

// How a recording ends early: the disk fills (no room beyond what is on disk after the seventh
// frame), or the process is killed after the seventh frame.
enum class Ending { FullDisk, Killed };

// Writes `pictures` with sound of eight 24-bit channels until the writer refuses a frame or the
// ending comes; ends the process with the number of frames the writer took.
[[noreturn]] void recordUntil(Ending ending, const std::string& path, const std::vector<std::vector<uint8_t>>& pictures)
{
    // By default this signal ends the process when a write passes the file size limit. Ignored,
    // the write fails with an error instead, as on a full disk, and the writer can report it.
    std::signal(SIGXFSZ, SIG_IGN);
    TessarayOP1AWriter writer;
    // A status that neither ending expects, so a failed open cannot pass for a finished recording.
    if (!writer.open(path, proresParams(TsyWrapper::OP1aMXF)))
        std::_Exit(200);
    std::vector<uint8_t> sound(1602 * kFrontEndChannels * 3);
    for (size_t i = 0; i < sound.size(); ++i)
        sound[i] = static_cast<uint8_t>(i * 13);
    // Counts the frames the writer accepted and also numbers the next one, for its timecode and
    // its place in the cadence.
    int taken = 0;
    for (const auto& picture : pictures) {
        // SIGKILL cannot be caught, so neither close nor any destructor runs. The file is left as
        // it was after the seventh frame.
        if (taken == 7 && ending == Ending::Killed)
            std::raise(SIGKILL);
        if (taken == 7) {
            // The file may grow by one byte beyond its present size, so the eighth frame cannot
            // fit. The limit holds for the whole process and stays in force during close as well.
            const rlimit limit{rlim_t(std::filesystem::file_size(path) + 1), RLIM_INFINITY};
            setrlimit(RLIMIT_FSIZE, &limit);
        }
        auto video = std::make_shared<TessarayFrameBuffer>(const_cast<uint8_t*>(picture.data()), picture.size(), nullptr,
                                                           false, nullptr);
        video->setUsedLength(picture.size());
        const uint32_t samples = kCadence[taken % 5];
        auto audio = std::make_shared<TessarayAudioFrameBuffer>(sound.data(), kFrontEndChannels, samples, 3, nullptr, 0, false, nullptr);
        int32_t bytes = 0;
        // The refused frame is not counted. With the limit set after seven frames, the loop ends
        // here with taken still at 7.
        if (!writer.writeFrame(0, video, audio, TessarayTimecode(1, 0, 0, taken, true, 30), bytes))
            break;
        ++taken;
    }
    writer.close();
    // Passes the count on as the exit status, where the parent checks it; at most 20 pictures fit
    // easily. _Exit skips static destructors and exit handlers, which belong to the test program
    // and not to this child.
    std::_Exit(taken);
}

// A take that ends early, by a full disk (the frame that does not fit fails) or by a killed
// process, keeps every frame the writer took, picture and sound, for ffmpeg and ffprobe.
TEST(OP1AFrontEndDeathTest, AnEarlyEndKeepsEveryFrameTakenBefore)
{
    TempFolder folder;
    // More pictures than the seven that are kept, so the recording ends for the reason under test
    // and not because the pictures ran out.
    const auto pictures = proresFrames(folder, "testsrc2=s=640x360:r=30000/1001,noise=alls=30:allf=t", 20);
    for (const Ending ending : {Ending::FullDisk, Ending::Killed}) {
        const std::string path = folder / (ending == Ending::Killed ? "killed.mxf" : "full.mxf");
        SCOPED_TRACE(path);
        // EXPECT_EXIT runs the recording in a child process, so the kill and the size limit do not
        // reach the test program. The file it leaves behind is then examined here.
        if (ending == Ending::Killed)
            EXPECT_EXIT(recordUntil(ending, path, pictures), testing::KilledBySignal(SIGKILL), "");
        else
            EXPECT_EXIT(recordUntil(ending, path, pictures), testing::ExitedWithCode(7), "");
        const std::string copied = folder / "copied.bin";
        // Messages are silenced because the file may lack its proper end; what counts is that the
        // seven pictures come out. -frames 7 leaves out anything stored after them.
        ASSERT_EQ(runQuietly("ffmpeg -nostdin -v quiet -y -i " + shellQuote(path) + " -map 0:v -frames 7 -c copy -f data " +
                             shellQuote(copied)),
                  0);
        std::vector<uint8_t> expected;
        for (int frame = 0; frame < 7; ++frame)
            expected.insert(expected.end(), pictures[frame].begin(), pictures[frame].end());
        EXPECT_EQ(readAll(copied), expected);
        const std::string counted = runTool("ffprobe -v quiet -count_frames -select_streams v -show_entries "
                                            "stream=nb_read_frames -of csv=p=0 " + shellQuote(path));
        // The leading zero gives std::stoi a digit even when ffprobe prints nothing, so that case
        // fails as 0 instead of throwing; "07" is still 7. More than seven is allowed, as part of
        // a later frame may be in the file.
        EXPECT_GE(std::stoi("0" + counted), 7) << counted;
        // Each channel's sound of the seven frames is all there.
        ASSERT_EQ(runQuietly("ffmpeg -nostdin -v quiet -y -i " + shellQuote(path) + " -map 0:a:7 -c copy -f s24le " +
                             shellQuote(copied)),
                  0);
        // Frames 5 and 6 start the cadence again with 1602 and 1601. Together that is 11211
        // samples of 3 bytes, 33633 bytes for this one channel; the length is checked, not the
        // content.
        EXPECT_GE(readAll(copied).size(), size_t{3} * (1602 + 1601 + 1602 + 1601 + 1602 + 1602 + 1601));
    }
}

} // namespace
