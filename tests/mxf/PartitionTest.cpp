#include "mxf/Klv.h"
#include "mxf/MxfOpLabels.h"
#include "mxf/PartitionContents.h"
#include "mxf/PartitionDiscovery.h"
#include "mxf/PartitionList.h"
#include "mxf/RandomIndexPack.h"

#include "KlvTestSupport.h"

#include <gtest/gtest.h>

using namespace mxf;

namespace {

constexpr Ul kSomeContainer = {{0x06, 0x0e, 0x2b, 0x34, 0x04, 0x01, 0x01, 0x01, 0x0d, 0x01, 0x03, 0x01, 0x02, 0x06, 0x01, 0x00}};

// Header (with 300 bytes of "metadata"), body (with a 1000-byte essence element), footer, RIP.
struct WrittenFile {
    std::unique_ptr<MxfFile> file;
    PartitionList list;
};

WrittenFile writeThreePartitions(int64_t runIn = 0)
{
    WrittenFile w{MxfFile::openMemory(), {}};
    MxfFile& file = *w.file;
    file.writeZeros(static_cast<uint64_t>(runIn));
    file.setRunIn(runIn);
    Partition& header = w.list.append(PartitionKind::Header, PartitionStatus::OpenIncomplete);
    header.kagSize = 512;
    header.operationalPattern = kOp1aSingleTrack;
    header.essenceContainers = {kSomeContainer};
    EXPECT_TRUE(w.list.write(file, header));
    EXPECT_TRUE(fillToKag(file, file.runIn() + int64_t(header.thisPartition), header.kagSize));
    EXPECT_TRUE(markHeaderStart(file, header));
    EXPECT_TRUE(writeFill(file, 300));
    EXPECT_TRUE(fillToKag(file, file.runIn() + int64_t(header.thisPartition), header.kagSize));
    EXPECT_TRUE(markHeaderEnd(file, header));

    Partition& body = w.list.append(PartitionKind::Body, PartitionStatus::ClosedComplete);
    body.bodySid = 1;
    EXPECT_TRUE(w.list.write(file, body));
    EXPECT_TRUE(fillToKag(file, file.runIn() + int64_t(body.thisPartition), body.kagSize));
    EXPECT_TRUE(writeKl(file, gcElementKey(kGcPictureItem, 1, 0x05, 1), 980) && file.writeZeros(980));

    Partition& footer = w.list.append(PartitionKind::Footer, PartitionStatus::ClosedComplete);
    footer.indexSid = 2;
    EXPECT_TRUE(w.list.write(file, footer));
    EXPECT_TRUE(w.list.writeRandomIndexPack(file));
    w.list[0].status = PartitionStatus::ClosedComplete;
    EXPECT_TRUE(w.list.updatePacks(file));
    return w;
}

TEST(Partition, PackFieldsRoundTripAndUpdateInPlace)
{
    WrittenFile w = writeThreePartitions();
    MxfFile& file = *w.file;
    EXPECT_EQ(file.tell(), file.size());
    std::vector<Partition> read;
    PartitionSource source;
    ASSERT_TRUE(discoverPartitions(file, &read, &source));
    EXPECT_EQ(source, PartitionSource::RandomIndexPack);
    ASSERT_EQ(read.size(), 3u);
    const uint64_t footerOffset = w.list[2].thisPartition;
    EXPECT_EQ(read[0].thisPartition, 0u);
    EXPECT_EQ(read[0].status, PartitionStatus::ClosedComplete);
    EXPECT_EQ(read[0].kagSize, 512u);
    EXPECT_EQ(read[0].headerByteCount, 512u);
    EXPECT_EQ(read[0].footerPartition, footerOffset);
    EXPECT_EQ(read[0].operationalPattern, kOp1aSingleTrack);
    EXPECT_EQ(read[0].essenceContainers, std::vector<Ul>{kSomeContainer});
    EXPECT_EQ(read[1].kind, PartitionKind::Body);
    EXPECT_EQ(read[1].thisPartition, 1024u);
    EXPECT_EQ(read[1].previousPartition, 0u);
    EXPECT_EQ(read[1].bodySid, 1u);
    EXPECT_EQ(read[1].essenceContainers, std::vector<Ul>{kSomeContainer});
    EXPECT_EQ(read[2].kind, PartitionKind::Footer);
    EXPECT_EQ(read[2].previousPartition, 1024u);
    EXPECT_EQ(read[2].footerPartition, footerOffset);
    EXPECT_EQ(read[2].indexSid, 2u);

    std::vector<RipEntry> rip;
    ASSERT_TRUE(readRandomIndexPack(file, &rip));
    EXPECT_EQ(rip, (std::vector<RipEntry>{{0, 0}, {1, 1024}, {0, footerOffset}}));
}

TEST(Partition, AnUpdateThatWouldChangeThePackSizeIsRefused)
{
    WrittenFile w = writeThreePartitions();
    w.list[1].essenceContainers.push_back(kOp1aMultiTrack);
    EXPECT_FALSE(w.list.updatePacks(*w.file));
    // Nor is a partition written through a list that does not hold it.
    Partition stranger;
    EXPECT_FALSE(w.list.write(*w.file, stranger));
}

TEST(Partition, DiscoveryFallsBackToTheFooterChainAndToAScan)
{
    WrittenFile w = writeThreePartitions();
    std::vector<uint8_t> bytes = w.file->memoryBytes();
    ASSERT_GT(bytes.size(), 4u);
    // Without the RIP's overall length the footer chain is walked.
    bytes[bytes.size() - 1] ^= 0xff;
    auto noRip = MxfFile::openMemory(bytes);
    std::vector<Partition> read;
    PartitionSource source;
    ASSERT_TRUE(discoverPartitions(*noRip, &read, &source));
    EXPECT_EQ(source, PartitionSource::FooterChain);
    ASSERT_EQ(read.size(), 3u);
    EXPECT_EQ(read[1].thisPartition, 1024u);

    // A body pack whose PreviousPartition points at itself would loop: the file is scanned.
    const size_t previousAt = 1024 + 20 + 2 + 2 + 4 + 8;
    for (int i = 0; i < 8; ++i)
        bytes[previousAt + i] = i == 6 ? 0x04 : 0;
    auto looping = MxfFile::openMemory(bytes);
    ASSERT_TRUE(discoverPartitions(*looping, &read, &source));
    EXPECT_EQ(source, PartitionSource::ForwardScan);
    ASSERT_EQ(read.size(), 3u);
    EXPECT_EQ(read[2].kind, PartitionKind::Footer);
}

TEST(Partition, RunInIsSkippedAndOffsetsCountFromTheHeader)
{
    WrittenFile w = writeThreePartitions(100);
    auto file = MxfFile::openMemory(w.file->memoryBytes());
    std::vector<Partition> read;
    ASSERT_TRUE(discoverPartitions(*file, &read));
    EXPECT_EQ(file->runIn(), 100);
    ASSERT_EQ(read.size(), 3u);
    EXPECT_EQ(read[1].thisPartition, 1024u);
}

TEST(Partition, EssenceStreamOffsetsMapToFilePositions)
{
    WrittenFile w = writeThreePartitions();
    std::vector<Partition> read;
    ASSERT_TRUE(discoverPartitions(*w.file, &read));
    std::vector<EssencePiece> pieces;
    ASSERT_TRUE(listEssencePieces(*w.file, read, &pieces));
    ASSERT_EQ(pieces.size(), 1u);
    // The body pack at 1024 fills to the next KAG; its essence element runs up to the footer.
    EXPECT_EQ(pieces[0].filePosition, 1536);
    EXPECT_EQ(pieces[0].fileEnd, int64_t(read[2].thisPartition));
    int64_t position;
    ASSERT_TRUE(essencePosition(pieces, 1, 20, &position));
    EXPECT_EQ(position, 1536 + 20);
    EXPECT_FALSE(essencePosition(pieces, 2, 20, &position));
    EXPECT_FALSE(essencePosition(pieces, 1, 1000, &position));

    // A stream split over two partitions.
    const std::vector<EssencePiece> split = {{1, 0, 1000, 1500}, {1, 500, 3000, 4000}};
    ASSERT_TRUE(essencePosition(split, 1, 499, &position));
    EXPECT_EQ(position, 1499);
    ASSERT_TRUE(essencePosition(split, 1, 500, &position));
    EXPECT_EQ(position, 3000);
    EXPECT_FALSE(essencePosition(split, 1, 1500, &position));
}

TEST(Partition, DamagedRipIsRefused)
{
    WrittenFile w = writeThreePartitions();
    const std::vector<uint8_t> good = w.file->memoryBytes();
    const size_t ripStart = good.size() - (16 + 4 + 3 * 12 + 4);
    const ByteDamage damages[] = {
        {"overall length past the start", good.size() - 2, 0xff},
        {"offset past the end", ripStart + 20 + 12 + 4, 0x7f},
        {"wrong key", ripStart + 13, 0x12},
        {"length not a whole entry", ripStart + 19, 39},
    };
    for (const ByteDamage& damage : damages) {
        SCOPED_TRACE(damage.what);
        auto file = damagedCopy(good, damage);
        std::vector<RipEntry> rip;
        EXPECT_FALSE(readRandomIndexPack(*file, &rip));
        std::vector<Partition> read;
        EXPECT_TRUE(discoverPartitions(*file, &read));
        EXPECT_EQ(read.size(), 3u);
    }
}

} // namespace
