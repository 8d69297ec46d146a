#include "AtomTestSupport.h"

#include "base/FourCC.h"
#include "writers/mov/SampleTables.h"

#include <gtest/gtest.h>

#include <numeric>

namespace {

// A table written behind a marker atom and followed by one, as inside a sample-table atom.
template <class Table>
struct Placed {
    MemoryWriter writer;
    std::shared_ptr<Table> table;
    size_t at = 0;

    explicit Placed(std::shared_ptr<Table> t) : table(std::move(t))
    {
        MovAtom before(fourCC("befo"));
        before.write(writer);
        at = writer.bytes.size();
        table->write(writer);
        MovAtom after(fourCC("aftr"));
        after.addProperty(int32Field(0x12345678));
        after.write(writer);
    }
    std::vector<uint8_t> tail() const
    {
        return std::vector<uint8_t>(writer.bytes.begin() + at + table->getSize(), writer.bytes.end());
    }
};

std::vector<uint32_t> iota(uint32_t count, uint32_t first)
{
    std::vector<uint32_t> values(count);
    std::iota(values.begin(), values.end(), first);
    return values;
}

TEST(Stsz, FirstWriteHoldsTheZeroReserve)
{
    Placed p(std::make_shared<Stsz>(400));
    EXPECT_EQ(p.table->getSize(), 420u);
    const auto& b = p.writer.bytes;
    EXPECT_EQ(words(b, p.at, 5), (std::vector<uint32_t>{420, fourCC("stsz"), 0, 0, 0}));
    EXPECT_EQ(std::count(b.begin() + long(p.at) + 20, b.begin() + long(p.at) + 420, 0), 400);
}

TEST(Stsz, UpdateWritesEntriesThenAFreeAtomOverTheRest)
{
    Placed p(std::make_shared<Stsz>(400));
    ASSERT_TRUE(p.table->addSizes(iota(30, 1000)));
    ASSERT_TRUE(p.table->writeEntries(p.writer));
    const auto& b = p.writer.bytes;
    EXPECT_EQ(words(b, p.at, 5), (std::vector<uint32_t>{140, fourCC("stsz"), 0, 0, 30}));
    EXPECT_EQ(words(b, p.at + 20, 30), iota(30, 1000));
    EXPECT_EQ(be32(b, p.at + 140), 280u);
    EXPECT_EQ(text4(b, p.at + 144), "free");
    EXPECT_EQ(p.table->writtenCount(), 30u);
}

TEST(Stsz, UpdateWithNothingPendingWritesNothing)
{
    Placed p(std::make_shared<Stsz>(40));
    const auto before = p.writer.bytes;
    const int calls = p.writer.calls;
    EXPECT_TRUE(p.table->writeEntries(p.writer));
    EXPECT_EQ(p.writer.bytes, before);
    EXPECT_EQ(p.writer.calls, calls);
}

TEST(Stsz, LeftoverBelowEightBytesGetsNoFreeAtom)
{
    for (uint32_t leftover : {0u, 4u}) {
        SCOPED_TRACE(leftover);
        Placed p(std::make_shared<Stsz>(40 + leftover));
        ASSERT_TRUE(p.table->addSizes(iota(10, 1)));
        ASSERT_TRUE(p.table->writeEntries(p.writer));
        const auto& b = p.writer.bytes;
        EXPECT_EQ(be32(b, p.at), 60u);
        EXPECT_EQ(std::count(b.begin() + long(p.at) + 60, b.begin() + long(p.at + p.table->getSize()), 0),
                  long(leftover));
    }
}

// The reserve is never passed: entries beyond it are refused whole, and neither the table's
// entries nor the atom after it change.
TEST(ReservedTables, FullTableRefusesMoreAndLeavesTheFileAlone)
{
    Placed p(std::make_shared<Stsz>(40));
    ASSERT_TRUE(p.table->addSizes(iota(6, 1)));
    EXPECT_FALSE(p.table->addSizes(iota(5, 7)));
    ASSERT_TRUE(p.table->addSizes(iota(4, 7)));
    EXPECT_EQ(p.table->room(), 0u);
    ASSERT_TRUE(p.table->writeEntries(p.writer));
    const auto full = p.writer.bytes;
    const auto tail = p.tail();

    EXPECT_FALSE(p.table->addSizes({99}));
    EXPECT_TRUE(p.table->writeEntries(p.writer));
    EXPECT_EQ(p.writer.bytes, full);
    EXPECT_EQ(words(full, p.at + 16, 11), (std::vector<uint32_t>{10, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(words(tail, 0, 3), (std::vector<uint32_t>{12, fourCC("aftr"), 0x12345678}));
}

TEST(ReservedTables, EveryGrowingTableStopsAtItsReserve)
{
    Placed stco(std::make_shared<Stco64>(2));
    EXPECT_TRUE(stco.table->addChunkOffset(1));
    EXPECT_TRUE(stco.table->addChunkOffset(2));
    EXPECT_FALSE(stco.table->addChunkOffset(3));
    ASSERT_TRUE(stco.table->writeEntries(stco.writer));
    EXPECT_FALSE(stco.table->addChunkOffset(3));
    EXPECT_EQ(words(stco.tail(), 0, 2), (std::vector<uint32_t>{12, fourCC("aftr")}));

    // Two runs fit; a chunk continuing the last run needs no room, a new run does.
    Placed stsc(std::make_shared<Stsc>(24));
    EXPECT_TRUE(stsc.table->addChunk(10));
    EXPECT_TRUE(stsc.table->addChunk(7));
    EXPECT_TRUE(stsc.table->addChunk(7));
    EXPECT_FALSE(stsc.table->addChunk(10));
    ASSERT_TRUE(stsc.table->writeEntries(stsc.writer));
    EXPECT_TRUE(stsc.table->addChunk(7));
    EXPECT_FALSE(stsc.table->addChunk(3));
    ASSERT_TRUE(stsc.table->writeEntries(stsc.writer));
    EXPECT_EQ(stsc.table->chunkCount(), 4u);
    EXPECT_EQ(words(stsc.tail(), 0, 2), (std::vector<uint32_t>{12, fourCC("aftr")}));
}

// Before the movie atom is written a table has no place in the file: an update writes nothing
// (the front of the file is not overwritten) and keeps the entries for later.
TEST(ReservedTables, UpdateBeforeTheTableIsWrittenWritesNothing)
{
    MemoryWriter writer;
    writer.bytes.assign(64, 0xEE);
    auto stsz = std::make_shared<Stsz>(40);
    auto stsc = std::make_shared<Stsc>(24);
    Stts stts(1);
    stsz->addSizes({5});
    stsc->addChunk(1);
    EXPECT_FALSE(stsz->writeEntries(writer));
    EXPECT_FALSE(stsc->writeEntries(writer));
    EXPECT_FALSE(stts.setSampleCount(writer, 1));
    EXPECT_EQ(writer.bytes, std::vector<uint8_t>(64, 0xEE));

    writer.seekToEnd();
    stsz->write(writer);
    ASSERT_TRUE(stsz->writeEntries(writer));
    EXPECT_EQ(words(writer.bytes, 64 + 16, 2), (std::vector<uint32_t>{1, 5}));
}

TEST(Stco32, BecomesCo64WithEveryOffsetOnceAChunkLiesBeyondFourGibibytes)
{
    Placed p(std::make_shared<Stco32>(4));
    const std::vector<uint8_t> after = p.tail();
    EXPECT_EQ(p.table->room(), 4u);
    ASSERT_TRUE(p.table->addChunkOffset(0xFFFFFFFFu));
    ASSERT_TRUE(p.table->writeEntries(p.writer));
    EXPECT_EQ(words(p.writer.bytes, p.at, 5), (std::vector<uint32_t>{20, fourCC("stco"), 0, 1, 0xFFFFFFFFu}));
    ASSERT_TRUE(p.table->addChunkOffset(0x100000000u));
    ASSERT_TRUE(p.table->addChunkOffset(0x100000010u));
    ASSERT_TRUE(p.table->writeEntries(p.writer));
    const auto& b = p.writer.bytes;
    EXPECT_EQ(words(b, p.at, 10),
              (std::vector<uint32_t>{40, fourCC("co64"), 0, 3, 0, 0xFFFFFFFFu, 1, 0, 1, 0x10}));
    EXPECT_EQ(be32(b, p.at + 40), 16u); // the rest of the reserve is a free atom
    EXPECT_EQ(text4(b, p.at + 44), "free");
    EXPECT_EQ(p.tail(), after);
    EXPECT_EQ(p.table->room(), 1u);

    // Cut back to one chunk: the offset of the first chunk dropped comes from the wide entries.
    MemoryReader reader(p.writer.bytes);
    EXPECT_EQ(p.table->truncate(1, reader), int64_t(0x100000000));
    ASSERT_TRUE(p.table->addChunkOffset(0x200000000u));
    ASSERT_TRUE(p.table->writeEntries(p.writer));
    EXPECT_EQ(words(p.writer.bytes, p.at, 8), (std::vector<uint32_t>{32, fourCC("co64"), 0, 2, 0, 0xFFFFFFFFu, 2, 0}));
}

TEST(Stco64, UpdatesAppendEightByteOffsets)
{
    Placed p(std::make_shared<Stco64>(10));
    EXPECT_EQ(p.table->getSize(), 96u);
    ASSERT_TRUE(p.table->addChunkOffset(0x123456789));
    ASSERT_TRUE(p.table->writeEntries(p.writer));
    ASSERT_TRUE(p.table->addChunkOffset(48));
    ASSERT_TRUE(p.table->writeEntries(p.writer));
    const auto& b = p.writer.bytes;
    EXPECT_EQ(words(b, p.at, 8), (std::vector<uint32_t>{32, fourCC("co64"), 0, 2, 1, 0x23456789, 0, 48}));
    EXPECT_EQ(be32(b, p.at + 32), 64u);
    EXPECT_EQ(text4(b, p.at + 36), "free");
}

TEST(Stco, TruncateReturnsTheFirstDroppedChunksOffset)
{
    Placed p(std::make_shared<Stco64>(10));
    for (uint64_t offset : {100, 200, 300, 400})
        p.table->addChunkOffset(offset);
    p.table->writeEntries(p.writer);
    MemoryReader reader(p.writer.bytes);
    EXPECT_EQ(p.table->truncate(2, reader), 300);
    EXPECT_EQ(p.table->writtenCount(), 2u);
    EXPECT_EQ(p.table->truncate(2, reader), -1); // no third chunk any more
    p.table->addChunkOffset(900);
    p.table->writeEntries(p.writer);
    EXPECT_EQ(words(p.writer.bytes, p.at + 12, 7), (std::vector<uint32_t>{3, 0, 100, 0, 200, 0, 900}));
}

TEST(FixedSizeStszAndStts, RewriteTheirCountsAtEveryUpdate)
{
    MemoryWriter writer;
    FixedSizeStsz stsz(4);
    Stts stts(1001);
    stsz.write(writer);
    stts.write(writer);
    EXPECT_EQ(words(writer.bytes, 0, 11),
              (std::vector<uint32_t>{20, fourCC("stsz"), 0, 4, 0, 24, fourCC("stts"), 0, 1, 0, 1001}));
    stsz.addSamples(32);
    stsz.addSamples(3);
    ASSERT_TRUE(stsz.writeCount(writer));
    ASSERT_TRUE(stts.setSampleCount(writer, 35));
    const int calls = writer.calls;
    ASSERT_TRUE(stsz.writeCount(writer));
    EXPECT_GT(writer.calls, calls);
    EXPECT_EQ(be32(writer.bytes, 16), 35u);
    EXPECT_EQ(be32(writer.bytes, 20 + 16), 35u);
}

struct StscFixture {
    Placed<Stsc> p{std::make_shared<Stsc>(120)};
    void chunks(std::initializer_list<uint32_t> counts)
    {
        for (uint32_t n : counts)
            EXPECT_TRUE(p.table->addChunk(n));
        EXPECT_TRUE(p.table->writeEntries(p.writer));
    }
    std::vector<uint32_t> runs() const
    {
        const auto& b = p.writer.bytes;
        return words(b, p.at + 16, be32(b, p.at + 12) * 3);
    }
};

TEST(Stsc, RunsStartWhereTheSamplesPerChunkChange)
{
    StscFixture f;
    f.chunks({10, 10, 10, 7});
    EXPECT_EQ(f.runs(), (std::vector<uint32_t>{1, 10, 1, 4, 7, 1}));
    f.chunks({7});
    EXPECT_EQ(f.runs(), (std::vector<uint32_t>{1, 10, 1, 4, 7, 1}));
    EXPECT_EQ(f.p.table->chunkCount(), 5u);
    f.chunks({10});
    EXPECT_EQ(f.runs(), (std::vector<uint32_t>{1, 10, 1, 4, 7, 1, 6, 10, 1}));
    EXPECT_EQ(be32(f.p.writer.bytes, f.p.at), 16u + 36);
}

struct CutCase {
    std::initializer_list<uint32_t> chunks;
    uint32_t sample;
    uint32_t chunksKept, samplesKept, runsKept, lastSamplesPerChunk;
};

TEST(Stsc, TruncateAtSampleDropsTheWholeChunkHoldingIt)
{
    const CutCase cases[] = {
        {{10, 10, 10}, 25, 2, 20, 1, 10},
        {{10, 10, 10}, 5, 0, 0, 0, 0},
        {{10, 10, 10, 7, 7}, 15, 1, 10, 1, 10},
        {{10, 10, 10, 7, 7}, 33, 3, 30, 1, 10},
        {{10, 10, 10, 7, 7}, 40, 4, 37, 2, 7},
    };
    for (const CutCase& c : cases) {
        SCOPED_TRACE(c.sample);
        StscFixture f;
        f.chunks(c.chunks);
        MemoryReader reader(f.p.writer.bytes);
        const auto [chunks, samples] = f.p.table->truncateAtSample(c.sample, reader);
        EXPECT_EQ(chunks, c.chunksKept);
        EXPECT_EQ(samples, c.samplesKept);
        EXPECT_EQ(f.p.table->chunkCount(), c.chunksKept);
        EXPECT_EQ(f.p.table->writtenCount(), c.runsKept);
        EXPECT_EQ(f.p.table->lastSamplesPerChunk(), c.lastSamplesPerChunk);
    }
}

TEST(Stsc, CutThenContinueWritesTheRunsOfTheNewChunks)
{
    StscFixture f;
    f.chunks({10, 10, 10, 7, 7});
    MemoryReader reader(f.p.writer.bytes);
    f.p.table->truncateAtSample(15, reader);
    f.chunks({10, 4});
    EXPECT_EQ(f.runs(), (std::vector<uint32_t>{1, 10, 1, 3, 4, 1}));
}

TEST(Stsc, TruncateSingleRunOnlyTouchesOneRunTables)
{
    StscFixture f;
    f.chunks({32, 32, 32});
    f.p.table->truncateSingleRun(1);
    EXPECT_EQ(f.p.table->chunkCount(), 1u);
    f.p.table->truncateSingleRun(0);
    EXPECT_EQ(f.p.table->writtenCount(), 0u);
    EXPECT_EQ(f.p.table->lastSamplesPerChunk(), 0u);

    StscFixture two;
    two.chunks({10, 7});
    two.p.table->truncateSingleRun(0);
    EXPECT_EQ(two.p.table->writtenCount(), 2u);
}

TEST(Stsz, TruncateReadsBackTheSizesOfTheDroppedPartOfTheChunk)
{
    Placed p(std::make_shared<Stsz>(400));
    p.table->addSizes(iota(20, 500));
    p.table->writeEntries(p.writer);
    MemoryReader reader(p.writer.bytes);
    EXPECT_EQ(p.table->truncate(10, 13, reader), iota(3, 510));
    EXPECT_EQ(p.table->writtenCount(), 10u);
    p.table->addSizes({1, 2});
    p.table->writeEntries(p.writer);
    EXPECT_EQ(be32(p.writer.bytes, p.at + 16), 12u);
    EXPECT_EQ(words(p.writer.bytes, p.at + 20 + 36, 3), (std::vector<uint32_t>{509, 1, 2}));
}

} // namespace
