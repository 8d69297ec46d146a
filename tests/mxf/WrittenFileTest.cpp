// A file written with the layer's partition, primer, fill, index and RIP writers, checked with
// mediainfo (which prints every pack field, primer entry and index item it finds).

#include "mxf/IndexTableSegment.h"
#include "mxf/Klv.h"
#include "mxf/MxfIdentifiers.h"
#include "mxf/MxfKeys.h"
#include "mxf/MxfOpLabels.h"
#include "mxf/PartitionList.h"
#include "mxf/PrimerPack.h"

#include "../support/TempFolder.h"
#include "MediaInfoDetails.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace mxf;

namespace {

constexpr Ul kVc3FrameWrapped = {{0x06, 0x0e, 0x2b, 0x34, 0x04, 0x01, 0x01, 0x0a, 0x0d, 0x01, 0x03, 0x01, 0x02, 0x11, 0x01, 0x00}};
constexpr Ul kInstanceUidItem = {{0x06, 0x0e, 0x2b, 0x34, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x15, 0x02, 0x00, 0x00, 0x00, 0x00}};
constexpr Ul kLastModifiedItem = {{0x06, 0x0e, 0x2b, 0x34, 0x01, 0x01, 0x01, 0x02, 0x07, 0x02, 0x01, 0x10, 0x02, 0x04, 0x00, 0x00}};
constexpr Ul kPrivateItem = {{0x06, 0x0e, 0x2b, 0x34, 0x01, 0x01, 0x01, 0x0e, 0x0d, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07}};
const uint32_t kFrameSizes[] = {1000, 700, 1300};

struct Expected {
    uint64_t bodyOffset = 0;
    uint64_t footerOffset = 0;
    uint64_t headerByteCount = 0;
    uint64_t indexByteCount = 0;
};

Expected writeFile(const std::string& path)
{
    Expected expected;
    auto file = MxfFile::openNew(path);
    EXPECT_TRUE(file);
    PartitionList list;
    Partition* header = &list.append(PartitionKind::Header, PartitionStatus::OpenIncomplete);
    header->kagSize = 512;
    header->operationalPattern = kOp1aSingleTrack;
    header->essenceContainers = {kVc3FrameWrapped};
    header->bodySid = 0;
    EXPECT_TRUE(list.write(*file, *header));
    EXPECT_TRUE(fillToKag(*file, 0, 512));
    EXPECT_TRUE(markHeaderStart(*file, *header));
    PrimerPack primer;
    primer.registerItem(kInstanceUidItem, 0x3c0a);
    primer.registerItem(kLastModifiedItem, 0x3b02);
    EXPECT_EQ(primer.registerItem(kPrivateItem), 0xffff);
    EXPECT_TRUE(registerIndexTableSegmentItems(primer));
    EXPECT_TRUE(primer.write(*file));
    EXPECT_TRUE(fillToKag(*file, 0, 512));
    EXPECT_TRUE(markHeaderEnd(*file, *header));
    expected.headerByteCount = header->headerByteCount;

    Partition* body = &list.append(PartitionKind::Body, PartitionStatus::ClosedComplete);
    body->bodySid = 1;
    EXPECT_TRUE(list.write(*file, *body));
    expected.bodyOffset = body->thisPartition;
    EXPECT_TRUE(fillToKag(*file, int64_t(body->thisPartition), 512));
    IndexTableSegment segment;
    segment.instanceUid = generateUuid();
    segment.indexEditRate = {25, 1};
    segment.indexSid = 2;
    segment.bodySid = 1;
    uint64_t streamOffset = 0;
    for (uint32_t size : kFrameSizes) {
        segment.indexEntries.push_back({0, 0, kIndexRandomAccess, streamOffset, {}, {}});
        EXPECT_TRUE(writeKl(*file, gcElementKey(kGcPictureItem, 1, 0x05, 1), size) && file->writeZeros(size));
        streamOffset += 16 + 4 + size;
    }
    segment.indexDuration = int64_t(segment.indexEntries.size());

    Partition* footer = &list.append(PartitionKind::Footer, PartitionStatus::ClosedComplete);
    footer->indexSid = 2;
    EXPECT_TRUE(list.write(*file, *footer));
    expected.footerOffset = footer->thisPartition;
    EXPECT_TRUE(fillToKag(*file, int64_t(footer->thisPartition), 512));
    EXPECT_TRUE(markIndexStart(*file, *footer));
    EXPECT_TRUE(writeIndexTableSegment(*file, segment));
    EXPECT_TRUE(fillToKag(*file, int64_t(footer->thisPartition), 512));
    EXPECT_TRUE(markIndexEnd(*file, *footer));
    expected.indexByteCount = footer->indexByteCount;
    EXPECT_TRUE(list.writeRandomIndexPack(*file));
    list[0].status = PartitionStatus::ClosedComplete;
    EXPECT_TRUE(list.updatePacks(*file));
    EXPECT_TRUE(file->flush());
    return expected;
}

const MediaInfoRecord* find(const std::vector<MediaInfoRecord>& records, const std::string& title)
{
    const auto found = std::find_if(records.begin(), records.end(), [&](const MediaInfoRecord& r) { return r.titled(title); });
    return found == records.end() ? nullptr : &*found;
}

bool hasGroup(const MediaInfoRecord& record, const std::string& prefix)
{
    return std::any_of(record.groups.begin(), record.groups.end(),
                       [&](const std::string& group) { return group.rfind(prefix, 0) == 0; });
}

TEST(WrittenFile, MediaInfoShowsThePartitionsPrimerIndexAndRip)
{
    TempFolder folder;
    const std::string path = folder / "written.mxf";
    const Expected expected = writeFile(path);
    EXPECT_EQ(expected.headerByteCount, 512u);
    const std::vector<MediaInfoRecord> records = mediaInfoDetails(path);

    const MediaInfoRecord* header = find(records, "Closed and Complete Header Partition Pack");
    const MediaInfoRecord* body = find(records, "Closed and Complete Body Partition Pack");
    const MediaInfoRecord* footer = find(records, "Closed and Complete Footer Partition Pack");
    ASSERT_TRUE(header && body && footer);
    EXPECT_EQ(header->offset, 0u);
    EXPECT_EQ(header->number("KAGSize"), 512);
    EXPECT_EQ(header->number("HeaderByteCount"), int64_t(expected.headerByteCount));
    EXPECT_EQ(header->number("FooterPartition"), int64_t(expected.footerOffset));
    EXPECT_EQ(body->offset, expected.bodyOffset);
    EXPECT_EQ(body->number("PreviousPartition"), 0);
    EXPECT_EQ(body->number("BodySID"), 1);
    EXPECT_EQ(body->number("FooterPartition"), int64_t(expected.footerOffset));
    EXPECT_EQ(footer->offset, expected.footerOffset);
    EXPECT_EQ(footer->number("PreviousPartition"), int64_t(expected.bodyOffset));
    EXPECT_EQ(footer->number("IndexByteCount"), int64_t(expected.indexByteCount));
    EXPECT_EQ(footer->number("IndexSID"), 2);

    const MediaInfoRecord* primer = find(records, "Primer");
    ASSERT_TRUE(primer);
    EXPECT_EQ(primer->offset, 512u);
    EXPECT_TRUE(hasGroup(*primer, "LocalTagEntryBatch - 3C0A - 060E2B34-0101-0101-0101-150200000000"));
    EXPECT_TRUE(hasGroup(*primer, "LocalTagEntryBatch - 3B02 - 060E2B34-0101-0102-0702-011002040000"));
    EXPECT_TRUE(hasGroup(*primer, "LocalTagEntryBatch - FFFF - 060E2B34-0101-010E-0D01-020304050607"));

    const MediaInfoRecord* index = find(records, "Index Table");
    ASSERT_TRUE(index);
    EXPECT_EQ(index->offset, expected.footerOffset + 512);
    // Key, 4-byte length, the fixed items and an array of three 11-byte entries. (mediainfo
    // lists a segment's items only in a file whose header metadata describes the essence.)
    EXPECT_TRUE(index->titled("(150 bytes)"));

    const MediaInfoRecord* rip = find(records, "Random Index Pack");
    ASSERT_TRUE(rip);
    EXPECT_EQ(rip->numbers("ByteOffset"),
              (std::vector<int64_t>{0, int64_t(expected.bodyOffset), int64_t(expected.footerOffset)}));
    EXPECT_EQ(rip->numbers("BodySID"), (std::vector<int64_t>{0, 1, 0}));
}

} // namespace
