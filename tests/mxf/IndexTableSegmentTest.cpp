#include "mxf/IndexTableSegment.h"
#include "mxf/Klv.h"
#include "mxf/MxfIdentifiers.h"
#include "mxf/MxfKeys.h"

#include "KlvTestSupport.h"

#include <gtest/gtest.h>

using namespace mxf;

namespace {

IndexTableSegment readBack(MxfFile& file, int64_t at = 0)
{
    EXPECT_TRUE(file.seek(at));
    const ReadKl kl = readKlOrFail(file);
    EXPECT_TRUE(isIndexTableSegment(kl.key));
    IndexTableSegment segment;
    EXPECT_TRUE(readIndexTableSegment(file, kl.length, &segment));
    EXPECT_EQ(file.tell(), file.size());
    return segment;
}

IndexTableSegment baseSegment()
{
    IndexTableSegment segment;
    segment.instanceUid = generateUuid();
    segment.indexEditRate = {25, 1};
    segment.indexStartPosition = 10;
    segment.indexDuration = 3;
    segment.indexSid = 2;
    segment.bodySid = 1;
    return segment;
}

TEST(IndexTableSegment, CbeSegmentWithDeltasRoundTrips)
{
    IndexTableSegment segment = baseSegment();
    segment.editUnitByteCount = 1234;
    segment.deltaEntries = {{0, 0, 0}, {-1, 0, 100}};
    auto file = MxfFile::openMemory();
    ASSERT_TRUE(writeIndexTableSegment(*file, segment));
    EXPECT_EQ(file->size(), 16 + 4 + 85 + 4 + 8 + 2 * 6);
    const IndexTableSegment read = readBack(*file);
    EXPECT_EQ(read.instanceUid, segment.instanceUid);
    EXPECT_EQ(read.indexEditRate, segment.indexEditRate);
    EXPECT_EQ(read.indexStartPosition, 10);
    EXPECT_EQ(read.indexDuration, 3);
    EXPECT_EQ(read.editUnitByteCount, 1234u);
    EXPECT_EQ(read.indexSid, 2u);
    EXPECT_EQ(read.bodySid, 1u);
    EXPECT_EQ(read.deltaEntries, segment.deltaEntries);
    EXPECT_TRUE(read.indexEntries.empty());
    EXPECT_EQ(read.entryArrayPosition, -1);
}

TEST(IndexTableSegment, VbeSegmentWrittenInPiecesRoundTripsWithEntryPositions)
{
    IndexTableSegment segment = baseSegment();
    segment.sliceCount = 1;
    segment.deltaEntries = {{0, 0, 0}, {0, 1, 0}};
    segment.indexEntries = {{0, 0, 0xc0, 0, {500}, {}}, {1, -1, 0x22, 800, {600}, {}}, {-1, -2, 0x13, 1500, {650}, {}}};
    auto file = MxfFile::openMemory();
    ASSERT_TRUE(writeIndexTableSegmentHeader(*file, segment, 2, 3));
    ASSERT_TRUE(writeDeltaEntryArrayHeader(*file, 2));
    for (const DeltaEntry& delta : segment.deltaEntries)
        ASSERT_TRUE(writeDeltaEntry(*file, delta));
    ASSERT_TRUE(writeIndexEntryArrayHeader(*file, 1, 0, 3));
    const int64_t firstEntry = file->tell();
    for (const IndexEntry& entry : segment.indexEntries)
        ASSERT_TRUE(writeIndexEntry(*file, entry, 1, 0));
    const IndexTableSegment read = readBack(*file);
    EXPECT_EQ(read.deltaEntries, segment.deltaEntries);
    EXPECT_EQ(read.indexEntries, segment.indexEntries);
    EXPECT_EQ(read.entryArrayPosition, firstEntry);
    EXPECT_EQ(read.entrySize, 15u);

    // The same bytes as the whole-segment writer makes.
    auto whole = MxfFile::openMemory();
    ASSERT_TRUE(writeIndexTableSegment(*whole, segment));
    EXPECT_EQ(whole->memoryBytes(), file->memoryBytes());
}

TEST(IndexTableSegment, RewriteInPlaceKeepsTheSize)
{
    IndexTableSegment segment = baseSegment();
    segment.indexDuration = 0;
    auto file = MxfFile::openMemory();
    ASSERT_TRUE(writeKl(*file, kFillKey, 0));
    const int64_t at = file->tell();
    ASSERT_TRUE(writeIndexTableSegment(*file, segment));
    const int64_t end = file->tell();
    segment.indexDuration = 250;
    ASSERT_TRUE(file->seek(at));
    ASSERT_TRUE(writeIndexTableSegment(*file, segment));
    EXPECT_EQ(file->tell(), end);
    EXPECT_EQ(readBack(*file, at).indexDuration, 250);
}

TEST(IndexTableSegment, AvidFormsAreReadBack)
{
    IndexTableSegment cbe = baseSegment();
    cbe.editUnitByteCount = 288000;
    auto file = MxfFile::openMemory();
    file->setMinLlen(9);
    ASSERT_TRUE(writeAvidIndexTableSegmentHeader(*file, cbe));
    ASSERT_EQ(file->size(), 16 + 9 + 97);
    EXPECT_EQ(file->memoryBytes()[16 + 8], 97);
    EXPECT_EQ(readBack(*file).editUnitByteCount, 288000u);

    // A VBE array longer than a local length can state, handed to a callback entry by entry.
    IndexTableSegment vbe = baseSegment();
    const uint32_t count = 2 * 3000 + 1;
    vbe.indexDuration = count;
    auto big = MxfFile::openMemory();
    ASSERT_TRUE(writeIndexTableSegmentHeader(*big, vbe, 0, count));
    EXPECT_FALSE(writeIndexEntryArrayHeader(*big, 0, 0, count));
    ASSERT_TRUE(writeAvidIndexEntryArrayHeader(*big, 0, 0, count));
    for (uint32_t i = 0; i < count; ++i)
        ASSERT_TRUE(writeIndexEntry(*big, {0, 0, 0x80, i * 1000ull, {}, {}}, 0, 0));
    ASSERT_TRUE(big->seek(0));
    uint64_t seen = 0;
    IndexTableSegment read;
    ASSERT_TRUE(readIndexTableSegment(*big, readKlOrFail(*big).length, &read, [&](const IndexEntry& entry) {
        EXPECT_EQ(entry.streamOffset, seen * 1000);
        ++seen;
        return true;
    }));
    EXPECT_EQ(seen, count);
    EXPECT_TRUE(read.indexEntries.empty());
}

TEST(IndexTableSegment, DamagedSegmentsAreRefused)
{
    IndexTableSegment segment = baseSegment();
    segment.sliceCount = 1;
    segment.indexEntries = {{0, 0, 0x80, 0, {1}, {}}, {0, 0, 0x80, 10, {2}, {}}};
    auto file = MxfFile::openMemory();
    ASSERT_TRUE(writeIndexTableSegment(*file, segment));
    const std::vector<uint8_t> good = file->memoryBytes();
    const size_t arrayAt = good.size() - (4 + 8 + 2 * 15);
    const ByteDamage damages[] = {
        {"item length past the value", 20 + 2, 0x7f},
        {"entry count past the array", arrayAt + 4 + 3, 3},
        {"huge entry count", arrayAt + 4, 0xff},
        {"entry size below the slices", arrayAt + 4 + 7, 11},
        {"wrong instance UID length", 20 + 3, 15},
        {"no edit rate", 20 + 20 + 1, 0xee},
    };
    IndexTableSegment read;
    for (const ByteDamage& damage : damages) {
        SCOPED_TRACE(damage.what);
        auto damaged = damagedCopy(good, damage);
        EXPECT_FALSE(readIndexTableSegment(*damaged, readKlOrFail(*damaged).length, &read));
    }
    // A length past the end of the file.
    auto cut = MxfFile::openMemory(std::vector<uint8_t>(good.begin(), good.end() - 1));
    EXPECT_FALSE(readIndexTableSegment(*cut, readKlOrFail(*cut).length, &read));
}

} // namespace
