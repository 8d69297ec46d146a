#include "AtomTestSupport.h"

#include "base/FourCC.h"
#include "writers/mov/SyncTables.h"

#include <gtest/gtest.h>

#include <numeric>

namespace {

template <class Table>
struct Written {
    MemoryWriter writer;
    std::shared_ptr<Table> table;
    template <class... Args>
    explicit Written(Args... args) : table(std::make_shared<Table>(args...))
    {
        table->write(writer);
    }
};

Written<Stss> stssWith(std::vector<uint32_t> numbers)
{
    Written<Stss> w(48u);
    w.table->addSyncSamples(numbers);
    w.table->writeEntries(w.writer);
    return w;
}

TEST(Stss, LastSyncAtOrBefore)
{
    auto w = stssWith({1, 13, 25});
    MemoryReader reader(w.writer.bytes);
    EXPECT_EQ(w.table->lastSyncAtOrBefore(20, reader), 12u);
    EXPECT_EQ(w.table->lastSyncAtOrBefore(0, reader), 0u);
    EXPECT_EQ(w.table->lastSyncAtOrBefore(30, reader), 24u);

    Written<Stss> empty(48u);
    MemoryReader emptyReader(empty.writer.bytes);
    EXPECT_EQ(empty.table->lastSyncAtOrBefore(30, emptyReader), 0u);
}

TEST(Stss, LastSyncAtOrBeforeGoesOnThroughPendingNumbers)
{
    auto w = stssWith({1, 13});
    w.table->addSyncSamples({25});
    MemoryReader reader(w.writer.bytes);
    EXPECT_EQ(w.table->lastSyncAtOrBefore(30, reader), 24u);
}

TEST(Stss, TruncateDropsSyncSamplesFromTheFrameOn)
{
    struct Case {
        uint32_t frame;
        bool dropped;
        uint32_t kept;
    };
    for (const Case& c : {Case{20, true, 2}, Case{12, true, 1}, Case{30, false, 3}}) {
        SCOPED_TRACE(c.frame);
        auto w = stssWith({1, 13, 25});
        MemoryReader reader(w.writer.bytes);
        EXPECT_EQ(w.table->truncate(c.frame, reader), c.dropped);
        EXPECT_EQ(w.table->writtenCount(), c.kept);
    }
}

TEST(Stss, ReservesEightBytesMoreAndEndsFullWithoutFreeAtom)
{
    Written<Stss> w(48u);
    EXPECT_EQ(w.table->getSize(), 16u + 56);
    std::vector<uint32_t> numbers;
    for (uint32_t i = 0; i < 12; ++i)
        numbers.push_back(1 + 12 * i);
    w.table->addSyncSamples(numbers);
    w.table->writeEntries(w.writer);
    const auto& b = w.writer.bytes;
    EXPECT_EQ(words(b, 0, 4), (std::vector<uint32_t>{64, fourCC("stss"), 0, 12}));
    EXPECT_EQ(words(b, 64, 2), (std::vector<uint32_t>{8, fourCC("free")}));
    w.table->addSyncSamples({145, 157});
    w.table->writeEntries(w.writer);
    EXPECT_EQ(words(b, 64, 2), (std::vector<uint32_t>{145, 157}));
    EXPECT_EQ(w.table->room(), 0u);
    EXPECT_FALSE(w.table->addSyncSamples({169}));
}

TEST(Stss, ReserveFollowsTheKeyFrameSpacing)
{
    EXPECT_EQ(stssReserveBytes(90000, 15), 24000u);
    EXPECT_EQ(stssReserveBytes(90000, 12), 30000u);
    EXPECT_EQ(stssReserveBytes(100, 1), 400u);
    EXPECT_EQ(stssReserveBytes(100, 0), 400u);
    EXPECT_EQ(stssReserveBytes(0, 15), 0u);

    // An intra track fills exactly the room its spacing gave it.
    Written<Stss> w(stssReserveBytes(10, 1));
    std::vector<uint32_t> numbers(10);
    std::iota(numbers.begin(), numbers.end(), 1u);
    EXPECT_TRUE(w.table->addSyncSamples(numbers));
    EXPECT_EQ(w.table->room(), 2u); // the 8 bytes every sync table adds of its own
}

TEST(Ctts, OneEntryPerSampleInTwosComplement)
{
    Written<Ctts> w(80u);
    w.table->addOffsets({-1001, 2002, 2002});
    ASSERT_TRUE(w.table->writeEntries(w.writer));
    const auto& b = w.writer.bytes;
    EXPECT_EQ(words(b, 0, 10), (std::vector<uint32_t>{40, fourCC("ctts"), 0, 3, 1, 0xFFFFFC17, 1, 2002, 1, 2002}));
    EXPECT_EQ(words(b, 40, 2), (std::vector<uint32_t>{56, fourCC("free")}));
}

TEST(Ctts, TruncateKeepsTheFirstSamples)
{
    Written<Ctts> w(8000u);
    w.table->addOffsets(std::vector<int32_t>(96, 0));
    w.table->writeEntries(w.writer);
    w.table->addOffsets(std::vector<int32_t>(10, 5));
    w.table->truncate(100);
    EXPECT_EQ(w.table->writtenCount(), 96u);
    EXPECT_EQ(w.table->room(), 1000u - 100);
    w.table->truncate(90);
    EXPECT_EQ(w.table->writtenCount(), 90u);
    EXPECT_EQ(w.table->room(), 1000u - 90);
}

TEST(Sdtp, SizeTellsTheSampleCount)
{
    Written<Sdtp> w(316u);
    w.table->addFlags(std::vector<uint8_t>(300, 0x08));
    ASSERT_TRUE(w.table->writeEntries(w.writer));
    const auto& b = w.writer.bytes;
    EXPECT_EQ(words(b, 0, 3), (std::vector<uint32_t>{312, fourCC("sdtp"), 0}));
    EXPECT_EQ(words(b, 312, 2), (std::vector<uint32_t>{16, fourCC("free")}));

    MemoryReader reader(w.writer.bytes);
    EXPECT_EQ(w.table->truncate(298, 300, reader), (std::vector<uint8_t>{0x08, 0x08}));
    EXPECT_EQ(w.table->writtenCount(), 298u);
}

TEST(Cslg, UpdateWritesShiftBoundsAndEndTime)
{
    Written<Cslg> w;
    EXPECT_EQ(words(w.writer.bytes, 0, 8), (std::vector<uint32_t>{32, fourCC("cslg"), 0, 0, 0, 0, 0, 0}));
    ASSERT_TRUE(w.table->update(w.writer, -1001, 2002, 300300));
    EXPECT_EQ(words(w.writer.bytes, 12, 5), (std::vector<uint32_t>{1001, 0xFFFFFC17, 2002, 0, 300300}));
}

} // namespace
