// The OP1a package index on files made by ffmpeg: every frame's package holds the bytes
// `ffmpeg -c copy -f framemd5` gives, GOP starts are where `ffprobe -show_frames` puts key
// frames, constant-size edit units in one segment or a segment a frame, and damaged files that
// give errors.

#include "mxf/HeaderMetadata.h"
#include "mxf/IndexTableSegment.h"
#include "mxf/Klv.h"
#include "mxf/MxfDataDefinitions.h"
#include "mxf/MxfDescriptorSets.h"
#include "mxf/MxfIdentifiers.h"
#include "mxf/MxfKeys.h"
#include "mxf/MxfOpLabels.h"
#include "mxf/MxfStructuralSets.h"
#include "mxf/Op1aPackageIndex.h"
#include "mxf/PartitionDiscovery.h"
#include "mxf/PartitionList.h"

#include "../support/RunTool.h"
#include "../support/SeededRandom.h"
#include "../support/TempFolder.h"

#include <gtest/gtest.h>

extern "C" {
#include <libavutil/md5.h>
}

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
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

// One KLV of a content package: where its key lies and its value.
struct Element {
    Key key;
    int64_t position;
    std::vector<uint8_t> value;
};

// The KLVs between a package's start and its end, as the index gives them.
std::vector<Element> packageElements(MxfFile& file, const Op1aPackageIndex& index, size_t frame)
{
    const int64_t start = index.packageStart(frame);
    const int64_t end = index.packageEnd(frame);
    EXPECT_LT(start, end);
    std::vector<uint8_t> bytes(size_t(end - start));
    EXPECT_EQ(file.readAt(start, bytes.data(), bytes.size()), bytes.size());
    std::vector<Element> elements;
    Key key;
    uint8_t llen;
    uint64_t length;
    for (size_t at = 0; at < bytes.size(); at += 16 + llen + length) {
        if (!decodeKl(bytes.data() + at, bytes.size() - at, &key, &llen, &length) ||
            length > bytes.size() - at - 16 - llen) {
            ADD_FAILURE() << "a KLV runs past the end of the package of frame " << frame;
            break;
        }
        const auto value = bytes.begin() + std::ptrdiff_t(at + 16 + llen);
        elements.push_back({key, start + int64_t(at), {value, value + std::ptrdiff_t(length)}});
    }
    return elements;
}

// The first element of `item` (a generic container item type) in the package of `frame`.
std::optional<Element> itemOf(MxfFile& file, const Op1aPackageIndex& index, size_t frame, uint8_t item)
{
    for (Element& element : packageElements(file, index, frame))
        if (isGcEssenceElement(element.key) && element.key.bytes[12] == item)
            return std::move(element);
    return std::nullopt;
}

// Whether the MPEG-2 picture starts with a GOP header whose closed_gop flag is set: the bit
// after the header's 25-bit time code.
bool opensClosedGop(const std::vector<uint8_t>& picture)
{
    constexpr uint8_t kGopStart[] = {0x00, 0x00, 0x01, 0xb8};
    constexpr uint8_t kPictureStart[] = {0x00, 0x00, 0x01, 0x00};
    const auto gop = std::search(picture.begin(), picture.end(), std::begin(kGopStart), std::end(kGopStart));
    const auto first = std::search(picture.begin(), picture.end(), std::begin(kPictureStart), std::end(kPictureStart));
    return gop < first && picture.end() - gop > 7 && (gop[7] & 0x40) != 0;
}

// An index of the file's essence, the body stream of its first partition with essence.
struct IndexedFile {
    std::unique_ptr<MxfFile> file;
    Op1aPackageIndex index;
    std::string error;

    bool build(const std::string& path, int64_t duration = -1)
    {
        file = MxfFile::openRead(path);
        std::vector<Partition> partitions;
        if (!file || !discoverPartitions(*file, &partitions))
            return false;
        const auto essence = std::find_if(partitions.begin(), partitions.end(),
                                          [](const Partition& partition) { return partition.bodySid != 0; });
        return essence != partitions.end() && index.build(*file, partitions, essence->bodySid, duration, &error);
    }
};

// The fixtures are made once per test process (CTest runs every test in a process of its own).
class Op1aPackageIndexTest : public testing::Test {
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
    IndexedFile m_indexed;
};

std::unique_ptr<TempFolder> Op1aPackageIndexTest::s_folder;
std::map<std::string, std::string> Op1aPackageIndexTest::s_fixtures;

struct Recipe {
    const char* name;
    const char* arguments;
    uint32_t frames;
    // Every GOP closed; otherwise only the encoder's first one is.
    bool closedGops;
};

const Recipe kRecipes[] = {
    {"footer_index.mxf", kLongGop422, 25, false},
    {"body_index.mxf", kClosedGopsWithBodyIndex, 275, true},
};

class Op1aPackageIndexFiles : public Op1aPackageIndexTest, public testing::WithParamInterface<Recipe> {
protected:
    const std::string& path() { return fixture(GetParam().name, GetParam().arguments); }
};

INSTANTIATE_TEST_SUITE_P(Ffmpeg, Op1aPackageIndexFiles, testing::ValuesIn(kRecipes),
                         [](const auto& info) { return std::string(info.param.name).substr(0, std::string(info.param.name).find('.')); });

TEST_P(Op1aPackageIndexFiles, PictureAndSoundBytesAreThoseFfmpegCopies)
{
    ASSERT_TRUE(m_indexed.build(path())) << m_indexed.error;
    const std::vector<Frame> pictures = frameMd5s(path(), "0:v");
    const std::vector<Frame> sounds = frameMd5s(path(), "0:a");
    ASSERT_EQ(pictures.size(), GetParam().frames);
    ASSERT_EQ(m_indexed.index.packageCount(), GetParam().frames);
    ASSERT_EQ(sounds.size(), pictures.size());
    for (uint32_t frame = 0; frame < pictures.size(); ++frame) {
        SCOPED_TRACE(frame);
        const auto picture = itemOf(*m_indexed.file, m_indexed.index, frame, kGcPictureItem);
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->value.size(), pictures[frame].size);
        EXPECT_EQ(md5Of(picture->value.data(), uint32_t(picture->value.size())), pictures[frame].md5);
        const auto sound = itemOf(*m_indexed.file, m_indexed.index, frame, kGcSoundItem);
        ASSERT_TRUE(sound);
        EXPECT_EQ(md5Of(sound->value.data(), uint32_t(sound->value.size())), sounds[frame].md5);
    }
    // The header metadata's duration bounds the packages.
    IndexedFile shorter;
    ASSERT_TRUE(shorter.build(path(), 10));
    EXPECT_EQ(shorter.index.packageCount(), 10u);
    EXPECT_EQ(shorter.index.packageEnd(9), m_indexed.index.packageStart(10));
}

TEST_P(Op1aPackageIndexFiles, GopStartsAreFfprobesKeyFrames)
{
    ASSERT_TRUE(m_indexed.build(path())) << m_indexed.error;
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
    const Op1aPackageIndex& index = m_indexed.index;
    size_t gopStart = 0;
    size_t gopStarts = 0;
    size_t closedGopStarts = 0;
    for (size_t frame = 0; frame < index.packageCount(); ++frame) {
        SCOPED_TRACE(frame);
        const auto picture = itemOf(*m_indexed.file, index, frame, kGcPictureItem);
        ASSERT_TRUE(picture);
        const bool key = keyFramePositions.count(picture->position) == 1;
        EXPECT_EQ(index.isGopStart(frame), key);
        if (key) {
            gopStart = frame;
            ++gopStarts;
        }
        EXPECT_EQ(index.findGopStart(frame), gopStart);
        // A closed GOP start is a key frame whose GOP header says the GOP is closed.
        EXPECT_EQ(index.isClosedGopStart(frame), key && opensClosedGop(picture->value));
        if (index.isClosedGopStart(frame))
            ++closedGopStarts;
    }
    EXPECT_EQ(gopStarts, keyFramePositions.size());
    // Footer and body partition entries alike say which GOPs are closed.
    EXPECT_EQ(closedGopStarts, GetParam().closedGops ? gopStarts : 1u);
    EXPECT_EQ(index.findGopStart(index.packageCount() + 5), 0u);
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

// Constant-size edit units, indexed by one segment of the edit unit's size or by a segment of
// one random-access entry a frame: every package where it was written, every frame a closed GOP.
TEST_F(Op1aPackageIndexTest, ConstantSizeEditUnitsWithASystemItem)
{
    if (!s_folder)
        s_folder = std::make_unique<TempFolder>();
    for (const bool segmentPerFrame : {false, true}) {
        SCOPED_TRACE(segmentPerFrame ? "a segment a frame" : "one segment");
        const std::string path = *s_folder / "constant.mxf";
        const uint32_t frames = segmentPerFrame ? 300 : 3;
        writeConstantSizeFile(path, int(frames), segmentPerFrame);
        IndexedFile indexed;
        ASSERT_TRUE(indexed.build(path)) << indexed.error;
        const Op1aPackageIndex& index = indexed.index;
        ASSERT_EQ(index.packageCount(), frames);
        EXPECT_EQ(index.startKey(), kSystemItem);
        for (uint32_t frame = 0; frame < frames; ++frame) {
            SCOPED_TRACE(frame);
            EXPECT_EQ(index.packageStart(frame), index.packageStart(0) + int64_t(frame) * kEditUnit);
            EXPECT_EQ(index.packageEnd(frame), index.packageStart(frame) + kEditUnit);
            const auto picture = itemOf(*indexed.file, index, frame, kGcPictureItem);
            ASSERT_TRUE(picture);
            ASSERT_EQ(picture->value.size(), 100u);
            EXPECT_EQ(picture->value[99], uint8_t(frame));
            const auto sound = itemOf(*indexed.file, index, frame, kGcSoundItem);
            ASSERT_TRUE(sound);
            ASSERT_EQ(sound->value.size(), 40u);
            EXPECT_EQ(sound->value[39], uint8_t(0x80 + frame));
            EXPECT_TRUE(index.isClosedGopStart(frame));
            EXPECT_EQ(index.findGopStart(frame), frame);
        }
    }
}

// Damage anywhere gives false or an index whose packages lie in order inside the file, never a
// crash or a read outside the file (the sanitizers watch).
TEST_F(Op1aPackageIndexTest, DamagedFilesGiveErrors)
{
    const std::vector<uint8_t> original = readFileBytes(fixture(kRecipes[0].name, kRecipes[0].arguments));
    ASSERT_FALSE(original.empty());
    const std::string path = *s_folder / "damaged.mxf";
    auto exercise = [&](const std::vector<uint8_t>& bytes) {
        writeFileBytes(path, bytes);
        IndexedFile indexed;
        if (!indexed.build(path))
            return;
        const Op1aPackageIndex& index = indexed.index;
        for (size_t frame = 0; frame < index.packageCount(); ++frame) {
            ASSERT_LT(index.packageStart(frame), index.packageEnd(frame)) << frame;
            ASSERT_LE(index.packageEnd(frame), index.fileSize()) << frame;
            EXPECT_LE(index.findGopStart(frame), frame);
        }
        EXPECT_LE(index.fileSize(), int64_t(bytes.size()));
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
