// OP1a files of DNxHR and ProRes pictures made by ffmpeg, with eight mono 24-bit sound tracks
// and a start timecode, checked with ffprobe, ffmpeg and mediainfo: the streams, the timecode
// and the frame count are as written, every frame decodes, and the picture packets and each
// sound channel come back byte for byte.

#include "../../support/RunTool.h"
#include "../../support/SeededRandom.h"
#include "../../support/TempFolder.h"

#include "mxf/MxfFile.h"
#include "mxf/Partition.h"
#include "mxf/PartitionContents.h"
#include "mxf/PartitionDiscovery.h"
#include "writers/op1a/AncPacketsSt436.h"
#include "writers/op1a/OP1AWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

namespace {

constexpr int kFrames = 6;
constexpr int kChannels = 8;

struct Case {
    const char* name;
    const char* ffmpegCodec;
    int32_t essenceType;
    mxf::Rational editRate;
    const char* lavfiRate;
    OP1ATimecode start;
    const char* timecodeText;
    const char* videoFormat; // as mediainfo names it
    // Coded frames are padded with zeros to this size (-1: to the largest), as constant-size
    // streams are.
    int padTo = 0;
    const char* size = "256x144";
};

constexpr OP1ATimecode kTen = {0, 0, 0, 10, 0, 0, 0, 0};
constexpr OP1ATimecode kOneDropFrame = {0, 0, 0, 1, 0, 0, 0, 1};
const char* const kProRes = "-c:v prores_ks -profile:v 3 -pix_fmt yuv422p10le";
const char* const kDnxHR = "-c:v dnxhd -profile:v dnxhr_lb -pix_fmt yuv422p";

const Case kCases[] = {
    {"ProRes25p", kProRes, 102, {25, 1}, "25", kTen, "10:00:00:00", "ProRes"},
    {"ProRes2997DropFrame", kProRes, 102, {30000, 1001}, "30000/1001", kOneDropFrame, "01:00:00;00", "ProRes"},
    {"DNxHR25p", kDnxHR, 35, {25, 1}, "25", kTen, "10:00:00:00", "VC-3"},
    {"DNxHR2997DropFrame", kDnxHR, 35, {30000, 1001}, "30000/1001", kOneDropFrame, "01:00:00;00", "VC-3"},
    // Long GOP with B pictures: stored order differs from display order. Closed GOPs of 5, so
    // that a take cut at frame 20 keeps the references of every picture before the cut.
    {"XDCAMHD422", "-c:v mpeg2video -pix_fmt yuv422p -g 5 -bf 2 -flags +cgop -sc_threshold 1000000000 -b:v 50M", 2, {25, 1}, "25", kTen, "10:00:00:00",
     "MPEG Video", 0, "1920x1080"},
    {"XDCAMHD2997DropFrame", "-c:v mpeg2video -pix_fmt yuv420p -g 5 -bf 2 -flags +cgop -sc_threshold 1000000000 -b:v 35M", 5, {30000, 1001}, "30000/1001",
     kOneDropFrame, "01:00:00;00", "MPEG Video", 0, "1920x1080"},
    {"IMX50", "-c:v mpeg2video -pix_fmt yuv422p -g 1 -intra_vlc 1 -b:v 30M -maxrate 50M -bufsize 2M", 13, {25, 1}, "25",
     kTen, "10:00:00:00", "MPEG Video", 250000, "720x608"},
    {"XAVCIntra", "-c:v libx264 -pix_fmt yuv422p10le -x264-params keyint=1:repeat-headers=1", 109, {25, 1}, "25", kTen,
     "10:00:00:00", "AVC", -1},
    {"JPEG2000Lossless2997DropFrame", "-c:v jpeg2000 -pix_fmt yuv422p", 91, {30000, 1001}, "30000/1001", kOneDropFrame,
     "01:00:00;00", "JPEG 2000"},
    // Lossy JPEG 2000 frames vary in size too: frames larger than the first keep their place.
    {"JPEG2000Progressive25p", "-c:v jpeg2000 -pix_fmt yuv422p", 81, {25, 1}, "25", kTen, "10:00:00:00", "JPEG 2000"},
};

std::vector<uint8_t> readAll(const std::string& path)
{
    return readFileBytes(path);
}

// The coded frames ffmpeg makes, one file per frame, padded as the case asks. Each case's frames
// are coded once for the suite: ffmpeg codes the same source to the same bytes.
std::vector<std::vector<uint8_t>> codedFrames(const Case& c, const std::string& folder, int count = kFrames,
                                              const char* source = "testsrc")
{
    static std::map<std::string, std::vector<std::vector<uint8_t>>> coded;
    const std::string key = std::string(c.name) + " " + source + " " + std::to_string(count);
    if (const auto found = coded.find(key); found != coded.end())
        return found->second;
    EXPECT_EQ(runQuietly("ffmpeg -nostdin -v error -f lavfi -i " + std::string(source) + "=s=" + c.size + ":r=" + c.lavfiRate +
                         " -frames " + std::to_string(count) + " " + c.ffmpegCodec + " -f image2 -y " +
                         shellQuote(folder + "/frame%02d.bin")),
              0);
    std::vector<std::vector<uint8_t>> frames;
    size_t largest = 0;
    for (int frame = 1; frame <= count; ++frame) {
        frames.push_back(readAll(folder + "/frame" + (frame < 10 ? "0" : "") + std::to_string(frame) + ".bin"));
        largest = std::max(largest, frames.back().size());
    }
    for (auto& frame : frames)
        if (c.padTo != 0)
            frame.resize(c.padTo < 0 ? largest : static_cast<size_t>(c.padTo), 0);
    return coded[key] = frames;
}

struct Written {
    std::vector<std::vector<uint8_t>> frames;
    std::vector<std::vector<uint8_t>> channels; // 24-bit little-endian samples of each channel
};

// Without `complete` the writer stops as a crash would stop it: no footer, header not rewritten.
Written writeFile(const Case& c, const std::string& path, const std::string& folder, SeededRandom& random,
                  bool complete = true)
{
    Written written;
    written.frames = codedFrames(c, folder);
    auto file = mxf::MxfFile::openNew(path);
    OP1AWriter writer(*file, c.editRate, false, false);
    writer.setName("tools test");
    writer.setStartTimecode(c.start);
    OP1ATrackInfo picture;
    picture.essenceType = c.essenceType;
    picture.width = std::stoi(c.size);
    picture.height = std::stoi(std::string(c.size).substr(std::string(c.size).find('x') + 1));
    OP1ATrack* video = writer.addTrack(picture);
    std::vector<OP1ATrack*> sound;
    for (int channel = 0; channel < kChannels; ++channel) {
        OP1ATrackInfo info;
        info.essenceType = 106;
        info.channelCount = 1;
        info.quantizationBits = 24;
        info.samplingRate = 48000;
        sound.push_back(writer.addTrack(info));
    }
    EXPECT_TRUE(writer.prepareHeader());

    const std::vector<uint32_t> cadence = makeAudioSampleSequence(c.editRate);
    uint32_t totalSamples = 0;
    for (int frame = 0; frame < kFrames; ++frame)
        totalSamples += cadence[frame % cadence.size()];
    written.channels.resize(kChannels);
    for (auto& channel : written.channels) {
        channel.resize(totalSamples * 3);
        for (auto& byte : channel)
            byte = static_cast<uint8_t>(random());
    }
    // Sound arrives in portions that do not match frames.
    const uint32_t portion = 1500;
    uint32_t soundSent = 0;
    for (int frame = 0; frame < kFrames; ++frame) {
        writer.contentPackages().setSystemItemTimecode(c.start.hours, c.start.minutes, c.start.seconds, frame, c.start.dropFrame);
        EXPECT_TRUE(video->writeData(written.frames[frame].data(), static_cast<uint32_t>(written.frames[frame].size())));
        const uint32_t due = std::min(totalSamples, (frame + 1) * 1700u);
        while (soundSent < due) {
            const uint32_t count = std::min(portion, due - soundSent);
            for (int channel = 0; channel < kChannels; ++channel)
                EXPECT_TRUE(sound[channel]->writeData(written.channels[channel].data() + soundSent * 3, count * 3));
            soundSent += count;
        }
    }
    while (soundSent < totalSamples) {
        const uint32_t count = std::min(portion, totalSamples - soundSent);
        for (int channel = 0; channel < kChannels; ++channel)
            EXPECT_TRUE(sound[channel]->writeData(written.channels[channel].data() + soundSent * 3, count * 3));
        soundSent += count;
    }
    if (complete)
        EXPECT_TRUE(writer.completeWrite());
    else
        EXPECT_TRUE(file->flush());
    return written;
}

class OP1AWriterTools : public ::testing::TestWithParam<Case> {};

TEST_P(OP1AWriterTools, ToolsReadBackWhatWasWritten)
{
    const Case& c = GetParam();
    TempFolder folder;
    const std::string path = folder / "take.mxf";
    SeededRandom random(18);
    const Written written = writeFile(c, path, folder.path(), random);

    EXPECT_EQ(runTool("ffmpeg -nostdin -v error -i " + shellQuote(path) + " -f null - 2>&1"), "");
    EXPECT_EQ(ffprobe(path, "-show_entries format_tags=timecode"), std::string("TAG:timecode=") + c.timecodeText + "\n");
    EXPECT_EQ(runTool("ffprobe -v error -show_entries format=nb_streams -of default=nw=1:nk=1 " + shellQuote(path)), "9\n");
    EXPECT_EQ(ffprobe(path, "-count_packets -select_streams v -show_entries stream=nb_read_packets"),
              "nb_read_packets=" + std::to_string(kFrames) + "\n");
    EXPECT_EQ(ffprobe(path, "-select_streams a:7 -show_entries stream=codec_name,sample_rate,channels"),
              "codec_name=pcm_s24le\nsample_rate=48000\nchannels=1\n");

    const std::string general =
        runTool("mediainfo --Inform='General;%Format%|%Format_Profile%|%FrameCount%' " + shellQuote(path));
    EXPECT_EQ(general, "MXF|OP-1a|" + std::to_string(kFrames) + "\n");
    EXPECT_EQ(runTool("mediainfo --Inform='Video;%Format%' " + shellQuote(path)), std::string(c.videoFormat) + "\n");
    EXPECT_EQ(runTool("mediainfo --Inform='Other;%TimeCode_FirstFrame%|' " + shellQuote(path)).substr(0, 12),
              std::string(c.timecodeText) + "|");

    std::vector<uint8_t> expected;
    for (const auto& frame : written.frames)
        expected.insert(expected.end(), frame.begin(), frame.end());
    // The pictures and every sound channel, copied out by one ffmpeg run.
    const std::string pictures = folder / "pictures.raw";
    std::string copies = " -map 0:v -c copy -f data -y " + shellQuote(pictures);
    for (int channel = 0; channel < kChannels; ++channel)
        copies += " -map 0:a:" + std::to_string(channel) + " -c copy -f s24le -y " +
                  shellQuote(folder / ("channel" + std::to_string(channel) + ".raw"));
    ASSERT_EQ(runQuietly("ffmpeg -nostdin -v error -i " + shellQuote(path) + copies), 0);
    EXPECT_EQ(readAll(pictures), expected);
    for (int channel = 0; channel < kChannels; ++channel)
        EXPECT_EQ(readAll(folder / ("channel" + std::to_string(channel) + ".raw")), written.channels[channel])
            << "channel " << channel;
}

// File positions of the picture elements as our index gives them: the stream offset of each
// edit unit placed through the body partitions, plus the picture's delta within the package.
std::vector<int64_t> indexedPicturePositions(const std::string& path)
{
    auto file = mxf::MxfFile::openRead(path);
    std::vector<mxf::Partition> partitions;
    EXPECT_TRUE(mxf::discoverPartitions(*file, &partitions));
    std::vector<mxf::IndexTableSegment> segments;
    for (const mxf::Partition& partition : partitions)
        EXPECT_TRUE(mxf::readPartitionIndexSegments(*file, partition, &segments));
    std::vector<mxf::EssencePiece> pieces;
    EXPECT_TRUE(mxf::listEssencePieces(*file, partitions, &pieces));
    std::vector<int64_t> positions;
    for (const mxf::IndexTableSegment& segment : segments) {
        // The system item comes first; the picture is the second element.
        const uint32_t delta = segment.deltaEntries.size() > 1 ? segment.deltaEntries[1].elementDelta : 0;
        for (int64_t unit = 0; unit < segment.indexDuration; ++unit) {
            const uint64_t offset = segment.editUnitByteCount
                                        ? static_cast<uint64_t>(segment.indexStartPosition + unit) * segment.editUnitByteCount
                                        : segment.indexEntries[static_cast<size_t>(unit)].streamOffset;
            int64_t position = -1;
            EXPECT_TRUE(mxf::essencePosition(pieces, 2, offset + delta, &position));
            positions.push_back(position);
        }
    }
    return positions;
}

std::vector<int64_t> probedPicturePositions(const std::string& path)
{
    std::vector<int64_t> positions;
    std::istringstream lines(
        runTool("ffprobe -v error -select_streams v -show_entries packet=pos -of csv=p=0 " + shellQuote(path)));
    for (std::string line; std::getline(lines, line);)
        positions.push_back(std::stoll(line));
    return positions;
}

TEST_P(OP1AWriterTools, IndexOffsetsAreThePacketPositionsFfprobeFinds)
{
    TempFolder folder;
    const std::string path = folder / "take.mxf";
    SeededRandom random(7);
    writeFile(GetParam(), path, folder.path(), random);
    const std::vector<int64_t> probed = probedPicturePositions(path);
    EXPECT_EQ(probed.size(), static_cast<size_t>(kFrames));
    EXPECT_EQ(indexedPicturePositions(path), probed);
}

TEST_P(OP1AWriterTools, AFileCutShortOpensWithTheFramesBeforeTheCut)
{
    const Case& c = GetParam();
    TempFolder folder;
    const std::string path = folder / "take.mxf";
    SeededRandom random(11);
    const Written written = writeFile(GetParam(), path, folder.path(), random);
    const std::vector<int64_t> positions = probedPicturePositions(path);
    // The same take again, left as a crash leaves it, then cut short.
    const std::string crashed = folder / "crashed.mxf";
    random.seed(11);
    writeFile(GetParam(), crashed, folder.path(), random, false);
    ASSERT_EQ(positions.size(), static_cast<size_t>(kFrames));
    // Cut somewhere inside the package of frame 4, as a crash would leave it.
    const int64_t packageStart = positions[4] - 512;
    const int64_t cut = packageStart + std::uniform_int_distribution<int64_t>(0, positions[5] - packageStart - 513)(random);
    const std::string cutPath = folder / "cut.mxf";
    std::filesystem::copy_file(crashed, cutPath);
    std::filesystem::resize_file(cutPath, static_cast<uintmax_t>(cut));

    EXPECT_EQ(runQuietly("ffprobe -v quiet " + shellQuote(cutPath)), 0);
    // Only the finished take claims a closed, complete header.
    for (const auto& [file, status] : {std::pair{path, mxf::PartitionStatus::ClosedComplete},
                                       std::pair{cutPath, mxf::PartitionStatus::OpenIncomplete}}) {
        mxf::Partition header;
        ASSERT_TRUE(mxf::readHeaderPartition(*mxf::MxfFile::openRead(file), &header));
        EXPECT_EQ(header.status, status) << file;
    }
    // Both tools read the pictures before the cut (ffprobe also the cut one's start).
    const std::string counted = ffprobe(cutPath, "-count_frames -select_streams v -show_entries stream=nb_read_frames");
    EXPECT_GE(std::stoi(counted.substr(counted.find('=') + 1)), 4) << counted;
    EXPECT_EQ(runTool("mediainfo --Inform='Video;%Format%' " + shellQuote(cutPath)), std::string(c.videoFormat) + "\n");
    const std::string pictures = folder / "pictures.raw";
    ASSERT_EQ(runQuietly("ffmpeg -nostdin -v quiet -i " + shellQuote(cutPath) + " -map 0:v -frames 4 -c copy -f data -y " +
                         shellQuote(pictures)),
              0);
    std::vector<uint8_t> expected;
    for (int frame = 0; frame < 4; ++frame)
        expected.insert(expected.end(), written.frames[frame].begin(), written.frames[frame].end());
    EXPECT_EQ(readAll(pictures), expected) << "cut at " << cut;
}

// Writes `total` frames, moves back to `seekTo` and writes `added` other frames: the file holds
// the frames before `seekTo` and the new ones, and the index still finds every picture.
// With `behindIndex`, the frame's index entry has been written already.
void expectSeekReplacesTheRest(const Case& c, int total, int seekTo, int added, bool behindIndex = false)
{
    TempFolder folder;
    const auto first = codedFrames(c, folder.path(), total);
    auto second = codedFrames(c, folder.path(), added, "smptebars");
    // Constant-size streams keep their size (the writer pads shorter frames the same way).
    if (c.padTo != 0)
        for (auto& coded : second)
            coded.resize(std::max(coded.size(), first[0].size()), 0);
    const std::string path = folder / "take.mxf";
    auto file = mxf::MxfFile::openNew(path);
    OP1AWriter writer(*file, c.editRate, false, false);
    writer.setStartTimecode(c.start);
    OP1ATrackInfo picture;
    picture.essenceType = c.essenceType;
    OP1ATrack* video = writer.addTrack(picture);
    std::vector<OP1ATrack*> sound;
    for (int channel = 0; channel < kChannels; ++channel)
        sound.push_back(writer.addTrack({.essenceType = 106, .quantizationBits = 24, .channelCount = 1, .samplingRate = 48000}));
    ASSERT_TRUE(writer.prepareHeader());
    const std::vector<uint32_t> cadence = makeAudioSampleSequence(c.editRate);
    const std::vector<uint8_t> samples(2002 * 3, 0x11);
    int64_t frame = 0;
    auto write = [&](const std::vector<uint8_t>& coded) {
        EXPECT_TRUE(video->writeData(coded.data(), static_cast<uint32_t>(coded.size())));
        for (OP1ATrack* track : sound)
            EXPECT_TRUE(track->writeData(samples.data(), cadence[frame % cadence.size()] * 3));
        ++frame;
    };
    for (const auto& coded : first)
        write(coded);
    EXPECT_FALSE(writer.seekToFrame(total + 1));
    EXPECT_EQ(seekTo < writer.indexTable().heldStart(), behindIndex);
    ASSERT_TRUE(writer.seekToFrame(seekTo));
    frame = seekTo;
    for (const auto& coded : second)
        write(coded);
    ASSERT_TRUE(writer.completeWrite());
    file.reset();

    const auto frames = static_cast<size_t>(seekTo + added);
    EXPECT_EQ(runTool("ffmpeg -nostdin -v error -i " + shellQuote(path) + " -f null - 2>&1"), "");
    EXPECT_EQ(ffprobe(path, "-count_packets -select_streams v -show_entries stream=nb_read_packets"),
              "nb_read_packets=" + std::to_string(frames) + "\n");
    std::vector<uint8_t> expected;
    for (int i = 0; i < seekTo; ++i)
        expected.insert(expected.end(), first[i].begin(), first[i].end());
    for (const auto& coded : second)
        expected.insert(expected.end(), coded.begin(), coded.end());
    const std::string pictures = folder / "pictures.raw";
    ASSERT_EQ(runQuietly("ffmpeg -nostdin -v error -i " + shellQuote(path) + " -map 0:v -c copy -f data -y " +
                         shellQuote(pictures)),
              0);
    EXPECT_EQ(readAll(pictures), expected);
    const std::vector<int64_t> probed = probedPicturePositions(path);
    EXPECT_EQ(probed.size(), frames);
    EXPECT_EQ(indexedPicturePositions(path), probed);
}

TEST_P(OP1AWriterTools, SeekingBackReplacesTheRestOfTheTake)
{
    expectSeekReplacesTheRest(GetParam(), 50, 20, 10);
}

// ProRes takes write their index every 250 frames at 25 frames a second: a seek behind a
// written index partition drops it and keeps the entries it held for the frames before.
TEST(OP1AWriterSeek, SeekingBehindAWrittenIndexPartition)
{
    const Case& c = kCases[0];
    ASSERT_EQ(c.essenceType, 102);
    expectSeekReplacesTheRest(c, 300, 100, 10, true);
}

// A constant-size take cut back to its first frame keeps the index segment written at its
// start, which then describes the one frame written after the cut.
TEST(OP1AWriterSeek, SeekingToTheFirstFrameOfAConstantSizeTake)
{
    const Case& c = kCases[2];
    ASSERT_EQ(c.essenceType, 35);
    expectSeekReplacesTheRest(c, 5, 0, 1);
}

// An IMX take as D-10 carries it: the pictures, one AES3 element of eight 24-bit channels
// (from the first sample on) and a caption element per frame, under a constant-size index.
TEST(OP1AWriterD10, ImxTakeCarriesAes3SoundAndCaptions)
{
    const Case& c = *std::find_if(std::begin(kCases), std::end(kCases), [](const Case& k) { return k.essenceType == 13; });
    TempFolder folder;
    const auto frames = codedFrames(c, folder.path());
    const std::string path = folder / "d10.mxf";
    auto file = mxf::MxfFile::openNew(path);
    OP1AWriter writer(*file, c.editRate, false, false);
    writer.setStartTimecode(c.start);
    OP1ATrackInfo picture;
    picture.essenceType = c.essenceType;
    OP1ATrack* video = writer.addTrack(picture);
    EXPECT_EQ(writer.addTrack({.essenceType = 107, .aes3ChannelCount = 9, .samplingRate = 48000}), nullptr);
    OP1ATrack* sound = writer.addTrack({.essenceType = 107, .aes3ChannelCount = kChannels, .samplingRate = 48000});
    OP1ATrack* captions = writer.addTrack({.essenceType = 108});
    ASSERT_TRUE(sound && captions);
    ASSERT_TRUE(writer.prepareHeader());
    SeededRandom random(3);
    std::vector<uint8_t> samples(size_t{1920} * kFrames * kChannels * 3);
    for (auto& byte : samples)
        byte = static_cast<uint8_t>(random());
    // One caption packet (DID 0x61, SDID 0x01, line 9, two bytes) on every other frame.
    const uint8_t packet[] = {0x61, 0x01, 0x00, 0x09, 0x02, 0xAB, 0xCD};
    const std::vector<uint8_t> tooMany(5000, 0); // 1000 empty packets do not fit a frame's room
    for (int frame = 0; frame < kFrames; ++frame) {
        writer.contentPackages().setSystemItemTimecode(10, 0, 0, frame, false);
        EXPECT_TRUE(video->writeData(frames[frame].data(), static_cast<uint32_t>(frames[frame].size())));
        EXPECT_TRUE(sound->writeData(samples.data() + size_t{1920} * kChannels * 3 * frame, 1920 * kChannels * 3));
        if (frame == 3)
            EXPECT_FALSE(captions->writeData(tooMany.data(), static_cast<uint32_t>(tooMany.size())));
        else
            EXPECT_TRUE(captions->writeData(frame % 2 ? packet : nullptr, frame % 2 ? sizeof packet : 0));
    }
    ASSERT_TRUE(writer.completeWrite());
    file.reset();

    EXPECT_EQ(runTool("ffmpeg -nostdin -v error -i " + shellQuote(path) + " -map 0:v -map 0:a -f null - 2>&1"), "");
    EXPECT_EQ(ffprobe(path, "-select_streams a -show_entries stream=codec_name,sample_rate,channels"),
              "codec_name=pcm_s24le\nsample_rate=48000\nchannels=8\n");
    EXPECT_EQ(runTool("mediainfo --Inform='General;%Format%|%Format_Profile%|%FrameCount%' " + shellQuote(path)),
              "MXF|OP-1a|" + std::to_string(kFrames) + "\n");
    const std::vector<int64_t> probed = probedPicturePositions(path);
    EXPECT_EQ(probed.size(), static_cast<size_t>(kFrames));
    EXPECT_EQ(indexedPicturePositions(path), probed);
    // The sound comes back as it was handed over, from its first sample to its last.
    const std::string pcm = folder / "sound.raw";
    ASSERT_EQ(runQuietly("ffmpeg -nostdin -v error -i " + shellQuote(path) + " -map 0:a -f s24le -y " + shellQuote(pcm)), 0);
    EXPECT_EQ(readAll(pcm), samples);
    // Each frame's caption element: the packet on odd frames, an empty list otherwise (frame 3's
    // list did not fit).
    std::vector<uint8_t> elements;
    for (int frame = 0; frame < kFrames; ++frame) {
        const bool carried = frame % 2 && frame != 3;
        const std::vector<uint8_t> element = packAncPacketsSt436(carried ? packet : nullptr, carried ? sizeof packet : 0);
        elements.insert(elements.end(), element.begin(), element.end());
    }
    const std::string anc = folder / "anc.raw";
    ASSERT_EQ(runQuietly("ffmpeg -nostdin -v error -i " + shellQuote(path) + " -map 0:d -c copy -f data -y " + shellQuote(anc)), 0);
    EXPECT_EQ(readAll(anc), elements);
}

INSTANTIATE_TEST_SUITE_P(Codecs, OP1AWriterTools, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

} // namespace
