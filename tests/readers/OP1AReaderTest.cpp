// The OP1a reader on files that ffmpeg writes: every frame's stored picture is the packet that
// ffmpeg copies out, the sound of every stream equals ffmpeg's decode byte for byte, the start
// timecode is ffprobe's; long-GOP pictures decoded after random jumps equal those of a
// sequential decode; a file cut while it was written reads every complete frame; damaged files
// fail without a crash.

#include "MovTestMovies.h"

#include "../support/LogCapture.h"
#include "../support/TempFolder.h"

#include "readers/MediaReaderFactory.h"
#include "readers/ReaderCreatorList.h"
#include "readers/TessarayOP1AReader.h"
#include "writers/op1a/TessarayOP1AWriter.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>

namespace {

constexpr int kFrames = 10;
const std::string kSeconds = "0.4"; // kFrames at 25

struct ReaderRow {
    const char* name;
    std::string arguments; // inputs, codecs and muxer, without the output path
    TessarayCodec codec;
    TessarayQuality quality;
    TessarayResolution_t resolution;
    bool interlaced;
    const char* soundFormat; // how ffmpeg decodes the sound to compare with ours
    int32_t channels;
    TessarayWrapper wrapping;
};

std::vector<ReaderRow> rows()
{
    const std::string sound = noisySound(kSeconds);
    const std::string interlaced = "-flags +ildct+ilme -top 1 ";
    return {
        {"ProRes", noisyPicture("320x180", kFrames) + sound + "-c:v prores_aw -profile:v 3 -c:a pcm_s24le -f mxf",
         TsyCodec::ProRes, 103, -1, false, "s24le", 2, TsyWrapper::OP1aStereo},
        {"Dnxhr", noisyPicture("1280x720", kFrames) + sound +
                      "-c:v dnxhd -profile:v dnxhr_lb -pix_fmt yuv422p -c:a pcm_s24le -ac 1 -f mxf",
         TsyCodec::DNxHR, 1023, TsyResolution::HD720p, false, "s24le", 1, TsyWrapper::OP1aMXF},
        {"Dnxhd", noisyPicture("1920x1080", kFrames) + sound + "-c:v dnxhd -b:v 120M -pix_fmt yuv422p " + interlaced +
                      "-c:a pcm_s24le -f mxf",
         TsyCodec::DNxHD, 1007, TsyResolution::HD1080i, true, "s24le", 2, TsyWrapper::OP1aStereo},
        {"Mpeg2LongGop", noisyPicture("1920x1080", kFrames) + sound +
                             "-c:v mpeg2video -pix_fmt yuv422p -g 6 -bf 2 -b:v 50M " + interlaced +
                             "-map 0:v -map 1:a -map 1:a -c:a pcm_s24le -f mxf",
         TsyCodec::XDCAM, 1139, TsyResolution::HD1080i, true, "s24le", 4, TsyWrapper::OP1aStereo},
        {"AvcIntra", noisyPicture("1920x1080", kFrames) + sound +
                         "-c:v libx264 -pix_fmt yuv422p10le -x264-params avcintra-class=100 " + interlaced +
                         "-c:a pcm_s24le -f mxf",
         TsyCodec::AVCIntra, 1201, TsyResolution::HD1080i, true, "s24le", 2, TsyWrapper::OP1aStereo},
        {"ImxD10", noisyPicture("720x608", kFrames) + sound +
                       "-c:v mpeg2video -pix_fmt yuv422p -g 1 -b:v 50M -minrate 50M -maxrate 50M -bufsize 2M "
                       "-rc_init_occupancy 2M -intra_vlc 1 -non_linear_quant 1 -dc 10 -ps 1 -qmin 1 -qmax 3 " +
                       interlaced + "-c:a pcm_s16le -d10_channelcount 4 -f mxf_d10",
         TsyCodec::MpegIMX, 1502, TsyResolution::PAL, true, "s16le", 4, TsyWrapper::OP1aInterleaved},
    };
}

// The file of the row named `name`, made the first time a test of this process asks for it (the
// suites run one test a process, so each makes only what it reads).
std::string rowFile(const char* name)
{
    static const TempFolder folder;
    static std::map<std::string, bool> made;
    const std::string file = folder / (std::string(name) + ".mxf");
    const auto [entry, first] = made.try_emplace(name, false);
    for (const ReaderRow& row : rows())
        if (first && row.name == std::string(name))
            entry->second = makeWithFfmpeg(row.arguments + " -timecode 10:00:00:12 " + shellQuote(file));
    EXPECT_TRUE(entry->second) << name;
    return file;
}

class Op1aFiles : public ::testing::TestWithParam<ReaderRow> {};

// The video packets ffmpeg copies out of the file, one after another, and their sizes.
struct CopiedPackets {
    std::vector<uint8_t> bytes;
    std::vector<size_t> sizes;
};

CopiedPackets copiedPackets(const std::string& file)
{
    CopiedPackets packets;
    const std::string out = file + ".video";
    if (!makeWithFfmpeg("-i " + shellQuote(file) + " -map 0:v -c copy -f data " + shellQuote(out)))
        return packets;
    packets.bytes = movFileBytes(out);
    std::istringstream lines(runTool("ffprobe -v error -select_streams v:0 -show_entries packet=size -of csv=p=0 " +
                                     shellQuote(file)));
    for (std::string line; std::getline(lines, line);)
        packets.sizes.push_back(std::stoul(line));
    return packets;
}

// Every sound stream of the file as ffmpeg decodes it into `format`, the streams' channels side
// by side as the reader interleaves them.
std::vector<uint8_t> ffmpegSound(const std::string& file, const std::string& format, size_t channels)
{
    const size_t bytes = format == "s16le" ? 2 : 3;
    std::vector<std::vector<uint8_t>> streams;
    for (int stream = 0;; ++stream) {
        auto decoded = decodedSound(file, stream, format);
        if (decoded.empty())
            break;
        streams.push_back(std::move(decoded));
    }
    std::vector<uint8_t> interleaved;
    if (streams.empty())
        return interleaved;
    const size_t streamBytes = channels / streams.size() * bytes;
    for (size_t at = 0; at + streamBytes <= streams.front().size(); at += streamBytes)
        for (const auto& stream : streams)
            interleaved.insert(interleaved.end(), stream.begin() + ptrdiff_t(at), stream.begin() + ptrdiff_t(at + streamBytes));
    return interleaved;
}

std::string fileTimecode(const std::string& file)
{
    std::istringstream lines(runTool("ffprobe -v error -show_entries format_tags=timecode:stream_tags=timecode -of "
                                     "default=nw=1:nk=1 " + shellQuote(file)));
    std::string line;
    std::getline(lines, line);
    return line;
}

TEST_P(Op1aFiles, EveryFrameIsFfmpegsPacketAndTheSoundAndTimecodeAreFfmpegs)
{
    const ReaderRow& row = GetParam();
    const std::string file = rowFile(row.name);
    // Long-GOP pictures are compared as stored, so the reader is in raw mode for them.
    TessarayOP1AReader reader(row.codec == TsyCodec::XDCAM);
    ASSERT_TRUE(reader.open(file)) << reader.error();
    int32_t codec = 0, quality = 0;
    EXPECT_TRUE(reader.getCodecInfo(codec, quality));
    EXPECT_EQ(codec, row.codec);
    EXPECT_EQ(quality, row.quality);
    EXPECT_EQ(reader.getResolution(), row.resolution);
    EXPECT_EQ(reader.isInterlaced(), row.interlaced);
    EXPECT_EQ(reader.getFrameRate(), row.interlaced ? TsyRate::Fps50 : TsyRate::Fps25);
    EXPECT_EQ(reader.getNumAudioChannels(), row.channels);
    EXPECT_EQ(reader.getWrappingFormat(), row.wrapping);
    EXPECT_FALSE(reader.isAudioBigEndian());
    bool drop = true;
    TessarayTimecode start;
    EXPECT_TRUE(reader.getStartTimecode(drop, start));
    EXPECT_FALSE(drop);
    EXPECT_EQ(start.toString(), fileTimecode(file));

    const CopiedPackets packets = copiedPackets(file);
    ASSERT_EQ(reader.getNumFrames(), packets.sizes.size());
    std::vector<uint8_t> pictures;
    std::vector<uint8_t> sound;
    for (uint32_t frame = 0; frame < reader.getNumFrames(); ++frame) {
        TessarayFrameBuffer* picture = nullptr;
        TessarayAudioFrameBuffer* audio = nullptr;
        TessarayTimecode timecode;
        ASSERT_TRUE(reader.readFrame(frame, &picture, &audio, &timecode, false, false)) << frame;
        EXPECT_EQ(picture->usedLength(), packets.sizes[frame]) << frame;
        // Decoders take the picture's length from the buffer's size.
        EXPECT_EQ(picture->size(), packets.sizes[frame]) << frame;
        pictures.insert(pictures.end(), picture->data(), picture->data() + picture->usedLength());
        TessarayTimecode expected = start;
        expected += frame;
        EXPECT_EQ(timecode.toString(), expected.toString());
        reader.releaseVideoFrame(picture);
        ASSERT_NE(audio, nullptr);
        EXPECT_EQ(audio->channelCount(), uint32_t(row.channels));
        sound.insert(sound.end(), audio->data(), audio->data() + audio->size());
        reader.releaseAudioFrame(audio);
    }
    EXPECT_TRUE(pictures == packets.bytes);
    EXPECT_TRUE(sound == ffmpegSound(file, row.soundFormat, size_t(row.channels)));
}

INSTANTIATE_TEST_SUITE_P(Ffmpeg, Op1aFiles, ::testing::ValuesIn(rows()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Op1aFactory, MxfFilesOpenWithTheOp1aReaderUnderItsCodes)
{
    MediaReaderFactory factory(makeReaderCreators());
    const std::string file = rowFile("ProRes");
    for (const auto& [hint, code] : {std::pair{-1, 5}, std::pair{17, 17}}) {
        const ReaderMatch match = factory.findAppropriateReader(file, hint);
        ASSERT_TRUE(match.reader) << hint;
        EXPECT_EQ(match.formatCode, code);
        EXPECT_EQ(match.reader->getNumFrames(), uint32_t(kFrames));
    }
}

std::string pictureDigest(const TessarayFrameBuffer& picture)
{
    return QCryptographicHash::hash(QByteArray::fromRawData(reinterpret_cast<const char*>(picture.data()),
                                                            int(picture.usedLength())),
                                    QCryptographicHash::Md5)
        .toHex()
        .toStdString();
}

TEST(Op1aLongGop, RandomJumpsGiveThePicturesOfASequentialDecode)
{
    TempFolder folder;
    const std::string file = folder / "long_gop.mxf";
    constexpr int kLongGopFrames = 24;
    // Open GOPs of six with two B pictures: a jump into one decodes from the GOP before it.
    ASSERT_TRUE(makeWithFfmpeg(noisyPicture("720x576", kLongGopFrames) + "-c:v mpeg2video -pix_fmt yuv422p -g 6 "
                               "-bf 2 -b:v 15M -f mxf " + shellQuote(file)));
    TessarayOP1AReader reader;
    ASSERT_TRUE(reader.open(file)) << reader.error();
    EXPECT_EQ(reader.getCodec(), TsyCodec::XDCAM);
    ASSERT_EQ(reader.getNumFrames(), uint32_t(kLongGopFrames));
    std::vector<std::string> sequential;
    for (uint32_t frame = 0; frame < uint32_t(kLongGopFrames); ++frame) {
        TessarayFrameBuffer* picture = nullptr;
        ASSERT_TRUE(reader.readFrame(frame, &picture, nullptr, nullptr, false, false)) << frame;
        EXPECT_EQ(picture->usedLength(), 720u * 576u * 2u);
        sequential.push_back(pictureDigest(*picture));
        reader.releaseVideoFrame(picture);
    }
    // Neighbouring pictures differ, so a picture served one place off would show.
    EXPECT_NE(sequential[6], sequential[7]);
    std::mt19937 random(7);
    for (int jump = 0; jump < 50; ++jump) {
        const uint32_t frame = random() % uint32_t(kLongGopFrames);
        TessarayFrameBuffer* picture = nullptr;
        ASSERT_TRUE(reader.readFrame(frame, &picture, nullptr, nullptr, false, false)) << frame;
        EXPECT_EQ(pictureDigest(*picture), sequential[frame]) << "jump " << jump << " to " << frame;
        reader.releaseVideoFrame(picture);
    }
}

// The pictures of every frame the reader gives (as stored, else decoded); an empty one for a
// frame it refuses.
std::vector<std::vector<uint8_t>> readAll(const std::string& file, bool* opened, bool stored = true)
{
    std::vector<std::vector<uint8_t>> pictures;
    TessarayOP1AReader reader(stored);
    *opened = reader.open(file);
    for (uint32_t frame = 0; *opened && frame <= reader.getNumFrames(); ++frame) {
        TessarayFrameBuffer* picture = nullptr;
        TessarayAudioFrameBuffer* audio = nullptr;
        if (!reader.readFrame(frame, &picture, &audio, nullptr, false, false)) {
            EXPECT_EQ(picture, nullptr);
            if (frame < reader.getNumFrames())
                pictures.emplace_back();
            continue;
        }
        pictures.emplace_back(picture->data(), picture->data() + picture->usedLength());
        reader.releaseVideoFrame(picture);
        reader.releaseAudioFrame(audio);
    }
    return pictures;
}

void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Where the footer partition pack starts: the last partition pack key in the file.
size_t footerStart(const std::vector<uint8_t>& bytes)
{
    constexpr uint8_t kPackPrefix[13] = {0x06, 0x0e, 0x2b, 0x34, 0x02, 0x05, 0x01, 0x01, 0x0d, 0x01, 0x02, 0x01, 0x01};
    for (size_t at = bytes.size() - sizeof kPackPrefix; at > 0; --at)
        if (std::memcmp(bytes.data() + at, kPackPrefix, sizeof kPackPrefix) == 0 && bytes[at + 13] == 0x04)
            return at;
    return 0;
}

// Where the content package of the picture at `picture` starts: its system item.
size_t packageStart(const std::vector<uint8_t>& bytes, int64_t picture)
{
    constexpr uint8_t kSystemItemPrefix[13] = {0x06, 0x0e, 0x2b, 0x34, 0x02, 0x05, 0x01, 0x01,
                                               0x0d, 0x01, 0x03, 0x01, 0x04};
    for (size_t at = size_t(picture); at > 0; --at)
        if (std::memcmp(bytes.data() + at, kSystemItemPrefix, sizeof kSystemItemPrefix) == 0)
            return at;
    return size_t(picture);
}

struct Damage {
    const char* name;
    // The damaged copy of the file, given the video packets' positions.
    std::vector<uint8_t> (*make)(std::vector<uint8_t> bytes, const std::vector<MoviePacket>& packets);
    bool opens;
    std::vector<int> unreadable; // frames refused
    int frames;                  // frames the damaged copy holds
};

// A picture element whose length runs past the end of the file.
std::vector<uint8_t> hugeLength(std::vector<uint8_t> bytes, int64_t keyPosition)
{
    std::fill_n(bytes.begin() + keyPosition + 17, 3, uint8_t(0xff));
    return bytes;
}

const Damage kDamages[] = {
    {"FirstPictureLengthPastTheEnd",
     [](std::vector<uint8_t> bytes, const std::vector<MoviePacket>& packets) { return hugeLength(bytes, packets[0].pos); },
     false, {}, 0},
    {"MiddlePictureLengthPastTheEnd",
     [](std::vector<uint8_t> bytes, const std::vector<MoviePacket>& packets) { return hugeLength(bytes, packets[4].pos); },
     true, {4}, kFrames},
    // The content packages of frames 7 to 9 are cut out: the footer's index entries for them
    // point past the end of what is left, and the random index pack to the wrong place.
    {"IndexEntriesPastTheEnd",
     [](std::vector<uint8_t> bytes, const std::vector<MoviePacket>& packets) {
         std::vector<uint8_t> damaged(bytes.begin(), bytes.begin() + ptrdiff_t(packageStart(bytes, packets[7].pos)));
         damaged.insert(damaged.end(), bytes.begin() + ptrdiff_t(footerStart(bytes)), bytes.end());
         return damaged;
     },
     true, {}, 7},
    {"NoFooterPartition",
     [](std::vector<uint8_t> bytes, const std::vector<MoviePacket>&) {
         bytes.resize(footerStart(bytes));
         return bytes;
     },
     true, {}, kFrames},
    {"NoHeaderPartitionPack",
     [](std::vector<uint8_t> bytes, const std::vector<MoviePacket>&) {
         std::fill_n(bytes.begin(), 16, uint8_t(0));
         return bytes;
     },
     false, {}, 0},
};

TEST(Op1aDamaged, GiveAnErrorForWhatIsDamagedAndTheRestAsStored)
{
    const std::string file = rowFile("ProRes");
    const auto packets = videoPackets(file);
    ASSERT_EQ(packets.size(), size_t(kFrames));
    bool opened = false;
    const auto original = readAll(file, &opened);
    ASSERT_TRUE(opened);
    TempFolder folder;
    for (const Damage& damage : kDamages) {
        SCOPED_TRACE(damage.name);
        const std::string damagedFile = folder / (std::string(damage.name) + ".mxf");
        writeBytes(damagedFile, damage.make(movFileBytes(file), packets));
        const auto pictures = readAll(damagedFile, &opened);
        ASSERT_EQ(opened, damage.opens);
        ASSERT_EQ(pictures.size(), size_t(damage.frames));
        for (size_t frame = 0; frame < pictures.size(); ++frame) {
            const bool refused = std::count(damage.unreadable.begin(), damage.unreadable.end(), int(frame)) != 0;
            EXPECT_EQ(pictures[frame].empty(), refused) << frame;
            if (!refused) {
                EXPECT_TRUE(pictures[frame] == original[frame]) << frame;
            }
        }
    }
}

TEST(Op1aCut, AFileCutWhileWrittenReadsEveryCompleteFrame)
{
    const std::string file = rowFile("ProRes");
    const auto packets = videoPackets(file);
    ASSERT_EQ(packets.size(), size_t(kFrames));
    bool opened = false;
    const auto original = readAll(file, &opened);
    ASSERT_TRUE(opened);
    // Cut inside frame 6's content package: frames 0 to 5 are whole.
    auto bytes = movFileBytes(file);
    bytes.resize(size_t(packets[6].pos) + 100);
    TempFolder folder;
    const std::string cut = folder / "cut.mxf";
    writeBytes(cut, bytes);
    const auto pictures = readAll(cut, &opened);
    ASSERT_TRUE(opened);
    ASSERT_EQ(pictures.size(), 6u);
    for (size_t frame = 0; frame < pictures.size(); ++frame)
        EXPECT_TRUE(pictures[frame] == original[frame]) << frame;
}

// A long-GOP file cut inside its last stored picture (a B picture shown before the anchor stored
// ahead of it): no frame from the one that picture showed on is handed out, every other is
// decoded as from the whole file, and the cut is logged.
TEST(Op1aCut, ALongGopPictureCutShortIsNotHandedOut)
{
    const std::string file = rowFile("Mpeg2LongGop");
    const auto packets = videoPackets(file);
    ASSERT_EQ(packets.size(), size_t(kFrames));
    bool opened = false;
    const auto original = readAll(file, &opened, false);
    ASSERT_TRUE(opened);
    auto bytes = movFileBytes(file);
    bytes.resize(size_t(packets.back().pos + packets.back().size / 2));
    TempFolder folder;
    const std::string cut = folder / "cut.mxf";
    writeBytes(cut, bytes);
    LogCapture log;
    const auto pictures = readAll(cut, &opened, false);
    ASSERT_TRUE(opened);
    size_t handedOut = 0;
    for (size_t frame = 0; frame < pictures.size(); ++frame) {
        if (pictures[frame].empty())
            continue;
        ++handedOut;
        EXPECT_TRUE(pictures[frame] == original[frame]) << frame;
    }
    EXPECT_EQ(handedOut, size_t(kFrames - 2));
    const std::string logged = log.text();
    EXPECT_NE(logged.find("cut short"), std::string::npos) << logged;
}

// A sound-only OP1a file whose sound is clip-wrapped (FFmpeg's OP-Atom sound file, labelled
// OP1a and clip-wrapped as other writers make it) is refused with the reason in the log.
TEST(Op1aRefusal, ClipWrappedSoundAloneIsRefusedWithTheReason)
{
    TempFolder folder;
    const std::string path = folder / "sound.mxf";
    ASSERT_TRUE(makeWithFfmpeg("-f lavfi -i sine=sample_rate=48000:duration=0.2 -c:a pcm_s24le -ac 1 -f mxf_opatom "
                               "-mxf_audio_edit_rate 25 " + shellQuote(path)));
    auto bytes = movFileBytes(path);
    const std::vector<uint8_t> opAtom = {0x06, 0x0e, 0x2b, 0x34, 0x04, 0x01, 0x01, 0x02,
                                         0x0d, 0x01, 0x02, 0x01, 0x10, 0x03, 0x00, 0x00};
    const std::vector<uint8_t> op1a = {0x06, 0x0e, 0x2b, 0x34, 0x04, 0x01, 0x01, 0x01,
                                       0x0d, 0x01, 0x02, 0x01, 0x01, 0x01, 0x09, 0x00};
    // FFmpeg labels its sound frame-wrapped; the other writers' files say what it is.
    const std::vector<uint8_t> frameWrapped = {0x0d, 0x01, 0x03, 0x01, 0x02, 0x06, 0x01, 0x00};
    const std::vector<uint8_t> clipWrapped = {0x0d, 0x01, 0x03, 0x01, 0x02, 0x06, 0x02, 0x00};
    for (const auto& [from, to] : {std::pair(opAtom, op1a), std::pair(frameWrapped, clipWrapped)}) {
        int labels = 0;
        for (auto at = bytes.begin(); (at = std::search(at, bytes.end(), from.begin(), from.end())) != bytes.end(); ++labels)
            at = std::copy(to.begin(), to.end(), at);
        ASSERT_GT(labels, 0);
    }
    writeBytes(path, bytes);
    LogCapture log;
    EXPECT_FALSE(TessarayOP1AReader().open(path));
    const std::string logged = log.text();
    EXPECT_NE(logged.find("clip-wrapped"), std::string::npos) << logged;
    EXPECT_EQ(logged.find("failed, in mxf/"), std::string::npos) << logged;
}

// A sound track described by a picture descriptor (its sound's channels and sample width unset)
// is refused at open with the reason in the log, where reading a frame divided by the track's
// empty sample size.
TEST(Op1aRefusal, ASoundTrackWithAPictureDescriptorIsRefusedWithTheReason)
{
    const std::vector<uint8_t> aes3 = {0x06, 0x0e, 0x2b, 0x34, 0x02, 0x53, 0x01, 0x01,
                                       0x0d, 0x01, 0x01, 0x01, 0x01, 0x01, 0x47, 0x00};
    std::vector<uint8_t> cdci = aes3;
    cdci[14] = 0x28;
    auto bytes = movFileBytes(rowFile("ProRes"));
    const auto at = std::search(bytes.begin(), bytes.end(), aes3.begin(), aes3.end());
    ASSERT_NE(at, bytes.end());
    std::copy(cdci.begin(), cdci.end(), at);
    TempFolder folder;
    const std::string path = folder / "described.mxf";
    writeBytes(path, bytes);
    LogCapture log;
    TessarayOP1AReader reader;
    ASSERT_FALSE(reader.open(path));
    const std::string logged = log.text();
    EXPECT_NE(logged.find("sound track"), std::string::npos) << logged;
}

// Pictures coded by ffmpeg from a moving, noisy picture, each packet as its own buffer in the
// order ffmpeg codes them.
std::vector<std::vector<uint8_t>> codedFrames(const TempFolder& folder, const std::string& arguments, int count)
{
    const std::string pattern = folder / "frame%03d.coded";
    if (!makeWithFfmpeg(arguments + " -frames:v " + std::to_string(count) + " -f image2 " + shellQuote(pattern)))
        return {};
    std::vector<std::vector<uint8_t>> frames;
    for (int frame = 1; frame <= count; ++frame) {
        char name[32];
        std::snprintf(name, sizeof name, "frame%03d.coded", frame);
        std::vector<uint8_t> bytes = movFileBytes(folder / name);
        if (bytes.empty())
            break;
        frames.push_back(std::move(bytes));
    }
    return frames;
}

// The packets `copiedPackets` gives, one buffer each.
std::vector<std::vector<uint8_t>> splitPackets(const CopiedPackets& packets)
{
    std::vector<std::vector<uint8_t>> frames;
    size_t at = 0;
    for (size_t size : packets.sizes) {
        if (at + size > packets.bytes.size())
            break;
        frames.emplace_back(packets.bytes.begin() + ptrdiff_t(at), packets.bytes.begin() + ptrdiff_t(at + size));
        at += size;
    }
    return frames;
}

// A caption packet on line 9 whose data tells the frame.
std::vector<uint8_t> captionPacket(int frame)
{
    return {0x61, 0x01, 0x00, 0x09, 0x04, 0x96, 0x69, uint8_t(frame), uint8_t(frame * 3)};
}

struct Recording {
    const char* name;
    std::string arguments; // ffmpeg's coding of the pictures, without the frame count and output
    TessarayEncoderParams params;
    TessarayQuality quality; // as the reader finds it
    // Long-GOP pictures get the frame's timecode in their GOP header; every other picture is
    // stored as it was given.
    bool storedAsGiven = true;
};

TessarayEncoderParams recordingParams(TessarayCodec codec, TessarayQuality quality, TessarayResolution_t resolution,
                                      TessarayPixelFormat_t pixelFormat, TessarayWrapper wrapper)
{
    TessarayEncoderParams params;
    params.resolution = resolution;
    params.frameRate = TsyRate::Fps25;
    params.codec = codec;
    params.quality = quality;
    params.pixelFormat = pixelFormat;
    params.wrapper = wrapper;
    params.numAudioChannels = 8;
    params.closedCaptions = 1;
    return params;
}

constexpr int kRecorded = 4;

// Every picture essence the OP1a writer takes, each with one of its sound layouts (mono tracks,
// stereo pairs, one interleaved track, the D-10 AES3 element).
std::vector<Recording> recordings()
{
    const std::string hd = noisyPicture("1920x1080", kRecorded);
    const std::string interlaced = "-flags +ildct+ilme -top 1 ";
    return {
        {"ProResStereoPairs", noisyPicture("1280x720", kRecorded) + "-c:v prores_ks -profile:v 3 -pix_fmt yuv422p10le",
         recordingParams(TsyCodec::ProRes, 103, TsyResolution::HD720p, TsyPixelFormat::YUV10, TsyWrapper::OP1aStereo),
         103},
        // D-10 sound is one AES3 element of all eight channels.
        {"ImxAes3", noisyPicture("720x608", kRecorded) + "-c:v mpeg2video -pix_fmt yuv422p -g 1 -b:v 50M -minrate 50M "
                                                        "-maxrate 50M -bufsize 2M -rc_init_occupancy 2M",
         recordingParams(TsyCodec::MpegIMX, 1502, TsyResolution::PAL, TsyPixelFormat::YUV8, TsyWrapper::OP1aMXF), 1502},
        {"Dnxhd1080iMono", hd + "-c:v dnxhd -b:v 120M -pix_fmt yuv422p " + interlaced,
         recordingParams(TsyCodec::DNxHD, 1007, TsyResolution::HD1080i, TsyPixelFormat::YUV8, TsyWrapper::OP1aMXF),
         1007},
        {"DnxhrInterleaved", noisyPicture("1280x720", kRecorded) + "-c:v dnxhd -profile:v dnxhr_lb -pix_fmt yuv422p",
         recordingParams(TsyCodec::DNxHR, 1023, TsyResolution::HD720p, TsyPixelFormat::YUV8, TsyWrapper::OP1aInterleaved),
         1023},
        {"XdcamHd422LongGop", hd + "-c:v mpeg2video -pix_fmt yuv422p -g 12 -bf 2 -b:v 50M " + interlaced,
         recordingParams(TsyCodec::XDCAM, 1139, TsyResolution::HD1080i, TsyPixelFormat::YUV8, TsyWrapper::OP1aStereo),
         1139, false},
        {"AvcIntra100", hd + "-c:v libx264 -pix_fmt yuv422p10le -x264-params avcintra-class=100 " + interlaced,
         recordingParams(TsyCodec::AVCIntra, 1201, TsyResolution::HD1080i, TsyPixelFormat::YUV10, TsyWrapper::OP1aMXF),
         1201},
        // XAVC pictures are intra pictures of one size, as x264's AVC-Intra classes make them.
        {"Xavc", hd + "-c:v libx264 -pix_fmt yuv422p10le -x264-params avcintra-class=100",
         recordingParams(TsyCodec::XAVC, 1650, TsyResolution::HD1080p, TsyPixelFormat::YUV10, TsyWrapper::OP1aStereo),
         1652},
        {"Jpeg2000", noisyPicture("720x576", kRecorded) + "-c:v jpeg2000 -pix_fmt yuv422p",
         recordingParams(TsyCodec::J2K, 1602, TsyResolution::PAL, TsyPixelFormat::YUV8, TsyWrapper::OP1aInterleaved),
         1605},
    };
}

class Op1aRecorded : public ::testing::TestWithParam<Recording> {};

// Our own recordings of every picture essence, with eight sound channels and captions, read back
// as recorded: each picture as ffmpeg copies it out with its caption packet and timecode, the
// sound as ffmpeg decodes it; a copy taken while a recording was being written (open header
// partition, no footer, index only in body partitions) reads every complete frame it holds.
TEST_P(Op1aRecorded, ReadBackWhileAndAfterTheyAreWritten)
{
    const Recording& recording = GetParam();
    constexpr uint32_t kChannels = 8;
    TempFolder folder;
    const auto pictures = codedFrames(folder, recording.arguments, kRecorded);
    ASSERT_EQ(pictures.size(), size_t(kRecorded));
    const TessarayEncoderParams& params = recording.params;
    const std::string path = folder / "take.mxf";
    const std::string cut = folder / "cut.mxf";
    TessarayOP1AWriter writer;
    ASSERT_TRUE(writer.open(path, params));
    for (int frame = 0; frame < kRecorded; ++frame) {
        std::vector<uint8_t> picture = pictures[size_t(frame)];
        auto video = std::make_shared<TessarayFrameBuffer>(picture.data(), picture.size(), nullptr, false, nullptr);
        video->setUsedLength(picture.size());
        FrameBufferMetadata metadata;
        metadata.ancillaryData.reset(new uint8_t[kAncillaryBlockSize]);
        const std::vector<uint8_t> packet = captionPacket(frame);
        std::copy(packet.begin(), packet.end(), metadata.ancillaryData.get());
        metadata.ancillaryLength = packet.size();
        video->setMetadata(metadata);
        std::vector<uint8_t> sound(size_t(1920) * kChannels * 3);
        for (size_t i = 0; i < sound.size(); ++i)
            sound[i] = uint8_t(i * 7 + size_t(frame));
        auto audio = std::make_shared<TessarayAudioFrameBuffer>(sound.data(), kChannels, 1920, 3, nullptr, 0, false, nullptr);
        audio->setUsedLength(sound.size());
        int32_t bytes = 0;
        ASSERT_TRUE(writer.writeFrame(0, video, audio, TessarayTimecode(10, 0, 0, frame, false, 25), bytes));
        if (frame == kRecorded / 2)
            std::filesystem::copy_file(path, cut);
    }
    writer.close();

    // Every picture is the packet ffmpeg copies out of the take.
    const auto copied = splitPackets(copiedPackets(path));
    ASSERT_EQ(copied.size(), size_t(kRecorded));
    bool opened = false;
    const auto written = readAll(path, &opened);
    ASSERT_TRUE(opened);
    ASSERT_EQ(written.size(), size_t(kRecorded));
    for (size_t frame = 0; frame < written.size(); ++frame) {
        EXPECT_TRUE(written[frame] == copied[frame]) << frame;
        if (recording.storedAsGiven) {
            EXPECT_TRUE(written[frame] == pictures[frame]) << frame;
        }
    }
    TessarayOP1AReader reader;
    ASSERT_TRUE(reader.open(path));
    int32_t codec = 0, quality = 0;
    reader.getCodecInfo(codec, quality);
    EXPECT_EQ(codec, params.codec);
    EXPECT_EQ(quality, recording.quality);
    EXPECT_EQ(reader.getNumAudioChannels(), int32_t(kChannels));
    EXPECT_TRUE(reader.hasCaptions());
    bool drop = true;
    TessarayTimecode start;
    reader.getStartTimecode(drop, start);
    EXPECT_EQ(start.toString(), fileTimecode(path));
    std::vector<uint8_t> sound;
    for (uint32_t frame = 0; frame < reader.getNumFrames(); ++frame) {
        TessarayFrameBuffer* picture = nullptr;
        TessarayAudioFrameBuffer* audio = nullptr;
        TessarayTimecode timecode;
        ASSERT_TRUE(reader.readFrame(frame, &picture, &audio, &timecode, false, false));
        EXPECT_EQ(timecode.toString(), TessarayTimecode(10, 0, 0, int(frame), false, 25).toString()) << frame;
        EXPECT_EQ(picture->size(), picture->usedLength()) << frame;
        const FrameBufferMetadata& metadata = picture->metadata();
        ASSERT_TRUE(metadata.ancillaryData);
        const std::vector<uint8_t> packet = captionPacket(int(frame));
        EXPECT_EQ(std::vector<uint8_t>(metadata.ancillaryData.get(), metadata.ancillaryData.get() + metadata.ancillaryLength),
                  packet) << frame;
        reader.releaseVideoFrame(picture);
        ASSERT_NE(audio, nullptr);
        sound.insert(sound.end(), audio->data(), audio->data() + audio->size());
        reader.releaseAudioFrame(audio);
    }
    EXPECT_TRUE(sound == ffmpegSound(path, "s24le", kChannels));

    const auto partial = readAll(cut, &opened);
    ASSERT_TRUE(opened);
    EXPECT_GE(partial.size(), 1u);
    EXPECT_LE(partial.size(), size_t(kRecorded / 2 + 1));
    for (size_t frame = 0; frame < partial.size(); ++frame)
        EXPECT_TRUE(partial[frame] == copied[frame]) << frame;
}

INSTANTIATE_TEST_SUITE_P(Own, Op1aRecorded, ::testing::ValuesIn(recordings()),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
