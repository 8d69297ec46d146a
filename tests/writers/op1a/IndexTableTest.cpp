#include "mxf/IndexTableSegment.h"
#include "mxf/Klv.h"
#include "mxf/PartitionList.h"
#include "writers/op1a/OP1AIndexTable.h"

#include <gtest/gtest.h>

namespace {

using Deltas = std::vector<mxf::DeltaEntry>;

TEST(IndexTable, SlicesEndAfterVariableElements)
{
    OP1AIndexTable index(1, 2, {25, 1});
    index.addVariableElement(1);
    index.addSoundElement(2);
    index.addSoundElement(3);
    index.addDataElement(4);
    index.addSystemItemElement();
    index.finaliseElements();
    EXPECT_EQ(index.sliceCount(), 1);
    EXPECT_EQ(index.entrySize(), 15u);
    index.setEntry(1, 0, 0, 0, 0x80);
    index.addContentPackage(512 + 4096 + 1024 + 1024 + 512, {512, 4096, 1024, 1024, 512});
    EXPECT_EQ(index.deltaEntries(), (Deltas{{0, 0, 0}, {0, 0, 512}, {0, 1, 0}, {0, 1, 1024}, {0, 1, 2048}}));
    EXPECT_FALSE(index.constantSize());
}

TEST(IndexTable, ALoneElementHasNoDeltaEntries)
{
    OP1AIndexTable index(1, 2, {25, 1});
    index.addConstantVideoElement(1);
    index.finaliseElements();
    index.addContentPackage(1000, {1000});
    EXPECT_TRUE(index.deltaEntries().empty());
    EXPECT_TRUE(index.pairFirstPackages());
}

// Writes the segments into a body partition and reads them back.
std::vector<mxf::IndexTableSegment> writeAndRead(OP1AIndexTable& index, bool final)
{
    auto file = mxf::MxfFile::openMemory();
    mxf::PartitionList partitions;
    mxf::Partition& body = partitions.append(mxf::PartitionKind::Body, mxf::PartitionStatus::OpenIncomplete);
    body.kagSize = 512;
    EXPECT_TRUE(partitions.write(*file, body));
    EXPECT_TRUE(index.writeSegments(*file, body, final));
    EXPECT_EQ(file->tell() % 512, 0);
    std::vector<mxf::IndexTableSegment> segments;
    file->seek(0);
    mxf::Key key;
    uint8_t llen;
    uint64_t length;
    while (mxf::readNextNonFillerKl(*file, &key, &llen, &length)) {
        if (key == mxf::kIndexTableSegmentKey) {
            segments.emplace_back();
            EXPECT_TRUE(mxf::readIndexTableSegment(*file, length, &segments.back()));
        } else {
            mxf::skipValue(*file, length);
        }
    }
    return segments;
}

TEST(IndexTable, VariableEntriesCarryStreamOffsetsAndFlags)
{
    OP1AIndexTable index(1, 2, {25, 1});
    index.addSystemItemElement();
    index.addVariableElement(1);
    index.addSoundElement(2);
    index.finaliseElements();
    uint64_t offset = 0;
    for (int frame = 0; frame < 4; ++frame) {
        const uint32_t picture = 1024 * (frame + 1);
        index.setEntry(1, frame, 0, 0, 0x80);
        index.addContentPackage(512 + picture + 2048, {512, picture, 2048});
        offset += 512 + picture + 2048;
    }
    EXPECT_EQ(index.streamOffset(), static_cast<int64_t>(offset));
    const auto segments = writeAndRead(index, false);
    ASSERT_EQ(segments.size(), 1u);
    ASSERT_EQ(segments[0].indexEntries.size(), 4u);
    EXPECT_EQ(segments[0].indexEntries[2].streamOffset, 512u + 1024 + 2048 + 512 + 2048 + 2048);
    EXPECT_EQ(segments[0].indexEntries[2].flags, 0x80);
    EXPECT_EQ(segments[0].indexEntries[2].sliceOffsets, std::vector<uint32_t>{512 + 3072});
    EXPECT_EQ(segments[0].editUnitByteCount, 0u);
    EXPECT_FALSE(index.hasSegmentsToWrite());
}

TEST(IndexTable, ConstantSizeWritesOneSegmentOnlyFromTwoEditUnits)
{
    OP1AIndexTable index(1, 2, {25, 1});
    index.addSystemItemElement();
    index.addConstantVideoElement(1);
    index.finaliseElements();
    index.addContentPackage(2048, {512, 1536});
    EXPECT_TRUE(writeAndRead(index, true).empty());
    index.addContentPackage(2048, {512, 1536});
    const auto segments = writeAndRead(index, true);
    ASSERT_EQ(segments.size(), 1u);
    EXPECT_EQ(segments[0].editUnitByteCount, 2048u);
    EXPECT_EQ(segments[0].indexDuration, 2);
    EXPECT_EQ(segments[0].deltaEntries, (Deltas{{0, 0, 0}, {0, 0, 512}}));
    EXPECT_EQ(writeAndRead(index, false)[0].indexDuration, 0);
}

TEST(IndexTable, VariableSegmentsSplitNearSixtyFiveThousandBytes)
{
    struct Case {
        bool entriesRecorded;
        int64_t firstSegmentEntries;
    };
    // Where a partition may start the segment closes early; elsewhere it runs to the limit.
    for (const Case& c : {Case{true, 5880}, Case{false, 5910}}) {
        OP1AIndexTable index(1, 2, {25, 1});
        index.addVariableElement(1);
        index.finaliseElements();
        for (int64_t frame = 0; frame < 6000; ++frame) {
            if (c.entriesRecorded)
                index.setEntry(1, frame + 1, 0, 0, 0x80);
            index.addContentPackage(100, {100});
        }
        const auto segments = writeAndRead(index, true);
        ASSERT_EQ(segments.size(), 2u);
        EXPECT_EQ(segments[0].indexDuration, c.firstSegmentEntries);
        EXPECT_EQ(segments[1].indexStartPosition, c.firstSegmentEntries);
    }
}

TEST(IndexTable, TemporalOffsetCorrectionsReachHeldEntries)
{
    OP1AIndexTable index(1, 2, {25, 1});
    index.addVariableElement(1);
    index.finaliseElements();
    for (int frame = 0; frame < 3; ++frame) {
        index.setEntry(1, frame, 0, 0, 0x80);
        index.addContentPackage(100, {100});
    }
    index.updateTemporalOffset(1, 1, -1);
    index.updateTemporalOffset(1, 3, 2);
    index.setEntry(1, 3, 0, 0, 0x80);
    index.addContentPackage(100, {100});
    const auto segments = writeAndRead(index, true);
    ASSERT_EQ(segments.size(), 1u);
    EXPECT_EQ(segments[0].indexEntries[1].temporalOffset, -1);
    EXPECT_EQ(segments[0].indexEntries[3].temporalOffset, 0);
}

} // namespace
