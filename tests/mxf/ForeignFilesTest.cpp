// Files made by ffmpeg's MXF muxers, read by our layer and compared with what mediainfo and
// ffprobe report of them: partitions, random index pack, primer and index positions.

#include "mxf/IndexTableSegment.h"
#include "mxf/Klv.h"
#include "mxf/MxfKeys.h"
#include "mxf/PartitionContents.h"
#include "mxf/PartitionDiscovery.h"
#include "mxf/PrimerPack.h"
#include "mxf/RandomIndexPack.h"

#include "../support/RunTool.h"
#include "../support/TempFolder.h"
#include "MediaInfoDetails.h"

#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <sstream>

using namespace mxf;

namespace {

struct Recipe {
    const char* name;
    const char* arguments;
    bool clipWrapped;
};

const char* const kPicture = "-f lavfi -i testsrc2=s=1280x720:r=25 ";
const char* const kSound = "-f lavfi -i sine=r=48000 ";

const Recipe kRecipes[] = {
    {"op1a_dnxhd_pcm", "VIDEO SOUND -t 0.2 -c:v dnxhd -b:v 90M -pix_fmt yuv422p -c:a pcm_s24le -f mxf", false},
    {"op1a_mpeg2_long_gop", "-f lavfi -i testsrc2=s=320x240:r=25 SOUND -t 1 -c:v mpeg2video -g 12 -bf 2 -b:v 5M "
                            "-pix_fmt yuv422p -c:a pcm_s24le -f mxf",
     false},
    {"d10", "-f lavfi -i testsrc2=s=720x608:r=25 SOUND -t 0.2 -c:v mpeg2video -pix_fmt yuv422p -g 1 -qmax 28 "
            "-b:v 50M -minrate 50M -maxrate 50M -bufsize 2000000 -rc_init_occupancy 2000000 -flags +ildct+ilme "
            "-top 1 -non_linear_quant 1 -intra_vlc 1 -dc 10 -c:a pcm_s16le -ac 2 -f mxf_d10",
     false},
    {"opatom_dnxhd", "VIDEO -t 0.2 -c:v dnxhd -b:v 90M -pix_fmt yuv422p -f mxf_opatom", true},
    {"opatom_pcm", "SOUND -t 0.2 -ac 1 -c:a pcm_s24le -f mxf_opatom", true},
};

std::string expand(std::string text)
{
    for (const auto& [word, value] : {std::pair{"VIDEO ", kPicture}, std::pair{"SOUND ", kSound}}) {
        const size_t at = text.find(word);
        if (at != std::string::npos)
            text.replace(at, strlen(word), value);
    }
    return text;
}

// Each recipe's file is made once, when a test first needs it (CTest runs every test in a
// process of its own).
class ForeignFiles : public testing::TestWithParam<Recipe> {
protected:
    static void TearDownTestSuite() { s_folder.reset(); }

    void SetUp() override
    {
        if (!s_folder)
            s_folder = std::make_unique<TempFolder>();
        m_path = *s_folder / (std::string(GetParam().name) + ".mxf");
        if (std::filesystem::exists(m_path))
            return;
        const std::string command = "ffmpeg -nostdin -v error -y " + expand(GetParam().arguments) + " " + shellQuote(m_path);
        ASSERT_EQ(runQuietly(command), 0) << command;
    }

    const std::string& path() const { return m_path; }

    static std::unique_ptr<TempFolder> s_folder;
    std::string m_path;
};

std::unique_ptr<TempFolder> ForeignFiles::s_folder;

PartitionKind kindOfTitle(const MediaInfoRecord& record)
{
    if (record.titled("Header Partition"))
        return PartitionKind::Header;
    return record.titled("Footer Partition") ? PartitionKind::Footer : PartitionKind::Body;
}

TEST_P(ForeignFiles, PartitionsAndRipAreThoseMediaInfoShows)
{
    const std::vector<MediaInfoRecord> details = mediaInfoDetails(path());
    std::vector<const MediaInfoRecord*> packs;
    const MediaInfoRecord* rip = nullptr;
    for (const MediaInfoRecord& record : details) {
        if (record.titled("Partition Pack"))
            packs.push_back(&record);
        if (record.titled("Random Index Pack"))
            rip = &record;
    }
    ASSERT_GE(packs.size(), 2u);

    auto file = MxfFile::openRead(path());
    ASSERT_TRUE(file);
    std::vector<Partition> partitions;
    PartitionSource source;
    ASSERT_TRUE(discoverPartitions(*file, &partitions, &source));
    EXPECT_EQ(source, rip ? PartitionSource::RandomIndexPack : PartitionSource::FooterChain);
    ASSERT_EQ(partitions.size(), packs.size());
    for (size_t i = 0; i < packs.size(); ++i) {
        SCOPED_TRACE(packs[i]->title);
        const Partition& partition = partitions[i];
        const MediaInfoRecord& pack = *packs[i];
        EXPECT_EQ(partition.thisPartition, pack.offset);
        EXPECT_EQ(partition.kind, kindOfTitle(pack));
        EXPECT_EQ(partition.isClosed(), pack.titled("Closed"));
        EXPECT_EQ(partition.isComplete(), pack.titled("Complete"));
        EXPECT_EQ(int64_t(partition.majorVersion), pack.number("MajorVersion"));
        EXPECT_EQ(int64_t(partition.minorVersion), pack.number("MinorVersion"));
        EXPECT_EQ(int64_t(partition.kagSize), pack.number("KAGSize"));
        EXPECT_EQ(int64_t(partition.thisPartition), pack.number("ThisPartition"));
        EXPECT_EQ(int64_t(partition.previousPartition), pack.number("PreviousPartition"));
        EXPECT_EQ(int64_t(partition.footerPartition), pack.number("FooterPartition"));
        EXPECT_EQ(int64_t(partition.headerByteCount), pack.number("HeaderByteCount"));
        EXPECT_EQ(int64_t(partition.indexByteCount), pack.number("IndexByteCount"));
        EXPECT_EQ(int64_t(partition.indexSid), pack.number("IndexSID"));
        EXPECT_EQ(int64_t(partition.bodyOffset), pack.number("BodyOffset"));
        EXPECT_EQ(int64_t(partition.bodySid), pack.number("BodySID"));
        EXPECT_EQ(int64_t(partition.essenceContainers.size()), pack.number("Count"));
    }
    if (rip) {
        std::vector<RipEntry> entries;
        ASSERT_TRUE(readRandomIndexPack(*file, &entries));
        const std::vector<int64_t> sids = rip->numbers("BodySID");
        const std::vector<int64_t> offsets = rip->numbers("ByteOffset");
        ASSERT_EQ(entries.size(), sids.size());
        ASSERT_EQ(entries.size(), offsets.size());
        for (size_t i = 0; i < entries.size(); ++i) {
            EXPECT_EQ(int64_t(entries[i].bodySid), sids[i]);
            EXPECT_EQ(int64_t(entries[i].thisPartition), offsets[i]);
        }
    }
}

TEST_P(ForeignFiles, PrimerTagsAreThoseMediaInfoShows)
{
    std::vector<std::string> shown;
    for (const MediaInfoRecord& record : mediaInfoDetails(path())) {
        if (!record.titled("Primer"))
            continue;
        for (const std::string& group : record.groups) {
            if (group.rfind("LocalTagEntryBatch", 0) == 0)
                shown.push_back(group);
        }
        break;
    }
    ASSERT_FALSE(shown.empty());
    auto file = MxfFile::openRead(path());
    ASSERT_TRUE(file);
    Partition header;
    ASSERT_TRUE(readHeaderPartition(*file, &header));
    Key key;
    uint8_t llen;
    uint64_t length;
    ASSERT_TRUE(readNextNonFillerKl(*file, &key, &llen, &length));
    ASSERT_TRUE(isHeaderMetadataStart(key));
    PrimerPack primer;
    ASSERT_TRUE(PrimerPack::read(*file, length, &primer));
    std::vector<std::string> ours;
    for (const PrimerEntry& entry : primer.entries())
        ours.push_back(mediaInfoPrimerLine(entry));
    EXPECT_EQ(ours, shown);
}

// Stream offset of edit unit `n`.
uint64_t streamOffsetOf(const std::vector<IndexTableSegment>& segments, int64_t n)
{
    for (const IndexTableSegment& segment : segments) {
        if (n < segment.indexStartPosition || (segment.indexDuration > 0 && n >= segment.indexStartPosition + segment.indexDuration))
            continue;
        if (segment.editUnitByteCount != 0)
            return uint64_t(n) * segment.editUnitByteCount;
        if (!segment.indexEntries.empty())
            return segment.indexEntries.at(size_t(n - segment.indexStartPosition)).streamOffset;
    }
    ADD_FAILURE() << "no index entry for edit unit " << n;
    return 0;
}

// ffprobe's packet positions of the first stream: where each frame's bytes start.
std::vector<int64_t> packetPositions(const std::string& path)
{
    std::istringstream lines(runTool("ffprobe -v error -select_streams 0 -show_entries packet=pos -of csv=p=0 "
                                     + shellQuote(path)));
    std::vector<int64_t> positions;
    std::string line;
    while (std::getline(lines, line))
        positions.push_back(std::stoll(line));
    return positions;
}

TEST_P(ForeignFiles, IndexGivesTheFramePositionsFfprobeReports)
{
    auto file = MxfFile::openRead(path());
    ASSERT_TRUE(file);
    std::vector<Partition> partitions;
    ASSERT_TRUE(discoverPartitions(*file, &partitions));
    std::vector<IndexTableSegment> segments;
    for (const Partition& partition : partitions)
        ASSERT_TRUE(readPartitionIndexSegments(*file, partition, &segments));
    std::vector<EssencePiece> pieces;
    ASSERT_TRUE(listEssencePieces(*file, partitions, &pieces));
    ASSERT_FALSE(segments.empty());
    ASSERT_FALSE(pieces.empty());
    const std::vector<int64_t> positions = packetPositions(path());
    ASSERT_GE(positions.size(), 5u);
    Key key;
    uint8_t llen;
    uint64_t length;
    // ffprobe's packets are frames of 1/25 s; a sound file's edit unit is one sample.
    const Rational rate = segments[0].indexEditRate;
    const int64_t unitsPerPacket = rate.numerator / (25 * rate.denominator);
    ASSERT_GE(unitsPerPacket, 1);
    for (size_t n = 0; n < positions.size(); ++n) {
        SCOPED_TRACE(n);
        const uint64_t offset = streamOffsetOf(segments, int64_t(n) * unitsPerPacket);
        int64_t position;
        ASSERT_TRUE(essencePosition(pieces, segments[0].bodySid, offset, &position));
        ASSERT_TRUE(file->seek(position));
        if (GetParam().clipWrapped) {
            // One element holds every frame; offsets count from its value.
            ASSERT_TRUE(file->seek(pieces[0].filePosition));
            ASSERT_TRUE(readKl(*file, &key, &llen, &length));
            EXPECT_EQ(file->tell() + int64_t(offset), positions[n]);
            continue;
        }
        // The edit unit starts with its system item or picture element; ffprobe gives the
        // position of the picture element's key (D-10 uses the picture item type 0x05).
        for (;;) {
            ASSERT_TRUE(readNextNonFillerKl(*file, &key, &llen, &length));
            if (isEssenceElement(key) && (key.bytes[12] == kGcPictureItem || key.bytes[12] == 0x05))
                break;
            ASSERT_TRUE(skipValue(*file, length));
        }
        EXPECT_EQ(file->tell() - 16 - llen, positions[n]);
    }
}

INSTANTIATE_TEST_SUITE_P(Ffmpeg, ForeignFiles, testing::ValuesIn(kRecipes),
                         [](const testing::TestParamInfo<Recipe>& info) { return std::string(info.param.name); });

} // namespace
