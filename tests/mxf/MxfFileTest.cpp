#include "mxf/Klv.h"
#include "mxf/MxfFile.h"
#include "mxf/MxfKeys.h"
#include "mxf/MxfLog.h"

#include "../support/TempFolder.h"

#include "KlvTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace mxf;

namespace {

TEST(MxfFile, PositionsBeyondFourGigabytesAndDirectionChanges)
{
    TempFolder folder;
    const std::string path = folder / "big.mxf";
    const int64_t far = (int64_t(5) << 30) + 7;
    {
        auto file = MxfFile::openNew(path);
        ASSERT_TRUE(file);
        ASSERT_TRUE(writeKl(*file, kFillKey, 0));
        // Sparse: only the pages written take space.
        ASSERT_TRUE(file->seek(far));
        ASSERT_TRUE(writeKl(*file, kRandomIndexPackKey, 3) && file->writeZeros(3));
        EXPECT_EQ(file->size(), far + 23);
        // A read straight after a write, at the start.
        ASSERT_TRUE(file->seek(0));
        EXPECT_EQ(readKlOrFail(*file).key, kFillKey);
        // A write straight after a read.
        ASSERT_TRUE(writeKl(*file, kPrimerPackKey, 0));
        ASSERT_TRUE(file->flush());
    }
    auto modify = MxfFile::openModify(path);
    ASSERT_TRUE(modify);
    EXPECT_EQ(modify->size(), far + 23);
    ASSERT_TRUE(modify->seek(far));
    EXPECT_EQ(readKlOrFail(*modify).key, kRandomIndexPackKey);
    ASSERT_TRUE(modify->seek(20));
    const ReadKl primer = readKlOrFail(*modify);
    EXPECT_EQ(primer.key, kPrimerPackKey);
    EXPECT_TRUE(skipValue(*modify, primer.length));
    uint8_t byte;
    ASSERT_TRUE(modify->seek(far + 23));
    EXPECT_FALSE(modify->readUInt8(&byte));
    EXPECT_TRUE(modify->atEnd());
    EXPECT_FALSE(modify->seek(-1));
}

// Buffered bytes written before the cut do not reappear beyond it; writing goes on at the cut.
TEST(MxfFile, TruncateCutsDiskAndMemoryFilesAndMovesThere)
{
    TempFolder folder;
    auto disk = MxfFile::openNew(folder / "cut.mxf");
    auto memory = MxfFile::openMemory();
    for (MxfFile* file : {disk.get(), memory.get()}) {
        ASSERT_TRUE(file->writeZeros(1000));
        ASSERT_TRUE(file->truncate(100));
        EXPECT_EQ(file->tell(), 100);
        ASSERT_TRUE(file->writeUInt8(7));
        EXPECT_EQ(file->size(), 101);
        EXPECT_FALSE(file->truncate(-1));
    }
}

// Whether a file reaches a byte: a file another writer makes grow, read here, reaches its new
// end, and this file's own writes and cuts count at once.
TEST(MxfFile, AFileReachesWhatItHoldsAfterItGrowsOrIsCut)
{
    TempFolder folder;
    const std::string path = folder / "growing.mxf";
    auto writer = MxfFile::openNew(path);
    ASSERT_TRUE(writer->writeZeros(100) && writer->flush());
    auto reader = MxfFile::openRead(path);
    ASSERT_TRUE(reader);
    EXPECT_TRUE(reader->holdsUpTo(100));
    EXPECT_FALSE(reader->holdsUpTo(101));
    ASSERT_TRUE(writer->writeZeros(50) && writer->flush());
    EXPECT_TRUE(reader->holdsUpTo(150));
    EXPECT_FALSE(reader->holdsUpTo(151));

    EXPECT_TRUE(writer->holdsUpTo(150));
    ASSERT_TRUE(writer->truncate(20));
    EXPECT_FALSE(writer->holdsUpTo(21));
    ASSERT_TRUE(writer->writeUInt8(7));
    EXPECT_TRUE(writer->holdsUpTo(21));
}

// Reads at a place: bytes written but still buffered count, a read running past the end gives
// what there is, and the position the stream reads from stays.
TEST(MxfFile, ReadsAtAPlaceIntoOneOrTwoBuffersOnDiskAndInMemory)
{
    TempFolder folder;
    auto disk = MxfFile::openNew(folder / "at.mxf");
    auto memory = MxfFile::openMemory();
    struct Row {
        int64_t position;
        size_t first;
        size_t then;
        size_t expected;
    };
    constexpr Row kRows[] = {{0, 10, 0, 10}, {5, 10, 20, 30}, {90, 4, 20, 10}, {100, 4, 4, 0}, {-1, 4, 0, 0}};
    for (MxfFile* file : {disk.get(), memory.get()}) {
        std::vector<uint8_t> bytes(100);
        for (size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = uint8_t(i * 7 + 1);
        ASSERT_TRUE(file->write(bytes.data(), bytes.size()));
        ASSERT_TRUE(file->seek(40));
        for (const Row& row : kRows) {
            SCOPED_TRACE(row.position);
            std::vector<uint8_t> first(row.first, 0), then(row.then, 0);
            EXPECT_EQ(file->readAt(row.position, first.data(), first.size(), then.data(), then.size()), row.expected);
            std::vector<uint8_t> got = first;
            got.insert(got.end(), then.begin(), then.end());
            got.resize(row.expected);
            const auto from = bytes.begin() + std::max<int64_t>(row.position, 0);
            EXPECT_EQ(got, std::vector<uint8_t>(from, from + int64_t(row.expected)));
        }
        EXPECT_EQ(file->tell(), 40);
        uint8_t next = 0;
        EXPECT_TRUE(file->readUInt8(&next));
        EXPECT_EQ(next, bytes[40]);
    }
}

TEST(MxfFile, OpeningAMissingFileFails)
{
    TempFolder folder;
    EXPECT_FALSE(MxfFile::openRead(folder / "none.mxf"));
    EXPECT_FALSE(MxfFile::openModify(folder / "none.mxf"));
    EXPECT_FALSE(MxfFile::openNew(folder / "no/folder.mxf"));
    auto readOnly = MxfFile::openNew(folder / "r.mxf");
    readOnly.reset();
    auto file = MxfFile::openRead(folder / "r.mxf");
    ASSERT_TRUE(file);
    EXPECT_FALSE(file->writeUInt32(1) && file->flush());
}

TEST(MxfFile, BigEndianNumbersRoundTrip)
{
    auto file = MxfFile::openMemory();
    ASSERT_TRUE(file->writeUInt16(0x1234) && file->writeInt32(-2) && file->writeUInt64(0x0102030405060708));
    ASSERT_TRUE(file->writeRational({30000, 1001}));
    EXPECT_EQ(file->memoryBytes()[0], 0x12);
    EXPECT_EQ(file->memoryBytes()[6], 0x01);
    ASSERT_TRUE(file->seek(0));
    uint16_t a;
    int32_t b;
    uint64_t c;
    Rational r;
    ASSERT_TRUE(file->readUInt16(&a) && file->readInt32(&b) && file->readUInt64(&c) && file->readRational(&r));
    EXPECT_EQ(a, 0x1234);
    EXPECT_EQ(b, -2);
    EXPECT_EQ(c, 0x0102030405060708u);
    EXPECT_EQ(r, (Rational{30000, 1001}));
    uint8_t past;
    EXPECT_FALSE(file->readUInt8(&past));
}

bool failingCheck(int value)
{
    MXF_CHECK(value > 3);
    return true;
}

void failingRequire(int value) { MXF_REQUIRE(value > 3); }

TEST(MxfLog, FunctionTierLogsTheFailedConditionAndObjectTierThrows)
{
    testing::internal::CaptureStderr();
    EXPECT_FALSE(failingCheck(1));
    const std::string logged = testing::internal::GetCapturedStderr();
    EXPECT_NE(logged.find("'value > 3' failed, in "), std::string::npos) << logged;
    EXPECT_NE(logged.find("MxfFileTest.cpp:"), std::string::npos) << logged;
    EXPECT_TRUE(failingCheck(4));
    try {
        failingRequire(0);
        FAIL() << "no exception";
    } catch (const MxfException& error) {
        EXPECT_EQ(std::string(error.what()).find("'value > 3' failed, at "), 0u) << error.what();
    }
}

} // namespace
