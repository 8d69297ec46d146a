// The MXF frame reader on files made by ffmpeg: every frame's bytes as `ffmpeg -c copy -f
// framemd5` gives them, GOP starts where `ffprobe -show_frames` puts key frames, refusals of
// files it does not serve, and damaged files that give errors.

#include "WrittenOp1aFile.h"

#include "mxf/HeaderMetadata.h"
#include "mxf/IndexTableSegment.h"
#include "mxf/Klv.h"
#include "mxf/MxfDataDefinitions.h"
#include "mxf/MxfFrameReader.h"
#include "mxf/MxfIdentifiers.h"
#include "mxf/MxfOpLabels.h"
#include "mxf/PartitionList.h"

#include "../support/RunTool.h"
#include "../support/SeededRandom.h"
#include "../support/TempFolder.h"

#include <gtest/gtest.h>

extern "C" {
#include <libavutil/md5.h>
}

#include <cstdio>
#include <map>
#include <set>
#include <sstream>
#include <vector>

using namespace mxf;

namespace {

// One second: ffmpeg puts the whole index in the footer.
const char* const kLongGop422 =
    "-f lavfi -i testsrc2=s=320x240:r=25 -f lavfi -i sine=r=48000 -t 1 -c:v mpeg2video -g 12 -bf 2 -b:v 5M "
    "-profile:v 0 -level:v 2 -pix_fmt yuv422p -c:a pcm_s24le -ac 1 -f mxf";
// Eleven seconds of closed GOPs: ffmpeg starts a body partition after 250 frames, whose index
// of the frames before it comes first; the rest is indexed in the footer.
const char* const kClosedGopsWithBodyIndex =
    "-f lavfi -i testsrc2=s=160x120:r=25 -f lavfi -i sine=r=48000 -t 11 -c:v mpeg2video -g 12 -bf 2 -b:v 1M "
    "-flags +cgop -sc_threshold 1000000000 -profile:v 0 -level:v 2 -pix_fmt yuv422p -c:a pcm_s24le -ac 1 -f mxf";

std::string makeFile(const TempFolder& folder, const std::string& name, const std::string& arguments)
{
    const std::string path = folder / name;
    const std::string command = "ffmpeg -nostdin -v error -y " + arguments + " " + shellQuote(path);
    EXPECT_EQ(runQuietly(command), 0) << command;
    return path;
}

struct Frame {
    uint32_t size;
    std::string md5;
};

// The "size, md5" columns of framemd5's lines.
std::vector<Frame> frameMd5s(const std::string& path, const char* map)
{
    std::istringstream lines(runTool("ffmpeg -v error -i " + shellQuote(path) + " -map " + map + " -c copy -f framemd5 -"));
    std::vector<Frame> frames;
    std::string line;
    while (std::getline(lines, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        unsigned stream, size;
        long long dts, pts, duration;
        char md5[33] = {};
        if (sscanf(line.c_str(), "%u, %lld, %lld, %lld, %u, %32s", &stream, &dts, &pts, &duration, &size, md5) == 6)
            frames.push_back({size, md5});
    }
    return frames;
}

std::string md5Of(const uint8_t* data, uint32_t size)
{
    uint8_t digest[16];
    av_md5_sum(digest, data, static_cast<int>(size));
    char text[33];
    for (int i = 0; i < 16; ++i)
        snprintf(text + 2 * i, 3, "%02x", digest[i]);
    return text;
}

struct Buffer {
    std::vector<uint8_t> bytes;
    int lastKind = -1;
};

void provideBuffer(void* user, uint8_t** buffer, uint32_t length, int kind)
{
    auto* own = static_cast<Buffer*>(user);
    own->bytes.resize(length);
    own->lastKind = kind;
    *buffer = own->bytes.data();
}

// The fixtures are made once per test process (CTest runs every test in a process of its own).
class MxfFrameReaderTest : public testing::Test {
protected:
    static void TearDownTestSuite()
    {
        s_fixtures.clear();
        s_folder.reset();
    }

    static const std::string& fixture(const char* name, const char* arguments)
    {
        if (!s_folder)
            s_folder = std::make_unique<TempFolder>();
        std::string& path = s_fixtures[name];
        if (path.empty())
            path = makeFile(*s_folder, name, arguments);
        return path;
    }

    static std::unique_ptr<TempFolder> s_folder;
    static std::map<std::string, std::string> s_fixtures;
    Buffer m_buffer;
    MxfFrameReader m_reader{&m_buffer, provideBuffer};
};

std::unique_ptr<TempFolder> MxfFrameReaderTest::s_folder;
std::map<std::string, std::string> MxfFrameReaderTest::s_fixtures;

struct Recipe {
    const char* name;
    const char* arguments;
    uint32_t frames;
    bool footerIndexOnly;
};

const Recipe kRecipes[] = {
    {"footer_index.mxf", kLongGop422, 25, true},
    {"body_index.mxf", kClosedGopsWithBodyIndex, 275, false},
};

class MxfFrameReaderFiles : public MxfFrameReaderTest, public testing::WithParamInterface<Recipe> {
protected:
    const std::string& path() { return fixture(GetParam().name, GetParam().arguments); }
};

INSTANTIATE_TEST_SUITE_P(Ffmpeg, MxfFrameReaderFiles, testing::ValuesIn(kRecipes),
                         [](const auto& info) { return std::string(info.param.name).substr(0, std::string(info.param.name).find('.')); });

TEST_P(MxfFrameReaderFiles, PictureAndSoundBytesAreThoseFfmpegCopies)
{
    ASSERT_TRUE(m_reader.open(path()));
    const std::vector<Frame> pictures = frameMd5s(path(), "0:v");
    const std::vector<Frame> sounds = frameMd5s(path(), "0:a");
    ASSERT_EQ(pictures.size(), GetParam().frames);
    EXPECT_EQ(m_reader.duration(), GetParam().frames);
    EXPECT_EQ(m_reader.index().size(), GetParam().frames);
    EXPECT_EQ(m_reader.pictureEditRate(), (Rational{25, 1}));
    EXPECT_EQ(m_reader.pictureDescriptors().size(), 1u);
    EXPECT_EQ(m_reader.soundDescriptors().size(), 1u);
    ASSERT_EQ(m_reader.soundTrackCount(), 1u);
    ASSERT_NE(m_reader.timecodeComponent(), nullptr);
    EXPECT_EQ(m_reader.timecodeComponent()->getRoundedTimecodeBase(), 25);

    for (uint32_t frame = 0; frame < pictures.size(); ++frame) {
        SCOPED_TRACE(frame);
        uint8_t* buffer = nullptr;
        uint32_t length = 0;
        ASSERT_TRUE(m_reader.readVideoFrame(frame, &buffer, &length));
        EXPECT_EQ(m_buffer.lastKind, kMxfPictureElement);
        EXPECT_EQ(length, pictures[frame].size);
        EXPECT_EQ(md5Of(buffer, length), pictures[frame].md5);
    }
    ASSERT_EQ(sounds.size(), pictures.size());
    for (uint32_t frame = 0; frame < sounds.size(); ++frame) {
        SCOPED_TRACE(frame);
        uint8_t* buffer = nullptr;
        uint32_t length = 0;
        ASSERT_TRUE(m_reader.readAudioFrame(frame, 0, &buffer, &length));
        EXPECT_EQ(m_buffer.lastKind, kMxfSoundElement);
        EXPECT_EQ(md5Of(buffer, length), sounds[frame].md5);
    }

    uint8_t* buffer = nullptr;
    uint32_t length = 0;
    EXPECT_FALSE(m_reader.readVideoFrame(m_reader.duration(), &buffer, &length));
    EXPECT_FALSE(m_reader.readAudioFrame(0, 1, &buffer, &length));
    EXPECT_EQ(m_reader.getAudioOffset(0, 1), -1);
}

TEST_P(MxfFrameReaderFiles, GopStartsAreFfprobesKeyFrames)
{
    ASSERT_TRUE(m_reader.open(path()));
    // ffprobe gives each key frame's packet position: the file position of its picture element.
    std::istringstream lines(runTool("ffprobe -v error -select_streams v -show_entries frame=key_frame,pkt_pos -of csv=p=0 " +
                                     shellQuote(path())));
    std::set<int64_t> keyFramePositions;
    std::string line;
    while (std::getline(lines, line)) {
        int key = 0;
        long long position = 0;
        if (sscanf(line.c_str(), "%d,%lld", &key, &position) == 2 && key == 1)
            keyFramePositions.insert(position);
    }
    ASSERT_GE(keyFramePositions.size(), 3u);

    // Frames are stored in coding order: a GOP start is the frame whose picture ffprobe found
    // key, and every frame belongs to the last GOP started at or before it.
    uint32_t gopStart = 0;
    size_t gopStarts = 0;
    size_t closedGopStarts = 0;
    for (uint32_t frame = 0; frame < m_reader.duration(); ++frame) {
        SCOPED_TRACE(frame);
        const bool key = keyFramePositions.count(m_reader.getFrameOffset(frame)) == 1;
        EXPECT_EQ(m_reader.isGopStart(frame), key);
        if (key) {
            gopStart = frame;
            ++gopStarts;
        }
        EXPECT_EQ(m_reader.findGopStart(frame), gopStart);
        if (m_reader.isClosedGopStart(frame)) {
            EXPECT_TRUE(key);
            ++closedGopStarts;
        }
    }
    EXPECT_EQ(gopStarts, keyFramePositions.size());
    // Entries from the footer carry no closed-GOP mark; those of a body partition's index do.
    if (GetParam().footerIndexOnly)
        EXPECT_EQ(closedGopStarts, 0u);
    else
        EXPECT_GT(closedGopStarts, 0u);
    EXPECT_EQ(m_reader.findGopStart(m_reader.duration() + 5), 0u);
}

TEST_F(MxfFrameReaderTest, RefusesFilesItDoesNotServe)
{
    struct Case {
        const char* what;
        const char* arguments;
    };
    const Case cases[] = {
        {"OP-Atom", "-f lavfi -i testsrc2=s=320x240:r=25 -t 0.2 -c:v mpeg2video -profile:v 0 -level:v 2 "
                    "-pix_fmt yuv422p -f mxf_opatom"},
        {"MPEG-2 main level", "-f lavfi -i testsrc2=s=320x240:r=25 -t 0.2 -c:v mpeg2video -f mxf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = fixture("refused.mxf", c.arguments);
        s_fixtures.erase("refused.mxf");
        EXPECT_FALSE(m_reader.open(path));
    }
    EXPECT_FALSE(m_reader.open(*s_folder / "missing.mxf"));
}

// An OP1a file of constant-size edit units (system item, MPEG-2 picture, sound) with its
// header metadata, a body partition and in the footer either a constant-size index segment or,
// with `segmentPerFrame`, one segment with one entry for each frame.
constexpr Key kSystemItem = {{0x06, 0x0e, 0x2b, 0x34, 0x02, 0x05, 0x01, 0x01, 0x0d, 0x01, 0x03, 0x01, 0x04, 0x01, 0x01, 0x00}};
constexpr Key kPictureElement = {{0x06, 0x0e, 0x2b, 0x34, 0x01, 0x02, 0x01, 0x01, 0x0d, 0x01, 0x03, 0x01, 0x15, 0x01, 0x05, 0x00}};
constexpr Key kSoundElement = {{0x06, 0x0e, 0x2b, 0x34, 0x01, 0x02, 0x01, 0x01, 0x0d, 0x01, 0x03, 0x01, 0x16, 0x01, 0x01, 0x00}};
constexpr Ul kMpeg422PHighLevel = {{0x06, 0x0e, 0x2b, 0x34, 0x04, 0x01, 0x01, 0x03, 0x04, 0x01, 0x02, 0x02, 0x01, 0x03, 0x03, 0x00}};
constexpr uint32_t kSystemSize = 20 + 8, kPictureSize = 20 + 100, kSoundSize = 20 + 40;
constexpr uint32_t kEditUnit = kSystemSize + kPictureSize + kSoundSize;

void addTrack(HeaderMetadata& header, SourcePackage* package, const Ul& dataDefinition, int64_t duration)
{
    auto* track = header.create<Track>();
    track->setEditRate({25, 1});
    auto* sequence = header.create<Sequence>();
    sequence->setDataDefinition(dataDefinition);
    sequence->setDuration(duration);
    track->setSequence(sequence);
    package->appendTracks(track);
}

void writeConstantSizeFile(const std::string& path, int frames, bool segmentPerFrame = false)
{
    auto file = MxfFile::openNew(path);
    ASSERT_TRUE(file);
    PartitionList list;
    Partition* header = &list.append(PartitionKind::Header, PartitionStatus::ClosedComplete);
    header->operationalPattern = kOp1aSingleTrack;
    ASSERT_TRUE(list.write(*file, *header));
    HeaderMetadata metadata;
    auto* preface = metadata.create<Preface>();
    auto* storage = metadata.create<ContentStorage>();
    preface->setContentStorage(storage);
    auto* package = metadata.create<SourcePackage>();
    storage->appendPackages(package);
    auto* multiple = metadata.create<MultipleDescriptor>();
    auto* picture = metadata.create<CDCIEssenceDescriptor>();
    picture->setPictureEssenceCoding(kMpeg422PHighLevel);
    multiple->appendSubDescriptorUIDs(picture);
    multiple->appendSubDescriptorUIDs(metadata.create<WaveAudioDescriptor>());
    package->setDescriptor(multiple);
    addTrack(metadata, package, kDataDefPicture, frames);
    addTrack(metadata, package, kDataDefSound, frames);
    metadata.write(*file, list[0], 0);

    Partition* body = &list.append(PartitionKind::Body, PartitionStatus::ClosedComplete);
    body->bodySid = 1;
    ASSERT_TRUE(list.write(*file, *body));
    for (int frame = 0; frame < frames; ++frame) {
        ASSERT_TRUE(writeKl(*file, kSystemItem, 8) && file->writeZeros(8));
        ASSERT_TRUE(writeKl(*file, kPictureElement, 100) && file->writeZeros(99) && file->writeUInt8(uint8_t(frame)));
        ASSERT_TRUE(writeKl(*file, kSoundElement, 40) && file->writeZeros(39) && file->writeUInt8(uint8_t(0x80 + frame)));
    }
    Partition* footer = &list.append(PartitionKind::Footer, PartitionStatus::ClosedComplete);
    footer->indexSid = 2;
    ASSERT_TRUE(list.write(*file, *footer));
    IndexTableSegment segment;
    segment.instanceUid = generateUuid();
    segment.indexEditRate = {25, 1};
    segment.indexDuration = frames;
    segment.editUnitByteCount = kEditUnit;
    segment.indexSid = 2;
    segment.bodySid = 1;
    segment.deltaEntries = {{-1, 0, 0}, {0, 0, kSystemSize}, {0, 0, kSystemSize + kPictureSize}};
    ASSERT_TRUE(markIndexStart(*file, *footer));
    if (segmentPerFrame) {
        segment.editUnitByteCount = 0;
        segment.indexDuration = 1;
        for (int frame = 0; frame < frames; ++frame) {
            segment.instanceUid = generateUuid();
            segment.indexStartPosition = frame;
            segment.indexEntries = {{0, 0, kIndexRandomAccess, uint64_t(frame) * kEditUnit, {}, {}}};
            ASSERT_TRUE(writeIndexTableSegment(*file, segment));
        }
    } else {
        ASSERT_TRUE(writeIndexTableSegment(*file, segment));
    }
    ASSERT_TRUE(markIndexEnd(*file, *footer));
    ASSERT_TRUE(list.writeRandomIndexPack(*file));
    ASSERT_TRUE(list.updatePacks(*file));
    ASSERT_TRUE(file->flush());
}

TEST_F(MxfFrameReaderTest, ConstantSizeEditUnitsWithASystemItem)
{
    if (!s_folder)
        s_folder = std::make_unique<TempFolder>();
    const std::string path = *s_folder / "constant.mxf";
    writeConstantSizeFile(path, 3);
    ASSERT_TRUE(m_reader.open(path));
    EXPECT_EQ(m_reader.duration(), 3u);
    ASSERT_EQ(m_reader.index().size(), 1u);
    ASSERT_EQ(m_reader.soundTrackCount(), 1u);
    const int64_t firstPicture = m_reader.getFrameOffset(0);
    for (uint32_t frame = 0; frame < 3; ++frame) {
        SCOPED_TRACE(frame);
        EXPECT_EQ(m_reader.getFrameOffset(frame), firstPicture + int64_t(frame) * kEditUnit);
        EXPECT_EQ(m_reader.getAudioOffset(frame, 0), m_reader.getFrameOffset(frame) + kPictureSize);
        uint8_t* buffer = nullptr;
        uint32_t length = 0;
        ASSERT_TRUE(m_reader.readVideoFrame(frame, &buffer, &length));
        ASSERT_EQ(length, 100u);
        EXPECT_EQ(buffer[99], frame);
        ASSERT_TRUE(m_reader.readAudioFrame(frame, 0, &buffer, &length));
        ASSERT_EQ(length, 40u);
        EXPECT_EQ(buffer[39], 0x80 + frame);
        EXPECT_TRUE(m_reader.isClosedGopStart(frame));
        EXPECT_EQ(m_reader.findGopStart(frame), frame);
    }
    uint8_t* buffer = nullptr;
    uint32_t length = 0;
    EXPECT_FALSE(m_reader.readVideoFrame(3, &buffer, &length));
}

// Every footer segment asks where its essence starts; the file is walked for it once, not once
// a segment.
TEST_F(MxfFrameReaderTest, FooterSegmentsShareOneWalkForTheEssence)
{
    if (!s_folder)
        s_folder = std::make_unique<TempFolder>();
    const std::string path = *s_folder / "segment-per-frame.mxf";
    constexpr int kFrames = 300;
    writeConstantSizeFile(path, kFrames, true);
    ASSERT_TRUE(m_reader.open(path));
    ASSERT_EQ(m_reader.index().size(), size_t{kFrames});
    for (uint32_t frame = 0; frame < kFrames; ++frame) {
        uint8_t* buffer = nullptr;
        uint32_t length = 0;
        ASSERT_TRUE(m_reader.readVideoFrame(frame, &buffer, &length)) << frame;
        ASSERT_EQ(length, 100u);
        EXPECT_EQ(buffer[99], uint8_t(frame));
    }
    // The header metadata and the first edit unit, not a walk through them for every segment.
    EXPECT_LT(m_reader.essenceSearchKlvs(), 50u);
}

// Damage anywhere gives false or a read that fails, never a crash or a read outside the file
// (the sanitizers watch).
TEST_F(MxfFrameReaderTest, DamagedFilesGiveErrors)
{
    const std::vector<uint8_t> original = readFileBytes(fixture(kRecipes[0].name, kRecipes[0].arguments));
    ASSERT_FALSE(original.empty());
    const std::string path = *s_folder / "damaged.mxf";
    auto exercise = [&](const std::vector<uint8_t>& bytes) {
        writeFileBytes(path, bytes);
        Buffer buffer;
        MxfFrameReader reader(&buffer, provideBuffer);
        if (!reader.open(path))
            return;
        for (uint32_t frame = 0; frame < reader.duration() + 2; ++frame) {
            uint8_t* data;
            uint32_t length;
            reader.readVideoFrame(frame, &data, &length);
            reader.readAudioFrame(frame, 0, &data, &length);
            reader.findGopStart(frame);
        }
    };
    for (size_t size : {size_t{0}, size_t{20}, original.size() / 3, original.size() / 2, original.size() - 200,
                        original.size() - 1}) {
        SCOPED_TRACE("truncated to " + std::to_string(size));
        exercise(std::vector<uint8_t>(original.begin(), original.begin() + std::ptrdiff_t(size)));
    }
    SeededRandom random(1703);
    for (int round = 0; round < 60; ++round) {
        std::vector<uint8_t> bytes = original;
        for (int flips = 0; flips < 8; ++flips)
            bytes[random() % bytes.size()] ^= static_cast<uint8_t>(1 + random() % 255);
        exercise(bytes);
    }
}

} // namespace

// A sound-only OP1a file written with our own layer is refused: the reader serves pictures.
TEST_F(MxfFrameReaderTest, RefusesASoundOnlyFileOfOurOwn)
{
    TempFolder folder;
    const std::string path = folder / "sound-only.mxf";
    HeaderMetadata header;
    written_op1a::buildHeader(header, generateBasicUmid(), generateBasicUmid(), false);
    written_op1a::writeFile(path, header, false);
    // A well-formed file: ffprobe finds its one sound stream.
    EXPECT_EQ(runTool("ffprobe -v error -show_entries stream=codec_type -of default=nw=1:nk=1 " + shellQuote(path) +
                      " 2>&1"),
              "audio\n");
    EXPECT_FALSE(m_reader.open(path));
}
