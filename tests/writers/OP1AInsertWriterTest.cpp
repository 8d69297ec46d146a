// The OP1a insert writer on files made by FFmpeg and by our own OP1a writer: an insert of new
// frames leaves the file's size and every packet outside the insert as they were, and the
// packets inside are the new frames; files it cannot take are refused with a reason.

#include "../support/RunTool.h"
#include "../support/TempFolder.h"

#include "writers/MediaFileWriterFactory.h"
#include "writers/TessarayOP1AInsertWriter.h"
#include "writers/TessarayOP1AWriter.h"

#include <QByteArray>
#include <QCryptographicHash>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

namespace {

using Bytes = std::vector<uint8_t>;

constexpr uint32_t kFrames = 210;
constexpr uint32_t kInsertAt = 100;
constexpr uint32_t kInsertCount = 100;
constexpr uint32_t kSamples = 1920; // per frame at 25 fps

Bytes readAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string md5(const Bytes& bytes)
{
    return QCryptographicHash::hash(QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()), int(bytes.size())),
                                    QCryptographicHash::Md5)
        .toHex()
        .toStdString();
}

// Per stream, the MD5 of every packet as FFmpeg demuxes it.
using PacketHashes = std::map<int, std::vector<std::string>>;
PacketHashes packetHashes(const std::string& path)
{
    PacketHashes hashes;
    std::istringstream lines(runTool("ffmpeg -nostdin -v error -i " + shellQuote(path) + " -map 0 -c copy -f framemd5 -"));
    for (std::string line; std::getline(lines, line);) {
        if (line.empty() || line[0] == '#')
            continue;
        const int stream = std::stoi(line);
        hashes[stream].push_back(line.substr(line.find_last_of(", ") + 1));
    }
    return hashes;
}

// `count` DNxHR LB pictures of the lavfi source, all of one size.
std::vector<Bytes> dnxFrames(const TempFolder& folder, const std::string& source, uint32_t count)
{
    const std::string raw = folder / "frames.dnx";
    EXPECT_EQ(runQuietly("ffmpeg -nostdin -v error -f lavfi -i " + source + " -frames:v " + std::to_string(count) +
                         " -c:v dnxhd -profile:v dnxhr_lb -pix_fmt yuv422p -f rawvideo -y " + shellQuote(raw)),
              0);
    const Bytes stream = readAll(raw);
    std::vector<Bytes> frames;
    const size_t size = stream.size() / count;
    for (uint32_t i = 0; i < count; ++i)
        frames.emplace_back(stream.begin() + ptrdiff_t(i * size), stream.begin() + ptrdiff_t((i + 1) * size));
    return frames;
}

std::shared_ptr<TessarayFrameBuffer> pictureBuffer(Bytes& bytes)
{
    auto buffer = std::make_shared<TessarayFrameBuffer>(bytes.data(), bytes.size(), nullptr, false, nullptr);
    buffer->setUsedLength(bytes.size());
    return buffer;
}

// Interleaved samples whose bytes say which frame, channel and sample they are.
Bytes soundSamples(uint32_t frame, uint32_t channels, uint32_t samples, uint32_t width)
{
    Bytes pcm(size_t{samples} * channels * width);
    for (size_t i = 0; i < pcm.size(); ++i)
        pcm[i] = uint8_t(i * 7 + frame * 13 + i / width);
    return pcm;
}

std::shared_ptr<TessarayAudioFrameBuffer> soundBuffer(Bytes& pcm, uint32_t channels, uint32_t width)
{
    const auto samples = uint32_t(pcm.size() / channels / width);
    auto buffer = std::make_shared<TessarayAudioFrameBuffer>(pcm.data(), channels, samples, width, nullptr, 0, false, nullptr);
    buffer->setUsedLength(pcm.size());
    return buffer;
}

// One channel (or a run of them) out of interleaved samples.
Bytes channelsOf(const Bytes& pcm, uint32_t channels, uint32_t width, uint32_t first, uint32_t count)
{
    Bytes out;
    for (size_t at = 0; at < pcm.size(); at += size_t{channels} * width)
        out.insert(out.end(), pcm.begin() + ptrdiff_t(at + first * width), pcm.begin() + ptrdiff_t(at + (first + count) * width));
    return out;
}

std::string lavfiTestFile(const std::string& audioInputs, const std::string& videoArgs, const std::string& rest,
                          uint32_t frames)
{
    const std::string duration = std::to_string(frames / 25.0);
    return "ffmpeg -nostdin -v error -f lavfi -i testsrc2=s=256x144:r=25:d=" + duration + " " + audioInputs + " " +
           videoArgs + " " + rest;
}

// A 256x144 DNxHR LB file with stereo (one element of two channels) or two mono tracks.
std::string makeFfmpegDnx(const TempFolder& folder, const std::string& name, bool mono, uint32_t frames = kFrames)
{
    const std::string path = folder / name;
    const std::string duration = std::to_string(frames / 25.0);
    const std::string sine = "-f lavfi -i sine=f=440:r=48000:d=" + duration;
    const std::string audio = mono ? sine + " " + sine + " -map 0:v -map 1:a -map 2:a -ac 1" : sine + " -ac 2";
    EXPECT_EQ(runQuietly(lavfiTestFile(audio, "-c:v dnxhd -profile:v dnxhr_lb -pix_fmt yuv422p",
                                       "-c:a pcm_s24le -timecode 10:00:00:00 -f mxf -y " + shellQuote(path), frames)),
              0);
    return path;
}

// Checks the packets after an insert: stream `stream` equal to `before` outside
// [kInsertAt, kInsertAt + kInsertCount) and to `inserted` inside.
void expectInsert(const PacketHashes& before, const PacketHashes& after, int stream, const std::vector<std::string>& inserted,
                  uint32_t insertAt = kInsertAt)
{
    ASSERT_EQ(after.at(stream).size(), before.at(stream).size()) << "stream " << stream;
    for (uint32_t i = 0; i < before.at(stream).size(); ++i) {
        const bool inside = i >= insertAt && i < insertAt + inserted.size();
        EXPECT_EQ(after.at(stream)[i], inside ? inserted[i - insertAt] : before.at(stream)[i])
            << "stream " << stream << " packet " << i;
    }
}

TessarayEncoderParams insertParams(TessarayWrapper wrapper, uint32_t channels)
{
    TessarayEncoderParams params;
    params.codec = TsyCodec::DNxHR;
    params.wrapper = wrapper;
    params.numAudioChannels = int32_t(channels);
    return params;
}

TEST(OP1AInsertWriter, FactoryMakesItForInsertsIntoOp1aFamiliesButXdcam)
{
    for (TessarayWrapper wrapper : {TsyWrapper::OP1aMXF, TsyWrapper::DPP, TsyWrapper::OP1aStereo, TsyWrapper::OP1aInterleaved}) {
        EXPECT_NE(dynamic_cast<TessarayOP1AInsertWriter*>(createMediaFileWriter(wrapper, TsyCodec::DNxHD, true, false).get()),
                  nullptr)
            << wrapper;
        EXPECT_EQ(createMediaFileWriter(wrapper, TsyCodec::XDCAM, true, false), nullptr) << wrapper;
    }
}

TEST(OP1AInsertWriter, FfmpegStereoFileTakesAHundredFramesAtItsTimecode)
{
    TempFolder folder;
    const std::string path = makeFfmpegDnx(folder, "take.mxf", false);
    const auto size = std::filesystem::file_size(path);
    const PacketHashes before = packetHashes(path);
    std::vector<Bytes> pictures = dnxFrames(folder, "smptebars=s=256x144:r=25", kInsertCount);
    ASSERT_EQ(pictures.front().size(), 8192u);

    auto writer = createMediaFileWriter(TsyWrapper::OP1aStereo, TsyCodec::DNxHR, true, false);
    ASSERT_TRUE(writer);
    ASSERT_TRUE(writer->open(path, insertParams(TsyWrapper::OP1aStereo, 2)));
    const OP1AInsertLayout& layout = dynamic_cast<TessarayOP1AInsertWriter&>(*writer).layout();
    EXPECT_EQ(layout.frameCount, kFrames);
    EXPECT_EQ(layout.audioLayout, kSoundPerPair);
    EXPECT_EQ(layout.audioChannels, 2u);
    EXPECT_EQ(layout.audioBytesPerSample, 3u);
    EXPECT_TRUE(layout.hasSystemItem);
    // 10:00:04:00 is frame 100 of a file that starts at 10:00:00:00.
    ASSERT_TRUE(writer->setInsertFrameInfo(TessarayTimecode(10, 0, 4, 0, false, 25)));
    std::vector<std::string> pictureHashes, soundHashes;
    for (uint32_t i = 0; i < kInsertCount; ++i) {
        Bytes pcm = soundSamples(i, 2, kSamples, 3);
        int32_t bytes = 0;
        EXPECT_TRUE(writer->writeFrame(0, pictureBuffer(pictures[i]), soundBuffer(pcm, 2, 3), {}, bytes)) << i;
        pictureHashes.push_back(md5(pictures[i]));
        soundHashes.push_back(md5(pcm));
    }
    writer->close();

    EXPECT_EQ(std::filesystem::file_size(path), size);
    const PacketHashes after = packetHashes(path);
    expectInsert(before, after, 0, pictureHashes);
    expectInsert(before, after, 1, soundHashes);
    EXPECT_EQ(runTool("ffmpeg -nostdin -v error -i " + shellQuote(path) + " -f null - 2>&1"), "");
}

TEST(OP1AInsertWriter, OwnMonoFileKeepsTheChannelsRoutedFromTheFile)
{
    TempFolder folder;
    std::vector<Bytes> pictures = dnxFrames(folder, "testsrc2=s=1280x720:r=25", kFrames);
    TessarayEncoderParams params;
    params.resolution = 3; // 720p
    params.frameRate = 2;  // 25
    params.codec = TsyCodec::DNxHR;
    params.quality = 1023; // LB
    params.pixelFormat = TsyPixelFormat::YUV8;
    params.wrapper = TsyWrapper::OP1aMXF;
    params.numAudioChannels = 2;
    const std::string path = folder / "own.mxf";
    {
        auto writer = createWriterFromParams(params);
        ASSERT_TRUE(writer && writer->open(path, params));
        for (uint32_t i = 0; i < kFrames; ++i) {
            Bytes pcm = soundSamples(1000 + i, 2, kSamples, 3);
            int32_t bytes = 0;
            ASSERT_TRUE(writer->writeFrame(i, pictureBuffer(pictures[i]), soundBuffer(pcm, 2, 3),
                                           TessarayTimecode(1, 0, 0, 0, false, 25), bytes));
        }
        writer->close();
    }
    const auto size = std::filesystem::file_size(path);
    const PacketHashes before = packetHashes(path);
    ASSERT_EQ(before.size(), 3u);
    std::vector<Bytes> inserts = dnxFrames(folder, "smptebars=s=1280x720:r=25", kInsertCount);

    // Channel 1 stays as the file has it.
    params.audioRouting = {{3, 1}, {2, 0}};
    TessarayOP1AInsertWriter writer;
    ASSERT_TRUE(writer.open(path, params));
    EXPECT_EQ(writer.layout().audioLayout, kSoundPerChannel);
    EXPECT_EQ(writer.layout().frameCount, kFrames);
    ASSERT_TRUE(writer.seekToFrame(kInsertAt));
    std::vector<std::string> pictureHashes, soundHashes;
    for (uint32_t i = 0; i < kInsertCount; ++i) {
        Bytes pcm = soundSamples(i, 2, kSamples, 3);
        int32_t bytes = 0;
        EXPECT_TRUE(writer.writeFrame(0, pictureBuffer(inserts[i]), soundBuffer(pcm, 2, 3), {}, bytes)) << i;
        pictureHashes.push_back(md5(inserts[i]));
        soundHashes.push_back(md5(channelsOf(pcm, 2, 3, 0, 1)));
    }
    writer.close();

    EXPECT_EQ(std::filesystem::file_size(path), size);
    const PacketHashes after = packetHashes(path);
    expectInsert(before, after, 0, pictureHashes);
    expectInsert(before, after, 1, soundHashes);
    EXPECT_EQ(after.at(2), before.at(2));
}

} // namespace
